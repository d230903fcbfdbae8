#include "engine/core/vars/int_handles.h"

#include <algorithm>
#include <new>
#include <ostream>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/engine/engine.h"
#include "engine/core/manager/engine_handle.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/usage_error.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/links.h"
#include "engine/core/vars/int_set.h"
#include "engine/core/vars/iterators.h"
#include "engine/core/vars/small_var.h"

namespace {
long saturate(long v) { return v < -QacIntMax ? -QacIntMax : (v > QacIntMax ? QacIntMax : v); }

QacZTRIntExpI* sharedConstant(QacZTRManagerI* m, QacZTRIntExpI*& slot, long value) {
  if (!slot) {
    QacZTRIntExpI* constant = new (m) QacZTRIntConstI(m, value, nullptr);
    m->saveValue(&slot);
    slot = constant;
  }
  return slot;
}
}  // namespace

QacZTRIntVarI* QacZTRNewIntVar(QacZTRManagerI* m, long min, long max, const char* name) {
  min = saturate(min);
  max = saturate(max);
  if (min == max) {
    m->incrVariables();
    return new (m) QacZTRIntConstI(m, min, name);
  }
  if (min == 0 && max == 1) return new (m) QacBinaryVarI(m, name);
  if (min < 0 || max < min || max >= 64) return new (m) QacDomainIntVarI(m, min, max, name);
  return new (m) QacSmallIntVarI(m, min, max, name);
}

QacZTRIntVarI* QacZTRNewIntVar(QacZTRManagerI* m, long n, const long* values, const char* name) {
  if (n <= 0) return new (m) QacDomainIntVarI(m, n, values, name);  // fails: no value
  const auto [lo, hi] = std::minmax_element(values, values + n);
  const long min = saturate(*lo), max = saturate(*hi);
  if (min == max || (min == 0 && max == 1)) return QacZTRNewIntVar(m, min, max, name);
  if (min < 0 || max >= 64) return new (m) QacDomainIntVarI(m, n, values, name);
  return new (m) QacSmallIntVarI(m, n, values, name);
}

QacZTRIntExpI* QacIntConst(QacZTRManagerI* m, long value, const char* name) {
  if (!name && value == 0) return sharedConstant(m, m->_nullIntConst, 0);
  if (!name && value == 1) return sharedConstant(m, m->_oneIntConst, 1);
  return new (m) QacZTRIntConstI(m, value, name);
}

bool QacZTRAllQacBinaryVar(long n, QacZTRIntExpI** exprs) {
  for (long i = 0; i < n; ++i)
    if (exprs[i]->getClassId() != QacBinaryVarI::GetClassId()) return false;
  return true;
}

void QacZTRIntExp::_ctor(QacZTRConstraint ct) {
  QacZTRConstraintI* c = ct.getImpl();
  QacZTRManagerI* m = c->getManager();
  QacZTRConstraintI* opposite = c->getOppositeLink();
  if (c->hasBeenPosted()) {
    _impl = QacIntConst(m, 1);
  } else if (opposite && opposite->hasBeenPosted()) {
    _impl = QacIntConst(m, 0);
  } else if (c->getBoolIntExp()) {
    _impl = c->getBoolIntExp();
  } else {
    // Linked on its own: posting the constraint or its opposite fixes the
    // 0-1 variables of both, so a variable of the opposite stays 1 - this one.
    QacZTRIntVarI* b = QacZTRNewIntVar(m, 0, 1, nullptr);
    c->setBoolIntExp(b);
    c->linkBoolIntExp(b);
    _impl = b;
  }
}

std::ostream& operator<<(std::ostream& out, const QacZTRIntExp& e) {
  if (!e.getImpl()) QacZTRReportError(39, "empty handle", "operator<<");
  e._display(out);
  return out;
}

void QacZTRIntVar::_ctor(QacZTRManagerI* m, long min, long max, const char* name) {
  _impl = QacZTRNewIntVar(m, min, max, name);
}

void QacZTRIntVar::_ctor(QacZTRManagerI* m, long n, const long* values, const char* name) {
  _impl = QacZTRNewIntVar(m, n, values, name);
}

namespace {
QacZTRManagerI* ManagerOf(QacCPEngine engine) { return engine.getImpl()->getManager(); }
}  // namespace

void QacZTRIntVar::_ctor(QacCPEngine engine, long min, long max, const char* name) {
  _ctor(ManagerOf(engine), min, max, name);
}

void QacZTRIntVar::_ctor(QacCPEngine engine, QacZTRIntArray values, const char* name) {
  _ctor(ManagerOf(engine), values._getSize(), values.getImpl(), name);
}

