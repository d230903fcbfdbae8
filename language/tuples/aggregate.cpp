#include "language/tuples/aggregate.h"

#include <cmath>
#include <ostream>

#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/aggregate_op.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"

QOR_CP_HOOKS_IMPL(QorIntAggregateExprI)
QOR_CP_HOOKS_IMPL(QorNumAggregateExprI)
QOR_CP_HOOKS_IMPL(QorAggregateConstraintI)

const char* QorPrintOperator(QorAggregateOperator op) {
  static const char* const names[] = {"Sum", "Prod", "Min", "Max", "Or", "And"};
  uint32_t code = static_cast<uint32_t>(op);
  return code < 6 ? names[code] : "???";
}

double QorAggregateStart(QorAggregateOperator op) {
  switch (op) {
    case QorAggregateSum: return 0.0;
    case QorAggregateProd: return 1.0;
    case QorAggregateMin: return HUGE_VAL;
    case QorAggregateMax: return -HUGE_VAL;
    default: return 0.0;
  }
}

// Min keeps the accumulator only when it is smaller, so an unordered
// comparison takes the value; max the other way round.
double QorAggregateCombine(QorAggregateOperator op, double a, double v) {
  switch (op) {
    case QorAggregateSum: return a + v;
    case QorAggregateProd: return a * v;
    case QorAggregateMin: return a < v ? a : v;
    case QorAggregateMax: return a <= v ? v : a;
    default: return a;
  }
}

namespace {

template <class T>
T* cloneOf(QorEnvI* env, T* x) {
  return static_cast<T*>(env->getClone(x));
}


}  // namespace

// ---- integer aggregates ----------------------------------------------------------------

QorIntAggregateExprI::QorIntAggregateExprI(QorEnvI* env, QorComprehensionI* comprehension, QorAggregateOperator op,
                                           QorIntExprI* body)
    : QorIntExprI(env), _comprehension(comprehension), _op(op), _body(body) {
  _comprehension->incrExprUsed();
  _body->incrExprUsed();
}

QorIntAggregateExprI::~QorIntAggregateExprI() {
  QorReleaseComprehension(getEnv(), _comprehension);
  getEnv()->release(_body);
}

QorExtractableI* QorIntAggregateExprI::makeClone(QorEnvI* env) const {
  auto* c = cloneOf(env, _comprehension);
  auto* b = cloneOf(env, _body);
  return new (env) QorIntAggregateExprI(env, c, _op, b);
}

void QorIntAggregateExprI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _comprehension);
  visitor->visitChildren(this, _body);
  visitor->endVisit(this);
}

void QorIntAggregateExprI::display(std::ostream& out) const {
  out << QorPrintOperator(_op) << "( ";
  _body->display(out);
  out << " | ";
  _comprehension->display(out);
  out << " ) ";
}

double QorIntAggregateExprI::eval(QorAlgorithm alg) const { return QorEvalAggregate(this, alg.getImpl(), _op); }

long QorIntAggregateExprI::getDefaultValue() const {
  switch (_op) {
    case QorAggregateSum: return 0;
    case QorAggregateProd: return 1;
    case QorAggregateMin: return 9007199254740991L;
    case QorAggregateMax: return -9007199254740991L;
    default: throw QorWrongUsage("QorIntAggregateExprI::getDefaultValue : bad operator");
  }
}

// ---- float aggregates ------------------------------------------------------------------

QorNumAggregateExprI::QorNumAggregateExprI(QorEnvI* env, QorComprehensionI* comprehension, QorAggregateOperator op,
                                           QorNumExprI* body)
    : QorNumExprI(env), _comprehension(comprehension), _op(op), _body(body) {
  _comprehension->incrExprUsed();
  _body->incrExprUsed();
}

QorNumAggregateExprI::~QorNumAggregateExprI() {
  QorReleaseComprehension(getEnv(), _comprehension);
  getEnv()->release(_body);
}

QorExtractableI* QorNumAggregateExprI::makeClone(QorEnvI* env) const {
  auto* c = cloneOf(env, _comprehension);
  auto* b = cloneOf(env, _body);
  return new (env) QorNumAggregateExprI(env, c, _op, b);
}

void QorNumAggregateExprI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _comprehension);
  visitor->visitChildren(this, _body);
  visitor->endVisit(this);
}

void QorNumAggregateExprI::display(std::ostream& out) const {
  out << QorPrintOperator(_op) << "( ";
  _body->display(out);
  out << " | ";
  _comprehension->display(out);
  out << " ) ";
}

double QorNumAggregateExprI::eval(QorAlgorithm alg) const { return QorEvalAggregate(this, alg.getImpl(), _op); }

double QorNumAggregateExprI::getDefaultValue() const {
  if (static_cast<uint32_t>(_op) > QorAggregateMax) {
    throw QorWrongUsage("QorIntAggregateExprI::getDefaultValue : bad operator");
  }
  return QorAggregateStart(_op);
}

// ---- aggregate constraints -------------------------------------------------------------

