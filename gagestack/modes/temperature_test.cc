// Lengths at a temperature, exactly: ties rounded away from zero, the
// extremes of the ranges, and totals beyond 64 bits once scaled.
#include "gagestack/modes/temperature.h"

#include <gtest/gtest.h>

namespace gagestack {
namespace {

TEST(TemperatureTest, LengthsExactly) {
  struct Case {
    std::int64_t total;
    const char* temperature;
    const char* expansion;
    __int128 length;  // units of two more places than the total
  };
  const __int128 big = static_cast<__int128>(2000000000001) * 100000000 + 99999900;  // 200000000000199999900
  const Case cases[] = {
      {10000, "20", "11.5", 1000000},
      {10000, "21", "11.5", 1000012},   // 1.0000115: a tie, away from zero
      {10000, "19", "11.5", 999989},    // 0.9999885: a tie, away from zero
      {36742, "25", "11.5", 3674411},
      {10000, "30", "-0.5", 999995},
      {10000, "-273.15", "1000", 706850},
      {1000000000000000000, "1000", "1000", static_cast<__int128>(198) * 1000000000000000000},
      {1999999999999999999, "20.000000001", "999.999999999", big},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.temperature) + " " + c.expansion);
    Decimal t, a;
    const bool negative = c.temperature[0] == '-';
    t = parse_decimal(c.temperature + negative, false).value;
    if (negative) t.units = -t.units;
    a = parse_decimal(c.expansion + (c.expansion[0] == '-'), false).value;
    if (c.expansion[0] == '-') a.units = -a.units;
    EXPECT_TRUE(length_at_temperature(c.total, t, a) == c.length);
  }
}

TEST(TemperatureTest, WrittenExactlyOrWithEveryPlace) {
  std::string s;
  append_wide_decimal(&s, 1000012, 6, true);
  s += ' ';
  append_wide_decimal(&s, 1000000, 6, true);
  s += ' ';
  append_wide_decimal(&s, 1000000, 6, false);
  s += ' ';
  append_wide_decimal(&s, 12, 6, false);
  s += ' ';
  append_wide_decimal(&s, static_cast<__int128>(198) * 1000000000000000000, 2, false);
  EXPECT_EQ(s, "1.000012 1.000000 1 0.000012 1980000000000000000");
}

}  // namespace
}  // namespace gagestack
