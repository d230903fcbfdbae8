// Closed sets of integer tuples of one arity, shared by the table
// constraints: filled tuple by tuple, then closed once into a hash index, a
// value index per position and, in the holo form, skip links that find the
// next tuple with a given value at a position in a bounded number of steps.
#pragma once

#include <cstdint>

class QacZTRManagerI;
class QacZTRNewHashTable;
class QacZTRECSharedTupleI;

// Record of a tuple in insertion order, with one probe per position.
class QacZTRHoloSharedTupleI {
public:
  QacZTRHoloSharedTupleI() = default;
  QacZTRHoloSharedTupleI(QacZTRManagerI* manager, QacZTRECSharedTupleI* tuple, long n);
  long getValue(long i) const;
  // The first later record whose tuple has value a at position i, or null.
  QacZTRHoloSharedTupleI* getNext(long i, long a);
  void print() const;

  long* _probeValues = nullptr;
  long _number = 0;
  QacZTRHoloSharedTupleI** _probeSuccessors = nullptr;
  QacZTRECSharedTupleI* _sharedTuple = nullptr;
  QacZTRHoloSharedTupleI* _next = nullptr;
  long _n = 0;
};

class QacZTRECSharedTupleI {
public:
  // Keeps the caller's values; nothing is copied.
  QacZTRECSharedTupleI(QacZTRManagerI* manager, const long* values, long size);
  const long* getValues() const { return _values; }
  void print() const;

  const long* _values;
  QacZTRECSharedTupleI** _nextWithSameValue;
  QacZTRECSharedTupleI* _nextInBucket = nullptr;
  QacZTRECSharedTupleI* _nextInList = nullptr;
  QacZTRHoloSharedTupleI _holo;
};

// The value index of one position.
class QacZTRECVarOfSharedTupleI {
public:
  explicit QacZTRECVarOfSharedTupleI(QacZTRManagerI* manager);
  void defineFirst(QacZTRManagerI* manager, long count);
  void addSharedTuple(long position, QacZTRECSharedTupleI* tuple);
  long getDistinctCount() const;
  // Dense index of a value of this position, negative when absent.
  long getIndex(long value) const;

  QacZTRNewHashTable* _valueMap;
  QacZTRECSharedTupleI** _heads = nullptr;
  long* _counts = nullptr;
  long _maxCount = 0;
};

struct QacZTRValIndex {
  long _value;
  long _index;
};

class QacZTRECSetOfSharedTupleI {
public:
  enum Representation : long { Simple = 0, Holo = 2 };
  QacZTRECSetOfSharedTupleI(QacZTRManagerI* manager, long arity);

  void add(const long* values, long size);
  long isIn(const long* values, long size) const;
  void close();
  long computeCode(const long* values) const;
  void oldECTupleClose();
  void holoTupleClose();
  void internalSort();
  void internaldisplay() const;

  QacZTRManagerI* _manager;
  long _arity;
  long _closed = 0;
  QacZTRECSharedTupleI* _tuples = nullptr;
  long _count = 0;
  long _bucketMask = 0;
  QacZTRECSharedTupleI** _buckets = nullptr;
  QacZTRECVarOfSharedTupleI** _valueIndexes = nullptr;
  long** _sortedValues = nullptr;
  long** _valueRanks = nullptr;
  long _representation = Holo;

private:
  // Value maps, value lists and buckets: the part both forms share.
  void buildIndexes();
};

class QacZTRIntTupleSet {
public:
  QacZTRIntTupleSet(QacZTRECSetOfSharedTupleI* impl = nullptr) : _impl(impl) {}
  QacZTRIntTupleSet(QacZTRManagerI* manager, long arity);
  QacZTRECSetOfSharedTupleI* getImpl() const { return _impl; }
  void add(const long* values, long size) const { _impl->add(values, size); }
  long isClosed() const { return _impl->_closed; }
  long isIn(const long* values, long size) const { return _impl->isIn(values, size); }
  void setHoloTuple() const { _impl->_representation = QacZTRECSetOfSharedTupleI::Holo; }
  void setSimpleTuple() const { _impl->_representation = QacZTRECSetOfSharedTupleI::Simple; }
  long getSize() const { return _impl->_count; }
  long getArity() const { return _impl->_arity; }
  void close() const { _impl->close(); }

private:
  QacZTRECSetOfSharedTupleI* _impl;
};

// Most recently added tuple first.
class QacZTRIntTupleSetIterator {
public:
  explicit QacZTRIntTupleSetIterator(QacZTRIntTupleSet set)
      : _current(set.getImpl() ? set.getImpl()->_tuples : nullptr), _ok(_current != nullptr) {}
  long nnext() {
    _current = _current ? _current->_nextInList : nullptr;
    return _current != nullptr;
  }
  const long* operator*() const { return _current->_values; }
  QacZTRECSharedTupleI* _current;
  long _ok;
};

uint64_t QacHashTuple(const long* values, long length);
int QacTupleCompare(const void* a, const void* b);
int QacCPValIndexCompare(const void* a, const void* b);
// A closed set of arity 0 with no tuples.
QacZTRECSetOfSharedTupleI* QacZTREmptyTupleSet(QacZTRManagerI* manager);
// Error 56: the set is not closed; never returns.
[[noreturn]] void QacZTRTupleSetNotClosed(QacZTRManagerI* manager, const char* context);
