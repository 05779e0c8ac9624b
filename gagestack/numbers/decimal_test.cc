/*
 * Checks parse_decimal, scale_to, append_fixed and append_exact against tables of text, expected
 * units and places, characters used and places as written. Each row runs under SCOPED_TRACE so
 * that a failing row is named. The long cases build texts of 100000 zeros. They show that a long
 * exponent and long digits cancel exactly, and that values out of range are refused with the
 * matching DecimalError.
 */
#include "gagestack/numbers/decimal.h"

#include <gtest/gtest.h>

namespace gagestack {
namespace {

TEST(DecimalTest, ParsesAsWritten) {
  struct Case {
    const char* text;
    bool exponent;
    std::int64_t units;
    int places;
    std::size_t used;
    int written;  // the places as written
  };
  // "0.1234567890000" keeps 9 places in its value but reports 13 written, so trailing zeros pass
  // the place limit while still counting as written.
  const Case cases[] = {
      {"3.7742", false, 37742, 4, 6, 4},
      {"0.5000", false, 5, 1, 6, 4},      // trailing zeros add no places, but are written
      {".5", false, 5, 1, 2, 1},
      {"25", false, 25, 0, 2, 0},
      {"25.", false, 25, 0, 3, 0},
      {"+0.1005 worn", false, 1005, 4, 7, 4},
      {"000.000", false, 0, 0, 7, 3},
      {"0.123456789", false, 123456789, 9, 11, 9},
      {"0.1234567890000", false, 123456789, 9, 15, 13},
      {"1.5e-1", true, 15, 2, 6, 2},
      {"1.50e-1", true, 15, 2, 7, 3},
      {"1.5E3", true, 1500, 0, 5, 0},
      {"1.5e-1", false, 15, 1, 3, 1},     // no exponent: the number ends before it
      {"2e", true, 2, 0, 1, 0},           // an 'e' without digits is not an exponent
      {"1000000000000000000", false, 1000000000000000000, 0, 19, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedDecimal p = parse_decimal(c.text, c.exponent);
    EXPECT_EQ(p.error, DecimalError::kNone);
    EXPECT_EQ(p.value.units, c.units);
    EXPECT_EQ(p.value.places, c.places);
    EXPECT_EQ(p.used, c.used);
    EXPECT_EQ(p.written_places, c.written);
  }
}

// An exponent of any length is taken whole, with digits of any number
// before it: the value is exact when it is in range, and refused rightly
// when it is not.
TEST(DecimalTest, LongExponentsAndDigits) {
  // "1" + zeros is 10^100000. Each exponent below shifts it exactly: e-100005 leaves 10^-5, or {1,
  // 5}; e-99982 leaves 10^18, exactly kMaxUnits; e-99981 gives 10^19, which is too large.
  const std::string zeros(100000, '0');
  const struct {
    std::string text;
    DecimalError error;
    std::int64_t units;
    int places;
  } cases[] = {
      {"1" + zeros + "e-100005", DecimalError::kNone, 1, 5},
      {"1" + zeros + "e-100000", DecimalError::kNone, 1, 0},
      {"25" + zeros + "e-100001", DecimalError::kNone, 25, 1},
      {"1" + zeros + "e-99982", DecimalError::kNone, 1000000000000000000, 0},
      {"1" + zeros + "e-99981", DecimalError::kTooLarge, 0, 0},
      {"1" + zeros + "e-100010", DecimalError::kTooManyPlaces, 0, 0},
      {"0." + zeros + "5e100001", DecimalError::kNone, 5, 0},
      {"0." + zeros + "5e100003", DecimalError::kNone, 500, 0},
      {"0." + zeros + "5e99991", DecimalError::kTooManyPlaces, 0, 0},
      {"1e-000000000000000000000000000001", DecimalError::kNone, 1, 1},
      {"1e99999999999999999999999999999", DecimalError::kTooLarge, 0, 0},
      {"1e-99999999999999999999999999999", DecimalError::kTooManyPlaces, 0, 0},
      {"0e99999999999999999999999999999", DecimalError::kNone, 0, 0},
  };
  for (const auto& c : cases) {
    // Only the first 3 and the last 10 characters are traced, which keeps a 100000-character text
    // out of the failure output.
    SCOPED_TRACE(c.text.substr(0, 3) + "..." + c.text.substr(c.text.size() - 10));
    const ParsedDecimal p = parse_decimal(c.text, true);
    EXPECT_EQ(p.error, c.error);
    // When the case is an error, only the error is checked.
    if (c.error != DecimalError::kNone) continue;
    EXPECT_EQ(p.value.units, c.units);
    EXPECT_EQ(p.value.places, c.places);
    // used equals the whole length, so every exponent digit was consumed, even past the saturation
    // point.
    EXPECT_EQ(p.used, c.text.size());
  }
}

TEST(DecimalTest, RefusesWhatIsNoExactNumberInRange) {
  // "1e19" appends exactly 19 zeros and passes that check, but its 20 digits exceed the 19-digit
  // limit; "1e99999999999" fails earlier on the count of zeros.
  const std::pair<const char*, DecimalError> cases[] = {
      {"", DecimalError::kNotANumber},
      {".", DecimalError::kNotANumber},
      {"-1", DecimalError::kNotANumber},
      {"abc", DecimalError::kNotANumber},
      {" 1", DecimalError::kNotANumber},
      {"0.1234567891", DecimalError::kTooManyPlaces},
      {"1e-10", DecimalError::kTooManyPlaces},
      {"1000000000000000001", DecimalError::kTooLarge},
      {"99999999999999999999999", DecimalError::kTooLarge},
      {"1e19", DecimalError::kTooLarge},
      {"1e99999999999", DecimalError::kTooLarge},
  };
  // The exponent is allowed for every row, so "1e-10" is read in full and refused for its 10
  // places.
  for (const auto& [text, error] : cases) EXPECT_EQ(parse_decimal(text, true).error, error) << text;
}

TEST(DecimalTest, ScalesWithinRangeOnly) {
  std::int64_t u = 0;
  EXPECT_TRUE(scale_to({5, 1}, 4, &u));
  EXPECT_EQ(u, 5000);
  EXPECT_TRUE(scale_to({1, 0}, 18, &u));
  EXPECT_EQ(u, kMaxUnits);
  // 11 reaches 1.1 × 10^17 after 16 steps, which is above kMaxUnits / 10, so the last multiply is
  // refused.
  EXPECT_FALSE(scale_to({11, 0}, 17, &u));
}

TEST(DecimalTest, WritesExactly) {
  const struct {
    std::int64_t units;
    int places;
    const char* fixed;
    const char* exact;
  } cases[] = {
      {30000, 4, "3.0000", "3"},
      {4500, 4, "0.4500", "0.45"},
      {-1, 4, "-0.0001", "-0.0001"},
      {0, 4, "0.0000", "0"},
      {37742, 0, "37742", "37742"},
      {1000000000000000000, 9, "1000000000.000000000", "1000000000"},
      {-123456789, 9, "-0.123456789", "-0.123456789"},
  };
  // 10^18 at 9 places prints ten integer digits and nine zeros in fixed form, and append_exact
  // drops all nine zeros.
  for (const auto& c : cases) {
    std::string fixed, exact;
    append_fixed(&fixed, c.units, c.places);
    append_exact(&exact, c.units, c.places);
    EXPECT_EQ(fixed, c.fixed);
    EXPECT_EQ(exact, c.exact);
  }
}

}  // namespace
}  // namespace gagestack
