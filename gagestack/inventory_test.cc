/*
 * Checks read_inventory and load_inventory against inline text: each case pairs an input with the
 * blocks it must yield, rendered by lengths(), or with the exact error message. The reading cases
 * expect ';' comments, blank lines, CRLF endings, exponents and a leading '+' to be accepted, and
 * an ENDOFDATA anywhere on a line, even inside a comment, to end the data. The error cases pin the
 * "INV:LINE: " or "INV: " prefix.
 */
#include "gagestack/inventory.h"

#include <gtest/gtest.h>

namespace gagestack {
namespace {

// Renders each block as its exact length, '@', its line and a trailing space, so a whole list
// compares as one string; lines count from 1 over blanks and comments too, as 0.1005@4 after a
// blank line shows.
std::string lengths(const std::vector<Block>& blocks) {
  std::string r;
  for (const Block& b : blocks) {
    append_exact(&r, b.length.units, b.length.places);
    r += '@';
    r += std::to_string(b.line);
    r += ' ';
  }
  return r;
}

TEST(InventoryTest, ReadsTheFileFormat) {
  const std::pair<std::string, std::string> cases[] = {
      {"; drawer 2\n0.1001\n\n  0.1005   ; worn\n0.1005 checked 2026-03\n", "0.1001@2 0.1005@4 0.1005@5 "},
      {"0.5\r\n0.25\r\n", "0.5@1 0.25@2 "},
      {"0.5\n; see ENDOFDATA below\n0.25\n", "0.5@1 "},
      {"0.5\nx ENDOFDATA\n0.25\n", "0.5@1 "},
      {"0.5\n0.25\x1a" "abc\n", "0.5@1 0.25@2 "},
      {"1.5e-1\n+2\n0.5", "0.15@1 2@2 0.5@3 "},
      {"\t0.5;note\n", "0.5@1 "},
  };
  for (const auto& [text, want] : cases) {
    std::vector<Block> blocks;
    std::string error;
    ASSERT_TRUE(read_inventory(text, "INV", &blocks, &error)) << text << ": " << error;
    EXPECT_EQ(lengths(blocks), want) << text;
  }
}

TEST(InventoryTest, NamesTheFileAndLineOfABadLine) {
  // Lower-case 'endofdata' is a bad line, so the end marker must match in upper case.
  const std::pair<std::string, std::string> cases[] = {
      {"0.5\nabc\n", "INV:2: 'abc' does not begin with a length"},
      {"0.5\nendofdata\n", "INV:2: 'endofdata' does not begin with a length"},
      {"0.5x\n", "INV:1: '0.5x' does not begin with a length"},
      {"0\n", "INV:1: length '0' is not positive"},
      {"0.5\n\n-0.2\n", "INV:3: length '-0.2' is not positive"},
      {"0.1234567891\n", "INV:1: length '0.1234567891': more than 9 decimal places"},
      {"2e20\n", "INV:1: length '2e20': too large"},
      {"; nothing\n\n", "INV: no blocks"},
      {"ENDOFDATA\n0.5\n", "INV: no blocks"},
  };
  for (const auto& [text, want] : cases) {
    std::vector<Block> blocks;
    std::string error;
    EXPECT_FALSE(read_inventory(text, "INV", &blocks, &error)) << text;
    EXPECT_EQ(error, want);
  }
}

TEST(InventoryTest, HoldsAtMostTenThousandBlocks) {
  std::string text;
  for (int i = 0; i < kMaxInventory; ++i) text += "1\n";
  std::vector<Block> blocks;
  std::string error;
  EXPECT_TRUE(read_inventory(text, "INV", &blocks, &error));
  EXPECT_EQ(blocks.size(), static_cast<std::size_t>(kMaxInventory));
  text += "; a comment is fine\n2\n";
  EXPECT_FALSE(read_inventory(text, "INV", &blocks, &error));
  EXPECT_EQ(error, "INV:10002: more than 10000 blocks");
}

TEST(InventoryTest, FileThatCannotBeOpened) {
  std::vector<Block> blocks;
  std::string error;
  EXPECT_FALSE(load_inventory("no/such/INVENTORY.DAT", &blocks, &error));
  // rfind at position 0 only checks that the message starts with the path and ": "; the rest of it
  // is not pinned.
  EXPECT_EQ(error.rfind("no/such/INVENTORY.DAT: ", 0), 0u) << error;
}

}  // namespace
}  // namespace gagestack
