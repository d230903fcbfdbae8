#include <gtest/gtest.h>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"
#include "engine/core/memory/size_allocator.h"
#include "engine/core/memory/stacks.h"
#include "modelling/env/memory.h"

namespace {

long freeCount(const QacZTRFixedSizeAllocatorI* c) {
  long n = 0;
  for (void* b = c->getFreeList(); b; b = *static_cast<void**>(b)) ++n;
  return n;
}

TEST(QacZTRSizeAllocatorTest, RequestsFallInTheirClasses) {
  struct Case {
    unsigned long bytes;
    long index;
  } cases[] = {{0, 0},    {1, 0},     {8, 0},       {9, 1},        {64, 7},         {65, 8},
               {128, 8},  {129, 9},   {4096, 13},   {4097, 14},    {1ul << 38, 39}, {(1ul << 37) + 1, 39}};
  for (const Case& c : cases) {
    EXPECT_EQ(QacZTRSizeAllocatorI::searchForIndex(c.bytes), c.index) << c.bytes;
    if (c.bytes) EXPECT_GE(QacZTRSizeAllocatorI::ClassSize(c.index), static_cast<long>(c.bytes));
  }
  try {
    QacZTRSizeAllocatorI::searchForIndex((1ul << 38) + 1);
    FAIL() << "too large";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1054);
  }
}

TEST(QacZTRSizeAllocatorTest, ChunksRefillFreeListsAndFreedBlocksComeBackFirst) {
  QacZTRAllocationStack stack;
  QacZTRSizeAllocatorI sizes(nullptr, &stack);
  unsigned long placed = stack.getIndex();
  EXPECT_EQ(placed, 40u * 8);  // 40 classes of 64 bytes
  QacZTRFixedSizeAllocatorI* c24 = sizes.getClass(2);
  void* first = c24->allocate();
  EXPECT_EQ(stack.getIndex(), placed + 500);  // one 4000-byte chunk
  EXPECT_EQ(freeCount(c24), 165);
  void* second = c24->allocate();
  EXPECT_EQ(static_cast<char*>(second), static_cast<char*>(first) + 24);
  c24->deallocate(first);
  EXPECT_EQ(c24->allocate(), first);
  // Large classes take one block per allocation from the stack.
  QacZTRFixedSizeAllocatorI* c4096 = sizes.getClass(13);
  unsigned long before = stack.getIndex();
  void* big = c4096->allocate();
  EXPECT_EQ(stack.getIndex(), before + 512);
  EXPECT_EQ(c4096->getFreeList(), nullptr);
  c4096->deallocate(big);
  EXPECT_EQ(c4096->allocate(), big);
  EXPECT_EQ(stack.getIndex(), before + 512);
}

TEST(QacZTRSizeAllocatorTest, PlacementCountsBytesAndUsesTheWholeSizeForTheClass) {
  QacZTRAllocationStack stack;
  QacZTRSizeAllocatorI sizes(nullptr, &stack);
  void* p = operator new(100, &sizes);
  EXPECT_EQ(sizes.getCurrentBytes(), 100);
  EXPECT_NE(sizes.getClass(8)->getFreeList(), nullptr);
  sizes.getClass(QacZTRSizeAllocatorI::searchForIndex(100))->deallocate(p);
  EXPECT_EQ(operator new(100, &sizes), p);
  EXPECT_EQ(sizes.getPeakBytes(), 200);
  // Beyond the largest class: counted, then refused.
  EXPECT_THROW(operator new((1ul << 38) + 8, &sizes), QacException);
  EXPECT_EQ(sizes.getCurrentBytes(), 200 + 8);
  char* heap = static_cast<char*>(operator new(10, static_cast<QacZTRSizeAllocatorI*>(nullptr)));
  delete[] heap;
}

TEST(QacZTRSizeAllocatorTest, WithoutPoolingBlocksComeFromAllocationLists) {
  QacZTRAllocationStack stack;
  QacZTRSizeAllocatorI sizes(nullptr, &stack);
  sizes.setUseIt(0);
  unsigned long index = stack.getIndex();
  QacZTRFixedSizeAllocatorI* c = sizes.getClass(3);
  EXPECT_FALSE(c->isPooling());
  void* a = c->allocate();
  void* b = c->allocate();
  EXPECT_EQ(stack.getIndex(), index);
  EXPECT_EQ(c->getAllocationList()->getMemoryUsage(), 64);
  c->deallocate(a);
  EXPECT_EQ(c->getAllocationList()->getMemoryUsage(), 32);
  EXPECT_NE(b, nullptr);
  sizes.endAllocationList();
  EXPECT_EQ(c->getAllocationList(), nullptr);
  EXPECT_EQ(sizes.getClass(39)->getAllocationList(), nullptr);
}

TEST(QacZTRSizeAllocatorTest, ManagersGlobalHeapHoldsTheClasses) {
  QacZTRManagerI manager(0, nullptr);
  QacZTRAllocationStack* heap = manager.getGlobalHeap();
  unsigned long before = heap->getIndex();
  QacZTRSizeAllocatorI sizes(&manager);
  EXPECT_EQ(sizes.getManager(), &manager);
  EXPECT_EQ(heap->getIndex(), before + 40 * 8);
}

}  // namespace
