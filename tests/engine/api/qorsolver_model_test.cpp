// The solver object over modelling models: loading extracts the model, the
// searches run on it, and the values come back through the handle and the
// algorithm's own queries.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/api/qorsolver.h"
#include "engine/core/base/exception.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/diff.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

class ModelSolveTest : public ::testing::Test {
 protected:
  ModelSolveTest() : cp(env), impl(cp.getImpl()), model(env) {
    x = QorIntVar(env, 0, 3, "x");
    y = QorIntVar(env, 0, 3, "y");
    z = QorIntVar(env, 0, 3, "z");
  }
  ~ModelSolveTest() override {
    cp.end();
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  void add(QorExtractableI* object) { model.add(QorExtractable(object)); }
  void allDifferent() {
    add(new (e()) QorDiffI(e(), x.getImpl(), y.getImpl()));
    add(new (e()) QorDiffI(e(), y.getImpl(), z.getImpl()));
    add(new (e()) QorDiffI(e(), x.getImpl(), z.getImpl()));
  }
  void less(const QorIntVar& a, const QorIntVar& b) { add(new (e()) QorNumLTI(e(), a.getImpl(), b.getImpl())); }
  std::string domain(const QorIntVar& v) const {
    std::ostringstream os;
    cp._printDomain(os, QorNumVar(v));
    return os.str();
  }

  QorEnv env;
  QorCP cp;
  QorCPI* impl;
  QorModel model;
  QorIntVar x, y, z;
};

TEST_F(ModelSolveTest, TheOptimumAndItsValuesComeBackAfterTheSolve) {
  // All different over 0..3 with x < y, maximising x + y + 4z: only
  // x = 1, y = 2, z = 3 reaches 15.
  allDifferent();
  less(x, y);
  QorIntExprArg goal = x + y + 4 * z;
  add(new (e()) QorObjectiveI(e(), goal.getImpl(), QorObjectiveI::Maximize));
  impl->load(model.getImpl());
  EXPECT_EQ(cp.getStatus(), QorAlgorithm::Unknown);
  ASSERT_TRUE(cp._solve());
  EXPECT_EQ(cp.getStatus(), QorAlgorithm::Optimal);
  EXPECT_EQ(cp.getObjValue(), 15.0);
  EXPECT_EQ(cp._getObjValue(0), 15.0);
  EXPECT_EQ(cp._getValue(x), 1);
  EXPECT_EQ(cp._getValue(y), 2);
  EXPECT_EQ(cp._getValue(z), 3);
  // The algorithm's own queries, which the model instance reads.
  EXPECT_EQ(impl->getIntValue(y.getImpl()), 2);
  EXPECT_EQ(impl->getValue(z.getImpl()), 3.0);
  EXPECT_TRUE(cp._isAllFixed());
  EXPECT_EQ(domain(x), "x[1]");
  ASSERT_NE(impl->getSolutionState(), nullptr);
}

TEST_F(ModelSolveTest, NextVisitsEverySolutionOnce) {
  allDifferent();
  impl->load(model.getImpl());
  std::set<std::string> seen;
  cp._startNewSearch();
  while (cp._next()) {
    const long a = cp._getValue(x), b = cp._getValue(y), c = cp._getValue(z);
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_TRUE(seen.insert(std::to_string(a) + std::to_string(b) + std::to_string(c)).second);
  }
  cp._endSearch();
  EXPECT_EQ(seen.size(), 24u);
}

TEST_F(ModelSolveTest, AnInfeasibleModelEndsInfeasibleWithNothingToRead) {
  less(x, y);
  less(y, x);
  impl->load(model.getImpl());
  EXPECT_FALSE(cp._solve());
  EXPECT_EQ(cp.getStatus(), QorAlgorithm::Infeasible);
  EXPECT_EQ(impl->getSolutionState(), nullptr);
  try {
    cp._getValue(x);
    FAIL();
  } catch (const QorCPException& ex) {
    EXPECT_EQ(ex.getStatus(), 1115);
  }
}

TEST_F(ModelSolveTest, DomainsAreReadBeforeAndAtTheFirstSolution) {
  less(x, y);
  less(y, z);
  impl->load(model.getImpl());
  cp._startNewSearch();
  EXPECT_EQ(domain(x), "x[0..3]");
  EXPECT_FALSE(cp._isFixed(y));
  EXPECT_EQ(cp._getDomainSize(y), 4);
  ASSERT_TRUE(cp._next());
  EXPECT_EQ(domain(y), "y[" + std::to_string(cp._getValue(y)) + "]");
  EXPECT_LT(cp._getValue(x), cp._getValue(y));
  cp._endSearch();
}

TEST_F(ModelSolveTest, LoadingAnotherModelReplacesTheFirst) {
  less(x, y);
  add(new (e()) QorObjectiveI(e(), x.getImpl(), QorObjectiveI::Maximize));
  impl->load(model.getImpl());
  ASSERT_TRUE(cp._solve());
  EXPECT_EQ(cp._getValue(x), 2);

  QorModel other(env);
  other.add(QorExtractable(new (e()) QorNumLTI(e(), z.getImpl(), x.getImpl())));
  other.add(QorExtractable(new (e()) QorObjectiveI(e(), z.getImpl(), QorObjectiveI::Maximize)));
  impl->load(other.getImpl());
  EXPECT_FALSE(impl->uses(y.getImpl()->getId()));
  // The solution of the first model is gone with it.
  try {
    cp._getValue(x);
    FAIL();
  } catch (const QorCPException& ex) {
    EXPECT_EQ(ex.getStatus(), 1115);
  }
  ASSERT_TRUE(cp._solve());
  EXPECT_EQ(cp._getValue(z), 2);
  EXPECT_EQ(cp._getValue(x), 3);
  EXPECT_THROW(cp._getValue(y), QorCP::ObjectNotExtracted);
}

TEST_F(ModelSolveTest, AnObjectThatCannotBeExtractedGivesItsUseBack) {
  QorNumVar enumerated(env, QorNumArray(env, 2, 0.5, 1.5), QORFLOAT, "g");
  add(new (e()) QorNumLeI(e(), x.getImpl(), enumerated.getImpl()));
  EXPECT_THROW(impl->load(model.getImpl()), QorException);
  EXPECT_EQ(impl->getUseCount(enumerated.getImpl()), 0);
  // The solver stays usable for a model it can extract.
  QorModel good(env);
  good.add(QorExtractable(new (e()) QorNumLTI(e(), x.getImpl(), y.getImpl())));
  impl->load(good.getImpl());
  EXPECT_TRUE(cp._solve());
  EXPECT_LT(cp._getValue(x), cp._getValue(y));
}

}  // namespace
