#include "modelling/objects/symbol_expr.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/arrays.h"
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

// ---- forall-range property ----

const char* const QorForAllRangePropI::ForAllRange = "ForAllRangeProp";

QorForAllRangePropI::~QorForAllRangePropI() {
  delete _items;
  _items = nullptr;
}

// The clone owns a copy of the items, from the source array's allocator.
QorNamedPropertyI* QorForAllRangePropI::makeClone(QorMemoryManager mm) const {
  QorArrayI* copy = nullptr;
  if (_items) copy = new (_items->getAllocator()) QorArrayI(_items->getAllocator(), _items);
  return new (mm.getImpl()) QorForAllRangePropI(mm.getImpl(), copy);
}
