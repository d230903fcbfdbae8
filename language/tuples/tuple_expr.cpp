#include "language/tuples/tuple_expr.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"

QOR_CP_HOOKS_IMPL(QorTupleExprI)
QOR_CP_HOOKS_IMPL(QorTupleConstI)

QorTupleConstI::QorTupleConstI(QorEnvI* env, const QorTupleI* t)
    : QorTupleExprI(env), _tuple(new (env) QorEvalTupleI(env, t->getCollection(), t->getIndex())) {
  if (t->getCollection()) _schema = t->getSchema();
}

QorTupleConstI::~QorTupleConstI() { delete _tuple; }

QorExtractableI* QorTupleConstI::makeClone(QorEnvI* env) const {
  auto* c = new (env) QorTupleConstI(env, _tuple);
  if (_schema) c->setSchema(_schema);
  return c;
}

void QorTupleConstI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->endVisit(this);
}

void QorTupleConstI::display(std::ostream& os) const { _tuple->display(os); }
