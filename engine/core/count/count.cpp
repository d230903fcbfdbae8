#include "engine/core/count/count.h"

#include <ostream>

#include "engine/core/globals/heap_arrays.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"

QacZTRCardIntConstraint::QacZTRCardIntConstraint(QacZTRManagerI* manager, QacZTRIntExpI* count, long value, long n,
                                                 QacZTRIntVarI* const* variables)
    : QacZTRConstraintI(manager),
      _card(count->getVariable()),
      _value(value),
      _nbVars(n),
      _vars(QacHeapArray<QacZTRIntVarI*>(manager, n)),
      _nbBound(manager, 0),
      _nbPossible(manager, n) {
  for (long i = 0; i < n; ++i) _vars[i] = variables[i];
}

void QacZTRCardIntConstraint::post() {
  for (long i = 0; i < _nbVars; ++i)
    if (!_vars[i]->isBound()) _vars[i]->whenDomain(QacZTRCardIntVarDemon(_manager, this, _vars[i]));
  _card->whenRange(QacZTRCardIntCardDemon(_manager, this));
}

void QacZTRCardIntConstraint::propagate() {
  long bound = 0, possible = _nbVars;
  for (long i = 0; i < _nbVars; ++i) {
    QacZTRIntVarI* x = _vars[i];
    if (!x->isInDomain(_value))
      --possible;
    else if (x->isBound())
      ++bound;
  }
  _nbBound.setValue(_manager, bound);
  _nbPossible.setValue(_manager, possible);
  _card->setRange(bound, possible);
  if (bound == _card->getMax()) cardMax();
  if (isActive() && _card->getMin() == possible) cardMin();
}

void QacZTRCardIntConstraint::incrMin() {
  const long bound = _nbBound + 1;
  _nbBound.setValue(_manager, bound);
  _card->setMin(bound);
  if (bound == _card->getMax()) cardMax();
}

void QacZTRCardIntConstraint::decrMax() {
  const long possible = _nbPossible - 1;
  _nbPossible.setValue(_manager, possible);
  _card->setMax(possible);
  if (possible == _card->getMin()) cardMin();
}

void QacZTRCardIntConstraint::varDemon(QacZTRIntVarI* x) {
  if (x->isBound() && x->getValue() == _value)
    incrMin();
  else if (x->isInDelta(_value))
    decrMax();
}

void QacZTRCardIntConstraint::cardDemon() {
  if (_card->getMin() == _nbPossible)
    cardMin();
  else if (_card->getMax() == _nbBound)
    cardMax();
}

void QacZTRCardIntConstraint::cardMax() {
  long bound = 0;
  for (long i = 0; i < _nbVars; ++i) {
    QacZTRIntVarI* x = _vars[i];
    if (x->isBound() && x->getValue() == _value)
      ++bound;
    else
      x->removeValue(_value);
  }
  if (bound != _nbBound) fail();
  _manager->inhibit(this);
}

void QacZTRCardIntConstraint::cardMin() {
  long possible = 0;
  for (long i = 0; i < _nbVars; ++i) {
    QacZTRIntVarI* x = _vars[i];
    if (!x->isInDomain(_value)) continue;
    x->setValue(_value);
    ++possible;
  }
  if (possible != _nbPossible) fail();
  _manager->inhibit(this);
}

bool QacZTRCardIntConstraint::isViolated() const {
  long bound = 0, possible = 0;
  for (long i = 0; i < _nbVars; ++i) {
    const QacZTRIntVarI* x = _vars[i];
    if (!x->isInDomain(_value)) continue;
    ++possible;
    if (x->isBound()) ++bound;
  }
  return _card->getMax() < bound || _card->getMin() > possible;
}

void QacZTRCardIntConstraint::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "QacCard(" << static_cast<const void*>(this) << ") " << _value << " " << _nbBound.getValue() << ".."
      << _nbPossible.getValue() << " ";
  _card->display(out);
  out << "\n";
  for (long i = 0; i < _nbVars; ++i) {
    _vars[i]->display(out);
    out << "\n";
  }
}

void QacZTRCardIntVarDemonI::display(std::ostream& out) const { out << "QacZTRCardIntVarDemon"; }
void QacZTRCardIntCardDemonI::display(std::ostream& out) const { out << "QacZTRCardIntCardDemon"; }

QacIDemonI* QacZTRCardIntVarDemon(QacZTRManagerI* manager, QacZTRCardIntConstraint* constraint, QacZTRIntVarI* var) {
  return new (manager) QacZTRCardIntVarDemonI(constraint, var);
}

QacIDemonI* QacZTRCardIntCardDemon(QacZTRManagerI* manager, QacZTRCardIntConstraint* constraint) {
  return new (manager) QacZTRCardIntCardDemonI(constraint);
}

QacZTRConstraintI* QacCardIntEqCst(QacZTRManagerI* manager, QacZTRIntExpI* count, long value, long n,
                                   QacZTRIntVarI* const* vars) {
  return new (manager) QacZTRCardIntConstraint(manager, count, value, n, vars);
}

QacZTRConstraintI* QacCardIntEqCst(QacZTRManagerI* manager, long number, long value, long n,
                                   QacZTRIntVarI* const* vars) {
  return QacCardIntEqCst(manager, new (manager) QacZTRIntConstI(manager, number), value, n, vars);
}
