// The repair search's conflicts constraint: two watched decisions per
// conflict, equality decisions woken only by fixing, unary conflicts imposed
// per branch, and long conflicts parked until the path reaches their level.
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/memory/allocators.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/conflict/conflicts_constraint.h"
#include "engine/search/conflict/decision_path.h"
#include "engine/search/search_test_support.h"

namespace {

using B = QacTDRBranchI;

struct ConstraintFixture : ::testing::Test {
  QacSimpleAllocator heap{nullptr, "conflicts"};
  kal_test::SearchStore s;
  QacDRConflictsConstraint* ct = nullptr;
  QacZTRRevInt pathLevel;

  // Variables x0.. over [lo, hi], named x0.., indexed 0 upward; the
  // constraint over them, active unless told otherwise.
  void make(long n, long lo, long hi, bool active = true, QacDecisionPath* path = nullptr) {
    static const char* names[] = {"x", "y", "z", "w", "v"};
    for (long i = 0; i < n; ++i) {
      std::vector<long> d;
      for (long v = lo; v <= hi; ++v) d.push_back(v);
      QacZTRIntVarI* x = s.add(d);
      x->_searchIndex = i;
      x->setName(names[i]);
    }
    pathLevel = QacZTRRevInt(s.m(), -1);
    ct = new (heap.allocBlock(sizeof(QacDRConflictsConstraint))) QacDRConflictsConstraint(s.m(), &heap);
    ct->initialize(path, s.array(), path ? &pathLevel : nullptr);
    s.m()->add(ct);
    if (active) ct->setActive(true);
  }
  ~ConstraintFixture() override {
    if (ct) ct->~QacDRConflictsConstraint();
  }
  QacZTRIntVarI* v(long i) { return s.vars[static_cast<size_t>(i)]; }
  QacZTRExtArray<B>* lits(std::vector<B> list) {
    auto* a = new (heap.allocBlock(sizeof(QacZTRExtArray<B>))) QacZTRExtArray<B>(&heap);
    for (const B& b : list) a->add(b);
    return a;
  }
  QacDRConflict* conflict(std::vector<B> list, long level = -1) { return ct->registerConflict(lits(list), level); }
  std::string text(const QacDRConflict* c) {
    std::ostringstream os;
    ct->printConflict(os, c);
    return os.str();
  }
  static std::string text(const B& b) {
    std::ostringstream os;
    b.print(os);
    return os.str();
  }
  bool fails(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const QacZTRFailException&) {
      return true;
    }
    return false;
  }
};

TEST_F(ConstraintFixture, ATwoDecisionConflictImposesTheNegationOfTheOtherAndFailsWhenBothHold) {
  make(2, 0, 9);
  conflict({B(B::Equal, v(0), 3), B(B::LessOrEqual, v(1), 4)});
  s.m()->pushState();
  v(0)->setValue(3);
  EXPECT_EQ(v(1)->getMin(), 5);  // y <= 4 cannot hold with x == 3
  s.m()->popState();
  s.m()->pushState();
  v(1)->setMax(2);
  EXPECT_FALSE(v(0)->isInDomain(3));
  s.m()->popState();
  // Both made true behind its back: the first look fails.
  s.m()->pushState();
  ct->setActive(false);
  v(1)->setMax(4);
  v(0)->setValue(3);
  EXPECT_TRUE(fails([&] {
    ct->propagateVarFixed(0);
    ct->propagateVar(1);
  }));
  s.m()->popState();
}

TEST_F(ConstraintFixture, NothingPropagatesWhileInactiveButTheDirectCallsStillDo) {
  make(2, 0, 9, false);
  conflict({B(B::Equal, v(0), 3), B(B::Equal, v(1), 4)});
  s.m()->pushState();
  v(0)->setValue(3);
  EXPECT_TRUE(v(1)->isInDomain(4));
  ct->propagateVarFixed(0);
  EXPECT_FALSE(v(1)->isInDomain(4));
  s.m()->popState();
}

TEST_F(ConstraintFixture, EqualityDecisionsComeFirstInTheirOrder) {
  make(4, 0, 9);
  QacDRConflict* c = conflict({B(B::LessOrEqual, v(0), 1), B(B::Equal, v(1), 2), B(B::Greater, v(2), 0),
                               B(B::Equal, v(3), 3)});
  EXPECT_EQ(text(c->at(0)), text(B(B::Equal, v(1), 2)));
  EXPECT_EQ(text(c->at(1)), text(B(B::Equal, v(3), 3)));
  EXPECT_EQ(text(c->at(2)), text(B(B::Greater, v(2), 0)));
  EXPECT_EQ(text(c->at(3)), text(B(B::LessOrEqual, v(0), 1)));
  EXPECT_EQ(c->lastEq, 1);
}

