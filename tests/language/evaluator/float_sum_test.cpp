// Float sums: operand order, interval bounds, narrowing and constant folding.
#include <cmath>

#include "language/evaluator/float_nodes.h"
#include "tests/language/evaluator/eval_fixture.h"

namespace {

class FloatSumTest : public EvalTest {
 protected:
  TestFloatLeaf* fleaf(double lo, double hi) { return make<TestFloatLeaf>(lo, hi); }
  QorEvalFloatConstI* fconst(double v) { return make<QorEvalFloatConstI>(nullptr, v); }
  QorEvalNumExprI** array(std::initializer_list<QorEvalNumExprI*> ops) {
    auto** a = static_cast<QorEvalNumExprI**>(ev->nodeAllocator->allocate(ops.size() * sizeof(QorEvalNumExprI*)));
    long i = 0;
    for (auto* o : ops) a[i++] = o;
    return a;
  }
  QorEvalFloatSumArrayI* sumArray(std::initializer_list<QorEvalNumExprI*> ops) {
    return make<QorEvalFloatSumArrayI>(nullptr, static_cast<long>(ops.size()), array(ops));
  }
};

TEST_F(FloatSumTest, ConstantOperandOfTwoTermSumGoesRight) {
  auto* x = fleaf(0, 10);
  auto* c = fconst(3);
  auto* s = make<QorEvalFloatSumI>(nullptr, c, x);
  EXPECT_EQ(s->left, x);
  EXPECT_EQ(s->right, c);
  EXPECT_TRUE(x->isObservedBy(s));
  EXPECT_EQ(s->getLB(), 3);
  EXPECT_EQ(s->getUB(), 13);
  auto* t = make<QorEvalFloatSumI>(nullptr, x, c);
  EXPECT_EQ(t->left, x);
}

TEST_F(FloatSumTest, TwoTermSumBoundsTable) {
  struct Case {
    double xl, xu, yl, yu, lb, ub;
  } cases[] = {
      {0, 10, 2, 5, 2, 15},
      {-1.5, 1.5, 0.25, 0.25, -1.25, 1.75},
      {-INFINITY, 0, 1, 2, -INFINITY, 2},
      {0, INFINITY, -INFINITY, 3, -INFINITY, INFINITY},
  };
  for (const Case& c : cases) {
    auto* s = make<QorEvalFloatSumI>(nullptr, fleaf(c.xl, c.xu), fleaf(c.yl, c.yu));
    EXPECT_EQ(s->getLB(), c.lb);
    EXPECT_EQ(s->getUB(), c.ub);
  }
  // Opposite infinities give a NaN bound, kept as it is.
  auto* nanSum = make<QorEvalFloatSumI>(nullptr, fleaf(-INFINITY, 0), fleaf(INFINITY, INFINITY));
  EXPECT_TRUE(std::isnan(nanSum->getLB()));
}

TEST_F(FloatSumTest, TwoTermSumNarrowsOperands) {
  auto* x = fleaf(0, 10);
  auto* y = fleaf(2, 5);
  auto* s = make<QorEvalFloatSumI>(nullptr, x, y);
  s->setRange(-INFINITY, 6);
  EXPECT_EQ(x->lb, 0);
  EXPECT_EQ(x->ub, 4);
  EXPECT_EQ(y->lb, 2);
  EXPECT_EQ(y->ub, 5);
  // The sum is stale after the narrowing and recomputes from its operands.
  EXPECT_EQ(s->getUB(), 9);
  s->setLB(8);
  EXPECT_EQ(x->lb, 3);
  EXPECT_EQ(y->lb, 4);
  // An integer operand rounds inward.
  auto* i = leaf(0, 10);
  auto* t = make<QorEvalFloatSumI>(nullptr, i, fleaf(0.5, 0.5));
  t->setRange(2, 4);
  EXPECT_EQ(i->min, 2);
  EXPECT_EQ(i->max, 3);
  // An empty request fails.
  EXPECT_THROW(s->setRange(20, 30), QorFailureJump);
}

TEST_F(FloatSumTest, TwoTermSumNarrowsEvenWhenUnbounded) {
  auto* x = fleaf(-INFINITY, INFINITY);
  auto* y = fleaf(1, 2);
  auto* s = make<QorEvalFloatSumI>(nullptr, x, y);
  s->setUB(10);
  EXPECT_EQ(x->ub, 9);
  EXPECT_EQ(x->lb, -INFINITY);
}

TEST_F(FloatSumTest, SumArrayBoundsTable) {
  EXPECT_EQ(sumArray({fleaf(1, 1), fleaf(2, 2), fleaf(4, 4)})->getLB(), 7);
  EXPECT_EQ(sumArray({fleaf(1, 1), fleaf(2, 2), fleaf(4, 4)})->getUB(), 7);
  auto* unbound = sumArray({fleaf(1, 1), fleaf(0, 3)});
  EXPECT_EQ(unbound->getLB(), -INFINITY);
  EXPECT_EQ(unbound->getUB(), INFINITY);
  auto* empty = make<QorEvalFloatSumArrayI>(nullptr, 0L, nullptr);
  EXPECT_EQ(empty->getLB(), 0);
  EXPECT_EQ(empty->getUB(), 0);
  EXPECT_TRUE(empty->isBound());
  // Bound operands at +inf and -inf: the NaN rule keeps the wider bound.
  auto* inf = sumArray({fleaf(INFINITY, INFINITY), fleaf(-INFINITY, -INFINITY)});
  EXPECT_EQ(inf->getLB(), -INFINITY);
  EXPECT_EQ(inf->getUB(), INFINITY);
  EXPECT_EQ(inf->count, 2);
}

TEST_F(FloatSumTest, SumArrayFoldsConstants) {
  auto* x = fleaf(0, 1);
  auto* y = fleaf(0, 2);
  auto* a = sumArray({x, fconst(2), y, fconst(-2)});
  ASSERT_EQ(a->count, 2);
  EXPECT_EQ(a->operands[0], x);
  EXPECT_EQ(a->operands[1], y);
  auto* b = sumArray({x, fconst(2), y, fconst(3)});
  ASSERT_EQ(b->count, 3);
  EXPECT_EQ(b->operands[0], x);
  EXPECT_EQ(b->operands[1], y);
  EXPECT_TRUE(b->operands[2]->isConst());
  EXPECT_EQ(b->operands[2]->getLB(), 5);
  // One non-zero constant stays where it is; a lone zero is dropped.
  auto* c3 = fconst(3);
  auto* c = sumArray({c3, x});
  ASSERT_EQ(c->count, 2);
  EXPECT_EQ(c->operands[0], c3);
  auto* d = sumArray({x, fconst(0)});
  ASSERT_EQ(d->count, 1);
  EXPECT_EQ(d->operands[0], x);
}

TEST_F(FloatSumTest, SumArrayNarrowsBoundOperandsByWidth) {
  // A sum over point-valued operands leaves them alone.
  auto* p = fleaf(1, 1);
  auto* q = fleaf(2, 2);
  auto* fixed = sumArray({p, q});
  fixed->setRange(0, 10);
  EXPECT_EQ(p->lb, 1);
  // Point-valued operands leave maxWidth at 0; an empty request still fails.
  auto* x = fleaf(3, 3);
  auto* y = fleaf(5, 5);
  auto* s = sumArray({x, y});
  EXPECT_EQ(s->getLB(), 8);
  EXPECT_EQ(s->maxWidth, 0);
  s->setRange(8, 8);
  EXPECT_EQ(x->lb, 3);
  EXPECT_THROW(s->setRange(9, 10), QorFailureJump);
}

TEST_F(FloatSumTest, SumArrayDoesNothingWhileAnOperandIsUnbound) {
  auto* x = fleaf(0, 10);
  auto* y = fleaf(0, 10);
  auto* s = sumArray({x, y});
  s->setRange(-INFINITY, 5);
  EXPECT_EQ(x->ub, 10);
  EXPECT_EQ(y->ub, 10);
}

TEST_F(FloatSumTest, SumArrayWidthTestUsesLastComputation) {
  auto* x = fleaf(0, 4);
  auto* y = fleaf(1, 1);
  auto* s = sumArray({x, y});
  // A range and width left by an earlier complete computation: the operand
  // wider than the cut is narrowed, each by the sum's new bound.
  s->lb = 1;
  s->ub = 5;
  s->maxWidth = 4;
  s->stamp = ev->currentStamp;
  s->setRange(-INFINITY, 3);
  EXPECT_EQ(x->ub, 2);
  EXPECT_EQ(y->ub, 1);
  EXPECT_EQ(x->lb, 0);
}

TEST_F(FloatSumTest, VisitOrderAndSubstitutionFlag) {
  auto* x = fleaf(0, 1);
  auto* y = fleaf(0, 2);
  auto* s = sumArray({x, y});
  std::vector<const QorEvalExprI*> seen;
  struct Rec : QorEvalExprVisitor {
    std::vector<const QorEvalExprI*>* seen;
    void visit(const QorEvalExprI* n) override { seen->push_back(n); }
  } rec;
  rec.seen = &seen;
  s->accept(&rec);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], s);
  EXPECT_EQ(seen[1], x);
  EXPECT_EQ(seen[2], y);
  EXPECT_FALSE(s->hasSubstitutionExpr(0));
  EXPECT_FALSE(s->hasSubstitutionExpr(1));  // x has neither a value nor an expression
  EXPECT_TRUE(sumArray({fleaf(1, 1), fleaf(2, 2)})->hasSubstitutionExpr(1));
}

TEST_F(FloatSumTest, SumArraySubstitutionBuildsGroundExpression) {
  QorNumVar v(env, 0, 10);
  auto* var = make<QorEvalFloatVarI>(v.getImpl());
  auto* s = sumArray({var, fleaf(2, 2), fleaf(3, 3)});
  ASSERT_TRUE(s->hasSubstitutionExpr(1));
  QorNumExprI* e = s->getSubstitutionAsNumExpr();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getExprUsed(), 0);
}

}  // namespace
