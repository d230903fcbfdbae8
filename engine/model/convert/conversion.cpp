#include "engine/model/convert/conversion.h"

#include <cmath>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/constraints/logic.h"
#include "engine/core/floats/float_const.h"
#include "engine/core/floats/float_exp.h"
#include "engine/core/floats/int_float.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_handles.h"
#include "engine/model/convert/converter.h"
#include "engine/model/model.h"

namespace {

template <class E>
void nameAfter(E* expr, const QacLaObject* node) {
  const char* name = node->getModel()->getName(node);
  if (name && expr) expr->setName(name);
}

long truncated(double v) {
  if (!(v == v)) return 0;
  if (v >= 9007199254740991.0) return 9007199254740991L;
  if (v <= -9007199254740991.0) return -9007199254740991L;
  return long(v);
}

}  // namespace

void** QacLaEngineArray::create(QacZTRManagerI* manager, long n) {
  long* block = static_cast<long*>(manager->allocate(sizeof(void*) * size_t(n + 1)));
  block[0] = n;
  void** elements = reinterpret_cast<void**>(block + 1);
  for (long i = 0; i < n; ++i) elements[i] = nullptr;
  return elements;
}

QacLaCPConversion::QacLaCPConversion(long value, const QacLaObject*) : _flavor(uint64_t(QacLaFlavor::Int)) {
  _payload.number = double(value);
}

QacLaCPConversion::QacLaCPConversion(double value, const QacLaObject*) : _flavor(uint64_t(QacLaFlavor::Float)) {
  _payload.number = value;
}

QacLaCPConversion::QacLaCPConversion(QacZTRIntVarI* var, const QacLaObject* node)
    : _flavor(uint64_t(QacLaFlavor::IntVar)) {
  _payload.object = var;
  nameAfter(var, node);
}

QacLaCPConversion::QacLaCPConversion(QacZTRIntExpI* expr, const QacLaObject* node)
    : _flavor(uint64_t(node->isType(QacLaType::IntVar) ? QacLaFlavor::IntVar : QacLaFlavor::IntExpr)) {
  _payload.object = expr;
  nameAfter(expr, node);
}

QacLaCPConversion::QacLaCPConversion(QacZTRFloatExpI* expr, const QacLaObject* node)
    : _flavor(uint64_t(node->isType(QacLaType::FloatVar) ? QacLaFlavor::FloatVar : QacLaFlavor::FloatExpr)) {
  _payload.object = expr;
  nameAfter(expr, node);
}

QacLaCPConversion::QacLaCPConversion(QacZTRConstraintI* constraint, const QacLaObject*)
    : _flavor(uint64_t(QacLaFlavor::Constraint)) {
  // Engine constraints carry no name.
  _payload.object = constraint;
}

QacLaCPConversion::QacLaCPConversion(QacObjective* objective, const QacLaObject*)
    : _flavor(uint64_t(QacLaFlavor::Objective)) {
  _payload.object = objective;
}

void* QacLaCPConversion::getQacObject(QacZTRManagerI* manager) const {
  const QacLaFlavor f = getFlavor();
  if (f == QacLaFlavor::Int || f == QacLaFlavor::Float) return QacIntConst(manager, truncated(_payload.number));
  return _payload.object;
}

void* QacLaCPConversion::getQacObject(QacLaFlavor flavor, const QacLaCPConverter* converter) {
  if (getFlavor() == flavor) return _payload.object;
  for (QacLaCPConversion* r = _next; r; r = r->_next)
    if (r->getFlavor() == flavor) return r->_payload.object;
  void* object = convertTo(flavor, converter->getManager());
  if (!object) return nullptr;
  QacLaCPConversion* derived =
      const_cast<QacLaCPConverter*>(converter)->newConversion(QacLaCPConversion(object, flavor));
  if (isLinearizerOnly()) derived->setLinearizerOnly();
  derived->_next = _next;
  _next = derived;
  return object;
}

