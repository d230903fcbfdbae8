#include "engine/core/bits/counted_bitset.h"

#include <new>

namespace QacBits {

void CountedSetI::allocateLayers() {
  if (_layerCount > (uint64_t(1) << 60)) throw std::bad_array_new_length();
  _layers = static_cast<SetI**>(_store->getAllocator()->allocBlock(_layerCount * sizeof(SetI*)));
  for (uint64_t i = 0; i < _layerCount; ++i) _layers[i] = nullptr;
}

CountedSetI::CountedSetI(StoreI* store, uint64_t n, int64_t min, int64_t max, bool full)
    : _store(store), _layerCount(n), _layers(nullptr) {
  allocateLayers();
  QacAllocator* a = _store->getAllocator();
  for (uint64_t i = 0; i < n; ++i) {
    void* place = a->allocBlock(sizeof(SetI));
    try {
      _layers[i] = new (place) SetI(store, min, max, full, true);
    } catch (...) {
      a->freeBlock(place, sizeof(SetI));
      this->~CountedSetI();
      throw;
    }
  }
}

CountedSetI::CountedSetI(StoreI* store, const CountedSetI& source)
    : _store(store), _layerCount(source._layerCount), _layers(nullptr) {
  allocateLayers();
  QacAllocator* a = _store->getAllocator();
  for (uint64_t i = 0; i < _layerCount; ++i) {
    void* place = a->allocBlock(sizeof(SetI));
    try {
      _layers[i] = new (place) SetI(store, *source._layers[i], true);
    } catch (...) {
      a->freeBlock(place, sizeof(SetI));
      this->~CountedSetI();
      throw;
    }
  }
}

CountedSetI::~CountedSetI() {
  QacAllocator* a = _store->getAllocator();
  for (uint64_t i = 0; i < _layerCount; ++i) {
    if (!_layers[i]) continue;
    _layers[i]->~SetI();
    a->freeBlock(_layers[i], sizeof(SetI));
    _layers[i] = nullptr;
  }
  a->freeBlock(_layers, _layerCount * sizeof(SetI*));
  _layers = nullptr;
}

uint64_t CountedSetI::getCount(int64_t value) const {
  uint64_t count = 0;
  for (uint64_t i = 0; i < _layerCount && i < 64; ++i) {
    ++_store->getStatistics().probes;
    if (_layers[i]->isIn(value)) count |= uint64_t(1) << i;
  }
  return count;
}

uint64_t CountedSetI::add(int64_t value) {
  const uint64_t c = getCount(value);
  changeCount(value, c, c + 1);
  return c + 1;
}

uint64_t CountedSetI::remove(int64_t value) {
  const uint64_t c = getCount(value);
  changeCount(value, c, c - 1);
  return c - 1;
}

void CountedSetI::changeCount(int64_t value, uint64_t oldCount, uint64_t newCount) {
  const uint64_t flips = oldCount ^ newCount;
  for (uint64_t i = 0; i < _layerCount && i < 64; ++i)
    if ((flips >> i & 1) && (newCount >> i & 1)) _layers[i]->add(value);
  for (uint64_t i = 0; i < _layerCount && i < 64; ++i)
    if ((flips >> i & 1) && !(newCount >> i & 1)) _layers[i]->remove(value);
}

int64_t CountedSetI::getSize() const {
  int64_t size = -INT64_MAX;
  for (uint64_t i = 0; i < _layerCount; ++i)
    if (_layers[i]->getSize() > size) size = _layers[i]->getSize();
  return size;
}

int64_t CountedSetI::getMin() const {
  int64_t best = INT64_MAX;
  for (uint64_t i = 0; i < _layerCount; ++i) {
    const SetI* l = _layers[i];
    if (l->getSize() == 0) continue;
    const int64_t v = int64_t(uint64_t(l->getMinPossible()) + l->getMinIndex());
    if (v < best) best = v;
  }
  return best;
}

int64_t CountedSetI::getMax() const {
  int64_t best = -INT64_MAX;
  for (uint64_t i = 0; i < _layerCount; ++i) {
    const SetI* l = _layers[i];
    if (l->getSize() == 0) continue;
    const int64_t v = int64_t(uint64_t(l->getMinPossible()) + l->getMaxIndex());
    if (v > best) best = v;
  }
  return best;
}

// The nearest value beyond `value` over every layer, or `value` itself.
int64_t CountedSetI::nearest(bool up, int64_t value) const {
  bool found = false;
  int64_t best = value;
  for (uint64_t i = 0; i < _layerCount; ++i) {
    const SetI* l = _layers[i];
    if (l->getWidth() == 0) continue;
    const int64_t lo = l->getMinPossible();
    const uint64_t index = uint64_t(value) - uint64_t(lo);
    uint64_t from, out;
    if (up) {
      if (value < lo) from = 0;
      else if (index + 1 >= l->getWidth()) continue;
      else from = index + 1;
      if (!l->nextIndex(from, out)) continue;
    } else {
      if (value <= lo) continue;
      from = index > l->getWidth() ? l->getWidth() - 1 : index - 1;
      if (!l->previousIndex(from, out)) continue;
    }
    const int64_t v = int64_t(uint64_t(lo) + out);
    if (!found || (up ? v < best : v > best)) best = v;
    found = true;
  }
  return best;
}

}  // namespace QacBits
