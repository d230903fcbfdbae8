#include "modelling/expr/num_expr.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorNumExprI)
QOR_CP_HOOKS_IMPL(QorIntExprI)

void QorReleaseExpr(QorEnvI* env, QorNumExprI* e) {
  if (e) env->release(e);
}

void QorNumExprI::end() {
  if (_id < 0) return;
  if (--_used > 0) return;
  if (_env->getActiveBin())
    _env->removeFromAllAndDestroy(this, 0);
  else
    _env->destroy(this, 0, 1);
}

void QorNumExprI::release() {
  if (_env->isEnding()) return;
  end();
}

QorNumLinTermI* QorNumExprI::toNumLinTermI() {
  QorNumLinTermI* s = new (_env) QorNumLinTermI(_env, 0.0);
  s->append(this);
  return s;
}

QorIntLinTermI* QorIntExprI::toIntLinTermI() {
  QorIntLinTermI* s = new (_env) QorIntLinTermI(_env, 0);
  s->append(this);
  return s;
}

void QorTestIsLinear(const QorNumExprI* e) {
  if (!e) throw QorEmptyHandleException();
  if (e->isType(QorNumLinTermI::GetTypeInfo())) {
    if (!static_cast<const QorNumLinTermI*>(e)->hasExprs()) return;
  } else if (e->isType(QorIntLinTermI::GetTypeInfo())) {
    if (!static_cast<const QorIntLinTermI*>(e)->hasExprs()) return;
  }
  throw QorNumExpr::NonLinearExpression(e);
}

void QorNumExpr::NonLinearExpression::print(std::ostream& os) const {
  os << "Expression ";
  if (_expr) _expr->display(os);
  os << " is non linear, setting or querying the constant part is forbidden";
}

double QorNumExprArg::getNumConstant() const {
  QorTestIsLinear(getImpl());
  return getImpl()->getNumConstant();
}

bool QorNumExprArg::isConstant() const {
  QorNumExprI* e = getImpl();
  if (!e) throw QorEmptyHandleException();
  if (e->isType(QorNumLinTermI::GetTypeInfo())) return static_cast<QorNumLinTermI*>(e)->isConstantSum();
  if (e->isType(QorIntLinTermI::GetTypeInfo())) return static_cast<QorIntLinTermI*>(e)->isConstantSum();
  return false;
}

// --- counted handles ---------------------------------------------------------------

QorNumExpr::QorNumExpr(const QorNumExprArg& arg) : QorNumExprArg(arg.getImpl()) {
  if (_impl) getImpl()->incrExprUsed();
}

QorNumExpr::QorNumExpr(const QorEnv& env, double c) : QorNumExprArg(new (env.getImpl()) QorNumLinTermI(env.getImpl(), c)) {
  getImpl()->incrExprUsed();
}

namespace {

// Gives up the handle's use without destroying, runs op, holds the result.
template <class H, class Op>
void compound(H& h, Op op) {
  auto* node = h.getImpl();
  if (!node) throw QorEmptyHandleException("Using empty handle in a compound assignment");
  node->decrExprUsed();
  try {
    auto result = op(node);
    result.getImpl()->incrExprUsed();
    h = H(result.getImpl());
  } catch (...) {
    node->incrExprUsed();
    throw;
  }
}

}  // namespace

QorNumExpr& QorNumExpr::operator+=(double c) {
  compound(*this, [&](QorNumExprI* n) { return QorNumExprArg(n) + c; });
  return *this;
}
QorNumExpr& QorNumExpr::operator-=(double c) {
  compound(*this, [&](QorNumExprI* n) { return QorNumExprArg(n) - c; });
  return *this;
}
QorNumExpr& QorNumExpr::operator*=(double c) {
  compound(*this, [&](QorNumExprI* n) { return QorNumExprArg(n) * c; });
  return *this;
}
QorNumExpr& QorNumExpr::operator/=(double c) {
  compound(*this, [&](QorNumExprI* n) { return QorNumExprArg(n) / c; });
  return *this;
}
QorNumExpr& QorNumExpr::operator+=(const QorNumExprArg& a) {
  if (a.getImpl() && getImpl() && a.getImpl()->getEnv() != getImpl()->getEnv())
    throw QorWrongUsage("QorNumExpr& QorNumExpr::operator += const QorNumExprArg arg : mixing mismatch Environments");
  compound(*this, [&](QorNumExprI* n) { return QorNumExprArg(n) + a; });
  return *this;
}
QorNumExpr& QorNumExpr::operator-=(const QorNumExprArg& a) {
  if (a.getImpl() && getImpl() && a.getImpl()->getEnv() != getImpl()->getEnv())
    throw QorWrongUsage("QorNumExpr& QorNumExpr::operator -= const QorNumExprArg arg : mixing mismatch Environments");
  compound(*this, [&](QorNumExprI* n) { return QorNumExprArg(n) - a; });
  return *this;
}

QorNumExpr QorNumExpr::getClone() const {
  if (!_impl) throw QorEmptyHandleException();
  return QorNumExpr(static_cast<QorNumExprI*>(QorCloneIn(_impl->getEnv(), _impl)));
}

void QorNumExpr::end() {
  if (_impl) getImpl()->end();
  _impl = nullptr;
}

QorIntExpr::QorIntExpr(const QorIntExprArg& arg) : QorIntExprArg(arg.getImpl()) {
  if (_impl) getImpl()->incrExprUsed();
}

QorIntExpr::QorIntExpr(const QorEnv& env, long c) : QorIntExprArg(new (env.getImpl()) QorIntLinTermI(env.getImpl(), c)) {
  getImpl()->incrExprUsed();
}

QorIntExpr& QorIntExpr::operator+=(long c) {
  compound(*this, [&](QorIntExprI* n) { return QorIntExprArg(n) + c; });
  return *this;
}
QorIntExpr& QorIntExpr::operator-=(long c) {
  compound(*this, [&](QorIntExprI* n) { return QorIntExprArg(n) - c; });
  return *this;
}
QorIntExpr& QorIntExpr::operator*=(long c) {
  compound(*this, [&](QorIntExprI* n) { return QorIntExprArg(n) * c; });
  return *this;
}
QorIntExpr& QorIntExpr::operator+=(const QorIntExprArg& a) {
  if (!a.getImpl()) throw QorWrongUsage("empty handle while using +=");
  compound(*this, [&](QorIntExprI* n) { return QorIntExprArg(n) + a; });
  return *this;
}
QorIntExpr& QorIntExpr::operator-=(const QorIntExprArg& a) {
  if (!a.getImpl()) throw QorWrongUsage("empty handle while using -=");
  compound(*this, [&](QorIntExprI* n) { return QorIntExprArg(n) - a; });
  return *this;
}

void QorIntExpr::end() {
  if (_impl) getImpl()->end();
  _impl = nullptr;
}
