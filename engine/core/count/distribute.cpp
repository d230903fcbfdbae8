#include "engine/core/count/distribute.h"

#include <algorithm>
#include <ostream>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/count/alldiff_domain.h"
#include "engine/core/globals/domain_walk.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/sums/array_sum.h"
#include "engine/core/util/usage_error.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/int_handles.h"
#include "engine/core/vars/int_set.h"
#include "engine/core/vars/iterators.h"

namespace {
constexpr long QacIntMaxValue = 9007199254740991L;
using QacZTRDistributeVarDemonI = QacZTRIndexDemonI<QacZTRDistributeConstraintI, &QacZTRDistributeConstraintI::varDemon>;
using QacZTRDistributeCardDemonI = QacZTRIndexDemonI<QacZTRDistributeConstraintI, &QacZTRDistributeConstraintI::cardDemon>;
}  // namespace

QacZTRDistributeConstraintI::QacZTRDistributeConstraintI(QacZTRIntVarArray cards, QacZTRIntArray values,
                                                         QacZTRIntVarArray vars)
    : QacZTRConstraintWithFilterI(cards._getManagerI(), QacDistributeCt, QacFilterBasic) {
  QacZTRManagerI* m = _manager;
  _m = values._getSize();
  _n = vars._getSize();
  // Values sorted with their count variables; equal values keep their order.
  long* order = QacHeapArray<long>(m, _m > 0 ? _m : 1);
  for (long k = 0; k < _m; ++k) order[k] = k;
  std::stable_sort(order, order + _m, [&](long a, long b) { return values[a] < values[b]; });
  _values = QacHeapArray<long>(m, _m > 0 ? _m : 1);
  _cards = QacHeapArray<QacZTRIntVarI*>(m, _m + 1);
  for (long k = 0; k < _m; ++k) {
    _values[k] = values[order[k]];
    _cards[k] = cards[order[k]];
  }
  _cards[_m] = new (m) QacDomainIntVarI(m, 0, _n);
  _vars = QacHeapArray<QacZTRIntVarI*>(m, _n > 0 ? _n : 1);
  for (long i = 0; i < _n; ++i) _vars[i] = vars[i];
  _valueSet = QacCompactIndexIntSet(m, _m, _values, 1);
}

long QacZTRDistributeConstraintI::indexOf(long v) const {
  const long* at = std::lower_bound(_values, _values + _m, v);
  return at != _values + _m && *at == v ? at - _values : -1;
}

void QacZTRDistributeConstraintI::setCounter(long* counter, long value) {
  if (*counter == value) return;
  _manager->saveValue(counter);
  *counter = value;
}

bool QacZTRDistributeConstraintI::defineFilterLevel(QacFilterLevel level) {
  if (_m == 1 || level <= QacFilterMedium) return level >= QacFilterLow;
  if (level != QacFilterExtended) return false;
  if (!_domainCt) {
    _manager->saveValue(&_domainCt);
    _domainCt = new (_manager) QacZTRDistributeDomainI(_manager, _cards, _values, _m, _vars, _n, 3);
    add(_domainCt);
  }
  return true;
}

void QacZTRDistributeConstraintI::post() {
  QacZTRManagerI* m = _manager;
  auto** all = QacHeapArray<QacZTRIntExpI*>(m, _m + 1);
  for (long k = 0; k <= _m; ++k) all[k] = _cards[k];
  add(QacEqCst(QacSum(m, _m + 1, all), _n));
  _nbVars = _n;
  _nbBound = QacHeapArray<long>(m, _m + 1);
  _nbPossible = QacHeapArray<long>(m, _m + 1);
  for (long k = 0; k <= _m; ++k) _nbPossible[k] = _n;
  for (long i = 0; i < _n; ++i)
    if (!_vars[i]->isBound()) _vars[i]->whenDomain(new (m) QacZTRDistributeVarDemonI(this, i, "QacZTRDistributeVarDemon"));
  for (long k = 0; k < _m; ++k) _cards[k]->whenRange(new (m) QacZTRDistributeCardDemonI(this, k, "QacZTRDistributeCardDemon"));
}

