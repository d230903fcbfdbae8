// Field accesses of tuple expressions (t.cost): scalar cells of integers,
// floats, strings and tuples, and set-valued cells of integer, float and
// string sets. Values come from the model evaluator.
#pragma once

#include <iosfwd>

#include "language/tuples/tuple_expr.h"
#include "modelling/collections/collection.h"
#include "modelling/expr/conversion.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/symbol_expr.h"

class QorSymbolI;

class QorIntTupleCellExprI : public QorIntExprI {
  QOR_RTTI_DECL(QorIntTupleCellExprI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorIntTupleCellExprI)
 public:
  // Holds one use of tuple; null tuple or column raise QorWrongUsage.
  QorIntTupleCellExprI(QorEnvI* env, QorTupleExprI* tuple, QorSymbolI* column);
  ~QorIntTupleCellExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  // The value the evaluator holds for this cell (its node must exist and be bound).
  double eval(QorAlgorithm alg) const override;
  QorTupleExprI* getTuple() const { return _tuple; }
  QorSymbolI* getColumn() const { return _column; }
  const char* getColumnName() const;

 private:
  QorTupleExprI* _tuple;
  QorSymbolI* _column;
};

class QorNumTupleCellExprI : public QorNumExprI {
  QOR_RTTI_DECL(QorNumTupleCellExprI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorNumTupleCellExprI)
 public:
  QorNumTupleCellExprI(QorEnvI* env, QorTupleExprI* tuple, QorSymbolI* column);
  ~QorNumTupleCellExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  double eval(QorAlgorithm alg) const override;
  QorTupleExprI* getTuple() const { return _tuple; }
  QorSymbolI* getColumn() const { return _column; }
  const char* getColumnName() const;

 private:
  QorTupleExprI* _tuple;
  QorSymbolI* _column;
};

class QorSymbolTupleCellExprI : public QorSymbolExprI {
  QOR_RTTI_DECL(QorSymbolTupleCellExprI, QorSymbolExprI)
  QOR_CP_HOOKS_DECL(QorSymbolTupleCellExprI)
 public:
  QorSymbolTupleCellExprI(QorEnvI* env, QorTupleExprI* tuple, QorSymbolI* column);
  ~QorSymbolTupleCellExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  QorTupleExprI* getTuple() const { return _tuple; }
  QorSymbolI* getColumn() const { return _column; }
  const char* getColumnName() const;

 private:
  QorTupleExprI* _tuple;
  QorSymbolI* _column;
};

// A field that holds a tuple; its schema is the column's tuple schema.
class QorTupleTupleCellExprI : public QorTupleExprI {
  QOR_RTTI_DECL(QorTupleTupleCellExprI, QorTupleExprI)
  QOR_CP_HOOKS_DECL(QorTupleTupleCellExprI)
 public:
  QorTupleTupleCellExprI(QorEnvI* env, QorTupleExprI* tuple, QorSymbolI* column);
  ~QorTupleTupleCellExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  virtual void setKeyProperty(long flag) { _keyProperty = flag; }
  long getKeyProperty() const { return _keyProperty; }
  QorTupleExprI* getTuple() const { return _tuple; }
  QorSymbolI* getColumn() const { return _column; }
  const char* getColumnName() const;

 private:
  QorTupleExprI* _tuple;
  QorSymbolI* _column;
  long _keyProperty;
};

// Set-valued fields.
class QorIntCollectionTupleCellExprI : public QorIntCollectionExprI {
  QOR_RTTI_DECL(QorIntCollectionTupleCellExprI, QorIntCollectionExprI)
  QOR_CP_HOOKS_DECL(QorIntCollectionTupleCellExprI)
 public:
  QorIntCollectionTupleCellExprI(QorEnvI* env, QorTupleExprI* tuple, QorSymbolI* column);
  ~QorIntCollectionTupleCellExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  double eval(QorAlgorithm alg) const override;
  QorTupleExprI* getTuple() const { return _tuple; }
  QorSymbolI* getColumn() const { return _column; }
  const char* getColumnName() const;

 private:
  QorTupleExprI* _tuple;
  QorSymbolI* _column;
};

class QorNumCollectionTupleCellExprI : public QorNumCollectionExprI {
  QOR_RTTI_DECL(QorNumCollectionTupleCellExprI, QorNumCollectionExprI)
  QOR_CP_HOOKS_DECL(QorNumCollectionTupleCellExprI)
 public:
  QorNumCollectionTupleCellExprI(QorEnvI* env, QorTupleExprI* tuple, QorSymbolI* column);
  ~QorNumCollectionTupleCellExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  double eval(QorAlgorithm alg) const override;
  QorTupleExprI* getTuple() const { return _tuple; }
  QorSymbolI* getColumn() const { return _column; }
  const char* getColumnName() const;

 private:
  QorTupleExprI* _tuple;
  QorSymbolI* _column;
};

class QorSymbolCollectionTupleCellExprI : public QorSymbolCollectionExprI {
  QOR_RTTI_DECL(QorSymbolCollectionTupleCellExprI, QorSymbolCollectionExprI)
  QOR_CP_HOOKS_DECL(QorSymbolCollectionTupleCellExprI)
 public:
  QorSymbolCollectionTupleCellExprI(QorEnvI* env, QorTupleExprI* tuple, QorSymbolI* column);
  ~QorSymbolCollectionTupleCellExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  QorTupleExprI* getTuple() const { return _tuple; }
  QorSymbolI* getColumn() const { return _column; }
  const char* getColumnName() const;

 private:
  QorTupleExprI* _tuple;
  QorSymbolI* _column;
};
