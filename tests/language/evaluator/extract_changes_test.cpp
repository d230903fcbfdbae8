// Change notices reaching an evaluator that extracted the changed objects:
// model and conjunction edits are absorbed, variable bounds notify the
// variable's node, other edits drop the nodes or mark the evaluator changed.
#include <string>

#include "extract_fixture.h"
#include "language/evaluator/constraint_logic.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"

namespace {

class ExtractChangesTest : public ExtractTest {
 protected:
  void SetUp() override {
    ExtractTest::SetUp();
    x = QorIntVar(env, 0, 10, "x");
    y = QorIntVar(env, 0, 10, "y");
  }
  QorConstraintI* le(QorNumExprI* a, QorNumExprI* b) { return new (e()) QorNumLeI(e(), a, b); }
  QorConstraintI* truth(long v) { return new (e()) QorConstConstraintI(e(), v); }
  // A constraint that cannot be extracted: its operand has no extractor.
  QorConstraintI* broken() { return le(new (e()) UnregisteredIndexI(e(), "u"), y.getImpl()); }
  QorIntVar x, y;
};

TEST_F(ExtractChangesTest, AddingToAnExtractedModelAppendsTheNewNodes) {
  QorModel model(env);
  auto* first = le(x.getImpl(), y.getImpl());
  model.add(QorConstraint(first));
  auto* modelNode = static_cast<QorEvalModelI*>(node(model));
  ASSERT_EQ(modelNode->getCount(), 1);

  auto* second = le(y.getImpl(), x.getImpl());
  model.add(QorConstraint(second));
  EXPECT_EQ(modelNode->getCount(), 2);
  EXPECT_EQ(modelNode->last->node, ev->getExpr(second));

  // The second object of an addition fails: the first stays appended and
  // the change is refused.
  auto* third = le(x.getImpl(), QorIntExpr(env, 4).getImpl());
  QorExtractableArray both(env, 0);
  both.add(QorExtractable(third));
  both.add(QorExtractable(broken()));
  EXPECT_THROW(model.add(both), QorAlgorithm::CannotChangeException);
  EXPECT_EQ(modelNode->getCount(), 3);
  EXPECT_EQ(modelNode->last->node, ev->getExpr(third));
}

TEST_F(ExtractChangesTest, RemovingFromAModelTakesOutTheFirstOccurrenceOnly) {
  QorModel model(env);
  auto* c = le(x.getImpl(), y.getImpl());
  auto* unrelated = le(y.getImpl(), QorIntExpr(env, 3).getImpl());
  model.add(QorConstraint(c));
  auto* modelNode = static_cast<QorEvalModelI*>(node(model));
  model.add(QorConstraint(c));
  EXPECT_EQ(modelNode->getCount(), 2);
  model.remove(QorConstraint(c));
  EXPECT_EQ(modelNode->getCount(), 1);
  model.add(QorConstraint(unrelated));
  EXPECT_EQ(modelNode->getCount(), 2);
}

TEST_F(ExtractChangesTest, AddingToAConjunctionWithoutChildrenMakesRoom) {
  QorAnd conj(env);
  conj.add(QorConstraint(truth(1)));
  QorEvalExprI* n = node(conj);
  ASSERT_TRUE(is<QorEvalAndI>(n));
  auto* andNode = static_cast<QorEvalAndI*>(n);
  EXPECT_EQ(andNode->getCount(), 0);
  auto* c = le(x.getImpl(), y.getImpl());
  conj.add(QorConstraint(c));
  ASSERT_EQ(andNode->getCount(), 1);
  EXPECT_EQ(andNode->getChild(0), ev->getExpr(c));
  conj.remove(QorConstraint(c));
  EXPECT_EQ(andNode->getCount(), 0);

  // A conjunction folded to the false node is never edited as an And node.
  QorAnd folded(env);
  folded.add(QorConstraint(truth(0)));
  EXPECT_EQ(node(folded), ev->getFalse());
  folded.add(QorConstraint(le(y.getImpl(), x.getImpl())));
  EXPECT_EQ(ev->getExpr(folded.getImpl()), ev->getFalse());
}

TEST_F(ExtractChangesTest, NewVariableBoundsNotifyTheVariableNode) {
  QorEvalNumExprI* xn = num(x);
  EXPECT_EQ(xn->getUB(), 10);
  EXPECT_NE(xn->getStamp(), 0u);
  x.getImpl()->setBounds(2, 5);
  EXPECT_EQ(xn->getStamp(), 0u);
  EXPECT_FALSE(ev->modelChanged);
}

TEST_F(ExtractChangesTest, ArrayBoundsNotifyOnlyTheExtractedVariables) {
  QorIntVar a(env, 0, 5, "a"), c(env, 0, 5, "c");
  QorEvalNumExprI* yn = num(y);
  QorEvalNumExprI* xn = num(x);
  yn->getLB();
  xn->getLB();
  QorExtractableArray vars(env, 0);
  vars.add(a);
  vars.add(y);
  vars.add(c);
  QorSetNumVarArrayBounds notice(vars.getImpl(), nullptr, nullptr);
  QorModelEvaluatorInnerChanger* changer = QorEvalFindChanger(ev->getChangerTable(), &notice);
  ASSERT_NE(changer, nullptr);
  EXPECT_TRUE(changer->apply(ev, &notice, nullptr));
  EXPECT_EQ(yn->getStamp(), 0u);
  EXPECT_NE(xn->getStamp(), 0u);
  EXPECT_FALSE(extracted(a));
  EXPECT_FALSE(extracted(c));
}

TEST_F(ExtractChangesTest, RangeEditsDropTheNodes) {
  // Without a loaded model the evaluator clears at once.
  QorRange r = (x <= 7.0);
  EXPECT_NE(node(r), nullptr);
  r.getImpl()->setBounds(0, 6);
  EXPECT_EQ(ev->getExpr(r.getImpl()), nullptr);
  EXPECT_FALSE(ev->modelChanged);
  EXPECT_NE(node(r), nullptr);

  // With a loaded model every lookup fails until the evaluator is cleared.
  QorModel model(env);
  model.add(r);
  ev->load(model.getImpl());
  r.getImpl()->setBounds(1, 6);
  try {
    ev->getExpr(x.getImpl());
    FAIL() << "no failure";
  } catch (QorAlgorithm::Exception& ex) {
    EXPECT_STREQ(ex.getMessage(), "Model has been changed");
  }
  ev->clear();
  EXPECT_NE(node(r), nullptr);
}

TEST_F(ExtractChangesTest, RenamingChangesNothing) {
  QorEvalExprI* xn = node(x);
  x.getImpl()->setName("renamed");
  EXPECT_FALSE(ev->modelChanged);
  EXPECT_EQ(ev->getExpr(x.getImpl()), xn);
}

TEST_F(ExtractChangesTest, ANoticeWithoutChangerMarksTheEvaluatorChanged) {
  // forall(i in 1..3) x <= 5, then the bounds of one of its instances change.
  QorIntIndex i(env, "i");
  QorGeneratorI* g = i.getImpl()->within(QorIntRange(e(), 1, 3).getImpl());
  QorComprehensionI* comp = QorComprehensionI::Make(e(), 1, &g);
  QorConstraint forall = QorForAll(comp, QorConstraint(le(x.getImpl(), QorIntExpr(env, 5).getImpl())));
  QorEvalExprI* n = node(forall);
  ASSERT_NE(n, nullptr);
  auto* instance = new (e()) QorForAllRangeI(e(), static_cast<QorForAllI*>(forall.getImpl()), 0);
  QorSetForAllRangeBounds notice(instance, 0, 1);
  EXPECT_TRUE(ev->apply(notice, forall.getImpl()));
  EXPECT_TRUE(ev->modelChanged);
  EXPECT_THROW(ev->getExpr(forall.getImpl()), QorAlgorithm::Exception);
  ev->clear();
  EXPECT_FALSE(ev->modelChanged);
  EXPECT_EQ(ev->getExpr(forall.getImpl()), nullptr);
}

}  // namespace

#include "modelling/expr/num_var.h"

namespace {

// A clear wipes the entries of what was extracted since the last one, one by
// one while they are few, the whole tables past that; either way nothing of
// them is left and they extract again.
TEST_F(ExtractTest, ClearForgetsEveryExtractedObject) {
  for (long many : {3L, 0L}) {
    SCOPED_TRACE(many);
    std::vector<QorIntVar> vars;
    long n = many ? many : ev->getTableSize() / 8 + 16;
    for (long i = 0; i < n; ++i) vars.push_back(QorIntVar(env, 0, 10));
    for (QorIntVar& v : vars) node(v);
    EXPECT_EQ(ev->touchedOverflow, many == 0);
    for (QorIntVar& v : vars) EXPECT_TRUE(extracted(v));
    ev->clear();
    EXPECT_TRUE(ev->touchedIds.empty());
    for (QorIntVar& v : vars) {
      EXPECT_FALSE(extracted(v));
      EXPECT_EQ(ev->getData(v.getImpl()->getId()), nullptr);
    }
    EXPECT_NE(node(vars.front()), nullptr);
    ev->clear();
    for (QorIntVar& v : vars) v.end();
  }
}

}  // namespace
