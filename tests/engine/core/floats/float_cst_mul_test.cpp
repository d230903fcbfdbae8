// Products and quotients of a float expression by a constant: outward
// rounded ranges, restrictions carried back to the operand, division by
// zero, the builders' simplifications and the caller's rounding direction.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>

#include "engine/core/farith/float_nodes.h"
#include "engine/core/floats/float_const.h"
#include "engine/core/floats/float_compare.h"
#include "engine/core/floats/float_cst_mul.h"
#include "engine/core/floats/int_float.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"

namespace {

constexpr double Inf = HUGE_VAL;

class CstMulTest : public ::testing::Test {
protected:
  void SetUp() override { m._editMode = 0; }
  QacZTRFloatExpI* var(double lo, double hi) { return QacZTRNewFloatVar(&m, lo, hi); }
  bool ok(const std::function<void()>& f) {
    try {
      f();
      return true;
    } catch (const QacZTRFailException&) {
      m.getQueue()->restore();
      return false;
    }
  }
  QacZTRManagerI m{1, nullptr};
};

TEST_F(CstMulTest, RangesAndRestrictions) {
  struct Case {
    const char* name;
    double k;
    bool divide;
    double lo, hi;        // operand
    double elo, ehi;      // expression range
    double rlo, rhi;      // restriction of the expression
    double olo, ohi;      // operand after it
  };
  const Case cases[] = {
      {"2x", 2, false, 1, 3, 2, 6, 2, 4, 1, 2},
      {"-2x", -2, false, 1, 3, -6, -2, -4, -2, 1, 2},
      {"x/2", 2, true, 1, 3, 0.5, 1.5, 1, 1.25, 2, 2.5},
      {"x/-4", -4, true, 4, 8, -2, -1, -1.5, -1, 4, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QacZTRFloatExpI* x = var(c.lo, c.hi);
    QacZTRFloatExpI* e = c.divide ? QacDiv(x, c.k) : QacMul(c.k, x);
    EXPECT_EQ(e->getMin(), c.elo);
    EXPECT_EQ(e->getMax(), c.ehi);
    m.pushState();
    ASSERT_TRUE(ok([&] { e->setRange(c.rlo, c.rhi); }));
    EXPECT_EQ(x->getMin(), c.olo);
    EXPECT_EQ(x->getMax(), c.ohi);
    m.popState();
  }
}

TEST_F(CstMulTest, AThirdIsRoundedOutwardUnderAnyCallerDirection) {
  const int directions[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD};
  for (int direction : directions) {
    QacZTRFloatExpI* x = var(1, 1);
    QacZTRFloatExpI* e = QacDiv(x, 3.0);
    std::fesetround(direction);
    const double lo = e->getMin(), hi = e->getMax();
    EXPECT_EQ(std::fegetround(), direction);
    std::fesetround(FE_TONEAREST);
    EXPECT_LE(lo, 1.0 / 3);
    EXPECT_GE(hi, 1.0 / 3);
    EXPECT_EQ(std::nextafter(lo, 1.0), hi);
  }
}

TEST_F(CstMulTest, DivisionByZero) {
  QacZTRFloatExpI* x = var(1, 2);
  QacZTRFloatExpI* e = QacDiv(x, 0.0);
  EXPECT_EQ(e->getMin(), -Inf);
  EXPECT_TRUE(e->isUndefined());
  m.pushState();
  EXPECT_FALSE(ok([&] { e->setRange(-Inf, Inf); }));
  m.popState();
  QacZTRFloatExpI* y = var(-1, 1);
  QacZTRFloatExpI* f = QacDiv(y, 0.0);
  EXPECT_EQ(f->getMax(), Inf);
  EXPECT_FALSE(f->isUndefined());
  ASSERT_TRUE(ok([&] { f->setRange(5, 6); }));
  EXPECT_EQ(y->getMin(), 0);
  EXPECT_EQ(y->getMax(), 0);
}

TEST_F(CstMulTest, BuildersSimplify) {
  QacZTRFloatExpI* x = var(0, 1);
  QacZTRFloatExpI* zero = m.getNullFloatConst();
  EXPECT_EQ(QacMul(1.0, x), x);
  EXPECT_EQ(QacMul(0.0, x), zero);
  EXPECT_EQ(QacMul(5.0, zero), zero);
  EXPECT_EQ(QacMul(3.0, x)->getClassId(), QacZTRCstFloatMulI::GetClassId());
  EXPECT_NE(dynamic_cast<QacZTRCstFloatMulPosI*>(QacMul(3.0, x)), nullptr);
  EXPECT_NE(dynamic_cast<QacZTRCstFloatMulNegI*>(QacMul(-3.0, x)), nullptr);
  QacZTRFloatExpI* minus = QacMul(-1.0, x);
  EXPECT_EQ(minus->getMin(), -1);
  EXPECT_EQ(minus->getMax(), 0);
  EXPECT_EQ(QacMul(Inf, x)->getClassId() == QacZTRCstFloatMulI::GetClassId(), false);
  EXPECT_EQ(QacDivide(QacZTRFloatExp(x), 1.0).getImpl(), x);
  EXPECT_EQ(QacDivide(QacZTRFloatExp(x), -1.0)._getMin(), -1);
  EXPECT_NE(QacDiv(x, 1.0), x);
  EXPECT_EQ(QacDiv(x, 1.0)->getClassId(), QacZTRFloatCstDivI::GetClassId());
  EXPECT_EQ(QacDivide(QacZTRFloatExp(zero), 7.0).getImpl(), zero);
  EXPECT_EQ((2.0 * QacZTRFloatExp(x))._getMax(), 2);
  EXPECT_EQ((QacZTRFloatExp(x) * 2.0)._getMax(), 2);
}

TEST_F(CstMulTest, WrittenForms) {
  QacZTRFloatExpI* x = var(0, 1);
  x->setName("x");
  m._floatDisplay = 9;
  std::ostringstream out;
  QacMul(2.5, x)->display(out);
  out << " ";
  QacDiv(x, 4.0)->display(out);
  EXPECT_EQ(out.str(), "(2.5 * x) (x / 4)");
}

TEST_F(CstMulTest, DerivativesFollowTheOperand) {
  QacZTRFloatExpI* x = var(0, 1);
  QacZTRFloatExpI* y = var(0, 1);
  EXPECT_EQ(QacMul(3.0, x)->getDerivative(y), nullptr);
  QacZTRFloatExpI* d = QacMul(3.0, x)->getDerivative(x);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getMin(), 3);
  EXPECT_EQ(d->getMax(), 3);
  QacZTRFloatExpI* n = QacMul(-2.0, x)->getDerivative(x);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->getMin(), -2);
}

