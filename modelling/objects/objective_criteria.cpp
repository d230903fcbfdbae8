#include "modelling/objects/objective_criteria.h"

#include <ostream>

#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

namespace {

// A new array with the same elements, made by the source's own allocator.
QorArrayI* copyOf(QorArrayI* a) { return a ? new (a->getAllocator()) QorArrayI(a->getAllocator(), a) : nullptr; }

void deleteArray(QorArrayI* a) {
  if (a) delete a;
}

template <class A>
void printNumbers(std::ostream& os, const A& a) {
  QorPrintArrayItems(os, a.getSize(), [&](long i) { os << a[i]; });
}

}  // namespace

QorMultiCriterionExprI::QorMultiCriterionExprI(QorEnvI* env, QorNumExprArray exprs, Type type, const char* name)
    : QorRttiEnvObjectI(env), _type(type), _name(nullptr), _exprs(exprs) {
  if (_exprs.getImpl()) _exprs.lockExprs();
  setName(name);
}

QorMultiCriterionExprI::QorMultiCriterionExprI(QorEnvI* env, QorNumExprArray exprs, Type type, QorNumArray weights,
                                               QorIntArray priorities, QorNumArray absTols, QorNumArray relTols,
                                               const char* name)
    : QorRttiEnvObjectI(env),
      _type(type),
      _name(nullptr),
      _exprs(exprs),
      _weights(weights),
      _priorities(priorities),
      _absTols(absTols),
      _relTols(relTols) {
  if (_exprs.getImpl()) _exprs.lockExprs();
  setName(name);
}

QorMultiCriterionExprI::~QorMultiCriterionExprI() {
  setName(nullptr);
  if (_exprs.getImpl()) {
    _exprs.releaseExprs();
    _exprs.end();
  }
  _weights.end();
  _priorities.end();
  _absTols.end();
  _relTols.end();
}

void QorMultiCriterionExprI::setName(const char* name) {
  if (_name) _env->strFree(_name);
  _name = name ? _env->strDup(name) : nullptr;
}

QorNumExprArray QorMultiCriterionExprI::getOrMakeExprs() const {
  if (!_exprs.getImpl()) throw QorWrongUsage("QorMultiCriterionExprI: numExprArray not initialized");
  return _exprs;
}

long QorMultiCriterionExprI::getNumCriteria() const { return getOrMakeExprs().getSize(); }

QorNumExprI* QorMultiCriterionExprI::getCriterion(long i) const { return getOrMakeExprs().get(i); }

QorMultiCriterionExprI* QorMultiCriterionExprI::duplicate(QorEnvI* env) const {
  QorNumExprArray exprs(copyOf(_exprs.getImpl()));
  return new (env) QorMultiCriterionExprI(env, exprs, getType(), QorNumArray(copyOf(_weights.getImpl())),
                                          QorIntArray(copyOf(_priorities.getImpl())),
                                          QorNumArray(copyOf(_absTols.getImpl())),
                                          QorNumArray(copyOf(_relTols.getImpl())));
}

QorMultiCriterionExprI* QorMultiCriterionExprI::makeClone(QorEnvI* env) const {
  if (!_exprs.getImpl()) return new (env) QorMultiCriterionExprI(env, QorNumExprArray(), getType());
  long n = _exprs.getSize();
  QorNumExprArray clones(QorEnv(env), n);
  for (long i = 0; i < n; ++i) {
    QorNumExprI* e = _exprs.get(i);
    clones[i] = e ? QorCloneIn(env, e) : nullptr;
  }
  QorMultiCriterionExpr made(QorEnv(env), getType(), clones, _weights, _priorities, _absTols, _relTols);
  clones.end();
  return made.getImpl();
}

void QorMultiCriterionExprI::display(std::ostream& os) const {
  os << (_name ? _name : "{MultiCriterion}") << ", ";
  if (_type == StaticLex)
    os << "StaticLex";
  else if (_type == DynamicLex)
    os << "DynamicLex";
  os << "(";
  QorNumExprArray exprs = getOrMakeExprs();
  QorPrintArrayItems(os, exprs.getSize(), [&](long i) {
    if (exprs.get(i)) exprs.get(i)->display(os);
  });
  if (_weights.getImpl()) {
    os << ", weights = ";
    printNumbers(os, _weights);
  }
  if (_priorities.getImpl()) {
    os << ", priorities = ";
    printNumbers(os, _priorities);
  }
  if (_absTols.getImpl()) {
    os << ", abstol = ";
    printNumbers(os, _absTols);
  }
  if (_relTols.getImpl()) {
    os << ", reltol = ";
    printNumbers(os, _relTols);
  }
  os << ")";
}

// --- handle and builders ---------------------------------------------------------------

