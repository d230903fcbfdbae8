// Float product, quotient, minimum and maximum nodes.
#pragma once

#include "language/evaluator/float_nodes.h"

class QorEvalFloatTimesI : public QorEvalFloatBinaryExprI {
  QOR_RTTI_DECL(QorEvalFloatTimesI, QorEvalFloatBinaryExprI)
 public:
  using QorEvalFloatBinaryExprI::QorEvalFloatBinaryExprI;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  bool hasSubstitutionExpr(long flag) const override;
  QorNumExprI* getSubstitutionAsNumExpr() const override;

  // Bounds of one factor, given the other's range [a, b] and the product's [c, d].
  double newMin(double a, double b, double c, double d);
  double newMax(double a, double b, double c, double d);
  // The same for a strictly positive product range.
  double minPosPos(double a, double b, double c, double d);
  double maxPosPos(double a, double b, double c, double d);
};

class QorEvalFloatDivI : public QorEvalFloatBinaryExprI {
  QOR_RTTI_DECL(QorEvalFloatDivI, QorEvalFloatBinaryExprI)
 public:
  using QorEvalFloatBinaryExprI::QorEvalFloatBinaryExprI;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;

  void setRangeInternalWhenSignYIsKnown(double lo, double hi);
  void reduceDomainOfY(double xl, double xu, double yl, double yu, double lo, double hi);
  void reduceDomainOfX(double yl, double yu, double lo, double hi);
};

class QorEvalFloatMinI : public QorEvalFloatBinaryExprI {
  QOR_RTTI_DECL(QorEvalFloatMinI, QorEvalFloatBinaryExprI)
 public:
  using QorEvalFloatBinaryExprI::QorEvalFloatBinaryExprI;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
};

class QorEvalFloatMaxI : public QorEvalFloatBinaryExprI {
  QOR_RTTI_DECL(QorEvalFloatMaxI, QorEvalFloatBinaryExprI)
 public:
  using QorEvalFloatBinaryExprI::QorEvalFloatBinaryExprI;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
};

class QorEvalFloatMinArrayI : public QorEvalFloatNaryExprI {
  QOR_RTTI_DECL(QorEvalFloatMinArrayI, QorEvalFloatNaryExprI)
 public:
  using QorEvalFloatNaryExprI::QorEvalFloatNaryExprI;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  void setArrayMinMin(double v);
  void setArrayMinMax(double v);
};

class QorEvalFloatMaxArrayI : public QorEvalFloatNaryExprI {
  QOR_RTTI_DECL(QorEvalFloatMaxArrayI, QorEvalFloatNaryExprI)
 public:
  using QorEvalFloatNaryExprI::QorEvalFloatNaryExprI;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  void setArrayMaxMin(double v);
  void setArrayMaxMax(double v);
};
