// The angle blocks mode: items read and written in the three formats.
#include "gagestack/modes/angle_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "gagestack/inventory/inventory.h"

namespace gagestack {
namespace {

// Reads `text` as an inventory of angle blocks and prepares it, with each string of `without` read
// as an angle whose seconds go into options.without, so those blocks are taken out. Failures are
// recorded as test failures and do not stop the test, so a bad set still returns whatever
// inventory was prepared.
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

// The set of 16 from ANGLE16.DAT, in the inventories directory that GAGESTACK_INVENTORIES names,
// prepared with default options.
PreparedInventory set_of_16() {
  std::vector<Block> blocks;
  std::string error;
  EXPECT_TRUE(load_inventory(GAGESTACK_INVENTORIES "/ANGLE16.DAT", &blocks, &error, BlockKind::kAngle)) << error;
  PreparedInventory inventory;
  EXPECT_TRUE(prepare_inventory(Options(), blocks, "ANGLE16.DAT", &inventory, &error)) << error;
  return inventory;
}

// The answers to `items` in `format`, as the mode writes them.
std::string answers(const PreparedInventory& inventory, int max_blocks, const char* tolerance, int alternatives,
                    Format format, const std::vector<std::string>& items) {
  // The tolerance is written as an angle; "0" asks for exact stacks only.
  ArcSeconds t;
  EXPECT_EQ(read_arc_seconds(tolerance, &t), nullptr);
  AngleBlocksRun run;
  std::string error;
  EXPECT_TRUE(prepare_angle_blocks(inventory, max_blocks, t.seconds, &run, &error)) << error;
  // Alternatives are numbered "1)", "2)" only when more than one is asked for, as the first two
  // cases of WritesTheAnswers show.
  const AngleBlocksLayout layout{format, alternatives > 1, max_blocks, run.places, t.seconds};
  std::string out;
  // Written once before any item; for CSV this is the header line.
  append_angle_blocks_start(&out, layout);
  for (const std::string& text : items) {
    AngleItem item;
    EXPECT_EQ(read_angle_item(text, false, run, &item), nullptr) << text;
    std::vector<AngleStack> stacks;
    answer_angle_item(run, item, alternatives, &stacks);
    append_angle_blocks(&out, layout, item, stacks);
  }
  return out;
}

// 12d30m15s is 45015 s: 15d - 3d = 12d (43200 s), + 30m (1800 s) = 45000 s, + 20s - 5s = 45015 s,
// with 3d and 5s as the two turned blocks.
TEST(AngleBlocksTest, WritesTheAnswers) {
  const PreparedInventory set = set_of_16();
  EXPECT_EQ(answers(set, 20, "0", 1, Format::kText, {"12d30m15s", "0", "45d"}),
            "12d30m15s\n"
            "  15d - 3d + 30m + 20s - 5s = 12d30m15s  (5 blocks, 2 turned)\n"
            "0\n"
            "  -45d + 30d + 15d = 0s  (3 blocks, 1 turned)\n"
            "45d\n"
            "  45d = 45d  (1 block)\n");
  // With a 2s tolerance, a stack 2s off still counts as an answer, and alternatives can differ in
  // deviation or in count. 0.5s is met within tolerance by 1s (+0.5s).
  EXPECT_EQ(answers(set, 20, "2s", 3, Format::kText, {"12:30:15", "0.5s"}),
            "12:30:15\n"
            "  1) 15d - 3d + 30m + 20s - 5s = 12d30m15s  (5 blocks, 2 turned)\n"
            "  2) 15d - 3d + 30m + 20s - 3s = 12d30m17s  (5 blocks, 2 turned, deviation +2s)\n"
            "  3) 15d - 3d + 30m + 30s - 20s + 5s = 12d30m15s  (6 blocks, 2 turned)\n"
            "0.5s\n"
            "  1) 1s = 1s  (1 block, deviation +0.5s)\n"
            "  2) 5s - 3s = 2s  (2 blocks, 1 turned, deviation +1.5s)\n"
            "  3) 3s - 1s = 2s  (2 blocks, 1 turned, deviation +1.5s)\n");
  // With at most 2 blocks no stack comes within 2s, and the item gets a line saying so.
  EXPECT_EQ(answers(set, 2, "2s", 1, Format::kText, {"12d30m15s"}),
            "12d30m15s\n  no stack of at most 2 blocks within 2s\n");
  // The item is read with a UTF-8 degree sign and a double quote; JSON escapes the quote. Blocks
  // are signed seconds, here 54000 - 10800 + 1800 + 20 - 5 = 45015.
  EXPECT_EQ(answers(set, 20, "2s", 2, Format::kJson, {"12\xC2\xB0" "30'15\"", "0.5s"}),
            "{\"angle\": \"12\xC2\xB0" "30'15\\\"\", \"size\": 45015, \"stacks\": ["
            "{\"blocks\": [54000, -10800, 1800, 20, -5], \"total\": 45015, \"deviation\": 0, \"subtracted\": 2}, "
            "{\"blocks\": [54000, -10800, 1800, 20, -3], \"total\": 45017, \"deviation\": 2, \"subtracted\": 2}]}\n"
            "{\"angle\": \"0.5s\", \"size\": 0.5, \"stacks\": ["
            "{\"blocks\": [1], \"total\": 1, \"deviation\": 0.5, \"subtracted\": 0}, "
            "{\"blocks\": [5, -3], \"total\": 2, \"deviation\": 1.5, \"subtracted\": 1}]}\n");
  // CSV quotes a field that holds a quote and doubles the quote. An item with no stack within 6
  // blocks gets one row with alternative 0 and empty fields.
  EXPECT_EQ(answers(set, 6, "0", 2, Format::kCsv, {"12\xC2\xB0" "30'15\"", "99d59m59s"}),
            "angle,alternative,count,blocks,total,deviation,subtracted\n"
            "\"12\xC2\xB0" "30'15\"\"\",1,5,54000 -10800 1800 20 -5,45015,0,2\n"
            "\"12\xC2\xB0" "30'15\"\"\",2,6,54000 -10800 1800 30 -20 5,45015,0,2\n"
            "99d59m59s,0,0,,,,\n");
}

// The set sums to 30m20s (1820 s), so any angle above that is refused.
TEST(AngleBlocksTest, BadItems) {
  AngleBlocksRun run;
  std::string error;
  ASSERT_TRUE(prepare_angle_blocks(angle_set("30m\n20s\n"), 20, {}, &run, &error)) << error;
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "not an angle"},
      {"-1s", "below 0"},
      {"30m21s", "more than the sum of the blocks"},
      {"1d", "more than the sum of the blocks"},
      {"1:60", "minutes not below 60"},
  };
  // The returned C string is the reason the item was refused; nullptr means it was read.
  for (const auto& [text, what] : cases) {
    AngleItem item;
    EXPECT_STREQ(read_angle_item(text, false, run, &item), what) << text;
  }
  AngleItem item;
  // With the second argument true, the same text that is read below without it is refused as "too
  // long".
  EXPECT_STREQ(read_angle_item("30m20s", true, run, &item), "too long");
  ASSERT_EQ(read_angle_item("30m20s", false, run, &item), nullptr);
  // 30m20s is 30 * 60 + 20 = 1820 seconds.
  EXPECT_EQ(item.query.size, 1820);
  ASSERT_EQ(read_angle_item("0.25s", false, run, &item), nullptr);
  // 0.25s is kept as 25 units of 10^-2 seconds.
  EXPECT_EQ(item.query.size, 25);
  EXPECT_EQ(item.query.places, 2);
}


}  // namespace
}  // namespace gagestack
