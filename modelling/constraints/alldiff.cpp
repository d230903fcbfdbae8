#include "modelling/constraints/alldiff.h"

#include <ostream>

#include "modelling/collections/set.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorAllDiffI)
QOR_CP_HOOKS_IMPL(QorAllMinDistanceI)
QOR_CHANGE_HOOK_IMPL(QorAllDiffRemoveVar)
QOR_CHANGE_HOOK_IMPL(QorAddVarToAllDiff)
QOR_CHANGE_HOOK_IMPL(QorAddVarToAllMinDistance)

namespace {

void lock(const QorIntExprArray& a) {
  for (long i = 0; i < a.getSize(); ++i)
    if (QorIntExprI* e = a.get(i)) e->incrExprUsed();
}

void releaseAll(QorEnvI* env, QorIntExprArray& a) {
  if (!a.getImpl()) return;
  for (long i = 0; i < a.getSize(); ++i)
    if (QorIntExprI* e = a.get(i)) env->release(e);
  a.end();
}

// Every occurrence, from the last index down; calls removed(expr) after each.
template <class F>
void removeEvery(QorIntExprArray& a, QorIntExprI* expr, F removed) {
  for (long i = a.getSize() - 1; i >= 0; --i) {
    if (a.get(i) != expr) continue;
    a.remove(i);
    removed();
  }
}

void header(std::ostream& os, const char* type, const QorExtractableI* x) {
  os << type << " (";
  if (x->getName())
    os << x->getName();
  else
    os << x->getId();
  os << ")" << std::endl;
}

QorIntExprArray cloneArray(QorEnvI* env, const QorIntExprArray& a) {
  QorIntExprArray copy(QorEnv(a.getEnvI()), 0);
  for (long i = 0; i < a.getSize(); ++i) copy.add(QorNumExprArg(static_cast<QorNumExprI*>(a[i])));
  copy.replaceByClone(env);
  return copy;
}

QorIntExprArray copyOf(const QorIntExprArray& a) {
  if (!a.getImpl()) throw QorEmptyHandleException();
  QorIntExprArray copy(QorEnv(a.getEnvI()), 0);
  for (long i = 0; i < a.getSize(); ++i) copy.add(QorNumExprArg(static_cast<QorNumExprI*>(a[i])));
  return copy;
}

QorIntExprArray copyOf(const QorIntVarArray& a) {
  if (!a.getImpl()) throw QorEmptyHandleException();
  return a.toIntExprArray();
}

}  // namespace

// ---- All different ----

QorAllDiffI::QorAllDiffI(QorEnvI* env, QorIntExprArray exprs, const char* name)
    : QorConstraintI(env, name), _exprArray(exprs) {
  lock(_exprArray);
}

QorAllDiffI::QorAllDiffI(QorEnvI* env, const char* name)
    : QorConstraintI(env, name), _exprArray(QorEnv(env), 0) {}

QorAllDiffI::~QorAllDiffI() { releaseAll(_env, _exprArray); }

QorExtractableI* QorAllDiffI::makeClone(QorEnvI* env) const {
  return new (env) QorAllDiffI(env, cloneArray(env, _exprArray));
}

void QorAllDiffI::atRemove(QorExtractableI*, void*) { _exprArray.removeMarked(); }

void QorAllDiffI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _exprArray);
  v->endVisit(this);
}

void QorAllDiffI::display(std::ostream& os) const {
  header(os, "QorAllDiffI", this);
  os << "  " << "_exprArray" << " " << _exprArray << std::endl;
}

// Holds when the values are pairwise distinct as a float set counts them.
double QorAllDiffI::eval(QorAlgorithm alg) const {
  QorNumSetI* values = new (_env) QorNumSetI(_env);
  long n = _exprArray.getSize();
  try {
    for (long i = 0; i < n; ++i) values->add(_exprArray.get(i)->eval(alg));
  } catch (...) {
    delete values;
    throw;
  }
  long distinct = values->getSize();
  delete values;
  return distinct == n ? 1.0 : 0.0;
}

void QorAllDiffI::addExpr(QorIntExprI* expr) { _exprArray.add(QorNumExprArg(expr)); }

