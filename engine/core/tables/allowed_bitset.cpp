#include "engine/core/tables/allowed_bitset.h"

#include <algorithm>
#include <ostream>

#include "engine/core/globals/domain_walk.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/tables/bit_sets.h"
#include "engine/core/tables/tuple_set.h"
#include "engine/core/util/int_hash.h"
#include "engine/core/vars/iterators.h"

namespace {
double productOfSizes(QacZTRIntVarI* const* vars, long n) {
  double p = 1.0;
  for (long i = 0; i < n; ++i) p *= static_cast<double>(vars[i]->getSize());
  return p;
}
}  // namespace

// ------------------------------------------------------------ shared part

QacZTRAllowedTableBaseI::QacZTRAllowedTableBaseI(QacZTRManagerI* manager, QacZTRIntVarI* const* vars, long n,
                                                 QacZTRECSetOfSharedTupleI* set)
    : QacZTRConstraintI(manager), _set(set), _vars(QacHeapArray<QacZTRIntVarI*>(manager, n)), _n(n) {
  for (long i = 0; i < n; ++i) _vars[i] = vars[i];
  _sortedValues = QacHeapArray<long*>(manager, n);
  _hashes = QacHeapArray<QacZTRNewHashTable*>(manager, n);
  _offsets = QacHeapArray<long>(manager, n);
  _valueCounts = QacHeapArray<long>(manager, n);
}

long QacZTRAllowedTableBaseI::getIndexOfValue(long i, long v) const {
  if (_hashes[i]) {
    const int64_t d = _hashes[i]->getValue(v);
    return d == QacZTRHashEmpty ? -1 : d;
  }
  const long x = v - _offsets[i];
  return (x < 0 || x >= _valueCounts[i]) ? -1 : x;
}

long QacZTRAllowedTableBaseI::IsTupleValid(QacZTRIntVarI* const* vars, long n, const long* tuple) {
  for (long i = 0; i < n; ++i)
    if (!vars[i]->isInDomain(tuple[i])) return 0;
  return 1;
}

long QacZTRAllowedTableBaseI::isTupleValid(const long* tuple) const { return IsTupleValid(_vars, _n, tuple); }

void QacZTRAllowedTableBaseI::prepropagateRanges() {
  for (long i = 0; i < _n; ++i) {
    const QacZTRNewHashTable* map = _set->_valueIndexes[i]->_valueMap;
    if (map->getCount() == 0) fail();
    _vars[i]->setRange(map->getMinKey(), map->getMaxKey());
  }
}

// Walks whichever is smaller, the domain or the position's distinct values,
// so that a wide domain over few values costs the values only.
void QacZTRAllowedTableBaseI::prepropagateHoles() {
  std::vector<long> keys;
  for (long i = 0; i < _n; ++i) {
    QacZTRIntVarI* x = _vars[i];
    const QacZTRNewHashTable* map = _set->_valueIndexes[i]->_valueMap;
    const long distinct = map->getCount();
    if (x->getSize() <= distinct) {
      QacForEachValue(x, [&](long v) {
        if (map->getValue(v) == QacZTRHashEmpty) x->removeValue(v);
        return true;
      });
      continue;
    }
    keys.clear();
    for (const QacZTRECSharedTupleI* t = _set->_tuples; t; t = t->_nextInList) {
      if (map->getValue(t->_values[i]) == static_cast<long>(keys.size())) keys.push_back(t->_values[i]);
    }
    std::sort(keys.begin(), keys.end());
    for (size_t r = 0; r + 1 < keys.size(); ++r)
      if (keys[r] + 1 < keys[r + 1]) x->removeInterval(keys[r] + 1, keys[r + 1] - 1);
  }
}

