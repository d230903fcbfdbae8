// The 0-1 expression (x = c): its answers from x's domain, its changes to
// x, its demons woken once it is decided; and the constant (in)equality
// constraints over an expression.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/arith/int_sums.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/small_var.h"
#include "engine/core/views/eq_expr.h"

namespace {

class Counter : public QacIDemonI {
 public:
  void propagate() override { ++runs; }
  int runs = 0;
};

class EqExprTest : public ::testing::Test {
 protected:
  void SetUp() override { m._editMode = 0; }
  QacZTRManagerI m{1, nullptr};
  QacZTRIntVarI* oneTwoThree() {
    static const long values[] = {1, 2, 3};
    return new (&m) QacSmallIntVarI(&m, 3, values);
  }
};

TEST_F(EqExprTest, DecidedAtOnceWhenTheConstantIsOutOrFixed) {
  QacZTREqConstraintExpr* b = QacZTRMakeEqConstraintExpr(oneTwoThree(), 7);
  EXPECT_TRUE(b->isBound());
  EXPECT_EQ(b->getValue(), 0);
  EXPECT_EQ(b->getSize(), 1);
  QacZTREqConstraintExpr* fixed = QacZTRMakeEqConstraintExpr(new (&m) QacSmallIntVarI(&m, 4L, 4L), 4);
  EXPECT_TRUE(fixed->isBound());
  EXPECT_EQ(fixed->getMin(), 1);
}

TEST_F(EqExprTest, DemonsWakeOnceWhenDecided) {
  for (bool keep : {false, true}) {
    QacZTRIntVarI* x = oneTwoThree();
    QacZTREqConstraintExpr* b = QacZTRMakeEqConstraintExpr(x, 2);
    EXPECT_EQ(b->getMin(), 0);
    EXPECT_EQ(b->getMax(), 1);
    EXPECT_EQ(b->getSize(), 2);
    Counter demon;
    b->whenValue(&demon);
    m.pushState();
    if (keep)
      x->setValue(2);
    else
      x->removeValue(2);
    EXPECT_EQ(demon.runs, 1);
    EXPECT_TRUE(b->isBound());
    EXPECT_EQ(b->getValue(), keep ? 1 : 0);
    EXPECT_TRUE(b->isInDelta(keep ? 0 : 1));
    x->setMax(keep ? 2 : 3);
    EXPECT_EQ(demon.runs, 1);
    m.popState();
    EXPECT_EQ(b->getSize(), 2);
  }
}

TEST_F(EqExprTest, ChangesTurnIntoChangesOfTheVariable) {
  // What x is left with after each change of b = (x = 2), x in {1, 2, 3};
  // empty: the change fails.
  struct Case {
    const char* name;
    std::function<void(QacZTREqConstraintExpr*)> change;
    std::vector<long> left;
  } cases[] = {
      {"setRange 0 5", [](auto b) { b->setRange(0, 5); }, {1, 2, 3}},
      {"setRange 2 5", [](auto b) { b->setRange(2, 5); }, {}},
      {"setRange 1 1", [](auto b) { b->setRange(1, 1); }, {2}},
      {"setMax 0", [](auto b) { b->setMax(0); }, {1, 3}},
      {"setMin 2", [](auto b) { b->setMin(2); }, {}},
      {"setValue 3", [](auto b) { b->setValue(3); }, {}},
      {"removeValue 0", [](auto b) { b->removeValue(0); }, {2}},
      {"removeInterval -5 -3", [](auto b) { b->removeInterval(-5, -3); }, {1, 2, 3}},
      {"removeInterval 2 9", [](auto b) { b->removeInterval(2, 9); }, {1, 2, 3}},
      {"removeInterval -5 0", [](auto b) { b->removeInterval(-5, 0); }, {2}},
      {"removeInterval 1 4", [](auto b) { b->removeInterval(1, 4); }, {1, 3}},
      {"removeInterval 0 1", [](auto b) { b->removeInterval(0, 1); }, {}},
      {"setDomain {0}", [](auto b) { const long v[] = {0}; b->setDomain(1, v); }, {1, 3}},
      {"setDomain {1}", [](auto b) { const long v[] = {1}; b->setDomain(1, v); }, {2}},
      {"setDomain {0 1}", [](auto b) { const long v[] = {0, 1}; b->setDomain(2, v); }, {1, 2, 3}},
      {"setDomain {}", [](auto b) { b->setDomain(0, nullptr); }, {}},
  };
  for (const auto& c : cases) {
    QacZTRIntVarI* x = oneTwoThree();
    QacZTREqConstraintExpr* b = QacZTRMakeEqConstraintExpr(x, 2);
    m.pushState();
    bool failed = false;
    try {
      c.change(b);
    } catch (const QacZTRFailException&) {
      failed = true;
    }
    EXPECT_EQ(failed, c.left.empty()) << c.name;
    if (!failed) {
      std::vector<long> left;
      for (long v = 1; v <= 3; ++v)
        if (x->isInDomain(v)) left.push_back(v);
      EXPECT_EQ(left, c.left) << c.name;
    }
    m.popState();
  }
}

TEST_F(EqExprTest, ConstantInequalityOnAnExpression) {
  QacZTRIntVarI* x = new (&m) QacDomainIntVarI(&m, 5, 9);
  QacZTRIntExpI* e = new (&m) QacZTRIntAddI(x, 0);
  QacZTRConstraintI* ne = QacCstExpressionNEqConstraint(e, 5);
  EXPECT_FALSE(ne->isViolated());
  m.pushState();
  ne->propagate();
  EXPECT_EQ(x->getMin(), 6);
  m.popState();
  QacZTRConstraintI* eq = QacCstExpressionEqConstraint(e, 7);
  EXPECT_FALSE(eq->isViolated());
  m.pushState();
  eq->propagate();
  EXPECT_TRUE(x->isBound());
  EXPECT_EQ(x->getValue(), 7);
  EXPECT_TRUE(eq->makeOpposite()->isViolated());
  m.popState();
  m.pushState();
  x->setValue(5);
  EXPECT_TRUE(ne->isViolated());
  EXPECT_THROW(ne->propagate(), QacZTRFailException);
  m.popState();
}

}  // namespace
