// Integer equality and difference nodes: truth from ranges, narrowing, opposites.
#include "language/arrays/map.h"
#include "language/evaluator/constraint_int.h"
#include "tests/language/evaluator/eval_fixture.h"

namespace {

class IntCtTest : public EvalTest {
 protected:
  bool force(QorEvalConstraintI* c, bool value) { return ev->propagateBounds(c, value ? 1 : 0, value ? 1 : 0); }
};

TEST_F(IntCtTest, TruthFromTheRanges) {
  // 1 true, 0 false, 2 open.
  struct Case {
    bool neq;
    long xl, xu, yl, yu;
    int truth;
  } cases[] = {
      {false, 3, 3, 3, 3, 1}, {false, 0, 2, 3, 5, 0}, {false, 0, 3, 3, 5, 2},
      {true, 3, 3, 3, 3, 0},  {true, 0, 2, 3, 5, 1},  {true, 6, 9, 0, 5, 1}, {true, 2, 4, 3, 3, 2},
  };
  for (const Case& c : cases) {
    TestIntLeaf* x = leaf(c.xl, c.xu);
    TestIntLeaf* y = leaf(c.yl, c.yu);
    QorEvalConstraintI* ct = c.neq ? static_cast<QorEvalConstraintI*>(make<QorEvalIntNeqI>(nullptr, x, y))
                                   : make<QorEvalIntEqI>(nullptr, x, y);
    EXPECT_EQ(ct->check(), c.truth) << (c.neq ? "!=" : "==") << " x [" << c.xl << "," << c.xu << "] y [" << c.yl
                                    << "," << c.yu << "]";
  }
}

TEST_F(IntCtTest, DifferenceTakesABoundValueOffTheOtherEnds) {
  struct Case {
    const char* name;
    long xl, xu, yl, yu;
    bool ok;
    long wantXl, wantXu, wantYl, wantYu;
  } cases[] = {
      {"at the low end", 3, 3, 3, 8, true, 3, 3, 4, 8},
      {"at the high end", 8, 8, 3, 8, true, 8, 8, 3, 7},
      {"strictly inside removes nothing", 3, 3, 2, 8, true, 3, 3, 2, 8},
      {"the other side bound", 2, 5, 5, 5, true, 2, 4, 5, 5},
      {"both bound and equal", 4, 4, 4, 4, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestIntLeaf* x = leaf(c.xl, c.xu);
    TestIntLeaf* y = leaf(c.yl, c.yu);
    ASSERT_EQ(force(make<QorEvalIntNeqI>(nullptr, x, y), true), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(x->getMin(), c.wantXl);
    EXPECT_EQ(x->getMax(), c.wantXu);
    EXPECT_EQ(y->getMin(), c.wantYl);
    EXPECT_EQ(y->getMax(), c.wantYu);
  }
}

TEST_F(IntCtTest, EqualityNarrowsBothSidesAndTheyAreEachOthersOpposite) {
  TestIntLeaf* x = leaf(0, 6);
  TestIntLeaf* y = leaf(4, 9);
  auto* eq = make<QorEvalIntEqI>(nullptr, x, y);
  ASSERT_TRUE(force(eq, true));
  EXPECT_EQ(x->getMin(), 4);
  EXPECT_EQ(x->getMax(), 6);
  EXPECT_EQ(y->getMin(), 4);
  EXPECT_EQ(y->getMax(), 6);
  QorEvalConstraintI* opp = eq->getOpposite();
  ASSERT_NE(opp, nullptr);
  EXPECT_TRUE(opp->isType(QorEvalIntNeqI::GetTypeInfo()));
  auto* neq = make<QorEvalIntNeqI>(nullptr, x, y);
  ASSERT_NE(neq->getOpposite(), nullptr);
  EXPECT_TRUE(neq->getOpposite()->isType(QorEvalIntEqI::GetTypeInfo()));
  // Forced false, a difference is an equality.
  TestIntLeaf* a = leaf(0, 3);
  TestIntLeaf* b = leaf(3, 3);
  ASSERT_TRUE(force(make<QorEvalIntNeqI>(nullptr, a, b), false));
  EXPECT_EQ(a->getMin(), 3);
}

}  // namespace

#include "language/evaluator/constraint_num.h"
#include "modelling/constraints/diff.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "tests/language/evaluator/extract_fixture.h"

namespace {

// Not-equal constraints: integer operands give the integer node, any float
// operand (a constant right side included) the numeric one, two constants a
// truth node.
TEST_F(ExtractTest, DifferencesBecomeNotEqualNodes) {
  QorIntVar x(env, 0, 10, "x"), y(env, 0, 10, "y");
  QorNumVar z(env, 0.0, 4.0, QORFLOAT, "z");
  QorExtractable ints = QorDiff(env, QorNumExprArg(x.getImpl()), QorNumExprArg(y.getImpl()));
  QorExtractable mixed = QorDiff(env, QorNumExprArg(x.getImpl()), QorNumExprArg(z.getImpl()));
  QorExtractable withNumber = QorDiff(env, QorNumExprArg(x.getImpl()), 3.0);
  QorExtractable constants = QorDiff(env, QorNumExprArg(QorIntExpr(env, 2).getImpl()), 2.0);
  QorExtractable unequal = QorDiff(env, QorNumExprArg(QorIntExpr(env, 2).getImpl()), 3.0);
  EXPECT_TRUE(is<QorEvalIntNeqI>(node(ints)));
  EXPECT_TRUE(is<QorEvalNumNeqI>(node(mixed)));
  EXPECT_TRUE(is<QorEvalNumNeqI>(node(withNumber)));
  auto* c1 = static_cast<QorEvalConstraintI*>(node(constants));
  auto* c2 = static_cast<QorEvalConstraintI*>(node(unequal));
  EXPECT_EQ(c1->check(), 0);
  EXPECT_EQ(c2->check(), 1);
}

}  // namespace
