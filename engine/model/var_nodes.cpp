// Integer and float variable nodes and their builders.
#include "engine/model/var_nodes.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

QacLaIntVar::QacLaIntVar(QacLaModel* m, long lower, long upper, bool isBool, long count, long* values,
                         const char* name)
    : QacLaNodeBase(m, QacLaType::IntVar, isBool ? BoolVarInternal : IntVarInternal, name),
      _lb(lower),
      _ub(upper),
      _count(count),
      _values(values) {}

QacLaIntVar::~QacLaIntVar() { freeDomain(); }

void QacLaIntVar::freeDomain() {
  if (_values) getModel()->freeDomain(_values);
  _values = nullptr;
  _count = 0;
}

void QacLaIntVar::copyOwnedData(QacLaModel* target) {
  if (!_values) return;
  long words = _values[-1];
  long* block = static_cast<long*>(target->allocBlock(sizeof(long) * std::size_t(words)));
  std::memcpy(block, _values - 1, sizeof(long) * std::size_t(words));
  _values = block + 1;
}

void QacLaIntVar::sizeDomain(long n) {
  if (_values && _values[-1] - 1 >= n) {
    _count = n;
    return;
  }
  if (_values) getModel()->freeDomain(_values);
  long* block = static_cast<long*>(getModel()->allocBlock(sizeof(long) * std::size_t(n + 1)));
  block[0] = n + 1;
  _values = block + 1;
  _count = n;
}

long QacLaIntVar::getIndex(long v) const {
  if (_count == 0 || v <= _values[0]) return 0;
  if (v > _values[_count - 1]) return _count;
  return long(std::lower_bound(_values, _values + _count, v) - _values);
}

void QacLaIntVar::emptied() { getModel()->setInconsistent(); }

void QacLaIntVar::materialize() {
  if (_count > 0) return;
  long n = _ub - _lb + 1;
  sizeDomain(n);
  for (long i = 0; i < n; ++i) _values[i] = _lb + i;
}

void QacLaIntVar::remove(long v) {
  if (v < _lb || v > _ub) return;
  materialize();
  long i = getIndex(v);
  if (i >= _count || _values[i] != v) return;
  std::memmove(_values + i, _values + i + 1, sizeof(long) * std::size_t(_count - i - 1));
  --_count;
  if (_count == 0) {
    _ub = _lb - 1;
    emptied();
    return;
  }
  _lb = _values[0];
  _ub = _values[_count - 1];
}

void QacLaIntVar::remove(long count, const long* values) {
  long first = 0, last = count - 1;
  while (first <= last && values[first] < _lb) ++first;
  while (last >= first && values[last] > _ub) --last;
  if (first > last) return;
  materialize();
  for (long i = first; i <= last; ++i) {
    remove(values[i]);
    if (_count == 0) return;
  }
}

void QacLaIntVar::removeInterval(long a, long b) {
  if (a > b || b < _lb || a > _ub) return;
  if (a <= _lb && b >= _ub) {
    freeDomain();
    _ub = _lb - 1;
    emptied();
    return;
  }
  if (a <= _lb) {
    lowerBound(b + 1);
    return;
  }
  if (b >= _ub) {
    upperBound(a - 1);
    return;
  }
  if (_count == 0) {
    long left = a - _lb, right = _ub - b;
    long lb = _lb, ub = _ub;
    sizeDomain(left + right);
    for (long i = 0; i < left; ++i) _values[i] = lb + i;
    for (long i = 0; i < right; ++i) _values[left + i] = b + 1 + i;
    _lb = lb;
    _ub = ub;
    return;
  }
  long k = 0;
  for (long i = 0; i < _count; ++i)
    if (_values[i] < a || _values[i] > b) _values[k++] = _values[i];
  _count = k;
  _lb = _values[0];
  _ub = _values[_count - 1];
}

void QacLaIntVar::setDomain(long lower, long upper) {
  freeDomain();
  _lb = lower;
  _ub = upper;
}

void QacLaIntVar::setDomain(long count, const long* values) {
  if (count == 0) {
    emptied();
    return;
  }
  freeDomain();
  long n;
  _values = getModel()->createDomain(count, values, n);
  _count = n;
  _lb = _values[0];
  _ub = _values[n - 1];
}

void QacLaIntVar::intersect(long count, const long* values) {
  if (_count > 0) {
    long k = 0, j = 0;
    for (long i = 0; i < _count; ++i) {
      while (j < count && values[j] < _values[i]) ++j;
      if (j < count && values[j] == _values[i]) _values[k++] = _values[i];
    }
    if (k == 0) {
      freeDomain();
      _ub = _lb - 1;
      emptied();
      return;
    }
    _count = k;
    _lb = _values[0];
    _ub = _values[k - 1];
    return;
  }
  std::vector<long> kept;
  for (long i = 0; i < count; ++i)
    if (values[i] >= _lb && values[i] <= _ub) kept.push_back(values[i]);
  if (kept.empty()) {
    _ub = _lb - 1;
    emptied();
    return;
  }
  long n;
  _values = getModel()->createDomain(long(kept.size()), kept.data(), n);
  _count = n;
  _lb = _values[0];
  _ub = _values[n - 1];
}

void QacLaIntVar::intersect(const QacLaIntVar* other) {
  if (other->_lb > _lb) lowerBound(other->_lb);
  if (other->_ub < _ub) upperBound(other->_ub);
  if (other->_count > 0 && _lb <= _ub) intersect(other->_count, other->_values);
}

void QacLaIntVar::lowerBound(long v) {
  if (v <= _lb) return;
  _lb = v;
  if (_count > 0) {
    long i = getIndex(v);
    if (i < _count) {
      std::memmove(_values, _values + i, sizeof(long) * std::size_t(_count - i));
      _count -= i;
      _lb = _values[0];
    } else {
      _count = 0;
      _lb = _ub + 1;
    }
  }
  if (_ub < _lb) emptied();
}

