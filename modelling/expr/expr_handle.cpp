#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/operators.h"

namespace {

QorNumLinTermI* need(const QorExpr& e) {
  if (!e.getImpl()) throw QorEmptyHandleException();
  return e.getImpl();
}

}  // namespace

QorNumVar QorExpr::LinearIterator::getVar() const { return QorNumVar(_cell->_var); }
QorNumVar QorExpr::QuadIterator::getVar1() const { return QorNumVar(_cell->_var1); }
QorNumVar QorExpr::QuadIterator::getVar2() const { return QorNumVar(_cell->_var2); }

QorExpr::QorExpr(const QorEnv& env, double c) : QorNumExpr(new (env.getImpl()) QorNumLinTermI(env.getImpl(), c)) {
  getImpl()->incrExprUsed();
}

QorExpr::QorExpr(const QorNumExprArg& a) {
  QorNumExprI* n = a.getImpl();
  if (!n) throw QorEmptyHandleException();
  if (n->getExprUsed() >= 1) n = n->copy();
  QorNumLinTermI* s = n->toNumLinTermI();
  s->incrExprUsed();
  _impl = s;
}

QorNumExpr QorExpr::copy() const { return QorNumExpr(QorNumExprArg(need(*this)->copy())); }

void QorExpr::copyOnWrite() {
  QorNumLinTermI* s = getImpl();
  if (s->getExprUsed() > 1) {
    s->decrExprUsed();
    QorNumLinTermI* c = static_cast<QorNumLinTermI*>(s->copy());
    c->incrExprUsed();
    _impl = c;
  }
}

QorExpr& QorExpr::operator+=(double c) {
  need(*this);
  copyOnWrite();
  getImpl()->setConstant(getImpl()->getConstant() + c);
  return *this;
}

QorExpr& QorExpr::operator-=(double c) { return *this += -c; }

QorExpr& QorExpr::operator+=(const QorNumVar& v) {
  QorNumLinTermI* s = need(*this);
  if (!v.getImpl()) throw QorEmptyHandleException("Using empty QorNumVar handle.");
  if (v.getImpl()->getEnv() != s->getEnv())
    throw QorWrongUsage("QorExpr& QorNumExpr::operator += const QorNumVar arg : mixing mismatch Environments");
  copyOnWrite();
  getImpl()->appendTerm(QorNewTerm(getImpl()->getEnv(), v.getImpl(), 1.0));
  getImpl()->setNormalized(0);
  return *this;
}

QorExpr& QorExpr::operator-=(const QorNumVar& v) {
  QorNumLinTermI* s = need(*this);
  if (!v.getImpl()) throw QorEmptyHandleException("Using empty QorNumVar handle.");
  if (v.getImpl()->getEnv() != s->getEnv())
    throw QorWrongUsage("QorExpr& QorExpr::operator -= const QorNumVar arg : mixing mismatch Environments");
  copyOnWrite();
  getImpl()->appendTerm(QorNewTerm(getImpl()->getEnv(), v.getImpl(), -1.0));
  getImpl()->setNormalized(0);
  return *this;
}

namespace {

bool isExactly(const QorNumExprI* e, QorTypeInfo t) { return e->getTypeInfo() == t; }

}  // namespace

QorExpr& QorExpr::operator+=(const QorNumExprArg& a) {
  QorNumLinTermI* s = need(*this);
  QorNumExprI* n = a.getImpl();
  if (!n) throw QorEmptyHandleException();
  if (n->getEnv() != s->getEnv())
    throw QorWrongUsage("QorExpr& QorNumExpr::operator += const QorNumExprArg arg : mixing mismatch Environments");
  copyOnWrite();
  s = getImpl();
  if (n->isType(QorNumVarI::GetTypeInfo())) {
    s->appendTerm(QorNewTerm(s->getEnv(), static_cast<QorNumVarI*>(n), 1.0));
    s->setNormalized(0);
  } else if (isExactly(n, QorNumLinTermI::GetTypeInfo())) {
    QorNumLinTermI* t = static_cast<QorNumLinTermI*>(n);
    if (t->getExprUsed() > 0) t = static_cast<QorNumLinTermI*>(t->copy());
    if (t != s) s->append(t);
  } else if (isExactly(n, QorIntLinTermI::GetTypeInfo())) {
    s->append(static_cast<QorIntLinTermI*>(n)->toNumLinTermI());
  } else {
    s->append(n);
  }
  return *this;
}

