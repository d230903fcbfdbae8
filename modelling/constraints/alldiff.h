// All-different and all-minimum-distance constraints over an array of integer
// expressions, their notices and their column elements.
#pragma once

#include <iosfwd>

#include "modelling/constraints/constraint.h"
#include "modelling/expr/column.h"
#include "modelling/expr/expr_arrays.h"

class QorAllDiffI : public QorConstraintI {
  QOR_RTTI_DECL(QorAllDiffI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorAllDiffI)
 public:
  // Keeps the array object itself and takes one use of each element.
  QorAllDiffI(QorEnvI* env, QorIntExprArray exprs, const char* name = nullptr);
  QorAllDiffI(QorEnvI* env, const char* name = nullptr);
  ~QorAllDiffI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;

  void addExpr(QorIntExprI* expr);
  void removeExpr(QorIntExprI* expr);
  QorIntExprArray getExprArray() const { return _exprArray; }

 protected:
  QorIntExprArray _exprArray;
};

class QorAllMinDistanceI : public QorConstraintI {
  QOR_RTTI_DECL(QorAllMinDistanceI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorAllMinDistanceI)
 public:
  QorAllMinDistanceI(QorEnvI* env, QorIntExprArray exprs, long long k, const char* name = nullptr);
  QorAllMinDistanceI(QorEnvI* env, long long k, const char* name = nullptr);
  ~QorAllMinDistanceI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;

  void addExpr(QorIntExprI* expr);
  void removeExpr(QorIntExprI* expr);
  QorIntExprArray getExprArray() const { return _exprArray; }
  long long getK() const { return _k; }

 private:
  QorIntExprArray _exprArray;
  long long _k;
};

// An element left an all-different constraint.
class QorAllDiffRemoveVar : public QorChange {
  QOR_RTTI_DECL(QorAllDiffRemoveVar, QorChange)
  QOR_CHANGE_HOOK_DECL(QorAllDiffRemoveVar)
 public:
  QorAllDiffRemoveVar(QorIntExprI* removed, QorAllDiffI* constraint) : _removed(removed), _constraint(constraint) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor* visitor) const override {
    visitor->removeSubExtractable(_constraint, _removed);
  }
  QorExtractableI* getChangedExtractable() const override { return _constraint; }
  QorIntExprI* getRemoved() const { return _removed; }

 private:
  QorIntExprI* _removed;
  QorAllDiffI* _constraint;
};

// Column elements: the new variable joins the constraint.
#define QOR_ADD_VAR_TO_ARRAY_CONSTRAINT(X, Target)                                     \
  class X : public QorAddNumVar {                                                      \
    QOR_RTTI_DECL(X, QorAddNumVar)                                                     \
    QOR_CHANGE_HOOK_DECL(X)                                                            \
   public:                                                                             \
    explicit X(Target* target) : _target(target) {}                                    \
    void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override;    \
    QorEnvI* getEnv() const override { return _target->getEnv(); }                     \
    QorAddExtractable* getCopy(QorEnvI* env) const override;                           \
    void destroy(QorEnvI* env) override;                                               \
    using QorAddNumVar::destroy;                                                       \
    QorExtractableI* what() const override { return _target; }                         \
    void apply() override;                                                             \
    Target* getTarget() const { return _target; }                                      \
                                                                                       \
   private:                                                                            \
    Target* _target;                                                                   \
  };

QOR_ADD_VAR_TO_ARRAY_CONSTRAINT(QorAddVarToAllDiff, QorAllDiffI)
QOR_ADD_VAR_TO_ARRAY_CONSTRAINT(QorAddVarToAllMinDistance, QorAllMinDistanceI)

class QorAllDiff : public QorConstraint {
 public:
  QorAllDiff(QorAllDiffI* impl = nullptr) : QorConstraint(impl) {}
  QorAllDiff(const QorEnv& env, const char* name = nullptr);
  // Copies of the given arrays: later changes of the caller's array stay there.
  QorAllDiff(const QorEnv& env, const QorIntExprArray& exprs, const char* name = nullptr);
  QorAllDiff(const QorEnv& env, const QorIntVarArray& vars, const char* name = nullptr);
  QorAllDiffI* getImpl() const { return static_cast<QorAllDiffI*>(_impl); }
  QorAddVarToAllDiff operator()() const { return QorAddVarToAllDiff(getImpl()); }
};

class QorAllMinDistance : public QorConstraint {
 public:
  QorAllMinDistance(QorAllMinDistanceI* impl = nullptr) : QorConstraint(impl) {}
  QorAllMinDistance(const QorEnv& env, long long k, const char* name = nullptr);
  QorAllMinDistance(const QorEnv& env, const QorIntExprArray& exprs, long long k, const char* name = nullptr);
  QorAllMinDistance(const QorEnv& env, const QorIntVarArray& vars, long long k, const char* name = nullptr);
  QorAllMinDistanceI* getImpl() const { return static_cast<QorAllMinDistanceI*>(_impl); }
  QorAddVarToAllMinDistance operator()() const { return QorAddVarToAllMinDistance(getImpl()); }
};
