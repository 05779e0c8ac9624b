#include "gagestack/search/solver.h"

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

#include "gagestack/numbers/decimal.h"
#include "gagestack/numbers/division.h"

namespace gagestack {
namespace {

constexpr std::int64_t kNever = INT64_MAX;  // a sum no number of blocks reaches

}  // namespace

std::int64_t reach_of(const Query& query, int inventory_places) {
  return static_cast<std::int64_t>(ceil_div<__int128>(query.size + query.tolerance, pow10(query.places - inventory_places)));
}

namespace {

// Whether stack a comes before stack b of as many blocks: the first block
// that differs is longer in a.
bool longer_first(const Stack& a, const Stack& b) {
  for (int p = 0; p < a.count; ++p)
    if (a.blocks[p] != b.blocks[p]) return a.blocks[p] > b.blocks[p];
  return false;
}

}  // namespace

Solver::Solver(const std::vector<std::int64_t>& lengths, int places, std::int64_t wear,
               int max_blocks, std::size_t table_bytes, std::int64_t largest_total)
    : n_(max_blocks), places_(places), wear_(wear) {
  std::map<std::int64_t, int, std::greater<>> distinct;
  g_ = 0;
  for (std::int64_t x : lengths) {
    ++distinct[x];
    g_ = std::gcd(g_, x);
  }
  if (g_ == 0) g_ = 1;
  for (const auto& [x, c] : distinct) {
    v_.push_back(x / g_);
    c_.push_back(std::min(c, n_));
  }
  m_ = static_cast<int>(v_.size());

  cnt_.assign(m_ + 1, 0);
  for (int i = m_ - 1; i >= 0; --i) cnt_[i] = std::min(cnt_[i + 1] + c_[i], n_);
  maxs_.assign(static_cast<std::size_t>(m_ + 1) * (n_ + 1), -1);
  for (int i = 0; i <= m_; ++i) {
    std::int64_t sum = 0;
    int j = 0, l = i, used = 0;
    maxs_[static_cast<std::size_t>(i) * (n_ + 1)] = 0;
    while (j < n_ && l < m_) {
      sum += v_[l];
      ++j;
      maxs_[static_cast<std::size_t>(i) * (n_ + 1) + j] = sum;
      if (++used == c_[l]) {
        ++l;
        used = 0;
      }
    }
  }
  mins_.fill(kNever);
  mins_[0] = 0;
  {
    std::int64_t sum = 0;
    int j = 0;
    for (int l = m_ - 1; l >= 0 && j < n_; --l)
      for (int x = 0; x < c_[l] && j < n_; ++x) mins_[++j] = (sum += v_[l]);
  }

  // The largest range the budget allows for the rows of the lengths within
  // it, and no further than any stack reaches.
  const std::int64_t reach = std::max<std::int64_t>(max_sum(0, cnt_[0]), 0);
  std::int64_t lo = 0, hi = reach;
  while (lo < hi) {
    const std::int64_t mid = lo + (hi - lo + 1) / 2;
    const double rows = m_ - first_within(mid) + 1;
    if (rows * static_cast<double>(mid + 1) * sizeof(std::uint16_t) <= static_cast<double>(table_bytes))
      lo = mid;
    else
      hi = mid - 1;
  }
  // And no further than the lengths within it reach: past that no sum is
  // made up, which the bounds tell as well as the table would (lengths far
  // apart, or fine decimals, leave a large budget almost empty).
  const int within = first_within(lo);
  most_range_ = std::min(lo, max_sum(within, cnt_[within]));
  row0_ = m_;
  reserve(largest_total);
}

int Solver::first_within(std::int64_t r) const {
  return static_cast<int>(std::lower_bound(v_.begin(), v_.end(), r, std::greater<>()) - v_.begin());
}

void Solver::reserve(std::int64_t largest_total) {
  if (largest_total <= 0 || range_ >= most_range_) return;
  std::int64_t want = largest_total / g_ + 1;
  if (want <= range_) return;
  // At least twice the range before, so that sizes that grow one by one
  // build the table only a few times.
  want = std::min(std::max(want, 2 * range_ + 1024), most_range_);
  build(want);
}

void Solver::build(std::int64_t range) {
  range_ = range;
  row0_ = first_within(range_);
  const std::size_t width = static_cast<std::size_t>(range_) + 1;
  std::vector<std::uint16_t>().swap(reach_);  // the old table goes before the new one comes
  reach_.assign(static_cast<std::size_t>(m_ - row0_ + 1) * width, 0);
  const std::uint16_t mask = static_cast<std::uint16_t>((1u << (n_ + 1)) - 1);
  reach_[static_cast<std::size_t>(m_ - row0_) * width] = 1;  // no lengths: the sum 0, of 0 blocks
  for (int i = m_ - 1; i >= row0_; --i) {
    std::uint16_t* cur = &reach_[static_cast<std::size_t>(i - row0_) * width];
    const std::uint16_t* next = cur + width;
    std::copy(next, next + width, cur);
    for (int x = 1; x <= c_[i]; ++x) {
      const std::int64_t shift = x * v_[i];
      if (shift > range_) break;
      for (std::size_t s = static_cast<std::size_t>(shift); s < width; ++s)
        cur[s] |= static_cast<std::uint16_t>((next[s - shift] << x) & mask);
    }
  }
  reach_indexed_ = false;
}

const SkipIndex<std::uint16_t, Solver::Or>& Solver::reach_index() const {
  if (!reach_indexed_.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(lazy_);
    if (!reach_indexed_.load(std::memory_order_relaxed)) {
      reach_index_.build(reach_.data(), reach_.size());
      reach_indexed_.store(true, std::memory_order_release);
    }
  }
  return reach_index_;
}

void Solver::need_pairs() const {
  if (paired_.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(lazy_);
  if (!paired_.load(std::memory_order_relaxed)) {
    make_pairs();
    paired_.store(true, std::memory_order_release);
  }
}

// Whether j blocks from the lengths i on may make up t: exact within the
// table, and for one or two blocks; otherwise only the bounds.
bool Solver::viable(int i, int j, std::int64_t t) const {
  if (j == 0) return t == 0;
  if (cnt_[i] < j || t < mins_[j] || t > max_sum(i, j)) return false;
  if (t <= range_) return (reach_[static_cast<std::size_t>(row(i)) * (range_ + 1) + t] >> j) & 1;
  if (j == 1) return std::binary_search(v_.begin() + i, v_.end(), t, std::greater<>());
  if (j == 2 && m_ <= kMostPairLengths) {
    need_pairs();
    const auto p = std::lower_bound(pairs_.begin(), pairs_.end(), t,
                                    [](const Pair& a, std::int64_t v) { return a.sum < v; });
    return p != pairs_.end() && p->sum == t && p->first >= i;
  }
  return true;
}

// Every sum of two blocks, with the latest length a pair of that sum can
// start at: some pair from the lengths i on makes up the sum when that
// length is i or later.
void Solver::make_pairs() const {
  for (int a = 0; a < m_; ++a)
    for (int b = c_[a] >= 2 ? a : a + 1; b < m_; ++b) pairs_.push_back({v_[a] + v_[b], a});
  std::sort(pairs_.begin(), pairs_.end(), [](const Pair& x, const Pair& y) {
    return x.sum != y.sum ? x.sum < y.sum : x.first > y.first;
  });
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end(), [](const Pair& x, const Pair& y) { return x.sum == y.sum; }),
               pairs_.end());
  pair_first_.resize(pairs_.size());
  for (std::size_t p = 0; p < pairs_.size(); ++p) pair_first_[p] = pairs_[p].first;
  pair_index_.build(pair_first_.data(), pair_first_.size());
}

