// Float comparisons: ranges after posting on a table of small cases, the
// failures that only certain equalities cause, opposites and their written
// forms, and a randomized check that propagation keeps every sampled
// solution of small float and integer relations.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/floats/float_compare.h"
#include "engine/core/floats/int_float.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/int_handles.h"

namespace {

constexpr double Inf = HUGE_VAL;
const double m0 = QacZTRFloatMin;

struct Range {
  double lo, hi;
  bool operator==(const Range& o) const { return lo == o.lo && hi == o.hi; }
};
std::ostream& operator<<(std::ostream& out, const Range& r) { return out << "[" << r.lo << ", " << r.hi << "]"; }

using Build = std::function<QacZTRConstraint(QacZTRFloatExp, QacZTRFloatExp)>;

struct Case {
  const char* name;
  Range x, y;
  Build build;
  bool fails;
  Range xAfter, yAfter;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Fixture {
public:
  Fixture() { m._editMode = 0; }
  bool add(QacZTRConstraint c) {
    try {
      m.add(c.getImpl(), nullptr);
      return true;
    } catch (const QacZTRFailException&) {
      m.getQueue()->restore();
      return false;
    }
  }
  QacZTRFloatExp var(Range r) { return QacZTRNewFloatVar(&m, r.lo, r.hi); }
  QacZTRManagerI m{1, nullptr};
};

Range of(QacZTRFloatExp e) { return {e._getMin(), e._getMax()}; }

class FloatComparison : public ::testing::TestWithParam<Case> {};

TEST_P(FloatComparison, RangesAfterPosting) {
  const Case& c = GetParam();
  Fixture f;
  QacZTRFloatExp x = f.var(c.x), y = f.var(c.y);
  ASSERT_EQ(f.add(c.build(x, y)), !c.fails);
  if (c.fails) return;
  EXPECT_EQ(of(x), c.xAfter);
  EXPECT_EQ(of(y), c.yAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatComparison,
    ::testing::Values(
        Case{"Eq", {0, 5}, {3, 9}, [](auto x, auto y) { return x == y; }, false, {3, 5}, {3, 5}},
        Case{"EqDisjoint", {0, 1}, {2, 3}, [](auto x, auto y) { return x == y; }, true, {}, {}},
        Case{"NeqNeverCuts", {0, 10}, {3, 3}, [](auto x, auto y) { return x != y; }, false, {0, 10}, {3, 3}},
        Case{"NeqBothFixedAlike", {3, 3}, {3, 3}, [](auto x, auto y) { return x != y; }, true, {}, {}},
        Case{"Le", {0, 10}, {-5, 4}, [](auto x, auto y) { return x <= y; }, false, {0, 4}, {0, 4}},
        Case{"LeFails", {5, 10}, {-5, 4}, [](auto x, auto y) { return x <= y; }, true, {}, {}},
        Case{"Ge", {0, 10}, {-5, 4}, [](auto x, auto y) { return y >= x; }, false, {0, 4}, {0, 4}},
        Case{"LtKeepsBounds", {0, 4}, {0, 4}, [](auto x, auto y) { return x < y; }, false, {0, 4}, {0, 4}},
        Case{"LtFixedAlike", {2, 2}, {2, 2}, [](auto x, auto y) { return x < y; }, true, {}, {}},
        Case{"Gt", {0, 10}, {1, 4}, [](auto x, auto y) { return y > x; }, false, {0, 4}, {1, 4}},
        Case{"EqCst", {0, 10}, {0, 0}, [](auto x, auto) { return x == 2.5; }, false, {2.5, 2.5}, {0, 0}},
        Case{"EqCstOutside", {0, 1}, {0, 0}, [](auto x, auto) { return 2.0 == x; }, true, {}, {}},
        Case{"NeqCstNeverCuts", {0, 10}, {0, 0}, [](auto x, auto) { return x != 3.0; }, false, {0, 10}, {0, 0}},
        Case{"NeqCstFixed", {3, 3}, {0, 0}, [](auto x, auto) { return 3.0 != x; }, true, {}, {}},
        Case{"LeCst", {0, 10}, {0, 0}, [](auto x, auto) { return x <= 4.0; }, false, {0, 4}, {0, 0}},
        Case{"LeCstBelowFails", {5, 10}, {0, 0}, [](auto x, auto) { return x <= 4.0; }, true, {}, {}},
        Case{"CstGe", {0, 10}, {0, 0}, [](auto x, auto) { return 4.0 >= x; }, false, {0, 4}, {0, 0}},
        Case{"GeCst", {0, 10}, {0, 0}, [](auto x, auto) { return x >= 4.0; }, false, {4, 10}, {0, 0}},
        Case{"CstLe", {0, 10}, {0, 0}, [](auto x, auto) { return 4.0 <= x; }, false, {4, 10}, {0, 0}},
        Case{"LtCst", {0, 10}, {0, 0}, [](auto x, auto) { return x < 4.0; }, false, {0, 4}, {0, 0}},
        Case{"LtCstFixedAtC", {4, 4}, {0, 0}, [](auto x, auto) { return x < 4.0; }, true, {}, {}},
        Case{"GtCst", {0, 10}, {0, 0}, [](auto x, auto) { return x > 4.0; }, false, {4, 10}, {0, 0}},
        Case{"CstLt", {4, 4}, {0, 0}, [](auto x, auto) { return 4.0 < x; }, true, {}, {}},
        Case{"Null", {-1, 1}, {0, 0}, [](auto x, auto) { return QacNull(x); }, false, {-m0, m0}, {0, 0}},
        Case{"NullFails", {1, 2}, {0, 0}, [](auto x, auto) { return QacNull(x); }, true, {}, {}}));

TEST(FloatComparisonTest, NotNullCutsTheZeroIntervalOnceOneSideIsOutOfReach) {
  struct NotNull {
    Range x;
    bool fails;
    Range after;
  };
  const NotNull cases[] = {
      {{0, 1}, false, {m0, 1}}, {{-1, 0}, false, {-1, -m0}}, {{-m0, m0}, true, {}}, {{-1, 1}, false, {-1, 1}}};
  for (const NotNull& c : cases) {
    Fixture f;
    QacZTRFloatExp x = f.var(c.x);
    QacZTRConstraintI* null = QacNull(x).getImpl();
    ASSERT_EQ(f.add(null->getOpposite()), !c.fails) << c.x;
    if (!c.fails) {
      EXPECT_EQ(of(x), c.after);
    }
  }
}

TEST(FloatComparisonTest, ComparingAnExpressionWithItself) {
  Fixture f;
  QacZTRFloatExp x = f.var({0, 1});
  QacZTRConstraintI* yes = f.m.getTrueConstraint();
  EXPECT_EQ((x == x).getImpl(), yes);
  EXPECT_EQ((x <= x).getImpl(), yes);
  EXPECT_EQ((x >= x).getImpl(), yes);
  QacZTRConstraint lt = x < x;
  ASSERT_NE(lt.getImpl(), yes);
  ASSERT_TRUE(f.add(lt));
  f.m.pushState();
  try {
    x._setValue(0.5);
    ADD_FAILURE() << "x < x held for a fixed x";
  } catch (const QacZTRFailException&) {
    f.m.getQueue()->restore();
  }
  f.m.popState();
}

TEST(FloatComparisonTest, OppositesAndWrittenForms) {
  Fixture f;
  QacZTRFloatExp x = f.var({0, 1}), y = f.var({0, 1});
  x._setName("x");
  y._setName("y");
  f.m._floatDisplay = 9;  // names alone
  struct Form {
    QacZTRConstraint c;
    const char* text;
    const char* opposite;
  };
  const Form forms[] = {
      {x == y, "(x == y)", "(x != y)"},
      {x <= y, "(x <= y)", "(x > y)"},
      {x >= y, "(x >= y)", "(x < y)"},
      {x < y, "(x < y)", "(x >= y)"},
      {x > y, "(x > y)", "(x <= y)"},
      {x == 2.5, "(x == 2.5)", "(x != 2.5)"},
      {x <= 2.5, "(x <= 2.5)", "(2.5 < x)"},
      {2.5 >= x, "(2.5 >= x)", "(x > 2.5)"},
      {2.5 <= x, "(2.5 <= x)", "(x < 2.5)"},
      {x >= 2.5, "(x >= 2.5)", "(2.5 > x)"},
      {x < 2.5, "(x < 2.5)", "(2.5 <= x)"},
      {2.5 > x, "(2.5 > x)", "(x >= 2.5)"},
      {x > 2.5, "(x > 2.5)", "(2.5 >= x)"},
      {2.5 < x, "(2.5 < x)", "(x <= 2.5)"},
  };
  for (const Form& form : forms) {
    std::ostringstream text, opposite;
    form.c.getImpl()->display(text);
    form.c.getImpl()->getOpposite()->display(opposite);
    EXPECT_EQ(text.str(), form.text);
    EXPECT_EQ(opposite.str(), form.opposite) << form.text;
  }
}

TEST(FloatComparisonTest, TruthValuesFromTheBounds) {
  Fixture f;
  QacZTRFloatExp x = f.var({0, 1}), y = f.var({2, 3});
  EXPECT_TRUE((x == y).getImpl()->isViolated());
  EXPECT_TRUE((y <= x).getImpl()->isViolated());
  EXPECT_FALSE((x <= y).getImpl()->isViolated());
  EXPECT_TRUE((x <= y).getImpl()->getOpposite()->isViolated());
  EXPECT_TRUE((x == 5.0).getImpl()->isViolated());
  EXPECT_TRUE((x > 1.0).getImpl()->isViolated());
  EXPECT_TRUE((x < 0.0).getImpl()->isViolated());
  EXPECT_FALSE((x != 0.5).getImpl()->isViolated());
}

// Sample points on a grid of quarters inside random ranges: every pair that
// satisfies the relation survives propagation.
TEST(FloatComparisonTest, PropagationKeepsEverySampledSolution) {
  struct Relation {
    const char* name;
    bool intX;  // x is the float image of an integer variable
    Build build;
    std::function<bool(double, double)> holds;
  };
  const Relation relations[] = {
      {"x == y", false, [](auto x, auto y) { return x == y; }, [](double a, double b) { return a == b; }},
      {"x <= y", false, [](auto x, auto y) { return x <= y; }, [](double a, double b) { return a <= b; }},
      {"x < y", false, [](auto x, auto y) { return x < y; }, [](double a, double b) { return a < b; }},
      {"x >= y", false, [](auto x, auto y) { return x >= y; }, [](double a, double b) { return a >= b; }},
      {"x != y", false, [](auto x, auto y) { return x != y; }, [](double a, double b) { return a != b; }},
      {"x <= 1.25", false, [](auto x, auto) { return x <= 1.25; }, [](double a, double) { return a <= 1.25; }},
      {"x > 1.25", false, [](auto x, auto) { return x > 1.25; }, [](double a, double) { return a > 1.25; }},
      {"i == y", true, [](auto x, auto y) { return x == y; }, [](double a, double b) { return a == b; }},
      {"i <= y", true, [](auto x, auto y) { return x <= y; }, [](double a, double b) { return a <= b; }},
      {"i >= 1.5", true, [](auto x, auto) { return x >= 1.5; }, [](double a, double) { return a >= 1.5; }},
  };
  std::mt19937 rng(20261218);
  std::uniform_int_distribution<int> end(-8, 8);
  for (const Relation& r : relations) {
    SCOPED_TRACE(r.name);
    for (int round = 0; round < 200; ++round) {
      int a = end(rng), b = end(rng), c = end(rng), d = end(rng);
      if (a > b) std::swap(a, b);
      if (c > d) std::swap(c, d);
      Fixture f;
      QacZTRFloatExp x;
      if (r.intX) {
        a = a / 4 * 4;
        b = b / 4 * 4;
        x = QacZTRFloatExp(QacZTRIntExp(QacZTRNewIntVar(&f.m, a / 4, b / 4, nullptr)));
      } else {
        x = f.var({a / 4.0, b / 4.0});
      }
      QacZTRFloatExp y = f.var({c / 4.0, d / 4.0});
      std::vector<std::pair<double, double>> solutions;
      const int stepX = r.intX ? 4 : 1;
      for (int i = a; i <= b; i += stepX)
        for (int j = c; j <= d; ++j)
          if (r.holds(i / 4.0, j / 4.0)) solutions.emplace_back(i / 4.0, j / 4.0);
      const bool posted = f.add(r.build(x, y));
      if (!posted) {
        EXPECT_TRUE(solutions.empty()) << "[" << a << "," << b << "] [" << c << "," << d << "] / 4";
        continue;
      }
      for (auto [px, py] : solutions) {
        EXPECT_TRUE(x._isInDomain(px) && y._isInDomain(py)) << px << ", " << py;
      }
    }
  }
}

}  // namespace
