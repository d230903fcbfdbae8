#include "engine/core/floats/float_arrays.h"

#include <cmath>
#include <cstdarg>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/core/engine/engine.h"
#include "engine/core/manager/goals.h"
#include "engine/core/util/usage_error.h"
#include "engine/model/errors/reporter.h"

// --- arrays of doubles ---

void QacZTRFloatArrayI::allocate(const char* where) {
  if (_size < 0) _manager->getErrorReporter()->error(5, where, "bad array size", int64_t(_size));
  if (_size > 0) _values = static_cast<double*>(_manager->allocate(size_t(_size) * sizeof(double)));
}

QacZTRFloatArrayI::QacZTRFloatArrayI(QacZTRManagerI* manager, long size) : _size(size), _manager(manager) {
  allocate("QACCOLLARRAY");
}

QacZTRFloatArrayI::QacZTRFloatArrayI(QacZTRManagerI* manager, long size, double value)
    : _size(size), _manager(manager) {
  allocate("QACCOLLARRAY");
  for (long i = 0; i < size; ++i) _values[i] = value;
}

QacZTRFloatArrayI::QacZTRFloatArrayI(QacZTRManagerI* manager, long size, const double* values)
    : _size(size), _manager(manager) {
  allocate("QACCOLLARRAY");
  for (long i = 0; i < size; ++i) _values[i] = values[i];
}

QacZTRFloatArrayI* QacZTRFloatArrayI::getCopy(QacZTRManagerI* manager) const {
  return new (manager) QacZTRFloatArrayI(manager, _size, _values);
}

QacZTRFloatArrayI* QacZTRFloatArrayI::extract(long index, long count) const {
  QacZTRErrorReporter* reporter = _manager->getErrorReporter();
  if (index < 0) reporter->error(29, "extract", "bad index", int64_t(index));
  if (index + count > _size) reporter->error(5, "extract", "bad array size", int64_t(count));
  return new (_manager) QacZTRFloatArrayI(_manager, count, _values + index);
}

bool QacZTRFloatArrayI::isIn(double x) const {
  for (long i = 0; i < _size; ++i)
    if (_values[i] == x) return true;
  return false;
}

bool QacZTRFloatArrayI::allElementsAreNull() const { return nbElementsNonNull() == 0; }

long QacZTRFloatArrayI::nbElementsNonNull() const {
  long n = 0;
  for (long i = 0; i < _size; ++i)
    if (!(_values[i] == 0)) ++n;
  return n;
}

void QacZTRFloatArrayI::display(std::ostream& out) const {
  out << "[";
  for (long i = 0; i < _size; ++i) out << (i ? " " : "") << _values[i];
  out << "]";
}

std::ostream& operator<<(std::ostream& out, const QacZTRFloatArrayI& array) {
  array.display(out);
  return out;
}

namespace {

QacZTRManagerI* checkedManager(QacCPEngine engine, long n) {
  if (!engine.getImpl()) QacZTRReportError(39, "empty handle", "QorCP");
  if (n < 0) throw QacLaErrorReporter::exceptionNegativeArraySize(n);
  return engine._getManagerI();
}

// n zeros, then the two named values and n - 2 more read by next().
template <class Next>
QacZTRFloatArrayI* variadicArray(QacCPEngine engine, long n, double first, double second, Next next) {
  QacZTRManagerI* manager = checkedManager(engine, n);
  auto* array = new (manager) QacZTRFloatArrayI(manager, n, 0.0);
  // Fewer than two elements keep only what fits.
  if (n > 0) array->_values[0] = first;
  if (n > 1) array->_values[1] = second;
  for (long i = 2; i < n; ++i) array->_values[i] = next();
  return array;
}

}  // namespace

QacZTRFloatArray::QacZTRFloatArray(QacCPEngine engine, long n, double first, double second, ...) {
  va_list args;
  va_start(args, second);
  _impl = variadicArray(engine, n, first, second, [&] { return va_arg(args, double); });
  va_end(args);
}

QacZTRFloatArray::QacZTRFloatArray(QacCPEngine engine, long n, long first, long second, ...) {
  va_list args;
  va_start(args, second);
  _impl = variadicArray(engine, n, double(first), double(second), [&] { return double(va_arg(args, long)); });
  va_end(args);
}

QacZTRFloatArray::QacZTRFloatArray(QacCPEngine engine, long n, int first, int second, ...) {
  va_list args;
  va_start(args, second);
  _impl = variadicArray(engine, n, double(first), double(second), [&] { return double(va_arg(args, int)); });
  va_end(args);
}

void QacZTRFloatArray::_ctor(QacCPEngine engine, long n, const double* values) {
  QacZTRManagerI* manager = engine._getManagerI();
  _impl = new (manager) QacZTRFloatArrayI(manager, n, values);
}

void QacZTRFloatArray::_ctor(QacCPEngine engine, long n, double value) {
  QacZTRManagerI* manager = engine._getManagerI();
  _impl = new (manager) QacZTRFloatArrayI(manager, n, value);
}

