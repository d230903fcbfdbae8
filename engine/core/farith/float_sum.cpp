#include "engine/core/farith/float_sum.h"

#include <cfloat>
#include <iostream>
#include <utility>

#include "engine/core/constraints/ct_demon.h"
#include "engine/core/farith/float_access.h"
#include "engine/core/farith/float_nodes.h"
#include "engine/core/farith/float_ops.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/engine_handle.h"
#include "engine/model/errors/reporter.h"
#include "engine/core/util/usage_error.h"

namespace {
constexpr long ChunkSize = 30;

// The positions of the single summand that may get a bound of its own.
constexpr long None = -1;
}  // namespace

// ---------------------------------------------------------------- the array sum

QacZTRFloatArraySumI::QacZTRFloatArraySumI(QacZTRManagerI* m, long n, QacZTRFloatExpI** exprs)
    : QacZTRFloatExpI(m), _activeCount(n), _summands(exprs) {
  for (long i = 0; i < n; ++i) exprs[i]->isUsed(this);
}

void QacZTRFloatArraySumI::computeRange() {
  QacZTRManagerI* m = _manager;
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  double low = 0, widest = 0;
  int64_t infMin = 0;
  long i = 0;
  while (i < _activeCount) {
    QacZTRFloatExpI* e = _summands[i];
    const double lo = e->getMin(), hi = e->getMax();
    if (lo < -DBL_MAX) ++infMin;
    const double w = QacZTRSubDown(hi, lo);
    if (w != 0) {
      low = QacZTRAddDown(low, lo);
      if (w > widest) widest = w;
      ++i;
      continue;
    }
    // Fixed: fold it into the fixed sums and look at the entry swapped in.
    m->saveValue(&_activeCount);
    m->saveValue(&_sumOfFixedMax);
    m->saveValue(&_sumOfFixedMin);
    --_activeCount;
    std::swap(_summands[i], _summands[_activeCount]);
    _sumOfFixedMin = QacZTRAddDown(_sumOfFixedMin, lo);
    _sumOfFixedMax = QacZTRAddUp(_sumOfFixedMax, hi);
  }
  _maxWidth = widest;
  _min = QacZTRAddDown(_sumOfFixedMin, low);
  double high = 0;
  int64_t infMax = 0;
  for (long j = 0; j < _activeCount; ++j) {
    const double hi = _summands[j]->getMax();
    high = QacZTRAddUp(high, hi);
    if (hi > DBL_MAX) ++infMax;
  }
  _infiniteMinCount = infMin;
  _infiniteMaxCount = infMax;
  _max = QacZTRAddUp(_sumOfFixedMax, high);
  QacZTRSetRoundMode(saved);
}

void QacZTRFloatArraySumI::setRangeInternal(double a, double b) {
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  const double min = getMin(), max = getMax();
  const double u = QacZTRSubDown(a, max);
  const double v = QacZTRSubUp(b, min);
  const bool minSide = _maxWidth > QacZTRSubUp(max, a) && a > min;
  const bool maxSide = _maxWidth > v && b < max;
  const long n = _activeCount;
  // The single unbounded summand that gets the bound implied by the others:
  // [0] for the lower bound, [1] for the upper one.
  long single[2] = {None, None};
  double singleBound[2] = {0, 0};
  if (!minSide && _infiniteMaxCount == 1) {
    double s = _sumOfFixedMax;
    for (long i = 0; i < n; ++i) {
      const double hi = _summands[i]->getMax();
      if (hi <= DBL_MAX) s = QacZTRAddUp(s, hi);
      else single[0] = i;
    }
    if (single[0] != None) singleBound[0] = QacZTRSubDown(a, s);
  }
  if (!maxSide && _infiniteMinCount == 1) {
    double s = _sumOfFixedMin;
    for (long i = 0; i < n; ++i) {
      const double lo = _summands[i]->getMin();
      if (lo >= -DBL_MAX) s = QacZTRAddDown(s, lo);
      else single[1] = i;
    }
    if (single[1] != None) singleBound[1] = QacZTRSubUp(b, s);
  }
  if (!_manager->isArrayLocked()) return applyBatched(minSide, maxSide, u, v, saved, single, singleBound);
  // Tightened from inside another sum's batched application: bound by bound.
  QacZTRSetRoundMode(saved);
  if (minSide) {
    for (long i = 0; i < _activeCount; ++i) {
      QacZTRFloatExpI* e = _summands[i];
      const double bound = QacZTRAddDown(e->getMax(), u);
      QacZTRSetRoundMode(saved);
      e->setRange(bound, QacFloatInf);
    }
  } else if (single[0] != None) {
    _summands[single[0]]->setRange(singleBound[0], QacFloatInf);
  }
  if (maxSide) {
    for (long i = 0; i < _activeCount; ++i) {
      QacZTRFloatExpI* e = _summands[i];
      const double bound = QacZTRAddUp(e->getMin(), v);
      QacZTRSetRoundMode(saved);
      e->setRange(-QacFloatInf, bound);
    }
  } else if (single[1] != None) {
    _summands[single[1]]->setRange(-QacFloatInf, singleBound[1]);
  }
}

