#include "modelling/objects/objective.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/compound.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/objects/objective_criteria.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorObjectiveI)
QOR_CHANGE_HOOK_IMPL(QorSetObjSense)
QOR_CHANGE_HOOK_IMPL(QorSetObjConst)
QOR_CHANGE_HOOK_IMPL(QorSetObjCoef)
QOR_CHANGE_HOOK_IMPL(QorSetObjQuadCoef)
QOR_CHANGE_HOOK_IMPL(QorSetObjCoefs)
QOR_CHANGE_HOOK_IMPL(QorSetObjExpr)

void QorSetObjCoef::visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const {
  if (_old == 0 && _coef != 0) visitor->addSubExtractable(target, _var);
  if (_old != 0 && _coef == 0) visitor->removeSubExtractable(target, _var);
}

void QorSetObjExpr::visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const {
  visitor->removeSubExtractable(target, _old);
  visitor->addSubExtractable(target, _new);
}

QorObjectiveI::QorObjectiveI(QorEnvI* env, double constant, int sense, const char* name)
    : QorExtractableI(env, name), _sense(sense), _expr(nullptr), _criteria(nullptr) {
  _expr = new (env) QorNumLinTermI(env, constant);
  _expr->incrExprUsed();
}

QorObjectiveI::QorObjectiveI(QorEnvI* env, QorNumExprI* expr, int sense, const char* name)
    : QorExtractableI(env, name), _sense(sense), _expr(nullptr), _criteria(nullptr) {
  _expr = expr->toNumLinTermI();
  _expr->incrExprUsed();
}

QorObjectiveI::QorObjectiveI(QorEnvI* env, QorMultiCriterionExprI* criteria, int sense, const char* name)
    : QorExtractableI(env, name), _sense(sense), _expr(nullptr), _criteria(nullptr) {
  _criteria = criteria->duplicate(env);
}

QorObjectiveI::~QorObjectiveI() {
  if (_expr) QorReleaseExpr(_env, _expr);
  _expr = nullptr;
  if (_criteria) delete _criteria;
  _criteria = nullptr;
}

QorExtractableI* QorObjectiveI::makeClone(QorEnvI* env) const {
  if (_criteria) {
    QorMultiCriterionExprI* c = _criteria->makeClone(env);
    QorObjectiveI* o = new (env) QorObjectiveI(env, c, _sense);
    delete c;  // the objective keeps a duplicate of its own
    return o;
  }
  return new (env) QorObjectiveI(env, QorCloneOf(env, static_cast<const QorNumExprI*>(_expr)), _sense);
}

void QorObjectiveI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  if (_expr) v->visitChildren(this, _expr);
  if (_criteria) {
    QorNumExprArray exprs = _criteria->getExprs();
    if (exprs.getImpl()) v->visitChildren(this, exprs);
  }
  v->endVisit(this);
}

void QorNotAllowedWithMultiCriterionException::print(std::ostream& os) const {
  os << getMessage() << " - not allowed with multi-criterion models";
}

void QorObjectiveI::display(std::ostream& os) const {
  if (getName())
    os << getName();
  else
    os << "obj" << getId();
  os << " = (";
  if (_criteria)
    _criteria->display(os);
  else if (_expr)
    _expr->display(os);
  os << (_sense == -1 ? ", QorObjective, Maximize);" : ", QorObjective, Minimize);") << std::endl;
}

void* QorObjectiveI::whenAddedToCP(QorAlgorithm alg, void* data) const {
  if (_addToCP) return _addToCP(alg, this, data);
  throw QorAlgorithm::ExtractFailure(nullptr);
}

void* QorObjectiveI::whenRemovedFromCP(QorAlgorithm alg, void* data) const {
  if (_removeFromCP) return _removeFromCP(alg, this, data);
  throw QorAlgorithm::ExtractFailure(nullptr);
}

long QorObjectiveI::getNumCriteria() const { return _criteria ? _criteria->getNumCriteria() : 1; }

