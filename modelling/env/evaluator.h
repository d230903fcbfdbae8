// Base model evaluator and expander, the evaluator handle, and the label
// callback base of the language.
#pragma once

#include "modelling/env/algorithm.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/memory.h"

class QorIntExprI;
class QorNumExprI;
class QorNumExpr;
class QorNumExprArg;
class QorIntExprArg;
class QorConstraintI;
class QorExtractable;

class QorModelEvaluatorSolutionGetterBaseI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorModelEvaluatorSolutionGetterBaseI, QorRttiEnvObjectI)
 public:
  enum IntervalField { IntervalStart, IntervalEnd, IntervalLength, IntervalSize, IntervalPresence };
  enum SequenceDirection { SequenceNext, SequencePrev, SequenceFirst, SequenceLast };
  enum FunctionField { FunctionValue, FunctionSegmentStart, FunctionSegmentEnd };
  explicit QorModelEvaluatorSolutionGetterBaseI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
};

class QorModelEvaluatorI : public QorAlgorithmI {
 public:
  explicit QorModelEvaluatorI(QorEnvI* env);
  explicit QorModelEvaluatorI(QorAlgorithmI* owner);
  ~QorModelEvaluatorI() override;

  long doExtract(const QorExtractableI*, void**) override { return 1; }
  long doRemove(const QorExtractableI*, void*) override { return 1; }
  long doApply(const QorChange*, void**, const QorExtractableI*) override { return 1; }
  double getObjValue() const override;
  double getValue(const QorNumVarI* v) const override;
  double getValue(const QorObjectiveI* o) const override;
  using QorAlgorithmI::getValue;

  virtual bool isGround(const QorExtractableI*) const { return false; }
  virtual bool isBound(const QorExtractableI*) const { return true; }
  virtual bool isDecisionExpr(const QorExtractableI* e) const;
  virtual bool hasSubstitutionExpr(const QorNumExprI*) const { return false; }
  virtual QorNumExprI* getSubstitutionAsNumExpr(const QorNumExprI*) const { return nullptr; }
  virtual void registerAll() {}
  virtual long evaluate(QorIntExprI* e);
  virtual double evaluate(QorNumExprI* e);
  virtual QorNumExprI* evaluateToNumExpr(QorNumExprI* e);

  void setSolutionGetter(const QorModelEvaluatorSolutionGetterBaseI* getter);
  void removeSolutionGetter(const QorModelEvaluatorSolutionGetterBaseI* getter);
  const QorModelEvaluatorSolutionGetterBaseI* getSolutionGetter() const { return _getter; }
  QorAlgorithmI* getOwner() const { return _owner; }
  void setOwner(QorAlgorithmI* o) { _owner = o; }
  QorGenAlloc* getAllocator() const { return _generalAlloc; }

 private:
  void makeStacks();
  QorAlgorithmI* _owner;
  QorAllocationStack* _stack1;
  QorAllocationStack* _stack2;
  QorStackGenAlloc* _generalAlloc;
  const QorModelEvaluatorSolutionGetterBaseI* _getter;
};

class QorExpanderI : public QorAlgorithmI {
 public:
  explicit QorExpanderI(QorEnvI* env) : QorAlgorithmI(env) {}
  long doExtract(const QorExtractableI*, void**) override { return 1; }
  long doRemove(const QorExtractableI*, void*) override { return 1; }
  long doApply(const QorChange*, void**, const QorExtractableI*) override { return 1; }
  double getObjValue() const override;
  double getValue(const QorNumVarI* v) const override;
  double getValue(const QorObjectiveI* o) const override;
  using QorAlgorithmI::getValue;
  virtual void registerAll() {}
  virtual void expand(QorModelI* model, const QorExtractableI* object, const char* a, const char* b);
  virtual QorExtractableI* substitute(QorExtractableI* x);
  void setEvaluator(QorModelEvaluatorI* evaluator) { _modelEvaluator = evaluator; }
};