void QacZTRFloatArraySumI::applyBatched(bool minSide, bool maxSide, double u, double v, QacZTRRoundMode saved,
                                        long single[2], double singleBound[2]) {
  QacZTRManagerI* m = _manager;
  const long n = _activeCount;
  QacZTRFloatExpI** summands = _summands;
  auto* bounds = static_cast<double*>(m->lockAnyArray(2 * n));
  double* low = bounds;
  double* high = bounds + n;
  if (minSide)
    for (long i = 0; i < n; ++i) low[i] = QacZTRAddDown(summands[i]->getMax(), u);
  if (maxSide)
    for (long i = 0; i < n; ++i) high[i] = QacZTRAddUp(summands[i]->getMin(), v);
  QacZTRSetRoundMode(saved);
  QacZTRQueue* queue = m->getQueue();
  queue->freeze();
  if (minSide) {
    for (long i = 0; i < n; ++i) summands[i]->setRange(low[i], maxSide ? high[i] : QacFloatInf);
    if (!maxSide && single[1] != None) summands[single[1]]->setRange(-QacFloatInf, singleBound[1]);
  } else {
    if (single[0] != None) summands[single[0]]->setRange(singleBound[0], QacFloatInf);
    if (maxSide) {
      for (long i = 0; i < n; ++i) summands[i]->setRange(-QacFloatInf, high[i]);
    } else if (single[1] != None) {
      summands[single[1]]->setRange(-QacFloatInf, singleBound[1]);
    }
  }
  m->unlockArray();
  queue->unfreeze();
}

void QacZTRFloatArraySumI::whenRangeInternal(QacIDemonI* demon) {
  for (long i = 0; i < _activeCount; ++i) _summands[i]->whenRange(demon);
}

void QacZTRFloatArraySumI::display(std::ostream& out) const {
  const double min = getMin(), max = getMax();
  if (const char* name = getName()) out << name;
  else out << "QacZTRFloatArraySumI(" << static_cast<const void*>(this) << ")";
  out << "[" << min << ".." << max << "]";
}

void QacZTRFloatArraySumI::displayInternal() const {
  if (_sumOfFixedMin != 0) std::cout << _sumOfFixedMin << std::endl;
  for (long i = 0; i < _activeCount; ++i) std::cout << *_summands[i] << std::endl;
}

// ---------------------------------------------------------------- the sum constraint

namespace {
inline constexpr char SumChangedName[] = "QacFloatSumCtSumChanged";
inline constexpr char SummandChangedName[] = "QacFloatSumCtSummandChanged";
using SumChangedDemon = QacCtMemberDemonI<QacFloatSumCtI, &QacFloatSumCtI::sumChanged, SumChangedName>;
using SummandChangedDemon = QacCtIndexDemonI<QacFloatSumCtI, &QacFloatSumCtI::summandChanged, SummandChangedName>;
}  // namespace

