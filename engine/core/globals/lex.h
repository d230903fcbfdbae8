// x lexicographically at least y, kept by two reversible positions: alpha
// (everything before is bound and equal) and beta (past it, the domains
// force x's suffix below y's).
#pragma once

#include <iosfwd>

#include "engine/core/manager/rev_values.h"
#include "engine/core/propagation/constraint.h"

class QacZTRIntVarI;

class QacZTRLexCtI : public QacZTRConstraintI {
public:
  // Positions where x and y hold the same variable are dropped.
  QacZTRLexCtI(QacZTRManagerI* manager, QacZTRIntVarI* const* x, QacZTRIntVarI* const* y, long n);
  void propagate() override;
  void post() override;
  void metaPostDemon(QacZTRDemonI* demon) override;

  long seekFirst(long start);
  long seekLast(long start);
  void propagateAt(long i);
  void switchOff(long i);

  long _size = 0;
  QacZTRIntVarI** _x;
  QacZTRIntVarI** _y;
  QacIDemonI** _xDemons = nullptr;
  QacIDemonI** _yDemons = nullptr;
  QacZTRRevInt _alpha;
  QacZTRRevInt _beta;
};

// Unposted constraints over arrays of n variables each.
QacZTRConstraintI* QacGeLex(QacZTRManagerI* manager, QacZTRIntVarI* const* x, QacZTRIntVarI* const* y, long n);
QacZTRConstraintI* QacLeLex(QacZTRManagerI* manager, QacZTRIntVarI* const* x, QacZTRIntVarI* const* y, long n);
QacZTRConstraintI* QacLexicographic(QacZTRManagerI* manager, QacZTRIntVarI* const* x, QacZTRIntVarI* const* y,
                                    long n);
// x lexicographically strictly below y.
QacZTRConstraintI* QacStrictLexicographic(QacZTRManagerI* manager, QacZTRIntVarI* const* x,
                                          QacZTRIntVarI* const* y, long n);
