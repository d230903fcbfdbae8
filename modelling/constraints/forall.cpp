#include "modelling/constraints/forall.h"

#include <cstring>
#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorForAllI)
QOR_CP_HOOKS_IMPL(QorConditionalConstraintI)
QOR_CP_HOOKS_IMPL(QorForAllRangeI)
QOR_CHANGE_HOOK_IMPL(QorSetForAllRangeBounds)
QOR_CHANGE_HOOK_IMPL(QorSetForAllRangeLB)
QOR_CHANGE_HOOK_IMPL(QorSetForAllRangeUB)
QOR_CHANGE_HOOK_IMPL(QorSetForAllRangeLinearCoef)

namespace {

bool matches(const QorExtractableI* x, const char* property, const char* value) {
  if (!x->hasProperty(property)) return false;
  const char* s = x->getStringProperty(property);
  return s && std::strcmp(s, value) == 0;
}

bool exactly(const QorExtractableI* x, QorTypeInfo t) { return x->getTypeInfo() == t; }

}  // namespace

// --- forall ---------------------------------------------------------------------------------

QorForAllI::QorForAllI(QorEnvI* env, QorComprehensionI* comprehension, QorConstraintI* templateConstraint,
                       const char* name)
    : QorConstraintI(env, name), _comprehension(comprehension), _template(templateConstraint), _inner(nullptr) {
  _comprehension->incrExprUsed();
  QorConstraintI* c = _template;
  while (c->isType(QorForAllI::GetTypeInfo())) c = static_cast<QorForAllI*>(c)->_template;
  _inner = c;
}

void* QorForAllI::whenAddedToCP(QorAlgorithm, void*) const { return nullptr; }

QorForAllI::~QorForAllI() { QorReleaseComprehension(_env, _comprehension); }

QorExtractableI* QorForAllI::makeClone(QorEnvI* env) const {
  QorComprehensionI* c = QorCloneOf(env, _comprehension);
  QorConstraintI* t = QorCloneOf(env, _template);
  return new (env) QorForAllI(env, c, t, getName());
}

void QorForAllI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _comprehension);
  v->visitChildren(this, _template);
  v->endVisit(this);
}

void QorForAllI::display(std::ostream& os) const {
  os << "Forall( ";
  _comprehension->display(os);
  os << " | ";
  _template->display(os);
  os << " )";
}

QorConstraintI* QorForAllI::findConstraint(const char* property, const char* value) const {
  if (matches(_template, property, value)) return _template;
  if (exactly(_template, QorAndI::GetTypeInfo()))
    return static_cast<QorAndI*>(_template)->findConstraint(property, value);
  if (exactly(_template, QorForAllI::GetTypeInfo()))
    return static_cast<QorForAllI*>(_template)->findConstraint(property, value);
  if (exactly(_template, QorConditionalConstraintI::GetTypeInfo()))
    return static_cast<QorConditionalConstraintI*>(_template)->findConstraint(property, value);
  return nullptr;
}

QorConstraintI* QorForAllI::focusOnConstraint(const char* property, const char* value) const {
  QorConstraintI* fallback = matches(_template, property, value) ? const_cast<QorForAllI*>(this) : nullptr;
  QorConstraintI* answer = nullptr;
  if (exactly(_template, QorAndI::GetTypeInfo()))
    answer = static_cast<QorAndI*>(_template)->focusOnConstraint(property, value);
  else if (exactly(_template, QorForAllI::GetTypeInfo()))
    answer = static_cast<QorForAllI*>(_template)->focusOnConstraint(property, value);
  else if (exactly(_template, QorConditionalConstraintI::GetTypeInfo()))
    answer = static_cast<QorConditionalConstraintI*>(_template)->focusOnConstraint(property, value);
  else
    return fallback;
  if (!answer) return fallback;
  return new (_env) QorForAllI(_env, _comprehension, answer);
}

