#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "mip/extraction/aux_columns_func.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/minmax_arrays.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

using Builder = std::function<QorModel(QorEnv, std::vector<QorNumVar>&)>;

struct Solved {
  bool ok = false;
  bool extracted = true;
  double obj = 0;
  std::vector<double> x;
};

Solved solveModel(const Builder& build) {
  QorEnv env;
  Solved out;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorFuncColumnExtractor::install(vorax.getImpl()->getExtractorManager());
    std::vector<QorNumVar> v;
    QorModel mod = build(env, v);
    for (QorNumVar& x : v) mod.add(x);
    try {
      vorax.extract(mod);
      out.ok = vorax.solve();
    } catch (const QorException& err) {
      if (getenv("FUNC_DEBUG")) err.print(std::cerr);
      out.extracted = false;
    }
    if (out.ok) {
      out.obj = vorax.getObjValue();
      for (QorNumVar& x : v) out.x.push_back(vorax.getValue(x));
    }
    vorax.end();
  }
  env.end();
  return out;
}

QorNumVar fvar(QorEnv e, double lb, double ub, const char* name) { return QorNumVar(e, lb, ub, QORFLOAT, name); }
QorNumVar ivar(QorEnv e, double lb, double ub, const char* name) { return QorNumVar(e, lb, ub, QORINT, name); }
QorNumVar bvar(QorEnv e, const char* name) { return QorNumVar(e, 0, 1, QORBOOL, name); }
QorNumExprArg ex(QorNumVar v) { return QorNumExprArg(v.getImpl()); }

struct PairCase {
  const char* name;
  Builder withFunctions;  // the model with abs, min, max or a square
  Builder byHand;         // the same model with binaries and big-M rows
  double obj;
};

