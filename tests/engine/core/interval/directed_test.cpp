// Directed rounding: results on the right side of the exact value, the
// direction each operation leaves behind, and the relative widening.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>

#include "engine/core/interval/directed.h"

namespace {

class DirectedTest : public ::testing::Test {
 protected:
  void SetUp() override { std::fesetround(FE_TONEAREST); }
  void TearDown() override { std::fesetround(FE_TONEAREST); }
};

TEST_F(DirectedTest, InexactOperationsStraddleTheExactValue) {
  EXPECT_EQ(QacZTRAddDown(1, 1e-20), 1.0);
  EXPECT_EQ(QacZTRAddUp(1, 1e-20), std::nextafter(1.0, 2.0));
  EXPECT_EQ(QacZTRSubDown(1, 1e-20), std::nextafter(1.0, 0.0));
  EXPECT_EQ(QacZTRSubUp(1, 1e-20), 1.0);
  EXPECT_EQ(std::nextafter(QacZTRDivDown(1, 3), 1.0), QacZTRDivUp(1, 3));
  double lo = QacZTRMulDown(0.1, 0.1), hi = QacZTRMulUp(0.1, 0.1);
  EXPECT_EQ(std::nextafter(lo, 1.0), hi);
  // Exact operations are the same both ways.
  EXPECT_EQ(QacZTRMulDown(3, 7), 21.0);
  EXPECT_EQ(QacZTRMulUp(3, 7), 21.0);
}

TEST_F(DirectedTest, EachOperationLeavesItsDirectionSet) {
  struct Case {
    double (*op)(double, double);
    int direction;
  } cases[] = {{QacZTRAddDown, FE_DOWNWARD}, {QacZTRAddUp, FE_UPWARD}, {QacZTRSubDown, FE_DOWNWARD},
               {QacZTRSubUp, FE_UPWARD},     {QacZTRMulDown, FE_DOWNWARD}, {QacZTRMulUp, FE_UPWARD},
               {QacZTRDivDown, FE_DOWNWARD}, {QacZTRDivUp, FE_UPWARD}};
  for (const Case& c : cases) {
    std::fesetround(FE_TONEAREST);
    c.op(1, 3);
    EXPECT_EQ(std::fegetround(), c.direction);
  }
}

TEST_F(DirectedTest, RelativeWidening) {
  volatile double hundred = 100;
  EXPECT_EQ(QacZTRComputeMin(INFINITY), DBL_MAX);
  EXPECT_EQ(QacZTRComputeMax(-INFINITY), -DBL_MAX);
  EXPECT_EQ(QacZTRComputeMin(100), hundred * (1 - 1e-11));
  EXPECT_EQ(QacZTRComputeMin(-100), -hundred * (1 + 1e-11));
  EXPECT_EQ(QacZTRComputeMax(100), hundred * (1 + 1e-11));
  EXPECT_EQ(QacZTRComputeMax(-100), -hundred * (1 - 1e-11));
  EXPECT_EQ(QacZTRComputeMin(-INFINITY), -INFINITY);
  EXPECT_EQ(QacZTRComputeMax(INFINITY), INFINITY);
  EXPECT_EQ(QacZTRComputeMin(0), 0.0);
  EXPECT_EQ(QacZTRComputeMax(0), 0.0);
}

TEST_F(DirectedTest, WideningRestoresAllButTowardZero) {
  struct Case {
    int before, after;
  } cases[] = {{FE_TONEAREST, FE_TONEAREST}, {FE_UPWARD, FE_UPWARD}, {FE_DOWNWARD, FE_DOWNWARD},
               {FE_TOWARDZERO, FE_TONEAREST}};
  for (const Case& c : cases) {
    std::fesetround(c.before);
    QacZTRComputeMax(3);
    EXPECT_EQ(std::fegetround(), c.after) << c.before;
    std::fesetround(c.before);
    QacZTRComputeMin(3);
    EXPECT_EQ(std::fegetround(), c.after) << c.before;
  }
}

TEST_F(DirectedTest, SquareRoots) {
  EXPECT_LT(QacZTRSqrtDown(4), 2.0);
  EXPECT_GT(QacZTRSqrtUp(4), 2.0);
  EXPECT_GT(QacZTRSqrtDown(4), 1.9999);
  EXPECT_LT(QacZTRSqrtUp(4), 2.0001);
  EXPECT_EQ(QacZTRSqrtDown(INFINITY), DBL_MAX);
  EXPECT_EQ(QacZTRSqrtUp(INFINITY), INFINITY);
  EXPECT_TRUE(std::isnan(QacZTRSqrtDown(-1)));
  EXPECT_TRUE(std::isnan(QacZTRSqrtUp(-1)));
}

// 3^40 = 12157665459056928801 needs 64 bits: the two directed powers
// bracket it, and they differ.
TEST_F(DirectedTest, IntegerPowersBracketTheExactPower) {
  unsigned __int128 exact = 1;
  for (int i = 0; i < 40; ++i) exact *= 3;
  double lo = QacZTRIntPowerDown(3, 40), hi = QacZTRIntPowerUp(3, 40);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  EXPECT_LE(static_cast<unsigned __int128>(lo), exact);
  EXPECT_GE(static_cast<unsigned __int128>(hi), exact);
  EXPECT_LT(lo, hi);
  EXPECT_EQ(QacZTRIntPowerDown(5, 0), 1.0);
  EXPECT_EQ(QacZTRIntPowerUp(5, 1), 5.0);
  EXPECT_EQ(QacZTRIntPowerUp(2, 10), 1024.0);
}

TEST_F(DirectedTest, HugeExponentsFinishQuickly) {
  EXPECT_EQ(QacZTRIntPowerUp(1.5, 1000000000000L), INFINITY);
  EXPECT_EQ(QacZTRIntPowerDown(0.5, 1000000000000L), 0.0);
  EXPECT_EQ(QacZTRIntPowerUp(1.0, 9007199254740991L), 1.0);
}

}  // namespace
