// Stacks made together, the other way: stack by stack in the order of the
// sizes, each by the longest-first walk over the blocks not taken, the
// totals of blocks tried from the fewest up.  Quick when the sizes leave
// the blocks some room (most groups of up to five sizes), slow where the
// last decimal places of many sizes must share the few blocks that have
// them, which TogetherWalk settles first.  TogetherWalk runs it in turns
// with its own search.
#ifndef GAGESTACK_SEARCH_TOGETHER_ORDERED_H_
#define GAGESTACK_SEARCH_TOGETHER_ORDERED_H_

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gagestack/search/solver.h"

namespace gagestack {

// A size of a group, as both searches of stacks made together take it: in
// units of the query's places, with what one unit of a walk's sums is
// there.
struct GroupSize {
  __int128 size = 0;
  __int128 wear_total = 0;  // both of its wear blocks
  __int128 unit = 1;        // one unit of the walk's sums
  __int128 tolerance = 0;

  // `query` for a solver of lengths in units of `gcd` times
  // 10^-inventory_places, each stack between two wear blocks of `wear`.
  static GroupSize of(const Query& query, std::int64_t gcd, int inventory_places, std::int64_t wear);
  // The sums (walk units) whose deviation is at most `allowed`: false when
  // there are none.
  bool sums(__int128 allowed, std::int64_t* low, std::int64_t* high) const;
  // Whether a stack for one is a stack for the other.
  bool same(const GroupSize& other) const {
    return size == other.size && tolerance == other.tolerance && unit == other.unit && wear_total == other.wear_total;
  }
};

// The first of `sizes` that is the same as the i-th (its kind): stacks of
// sizes of one kind may be swapped.
template <class Size>
int first_alike(const std::vector<Size>& sizes, int i) {
  for (int j = 0; j < i; ++j)
    if (sizes[j].same(sizes[i])) return j;
  return i;
}

// When a search stops: at its deadline, or once `cancel` (when given) is
// set, as another search running at the same time has proven first.  Told
// every 1024 steps: the clock is slow to read.
struct SearchStop {
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  const std::atomic<bool>* cancel = nullptr;
  std::uint32_t steps = 0;
  bool now() {
    return (++steps & 1023) == 0 && ((cancel != nullptr && cancel->load(std::memory_order_relaxed)) ||
                                     std::chrono::steady_clock::now() >= deadline);
  }
};

// An exhaustive search for the best group: each stack by the solver's own
// walk, which leaves its table as it is; the table tells which rests of a
// sum the blocks may still make up, and this search keeps what each
// length has left once the stacks before have taken their blocks, and cuts
// off a stack that would leave too little for the stacks after it.
class OrderedTogetherWalk {
 public:
  // `solver` was made from `lengths` (units of 10^-inventory_places, the
  // two wear blocks set apart); `wear` is each wear block's length, 0 for
  // none.  The solver must outlive the walk; it may grow its table between
  // searches.
  OrderedTogetherWalk(const Solver& solver, const std::vector<std::int64_t>& lengths, int inventory_places,
                      std::int64_t wear);

  // The blocks of the wear length among `lengths`: a group of g stacks
  // takes 2 (g - 1) of them as wear blocks, besides the two set apart.
  int spare_wear_blocks() const { return spare_wear_; }

  // The best group for `queries` (1 to kMostTogether, of the same places;
  // with wear blocks, at most spare_wear_blocks() / 2 + 1 of them): one
  // stack for each query, in their order, into `out`; none when the group
  // cannot be made.  False, with none, when `deadline` came first, or
  // `cancel` (when given) was set.  `resume`: the queries are those of the
  // last call, which stopped at its deadline: the totals of blocks it
  // ruled out are not tried again.
  bool solve(const std::vector<Query>& queries, std::vector<Stack>* out,
             std::chrono::steady_clock::time_point deadline, bool resume = false,
             const std::atomic<bool>* cancel = nullptr);

  // Fewer blocks in all than this are known to make no group of the
  // queries of the next solve(): they are not tried.
  void set_fewest_known(int blocks) { fewest_known_ = blocks; }

 private:
  // What a walk is after: the best group; only whether one stack for the
  // target at position_ exists (stop at it); only whether a group with
  // counts_ can be had (stop at it).
  enum class Goal { kBest, kAnyStack, kAnyGroup };

  struct Target : GroupSize {
    std::int64_t least_sum = 0;  // the least sum of its blocks, in units of the walk
    std::int64_t most_sum = 0;   // and the most
    int fewest = 0;              // the fewest blocks it takes on its own
    int kind = 0;                // the first target of the same size and tolerance
  };

