// Semi-continuous variables (0 or a value in [threshold, ub]), the notice of a
// new threshold, and the 0-1 indicator variable of a constraint.
#pragma once

#include <iosfwd>

#include "modelling/constraints/constraint.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

class QorSemiContVarI : public QorNumVarI {
  QOR_RTTI_DECL(QorSemiContVarI, QorNumVarI)
  QOR_CP_HOOKS_DECL(QorSemiContVarI)
 public:
  // Without a domain: continuous, [0, +inf].
  QorSemiContVarI(QorEnvI* env, double sclb, const char* name = nullptr);
  // Domain of the type-first rule over [0, ub].
  QorSemiContVarI(QorEnvI* env, double sclb, double ub, QorNumVarType type, const char* name = nullptr);
  QorSemiContVarI(QorEnvI* env, QorVarDomainI* domain, double sclb, const char* name = nullptr);
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
  double getSemiContinuousLb() const { return _threshold; }
  // Stores x, then announces it; an equal value does nothing.
  void setBd(double x);

 private:
  double _threshold;
};

class QorSetSemiContBound : public QorChange {
  QOR_RTTI_DECL(QorSetSemiContBound, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetSemiContBound)
 public:
  QorSetSemiContBound(QorSemiContVarI* var, double oldBound, double newBound)
      : _var(var), _old(oldBound), _new(newBound) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return _var; }
  QorSemiContVarI* getVar() const { return _var; }
  double getOldBound() const { return _old; }
  double getNewBound() const { return _new; }

 private:
  QorSemiContVarI* _var;
  double _old;
  double _new;
};

class QorSemiContVar : public QorNumVar {
 public:
  QorSemiContVar(QorSemiContVarI* impl = nullptr) : QorNumVar(impl) {}
  QorSemiContVar(const QorEnv& env, double sclb, double ub, QorNumVar::Type type = QORFLOAT,
                 const char* name = nullptr);
  QorSemiContVarI* getImpl() const { return static_cast<QorSemiContVarI*>(_impl); }
  QorSemiContVarI* operator->() const { return getImpl(); }
  double getSemiContinuousLb() const;
  void setSemiContinuousLb(double x) const;
  QorSemiContVar getClone() const;
  QorSemiContVar getClone(const QorEnv& env) const;
  void setClone(QorSemiContVar clone) const;
  void setClone(QorSemiContVar clone, const QorEnv& env) const;
};

class QorSemiContVarArray : public QorNumVarArray {
 public:
  QorSemiContVarArray(QorArrayI* impl = nullptr) : QorNumVarArray(impl) {}
  QorSemiContVarArray(const QorEnv& env, long n = 0) : QorNumVarArray(env, n) {}
  QorSemiContVarArray(const QorEnv& env, QorNumArray sclbs, QorNumArray ubs, QorNumVar::Type type);
  QorSemiContVarArray(const QorEnv& env, long n, double sclb, double ub, QorNumVar::Type type);
  // n must equal the number of variables given (1 to 10).
  template <class... More>
    requires(sizeof...(More) < 10 && (std::is_convertible_v<More, QorSemiContVar> && ...))
  QorSemiContVarArray(const QorEnv& env, long n, QorSemiContVar x1, More... more) : QorNumVarArray(env, 0) {
    checkCount("QorSemiContVarArray", n, 1 + sizeof...(More));
    addCounted(x1.getImpl());
    (addCounted(QorSemiContVar(more).getImpl()), ...);
  }
  QorSemiContVarI* get(long i) const { return static_cast<QorSemiContVarI*>((*this)[i]); }
  QorSemiContVar operator()(long i) const { return QorSemiContVar(get(i)); }
};

// The 0-1 variable standing for the truth value of a constraint.
class QorConstraintIndVarI : public QorNumVarI {
  QOR_RTTI_DECL(QorConstraintIndVarI, QorNumVarI)
  QOR_CP_HOOKS_DECL(QorConstraintIndVarI)
 public:
  QorConstraintIndVarI(QorEnvI* env, QorConstraintI* constraint);
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorConstraintI* getConstraint() const { return _constraint; }

 private:
  QorConstraintI* _constraint;  // not owned
};

// The indicator variable of c, made in c's environment.
QorNumVar QorMakeConstraintIndVar(QorConstraint c);

// A constraint times a term: the term times the constraint's indicator variable.
QorNumQuadExprTerm operator*(const QorConstraint& c, const QorNumLinExprTerm& t);
QorNumQuadExprTerm operator*(const QorNumLinExprTerm& t, const QorConstraint& c);
