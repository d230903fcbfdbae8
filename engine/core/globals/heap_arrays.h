// Arrays on a manager's allocation stack: given back with it, never one by
// one. Elements are value-initialised.
#pragma once

#include <new>

#include "engine/core/manager/manager.h"

// Null for n <= 0.
template <class T>
T* QacHeapArray(QacZTRManagerI* manager, long n) {
  if (n <= 0) return nullptr;
  T* a = static_cast<T*>(manager->getHeap()->allocate(static_cast<unsigned long>(n) * sizeof(T)));
  for (long i = 0; i < n; ++i) new (a + i) T();
  return a;
}