void QacZTRAllowedTableBaseI::numberValidTuples(std::vector<const long*>& valid) {
  valid.clear();
  for (const QacZTRECSharedTupleI* t = _set->_tuples; t; t = t->_nextInList)
    if (isTupleValid(t->_values)) valid.push_back(t->_values);
  if (valid.empty()) fail();
  std::vector<long> values;
  for (long i = 0; i < _n; ++i) {
    values.clear();
    for (const long* t : valid)
      if (values.empty() || values.back() != t[i]) values.push_back(t[i]);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    const long k = static_cast<long>(values.size());
    const double span = static_cast<double>(values[k - 1]) - static_cast<double>(values[0]);
    if (span > 100.0 * static_cast<double>(k)) {
      _sortedValues[i] = QacHeapArray<long>(_manager, k);
      _hashes[i] = new (_manager) QacZTRNewHashTable(_manager, k);
      for (long r = 0; r < k; ++r) {
        _sortedValues[i][r] = values[r];
        _hashes[i]->add(values[r], r);
      }
      _valueCounts[i] = k;
    } else {
      _offsets[i] = values[0];
      _valueCounts[i] = values[k - 1] - values[0] + 1;
    }
    QacZTRIntVarI* x = _vars[i];
    x->setMin(values[0]);
    x->setMax(values[k - 1]);
    for (long r = 0; r + 1 < k; ++r)
      if (values[r] + 1 < values[r + 1]) x->removeInterval(values[r] + 1, values[r + 1] - 1);
  }
}

bool QacZTRAllowedTableBaseI::coversAllCombinations(const std::vector<const long*>& valid) const {
  const double combinations = productOfSizes(_vars, _n);
  if (combinations > static_cast<double>(valid.size())) return false;
  std::vector<const long*> sorted(valid);
  const long n = _n;
  auto less = [n](const long* a, const long* b) { return std::lexicographical_compare(a, a + n, b, b + n); };
  std::sort(sorted.begin(), sorted.end(), less);
  long distinct = 0;
  for (size_t j = 0; j < sorted.size(); ++j)
    if (j == 0 || less(sorted[j - 1], sorted[j])) ++distinct;
  return static_cast<double>(distinct) >= combinations;
}

QacIDemonI* QacZTRAllowedBitSetCtIVarDomain(QacZTRManagerI* manager, QacZTRAllowedBitSetCtI* constraint, long i) {
  return new (manager) QacZTRIndexDemonI<QacZTRAllowedBitSetCtI, &QacZTRAllowedBitSetCtI::varDemon>(
      constraint, i, "QacZTRAllowedBitSetCtIVarDomain");
}

QacIDemonI* QacZTRAllowedTinyBitSetCtIVarDomain(QacZTRManagerI* manager, QacZTRAllowedTinyBitSetCtI* constraint,
                                                long i) {
  return new (manager) QacZTRIndexDemonI<QacZTRAllowedTinyBitSetCtI, &QacZTRAllowedTinyBitSetCtI::varDemon>(
      constraint, i, "QacZTRAllowedTinyBitSetCtIVarDomain");
}

// ------------------------------------------------------------ general form

QacZTRAllowedBitSetCtI::QacZTRAllowedBitSetCtI(QacZTRManagerI* manager, QacZTRIntVarI* const* vars, long n,
                                               QacZTRECSetOfSharedTupleI* set)
    : QacZTRAllowedTableBaseI(manager, vars, n, set),
      _recorded(QacHeapArray<long>(manager, n)),
      _firstPropagation(manager, 1),
      _lastSizes(QacHeapArray<long>(manager, n)),
      _keep(QacHeapArray<long>(manager, n)) {
  for (long i = 0; i < n && !_sharesVariables; ++i) {
    if (_vars[i]->isBound()) continue;
    const QacZTREventHandlerI* h = _vars[i]->getEventHandler();
    for (long j = 0; j < i; ++j)
      if (!_vars[j]->isBound() && _vars[j]->getEventHandler() == h) _sharesVariables = 1;
  }
}

void QacZTRAllowedBitSetCtI::prepropagate() {
  prepropagateRanges();
  prepropagateHoles();
  firstPropagate(0);
  if (!_entailed) initDeltaStructures();
}

