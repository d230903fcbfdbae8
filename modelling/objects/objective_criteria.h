// Multi-criterion expressions: the criteria of a lexicographic objective with
// their optional weights, priorities and tolerances.
#pragma once

#include <ostream>

#include "modelling/expr/expr_arrays.h"
#include "modelling/objects/objective.h"

class QorMultiCriterionExprI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorMultiCriterionExprI, QorRttiEnvObjectI)
 public:
  enum Type { StaticLex = 0, DynamicLex = 1 };

  // Keeps exprs itself (no copy) and takes one use of each element.
  QorMultiCriterionExprI(QorEnvI* env, QorNumExprArray exprs, Type type, const char* name = nullptr);
  // The same; each other array that is not an empty handle is stored itself.
  QorMultiCriterionExprI(QorEnvI* env, QorNumExprArray exprs, Type type, QorNumArray weights, QorIntArray priorities,
                         QorNumArray absTols, QorNumArray relTols, const char* name = nullptr);
  ~QorMultiCriterionExprI() override;

  void setName(const char* name);
  const char* getName() const { return _name; }
  Type getType() const { return (Type)_type; }

  virtual long getNumCriteria() const;
  // No index check: callers keep i below getNumCriteria().
  virtual QorNumExprI* getCriterion(long i) const;
  virtual QorNumExprArray getExprs() const { return _exprs; }
  virtual QorNumArray getWeights() const { return _weights; }
  virtual QorIntArray getPriorities() const { return _priorities; }
  virtual QorNumArray getAbsTols() const { return _absTols; }
  virtual QorNumArray getRelTols() const { return _relTols; }
  virtual void display(std::ostream& os) const;
  // Same type and expressions (one more use each), copies of the other arrays, no name.
  virtual QorMultiCriterionExprI* duplicate(QorEnvI* env) const;
  // Clones of the expressions in env, copies of the other arrays, no name.
  virtual QorMultiCriterionExprI* makeClone(QorEnvI* env) const;
  // The expression array; raises when there is none.
  virtual QorNumExprArray getOrMakeExprs() const;
  virtual bool isKal() const { return false; }

 private:
  int _type;
  char* _name;
  QorNumExprArray _exprs;
  QorNumArray _weights;
  QorIntArray _priorities;
  QorNumArray _absTols;
  QorNumArray _relTols;
};

class QorMultiCriterionExpr {
 public:
  QorMultiCriterionExpr(QorMultiCriterionExprI* impl = nullptr) : _impl(impl) {}
  // Both copy the arrays given (same allocator) and build over the copies.
  QorMultiCriterionExpr(const QorEnv& env, QorNumExprArray exprs, QorMultiCriterionExprI::Type type,
                        const char* name = nullptr);
  QorMultiCriterionExpr(const QorEnv& env, QorMultiCriterionExprI::Type type, QorNumExprArray exprs,
                        QorNumArray weights, QorIntArray priorities, QorNumArray absTols, QorNumArray relTols,
                        const char* name = nullptr);
  QorMultiCriterionExprI* getImpl() const { return _impl; }
  // Deletes the implementation.
  void end();

 private:
  QorMultiCriterionExprI* _impl;
};

std::ostream& operator<<(std::ostream& os, const QorMultiCriterionExpr& e);

QorMultiCriterionExpr QorStaticLex(const QorEnv& env, QorNumExprArray exprs, const char* name = nullptr);
QorMultiCriterionExpr QorStaticLex(const QorEnv& env, QorNumExprArray exprs, QorNumArray weights,
                                   QorIntArray priorities, QorNumArray absTols, QorNumArray relTols,
                                   const char* name = nullptr);
QorMultiCriterionExpr QorStaticLex(const QorEnv& env, const QorNumExprArg& e1);
QorMultiCriterionExpr QorStaticLex(const QorEnv& env, const QorNumExprArg& e1, const QorNumExprArg& e2);
QorMultiCriterionExpr QorStaticLex(const QorEnv& env, const QorNumExprArg& e1, const QorNumExprArg& e2,
                                   const QorNumExprArg& e3);
QorMultiCriterionExpr QorStaticLex(const QorEnv& env, const QorNumExprArg& e1, const QorNumExprArg& e2,
                                   const QorNumExprArg& e3, const QorNumExprArg& e4);
QorMultiCriterionExpr QorDynamicLex(const QorEnv& env, QorNumExprArray exprs, const char* name = nullptr);

// Objectives over criteria; the objective keeps its own duplicate of them.
QorObjective QorMinimize(const QorEnv& env, const QorMultiCriterionExpr& criteria, const char* name = nullptr);
QorObjective QorMaximize(const QorEnv& env, const QorMultiCriterionExpr& criteria, const char* name = nullptr);
