// The engine hash table: look-ups, duplicates, growth by its table of
// sizes, and reversible changes undone by backtracking.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/manager/manager.h"
#include "engine/search/restart/hash_table.h"

namespace {

void* Word(long i) { return reinterpret_cast<void*>(i); }

struct TableFixture {
  std::unique_ptr<QacZTRManagerI> manager = std::make_unique<QacZTRManagerI>(1, nullptr);
  QacZTRManagerI* m() const { return manager.get(); }
  QacZTRHashTable* make(long buckets) { return new (m()) QacZTRHashTable(m(), buckets); }
};

void Insert(QacZTRHashTable* t, long key, long value) { t->insert(t->index(Word(key)), Word(key), Word(value)); }

TEST(HashTable, FindsWhatWasInsertedAndNothingElse) {
  TableFixture f;
  QacZTRHashTable* t = f.make(17);
  for (long k = 1; k <= 50; ++k) Insert(t, k * 65536 + k, k * 10);
  for (long k = 1; k <= 50; ++k) EXPECT_EQ(t->find(Word(k * 65536 + k)), Word(k * 10)) << k;
  EXPECT_EQ(t->find(Word(7)), nullptr);
  EXPECT_FALSE(t->isIn(Word(7)));
  // A key inserted twice stays twice; the later one is found first.
  Insert(t, 3, 1);
  Insert(t, 3, 2);
  EXPECT_EQ(t->find(Word(3)), Word(2));
  EXPECT_EQ(t->getEntryCount(), 52);
  t->remove(Word(3), 0);
  EXPECT_EQ(t->find(Word(3)), Word(1));
  t->remove(Word(123456789), 0);
  EXPECT_EQ(t->getEntryCount(), 51);
}

TEST(HashTable, GrowsThroughItsTableOfSizes) {
  struct Case {
    long start, expected;
  };
  for (Case c : {Case{10, 17}, Case{17, 29}, Case{100, 239}, Case{29, 53}}) EXPECT_EQ(QacZTRHashTable::NextBucketCount(c.start), c.expected);
  EXPECT_EQ(QacZTRHashTable::NextBucketCount(QacZTRHashTable::MaxBucketCount), QacZTRHashTable::MaxBucketCount);
  // 17 buckets of spread keys: the table grows when the 119th entry comes.
  TableFixture f;
  QacZTRHashTable* t = f.make(17);
  for (long k = 0; k < 118; ++k) Insert(t, k, k);
  EXPECT_EQ(t->getBucketCount(), 17);
  Insert(t, 118, 118);
  EXPECT_EQ(t->getBucketCount(), 29);
  for (long k = 0; k < 119; ++k) ASSERT_EQ(t->find(Word(k)), Word(k));
  // A long chain makes it grow earlier: 51 entries, 13 of them in one bucket.
  QacZTRHashTable* u = f.make(17);
  for (long k = 0; k < 38; ++k) Insert(u, k * 17 + 1, k);
  for (long k = 0; k < 12; ++k) Insert(u, k * 17 * 65536, k);
  EXPECT_EQ(u->getBucketCount(), 17);
  Insert(u, 12 * 17 * 65536, 12);
  EXPECT_EQ(u->getBucketCount(), 29);
}

TEST(HashTable, ReversibleChangesAreUndoneByBacktracking) {
  TableFixture f;
  QacZTRHashTable* t = f.make(17);
  for (long k = 0; k < 100; ++k) Insert(t, k, k + 1);
  f.m()->pushState();
  for (long k = 100; k < 130; ++k) t->revInsert(t->index(Word(k)), Word(k), Word(k + 1));
  t->update(t->index(Word(5)), Word(5), Word(500), 1);
  t->remove(Word(6), 1);
  EXPECT_EQ(t->getBucketCount(), 29);
  EXPECT_EQ(t->find(Word(5)), Word(500));
  EXPECT_EQ(t->find(Word(6)), nullptr);
  f.m()->popState();
  EXPECT_EQ(t->getBucketCount(), 17);
  EXPECT_EQ(t->getEntryCount(), 100);
  for (long k = 0; k < 100; ++k) ASSERT_EQ(t->find(Word(k)), Word(k + 1)) << k;
  EXPECT_EQ(t->find(Word(120)), nullptr);
}

}  // namespace
