#include "engine/core/tables/table_builders.h"

#include "engine/core/manager/manager.h"
#include "engine/core/tables/allowed_bitset.h"
#include "engine/core/tables/forbidden.h"
#include "engine/core/util/usage_error.h"

QacZTRConstraintI* QacTableConstraint(QacZTRIntVarI* const* vars, long n, QacZTRIntTupleSet set, long allowed) {
  QacZTRECSetOfSharedTupleI* impl = set.getImpl();
  QacZTRManagerI* manager = impl->_manager;
  if (!impl->_closed) QacZTRTupleSetNotClosed(manager, "QacTableConstraint");
  if (n != impl->_arity) manager->getErrorReporter()->error(5, "TableConstraint", "bad array size", int64_t(n));
  if (!allowed) {
    if (n == 1) return new (manager) QacZTRUnaryForbiddenCtI(manager, vars[0], impl);
    return new (manager) QacZTRForbiddenCtI(manager, vars, n, impl);
  }
  long valid = 0;
  for (const QacZTRECSharedTupleI* t = impl->_tuples; t && valid < 65; t = t->_nextInList)
    if (QacZTRAllowedTableBaseI::IsTupleValid(vars, n, t->_values)) ++valid;
  if (valid >= 65) return new (manager) QacZTRAllowedBitSetCtI(manager, vars, n, impl);
  return new (manager) QacZTRAllowedTinyBitSetCtI(manager, vars, n, impl);
}
