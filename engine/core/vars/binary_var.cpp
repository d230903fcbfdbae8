#include "engine/core/vars/binary_var.h"

#include <algorithm>
#include <new>
#include <ostream>

#include "engine/core/manager/utilities.h"

long QacBinaryVarI::_classId = QacZTRNewClassId();

QacBinaryVarEventHandlerI::QacBinaryVarEventHandlerI(QacBinaryVarI* variable)
    : QacZTRIntVarEventHandlerI(variable->getManager()), _variable(variable) {}

void QacBinaryVarEventHandlerI::process() {
  _state = Touched | Processing;
  wakeAll(_demons.getDemons(), _pushStamp, getQueue()->_stepStamp);
  runRangeWatches();
  _state &= Touched;
}

long QacBinaryVarEventHandlerI::getSize() const { return _variable->getSize(); }

void QacBinaryVarEventHandlerI::display(std::ostream& out) const { _variable->display(out); }

QacBinaryVarI::QacBinaryVarI(QacZTRManagerI* manager, const char* name)
    : QacHandledIntVarI(manager, 0, 1), _handler(this) {
  QacZTRExtension* extension = new (manager) QacZTRExtension(manager, nullptr, name);
  manager->saveValue(&_extension);
  _extension = extension;
  manager->incrVariables();
}

void QacBinaryVarI::setValue(long v) {
  if (v < _min || v > _max) fail();
  if (_min == _max) return;
  if (v != 0) fix(_min, 1);
  else fix(_max, 0);
}

void QacBinaryVarI::setRangeFinal(long lo, long hi) {
  lo = std::max(lo, _min);
  hi = std::min(hi, _max);
  if (hi < lo) fail();
  if (hi - lo == 1 || _min == _max) return;
  if (lo != 0) fix(_min, 1);
  else fix(_max, 0);
}

void QacBinaryVarI::removeValue(long v) {
  if (v == 1) setZero();
  else if (v == 0) setOne();
}

void QacBinaryVarI::removeInterval(long lo, long hi) {
  if (hi < lo) return;
  if (lo <= 0 && hi >= 1) fail();
  if (lo == 1) return removeValue(1);
  if (lo <= 0 && hi == 0) return removeValue(0);
}

void QacBinaryVarI::setDomain(long n, const long* values) {
  const bool zero = std::binary_search(values, values + n, 0l);
  const bool one = std::binary_search(values, values + n, 1l);
  if (!zero && !one) fail();
  if (zero && one) return;
  if (zero) setZero();
  else setOne();
}

void QacBinaryVarI::setDomainUsingVar(QacZTRIntVarI* x) {
  const bool zero = x->isInDomain(0), one = x->isInDomain(1);
  if (!zero && !one) fail();
  if (zero && one) return;
  if (zero) setZero();
  else setOne();
}

QacDomainIndexerI* QacBinaryVarI::getIndexer() { return new (_manager) QacBinaryVarIndexerI(); }

QacDeltaIteratorI* QacBinaryVarI::getDeltaIterator(void* buffer) const {
  return buffer ? new (buffer) QacBinaryVarIDeltaIterator(1 - _min) : nullptr;
}

QacDeltaIteratorI* QacBinaryVarI::getHoleIterator(void* buffer) const {
  return buffer ? new (buffer) QacEmptyDeltaIterator() : nullptr;
}
