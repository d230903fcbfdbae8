#include "engine/core/pack/subset_sum.h"

#include <iostream>

#include "engine/core/globals/heap_arrays.h"

namespace {
template <class T>
T* newArray(QacZTRManagerI* manager, long n) {
  return QacHeapArray<T>(manager, n > 0 ? n : 1);
}
inline bool testBit(const uint64_t* set, long s) { return (set[s >> 6] >> (s & 63)) & 1; }
}  // namespace

QacZTRSSInference::QacZTRSSInference(QacZTRManagerI* manager, long capacity, long bits)
    : _manager(manager), _itemCapacity(capacity), _length(capacity) {
  _capacityWords = (bits + (capacity + 1) / 2) / 64 + 1;
  _usedWords = _capacityWords;
  _sizes = newArray<long>(manager, capacity);
  _rangeMask = newArray<uint64_t>(manager, _capacityWords);
  _groupSizes = newArray<long>(manager, capacity);
  _groupItems = newArray<long*>(manager, capacity);
  _groupSupport = newArray<long*>(manager, capacity);
  for (long i = 0; i < capacity; ++i) {
    _groupItems[i] = newArray<long>(manager, capacity);
    _groupSupport[i] = newArray<long>(manager, capacity + 1);
  }
  _forward = newArray<uint64_t*>(manager, capacity + 1);
  _backward = newArray<uint64_t*>(manager, capacity + 1);
  for (long i = 0; i <= capacity; ++i) {
    _forward[i] = newArray<uint64_t>(manager, _capacityWords);
    _backward[i] = newArray<uint64_t>(manager, _capacityWords);
  }
  _forward[0][0] = 1;
  _supportBits = newArray<long>(manager, capacity);
}

void QacZTRSSInference::buildRangeMask(long lo, long hi) {
  for (long w = 0; w < _capacityWords; ++w) _rangeMask[w] = 0;
  for (long s = lo; s <= hi; ++s) _rangeMask[s >> 6] |= uint64_t(1) << (s & 63);
}

void QacZTRSSInference::setRange(long lo, long hi) {
  _lo = lo;
  _hi = hi;
  _usedWords = hi >= 0 ? hi / 64 + 1 : 1;
  if (_usedWords <= _capacityWords && lo <= hi) buildRangeMask(lo < 0 ? 0 : lo, hi);
  _feasible = lo <= hi ? 1 : 0;
}

void QacZTRSSInference::normalize(bool groups) {
  long largest = 0;
  if (_length >= 1) {
    for (long i = 0; i < _length; ++i) {
      const long w = groups ? (_groupSizes[i] > 0 ? _groupItems[i][0] : 0) : _sizes[i];
      if (w > largest) largest = w;
    }
  }
  if (_hi > largest) largest = _hi;
  if (largest < _capacityWords * 64) {
    _usedWords = largest / 64 + 1;
    _scaleShift = 0;
    _lowAllowance = _highAllowance = 0;
    return;
  }
  const long limit = _capacityWords * 64 - 1 - (_length + 1) / 2;
  long k = 0;
  while (largest > limit) {
    largest /= 2;
    ++k;
  }
  _lowAllowance = _highAllowance = 0;
  const long unit = long{1} << k;
  auto scale = [&](long w, long& down, long& up) {
    const long q = w >> k;
    if ((w >> (k - 1)) & 1) {
      up = (q + 1) * unit - w;
      down = 0;
      return q + 1;
    }
    down = w - q * unit;
    up = 0;
    return q;
  };
  if (!groups) {
    for (long i = 0; i < _length; ++i) {
      long down, up;
      _sizes[i] = scale(_sizes[i], down, up);
      _lowAllowance += down;
      _highAllowance += up;
    }
  } else {
    // Per group, the worst rounding of any one item: at most one is taken.
    for (long i = 0; i < _length; ++i) {
      long groupDown = 0, groupUp = 0;
      for (long t = 0; t < _groupSizes[i]; ++t) {
        long down, up;
        _groupItems[i][t] = scale(_groupItems[i][t], down, up);
        if (down > groupDown) groupDown = down;
        if (up > groupUp) groupUp = up;
      }
      _lowAllowance += groupDown;
      _highAllowance += groupUp;
    }
  }
  const long hi = (_hi + _highAllowance) >> k;
  long lo = (_lo - _lowAllowance + unit - 1) >> k;
  if (lo < 0) lo = 0;
  _lo = lo;
  _hi = hi;
  _usedWords = hi / 64 + 1;
  if (_usedWords <= _capacityWords && lo <= hi) buildRangeMask(lo, hi);
  _scaleShift = k;
  _feasible = lo <= hi ? 1 : 0;
}

void QacZTRSSInference::copy(uint64_t* to, const uint64_t* from) const {
  for (long w = 0; w < _usedWords; ++w) to[w] = from[w];
}

