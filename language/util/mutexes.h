// The language layer's process-wide mutex and the scope guard that lets a
// thread that already holds it go on without locking again.
#pragma once

#include "modelling/env/threads.h"

namespace qorutil {

class RecursiveMutexScope {
public:
  explicit RecursiveMutexScope(QorFastMutex* m) : _m(nullptr) {
    if (m && !m->isLocked()) {
      m->lock();
      _m = m;
    }
  }
  ~RecursiveMutexScope() {
    if (_m) _m->unlock();
  }
  RecursiveMutexScope(const RecursiveMutexScope&) = delete;
  RecursiveMutexScope& operator=(const RecursiveMutexScope&) = delete;

private:
  QorFastMutex* _m;  // set only when this scope took the lock
};

}  // namespace qorutil

class QorKalMutexes {
public:
  static QorFastMutex* GetGlobal();
};

class QorKalMutexesImpl {
public:
  static QorFastMutex* GetInstance();
};
