#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "mip/extraction/aux_columns.h"
#include "mip/extraction/aux_objects.h"
#include "mip/extraction/logical_extractor.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/change.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

constexpr double INF = 1e30;

using Builder = std::function<QorModel(QorEnv, std::vector<QorNumVar>&)>;

struct Solved {
  bool ok = false;
  double obj = 0;
  std::vector<double> x;
  int indicators = 0;
};

Solved solveModel(const Builder& build) {
  QorEnv env;
  Solved out;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    std::vector<QorNumVar> v;
    QorModel mod = build(env, v);
    for (QorNumVar& x : v) mod.add(x);  // every variable gets a column, used or not
    vorax.extract(mod);
    out.indicators = vorax.getImpl()->getVoraxNindicators();
    out.ok = vorax.solve();
    if (out.ok) {
      out.obj = vorax.getObjValue();
      for (QorNumVar& x : v) out.x.push_back(vorax.getValue(x));
    }
    vorax.end();
  }
  env.end();
  return out;
}

QorNumVar ivar(QorEnv e, double lb, double ub, const char* name) { return QorNumVar(e, lb, ub, QORINT, name); }
QorNumVar bvar(QorEnv e, const char* name) { return QorNumVar(e, 0, 1, QORBOOL, name); }
QorNumExprArg ex(QorNumVar v) { return QorNumExprArg(v.getImpl()); }
QorNumExprArg ex(QorConstraint c) { return QorNumExprArg(c.getImpl()); }

struct PairCase {
  const char* name;
  Builder logical;  // the model with logical constraints
  Builder byHand;   // the same model with binaries and big-M rows
  double obj;
};