// Function terms and their hand-written binary twins reach the same optimum.
TEST(FuncColumns, SolveToTheOptimumOfTheirBinaryTwins) {
  std::vector<PairCase> cases = {
      {"abs_minimised",  // min |x - 3| + |y + 1|, x + y >= 6, x, y in [0, 10]
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {fvar(e, 0, 10, "x"), fvar(e, 0, 10, "y")};
         m.add(ex(v[0]) + ex(v[1]) >= 6.0);
         m.add(QorObjective(e, QorAbs(ex(v[0]) - 3.0) + QorAbs(ex(v[1]) + 1.0), QorObjective::Minimize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {fvar(e, 0, 10, "x"), fvar(e, 0, 10, "y")};
         QorNumVar a = fvar(e, 0, 100, "a"), b = fvar(e, 0, 100, "b");
         m.add(ex(v[0]) + ex(v[1]) >= 6.0);
         m.add(ex(a) - ex(v[0]) >= -3.0);
         m.add(ex(a) + ex(v[0]) >= 3.0);
         m.add(ex(b) - ex(v[1]) >= 1.0);
         m.add(ex(b) + ex(v[1]) >= -1.0);
         m.add(QorObjective(e, ex(a) + ex(b), QorObjective::Minimize));
         return m;
       },
       4},
      {"abs_maximised",  // max |x - 2| over an integer x in [0, 5]: x = 5
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 5, "x")};
         m.add(QorObjective(e, QorAbs(ex(v[0]) - 2.0), QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 5, "x")};
         QorNumVar a = fvar(e, 0, 100, "a"), s = bvar(e, "s");
         // a <= x - 2 + 20 (1 - s), a <= 2 - x + 20 s
         m.add(ex(a) - ex(v[0]) + 20.0 * ex(s) <= 18.0);
         m.add(ex(a) + ex(v[0]) - 20.0 * ex(s) <= 2.0);
         m.add(QorObjective(e, ex(a), QorObjective::Maximize));
         return m;
       },
       3},
      {"integer_abs_in_a_row",  // |x - y| >= 3, x + y <= 7, max x - 2 y over integers in [0, 10]
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         QorIntExprArg d = QorIntExprArg(static_cast<QorIntExprI*>(v[0].getImpl())) -
                           QorIntExprArg(static_cast<QorIntExprI*>(v[1].getImpl()));
         m.add(QorNumExprArg(QorAbs(d)) >= 3.0);
         m.add(ex(v[0]) + ex(v[1]) <= 7.0);
         m.add(QorObjective(e, ex(v[1]) - 2.0 * ex(v[0]), QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         QorNumVar s = bvar(e, "s");
         m.add(ex(v[0]) - ex(v[1]) + 30.0 * ex(s) >= 3.0);   // s = 0: x - y >= 3
         m.add(ex(v[1]) - ex(v[0]) - 30.0 * ex(s) >= -27.0); // s = 1: y - x >= 3
         m.add(ex(v[0]) + ex(v[1]) <= 7.0);
         m.add(QorObjective(e, ex(v[1]) - 2.0 * ex(v[0]), QorObjective::Maximize));
         return m;
       },
       7},
      {"maximised_maximum",  // max max(x - 3, 2, y / 2), x + y <= 12
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {fvar(e, 0, 10, "x"), fvar(e, 0, 10, "y")};
         QorNumExprArray a(e, 0);
         a.add(ex(v[0]) - 3.0);
         a.add(QorNumExprArg(new (e.getImpl()) QorNumLinTermI(e.getImpl(), 2.0)));
         a.add(ex(v[1]) / 2.0);
         m.add(ex(v[0]) + ex(v[1]) <= 12.0);
         m.add(QorObjective(e, QorMax(a), QorObjective::Maximize));
         a.end();
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {fvar(e, 0, 10, "x"), fvar(e, 0, 10, "y")};
         QorNumVar t = fvar(e, -100, 100, "t"), b1 = bvar(e, "b1"), b2 = bvar(e, "b2"), b3 = bvar(e, "b3");
         m.add(ex(b1) + ex(b2) + ex(b3) == 1.0);
         m.add(ex(t) - ex(v[0]) + 50.0 * ex(b1) <= 47.0);  // b1: t <= x - 3
         m.add(ex(t) + 50.0 * ex(b2) <= 52.0);                // b2: t <= 2
         m.add(ex(t) - 0.5 * ex(v[1]) + 50.0 * ex(b3) <= 50.0);  // b3: t <= y / 2
         m.add(ex(v[0]) + ex(v[1]) <= 12.0);
         m.add(QorObjective(e, ex(t), QorObjective::Maximize));
         return m;
       },
       7},
      {"maximised_maximum_of_two",  // max max(x - 3, y / 2) + min(x, 4), x + y <= 12
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {fvar(e, 0, 10, "x"), fvar(e, 0, 10, "y")};
         m.add(ex(v[0]) + ex(v[1]) <= 12.0);
         m.add(QorObjective(e, QorMax(ex(v[0]) - 3.0, ex(v[1]) / 2.0) + QorMin(ex(v[0]), 4.0),
                            QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {fvar(e, 0, 10, "x"), fvar(e, 0, 10, "y")};
         QorNumVar t = fvar(e, -100, 100, "t"), s = fvar(e, -100, 4, "s"), b = bvar(e, "b");
         m.add(ex(t) - ex(v[0]) + 50.0 * ex(b) <= 47.0);        // b: t <= x - 3
         m.add(ex(t) - 0.5 * ex(v[1]) - 50.0 * ex(b) <= 0.0);   // not b: t <= y / 2
         m.add(ex(s) - ex(v[0]) <= 0.0);
         m.add(ex(v[0]) + ex(v[1]) <= 12.0);
         m.add(QorObjective(e, ex(t) + ex(s), QorObjective::Maximize));
         return m;
       },
       11},
      {"minimised_minimum_of_integers",  // min min(a, b, c), a + b + c = 9, all in [2, 5]
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 2, 5, "a"), ivar(e, 2, 5, "b"), ivar(e, 2, 5, "c")};
         QorIntVarArray a(e, 0);
         for (QorNumVar& x : v) a.add(QorIntVar(x.getImpl()));
         m.add(ex(v[0]) + ex(v[1]) + ex(v[2]) == 9.0);
         m.add(QorObjective(e, QorNumExprArg(QorMin(a)) + ex(v[0]), QorObjective::Minimize));
         a.end();
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 2, 5, "a"), ivar(e, 2, 5, "b"), ivar(e, 2, 5, "c")};
         QorNumVar t = fvar(e, 0, 10, "t");
         QorNumVar b1 = bvar(e, "b1"), b2 = bvar(e, "b2"), b3 = bvar(e, "b3");
         m.add(ex(b1) + ex(b2) + ex(b3) == 1.0);
         for (int k = 0; k < 3; ++k) m.add(ex(t) - ex(v[k]) <= 0.0);
         m.add(ex(t) - ex(v[0]) - 10.0 * ex(b1) >= -10.0);
         m.add(ex(t) - ex(v[1]) - 10.0 * ex(b2) >= -10.0);
         m.add(ex(t) - ex(v[2]) - 10.0 * ex(b3) >= -10.0);
         m.add(ex(v[0]) + ex(v[1]) + ex(v[2]) == 9.0);
         m.add(QorObjective(e, ex(t) + ex(v[0]), QorObjective::Minimize));
         return m;
       },
       4},
      {"square_of_a_sum_in_the_objective",  // min square(x + y - 4) + x, x, y in [0, 3]: y = 3, x = 1/2
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {fvar(e, 0, 3, "x"), fvar(e, 0, 3, "y")};
         m.add(QorObjective(e, QorSquare(ex(v[0]) + ex(v[1]) - 4.0) + ex(v[0]), QorObjective::Minimize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {fvar(e, 0, 3, "x"), fvar(e, 0, 3, "y")};
         QorNumExprArg d1 = ex(v[0]) + ex(v[1]) - 4.0, d2 = ex(v[0]) + ex(v[1]) - 4.0;
         m.add(QorObjective(e, d1 * d2 + ex(v[0]), QorObjective::Minimize));
         return m;
       },
       0.75},
  };
  for (const PairCase& c : cases) {
    Solved a = solveModel(c.withFunctions);
    Solved b = solveModel(c.byHand);
    EXPECT_TRUE(a.extracted) << c.name;
    ASSERT_TRUE(a.ok) << c.name;
    ASSERT_TRUE(b.ok) << c.name;
    EXPECT_NEAR(c.obj, a.obj, 1e-6) << c.name;
    EXPECT_NEAR(b.obj, a.obj, 1e-6) << c.name;
  }
}

