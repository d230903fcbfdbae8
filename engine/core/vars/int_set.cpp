#include "engine/core/vars/int_set.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <ostream>
#include <vector>

#include "engine/core/bits/tree_bitset.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/usage_error.h"

namespace {
template <class T>
T* allocateArray(QacZTRManagerI* m, long n) {
  return static_cast<T*>(m->allocate(static_cast<size_t>(std::max(n, 1l)) * sizeof(T)));
}
}  // namespace

// ---------------------------------------------------------------------------
// The hash of a table universe

QacIntSetHashI* QacIntSetHashI::Create(QacZTRManagerI* m, long n, const long* values) {
  auto* hash = new (m) QacIntSetHashI();
  uint64_t buckets = 1;
  while (buckets < static_cast<uint64_t>(n)) buckets <<= 1;
  hash->_bucketCount = buckets;
  hash->_entries = allocateArray<Entry>(m, n);
  hash->_bounds = allocateArray<Entry*>(m, static_cast<long>(buckets) + 1);
  std::vector<long> counts(buckets + 1, 0);
  for (long i = 0; i < n; ++i) ++counts[static_cast<uint64_t>(values[i]) & (buckets - 1)];
  long start = 0;
  for (uint64_t k = 0; k < buckets; ++k) {
    hash->_bounds[k] = hash->_entries + start;
    start += counts[k];
    counts[k] = hash->_bounds[k] - hash->_entries;  // next free slot of bucket k
  }
  hash->_bounds[buckets] = hash->_entries + n;
  for (long i = 0; i < n; ++i) {
    const uint64_t k = static_cast<uint64_t>(values[i]) & (buckets - 1);
    hash->_entries[counts[k]++] = Entry{values[i], i};
  }
  return hash;
}

// ---------------------------------------------------------------------------
// Construction

QacZTRIntSetI::QacZTRIntSetI(QacZTRManagerI* m, long min, long max, long fill)
    : _manager(m), _countStamp(m->_stamp) {
  _size = max < min ? 0 : max - min + 1;
  _offset = min;
  init(fill);
}

QacZTRIntSetI::QacZTRIntSetI(QacZTRManagerI* m, long n, const long* values, long fill)
    : _manager(m), _size(n > 0 ? n : 0), _countStamp(m->_stamp) {
  if (_size > 0) ctorExtension(n, values, fill, 0);
}

QacZTRIntSetI::QacZTRIntSetI(QacZTRManagerI* m, long n, const long* values, long fill, long)
    : _manager(m), _size(n > 0 ? n : 0), _countStamp(m->_stamp) {
  if (_size > 0) ctorExtension(n, values, fill, 1);
}

QacZTRIntSetI::QacZTRIntSetI(QacZTRManagerI* m, const QacZTRIntSetI* source)
    : _manager(m), _size(source->_size), _count(source->_count), _countStamp(m->_stamp), _offset(source->_offset) {
  const long words = wordCount();
  _words = allocateArray<uint64_t>(m, words);
  _wordStamps = allocateArray<uint64_t>(m, words);
  std::copy(source->_words, source->_words + words, _words);
  std::fill(_wordStamps, _wordStamps + words, m->_stamp);
  if (!source->_values) return;
  if (source->_manager == m) {
    _values = source->_values;
    _hash = source->_hash;
  } else {
    _values = allocateArray<long>(m, _size);
    std::copy(source->_values, source->_values + _size, _values);
    _hash = QacIntSetHashI::Create(m, _size, _values);
  }
}

QacZTRIntSetI* QacZTRIntSetI::getCopy(QacZTRManagerI* m) const { return new (m) QacZTRIntSetI(m, this); }

void QacZTRIntSetI::ctorExtension(long n, const long* values, long fill, long compact) {
  long* sorted = static_cast<long*>(_manager->getAnyTmpArray(n));
  std::copy(values, values + n, sorted);
  std::sort(sorted, sorted + n);
  n = std::unique(sorted, sorted + n) - sorted;
  const long min = sorted[0], max = sorted[n - 1];
  const bool contiguous = max - min == n - 1;
  const bool table = !contiguous && (compact || static_cast<double>(max) - static_cast<double>(min) > 100.0 * n);
  if (!table) {
    _offset = min;
    _size = max - min + 1;
    init(0);
    if (fill) {
      firstFill();
      for (long i = 0; i + 1 < n; ++i)
        for (long v = sorted[i] + 1; v < sorted[i + 1]; ++v) clearBit(v - _offset);
    }
  } else {
    _size = n;
    _values = allocateArray<long>(_manager, n);
    std::copy(sorted, sorted + n, _values);
    _hash = QacIntSetHashI::Create(_manager, n, _values);
    init(fill);
  }
  _manager->returnAnyTmpArray(sorted);
}

