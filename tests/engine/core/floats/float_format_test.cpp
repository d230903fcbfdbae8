// Written forms of float intervals: the plain style with its infinities and
// the style that factors out the digits both bounds share; each bound is
// printed rounded outward and the caller's rounding direction survives.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/floats/float_format.h"

namespace {

std::string easy(double a, double b, int fixed, int precision = 6) {
  std::ostringstream out;
  out.precision(precision);
  QacZTRFormatEasy(a, b, out, fixed);
  return out.str();
}

std::string based(double a, double b, int fixed = 1) {
  std::ostringstream out;
  QacZTRFormatInterval(a, b, out, fixed);
  return out.str();
}

TEST(FloatFormatTest, PlainStyleRoundsEachBoundOutward) {
  EXPECT_EQ(easy(1, 2, 0), "[1.00000e+00..2.00000e+00]");
  EXPECT_EQ(easy(-HUGE_VAL, 0, 0), "(-Infinity..0.00000e+00]");
  EXPECT_EQ(easy(0, HUGE_VAL, 1), "[0.00000..+Infinity)");
  EXPECT_EQ(easy(1.0 / 3, 1.0 / 3, 1, 3), "[0.333..0.334]");
  EXPECT_EQ(easy(-1.0 / 3, -1.0 / 3, 1, 3), "[-0.334..-0.333]");
}

TEST(FloatFormatTest, FactoredStyleSharesTheCommonDigits) {
  struct Case {
    double a, b;
    const char* text;
  };
  const Case cases[] = {
      {1.234375, 1.236328125, "[1.23               + [0.4375e-2..0.6328125e-2]]"},
      {1.296875, 1.3046875, "[1.3                + [-0.3125e-2..+0.46875e-2]]"},
      {-0.5, 2, "[0.0 + [-0.5e-0..2.000000000000000000]]"},
      {1299.5, 1300.25, "[1300               + [-0.5..+0.25]]"},
      {1234.5, 1299.25, "[1200               + [34.5..99.25]]"},
      {-1.236328125, -1.234375, "[-1.23               + [-0.6328125e-2..-0.4375e-2]]"},
      {99.5, 100.5, "[100                + [-0.5..+0.5]]"},
      {0.09375, 0.15625, "[0                  + [0.9375e-1..0.15625]]"},
      {1.25, 1.2578125, "[1.25               + [0.0..0.78125e-2]]"},
      {0, 0, "[0]"},
  };
  for (const Case& c : cases) EXPECT_EQ(based(c.a, c.b), c.text) << c.a << " " << c.b;
  EXPECT_EQ(based(0, 0, 0), "[0.000000000000000000e+00]");
  // Scientific bounds fall back to the plain style.
  EXPECT_EQ(based(1, 2, 0), easy(1, 2, 0));
}

TEST(FloatFormatTest, TheCallersDirectionSurvives) {
  for (int direction : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD}) {
    std::fesetround(direction);
    based(1.296875, 1.3046875);
    easy(1, 2, 1);
    EXPECT_EQ(std::fegetround(), direction);
  }
  std::fesetround(FE_TONEAREST);
}

}  // namespace