  // The sum of the `blocks` longest blocks not taken from the lengths
  // `from` on, none longer than `cap` (a block longer than every stack it
  // may go in goes in none); when there are fewer, -1 if `exact` (so many
  // are to be taken), else the sum of those there are (at most so many).
  std::int64_t longest_left(int from, int blocks, std::int64_t cap, bool exact = true) const;
  // Whether the blocks not taken may still hold `blocks` more blocks of
  // the stack at position_ from the lengths `from` on, summing to at least
  // `low`, and the stacks after it that `goal` makes.
  bool room_left(int from, int blocks, std::int64_t low, Goal goal) const;
  // The stacks of `blocks` blocks for the target at position_, from the
  // lengths `from` on, whose rest of the sum lies from `low` to `high`:
  // the solver's walk over the blocks not taken.  Each one found goes on
  // to the next position (but for kAnyStack, which stops at it).  True
  // when the search is over.
  bool make_stack(int from, int blocks, std::int64_t low, std::int64_t high, Goal goal);
  // Targets of one kind are the same target: a group with their stacks
  // swapped is the same group, and the best has them in order (fewer
  // blocks first, then as the walk comes to them).  So each is made only
  // in that order: no fewer blocks than those of its kind before it in
  // the sizes' order (the fewest `target` may take, given the `counts` of
  // those before it), and with as many, a stack the walk comes to no
  // sooner than theirs (the stack the one at `position` of order_ may not
  // come before, or none).
  int fewest_of_kind(int target, const std::vector<int>& counts) const;
  const Stack* twin(int position) const;
  struct StackWalk;
  // The stacks of the targets from `position` on in order_, with counts_,
  // given those before, for kBest or kAnyGroup.  True when the search is
  // over.
  bool make_rest(int position, Goal goal);
  // The fewest blocks of a stack for `target` alone; 0 when none makes it.
  int fewest_alone(int target);
  // The order the targets are made in: the sizes' own, or from `from` on
  // the fewest ways first; and the blocks and least sums after each
  // position.
  void set_order(bool fail_first, int from);
  // Whether some way of sharing blocks_in_all_ among the stacks that
  // begins with `shares` can be had; and with the first `length` of
  // counts_, the walk in the sizes' order left as it was.
  bool share_blocks(std::vector<int>* shares);
  bool prefix_possible(int length);
  // Whether a group with counts_ can be had at all: searched with the
  // targets of the fewest ways first.
  bool possible_counts();
  // Whether the targets from `from` on can be made with `blocks` blocks
  // from those left, the stacks before made (counts_ of the targets from
  // `target` on being chosen).
  bool rest_possible(int target, int blocks, int from);

  const Solver& solver_;
  int inventory_places_;
  std::int64_t wear_;
  int spare_wear_ = 0;
  int wear_index_ = -1;            // the wear length among the distinct ones
  std::vector<int> held_;          // blocks of each distinct length, uncapped
  std::vector<int> start_left_;    // of them, those the group's stacks may take
  std::vector<int> left_;          // of them, not taken by a stack yet

  std::vector<Target> targets_;
  std::vector<int> fewest_after_;  // the fewest blocks of the targets from i on
  std::vector<int> counts_;        // the blocks of each target's stack
  std::vector<int> order_;         // the targets in the order they are made
  // After each position: the blocks of the stacks still to make, and the
  // least sum of their blocks.
  std::vector<int> rest_blocks_, rest_fewest_;
  std::vector<std::int64_t> rest_least_sum_;
  std::int64_t most_sum_ = 0;  // the most sum of any target
  int blocks_in_all_ = 0;    // the total of blocks being searched
  int blocks_through_ = 0;   // of them, in the stacks up to position_'s
  // The ways of sharing blocks_in_all_ among the stacks told so far, and
  // whether each can be had.
  // At most kMostShares of them, about 100 bytes each: past that the walk
  // goes on without remembering more.
  static constexpr std::size_t kMostShares = 1 << 18;
  std::map<std::vector<int>, bool> shares_known_;
  SearchStop stop_;
  bool stopped_ = false;
  bool out_of_time();

  // The group being made: its stacks so far and the sum of their
  // |deviation|; the position being made and the sum of its stack so far.
  std::vector<Stack> chosen_;
  __int128 deviation_chosen_ = 0;
  int position_ = 0;
  std::int64_t path_sum_ = 0;

  bool found_ = false;
  int next_in_all_ = 0;  // every total of blocks below it ruled out
  int fewest_known_ = 0;
  __int128 best_deviation_ = 0;
  std::vector<Stack> best_;
};

}  // namespace gagestack

#endif  // GAGESTACK_SEARCH_TOGETHER_ORDERED_H_
