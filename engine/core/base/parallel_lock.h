// The engine's process-wide recursive lock and its thread-local slots.
#pragma once

#include <pthread.h>

// The global recursive mutex, created on first use and never freed.
pthread_mutex_t* QacThreadGetOrCreateGlobalMutex();
int QacThreadGlobalLock();
int QacThreadGlobalUnlock();

namespace QacParallel {
inline pthread_mutex_t* GetOrCreateGlobalMutex() { return QacThreadGetOrCreateGlobalMutex(); }
inline int Lock() { return QacThreadGlobalLock(); }
inline int Unlock() { return QacThreadGlobalUnlock(); }
}  // namespace QacParallel

// One thread-specific key; cleanup runs for a thread's non-null value when it ends.
class QacThreadLocalBase {
 public:
  explicit QacThreadLocalBase(void (*cleanup)(void*) = nullptr);
  ~QacThreadLocalBase();
  QacThreadLocalBase(const QacThreadLocalBase&) = delete;
  QacThreadLocalBase& operator=(const QacThreadLocalBase&) = delete;
  pthread_key_t getKey() const { return _key; }

 private:
  pthread_key_t _key;
};
