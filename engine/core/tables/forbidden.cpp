#include "engine/core/tables/forbidden.h"

#include <ostream>

#include "engine/core/globals/domain_walk.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/tables/tuple_set.h"
#include "engine/core/util/int_hash.h"

// ------------------------------------------------------------ one variable

QacZTRUnaryForbiddenCtI::QacZTRUnaryForbiddenCtI(QacZTRManagerI* manager, QacZTRIntVarI* var,
                                                 QacZTRECSetOfSharedTupleI* set)
    : QacZTRConstraintI(manager), _firstPropagation(manager, 1), _set(set), _var(var) {}

void QacZTRUnaryForbiddenCtI::propagate() {
  if (!_firstPropagation.getValue()) return;
  _firstPropagation.setValue(_manager, 0);
  for (const QacZTRECSharedTupleI* t = _set->_tuples; t; t = t->_nextInList) _var->removeValue(t->_values[0]);
}

// ------------------------------------------------------------ general form

QacZTRForbiddenCtI::QacZTRForbiddenCtI(QacZTRManagerI* manager, QacZTRIntVarI* const* vars, long n,
                                       QacZTRECSetOfSharedTupleI* set)
    : QacZTRConstraintI(manager), _set(set), _vars(QacHeapArray<QacZTRIntVarI*>(manager, n)), _n(n),
      _tuple(QacHeapArray<long>(manager, n)) {
  for (long i = 0; i < n; ++i) _vars[i] = vars[i];
}

void QacZTRForbiddenCtI::post() {
  for (long i = 0; i < _n; ++i)
    if (!_vars[i]->isBound()) _vars[i]->whenDomain(new (_manager) QacZTRPushDemonI(this, "QacZTRForbiddenCtIVarDomain"));
}

bool QacZTRForbiddenCtI::hasSupport(long i, long v) {
  const QacZTRECVarOfSharedTupleI* index = _set->_valueIndexes[i];
  const long d = index->getIndex(v);
  if (d < 0) return true;  // no forbidden tuple holds v there
  const long forbidden = index->_counts[d];
  double others = 1.0;
  for (long j = 0; j < _n && others <= static_cast<double>(forbidden); ++j)
    if (j != i) others *= static_cast<double>(_vars[j]->getSize());
  if (others > static_cast<double>(forbidden)) return true;
  // Few combinations: walk them in order until one is not forbidden.
  for (long j = 0; j < _n; ++j) _tuple[j] = j == i ? v : _vars[j]->getMin();
  for (;;) {
    if (!_set->isIn(_tuple, _n)) return true;
    long j = 0;
    for (; j < _n; ++j) {
      if (j == i) continue;
      const long next = _vars[j]->getNextHigher(_tuple[j]);
      if (next != _tuple[j]) {
        _tuple[j] = next;
        break;
      }
      _tuple[j] = _vars[j]->getMin();
    }
    if (j == _n) return false;
  }
}

void QacZTRForbiddenCtI::propagate() {
  // A removal can take away the support of values seen before: repeat to
  // the fixed point.
  bool removed = true;
  while (removed) {
    removed = false;
    for (long i = 0; i < _n; ++i) {
      QacZTRIntVarI* x = _vars[i];
      QacForEachValue(x, [&](long v) {
        if (!hasSupport(i, v)) {
          x->removeValue(v);
          removed = true;
        }
        return true;
      });
    }
  }
}
