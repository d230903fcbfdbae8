#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "mip/goals/goals.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

using Goal = QorVorax::Goal;
using GoalI = QorVorax::GoalI;

// Branches on the first fractional variable: x <= floor or x >= ceil, then itself again.
class BranchGoal : public QorVorax::GoalI {
 public:
  BranchGoal(QorEnvI* env, QorNumVarArray v, int* calls = nullptr) : GoalI(env), vars(v), calls(calls) {}
  Goal execute() override {
    if (calls) ++*calls;
    if (calls && *calls == 1) {
      // the first run also checks what a goal reads about the problem
      EXPECT_EQ(getObjCoef(vars(0)), 10);
      QorNumArray coefs(QorEnv(env), 0);
      getObjCoefs(coefs, vars);
      EXPECT_EQ(coefs.getSize(), vars.getSize());
      coefs.end();
      EXPECT_EQ(getNcols(), vars.getSize());
      EXPECT_GE(getNnodes64(), 0);
    }
    for (long i = 0; i < vars.getSize(); ++i) {
      double v = getValue(vars(i));
      if (std::fabs(v - std::round(v)) > 1e-6) {
        Goal down(vars(i) <= std::floor(v));
        Goal up(vars(i) >= std::ceil(v));
        // the up branch first: the search order differs from the library's own
        return AndGoal(OrGoal(up, down), Goal(this));
      }
    }
    return Goal();
  }
  Goal duplicateGoal() override { return Goal(new BranchGoal(env, vars, calls)); }
  QorNumVarArray vars;
  int* calls;
};

// Records its run in a log; queries nothing.
class LogGoal : public QorVorax::GoalI {
 public:
  LogGoal(QorEnvI* env, std::string* log, char tag) : GoalI(env), log(log), tag(tag) {}
  Goal execute() override {
    *log += tag;
    return Goal();
  }
  Goal duplicateGoal() override { return Goal(new LogGoal(env, log, tag)); }
  std::string* log;
  char tag;
};

class Throwing : public QorVorax::GoalI {
 public:
  using GoalI::GoalI;
  Goal execute() override { throw QorException("goal failed", 0); }
  Goal duplicateGoal() override { return Goal(new Throwing(env)); }
};

// Prefers deeper nodes: the search dives.
class Deeper : public QorVorax::NodeEvaluatorI {
 public:
  explicit Deeper(int* calls) : calls(calls) {}
  double evaluate() const override {
    ++*calls;
    return -getDepth();
  }
  NodeEvaluatorI* duplicateEvaluator() override { return new Deeper(calls); }
  int* calls;
};

class Goals : public ::testing::Test {
 protected:
  void SetUp() override { vorax.getImpl()->setOut(out); }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  // max 10a + 13b + 7c + 8d + 9e + 4f + 3g, 5a + 7b + 4c + 5d + 6e + 3f + 2g <= 15.5, integers in [0, 2]
  void buildKnapsack(double capacity = 15.5) {
    const double w[7] = {5, 7, 4, 5, 6, 3, 2}, p[7] = {10, 13, 7, 8, 9, 4, 3};
    vars = QorNumVarArray(env);
    QorExpr weight(env), profit(env);
    for (int j = 0; j < 7; ++j) {
      QorNumVar v(env, 0, 2, QORINT, ("x" + std::to_string(j)).c_str());
      vars.add(v);
      weight += w[j] * v;
      profit += p[j] * v;
    }
    model = QorModel(env);
    model.add(weight <= capacity);
    model.add(QorObjective(env, profit, QorObjective::Maximize));
    vorax.extract(model);
  }
  double plain() {
    EXPECT_TRUE(vorax.getImpl()->solve());
    return vorax.getImpl()->getObjValue();
  }
  double withGoal(Goal g) {
    EXPECT_TRUE(vorax.solve(g));
    EXPECT_EQ(vorax.getImpl()->getGoal(), nullptr);
    return vorax.getImpl()->getObjValue();
  }
  Goal branch(int* calls = nullptr) { return Goal(new BranchGoal(env.getImpl(), vars, calls)); }
  QorNumVar x(int j) { return vars(j); }

  QorEnv env;
  std::ostringstream out;
  QorVorax vorax{env};
  QorModel model;
  QorNumVarArray vars;
};

