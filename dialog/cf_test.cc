/*
 * Checks how cf classifies conversion specifications and how ndp finds the fewest decimals. The
 * classification tests capture standard output, because cf prints "cf ERROR" only for a
 * specification it refuses. They also check the printed text for both accepted and refused ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dialog/dialog.h"
#include "dialog/testing.h"

namespace dialog {
namespace {

struct ClassCase {
  const char* spec;
  std::int8_t cls;
};

// Letters combine by steps. "hf" is floating (CV_FLOAT), and h moves it two down to CV_LONG. In
// "hld", h takes two off CV_INT and l adds two back. "sc" is CV_CHAR because c is tested before s.
TEST(Cf, ClassifiesByLettersAnywhere) {
  const ClassCase cases[] = {
      {"lf", CV_DOUBLE},  {"f", CV_FLOAT},    {"%8.3lf", CV_DOUBLE}, {"d", CV_INT},
      {"i", CV_INT},      {"6d", CV_INT},     {"u", CV_UINT},        {"hd", CV_SHORT},
      {"hu", CV_USHORT},  {"ld", CV_LONG},    {"lu", CV_ULONG},      {"c", CV_CHAR},
      {"s", CV_STRING},   {"ls", CV_STRING},  {"sc", CV_CHAR},       {"Lf", CV_DOUBLE},
      {"le", CV_DOUBLE},  {"lg", CV_DOUBLE},  {"hld", CV_INT},       {"hlu", CV_UINT},
      {"du", CV_UINT},    {"df", CV_FLOAT},   {"ld feet", CV_DOUBLE}, {"hf", CV_LONG},
      {"hlf", CV_FLOAT},
  };
  for (const auto& c : cases) {
    testing::CaptureStdout out;
    EXPECT_EQ(cf(c.spec), c.cls) << c.spec;
    EXPECT_EQ(out.text(), "") << c.spec;
  }
}

TEST(Cf, UnknownSpecificationsAreReported) {
  for (const char* spec : {"x", "o", "%%", "", "l", "h"}) {
    testing::CaptureStdout out;
    EXPECT_EQ(cf(spec), CV_BAD) << spec;
    EXPECT_EQ(out.text(), "cf ERROR\n") << spec;
  }
}

struct PlacesCase {
  double value;
  const char* spec;
  std::int16_t places;
};

// For 1.0 / 3.0 the answer is 9: at eight decimals the read-back text misses by about 3.3e-9, and
// at nine by 3.3e-10, under the 1e-9 limit.
TEST(Ndp, FewestDecimalsThatReadBack) {
  const PlacesCase cases[] = {
      {0.104, "lf", 3},
      {3.6742, "lf", 4},
      {2.0, "lf", 0},
      {1234567.5, "lf", 1},
      {0.000012, "lf", 6},
      {1.0 / 3.0, "lf", 9},
      {0.000012, "le", 1},
      {0.000012, "lg", 2},
      {2.0, "lg", 0},
      {123456789012.345, "le", 10},
      {1e300, "lf", 0},  // a 301-digit text still fits
      {std::numeric_limits<double>::infinity(), "lf", 0},
      {std::nan(""), "lf", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ndp(&c.value, c.spec), c.places) << c.value << " " << c.spec;
}

TEST(Ndp, FloatsAreComparedInSinglePrecision) {
  const float tenth = 0.1f;
  EXPECT_EQ(ndp(&tenth, "f"), 1);
}

}  // namespace
}  // namespace dialog