using QacFloatSumCtSumChangedI = SumChangedDemon;
using QacFloatSumCtSummandChangedI = SummandChangedDemon;

QacZTRDemonI* QacFloatSumCtSumChanged(QacZTRManagerI* m, QacZTRConstraintI* ct) {
  return QacNewDemon<SumChangedDemon>(m, static_cast<QacFloatSumCtI*>(ct));
}
QacZTRDemonI* QacFloatSumCtSummandChanged(QacZTRManagerI* m, QacZTRConstraintI* ct, long index) {
  return QacNewDemon<SummandChangedDemon>(m, static_cast<QacFloatSumCtI*>(ct), index);
}

QacFloatSumCtI::QacFloatSumCtI(QacZTRFloatExpI* sumVar, long n, QacZTRFloatExpI** exprs)
    : QacZTRConstraintI(sumVar->getManager()),
      _activeCount(n),
      _sumVar(sumVar),
      _size(n),
      _summands(exprs),
      _maxVarSize(QacFloatInf) {
  QacZTRManagerI* m = getManager();
  _active = static_cast<QacZTRFloatExpI**>(m->allocate(sizeof(QacZTRFloatExpI*) * (n > 0 ? n : 1)));
  for (long i = 0; i < n; ++i) _active[i] = exprs[i];
  _saveStamp = m->_stamp;
}

void QacFloatSumCtI::saveForReversibility(QacZTRManagerI* m) {
  m->saveValue(&_sumOfMinsD);
  m->saveValue(&_sumOfFixedMin);
  m->saveValue(&_sumOfMaxsU);
  m->saveValue(&_sumOfFixedMax);
  m->saveValue(&_maxVarSize);
}

void QacFloatSumCtI::saveOnce() {
  QacZTRManagerI* m = getManager();
  if (m->_stamp > _saveStamp) {
    saveForReversibility(m);
    _saveStamp = m->_stamp;
  }
}

void QacFloatSumCtI::store(double& field, double v) {
  if (v == field) return;
  saveOnce();
  field = v;
}

void QacFloatSumCtI::setSumOfMinsD(double v) { store(_sumOfMinsD, v); }
void QacFloatSumCtI::setSumOfMaxsU(double v) { store(_sumOfMaxsU, v); }
void QacFloatSumCtI::setMaxVarSize(double v) { store(_maxVarSize, v); }

void QacFloatSumCtI::setSumOfFixed(double min, double max) {
  if (min == _sumOfFixedMin && max == _sumOfFixedMax) return;
  saveOnce();
  _sumOfFixedMin = min;
  _sumOfFixedMax = max;
}

void QacFloatSumCtI::setSumMin(double v) { _sumVar->setRange(v, QacFloatInf); }
void QacFloatSumCtI::setSumMax(double v) { _sumVar->setRange(-QacFloatInf, v); }

void QacFloatSumCtI::post() {
  QacZTRManagerI* m = getManager();
  if (!_sumVar->isBound()) _sumVar->whenRange(QacFloatSumCtSumChanged(m, this));
  for (long i = 0; i < _size; ++i)
    if (!_summands[i]->isBound()) _summands[i]->whenRange(QacFloatSumCtSummandChanged(m, this, i));
}