void QacZTRDistributeConstraintI::computeNc() {
  for (long i = 0; i < _n; ++i) {
    const QacZTRIntVarI* x = _vars[i];
    bool other = false;
    QacForEachValue(x, [&](long v) {
      other = !_valueSet->isIn(v);
      return !other;
    });
    if (other) {
      _hasOtherValues = 1;
      _cSupports = QacHeapArray<long>(_manager, _n);
      _ncSupports = QacHeapArray<long>(_manager, _n);
      return;
    }
  }
  _hasOtherValues = 0;
}

long QacZTRDistributeConstraintI::searchForCSupport(const QacZTRIntVarI* x, long fallback) const {
  const long* from = std::lower_bound(_values, _values + _m, x->getMin());
  for (const long* v = from; v != _values + _m && *v <= x->getMax(); ++v)
    if (x->isInDomain(*v)) return *v;
  return fallback;
}

long QacZTRDistributeConstraintI::searchForNCSupport(const QacZTRIntVarI* x, long fallback) const {
  if (_m == 0 || _values[_m - 1] < x->getMax()) return x->getMax();
  long found = fallback;
  QacForEachValue(x, [&](long v) {
    if (_valueSet->isIn(v)) return true;
    found = v;
    return false;
  });
  return found;
}

void QacZTRDistributeConstraintI::propagate() {
  initFilterLevel();
  if (!_initialised) {
    _manager->saveValue(&_initialised);
    _initialised = 1;
    computeNc();
  }
  long otherBound = 0, otherPossible = 0;
  if (_hasOtherValues) {
    otherPossible = _n;
    for (long j = 0; j < _n; ++j) {
      const QacZTRIntVarI* x = _vars[j];
      const long fallback = x->getMin() - 1;
      _cSupports[j] = searchForCSupport(x, fallback);
      _ncSupports[j] = searchForNCSupport(x, fallback);
      if (_cSupports[j] == fallback) ++otherBound;
      if (_ncSupports[j] == fallback) --otherPossible;
    }
  }
  setCounter(&_nbBound[_m], otherBound);
  setCounter(&_nbPossible[_m], otherPossible);
  for (long k = 0; k < _m; ++k) {
    long bound = 0, possible = 0;
    for (long j = 0; j < _n; ++j) {
      const QacZTRIntVarI* x = _vars[j];
      if (!x->isInDomain(_values[k])) continue;
      ++possible;
      if (x->isBound()) ++bound;
    }
    setCounter(&_nbBound[k], bound);
    setCounter(&_nbPossible[k], possible);
  }
  for (long k = 0; k < _m; ++k) {
    QacZTRIntVarI* c = _cards[k];
    c->setRange(_nbBound[k], _nbPossible[k]);
    if (_nbBound[k] == c->getMax()) cardMax(k);
    if (c->getMin() == _nbPossible[k]) cardMin(k);
  }
  QacZTRIntVarI* others = _cards[_m];
  if (!_hasOtherValues) {
    others->setMax(0);
    return;
  }
  others->setRange(_nbBound[_m], _nbPossible[_m]);
  if (_nbBound[_m] == others->getMax()) cardMax(_m);
  if (others->getMin() == _nbPossible[_m]) cardMin(_m);
}

void QacZTRDistributeConstraintI::cardMax(long k) {
  long count = 0;
  if (k < _m) {
    const long v = _values[k];
    for (long j = 0; j < _n; ++j) {
      QacZTRIntVarI* x = _vars[j];
      if (x->isBound() && x->getValue() == v)
        ++count;
      else
        x->removeValue(v);
    }
  } else {
    if (!_hasOtherValues) return;
    for (long j = 0; j < _n; ++j) {
      QacZTRIntVarI* x = _vars[j];
      if (!x->isInDomain(_cSupports[j])) {
        const long support = searchForCSupport(x, x->getMin() - 1);
        if (!x->isInDomain(support)) {
          ++count;
          continue;
        }
        _cSupports[j] = support;
      }
      x->setDomainUsingSet(_valueSet);
    }
  }
  if (count != _nbBound[k]) fail();
}

void QacZTRDistributeConstraintI::cardMin(long k) {
  long count = 0;
  if (k < _m) {
    const long v = _values[k];
    for (long j = 0; j < _n; ++j) {
      QacZTRIntVarI* x = _vars[j];
      if (!x->isInDomain(v)) continue;
      x->setValue(v);
      ++count;
    }
  } else {
    if (!_hasOtherValues) return;
    for (long j = 0; j < _n; ++j) {
      QacZTRIntVarI* x = _vars[j];
      if (!x->isInDomain(_ncSupports[j])) {
        const long support = searchForNCSupport(x, x->getMin() - 1);
        if (!x->isInDomain(support)) continue;
        _ncSupports[j] = support;
      }
      if (_m > 0) x->removeDomainUsingSet(_valueSet);
      ++count;
    }
  }
  if (count != _nbPossible[k]) fail();
}

