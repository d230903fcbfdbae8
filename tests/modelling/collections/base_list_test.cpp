// The pointer list: capacities, growth, removal by swapping in the last pointer.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "modelling/collections/base_list.h"
#include "modelling/env/env.h"

namespace {

std::vector<void*> held(const QorsBaseListI& list) { return std::vector<void*>(list.items, list.items + list.count); }

class BaseList : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorGenAlloc* alloc() const { return env.getImpl()->getGeneralAllocator(); }
  QorEnv env;
  int a = 0, b = 0, c = 0, d = 0, e = 0;
};

TEST_F(BaseList, CapacityGrowthAndOrder) {
  QorsBaseListI none(nullptr, 10), small(alloc(), 0), ten(alloc(), 10);
  EXPECT_EQ(none.capacity, 0u);
  EXPECT_EQ(none.items, nullptr);
  EXPECT_EQ(small.capacity, 4u);
  EXPECT_EQ(ten.capacity, 10u);
  for (void* p : {(void*)&a, (void*)&b, (void*)&c, (void*)&d, (void*)&e}) small.addPtr(alloc(), p);
  EXPECT_EQ(small.capacity, 8u);
  EXPECT_EQ(held(small), (std::vector<void*>{&a, &b, &c, &d, &e}));
  // A list made without an allocator starts at the minimum on its first add.
  none.addPtr(alloc(), &a);
  EXPECT_EQ(none.capacity, 4u);
  EXPECT_EQ(held(none), std::vector<void*>{&a});
  for (QorsBaseListI* l : {&none, &small, &ten}) l->end(alloc());
}

TEST_F(BaseList, RemovalMovesTheLastPointer) {
  QorsBaseListI list(alloc(), 4);
  for (void* p : {(void*)&a, (void*)&b, (void*)&c}) list.addPtr(alloc(), p);
  EXPECT_TRUE(list.removePtr(&a));
  EXPECT_EQ(held(list), (std::vector<void*>{&c, &b}));
  EXPECT_FALSE(list.removePtr(&d));
  EXPECT_EQ(held(list), (std::vector<void*>{&c, &b}));
  list.addPtr(alloc(), &a);
  EXPECT_TRUE(list.removePtr(&a));
  EXPECT_EQ(held(list), (std::vector<void*>{&c, &b}));
  list.addPtr(alloc(), &c);
  EXPECT_TRUE(list.removePtr(&c));  // the first of two occurrences only
  EXPECT_EQ(held(list), (std::vector<void*>{&c, &b}));
  list.end(alloc());
  QorsBaseListI empty(alloc(), 0);
  EXPECT_FALSE(empty.removePtr(&a));
  empty.end(alloc());
}

TEST_F(BaseList, PreallocKeepsThePointers) {
  QorsBaseListI list(alloc(), 4);
  list.addPtr(alloc(), &a);
  list.addPtr(alloc(), &b);
  void** before = list.items;
  list.prealloc(alloc(), 2);
  EXPECT_EQ(list.items, before);
  EXPECT_EQ(list.capacity, 4u);
  list.prealloc(alloc(), 10);
  EXPECT_EQ(list.capacity, 10u);
  EXPECT_EQ(held(list), (std::vector<void*>{&a, &b}));
  EXPECT_THROW(list.prealloc(alloc(), uint64_t{1} << 61), std::bad_array_new_length);
  EXPECT_EQ(list.capacity, 10u);
  list.end(alloc());
  QorsBaseListI none(nullptr, 0);
  none.prealloc(alloc(), 0);
  EXPECT_EQ(none.capacity, 4u);
  none.end(alloc());
}

}  // namespace