void QacZTRAllowedBitSetCtI::firstPropagate(long) {
  std::vector<const long*> valid;
  numberValidTuples(valid);
  for (long i = 0; i < _n; ++i) _lastSizes[i] = _vars[i]->getSize();
  if (!_sharesVariables && coversAllCombinations(valid)) {
    _entailed = 1;
    return;
  }
  const long t = static_cast<long>(valid.size());
  _table = new (_manager) QacMonotonicSetI(_manager, t);
  _supports = QacHeapArray<QacAbstractStaticBitSet**>(_manager, _n);
  std::vector<std::vector<long>> touched(_n), lastWord(_n);
  for (long i = 0; i < _n; ++i) {
    _supports[i] = QacHeapArray<QacAbstractStaticBitSet*>(_manager, _valueCounts[i]);
    touched[i].assign(_valueCounts[i], 0);
    lastWord[i].assign(_valueCounts[i], -1);
  }
  for (long j = 0; j < t; ++j)
    for (long i = 0; i < _n; ++i) {
      const long x = getIndexOfValue(i, valid[j][i]);
      if (lastWord[i][x] != (j >> 6)) {
        lastWord[i][x] = j >> 6;
        ++touched[i][x];
      }
    }
  for (long j = 0; j < t; ++j)
    for (long i = 0; i < _n; ++i) {
      const long x = getIndexOfValue(i, valid[j][i]);
      QacAbstractStaticBitSet*& s = _supports[i][x];
      if (!s) {
        if (t < 128 * touched[i][x])
          s = new (_manager) QacRandomAccessStaticBitSet(_manager, t);
        else
          s = new (_manager) QacCompactStaticBitSet(_manager, touched[i][x]);
      }
      s->setBitWithIncreasingIndex(j);
    }
}

void QacZTRAllowedBitSetCtI::initDeltaStructures() {
  _buffers = QacHeapArray<long*>(_manager, _n);
  _residues = QacHeapArray<long*>(_manager, _n);
  for (long i = 0; i < _n; ++i) {
    _buffers[i] = QacHeapArray<long>(_manager, _vars[i]->getSize() - 1);
    _recorded[i] = 0;
    _residues[i] = QacHeapArray<long>(_manager, _valueCounts[i]);
  }
}

void QacZTRAllowedBitSetCtI::post() {
  if (_entailed) return;
  _lastBacktrack = _manager->_failStamp;
  for (long i = 0; i < _n; ++i)
    if (!_vars[i]->isBound()) _vars[i]->whenDomain(QacZTRAllowedBitSetCtIVarDomain(_manager, this, i));
}

void QacZTRAllowedBitSetCtI::propagate() {
  if (_firstPropagation.getValue()) {
    if (_entailed) return;
    _firstPropagation.setValue(_manager, 0);
    updateTableFirstPropag();
    for (long i = 0; i < _n; ++i) _recorded[i] = 0;
    reduceDomains();
    return;
  }
  const long changed = updateTable();
  for (long i = 0; i < _n; ++i) _recorded[i] = 0;
  if (changed) reduceDomains();
}

void QacZTRAllowedBitSetCtI::addSupportToMask(const QacAbstractStaticBitSet* support) {
  if (!support) return;
  if (support->hasRandomAccess())
    _table->unionToMask(static_cast<const QacRandomAccessStaticBitSet*>(support));
  else
    _table->unionToMask(static_cast<const QacCompactStaticBitSet*>(support));
}

template <class Values>
void QacZTRAllowedBitSetCtI::maskOfSupports(long i, Values values) {
  _table->emptyMask();
  values([&](long v) {
    const long x = getIndexOfValue(i, v);
    if (x >= 0) addSupportToMask(_supports[i][x]);
    return true;
  });
}

void QacZTRAllowedBitSetCtI::updateTableFirstPropag() {
  for (long i = 0; i < _n; ++i) {
    QacZTRIntVarI* x = _vars[i];
    maskOfSupports(i, [x](auto f) { QacForEachValue(x, f); });
    _table->intersectsWithMask();
    if (_table->isEmpty()) fail();
  }
}

void QacZTRAllowedBitSetCtI::varDemon(long i) {
  if (!touch(i)) return;
  const long limit = _table->getLimit();
  if (limit > 10 || (limit > 1 && !_vars[i]->isBound())) {
    push();
    return;
  }
  for (long j = 0; j < _n; ++j)
    _keep[j] = (j == i || _vars[j]->isNotInQueue()) ? 1 : (_lastSizes[j] == _vars[j]->getSize());
  propagate();
  for (long j = 0; j < _n; ++j)
    if (_sharesVariables || !_keep[j]) _lastSizes[j] = 0;
}

