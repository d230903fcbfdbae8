#include "modelling/expr/expr_arrays.h"

#include "modelling/env/env.h"

QorNumVarArray::QorNumVarArray(const QorEnv& env, long n, double lb, double ub, QorNumVarType type)
    : QorExtractableArray(env, 0) {
  for (long i = 0; i < n; ++i) add(QorNumVar(env, lb, ub, type));
}

QorIntVarArray::QorIntVarArray(const QorEnv& env, long n, long lb, long ub) : QorNumVarArray(env, 0) {
  for (long i = 0; i < n; ++i) add(QorNumVar(QorIntVar(env, lb, ub).getImpl()));
}

void QorNumVarArray::setBounds(QorNumArray lbs, QorNumArray ubs) {
  if (!lbs.getImpl() || !ubs.getImpl()) throw QorEmptyHandleException();
  QorEnvI* env = nullptr;
  long n = getSize();
  for (long i = 0; i < n; ++i) {
    QorNumVarI* v = get(i);
    if (!v) continue;
    v->setBounds(lbs[i], ubs[i], 0);
    if (!env) env = v->getEnv();
  }
  if (env) {
    QorSetNumVarArrayBounds notice(_impl, lbs.getImpl(), ubs.getImpl());
    env->change(notice);
  }
}

void QorNumExprArray::lockExprs() const {
  long n = getSize();
  for (long i = 0; i < n; ++i)
    if (get(i)) get(i)->incrExprUsed();
}

void QorNumExprArray::releaseExprs() const {
  long n = getSize();
  for (long i = 0; i < n; ++i)
    if (get(i)) QorReleaseExpr(get(i)->getEnv(), get(i));
}
