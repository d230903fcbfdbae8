// Expressions whose value is an object (a symbol, a tuple, a set of them),
// and the constraints that compare two of them or one with a constant.
#pragma once

#include <iosfwd>

#include "modelling/constraints/constraint.h"
#include "modelling/objects/extractable.h"

class QorAnyExprI : public QorExtractableI {
  QOR_RTTI_DECL(QorAnyExprI, QorExtractableI)
  QOR_CP_HOOKS_DECL(QorAnyExprI)
 public:
  explicit QorAnyExprI(QorEnvI* env, const char* name = nullptr) : QorExtractableI(env, name), _used(0) {}

  bool isRefCountedExpr() const override { return true; }
  // Gives up one use; destroys the node when none is left.
  void end() override;
  bool hasNongroundType() const override { return false; }
  bool isGround() const override { return false; }
  bool isDecisionExpr() const override { return false; }
  bool isAnyExpr() const override { return true; }
  void resetExprUsed() override { _used = 0; }
  long getExprUsed() const override { return _used; }
  // Nothing while the environment ends; otherwise end().
  virtual void release();

  void incrExprUsed() { ++_used; }
  void decrExprUsed() { --_used; }

 protected:
  long _used;
};

// Gives up one use held by a parent or handle: nothing while the environment
// ends, otherwise the expression's own release.
void QorReleaseAnyExpr(QorEnvI* env, QorAnyExprI* e);

class QorAnyEqI : public QorConstraintI {
  QOR_RTTI_DECL(QorAnyEqI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorAnyEqI)
 public:
  QorAnyEqI(QorEnvI* env, QorAnyExprI* left, QorAnyExprI* right, const char* name = nullptr);
  ~QorAnyEqI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  QorAnyExprI* getLeft() const { return _left; }
  QorAnyExprI* getRight() const { return _right; }

 private:
  QorAnyExprI* _left;
  QorAnyExprI* _right;
};

class QorAnyNeqI : public QorConstraintI {
  QOR_RTTI_DECL(QorAnyNeqI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorAnyNeqI)
 public:
  QorAnyNeqI(QorEnvI* env, QorAnyExprI* left, QorAnyExprI* right, const char* name = nullptr);
  ~QorAnyNeqI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  QorAnyExprI* getLeft() const { return _left; }
  QorAnyExprI* getRight() const { return _right; }

 private:
  QorAnyExprI* _left;
  QorAnyExprI* _right;
};

// The constant is an object (symbol, tuple, tuple set) the constraint does
// not own and never reads.
class QorAnyEqCstI : public QorConstraintI {
  QOR_RTTI_DECL(QorAnyEqCstI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorAnyEqCstI)
 public:
  QorAnyEqCstI(QorEnvI* env, QorAnyExprI* expr, void* constant, const char* name = nullptr);
  ~QorAnyEqCstI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  QorAnyExprI* getExpr() const { return _expr; }
  void* getConstant() const { return _constant; }

 private:
  QorAnyExprI* _expr;
  void* _constant;
};

class QorAnyNeqCstI : public QorConstraintI {
  QOR_RTTI_DECL(QorAnyNeqCstI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorAnyNeqCstI)
 public:
  QorAnyNeqCstI(QorEnvI* env, QorAnyExprI* expr, void* constant, const char* name = nullptr);
  ~QorAnyNeqCstI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  QorAnyExprI* getExpr() const { return _expr; }
  void* getConstant() const { return _constant; }

 private:
  QorAnyExprI* _expr;
  void* _constant;
};
