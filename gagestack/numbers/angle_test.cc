// The angle forms, bad angles, the heights against a table computed apart
// with many more digits (gagestack/numbers/sine_table.py), and the angle a stack
// gives back.
#include "gagestack/numbers/angle.h"

#include <gtest/gtest.h>

namespace gagestack {
namespace {

TEST(AngleTest, ReadsTheFormsExactly) {
  struct Case {
    const char* text;
    std::int64_t degrees, divisor;
  };
  const Case cases[] = {
      {"30", 30, 1},
      {"12.5", 125, 10},
      {".5", 5, 10},
      {"90", 90, 1},
      {"12d30m15s", 45015, 3600},
      {"12\xC2\xB0" "30'15\"", 45015, 3600},
      {"12:30:15", 45015, 3600},
      {"12:30:15.25", 4501525, 360000},
      {"12d30m", 750, 60},
      {"12\xC2\xB0" "30'", 750, 60},
      {"12:30", 750, 60},
      {"12d", 12, 1},
      {"12.25\xC2\xB0", 1225, 100},
      {"0d0m0.000000001s", 1, 3600000000000},
      {"012:05:09", 43509, 3600},
      {"90d0m0s", 324000, 3600},
      {"89:59:59.999999999", 323999999999999, 3600000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Angle a;
    ASSERT_EQ(read_angle(c.text, &a), nullptr);
    EXPECT_EQ(a.degrees, c.degrees);
    EXPECT_EQ(a.divisor, c.divisor);
  }
}

TEST(AngleTest, BadAngles) {
  struct Case {
    const char* text;
    const char* what;
  };
  const Case cases[] = {
      {"", "not an angle"},
      {"x", "not an angle"},
      {"+30", "not an angle"},
      {"1e1", "not an angle"},
      {"12d30", "not an angle"},
      {"12d30m15", "not an angle"},
      {"12m", "not an angle"},
      {"12.5d30m", "not an angle"},
      {"12:30.5:15", "not an angle"},
      {"1:2:3:4", "not an angle"},
      {"12::15", "not an angle"},
      {"12:", "not an angle"},
      {"12d30'15\"", "not an angle"},
      {"12\xC2\xB0" "30m", "not an angle"},
      {"12\xB0", "not an angle"},  // a Latin-1 degree sign
      {"12 30", "not an angle"},
      {"12:60", "minutes not below 60"},
      {"12:59.99999:0", "not an angle"},
      {"12d60m0s", "minutes not below 60"},
      {"12:30:60", "seconds not below 60"},
      {"0:0:59.9999999999", "more than 9 decimal places"},
      {"91", "above 90 degrees"},
      {"90.000000001", "above 90 degrees"},
      {"90:0:0.1", "above 90 degrees"},
      {"99999999999999999999d", "above 90 degrees"},
      {"0", "not above 0 degrees"},
      {"0:0:0", "not above 0 degrees"},
      {"-30", "not above 0 degrees"},
      {"-12d30m", "not above 0 degrees"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Angle a;
    const char* what = read_angle(c.text, &a);
    ASSERT_NE(what, nullptr);
    EXPECT_STREQ(what, c.what);
  }
}

// L x sin(angle) rounded half away from zero to the place, for angles
// whose height lies within 10^-12 of a unit of a half of it, on either
// side (the comment says how far), and at 30 degrees on the half itself.
TEST(AngleTest, HeightsRoundedAsComputedWithManyMoreDigits) {
  struct Case {
    const char* angle;
    const char* bar;
    int places;
    std::int64_t height;
  };
  const Case cases[] = {
      {"30", "5.0001", 4, 25001},  // 0.0 from a half
      {"30", "5", 4, 25000},  // -0.5 from a half
      {"90", "5", 4, 50000},  // -0.5 from a half
      {"45", "5", 4, 35355},  // -0.161 from a half
      {"12d30m15s", "5", 4, 10826},  // 0.0306 from a half
      {"0.01", "5", 4, 9},  // 0.227 from a half
      {"89.99", "10", 4, 100000},  // 0.498 from a half
      {"60", "100", 3, 86603},  // 0.0404 from a half
      {"16d29m24.431351128s", "5", 4, 14193},  // 2.13e-13 from a half
      {"8d30m50.177071137s", "5", 4, 7402},  // -3.44e-13 from a half
      {"29d26m4.613031141s", "5", 4, 24571},  // -6.64e-13 from a half
      {"39d7m55.429979174s", "5", 4, 31556},  // 8.15e-13 from a half
      {"50d47m43.849976599s", "10", 4, 77489},  // -1.97e-13 from a half
      {"45d40m8.473812159s", "10", 4, 71531},  // -4.77e-13 from a half
      {"61d20m34.232111910s", "10", 4, 87750},  // -1.71e-12 from a half
      {"33d21m15.559642506s", "10", 4, 54981},  // -2.13e-12 from a half
      {"58d17m15.804784518s", "100", 4, 850699},  // 2.98e-12 from a half
      {"25d48m32.167273388s", "100", 4, 435371},  // -5.74e-12 from a half
      {"61d35m26.580678248s", "100", 4, 879571},  // -6.68e-12 from a half
      {"24d57m49.665475124s", "100", 4, 422045},  // -1.19e-11 from a half
      {"7d2m25.092866021s", "200", 3, 24514},  // 1.5e-12 from a half
      {"13d6m6.605863169s", "200", 3, 45336},  // -3.25e-12 from a half
      {"44d10m8.510750733s", "200", 3, 139355},  // -3.58e-12 from a half
      {"8d19m1.764324018s", "200", 3, 28930},  // -4.46e-12 from a half
      {"17d48m15.466869156s", "5", 6, 1528833},  // -5.74e-11 from a half
      {"19d24m4.585345081s", "5", 6, 1660910},  // -1.18e-10 from a half
      {"12d31m40.420447777s", "5", 6, 1084574},  // -1.38e-10 from a half
      {"40d50m29.663686864s", "5", 6, 3269848},  // -1.56e-10 from a half
      {"45d10m11.532506591s", "2.5", 9, 1773000239},  // -4.69e-9 from a half
      {"30d30m14.771598686s", "2.5", 9, 1269000168},  // 9.43e-9 from a half
      {"41d51m4.796844391s", "2.5", 9, 1668000225},  // 2.53e-8 from a half
      {"38d41m48.748485609s", "2.5", 9, 1563000209},  // -3.16e-8 from a half
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.angle) + " on " + c.bar);
    Angle a;
    ASSERT_EQ(read_angle(c.angle, &a), nullptr);
    const ParsedDecimal bar = parse_decimal(c.bar, false);
    std::int64_t height = -1;
    ASSERT_TRUE(sine_height(a, bar.value, c.places, &height));
    EXPECT_EQ(height, c.height);
  }
  // A bar too long for its units at the place.
  Angle a;
  ASSERT_EQ(read_angle("45", &a), nullptr);
  std::int64_t height;
  EXPECT_FALSE(sine_height(a, {1'000'000'000'000'000'000, 0}, 1, &height));
}

TEST(AngleTest, TheAngleAStackGives) {
  // 2.5 on a 5 bar is 30 degrees; 1.0826 of the 81-piece set for
  // 12d30m15s gives 12d30m17.0s, 1.98 seconds over.
  EXPECT_NEAR(static_cast<double>(stack_angle_seconds(25000, 50000)), 108000.0, 1e-9);
  Angle asked;
  ASSERT_EQ(read_angle("12d30m15s", &asked), nullptr);
  const long double got = stack_angle_seconds(10826, 50000);
  EXPECT_EQ(hundredths(got - angle_seconds(asked)), 198);
  std::string shown;
  append_dms(&shown, got);
  EXPECT_EQ(shown, "12d30m17.0s");
  // A stack as high as the bar or higher stands at 90 degrees; near it
  // the angle is still accurate (a unit below 5 is 1304.54 seconds below).
  EXPECT_EQ(stack_angle_seconds(50000, 50000), 324000.0L);
  EXPECT_EQ(stack_angle_seconds(50001, 50000), 324000.0L);
  EXPECT_NEAR(static_cast<double>(324000 - stack_angle_seconds(49999, 50000)), 1304.5354, 0.0001);
  // Tenths of a second carried into the minutes and degrees.
  shown.clear();
  append_dms(&shown, 3599.96L);
  EXPECT_EQ(shown, "1d0m0.0s");
}

// Angles of angle gage blocks: the forms of read_angle of any size, and
// minutes or seconds alone, exactly in seconds with the places the text
// fixes.
TEST(AngleTest, ReadsArcSecondsInEveryForm) {
  struct Case {
    const char* text;
    std::int64_t units;
    int places, written;
  };
  const Case cases[] = {
      {"30", 108000, 0, 0},
      {"45d", 162000, 0, 0},
      {"12d30m15s", 45015, 0, 0},
      {"12\xC2\xB0" "30'15\"", 45015, 0, 0},
      {"12:30:15", 45015, 0, 0},
      {"12d30m", 45000, 0, 0},
      {"30'", 1800, 0, 0},
      {"30m", 1800, 0, 0},
      {"20\"", 20, 0, 0},
      {"20s", 20, 0, 0},
      {"30m15s", 1815, 0, 0},
      {"30'15\"", 1815, 0, 0},
      {"90'", 5400, 0, 0},       // minutes alone may pass 60
      {"99d59m59s", 359999, 0, 0},
      {"120", 432000, 0, 0},     // degrees beyond 90
      {"2777777558333d18m40s", 9999999210000000 - 80, 0, 0},  // a first part past 10^12
      {"277777777777777d46m40s", 1000000000000000000, 0, 0},
      {"0", 0, 0, 0},
      {"0s", 0, 0, 0},
      {"20.5s", 205, 1, 1},
      {"20.50s", 205, 1, 2},     // trailing zeros fix a finer place
      {"1.5'", 90, 0, 0},        // 10^-1 minute is 6 seconds
      {"1.05'", 63, 0, 1},       // 10^-2 minute is 0.6 seconds
      {"1.25'", 75, 0, 1},
      {"12.5", 45000, 0, 0},
      {"12.001", 432036, 1, 1},  // 10^-3 degree is 3.6 seconds
      {"12.0000", 43200, 0, 2},
      {"0d0m0.000000001s", 1, 9, 9},
      {"12:30:15.25", 4501525, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ArcSeconds a;
    ASSERT_EQ(read_arc_seconds(c.text, &a), nullptr);
    EXPECT_EQ(a.seconds.units, c.units);
    EXPECT_EQ(a.seconds.places, c.places);
    EXPECT_EQ(a.written_places, c.written);
  }
}

TEST(AngleTest, BadArcSeconds) {
  struct Case {
    const char* text;
    const char* what;
  };
  const Case cases[] = {
      {"", "not an angle"},
      {"x", "not an angle"},
      {"+30", "not an angle"},
      {"12d15s", "not an angle"},      // minutes left out between
      {"30s15m", "not an angle"},
      {"12d30m15", "not an angle"},
      {"30m15", "not an angle"},
      {"12.5d30m", "not an angle"},
      {"12d30'", "not an angle"},      // letters and symbols mixed
      {"30m 15s", "not an angle"},
      {"1:2:3:4", "not an angle"},
      {"12:", "not an angle"},
      {"s", "not an angle"},
      {"'", "not an angle"},
      {"12d60m", "minutes not below 60"},
      {"1d30m60s", "seconds not below 60"},
      {"30m60s", "seconds not below 60"},
      {"1:0:59.9999999999", "more than 9 decimal places"},
      {"99999999999999999999d", "too large"},
      {"999999999999999d", "too large"},  // past 10^18 seconds
      {"277777777777777d46m41s", "too large"},
      {"99999999999999999999999d0m", "too large"},
      {"-5s", "below 0"},
      {"-12d30m", "below 0"},
      {"-x", "not an angle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ArcSeconds a;
    const char* what = read_arc_seconds(c.text, &a);
    ASSERT_NE(what, nullptr);
    EXPECT_STREQ(what, c.what);
  }
}

// Each angle written from its first part that is not 0 to its last, and
// read back as the same seconds.
TEST(AngleTest, WritesArcSecondsAsTheyAreRead) {
  struct Case {
    std::int64_t units;
    int places;
    const char* text;
  };
  const Case cases[] = {
      {45015, 0, "12d30m15s"}, {54000, 0, "15d"},       {1800, 0, "30m"},      {20, 0, "20s"},
      {3605, 0, "1d0m5s"},     {1815, 0, "30m15s"},     {205, 1, "20.5s"},     {0, 0, "0s"},
      {-10800, 0, "-3d"},      {-5, 0, "-5s"},          {360005, 1, "10d0m0.5s"}, {359999, 0, "99d59m59s"},
      {36000, 2, "6m"},        {1, 9, "0.000000001s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string shown;
    append_arc(&shown, c.units, c.places);
    EXPECT_EQ(shown, c.text);
    if (c.units < 0) continue;
    ArcSeconds back;
    ASSERT_EQ(read_arc_seconds(shown, &back), nullptr);
    std::int64_t units = 0;
    ASSERT_TRUE(scale_to(back.seconds, c.places, &units));
    EXPECT_EQ(units, c.units);
  }
}

}  // namespace
}  // namespace gagestack