QorConstraint QorForAll(QorComprehensionI* comprehension, const QorConstraint& templateConstraint, const char* name) {
  QorEnvI* env = comprehension->getEnv();
  return QorConstraint(new (env) QorForAllI(env, comprehension, templateConstraint.getImpl(), name));
}

// --- label search in conjunctions ---------------------------------------------------------------

QorConstraintI* QorAndI::findConstraint(const char* property, const char* value) const {
  for (QorExtractableList::Cell* c = _list.getFirst(); c; c = c->next) {
    QorConstraintI* m = static_cast<QorConstraintI*>(c->elem);
    if (matches(m, property, value)) return m;
    QorConstraintI* r = nullptr;
    if (exactly(m, QorAndI::GetTypeInfo()))
      r = static_cast<QorAndI*>(m)->findConstraint(property, value);
    else if (exactly(m, QorForAllI::GetTypeInfo()))
      r = static_cast<QorForAllI*>(m)->findConstraint(property, value);
    else if (m->isType(QorConditionalConstraintI::GetTypeInfo()))
      r = static_cast<QorConditionalConstraintI*>(m)->findConstraint(property, value);
    if (r) return r;
  }
  return nullptr;
}

QorConstraintI* QorAndI::focusOnConstraint(const char* property, const char* value) const {
  for (QorExtractableList::Cell* c = _list.getFirst(); c; c = c->next) {
    QorConstraintI* m = static_cast<QorConstraintI*>(c->elem);
    if (matches(m, property, value)) return m;
    QorConstraintI* r = nullptr;
    if (exactly(m, QorAndI::GetTypeInfo()))
      r = static_cast<QorAndI*>(m)->focusOnConstraint(property, value);
    else if (exactly(m, QorForAllI::GetTypeInfo()))
      r = static_cast<QorForAllI*>(m)->focusOnConstraint(property, value);
    else if (m->isType(QorConditionalConstraintI::GetTypeInfo()))
      r = static_cast<QorConditionalConstraintI*>(m)->focusOnConstraint(property, value);
    if (r) return r;
  }
  return nullptr;
}

// --- conditional constraints ----------------------------------------------------------------------

QorConditionalConstraintI::QorConditionalConstraintI(QorEnvI* env, QorIntExprI* condition, QorConstraintI* thenPart,
                                                     QorConstraintI* elsePart, const char* name)
    : QorConstraintI(env, name), _condition(condition), _then(thenPart), _else(elsePart) {
  _condition->incrExprUsed();
}

QorConditionalConstraintI::~QorConditionalConstraintI() { QorReleaseExpr(_env, _condition); }

QorExtractableI* QorConditionalConstraintI::makeClone(QorEnvI* env) const {
  QorIntExprI* c = QorCloneOf(env, _condition);
  QorConstraintI* t = QorCloneOf(env, _then);
  QorConstraintI* e = QorCloneOf(env, _else);
  return new (env) QorConditionalConstraintI(env, c, t, e);
}

void QorConditionalConstraintI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _condition);
  v->visitChildren(this, _then);
  v->visitChildren(this, _else);
  v->endVisit(this);
}

void QorConditionalConstraintI::display(std::ostream& os) const {
  os << "if (";
  _condition->display(os);
  os << ") then (";
  _then->display(os);
  os << ") else (";
  _else->display(os);
  os << ")";
}

double QorConditionalConstraintI::eval(QorAlgorithm alg) const {
  return _condition->eval(alg) != 0.0 ? _then->eval(alg) : _else->eval(alg);
}

QorConstraintI* QorConditionalConstraintI::findConstraint(const char* property, const char* value) const {
  if (matches(_then, property, value)) return _then;
  if (matches(_else, property, value)) return _else;
  if (exactly(_then, QorAndI::GetTypeInfo())) {
    QorConstraintI* r = static_cast<QorAndI*>(_then)->findConstraint(property, value);
    if (r) return r;
  }
  if (exactly(_else, QorAndI::GetTypeInfo())) return static_cast<QorAndI*>(_else)->findConstraint(property, value);
  return nullptr;
}

