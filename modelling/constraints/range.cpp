#include "modelling/constraints/range.h"

#include <limits>
#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorRangeI)
QOR_CHANGE_HOOK_IMPL(QorSetRangeBounds)
QOR_CHANGE_HOOK_IMPL(QorSetRangeCoef)
QOR_CHANGE_HOOK_IMPL(QorSetRangeCoefs)
QOR_CHANGE_HOOK_IMPL(QorSetRangeExpr)
QOR_CHANGE_HOOK_IMPL(QorSetRangeArrayBounds)

namespace {

const double kMax = std::numeric_limits<double>::max();
inline bool isMinusInf(double v) { return v < -kMax; }
inline bool isPlusInf(double v) { return v > kMax; }

}  // namespace

void QorSetRangeExpr::visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const {
  visitor->removeSubExtractable(target, _old);
  visitor->addSubExtractable(target, _new);
}

QorRangeI::QorRangeI(QorEnvI* env, double lb, double ub, const char* name)
    : QorConstraintI(env, name), _expr(nullptr), _lb(lb), _ub(ub) {
  _expr = new (env) QorNumLinTermI(env, 0.0);
  _expr->incrExprUsed();
}

QorRangeI::QorRangeI(QorEnvI* env, double lb, QorNumExprI* expr, double ub, const char* name)
    : QorConstraintI(env, name), _expr(nullptr), _lb(lb), _ub(ub) {
  _expr = expr->toNumLinTermI();
  _expr->incrExprUsed();
  if (isMinusInf(lb) && isPlusInf(ub)) return;
  double c = _expr->getNumConstant();
  if (c == 0 || c > kMax || c < -kMax) return;
  makePrivate();
  _expr->setConstant(0);
  if (!isMinusInf(_lb)) _lb -= c;
  if (!isPlusInf(_ub)) _ub -= c;
}

QorRangeI::~QorRangeI() {
  if (_expr) QorReleaseExpr(_env, _expr);
  _expr = nullptr;
}

void QorRangeI::makePrivate() {
  _expr->decrExprUsed();
  if (_expr->getExprUsed() > 0) _expr = static_cast<QorNumLinTermI*>(_expr->copy());
  _expr->incrExprUsed();
}

QorExtractableI* QorRangeI::makeClone(QorEnvI* env) const {
  return new (env) QorRangeI(env, _lb, QorCloneOf(env, static_cast<const QorNumExprI*>(_expr)), _ub);
}

void QorRangeI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _expr);
  v->endVisit(this);
}

void QorRangeI::display(std::ostream& os) const {
  if (getName()) os << getName() << ": ";
  if (_lb != _ub && !isMinusInf(_lb)) os << _lb << " <= ";
  _expr->display(os);
  if (_lb == _ub)
    os << " == " << _ub;
  else if (!isPlusInf(_ub))
    os << " <= " << _ub;
  os << " ";
}

double QorRangeI::eval(QorAlgorithm alg) const {
  double v = _expr->eval(alg);
  return (_lb <= v && v <= _ub) ? 1.0 : 0.0;
}

void QorRangeI::setBounds(double lb, double ub) {
  double oldLb = _lb, oldUb = _ub;
  _lb = lb;
  _ub = ub;
  if (oldLb == lb && oldUb == ub) return;
  QorSetRangeBounds notice(this, lb, ub, oldLb, oldUb);
  notify(notice);
}

void QorRangeI::addVar(QorNumVarI* var, double coef) {
  long flag = _expr->isNormalized();
  if (_expr->getExprUsed() <= 1) {
    _expr->appendTerm(QorNewTerm(var->getEnv(), var, coef));
  } else {
    QorNumLinTermI* old = _expr;
    QorNumExprI* sum = (QorNumExprArg(old) + QorNumLinExprTerm(QorNewTerm(var->getEnv(), var, coef))).getImpl();
    QorNumLinTermI* fresh = sum->toNumLinTermI();
    fresh->incrExprUsed();
    _expr = fresh;
    QorReleaseExpr(_env, old);
  }
  _expr->setNormalized(flag);
}