TEST_F(ConstraintFixture, WatchesMoveBetweenEqualityAndBoundListsKeepingTheEqualityBlock) {
  make(4, 0, 9);
  // x == 1, z == 2, y <= 3, w > 0 with x, y, z, w as variables 0, 2, 1, 3.
  QacDRConflict* c = conflict({B(B::Equal, v(0), 1), B(B::Equal, v(1), 2), B(B::LessOrEqual, v(2), 3),
                               B(B::Greater, v(3), 0)});
  ASSERT_EQ(c->lastEq, 1);
  EXPECT_EQ(ct->getWatchList(true, 0, 0), c->watch[0]);
  EXPECT_EQ(ct->getWatchList(true, 1, 1), c->watch[1]);
  s.m()->pushState();
  v(0)->setValue(1);
  EXPECT_EQ(text(c->at(0)), text(B(B::LessOrEqual, v(2), 3)));
  EXPECT_EQ(text(c->at(2)), text(B(B::Equal, v(0), 1)));
  EXPECT_EQ(c->lastEq, 2);
  EXPECT_EQ(ct->getWatchList(false, 0, 2), c->watch[0]);
  EXPECT_EQ(ct->getWatchList(true, 0, 0), nullptr);
  s.m()->popState();
  // Back at the root x is open again: y's bound moves the watch back.
  s.m()->pushState();
  v(2)->setMax(3);
  EXPECT_EQ(text(c->at(0)), text(B(B::Equal, v(0), 1)));
  EXPECT_EQ(text(c->at(2)), text(B(B::LessOrEqual, v(2), 3)));
  EXPECT_EQ(c->lastEq, 1);
  EXPECT_EQ(ct->getWatchList(true, 0, 0), c->watch[0]);
  s.m()->popState();
}

TEST_F(ConstraintFixture, UnaryConflictsAreImposedPerBranchOnceActive) {
  make(2, 0, 9, false);
  conflict({B(B::Equal, v(0), 4)});
  EXPECT_TRUE(v(0)->isInDomain(4));
  s.m()->pushState();
  ct->setActive(true);
  ct->propagateUnaries();
  EXPECT_FALSE(v(0)->isInDomain(4));
  EXPECT_EQ(ct->getImposedUnaries(), 1);
  s.m()->popState();
  EXPECT_TRUE(v(0)->isInDomain(4));
  EXPECT_EQ(ct->getImposedUnaries(), 0);
  s.m()->pushState();
  ct->setActive(true);
  ct->propagateUnaries();
  EXPECT_FALSE(v(0)->isInDomain(4));
  // Registered while active: imposed at once.
  conflict({B(B::GreaterOrEqual, v(1), 6)});
  EXPECT_EQ(v(1)->getMax(), 5);
  s.m()->popState();
}

TEST_F(ConstraintFixture, AnEmptyConflictFailsEveryBranchOnceActive) {
  make(1, 0, 9, false);
  conflict({});
  s.m()->pushState();
  ct->setActive(true);
  EXPECT_TRUE(fails([&] { ct->propagateUnaries(); }));
  s.m()->popState();
}

TEST_F(ConstraintFixture, ANeutralDecisionTakesNoPartInAConflict) {
  make(2, 0, 9);
  QacDRConflict* c = conflict({B(B::Equal, v(0), 1), B(), B(B::Equal, v(1), 2)});
  EXPECT_EQ(c->getSize(), 2);
  s.m()->pushState();
  v(0)->setValue(1);
  EXPECT_FALSE(v(1)->isInDomain(2));
  s.m()->popState();
}

TEST_F(ConstraintFixture, ASatisfiedWatchLeavesTheListsOfLargeDomainsUntilBacktrack) {
  // x >= 5 becomes true with 16 or 17 values left.
  for (long size : {16L, 17L}) {
    kal_test::SearchStore fresh;
    s = std::move(fresh);
    make(2, 0, size + 4);
    QacDRConflict* c = conflict({B(B::GreaterOrEqual, v(0), 5), B(B::GreaterOrEqual, v(1), 5)});
    const long p = 0;
    ASSERT_EQ(ct->getWatchList(false, p, 0), c->watch[p]);
    s.m()->pushState();
    v(0)->setMin(5);
    EXPECT_EQ(v(0)->getSize(), size);
    EXPECT_EQ(v(1)->getMax(), 4);
    EXPECT_EQ(ct->getWatchList(false, p, 0) == c->watch[p], size <= 16) << size;
    s.m()->popState();
    EXPECT_EQ(ct->getWatchList(false, p, 0), c->watch[p]) << size;
    ct->~QacDRConflictsConstraint();
    ct = nullptr;
  }
}

TEST_F(ConstraintFixture, LongConflictsParkAboveTheFullyPropagatedLevelAndActLater) {
  QacDecisionPath* fakePath = reinterpret_cast<QacDecisionPath*>(&heap);  // only tested for presence
  make(3, 0, 9, true, fakePath);
  QacDRConflict* c = conflict({B(B::Equal, v(0), 1), B(B::Equal, v(1), 2)}, 5);
  EXPECT_EQ(ct->getMaxLongLevel(), 5);
  EXPECT_EQ(ct->getLongConflicts(5), c);
  s.m()->pushState();
  pathLevel.setValue(s.m(), 4);
  v(0)->setValue(1);
  EXPECT_TRUE(v(1)->isInDomain(2));
  EXPECT_EQ(ct->getLongUnaryConflicts(5), c);
  ct->propagateLongUnaryConflictsEqualTo(5);
  EXPECT_FALSE(v(1)->isInDomain(2));
  s.m()->popState();
  EXPECT_EQ(ct->getLongUnaryConflicts(5), nullptr);
  // At or below the level it acts at once.
  s.m()->pushState();
  pathLevel.setValue(s.m(), 5);
  v(0)->setValue(1);
  EXPECT_FALSE(v(1)->isInDomain(2));
  s.m()->popState();
}

