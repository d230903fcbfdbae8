// The part of a message of the parallel framework that a search-information
// record leans on while the message carries it: a reference count guarded by
// the message's mutex. The message kinds themselves derive from it.
#pragma once

#include <pthread.h>

namespace QacParallel {

class Message {
 public:
  Message() { pthread_mutex_init(&_mutex, nullptr); }
  virtual ~Message() { pthread_mutex_destroy(&_mutex); }
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  void lock() { pthread_mutex_lock(&_mutex); }
  void unlock() { pthread_mutex_unlock(&_mutex); }
  // Both with the mutex held.
  long getReferenceCountWhenLocked() const { return _referenceCount; }
  void refWhenLocked() { ++_referenceCount; }
  // Subtracts one, unlocks, and destroys the message when none is left.
  void unrefWhenLocked() {
    const long left = --_referenceCount;
    unlock();
    if (left == 0) destroy();
  }
  void ref() {
    lock();
    refWhenLocked();
    unlock();
  }
  long getReferenceCount() {
    lock();
    const long count = _referenceCount;
    unlock();
    return count;
  }

 protected:
  // Ends the message; its kind decides where its memory goes.
  virtual void destroy() = 0;

 private:
  pthread_mutex_t _mutex;
  long _referenceCount = 0;
};

}  // namespace QacParallel
