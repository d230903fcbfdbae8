// Threads, recursive mutexes and barriers of the engine's workers, and the
// automatic worker count. The process-wide lock and thread-local keys live in
// engine/core/base/parallel_lock.h.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "engine/core/base/parallel_lock.h"

struct QacThreadAttributes {
  uint64_t stackSize = 0;  // 0 keeps the system default
  int64_t joinable = 1;    // 0 creates a detached thread
};

using QacThreadEntry = void* (*)(void*);

class QacThreadBase {
 public:
  QacThreadBase() = default;
  QacThreadBase(const QacThreadBase&) = delete;
  QacThreadBase& operator=(const QacThreadBase&) = delete;
  virtual void* invokeEntry();
  // Leaves the thread alone: neither joins nor detaches it.
  virtual ~QacThreadBase() = default;

  // 0 on success; throws the 1206 exception when the system refuses the thread.
  int start(QacThreadEntry entry, const QacThreadAttributes* attributes, void* argument);
  int join(void** result);
  int detach();
  [[noreturn]] static void exit(void* result);
  static void* InvokeEntry(void* thread);
  pthread_t getHandle() const { return _handle; }

 private:
  pthread_t _handle{};
  QacThreadEntry _entry = nullptr;
  void* _argument = nullptr;
};

// A thread whose body is startup().
class QacThread : public QacThreadBase {
 public:
  virtual void startup() = 0;
  static void* CallStartup(void* thread);
};

class QacThreadRecursiveMutex {
 public:
  QacThreadRecursiveMutex();
  ~QacThreadRecursiveMutex() { pthread_mutex_destroy(&_mutex); }
  QacThreadRecursiveMutex(const QacThreadRecursiveMutex&) = delete;
  QacThreadRecursiveMutex& operator=(const QacThreadRecursiveMutex&) = delete;
  int lock() { return pthread_mutex_lock(&_mutex); }
  int unlock() { return pthread_mutex_unlock(&_mutex); }

 private:
  pthread_mutex_t _mutex;
};

class QacThreadBarrier {
 public:
  explicit QacThreadBarrier(unsigned participants) { pthread_barrier_init(&_barrier, nullptr, participants); }
  ~QacThreadBarrier() { pthread_barrier_destroy(&_barrier); }
  QacThreadBarrier(const QacThreadBarrier&) = delete;
  QacThreadBarrier& operator=(const QacThreadBarrier&) = delete;
  // PTHREAD_BARRIER_SERIAL_THREAD for one released thread, 0 for the others.
  int wait() { return pthread_barrier_wait(&_barrier); }

 private:
  pthread_barrier_t _barrier;
};

uint64_t QacGetThreadId();

namespace QacParallel {
// QACZTR_MACHINE_CORES when it holds 1 to 64, else the processors online.
int64_t GetAutoWorkers();
}  // namespace QacParallel
