// The functions of the view variables, and the indexers and delta
// iterators of a view: the wrapped variable's, mapped through the function.
#pragma once

#include <cmath>
#include <new>

#include "engine/core/arith/int_bounds.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/iterators.h"

// lowerPre and upperPre carry a lower / upper bound of the view over to the
// wrapped variable, saturated at the engine's limits.
struct QacOffsetMap {
  long c;
  static constexpr bool increasing = true, keepsRuns = true;
  long to(long w) const { return w + c; }
  long from(long v) const { return v - c; }
  long lowerPre(long v) const { return QacLowerDiff(v, c); }
  long upperPre(long v) const { return QacUpperDiff(v, c); }
};

struct QacMirrorMap {
  long c;
  static constexpr bool increasing = false, keepsRuns = true;
  long to(long w) const { return c - w; }
  long from(long v) const { return c - v; }
  long lowerPre(long v) const { return QacUpperDiff(c, v); }
  long upperPre(long v) const { return QacLowerDiff(c, v); }
};

// a * w; a value that is not a multiple maps back to its truncated quotient.
struct QacMultipleMap {
  long a;
  static constexpr bool increasing = true, keepsRuns = false;
  long to(long w) const { return a * w; }
  long from(long v) const { return v / a; }
};

struct QacSquareMap {
  static constexpr bool increasing = true, keepsRuns = false;
  long to(long w) const { return w * w; }
  long from(long v) const { return static_cast<long>(std::ceil(std::sqrt(double(v)))); }
};

template <class Map>
class QacMappedIndexerI final : public QacDomainIndexerI {
 public:
  QacMappedIndexerI(Map map, QacDomainIndexerI* inner) : _map(map), _inner(inner) {}
  long doGetValue(long index) const override { return _map.to(_inner->doGetValue(index)); }
  long doGetIndex(long value) const override { return _inner->doGetIndex(_map.from(value)); }
  long doGetSize() const override { return _inner->doGetSize(); }

 private:
  Map _map;
  QacDomainIndexerI* _inner;
};

using QacIntAddVarIndexerI = QacMappedIndexerI<QacOffsetMap>;
using QacIntSubVarIndexerI = QacMappedIndexerI<QacMirrorMap>;
using QacIntMulPosVarIndexerI = QacMappedIndexerI<QacMultipleMap>;
using QacIntPosSquareVarIndexerI = QacMappedIndexerI<QacSquareMap>;

// Nested view iterators sit this far apart in the caller's buffer; the
// engine's shared buffer of 1024 bytes holds fifteen levels and the
// innermost variable's iterator, and a deeper chain is refused.
constexpr long QacViewIteratorStride = 64;
constexpr int QacViewIteratorMaxDepth = 15;
inline thread_local int QacViewIteratorDepth = 0;
[[noreturn]] void QacViewIteratorChainTooDeep();

// The wrapped variable's iterator, built in the same buffer after this one,
// its values mapped one at a time.
template <class Map>
class QacMappedDeltaIteratorI final : public QacSimpleDeltaIteratorI<QacMappedDeltaIteratorI<Map>> {
 public:
  QacMappedDeltaIteratorI(Map map, QacDeltaIteratorI* inner) : _map(map), _inner(inner) {}
  bool next(long& v) override {
    long w;
    if (!_inner->next(w)) return false;
    v = _map.to(w);
    return true;
  }

  // Builds the view's iterator in buffer over the wrapped one that make
  // builds one stride further; null stays null.
  template <class MakeInner>
  static QacDeltaIteratorI* build(void* buffer, Map map, MakeInner make) {
    static_assert(sizeof(QacMappedDeltaIteratorI) <= QacViewIteratorStride);
    if (!buffer) return nullptr;
    if (QacViewIteratorDepth >= QacViewIteratorMaxDepth) QacViewIteratorChainTooDeep();
    struct Level {
      Level() { ++QacViewIteratorDepth; }
      ~Level() { --QacViewIteratorDepth; }
    } level;
    return new (buffer) QacMappedDeltaIteratorI(map, make(static_cast<char*>(buffer) + QacViewIteratorStride));
  }

