#include "engine/core/constraints/reified.h"

#include <ostream>

#include "engine/core/constraints/comparisons.h"

const char QacEqCstFromVarToCtName[] = "QacEqCstFromVarToCt";
const char QacEqCstFromCtToVarName[] = "QacEqCstFromCtToVar";
const char QacEqCstFromCtToVarRangeMinName[] = "QacEqCstFromCtToVarRangeMin";
const char QacEqCstFromCtToVarRangeMaxName[] = "QacEqCstFromCtToVarRangeMax";
const char QacNeqCstFromVarToCtName[] = "QacNeqCstFromVarToCt";
const char QacNeqCstFromCtToVarName[] = "QacNeqCstFromCtToVar";
const char QacLeCstFromVarToCtName[] = "QacLeCstFromVarToCt";
const char QacLeCstFromCtToVarName[] = "QacLeCstFromCtToVar";
const char QacGeCstFromVarToCtName[] = "QacGeCstFromVarToCt";
const char QacGeCstFromCtToVarName[] = "QacGeCstFromCtToVar";
const char QacRangeFromVarToCtName[] = "QacRangeFromVarToCt";
const char QacRangeFromCtToVarName[] = "QacRangeFromCtToVar";

// --- rules ---

void QacEqCstRule::apply(QacZTRIntVarI* x, long a, long, bool truth) {
  if (truth)
    x->setValue(a);
  else
    x->removeValue(a);
}

int QacEqCstRule::decide(const QacZTRIntVarI* x, long a, long) {
  if (!x->isInDomain(a)) return 0;
  return x->isBound() ? 1 : -1;
}

void QacNeqCstRule::apply(QacZTRIntVarI* x, long a, long b, bool truth) { QacEqCstRule::apply(x, a, b, !truth); }

int QacNeqCstRule::decide(const QacZTRIntVarI* x, long a, long b) {
  const int eq = QacEqCstRule::decide(x, a, b);
  return eq < 0 ? eq : 1 - eq;
}

void QacLeCstRule::apply(QacZTRIntVarI* x, long a, long, bool truth) {
  if (truth)
    x->setMax(a);
  else
    x->setMin(a + 1);
}

int QacLeCstRule::decide(const QacZTRIntVarI* x, long a, long) {
  if (x->getMax() <= a) return 1;
  return x->getMin() > a ? 0 : -1;
}

void QacGeCstRule::apply(QacZTRIntVarI* x, long a, long, bool truth) {
  if (truth)
    x->setMin(a);
  else
    x->setMax(a - 1);
}

int QacGeCstRule::decide(const QacZTRIntVarI* x, long a, long) {
  if (x->getMin() >= a) return 1;
  return x->getMax() < a ? 0 : -1;
}

void QacRangeRule::apply(QacZTRIntVarI* x, long a, long b, bool truth) {
  if (truth)
    x->setRange(a, b);
  else
    x->removeInterval(a, b);
}

int QacRangeRule::decide(const QacZTRIntVarI* x, long a, long b) {
  if (a <= x->getMin() && x->getMax() <= b) return 1;
  return x->getMax() < a || x->getMin() > b ? 0 : -1;
}

// --- demons ---

template <class Rule, const char* Name>
void QacFromVarToCtI<Rule, Name>::display(std::ostream& out) const {
  out << Name;
}

template <class Rule, const char* Name>
void QacFromCtToVarI<Rule, Name>::propagate() {
  const int truth = Rule::decide(_x, _a, _b);
  if (truth < 0) return;
  _x->getManager()->inhibit(this);
  _boolVar->setValue(truth);
}

template <class Rule, const char* Name>
void QacFromCtToVarI<Rule, Name>::display(std::ostream& out) const {
  out << Name;
}

