#include "engine/core/globals/min_distance.h"

#include <ostream>

#include "engine/core/globals/member_demon.h"
#include "engine/core/globals/min_distance_partition.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"

namespace {
constexpr long QacIntMaxValue = 9007199254740991L;

using QacZTRDemonGMDRangePropagationI = QacZTRIndexDemonI<QacZTRGlobalMinDistanceI, &QacZTRGlobalMinDistanceI::rangePropagation>;
using QacZTRDemonOppositeGMDDomainPropagationI =
    QacZTRIndexDemonI<QacZTROppositeGlobalMinDistanceI, &QacZTROppositeGlobalMinDistanceI::domainPropagation>;

// Bound arithmetic kept inside the engine range, a little beyond it.
long clampedAdd(long a, long b) {
  long r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? 4 * QacIntMaxValue : -4 * QacIntMaxValue;
  if (r > 4 * QacIntMaxValue) return 4 * QacIntMaxValue;
  if (r < -4 * QacIntMaxValue) return -4 * QacIntMaxValue;
  return r;
}

QacZTRIntVarArray copyArray(QacZTRIntVarArray a) { return a._getCopy(); }

void displayArray(std::ostream& out, const char* prefix, const void* self, long k, QacZTRIntVarArray vars) {
  out << prefix << self << ") {k=" << k << ",";
  for (long i = 0; i < vars._getSize(); ++i) out << *vars[i] << ", ";
  out << "}";
}
}  // namespace

// ---------------------------------------------------------------------------

QacZTRGlobalMinDistanceI::QacZTRGlobalMinDistanceI(QacZTRIntVarArray vars, long k)
    : QacZTRConstraintWithFilterI(vars._getManagerI(), QacAllMinDistanceCt, QacFilterBasic), _vars(vars), _k(k) {}

void QacZTRGlobalMinDistanceI::post() {
  initFilterLevel();
  for (long i = 0; i < _vars._getSize(); ++i)
    if (!_vars[i]->isBound()) _vars[i]->whenRange(new (_manager) QacZTRDemonGMDRangePropagationI(this, i, "QacZTRDemonGMDRangePropagation"));
}

void QacZTRGlobalMinDistanceI::propagate() {
  for (long i = 0; i < _vars._getSize(); ++i) rangePropagation(i);
}

void QacZTRGlobalMinDistanceI::rangePropagation(long i) {
  const long lo = clampedAdd(_vars[i]->getMax(), 1 - _k), hi = clampedAdd(_vars[i]->getMin(), _k - 1);
  if (lo > hi) return;
  for (long j = 0; j < _vars._getSize(); ++j)
    if (j != i) _vars[j]->removeInterval(lo, hi);
}

void QacZTRGlobalMinDistanceI::metaPostDemon(QacZTRDemonI* demon) {
  for (long i = 0; i < _vars._getSize(); ++i)
    if (!_vars[i]->isBound()) _vars[i]->whenRange(demon);
}

bool QacZTRGlobalMinDistanceI::isViolated() const {
  const long n = _vars._getSize();
  for (long i = 0; i < n; ++i) {
    const long lo = clampedAdd(_vars[i]->getMax(), 1 - _k), hi = clampedAdd(_vars[i]->getMin(), _k - 1);
    for (long j = 0; j < n; ++j)
      if (j != i && _vars[j]->getMin() >= lo && _vars[j]->getMax() <= hi) return true;
  }
  return false;
}

QacZTRConstraintI* QacZTRGlobalMinDistanceI::makeOpposite() {
  return new (_manager) QacZTROppositeGlobalMinDistanceI(copyArray(_vars), _k);
}

void QacZTRGlobalMinDistanceI::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  displayArray(out, "QacAllMinDistance(", this, _k, _vars);
}

bool QacZTRGlobalMinDistanceI::defineFilterLevel(QacFilterLevel level) {
  if (level == QacFilterLow) return true;
  if (level < QacFilterBasic || level > QacFilterExtended) return false;
  if (_partition) {
    changeLevelForAddedCt(level);
    return true;
  }
  auto* partition = new (_manager) QacZTRMinDistancePartitionI(_vars, _k);
  _manager->saveValue(&_partition);
  _partition = partition;
  partition->setFilterLevel(level);
  addFilterLevelCt(partition);
  return true;
}

// ---------------------------------------------------------------------------

