// The stacks of angle gage blocks for an angle.  A stack takes each block
// of the set at most once, added or turned end for end to subtract it; its
// angle is the signed sum.  Stacks come in this order: the fewest blocks;
// then the smallest |deviation|; then the fewest subtracted; then block by
// block from the largest, the larger block first and, of blocks of the same
// angle, the added one before the subtracted one.  Stacks differ in their
// signed angles, never only in which of two equal blocks they take.
//
// The set is taken as its distinct angles v_0 > v_1 > ... with their
// multiplicities, in units of the greatest common divisor of the blocks.
// For each suffix j >= 1 of them a table holds, for every signed sum s
// they can reach (|s| up to the sum of their -n largest), the pairs (k, m)
// for which k of those blocks, m of them subtracted, add up to s: a bit
// for each pair.  Sorted largest first, the suffixes' sums shrink fast, so
// the tables of the set of 16 take about 30 MB.  From the whole set, a bit
// for each count k and each sum from 0 up says that k blocks make it, and
// a byte holds the fewest (for the coverage).
//
// A query takes the counts from 1 up; for each, the sums of the tolerance
// that count makes from the nearest outwards (the bits passed over 64 at a
// time); for each such sum (or the two at the same distance), the
// subtracted counts from 0 up that make it; and for each of those a walk
// over the distinct angles, largest first, trying at each the most added
// copies first, then the most subtracted, then leaving it out, which meets
// the stacks in the order wanted.  A branch is entered only when the
// suffix's table says the rest of the blocks, the rest of the subtracted
// ones and the rest of the sum can still be made, so no branch entered
// fails: the work for an answer is bounded by its stacks times the
// distinct angles times the choices at each, plus at most the tolerance's
// sums / 64 words for each count.  Building the tables costs each suffix's
// sums times its choices (at most 231: p added and q subtracted copies of
// an angle, p + q at most -n), bounded with the memory by `table_bytes`.
#ifndef GAGESTACK_SEARCH_ANGLE_BLOCKS_H_
#define GAGESTACK_SEARCH_ANGLE_BLOCKS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gagestack {

constexpr int kMostAngleBlocks = 20;  // the most blocks a stack of angle blocks may have (-n)
// The memory the tables of a set of angle blocks may take.
constexpr std::size_t kAngleTableBytes = std::size_t{160} << 20;

struct AngleStack {
  int count = 0;
  int subtracted = 0;  // the blocks turned to subtract
  // Each block's angle, negative when subtracted, in the order above, in
  // units of the set's places of a second.
  std::array<std::int64_t, kMostAngleBlocks> blocks{};
  std::int64_t total = 0;      // the signed sum, in units of the query's places
  std::int64_t deviation = 0;  // total minus the angle asked, in the same units
};

struct AngleQuery {
  std::int64_t size = 0;       // the angle in units of 10^-places seconds, at least 0
  std::int64_t tolerance = 0;  // the same units, >= 0
  int places = 0;              // at least the set's places
};

class AngleSearch {
 public:
  // `blocks`: the set's angles in units of 10^-places seconds, each above
  // 0, adding up to at most kMaxUnits.  `max_blocks`: 1 to
  // kMostAngleBlocks.  False with `error` set when the tables would take
  // more than `table_bytes`.
  bool build(const std::vector<std::int64_t>& blocks, int places, int max_blocks, std::size_t table_bytes,
             std::string* error);

  // The first `count` stacks for the query, in order, into `out` (cleared
  // first); their totals are at least 0.
  void solve(const AngleQuery& query, int count, std::vector<AngleStack>* out) const;

  // The fewest blocks whose signed sum is `sum` units of gcd(), 0 when no
  // stack of at most max_blocks makes it (sums from 0 to reach()).
  int fewest(std::int64_t sum) const {
    return sum < 0 || sum > reach_ ? 0 : fewest_[static_cast<std::size_t>(sum)];
  }
  std::int64_t gcd() const { return g_; }
  std::int64_t reach() const { return reach_; }
  int places() const { return places_; }
  int max_blocks() const { return max_k_; }
  // The bytes the tables take.
  std::size_t table_bytes() const;

 private:
  using Word = std::uint64_t;
  struct Walk;

  // Whether k blocks of the suffix j, m of them subtracted, add up to s.
  bool has(std::size_t j, std::int64_t s, int k, int m) const {
    if (s < -range_[j] || s > range_[j] || k > max_k_) return false;
    const std::size_t bit = static_cast<std::size_t>(k * stride_ + m);
    const std::size_t at = offset_[j] + static_cast<std::size_t>(s + range_[j]) * words_;
    return (table_[at + bit / 64] >> (bit % 64)) & 1;
  }
  // The same for the whole set, from the table of the suffix 1.
  bool has_all(std::int64_t s, int k, int m) const;
  void walk(Walk* w, std::size_t j, int k, int m, const std::int64_t* sums, int n_sums) const;

  int places_ = 0;
  int max_k_ = 0;     // the most blocks in a stack
  int stride_ = 1;    // bits of a count's row: max_k_ + 1
  std::size_t words_ = 1;  // words of a table entry
  std::int64_t g_ = 1;
  std::int64_t reach_ = 0;  // the largest sum of at most max_k_ blocks, in units of g_
  std::vector<std::int64_t> values_;  // distinct angles, largest first, in units of g_
  std::vector<int> copies_;           // how many blocks of each
  std::vector<std::int64_t> range_;   // [j]: the largest |sum| of the suffix j's tables
  std::vector<std::size_t> offset_;   // [j]: where the suffix j's table starts (j >= 1)
  std::vector<Word> table_;
  std::vector<std::vector<Word>> by_count_;  // [k]: a bit for each sum 0..reach_ that k blocks make
  std::vector<std::uint8_t> fewest_;         // [sum]: the fewest blocks, 0 for none
};

}  // namespace gagestack

#endif  // GAGESTACK_SEARCH_ANGLE_BLOCKS_H_
