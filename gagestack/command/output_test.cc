/*
 * Checks the Writer's records for one size in each format by building stacks by hand and comparing
 * the whole buffered text, CSV header included, with what the command would write.
 */
#include "gagestack/command/output.h"

#include <gtest/gtest.h>

namespace gagestack {
namespace {

// Block lengths are in the inventory's units, while total and deviation are given directly in the
// query's units; nothing checks that the blocks add up to the total.
Stack stack(std::initializer_list<std::int64_t> blocks, std::int64_t total, std::int64_t deviation) {
  Stack s;
  for (std::int64_t b : blocks) s.blocks[s.count++] = b;
  s.total = total;
  s.deviation = deviation;
  return s;
}

// With no Output the Writer keeps everything in its buffer, so the text is read with pending()
// before the destructor's flush.
std::string written(const Layout& layout, const Decimal& size, const Query& q, const std::vector<Stack>& stacks) {
  Writer w(layout, nullptr);
  w.start();
  w.write(size, q, stacks);
  return w.pending();
}

// 3.7742 with wear blocks of 0.05 and a tolerance of 0.0001 from an
// inventory in ten-thousandths, and a size with a fifth decimal.
TEST(OutputTest, EachFormat) {
  Layout layout;
  layout.inventory_places = 4;
  layout.wear = true;
  layout.wear_length = {5, 2};
  layout.tolerance = {1, 4};
  const std::vector<Stack> two = {stack({30000, 4500, 1240, 1002}, 37742, 0),
                                  stack({30000, 4500, 1240, 1003}, 37743, 1)};
  // The size, the tolerance and the places, so a tolerance of 1 at 4 places is 0.0001.
  const Query q{37742, 1, 4};
  layout.format = Format::kJson;
  EXPECT_EQ(written(layout, {37742, 4}, q, two),
            "{\"size\": 3.7742, \"wear\": 0.05, \"stacks\": [{\"blocks\": [3, 0.45, 0.124, 0.1002], "
            "\"total\": 3.7742, \"deviation\": 0}, {\"blocks\": [3, 0.45, 0.124, 0.1003], \"total\": 3.7743, "
            "\"deviation\": 0.0001}]}\n");
  layout.format = Format::kCsv;
  EXPECT_EQ(written(layout, {37742, 4}, q, two),
            "size,wear,alternative,count,blocks,total,deviation\n"
            "3.7742,0.05,1,4,3 0.45 0.124 0.1002,3.7742,0\n"
            "3.7742,0.05,2,4,3 0.45 0.124 0.1003,3.7743,0.0001\n");
  // Text pads each length to the query's four places and brackets the wear block at both ends,
  // which the count leaves out; JSON and CSV above wrote lengths exactly.
  layout.format = Format::kText;
  layout.numbered = true;
  EXPECT_EQ(written(layout, {37742, 4}, q, two),
            "3.7742\n"
            "  1) [0.0500] + 3.0000 + 0.4500 + 0.1240 + 0.1002 + [0.0500] = 3.7742  (4 blocks and 2 wear blocks)\n"
            "  2) [0.0500] + 3.0000 + 0.4500 + 0.1240 + 0.1003 + [0.0500] = 3.7743  "
            "(4 blocks and 2 wear blocks, deviation +0.0001)\n");
  layout.wear = false;
  layout.numbered = false;
  // The block 60000 is in the inventory's four places but shown in the query's five, as 6.00000;
  // the deviation -1 is -0.00001.
  EXPECT_EQ(written(layout, {600001, 5}, {600001, 10, 5}, {stack({60000}, 600000, -1)}),
            "6.00001\n  6.00000 = 6.00000  (1 block, deviation -0.00001)\n");
}

TEST(OutputTest, SizeWithoutAStack) {
  Layout layout;
  layout.inventory_places = 4;
  layout.max_blocks = 10;
  EXPECT_EQ(written(layout, {82511, 4}, {82511, 0, 4}, {}), "8.2511\n  no stack of at most 10 blocks\n");
  layout.tolerance = {5, 4};
  EXPECT_EQ(written(layout, {82511, 4}, {82511, 5, 4}, {}), "8.2511\n  no stack of at most 10 blocks within 0.0005\n");
  layout.format = Format::kJson;
  EXPECT_EQ(written(layout, {82511, 4}, {82511, 0, 4}, {}), "{\"size\": 8.2511, \"stacks\": []}\n");
  layout.format = Format::kCsv;
  EXPECT_EQ(written(layout, {82511, 4}, {82511, 0, 4}, {}),
            "size,alternative,count,blocks,total,deviation\n8.2511,0,0,,,\n");
}

}  // namespace
}  // namespace gagestack
