// The integer goal factory: the strategy lists by parameters, strategy
// names and tie-break settings, portfolios over phases and the Luby values.
#include <gtest/gtest.h>

#include <string>

#include <sstream>

#include "engine/core/base/exception.h"
#include "engine/search/engine_state.h"
#include "engine/search/goal_factory.h"
#include "search_test_support.h"

namespace {

using kal_test::Domain;
using kal_test::SearchStore;
using Factory = QacIntegerGoalFactory;

// "name (importance, variable tie-break)" per entry.
std::vector<std::string> Describe(Factory::StrategyList* list) {
  std::vector<std::string> out;
  for (long i = 0; i < list->getSize(); ++i) {
    Factory::Strategy* s = (*list)[i];
    std::ostringstream text;
    text << s->getName() << " (" << QacGetImportance(s->_importance) << (s->_varRandomization ? "" : ", off")
         << ")";
    out.push_back(text.str());
  }
  return out;
}

struct ListCase {
  const char* name;
  std::function<void(QacSearchParameters&)> set;
  std::function<Factory::StrategyList*(Factory&)> list;
  std::vector<std::string> expected;
};

TEST(GoalFactory, StrategyLists) {
  const std::vector<ListCase> cases = {
      {"decision", [](QacSearchParameters&) {}, [](Factory& f) { return f.getStrategiesForIntegersDecision(); },
       {"Min VarSuccessRate / Max ValueSuccessRate (Solution)", "Min VarSuccessRate / Min ValueSuccessRate (Hard)",
        "Min VarSuccessRate / Min ValueItself (Solution, off)", "Max VarImpact / Max ValueImpact (Hard)",
        "Max VarImpact / Min ValueImpact (Extra)", "Max VarImpact / Min ValueItself (Extra)",
        "Min DomainMin / Min ValueItself (Solution)", "Max DomainMax / Max ValueItself (Solution)"}},
      {"optimisation", [](QacSearchParameters&) {},
       [](Factory& f) { return f.getStrategiesForIntegersOptimization(); },
       {"Min VarSuccessRate / Min ValueItself (Hard)", "Min VarSuccessRate / Min ValueSuccessRate (Hard)",
        "Max VarImpact / Min ValueImpact (Hard)", "Max VarMinimization / Min ValueMinimization (Hard)"}},
      {"restart optimisation with standard",
       [](QacSearchParameters& p) { p.RestartUseStandardStrategy = 1; },
       [](Factory& f) { return f.getStrategiesForRestartOptimization(); },
       {"Min DomainSize / Min ValueItself (Extra, off)", "Min VarSuccessRate / Min ValueItself (Hard)",
        "Min VarSuccessRate / Min ValueSuccessRate (Hard)", "Max VarImpact / Min ValueImpact (Hard)",
        "Max VarMinimization / Min ValueMinimization (Hard)", "Min DomainMin / Min ValueItself (Solution)",
        "Max DomainMax / Max ValueItself (Solution)"}},
      {"version 1271 for a decision problem", [](QacSearchParameters& p) { p.IntegerPortfolioVersion = 1271; },
       [](Factory& f) { return f.getStrategiesForRestartDecision(); },
       {"Min DomainSize / Min ValueItself (Hard)", "Max VarImpact / Min ValueImpact (Hard)",
        "Max VarMinimization / Min ValueMinimization (Hard)", "Max VarMaximization / Min ValueMaximization (Hard)",
        "VarRandom / ValueRandom (Hard)", "Min DomainMin / Min ValueItself (Solution)",
        "Max DomainMax / Max ValueItself (Solution)"}},
      {"version 1280", [](QacSearchParameters& p) { p.IntegerPortfolioVersion = 1280; },
       [](Factory& f) { return f.getStrategiesForRestartOptimization(); },
       {"Min VarSuccessRate / Min ValueItself (Hard)", "Min VarSuccessRate / Min ValueSuccessRate (Hard)",
        "Max VarImpact / Min ValueImpact (Hard)", "Max VarMinimization / Min ValueMinimization (Hard)",
        "Max VarMaximization / Min ValueMaximization (Hard)", "Min DomainMin / Min ValueItself (Solution)",
        "Max DomainMax / Max ValueItself (Solution)"}},
      {"multi-point mode 4", [](QacSearchParameters& p) { p.MultiPointIntegerCompletionMode = 4; },
       [](Factory& f) { return f.getStrategiesForMultiPoint(0); },
       {"Min DomainSize / Min ValueItself (Hard)", "Min DomainSize / Min ValueItself (Hard, off)"}},
      {"depth first", [](QacSearchParameters&) {}, [](Factory& f) { return f.getStrategiesForDepthFirst(1); },
       {"Min DomainSize / Min ValueItself (Hard)"}},
  };
  for (const ListCase& c : cases) {
    SearchStore s;
    QacGoalEngineState state(s.m());
    c.set(state.getParameters());
    Factory f(&state);
    EXPECT_EQ(Describe(c.list(f)), c.expected) << c.name;
  }
}

TEST(GoalFactory, MultiPointModes) {
  SearchStore s;
  QacGoalEngineState state(s.m());
  Factory f(&state);
  Factory::StrategyList* five = f.getStrategiesForMultiPoint(1);
  ASSERT_EQ(five->getSize(), 11);
  Factory::Strategy* last = (*five)[10];
  EXPECT_STREQ(last->getName(), "Min DomainSize / Min ValueItself");
  EXPECT_EQ(last->_varRandomization, 0);
  EXPECT_EQ(last->_valueRandomization, 0);
  state.getParameters().MultiPointIntegerCompletionMode = 3;
  Factory::StrategyList* three = f.getStrategiesForMultiPoint(1);
  ASSERT_EQ(three->getSize(), 10);
  EXPECT_STREQ((*three)[7]->getName(), "DomnainMax");
  EXPECT_STREQ((*three)[0]->getName(), "MinSuccessRate/MaxValueSuccessRate");
  state.getParameters().MultiPointIntegerCompletionMode = 6;
  try {
    f.getStrategiesForMultiPoint(1);
    FAIL() << "mode 6 accepted";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1140);
    EXPECT_STREQ(e.getMessage(), "Invalid MultiPoint integer completion mode 6.");
  }
}

