#include "engine/core/interval/interval.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <iostream>

#include "engine/core/interval/directed.h"
#include "engine/core/interval/exp_log.h"
#include "engine/core/util/usage_error.h"

int64_t QacZTRINTERVAL::initDone = 0;
double QacZTRINTERVAL::N_MAXNUM = 0;
double QacZTRINTERVAL::N_MACHEP = 0;

namespace {

// A product with a zero factor is exactly 0, also against an infinite one.
inline double mulDown(double x, double y) { return x == 0 || y == 0 ? 0.0 : QacZTRMulDown(x, y); }
inline double mulUp(double x, double y) { return x == 0 || y == 0 ? 0.0 : QacZTRMulUp(x, y); }

inline void wholeLine(QacZTRINTERVAL& r) {
  r.lower = -INFINITY;
  r.upper = INFINITY;
}

[[noreturn]] void badProduct(double a, double b, double c, double d, double x, double y) {
  std::cout.precision(16);
  std::cout << "a:" << a << std::endl << "b:" << b << std::endl << "c:" << c << std::endl << "d:" << d << std::endl
            << "x:" << x << std::endl << "y:" << y << std::endl;
  QacZTRReportError(54, "QacZTRINTERVAL::mult", "Execution error: Problem in multiplication");
}

}  // namespace

void QacZTRINTERVAL::initSystem() {
  if (initDone) return;
  N_MAXNUM = DBL_MAX;
  N_MACHEP = std::ldexp(1.0, -53);
  initDone = 1;
}

void QacZTRINTERVAL::add(double a, double b) {
  QacZTRRoundGuard guard;
  lower = QacZTRAddDown(lower, a);
  upper = QacZTRAddUp(upper, b);
}

void QacZTRINTERVAL::sub(double a, double b) {
  QacZTRRoundGuard guard;
  lower = QacZTRSubDown(lower, b);
  if (!(upper > DBL_MAX)) upper = QacZTRSubUp(upper, a);
}

void QacZTRINTERVAL::add(double a, double b, double c, double d) {
  QacZTRRoundGuard guard;
  lower = QacZTRAddDown(a, c);
  upper = QacZTRAddUp(b, d);
}

void QacZTRINTERVAL::sub(double a, double b, double c, double d) {
  QacZTRRoundGuard guard;
  lower = QacZTRSubDown(a, d);
  upper = QacZTRSubUp(b, c);
}

void QacZTRINTERVAL::mult(double a, double b, double c, double d) {
  QacZTRRoundGuard guard;
  double x, y;
  if (a >= 0) {
    if (c >= 0) {
      x = mulDown(a, c), y = mulUp(b, d);
    } else if (d <= 0) {
      x = mulDown(b, c), y = mulUp(a, d);
    } else {
      x = mulDown(b, c), y = mulUp(b, d);
    }
  } else if (b <= 0) {
    if (c >= 0) {
      x = mulDown(a, d), y = mulUp(b, c);
    } else if (d <= 0) {
      x = mulDown(b, d), y = mulUp(a, c);
    } else {
      x = mulDown(a, d), y = mulUp(a, c);
    }
  } else {
    if (c >= 0) {
      x = mulDown(a, d), y = mulUp(b, d);
    } else if (d <= 0) {
      x = mulDown(b, c), y = mulUp(a, c);
    } else {
      x = std::fmin(mulDown(a, d), mulDown(b, c));
      y = std::fmax(mulUp(a, c), mulUp(b, d));
    }
  }
  lower = x;
  upper = y;
  if (y < x) badProduct(a, b, c, d, x, y);
}

void QacZTRINTERVAL::divWhenCandDarePositive(double a, double b, double c, double d) {
  QacZTRRoundGuard guard;
  lower = a <= 0 ? QacZTRDivDown(a, c) : QacZTRDivDown(a, d);
  upper = b >= 0 ? QacZTRDivUp(b, c) : QacZTRDivUp(b, d);
}

void QacZTRINTERVAL::divWhenCandDareOppositeAandBarePositive(double a, double b, double c, double d) {
  QacZTRRoundGuard guard;
  if (c == 0 && d > 0) {
    lower = QacZTRDivDown(a, d);
    upper = INFINITY;
  } else if (c < 0 && d == 0) {
    lower = -INFINITY;
    upper = QacZTRDivUp(a, c);
  } else {
    wholeLine(*this);
  }
}

