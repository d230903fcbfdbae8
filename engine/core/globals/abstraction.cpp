#include "engine/core/globals/abstraction.h"

#include <algorithm>
#include <ostream>

#include "engine/core/globals/domain_walk.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/iterators.h"

namespace {
using AbstractVarXDemon = QacZTRMemberDemonI<QacZTRAbstractVarI, &QacZTRAbstractVarI::xDemon>;
using AbstractVarYDemon = QacZTRMemberDemonI<QacZTRAbstractVarI, &QacZTRAbstractVarI::yDemon>;
using AbstractIntVarXDemon = QacZTRMemberDemonI<QacZTRAbstractIntVarI, &QacZTRAbstractIntVarI::xDemon>;
using AbstractIntVarTFDemon = QacZTRMemberDemonI<QacZTRAbstractIntVarI, &QacZTRAbstractIntVarI::tfDemon>;

// The first value of x outside S, or min(x) - 1 when every value is in S.
long firstOutside(const QacZTRIntVarI* x, const QacAbstractionSet& s, bool& found) {
  long out = x->getMin() - 1;
  found = false;
  QacForEachValue(x, [&](long v) {
    if (s.contains(v)) return true;
    out = v;
    found = true;
    return false;
  });
  return out;
}

bool removedNow(const QacZTRIntVarI* x, long v) { return x->isInDelta(v); }
}  // namespace

bool QacAbstractionSet::contains(long v) const { return std::binary_search(_values, _values + _size, v); }

QacAbstractionSet QacAbstractionSet::Make(QacZTRManagerI* manager, const long* values, long n) {
  long* sorted = QacHeapArray<long>(manager, n);
  std::copy(values, values + n, sorted);
  std::sort(sorted, sorted + n);
  const long size = n > 0 ? std::unique(sorted, sorted + n) - sorted : 0;
  return QacAbstractionSet{sorted, size};
}

// ------------------------------------------------------------ y = x or a

QacZTRAbstractVarI::QacZTRAbstractVarI(QacZTRManagerI* manager, QacZTRIntVarI* y, QacZTRIntVarI* x,
                                       QacAbstractionSet values, long abstractValue)
    : QacZTRConstraintI(manager), _y(y), _x(x), _values(values), _abstractValue(abstractValue),
      _xSupport(x->getMin() - 1) {}

void QacZTRAbstractVarI::post() {
  _x->whenDomain(new (_manager) AbstractVarXDemon(this, "QacZTRAbstractVarXDemon"));
  _y->whenDomain(new (_manager) AbstractVarYDemon(this, "QacZTRAbstractVarYDemon"));
}

long QacZTRAbstractVarI::searchForXsupport() {
  bool found;
  const long v = firstOutside(_x, _values, found);
  if (found) _xSupport = v;
  return found ? 1 : 0;
}

void QacZTRAbstractVarI::propagate() {
  QacForEachValue(_y, [&](long v) {
    if (v != _abstractValue && (!_values.contains(v) || !_x->isInDomain(v))) _y->removeValue(v);
    return true;
  });
  // Every value of x in S: y is x (the abstract value stays when it is a
  // value of x in S).
  if (!searchForXsupport()) _y->setDomainUsingVar(_x);
  // Without the abstract value, x takes a value of S that y allows.
  if (!_y->isInDomain(_abstractValue)) _x->setDomainUsingVar(_y);
  QacForEachValue(_x, [&](long v) {
    if (_values.contains(v) && !_y->isInDomain(v)) _x->removeValue(v);
    return true;
  });
}

// Values outside S all map to the abstract value: only the removal of a
// value of S (other than the abstract one) is passed on.
void QacZTRAbstractVarI::xDemon() {
  if (removedNow(_x, _xSupport) && !searchForXsupport()) {
    _y->setDomainUsingVar(_x);
    return;
  }
  QacDeltaIteratorI* it = _x->getDeltaIterator(_manager->_deltaMemory);
  long v;
  while (it && it->next(v))
    if (v != _abstractValue && _values.contains(v)) _y->removeValue(v);
}

void QacZTRAbstractVarI::yDemon() {
  if (removedNow(_y, _abstractValue)) {
    _x->setDomainUsingVar(_y);
    return;
  }
  QacDeltaIteratorI* it = _y->getDeltaIterator(_manager->_deltaMemory);
  long v;
  while (it && it->next(v))
    if (_values.contains(v)) _x->removeValue(v);
}

// ------------------------------------------------------------ b = (x in S)

QacZTRAbstractIntVarI::QacZTRAbstractIntVarI(QacZTRManagerI* manager, QacZTRIntVarI* b, QacZTRIntVarI* x,
                                             QacAbstractionSet values)
    : QacZTRConstraintI(manager), _b(b), _x(x), _values(values), _tSupport(x->getMin() - 1),
      _fSupport(x->getMin() - 1) {}