std::int64_t Solver::pair_from(int i, std::int64_t s, std::int64_t hi) const {
  need_pairs();
  const auto p = std::lower_bound(pairs_.begin(), pairs_.end(), s,
                                  [](const Pair& a, std::int64_t v) { return a.sum < v; });
  if (p == pairs_.end()) return kNever;
  const std::size_t q = pair_index_.first(static_cast<std::size_t>(p - pairs_.begin()), pairs_.size() - 1,
                                          [i](int first) { return first >= i; });
  return q != decltype(pair_index_)::kNone && pairs_[q].sum <= hi ? pairs_[q].sum : kNever;
}

std::int64_t Solver::pair_to(int i, std::int64_t lo, std::int64_t s) const {
  need_pairs();
  const auto p = std::upper_bound(pairs_.begin(), pairs_.end(), s,
                                  [](std::int64_t v, const Pair& a) { return v < a.sum; });
  if (p == pairs_.begin()) return -1;
  const std::size_t q = pair_index_.last(0, static_cast<std::size_t>(p - pairs_.begin()) - 1,
                                         [i](int first) { return first >= i; });
  return q != decltype(pair_index_)::kNone && pairs_[q].sum >= lo ? pairs_[q].sum : -1;
}

// The nearest sums that blocks make up, for the walk.  Within the table the
// answer is read from it; beyond it, one block is a length, two are a sum
// of two, and more are the nearest over the length of the first block and
// its copies, with the nearest for the rest found the same way.  A branch
// whose bounds leave it nothing nearer than what was found is passed over,
// and the search ends when it finds the sum it started from.
std::int64_t Solver::least_from(int i, int j, std::int64_t s, std::int64_t hi) const {
  if (j == 0) return s <= 0 && hi >= 0 ? 0 : kNever;
  if (cnt_[i] < j) return kNever;
  s = std::max(s, mins_[j]);
  hi = std::min(hi, max_sum(i, j));
  if (s > hi) return kNever;
  if (s <= range_) {
    const std::size_t width = static_cast<std::size_t>(range_) + 1;
    const std::size_t row_at = static_cast<std::size_t>(row(i)) * width;
    const std::size_t t = reach_index().first(row_at + static_cast<std::size_t>(s),
                                             row_at + static_cast<std::size_t>(std::min(hi, range_)),
                                             [j](std::uint16_t bits) { return (bits >> j) & 1; });
    if (t != SkipIndex<std::uint16_t, Or>::kNone) return static_cast<std::int64_t>(t - row_at);
    if (hi <= range_) return kNever;
    s = range_ + 1;
  }
  if (j == 1) {  // the shortest length from i on that is at least s
    const auto l = std::partition_point(v_.begin() + i, v_.end(), [s](std::int64_t v) { return v >= s; });
    return l != v_.begin() + i && *(l - 1) <= hi ? *(l - 1) : kNever;
  }
  if (j == 2 && m_ <= kMostPairLengths) return pair_from(i, s, hi);
  std::int64_t best = kNever;
  for (int l = std::max(i, first_within(hi - mins_[j - 1])); l < m_; ++l) {
    if (max_sum(l, j) < s) break;  // the longest blocks left fall short
    for (int x = std::min(c_[l], j); x >= 1; --x) {
      const int rest = j - x;
      const std::int64_t base = x * v_[l];
      // Fewer copies of this length only fall shorter.
      if (cnt_[l + 1] < rest || base + max_sum(l + 1, rest) < s) break;
      const std::int64_t cap = std::min(hi, best - 1);
      if (base + mins_[rest] > cap) continue;
      const std::int64_t r = least_from(l + 1, rest, s - base, cap - base);
      if (r == kNever) continue;
      best = base + r;
      if (best == s) return best;
    }
  }
  return best;
}

