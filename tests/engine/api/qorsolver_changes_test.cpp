// Changes of the modelling objects after extraction: the solver takes them,
// and the next search sees the model as it now is.
#include <gtest/gtest.h>

#include "engine/api/qorsolver.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

class SolverChangesTest : public ::testing::Test {
 protected:
  SolverChangesTest() : cp(env), model(env) {
    QorEnvI* e = env.getImpl();
    x = QorIntVar(env, 0, 10, "x");
    y = QorIntVar(env, 0, 10, "y");
    // x + 2y <= 12, maximising x + y
    cap = new (e) QorRangeI(e, -1e20, (x + 2 * y).getImpl(), 12, "cap");
    model.add(QorExtractable(cap));
    model.add(QorExtractable(new (e) QorObjectiveI(e, (x + y).getImpl(), QorObjectiveI::Maximize)));
    cp.getImpl()->setParameter("LogVerbosity", 20);
    cp.getImpl()->load(model.getImpl());
  }
  ~SolverChangesTest() override {
    cp.end();
    env.end();
  }
  double optimum() {
    EXPECT_TRUE(cp._solve());
    return cp.getObjValue();
  }

  QorEnv env;
  QorCP cp;
  QorModel model;
  QorIntVar x, y;
  QorRangeI* cap;
};

TEST_F(SolverChangesTest, BoundsChangedBetweenSearchesAreSeenByTheNextOne) {
  EXPECT_EQ(optimum(), 11.0);  // x = 10, y = 1
  x.getImpl()->setUB(4);
  EXPECT_EQ(optimum(), 8.0);  // x = 4, y = 4
  EXPECT_LE(cp._getValue(x), 4);
  cap->setUB(6);
  EXPECT_EQ(optimum(), 5.0);  // x = 4, y = 1
  // A search started afterwards sees the same model.
  x.getImpl()->setUB(10);
  cp._startNewSearch();
  long best = -1;
  while (cp._next()) best = cp._getValue(x) + cp._getValue(y);
  cp._endSearch();
  EXPECT_EQ(best, 6);  // x = 6, y = 0
}

TEST_F(SolverChangesTest, NamesChangeWithoutAnotherExtraction) {
  EXPECT_EQ(optimum(), 11.0);
  EXPECT_NO_THROW(x.getImpl()->setName("renamed"));
  EXPECT_NO_THROW(cap->setName("capacity"));
  EXPECT_EQ(optimum(), 11.0);
}

}  // namespace
