// Expression objects of the syntax tree. Each lives in one QorKalExpressionNode
// and reads its operands from that node's children at fixed positions.
#pragma once

#include "language/elements/node_containers.h"

class QorKalExpressionVisitor;
class QorKalFunction;
class QorKalIdNode;

class QorKalExpression {
 public:
  explicit QorKalExpression(QorEnvI* env) : _env(env) {}
  virtual ~QorKalExpression();
  QorKalExpression(const QorKalExpression&) = delete;
  QorKalExpression& operator=(const QorKalExpression&) = delete;

  virtual void acceptVisitor(QorKalExpressionVisitor& v) const = 0;
  virtual bool hasLabel() const { return false; }

  QorEnvI* getEnv() const { return _env; }
  void setNode(const QorKalExpressionNode& n) { _node = const_cast<QorKalExpressionNode*>(&n); }
  QorKalExpressionNode* getNode() const {
    KAL_TREE_ASSERT(_node);
    return _node;
  }
  QorKalExpressionNode* getNodeOrNull() const { return _node; }

  const QorKalType* getType() const {
    KAL_TREE_ASSERT(_type);
    return _type;
  }
  const QorKalType* getTypeOrNull() const { return _type; }
  void setType(const QorKalType* t) { _type = t; }
  // Gives the expression a type that it owns; deleter supplied by the caller
  // (types are defined in a layer this header does not include).
  void setOwnedType(QorKalType* t, void (*destroy)(QorKalType*));
  // A new type: an owned type that differs from it is destroyed first.
  void replaceType(const QorKalType& t);

 protected:
  // Child helpers shared by the accessors.
  QorKalExpression* exprAt(long k) const;
  QorKalCompositeNode* compositeAt(long k) const;
  const char* idAt(long k) const;
  bool has(long k) const;

 private:
  void dropOwnedType();
  QorEnvI* _env;
  QorKalExpressionNode* _node = nullptr;
  const QorKalType* _type = nullptr;
  QorKalType* _ownedType = nullptr;
  void (*_destroyType)(QorKalType*) = nullptr;
};

class QorKalOperatorExpression : public QorKalExpression {
 public:
  QorKalOperatorExpression(QorEnvI* env, QorKalOpCode op)
      : QorKalExpression(env), _opCode(op), _operator(kalfront::operatorObject(op)) {}
  QorKalOpCode getOpCode() const { return _opCode; }
  // The process-wide operator object (null while the types layer is not linked).
  const QorKalOperator* getOperator() const { return _operator; }
  QorKalFunction* getFunction() const {
    KAL_TREE_ASSERT(_function);
    return _function;
  }
  QorKalFunction* getFunctionOrNull() const { return _function; }
  void setFunction(QorKalFunction* f) { _function = f; }

 private:
  QorKalOpCode _opCode;
  const QorKalOperator* _operator;
  QorKalFunction* _function = nullptr;
};

#define KAL_ACCEPT void acceptVisitor(QorKalExpressionVisitor& v) const override

class QorKalLiteralExpression : public QorKalExpression {
 public:
  QorKalLiteralExpression(QorEnvI* env, QorKalTypeCode t, const char* text);
  ~QorKalLiteralExpression() override;
  KAL_ACCEPT;
  const char* getText() const { return _text; }
  QorKalTypeCode getTypeCode() const { return _typeCode; }

 private:
  QorKalTypeCode _typeCode;
  char* _text;
};

class QorKalUnaryExpression : public QorKalOperatorExpression {
 public:
  using QorKalOperatorExpression::QorKalOperatorExpression;
  KAL_ACCEPT;
  QorKalExpression* getExpression() const { return exprAt(0); }
};

class QorKalBinaryExpression : public QorKalOperatorExpression {
 public:
  using QorKalOperatorExpression::QorKalOperatorExpression;
  ~QorKalBinaryExpression() override;
  KAL_ACCEPT;
  QorKalExpression* getLeft() const { return exprAt(0); }
  QorKalExpression* getRight() const { return exprAt(1); }
  // Destroys the node's children and leaves it without positions.
  void deleteSubNodes() const;
};

