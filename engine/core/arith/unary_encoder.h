// The unary (one-hot) encoding of an integer variable x over n 0-1
// variables: b_i = 1 exactly when x = i for 0 <= i < n, and x = n exactly
// when every b_i is 0. The exactly-one form also keeps x below n.
#pragma once

#include "engine/core/arith/int_arrays.h"
#include "engine/core/propagation/constraint.h"
#include "engine/core/vars/int_handles.h"

class QacBinaryVarI;

class QacZTRUnaryEncoderI : public QacZTRConstraintI {
 public:
  QacZTRUnaryEncoderI(long n, QacZTRIntVarI* x, QacBinaryVarI** b, bool exactlyOne = false);
  void post() override;
  void propagate() override;

  long _n;
  QacZTRIntVarI* _x;
  QacBinaryVarI** _b;
  bool _exactlyOne;
};

// Wakes on x's domain: sets the 0-1 variable of x's value and clears those
// of the values x lost.
class QacZTRUnaryEncoderDemonII : public QacZTRDemonI {
 public:
  QacZTRUnaryEncoderDemonII(QacZTRManagerI* manager, QacZTRUnaryEncoderI* encoder)
      : QacZTRDemonI(manager, encoder), _encoder(encoder) {}
  void propagate() override;
  void display(std::ostream& out) const override;
  QacZTRUnaryEncoderI* _encoder;
};

// Wakes when b_i is fixed: x takes i, or loses it.
class QacZTRUnaryEncoderDemonBI : public QacZTRDemonI {
 public:
  QacZTRUnaryEncoderDemonBI(QacZTRManagerI* manager, QacZTRUnaryEncoderI* encoder, long i)
      : QacZTRDemonI(manager, encoder), _encoder(encoder), _i(i) {}
  void propagate() override;
  void display(std::ostream& out) const override;
  QacZTRUnaryEncoderI* _encoder;
  long _i;
};

QacZTRUnaryEncoderI* QacZTRUnaryEncoder(long n, QacZTRIntVarI* x, QacBinaryVarI** b);
// The entries must be 0-1 variables.
QacZTRUnaryEncoderI* QacZTRUnaryEncoder(long n, QacZTRIntVarI* x, QacZTRIntVarI** b);
QacZTRConstraintI* QacZTRUnaryEncoderLe(QacZTRIntVar x, QacZTRIntVarArray b);
QacZTRConstraintI* QacZTRUnaryEncoderEq(QacZTRIntVar x, QacZTRIntVarArray b);
bool QacZTRCheckAllBinary(long n, QacZTRIntVarI* const* vars);
bool QacZTRCheckAllBinary(QacZTRIntVarArray vars);
