// Conversion of engine-model search phases into engine choosers and goals:
// explicit evaluations land on the phase's positions, and a converted phase
// branches in the order its selectors say.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/phase_nodes.h"
#include "engine/model/var_nodes.h"
#include "engine/search/choosers.h"
#include "engine/search/engine_state.h"
#include "engine/search/filters.h"
#include "engine/search/phase_converter.h"
#include "engine/search/phase_goal.h"
#include "engine/search/strategy_manager.h"
#include "search_test_support.h"

namespace {

using kal_test::Domain;
using kal_test::SearchStore;

// Model variables over the store's engine variables, one by one.
struct Linked : QacSearchPhaseConverter::VarSource {
  std::map<const QacLaObject*, QacZTRIntVarI*> map;
  QacZTRIntVarI* getIntVar(const QacLaObject* node) const override { return map.at(node); }
};

struct Fixture {
  explicit Fixture(const std::vector<Domain>& domains) : store(domains), state(store.m()), converter(&state, &linked) {
    for (QacZTRIntVarI* x : store.vars) {
      QacLaObject* node = model.createIntVar(x->getMin(), x->getMax(), 0, nullptr);
      linked.map[node] = x;
      nodes.push_back(node);
    }
  }
  QacLaObjectArray* array(std::vector<int> positions) {
    std::vector<QacLaObject*> xs;
    for (int p : positions) xs.push_back(nodes[static_cast<size_t>(p)]);
    return model.createIntExprArray(static_cast<long>(xs.size()), xs.data());
  }
  QacLaObject* floats(std::vector<double> v) { return model.createFloatArray(static_cast<long>(v.size()), v.data()); }

