#include "engine/core/floats/float_const.h"

#include <ostream>

#include "engine/core/engine/engine.h"
#include "engine/core/memory/stacks.h"

// --- the link of a computed expression's own domain ---

void QacZTRFloatExpEventHandlerConstraintI::post() {
  _expression->getEventHandler()->whenRange(this);
  _expression->whenRangeInternal(this);
}

void QacZTRFloatExpEventHandlerConstraintI::propagate() {
  QacZTRFloatExpI* e = _expression;
  const double m = e->_min, M = e->_max;
  e->saveMin();
  e->saveMax();
  e->computeRange();
  e->setRangeInternal(m, M);
  const double c = e->_min, C = e->_max;
  e->_min = m;
  e->_max = M;
  e->setRange(c, C);
}

void QacZTRFloatExpEventHandlerConstraintI::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << " QacZTRFloatExpEventHandlerConstraintI(";
  _expression->display(out);
  out << ")";
}

// --- value demons of computed expressions ---

void QacZTRFloatValueConstraintI::propagate() {
  if (_expression->isBound()) _demon->callPropagateDemon(_expression->getManager());
}

void QacZTRFloatValueConstraintI::display(std::ostream& out) const { out << "QacZTRFloatValueConstraint"; }

QacIDemonI* QacZTRFloatValueConstraint(QacZTRManagerI* manager, QacZTRFloatExpI* expression, QacIDemonI* demon) {
  return new (manager->getHeap()) QacZTRFloatValueConstraintI(expression, demon);
}

QacIDemonI* QacZTRFloatValueConstraint(QacCPEngineI* engine, QacZTRFloatExpI* expression, QacIDemonI* demon) {
  return QacZTRFloatValueConstraint(engine->getManager(), expression, demon);
}

// --- constants ---

long QacZTRFloatConstI::_classId = QacZTRNewClassId();

QacZTRFloatConstI::QacZTRFloatConstI(QacZTRManagerI* manager, double value, const char* name)
    : QacZTRFloatExpI(manager, value, value, name) {
  // Constants are not counted as variables.
  manager->decrVariables();
}

void QacZTRFloatConstI::setRangeInternal(double min, double max) {
  if (_max < min || _min > max) fail();
}

QacZTRFloatConst::QacZTRFloatConst(QacZTRManagerI* manager, double value, const char* name)
    : QacZTRFloatExp(new (manager) QacZTRFloatConstI(manager, value, name)) {}

QacZTRFloatExpI* QacZTRManagerI::getNullFloatConst() {
  if (!_nullFloatConst) _nullFloatConst = new (this) QacZTRFloatConstI(this, 0.0, nullptr);
  return _nullFloatConst;
}

// --- goals ---

QacZTRFloatVarGoalI::QacZTRFloatVarGoalI(QacCPEngine engine, QacZTRFloatVar var, double value)
    : QacZTRGoalI(engine._getManagerI()), _var(var), _value(value) {}

QacZTRGoalI* QacZTRFloatVarSetValueI::execute() {
  _var._setValue(_value);
  return nullptr;
}
void QacZTRFloatVarSetValueI::display(std::ostream& out) const { displayWithDefault(out, "QacZTRFloatVarSetValue"); }

QacZTRGoalI* QacZTRFloatVarSetMinI::execute() {
  _var._setMin(_value);
  return nullptr;
}
void QacZTRFloatVarSetMinI::display(std::ostream& out) const { displayWithDefault(out, "QacZTRFloatVarSetMin"); }

QacZTRGoalI* QacZTRFloatVarSetMaxI::execute() {
  _var._setMax(_value);
  return nullptr;
}
void QacZTRFloatVarSetMaxI::display(std::ostream& out) const { displayWithDefault(out, "QacZTRFloatVarSetMax"); }

QacFloatVarSetRangeI::QacFloatVarSetRangeI(QacCPEngine engine, QacZTRFloatVar var, double min, double max)
    : QacZTRGoalI(engine._getManagerI()), _var(var), _min(min), _max(max) {}

QacZTRGoalI* QacFloatVarSetRangeI::execute() {
  _var._setRange(_min, _max);
  return nullptr;
}
void QacFloatVarSetRangeI::display(std::ostream& out) const { displayWithDefault(out, "QacFloatVarSetRange"); }

QacZTRGoal QacZTRFloatVarSetValue(QacCPEngine engine, QacZTRFloatVar var, double value) {
  return new (engine._getHeap()) QacZTRFloatVarSetValueI(engine, var, value);
}
QacZTRGoal QacZTRFloatVarSetMin(QacCPEngine engine, QacZTRFloatVar var, double value) {
  return new (engine._getHeap()) QacZTRFloatVarSetMinI(engine, var, value);
}
QacZTRGoal QacZTRFloatVarSetMax(QacCPEngine engine, QacZTRFloatVar var, double value) {
  return new (engine._getHeap()) QacZTRFloatVarSetMaxI(engine, var, value);
}
QacZTRGoal QacFloatVarSetRange(QacCPEngine engine, QacZTRFloatVar var, double min, double max) {
  return new (engine._getHeap()) QacFloatVarSetRangeI(engine, var, min, max);
}

namespace {

// The engine that owns a variable's manager (its master), or none.
QacCPEngine engineOf(QacZTRFloatVar var) {
  QacZTRManagerI* manager = var._getManagerI();
  QacCPEngine engine = manager->engineHandle();
  if (!engine.getImpl()) engine = dynamic_cast<QacCPEngineI*>(manager->_master);
  return engine;
}

}  // namespace

QacZTRGoal QacSetValue(QacZTRFloatVar var, double value) { return QacZTRFloatVarSetValue(engineOf(var), var, value); }
QacZTRGoal QacSetMin(QacZTRFloatVar var, double value) { return QacZTRFloatVarSetMin(engineOf(var), var, value); }
QacZTRGoal QacSetMax(QacZTRFloatVar var, double value) { return QacZTRFloatVarSetMax(engineOf(var), var, value); }
QacZTRGoal QacSetRange(QacZTRFloatVar var, double min, double max) {
  return QacFloatVarSetRange(engineOf(var), var, min, max);
}
