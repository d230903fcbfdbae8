// Saved solutions and the CP solver: storing its solution into a saved one,
// and a saved one given as the starting point of its next searches.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/api/qorsolver.h"
#include "engine/core/base/exception.h"
#include "engine/core/engine/engine.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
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

// A variable only the starting point names joins the model and takes its
// starting value.
TEST_F(SolverSolutionTest, AStartingPointExtractsTheVariablesTheModelLacks) {
  impl->load(model.getImpl());
  QorIntVar w(env, 0, 9, "w");
  QorSolution s(env);
  s.setValue(w, 6);
  EXPECT_EQ(impl->getLayerData(w.getImpl()), nullptr);
  cp._setStartingPoint(s);
  EXPECT_NE(impl->getLayerData(w.getImpl()), nullptr);
  ASSERT_TRUE(cp._solve());
  EXPECT_EQ(cp._getValue(w), 6);
  s.end();
}

// Restoring imposes the saved values, ranges and domains on the engine's
// variables; values that cannot hold together fail the restoring goal.
TEST_F(SolverSolutionTest, RestoringImposesTheSavedValuesAndDomains) {
  impl->load(model.getImpl());
  ASSERT_TRUE(cp._solve());
  QacCPEngineI* engine = impl->getEngineInstance()->getCurrentEngine();
  struct Domains : QacZTRGoalI {
    Domains(QacCPEngineI* engine, QorCPI* cp, std::vector<QorIntVar> vars)
        : QacZTRGoalI(engine->getManager()), engine(engine), cp(cp), vars(std::move(vars)) {}
    QacZTRGoalI* execute() override {
      text.clear();
      for (const QorIntVar& v : vars) {
        QacZTRIntVarI* var = engine->getIntVar(cp->getLayerData(v.getImpl()));
        text += "{";
        for (long k = var->getMin();; k = var->getNextHigher(k)) {
          text += std::to_string(k);
          if (var->getNextHigher(k) == k) break;
        }
        text += "}";
      }
      // a top-level search must not end with unfixed variables
      fail();
    }
    QacCPEngineI* engine;
    QorCPI* cp;
    std::vector<QorIntVar> vars;
    std::string text;
  };
  auto* seen = new (engine->getManager()) Domains(engine, impl, {x, y, z});
  QorSolution s(env);
  s.setValue(x, 2);
  s.setMin(z, 1);
  engine->getManager()->solve(QacAnd(QorZTRRestoreSolution(engine, impl, s.getImpl()), seen), 0);
  EXPECT_EQ(seen->text, "{2}{013}{13}");
  s.setValue(y, 2);
  seen->text.clear();
  EXPECT_FALSE(engine->getManager()->solve(QacAnd(QorZTRRestoreSolution(engine, impl, s.getImpl()), seen), 0));
  EXPECT_EQ(seen->text, "");
  s.end();
}

// From the top level the solver ends any search and restores in a search of
// its own; the values it reaches are the solver's, whole or partial.
TEST_F(SolverSolutionTest, TheSolverRestoresASavedSolutionFromTheTopLevel) {
  impl->load(model.getImpl());
  QorSolution whole(env), clash(env), part(env);
  whole.setValue(x, 2);
  whole.setValue(y, 0);
  whole.setValue(z, 1);
  clash.setValue(x, 1);
  clash.setValue(y, 1);
  part.setValue(x, 3);
  part.setMin(y, 1);
  // Before any search, between the steps of one, and after a solve.
  EXPECT_TRUE(cp._restore(whole));
  EXPECT_EQ(values(), "201");
  cp._startNewSearch();
  ASSERT_TRUE(cp._next());
  EXPECT_TRUE(cp._restore(whole));
  EXPECT_EQ(values(), "201");
  ASSERT_TRUE(cp._solve());
  EXPECT_FALSE(cp._restore(clash));
  EXPECT_TRUE(cp._restore(part));
  EXPECT_EQ(cp._getValue(x), 3);
  EXPECT_FALSE(cp._isFixed(y));
  EXPECT_EQ(cp._getMin(y), 1);
  EXPECT_EQ(cp._getMin(z), 0);
  // The next search starts from the whole model again.
  cp._startNewSearch();
  long count = 0;
  while (cp._next()) ++count;
  cp._endSearch();
  EXPECT_EQ(count, 24);
  whole.end();
  clash.end();
  part.end();
}

}  // namespace