class QorKalNaryExpression : public QorKalOperatorExpression {
 public:
  using QorKalOperatorExpression::QorKalOperatorExpression;
  KAL_ACCEPT;
  int getSize() const;
  QorKalExpression* getExpression(int i) const;
};

class QorKalLocationExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  const char* getId() const { return idAt(0); }
};

class QorKalTupleLocationExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  const char* getId() const { return idAt(0); }
  QorKalExpression* getPrefix() const { return exprAt(1); }
};

class QorKalRangeExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  QorKalExpression* getLower() const { return exprAt(0); }
  QorKalExpression* getUpper() const { return exprAt(1); }
  bool hasUpper() const { return has(1); }
};

class QorKalRangeCtExpression : public QorKalOperatorExpression {
 public:
  QorKalRangeCtExpression(QorEnvI* env, QorKalOpCode first, QorKalOpCode second)
      : QorKalOperatorExpression(env, kalfront::rangeOp(first, second)), _first(first), _second(second) {}
  KAL_ACCEPT;
  QorKalExpression* getLeft() const { return exprAt(0); }
  QorKalExpression* getArg() const { return exprAt(1); }
  QorKalExpression* getRight() const { return exprAt(2); }
  QorKalOpCode getLeftOpCode() const { return _first; }
  QorKalOpCode getRightOpCode() const { return _second; }
  const QorKalOperator* getLeftOperator() const { return kalfront::operatorObject(_first); }
  const QorKalOperator* getRightOperator() const { return kalfront::operatorObject(_second); }

 private:
  QorKalOpCode _first, _second;
};

class QorKalArraySlotExpression : public QorKalExpression {
 public:
  QorKalArraySlotExpression(QorEnvI* env, bool partial = false) : QorKalExpression(env), _partial(partial) {}
  KAL_ACCEPT;
  QorKalExpression* getArray() const { return exprAt(0); }
  QorKalExpression* getIndex() const { return exprAt(1); }
  bool isPartial() const { return _partial; }

 private:
  bool _partial;
};

class QorKalAggregateExpression : public QorKalOperatorExpression {
 public:
  using QorKalOperatorExpression::QorKalOperatorExpression;
  KAL_ACCEPT;
  QorKalCompositeNode* getQualifiers() const { return compositeAt(0); }
  QorKalExpression* getExpression() const { return exprAt(1); }
};

class QorKalForallAssignExpression : public QorKalAggregateExpression {
 public:
  explicit QorKalForallAssignExpression(QorEnvI* env) : QorKalAggregateExpression(env, QorKalOpCode::FORALL) {}
  KAL_ACCEPT;
  QorKalExpression* getLhs() const { return exprAt(2); }
};

class QorKalAllExpression : public QorKalOperatorExpression {
 public:
  explicit QorKalAllExpression(QorEnvI* env) : QorKalOperatorExpression(env, QorKalOpCode::ALLOP) {}
  KAL_ACCEPT;
  QorKalCompositeNode* getQualifiers() const { return compositeAt(0); }
  QorKalExpression* getRange() const { return exprAt(1); }
  bool hasRange() const { return has(1); }
  QorKalExpression* getExpression() const { return exprAt(2); }
};

class QorKalSetComprehensionExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  QorKalCompositeNode* getQualifiers() const { return compositeAt(0); }
  QorKalExpression* getExpression() const { return exprAt(1); }
};

class QorKalArrayComprehensionExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  QorKalExpression* getIndex() const { return exprAt(0); }
  QorKalCompositeNode* getQualifiers() const { return compositeAt(1); }
  bool hasQualifiers() const { return has(1); }
  QorKalExpression* getItem() const { return exprAt(2); }
};

class QorKalSetExtensionExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  QorKalCompositeNode* getExpressions() const { return compositeAt(0); }
  bool hasExpressions() const { return has(0); }
};

class QorKalArrayExtensionExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  QorKalCompositeNode* getExpressions() const { return compositeAt(0); }
  bool hasExpressions() const { return has(0); }
};

class QorKalTupleExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  QorKalCompositeNode* getComponents() const { return compositeAt(0); }
};

class QorKalFunctionCallExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  // Name of a call by name; null for a call of a computed callee.
  const char* getId() const;
  int getSize() const;
  QorKalExpression* getArgument(int i) const;
  bool isExprCall() const { return has(2); }
  QorKalExpression* getExpr() const { return exprAt(2); }
  QorKalFunction* getFunction() const {
    KAL_TREE_ASSERT(_function);
    return _function;
  }
  QorKalFunction* getFunctionOrNull() const { return _function; }
  void setFunction(QorKalFunction* f) { _function = f; }

 private:
  QorKalFunction* _function = nullptr;
};

class QorKalPiecewiseExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  QorKalCompositeNode* getPieces() const { return compositeAt(0); }
  QorKalCompositeNode* getOffset() const { return compositeAt(1); }
  bool hasOffset() const { return has(1); }
  QorKalExpression* getLastSlope() const { return exprAt(2); }
  QorKalExpression* getNodeExpr() const { return exprAt(3); }
  bool hasNodeExpr() const { return has(3); }
};

class QorKalPiecewiseAggregateExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  QorKalCompositeNode* getQualifiers() const { return compositeAt(0); }
  QorKalCompositeNode* getPiece() const { return compositeAt(1); }
  QorKalCompositeNode* getOffset() const { return compositeAt(2); }
  bool hasOffset() const { return has(2); }
  QorKalExpression* getLastSlope() const { return exprAt(3); }
  QorKalExpression* getNodeExpr() const { return exprAt(4); }
  bool hasNodeExpr() const { return has(4); }
};

class QorKalStepwiseExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  QorKalCompositeNode* getSteps() const { return compositeAt(0); }
  QorKalExpression* getLastValue() const { return exprAt(1); }
  QorKalExpression* getNodeExpr() const { return exprAt(2); }
  bool hasNodeExpr() const { return has(2); }
};

class QorKalStepwiseAggregateExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  QorKalCompositeNode* getQualifiers() const { return compositeAt(0); }
  QorKalCompositeNode* getStep() const { return compositeAt(1); }
  QorKalExpression* getLastValue() const { return exprAt(2); }
  QorKalExpression* getNodeExpr() const { return exprAt(3); }
  bool hasNodeExpr() const { return has(3); }
};

class QorKalConditionalExpression : public QorKalOperatorExpression {
 public:
  explicit QorKalConditionalExpression(QorEnvI* env) : QorKalOperatorExpression(env, QorKalOpCode::CONDITIONAL) {}
  KAL_ACCEPT;
  QorKalExpression* getCondition() const { return exprAt(0); }
  QorKalExpression* getThen() const { return exprAt(1); }
  QorKalExpression* getElse() const {
    KAL_TREE_ASSERT(hasElse());
    return exprAt(2);
  }
  bool hasElse() const { return has(2); }
};

class QorKalParenthesisExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
  QorKalExpression* getExpression() const { return exprAt(0); }
};

// A labelled constraint: wraps the previous expression of the same node.
class QorKalLabeledExpression : public QorKalExpression {
 public:
  QorKalLabeledExpression(QorEnvI* env, QorKalExpression* expression, const char* label,
                          QorKalExpressionNode* labelNode);
  ~QorKalLabeledExpression() override;
  KAL_ACCEPT;
  bool hasLabel() const override { return true; }
  QorKalExpression* getExpression() const { return _expression; }
  const char* getLabel() const { return _label; }
  QorKalExpressionNode* getLabelNode() const { return _labelNode; }

 private:
  QorKalExpression* _expression;
  const char* _label;
  QorKalExpressionNode* _labelNode;
};

// Never built; the visitors keep an operation for it.
class QorKalErrorExpression : public QorKalExpression {
 public:
  using QorKalExpression::QorKalExpression;
  KAL_ACCEPT;
};

#undef KAL_ACCEPT
