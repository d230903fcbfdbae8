// Aggregate expressions and constraints over comprehensions.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/env/env.h"

namespace {

std::string shown(const QorExtractableI* x) {
  std::ostringstream out;
  x->display(out);
  return out.str();
}

class Aggregates : public ::testing::Test {
protected:
  void TearDown() override { env.end(); }
  QorComprehensionI* overRange(QorIntIndex i, long lb, long ub) {
    QorIntRange r(env.getImpl(), lb, ub);
    QorGeneratorI* g = i.getImpl()->within(r.getImpl());
    return QorComprehensionI::Make(env.getImpl(), 1, &g);
  }
  QorEnv env;
};

TEST_F(Aggregates, OperatorsNamesAndFolding) {
  EXPECT_STREQ("Sum", QorPrintOperator(QorAggregateSum));
  EXPECT_STREQ("And", QorPrintOperator(QorAggregateAnd));
  EXPECT_STREQ("???", QorPrintOperator(static_cast<QorAggregateOperator>(6)));
  EXPECT_STREQ("???", QorPrintOperator(static_cast<QorAggregateOperator>(-1)));

  auto fold = [](QorAggregateOperator op, std::initializer_list<double> values) {
    double a = QorAggregateStart(op);
    for (double v : values) a = QorAggregateCombine(op, a, v);
    return a;
  };
  EXPECT_EQ(1.0, fold(QorAggregateMin, {3, 1, 2}));
  EXPECT_EQ(3.0, fold(QorAggregateMax, {3, 1, 2}));
  EXPECT_EQ(1.0, fold(QorAggregateProd, {2, 0.5}));
  EXPECT_EQ(0.0, fold(QorAggregateSum, {}));
  EXPECT_EQ(HUGE_VAL, fold(QorAggregateMin, {}));
  EXPECT_TRUE(std::isnan(fold(QorAggregateMin, {3, std::nan("")})));  // a min takes an unordered value
  EXPECT_EQ(3.0, fold(QorAggregateMax, {3, std::nan("")}));           // a max keeps its accumulator
}

TEST_F(Aggregates, ExpressionsHoldUsesAndDisplay) {
  QorIntIndex i(env, "i");
  QorComprehensionI* c = overRange(i, 1, 3);
  QorIntExprArg sum = QorAggregatedSum(c, i);
  auto* agg = static_cast<QorIntAggregateExprI*>(sum.getImpl());
  EXPECT_EQ("Sum( i | " + shown(c) + " ) ", shown(agg));
  EXPECT_EQ(1, c->getExprUsed());
  EXPECT_EQ(0, agg->getDefaultValue());
  EXPECT_TRUE(agg->isAggregate());

  QorIntExprArg low = QorAggregatedMin(overRange(i, 1, 3), i);
  EXPECT_EQ(9007199254740991L, static_cast<QorIntAggregateExprI*>(low.getImpl())->getDefaultValue());
  QorIntExprArg high = QorAggregatedMax(overRange(i, 1, 3), i);
  EXPECT_EQ(-9007199254740991L, static_cast<QorIntAggregateExprI*>(high.getImpl())->getDefaultValue());

  auto* clone = static_cast<QorIntAggregateExprI*>(agg->makeClone(env.getImpl()));
  EXPECT_EQ(QorAggregateSum, clone->getOperator());
  EXPECT_EQ(nullptr, clone->getName());
}

TEST_F(Aggregates, OrAndAndConstraintsPrintAlike) {
  QorIntIndex i(env, "i");
  QorComprehensionI* c = overRange(i, 1, 2);
  QorConstraint body(new (env.getImpl()) QorConstConstraintI(env.getImpl(), 1));
  QorConstraint any = QorAggregatedOr(c, body);
  QorConstraint all = QorAggregatedAnd(c, body);
  EXPECT_EQ(shown(any.getImpl()), shown(all.getImpl()));
  EXPECT_EQ(0u, shown(any.getImpl()).find("AggregateCT( "));
  EXPECT_EQ(2, c->getExprUsed());
  EXPECT_EQ(0, body.getImpl()->getExprUsed());  // no use is held on the body
}

}  // namespace
