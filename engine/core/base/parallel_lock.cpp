#include "engine/core/base/parallel_lock.h"

#include <cstring>
#include <new>

#include "engine/core/base/exception.h"

namespace {

pthread_mutex_t* makeGlobalMutex() {
  pthread_mutex_t* mutex = new (std::nothrow) pthread_mutex_t;
  if (!mutex) QacThrowExceptionNoMoreMemory();
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  return mutex;
}

// Created during start-up, before any worker runs.
pthread_mutex_t* const startupMutex = QacThreadGetOrCreateGlobalMutex();

}  // namespace

pthread_mutex_t* QacThreadGetOrCreateGlobalMutex() {
  // A function-local static also makes a first use from several threads safe.
  static pthread_mutex_t* const mutex = makeGlobalMutex();
  return mutex;
}

int QacThreadGlobalLock() { return pthread_mutex_lock(QacThreadGetOrCreateGlobalMutex()); }
int QacThreadGlobalUnlock() { return pthread_mutex_unlock(QacThreadGetOrCreateGlobalMutex()); }

QacThreadLocalBase::QacThreadLocalBase(void (*cleanup)(void*)) {
  std::memset(&_key, 0, sizeof(_key));
  pthread_key_create(&_key, cleanup);
}

QacThreadLocalBase::~QacThreadLocalBase() { pthread_key_delete(_key); }
