#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "mip/extraction/aux_objects.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/expr/piecewise.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

QorNumArray nums(QorEnv e, const std::vector<double>& w) {
  QorNumArray a(e, 0);
  for (double v : w) a.add(v);
  return a;
}
QorNumExprArg ex(QorNumVar v) { return QorNumExprArg(v.getImpl()); }

// A function in slope form and the argument's bounds.
struct Pwl {
  std::vector<double> points, slopes;
  double a, fa, lb, ub;
  double at(double x) const {
    return QorPiecewiseSlopeValue((long)points.size(), points.data(), slopes.data(), a, fa, x);
  }
};

// y = f(x) by hand: the points of f over [lb, ub], one weight each, and one
// binary per segment that admits the weights of its two ends.
QorNumVar byHand(QorEnv e, QorModel& m, QorNumVar x, const Pwl& f) {
  std::vector<double> px{f.lb};
  for (double p : f.points)
    if (p > f.lb && p < f.ub) px.push_back(p);
  px.push_back(f.ub);
  QorNumVar y(e, -1e9, 1e9, QORFLOAT, "y");
  QorNumExpr sx(e, 0.0), sy(e, 0.0), one(e, 0.0), segments(e, 0.0);
  std::vector<QorNumVar> w, z;
  for (size_t k = 0; k < px.size(); ++k) w.push_back(QorNumVar(e, 0, 1, QORFLOAT));
  for (size_t k = 0; k + 1 < px.size(); ++k) z.push_back(QorNumVar(e, 0, 1, QORBOOL));
  for (size_t k = 0; k < px.size(); ++k) {
    sx += px[k] * ex(w[k]);
    sy += f.at(px[k]) * ex(w[k]);
    one += ex(w[k]);
    QorNumExpr near(e, 0.0);
    if (k > 0) near += ex(z[k - 1]);
    if (k < z.size()) near += ex(z[k]);
    m.add(ex(w[k]) - near <= 0.0);
  }
  for (QorNumVar& b : z) segments += ex(b);
  m.add(sx - ex(x) == 0.0);
  m.add(sy - ex(y) == 0.0);
  m.add(one == 1.0);
  m.add(segments == 1.0);
  return y;
}

double solve(bool withPwl, const Pwl& f, QorObjective::Sense sense, double extraX, std::string* lp = nullptr) {
  QorEnv env;
  double obj = 0;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorModel m(env);
    QorNumVar x(env, f.lb, f.ub, QORFLOAT, "x");
    QorNumExprArg fx = withPwl ? QorPiecewiseLinear(ex(x), nums(env, f.points), nums(env, f.slopes), f.a, f.fa)
                               : QorNumExprArg(byHand(env, m, x, f).getImpl());
    m.add(x);
    m.add(QorObjective(env, fx + extraX * ex(x), sense));
    vorax.extract(m);
    EXPECT_TRUE(vorax.solve());
    obj = vorax.getObjValue();
    if (lp) {
      std::string path = ::testing::TempDir() + "piecewise_extraction_test.lp";
      vorax.getImpl()->exportModel(path.c_str());
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      *lp = text.str();
      std::remove(path.c_str());
    }
    vorax.end();
  }
  env.end();
  return obj;
}