 private:
  Map _map;
  QacDeltaIteratorI* _inner;
};

// A view's iterator over a general-domain variable: the variable's own
// iterator held inside and called without a virtual hop.
template <class Map, class Inner>
class QacDomainViewIteratorT final : public QacSimpleDeltaIteratorI<QacDomainViewIteratorT<Map, Inner>> {
 public:
  template <class Arg>
  QacDomainViewIteratorT(Map map, Arg arg) : _map(map), _inner(arg) {}
  bool next(long& v) override {
    long w;
    if (!_inner.Inner::next(w)) return false;
    v = _map.to(w);
    return true;
  }

 private:
  Map _map;
  Inner _inner;
};

using QacIntAddDomainVarDeltaIterator = QacDomainViewIteratorT<QacOffsetMap, QacDomainIntVarDeltaIterator>;
using QacIntSubDomainVarDeltaIterator = QacDomainViewIteratorT<QacMirrorMap, QacDomainIntVarDeltaIterator>;
using QacIntPosMulDomainVarDeltaIterator = QacDomainViewIteratorT<QacMultipleMap, QacDomainIntVarDeltaIterator>;
using QacIntAddDomainVarHoleIterator = QacDomainViewIteratorT<QacOffsetMap, QacDomainIntVarHoleIterator>;
using QacIntSubDomainVarHoleIterator = QacDomainViewIteratorT<QacMirrorMap, QacDomainIntVarHoleIterator>;
using QacIntPosMulDomainVarHoleIterator = QacDomainViewIteratorT<QacMultipleMap, QacDomainIntVarHoleIterator>;

// The iterator of a view over a general-domain variable placed in buffer.
template <class Map>
QacDeltaIteratorI* QacDomainViewDeltaIterator(void* buffer, Map map, const QacDomainIntVarI* x) {
  return buffer ? new (buffer) QacDomainViewIteratorT<Map, QacDomainIntVarDeltaIterator>(map, x) : nullptr;
}
template <class Map>
QacDeltaIteratorI* QacDomainViewHoleIterator(void* buffer, Map map, const QacDomainIntVarI* x) {
  return buffer ? new (buffer) QacDomainViewIteratorT<Map, QacDomainIntVarHoleIterator>(map, x->getRemoved())
                : nullptr;
}

// x + c or c - x over a general-domain x, numbered as x's own indexer
// numbers x when built.
template <class Map>
class QacDomainViewIndexerT final : public QacDomainIndexerI {
 public:
  QacDomainViewIndexerT(const QacDomainIntVarI* x, long c) : _inner(x), _map{c} {}
  long doGetValue(long index) const override { return _map.to(_inner.doGetValue(index)); }
  long doGetIndex(long value) const override { return _inner.doGetIndex(_map.from(value)); }
  long doGetSize() const override { return _inner.doGetSize(); }

 private:
  QacDomainIntVarIndexerI _inner;
  Map _map;
};

using QacIntAddDomainVarIndexerI = QacDomainViewIndexerT<QacOffsetMap>;
using QacIntSubDomainVarIndexerI = QacDomainViewIndexerT<QacMirrorMap>;
using QacIntMulPosDomainVarIndexerI = QacIntMulPosVarIndexerI;

// 1 - b: the 0-1 numbering turned over.
class QacNotBinaryVarIndexerI final : public QacDomainIndexerI {
 public:
  long doGetValue(long index) const override { return 1 - index; }
  long doGetIndex(long value) const override { return 1 - value; }
  long doGetSize() const override { return 2; }
};

// Numbers the values lo .. hi from 0.
class QacZTRRangeIndexerI final : public QacDomainIndexerI {
 public:
  QacZTRRangeIndexerI(long lo, long hi) : _lo(lo), _hi(hi) {}
  long doGetValue(long index) const override { return index + _lo; }
  long doGetIndex(long value) const override { return value - _lo; }
  long doGetSize() const override { return _hi - _lo + 1; }

 private:
  long _lo, _hi;
};
