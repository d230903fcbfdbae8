#include "modelling/expr/semicont.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

QOR_CP_HOOKS_IMPL(QorSemiContVarI)
QOR_CP_HOOKS_IMPL(QorConstraintIndVarI)
QOR_CHANGE_HOOK_IMPL(QorSetSemiContBound)

// ---- Semi-continuous variables ----

QorSemiContVarI::QorSemiContVarI(QorEnvI* env, double sclb, const char* name)
    : QorNumVarI(env, name), _threshold(sclb) {}

QorSemiContVarI::QorSemiContVarI(QorEnvI* env, double sclb, double ub, QorNumVarType type, const char* name)
    : QorNumVarI(env, type, 0.0, ub, name), _threshold(sclb) {}

QorSemiContVarI::QorSemiContVarI(QorEnvI* env, QorVarDomainI* domain, double sclb, const char* name)
    : QorNumVarI(env, domain, name), _threshold(sclb) {}

QorExtractableI* QorSemiContVarI::makeClone(QorEnvI* env) const {
  QorVarDomainI* d = getDomain() ? getDomain()->makeClone(env) : nullptr;
  return new (env) QorSemiContVarI(env, d, _threshold, getName());
}

void QorSemiContVarI::display(std::ostream& os) const {
  os << "QorSemiContI (";
  if (getName())
    os << getName();
  else
    os << getId();
  os << ")" << std::endl;
  QorNumVarI::display(os);
  os << "  _threshold " << _threshold << std::endl;
}

void QorSemiContVarI::setBd(double x) {
  if (x == _threshold) return;
  double old = _threshold;
  _threshold = x;
  QorSetSemiContBound notice(this, old, x);
  notify(notice);
}

QorSemiContVar::QorSemiContVar(const QorEnv& env, double sclb, double ub, QorNumVar::Type type, const char* name)
    : QorNumVar(nullptr) {
  QorEnvI* e = env.getImpl();
  if (!e) throw QorEmptyHandleException();
  _impl = new (e) QorSemiContVarI(e, sclb, ub, type, name);
}

double QorSemiContVar::getSemiContinuousLb() const {
  if (!getImpl()) throw QorEmptyHandleException();
  return getImpl()->getSemiContinuousLb();
}

void QorSemiContVar::setSemiContinuousLb(double x) const {
  if (!getImpl()) throw QorEmptyHandleException();
  getImpl()->setBd(x);
}

QorSemiContVar QorSemiContVar::getClone() const {
  if (!getImpl()) throw QorEmptyHandleException();
  return QorSemiContVar(static_cast<QorSemiContVarI*>(getImpl()->getEnv()->getClone(getImpl())));
}

QorSemiContVar QorSemiContVar::getClone(const QorEnv& env) const {
  if (!getImpl() || !env.getImpl()) throw QorEmptyHandleException();
  return QorSemiContVar(static_cast<QorSemiContVarI*>(env.getImpl()->getClone(getImpl())));
}

void QorSemiContVar::setClone(QorSemiContVar clone) const {
  if (!getImpl()) throw QorEmptyHandleException();
  getImpl()->getEnv()->setClone(getImpl(), clone.getImpl());
}

void QorSemiContVar::setClone(QorSemiContVar clone, const QorEnv& env) const {
  if (!getImpl() || !env.getImpl()) throw QorEmptyHandleException();
  env.getImpl()->setClone(getImpl(), clone.getImpl());
}

QorSemiContVarArray::QorSemiContVarArray(const QorEnv& env, QorNumArray sclbs, QorNumArray ubs, QorNumVar::Type type)
    : QorNumVarArray(nullptr) {
  if (!sclbs.getImpl() || !ubs.getImpl()) throw QorEmptyHandleException();
  *this = QorSemiContVarArray(env, 0);
  for (long i = 0; i < sclbs.getSize(); ++i) addCounted(QorSemiContVar(env, sclbs[i], ubs[i], type).getImpl());
}

QorSemiContVarArray::QorSemiContVarArray(const QorEnv& env, long n, double sclb, double ub, QorNumVar::Type type)
    : QorNumVarArray(env, 0) {
  for (long i = 0; i < n; ++i) addCounted(QorSemiContVar(env, sclb, ub, type).getImpl());
}

// ---- Indicator variables ----

QorConstraintIndVarI::QorConstraintIndVarI(QorEnvI* env, QorConstraintI* constraint)
    : QorNumVarI(env, QORINT, 0.0, 1.0, nullptr), _constraint(constraint) {}

QorExtractableI* QorConstraintIndVarI::makeClone(QorEnvI* env) const {
  QorConstraintI* c = _constraint ? static_cast<QorConstraintI*>(env->getClone(_constraint)) : nullptr;
  return new (env) QorConstraintIndVarI(env, c);
}

void QorConstraintIndVarI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  if (_constraint) v->visitChildren(this, _constraint);
  v->endVisit(this);
}

void QorConstraintIndVarI::display(std::ostream& os) const {
  if (_constraint) _constraint->display(os);
}

QorNumVar QorMakeConstraintIndVar(QorConstraint c) {
  QorConstraintI* impl = c.getImpl();
  if (!impl) throw QorEmptyHandleException();
  QorEnvI* env = impl->getEnv();
  return QorNumVar(new (env) QorConstraintIndVarI(env, impl));
}

QorNumQuadExprTerm operator*(const QorConstraint& c, const QorNumLinExprTerm& t) {
  return t * QorMakeConstraintIndVar(c);
}

QorNumQuadExprTerm operator*(const QorNumLinExprTerm& t, const QorConstraint& c) {
  return t * QorMakeConstraintIndVar(c);
}
