// Singleton-consistency shaving: values whose probe fails go, so do values of
// other variables that no successful probe kept; the bound pre-check skips
// variables whose extremes both hold.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/sums/array_sum.h"
#include "engine/search/inference/sac_shaving.h"
#include "inference_test_support.h"

namespace {

using kal_test::Domain;
using kal_test::DomainOf;
using kal_test::SearchStore;

void PostPigeons(SearchStore& s) {
  s.m()->add(QacNeq(s.vars[0], s.vars[1]), nullptr);
  s.m()->add(QacNeq(s.vars[0], s.vars[2]), nullptr);
  s.m()->add(QacNeq(s.vars[1], s.vars[2]), nullptr);
}

TEST(SACShaving, AValueNoProbeKeepsIsRemovedThoughNoProbeFails) {
  // y <= x + 1 and x + y != 5: x = 1 keeps y in {1, 2}, x = 2 as well.
  SearchStore s({{1, 2}, {1, 2, 3}});
  QacZTRManagerI* m = s.m();
  m->add(QacLeOffsetCt(s.vars[1], s.vars[0], 1), nullptr);
  m->add(QacNeqCst(QacSum(m, 2, s.terms({s.vars[0], s.vars[1]})), 5), nullptr);
  ASSERT_EQ(DomainOf(s.vars[1]), (Domain{1, 2, 3}));
  const int64_t fails = m->getNumberOfFails();
  EXPECT_EQ(QacPerformSACNew(m, nullptr, s.array(), 3, 6), 1);
  EXPECT_EQ(DomainOf(s.vars[1]), (Domain{1, 2}));
  EXPECT_EQ(DomainOf(s.vars[0]), (Domain{1, 2}));
  EXPECT_EQ(m->getNumberOfFails(), fails);
}

TEST(SACShaving, FailedProbesRemoveTheirValueAndEmptyingADomainFails) {
  // w in {0, 1, 2, 3} differs from the pigeons y, z in {1, 2}: w = 1 and
  // w = 2 fail; the pigeons themselves are left out of the array.
  SearchStore s({{0, 1, 2, 3}, {1, 2}, {1, 2}});
  QacZTRManagerI* m = s.m();
  PostPigeons(s);
  const int64_t fails = m->getNumberOfFails();
  EXPECT_EQ(QacPerformSACNew(m, nullptr, s.array({s.vars[0]}), 4, 6), 2);
  EXPECT_EQ(DomainOf(s.vars[0]), (Domain{0, 3}));
  EXPECT_EQ(m->getNumberOfFails(), fails);  // probe fails are not search fails

  SearchStore t({{1, 2}, {1, 2}, {1, 2}});
  PostPigeons(t);
  EXPECT_THROW(QacPerformSACNew(t.m(), nullptr, t.array(), 2, 6), QacZTRFailException);
}

TEST(SACShaving, TheBoundPreCheckSkipsVariablesWithConsistentExtremes) {
  struct Case {
    long skip;
    long removed;
    Domain left;
  };
  for (const Case& c : std::vector<Case>{{3, 0, {0, 1, 2, 3}}, {4, 0, {0, 1, 2, 3}}, {5, 2, {0, 3}}, {2, 2, {0, 3}}}) {
    SearchStore s({{0, 1, 2, 3}, {1, 2}, {1, 2}});
    PostPigeons(s);
    EXPECT_EQ(QacPerformSACNew(s.m(), nullptr, s.array({s.vars[0]}), 4, c.skip), c.removed) << c.skip;
    EXPECT_EQ(DomainOf(s.vars[0]), c.left) << c.skip;
  }
}

TEST(SACShaving, FixedAndLargeVariablesArePassedOver) {
  SearchStore s({{0, 1, 2, 3}, {1, 2}, {1, 2}, {7}});
  PostPigeons(s);
  EXPECT_EQ(QacPerformSACNew(s.m(), nullptr, s.array({s.vars[3], s.vars[0]}), 3, 6), 0);
  EXPECT_EQ(DomainOf(s.vars[0]), (Domain{0, 1, 2, 3}));
  SearchStore e;
  EXPECT_EQ(QacPerformSACNew(e.m(), nullptr, QacZTRIntVarArray(), 3, 6), 0);
}

}  // namespace
