// b <=> (x == y), remembering a common value of x and y so that a possible
// equality is confirmed cheaply; and y == x or y == escape.
#pragma once

#include <iosfwd>

#include "engine/core/constraints/int_types.h"

class QacEqMetaConstraint : public QacZTRConstraintI {
public:
  QacEqMetaConstraint(QacZTRIntVarI* x, QacZTRIntVarI* y, QacZTRIntVarI* boolVar);
  void post() override;
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override { return _boolVar->getMax() == 0; }
  bool isFreezable() const override { return true; }
  void display(std::ostream& out) const override;

  void xDemon() { sideChanged(_x, _y); }
  void yDemon() { sideChanged(_y, _x); }
  void checkSupport();
  void checkSupportAux();

  QacZTRIntVarI* _x;
  QacZTRIntVarI* _y;
  QacZTRIntVarI* _boolVar;
  // A value last seen in both domains; checked before each use.
  long _support = 0;

private:
  void sideChanged(QacZTRIntVarI* from, QacZTRIntVarI* to);
};

class QacZTREqOrEscapeConstraint : public QacZTRConstraintI {
public:
  QacZTREqOrEscapeConstraint(QacZTRIntVarI* x, QacZTRIntVarI* y, long escape);
  void post() override;
  void propagate() override;
  void display(std::ostream& out) const override;
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();

  void xDemon();
  void yDemon();

  QacZTRIntVarI* _x;
  QacZTRIntVarI* _y;
  long _escape;
  QacIDemonI* _demons[2] = {};

private:
  void handOver();
};

// The variable standing for 1 - b, for a 0-1 variable b.
QacZTRIntVarI* QacOneMinus(QacZTRIntVarI* b);
QacZTRConstraintI* QacEqualOrEscape(QacZTRIntVarI* x, QacZTRIntVarI* y, long escape);
