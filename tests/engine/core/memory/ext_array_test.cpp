#include <gtest/gtest.h>

#include "engine/core/memory/allocators.h"
#include "engine/core/memory/ext_array.h"

namespace {

TEST(QacZTRExtArrayTest, GrowsToPowersOfTwoAndKeepsItsElements) {
  for (bool withAllocator : {false, true}) {
    QacSimpleAllocator allocator(nullptr, "arrays");
    QacZTRExtArray<long> a(withAllocator ? &allocator : nullptr);
    long capacities[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (long i = 0; i < 9; ++i) {
      a.add(i * i);
      EXPECT_EQ(a.getCapacity(), capacities[i]);
    }
    for (long i = 0; i < 9; ++i) EXPECT_EQ(a[i], i * i);
    // Only the live storage stays with the allocator.
    if (withAllocator) EXPECT_EQ(allocator.getMemoryUsage(), 16 * 8);
    a.reallocToSize(3);
    EXPECT_EQ(a.getSize(), 3);
    EXPECT_EQ(a[2], 4);
    a.reset();
    EXPECT_EQ(a.getCapacity(), 0);
    EXPECT_EQ(a.getData(), nullptr);
    EXPECT_EQ(allocator.getMemoryUsage(), 0);
  }
}

TEST(QacZTRExtArrayTest, RefusesSizesBeyondTheLimit) {
  QacZTRExtArray<long> a;
  EXPECT_THROW(a.reallocToSize(1l << 60), std::bad_array_new_length);
  EXPECT_THROW(a.reallocToSize(-1), std::bad_array_new_length);
  EXPECT_EQ(a.getCapacity(), 0);
}

}  // namespace