void QacFloatSumCtI::propagate() {
  QacZTRManagerI* m = getManager();
  // Some steps impose ranges under the directed mode; the guard gives the
  // caller's mode back even when one of them fails.
  QacZTRRoundGuard guard;
  const QacZTRRoundMode saved = guard.saved();
  double sumMin = 0, sumMax = 0, fixedMin = 0, fixedMax = 0, widest = 0;
  long unbounded = 0, lastUnbounded = None;
  long i = 0;
  while (i < _activeCount) {
    QacZTRFloatExpI* e = _active[i];
    if (e->isBound()) {
      fixedMin = QacZTRAddDown(fixedMin, e->getMin());
      fixedMax = QacZTRAddUp(fixedMax, e->getMax());
      const long last = _activeCount - 1;
      if (i != last) {
        m->saveValue(&_active[i]);
        _active[i] = _active[last];
      }
      m->saveValue(&_activeCount);
      --_activeCount;
      continue;
    }
    const double lo = e->getSafeOldMin(), hi = e->getSafeOldMax();
    if (lo >= -DBL_MAX || hi <= DBL_MAX) {
      sumMin = QacZTRAddDown(sumMin, lo);
      sumMax = QacZTRAddUp(sumMax, hi);
    } else {
      ++unbounded;
      lastUnbounded = i;
    }
    const double w = QacZTRSubUp(hi, lo);
    if (w > widest) widest = w;
    ++i;
  }
  const double newFixedMin = QacZTRAddDown(_sumOfFixedMin, fixedMin);
  const double newFixedMax = QacZTRAddUp(_sumOfFixedMax, fixedMax);
  setSumOfFixed(newFixedMin, newFixedMax);
  const double smin = _sumVar->getMin(), smax = _sumVar->getMax();
  double minsD, maxsU;
  if (unbounded == 0) {
    minsD = QacZTRAddDown(sumMin, _sumOfFixedMin);
    maxsU = QacZTRAddUp(sumMax, _sumOfFixedMax);
  } else {
    if (unbounded == 1) {
      const double l = QacZTRSubDown(smin, QacZTRAddUp(_sumOfFixedMax, sumMax));
      const double h = QacZTRSubUp(smax, QacZTRAddDown(_sumOfFixedMin, sumMin));
      QacZTRSetRoundMode(QacZTRRoundDown);
      _active[lastUnbounded]->setRange(l, h);
    }
    minsD = -QacFloatInf;
    maxsU = QacFloatInf;
  }
  setSumOfMinsD(minsD);
  setSumOfMaxsU(maxsU);
  setMaxVarSize(widest);
  if (_activeCount > 0) {
    const double gPlus = QacZTRSubUp(smax, _sumOfMinsD);
    const double gMinus = QacZTRSubDown(smin, _sumOfMaxsU);
    if (widest > -gMinus) {
      const bool both = widest > gPlus;
      for (long k = 0; k < _activeCount; ++k) {
        QacZTRFloatExpI* e = _active[k];
        const double l = QacZTRAddDown(e->getMax(), gMinus);
        const double h = both ? QacZTRAddUp(e->getMin(), gPlus) : e->getMax();
        QacZTRSetRoundMode(QacZTRRoundDown);
        e->setRange(l, h);
      }
    } else if (widest > gPlus) {
      for (long k = 0; k < _activeCount; ++k) {
        QacZTRFloatExpI* e = _active[k];
        const double h = QacZTRAddUp(e->getMin(), gPlus);
        QacZTRSetRoundMode(QacZTRRoundDown);
        e->setRange(e->getMin(), h);
      }
    }
  }
  QacZTRSetRoundMode(saved);
  _sumVar->setRange(_sumOfMinsD, QacFloatInf);
  _sumVar->setRange(-QacFloatInf, _sumOfMaxsU);
}

void QacFloatSumCtI::sumChanged() {
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  const double smin = _sumVar->getMin(), smax = _sumVar->getMax();
  bool infeasible = false;
  if (smax < _sumVar->getOldMax()) {
    if (smax < _sumOfMinsD) infeasible = true;
    else if (_maxVarSize > QacZTRSubUp(smax, _sumOfMinsD)) push(5);
  }
  if (!infeasible && smin > _sumVar->getOldMin()) {
    if (smin > _sumOfMaxsU) infeasible = true;
    else if (_maxVarSize > QacZTRSubUp(_sumOfMaxsU, smin)) push(5);
  }
  QacZTRSetRoundMode(saved);
  if (infeasible) getManager()->fail();
}