std::ostream& operator<<(std::ostream& out, const QacZTRFloatArray& array) {
  if (!array.getImpl()) QacZTRReportError(39, "empty handle", "operator<<");
  array.getImpl()->display(out);
  return out;
}

// --- arrays of float variables ---

namespace {

long checkedSize(long n) {
  if (n < 0) throw QacLaErrorReporter::exceptionNegativeArraySize(n);
  return n;
}

}  // namespace

QacZTRFloatVarArrayI::QacZTRFloatVarArrayI(QacZTRManagerI* manager, long n)
    : QacZTRExpArrayI(manager, checkedSize(n)) {}

QacZTRFloatVarArrayI::QacZTRFloatVarArrayI(QacZTRManagerI* manager, long n, QacZTRFloatExpI** exprs)
    : QacZTRExpArrayI(manager, checkedSize(n), reinterpret_cast<QacZTRExprI**>(exprs)) {}

void QacZTRFloatVarArrayI::display(std::ostream& out) const {
  out << (_name ? _name : "QacFloatVarArrayI") << "[";
  for (long i = 0; i < _count; ++i) {
    if (i) out << " ";
    if (QacZTRFloatExpI* e = get(i)) e->display(out);
    else out << "null";
  }
  out << "]";
}

void QacZTRFloatVarArrayI::subscribe(QacZTRDemonIList& list, QacIDemonI* demon, bool onValue) {
  // One demon per element runs the shared list, whoever subscribes later.
  if (list.isEmpty()) {
    for (long i = 0; i < _count; ++i) {
      QacIDemonI* each = QacZTRWithIndexSet(_manager, this, i, list);
      if (onValue) get(i)->whenValue(each);
      else get(i)->whenRange(each);
    }
  }
  list.addConstraint(_manager, demon);
}

void QacZTRFloatVarArrayI::whenValue(QacIDemonI* demon) { subscribe(_valueDemons, demon, true); }
void QacZTRFloatVarArrayI::whenRange(QacIDemonI* demon) { subscribe(_rangeDemons, demon, false); }
void QacZTRFloatVarArrayI::whenValue(QacZTRGoal goal) { whenValue(goal.getImpl()->toDemon()); }
void QacZTRFloatVarArrayI::whenRange(QacZTRGoal goal) { whenRange(goal.getImpl()->toDemon()); }

QacZTRFloatVarArrayIConstraint* QacZTRFloatVarArrayI::newIntervalConstraint() {
  return new (_manager) QacZTRFloatVarArrayIConstraint(_manager, _step ? _step : 1);
}

void QacZTRFloatVarArrayI::whenValueInterval(QacIDemonI* demon) {
  if (!_valueIntervalConstraint) {
    _manager->saveValue(&_valueIntervalConstraint);
    _valueIntervalConstraint = newIntervalConstraint();
  }
  static_cast<QacZTRFloatVarArrayIConstraint*>(_valueIntervalConstraint)->whenValueInterval(demon, this);
}

void QacZTRFloatVarArrayI::whenRangeInterval(QacIDemonI* demon) {
  if (!_rangeIntervalConstraint) {
    _manager->saveValue(&_rangeIntervalConstraint);
    _rangeIntervalConstraint = newIntervalConstraint();
  }
  _rangeIntervalConstraint->whenRangeInterval(demon, this);
}

long QacZTRFloatVarArrayI::getRangeIndexMin() const {
  if (!_rangeIntervalConstraint) throw QacLaErrorReporter::exceptionWhenRangeIntervalNotCalled();
  return _rangeIntervalConstraint->_lowest;
}

long QacZTRFloatVarArrayI::getRangeIndexMax() const {
  if (!_rangeIntervalConstraint) throw QacLaErrorReporter::exceptionWhenRangeIntervalNotCalled();
  return _rangeIntervalConstraint->_end;
}

QacZTRFloatVarArrayI* QacZTRFloatVarArrayI::extract(long index, long size) const {
  if (index < 0) throw QacLaErrorReporter::exceptionInvalidArrayIndex(index, _count);
  if (index + size > _count) throw QacLaErrorReporter::exceptionInvalidArrayIndex(index + size - 1, _count);
  if (size < 0) throw QacLaErrorReporter::exceptionNegativeArraySize(size);
  return new (_manager) QacZTRFloatVarArrayI(_manager, size, getStorage() + index);
}

namespace {

// The first extreme over [a, b) in index order; `better` tells a strict gain.
template <class Bound, class Better>
double extreme(const QacZTRFloatVarArrayI* array, long a, long b, double none, Bound bound, Better better) {
  QacZTRFloatVarArrayIterator it(QacZTRFloatVarArray(const_cast<QacZTRFloatVarArrayI*>(array)), a, b);
  QacZTRFloatVar x;
  if (!it.next(x)) return none;
  double best = bound(x);
  while (it.next(x)) {
    const double v = bound(x);
    if (better(v, best)) best = v;
  }
  return best;
}

double varMin(const QacZTRFloatVar& x) { return x._getVarMin(); }
double varMax(const QacZTRFloatVar& x) { return x._getVarMax(); }
bool below(double v, double best) { return v < best; }
bool above(double v, double best) { return v > best; }

}  // namespace

