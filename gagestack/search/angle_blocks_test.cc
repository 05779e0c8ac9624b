// The stacks of angle blocks against an exhaustive enumeration: every block
// added, subtracted or left out, the stacks sorted by the order promised.
#include "gagestack/search/angle_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace gagestack {
namespace {

// The set of 16, in seconds: 45, 30, 15, 5, 3, 1 degrees; 30, 20, 5, 3, 1
// minutes; 30, 20, 5, 3, 1 seconds.
const std::vector<std::int64_t> kSet16 = {162000, 108000, 54000, 18000, 10800, 3600, 1800, 1200,
                                          300,    180,    60,     30,    20,    5,     3,    1};

struct Found {
  std::vector<std::int64_t> blocks;  // signed, largest first, added before subtracted
  std::int64_t total = 0;
  int subtracted = 0;
};

// The order promised: fewest blocks, smallest |deviation|, fewest
// subtracted, then block by block the larger first, of the same angle
// the added one first.
bool before(const Found& a, const Found& b, std::int64_t size) {
  if (a.blocks.size() != b.blocks.size()) return a.blocks.size() < b.blocks.size();
  const std::int64_t da = std::abs(a.total - size), db = std::abs(b.total - size);
  if (da != db) return da < db;
  if (a.subtracted != b.subtracted) return a.subtracted < b.subtracted;
  for (std::size_t i = 0; i < a.blocks.size(); ++i) {
    const std::int64_t x = a.blocks[i], y = b.blocks[i];
    if (std::abs(x) != std::abs(y)) return std::abs(x) > std::abs(y);
    if (x != y) return x > y;
  }
  return false;
}

// Every stack of at most `most` blocks whose total is a sum marked in
// `wanted` (index: total), each block added, subtracted or left out.  A
// branch is left when no sum marked lies within the rest of the blocks'
// reach, so sparse marks go fast.
void enumerate(const std::vector<std::int64_t>& blocks, int most, const std::vector<bool>& wanted,
               std::vector<Found>* out) {
  std::vector<std::int64_t> rest(blocks.size() + 1, 0), marked(wanted.size() + 1, 0);
  for (std::size_t i = blocks.size(); i-- > 0;) rest[i] = rest[i + 1] + blocks[i];
  for (std::size_t t = 0; t < wanted.size(); ++t) marked[t + 1] = marked[t] + wanted[t];
  const std::int64_t top = static_cast<std::int64_t>(wanted.size()) - 1;
  std::vector<std::int64_t> path;
  int minus = 0;
  std::function<void(std::size_t, std::int64_t)> go = [&](std::size_t i, std::int64_t sum) {
    const std::int64_t lo = std::max<std::int64_t>(0, sum - rest[i]), hi = std::min(top, sum + rest[i]);
    if (lo > hi || marked[static_cast<std::size_t>(hi + 1)] == marked[static_cast<std::size_t>(lo)]) return;
    if (i == blocks.size()) {
      if (!path.empty() && sum >= 0 && sum < static_cast<std::int64_t>(wanted.size()) &&
          wanted[static_cast<std::size_t>(sum)]) {
        Found f;
        f.blocks = path;
        std::sort(f.blocks.begin(), f.blocks.end(), [](std::int64_t x, std::int64_t y) {
          return std::abs(x) != std::abs(y) ? std::abs(x) > std::abs(y) : x > y;
        });
        f.total = sum;
        f.subtracted = minus;
        out->push_back(f);
      }
      return;
    }
    go(i + 1, sum);
    if (static_cast<int>(path.size()) == most) return;
    path.push_back(blocks[i]);
    go(i + 1, sum + blocks[i]);
    path.back() = -blocks[i];
    ++minus;
    go(i + 1, sum - blocks[i]);
    --minus;
    path.pop_back();
  };
  go(0, 0);
}

// The first `count` stacks for `size` within `tolerance`, in order, of the
// stacks enumerated; stacks of the same signed angles once.
std::vector<Found> first_of(const std::vector<Found>& all, std::int64_t size, std::int64_t tolerance, std::size_t count) {
  std::vector<Found> mine;
  for (const Found& f : all)
    if (std::abs(f.total - size) <= tolerance) mine.push_back(f);
  std::sort(mine.begin(), mine.end(), [&](const Found& a, const Found& b) { return before(a, b, size); });
  mine.erase(std::unique(mine.begin(), mine.end(), [](const Found& a, const Found& b) { return a.blocks == b.blocks; }),
             mine.end());
  if (mine.size() > count) mine.resize(count);
  return mine;
}

std::string shown(const std::vector<std::int64_t>& blocks) {
  std::string s;
  for (std::int64_t b : blocks) s += std::to_string(b) + " ";
  return s;
}

void expect_same(const std::vector<Found>& want, const std::vector<AngleStack>& got, std::int64_t size) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("stack " + std::to_string(i + 1));
    const std::vector<std::int64_t> blocks(got[i].blocks.begin(), got[i].blocks.begin() + got[i].count);
    EXPECT_EQ(shown(blocks), shown(want[i].blocks));
    EXPECT_EQ(got[i].total, want[i].total);
    EXPECT_EQ(got[i].deviation, want[i].total - size);
    EXPECT_EQ(got[i].subtracted, want[i].subtracted);
  }
}

