#include "combsel/blocks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog/testing.h"

namespace combsel {
namespace {

std::vector<double> read(const std::string& text) {
  dialog::testing::ScratchFile scratch;
  std::FILE* f = scratch.get();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  read_blocks(f);
  return std::vector<double>(blklen, blklen + nblk);
}

TEST(Trim, CutsBothEnds) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"  0.3 \t\r\n", "0.3"}, {"", ""}, {" \t\v\f\r\n", ""}, {"a b", "a b"},
      {"\xA0" "1\xA0", "\xA0" "1\xA0"},  // bytes from 80h are not white space
  };
  for (const auto& c : cases) {
    char buf[64];
    std::strcpy(buf, c.in);
    EXPECT_STREQ(trim(buf), c.out) << c.in;
  }
}

TEST(LengthOf, PlainDecimalOnly) {
  struct {
    const char* text;
    double length;
  } cases[] = {
      {"0.3", 0.3},    {"0.125 in", 0.125}, {"abc", 0.0},   {"-0.2", -0.2},
      {"+4", 4.0},     {".5", 0.5},         {"5.", 5.0},    {"1e-3", 0.001},
      {"2E2x", 200.0}, {"3e", 3.0},         {"3e+", 3.0},   {".", 0.0},
      {"-", 0.0},      {"nan", 0.0},        {"inf", 0.0},   {"infinity", 0.0},
      {"0x10", 0.0},   {"1,5", 1.0},        {"", 0.0},      {"\xB5" "1", 0.0},
      // Beyond the double range: no length, like 'inf'.
      {"1e999", 0.0},  {"-1e999", 0.0},     {"1e308", 1e308}, {"1e-999", 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(length_of(c.text), c.length) << c.text;
}

TEST(LengthOf, ANumberLongerThanALineIsReadToItsFirst80Characters) {
  // The reader never passes more than a piece of 80; a longer text is cut
  // there, not copied whole into a piece's room.
  const std::string digits(200, '1');
  EXPECT_EQ(length_of(digits.c_str()), std::strtod(digits.substr(0, 80).c_str(), nullptr));
  const std::string decimals = "0." + std::string(150, '5');
  EXPECT_EQ(length_of(decimals.c_str()), std::strtod(decimals.substr(0, 80).c_str(), nullptr));
}

TEST(ReadBlocks, LineKindsAndSorting) {
  EXPECT_EQ(read("0.1\n0.5\n  0.3 ; worn\n0.2"), (std::vector<double>{0.5, 0.3, 0.2, 0.1}));
  EXPECT_EQ(read("; a comment\n\n   \t\n0.4\n"), (std::vector<double>{0.4}));
  EXPECT_EQ(read("0.1\n; ENDOFDATA\n0.2\n"), (std::vector<double>{0.1}));
  EXPECT_EQ(read("0.1\n0.5 ENDOFDATA\n0.2\n"), (std::vector<double>{0.1}));
  EXPECT_EQ(read("endofdata\n0.1\n"), (std::vector<double>{0.1, 0.0}));
  EXPECT_EQ(read("ENDOFDATA\n0.1\n"), (std::vector<double>{}));
  EXPECT_EQ(read(""), (std::vector<double>{}));
  EXPECT_EQ(read("abc\n\xB5\n0.2\n"), (std::vector<double>{0.2, 0.0, 0.0}));
  EXPECT_EQ(read("0.1\n0.1\n-0.2\n0.05\n"), (std::vector<double>{0.1, 0.1, 0.05, -0.2}));
  EXPECT_EQ(read("1e999\n0.2\n"), (std::vector<double>{0.2, 0.0}));
}

TEST(ReadBlocks, LineEndsAndEndOfFile) {
  EXPECT_EQ(read("0.1\r\n0.2\r\n"), (std::vector<double>{0.2, 0.1}));
  // A carriage return elsewhere is white space.
  EXPECT_EQ(read("0.1\r0.2\n"), (std::vector<double>{0.1}));
  EXPECT_EQ(read("0.25\n\x1A" "0.5\n"), (std::vector<double>{0.25}));
  EXPECT_EQ(read("0.25\x1A" "0.5\n"), (std::vector<double>{0.25}));
  EXPECT_EQ(read("0.3\n0.2"), (std::vector<double>{0.3, 0.2}));
}

TEST(ReadBlocks, LongLinesAreReadInPiecesOf80) {
  // Exactly 80 characters, then the lone line feed: one block.
  EXPECT_EQ(read(std::string(79, ' ') + "7\n"), (std::vector<double>{7.0}));
  // A 100-character comment: its last 20 characters are a line of their own.
  EXPECT_EQ(read(";" + std::string(79, '-') + "   1.5" + std::string(14, ' ') + "\n"),
            (std::vector<double>{1.5}));
  EXPECT_EQ(read(";" + std::string(79, '-') + "      ; tail      \n0.2\n"), (std::vector<double>{0.2}));
  EXPECT_EQ(read(";" + std::string(79, '-') + " ENDOFDATA\n0.2\n"), (std::vector<double>{}));
  // A number that straddles the 80th character is cut in two.
  EXPECT_EQ(read(std::string(78, ' ') + "1234\n"), (std::vector<double>{34.0, 12.0}));
}

// UTF-16 (little- or big-endian, with its byte order mark) of these code
// units.
std::string utf16(const std::u16string& units, bool little) {
  std::string s = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t u : units) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    s += little ? std::string{lo, hi} : std::string{hi, lo};
  }
  return s;
}

// A file that starts with a byte order mark is read as its text: after the
// UTF-8 mark its bytes, UTF-16 as its characters, each beyond ASCII (a
// surrogate pair too) one '?', which counts as one of a piece's 80.  A
// file without a mark reads as before, a mark further on as bytes.
TEST(ReadBlocks, TextFilesAsWindowsWritesThem) {
  const std::vector<double> want = {0.5, 0.25, 0.1};
  EXPECT_EQ(read("\xEF\xBB\xBF" "0.1\r\n0.5\r\n0.25 ; \xC2\xB5m\r\n"), want);
  for (bool little : {true, false}) {
    EXPECT_EQ(read(utf16(u"0.1\r\n0.5\r\n0.25 ; \u00B5m\r\n", little)), want);
    // 77 characters of two units each, then "0.25": 77 '?' and "0.2" fill
    // the first piece, "5" is the second.
    std::u16string smiles;
    for (int i = 0; i < 77; ++i) smiles += u"\U0001F600";
    EXPECT_EQ(read(utf16(smiles + u"0.25\r\n", little)), (std::vector<double>{5.0, 0.0}));
    EXPECT_EQ(read(utf16(u"0.25\x1A" "0.5\r\n", little)), (std::vector<double>{0.25}));
  }
  EXPECT_EQ(read("0.1\n\xEF\xBB\xBF" "0.5\n"), (std::vector<double>{0.1, 0.0}));
  EXPECT_EQ(read("\xFF\xFF" "0.5\n0.2\n"), (std::vector<double>{0.2, 0.0}));
}

TEST(ReadBlocks, TheTableHolds500) {
  std::string text;
  for (int i = 1; i <= 503; ++i) text += std::to_string(i) + "\n";
  text += "; comment\nENDOFDATA\n9999\n";
  const std::vector<double> got = read(text);
  ASSERT_EQ(got.size(), 500u);
  EXPECT_EQ(got.front(), 500.0);
  EXPECT_EQ(got.back(), 1.0);
  EXPECT_EQ(nleft, 3);
}

}  // namespace
}  // namespace combsel
