// Set-valued expressions whose value is a stored collection, or the interval
// between two scalar bounds. Their values come from the model evaluator.
#pragma once

#include "modelling/collections/collection.h"
#include "modelling/expr/conversion.h"
#include "modelling/objects/symbol_expr.h"

class QorIntCollectionConstI : public QorIntCollectionExprI {
  QOR_RTTI_DECL(QorIntCollectionConstI, QorIntCollectionExprI)
  QOR_CP_HOOKS_DECL(QorIntCollectionConstI)
public:
  // With ownsCollection set, the expression deletes the collection at its end.
  QorIntCollectionConstI(QorEnvI* env, QorIntCollectionI* collection, long ownsCollection);
  ~QorIntCollectionConstI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  bool isInteger() const override { return true; }
  double eval(QorAlgorithm alg) const override;
  QorIntCollectionI* getCollection() const { return _collection; }
  long ownsCollection() const { return _ownsCollection; }

private:
  QorIntCollectionI* _collection;
  long _ownsCollection;
};

class QorNumCollectionConstI : public QorNumCollectionExprI {
  QOR_RTTI_DECL(QorNumCollectionConstI, QorNumCollectionExprI)
  QOR_CP_HOOKS_DECL(QorNumCollectionConstI)
public:
  QorNumCollectionConstI(QorEnvI* env, QorNumCollectionI* collection, long ownsCollection);
  ~QorNumCollectionConstI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  double eval(QorAlgorithm alg) const override;
  QorNumCollectionI* getCollection() const { return _collection; }
  long ownsCollection() const { return _ownsCollection; }

private:
  QorNumCollectionI* _collection;
  long _ownsCollection;
};

class QorIntRangeExprI : public QorIntCollectionExprI {
  QOR_RTTI_DECL(QorIntRangeExprI, QorIntCollectionExprI)
  QOR_CP_HOOKS_DECL(QorIntRangeExprI)
public:
  // Holds one use of each bound.
  QorIntRangeExprI(QorEnvI* env, QorIntExprI* lowerBound, QorIntExprI* upperBound);
  ~QorIntRangeExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  bool isInteger() const override { return true; }
  double eval(QorAlgorithm alg) const override;
  QorIntExprI* getLowerBound() const { return _lowerBound; }
  QorIntExprI* getUpperBound() const { return _upperBound; }

private:
  QorIntExprI* _lowerBound;
  QorIntExprI* _upperBound;
};

class QorNumRangeExprI : public QorNumCollectionExprI {
  QOR_RTTI_DECL(QorNumRangeExprI, QorNumCollectionExprI)
  QOR_CP_HOOKS_DECL(QorNumRangeExprI)
public:
  QorNumRangeExprI(QorEnvI* env, QorNumExprI* lowerBound, QorNumExprI* upperBound);
  ~QorNumRangeExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  double eval(QorAlgorithm alg) const override;
  QorNumExprI* getLowerBound() const { return _lowerBound; }
  QorNumExprI* getUpperBound() const { return _upperBound; }

private:
  QorNumExprI* _lowerBound;
  QorNumExprI* _upperBound;
};

// An integer range standing where an integer set is expected.
class QorIntRangeAsIntSetExprI : public QorIntRangeExprI {
  QOR_RTTI_DECL(QorIntRangeAsIntSetExprI, QorIntRangeExprI)
  QOR_CP_HOOKS_DECL(QorIntRangeAsIntSetExprI)
public:
  QorIntRangeAsIntSetExprI(QorEnvI* env, QorIntRangeExprI* source);
  ~QorIntRangeAsIntSetExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& out) const override;
  QorIntRangeExprI* getSourceRange() const { return _sourceRange; }

private:
  QorIntRangeExprI* _sourceRange;
};

// A stored set of symbols standing as a set expression.
class QorSymbolCollectionConstI : public QorSymbolCollectionExprI {
  QOR_RTTI_DECL(QorSymbolCollectionConstI, QorSymbolCollectionExprI)
  QOR_CP_HOOKS_DECL(QorSymbolCollectionConstI)
public:
  QorSymbolCollectionConstI(QorEnvI* env, QorAnyCollectionI* collection, long ownsCollection);
  ~QorSymbolCollectionConstI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  QorAnyCollectionI* getCollection() const { return _collection; }
  long ownsCollection() const { return _ownsCollection; }

private:
  QorAnyCollectionI* _collection;
  long _ownsCollection;
};

// The stored set of a constant set expression ({1, 2} written in the model),
// with the item kind of its values (IntCollection, NumCollection or
// SymbolCollection); null for any other object.
QorDataCollectionI* QorConstantCollectionOf(const QorExtractableI* x, uint32_t* kind);
