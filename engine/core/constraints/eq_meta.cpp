#include "engine/core/constraints/eq_meta.h"

#include <algorithm>
#include <ostream>

#include "engine/core/constraints/comparisons.h"
#include "engine/core/constraints/ct_demon.h"
#include "engine/core/manager/utilities.h"

namespace {

constexpr char MetaXName[] = "QacEqMeta_xDemon";
constexpr char MetaYName[] = "QacEqMeta_yDemon";
constexpr char EscXName[] = "QacZTREqOrEscape_xDemon";
constexpr char EscYName[] = "QacZTREqOrEscape_yDemon";

using MetaXDemon = QacCtMemberDemonI<QacEqMetaConstraint, &QacEqMetaConstraint::xDemon, MetaXName>;
using MetaYDemon = QacCtMemberDemonI<QacEqMetaConstraint, &QacEqMetaConstraint::yDemon, MetaYName>;
using EscXDemon = QacCtMemberDemonI<QacZTREqOrEscapeConstraint, &QacZTREqOrEscapeConstraint::xDemon, EscXName>;
using EscYDemon = QacCtMemberDemonI<QacZTREqOrEscapeConstraint, &QacZTREqOrEscapeConstraint::yDemon, EscYName>;

const long EqOrEscapeId = QacZTRNewClassId();

}  // namespace

long QacZTREqOrEscapeConstraint::GetClassId() { return EqOrEscapeId; }

QacZTRIntVarI* QacOneMinus(QacZTRIntVarI* b) {
  QacZTRManagerI* m = b->getManager();
  QacZTRIntVarI* c = QacZTRNewIntVar(m, 0, 1, nullptr);
  // Between two 0-1 variables, difference is complement.
  m->add(new (m) QacZTRNeqConstraint(b, c), nullptr);
  return c;
}

// --- b <=> x == y ---

QacEqMetaConstraint::QacEqMetaConstraint(QacZTRIntVarI* x, QacZTRIntVarI* y, QacZTRIntVarI* boolVar)
    : QacZTRConstraintI(x->getManager()), _x(x), _y(y), _boolVar(boolVar) {}

void QacEqMetaConstraint::post() {
  _x->whenDomain(QacNewDemon<MetaXDemon>(_manager, this));
  _y->whenDomain(QacNewDemon<MetaYDemon>(_manager, this));
  _boolVar->whenValue(this);
}

void QacEqMetaConstraint::propagate() {
  const long xmin = _x->getMin(), xmax = _x->getMax(), ymin = _y->getMin(), ymax = _y->getMax();
  if (_boolVar->getMin() == 1) {
    QacSynchronizeDomain(_x, _y);
  } else if (_boolVar->getMax() != 0) {
    if (ymax < xmin || xmax < ymin)
      _boolVar->setValue(0);
    else if (xmin == xmax && ymin == ymax && xmin == ymin)
      _boolVar->setValue(1);
    else
      checkSupport();
  } else {
    if (ymin == ymax) _x->removeValue(ymin);
    if (xmin == xmax) _y->removeValue(xmin);
  }
}

void QacEqMetaConstraint::sideChanged(QacZTRIntVarI* from, QacZTRIntVarI* to) {
  const long lo = from->getMin(), hi = from->getMax();
  if (_boolVar->getMin() == 1) {
    to->setRange(lo, hi);
    if (!from->isRange()) {
      for (long v = lo; v < hi;) {
        const long next = from->getNextHigher(v);
        if (next > v + 1) to->removeInterval(v + 1, next - 1);
        if (next <= v) break;
        v = next;
      }
    }
  } else if (_boolVar->getMax() == 0 && lo == hi) {
    to->removeValue(lo);
  }
  const long tmin = to->getMin(), tmax = to->getMax();
  if (tmax < lo || hi < tmin)
    _boolVar->setValue(0);
  else if (lo == hi && tmin == tmax && lo == tmin)
    _boolVar->setValue(1);
  else
    checkSupport();
}

void QacEqMetaConstraint::checkSupport() {
  if (_x->isInDomain(_support) && _y->isInDomain(_support)) return;
  checkSupportAux();
}

