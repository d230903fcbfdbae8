// Decision expressions: named expressions that stand for another expression
// (a "dexpr" of the language, scalar or an item of an indexed one). Solvers
// and the evaluator see through them to the wrapped expression.
#pragma once

#include "modelling/expr/num_expr.h"
#include "modelling/objects/typed_value.h"

// Index values of an item: owned copies, one use held of each object value.
class QorDExprIndexValues {
 public:
  QorDExprIndexValues() = default;
  void assign(QorEnvI* env, const QorObjectBase* values, long n);
  void release(QorEnvI* env);
  long getSize() const { return _size; }
  const QorObjectBase& operator[](long i) const { return _values[i]; }
  const QorObjectBase* data() const { return _values; }

 private:
  QorObjectBase* _values = nullptr;
  long _size = 0;
};

class QorIntDExprI : public QorIntExprI {
  QOR_RTTI_DECL(QorIntDExprI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorIntDExprI)
 public:
  // A scalar decision expression: one use of expr taken.
  QorIntDExprI(QorEnvI* env, QorIntExprI* expr, const char* name);
  // An array item made for the given index values (copied).
  QorIntDExprI(QorEnvI* env, QorIntExprI* expr, const QorObjectBase* indices, long n, const char* name);
  ~QorIntDExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  bool isDExpr() const override { return true; }
  double eval(QorAlgorithm alg) const override;

  QorIntExprI* getExpr() const { return _expr; }
  const QorDExprIndexValues& getIndexValues() const { return _indexValues; }
  void* getOwnerArray() const { return _ownerArray; }
  void setOwnerArray(void* owner) { _ownerArray = owner; }

 private:
  QorIntExprI* _expr;
  QorDExprIndexValues _indexValues;
  void* _ownerArray = nullptr;
};

class QorNumDExprI : public QorNumExprI {
  QOR_RTTI_DECL(QorNumDExprI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorNumDExprI)
 public:
  QorNumDExprI(QorEnvI* env, QorNumExprI* expr, const char* name);
  QorNumDExprI(QorEnvI* env, QorNumExprI* expr, const QorObjectBase* indices, long n, const char* name);
  ~QorNumDExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  bool isDExpr() const override { return true; }
  double eval(QorAlgorithm alg) const override;

  QorNumExprI* getExpr() const { return _expr; }
  const QorDExprIndexValues& getIndexValues() const { return _indexValues; }
  void* getOwnerArray() const { return _ownerArray; }
  void setOwnerArray(void* owner) { _ownerArray = owner; }

 private:
  QorNumExprI* _expr;
  QorDExprIndexValues _indexValues;
  void* _ownerArray = nullptr;
};

// The wrapped expression of a decision expression of either class, or null.
QorNumExprI* QorDExprBody(const QorExtractableI* e);
