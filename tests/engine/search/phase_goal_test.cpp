// Search phases: depth-first search with the default portfolio enumerates
// exactly the solutions of small models and proves optima; user phases
// change the branching order; the split goals halve domains.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/search/choosers.h"
#include "engine/search/engine_state.h"
#include "engine/search/filters.h"
#include "engine/search/goal_factory.h"
#include "engine/search/int_goals.h"
#include "engine/search/phase_goal.h"
#include "engine/search/strategy_manager.h"
#include "search_test_support.h"

namespace {

using kal_test::Assignment;
using kal_test::Domain;
using kal_test::SearchStore;

// Every decision, as "=v@i" (variable index i) or "!=v@i".
struct Decisions : QacDecisionRecorderI {
  explicit Decisions(const SearchStore& s) : store(s) {}
  void decision(int32_t kind, QacZTRIntVarI* x, long value, long) override {
    long i = 0;
    while (store.vars[static_cast<size_t>(i)] != x) ++i;
    static const char* names[] = {"?", "=", "!=", ">=", "<="};
    log << names[kind] << value << "@" << i << " ";
  }
  std::string first(int n) const {
    std::istringstream in(log.str());
    std::string out, word;
    for (int k = 0; k < n && in >> word; ++k) out += word + " ";
    return out;
  }
  const SearchStore& store;
  std::ostringstream log;
};

// The worker of one test: engine state and strategy manager on a store.
struct Worker {
  explicit Worker(SearchStore& s) : state(s.m()), manager(&state), decisions(s) {
    state.setStrategyManager(&manager);
    manager.setDecisionRecorder(&decisions);
  }
  QacZTRGoalI* defaultGoal(QacZTRIntVarArray vars) { return manager.getDefaultGoal(1, &vars); }
  QacGoalEngineState state;
  QacStrategyManagerI manager;
  Decisions decisions;
};

TEST(DefaultPortfolio, EnumeratesExactlyTheSolutions) {
  for (long randomize : {0L, 1L})
    for (const kal_test::SmallModel& model : kal_test::SmallModels()) {
      SearchStore s(model.domains);
      Worker w(s);
      w.state.getParameters().RestartRandomizeTieBreak = randomize;
      std::vector<Assignment> sols;
      if (kal_test::Post(model, s)) sols = s.solutions(w.defaultGoal(s.array()));
      EXPECT_EQ(static_cast<long>(sols.size()), kal_test::BruteForceCount(model)) << model.name;
      EXPECT_TRUE(kal_test::AllDistinctAndValid(model, sols)) << model.name;
    }
}

TEST(DefaultPortfolio, SmallestDomainFirstThenSmallestValue) {
  SearchStore s(std::vector<Domain>{{0, 1, 2}, {5, 6}, {1, 2, 3, 4}});
  Worker w(s);
  w.state.getParameters().RestartRandomizeTieBreak = 0;
  s.solutions(w.defaultGoal(s.array()));
  EXPECT_EQ(w.decisions.first(3), "=5@1 =0@0 =1@2 ");
}

TEST(DefaultPortfolio, ProvesTheOptimum) {
  // Minimise x0 + x1 + x2 with all different values from {2..6} and x0 > x2.
  SearchStore s(std::vector<Domain>{{2, 3, 4, 5, 6}, {2, 3, 4, 5, 6}, {2, 3, 4, 5, 6}});
  QacZTRIntVarI* total = s.add([] {
    Domain d;
    for (long v = 0; v <= 18; ++v) d.push_back(v);
    return d;
  }());
  s.m()->add(QacAllDiff(s.m(), 3, s.vars.data(), 1), nullptr);
  s.m()->add(QacGt(s.vars[0], s.vars[2]), nullptr);
  s.m()->add(QacEq(QacSum(s.m(), 3, s.terms({s.vars[0], s.vars[1], s.vars[2]})), total), nullptr);
  Worker w(s);
  QacZTRIntVarArray decisionVars = s.array({s.vars[0], s.vars[1], s.vars[2]});
  auto sols = s.solutions(QacMinimizeGoal(w.defaultGoal(decisionVars), total, 1));
  ASSERT_EQ(sols.size(), 1u);
  EXPECT_EQ(sols[0][3], 9);
  EXPECT_GT(sols[0][0], sols[0][2]);
}

// A phase from a variable rule and a value rule.
QacZTRGoalI* Phase(QacGoalEngineState* e, QacZTRIntVarArray vars, QacIntVarFilter* varRule,
                   QacIntValueFilter* valueRule) {
  QacZTRExtArray<QacIntVarFilter*> vchain(e->getAllocator());
  if (varRule) vchain.add(varRule);
  QacZTRExtArray<QacIntValueFilter*> valchain(e->getAllocator());
  if (valueRule) valchain.add(valueRule);
  auto* vc = QacNewPersistent<QacVarChooserI>(e, e, nullptr, vars, QacFixedFirstFilter(e, vars), vchain);
  auto* valc = QacNewPersistent<QacValueChooserI>(e, e, nullptr, vars, valchain);
  return QacNewPersistent<QacSearchPhaseGoalI>(e, e, vars, vc, nullptr, valc);
}

struct PhaseCase {
  const char* name;
  std::function<QacZTRGoalI*(QacGoalEngineState*, QacZTRIntVarArray)> phase;
  std::string decisions;
};

TEST(UserPhases, ChangeTheBranchingOrder) {
  const std::vector<PhaseCase> cases = {
      {"no rules: first variable, smallest value", [](QacGoalEngineState* e, QacZTRIntVarArray v) {
         return Phase(e, v, nullptr, nullptr);
       },
       "=2@0 =0@1 =1@2 "},
      {"smallest domain, largest value", [](QacGoalEngineState* e, QacZTRIntVarArray v) {
         return Phase(e, v, QacDomainSizeFilter(e, 1, 0, AbsoluteTolerance), QacValueItselfFilter(e, 0, 0, AbsoluteTolerance));
       },
       "=1@1 =7@0 =3@2 "},
      {"largest maximum, smallest value", [](QacGoalEngineState* e, QacZTRIntVarArray v) {
         return Phase(e, v, QacDomainMaxFilter(e, 0, 0, AbsoluteTolerance), QacValueItselfFilter(e, 1, 0, AbsoluteTolerance));
       },
       "=2@0 =1@2 =0@1 "},
      {"regret on min, largest first", [](QacGoalEngineState* e, QacZTRIntVarArray v) {
         return Phase(e, v, QacRegretOnMinFilter(e, 0, 0, AbsoluteTolerance), nullptr);
       },
       "=2@0 =0@1 =1@2 "},
  };
  for (const PhaseCase& c : cases) {
    SearchStore s(std::vector<Domain>{{2, 5, 7}, {0, 1}, {1, 2, 3}});
    Worker w(s);
    auto sols = s.solutions(c.phase(&w.state, s.array()));
    EXPECT_EQ(sols.size(), 18u) << c.name;
    EXPECT_EQ(w.decisions.first(3), c.decisions) << c.name;
  }
}

TEST(UserPhases, AllBoundSucceedsAtOnce) {
  SearchStore s(std::vector<Domain>{{1}, {2}});
  Worker w(s);
  EXPECT_EQ(s.solutions(Phase(&w.state, s.array(), nullptr, nullptr)).size(), 1u);
  EXPECT_EQ(w.decisions.log.str(), "");
}

TEST(UserPhases, SplitterDecidesLargeDomains) {
  Domain wide;
  for (long v = 0; v < 50; ++v) wide.push_back(v);
  SearchStore s(std::vector<Domain>{wide, {0, 1}});
  Worker w(s);
  w.state.getParameters().IntVarBoundThreshold = 10;
  QacGoalEngineState* e = &w.state;
  QacZTRIntVarArray vars = s.array();
  QacZTRExtArray<QacIntVarFilter*> vchain(e->getAllocator());
  QacZTRExtArray<QacIntValueFilter*> valchain(e->getAllocator());
  auto* vc = QacNewPersistent<QacVarChooserI>(e, e, nullptr, vars, QacFixedFirstFilter(e, vars), vchain);
  auto* valc = QacNewPersistent<QacValueChooserI>(e, e, nullptr, vars, valchain);
  auto* splitter = QacNewPersistent<QacIntMinValueSplitter>(e, e);
  auto sols = s.solutions(QacNewPersistent<QacSearchPhaseGoalI>(e, e, vars, vc, splitter, valc));
  EXPECT_EQ(sols.size(), 100u);
  // 50 values: split at 24 first, the low side first; small domains take values.
  EXPECT_EQ(w.decisions.first(1), "<=24@0 ");
  EXPECT_NE(w.decisions.log.str().find("=0@1"), std::string::npos);
}

struct SplitCase {
  long lo, hi;
  long lowerMax, upperMin;
};

TEST(SplitGoals, HalvesAtTheMidpoint) {
  const std::vector<SplitCase> cases = {{0, 9, 3, 4}, {-7, -4, -6, -5}, {3, 4, 3, 4}, {-3, 2, -1, 0}};
  for (const SplitCase& c : cases) {
    Domain d;
    for (long v = c.lo; v <= c.hi; ++v) d.push_back(v);
    SearchStore s(std::vector<Domain>{d});
    QacZTRIntVarI* x = s.vars[0];
    std::vector<std::pair<long, long>> halves;
    s.solutions(QacAnd(QacIntVarSplit(s.m(), x), kal_test::goal(s.m(), [&]() -> QacZTRGoalI* {
                         halves.emplace_back(x->getMin(), x->getMax());
                         return nullptr;
                       })));
    ASSERT_EQ(halves.size(), 2u);
    std::sort(halves.begin(), halves.end());
    EXPECT_EQ(halves[0], std::make_pair(c.lo, c.lowerMax)) << c.lo;
    EXPECT_EQ(halves[1], std::make_pair(c.upperMin, c.hi)) << c.lo;
  }
}

TEST(SplitGoals, SplitAllEnumeratesAndPicksTheSmallestDomain) {
  for (const kal_test::SmallModel& model : kal_test::SmallModels()) {
    SearchStore s(model.domains);
    std::vector<Assignment> sols;
    if (kal_test::Post(model, s)) sols = s.solutions(QacIntSplitGoalInternal(s.m(), s.array()));
    EXPECT_EQ(static_cast<long>(sols.size()), kal_test::BruteForceCount(model)) << model.name;
    EXPECT_TRUE(kal_test::AllDistinctAndValid(model, sols)) << model.name;
  }
  SearchStore s(std::vector<Domain>{{1, 2, 3}, {4}, {0, 9}, {5, 6}});
  EXPECT_EQ(QacIndexOfSmallestDomain(s.array()), 2);
  SearchStore fixed(std::vector<Domain>{{1}, {4}});
  EXPECT_EQ(QacIndexOfSmallestDomain(fixed.array()), -1);
}

}  // namespace
