#include "language/tuples/tuple_expr.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/objects/any_expr.h"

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

static QorTupleExprI* operand(const QorTupleExprArg& x) {
  if (!x.getImpl()) throw QorWrongUsage("Using empty handle");
  return x.getImpl();
}

static QorTupleI* operand(const QorTuple& t) {
  if (!t.getImpl()) throw QorWrongUsage("Using empty handle");
  return t.getImpl();
}

QorConstraint operator==(QorTupleExprArg x, QorTupleExprArg y) {
  QorTupleExprI* a = operand(x);
  QorTupleExprI* b = operand(y);
  return QorConstraint(new (a->getEnv()) QorAnyEqI(a->getEnv(), a, b));
}

QorConstraint operator==(QorTupleExprArg x, QorTuple t) {
  QorTupleExprI* a = operand(x);
  QorTupleI* c = operand(t);
  return QorConstraint(new (a->getEnv()) QorAnyEqCstI(a->getEnv(), a, c));
}

QorConstraint operator!=(QorTupleExprArg x, QorTupleExprArg y) {
  QorTupleExprI* a = operand(x);
  QorTupleExprI* b = operand(y);
  return QorConstraint(new (a->getEnv()) QorAnyNeqI(a->getEnv(), a, b));
}

QorConstraint operator!=(QorTupleExprArg x, QorTuple t) {
  QorTupleExprI* a = operand(x);
  QorTupleI* c = operand(t);
  return QorConstraint(new (a->getEnv()) QorAnyNeqCstI(a->getEnv(), a, c));
}
