#include "language/util/mutexes.h"

#include <atomic>

namespace {

std::atomic<bool> globalCreated{false};
QorFastMutex* globalInstance = nullptr;

QorFastMutex& creationLock() {
  static QorFastMutex lock;
  return lock;
}

}  // namespace

QorFastMutex* QorKalMutexesImpl::GetInstance() {
  QorFastMutex& guard = creationLock();
  if (globalCreated.load(std::memory_order_acquire)) return globalInstance;
  qorutil::RecursiveMutexScope scope(&guard);
  if (!globalCreated.load(std::memory_order_relaxed)) {
    globalInstance = new QorFastMutex();  // lives until the process ends
    globalCreated.store(true, std::memory_order_release);
  }
  return globalInstance;
}

QorFastMutex* QorKalMutexes::GetGlobal() { return QorKalMutexesImpl::GetInstance(); }
