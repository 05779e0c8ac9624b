// The spacer search without visiting arrangements that cannot match.
//
// It walks the arrangements in the same order as the reference search
// (lexicographic over table indices, repeats passed over, the running sum
// cut as soon as it passes the size by more than the tolerance) and decides
// each match by the same sums in the same order, so it meets the same first
// match.  What makes it fast is a test at every partial arrangement: can any
// set of the remaining number of unused blocks bring the sum within reach of
// the size?  The test is made on sorted lengths and sorted pair sums and is
// never wrong in the direction that matters: it may let through a branch
// that then finds nothing, but never drops one that holds a match.
#include <algorithm>
#include <cmath>

#include "combsel/blocks.h"
#include "combsel/search.h"

namespace combsel {
namespace {

// The working storage has room for the whole block table (kMaxBlocks).
constexpr int kMaxPairs = kMaxBlocks * (kMaxBlocks - 1) / 2;

struct Single {
  double v;
  std::int16_t i;
};
struct Pair {
  double v;
  std::int16_t i, j;
};

// Working storage, fixed: nothing is allocated while searching.
Single singles[kMaxBlocks];
Pair pairs[kMaxPairs];
double pair_values[kMaxPairs];  // the values of `pairs` without repeats
int nsingles, npairs, nvalues;
double low_sum[kmax + 1], high_sum[kmax + 1];  // sums of the c shortest / longest

class Searcher {
 public:
  Searcher(const double* len, int n, double size, KeyTest key)
      : len_(len), n_(n), size_(size), key_(key) {}

  // Prepares the sorted lengths.  False when the lengths are too large for
  // the bounds to be trusted (sums near the double range).
  bool prepare() {
    nsingles = 0;
    for (int i = 0; i < n_; ++i)
      if (std::isfinite(len_[i]))  // no sum with an infinity can match
        singles[nsingles++] = {len_[i], static_cast<std::int16_t>(i)};
    leave_out_unreachable();
    double maxabs = std::fabs(size_);
    for (int a = 0; a < nsingles; ++a) maxabs = std::max(maxabs, std::fabs(singles[a].v));
    if (maxabs > 1e150) return false;
    // Every sum here is formed of at most five lengths and the size; this
    // covers their rounding many times over.
    margin_ = 1e-12 + 1e-14 * 6 * maxabs;
    std::sort(singles, singles + nsingles, [](const Single& a, const Single& b) { return a.v < b.v; });
    low_sum[0] = high_sum[0] = 0;
    for (int c = 1; c <= kmax; ++c) {
      low_sum[c] = c <= nsingles ? low_sum[c - 1] + singles[c - 1].v : HUGE_VAL;
      high_sum[c] = c <= nsingles ? high_sum[c - 1] + singles[nsingles - c].v : -HUGE_VAL;
    }
    return true;
  }

  // Leaves out of the bounds the blocks that no match can hold: a block so
  // far from the size that the four longest of the other blocks cannot
  // bring a sum back within the tolerance.  One mistyped length of 1e20
  // would otherwise widen every bound by its rounding and blunt them all.
  // Taken longest first, each block is tried against the ones still in,
  // since a match cannot hold any block left out before it.
  void leave_out_unreachable() {
    std::sort(singles, singles + nsingles,
              [](const Single& a, const Single& b) { return std::fabs(a.v) > std::fabs(b.v); });
    int out = 0;
    for (; out < nsingles; ++out) {
      const double h = singles[out].v;
      double others = 0;
      for (int j = out + 1; j < nsingles && j <= out + kmax - 1; ++j) others += std::fabs(singles[j].v);
      const double slack = kTolerance + 1e-12 + 1e-14 * 6 * (std::fabs(h) + others + std::fabs(size_));
      if (!(std::fabs(h - size_) > others + slack)) break;
    }
    std::copy(singles + out, singles + nsingles, singles);
    nsingles -= out;
  }

  // The sorted pair sums, wanted from the pass for three blocks on: the
  // passes for one and two blocks are cheap without them.
  void prepare_pairs() {
    if (pairs_ready_) return;
    pairs_ready_ = true;
    npairs = 0;
    for (int a = 0; a < nsingles; ++a)
      for (int b = a + 1; b < nsingles; ++b)
        pairs[npairs++] = {singles[a].v + singles[b].v, singles[a].i, singles[b].i};
    std::sort(pairs, pairs + npairs, [](const Pair& a, const Pair& b) { return a.v < b.v; });
    nvalues = 0;
    for (int p = 0; p < npairs; ++p)
      if (nvalues == 0 || pairs[p].v != pair_values[nvalues - 1]) pair_values[nvalues++] = pairs[p].v;
  }

  // The first match of k blocks, in the reference order.
  Outcome::Kind pass(int k, Outcome* out) {
    k_ = k;
    out_ = out;
    for (int i = 0; i < n_; ++i) used_[i] = false;
    if (k >= 3) {
      prepare_pairs();
      if (!feasible(k, size_)) return stopped_ ? Outcome::kStopped : Outcome::kNone;
    }
    return walk(0, 0.0);
  }