TEST_F(Goals, GoalSearchesReachThePlainOptimum) {
  buildKnapsack();
  double best = plain();
  int calls = 0;
  EXPECT_NEAR(withGoal(branch(&calls)), best, 1e-6);
  EXPECT_GT(calls, 1);  // the Or goal split the root and the goal ran again below it
  EXPECT_NEAR(withGoal(GoalI::BranchAsVoraxGoal(env)), best, 1e-6);
  // after a goal search the solver object solves as before
  EXPECT_NEAR(plain(), best, 1e-6);
}

TEST_F(Goals, AssignmentsReachThePlainOptimum) {
  // three workers, three jobs, binary choices; the relaxation is integral, so goals meet candidates at once
  const double cost[3][3] = {{4, 2, 8}, {4, 3, 7}, {3, 1, 6}};
  vars = QorNumVarArray(env);
  model = QorModel(env);
  QorExpr total(env);
  QorNumVar a[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      a[i][j] = QorNumVar(env, 0, 1, QORBOOL);
      vars.add(a[i][j]);
      total += cost[i][j] * a[i][j];
    }
  for (int i = 0; i < 3; ++i) {
    model.add(a[i][0] + a[i][1] + a[i][2] == 1.0);
    model.add(a[0][i] + a[1][i] + a[2][i] == 1.0);
  }
  model.add(QorObjective(env, total, QorObjective::Minimize));
  vorax.extract(model);
  double best = plain();
  EXPECT_NEAR(withGoal(branch()), best, 1e-6);
  // forbidding the cheapest cell by a cut goal gives the optimum without it
  Goal forbid(QorConstraint(a[2][1] <= 0.0));
  double without = withGoal(GoalI::AndGoal(forbid, branch()));
  QorRange row = a[2][1] <= 0.0;
  model.add(row);
  EXPECT_NEAR(without, plain(), 1e-6);
  EXPECT_GE(without, best - 1e-6);
}

TEST_F(Goals, CutGoalsBindTheSubtree) {
  buildKnapsack();
  // a local cut at the root holds everywhere below it; a global cut reaches the library
  struct Case {
    const char* name;
    bool global;
  };
  for (Case c : {Case{"local", false}, Case{"global", true}}) {
    SCOPED_TRACE(c.name);
    QorRange cut = x(1) + x(4) <= 1.0;
    Goal g = c.global ? GoalI::GlobalCutGoal(QorRange(x(1) + x(4) <= 1.0)) : Goal(QorConstraint(cut));
    double v = withGoal(GoalI::AndGoal(g, branch()));
    EXPECT_LE(vorax.getImpl()->getValue(x(1).getImpl()) + vorax.getImpl()->getValue(x(4).getImpl()), 1 + 1e-9);
    QorRange row = x(1) + x(4) <= 1.0;
    model.add(row);
    double expected = plain();
    model.remove(row);
    EXPECT_NEAR(v, expected, 1e-6);
    if (c.global) cut.end();
  }
}

TEST_F(Goals, FailGoalPrunesItsBranch) {
  buildKnapsack();
  // the branch x1 >= 1 fails: the optimum is that of x1 = 0
  Goal failing = GoalI::AndGoal(Goal(QorConstraint(x(1) >= 1.0)), GoalI::FailGoal(env));
  Goal rest = GoalI::AndGoal(Goal(QorConstraint(x(1) <= 0.0)), branch());
  double v = withGoal(GoalI::OrGoal(failing, rest));
  EXPECT_NEAR(vorax.getImpl()->getValue(x(1).getImpl()), 0.0, 1e-9);
  QorRange fix = x(1) <= 0.0;
  model.add(fix);
  EXPECT_NEAR(v, plain(), 1e-6);
  model.remove(fix);
  // failing everywhere leaves no solution
  EXPECT_FALSE(vorax.solve(GoalI::FailGoal(env)));
}

TEST_F(Goals, SolutionGoalsImposeAPoint) {
  buildKnapsack();
  double best = plain();
  QorNumArray point(env, 7);
  for (int j = 0; j < 7; ++j) point[j] = j == 0 ? 1 : 0;  // 10 with weight 5
  QorNumVarArray all(env);
  for (int j = 0; j < 7; ++j) all.add(x(j));
  // on its own the solution goal fixes the point; next to a search it cannot spoil the optimum
  EXPECT_NEAR(withGoal(GoalI::SolutionGoal(all, point)), 10.0, 1e-6);
  QorNumArray point2(env, 7);
  for (int j = 0; j < 7; ++j) point2[j] = j == 0 ? 1 : 0;
  QorNumVarArray all2(env);
  for (int j = 0; j < 7; ++j) all2.add(x(j));
  EXPECT_NEAR(withGoal(GoalI::OrGoal(GoalI::SolutionGoal(all2, point2), branch())), best, 1e-6);
}

