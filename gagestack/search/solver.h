// The stacks for a size: the fewest blocks first, then the smallest
// deviation, then the longest first block, the longest second block and so
// on; alternatives differ in their lengths.
//
// The inventory is taken as its distinct lengths with their multiplicities,
// in units of the greatest common divisor of the lengths.  Stacks are
// enumerated by a depth-first walk over the distinct lengths, longest first
// and more copies of a length before fewer, which meets them in the order
// wanted.  A branch is entered only when the rest of the stack may still
// make up the rest of the sum: always when the bounds from the sums of the
// longest and the shortest blocks allow it, and exactly, from a table of
// the block counts that make up each sum from each suffix of the lengths,
// when the rest of the sum lies within the table or is a sum of one or two
// blocks.  The table covers the sums up to what a memory budget allows; on
// workshop sets that is every sum a stack can have, and then no branch that
// is entered fails.
//
// Within a tolerance the walk takes the sums from the size outwards, but
// only those that the blocks make up: from one to the next, found from the
// table (with an index that passes over stretches of it without one), the
// lengths, the sorted sums of two blocks, and for more blocks as the
// nearest over the first length of the stack, each branch cut off by its
// bounds and by the nearest found so far.  So the cost follows the stacks
// found, not the width of the tolerance.
#ifndef GAGESTACK_SEARCH_SOLVER_H_
#define GAGESTACK_SEARCH_SOLVER_H_

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "gagestack/search/skip_index.h"

namespace gagestack {

constexpr int kMostBlocks = 10;  // the most blocks a stack may have (-n)

struct Stack {
  int count = 0;  // blocks between the wear blocks
  // Their lengths, longest first, in units of the inventory's places.
  std::array<std::int64_t, kMostBlocks> blocks{};
  std::int64_t total = 0;      // wear blocks included, in units of the query's places
  std::int64_t deviation = 0;  // total minus size, in the same units
};

struct Query {
  std::int64_t size = 0;       // units of 10^-places
  std::int64_t tolerance = 0;  // the same units, >= 0
  int places = 0;              // at least the inventory's places
};

// How far a solver's table must reach, in the inventory's units, to
// answer `query`: its largest total within the tolerance, rounded up.
std::int64_t reach_of(const Query& query, int inventory_places);

class Solver {
 public:
  // `lengths`: the blocks stacks are made of (the wear blocks left out), in
  // units of 10^-places, each positive, their sum at most kMaxUnits.
  // `wear`: the length of each of the two wear blocks, 0 for none.
  // `max_blocks`: 1 to kMostBlocks.  `table_bytes`: the memory the table of
  // sums may take.  `largest_total`: as reserve().
  Solver(const std::vector<std::int64_t>& lengths, int places, std::int64_t wear, int max_blocks,
         std::size_t table_bytes, std::int64_t largest_total);

  // The first `count` stacks for the query, in order, into `out`
  // (cleared first).  Allocates nothing once `out` has grown to `count`.
  void solve(const Query& query, int count, std::vector<Stack>* out);

  // The same, and then every further stack as good as the last one given
  // (as many blocks, as near the size): the classes of stacks alike in
  // both keys come whole, so that a caller may order each by keys of its
  // own (stacks from a calibration certificate).
  void solve_whole_classes(const Query& query, int count, std::vector<Stack>* out);

  // Builds the table, or a larger one, for totals up to `largest_total`
  // (inventory units), within the budget; a query above the table's range
  // is answered all the same, by the walk on bounds beyond it.
  void reserve(std::int64_t largest_total);

  // The sums the table covers: 0 to table_range(), in units of gcd().
  std::int64_t table_range() const { return range_; }
  std::int64_t gcd() const { return g_; }

  // The longest-first walk, over the one table, which it leaves as it is:
  // every way of making up a sum from `low` to `high` (units of gcd())
  // with `blocks` blocks of the lengths `from` on, in the order of the
  // stacks (longest length first, more copies of a length before fewer),
  // each branch entered only when the table or the bounds allow its rest.
  // The solver's own stacks are walked so, and so are stacks made
  // together, from the blocks the stacks before have left.  `walk` tells
  // the blocks of each length it may still take (`left(l)`), may cut off a
  // branch before it is entered (`room(from, blocks, low)`), is told of
  // each length taken and given back (`take(l, copies)`, `give_back(l,
  // copies)`) and of each way made up (`found()`: true ends the walk), and
  // may end the walk at any step (`over()`).  True when the walk was ended.
  template <class Walk>
  bool walk(Walk& walk, int from, int blocks, std::int64_t low, std::int64_t high) const;

  // For walks of their own: the distinct lengths in units of gcd(),
  // longest first; whether `blocks` blocks of the lengths `from` on may
  // make up `sum`, or some sum from `low` to `high` (exact within the
  // table for a few sums, bounds beyond it or for many, each length taken
  // at most most_blocks() times); the sums of the longest and the shortest
  // blocks.
  int distinct_lengths() const { return m_; }
  std::int64_t length(int i) const { return v_[i]; }
  // The index among the distinct lengths of `length` (in the inventory's
  // units, not gcd()'s); -1 when it is not one of them.
  int index_of(std::int64_t length) const;
  int most_blocks() const { return n_; }
  bool may_make(int from, int blocks, std::int64_t sum) const { return viable(from, blocks, sum); }
  bool may_make(int from, int blocks, std::int64_t low, std::int64_t high) const;
  // -1 when the lengths `from` on hold fewer than `blocks` blocks.
  std::int64_t longest_sum(int from, int blocks) const { return max_sum(from, blocks); }
  std::int64_t shortest_sum(int blocks) const { return mins_[blocks]; }

