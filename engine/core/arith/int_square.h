// x^2 (any sign, or a nonnegative operand), |x| and sgn x.
#pragma once

#include "engine/core/arith/int_expr.h"

// The largest integer whose square does not exceed QacIntMax.
extern const long QacFloorOfSqrtQacIntMax;

// v * v, saturated at QacIntMax.
long QacSaturatedSquare(long v);

class QacZTRSquareI : public QacZTRUnaryExpI {
 public:
  explicit QacZTRSquareI(QacZTRIntExpI* x) : QacZTRUnaryExpI(0, x) {}
  void display(std::ostream& out) const override;
  long getMin() const override;
  long getMax() const override;
  void setRange(long lo, long hi) override;
  QAC_ARITH_CLASS_ID(QacZTRSquareI)
};

class QacPosSquareI : public QacZTRUnaryExpI {
 public:
  explicit QacPosSquareI(QacZTRIntExpI* x) : QacZTRUnaryExpI(0, x) {}
  void display(std::ostream& out) const override;
  long getMin() const override { return QacSaturatedSquare(_operand->getMin()); }
  long getMax() const override { return QacSaturatedSquare(_operand->getMax()); }
  void setRange(long lo, long hi) override;
  QacZTRIntVarI* createVariable() override;
  QAC_ARITH_CLASS_ID(QacPosSquareI)
};

class QacZTRIntAbsI : public QacZTRUnaryExpI {
 public:
  explicit QacZTRIntAbsI(QacZTRIntExpI* x) : QacZTRUnaryExpI(0, x) {}
  void display(std::ostream& out) const override;
  long getMin() const override;
  long getMax() const override;
  void setRange(long lo, long hi) override;
  QAC_ARITH_CLASS_ID(QacZTRIntAbsI)
};

class QacIntSgnI : public QacZTRUnaryExpI {
 public:
  explicit QacIntSgnI(QacZTRIntExpI* x) : QacZTRUnaryExpI(0, x) {}
  void display(std::ostream& out) const override;
  long getMin() const override;
  long getMax() const override;
  void setRange(long lo, long hi) override;
  QAC_ARITH_CLASS_ID(QacIntSgnI)
};

QacZTRIntExp QacSquare(QacZTRIntExp x);
QacZTRIntExp QacZTRAbs(QacZTRIntExp x);
QacZTRIntExp QacSgn(QacZTRIntExp x);