void QorRangeI::setExpr(QorNumExprArg expr) {
  QorNumLinTermI* old = _expr;
  _expr = expr.getImpl()->toNumLinTermI();
  _expr->incrExprUsed();
  QorSetRangeExpr notice(this, old, _expr);
  try {
    notify(notice);
  } catch (...) {
    QorReleaseExpr(_env, old);
    throw;
  }
  QorReleaseExpr(_env, old);
}

void QorRangeI::setCoef(QorNumVar var, double coef) {
  makePrivate();
  if (_expr->containsAggregate()) throw QorWrongUsage("You can not change the coefficient of an aggregate expression");
  _expr->kalNormalization();
  double old = _expr->setCoef(var, coef);
  QorSetRangeCoef notice(this, var.getImpl(), coef, old);
  notify(notice);
}

void QorRangeI::setCoef(QorNumVarArray vars, QorNumArray coefs) {
  makePrivate();
  if (_expr->containsAggregate()) throw QorWrongUsage("You can not change the coefficient of an aggregate expression");
  _expr->kalNormalization();
  if (vars.getSize() == 0) return;
  QorNumArray previous(QorEnv(vars.get(0)->getEnv()), vars.getSize());
  try {
    _expr->setCoef(vars, coefs, previous);
    QorSetRangeCoefs notice(this, vars.getImpl(), coefs.getImpl(), previous.getImpl());
    notify(notice);
  } catch (...) {
    previous.end();
    throw;
  }
  previous.end();
}

QorRangeI::LinearIterator::LinearIterator(const QorNumLinTermI* sum) : _cell(nullptr) {
  if (!sum) return;
  const_cast<QorNumLinTermI*>(sum)->normalize();
  _cell = sum->getFirstTerm();
}

// --- handle ----------------------------------------------------------------------------

QorRange::QorRange(const QorEnv& env, double lb, const QorNumExprArg& expr, double ub, const char* name)
    : QorConstraint(nullptr) {
  if (!expr.getImpl()) throw QorEmptyHandleException("Using empty handle");
  _impl = new (env.getImpl()) QorRangeI(env.getImpl(), lb, expr.getImpl(), ub, name);
}

QorRange::QorRange(const QorEnv& env, double lb, double ub, const char* name)
    : QorConstraint(new (env.getImpl()) QorRangeI(env.getImpl(), lb, ub, name)) {}

static QorRangeI* check(QorRangeI* r) {
  if (!r) throw QorEmptyHandleException("Using empty QorRange handle.");
  return r;
}

double QorRange::getLB() const { return check(getImpl())->getLB(); }
double QorRange::getUB() const { return check(getImpl())->getUB(); }
QorNumExprArg QorRange::getExpr() const { return QorNumExprArg(check(getImpl())->getExpr()); }
void QorRange::setBounds(double lb, double ub) const { check(getImpl())->setBounds(lb, ub); }
void QorRange::setLB(double lb) const { check(getImpl())->setLB(lb); }
void QorRange::setUB(double ub) const { check(getImpl())->setUB(ub); }
void QorRange::setExpr(const QorNumExprArg& e) const {
  if (!e.getImpl()) throw QorEmptyHandleException("Using empty QorNumExpr handle.");
  check(getImpl())->setExpr(e);
}
void QorRange::setLinearCoef(const QorNumVar& v, double c) const { check(getImpl())->setCoef(v, c); }

QorExpr::LinearIterator QorRange::getLinearIterator() const {
  if (!getImpl()) throw QorWrongUsage("empty handle");
  QorNumLinTermI* s = getImpl()->getExpr();
  if (!s) throw QorWrongUsage("can not get an iterator");
  return QorExpr(s).getLinearIterator();
}

QorExpr::QuadIterator QorRange::getQuadIterator() const {
  if (!getImpl()) throw QorWrongUsage("empty handle");
  QorNumLinTermI* s = getImpl()->getExpr();
  if (!s) throw QorWrongUsage("can not get an iterator");
  return QorExpr(s).getQuadIterator();
}

QOR_CHANGE_HOOK_IMPL(QorSetRangeArrayLbs)
QOR_CHANGE_HOOK_IMPL(QorSetRangeArrayUbs)
