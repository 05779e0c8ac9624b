// The fewest blocks that make up each sum, for what a set makes as a
// whole: one count a sum, where the solver keeps which counts make each sum
// from each tail of its lengths to walk the stacks themselves.
//
// Blocks are added one at a time, and each is one pass over the sums: the
// fewest for a sum s with the new block of length v is the fewer of the
// fewest before and one more than the fewest for s - v before.  Each line
// of the inventory is one block, used at most once in a stack, as the
// passes run from the top sum down.  So the table for the whole inventory
// is one pass a block, and what one more block would change is one pass
// more, never a new table.
#ifndef GAGESTACK_SEARCH_FEWEST_H_
#define GAGESTACK_SEARCH_FEWEST_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gagestack {

class FewestTable {
 public:
  // The sums 0 to `top` (in units every length is a multiple of), with no
  // block yet; counts above `max_blocks` are told as none().
  FewestTable(std::int64_t top, int max_blocks);

  // One more block of `length` units (positive).
  void add(std::int64_t length);

  // The fewest blocks that make up `sum` (0 to top()): 0 for the sum 0,
  // none() when no stack of at most max_blocks does.
  int at(std::int64_t sum) const { return counts_[static_cast<std::size_t>(sum)]; }
  int none() const { return none_; }
  std::int64_t top() const { return static_cast<std::int64_t>(counts_.size()) - 1; }

 private:
  std::vector<std::uint8_t> counts_;
  int none_;
};

// A set of sums 0 to top as bits, to count what one more block would make
// a word of sums at a time.
class SumBits {
 public:
  explicit SumBits(std::int64_t top) : words_(static_cast<std::size_t>(top / 64 + 1), 0) {}
  void set(std::int64_t s) { words_[static_cast<std::size_t>(s / 64)] |= std::uint64_t{1} << (s % 64); }
  bool test(std::int64_t s) const { return words_[static_cast<std::size_t>(s / 64)] >> (s % 64) & 1; }
  // How many sums s of this set have s - shift in `from` (shift >= 0, both
  // sets of the same top).
  std::int64_t count_shifted(const SumBits& from, std::int64_t shift) const;

 private:
  std::vector<std::uint64_t> words_;
};

}  // namespace gagestack

#endif  // GAGESTACK_SEARCH_FEWEST_H_