std::int64_t Solver::greatest_to(int i, int j, std::int64_t lo, std::int64_t s) const {
  if (j == 0) return lo <= 0 && s >= 0 ? 0 : -1;
  if (cnt_[i] < j) return -1;
  lo = std::max(lo, mins_[j]);
  s = std::min(s, max_sum(i, j));
  if (lo > s) return -1;
  if (s > range_) {
    const std::int64_t from = std::max(lo, range_ + 1);
    std::int64_t best = -1;
    if (j == 1) {  // the longest length from i on that is at most s
      const int l = std::max(i, first_within(s));
      if (l < m_ && v_[l] >= from) best = v_[l];
    } else if (j == 2 && m_ <= kMostPairLengths) {
      best = pair_to(i, from, s);
    } else {
      for (int l = std::max(i, first_within(s - mins_[j - 1])); l < m_; ++l) {
        if (max_sum(l, j) < std::max(from, best + 1)) break;
        for (int x = std::min(c_[l], j); x >= 1; --x) {
          const int rest = j - x;
          const std::int64_t base = x * v_[l];
          const std::int64_t floor = std::max(from, best + 1);
          if (cnt_[l + 1] < rest || base + max_sum(l + 1, rest) < floor) break;
          if (base + mins_[rest] > s) continue;
          const std::int64_t r = greatest_to(l + 1, rest, floor - base, s - base);
          if (r < 0) continue;
          best = base + r;
          if (best == s) return best;
        }
      }
    }
    if (best >= 0 || lo > range_) return best;
    s = range_;
  }
  const std::size_t width = static_cast<std::size_t>(range_) + 1;
  const std::size_t row_at = static_cast<std::size_t>(row(i)) * width;
  const std::size_t t = reach_index().last(row_at + static_cast<std::size_t>(lo), row_at + static_cast<std::size_t>(s),
                                          [j](std::uint16_t bits) { return (bits >> j) & 1; });
  return t != SkipIndex<std::uint16_t, Or>::kNone ? static_cast<std::int64_t>(t - row_at) : -1;
}

bool Solver::may_make(int from, int blocks, std::int64_t low, std::int64_t high) const {
  if (low == high) return viable(from, blocks, low);  // the solver's own walks
  if (blocks == 0) return low <= 0 && high >= 0;
  low = std::max(low, mins_[blocks]);
  high = std::min(high, max_sum(from, blocks));
  if (low > high) return false;
  // A few sums: each is told; many: the bounds must do.
  if (high - low <= 8) {
    for (std::int64_t t = low; t <= high; ++t)
      if (viable(from, blocks, t)) return true;
    return false;
  }
  return true;
}

