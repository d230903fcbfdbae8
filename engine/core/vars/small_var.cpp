#include "engine/core/vars/small_var.h"

#include <new>
#include <ostream>

#include "engine/core/manager/utilities.h"

long QacSmallIntVarI::_classId = QacZTRNewClassId();

// ---------------------------------------------------------------------------
// The handler

QacSmallIntVarEventHandlerI::QacSmallIntVarEventHandlerI(QacSmallIntVarI* variable)
    : QacIntVarDemonListsI(variable->getManager()), _variable(variable) {}

void QacSmallIntVarEventHandlerI::process() {
  QacSmallIntVarI* x = _variable;
  QacZTRQueue* queue = getQueue();
  _state = Touched | Processing;
  const uint64_t old = x->_mask | _removed;
  const bool moved = x->_min != QacSmallIntVarI::lowest(old) || x->_max != QacSmallIntVarI::highest(old);
  runDemons(x->_min == x->_max, moved, _pushStamp, queue->_stepStamp);
  _removed = 0;
  const bool deferred = (_state & 3) == Deferred;
  _state &= Touched;
  if (!deferred) return;
  const uint64_t pending = queue->_removedBits;
  queue->_removedBits = 0;
  x->removeValues(pending);
}

void QacSmallIntVarEventHandlerI::recordForFixedPoint() { _recordedSize = std::popcount(_variable->_mask); }

long QacSmallIntVarEventHandlerI::getSize() const { return std::popcount(_variable->_mask); }

void QacSmallIntVarEventHandlerI::display(std::ostream& out) const { out << "QacSmallIntVarEventHandlerI"; }

// ---------------------------------------------------------------------------
// The variable

QacSmallIntVarI::QacSmallIntVarI(QacZTRManagerI* manager, long min, long max, const char* name)
    : QacHandledIntVarI(manager, min, max), _mask(below(max + 1) & ~below(min)), _maskStamp(manager->_stamp),
      _handler(this) {
  init(name);
}

QacSmallIntVarI::QacSmallIntVarI(QacZTRManagerI* manager, long n, const long* values, const char* name)
    : QacHandledIntVarI(manager, 0, 0), _mask(0), _maskStamp(manager->_stamp), _handler(this) {
  for (long i = 0; i < n; ++i)
    if (values[i] >= 0 && values[i] <= 63) _mask |= uint64_t{1} << values[i];
  init(name);
}

QacSmallIntVarI::QacSmallIntVarI(QacZTRManagerI* manager, uint64_t mask, const char* name)
    : QacHandledIntVarI(manager, 0, 0), _mask(mask), _maskStamp(manager->_stamp), _handler(this) {
  init(name);
}

void QacSmallIntVarI::init(const char* name) {
  if (name) setName(name);
  _manager->newIntVar(this);
  _manager->incrVariables();
  // An empty mask has no bounds: the variable cannot exist.
  if (!_mask) fail();
  _min = lowest(_mask);
  _max = highest(_mask);
}

void QacSmallIntVarI::removeValues(uint64_t m) {
  const uint64_t r = m & _mask;
  if (r == _mask) fail();
  if (!r) return;
  if (_handler._state & 2) {
    _handler._state |= QacZTREventHandlerI::Deferred;
    _manager->_queue->_removedBits |= r;
    return;
  }
  if (_handler._state < QacZTREventHandlerI::Touched) _handler._recordedSize = std::popcount(_mask);
  if (_maskStamp != _manager->_stamp) {
    _maskStamp = _manager->_stamp;
    _manager->saveValue(&_mask);
    _manager->saveValue(&_min);
    _manager->saveValue(&_max);
  }
  _handler._removed |= r;
  _mask &= ~m;
  _min = lowest(_mask);
  _max = highest(_mask);
  _handler.genericPush();
}

void QacSmallIntVarI::setDomain(long n, const long* values) {
  uint64_t keep = 0;
  for (long i = 0; i < n; ++i)
    if (values[i] >= 0 && values[i] <= 63) keep |= uint64_t{1} << values[i];
  removeValues(~keep);
}

void QacSmallIntVarI::setDomainUsingVar(QacZTRIntVarI* x) {
  if (x->getClassId() == GetClassId()) return removeValues(~static_cast<QacSmallIntVarI*>(x)->_mask);
  uint64_t keep = 0;
  for (long v = x->getNextHigher(-1); v >= 0 && v <= 63; ) {
    keep |= uint64_t{1} << v;
    const long next = x->getNextHigher(v);
    if (next == v) break;
    v = next;
  }
  removeValues(~keep);
}

QacDomainIndexerI* QacSmallIntVarI::getIndexer() { return new (_manager) Indexer(_mask); }

QacDeltaIteratorI* QacSmallIntVarI::getDeltaIterator(void* buffer) const {
  return buffer ? new (buffer) DeltaIterator(this) : nullptr;
}

QacDeltaIteratorI* QacSmallIntVarI::getHoleIterator(void* buffer) const {
  return buffer ? new (buffer) HoleIterator(this) : nullptr;
}

long QacSmallIntVarI::Indexer::doGetValue(long index) const {
  uint64_t m = _mask;
  for (long i = 0; i < index && m; ++i) m &= m - 1;
  return m ? lowest(m) : 0;
}
