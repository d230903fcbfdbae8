// Closed intervals of doubles rounded outward: every lower bound an operation
// computes is rounded toward minus infinity and every upper bound toward plus
// infinity, so the exact result for any reals in the operands lies inside.
// Operations write into the interval they are called on; the caller's
// rounding direction is left as found (toward zero excepted).
#pragma once

#include <cstdint>

class QacZTRINTERVAL {
 public:
  QacZTRINTERVAL() = default;
  QacZTRINTERVAL(double lo, double hi) : lower(lo), upper(hi) {}

  void add(double a, double b);
  void sub(double a, double b);
  void add(double a, double b, double c, double d);
  void sub(double a, double b, double c, double d);
  void negate() {
    double l = -upper;
    upper = -lower;
    lower = l;
  }
  void negate(double a, double b) {
    lower = -b;
    upper = -a;
  }
  void mult(double a, double b, double c, double d);
  void div(double a, double b, double c, double d);
  void divWhenCandDarePositive(double a, double b, double c, double d);
  void divWhenCandDareOppositeAandBarePositive(double a, double b, double c, double d);
  void inverse(double a, double b);
  // [a, b] to the power n >= 0.
  void power(double a, double b, long n);
  void inter(const QacZTRINTERVAL& x, const QacZTRINTERVAL& y);

  void iInt();
  void iInverseInt();
  void iFloor();
  void iInverseFloor();
  void iCeil();
  void iInverseCeil();
  void iRound();
  void iInverseRound();

  // Exponential, logarithm and real power over a base [a, b] with a >= 0,
  // by the directed bounds of exp_log.h.
  void exp();
  void initExp() {}
  void logn();
  void fltpower(double a, double b, double y);
  void fltpower(double a, double b, double elo, double ehi);

  static void initSystem();
  static bool bigEndian() { return false; }

  static int64_t initDone;
  static double N_MAXNUM;
  static double N_MACHEP;

  double lower = 0;
  double upper = 0;
};
