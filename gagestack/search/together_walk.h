// Stacks made together (--together): the sizes of a group made at the same
// time from the one inventory, no block in two stacks.  The best group has
// the fewest blocks in all, then the smallest sum of |deviation|, then the
// stacks in the order of the sizes, each compared by fewer blocks first,
// then longest block first.
//
// Three searches take turns, each round twice as long as the one before,
// and whichever proves first answers: the walk in the sizes' order
// (OrderedTogetherWalk), and this walk in two orders of the lengths.
// A group of four sizes or more they do not answer in a quarter of a
// second is also looked at in parts (each size alone, every two and three
// of them): a part that cannot be had rules the group out, and the parts
// proven bound its fewest blocks.
//
// This walk has two parts.  Whether a group can be had within a number of
// blocks and a sum of deviations is told by a walk over the distinct lengths
// that hands each length's blocks out among all the stacks at once, either
// the finest lengths first or the longest first.  Finest first: the last
// decimal place of a size can only come from the blocks that have one there,
// so the few ways of giving those out are settled before the many ways of
// giving out the long blocks (and the blocks of one last digit together, so
// that a place they alone could make up is seen to fail as soon as they are
// handed out).  Longest first: where the sizes take nearly all the long
// blocks, giving one to no stack soon leaves too little for them.  At each
// step every stack must still be able to make up its rest from the lengths to
// come (a table of the block counts that make up each sum from each tail of
// that order), the blocks they need must be no more than the budget, and the
// longest blocks to come must hold what they all still need (none of them
// longer than the longest rest: a block longer than every stack's rest goes
// in none).  A state (the length reached, and each stack's sum and blocks so
// far) once ruled out is remembered, so that an equivalent way of sharing the
// blocks before it is not tried again.  Equal sizes are given blocks in one
// order only.
//
// The best group is then found with that test: the fewest blocks by the
// budgets from the fewest up (one with room to spare can take far longer to
// tell than one that cannot be had; over the finest lengths first, a first
// group within the most blocks a group may take is looked for once the fewest
// each size takes alone fail, which tells at once most groups that cannot be
// made), the smallest deviation by tightening from a group found, and the
// stacks in the order of the sizes, each the first of its own order (the
// longest-first walk over the blocks left) with which the sizes after it can
// still be made within what is left.
//
// The search is bounded: by a time limit, and by a cap in bytes on the
// states it remembers.  When the cap is reached it forgets them and
// remembers afresh (never wrong either way); when the time is up it stops
// and gives the best group found so far, not proven the best.
#ifndef GAGESTACK_SEARCH_TOGETHER_WALK_H_
#define GAGESTACK_SEARCH_TOGETHER_WALK_H_

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gagestack/search/longest_blocks.h"
#include "gagestack/search/ruled_states.h"
#include "gagestack/search/solver.h"
#include "gagestack/search/together_ordered.h"

namespace gagestack {

// What the search may take by default: the states it remembers, and its
// own table of sums.
// Both orders of the sharing walk have their own.
constexpr std::size_t kTogetherMemoBytes = 32u << 20;
constexpr std::size_t kTogetherTableBytes = 24u << 20;
// And the tables of the last decimal places.
constexpr std::size_t kPlacesBytes = 4u << 20;
// And the blocks left from each position on, as much of them as it keeps.
constexpr std::size_t kTopBytes = 1u << 20;
// The states the walk of a group's parts remembers (its searches are
// short).
constexpr std::size_t kPartsMemoBytes = 8u << 20;

class TogetherWalk {
 public:
  // `solver` was made from `lengths` (units of 10^-inventory_places, the
  // two wear blocks set apart); `wear` is each wear block's length, 0 for
  // none.  The solver must outlive the walk.  `memo_bytes`: the cap on
  // the states remembered.
  TogetherWalk(const Solver& solver, const std::vector<std::int64_t>& lengths, int inventory_places,
               std::int64_t wear, std::size_t memo_bytes = kTogetherMemoBytes,
               std::size_t table_bytes = kTogetherTableBytes, bool fine_first = true);

  // The blocks of the wear length among `lengths`: a group of g stacks
  // takes 2 (g - 1) of them as wear blocks, besides the two set apart.
  int spare_wear_blocks() const { return spare_wear_; }

  // Each search stops after this many seconds; 0 or less: never.
  void set_time_limit(double seconds) { seconds_ = seconds; }

  // The length of the first turn of each search, in seconds (each round of
  // turns is twice as long as the one before): tests make it tiny, so that
  // the searches stop and go on again many times.
  void set_first_turn(double seconds) { first_turn_ = seconds; }

