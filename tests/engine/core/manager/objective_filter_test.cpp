// Objective filters: each solution must beat the last (cuts, or a test at
// the solution), switched on and off with the search's filter switch; and
// the default filter levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/objective_filter.h"
#include "engine/core/manager/propagation.h"
#include "engine/core/manager/search.h"
#include "manager_test_support.h"

namespace {

using kal_test::goal;

// Minimises a reversible cost; a cut lowers a reversible ceiling that the
// goals setting the cost respect.
class CostObjective : public QacObjective {
public:
  explicit CostObjective(QacZTRManagerI* m) : _m(m), cost(m, 0), ceiling(m, 1000) {}

  class Cut : public QacZTRConstraintI {
  public:
    Cut(CostObjective* o, double bound) : QacZTRConstraintI(o->_m), _o(o), _bound(static_cast<long>(bound)) {}
    void post() override {
      ++_o->cutsPosted;
      _o->ceiling.setValue(_manager, std::min(_o->ceiling.getValue(), _bound));
    }
    void propagate() override {}

  private:
    CostObjective* _o;
    long _bound;
  };

  QacZTRManagerI* getManager() const override { return _m; }
  QacObjectiveValue getTop() const override { return QacObjectiveValue(this, {1e300}); }
  QacObjectiveValue getMax(QacAllocator*) const override {
    return QacObjectiveValue(this, {static_cast<double>(cost.getValue())});
  }
  bool weaklyDominates(const QacObjectiveValue& a, const QacObjectiveValue& b) const override { return a[0] <= b[0]; }
  QacZTRConstraintI* getUBCut(const QacObjectiveValue& v) const override {
    return new (_m) Cut(const_cast<CostObjective*>(this), v[0]);
  }
  QacZTRConstraintI* getImprovingCut(const QacObjectiveValue& v) const override {
    return new (_m) Cut(const_cast<CostObjective*>(this), v[0] - 1);
  }

  // A choice over the costs, each failing above the ceiling.
  QacZTRGoalI* choose(const std::vector<long>& costs, size_t from = 0) {
    QacZTRGoalI* here = goal(_m, [this, c = costs[from]]() -> QacZTRGoalI* {
      if (c > ceiling.getValue()) _m->fail();
      cost.setValue(_m, c);
      return nullptr;
    });
    if (from + 1 == costs.size()) return here;
    return QacOr(here, choose(costs, from + 1));
  }

  QacZTRManagerI* _m;
  QacZTRRevInt cost;
  QacZTRRevInt ceiling;
  int cutsPosted = 0;
};

class ObjectiveFilterTest : public ::testing::Test {
protected:
  QacZTRManagerI m{1, nullptr};
  CostObjective objective{&m};
  std::vector<long> solutions(QacZTRSearchI* search) {
    std::vector<long> found;
    while (search->next()) found.push_back(objective.cost.getValue());
    return found;
  }
};

TEST_F(ObjectiveFilterTest, CutsMakeEachSolutionBetterThanTheLast) {
  QacZTRSearchI* search = m.startSearch(objective.choose({5, 3, 4, 1, 2}));
  search->setObjective(&objective);
  EXPECT_EQ(solutions(search), (std::vector<long>{5, 3, 1}));
  EXPECT_GT(objective.cutsPosted, 0);
  search->endSearch();
}

TEST_F(ObjectiveFilterTest, TestOnlyFiltersRejectWorseSolutionsWithoutCuts) {
  QacZTRSearchI* search = m.startSearch(objective.choose({5, 3, 4, 3, 1, 2}));
  search->setTestOnlyObjective(&objective);
  // An equal solution passes; worse ones fail.
  EXPECT_EQ(solutions(search), (std::vector<long>{5, 3, 3, 1}));
  EXPECT_EQ(objective.cutsPosted, 0);
  search->endSearch();
}

TEST_F(ObjectiveFilterTest, WithTheSwitchOffSolutionsLeaveTheBoundAlone) {
  QacZTRSearchI* search = m.startSearch(QacAnd(QacDeactivateObjectiveFilter(&m), objective.choose({5, 6, 4})));
  auto* filter = new (&m) QacZTRGeneralOptFilterI(&objective, 0);
  search->addMonitor(filter);
  EXPECT_EQ(solutions(search), (std::vector<long>{5, 6, 4}));
  EXPECT_EQ(filter->getState(), QacZTRGeneralOptFilterI::NoSolution);
  EXPECT_EQ(objective.cutsPosted, 0);
  search->endSearch();
}

TEST_F(ObjectiveFilterTest, AfterARestartAnEquallyGoodSolutionIsFoundAgain) {
  QacZTRSearchI* search = m.startSearch(objective.choose({5, 3, 4}));
  search->setObjective(&objective);
  ASSERT_TRUE(search->next());
  ASSERT_TRUE(search->next());
  EXPECT_EQ(objective.cost.getValue(), 3);
  search->restart();
  ASSERT_TRUE(search->next());
  EXPECT_EQ(objective.cost.getValue(), 3);
  EXPECT_FALSE(search->next());
  search->endSearch();
}

TEST_F(ObjectiveFilterTest, TheExternalBoundIsKeptOnlyWhenStrictlyBetter) {
  QacZTRSearchI* search = m.startSearch(objective.choose({5, 3, 4, 1}));
  QacObjectiveValue four(&objective, {4}), alsoFour(&objective, {4}), two(&objective, {2});
  EXPECT_EQ(search->setExternalBound(&four), 1);
  EXPECT_EQ(search->setExternalBound(&alsoFour), 0);
  EXPECT_EQ(search->getExternalBoundPointer(), &four);
  search->setObjective(&objective);
  // Below 4 from the start: the first solution is 3.
  EXPECT_EQ(solutions(search), (std::vector<long>{3, 1}));
  EXPECT_EQ(search->setExternalBound(&two), 1);
  search->endSearch();
}

TEST(DefaultFilterLevelTest, LevelsAtConstructionAndAfterReset) {
  QacZTRManagerI m(1, nullptr);
  QacZTRDefaultFilterLevelI levels(&m);
  std::vector<int> before, after;
  for (int k = 0; k < 7; ++k) before.push_back(levels.getFilterLevel(k));
  levels.reset();
  for (int k = 0; k < 7; ++k) after.push_back(levels.getFilterLevel(k));
  EXPECT_EQ(before, (std::vector<int>{2, 1, 1, 1, 1, 0, 1}));
  EXPECT_EQ(after, (std::vector<int>{1, 1, 1, 1, 1, 0, 1}));
  testing::internal::CaptureStderr();
  for (int bad : {9, -1}) {
    try {
      levels.getFilterLevel(bad);
      ADD_FAILURE() << bad;
    } catch (const QacException& e) {
      EXPECT_EQ(e.getCode(), 67);
    }
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Unknown Constraint"), std::string::npos);
}

TEST(DefaultFilterLevelTest, AResetDuringASearchIsUndoneByBacktracking) {
  QacZTRManagerI m(1, nullptr);
  QacZTRDefaultFilterLevelI levels(&m);
  QacZTRGoalI* resetThenFail = goal(&m, [&]() -> QacZTRGoalI* {
    levels.reset();
    m.fail();
  });
  EXPECT_TRUE(m.solve(QacOr(resetThenFail, QacGoalTrueAux(&m)), 0));
  EXPECT_EQ(levels.getFilterLevel(0), 2);
}

}  // namespace
