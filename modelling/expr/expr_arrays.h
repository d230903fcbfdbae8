// Arrays of variables and expressions (handles over extractable arrays).
#pragma once

#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable_array.h"

class QorNumVarArray : public QorExtractableArray {
 public:
  QorNumVarArray(QorArrayI* impl = nullptr) : QorExtractableArray(impl) {}
  QorNumVarArray(const QorEnv& env, long n = 0) : QorExtractableArray(env, n) {}
  // n variables [lb, ub] of the type.
  QorNumVarArray(const QorEnv& env, long n, double lb, double ub, QorNumVarType type = QORFLOAT);
  QorNumVarI* get(long i) const { return static_cast<QorNumVarI*>((*this)[i]); }
  QorNumVar operator()(long i) const { return QorNumVar(get(i)); }
  void add(QorNumVar v) { QorExtractableArray::add(QorExtractable(v.getImpl())); }
  // Sets every variable's bounds without its own notice, then one array notice.
  void setBounds(QorNumArray lbs, QorNumArray ubs);
};

class QorIntVarArray : public QorNumVarArray {
 public:
  QorIntVarArray(QorArrayI* impl = nullptr) : QorNumVarArray(impl) {}
  QorIntVarArray(const QorEnv& env, long n = 0) : QorNumVarArray(env, n) {}
  QorIntVarArray(const QorEnv& env, long n, long lb, long ub);
  QorIntVar operator()(long i) const { return QorIntVar(get(i)); }
};

class QorNumExprArray : public QorExtractableArray {
 public:
  QorNumExprArray(QorArrayI* impl = nullptr) : QorExtractableArray(impl) {}
  QorNumExprArray(const QorEnv& env, long n = 0) : QorExtractableArray(env, n) {}
  QorNumExprI* get(long i) const { return static_cast<QorNumExprI*>((*this)[i]); }
  void add(QorNumExprArg e) { QorExtractableArray::add(QorExtractable(e.getImpl())); }
  // One more use of every element; and back.
  void lockExprs() const;
  void releaseExprs() const;
};

class QorIntExprArray : public QorNumExprArray {
 public:
  QorIntExprArray(QorArrayI* impl = nullptr) : QorNumExprArray(impl) {}
  QorIntExprArray(const QorEnv& env, long n = 0) : QorNumExprArray(env, n) {}
  QorIntExprI* get(long i) const { return static_cast<QorIntExprI*>((*this)[i]); }
};
