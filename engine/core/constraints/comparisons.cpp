#include "engine/core/constraints/comparisons.h"

#include <ostream>

#include "engine/core/constraints/ct_demon.h"
#include "engine/core/manager/utilities.h"

namespace {

constexpr char EqXName[] = "QacZTREq_xDemon";
constexpr char EqYName[] = "QacZTREq_yDemon";
constexpr char NeqXName[] = "QacZTRNeqCst_xDemon";
constexpr char NeqYName[] = "QacZTRNeqCst_yDemon";

using EqXDemon = QacCtMemberDemonI<QacZTREqConstraint, &QacZTREqConstraint::xDemon, EqXName>;
using EqYDemon = QacCtMemberDemonI<QacZTREqConstraint, &QacZTREqConstraint::yDemon, EqYName>;
using NeqXDemon = QacCtMemberDemonI<QacZTRNeqConstraint, &QacZTRNeqConstraint::xFixed, NeqXName>;
using NeqYDemon = QacCtMemberDemonI<QacZTRNeqConstraint, &QacZTRNeqConstraint::yFixed, NeqYName>;

// Domains above this size are only bounded by the first synchronisation.
constexpr long SyncLimit = 4095;

// The variable of the expression in *slot, stored back; the old expression
// comes back on backtrack.
QacZTRIntVarI* ConvertToVar(QacZTRManagerI* manager, QacZTRIntExpI** slot) {
  QacZTRIntVarI* v = (*slot)->getVariable();
  if (v != *slot) {
    manager->saveValue(slot);
    *slot = v;
  }
  return v;
}

// The constraint one of the expressions supplies for x == y, or null.
QacZTRConstraintI* DedicatedEq(QacZTRIntExpI* x, QacZTRIntExpI* y) {
  QacZTRConstraintI* q = x->getConstraintEq(QacZTRIntExp(y));
  return q ? q : y->getConstraintEq(QacZTRIntExp(x));
}

// Every maximal run of values missing from `from` between its bounds leaves
// `to`.
void CopyHoles(QacZTRIntVarI* from, QacZTRIntVarI* to) {
  if (from->isRange()) return;
  const long max = from->getMax();
  long v = from->getMin();
  while (v < max) {
    const long next = from->getNextHigher(v);
    if (next > v + 1) to->removeInterval(v + 1, next - 1);
    if (next <= v) break;
    v = next;
  }
}

// The values `from` lost inside its bounds since its demons last ran leave
// `to`; those beyond the bounds went with the range.
void CopyDelta(QacZTRManagerI* manager, QacZTRIntVarI* from, QacZTRIntVarI* to) {
  if (from->isRange()) return;
  QacDeltaIteratorI* it = from->getHoleIterator(manager->_deltaMemory);
  long lo, hi;
  while (it->nexti(lo, hi)) to->removeInterval(lo, hi);
}

// "(left op right)" with an expression on the left and a number on the right.
std::ostream& DisplayRelation(std::ostream& out, const QacZTRIntExpI* e, const char* op, long value) {
  out << "(";
  e->display(out);
  return out << " " << op << " " << value << ")";
}

std::ostream& DisplayRelation(std::ostream& out, long value, const char* op, const QacZTRIntExpI* e) {
  out << "(" << value << " " << op << " ";
  e->display(out);
  return out << ")";
}

std::ostream& DisplayRelation(std::ostream& out, const QacZTRIntExpI* x, const char* op, const QacZTRIntExpI* y) {
  out << "(";
  x->display(out);
  out << " " << op << " ";
  y->display(out);
  return out << ")";
}

// Class identifiers, drawn once at start-up.
const long EqId = QacZTRNewClassId();
const long EqRangeId = QacZTRNewClassId();
const long NeqId = QacZTRNewClassId();
const long NeqRangeId = QacZTRNewClassId();
const long EqCstId = QacZTRNewClassId();
const long NeqCstId = QacZTRNewClassId();
const long LeCstId = QacZTRNewClassId();
const long GeCstId = QacZTRNewClassId();
const long LeOffsetId = QacZTRNewClassId();
const long RangeId = QacZTRNewClassId();

}  // namespace

long QacZTREqConstraint::GetClassId() { return EqId; }
long QacZTREqRangeConstraint::GetClassId() { return EqRangeId; }
long QacZTRNeqConstraint::GetClassId() { return NeqId; }
long QacZTRNeqRangeConstraint::GetClassId() { return NeqRangeId; }
long QacZTREqCstConstraint::GetClassId() { return EqCstId; }
long QacZTRNeqCstConstraint::GetClassId() { return NeqCstId; }
long QacZTRLeCstConstraint::GetClassId() { return LeCstId; }
long QacZTRGeCstConstraint::GetClassId() { return GeCstId; }
long QacZTRLeOffsetI::GetClassId() { return LeOffsetId; }
long QacRangeI::GetClassId() { return RangeId; }

