#include "language/compiler/ast_builder.h"

QorKalDynamicCompositeNode* QorKalAstBuilder::newTopLevel() { return new QorKalDynamicCompositeNode(_env); }

QorKalTypeNode* QorKalAstBuilder::newType(QorKalTypeCode t) { return new QorKalTypeNode(_env, t); }

QorKalExpressionNode* QorKalAstBuilder::wrap(QorKalExpression* e) {
  auto* n = new QorKalExpressionNode(_env);
  n->setExpression(e);
  return n;
}
QorKalExpressionNode* QorKalAstBuilder::wrap(QorKalExpression* e, QorKalNode* c0) {
  auto* n = new QorKalExpressionNode(_env, c0);
  n->setExpression(e);
  return n;
}
QorKalExpressionNode* QorKalAstBuilder::wrap(QorKalExpression* e, QorKalNode* c0, QorKalNode* c1) {
  auto* n = new QorKalExpressionNode(_env, c0, c1);
  n->setExpression(e);
  return n;
}
QorKalExpressionNode* QorKalAstBuilder::wrap(QorKalExpression* e, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2) {
  auto* n = new QorKalExpressionNode(_env, c0, c1, c2);
  n->setExpression(e);
  return n;
}
QorKalExpressionNode* QorKalAstBuilder::wrap(QorKalExpression* e, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2,
                                             QorKalNode* c3) {
  auto* n = new QorKalExpressionNode(_env, c0, c1, c2, c3);
  n->setExpression(e);
  return n;
}
QorKalExpressionNode* QorKalAstBuilder::wrap(QorKalExpression* e, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2,
                                             QorKalNode* c3, QorKalNode* c4) {
  auto* n = new QorKalExpressionNode(_env, c0, c1, c2, c3, c4);
  n->setExpression(e);
  return n;
}

QorKalExpressionNode* QorKalAstBuilder::newLiteral(QorKalTypeCode t, const char* text) {
  return wrap(new QorKalLiteralExpression(_env, t, text));
}

QorKalSetTypeNode* QorKalAstBuilder::newSetType(QorKalTypeNode* item, int modifier) {
  return new QorKalSetTypeNode(_env, item, modifier);
}

QorKalExpressionNode* QorKalAstBuilder::newUnary(QorKalOpCode op, QorKalExpressionNode* e) {
  return wrap(new QorKalUnaryExpression(_env, op), e);
}

QorKalExpressionNode* QorKalAstBuilder::newBinary(QorKalOpCode op, QorKalExpressionNode* l,
                                                  QorKalExpressionNode* r) {
  return wrap(new QorKalBinaryExpression(_env, op), l, r);
}

QorKalExpressionNode* QorKalAstBuilder::newAggregate(QorKalOpCode op, QorKalCompositeNode* qualifiers,
                                                     QorKalExpressionNode* body) {
  return wrap(new QorKalAggregateExpression(_env, op), qualifiers, body);
}

QorKalExpressionNode* QorKalAstBuilder::newPiecewise(QorKalCompositeNode* pieces, QorKalExpressionNode* lastSlope,
                                                     QorKalExpressionNode* argument, QorKalNode* offset) {
  return wrap(new QorKalPiecewiseExpression(_env), pieces, offset, lastSlope, argument);
}

QorKalExpressionNode* QorKalAstBuilder::newPiecewiseAggregate(QorKalCompositeNode* qualifiers, QorKalNode* piece,
                                                              QorKalExpressionNode* lastSlope,
                                                              QorKalExpressionNode* argument, QorKalNode* offset) {
  return wrap(new QorKalPiecewiseAggregateExpression(_env), qualifiers, piece, offset, lastSlope, argument);
}

QorKalExpressionNode* QorKalAstBuilder::newStepwise(QorKalCompositeNode* steps, QorKalExpressionNode* last,
                                                    QorKalExpressionNode* argument) {
  return wrap(new QorKalStepwiseExpression(_env), steps, last, argument);
}

QorKalExpressionNode* QorKalAstBuilder::newStepwiseAggregate(QorKalCompositeNode* qualifiers, QorKalNode* step,
                                                             QorKalExpressionNode* last,
                                                             QorKalExpressionNode* argument) {
  return wrap(new QorKalStepwiseAggregateExpression(_env), qualifiers, step, last, argument);
}

QorKalUninitializedVarNode* QorKalAstBuilder::newStateFunction(QorKalVariableDeclaratorNode* d,
                                                               QorKalExpressionNode* transitions) {
  return new QorKalUninitializedVarNode(_env, newType(QorKalTypeCode::STATE_FUNCTION), d, transitions, nullptr,
                                        nullptr, nullptr);
}

QorKalConstraintNode* QorKalAstBuilder::newIfThenElse(QorKalExpressionNode* c, QorKalConstraintNode* thenCt,
                                                      QorKalConstraintNode* elseCt) {
  QorKalExpressionNode* t = replaceConstraintByExpression(thenCt);
  QorKalExpressionNode* e = replaceConstraintByExpression(elseCt);
  return new QorKalConstraintNode(_env, wrap(new QorKalConditionalExpression(_env), c, t, e));
}

QorKalExpressionNode* QorKalAstBuilder::replaceConstraintByExpression(QorKalConstraintNode* ct) {
  if (!ct) return nullptr;
  if (ct->getSize() > 0 && !ct->getNodeInternal(0)) {
    delete ct;  // its expression was lost in error recovery
    return nullptr;
  }
  auto* e = static_cast<QorKalExpressionNode*>(ct->getNode(0));
  ct->removeNode(*e);
  e->setLoc(ct->getLocOrNull());
  delete ct;  // with whatever it still holds, a label identifier for instance
  return e;
}

