// The table of fewest blocks against every set of lines, and the count of
// shifted sums against a plain count.
#include "gagestack/search/fewest.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace gagestack {
namespace {

// Random lines, some lengths repeated, short ones (a sum at a time) and
// long ones (in pieces): after each block added, every sum's count is the
// fewest lines of those added so far that make it up, or none beyond n.
TEST(FewestTableTest, TheFewestLinesOfEverySet) {
  std::mt19937 rng(19);
  for (int round = 0; round < 300; ++round) {
    const int lines = 1 + rng() % 12;
    const int n = 1 + rng() % 10;
    const std::int64_t longest = rng() % 2 ? 40 : 300;
    std::vector<std::int64_t> lengths;
    for (int i = 0; i < lines; ++i)
      lengths.push_back(i > 0 && rng() % 3 == 0 ? lengths[rng() % i] : 1 + rng() % longest);
    const std::int64_t top = rng() % (longest * 4);
    FewestTable table(top, n);
    for (int added = 1; added <= lines; ++added) {
      table.add(lengths[added - 1]);
      std::vector<int> want(top + 1, n + 1);
      for (unsigned mask = 0; mask < (1u << added); ++mask) {
        std::int64_t sum = 0;
        int count = 0;
        for (int i = 0; i < added; ++i)
          if (mask >> i & 1) {
            sum += lengths[i];
            ++count;
          }
        if (sum <= top && count <= n) want[sum] = std::min(want[sum], count);
      }
      for (std::int64_t s = 0; s <= top; ++s)
        ASSERT_EQ(table.at(s), want[s]) << "round " << round << " sum " << s << " after " << added << " blocks";
    }
  }
}

TEST(SumBitsTest, CountsTheSumsWithTheSumShiftBelowInTheOtherSet) {
  std::mt19937 rng(20);
  for (int round = 0; round < 200; ++round) {
    const std::int64_t top = rng() % 700;
    SumBits a(top), b(top);
    std::vector<bool> in_a(top + 1), in_b(top + 1);
    for (std::int64_t s = 0; s <= top; ++s) {
      if (rng() % 3 == 0) a.set(s), in_a[s] = true;
      if (rng() % 2 == 0) b.set(s), in_b[s] = true;
      ASSERT_EQ(a.test(s), in_a[s]);
    }
    for (std::int64_t shift : {std::int64_t{0}, std::int64_t{1}, std::int64_t{63}, std::int64_t{64},
                               std::int64_t{65}, std::int64_t{128}, static_cast<std::int64_t>(rng() % 800)}) {
      std::int64_t want = 0;
      for (std::int64_t s = shift; s <= top; ++s) want += in_a[s] && in_b[s - shift];
      EXPECT_EQ(a.count_shifted(b, shift), want) << "top " << top << " shift " << shift;
    }
  }
}

}  // namespace
}  // namespace gagestack