// A function the library cannot take is refused at extraction, not solved wrongly.
TEST(FuncColumns, TranscendentalTermsCannotBeExtracted) {
  const std::vector<std::pair<const char*, std::function<QorNumExprArg(QorNumExprArg)>>> terms = {
      {"sin", [](QorNumExprArg x) { return QorSin(x); }},
      {"exp", [](QorNumExprArg x) { return QorExponent(x); }},
      {"log", [](QorNumExprArg x) { return QorLog(x); }},
      {"floor", [](QorNumExprArg x) { return QorFloor(x); }},
  };
  for (const auto& t : terms) {
    Solved s = solveModel([&](QorEnv e, std::vector<QorNumVar>& v) {
      QorModel m(e);
      v = {fvar(e, 1, 10, "x")};
      m.add(t.second(ex(v[0])) <= 0.5);
      m.add(QorObjective(e, ex(v[0]), QorObjective::Maximize));
      return m;
    });
    EXPECT_FALSE(s.extracted) << t.first;
  }
}

TEST(FuncColumns, BoundsOfTerms) {
  QorEnv env;
  QorNumVar x(env, -2, 5, QORFLOAT, "x"), y(env, 1, 3, QORINT, "y");
  struct Case {
    const char* name;
    QorNumExprArg term;
    double lb, ub;
  };
  QorNumExprArray pair(env, 0);
  pair.add(ex(x));
  pair.add(2.0 * ex(y));
  const Case cases[] = {
      {"sum", ex(x) - 3.0 * ex(y) + 1.0, -10, 3},
      {"abs across zero", QorAbs(ex(x)), 0, 5},
      {"abs below zero", QorAbs(ex(x) - 6.0), 1, 8},
      {"max", QorMax(pair), 2, 6},
      {"min", QorMin(pair), -2, 5},
      {"scaled", ex(x) * -2.0, -10, 4},
      {"pair max", QorMax(ex(x), 2.0 * ex(y)), 2, 6},
      {"max with a constant", QorMax(ex(x), 3.0), 3, 5},
      {"integer min with a constant", QorMin(QorIntExprArg(static_cast<QorIntExprI*>(y.getImpl())), 2L), 1, 2},
      {"unread", QorSin(ex(x)), -HUGE_VAL, HUGE_VAL},
  };
  for (const Case& c : cases) {
    double lb = 0, ub = 0;
    QorFuncExprBounds(c.term.getImpl(), lb, ub);
    EXPECT_EQ(c.lb, lb) << c.name;
    EXPECT_EQ(c.ub, ub) << c.name;
  }
  pair.end();
  env.end();
}

}  // namespace
