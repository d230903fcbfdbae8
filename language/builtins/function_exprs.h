// Expression nodes of the one-argument numeric built-ins (abs, floor, ln,
// sgn, ftoi, ...) over expressions whose value is known only per
// instantiation, and the evaluator nodes that compute them.
#pragma once

#include <ostream>

#include "modelling/expr/num_expr.h"

class QorEnvI;
class QorModelEvaluatorI;

enum class QorKalNumFunctionKind {
  Abs, Ceil, Floor, Exp, Log, Log2, Log10, Sqrt, Trunc, Frac, Round, DistToInt, Sgn, FtoI,
  // Moves inside a set known now (the node holds it): the operand is a value
  // of the set, or a position for Item.
  Next, Prev, NextC, PrevC, Ord, Item,
  // The ends of a set known only per instantiation.
  First, Last
};

class QorDiscreteDataCollectionI;

// The set and the step of a move inside a set.
struct QorKalSetMove {
  QorDiscreteDataCollectionI* set = nullptr;
  long step = 1;
  bool integer = true;  // items read as integers, else as floats
};

// next/prev/nextc/prevc, ord and item over the set: the value, or the
// position for ord. Values not in the set and moves out of it raise the
// collection exceptions of the modelling layer.
double QorKalMoveInSet(QorKalNumFunctionKind kind, const QorKalSetMove& move, double x);
// first or last item of the set; an empty set raises QorFirstLastElementNotFoundException.
double QorKalFirstOrLast(const QorKalSetMove& move, bool first);

// The value of the function at x, by the rules of the constant path: ftoi
// raises QorBadConversion for a value that is not integral.
double QorKalApplyNumFunction(QorKalNumFunctionKind kind, double x);
// "abs", "floor", ...: the name the model writes.
const char* QorKalNumFunctionName(QorKalNumFunctionKind kind);

// f(e) with a float result.
class QorKalNumFunctionExprI : public QorNumExprI {
  QOR_RTTI_DECL(QorKalNumFunctionExprI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorKalNumFunctionExprI)
 public:
  // Takes one use of the operand.
  QorKalNumFunctionExprI(QorEnvI* env, QorKalNumFunctionKind kind, QorNumExprI* operand, const QorKalSetMove& move = {});
  ~QorKalNumFunctionExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  double eval(QorAlgorithm alg) const override;

  QorKalNumFunctionKind getKind() const { return _kind; }
  QorNumExprI* getOperand() const { return _operand; }
  const QorKalSetMove& getMove() const { return _move; }
  // The node's function at x.
  double applyTo(double x) const;

 private:
  QorKalNumFunctionKind _kind;
  QorNumExprI* _operand;
  QorKalSetMove _move;
};

// f(e) with an integer result (sgn, ftoi).
class QorKalIntFunctionExprI : public QorIntExprI {
  QOR_RTTI_DECL(QorKalIntFunctionExprI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorKalIntFunctionExprI)
 public:
  QorKalIntFunctionExprI(QorEnvI* env, QorKalNumFunctionKind kind, QorNumExprI* operand, const QorKalSetMove& move = {});
  ~QorKalIntFunctionExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  double eval(QorAlgorithm alg) const override;

  QorKalNumFunctionKind getKind() const { return _kind; }
  QorNumExprI* getOperand() const { return _operand; }
  const QorKalSetMove& getMove() const { return _move; }
  // The node's function at x.
  double applyTo(double x) const;

 private:
  QorKalNumFunctionKind _kind;
  QorNumExprI* _operand;
  QorKalSetMove _move;
};

// Teaches the evaluators of the environments (and the given one, when it is
// the language's own) to extract the nodes above. Safe to call often.
void QorKalRegisterFunctionExtractors(QorEnvI* modelEnv, QorEnvI* dataEnv, QorModelEvaluatorI* evaluator);