void QacLaIntVar::upperBound(long v) {
  if (v >= _ub) return;
  _ub = v;
  if (_count > 0) {
    long i = getIndex(v);
    if (i == 0 && v < _values[0]) {
      _count = 0;
      _ub = _lb - 1;
    } else {
      _count = i + (i < _count && _values[i] == v ? 1 : 0);
      _ub = _values[_count - 1];
    }
  }
  if (_ub < _lb) emptied();
}

bool QacLaIntVar::isInDomain(long v) const {
  if (v < _lb || v > _ub) return false;
  if (_count == 0) return true;
  long i = getIndex(v);
  return i < _count && _values[i] == v;
}

bool QacLaIntVar::canBeEqualTo(const QacLaIntVar* other) const {
  if (_ub < other->_lb || other->_ub < _lb) return false;
  if (_count == 0 || other->_count == 0) return true;
  long i = 0, j = 0;
  while (i < _count && j < other->_count) {
    if (_values[i] == other->_values[j]) return true;
    if (_values[i] < other->_values[j])
      ++i;
    else
      ++j;
  }
  return false;
}

bool QacLaIntVar::containsValueInInterval(long a, long b) const {
  if (b < _lb || a > _ub) return false;
  if (_count == 0) return true;
  const long* p = std::lower_bound(_values, _values + _count, a);
  return p != _values + _count && *p <= b;
}

void QacLaIntVar::display(std::ostream& out) const {
  if (const char* name = getModel()->getName(this)) {
    out << name;
    return;
  }
  out << "IntVar(" << getId() << ")[" << _lb << "..." << _ub << "]";
}

void QacLaFloatVar::display(std::ostream& out) const {
  if (const char* name = getModel()->getName(this)) {
    out << name;
    return;
  }
  out << "FloatVar(" << getId() << ")[" << _lb << "..." << _ub << "]";
}

// ---------------------------------------------------------------------------
// Builders.

long* QacLaModel::createDomain(long count, const long* values, long& outCount) {
  _intScratch.assign(values, values + count);
  if (!std::is_sorted(_intScratch.begin(), _intScratch.end())) std::stable_sort(_intScratch.begin(), _intScratch.end());
  long n = long(std::unique(_intScratch.begin(), _intScratch.end()) - _intScratch.begin());
  long* block = static_cast<long*>(allocBlock(sizeof(long) * std::size_t(n + 1)));
  block[0] = n + 1;
  std::memcpy(block + 1, _intScratch.data(), sizeof(long) * std::size_t(n));
  _intScratch.clear();
  outCount = n;
  return block + 1;
}

void QacLaModel::freeDomain(long* values) { freeBlock(values - 1, sizeof(long) * std::size_t(values[-1])); }

namespace {
QacLaIntVar* makeIntVar(QacLaModel* m, long lower, long upper, long count, const long* values, bool isBool,
                        unsigned subtype, bool persistent, const char* name) {
  long n = 0;
  long* list = count > 0 ? m->createDomain(count, values, n) : nullptr;
  QacLaIntVar* v;
  try {
    v = m->newNode<QacLaIntVar>(lower, upper, isBool, n, list);
  } catch (...) {
    if (list) m->freeDomain(list);
    throw;
  }
  v->setSubtype(subtype);
  m->finishNode(v, name, isBool ? QacLaFlavor::BoolExpr : QacLaFlavor::IntExpr, false, false);
  if (persistent) m->makePersistent(v);
  return v;
}
}  // namespace

QacLaIntVar* QacLaModel::createIntVar(long lower, long upper, long count, const long* values, const char* name) {
  bool isBool = lower >= 0 && upper <= 1;
  return makeIntVar(this, lower, upper, count, values, isBool,
                    isBool ? QacLaIntVar::BoolVarInternal : QacLaIntVar::IntVarInternal, false, name);
}

QacLaIntVar* QacLaModel::createVerbatimIntermediateIntVar(long lower, long upper, long count, const long* values,
                                                          const char* name) {
  return makeIntVar(this, lower, upper, count, values, false, QacLaIntVar::IntVarInternal, false, name);
}

QacLaIntVar* QacLaModel::createPersistentIntVar(long lower, long upper, long count, const long* values,
                                                const char* name) {
  return makeIntVar(this, lower, upper, count, values, false, QacLaIntVar::IntVarPublic, true, name);
}

QacLaIntVar* QacLaModel::createIntermediateBoolVar(long lower, long upper, const char* name) {
  return makeIntVar(this, lower, upper, 0, nullptr, true, QacLaIntVar::BoolVarInternal, false, name);
}

QacLaIntVar* QacLaModel::createPersistentBoolVar(long lower, long upper, const char* name) {
  return makeIntVar(this, lower, upper, 0, nullptr, true, QacLaIntVar::BoolVarPublic, true, name);
}

namespace {
QacLaFloatVar* makeFloatVar(QacLaModel* m, double lower, double upper, unsigned subtype, bool persistent,
                            const char* name) {
  QacLaFloatVar* v = m->newNode<QacLaFloatVar>(lower, upper);
  v->setSubtype(subtype);
  m->finishNode(v, name, QacLaFlavor::FloatExpr, false, false);
  if (persistent) m->makePersistent(v);
  return v;
}
}  // namespace

QacLaFloatVar* QacLaModel::createFloatVar(double lower, double upper, const char* name) {
  return makeFloatVar(this, lower, upper, 1, false, name);
}

QacLaFloatVar* QacLaModel::createPersistentFloatVar(double lower, double upper, const char* name) {
  return makeFloatVar(this, lower, upper, 0, true, name);
}
