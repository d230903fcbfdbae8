// The elementary integer goals: what each choice function picks, the order
// in which instantiate, dichotomize and generate goals visit solutions, the
// one-way goals' edge cases, the minimise goal and the decisions the
// strategy manager hears.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "engine/search/engine_state.h"
#include "engine/search/int_goals.h"
#include "engine/search/strategy_manager.h"
#include "search_test_support.h"

namespace {

using kal_test::Assignment;
using kal_test::Domain;
using kal_test::SearchStore;

struct ChoiceCase {
  const char* name;
  QacZTRIntChoiceFunction function;
  std::vector<Domain> domains;
  long expected;
};

TEST(ChoiceFunctions, PickTheLowestIndexAmongTheBestKeys) {
  const std::vector<ChoiceCase> cases = {
      {"first non-fixed", QacChooseFirstNonFixedInt, {{4}, {1, 2}, {0, 9}}, 1},
      {"first unbound", QacChooseFirstUnboundInt, {{4}, {3}, {0, 9}}, 2},
      {"first: all fixed", QacChooseFirstNonFixedInt, {{4}, {3}}, -1},
      {"min size", QacChooseMinSizeInt, {{1, 2, 3}, {1, 2}, {5, 6}}, 1},
      {"min size: all fixed", QacChooseMinSizeInt, {{1}, {1}}, -1},
      {"min size skips fixed", QacChooseMinSizeInt, {{7}, {1, 2, 3, 4}, {0, 5, 9}}, 2},
      {"max size", QacChooseMaxSizeInt, {{1, 2}, {1, 3, 5}, {0, 1, 2}}, 1},
      {"min min", QacChooseMinMinInt, {{3, 4}, {-2, 8}, {-2, 0}, {-9}}, 1},
      {"max min", QacChooseMaxMinInt, {{4, 5}, {7, 8}, {7, 9}}, 1},
      {"min max", QacChooseMinMaxInt, {{0, 6}, {2, 5}, {1, 5}}, 1},
      {"max max", QacChooseMaxMaxInt, {{0, 6}, {2, 9}, {1, 9}, {20}}, 1},
      {"min regret min", QacChooseMinRegretMin, {{0, 3, 4}, {0, 2}, {5, 7, 9}}, 1},
      {"max regret min", QacChooseMaxRegretMin, {{0, 3, 4}, {0, 2}, {5, 8, 9}}, 0},
      {"min regret max", QacChooseMinRegretMax, {{0, 3, 4}, {0, 2}, {5, 8, 9}}, 0},
      {"max regret max", QacChooseMaxRegretMax, {{0, 3, 4}, {0, 2}, {1, 7, 9}}, 1},
      {"empty array", QacChooseMaxMaxInt, {}, -1},
  };
  for (const ChoiceCase& c : cases) {
    SearchStore s(c.domains);
    EXPECT_EQ(c.function(s.array()), c.expected) << c.name;
  }
}

std::vector<long> FirstColumn(const std::vector<Assignment>& sols) {
  std::vector<long> out;
  for (const Assignment& a : sols) out.push_back(a[0]);
  return out;
}

long DistanceToThree(long v, QacZTRIntVar) { return v > 3 ? v - 3 : 3 - v; }
long Constant(long, QacZTRIntVar) { return 7; }
long Largest(long, QacZTRIntVar) { return LONG_MAX; }

struct OrderCase {
  const char* name;
  Domain domain;
  std::function<QacZTRGoalI*(QacZTRIntVarI*)> goal;
  std::vector<long> order;
};

TEST(ChoiceGoals, VisitTheValuesInTheirOrder) {
  const std::vector<OrderCase> cases = {
      {"instantiate", {0, 2, 5}, [](QacZTRIntVarI* x) { return QacInstantiate(x); }, {0, 2, 5}},
      {"selector: nearest to 3, ties to the smaller",
       {0, 1, 2, 3, 4, 5},
       [](QacZTRIntVarI* x) {
         QacZTRIntSelect sel;
         sel._ctor(x->getManager(), DistanceToThree);
         return QacInstantiate(x, sel);
       },
       {3, 2, 4, 1, 5, 0}},
      {"selector: constant evaluation takes the minimum",
       {4, 6, 8},
       [](QacZTRIntVarI* x) {
         QacZTRIntSelect sel;
         sel._ctor(x->getManager(), Constant);
         return QacInstantiate(x, sel);
       },
       {4, 6, 8}},
      {"selector: evaluations at the largest integer take the minimum",
       {4, 6},
       [](QacZTRIntVarI* x) {
         QacZTRIntSelect sel;
         sel._ctor(x->getManager(), Largest);
         return QacInstantiate(x, sel);
       },
       {4, 6}},
      // Best instantiate makes one choice only: bind, or remove and stop.
      {"best instantiate", {1, 2, 3}, [](QacZTRIntVarI* x) { return QacBestInstantiate(x); }, {1, -999999}},
      {"dichotomize lower first", {-3, -2, -1, 0, 1, 2}, [](QacZTRIntVarI* x) { return QacDichotomize(x, 0); },
       {-3, -2, -1, 0, 1, 2}},
      {"dichotomize upper first", {-5, -4, -3, -2}, [](QacZTRIntVarI* x) { return QacDichotomize(x, 1); },
       {-2, -3, -4, -5}},
      {"dichotomize two values, upper first", {3, 4}, [](QacZTRIntVarI* x) { return QacDichotomize(x, 1); }, {4, 3}},
      {"dichotomize with a hole", {0, 5}, [](QacZTRIntVarI* x) { return QacDichotomize(x, 0); }, {0, 5}},
      {"basic dichotomize", {0, 1, 2, 3, 4}, [](QacZTRIntVarI* x) { return QacDichotomizeBasic(x, 1); },
       {4, 3, 2, 1, 0}},
      {"fixed variable", {6}, [](QacZTRIntVarI* x) { return QacDichotomize(x, 0); }, {6}},
  };
  for (const OrderCase& c : cases) {
    SearchStore s(std::vector<Domain>{c.domain});
    auto sols = s.solutions(c.goal(s.vars[0]));
    EXPECT_EQ(FirstColumn(sols), c.order) << c.name;
  }
}

TEST(ChoiceGoals, FixedVariableMakesNoChoicePoint) {
  SearchStore s(std::vector<Domain>{{6}});
  const long before = s.m()->getNumberOfChoicePoints();
  EXPECT_EQ(s.solutions(QacInstantiate(s.vars[0])).size(), 1u);
  EXPECT_EQ(s.m()->getNumberOfChoicePoints(), before);
}

struct GenerateCase {
  const char* name;
  std::function<QacZTRGoalI*(QacZTRIntVarArray)> goal;
};

// Every generate goal enumerates exactly the solutions of the small models.
TEST(GenerateGoals, EnumerateExactlyTheSolutions) {
  const std::vector<GenerateCase> goals = {
      {"fast generate", [](QacZTRIntVarArray a) { return QacGenerate(a, QacChooseFirstUnboundInt); }},
      {"generate min size", [](QacZTRIntVarArray a) { return QacGenerate(a, QacChooseMinSizeInt); }},
      {"generate max regret", [](QacZTRIntVarArray a) { return QacGenerate(a, QacChooseMaxRegretMax); }},
      {"best generate", [](QacZTRIntVarArray a) { return QacBestGenerate(a, QacChooseMaxMinInt); }},
  };
  for (const kal_test::SmallModel& model : kal_test::SmallModels())
    for (const GenerateCase& g : goals) {
      SearchStore s(model.domains);
      std::vector<Assignment> sols;
      if (kal_test::Post(model, s)) sols = s.solutions(g.goal(s.array()));
      EXPECT_EQ(static_cast<long>(sols.size()), kal_test::BruteForceCount(model)) << model.name << " " << g.name;
      EXPECT_TRUE(kal_test::AllDistinctAndValid(model, sols)) << model.name << " " << g.name;
    }
}

// The chooser form asks its object at every step.
class LastUnbound : public QacZTRChooseIntVarI {
public:
  int choose(QacZTRIntVarArray vars) override {
    ++calls;
    for (long i = vars._getSize() - 1; i >= 0; --i)
      if (!vars[i]->isBound()) return static_cast<int>(i);
    return -1;
  }
  int calls = 0;
};

TEST(GenerateGoals, ChooserObjectDecidesTheOrder) {
  SearchStore s(std::vector<Domain>{{0, 1}, {0, 1}});
  LastUnbound chooser;
  auto sols = s.solutions(QacGenerate(s.array(), QacZTRChooseIntVar(&chooser)));
  EXPECT_EQ(kal_test::Show(sols), "(0 0)(1 0)(0 1)(1 1)");
  EXPECT_GT(chooser.calls, 3);
}

TEST(GenerateGoals, FirstUnboundBuildsTheFastGoal) {
  SearchStore s(std::vector<Domain>{{0, 1}});
  std::ostringstream fast, general;
  QacGenerate(s.array(), QacChooseFirstUnboundInt)->display(fast);
  QacGenerate(s.array(), QacChooseMinSizeInt)->display(general);
  EXPECT_EQ(fast.str(), "QacFastIntGenerateI");
  EXPECT_EQ(general.str(), "QacZTRIntGenerate");
}

TEST(GenerateGoals, EmptyOrFixedArraySucceedsAtOnce) {
  SearchStore s(std::vector<Domain>{{1}, {2}});
  EXPECT_EQ(s.solutions(QacGenerate(s.array(), QacChooseMinSizeInt)).size(), 1u);
  SearchStore e;
  EXPECT_EQ(e.solutions(QacGenerate(e.array(), QacChooseFirstUnboundInt)).size(), 1u);
}

// Runs one goal at the root; whether it leaves the store consistent.
bool RunsWithout(SearchStore& s, QacZTRGoalI* goal) { return !s.solutions(goal).empty(); }

TEST(OneWayGoals, BoundsBeyondTheDomain) {
  SearchStore s(std::vector<Domain>{{2, 3, 4, 5}});
  QacZTRIntVarI* x = s.vars[0];
  EXPECT_TRUE(RunsWithout(s, QacSetMinBasic(s.m(), x, 1)));
  EXPECT_TRUE(RunsWithout(s, QacSetMinBasic(s.m(), x, 5)));
  EXPECT_FALSE(RunsWithout(s, QacSetMinBasic(s.m(), x, 6)));
  EXPECT_FALSE(RunsWithout(s, QacSetMaxBasic(s.m(), x, 1)));
  EXPECT_FALSE(RunsWithout(s, QacSetMin(x, 9)));
  EXPECT_FALSE(RunsWithout(s, QacSetMax(x, -1)));
  EXPECT_FALSE(RunsWithout(s, QacSetValue(x, 7)));
  EXPECT_EQ(x->getMin(), 2);
  EXPECT_EQ(x->getMax(), 5);
}

TEST(OneWayGoals, DisplayTexts) {
  SearchStore s(std::vector<Domain>{{0, 9}});
  QacZTRIntVarI* x = s.vars[0];
  x->setName("x");
  struct Case {
    QacZTRGoalI* goal;
    const char* text;
  };
  const std::vector<Case> cases = {
      {QacSetValue(x, 3), "SetValue(x[0 9], 3) "},
      {QacRemoveValue(x, -4), "RemoveValue(x[0 9], -4) "},
      {QacSetMinBasic(s.m(), x, 1), "QacSetMinBasic"},
      {QacSetMaxLeft(x, 1), "QacSetMaxBranchInternalGoal"},
      {QacSetMin(x, 1), "QacSetMinInternalGoal"},
      {QacDichotomize(x, 0), "QacZTRDichotomizeGoal"},
      {QacMinimizeGoal(QacSetMin(x, 1), x, 1), "QacIntMinimizeGoal"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    c.goal->display(out);
    EXPECT_EQ(out.str(), c.text);
  }
  QacZTRGoalI* named = QacSetValue(x, 3);
  named->setName("pick");
  std::ostringstream out;
  named->display(out);
  EXPECT_EQ(out.str(), "pick");
}

TEST(MinimizeGoal, FindsTheOptimumAndKeepsIt) {
  for (long step : {0L, 1L}) {
    SearchStore s(std::vector<Domain>{{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3, 4, 5, 6}});
    QacZTRIntExpI** terms = s.terms({s.vars[0], s.vars[1]});
    s.m()->add(QacEq(QacSum(s.m(), 2, terms), s.vars[2]), nullptr);
    s.m()->add(QacNeq(s.vars[0], s.vars[1]), nullptr);
    s.m()->add(QacGe(s.vars[0], s.vars[1]), nullptr);
    // The smallest x0 + x1 with x0 > x1 is 1, at (1, 0).
    auto sols = s.solutions(QacAnd(QacMinimizeGoal(QacGenerate(s.array(), QacChooseMaxSizeInt), s.vars[2], step),
                                   QacGoalTrueAux(s.m())));
    ASSERT_EQ(sols.size(), 1u) << step;
    EXPECT_EQ(sols[0], (Assignment{1, 0, 1}));
  }
}

TEST(MinimizeGoal, FailsWithoutSolution) {
  SearchStore s(std::vector<Domain>{{1, 2, 3}, {1, 2, 3}});
  // x0 = 2 and x0 = 3 together: the nested search finds nothing.
  QacZTRGoalI* impossible = QacAnd(QacSetValue(s.vars[0], 2), QacSetValue(s.vars[0], 3));
  EXPECT_TRUE(s.solutions(QacMinimizeGoal(impossible, s.vars[1], 1)).empty());
  EXPECT_EQ(s.vars[0]->getSize(), 3);
}

// Remembers every decision the strategy manager applies.
struct Recorder : QacDecisionRecorderI {
  std::ostringstream log;
  void decision(int32_t kind, QacZTRIntVarI*, long value, long right) override {
    static const char* names[] = {"?", "=", "!=", ">=", "<="};
    log << names[kind] << value << (right ? "R " : "L ");
  }
};

TEST(StrategyManager, HearsTheBranchDecisions) {
  SearchStore s(std::vector<Domain>{{0, 1, 2}});
  QacGoalEngineState state(s.m());
  QacStrategyManagerI sm(&state);
  state.setStrategyManager(&sm);
  Recorder rec;
  sm.setDecisionRecorder(&rec);
  auto sols = s.solutions(QacInstantiate(s.vars[0]));
  EXPECT_EQ(FirstColumn(sols), (std::vector<long>{0, 1, 2}));
  // The last removal leaves two values: the manager binds the other one.
  EXPECT_EQ(rec.log.str(), "=0L !=0R =1L !=1R ");
}

TEST(StrategyManager, BoundGoalsRecordTheirSide) {
  SearchStore s(std::vector<Domain>{{0, 1, 2, 3, 4, 5, 6, 7}});
  QacGoalEngineState state(s.m());
  QacStrategyManagerI sm(&state);
  state.setStrategyManager(&sm);
  Recorder rec;
  sm.setDecisionRecorder(&rec);
  QacZTRIntVarI* x = s.vars[0];
  auto sols = s.solutions(QacOr(QacSetMaxLeft(x, 3), QacSetMinRight(x, 4)));
  ASSERT_EQ(sols.size(), 2u);
  EXPECT_EQ(rec.log.str(), "<=3L >=4R ");
  // A one-way internal goal writes the branch record only, also when it fails.
  s.solutions(QacSetMin(x, 20));
  EXPECT_EQ(sm.getBranchInfo()->_kind, QacBranchInfo::GreaterEqual);
  EXPECT_EQ(sm.getBranchInfo()->_value, 20);
  EXPECT_EQ(rec.log.str(), "<=3L >=4R ");
}

}  // namespace