void QacZTRIntSetI::init(long fill) {
  const long words = wordCount();
  _words = allocateArray<uint64_t>(_manager, words);
  _wordStamps = allocateArray<uint64_t>(_manager, words);
  std::fill(_words, _words + words, 0);
  std::fill(_wordStamps, _wordStamps + words, _manager->_stamp);
  if (fill) firstFill();
}

void QacZTRIntSetI::firstFill() {
  const long words = wordCount();
  if (words == 0) return;
  std::fill(_words, _words + words, ~uint64_t{0});
  const long rest = _size - 64 * (words - 1);
  if (rest < 64) _words[words - 1] = (uint64_t{1} << rest) - 1;
  setCount(_size);
}

void QacZTRIntSetI::fill() {
  if (_size == 0) return;
  const long words = wordCount();
  for (long w = 0; w < words; ++w) {
    const long rest = _size - 64 * w;
    const uint64_t full = rest >= 64 ? ~uint64_t{0} : (uint64_t{1} << rest) - 1;
    if (_words[w] == full) continue;
    saveWord(w);
    _words[w] = full;
  }
  setCount(_size);
}

void QacZTRIntSetI::empty() {
  if (_size == 0) return;
  for (long w = 0; w < wordCount(); ++w) {
    if (!_words[w]) continue;
    saveWord(w);
    _words[w] = 0;
  }
  if (_count) setCount(0);
}

void QacZTRIntSetI::createSupportDemons() {
  _manager->saveValue(&_supports);
  _supports = allocateArray<QacIDemonI*>(_manager, _size);
  std::fill(_supports, _supports + _size, nullptr);
}

// ---------------------------------------------------------------------------
// Bits

void QacZTRIntSetI::saveWord(long w) {
  if (_wordStamps[w] == _manager->_stamp) return;
  _wordStamps[w] = _manager->_stamp;
  _manager->saveValue(&_words[w]);
}

void QacZTRIntSetI::setCount(long count) {
  if (_countStamp != _manager->_stamp) {
    _countStamp = _manager->_stamp;
    _manager->saveValue(&_count);
  }
  _count = count;
}

bool QacZTRIntSetI::setBit(long p) {
  if (isSetIndex(p)) return false;
  saveWord(p >> 6);
  _words[p >> 6] |= uint64_t{1} << (p & 63);
  setCount(_count + 1);
  return true;
}

bool QacZTRIntSetI::clearBit(long p) {
  if (!isSetIndex(p)) return false;
  saveWord(p >> 6);
  _words[p >> 6] &= ~(uint64_t{1} << (p & 63));
  setCount(_count - 1);
  return true;
}

bool QacZTRIntSetI::add(long v) {
  const long p = getIndex(v);
  return p >= 0 && setBit(p);
}

bool QacZTRIntSetI::remove(long v) {
  const long p = getIndex(v);
  return p >= 0 && clearBit(p);
}

// ---------------------------------------------------------------------------
// Searches

bool QacZTRIntSetI::getNextHigherIndexAux(long word, long& position) const {
  for (long w = word + 1; w < wordCount(); ++w)
    if (_words[w]) {
      position = 64 * w + std::countr_zero(_words[w]);
      return true;
    }
  return false;
}

bool QacZTRIntSetI::getNextLowerIndexAux(long word, long& position) const {
  for (long w = word - 1; w >= 0; --w)
    if (_words[w]) {
      position = 64 * w + 63 - std::countl_zero(_words[w]);
      return true;
    }
  return false;
}

long QacZTRIntSetI::getNextHigherIndex(long p) const {
  const long q = p < -1 ? 0 : p + 1;
  if (q >= _size) return -1;
  const uint64_t bits = _words[q >> 6] >> (q & 63);
  if (bits) return q + std::countr_zero(bits);
  long position;
  return getNextHigherIndexAux(q >> 6, position) ? position : -1;
}

long QacZTRIntSetI::getNextLowerIndex(long p) const {
  const long q = p > _size ? _size - 1 : p - 1;
  if (q < 0) return -1;
  const uint64_t bits = _words[q >> 6] << (63 - (q & 63));
  if (bits) return q - std::countl_zero(bits);
  long position;
  return getNextLowerIndexAux(q >> 6, position) ? position : -1;
}

long QacZTRIntSetI::getMinIndex() const {
  if (_count == 0) raiseEmptySetError("getMin");
  if (_words[0] & 1) return 0;
  return getNextHigherIndex(0);
}

long QacZTRIntSetI::getMaxIndex() const {
  if (_count == 0) raiseEmptySetError("getMax");
  if (isSetIndex(_size - 1)) return _size - 1;
  return getNextLowerIndex(_size - 1);
}

long QacZTRIntSetI::getNthHigherIndex(long p, long n) const {
  if (n == 0 || p + 1 >= _size) return p;
  long q = p;
  for (long i = 0; i < n; ++i) {
    q = getNextHigherIndex(q);
    if (q < 0) return p;
  }
  return q;
}