// The solver's own walk: every way of making up the sum, each appended to
// the sink after the blocks on the path, until the sink holds limit_
// stacks.
struct Solver::Collect {
  Solver& solver;
  int left(int l) const { return solver.c_[l]; }
  bool room(int, int, std::int64_t) const { return true; }
  bool over() const { return false; }
  void take(int l, int copies) {
    solver.path_i_[solver.path_len_] = l;
    solver.path_x_[solver.path_len_] = copies;
    ++solver.path_len_;
  }
  void give_back(int, int) { --solver.path_len_; }
  bool found() {
    Solver& s = solver;
    Stack stack;
    for (int p = 0; p < s.path_len_; ++p)
      for (int x = 0; x < s.path_x_[p]; ++x) stack.blocks[stack.count++] = s.v_[s.path_i_[p]] * s.g_;
    const __int128 total = static_cast<__int128>(s.t_now_) * s.t_scale_ + s.wear_q_;
    stack.total = static_cast<std::int64_t>(total);
    stack.deviation = static_cast<std::int64_t>(total - s.size_q_);
    s.sink_->push_back(stack);
    return s.sink_->size() >= s.limit_;
  }
};

void Solver::collect(std::int64_t t, int k, std::vector<Stack>* into) {
  if (!viable(0, k, t)) return;
  sink_ = into;
  t_now_ = t;
  path_len_ = 0;
  Collect collect{*this};
  walk(collect, 0, k, t, t);
}

void Solver::solve(const Query& q, int count, std::vector<Stack>* out) {
  out->clear();
  if (count <= 0 || m_ == 0) return;
  const __int128 f = pow10(q.places - places_);
  t_scale_ = static_cast<__int128>(g_) * f;
  wear_q_ = static_cast<__int128>(2) * wear_ * f;
  size_q_ = q.size;
  const __int128 target = size_q_ - wear_q_;  // what the blocks between the wear blocks make up
  const __int128 lo_t = std::max<__int128>(ceil_div(target - q.tolerance, t_scale_), 1);
  const __int128 hi_t = floor_div(target + q.tolerance, t_scale_);
  if (hi_t < lo_t) return;
  const __int128 center = floor_div(target, t_scale_);
  std::vector<Stack>& below = below_;
  std::vector<Stack>& above = above_;
  for (int k = 1; k <= n_ && out->size() < static_cast<std::size_t>(count); ++k) {
    if (cnt_[0] < k) break;
    const __int128 a = std::max<__int128>(lo_t, mins_[k]);
    const __int128 b = std::min<__int128>(hi_t, max_sum(0, k));
    if (a > b) continue;
    // The sums from the size outwards: the nearer first, both when as near.
    // Each side steps from one sum that k blocks make up to the next, found
    // only when it is needed; a last sum left on a side is taken as it is,
    // since looking for it costs as much as collecting it.
    __int128 down = std::min(center, b), up = std::max(center + 1, a);
    bool down_found = false, up_found = false;
    while (out->size() < static_cast<std::size_t>(count)) {
      if (!down_found && down > a) {
        const std::int64_t t = greatest_to(0, k, static_cast<std::int64_t>(a), static_cast<std::int64_t>(down));
        down = t >= 0 ? t : a - 1;
      }
      if (!up_found && up < b) {
        const std::int64_t t = least_from(0, k, static_cast<std::int64_t>(up), static_cast<std::int64_t>(b));
        up = t != kNever ? t : b + 1;
      }
      down_found = up_found = true;
      if (down < a && up > b) break;
      const __int128 none = -1;
      const __int128 dd = down >= a ? target - down * t_scale_ : none;
      const __int128 du = up <= b ? up * t_scale_ - target : none;
      const __int128 d = dd == none ? du : du == none ? dd : std::min(dd, du);
      limit_ = whole_classes_ ? SIZE_MAX : static_cast<std::size_t>(count) - out->size();
      below.clear();
      above.clear();
      if (dd == d) {
        collect(static_cast<std::int64_t>(down--), k, &below);
        down_found = false;
      }
      if (du == d) {
        collect(static_cast<std::int64_t>(up++), k, &above);
        up_found = false;
      }
      std::size_t x = 0, y = 0;
      while ((whole_classes_ || out->size() < static_cast<std::size_t>(count)) &&
             (x < below.size() || y < above.size())) {
        if (y == above.size() || (x < below.size() && longer_first(below[x], above[y])))
          out->push_back(below[x++]);
        else
          out->push_back(above[y++]);
      }
    }
  }
}

void Solver::solve_whole_classes(const Query& query, int count, std::vector<Stack>* out) {
  whole_classes_ = true;
  solve(query, count, out);
  whole_classes_ = false;
}

int Solver::index_of(std::int64_t length) const {
  if (length % g_ != 0) return -1;
  const std::int64_t v = length / g_;
  // The lengths are longest first.
  const auto it = std::lower_bound(v_.begin(), v_.begin() + m_, v, std::greater<>());
  return it != v_.begin() + m_ && *it == v ? static_cast<int>(it - v_.begin()) : -1;
}

}  // namespace gagestack
