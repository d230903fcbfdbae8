// Integer operator nodes: the one-, two- and n-operand bases, sums, absolute
// value, square, minimum/maximum, product, quotient and remainder.
#pragma once

#include "language/evaluator/adv_evaluator.h"

// Bound arithmetic of integer nodes: done in double, checked against the
// integer infinities (throws QorAdvModelEvaluator::Overflow), truncated.
long QorEvalIntCheckedAdd(long a, long b);
long QorEvalIntCheckedSub(long a, long b);
long QorEvalIntCheckedMul(long a, long b);
long QorEvalIntCheckedDiv(long a, long b);

// The evaluator's shared integer constant of value.
QorEvalIntExprI* QorEvalMakeIntConst(QorAdvModelEvaluatorI* evaluator, long value);

class QorEvalIntUnaryExprI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntUnaryExprI, QorEvalIntExprI)
 public:
  QorEvalIntUnaryExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalIntExprI* operand);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  QorEvalIntExprI* getOperand() const { return operand; }

  QorEvalIntExprI* operand;
};

class QorEvalIntBinaryExprI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntBinaryExprI, QorEvalIntExprI)
 public:
  QorEvalIntBinaryExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalIntExprI* left,
                        QorEvalIntExprI* right);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isBound() override;
  QorEvalIntExprI* getLeft() const { return left; }
  QorEvalIntExprI* getRight() const { return right; }

  QorEvalIntExprI* left;
  QorEvalIntExprI* right;
};

class QorEvalIntNaryExprI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntNaryExprI, QorEvalIntExprI)
 public:
  // The operand array is kept, not copied: it lives in the node allocator.
  QorEvalIntNaryExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, long count,
                      QorEvalIntExprI** operands);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isBound() override;
  long getCount() const { return count; }
  QorEvalIntExprI* getOperand(long i) const { return operands[i]; }

  long count;
  QorEvalIntExprI** operands;
};

// x + y; a constant operand is always the right one.
class QorEvalIntSumI : public QorEvalIntBinaryExprI {
  QOR_RTTI_DECL(QorEvalIntSumI, QorEvalIntBinaryExprI)
 public:
  QorEvalIntSumI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalIntExprI* x,
                 QorEvalIntExprI* y);
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
};

// Sum of any number of operands; constants are folded into one, placed last.
class QorEvalIntSumArrayI : public QorEvalIntNaryExprI {
  QOR_RTTI_DECL(QorEvalIntSumArrayI, QorEvalIntNaryExprI)
 public:
  QorEvalIntSumArrayI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, long count,
                      QorEvalIntExprI** operands);
  bool hasSubstitutionExpr(long flag) const override;
  QorIntExprI* getSubstitutionAsIntExpr() const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;

  // Largest operand width met by the last complete range computation.
  long maxWidth;
};

class QorEvalIntAbsI : public QorEvalIntUnaryExprI {
  QOR_RTTI_DECL(QorEvalIntAbsI, QorEvalIntUnaryExprI)
 public:
  using QorEvalIntUnaryExprI::QorEvalIntUnaryExprI;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
};

class QorEvalIntSquareI : public QorEvalIntUnaryExprI {
  QOR_RTTI_DECL(QorEvalIntSquareI, QorEvalIntUnaryExprI)
 public:
  using QorEvalIntUnaryExprI::QorEvalIntUnaryExprI;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
};

class QorEvalIntMinI : public QorEvalIntBinaryExprI {
  QOR_RTTI_DECL(QorEvalIntMinI, QorEvalIntBinaryExprI)
 public:
  using QorEvalIntBinaryExprI::QorEvalIntBinaryExprI;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
};

class QorEvalIntMaxI : public QorEvalIntBinaryExprI {
  QOR_RTTI_DECL(QorEvalIntMaxI, QorEvalIntBinaryExprI)
 public:
  using QorEvalIntBinaryExprI::QorEvalIntBinaryExprI;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
};

class QorEvalIntMinArrayI : public QorEvalIntNaryExprI {
  QOR_RTTI_DECL(QorEvalIntMinArrayI, QorEvalIntNaryExprI)
 public:
  using QorEvalIntNaryExprI::QorEvalIntNaryExprI;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  void setArrayMinMin(long v);
  void setArrayMinMax(long v);
};

class QorEvalIntMaxArrayI : public QorEvalIntNaryExprI {
  QOR_RTTI_DECL(QorEvalIntMaxArrayI, QorEvalIntNaryExprI)
 public:
  using QorEvalIntNaryExprI::QorEvalIntNaryExprI;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  void setArrayMaxMin(long v);
  void setArrayMaxMax(long v);
};

// x * y.
class QorEvalIntTimesI : public QorEvalIntBinaryExprI {
  QOR_RTTI_DECL(QorEvalIntTimesI, QorEvalIntBinaryExprI)
 public:
  using QorEvalIntBinaryExprI::QorEvalIntBinaryExprI;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  bool hasSubstitutionExpr(long flag) const override;
  QorIntExprI* getSubstitutionAsIntExpr() const override;
  long minPosPos(long ylo, long yhi, long zlo, long zhi);
  long maxPosPos(long ylo, long yhi, long zlo, long zhi);
  long newMin(long ylo, long yhi, long zlo, long zhi);
  long newMax(long ylo, long yhi, long zlo, long zhi);
};

// x div y, truncated toward zero.
class QorEvalIntDivI : public QorEvalIntBinaryExprI {
  QOR_RTTI_DECL(QorEvalIntDivI, QorEvalIntBinaryExprI)
 public:
  using QorEvalIntBinaryExprI::QorEvalIntBinaryExprI;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  void reduceDomainOfY(long xmin, long xmax, long ymin, long ymax, long zmin, long zmax);
  void reduceDomainOfX(long ymin, long ymax, long zmin, long zmax);
  void setRangeInternalWhenSignYIsKnown(long lo, long hi);
  void setRangeInternalWhenSignYIsNOTKnown(long lo, long hi);
};

// x mod y, the truncating remainder (sign of x).
class QorEvalIntModuloI : public QorEvalIntBinaryExprI {
  QOR_RTTI_DECL(QorEvalIntModuloI, QorEvalIntBinaryExprI)
 public:
  using QorEvalIntBinaryExprI::QorEvalIntBinaryExprI;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
};
