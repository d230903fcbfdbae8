// Saved solutions and the CP solver: storing its solution into a saved one,
// and a saved one given as the starting point of its next searches.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/api/qorsolver.h"
#include "engine/core/base/exception.h"
#include "modelling/constraints/diff.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/solution.h"

namespace {

class SolverSolutionTest : public ::testing::Test {
 protected:
  SolverSolutionTest() : cp(env), impl(cp.getImpl()), model(env) {
    x = QorIntVar(env, 0, 3, "x");
    y = QorIntVar(env, 0, 3, "y");
    z = QorIntVar(env, 0, 3, "z");
    add(new (e()) QorDiffI(e(), x.getImpl(), y.getImpl()));
    add(new (e()) QorDiffI(e(), y.getImpl(), z.getImpl()));
    add(new (e()) QorDiffI(e(), x.getImpl(), z.getImpl()));
    impl->setParameter("LogVerbosity", 20);  // quiet
  }
  ~SolverSolutionTest() override {
    cp.end();
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  void add(QorExtractableI* object) { model.add(QorExtractable(object)); }
  std::string values() const {
    return std::to_string(cp._getValue(x)) + std::to_string(cp._getValue(y)) + std::to_string(cp._getValue(z));
  }
  const QorSolutionI* startingPoint() const { return static_cast<const QorSolutionI*>(impl->getModelStartingPoint()); }

  QorEnv env;
  QorCP cp;
  QorCPI* impl;
  QorModel model;
  QorIntVar x, y, z;
};

TEST_F(SolverSolutionTest, StoringReadsTheSolutionAndSkipsObjectsNotExtracted) {
  auto* objective = new (e()) QorObjectiveI(e(), (x + 2 * y).getImpl(), QorObjectiveI::Maximize, "obj");
  add(objective);
  impl->load(model.getImpl());
  QorSolution s(env);
  QorIntVar outside(env, 0, 9, "outside");
  s.setValue(outside, 7);
  s.add(x);
  s.add(y);
  s.add(QorObjective(objective));
  // Nothing to read before a search.
  try {
    cp._storeInternal(s.getImpl());
    FAIL() << "stored without a solution";
  } catch (const QacException& ex) {
    EXPECT_EQ(ex.getCode(), 1108);
    EXPECT_STREQ(ex.getMessage(), "No solution available.");
  }
  ASSERT_TRUE(cp._solve());
  cp._store(s);
  EXPECT_EQ(s.getValue(x), cp._getValue(x));
  EXPECT_EQ(s.getValue(y), 3);
  EXPECT_EQ(s.getValue(QorObjective(objective)), cp.getObjValue());
  EXPECT_EQ(s.getValue(outside), 7);
  s.end();
}

TEST_F(SolverSolutionTest, TheStartingPointIsAPrivateCopy) {
  impl->load(model.getImpl());
  QorSolution s(env);
  s.setValue(x, 2);
  cp._setStartingPoint(s);
  s.setValue(x, 1);
  ASSERT_NE(startingPoint(), nullptr);
  EXPECT_NE(startingPoint(), s.getImpl());
  EXPECT_EQ(QorSolution(const_cast<QorSolutionI*>(startingPoint())).getValue(x), 2);
  EXPECT_THROW(cp._setStartingPoint(QorSolution()), QorCP::EmptyHandle);
  impl->setStartingPoint(nullptr);
  EXPECT_EQ(startingPoint(), nullptr);
  cp._setStartingPoint(s);
  cp._clearStartingPoint();
  EXPECT_EQ(startingPoint(), nullptr);
  s.end();
}

TEST_F(SolverSolutionTest, TheStartingPointIsTheFirstSolutionAndEveryOtherStillComes) {
  impl->load(model.getImpl());
  QorSolution s(env);
  for (const char* search : {"Restart", "DepthFirst"}) {
    SCOPED_TRACE(search);
    cp.getImpl()->setParameter("SearchType", search == std::string("Restart") ? 25 : 24);
    for (const char* start : {"302", "130", "213"}) {
      s.setValue(x, start[0] - '0');
      s.setValue(y, start[1] - '0');
      s.setValue(z, start[2] - '0');
      cp._setStartingPoint(s);
      std::set<std::string> seen;
      cp._startNewSearch();
      ASSERT_TRUE(cp._next());
      EXPECT_EQ(values(), start);
      seen.insert(values());
      while (cp._next()) EXPECT_TRUE(seen.insert(values()).second);
      cp._endSearch();
      EXPECT_EQ(seen.size(), 24u);
    }
  }
  // Values that cannot hold together only steer as far as they go.
  s.setValue(x, 1);
  s.setValue(y, 1);
  s.setValue(z, 3);
  cp._setStartingPoint(s);
  ASSERT_TRUE(cp._solve());
  EXPECT_NE(cp._getValue(x), cp._getValue(y));
  s.end();
}

}  // namespace
