#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "modelling/expr/convert_num.h"

namespace {

struct Case {
  double value;
  int precision;
  const char* text;
};

TEST(ConvertQorNum, PrintsTheShortText) {
  const Case cases[] = {
      {0, -1, "0"},
      {1, -1, "1"},
      {0.5, -1, "0.5"},
      {12.5, -1, "12.5"},
      {0.1 + 0.2, -1, "0.3"},
      {1.0 / 3, -1, "0.333333333333333"},
      {2.0 / 3, -1, "0.666666666666667"},
      {1e14, -1, "100000000000000"},
      {1e15, -1, "1e+15"},
      {99999999999999.98, -1, "100000000000000"},
      {1e-6, -1, "0.000001"},
      {1.5e-7, -1, "1.5e-7"},
      {-3.25, -1, "3.25"},
      {1e100, -1, "1e+100"},
      {DBL_MAX, -1, "1.79769313486232e+308"},
      {std::numeric_limits<double>::denorm_min(), -1, "4.94065645841247e-324"},
      {7.0, -1, "7"},
      {2.5, -1, "2.5"},
      {123456.789, -1, "123456.789"},
      {0.1, -1, "0.1"},
      {123.456, 2, "123"},
      {1234.5, 2, "1.23e+3"},
      {0.001234, 2, "0.00123"},
      {1234567, 3, "1.235e+6"},
      {7.0, 0, "7"},
      {7.0, 20, "7"},
      {0.25, 0, "0.25"},
      {0.126, 1, "0.13"},
  };
  for (const Case& c : cases) {
    char out[32];
    int status = 5;
    int n = convertQorNum(out, sizeof out, c.value, c.precision, &status);
    EXPECT_STREQ(c.text, out) << c.value << " precision " << c.precision;
    EXPECT_EQ((int)strlen(c.text), n) << c.value;
    EXPECT_EQ(0, status) << c.value;
  }
}

TEST(ConvertQorNum, NonFiniteValuesGiveAQuestionMark) {
  const double values[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::nan("")};
  for (double v : values) {
    char out[32];
    int status = 0;
    EXPECT_EQ(1, convertQorNum(out, sizeof out, v, -1, &status));
    EXPECT_STREQ("?", out);
    EXPECT_EQ(-1, status);
  }
}

TEST(ConvertQorNum, ExponentFormHonoursTheSize) {
  char out[32];
  int status = 0;
  int n = convertQorNum(out, 4, 1.5e-7, -1, &status);
  EXPECT_LT(n, 4);
  EXPECT_EQ('\0', out[n]);
}

}  // namespace