long QacZTRAllowedBitSetCtI::touch(long i) {
  const uint64_t backtracks = _manager->_failStamp;
  if (_lastBacktrack < backtracks) {
    _lastBacktrack = backtracks;
    for (long j = 0; j < _n; ++j) _recorded[j] = _lastSizes[j] = 0;
  } else {
    if (_recorded[i] == ResetMode) return 1;
    if (_lastSizes[i] == _vars[i]->getSize()) return 0;
  }
  QacZTRIntVarI* x = _vars[i];
  if (x->isBound()) {
    _recorded[i] = ResetMode;
    return 1;
  }
  const long s = x->getSize() - _recorded[i];
  if (s <= 1) {
    _recorded[i] = ResetMode;
    return 1;
  }
  QacDeltaIteratorI* it = x->getDeltaIterator(_manager->_deltaMemory);
  long appended = 0;
  long v;
  while (appended < s - 1 && it && it->next(v)) {
    _buffers[i][_recorded[i]++] = v;
    ++appended;
  }
  if (appended == s - 1) _recorded[i] = ResetMode;
  return 1;
}

long QacZTRAllowedBitSetCtI::updateTable() {
  long changed = 0;
  for (long i = 0; i < _n; ++i) {
    if (_recorded[i] != ResetMode || !_vars[i]->isBound()) continue;
    _recorded[i] = 0;
    const long v = _vars[i]->getValue();
    maskOfSupports(i, [v](auto f) { f(v); });
    _table->intersectsWithMask();
    if (_table->isEmpty()) fail();
    changed = 1;
  }
  for (long i = 0; i < _n; ++i) {
    const long c = _recorded[i];
    if (c == 0) continue;
    QacZTRIntVarI* x = _vars[i];
    if (c < x->getSize()) {
      const long* removed = _buffers[i];
      bool anyDense = false;
      for (long r = 0; r < c && !anyDense; ++r) {
        const long k = getIndexOfValue(i, removed[r]);
        anyDense = k >= 0 && _supports[i][k] && _supports[i][k]->hasRandomAccess();
      }
      if (anyDense) {
        maskOfSupports(i, [removed, c](auto f) {
          for (long r = 0; r < c; ++r) f(removed[r]);
        });
        _table->negateMask();
        _table->intersectsWithMask();
      } else {
        long zeros = 0;
        for (long r = 0; r < c; ++r) {
          const long k = getIndexOfValue(i, removed[r]);
          if (k >= 0 && _supports[i][k])
            zeros += _table->intersectWithNegationOf(static_cast<const QacCompactStaticBitSet*>(_supports[i][k]));
        }
        _table->updateNonZeros(zeros);
      }
    } else {
      maskOfSupports(i, [x](auto f) { QacForEachValue(x, f); });
      _table->intersectsWithMask();
    }
    if (_table->isEmpty()) fail();
    _recorded[i] = 0;
    changed = 1;
  }
  return changed;
}

void QacZTRAllowedBitSetCtI::reduceDomains() {
  const uint64_t* words = _table->_words;
  for (long i = 0; i < _n; ++i) {
    QacZTRIntVarI* x = _vars[i];
    if (x->getSize() == 1) continue;
    QacForEachValue(x, [&](long v) {
      const long k = getIndexOfValue(i, v);
      const QacAbstractStaticBitSet* s = k >= 0 ? _supports[i][k] : nullptr;
      if (!s) {
        x->removeValue(v);
        return true;
      }
      long& residue = _residues[i][k];
      if (s->hasRandomAccess()) {
        const auto* dense = static_cast<const QacRandomAccessStaticBitSet*>(s);
        if (words[residue] & dense->_words[residue]) return true;
        const long w = _table->firstIntersectionIndex(dense);
        if (w >= 0)
          residue = w;
        else
          x->removeValue(v);
      } else {
        const auto* compact = static_cast<const QacCompactStaticBitSet*>(s);
        if (compact->_items[residue] & words[compact->_wordNumbers[residue]]) return true;
        const long p = _table->firstIntersectionIndexInCompactSet(compact);
        if (p >= 0)
          residue = p;
        else
          x->removeValue(v);
      }
      return true;
    });
    _lastSizes[i] = x->getSize();
  }
}