QorNumExprI* QorObjectiveI::getCriterion(long i) const {
  // A negative index is as far out of range as a large one.
  if (i >= getNumCriteria() || i < 0) throw QorWrongUsage("QorObjectiveI: Criterion index out of range");
  return _criteria ? _criteria->getCriterion(i) : _expr;
}

QorNumLinTermI* QorObjectiveI::getExpr() const {
  if (_criteria) throw QorNotAllowedWithMultiCriterionException("QorObjective::getExpr");
  return _expr;
}

void QorObjectiveI::refuseMulti(const char* what) const {
  if (_criteria) throw QorNotAllowedWithMultiCriterionException(what);
}

void QorObjectiveI::copyOnWrite() {
  _expr->decrExprUsed();
  if (_expr->getExprUsed() > 0) _expr = static_cast<QorNumLinTermI*>(_expr->copy());
  _expr->incrExprUsed();
}

void QorObjectiveI::checkAggregate() const {
  if (_expr->containsAggregate()) throw QorWrongUsage("You can not change the coefficient of an aggregate expression");
}

void QorObjectiveI::setSense(int sense) {
  _sense = sense;
  QorSetObjSense notice(this, sense);
  notify(notice);
}

void QorObjectiveI::setConst(double value) {
  if (_criteria) {
    if (value == 0) return;
    throw QorNotAllowedWithMultiCriterionException("QorObjective::setConst");
  }
  copyOnWrite();
  _expr->setConstant(value);
  QorSetObjConst notice(this, value);
  notify(notice);
}

double QorObjectiveI::setCoef(QorNumVar var, double coef) {
  refuseMulti("QorObjective::setCoef");
  copyOnWrite();
  checkAggregate();
  QorKalNormalization(_expr);
  double old = _expr->setCoef(var, coef);
  QorSetObjCoef notice(this, var.getImpl(), coef, old);
  notify(notice);
  return old;
}

double QorObjectiveI::setQuadCoef(QorNumVar first, QorNumVar second, double coef) {
  refuseMulti("QorObjective::setCoef");
  copyOnWrite();
  checkAggregate();
  double old = _expr->setQuadCoef(first, second, coef);
  QorSetObjQuadCoef notice(this, first.getImpl(), second.getImpl(), coef, old);
  notify(notice);
  return old;
}

void QorObjectiveI::setCoef(QorNumVarArray vars, QorNumArray coefs) {
  refuseMulti("QorObjective::setCoef");
  copyOnWrite();
  checkAggregate();
  QorKalNormalization(_expr);
  if (vars.getSize() == 0) return;
  QorNumArray formers(QorEnv(vars.get(0)->getEnv()), vars.getSize());
  try {
    _expr->setCoef(vars, coefs, formers);
    QorSetObjCoefs notice(this, vars.getImpl(), coefs.getImpl(), formers.getImpl());
    notify(notice);
  } catch (...) {
    formers.end();
    throw;
  }
  formers.end();
}

void QorObjectiveI::setExpr(QorNumExprArg expr) {
  refuseMulti("QorObjective::setExpr");
  QorNumLinTermI* old = _expr;
  _expr = expr.getImpl()->toNumLinTermI();
  _expr->incrExprUsed();
  QorSetObjExpr notice(this, old, _expr);
  try {
    notify(notice);
  } catch (...) {
    QorReleaseExpr(_env, old);
    throw;
  }
  QorReleaseExpr(_env, old);
}

void QorObjectiveI::addVar(QorNumVarI* var, double value) {
  refuseMulti("QorObjective::addVar");
  long mark = _expr->isNormalized();
  copyOnWrite();
  _expr->appendTerm(QorNewTerm(var->getEnv(), var, value));
  _expr->setNormalized(mark);
}

void QorObjectiveI::normalize() {
  if (_expr) _expr->normalize();
}

// --- handle ------------------------------------------------------------------------------

QorObjective::QorObjective(const QorEnv& env, double constant, Sense sense, const char* name)
    : QorExtractable(new (env.getImpl()) QorObjectiveI(env.getImpl(), constant, sense, name)) {}

