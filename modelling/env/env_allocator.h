// A standard-library allocator over an environment: containers inside
// objects that the environment owns take their storage from it too, so that
// nothing of theirs outlives the environment when it ends wholesale.
#pragma once

#include <cstddef>
#include <vector>

#include "modelling/env/env.h"

template <class T>
class QorEnvStlAllocator {
 public:
  using value_type = T;
  explicit QorEnvStlAllocator(QorEnvI* env) : _env(env) {}
  template <class U>
  QorEnvStlAllocator(const QorEnvStlAllocator<U>& other) : _env(other.getEnv()) {}
  T* allocate(std::size_t n) { return static_cast<T*>(_env->alloc(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { _env->free(p, n * sizeof(T)); }
  QorEnvI* getEnv() const { return _env; }
  template <class U>
  bool operator==(const QorEnvStlAllocator<U>& other) const { return _env == other.getEnv(); }

 private:
  QorEnvI* _env;
};

template <class T>
using QorEnvVector = std::vector<T, QorEnvStlAllocator<T>>;