 private:
  Outcome::Kind walk(int depth, double sum) {
    if (key_()) return Outcome::kStopped;
    for (int i = 0; i < n_; ++i) {
      if (used_[i]) continue;
      const double next = sum + len_[i];
      if (next - size_ > kTolerance) continue;
      if (depth == k_ - 1) {
        if (std::fabs(next - size_) < kTolerance) {
          out_->ix[depth] = static_cast<std::int16_t>(i);
          return Outcome::kFound;
        }
        continue;
      }
      used_[i] = true;
      const bool hopeful = feasible(k_ - depth - 1, size_ - next);
      if (stopped_) return Outcome::kStopped;
      if (hopeful) {
        out_->ix[depth] = static_cast<std::int16_t>(i);
        const Outcome::Kind kind = walk(depth + 1, next);
        if (kind != Outcome::kNone) return kind;
      }
      used_[i] = false;
    }
    return Outcome::kNone;
  }

  bool is_used(int i) const { return used_[i]; }

  // Whether some c unused blocks may sum to within the tolerance of `target`.
  bool feasible(int c, double target) {
    if (!std::isfinite(target)) return false;
    const double lo = target - kTolerance - margin_;
    const double hi = target + kTolerance + margin_;
    if (low_sum[c] > hi || high_sum[c] < lo) return false;
    switch (c) {
      case 1: return one(lo, hi);
      case 2: return two(lo, hi);
      case 3: return three(lo, hi);
      case 4: return two_pair_values(lo, hi);
      default: return five(lo, hi);
    }
  }

  // One unused block in [lo, hi].
  bool one(double lo, double hi) const {
    const Single* s = std::lower_bound(singles, singles + nsingles, lo,
                                       [](const Single& a, double v) { return a.v < v; });
    for (; s != singles + nsingles && s->v <= hi; ++s)
      if (!is_used(s->i)) return true;
    return false;
  }

  // Two distinct unused blocks summing into [lo, hi].
  bool two(double lo, double hi) const {
    const Pair* p = std::lower_bound(pairs, pairs + npairs, lo,
                                     [](const Pair& a, double v) { return a.v < v; });
    for (; p != pairs + npairs && p->v <= hi; ++p)
      if (!is_used(p->i) && !is_used(p->j)) return true;
    return false;
  }

  // Three distinct unused blocks: each unused block with an unused pair.
  bool three(double lo, double hi) {
    if (npairs == 0) return false;
    const double min2 = pairs[0].v, max2 = pairs[npairs - 1].v;
    for (int a = 0; a < nsingles; ++a) {
      const Single& s = singles[a];
      if (s.v + min2 > hi + margin_) break;
      if (s.v + max2 < lo - margin_ || is_used(s.i)) continue;
      used_[s.i] = true;
      const bool found = two(lo - s.v, hi - s.v);
      used_[s.i] = false;
      if (found) return true;
    }
    return false;
  }

  // Two pair sums (not necessarily disjoint) summing into [lo, hi]: a
  // superset of the four-block sets, by a two-pointer walk.
  static bool two_pair_values(double lo, double hi) {
    int i = 0, j = nvalues - 1;
    while (i < nvalues && j >= 0) {
      const double s = pair_values[i] + pair_values[j];
      if (s < lo)
        ++i;
      else if (s > hi)
        --j;
      else
        return true;
    }
    return false;
  }

  // One block and two pair sums: a superset of the five-block sets.
  bool five(double lo, double hi) {
    if (nvalues == 0) return false;
    const double min4 = 2 * pair_values[0] - margin_, max4 = 2 * pair_values[nvalues - 1] + margin_;
    double last = NAN;
    for (int a = 0; a < nsingles; ++a) {
      const double v = singles[a].v;
      if (v == last) continue;
      last = v;
      if (v + min4 > hi) break;
      if (v + max4 < lo) continue;
      if (key_()) {
        stopped_ = true;
        return false;
      }
      if (two_pair_values(lo - v, hi - v)) return true;
    }
    return false;
  }

  const double* len_;
  int n_;
  double size_;
  KeyTest key_;
  double margin_ = 0;
  int k_ = 0;
  Outcome* out_ = nullptr;
  bool stopped_ = false;
  bool pairs_ready_ = false;
  bool used_[kMaxBlocks] = {};
};

}  // namespace

Outcome fast_search(const double* len, int n, double size, PassHook pass, KeyTest key) {
  // An empty table has one arrangement per pass, and very large lengths make
  // the bounds unsafe: the reference search serves both as it is.
  if (n <= 0 || n > kMaxBlocks) return literal_search(len, n, size, pass, key);
  Searcher searcher(len, n, size, key);
  if (!searcher.prepare()) return literal_search(len, n, size, pass, key);
  Outcome out;
  for (int k = 1; k <= kmax; ++k) {
    pass(k);
    if (key()) {
      out.kind = Outcome::kStopped;
      return out;
    }
    const Outcome::Kind kind = searcher.pass(k, &out);
    if (kind == Outcome::kStopped) {
      out = Outcome{};
      out.kind = Outcome::kStopped;
      return out;
    }
    if (kind == Outcome::kFound) {
      out.kind = Outcome::kFound;
      out.k = static_cast<std::int16_t>(k);
      return out;
    }
  }
  return Outcome{};  // none, with nothing left of the partial arrangements
}

}  // namespace combsel