void QacSynchronizeDomain(QacZTRIntVarI* x, QacZTRIntVarI* y) {
  x->setRange(y->getMin(), y->getMax());
  y->setRange(x->getMin(), x->getMax());
  if (y->getSize() <= SyncLimit) y->setDomainUsingVar(x);
  if (x->getSize() <= SyncLimit) x->setDomainUsingVar(y);
}

// --- x == y ---

QacZTREqConstraint::QacZTREqConstraint(QacZTRIntExpI* x, QacZTRIntExpI* y)
    : QacZTRConstraintI(x->getManager()), _x(x), _y(y) {}

void QacZTREqConstraint::post() {
  if (QacZTRConstraintI* q = DedicatedEq(_x, _y)) {
    _manager->add(q, nullptr);
    _manager->saveValue(&_active);
    _active = 0;
    return;
  }
  QacZTRIntVarI* x = ConvertToVar(_manager, &_x);
  QacZTRIntVarI* y = ConvertToVar(_manager, &_y);
  x->whenDomain(QacNewDemon<EqXDemon>(_manager, this));
  y->whenDomain(QacNewDemon<EqYDemon>(_manager, this));
}

void QacZTREqConstraint::propagate() {
  if (!_active) return;
  QacZTRIntVarI* x = _x->getVariable();
  QacZTRIntVarI* y = _y->getVariable();
  QacSynchronizeDomain(x, y);
  // Equal sizes after the synchronisation mean equal domains: from then on
  // the demons need only copy what each side loses.
  if (_synced != 3 && x->getSize() <= SyncLimit && x->getSize() == y->getSize()) markSynced(3);
}

void QacZTREqConstraint::markSynced(long sides) {
  _manager->saveValue(&_synced);
  _synced |= sides;
}

// A side whose holes were all copied once gives the other side only what it
// loses afterwards; wide domains are only bounded by the first
// synchronisation and get that one full copy from their first demon.
void QacZTREqConstraint::xDemon() {
  QacZTRIntVarI* x = _x->getVariable();
  QacZTRIntVarI* y = _y->getVariable();
  y->setRange(x->getMin(), x->getMax());
  if (_synced & 1) return CopyDelta(_manager, x, y);
  CopyHoles(x, y);
  markSynced(1);
}

void QacZTREqConstraint::yDemon() {
  QacZTRIntVarI* x = _x->getVariable();
  QacZTRIntVarI* y = _y->getVariable();
  x->setRange(y->getMin(), y->getMax());
  if (_synced & 2) return CopyDelta(_manager, y, x);
  CopyHoles(y, x);
  markSynced(2);
}

void QacZTREqConstraint::metaPostDemon(QacZTRDemonI* demon) {
  ConvertToVar(_manager, &_x)->whenRange(demon);
  ConvertToVar(_manager, &_y)->whenRange(demon);
}

QacZTRConstraintI* QacZTREqConstraint::makeOpposite() {
  QacZTRIntVarI* x = ConvertToVar(_manager, &_x);
  QacZTRIntVarI* y = ConvertToVar(_manager, &_y);
  return new (_manager) QacZTRNeqConstraint(x, y);
}

bool QacZTREqConstraint::isViolated() const {
  return _y->getMax() < _x->getMin() || _x->getMax() < _y->getMin();
}

void QacZTREqConstraint::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  DisplayRelation(out, _x, "==", _y);
}

// --- two-value x == y ---

QacZTREqRangeConstraint::QacZTREqRangeConstraint(QacZTRIntExpI* x, QacZTRIntExpI* y)
    : QacZTRConstraintI(x->getManager()), _x(x), _y(y) {}

void QacZTREqRangeConstraint::post() {
  if (QacZTRConstraintI* q = DedicatedEq(_x, _y)) {
    _manager->add(q, nullptr);
    _manager->saveValue(&_active);
    _active = 0;
    return;
  }
  ConvertToVar(_manager, &_x)->whenRange(this);
  ConvertToVar(_manager, &_y)->whenRange(this);
}

void QacZTREqRangeConstraint::propagate() {
  if (!_active) return;
  _x->setRange(_y->getMin(), _y->getMax());
  _y->setRange(_x->getMin(), _x->getMax());
}

