// Eval nodes of element expressions and of decision expressions.
#include "language/evaluator/constraint_num.h"
#include "language/evaluator/float_nodes.h"
#include "language/evaluator/int_nodes.h"
#include "modelling/constraints/range_expr_bounds.h"
#include "modelling/expr/dexpr.h"
#include "modelling/expr/element.h"
#include "modelling/expr/operators.h"
#include "tests/language/evaluator/extract_fixture.h"

namespace {

class ExtractElements : public ExtractTest {};

TEST_F(ExtractElements, DataElementsRangeOverTheReachablePositions) {
  QorIntVar index(env, 1, 2, "i");
  QorIntExprArg ints = QorElement(QorIntArray(env, 4, 9L, 4L, 6L, -2L), QorIntExprArg(index));
  auto* element = static_cast<QorEvalIntExprI*>(node(ints));
  // Positions 1 and 2 only: 4 and 6.
  EXPECT_EQ(element->getMin(), 4);
  EXPECT_EQ(element->getMax(), 6);

  QorNumExprArg nums = QorElement(QorNumArray(env, 3, 1.5, 2.5, 4.0), QorIntExprArg(QorIntExpr(env, 2)));
  QorEvalNumExprI* fixed = num(nums);
  ASSERT_TRUE(fixed->isBound());
  EXPECT_EQ(fixed->getLB(), 4.0);
}

TEST_F(ExtractElements, ExpressionElementsStandForTheChosenExpressionOnceBound) {
  QorNumVar a(env, 0, 3, QORFLOAT, "a"), b(env, 5, 8, QORFLOAT, "b");
  QorNumExprArray array(env, 0);
  array.add(a);
  array.add(b);
  QorNumExprArg chosen = QorElement(array, QorIntExprArg(QorIntExpr(env, 1)));
  QorEvalNumExprI* n = num(chosen);
  EXPECT_TRUE(n->hasSubstitutionExpr(1));
  EXPECT_EQ(n->getSubstitutionAsNumExpr(), b.getImpl());
  EXPECT_EQ(n->getLB(), 5.0);
  EXPECT_EQ(n->getUB(), 8.0);

  QorIntVar free(env, 0, 1, "f");
  QorNumExprArg open = QorElement(array, QorIntExprArg(free));
  QorEvalNumExprI* m = num(open);
  EXPECT_FALSE(m->hasSubstitutionExpr(1));
  EXPECT_EQ(m->getSubstitutionAsNumExpr(), nullptr);
}

TEST_F(ExtractElements, ADecisionExpressionIsItsDefinitionsNode) {
  QorNumVar x(env, 0, 3, QORFLOAT, "x");
  QorNumExprI* body = (2 * x + 1).getImpl();
  auto* d = new (e()) QorNumDExprI(e(), body, "d");
  d->incrExprUsed();
  EXPECT_EQ(node(d), node(body));
}

TEST_F(ExtractElements, RangesWithExpressionBoundsAreTrueFalseOrOpen) {
  struct Case {
    double lo, hi;  // the ranged variable's bounds
    long min, max;  // the constraint's truth range
  } cases[] = {{2, 2.5, 1, 1}, {4, 5, 0, 0}, {0, 2, 0, 1}};
  for (const Case& c : cases) {
    QorNumVar x(env, c.lo, c.hi, QORFLOAT);
    auto* r = new (e()) QorRangeWithExprBoundsI(e(), QorNumExpr(env, 1.0).getImpl(), x.getImpl(),
                                                 QorNumExpr(env, 3.0).getImpl());
    QorEvalExprI* n = node(r);
    ASSERT_TRUE(is<QorEvalNumRangeWithExprBoundsI>(n));
    auto* truth = static_cast<QorEvalIntExprI*>(n);
    EXPECT_EQ(truth->getMin(), c.min) << c.lo;
    EXPECT_EQ(truth->getMax(), c.max) << c.lo;
  }
}

}  // namespace
