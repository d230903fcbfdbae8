// User evaluators and choosers steer the engine's search: the converted
// phase calls them with the modelling variables of its variables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/api/qorcp_engine.h"
#include "engine/api/qorsolver.h"
#include "engine/api/search_evals.h"
#include "engine/api/search_phases.h"
#include "modelling/constraints/diff.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/model.h"

namespace {

// Later variables first: the evaluation falls with the position.
class PositionEvalI : public QorIntVarEvalI {
 public:
  PositionEvalI(QorEnvI* env, QorIntVarArray vars) : QorIntVarEvalI(env), _vars(vars) {}
  double eval(QorCPEngine engine, QorIntVar x) override {
    ++calls;
    EXPECT_NE(engine.getState(), nullptr);
    for (long i = 0; i < _vars.getSize(); ++i)
      if (_vars(i).getImpl() == x.getImpl()) return -double(i);
    ADD_FAILURE() << "a variable outside the phase was evaluated";
    return 0;
  }
  long calls = 0;

 private:
  QorIntVarArray _vars;
};

// Values ranked 2, 0, 3, 1.
class RankValueEvalI : public QorIntValueEvalI {
 public:
  explicit RankValueEvalI(QorEnvI* env) : QorIntValueEvalI(env) {}
  double eval(QorCPEngine, QorIntVar, long value) override {
    static const double rank[] = {5, 0, 10, 1};
    return value >= 0 && value < 4 ? rank[value] : -1;
  }
};

// The first variable whose domain still has two values or more.
class FirstOpenChooserI : public QorIntVarChooserI {
 public:
  explicit FirstOpenChooserI(QorEnvI* env) : QorIntVarChooserI(env) {}
  long choose(QorCPEngine engine, QorIntVarArray vars) override {
    for (long i = 0; i < vars.getSize(); ++i)
      if (engine.getMin(vars(i)) < engine.getMax(vars(i))) return i;
    return -1;
  }
};

// The largest value left.
class MaxValueChooserI : public QorIntValueChooserI {
 public:
  explicit MaxValueChooserI(QorEnvI* env) : QorIntValueChooserI(env) {}
  long choose(QorCPEngine engine, QorIntVarArray vars, long index) override { return engine.getMax(vars(index)); }
};

class UserSearchPartsTest : public ::testing::Test {
 protected:
  UserSearchPartsTest() : cp(env), model(env), x(env, 4, 0, 3) {
    QorEnvI* e = env.getImpl();
    for (long i = 0; i < 4; ++i)
      for (long j = i + 1; j < 4; ++j) model.add(QorExtractable(new (e) QorDiffI(e, x(i).getImpl(), x(j).getImpl())));
    cp.getImpl()->setParameter("LogVerbosity", 20);
    cp.getImpl()->setParameter("Workers", 1);
    cp.getImpl()->load(model.getImpl());
  }
  ~UserSearchPartsTest() override {
    cp.end();
    env.end();
  }
  std::string first(const QorSearchPhase& phase, long* count = nullptr) {
    cp._setSearchPhases(phase);
    cp._startNewSearch();
    std::string text;
    std::set<std::string> seen;
    while (cp._next()) {
      std::string values;
      for (long i = 0; i < 4; ++i) values += std::to_string(cp._getValue(x(i)));
      if (text.empty()) text = values;
      seen.insert(values);
    }
    cp._endSearch();
    if (count) *count = long(seen.size());
    return text;
  }

  QorEnv env;
  QorCP cp;
  QorModel model;
  QorIntVarArray x;
};

TEST_F(UserSearchPartsTest, UserEvaluatorsOrderVariablesAndValues) {
  QorEnvI* e = env.getImpl();
  auto* position = new (e) PositionEvalI(e, x);
  QorIntVarChooser vars(QorSelectSmallest(QorIntVarEval(position)));
  QorIntValueChooser values(QorSelectLargest(QorIntValueEval(new (e) RankValueEvalI(e))));
  long count = 0;
  // x[3] first takes 2, x[2] takes 0, x[1] takes 3, x[0] the 1 left.
  EXPECT_EQ(first(QorSearchPhase(env, x, vars, values), &count), "1302");
  EXPECT_GT(position->calls, 0);
  EXPECT_EQ(count, 24);
}

TEST_F(UserSearchPartsTest, UserChoosersPickTheBranchingVariableAndValue) {
  QorEnvI* e = env.getImpl();
  QorIntVarChooser vars(new (e) FirstOpenChooserI(e));
  QorIntValueChooser values(new (e) MaxValueChooserI(e));
  long count = 0;
  EXPECT_EQ(first(QorSearchPhase(env, x, vars, values), &count), "3210");
  EXPECT_EQ(count, 24);
}

}  // namespace
