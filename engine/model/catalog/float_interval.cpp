#include "engine/model/catalog/float_interval.h"

#include <cfenv>
#include <cmath>

#include "engine/core/base/platform.h"

namespace {

// Runs f under a rounding direction and restores the caller's one. Operands
// pass through volatile so that the compiler neither folds nor moves the
// operation across the mode switch.
template <class F>
double rounded(int direction, F f) {
  int saved = std::fegetround();
  std::fesetround(direction);
  volatile double r = f();
  std::fesetround(saved);
  return r;
}

double addDown(double a, double b) {
  volatile double x = a, y = b;
  return rounded(FE_DOWNWARD, [&] { return x + y; });
}
double addUp(double a, double b) {
  volatile double x = a, y = b;
  return rounded(FE_UPWARD, [&] { return x + y; });
}
// A zero factor gives an exact 0, also against an infinite one.
double mulDir(double a, double b, int direction) {
  if (a == 0 || b == 0) return 0;
  volatile double x = a, y = b;
  return rounded(direction, [&] { return x * y; });
}
double divDir(double a, double b, int direction) {
  volatile double x = a, y = b;
  return rounded(direction, [&] { return x / y; });
}

// The maths library rounds to within an ulp at best: widen by one step.
double below(double v) { return std::isfinite(v) ? std::nextafter(v, -INFINITY) : v; }
double above(double v) { return std::isfinite(v) ? std::nextafter(v, INFINITY) : v; }

// Least and greatest of four values, ignoring the ones that are not a number.
void hull(double v0, double v1, double v2, double v3, double& lo, double& hi) {
  lo = std::fmin(std::fmin(v0, v1), std::fmin(v2, v3));
  hi = std::fmax(std::fmax(v0, v1), std::fmax(v2, v3));
}

}  // namespace

double QacZTRPower(double base, double exponent) { return std::pow(base, exponent); }

void QacZTRINTERVAL::add(double lo, double hi) {
  lower = addDown(lower, lo);
  upper = addUp(upper, hi);
}

void QacZTRINTERVAL::sub(double lo, double hi) {
  double l = addDown(lower, -hi);
  upper = addUp(upper, -lo);
  lower = l;
}

void QacZTRINTERVAL::mult(double a, double b, double c, double d) {
  double l0, l1, l2, l3, h0, h1, h2, h3;
  l0 = mulDir(a, c, FE_DOWNWARD), l1 = mulDir(a, d, FE_DOWNWARD);
  l2 = mulDir(b, c, FE_DOWNWARD), l3 = mulDir(b, d, FE_DOWNWARD);
  h0 = mulDir(a, c, FE_UPWARD), h1 = mulDir(a, d, FE_UPWARD);
  h2 = mulDir(b, c, FE_UPWARD), h3 = mulDir(b, d, FE_UPWARD);
  double dummy;
  hull(l0, l1, l2, l3, lower, dummy);
  hull(h0, h1, h2, h3, dummy, upper);
}

void QacZTRINTERVAL::div(double a, double b, double c, double d) {
  if (c > 0 || d < 0) {
    double dummy;
    hull(divDir(a, c, FE_DOWNWARD), divDir(a, d, FE_DOWNWARD), divDir(b, c, FE_DOWNWARD),
         divDir(b, d, FE_DOWNWARD), lower, dummy);
    hull(divDir(a, c, FE_UPWARD), divDir(a, d, FE_UPWARD), divDir(b, c, FE_UPWARD), divDir(b, d, FE_UPWARD),
         dummy, upper);
    return;
  }
  // The divisor holds 0: a half-line when 0 is one of its ends and the
  // dividend keeps to one side of 0, else the whole line.
  lower = -INFINITY;
  upper = INFINITY;
  if (a > 0 || b < 0) {
    bool positiveDividend = a > 0;
    if (c == 0 && d > 0) {
      // Divisor in 0..d: quotients beyond a/d (or below b/d).
      if (positiveDividend)
        lower = divDir(a, d, FE_DOWNWARD);
      else
        upper = divDir(b, d, FE_UPWARD);
    } else if (d == 0 && c < 0) {
      if (positiveDividend)
        upper = divDir(a, c, FE_UPWARD);
      else
        lower = divDir(b, c, FE_DOWNWARD);
    }
  }
}

void QacZTRINTERVAL::negate() {
  double l = -upper;
  upper = -lower;
  lower = l;
}

void QacZTRINTERVAL::exp() {
  lower = std::fmax(0.0, below(std::exp(lower)));
  upper = above(std::exp(upper));
}

void QacZTRINTERVAL::logn() {
  lower = lower <= 0 ? -INFINITY : below(std::log(lower));
  upper = upper <= 0 ? -INFINITY : above(std::log(upper));
}

void QacZTRINTERVAL::power(double lo, double hi, double n) {
  if (n == 0) {
    lower = upper = 1;
    return;
  }
  double m = std::fabs(n);
  double pl = std::pow(lo, m), ph = std::pow(hi, m);
  bool even = std::fmod(m, 2.0) == 0;
  double l, h;
  if (!even || lo >= 0) {
    l = below(pl), h = above(ph);
  } else if (hi <= 0) {
    l = below(ph), h = above(pl);
  } else {
    l = 0, h = above(std::fmax(pl, ph));
  }
  if (even) l = std::fmax(l, 0.0);
  if (n > 0) {
    lower = l, upper = h;
    return;
  }
  // A negative power is the inverse of the positive one.
  div(1, 1, l, h);
}

void QacZTRINTERVAL::fltpower(double lo, double hi, double elo, double ehi) {
  // x^e is monotone in each argument over x >= 0, e >= 0: the corners bound it.
  double l, h;
  hull(std::pow(lo, elo), std::pow(lo, ehi), std::pow(hi, elo), std::pow(hi, ehi), l, h);
  lower = std::fmax(0.0, below(l));
  upper = above(h);
}

void QacZTRINTERVAL::iFloor() {
  lower = std::floor(lower);
  upper = std::floor(upper);
}

void QacZTRINTERVAL::iCeil() {
  lower = std::ceil(lower);
  upper = std::ceil(upper);
}

void QacZTRINTERVAL::iRound() {
  lower = std::floor(addDown(lower, 0.5));
  upper = std::floor(addUp(upper, 0.5));
}
