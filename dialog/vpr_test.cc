/*
 * Tests vpr by capturing what it prints for values of each class and comparing that with the
 * expected text. show passes the value's address, or a text pointer as it is. Row pairs a deferred
 * call with its expected output, so one table can hold values of different types. The cases cover
 * the house display style, zero and non-finite values, very long texts and refused formats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "dialog/dialog.h"
#include "dialog/testing.h"

namespace dialog {
namespace {

template <typename T>
std::string show(T value, const char* spec, const char* name = "") {
  testing::CaptureStdout out;
  // The text class takes the characters themselves as its value, so a const char* goes in
  // directly; other types go in by the address of the local copy.
  if constexpr (std::is_same_v<T, const char*>)
    vpr(name, value, spec);
  else
    vpr(name, &value, spec);
  return out.text();
}

struct Row {
  std::function<std::string()> call;
  const char* written;
};

TEST(Vpr, HouseStyle) {
  // A bare specification prints the fewest decimals that reproduce the value and groups whole
  // digits in threes. A newline anywhere in it is written after the value, and a width narrower
  // than the text is ignored. Exponent forms turn into engineering form, with exponents in
  // multiples of 3, so 0.000012 prints as 12 E-6.
  const Row rows[] = {
      {[] { return show(0.104, "lf"); }, "0.104"},
      {[] { return show(3.6742, "lf"); }, "3.6742"},
      {[] { return show(0.104, "lf", "Required spacer size"); }, "Required spacer size = 0.104"},
      {[] { return show(0.104, "lf\n"); }, "0.104\n"},
      {[] { return show(0.104, "\nlf"); }, "0.104\n"},
      {[] { return show(0.104, "10.2lf"); }, "0.104"},
      {[] { return show(2.0, "lf"); }, "2"},
      {[] { return show(1234567.5, "lf"); }, "1,234,567.5"},
      {[] { return show(-1234567.5, "lf"); }, "-1,234,567.5"},
      {[] { return show(-123.25, "lf"); }, "-123.25"},
      {[] { return show(0.000012, "lf"); }, "0.000012"},
      {[] { return show(0.000012, "le"); }, "12 E-6"},
      {[] { return show(0.000012, "lg"); }, "12 E-6"},
      {[] { return show(0.000012, "le\n"); }, "12 E-6\n"},
      {[] { return show(123456.0, "le"); }, "123.456 E3"},
      {[] { return show(-0.00045, "le"); }, "-450 E-6"},
      {[] { return show(12000000.0, "le"); }, "12 E6"},
      {[] { return show(1500.0, "lg"); }, "1.5 E3"},
      {[] { return show(0.0015, "lg"); }, "0.0015"},
      {[] { return show(1234.5678, "lg"); }, "1,234.5678"},
      {[] { return show(0.5f, "e"); }, "500 E-3"},
      {[] { return show(0.1f, "f"); }, "0.1"},
      {[] { return show(1234.5, "%10.2lf"); }, "   1,234.50"},
      {[] { return show(std::int32_t{1234567}, "ld"); }, "1,234,567"},
      {[] { return show(std::int32_t{1234567}, "12ld"); }, "     1,234,567"},
      {[] { return show(std::int16_t{-12345}, "d"); }, "-12,345"},
      {[] { return show(std::int16_t{1234}, "6d"); }, "  1,234"},
      {[] { return show(std::uint16_t{65000}, "u"); }, "65,000"},
      {[] { return show(std::uint32_t{4000000000u}, "lu"); }, "4,000,000,000"},
      {[] { return show(std::int8_t{-100}, "hd"); }, "-100"},
      {[] { return show(std::uint8_t{200}, "hu"); }, "200"},
      {[] { return show('A', "c"); }, "A"},
      {[] { return show("ABC", "s"); }, "ABC"},
      {[] { return show("ABC", "ls"); }, "ABC"},
      {[] { return show(0.104, "x"); }, "cf ERROR\nvpr ERROR\n"},
      // Trailing text with an "e" sends a value to the engineering form.
      {[] { return show(0.104, "lf feet"); }, "104 E-3 feet"},
      {[] { return show(5000.0, "lf feet"); }, "5 E3 feet"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.call(), row.written);
}

TEST(Vpr, ZeroAndValuesThatAreNotFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  // Zero prints 0 E0 in engineering form whatever its sign, and infinity keeps its plain text with
  // exponent 0.
  const Row rows[] = {
      {[] { return show(0.0, "lf"); }, "0"},
      {[] { return show(0.0, "le"); }, "0 E0"},
      {[] { return show(-0.0, "le"); }, "0 E0"},
      {[] { return show(0.0f, "e"); }, "0 E0"},
      {[] { return show(0.0, "%8.2le"); }, "0 E0"},
      {[=] { return show(inf, "lf"); }, "inf"},
      {[=] { return show(-inf, "lf"); }, "-inf"},
      {[=] { return show(inf, "le feet"); }, "inf E0 feet"},
      {[] { return show(std::nan(""), "lf"); }, "nan"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.call(), row.written);
}

TEST(Vpr, TextsLargerThanUsualFitWhole) {
  const double big = 1e300;
  std::string text = show(big, "lf");
  EXPECT_EQ(text.substr(0, 8), "1,000,00");
  // 1e300 prints as 301 whole digits with no decimals, plus 100 commas, one before each group of
  // three after the leading 1: 401 characters.
  EXPECT_EQ(text.size(), 301u + 100u);
  EXPECT_EQ(show(-1.7976931348623157e308, "le"), "-179.769313486 E306");
  EXPECT_EQ(show(4.9406564584124654e-324, "le"), "4.940656458 E-324");
  // A width beyond reason is cut at 500 characters.
  EXPECT_EQ(show(std::int16_t{1}, "%99999d").size(), 500u);
  // The precision is cut to 500, so "1." and 500 zeros make 502 characters; with the dot at index
  // 1, no comma is added.
  EXPECT_EQ(show(1.0, "%.99999lf").size(), 502u);
}

TEST(Vpr, ConversionsThatDoNotSuitTheValueAreRefused) {
  // Each would read an argument of another type, or one not passed at all.
  const struct {
    const char* spec;
    const char* written;
  } cases[] = {
      {"%d%d", "vpr ERROR\n"}, {"%*d", "vpr ERROR\n"},           {"%1$d", "vpr ERROR\n"},
      {"lf%d", "vpr ERROR\n"}, {"%lf %lf", "vpr ERROR\n"},       {"hf", "vpr ERROR\n"},
      {"%n", "cf ERROR\nvpr ERROR\n"},                            {"%p", "cf ERROR\nvpr ERROR\n"},
  };
  // Every case passes an int16_t; the %n and %p specifications also draw a cf ERROR line before
  // the refusal.
  for (const auto& c : cases) EXPECT_EQ(show(std::int16_t{7}, c.spec), c.written) << c.spec;
  EXPECT_EQ(show(1.5, "%lf %d"), "vpr ERROR\n");
  EXPECT_EQ(show(1.5, "lf%d"), "vpr ERROR\n");
  EXPECT_EQ(show(std::int32_t{7}, "hf"), "vpr ERROR\n");
  EXPECT_EQ(show("ABC", "%s"), "ABC");  // "%s" is the text class: the value is the text
  // 200 characters is the longest specification accepted, and its trailing blanks are printed
  // after the value; the 202-character one below is refused.
  EXPECT_EQ(show(1.5, ("lf" + std::string(198, ' ')).c_str()), "1.5" + std::string(198, ' '));
  EXPECT_EQ(show(1.5, ("lf" + std::string(200, ' ')).c_str()), "vpr ERROR\n");
  // A full-form format with literal text and "%%" stays as it is.
  EXPECT_EQ(show(std::int16_t{50}, "%d%%"), "50%");
  // The full form keeps literal text after the conversion and still groups the whole digits.
  EXPECT_EQ(show(1234.5, "%.1lf mm"), "1,234.5 mm");
}

}  // namespace
}  // namespace dialog
