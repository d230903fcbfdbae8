#include "engine/core/count/nvalue.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/core/alldiff/alldiff.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/count/distribute.h"
#include "engine/core/count/domain_union.h"
#include "engine/core/globals/domain_walk.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/sums/array_sum.h"
#include "engine/core/util/usage_error.h"
#include "engine/core/vars/int_handles.h"
#include "engine/core/vars/int_set.h"
#include "engine/core/vars/iterators.h"

namespace {
using QacZTRNValueVarDemonI = QacZTRIndexDemonI<QacZTRNValueConstraintI, &QacZTRNValueConstraintI::varDemon>;
using QacZTRNValueNRangeDemonI = QacZTRMemberDemonI<QacZTRNValueConstraintI, &QacZTRNValueConstraintI::nRangeDemon>;

template <class F>
void forEachIn(const QacZTRIntSetI* set, F f) {
  for (long p = set->getNextHigherIndex(-1); p >= 0; p = set->getNextHigherIndex(p)) f(set->getValue(p));
}

// Whether two domains share a value: the larger one is walked.
bool DomainIntersect(const QacZTRIntVarI* x, const QacZTRIntVarI* y) {
  if (y->getSize() > x->getSize()) std::swap(x, y);
  bool shared = false;
  QacForEachValue(x, [&](long v) {
    shared = y->isInDomain(v);
    return !shared;
  });
  return shared;
}
}  // namespace

QacZTRNValueConstraintI::QacZTRNValueConstraintI(QacZTRIntVarI* n, long nbVars, QacZTRIntVarI* const* vars)
    : QacZTRConstraintWithFilterI(n->getManager(), QacDistributeCt, QacFilterBasic), _n(n), _nbVars(nbVars),
      _vars(QacHeapArray<QacZTRIntVarI*>(n->getManager(), nbVars > 0 ? nbVars : 1)), _nbUnboundVars(nbVars) {
  for (long i = 0; i < nbVars; ++i) _vars[i] = vars[i];
}

void QacZTRNValueConstraintI::setRev(long* field, long value) {
  if (*field == value) return;
  _manager->saveValue(field);
  *field = value;
}

long QacZTRNValueConstraintI::indexOf(long v) const {
  if (!_values) return v - _minValue;
  return std::lower_bound(_values, _values + _nbValues, v) - _values;
}

long QacZTRNValueConstraintI::usedCount() const {
  return sets() ? _usedValues->getSize() : _nbUsedValues;
}

long QacZTRNValueConstraintI::unboundCount() const {
  return sets() ? _nbVars - _boundVars->getSize() : _nbUnboundVars;
}

void QacZTRNValueConstraintI::countingDomainUnion() {
  QacZTRManagerI* m = _manager;
  std::vector<long> all;
  for (long i = 0; i < _nbVars; ++i) QacForEachValue(_vars[i], [&](long v) {
      all.push_back(v);
      return true;
    });
  std::sort(all.begin(), all.end());
  std::vector<long> values, counts;
  for (long v : all) {
    if (values.empty() || values.back() != v) {
      values.push_back(v);
      counts.push_back(0);
    }
    ++counts.back();
  }
  const long V = static_cast<long>(values.size());
  _nbValues = V;
  _cardMin = QacHeapArray<long>(m, V > 0 ? V : 1);
  _cardMax = QacHeapArray<long>(m, V > 0 ? V : 1);
  long largest = 0;
  for (long f = 0; f < V; ++f) {
    _cardMax[f] = counts[f];
    largest = std::max(largest, counts[f]);
  }
  setRev(&_maxCardMax, -largest);
  if (V == 0) return;
  _minValue = values[0];
  if (values[V - 1] - values[0] < V) {
    _values = nullptr;
    if (sets()) {
      _usedValues = new (m) QacZTRIntSetI(m, values[0], values[V - 1], 0);
      _valueScratch = new (m) QacZTRIntSetI(m, values[0], values[V - 1], 0);
    }
  } else {
    _values = QacHeapArray<long>(m, V);
    std::copy(values.begin(), values.end(), _values);
    if (sets()) {
      _usedValues = new (m) QacZTRIntSetI(m, V, _values, 0);
      _valueScratch = new (m) QacZTRIntSetI(m, V, _values, 0);
    }
  }
}