  // How long the searches go on before the parts of a group of four sizes
  // or more are told (see parts_allow), in seconds: tests make it 0, so
  // that the parts are told, before the first turn, for every such group.
  void set_parts_after(double seconds) { parts_after_ = seconds; }

  // Which searches answer: both in turns (the command's), or one alone, to
  // test or time each.
  enum class Searches { kInTurns, kFineFirst, kLongestFirst, kOrdered };
  void set_searches(Searches searches) { searches_ = searches; }

  // The threads the searches in turns may take: with more than one, the
  // three run at once, each on a thread of its own, until one proves.
  void set_threads(int threads) { threads_ = threads; }

  // The best group for `queries` (1 to kMostTogether, of the same places;
  // with wear blocks, at most spare_wear_blocks() / 2 + 1 of them): one
  // stack for each query, in their order, into `out`; none when the group
  // cannot be made.  Returns true when that is proven; false when the
  // search stopped at the time limit, `out` then holding the best group
  // found so far, or none when none was found.
  bool solve(const std::vector<Query>& queries, std::vector<Stack>* out);

  // The most bytes the remembered states took in any search so far, and
  // whether some search reached the cap.
  std::size_t memo_peak_bytes() const;
  bool memo_full() const { return memo_was_full_ || (longest_first_ && longest_first_->memo_was_full_); }

 private:
  struct Target : GroupSize {
    int kind = 0;  // the first target of the same size and tolerance
  };

  // The table of the fine-first order, for sums up to `range` (walk units).
  void build_table(std::int64_t range);
  // The counts of blocks (bit j: j blocks) of the lengths from `pos` on in
  // the fine-first order that may make up some sum from `low` to `high`.
  unsigned counts_for(int pos, std::int64_t low, std::int64_t high) const;

  // Whether the active stacks can be completed with at most `blocks`
  // blocks in all and a sum of |deviation| of at most `deviation`; the
  // group found is kept in found_.  Stops with false once stopped_.
  bool can_complete(int blocks, __int128 deviation);
  bool node(int pos);
  // node() past the states remembered: whether the stacks can be completed
  // from `pos` on, the state's key being `key`.
  bool share_out(int pos, const std::string& key);
  unsigned rest_counts(int pos, int t) const;
  void reset_starts();
  // Hands out the blocks of the length at `pos` among the stacks, in the
  // order of `turn`, from the k-th on.
  bool hand_out(int pos, int k, int copies, const std::vector<int>& turn);
  std::deque<std::vector<int>> turns_;  // the order at each depth of node()
  bool out_of_time();
  void remember(const std::string& key);
  // The state at `pos` into `key`: the stacks of each kind in one order.
  void state_key(int pos, std::string* key);
  std::vector<std::tuple<int, std::int64_t, int>> key_stacks_;

  // What the parts of a group tell of it, each part (every two and three
  // of its sizes, and each alone) made by a walk of its own until `end` or
  // a share of the time to it: false when a part is proven not to be had,
  // so neither is the group; else the fewest blocks the group may take by
  // what the parts proven take, into `fewest`.
  bool parts_allow(const std::vector<Query>& queries, std::chrono::steady_clock::time_point end, int* fewest);
  std::vector<std::int64_t> lengths_;  // those the walk was made of, for the walk of the parts
  std::unique_ptr<TogetherWalk> parts_;
  bool of_parts_ = false;  // this walk makes the parts of a group: it looks at no parts of its own
  int fewest_known_ = 0;   // fewer blocks than this make no group of the queries
  double parts_after_ = 0.25;

  // This search, until the time of its turn is up: whether it proved.
  // `first_turn`: the first for these queries.
  bool solve_sharing(const std::vector<Query>& queries, std::vector<Stack>* out, bool first_turn);

  const Solver& solver_;
  OrderedTogetherWalk ordered_;  // the other search, in turns with this one
  // This walk over the lengths longest first, in turns too: it is the
  // quicker where the sizes take nearly all the long blocks.
  std::unique_ptr<TogetherWalk> longest_first_;
  int inventory_places_;
  bool fine_first_;  // the order of the lengths: the finest first, else the longest
  std::int64_t wear_;
  std::size_t table_bytes_;
  double seconds_ = 0;
  double first_turn_ = 0.02;
  Searches searches_ = Searches::kInTurns;
  int threads_ = 1;
  // The three searches at once, until `end`, each going on from its turn
  // if it had one: whether one proved.  `ran` false, with nothing done,
  // when the threads could not be had.
  bool solve_at_once(const std::vector<Query>& queries, std::vector<Stack>* out,
                     std::chrono::steady_clock::time_point end, bool ordered_turned, bool fine_turned,
                     bool longest_turned, bool* ran);
  int spare_wear_ = 0;
  int wear_index_ = -1;          // the wear length among the distinct ones
  int distinct_ = 0;
  int most_ = 0;                 // the most blocks a stack
  std::vector<int> held_;        // blocks of each distinct length
  std::vector<int> left_;        // of them, not taken yet (by the solver's index)

