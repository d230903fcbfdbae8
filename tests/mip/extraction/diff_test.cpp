#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "mip/extraction/aux_objects.h"
#include "mip/extraction/logical_extractor.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/diff.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

QorNumVar ivar(QorEnv e, double lb, double ub, const char* name) { return QorNumVar(e, lb, ub, QORINT, name); }
QorNumExprArg ex(QorNumVar v) { return QorNumExprArg(v.getImpl()); }

using Builder = std::function<QorModel(QorEnv, std::vector<QorNumVar>&)>;

struct Solved {
  bool ok = false;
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
    std::vector<QorNumVar> v;
    QorModel mod = build(env, v);
    for (QorNumVar& x : v) mod.add(x);
    vorax.extract(mod);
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

// Hand-written twin of a != b over integers: b selects a <= b - 1 or a >= b + 1.
void byHandDiff(QorEnv e, QorModel& m, QorNumExprArg left, QorNumExprArg right) {
  QorNumExpr d(left - right);  // used twice: held meanwhile
  QorNumVar s(e, 0, 1, QORBOOL);
  const double M = 100;
  m.add(d - M * ex(s) <= -1.0);
  m.add(d - M * ex(s) >= 1.0 - M);
  d.end();
}

struct PairCase {
  const char* name;
  Builder withDiff;
  Builder byHand;
  double obj;
};

TEST(DiffModels, SolveToTheOptimumOfTheirBinaryTwins) {
  std::vector<PairCase> cases = {
      {"two expressions",  // x, y <= 4, x != y, max 2x + 2y
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 4, "x"), ivar(e, 0, 4, "y")};
         m.add(QorDiff(e, ex(v[0]), ex(v[1])));
         m.add(QorObjective(e, 2.0 * ex(v[0]) + 2.0 * ex(v[1]), QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 4, "x"), ivar(e, 0, 4, "y")};
         byHandDiff(e, m, ex(v[0]), ex(v[1]));
         m.add(QorObjective(e, 2.0 * ex(v[0]) + 2.0 * ex(v[1]), QorObjective::Maximize));
         return m;
       },
       14},
      {"a constant",  // x != 4, max x
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 4, "x")};
         m.add(ex(v[0]) != 4.0);
         m.add(QorObjective(e, ex(v[0]), QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 4, "x")};
         QorNumExpr four(e, 4.0);
         byHandDiff(e, m, ex(v[0]), four);
         four.end();
         m.add(QorObjective(e, ex(v[0]), QorObjective::Maximize));
         return m;
       },
       3},
      {"sums on both sides",  // x + y != 2z, each in [0,3], min x + y + z with x + y >= 2 and z >= 1
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 3, "x"), ivar(e, 0, 3, "y"), ivar(e, 1, 3, "z")};
         m.add(ex(v[0]) + ex(v[1]) >= 2.0);
         m.add((ex(v[0]) + ex(v[1])) != 2.0 * ex(v[2]));
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]) + ex(v[2]), QorObjective::Minimize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 3, "x"), ivar(e, 0, 3, "y"), ivar(e, 1, 3, "z")};
         m.add(ex(v[0]) + ex(v[1]) >= 2.0);
         byHandDiff(e, m, ex(v[0]) + ex(v[1]), 2.0 * ex(v[2]));
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]) + ex(v[2]), QorObjective::Minimize));
         return m;
       },
       4},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    Solved a = solveModel(c.withDiff), b = solveModel(c.byHand);
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(b.ok);
    EXPECT_NEAR(a.obj, c.obj, 1e-6);
    EXPECT_NEAR(b.obj, c.obj, 1e-6);
  }
}

TEST(DiffModels, HoldsInTheSolutionAndGoesWhenRemoved) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorNumVar x = ivar(env, 0, 4, "x"), y = ivar(env, 0, 4, "y");
    QorModel m(env);
    QorDiff d(env, ex(x), ex(y), "d");
    m.add(d);
    m.add(QorObjective(env, ex(x) + ex(y), QorObjective::Maximize));
    vorax.extract(m);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 7, 1e-6);
    EXPECT_NE(std::lround(vorax.getValue(x)), std::lround(vorax.getValue(y)));
    EXPECT_EQ(d.getImpl()->eval(vorax), 1.0);
    m.remove(d);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 8, 1e-6);
    EXPECT_EQ(vorax.getImpl()->getVoraxNindicators(), 0);
    vorax.end();
  }
  env.end();
}

class DiffExtraction : public ::testing::Test {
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
    if (++m->objectRecord(x.getImpl()->getId())->useCount == 1) return m->doExtract(x.getImpl());
    return true;
  }
  bool remove(QorExtractable x) {
    if (--m->objectRecord(x.getImpl()->getId())->useCount <= 0) return m->doRemove(x.getImpl());
    return true;
  }
  long colUses(QorNumVar v) { return m->exprRecord(v.getImpl()->getId())->useCount; }

  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{static_cast<QorVoraxI*>(nullptr)};
  QorVoraxI* s = nullptr;
  QorLPExtractorManager* m = nullptr;
};

