// Conditional expressions c ? a : b whose condition is decided per
// instantiation. One template gives every value kind its class: it holds the
// condition and both branches and knows how to clone, display and visit them.
#pragma once

#include <ostream>

#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_expr.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/symbol_expr.h"

// Gives up the use a conditional holds on one of its branches.
template <class E>
void QorConditionalRelease(QorEnvI* env, E* e) {
  env->release(e);
}
inline void QorConditionalRelease(QorEnvI* env, QorSymbolExprI* e) { QorReleaseAnyExpr(env, e); }
inline void QorConditionalRelease(QorEnvI* env, QorSymbolCollectionExprI* e) { QorReleaseAnyExpr(env, e); }
inline void QorConditionalRelease(QorEnvI* env, QorTupleSetExprI* e) { QorReleaseAnyExpr(env, e); }
inline void QorConditionalRelease(QorEnvI* env, QorTupleExprI* e) { QorReleaseAnyExpr(env, e); }

template <class Base, class Derived>
class QorConditionalExprI : public Base {
 public:
  // Takes one use of each part.
  QorConditionalExprI(QorEnvI* env, QorConstraintI* condition, Base* thenExpr, Base* elseExpr)
      : Base(env), _condition(condition), _then(thenExpr), _else(elseExpr) {
    _condition->incrExprUsed();
    _then->incrExprUsed();
    _else->incrExprUsed();
  }

  ~QorConditionalExprI() override {
    QorEnvI* env = this->getEnv();
    if (env->isEnding()) return;
    // The condition's use is kept: constraints are ended with the model.
    QorConditionalRelease(env, _then);
    QorConditionalRelease(env, _else);
  }

  // A condition that clones to a constant picks its branch instead.
  QorExtractableI* makeClone(QorEnvI* env) const override {
    QorExtractableI* condition = env->getClone(_condition);
    if (condition->isType(QorConstConstraintI::GetTypeInfo())) {
      bool holds = static_cast<QorConstConstraintI*>(condition)->isTrue();
      return env->getClone(holds ? _then : _else);
    }
    auto* thenClone = static_cast<Base*>(env->getClone(_then));
    auto* elseClone = static_cast<Base*>(env->getClone(_else));
    return new (env) Derived(env, static_cast<QorConstraintI*>(condition), thenClone, elseClone);
  }

  void visitSubExtractables(QorExtractableVisitor* visitor) override {
    visitor->beginVisit(this);
    visitor->visitChildren(this, _condition);
    visitor->visitChildren(this, _then);
    visitor->visitChildren(this, _else);
    visitor->endVisit(this);
  }

  void display(std::ostream& out) const override {
    _condition->display(out);
    out << " ? ";
    _then->display(out);
    out << " : ";
    _else->display(out);
  }

  QorConstraintI* getCondition() const { return _condition; }
  Base* getThen() const { return _then; }
  Base* getElse() const { return _else; }

 protected:
  // The branch the condition selects now.
  Base* selected(QorAlgorithm alg) const { return _condition->eval(alg) != 0 ? _then : _else; }

  QorConstraintI* _condition;
  Base* _then;
  Base* _else;
};

class QorConditionalIntExprI : public QorConditionalExprI<QorIntExprI, QorConditionalIntExprI> {
  QOR_RTTI_DECL(QorConditionalIntExprI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorConditionalIntExprI)
 public:
  using QorConditionalExprI::QorConditionalExprI;
  double eval(QorAlgorithm alg) const override;
};

class QorConditionalNumExprI : public QorConditionalExprI<QorNumExprI, QorConditionalNumExprI> {
  QOR_RTTI_DECL(QorConditionalNumExprI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorConditionalNumExprI)
 public:
  using QorConditionalExprI::QorConditionalExprI;
  double eval(QorAlgorithm alg) const override;
};

class QorConditionalIntSetExprI : public QorConditionalExprI<QorIntCollectionExprI, QorConditionalIntSetExprI> {
  QOR_RTTI_DECL(QorConditionalIntSetExprI, QorIntCollectionExprI)
  QOR_CP_HOOKS_DECL(QorConditionalIntSetExprI)
 public:
  using QorConditionalExprI::QorConditionalExprI;
  double eval(QorAlgorithm alg) const override;
};

class QorConditionalNumSetExprI : public QorConditionalExprI<QorNumCollectionExprI, QorConditionalNumSetExprI> {
  QOR_RTTI_DECL(QorConditionalNumSetExprI, QorNumCollectionExprI)
  QOR_CP_HOOKS_DECL(QorConditionalNumSetExprI)
 public:
  using QorConditionalExprI::QorConditionalExprI;
  double eval(QorAlgorithm alg) const override;
};

class QorConditionalSymbolExprI : public QorConditionalExprI<QorSymbolExprI, QorConditionalSymbolExprI> {
  QOR_RTTI_DECL(QorConditionalSymbolExprI, QorSymbolExprI)
  QOR_CP_HOOKS_DECL(QorConditionalSymbolExprI)
 public:
  using QorConditionalExprI::QorConditionalExprI;
};

class QorConditionalSymbolSetExprI
    : public QorConditionalExprI<QorSymbolCollectionExprI, QorConditionalSymbolSetExprI> {
  QOR_RTTI_DECL(QorConditionalSymbolSetExprI, QorSymbolCollectionExprI)
  QOR_CP_HOOKS_DECL(QorConditionalSymbolSetExprI)
 public:
  using QorConditionalExprI::QorConditionalExprI;
};

// A tuple chosen by the condition.
class QorConditionalTupleExprI : public QorConditionalExprI<QorTupleExprI, QorConditionalTupleExprI> {
  QOR_RTTI_DECL(QorConditionalTupleExprI, QorTupleExprI)
  QOR_CP_HOOKS_DECL(QorConditionalTupleExprI)
 public:
  // The schema is the then-branch's.
  QorConditionalTupleExprI(QorEnvI* env, QorConstraintI* condition, QorTupleExprI* thenExpr, QorTupleExprI* elseExpr)
      : QorConditionalExprI(env, condition, thenExpr, elseExpr) {
    setSchema(thenExpr->getSchema() ? thenExpr->getSchema() : elseExpr->getSchema());
  }
};

// Sets of tuples chosen by the condition; the value is the selected branch's
// set itself.
class QorConditionalTupleSetExprI : public QorConditionalExprI<QorTupleSetExprI, QorConditionalTupleSetExprI> {
  QOR_RTTI_DECL(QorConditionalTupleSetExprI, QorTupleSetExprI)
  QOR_CP_HOOKS_DECL(QorConditionalTupleSetExprI)
 public:
  // The schema is the then-branch's (both branches have the same tuple type).
  QorConditionalTupleSetExprI(QorEnvI* env, QorConstraintI* condition, QorTupleSetExprI* thenExpr,
                              QorTupleSetExprI* elseExpr)
      : QorConditionalExprI(env, condition, thenExpr, elseExpr) {
    setSchema(thenExpr->getSchema() ? thenExpr->getSchema() : elseExpr->getSchema());
  }
};

class QorModelEvaluatorI;

// Makes the environment's model evaluators extract the integer and float
// conditionals (chained after the registration already installed on the
// environment); the evaluator given, already made, is registered at once.
void QorKalRegisterConditionalExtractors(QorEnvI* env, QorModelEvaluatorI* evaluator);

class QorAdvExpanderI;
// Makes the expander copy a conditional as the branch its condition picks.
void QorKalRegisterConditionalExpanders(QorAdvExpanderI* expander);