// Logical models and their hand-written binary twins reach the same optimum.
TEST(LogicalModels, SolveToTheOptimumOfTheirBinaryTwins) {
  std::vector<PairCase> cases = {
      {"implication",  // (y >= 5) => (x <= 1), x + y <= 12, max x + 2y
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         m.add(ex(v[0]) + ex(v[1]) <= 12.0);
         m.add(QorIfThen(e, ex(v[1]) >= 5.0, ex(v[0]) <= 1.0));
         m.add(QorObjective(e, ex(v[0]) + 2.0 * ex(v[1]), QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         QorNumVar b = bvar(e, "b");
         m.add(ex(v[0]) + ex(v[1]) <= 12.0);
         m.add(ex(v[1]) - 6.0 * ex(b) <= 4.0);  // y >= 5 forces b
         m.add(ex(v[0]) + 9.0 * ex(b) <= 10.0);  // b forces x <= 1
         m.add(QorObjective(e, ex(v[0]) + 2.0 * ex(v[1]), QorObjective::Maximize));
         return m;
       },
       21},
      {"disjunction",  // (x <= 3) || (y <= 3), max x + y
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         m.add((ex(v[0]) <= 3.0) || (ex(v[1]) <= 3.0));
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]), QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         QorNumVar b = bvar(e, "b");
         m.add(ex(v[0]) - 7.0 * ex(b) <= 3.0);
         m.add(ex(v[1]) + 7.0 * ex(b) <= 10.0);
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]), QorObjective::Maximize));
         return m;
       },
       13},
      {"negation",  // !(x + y >= 15), max x + y
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         m.add(QorNot(ex(v[0]) + ex(v[1]) >= 15.0));
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]), QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         m.add(ex(v[0]) + ex(v[1]) <= 14.0);
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]), QorObjective::Maximize));
         return m;
       },
       14},
      {"difference_from_the_top",  // x != 7 over 0..7, max x
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 7, "x")};
         m.add(QorNot(ex(v[0]) == 7.0));
         m.add(QorObjective(e, ex(v[0]) + 0.0, QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 7, "x")};
         m.add(ex(v[0]) <= 6.0);
         m.add(QorObjective(e, ex(v[0]) + 0.0, QorObjective::Maximize));
         return m;
       },
       6},
      {"difference_in_the_middle",  // x != 7 over 7..9, min x
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 7, 9, "x")};
         m.add(QorNot(ex(v[0]) == 7.0));
         m.add(QorObjective(e, ex(v[0]) + 0.0, QorObjective::Minimize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 8, 9, "x")};
         m.add(QorObjective(e, ex(v[0]) + 0.0, QorObjective::Minimize));
         return m;
       },
       8},
      {"count_of_true_constraints",  // sum(i) (x[i] >= 3) >= 2, min sum x[i]
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 5, "x1"), ivar(e, 0, 5, "x2"), ivar(e, 0, 5, "x3")};
         QorNumExpr count(e, 0.0);
         for (QorNumVar& x : v) count += ex(ex(x) >= 3.0);
         m.add(count >= 2.0);
         count.end();
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]) + ex(v[2]), QorObjective::Minimize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 5, "x1"), ivar(e, 0, 5, "x2"), ivar(e, 0, 5, "x3")};
         std::vector<QorNumVar> b = {bvar(e, "b1"), bvar(e, "b2"), bvar(e, "b3")};
         for (int i = 0; i < 3; ++i) m.add(ex(v[i]) - 3.0 * ex(b[i]) >= 0.0);
         m.add(ex(b[0]) + ex(b[1]) + ex(b[2]) >= 2.0);
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]) + ex(v[2]), QorObjective::Minimize));
         return m;
       },
       6},
      {"conjunction_as_a_value",  // max 10 (x >= 2 && y >= 2) - x - y
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         QorAnd both = (ex(v[0]) >= 2.0) && (ex(v[1]) >= 2.0);
         m.add(QorObjective(e, 10.0 * ex(both) - ex(v[0]) - ex(v[1]), QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         QorNumVar b = bvar(e, "b");
         m.add(ex(v[0]) - 2.0 * ex(b) >= 0.0);
         m.add(ex(v[1]) - 2.0 * ex(b) >= 0.0);
         m.add(QorObjective(e, 10.0 * ex(b) - ex(v[0]) - ex(v[1]), QorObjective::Maximize));
         return m;
       },
       6},
      {"equivalence",  // (x >= 5) == (y >= 5), max x - y
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         m.add(ex(ex(v[0]) >= 5.0) == ex(ex(v[1]) >= 5.0));
         m.add(QorObjective(e, ex(v[0]) - ex(v[1]), QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         QorNumVar b = bvar(e, "b");  // both at least 5, or both at most 4
         m.add(ex(v[0]) - 5.0 * ex(b) >= 0.0);
         m.add(ex(v[1]) - 5.0 * ex(b) >= 0.0);
         m.add(ex(v[0]) - 6.0 * ex(b) <= 4.0);
         m.add(ex(v[1]) - 6.0 * ex(b) <= 4.0);
         m.add(QorObjective(e, ex(v[0]) - ex(v[1]), QorObjective::Maximize));
         return m;
       },
       5},
      {"implication_from_an_equality",  // (x == 3) => (y == 0), max 5x + y
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 3, "x"), ivar(e, 0, 4, "y")};
         m.add(QorIfThen(e, ex(v[0]) == 3.0, ex(v[1]) == 0.0));
         m.add(QorObjective(e, 5.0 * ex(v[0]) + ex(v[1]), QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 3, "x"), ivar(e, 0, 4, "y")};
         QorNumVar b = bvar(e, "b");  // b = (x == 3) given x <= 3
         m.add(ex(v[0]) - ex(b) <= 2.0);
         m.add(ex(v[1]) + 4.0 * ex(b) <= 4.0);
         m.add(QorObjective(e, 5.0 * ex(v[0]) + ex(v[1]), QorObjective::Maximize));
         return m;
       },
       15},
      {"negated_disjunction",  // !((x <= 2) || (y <= 2)), min x + y
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 10, "x"), ivar(e, 0, 10, "y")};
         m.add(QorNot((ex(v[0]) <= 2.0) || (ex(v[1]) <= 2.0)));
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]), QorObjective::Minimize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 3, 10, "x"), ivar(e, 3, 10, "y")};
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]), QorObjective::Minimize));
         return m;
       },
       6},
      {"unbounded_condition",  // x, y >= 0 unbounded, x >= 6, (x >= 5) => (y >= 2), min x + y
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {QorNumVar(e, 0, INF, QORFLOAT, "x"), QorNumVar(e, 0, INF, QORFLOAT, "y")};
         m.add(ex(v[0]) >= 6.0);
         m.add(QorIfThen(e, ex(v[0]) >= 5.0, ex(v[1]) >= 2.0));
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]), QorObjective::Minimize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {QorNumVar(e, 6, INF, QORFLOAT, "x"), QorNumVar(e, 2, INF, QORFLOAT, "y")};
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]), QorObjective::Minimize));
         return m;
       },
       8},
      {"unbounded_comparison_of_two_variables",  // x = 4, (x >= y) => (w >= 3), min y + w
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {QorNumVar(e, 4, 4, QORFLOAT, "x"), QorNumVar(e, 0, INF, QORFLOAT, "y"),
              QorNumVar(e, 0, INF, QORFLOAT, "w")};
         m.add(QorIfThen(e, ex(v[0]) >= ex(v[1]), ex(v[2]) >= 3.0));
         m.add(QorObjective(e, ex(v[1]) + ex(v[2]), QorObjective::Minimize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {QorNumVar(e, 4, 4, QORFLOAT, "x"), QorNumVar(e, 0, INF, QORFLOAT, "y"),
              QorNumVar(e, 3, INF, QORFLOAT, "w")};
         m.add(QorObjective(e, ex(v[1]) + ex(v[2]), QorObjective::Minimize));
         return m;
       },
       3},
      {"maximum_as_a_value",  // y >= max(a, b) with a = 3, b = 5, min y
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {QorNumVar(e, 3, 3, QORFLOAT, "a"), QorNumVar(e, 5, 5, QORFLOAT, "b"),
              QorNumVar(e, -INF, INF, QORFLOAT, "y")};
         m.add(ex(v[2]) - QorMax(ex(v[0]), ex(v[1])) >= 0.0);
         m.add(QorObjective(e, ex(v[2]) + 0.0, QorObjective::Minimize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {QorNumVar(e, 3, 3, QORFLOAT, "a"), QorNumVar(e, 5, 5, QORFLOAT, "b"),
              QorNumVar(e, -INF, INF, QORFLOAT, "y")};
         m.add(ex(v[2]) - ex(v[0]) >= 0.0);
         m.add(ex(v[2]) - ex(v[1]) >= 0.0);
         m.add(QorObjective(e, ex(v[2]) + 0.0, QorObjective::Minimize));
         return m;
       },
       5},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    Solved a, b;
    int stage = 0;
    try {
      a = solveModel(c.logical);
      stage = 1;
      b = solveModel(c.byHand);
    } catch (QorException& ex) {
      std::ostringstream os;
      ex.print(os);
      ADD_FAILURE() << (stage ? "by hand: " : "logical: ") << os.str();
      continue;
    }
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(b.ok);
    EXPECT_NEAR(a.obj, c.obj, 1e-6);
    EXPECT_NEAR(b.obj, c.obj, 1e-6);
  }
}