QacZTROppositeGlobalMinDistanceI::QacZTROppositeGlobalMinDistanceI(QacZTRIntVarArray vars, long k)
    : QacZTRConstraintI(vars._getManagerI()), _vars(vars), _n(vars._getSize()), _k(k) {
  _first = Support{0, 1, -QacIntMaxValue - 1, -QacIntMaxValue - 1};
  _last = Support{_n - 2, _n - 1, QacIntMaxValue + 1, QacIntMaxValue + 1};
}

void QacZTROppositeGlobalMinDistanceI::store(Support& s, const Support& value) {
  long* fields[] = {&s.i, &s.j, &s.a, &s.b};
  const long values[] = {value.i, value.j, value.a, value.b};
  for (int f = 0; f < 4; ++f)
    if (*fields[f] != values[f]) {
      _manager->saveValue(fields[f]);
      *fields[f] = values[f];
    }
}

bool QacZTROppositeGlobalMinDistanceI::walkUp(long i, long j, long& a, long& b) const {
  QacZTRIntVarI* x = _vars[i];
  QacZTRIntVarI* y = _vars[j];
  while (a - b >= _k || b - a >= _k) {
    if (b < a) {
      const long from = clampedAdd(a, -_k), next = y->getNextHigher(from);
      if (next == from) return false;
      b = next;
    } else {
      const long from = clampedAdd(b, -_k), next = x->getNextHigher(from);
      if (next == from) return false;
      a = next;
    }
  }
  return true;
}

bool QacZTROppositeGlobalMinDistanceI::walkDown(long i, long j, long& a, long& b) const {
  QacZTRIntVarI* x = _vars[i];
  QacZTRIntVarI* y = _vars[j];
  while (a - b >= _k || b - a >= _k) {
    if (b < a) {
      const long from = clampedAdd(b, _k), next = x->getNextLower(from);
      if (next == from) return false;
      a = next;
    } else {
      const long from = clampedAdd(a, _k), next = y->getNextLower(from);
      if (next == from) return false;
      b = next;
    }
  }
  return true;
}

bool QacZTROppositeGlobalMinDistanceI::seekNextSupportValues(long i, long j, bool resume) {
  QacZTRIntVarI* x = _vars[i];
  QacZTRIntVarI* y = _vars[j];
  long a = x->getMin(), b = y->getMin();
  if (resume) {
    a = _first.a;
    if (!x->isInDomain(a)) {
      const long next = x->getNextHigher(a);
      if (next == a) return false;
      a = next;
    }
    b = _first.b;
    if (!y->isInDomain(b)) {
      const long next = y->getNextHigher(b);
      if (next == b) {
        const long nextA = x->getNextHigher(a);
        if (nextA == a) return false;
        a = nextA;
        b = y->getMin();
      } else {
        b = next;
      }
    }
  }
  if (!walkUp(i, j, a, b)) return false;
  store(_first, Support{i, j, a, b});
  return true;
}

bool QacZTROppositeGlobalMinDistanceI::seekPreviousSupportValues(long i, long j, bool resume) {
  QacZTRIntVarI* x = _vars[i];
  QacZTRIntVarI* y = _vars[j];
  long a = x->getMax(), b = y->getMax();
  if (resume) {
    a = _last.a;
    if (!x->isInDomain(a)) {
      const long next = x->getNextLower(a);
      if (next == a) return false;
      a = next;
    }
    b = _last.b;
    if (!y->isInDomain(b)) {
      const long next = y->getNextLower(b);
      if (next == b) {
        const long nextA = x->getNextLower(a);
        if (nextA == a) return false;
        a = nextA;
        b = y->getMax();
      } else {
        b = next;
      }
    }
  }
  if (!walkDown(i, j, a, b)) return false;
  store(_last, Support{i, j, a, b});
  return true;
}

bool QacZTROppositeGlobalMinDistanceI::isSupportOk(long i, long j) const {
  long a = _vars[i]->getMin(), b = _vars[j]->getMin();
  return walkUp(i, j, a, b);
}

bool QacZTROppositeGlobalMinDistanceI::seekFirstSupport() {
  for (long i = 0; i + 1 < _n; ++i)
    for (long j = i + 1; j < _n; ++j)
      if (seekNextSupportValues(i, j, false)) return true;
  return false;
}