void QorAllDiffI::removeExpr(QorIntExprI* expr) {
  removeEvery(_exprArray, expr, [&] {
    QorAllDiffRemoveVar notice(expr, this);
    notify(notice);
  });
}

// ---- All minimum distance ----

QorAllMinDistanceI::QorAllMinDistanceI(QorEnvI* env, QorIntExprArray exprs, long long k, const char* name)
    : QorConstraintI(env, name), _exprArray(exprs), _k(k) {
  lock(_exprArray);
}

QorAllMinDistanceI::QorAllMinDistanceI(QorEnvI* env, long long k, const char* name)
    : QorConstraintI(env, name), _exprArray(QorEnv(env), 0), _k(k) {}

QorAllMinDistanceI::~QorAllMinDistanceI() { releaseAll(_env, _exprArray); }

QorExtractableI* QorAllMinDistanceI::makeClone(QorEnvI* env) const {
  return new (env) QorAllMinDistanceI(env, cloneArray(env, _exprArray), _k);
}

void QorAllMinDistanceI::atRemove(QorExtractableI*, void*) { _exprArray.removeMarked(); }

void QorAllMinDistanceI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _exprArray);
  v->endVisit(this);
}

void QorAllMinDistanceI::display(std::ostream& os) const {
  header(os, "QorAllMinDistanceI", this);
  os << "  " << "_exprArray" << " " << _exprArray << std::endl;
  os << "  " << "k" << " " << _k << std::endl;
}

void QorAllMinDistanceI::addExpr(QorIntExprI* expr) { _exprArray.add(QorNumExprArg(expr)); }

void QorAllMinDistanceI::removeExpr(QorIntExprI* expr) {
  removeEvery(_exprArray, expr, [] {});
}

// ---- Column elements ----

#define QOR_ADD_VAR_TO_ARRAY_CONSTRAINT_IMPL(X)                                            \
  void X::visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const {               \
    throw QorNotImplemented("Column Wise with QorDeleter not implemented");                 \
  }                                                                                        \
  QorAddExtractable* X::getCopy(QorEnvI* env) const { return new (env) X(_target); }       \
  void X::destroy(QorEnvI* env) {                                                          \
    this->~X();                                                                            \
    env->free(this, sizeof(X));                                                            \
  }                                                                                        \
  void X::apply() {                                                                        \
    _target->addExpr(const_cast<QorIntExprI*>(static_cast<const QorIntExprI*>(getObj()))); \
  }

QOR_ADD_VAR_TO_ARRAY_CONSTRAINT_IMPL(QorAddVarToAllDiff)
QOR_ADD_VAR_TO_ARRAY_CONSTRAINT_IMPL(QorAddVarToAllMinDistance)

// ---- Handles ----

QorAllDiff::QorAllDiff(const QorEnv& env, const char* name)
    : QorConstraint(new (env.getImpl()) QorAllDiffI(env.getImpl(), name)) {}

QorAllDiff::QorAllDiff(const QorEnv& env, const QorIntExprArray& exprs, const char* name)
    : QorConstraint(new (env.getImpl()) QorAllDiffI(env.getImpl(), copyOf(exprs), name)) {}

QorAllDiff::QorAllDiff(const QorEnv& env, const QorIntVarArray& vars, const char* name)
    : QorConstraint(new (env.getImpl()) QorAllDiffI(env.getImpl(), copyOf(vars), name)) {}

QorAllMinDistance::QorAllMinDistance(const QorEnv& env, long long k, const char* name)
    : QorConstraint(new (env.getImpl()) QorAllMinDistanceI(env.getImpl(), k, name)) {}

QorAllMinDistance::QorAllMinDistance(const QorEnv& env, const QorIntExprArray& exprs, long long k,
                                     const char* name)
    : QorConstraint(new (env.getImpl()) QorAllMinDistanceI(env.getImpl(), copyOf(exprs), k, name)) {}

QorAllMinDistance::QorAllMinDistance(const QorEnv& env, const QorIntVarArray& vars, long long k, const char* name)
    : QorConstraint(new (env.getImpl()) QorAllMinDistanceI(env.getImpl(), copyOf(vars), k, name)) {}
