/*
 * Tests vin by feeding text to file descriptor 0 and capturing what it writes. Each case checks
 * the value stored in the variable, the prompt text, and how much input was left unread. The ask
 * helper wraps a single call. The tests cover floating answers, the rule of reading one line,
 * prompt layout, integer, character and string classes, width-bounded strings and an unknown
 * specification.
 */
#include <gtest/gtest.h>
#include <cmath>

#include <cstring>
#include <string>

#include "dialog/dialog.h"
#include "dialog/testing.h"

namespace dialog {
namespace {

// Result of one vin call: the prompt text, and the leftover input, which shows how much vin
// consumed.
struct Asked {
  std::string prompt;  // everything written
  std::string unread;  // what the call left on file descriptor 0
};

// Sets up the input feed and the output capture before calling vin and reads both after it, so the
// prompt holds only this call's output; units and name default to the form most tests check.
template <typename T>
Asked ask(const std::string& input, T* variable, const char* spec, double def,
          const char* units = "", const char* name = "Required spacer size") {
  testing::FeedStdin in(input);
  testing::CaptureStdout out;
  vin(name, variable, spec, def, units);
  Asked a;
  a.prompt = out.text();
  a.unread = in.rest();
  return a;
}

struct DoubleCase {
  const char* input;
  double stored;
};

TEST(Vin, DoubleAnswers) {
  // An empty, unreadable, missing or non-finite answer leaves the default 0.104. A number with
  // text after it, such as 0.5mm, or with leading blanks is scanned up to where the number stops,
  // so 12,345 stores 12.
  const DoubleCase cases[] = {
      {"\n", 0.104},         {"abc\n", 0.104},     {"0.35\n", 0.35},
      {"0.5mm\n", 0.5},      {"   0.5\n", 0.5},    {"12,345\n", 12},
      {"1e-3\n", 0.001},     {"0.6", 0.6},         // last line without a line end
      {"", 0.104},           // end of input, no line
      // Answers that are not finite sizes leave the default.
      {"nan\n", 0.104},      {"inf\n", 0.104},     {"-inf\n", 0.104},
      {"infinity\n", 0.104}, {"1e999\n", 0.104},   {"-1e999\n", 0.104},
  };
  for (const auto& c : cases) {
    // Starting from -7, which no case expects, shows that every case stored something.
    double size = -7;
    const Asked a = ask(c.input, &size, "lf", 0.104);
    EXPECT_EQ(size, c.stored) << c.input;
    EXPECT_EQ(a.prompt, "Required spacer size [0.104] ? ") << c.input;
  }
}

TEST(Vin, ReadsExactlyOneLine) {
  double size = 0;
  // The x after the line end stays unread, so vin stops at the first newline.
  Asked a = ask("0.6\nx", &size, "lf", 0.104);
  EXPECT_EQ(size, 0.6);
  EXPECT_EQ(a.unread, "x");

  // A 100-character answer is consumed whole; its first 39 are scanned.
  const std::string digits = "0.1234567890123456789012345678901234567" + std::string(61, '9');
  ASSERT_EQ(digits.size(), 100u);
  a = ask(digits + "\nnext\n", &size, "lf", 0.104);
  // The stored value is the 39-character prefix read as a double; the 61 nines past it change
  // nothing.
  EXPECT_EQ(size, 0.1234567890123456789012345678901234567);
  EXPECT_EQ(a.unread, "next\n");

  // A long answer whose number starts after the 39th character is no number.
  a = ask(std::string(50, ' ') + "0.5\n", &size, "lf", 0.104);
  // The fifty blanks fill the scanned part, so no digits are seen and the default is stored, yet
  // the whole line is still consumed.
  EXPECT_EQ(size, 0.104);
  EXPECT_EQ(a.unread, "");
}

TEST(Vin, PromptShapes) {
  double size;
  EXPECT_EQ(ask("\n", &size, "lf", 3.6742).prompt, "Required spacer size [3.6742] ? ");
  EXPECT_EQ(ask("\n", &size, "lf", 0.104, "inch").prompt, "Required spacer size [0.104 inch] ? ");
  // A percent sign in the units is shown literally.
  EXPECT_EQ(ask("\n", &size, "lf", 0.104, "100%").prompt, "Required spacer size [0.104 100%] ? ");
  // With an empty name the prompt starts with a blank before the bracket.
  EXPECT_EQ(ask("\n", &size, "lf", 0.104, "", "").prompt, " [0.104] ? ");
  // A newline in the specification appears inside the brackets, after the default.
  EXPECT_EQ(ask("\n", &size, "lf\n", 0.104).prompt, "Required spacer size [0.104\n] ? ");
  // Whole digits of the default are grouped in threes with commas.
  EXPECT_EQ(ask("\n", &size, "lf", 1234567.5).prompt, "Required spacer size [1,234,567.5] ? ");
  // Units longer than the usual room are shown whole.
  const std::string units(60, 'u');
  EXPECT_EQ(ask("\n", &size, "lf", 1, units.c_str()).prompt, "Required spacer size [1 " + units + "] ? ");
}

// Defaults are given as doubles and converted to the variable's type, and the prompt shows the
// converted value.
TEST(Vin, IntegerAndCharacterClasses) {
  std::uint16_t u = 0;
  Asked a = ask("\n", &u, "u", -1);
  // -1 wraps to 65535, the largest uint16_t, shown as 65,535.
  EXPECT_EQ(u, 65535);
  EXPECT_EQ(a.prompt, "Required spacer size [65,535] ? ");

  std::uint32_t ul = 0;
  ask("\n", &ul, "lu", -1);
  EXPECT_EQ(ul, 4294967295u);

  std::int16_t i = 0;
  ask("\n", &i, "d", 12.9);
  // The default 12.9 is cut toward zero; -2.5 below likewise gives -2.
  EXPECT_EQ(i, 12);
  ask("-300\n", &i, "d", 0);
  EXPECT_EQ(i, -300);
  ask("\n", &i, "d", 70000);  // low 16 bits of 70000
  EXPECT_EQ(i, 4464);

  std::int32_t l = 0;
  ask("123456\n", &l, "ld", 0);
  EXPECT_EQ(l, 123456);
  ask("\n", &l, "ld", -2.5);
  EXPECT_EQ(l, -2);
  // Huge defaults are reduced to their low 32 bits, not undefined.
  ask("\n", &l, "ld", 4294967303.0);  // 2^32 + 7
  EXPECT_EQ(l, 7);
  ask("\n", &l, "ld", -4294967303.0);
  EXPECT_EQ(l, -7);
  l = 5;
  ask("\n", &l, "ld", 1e300);  // a multiple of 2^32
  EXPECT_EQ(l, 0);
  l = 5;
  // A NaN default stores 0; l is preset to 5 so that the store shows.
  ask("\n", &l, "ld", std::nan(""));
  EXPECT_EQ(l, 0);

  std::int8_t s = 0;
  a = ask("\n", &s, "hd", 300);  // 300 is 44 in 8 bits
  EXPECT_EQ(s, 44);
  EXPECT_EQ(a.prompt, "Required spacer size [44] ? ");
  ask("-5\n", &s, "hd", 0);
  EXPECT_EQ(s, -5);

  char c = 0;
  ask(" x\n", &c, "c", 'A');
  // The c class keeps the first character of the line, here a blank, not the first non-blank.
  EXPECT_EQ(c, ' ');
  a = ask("\n", &c, "c", 'A');
  EXPECT_EQ(c, 'A');
  EXPECT_EQ(a.prompt, "Required spacer size [A] ? ");

  float f = 0;
  ask("\n", &f, "f", 0.1);
  EXPECT_EQ(f, 0.1f);
  ask("2.5\n", &f, "f", 0.1);
  EXPECT_EQ(f, 2.5f);
  ask("1e39\n", &f, "f", 0.1);  // beyond float: not finite
  EXPECT_EQ(f, 0.1f);
}

// An empty answer or no input keeps the old text, which is also the shown default. A 100-character
// answer keeps its first 39 characters, filling the 40-byte buffer with its terminator.
TEST(Vin, StringClass) {
  char text[40] = "ABC";
  Asked a = ask("\n", text, "s", 0, "mm", "Name");
  // The units mm are not shown for the string class.
  EXPECT_EQ(a.prompt, "Name [ABC] ? ");
  EXPECT_STREQ(text, "ABC");
  ask("", text, "s", 0, "", "Name");
  EXPECT_STREQ(text, "ABC");
  ask("hello world\n", text, "s", 0, "", "Name");
  EXPECT_STREQ(text, "hello world");
  ask(std::string(100, 'z') + "\n", text, "s", 0, "", "Name");
  EXPECT_EQ(std::strlen(text), 39u);
}

TEST(Vin, StringClassHonoursTheWidth) {
  // A buffer of 8 with a guard behind it: "%7s" holds 7 characters and the
  // terminator, whatever the length of the answer.
  struct {
    char name[8];
    char guard[32];
  } v;
  const struct {
    const char* spec;
    const char* answer;
    const char* stored;
  } cases[] = {
      {"%7s", "abcdefghijkl\n", "abcdefg"},
      {"7s", "abcdefghijkl\n", "abcdefg"},
      {"%-7s", "abcdefghijkl\n", "abcdefg"},
      {"%7s", "abc\n", "abc"},
      {"%1s", "xyz\n", "x"},
  };
  for (const auto& c : cases) {
    std::strcpy(v.name, "ABC");
    // Refilling the guard with # before each call lets the last check catch any byte written past
    // name.
    std::memset(v.guard, '#', sizeof v.guard);
    const Asked a = ask(c.answer, v.name, c.spec, 0, "", "Name");
    EXPECT_EQ(a.prompt, "Name [ABC] ? ") << c.spec;
    EXPECT_STREQ(v.name, c.stored) << c.spec << " " << c.answer;
    EXPECT_EQ(std::string(v.guard, sizeof v.guard), std::string(sizeof v.guard, '#')) << c.spec;
  }
}

TEST(Vin, UnknownSpecificationReadsNothing) {
  double size = 5;
  Asked a = ask("0.6\n", &size, "x", 0.104);
  // vin writes the name and an open bracket, then error lines instead of the default, and leaves
  // both the input and the variable untouched.
  EXPECT_EQ(a.prompt, "Required spacer size [cf ERROR\nVIN ERROR\n");
  EXPECT_EQ(size, 5);
  EXPECT_EQ(a.unread, "0.6\n");
}

}  // namespace
}  // namespace dialog