// Small random sets with repeated angles, every size from 0 past their sum,
// with tolerances, limits and alternatives.
TEST(AngleSearchTest, SmallRandomSetsAsEnumerated) {
  std::mt19937 rng(20261213);
  for (int round = 0; round < 60; ++round) {
    const int n = 1 + static_cast<int>(rng() % 8);
    std::vector<std::int64_t> blocks;
    for (int i = 0; i < n; ++i) blocks.push_back(1 + static_cast<std::int64_t>(rng() % (round % 3 == 0 ? 6 : 40)));
    const int most = 1 + static_cast<int>(rng() % static_cast<unsigned>(n + 1));
    std::int64_t sum = 0;
    for (std::int64_t b : blocks) sum += b;
    AngleSearch search;
    std::string error;
    ASSERT_TRUE(search.build(blocks, 0, most, kAngleTableBytes, &error)) << error;
    std::vector<Found> all;
    enumerate(blocks, most, std::vector<bool>(static_cast<std::size_t>(sum + 1), true), &all);
    for (std::int64_t size = 0; size <= sum + 2; ++size) {
      const std::int64_t tolerance = round % 2 == 0 ? 0 : static_cast<std::int64_t>(rng() % 4);
      const int count = 1 + static_cast<int>(rng() % 12);
      SCOPED_TRACE("set " + shown(blocks) + "-n " + std::to_string(most) + " size " + std::to_string(size) +
                   " -t " + std::to_string(tolerance) + " -a " + std::to_string(count));
      std::vector<AngleStack> got;
      search.solve({size, tolerance, 0}, count, &got);
      expect_same(first_of(all, size, tolerance, static_cast<std::size_t>(count)), got, size);
    }
  }
}

// A size finer than the set: the tables' sums are on the set's grid, the
// totals and deviations in the size's units.
TEST(AngleSearchTest, SizesFinerThanTheSet) {
  AngleSearch search;
  std::string error;
  ASSERT_TRUE(search.build({30, 20, 5}, 0, 3, kAngleTableBytes, &error));
  std::vector<AngleStack> got;
  search.solve({145, 0, 1}, 1, &got);  // 14.5 seconds: not made exactly
  EXPECT_TRUE(got.empty());
  search.solve({145, 6, 1}, 3, &got);  // within 0.6: 15 = 20 - 5 = 30 - 20 + 5
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].count, 3);
  EXPECT_EQ(got[0].total, 150);
  EXPECT_EQ(got[0].deviation, 5);
  EXPECT_EQ(got[0].blocks[0], 20);
  EXPECT_EQ(got[0].blocks[1], -5);
  // Sets in units of more than a second.
  ASSERT_TRUE(search.build({36000, 18000}, 1, 2, kAngleTableBytes, &error));  // 1h and 30m at tenths
  EXPECT_EQ(search.gcd(), 18000);
  search.solve({18000, 0, 1}, 2, &got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].count, 1);
  EXPECT_EQ(got[1].count, 2);  // 3600 - 1800 seconds
  EXPECT_EQ(got[1].subtracted, 1);
}

