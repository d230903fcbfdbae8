#include "engine/core/util/int_hash.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/core/manager/manager.h"

namespace {

// Tables live on a manager's heap, released with the manager; without one
// they would take heap memory that nothing gives back.
struct HeapOwner {
  QacZTRManagerI manager{1, nullptr};
};

// A table built after a choice point lives on the manager's reversible heap
// and is given back by backtracking past that point.
TEST(QacZTRNewHashTable, LivesOnTheReversibleHeap) {
  QacZTRManagerI manager{1, nullptr};
  const unsigned long before = manager._heap->getIndex();
  manager.pushState();
  auto* t = new (&manager) QacZTRNewHashTable(&manager);
  for (int64_t k = 0; k < 40; ++k) EXPECT_TRUE(t->add(k * 7, k));
  t->close(1);  // 4 x 40 < 274 keys wide
  EXPECT_FALSE(t->isDirect());
  t->close(2);
  EXPECT_TRUE(t->isDirect());
  EXPECT_EQ(5, t->getValue(35));
  EXPECT_EQ(QacZTRHashEmpty, t->getValue(36));
  EXPECT_GT(manager._heap->getIndex(), before);
  manager.popState();
  EXPECT_EQ(before, manager._heap->getIndex());
}

TEST(QacZTRBucketHashTable, BucketCounts) {
  HeapOwner owner;
  QacZTRManagerI* const heapManager = &owner.manager;
  struct Case {
    int64_t n;
    uint64_t buckets;
  } cases[] = {{0, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}};
  for (const Case& c : cases) EXPECT_EQ(c.buckets, QacZTRBucketHashTableI(heapManager, c.n).getBucketCount()) << c.n;
  EXPECT_EQ(8u, QacZTRBucketHashTableI(heapManager).getBucketCount());
}

TEST(QacZTRBucketHashTable, LookupsRehashAndPrint) {
  HeapOwner owner;
  QacZTRManagerI* const heapManager = &owner.manager;
  QacZTRBucketHashTableI t(heapManager);
  t.add(9, 90);
  t.add(1, 10);
  t.add(-7, 70);  // -7 AND 7 is 1: the same chain
  EXPECT_TRUE(t.isIn(-7));
  EXPECT_FALSE(t.isIn(17));
  EXPECT_EQ(90, t.getValue(9));
  EXPECT_EQ(70, t.getValueInTable(-7));
  EXPECT_EQ(QacZTRHashEmpty, t.getValue(17));
  std::ostringstream s;
  t.print(s);
  EXPECT_EQ(
      "bucket:0\nbucket:1\nkey:-7 mod:1 val:70\nkey:1 mod:1 val:10\nkey:9 mod:1 val:90\nbucket:2\nbucket:3\n"
      "bucket:4\nbucket:5\nbucket:6\nbucket:7\n",
      s.str());
  t.rehash(7);  // mask 7 is not below 7: nothing
  EXPECT_EQ(8u, t.getBucketCount());
  t.rehash(8);
  EXPECT_EQ(16u, t.getBucketCount());
  EXPECT_EQ(90, t.getValue(9));
  EXPECT_EQ(10, t.getValue(1));
  EXPECT_EQ(70, t.getValue(-7));
  int64_t* values = t.computeValueArray(3);
  // Bucket 1 holds 1; bucket 9 holds 9 then -7 (-7 AND 15 is 9): nodes move
  // to the head of their new chain in the old chain's order.
  EXPECT_EQ((std::vector<int64_t>{10, 90, 70}), std::vector<int64_t>(values, values + 3));
}

TEST(QacZTRNewHashTable, FillAndClose) {
  HeapOwner owner;
  QacZTRManagerI* const heapManager = &owner.manager;
  QacZTRNewHashTable t(heapManager);
  EXPECT_TRUE(t.add(12, 120));
  EXPECT_TRUE(t.add(10, 100));
  EXPECT_FALSE(t.add(10, 999));
  EXPECT_TRUE(t.add(14, 140));
  EXPECT_EQ(100, t.getValue(10));
  EXPECT_EQ(QacZTRHashEmpty, t.getValue(11));
  t.close(1);  // 1 x 4 x 3 = 12 >= 14 - 10 + 1
  ASSERT_TRUE(t.isDirect());
  EXPECT_EQ(nullptr, t.getBucketTable());
  EXPECT_EQ(QacZTRHashEmpty, t.getValue(11));
  EXPECT_EQ(QacZTRHashEmpty, t.getValue(13));
  EXPECT_EQ(QacZTRHashEmpty, t.getValue(9));
  EXPECT_EQ(QacZTRHashEmpty, t.getValue(15));
  EXPECT_EQ(140, t.getValue(14));
  int64_t* values = t.computeValueArray();
  EXPECT_EQ((std::vector<int64_t>{100, 120, 140}), std::vector<int64_t>(values, values + 3));
  // After closing, keys outside [min, max] are ignored; inside they fill holes.
  EXPECT_TRUE(t.add(20, 1));
  EXPECT_EQ(QacZTRHashEmpty, t.getValue(20));
  EXPECT_TRUE(t.add(11, 110));
  EXPECT_FALSE(t.add(11, 5));
  EXPECT_EQ(110, t.getValue(11));

  QacZTRNewHashTable sparse(heapManager);
  sparse.add(0, 1);
  sparse.add(1000, 2);
  sparse.close(1);  // 8 < 1001
  EXPECT_FALSE(sparse.isDirect());
  EXPECT_EQ(2, sparse.getValue(1000));
}

TEST(QacZTRNewHashTable, GrowsOnTheNinthKeyAndDirectFromTheStart) {
  HeapOwner owner;
  QacZTRManagerI* const heapManager = &owner.manager;
  QacZTRNewHashTable t(heapManager);
  for (int64_t k = 0; k < 8; ++k) t.add(k * 3, k);
  EXPECT_EQ(8u, t.getBucketTable()->getBucketCount());
  t.add(100, 8);
  EXPECT_EQ(16u, t.getBucketTable()->getBucketCount());
  for (int64_t k = 0; k < 8; ++k) EXPECT_EQ(k, t.getValue(k * 3));
  EXPECT_EQ(0, t.getMinKey());
  EXPECT_EQ(100, t.getMaxKey());

  QacZTRNewHashTable d(heapManager, -2, 2);
  EXPECT_TRUE(d.isDirect());
  EXPECT_TRUE(d.add(-2, 7));
  EXPECT_TRUE(d.add(3, 7));  // outside: ignored
  EXPECT_EQ(1, d.getCount());
  EXPECT_EQ(7, d.getValue(-2));
  d.close(1);  // nothing in direct mode
  EXPECT_TRUE(d.isDirect());
}

}  // namespace
