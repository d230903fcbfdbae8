// Arrays of expressions indexed by an arithmetic progression, with the
// demons that tell which element changed.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/manager/propagation.h"

class QacZTRExprI;
class QacZTRManagerI;
class QacZTRExpArrayIConstraint;
class QacZTRErrorReporter;

class QacZTRExpArrayI {
public:
  explicit QacZTRExpArrayI(QacZTRManagerI* manager) : _manager(manager) {}
  QacZTRExpArrayI(QacZTRManagerI* manager, long n, QacZTRExprI** elements)
      : _end(n), _manager(manager), _count(n), _elements(elements) {}
  QacZTRExpArrayI(QacZTRManagerI* manager, long n);
  virtual ~QacZTRExpArrayI() = default;
  virtual void display(std::ostream& out) const = 0;

  // Reversible; the text is copied into the manager's memory.
  void setName(const char* name);
  void setObject(void* object);
  const char* getName() const { return _name; }
  void* getObject() const { return _object; }
  QacZTRErrorReporter* getErrorReporter() const;
  // The interval of indices changed since the last propagation of the
  // value-interval constraint.
  long getValueIndexMin() const;
  long getValueIndexMax() const;

  long getFirstIndex() const { return _first; }
  long getEndIndex() const { return _end; }
  long getStep() const { return _step; }
  long getSize() const { return _count; }
  QacZTRExprI* operator[](long position) const { return _elements[position]; }
  QacZTRManagerI* getManager() const { return _manager; }

  long _first = 0;
  long _end = 0;
  long _step = 0;  // 0 stands for 1
  QacZTRManagerI* _manager;
  long _currentPosition = 0;
  const char* _name = nullptr;
  void* _object = nullptr;
  long _count = 0;
  QacZTRExprI** _elements = nullptr;
  void* _demonLists[3] = {};
  QacZTRExpArrayIConstraint* _valueIntervalConstraint = nullptr;
};

std::ostream& operator<<(std::ostream& out, const QacZTRExpArrayI& array);

class QacZTRExpArrayIIterator {
public:
  explicit QacZTRExpArrayIIterator(const QacZTRExpArrayI* array);
  // The elements whose indices lie in [lo, hi).
  QacZTRExpArrayIIterator(const QacZTRExpArrayI* array, long lo, long hi);
  bool next(QacZTRExprI*& out);
  bool previous(QacZTRExprI*& out);
  long getCurrentIndex() const { return _currentIndex; }
  long getLastIndex() const { return _lastIndex; }

private:
  QacZTRExprI* const* _elements;
  // Positions of the next element forwards and backwards.
  long _current;
  long _last;
  long _currentIndex;
  long _lastIndex;
  long _step;
};

// Collects the interval of indices whose elements changed.
class QacZTRExpArrayIConstraint : public QacZTRConstraintI {
public:
  static constexpr long NoLowest = (long{1} << 53) - 1;
  static constexpr long NoEnd = -((long{1} << 53) - 1);

  QacZTRExpArrayIConstraint(QacZTRManagerI* manager, long step);
  void post() override {}
  void propagate() override;
  bool isViolated() const override { return false; }
  void restore();
  // The demon to subscribe to the value event of one element.
  QacIDemonI* varEvent(QacZTRExprI* expr, long index, long nextIndex);

  long _step;
  long _lowest;
  long _end;
  QacZTRDemonIList _demons;
  long _spare[2] = {};
};

class QacZTRVarArrayEventI : public QacIDemonI {
public:
  QacZTRVarArrayEventI(QacZTRExpArrayIConstraint* constraint, QacZTRExprI* expr, long index, long nextIndex)
      : _constraint(constraint), _expr(expr), _index(index), _nextIndex(nextIndex) {}
  void propagate() override;
  void display(std::ostream& out) const override;

private:
  QacZTRExpArrayIConstraint* _constraint;
  QacZTRExprI* _expr;
  long _index;
  long _nextIndex;
};

// Tells the array which element changed, then calls the array's demons.
class QacZTRWithIndexSetI : public QacIDemonI {
public:
  QacZTRWithIndexSetI(QacZTRManagerI* owner, QacZTRExpArrayI* array, long position, QacZTRDemonIList* demons)
      : _owner(owner), _array(array), _position(position), _demons(demons) {}
  void propagate() override;
  void display(std::ostream& out) const override;

private:
  QacZTRManagerI* _owner;
  QacZTRExpArrayI* _array;
  long _position;
  QacZTRDemonIList* _demons;
};

QacIDemonI* QacZTRVarArrayEvent(QacZTRManagerI* manager, QacZTRExpArrayIConstraint* constraint, QacZTRExprI* expr,
                                long index, long nextIndex);
QacIDemonI* QacZTRWithIndexSet(QacZTRManagerI* heap, QacZTRManagerI* owner, QacZTRExpArrayI* array,
                               long position, QacZTRDemonIList& demons);
QacIDemonI* QacZTRWithIndexSet(QacZTRManagerI* manager, QacZTRExpArrayI* array, long position,
                               QacZTRDemonIList& demons);
