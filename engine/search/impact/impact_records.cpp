#include "engine/search/impact/impact_records.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>

#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/iterators.h"
#include "engine/search/impact/impact_estimator.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

double capAtMax(double x) { return x > DBL_MAX ? DBL_MAX : x; }

// x rounded up to k decimals.
double roundUp(double x, int k) {
  const double scale = std::pow(10.0, k);
  return std::ceil(x * scale) / scale;
}

void printName(std::ostream& out, const QacZTRIntVarI* var) {
  const char* name = var->getName();
  out << (name ? name : "<no name>");
}

}  // namespace

// ---------------------------------------------------------------------------
// Value records

QacIntAssignmentImpact::QacIntAssignmentImpact() : _invNbBranches(Inf) {}

void QacIntAssignmentImpact::reset(double x) {
  *this = QacIntAssignmentImpact();
  _restSum = x;
}

void QacIntAssignmentImpact::newVariation(double oldLower, double newLower, double oldUpper, double newUpper) {
  _lowerVariationSum = capAtMax(_lowerVariationSum + (oldLower < newLower ? newLower - oldLower : 0.0));
  _upperVariationSum = capAtMax(_upperVariationSum + (newUpper < oldUpper ? oldUpper - newUpper : 0.0));
}

void QacIntAssignmentImpact::weaken(long n, double factor) {
  if (_nbBranches <= n) return;
  const double scale = factor * _invNbBranches * static_cast<double>(n);
  _restSum *= scale;
  _nbSuccesses *= scale;
  _nbBranches = n;
  _invNbBranches = 1.0 / static_cast<double>(n);
}

void QacIntAssignmentImpact::print(long value, std::ostream& out) const {
  const double rate = _nbBranches < 1 ? 0.0 : roundUp(getSuccessRate(), 2);
  out << "    ." << value << ": " << _nbBranches << " branches, " << static_cast<long>(_nbSuccesses)
      << " success (SR = " << rate << ")";
  const std::streamsize precision = out.precision(7);
  out << ", rest sum  = " << _restSum << ", ";
  out.precision(precision);
  out << std::endl;
}

// ---------------------------------------------------------------------------
// Sorted map

QacMapIntToPtr::QacMapIntToPtr(QacAllocator* alloc) : _alloc(alloc), _size(10) {
  _keys = static_cast<long*>(_alloc->allocBlock(sizeof(long) * 10));
  _records = static_cast<QacIntAssignmentImpact*>(_alloc->allocBlock(sizeof(QacIntAssignmentImpact) * 10));
}

void QacMapIntToPtr::clear() {
  if (_keys) _alloc->freeBlock(_keys, sizeof(long) * static_cast<unsigned long>(_size));
  if (_records) _alloc->freeBlock(_records, sizeof(QacIntAssignmentImpact) * static_cast<unsigned long>(_size));
  _keys = nullptr;
  _records = nullptr;
  _usedSize = 0;
  _size = 0;
}

