// y = max (or min) of 0-1 variables, their or (and); and y = min of integer
// variables with a reversible supporting term.
#pragma once

#include <iosfwd>

#include "engine/core/propagation/constraint.h"

class QacZTRIntVarI;

// One template for both 0-1 forms: the maximum decides on 1, the minimum on
// 0, and every rule is the other's with 0 and 1 exchanged.
template <bool IsMax>
class QacBinaryArrayExtremumCtI : public QacZTRConstraintI {
public:
  static constexpr long Decisive = IsMax ? 1 : 0;
  static constexpr long Other = 1 - Decisive;

  // The terms are kept, not copied.
  QacBinaryArrayExtremumCtI(QacZTRManagerI* manager, long n, QacZTRIntVarI** terms, QacZTRIntVarI* y)
      : QacZTRConstraintI(manager), _terms(terms), _count(n), _y(y) {}

  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI*) override {}
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
  void display(std::ostream& out) const override;

  // y fixed: the terms follow (the first step of propagate).
  void propagateVar();

  QacZTRIntVarI** _terms;
  long _count;
  QacZTRIntVarI* _y;
  long _decided = 0;

private:
  static bool is(const QacZTRIntVarI* x, long v);
  static bool canBe(const QacZTRIntVarI* x, long v);
};

using QacBinaryArrayMaxCtI = QacBinaryArrayExtremumCtI<true>;
using QacBinaryArrayMinCtI = QacBinaryArrayExtremumCtI<false>;

class QacArrayMinCtI : public QacZTRConstraintI {
public:
  QacArrayMinCtI(QacZTRManagerI* manager, long n, QacZTRIntVarI* const* terms, QacZTRIntVarI* y);

  void post() override;
  void propagate() override;
  void display(std::ostream& out) const override;

  // y's range changed.
  void propagateVar();
  // Term i's range changed.
  void propagateVars(long i);

  QacZTRIntVarI** _terms;
  long _count;
  long _support = -2;
  QacZTRIntVarI* _y;
  QacIDemonI** _demons;

private:
  // Candidates raised to y's minimum; the single one lowered to its maximum.
  void narrowCandidates();
  // The smallest term minimum, with the support recorded reversibly.
  long recomputeSupport();
  void inhibitTerm(long i);
};

// Unposted; the 0-1 forms keep the term array.
QacZTRConstraintI* QacBinaryArrayMaxCt(QacZTRManagerI* m, long n, QacZTRIntVarI** terms, QacZTRIntVarI* y);
QacZTRConstraintI* QacBinaryArrayMinCt(QacZTRManagerI* m, long n, QacZTRIntVarI** terms, QacZTRIntVarI* y);
QacZTRConstraintI* QacArrayMinCt(QacZTRManagerI* m, long n, QacZTRIntVarI* const* terms, QacZTRIntVarI* y);
