#include "engine/core/sums/array_sum.h"

#include <algorithm>
#include <ostream>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/arith/int_mul.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/util/usage_error.h"
#include "engine/core/vars/int_handles.h"
#include "engine/core/sums/sum_ct.h"

namespace {

constexpr long M = (long{1} << 53) - 1;
constexpr long FanOut = 20;
constexpr long ChunkSize = 1024;
constexpr long PushedThreshold = 10;

const long ArraySumId = QacZTRNewClassId();
const long OverflowArraySumId = QacZTRNewClassId();
const long DomainArraySumId = QacZTRNewClassId();

long Clamp(__int128 v) { return v < -M ? -M : v > M ? M : static_cast<long>(v); }

// Saturating a + b within the engine range.
long SatAdd(long a, long b) { return Clamp(static_cast<__int128>(a) + b); }

}  // namespace

long QacZTRArraySumI::GetClassId() { return ArraySumId; }
long QacOverflowArraySumI::GetClassId() { return OverflowArraySumId; }
long QacDomainIntVarArraySumI::GetClassId() { return DomainArraySumId; }

bool QacTestArraySumOverflow(long n, QacZTRIntExpI* const* exps) {
  double mins = 0, maxs = 0;
  for (long i = 0; i < n; ++i) {
    const long lo = exps[i]->getMin(), hi = exps[i]->getMax();
    if (lo < -(M - 1) || hi > M - 1) return true;
    if (static_cast<double>(hi) - static_cast<double>(lo) > static_cast<double>(M)) return true;
    mins += static_cast<double>(lo);
    if (mins <= -static_cast<double>(M)) return true;
    maxs += static_cast<double>(hi);
    if (maxs >= static_cast<double>(M)) return true;
  }
  return false;
}

void QacZTRArraySumI::checkOverflow() const {
  if (_overflowPossible && !QacTestArraySumOverflow(_size, _summands)) {
    _manager->saveValue(&_overflowPossible);
    _overflowPossible = 0;
  }
}

long QacZTRArraySumI::getMin() const {
  checkOverflow();
  if (!_overflowPossible) {
    long s = 0;
    for (long i = 0; i < _size; ++i) s += _summands[i]->getMin();
    return s;
  }
  __int128 s = 0;
  for (long i = 0; i < _size; ++i) s += _summands[i]->getMin();
  return Clamp(s);
}

long QacZTRArraySumI::getMax() const {
  checkOverflow();
  if (!_overflowPossible) {
    long s = 0;
    for (long i = 0; i < _size; ++i) s += _summands[i]->getMax();
    return s;
  }
  __int128 s = 0;
  for (long i = 0; i < _size; ++i) s += _summands[i]->getMax();
  return Clamp(s);
}

void QacZTRArraySumI::setRange(long a, long b) {
  checkOverflow();
  if (_overflowPossible) {
    narrowExact(a, b);
    return;
  }
  long sumMin = 0, sumMax = 0, maxSpan = 0;
  for (long i = 0; i < _size; ++i) {
    const long lo = _summands[i]->getMin(), hi = _summands[i]->getMax();
    sumMin += lo;
    sumMax += hi;
    maxSpan = std::max(maxSpan, hi - lo);
  }
  const long minSlack = -SatAdd(a, -sumMax);
  const long maxSlack = SatAdd(b, -sumMin);
  if (!((maxSpan > minSlack && a > sumMin) || (maxSpan > maxSlack && sumMax > b))) return;
  for (long i = 0; i < _size; ++i) {
    QacZTRIntExpI* x = _summands[i];
    const long lo = x->getMin(), hi = x->getMax();
    x->setRange(SatAdd(a, SatAdd(hi, -sumMax)), SatAdd(b, SatAdd(lo, -sumMin)));
  }
}

// Exact in 128 bits: each summand lies within the bound minus what the
// others can give at most (or at least).
void QacZTRArraySumI::narrowExact(long a, long b) {
  __int128 sumMin = 0, sumMax = 0;
  for (long i = 0; i < _size; ++i) {
    sumMin += _summands[i]->getMin();
    sumMax += _summands[i]->getMax();
  }
  if (sumMax < a || sumMin > b || a > b) fail();
  for (long i = 0; i < _size; ++i) {
    QacZTRIntExpI* x = _summands[i];
    const long lo = x->getMin(), hi = x->getMax();
    const __int128 newLo = static_cast<__int128>(a) - (sumMax - hi);
    const __int128 newHi = static_cast<__int128>(b) - (sumMin - lo);
    if (newLo > lo || newHi < hi) x->setRange(Clamp(std::max<__int128>(newLo, lo)), Clamp(std::min<__int128>(newHi, hi)));
  }
}

void QacZTRArraySumI::markDependency(QacIDemonI* demon) {
  for (long i = 0; i < _size; ++i) _summands[i]->markDependency(demon);
}

void QacZTRArraySumI::display(std::ostream& out) const {
  out << displayName() << static_cast<const void*>(this) << ")[" << getMin() << ".." << getMax() << "]";
}

// --- factories ---

QacZTRIntExpI* QacBaseSum(QacZTRManagerI* m, long n, QacZTRIntExpI** exps) {
  if (n == 0) return new (m) QacDomainIntVarArraySumI(m, 0, exps);
  if (n < 0) return new (m) QacZTRArraySumI(m, n, exps);
  if (QacTestArraySumOverflow(n, exps)) return new (m) QacOverflowArraySumI(m, n, exps);
  return new (m) QacZTRArraySumI(m, n, exps);
}

