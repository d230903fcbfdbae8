// Scalar products and sums of arrays: cells as built, size and environment
// checks, quadratic cells, expression parts, numbers and QorSum.
#include <gtest/gtest.h>

#include <sstream>

#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/operators.h"
#include "modelling/expr/scal_prod.h"

namespace {

class ScalProdTest : public ::testing::Test {
 protected:
  void TearDown() override {
    other.end();
    env.end();
  }
  QorEnv env;
  QorEnv other;
  QorNumVar x{env, 0, 10, QORFLOAT, "x"}, y{env, 0, 10, QORFLOAT, "y"};
  QorIntVar i{env, 0, 10, "i"}, j{env, 0, 10, "j"};
};

// The term cells of a sum, as (variable, coefficient).
template <class Sum>
std::vector<std::pair<QorNumVarI*, double>> cells(const Sum* s) {
  std::vector<std::pair<QorNumVarI*, double>> out;
  for (QorNumLinExprTermI* t = s->getFirstTerm(); t; t = t->_next) out.push_back({t->_var, t->_coef});
  return out;
}

TEST_F(ScalProdTest, CoefficientsTimesVariablesKeepEveryCellUntilNormalised) {
  QorNumArray c(env, 0);
  c.add(2), c.add(0), c.add(3);
  QorNumVarArray xs(env, 0);
  xs.add(x), xs.add(y), xs.add(x);
  QorNumExprArg e = QorScalProd(c, xs);
  ASSERT_TRUE(e->isType(QorNumLinTermI::GetTypeInfo()));
  auto* sum = static_cast<QorNumLinTermI*>(e.getImpl());
  using Cells = std::vector<std::pair<QorNumVarI*, double>>;
  EXPECT_EQ(cells(sum), (Cells{{x.getImpl(), 2}, {y.getImpl(), 0}, {x.getImpl(), 3}}));
  EXPECT_EQ(sum->getConstant(), 0);
  EXPECT_EQ(sum->getExprUsed(), 0);
  sum->normalize();
  EXPECT_EQ(cells(sum), (Cells{{x.getImpl(), 5}}));
}

TEST_F(ScalProdTest, IntegerFormsGiveIntegerSumsOnlyOverIntegers) {
  QorIntArray c(env, 0);
  c.add(1), c.add(4);
  QorIntVarArray is(env, 0);
  is.add(i), is.add(j);
  EXPECT_TRUE(QorScalProd(c, is)->isType(QorIntLinTermI::GetTypeInfo()));
  EXPECT_TRUE(QorScalProd(is, c)->isType(QorIntLinTermI::GetTypeInfo()));
  QorNumVarArray xs(env, 0);
  xs.add(x), xs.add(y);
  EXPECT_TRUE(QorScalProd(c, xs)->isType(QorNumLinTermI::GetTypeInfo()));
}

TEST_F(ScalProdTest, SizesAreCheckedBeforeEnvironments) {
  QorNumArray two(env, 0);
  two.add(1), two.add(2);
  QorNumVarArray foreign(other, 0);
  for (int k = 0; k < 3; ++k) foreign.add(QorNumVar(other, 0, 1, QORFLOAT));
  try {
    QorScalProd(two, foreign);
    FAIL() << "no exception";
  } catch (const QorInvalidScalProdArraysException& e) {
    EXPECT_STREQ(e.getMessage(), "QorScalProd: arrays have different size");
  }
  QorIntVarArray xs(env, 0), ys(env, 0);
  xs.add(i), xs.add(j), ys.add(j), ys.add(QorIntVar(other, 0, 1));
  QorIntArray ones(env, 0);
  ones.add(1), ones.add(1);
  try {
    QorQuadProd(xs, ys, ones);
    FAIL() << "no exception";
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ(e.getMessage(), "QorScalProd: mixing mismatch environments");
  }
  QorNumArray empty(env, 0);
  QorNumExprArg none = QorScalProd(empty, QorNumVarArray(env, 0));
  EXPECT_TRUE(static_cast<QorNumLinTermI*>(none.getImpl())->isConstantSum());
}

TEST_F(ScalProdTest, VariablesTimesVariablesGiveUnmergedQuadraticCells) {
  QorNumVarArray a(env, 0), b(env, 0);
  a.add(x), a.add(y), b.add(y), b.add(x);
  QorNumExprArg e = QorScalProd(a, b);
  auto* sum = static_cast<QorNumLinTermI*>(e.getImpl());
  ASSERT_NE(sum->getQuad(), nullptr);
  std::vector<QorNumQuadExprTermI*> quads;
  for (QorNumQuadExprTermI* t = sum->getQuad()->getList().getFirst(); t; t = t->_next) quads.push_back(t);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0]->_var1, quads[1]->_var1);
  EXPECT_EQ(quads[0]->_var2, quads[1]->_var2);
  EXPECT_EQ(quads[0]->_coef, 1.0);
}

TEST_F(ScalProdTest, NumbersAddLeftToRight) {
  QorNumArray a(env, 0), ones(env, 0);
  a.add(1e16), a.add(1), a.add(-1e16);
  for (int k = 0; k < 3; ++k) ones.add(1);
  EXPECT_EQ(QorScalProd(a, ones), 0.0);
  QorIntArray p(env, 0), q(env, 0);
  p.add(3), p.add(-2), q.add(5), q.add(7);
  EXPECT_EQ(QorScalProd(p, q), 1);
  EXPECT_EQ(QorSum(p), 1);
}

TEST_F(ScalProdTest, SumOfExpressionsRefusesAHoleAndHandsBackAFreshSum) {
  QorNumExprArray a(env, 0);
  a.add(x), a.add(QorNumExprArg());
  try {
    QorSum(a);
    FAIL() << "no exception";
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ(e.getMessage(), "using empty handle in QorSum");
  }
  QorNumExprArg zero = QorSum(QorNumExprArray(env, 0));
  EXPECT_EQ(zero->getExprUsed(), 0);
  QorIntVarArray is(env, 0);
  is.add(i), is.add(j), is.add(i);
  QorIntExprArg s = QorSum(is);
  EXPECT_EQ(s->getExprUsed(), 0);
  std::ostringstream os;
  s->display(os);
  EXPECT_NE(os.str().find("i"), std::string::npos);
}

TEST_F(ScalProdTest, ExpressionsTimesExpressionsBecomeParts) {
  QorIntExprArray a(env, 0), b(env, 0);
  a.add(i), a.add(j), b.add(j), b.add(QorIntExprArg(i) + 1L);
  QorIntExprArg e = QorScalProd(a, b);
  ASSERT_TRUE(e->isType(QorIntLinTermI::GetTypeInfo()));
  EXPECT_TRUE(static_cast<QorIntLinTermI*>(e.getImpl())->hasExprs());
}

}  // namespace