void QacEqMetaConstraint::checkSupportAux() {
  if (_x->isInDomain(_support) && _y->isInDomain(_support)) return;
  const long top = std::min(_x->getMax(), _y->getMax());
  long v = _x->getMin();
  if (v < _y->getMin()) v = _x->getNextHigher(_y->getMin() - 1);
  for (;;) {
    if (v > top) break;
    const long w = _y->getNextHigher(v - 1);
    if (w == v) {
      _support = v;
      return;
    }
    if (w > top || w < v) break;
    v = _x->getNextHigher(w - 1);
    if (v == w) {
      _support = w;
      return;
    }
    if (v < w) break;
  }
  // No common value: x and y differ.
  _boolVar->setValue(0);
}

void QacEqMetaConstraint::metaPostDemon(QacZTRDemonI* demon) {
  if (!_boolVar->isBound()) _boolVar->whenValue(demon);
}

QacZTRConstraintI* QacEqMetaConstraint::makeOpposite() {
  return new (_manager) QacEqMetaConstraint(_x, _y, QacOneMinus(_boolVar));
}

void QacEqMetaConstraint::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "(" << *_x << " == " << *_y << ")";
}

void QacZTREqConstraint::linkBoolIntExp(QacZTRIntVarI* b) {
  _manager->add(new (_manager->getHeap()) QacEqMetaConstraint(_x->getVariable(), _y->getVariable(), b), nullptr);
}

void QacZTRNeqConstraint::linkBoolIntExp(QacZTRIntVarI* b) {
  _manager->add(new (_manager->getHeap()) QacEqMetaConstraint(_x, _y, QacOneMinus(b)), nullptr);
}

// --- y == x or y == escape ---

QacZTREqOrEscapeConstraint::QacZTREqOrEscapeConstraint(QacZTRIntVarI* x, QacZTRIntVarI* y, long escape)
    : QacZTRConstraintI(x->getManager()), _x(x), _y(y), _escape(escape) {}

void QacZTREqOrEscapeConstraint::post() {
  if (_x->hasEventHandler() && _y->hasEventHandler()) {
    _demons[0] = QacNewDemon<EscXDemon>(_manager, this);
    _x->whenDomain(_demons[0]);
    _demons[1] = QacNewDemon<EscYDemon>(_manager, this);
    _y->whenDomain(_demons[1]);
  } else {
    _demons[0] = _demons[1] = nullptr;
    _x->whenDomain(this);
    _y->whenDomain(this);
  }
}

void QacZTREqOrEscapeConstraint::propagate() {
  if (!_y->isInDomain(_escape)) {
    handOver();
    return;
  }
  const long max = _y->getMax();
  for (long v = _y->getMin();;) {
    const long next = _y->getNextHigher(v);
    if (v != _escape && !_x->isInDomain(v)) _y->removeValue(v);
    if (v >= max || next <= v) break;
    v = next;
  }
}

void QacZTREqOrEscapeConstraint::xDemon() {
  if (!_y->isInDomain(_escape)) return;
  const long lo = _x->getMin(), hi = _x->getMax();
  if (_escape < lo) {
    _y->setRange(_escape, hi);
    if (lo - 1 > _escape) _y->removeInterval(_escape + 1, lo - 1);
  } else if (_escape > hi) {
    _y->setRange(lo, _escape);
    if (_escape - 1 > hi) _y->removeInterval(hi + 1, _escape - 1);
  } else {
    _y->setRange(lo, hi);
  }
  if (_x->isRange()) return;
  for (long v = lo; v < hi;) {
    const long next = _x->getNextHigher(v);
    if (next > v + 1) {
      if (v < _escape && _escape < next) {
        if (_escape > v + 1) _y->removeInterval(v + 1, _escape - 1);
        if (next > _escape + 1) _y->removeInterval(_escape + 1, next - 1);
      } else {
        _y->removeInterval(v + 1, next - 1);
      }
    }
    if (next <= v) break;
    v = next;
  }
}

void QacZTREqOrEscapeConstraint::yDemon() {
  if (!_y->isInDomain(_escape)) handOver();
}

void QacZTREqOrEscapeConstraint::handOver() {
  if (_demons[0]) {
    _manager->inhibit(_demons[0]);
    _manager->inhibit(_demons[1]);
  } else {
    _manager->inhibit(this);
  }
  _manager->add(new (_manager->getHeap()) QacZTREqConstraint(_x, _y), nullptr);
}

void QacZTREqOrEscapeConstraint::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "(" << *_x << " == " << *_y << ") or (" << *_y << " == " << _escape << ")";
}

QacZTRConstraintI* QacEqualOrEscape(QacZTRIntVarI* x, QacZTRIntVarI* y, long escape) {
  return new (x->getManager()->getHeap()) QacZTREqOrEscapeConstraint(x, y, escape);
}
