// Growable plain arrays handed to the Vorax library.
#pragma once

#include <cstdlib>

#include "modelling/env/exceptions.h"

template <class T>
class QorCarray {
 public:
  long max = 0;
  long num = 0;
  T* data = nullptr;

  QorCarray() = default;
  explicit QorCarray(long room) { remax(room); }
  QorCarray(const QorCarray&) = delete;
  QorCarray& operator=(const QorCarray&) = delete;
  ~QorCarray() { std::free(data); }

  // Resizes the storage to n slots; on failure nothing changes.
  void remax(long n) {
    if (n > 0) {
      void* p = std::realloc(data, sizeof(T) * static_cast<size_t>(n));
      if (!p) throw QorMemoryException();
      data = static_cast<T*>(p);
    }
    max = n;
  }
  void reserve(long n) {
    if (max < n) remax(2 * max > n ? 2 * max : n);
  }
  void setMinSize(long n) {
    reserve(n);
    num = n;
  }
  void addNum(long n) { setMinSize(num + n); }
  void add(const T& v) {
    reserve(num + 1);
    data[num++] = v;
  }
  T& operator[](long i) { return data[i]; }
  const T& operator[](long i) const { return data[i]; }
  long getSize() const { return num; }
};
