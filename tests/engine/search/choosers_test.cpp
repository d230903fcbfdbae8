// Variable and value choosers and the splitter: the answer of a filter
// chain, the direct choosers' ties and window, the checks on a model's own
// choosers, and where and in which order a large domain is split.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "engine/core/base/exception.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/search/choosers.h"
#include "engine/search/engine_state.h"
#include "engine/search/filters.h"
#include "engine/search/impact/impact_estimator.h"
#include "engine/search/int_goals.h"
#include "engine/search/strategy_manager.h"
#include "search_test_support.h"

namespace {

using kal_test::Domain;
using kal_test::SearchStore;

std::vector<Domain> Free(long n) { return std::vector<Domain>(static_cast<size_t>(n), Domain{0, 1, 2}); }

TEST(VarChooser, SmallestPositionAmongTheSurvivors) {
  SearchStore s(Free(8));
  QacGoalEngineState state(s.m());
  const double evals[] = {1, 1, 0, 1, 1, 0, 1, 0};
  QacZTRExtArray<QacIntVarFilter*> chain(state.getAllocator());
  chain.add(QacExplicitVarFilter(&state, s.array(), evals, 1, 0, AbsoluteTolerance));
  QacVarChooserI chooser(&state, nullptr, s.array(), QacFixedFirstFilter(&state, s.array()), chain);
  EXPECT_EQ(chooser.select(), 2);
}

TEST(VarChooser, AllFixedOrNothingLeft) {
  SearchStore s(std::vector<Domain>{{1}, {2}});
  QacGoalEngineState state(s.m());
  QacZTRExtArray<QacIntVarFilter*> chain(state.getAllocator());
  QacVarChooserI fixed(&state, nullptr, s.array(), QacFixedFirstFilter(&state, s.array()), chain);
  EXPECT_EQ(fixed.select(), -1);
  SearchStore t(Free(3));
  QacGoalEngineState other(t.m());
  QacZTRExtArray<QacIntVarFilter*> none(other.getAllocator());
  none.add(QacDomainSizeFilter(&other, 1, 0, static_cast<QorSelectionType>(9)));
  QacVarChooserI empty(&other, nullptr, t.array(), QacFixedFirstFilter(&other, t.array()), none);
  EXPECT_EQ(empty.select(), -1);
}

// A direct chooser over listed evaluations, counting them.
struct TableChooser : QacDirectVarChooser {
  TableChooser(QacGoalEngineState* e, QacZTRIntVarArray vars, double tolerance, std::map<QacZTRIntVarI*, double> t)
      : QacDirectVarChooser(e, vars, tolerance, 0, "Table"), table(std::move(t)) {}
  double eval(QacZTRIntVarI* x) override {
    ++calls;
    return table[x];
  }
  std::map<QacZTRIntVarI*, double> table;
  long calls = 0;
};

TEST(DirectVarChooser, TiesWithinTheToleranceGoToTheSmallestPosition) {
  SearchStore s(Free(3));
  QacGoalEngineState state(s.m());
  TableChooser c(&state, s.array(), 0.001, {{s.vars[0], 4.0}, {s.vars[1], 3.0005}, {s.vars[2], 3.0}});
  EXPECT_EQ(c.select(), 1);
  EXPECT_EQ(c.calls, 3);
}

TEST(DirectVarChooser, DomainRules) {
  SearchStore s(std::vector<Domain>{{0, 1, 2}, {4, 5}, {-3, 9}, {7}});
  QacGoalEngineState state(s.m());
  EXPECT_EQ(QacDirectDomainSizeVarChooser(&state, s.array(), 0.001, 0)->select(), 1);
  EXPECT_EQ(QacDirectDomainMinVarChooser(&state, s.array(), 0.001, 0)->select(), 2);
  EXPECT_EQ(QacDirectDomainMaxVarChooser(&state, s.array(), 0.001, 0)->select(), 2);
  SearchStore fixed(std::vector<Domain>{{1}, {2}});
  QacGoalEngineState other(fixed.m());
  EXPECT_EQ(QacDirectDomainSizeVarChooser(&other, fixed.array(), 0.001, 0)->select(), -1);
}

TEST(DirectVarChooser, LargeArraysReEvaluateAWindow) {
  SearchStore s(Free(100));
  QacGoalEngineState state(s.m());
  state.getParameters().VarChooserBlockThreshold = 0;
  std::map<QacZTRIntVarI*, double> table;
  for (long i = 0; i < 100; ++i) table[s.vars[static_cast<size_t>(i)]] = static_cast<double>((i * 37) % 100);
  TableChooser c(&state, s.array(), 0, table);
  EXPECT_EQ(c.getLowerWindowSize(), 5);
  EXPECT_EQ(c.getUpperWindowSize(), 15);
  // Evaluation 0 belongs to position 0.
  EXPECT_EQ(c.select(), 0);
  EXPECT_EQ(c.calls, 100);
  EXPECT_EQ(c.select(), 0);
  EXPECT_EQ(c.calls, 115);
}

// A model interface whose chooser answers are scripted.
struct ScriptedModel : QacSearchModelInterfaceI {
  std::vector<QacZTRIntVarI*> vars;
  std::vector<long> varAnswers;
  long valueAnswer = 0;
  size_t next = 0;
  double evalVar(void*, const void*, long) override { return 0; }
  double evalValue(void*, const void*, long) override { return 0; }
  long getSize(const void*) override { return static_cast<long>(vars.size()); }
  long chooseVar(void*, const void*) override { return varAnswers[next++ % varAnswers.size()]; }
  long chooseValue(void*, const void*, long) override { return valueAnswer; }
  const void* getModelVar(const void*, long i) override { return vars[static_cast<size_t>(i)]; }
  QacZTRIntVarI* getIntVarFromModel(const void* v) override {
    return static_cast<QacZTRIntVarI*>(const_cast<void*>(v));
  }
};

long CodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const QacException& e) {
    return e.getCode();
  }
  return 0;
}

