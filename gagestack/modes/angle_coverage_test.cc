// What a set of angle blocks makes, against an exhaustive enumeration
// (every block added, subtracted or left out).
#include "gagestack/modes/angle_coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "gagestack/inventory/inventory.h"
#include "gagestack/numbers/angle.h"

namespace gagestack {
namespace {

PreparedInventory angle_set(const std::string& text, const std::vector<std::string>& without = {}) {
  std::vector<Block> blocks;
  std::string error;
  EXPECT_TRUE(read_inventory(text, "SET", &blocks, &error, BlockKind::kAngle)) << error;
  Options options;
  for (const std::string& w : without) {
    ArcSeconds a;
    EXPECT_EQ(read_arc_seconds(w, &a), nullptr);
    options.without.push_back(a.seconds);
  }
  PreparedInventory inventory;
  EXPECT_TRUE(prepare_inventory(options, blocks, "SET", &inventory, &error)) << error;
  return inventory;
}

PreparedInventory set_of_16() {
  std::vector<Block> blocks;
  std::string error;
  EXPECT_TRUE(load_inventory(GAGESTACK_INVENTORIES "/ANGLE16.DAT", &blocks, &error, BlockKind::kAngle)) << error;
  PreparedInventory inventory;
  EXPECT_TRUE(prepare_inventory(Options(), blocks, "ANGLE16.DAT", &inventory, &error)) << error;
  return inventory;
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

// The fewest blocks of every angle from 0 to `sum` seconds, as the
// enumeration finds them (0: none).
std::vector<int> enumerated_fewest(const std::vector<std::int64_t>& blocks, std::int64_t sum) {
  std::vector<int> fewest(static_cast<std::size_t>(sum + 1), 0);
  fewest_of_every_sum(blocks, 0, 0, 0, &fewest);
  return fewest;
}

// The report the enumeration gives for angles `from` to `to` (in seconds)
// with at most `n` blocks.
void expect_report(const CoverageRecord& r, const std::vector<int>& fewest, std::int64_t from, std::int64_t to, int n) {
  std::vector<std::int64_t> by(static_cast<std::size_t>(n), 0), first;
  std::int64_t none = 0, run = 0, best = 0, best_from = 0;
  for (std::int64_t a = from; a <= to; ++a) {
    const int f = a < static_cast<std::int64_t>(fewest.size()) ? fewest[static_cast<std::size_t>(a)] : 0;
    if (f == 0 || f > n) {
      ++none;
      run = 0;
      if (first.size() < 10) first.push_back(a);
      continue;
    }
    ++by[static_cast<std::size_t>(f - 1)];
    if (++run > best) {
      best = run;
      best_from = a - run + 1;
    }
  }
  EXPECT_EQ(r.by_blocks, by);
  EXPECT_EQ(r.not_made, none);
  EXPECT_EQ(r.sizes, to - from + 1);
  EXPECT_EQ(r.first_not_made, first);
  ASSERT_EQ(r.run, best > 0);
  if (best > 0) {
    EXPECT_EQ(r.run_from, best_from);
    EXPECT_EQ(r.run_to, best_from + best - 1);
  }
}

TEST(AngleBlocksTest, CoverageOfTheSetOf16AsEnumerated) {
  const PreparedInventory set = set_of_16();
  const std::vector<int> fewest = enumerated_fewest(set.lengths, 359999);
  for (int n : {20, 8}) {
    SCOPED_TRACE("-n " + std::to_string(n));
    AngleCoverageOptions options;
    options.max_blocks = n;
    AngleCoverage coverage;
    std::string error;
    ASSERT_TRUE(coverage.prepare(set, options, &error)) << error;
    CoverageRecord r;
    coverage.report(&r);
    EXPECT_EQ(r.places, 0);
    EXPECT_EQ(r.from, 1);
    EXPECT_EQ(r.to, n == 20 ? 359999 : 162000 + 108000 + 54000 + 18000 + 10800 + 3600 + 1800 + 1200);
    expect_report(r, fewest, r.from, r.to, n);
    EXPECT_FALSE(r.compared);
  }
  AngleCoverage coverage;
  std::string error;
  ASSERT_TRUE(coverage.prepare(set, AngleCoverageOptions(), &error)) << error;
  CoverageRecord r;
  coverage.report(&r);
  std::string text;
  append_angle_coverage_text(&text, r);
  EXPECT_EQ(text.substr(text.find("  16 blocks")),
            "  16 blocks      8\n"
            "  17 blocks      0\n"
            "  18 blocks      0\n"
            "  19 blocks      0\n"
            "  20 blocks      0\n"
            "  none           4  (not with at most 20 blocks)\n"
            "longest run made: 1s to 99d39m39s (358779 angles)\n"
            "first not made: 99d39m40s 99d40m 99d40m20s 99d59m40s\n");
}

// Small random sets with a block taken out, over a range, against the
// enumeration of the blocks left and of them all.
TEST(AngleBlocksTest, CoverageWithoutABlockAsEnumerated) {
  std::mt19937 rng(11);
  for (int round = 0; round < 30; ++round) {
    std::string text;
    std::vector<std::int64_t> all;
    const int count = 2 + static_cast<int>(rng() % 6);
    for (int i = 0; i < count; ++i) {
      all.push_back(1 + static_cast<std::int64_t>(rng() % 40));
      text += std::to_string(all.back()) + "s\n";
    }
    const std::string out = std::to_string(all[rng() % all.size()]) + "s";
    SCOPED_TRACE(text + "without " + out);
    const PreparedInventory set = angle_set(text, {out});
    std::int64_t sum = 0;
    for (std::int64_t x : all) sum += x;
    const int n = 1 + static_cast<int>(rng() % static_cast<unsigned>(count));
    AngleCoverageOptions options;
    options.max_blocks = n;
    options.range_given = true;
    options.from = {static_cast<std::int64_t>(rng() % 5), 0};
    options.to = {sum + 3, 0};
    AngleCoverage coverage;
    std::string error;
    ASSERT_TRUE(coverage.prepare(set, options, &error)) << error;
    CoverageRecord r;
    coverage.report(&r);
    const std::vector<int> now = enumerated_fewest(set.lengths, sum + 3), before = enumerated_fewest(all, sum + 3);
    expect_report(r, now, options.from.units, options.to.units, n);
    ASSERT_TRUE(r.compared);
    std::int64_t more = 0, lost = 0;
    std::vector<std::int64_t> first_more, first_lost;
    for (std::int64_t a = options.from.units; a <= options.to.units; ++a) {
      const int b = before[static_cast<std::size_t>(a)], c = now[static_cast<std::size_t>(a)];
      if (b == 0 || b > n || b == c) continue;
      if (c == 0 || c > n) {
        if (lost++ < 10) first_lost.push_back(a);
      } else if (more++ < 10) {
        first_more.push_back(a);
      }
    }
    EXPECT_EQ(r.now_more, more);
    EXPECT_EQ(r.now_not_made, lost);
    EXPECT_EQ(r.first_now_more, first_more);
    EXPECT_EQ(r.first_now_not_made, first_lost);
  }
}

// The grid is the finest place of a second written; every angle of it is
// listed with its fewest blocks.
TEST(AngleBlocksTest, ListsEveryAngleOfTheGrid) {
  const PreparedInventory set = angle_set("1m\n20.0s\n");
  AngleCoverageOptions options;
  options.range_given = true;
  options.from = {199, 1};
  options.to = {201, 1};
  options.range_places = 1;
  AngleCoverage coverage;
  std::string error;
  ASSERT_TRUE(coverage.prepare(set, options, &error)) << error;
  EXPECT_EQ(coverage.places(), 1);
  const std::pair<Format, const char*> cases[] = {
      {Format::kText, "19.9s 0\n20s 1\n20.1s 0\n"},
      {Format::kCsv, "size,blocks\n19.9,0\n20,1\n20.1,0\n"},
      {Format::kJson, "{\"size\": 19.9, \"blocks\": 0}\n{\"size\": 20, \"blocks\": 1}\n{\"size\": 20.1, \"blocks\": 0}\n"},
  };
  for (const auto& [format, want] : cases) {
    std::string got;
    coverage.list(format, [&](std::string_view piece) {
      got.append(piece);
      return true;
    });
    EXPECT_EQ(got, want);
  }
  // 40s is 1m - 20s: two blocks, on the set's own grid of 20 seconds.
  EXPECT_EQ(coverage.fewest(400), 2);
  EXPECT_EQ(coverage.fewest(401), 0);
}

// A set written in whole minutes (or degrees) is counted on a grid of a
// minute (or a degree), unless a block or an end of the range is written
// finer; every count, run and list goes by that step.
TEST(AngleBlocksTest, TheGridIsTheUnitWritten) {
  struct Case {
    const char* set;
    bool range_given;
    const char* from;
    const char* to;
    std::int64_t step, sizes, not_made;
    const char* text;
  };
  const Case cases[] = {
      {"1d\n20m\n", false, "", "", 60, 80, 76, "80 angles from 1m to 1d20m by 1m"},
      {"2d\n1d\n", false, "", "", 3600, 3, 0, "3 angles from 1d to 3d by 1d"},
      {"1d\n20m\n", true, "40m", "1d", 60, 21, 19, "21 angles from 40m to 1d by 1m"},
      {"1d\n20m\n", true, "40m", "1d0m0s", 1, 1201, 1199, "1201 angles from 40m to 1d by 1s"},
      {"1d\n20m\n5s\n", false, "", "", 1, 4805, 4792, "4805 angles from 1s to 1d20m5s by 1s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PreparedInventory set = angle_set(c.set);
    AngleCoverageOptions options;
    options.range_given = c.range_given;
    if (c.range_given) {
      ArcSeconds from, to;
      ASSERT_EQ(read_arc_seconds(c.from, &from), nullptr);
      ASSERT_EQ(read_arc_seconds(c.to, &to), nullptr);
      options.from = from.seconds;
      options.to = to.seconds;
      options.range_places = std::max(from.written_places, to.written_places);
      options.range_unit = std::min(from.written_unit, to.written_unit);
    }
    AngleCoverage coverage;
    std::string error;
    ASSERT_TRUE(coverage.prepare(set, options, &error)) << error;
    CoverageRecord r;
    coverage.report(&r);
    EXPECT_EQ(std::tie(r.step, r.sizes, r.not_made), std::tie(c.step, c.sizes, c.not_made));
    std::string text;
    append_angle_coverage_text(&text, r);
    EXPECT_EQ(text.substr(0, text.find(',')), c.text);
    std::string list;
    coverage.list(Format::kCsv, [&](std::string_view piece) {
      list.append(piece);
      return true;
    });
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), r.sizes + 1);
  }
}

}  // namespace
}  // namespace gagestack
