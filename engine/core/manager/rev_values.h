// Reversible one-word cells: recorded on the trail at most once per
// choice-point stamp of their manager.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/core/manager/trail.h"

class QacZTRManagerI;
class QacCPEngine;

template <class T>
class QacZTRRevValue {
  static_assert(sizeof(T) == 8, "a reversible value is one 64-bit word");

public:
  QacZTRRevValue() = default;
  // M is QacZTRManagerI; a template so that this header need not see it.
  template <class M>
  QacZTRRevValue(M* manager, T v) : _value(v), _stamp(manager->_stamp) {}

  T getValue() const { return _value; }
  operator T() const { return _value; }
  uint64_t getStamp() const { return _stamp; }

  // The first change under a new stamp saves the old word; later changes
  // under the same stamp are not recorded. The stamp is taken even while the
  // trail is off.
  template <class M>
  inline void setValue(M* manager, T v) {
    if (v == _value) return;  // floating equality for doubles: -0.0 over 0.0 is no change
    const uint64_t stamp = manager->_stamp;
    QacZTRTrailStack* trail = manager->_trail;
    // Whether a value repeats under one stamp is data-dependent: no branch.
    if (__builtin_expect(
            !trail->insertAddressValueIf(reinterpret_cast<void**>(&_value), std::bit_cast<long>(_value), _stamp != stamp),
            0)) {
      if (_stamp != stamp && trail->isTrailing()) trail->insertAddressValueAEOCP(reinterpret_cast<void**>(&_value));
    }
    _stamp = stamp;
    _value = v;
  }
  // Forms taking the engine handle, defined with the engine.
  void _ctor(QacCPEngine engine, T v);
  void _setValue(QacCPEngine engine, T v);

private:
  T _value{};
  uint64_t _stamp = 0;
};

using QacZTRRevBool = QacZTRRevValue<int64_t>;
using QacZTRRevInt = QacZTRRevValue<int64_t>;
using QacZTRRevAny = QacZTRRevValue<void*>;
using QacZTRRevFloat = QacZTRRevValue<double>;
// The reversible integer of the cached expression shapes: the same cell.
using QacRevInt_I = QacZTRRevInt;
