#include "engine/core/instance/thread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/core/base/exception.h"

namespace {

class AutoWorkers : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("QACZTR_MACHINE_CORES"); }
  long online = long(sysconf(_SC_NPROCESSORS_ONLN));
};

TEST_F(AutoWorkers, ReadsTheVariableWithinOneToSixtyFour) {
  struct {
    const char* value;
    long expected;  // 0: the processors online
  } cases[] = {{"8", 8}, {"64", 64}, {"1", 1}, {" +3", 3}, {"12abc", 12}, {"65", 0},
               {"0", 0}, {"-3", 0},  {"abc", 0}, {"", 0}};
  for (const auto& c : cases) {
    setenv("QACZTR_MACHINE_CORES", c.value, 1);
    EXPECT_EQ(QacParallel::GetAutoWorkers(), c.expected ? c.expected : online) << '"' << c.value << '"';
  }
  unsetenv("QACZTR_MACHINE_CORES");
  EXPECT_EQ(QacParallel::GetAutoWorkers(), online);
}

struct Counter : QacThread {
  std::atomic<int>* value;
  explicit Counter(std::atomic<int>* v) : value(v) {}
  void startup() override { ++*value; }
};

TEST(Threads, StartRunsTheEntryAndJoinGivesItsResult) {
  QacThreadBase thread;
  int argument = 41;
  QacThreadAttributes attributes;
  attributes.stackSize = 1048576;
  ASSERT_EQ(thread.start([](void* p) -> void* { return static_cast<char*>(p) + 1; }, &attributes, &argument), 0);
  void* result = nullptr;
  EXPECT_EQ(thread.join(&result), 0);
  EXPECT_EQ(result, reinterpret_cast<char*>(&argument) + 1);
}

TEST(Threads, WorkersRunStartupBehindABarrier) {
  std::atomic<int> value{0};
  Counter a(&value), b(&value);
  ASSERT_EQ(a.start(&QacThread::CallStartup, nullptr, &a), 0);
  ASSERT_EQ(b.start(&QacThread::CallStartup, nullptr, &b), 0);
  void* result = nullptr;
  a.join(&result);
  EXPECT_EQ(result, &a);
  b.join(nullptr);
  EXPECT_EQ(value.load(), 2);

  QacThreadBarrier barrier(2);
  QacThreadBase waiter;
  std::atomic<int> serial{0};
  struct Shared {
    QacThreadBarrier* barrier;
    std::atomic<int>* serial;
  } shared{&barrier, &serial};
  waiter.start(
      [](void* p) -> void* {
        auto* s = static_cast<Shared*>(p);
        if (s->barrier->wait() == PTHREAD_BARRIER_SERIAL_THREAD) ++*s->serial;
        return nullptr;
      },
      nullptr, &shared);
  if (barrier.wait() == PTHREAD_BARRIER_SERIAL_THREAD) ++serial;
  waiter.join(nullptr);
  EXPECT_EQ(serial.load(), 1);
}

TEST(Threads, RefusedThreadRaisesTheThreadStateError) {
  QacThreadBase thread;
  QacThreadAttributes attributes;
  attributes.stackSize = 1;  // below the smallest stack the system accepts
  try {
    thread.start([](void*) -> void* { return nullptr; }, &attributes, nullptr);
    thread.join(nullptr);
    ADD_FAILURE() << "a one-byte stack was accepted";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1206);
    EXPECT_EQ(std::string(e.getMessage()).rfind("Thread: ", 0), 0u);
    EXPECT_EQ(std::string(e.getMessage()).back(), '.');
  }
}

TEST(Threads, RecursiveLocksNest) {
  QacThreadRecursiveMutex mutex;
  EXPECT_EQ(mutex.lock(), 0);
  EXPECT_EQ(mutex.lock(), 0);
  EXPECT_EQ(mutex.unlock(), 0);
  EXPECT_EQ(mutex.unlock(), 0);
  EXPECT_NE(mutex.unlock(), 0);  // not held any more
  EXPECT_EQ(QacParallel::Lock(), 0);
  EXPECT_EQ(QacParallel::Lock(), 0);
  EXPECT_EQ(QacParallel::Unlock(), 0);
  EXPECT_EQ(QacParallel::Unlock(), 0);
  EXPECT_EQ(QacGetThreadId(), uint64_t(pthread_self()));
}

}  // namespace