TEST(LogicalModels, ImplicationBindsTheSolution) {
  // (x >= 5) => (y <= 2), x != 7, !(y == 1) || x <= 3, x + y <= 12, x in 0..7,
  // max 4x + y: x = 6, y = 2 (x = 7 is out, x = 4, y = 8 gives 24).
  Solved s = solveModel([](QorEnv e, std::vector<QorNumVar>& v) {
    QorModel m(e);
    v = {ivar(e, 0, 7, "x"), ivar(e, 0, 10, "y")};
    m.add(QorIfThen(e, ex(v[0]) >= 5.0, ex(v[1]) <= 2.0));
    m.add(QorNot(ex(v[0]) == 7.0));
    m.add(QorNot(ex(v[1]) == 1.0) || (ex(v[0]) <= 3.0));
    m.add(ex(v[0]) + ex(v[1]) <= 12.0);
    m.add(QorObjective(e, 4.0 * ex(v[0]) + ex(v[1]), QorObjective::Maximize));
    return m;
  });
  ASSERT_TRUE(s.ok);
  EXPECT_NEAR(s.obj, 26, 1e-6);
  EXPECT_NEAR(s.x[0], 6, 1e-6);
  EXPECT_NEAR(s.x[1], 2, 1e-6);
  EXPECT_GT(s.indicators, 0);
}

TEST(LogicalModels, InfeasibleLogicIsReportedAsSuch) {
  // x >= 1 and (x >= 1) => (x <= 0): no solution.
  Solved s = solveModel([](QorEnv e, std::vector<QorNumVar>& v) {
    QorModel m(e);
    v = {ivar(e, 0, 5, "x")};
    m.add(ex(v[0]) >= 1.0);
    m.add(QorIfThen(e, ex(v[0]) >= 1.0, ex(v[0]) <= 0.0));
    m.add(QorObjective(e, ex(v[0]) + 0.0, QorObjective::Minimize));
    return m;
  });
  EXPECT_FALSE(s.ok);
}

// Random logical models over three small integer variables against an
// enumeration of every point.
struct RandomLogic {
  explicit RandomLogic(unsigned seed) : state(seed * 2654435761u + 1) {}
  unsigned next(unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  }
  using Test = std::function<bool(const int*)>;
  // A comparison of a variable (or a sum of two) with a constant.
  QorConstraint atom(const std::vector<QorNumVar>& v, Test& test) {
    int a = next(3), b = next(3), op = next(4), k = next(4);
    bool pair = next(3) == 0;
    if (pair) k += 2;
    QorNumExprArg lhs = pair ? ex(v[a]) + ex(v[b]) : ex(v[a]);
    test = [a, b, op, k, pair](const int* x) {
      int l = pair ? x[a] + x[b] : x[a];
      return op == 0 ? l <= k : op == 1 ? l >= k : op == 2 ? l == k : l != k;
    };
    double c = k;
    switch (op) {
      case 0: return lhs <= c;
      case 1: return lhs >= c;
      case 2: return lhs == c;
      default: return QorNot(lhs == c);
    }
  }
  QorConstraint tree(QorEnv e, const std::vector<QorNumVar>& v, int depth, Test& test) {
    if (depth == 0 || next(10) < 3) return atom(v, test);
    int kind = next(4);
    Test ta, tb;
    if (kind == 3) {
      QorConstraint a = tree(e, v, depth - 1, ta);
      test = [ta](const int* x) { return !ta(x); };
      return QorNot(a);
    }
    QorConstraint a = tree(e, v, depth - 1, ta);
    QorConstraint b = tree(e, v, depth - 1, tb);
    if (kind == 0) {
      test = [ta, tb](const int* x) { return !ta(x) || tb(x); };
      return QorIfThen(e, a, b);
    }
    if (kind == 1) {
      test = [ta, tb](const int* x) { return ta(x) || tb(x); };
      return a || b;
    }
    test = [ta, tb](const int* x) { return ta(x) && tb(x); };
    return a && b;
  }
  unsigned state;
};

TEST(LogicalModels, RandomModelsReachTheOptimumOfAnEnumeration) {
  for (unsigned seed = 0; seed < 120; ++seed) {
    SCOPED_TRACE(seed);
    RandomLogic r(seed);
    std::vector<RandomLogic::Test> tests;
    RandomLogic::Test counted;
    int coef[3], weight = 0;
    bool maximize = false;
    Solved got;
    try {
    got = solveModel([&](QorEnv e, std::vector<QorNumVar>& v) {
      QorModel m(e);
      v = {ivar(e, 0, 3, "x"), ivar(e, 0, 3, "y"), ivar(e, 0, 3, "z")};
      for (QorNumVar& x : v) m.add(x);
      int n = 1 + r.next(3);
      for (int i = 0; i < n; ++i) {
        RandomLogic::Test t;
        m.add(r.tree(e, v, 2, t));
        tests.push_back(t);
      }
      QorNumExpr obj(e, 0.0);
      for (int j = 0; j < 3; ++j) {
        coef[j] = static_cast<int>(r.next(7)) - 3;
        obj += coef[j] * ex(v[j]);
      }
      // A constraint counted in the objective.
      weight = static_cast<int>(r.next(9)) - 4;
      obj += weight * ex(r.atom(v, counted));
      maximize = r.next(2) == 0;
      m.add(QorObjective(e, obj, maximize ? QorObjective::Maximize : QorObjective::Minimize));
      obj.end();
      return m;
    });
    } catch (QorException& ex) {
      std::ostringstream os;
      ex.print(os);
      ADD_FAILURE() << os.str();
      continue;
    }
    bool any = false;
    double best = 0;
    int x[3];
    for (x[0] = 0; x[0] <= 3; ++x[0])
      for (x[1] = 0; x[1] <= 3; ++x[1])
        for (x[2] = 0; x[2] <= 3; ++x[2]) {
          bool ok = true;
          for (auto& t : tests) ok = ok && t(x);
          if (!ok) continue;
          double v = coef[0] * x[0] + coef[1] * x[1] + coef[2] * x[2] + weight * (counted(x) ? 1 : 0);
          if (!any || (maximize ? v > best : v < best)) best = v;
          any = true;
        }
    ASSERT_EQ(got.ok, any);
    if (any) EXPECT_NEAR(got.obj, best, 1e-6);
  }
}

