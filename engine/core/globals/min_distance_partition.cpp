#include "engine/core/globals/min_distance_partition.h"

#include <algorithm>
#include <iostream>

#include "engine/core/count/distribute.h"
#include "engine/core/count/domain_union.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/int_handles.h"
#include "engine/core/vars/iterators.h"

namespace {
constexpr long QacIntMaxValue = 9007199254740991L;
constexpr long QacIntMinValue = -QacIntMaxValue;
// Block b is coded as the smallest integer plus one, plus b.
constexpr long CodeBase = QacIntMinValue + 1;

using QacZTRDemonMDPDomainXI = QacZTRIndexDemonI<QacZTRMinDistanceEltOfPartitionI, &QacZTRMinDistanceEltOfPartitionI::xPropagation>;
using QacZTRDemonMDPDomainAbstrI =
    QacZTRIndexDemonI<QacZTRMinDistanceEltOfPartitionI, &QacZTRMinDistanceEltOfPartitionI::abstrPropagation>;
using QacZTRDemonMDPValueCardI =
    QacZTRIndexDemonI<QacZTRMinDistanceEltOfPartitionI, &QacZTRMinDistanceEltOfPartitionI::cardPropagation>;

// a + b within the engine range.
long saturatedAdd(long a, long b) {
  long r;
  if (__builtin_add_overflow(a, b, &r) || r > QacIntMaxValue) return b > 0 ? QacIntMaxValue : QacIntMinValue;
  return r < QacIntMinValue ? QacIntMinValue : r;
}
long saturatedMul(long a, long b) {
  long r;
  if (__builtin_mul_overflow(a, b, &r) || r > QacIntMaxValue) return QacIntMaxValue;
  return r;
}
}  // namespace

QacZTRMinDistancePartitionI::QacZTRMinDistancePartitionI(QacZTRIntVarArray vars, long k)
    : QacZTRConstraintWithFilterI(vars._getManagerI(), QacAllMinDistanceCt, QacFilterBasic), _vars(vars), _k(k) {}

void QacZTRMinDistancePartitionI::post() {
  QacZTRManagerI* m = _manager;
  long count = 0;
  const long* values = QacDomainUnion(m, _vars.getImpl(), _vars._getSize(), count);
  if (count == 0) return;
  QacZTRIntArray unionValues;
  unionValues._ctor(m, count, values);
  std::sort(unionValues.getImpl(), unionValues.getImpl() + count);
  long g = unionValues[count - 1];
  for (long t = 1; t < count && g > 1; ++t) g = std::min(g, unionValues[t] - unionValues[t - 1]);
  long first = 1, last;
  if (_k <= g)
    last = 1;
  else if (_k < 2)
    return;
  else
    last = _k - 1;
  for (long start = first; start <= last; ++start) {
    auto* element = new (m) QacZTRMinDistanceEltOfPartitionI(_vars, unionValues, start, _k);
    element->setFilterLevel(getFilterLevel());
    addFilterLevelCt(element);
  }
}

bool QacZTRMinDistancePartitionI::defineFilterLevel(QacFilterLevel level) {
  changeLevelForAddedCt(level);
  return true;
}

// ---------------------------------------------------------------------------

QacZTRMinDistanceEltOfPartitionI::QacZTRMinDistanceEltOfPartitionI(QacZTRIntVarArray vars, QacZTRIntArray unionValues,
                                                                   long start, long k)
    : QacZTRConstraintWithFilterI(vars._getManagerI(), QacAllMinDistanceCt, QacFilterBasic), _vars(vars),
      _union(unionValues), _start(start), _k(k) {}

bool QacZTRMinDistanceEltOfPartitionI::defineFilterLevel(QacFilterLevel level) {
  changeLevelForAddedCt(level);
  return true;
}

long QacZTRMinDistanceEltOfPartitionI::getAbstrVal(long v) const {
  const long base = _union[0], s = _start - 1, offset = v - base;
  long b;
  if (s == 0)
    b = offset / _k;
  else
    b = offset < s ? 0 : (offset - s) / _k + 1;
  return CodeBase + b;
}

