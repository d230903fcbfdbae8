// slack, dual and reducedCost: display, and the values their nodes read
// from the evaluator's solution getter.
#include <cmath>
#include <sstream>
#include <string>

#include "extract_fixture.h"
#include "language/evaluator/post_solve_expr.h"
#include "modelling/constraints/comparison.h"

namespace {

// Answers a distinct value per kind and remembers what it was asked about.
class Answers : public QorModelEvaluatorSolutionGetterI {
 public:
  explicit Answers(QorEnvI* env) : QorModelEvaluatorSolutionGetterI(env) {}
  bool isConvertAllIntVars() const override { return false; }
  double getNumValue(const QorNumVarI*) const override { return 0; }
  double getSlack(const QorConstraintI* c) const override { asked = c; return 2.5; }
  double getDual(const QorConstraintI* c) const override { asked = c; return -1.25; }
  double getReducedCost(const QorNumVarI* v) const override { asked = v; return 4; }
  mutable const QorExtractableI* asked = nullptr;
};

class PostSolveTest : public ExtractTest {
 protected:
  void SetUp() override {
    ExtractTest::SetUp();
    x = QorNumVar(env, 0.0, 10.0, QORFLOAT, "x");
    ct = new (e()) QorNumLeI(e(), x.getImpl(), QorNumExpr(env, 3.0).getImpl());
  }
  static std::string shown(const QorExtractableI* o) {
    std::ostringstream os;
    o->display(os);
    return os.str();
  }
  QorNumVar x;
  QorConstraintI* ct = nullptr;
};

TEST_F(PostSolveTest, DualShowsAsSlackAndReducedCostEndsWithABlank) {
  std::string inner = shown(ct);
  EXPECT_EQ(shown(QorSlack(ct)), "slack(" + inner + ")");
  EXPECT_EQ(shown(QorDual(ct)), "slack(" + inner + ")");
  EXPECT_EQ(shown(QorReducedCost(x.getImpl())), "reducedCost(" + shown(x.getImpl()) + ") ");
}

TEST_F(PostSolveTest, EachNodeAsksTheGetterForItsOwnKind) {
  Answers answers(e());
  ev->setSolutionGetter(&answers);
  struct Case {
    QorNumExprI* object;
    const QorExtractableI* target;
    double value;
  } cases[] = {{QorSlack(ct), ct, 2.5}, {QorDual(ct), ct, -1.25}, {QorReducedCost(x.getImpl()), x.getImpl(), 4}};
  for (const Case& c : cases) {
    answers.asked = nullptr;
    QorEvalNumExprI* n = static_cast<QorEvalNumExprI*>(node(c.object));
    ASSERT_TRUE(is<QorEvalPostSolveExprI>(n)) << shown(c.object);
    EXPECT_EQ(n->getLB(), c.value) << shown(c.object);
    EXPECT_EQ(n->getUB(), c.value) << shown(c.object);
    EXPECT_EQ(answers.asked, c.target) << shown(c.object);
  }
  ev->removeSolutionGetter(&answers);
}

TEST_F(PostSolveTest, WithoutAGetterTheValueIsOpenAndNarrowsFreely) {
  QorEvalNumExprI* n = static_cast<QorEvalNumExprI*>(node(QorSlack(ct)));
  EXPECT_TRUE(std::isinf(n->getLB()) && n->getLB() < 0);
  EXPECT_TRUE(std::isinf(n->getUB()) && n->getUB() > 0);
  n->setRange(0, 1);
  EXPECT_EQ(n->getLB(), 0);
  EXPECT_EQ(n->getUB(), 1);
}

TEST_F(PostSolveTest, NarrowingAwayFromTheSolutionValueFails) {
  Answers answers(e());
  ev->setSolutionGetter(&answers);
  QorEvalNumExprI* n = static_cast<QorEvalNumExprI*>(node(QorSlack(ct)));
  EXPECT_NO_THROW(n->setRange(2, 3));
  EXPECT_THROW(n->setRange(0, 2), QorFailureJump);
  ev->removeSolutionGetter(&answers);
}

}  // namespace