QorExpr& QorExpr::operator-=(const QorNumExprArg& a) {
  QorNumLinTermI* s = need(*this);
  QorNumExprI* n = a.getImpl();
  if (!n) throw QorEmptyHandleException();
  if (n->getEnv() != s->getEnv())
    throw QorWrongUsage("QorExpr& QorExpr::operator -= const QorNumExprArg arg : mixing mismatch Environments");
  copyOnWrite();
  s = getImpl();
  if (n->isType(QorNumVarI::GetTypeInfo())) {
    s->appendTerm(QorNewTerm(s->getEnv(), static_cast<QorNumVarI*>(n), -1.0));
    s->setNormalized(0);
  } else if (isExactly(n, QorNumLinTermI::GetTypeInfo())) {
    QorNumLinTermI* t = static_cast<QorNumLinTermI*>(n);
    if (t->getExprUsed() > 0) t = static_cast<QorNumLinTermI*>(t->copy());
    t->multiply(-1.0);
    s->append(t);
  } else if (isExactly(n, QorIntLinTermI::GetTypeInfo())) {
    QorNumLinTermI* t = static_cast<QorIntLinTermI*>(n)->toNumLinTermI();
    t->multiply(-1.0);
    s->append(t);
  } else {
    s->append((-a).getImpl());
  }
  return *this;
}

QorExpr& QorExpr::operator*=(double c) {
  need(*this);
  copyOnWrite();
  getImpl()->multiply(c);
  return *this;
}

QorExpr& QorExpr::operator/=(double c) {
  need(*this);
  copyOnWrite();
  getImpl()->divide(c);
  return *this;
}

bool QorExpr::isNormalized() const { return !need(*this)->getEnv()->isNormalizationOff(); }

bool QorExpr::normalize() const { return need(*this)->normalize() == 0; }

void QorExpr::clear() {
  need(*this);
  copyOnWrite();
  getImpl()->clear();
}

void QorExpr::remove(QorExtractableArray objs) { need(*this)->remove(objs); }

QorExpr::LinearIterator QorExpr::getLinearIterator() const {
  QorNumLinTermI* s = need(*this);
  s->normalize();
  return LinearIterator(s->getFirstTerm());
}

QorExpr::QuadIterator QorExpr::getQuadIterator() const {
  QorNumLinTermI* s = need(*this);
  if (!s->getQuad()) return QuadIterator(nullptr);
  s->getQuad()->getList().normalize(s->getEnv());
  return QuadIterator(s->getQuad()->getList().getFirst());
}

void QorExpr::setLinearCoef(const QorNumVar& v, double c) const { need(*this)->setCoef(v, c); }

void QorExpr::setLinearCoefs(const QorNumVarArray& vs, const QorNumArray& cs) const {
  need(*this)->setCoef(vs, cs, QorNumArray());
}

void QorExpr::setQuadCoef(const QorNumVar& x, const QorNumVar& y, double c) const { need(*this)->setQuadCoef(x, y, c); }

void QorExpr::setNumConstant(double c) {
  QorTestIsLinear(getImpl());
  copyOnWrite();
  getImpl()->setConstant(c);
}

QorExpr& QorExpr::operator+=(const QorNumLinExprTerm& t) {
  QorNumLinTermI* s = need(*this);
  QorNumLinExprTermI* cell = t.getImpl();
  if (cell->_var->getEnv() != s->getEnv())
    throw QorWrongUsage("QorExpr& QorExpr::operator += const QorNumLinExprTerm term : mixing mismatch Environments");
  copyOnWrite();
  getImpl()->appendTerm(cell);
  getImpl()->setNormalized(0);
  return *this;
}

QorExpr& QorExpr::operator-=(const QorNumLinExprTerm& t) {
  QorNumLinTermI* s = need(*this);
  QorNumLinExprTermI* cell = t.getImpl();
  if (cell->_var->getEnv() != s->getEnv())
    throw QorWrongUsage("QorExpr& QorExpr::operator -= const QorNumLinExprTerm arg : mixing mismatch Environments");
  copyOnWrite();
  cell->_coef = -cell->_coef;
  getImpl()->appendTerm(cell);
  getImpl()->setNormalized(0);
  return *this;
}