long QacMapIntToPtr::lowerBound(long key) const {
  long lo = 0, hi = _usedSize;
  while (lo < hi) {
    const long mid = lo + (hi - lo) / 2;
    if (_keys[mid] < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

QacIntAssignmentImpact* QacMapIntToPtr::find(long key) const {
  const long i = lowerBound(key);
  return i < _usedSize && _keys[i] == key ? &_records[i] : nullptr;
}

QacIntAssignmentImpact* QacMapIntToPtr::get(long key) {
  const long i = lowerBound(key);
  if (i < _usedSize && _keys[i] == key) return &_records[i];
  if (_usedSize == _size) extendArray();
  const size_t later = static_cast<size_t>(_usedSize - i);
  std::memmove(_keys + i + 1, _keys + i, later * sizeof(long));
  std::memmove(static_cast<void*>(_records + i + 1), _records + i, later * sizeof(QacIntAssignmentImpact));
  _keys[i] = key;
  _records[i] = QacIntAssignmentImpact();
  ++_usedSize;
  return &_records[i];
}

void QacMapIntToPtr::extendArray() {
  long capacity = static_cast<long>(static_cast<double>(_size) * 1.42);
  if (capacity < _size + 1) capacity = _size + 1;
  if (capacity < 10) capacity = 10;
  auto* keys = static_cast<long*>(_alloc->allocBlock(sizeof(long) * static_cast<unsigned long>(capacity)));
  auto* records = static_cast<QacIntAssignmentImpact*>(
      _alloc->allocBlock(sizeof(QacIntAssignmentImpact) * static_cast<unsigned long>(capacity)));
  if (_usedSize) {
    std::memcpy(keys, _keys, sizeof(long) * static_cast<size_t>(_usedSize));
    std::memcpy(static_cast<void*>(records), _records, sizeof(QacIntAssignmentImpact) * static_cast<size_t>(_usedSize));
  }
  const long used = _usedSize;
  clear();
  _keys = keys;
  _records = records;
  _usedSize = used;
  _size = capacity;
}

void QacMapIntToPtr::print(std::ostream& out) const {
  out << " _usedSize = " << _usedSize << ", _size = " << _size << std::endl;
  for (long i = 0; i < _usedSize; ++i)
    out << "  " << _keys[i] << " : " << static_cast<const void*>(&_records[i]) << std::endl;
}

// ---------------------------------------------------------------------------
// Per-variable record

QacIntVarImpact::QacIntVarImpact(QacIntImpactEstimator* estimator, QacZTRIntVarI* var)
    : _var(var), _values(estimator->getAllocator()),
      _rest(estimator->getDefaultRest() * static_cast<double>(var->getSize())) {}

QacZTRManagerI* QacIntVarImpact::manager() const { return _var->getManager(); }

void QacIntVarImpact::reset(QacIntImpactEstimator* estimator) {
  _values.reset();
  _nbBranches = 0;
  _nbSuccesses = 0;
  _upperVariationCache = 0;
  _lowerVariationCache = 0;
  _changeStamp = static_cast<int64_t>(manager()->getStamp());
  _rest = estimator->getDefaultRest() * static_cast<double>(_var->getSize());
}

double QacIntVarImpact::computeRest(double defaultRest) const {
  const long min = _var->getMin();
  const long max = _var->getMax();
  double sum = 0;
  long counted = 0;
  for (long i = _values.lowerBound(min), n = _values.getUsedSize(); i < n; ++i) {
    const long v = _values.getKey(i);
    if (v > max) break;
    if (!_var->isInDomain(v)) continue;
    sum += _values.getRecord(i).getRestWithFails();
    ++counted;
  }
  return sum + defaultRest * static_cast<double>(_var->getSize() - counted);
}

bool QacIntVarImpact::isRestValid() const { return _rest != -Inf && _changeStamp < _restStamp; }

void QacIntVarImpact::setRest(double rest) {
  QacZTRManagerI* m = manager();
  const auto stamp = static_cast<int64_t>(m->getStamp());
  if (_restStamp != stamp) {
    m->saveValue(&_rest);
    m->saveValue(&_restStamp);
    _restStamp = stamp;
  }
  _rest = rest;
}

double QacIntVarImpact::getValidRest(double defaultRest) {
  if (!isRestValid()) setRest(computeRest(defaultRest));
  return _rest;
}

void QacIntVarImpact::domainChanged(double defaultRest) {
  const long d = _var->getMinDelta() + _var->getMaxDelta();
  if (8 * d < _values.getUsedSize()) {
    alignas(16) char buffer[256];
    QacDeltaIteratorI* it = _var->getDeltaIterator(buffer);
    double removed = 0;
    long v;
    while (it->next(v)) {
      const QacIntAssignmentImpact* r = _values.find(v);
      removed += r ? r->getRestWithFails() : defaultRest;
    }
    it->~QacDeltaIteratorI();
    setRest(_rest - removed);
  } else if (_rest != -Inf) {
    setRest(-Inf);
  }
}

void QacIntVarImpact::newRest(long value, double rest) {
  _values.get(value)->newRest(rest);
  _changeStamp = static_cast<int64_t>(manager()->getStamp());
  _nbSuccesses += 1;
}

void QacIntVarImpact::reduceDomain() {
  for (long i = 0, n = _values.getUsedSize(); i < n; ++i) {
    const QacIntAssignmentImpact& r = _values.getRecord(i);
    if (r.getNbFail() >= 1) _var->removeValue(_values.getKey(i));
  }
}

void QacIntVarImpact::uniformize() {
  if (_values.getUsedSize() > 0) _changeStamp = static_cast<int64_t>(manager()->getStamp());
}

long QacIntVarImpact::getNbBranch(long value) const {
  const QacIntAssignmentImpact* r = _values.find(value);
  return r ? r->_nbBranches : 0;
}

long QacIntVarImpact::getNbFail(long value) const {
  const QacIntAssignmentImpact* r = _values.find(value);
  return r ? r->getNbFail() : 0;
}

double QacIntVarImpact::getRest(long value, double defaultRest) const {
  const QacIntAssignmentImpact* r = _values.find(value);
  return r ? r->getRest() : defaultRest;
}

void QacIntVarImpact::weakenSuccessRate(long n, double factor) {
  if (n >= _nbBranches) return;
  _nbSuccesses = static_cast<double>(n) * _nbSuccesses / static_cast<double>(_nbBranches) * factor;
  _nbBranches = n;
}

void QacIntVarImpact::weakenImpact(long n, double factor) {
  if (n >= _nbBranches || _values.getUsedSize() == 0) return;
  for (long i = 0, k = _values.getUsedSize(); i < k; ++i) _values.getRecord(i).weaken(n, factor);
}

double QacIntVarImpact::getDomainSuccessRate(double defaultRate) const {
  const double rate = _nbBranches ? _nbSuccesses / static_cast<double>(_nbBranches) : defaultRate;
  return static_cast<double>(_var->getSize()) * rate;
}

double QacIntVarImpact::getDomainAvgImpact(double defaultRest) const {
  const double avg = _nbBranches ? _rest / static_cast<double>(_nbBranches) : defaultRest;
  return static_cast<double>(_var->getSize()) * avg;
}

double QacIntVarImpact::getRestSum(double defaultRest) const {
  double sum = 0;
  const long max = _var->getMax();
  for (long v = _var->getMin();; v = _var->getNextHigher(v)) {
    sum += getRest(v, defaultRest);
    if (v >= max) break;
  }
  return sum;
}

template <class F>
double QacIntVarImpact::averageOverRecords(F restOf) const {
  const long n = _values.getUsedSize();
  if (n == 0) return 0;
  double sum = 0;
  for (long i = 0; i < n; ++i) sum += restOf(_values.getRecord(i));
  return sum / static_cast<double>(_var->getSize());
}

double QacIntVarImpact::getAverageRest() const {
  return averageOverRecords([](const QacIntAssignmentImpact& r) { return r.getRest(); });
}

double QacIntVarImpact::getAverageRestWithFails() const {
  return averageOverRecords([](const QacIntAssignmentImpact& r) { return r.getRestWithFails(); });
}

double QacIntVarImpact::getRestMaxWithFails() const {
  double best = 0;
  for (long i = 0, n = _values.getUsedSize(); i < n; ++i) {
    const double r = _values.getRecord(i).getRestWithFails();
    if (i == 0 || r > best) best = r;
  }
  return best;
}

double QacIntVarImpact::objVariation(double& cache, bool upper) {
  if (cache < 0) {
    double sum = 0;
    for (long i = 0, n = _values.getUsedSize(); i < n; ++i) {
      const QacIntAssignmentImpact& r = _values.getRecord(i);
      sum = capAtMax(sum + r._invNbBranches * (upper ? r._upperVariationSum : r._lowerVariationSum));
    }
    cache = sum;
  }
  return cache / static_cast<double>(_var->getSize());
}

double QacIntVarImpact::getLowerObjVariation() { return objVariation(_lowerVariationCache, false); }
double QacIntVarImpact::getUpperObjVariation() { return objVariation(_upperVariationCache, true); }

void QacIntVarImpact::printSummary(std::ostream& out, QacIntImpactEstimator* estimator) {
  getValidRest(estimator->getDefaultRest());
  printName(out, _var);
  out << " [" << _var->getMin() << ", " << _var->getMax() << "], size = " << _var->getSize() << ", " << _nbBranches
      << " branches (" << roundUp(_nbSuccesses, 3) << " success)" << std::endl;
  out << " Avg. SR = " << roundUp(getSuccessRate(), 2) << ", avg. rest = " << roundUp(getAverageRest(), 3)
      << ", rest = " << _rest << ", rest sum w/fail = " << roundUp(_rest, 3);
}

void QacIntVarImpact::printAll(std::ostream& out, QacIntImpactEstimator* estimator) {
  printSummary(out, estimator);
  out << std::endl;
  for (long i = 0, n = _values.getUsedSize(); i < n; ++i) _values.getRecord(i).print(_values.getKey(i), out);
}

void QacIntVarImpact::printCompact(std::ostream& out, QacIntImpactEstimator* estimator) {
  getValidRest(estimator->getDefaultRest());
  out << " " << static_cast<const void*>(_var) << "  \t(" << _var->getSize() << ") "
      << "\t average = " << 100 * roundUp(getAverageRest(), 3) << "%"
      << "\t full    = " << roundUp(_rest, 3);
}

void QacIntVarImpact::dump(std::ostream& out) const {
  out << " VAR (" << _var->getSize() << ") - ";
  _var->display(out);
  out << std::endl;
  printName(out, _var);
  out << " [" << _var->getMin() << " .. " << _var->getMax() << "], size = " << _var->getSize()
      << ", avg. rest = " << 100 * roundUp(getAverageRest(), 3) << "%"
      << ", avg. SR = " << 100 * roundUp(getSuccessRate(), 3) << "%"
      << ", rest = " << _rest << std::endl;
  std::cout << " ------------------------ " << std::endl;
  for (long i = 0, n = _values.getUsedSize(); i < n; ++i) {
    _values.getRecord(i).print(_values.getKey(i), out);
    out << std::endl;
  }
  out << std::endl;
  std::cout << " ------------------------ " << std::endl;
}

void QacIntVarImpact::printInfo(std::ostream& out) const {
  _var->display(out);
  out << " #br = " << _nbBranches << ", #succ = " << static_cast<long>(_nbSuccesses) << std::endl;
  for (long i = 0, n = _values.getUsedSize(); i < n; ++i) {
    const QacIntAssignmentImpact& r = _values.getRecord(i);
    out << " \t." << _values.getKey(i) << "(" << 1 - r.getRest() << "," << r._nbSuccesses << "," << r.getNbFail()
        << ")";
  }
  out << std::endl;
}

// ---------------------------------------------------------------------------
// Range records

void QacRangeImpact::display(std::ostream& out) const {
  out << " RangeImpact[" << _start << " ->), " << _nbSuccesses << " suc. / " << _nbBranches << " br., "
      << "rest sum = " << _restSum << ", dLB sum = " << _lbChangeSum << ", dUB sum = " << _ubChangeSum;
}

QacIntRangeVarImpact::QacIntRangeVarImpact(QacIntImpactEstimator* estimator)
    : QacIntRangeVarImpact(estimator->getAllocator()) {}

QacIntRangeVarImpact::QacIntRangeVarImpact(QacAllocator* allocator) : _ranges(allocator) { initRanges(); }

void QacIntRangeVarImpact::initRanges() {
  if (_ranges.getCapacity() < 2) _ranges.reallocToSize(2);
  _ranges.clear();
  _ranges.add(QacRangeImpact(QacRangeImpact::MinStart));
  _ranges.add(QacRangeImpact(QacRangeImpact::Sentinel));
}

void QacIntRangeVarImpact::reset() {
  initRanges();
  _nbBranches = 0;
  _nbSuccesses = 0;
}

long QacIntRangeVarImpact::getRangeIndexContaining(long value) const {
  long lo = 0, hi = _ranges.getSize() - 2;  // last record whose start <= value
  while (lo < hi) {
    const long mid = lo + (hi - lo + 1) / 2;
    if (_ranges[mid]._start <= value)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

void QacIntRangeVarImpact::insertAt(long i, const QacRangeImpact& r) {
  const long n = _ranges.getSize();
  if (n == _ranges.getCapacity()) {
    long capacity = 1;
    while (capacity < n + 1) capacity <<= 1;
    _ranges.reallocToSize(capacity);
  }
  _ranges.add(QacRangeImpact());
  QacRangeImpact* data = _ranges.getData();
  std::memmove(static_cast<void*>(data + i + 1), data + i, static_cast<size_t>(n - i) * sizeof(QacRangeImpact));
  data[i] = r;
}

void QacIntRangeVarImpact::updateChangedRanges(long a, long b, QacZTRExtArray<long>& list) {
  list.clear();
  long i = getRangeIndexContaining(a);
  if (_ranges[i]._start < a) {
    const QacRangeImpact copy(a, _ranges[i]);
    insertAt(i + 1, copy);
    ++i;
  }
  while (_ranges[i]._start <= b) {
    list.add(i);
    ++i;
  }
  if (_ranges[i]._start == b + 1) return;
  const QacRangeImpact copy(b + 1, _ranges[i - 1]);
  insertAt(i, copy);
}

void QacIntRangeVarImpact::newFailure(QacZTRExtArray<long>& list, long a, long b) {
  updateChangedRanges(a, b, list);
  for (long k = 0, n = list.getSize(); k < n; ++k) ++_ranges[list[k]]._nbBranches;
}

void QacIntRangeVarImpact::newSuccess(const QacZTRExtArray<long>& list, double rest) {
  for (long k = 0, n = list.getSize(); k < n; ++k) {
    QacRangeImpact& r = _ranges[list[k]];
    ++r._nbSuccesses;
    r._restSum += rest;
  }
}

void QacIntRangeVarImpact::newObjChange(const QacZTRExtArray<long>& list, double dLB, double dUB) {
  if (dLB > 0) _avgLbChange = -1;
  if (dUB > 0) _avgUbChange = -1;
  if (!(dLB > 0) && !(dUB > 0)) return;
  for (long k = 0, n = list.getSize(); k < n; ++k) {
    QacRangeImpact& r = _ranges[list[k]];
    r._lbChangeSum = capAtMax(r._lbChangeSum + dLB);
    r._ubChangeSum = capAtMax(r._ubChangeSum + dUB);
  }
}

bool QacIntRangeVarImpact::checkRangeImpacts() const {
  for (long i = 0, n = _ranges.getSize(); i < n; ++i) {
    const QacRangeImpact& r = _ranges[i];
    if (r._nbBranches < 0 || r._nbSuccesses < 0 || r._restSum < 0) return false;
    if (i > 0 && _ranges[i - 1]._start >= r._start) return false;
  }
  return true;
}

void QacIntRangeVarImpact::print(std::ostream& out) const {
  out << " " << _nbSuccesses << " succ./ " << _nbBranches << " br. - average obj. change: dLB = "
      << roundUp(_avgLbChange, 3) << ", dUB = " << roundUp(_avgUbChange, 3) << std::endl;
  for (long i = 0, n = _ranges.getSize(); i < n; ++i) {
    out << "  " << i << " : ";
    _ranges[i].display(out);
    out << std::endl;
  }
}