QorMultiCriterionExpr::QorMultiCriterionExpr(const QorEnv& env, QorNumExprArray exprs,
                                             QorMultiCriterionExprI::Type type, const char* name)
    : _impl(nullptr) {
  if (!env.getImpl()) throw QorWrongUsage("QorEnv: using empty handle");
  _impl = new (env.getImpl()) QorMultiCriterionExprI(env.getImpl(), QorNumExprArray(copyOf(exprs.getImpl())), type, name);
}

QorMultiCriterionExpr::QorMultiCriterionExpr(const QorEnv& env, QorMultiCriterionExprI::Type type,
                                             QorNumExprArray exprs, QorNumArray weights, QorIntArray priorities,
                                             QorNumArray absTols, QorNumArray relTols, const char* name)
    : _impl(nullptr) {
  if (!env.getImpl()) throw QorWrongUsage("QorEnv: using empty handle");
  _impl = new (env.getImpl()) QorMultiCriterionExprI(
      env.getImpl(), QorNumExprArray(copyOf(exprs.getImpl())), type, QorNumArray(copyOf(weights.getImpl())),
      QorIntArray(copyOf(priorities.getImpl())), QorNumArray(copyOf(absTols.getImpl())),
      QorNumArray(copyOf(relTols.getImpl())), name);
}

void QorMultiCriterionExpr::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

std::ostream& operator<<(std::ostream& os, const QorMultiCriterionExpr& e) {
  if (!e.getImpl()) throw QorWrongUsage("QorMultiCriterionExpr: using empty handle");
  e.getImpl()->display(os);
  return os;
}

QorMultiCriterionExpr QorStaticLex(const QorEnv& env, QorNumExprArray exprs, const char* name) {
  return QorMultiCriterionExpr(env, exprs, QorMultiCriterionExprI::StaticLex, name);
}

QorMultiCriterionExpr QorStaticLex(const QorEnv& env, QorNumExprArray exprs, QorNumArray weights,
                                   QorIntArray priorities, QorNumArray absTols, QorNumArray relTols,
                                   const char* name) {
  return QorMultiCriterionExpr(env, QorMultiCriterionExprI::StaticLex, exprs, weights, priorities, absTols, relTols,
                               name);
}

namespace {

QorMultiCriterionExpr staticLexOf(const QorEnv& env, std::initializer_list<const QorNumExprArg*> args) {
  if (!env.getImpl()) throw QorWrongUsage("QorEnv: using empty handle");
  QorNumExprArray tmp(env, 0);
  for (const QorNumExprArg* a : args) tmp.add(*a);
  try {
    QorMultiCriterionExpr r(env, tmp, QorMultiCriterionExprI::StaticLex);
    tmp.end();
    return r;
  } catch (...) {
    tmp.end();
    throw;
  }
}

}  // namespace

QorMultiCriterionExpr QorStaticLex(const QorEnv& env, const QorNumExprArg& e1) { return staticLexOf(env, {&e1}); }
QorMultiCriterionExpr QorStaticLex(const QorEnv& env, const QorNumExprArg& e1, const QorNumExprArg& e2) {
  return staticLexOf(env, {&e1, &e2});
}
QorMultiCriterionExpr QorStaticLex(const QorEnv& env, const QorNumExprArg& e1, const QorNumExprArg& e2,
                                   const QorNumExprArg& e3) {
  return staticLexOf(env, {&e1, &e2, &e3});
}
QorMultiCriterionExpr QorStaticLex(const QorEnv& env, const QorNumExprArg& e1, const QorNumExprArg& e2,
                                   const QorNumExprArg& e3, const QorNumExprArg& e4) {
  return staticLexOf(env, {&e1, &e2, &e3, &e4});
}

QorMultiCriterionExpr QorDynamicLex(const QorEnv& env, QorNumExprArray exprs, const char* name) {
  return QorMultiCriterionExpr(env, exprs, QorMultiCriterionExprI::DynamicLex, name);
}

namespace {

QorObjective objectiveOf(const QorEnv& env, const QorMultiCriterionExpr& criteria, QorObjective::Sense sense,
                         const char* name) {
  if (!env.getImpl() || !criteria.getImpl()) throw QorWrongUsage("Using empty handle");
  if (criteria.getImpl()->getNumCriteria() == 0) throw QorWrongUsage("Array of criteria has size 0");
  return QorObjective(env, criteria, sense, name);
}

}  // namespace

QorObjective QorMinimize(const QorEnv& env, const QorMultiCriterionExpr& criteria, const char* name) {
  return objectiveOf(env, criteria, QorObjective::Minimize, name);
}

QorObjective QorMaximize(const QorEnv& env, const QorMultiCriterionExpr& criteria, const char* name) {
  return objectiveOf(env, criteria, QorObjective::Maximize, name);
}