bool QacZTROppositeGlobalMinDistanceI::seekNextSupport() {
  const long i0 = _first.i, j0 = _first.j;
  if (seekNextSupportValues(i0, j0, true)) return true;
  for (long i = i0, j = j0 + 1; i + 1 < _n; ++i, j = i + 1)
    for (; j < _n; ++j)
      if (seekNextSupportValues(i, j, false)) return true;
  return false;
}

bool QacZTROppositeGlobalMinDistanceI::seekLastSupport() {
  for (long i = _n - 2; i >= 0; --i)
    for (long j = _n - 1; j > i; --j)
      if (seekPreviousSupportValues(i, j, false)) return true;
  return false;
}

bool QacZTROppositeGlobalMinDistanceI::seekPreviousSupport() {
  const long i0 = _last.i, j0 = _last.j;
  if (seekPreviousSupportValues(i0, j0, true)) return true;
  for (long i = i0, j = j0 - 1; i >= 0; --i, j = _n - 1)
    for (; j > i; --j)
      if (seekPreviousSupportValues(i, j, false)) return true;
  return false;
}

void QacZTROppositeGlobalMinDistanceI::pruneValues() {
  if (!samePair()) return;
  QacZTRIntVarI* x = _vars[_first.i];
  QacZTRIntVarI* y = _vars[_first.j];
  const long a = _first.a, b = _last.b;
  x->setMin(a);
  y->setMin(clampedAdd(a, 1 - _k));
  y->setMax(b);
  x->setMax(clampedAdd(b, _k - 1));
}

void QacZTROppositeGlobalMinDistanceI::post() {
  for (long t = 0; t < _n; ++t)
    if (!_vars[t]->isBound())
      _vars[t]->whenDomain(new (_manager) QacZTRDemonOppositeGMDDomainPropagationI(this, t, "QacZTRDemonOppositeGMDDomainPropagation"));
}

void QacZTROppositeGlobalMinDistanceI::propagate() {
  if (!seekFirstSupport()) fail();
  seekLastSupport();
  pruneValues();
}

void QacZTROppositeGlobalMinDistanceI::domainPropagation(long t) {
  // The supports are read from their reversible fields: after a backtrack
  // they are those of the branch, never ones found deeper and undone.
  const bool firstBroken = (t == _first.i && !_vars[t]->isInDomain(_first.a)) ||
                           (t == _first.j && !_vars[t]->isInDomain(_first.b));
  if (firstBroken) {
    if (!seekNextSupport()) fail();
    if (samePair()) {
      seekPreviousSupport();
      pruneValues();
      return;
    }
  }
  const bool lastBroken = (t == _last.i && !_vars[t]->isInDomain(_last.a)) ||
                          (t == _last.j && !_vars[t]->isInDomain(_last.b));
  if (!lastBroken) return;
  if (!seekPreviousSupport()) fail();
  if (!samePair()) return;
  seekNextSupport();
  pruneValues();
}

void QacZTROppositeGlobalMinDistanceI::metaPostDemon(QacZTRDemonI* demon) {
  for (long t = 0; t < _n; ++t)
    if (!_vars[t]->isBound()) _vars[t]->whenDomain(demon);
}

bool QacZTROppositeGlobalMinDistanceI::isViolated() const {
  if (_n < 2) return true;
  if (_vars[_first.i]->isInDomain(_first.a) && _vars[_first.j]->isInDomain(_first.b)) return false;
  return !const_cast<QacZTROppositeGlobalMinDistanceI*>(this)->seekNextSupport();
}

QacZTRConstraintI* QacZTROppositeGlobalMinDistanceI::makeOpposite() {
  return new (_manager) QacZTRGlobalMinDistanceI(copyArray(_vars), _k);
}

void QacZTROppositeGlobalMinDistanceI::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  displayArray(out, "Opposite Of QacAllMinDistance(", this, _k, _vars);
}

QacZTRConstraintI* QacAllMinDistance(QacZTRIntVarArray vars, long k, QacFilterLevel level) {
  if (k < 1) return vars._getManagerI()->getTrueConstraint();
  auto* ct = new (vars._getManagerI()) QacZTRGlobalMinDistanceI(vars, k);
  ct->setFilterLevel(level);
  return ct;
}

QacZTRConstraintI* QacAllMinDistance(QacZTRIntVarArray vars, long k) {
  if (k < 1) return vars._getManagerI()->getTrueConstraint();
  return new (vars._getManagerI()) QacZTRGlobalMinDistanceI(vars, k);
}
