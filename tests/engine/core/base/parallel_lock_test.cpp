#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/base/parallel_lock.h"

namespace {

TEST(QacParallelLockTest, RecursiveForItsOwnerExclusiveForOthers) {
  EXPECT_EQ(QacParallel::Lock(), 0);
  EXPECT_EQ(QacParallel::Lock(), 0);
  bool otherGotIt = true;
  std::thread([&] {
    otherGotIt = pthread_mutex_trylock(QacParallel::GetOrCreateGlobalMutex()) == 0;
    if (otherGotIt) pthread_mutex_unlock(QacParallel::GetOrCreateGlobalMutex());
  }).join();
  EXPECT_FALSE(otherGotIt);
  EXPECT_EQ(QacParallel::Unlock(), 0);
  // Still held once.
  std::thread([&] {
    otherGotIt = pthread_mutex_trylock(QacParallel::GetOrCreateGlobalMutex()) == 0;
    if (otherGotIt) pthread_mutex_unlock(QacParallel::GetOrCreateGlobalMutex());
  }).join();
  EXPECT_FALSE(otherGotIt);
  EXPECT_EQ(QacParallel::Unlock(), 0);
  std::thread([&] {
    otherGotIt = pthread_mutex_trylock(QacParallel::GetOrCreateGlobalMutex()) == 0;
    if (otherGotIt) pthread_mutex_unlock(QacParallel::GetOrCreateGlobalMutex());
  }).join();
  EXPECT_TRUE(otherGotIt);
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