void QacZTRDistributeConstraintI::incrMin(long k) {
  _manager->saveValue(&_nbBound[k]);
  ++_nbBound[k];
  QacZTRIntVarI* c = _cards[k];
  c->setMin(_nbBound[k]);
  if (_nbBound[k] == c->getMax()) cardMax(k);
}

void QacZTRDistributeConstraintI::decrMax(long k) {
  _manager->saveValue(&_nbPossible[k]);
  --_nbPossible[k];
  QacZTRIntVarI* c = _cards[k];
  c->setMax(_nbPossible[k]);
  if (_nbPossible[k] == c->getMin()) cardMin(k);
}

void QacZTRDistributeConstraintI::varDemon(long i) {
  if (isInhibited() || !_initialised) return;
  QacZTRIntVarI* x = _vars[i];
  if (_hasOtherValues) {
    if (x->isInDelta(_cSupports[i])) {
      const long support = searchForCSupport(x, _cSupports[i]);
      if (support == _cSupports[i])
        incrMin(_m);
      else
        _cSupports[i] = support;
    }
    if (x->isInDelta(_ncSupports[i])) {
      const long support = searchForNCSupport(x, _ncSupports[i]);
      if (support == _ncSupports[i])
        decrMax(_m);
      else
        _ncSupports[i] = support;
    }
  }
  if (x->isBound()) {
    const long k = indexOf(x->getValue());
    if (k >= 0) incrMin(k);
  }
  const long recorded = x->getRecordedSize();
  const long removed = recorded - x->getSize();
  if (recorded != QacIntMaxValue && removed < _m) {
    QacDeltaIteratorI* it = x->getDeltaIterator(_manager->_deltaMemory);
    long v;
    while (it && it->next(v)) {
      const long k = indexOf(v);
      if (k >= 0) decrMax(k);
    }
    return;
  }
  for (long k = 0; k < _m; ++k)
    if (x->isInDelta(_values[k])) decrMax(k);
}

void QacZTRDistributeConstraintI::cardDemon(long k) {
  if (isInhibited() || !_initialised) return;
  QacZTRIntVarI* c = _cards[k];
  if (c->getMin() == _nbPossible[k])
    cardMin(k);
  else if (c->getMax() == _nbBound[k])
    cardMax(k);
}

void QacZTRDistributeConstraintI::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "QacDistribute(" << static_cast<const void*>(this) << ") ";
}

// ---------------------------------------------------------------------------
// Builders

void QacDistributeErrorWhenDouble(QacZTRManagerI* manager, QacZTRIntArray values) {
  const long m = values._getSize();
  for (long i = 0; i < m; ++i)
    for (long j = i + 1; j < m; ++j)
      if (values[i] == values[j])
        manager->getErrorReporter()->error(50, "QacDistribute", "repeated element in array", int64_t(values[i]));
  manager->getErrorReporter()->error(50, "QacDistribute", "repeated element in array", int64_t(0));
}

namespace {
// A fresh variable with x's bounds and name, equal to x from now on.
QacZTRIntVarI* linkedCopy(QacZTRManagerI* m, QacZTRIntVarI* x) {
  QacZTRIntVar fresh;
  fresh._ctor(m, x->getMin(), x->getMax(), x->getName());
  m->add(QacEq(fresh.getVarImpl(), x));
  return fresh.getVarImpl();
}

QacZTRIntVarArray copyOf(QacZTRManagerI* m, QacZTRIntVarArray a) {
  QacZTRIntVarArray out;
  out._ctor(m, a._getSize());
  for (long i = 0; i < a._getSize(); ++i) out[i] = a[i];
  return out;
}
}  // namespace