TEST(GoalFactory, ValueCodesAndTieBreaks) {
  SearchStore s;
  QacGoalEngineState state(s.m());
  state.getParameters().RestartRandomizeTieBreak = 0;
  Factory f(&state);
  using C = Factory::CommonStrategy;
  EXPECT_EQ(f.getCommonStrategy(-1, C::DomainSize, 5), nullptr);
  C* random = f.getCommonStrategy(1, C::DomainSize, 0);
  EXPECT_EQ(random->_valueType, C::ValueRandom);
  EXPECT_EQ(random->_valueDirection, -1);
  EXPECT_STREQ(random->getName(), "Max DomainSize / ValueRandom");
  // Impact and success-rate value rules follow the tie-break parameter; others keep 1.
  EXPECT_EQ(f.getCommonStrategy(1, C::VarImpact, 2)->_valueRandomization, 0);
  EXPECT_EQ(f.getCommonStrategy(1, C::VarImpact, -1)->_valueRandomization, 0);
  EXPECT_EQ(f.getCommonStrategy(1, C::VarImpact, -3)->_valueRandomization, 1);
  EXPECT_EQ(f.getCommonStrategy(1, C::VarImpact, 4)->_valueRandomization, 1);
  EXPECT_EQ(f.getDomainMinStrategy()->_varRandomization, 1);
  EXPECT_EQ(f.getMinDomainSizeStrategy(-3)->_varRandomization, 0);
  C* odd = f.getCommonStrategy(1, static_cast<C::VarChooserType>(40), 1, static_cast<C::ValueChooserType>(9), 0);
  EXPECT_STREQ(odd->getName(), "Max Unknown / Max Unknown");
}