TEST(UserChoosers, AnswersAreChecked) {
  SearchStore s(std::vector<Domain>{{0, 1}, {3}, {0, 1}, {0, 1}, {0, 1}});
  QacGoalEngineState state(s.m());
  ScriptedModel model;
  model.vars = s.vars;
  state.setModelInterface(&model);
  int token = 0;
  QacVarChooserI chooser(&state, &model, s.array(), &token);
  model.varAnswers = {5};
  EXPECT_EQ(CodeOf([&] { chooser.select(); }), 1063);
  model.varAnswers = {-2};
  EXPECT_EQ(CodeOf([&] { chooser.select(); }), 1063);
  model.varAnswers = {-1};
  EXPECT_EQ(CodeOf([&] { chooser.select(); }), 1064);
  // A fixed variable is asked again.
  model.varAnswers = {1, 3};
  model.next = 0;
  EXPECT_EQ(chooser.select(), 3);
  QacValueChooserI values(&state, &model, s.array(), &token);
  model.valueAnswer = 7;
  EXPECT_EQ(CodeOf([&] { values.select(0); }), 1065);
  model.valueAnswer = 1;
  EXPECT_EQ(values.select(0), 1);
  EXPECT_EQ(values.select(1), 3);
}

TEST(ValueChooser, ChainAndSmallestSurvivor) {
  SearchStore s(std::vector<Domain>{{2, 4, 9, 11}});
  QacGoalEngineState state(s.m());
  QacValueChooserI plain(&state, s.array());
  EXPECT_EQ(plain.select(0), 2);
  QacZTRIntArray values;
  const long vs[] = {4, 9};
  values._ctor(s.m(), 2, vs);
  const double evals[] = {0, 0};
  QacZTRExtArray<QacIntValueFilter*> chain(state.getAllocator());
  chain.add(QacExplicitValueFilter(&state, values, evals, 1, 1, 0, AbsoluteTolerance));
  QacValueChooserI keeps(&state, nullptr, s.array(), chain);
  EXPECT_EQ(keeps.select(0), 4);
  QacZTRExtArray<QacIntValueFilter*> largest(state.getAllocator());
  largest.add(QacValueItselfFilter(&state, 0, 0, AbsoluteTolerance));
  EXPECT_EQ(QacValueChooserI(&state, nullptr, s.array(), largest).select(0), 11);
}

// The first decision of a split goal, as the strategy manager hears it.
struct FirstDecision : QacDecisionRecorderI {
  std::string text;
  void decision(int32_t kind, QacZTRIntVarI*, long value, long right) override {
    if (!text.empty()) return;
    static const char* names[] = {"?", "=", "!=", ">=", "<="};
    text = std::string(names[kind]) + std::to_string(value);
  }
};

struct SplitCase {
  const char* name;
  long threshold;
  long darting;
  long towardsZero;
  Domain domain;
  std::string first;  // empty: no split
};

Domain Range(long lo, long hi) {
  Domain d;
  for (long v = lo; v <= hi; ++v) d.push_back(v);
  return d;
}

