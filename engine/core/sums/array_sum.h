// Sums of arrays of integer expressions: computed expressions whose bounds
// are the sums of the summands' bounds and whose narrowing passes down to
// the summands; the factory that chooses between them and the incremental
// sum constraint.
#pragma once

#include <iosfwd>

#include "engine/core/constraints/int_types.h"

// The sum over a kept array of summands. While an overflow is possible the
// bounds are worked in 128 bits and clamped to the engine range.
class QacZTRArraySumI : public QacRealIntExpI {
public:
  QacZTRArraySumI(QacZTRManagerI* m, long n, QacZTRIntExpI** summands) : QacRealIntExpI(m), _size(n), _summands(summands) {}
  long getMin() const override;
  long getMax() const override;
  void setRange(long a, long b) override;
  void markDependency(QacIDemonI* demon) override;
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  long getSize() const { return _size; }
  QacZTRIntExpI* const* getSummands() const { return _summands; }
  bool isOverflowPossible() const { return _overflowPossible != 0; }

  long _size;
  QacZTRIntExpI** _summands;
  // Words, so that the trail can save them.
  mutable long _overflowPossible = 0;

protected:
  virtual const char* displayName() const { return "QacZTRArraySumI("; }

private:
  // Leaves the 128-bit mode once the summands' bounds are safe; reversible.
  void checkOverflow() const;
  void narrowExact(long a, long b);
};

class QacOverflowArraySumI : public QacZTRArraySumI {
public:
  QacOverflowArraySumI(QacZTRManagerI* m, long n, QacZTRIntExpI** summands) : QacZTRArraySumI(m, n, summands) {
    _overflowPossible = 1;
  }
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();
};

// A sum of general-domain variables.
class QacDomainIntVarArraySumI : public QacZTRArraySumI {
public:
  using QacZTRArraySumI::QacZTRArraySumI;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

protected:
  const char* displayName() const override { return "QacDomainIntVarArraySumI("; }
};

// Whether the sums of the summands' bounds may leave the engine range.
bool QacTestArraySumOverflow(long n, QacZTRIntExpI* const* exps);
// One array sum over exps, of the class the overflow test and the
// summands' kinds choose.
QacZTRIntExpI* QacBaseSum(QacZTRManagerI* m, long n, QacZTRIntExpI** exps);
// The sum of n expressions; exps is rewritten in place to their variables
// and may be kept by the result.
QacZTRIntExpI* QacSum(QacZTRManagerI* m, long n, QacZTRIntExpI** exps, long = 0);

class QacZTRIntVarArray;
class QacZTRIntArray;
class QacZTRConstIntArray;
class QacZTRIntExp;

// Sums over array handles: the variable form copies the elements; the
// integer form is the plain 64-bit sum.
QacZTRIntExp QacSum(QacZTRIntVarArray a);
long QacSum(QacZTRIntArray a);

// Scalar products: the sum of the products of matching entries. Arrays of
// different sizes are reported as a bad array size.
QacZTRIntExp QacScalProd(QacZTRIntVarArray x, QacZTRIntVarArray y);
QacZTRIntExp QacScalProd(QacZTRIntVarArray x, QacZTRIntArray c);
QacZTRIntExp QacScalProd(QacZTRIntArray c, QacZTRIntVarArray x);
QacZTRIntExp QacScalProd(QacZTRIntVarArray x, QacZTRConstIntArray c);
long QacScalProd(QacZTRIntArray a, QacZTRIntArray b);
