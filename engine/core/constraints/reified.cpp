#include "engine/core/constraints/reified.h"

#include <cstdint>
#include <ostream>

#include "engine/core/constraints/comparisons.h"
#include "engine/model/errors/reporter.h"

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
void QacLinkBoundBoolVar(QacZTRManagerI* m, QacZTRIntVarI* x, long a, long b, QacZTRIntVarI* boolVar) {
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

// --- reified bounds made in edit mode ---

namespace {

QacReifiedBoundGroup GroupOf(QacZTRManagerI* m, int kind) {
  switch (kind) {
    case 0: return {&m->_leCstBoolVarCt, &m->_leCstVars, &m->_leCstBoolVars, &m->_leCstBounds, nullptr};
    case 1: return {&m->_geCstBoolVarCt, &m->_geCstVars, &m->_geCstBoolVars, &m->_geCstBounds, nullptr};
    default: return {&m->_rangeBoolVarCt, &m->_rangeVars, &m->_rangeBoolVars, &m->_rangeMins, &m->_rangeMaxs};
  }
}

void* AsItem(long value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }
long AsLong(void* item) { return static_cast<long>(reinterpret_cast<intptr_t>(item)); }

// Element i of a companion array, after checking that it has one.
void* ItemAt(const QacRevAnyDeque* entries, long i) {
  if (i >= entries->getCount()) QacThrowExceptionOutOfArrayBounds();
  return (*entries)[i];
}

// The group's shared constraint, opened and added when there is none.
template <class Shared>
QacZTRConstraintI* OpenGroup(QacZTRManagerI* m, int kind) {
  QacZTRConstraintI** slot = GroupOf(m, kind).slot;
  if (!*slot) {
    m->saveValue(slot);
    *slot = new (m->getHeap()) Shared(m);
    m->add(*slot, nullptr);
  }
  return *slot;
}

template <class Shared>
void AddEntry(QacZTRManagerI* m, int kind, QacZTRIntVarI* x, long first, long second, QacZTRIntVarI* b) {
  OpenGroup<Shared>(m, kind);
  const QacReifiedBoundGroup g = GroupOf(m, kind);
  g.vars->append(m, x);
  g.boolVars->append(m, b);
  g.firsts->append(m, AsItem(first));
  if (g.seconds) g.seconds->append(m, AsItem(second));
}

// Calls f(x, first, second, b) for each entry of the group, in order.
template <class F>
void ForEachEntry(QacZTRManagerI* m, int kind, F f) {
  const QacReifiedBoundGroup g = GroupOf(m, kind);
  for (long i = 0; i < g.vars->getCount(); ++i) {
    auto* x = static_cast<QacZTRIntVarI*>((*g.vars)[i]);
    auto* b = static_cast<QacZTRIntVarI*>(ItemAt(g.boolVars, i));
    const long first = AsLong(ItemAt(g.firsts, i));
    const long second = g.seconds ? AsLong(ItemAt(g.seconds, i)) : 0;
    f(x, first, second, b);
  }
}

}  // namespace

template <class Rule, class VarToCt, class CtToVar, int Kind>
void QacSharedBoundBoolVarConstraintI<Rule, VarToCt, CtToVar, Kind>::post() {
  ForEachEntry(_manager, Kind, [this](QacZTRIntVarI* x, long a, long b, QacZTRIntVarI* boolVar) {
    boolVar->whenValue(NewDemon<VarToCt>(_manager, x, a, b, boolVar));
    // A range also changes its truth through inner removals.
    if (Kind == 2)
      x->whenDomain(NewDemon<CtToVar>(_manager, x, a, b, boolVar));
    else
      x->whenRange(NewDemon<CtToVar>(_manager, x, a, b, boolVar));
  });
}

template <class Rule, class VarToCt, class CtToVar, int Kind>
void QacSharedBoundBoolVarConstraintI<Rule, VarToCt, CtToVar, Kind>::propagate() {
  ForEachEntry(_manager, Kind,
               [](QacZTRIntVarI* x, long a, long b, QacZTRIntVarI* boolVar) { Settle<Rule>(x, a, b, boolVar); });
}

template class QacSharedBoundBoolVarConstraintI<QacLeCstRule, QacLeCstFromVarToCtI, QacLeCstFromCtToVarI, 0>;
template class QacSharedBoundBoolVarConstraintI<QacGeCstRule, QacGeCstFromVarToCtI, QacGeCstFromCtToVarI, 1>;
template class QacSharedBoundBoolVarConstraintI<QacRangeRule, QacRangeFromVarToCtI, QacRangeFromCtToVarI, 2>;

void QacZTRManagerI::addLeCstConstraint(QacZTRIntVarI* x, long bound, QacZTRIntVarI* b) {
  AddEntry<QacLeCstBoolVarConstraintI>(this, 0, x, bound, 0, b);
}

void QacZTRManagerI::addGeCstConstraint(QacZTRIntVarI* x, long bound, QacZTRIntVarI* b) {
  AddEntry<QacGeCstBoolVarConstraintI>(this, 1, x, bound, 0, b);
}

void QacZTRManagerI::addRangeConstraint(QacZTRIntVarI* x, long min, long max, QacZTRIntVarI* b) {
  AddEntry<QacRangeBoolVarConstraintI>(this, 2, x, min, max, b);
}

void QacZTRManagerI::checkLeCstPostConstraint() { OpenGroup<QacLeCstBoolVarConstraintI>(this, 0); }
void QacZTRManagerI::checkGeCstPostConstraint() { OpenGroup<QacGeCstBoolVarConstraintI>(this, 1); }
void QacZTRManagerI::checkRangePostConstraint() { OpenGroup<QacRangeBoolVarConstraintI>(this, 2); }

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
  if (_manager->isInEditMode()) return _manager->addLeCstConstraint(_x, _value, b);
  QacLinkBoundBoolVar<QacLeCstRule, QacLeCstFromVarToCtI, QacLeCstFromCtToVarI>(_manager, _x, _value, 0, b);
}

void QacZTRGeCstConstraint::linkBoolIntExp(QacZTRIntVarI* b) {
  b->setName(getName());
  if (_manager->isInEditMode()) return _manager->addGeCstConstraint(_x, _value, b);
  QacLinkBoundBoolVar<QacGeCstRule, QacGeCstFromVarToCtI, QacGeCstFromCtToVarI>(_manager, _x, _value, 0, b);
}

void QacRangeI::linkBoolIntExp(QacZTRIntVarI* b) {
  b->setName(getName());
  if (_manager->isInEditMode()) return _manager->addRangeConstraint(_x, _value, _max, b);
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