QorConstraintI* QorConditionalConstraintI::focusOnConstraint(const char* property, const char* value) const {
  if (matches(_then, property, value))
    return new (_env) QorConditionalConstraintI(_env, _condition, _then, new (_env) QorConstConstraintI(_env, 1));
  if (matches(_else, property, value))
    return new (_env) QorConditionalConstraintI(_env, _condition, new (_env) QorConstConstraintI(_env, 1), _else);
  if (exactly(_then, QorAndI::GetTypeInfo())) {
    QorConstraintI* r = static_cast<QorAndI*>(_then)->focusOnConstraint(property, value);
    if (r) return r;
  }
  if (exactly(_else, QorAndI::GetTypeInfo())) return static_cast<QorAndI*>(_else)->focusOnConstraint(property, value);
  return nullptr;
}

QorConstraint QorConditionalConstraint(const QorEnv& env, const QorIntExprArg& condition, const QorConstraint& thenPart,
                                       const QorConstraint& elsePart, const char* name) {
  return QorConstraint(new (env.getImpl()) QorConditionalConstraintI(env.getImpl(), condition.getImpl(),
                                                                     thenPart.getImpl(), elsePart.getImpl(), name));
}

// --- forall ranges -----------------------------------------------------------------------------------

QorExtractableI* QorForAllRangeI::makeClone(QorEnvI* env) const {
  return new (env) QorForAllRangeI(env, QorCloneOf(env, _forall), _position, getName());
}

void QorForAllRangeI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->endVisit(this);
}

void QorForAllRangeI::display(std::ostream& os) const {
  os << "QorForAllRange(";
  _forall->display(os);
  os << ", " << _position << ")";
}

void QorForAllRangeI::setLb(double lb) {
  QorSetForAllRangeLB notice(this, lb);
  notify(notice);
}

void QorForAllRangeI::setUb(double ub) {
  QorSetForAllRangeUB notice(this, ub);
  notify(notice);
}

QorForAllRange::QorForAllRange(const QorEnv& env, QorForAllI* forall, long position, const char* name)
    : QorConstraint(new (env.getImpl()) QorForAllRangeI(env.getImpl(), forall, position, name)) {}

QorForAllRange::QorForAllRange(const QorConstraint& ct) : QorConstraint(ct.getImpl()) {
  if (_impl && !_impl->isType(QorForAllRangeI::GetTypeInfo()))
    throw QorWrongUsage("QorForAllRange: the constraint is not a forall range");
}

QOR_CHANGE_HOOK_IMPL(QorSetForAllRangeLinearCoefs)
QOR_CHANGE_HOOK_IMPL(QorSetForAllRangeArrayBounds)
QOR_CHANGE_HOOK_IMPL(QorSetForAllRangeArrayLBs)
QOR_CHANGE_HOOK_IMPL(QorSetForAllRangeArrayUBs)

void QorKalSetForAllRangeArrayBounds(const QorEnv& env, const QorExtractableArray& ranges, const QorNumArray& lbs,
                                     const QorNumArray& ubs) {
  QorSetForAllRangeArrayBounds notice(ranges.getImpl(), lbs.getImpl(), ubs.getImpl());
  env.getImpl()->change(notice);
}

void QorKalSetForAllRangeArrayLBs(const QorEnv& env, const QorExtractableArray& ranges, const QorNumArray& lbs) {
  QorSetForAllRangeArrayLBs notice(ranges.getImpl(), lbs.getImpl(), nullptr);
  env.getImpl()->change(notice);
}

void QorKalSetForAllRangeArrayUBs(const QorEnv& env, const QorExtractableArray& ranges, const QorNumArray& ubs) {
  QorSetForAllRangeArrayUBs notice(ranges.getImpl(), nullptr, ubs.getImpl());
  env.getImpl()->change(notice);
}
