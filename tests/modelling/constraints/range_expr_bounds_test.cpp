// Ranges whose bounds are expressions: unbounded until an evaluator fixes
// both bound expressions.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "modelling/constraints/range_expr_bounds.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/expr/operators.h"

namespace {

// Values of the bound expressions, as the test sets them; absent means not fixed.
class TableEvaluatorI : public QorModelEvaluatorI {
 public:
  explicit TableEvaluatorI(QorEnvI* env) : QorModelEvaluatorI(env) {}
  bool isBound(const QorExtractableI* x) const override { return values.count(x) != 0; }
  double evaluate(QorNumExprI* x) override { return values.at(x); }
  using QorModelEvaluatorI::evaluate;
  std::map<const QorExtractableI*, double> values;
};

std::string shown(const QorExtractableI* x) {
  std::ostringstream os;
  x->display(os);
  return os.str();
}

class RangeExprBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    e = env.getImpl();
    x = QorNumVar(env, 0, 10, QORFLOAT, "x");
    lo = QorIntVar(env, 0, 10, "lo");
    hi = QorIntVar(env, 0, 10, "hi");
    ev = new (e) TableEvaluatorI(e);
  }
  void TearDown() override {
    delete ev;
    env.end();
  }
  QorEnv env;
  QorEnvI* e = nullptr;
  QorNumVar x;
  QorIntVar lo, hi;
  TableEvaluatorI* ev = nullptr;
};

TEST_F(RangeExprBounds, BoundsFromTheEvaluatorOnlyWhenBothAreFixed) {
  auto* r = new (e) QorRangeWithExprBoundsI(e, lo.getImpl(), x.getImpl(), hi.getImpl(), "r");
  EXPECT_TRUE(std::isinf(r->getLB()) && r->getLB() < 0);
  EXPECT_TRUE(std::isinf(r->getUB()) && r->getUB() > 0);
  const std::string all = "r: " + shown(lo.getImpl()) + " <= " + shown(x.getImpl()) + " <= " + shown(hi.getImpl()) + " ";
  EXPECT_EQ(shown(r), all);

  ev->values[lo.getImpl()] = 2;
  EXPECT_FALSE(r->updateBounds(ev));
  EXPECT_TRUE(std::isinf(r->getLB()));
  EXPECT_TRUE(std::isinf(r->getUB()));

  ev->values[hi.getImpl()] = 7;
  EXPECT_TRUE(r->updateBounds(ev));
  EXPECT_EQ(r->getLB(), 2);
  EXPECT_EQ(r->getUB(), 7);

  ev->values[lo.getImpl()] = 4;
  ev->values[hi.getImpl()] = 4;
  EXPECT_TRUE(r->updateBounds(ev));
  EXPECT_EQ(shown(r), "r: " + shown(x.getImpl()) + " <= " + shown(hi.getImpl()) + " ");
}

TEST_F(RangeExprBounds, ClonesAndUses) {
  // Variables keep no use count: the bounds here are sums.
  QorIntExpr low(QorIntExprArg(lo) + 1), high(QorIntExprArg(hi) + 1);
  long loUses = low.getImpl()->getExprUsed(), hiUses = high.getImpl()->getExprUsed();
  auto* r = new (e) QorRangeWithExprBoundsI(e, low.getImpl(), x.getImpl(), high.getImpl(), "r");
  EXPECT_EQ(low.getImpl()->getExprUsed(), loUses + 1);
  EXPECT_EQ(high.getImpl()->getExprUsed(), hiUses + 1);
  ev->values[low.getImpl()] = 1;
  ev->values[high.getImpl()] = 3;
  ASSERT_TRUE(r->updateBounds(ev));

  QorEnv target;
  auto* clone = static_cast<QorRangeWithExprBoundsI*>(target.getImpl()->getClone(r));
  ASSERT_TRUE(clone->isType(QorRangeWithExprBoundsI::GetTypeInfo()));
  EXPECT_EQ(clone->getName(), nullptr);
  EXPECT_TRUE(std::isinf(clone->getLB()));
  EXPECT_NE(clone->getLowerExpr(), low.getImpl());
  target.end();

  r->end();
  EXPECT_EQ(low.getImpl()->getExprUsed(), loUses);
  EXPECT_EQ(high.getImpl()->getExprUsed(), hiUses);
  low.end();
  high.end();
}

}  // namespace
