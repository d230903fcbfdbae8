// Outward-rounded intervals: the operations' results on tables of operands,
// soundness on sampled points, rounding past the nearest result, and the
// caller's rounding direction afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <random>

#include "engine/core/interval/interval.h"

namespace {

constexpr double inf = INFINITY;

class IntervalTest : public ::testing::Test {
 protected:
  void SetUp() override { std::fesetround(FE_TONEAREST); }
  void TearDown() override { std::fesetround(FE_TONEAREST); }
};

struct Binary {
  double a, b, c, d, lower, upper;
};

void expectInterval(const QacZTRINTERVAL& r, double lower, double upper, const char* what, const Binary& c) {
  EXPECT_EQ(r.lower, lower) << what << " [" << c.a << "," << c.b << "] [" << c.c << "," << c.d << "]";
  EXPECT_EQ(r.upper, upper) << what << " [" << c.a << "," << c.b << "] [" << c.c << "," << c.d << "]";
}

TEST_F(IntervalTest, ProductsBySignCase) {
  const Binary cases[] = {
      {0, 0, -inf, inf, 0, 0},   {0, inf, 1, 2, 0, inf},   {-2, 3, -5, 4, -15, 12},
      {1, 2, 3, 4, 3, 8},        {1, 2, -4, -3, -8, -3},   {1, 2, -3, 4, -6, 8},
      {0, 2, -3, 4, -6, 8},      {0, 0, -3, 4, 0, 0},      {-2, -1, 3, 4, -8, -3},
      {-2, -1, -4, -3, 3, 8},    {-2, -1, -3, 4, -8, 6},   {-2, 3, 0, 4, -8, 12},
      {-2, 3, 0, 0, 0, 0},       {-2, 3, -4, -1, -12, 8},  {-inf, 0, 0, inf, -inf, 0},
      {0, inf, 0, inf, 0, inf},  {-inf, -1, -inf, -1, 1, inf},
  };
  for (const Binary& c : cases) {
    QacZTRINTERVAL r;
    r.mult(c.a, c.b, c.c, c.d);
    expectInterval(r, c.lower, c.upper, "mult", c);
  }
}

TEST_F(IntervalTest, QuotientsBySignCase) {
  const Binary cases[] = {
      {1, 2, 0, 4, 0.25, inf},     {1, 2, -4, 0, -inf, -0.25},  {-2, -1, 0, 4, -inf, -0.25},
      {-2, -1, -4, 0, 0.25, inf},  {-1, 1, 2, 4, -0.5, 0.5},     {1, 2, 0, 0, -inf, inf},
      {-1, 1, -1, 1, -inf, inf},   {1, 2, -1, 1, -inf, inf},     {-2, -1, 0, 0, -inf, inf},
      {2, 4, 1, 2, 1, 4},          {2, 4, -2, -1, -4, -1},       {-4, 2, -2, -1, -2, 4},
      {-4, -2, 1, 2, -4, -1},      {0, 0, 0, 4, -inf, inf},
  };
  for (const Binary& c : cases) {
    QacZTRINTERVAL r;
    r.div(c.a, c.b, c.c, c.d);
    expectInterval(r, c.lower, c.upper, "div", c);
  }
}

// Every product and quotient of points inside the operands lies inside the
// computed interval.
TEST_F(IntervalTest, SampledPointsStayInside) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> value(-5, 5);
  for (int round = 0; round < 2000; ++round) {
    double a = value(gen), b = value(gen), c = value(gen), d = value(gen);
    if (a > b) std::swap(a, b);
    if (c > d) std::swap(c, d);
    if (round % 5 == 0) c = 0, d = std::fabs(d);
    if (round % 7 == 0) b = a;
    QacZTRINTERVAL product, quotient, sum, difference(a, b);
    product.mult(a, b, c, d);
    quotient.div(a, b, c, d);
    sum.add(a, b, c, d);
    difference.sub(c, d);
    for (double x : {a, b, std::clamp(a + 0.3 * (b - a), a, b)})
      for (double y : {c, d, std::clamp(c + 0.7 * (d - c), c, d)}) {
        EXPECT_LE(product.lower, x * y);
        EXPECT_GE(product.upper, x * y);
        EXPECT_LE(sum.lower, x + y);
        EXPECT_GE(sum.upper, x + y);
        EXPECT_LE(difference.lower, x - y);
        EXPECT_GE(difference.upper, x - y);
        if (y != 0) {
          EXPECT_LE(quotient.lower, x / y) << a << " " << b << " " << c << " " << d;
          EXPECT_GE(quotient.upper, x / y) << a << " " << b << " " << c << " " << d;
        }
      }
  }
}

// Where round-to-nearest would land on the exact result's neighbour, the
// bounds go past it on each side.
TEST_F(IntervalTest, RoundsOutwardWhereNearestWouldNot) {
  double tiny = std::ldexp(1.0, -60);
  QacZTRINTERVAL sum(1, 1);
  sum.add(tiny, tiny);
  EXPECT_EQ(sum.lower, 1.0);
  EXPECT_EQ(sum.upper, std::nextafter(1.0, 2.0));

  QacZTRINTERVAL difference(1, 1);
  difference.sub(tiny, tiny);
  EXPECT_EQ(difference.lower, std::nextafter(1.0, 0.0));
  EXPECT_EQ(difference.upper, 1.0);

  QacZTRINTERVAL product;
  product.mult(0.1, 0.1, 0.1, 0.1);
  EXPECT_EQ(std::nextafter(product.lower, 1.0), product.upper);

  QacZTRINTERVAL quotient;
  quotient.div(1, 1, 3, 3);
  EXPECT_EQ(std::nextafter(quotient.lower, 1.0), quotient.upper);

  QacZTRINTERVAL inverse;
  inverse.inverse(3, 3);
  EXPECT_EQ(std::nextafter(inverse.lower, 1.0), inverse.upper);

  QacZTRINTERVAL cube;
  cube.power(1.1, 1.1, 3);
  EXPECT_LT(cube.lower, cube.upper);
}