TEST(GoalFactory, NamesAreReversible) {
  SearchStore s(std::vector<Domain>{{0, 1}});
  QacGoalEngineState state(s.m());
  Factory f(&state);
  Factory::Strategy* st = f.getMinDomainSizeStrategy(-3);
  s.solutions(kal_test::goal(s.m(), [&]() -> QacZTRGoalI* {
    st->setName("inner");
    EXPECT_STREQ(st->getName(), "inner");
    return nullptr;
  }));
  EXPECT_STREQ(st->getName(), "Min DomainSize / Min ValueItself");
}

TEST(GoalFactory, PortfolioOverPhases) {
  SearchStore s(std::vector<Domain>{{0, 1}, {0, 1}, {0, 1}});
  QacGoalEngineState state(s.m());
  Factory f(&state);
  QacZTRGoalArray none = f.getPortfolioFromStrategies(0, nullptr, f.getStrategiesForDepthFirst(0));
  ASSERT_EQ(none._getSize(), 1);
  EXPECT_EQ(s.solutions(none[0]).size(), 1u);
  // Two phases, one goal each: the goal runs both phases in turn.
  QacZTRIntVarArray phases[] = {s.array({s.vars[0], s.vars[1]}), s.array({s.vars[2]})};
  QacZTRGoalArray two = f.getPortfolioFromStrategies(2, phases, f.getStrategiesForDepthFirst(0));
  ASSERT_EQ(two._getSize(), 1);
  EXPECT_EQ(s.solutions(two[0]).size(), 8u);
  // Every strategy of the decision list gives a goal, impact ones included;
  // without measures their filters keep every candidate, so each goal
  // still enumerates every solution.
  QacZTRGoalArray all = f.getGoalArrayFromStrategies(s.array(), f.getStrategiesForIntegersDecision());
  const std::vector<std::string> names = {
      "Min VarSuccessRate / Max ValueSuccessRate", "Min VarSuccessRate / Min ValueSuccessRate",
      "Min VarSuccessRate / Min ValueItself",      "Max VarImpact / Max ValueImpact",
      "Max VarImpact / Min ValueImpact",           "Max VarImpact / Min ValueItself",
      "Min DomainMin / Min ValueItself",           "Max DomainMax / Max ValueItself"};
  ASSERT_EQ(all._getSize(), static_cast<long>(names.size()));
  for (long i = 0; i < all._getSize(); ++i) {
    EXPECT_STREQ(all[i]->getName(), names[static_cast<size_t>(i)].c_str());
    EXPECT_EQ(s.solutions(all[i]).size(), 8u) << names[static_cast<size_t>(i)];
  }
  QacZTRGoalI* completion = f.getCompletionGoal(all);
  EXPECT_STREQ(completion->getName(), names[0].c_str());
}

TEST(GoalFactory, LubyAndImportanceNames) {
  struct Case {
    long index, level, value;
  };
  for (const Case& c : std::vector<Case>{{6, 2, 4}, {5, 2, 2}, {3, 2, 1}, {0, 0, 1}, {14, 3, 8}, {13, 3, 4}})
    EXPECT_EQ(QacGetLimit(c.index, c.level), c.value) << c.index << " " << c.level;
  std::vector<long> luby;
  for (long i = 0; i < 15; ++i) luby.push_back(QacGetLimit(i, 3));
  EXPECT_EQ(luby, (std::vector<long>{1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8}));
  EXPECT_STREQ(QacGetImportance(static_cast<Factory::Importance>(7)), "[unknown]");
  std::ostringstream out;
  QacPrintImportance(out, Factory::Extra);
  EXPECT_EQ(out.str(), "Extra");
}

}  // namespace
