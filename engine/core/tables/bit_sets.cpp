#include "engine/core/tables/bit_sets.h"

#include "engine/core/globals/heap_arrays.h"

namespace {
uint64_t* newWords(QacZTRManagerI* manager, long count) { return QacHeapArray<uint64_t>(manager, count); }
long wordCount(long bits) { return bits < 1 ? 0 : (bits - 1) / 64 + 1; }
}  // namespace

QacRandomAccessStaticBitSet::QacRandomAccessStaticBitSet(QacZTRManagerI* manager, long size)
    : _size(size), _words(nullptr) {
  const long w = wordCount(size);
  if (w == 0) return;
  _words = newWords(manager, w);
  for (long i = 0; i < w; ++i) _words[i] = 0;
}

QacCompactStaticBitSet::QacCompactStaticBitSet(QacZTRManagerI* manager, long capacity)
    : _count(0), _wordNumbers(nullptr), _items(nullptr) {
  if (capacity < 1) return;
  _wordNumbers = reinterpret_cast<long*>(newWords(manager, capacity));
  _items = newWords(manager, capacity);
}

QacMonotonicSetI::QacMonotonicSetI(QacZTRManagerI* manager, long n)
    : _manager(manager), _size(n), _limit(manager, 0) {
  if (n < 1) {
    _size = 0;
    return;
  }
  const long w = wordCount(n);
  _words = newWords(manager, w);
  _stamps = newWords(manager, w);
  _mask = newWords(manager, w);
  _nonZeroIndex = reinterpret_cast<long*>(newWords(manager, w));
  for (long i = 0; i < w; ++i) {
    _words[i] = ~uint64_t(0);
    _stamps[i] = manager->_stamp;
    _nonZeroIndex[i] = i;
  }
  if (n % 64) _words[w - 1] = (uint64_t(1) << (n % 64)) - 1;
  _limit.setValue(manager, w - 1);
}

// From the top down: the entry swapped into position j was already seen.
template <class Word>
void QacMonotonicSetI::intersectWith(Word word) {
  for (long j = _limit.getValue(); j >= 0; --j) {
    const long w = _nonZeroIndex[j];
    const uint64_t v = _words[w] & word(w);
    if (v == _words[w]) continue;
    setWord(w, v);
    if (v == 0) dropNonZero(j);
  }
}

void QacMonotonicSetI::intersectsWithMask() {
  intersectWith([this](long w) { return _mask[w]; });
}

void QacMonotonicSetI::intersectsWithSet(const QacRandomAccessStaticBitSet* set) {
  const uint64_t* words = set->_words;
  intersectWith([words](long w) { return words[w]; });
}

long QacMonotonicSetI::intersectWithNegationOf(const QacCompactStaticBitSet* set) {
  long zeros = 0;
  for (long i = 0; i < set->_count; ++i) {
    const long w = set->_wordNumbers[i];
    const uint64_t v = _words[w] & ~set->_items[i];
    if (v == _words[w]) continue;
    setWord(w, v);
    if (v == 0) ++zeros;
  }
  return zeros;
}

void QacMonotonicSetI::updateNonZeros(long k) {
  if (k < 1) return;
  for (long j = _limit.getValue(); j >= 0 && k > 0; --j) {
    if (_words[_nonZeroIndex[j]] != 0) continue;
    dropNonZero(j);
    --k;
  }
}

void QacMonotonicSetI::unionToMask(const QacRandomAccessStaticBitSet* set) {
  for (long j = _limit.getValue(); j >= 0; --j) {
    const long w = _nonZeroIndex[j];
    _mask[w] |= set->_words[w];
  }
}

void QacMonotonicSetI::unionToMask(const QacCompactStaticBitSet* set) {
  for (long i = 0; i < set->_count; ++i) {
    const long w = set->_wordNumbers[i];
    if (_words[w] != 0) _mask[w] |= set->_items[i];
  }
}

void QacMonotonicSetI::emptyMask() {
  for (long j = _limit.getValue(); j >= 0; --j) _mask[_nonZeroIndex[j]] = 0;
}

void QacMonotonicSetI::negateMask() {
  for (long j = _limit.getValue(); j >= 0; --j) {
    const long w = _nonZeroIndex[j];
    _mask[w] = ~_mask[w];
  }
}

long QacMonotonicSetI::clearBit(long bit) {
  const long w = bit >> 6;
  const uint64_t v = _words[w] & ~(uint64_t(1) << (bit & 63));
  if (v == _words[w]) return 0;
  setWord(w, v);
  if (v != 0) return 1;
  for (long j = _limit.getValue(); j >= 0; --j) {
    if (_nonZeroIndex[j] == w) {
      dropNonZero(j);
      break;
    }
  }
  return 1;
}

long QacMonotonicSetI::firstIntersectionIndex(const QacRandomAccessStaticBitSet* set) const {
  const long last = _limit.getValue();
  for (long j = 0; j <= last; ++j) {
    const long w = _nonZeroIndex[j];
    if (_words[w] & set->_words[w]) return w;
  }
  return -1;
}

long QacMonotonicSetI::firstIntersectionIndexInCompactSet(const QacCompactStaticBitSet* set) const {
  for (long i = 0; i < set->_count; ++i)
    if (set->_items[i] & _words[set->_wordNumbers[i]]) return i;
  return -1;
}
