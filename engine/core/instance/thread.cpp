#include "engine/core/instance/thread.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/model/errors/reporter.h"

namespace {

std::string Strerror(int error) {
  char buffer[8192];
  // The GNU variant answers a pointer that may or may not be the buffer.
  const char* text = strerror_r(error, buffer, sizeof(buffer));
  return text ? std::string(text) : std::string();
}

}  // namespace

int QacThreadBase::start(QacThreadEntry entry, const QacThreadAttributes* attributes, void* argument) {
  pthread_attr_t threadAttributes;
  pthread_attr_init(&threadAttributes);
  bool joinable = !attributes || attributes->joinable != 0;
  pthread_attr_setdetachstate(&threadAttributes, joinable ? PTHREAD_CREATE_JOINABLE : PTHREAD_CREATE_DETACHED);
  int result = 0;
  // A stack size the system refuses is reported like a refused thread.
  if (attributes && attributes->stackSize != 0)
    result = pthread_attr_setstacksize(&threadAttributes, attributes->stackSize);
  _entry = entry;
  _argument = argument;
  if (result == 0) result = pthread_create(&_handle, &threadAttributes, &QacThreadBase::InvokeEntry, this);
  pthread_attr_destroy(&threadAttributes);
  if (result == EAGAIN || result == EINVAL || result == EPERM)
    throw QacLaErrorReporter::exceptionInvalidThreadState(Strerror(result).c_str());
  return result;
}

void* QacThreadBase::InvokeEntry(void* thread) { return static_cast<QacThreadBase*>(thread)->invokeEntry(); }

void* QacThreadBase::invokeEntry() {
  try {
    return _entry(_argument);
  } catch (const QacException& e) {
    std::cerr << "Thread " << QacGetThreadId() << " caught exception: " << (e.getMessage() ? e.getMessage() : "")
              << std::endl;
    throw;
  }
}

int QacThreadBase::join(void** result) { return pthread_join(_handle, result); }

int QacThreadBase::detach() {
  if (pthread_detach(_handle) != 0) std::exit(1);
  return 0;
}

void QacThreadBase::exit(void* result) { pthread_exit(result); }

void* QacThread::CallStartup(void* thread) {
  static_cast<QacThread*>(thread)->startup();
  return thread;
}

QacThreadRecursiveMutex::QacThreadRecursiveMutex() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&_mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

uint64_t QacGetThreadId() { return uint64_t(pthread_self()); }

int64_t QacParallel::GetAutoWorkers() {
  if (const char* cores = std::getenv("QACZTR_MACHINE_CORES")) {
    int count = int(std::strtol(cores, nullptr, 10));
    if (count >= 1 && count <= 64) return count;
  }
  return int64_t(sysconf(_SC_NPROCESSORS_ONLN));
}
