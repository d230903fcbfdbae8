// Bit sets of tuple numbers for the bit-set table constraint: the current
// table (loses bits along a branch, words saved on the trail) and the two
// read-only forms of a value's supports.
#pragma once

#include <cstdint>

#include "engine/core/manager/manager.h"

class QacZTRManagerI;
class QacRandomAccessStaticBitSet;
class QacCompactStaticBitSet;

class QacAbstractStaticBitSet {
public:
  virtual ~QacAbstractStaticBitSet() = default;
  virtual long hasRandomAccess() const = 0;
  // Bits come in non-decreasing order.
  virtual void setBitWithIncreasingIndex(long bit) = 0;
};

// A dense array of words.
class QacRandomAccessStaticBitSet : public QacAbstractStaticBitSet {
public:
  QacRandomAccessStaticBitSet(QacZTRManagerI* manager, long size);
  long hasRandomAccess() const override { return 1; }
  void setBit(long bit) { _words[bit >> 6] |= uint64_t(1) << (bit & 63); }
  void setBitWithIncreasingIndex(long bit) override { setBit(bit); }
  bool isBitSet(long bit) const { return (_words[bit >> 6] >> (bit & 63)) & 1; }
  long getSize() const { return _size; }
  const uint64_t* getWords() const { return _words; }

  long _size;
  uint64_t* _words;
};

// Only the words holding set bits, with their word numbers in increasing
// order; the capacity (distinct words touched) is counted by the caller.
class QacCompactStaticBitSet : public QacAbstractStaticBitSet {
public:
  QacCompactStaticBitSet(QacZTRManagerI* manager, long capacity);
  long hasRandomAccess() const override { return 0; }
  void setBitWithIncreasingIndex(long bit) override {
    const long w = bit >> 6;
    const uint64_t b = uint64_t(1) << (bit & 63);
    if (_count > 0 && _wordNumbers[_count - 1] == w) {
      _items[_count - 1] |= b;
    } else {
      _items[_count] = b;
      _wordNumbers[_count] = w;
      ++_count;
    }
  }
  long getCount() const { return _count; }

  long _count;
  long* _wordNumbers;
  uint64_t* _items;
};

class QacMonotonicSetI {
public:
  // All n bits set.
  QacMonotonicSetI(QacZTRManagerI* manager, long n);

  void intersectsWithMask();
  void intersectsWithSet(const QacRandomAccessStaticBitSet* set);
  // Answers how many words became zero; the caller passes it to updateNonZeros.
  long intersectWithNegationOf(const QacCompactStaticBitSet* set);
  void updateNonZeros(long k);
  void unionToMask(const QacRandomAccessStaticBitSet* set);
  void unionToMask(const QacCompactStaticBitSet* set);
  void emptyMask();
  void negateMask();
  long clearBit(long bit);
  long firstIntersectionIndex(const QacRandomAccessStaticBitSet* set) const;
  long firstIntersectionIndexInCompactSet(const QacCompactStaticBitSet* set) const;

  bool isEmpty() const { return _limit.getValue() < 0; }
  bool isBitSet(long bit) const { return (_words[bit >> 6] >> (bit & 63)) & 1; }
  long getSize() const { return _size; }
  long getLimit() const { return _limit.getValue(); }
  long getWordCount() const { return _size < 1 ? 0 : (_size - 1) / 64 + 1; }

  // Saves word w once per stamp, then stores v (v differs from the word).
  void setWord(long w, uint64_t v) {
    if (_stamps[w] != _manager->_stamp) {
      _stamps[w] = _manager->_stamp;
      _manager->_trail->insertAddressValueInline(reinterpret_cast<void**>(&_words[w]));
    }
    _words[w] = v;
  }
  // Moves entry j, whose word is now zero, behind the limit.
  void dropNonZero(long j) {
    const long last = _limit.getValue();
    const long w = _nonZeroIndex[j];
    _nonZeroIndex[j] = _nonZeroIndex[last];
    _nonZeroIndex[last] = w;
    _limit.setValue(_manager, last - 1);
  }

  QacZTRManagerI* _manager;
  long _size;
  uint64_t* _words = nullptr;
  uint64_t* _stamps = nullptr;
  uint64_t* _mask = nullptr;
  long* _nonZeroIndex = nullptr;
  QacZTRRevInt _limit;

private:
  template <class Word>
  void intersectWith(Word word);
};
