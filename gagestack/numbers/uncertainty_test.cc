/*
 * Checks root_sum_of_squares_up, integer_sqrt and linear_sum against fixed figures. Each Decimal
 * result is printed exactly at its own places, so a right digit at the wrong scale still fails.
 * For example, "5" and "0.0005" differ.
 */
#include "gagestack/numbers/uncertainty.h"

#include <gtest/gtest.h>

#include <string>

namespace gagestack {
namespace {

// Renders the units at the result's own places. The expected strings therefore fix both the digits
// and the scale of each result.
std::string shown(const Decimal& d) {
  std::string s;
  append_exact(&s, d.units, d.places);
  return s;
}

// Expected figures computed apart with 80 digits and rounded toward
// +infinity to two significant digits; the sums of squares are exact
// squares (3, 4 -> 5) or just above one (5, 12, 1), where a root rounded
// to nearest, or computed in floating point, would come out too small.
TEST(UncertaintyTest, RootSumOfSquaresRoundsUpToTwoDigits) {
  // Every component of a case is in units of 10^-places. For example, {3, 4} at 4 places has root
  // 5 units, so it shows as "0.0005". {101} at 0 places has root 101, which rounds up to two
  // significant digits as 110.
  const struct {
    std::vector<std::int64_t> units;
    int places;
    const char* expected;
  } cases[] = {
      {{3, 4}, 0, "5"},
      {{3, 4}, 4, "0.0005"},
      {{30, 40}, 1, "5"},
      {{1}, 0, "1"},
      {{0, 0}, 3, "0"},
      {{99}, 2, "0.99"},
      {{100}, 0, "100"},
      {{101}, 0, "110"},
      {{10, 10, 10, 10}, 7, "0.000002"},
      {{42}, 6, "0.000042"},
      {{5, 12}, 7, "0.0000013"},
      {{5, 12, 1}, 7, "0.0000014"},
      {{600, 800}, 6, "0.001"},
      {{600, 800, 1}, 6, "0.0011"},
      {{2231, 2245, 2262, 2208}, 7, "0.00045"},
      {{31, 42, 18, 9}, 7, "0.0000056"},
      {{995}, 0, "1000"},
      {{994, 100}, 0, "1000"},
      {{999999999, 1}, 9, "1"},
      {{1000000000000000000LL, 1000000000000000000LL, 1000000000000000000LL}, 9, "1800000000"},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 5, "0.000035"},
      {{1000000000000000000LL}, 0, "1000000000000000000"},
      {{1000000000000000000LL, 1}, 0, "1100000000000000000"},
      {{7}, 3, "0.007"},
      {{15, 20}, 5, "0.00025"},
      {{15, 20, 0}, 5, "0.00025"},
      {{300000000, 400000000}, 9, "0.5"},
      {{300000000, 400000001}, 9, "0.51"},
  };
  for (const auto& c : cases) {
    // Names the failing case's components and places in the failure message.
    SCOPED_TRACE(testing::PrintToString(c.units) + " at " + std::to_string(c.places));
    EXPECT_EQ(shown(root_sum_of_squares_up(c.units, c.places)), c.expected);
  }
}

TEST(UncertaintyTest, IntegerSqrtAtSquaresAndBetween) {
  // The largest r, 2^64 - 1, still fits in 128 bits after squaring: (2^64 - 1)^2 + 2(2^64 - 1) is
  // exactly 2^128 - 1, so none of these arguments wraps.
  for (unsigned __int128 r : {static_cast<unsigned __int128>(0), static_cast<unsigned __int128>(1),
                              static_cast<unsigned __int128>(9), static_cast<unsigned __int128>(3037000499),
                              static_cast<unsigned __int128>(1000000000000000000),
                              static_cast<unsigned __int128>(18446744073709551615ull)}) {
    EXPECT_EQ(integer_sqrt(r * r), r);
    if (r > 0) {
      // This is the floor just below a square. It is skipped at 0, where r * r - 1 would wrap to
      // the largest unsigned value.
      EXPECT_EQ(integer_sqrt(r * r - 1), r - 1);
    }
    EXPECT_EQ(integer_sqrt(r * r + 2 * r), r);  // just below (r + 1)^2
  }
}

TEST(UncertaintyTest, LinearIsThePlainSum) {
  // The sum is 31 + 42 + 18 + 9 = 100 units of 10^-7, which shows as 0.00001. That is the plain
  // sum, unlike the root of the sum of squares.
  EXPECT_EQ(shown(linear_sum({31, 42, 18, 9}, 7)), "0.00001");
  EXPECT_EQ(shown(linear_sum({12, 0, 5}, 2)), "0.17");
  // With no components the sum is zero, whatever the places.
  EXPECT_EQ(shown(linear_sum({}, 4)), "0");
}

}  // namespace
}  // namespace gagestack
