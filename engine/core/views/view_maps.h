// The functions of the view variables, and the indexers and delta
// iterators of a view: the wrapped variable's, mapped through the function.
#pragma once

#include <cmath>
#include <new>

#include "engine/core/arith/int_bounds.h"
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

// The wrapped variable's iterator, built in the same buffer right after
// this one; runs stay runs under an offset or a mirror, and break into
// single values under a multiple or a square.
template <class Map>
class QacMappedDeltaIteratorI final : public QacDeltaIteratorI {
 public:
  QacMappedDeltaIteratorI(Map map, QacDeltaIteratorI* inner) : _map(map), _inner(inner) {}
  bool next(long& v) override {
    long w;
    if (!_inner->next(w)) return false;
    v = _map.to(w);
    return true;
  }
  bool nexti(long& lo, long& hi) override {
    if (!Map::keepsRuns) {
      bool found = next(lo);
      hi = lo;
      return found;
    }
    long a, b;
    if (!_inner->nexti(a, b)) {
      hi = lo;
      return false;
    }
    lo = _map.to(Map::increasing ? a : b);
    hi = _map.to(Map::increasing ? b : a);
    return true;
  }

  // Builds the view's iterator in buffer over the wrapped one that make
  // builds right after it; null stays null.
  template <class MakeInner>
  static QacDeltaIteratorI* build(void* buffer, Map map, MakeInner make) {
    if (!buffer) return nullptr;
    void* innerBuffer = static_cast<char*>(buffer) + sizeof(QacMappedDeltaIteratorI);
    return new (buffer) QacMappedDeltaIteratorI(map, make(innerBuffer));
  }

 private:
  Map _map;
  QacDeltaIteratorI* _inner;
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
