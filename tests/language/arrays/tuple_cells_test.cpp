// Tuple-cell arrays and the cache allocator of tuple collections.
#include <gtest/gtest.h>

#include <cstring>

#include "language/arrays/tuple_cells.h"
#include "modelling/env/env.h"

namespace {

class TupleCellsTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnv env;
};

TEST_F(TupleCellsTest, EmptyArraysHaveNoStorage) {
  auto* a = new (env.getMemoryManager()) QorTupleCellArrayI(env.getMemoryManager(), 0);
  EXPECT_EQ(a->getSize(), 0);
  EXPECT_EQ(a->getCells(), nullptr);
  a->clear();
  EXPECT_EQ(a->getSize(), 0);
  auto* copy = new (env.getMemoryManager()) QorTupleCellArrayI(a->getAllocator(), a);
  EXPECT_EQ(copy->getSize(), 0);
  EXPECT_EQ(copy->getCells(), nullptr);
  delete copy;
  delete a;
}

TEST_F(TupleCellsTest, CellsStartUnsetAndCopyBitForBit) {
  auto* a = new (env.getMemoryManager()) QorTupleCellArrayI(env.getMemoryManager(), 3);
  ASSERT_EQ(a->getSize(), 3);
  for (long i = 0; i < 3; ++i) EXPECT_EQ((*a)[i].type, 0);
  double half = 0.5;
  uint64_t bits;
  std::memcpy(&bits, &half, sizeof bits);
  int marker = 0;
  (*a)[0] = {7, (uint64_t)-4L};
  (*a)[1] = {8, bits};
  (*a)[2] = {9, (uint64_t)(uintptr_t)&marker};
  auto* copy = new (env.getMemoryManager()) QorTupleCellArrayI(a->getAllocator(), a);
  for (long i = 0; i < 3; ++i) {
    EXPECT_EQ((*copy)[i].type, (*a)[i].type);
    EXPECT_EQ((*copy)[i].value, (*a)[i].value);
  }
  EXPECT_NE(copy->getCells(), a->getCells());
  EXPECT_EQ(reinterpret_cast<int*>((*copy)[2].value), &marker);
  a->clear();
  EXPECT_EQ(a->getSize(), 0);
  EXPECT_EQ((*copy)[0].value, (uint64_t)-4L);
  delete copy;
  delete a;
}

TEST_F(TupleCellsTest, CacheAllocatorTakesEverythingBackOnReset) {
  auto* cache = new (env.getImpl()) QorCacheGenAlloc(env.getImpl());
  void* first = cache->alloc(24);
  void* second = cache->alloc(40);
  EXPECT_NE(first, second);
  cache->free(nullptr, 24);
  cache->free(first, 0);
  EXPECT_EQ(cache->getStack()->getReleased(), 0);
  cache->free(first, 24);
  EXPECT_EQ(cache->getStack()->getReleased(), 24);
  // A freed block is not handed out again before the reset.
  void* third = cache->alloc(24);
  EXPECT_NE(third, first);
  cache->reset();
  EXPECT_EQ(cache->alloc(24), first);
  delete cache;
}

}  // namespace
