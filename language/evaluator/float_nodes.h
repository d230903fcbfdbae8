// Float operator nodes: the one-, two- and n-operand bases, and the sums.
#pragma once

#include "language/evaluator/adv_evaluator.h"

class QorEvalFloatUnaryExprI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalFloatUnaryExprI, QorEvalFloatExprI)
 public:
  QorEvalFloatUnaryExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalNumExprI* operand);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  QorEvalNumExprI* getOperand() const { return operand; }

  QorEvalNumExprI* operand;
};

class QorEvalFloatBinaryExprI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalFloatBinaryExprI, QorEvalFloatExprI)
 public:
  QorEvalFloatBinaryExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalNumExprI* left,
                          QorEvalNumExprI* right);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isBound() override;
  QorEvalNumExprI* getLeft() const { return left; }
  QorEvalNumExprI* getRight() const { return right; }

  QorEvalNumExprI* left;
  QorEvalNumExprI* right;
};

class QorEvalFloatNaryExprI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalFloatNaryExprI, QorEvalFloatExprI)
 public:
  // The operand array is kept, not copied: it lives in the node allocator.
  QorEvalFloatNaryExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, long count,
                        QorEvalNumExprI** operands);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isBound() override;
  long getCount() const { return count; }
  QorEvalNumExprI* getOperand(long i) const { return operands[i]; }

  long count;
  QorEvalNumExprI** operands;
};

// x + y; a constant operand is always the right one.
class QorEvalFloatSumI : public QorEvalFloatBinaryExprI {
  QOR_RTTI_DECL(QorEvalFloatSumI, QorEvalFloatBinaryExprI)
 public:
  QorEvalFloatSumI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalNumExprI* x,
                   QorEvalNumExprI* y);
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
};

// Sum of any number of operands; constants are folded into one, placed last.
class QorEvalFloatSumArrayI : public QorEvalFloatNaryExprI {
  QOR_RTTI_DECL(QorEvalFloatSumArrayI, QorEvalFloatNaryExprI)
 public:
  QorEvalFloatSumArrayI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, long count,
                        QorEvalNumExprI** operands);
  bool hasSubstitutionExpr(long flag) const override;
  QorNumExprI* getSubstitutionAsNumExpr() const override;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;

  // Largest operand width met by the last complete range computation.
  double maxWidth;
};

// The evaluator's shared float constant of value.
QorEvalNumExprI* QorEvalMakeNumConst(QorAdvModelEvaluatorI* evaluator, double value);
