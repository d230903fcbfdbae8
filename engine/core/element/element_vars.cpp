#include "engine/core/element/element_vars.h"

#include <ostream>

#include "engine/core/globals/domain_walk.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/iterators.h"

namespace {
constexpr long IntMax = (long{1} << 53) - 1;
}

using QacGenElemXDomainI = QacZTRMemberDemonI<QacGenElemI, &QacGenElemI::xDomain>;
using QacGenElemYDomainI = QacZTRMemberDemonI<QacGenElemI, &QacGenElemI::yDomain>;
using QacGenElemADomainI = QacZTRIndexDemonI<QacGenElemI, &QacGenElemI::aDomain>;

QacGenElemI::QacGenElemI(QacZTRManagerI* manager, QacZTRIntVarI* y, QacZTRIntVarI* const* vars, long n,
                         QacZTRIntVarI* x)
    : QacZTRConstraintI(manager), _y(y), _x(x), _vars(QacHeapArray<QacZTRIntVarI*>(manager, n)), _size(n) {
  for (long i = 0; i < n; ++i) _vars[i] = vars[i];
}

void QacGenElemI::post() {
  if (_x->isBound()) {
    const long p = _x->getValue();
    if (p < 0 || p >= _size) fail();
    _buildSupports = 0;
  } else {
    _x->whenDomain(new (_manager) QacGenElemXDomainI(this, "QacGenElemXDomain"));
    _buildSupports = 1;
  }
  if (!_y->isBound()) _y->whenDomain(new (_manager) QacGenElemYDomainI(this, "QacGenElemYDomain"));
  _aDemons = QacHeapArray<QacIDemonI*>(_manager, _size);
  for (long p = 0; p < _size; ++p) {
    if (!_x->isInDomain(p) || _vars[p]->isBound()) continue;
    _aDemons[p] = new (_manager) QacGenElemADomainI(this, p, "QacGenElemADomain");
    _vars[p]->whenDomain(_aDemons[p]);
  }
}

void QacGenElemI::push(Cell** lists, long list, Cell* cell) {
  cell->_next = lists[list];
  lists[list] = cell;
}

void QacGenElemI::unlink(Cell** lists, long list, Cell* cell) {
  for (Cell** link = &lists[list]; *link; link = &(*link)->_next)
    if (*link == cell) {
      *link = cell->_next;
      return;
    }
}

long QacGenElemI::yIndex(long v) const {
  if (!_indexer) return -1;
  const long k = _indexer->doGetIndex(v);
  if (k < 0 || k >= _m || _indexer->doGetValue(k) != v) return -1;
  return k;
}

void QacGenElemI::propagate() {
  if (!_buildSupports) {
    // The index was fixed at posting: Y and the chosen variable are equal.
    QacZTRIntVarI* a = _vars[_x->getValue()];
    UpdateDomain(_y, a);
    UpdateDomain(a, _y);
    return;
  }
  _x->setRange(0, _size - 1);
  long lo = IntMax, hi = -IntMax;
  QacForEachValue(_x, [&](long p) {
    if (_vars[p]->getMin() < lo) lo = _vars[p]->getMin();
    if (_vars[p]->getMax() > hi) hi = _vars[p]->getMax();
    return true;
  });
  _y->setRange(lo, hi);
  _indexer = _y->getIndexer();
  _m = _indexer->doGetSize();
  _ySupport = QacHeapArray<long>(_manager, _m);
  _xSupport = QacHeapArray<long>(_manager, _size);
  _xSupportedBy = QacHeapArray<Cell*>(_manager, _m);
  _ySupportedBy = QacHeapArray<Cell*>(_manager, _size);
  _xCells = QacHeapArray<Cell*>(_manager, _size);
  _yCells = QacHeapArray<Cell*>(_manager, _m);
  for (long k = 0; k < _m; ++k) _ySupport[k] = -1;
  for (long p = 0; p < _size; ++p) _xSupport[p] = -1;
  QacForEachValue(_x, [&](long p) {
    _xSupport[p] = findXSupport(p);
    _xCells[p] = new (_manager) Cell{nullptr, p};
    if (_xSupport[p] >= 0) push(_xSupportedBy, _xSupport[p], _xCells[p]);
    return true;
  });
  QacForEachValue(_y, [&](long v) {
    const long k = yIndex(v);
    _ySupport[k] = findYSupport(k);
    _yCells[k] = new (_manager) Cell{nullptr, k};
    if (_ySupport[k] >= 0) push(_ySupportedBy, _ySupport[k], _yCells[k]);
    return true;
  });
  QacForEachValue(_x, [&](long p) {
    if (_xSupport[p] < 0) _x->removeValue(p);
    return true;
  });
  QacForEachValue(_y, [&](long v) {
    if (_ySupport[yIndex(v)] < 0) _y->removeValue(v);
    return true;
  });
}

