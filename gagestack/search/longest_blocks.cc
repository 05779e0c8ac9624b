/*
 * Stores, for each position of a walk, the blocks from there to the end, longest first, with their
 * running sums. build feeds the positions backwards through keep_extremes into one sorted list and
 * copies its longest part into flat arrays that all positions share; hold then answers with a
 * binary search and one subtraction.
 */
#include "gagestack/search/longest_blocks.h"

#include <algorithm>
#include <cstdint>

namespace gagestack {

void keep_extremes(std::vector<std::int64_t>* kept, std::int64_t length, int copies, std::size_t width,
                   bool shortest) {
  const auto before = [shortest](std::int64_t a, std::int64_t b) { return shortest ? a < b : a > b; };
  auto at = std::upper_bound(kept->begin(), kept->end(), length, before);
  // With {40, 30} kept, width 3 and length 30, at is 2 and room is 1, so only one copy goes in.
  const std::size_t room = width - std::min(width, static_cast<std::size_t>(at - kept->begin()));
  kept->insert(at, std::min<std::size_t>(static_cast<std::size_t>(std::max(copies, 0)), room), length);
  if (kept->size() > width) kept->resize(width);
}

void LongestBlocks::build(int positions, int width, std::size_t bytes,
                          const std::function<std::pair<std::int64_t, int>(int)>& block) {
  const std::size_t rows = static_cast<std::size_t>(positions) + 1;
  // Each kept block costs a length and a sum, eight bytes each, in every row.
  const std::size_t limit =
      std::max(static_cast<std::size_t>(std::max(width, 0)), bytes / (2 * sizeof(std::int64_t) * rows));
  lengths_.clear();
  sums_.clear();
  at_.assign(rows, 0);
  kept_.assign(rows, 0);
  whole_.assign(rows, 1);
  // From the last position to the first, the blocks so far longest first.
  std::vector<std::int64_t> blocks;
  for (int pos = positions; pos >= 0; --pos) {
    if (pos < positions) {
      const auto [length, copies] = block(pos);
      keep_extremes(&blocks, length, std::min(copies, width), SIZE_MAX, false);
    }
    const std::size_t kept = std::min(blocks.size(), limit);
    at_[pos] = lengths_.size();
    kept_[pos] = kept;
    // A position is whole when nothing was cut, so hold may trust its short blocks.
    whole_[pos] = kept == blocks.size();
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < kept; ++i) {
      lengths_.push_back(blocks[i]);
      sums_.push_back(sum);
      sum += blocks[i];
    }
    lengths_.push_back(0);  // so that each position's sums start at at_[pos] too
    sums_.push_back(sum);
  }
}

std::int64_t LongestBlocks::hold(int pos, int count, std::int64_t cap, bool all) const {
  const std::size_t at = at_[pos], kept = kept_[pos];
  const std::int64_t* first = &lengths_[at];
  // From is the first kept length at most cap: for 40 30 10 10 5 5, cap 35 and count 2 it is 1,
  // giving 80 - 40 = 40.
  std::size_t from = static_cast<std::size_t>(
      std::partition_point(first, first + kept, [cap](std::int64_t x) { return x > cap; }) - first);
  const std::size_t want = static_cast<std::size_t>(std::max(count, 0));
  if (!whole_[pos] && from + want > kept) from = 0;  // the short ones are not kept: the longest
  const std::size_t to = std::min(kept, from + want);
  if (all && to - from < want) return -1;
  return sums_[at + to] - sums_[at + from];
}

}  // namespace gagestack