void QacZTRNValueConstraintI::post() {
  initFilterLevel();
  _postedLevel = getFilterLevel();
  _firstPropagation = 1;
  _groupArraysAllocated = 0;
  _nGroups = -1;
  countingDomainUnion();
  if (sets()) {
    _boundVars = new (_manager) QacZTRIntSetI(_manager, 0, _nbVars - 1, 0);
    _noIntersectVars = new (_manager) QacZTRIntSetI(_manager, 0, _nbVars - 1, 0);
    if (_postedLevel >= QacFilterExtended) _collectedVars = new (_manager) QacZTRIntSetI(_manager, 0, _nbVars - 1, 0);
  }
  for (long i = 0; i < _nbVars; ++i)
    if (!_vars[i]->isBound()) _vars[i]->whenDomain(new (_manager) QacZTRNValueVarDemonI(this, i, "QacZTRNValueVarDemon"));
  if (!_n->isBound()) _n->whenRange(new (_manager) QacZTRNValueNRangeDemonI(this, "QacZTRNValueNRangeDemon"));
}

void QacZTRNValueConstraintI::propagate() {
  if (_firstPropagation) {
    setRev(&_firstPropagation, 0);
    initialPropagate();
  }
  if (isInhibited()) return;
  incrementalPropagate();
}

void QacZTRNValueConstraintI::oneValue() {
  for (long i = 1; i < _nbVars; ++i) _manager->add(QacEq(_vars[i], _vars[0]));
  _manager->inhibit(this);
}

void QacZTRNValueConstraintI::checkAllDiff() {
  if (_n->getMax() < _nbVars) return;
  for (long f = 0; f < _nbValues; ++f)
    if (_cardMax[f] > 1) return;
  QacZTRIntVarI** copy = QacHeapArray<QacZTRIntVarI*>(_manager, _nbVars);
  std::copy(_vars, _vars + _nbVars, copy);
  _manager->inhibit(this);
  _manager->add(QacAllDiff(_manager, _nbVars, copy));
  _n->setValue(_nbVars);
}

void QacZTRNValueConstraintI::initialPropagate() {
  _maxGroups = std::min(_nbVars, _nbValues);
  _n->setRange(1, _maxGroups);
  if (_n->getMax() == 1) oneValue();
  if (isInhibited()) return;
  checkAllDiff();
  if (isInhibited()) return;
  long used = 0, unbound = _nbVars;
  for (long i = 0; i < _nbVars; ++i) {
    if (!_vars[i]->isBound()) continue;
    const long v = _vars[i]->getValue(), f = indexOf(v);
    if (sets()) _boundVars->add(i);
    if (_cardMin[f] == 0) {
      if (sets()) _usedValues->add(v);
      ++used;
    }
    setRev(&_cardMin[f], _cardMin[f] + 1);
    --unbound;
  }
  setRev(&_nbUsedValues, used);
  setRev(&_nbUnboundVars, unbound);
  setRev(&_nbLostValues, 0);
  if (used < _n->getMin()) nMin(_n->getMin());
  if (used > 0) setRev(&_newUsedValue, 1);
  setRev(&_dirty, 1);
}

void QacZTRNValueConstraintI::varDemon(long index) {
  if (isInhibited() || _firstPropagation) return;
  if (_nGroups >= 0) setRev(&_nGroups, -_nGroups - 1);
  QacZTRIntVarI* x = _vars[index];
  if (x->isBound()) {
    incrCardMin(x->getValue());
    if (sets())
      _boundVars->add(index);
    else
      setRev(&_nbUnboundVars, _nbUnboundVars - 1);
    setRev(&_dirty, 1);
  }
  QacDeltaIteratorI* it = x->getDeltaIterator(_manager->_deltaMemory);
  long v;
  while (it && it->next(v)) decrCardMax(v);
  push();
}

void QacZTRNValueConstraintI::incrCardMin(long v) {
  const long f = indexOf(v);
  if (_cardMin[f] == 0) {
    if (sets())
      _usedValues->add(v);
    else
      setRev(&_nbUsedValues, _nbUsedValues + 1);
    setRev(&_newUsedValue, 1);
    setRev(&_dirty, 1);
  }
  if (_cardMin[f] + 1 > _cardMax[f]) fail();
  setRev(&_cardMin[f], _cardMin[f] + 1);
}

