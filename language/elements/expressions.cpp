#include "language/elements/expressions.h"

#include <cstring>
#include <vector>

#include "language/compiler/syntax_tree.h"
#include "language/elements/expression_visitors.h"

QorKalExpression::~QorKalExpression() { dropOwnedType(); }

void QorKalExpression::dropOwnedType() {
  if (_ownedType && _destroyType) _destroyType(_ownedType);
  _ownedType = nullptr;
  _destroyType = nullptr;
}

void QorKalExpression::setOwnedType(QorKalType* t, void (*destroy)(QorKalType*)) {
  if (t != _ownedType) dropOwnedType();
  _ownedType = t;
  _destroyType = destroy;
  _type = t;
}

void QorKalExpression::replaceType(const QorKalType& t) {
  KAL_TREE_ASSERT(_type);
  if (_ownedType && _ownedType != &t) dropOwnedType();
  _type = &t;
}

QorKalExpression* QorKalExpression::exprAt(long k) const {
  auto* n = static_cast<QorKalExpressionNode*>(getNode()->getNode(k));
  return n->getExpression();
}

QorKalCompositeNode* QorKalExpression::compositeAt(long k) const {
  return static_cast<QorKalCompositeNode*>(getNode()->getNode(k));
}

const char* QorKalExpression::idAt(long k) const {
  return static_cast<QorKalIdNode*>(getNode()->getNode(k))->getId();
}

bool QorKalExpression::has(long k) const {
  QorKalExpressionNode* n = getNode();
  return n->getSize() > k && n->getNodeInternal(k) != nullptr;
}

QorKalLiteralExpression::QorKalLiteralExpression(QorEnvI* env, QorKalTypeCode t, const char* text)
    : QorKalExpression(env), _typeCode(t), _text(strdup(text ? text : "")) {
  setType(kalfront::typeObject(t));
}

QorKalLiteralExpression::~QorKalLiteralExpression() { free(_text); }

QorKalBinaryExpression::~QorKalBinaryExpression() {
  // Dismantle the operator chain bottom-up without recursion: each operator
  // loses its operands only after every operator below it has lost its own.
  // Operands lost in error recovery leave empty slots, which are skipped.
  QorKalExpressionNode* node = getNodeOrNull();
  if (!node || node->getSize() < 2) return;
  std::vector<QorKalExpressionNode*> pending{node}, order;
  while (!pending.empty()) {
    QorKalExpressionNode* n = pending.back();
    pending.pop_back();
    order.push_back(n);
    for (long i = 0; i < n->getSize(); ++i) {
      auto* child = dynamic_cast<QorKalExpressionNode*>(n->getNodeInternal(i));
      if (child && child->getSize() >= 2 && dynamic_cast<QorKalBinaryExpression*>(child->getExpressionOrNull()))
        pending.push_back(child);
    }
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->deleteChildren();
}

void QorKalBinaryExpression::deleteSubNodes() const { getNode()->deleteChildren(); }

int QorKalNaryExpression::getSize() const {
  QorKalExpressionNode* n = getNode();
  if (n->getSize() == 0) return 0;
  return int(compositeAt(0)->getSize());
}

QorKalExpression* QorKalNaryExpression::getExpression(int i) const {
  auto* item = static_cast<QorKalExpressionNode*>(compositeAt(0)->getNode(i));
  return item->getExpression();
}

const char* QorKalFunctionCallExpression::getId() const {
  QorKalExpressionNode* n = getNode();
  if (n->getSize() == 0 || !n->getNodeInternal(0)) return nullptr;
  return idAt(0);
}

int QorKalFunctionCallExpression::getSize() const {
  QorKalExpressionNode* n = getNode();
  if (n->getSize() <= 1) return 0;
  // A computed callee without arguments has the callee at position 1.
  if (n->getSize() == 2 && !n->getNodeInternal(0)) return 0;
  return int(compositeAt(1)->getSize());
}

QorKalExpression* QorKalFunctionCallExpression::getArgument(int i) const {
  auto* item = static_cast<QorKalExpressionNode*>(compositeAt(1)->getNode(i));
  return item->getExpression();
}

QorKalLabeledExpression::QorKalLabeledExpression(QorEnvI* env, QorKalExpression* expression, const char* label,
                                                 QorKalExpressionNode* labelNode)
    : QorKalExpression(env),
      _expression(expression),
      _label(label ? kalfront::intern(env, label) : nullptr),
      _labelNode(labelNode) {
  KAL_TREE_ASSERT(expression);
  KAL_TREE_ASSERT(label || labelNode);
}

QorKalLabeledExpression::~QorKalLabeledExpression() {
  delete _expression;
  delete _labelNode;
}

#define KAL_DISPATCH(Class, op) \
  void Class::acceptVisitor(QorKalExpressionVisitor& v) const { v.op(*this); }
KAL_DISPATCH(QorKalLiteralExpression, visitLiteral)
KAL_DISPATCH(QorKalUnaryExpression, visitUnary)
KAL_DISPATCH(QorKalBinaryExpression, visitBinary)
KAL_DISPATCH(QorKalNaryExpression, visitNary)
KAL_DISPATCH(QorKalLocationExpression, visitLocation)
KAL_DISPATCH(QorKalTupleLocationExpression, visitTupleLocation)
KAL_DISPATCH(QorKalRangeExpression, visitRange)
KAL_DISPATCH(QorKalRangeCtExpression, visitRangeCt)
KAL_DISPATCH(QorKalArraySlotExpression, visitArraySlot)
KAL_DISPATCH(QorKalAggregateExpression, visitAggregate)
KAL_DISPATCH(QorKalForallAssignExpression, visitForallAssign)
KAL_DISPATCH(QorKalAllExpression, visitAll)
KAL_DISPATCH(QorKalSetComprehensionExpression, visitSetComprehension)
KAL_DISPATCH(QorKalArrayComprehensionExpression, visitArrayComprehension)
KAL_DISPATCH(QorKalSetExtensionExpression, visitSetExtension)
KAL_DISPATCH(QorKalArrayExtensionExpression, visitArrayExtension)
KAL_DISPATCH(QorKalTupleExpression, visitTuple)
KAL_DISPATCH(QorKalFunctionCallExpression, visitFunctionCall)
KAL_DISPATCH(QorKalPiecewiseExpression, visitPiecewise)
KAL_DISPATCH(QorKalPiecewiseAggregateExpression, visitPiecewiseAggregate)
KAL_DISPATCH(QorKalStepwiseExpression, visitStepwise)
KAL_DISPATCH(QorKalStepwiseAggregateExpression, visitStepwiseAggregate)
KAL_DISPATCH(QorKalConditionalExpression, visitConditional)
KAL_DISPATCH(QorKalParenthesisExpression, visitParenthesis)
KAL_DISPATCH(QorKalLabeledExpression, visitLabeled)
KAL_DISPATCH(QorKalErrorExpression, visitError)
#undef KAL_DISPATCH