long QacZTRMinDistanceEltOfPartitionI::getMinx(long code) const {
  const long base = _union[0], s = _start - 1, b = code - CodeBase;
  if (s == 0) return saturatedAdd(base, saturatedMul(b, _k));
  if (b == 0) return base;
  return saturatedAdd(base, saturatedAdd(s, saturatedMul(b - 1, _k)));
}

long QacZTRMinDistanceEltOfPartitionI::getMaxx(long code) const {
  const long base = _union[0], s = _start - 1, b = code - CodeBase;
  if (s == 0) return saturatedAdd(saturatedAdd(base, saturatedMul(b, _k)), _k - 1);
  if (b == 0) return base + s - 1;
  return saturatedAdd(saturatedAdd(base, saturatedAdd(s, saturatedMul(b, _k))), -1);
}

bool QacZTRMinDistanceEltOfPartitionI::meets(const QacZTRIntVarI* x, long lo, long hi) {
  if (lo <= QacIntMinValue) return x->getMin() <= hi;
  if (x->getMax() < lo) return false;
  const long v = x->getNextHigher(lo - 1);
  return v != lo - 1 && v <= hi;
}

void QacZTRMinDistanceEltOfPartitionI::post() {
  QacZTRManagerI* m = _manager;
  const long count = _union._getSize(), n = _vars._getSize();
  // Block codes of the union values, each once, increasing.
  long* codes = QacHeapArray<long>(m, count);
  long B = 0;
  for (long t = 0; t < count; ++t) {
    const long code = getAbstrVal(_union[t]);
    if (B == 0 || codes[B - 1] != code) codes[B++] = code;
  }
  _blocks._ctor(m, B, codes);
  // Abstract variables over the blocks each variable meets.
  _abstract._ctor(m, n);
  long* own = QacHeapArray<long>(m, B);
  for (long i = 0; i < n; ++i) {
    long size = 0;
    for (long b = 0; b < B; ++b)
      if (meets(_vars[i], getMinx(codes[b]), getMaxx(codes[b]))) own[size++] = codes[b];
    if (size == 0) fail();
    QacZTRIntVar y;
    y._ctor(m, size, own);
    _abstract[i] = y.getVarImpl();
  }
  _supportMin = QacHeapArray<long>(m, B + 1);
  _supportMax = QacHeapArray<long>(m, B + 1);
  for (long b = 1; b <= B; ++b) {
    _supportMin[b] = getMinx(codes[b - 1]);
    _supportMax[b] = getMaxx(codes[b - 1]);
  }
  long buckets = 1;
  while (buckets <= count) buckets *= 2;
  _index = new (m->getHeap()->allocate(sizeof(IndexTable))) IndexTable(m, buckets, 1.0);
  _index->add({0, 0});
  for (long b = 1; b <= B; ++b) _index->add({codes[b - 1], b});
  QacZTRIntArray values;
  values._ctor(m, B + 1, 0L);
  for (long b = 1; b <= B; ++b) values[b] = codes[b - 1];
  _cards._ctor(m, B + 1, 0, 1);
  addFilterLevelCt(QacNewDistribute(_cards, values, _abstract, getFilterLevel(), true));
  for (long i = 0; i < n; ++i) {
    if (!_vars[i]->isBound()) _vars[i]->whenDomain(new (m) QacZTRDemonMDPDomainXI(this, i, "QacZTRDemonMDPDomainX"));
    if (!_abstract[i]->isBound())
      _abstract[i]->whenDomain(new (m) QacZTRDemonMDPDomainAbstrI(this, i, "QacZTRDemonMDPDomainAbstr"));
  }
  for (long b = 1; b <= B; ++b)
    if (!_cards[b]->isBound()) _cards[b]->whenDomain(new (m) QacZTRDemonMDPValueCardI(this, b, "QacZTRDemonMDPValueCard"));
}

void QacZTRMinDistanceEltOfPartitionI::abstrPropagation(long i) {
  QacZTRIntVarI* y = _abstract[i];
  QacZTRIntVarI* x = _vars[i];
  if (y->isBound()) {
    x->setRange(getMinx(y->getValue()), getMaxx(y->getValue()));
    return;
  }
  QacDeltaIteratorI* it = y->getDeltaIterator(_manager->_deltaMemory);
  long code;
  while (it && it->next(code)) x->removeInterval(getMinx(code), getMaxx(code));
}