void QacZTRNValueConstraintI::decrCardMax(long v) {
  const long f = indexOf(v);
  if (_maxCardMax > 0 && _maxCardMax == _cardMax[f]) setRev(&_maxCardMax, -_maxCardMax);
  if (_cardMax[f] - 1 < _cardMin[f]) fail();
  setRev(&_cardMax[f], _cardMax[f] - 1);
  if (_cardMax[f] == 0) {
    setRev(&_nbLostValues, _nbLostValues + 1);
    setRev(&_dirty, 1);
  }
}

void QacZTRNValueConstraintI::nRangeDemon() {
  if (isInhibited() || _firstPropagation) return;
  if (_n->getMax() == 1) {
    oneValue();
    return;
  }
  if (_n->getMin() > _n->getOldMin()) setRev(&_nMinRaised, 1);
  if (_n->getMax() < _n->getOldMax()) setRev(&_nMaxLowered, 1);
  push();
}

void QacZTRNValueConstraintI::incrementalPropagate() {
  if (_maxCardMax < 0) {
    const long bound = computeNMinFromCardMax();
    if (bound > _n->getMin()) _n->setMin(bound);
  }
  const long K = usedCount(), U = unboundCount();
  if (_dirty) {
    const bool newUsed = _newUsedValue != 0;
    setRev(&_newUsedValue, 0);
    setRev(&_dirty, 0);
    const long lower = std::max(getNGroups(), K), upper = std::min(K + U, _nbValues - _nbLostValues);
    if (upper < _n->getMax()) {
      _n->setRange(lower, upper);
    } else {
      if (lower > _n->getMin()) _n->setMin(lower);
      if (newUsed) nMax(_n->getMax());
    }
  } else {
    if (_allDiffRequested) {
      setAllDiff();
      return;
    }
    const long m = _n->getMin();
    const bool raised = _nMinRaised != 0;
    if (raised) {
      setRev(&_nMinRaised, 0);
      nMin(m);
    }
    if (isInhibited()) return;
    const long M = _n->getMax();
    if (_nMaxLowered) {
      setRev(&_nMaxLowered, 0);
      nMax(M);
      if (m == M) removeExtraValuesFromGroups();
    } else if (m == M && raised) {
      removeExtraValuesFromGroups();
    }
  }
  if (!isInhibited() && (unboundCount() == 0 || usedCount() == _nbValues)) _manager->inhibit(this);
}

void QacZTRNValueConstraintI::nMin(long t) {
  if (_dirty) {
    push();
    return;
  }
  const long K = usedCount(), U = unboundCount();
  if (K >= t) return;
  const long d = t - K;
  if (_nbValues - _nbLostValues - K < d || U < d) fail();
  if (d == U) {
    if (d == 1) {
      for (long i = 0; i < _nbVars; ++i)
        if (!_vars[i]->isBound()) removeUsedValues(_vars[i]);
      return;
    }
    setRev(&_allDiffRequested, 1);
    _n->setValue(t);
    push();
    return;
  }
  if (t + _nbLostValues == _nbValues) {
    for (long f = 0; f < _nbValues; ++f) {
      if (_cardMin[f] != 0 || _cardMax[f] != 1) continue;
      const long v = valueAt(f);
      for (long i = 0; i < _nbVars; ++i)
        if (_vars[i]->isInDomain(v)) _vars[i]->setValue(v);
    }
    push();
  }
}

void QacZTRNValueConstraintI::setAllDiff() {
  if (_dirty) {
    push();
    return;
  }
  const long t = _n->getMin(), K = usedCount(), U = unboundCount();
  if (K < t) {
    if (_nbValues - _nbLostValues - K < t - K || U < t - K) fail();
    if (t - K == U && U != 1) {
      QacZTRIntVarI** free = QacHeapArray<QacZTRIntVarI*>(_manager, U);
      long count = 0;
      for (long i = 0; i < _nbVars; ++i)
        if (!_vars[i]->isBound()) {
          removeUsedValues(_vars[i]);
          free[count++] = _vars[i];
        }
      _manager->inhibit(this);
      _manager->add(QacAllDiff(_manager, count, free));
    }
  }
  setRev(&_allDiffRequested, 0);
}

void QacZTRNValueConstraintI::removeUsedValues(QacZTRIntVarI* x) {
  if (sets()) {
    forEachIn(_usedValues, [&](long v) { x->removeValue(v); });
    return;
  }
  for (long f = 0; f < _nbValues; ++f)
    if (_cardMin[f] > 0) x->removeValue(valueAt(f));
}