// ------------------------------------------------------------ tiny form

QacZTRAllowedTinyBitSetCtI::QacZTRAllowedTinyBitSetCtI(QacZTRManagerI* manager, QacZTRIntVarI* const* vars, long n,
                                                       QacZTRECSetOfSharedTupleI* set)
    : QacZTRAllowedTableBaseI(manager, vars, n, set) {}

void QacZTRAllowedTinyBitSetCtI::prepropagate() {
  prepropagateRanges();
  prepropagateHoles();
  firstPropagate(0);
}

void QacZTRAllowedTinyBitSetCtI::firstPropagate(long) {
  std::vector<const long*> valid;
  numberValidTuples(valid);
  // The builder counted at most 64 valid tuples; domains only shrank since.
  const long t = std::min<long>(static_cast<long>(valid.size()), 64);
  _table = t == 64 ? ~uint64_t(0) : (uint64_t(1) << t) - 1;
  _tableStamp = _manager->_stamp;
  _supports = QacHeapArray<uint64_t*>(_manager, _n);
  for (long i = 0; i < _n; ++i) _supports[i] = QacHeapArray<uint64_t>(_manager, _valueCounts[i]);
  for (long j = 0; j < t; ++j)
    for (long i = 0; i < _n; ++i) _supports[i][getIndexOfValue(i, valid[j][i])] |= uint64_t(1) << j;
  if (coversAllCombinations(valid)) _entailed = 1;
}

void QacZTRAllowedTinyBitSetCtI::post() {
  if (_entailed || _n < 1) return;
  for (long i = 0; i < _n; ++i)
    if (!_vars[i]->isBound()) _vars[i]->whenDomain(QacZTRAllowedTinyBitSetCtIVarDomain(_manager, this, i));
}

long QacZTRAllowedTinyBitSetCtI::intersect(uint64_t m) {
  const uint64_t kept = m & _table;
  if (kept == _table) return 0;
  if (kept == 0) fail();
  if (_tableStamp != _manager->_stamp) {
    _tableStamp = _manager->_stamp;
    _manager->_trail->insertAddressValueInline(reinterpret_cast<void**>(&_table));
  }
  _table = kept;
  return 1;
}

void QacZTRAllowedTinyBitSetCtI::updateTableFirstPropag() {
  for (long i = 0; i < _n; ++i) {
    uint64_t m = 0;
    QacForEachValue(_vars[i], [&](long v) {
      const long k = getIndexOfValue(i, v);
      if (k >= 0) m |= _supports[i][k];
      return true;
    });
    intersect(m);
  }
}

void QacZTRAllowedTinyBitSetCtI::propagate() {
  updateTableFirstPropag();
  reduceDomainsExcept(-1);
}

long QacZTRAllowedTinyBitSetCtI::updateTable(long i) {
  QacZTRIntVarI* x = _vars[i];
  const long size = x->getSize();
  uint64_t m = 0;
  auto add = [&](long v) {
    const long k = getIndexOfValue(i, v);
    if (k >= 0) m |= _supports[i][k];
    return true;
  };
  if (size == 1) {
    add(x->getValue());
  } else if (size <= 32) {
    QacForEachValue(x, add);
  } else {
    QacDeltaIteratorI* it = x->getDeltaIterator(_manager->_deltaMemory);
    long v;
    while (it && it->next(v)) add(v);
    m = ~m;
  }
  return intersect(m);
}

void QacZTRAllowedTinyBitSetCtI::reduceDomainsExcept(long e) {
  for (long i = 0; i < _n; ++i) {
    if (i == e) continue;
    QacZTRIntVarI* x = _vars[i];
    if (x->getSize() == 1) continue;
    QacForEachValue(x, [&](long v) {
      const long k = getIndexOfValue(i, v);
      if (k < 0 || !(_supports[i][k] & _table)) x->removeValue(v);
      return true;
    });
  }
}

void QacZTRAllowedTinyBitSetCtI::varDemon(long i) {
  if (updateTable(i)) reduceDomainsExcept(i);
}