void QacFloatSumCtI::summandChanged(long index) {
  QacZTRFloatExpI* e = _summands[index];
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  const double smin = _sumVar->getMin(), smax = _sumVar->getMax();
  const double oldMin = e->getOldMin(), oldMax = e->getOldMax();
  const double lo = e->getMin(), hi = e->getMax();
  if (oldMin < lo) {
    if (_sumOfMinsD >= -DBL_MAX) {
      setSumOfMinsD(QacZTRAddDown(QacZTRSubDown(_sumOfMinsD, oldMin), lo));
      if (_maxVarSize > QacZTRSubUp(smax, _sumOfMinsD)) push(5);
    } else if (_maxVarSize > -1) {
      push(5);
    }
  }
  if (oldMax > hi) {
    if (_sumOfMaxsU <= DBL_MAX) {
      setSumOfMaxsU(QacZTRAddUp(QacZTRSubUp(_sumOfMaxsU, oldMax), hi));
      if (_maxVarSize > QacZTRSubUp(_sumOfMaxsU, smin)) push(5);
    } else if (_maxVarSize > -1) {
      push(5);
    }
  }
  QacZTRSetRoundMode(saved);
  _sumVar->setRange(_sumOfMinsD, QacFloatInf);
  _sumVar->setRange(-QacFloatInf, _sumOfMaxsU);
}

// ---------------------------------------------------------------- the builder

QacZTRFloatExpI* QacSum(QacZTRManagerI* m, long n, QacZTRFloatExpI** exprs) {
  if (n <= 0) return m->getNullFloatConst();
  if (n == 1) return exprs[0];
  if (n == 2) return (QacZTRFloatExp(exprs[0]) + QacZTRFloatExp(exprs[1])).getImpl();
  if (m->getUsePushedSum()) {
    const QacZTRRoundMode saved = QacZTRGetRoundMode();
    double low = 0, high = 0;
    for (long i = 0; i < n; ++i) {
      QacZTRFloatExpI* e = exprs[i];
      e->createEventHandler();
      const double lo = e->getMin(), hi = e->getMax();
      low = QacZTRAddDown(low, lo);
      high = QacZTRAddUp(high, hi);
    }
    QacZTRSetRoundMode(saved);
    QacZTRFloatExpI* var = QacZTRNewFloatVar(m, low, high);
    m->add(new (m) QacFloatSumCtI(var, n, exprs), nullptr);
    return var;
  }
  if (n < ChunkSize) return new (m) QacZTRFloatArraySumI(m, n, exprs);
  const long c = (n + ChunkSize - 1) / ChunkSize;
  auto** chunks = static_cast<QacZTRFloatExpI**>(m->allocate(sizeof(QacZTRFloatExpI*) * c));
  for (long k = 0; k < c; ++k) {
    const long count = k < c - 1 ? ChunkSize : n - ChunkSize * (c - 1);
    QacZTRFloatExpI* chunk = new (m) QacZTRFloatArraySumI(m, count, exprs + ChunkSize * k);
    chunk->createEventHandler();
    chunks[k] = chunk;
  }
  return QacSum(m, c, chunks);
}

// ---------------------------------------------------------------- typed builders

namespace {
QacZTRFloatExp sumOf(QacZTRManagerI* m, long n, QacZTRFloatExpI** terms) {
  if (n == 2) return QacZTRFloatExp(terms[0]) + QacZTRFloatExp(terms[1]);
  return QacSum(m, n, terms);
}

[[noreturn]] void sizeMismatch(long a, long b) { throw QacLaErrorReporter::exceptionArraySizeDoesntMatch(a, b); }

long sizeOf(QacZTRFloatArray c) { return c.getImpl() ? c._getSize() : 0; }

QacZTRFloatVarArray floatViews(QacZTRIntVarArray x) {
  QacZTRManagerI* m = x._getManagerI();
  QacZTRFloatVarArray views;
  views._ctor(QacFloatEngineOf(m), x._getSize());
  for (long i = 0; i < x._getSize(); ++i) views[i] = QacZTRFloatVar(QacZTRIntExp(x[i]));
  return views;
}
}  // namespace