void QacZTRNValueConstraintI::removeFreeValuesForAllVars() {
  for (long f = 0; f < _nbValues; ++f) {
    if (_cardMin[f] != 0 || _cardMax[f] == 0) continue;
    const long v = valueAt(f);
    for (long i = 0; i < _nbVars; ++i) _vars[i]->removeValue(v);
  }
}

bool QacZTRNValueConstraintI::intersectsUsedValues(const QacZTRIntVarI* x) const {
  bool meets = false;
  forEachIn(_usedValues, [&](long v) { meets = meets || x->isInDomain(v); });
  return meets;
}

void QacZTRNValueConstraintI::nMax(long t) {
  const long K = usedCount(), U = unboundCount();
  if (t < K) fail();
  if (t == K) {
    removeFreeValuesForAllVars();
  } else if (sets() && t == K + 1 && U > 1) {
    manageIntersect();
    if (!_noIntersectVars->isEmpty()) {
      if (!_valueScratch->isEmpty()) {
        bool removed = false;
        for (long f = 0; f < _nbValues; ++f) {
          const long v = valueAt(f);
          if (_cardMin[f] != 0 || _cardMax[f] == 0 || _valueScratch->isIn(v)) continue;
          for (long i = 0; i < _nbVars; ++i)
            if (_vars[i]->isInDomain(v)) {
              _vars[i]->removeValue(v);
              removed = true;
            }
        }
        _valueScratch->empty();
        if (removed) {
          push();
          return;
        }
      } else if (_postedLevel >= QacFilterExtended) {
        minimumDegreePruning();
      }
    }
  }
  push();
}

void QacZTRNValueConstraintI::manageIntersect() {
  _noIntersectVars->empty();
  long smallest = -1;
  for (long i = 0; i < _nbVars; ++i) {
    const QacZTRIntVarI* x = _vars[i];
    if (x->isBound() || intersectsUsedValues(x)) continue;
    _noIntersectVars->add(i);
    if (smallest < 0 || x->getSize() < _vars[smallest]->getSize()) smallest = i;
  }
  if (smallest < 0) return;
  _valueScratch->empty();
  QacForEachValue(_vars[smallest], [&](long v) {
    _valueScratch->add(v);
    return true;
  });
  forEachIn(_noIntersectVars, [&](long i) {
    if (i == smallest) return;
    for (long f = 0; f < _nbValues; ++f) {
      const long v = valueAt(f);
      if (_valueScratch->isIn(v) && !_vars[i]->isInDomain(v)) _valueScratch->remove(v);
    }
  });
}

void QacZTRNValueConstraintI::degreeMinVarCollect(long index) {
  _collectedVars->add(index);
  _noIntersectVars->remove(index);
  QacForEachValue(_vars[index], [&](long v) {
    _valueScratch->add(v);
    return true;
  });
  long* members = static_cast<long*>(_manager->getAnyTmpArray(_nbVars));
  long count = 0;
  forEachIn(_noIntersectVars, [&](long j) { members[count++] = j; });
  for (long t = 0; t < count; ++t)
    if (DomainIntersect(_vars[index], _vars[members[t]])) _noIntersectVars->remove(members[t]);
  _manager->returnAnyTmpArray(members);
}

void QacZTRNValueConstraintI::minimumDegreePruning() {
  _collectedVars->empty();
  _valueScratch->empty();
  while (!_noIntersectVars->isEmpty()) {
    long best = -1, bestCount = 0;
    forEachIn(_noIntersectVars, [&](long i) {
      long disjoint = 0;
      forEachIn(_noIntersectVars, [&](long j) {
        if (j != i && !DomainIntersect(_vars[i], _vars[j])) ++disjoint;
      });
      if (best < 0 || disjoint < bestCount) {
        best = i;
        bestCount = disjoint;
      }
    });
    degreeMinVarCollect(best);
  }
  const long bound = _collectedVars->getSize() + usedCount();
  if (bound > _n->getMin()) _n->setMin(bound);
  if (!_valueScratch->isEmpty()) {
    for (long i = 0; i < _nbVars; ++i) {
      QacZTRIntVarI* x = _vars[i];
      if (x->isBound()) continue;
      QacForEachValue(x, [&](long v) {
        if (!_usedValues->isIn(v) && !_valueScratch->isIn(v)) x->removeValue(v);
        return true;
      });
    }
  }
  _valueScratch->empty();
}

