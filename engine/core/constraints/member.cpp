#include "engine/core/constraints/member.h"

#include <algorithm>
#include <cstring>

QacZTRMembershipI::QacZTRMembershipI(QacZTRIntVarI* x, long n, const long* values)
    : QacZTRConstraintI(x->getManager()), _active(x->getManager(), 1), _x(x), _count(n), _values(values) {}

void QacZTRMembershipI::propagate() {
  if (!_active) return;
  // On a variable with its own domain one restriction is final on this path;
  // a view is restricted again at each wake-up.
  if (_x->hasEventHandler()) _active.setValue(_manager, 0);
  restrict();
}

long QacZTRMembershipI::countInDomain() const {
  long k = 0;
  for (long i = 0; i < _count; ++i) k += _x->isInDomain(_values[i]);
  return k;
}

void QacZTRMemberConstraint::restrict() {
  if (_count == 0) fail(nullptr);
  _x->setDomain(_count, _values);
}

void QacZTRNotMemberConstraint::restrict() {
  if (_count > 0) _x->removeDomain(_count, _values);
}

QacZTRConstraintI* QacZTRMemberConstraint::makeOpposite() { return QacNotMember(_x, _count, _values); }
QacZTRConstraintI* QacZTRNotMemberConstraint::makeOpposite() { return QacMember(_x, _count, _values); }

const long* QacCloneEliminatingDuplicates(QacZTRManagerI* manager, long n, const long* values, long* count) {
  long* out = static_cast<long*>(manager->allocate(sizeof(long) * (n > 0 ? n : 1)));
  if (n > 0) std::memcpy(out, values, sizeof(long) * n);
  std::sort(out, out + n);
  *count = std::unique(out, out + n) - out;
  return out;
}

QacZTRConstraintI* QacMember(QacZTRIntVarI* x, long n, const long* values) {
  QacZTRManagerI* m = x->getManager();
  long count;
  const long* set = QacCloneEliminatingDuplicates(m, n, values, &count);
  return new (m) QacZTRMemberConstraint(x, count, set);
}

QacZTRConstraintI* QacNotMember(QacZTRIntVarI* x, long n, const long* values) {
  QacZTRManagerI* m = x->getManager();
  long count;
  const long* set = QacCloneEliminatingDuplicates(m, n, values, &count);
  return new (m) QacZTRNotMemberConstraint(x, count, set);
}
