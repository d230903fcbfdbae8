#include "engine/core/arith/int_arrays.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <unordered_set>

#include "engine/core/arith/int_bounds.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/usage_error.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/int_handles.h"
#include "engine/model/errors/reporter.h"

namespace {

// Room for a header and n elements, or the standard length error when the
// size does not fit.
void* block(QacZTRManagerI* manager, long n, size_t headerSize, size_t elementSize) {
  if (n < 0) throw QacLaErrorReporter::exceptionNegativeArraySize(n);
  if (size_t(n) > (std::numeric_limits<size_t>::max() - headerSize) / elementSize) throw std::bad_array_new_length();
  return static_cast<char*>(manager->allocate(headerSize + size_t(n) * elementSize)) + headerSize;
}

const char* copyName(QacZTRManagerI* manager, const char* name) {
  if (!name) return nullptr;
  size_t length = std::strlen(name) + 1;
  char* copy = static_cast<char*>(manager->allocate(length));
  std::memcpy(copy, name, length);
  return copy;
}

template <class Bound, class Pick>
long extreme(QacZTRIntVarI* const* elements, long from, long to, long empty, Bound bound, Pick pick) {
  long result = empty;
  for (long i = from; i < to; ++i) result = pick(result, bound(elements[i]));
  return result;
}

inline long minOf(const QacZTRIntVarI* v) { return v->getMin(); }
inline long maxOf(const QacZTRIntVarI* v) { return v->getMax(); }
inline long least(long a, long b) { return std::min(a, b); }
inline long greatest(long a, long b) { return std::max(a, b); }

}  // namespace

// ---------------------------------------------------------------------------
// Arrays of variables

void QacZTRIntVarArray::_ctor(QacZTRManagerI* manager, long n) {
  if (!manager) QacZTRReportError(39, "empty handle", "QorCP");
  _elements = static_cast<QacZTRIntVarI**>(block(manager, n, sizeof(Header), sizeof(QacZTRIntVarI*)));
  *header() = Header{nullptr, nullptr, manager, n};
  std::fill(_elements, _elements + n, nullptr);
}

void QacZTRIntVarArray::_ctor(QacZTRManagerI* manager, long n, long min, long max) {
  _ctor(manager, n);
  for (long i = 0; i < n; ++i) _elements[i] = QacZTRNewIntVar(manager, min, max, nullptr);
}

void QacZTRIntVarArray::_setName(const char* name) {
  QacZTRManagerI* manager = _getManagerI();
  manager->saveValue(&header()->name);
  header()->name = copyName(manager, name);
}

void QacZTRIntVarArray::_setObject(void* object) {
  _getManagerI()->saveValue(&header()->object);
  header()->object = object;
}

long QacZTRIntVarArray::_getMinMin(long from, long to) const { return extreme(_elements, from, to, QacIntMax, minOf, least); }
long QacZTRIntVarArray::_getMinMax(long from, long to) const { return extreme(_elements, from, to, QacIntMax, maxOf, least); }
long QacZTRIntVarArray::_getMaxMin(long from, long to) const { return extreme(_elements, from, to, QacIntMin, minOf, greatest); }
long QacZTRIntVarArray::_getMaxMax(long from, long to) const { return extreme(_elements, from, to, QacIntMin, maxOf, greatest); }

QacZTRIntVarArray QacZTRIntVarArray::_getCopy() const {
  QacZTRIntVarArray copy;
  copy._ctor(_getManagerI(), _getSize());
  std::copy(_elements, _elements + _getSize(), copy._elements);
  return copy;
}

void QacZTRIntVarArray::_display(std::ostream& out) const {
  out << (_getName() ? _getName() : "QacIntVarArray") << "[";
  for (long i = 0; i < _getSize(); ++i) {
    if (i) out << " ";
    _elements[i]->display(out);
  }
  out << "]";
}

std::ostream& operator<<(std::ostream& out, const QacZTRIntVarArray& array) {
  if (!array.getImpl()) QacZTRReportError(39, "empty handle", "operator<<");
  array._display(out);
  return out;
}

// ---------------------------------------------------------------------------
// Arrays of integers

void QacZTRIntArray::allocate(QacZTRManagerI* manager, long n, long room) {
  if (!manager) QacZTRReportError(39, "empty handle", "QorCP");
  if (n < 0) throw QacLaErrorReporter::exceptionNegativeArraySize(n);
  _values = static_cast<long*>(block(manager, std::max(n, room), sizeof(Header), sizeof(long)));
  *header() = Header{manager, n};
}

void QacZTRIntArray::_ctor(QacZTRManagerI* manager, long n, const long* values) {
  allocate(manager, n);
  std::copy(values, values + n, _values);
}

void QacZTRIntArray::_ctor(QacZTRManagerI* manager, long n, long value) {
  allocate(manager, n);
  std::fill(_values, _values + n, value);
}

// Values 2 .. n - 1 from the variable arguments, each read as an Arg.
template <class Arg>
void QacZTRIntArray::fill(long n, long first, long second, va_list args) {
  _values[0] = first, _values[1] = second;
  for (long i = 2; i < n; ++i) _values[i] = va_arg(args, Arg);
}

// Room for the two named values also when n is below 2.
QacZTRIntArray::QacZTRIntArray(QacZTRManagerI* manager, long n, long first, long second, ...) {
  if (!manager) QacZTRReportError(39, "empty handle", "QorCP");
  allocate(manager, n, 2);
  va_list args;
  va_start(args, second);
  fill<long>(n, first, second, args);
  va_end(args);
}

QacZTRIntArray::QacZTRIntArray(QacZTRManagerI* manager, long n, int first, int second, ...) {
  if (!manager) QacZTRReportError(39, "empty handle", "QorCP: empty handle");
  allocate(manager, n, 2);
  va_list args;
  va_start(args, second);
  fill<int>(n, first, second, args);
  va_end(args);
}

long QacZTRIntArray::getNumberOfRepetitions() const {
  std::unordered_set<long> distinct(_values, _values + _getSize());
  return _getSize() - long(distinct.size());
}

bool QacZTRIntArray::isIn(long v) const { return std::find(_values, _values + _getSize(), v) != _values + _getSize(); }

void QacZTRIntArray::_display(std::ostream& out) const {
  out << "[";
  for (long i = 0; i < _getSize(); ++i) out << (i ? " " : "") << _values[i];
  out << "]";
}

std::ostream& operator<<(std::ostream& out, const QacZTRIntArray& array) {
  if (!array.getImpl()) QacZTRReportError(39, "empty handle", "operator<<");
  array._display(out);
  return out;
}
