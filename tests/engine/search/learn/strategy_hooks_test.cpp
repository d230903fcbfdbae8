// The strategy manager's branching decisions reach the impact estimator and
// the branch tracker it holds: equalities are measured as equalities, bound
// decisions as ranges, and every decision is on the tracker's path.
#include <gtest/gtest.h>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/search/engine_state.h"
#include "engine/search/impact/impact_estimator.h"
#include "engine/search/learn/branch_tracker.h"
#include "engine/search/strategy_manager.h"
#include "../search_test_support.h"

namespace {

using kal_test::SearchStore;

struct HookFixture {
  SearchStore s;
  QacGoalEngineState state{s.m()};
  QacStrategyManagerI strategy{&state};
  QacIntImpactEstimator estimator{&strategy};
  QacMassAllocator alloc{nullptr, "hooks"};
  QacIntBranchTrackerI tracker{s.m(), &alloc, nullptr};
  explicit HookFixture(const std::vector<kal_test::Domain>& domains = {{4, 9}, {0, 1, 2, 3, 4, 5, 6, 7}})
      : s(domains) {
    estimator.initialize(s.array());
    strategy.setImpactEstimator(&estimator);
    strategy.setBranchTracker(&tracker);
  }
  bool run(std::function<void()> f) {
    return s.m()->solve(kal_test::goal(s.m(), [f]() -> QacZTRGoalI* { f(); return nullptr; }), 1);
  }
};

TEST(StrategyHooks, ARightBranchOnTwoValuesIsMeasuredAsTheOtherEquality) {
  HookFixture f;
  QacZTRIntVarI* x = f.s.vars[0];
  EXPECT_TRUE(f.run([&] { f.strategy.branchRightDiff(x, 4); }));
  EXPECT_EQ(f.estimator.getNumberOfInstantiations(x, 9), 1);
  EXPECT_EQ(f.estimator.getNumberOfInstantiations(x, 4), 0);
  EXPECT_EQ(f.tracker.getBranches()[0].relation, QacIntUnaryCt::Diff);
  EXPECT_EQ(f.tracker.getDive()[0].relation, QacIntUnaryCt::Equal);
  EXPECT_EQ(f.tracker.getDive()[0].value, 9);
  // Out of the domain: nothing at all.
  EXPECT_TRUE(f.run([&] { f.strategy.branchRightDiff(x, 5); }));
  EXPECT_EQ(f.tracker.getDiveLength(), 1);
}

TEST(StrategyHooks, BoundDecisionsKeepRangesAndTheMinimumCaseIsAnEquality) {
  HookFixture f;
  QacZTRIntVarI* y = f.s.vars[1];
  EXPECT_TRUE(f.run([&] { f.strategy.branchLessOrEqual(y, 3, 0); }));
  ASSERT_NE(f.estimator.getRangeImpact(y), nullptr);
  EXPECT_NEAR(f.estimator.getRestWithRange(y, 2), 0.5, 1e-12);
  EXPECT_EQ(f.estimator.getNumberOfInstantiations(y, 3), 0);
  EXPECT_TRUE(f.run([&] { f.strategy.branchLessOrEqual(y, 0, 0); }));  // v = minimum: an equality
  EXPECT_EQ(f.estimator.getNumberOfInstantiations(y, 0), 1);
  EXPECT_TRUE(f.run([&] { f.strategy.branchGreaterOrEqual(y, 0, 1); }));  // nothing to do
  EXPECT_EQ(f.tracker.getDiveLength(), 1);
  EXPECT_EQ(f.tracker.getBranches()[0].relation, QacIntUnaryCt::LessOrEqual);
  EXPECT_EQ(f.tracker.getDive()[0].relation, QacIntUnaryCt::Equal);
}

TEST(StrategyHooks, AFailedEqualityCountsABranchWithoutSuccess) {
  // Three pairwise different variables over two values: x = 1 fails in
  // propagation only.
  HookFixture f({{1, 2}, {1, 2}, {1, 2}});
  QacZTRManagerI* m = f.s.m();
  m->add(QacNeq(f.s.vars[0], f.s.vars[1]), nullptr);
  m->add(QacNeq(f.s.vars[0], f.s.vars[2]), nullptr);
  m->add(QacNeq(f.s.vars[1], f.s.vars[2]), nullptr);
  QacZTRIntVarI* x = f.s.vars[0];
  EXPECT_FALSE(f.run([&] { f.strategy.branchLeftEqual(x, 1); }));
  EXPECT_EQ(f.estimator.getNumberOfInstantiations(x, 1), 1);
  EXPECT_EQ(f.estimator.getNumberOfFails(x, 1), 1);
  EXPECT_DOUBLE_EQ(f.estimator.getSuccessRate(x), 0.0);
  EXPECT_EQ(f.tracker.getDiveLength(), 1);
}

}  // namespace
