#include "gagestack/search/fewest.h"

#include <algorithm>
#include <bit>

namespace gagestack {
namespace {

// dst[i] = min(dst[i], src[i] + 1) over ranges that do not overlap, in a
// form the compiler makes into vector instructions.
void relax(std::uint8_t* __restrict dst, const std::uint8_t* __restrict src, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t one_more = static_cast<std::uint8_t>(src[i] + 1);
    dst[i] = std::min(dst[i], one_more);
  }
}

}  // namespace

FewestTable::FewestTable(std::int64_t top, int max_blocks)
    : counts_(static_cast<std::size_t>(top) + 1, static_cast<std::uint8_t>(max_blocks + 1)), none_(max_blocks + 1) {
  counts_[0] = 0;
}

// Counts stay at most none(): a count is only ever lowered to one more
// than another, and none() + 1 fits a byte.
void FewestTable::add(std::int64_t length) {
  const std::int64_t top = this->top();
  if (length <= 0 || length > top) return;
  std::uint8_t* f = counts_.data();
  // From the top down, so that a sum's new count is one more than an old
  // count below: the block is used at most once.  In pieces no longer
  // than the block, so that a piece never reads what it writes.
  constexpr std::int64_t kShort = 32;
  if (length < kShort) {
    for (std::int64_t s = top; s >= length; --s) f[s] = std::min(f[s], static_cast<std::uint8_t>(f[s - length] + 1));
    return;
  }
  for (std::int64_t hi = top; hi >= length;) {
    const std::int64_t lo = std::max(length, hi - length + 1);
    relax(f + lo, f + lo - length, static_cast<std::size_t>(hi - lo + 1));
    hi = lo - 1;
  }
}

std::int64_t SumBits::count_shifted(const SumBits& from, std::int64_t shift) const {
  const std::int64_t n = static_cast<std::int64_t>(words_.size());
  const std::int64_t q = shift / 64;
  const int r = static_cast<int>(shift % 64);
  std::int64_t count = 0;
  // Word w of this set holds sums 64w to 64w + 63; the sums shift below
  // them are in words w - q and w - q - 1 of `from`.
  for (std::int64_t w = q; w < n; ++w) {
    std::uint64_t below = from.words_[static_cast<std::size_t>(w - q)] << r;
    if (r != 0 && w - q - 1 >= 0) below |= from.words_[static_cast<std::size_t>(w - q - 1)] >> (64 - r);
    count += std::popcount(words_[static_cast<std::size_t>(w)] & below);
  }
  return count;
}

}  // namespace gagestack
