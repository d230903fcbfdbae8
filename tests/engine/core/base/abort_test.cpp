#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/base/abort.h"
#include "engine/core/memory/allocators.h"

namespace {

class Worker : public QacAbortable {
 public:
  long isAbortCaught() override { return stop; }
  void abortSearch() override {
    stop = 1;
    ++aborts;
  }
  void clearAbort() override {
    stop = 0;
    ++clears;
  }
  std::atomic<long> stop{0};
  int aborts = 0;
  int clears = 0;
};

TEST(QacAbortManagerTest, AbortFromAnotherThreadReachesEveryRegisteredWorker) {
  QacSimpleAllocator allocator(nullptr, "nodes");
  QacAbortManager manager(&allocator);
  Worker a, b;
  manager.lock();
  manager.addUnsafe(&a);
  manager.addUnsafe(&b);
  manager.unlock();
  std::atomic<bool> running{true};
  // A worker thread polls its flag as a search would.
  std::thread search([&] {
    while (!a.isAbortCaught()) std::this_thread::yield();
    running = false;
  });
  std::thread([&] { manager.abortSearch(); }).join();
  search.join();
  EXPECT_FALSE(running);
  EXPECT_EQ(manager.isAbortCaught(), 1);
  EXPECT_EQ(b.isAbortCaught(), 1);
  // A second request does not reach the workers again.
  manager.abortSearch();
  EXPECT_EQ(a.aborts, 1);
  EXPECT_EQ(b.aborts, 1);
  manager.clearAbort();
  manager.clearAbort();
  EXPECT_EQ(a.isAbortCaught(), 0);
  EXPECT_EQ(a.clears, 2);  // one when registered, one when cleared
}

TEST(QacAbortManagerTest, RegistrationTakesTheManagersState) {
  QacSimpleAllocator allocator(nullptr, "nodes");
  QacAbortManager manager(&allocator);
  Worker late, stale;
  stale.stop = 1;
  manager.lock();
  manager.addUnsafe(&stale);
  manager.unlock();
  EXPECT_EQ(stale.isAbortCaught(), 0);
  manager.abortSearch();
  manager.lock();
  QacAbortManager::Chain* node = manager.addUnsafe(&late);
  manager.unlock();
  EXPECT_EQ(late.isAbortCaught(), 1);
  // Removal leaves the flag alone.
  manager.remove(node);
  EXPECT_EQ(manager.isAbortCaught(), 1);
  EXPECT_EQ(manager.getCount(), 1);
}

TEST(QacAbortManagerTest, NestedManagersForwardOnce) {
  QacSimpleAllocator allocator(nullptr, "nodes");
  QacAbortManager outer(&allocator), inner(&allocator);
  Worker w;
  inner.lock();
  inner.addUnsafe(&w);
  inner.unlock();
  outer.lock();
  outer.addUnsafe(&inner);
  outer.unlock();
  inner.abortSearch();
  outer.abortSearch();  // the inner manager is already aborted
  EXPECT_EQ(w.aborts, 1);
  outer.clearAbort();
  EXPECT_EQ(inner.isAbortCaught(), 0);
  EXPECT_EQ(w.isAbortCaught(), 0);
}

TEST(QacAbortManagerTest, RemovedNodesAreReusedAndAllGoBackAtDestruction) {
  QacSimpleAllocator allocator(nullptr, "nodes");
  Worker a, b;
  {
    QacAbortManager manager(&allocator);
    manager.lock();
    QacAbortManager::Chain* first = manager.addUnsafe(&a);
    long used = allocator.getMemoryUsage();
    manager.removeUnsafe(first);
    EXPECT_EQ(manager.addUnsafe(&b), first);
    EXPECT_EQ(allocator.getMemoryUsage(), used);
    manager.addUnsafe(&a);
    manager.unlock();
    EXPECT_EQ(manager.getFirst()->value, &b);
    manager.abortSearch();
  }
  EXPECT_EQ(allocator.getMemoryUsage(), 0);
  EXPECT_EQ(a.clears + a.aborts, 3);  // nothing more at destruction
}

}  // namespace