TEST_F(Goals, EvaluatorsAndLimitsSteerTheSearch) {
  buildKnapsack();
  double best = plain();
  int evaluations = 0;
  Goal applied = QorVorax::Apply(vorax, branch(), QorVorax::NodeEvaluator(new Deeper(&evaluations)));
  EXPECT_NEAR(withGoal(applied), best, 1e-6);
  EXPECT_GT(evaluations, 0);
  // a node limit below the root cuts the search short: never better than the optimum
  vorax.solve(QorVorax::LimitSearch(vorax, branch(), QorVorax::OrLimit(0)));
  if (vorax.getImpl()->isPrimalFeasible()) {
    EXPECT_LE(vorax.getImpl()->getObjValue(), best + 1e-6);
  }
  EXPECT_EQ(vorax.getImpl()->getGoal(), nullptr);
}

TEST_F(Goals, CandidatesAreCheckedAgainstTheGoals) {
  // max x with x in [0, 3]: the root relaxation is already integral
  QorNumVar v(env, 0, 3, QORINT, "v");
  model = QorModel(env);
  model.add(v <= 3.0);
  model.add(QorObjective(env, v, QorObjective::Maximize));
  vorax.extract(model);
  struct Case {
    const char* name;
    double firstUb, secondLb;
    double expected;
  };
  // the candidate 3 fits the second path; then no path, so the goals must split the node first
  for (const Case& c : {Case{"one path fits", 1, 2, 3}, Case{"no path fits", 1, -1, 1}}) {
    SCOPED_TRACE(c.name);
    Goal first(QorConstraint(v <= c.firstUb));
    Goal second = c.secondLb >= 0 ? Goal(QorConstraint(v >= c.secondLb)) : Goal(QorConstraint(v <= 0.0));
    EXPECT_NEAR(withGoal(GoalI::OrGoal(first, second)), c.expected, 1e-9);
  }
}

TEST_F(Goals, AContinuousProblemSolvesWithoutItsGoal) {
  QorNumVar v(env, 0, 3.5, QORFLOAT, "v");
  model = QorModel(env);
  model.add(QorObjective(env, v, QorObjective::Maximize));
  vorax.extract(model);
  EXPECT_NEAR(withGoal(GoalI::FailGoal(env)), 3.5, 1e-9);
}

// Reads the library parameter 1001 while a run goes on.
class ParamProbe : public QorVorax::MIPInfoCallbackI {
 public:
  ParamProbe(QorEnvI* env, std::vector<int>* seen) : MIPInfoCallbackI(env), seen(seen) {}
  void main() override {
    int v = -1;
    VRXLgetintparam(getManager()->getSolver()->getVoraxEnv(), 1001, &v);
    if (seen->empty() || seen->back() != v) seen->push_back(v);
  }
  QorVorax::CallbackI* duplicateCallback() const override { return new (env) ParamProbe(env, seen); }
  std::vector<int>* seen;
};

TEST_F(Goals, TheRunAfterAGoalSearchStartsWithoutAdvancedStart) {
  buildKnapsack();
  vrxenv* venv = vorax.getImpl()->getVoraxEnv();
  ASSERT_EQ(VRXLsetintparam(venv, 1001, 1), 0);
  std::vector<int> seen;
  vorax.getImpl()->use(new (env.getImpl()) ParamProbe(env.getImpl(), &seen));
  withGoal(branch());
  int v = -1;
  VRXLgetintparam(venv, 1001, &v);
  EXPECT_EQ(v, 1);  // given back after the goal search
  seen.clear();
  plain();
  EXPECT_EQ(seen, std::vector<int>{0});
  seen.clear();
  plain();
  EXPECT_EQ(seen, std::vector<int>{1});
}

// Answers a fixed evaluation and counts its runs.
class Fixed : public QorVorax::NodeEvaluatorI {
 public:
  Fixed(double v, int* runs) : value(v), runs(runs) {}
  double evaluate() const override {
    ++*runs;
    return value;
  }
  NodeEvaluatorI* duplicateEvaluator() override { return new Fixed(value, runs); }
  double value;
  int* runs;
};

