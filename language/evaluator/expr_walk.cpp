#include "language/evaluator/expr_walk.h"

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/aggregate.h"
#include "modelling/env/env.h"
#include "modelling/expr/dexpr.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"

namespace {
QorAdvModelEvaluatorI* sharedEvaluator(QorEnvI* env) {
  return dynamic_cast<QorAdvModelEvaluatorI*>(env->getModelEvaluator());
}

// A linear term with neither term nor sub-expression: its constant.
template <class LinTerm>
bool constantOf(QorExtractableI* e, double& c) {
  if (!e->isType(LinTerm::GetTypeInfo())) return false;
  auto* t = static_cast<LinTerm*>(e);
  if (!t->isConstantSum()) return false;
  c = t->getNumConstant();
  return true;
}
}  // namespace


QorNumExprEvalCallbackI::QorNumExprEvalCallbackI(QorEnvI* env) : QorDestroyableI(env) {}

QorNumExprEvalCallbackI::~QorNumExprEvalCallbackI() { resetIndexArray(); }

void QorNumExprEvalCallbackI::checkAbort() const {
  if (_env->isAbortRequested()) throw QorEnv::AbortException();
}

void QorNumExprEvalCallbackI::process(QorNumExprI* expr) {
  _evaluator = sharedEvaluator(expr->getEnv());
  resetIndexArray();
  processExpr(1.0, expr);
}

// Inside a sum, a factor without decision variables (c[i] under the current
// instance) is data: its value folds into the weight like a constant's.
bool QorNumExprEvalCallbackI::dataValueOf(QorNumExprI* factor, double& c) const {
  if (!_evaluator || factor->isDecisionExpr()) return false;
  c = _evaluator->evaluate(factor);
  return true;
}

void QorNumExprEvalCallbackI::processExpr(double w, QorNumExprI* e) {
  checkAbort();
  if (!startExpr(w, e)) {
    endExpr(e);
    return;
  }
  double c = 0;
  if (e->isType(QorIntAggregateExprI::GetTypeInfo())) {
    auto* a = static_cast<QorIntAggregateExprI*>(e);
    if (a->getOperator() == QorAggregateSum) processIntAggregate(w, a);
    else addTerm(w, e);
  } else if (e->isType(QorNumAggregateExprI::GetTypeInfo())) {
    auto* a = static_cast<QorNumAggregateExprI*>(e);
    if (a->getOperator() == QorAggregateSum) processNumAggregate(w, a);
    else addTerm(w, e);
  } else if (e->isType(QorIntLinTermI::GetTypeInfo())) {
    processIntLinTermI(w, static_cast<QorIntLinTermI*>(e));
  } else if (e->isType(QorNumLinTermI::GetTypeInfo())) {
    processNumLinTermI(w, static_cast<QorNumLinTermI*>(e));
  } else if (e->isType(QorIntDExprI::GetTypeInfo())) {
    processExpr(w, static_cast<QorIntDExprI*>(e)->getExpr());
  } else if (e->isType(QorNumDExprI::GetTypeInfo())) {
    processExpr(w, static_cast<QorNumDExprI*>(e)->getExpr());
  } else if (e->isType(QorIntTimesCstI::GetTypeInfo())) {
    auto* t = static_cast<QorIntTimesCstI*>(e);
    processExpr(static_cast<double>(t->getCst()) * w, t->getExpr());
  } else if (e->isType(QorNumTimesCstI::GetTypeInfo())) {
    auto* t = static_cast<QorNumTimesCstI*>(e);
    processExpr(w * t->getCst(), t->getExpr());
  } else if (e->isType(QorIntTimesI::GetTypeInfo())) {
    // A product of two constants is one constant term, reported once.
    auto* t = static_cast<QorIntTimesI*>(e);
    if (constantOf<QorIntLinTermI>(t->getRight(), c) || dataValueOf(t->getRight(), c)) processExpr(c * w, t->getLeft());
    else if (constantOf<QorIntLinTermI>(t->getLeft(), c) || dataValueOf(t->getLeft(), c)) processExpr(c * w, t->getRight());
    else addTerm(w, e);
  } else if (e->isType(QorNumTimesI::GetTypeInfo())) {
    auto* t = static_cast<QorNumTimesI*>(e);
    if (constantOf<QorNumLinTermI>(t->getRight(), c) || dataValueOf(t->getRight(), c)) processExpr(c * w, t->getLeft());
    else if (constantOf<QorNumLinTermI>(t->getLeft(), c) || dataValueOf(t->getLeft(), c)) processExpr(c * w, t->getRight());
    else addTerm(w, e);
  } else {
    addTerm(w, e);
  }
  endExpr(e);
}

