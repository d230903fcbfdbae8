// Handles that take any set expression where one is expected, and build a
// range expression from two bounds when a caller writes lo..hi.
#pragma once

#include "language/tuples/set_exprs.h"
#include "modelling/expr/num_expr.h"

class QorIntCollectionExprArg : public QorExtractable {
public:
  QorIntCollectionExprArg(QorIntCollectionExprI* impl = nullptr) : QorExtractable(impl) {}
  QorIntCollectionExprArg(QorIntExprArg lb, QorIntExprArg ub);
  QorIntCollectionExprArg(QorIntExprArg lb, long ub);
  QorIntCollectionExprArg(long lb, QorIntExprArg ub);
  QorIntCollectionExprI* getImpl() const { return static_cast<QorIntCollectionExprI*>(_impl); }
};

class QorNumCollectionExprArg : public QorExtractable {
public:
  QorNumCollectionExprArg(QorNumCollectionExprI* impl = nullptr) : QorExtractable(impl) {}
  QorNumCollectionExprArg(QorNumExprArg lb, QorNumExprArg ub);
  QorNumCollectionExprArg(QorNumExprArg lb, double ub);
  QorNumCollectionExprArg(double lb, QorNumExprArg ub);
  QorNumCollectionExprI* getImpl() const { return static_cast<QorNumCollectionExprI*>(_impl); }
};
