// A multiset of integers: every possible value has a count from 0 to 2^n - 1
// kept in binary over n reversible tree bit sets (bit i of a count is the
// value's membership in layer i). Layers with equal contents share trees.
#pragma once

#include <cstdint>

#include "engine/core/bits/rev_tree_bitset.h"

namespace QacBits {

class CountedSetI {
 public:
  // n layers over min .. max, each full (count 2^n - 1) or empty.
  CountedSetI(StoreI* store, uint64_t n, int64_t min, int64_t max, bool full);
  // As many layers as source, each a reversible copy of the source's layer.
  CountedSetI(StoreI* store, const CountedSetI& source);
  ~CountedSetI();
  CountedSetI(const CountedSetI&) = delete;
  CountedSetI& operator=(const CountedSetI&) = delete;

  uint64_t getCount(int64_t value) const;
  // The new count (stored modulo 2^n: callers keep counts in range).
  uint64_t add(int64_t value);
  uint64_t remove(int64_t value);
  // Flips the layers whose bit differs; additions come before removals.
  void changeCount(int64_t value, uint64_t oldCount, uint64_t newCount);

  // Size of the largest layer; -(2^63 - 1) without layers.
  int64_t getSize() const;
  // Smallest (largest) value held by any layer; 2^63 - 1 (-(2^63 - 1)) when none.
  int64_t getMin() const;
  int64_t getMax() const;
  // Nearest value above (below) held by any layer, or the argument.
  int64_t getNextHigher(int64_t value) const { return nearest(true, value); }
  int64_t getNextLower(int64_t value) const { return nearest(false, value); }

  uint64_t getLayerCount() const { return _layerCount; }
  const SetI* getLayer(uint64_t i) const { return _layers[i]; }

 private:
  void allocateLayers();
  int64_t nearest(bool up, int64_t value) const;

  StoreI* _store;
  uint64_t _layerCount;
  SetI** _layers;
};

}  // namespace QacBits
