#include "gagestack/inventory/inventory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace gagestack {
namespace {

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

// A block keeps the places its length is written with, for the step of
// the sizes its set can make.
TEST(InventoryTest, KeepsThePlacesAsWritten) {
  std::vector<Block> blocks;
  std::string error;
  ASSERT_TRUE(read_inventory("0.1000\n1.50e-1 ; note\n25 worn, checked 2026-03\n", "INV", &blocks, &error)) << error;
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].written_places, 4);
  EXPECT_EQ(blocks[1].written_places, 3);
  EXPECT_EQ(blocks[2].written_places, 0);
}

TEST(InventoryTest, NamesTheFileAndLineOfABadLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"0.5\nabc\n", "INV:2: 'abc' does not begin with a length"},
      {"0.5\nendofdata\n", "INV:2: 'endofdata' does not begin with a length"},
      {"0.5x\n", "INV:1: '0.5x' does not begin with a length"},
      {"0\n", "INV:1: length '0' is not positive"},
      {"0.1001 0.1002 0.1003 0.1004\n",
       "INV:1: '0.1001 0.1002 0.1003 0.1004' holds more than a length: one block a line, a note after ';'"},
      {"0.5\n0.1005\t2 ; two of them\n",
       "INV:2: '0.1005?2' holds more than a length: one block a line, a note after ';'"},
      {"0.5 -.5\n", "INV:1: '0.5 -.5' holds more than a length: one block a line, a note after ';'"},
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

