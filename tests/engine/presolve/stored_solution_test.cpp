// Stored solutions: records made per class from the storables row, equality
// and hash over the compared classes, copies, objective order, memory.
#include <gtest/gtest.h>

#include "engine/core/memory/allocators.h"
#include "engine/presolve/stored_solution.h"

namespace {

using O = QacStoredObject;

class StoredSolutionTest : public ::testing::Test {
 protected:
  QacSimpleAllocator heap{nullptr, "stored"};
  QacSolutionStorables storables{&heap};
  int objects[4];

  void SetUp() override {
    for (int& o : objects) storables.add(QacStoredIntVar::_ClassId, &o, nullptr);
    storables.add(QacStoredIntervalVar::_ClassId, &objects[0], nullptr);
  }
  void TearDown() override { storables.reset(); }

  QacStoredIntVar* intVar(QacSolution& s, long i, int64_t lo, int64_t hi) {
    auto* r = static_cast<QacStoredIntVar*>(s.getOrAdd(QacStoredIntVar::_ClassId, i, &storables));
    r->min = lo, r->max = hi;
    r->flags |= O::RestoreAll | O::Valued;
    return r;
  }
  QacStoredIntervalVar* interval(QacSolution& s, uint64_t status, int64_t start) {
    auto* r = static_cast<QacStoredIntervalVar*>(s.getOrAdd(QacStoredIntervalVar::_ClassId, 0, &storables));
    r->flags |= status | O::Valued;
    r->sMin = r->sMax = start;
    return r;
  }
  void objective(QacSolution& s, double lo, double hi) {
    QacStoredObjective* o = s.getOrAddObjective(1);
    o->mins[0] = lo, o->maxs[0] = hi;
    o->flags |= O::Valued;
  }
};

TEST_F(StoredSolutionTest, RecordsAreMadeForTheWholeRow) {
  QacSolution s(&heap);
  EXPECT_FALSE(s.contains(QacStoredIntVar::_ClassId, 2));
  EXPECT_EQ(s.getCount(QacStoredIntVar::_ClassId), -1);
  intVar(s, 2, 5, 5);
  EXPECT_EQ(s.getCount(QacStoredIntVar::_ClassId), 4);
  EXPECT_TRUE(s.contains(QacStoredIntVar::_ClassId, 2));
  EXPECT_FALSE(s.contains(QacStoredIntVar::_ClassId, 0));
  EXPECT_EQ(static_cast<QacStoredIntVar*>(s.getRecord(0, 0))->min, -9007199254740991LL);
}

TEST_F(StoredSolutionTest, EqualityAndHash) {
  QacSolution a(&heap), b(&heap);
  EXPECT_TRUE(a.isSameAs(&b));
  EXPECT_EQ(a.calcHash(), b.calcHash());
  // Zero records of a class is not the same as no array at all.
  QacSolutionStorables none(&heap);
  a.getOrAdd(QacStoredIntVar::_ClassId, 0, &none);
  EXPECT_EQ(a.getCount(QacStoredIntVar::_ClassId), 0);
  EXPECT_FALSE(a.isSameAs(&b));
  EXPECT_NE(a.calcHash(), b.calcHash());

  QacSolution absent1(&heap), absent2(&heap), present(&heap), optional(&heap);
  interval(absent1, O::StatusB, 3);
  interval(absent2, O::StatusB, 8);
  interval(present, O::StatusA, 3);
  interval(optional, 0, 3);
  EXPECT_TRUE(absent1.isSameAs(&absent2));
  EXPECT_EQ(absent1.calcHash(), absent2.calcHash());
  EXPECT_FALSE(present.isSameAs(&optional));
  EXPECT_NE(present.calcHash(), optional.calcHash());

  // The cache holds once set, even after a change.
  QacSolution c(&heap);
  QacStoredIntVar* x = intVar(c, 1, 1, 2);
  uint64_t h = c.hash();
  x->max = 7;
  EXPECT_EQ(c.calcHash(), h);
}

TEST_F(StoredSolutionTest, CopiesReplaceOrKeepClasses) {
  QacSolution from(&heap), to(&heap);
  intVar(from, 3, 4, 4);
  interval(to, O::StatusA, 6);
  objective(from, 2, 2);
  to.copy(&from);
  EXPECT_EQ(to.getCount(QacStoredIntVar::_ClassId), 4);
  EXPECT_EQ(static_cast<QacStoredIntVar*>(to.getRecord(0, 3))->max, 4);
  // The interval class is absent from `from`: kept as it was.
  EXPECT_EQ(static_cast<QacStoredIntervalVar*>(to.getRecord(1, 0))->sMin, 6);
  EXPECT_TRUE(to.hasObjective());

  QacSolution* clone = from.makeClone(&heap);
  EXPECT_TRUE(clone->isSameAs(&from));
  clone->~QacSolution();
  heap.freeBlock(clone, sizeof(QacSolution));
}

TEST_F(StoredSolutionTest, ObjectiveOrder) {
  QacSolution a(&heap), b(&heap), none(&heap);
  objective(a, 2, 5);
  objective(b, 5, 9);
  EXPECT_FALSE(a.isBetterThan(&b));  // 5 is not below 5
  EXPECT_FALSE(a.isBetterThan(&none));
  EXPECT_FALSE(none.isBetterThan(&a));
  objective(b, 6, 9);
  EXPECT_TRUE(a.isBetterThan(&b));
  EXPECT_FALSE(b.isBetterThan(&a));
}

TEST_F(StoredSolutionTest, MemoryGoesBack) {
  {
    QacSolution s(&heap);
    intVar(s, 0, 1, 1);
    auto* seq = static_cast<QacStoredSequenceVar*>(s.getOrAdd(QacStoredSequenceVar::_ClassId, 0, &storables));
    EXPECT_EQ(seq, nullptr);  // no sequence in the row
    objective(s, 1, 1);
  }
  storables.reset();
  EXPECT_EQ(heap.getMemoryUsage(), 0);
}

}  // namespace