void QacZTREqRangeConstraint::metaPostDemon(QacZTRDemonI* demon) {
  ConvertToVar(_manager, &_x)->whenRange(demon);
  ConvertToVar(_manager, &_y)->whenRange(demon);
}

QacZTRConstraintI* QacZTREqRangeConstraint::makeOpposite() {
  return new (_manager) QacZTRNeqRangeConstraint(_x->getVariable(), _y->getVariable());
}

bool QacZTREqRangeConstraint::isViolated() const {
  return _y->getMax() < _x->getMin() || _x->getMax() < _y->getMin();
}

// --- x != y ---

QacZTRNeqConstraint::QacZTRNeqConstraint(QacZTRIntVarI* x, QacZTRIntVarI* y)
    : QacZTRConstraintI(x->getManager()), _x(x), _y(y) {}

void QacZTRNeqConstraint::post() {
  if (!_x->isBound()) _x->whenValue(QacNewDemon<NeqXDemon>(_manager, this));
  if (!_y->isBound()) _y->whenValue(QacNewDemon<NeqYDemon>(_manager, this));
}

void QacZTRNeqConstraint::xFixed() { _y->removeValue(_x->getMin()); }
void QacZTRNeqConstraint::yFixed() { _x->removeValue(_y->getMin()); }

void QacZTRNeqConstraint::propagate() {
  if (_x->isBound()) _y->removeValue(_x->getMin());
  if (_y->isBound()) _x->removeValue(_y->getMin());
}

void QacZTRNeqConstraint::metaPostDemon(QacZTRDemonI* demon) {
  if (!_x->isBound()) _x->whenValue(demon);
  if (!_y->isBound()) _y->whenValue(demon);
}

QacZTRConstraintI* QacZTRNeqConstraint::makeOpposite() { return new (_manager) QacZTREqConstraint(_x, _y); }

bool QacZTRNeqConstraint::isViolated() const {
  const long v = _x->getMin();
  return _x->getMax() == v && _y->getMin() == v && _y->getMax() == v;
}

void QacZTRNeqConstraint::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  DisplayRelation(out, _x, "!=", _y);
}

// --- two-value x != y ---

QacZTRNeqRangeConstraint::QacZTRNeqRangeConstraint(QacZTRIntVarI* x, QacZTRIntVarI* y)
    : QacZTRConstraintI(x->getManager()), _x(x), _y(y) {}

void QacZTRNeqRangeConstraint::post() {
  _x->whenValue(this);
  _y->whenValue(this);
}

void QacZTRNeqRangeConstraint::propagate() {
  if (_x->isBound()) _y->removeValue(_x->getValue());
  if (_y->isBound()) _x->removeValue(_y->getValue());
}

void QacZTRNeqRangeConstraint::metaPostDemon(QacZTRDemonI* demon) {
  _x->whenValue(demon);
  _y->whenValue(demon);
}

QacZTRConstraintI* QacZTRNeqRangeConstraint::makeOpposite() {
  return new (_manager) QacZTREqRangeConstraint(_x, _y);
}

bool QacZTRNeqRangeConstraint::isViolated() const {
  return _x->getMax() == _y->getMin() && _y->getMax() == _x->getMin();
}

// --- comparisons with constants ---

QacZTRCstComparisonI::QacZTRCstComparisonI(QacZTRIntVarI* x, long value)
    : QacZTRUnaryConstraintI(x), _x(x), _value(value) {}

void QacZTRCstComparisonI::post() { _x->whenRange(this); }

void QacZTRCstComparisonI::metaPostDemon(QacZTRDemonI* demon) { _x->whenRange(demon); }

void QacZTREqCstConstraint::propagate() { _x->setValue(_value); }

void QacZTREqCstConstraint::metaPostDemon(QacZTRDemonI* demon) {
  if (_x->isBound() || isViolated()) return;
  // Removing the value from inside the domain decides the constraint too.
  if (_x->getMin() < _value && _value < _x->getMax())
    _x->whenDomain(demon);
  else
    _x->whenRange(demon);
}

QacZTRConstraintI* QacZTREqCstConstraint::makeOpposite() {
  return new (_manager) QacZTRNeqCstConstraint(_x, _value);
}

bool QacZTREqCstConstraint::isViolated() const { return !_x->isInDomain(_value); }

void QacZTREqCstConstraint::display(std::ostream& out) const {
  if (const char* name = getName())
    out << name;
  else
    DisplayRelation(out, _x, "==", _value);
}

void QacZTRNeqCstConstraint::propagate() { _x->removeValue(_value); }

