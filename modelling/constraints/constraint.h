// Constraint base, constant constraints, constraint handles and arrays.
#pragma once

#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable_array.h"

class QorConstraintI : public QorIntExprI {
  QOR_RTTI_DECL(QorConstraintI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorConstraintI)
 public:
  typedef void* (*AddToCPHook)(QorAlgorithm, const QorConstraintI*, void*);
  inline static AddToCPHook _addToCP = nullptr;
  inline static AddToCPHook _removeFromCP = nullptr;

  explicit QorConstraintI(QorEnvI* env, const char* name = nullptr) : QorIntExprI(env, name) {}

  bool isRefCountedExpr() const override { return false; }
  // Removal from everything and destruction, whatever the use count.
  void end() override { QorExtractableI::end(); }
  void* whenAddedToCP(QorAlgorithm alg, void* data) const override;
  void* whenRemovedFromCP(QorAlgorithm alg, void* data) const override;
  bool isConstraint() const override { return true; }
  void release() override {}
  double eval(QorAlgorithm alg) const override;
  virtual QorConstraintI* getInnerConstraint() const { return const_cast<QorConstraintI*>(this); }
  virtual bool hasEditableBounds() const { return false; }
};

class QorConstConstraintI : public QorConstraintI {
  QOR_RTTI_DECL(QorConstConstraintI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorConstConstraintI)
 public:
  QorConstConstraintI(QorEnvI* env, long value) : QorConstraintI(env), _value(value) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  virtual bool isTrue() const { return _value != 0; }
  long getValue() const { return _value; }

 private:
  long _value;
};

class QorConstraint : public QorIntExprArg {
 public:
  QorConstraint(QorConstraintI* impl = nullptr) : QorIntExprArg(impl) {}
  QorConstraintI* getImpl() const { return static_cast<QorConstraintI*>(_impl); }
  QorConstraintI* operator->() const { return getImpl(); }
};

class QorConstraintArray : public QorExtractableArray {
 public:
  QorConstraintArray(QorArrayI* impl = nullptr) : QorExtractableArray(impl) {}
  QorConstraintArray(const QorEnv& env, long n = 0) : QorExtractableArray(env, n) {}
  // n must equal the number of constraints given (1 to 10).
  template <class... More>
  QorConstraintArray(const QorEnv& env, long n, QorConstraint c1, More... more) : QorExtractableArray(nullptr) {
    static_assert(sizeof...(More) < 10, "at most ten constraints");
    constexpr long k = 1 + sizeof...(More);
    if (n != k) wrongConstraintCount(k);
    *this = QorConstraintArray(env, 0);
    add(QorExtractable(c1.getImpl()));
    (add(QorExtractable(QorConstraint(more).getImpl())), ...);
  }
  QorConstraintI* get(long i) const { return static_cast<QorConstraintI*>((*this)[i]); }

 private:
  [[noreturn]] static void wrongConstraintCount(long k);
};