TEST(Splitter, WhereAndWhichSideFirst) {
  const std::vector<SplitCase> cases = {
      {"off by default", QacSearchParameters::IntMax, 0, 0, Range(0, 14), ""},
      {"below the threshold", 20, 0, 0, Range(0, 14), ""},
      {"middle", 10, 0, 0, Range(0, 14), "<=7"},
      {"wide, positive", 10, 0, 0, Range(0, 999), "<=31"},
      {"wide, around zero", 10, 0, 0, Range(-5, 200), ">=0"},
      {"wide, negative", 10, 0, 0, Range(-400, -1), ">=-21"},
      {"three values", 3, 0, 0, {1, 5, 9}, "<=5"},
      {"towards zero", 5, 0, 1, Range(-8, 0), ">=-4"},
      {"darting binds first", 10, 1, 0, Range(0, 14), "=7"},
  };
  for (const SplitCase& c : cases) {
    SearchStore s(std::vector<Domain>{c.domain});
    QacGoalEngineState state(s.m());
    QacStrategyManagerI sm(&state);
    state.setStrategyManager(&sm);
    FirstDecision rec;
    sm.setDecisionRecorder(&rec);
    QacSearchParameters& p = state.getParameters();
    p.IntVarBoundThreshold = c.threshold;
    p.IntVarBoundDarting = c.darting;
    p.IntVarBoundBranchTowardsZero = c.towardsZero;
    QacIntMinValueSplitter splitter(&state);
    QacZTRGoalI* g = splitter.getGoal(s.vars[0]);
    if (c.first.empty()) {
      EXPECT_EQ(g, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(g, nullptr) << c.name;
    // Both sides together cover the domain once.
    const auto sols = s.solutions(QacAnd(g, QacInstantiate(s.vars[0])));
    EXPECT_EQ(sols.size(), c.domain.size()) << c.name;
    EXPECT_EQ(rec.text, c.first) << c.name;
  }
}

TEST(Splitter, MiddleValues) {
  struct Case {
    Domain domain;
    long mid;
  };
  const std::vector<Case> cases = {
      {{-6, 4}, 4}, {{-4, 4}, 4}, {{-3, 8}, -3}, {{1, 5, 9}, 5}, {Range(-7, -4), -5}, {Range(3, 10), 6},
  };
  for (const Case& c : cases) {
    SearchStore s(std::vector<Domain>{c.domain});
    EXPECT_EQ(QacIntVarSplitter::getMidBisectValue(s.vars[0]), c.mid) << c.domain.front();
  }
}

// The measure rules read the strategy manager's estimator: the smallest or
// largest impact or success rate first, and each side of a split rated by
// the estimator's expectation over it.
TEST(DirectVarChooser, MeasureRulesAndSplittersReadTheEstimator) {
  SearchStore s(std::vector<Domain>{Range(0, 3), Range(0, 3), Range(0, 3)});
  QacGoalEngineState state(s.m());
  QacStrategyManagerI sm(&state);
  state.setStrategyManager(&sm);
  QacIntImpactEstimator estimator(&sm);
  estimator.initialize(s.array());
  QacZTRManagerI* m = s.m();
  m->add(QacGt(s.vars[1], s.vars[0]), nullptr);
  QacVarChooserI* minImpact = QacDirectMinImpactVarChooser(&state, s.array(), 0, 0);
  QacVarChooserI* maxImpact = QacDirectMaxImpactVarChooser(&state, s.array(), 0, 0);
  QacIntMinRestSplitter minRest(&state);
  // Without an estimator every variable ties: the first one.
  EXPECT_EQ(minImpact->select(), 0);
  EXPECT_EQ(maxImpact->select(), 0);
  EXPECT_DOUBLE_EQ(minRest.evalRange(s.vars[0], 0, 1), 0.0);

  sm.setImpactEstimator(&estimator);
  auto decide = [&](QacZTRIntVarI* x, long v) {
    return m->solve(kal_test::goal(m,
                                   [&, x, v]() -> QacZTRGoalI* {
                                     estimator.beforeEqualBranch(x, v);
                                     x->setValue(v);
                                     estimator.afterEqualBranch(x, v);
                                     return nullptr;
                                   }),
                    1);
  };
  EXPECT_TRUE(decide(s.vars[0], 2));  // x1 = 3: a strong reduction
  EXPECT_TRUE(decide(s.vars[2], 0));  // nothing else moves
  std::vector<double> impacts;
  for (QacZTRIntVarI* x : s.vars) impacts.push_back(estimator.getImpact(x));
  const long lowest = std::min_element(impacts.begin(), impacts.end()) - impacts.begin();
  const long highest = std::max_element(impacts.begin(), impacts.end()) - impacts.begin();
  ASSERT_NE(lowest, highest);
  EXPECT_EQ(minImpact->select(), lowest);
  EXPECT_EQ(maxImpact->select(), highest);
  EXPECT_DOUBLE_EQ(minRest.evalRange(s.vars[0], 0, 1), estimator.getExpectedRestOverRange(s.vars[0], 0, 1));
  EXPECT_DOUBLE_EQ(QacIntMaxSuccessRateSplitter(&state).evalRange(s.vars[0], 2, 2),
                   -estimator.getExpectedSuccessRateOverRange(s.vars[0], 2, 2));
  sm.setImpactEstimator(nullptr);
}

}  // namespace
