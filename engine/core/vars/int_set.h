// Reversible sets of integers over a fixed universe of candidate values (a
// range, or a sorted table found through a small hash), a bit per candidate;
// bits and count are trailed once per choice point.
#pragma once

#include <cstdint>
#include <iosfwd>

class QacZTRManagerI;
class QacIDemonI;
class QacDomainIntervalListener;

// Read-only map from values to positions.
class QacIntSetHashI {
public:
  struct Entry {
    long _value;
    long _position;
  };
  static QacIntSetHashI* Create(QacZTRManagerI* m, long n, const long* values);
  // -1 when the value is not there.
  long find(long v) const {
    const uint64_t bucket = static_cast<uint64_t>(v) & (_bucketCount - 1);
    for (const Entry* e = _bounds[bucket]; e != _bounds[bucket + 1]; ++e)
      if (e->_value == v) return e->_position;
    return -1;
  }

  uint64_t _bucketCount;
  Entry** _bounds;
  Entry* _entries;
};

class QacZTRIntSetI {
public:
  // Range universe [min, max]; empty when max < min.
  QacZTRIntSetI(QacZTRManagerI* m, long min, long max, long fill);
  // The given values (any order, repeats allowed) as universe.
  QacZTRIntSetI(QacZTRManagerI* m, long n, const long* values, long fill);
  // The same in compact mode: a table universe unless the values are contiguous.
  QacZTRIntSetI(QacZTRManagerI* m, long n, const long* values, long fill, long compactMarker);
  QacZTRIntSetI(QacZTRManagerI* m, const QacZTRIntSetI* source);
  QacZTRIntSetI* getCopy(QacZTRManagerI* m) const;

  void firstFill();
  void fill();
  void empty();
  void init(long fill);
  void createSupportDemons();
  bool hasSupportDemons() const { return _supports != nullptr; }

  bool setBit(long p);
  bool clearBit(long p);
  bool isSetIndex(long p) const { return (_words[p >> 6] >> (p & 63)) & 1; }
  // Value to element; false when it has no position or is one already.
  bool add(long v);
  bool remove(long v);

  // The position of v, or -1.
  long getIndex(long v) const {
    if (!_values) {
      const uint64_t p = static_cast<uint64_t>(v) - static_cast<uint64_t>(_offset);
      return p < static_cast<uint64_t>(_size) ? static_cast<long>(p) : -1;
    }
    return _hash->find(v);
  }
  long getValue(long p) const { return _values ? _values[p] : _offset + p; }
  bool isIn(long v) const {
    const long p = getIndex(v);
    return p >= 0 && isSetIndex(p);
  }
  bool isSparse() const { return _values != nullptr; }
  long getSize() const { return _count; }
  long getUniverseSize() const { return _size; }
  bool isEmpty() const { return _count == 0; }

  long getMinIndex() const;
  long getMaxIndex() const;
  long getMin() const { return getValue(getMinIndex()); }
  long getMax() const { return getValue(getMaxIndex()); }
  // The next element position after p (before p), or -1.
  long getNextHigherIndex(long p) const;
  long getNextLowerIndex(long p) const;
  bool getNextHigherIndexAux(long word, long& position) const;
  bool getNextLowerIndexAux(long word, long& position) const;
  long getNthHigherIndex(long p, long n) const;
  long getNthLowerIndex(long p, long n) const;
  long getIndexImmediatelyBelow(long v) const;
  long getIndexImmediatelyAbove(long v) const;

  bool hasInInterval(long lo, long hi) const;
  bool includes(const QacZTRIntSetI* other) const;
  bool intersects(const QacZTRIntSetI* other) const;
  void display(std::ostream& out) const;
  [[noreturn]] void raiseEmptySetError(const char* where) const;

  // For domains that keep their bounds outside the set: the count drops by
  // the elements that leave the bounds, the bits stay.
  long newMin(long oldMin, long bound);
  long newMax(long oldMax, long bound);
  // Clears lo .. hi; the listener hears of each removed value.
  long removeInterval(long lo, long hi, QacDomainIntervalListener* listener);
  // The count alone, trailed (a domain fixed to one value).
  void setCount(long count);

  QacZTRManagerI* _manager;
  long _size = 0;
  uint64_t* _words = nullptr;
  uint64_t* _wordStamps = nullptr;
  long _count = 0;
  uint64_t _countStamp;
  long* _values = nullptr;
  QacIntSetHashI* _hash = nullptr;
  QacIDemonI** _supports = nullptr;
  long _offset = 0;

private:
  void ctorExtension(long n, const long* values, long fill, long compact);
  long wordCount() const { return (_size + 63) >> 6; }
  void saveWord(long w);
  // Binary search of a table universe: lo and hi end next to each other
  // around v (at the ends of the table when v lies beyond them).
  void bracket(long v, long& lo, long& hi) const;
  // Count the elements of positions [from, to).
  long countIndices(long from, long to) const;
};

// A set on the allocation stack in compact mode.
QacZTRIntSetI* QacCompactIndexIntSet(QacZTRManagerI* m, long n, const long* values, long fill);
std::ostream& operator<<(std::ostream& out, const QacZTRIntSetI* set);
