#include "language/evaluator/post_solve_expr.h"

#include <limits>
#include <ostream>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/normalizer.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/exceptions.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/env_services.h"

double QorModelEvaluatorSolutionGetterI::getSlack(const QorConstraintI*) const {
  throw QorWrongUsage("slack: no solution values available");
}
double QorModelEvaluatorSolutionGetterI::getDual(const QorConstraintI*) const {
  throw QorWrongUsage("dual: no solution values available");
}
double QorModelEvaluatorSolutionGetterI::getReducedCost(const QorNumVarI*) const {
  throw QorWrongUsage("reducedCost: no solution values available");
}

// ---- modelling objects

template <QorPostSolveKind K, class Operand>
void* QorPostSolveExprI<K, Operand>::extractToCP(QorAlgorithm alg) const {
  if (_extractCP) return _extractCP(alg, this);
  throw QorAlgorithm::ExtractFailure(nullptr);
}
template <QorPostSolveKind K, class Operand>
void* QorPostSolveExprI<K, Operand>::unextractFromCP(QorAlgorithm alg, void* data) const {
  if (_unextractCP) return _unextractCP(alg, this, data);
  throw QorAlgorithm::RemoveFailure();
}
template <QorPostSolveKind K, class Operand>
void* QorPostSolveExprI<K, Operand>::modifyCP(QorAlgorithm alg, void* data) const {
  if (_modifyCP) return _modifyCP(alg, this, data);
  throw QorAlgorithm::RemoveFailure();
}

template <QorPostSolveKind K, class Operand>
QorPostSolveExprI<K, Operand>::QorPostSolveExprI(QorEnvI* env, Operand* operand)
    : QorNumExprI(env), _operand(operand) {
  _operand->incrExprUsed();
}

template <QorPostSolveKind K, class Operand>
QorPostSolveExprI<K, Operand>::~QorPostSolveExprI() {
  QorReleaseExpr(_env, _operand);
}

template <QorPostSolveKind K, class Operand>
QorExtractableI* QorPostSolveExprI<K, Operand>::makeClone(QorEnvI* env) const {
  return new (env) QorPostSolveExprI(env, QorCloneOf(env, _operand));
}

template <QorPostSolveKind K, class Operand>
void QorPostSolveExprI<K, Operand>::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _operand);
  v->endVisit(this);
}

// The dual prints as the slack does; the reduced cost keeps a blank after it.
template <QorPostSolveKind K, class Operand>
void QorPostSolveExprI<K, Operand>::display(std::ostream& os) const {
  os << (K == QorPostSolveKind::REDUCED_COST ? "reducedCost(" : "slack(");
  _operand->display(os);
  os << (K == QorPostSolveKind::REDUCED_COST ? ") " : ")");
}

template <QorPostSolveKind K, class Operand>
double QorPostSolveExprI<K, Operand>::eval(QorAlgorithm) const {
  throw QorWrongUsage("IMPLEMENT ME");
}

template class QorPostSolveExprI<QorPostSolveKind::SLACK, QorIntExprI>;
template class QorPostSolveExprI<QorPostSolveKind::DUAL, QorIntExprI>;
template class QorPostSolveExprI<QorPostSolveKind::REDUCED_COST, QorNumExprI>;

QorNumExprI* QorSlack(QorIntExprI* constraint) {
  QorEnvI* env = constraint->getEnv();
  return new (env) QorSlackExprI(env, constraint);
}
QorNumExprI* QorDual(QorIntExprI* constraint) {
  QorEnvI* env = constraint->getEnv();
  return new (env) QorDualExprI(env, constraint);
}
QorNumExprI* QorReducedCost(QorNumExprI* variable) {
  QorEnvI* env = variable->getEnv();
  return new (env) QorReducedCostExprI(env, variable);
}

// ---- eval nodes

QorEvalPostSolveExprI::QorEvalPostSolveExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorPostSolveKind k,
                                             QorExtractableI* x, QorEvalNumExprI* node)
    : QorEvalFloatExprI(ev, object), kind(k), operand(x), operandNode(node) {
  if (operandNode) operandNode->addObserver(this);
}

void QorEvalPostSolveExprI::normalize(QorEvalNormalizer& normalizer) {
  if (operandNode) operandNode->normalize(normalizer);
}

void QorEvalPostSolveExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  if (operandNode) visitor->visitChildren(this, operandNode);
}

bool QorEvalPostSolveExprI::valueOf(double& value) {
  const QorModelEvaluatorSolutionGetterBaseI* installed = evaluator->getSolutionGetter();
  if (!installed) return false;
  auto* getter = dynamic_cast<const QorModelEvaluatorSolutionGetterI*>(installed);
  if (!getter) throw QorWrongUsage("no solution values available");
  const QorExtractableI* target = operand;
  if (kind == QorPostSolveKind::REDUCED_COST) {
    if (!target->isNumVar() && operandNode) target = operandNode->getSubstitutionAsNumExpr();
    if (!target || !target->isType(QorNumVarI::GetTypeInfo()))
      throw QorWrongUsage("reducedCost: the argument is not a decision variable");
    value = getter->getReducedCost(static_cast<const QorNumVarI*>(target));
    return true;
  }
  if (!target->isConstraint() && operandNode && operandNode->isType(QorEvalIntExprI::GetTypeInfo()))
    target = static_cast<QorEvalIntExprI*>(operandNode)->getSubstitutionAsIntExpr();
  if (!target || !target->isType(QorConstraintI::GetTypeInfo()))
    throw QorWrongUsage(kind == QorPostSolveKind::DUAL ? "dual: the argument is not a constraint"
                                                       : "slack: the argument is not a constraint");
  auto* ct = static_cast<const QorConstraintI*>(target);
  value = kind == QorPostSolveKind::DUAL ? getter->getDual(ct) : getter->getSlack(ct);
  return true;
}

void QorEvalPostSolveExprI::computeRange() {
  double value;
  if (!valueOf(value)) {
    lb = -std::numeric_limits<double>::infinity();
    ub = std::numeric_limits<double>::infinity();
    return;
  }
  lb = ub = value;
}

void QorEvalPostSolveExprI::setRangeInternal(double lo, double hi) {
  double value;
  if (!valueOf(value)) {
    lb = lo;
    ub = hi;
    return;
  }
  if (lo > value || value > hi) fail();
  lb = ub = value;
}

namespace {

template <class X>
QorEvalExprI* extractPostSolve(QorAdvModelEvaluatorI* ev, const X* o) {
  const QorExtractableI* x = o->getOperand();
  bool direct = X::Kind == QorPostSolveKind::REDUCED_COST ? x->isNumVar() : x->isConstraint();
  QorEvalNumExprI* node = direct ? nullptr : QorEvalNumChild(ev, x);
  return QorEvalMake<QorEvalPostSolveExprI>(ev, QorEvalMutable(o), X::Kind, QorEvalMutable(x), node);
}

}  // namespace

void QorEvalRegisterPostSolveExtractors(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<QorSlackExprI, extractPostSolve<QorSlackExprI>>(table);
  QorEvalRegisterExtractor<QorDualExprI, extractPostSolve<QorDualExprI>>(table);
  QorEvalRegisterExtractor<QorReducedCostExprI, extractPostSolve<QorReducedCostExprI>>(table);
}
