// Array handle over one-word handles (selectors, phases, ...): the elements
// live in a segmented array of the environment's general allocator.
#pragma once

#include <type_traits>

#include "modelling/env/arrays.h"
#include "modelling/env/env.h"

template <class T>
class QorArray : public QorTypedArrayBase<T> {
  static_assert(sizeof(T) <= 8 && std::is_trivially_copyable_v<T>, "a one-word handle");

 public:
  QorArray(QorArrayI* impl = nullptr) : QorTypedArrayBase<T>(impl) {}
  explicit QorArray(const QorEnv& env, long n = 0)
      : QorTypedArrayBase<T>(new (env.getImpl()->getGeneralAllocator())
                                 QorArrayI(env.getImpl()->getGeneralAllocator(), n, sizeof(void*))) {}
  // The environment whose general allocator holds the elements.
  QorEnvI* getEnvI() const {
    if (!this->_impl) return nullptr;
    QorGenAlloc* a = this->_impl->getAllocator();
    return a->isType(QorKorvelAlloc::GetTypeInfo()) ? static_cast<QorKorvelAlloc*>(a)->getEnv() : nullptr;
  }
  QorEnv getEnv() const { return QorEnv(getEnvI()); }
};
