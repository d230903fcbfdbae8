// Integer expressions seen as floats: the float image takes the integer
// bounds (+-QacIntMax as infinities), a float restriction rounds the integer
// side inward, and an integer restriction narrows the float side.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/floats/float_compare.h"
#include "engine/core/floats/int_float.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/int_handles.h"

namespace {

constexpr double Inf = HUGE_VAL;
constexpr long IntMax = 9007199254740991L;

class IntFloatTest : public ::testing::Test {
protected:
  void SetUp() override { m._editMode = 0; }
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

TEST_F(IntFloatTest, IntegerLimitsBecomeInfinities) {
  struct Case {
    long lo, hi;
    double flo, fhi;
  };
  const Case cases[] = {{-IntMax, 10, -Inf, 10}, {3, IntMax, 3, Inf}, {-4, 7, -4, 7}, {-IntMax, IntMax, -Inf, Inf}};
  for (const Case& c : cases) {
    QacZTRFloatExp f(QacZTRIntExp(QacZTRNewIntVar(&m, c.lo, c.hi, nullptr)));
    EXPECT_EQ(f._getMin(), c.flo);
    EXPECT_EQ(f._getMax(), c.fhi);
    EXPECT_EQ(f->getClassId(), QacZTRIntExp2QacFloatExpI::GetClassId());
  }
}

TEST_F(IntFloatTest, BoundsRoundInwardOnTheIntegerSideAndComeBack) {
  QacZTRIntVarI* i = QacZTRNewIntVar(&m, -100, 100, nullptr);
  QacZTRFloatExp f{QacZTRIntExp(i)};
  EXPECT_EQ(f->getIntVar(), i);
  m.pushState();
  ASSERT_TRUE(ok([&] { f._setRange(2.5, 7.2); }));
  EXPECT_EQ(i->getMin(), 3);
  EXPECT_EQ(i->getMax(), 7);
  // The float domain follows the integer variable.
  EXPECT_EQ(f._getMin(), 3);
  EXPECT_EQ(f._getMax(), 7);
  ASSERT_TRUE(ok([&] { i->setRange(4, 5); }));
  EXPECT_EQ(f._getMin(), 4);
  EXPECT_EQ(f._getMax(), 5);
  m.popState();
  EXPECT_EQ(f._getMin(), -100);
  EXPECT_EQ(i->getMax(), 100);
  m.pushState();
  EXPECT_FALSE(ok([&] { f._setRange(0.2, 0.8); }));
  m.popState();
  m.pushState();
  EXPECT_FALSE(ok([&] { i->setValue(7); f._setRange(7.5, 9); }));
  m.popState();
}

TEST_F(IntFloatTest, HugeFloatBoundsSaturateAtTheIntegerLimits) {
  QacZTRIntVarI* i = QacZTRNewIntVar(&m, 0, IntMax, nullptr);
  QacZTRFloatExp f{QacZTRIntExp(i)};
  ASSERT_TRUE(ok([&] { f._setRange(1e300, Inf); }));
  EXPECT_EQ(i->getMin(), IntMax);
  QacZTRIntVarI* j = QacZTRNewIntVar(&m, -IntMax, 5, nullptr);
  QacZTRFloatExp g{QacZTRIntExp(j)};
  ASSERT_TRUE(ok([&] { g._setRange(-Inf, -1e300); }));
  EXPECT_EQ(j->getMax(), -IntMax);
}

TEST_F(IntFloatTest, TheImageTakesTheNameOrShowsItsVariable) {
  QacZTRIntVarI* i = QacZTRNewIntVar(&m, 1, 3, "n");
  QacZTRFloatExpI* f = QacZTRMakeQacIntExp2QacFloatExpI(i);
  EXPECT_STREQ(f->getName(), "n");
  QacZTRIntVarI* j = QacZTRNewIntVar(&m, 1, 3, nullptr);
  std::ostringstream out;
  QacZTRMakeQacIntExp2QacFloatExpI(j)->display(out);
  EXPECT_EQ(out.str().rfind("(QacZTRIntExp2QacFloatExpI:", 0), 0u) << out.str();
  QacZTRFloatVar empty{QacZTRIntExp()};
  EXPECT_EQ(empty.getImpl(), nullptr);
}

TEST_F(IntFloatTest, MixedComparisonsUseAFixedIntegerAsAConstant) {
  QacZTRIntVarI* five = QacZTRNewIntVar(&m, 5, 5, nullptr);
  QacZTRFloatExpI* x = QacZTRNewFloatVar(&m, 0, 10);
  QacZTRConstraint c = QacZTRIntExp(five) <= QacZTRFloatExp(x);
  auto* ge = dynamic_cast<QacZTRGeFloatCstConstraintI*>(c.getImpl());
  ASSERT_NE(ge, nullptr);
  EXPECT_EQ(ge->_c, 5.0);
  EXPECT_EQ(ge->_reversed, 1);
  QacZTRIntVarI* i = QacZTRNewIntVar(&m, 0, 20, nullptr);
  ASSERT_TRUE(ok([&] { m.add((QacZTRIntExp(i) <= QacZTRFloatExp(x)).getImpl(), nullptr); }));
  EXPECT_EQ(i->getMax(), 10);
  ASSERT_TRUE(ok([&] { m.add((QacZTRIntExp(i) >= 2.5).getImpl(), nullptr); }));
  EXPECT_EQ(i->getMin(), 3);
  EXPECT_EQ(x->getMin(), 3);
  // An integer literal keeps to the integer comparisons.
  QacZTRConstraint same = QacZTRIntExp(i) == 4;
  EXPECT_EQ(dynamic_cast<QacZTRFloatCstCtI*>(same.getImpl()), nullptr);
}

}  // namespace
