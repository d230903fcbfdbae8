// Handles that take any set expression where one is expected, and build a
// range expression from two bounds when a caller writes lo..hi.
#pragma once

#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "modelling/expr/num_expr.h"

class QorIntCollectionSubMapExpr;
class QorNumCollectionSubMapExpr;

class QorIntCollectionExprArg : public QorExtractable {
public:
  QorIntCollectionExprArg(QorIntCollectionExprI* impl = nullptr) : QorExtractable(impl) {}
  // The last level of an access into an array of integer sets, as it is.
  QorIntCollectionExprArg(QorIntCollectionSubMapExpr subMap);
  QorIntCollectionExprArg(QorIntExprArg lb, QorIntExprArg ub);
  QorIntCollectionExprArg(QorIntExprArg lb, long ub);
  QorIntCollectionExprArg(long lb, QorIntExprArg ub);
  QorIntCollectionExprI* getImpl() const { return static_cast<QorIntCollectionExprI*>(_impl); }
};

class QorNumCollectionExprArg : public QorExtractable {
public:
  QorNumCollectionExprArg(QorNumCollectionExprI* impl = nullptr) : QorExtractable(impl) {}
  QorNumCollectionExprArg(QorNumCollectionSubMapExpr subMap);
  QorNumCollectionExprArg(QorNumExprArg lb, QorNumExprArg ub);
  QorNumCollectionExprArg(QorNumExprArg lb, double ub);
  QorNumCollectionExprArg(double lb, QorNumExprArg ub);
  QorNumCollectionExprI* getImpl() const { return static_cast<QorNumCollectionExprI*>(_impl); }
};

// Any string set expression; there is no range of strings.
class QorSymbolCollectionExprArg : public QorExtractable {
public:
  QorSymbolCollectionExprArg(QorSymbolCollectionExprI* impl = nullptr) : QorExtractable(impl) {}
  QorSymbolCollectionExprI* getImpl() const { return static_cast<QorSymbolCollectionExprI*>(_impl); }
};

// Handles of the generators over set expressions; no use is taken.
class QorIntCollectionExprGenerator {
public:
  QorIntCollectionExprGenerator(QorIntCollectionExprGeneratorI* impl = nullptr) : _impl(impl) {}
  QorIntCollectionExprGeneratorI* getImpl() const { return _impl; }
  QorIntIndex getIndex() const { return QorIntIndex(_impl->getIndex()); }

private:
  QorIntCollectionExprGeneratorI* _impl;
};

class QorNumCollectionExprGenerator {
public:
  QorNumCollectionExprGenerator(QorNumCollectionExprGeneratorI* impl = nullptr) : _impl(impl) {}
  QorNumCollectionExprGeneratorI* getImpl() const { return _impl; }
  QorNumIndex getIndex() const { return QorNumIndex(_impl->getIndex()); }

private:
  QorNumCollectionExprGeneratorI* _impl;
};

class QorSymbolCollectionExprGenerator {
public:
  QorSymbolCollectionExprGenerator(QorSymbolCollectionExprGeneratorI* impl = nullptr) : _impl(impl) {}
  QorSymbolCollectionExprGeneratorI* getImpl() const { return _impl; }
  // Raises QorEmptyHandleException on an empty handle.
  QorSymbolIndex getIndex() const;

private:
  QorSymbolCollectionExprGeneratorI* _impl;
};
