#include "modelling/constraints/diff.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorDiffI)

QorDiffI::QorDiffI(QorEnvI* env, QorNumExprI* left, QorNumExprI* right, const char* name)
    : QorConstraintI(env, name), _left(left), _right(right), _constant(0.0) {
  _left->incrExprUsed();
  _right->incrExprUsed();
}

QorDiffI::QorDiffI(QorEnvI* env, QorNumExprI* left, double value, const char* name)
    : QorConstraintI(env, name), _left(left), _right(nullptr), _constant(value) {
  _left->incrExprUsed();
}

QorDiffI::~QorDiffI() {
  if (_left) _env->release(_left);
  if (_right) _env->release(_right);
  _left = _right = nullptr;
}

QorExtractableI* QorDiffI::makeClone(QorEnvI* env) const {
  QorNumExprI* l = QorCloneOf(env, _left);
  if (!_right) return new (env) QorDiffI(env, l, _constant);
  QorNumExprI* r = QorCloneOf(env, _right);
  return new (env) QorDiffI(env, l, r);
}

void QorDiffI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _left);
  if (_right) v->visitChildren(this, _right);
  v->endVisit(this);
}

void QorDiffI::display(std::ostream& os) const {
  if (getName()) {
    os << getName() << " ";
    return;
  }
  _left->display(os);
  os << " != ";
  if (_right)
    _right->display(os);
  else
    os << _constant << " ";
}

// Exact comparison: a NaN on either side differs, 0.0 and -0.0 do not.
double QorDiffI::eval(QorAlgorithm alg) const {
  double r = _right ? _right->eval(alg) : _constant;
  double l = _left->eval(alg);
  return l == r ? 0.0 : 1.0;
}

QorDiff::QorDiff(const QorEnv& env, const QorNumExprArg& left, const QorNumExprArg& right, const char* name)
    : QorConstraint(new (env.getImpl()) QorDiffI(left->getEnv(), left.getImpl(), right.getImpl(), name)) {}

QorDiff::QorDiff(const QorEnv& env, const QorNumExprArg& left, double value, const char* name)
    : QorConstraint(new (env.getImpl()) QorDiffI(left->getEnv(), left.getImpl(), value, name)) {}

QorConstraint operator!=(const QorNumExprArg& a, const QorNumExprArg& b) {
  return QorDiff(QorEnv(a->getEnv()), a, b);
}

QorConstraint operator!=(const QorNumExprArg& a, double c) { return QorDiff(QorEnv(a->getEnv()), a, c); }

QorConstraint operator!=(double c, const QorNumExprArg& a) { return QorDiff(QorEnv(a->getEnv()), a, c); }