TEST(PiecewiseExtraction, OptimaMatchTheirBinaryTwins) {
  struct Case {
    const char* title;
    Pwl f;
    QorObjective::Sense sense;
    double extraX;
    double expected;
  };
  const Case cases[] = {
      {"convex, minimised", {{2, 5}, {-1, 0.5, 2}, 2, 1, -10, 10}, QorObjective::Minimize, 0, 1},
      {"convex, minimised with a pull to the right", {{2, 5}, {-1, 0.5, 2}, 2, 1, -10, 10}, QorObjective::Minimize,
       -1, -2.5},
      {"non-convex, maximised: the first peak", {{1, 4}, {2, -1, 1}, 0, 0, 0, 6}, QorObjective::Maximize, 0, 2},
      {"non-convex, minimised: the valley", {{1, 4}, {2, -1, 1}, 0, 0, 0, 6}, QorObjective::Minimize, 0, -1},
      {"non-convex, maximised with a push: the far end", {{1, 4}, {2, -1, 1}, 0, 0, 0, 6},
       QorObjective::Maximize, 0.6, 4.6},
      {"anchor outside the bounds", {{1, 4}, {2, -1, 1}, 10, 3, 0, 6}, QorObjective::Maximize, 0, 0},
  };
  for (const Case& c : cases) {
    double withPwl = solve(true, c.f, c.sense, c.extraX);
    double twin = solve(false, c.f, c.sense, c.extraX);
    EXPECT_NEAR(c.expected, withPwl, 1e-6) << c.title;
    EXPECT_NEAR(twin, withPwl, 1e-6) << c.title;
  }
}

TEST(PiecewiseExtraction, OneColumnAndOneGeneralConstraintInSlopeForm) {
  std::string lp;
  solve(true, Pwl{{2, 5}, {-1, 0.5, 2}, 2, 1, -10, 10}, QorObjective::Minimize, 0, &lp);
  EXPECT_NE(std::string::npos, lp.find("PWL ( x ) anchor 2 1 breakpoints 2 5 slopes -1 0.5 2")) << lp;
}

TEST(PiecewiseExtraction, CoordinateFormReachesTheLibraryAsSlopes) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorModel m(env);
    QorNumVar x(env, 0, 3, QORFLOAT, "x");
    // 0 at 0, 1 at 1, 4 at 2: maximised at the right end, 4 + (3 - 2) * 0.
    QorNumExprArg f = QorPiecewiseLinear(ex(x), 0.0, nums(env, {0, 1, 2}), nums(env, {0, 1, 4}), 0.0);
    m.add(QorObjective(env, f - 0.5 * ex(x), QorObjective::Maximize));
    vorax.extract(m);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(3.0, vorax.getObjValue(), 1e-6);
    EXPECT_NEAR(2.0, vorax.getValue(x), 1e-6);
    vorax.end();
  }
  env.end();
}

TEST(PiecewiseExtraction, ATermInAConstraintIsTiedToItsArgument) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorModel m(env);
    QorNumVar x(env, 0, 10, QORFLOAT, "x");
    // Cost 1 per unit up to 4, then 3: a budget of 10 buys 6 units.
    QorNumExprArg cost = QorPiecewiseLinear(ex(x), nums(env, {4}), nums(env, {1, 3}), 0, 0);
    m.add(cost <= 10.0);
    m.add(QorObjective(env, ex(x), QorObjective::Maximize));
    vorax.extract(m);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(6.0, vorax.getObjValue(), 1e-6);
    vorax.end();
  }
  env.end();
}

TEST(PiecewiseExtraction, DecreasingBreakpointsAreRefusedNotSolved) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorModel m(env);
    QorNumVar x(env, 0, 10, QORFLOAT, "x");
    QorNumExprArg f = QorPiecewiseLinear(ex(x), nums(env, {5, 1}), nums(env, {1, 2, 3}), 0, 0);
    m.add(QorObjective(env, f, QorObjective::Minimize));
    bool refused = false;
    try {
      vorax.extract(m);
      refused = vorax.getImpl()->getExtractorManager()->getFailedList().num > 0;
    } catch (QorException&) {
      refused = true;
    }
    EXPECT_TRUE(refused);
    vorax.end();
  }
  env.end();
}

}  // namespace

