#include <gtest/gtest.h>

#include <limits>

#include "dialog/dialog.h"

namespace dialog {
namespace {

struct DigitCase {
  double value;
  std::int16_t place;
  std::int16_t digit;
};

TEST(Dgt, DigitsOfTheNineDecimalText) {
  const double inf = std::numeric_limits<double>::infinity();
  const DigitCase cases[] = {
      {3.6742, 1, 6},   {3.6742, 2, 7},   {3.6742, 3, 4},   {3.6742, 4, 2},
      {3.6742, 5, 0},   {3.6742, 9, 0},   {3.6742, -1, 3},  {3.6742, -2, 0},
      {3.6742, 0, 0},   {3.6742, 10, 0},  {3.6742, 18, 0},  {3.6742, 19, 0},
      {3.4499999999999997, 1, 4}, {3.4499999999999997, 2, 5}, {3.4499999999999997, 3, 0},
      {0.12999999999, 2, 3},
      {-0.05, 2, 5},    // the magnitude's digit
      {-123.0, -3, 1},
      // Outside the text, on either side.
      {3.6742, 400, 0}, {3.6742, -400, 0}, {3.6742, 32767, 0}, {3.6742, -32768, 0},
      // Values whose text outgrows 40 characters.
      {1e30, -31, 1},   {1e30, -30, 0},   {1e308, -309, 1},
      // No decimal point in the text.
      {inf, 1, 0},      {-inf, -1, 0},    {std::numeric_limits<double>::quiet_NaN(), 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(dgt(c.value, c.place), c.digit) << c.value << " @" << c.place;
}

}  // namespace
}  // namespace dialog