long QacZTRNValueConstraintI::computeNMinFromCardMax() {
  long* sorted = static_cast<long*>(_manager->lockAnyArray(_nbValues > 0 ? _nbValues : 1));
  std::copy(_cardMax, _cardMax + _nbValues, sorted);
  std::sort(sorted, sorted + _nbValues);
  setRev(&_maxCardMax, _nbValues > 0 ? sorted[_nbValues - 1] : 0);
  long answer = 0;
  if (_nbVars > 0 && _nbValues > 0) {
    long sum = 0;
    for (long f = _nbValues - 1; f >= 0 && sum < _nbVars; --f) {
      sum += sorted[f];
      ++answer;
    }
  }
  _manager->unlockArray();
  return answer;
}

long QacZTRNValueConstraintI::getNGroups() {
  if (_nGroups >= 0) return _nGroups;
  if (!_groupArraysAllocated) {
    _groupMin = QacHeapArray<long>(_manager, _maxGroups > 0 ? _maxGroups : 1);
    _groupMax = QacHeapArray<long>(_manager, _maxGroups > 0 ? _maxGroups : 1);
    setRev(&_groupArraysAllocated, 1);
  }
  if (_nbVars == 0) {
    setRev(&_nGroups, 0);
    return 0;
  }
  long* order = static_cast<long*>(_manager->lockAnyArray(_nbVars));
  for (long i = 0; i < _nbVars; ++i) order[i] = i;
  std::sort(order, order + _nbVars, [&](long a, long b) { return _vars[a]->getMin() < _vars[b]->getMin(); });
  long groups = 0, start = 0;
  long h = _vars[order[0]]->getMax(), g = _vars[order[0]]->getMin();
  // Closes the group of positions start .. end-1; c is the minimum of the
  // variable that closes it (none for the last group).
  auto close = [&](long end, bool last, long c) {
    long lo = _vars[order[start]]->getMin(), hi = _vars[order[start]]->getMax();
    for (long p = start; p < end; ++p) {
      const QacZTRIntVarI* x = _vars[order[p]];
      hi = std::min(hi, x->getMax());
      if (last || x->getMax() < c) lo = std::max(lo, x->getMin());
    }
    if (groups < _maxGroups) {
      _groupMin[groups] = lo;
      _groupMax[groups] = hi;
    }
    ++groups;
  };
  for (long p = 1; p < _nbVars; ++p) {
    const long a = _vars[order[p]]->getMin(), b = _vars[order[p]]->getMax();
    const long g2 = std::max(g, a), h2 = std::min(h, b);
    if (g2 <= h2) {
      g = g2;
      h = h2;
      continue;
    }
    close(p, false, a);
    start = p;
    g = a;
    h = b;
  }
  close(_nbVars, true, 0);
  _manager->unlockArray();
  setRev(&_nGroups, groups);
  return groups;
}

void QacZTRNValueConstraintI::removeExtraValuesFromGroups() {
  // The intervals are plain: recomputed here, they belong to this branch.
  if (_nGroups >= 0) setRev(&_nGroups, -_nGroups - 1);
  const long G = getNGroups();
  if (_n->getMax() < G) fail();
  if (_n->getMax() != G || _n->getMin() != G || G > _maxGroups) return;
  for (long i = 0; i < _nbVars; ++i) _vars[i]->setRange(_groupMin[0], _groupMax[G - 1]);
  for (long t = 0; t + 1 < G; ++t) {
    const long lo = _groupMax[t] + 1, hi = _groupMin[t + 1] - 1;
    if (lo > hi) continue;
    for (long i = 0; i < _nbVars; ++i) _vars[i]->removeInterval(lo, hi);
  }
}

bool QacZTRNValueConstraintI::isViolated() const {
  if (isInhibited() || _postedLevel < 0) return false;
  return _n->getMax() < usedCount() || _n->getMin() > _nbValues - _nbLostValues;
}

void QacZTRNValueConstraintI::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "--- QacNValue " << "_n=" << *_n << " _nbVars=" << _nbVars << " _nbValues=" << _nbValues << "\n\n---\n";
}

// ---------------------------------------------------------------------------

