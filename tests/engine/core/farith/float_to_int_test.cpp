// Integer functions of a float expression: their bounds over x's range and
// the range they impose on x.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/farith/float_to_int.h"
#include "farith_fixture.h"

namespace {

using namespace kal_farith_test;
constexpr long M = 9007199254740991L;

using Build = std::function<QacZTRIntExp(QacZTRFloatExp)>;
const struct {
  const char* name;
  Build build;
} functions[] = {{"sign", QacSgn}, {"floor", QacFloor}, {"ceil", QacCeil}, {"round", QacRound}, {"toInt", QacFloatToInt}};

Build fn(const std::string& name) {
  for (const auto& f : functions)
    if (name == f.name) return f.build;
  throw std::invalid_argument(name);
}

TEST(FloatToInt, Bounds) {
  const struct {
    const char* fn;
    double lo, hi;
    long min, max;
  } cases[] = {
      {"floor", 2.5, 3.5, 2, 3},     {"ceil", 2.5, 3.5, 3, 4},      {"round", 2.5, 3.5, 3, 4},
      {"toInt", 2.5, 3.5, 3, 3},     {"sign", 2.5, 3.5, 1, 1},      {"round", -2.5, -2.5, -2, -2},
      {"toInt", 0.2, 0.8, 1, 0},     {"sign", -1, 0, -1, 0},        {"sign", 0, 0, 0, 0},
      {"floor", -Inf, Inf, -M, M},   {"ceil", -Inf, Inf, -M, M},    {"round", -Inf, Inf, -M, M},
      {"toInt", -Inf, Inf, -M, M},   {"floor", -0.5, 1e300, -1, M}, {"round", 1.49, 1.5, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fn) + " " + std::to_string(c.lo) + " " + std::to_string(c.hi));
    FloatModel model;
    QacZTRIntExp e = fn(c.fn)(model.var(c.lo, c.hi));
    EXPECT_EQ(c.min, e._getMin());
    EXPECT_EQ(c.max, e._getMax());
  }
}

TEST(FloatToInt, ImposedRanges) {
  const struct {
    const char* fn;
    double lo, hi;      // x before
    long a, b;          // imposed on the function
    double xlo, xhi;    // x after
    bool fails;
  } cases[] = {
      {"floor", -10, 10, 3, 3, 3, 4, false},
      {"ceil", -10, 10, 3, 3, 2, 3, false},
      {"round", -10, 10, 3, 3, 2.5, 3.5, false},
      {"toInt", -10, 10, 3, 3, 3, 3, false},
      {"toInt", -Inf, Inf, M, M, 9007199254740990.0, Inf, false},
      {"sign", -1, 0, 1, 1, 0, 0, true},
      {"sign", -1, 5, 1, 1, 0, 5, false},
      {"sign", -1, 5, 0, 0, 0, 0, false},
      {"sign", -1, 5, -1, -1, -1, 0, false},
      {"sign", 0, 5, -1, -1, 0, 0, true},
      {"sign", -1, 5, 2, 3, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fn) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
    FloatModel model;
    QacZTRFloatExpI* x = model.var(c.lo, c.hi);
    QacZTRIntExp e = fn(c.fn)(x);
    EXPECT_EQ(!c.fails, model.run([&] { e._setRange(c.a, c.b); }));
    if (c.fails) continue;
    if (std::string(c.fn) == "toInt" && c.a == M) {
      EXPECT_EQ(1.7976931348623157e308, x->_max);
      continue;
    }
    EXPECT_TRUE(hasRange(x, c.xlo, c.xhi));
  }
}

TEST(FloatToInt, DemonsFollowTheFloat) {
  FloatModel model;
  QacZTRFloatExpI* x = model.var(0, 10);
  QacZTRIntExp f = QacFloor(x);
  std::ostringstream out;
  f._display(out);
  EXPECT_EQ(0u, out.str().find("QacFloor("));
  QacZTRIntVarI* v = f.getImpl()->getVariable();
  ASSERT_NE(nullptr, v);
  ASSERT_TRUE(model.run([&] { x->setRange(2.5, 7.25); }));
  EXPECT_EQ(2, v->getMin());
  EXPECT_EQ(7, v->getMax());
}

}  // namespace