QorAggregateConstraintI::QorAggregateConstraintI(QorEnvI* env, QorComprehensionI* comprehension, QorConstraintI* body,
                                                 QorAggregateOperator op, const char* name)
    : QorConstraintI(env, name), _comprehension(comprehension), _body(body), _op(op) {
  _comprehension->incrExprUsed();
}

QorAggregateConstraintI::~QorAggregateConstraintI() { QorReleaseComprehension(getEnv(), _comprehension); }

QorExtractableI* QorAggregateConstraintI::makeClone(QorEnvI* env) const {
  auto* c = cloneOf(env, _comprehension);
  auto* b = cloneOf(env, _body);
  return new (env) QorAggregateConstraintI(env, c, b, _op, getName());
}

void QorAggregateConstraintI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _comprehension);
  visitor->visitChildren(this, _body);
  visitor->endVisit(this);
}

void QorAggregateConstraintI::display(std::ostream& out) const {
  out << "AggregateCT( ";
  _comprehension->display(out);
  out << ",";
  _body->display(out);
  out << " )";
}

// ---- free functions ----------------------------------------------------------------------

namespace {

template <class Node, class Arg, class Body>
Arg aggregated(QorComprehensionI* c, Arg body, QorAggregateOperator op) {
  QorEnvI* env = body.getImpl()->getEnv();
  return Arg(new (env) Node(env, c, op, static_cast<Body*>(body.getImpl())));
}

QorConstraint aggregatedConstraint(QorComprehensionI* c, QorConstraint body, QorAggregateOperator op) {
  QorEnvI* env = body.getImpl()->getEnv();
  return QorConstraint(new (env) QorAggregateConstraintI(env, c, body.getImpl(), op, nullptr));
}

}  // namespace

QorIntExprArg QorAggregatedSum(QorComprehensionI* c, QorIntExprArg b) {
  return aggregated<QorIntAggregateExprI, QorIntExprArg, QorIntExprI>(c, b, QorAggregateSum);
}
QorNumExprArg QorAggregatedSum(QorComprehensionI* c, QorNumExprArg b) {
  return aggregated<QorNumAggregateExprI, QorNumExprArg, QorNumExprI>(c, b, QorAggregateSum);
}
QorIntExprArg QorAggregatedProd(QorComprehensionI* c, QorIntExprArg b) {
  return aggregated<QorIntAggregateExprI, QorIntExprArg, QorIntExprI>(c, b, QorAggregateProd);
}
QorNumExprArg QorAggregatedProd(QorComprehensionI* c, QorNumExprArg b) {
  return aggregated<QorNumAggregateExprI, QorNumExprArg, QorNumExprI>(c, b, QorAggregateProd);
}
QorIntExprArg QorAggregatedMin(QorComprehensionI* c, QorIntExprArg b) {
  return aggregated<QorIntAggregateExprI, QorIntExprArg, QorIntExprI>(c, b, QorAggregateMin);
}
QorNumExprArg QorAggregatedMin(QorComprehensionI* c, QorNumExprArg b) {
  return aggregated<QorNumAggregateExprI, QorNumExprArg, QorNumExprI>(c, b, QorAggregateMin);
}
QorIntExprArg QorAggregatedMax(QorComprehensionI* c, QorIntExprArg b) {
  return aggregated<QorIntAggregateExprI, QorIntExprArg, QorIntExprI>(c, b, QorAggregateMax);
}
QorNumExprArg QorAggregatedMax(QorComprehensionI* c, QorNumExprArg b) {
  return aggregated<QorNumAggregateExprI, QorNumExprArg, QorNumExprI>(c, b, QorAggregateMax);
}
QorConstraint QorAggregatedOr(QorComprehensionI* c, QorConstraint b) { return aggregatedConstraint(c, b, QorAggregateOr); }
QorConstraint QorAggregatedAnd(QorComprehensionI* c, QorConstraint b) {
  return aggregatedConstraint(c, b, QorAggregateAnd);
}

// ---- evaluation ------------------------------------------------------------------------

void QorEvalAggregateOp::initialize() {
  if (op >= QorAggregateSum && op <= QorAggregateMax) accumulator = QorAggregateStart(op);
}

void QorEvalAggregateOp::apply(void*, const QorExtractableI* body, const QorExtractableI*) {
  double v = algorithm->getExprValue(static_cast<const QorNumExprI*>(body));
  accumulator = QorAggregateCombine(op, accumulator, v);
}

double QorEvalAggregate(const QorExtractableI* aggregate, QorAlgorithmI* algorithm, QorAggregateOperator op) {
  auto* evaluator = static_cast<QorAdvModelEvaluatorI*>(aggregate->getEnv()->getModelEvaluator());
  if (!evaluator) throw QorWrongUsage("can not call evaluator");
  evaluator->extract(aggregate);
  QorEvalHomomorphismI* engine = evaluator->getHomomorphism(aggregate);
  QorEvalAggregateOp fold(algorithm, op);
  engine->execute(&fold, 0, 0);
  return fold.accumulator;
}