void QacZTRINTERVAL::div(double a, double b, double c, double d) {
  if (0 < c) {
    divWhenCandDarePositive(a, b, c, d);
  } else if (d < 0) {
    divWhenCandDarePositive(-b, -a, -d, -c);
  } else if (0 < a) {
    divWhenCandDareOppositeAandBarePositive(a, b, c, d);
  } else if (b < 0) {
    QacZTRRoundGuard guard;
    if (c < 0 && d == 0) {
      lower = QacZTRDivDown(b, c);
      upper = INFINITY;
    } else if (c == 0 && d > 0) {
      lower = -INFINITY;
      upper = QacZTRDivUp(b, d);
    } else {
      wholeLine(*this);
    }
  } else {
    wholeLine(*this);
  }
}

void QacZTRINTERVAL::inverse(double a, double b) {
  if (a <= 0 && b >= 0) {
    wholeLine(*this);
    return;
  }
  QacZTRRoundGuard guard;
  lower = QacZTRDivDown(1, b);
  upper = QacZTRDivUp(1, a);
}

void QacZTRINTERVAL::power(double a, double b, long n) {
  if (n <= 0) {
    lower = upper = 1;
    return;
  }
  if (n == 1) {
    lower = a, upper = b;
    return;
  }
  if (n % 2 == 1) {
    lower = a >= 0 ? QacZTRIntPowerDown(a, n) : -QacZTRIntPowerUp(-a, n);
    upper = b >= 0 ? QacZTRIntPowerUp(b, n) : -QacZTRIntPowerDown(-b, n);
  } else if (a >= 0) {
    lower = QacZTRIntPowerDown(a, n);
    upper = QacZTRIntPowerUp(b, n);
  } else if (b > 0) {
    lower = 0;
    upper = std::fmax(QacZTRIntPowerUp(b, n), QacZTRIntPowerUp(-a, n));
  } else {
    lower = QacZTRIntPowerDown(-b, n);
    upper = QacZTRIntPowerUp(-a, n);
  }
}

void QacZTRINTERVAL::inter(const QacZTRINTERVAL& x, const QacZTRINTERVAL& y) {
  lower = std::fmax(x.lower, y.lower);
  upper = std::fmin(x.upper, y.upper);
}

void QacZTRINTERVAL::iInt() {
  lower = std::ceil(lower);
  upper = std::floor(upper);
}

void QacZTRINTERVAL::iInverseInt() {
  lower = std::ceil(lower) - 1;
  upper = std::floor(upper) + 1;
}

void QacZTRINTERVAL::iFloor() {
  lower = std::floor(lower);
  upper = std::floor(upper);
}

void QacZTRINTERVAL::iInverseFloor() {
  lower = std::ceil(lower);
  upper = std::floor(upper) + 1;
}

void QacZTRINTERVAL::iCeil() {
  lower = std::ceil(lower);
  upper = std::ceil(upper);
}

void QacZTRINTERVAL::iInverseCeil() {
  lower = std::ceil(lower) - 1;
  upper = std::floor(upper);
}

void QacZTRINTERVAL::iRound() {
  QacZTRRoundGuard guard;
  lower = std::floor(QacZTRAddDown(lower, 0.5));
  upper = std::floor(QacZTRAddUp(upper, 0.5));
}

void QacZTRINTERVAL::iInverseRound() {
  QacZTRRoundGuard guard;
  lower = QacZTRSubDown(std::ceil(lower), 0.5);
  upper = QacZTRAddUp(std::floor(upper), 0.5);
}

void QacZTRINTERVAL::exp() {
  QacZTRRoundGuard guard;
  lower = lower > N_MAXLOG ? N_MAXEXP_V : lower < -N_MAXLOG ? 0.0 : N_ExpLow(lower);
  upper = upper > N_MAXLOG ? INFINITY : upper < -N_MAXLOG ? N_MINEXP_V : N_ExpUp(upper);
}

void QacZTRINTERVAL::logn() {
  QacZTRRoundGuard guard;
  // No logarithm below an upper bound of 0: nothing is left.
  if (!(upper > 0)) {
    lower = upper = -INFINITY;
    return;
  }
  lower = lower <= 0 ? -INFINITY : QacZTR_LlogLow(lower);
  if (upper <= DBL_MAX) upper = QacZTR_LlogUp(upper);
}

void QacZTRINTERVAL::fltpower(double a, double b, double y) {
  QacZTRRoundGuard guard;
  lower = QacZTRFloatPowerDown(a, y);
  upper = QacZTRFloatPowerUp(b, y);
}

void QacZTRINTERVAL::fltpower(double a, double b, double elo, double ehi) {
  QacZTRRoundGuard guard;
  lower = QacZTRFloatPowerDown(a, elo, ehi);
  upper = QacZTRFloatPowerUp(b, elo, ehi);
}