// Points of a grid inside random operand ranges, scaled by random
// constants: every image of a point in the operand range lies in the
// expression's range, and every point that survives a restriction of the
// expression keeps its image inside the restriction.
TEST_F(CstMulTest, OutwardRoundingKeepsEverySample) {
  std::mt19937 rng(1218);
  std::uniform_real_distribution<double> value(-10, 10);
  const double constants[] = {3, -3, 0.1, -7.3, 1e-3, 1e5};
  for (double k : constants) {
    for (int round = 0; round < 50; ++round) {
      double a = value(rng), b = value(rng);
      if (a > b) std::swap(a, b);
      for (bool divide : {false, true}) {
        QacZTRFloatExpI* x = var(a, b);
        QacZTRFloatExpI* e = divide ? QacDiv(x, k) : QacMul(k, x);
        for (int i = 0; i <= 8; ++i) {
          const double p = std::min(b, a + (b - a) * i / 8);
          const double image = divide ? p / k : p * k;
          EXPECT_TRUE(e->isInDomain(image)) << k << " " << p;
        }
        double r = value(rng) * std::fabs(k), s = value(rng) * std::fabs(k);
        if (r > s) std::swap(r, s);
        m.pushState();
        if (ok([&] { e->setRange(r, s); })) {
          for (int i = 0; i <= 8; ++i) {
            const double p = std::min(b, a + (b - a) * i / 8);
            const double image = divide ? p / k : p * k;
            if (image >= r && image <= s) EXPECT_TRUE(x->isInDomain(p)) << k << " " << p;
          }
        }
        m.popState();
      }
    }
  }
}

}  // namespace

namespace {

TEST_F(CstMulTest, ConditionalTakesTheBranchOfTheTruthValue) {
  for (bool holds : {true, false}) {
    QacZTRFloatExpI* x = var(0, 10);
    QacZTRConstraint c = QacZTRFloatExp(x) <= 5.0;
    QacZTRFloatVar v(QacConditional(c, 2.0, 5.0));
    m.pushState();
    ASSERT_TRUE(ok([&] { x->setRange(holds ? 1 : 6, holds ? 4 : 9); }));
    EXPECT_TRUE(v._isFixed());
    EXPECT_EQ(v._getValue(), holds ? 2 : 5);
    m.popState();
  }
}

}  // namespace
