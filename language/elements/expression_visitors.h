// Visitors over expression objects and the postfix walker of operator chains.
#pragma once

#include <vector>

#include "language/elements/expressions.h"

class QorKalExpressionVisitor {
 public:
  virtual ~QorKalExpressionVisitor() = default;
  virtual void visitBinary(const QorKalBinaryExpression&) = 0;
  virtual void visitUnary(const QorKalUnaryExpression&) = 0;
  virtual void visitLiteral(const QorKalLiteralExpression&) = 0;
  virtual void visitLocation(const QorKalLocationExpression&) = 0;
  virtual void visitTupleLocation(const QorKalTupleLocationExpression&) = 0;
  virtual void visitRange(const QorKalRangeExpression&) = 0;
  virtual void visitArraySlot(const QorKalArraySlotExpression&) = 0;
  virtual void visitAggregate(const QorKalAggregateExpression&) = 0;
  virtual void visitAll(const QorKalAllExpression&) = 0;
  virtual void visitNary(const QorKalNaryExpression&) = 0;
  virtual void visitSetComprehension(const QorKalSetComprehensionExpression&) = 0;
  virtual void visitSetExtension(const QorKalSetExtensionExpression&) = 0;
  virtual void visitArrayExtension(const QorKalArrayExtensionExpression&) = 0;
  virtual void visitTuple(const QorKalTupleExpression&) = 0;
  virtual void visitFunctionCall(const QorKalFunctionCallExpression&) = 0;
  virtual void visitForallAssign(const QorKalForallAssignExpression&) = 0;
  virtual void visitPiecewise(const QorKalPiecewiseExpression&) = 0;
  virtual void visitPiecewiseAggregate(const QorKalPiecewiseAggregateExpression&) = 0;
  virtual void visitStepwise(const QorKalStepwiseExpression&) = 0;
  virtual void visitStepwiseAggregate(const QorKalStepwiseAggregateExpression&) = 0;
  virtual void visitConditional(const QorKalConditionalExpression&) = 0;
  virtual void visitRangeCt(const QorKalRangeCtExpression&) = 0;
  virtual void visitError(const QorKalErrorExpression&) = 0;
  virtual void visitArrayComprehension(const QorKalArrayComprehensionExpression&) = 0;
  virtual void visitLabeled(const QorKalLabeledExpression&) = 0;
  // Parentheses are transparent unless a visitor says otherwise.
  virtual void visitParenthesis(const QorKalParenthesisExpression& e) { e.getExpression()->acceptVisitor(*this); }
};

// Every kind it is not told about fails loudly: "Internal error: visitXxx".
class QorKalDefaultExpressionVisitor : public QorKalExpressionVisitor {
 public:
  void visitBinary(const QorKalBinaryExpression&) override;
  void visitUnary(const QorKalUnaryExpression&) override;
  void visitLiteral(const QorKalLiteralExpression&) override;
  void visitLocation(const QorKalLocationExpression&) override;
  void visitTupleLocation(const QorKalTupleLocationExpression&) override;
  void visitRange(const QorKalRangeExpression&) override;
  void visitArraySlot(const QorKalArraySlotExpression&) override;
  void visitAggregate(const QorKalAggregateExpression&) override;
  void visitAll(const QorKalAllExpression&) override;
  void visitNary(const QorKalNaryExpression&) override;
  void visitSetComprehension(const QorKalSetComprehensionExpression&) override;
  void visitSetExtension(const QorKalSetExtensionExpression&) override;
  void visitArrayExtension(const QorKalArrayExtensionExpression&) override;
  void visitTuple(const QorKalTupleExpression&) override;
  void visitFunctionCall(const QorKalFunctionCallExpression&) override;
  void visitForallAssign(const QorKalForallAssignExpression&) override;
  void visitPiecewise(const QorKalPiecewiseExpression&) override;
  void visitPiecewiseAggregate(const QorKalPiecewiseAggregateExpression&) override;
  void visitStepwise(const QorKalStepwiseExpression&) override;
  void visitStepwiseAggregate(const QorKalStepwiseAggregateExpression&) override;
  void visitConditional(const QorKalConditionalExpression&) override;
  void visitRangeCt(const QorKalRangeCtExpression&) override;
  void visitError(const QorKalErrorExpression&) override;
  void visitArrayComprehension(const QorKalArrayComprehensionExpression&) override;
  void visitLabeled(const QorKalLabeledExpression&) override;
};

// Every kind is ignored; finders override the few they look at.
class QorKalNopExpressionVisitor : public QorKalExpressionVisitor {
 public:
  void visitBinary(const QorKalBinaryExpression&) override {}
  void visitUnary(const QorKalUnaryExpression&) override {}
  void visitLiteral(const QorKalLiteralExpression&) override {}
  void visitLocation(const QorKalLocationExpression&) override {}
  void visitTupleLocation(const QorKalTupleLocationExpression&) override {}
  void visitRange(const QorKalRangeExpression&) override {}
  void visitArraySlot(const QorKalArraySlotExpression&) override {}
  void visitAggregate(const QorKalAggregateExpression&) override {}
  void visitAll(const QorKalAllExpression&) override {}
  void visitNary(const QorKalNaryExpression&) override {}
  void visitSetComprehension(const QorKalSetComprehensionExpression&) override {}
  void visitSetExtension(const QorKalSetExtensionExpression&) override {}
  void visitArrayExtension(const QorKalArrayExtensionExpression&) override {}
  void visitTuple(const QorKalTupleExpression&) override {}
  void visitFunctionCall(const QorKalFunctionCallExpression&) override {}
  void visitForallAssign(const QorKalForallAssignExpression&) override {}
  void visitPiecewise(const QorKalPiecewiseExpression&) override {}
  void visitPiecewiseAggregate(const QorKalPiecewiseAggregateExpression&) override {}
  void visitStepwise(const QorKalStepwiseExpression&) override {}
  void visitStepwiseAggregate(const QorKalStepwiseAggregateExpression&) override {}
  void visitConditional(const QorKalConditionalExpression&) override {}
  void visitRangeCt(const QorKalRangeCtExpression&) override {}
  void visitError(const QorKalErrorExpression&) override {}
  void visitArrayComprehension(const QorKalArrayComprehensionExpression&) override {}
  void visitLabeled(const QorKalLabeledExpression&) override {}
};

// Walks a chain of binary expressions in postfix order, without recursion:
// operands are reported before their operator. Parentheses end the chain.
class QorKalPolishExpressionWalker : private QorKalNopExpressionVisitor {
 public:
  QorKalPolishExpressionWalker() = default;
  void init(const QorKalBinaryExpression& e);
  bool next();
  bool isOperator() const { return _state == 3; }
  const QorKalBinaryExpression* getOperator() const;
  const QorKalExpression* getExpression() const;

 private:
  void next(const QorKalExpression& e);
  void visitBinary(const QorKalBinaryExpression& e) override;
  void visitParenthesis(const QorKalParenthesisExpression&) override {}

  std::vector<const QorKalBinaryExpression*> _operators;
  std::vector<int> _states;
  const QorKalBinaryExpression* _current = nullptr;
  int _state = 0;
};