QacZTRNValueNaiveConstraintI::QacZTRNValueNaiveConstraintI(QacZTRIntVarI* n, long nbVars, QacZTRIntVarI** vars)
    : QacZTRConstraintWithFilterI(n->getManager(), QacDistributeCt, QacFilterBasic), _n(n), _nbVars(nbVars),
      _vars(vars) {}

void QacZTRNValueNaiveConstraintI::post() {
  QacZTRManagerI* m = _manager;
  initFilterLevel();
  long count = 0;
  const long* union_ = QacDomainUnion(m, _vars, _nbVars, count);
  _nbValues = count;
  if (count == 0) return;
  QacZTRIntArray values;
  values._ctor(m, count, union_);
  std::sort(values.getImpl(), values.getImpl() + count);
  QacZTRIntVarArray cards, used, vars;
  cards._ctor(m, count, 0, _nbVars);
  used._ctor(m, count, 0, 1);
  vars._ctor(m, _nbVars);
  for (long i = 0; i < _nbVars; ++i) vars[i] = _vars[i];
  auto** terms = QacHeapArray<QacZTRIntExpI*>(m, count);
  for (long f = 0; f < count; ++f) {
    QacZTRIntExp taken(QacZTRConstraint(QacNeqCst(cards[f], 0)));
    add(QacEq(used[f], taken.getImpl()));
    terms[f] = used[f];
  }
  add(QacEq(QacSum(m, count, terms), _n));
  auto* distribute = MakeQacZTRDistributeConstraintI(m, cards, values, vars);
  distribute->setFilterLevel(getFilterLevel());
  addFilterLevelCt(distribute);
}

void QacZTRNValueNaiveConstraintI::propagate() { _n->setRange(1, std::min(_nbValues, _nbVars)); }

void QacZTRNValueNaiveConstraintI::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "QacNValue(" << static_cast<const void*>(this) << ") ";
}

// ---------------------------------------------------------------------------

namespace {
void checkLevel(QacZTRManagerI* m, long level, const char* where) {
  if (static_cast<uint32_t>(level) > 3) m->getErrorReporter()->error(44, "bad event", where, int64_t(level));
}
}  // namespace

QacZTRConstraintI* QacNValue(QacZTRIntVarI* n, QacZTRIntVarArray vars, long level) {
  checkLevel(n->getManager(), level, "CountDifferent");
  auto* ct = new (n->getManager()) QacZTRNValueConstraintI(n, vars._getSize(), vars.getImpl());
  ct->setFilterLevel(static_cast<QacFilterLevel>(level));
  return ct;
}

QacZTRConstraintI* QacNValue(QacZTRIntVarI* n, QacZTRIntVarArray vars) { return QacNValue(n, vars, 2); }

QacZTRIntVarI* QacCountDifferent(QacZTRIntVarArray vars, long level) {
  QacZTRManagerI* m = vars._getManagerI();
  checkLevel(m, level, "CountDifferent");
  QacZTRIntVar n;
  n._ctor(m, 0, vars._getSize());
  m->add(QacNValue(n.getVarImpl(), vars, level));
  return n.getVarImpl();
}

QacZTRIntVarI* QacCountDifferent(QacZTRIntVarArray vars) { return QacCountDifferent(vars, 2); }

QacZTRConstraintI* QacNValueBasic(QacZTRIntVarI* n, QacZTRIntVarArray vars, long level) {
  checkLevel(n->getManager(), level, "QacNValueBasic");
  auto* ct = new (n->getManager()) QacZTRNValueNaiveConstraintI(n, vars._getSize(), vars.getImpl());
  ct->setFilterLevel(static_cast<QacFilterLevel>(level));
  return ct;
}

QacZTRConstraintI* QacNValueBasic(QacZTRIntVarI* n, QacZTRIntVarArray vars) { return QacNValueBasic(n, vars, 0); }

long QacZTRNValueCheck(QacZTRIntVarI* n, QacZTRIntVarArray vars) {
  const long count = vars._getSize();
  std::vector<long> values;
  values.reserve(count);
  for (long i = 0; i < count; ++i) {
    if (!vars[i]->isBound()) return 0;
    values.push_back(vars[i]->getValue());
  }
  std::sort(values.begin(), values.end());
  long c = count > 0 ? 1 : 0;
  for (long i = 1; i < count; ++i)
    if (values[i] != values[i - 1] && ++c > n->getMax()) return -1;
  return c < n->getMin() || c > n->getMax() ? -1 : 1;
}
