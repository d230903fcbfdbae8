#include "language/elements/expression_visitors.h"

#define KAL_LOUD(Class, op) \
  void QorKalDefaultExpressionVisitor::op(const Class&) { throw QorKalInternal(#op); }
KAL_LOUD(QorKalBinaryExpression, visitBinary)
KAL_LOUD(QorKalUnaryExpression, visitUnary)
KAL_LOUD(QorKalLiteralExpression, visitLiteral)
KAL_LOUD(QorKalLocationExpression, visitLocation)
KAL_LOUD(QorKalTupleLocationExpression, visitTupleLocation)
KAL_LOUD(QorKalRangeExpression, visitRange)
KAL_LOUD(QorKalArraySlotExpression, visitArraySlot)
KAL_LOUD(QorKalAggregateExpression, visitAggregate)
KAL_LOUD(QorKalAllExpression, visitAll)
KAL_LOUD(QorKalNaryExpression, visitNary)
KAL_LOUD(QorKalSetComprehensionExpression, visitSetComprehension)
KAL_LOUD(QorKalSetExtensionExpression, visitSetExtension)
KAL_LOUD(QorKalArrayExtensionExpression, visitArrayExtension)
KAL_LOUD(QorKalTupleExpression, visitTuple)
KAL_LOUD(QorKalFunctionCallExpression, visitFunctionCall)
KAL_LOUD(QorKalForallAssignExpression, visitForallAssign)
KAL_LOUD(QorKalPiecewiseExpression, visitPiecewise)
KAL_LOUD(QorKalPiecewiseAggregateExpression, visitPiecewiseAggregate)
KAL_LOUD(QorKalStepwiseExpression, visitStepwise)
KAL_LOUD(QorKalStepwiseAggregateExpression, visitStepwiseAggregate)
KAL_LOUD(QorKalConditionalExpression, visitConditional)
KAL_LOUD(QorKalRangeCtExpression, visitRangeCt)
KAL_LOUD(QorKalErrorExpression, visitError)
KAL_LOUD(QorKalArrayComprehensionExpression, visitArrayComprehension)
KAL_LOUD(QorKalLabeledExpression, visitLabeled)
#undef KAL_LOUD

void QorKalPolishExpressionWalker::init(const QorKalBinaryExpression& e) {
  _operators.clear();
  _states.clear();
  _current = &e;
  _state = 0;
}

const QorKalBinaryExpression* QorKalPolishExpressionWalker::getOperator() const {
  KAL_TREE_ASSERT(_state == 3 && _current);
  return _current;
}

const QorKalExpression* QorKalPolishExpressionWalker::getExpression() const {
  if (_current && _state == 1) return _current->getLeft();
  if (_current && _state == 2) return _current->getRight();
  throw QorKalInternal("not an expression", __FILE__, __LINE__);
}

void QorKalPolishExpressionWalker::visitBinary(const QorKalBinaryExpression& e) {
  if (_current) {
    _operators.push_back(_current);
    _states.push_back(_state);
  }
  _current = &e;
  _state = 0;
}

void QorKalPolishExpressionWalker::next(const QorKalExpression& e) {
  const QorKalBinaryExpression* before = _current;
  e.acceptVisitor(*this);
  while (_current != before) {
    _state = 1;
    before = _current;
    _current->getLeft()->acceptVisitor(*this);
  }
}

bool QorKalPolishExpressionWalker::next() {
  if (!_current) {
    _state = 0;
    return false;
  }
  for (;;) {
    switch (_state) {
      case 0:
        _state = 1;
        next(*_current->getLeft());
        return true;
      case 1:
        _state = 2;
        next(*_current->getRight());
        return true;
      case 2:
        _state = 3;
        return true;
      default:
        break;
    }
    // State 3: resume the enclosing operator.
    for (;;) {
      if (_operators.empty()) {
        _current = nullptr;
        _state = 0;
        return false;
      }
      _current = _operators.back();
      _state = _states.back();
      _operators.pop_back();
      _states.pop_back();
      if (!_current) {
        _state = 0;
        return false;
      }
      if (_state >= 0 && _state <= 2) break;
    }
  }
}
