/*
 * Checks a size's record as write_size writes it in each format, with and without wear blocks, a
 * tolerance and alternatives. The checks cover a size finer than the inventory and a size with no
 * stack. Stacks and queries are built by hand in the inventory's units, with no solver involved.
 */
#include "gagestack/modes/sizes.h"

#include <gtest/gtest.h>

namespace gagestack {
namespace {

// Blocks and total are in the inventory's units, so at 4 places 30000 is 3.
Stack stack(std::initializer_list<std::int64_t> blocks, std::int64_t total, std::int64_t deviation) {
  Stack s;
  for (std::int64_t b : blocks) s.blocks[s.count++] = b;
  s.total = total;
  s.deviation = deviation;
  return s;
}

// A size's record after the CSV header, as a run in the inventory's places
// writes it.
std::string written(const Options& o, int inventory_places, const Decimal& size, const Query& q,
                    const std::vector<Stack>& stacks) {
  // Built without a certificate, so no figures are written.
  const StackStyle style{o, inventory_places};
  std::string out;
  // The CSV header is included, so each expected CSV string starts with it.
  if (o.format == Format::kCsv) style.csv_header(&out, false, false);
  write_size(style, &out, size, q, stacks, nullptr);
  return out;
}

// 3.7742 with wear blocks of 0.05 and a tolerance of 0.0001 from an
// inventory in ten-thousandths, and a size with a fifth decimal.
TEST(SizeRecordTest, EachFormat) {
  Options o;
  o.wear_given = true;
  o.wear = {5, 2};
  o.tolerance = {1, 4};
  const std::vector<Stack> two = {stack({30000, 4500, 1240, 1002}, 37742, 0),
                                  stack({30000, 4500, 1240, 1003}, 37743, 1)};
  // A size of 37742 with a tolerance of 1 at 4 places, that is 3.7742 within 0.0001; the second
  // stack's deviation of 1 is written as 0.0001.
  const Query q{37742, 1, 4};
  o.format = Format::kJson;
  EXPECT_EQ(written(o, 4, {37742, 4}, q, two),
            "{\"size\": 3.7742, \"wear\": 0.05, \"stacks\": [{\"blocks\": [3, 0.45, 0.124, 0.1002], "
            "\"total\": 3.7742, \"deviation\": 0}, {\"blocks\": [3, 0.45, 0.124, 0.1003], \"total\": 3.7743, "
            "\"deviation\": 0.0001}]}\n");
  o.format = Format::kCsv;
  EXPECT_EQ(written(o, 4, {37742, 4}, q, two),
            "size,wear,alternative,count,blocks,total,deviation\n"
            "3.7742,0.05,1,4,3 0.45 0.124 0.1002,3.7742,0\n"
            "3.7742,0.05,2,4,3 0.45 0.124 0.1003,3.7743,0.0001\n");
  o.format = Format::kText;
  o.alternatives = 2;
  // With two alternatives each stack line is numbered, and each wear block is shown in brackets at
  // both ends of the stack.
  EXPECT_EQ(written(o, 4, {37742, 4}, q, two),
            "3.7742\n"
            "  1) [0.0500] + 3.0000 + 0.4500 + 0.1240 + 0.1002 + [0.0500] = 3.7742  (4 blocks and 2 wear blocks)\n"
            "  2) [0.0500] + 3.0000 + 0.4500 + 0.1240 + 0.1003 + [0.0500] = 3.7743  "
            "(4 blocks and 2 wear blocks, deviation +0.0001)\n");
  o.wear_given = false;
  o.alternatives = 1;
  // 6.00001 has 5 places, so the query is in 5 places and a tolerance of 0.0001 becomes 10. The
  // block of 60000 at 4 places is written 6.00000, and the deviation of -1 is written -0.00001.
  EXPECT_EQ(written(o, 4, {600001, 5}, {600001, 10, 5}, {stack({60000}, 600000, -1)}),
            "6.00001\n  6.00000 = 6.00000  (1 block, deviation -0.00001)\n");
}

TEST(SizeRecordTest, SizeWithoutAStack) {
  Options o;
  o.max_blocks = 10;
  // With no tolerance the no-stack line has no "within" phrase; the tolerance of 5 units below
  // adds "within 0.0005".
  EXPECT_EQ(written(o, 4, {82511, 4}, {82511, 0, 4}, {}), "8.2511\n  no stack of at most 10 blocks\n");
  o.tolerance = {5, 4};
  EXPECT_EQ(written(o, 4, {82511, 4}, {82511, 5, 4}, {}), "8.2511\n  no stack of at most 10 blocks within 0.0005\n");
  o.format = Format::kJson;
  EXPECT_EQ(written(o, 4, {82511, 4}, {82511, 0, 4}, {}), "{\"size\": 8.2511, \"stacks\": []}\n");
  o.format = Format::kCsv;
  // The no-stack row carries alternative 0, count 0 and empty blocks, total and deviation.
  EXPECT_EQ(written(o, 4, {82511, 4}, {82511, 0, 4}, {}),
            "size,alternative,count,blocks,total,deviation\n8.2511,0,0,,,\n");
}

}  // namespace
}  // namespace gagestack
