// Minimum and maximum of an expression and a constant, of two expressions
// and of an array of expressions: computed expressions whose bounds come
// from their operands and whose narrowing passes down to them. Each minimum
// is the mirror of a maximum, so one template serves both.
#pragma once

#include <iosfwd>

#include "engine/core/constraints/int_types.h"

// Bounds seen from the maximum's side: for a minimum every bound is negated
// and swapped, so that "larger is better" holds in both.
template <bool IsMax>
struct QacExtremumSide {
  static long lo(const QacZTRIntExpI* e) { return IsMax ? e->getMin() : -e->getMax(); }
  static long hi(const QacZTRIntExpI* e) { return IsMax ? e->getMax() : -e->getMin(); }
  static void setLo(QacZTRIntExpI* e, long v) {
    if (IsMax)
      e->setMin(v);
    else
      e->setMax(-v);
  }
  static void setHi(QacZTRIntExpI* e, long v) {
    if (IsMax)
      e->setMax(v);
    else
      e->setMin(-v);
  }
  static void setRange(QacZTRIntExpI* e, long a, long b) {
    if (IsMax)
      e->setRange(a, b);
    else
      e->setRange(-b, -a);
  }
  static const char* name() { return IsMax ? "QacMax(" : "QacMin("; }
};

// Extremum of x and a constant c.
template <bool IsMax>
class QacZTRIntExtremumI : public QacRealIntExpI {
  using S = QacExtremumSide<IsMax>;

public:
  QacZTRIntExtremumI(QacZTRIntExpI* x, long c) : QacRealIntExpI(x->getManager()), _c(c), _x(x) {}
  long getMin() const override;
  long getMax() const override;
  void setRange(long a, long b) override;
  void markDependency(QacIDemonI* demon) override { _x->markDependency(demon); }
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  long _c;
  QacZTRIntExpI* _x;
};

// Extremum of two expressions.
template <bool IsMax>
class QacZTRBinaryExtremumI : public QacRealIntExpI {
  using S = QacExtremumSide<IsMax>;

public:
  QacZTRBinaryExtremumI(QacZTRIntExpI* x, QacZTRIntExpI* y) : QacRealIntExpI(x->getManager()), _x(x), _y(y) {}
  long getMin() const override;
  long getMax() const override;
  void setRange(long a, long b) override;
  void markDependency(QacIDemonI* demon) override;
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  QacZTRIntExpI* _x;
  QacZTRIntExpI* _y;
};

// Extremum of an array of at least one term; the array is kept, not copied.
template <bool IsMax>
class QacZTRArrayExtremumI : public QacRealIntExpI {
  using S = QacExtremumSide<IsMax>;

public:
  QacZTRArrayExtremumI(QacZTRManagerI* m, long n, QacZTRIntExpI** terms) : QacRealIntExpI(m), _count(n), _terms(terms) {}
  long getMin() const override;
  long getMax() const override;
  void setRange(long a, long b) override;
  void markDependency(QacIDemonI* demon) override;
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  // The rules one bound at a time, on the maximum's side.
  void raiseLow(long v);
  void lowerHigh(long v);

  long _count;
  QacZTRIntExpI** _terms;

private:
  long sideLo() const;
  long sideHi() const;
};

// Extremum of 0-1 variables: the maximum is their or, the minimum their
// and. The terms are kept, not copied.
template <bool IsMax>
class QacBinaryArrayExtremumI : public QacRealIntExpI {
public:
  // The value that decides the extremum on its own: 1 for an or, 0 for an and.
  static constexpr long Decisive = IsMax ? 1 : 0;
  static constexpr long Other = 1 - Decisive;

  QacBinaryArrayExtremumI(QacZTRManagerI* m, long n, QacZTRIntVarI** terms) : QacRealIntExpI(m), _count(n), _terms(terms) {}
  long getMin() const override;
  long getMax() const override;
  void setRange(long a, long b) override;
  QacZTRConstraintI* getConstraintEq(QacZTRIntExp y) override;
  void markDependency(QacIDemonI* demon) override;
  QacZTRIntVarI* createVariable() override;
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  long _count;
  QacZTRIntVarI** _terms;

private:
  // Some term is fixed to v; some term can take v.
  bool anyIs(long v) const;
  bool anyCan(long v) const;
};

using QacZTRIntMinI = QacZTRIntExtremumI<false>;
using QacZTRIntMaxI = QacZTRIntExtremumI<true>;
using QacZTRMinI = QacZTRBinaryExtremumI<false>;
using QacZTRMaxI = QacZTRBinaryExtremumI<true>;
using QacZTRArrayMin = QacZTRArrayExtremumI<false>;
using QacZTRArrayMax = QacZTRArrayExtremumI<true>;
using QacBinaryArrayMinI = QacBinaryArrayExtremumI<false>;
using QacBinaryArrayMaxI = QacBinaryArrayExtremumI<true>;

// The largest group of terms one array form receives from the builders.
constexpr long QacZTRSumSize = 20;

QacZTRIntExpI* QacZTRMin(QacZTRIntExpI* x, long c);
QacZTRIntExpI* QacZTRMax(QacZTRIntExpI* x, long c);
QacZTRIntExpI* QacZTRMin(QacZTRIntExpI* x, QacZTRIntExpI* y);
QacZTRIntExpI* QacZTRMax(QacZTRIntExpI* x, QacZTRIntExpI* y);
// The caller's array is not kept.
QacZTRIntExpI* QacZTRMin(QacZTRManagerI* m, long n, QacZTRIntExpI** terms);
QacZTRIntExpI* QacZTRMax(QacZTRManagerI* m, long n, QacZTRIntExpI** terms);
// One plain or 0-1 form over the terms' variables (0-1 when every variable
// is a 0-1 variable).
QacZTRIntExpI* QacBuildArrayMin(QacZTRManagerI* m, long n, QacZTRIntExpI** terms);
QacZTRIntExpI* QacBuildArrayMax(QacZTRManagerI* m, long n, QacZTRIntExpI** terms);

class QacZTRIntVarArray;
class QacZTRIntArray;
// An empty array is reported as a null array size.
QacZTRIntExp QacZTRMin(QacZTRIntVarArray a);
QacZTRIntExp QacZTRMax(QacZTRIntVarArray a);
long QacZTRMin(QacZTRIntArray a);
long QacZTRMax(QacZTRIntArray a);

QacZTRIntExp QacZTRMin(QacZTRIntExp x, long c);
QacZTRIntExp QacZTRMin(long c, QacZTRIntExp x);
QacZTRIntExp QacZTRMin(QacZTRIntExp x, QacZTRIntExp y);
QacZTRIntExp QacZTRMax(QacZTRIntExp x, long c);
QacZTRIntExp QacZTRMax(long c, QacZTRIntExp x);
QacZTRIntExp QacZTRMax(QacZTRIntExp x, QacZTRIntExp y);
