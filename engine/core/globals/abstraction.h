// Abstractions of a variable over a value set S: y = x when x is in S and
// the abstract value otherwise; b = 1 exactly when x is in S. Pair
// constraints keep a support of x so that their demons rescan x only when
// the support is lost; array forms post one pair per position.
#pragma once

#include <iosfwd>

#include "engine/core/propagation/constraint.h"

class QacZTRIntVarI;

// A value set: sorted distinct values on the manager's heap.
struct QacAbstractionSet {
  const long* _values = nullptr;
  long _size = 0;
  bool contains(long v) const;
  static QacAbstractionSet Make(QacZTRManagerI* manager, const long* values, long n);
};

class QacZTRAbstractVarI : public QacZTRConstraintI {
public:
  QacZTRAbstractVarI(QacZTRManagerI* manager, QacZTRIntVarI* y, QacZTRIntVarI* x, QacAbstractionSet values,
                     long abstractValue);
  void propagate() override;
  void post() override;
  long searchForXsupport();
  void xDemon();
  void yDemon();

  QacZTRIntVarI* _y;
  QacZTRIntVarI* _x;
  QacAbstractionSet _values;
  long _abstractValue;
  long _xSupport;  // a value of x outside S; not trailed
};

class QacZTRAbstractIntVarI : public QacZTRConstraintI {
public:
  QacZTRAbstractIntVarI(QacZTRManagerI* manager, QacZTRIntVarI* b, QacZTRIntVarI* x, QacAbstractionSet values);
  void propagate() override;
  void post() override;
  long searchForTsupport();
  long searchForFsupport();
  void xDemon();
  void tfDemon();

  QacZTRIntVarI* _b;
  QacZTRIntVarI* _x;
  QacAbstractionSet _values;
  long _tSupport;  // a value of x in S; not trailed
  long _fSupport;  // a value of x outside S; not trailed
};

// Posts one pair constraint per position.
class QacZTREqAbstractionI : public QacZTRConstraintI {
public:
  QacZTREqAbstractionI(QacZTRManagerI* manager, QacZTRIntVarI* const* y, QacZTRIntVarI* const* x, long n,
                       QacAbstractionSet values, long abstractValue, bool boolean);
  void propagate() override {}
  void post() override;

  QacZTRIntVarI** _y;
  QacZTRIntVarI** _x;
  long _n;
  QacAbstractionSet _values;
  long _abstractValue;
  bool _boolean;
};

// Unposted.
QacZTRConstraintI* QacAbstractVar(QacZTRIntVarI* y, QacZTRIntVarI* x, const long* values, long k, long abstractValue);
QacZTRConstraintI* QacAbstractIntVar(QacZTRIntVarI* b, QacZTRIntVarI* x, const long* values, long k);
QacZTRConstraintI* QacEqAbstraction(QacZTRManagerI* manager, QacZTRIntVarI* const* y, QacZTRIntVarI* const* x,
                                    long n, const long* values, long k, long abstractValue);
QacZTRConstraintI* QacEqIntAbstraction(QacZTRManagerI* manager, QacZTRIntVarI* const* b, QacZTRIntVarI* const* x,
                                       long n, const long* values, long k);
// New variables y over the values and the abstract value, tied to x and
// added; answers the array of y.
QacZTRIntVarI** QacAbstraction(QacZTRManagerI* manager, QacZTRIntVarI* const* x, long n, const long* values, long k,
                               long abstractValue);
