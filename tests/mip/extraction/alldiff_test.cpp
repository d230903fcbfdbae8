#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "mip/solver/solver.h"
#include "modelling/constraints/alldiff.h"
#include "modelling/env/env.h"
#include "modelling/expr/column.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

QorNumVar fixed(QorEnv e, double v, const char* name) { return QorNumVar(e, v, v, QORINT, name); }

QorIntExprArray arrayOf(QorEnv env, std::initializer_list<QorNumVar> vars) {
  QorIntExprArray a(env, 0);
  for (const QorNumVar& v : vars) a.add(QorNumExprArg(v.getImpl()));
  return a;
}

TEST(AllDiff, EvaluatesInTheSolution) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorNumVar x = fixed(env, 1, "x"), y = fixed(env, 2, "y"), z = fixed(env, 1, "z");
    QorModel m(env);
    m.add(x);
    m.add(y);
    m.add(z);
    vorax.extract(m);
    ASSERT_TRUE(vorax.solve());
    struct Case {
      QorIntExprArray exprs;
      double want;
    } cases[] = {
        {arrayOf(env, {x, y}), 1.0},
        {arrayOf(env, {x, y, z}), 0.0},
        {arrayOf(env, {}), 1.0},
    };
    for (Case& c : cases) {
      QorAllDiff ad(env, c.exprs);
      EXPECT_EQ(ad.getImpl()->eval(vorax), c.want);
      c.exprs.end();
      ad.end();
    }
    vorax.end();
  }
  env.end();
}

TEST(AllDiff, ArraysAreCopiedElementsRemovedAndJoinedByColumns) {
  QorEnv env;
  {
    QorNumVar x = fixed(env, 1, "x"), y = fixed(env, 2, "y");
    QorIntExprArray mine = arrayOf(env, {x, y, x});
    QorAllDiff ad(env, mine, "ad");
    mine.add(QorNumExprArg(y.getImpl()));
    EXPECT_EQ(ad.getImpl()->getExprArray().getSize(), 3);
    ad.getImpl()->removeExpr(x.getImpl());
    ASSERT_EQ(ad.getImpl()->getExprArray().getSize(), 1);
    EXPECT_EQ(ad.getImpl()->getExprArray().get(0), y.getImpl());
    ad.getImpl()->removeExpr(x.getImpl());  // not there: nothing
    EXPECT_EQ(ad.getImpl()->getExprArray().getSize(), 1);
    QorNumVar w = QorNumVarFromColumn(ad(), 0, 3, QORINT, "w");
    ASSERT_EQ(ad.getImpl()->getExprArray().getSize(), 2);
    EXPECT_EQ(ad.getImpl()->getExprArray().get(1), w.getImpl());
    std::ostringstream os;
    ad.getImpl()->display(os);
    EXPECT_EQ(os.str().rfind("QorAllDiffI (ad)\n  _exprArray [", 0), 0u) << os.str();
    QorIntExprArray none;
    EXPECT_THROW(QorAllDiff(env, none), QorEmptyHandleException);
    mine.end();
  }
  env.end();
}

TEST(AllMinDistance, KeepsKAndShowsIt) {
  QorEnv env;
  {
    QorAllMinDistance md(env, -3, "md");
    EXPECT_EQ(md.getImpl()->getK(), -3);
    QorNumVar v = QorNumVarFromColumn(md(), 0, 3, QORINT, "v");
    EXPECT_EQ(md.getImpl()->getExprArray().getSize(), 1);
    std::ostringstream os;
    md.getImpl()->display(os);
    EXPECT_NE(os.str().find("  k -3\n"), std::string::npos) << os.str();
    md.getImpl()->removeExpr(v.getImpl());
    EXPECT_EQ(md.getImpl()->getExprArray().getSize(), 0);
  }
  env.end();
}

}  // namespace

namespace {

// The MIP solver object takes no all-different constraint: extraction fails
// with the object named, and the solver object stays usable.
TEST(AllDiff, TheSolverObjectRefusesIt) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorNumVar x(env, 0, 3, QORINT), y(env, 0, 3, QORINT);
    QorIntExprArray a = arrayOf(env, {x, y});
    QorModel m(env);
    QorAllDiff ad(env, a);
    a.end();
    m.add(ad);
    EXPECT_THROW(vorax.extract(m), QorException);
    m.remove(ad);
    m.add(QorObjective(env, QorNumExprArg(x.getImpl()), QorObjective::Maximize));
    vorax.extract(m);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 3, 1e-6);
    vorax.end();
  }
  env.end();
}

}  // namespace
