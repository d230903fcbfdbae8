#include <gtest/gtest.h>

#include "modelling/env/ids.h"
#include "modelling/env/memory.h"

namespace {

QorExtractableI* fake(long n) { return reinterpret_cast<QorExtractableI*>(0x100000 + 16 * n); }

TEST(EnvIds, DenseAndReusedLastInFirstOut) {
  QorMemory mem(1);
  QorIdManager ids(&mem);
  EXPECT_EQ(ids.newId(fake(0)), 0);
  EXPECT_EQ(ids.newId(fake(1)), 1);
  EXPECT_EQ(ids.newId(fake(2)), 2);
  ids.freeId(1);
  ids.freeId(0);
  EXPECT_EQ(ids.newId(fake(3)), 0);
  EXPECT_EQ(ids.newId(fake(4)), 1);
  EXPECT_EQ(ids.newId(fake(5)), 3);
  EXPECT_EQ(ids.getSlot(1), fake(4));
}

TEST(EnvIds, HighWaterMarkDropsOneStep) {
  QorMemory mem(1);
  QorIdManager ids(&mem);
  for (int i = 0; i < 5; ++i) ids.newId(fake(i));
  EXPECT_EQ(ids.getMaxId(), 5);
  ids.freeId(2);
  EXPECT_EQ(ids.getMaxId(), 5);
  ids.freeId(4);
  EXPECT_EQ(ids.getMaxId(), 4);
  ids.freeId(3);
  EXPECT_EQ(ids.getMaxId(), 3);
}

TEST(EnvIds, GrowthDoublesAtTheLastSlot) {
  QorMemory mem(1);
  QorIdManager ids(&mem);
  EXPECT_EQ(ids.getMemoryUsage(), 4096 * 8);
  for (long i = 0; i < 4095; ++i) ASSERT_EQ(ids.newId(fake(i)), i);
  EXPECT_EQ(ids.getCapacity(), 4096);
  EXPECT_EQ(ids.newId(fake(4095)), 4095);
  EXPECT_EQ(ids.getCapacity(), 8192);
  EXPECT_EQ(ids.newId(fake(4096)), 4096);
  for (long i = 0; i < 4097; ++i) ASSERT_EQ(ids.getSlot(i), fake(i)) << i;
  ids.freeId(10);
  EXPECT_EQ(ids.newId(fake(10)), 10);
}

TEST(EnvIds, BookedSlotsCountAsUsed) {
  QorMemory mem(1);
  QorIdManager ids(&mem);
  ids.newId(fake(0));
  ids.newId(nullptr);  // booked, no object
  ids.newId(fake(2));
  ids.freeId(0);
  long seen = 0;
  for (QorIdManager::Iterator it(&ids); it.ok(); ++it) {
    EXPECT_NE(it.getIndex(), 0);
    ++seen;
  }
  EXPECT_EQ(seen, 2);
  EXPECT_FALSE(ids.isFree(1));
  EXPECT_TRUE(ids.isFree(0));
  ids.end();
  EXPECT_EQ(ids.getMemoryUsage(), 0);
  ids.end();
}

}  // namespace
