// Small constraint objects that tie an auxiliary column to a term: made by the
// column extractor when a constraint or a non-linear term is used as a value,
// turned by the logical extractor into indicator rows, general constraints or
// rows. Index cells are the solver object's live column indexes.
#pragma once

#include <iosfwd>

#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"

class QorExprPiecewiseLinearI;

// Shared boilerplate of the ten classes: type information, engine hooks and
// the overrides every one of them gives.
#define QOR_AUX_CONSTRAINT_DECL(X)                                  \
  QOR_RTTI_DECL(X, QorConstraintI)                                  \
  QOR_CP_HOOKS_DECL(X)                                              \
 public:                                                            \
  QorExtractableI* makeClone(QorEnvI* env) const override;          \
  void atRemove(QorExtractableI* = nullptr, void* = nullptr) override {} \
  void visitSubExtractables(QorExtractableVisitor* v) override;     \
  void display(std::ostream& os) const override;

// The 0-1 column `indvar` is 1 exactly when lb <= expr <= ub.
class QorRangeIndicatorI : public QorConstraintI {
  QOR_AUX_CONSTRAINT_DECL(QorRangeIndicatorI)
 public:
  // Takes over one reference on expr.
  QorRangeIndicatorI(QorEnvI* env, int* indvar, QorNumVar var, double lb, QorNumLinTermI* expr, double ub,
                     const char* name = nullptr);
  ~QorRangeIndicatorI() override;
  int* getIndVar() const { return indvar; }
  QorNumVarI* getVar() const { return var; }
  double getLB() const { return lb; }
  double getUB() const { return ub; }
  QorNumLinTermI* getExpr() const { return expr; }

  int* indvar;
  QorNumVarI* var;
  double lb;
  QorNumLinTermI* expr;
  double ub;
};

// One way only: when the 0-1 column `indvar` is 1, lb <= expr <= ub. Two of
// them stand for a range indicator whose row has no usable bounds, where the
// library cannot force the row's failure from the column's 0.
class QorOneWayIndicatorI : public QorConstraintI {
  QOR_AUX_CONSTRAINT_DECL(QorOneWayIndicatorI)
 public:
  // Takes over one reference on expr.
  QorOneWayIndicatorI(QorEnvI* env, int* indvar, double lb, QorNumLinTermI* expr, double ub,
                      const char* name = nullptr);
  ~QorOneWayIndicatorI() override;
  int* indvar;
  double lb;
  QorNumLinTermI* expr;
  double ub;
};

// The 0-1 column `indvar` is 1 exactly when the comparison holds.
#define QOR_COMPARISON_INDICATOR(X, C)                                                  \
  class X : public QorConstraintI {                                                     \
    QOR_AUX_CONSTRAINT_DECL(X)                                                          \
   public:                                                                              \
    X(QorEnvI* env, int* indvar, C* constraint, const char* name = nullptr)             \
        : QorConstraintI(env, name), indvar(indvar), constraint(constraint) {}          \
    int* getIndVar() const { return indvar; }                                           \
    C* getConstraint() const { return constraint; }                                     \
    int* indvar;                                                                        \
    C* constraint;                                                                      \
  };

QOR_COMPARISON_INDICATOR(QorNumEqIndicatorI, QorNumEqI)
QOR_COMPARISON_INDICATOR(QorNumGeIndicatorI, QorNumGeI)
QOR_COMPARISON_INDICATOR(QorNumLeIndicatorI, QorNumLeI)

// Keeps an object alive with the records that hold it; ends it when destroyed.
class QorNoExtractI : public QorConstraintI {
  QOR_AUX_CONSTRAINT_DECL(QorNoExtractI)
 public:
  QorNoExtractI(QorEnvI* env, QorExtractable obj, const char* name = nullptr)
      : QorConstraintI(env, name), obj(obj.getImpl()) {}
  ~QorNoExtractI() override;
  QorExtractableI* getObj() const { return obj; }
  QorExtractableI* obj;
};

// The value column `pwlvar` equals the piecewise-linear function of its argument.
class QorPWLconI : public QorConstraintI {
  QOR_AUX_CONSTRAINT_DECL(QorPWLconI)
 public:
  // Takes over one reference on pwl.
  QorPWLconI(QorEnvI* env, int* pwlvar, QorExprPiecewiseLinearI* pwl, const char* name = nullptr)
      : QorConstraintI(env, name), pwlvar(pwlvar), pwl(pwl) {}
  ~QorPWLconI() override;
  int* pwlvar;
  QorExprPiecewiseLinearI* pwl;
};

// The value column equals the minimum (maximum) of the expressions and cnst.
#define QOR_MINMAX_CONSTRAINT(X, cell)                                                      \
  class X : public QorConstraintI {                                                         \
    QOR_AUX_CONSTRAINT_DECL(X)                                                              \
   public:                                                                                  \
    /* Takes the array over. */                                                             \
    X(QorEnvI* env, int* cell, QorNumExprArray args, double cnst, const char* name = nullptr) \
        : QorConstraintI(env, name), cell(cell), args(args.getImpl()), cnst(cnst) {}       \
    ~X() override;                                                                          \
    int* getIndVar() const { return cell; }                                                 \
    QorNumExprArray getArgs() const { return QorNumExprArray(args); }                       \
    double getConstant() const { return cnst; }                                             \
    int* cell;                                                                              \
    QorArrayI* args;                                                                        \
    double cnst;                                                                            \
  };

QOR_MINMAX_CONSTRAINT(QorMinConI, minvar)
QOR_MINMAX_CONSTRAINT(QorMaxConI, maxvar)

// The value column `absvar` equals |arg|.
class QorAbsConI : public QorConstraintI {
  QOR_AUX_CONSTRAINT_DECL(QorAbsConI)
 public:
  QorAbsConI(QorEnvI* env, int* absvar, QorNumExprArg arg, const char* name = nullptr)
      : QorConstraintI(env, name), absvar(absvar), arg(arg.getImpl()) {}
  int* absvar;
  QorNumExprI* arg;
};

// The value column `var` equals expr (one row).
class QorExprConI : public QorConstraintI {
  QOR_AUX_CONSTRAINT_DECL(QorExprConI)
 public:
  QorExprConI(QorEnvI* env, int* var, QorNumExprI* expr, const char* name = nullptr)
      : QorConstraintI(env, name), var(var), expr(expr) {}
  int* var;
  QorNumExprI* expr;
};
