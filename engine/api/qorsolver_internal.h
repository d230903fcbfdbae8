// Helpers shared by the solver object's source files.
#pragma once

#include "engine/api/qorsolver.h"
#include "engine/core/base/exception.h"

namespace qorsolver {

// Runs an engine call with the engine's exceptions translated for the
// modelling layer; modelling-layer exceptions pass unchanged.
template <class F>
auto translated(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const QacException& e) {
    QacTranslateExceptionToQor(e);
  }
}

// Holds the process-wide environment lock for a scope.
class EnvLock {
 public:
  EnvLock() { QorEnvI::Lock(); }
  ~EnvLock() { QorEnvI::Unlock(); }
  EnvLock(const EnvLock&) = delete;
  EnvLock& operator=(const EnvLock&) = delete;
};

}  // namespace qorsolver
