#include <gtest/gtest.h>

#include <sstream>

#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/operators.h"

namespace {

class LinearSumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x = QorNumVar(env, 0, 10, QORFLOAT, "x");
    y = QorNumVar(env, 0, 10, QORFLOAT, "y");
    z = QorNumVar(env, 0, 10, QORFLOAT, "z");
  }
  void TearDown() override { env.end(); }

  // Cells of a sum as (name, coefficient) text, in list order.
  static std::string cells(const QorNumLinTermI* s) {
    std::ostringstream os;
    for (QorNumLinExprTermI* t = s->getFirstTerm(); t; t = t->getNext())
      os << t->getVar()->getName() << ":" << t->getCoef() << " ";
    return os.str();
  }

  QorEnv env;
  QorNumVar x, y, z;
};

TEST_F(LinearSumTest, NormalizeMergesCellsAndDropsZeros) {
  struct Case {
    const char* title;
    std::vector<std::pair<int, double>> cells;  // variable index, coefficient
    const char* expected;
    long merged;
  };
  const Case cases[] = {
      {"opposite cells cancel", {{0, 2}, {1, 1}, {0, -2}}, "y:1 ", 1},
      {"last occurrence keeps its place", {{0, 1}, {1, 3}, {0, 4}}, "y:3 x:5 ", 1},
      {"zero coefficient dropped", {{0, 0}, {1, 2}}, "y:2 ", 0},
      {"already merged", {{2, 1}, {0, 1}}, "z:1 x:1 ", 0},
      {"three of one variable", {{1, 1}, {1, 1}, {1, 1}}, "y:3 ", 2},
  };
  QorNumVar vars[] = {x, y, z};
  for (const Case& c : cases) {
    QorExpr e(env, 0.0);
    for (auto& [v, coef] : c.cells) e += QorNumLinExprTerm(QorNewTerm(env.getImpl(), vars[v].getImpl(), coef));
    EXPECT_EQ(c.merged, e.getImpl()->normalize()) << c.title;
    EXPECT_EQ(c.expected, cells(e.getImpl())) << c.title;
    EXPECT_EQ(0, e.getImpl()->normalize()) << c.title;
    e.end();
  }
}

TEST_F(LinearSumTest, OperatorsBuildOneSumInPlace) {
  QorNumExprArg s = x + y;
  QorNumExprI* node = s.getImpl();
  ASSERT_TRUE(node->isType(QorNumLinTermI::GetTypeInfo()));
  QorNumExprArg t = s + z;
  EXPECT_EQ(node, t.getImpl());
  EXPECT_EQ("x:1 y:1 z:1 ", cells(static_cast<QorNumLinTermI*>(node)));
  QorNumExprArg u = x + x;
  EXPECT_EQ("x:2 ", cells(static_cast<QorNumLinTermI*>(u.getImpl())));
}

TEST_F(LinearSumTest, DisplayOfSums) {
  std::ostringstream os;
  QorNumExprArg s = 2 * x + y - 3.0;
  s.getImpl()->display(os);
  EXPECT_EQ("2 * x  + y  + -3 ", os.str());
  std::ostringstream zero, five;
  QorExpr c0(env, 0.0), c5(env, 5.0);
  c0.getImpl()->display(zero);
  c5.getImpl()->display(five);
  EXPECT_EQ("0 ", zero.str());
  EXPECT_EQ("5 ", five.str());
  c0.end();
  c5.end();
}

}  // namespace
