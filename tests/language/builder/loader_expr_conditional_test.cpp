// Conditional expression objects: display, cloning with and without a
// constant condition, use counts, visiting order and ending.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/builder/conditional.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {

std::string shown(const QorExtractableI* x) {
  std::ostringstream out;
  x->display(out);
  return out.str();
}

struct Order : QorExtractableVisitor {
  std::vector<QorExtractableI*> seen;
  int begins = 0, ends = 0;
  void beginVisit(QorExtractableI*) override { ++begins; }
  void visitChildren(QorExtractableI*, QorExtractableI* child) override { seen.push_back(child); }
  void endVisit(QorExtractableI*) override { ++ends; }
};

TEST(ConditionalExpr, DisplaysThePartsBetweenQuestionMarkAndColon) {
  QorEnv env;
  QorIntVar x(env, "x"), y(env, "y"), z(env, "z");
  QorConstraint c = x >= QorIntExprArg(new (env.getImpl()) QorIntLinTermI(env.getImpl(), 1));
  auto* e = new (env.getImpl()) QorConditionalIntExprI(env.getImpl(), c.getImpl(), y.getImpl(), z.getImpl());
  std::string text = shown(e);
  EXPECT_EQ(shown(c.getImpl()) + " ? " + shown(y.getImpl()) + " : " + shown(z.getImpl()), text);
  EXPECT_EQ(std::string::npos, text.find('('));
  env.end();
}

TEST(ConditionalExpr, EachPartGetsOneUse) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  QorConstraintI* c = new (e) QorConstConstraintI(e, 1);
  auto* a = new (e) QorNumLinTermI(e, 2.5);
  auto* b = new (e) QorNumLinTermI(e, 4.0);
  long before[3] = {c->getExprUsed(), a->getExprUsed(), b->getExprUsed()};
  auto* cond = new (e) QorConditionalNumExprI(e, c, a, b);
  EXPECT_EQ(before[0] + 1, c->getExprUsed());
  EXPECT_EQ(before[1] + 1, a->getExprUsed());
  EXPECT_EQ(before[2] + 1, b->getExprUsed());
  EXPECT_EQ(0, cond->getExprUsed());
  EXPECT_EQ(nullptr, cond->getName());
  env.end();
}

TEST(ConditionalExpr, VisitorSeesConditionThenBothBranches) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  QorConstraintI* c = new (e) QorConstConstraintI(e, 0);
  auto* a = new (e) QorIntLinTermI(e, 1);
  auto* b = new (e) QorIntLinTermI(e, 2);
  auto* cond = new (e) QorConditionalIntExprI(e, c, a, b);
  Order order;
  cond->visitSubExtractables(&order);
  ASSERT_EQ(3u, order.seen.size());
  EXPECT_EQ(c, order.seen[0]);
  EXPECT_EQ(a, order.seen[1]);
  EXPECT_EQ(b, order.seen[2]);
  EXPECT_EQ(1, order.begins);
  EXPECT_EQ(1, order.ends);
  env.end();
}

// A constant condition folds at cloning: the clone is the chosen branch's clone.
TEST(ConditionalExpr, CloneOfConstantConditionIsTheChosenBranch) {
  for (long truth : {1L, 0L}) {
    QorEnv source, target;
    QorEnvI* s = source.getImpl();
    QorConstraintI* c = new (s) QorConstConstraintI(s, truth);
    QorNumVar a(source, 0, 5, QORFLOAT, "a");
    QorNumVar b(source, 0, 7, QORFLOAT, "b");
    auto* cond = new (s) QorConditionalNumExprI(s, c, a.getImpl(), b.getImpl());
    target.getImpl()->lockCloning();  // one cloning pass for all the queries
    QorExtractableI* copy = target.getImpl()->getClone(cond);
    ASSERT_NE(nullptr, copy);
    EXPECT_FALSE(copy->isType(QorConditionalNumExprI::GetTypeInfo())) << truth;
    EXPECT_EQ(target.getImpl()->getClone(truth ? a.getImpl() : b.getImpl()), copy) << truth;
    target.getImpl()->unlockCloning();
    target.end();
    source.end();
  }
}

TEST(ConditionalExpr, CloneOfOpenConditionCountsOneUseOfEachClonedPart) {
  QorEnv source, target;
  QorIntVar x(source, "x");
  QorConstraint c = x >= QorIntExprArg(new (source.getImpl()) QorIntLinTermI(source.getImpl(), 1));
  QorIntVar y(source, "y"), z(source, "z");
  auto* cond = new (source.getImpl())
      QorConditionalIntExprI(source.getImpl(), c.getImpl(), y.getImpl(), z.getImpl());
  target.getImpl()->lockCloning();
  QorExtractableI* copy = target.getImpl()->getClone(cond);
  ASSERT_TRUE(copy->isType(QorConditionalIntExprI::GetTypeInfo()));
  auto* cloned = static_cast<QorConditionalIntExprI*>(copy);
  EXPECT_EQ(target.getImpl(), cloned->getEnv());
  EXPECT_EQ(target.getImpl()->getClone(y.getImpl()), cloned->getThen());
  EXPECT_EQ(target.getImpl()->getClone(z.getImpl()), cloned->getElse());
  EXPECT_EQ(target.getImpl()->getClone(c.getImpl()), cloned->getCondition());
  EXPECT_EQ(1, cloned->getThen()->getExprUsed());
  EXPECT_EQ(1, cloned->getElse()->getExprUsed());
  EXPECT_EQ(0, cloned->getExprUsed());
  target.getImpl()->unlockCloning();
  target.end();
  source.end();
}

TEST(ConditionalExpr, EvaluationFollowsTheCondition) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  auto* a = new (e) QorNumLinTermI(e, 2.5);
  auto* b = new (e) QorNumLinTermI(e, 4.0);
  auto* yes = new (e) QorConditionalNumExprI(e, new (e) QorConstConstraintI(e, 1), a, b);
  auto* no = new (e) QorConditionalNumExprI(e, new (e) QorConstConstraintI(e, 0), a, b);
  EXPECT_DOUBLE_EQ(2.5, yes->eval(QorAlgorithm()));
  EXPECT_DOUBLE_EQ(4.0, no->eval(QorAlgorithm()));
  env.end();
}

// Destroying a conditional gives back the branch uses; while the environment
// ends nothing is released (the parts may already be gone).
TEST(ConditionalExpr, EndReleasesTheBranchesOnlyOutsideEnvironmentEnd) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  auto* a = new (e) QorIntLinTermI(e, 1);
  auto* b = new (e) QorIntLinTermI(e, 2);
  a->incrExprUsed();
  b->incrExprUsed();
  auto* cond = new (e) QorConditionalIntExprI(e, new (e) QorConstConstraintI(e, 1), a, b);
  EXPECT_EQ(2, a->getExprUsed());
  cond->incrExprUsed();
  cond->end();
  EXPECT_EQ(1, a->getExprUsed());
  EXPECT_EQ(1, b->getExprUsed());
  auto* other = new (e) QorConditionalIntExprI(e, new (e) QorConstConstraintI(e, 1), a, b);
  (void)other;
  env.end();  // no double release while ending
}

}  // namespace
