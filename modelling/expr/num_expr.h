// Numeric and integer expression nodes: use counting, ending, conversions;
// the uncounted temporaries and the counted handles.
#pragma once

#include "modelling/objects/extractable.h"

class QorNumLinTermI;
class QorIntLinTermI;
class QorNumLinExprTermI;
class QorNumQuadExprTermI;
class QorNumVarI;

class QorNumExprI : public QorExtractableI {
  QOR_RTTI_DECL(QorNumExprI, QorExtractableI)
  QOR_CP_HOOKS_DECL(QorNumExprI)
 public:
  explicit QorNumExprI(QorEnvI* env, const char* name = nullptr) : QorExtractableI(env, name), _used(0) {}

  bool isRefCountedExpr() const override { return true; }
  // Gives up one use; destroys the node when none is left.
  void end() override;
  bool isNumExpr() const override { return true; }
  void resetExprUsed() override { _used = 0; }
  long getExprUsed() const override { return _used; }

  virtual QorNumExprI* copy() { return this; }
  // Nothing while the environment ends; otherwise end().
  virtual void release();
  virtual QorNumLinTermI* toNumLinTermI();
  virtual bool isInteger() const { return false; }
  virtual double eval(QorAlgorithm alg) const = 0;
  virtual double getNumConstant() const { return 0; }

  // Use counting without destruction.
  void incrExprUsed() { ++_used; }
  void decrExprUsed() { --_used; }

 protected:
  long _used;
};

class QorIntExprI : public QorNumExprI {
  QOR_RTTI_DECL(QorIntExprI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorIntExprI)
 public:
  explicit QorIntExprI(QorEnvI* env, const char* name = nullptr) : QorNumExprI(env, name) {}
  QorNumExprI* copy() override { return intCopy(); }
  bool isInteger() const override { return true; }
  virtual QorIntExprI* intCopy() { return this; }
  virtual QorIntLinTermI* toIntLinTermI();
};

// Gives up one use of a node held by a parent or handle: nothing while the
// environment ends, otherwise the node's own release.
void QorReleaseExpr(QorEnvI* env, QorNumExprI* e);

// ---------------------------------------------------------------------------
// Temporaries (uncounted) and counted handles
// ---------------------------------------------------------------------------

class QorNumExprArg : public QorExtractable {
 public:
  QorNumExprArg(QorNumExprI* impl = nullptr) : QorExtractable(impl) {}
  QorNumExprI* getImpl() const { return static_cast<QorNumExprI*>(_impl); }
  QorNumExprI* operator->() const { return getImpl(); }
  // Constant of a linear expression (raises NonLinearExpression otherwise).
  double getNumConstant() const;
  // True for a sum of either kind with no term and no part.
  bool isConstant() const;
};

class QorIntExprArg : public QorNumExprArg {
 public:
  QorIntExprArg(QorIntExprI* impl = nullptr) : QorNumExprArg(impl) {}
  QorIntExprI* getImpl() const { return static_cast<QorIntExprI*>(_impl); }
  QorIntExprI* operator->() const { return getImpl(); }
};

class QorEnv;

class QorNumExpr : public QorNumExprArg {
 public:
  class NonLinearExpression : public QorException {
   public:
    explicit NonLinearExpression(const QorNumExprI* e)
        : QorException("Constant part cannot be set or queried", 0), _expr(e) {}
    void print(std::ostream& os) const override;
    const QorNumExprI* getExpression() const { return _expr; }

   private:
    const QorNumExprI* _expr;
  };

  QorNumExpr() : QorNumExprArg(nullptr) {}
  // Holds node without adding a use.
  QorNumExpr(QorNumExprI* node) : QorNumExprArg(node) {}
  // Holds the temporary's node and adds one use.
  QorNumExpr(const QorNumExprArg& arg);
  QorNumExpr(const QorEnv& env, double c);

  QorNumExpr& operator+=(double c);
  QorNumExpr& operator-=(double c);
  QorNumExpr& operator*=(double c);
  QorNumExpr& operator/=(double c);
  QorNumExpr& operator+=(const QorNumExprArg& a);
  QorNumExpr& operator-=(const QorNumExprArg& a);

  QorNumExpr getClone() const;
  // Gives up the handle's use and empties it.
  void end();
};

class QorIntExpr : public QorIntExprArg {
 public:
  // Integer sum arithmetic left the range of +-(2^53 - 1).
  class QorOverflowOccurred : public QorException {
   public:
    explicit QorOverflowOccurred(const char* message) : QorException(message, 0) {}
  };

  QorIntExpr() : QorIntExprArg(nullptr) {}
  QorIntExpr(QorIntExprI* node) : QorIntExprArg(node) {}
  QorIntExpr(const QorIntExprArg& arg);
  QorIntExpr(const QorEnv& env, long c);

  QorIntExpr& operator+=(long c);
  QorIntExpr& operator-=(long c);
  QorIntExpr& operator*=(long c);
  QorIntExpr& operator+=(const QorIntExprArg& a);
  QorIntExpr& operator-=(const QorIntExprArg& a);
  void end();
};

// Raises QorEmptyHandleException for null, NonLinearExpression unless e is a
// linear sum of either kind without parts.
void QorTestIsLinear(const QorNumExprI* e);