TEST(LogicalModels, ChangedRangeBoundsMoveItsTruthColumn) {
  // (b == 1) => (y >= 3), min y - 5b: b = 1, y = 3. With the range turned
  // into b == 0 its truth column must follow: b = 1, y = 0.
  for (bool generalForm : {false, true}) {
    SCOPED_TRACE(generalForm);
    QorEnv env;
    {
      std::ostringstream log;
      QorVorax vorax(env);
      vorax.getImpl()->setOut(log);
      QorModel m(env);
      QorNumVar b = bvar(env, "b");
      QorNumVar y = ivar(env, 0, 5, "y");
      // b == 1 is tied by an equality, 2b == 2 by an indicator object.
      QorRange r = generalForm ? (2.0 * ex(b) == 2.0) : (ex(b) == 1.0);
      m.add(QorIfThen(env, r, ex(y) >= 3.0));
      m.add(QorObjective(env, ex(y) - 5.0 * ex(b), QorObjective::Minimize));
      vorax.extract(m);
      ASSERT_TRUE(vorax.solve());
      EXPECT_NEAR(vorax.getObjValue(), -2, 1e-6);
      r.setBounds(0.0, 0.0);
      ASSERT_TRUE(vorax.solve());
      EXPECT_NEAR(vorax.getValue(y), 0, 1e-6);
      EXPECT_NEAR(vorax.getObjValue(), -5, 1e-6);
      vorax.end();
    }
    env.end();
  }
}

TEST(LogicalModels, AFailedAuxiliaryObjectIsReportedThroughItsOwner) {
  // A product in a condition needs a quadratic equality, which the library
  // lacks: the failure names the if-then, never the auxiliary objects that
  // the rollback ends.
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorModel m(env);
    QorNumVar x = ivar(env, 0, 3, "x"), y = ivar(env, 0, 3, "y");
    QorConstraint c = QorIfThen(env, (ex(x) * ex(y)) >= 2.0, ex(x) <= 1.0, "c");
    m.add(c);
    m.add(QorObjective(env, ex(x) + ex(y), QorObjective::Maximize));
    bool thrown = false;
    try {
      vorax.extract(m);
    } catch (QorAlgorithm::CannotExtractException& ex) {
      thrown = true;
      ASSERT_EQ(ex.getCount(), 1);
      EXPECT_EQ(ex.getObject(0), c.getImpl());
      std::ostringstream text;
      ex.getObject(0)->display(text);
      EXPECT_NE(text.str().find("QorIfThenI"), std::string::npos);
    }
    EXPECT_TRUE(thrown);
    vorax.end();
  }
  env.end();
}

// ---- Extraction details ----

