#include "engine/core/element/element_const.h"

#include <ostream>

#include "engine/core/globals/domain_walk.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/msort.h"
#include "engine/core/vars/iterators.h"

namespace {
constexpr long IntMax = (long{1} << 53) - 1;

int compareLongs(const void* a, const void* b) {
  const long x = *static_cast<const long*>(a), y = *static_cast<const long*>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

using VarDomainDemon = QacZTRMemberDemonI<QacZTRIncrementalStaticElementEqI,
                                          &QacZTRIncrementalStaticElementEqI::resultChanged>;
using IndexDomainDemon = QacZTRMemberDemonI<QacZTRIncrementalStaticElementEqI,
                                            &QacZTRIncrementalStaticElementEqI::indexChanged>;
using VarValueDemon = QacZTRMemberDemonI<QacZTRStaticElementNEqI, &QacZTRStaticElementNEqI::whenVarValue>;
using IndexValueDemon = QacZTRMemberDemonI<QacZTRStaticElementNEqI, &QacZTRStaticElementNEqI::whenIndexValue>;
}  // namespace

int QacZTRIntCompareElemPair(const void* a, const void* b) {
  const auto* x = static_cast<const QacZTRIntPair*>(a);
  const auto* y = static_cast<const QacZTRIntPair*>(b);
  if (x->_value != y->_value) return x->_value < y->_value ? -1 : 1;
  if (x->_position != y->_position) return x->_position < y->_position ? -1 : 1;
  return 0;
}

// ------------------------------------------------------------ static equality

QacZTRStaticElementEqI::QacZTRStaticElementEqI(QacZTRIntVarI* result, const long* values, QacZTRIntVarI* index,
                                               const char* name, long)
    : QacZTRExprEventHandlerConstraintI(result->getManager()), _result(result), _values(values), _index(index) {
  if (name) setName(name);
}

void QacZTRStaticElementEqI::directPropagate() {
  const long n = size();
  _index->setRange(0, n - 1);
  long* collected = static_cast<long*>(_manager->lockAnyArray(n));
  long count = 0, lo = IntMax, hi = -IntMax;
  QacForEachValue(_index, [&](long p) {
    const long v = _values[p];
    if (_result->isInDomain(v)) {
      collected[count++] = v;
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    } else {
      _index->removeValue(p);
    }
    return true;
  });
  _result->setRange(lo, hi);
  if (count > 1) QacMsortWords(collected, static_cast<uint64_t>(count), 1, compareLongs);
  for (long k = 0; k + 1 < count; ++k)
    if (collected[k] + 1 < collected[k + 1]) _result->removeInterval(collected[k] + 1, collected[k + 1] - 1);
  _manager->unlockArray();
}

void QacZTRStaticElementEqI::post() {
  _result->whenDomain(this);
  _index->whenDomain(this);
}

void QacZTRStaticElementEqI::metaPostDemon(QacZTRDemonI* demon) {
  _result->whenDomain(demon);
  _index->whenDomain(demon);
  _index->setRange(0, size() - 1);
}

long QacZTRStaticElementEqI::searchSupport(long a, long b) const {
  long found = -1;
  QacForEachValueAbove(_index, a, [&](long p) {
    if (p >= b) return false;
    if (p >= 0 && p < size() && _result->isInDomain(_values[p])) {
      found = p;
      return false;
    }
    return true;
  });
  return found;
}

bool QacZTRStaticElementEqI::isViolated() const {
  const long n = size();
  bool violated = true;
  QacForEachValueAbove(_index, -1, [&](long p) {
    if (p >= n) return false;
    if (_result->isInDomain(_values[p])) {
      violated = false;
      return false;
    }
    return true;
  });
  return violated;
}

QacZTRConstraintI* QacZTRStaticElementEqI::makeOpposite() {
  return new (_manager) QacZTRStaticElementNEqI(_index, _values, _result);
}

void QacZTRStaticElementEqI::display(std::ostream& out) const {
  _result->display(out);
  out << " == [";
  for (long p = 0; p < size(); ++p) out << _values[p] << " ";
  out << "][";
  _index->display(out);
  out << "]";
}

// ------------------------------------------------------------ incremental equality

QacZTRIncrementalStaticElementEqI::QacZTRIncrementalStaticElementEqI(QacZTRIntVarI* result, const long* values,
                                                                     QacZTRIntVarI* index, const char* name, long)
    : QacZTRStaticElementEqI(result, values, index, name, 0) {}

void QacZTRIncrementalStaticElementEqI::post() {
  init();
  _result->whenDomain(new (_manager) VarDomainDemon(this, "QacZTRNewIncrementalStaticElementEqVarDomainI"));
  _index->whenDomain(new (_manager) IndexDomainDemon(this, "QacZTRNewIncrementalStaticElementEqIndexDomainI"));
}

void QacZTRIncrementalStaticElementEqI::init() {
  const long n = size();
  long* scratch = static_cast<long*>(_manager->lockAnyArray(3 * n));
  auto* pairs = reinterpret_cast<QacZTRIntPair*>(scratch);
  long* ring = scratch + 2 * n;
  for (long p = 0; p < n; ++p) pairs[p] = {p, _values[p]};
  QacMsortWords(pairs, static_cast<uint64_t>(n), 2, QacZTRIntCompareElemPair);
  for (long a = 0; a < n;) {
    long b = a;
    while (b + 1 < n && pairs[b + 1]._value == pairs[a]._value) ++b;
    for (long k = a; k < b; ++k) ring[pairs[k]._position] = pairs[k + 1]._position;
    ring[pairs[b]._position] = pairs[a]._position;
    a = b + 1;
  }
  _sameValueNext = _manager->expand(n, ring);
  _manager->unlockArray();
  _indexer = _result->getIndexer();
  _supportCount = _indexer->doGetSize();
  _supports = QacHeapArray<long>(_manager, _supportCount);
  for (long k = 0; k < _supportCount; ++k) _supports[k] = -1;
  // Positions in increasing order: the first hit of a value in the index's
  // domain wins; otherwise its highest position.
  for (long p = 0; p < n; ++p) {
    if (!_result->isInDomain(_values[p])) continue;
    long* slot = supportOf(_values[p]);
    if (!slot) continue;
    const bool inIndex = _index->isInDomain(p);
    if (*slot < 0 || (!_index->isInDomain(*slot) && (inIndex || p > *slot))) *slot = p;
  }
}

long* QacZTRIncrementalStaticElementEqI::supportOf(long v) const {
  if (!_indexer) return nullptr;
  const long k = _indexer->doGetIndex(v);
  if (k < 0 || k >= _supportCount) return nullptr;
  long* slot = &_supports[k];
  // An indexer may number a value the result never had; the ring says.
  if (*slot >= 0 && _values[*slot] != v) return nullptr;
  return slot;
}

void QacZTRIncrementalStaticElementEqI::resultChanged() {
  if (_result->isBound()) {
    const long v = _result->getValue();
    if (_index->isBound()) {
      const long p = _index->getValue();
      if (p < 0 || p >= size() || _values[p] != v) fail();
      return;
    }
    long* slot = supportOf(v);
    if (!slot || *slot < 0) {
      directPropagate();
      return;
    }
    const long s = *slot;
    long p = s;
    do {
      const long q = _sameValueNext[p];
      if (q > p) {
        if (q > p + 1) _index->removeInterval(p + 1, q - 1);
      } else {
        _index->setRange(q, p);
      }
      p = q;
    } while (p != s);
    return;
  }
  QacDeltaIteratorI* it = _result->getDeltaIterator(_manager->_deltaMemory);
  long v;
  while (it && it->next(v)) {
    long* slot = supportOf(v);
    if (!slot || *slot < 0) continue;
    const long s = *slot;
    long p = s;
    do {
      _index->removeValue(p);
      p = _sameValueNext[p];
    } while (p != s);
  }
}

void QacZTRIncrementalStaticElementEqI::indexChanged() {
  if (_index->isBound()) {
    const long p = _index->getValue();
    if (p < 0 || p >= size()) fail();
    _result->setValue(_values[p]);
    return;
  }
  QacDeltaIteratorI* it = _index->getDeltaIterator(_manager->_deltaMemory);
  long p;
  while (it && it->next(p)) {
    if (p < 0 || p >= size()) continue;
    const long v = _values[p];
    if (!_result->isInDomain(v)) continue;
    long* slot = supportOf(v);
    if (!slot || *slot != p) continue;
    long q = _sameValueNext[p];
    while (q != p && !_index->isInDomain(q)) q = _sameValueNext[q];
    if (q != p)
      *slot = q;
    else
      _result->removeValue(v);
  }
}

bool QacZTRIncrementalStaticElementEqI::isViolated() const {
  const long n = size();
  const long last = _lastSupport;
  if (last >= 0 && last < n && _index->isInDomain(last) && _result->isInDomain(_values[last])) return false;
  long p = searchSupport(last, n);
  if (p < 0) p = searchSupport(-1, last);
  if (p < 0) return true;
  _lastSupport = p;
  return false;
}

// ------------------------------------------------------------ inequality

QacZTRStaticElementNEqI::QacZTRStaticElementNEqI(QacZTRIntVarI* index, const long* values, QacZTRIntVarI* result)
    : QacZTRConstraintI(result->getManager()), _index(index), _values(values), _result(result) {}

void QacZTRStaticElementNEqI::propagate() {
  _index->setRange(0, QacConstArraySize(_values) - 1);
  if (_result->isBound()) whenVarValue();
  if (_index->isBound()) whenIndexValue();
}

void QacZTRStaticElementNEqI::post() {
  if (!_result->isBound()) _result->whenValue(new (_manager) VarValueDemon(this, "QacZTRStaticElementNEqVarValueI"));
  if (!_index->isBound())
    _index->whenValue(new (_manager) IndexValueDemon(this, "QacZTRStaticElementNEqIndexValueI"));
}

void QacZTRStaticElementNEqI::metaPostDemon(QacZTRDemonI* demon) {
  _result->whenDomain(demon);
  _index->whenDomain(demon);
  _index->setRange(0, QacConstArraySize(_values) - 1);
}

void QacZTRStaticElementNEqI::whenVarValue() {
  const long v = _result->getValue();
  const long n = QacConstArraySize(_values);
  QacForEachValue(_index, [&](long p) {
    if (p >= 0 && p < n && _values[p] == v) _index->removeValue(p);
    return true;
  });
}

void QacZTRStaticElementNEqI::whenIndexValue() {
  const long p = _index->getValue();
  if (p >= 0 && p < QacConstArraySize(_values)) _result->removeValue(_values[p]);
}

bool QacZTRStaticElementNEqI::isViolated() const {
  if (!_result->isBound()) return false;
  const long v = _result->getValue();
  const long n = QacConstArraySize(_values);
  bool violated = true;
  QacForEachValue(_index, [&](long p) {
    if (p >= 0 && p < n && _values[p] != v) {
      violated = false;
      return false;
    }
    return true;
  });
  return violated;
}

QacZTRConstraintI* QacZTRStaticElementNEqI::makeOpposite() {
  const long n = QacConstArraySize(_values);
  if (n <= 6) return new (_manager) QacZTRStaticElementEqI(_result, _values, _index, nullptr, 0);
  return new (_manager) QacZTRIncrementalStaticElementEqI(_result, _values, _index, nullptr, 0);
}

// ------------------------------------------------------------ builders

QacZTRConstraintI* QacElementEqInternal(QacZTRIntVarI* result, const long* values, QacZTRIntVarI* index,
                                        const char* name) {
  QacZTRManagerI* manager = result->getManager();
  if (QacConstArraySize(values) <= 6) return new (manager) QacZTRStaticElementEqI(result, values, index, name, 0);
  return new (manager) QacZTRIncrementalStaticElementEqI(result, values, index, name, 0);
}

QacZTRConstraintI* QacElementNEqInternal(QacZTRIntVarI* result, const long* values, QacZTRIntVarI* index,
                                         const char* name) {
  QacZTRManagerI* manager = result->getManager();
  auto* c = new (manager) QacZTRStaticElementNEqI(index, values, result);
  if (name) c->setName(name);
  return c;
}

QacZTRConstraintI* QacElementEq(QacZTRIntVarI* result, long n, const long* values, QacZTRIntVarI* index,
                                const char* name) {
  return QacElementEqInternal(result, result->getManager()->expand(n, values), index, name);
}

QacZTRConstraintI* QacElementNEq(QacZTRIntVarI* result, long n, const long* values, QacZTRIntVarI* index,
                                 const char* name) {
  return QacElementNEqInternal(result, result->getManager()->expand(n, values), index, name);
}