double QacZTRFloatVarArrayI::getMinMin(long a, long b) const { return extreme(this, a, b, HUGE_VAL, varMin, below); }
double QacZTRFloatVarArrayI::getMinMax(long a, long b) const { return extreme(this, a, b, HUGE_VAL, varMax, below); }
double QacZTRFloatVarArrayI::getMaxMin(long a, long b) const { return extreme(this, a, b, -HUGE_VAL, varMin, above); }
double QacZTRFloatVarArrayI::getMaxMax(long a, long b) const { return extreme(this, a, b, -HUGE_VAL, varMax, above); }

void QacZTRFloatVarArrayI::setRange(long a, long b, double min, double max) const {
  QacZTRFloatVarArrayIterator it(QacZTRFloatVarArray(const_cast<QacZTRFloatVarArrayI*>(this)), a, b);
  QacZTRFloatVar x;
  while (it.next(x)) x._setRange(min, max);
}

// --- interval constraint ---

void QacZTRFloatVarArrayIConstraint::subscribe(QacIDemonI* demon, QacZTRFloatVarArrayI* array, bool onValue) {
  if (_demons.isEmpty()) {
    long index = array->_first;
    for (long i = 0; i < array->_count; ++i, index += _step) {
      QacIDemonI* each = varEvent(array->get(i), index, index + _step);
      if (onValue) array->get(i)->whenValue(each);
      else array->get(i)->whenRange(each);
    }
  }
  _demons.addConstraint(_manager, demon);
}

void QacZTRFloatVarArrayIConstraint::whenValueInterval(QacIDemonI* demon, QacZTRFloatVarArrayI* array) {
  subscribe(demon, array, true);
}

void QacZTRFloatVarArrayIConstraint::whenRangeInterval(QacIDemonI* demon, QacZTRFloatVarArrayI* array) {
  subscribe(demon, array, false);
}

// --- handle and iterator ---

void QacZTRFloatVarArray::_ctor(QacCPEngine engine, long n) {
  QacZTRManagerI* manager = engine._getManagerI();
  _impl = new (manager) QacZTRFloatVarArrayI(manager, n);
}

void QacZTRFloatVarArray::_ctor(QacCPEngine engine, long n, double min, double max) {
  checkedSize(n);
  _ctor(engine, n);
  QacZTRManagerI* manager = engine._getManagerI();
  for (long i = 0; i < n; ++i) _impl->_elements[i] = QacZTRNewFloatVar(manager, min, max, nullptr);
}

QacZTRFloatVarArray QacZTRFloatVarArray::_getCopy() const {
  QacZTRManagerI* manager = _impl->getManager();
  auto* copy = new (manager) QacZTRFloatVarArrayI(manager, _impl->_count);
  for (long i = 0; i < _impl->_count; ++i) copy->_elements[i] = _impl->_elements[i];
  return copy;
}

std::ostream& operator<<(std::ostream& out, const QacZTRFloatVarArray& array) {
  if (!array.getImpl()) QacZTRReportError(39, "empty handle", "operator<<");
  array.getImpl()->display(out);
  return out;
}

QacZTRFloatVarArrayIterator::QacZTRFloatVarArrayIterator(QacZTRFloatVarArray array) {
  QacZTRFloatVarArrayI* impl = array.getImpl();
  if (!impl || impl->_count == 0) return;
  _front = impl->getStorage();
  _back = _front + impl->_count - 1;
  _step = impl->_step ? impl->_step : 1;
  _frontIndex = impl->_first - _step;
  _backIndex = impl->_end;
}

QacZTRFloatVarArrayIterator::QacZTRFloatVarArrayIterator(QacZTRFloatVarArray array, long a, long b, long) {
  QacZTRFloatVarArrayI* impl = array.getImpl();
  if (!impl || impl->_count == 0) return;
  const long first = impl->_first, end = impl->_end;
  if (a < first || a >= b || b > end) throw QacException(-1, "bad range for expression array");
  _step = impl->_step ? impl->_step : 1;
  QacZTRFloatExpI** storage = impl->getStorage();
  _front = storage + (a - first) / _step;
  _back = storage + (b - 1 - first) / _step;
  _frontIndex = a - _step;
  _backIndex = b;
}

bool QacZTRFloatVarArrayIterator::next(QacZTRFloatVar& out) {
  if (!_front || _front > _back) return false;
  out = reinterpret_cast<QacZTRFloatVar&>(*_front++);
  _frontIndex += _step;
  return true;
}

bool QacZTRFloatVarArrayIterator::previous(QacZTRFloatVar& out) {
  if (!_front || _front > _back) return false;
  out = reinterpret_cast<QacZTRFloatVar&>(*_back--);
  _backIndex -= _step;
  return true;
}
