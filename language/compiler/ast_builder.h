// Factory of syntax-tree nodes for the grammar's actions, with the rewrites
// that decide the tree's shape (constraints to expressions, chained
// comparisons to range constraints, the older comma forms of dimensions and
// array accesses).
#pragma once

#include "language/compiler/syntax_tree.h"

class QorKalAstBuilder {
 public:
  QorKalAstBuilder(QorEnvI* env, QorKalAst& tree) : _env(env), _tree(tree) {}
  virtual ~QorKalAstBuilder() = default;

  QorEnvI* getEnv() const { return _env; }
  QorKalAst& getTree() { return _tree; }

  QorKalDynamicCompositeNode* newTopLevel();
  QorKalTypeNode* newType(QorKalTypeCode t);
  QorKalExpressionNode* newLiteral(QorKalTypeCode t, const char* text);
  QorKalSetTypeNode* newSetType(QorKalTypeNode* item, int modifier);
  QorKalExpressionNode* newUnary(QorKalOpCode op, QorKalExpressionNode* e);
  QorKalExpressionNode* newBinary(QorKalOpCode op, QorKalExpressionNode* l, QorKalExpressionNode* r);
  QorKalExpressionNode* newAggregate(QorKalOpCode op, QorKalCompositeNode* qualifiers, QorKalExpressionNode* body);
  QorKalExpressionNode* newPiecewise(QorKalCompositeNode* pieces, QorKalExpressionNode* lastSlope,
                                     QorKalExpressionNode* argument, QorKalNode* offset);
  QorKalExpressionNode* newPiecewiseAggregate(QorKalCompositeNode* qualifiers, QorKalNode* piece,
                                              QorKalExpressionNode* lastSlope, QorKalExpressionNode* argument,
                                              QorKalNode* offset);
  QorKalExpressionNode* newStepwise(QorKalCompositeNode* steps, QorKalExpressionNode* last,
                                    QorKalExpressionNode* argument);
  QorKalExpressionNode* newStepwiseAggregate(QorKalCompositeNode* qualifiers, QorKalNode* step,
                                             QorKalExpressionNode* last, QorKalExpressionNode* argument);
  QorKalUninitializedVarNode* newStateFunction(QorKalVariableDeclaratorNode* d, QorKalExpressionNode* transitions);
  QorKalConstraintNode* newIfThenElse(QorKalExpressionNode* c, QorKalConstraintNode* thenCt,
                                      QorKalConstraintNode* elseCt);
  QorKalExpressionNode* replaceConstraintByExpression(QorKalConstraintNode* ct);
  QorKalExpressionNode* rewriteRangeCt(QorKalExpressionNode* e);
  QorKalDynamicCompositeNode* newDimensionCompatList(QorKalCompositeNode* expressions);
  QorKalDynamicCompositeNode* newDimensionQualifierCompatList(QorKalCompositeNode* qualifiers);
  QorKalExpressionNode* newArraySlotCompat(QorKalExpressionNode* array, QorKalCompositeNode* indexes);

  // An expression node of the given children that owns e.
  QorKalExpressionNode* wrap(QorKalExpression* e);
  QorKalExpressionNode* wrap(QorKalExpression* e, QorKalNode* c0);
  QorKalExpressionNode* wrap(QorKalExpression* e, QorKalNode* c0, QorKalNode* c1);
  QorKalExpressionNode* wrap(QorKalExpression* e, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2);
  QorKalExpressionNode* wrap(QorKalExpression* e, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2, QorKalNode* c3);
  QorKalExpressionNode* wrap(QorKalExpression* e, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2, QorKalNode* c3,
                             QorKalNode* c4);

 private:
  QorEnvI* _env;
  QorKalAst& _tree;
};