void QacZTRMinDistanceEltOfPartitionI::xPropagation(long i) {
  QacZTRIntVarI* x = _vars[i];
  QacZTRIntVarI* y = _abstract[i];
  if (x->isBound()) {
    const long code = getAbstrVal(x->getValue());
    y->setValue(code);
    const long m = _index->getValue(code, 0);
    if (m <= 0) return;
    if (_cards[m]->isBound())
      cardPropagation(m);
    else
      _cards[m]->setValue(1);
    return;
  }
  QacDeltaIteratorI* it = x->getDeltaIterator(_manager->_deltaMemory);
  long v;
  while (it && it->next(v)) {
    const long code = getAbstrVal(v);
    if (!meets(x, getMinx(code), getMaxx(code))) y->removeValue(code);
    const long m = _index->getValue(code, 0);
    if (m > 0 && _cards[m]->isBound() && _cards[m]->getValue() == 1) cardPropagation(m);
  }
}

void QacZTRMinDistanceEltOfPartitionI::cardPropagation(long m) {
  if (!_cards[m]->isBound() || _cards[m]->getValue() != 1) return;
  const long code = _blocks[m - 1], lo = getMinx(code), hi = getMaxx(code);
  bool haveD = false, haveC = false;
  long d = 0, c = 0;
  for (long i = 0; i < _vars._getSize(); ++i) {
    if (!_abstract[i]->isInDomain(code)) continue;
    const QacZTRIntVarI* x = _vars[i];
    if (lo <= QacIntMinValue || x->getMax() >= lo) {
      const long f = lo <= QacIntMinValue ? x->getMin() : x->getNextHigher(lo - 1);
      if (f <= hi && (!haveD || f < d)) {
        d = f;
        haveD = true;
      }
    }
    if (hi >= QacIntMaxValue || x->getMin() <= hi) {
      const long l = hi >= QacIntMaxValue ? x->getMax() : x->getNextLower(hi + 1);
      if (l >= lo && (!haveC || l > c)) {
        c = l;
        haveC = true;
      }
    }
  }
  const bool moveD = haveD && d != _supportMin[m], moveC = haveC && c != _supportMax[m];
  if (!moveD && !moveC) return;
  if (moveD) {
    _manager->saveValue(&_supportMin[m]);
    _supportMin[m] = d;
  }
  if (moveC) {
    _manager->saveValue(&_supportMax[m]);
    _supportMax[m] = c;
  }
  d = _supportMin[m];
  c = _supportMax[m];
  if (c > saturatedAdd(d, _k - 2)) return;
  const long n = _vars._getSize();
  const long belowLo = saturatedAdd(c, 1 - _k), belowHi = d - 1;
  const long aboveLo = c + 1, aboveHi = saturatedAdd(d, _k - 1);
  for (long i = 0; i < n; ++i)
    if (belowLo <= belowHi) _vars[i]->removeInterval(belowLo, belowHi);
  for (long i = 0; i < n; ++i)
    if (aboveLo <= aboveHi) _vars[i]->removeInterval(aboveLo, aboveHi);
}

void QacZTRMinDistanceEltOfPartitionI::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "QacZTRMinDistanceEltOfPartitionI(" << static_cast<const void*>(this) << ") {k=" << _k << ",";
  for (long i = 0; i < _vars._getSize(); ++i) out << *_vars[i] << ", ";
  out << "}";
}

void QacZTRMinDistanceEltOfPartitionI::print() const {
  std::ostream& out = std::cout;
  out << "abstr:" << _abstract << std::endl;
  out << "x:" << _vars << std::endl;
  out << "card:" << _cards << std::endl;
  out << "unionDom:" << _union << std::endl;
  out << "start:" << _start << std::endl;
  out << "k:" << _k << std::endl;
  out << "supportMin:";
  for (long b = 0; b <= _blocks._getSize(); ++b) out << " " << _supportMin[b];
  out << std::endl << "supportMax:";
  for (long b = 0; b <= _blocks._getSize(); ++b) out << " " << _supportMax[b];
  out << std::endl;
}
