#include "engine/core/alldiff/alldiff.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "engine/core/constraints/ct_demon.h"
#include "engine/core/count/alldiff_domain.h"
#include "engine/core/util/int_hash.h"
#include "engine/model/errors/reporter.h"

namespace {

constexpr char AllDiffDemonName[] = "QacZTRAllDiffDemon";
constexpr char RangeDemonName[] = "QacZTRAllDiffRangeDemon";

// Woken when its variable is fixed.
class QacZTRAllDiffDemonI : public QacZTRDemonI {
public:
  QacZTRAllDiffDemonI(QacZTRManagerI* m, QacZTRAllDiffConstraintI* ct, QacZTRIntVarI* x)
      : QacZTRDemonI(m, ct), _ct(ct), _x(x) {}
  void propagate() override { _ct->processFixed(_x); }
  void display(std::ostream& out) const override { out << AllDiffDemonName; }

private:
  QacZTRAllDiffConstraintI* _ct;
  QacZTRIntVarI* _x;
};

// Any number of bound changes make one run of the range constraint.
class QacZTRAllDiffRangeDemonI : public QacZTRDemonI {
public:
  QacZTRAllDiffRangeDemonI(QacZTRManagerI* m, QacZTRAllDiffRangeI* ct) : QacZTRDemonI(m, ct), _ct(ct) {}
  void propagate() override { _ct->push(); }
  void display(std::ostream& out) const override { out << RangeDemonName; }

private:
  QacZTRAllDiffRangeI* _ct;
};

template <class T>
T* NewArray(QacZTRManagerI* manager, long n) {
  return static_cast<T*>(manager->allocate(sizeof(T) * static_cast<size_t>(n > 0 ? n : 1)));
}

}  // namespace

bool QacDuplicateExists(long n, QacZTRIntVarI* const* vars) {
  if (n < 2) return false;
  // Small arrays: the pairs directly, no scratch memory.
  if (n <= 16) {
    for (long i = 0; i < n; ++i)
      for (long j = i + 1; j < n; ++j)
        if (vars[i] == vars[j]) return true;
    return false;
  }
  QacZTRIntVarI** copy = new QacZTRIntVarI*[n];
  std::memcpy(copy, vars, sizeof(QacZTRIntVarI*) * n);
  std::sort(copy, copy + n);
  const bool repeat = std::adjacent_find(copy, copy + n) != copy + n;
  delete[] copy;
  return repeat;
}

// --- value removal ---

QacZTRAllDiffConstraintI::QacZTRAllDiffConstraintI(QacZTRManagerI* manager, long n, QacZTRIntVarI** vars)
    : QacZTRConstraintWithFilterI(manager, QacAllDiffCt, QacFilterBasic),
      _n(n),
      _fixedCount(manager, 0),
      _initialized(manager, 0),
      _vars(vars),
      _savedOrder(NewArray<QacZTRIntVarI*>(manager, n)) {
  if (n > 0) std::memcpy(_savedOrder, vars, sizeof(QacZTRIntVarI*) * n);
}

void QacZTRAllDiffConstraintI::post() {
  // Pigeonhole: fewer distinct values than variables cannot work.
  bool wide = false;
  for (long i = 0; i < _n && !wide; ++i) wide = _vars[i]->getSize() >= _n;
  if (!wide && _n > 0) {
    QacZTRNewHashTable values(_manager);
    long distinct = 0;
    for (long i = 0; i < _n && distinct < _n; ++i) {
      QacZTRIntVarI* x = _vars[i];
      const long max = x->getMax();
      for (long v = x->getMin();; ) {
        if (values.add(v, 1)) ++distinct;
        if (distinct >= _n || v >= max) break;
        v = x->getNextHigher(v);
      }
    }
    if (distinct < _n) fail(nullptr);
  }
  initFilterLevel();
  for (long i = 0; i < _n; ++i) {
    QacZTRIntVarI* x = _vars[i];
    if (!x->isBound()) x->whenValue(new (_manager->getHeap()) QacZTRAllDiffDemonI(_manager, this, x));
  }
}

void QacZTRAllDiffConstraintI::processFixed(QacZTRIntVarI* x) {
  const long v = x->getValue();
  const long f = _fixedCount;
  for (long i = f; i < _n; ++i) {
    QacZTRIntVarI* y = _vars[i];
    if (y != x) {
      y->removeValue(v);
    } else {
      _vars[i] = _vars[f];
      _vars[f] = x;
      _fixedCount.setValue(_manager, f + 1);
      // The rest still loses v: continue from the next slot.
      for (long k = i + 1; k < _n; ++k) _vars[k]->removeValue(v);
      return;
    }
  }
}

void QacZTRAllDiffConstraintI::propagate() {
  if (!_initialized) {
    if (_n > 0) std::memcpy(_vars, _savedOrder, sizeof(QacZTRIntVarI*) * _n);
    if (QacDuplicateExists(_n, _vars)) fail(nullptr);
    _initialized.setValue(_manager, 1);
  }
  for (long i = _fixedCount; i < _n; ++i) {
    QacZTRIntVarI* x = _vars[i];
    if (x->isBound()) processFixed(x);
  }
}

void QacZTRAllDiffConstraintI::metaPostDemon(QacZTRDemonI* demon) {
  for (long i = 0; i < _n; ++i)
    if (!_vars[i]->isBound()) _vars[i]->whenRange(demon);
}

bool QacZTRAllDiffConstraintI::isViolated() const {
  for (long i = 0; i < _n; ++i) {
    if (!_vars[i]->isBound()) continue;
    const long v = _vars[i]->getValue();
    for (long j = i + 1; j < _n; ++j)
      if (_vars[j]->isBound() && _vars[j]->getValue() == v) return true;
  }
  return false;
}

