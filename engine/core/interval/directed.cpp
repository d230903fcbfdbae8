#include "engine/core/interval/directed.h"

#include <cfenv>
#include <cfloat>
#include <cmath>

namespace {

// Pins a value in a register: the operation that makes it happens where the
// source says, between the direction switches around it.
inline double pinned(double x) {
  asm volatile("" : "+x"(x));
  return x;
}

template <int Direction, class Op>
inline double directed(double a, double b, Op op) {
  std::fesetround(Direction);
  a = pinned(a);
  b = pinned(b);
  return pinned(op(a, b));
}

constexpr double kSmallestAboveNormal = 2.225073858507202e-308;  // 0x0010000000000001

// x times a factor in round-to-nearest, restoring a directed or nearest caller.
double widen(double x, double factor) {
  int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  double r = pinned(pinned(x) * factor);
  if (saved == FE_TONEAREST || saved == FE_UPWARD || saved == FE_DOWNWARD) std::fesetround(saved);
  return r;
}

template <int Direction>
double intPower(double x, long n) {
  if (n <= 0) return 1;
  if (n == 1) return x;
  // Square and multiply: each product rounded the same way keeps the bound
  // for x >= 0, and a large exponent costs its bit count, not its value.
  QacZTRRoundGuard guard;
  std::fesetround(Direction);
  double r = 1, base = pinned(x);
  for (unsigned long e = static_cast<unsigned long>(n);;) {
    if (e & 1) r = pinned(r * base);
    e >>= 1;
    if (e == 0) break;
    base = pinned(base * base);
  }
  return r;
}

}  // namespace

const double QacZTROnePrecisionMinus = 1 - 1e-11;
const double QacZTROnePrecisionPlus = 1 + 1e-11;

double QacZTRAddDown(double a, double b) { return directed<FE_DOWNWARD>(a, b, [](double x, double y) { return x + y; }); }
double QacZTRAddUp(double a, double b) { return directed<FE_UPWARD>(a, b, [](double x, double y) { return x + y; }); }
double QacZTRSubDown(double a, double b) { return directed<FE_DOWNWARD>(a, b, [](double x, double y) { return x - y; }); }
double QacZTRSubUp(double a, double b) { return directed<FE_UPWARD>(a, b, [](double x, double y) { return x - y; }); }
double QacZTRMulDown(double a, double b) { return directed<FE_DOWNWARD>(a, b, [](double x, double y) { return x * y; }); }
double QacZTRMulUp(double a, double b) { return directed<FE_UPWARD>(a, b, [](double x, double y) { return x * y; }); }
double QacZTRDivDown(double a, double b) { return directed<FE_DOWNWARD>(a, b, [](double x, double y) { return x / y; }); }
double QacZTRDivUp(double a, double b) { return directed<FE_UPWARD>(a, b, [](double x, double y) { return x / y; }); }

double QacZTRComputeMin(double x) {
  if (x > DBL_MAX) return DBL_MAX;
  return widen(x, x >= 0 ? QacZTROnePrecisionMinus : QacZTROnePrecisionPlus);
}

double QacZTRComputeMax(double x) {
  if (x < -DBL_MAX) return -DBL_MAX;
  return widen(x, x >= 0 ? QacZTROnePrecisionPlus : QacZTROnePrecisionMinus);
}

double QacZTRSqrtDown(double x) {
  double s = pinned(std::sqrt(pinned(x)));
  if (s > DBL_MAX) return DBL_MAX;
  return QacZTRComputeMin(s);
}

double QacZTRSqrtUp(double x) {
  double s = pinned(std::sqrt(pinned(x)));
  if (s == 0 && x != 0) return kSmallestAboveNormal;
  if (s < -DBL_MAX) return s;
  return QacZTRComputeMax(s);
}

double QacZTRIntPowerDown(double x, long n) { return intPower<FE_DOWNWARD>(x, n); }
double QacZTRIntPowerUp(double x, long n) { return intPower<FE_UPWARD>(x, n); }