// The set of 16 for a sample of angles, alone and with alternatives and a
// tolerance; and the fewest for every angle it reaches.
TEST(AngleSearchTest, TheSetOf16AsEnumerated) {
  AngleSearch search;
  std::string error;
  ASSERT_TRUE(search.build(kSet16, 0, kMostAngleBlocks, kAngleTableBytes, &error)) << error;
  EXPECT_EQ(search.reach(), 359999);
  EXPECT_LT(search.table_bytes(), std::size_t{64} << 20);
  std::mt19937 rng(16);
  std::vector<std::int64_t> sizes = {0, 1, 2, 45015, 359999, 359998, 324000};
  for (int i = 0; i < 150; ++i) sizes.push_back(static_cast<std::int64_t>(rng() % 360000));
  std::vector<bool> wanted(360000, false);
  for (std::int64_t s : sizes)
    for (std::int64_t t = std::max<std::int64_t>(0, s - 2); t <= std::min<std::int64_t>(359999, s + 2); ++t)
      wanted[static_cast<std::size_t>(t)] = true;
  std::vector<Found> all;
  enumerate(kSet16, kMostAngleBlocks, wanted, &all);
  for (std::int64_t size : sizes) {
    for (const auto& [tolerance, count] : {std::pair<int, int>{0, 1}, {0, 5}, {2, 8}}) {
      SCOPED_TRACE("size " + std::to_string(size) + " -t " + std::to_string(tolerance) + " -a " +
                   std::to_string(count));
      std::vector<AngleStack> got;
      search.solve({size, tolerance, 0}, count, &got);
      expect_same(first_of(all, size, tolerance, static_cast<std::size_t>(count)), got, size);
    }
  }
  // 12d30m15s as promised: 15d - 3d + 30m + 20s - 5s.
  std::vector<AngleStack> got;
  search.solve({45015, 0, 0}, 1, &got);
  ASSERT_EQ(got.size(), 1u);
  const std::vector<std::int64_t> blocks(got[0].blocks.begin(), got[0].blocks.begin() + got[0].count);
  EXPECT_EQ(shown(blocks), "54000 -10800 1800 20 -5 ");
}

// The fewest blocks of each sum from 0 up that `blocks` from the i-th on
// make, each added, subtracted or left out, with `k` blocks making `sum`
// before them.
void fewest_of_every_sum(const std::vector<std::int64_t>& blocks, std::size_t i, std::int64_t sum, int k,
                         std::vector<int>* fewest) {
  if (i == blocks.size()) {
    if (k > 0 && sum >= 0 && sum < static_cast<std::int64_t>(fewest->size())) {
      int& f = (*fewest)[static_cast<std::size_t>(sum)];
      if (f == 0 || k < f) f = k;
    }
    return;
  }
  fewest_of_every_sum(blocks, i + 1, sum, k, fewest);
  fewest_of_every_sum(blocks, i + 1, sum + blocks[i], k + 1, fewest);
  fewest_of_every_sum(blocks, i + 1, sum - blocks[i], k + 1, fewest);
}

// The fewest for every angle from 0 to the sum of the set, as the
// enumeration counts them.
TEST(AngleSearchTest, TheFewestOfTheSetOf16ForEveryAngle) {
  AngleSearch search;
  std::string error;
  ASSERT_TRUE(search.build(kSet16, 0, kMostAngleBlocks, kAngleTableBytes, &error)) << error;
  std::vector<int> fewest(360000, 0);
  fewest_of_every_sum(kSet16, 0, 0, 0, &fewest);
  int wrong = 0;
  for (std::int64_t s = 0; s < 360000; ++s)
    if (search.fewest(s) != fewest[static_cast<std::size_t>(s)] && ++wrong <= 10)
      ADD_FAILURE() << s << ": " << search.fewest(s) << " blocks, enumerated " << fewest[static_cast<std::size_t>(s)];
  EXPECT_EQ(wrong, 0);
  // With at most 5 blocks, only the counts up to 5 are left.
  ASSERT_TRUE(search.build(kSet16, 0, 5, kAngleTableBytes, &error));
  for (std::int64_t s = 0; s < 360000; s += 7) {
    const int f = fewest[static_cast<std::size_t>(s)];
    ASSERT_EQ(search.fewest(s), f <= 5 ? f : 0) << s;
  }
}

TEST(AngleSearchTest, RefusesTablesPastTheBudget) {
  AngleSearch search;
  std::string error;
  EXPECT_FALSE(search.build(kSet16, 0, kMostAngleBlocks, std::size_t{1} << 20, &error));
  EXPECT_EQ(error, "the signed sums of these blocks need tables of more than 1 MB "
                   "(their greatest common divisor is small against their sum)");
}

}  // namespace
}  // namespace gagestack