QacZTRIntVarI* QacLaCPConversion::fromConstraintToIntVar(QacZTRConstraintI* constraint) {
  QacZTRIntExpI* e = QacZTRIntExp(QacZTRConstraint(constraint)).getImpl();
  return e ? e->getVariable() : nullptr;
}

namespace {

// The float form of an integer expression: a view tied to its variable.
QacZTRFloatExpI* floatView(QacZTRIntExpI* e) { return e ? QacZTRMakeQacIntExp2QacFloatExpI(e) : nullptr; }

// The float form of a number. The integer infinities keep their meaning
// through the float view of the integer constant.
QacZTRFloatExpI* floatNumber(QacZTRManagerI* manager, double number, bool integer, bool variable) {
  if (integer) {
    const long v = truncated(number);
    if (v == 9007199254740991L || v == -9007199254740991L) {
      QacZTRFloatExpI* view = floatView(QacIntConst(manager, v));
      return variable ? QacZTRFloatVar(QacZTRFloatExp(view)).getImpl() : view;
    }
    number = double(v);
  }
  if (variable) return QacZTRNewFloatVar(manager, number, number);
  return new (manager->getHeap()) QacZTRFloatConstI(manager, number);
}

}  // namespace

void* QacLaCPConversion::convertTo(QacLaFlavor flavor, QacZTRManagerI* manager) const {
  switch (getFlavor()) {
    case QacLaFlavor::Int:
    case QacLaFlavor::Float: {
      const long v = truncated(_payload.number);
      const bool integer = getFlavor() == QacLaFlavor::Int;
      switch (flavor) {
        case QacLaFlavor::FloatExpr: return floatNumber(manager, _payload.number, integer, false);
        case QacLaFlavor::FloatVar: return floatNumber(manager, _payload.number, integer, true);
        case QacLaFlavor::IntExpr: return QacIntConst(manager, v);
        case QacLaFlavor::IntVar: return new (manager->getHeap()) QacZTRIntConstI(manager, v);
        case QacLaFlavor::Constraint: {
          QacZTRConstraintI* t = manager->getTrueConstraint();
          return _payload.number != 0 ? t : QacNot(t);
        }
        default: return nullptr;
      }
    }
    case QacLaFlavor::IntVar:
      if (flavor == QacLaFlavor::IntExpr) return _payload.object;
      if (flavor == QacLaFlavor::Constraint) return QacEqCst(static_cast<QacZTRIntExpI*>(_payload.object), 1);
      if (flavor == QacLaFlavor::FloatExpr) return floatView(static_cast<QacZTRIntExpI*>(_payload.object));
      return nullptr;
    case QacLaFlavor::IntExpr:
      if (flavor == QacLaFlavor::IntVar) return static_cast<QacZTRIntExpI*>(_payload.object)->getVariable();
      if (flavor == QacLaFlavor::FloatExpr) return floatView(static_cast<QacZTRIntExpI*>(_payload.object));
      return nullptr;
    case QacLaFlavor::Constraint:
      if (flavor == QacLaFlavor::IntExpr || flavor == QacLaFlavor::IntVar)
        return fromConstraintToIntVar(static_cast<QacZTRConstraintI*>(_payload.object));
      if (flavor == QacLaFlavor::FloatExpr)
        return floatView(fromConstraintToIntVar(static_cast<QacZTRConstraintI*>(_payload.object)));
      return nullptr;
    case QacLaFlavor::FloatVar:
      if (flavor == QacLaFlavor::FloatExpr) return _payload.object;
      return nullptr;
    case QacLaFlavor::FloatExpr:
      if (flavor == QacLaFlavor::FloatVar)
        return QacZTRFloatVar(QacZTRFloatExp(static_cast<QacZTRFloatExpI*>(_payload.object))).getImpl();
      return nullptr;
    default: return nullptr;
  }
}

void* QacLaCPConversion::getConstraintAsExpr() const {
  for (const QacLaCPConversion* r = this; r; r = r->_next)
    if (r->getFlavor() == QacLaFlavor::IntExpr || r->getFlavor() == QacLaFlavor::IntVar) return r->_payload.object;
  return nullptr;
}
