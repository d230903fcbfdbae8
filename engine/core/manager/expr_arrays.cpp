#include "engine/core/manager/expr_arrays.h"

#include <limits>
#include <new>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"
#include "engine/model/errors/reporter.h"

QacZTRExpArrayI::QacZTRExpArrayI(QacZTRManagerI* manager, long n) : _end(n), _manager(manager), _count(n) {
  if (n > (long{1} << 60) - 1) throw std::bad_array_new_length();
  if (n > 0) {
    _elements = static_cast<QacZTRExprI**>(manager->allocate(n * sizeof(QacZTRExprI*)));
    for (long i = 0; i < n; ++i) _elements[i] = nullptr;
  }
}

void QacZTRExpArrayI::setName(const char* name) {
  _manager->saveValue(&_name);
  _name = name ? _manager->copyString(name) : nullptr;
}

void QacZTRExpArrayI::setObject(void* object) {
  _manager->saveValue(&_object);
  _object = object;
}

QacZTRErrorReporter* QacZTRExpArrayI::getErrorReporter() const { return _manager->getErrorReporter(); }

long QacZTRExpArrayI::getValueIndexMin() const {
  if (!_valueIntervalConstraint) throw QacLaErrorReporter::exceptionWhenValueIntervalNotCalled();
  return _valueIntervalConstraint->_lowest;
}

long QacZTRExpArrayI::getValueIndexMax() const {
  if (!_valueIntervalConstraint) throw QacLaErrorReporter::exceptionWhenValueIntervalNotCalled();
  return _valueIntervalConstraint->_end;
}

std::ostream& operator<<(std::ostream& out, const QacZTRExpArrayI& array) {
  array.display(out);
  return out;
}

// ---------------------------------------------------------------------------
// Iterators

QacZTRExpArrayIIterator::QacZTRExpArrayIIterator(const QacZTRExpArrayI* array)
    : _elements(array->_elements), _current(0), _last(array->_count - 1), _step(array->_step ? array->_step : 1) {
  _currentIndex = array->_first - _step;
  _lastIndex = array->_end;
}

QacZTRExpArrayIIterator::QacZTRExpArrayIIterator(const QacZTRExpArrayI* array, long lo, long hi)
    : _elements(array->_elements), _step(array->_step ? array->_step : 1) {
  const long first = array->_first;
  const long end = array->_end;
  if (!(lo >= first && lo < hi && hi <= end)) throw QacException(-1, "bad range for expression array");
  const long s = array->_step;
  if (s != 0) {
    _current = (lo - first) / s;
    _last = (hi - 1 - first) / s;
    _currentIndex = first + ((lo - first) / s) * s - s;
    _lastIndex = end - ((end - hi) / s) * s;
  } else {
    _current = lo - first;
    _last = hi - 1 - first;
    _currentIndex = lo - 1;
    _lastIndex = hi;
  }
}

bool QacZTRExpArrayIIterator::next(QacZTRExprI*& out) {
  if (_last < _current) return false;
  out = _elements[_current++];
  _currentIndex += _step;
  return true;
}

bool QacZTRExpArrayIIterator::previous(QacZTRExprI*& out) {
  if (_last < _current) return false;
  out = _elements[_last--];
  _lastIndex -= _step;
  return true;
}

// ---------------------------------------------------------------------------
// Changed-index collection

QacZTRExpArrayIConstraint::QacZTRExpArrayIConstraint(QacZTRManagerI* manager, long step)
    : QacZTRConstraintI(manager), _step(step), _lowest(std::numeric_limits<long>::max()),
      _end(-std::numeric_limits<long>::max()) {}

void QacZTRExpArrayIConstraint::propagate() {
  _demons.propagate(_manager);
  _lowest = NoLowest;
  _end = NoEnd;
}

void QacZTRExpArrayIConstraint::restore() {
  _lowest = NoLowest;
  _end = NoEnd;
  _flags &= ~Queued;
}

QacIDemonI* QacZTRExpArrayIConstraint::varEvent(QacZTRExprI* expr, long index, long nextIndex) {
  return QacZTRVarArrayEvent(_manager, this, expr, index, nextIndex);
}

void QacZTRVarArrayEventI::propagate() {
  _constraint->push();
  if (_index < _constraint->_lowest) _constraint->_lowest = _index;
  if (_index >= _constraint->_end) _constraint->_end = _nextIndex;
}

void QacZTRVarArrayEventI::display(std::ostream& out) const { out << "QacZTRVarArrayEvent"; }

void QacZTRWithIndexSetI::propagate() {
  _array->_currentPosition = _position;
  _demons->propagate(_owner);
}

void QacZTRWithIndexSetI::display(std::ostream& out) const { out << "QacZTRWithIndexSet"; }

QacIDemonI* QacZTRVarArrayEvent(QacZTRManagerI* manager, QacZTRExpArrayIConstraint* constraint, QacZTRExprI* expr,
                                long index, long nextIndex) {
  return new (manager) QacZTRVarArrayEventI(constraint, expr, index, nextIndex);
}

QacIDemonI* QacZTRWithIndexSet(QacZTRManagerI* heap, QacZTRManagerI* owner, QacZTRExpArrayI* array,
                               long position, QacZTRDemonIList& demons) {
  return new (heap) QacZTRWithIndexSetI(owner, array, position, &demons);
}

QacIDemonI* QacZTRWithIndexSet(QacZTRManagerI* manager, QacZTRExpArrayI* array, long position,
                               QacZTRDemonIList& demons) {
  return QacZTRWithIndexSet(manager, manager, array, position, demons);
}
