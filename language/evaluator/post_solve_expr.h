// slack(ct), dual(ct) and reducedCost(x): float expressions that stand for a
// value of the solution, their eval nodes, and the builders the built-in
// functions call. The nodes ask the evaluator's solution getter and stay
// unbounded while none is installed.
#pragma once

#include <iosfwd>

#include "language/evaluator/eval_expr.h"
#include "language/evaluator/extract_registry.h"
#include "modelling/expr/num_expr.h"

class QorConstraintI;
class QorNumVarI;
class QorModelEvaluatorSolutionGetterI;

enum class QorPostSolveKind { SLACK, DUAL, REDUCED_COST };

// One class per kind over the operand's expression type: constraints for the
// slack and the dual, float expressions for the reduced cost.
template <QorPostSolveKind K, class Operand>
class QorPostSolveExprI : public QorNumExprI {
  QOR_RTTI_DECL(QorPostSolveExprI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorPostSolveExprI)
 public:
  using OperandType = Operand;
  static constexpr QorPostSolveKind Kind = K;
  // Takes one use of the operand.
  QorPostSolveExprI(QorEnvI* env, Operand* operand);
  ~QorPostSolveExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  bool isInteger() const override { return false; }
  // Only the model evaluator gives these a value.
  double eval(QorAlgorithm alg) const override;
  Operand* getOperand() const { return _operand; }

 private:
  Operand* _operand;
};

using QorSlackExprI = QorPostSolveExprI<QorPostSolveKind::SLACK, QorIntExprI>;
using QorDualExprI = QorPostSolveExprI<QorPostSolveKind::DUAL, QorIntExprI>;
using QorReducedCostExprI = QorPostSolveExprI<QorPostSolveKind::REDUCED_COST, QorNumExprI>;

// Each wraps its operand in a new node of the operand's environment.
QorNumExprI* QorSlack(QorIntExprI* constraint);
QorNumExprI* QorDual(QorIntExprI* constraint);
QorNumExprI* QorReducedCost(QorNumExprI* variable);

// The eval node: the operand node is kept only when the operand is not
// already a constraint (a variable for the reduced cost), to find the
// object the operand stands for in the current instantiation.
class QorEvalPostSolveExprI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalPostSolveExprI, QorEvalFloatExprI)
 public:
  QorEvalPostSolveExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorPostSolveKind kind,
                        QorExtractableI* operand, QorEvalNumExprI* operandNode);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;

  QorPostSolveKind kind;
  QorExtractableI* operand;
  QorEvalNumExprI* operandNode;

 private:
  // The getter's answer for the operand; false without a getter.
  bool valueOf(double& value);
};

void QorEvalRegisterPostSolveExtractors(QorEvalExtractorTable& table);
