#include "gagestack/search/longest_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace gagestack {
namespace {

TEST(LongestBlocksTest, HoldsTheLongestBlocksToComeNoneLongerThanTheCap) {
  // Positions of 40, 5 (two), 30, 10 (three: two count, as no more than
  // two are asked for) and 7 (none left).
  const std::vector<std::pair<std::int64_t, int>> at = {{40, 1}, {5, 2}, {30, 1}, {10, 3}, {7, 0}};
  LongestBlocks longest;
  longest.build(5, 2, 1 << 20, [&](int pos) { return at[pos]; });
  struct Case {
    int pos, count;
    std::int64_t cap;
    bool all;
    std::int64_t held;
  } cases[] = {
      {0, 2, 1000, false, 70},  // 40 30
      {0, 2, 35, false, 40},    // 30 10: the 40 is longer than any rest
      {0, 2, 40, false, 70},    // a block as long as the cap goes in
      {0, 9, 35, false, 60},    // all there are: 30 10 10 5 5
      {0, 5, 35, true, 60},
      {0, 6, 35, true, -1},     // fewer than six so short
      {0, 2, 4, false, 0},      // none so short
      {2, 2, 20, false, 20},    // from the 30 on: 10 10
      {3, 3, 1000, false, 20},  // two of the three 10s count
      {4, 1, 1000, false, 0},
      {4, 1, 1000, true, -1},
      {5, 0, 1000, true, 0},    // past the last position
  };
  for (const Case& c : cases)
    EXPECT_EQ(longest.hold(c.pos, c.count, c.cap, c.all), c.held)
        << "pos " << c.pos << " count " << c.count << " cap " << c.cap;
}

// Against the blocks sorted and summed by hand, on random lengths; with too
// few bytes to keep every block, never less than they hold, and exactly so
// wherever the blocks kept tell.
TEST(LongestBlocksTest, SameAsTheBlocksSortedAndNeverLessWhenNotAllAreKept) {
  std::mt19937 rng(5);
  for (int round = 0; round < 2000; ++round) {
    const int positions = static_cast<int>(rng() % 12);
    const int width = 1 + static_cast<int>(rng() % 6);
    std::vector<std::pair<std::int64_t, int>> at;
    for (int p = 0; p < positions; ++p)
      at.emplace_back(1 + static_cast<std::int64_t>(rng() % 50), static_cast<int>(rng() % 4));
    const std::size_t bytes = rng() % 2 ? 1 << 20 : 0;  // 0: only `width` kept
    LongestBlocks longest;
    longest.build(positions, width, bytes, [&](int pos) { return at[pos]; });
    for (int pos = 0; pos <= positions; ++pos) {
      std::vector<std::int64_t> all;
      for (int p = pos; p < positions; ++p) all.insert(all.end(), std::min(at[p].second, width), at[p].first);
      std::sort(all.rbegin(), all.rend());
      for (int count = 0; count <= width; ++count)
        for (std::int64_t cap : {0, 10, 25, 49, 50}) {
          std::vector<std::int64_t> short_ones;
          for (std::int64_t x : all)
            if (x <= cap) short_ones.push_back(x);
          std::int64_t want = 0;
          for (int i = 0; i < count && i < static_cast<int>(short_ones.size()); ++i) want += short_ones[i];
          const bool fewer = static_cast<int>(short_ones.size()) < count;
          const std::int64_t got = longest.hold(pos, count, cap, false);
          const std::int64_t got_all = longest.hold(pos, count, cap, true);
          if (bytes > 0) {
            ASSERT_EQ(got, want) << round << " pos " << pos << " count " << count << " cap " << cap;
            ASSERT_EQ(got_all, fewer ? -1 : want);
          } else {
            ASSERT_GE(got, want) << round << " pos " << pos << " count " << count << " cap " << cap;
            if (!fewer) {
              ASSERT_GE(got_all, want);
            }
          }
        }
    }
  }
}

}  // namespace
}  // namespace gagestack