void QacZTRIntVar::_setDomain(long n, const long* values) const {
  bool increasing = true;
  for (long i = 1; i < n && increasing; ++i) increasing = values[i - 1] < values[i];
  if (increasing) return getVarImpl()->setDomain(n, values);
  QacZTRManagerI* m = _impl->getManager();
  long* sorted = static_cast<long*>(m->getAnyTmpArray(n));
  std::copy(values, values + n, sorted);
  std::sort(sorted, sorted + n);
  const long distinct = std::unique(sorted, sorted + n) - sorted;
  try {
    getVarImpl()->setDomain(distinct, sorted);
  } catch (...) {
    m->returnAnyTmpArray(sorted);
    throw;
  }
  m->returnAnyTmpArray(sorted);
}

static_assert(sizeof(QacDomainIntVarDeltaIterator) <= 1024 && sizeof(QacSmallIntVarI::DeltaIterator) <= 1024,
              "delta iterators live in the manager's 1024-byte scratch buffer");

QacZTRIntVarDeltaIterator::QacZTRIntVarDeltaIterator(QacZTRIntVar x)
    : _iterator(x.getVarImpl()->getDeltaIterator(x._getManagerI()->_deltaMemory)) {
  _valid = _iterator->next(_value);
}

void QacZTRIntSet::_ctor(QacZTRManagerI* m, long n, const long* values, long fill) {
  _impl = new (m) QacZTRIntSetI(m, n, values, fill);
}

void QacZTRIntSet::_ctor(QacZTRManagerI* m, long min, long max, long fill) {
  _impl = max < min ? new (m) QacZTRIntSetI(m, 0, nullptr, fill) : new (m) QacZTRIntSetI(m, min, max, fill);
}

void QacZTRIntSet::_ctor(QacCPEngine engine, QacZTRIntArray values, long fill) {
  _ctor(ManagerOf(engine), values._getSize(), values.getImpl(), fill);
}

void QacZTRIntSet::_ctor(QacCPEngine engine, long min, long max, long fill) { _ctor(ManagerOf(engine), min, max, fill); }

QacZTRManagerI* QacZTRIntSet::_getManagerI() const { return _impl->_manager; }
long QacZTRIntSet::_getSize() const { return _impl->getSize(); }
bool QacZTRIntSet::_isIn(long v) const { return _impl->isIn(v); }
bool QacZTRIntSet::_add(long v) const { return _impl->add(v); }
bool QacZTRIntSet::_remove(long v) const { return _impl->remove(v); }
QacZTRIntSet QacZTRIntSet::_copy() const { return _impl->getCopy(_impl->_manager); }
void QacZTRIntSet::_empty() const { _impl->empty(); }
void QacZTRIntSet::_fill() const { _impl->fill(); }
long QacZTRIntSet::_getMin() const { return _impl->getMin(); }
long QacZTRIntSet::_getMax() const { return _impl->getMax(); }
bool QacZTRIntSet::_includes(QacZTRIntSet other) const { return _impl->includes(other._impl); }
bool QacZTRIntSet::_intersects(QacZTRIntSet other) const { return _impl->intersects(other._impl); }
void QacZTRIntSet::_display(std::ostream& out) const { _impl->display(out); }

std::ostream& operator<<(std::ostream& out, const QacZTRIntSet& set) {
  if (!set.getImpl()) QacZTRReportError(39, "empty handle", "operator<<");
  set._display(out);
  return out;
}

void QacZTRIntSetIterator::_ctor(QacZTRIntSet s) {
  _set = s.getImpl();
  _ok = !_set->isEmpty();
  _position = _ok ? _set->getMinIndex() : -1;
}

long QacZTRIntSetIterator::operator*() const { return _set->getValue(_position); }

QacZTRIntSetIterator& QacZTRIntSetIterator::operator++() {
  const long next = _set->getNextHigherIndex(_position);
  if (next < 0) _ok = false;
  else _position = next;
  return *this;
}

QacZTRConstIntArray::QacZTRConstIntArray(QacZTRManagerI* m, long n, const long* values)
    : _values(n > 0 ? m->expand(n, values) : nullptr) {}

void QacZTRConstIntArray::display(std::ostream& out) const {
  out << "[ ";
  for (long i = 0; i < getSize(); ++i) out << _values[i] << " ";
  out << "]";
}

std::ostream& operator<<(std::ostream& out, const QacZTRConstIntArray& array) {
  array.display(out);
  return out;
}
