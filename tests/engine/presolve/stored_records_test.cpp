// Value records: class ids, equality, objective order, copies, printing and
// the storables registry.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/core/memory/allocators.h"
#include "engine/presolve/layer_solution.h"

namespace {

using O = QacStoredObject;

class StoredRecordsTest : public ::testing::Test {
 protected:
  QacSimpleAllocator heap{nullptr, "records"};
  template <class R>
  R* make() {
    return static_cast<R*>(QacNewStoredObject(&heap, R::_ClassId));
  }
};

TEST_F(StoredRecordsTest, ClassIdsFollowTheFixedOrder) {
  EXPECT_EQ(QacStoredIntVar::_ClassId, 0);
  EXPECT_EQ(QacStoredIntervalVar::_ClassId, 1);
  EXPECT_EQ(QacStoredVarCumulAtom::_ClassId, 2);
  EXPECT_EQ(QacStoredSequenceVar::_ClassId, 3);
  EXPECT_EQ(QacStoredStateFunction::_ClassId, 4);
  EXPECT_EQ(QacStoredObjective::_ClassId, 5);
  EXPECT_EQ(QacStoredIntExpr::_ClassId, 6);
  EXPECT_EQ(QacStoredFloatExpr::_ClassId, 7);
  EXPECT_EQ(QacLaSolution::_NbStorageClasses, 8);
  for (long k = 0; k < 8; ++k) {
    O* r = QacNewStoredObject(&heap, k);
    EXPECT_EQ(r->getKind(), k);
    EXPECT_FALSE(r->isValued());
    QacEndStoredObject(&heap, r);
  }
  EXPECT_EQ(heap.getMemoryUsage(), 0);
}

struct IntervalCase {
  const char* what;
  uint64_t a, b;       // flags beside the kind
  int64_t aStart, bStart;
  bool same;
};

TEST_F(StoredRecordsTest, IntervalEquality) {
  const uint64_t V = O::Valued, P = O::StatusA, A = O::StatusB;
  const IntervalCase cases[] = {
      {"unvalued present and absent", P, A, 0, 5, true},
      {"valued absent, bounds differ", V | A, V | A, 0, 5, true},
      {"valued absent and optional", V | A, V, 0, 0, false},
      {"present and optional, same bounds", V | P, V, 0, 0, false},
      {"present, bounds differ", V | P, V | P, 0, 1, false},
      {"present, same bounds", V | P, V | P, 3, 3, true},
      {"valued and unvalued", V, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    auto* a = make<QacStoredIntervalVar>();
    auto* b = make<QacStoredIntervalVar>();
    a->flags |= c.a, b->flags |= c.b;
    a->sMin = c.aStart, b->sMin = c.bStart;
    EXPECT_EQ(a->isSameAs(b), c.same) << c.what;
    EXPECT_EQ(QacSameStoredObjects(a, b), c.same) << c.what;
    QacEndStoredObject(&heap, a);
    QacEndStoredObject(&heap, b);
  }
}

TEST_F(StoredRecordsTest, ListRecordsCompareTheirCompletenessAsSpecified) {
  auto* s = make<QacStoredSequenceVar>();
  auto* t = make<QacStoredSequenceVar>();
  s->flags |= O::StatusA;
  EXPECT_FALSE(s->isSameAs(t));  // unvalued, completeness differs
  auto* f = make<QacStoredStateFunction>();
  auto* g = make<QacStoredStateFunction>();
  f->flags |= O::StatusA;
  EXPECT_TRUE(f->isSameAs(g));  // unvalued state functions are the same
  t->flags |= O::StatusA | O::Valued;
  s->flags |= O::Valued;
  s->ids.add(4), s->ids.add(2);
  t->ids.add(4);
  EXPECT_FALSE(s->isSameAs(t));
  t->ids.add(2);
  EXPECT_TRUE(s->isSameAs(t));
  auto* copied = make<QacStoredSequenceVar>();
  copied->copy(s);
  EXPECT_EQ(copied->ids.getSize(), 2);
  EXPECT_EQ(copied->ids.getCapacity(), 2);
  EXPECT_TRUE(copied->isSameAs(s));
  for (O* r : {static_cast<O*>(s), static_cast<O*>(t), static_cast<O*>(f), static_cast<O*>(g),
               static_cast<O*>(copied)})
    QacEndStoredObject(&heap, r);
  EXPECT_EQ(heap.getMemoryUsage(), 0);
}

TEST_F(StoredRecordsTest, FloatRecordsNeverEqualANan) {
  auto* a = make<QacStoredFloatExpr>();
  auto* b = make<QacStoredFloatExpr>();
  a->flags |= O::Valued, b->flags |= O::Valued;
  a->min = b->min = 1.5;
  a->max = b->max = 2;
  EXPECT_TRUE(a->isSameAs(b));
  a->max = b->max = NAN;
  EXPECT_FALSE(a->isSameAs(b));
  QacEndStoredObject(&heap, a);
  QacEndStoredObject(&heap, b);
}

struct BetterCase {
  const char* what;
  std::vector<double> thisMin, thisMax, otherMin, otherMax;
  bool lexThis, lexOther;
  bool better;
};

TEST_F(StoredRecordsTest, ObjectiveOrder) {
  const BetterCase cases[] = {
      {"2..5 against 5..9", {2}, {5}, {5}, {9}, false, false, false},
      {"2..5 against 6..9", {2}, {5}, {6}, {9}, false, false, true},
      {"two criteria, not lexicographic", {3, 4}, {3, 4}, {3, 5}, {3, 5}, true, false, false},
      {"(3,4) against (3,5)", {3, 4}, {3, 4}, {3, 5}, {3, 5}, true, true, true},
      {"(3,4) against (3,4)", {3, 4}, {3, 4}, {3, 4}, {3, 4}, true, true, false},
      {"(4,0) against (3,9)", {4, 0}, {4, 0}, {3, 9}, {3, 9}, true, true, false},
      {"counts differ", {1}, {1}, {3, 5}, {3, 5}, true, true, false},
  };
  for (const auto& c : cases) {
    auto* a = make<QacStoredObjective>();
    auto* b = make<QacStoredObjective>();
    a->clear(long(c.thisMin.size()));
    b->clear(long(c.otherMin.size()));
    for (long i = 0; i < a->count; ++i) a->mins[i] = c.thisMin[i], a->maxs[i] = c.thisMax[i];
    for (long i = 0; i < b->count; ++i) b->mins[i] = c.otherMin[i], b->maxs[i] = c.otherMax[i];
    if (c.lexThis) a->flags |= O::StatusA;
    if (c.lexOther) b->flags |= O::StatusA;
    EXPECT_EQ(a->isBetterThan(b), c.better) << c.what;
    QacEndStoredObject(&heap, a);
    QacEndStoredObject(&heap, b);
  }
  EXPECT_EQ(heap.getMemoryUsage(), 0);
}

TEST_F(StoredRecordsTest, ObjectiveClearKeepsValuesAtTheSameCount) {
  auto* o = make<QacStoredObjective>();
  o->clear(2);
  o->mins[0] = 2, o->maxs[0] = 2, o->mins[1] = 1, o->maxs[1] = 3;
  o->clear(2);
  EXPECT_EQ(o->mins[1], 1);
  std::ostringstream out;
  o->display(out);
  EXPECT_EQ(out.str(), "2 (1, 3)");
  auto* copy = make<QacStoredObjective>();
  copy->copy(o);
  EXPECT_EQ(copy->count, 2);
  EXPECT_EQ(copy->maxs[1], 3);
  QacEndStoredObject(&heap, o);
  QacEndStoredObject(&heap, copy);
  EXPECT_EQ(heap.getMemoryUsage(), 0);
}

TEST_F(StoredRecordsTest, Printing) {
  auto* x = make<QacStoredIntVar>();
  x->min = x->max = 4;
  auto* y = make<QacStoredIntVar>();
  y->min = -1, y->max = 3;
  auto* f = make<QacStoredFloatExpr>();
  f->min = 0.5, f->max = 1;
  auto* s = make<QacStoredSequenceVar>();
  s->ids.add(3), s->ids.add(1);
  auto* st = make<QacStoredStateFunction>();
  st->flags |= O::StatusA;
  st->segments.add({0, 5, 2});
  st->segments.add({5, 9, -1});
  struct Case {
    const O* record;
    const char* text;
  } cases[] = {{x, "value: 4"},
               {y, "min: -1 max: 3"},
               {f, "min: 0.5 max: 1"},
               {s, ""},  // incomplete orders print nothing
               {st, "(start: 0 end: 5 state: 2) (start: 5 end: 9 state: -1)"}};
  for (const auto& c : cases) {
    std::ostringstream out;
    QacDisplayStoredObject(c.record, out);
    EXPECT_EQ(out.str(), c.text);
  }
  for (O* r : {static_cast<O*>(x), static_cast<O*>(y), static_cast<O*>(f), static_cast<O*>(s), static_cast<O*>(st)})
    QacEndStoredObject(&heap, r);
}

TEST_F(StoredRecordsTest, StorablesListObjectsPerClass) {
  QacSolutionStorables storables(&heap);
  EXPECT_TRUE(storables.isEmpty());
  int a, b, c;
  EXPECT_EQ(storables.add(0, &a, nullptr), 0);
  EXPECT_EQ(storables.add(0, &b, &c), 1);
  EXPECT_EQ(storables.add(7, &c, nullptr), 0);
  EXPECT_FALSE(storables.isEmpty());
  EXPECT_EQ(storables.getObject(0, 1), &b);
  EXPECT_EQ(storables.getCompanion(0, 1), &c);
  storables.saveMemory();
  EXPECT_EQ(storables.getCount(0), 2);
  storables.reset();
  EXPECT_TRUE(storables.isEmpty());
  EXPECT_EQ(heap.getMemoryUsage(), 0);
}

TEST(StoredSortKeys, OnlyTheFirstMemberDecides) {
  QacsTwoInts a{1, 9}, b{1, 2}, c{2, 0};
  EXPECT_EQ(QacsCompareTwoInts(&a, &b), 0);
  EXPECT_EQ(QacsCompareTwoInts(&a, &c), -1);
  EXPECT_EQ(QacsCompareTwoInts(&c, &a), 1);
  QacsFourInts d{5, 1, 1, 1}, e{5, 2, 2, 2};
  EXPECT_EQ(QacsCompareFourInts(&d, &e), 0);
}

}  // namespace
