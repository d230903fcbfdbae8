#include "engine/core/vars/int_set_domain.h"

#include <new>

#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"

int64_t QacIntSetDomainI::_classId = QacZTRNewClassId();

QacAbstractIntDomainI* QacIntSetDomainI::copy(QacZTRManagerI* manager) const {
  return new (manager) QacIntSetDomainI(_set->getCopy(manager));
}

long QacIntSetDomainI::startBelow(long v) const {
  const long p = _set->getIndex(v);
  return p >= 0 || !_set->isSparse() ? p : _set->getIndexImmediatelyBelow(v);
}

long QacIntSetDomainI::startAbove(long v) const {
  const long p = _set->getIndex(v);
  return p >= 0 || !_set->isSparse() ? p : _set->getIndexImmediatelyAbove(v);
}

int64_t QacIntSetDomainI::getNextHigher(int64_t v) const {
  const long p = _set->getNextHigherIndex(startBelow(v));
  return p < 0 ? v : _set->getValue(p);
}

int64_t QacIntSetDomainI::getNextLower(int64_t v) const {
  const long p = _set->getNextLowerIndex(startAbove(v));
  return p < 0 ? v : _set->getValue(p);
}

int64_t QacIntSetDomainI::getNthHigher(int64_t v, uint64_t n) const {
  const long start = startBelow(v);
  const long p = _set->getNthHigherIndex(start, static_cast<long>(n));
  return p == start ? v : _set->getValue(p);
}

int64_t QacIntSetDomainI::getNthLower(int64_t v, uint64_t n) const {
  const long start = startAbove(v);
  const long p = _set->getNthLowerIndex(start, static_cast<long>(n));
  return p == start ? v : _set->getValue(p);
}