class LogicalExtraction : public ::testing::Test {
 protected:
  void SetUp() override {
    vorax = QorVorax(env);
    s = vorax.getImpl();
    s->setOut(log);
    m = s->getExtractorManager();
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  bool extract(QorExtractable x) {
    m->setMaxId();
    long id = x.getImpl()->getId();
    if (++m->objectRecord(id)->useCount == 1) return m->doExtract(x.getImpl());
    return true;
  }
  bool remove(QorExtractable x) {
    long id = x.getImpl()->getId();
    if (--m->objectRecord(id)->useCount <= 0) return m->doRemove(x.getImpl());
    return true;
  }
  QorLogicalExtractor* logical() {
    for (QorLPExtractor* x = m->getLPExtractors(); x; x = static_cast<QorLPExtractor*>(x->next))
      if (auto* l = dynamic_cast<QorLogicalExtractor*>(x)) return l;
    return nullptr;
  }
  // Library indicator k: sense, right-hand side, its indicator column and type.
  struct Ind {
    int type, z, comp;
    char sense;
    double rhs;
    std::vector<std::pair<int, double>> lin;
  };
  Ind indicator(int k) {
    s->flush(1);
    Ind out{};
    int nz = 0, surplus = 0;
    int idx[64];
    double val[64];
    EXPECT_EQ(VRXgetindconstraints(s->getVoraxEnv(), s->getVoraxLP(), &out.type, &out.z, &out.comp, &nz, &out.rhs,
                                   &out.sense, nullptr, idx, val, 64, &surplus, k, k),
              0);
    for (int i = 0; i < nz; ++i) out.lin.emplace_back(idx[i], val[i]);
    return out;
  }
  long colUses(QorNumVar v) { return m->exprRecord(v.getImpl()->getId())->useCount; }

  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{static_cast<QorVoraxI*>(nullptr)};
  QorVoraxI* s = nullptr;
  QorLPExtractorManager* m = nullptr;
};

TEST_F(LogicalExtraction, ComesInOnceWhenAnObjectFindsNoTaker) {
  EXPECT_EQ(logical(), nullptr);
  QorNumVar x = ivar(env, 0, 9, "x");
  QorConstraint n = QorNot(ex(x) >= 4.0);
  ASSERT_TRUE(extract(n));
  QorLogicalExtractor* l = logical();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(m->objectRecord(n.getImpl()->getId())->extractor, l);
  EXPECT_EQ(QorLogicalExtractor::install(m), l);
  long lp = 0, cols = 0;
  for (QorLPExtractor* x = m->getLPExtractors(); x; x = static_cast<QorLPExtractor*>(x->next)) ++lp;
  for (QorExprExtractor* x = m->getExprExtractors(); x; x = static_cast<QorExprExtractor*>(x->next)) ++cols;
  EXPECT_EQ(lp, 2);
  EXPECT_EQ(cols, 3);  // columns, truth columns, columns of special variables
  EXPECT_TRUE(m->getFailedList().num == 0);
}

TEST_F(LogicalExtraction, RangeIndicatorSensesFromItsBounds) {
  QorLogicalExtractor::install(m);
  QorNumVar x = ivar(env, 0, 10, "x"), y = ivar(env, 0, 10, "y");
  struct Case {
    double lb, ub;
    double constant;
    char sense;
    double rhs;
  };
  std::vector<Case> cases = {
      {-INF, 5, 0, 'L', 5}, {2, INF, 0, 'G', 2}, {5, INF, 4, 'G', 1},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(k);
    QorNumVar z = bvar(env, "z");
    int* cell = m->doMakeIndex(z.getImpl());
    QorNumExpr sum(ex(x) + ex(y) + c.constant);
    QorNumLinTermI* t = sum.getImpl()->toNumLinTermI();
    t->incrExprUsed();
    auto* ri = new (env.getImpl()) QorRangeIndicatorI(env.getImpl(), cell, z, c.lb, t, c.ub);
    sum.end();
    ASSERT_TRUE(extract(QorExtractable(ri)));
    Ind ind = indicator(k);
    EXPECT_EQ(ind.sense, c.sense);
    EXPECT_DOUBLE_EQ(ind.rhs, c.rhs);
    EXPECT_EQ(ind.type, 3);
    EXPECT_EQ(ind.z, *cell);
    EXPECT_EQ(ind.lin.size(), 2u);
    ++k;
  }
  EXPECT_EQ(s->getVoraxNindicators(), 3);
}

TEST_F(LogicalExtraction, UnboundedRowsBecomeTwoOneWayIndicators) {
  QorLogicalExtractor::install(m);
  QorNumVar x = QorNumVar(env, 0, INF, QORFLOAT, "x");
  QorNumVar z = bvar(env, "z");
  int* cell = m->doMakeIndex(z.getImpl());
  QorNumLinTermI* t = ex(x).getImpl()->toNumLinTermI();
  t->incrExprUsed();
  auto* ri = new (env.getImpl()) QorRangeIndicatorI(env.getImpl(), cell, z, 5, t, INF, "r");
  ASSERT_TRUE(extract(QorExtractable(ri)));
  long id = ri->getId();
  EXPECT_EQ(m->objectRecord(id)->data->result, nullptr);
  std::vector<std::string> names;
  for (long i = 0; i < m->getConNadded(id); ++i)
    names.push_back(m->getConAdded(id, i)->getName() ? m->getConAdded(id, i)->getName() : "");
  EXPECT_EQ(names, (std::vector<std::string>{"r.then", "z.else", "", "r.else"}));
  ASSERT_EQ(s->getVoraxNindicators(), 2);
  Ind then = indicator(0), otherwise = indicator(1);
  EXPECT_EQ(then.type, 1);
  EXPECT_EQ(then.sense, 'G');
  EXPECT_DOUBLE_EQ(then.rhs, 5);
  EXPECT_EQ(then.z, *cell);
  EXPECT_EQ(otherwise.type, 1);
  EXPECT_EQ(otherwise.sense, 'L');
  EXPECT_DOUBLE_EQ(otherwise.rhs, 5 - 1e-6);
  EXPECT_NE(otherwise.z, *cell);
  ASSERT_TRUE(remove(QorExtractable(ri)));
  EXPECT_EQ(s->getVoraxNindicators(), 0);
}

TEST_F(LogicalExtraction, TwoFiniteBoundsSplitIntoTwoIndicatorsAndTies) {
  QorLogicalExtractor::install(m);
  QorNumVar x = ivar(env, 0, 10, "x");
  QorNumVar z = bvar(env, "z");
  int* cell = m->doMakeIndex(z.getImpl());
  QorNumLinTermI* t = ex(x).getImpl()->toNumLinTermI();
  t->incrExprUsed();
  auto* ri = new (env.getImpl()) QorRangeIndicatorI(env.getImpl(), cell, z, 1, t, 4, "r");
  ASSERT_TRUE(extract(QorExtractable(ri)));
  long id = ri->getId();
  ExtractionRecord* rec = m->objectRecord(id);
  ASSERT_NE(rec->data, nullptr);
  EXPECT_EQ(rec->data->result, nullptr);
  ASSERT_EQ(m->getConNadded(id), 7);
  std::vector<std::string> names;
  for (long i = 0; i < 7; ++i) names.push_back(m->getConAdded(id, i)->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"z1", "z2", "r1", "r2", "r3", "r4", "r5"}));
  auto* ge = dynamic_cast<QorRangeIndicatorI*>(m->getConAdded(id, 2));
  auto* le = dynamic_cast<QorRangeIndicatorI*>(m->getConAdded(id, 3));
  ASSERT_TRUE(ge && le);
  EXPECT_EQ(ge->lb, 1);
  EXPECT_GE(ge->ub, 1e20);
  EXPECT_LE(le->lb, -1e20);
  EXPECT_EQ(le->ub, 4);
  EXPECT_EQ(s->getVoraxNindicators(), 2);
  // Removal takes the indicators back.
  ASSERT_TRUE(remove(QorExtractable(ri)));
  EXPECT_EQ(s->getVoraxNindicators(), 0);
}

TEST_F(LogicalExtraction, IfThenIsOneWayOverTheConsequenceColumn) {
  QorNumVar x = ivar(env, 0, 10, "x"), y = ivar(env, 0, 10, "y");
  QorConstraint c = QorIfThen(env, ex(x) >= 5.0, ex(y) <= 2.0);
  ASSERT_TRUE(extract(c));
  // The truth columns of both sides are equivalences, then the if-then.
  ASSERT_EQ(s->getVoraxNindicators(), 3);
  Ind ind = indicator(2);
  EXPECT_EQ(ind.type, 1);
  EXPECT_EQ(ind.sense, 'E');
  EXPECT_DOUBLE_EQ(ind.rhs, 1);
  ASSERT_EQ(ind.lin.size(), 1u);
  EXPECT_DOUBLE_EQ(ind.lin[0].second, 1);
  ASSERT_TRUE(remove(c));
  EXPECT_EQ(s->getVoraxNindicators(), 0);
}

