// Extraction of scalar expressions and constraints into eval nodes: which
// node each object becomes, its bounds, and what is left unextracted.
#include <cmath>
#include <string>

#include "extract_fixture.h"
#include "language/evaluator/constraint_logic.h"
#include "language/evaluator/constraint_num.h"
#include "language/evaluator/extract_conditional.h"
#include "language/evaluator/float_arith.h"
#include "language/evaluator/float_nodes.h"
#include "language/evaluator/int_nodes.h"
#include "language/evaluator/leaf_nodes.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"

namespace {

class ExtractExprTest : public ExtractTest {
 protected:
  void SetUp() override {
    ExtractTest::SetUp();
    x = QorIntVar(env, 0, 10, "x");
    y = QorIntVar(env, 0, 10, "y");
    z = QorNumVar(env, 0.0, 4.0, QORFLOAT, "z");
  }
  QorIntExprI* icst(long v) { return QorIntExpr(env, v).getImpl(); }
  QorNumExprI* fcst(double v) { return QorNumExpr(env, v).getImpl(); }
  QorConstraintI* truth(long v) { return new (e()) QorConstConstraintI(e(), v); }
  QorConstraintI* le(QorNumExprI* a, QorNumExprI* b) { return new (e()) QorNumLeI(e(), a, b); }
  void range(const QorExtractable& o, double lo, double hi) {
    QorEvalNumExprI* n = num(o);
    EXPECT_EQ(n->getLB(), lo);
    EXPECT_EQ(n->getUB(), hi);
  }
  QorIntVar x, y;
  QorNumVar z;
};

TEST_F(ExtractExprTest, VariablesBecomeVariableNodesWithTheirBounds) {
  EXPECT_TRUE(is<QorEvalIntVarI>(node(x)));
  EXPECT_TRUE(is<QorEvalFloatVarI>(node(z)));
  range(x, 0, 10);
  range(z, 0, 4);
  // One node per object: a second extraction only counts a use.
  EXPECT_EQ(node(x), node(x));
  EXPECT_EQ(ev->getUseCount(x.getImpl()->getId()), 4);
}

// A solution in which every float variable is 2.5 and every other is 1.
class FixedSolution : public QorModelEvaluatorSolutionGetterBaseI {
 public:
  explicit FixedSolution(QorEnvI* env) : QorModelEvaluatorSolutionGetterBaseI(env) {}
  static bool read(const QorModelEvaluatorSolutionGetterBaseI*, const QorNumVarI*, bool integer, double* value) {
    *value = integer ? 1.0 : 2.5;
    return true;
  }
};

TEST_F(ExtractExprTest, WithASolutionInstalledVariablesAreConstants) {
  QorIntVar flag(env, 0, 1, "flag");
  FixedSolution solution(e());
  ev->setSolutionGetter(&solution);
  QorEvalSetSolutionValueReader(&FixedSolution::read);
  QorEvalNumExprI* zn = num(z);
  QorEvalNumExprI* fn = num(flag);
  QorEvalSetSolutionValueReader(nullptr);
  ev->removeSolutionGetter(&solution);
  EXPECT_TRUE(zn->isConst());
  EXPECT_FALSE(zn->isInteger());
  EXPECT_EQ(zn->getLB(), 2.5);
  EXPECT_TRUE(fn->isConst());
  EXPECT_TRUE(fn->isInteger());
  EXPECT_EQ(fn->getLB(), 1);
}

TEST_F(ExtractExprTest, IntegerLinearSums) {
  QorIntExprArg single = 3 * x;
  EXPECT_TRUE(is<QorEvalIntTimesI>(node(single)));
  range(single, 0, 30);

  QorIntVar w(env, 0, 10, "w");
  QorIntExprArg zeroCell = 0 * w + 3 * y;
  node(zeroCell);
  EXPECT_FALSE(extracted(w));
  EXPECT_TRUE(extracted(y));
  range(zeroCell, 0, 30);

  QorIntExprArg affine = 2 * x + y + 5;
  EXPECT_TRUE(num(affine)->isInteger());
  range(affine, 5, 35);

  QorIntExpr constant(env, 7);
  EXPECT_TRUE(num(constant)->isConst());
  range(constant, 7, 7);
}

TEST_F(ExtractExprTest, FloatLinearSumsStayIntegerWhileEveryItemIsInteger) {
  struct Case {
    const char* text;
    QorNumExprArg expr;
    bool integer;
    double lo, hi;
  };
  const Case cases[] = {
      {"2x + y + 1", x * 2.0 + y + 1.0, true, 1, 31},
      {"2.5x + y + 1", x * 2.5 + y + 1.0, false, 1, 36},
      {"x + y + 0.5", x * 1.0 + y + 0.5, false, 0.5, 20.5},
      {"x + z", x * 1.0 + z, false, 0, 14},
  };
  for (const Case& c : cases) {
    QorEvalNumExprI* n = num(c.expr);
    EXPECT_EQ(n->isInteger(), c.integer) << c.text;
    EXPECT_DOUBLE_EQ(n->getLB(), c.lo) << c.text;
    EXPECT_DOUBLE_EQ(n->getUB(), c.hi) << c.text;
  }
  QorNumExpr whole(env, 4.0), half(env, 4.5);
  EXPECT_TRUE(num(whole)->isInteger());
  EXPECT_TRUE(num(whole)->isConst());
  EXPECT_FALSE(num(half)->isInteger());
  EXPECT_EQ(num(half)->getLB(), 4.5);
}

TEST_F(ExtractExprTest, QuadraticSumsSkipZeroCells) {
  QorNumVar a(env, 0.0, 1.0, QORFLOAT, "a"), b(env, 0.0, 1.0, QORFLOAT, "b"), c(env, 0.0, 1.0, QORFLOAT, "c");
  QorIntVar k(env, 0, 1, "k");
  // 2ab + 0ak + 3bc: k only appears in a cell of coefficient 0.
  QorNumExprArg q = 2.0 * (a * b) + 0.0 * (a * k) + 3.0 * (b * c);
  QorEvalNumExprI* n = num(q);
  EXPECT_FALSE(n->isInteger());
  EXPECT_FALSE(extracted(k));
  range(q, 0, 5);
  // x * y over integer variables is an integer product.
  QorIntExprArg p = x * y;
  EXPECT_TRUE(num(p)->isInteger());
  range(p, 0, 100);
}

TEST_F(ExtractExprTest, ProductsFoldConstantsAndSkipWhatAZeroMakesUseless) {
  auto* zeroTimesY = new (e()) QorIntTimesI(e(), icst(0), y.getImpl());
  EXPECT_TRUE(node(zeroTimesY)->isConst());
  EXPECT_EQ(num(QorExtractable(zeroTimesY))->getLB(), 0);
  EXPECT_FALSE(extracted(y));

  QorEvalNumExprI* twelve = num(QorExtractable(new (e()) QorNumTimesI(e(), icst(3), icst(4))));
  EXPECT_TRUE(twelve->isConst());
  EXPECT_TRUE(twelve->isInteger());
  EXPECT_EQ(twelve->getLB(), 12);
  QorEvalNumExprI* oneHalf = num(QorExtractable(new (e()) QorNumTimesI(e(), icst(3), fcst(0.5))));
  EXPECT_TRUE(oneHalf->isConst());
  EXPECT_FALSE(oneHalf->isInteger());
  EXPECT_EQ(oneHalf->getLB(), 1.5);

  // x * 1 is x itself.
  EXPECT_EQ(node(new (e()) QorIntTimesI(e(), x.getImpl(), icst(1))), node(x));

  QorEvalNumExprI* twice = num(QorExtractable(new (e()) QorNumTimesCstI(e(), x.getImpl(), 2.0)));
  EXPECT_TRUE(twice->isInteger());
  EXPECT_EQ(twice->getUB(), 20);
  QorEvalNumExprI* scaled = num(QorExtractable(new (e()) QorNumTimesCstI(e(), x.getImpl(), 2.5)));
  EXPECT_FALSE(scaled->isInteger());
  EXPECT_EQ(scaled->getUB(), 25);
}

TEST_F(ExtractExprTest, MinimaAndMaximaPickIntegerNodesForIntegerOperands) {
  EXPECT_TRUE(is<QorEvalIntMinI>(node(new (e()) QorNumMinCstI(e(), x.getImpl(), 3.0))));
  EXPECT_TRUE(is<QorEvalFloatMinI>(node(new (e()) QorNumMinCstI(e(), x.getImpl(), 3.5))));
  EXPECT_TRUE(is<QorEvalIntMaxI>(node(new (e()) QorNumMaxI(e(), x.getImpl(), y.getImpl()))));
  EXPECT_TRUE(is<QorEvalFloatMaxI>(node(new (e()) QorNumMaxI(e(), x.getImpl(), z.getImpl()))));
  auto* m = new (e()) QorIntMaxCstI(e(), x.getImpl(), 4);
  EXPECT_TRUE(is<QorEvalIntMaxI>(node(m)));
  range(QorExtractable(m), 4, 10);
}

TEST_F(ExtractExprTest, RemaindersAndPowers) {
  range(QorExtractable(new (e()) QorIntModuloCstI(e(), QorIntExpr(env, 17).getImpl(), 5)), 2, 2);
  range(QorExtractable(new (e()) QorIntRecModuloCstI(e(), QorIntExpr(env, 5).getImpl(), 17)), 2, 2);
  range(QorExtractable(new (e()) QorNumPowerCstI(e(), QorNumExpr(env, 1.5).getImpl(), 2.0)), 2.25, 2.25);
  range(QorExtractable(new (e()) QorNumRecPowerCstI(e(), QorIntExpr(env, 3).getImpl(), 2.0)), 8, 8);
  QorEvalNumExprI* open = num(QorExtractable(new (e()) QorNumPowerI(e(), z.getImpl(), QorIntExpr(env, 2).getImpl())));
  EXPECT_FALSE(open->isBound());
  EXPECT_THROW(num(QorExtractable(new (e()) QorNumPowerCstI(e(), QorNumExpr(env, -8.0).getImpl(), 0.5)))->getLB(),
               QorInvalidExpression);
}

TEST_F(ExtractExprTest, QuotientsFoldZeroNumeratorsAndRejectZeroDivisors) {
  auto* reciprocal = new (e()) QorIntRecDivCstI(e(), y.getImpl(), 0);
  EXPECT_TRUE(node(reciprocal)->isConst());
  EXPECT_FALSE(extracted(y));
  EXPECT_THROW(node(new (e()) QorIntDivCstI(e(), x.getImpl(), 0)), QorInvalidExpression);
  EXPECT_FALSE(ev->uses(x.getImpl()) && ev->getExpr(x.getImpl()) == nullptr);
  auto* quotient = new (e()) QorIntDivI(e(), x.getImpl(), icst(3));
  range(QorExtractable(quotient), 0, 3);
  // A zero numerator is the result, the divisor stays unextracted.
  QorIntVar d(env, 1, 4, "d");
  EXPECT_TRUE(node(new (e()) QorIntDivI(e(), icst(0), d.getImpl()))->isConst());
  EXPECT_FALSE(extracted(d));
  range(QorExtractable(new (e()) QorNumDivCstI(e(), z.getImpl(), 2.0)), 0, 2);
}

TEST_F(ExtractExprTest, ComparisonsFoldConstantsAndBuildRanges) {
  EXPECT_EQ(node(le(icst(3), icst(5))), ev->getTrue());
  EXPECT_EQ(node(new (e()) QorNumGeI(e(), icst(5), icst(3))), ev->getTrue());
  EXPECT_EQ(node(new (e()) QorNumLTI(e(), icst(2), icst(2))), ev->getFalse());

  // x == 3 holds for some x of [0, 10] only: undecided.
  auto* eq = num(QorExtractable(new (e()) QorNumEqI(e(), x.getImpl(), icst(3))));
  EXPECT_EQ(eq->getLB(), 0);
  EXPECT_EQ(eq->getUB(), 1);
  // x <= 12 always holds, x >= 11 never.
  EXPECT_EQ(num(QorExtractable(le(x.getImpl(), icst(12))))->getLB(), 1);
  EXPECT_EQ(num(QorExtractable(new (e()) QorNumGeI(e(), x.getImpl(), icst(11))))->getUB(), 0);
  // A strict order over integers: x < 11 holds, x > 10 never does.
  EXPECT_EQ(num(QorExtractable(new (e()) QorNumLTI(e(), x.getImpl(), icst(11))))->getLB(), 1);
  EXPECT_EQ(num(QorExtractable(new (e()) QorNumGTI(e(), x.getImpl(), icst(10))))->getUB(), 0);
}

TEST_F(ExtractExprTest, ConjunctionsDropConstantsAndFoldFalse) {
  auto* c = le(x.getImpl(), y.getImpl());
  auto* d = le(y.getImpl(), x.getImpl());

  auto* mixed = new (e()) QorAndI(e());
  mixed->add(truth(1));
  mixed->add(c);
  mixed->add(truth(1));
  QorEvalExprI* m = node(mixed);
  ASSERT_TRUE(is<QorEvalAndI>(m));
  EXPECT_EQ(static_cast<QorEvalAndI*>(m)->getCount(), 1);
  EXPECT_EQ(static_cast<QorEvalAndI*>(m)->getChild(0), node(c));

  auto* trues = new (e()) QorAndI(e());
  trues->add(truth(1));
  trues->add(truth(1));
  ASSERT_TRUE(is<QorEvalAndI>(node(trues)));
  EXPECT_EQ(static_cast<QorEvalAndI*>(node(trues))->getCount(), 0);

  auto* withFalse = new (e()) QorAndI(e());
  auto* c2 = le(x.getImpl(), icst(4));
  auto* d2 = le(icst(1), y.getImpl());
  withFalse->add(c2);
  withFalse->add(truth(0));
  withFalse->add(d2);
  EXPECT_EQ(node(withFalse), ev->getFalse());
  EXPECT_TRUE(ev->uses(c2));
  EXPECT_TRUE(ev->uses(d2));

  auto* disj = new (e()) QorOrI(e());
  disj->add(d);
  disj->add(truth(1));
  ASSERT_TRUE(is<QorEvalOrI>(node(disj)));
  EXPECT_EQ(static_cast<QorEvalOrI*>(node(disj))->getCount(), 2);
}

TEST_F(ExtractExprTest, NegationAndImplication) {
  auto* c = new (e()) QorNumLeI(e(), x.getImpl(), z.getImpl());
  QorEvalConstraintI* cn = static_cast<QorEvalConstraintI*>(node(c));
  auto* notC = new (e()) QorNotI(e(), c);
  auto* notC2 = new (e()) QorNotI(e(), c);
  EXPECT_EQ(node(notC), cn->getOpposite());
  EXPECT_EQ(node(notC2), node(notC));

  auto* unused = le(y.getImpl(), icst(3));
  EXPECT_EQ(node(new (e()) QorIfThenI(e(), truth(0), unused)), ev->getTrue());
  EXPECT_FALSE(ev->uses(unused));
  EXPECT_EQ(node(new (e()) QorIfThenI(e(), truth(1), unused)), node(unused));

  auto* a = new (e()) QorNumLeI(e(), z.getImpl(), y.getImpl());
  QorEvalExprI* implication = node(new (e()) QorIfThenI(e(), a, unused));
  ASSERT_TRUE(is<QorEvalOrI>(implication));
  auto* orNode = static_cast<QorEvalOrI*>(implication);
  EXPECT_EQ(orNode->getChild(0), static_cast<QorEvalConstraintI*>(node(a))->getOpposite());
  EXPECT_EQ(orNode->getChild(1), node(unused));
}

TEST_F(ExtractExprTest, ConditionalConstraintsWithAConstantConditionTakeOneBranch) {
  for (long condition : {1L, 0L, 2L}) {
    auto* thenCt = le(x.getImpl(), icst(1));
    auto* elseCt = le(y.getImpl(), icst(2));
    auto* cond = new (e()) QorConditionalConstraintI(e(), icst(condition), thenCt, elseCt);
    QorEvalExprI* n = node(cond);
    bool takesThen = condition == 1;
    EXPECT_EQ(n, ev->getExpr(takesThen ? static_cast<QorExtractableI*>(thenCt) : elseCt)) << condition;
    EXPECT_EQ(ev->uses(thenCt), takesThen) << condition;
    EXPECT_EQ(ev->uses(elseCt), !takesThen) << condition;
  }
}

TEST_F(ExtractExprTest, ConditionalNumbersFoldAConstantConditionAndTakeTheHullOtherwise) {
  auto* owner = new (e()) QorIntIndexI(e(), "owner");
  QorIntExprI* seven = icst(7);
  // A constant condition of 1 gives the then-branch's node; the else-branch stays unextracted.
  EXPECT_EQ(QorEvalExtractConditionalNumber(ev, owner, truth(1), seven, y.getImpl(), true), node(seven));
  EXPECT_FALSE(extracted(y));
  EXPECT_EQ(QorEvalExtractConditionalNumber(ev, owner, icst(2), x.getImpl(), seven, true), node(seven));
  EXPECT_FALSE(extracted(x));
  // An open condition: the hull of both branches.
  auto* open = le(x.getImpl(), icst(3));
  QorEvalExprI* n = QorEvalExtractConditionalNumber(ev, owner, open, icst(20), x.getImpl(), true);
  ASSERT_TRUE(is<QorEvalConditionalIntExprI>(n));
  EXPECT_EQ(static_cast<QorEvalNumExprI*>(n)->getLB(), 0);
  EXPECT_EQ(static_cast<QorEvalNumExprI*>(n)->getUB(), 20);
  QorEvalExprI* f = QorEvalExtractConditionalNumber(ev, owner, open, z.getImpl(), fcst(-1.5), false);
  ASSERT_TRUE(is<QorEvalConditionalNumExprI>(f));
  EXPECT_EQ(static_cast<QorEvalNumExprI*>(f)->getLB(), -1.5);
  EXPECT_EQ(static_cast<QorEvalNumExprI*>(f)->getUB(), 4.0);
}

TEST_F(ExtractExprTest, TheModelNodeListsItsMembersInOrderAndSharesChildren) {
  QorIntExprArg shared = x + y;
  QorModel model(env);
  auto* first = le(shared.getImpl(), icst(8));
  auto* second = new (e()) QorNumGeI(e(), shared.getImpl(), z.getImpl());
  auto* third = le(z.getImpl(), icst(3));
  model.add(QorConstraint(first));
  model.add(QorConstraint(second));
  model.add(QorConstraint(third));
  QorEvalExprI* m = node(model);
  ASSERT_TRUE(is<QorEvalModelI>(m));
  auto* modelNode = static_cast<QorEvalModelI*>(m);
  EXPECT_EQ(modelNode->getCount(), 3);
  QorEvalExprCell* cell = modelNode->members;
  for (const QorExtractableI* member : {static_cast<QorExtractableI*>(first), static_cast<QorExtractableI*>(second),
                                        static_cast<QorExtractableI*>(third)}) {
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->node, ev->getExpr(member));
    cell = cell->next;
  }
  // x + y is used by two constraints and has one node.
  EXPECT_EQ(ev->getUseCount(shared.getImpl()->getId()), 2);
}

TEST_F(ExtractExprTest, AClassWithoutExtractorFailsWithItsName) {
  auto* unregistered = new (e()) UnregisteredIndexI(e(), "u");
  try {
    node(unregistered);
    FAIL() << "no failure";
  } catch (QorAlgorithm::ExtractFailure& failure) {
    EXPECT_STREQ(failure.getMessage(), "UnregisteredIndexI");
  }
  EXPECT_FALSE(ev->uses(unregistered));
  EXPECT_EQ(ev->getUseCount(unregistered->getId()), 0);
}

}  // namespace