template class QacFromVarToCtI<QacEqCstRule, QacEqCstFromVarToCtName>;
template class QacFromCtToVarI<QacEqCstRule, QacEqCstFromCtToVarName>;
template class QacFromCtToVarI<QacEqCstRule, QacEqCstFromCtToVarRangeMinName>;
template class QacFromCtToVarI<QacEqCstRule, QacEqCstFromCtToVarRangeMaxName>;
template class QacFromVarToCtI<QacNeqCstRule, QacNeqCstFromVarToCtName>;
template class QacFromCtToVarI<QacNeqCstRule, QacNeqCstFromCtToVarName>;
template class QacFromVarToCtI<QacLeCstRule, QacLeCstFromVarToCtName>;
template class QacFromCtToVarI<QacLeCstRule, QacLeCstFromCtToVarName>;
template class QacFromVarToCtI<QacGeCstRule, QacGeCstFromVarToCtName>;
template class QacFromCtToVarI<QacGeCstRule, QacGeCstFromCtToVarName>;
template class QacFromVarToCtI<QacRangeRule, QacRangeFromVarToCtName>;
template class QacFromCtToVarI<QacRangeRule, QacRangeFromCtToVarName>;

namespace {

template <class D>
D* NewDemon(QacZTRManagerI* m, QacZTRIntVarI* x, long a, long b, QacZTRIntVarI* boolVar) {
  return new (m->getHeap()) D(m, x, a, b, boolVar);
}

// Applies b to x, then decides b from x; true when b ends fixed.
template <class Rule>
bool Settle(QacZTRIntVarI* x, long a, long b, QacZTRIntVarI* boolVar) {
  if (boolVar->getMax() == 0)
    Rule::apply(x, a, b, false);
  else if (boolVar->getMin() == 1)
    Rule::apply(x, a, b, true);
  const int truth = Rule::decide(x, a, b);
  if (truth >= 0) boolVar->setValue(truth);
  return boolVar->isBound();
}

}  // namespace

// --- dedicated equality and difference ---

void QacEqCstBoolVarConstraintI::post() {
  _boolVar->whenValue(NewDemon<QacEqCstFromVarToCtI>(_manager, _x, _value, 0, _boolVar));
  if (!_x->isInDomain(_value)) return;
  // At a bound, the value decides the truth through range events alone.
  if (_value == _x->getMin())
    _x->whenRange(NewDemon<QacEqCstFromCtToVarRangeMinI>(_manager, _x, _value, 0, _boolVar));
  else if (_value == _x->getMax())
    _x->whenRange(NewDemon<QacEqCstFromCtToVarRangeMaxI>(_manager, _x, _value, 0, _boolVar));
  else
    _x->whenDomain(NewDemon<QacEqCstFromCtToVarI>(_manager, _x, _value, 0, _boolVar));
}

void QacEqCstBoolVarConstraintI::propagate() { Settle<QacEqCstRule>(_x, _value, 0, _boolVar); }

void QacNeqCstBoolVarConstraintI::post() {
  _boolVar->whenValue(NewDemon<QacNeqCstFromVarToCtI>(_manager, _x, _value, 0, _boolVar));
  if (_x->isInDomain(_value))
    _x->whenDomain(NewDemon<QacNeqCstFromCtToVarI>(_manager, _x, _value, 0, _boolVar));
}

void QacNeqCstBoolVarConstraintI::propagate() { Settle<QacNeqCstRule>(_x, _value, 0, _boolVar); }

// --- bound comparisons ---

template <class Rule, class VarToCt, class CtToVar>
void QacBoundBoolVarConstraintI<Rule, VarToCt, CtToVar>::post() {
  _boolVar->whenValue(NewDemon<VarToCt>(_manager, _x, _a, _b, _boolVar));
  _x->whenRange(NewDemon<CtToVar>(_manager, _x, _a, _b, _boolVar));
}

template <class Rule, class VarToCt, class CtToVar>
void QacBoundBoolVarConstraintI<Rule, VarToCt, CtToVar>::propagate() {
  Settle<Rule>(_x, _a, _b, _boolVar);
}