TEST_F(IntervalTest, SubtractionKeepsAnInfiniteUpperBound) {
  QacZTRINTERVAL r(0, inf);
  r.sub(1, 2);
  EXPECT_EQ(r.lower, -2);
  EXPECT_EQ(r.upper, inf);
  QacZTRINTERVAL s(0, inf);
  s.sub(inf, inf);
  EXPECT_EQ(s.lower, -inf);
  EXPECT_EQ(s.upper, inf);
}

TEST_F(IntervalTest, InversesAndPowers) {
  QacZTRINTERVAL r;
  r.inverse(-1, 1);
  EXPECT_EQ(r.lower, -inf);
  EXPECT_EQ(r.upper, inf);
  r.inverse(2, 4);
  EXPECT_EQ(r.lower, 0.25);
  EXPECT_EQ(r.upper, 0.5);
  r.inverse(-4, -2);
  EXPECT_EQ(r.lower, -0.5);
  EXPECT_EQ(r.upper, -0.25);

  struct Power {
    double a, b;
    long n;
    double lower, upper;
  } powers[] = {{-3, 2, 2, 0, 9},   {-3, -2, 3, -27, -8}, {-3, 0, 0, 1, 1}, {-2, 3, 1, -2, 3},
                {-3, 2, 3, -27, 8}, {-3, -2, 2, 4, 9},    {2, 3, 4, 16, 81}, {-2, 3, 2, 0, 9}};
  for (const Power& p : powers) {
    QacZTRINTERVAL q;
    q.power(p.a, p.b, p.n);
    EXPECT_EQ(q.lower, p.lower) << p.a << " " << p.b << " ^" << p.n;
    EXPECT_EQ(q.upper, p.upper) << p.a << " " << p.b << " ^" << p.n;
  }
}

TEST_F(IntervalTest, IntegerImagesAndPreimages) {
  struct Case {
    void (QacZTRINTERVAL::*op)();
    double lower, upper, resultLower, resultUpper;
  } cases[] = {
      {&QacZTRINTERVAL::iRound, 0.5, 2.5, 1, 3},        {&QacZTRINTERVAL::iRound, -0.5, 0.4, 0, 0},
      {&QacZTRINTERVAL::iInverseFloor, 1, 3, 1, 4},     {&QacZTRINTERVAL::iInverseCeil, 1, 3, 0, 3},
      {&QacZTRINTERVAL::iInverseInt, 1, 3, 0, 4},       {&QacZTRINTERVAL::iInverseRound, 1, 3, 0.5, 3.5},
      {&QacZTRINTERVAL::iFloor, -1.5, 2.5, -2, 2},      {&QacZTRINTERVAL::iCeil, -1.5, 2.5, -1, 3},
      {&QacZTRINTERVAL::iInt, -1.5, 2.5, -1, 2},
  };
  for (const Case& c : cases) {
    QacZTRINTERVAL r(c.lower, c.upper);
    (r.*c.op)();
    EXPECT_EQ(r.lower, c.resultLower) << c.lower << " " << c.upper;
    EXPECT_EQ(r.upper, c.resultUpper) << c.lower << " " << c.upper;
  }
}

TEST_F(IntervalTest, IntersectionNegationAndPlainSums) {
  QacZTRINTERVAL r;
  r.inter(QacZTRINTERVAL(-1, 5), QacZTRINTERVAL(2, 9));
  EXPECT_EQ(r.lower, 2);
  EXPECT_EQ(r.upper, 5);
  r.negate();
  EXPECT_EQ(r.lower, -5);
  EXPECT_EQ(r.upper, -2);
  r.negate(1, 4);
  EXPECT_EQ(r.lower, -4);
  EXPECT_EQ(r.upper, -1);
  r.sub(1, 2, 5, 7);
  EXPECT_EQ(r.lower, -6);
  EXPECT_EQ(r.upper, -3);
}

// The caller's direction survives every operation, except toward zero,
// which gives way to the direction of the operation's last step.
TEST_F(IntervalTest, CallersDirectionIsRestored) {
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD}) {
    QacZTRINTERVAL r(1, 2);
    std::fesetround(mode);
    r.add(0.1, 0.2);
    EXPECT_EQ(std::fegetround(), mode);
    r.mult(0.1, 0.3, -0.7, 0.9);
    EXPECT_EQ(std::fegetround(), mode);
    r.div(1, 2, 3, 7);
    EXPECT_EQ(std::fegetround(), mode);
    r.power(0.3, 0.7, 5);
    EXPECT_EQ(std::fegetround(), mode);
    r.iRound();
    EXPECT_EQ(std::fegetround(), mode);
  }
  std::fesetround(FE_TOWARDZERO);
  QacZTRINTERVAL r(1, 2);
  r.add(0.1, 0.2);
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
}

using IntervalDeathTest = IntervalTest;

TEST_F(IntervalDeathTest, CrossedProductStopsWithItsOperands) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        QacZTRINTERVAL r;
        r.mult(2, 1, 3, 4);
      },
      "Problem in multiplication");
}

}  // namespace