namespace {

// The same function over an argument whose bounds are rows, not column
// bounds: the library cannot bound it, and the pieces are laid out in order.
double solveWithRowBounds(const Pwl& f, QorObjective::Sense sense, double extraX, bool columnBounds) {
  QorEnv env;
  double obj = 0;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorModel m(env);
    QorNumVar x = columnBounds ? QorNumVar(env, f.lb, f.ub, QORFLOAT, "x")
                               : QorNumVar(env, -HUGE_VAL, HUGE_VAL, QORFLOAT, "x");
    if (!columnBounds) {
      m.add(ex(x) >= f.lb);
      m.add(ex(x) <= f.ub);
    }
    QorNumExprArg fx = QorPiecewiseLinear(ex(x), nums(env, f.points), nums(env, f.slopes), f.a, f.fa);
    m.add(QorObjective(env, fx + extraX * ex(x), sense));
    vorax.extract(m);
    EXPECT_TRUE(vorax.solve());
    obj = vorax.getObjValue();
    vorax.end();
  }
  env.end();
  return obj;
}

TEST(PiecewiseExtraction, AnUnboundedArgumentGivesTheSameOptima) {
  struct Case {
    const char* title;
    Pwl f;
    QorObjective::Sense sense;
    double extraX;
    double expected;
  };
  const Case cases[] = {
      {"convex, minimised", {{2, 5}, {-1, 0.5, 2}, 2, 1, -10, 10}, QorObjective::Minimize, 0, 1},
      {"left ray used", {{3}, {-1, 1}, 3, 0, -10, 10}, QorObjective::Minimize, 2, -7},
      {"non-convex, the far end", {{2, 4}, {1, -1, 1}, 0, 0, 0, 10}, QorObjective::Maximize, 0, 6},
      {"non-convex, the first peak", {{2, 4}, {1, -1, 0.25}, 0, 0, 0, 10}, QorObjective::Maximize, 0, 2},
      {"a jump, from below", {{3, 3}, {0, 5, 0}, 0, 0, 0, 6}, QorObjective::Minimize, -1, -3},
      {"a jump, from above", {{3, 3}, {0, 5, 0}, 0, 0, 0, 6}, QorObjective::Maximize, -1, 2},
      {"no breakpoint", {{}, {2}, 1, 3, -4, 4}, QorObjective::Maximize, 0, 9},
  };
  for (const Case& c : cases) {
    double rays = solveWithRowBounds(c.f, c.sense, c.extraX, false);
    double bounded = solveWithRowBounds(c.f, c.sense, c.extraX, true);
    EXPECT_NEAR(c.expected, rays, 1e-6) << c.title;
    EXPECT_NEAR(bounded, rays, 1e-6) << c.title;
  }
}

}  // namespace

namespace {

TEST(PiecewiseExtraction, AnIntegerVariableWithoutBoundsIsUnbounded) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorModel m(env);
    QorNumVar k(env, 0, 9007199254740991.0, QORINT, "k");
    QorNumExprArg f = QorPiecewiseLinear(ex(k), nums(env, {3}), nums(env, {-2, 1}), 0, 0);
    m.add(ex(k) >= 1.0);
    m.add(QorObjective(env, f, QorObjective::Minimize));
    vorax.extract(m);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(-6, vorax.getObjValue(), 1e-6);
    EXPECT_NEAR(3, vorax.getValue(k), 1e-6);
    vorax.end();
  }
  env.end();
}

}  // namespace

namespace {

// Removing a row over a piecewise-linear term gives its general constraint
// and columns back; the model solves without it.
TEST(PiecewiseExtraction, RemovingTheRowLetsTheModelGo) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorModel m(env);
    QorNumVar x(env, 0, 10, QORFLOAT, "x");
    QorNumExprArg cost = QorPiecewiseLinear(ex(x), nums(env, {4}), nums(env, {1, 3}), 0, 0);
    QorRange budget = (cost <= 10.0);
    m.add(budget);
    m.add(QorObjective(env, ex(x), QorObjective::Maximize));
    vorax.extract(m);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(6.0, vorax.getObjValue(), 1e-6);
    m.remove(budget);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(10.0, vorax.getObjValue(), 1e-6);
    vorax.end();
  }
  env.end();
}

}  // namespace
