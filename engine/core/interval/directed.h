// Floating-point operations rounded in one direction. Each Down or Up
// operation sets the calling thread's rounding direction and leaves it set:
// a caller groups a whole bound computation between one read of the
// direction and one restore.
#pragma once

#include "engine/core/base/platform.h"

double QacZTRAddDown(double a, double b);
double QacZTRAddUp(double a, double b);
double QacZTRSubDown(double a, double b);
double QacZTRSubUp(double a, double b);
double QacZTRMulDown(double a, double b);
double QacZTRMulUp(double a, double b);
double QacZTRDivDown(double a, double b);
double QacZTRDivUp(double a, double b);

// Square roots widened by a relative margin below / above the computed one.
double QacZTRSqrtDown(double x);
double QacZTRSqrtUp(double x);

// A value just below / above x (relative margin 1e-11); the caller's
// direction survives unless it was toward zero, which becomes to nearest.
double QacZTRComputeMin(double x);
double QacZTRComputeMax(double x);

extern const double QacZTROnePrecisionMinus;  // 1 - 1e-11
extern const double QacZTROnePrecisionPlus;   // 1 + 1e-11

// The engine sets up its floating-point state when it is built.
inline bool QacZTRIsInitFloatDone() { return true; }

// x^n with every product rounded down / up (a bound for x >= 0); the
// caller's direction is restored. n <= 0 gives 1.
double QacZTRIntPowerDown(double x, long n);
double QacZTRIntPowerUp(double x, long n);

// Saves the thread's direction and puts it back when it leaves scope (a
// saved toward-zero direction is not restored).
class QacZTRRoundGuard {
 public:
  QacZTRRoundGuard() : _saved(QacZTRGetRoundMode()) {}
  ~QacZTRRoundGuard() { QacZTRSetRoundMode(_saved); }
  QacZTRRoundGuard(const QacZTRRoundGuard&) = delete;
  QacZTRRoundGuard& operator=(const QacZTRRoundGuard&) = delete;
  QacZTRRoundMode saved() const { return _saved; }

 private:
  QacZTRRoundMode _saved;
};