QacZTRFloatExp QacSum(QacZTRFloatVarArray x) {
  QacZTRManagerI* m = x._getManagerI();
  QacZTRFloatVarArray copy = x._getCopy();
  const long n = copy._getSize();
  return sumOf(m, n, copy.getImpl()->getStorage());
}

double QacSum(QacZTRFloatArray c) {
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  QacZTRSetRoundMode(QacZTRRoundNearest);
  double s = 0.0;
  for (long i = 0, n = sizeOf(c); i < n; ++i) s += c[i];
  QacZTRSetRoundMode(saved);
  return s;
}

QacZTRFloatExp QacScalProd(QacZTRFloatVarArray x, QacZTRFloatArray c) {
  QacZTRManagerI* m = x._getManagerI();
  const long n = x._getSize(), k = sizeOf(c);
  if (n != k) sizeMismatch(n, k);
  long count = 0;
  for (long i = 0; i < n; ++i)
    if (c[i] > 0 || c[i] < 0) ++count;
  auto** terms = static_cast<QacZTRFloatExpI**>(m->allocate(sizeof(QacZTRFloatExpI*) * (count > 0 ? count : 1)));
  long front = 0, back = count;
  for (long i = 0; i < n; ++i) {
    const double v = c[i];
    if (v > 0) terms[front++] = (QacZTRFloatExp(x[i]) * v).getImpl();
    else if (v < 0) terms[--back] = (QacZTRFloatExp(x[i]) * -v).getImpl();
  }
  const long negatives = count - front;
  if (front > 0 && negatives > 0) return sumOf(m, front, terms) - sumOf(m, negatives, terms + front);
  if (front > 0) return sumOf(m, front, terms);
  if (negatives > 0) return -sumOf(m, negatives, terms + front);
  return QacZTRNewFloatVar(m, 0, 0);
}

QacZTRFloatExp QacScalProd(QacZTRFloatArray c, QacZTRFloatVarArray x) { return QacScalProd(x, c); }
QacZTRFloatExp QacScalProd(QacZTRIntVarArray x, QacZTRFloatArray c) { return QacScalProd(floatViews(x), c); }
QacZTRFloatExp QacScalProd(QacZTRFloatArray c, QacZTRIntVarArray x) { return QacScalProd(floatViews(x), c); }

double QacScalProd(QacZTRFloatArray a, QacZTRFloatArray b) {
  const long n = sizeOf(a), k = sizeOf(b);
  if (n != k) sizeMismatch(n, k);
  double s = 0.0;
  for (long i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

double QacScalProd(QacZTRIntArray a, QacZTRFloatArray b) {
  const long n = a.getImpl() ? a._getSize() : 0, k = sizeOf(b);
  if (n != k) sizeMismatch(n, k);
  double s = 0.0;
  for (long i = 0; i < n; ++i) s += b[i] * double(a[i]);
  return s;
}

double QacScalProd(QacZTRFloatArray b, QacZTRIntArray a) { return QacScalProd(a, b); }

QacZTRFloatExp QacScalProd(QacZTRFloatVarArray a, QacZTRFloatVarArray b) {
  QacZTRManagerI* m = a._getManagerI();
  const long n = a._getSize();
  if ((!b.getImpl() && n > 0) || (b.getImpl() && b._getSize() != n))
    m->getErrorReporter()->error(5, "QacFloatVarArrayI", "bad array size", int64_t(n));
  QacZTRFloatVarArray products;
  products._ctor(QacFloatEngineOf(m), n);
  for (long i = 0; i < n; ++i) products[i] = QacZTRFloatExp(a[i]) * QacZTRFloatExp(b[i]);
  return QacSum(products);
}