void QacZTRAbstractIntVarI::post() {
  _x->whenDomain(new (_manager) AbstractIntVarXDemon(this, "QacZTRAbstractIntVarXDemon"));
  _b->whenValue(new (_manager) AbstractIntVarTFDemon(this, "QacZTRAbstractIntVarTFDemon"));
}

long QacZTRAbstractIntVarI::searchForTsupport() {
  if (_values._size < _x->getSize()) {
    for (long i = 0; i < _values._size; ++i)
      if (_x->isInDomain(_values._values[i])) {
        _tSupport = _values._values[i];
        return 1;
      }
    return 0;
  }
  long found = 0;
  QacForEachValue(_x, [&](long v) {
    if (!_values.contains(v)) return true;
    _tSupport = v;
    found = 1;
    return false;
  });
  return found;
}

long QacZTRAbstractIntVarI::searchForFsupport() {
  bool found;
  const long v = firstOutside(_x, _values, found);
  if (found) _fSupport = v;
  return found ? 1 : 0;
}

void QacZTRAbstractIntVarI::tfDemon() {
  if (_b->getValue() == 1)
    _x->setDomain(_values._size, _values._values);
  else
    _x->removeDomain(_values._size, _values._values);
}

void QacZTRAbstractIntVarI::propagate() {
  if (_b->isBound()) tfDemon();
  if (!searchForTsupport()) _b->setValue(0);
  if (!searchForFsupport()) _b->setValue(1);
}

void QacZTRAbstractIntVarI::xDemon() {
  if (removedNow(_x, _tSupport) && !searchForTsupport()) {
    _b->setValue(0);
    return;
  }
  if (!removedNow(_x, _fSupport)) return;
  if (!searchForFsupport()) _b->setValue(1);
}

// ------------------------------------------------------------ arrays

QacZTREqAbstractionI::QacZTREqAbstractionI(QacZTRManagerI* manager, QacZTRIntVarI* const* y,
                                           QacZTRIntVarI* const* x, long n, QacAbstractionSet values,
                                           long abstractValue, bool boolean)
    : QacZTRConstraintI(manager), _y(QacHeapArray<QacZTRIntVarI*>(manager, n)),
      _x(QacHeapArray<QacZTRIntVarI*>(manager, n)), _n(n), _values(values), _abstractValue(abstractValue),
      _boolean(boolean) {
  for (long i = 0; i < n; ++i) {
    _y[i] = y[i];
    _x[i] = x[i];
  }
}

void QacZTREqAbstractionI::post() {
  for (long i = 0; i < _n; ++i) {
    if (_boolean)
      add(new (_manager) QacZTRAbstractIntVarI(_manager, _y[i], _x[i], _values));
    else
      add(new (_manager) QacZTRAbstractVarI(_manager, _y[i], _x[i], _values, _abstractValue));
  }
}

QacZTRConstraintI* QacAbstractVar(QacZTRIntVarI* y, QacZTRIntVarI* x, const long* values, long k,
                                  long abstractValue) {
  QacZTRManagerI* m = y->getManager();
  return new (m) QacZTRAbstractVarI(m, y, x, QacAbstractionSet::Make(m, values, k), abstractValue);
}

QacZTRConstraintI* QacAbstractIntVar(QacZTRIntVarI* b, QacZTRIntVarI* x, const long* values, long k) {
  QacZTRManagerI* m = x->getManager();
  return new (m) QacZTRAbstractIntVarI(m, b, x, QacAbstractionSet::Make(m, values, k));
}

QacZTRConstraintI* QacEqAbstraction(QacZTRManagerI* manager, QacZTRIntVarI* const* y, QacZTRIntVarI* const* x,
                                    long n, const long* values, long k, long abstractValue) {
  return new (manager)
      QacZTREqAbstractionI(manager, y, x, n, QacAbstractionSet::Make(manager, values, k), abstractValue, false);
}

QacZTRConstraintI* QacEqIntAbstraction(QacZTRManagerI* manager, QacZTRIntVarI* const* b, QacZTRIntVarI* const* x,
                                       long n, const long* values, long k) {
  return new (manager) QacZTREqAbstractionI(manager, b, x, n, QacAbstractionSet::Make(manager, values, k), 0, true);
}

QacZTRIntVarI** QacAbstraction(QacZTRManagerI* manager, QacZTRIntVarI* const* x, long n, const long* values, long k,
                               long abstractValue) {
  const QacAbstractionSet set = QacAbstractionSet::Make(manager, values, k);
  long* domain = QacHeapArray<long>(manager, set._size + 1);
  std::copy(set._values, set._values + set._size, domain);
  domain[set._size] = abstractValue;
  std::sort(domain, domain + set._size + 1);
  const long size = std::unique(domain, domain + set._size + 1) - domain;
  QacZTRIntVarI** y = QacHeapArray<QacZTRIntVarI*>(manager, n);
  for (long i = 0; i < n; ++i) {
    y[i] = new (manager) QacDomainIntVarI(manager, size, domain);
    manager->add(new (manager) QacZTRAbstractVarI(manager, y[i], x[i], set, abstractValue));
  }
  return y;
}
