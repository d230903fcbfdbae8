#include "modelling/objects/symbol_expr.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

QOR_CP_HOOKS_IMPL(QorSymbolExprI)
QOR_CP_HOOKS_IMPL(QorSchemaExprI)
QOR_CP_HOOKS_IMPL(QorTupleSetExprI)
QOR_CP_HOOKS_IMPL(QorSymbolConstI)
QOR_CP_HOOKS_IMPL(QorSymbolCollectionExprI)

// The symbol is shared, not looked up again in the other environment.
QorExtractableI* QorSymbolConstI::makeClone(QorEnvI* env) const {
  if (env == getEnv()) return const_cast<QorSymbolConstI*>(this);
  return new (env) QorSymbolConstI(env, _symbol, getName());
}

void QorSymbolConstI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->endVisit(this);
}

void QorSymbolConstI::display(std::ostream& os) const {
  if (_symbol)
    _symbol->display(os);
  else
    os << "(null)";
}