TEST_F(LogicalExtraction, OrBecomesARangeNamedLikeIt) {
  QorNumVar x = ivar(env, 0, 10, "x"), y = ivar(env, 0, 10, "y"), w = ivar(env, 0, 10, "w");
  QorOr o = (ex(x) <= 3.0) || (ex(y) <= 3.0);
  o.add(ex(w) >= 8.0);
  o.getImpl()->setNameNoNotif("o");
  ASSERT_TRUE(extract(o));
  long id = o.getImpl()->getId();
  ASSERT_EQ(m->getConNadded(id), 1);
  auto* r = dynamic_cast<QorRangeI*>(m->getConAdded(id, 0));
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->getName(), "o");
  EXPECT_EQ(r->getLB(), 1);
  EXPECT_EQ(s->getVoraxNindicators(), 3);
}

TEST_F(LogicalExtraction, NegationAddsAZeroRangeWithASuffix) {
  QorNumVar x = ivar(env, 0, 10, "x");
  QorConstraint n = QorNot(ex(x) >= 4.0);
  n.getImpl()->setNameNoNotif("n");
  ASSERT_TRUE(extract(n));
  long id = n.getImpl()->getId();
  ASSERT_EQ(m->getConNadded(id), 1);
  auto* r = dynamic_cast<QorRangeI*>(m->getConAdded(id, 0));
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->getName(), "n.not");
  EXPECT_EQ(r->getLB(), 0);
  EXPECT_EQ(r->getUB(), 0);
}