QacZTRConstraintI* QacZTRAllDiffConstraintI::makeOpposite() { return nullptr; }

void QacZTRAllDiffConstraintI::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "QacAllDiff(" << static_cast<const void*>(this) << ") {";
  for (long i = 0; i < _n; ++i) {
    _savedOrder[i]->display(out);
    out << ", ";
  }
  out << "}";
}

bool QacZTRAllDiffConstraintI::defineFilterLevel(QacFilterLevel level) {
  switch (level) {
    case QacFilterLow:
    case QacFilterBasic:
      return true;
    case QacFilterMedium:
      if (!_range) {
        _manager->saveValue(&_range);
        _range = QacDiffRangeI(_manager, _vars, _n);
        add(_range);
      }
      return true;
    case QacFilterExtended:
      if (!_domain) {
        _manager->saveValue(&_domain);
        _domain = QacDiffDomainI(_manager, _vars, _n);
        add(_domain);
      }
      return true;
  }
  return false;
}

QacZTRAllDiffConstraintI* QacAllDiff(QacZTRManagerI* manager, long n, QacZTRIntVarI** vars) {
  return new (manager) QacZTRAllDiffConstraintI(manager, n, vars);
}

QacZTRAllDiffConstraintI* QacAllDiff(QacZTRManagerI* manager, long n, QacZTRIntVarI* const* vars, long level) {
  if (static_cast<unsigned long>(level) > 3) throw QacLaErrorReporter::exceptionWrongInferenceLevelAllDiff();
  QacZTRIntVarI** copy = NewArray<QacZTRIntVarI*>(manager, n);
  if (n > 0) std::memcpy(copy, vars, sizeof(QacZTRIntVarI*) * n);
  QacZTRAllDiffConstraintI* ct = QacAllDiff(manager, n, copy);
  ct->setFilterLevel(static_cast<QacFilterLevel>(level));
  return ct;
}

// --- Hall intervals on bounds ---

QacZTRAllDiffRangeI* QacDiffRangeI(QacZTRManagerI* manager, QacZTRIntVarI** vars, long n) {
  return new (manager) QacZTRAllDiffRangeI(manager, vars, n);
}

QacZTRAllDiffRangeI::QacZTRAllDiffRangeI(QacZTRManagerI* manager, QacZTRIntVarI** vars, long n)
    : QacZTRConstraintI(manager),
      _records(NewArray<DM>(manager, n)),
      _n(n),
      _bounds(NewArray<long>(manager, n)),
      _hallLows(NewArray<long>(manager, n)) {
  for (long i = 0; i < n; ++i) {
    QacZTRIntVarI* x = QacEnsureEventHandler(manager, vars[i]);
    _records[i] = DM{x, x->getMin(), x->getMax()};
  }
}

void QacZTRAllDiffRangeI::post() {
  for (long i = 0; i < _n; ++i) {
    QacZTRIntVarI* x = _records[i].var;
    if (!x->isBound()) x->whenRange(new (_manager->getHeap()) QacZTRAllDiffRangeDemonI(_manager, this));
  }
}

void QacZTRAllDiffRangeI::refresh() {
  for (long i = 0; i < _n; ++i) {
    _records[i].min = _records[i].var->getMin();
    _records[i].max = _records[i].var->getMax();
  }
  // Min decreasing, ties by max decreasing. Nearly sorted between runs of
  // one branch, so insertion sort is cheap.
  for (long i = 1; i < _n; ++i) {
    const DM r = _records[i];
    long j = i;
    while (j > 0 && (_records[j - 1].min < r.min || (_records[j - 1].min == r.min && _records[j - 1].max < r.max))) {
      _records[j] = _records[j - 1];
      --j;
    }
    _records[j] = r;
  }
}

bool QacZTRAllDiffRangeI::filterOnce() {
  long nb = 0;
  for (long i = 0; i < _n; ++i) _bounds[nb++] = _records[i].max;
  std::sort(_bounds, _bounds + nb, [](long a, long b) { return a > b; });
  nb = std::unique(_bounds, _bounds + nb) - _bounds;
  for (long b = 0; b < nb; ++b) {
    const long u = _bounds[b];
    long count = 0;
    long halls = 0;
    for (long j = 0; j < _n; ++j) {
      const DM& r = _records[j];
      if (r.min > u) continue;
      if (r.max <= u) ++count;
      // [r.min, u] is judged once every record with that min is counted.
      if (j + 1 < _n && _records[j + 1].min == r.min) continue;
      const long capacity = u - r.min + 1;
      if (count > capacity) fail(nullptr);
      if (count == capacity) _hallLows[halls++] = r.min;
    }
    if (halls == 0) continue;
    // Hall intervals of one upper bound are nested, lows decreasing. A
    // variable inside some of them must stay out of the smaller ones it is
    // not inside; a variable reaching above u stays out of them all.
    bool changed = false;
    for (long j = 0; j < _n; ++j) {
      const DM& r = _records[j];
      long low;
      if (r.max > u) {
        low = _hallLows[halls - 1];
      } else {
        long k = 0;
        while (k < halls && _hallLows[k] > r.min) ++k;
        if (k == 0) continue;
        low = _hallLows[k - 1];
      }
      if (r.max < low || r.min > u) continue;
      const long oldMin = r.min, oldMax = r.max;
      r.var->removeInterval(low, u);
      changed |= r.var->getMin() != oldMin || r.var->getMax() != oldMax;
    }
    if (changed) return true;
  }
  return false;
}

void QacZTRAllDiffRangeI::propagate() {
  if (_n == 0) return;
  do refresh();
  while (filterOnce());
}
