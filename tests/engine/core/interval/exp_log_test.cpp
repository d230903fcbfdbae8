// Directed exponential, logarithm and real power: the edge values, and the
// bounds enclosing the extended-precision result over a sweep of arguments.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <random>

#include "engine/core/interval/exp_log.h"
#include "engine/core/interval/interval.h"

namespace {

constexpr double inf = INFINITY;

TEST(DirectedExpLog, IntervalEdges) {
  QacZTRINTERVAL a(0, 0);
  a.exp();
  EXPECT_EQ(a.lower, 1.0 - std::ldexp(1.0, -52));
  EXPECT_EQ(a.upper, 1.0 + std::ldexp(1.0, -52));
  QacZTRINTERVAL big(800, 900);
  big.exp();
  EXPECT_EQ(big.lower, N_MAXEXP_V);
  EXPECT_EQ(big.upper, inf);
  QacZTRINTERVAL small(-900, -800);
  small.exp();
  EXPECT_EQ(small.lower, 0.0);
  EXPECT_EQ(small.upper, N_MINEXP_V);
  QacZTRINTERVAL unit(0, 1);
  unit.logn();
  EXPECT_EQ(unit.lower, -inf);
  EXPECT_EQ(unit.upper, 1e-16);
  EXPECT_EQ(QacZTR_LlogLow(1.0), -1e-16);
  QacZTRINTERVAL open(1, inf);
  open.logn();
  EXPECT_EQ(open.upper, inf);
  EXPECT_LE(open.lower, 0.0);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

TEST(DirectedExpLog, PowerEdges) {
  EXPECT_EQ(QacZTRFloatPowerDown(1, 2, 3), 1.0);
  EXPECT_EQ(QacZTRFloatPowerUp(1, 2, 3), 1.0);
  EXPECT_EQ(QacZTRFloatPowerDown(0, 2, 3), 0.0);
  EXPECT_EQ(QacZTRFloatPowerUp(inf, 2, 3), inf);
  EXPECT_EQ(QacZTRFloatPowerDown(inf, 2, 3), DBL_MAX);
  std::fesetround(FE_TONEAREST);
  QacZTRINTERVAL r;
  r.fltpower(2, 3, 0.5, 2);
  EXPECT_LE(r.lower, std::sqrt(2.0));
  EXPECT_GT(r.lower, std::sqrt(2.0) * (1 - 1e-13));
  EXPECT_GE(r.upper, 9.0);
  EXPECT_LT(r.upper, 9.0 * (1 + 1e-13));
  r.fltpower(0.25, 0.5, 2.0);
  EXPECT_LE(r.lower, 0.0625);
  EXPECT_GE(r.upper, 0.25);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

// Every bound encloses the result computed in extended precision; the
// reduction's outward constants widen the exponential's bounds with |x|.
TEST(DirectedExpLog, BoundsEncloseTheTrueValue) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> expArg(-700, 700), unit(-1, 1), mant(0.5, 1.0);
  std::uniform_int_distribution<int> exponent(-1000, 1000);
  for (int i = 0; i < 20000; ++i) {
    const double x = i % 2 ? expArg(rng) : unit(rng);
    const long double e = expl(static_cast<long double>(x));
    const double lo = N_ExpLow(x);
    std::fesetround(FE_TONEAREST);
    const double hi = N_ExpUp(x);
    ASSERT_LE(static_cast<long double>(lo), e) << x;
    ASSERT_GE(static_cast<long double>(hi), e) << x;
    ASSERT_LE(hi - lo, 1e-12 * hi) << x;

    const double y = i % 3 ? std::ldexp(mant(rng), exponent(rng)) : 1.0 + unit(rng) * 0.3;
    const long double l = logl(static_cast<long double>(y));
    const double llo = QacZTR_LlogLow(y), lhi = QacZTR_LlogUp(y);
    ASSERT_LE(static_cast<long double>(llo), l) << y;
    ASSERT_GE(static_cast<long double>(lhi), l) << y;
    ASSERT_LE(lhi - llo, 1e-14 * std::fabs(static_cast<double>(l)) + 1e-15) << y;
  }
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

}  // namespace
