#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/base/parallel_lock.h"

namespace {

bool anotherThreadCanLock() {
  bool locked = false;
  std::thread([&] {
    locked = pthread_mutex_trylock(QacParallel::GetOrCreateGlobalMutex()) == 0;
    if (locked) pthread_mutex_unlock(QacParallel::GetOrCreateGlobalMutex());
  }).join();
  return locked;
}

TEST(QacParallelLockTest, RecursiveForItsOwnerExclusiveForOthers) {
  EXPECT_EQ(QacParallel::Lock(), 0);
  EXPECT_EQ(QacParallel::Lock(), 0);
  EXPECT_FALSE(anotherThreadCanLock());
  EXPECT_EQ(QacParallel::Unlock(), 0);
  EXPECT_FALSE(anotherThreadCanLock());  // still held once
  EXPECT_EQ(QacParallel::Unlock(), 0);
  EXPECT_TRUE(anotherThreadCanLock());
  EXPECT_EQ(QacThreadGetOrCreateGlobalMutex(), QacParallel::GetOrCreateGlobalMutex());
}

std::atomic<int> cleaned{0};
void cleanup(void* value) { cleaned += *static_cast<int*>(value); }

TEST(QacParallelLockTest, ThreadLocalSlotIsPerThreadAndCleanedUp) {
  cleaned = 0;
  QacThreadLocalBase slot(&cleanup);
  int mine = 1, theirs = 10;
  pthread_setspecific(slot.getKey(), &mine);
  void* seen = &mine;
  std::thread([&] {
    seen = pthread_getspecific(slot.getKey());
    pthread_setspecific(slot.getKey(), &theirs);
  }).join();
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(cleaned, 10);
  EXPECT_EQ(pthread_getspecific(slot.getKey()), &mine);
  pthread_setspecific(slot.getKey(), nullptr);
}

}  // namespace
