// What the element table needs of a solution getter. The getter class lives
// with the model instance, above this layer; the instance side installs these
// entries (the model builder does it when it is linked in). Unset entries mean
// that no solution can be read.
#pragma once

#include <cstdint>

class QorKalSolutionGetterI;
class QorNumExprI;

struct QorKalSolutionHooks {
  static bool (*IsSolutionAvailable)(QorKalSolutionGetterI* getter);
  static void (*Activate)(QorKalSolutionGetterI* getter);
  static void (*Desactivate)(QorKalSolutionGetterI* getter);
  static int64_t (*EvalIntExpr)(QorKalSolutionGetterI* getter, QorNumExprI* expr);
  static double (*EvalNumExpr)(QorKalSolutionGetterI* getter, QorNumExprI* expr);
  // The getter's model instance converted its integer variables to floats.
  static bool (*IsConvertAllIntVars)(QorKalSolutionGetterI* getter);

  // The calls the table makes; each refuses with an internal error when its
  // entry is not installed.
  static bool isSolutionAvailable(QorKalSolutionGetterI* getter);
  static void activate(QorKalSolutionGetterI* getter);
  static void desactivate(QorKalSolutionGetterI* getter);
  static int64_t evalIntExpr(QorKalSolutionGetterI* getter, QorNumExprI* expr);
  static double evalNumExpr(QorKalSolutionGetterI* getter, QorNumExprI* expr);
  static bool isConvertAllIntVars(QorKalSolutionGetterI* getter);
};

// Activates a getter for a scope; deactivates it also when an exception passes.
class QorKalSolutionActivation {
public:
  explicit QorKalSolutionActivation(QorKalSolutionGetterI* getter) : _getter(getter) {
    if (_getter) QorKalSolutionHooks::activate(_getter);
  }
  ~QorKalSolutionActivation() {
    if (_getter) QorKalSolutionHooks::desactivate(_getter);
  }
  QorKalSolutionActivation(const QorKalSolutionActivation&) = delete;
  QorKalSolutionActivation& operator=(const QorKalSolutionActivation&) = delete;

private:
  QorKalSolutionGetterI* _getter;
};
