// The prober removes exactly the values no probe supports, narrows tracked
// variables to the hull of the probes, and leaves no trace of its probes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/search/inference/prober.h"
#include "inference_test_support.h"

namespace {

using kal_test::Domain;
using kal_test::DomainOf;
using kal_test::SearchStore;

struct ProberFixture {
  SearchStore s;
  QacMassAllocator alloc{nullptr, "prober"};
  QacZTRProberI prober{s.m(), &alloc};
  explicit ProberFixture(const std::vector<Domain>& domains) : s(domains) {}
  QacZTRIntVarI* v(long i) const { return s.vars[size_t(i)]; }
  QacZTRManagerI* m() const { return s.m(); }
  // b = a + c through two offset constraints.
  void offset(QacZTRIntVarI* b, QacZTRIntVarI* a, long c) {
    m()->add(QacLeOffsetCt(b, a, c), nullptr);
    m()->add(QacLeOffsetCt(a, b, -c), nullptr);
  }
};

// x in {1, 2, 3}, y = x + 1, z in {1, 3} different from x and y and not
// below x: only x = 1 has a solution, which bounds propagation does not see.
void PostOnlyOneSurvives(ProberFixture& f) {
  f.offset(f.v(1), f.v(0), 1);
  f.m()->add(QacNeq(f.v(1), f.v(2)), nullptr);
  f.m()->add(QacNeq(f.v(0), f.v(2)), nullptr);
  f.m()->add(QacLe(f.v(0), f.v(2)), nullptr);
}

TEST(Prober, ValuePruningRemovesExactlyTheValuesWhoseProbeFails) {
  ProberFixture f({{1, 2, 3}, {1, 2, 3, 4}, {1, 3}});
  PostOnlyOneSurvives(f);
  ASSERT_EQ(DomainOf(f.v(0)), (Domain{1, 2, 3}));
  f.prober.setTrackedVars(f.s.array({f.v(1)}));
  f.prober.valuePruning(f.v(0));
  EXPECT_EQ(DomainOf(f.v(0)), (Domain{1}));
  EXPECT_EQ(DomainOf(f.v(1)), (Domain{2}));  // the hull of its probes
  EXPECT_EQ(f.prober.getValueProbes(), 1);
  EXPECT_EQ(f.prober.getValuesRemovedByValue(), 2);
  EXPECT_GE(f.prober.getTotalFails(), 2);
}

// Three pairwise different variables over two values: propagation of the
// disequalities alone sees nothing, every probe fails.
void PostPigeons(ProberFixture& f) {
  f.m()->add(QacNeq(f.v(0), f.v(1)), nullptr);
  f.m()->add(QacNeq(f.v(0), f.v(2)), nullptr);
  f.m()->add(QacNeq(f.v(1), f.v(2)), nullptr);
}

TEST(Prober, ValuePruningWithoutAnySupportFails) {
  for (bool tracked : {false, true}) {
    ProberFixture f({{1, 2}, {1, 2}, {1, 2}});
    PostPigeons(f);
    if (tracked) f.prober.setTrackedVars(f.s.array({f.v(1)}));  // an empty hull fails first
    EXPECT_THROW(f.prober.valuePruning(f.v(0)), QacZTRFailException);
  }
}

TEST(Prober, ProbeSkipsBoundAndLargeVariables) {
  ProberFixture f({{1, 2, 3}, {1, 2, 3, 4}, {1, 3}, {5}});
  PostOnlyOneSurvives(f);
  f.prober.probe(2, f.s.array({f.v(0), f.v(3)}));  // x has 3 values, w is bound
  EXPECT_EQ(f.prober.getValueProbes(), 0);
  f.prober.probe(3, f.s.array({f.v(0), f.v(3)}));
  EXPECT_EQ(f.prober.getValueProbes(), 1);
  EXPECT_EQ(DomainOf(f.v(0)), (Domain{1}));
}

TEST(Prober, BoundPruningRaisesTheMinimumToTheFirstSupportedValue) {
  // y = x, z below x and different from y: x = 0 has no z; every other does.
  ProberFixture f({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 10}});
  f.offset(f.v(1), f.v(0), 0);
  f.m()->add(QacNeq(f.v(2), f.v(1)), nullptr);
  f.m()->add(QacLe(f.v(2), f.v(0)), nullptr);
  ASSERT_EQ(f.v(0)->getMin(), 0);
  f.prober.boundPruning(f.v(0));
  EXPECT_EQ(f.v(0)->getMin(), 1);
  EXPECT_EQ(f.v(0)->getMax(), 9);
  EXPECT_EQ(f.prober.getBoundProbes(), 1);

  // Every probed value failing leaves the maximum.
  ProberFixture g({{1, 2, 3}, {1, 2}, {1, 2}});
  PostPigeons(g);  // x = 1 and x = 2 fail, 3 is the maximum and never probed
  g.prober.boundPruning(g.v(0));
  EXPECT_EQ(DomainOf(g.v(0)), (Domain{3}));
}

TEST(Prober, DichotomicPruningRemovesTheLeavesThatFail) {
  // y = x, z in {5, 6} different from y and not below x: x = 6 fails only
  // when probed (bounds already cut 7).
  ProberFixture f({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, {5, 6}});
  f.offset(f.v(1), f.v(0), 0);
  f.m()->add(QacNeq(f.v(1), f.v(2)), nullptr);
  f.m()->add(QacLe(f.v(0), f.v(2)), nullptr);
  ASSERT_EQ(DomainOf(f.v(0)), (Domain{0, 1, 2, 3, 4, 5, 6}));

  f.prober.dichotomicPruning(f.v(0), 0);  // one leaf: every value marked
  EXPECT_EQ(DomainOf(f.v(0)), (Domain{0, 1, 2, 3, 4, 5, 6}));
  f.prober.dichotomicPruning(f.v(0), 1);  // [0, 3] and [4, 6] both survive
  EXPECT_EQ(DomainOf(f.v(0)), (Domain{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(f.prober.getValuesRemovedByDichotomy(), 0);
  f.prober.dichotomicPruning(f.v(0), 3);  // down to [6, 6], which fails
  EXPECT_EQ(DomainOf(f.v(0)), (Domain{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(f.prober.getValuesRemovedByDichotomy(), 1);
  EXPECT_EQ(f.prober.getDichotomicProbes(), 3);
}

}  // namespace
