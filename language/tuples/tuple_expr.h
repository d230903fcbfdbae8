// Tuple-valued expressions: the abstract base, the constant tuple, and the
// tuple object the constant holds (never registered with its collection).
#pragma once

#include <iosfwd>

#include "language/tuples/tuple_object.h"
#include "modelling/constraints/constraint.h"
#include "modelling/objects/symbol_expr.h"

// A tuple object owned by an expression or an evaluation: no registration.
class QorEvalTupleI : public QorTupleI {
 public:
  QorEvalTupleI(QorEnvI* env, QorTupleCollectionI* collection, long index) : QorTupleI(env, collection, index, 0) {}
  ~QorEvalTupleI() override { _collection = nullptr; }
  bool isEnvAllocated() const override { return false; }
  QorTupleI* makeClone(QorEnvI* env) const override { return new (env) QorEvalTupleI(env, _collection, _index); }
};

class QorTupleExprI : public QorSchemaExprI {
  QOR_RTTI_DECL(QorTupleExprI, QorSchemaExprI)
  QOR_CP_HOOKS_DECL(QorTupleExprI)
 public:
  explicit QorTupleExprI(QorEnvI* env, const char* name = nullptr) : QorSchemaExprI(env, name) {}
  virtual bool isTupleIndex() const { return false; }
  virtual bool isTuplePattern() const { return false; }
};

class QorTupleConstI : public QorTupleExprI {
  QOR_RTTI_DECL(QorTupleConstI, QorTupleExprI)
  QOR_CP_HOOKS_DECL(QorTupleConstI)
 public:
  QorTupleConstI(QorEnvI* env, const QorTupleI* t);
  ~QorTupleConstI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorTupleI* getTuple() const { return _tuple; }

 private:
  QorTupleI* _tuple;
};

class QorIntExprArg;
class QorNumExprArg;
class QorIntCollectionExprArg;
class QorNumCollectionExprArg;
class QorSymbolCollectionExprArg;

// TEMPORARY: the modelling layer has no handle of symbol expressions yet.
class QorSymbolExprArg : public QorExtractable {
 public:
  QorSymbolExprArg(QorSymbolExprI* impl = nullptr) : QorExtractable(impl) {}
  QorSymbolExprI* getImpl() const { return static_cast<QorSymbolExprI*>(_impl); }
};

// Handle of a tuple expression argument; its accessors build the field
// accesses of the tuple by column name.
class QorTupleExprArg : public QorExtractable {
 public:
  QorTupleExprArg(QorTupleExprI* impl = nullptr) : QorExtractable(impl) {}
  QorTupleExprI* getImpl() const { return static_cast<QorTupleExprI*>(_impl); }

  QorIntExprArg getInt(const char* column) const;
  QorNumExprArg getNum(const char* column) const;
  QorSymbolExprArg getSymbol(const char* column) const;
  QorTupleExprArg getTuple(const char* column) const;
  QorIntCollectionExprArg getIntCollection(const char* column) const;
  QorNumCollectionExprArg getNumCollection(const char* column) const;
  QorSymbolCollectionExprArg getSymbolCollection(const char* column) const;
};

// Tuple comparisons of the modelling layer; an empty operand raises
// QorWrongUsage "Using empty handle".
QorConstraint operator==(QorTupleExprArg x, QorTupleExprArg y);
QorConstraint operator==(QorTupleExprArg x, QorTuple t);
QorConstraint operator!=(QorTupleExprArg x, QorTupleExprArg y);
QorConstraint operator!=(QorTupleExprArg x, QorTuple t);
