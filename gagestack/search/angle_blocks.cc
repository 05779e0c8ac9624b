#include "gagestack/search/angle_blocks.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "gagestack/numbers/decimal.h"
#include "gagestack/numbers/division.h"

namespace gagestack {
namespace {

using Word = std::uint64_t;

// dest |= src << shift, both `words` long, the bits shifted past the end
// dropped.
void or_shifted(Word* dest, const Word* src, std::size_t words, std::size_t shift) {
  const std::size_t whole = shift / 64, part = shift % 64;
  for (std::size_t i = words; i-- > whole;) {
    Word w = src[i - whole] << part;
    if (part != 0 && i - whole > 0) w |= src[i - whole - 1] >> (64 - part);
    dest[i] |= w;
  }
}

// The `n` (1 to 64) bits from `lo` on.
Word bits_at(const Word* bits, std::size_t lo, int n) {
  const std::size_t w = lo / 64, b = lo % 64;
  Word x = bits[w] >> b;
  if (b != 0 && b + static_cast<std::size_t>(n) > 64) x |= bits[w + 1] << (64 - b);
  return n == 64 ? x : x & ((Word{1} << n) - 1);
}

// The last set bit at or before `from` and not before `lo`, -1 for none.
std::int64_t previous_set(const std::vector<Word>& bits, std::int64_t from, std::int64_t lo) {
  if (from < lo) return -1;
  std::int64_t w = from / 64;
  Word word = bits[static_cast<std::size_t>(w)] & (~Word{0} >> (63 - from % 64));
  for (;;) {
    if (word != 0) {
      const std::int64_t b = w * 64 + 63 - __builtin_clzll(word);
      return b >= lo ? b : -1;
    }
    if (--w < lo / 64) return -1;
    word = bits[static_cast<std::size_t>(w)];
  }
}

// The first set bit at or after `from` and not after `hi`, -1 for none.
std::int64_t next_set(const std::vector<Word>& bits, std::int64_t from, std::int64_t hi) {
  if (from > hi) return -1;
  std::int64_t w = from / 64;
  Word word = bits[static_cast<std::size_t>(w)] & (~Word{0} << (from % 64));
  for (;;) {
    if (word != 0) {
      const std::int64_t b = w * 64 + __builtin_ctzll(word);
      return b <= hi ? b : -1;
    }
    if (++w > hi / 64) return -1;
    word = bits[static_cast<std::size_t>(w)];
  }
}

}  // namespace

// A walk's state: the query, where the stacks go, and the blocks taken so
// far.
struct AngleSearch::Walk {
  const AngleQuery* query;
  __int128 unit;  // a unit of the tables in the query's units
  std::size_t count;
  std::vector<AngleStack>* out;
  int k = 0, m = 0;  // the blocks of the stacks walked, and the subtracted
  std::array<std::int64_t, kMostAngleBlocks> path{};
  int depth = 0;
};

bool AngleSearch::build(const std::vector<std::int64_t>& blocks, int places, int max_blocks,
                        std::size_t table_bytes, std::string* error) {
  *this = AngleSearch();
  places_ = places;
  if (blocks.empty()) {
    *error = "no blocks";
    return false;
  }
  std::vector<std::int64_t> sorted = blocks;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  g_ = 0;
  for (std::int64_t x : sorted) g_ = std::gcd(g_, x);
  if (g_ == 0) g_ = 1;
  for (std::int64_t x : sorted) {
    if (values_.empty() || values_.back() != x / g_) {
      values_.push_back(x / g_);
      copies_.push_back(0);
    }
    ++copies_.back();
  }
  max_k_ = std::min<int>(std::clamp(max_blocks, 1, kMostAngleBlocks), static_cast<int>(sorted.size()));
  stride_ = max_k_ + 1;
  words_ = static_cast<std::size_t>((stride_ * stride_ + 63) / 64);

  // Each suffix reaches as far as its max_k_ largest blocks together.
  const std::size_t d = values_.size();
  range_.assign(d + 1, 0);
  std::size_t start = 0;
  for (std::size_t j = 0; j < d; ++j) {
    __int128 sum = 0;
    for (std::size_t i = start; i < sorted.size() && i < start + static_cast<std::size_t>(max_k_); ++i)
      sum += sorted[i] / g_;
    range_[j] = static_cast<std::int64_t>(sum);
    start += static_cast<std::size_t>(copies_[j]);
  }
  reach_ = range_[0];

  // The memory, counted before any of it is taken.
  __int128 need = static_cast<__int128>(max_k_ + 1) * ((reach_ + 64) / 64) * 8 + reach_ + 1;
  for (std::size_t j = 1; j <= d; ++j) need += (2 * static_cast<__int128>(range_[j]) + 1) * words_ * 8;
  if (need > static_cast<__int128>(table_bytes)) {
    *error = "the signed sums of these blocks need tables of more than " + std::to_string(table_bytes >> 20) +
             " MB (their greatest common divisor is small against their sum)";
    *this = AngleSearch();
    return false;
  }
  offset_.assign(d + 1, 0);
  std::size_t at = 0;
  for (std::size_t j = 1; j <= d; ++j) {
    offset_[j] = at;
    at += static_cast<std::size_t>(2 * range_[j] + 1) * words_;
  }
  table_.assign(at, 0);

  // The empty suffix makes the sum 0 of no block; each suffix before it
  // takes its angle p times added and q times subtracted, or not at all.
  table_[offset_[d]] = 1;
  const std::size_t used = static_cast<std::size_t>(stride_ * stride_) - (words_ - 1) * 64;
  const Word last_word = used == 64 ? ~Word{0} : (Word{1} << used) - 1;
  const auto combine = [&](std::size_t j, std::int64_t s, Word* dest) {
    std::fill(dest, dest + words_, 0);
    const int c = copies_[j];
    for (int p = 0; p <= c; ++p) {
      for (int q = 0; p + q <= c && p + q <= max_k_; ++q) {
        const std::int64_t rest = s - (p - q) * values_[j];
        if (rest < -range_[j + 1] || rest > range_[j + 1]) continue;
        const Word* src = &table_[offset_[j + 1] + static_cast<std::size_t>(rest + range_[j + 1]) * words_];
        or_shifted(dest, src, words_, static_cast<std::size_t>((p + q) * stride_ + q));
      }
    }
    // Counts past the most blocks shifted out of the rows.
    dest[words_ - 1] &= last_word;
  };
  for (std::size_t j = d - 1; j >= 1; --j)
    for (std::int64_t s = -range_[j]; s <= range_[j]; ++s)
      combine(j, s, &table_[offset_[j] + static_cast<std::size_t>(s + range_[j]) * words_]);

  // The whole set, from the sum 0 up: by count, and the fewest.
  by_count_.assign(static_cast<std::size_t>(max_k_ + 1),
                   std::vector<Word>(static_cast<std::size_t>(reach_ / 64 + 1), 0));
  fewest_.assign(static_cast<std::size_t>(reach_ + 1), 0);
  std::vector<Word> entry(words_);
  for (std::int64_t s = 0; s <= reach_; ++s) {
    combine(0, s, entry.data());
    for (int k = max_k_; k >= 1; --k) {
      if (bits_at(entry.data(), static_cast<std::size_t>(k * stride_), k + 1) == 0) continue;
      by_count_[static_cast<std::size_t>(k)][static_cast<std::size_t>(s / 64)] |= Word{1} << (s % 64);
      fewest_[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(k);
    }
  }
  return true;
}

std::size_t AngleSearch::table_bytes() const {
  std::size_t bytes = table_.size() * sizeof(Word) + fewest_.size();
  for (const auto& bits : by_count_) bytes += bits.size() * sizeof(Word);
  return bytes;
}

bool AngleSearch::has_all(std::int64_t s, int k, int m) const {
  const int c = copies_[0];
  for (int p = 0; p <= c && p <= k; ++p)
    for (int q = 0; p + q <= c && p + q <= k && q <= m; ++q)
      if (has(1, s - (p - q) * values_[0], k - p - q, m - q)) return true;
  return false;
}

// The stacks of the rest of the blocks from the distinct angle j on: `k`
// more blocks, `m` of them subtracted, making up one of the rest `sums`
// (each the rest of a target: [2i] the rest, [2i + 1] the target), each of
// which they can make.
void AngleSearch::walk(Walk* w, std::size_t j, int k, int m, const std::int64_t* sums, int n_sums) const {
  if (j == values_.size()) {
    // The table of the empty suffix holds only the sum 0 of no block.
    AngleStack s;
    s.count = w->k;
    s.subtracted = w->m;
    std::copy(w->path.begin(), w->path.begin() + w->depth, s.blocks.begin());
    s.total = static_cast<std::int64_t>(sums[1] * w->unit);
    s.deviation = s.total - w->query->size;
    w->out->push_back(s);
    return;
  }
  const int c = copies_[j];
  const std::int64_t v = values_[j];
  for (int p = std::min(c, k); p >= 0; --p) {
    for (int q = std::min({c - p, k - p, m}); q >= 0; --q) {
      std::int64_t live[4];
      int n_live = 0;
      for (int i = 0; i < n_sums; ++i) {
        const std::int64_t rest = sums[2 * i] - (p - q) * v;
        if (!has(j + 1, rest, k - p - q, m - q)) continue;
        live[2 * n_live] = rest;
        live[2 * n_live + 1] = sums[2 * i + 1];
        ++n_live;
      }
      if (n_live == 0) continue;
      const int depth = w->depth;
      for (int i = 0; i < p; ++i) w->path[static_cast<std::size_t>(w->depth++)] = v * g_;
      for (int i = 0; i < q; ++i) w->path[static_cast<std::size_t>(w->depth++)] = -v * g_;
      walk(w, j + 1, k - p - q, m - q, live, n_live);
      w->depth = depth;
      if (w->out->size() == w->count) return;
    }
  }
}

void AngleSearch::solve(const AngleQuery& query, int count, std::vector<AngleStack>* out) const {
  out->clear();
  if (count <= 0 || values_.empty()) return;
  Walk w;
  w.query = &query;
  w.unit = static_cast<__int128>(g_) * pow10(query.places - places_);
  w.count = static_cast<std::size_t>(count);
  w.out = out;
  const __int128 size = query.size;
  const __int128 low = std::max<__int128>(0, size - query.tolerance), high = size + query.tolerance;
  const std::int64_t t_lo = static_cast<std::int64_t>(ceil_div<__int128>(low, w.unit));
  const std::int64_t t_hi = static_cast<std::int64_t>(std::min<__int128>(reach_, floor_div<__int128>(high, w.unit)));
  if (t_lo > t_hi) return;
  const std::int64_t centre = static_cast<std::int64_t>(std::min<__int128>(reach_, floor_div<__int128>(size, w.unit)));
  for (int k = 1; k <= max_k_; ++k) {
    const auto& bits = by_count_[static_cast<std::size_t>(k)];
    std::int64_t down = previous_set(bits, std::min(centre, t_hi), t_lo);
    std::int64_t up = next_set(bits, std::max(centre + 1, t_lo), t_hi);
    while (down >= 0 || up >= 0) {
      // The nearest sums, both when they are as near.
      const __int128 far = static_cast<__int128>(1) << 120;
      const __int128 below = down >= 0 ? size - down * w.unit : far;
      const __int128 above = up >= 0 ? up * w.unit - size : far;
      std::int64_t targets[2];
      int n = 0;
      if (below <= above) targets[n++] = down;
      if (above <= below) targets[n++] = up;
      for (int m = 0; m <= k; ++m) {
        std::int64_t sums[4];
        int n_sums = 0;
        for (int i = 0; i < n; ++i) {
          if (!has_all(targets[i], k, m)) continue;
          sums[2 * n_sums] = sums[2 * n_sums + 1] = targets[i];
          ++n_sums;
        }
        if (n_sums == 0) continue;
        w.k = k;
        w.m = m;
        w.depth = 0;
        walk(&w, 0, k, m, sums, n_sums);
        if (out->size() == w.count) return;
      }
      if (below <= above) down = previous_set(bits, down - 1, t_lo);
      if (above <= below) up = next_set(bits, up + 1, t_hi);
    }
  }
}

}  // namespace gagestack