QacZTRConstraintI* QacZTRNeqCstConstraint::makeOpposite() {
  return new (_manager) QacZTREqCstConstraint(_x, _value);
}

bool QacZTRNeqCstConstraint::isViolated() const { return _x->isBound() && _x->getMin() == _value; }

void QacZTRNeqCstConstraint::display(std::ostream& out) const {
  if (const char* name = getName())
    out << name;
  else
    DisplayRelation(out, _x, "!=", _value);
}

void QacZTRLeCstConstraint::propagate() { _x->setMax(_value); }

QacZTRConstraintI* QacZTRLeCstConstraint::makeOpposite() {
  return new (_manager) QacZTRGeCstConstraint(_x, _value + 1, 1 - _swapped);
}

bool QacZTRLeCstConstraint::isViolated() const { return _x->getMin() > _value; }

void QacZTRLeCstConstraint::display(std::ostream& out) const {
  if (const char* name = getName())
    out << name;
  else if (_swapped)
    DisplayRelation(out, _value, ">=", _x);
  else
    DisplayRelation(out, _x, "<=", _value);
}

void QacZTRGeCstConstraint::propagate() { _x->setMin(_value); }

QacZTRConstraintI* QacZTRGeCstConstraint::makeOpposite() {
  return new (_manager) QacZTRLeCstConstraint(_x, _value - 1, 1 - _swapped);
}

bool QacZTRGeCstConstraint::isViolated() const { return _x->getMax() < _value; }

void QacZTRGeCstConstraint::display(std::ostream& out) const {
  if (const char* name = getName())
    out << name;
  else if (_swapped)
    DisplayRelation(out, _value, "<=", _x);
  else
    DisplayRelation(out, _x, ">=", _value);
}

void QacRangeI::propagate() { _x->setRange(_value, _max); }

void QacRangeI::metaPostDemon(QacZTRDemonI* demon) { _x->whenDomain(demon); }

QacZTRConstraintI* QacRangeI::makeOpposite() { return new (_manager) QacNotRangeI(_x, _value, _max); }

bool QacRangeI::isViolated() const {
  return _x->getMax() < _value || _x->getNextHigher(_value - 1) > _max;
}

void QacRangeI::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "(" << _value << " <= ";
  _x->display(out);
  out << " <= " << _max << ") ";
}

// --- x <= y + offset ---

QacZTRLeOffsetI::QacZTRLeOffsetI(QacZTRIntVarI* x, QacZTRIntVarI* y, long offset, long swapped)
    : QacZTRConstraintI(x->getManager()), _x(x), _y(y), _offset(offset), _swapped(swapped) {}

void QacZTRLeOffsetI::post() {
  _x->whenRange(this);
  _y->whenRange(this);
}

void QacZTRLeOffsetI::propagate() {
  _x->setMax(_y->getMax() + _offset);
  _y->setMin(_x->getMin() - _offset);
}

void QacZTRLeOffsetI::metaPostDemon(QacZTRDemonI* demon) {
  _x->whenRange(demon);
  _y->whenRange(demon);
}

QacZTRConstraintI* QacZTRLeOffsetI::makeOpposite() {
  return new (_manager) QacZTRLeOffsetI(_y, _x, ~_offset, 1 - _swapped);
}

bool QacZTRLeOffsetI::isViolated() const { return _x->getMin() > _y->getMax() + _offset; }

void QacZTRLeOffsetI::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "(";
  if (_swapped) {
    if (_offset != 0) out << _offset << " + ";
    _y->display(out);
    out << " >= ";
    _x->display(out);
  } else {
    _x->display(out);
    out << " <= ";
    _y->display(out);
    if (_offset != 0) out << " + " << _offset;
  }
  out << ")";
}

// --- x outside [min, max] ---

QacNotRangeI::QacNotRangeI(QacZTRIntVarI* x, long min, long max)
    : QacZTRConstraintI(x->getManager()), _x(x), _min(min), _max(max) {}

void QacNotRangeI::propagate() { _x->removeInterval(_min, _max); }

void QacNotRangeI::metaPostDemon(QacZTRDemonI* demon) { _x->whenRange(demon); }

QacZTRConstraintI* QacNotRangeI::makeOpposite() { return new (_manager) QacRangeI(_x, _min, _max); }

bool QacNotRangeI::isViolated() const { return _min <= _x->getMin() && _x->getMax() <= _max; }

void QacNotRangeI::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "(";
  _x->display(out);
  out << " not in [" << _min << ".." << _max << "]) ";
}
