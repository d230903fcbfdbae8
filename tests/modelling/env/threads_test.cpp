#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "modelling/env/env.h"
#include "modelling/env/threads.h"

namespace {

TEST(EnvThreads, FastMutexChecksOwner) {
  QorFastMutex m;
  m.lock();
  EXPECT_TRUE(m.isLocked());
  EXPECT_THROW(m.lock(), QorMutexDeadlock);
  bool notOwner = false;
  std::thread t([&] {
    EXPECT_FALSE(m.isLocked());
    try {
      m.unlock();
    } catch (const QorMutexNotOwner&) {
      notOwner = true;
    }
  });
  t.join();
  EXPECT_TRUE(notOwner);
  EXPECT_TRUE(m.isLocked());
  m.unlock();
  EXPECT_FALSE(m.isLocked());
  EXPECT_THROW(m.unlock(), QorMutexNotOwner);
}

TEST(EnvThreads, EnvMutexIsRecursive) {
  QorEnvMutex m;
  m.lock();
  m.lock();
  m.lock();
  std::atomic<bool> got{false};
  std::thread t([&] {
    m.lock();
    got = true;
    m.unlock();
  });
  m.unlock();
  m.unlock();
  EXPECT_FALSE(got);
  m.unlock();
  t.join();
  EXPECT_TRUE(got);
}

TEST(EnvThreads, Semaphore) {
  QorSemaphore s(0);
  EXPECT_FALSE(s.tryWait());
  s.post(3);
  EXPECT_TRUE(s.tryWait());
  EXPECT_TRUE(s.tryWait());
  EXPECT_TRUE(s.tryWait());
  EXPECT_FALSE(s.tryWait());
  std::thread t([&] { s.post(); });
  s.wait();
  t.join();
}

TEST(EnvThreads, BarrierElectsOneLastThreadPerRound) {
  QorBarrier b(3);
  for (int round = 0; round < 3; ++round) {
    std::atomic<int> last{0};
    std::vector<std::thread> ts;
    for (int i = 0; i < 3; ++i) ts.emplace_back([&] {
      if (b.wait()) ++last;
    });
    for (auto& t : ts) t.join();
    EXPECT_EQ(last, 1) << round;
  }
}

class Worker : public QorThread {
 public:
  explicit Worker(std::atomic<int>* hits) : QorThread(Joinable), _hits(hits) {}
  void startup() override { ++*_hits; }

 private:
  std::atomic<int>* _hits;
};

TEST(EnvThreads, ThreadStartsOnlyWhenRunnable) {
  std::atomic<int> hits{0};
  Worker* w = new Worker(&hits);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(hits, 0);
  w->makeRunnable();
  w->join();
  EXPECT_EQ(hits, 1);
}

class CountingMutex : public QorBaseEnvMutex {
 public:
  void lock() override { ++locks; }
  void unlock() override { ++unlocks; }
  int locks = 0, unlocks = 0;
};

TEST(EnvThreads, MultithreadedMode) {
  QorEndMT();  // without QorInitMT only the thread layer is reset
  EXPECT_FALSE(QorIsMTEnabled());
  QorInitMT();
  QorBaseEnvMutex* first = QorEnvI::Mutex;
  QorInitMT();
  EXPECT_EQ(QorEnvI::Mutex, first);
  EXPECT_TRUE(QorIsMTEnabled());
  EXPECT_EQ(QorThread::_alreadyInitted, 223);
  QorEnvI::Lock();
  QorEnvI::Unlock();
  QorEndMT();
  EXPECT_FALSE(QorIsMTEnabled());
  EXPECT_EQ(QorThread::_alreadyInitted, 0);

  CountingMutex own;
  QorInitMT(&own);
  QorEnvI::Lock();
  QorEnvI::Unlock();
  EXPECT_EQ(own.locks, 1);
  EXPECT_EQ(own.unlocks, 1);
  QorEndMT();  // not deleted: the caller owns it
  EXPECT_FALSE(QorIsMTEnabled());
}

}  // namespace
