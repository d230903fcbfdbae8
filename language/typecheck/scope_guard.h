// Pushes a scope of the type checker for one construct and pops it on every
// way out.
#pragma once

#include "language/typecheck/type_checker.h"

class ScopeGuard {
public:
  explicit ScopeGuard(QorKalTypeChecker& checker) : checker(checker) { checker.pushScope(); }
  ~ScopeGuard() { checker.popScope(); }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;
  QorKalTypeChecker::Scope& scope() { return *checker.scope; }

private:
  QorKalTypeChecker& checker;
};