long QacZTRIntSetI::getNthLowerIndex(long p, long n) const {
  if (n == 0 || p <= 0) return p;
  long q = p;
  for (long i = 0; i < n; ++i) {
    q = getNextLowerIndex(q);
    if (q < 0) return p;
  }
  return q;
}

void QacZTRIntSetI::bracket(long v, long& lo, long& hi) const {
  lo = 0;
  hi = _size - 1;
  while (hi - lo > 1) {
    const long mid = (lo + hi) / 2;
    if (_values[mid] < v) lo = mid;
    else hi = mid;
  }
}

long QacZTRIntSetI::getIndexImmediatelyBelow(long v) const {
  long lo, hi;
  bracket(v, lo, hi);
  return lo;
}

long QacZTRIntSetI::getIndexImmediatelyAbove(long v) const {
  long lo, hi;
  bracket(v, lo, hi);
  return hi;
}

// ---------------------------------------------------------------------------
// Queries

namespace {
// The first position whose value is at least v, or size.
long firstPositionAtLeast(const QacZTRIntSetI* s, long v) {
  if (!s->_values) return std::clamp(v - s->_offset, 0l, s->_size);
  return std::lower_bound(s->_values, s->_values + s->_size, v) - s->_values;
}
}  // namespace

bool QacZTRIntSetI::hasInInterval(long lo, long hi) const {
  if (hi < lo || _count == 0) return false;
  const long p = getNextHigherIndex(firstPositionAtLeast(this, lo) - 1);
  return p >= 0 && getValue(p) <= hi;
}

bool QacZTRIntSetI::includes(const QacZTRIntSetI* other) const {
  if (_count < other->_count) return false;
  for (long p = other->getNextHigherIndex(-1); p >= 0; p = other->getNextHigherIndex(p))
    if (!isIn(other->getValue(p))) return false;
  return true;
}

bool QacZTRIntSetI::intersects(const QacZTRIntSetI* other) const {
  if (_count < other->_count) return other->intersects(this);
  for (long p = other->getNextHigherIndex(-1); p >= 0; p = other->getNextHigherIndex(p))
    if (isIn(other->getValue(p))) return true;
  return false;
}

void QacZTRIntSetI::display(std::ostream& out) const {
  out << "[";
  const char* separator = "";
  for (long p = getNextHigherIndex(-1); p >= 0; p = getNextHigherIndex(p)) {
    out << separator << getValue(p);
    separator = " ";
  }
  out << "]";
}

void QacZTRIntSetI::raiseEmptySetError(const char* where) const {
  _manager->getErrorReporter()->error(72, where, "Operation not permitted on an empty set");
}

// ---------------------------------------------------------------------------
// Domain support

long QacZTRIntSetI::countIndices(long from, long to) const {
  long n = 0;
  for (long p = from; p < to;) {
    const long w = p >> 6;
    uint64_t bits = _words[w] >> (p & 63);
    const long end = std::min(to, 64 * (w + 1));
    const long width = end - p;
    if (width < 64) bits &= (uint64_t{1} << width) - 1;
    n += std::popcount(bits);
    p = end;
  }
  return n;
}

long QacZTRIntSetI::newMin(long oldMin, long bound) {
  const long from = getIndex(oldMin);
  long p;
  long removed;
  if (!_values) {
    const long to = bound - _offset;
    removed = countIndices(from, to);
    p = isSetIndex(to) ? to : getNextHigherIndex(to);
  } else {
    removed = 0;
    for (p = from; p >= 0 && _values[p] < bound; p = getNextHigherIndex(p)) ++removed;
  }
  setCount(_count - removed);
  return getValue(p);
}

long QacZTRIntSetI::newMax(long oldMax, long bound) {
  const long from = getIndex(oldMax);
  long p;
  long removed;
  if (!_values) {
    const long to = bound - _offset;
    removed = countIndices(to + 1, from + 1);
    p = isSetIndex(to) ? to : getNextLowerIndex(to);
  } else {
    removed = 0;
    for (p = from; p >= 0 && _values[p] > bound; p = getNextLowerIndex(p)) ++removed;
  }
  setCount(_count - removed);
  return getValue(p);
}

long QacZTRIntSetI::removeInterval(long lo, long hi, QacDomainIntervalListener* listener) {
  if (hi < lo) return 0;
  long removed = 0;
  for (long p = getNextHigherIndex(firstPositionAtLeast(this, lo) - 1); p >= 0; p = getNextHigherIndex(p)) {
    const long v = getValue(p);
    if (v > hi) break;
    clearBit(p);
    ++removed;
    if (listener) listener->removeInterval(v, v);
  }
  return removed;
}

QacZTRIntSetI* QacCompactIndexIntSet(QacZTRManagerI* m, long n, const long* values, long fill) {
  return new (m) QacZTRIntSetI(m, n, values, fill, 1);
}

std::ostream& operator<<(std::ostream& out, const QacZTRIntSetI* set) {
  set->display(out);
  return out;
}