namespace {

QacZTRIntExpI* Constant(QacZTRManagerI* m, long c) { return new (m) QacZTRIntConstI(m, c); }

// Sum of two: the array sum over a copy of the pair.
QacZTRIntExpI* Pair(QacZTRManagerI* m, QacZTRIntExpI* a, QacZTRIntExpI* b) {
  auto** two = static_cast<QacZTRIntExpI**>(m->allocate(2 * sizeof(QacZTRIntExpI*)));
  two[0] = a;
  two[1] = b;
  return QacBaseSum(m, 2, two);
}

QacZTRIntExpI* Small(QacZTRManagerI* m, long n, QacZTRIntExpI** exps) {
  if (n == 0) return Constant(m, 0);
  if (n == 1) return exps[0];
  if (n == 2) return Pair(m, exps[0], exps[1]);
  return QacSum(m, n, exps);
}

}  // namespace

QacZTRIntExpI* QacSum(QacZTRManagerI* m, long n, QacZTRIntExpI** exps, long) {
  if (n < 3) return Small(m, n, exps);
  for (long i = 0; i < n; ++i) exps[i] = exps[i]->getVariable();
  if (!m->getUsePushedSum() || n < PushedThreshold) {
    const long k = n / FanOut;
    if (k == 0) return QacBaseSum(m, n, exps);
    const long rest = n % FanOut;
    const long groups = k + (rest ? 1 : 0);
    auto** results = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * groups));
    for (long g = 0; g < k; ++g) results[g] = QacBaseSum(m, FanOut, exps + FanOut * g);
    if (rest) results[k] = QacBaseSum(m, rest, exps + FanOut * k);
    return Small(m, groups, results);
  }
  if (n > ChunkSize) {
    const long chunks = (n + ChunkSize - 1) / ChunkSize;
    auto** results = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * chunks));
    for (long c = 0; c < chunks; ++c) {
      const long size = std::min(ChunkSize, n - ChunkSize * c);
      results[c] = Small(m, size, exps + ChunkSize * c);
    }
    return Small(m, chunks, results);
  }
  double mins = 0, maxs = 0;
  auto** vars = static_cast<QacZTRIntVarI**>(m->allocate(sizeof(QacZTRIntVarI*) * n));
  for (long i = 0; i < n; ++i) {
    vars[i] = exps[i]->getVariable();
    mins += static_cast<double>(vars[i]->getMin());
    maxs += static_cast<double>(vars[i]->getMax());
  }
  const long lo = mins > -static_cast<double>(M) ? static_cast<long>(mins) : -M;
  const long hi = maxs < static_cast<double>(M) ? static_cast<long>(maxs) : M;
  QacZTRIntVarI* sum = QacZTRNewIntVar(m, lo, hi, nullptr);
  QacIntSumCtI* ct = new (m) QacIntSumCtI(sum, n, vars);
  ct->markPushed(1);
  m->add(ct, nullptr);
  return sum;
}

// ---------------------------------------------------------------------------
// Array handles and scalar products

namespace {

// A null integer array is an empty one.
long SizeOf(QacZTRIntArray a) { return a.getImpl() ? a._getSize() : 0; }

void CheckSameSize(QacZTRManagerI* m, long n, long other) {
  if (other != n) m->getErrorReporter()->error(5, "QacIntVarArrayI", "bad array size", int64_t(n));
}

// Products by constants, summed.
QacZTRIntExp ScalProdCst(QacZTRIntVarArray x, long k, const long* c) {
  QacZTRManagerI* m = x._getManagerI();
  const long n = x._getSize();
  CheckSameSize(m, n, k);
  auto** products = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * size_t(n > 0 ? n : 1)));
  for (long i = 0; i < n; ++i) products[i] = QacMul(c[i], x[i]);
  return QacSum(m, n, products);
}

}  // namespace

QacZTRIntExp QacSum(QacZTRIntVarArray a) {
  QacZTRManagerI* m = a._getManagerI();
  const long n = a._getSize();
  auto** exps = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * size_t(n > 0 ? n : 1)));
  for (long i = 0; i < n; ++i) exps[i] = a[i];
  return QacSum(m, n, exps);
}

long QacSum(QacZTRIntArray a) {
  // Wrapping like the machine's addition, without its undefined behaviour.
  unsigned long sum = 0;
  for (long i = 0, n = SizeOf(a); i < n; ++i) sum += static_cast<unsigned long>(a[i]);
  return static_cast<long>(sum);
}

QacZTRIntExp QacScalProd(QacZTRIntVarArray x, QacZTRIntVarArray y) {
  QacZTRManagerI* m = x._getManagerI();
  const long n = x._getSize();
  CheckSameSize(m, n, y._getSize());
  auto** products = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * size_t(n > 0 ? n : 1)));
  for (long i = 0; i < n; ++i) products[i] = QacMul(x[i], y[i])->getVariable();
  return QacSum(m, n, products);
}

QacZTRIntExp QacScalProd(QacZTRIntVarArray x, QacZTRIntArray c) { return ScalProdCst(x, SizeOf(c), c.getImpl()); }

QacZTRIntExp QacScalProd(QacZTRIntArray c, QacZTRIntVarArray x) { return QacScalProd(x, c); }

QacZTRIntExp QacScalProd(QacZTRIntVarArray x, QacZTRConstIntArray c) {
  return ScalProdCst(x, c.getSize(), c.getValues());
}

long QacScalProd(QacZTRIntArray a, QacZTRIntArray b) {
  const long n = SizeOf(a);
  if (SizeOf(b) != n) (a.getImpl() ? a._getManagerI() : b._getManagerI())->getErrorReporter()->error(5, "QacIntVarArrayI", "bad array size", int64_t(n));
  unsigned long sum = 0;
  for (long i = 0; i < n; ++i) sum += static_cast<unsigned long>(a[i]) * static_cast<unsigned long>(b[i]);
  return static_cast<long>(sum);
}
