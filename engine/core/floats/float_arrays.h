// Arrays of doubles and arrays of float variables in a manager's memory,
// with the handles, the iterator and the per-element and interval
// subscriptions that goals and constraints use.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/floats/float_exp.h"
#include "engine/core/manager/expr_arrays.h"

class QacCPEngine;
class QacZTRGoal;

// A fixed-size array of doubles; not reversible.
class QacZTRFloatArrayI {
public:
  explicit QacZTRFloatArrayI(QacZTRManagerI* manager) : _manager(manager) {}
  // size elements, not set.
  QacZTRFloatArrayI(QacZTRManagerI* manager, long size);
  QacZTRFloatArrayI(QacZTRManagerI* manager, long size, double value);
  QacZTRFloatArrayI(QacZTRManagerI* manager, long size, const double* values);

  QacZTRFloatArrayI* getCopy(QacZTRManagerI* manager) const;
  // The count elements from index, in a new array on the same manager.
  QacZTRFloatArrayI* extract(long index, long count) const;
  // Whether an element compares equal to x.
  bool isIn(double x) const;
  bool allElementsAreNull() const;
  long nbElementsNonNull() const;
  void display(std::ostream& out) const;

  long getSize() const { return _size; }
  double* getValues() const { return _values; }
  QacZTRManagerI* getManager() const { return _manager; }
  double& operator[](long i) const { return _values[i]; }

  long _size = 0;
  double* _values = nullptr;
  QacZTRManagerI* _manager;

private:
  void allocate(const char* where);
};

std::ostream& operator<<(std::ostream& out, const QacZTRFloatArrayI& array);

class QacZTRFloatArray {
public:
  QacZTRFloatArray(QacZTRFloatArrayI* impl = nullptr) : _impl(impl) {}
  // n values given by the first two and n - 2 more of the same type.
  QacZTRFloatArray(QacCPEngine engine, long n, double first, double second, ...);
  QacZTRFloatArray(QacCPEngine engine, long n, long first, long second, ...);
  QacZTRFloatArray(QacCPEngine engine, long n, int first, int second, ...);
  void _ctor(QacCPEngine engine, long n, const double* values);
  void _ctor(QacCPEngine engine, long n, double value);

  QacZTRFloatArrayI* getImpl() const { return _impl; }
  double& _get(long i) const { return _impl->_values[i]; }
  double& operator[](long i) const { return _impl->_values[i]; }
  // The element at an integer expression (defined with the float element).
  QacZTRFloatExp operator[](QacZTRIntExp index) const;
  long _getSize() const { return _impl->_size; }
  QacZTRManagerI* _getManagerI() const { return _impl->_manager; }
  void _display(std::ostream& out) const { _impl->display(out); }

private:
  QacZTRFloatArrayI* _impl;
};

std::ostream& operator<<(std::ostream& out, const QacZTRFloatArray& array);

class QacZTRFloatVarArrayIConstraint;

class QacZTRFloatVarArrayI : public QacZTRExpArrayI {
public:
  // n null elements.
  QacZTRFloatVarArrayI(QacZTRManagerI* manager, long n);
  // n elements in the given storage (not copied).
  QacZTRFloatVarArrayI(QacZTRManagerI* manager, long n, QacZTRFloatExpI** exprs);
  void display(std::ostream& out) const override;

  QacZTRFloatExpI* get(long position) const { return static_cast<QacZTRFloatExpI*>(_elements[position]); }
  QacZTRFloatExpI** getStorage() const { return reinterpret_cast<QacZTRFloatExpI**>(_elements); }

  void whenValue(QacIDemonI* demon);
  void whenRange(QacIDemonI* demon);
  void whenValue(QacZTRGoal goal);
  void whenRange(QacZTRGoal goal);
  void whenValueInterval(QacIDemonI* demon);
  void whenRangeInterval(QacIDemonI* demon);
  long getRangeIndexMin() const;
  long getRangeIndexMax() const;
  // A view of size elements from position index (shared storage).
  QacZTRFloatVarArrayI* extract(long index, long size) const;
  // Extremes of the elements' own stored bounds over indexes [a, b); the
  // first extreme in index order wins.
  double getMinMin(long a, long b) const;
  double getMinMax(long a, long b) const;
  double getMaxMin(long a, long b) const;
  double getMaxMax(long a, long b) const;
  // setRange(min, max) on every element of [a, b), in order.
  void setRange(long a, long b, double min, double max) const;