 private:
  void build(std::int64_t range);
  int first_within(std::int64_t r) const;  // the first length of at most r
  bool viable(int i, int j, std::int64_t t) const;
  void make_pairs() const;
  void need_pairs() const;
  // The least sum in [s, hi] that j blocks from the lengths i on make up
  // (kNever when none), and the greatest in [lo, s] (-1 when none).
  std::int64_t least_from(int i, int j, std::int64_t s, std::int64_t hi) const;
  std::int64_t greatest_to(int i, int j, std::int64_t lo, std::int64_t s) const;
  // The same for two blocks, from the sums of two blocks.
  std::int64_t pair_from(int i, std::int64_t s, std::int64_t hi) const;
  std::int64_t pair_to(int i, std::int64_t lo, std::int64_t s) const;
  void collect(std::int64_t t, int k, std::vector<Stack>* into);
  struct Collect;  // the walk that collects the solver's own stacks
  int row(int i) const { return i < row0_ ? 0 : i - row0_; }
  std::int64_t max_sum(int i, int j) const { return maxs_[static_cast<std::size_t>(i) * (n_ + 1) + j]; }

  int n_;
  int places_;
  std::int64_t wear_;
  std::int64_t g_ = 1;
  int m_ = 0;                   // distinct lengths
  std::vector<std::int64_t> v_;  // distinct lengths / g, longest first
  std::vector<int> c_;          // their multiplicities, capped at n_
  std::vector<int> cnt_;        // blocks in the suffix from i, capped
  std::vector<std::int64_t> maxs_;  // the sum of the j longest blocks from i; -1 if fewer
  std::array<std::int64_t, kMostBlocks + 1> mins_{};  // the sum of the j shortest blocks
  std::int64_t most_range_ = 0;  // the largest range the budget allows
  std::int64_t range_ = -1;       // the sums the table covers: none yet
  int row0_ = 0;  // the first length within the table's range
  // For sum s and the lengths from i on: bit j set when j blocks of them
  // make up s exactly.
  std::vector<std::uint16_t> reach_;
  struct Or {
    std::uint16_t operator()(std::uint16_t a, std::uint16_t b) const { return a | b; }
  };
  // Over all of reach_, row after row; made when a walk first needs it.
  mutable SkipIndex<std::uint16_t, Or> reach_index_;
  // Made once by whichever walk first needs them: walks on several threads
  // may share a solver.
  mutable std::atomic<bool> reach_indexed_{false}, paired_{false};
  mutable std::mutex lazy_;
  const SkipIndex<std::uint16_t, Or>& reach_index() const;
  // The sums of two blocks, made when a sum beyond the table first asks for
  // them, and only for inventories of up to kMostPairLengths lengths (their
  // number grows with its square).
  static constexpr int kMostPairLengths = 1000;
  struct Pair {
    std::int64_t sum;
    int first;
  };
  mutable std::vector<Pair> pairs_;
  // Their `first`s apart, and an index that finds the next sum that a
  // pair from the lengths i on makes up: one whose latest first is i or later.
  struct Max {
    int operator()(int a, int b) const { return a > b ? a : b; }
  };
  mutable std::vector<int> pair_first_;
  mutable SkipIndex<int, Max> pair_index_;

  // The walk's state.
  int path_len_ = 0;
  std::array<int, kMostBlocks> path_i_{}, path_x_{};
  std::vector<Stack>* sink_ = nullptr;
  std::size_t limit_ = 0;
  bool whole_classes_ = false;  // solve_whole_classes: no limit within a class
  // The current query: the unit of the walk's sums at the query's places,
  // the wear blocks and the size there, the sum being made up.
  __int128 t_scale_ = 1, wear_q_ = 0, size_q_ = 0;
  std::int64_t t_now_ = 0;
  std::vector<Stack> below_, above_;  // the stacks of the sums as near below and above
};

template <class Walk>
bool Solver::walk(Walk& walk, int from, int blocks, std::int64_t low, std::int64_t high) const {
  if (walk.over()) return true;
  if (blocks == 0) return walk.found();
  low = std::max<std::int64_t>(low, 1);
  if (!walk.room(from, blocks, low)) return false;
  // The first length not above the most the rest may be.
  int l = static_cast<int>(std::lower_bound(v_.begin() + from, v_.end(), high, std::greater<>()) - v_.begin());
  for (; l < m_; ++l) {
    if (max_sum(l, blocks) < low) break;  // the longest blocks left fall short
    for (int x = std::min(walk.left(l), blocks); x >= 1; --x) {
      const std::int64_t taken = x * v_[l];
      if (high - taken < 0 || !may_make(l + 1, blocks - x, low - taken, high - taken)) continue;
      walk.take(l, x);
      const bool over = this->walk(walk, l + 1, blocks - x, low - taken, high - taken);
      walk.give_back(l, x);
      if (over) return true;
    }
  }
  return false;
}

}  // namespace gagestack

#endif  // GAGESTACK_SEARCH_SOLVER_H_