TEST_F(Goals, EvaluationsRunOnceAndInfinityPrunes) {
  buildKnapsack();
  struct Case {
    double value;
    long pruned;
  };
  for (const Case& c : {Case{std::numeric_limits<double>::infinity(), 1}, Case{std::numeric_limits<double>::max(), 0},
                        Case{-3, 0}}) {
    int runs = 0;
    VrxNodeI node(vorax.getImpl(), 0);
    node.addEvaluator(QorVorax::NodeEvaluator(new Fixed(c.value, &runs)));
    node.evaluate(0);
    node.evaluate(0);
    EXPECT_EQ(node.pruned, c.pruned) << c.value;
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(node.evaluators->evaluator.getImpl()->initialised);
  }
}

// A candidate under test: the incumbent callback of a node record reads its values.
class Candidate : public QorVorax::IncumbentCallbackI {
 public:
  using IncumbentCallbackI::IncumbentCallbackI;
  void main() override {}
  QorVorax::CallbackI* duplicateCallback() const override { return new (env) Candidate(env); }
};

TEST_F(Goals, CandidatesMeetCutsWithinTheTolerance) {
  buildKnapsack();
  QorVoraxI* s = vorax.getImpl();
  std::vector<double> point(7, 0.0);
  double obj = 0;
  QorIncumbentCallbackManager manager(s);
  manager.data[0].ptr = &obj;
  manager.data[1].ptr = point.data();
  Candidate cb(env.getImpl());
  cb.manager = &manager;
  struct Case {
    bool upper;
    double value;
    long feasible;
  };
  // x0 <= 5 and x0 >= 2 with tolerance 1e-6
  for (const Case& c : {Case{true, 5.00001, 0}, Case{true, 5.0000005, 1}, Case{false, 1.99999, 0},
                        Case{false, 1.9999995, 1}}) {
    VrxNodeI node(s, 0);
    node.incumbentCallback = &cb;
    node.prepareToBranch();
    node.localCuts->add(c.upper ? QorRange(x(0) <= 5.0) : QorRange(x(0) >= 2.0));
    point[0] = c.value;
    EXPECT_EQ(node.checkFeasibility(1e-6), c.feasible) << c.value;
  }
  cb.manager = nullptr;
}

TEST_F(Goals, OrLimitCountsNodes) {
  struct Case {
    long limit;
    std::vector<long> checks;
  };
  for (const Case& c : {Case{0, {0, 1, 1}}, Case{-1, {1, 1}}, Case{2, {0, 0, 0, 1}}}) {
    QorVorax::SearchLimit l = QorVorax::OrLimit(c.limit);
    l.getImpl()->initNode(nullptr);
    for (std::size_t k = 0; k < c.checks.size(); ++k) EXPECT_EQ(l.getImpl()->checkNode(nullptr), c.checks[k]) << k;
    QorVorax::SearchLimit copy(l.getImpl()->duplicateLimit());
    EXPECT_EQ(copy.getImpl()->reached, 0);
  }
}

