// Outward-rounded float intervals: every operation gives a range that holds
// every exact result of its operands' values.
#pragma once

#include <cfloat>

inline constexpr double QacZTRFloatMax = DBL_MAX;

// Power of two doubles in round-to-nearest; not a number where undefined.
double QacZTRPower(double base, double exponent);

class QacZTRINTERVAL {
 public:
  QacZTRINTERVAL() = default;
  QacZTRINTERVAL(double lo, double hi) : lower(lo), upper(hi) {}

  void add(double lo, double hi);
  void sub(double lo, double hi);
  void mult(double a, double b, double c, double d);
  void div(double a, double b, double c, double d);
  void negate();
  void exp();
  void logn();
  void power(double lo, double hi, double n);
  void fltpower(double lo, double hi, double elo, double ehi);
  void iFloor();
  void iCeil();
  void iRound();

  double lower = 0;
  double upper = 0;
};
