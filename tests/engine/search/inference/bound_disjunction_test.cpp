// Bound constructive disjunction: the union of the bounds reached by the
// surviving alternatives, the early stop when nothing can be reduced, the
// failure when no alternative survives, shaving of large domains, and the
// schedule of its runs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/arith/int_mul.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/sums/array_sum.h"
#include "engine/search/inference/bound_disjunction.h"
#include "../search_test_support.h"

namespace {

using kal_test::SearchStore;

struct DisjunctionFixture {
  SearchStore s;
  QacBoundConstructiveDisjunction* d = nullptr;
  explicit DisjunctionFixture(const std::vector<kal_test::Domain>& domains) : s(domains) {}
  QacZTRIntVarI* v(long i) const { return s.vars[size_t(i)]; }
  QacZTRManagerI* m() const { return s.m(); }
  void make(const std::vector<QacZTRIntVarI*>& vars, long maxSize = 8, long slices = 8, long maxShave = 20) {
    d = new (m()) QacBoundConstructiveDisjunction(m(), s.array(vars), maxSize, slices, 10.0, 1, maxShave);
    d->beforeRestart();  // posts the notifier
  }
  // a, b over {lo, lo + 1}, different from each other and from x: x = lo
  // and x = lo + 1 fail only when probed.
  void blockTwoValues(QacZTRIntVarI* x, QacZTRIntVarI* a, QacZTRIntVarI* b) {
    m()->add(QacNeq(a, b), nullptr);
    m()->add(QacNeq(x, a), nullptr);
    m()->add(QacNeq(x, b), nullptr);
  }
};

TEST(BoundDisjunction, TheSurvivingValuesBoundEveryVariableTheyModified) {
  // x in {1, 2, 5}; x = 5 fails (a, b in {5, 6}); y in [x + 3, x + 5].
  DisjunctionFixture f({{1, 2, 5}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
                        {5, 6}, {5, 6}});
  f.blockTwoValues(f.v(0), f.v(2), f.v(3));
  f.m()->add(QacLeOffsetCt(f.v(0), f.v(1), -3), nullptr);  // x <= y - 3
  f.m()->add(QacLeOffsetCt(f.v(1), f.v(0), 5), nullptr);   // y <= x + 5
  ASSERT_EQ(f.v(1)->getMin(), 4);
  ASSERT_EQ(f.v(1)->getMax(), 10);
  f.make({f.v(0), f.v(1)});
  EXPECT_EQ(f.d->consDisjVar(0), 1);
  EXPECT_EQ(f.v(0)->getMin(), 1);
  EXPECT_EQ(f.v(0)->getMax(), 2);
  EXPECT_EQ(f.v(1)->getMin(), 4);
  EXPECT_EQ(f.v(1)->getMax(), 7);
  EXPECT_EQ(f.v(2)->getSize(), 2);  // not modified by every probe
}

TEST(BoundDisjunction, OnlyBoundsAreReducedAndAnInnerFailingValueStays) {
  DisjunctionFixture f({{1, 2, 5}, {2, 3}, {2, 3}});
  f.blockTwoValues(f.v(0), f.v(1), f.v(2));  // x = 2 fails
  f.make({f.v(0)});
  f.d->consDisjVar(0);
  EXPECT_TRUE(f.v(0)->isInDomain(2));
  EXPECT_EQ(f.v(0)->getMin(), 1);
  EXPECT_EQ(f.v(0)->getMax(), 5);
}

TEST(BoundDisjunction, AVariableWhoseProbesChangeNothingStopsAfterTwoProbes) {
  DisjunctionFixture f({{0, 1, 2, 3}, {0, 1, 2, 3}});
  f.make({f.v(0), f.v(1)});
  const long before = f.d->probeCount;
  EXPECT_EQ(f.d->consDisjVar(0), 0);
  EXPECT_EQ(f.d->probeCount - before, 2);
  // In a run, it becomes inactive: a repeated run after an interruption skips it.
  f.d->execute();
  EXPECT_EQ(f.d->active[0], 0);
  EXPECT_EQ(f.d->state, 4);
}

TEST(BoundDisjunction, NoSurvivingAlternativeFailsTheNode) {
  DisjunctionFixture f({{1, 2}, {1, 2}, {1, 2}});
  f.blockTwoValues(f.v(0), f.v(1), f.v(2));
  f.make({f.v(0)});
  const int64_t fails = f.m()->getNumberOfFails();
  EXPECT_THROW(f.d->consDisjVar(0), QacZTRFailException);
  EXPECT_GE(f.m()->getNumberOfFails(), fails);
}

// 37 (a + b) <= x with a != b over {0, 1}: every x below 37 fails when probed.
void PostLowValuesFail(DisjunctionFixture& f, QacZTRIntVarI* x, QacZTRIntVarI* a, QacZTRIntVarI* b) {
  f.m()->add(QacNeq(a, b), nullptr);
  QacZTRIntExpI* sum = QacSum(f.m(), 2, f.s.terms({a, b}));
  f.m()->add(QacLe(QacMul(37, sum), x), nullptr);
}

TEST(BoundDisjunction, ShavingFindsTheFirstSupportedValueOfALargeDomain) {
  std::vector<long> wide;
  for (long v = 0; v < 100; ++v) wide.push_back(v);
  DisjunctionFixture f({wide, {0, 1}, {0, 1}});
  PostLowValuesFail(f, f.v(0), f.v(1), f.v(2));
  ASSERT_EQ(f.v(0)->getMin(), 0);
  f.make({f.v(0)});
  EXPECT_EQ(f.d->shave(0), 1);
  EXPECT_EQ(f.v(0)->getMin(), 37);
  EXPECT_EQ(f.v(0)->getMax(), 99);
  // Without shaving allowed nothing happens.
  DisjunctionFixture g({wide, {0, 1}, {0, 1}});
  PostLowValuesFail(g, g.v(0), g.v(1), g.v(2));
  g.make({g.v(0)}, 8, 8, 0);
  EXPECT_EQ(g.d->shave(0), 0);
  EXPECT_EQ(g.v(0)->getMin(), 0);
}

TEST(BoundDisjunction, SlicesOfALargeDomainAreUnitedThenShaved) {
  std::vector<long> wide;
  for (long v = 0; v < 100; ++v) wide.push_back(v);
  DisjunctionFixture f({wide, {0, 1}, {0, 1}});
  PostLowValuesFail(f, f.v(0), f.v(1), f.v(2));
  f.make({f.v(0)});
  // Slices of 0..99 by 8: the first three (0..12, 13..24, 25..37) hold only
  // 37 as support; the union starts at 37 already.
  EXPECT_EQ(f.d->consDisjVarSlice(0), 1);
  EXPECT_EQ(f.v(0)->getMin(), 37);
}

TEST(BoundDisjunction, RunsAreScheduledWhenEnoughChoicePointsPassed) {
  DisjunctionFixture f({{0, 1, 2, 3}, {0, 1, 2, 3}});
  QacStrongInferenceManager sim(f.m());
  QacDynamicProbingParameters p;
  p.DynamicProbing = 1;  // On: the cost is maxCostRatio per value
  p.DynamicProbingStrength = 0.3;  // maxCostRatio 0.3 / 0.3 = 1
  auto* d = static_cast<QacBoundConstructiveDisjunction*>(sim.createBoundConstructiveDisjunction(f.s.array(), p));
  EXPECT_EQ(d->maxCostRatio, 1.0);
  EXPECT_EQ(d->numberOfSlices, 8);
  // Estimated cost 4 + 4 = 8: a run needs more than 9 built choice points.
  QacZTRGoalI* g = kal_test::goal(f.m(), [] { return nullptr; });
  std::vector<long> scheduled;
  for (long k = 0; k < 12; ++k) {
    if (d->shouldExecute()) scheduled.push_back(sim.getOrCount());
    sim.buildor(g, g);
  }
  ASSERT_FALSE(scheduled.empty());
  EXPECT_EQ(scheduled[0], 10);
  EXPECT_EQ(d->lastRunCount, 10);
  EXPECT_EQ(d->state, 4);
}

TEST(BoundDisjunction, PutStateGoalsAndTheVariableToSet) {
  DisjunctionFixture f({{0, 1, 2, 3}, {0, 1, 2, 3}});
  f.make({f.v(0), f.v(1)});
  EXPECT_TRUE(f.m()->solve(QacAnd(f.d->setPutStateInDownFail(1), f.d->setPutStateInAdequateDown()), 0));
  EXPECT_EQ(f.d->state, 1);
  f.d->state = 2;
  EXPECT_EQ(f.d->getVarToSet(), 1);
  f.d->state = 4;
  EXPECT_EQ(f.d->getVarToSet(), -1);
}

}  // namespace