TEST_F(LogicalExtraction, TruthColumnsFollowTheRangeForms) {
  QorLogicalExtractor::install(m);
  QorNumVar b = bvar(env, "b"), k = ivar(env, 0, 1, "k"), x = ivar(env, 0, 2, "x");
  struct Case {
    const char* name;
    QorRange r;
    const char* first;  // name of the first auxiliary object
  };
  QorRange r1 = ex(b) == 1.0;
  r1.getImpl()->setNameNoNotif("r1");
  QorRange r2 = ex(k) == 0.0;
  r2.getImpl()->setNameNoNotif("r2");
  QorRange r3 = ex(x) == 1.0;
  r3.getImpl()->setNameNoNotif("r3");
  QorRange r4 = 2.0 * ex(b) == 1.0;
  r4.getImpl()->setNameNoNotif("r4");
  std::vector<Case> cases = {
      {"boolean_equal_one", r1, "r1.equal"},
      {"zero_one_integer_equal_zero", r2, "r2.inverse"},
      {"wider_integer", r3, "r3.indicator"},
      {"coefficient_two", r4, "r4.indicator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m->setMaxId();
    int* cell = m->doMakeIndex(c.r.getImpl());
    ASSERT_NE(cell, nullptr);
    long id = c.r.getImpl()->getId();
    ASSERT_EQ(m->getVarNadded(id), 2);
    EXPECT_STREQ(m->getVarAdded(id, 0)->getName(), c.first);
  }
}

TEST_F(LogicalExtraction, RemovingALogicalModelGivesEveryColumnUseBack) {
  QorNumVar x = ivar(env, 0, 10, "x"), y = ivar(env, 0, 10, "y");
  QorModel mod(env);
  mod.add(ex(x) + ex(y) <= 12.0);
  ASSERT_TRUE(extract(mod));
  long xBefore = colUses(x), yBefore = colUses(y);
  QorConstraint a = QorIfThen(env, ex(x) >= 5.0, ex(y) <= 2.0);
  QorConstraint b = QorNot(ex(x) == 7.0);
  QorOr c = QorNot(ex(y) == 1.0) || (ex(x) <= 3.0);
  for (QorExtractable e : {QorExtractable(a.getImpl()), QorExtractable(b.getImpl()), QorExtractable(c.getImpl())})
    ASSERT_TRUE(extract(e));
  EXPECT_GT(colUses(x), xBefore);
  int cols = s->getVoraxNcols();
  EXPECT_GT(cols, 2);
  for (QorExtractable e : {QorExtractable(a.getImpl()), QorExtractable(b.getImpl()), QorExtractable(c.getImpl())})
    ASSERT_TRUE(remove(e));
  EXPECT_EQ(colUses(x), xBefore);
  EXPECT_EQ(colUses(y), yBefore);
  EXPECT_EQ(s->getVoraxNindicators(), 0);
  EXPECT_EQ(s->getVoraxNcols(), 2);
  EXPECT_EQ(s->getVoraxNrows(), 1);
}

TEST_F(LogicalExtraction, QuadraticComparisonGetsAColumnOfItsOwn) {
  QorLogicalExtractor::install(m);
  QorNumVar x = QorNumVar(env, 0, 3, QORFLOAT, "x"), y = QorNumVar(env, 0, 3, QORFLOAT, "y");
  QorConstraint ge = (ex(x) * ex(y)) >= ex(x);
  auto* ind = new (env.getImpl())
      QorNumGeIndicatorI(env.getImpl(), nullptr, static_cast<QorNumGeI*>(ge.getImpl()), "g");
  QorNumVar z = bvar(env, "z");
  ind->indvar = m->doMakeIndex(z.getImpl());
  ASSERT_TRUE(extract(QorExtractable(ind)));
  long id = ind->getId();
  // The ".q" column and its equality with the product come first (the
  // library has no quadratic equality: that one is recorded as failed).
  ASSERT_GE(m->getConNadded(id), 2);
  EXPECT_STREQ(m->getConAdded(id, 0)->getName(), "g.q");
  Ind got = indicator(0);
  EXPECT_EQ(got.sense, 'G');
}

TEST_F(LogicalExtraction, ExpressionEqualityIsOneRow) {
  QorLogicalExtractor::install(m);
  QorNumVar x = ivar(env, 0, 10, "x"), y = QorNumVar(env, -INF, INF, QORFLOAT, "y");
  int* ycell = m->doMakeIndex(y.getImpl());
  QorNumExpr e(2.0 * ex(x) + 3.0);
  auto* con = new (env.getImpl()) QorExprConI(env.getImpl(), ycell, e.getImpl(), "e");
  int rows = s->getVoraxNrows();
  ASSERT_TRUE(extract(QorExtractable(con)));
  EXPECT_EQ(s->getVoraxNrows(), rows + 1);
  // A product is no row: declined.
  QorNumExpr p(ex(x) * ex(x));
  auto* sq = new (env.getImpl()) QorExprConI(env.getImpl(), ycell, p.getImpl(), "p");
  m->setMaxId();
  ++m->objectRecord(sq->getId())->useCount;
  QorLogicalExtractor* l = logical();
  void* data = nullptr;
  EXPECT_EQ(l->extractExprCon(sq, &data), 0);
  e.end();
  p.end();
}

TEST_F(LogicalExtraction, NotANumberInAnExpressionEqualityUnderDataCheck) {
  QorLogicalExtractor::install(m);
  QorNumVar x = ivar(env, 0, 10, "x"), y = QorNumVar(env, -INF, INF, QORFLOAT, "y");
  int* ycell = m->doMakeIndex(y.getImpl());
  for (int level : {0, 2}) {
    SCOPED_TRACE(level);
    s->setParam(QorVorax::DataCheck, level);
    QorNumExpr e(std::nan("") * ex(x) + 1.0);
    auto* con = new (env.getImpl()) QorExprConI(env.getImpl(), ycell, e.getImpl(), "e");
    m->setMaxId();
    ++m->objectRecord(con->getId())->useCount;
    void* data = nullptr;
    if (level == 2) {
      try {
        logical()->extractExprCon(con, &data);
        ADD_FAILURE() << "no exception";
      } catch (QorVorax::Exception& ex) {
        EXPECT_EQ(ex.getStatus(), 1225);
      }
    } else {
      EXPECT_EQ(logical()->extractExprCon(con, &data), 1);
      EXPECT_NE(data, nullptr);
    }
    e.end();
  }
}

TEST_F(LogicalExtraction, MinimumAndMaximumReachTheLibraryWithClampedConstants) {
  QorLogicalExtractor::install(m);
  QorNumVar x = ivar(env, 0, 10, "x"), y = QorNumVar(env, -INF, INF, QORFLOAT, "y");
  int* ycell = m->doMakeIndex(y.getImpl());
  QorNumExprArray a1(env, 0), a2(env, 0);
  a1.add(ex(x));
  a2.add(ex(x));
  auto* mx = new (env.getImpl()) QorMaxConI(env.getImpl(), ycell, a1, -1e30, "mx");
  auto* mn = new (env.getImpl()) QorMinConI(env.getImpl(), ycell, a2, 1e30, "mn");
  ASSERT_TRUE(extract(QorExtractable(mx)));
  ASSERT_TRUE(extract(QorExtractable(mn)));
  EXPECT_TRUE(s->hasGeneralConstraints());
  long before = colUses(x);
  ASSERT_TRUE(remove(QorExtractable(mx)));
  EXPECT_EQ(colUses(x), before - 1);
  // A null value cell is declined.
  QorNumExprArray a3(env, 0);
  a3.add(ex(x));
  auto* bad = new (env.getImpl()) QorMinConI(env.getImpl(), nullptr, a3, 0, "bad");
  void* data = nullptr;
  EXPECT_EQ(logical()->extractMinCon(bad, &data), 0);
}

// Records, for each label, whether a logical extractor took the object.
class FlagRecorder : public QorLabelCallbackI {
 public:
  explicit FlagRecorder(QorEnvI* env) : QorLabelCallbackI(env) {}
  long main(const char* label) override {
    seen.emplace_back(label, _word);
    return 0;
  }
  std::vector<std::pair<std::string, long>> seen;
};

TEST_F(LogicalExtraction, LabelCallbackLearnsWhichObjectsAreLogical) {
  auto* cb = new (env.getImpl()) FlagRecorder(env.getImpl());
  m->labelCallback = cb;
  QorNumVar x = ivar(env, 0, 9, "x");
  QorConstraint n = QorNot(ex(x) >= 4.0);
  n.getImpl()->setStringProperty("__KAL_label", "n");
  QorRange r = ex(x) <= 8.0;
  r.getImpl()->setStringProperty("__KAL_label", "r");
  ASSERT_TRUE(extract(n));
  ASSERT_TRUE(extract(r));
  m->labelCallback = nullptr;
  // The negation's own range is unlabelled: only the two labelled objects report.
  std::vector<std::pair<std::string, long>> want = {{"n", 1}, {"r", 0}};
  EXPECT_EQ(cb->seen, want);
  delete cb;
}

// Names every labelled object it hears of: the label, then what the suffix says.
class Namer : public QorLabelCallbackI {
 public:
  Namer(QorEnvI* env, std::string suffix) : QorLabelCallbackI(env), suffix(std::move(suffix)) {}
  long main(const char* label) override {
    if (_constraint) _constraint->setName((label + suffix).c_str());
    return 0;
  }
  std::string suffix;
};

// The rows and columns made for a labelled logical constraint carry its
// label, and follow the name the label callback then gives it; a plain row
// and an unlabelled logical constraint keep their names.
TEST_F(LogicalExtraction, LabelledLogicalRowsCarryTheirLabel) {
  struct Case {
    const char* suffix;
    std::vector<std::string> rows;
  } cases[] = {
      {"", {"one.not", "two.not"}},
      {"(3)", {"one(3).not", "two(3).not"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    auto* cb = new (env.getImpl()) Namer(env.getImpl(), c.suffix);
    m->labelCallback = cb;
    QorNumVar x = ivar(env, 0, 9, "x");
    QorConstraint one = QorNot(ex(x) >= 4.0);
    one.getImpl()->setStringProperty("__KAL_label", "one");
    QorConstraint two = QorNot(ex(x) <= 1.0);
    two.getImpl()->setStringProperty("__KAL_label", "two");
    QorConstraint plain = QorNot(ex(x) == 7.0);
    long rows0 = s->rowIndexManager->getSize();
    ASSERT_TRUE(extract(one));
    ASSERT_TRUE(extract(two));
    ASSERT_TRUE(extract(plain));
    m->labelCallback = nullptr;
    std::vector<std::string> named;
    s->flush(1);
    for (long j = rows0; j < s->rowIndexManager->getSize(); ++j) {
      char* name = nullptr;
      char store[256];
      vrxlong surplus = 0;
      ASSERT_EQ(VRXLgetrowname(s->getVoraxEnv(), s->getVoraxLP(), &name, store, sizeof store, &surplus,
                               static_cast<int>(j), static_cast<int>(j)), 0);
      if (name && *name) named.push_back(name);
      QorExtractableI* o = s->rowIndexManager->getObject(j);
      if (name && *name && o && o->getName()) EXPECT_STREQ(o->getName(), name);
    }
    EXPECT_EQ(named, c.rows);
    EXPECT_EQ(one.getImpl()->getName(), std::string("one") + c.suffix);
    EXPECT_EQ(plain.getImpl()->getName(), nullptr);
    EXPECT_TRUE(m->provisionalNames.empty());
    delete cb;
  }
}

TEST_F(LogicalExtraction, RemoveFromAllLowersTheUseOfObjectsItExtracted) {
  QorNumVar x = ivar(env, 0, 9, "x");
  QorConstraint n = QorNot(ex(x) >= 4.0);
  ASSERT_TRUE(extract(n));
  ASSERT_TRUE(extract(n));
  long id = n.getImpl()->getId();
  EXPECT_EQ(m->objectRecord(id)->useCount, 2);
  QorExtractableArray list(env, 0);
  list.add(QorExtractable(n.getImpl()));
  QorRemoveFromAllChange once(list);
  EXPECT_EQ(logical()->applyRemoveFromAll(&once, nullptr), 1);
  EXPECT_EQ(m->objectRecord(id)->useCount, 1);
  EXPECT_GT(s->getVoraxNindicators(), 0);
  EXPECT_EQ(logical()->applyRemoveFromAll(&once, nullptr), 1);
  EXPECT_EQ(m->objectRecord(id)->useCount, 0);
  EXPECT_EQ(s->getVoraxNindicators(), 0);
  // Renaming answers 1 and leaves the library alone.
  EXPECT_EQ(logical()->applySetName(nullptr, nullptr), 1);
  list.end();
}

// ---- The auxiliary objects themselves ----

TEST(AuxObjects, DisplayShowsTheNameOrTheId) {
  QorEnv env;
  {
    QorNumVar z = bvar(env, "z");
    int cell = 3;
    QorNumLinTermI* t = ex(z).getImpl()->toNumLinTermI();
    t->incrExprUsed();
    auto* ri = new (env.getImpl()) QorRangeIndicatorI(env.getImpl(), &cell, z, 0, t, 1);
    std::ostringstream a;
    ri->display(a);
    EXPECT_EQ(a.str().rfind("QorRangeIndicatorI (" + std::to_string(ri->getId()) + ")\n", 0), 0u) << a.str();
    EXPECT_NE(a.str().find("  lb 0\n"), std::string::npos);
    ri->setNameNoNotif("r");
    std::ostringstream b;
    ri->display(b);
    EXPECT_EQ(b.str().rfind("QorRangeIndicatorI (r)\n", 0), 0u);
    // Twelve operands: a line break after the tenth comma.
    QorNumExprArray args(env, 0);
    for (int i = 0; i < 12; ++i) args.add(ex(z));
    auto* mx = new (env.getImpl()) QorMaxConI(env.getImpl(), &cell, args, 2, "m");
    std::ostringstream c;
    mx->display(c);
    std::string text = c.str();
    size_t at = text.find("  args [");
    ASSERT_NE(at, std::string::npos);
    std::string list = text.substr(at, text.find("\n  cnst", at) - at);
    EXPECT_EQ(std::count(list.begin(), list.end(), ','), 11);
    EXPECT_NE(list.find(",\n"), std::string::npos);
    auto* empty = new (env.getImpl()) QorMinConI(env.getImpl(), &cell, QorNumExprArray(env, 0), 0, "e");
    std::ostringstream d;
    empty->display(d);
    EXPECT_NE(d.str().find("  args []"), std::string::npos);
  }
  env.end();
}

TEST(AuxObjects, CloneTakesAReferenceAndTheKeeperEndsWhatItKeeps) {
  QorEnv env;
  {
    QorNumVar z = bvar(env, "z");
    int cell = 0;
    QorNumExpr sum(ex(z) + 1.0);
    QorNumLinTermI* t = sum.getImpl()->toNumLinTermI();
    long before = t->getExprUsed();
    t->incrExprUsed();
    auto* ri = new (env.getImpl()) QorRangeIndicatorI(env.getImpl(), &cell, z, 0, t, 1, "r");
    auto* copy = static_cast<QorRangeIndicatorI*>(ri->makeClone(env.getImpl()));
    EXPECT_EQ(t->getExprUsed(), before + 2);
    EXPECT_EQ(copy->indvar, &cell);
    EXPECT_EQ(copy->getName(), nullptr);
    copy->end();
    ri->end();
    EXPECT_EQ(t->getExprUsed(), before);
    sum.end();

    QorRange kept = ex(z) <= 0.0;
    QorRangeI* impl = kept.getImpl();
    auto* keeper = new (env.getImpl()) QorNoExtractI(env.getImpl(), QorExtractable(impl), "k");
    EXPECT_FALSE(impl->isEnded());
    long keptId = impl->getId();
    keeper->end();
    EXPECT_NE(keptId, -1);
    // Engine hooks are not installed: extraction there fails.
    auto* other = new (env.getImpl()) QorAbsConI(env.getImpl(), &cell, ex(z), "a");
    EXPECT_THROW(other->extractToCP(QorAlgorithm(static_cast<QorAlgorithmI*>(nullptr))), QorAlgorithm::ExtractFailure);
  }
  env.end();
}

}  // namespace
