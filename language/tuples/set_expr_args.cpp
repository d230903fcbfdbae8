#include "language/tuples/set_expr_args.h"

#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"

QorIntCollectionExprArg::QorIntCollectionExprArg(QorIntExprArg lb, QorIntExprArg ub)
    : QorExtractable(new (lb->getEnv()) QorIntRangeExprI(lb->getEnv(), lb.getImpl(), ub.getImpl())) {}

QorIntCollectionExprArg::QorIntCollectionExprArg(QorIntExprArg lb, long ub) : QorExtractable(nullptr) {
  QorEnvI* env = lb->getEnv();
  _impl = new (env) QorIntRangeExprI(env, lb.getImpl(), new (env) QorIntLinTermI(env, ub));
}

QorIntCollectionExprArg::QorIntCollectionExprArg(long lb, QorIntExprArg ub) : QorExtractable(nullptr) {
  QorEnvI* env = ub->getEnv();
  _impl = new (env) QorIntRangeExprI(env, new (env) QorIntLinTermI(env, lb), ub.getImpl());
}

QorNumCollectionExprArg::QorNumCollectionExprArg(QorNumExprArg lb, QorNumExprArg ub)
    : QorExtractable(new (lb->getEnv()) QorNumRangeExprI(lb->getEnv(), lb.getImpl(), ub.getImpl())) {}

QorNumCollectionExprArg::QorNumCollectionExprArg(QorNumExprArg lb, double ub) : QorExtractable(nullptr) {
  QorEnvI* env = lb->getEnv();
  _impl = new (env) QorNumRangeExprI(env, lb.getImpl(), new (env) QorNumLinTermI(env, ub));
}

QorNumCollectionExprArg::QorNumCollectionExprArg(double lb, QorNumExprArg ub) : QorExtractable(nullptr) {
  QorEnvI* env = ub->getEnv();
  _impl = new (env) QorNumRangeExprI(env, new (env) QorNumLinTermI(env, lb), ub.getImpl());
}

QorSymbolIndex QorSymbolCollectionExprGenerator::getIndex() const {
  if (!_impl) throw QorEmptyHandleException("Using empty QorSymbolCollectionExprGenerator handle.");
  return QorSymbolIndex(_impl->getIndex());
}
