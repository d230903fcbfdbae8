#include "engine/model/catalog/number_writer.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

namespace {

std::string written(double v) {
  std::ostringstream os;
  QacLaWriteFloat(os, v);
  return os.str();
}

struct FloatCase {
  double value;
  const char* text;
};

TEST(NumberWriter, WritesTheFixedForms) {
  const FloatCase cases[] = {
      {9007199254740991.0, "intmax"},
      {-9007199254740991.0, "intmin"},
      {4503599627370494.0, "intervalmax"},
      {-4503599627370494.0, "intervalmin"},
      {4503599627370495.0, "4503599627370495"},
      {9007199254740992.0, "9007199254740992"},
      {-9007199254740992.0, "-9007199254740992"},
      {3.0, "3"},
      {-0.0, "0"},
      {1e15, "1000000000000000"},
      {-17.0, "-17"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {DBL_MAX, "1.7976931348623157e+308"},
      {0.1, "0.1"},
      {2.5, "2.5"},
      {1e20, "1e+20"},
      {1e-07, "1e-07"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.33333333333333331"},
      {4.9406564584124654e-324, "4.94065645841247e-324"},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(written(c.value), c.text) << c.text;
  }
}

TEST(NumberWriter, IntegersUseTheSameNames) {
  const struct { int64_t v; const char* text; } cases[] = {
      {QacIntMax, "intmax"}, {QacIntMin, "intmin"}, {QorIntervalMax, "intervalmax"},
      {QorIntervalMin, "intervalmin"}, {QorIntervalMax + 1, "4503599627370495"}, {-5, "-5"}};
  for (const auto& c : cases) {
    std::ostringstream os;
    QacLaWriteInteger(os, c.v);
    EXPECT_EQ(os.str(), c.text);
  }
}

TEST(NumberWriter, EveryFiniteValueReadsBack) {
  const double values[] = {0.1,          1.0 / 3.0,    2.0 / 3.0, 1e-300, 123456.789,
                           -98765.4321e12, 5e-324,     DBL_MAX,   -DBL_MAX, 1e300 / 7.0,
                           9007199254740993.0, 0.7,    1.1,       std::nextafter(1.0, 2.0)};
  for (double v : values) {
    std::string text = written(v);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
}

TEST(NumberWriter, DirectedRoundingGivesTheSameTextAndComesBack) {
  const double values[] = {0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0, 1e-7, 123456.789};
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    for (double v : values) {
      std::string nearest = written(v);
      ASSERT_EQ(std::fesetround(mode), 0);
      std::string directed = written(v);
      EXPECT_EQ(std::fegetround(), mode);
      std::fesetround(FE_TONEAREST);
      EXPECT_EQ(directed, nearest);
    }
  }
}

TEST(NumberWriter, WriteIfExactRefusesTooFewDigits) {
  std::ostringstream os;
  EXPECT_FALSE(QacWriteFloatIfExact(os, 0.1 + 0.2, 15));
  EXPECT_EQ(os.str(), "");
  EXPECT_FALSE(QacWriteFloatIfExact(os, std::nan(""), 17));
  EXPECT_EQ(os.str(), "");
  EXPECT_TRUE(QacWriteFloatIfExact(os, 0.25, 15));
  EXPECT_EQ(os.str(), "0.25");
}

TEST(NumberWriter, ExactIntegerClassification) {
  EXPECT_TRUE(QacIsExactInteger(-0.0));
  EXPECT_TRUE(QacIsExactInteger(9007199254740991.0));
  EXPECT_FALSE(QacIsExactInteger(9007199254740992.0));
  EXPECT_FALSE(QacIsExactInteger(2.5));
  EXPECT_FALSE(QacIsExactInteger(std::nan("")));
  EXPECT_FALSE(QacIsExactInteger(std::numeric_limits<double>::infinity()));
}

}  // namespace
