// Segmented growable arrays and the typed array handles of the environment.
#pragma once

#include <cstring>

#include "modelling/env/exceptions.h"
#include "modelling/env/memory.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorEnv;

class QorArrayError : public QorException {
 public:
  explicit QorArrayError(const char* message) : QorException(message, 0) {}
};

// Elements of a fixed size in a table of B blocks of B slots each (B = 2^shift),
// so that no allocation exceeds one block or the table.
class QorArrayI : public QorMemoryManagerObjectI {
 public:
  QorArrayI(QorGenAlloc* alloc, long n, long elementSize);
  QorArrayI(QorEnvI* env, long n, long elementSize);
  QorArrayI(QorGenAlloc* alloc, QorArrayI* source);
  QorArrayI(QorEnvI* env, QorArrayI* source);
  ~QorArrayI() override { clear(); }

  void setShiftMod();
  void allocData(long n);
  void zeroData();
  void grow(long n);
  void remove(long first, long n);
  void addArray(QorArrayI* source);
  void addArray(QorArrayI* source, long first, long last);
  void clear();

  long getSize() const { return _count; }
  long getCapacity() const { return _capacity; }
  long getElementSize() const { return _elementSize; }
  long getShift() const { return _shift; }
  long getMask() const { return _mask; }
  void** getBlockTable() const { return _table; }
  void* getElement(long i) const {
    return static_cast<char*>(_table[i >> _shift]) + (i & _mask) * _elementSize;
  }
  // Makes room for count c (the growth guard) and sets the count to c.
  void setSize(long c) {
    ensure(c);
    _count = c;
  }
  // Appends one element of the array's element size.
  void addElement(const void* value) {
    long c = _count + 1;
    ensure(c);
    _count = c;
    std::memcpy(getElement(c - 1), value, static_cast<size_t>(_elementSize));
  }
  template <class T>
  void add(T value) {
    static_assert(sizeof(T) <= 8);
    long c = _count + 1;
    ensure(c);
    _count = c;
    *static_cast<T*>(getElement(c - 1)) = value;
  }
  template <class T>
  T& at(long i) const {
    return *static_cast<T*>(getElement(i));
  }

 private:
  void ensure(long c) {
    if (c < _capacity && _table && _table[c >> _shift]) return;
    grow(c);
  }
  void* allocBlock(long slots) { return _alloc->alloc(static_cast<size_t>(slots * _elementSize)); }
  void freeBlock(void* b, long slots) { _alloc->free(b, static_cast<size_t>(slots * _elementSize)); }

  long _capacity;
  long _elementSize;
  long _count;
  long _mask;
  long _shift;
  void** _table;
};

typedef double QorVarArgsNum;
typedef long QorVarArgsInt;

class QorIntArray;
class QorAnyArray;
class QorIntExprArg;
class QorNumExprArg;

// Common part of the typed handles over 8-byte elements.
template <class T>
class QorTypedArrayBase {
 public:
  QorTypedArrayBase(QorArrayI* impl = nullptr) : _impl(impl) {}
  QorArrayI* getImpl() const { return _impl; }
  long getSize() const { return _impl ? _impl->getSize() : 0; }
  T& operator[](long i) const { return _impl->at<T>(i); }
  void add(T v) const { _impl->add<T>(v); }
  void add(const QorTypedArrayBase& other) const { _impl->addArray(other._impl); }
  void remove(long first, long n = 1) const { _impl->remove(first, n); }
  void clear() const { _impl->clear(); }
  void end() {
    if (_impl) delete _impl;
    _impl = nullptr;
  }

 protected:
  QorArrayI* _impl;
};

class QorNumArray : public QorTypedArrayBase<double> {
 public:
  QorNumArray(QorArrayI* impl = nullptr) : QorTypedArrayBase<double>(impl) {}
  QorNumArray(const QorEnv& env, long n);
  QorNumArray(const QorMemoryManager& mm, long n);
  QorNumArray(const QorEnv& env, long n, double v);
  QorNumArray(const QorEnv& env, long n, double v1, QorVarArgsNum v2, ...);
  QorNumArray(const QorEnv& env, long n, int v1, QorVarArgsNum v2, ...);
  QorNumArray(const QorEnv& env, long n, long v1, QorVarArgsNum v2, ...);
  bool areElementsInteger() const;
  bool areElementsBoolean() const;
  bool contains(double v) const;
  QorIntArray toIntArray() const;
  using QorTypedArrayBase<double>::operator[];
  // The element at a position given by an expression (modelling/expr/element.h).
  QorNumExprArg operator[](const QorIntExprArg& index) const;
};

class QorIntArray : public QorTypedArrayBase<long> {
 public:
  QorIntArray(QorArrayI* impl = nullptr) : QorTypedArrayBase<long>(impl) {}
  QorIntArray(const QorEnv& env, long n);
  QorIntArray(const QorMemoryManager& mm, long n);
  QorIntArray(const QorEnv& env, long n, long v);
  QorIntArray(const QorEnv& env, long n, long v1, QorVarArgsInt v2, ...);
  QorIntArray(const QorEnv& env, long n, int v1, QorVarArgsInt v2, ...);
  bool areElementsBoolean() const;
  bool contains(long v) const;
  bool contains(const QorIntArray& other) const;
  void discard(long v) const;
  void discard(const QorIntArray& other) const;
  QorNumArray toNumArray() const;
  QorAnyArray toAnyArray() const;
  using QorTypedArrayBase<long>::operator[];
  // The element at a position given by an expression (modelling/expr/element.h).
  QorIntExprArg operator[](const QorIntExprArg& index) const;
};

class QorBoolArray : public QorIntArray {
 public:
  QorBoolArray(QorArrayI* impl = nullptr) : QorIntArray(impl) {}
  QorBoolArray(const QorEnv& env, long n) : QorIntArray(env, n) {}
  QorBoolArray(const QorEnv& env, long n, long v);
  QorBoolArray(const QorEnv& env, long n, long v1, QorVarArgsInt v2, ...);
};

class QorAnyArray : public QorTypedArrayBase<void*> {
 public:
  QorAnyArray(QorArrayI* impl = nullptr) : QorTypedArrayBase<void*>(impl) {}
  QorAnyArray(const QorEnv& env, long n);
  QorAnyArray(const QorMemoryManager& mm, long n);
};

class QorNumArray2 : public QorTypedArrayBase<QorArrayI*> {
 public:
  QorNumArray2(QorArrayI* impl = nullptr) : QorTypedArrayBase<QorArrayI*>(impl) {}
  QorNumArray2(const QorEnv& env, long n);
  QorNumArray2(const QorEnv& env, long n, QorNumArray a);
  QorNumArray get(long i) const { return QorNumArray((*this)[i]); }
  void add(QorNumArray a) const { _impl->add<QorArrayI*>(a.getImpl()); }
  static bool equal(const QorNumArray& a, const QorNumArray& b);
  bool contains(const QorNumArray& a) const;
};

class QorIntArrayArray : public QorTypedArrayBase<QorArrayI*> {
 public:
  QorIntArrayArray(QorArrayI* impl = nullptr) : QorTypedArrayBase<QorArrayI*>(impl) {}
  QorIntArrayArray(const QorEnv& env, long n);
  QorIntArrayArray(const QorEnv& env, long n, QorIntArray a);
  QorIntArray get(long i) const { return QorIntArray((*this)[i]); }
  void add(QorIntArray a) const { _impl->add<QorArrayI*>(a.getImpl()); }
  static bool equal(const QorIntArray& a, const QorIntArray& b);
  bool contains(const QorIntArray& a) const;
};