// Angle gage blocks: each line an angle in any of its forms, a note after
// it, held in seconds with the places of a second it fixes; a bad line
// named as for lengths.
TEST(InventoryTest, ReadsAnglesInSeconds) {
  std::vector<Block> blocks;
  std::string error;
  ASSERT_TRUE(read_inventory("; set\n45d\n30' worn\n20\"\n12:30:15.0 ; checked\n1.5\r\n", "ANG", &blocks, &error,
                             BlockKind::kAngle))
      << error;
  EXPECT_EQ(lengths(blocks), "162000@2 1800@3 20@4 45015@5 5400@6 ");
  EXPECT_EQ(blocks[3].written_places, 1);
  const std::pair<std::string, std::string> cases[] = {
      {"45d\nabc\n", "ANG:2: 'abc' does not begin with an angle"},
      {"0s\n", "ANG:1: angle '0s' is not above 0"},
      {"-5s\n", "ANG:1: angle '-5s' is not above 0"},
      {"12d60m\n", "ANG:1: angle '12d60m': minutes not below 60"},
      {"0.0000000001s\n", "ANG:1: angle '0.0000000001s': more than 9 decimal places"},
      {"; none\n", "ANG: no blocks"},
      {"45d 30m\n", "ANG:1: '45d 30m' holds more than an angle: one block a line, a note after ';'"},
      {"45d\n5m\t2 ; two of them\n", "ANG:2: '5m?2' holds more than an angle: one block a line, a note after ';'"},
      {"1d .5\n", "ANG:1: '1d .5' holds more than an angle: one block a line, a note after ';'"},
      {std::string(5000, '1') + "\n", "ANG:1: '" + std::string(60, '1') + "...' is too long for an angle"},
  };
  for (const auto& [text, want] : cases) {
    EXPECT_FALSE(read_inventory(text, "ANG", &blocks, &error, BlockKind::kAngle)) << text;
    EXPECT_EQ(error, want);
  }
  // A word after the angle is a note: "30 m" is 30 degrees.
  ASSERT_TRUE(read_inventory("30 m\n", "ANG", &blocks, &error, BlockKind::kAngle)) << error;
  EXPECT_EQ(lengths(blocks), "108000@1 ");
  // The shipped angle sets read as angles.
  for (const auto& [name, count] : {std::pair<const char*, std::size_t>{"/ANGLE16.DAT", 16}, {"/ANGLE11.DAT", 11}}) {
    ASSERT_TRUE(load_inventory(std::string(GAGESTACK_INVENTORIES) + name, &blocks, &error, BlockKind::kAngle)) << error;
    EXPECT_EQ(blocks.size(), count) << name;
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

// The reader takes the file in pieces of any size, keeping little of a
// long line: split anywhere, from a file or from memory, a text reads the
// same.
TEST(InventoryTest, ReadsTheSameInAnyPieces) {
  const std::string far(100000, ' ');  // past what is kept of a line, and past a piece
  const std::string texts[] = {
      "; drawer 2\n0.1001\n\n  0.1005   ; worn\n0.1005 checked 2026-03\n",
      "0.5\r\n0.25\r\n",
      "0.5\n0.25\x1a" "abc\n",
      "0.5\n0.2\x1a",
      "1.5e-1\n+2\n0.5",
      "0.5\nx ENDOFDATA\n0.25\n",
      "0.5\nENDOFDATAx\n0.25\n",
      "0.5\nENDOFENDOFDATA\n0.25\n",
      "0.5\n0.25 ENDOF" + far + "DATA\n0.75\n",
      "0.5" + far + "a note\n" + far + "0.25" + far + "\n0.75" + far + "ENDOFDATA\n1\n",
      "0.5\nabc" + far + "\n",
      "0.5\n\n-0.2\n",
      "ENDOFDATA\n0.5\n",
      "",
  };
  const std::string path = testing::TempDir() + "gagestack_inventory_test.dat";
  for (const std::string& text : texts) {
    std::vector<Block> whole, piecewise, from_file;
    std::string whole_error, piece_error, file_error;
    const bool ok = read_inventory(text, path, &whole, &whole_error);
    for (std::size_t piece : {1, 7, 4096, 65536}) {
      InventoryReader reader(path);
      for (std::size_t at = 0; at < text.size() && reader.feed(std::string_view(text).substr(at, piece)); at += piece) {
      }
      EXPECT_EQ(reader.finish(&piecewise, &piece_error), ok);
      EXPECT_EQ(lengths(piecewise), lengths(whole)) << text.substr(0, 40) << " in pieces of " << piece;
      EXPECT_EQ(piece_error, whole_error);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    EXPECT_EQ(load_inventory(path, &from_file, &file_error), ok);
    EXPECT_EQ(lengths(from_file), lengths(whole));
    EXPECT_EQ(file_error, whole_error);
  }
  std::remove(path.c_str());
}

// A length must be written within the 4096 characters kept of a line, and
// a line longer than that is told the same way however it is read.
TEST(InventoryTest, ALengthWrittenPastWhatIsKept) {
  const std::pair<std::string, std::string> cases[] = {
      {std::string(5000, '0') + "1\n", "INV:1: '" + std::string(60, '0') + "...' is too long for a length"},
      {"0.5" + std::string(5000, 'x') + "\n", "INV:1: '0.5" + std::string(57, 'x') + "...' is too long for a length"},
      {"0.5" + std::string(5000, ' ') + "x\n0.1\n", ""},
  };
  for (const auto& [text, want] : cases) {
    std::vector<Block> blocks;
    std::string error;
    EXPECT_EQ(read_inventory(text, "INV", &blocks, &error), want.empty());
    EXPECT_EQ(error, want);
  }
}

// Line numbers of a file of more than 2^31 lines (as if that many had been
// read already) count on without overflow, in the blocks and in a message.
TEST(InventoryTest, LineNumbersPastTwoToThe31) {
  const std::int64_t before = std::int64_t{1} << 31;
  InventoryReader reader("INV", before - 2);
  std::vector<Block> blocks;
  std::string error;
  EXPECT_TRUE(reader.feed("0.5\n\n0.25\n"));
  ASSERT_TRUE(reader.finish(&blocks, &error)) << error;
  EXPECT_EQ(lengths(blocks), "0.5@2147483647 0.25@2147483649 ");
  InventoryReader bad("INV", before * 3);
  bad.feed("0.5\nabc\n");
  EXPECT_FALSE(bad.finish(&blocks, &error));
  EXPECT_EQ(error, "INV:6442450946: 'abc' does not begin with a length");
}

// Text as Windows writes it: CR LF, then a UTF-8 byte order mark, or
// UTF-16 (little- or big-endian) with its mark, of these code units.
std::string utf16(const std::vector<std::uint16_t>& units, bool little) {
  std::string s = little ? "\xFF\xFE" : "\xFE\xFF";
  for (std::uint16_t u : units) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    s += little ? std::string{lo, hi} : std::string{hi, lo};
  }
  return s;
}

std::vector<std::uint16_t> units_of(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// The 81-piece set saved by Notepad as UTF-8 with a mark, as "Unicode" and
// as big-endian UTF-16 reads as the plain file does, in pieces that may
// split the mark or a character.
TEST(InventoryTest, TextFilesAsWindowsWritesThem) {
  std::vector<Block> plain;
  std::string error;
  ASSERT_TRUE(load_inventory(GAGESTACK_INVENTORIES "/INCH81.DAT", &plain, &error)) << error;
  ASSERT_EQ(plain.size(), 81u);
  std::FILE* f = std::fopen(GAGESTACK_INVENTORIES "/INCH81.DAT", "rb");
  ASSERT_NE(f, nullptr);
  std::string text, crlf;
  for (int c; (c = std::getc(f)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(f);
  for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  const std::pair<const char*, std::string> forms[] = {
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + crlf},
      {"UTF-16LE", utf16(units_of(crlf), true)},
      {"UTF-16BE", utf16(units_of(crlf), false)},
  };
  for (const auto& [form, bytes] : forms) {
    for (std::size_t piece : {1, 2, 3, 7, 4096}) {
      InventoryReader reader("INCH81.DAT");
      for (std::size_t at = 0; at < bytes.size(); at += piece) reader.feed(std::string_view(bytes).substr(at, piece));
      std::vector<Block> blocks;
      EXPECT_TRUE(reader.finish(&blocks, &error)) << form << ": " << error;
      EXPECT_EQ(lengths(blocks), lengths(plain)) << form << " in pieces of " << piece;
    }
  }
  // A character beyond ASCII is a '?', a surrogate pair one too.
  std::vector<std::uint16_t> units = units_of("0.5\r\n");
  units.insert(units.end(), {0xD83D, 0xDE00, 'x', ' ', 0xB5, '\r', '\n'});
  for (bool little : {true, false}) {
    std::vector<Block> blocks;
    EXPECT_FALSE(read_inventory(utf16(units, little), "INV", &blocks, &error));
    EXPECT_EQ(error, "INV:2: '?x ?' does not begin with a length");
  }
}

TEST(InventoryTest, FileThatCannotBeOpened) {
  std::vector<Block> blocks;
  std::string error;
  EXPECT_FALSE(load_inventory("no/such/INVENTORY.DAT", &blocks, &error));
  EXPECT_EQ(error.rfind("no/such/INVENTORY.DAT: ", 0), 0u) << error;
}

}  // namespace
}  // namespace gagestack
