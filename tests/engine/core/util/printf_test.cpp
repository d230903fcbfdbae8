#include "engine/core/util/printf.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

namespace {

struct Range : QacFormatter {
  mutable int calls = 0;
  void write(std::ostream& s) const override {
    ++calls;
    s << "[1..3]";
  }
};

TEST(QacPrintf, Directives) {
  Range range;
  struct Case {
    const char* name;
    std::string got, want;
  };
  auto fmt = [](auto... args) {
    std::ostringstream s;
    QacPrintf(s, args...);
    return s.str();
  };
  Case cases[] = {
      {"plain text", fmt("no directives here"), "no directives here"},
      {"empty", fmt(""), ""},
      {"percent at end", fmt("50%"), "50%"},
      {"double percent", fmt("a%%b"), "a%b"},
      {"unknown keeps both and takes nothing", fmt("%x=%d", int64_t(7)), "%x=7"},
      {"most negative integer", fmt("%d", std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {"string", fmt("Unknown info name %s.", "Foo"), "Unknown info name Foo."},
      {"integral float", fmt("%f", 2.0), "2"},
      {"formatter", fmt("Interval variable '%w' is absent.", static_cast<const QacFormatter*>(&range)),
       "Interval variable '[1..3]' is absent."},
      {"mixed", fmt("Integer value %f outside of allowed range [%d,%d].", 3.5, int64_t(-2), int64_t(9)),
       "Integer value 3.5 outside of allowed range [-2,9]."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, c.got) << c.name;
  EXPECT_EQ(1, range.calls);
}

TEST(QacPrintf, NullFormatAndNullString) {
  std::ostringstream s;
  QacPrintf(s, nullptr);
  EXPECT_EQ("", s.str());
  EXPECT_TRUE(s.good());
  QacPrintf(s, "a%sb", static_cast<const char*>(nullptr));
  EXPECT_TRUE(s.bad());
}

TEST(QacPrintf, IntegerFollowsTheStreamState) {
  std::ostringstream s;
  s << std::hex;
  QacPrintf(s, "%d", int64_t(255));
  EXPECT_EQ("ff", s.str());
}

TEST(QacWriteEngineFloat, Forms) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-3.0, "-3"},
      {9007199254740991.0, "intmax"},
      {-9007199254740991.0, "intmin"},
      {4503599627370494.0, "intervalmax"},
      {-4503599627370494.0, "intervalmin"},
      {9007199254740990.0, "9007199254740990"},
      {inf, "inf"},
      {-inf, "-inf"},
      {0.1, "0.1"},
      {1.5, "1.5"},
      {1.0 / 3.0, "0.33333333333333331"},
      {1e300, "1e+300"},
  };
  for (const Case& c : cases) {
    std::ostringstream s;
    QacWriteEngineFloat(s, c.value);
    EXPECT_EQ(c.text, s.str()) << c.value;
  }
}

TEST(QacWriteEngineFloat, WritesUnderNearestAndRestoresTheCallersMode) {
  std::fesetround(FE_UPWARD);
  std::ostringstream s;
  QacWriteEngineFloat(s, 0.1);
  EXPECT_EQ(FE_UPWARD, std::fegetround());
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ("0.1", s.str());
}

}  // namespace