namespace {
template <class LinTerm>
void walkLinTerm(QorNumExprEvalCallbackI* walker, double w, LinTerm* t, void (QorNumExprEvalCallbackI::*abortCheck)() const) {
  for (QorNumLinExprTermI* term = t->getFirstTerm(); term; term = term->getNext()) {
    (walker->*abortCheck)();
    walker->addTerm(w * term->getCoef(), static_cast<QorNumExprI*>(term->getVar()));
  }
  for (QorExprCellI* cell = t->getFirstExpr(); cell; cell = cell->_next) walker->processExpr(w, cell->_expr);
  const double constant = t->getNumConstant();
  if (constant != 0) walker->addTerm(constant * w, nullptr);
}
}  // namespace

void QorNumExprEvalCallbackI::processIntLinTermI(double w, QorIntLinTermI* t) {
  walkLinTerm(this, w, t, &QorNumExprEvalCallbackI::checkAbort);
}

void QorNumExprEvalCallbackI::processNumLinTermI(double w, QorNumLinTermI* t) {
  walkLinTerm(this, w, t, &QorNumExprEvalCallbackI::checkAbort);
}

template <class Aggregate>
void QorNumExprEvalCallbackI::processAggregate(double w, Aggregate* a) {
  QorAdvModelEvaluatorI* ev = sharedEvaluator(a->getEnv());
  if (!ev) throw QorWrongUsage("can not call evaluator");
  ev->extractExpr(a);
  QorEvalHomomorphismI* engine = ev->getHomomorphism(a);
  QorExprCallbackALLOperatorI op(sharedEvaluator(a->getBody()->getEnv()), this, static_cast<int>(a->getOperator()), w,
                                 a->getBody());
  if (a->getOperator() != QorAggregateSum) throw QorWrongUsage("Only expansion of sum is allowed");
  resetIndexArray();
  if (startSum(w, a) && engine) engine->execute(&op, 1, 0);
  endSum(a);
  resetIndexArray();
}

void QorNumExprEvalCallbackI::processIntAggregate(double w, QorIntAggregateExprI* a) { processAggregate(w, a); }
void QorNumExprEvalCallbackI::processNumAggregate(double w, QorNumAggregateExprI* a) { processAggregate(w, a); }

void QorNumExprEvalCallbackI::updateIndexArray() {
  if (!_indexArray && _evaluator) _indexArray = _evaluator->makeMapIndexArray().getImpl();
}

QorMapIndexArray QorNumExprEvalCallbackI::currentIndexArray() {
  updateIndexArray();
  return QorMapIndexArray(_indexArray);
}

void QorNumExprEvalCallbackI::resetIndexArray() {
  if (!_indexArray) return;
  QorMapIndexArray(_indexArray).end();
  _indexArray = nullptr;
}

QorKalObject QorNumExprEvalCallbackI::evaluate(const QorKalObject& value) const {
  QorAdvModelEvaluatorI* ev = value.getPointer() && (value.getType() & QorObjectBase::Object)
                                  ? sharedEvaluator(static_cast<QorRttiEnvObjectI*>(value.getPointer())->getEnv())
                                  : _evaluator;
  if (!ev) return value;
  return QorAdvModelEvaluator(ev).evaluate(value, nullptr);
}

QorExprCallbackALLOperatorI::QorExprCallbackALLOperatorI(QorAdvModelEvaluatorI* evaluator,
                                                         QorNumExprEvalCallbackI* walker, int kind, double weight,
                                                         QorNumExprI* body)
    : QorEvalHomomorphismOperatorI(evaluator), walker(walker), kind(kind), weight(weight), body(body) {}

void QorExprCallbackALLOperatorI::apply(void*, const QorExtractableI*, const QorExtractableI*) {
  walker->processExpr(weight, body);
}