QorObjective::QorObjective(const QorEnv& env, const QorNumExprArg& expr, Sense sense, const char* name)
    : QorExtractable(nullptr) {
  if (!expr.getImpl()) throw QorEmptyHandleException("Using empty QorNumExpr handle.");
  _impl = new (env.getImpl()) QorObjectiveI(env.getImpl(), expr.getImpl(), sense, name);
}

QorObjective::QorObjective(const QorEnv& env, const QorMultiCriterionExpr& criteria, Sense sense, const char* name)
    : QorExtractable(new (env.getImpl()) QorObjectiveI(env.getImpl(), criteria.getImpl(), sense, name)) {}

static QorObjectiveI* check(QorObjectiveI* o, const char* msg = "Using empty QorObjective handle.") {
  if (!o) throw QorEmptyHandleException(msg);
  return o;
}

QorObjective::Sense QorObjective::getSense() const { return (Sense)check(getImpl())->getSense(); }
QorNumExprArg QorObjective::getExpr() const { return QorNumExprArg(check(getImpl())->getExpr()); }

double QorObjective::getConst() const {
  QorObjectiveI* o = check(getImpl());
  if (o->isMultiCrit()) return 0;
  QorTestIsLinear(o->getExpr());
  return o->getExpr()->getNumConstant();
}

QorExpr::LinearIterator QorObjective::getLinearIterator() const {
  if (!getImpl()) throw QorWrongUsage("empty handle");
  return QorExpr(getImpl()->getExpr()).getLinearIterator();
}

QorExpr::QuadIterator QorObjective::getQuadIterator() const {
  if (!getImpl()) throw QorWrongUsage("empty handle");
  return QorExpr(getImpl()->getExpr()).getQuadIterator();
}

bool QorObjective::isMultiCrit() const {
  if (!getImpl()) throw QorWrongUsage("Empty handle in QorObjective::isMultiCrit");
  return getImpl()->isMultiCrit();
}
long QorObjective::getNumCriteria() const {
  if (!getImpl()) throw QorWrongUsage("Empty handle in QorObjective::getNumCriteria");
  return getImpl()->getNumCriteria();
}
QorNumExprArg QorObjective::getCriterion(long i) const {
  if (!getImpl()) throw QorWrongUsage("Empty handle in QorObjective::getCriterion");
  return QorNumExprArg(getImpl()->getCriterion(i));
}

void QorObjective::setSense(Sense sense) const { check(getImpl())->setSense(sense); }

void QorObjective::setConst(double value) const {
  QorObjectiveI* o = check(getImpl());
  if (!o->isMultiCrit()) QorTestIsLinear(o->getExpr());
  o->setConst(value);
}

void QorObjective::setLinearCoef(const QorNumVar& var, double value) const {
  check(getImpl(), "Using empty handle")->setCoef(var, value);
}
void QorObjective::setQuadCoef(const QorNumVar& a, const QorNumVar& b, double value) const {
  check(getImpl(), "Using empty handle")->setQuadCoef(a, b, value);
}
void QorObjective::setLinearCoefs(const QorNumVarArray& vars, const QorNumArray& values) const {
  check(getImpl(), "Using empty handle")->setCoef(vars, values);
}
void QorObjective::setExpr(const QorNumExprArg& expr) const {
  QorObjectiveI* o = check(getImpl());
  if (!expr.getImpl()) throw QorEmptyHandleException("Using empty QorNumExpr handle.");
  o->setExpr(expr);
}

double QorObjective::getWeight(long i) const {
  QorObjectiveI* o = getImpl();
  if (!o || !o->isMultiCrit()) throw QorWrongUsage("Empty handle in QorObjective::getWeight");
  QorMultiCriterionExprI* c = o->getMultiCriterionExpr();
  if (i < 0 || i >= c->getExprs().getSize()) throw QorWrongUsage("getWeight problem of size");
  QorNumArray w = c->getWeights();
  // Weights shorter than the criteria count as missing past their end.
  if (!w.getImpl() || w.getSize() == 0 || i >= w.getSize()) return 1.0;
  return w[i];
}