// Default factories of the environment.
QorAlgorithmI* defaultModelEvaluator(QorEnvI* env);
QorAlgorithmI* defaultExpander(QorEnvI* env);

class QorModelEvaluator {
 public:
  class Unbound : public QorException {
   public:
    explicit Unbound(QorExtractableI* expr) : QorException(nullptr, 0), _expr(expr), _text(nullptr) {}
    Unbound(const Unbound& o) : QorException(o), _expr(o._expr), _text(nullptr) {}
    ~Unbound() override;
    QorExtractableI* getExprI() const { return _expr; }
    const char* getMessage() const override;
    void print(std::ostream& os) const override;

   private:
    QorExtractableI* _expr;
    mutable char* _text;
  };
  explicit QorModelEvaluator(QorModelEvaluatorI* impl = nullptr) : _impl(impl) {}
  explicit QorModelEvaluator(const QorEnv& env);
  QorModelEvaluatorI* getImpl() const { return _impl; }
  long evaluate(QorIntExprI* e) const { return _impl->evaluate(e); }
  double evaluate(QorNumExprI* e) const { return _impl->evaluate(e); }
  long evaluate(const QorIntExprArg& e) const;
  double evaluate(const QorNumExprArg& e) const;

 private:
  QorModelEvaluatorI* _impl;
};

class QorForAllI;
class QorForAllRangeI;

class QorLabelCallbackI : public QorDestroyableI {
  QOR_RTTI_DECL(QorLabelCallbackI, QorDestroyableI)
 public:
  explicit QorLabelCallbackI(QorEnvI* env)
      : QorDestroyableI(env), _evaluator(nullptr), _range(nullptr), _constraint(nullptr), _word(0) {}
  virtual long main(const char* label) = 0;
  virtual long callmain(const char* label) {
    long r = main(label);
    _word = 0;
    return r;
  }
  virtual void initialize(QorModelEvaluatorI* evaluator) { _evaluator = evaluator; }
  virtual void initializeConstraint(QorConstraintI* ct) {
    _constraint = ct;
    _range = nullptr;
  }
  // A forall whose instances are reported one by one, each with the range
  // family that stands for it.
  virtual void initializeForAll(const QorForAllI*) {}
  virtual void terminateForAll(const QorForAllI*) {}
  virtual void initializeForAllIteration(QorConstraintI* ct, QorForAllRangeI* range) {
    _constraint = ct;
    _range = range;
  }
  QorModelEvaluatorI* getEvaluator() const { return _evaluator; }
  QorConstraintI* getConstraint() const { return _constraint; }
  // Set when a logical extractor took the constraint being reported.
  void setLogicalFlag(long flag) { _word = flag; }

 protected:
  QorModelEvaluatorI* _evaluator;
  QorForAllRangeI* _range;
  QorConstraintI* _constraint;
  long _word;
};

// The evaluation of a scheduling expression: the engine's hook first; when it
// is missing or fails, the environment's model evaluator with its installed
// solution getter; when that is not possible either, the first failure.
template <class Expr, class Hook>
double QorEvalWithFallback(const Expr* expr, Hook hook, QorAlgorithm algorithm, const char* notImplemented,
                           bool integer) {
  try {
    if (hook) return hook(algorithm, expr);
    throw QorNotImplemented(notImplemented);
  } catch (...) {
    QorEnvI* env = expr->getEnv();
    QorModelEvaluatorI* ev = static_cast<QorModelEvaluatorI*>(env->getModelEvaluator());
    if (ev && ev->getSolutionGetter()) {
      try {
        QorExtractableI* x = const_cast<Expr*>(expr);
        if (integer) return static_cast<double>(ev->evaluate(reinterpret_cast<QorIntExprI*>(x)));
        return ev->evaluate(reinterpret_cast<QorNumExprI*>(x));
      } catch (...) {
      }
    }
    throw;
  }
}
