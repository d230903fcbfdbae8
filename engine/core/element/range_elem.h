// Y = A[X] over an array A of variables with reasoning on bounds only: X
// keeps the positions whose variable's range meets Y's, Y stays within the
// extremes of the variables X can still choose (two reversible supports),
// and once X is fixed Y and the chosen variable share their bounds. Unlike
// the domain-consistent element it can be reified.
#pragma once

#include <iosfwd>

#include "engine/core/constraints/int_types.h"

class QacRangeGenElemI : public QacZTRConstraintI {
public:
  // `vars` is shared with the caller's array, not copied.
  QacRangeGenElemI(QacZTRManagerI* manager, QacZTRIntVarI* y, long n, QacZTRIntVarI** vars, QacZTRIntVarI* x);
  void prepropagate() override;
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;

  // The smallest minimum (largest maximum) over the positions X can take,
  // and in position the position that holds it.
  long findMin(long& position) const;
  long findMax(long& position) const;
  // Positions whose variable's range misses [a, b] leave X.
  void excludeIndexValues(long a, long b);
  // The work of the three demons.
  void resultChanged();
  void indexChanged();
  void arrayChanged(long position);

  QacZTRIntVarI* _y;
  long _size;
  QacZTRIntVarI** _vars;
  QacZTRIntVarI* _x;
  long _minSupport = 0;
  long _maxSupport = 0;
  QacIDemonI** _arrayDemons = nullptr;

private:
  // With X fixed to p: Y and A[max(p, 0)] on the same bounds.
  void equalizeFixed();
  void setSupport(long* support, long position);
};

class QacRangeGenElemResDemonI : public QacZTRDemonI {
public:
  QacRangeGenElemResDemonI(QacZTRManagerI* manager, QacRangeGenElemI* ct) : QacZTRDemonI(manager, ct), _ct(ct) {}
  void propagate() override { _ct->resultChanged(); }
  void display(std::ostream& out) const override;
  QacRangeGenElemI* _ct;
};

class QacRangeGenElemIndexDemonI : public QacZTRDemonI {
public:
  QacRangeGenElemIndexDemonI(QacZTRManagerI* manager, QacRangeGenElemI* ct) : QacZTRDemonI(manager, ct), _ct(ct) {}
  void propagate() override { _ct->indexChanged(); }
  void display(std::ostream& out) const override;
  QacRangeGenElemI* _ct;
};

class QacRangeGenElemArrayDemonI : public QacIDemonI {
public:
  QacRangeGenElemArrayDemonI(QacRangeGenElemI* ct, long position) : _ct(ct), _position(position) {}
  void propagate() override { _ct->arrayChanged(_position); }
  void display(std::ostream& out) const override;
  QacRangeGenElemI* _ct;
  long _position;
};

QacRangeGenElemResDemonI* QacRangeGenElemResDemon(QacZTRManagerI* manager, QacRangeGenElemI* ct);
QacRangeGenElemIndexDemonI* QacRangeGenElemIndexDemon(QacZTRManagerI* manager, QacRangeGenElemI* ct);
QacRangeGenElemArrayDemonI* QacRangeGenElemArrayDemon(QacZTRManagerI* manager, QacRangeGenElemI* ct, long position);