  // The fine-first order: order_[pos] is a distinct length's index; its
  // table, from each position on: bit j of reach_[pos * (range_ + 1) + s]
  // when j blocks make up s; and the sums of the fewest and most blocks.
  std::vector<int> order_;
  std::vector<int> fine_;  // the fineness at each position
  // The last decimal places of the sizes: for a place p (a unit of
  // modulus_ = 10^p of the inventory's units), a stack whose rest is not a
  // whole number of units needs a block that is not, from those to come;
  // one block does only if its length leaves the same remainder.  So the
  // stacks need at least so many such blocks, which the blocks to come
  // must hold.  For each place, from each position on: the blocks that are
  // not whole units, by remainder (ascending), and their number.
  // Those blocks are often the short ones, so that the blocks to come can
  // hold less than their longest: the sums of the u longest of them and of
  // the u longest of the others, from each position on.
  struct Place {
    std::int64_t modulus;
    std::vector<std::vector<std::pair<std::int64_t, int>>> left;  // [pos]
    std::vector<int> blocks;                                       // [pos]
    LongestBlocks fine, whole;  // the blocks that are not whole units, and those that are
  };
  std::vector<Place> places_;
  int place_width_ = 0;
  std::vector<std::int64_t> remainders_;  // of the stacks, while one is told
  // Whether the blocks to come hold the blocks these places need, and with
  // them `need` within `blocks` blocks, none longer than `cap`.
  bool places_hold(int pos, std::int64_t need, int blocks, std::int64_t cap);
  std::vector<std::uint16_t> reach_;
  std::int64_t range_ = -1;
  std::int64_t most_range_ = 0;
  std::vector<std::int64_t> shortest_, longest_;  // [pos * (most_ + 1) + j]; -1 when fewer
  // The blocks left from each position on, longest first.
  LongestBlocks top_;

  // The search for one group.
  std::vector<Target> targets_;
  std::vector<std::int64_t> low_, high_;  // each target's sums within its tolerance
  std::vector<int> active_;               // the targets the test completes
  std::vector<std::int64_t> sum_;         // each target's sum so far
  std::vector<int> slots_;                // and the blocks it may still take
  std::vector<int> given_;
  // What the stacks start with: settled blocks, the blocks they may still
  // take, whether exactly so many, and the first length (longest first)
  // they may take.
  std::vector<std::int64_t> start_sum_;
  std::vector<int> start_slots_, from_;
  std::vector<char> exact_;
  std::vector<std::vector<std::int64_t>> start_blocks_;                // of the length being handed out
  std::vector<std::vector<std::int64_t>> blocks_;  // its blocks so far (walk units)
  int budget_ = 0;                        // the blocks the active stacks may still take
  __int128 deviation_budget_ = 0;
  std::vector<Stack> found_;              // the stacks of the last group found
  __int128 found_deviation_ = 0;
  int found_blocks_ = 0;

  // What the turns so far found for the group being searched.
  struct Progress {
    std::vector<Stack> best;  // the best group found, of these blocks and deviation
    int blocks = 0;
    __int128 deviation = 0;
    int blocks_from = 0;           // every budget of fewer blocks ruled out
    __int128 deviation_from = 0;   // and of less deviation, at `blocks`
    // The first `settled` stacks settled: the group with them, and what
    // was left with them taken.
    int settled = 0;
    std::vector<Stack> settled_best;
    int settled_blocks = 0;
    __int128 settled_deviation = 0;
    std::vector<int> left, start_slots, from;
    std::vector<std::int64_t> start_sum;
    std::vector<std::vector<std::int64_t>> start_blocks;
  };
  Progress progress_;

  RuledStates memo_;
  std::size_t memo_peak_ = 0;
  std::deque<std::string> keys_;  // a key for each depth of node(), kept for their bytes
  std::size_t depth_ = 0;
  bool memo_of_group_ = false;  // memo_ holds states of the whole group, as given
  bool memo_was_full_ = false;
  SearchStop stop_;
  bool timed_ = false, stopped_ = false;
};

}  // namespace gagestack

#endif  // GAGESTACK_SEARCH_TOGETHER_WALK_H_