QorKalDynamicCompositeNode* QorKalAstBuilder::newDimensionCompatList(QorKalCompositeNode* expressions) {
  auto* result = newTopLevel();
  for (long i = 0; i < expressions->getSize(); ++i) {
    QorKalNode* child = expressions->getNodeInternal(i);
    auto* d = new QorKalDimensionNode(_env, child, false, true);
    if (!child) {  // lost in error recovery
      result->addNode(d);
      continue;
    }
    d->setLoc(child->getLocOrNull());
    result->addNode(d);
    expressions->removeNode(*child);
    // removeNode shrinks the list when the last slot empties; keep walking by position
    if (expressions->getSize() <= i) break;
  }
  delete expressions;
  return result;
}

QorKalDynamicCompositeNode* QorKalAstBuilder::newDimensionQualifierCompatList(QorKalCompositeNode* qualifiers) {
  auto* result = newTopLevel();
  for (long i = 0; i < qualifiers->getSize(); ++i) {
    QorKalNode* child = qualifiers->getNodeInternal(i);
    auto* d = new QorKalDimensionNode(_env, child, true, true);
    if (!child) {
      result->addNode(d);
      continue;
    }
    d->setLoc(child->getLocOrNull());
    result->addNode(d);
    qualifiers->removeNode(*child);
    if (qualifiers->getSize() <= i) break;
  }
  delete qualifiers;
  return result;
}

QorKalExpressionNode* QorKalAstBuilder::newArraySlotCompat(QorKalExpressionNode* array, QorKalCompositeNode* indexes) {
  QorKalExpressionNode* current = array;
  long n = indexes->getSize();
  for (long p = 0; p < n; ++p) {
    QorKalNode* index = indexes->getNodeInternal(p);
    auto* slot = wrap(new QorKalArraySlotExpression(_env, p + 1 < n), current, index);
    if (index) {  // null when lost in error recovery
      slot->setLoc(index->getLocOrNull());
      indexes->removeNode(*index);
    }
    current = slot;
  }
  delete indexes;
  return current;
}

namespace {

bool isRangeComparison(QorKalOpCode op) {
  return op == QorKalOpCode::LE || op == QorKalOpCode::LT || op == QorKalOpCode::GE || op == QorKalOpCode::GT;
}

// Finds lo, x and hi of (lo op1 x) op2 hi; only the immediate left operand is examined.
class RangeRewriter : public QorKalDefaultExpressionVisitor {
 public:
  QorKalExpressionNode* left = nullptr;
  QorKalExpressionNode* middle = nullptr;
  QorKalExpressionNode* right = nullptr;
  QorKalOpCode first = QorKalOpCode::NONE;
  QorKalOpCode second = QorKalOpCode::NONE;

  void visitBinary(const QorKalBinaryExpression& b) override {
    if (!isRangeComparison(b.getOpCode())) return;
    QorKalExpressionNode* node = b.getNode();
    if (second == QorKalOpCode::NONE) {
      second = b.getOpCode();
      right = b.getRight()->getNode();
      b.getLeft()->acceptVisitor(*this);
      if (first != QorKalOpCode::NONE) node->removeNode(*right);
    } else {
      first = b.getOpCode();
      middle = b.getRight()->getNode();
      left = b.getLeft()->getNode();
      node->removeNode(*middle);
      node->removeNode(*left);
    }
  }
  void visitParenthesis(const QorKalParenthesisExpression&) override {}
  void visitUnary(const QorKalUnaryExpression&) override {}
  void visitLiteral(const QorKalLiteralExpression&) override {}
  void visitLocation(const QorKalLocationExpression&) override {}
  void visitTupleLocation(const QorKalTupleLocationExpression&) override {}
  void visitRange(const QorKalRangeExpression&) override {}
  void visitArraySlot(const QorKalArraySlotExpression&) override {}
  void visitAggregate(const QorKalAggregateExpression&) override {}
  void visitNary(const QorKalNaryExpression&) override {}
  void visitSetComprehension(const QorKalSetComprehensionExpression&) override {}
  void visitSetExtension(const QorKalSetExtensionExpression&) override {}
  void visitArrayExtension(const QorKalArrayExtensionExpression&) override {}
  void visitTuple(const QorKalTupleExpression&) override {}
  void visitFunctionCall(const QorKalFunctionCallExpression&) override {}
  void visitForallAssign(const QorKalForallAssignExpression&) override {}
  void visitPiecewise(const QorKalPiecewiseExpression&) override {}
  void visitPiecewiseAggregate(const QorKalPiecewiseAggregateExpression&) override {}
  void visitConditional(const QorKalConditionalExpression&) override {}
  void visitRangeCt(const QorKalRangeCtExpression&) override {}
};

}  // namespace

QorKalExpressionNode* QorKalAstBuilder::rewriteRangeCt(QorKalExpressionNode* e) {
  QorKalExpression* expr = e->getExpression();
  RangeRewriter r;
  try {
    expr->acceptVisitor(r);
  } catch (const QorKalException&) {
    return e;  // kinds the rewriter does not handle leave the comparison alone
  }
  if (r.first == QorKalOpCode::NONE) return e;
  auto* rc = new QorKalRangeCtExpression(_env, r.first, r.second);
  QorKalExpressionNode* n = wrap(rc, r.left, r.middle, r.right);
  delete e;
  return n;
}