  SearchStore store;
  QacGoalEngineState state;
  Linked linked;
  QacSearchPhaseConverter converter;
  QacLaCatalog catalog;
  QacLaErrorReporter reporter;
  QacLaModel model{&catalog, &reporter, "converted"};
  std::vector<QacLaObject*> nodes;
};

std::vector<double> Values(const double* v, long n) { return std::vector<double>(v, v + n); }

TEST(SearchPhaseConverter, ExplicitEvaluationsByPhasePosition) {
  Fixture f(std::vector<Domain>{{0, 1}, {0, 1}, {0, 1}});
  QacLaObjectArray* phaseVars = f.array({0, 1, 2});
  QacLaObject* eval = f.model.createExplicitVarEval(f.array({2, 0}), f.floats({5, 7}), 0);
  EXPECT_EQ(Values(f.converter.convertExplicitVarEval(eval, phaseVars), 3), (std::vector<double>{7, 0, 5}));
  QacLaObject* repeated = f.model.createExplicitVarEval(f.array({1, 1}), f.floats({2, 3}), -4);
  EXPECT_EQ(Values(f.converter.convertExplicitVarEval(repeated, phaseVars), 3), (std::vector<double>{-4, 2, -4}));
  QacLaObject* index = f.model.createVarIndex(f.array({1, 2}), -1);
  EXPECT_EQ(Values(f.converter.convertVarIndex(index, phaseVars), 3), (std::vector<double>{-1, 0, 1}));
  EXPECT_EQ(QacSearchPhaseConverter::convertSelectionType(5), 0);
  EXPECT_EQ(QacSearchPhaseConverter::convertSelectionType(2), 2);
}

TEST(SearchPhaseConverter, ChoosersFromSelectors) {
  Fixture f(std::vector<Domain>{{0, 1, 2}, {0, 1}, {1, 4, 9}});
  QacLaObjectArray* phaseVars = f.array({0, 1, 2});
  QacLaObject* sels[] = {f.model.createSelectSmallest(f.model.createIntVarEval(1), 0, 0),
                         f.model.createSelectLargest(f.model.createIntVarEval(3), 0, 0)};
  QacVarChooserI* plain = f.converter.convertVarChooser(f.model.createIntVarSelectorArray(2, sels), phaseVars);
  EXPECT_STREQ(plain->getFirstFilter()->getName(), "QacFixedFirstFilter");
  ASSERT_EQ(plain->getChain().getSize(), 2);
  EXPECT_STREQ(plain->getChain()[0]->getName(), "DomainSize");
  EXPECT_EQ(plain->select(), 1);
  QacLaObject* explicitFirst[] = {
      f.model.createSelectSmallest(f.model.createExplicitVarEval(f.array({2, 0}), f.floats({5, 7}), 9), 0, 0),
      sels[0]};
  QacVarChooserI* ordered =
      f.converter.convertVarChooser(f.model.createIntVarSelectorArray(2, explicitFirst), phaseVars);
  EXPECT_STREQ(ordered->getFirstFilter()->getName(), "QacExplicitFirstFilterI");
  EXPECT_EQ(ordered->getChain().getSize(), 1);
  EXPECT_EQ(ordered->select(), 2);
  // Largest over a value index of (4, 9): 9 first.
  QacLaObject* values = f.model.createIntArray(2, std::vector<long>{4, 9}.data());
  QacValueChooserI* byIndex = f.converter.convertValueChooser(
      f.model.createSelectLargest(f.model.createValueIndex(values, -1), 0, 0), phaseVars);
  EXPECT_EQ(byIndex->select(2), 9);
  EXPECT_EQ(byIndex->getChain().getSize(), 1);
}

TEST(SearchPhaseConverter, UserPhaseBranchesInItsOrder) {
  Fixture f(std::vector<Domain>{{2, 5, 7}, {0, 1}, {1, 2, 3}});
  QacStrategyManagerI sm(&f.state);
  f.state.setStrategyManager(&sm);
  struct Log : QacDecisionRecorderI {
    std::ostringstream out;
    void decision(int32_t kind, QacZTRIntVarI*, long v, long) override { out << kind << ":" << v << " "; }
  } log;
  sm.setDecisionRecorder(&log);
  // Smallest domain first, then the largest value.
  QacLaObject* phase = f.model.createIntegerSearchPhase(
      f.array({0, 1, 2}), f.model.createSelectSmallest(f.model.createIntVarEval(1), 0, 0),
      f.model.createSelectLargest(f.model.createIntValueEval(0), 0, 0), nullptr);
  QacSearchPhaseGoalI* goal = f.converter.convertUserSearchPhase(static_cast<QacLaSearchPhase*>(phase));
  EXPECT_STREQ(goal->getName(), "(User phase)");
  EXPECT_EQ(f.store.solutions(goal).size(), 18u);
  EXPECT_EQ(log.out.str().substr(0, 12), "1:1 1:7 1:3 ");
}

// Selectors over measured impacts, success rates and objective variations
// become the filters of those measures.
TEST(SearchPhaseConverter, ImpactEvaluatorsBecomeTheirFilters) {
  Fixture f(std::vector<Domain>{{0, 1}});
  struct Case {
    QacLaObject* eval;
    const char* name;
  };
  const std::vector<Case> vars = {{f.model.createIntVarEval(4), "VarImpact"},
                                  {f.model.createIntVarEval(5), "VarSuccessRate"},
                                  {f.model.createIntVarEval(6), "VarLowerObjVariation"},
                                  {f.model.createIntVarEval(7), "VarUpperObjVariation"},
                                  {f.model.createVarLocalImpact(3), "VarLocalImpact"}};
  for (const Case& c : vars) {
    QacIntVarFilter* filter = f.converter.convertVarSelector(f.model.createSelectSmallest(c.eval, 0, 0), nullptr);
    ASSERT_NE(filter, nullptr) << c.name;
    EXPECT_STREQ(filter->getName(), c.name);
  }
  const std::vector<Case> values = {{f.model.createIntValueEval(1), "ValueImpact"},
                                    {f.model.createIntValueEval(2), "ValueSuccessRate"},
                                    {f.model.createIntValueEval(3), "ValueLowerObjVariation"},
                                    {f.model.createIntValueEval(4), "ValueUpperObjVariation"},
                                    {f.model.createIntValueEval(5), "ValueLocalImpact"}};
  for (const Case& c : values) {
    QacIntValueFilter* filter = f.converter.convertValueSelector(f.model.createSelectLargest(c.eval, 0, 0));
    ASSERT_NE(filter, nullptr) << c.name;
    EXPECT_STREQ(filter->getName(), c.name);
    EXPECT_FALSE(filter->isMinimize());
  }
}

// Scheduling phases and an integer phase without choosers make no goal of
// their own (the default search covers their variables).
TEST(SearchPhaseConverter, SchedulingPhasesAndPhasesWithoutChoosersMakeNoGoal) {
  Fixture f(std::vector<Domain>{{0, 1}});
  QacLaObject* phases[] = {f.model.createSetTimesSearchPhase(nullptr, nullptr),
                           f.model.createRankSearchPhase(nullptr, nullptr),
                           f.model.createSetStatusesSearchPhase(nullptr, nullptr),
                           f.model.createIntegerSearchPhase(f.array({0}), nullptr)};
  for (QacLaObject* phase : phases)
    EXPECT_EQ(f.converter.convertUserSearchPhase(static_cast<QacLaSearchPhase*>(phase)), nullptr);
}

}  // namespace