TEST_F(Goals, NodeRecordsScheduleGoals) {
  buildKnapsack();
  QorVoraxI* s = vorax.getImpl();
  std::string log;
  auto tag = [&](char t) { return Goal(new LogGoal(env.getImpl(), &log, t)); };
  {
    // And runs its goals in order at the same node; nothing is left to split
    VrxNodeI node(s, 0);
    node.addGoalStack(GoalI::AndGoal(tag('a'), tag('b'), tag('c')));
    node.prepareToBranch();
    node.solve();
    EXPECT_EQ(log, "abc");
    EXPECT_EQ(node.childCount, 0);
    EXPECT_FALSE(node.hasGoals());
  }
  {
    // Or makes two children, each with its own goal waiting on top
    log.clear();
    VrxNodeI node(s, 0);
    node.addGoalStack(GoalI::AndGoal(GoalI::OrGoal(tag('a'), tag('b')), tag('z')));
    node.prepareToBranch();
    node.solve();
    EXPECT_EQ(log, "");
    ASSERT_EQ(node.childCount, 2);
    for (int k = 0; k < 2; ++k) {
      VrxNodeI* child = node.children[k];
      child->prepareToBranch();
      child->solve();
      EXPECT_EQ(child->childCount, 0);
    }
    EXPECT_EQ(log, "azbz");
    delete node.children[0];
    delete node.children[1];
  }
  {
    // a cut then a user goal: one child carries the cut, the goal runs there
    log.clear();
    VrxNodeI node(s, 0);
    node.addGoalStack(GoalI::AndGoal(Goal(QorConstraint(x(0) <= 1.0)), tag('g')));
    node.prepareToBranch();
    node.solve();
    EXPECT_EQ(log, "");
    ASSERT_EQ(node.childCount, 1);
    EXPECT_EQ(node.localCuts->getSize(), 1);
    EXPECT_TRUE(node.children[0]->hasGoals());
    delete node.children[0];
  }
  {
    // local cuts left at the end make one child with an empty stack; an empty stack makes none
    VrxNodeI node(s, 0);
    node.addGoalStack(Goal(QorConstraint(x(0) <= 1.0)));
    node.prepareToBranch();
    node.solve();
    ASSERT_EQ(node.childCount, 1);
    EXPECT_FALSE(node.children[0]->hasGoals());
    delete node.children[0];
    VrxNodeI empty(s, 0);
    empty.prepareToBranch();
    empty.solve();
    EXPECT_EQ(empty.childCount, 0);
  }
  {
    // a fail goal does not stop the goals after it
    log.clear();
    VrxNodeI node(s, 0);
    node.addGoalStack(GoalI::AndGoal(GoalI::FailGoal(env), tag('x')));
    node.prepareToBranch();
    node.solve();
    EXPECT_EQ(node.failed, 1);
    EXPECT_EQ(log, "x");
  }
}

TEST_F(Goals, NodeComparisonKeepsTheEarlierChoiceOnTies) {
  buildKnapsack();
  int calls = 0;
  VrxNodeI a(vorax.getImpl(), 0), b(vorax.getImpl(), 0);
  EXPECT_EQ(a.subsume(&b), 1);  // no evaluator: keep
  QorVorax::NodeEvaluator ev(new Deeper(&calls));
  ev.getImpl()->id = 7;
  a.addEvaluator(ev);
  b.addEvaluator(QorVorax::NodeEvaluator(ev.getImpl()->duplicateEvaluatorWithId()));
  EXPECT_EQ(b.evaluators->evaluator.getImpl()->id, 7);
  a.evaluators->value = 3;
  b.evaluators->value = 3;
  EXPECT_EQ(a.subsume(&b), 1);
  a.evaluators->value = 2;
  EXPECT_EQ(a.subsume(&b), 0);  // smaller wins
  EXPECT_EQ(b.subsume(&a), 1);
  EXPECT_EQ(a.subsume(nullptr), 1);
}

TEST_F(Goals, AFailingGoalStopsTheSolveAndLeavesTheSolverUsable) {
  buildKnapsack();
  double best = plain();
  EXPECT_THROW(vorax.solve(Goal(new Throwing(env.getImpl()))), QorException);
  EXPECT_EQ(vorax.getImpl()->getGoal(), nullptr);
  EXPECT_NEAR(plain(), best, 1e-6);
}

TEST_F(Goals, HandlesCountUses) {
  std::string log;
  int before = 0;
  {
    Goal a(new LogGoal(env.getImpl(), &log, 'a'));
    EXPECT_EQ(a.getImpl()->refCount, 1);
    Goal b = a;
    EXPECT_EQ(a.getImpl()->refCount, 2);
    b = b;
    EXPECT_EQ(a.getImpl()->refCount, 2);
    Goal c;
    c = a;
    EXPECT_EQ(a.getImpl()->refCount, 3);
    c = Goal();
    EXPECT_EQ(a.getImpl()->refCount, 2);
    before = static_cast<int>(a.getImpl()->refCount);
  }
  EXPECT_EQ(before, 2);
  // And and Or of an empty first goal answer the other goal
  Goal g(new LogGoal(env.getImpl(), &log, 'g'));
  EXPECT_EQ(GoalI::AndGoal(Goal(), g).getImpl(), g.getImpl());
  EXPECT_EQ(GoalI::OrGoal(g, g).getImpl()->getType(), 0);
  EXPECT_EQ(GoalI::AndGoal(g, g).getImpl()->getType(), 1);
  EXPECT_EQ(g.getImpl()->getType(), 2);
  EXPECT_EQ(GoalI::FailGoal(env).getImpl()->getType(), 3);
}

}  // namespace