  QacZTRDemonIList _rangeDemons;
  QacZTRFloatVarArrayIConstraint* _rangeIntervalConstraint = nullptr;
  QacZTRDemonIList _valueDemons;

private:
  void subscribe(QacZTRDemonIList& list, QacIDemonI* demon, bool onValue);
  QacZTRFloatVarArrayIConstraint* newIntervalConstraint();
};

// The interval constraint of a float variable array.
class QacZTRFloatVarArrayIConstraint : public QacZTRExpArrayIConstraint {
public:
  using QacZTRExpArrayIConstraint::QacZTRExpArrayIConstraint;
  void whenValueInterval(QacIDemonI* demon, QacZTRFloatVarArrayI* array);
  void whenRangeInterval(QacIDemonI* demon, QacZTRFloatVarArrayI* array);

private:
  void subscribe(QacIDemonI* demon, QacZTRFloatVarArrayI* array, bool onValue);
};

class QacZTRFloatVarArray {
public:
  QacZTRFloatVarArray(QacZTRFloatVarArrayI* impl = nullptr) : _impl(impl) {}
  // n empty element handles.
  void _ctor(QacCPEngine engine, long n);
  // n new unnamed variables on [min, max].
  void _ctor(QacCPEngine engine, long n, double min, double max);
  // The given variables, in order.
  template <class... V>
  void _ctorOf(QacCPEngine engine, V... vars);

  QacZTRFloatVarArrayI* getImpl() const { return _impl; }
  // The element handle of index i; assigning to it sets the element.
  QacZTRFloatVar& _get(long i) const { return reinterpret_cast<QacZTRFloatVar*>(_impl->_elements)[i]; }
  QacZTRFloatVar& operator[](long i) const { return _get(i); }
  long _getSize() const { return _impl->_count; }
  const char* _getName() const { return _impl->getName(); }
  void* _getObject() const { return _impl->getObject(); }
  QacZTRManagerI* _getManagerI() const { return _impl->getManager(); }
  void _setName(const char* name) const { _impl->setName(name); }
  void _setObject(void* object) const { _impl->setObject(object); }
  // The same element handles in new storage.
  QacZTRFloatVarArray _getCopy() const;
  double _getMinMin(long a, long b) const { return _impl->getMinMin(a, b); }
  double _getMinMax(long a, long b) const { return _impl->getMinMax(a, b); }
  double _getMaxMin(long a, long b) const { return _impl->getMaxMin(a, b); }
  double _getMaxMax(long a, long b) const { return _impl->getMaxMax(a, b); }

private:
  QacZTRFloatVarArrayI* _impl;
};

template <class... V>
void QacZTRFloatVarArray::_ctorOf(QacCPEngine engine, V... vars) {
  _ctor(engine, long(sizeof...(V)));
  long i = 0;
  ((_get(i++) = QacZTRFloatVar(vars)), ...);
}

std::ostream& operator<<(std::ostream& out, const QacZTRFloatVarArray& array);

class QacZTRFloatVarArrayIterator {
public:
  explicit QacZTRFloatVarArrayIterator(QacZTRFloatVarArray array);
  // Over indexes [a, b); the last argument is not used.
  QacZTRFloatVarArrayIterator(QacZTRFloatVarArray array, long a, long b, long = 0);
  bool next(QacZTRFloatVar& out);
  bool previous(QacZTRFloatVar& out);

  QacZTRFloatExpI** _front = nullptr;
  QacZTRFloatExpI** _back = nullptr;
  long _frontIndex = 0;
  long _backIndex = 0;
  long _step = 1;
};