TEST_F(ConstraintFixture, DroppedLevelsDisarmTheirConflictsParkedOrNot) {
  QacDecisionPath* fakePath = reinterpret_cast<QacDecisionPath*>(&heap);
  make(3, 0, 9, true, fakePath);
  QacDRConflict* watched = conflict({B(B::Equal, v(1), 2), B(B::Equal, v(2), 3)}, 3);
  QacDRConflict* parked = conflict({B(B::Equal, v(0), 1), B(B::Equal, v(2), 2)}, 3);
  s.m()->pushState();
  pathLevel.setValue(s.m(), 0);
  v(0)->setValue(1);
  ASSERT_NE(ct->getLongUnaryConflicts(3), nullptr);
  ct->removeOrInvalidateLongConflictsGE(0);
  EXPECT_EQ(ct->getMaxLongLevel(), -1);
  EXPECT_EQ(ct->getLongConflicts(3), nullptr);
  EXPECT_EQ(parked->invalidated, 1);
  EXPECT_EQ(watched->invalidated, 1);
  EXPECT_EQ(ct->getWatchList(true, 0, 1), nullptr);
  s.m()->popState();
  // Nothing of the dropped conflicts is watched any more.
  s.m()->pushState();
  pathLevel.setValue(s.m(), 9);
  v(0)->setValue(1);
  v(1)->setValue(2);
  EXPECT_TRUE(v(2)->isInDomain(2));
  EXPECT_TRUE(v(2)->isInDomain(3));
  s.m()->popState();
  ct->removeOrInvalidateLongConflictsGE(0);  // nothing left: nothing happens
  EXPECT_EQ(ct->getMaxLongLevel(), -1);
}

TEST_F(ConstraintFixture, MovedLevelsFollowThePathAndLevelMinusOneMakesOrdinaryConflicts) {
  QacDecisionPath* fakePath = reinterpret_cast<QacDecisionPath*>(&heap);
  make(3, 0, 9, true, fakePath);
  QacDRConflict* old = conflict({B(B::Equal, v(0), 3), B(B::Equal, v(1), 3)}, 4);
  QacDRConflict* moved = conflict({B(B::Equal, v(0), 1), B(B::Equal, v(1), 2)}, 7);
  ct->moveLongConflictsFromTo(7, 4);
  EXPECT_EQ(moved->level, 4);
  EXPECT_EQ(ct->getLongConflicts(4), moved);
  EXPECT_EQ(moved->nextAtLevel, old);
  EXPECT_EQ(ct->getMaxLongLevel(), 4);
  ct->moveLongConflictsFromTo(4, -1);
  std::ostringstream os;
  ct->printConflicts(os);
  EXPECT_EQ(os.str(), "All conflicts:\n" + text(moved) + text(old));
  EXPECT_EQ(text(moved).rfind(" cfl:", 0), 0u);
  // Ordinary now: propagated whatever the path level.
  s.m()->pushState();
  pathLevel.setValue(s.m(), -1);
  v(0)->setValue(1);
  EXPECT_FALSE(v(1)->isInDomain(2));
  s.m()->popState();
}

TEST_F(ConstraintFixture, ALongConflictPrintsItsLevel) {
  make(2, 0, 9);
  QacDRConflict* c = conflict({B(B::Equal, v(0), 2), B(B::LessOrEqual, v(1), 5)}, 3);
  EXPECT_EQ(text(c), " long cfl(3):" + text(c->at(0)) + " , " + text(c->at(1)) + " , \n");
}

TEST_F(ConstraintFixture, WeightsCountTheConflictsADecisionTakesPartIn) {
  make(3, 0, 9);
  conflict({B(B::Equal, v(0), 1), B(B::Equal, v(1), 2)});
  conflict({B(B::Equal, v(0), 1), B(B::Equal, v(1), 3), B(B::Equal, v(2), 3)});
  // x != 1 is false means x == 1, which both conflicts hold.
  EXPECT_DOUBLE_EQ(ct->computeFullWeightWhenFalse(B(B::NotEqual, v(0), 1)), 0.5 + 1.0 / 3);
  EXPECT_DOUBLE_EQ(ct->computeFullWeightWhenTrue(B(B::Equal, v(0), 1)), 0.5 + 1.0 / 3);
  EXPECT_DOUBLE_EQ(ct->computeFullWeightWhenTrue(B(B::Equal, v(0), 2)), 0.0);
  EXPECT_DOUBLE_EQ(ct->computeWeightWhenFalse(B(B::NotEqual, v(0), 1)), 0.5 + 1.0 / 3);
}

}  // namespace
