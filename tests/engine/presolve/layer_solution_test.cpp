// Layer solutions: hash and digest of their byte stream, equality, copies
// that keep their values, renumbering, printing.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "engine/core/memory/allocators.h"
#include "engine/presolve/layer_solution.h"
#include "engine/presolve/md5.h"

namespace {

using O = QacStoredObject;
constexpr uint64_t kBasis = 0xcbf29ce484222325ULL;

uint64_t fnv(const std::vector<unsigned char>& bytes) {
  uint64_t h = kBasis;
  for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ULL;
  return h;
}
void putValue(std::vector<unsigned char>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back((unsigned char)(v >> (8 * i)));
}

class LayerSolutionTest : public ::testing::Test {
 protected:
  QacSimpleAllocator heap{nullptr, "solutions"};

  QacStoredIntVar* intVar(QacLaSolution& s, long id, int64_t lo, int64_t hi, bool valued = true) {
    auto* r = static_cast<QacStoredIntVar*>(s.newRecord(QacStoredIntVar::_ClassId));
    r->min = lo, r->max = hi;
    r->setValued(valued);
    s.setRecord(id, r);
    return r;
  }
  QacStoredIntervalVar* interval(QacLaSolution& s, long id, uint64_t status, int64_t start) {
    auto* r = static_cast<QacStoredIntervalVar*>(s.newRecord(QacStoredIntervalVar::_ClassId));
    r->flags |= status | O::Valued;
    r->sMin = r->sMax = start;
    s.setRecord(id, r);
    return r;
  }
  QacStoredSequenceVar* sequence(QacLaSolution& s, long id, std::initializer_list<long> ids) {
    auto* r = static_cast<QacStoredSequenceVar*>(s.newRecord(QacStoredSequenceVar::_ClassId));
    for (long i : ids) r->ids.add(i);
    r->flags |= O::Valued | O::StatusA;
    s.setRecord(id, r);
    return r;
  }
};

TEST_F(LayerSolutionTest, HashesFollowTheByteStream) {
  QacLaSolution empty(&heap);
  EXPECT_EQ(empty.calcHash(), kBasis);
  QacLaSolution other(&heap);
  EXPECT_TRUE(empty.isSameAs(&other));

  QacLaSolution unvalued(&heap);
  intVar(unvalued, 0, 1, 2, false);
  EXPECT_EQ(unvalued.calcHash(), fnv({37, 0, 0, 0}));

  QacLaSolution valued(&heap);
  intVar(valued, 1, -2, 7);
  std::vector<unsigned char> stream;
  putValue(stream, uint64_t(-2));
  putValue(stream, 7);
  EXPECT_EQ(valued.calcHash(), fnv(stream));

  // An absent interval feeds its marker only; an optional one its bounds
  // without the presence marker.
  QacLaSolution absent(&heap), absentElsewhere(&heap), optional(&heap);
  interval(absent, 0, O::StatusB, 4);
  interval(absentElsewhere, 0, O::StatusB, 9);
  interval(optional, 0, 0, 4);
  EXPECT_EQ(absent.calcHash(), fnv({41, 0, 0, 0}));
  EXPECT_EQ(absent.calcHash(), absentElsewhere.calcHash());
  EXPECT_TRUE(absent.isSameAs(&absentElsewhere));
  EXPECT_NE(optional.calcHash(), absent.calcHash());
  EXPECT_FALSE(optional.isSameAs(&absent));
}

TEST_F(LayerSolutionTest, HashIsCachedOnlyByHash) {
  QacLaSolution s(&heap);
  QacStoredIntVar* x = intVar(s, 0, 1, 1);
  uint64_t before = s.hash();
  x->max = 5;
  EXPECT_EQ(s.calcHash(), before);
  QacLaSolution t(&heap);
  intVar(t, 0, 1, 5);
  EXPECT_NE(t.calcHash(), before);
}

TEST_F(LayerSolutionTest, DigestsAreMd5OfTheStream) {
  unsigned char empty[16], abc[16];
  QacMd5 a;
  a.finish(empty);
  QacMd5 b;
  b.update(reinterpret_cast<const unsigned char*>("abc"), 3);
  b.finish(abc);
  const unsigned char wantEmpty[16] = {0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                                       0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};
  const unsigned char wantAbc[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                     0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  EXPECT_EQ(std::memcmp(empty, wantEmpty, 16), 0);
  EXPECT_EQ(std::memcmp(abc, wantAbc, 16), 0);
  // A stream over more than one block, fed byte by byte.
  std::string digits;
  for (int i = 0; i < 8; ++i) digits += "1234567890";
  unsigned char many[16];
  QacMd5 c;
  for (char ch : digits) c.update((unsigned char)ch);
  c.finish(many);
  const unsigned char wantMany[16] = {0x57, 0xed, 0xf4, 0xa2, 0x2b, 0xe3, 0xc9, 0x55,
                                      0xac, 0x49, 0xda, 0x2e, 0x21, 0x07, 0xb6, 0x7a};
  EXPECT_EQ(std::memcmp(many, wantMany, 16), 0);

  QacLaSolution s(&heap), t(&heap);
  intVar(s, 0, 3, 3);
  intVar(t, 0, 3, 3);
  unsigned char ds[16], dt[16];
  s.calcMD5Hash(ds);
  t.calcMD5Hash(dt);
  EXPECT_EQ(std::memcmp(ds, dt, 16), 0);
  intVar(t, 0, 3, 4);
  t.calcMD5Hash(dt);
  EXPECT_NE(std::memcmp(ds, dt, 16), 0);
}

TEST_F(LayerSolutionTest, EqualityIsOneSided) {
  QacLaSolution sparse(&heap), full(&heap);
  intVar(sparse, 0, 1, 1);
  sparse.setRecord(1, nullptr);
  intVar(full, 0, 1, 1);
  intVar(full, 1, 2, 2);
  EXPECT_TRUE(sparse.isSameAs(&full));
  EXPECT_FALSE(full.isSameAs(&sparse));
  // Objective records are neither compared nor hashed.
  QacLaSolution o1(&heap), o2(&heap);
  for (QacLaSolution* s : {&o1, &o2}) {
    auto* o = static_cast<QacStoredObjective*>(s->newRecord(QacStoredObjective::_ClassId));
    o->clear(1);
    o->mins[0] = o->maxs[0] = s == &o1 ? 1 : 2;
    o->setValued(true);
    s->setRecord(0, o);
  }
  EXPECT_TRUE(o1.isSameAs(&o2));
  EXPECT_EQ(o1.calcHash(), o2.calcHash());
  EXPECT_EQ(o1.calcHash(), kBasis);
}

TEST_F(LayerSolutionTest, CopiesKeepTheirValuesAndOwnTheirRecords) {
  QacSimpleAllocator other{nullptr, "clones"};
  {
    QacLaSolution s(&heap);
    intVar(s, 0, -4, 9);
    sequence(s, 2, {0, 3});
    auto* expr = static_cast<QacStoredIntExpr*>(s.newRecord(QacStoredIntExpr::_ClassId));
    s.setRecord(3, expr);
    s.setLocation(2, QacLaLocation("start.ztr", 7, 2));
    s.hash();
    QacLaSolution* clone = s.makeClone(&other);
    EXPECT_TRUE(clone->isSameAs(&s));
    // The integer-expression record stays behind, so not the other way.
    EXPECT_FALSE(s.isSameAs(clone));
    EXPECT_EQ(clone->calcHash(), s.calcHash());
    EXPECT_EQ(clone->getSize(), 4);
    EXPECT_EQ(clone->getRecord(3), nullptr);  // integer expressions are not copied
    EXPECT_EQ(clone->getLocation(2).line, 7);
    // Changing the original leaves the clone's values alone.
    static_cast<QacStoredIntVar*>(s.getRecord(0))->max = 10;
    EXPECT_EQ(static_cast<QacStoredIntVar*>(clone->getRecord(0))->max, 9);
    clone->~QacLaSolution();
    other.freeBlock(clone, sizeof(QacLaSolution));
  }
  EXPECT_EQ(heap.getMemoryUsage(), 0);
  EXPECT_EQ(other.getMemoryUsage(), 0);
}

TEST_F(LayerSolutionTest, RemappingMovesRecordsLocationsAndSequenceIds) {
  QacLaSolution s(&heap);
  sequence(s, 0, {0, 2});
  intVar(s, 1, 5, 5);
  intVar(s, 2, 6, 6);
  s.setLocation(2, QacLaLocation("m.ztr", 3, 1));
  QacZTRExtArray<long> newIds(&heap);
  for (long id : {2L, -1L, 0L}) newIds.add(id);
  s.remapIds(&newIds);
  ASSERT_EQ(s.getSize(), 3);
  ASSERT_NE(s.getRecord(2), nullptr);
  ASSERT_EQ(s.getRecord(2)->getKind(), QacStoredSequenceVar::_ClassId);
  const auto* seq = static_cast<const QacStoredSequenceVar*>(s.getRecord(2));
  EXPECT_EQ(seq->ids[0], 2);
  EXPECT_EQ(seq->ids[1], 0);
  EXPECT_EQ(s.getRecord(1), nullptr);
  EXPECT_EQ(static_cast<const QacStoredIntVar*>(s.getRecord(0))->min, 6);
  EXPECT_EQ(s.getLocation(0).line, 3);
  EXPECT_FALSE(s.getLocation(2).isValued());

  QacZTRExtArray<long> gone(&heap);
  for (long id : {-1L, -1L, -1L}) gone.add(id);
  s.remapIds(&gone);
  EXPECT_EQ(s.getSize(), 0);
  newIds.reset();
  gone.reset();
}

TEST_F(LayerSolutionTest, DisplayPrintsValuedRecords) {
  QacLaSolution s(&heap);
  QacStoredIntVar* x = intVar(s, 0, 4, 4);
  x->flags |= 0x1;
  intVar(s, 1, 0, 9, false);
  std::ostringstream out;
  s.display(out);
  EXPECT_EQ(out.str(), "IntVar 0 value: 4 restore: Value\n");
}

}  // namespace