void QacManageDoubleForDistribute(QacZTRIntVarArray cards, QacZTRIntVarArray vars, QacZTRIntVarArray& newCards,
                                  QacZTRIntVarArray& newVars) {
  newCards = cards;
  newVars = vars;
  const long m = cards._getSize(), n = vars._getSize();
  bool repeated = false;
  for (long i = 0; i < n && !repeated; ++i) {
    for (long j = i + 1; j < n && !repeated; ++j) repeated = vars[i] == vars[j];
    for (long k = 0; k < m && !repeated; ++k) repeated = vars[i] == cards[k];
  }
  for (long k = 0; k < m && !repeated; ++k)
    for (long l = k + 1; l < m && !repeated; ++l) repeated = cards[k] == cards[l];
  if (!repeated) return;
  QacZTRManagerI* manager = cards._getManagerI();
  newCards = copyOf(manager, cards);
  newVars = copyOf(manager, vars);
  for (long j = 0; j < n; ++j) {
    QacZTRIntVarI* x = vars[j];
    for (long l = j + 1; l < n; ++l)
      if (newVars[l] == x) newVars[l] = linkedCopy(manager, x);
    for (long k = 0; k < m; ++k)
      if (newCards[k] == x) newCards[k] = linkedCopy(manager, x);
  }
  for (long k = 0; k < m; ++k) {
    QacZTRIntVarI* c = cards[k];
    for (long l = k + 1; l < m; ++l)
      if (newCards[l] == c) newCards[l] = linkedCopy(manager, c);
  }
}

QacZTRDistributeConstraintI* MakeQacZTRDistributeConstraintI(QacZTRManagerI* manager, QacZTRIntVarArray cards,
                                                             QacZTRIntArray values, QacZTRIntVarArray vars) {
  return new (manager) QacZTRDistributeConstraintI(cards, values, vars);
}

QacZTRDistributeConstraintI* QacNewDistribute(QacZTRIntVarArray cards, QacZTRIntArray values, QacZTRIntVarArray vars,
                                              long level, bool withLevel) {
  QacZTRManagerI* manager = cards._getManagerI();
  if (values.getNumberOfRepetitions() > 0) QacDistributeErrorWhenDouble(manager, values);
  QacZTRIntVarArray newCards, newVars;
  QacManageDoubleForDistribute(cards, vars, newCards, newVars);
  if (withLevel && static_cast<uint32_t>(level) > 3)
    manager->getErrorReporter()->error(44, "bad event", "QacDistribute", int64_t(level));
  QacZTRDistributeConstraintI* ct = MakeQacZTRDistributeConstraintI(manager, newCards, values, newVars);
  if (withLevel) ct->setFilterLevel(static_cast<QacFilterLevel>(level));
  return ct;
}

namespace {
QacZTRConstraintI* build(QacZTRIntVarArray cards, QacZTRIntArray values, QacZTRIntVarArray vars, long level,
                         bool withLevel) {
  if (values._getSize() == 0) return cards._getManagerI()->getTrueConstraint();
  return QacNewDistribute(cards, values, vars, level, withLevel);
}

QacZTRIntArray firstValues(QacZTRIntVarArray cards) {
  QacZTRIntArray values;
  const long m = cards._getSize();
  values._ctor(cards._getManagerI(), m, 0L);
  for (long k = 0; k < m; ++k) values[k] = k;
  return values;
}
}  // namespace

QacZTRConstraintI* QacDistribute(QacZTRIntVarArray cards, QacZTRIntArray values, QacZTRIntVarArray vars, long level) {
  return build(cards, values, vars, level, true);
}
QacZTRConstraintI* QacDistribute(QacZTRIntVarArray cards, QacZTRIntArray values, QacZTRIntVarArray vars) {
  return build(cards, values, vars, 0, false);
}
QacZTRConstraintI* QacDistribute(QacZTRIntVarArray cards, QacZTRIntVarArray vars, long level) {
  if (cards._getSize() == 0) return cards._getManagerI()->getTrueConstraint();
  return build(cards, firstValues(cards), vars, level, true);
}
QacZTRConstraintI* QacDistribute(QacZTRIntVarArray cards, QacZTRIntVarArray vars) {
  if (cards._getSize() == 0) return cards._getManagerI()->getTrueConstraint();
  return build(cards, firstValues(cards), vars, 0, false);
}
QacZTRConstraintI* QacDistribute(QacZTRIntVarArray cards, QacZTRIntArray values, QacZTRIntVarArray vars, long level,
                                 long) {
  return build(cards, values, vars, level, true);
}
