#include "engine/core/globals/rev_hash_table.h"

#include <gtest/gtest.h>


namespace {

using Table = QacZTRRevIntHashTable;

TEST(QacZTRRevIntHashTable, AddKeepsTheFirstValue) {
  QacZTRManagerI m{1, nullptr};
  auto* t = new (&m) Table(&m, 4);
  t->add({7, 70});
  t->add({7, 71});
  EXPECT_EQ(1, t->getEntryCount());
  EXPECT_EQ(70, t->getValue(7, 0));
  EXPECT_EQ(0, t->getValue(8, 0));
}

TEST(QacZTRRevIntHashTable, NegativeKeysHashToValidBuckets) {
  const long keys[] = {INT64_MIN, INT64_MIN + 1, -169575, -1, -169576, 0, 169575, INT64_MAX};
  for (long count : {1L, 2L, 8L, 1024L})
    for (long k : keys) EXPECT_LT(Table::bucketOf(k, count), static_cast<uint64_t>(count)) << k;
  QacZTRManagerI m{1, nullptr};
  auto* t = new (&m) Table(&m, 2);
  for (long k : keys) t->add({k, k / 3});
  for (long k : keys) EXPECT_EQ(k / 3, t->getValue(k, 1)) << k;
}

TEST(QacZTRRevIntHashTable, OneBucketDoublesOnTheSecondInsertion) {
  QacZTRManagerI m{1, nullptr};
  auto* t = new (&m) Table(&m, 1);
  t->add({1, 10});
  EXPECT_EQ(1, t->getBucketCount());
  t->add({2, 20});
  EXPECT_EQ(2, t->getBucketCount());
  EXPECT_EQ(10, t->getValue(1, 0));
  EXPECT_EQ(20, t->getValue(2, 0));
}

// Insertions and doublings after a choice point are all undone: the table
// answers exactly as before, and the entries added before survive.
TEST(QacZTRRevIntHashTable, BacktrackRestoresContentAndBuckets) {
  QacZTRManagerI m{1, nullptr};
  m.pushState();
  auto* t = new (&m) Table(&m, 2);
  for (long k = 0; k < 3; ++k) t->add({k * 5, k});
  const int64_t buckets = t->getBucketCount();
  m.pushState();
  for (long k = 3; k < 40; ++k) t->add({-k * 5, k});
  EXPECT_GT(t->getBucketCount(), buckets);
  EXPECT_EQ(40, t->getEntryCount());
  m.popState();
  EXPECT_EQ(buckets, t->getBucketCount());
  EXPECT_EQ(3, t->getEntryCount());
  for (long k = 0; k < 3; ++k) EXPECT_EQ(k, t->getValue(k * 5, -1));
  for (long k = 3; k < 40; ++k) EXPECT_EQ(-1, t->getValue(-k * 5, -1));
  // The restored table takes new entries again.
  t->add({-15, 99});
  EXPECT_EQ(99, t->getValue(-15, -1));
  m.popState();
}

}  // namespace