// Leapfrogs over Y's and A[p]'s domains to their smallest common value.
long QacGenElemI::findXSupport(long p) const {
  const QacZTRIntVarI* a = _vars[p];
  long u = _y->getMin(), w = a->getMin();
  while (u != w) {
    if (w < u) {
      const long next = a->getNextHigher(u - 1);
      if (next == u - 1) return -1;
      w = next;
    } else {
      const long next = _y->getNextHigher(w - 1);
      if (next == w - 1) return -1;
      u = next;
    }
  }
  return yIndex(u);
}

long QacGenElemI::findYSupport(long k) const {
  const long v = _indexer->doGetValue(k);
  long found = -1;
  QacForEachValueAbove(_x, -1, [&](long q) {
    if (q >= _size) return false;
    if (_vars[q]->isInDomain(v)) {
      found = q;
      return false;
    }
    return true;
  });
  return found;
}

void QacGenElemI::updateXSupport(long p) {
  const long s = findXSupport(p);
  if (s < 0) {
    _x->removeValue(p);
    return;
  }
  if (_xSupport[p] >= 0) unlink(_xSupportedBy, _xSupport[p], _xCells[p]);
  push(_xSupportedBy, s, _xCells[p]);
  _xSupport[p] = s;
}

void QacGenElemI::updateYSupport(long k) {
  const long s = findYSupport(k);
  if (s < 0) {
    _y->removeValue(_indexer->doGetValue(k));
    return;
  }
  if (_ySupport[k] >= 0) unlink(_ySupportedBy, _ySupport[k], _yCells[k]);
  push(_ySupportedBy, s, _yCells[k]);
  _ySupport[k] = s;
}

void QacGenElemI::moveAnyXSupportsForY(long v) {
  const long k = yIndex(v);
  if (k < 0) return;
  for (Cell* c = _xSupportedBy[k]; c;) {
    Cell* next = c->_next;
    const long p = c->_value;
    if (_x->isInDomain(p) && _xSupport[p] == k) updateXSupport(p);
    c = next;
  }
}

void QacGenElemI::UpdateDomain(QacZTRIntVarI* target, QacZTRIntVarI* source) {
  target->setRange(source->getMin(), source->getMax());
  if (!source->isRange()) target->setDomainUsingVar(source);
}

void QacGenElemI::xDomain() {
  const long n = _size;
  if (_x->isBound()) {
    const long p = _x->getValue();
    if (p < 0 || p > n - 1) fail();
    for (long q = 0; q < n; ++q)
      if (q != p && _aDemons[q]) _manager->inhibit(_aDemons[q]);
    UpdateDomain(_y, _vars[p]);
    UpdateDomain(_vars[p], _y);
    return;
  }
  if (_x->getMin() > n - 1 || _x->getMax() < 0) fail();
  if (!tablesBuilt()) return;
  QacDeltaIteratorI* it = _x->getDeltaIterator(_manager->_deltaMemory);
  long q;
  while (it && it->next(q)) {
    if (q < 0 || q >= n) continue;
    if (_aDemons[q]) _manager->inhibit(_aDemons[q]);
    for (Cell* c = _ySupportedBy[q]; c;) {
      Cell* next = c->_next;
      const long k = c->_value;
      if (_ySupport[k] == q && _y->isInDomain(_indexer->doGetValue(k))) updateYSupport(k);
      c = next;
    }
  }
}

void QacGenElemI::yDomain() {
  if ((_x->isBound() && _x->isNotInQueue()) || !tablesBuilt()) {
    if (_x->isBound()) UpdateDomain(_vars[_x->getValue()], _y);
    return;
  }
  QacDeltaIteratorI* it = _y->getDeltaIterator(_manager->_deltaMemory);
  long v;
  while (it && it->next(v)) moveAnyXSupportsForY(v);
}

void QacGenElemI::aDomain(long p) {
  if ((_x->isBound() && _x->isNotInQueue()) || !tablesBuilt()) {
    if (_x->isBound() && _x->getValue() == p) UpdateDomain(_y, _vars[p]);
    return;
  }
  QacZTRIntVarI* a = _vars[p];
  if (_x->isInDomain(p) && _xSupport[p] >= 0) {
    const long v = _indexer->doGetValue(_xSupport[p]);
    if (!a->isInDomain(v) && _y->isInDomain(v)) updateXSupport(p);
  }
  QacDeltaIteratorI* it = a->getDeltaIterator(_manager->_deltaMemory);
  long v;
  while (it && it->next(v)) {
    if (!_y->isInDomain(v)) continue;
    const long k = yIndex(v);
    if (k >= 0 && _ySupport[k] == p) updateYSupport(k);
  }
}

QacZTRConstraintI* QacGenElementEqInternal(QacZTRIntVarI* y, QacZTRIntVarI* const* vars, long n, QacZTRIntVarI* x,
                                           const char* name) {
  auto* c = new (y->getManager()) QacGenElemI(y->getManager(), y, vars, n, x);
  if (name) c->setName(name);
  return c;
}
