// Distances between two integer variables, on bounds plus one forbidden
// interval: d = |x - y|, d = x - y, |x - y| > K and |x - y| <= k.
#pragma once

#include <iosfwd>

#include "engine/core/propagation/constraint.h"

class QacZTRIntVarI;

class QacDistanceI : public QacZTRConstraintI {
public:
  QacDistanceI(QacZTRManagerI* manager, QacZTRIntVarI* x, QacZTRIntVarI* y, QacZTRIntVarI* d);
  void propagate() override;
  void post() override;
  bool isFreezable() const override { return true; }

  // After a change of a.
  void fromChild(QacZTRIntVarI* a, QacZTRIntVarI* b);
  void fromDMax();
  void fromDMin();
  void dDemon();
  void xDemon() { fromChild(_x, _y); }
  void yDemon() { fromChild(_y, _x); }

  QacZTRIntVarI* _x;
  QacZTRIntVarI* _y;
  QacZTRIntVarI* _d;
};

class QacAsymmetricDistanceI : public QacZTRConstraintI {
public:
  QacAsymmetricDistanceI(QacZTRManagerI* manager, QacZTRIntVarI* x, QacZTRIntVarI* y, QacZTRIntVarI* d);
  void propagate() override;
  void post() override;

  void toD();
  void toX();
  void toY();
  void xDemon() {
    toD();
    toY();
  }
  void yDemon() {
    toD();
    toX();
  }
  void dDemon() { QacZTRConstraintI::push(); }

  QacZTRIntVarI* _x;
  QacZTRIntVarI* _y;
  QacZTRIntVarI* _d;
};

// A separation of x and y woken by their bound changes.
class QacZTRSeparationI : public QacZTRConstraintI {
public:
  QacZTRSeparationI(QacZTRManagerI* manager, QacZTRIntVarI* x, QacZTRIntVarI* y)
      : QacZTRConstraintI(manager), _x(x), _y(y) {}
  void post() override { metaPostDemon(this); }
  void metaPostDemon(QacZTRDemonI* demon) override;
  bool isFreezable() const override { return true; }

  QacZTRIntVarI* _x;
  QacZTRIntVarI* _y;
};

// |x - y| > K. Saturate: bounds shifted by K may leave the integer range.
template <bool Saturate>
class QacZTRMinDistanceI : public QacZTRSeparationI {
public:
  QacZTRMinDistanceI(QacZTRManagerI* manager, QacZTRIntVarI* x, QacZTRIntVarI* y, long K)
      : QacZTRSeparationI(manager, x, y), _K(K) {}
  void propagate() override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;

  long _K;
};

// |x - y| <= k.
template <bool Saturate>
class QacZTRMaxDistanceI : public QacZTRSeparationI {
public:
  QacZTRMaxDistanceI(QacZTRManagerI* manager, QacZTRIntVarI* x, QacZTRIntVarI* y, long k)
      : QacZTRSeparationI(manager, x, y), _k(k) {}
  void propagate() override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;

  long _k;
};

// The distance variable d, over the range of |x - y|, tied to x and y and added.
QacZTRIntVarI* QacDistance(QacZTRIntVarI* x, QacZTRIntVarI* y);
QacZTRConstraintI* QacDistanceCt(QacZTRIntVarI* d, QacZTRIntVarI* x, QacZTRIntVarI* y);
QacZTRIntVarI* QacAsymmetricDistance(QacZTRIntVarI* x, QacZTRIntVarI* y);
QacZTRConstraintI* QacAsymmetricDistanceCt(QacZTRIntVarI* d, QacZTRIntVarI* x, QacZTRIntVarI* y);
// |x - y| >= k and |x - y| <= k; unposted.
QacZTRConstraintI* QacMinDistance(QacZTRIntVarI* x, QacZTRIntVarI* y, long k);
QacZTRConstraintI* QacMaxDistance(QacZTRIntVarI* x, QacZTRIntVarI* y, long k);