template <class Rule, class VarToCt, class CtToVar>
void QacLinkBoundBoolVar(QacZTRManagerI* m, QacZTRIntVarI* x, long a, long b, QacZTRIntVarI* boolVar) {
  if (m->isInEditMode()) {
    m->add(new (m->getHeap()) QacBoundBoolVarConstraintI<Rule, VarToCt, CtToVar>(m, x, a, b, boolVar), nullptr);
    return;
  }
  if (Settle<Rule>(x, a, b, boolVar)) return;
  boolVar->whenValue(NewDemon<VarToCt>(m, x, a, b, boolVar));
  x->whenRange(NewDemon<CtToVar>(m, x, a, b, boolVar));
}

template void QacLinkBoundBoolVar<QacLeCstRule, QacLeCstFromVarToCtI, QacLeCstFromCtToVarI>(
    QacZTRManagerI*, QacZTRIntVarI*, long, long, QacZTRIntVarI*);
template void QacLinkBoundBoolVar<QacGeCstRule, QacGeCstFromVarToCtI, QacGeCstFromCtToVarI>(
    QacZTRManagerI*, QacZTRIntVarI*, long, long, QacZTRIntVarI*);
template void QacLinkBoundBoolVar<QacRangeRule, QacRangeFromVarToCtI, QacRangeFromCtToVarI>(
    QacZTRManagerI*, QacZTRIntVarI*, long, long, QacZTRIntVarI*);

// --- links of the comparison constraints ---

void QacZTREqCstConstraint::linkBoolIntExp(QacZTRIntVarI* b) {
  b->setName(getName());
  _manager->add(new (_manager->getHeap()) QacEqCstBoolVarConstraintI(_manager, _x, _value, b), nullptr);
}

void QacZTRNeqCstConstraint::linkBoolIntExp(QacZTRIntVarI* b) {
  b->setName(getName());
  _manager->add(new (_manager->getHeap()) QacNeqCstBoolVarConstraintI(_manager, _x, _value, b), nullptr);
}

void QacZTRLeCstConstraint::linkBoolIntExp(QacZTRIntVarI* b) {
  b->setName(getName());
  QacLinkBoundBoolVar<QacLeCstRule, QacLeCstFromVarToCtI, QacLeCstFromCtToVarI>(_manager, _x, _value, 0, b);
}

void QacZTRGeCstConstraint::linkBoolIntExp(QacZTRIntVarI* b) {
  b->setName(getName());
  QacLinkBoundBoolVar<QacGeCstRule, QacGeCstFromVarToCtI, QacGeCstFromCtToVarI>(_manager, _x, _value, 0, b);
}

void QacRangeI::linkBoolIntExp(QacZTRIntVarI* b) {
  b->setName(getName());
  QacLinkBoundBoolVar<QacRangeRule, QacRangeFromVarToCtI, QacRangeFromCtToVarI>(_manager, _x, _value, _max, b);
}

// --- b <=> x <= y + offset ---

void QacZTRReifLeOffsetI::post() {
  if (!_boolVar->isBound()) _boolVar->whenRange(this);
  if (!_x->isBound()) _x->whenRange(this);
  if (!_y->isBound()) _y->whenRange(this);
}

void QacZTRReifLeOffsetI::propagate() {
  if (_boolVar->getMin() >= 1) {
    if (_y->getMin() + _offset >= _x->getMax()) {
      _manager->inhibit(this);
      return;
    }
    _x->setMax(_y->getMax() + _offset);
    _y->setMin(_x->getMin() - _offset);
  } else if (_boolVar->getMax() > 0) {
    if (_y->getMax() + _offset < _x->getMin())
      _boolVar->setValue(0);
    else if (_x->getMax() <= _y->getMin() + _offset)
      _boolVar->setValue(1);
  } else {
    if (_x->getMin() > _y->getMax() + _offset) {
      _manager->inhibit(this);
      return;
    }
    _y->setMax(_x->getMax() + ~_offset);
    _x->setMin(_y->getMin() + _offset + 1);
  }
}
