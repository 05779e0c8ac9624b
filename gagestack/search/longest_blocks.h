// What the blocks to come can hold: for each position of a walk over the
// lengths, the blocks of that length and of those after it, longest first,
// and the sums of the first so many.  A bound of the sharing walk: the
// stacks can get no more from `count` of those blocks than the sum of the
// `count` longest, and none of them longer than the longest rest of a
// stack (a block longer than every rest goes in no stack).  Where the
// sizes are all shorter than the longest block, that block is what the
// sum of the longest would count on: the 81-piece set's 4 in block, with
// five sizes under 4 in, made such groups look as if they needed several
// blocks fewer than they do.
#ifndef GAGESTACK_SEARCH_LONGEST_BLOCKS_H_
#define GAGESTACK_SEARCH_LONGEST_BLOCKS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace gagestack {

// Keeps `kept` as the `width` longest (or shortest, with `shortest`) of
// itself and `copies` blocks of `length`, sorted from the first taken.
void keep_extremes(std::vector<std::int64_t>* kept, std::int64_t length, int copies, std::size_t width,
                   bool shortest);

class LongestBlocks {
 public:
  // `block(pos)`: the length at each of `positions` positions and how many
  // of its blocks count (0: none).  No more than `width` blocks are ever
  // asked for at once, so that no more than `width` of one length count.
  // Each position keeps its `width` longest blocks, and more as `bytes`
  // allow: past those kept, the blocks shorter than a cap are not known,
  // and what they hold is told as if no block were too long (never less
  // than they hold).
  void build(int positions, int width, std::size_t bytes,
             const std::function<std::pair<std::int64_t, int>(int)>& block);

  // The most that `count` of the blocks from `pos` on hold, none of them
  // longer than `cap`: as many as there are, or -1 with `all` when fewer
  // than `count` of them are so short.
  std::int64_t hold(int pos, int count, std::int64_t cap, bool all = false) const;

  std::size_t bytes() const {
    return (lengths_.capacity() + sums_.capacity()) * sizeof(std::int64_t) +
           (at_.capacity() + kept_.capacity()) * sizeof(std::size_t) + whole_.capacity();
  }

 private:
  // Each position's blocks, one position after another from at_[pos]:
  // kept_[pos] lengths, and kept_[pos] + 1 sums (of none, of the first, ...).
  std::vector<std::int64_t> lengths_, sums_;
  std::vector<std::size_t> at_, kept_;
  std::vector<char> whole_;  // every block from the position on is kept
};

}  // namespace gagestack

#endif  // GAGESTACK_SEARCH_LONGEST_BLOCKS_H_
