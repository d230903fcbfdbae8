// f and invf inverse functions of each other: f[i] = j exactly when
// invf[j] = i; positions count from 0.
#pragma once

#include <iosfwd>

#include "engine/core/propagation/constraint.h"

class QacZTRIntVarI;

class QacZTRInverseCstI : public QacZTRConstraintI {
public:
  QacZTRInverseCstI(QacZTRManagerI* manager, QacZTRIntVarI* const* f, long p, QacZTRIntVarI* const* invf, long q);
  void propagate() override;
  void post() override;

  void fVarValue(long i) { valueStep(_f, _invf, _q, i); }
  void invfVarValue(long j) { valueStep(_invf, _f, _p, j); }
  void fVarDomain(long i) { domainStep(_f, _invf, _q, i); }
  void invfVarDomain(long j) { domainStep(_invf, _f, _p, j); }

  QacZTRIntVarI** _f;
  QacZTRIntVarI** _invf;
  long _p;
  long _q;

private:
  // The steps are the same on both sides: `from` the changed array, `to`
  // the other one, of size n.
  static void valueStep(QacZTRIntVarI** from, QacZTRIntVarI** to, long n, long i);
  void domainStep(QacZTRIntVarI** from, QacZTRIntVarI** to, long n, long i);
  static void initialStep(QacZTRIntVarI** from, QacZTRIntVarI** to, long m, long n);
};

// Unposted.
QacZTRConstraintI* QacInverse(QacZTRManagerI* manager, QacZTRIntVarI* const* f, long p, QacZTRIntVarI* const* invf,
                              long q);
