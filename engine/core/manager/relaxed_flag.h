// A flag that another thread may set while the owning thread's search polls
// it (a worker stopped by the master or by another worker). Relaxed loads
// keep the poll a plain read; the stop only has to be seen eventually.
#pragma once

#include <atomic>

template <class T>
class QacRelaxedFlag {
 public:
  QacRelaxedFlag(T value = T()) : _value(value) {}
  QacRelaxedFlag(const QacRelaxedFlag&) = delete;
  QacRelaxedFlag& operator=(const QacRelaxedFlag&) = delete;
  operator T() const { return _value.load(std::memory_order_relaxed); }
  QacRelaxedFlag& operator=(T value) {
    _value.store(value, std::memory_order_relaxed);
    return *this;
  }

 private:
  std::atomic<T> _value;
};
