#include "modelling/objects/any_expr.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/objects/symbol_expr.h"

QOR_CP_HOOKS_IMPL(QorAnyExprI)
QOR_CP_HOOKS_IMPL(QorAnyEqI)
QOR_CP_HOOKS_IMPL(QorAnyNeqI)
QOR_CP_HOOKS_IMPL(QorAnyEqCstI)
QOR_CP_HOOKS_IMPL(QorAnyNeqCstI)

void QorAnyExprI::end() {
  if (_id < 0) return;
  if (--_used > 0) return;
  if (_env->getActiveBin())
    _env->removeFromAllAndDestroy(this, 0);
  else
    _env->destroy(this, 0, 1);
}

void QorAnyExprI::release() {
  if (_env->isEnding()) return;
  end();
}

void QorReleaseAnyExpr(QorEnvI* env, QorAnyExprI* e) {
  // One destroyed earlier in the same removal is skipped.
  if (e && !env->isEnding() && !env->isDestroyedByRemoval(e)) e->release();
}

namespace {

QorAnyExprI* cloneOf(QorEnvI* env, QorAnyExprI* x) { return static_cast<QorAnyExprI*>(env->getClone(x)); }

// The truth of a comparison comes from the environment's model evaluator.
double evaluateWith(const QorConstraintI* ct) {
  QorAlgorithmI* evaluator = ct->getEnv()->getModelEvaluator();
  if (!evaluator) throw QorWrongUsage("no model evaluator to evaluate an object comparison", 0);
  auto* ev = static_cast<QorModelEvaluatorI*>(evaluator);
  return static_cast<double>(ev->evaluate(const_cast<QorConstraintI*>(ct)));
}

const QorSymbolConstI* asSymbolConst(const QorAnyExprI* x) {
  return x->isType(QorSymbolConstI::GetTypeInfo()) ? static_cast<const QorSymbolConstI*>(x) : nullptr;
}

}  // namespace

// ---- equality ----

QorAnyEqI::QorAnyEqI(QorEnvI* env, QorAnyExprI* left, QorAnyExprI* right, const char* name)
    : QorConstraintI(env, name), _left(left), _right(right) {
  _left->incrExprUsed();
  _right->incrExprUsed();
}
QorAnyEqI::~QorAnyEqI() {
  QorReleaseAnyExpr(getEnv(), _left);
  QorReleaseAnyExpr(getEnv(), _right);
}

// Equalities whose answer is already known fold into a constant.
QorExtractableI* QorAnyEqI::makeClone(QorEnvI* env) const {
  if (_left == _right) return new (env) QorConstConstraintI(env, 1);
  const QorSymbolConstI* a = asSymbolConst(_left);
  const QorSymbolConstI* b = asSymbolConst(_right);
  if (a && b) return new (env) QorConstConstraintI(env, a->getSymbol() == b->getSymbol() ? 1 : 0);
  QorAnyExprI* left = cloneOf(env, _left);
  QorAnyExprI* right = cloneOf(env, _right);
  if (left == right) return new (env) QorConstConstraintI(env, 1);
  a = asSymbolConst(left);
  b = asSymbolConst(right);
  if (a && b) return new (env) QorConstConstraintI(env, a->getSymbol() == b->getSymbol() ? 1 : 0);
  return new (env) QorAnyEqI(env, left, right, getName());
}
void QorAnyEqI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _left);
  v->visitChildren(this, _right);
  v->endVisit(this);
}
void QorAnyEqI::display(std::ostream& os) const {
  os << "(";
  _left->display(os);
  os << " == ";
  _right->display(os);
  os << ")";
}
double QorAnyEqI::eval(QorAlgorithm) const { return evaluateWith(this); }

// ---- inequality ----

QorAnyNeqI::QorAnyNeqI(QorEnvI* env, QorAnyExprI* left, QorAnyExprI* right, const char* name)
    : QorConstraintI(env, name), _left(left), _right(right) {
  _left->incrExprUsed();
  _right->incrExprUsed();
}
QorAnyNeqI::~QorAnyNeqI() {
  QorReleaseAnyExpr(getEnv(), _left);
  QorReleaseAnyExpr(getEnv(), _right);
}
QorExtractableI* QorAnyNeqI::makeClone(QorEnvI* env) const {
  return new (env) QorAnyNeqI(env, cloneOf(env, _left), cloneOf(env, _right), getName());
}
void QorAnyNeqI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _left);
  v->visitChildren(this, _right);
  v->endVisit(this);
}
void QorAnyNeqI::display(std::ostream& os) const {
  os << "(";
  _left->display(os);
  os << " != ";
  _right->display(os);
  os << ")";
}
double QorAnyNeqI::eval(QorAlgorithm) const { return evaluateWith(this); }

// ---- comparisons with a constant object ----

QorAnyEqCstI::QorAnyEqCstI(QorEnvI* env, QorAnyExprI* expr, void* constant, const char* name)
    : QorConstraintI(env, name), _expr(expr), _constant(constant) {
  _expr->incrExprUsed();
}
QorAnyEqCstI::~QorAnyEqCstI() { QorReleaseAnyExpr(getEnv(), _expr); }
QorExtractableI* QorAnyEqCstI::makeClone(QorEnvI* env) const {
  return new (env) QorAnyEqCstI(env, cloneOf(env, _expr), _constant, getName());
}
void QorAnyEqCstI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _expr);
  v->endVisit(this);
}
void QorAnyEqCstI::display(std::ostream& os) const {
  os << "(";
  _expr->display(os);
  os << " == " << _constant << ")";
}
double QorAnyEqCstI::eval(QorAlgorithm) const { return evaluateWith(this); }

QorAnyNeqCstI::QorAnyNeqCstI(QorEnvI* env, QorAnyExprI* expr, void* constant, const char* name)
    : QorConstraintI(env, name), _expr(expr), _constant(constant) {
  _expr->incrExprUsed();
}
QorAnyNeqCstI::~QorAnyNeqCstI() { QorReleaseAnyExpr(getEnv(), _expr); }
QorExtractableI* QorAnyNeqCstI::makeClone(QorEnvI* env) const {
  return new (env) QorAnyNeqCstI(env, cloneOf(env, _expr), _constant, getName());
}
void QorAnyNeqCstI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _expr);
  v->endVisit(this);
}
void QorAnyNeqCstI::display(std::ostream& os) const {
  os << "(";
  _expr->display(os);
  os << " != " << _constant << ")";
}
double QorAnyNeqCstI::eval(QorAlgorithm) const { return evaluateWith(this); }