// x != 3 named d: a negation named d of the equality d.diff, then its keeper.
TEST_F(DiffExtraction, NegatedEqualityThenItsKeeper) {
  QorNumVar x = ivar(env, 0, 9, "x");
  QorDiff d(env, ex(x), 3.0, "d");
  ASSERT_TRUE(extract(d));
  ExtractionRecord* r = m->objectRecord(d.getImpl()->getId());
  ASSERT_NE(r->data, nullptr);
  ASSERT_EQ(r->data->getCount(), 2);
  QorExtractableI* neg = r->data->items[0];
  QorExtractableI* keep = r->data->items[1];
  ASSERT_TRUE(neg->isType(QorNotI::GetTypeInfo()));
  ASSERT_TRUE(keep->isType(QorNoExtractI::GetTypeInfo()));
  EXPECT_STREQ(neg->getName(), "d");
  QorConstraintI* eq = static_cast<QorNotI*>(neg)->getConstraint();
  EXPECT_EQ(static_cast<QorNoExtractI*>(keep)->getObj(), eq);
  EXPECT_STREQ(eq->getName(), "d.diff");
  EXPECT_TRUE(m->getFailedList().num == 0);
}

TEST_F(DiffExtraction, RemovalGivesTheColumnsBack) {
  QorNumVar x = ivar(env, 0, 9, "x"), y = ivar(env, 0, 9, "y");
  QorModel mod(env);
  mod.add(ex(x) + ex(y) <= 12.0);
  ASSERT_TRUE(extract(mod));
  long xBefore = colUses(x), yBefore = colUses(y);
  int cols = s->getVoraxNcols(), rows = s->getVoraxNrows();
  QorDiff d(env, ex(x), ex(y));
  QorDiff c(env, ex(x) + 1.0, 5.0);
  ASSERT_TRUE(extract(d));
  ASSERT_TRUE(extract(c));
  EXPECT_GT(colUses(x), xBefore);
  EXPECT_GT(s->getVoraxNcols(), cols);
  ASSERT_TRUE(remove(d));
  ASSERT_TRUE(remove(c));
  EXPECT_EQ(colUses(x), xBefore);
  EXPECT_EQ(colUses(y), yBefore);
  EXPECT_EQ(s->getVoraxNindicators(), 0);
  EXPECT_EQ(s->getVoraxNcols(), cols);
  EXPECT_EQ(s->getVoraxNrows(), rows);
}

TEST(DiffConstraint, DisplayNameOrOperands) {
  QorEnv env;
  {
    QorNumVar x = ivar(env, 0, 9, "x"), y = ivar(env, 0, 9, "y");
    struct Case {
      QorDiff d;
      const char* want;
    } cases[] = {
        {QorDiff(env, ex(x), ex(y), "d"), "d "},
        {QorDiff(env, ex(x), ex(y)), "x[0..9]  != y[0..9] "},
        {QorDiff(env, ex(x), 2.5), "x[0..9]  != 2.5 "},
    };
    for (const Case& c : cases) {
      std::ostringstream os;
      c.d.getImpl()->display(os);
      EXPECT_EQ(os.str(), c.want);
    }
  }
  env.end();
}

TEST(DiffConstraint, UsesOfOperandsAndClone) {
  QorEnv env;
  {
    QorNumVar x = ivar(env, 0, 9, "x");
    QorNumExpr e = ex(x) + 1.0;
    QorNumExprI* node = e.getImpl();
    long before = node->getExprUsed();
    QorDiff d(env, e, 4.0);
    EXPECT_EQ(node->getExprUsed(), before + 1);
    EXPECT_EQ(d.getImpl()->getExpr2(), nullptr);
    EXPECT_EQ(d.getImpl()->getConstant(), 4.0);
    QorEnv other;
    {
      QorDiffI* copy = static_cast<QorDiffI*>(other.getImpl()->getClone(d.getImpl()));
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(copy->getConstant(), 4.0);
      EXPECT_EQ(copy->getExpr1()->getEnv(), other.getImpl());
    }
    other.end();
    d.end();
    EXPECT_EQ(node->getExprUsed(), before);
    e.end();
  }
  env.end();
}

}  // namespace

namespace {

// Exact comparison in the solution: 0 against -0 is equal, NaN differs from everything.
TEST(DiffConstraint, EvaluationIsExact) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorNumVar x = ivar(env, 0, 0, "x"), y = ivar(env, 2, 2, "y");
    QorModel m(env);
    m.add(x);
    m.add(y);
    vorax.extract(m);
    ASSERT_TRUE(vorax.solve());
    struct Case {
      QorDiff d;
      double want;
    } cases[] = {
        {QorDiff(env, ex(x), -0.0), 0.0},
        {QorDiff(env, ex(x), 0.0), 0.0},
        {QorDiff(env, ex(x), std::numeric_limits<double>::quiet_NaN()), 1.0},
        {QorDiff(env, ex(x), ex(y)), 1.0},
        {QorDiff(env, 2.0 * ex(x) + 2.0, ex(y)), 0.0},
        {QorDiff(env, ex(y), 2.5), 1.0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.d.getImpl()->eval(vorax), c.want);
    vorax.end();
  }
  env.end();
}

}  // namespace

namespace {

// Added after extraction, it comes in through the model's change; it goes when
// the model ends it.
TEST(DiffModels, AddedToAnExtractedModelAndEnded) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorNumVar x = ivar(env, 0, 4, "x");
    QorModel m(env);
    m.add(QorObjective(env, ex(x), QorObjective::Maximize));
    vorax.extract(m);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 4, 1e-6);
    QorConstraint a = (ex(x) != 4.0), b = (3.0 != ex(x));
    m.add(a);
    m.add(b);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 2, 1e-6);
    a.end();
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 4, 1e-6);
    vorax.end();
  }
  env.end();
}

}  // namespace