void QacZTRSSInference::orShiftedUp(uint64_t* to, const uint64_t* from, long shift) const {
  const long words = shift >> 6, bits = shift & 63;
  for (long w = _usedWords - 1; w >= words; --w) {
    uint64_t v = from[w - words] << bits;
    if (bits && w - words - 1 >= 0) v |= from[w - words - 1] >> (64 - bits);
    to[w] |= v;
  }
}

void QacZTRSSInference::orShiftedDown(uint64_t* to, const uint64_t* from, long shift) const {
  const long words = shift >> 6, bits = shift & 63;
  for (long w = 0; w + words < _usedWords; ++w) {
    uint64_t v = from[w + words] >> bits;
    if (bits && w + words + 1 < _usedWords) v |= from[w + words + 1] << (64 - bits);
    to[w] |= v;
  }
}

bool QacZTRSSInference::meetsShiftedDown(const uint64_t* a, const uint64_t* b, long shift) const {
  const long words = shift >> 6, bits = shift & 63;
  for (long w = 0; w + words < _usedWords; ++w) {
    uint64_t v = b[w + words] >> bits;
    if (bits && w + words + 1 < _usedWords) v |= b[w + words + 1] << (64 - bits);
    if (a[w] & v) return true;
  }
  return false;
}

bool QacZTRSSInference::meets(const uint64_t* a, const uint64_t* b) const {
  for (long w = 0; w < _usedWords; ++w)
    if (a[w] & b[w]) return true;
  return false;
}

// R(L) := F(L) within the range; answers whether it is not empty.
bool QacZTRSSInference::finalSet() {
  uint64_t* r = _backward[_length];
  bool any = false;
  for (long w = 0; w < _usedWords; ++w) {
    r[w] = _forward[_length][w] & _rangeMask[w];
    any |= r[w] != 0;
  }
  _feasible = any ? 1 : 0;
  return any;
}

bool QacZTRSSInference::start(bool groups) {
  normalize(groups);
  if (_length == 0) {
    _feasible = (_lo <= 0 && 0 <= _hi) ? 1 : 0;
    return false;
  }
  if (_lo > _hi) {
    _feasible = 0;
    return false;
  }
  for (long w = 1; w < _usedWords; ++w) _forward[0][w] = 0;
  _forward[0][0] = 1;
  return true;
}

void QacZTRSSInference::calculate() {
  if (!start(false)) return;
  for (long i = 0; i < _length; ++i) {
    copy(_forward[i + 1], _forward[i]);
    orShiftedUp(_forward[i + 1], _forward[i], _sizes[i]);
  }
  if (!finalSet()) return;
  for (long i = _length - 1; i >= 1; --i) {
    const uint64_t* next = _backward[i + 1];
    _supportBits[i] = (meetsShiftedDown(_forward[i], next, _sizes[i]) ? Taken : 0) |
                      (meets(_forward[i], next) ? LeftOut : 0);
    copy(_backward[i], next);
    orShiftedDown(_backward[i], next, _sizes[i]);
  }
  const uint64_t* r1 = _backward[1];
  const long s0 = _sizes[0];
  _supportBits[0] = ((s0 < _usedWords * 64 && testBit(r1, s0)) ? Taken : 0) | (testBit(r1, 0) ? LeftOut : 0);
}

void QacZTRSSInference::genCalculate() {
  if (!start(true)) return;
  for (long i = 0; i < _length; ++i) {
    copy(_forward[i + 1], _forward[i]);
    for (long t = 0; t < _groupSizes[i]; ++t) orShiftedUp(_forward[i + 1], _forward[i], _groupItems[i][t]);
  }
  if (!finalSet()) return;
  for (long i = _length - 1; i >= 0; --i) {
    const uint64_t* next = _backward[i + 1];
    _groupSupport[i][0] = meets(_forward[i], next) ? 1 : 0;
    copy(_backward[i], next);
    for (long t = 0; t < _groupSizes[i]; ++t) {
      _groupSupport[i][t + 1] = meetsShiftedDown(_forward[i], next, _groupItems[i][t]) ? 1 : 0;
      orShiftedDown(_backward[i], next, _groupItems[i][t]);
    }
  }
}

long QacZTRSSInference::getLargestSum() const {
  const uint64_t* r = _backward[_length];
  for (long w = _usedWords - 1; w >= 0; --w)
    if (r[w]) return w * 64 + 63 - __builtin_clzll(r[w]);
  return -1;
}

long QacZTRSSInference::getSmallestSum() const {
  const uint64_t* r = _backward[_length];
  for (long w = 0; w < _usedWords; ++w)
    if (r[w]) return w * 64 + __builtin_ctzll(r[w]);
  return -1;
}

void QacZTRSSInference::display(const char* title) const {
  std::ostream& out = std::cout;
  if (title) out << title << "\n";
  for (long i = 0; i < _length; ++i) out << _sizes[i] << " ";
  out << " in " << _lo << ".." << _hi << std::endl;
}
