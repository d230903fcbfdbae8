#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/operators.h"

namespace {

class OperatorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x = QorNumVar(env, 0, 10, QORFLOAT, "x");
    y = QorNumVar(env, 0, 10, QORFLOAT, "y");
    z = QorNumVar(env, 0, 10, QORFLOAT, "z");
    i = QorIntVar(env, 0, 10, "i");
    j = QorIntVar(env, 0, 10, "j");
  }
  void TearDown() override {
    other.end();
    env.end();
  }
  static std::string text(const QorNumExprArg& e) {
    std::ostringstream os;
    e.getImpl()->display(os);
    return os.str();
  }
  static const char* kind(const QorNumExprArg& e) { return e.getImpl()->getRttiTypeName(); }
  static std::string quadCells(const QorQuadExprI& q) {
    std::ostringstream os;
    for (QorNumQuadExprTermI* t = q.getFirst(); t; t = t->getNext())
      os << t->getVar1()->getName() << t->getVar2()->getName() << ":" << t->getCoef() << " ";
    return os.str();
  }

  QorEnv env;
  QorEnv other{static_cast<QorEnvI*>(nullptr)};
  QorNumVar x, y, z;
  QorIntVar i, j;
};

TEST_F(OperatorsTest, NodeKinds) {
  struct Case {
    const char* title;
    QorNumExprArg expr;
    const char* kind;
  };
  const Case cases[] = {
      {"sum of variables", x + y, "QorNumLinTermI"},
      {"integer sum", i + j, "QorIntLinTermI"},
      {"integer plus constant", i + 3, "QorIntLinTermI"},
      {"variable times variable", QorNumExprArg(x * y), "QorNumQuadExprI"},
      {"float product of sums", (x + 1.0) * (y + 2.0), "QorNumTimesI"},
      {"integer product of sums", (i + 1) * (j + 2), "QorIntTimesI"},
      {"variable over constant", x / 4.0, "QorNumLinTermI"},
      {"product over constant", QorNumExprArg((x + 1.0) * (y + 1.0)) / 0.0, "QorNumDivCstI"},
      {"constant over expression", 3.0 / (x + y), "QorNumRecDivCstI"},
      {"quotient", (x + 1.0) / (y + 1.0), "QorNumDivI"},
      {"scaled node", ((x + 1.0) * (y + 1.0)) * 3.0, "QorNumTimesCstI"},
      {"scaled integer node", ((i + 1) * (j + 1)) * 3L, "QorIntTimesCstI"},
      {"modulo", i % j, "QorIntModuloI"},
      {"modulo by constant", i % 3L, "QorIntModuloCstI"},
      {"constant modulo", 7L % i, "QorIntRecModuloCstI"},
      {"minimum", QorMin(x, y), "QorNumMinI"},
      {"maximum with constant", QorMax(x, 2.0), "QorNumMaxCstI"},
      {"integer minimum", QorMin(i, j), "QorIntMinI"},
      {"integer division", QorDiv(i, j), "QorIntDivI"},
      {"integer division by constant", QorDiv(i, 2L), "QorIntDivCstI"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.kind, kind(c.expr)) << c.title;
}

TEST_F(OperatorsTest, TermHandles) {
  QorNumLinExprTerm t = x * 2;
  EXPECT_EQ(2.0, t.getImpl()->getCoef());
  QorNumLinExprTerm u = t * 3;  // integer scaling changes the cell in place
  EXPECT_EQ(t.getImpl(), u.getImpl());
  EXPECT_EQ(6.0, t.getImpl()->getCoef());
  QorNumLinExprTerm v = u * 0.5;  // float scaling makes a new cell
  EXPECT_NE(u.getImpl(), v.getImpl());
  EXPECT_EQ(6.0, u.getImpl()->getCoef());
  EXPECT_EQ(3.0, v.getImpl()->getCoef());
  QorNumQuadExprTerm q = (2 * x) * (3 * y);
  EXPECT_EQ(6.0, q.getImpl()->getCoef());
  QorNumQuadExprTerm sq = x * x;
  EXPECT_EQ(sq.getImpl()->getVar1(), sq.getImpl()->getVar2());
  QorNumExprArg s = QorNumLinExprTerm(x * 1) + QorNumLinExprTerm(y * 1);
  EXPECT_STREQ("QorNumLinTermI", kind(s));
  QorIntLinExprTerm it = i * 2;
  QorIntExprArg is = it + 1L;
  EXPECT_STREQ("QorIntLinTermI", kind(is));
  (void)v;
  (void)q;
}

TEST_F(OperatorsTest, QuadraticCellsNormalise) {
  // Identifiers grow from x to y to z.
  QorNumLinTermI* s = new (env.getImpl()) QorNumLinTermI(env.getImpl(), 0.0);
  s->append(QorNewTerm(env.getImpl(), x.getImpl(), y.getImpl(), 2));
  s->append(QorNewTerm(env.getImpl(), y.getImpl(), x.getImpl(), 3));
  s->append(QorNewTerm(env.getImpl(), z.getImpl(), z.getImpl(), -2));
  QorQuadExprI& q = s->getQuad()->getList();
  EXPECT_EQ("yx:2 yx:3 zz:-2 ", quadCells(q));
  q.normalize(env.getImpl());
  EXPECT_EQ("zz:-2 yx:5 ", quadCells(q));
  std::ostringstream os;
  s->getQuad()->display(os);
  EXPECT_EQ("(-2 * z * z + 5 * y * x)", os.str());

  QorNumQuadExprI* cancel = new (env.getImpl()) QorNumQuadExprI(QorNewTerm(env.getImpl(), x.getImpl(), y.getImpl(), 2));
  cancel->getList().append(QorNewTerm(env.getImpl(), y.getImpl(), x.getImpl(), -2));
  std::ostringstream zero;
  cancel->display(zero);
  EXPECT_EQ("0*0", zero.str());
  EXPECT_TRUE(cancel->getList().isEmpty());
  EXPECT_FALSE(cancel->isInteger());
  cancel->end();

  QorQuadExprI list;
  list.append(QorNewTerm(env.getImpl(), x.getImpl(), y.getImpl(), 0.0));
  EXPECT_TRUE(list.isEmpty());
  list.append(QorNewTerm(env.getImpl(), x.getImpl(), y.getImpl(), 1.0));
  list.append(QorNewTerm(env.getImpl(), x.getImpl(), z.getImpl(), 4.0));
  EXPECT_EQ(0.0, list.setQuadCoef(env.getImpl(), y.getImpl(), z.getImpl(), 7.0));
  EXPECT_EQ(4.0, list.setQuadCoef(env.getImpl(), z.getImpl(), x.getImpl(), 0.0));
  list.append(QorNewTerm(env.getImpl(), z.getImpl(), z.getImpl(), 1.0));
  EXPECT_EQ("yx:1 zz:1 ", quadCells(list));
  list.scaleBy(-1.0, env.getImpl());
  EXPECT_EQ("yx:-1 zz:-1 ", quadCells(list));
  list.scaleBy(0.0, env.getImpl());
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(OperatorsTest, ProductsExpandIntoQuadraticAndLinearCells) {
  QorNumExprArg e = (x + 2.0) * y;
  ASSERT_STREQ("QorNumLinTermI", kind(e));
  QorNumLinTermI* s = static_cast<QorNumLinTermI*>(e.getImpl());
  EXPECT_EQ("yx:1 ", quadCells(s->getQuad()->getList()));
  ASSERT_NE(nullptr, s->getFirstTerm());
  EXPECT_EQ(y.getImpl(), s->getFirstTerm()->getVar());
  EXPECT_EQ(2.0, s->getFirstTerm()->getCoef());
  // Integer products expand only with the variable on the left.
  EXPECT_STREQ("QorIntLinTermI", kind(j * (i + 2)));
  EXPECT_STREQ("QorIntTimesI", kind((i + 2) * j));
}

TEST_F(OperatorsTest, FoldingOfScaledExpressions) {
  QorNumExprArg p = (x + 1.0) * (y + 1.0);
  QorNumExprArg a = p * 3.0;
  QorNumExprArg b = a * 2.0;
  ASSERT_STREQ("QorNumTimesCstI", kind(b));
  EXPECT_EQ(6.0, static_cast<QorNumTimesCstI*>(b.getImpl())->getCst());
  QorNumExprArg c = b + p;
  ASSERT_STREQ("QorNumTimesCstI", kind(c));
  EXPECT_EQ(7.0, static_cast<QorNumTimesCstI*>(c.getImpl())->getCst());
  QorNumExprArg d = c - p;
  EXPECT_EQ(6.0, static_cast<QorNumTimesCstI*>(d.getImpl())->getCst());
  QorNumExprArg zero = p - p;
  EXPECT_TRUE(zero.isConstant());
  QorNumExprArg v = 3.0 * (2.0 * x);
  ASSERT_STREQ("QorNumLinTermI", kind(v));
  EXPECT_EQ(6.0, static_cast<QorNumLinTermI*>(v.getImpl())->getFirstTerm()->getCoef());
}

TEST_F(OperatorsTest, SumsGrowInPlaceUnlessHeld) {
  QorExpr held(env, 0.0);
  held += y;
  QorNumExprArg e = x + QorNumExprArg(held.getImpl());
  EXPECT_NE(held.getImpl(), e.getImpl());
  EXPECT_EQ(1, held.getImpl()->getNumTerms());
  EXPECT_EQ(2, static_cast<QorNumLinTermI*>(e.getImpl())->getNumTerms());
  QorNumExprArg plusZero = e + 0.0;
  EXPECT_EQ(e.getImpl(), plusZero.getImpl());
  EXPECT_EQ(0.25, (1.0 / QorNumExprArg(new (env.getImpl()) QorNumLinTermI(env.getImpl(), 4.0))).getNumConstant());
  held.end();
}

TEST_F(OperatorsTest, ExprHandleCopiesOnWrite) {
  QorExpr a(env, 1.0);
  a += x;
  QorNumExpr second(QorNumExprArg(a.getImpl()));  // a second counted holder
  EXPECT_EQ(2, a.getImpl()->getExprUsed());
  QorNumLinTermI* shared = a.getImpl();
  a += 1.5;
  EXPECT_NE(shared, a.getImpl());
  EXPECT_EQ(2.5, a.getImpl()->getConstant());
  EXPECT_EQ(1.0, shared->getConstant());
  EXPECT_EQ(1, shared->getExprUsed());

  QorExpr b(env, 0.0);
  b += 2 * x;
  b += 3 * x;
  EXPECT_EQ(2, b.getImpl()->getNumTerms());
  EXPECT_FALSE(b.normalize());
  EXPECT_TRUE(b.normalize());
  QorExpr::LinearIterator it = b.getLinearIterator();
  ASSERT_TRUE(it.ok());
  EXPECT_EQ(5.0, it.getCoef());
  EXPECT_EQ(x.getImpl(), it.getVar().getImpl());
  b -= x;
  EXPECT_EQ(-1.0, b.getImpl()->getLastTerm()->getCoef());
  second.end();
  a.end();
  b.end();
}

TEST_F(OperatorsTest, SetCoefSendsTermNotices) {
  QorExpr e(env, 0.0);
  e += x;
  e += y;
  EXPECT_EQ(1.0, e.getImpl()->setCoef(x, 5));
  EXPECT_EQ(0.0, e.getImpl()->setCoef(z, 0));
  EXPECT_EQ(2, e.getImpl()->getNumTerms());
  EXPECT_EQ(1.0, e.getImpl()->setCoef(y, 0));
  EXPECT_EQ(1, e.getImpl()->getNumTerms());
  EXPECT_EQ(0.0, e.getImpl()->setCoef(z, 2));
  EXPECT_EQ(z.getImpl(), e.getImpl()->getLastTerm()->getVar());
  EXPECT_EQ(0.0, e.getImpl()->setQuadCoef(x, y, 4));
  EXPECT_EQ(4.0, e.getImpl()->setQuadCoef(y, x, 0));
  EXPECT_EQ(nullptr, e.getImpl()->getQuad());
  QorNumExprArg nonLinear = QorMin(x, y);
  e += nonLinear;
  try {
    e.getImpl()->setCoef(x, 1);
    FAIL();
  } catch (QorWrongUsage& w) {
    EXPECT_STREQ("You can not change the coefficient of a nonlinear expression", w.getMessage());
  }
  EXPECT_THROW(e.setNumConstant(2), QorNumExpr::NonLinearExpression);
  e.end();
}

TEST_F(OperatorsTest, IntegerChecksAndOverflow) {
  EXPECT_FALSE(QorNumIsInteger(0.5));
  EXPECT_TRUE(QorNumIsInteger(-3));
  EXPECT_FALSE(QorNumIsInteger(1e300));
  EXPECT_TRUE(QorNumIsInteger(0));
  EXPECT_FALSE(QorNumIsInteger(std::nan("")));
  EXPECT_EQ(9007199254740991L, QorSumOverflow(9007199254740990.0, 1));
  try {
    QorTimesOverflow(9007199254740991.0, 2);
    FAIL();
  } catch (QorIntExpr::QorOverflowOccurred& e) {
    EXPECT_STREQ("overflow occurred in multiplication", e.getMessage());
  }
}

TEST_F(OperatorsTest, MixingEnvironmentsIsRefused) {
  other = QorEnv();
  QorNumVar w(other, 0, 1);
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {[&] { x + w; }, "QorNumExprArg operator + const QorNumExprArg const QorNumExprArg: mixing mismatch Environments"},
      {[&] { (x + 1.0) - (w + 1.0); },
       "QorNumExprArg operator + const QorNumExprArg const QorNumExprArg: mixing mismatch Environments"},
      {[&] { (x + 1.0) * (w + 1.0); },
       "QorNumExprArg operator * const QorNumExprArg const QorNumExprArg: mixing mismatch Environments"},
      {[&] { (x + 1.0) / (w + 1.0); },
       "QorNumExprArg operator / const QorNumExprArg const QorNumExprArg: mixing mismatch Environments"},
      {[&] { QorMin(x, w); }, "QorMin: mixing mismatch Environments"},
      {[&] { QorDiv(i, 0L); }, "can not divide by 0"},
      {[&] {
         QorExpr e(env, 0.0);
         try {
           e += w;
         } catch (...) {
           e.end();
           throw;
         }
       },
       "QorExpr& QorNumExpr::operator += const QorNumVar arg : mixing mismatch Environments"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.message;
    } catch (QorWrongUsage& e) {
      EXPECT_STREQ(c.message, e.getMessage());
    }
  }
  EXPECT_THROW(QorNumExprArg() + x, QorEmptyHandleException);
  EXPECT_THROW(QorExpr().normalize(), QorEmptyHandleException);
}

TEST_F(OperatorsTest, NodeDisplays) {
  struct Case {
    QorNumExprArg expr;
    const char* text;
  };
  const Case cases[] = {
      {QorMin(x, 2.0), "min( x[0..10] , 2)"},
      {QorMax(x, 2.0), "max(x[0..10] , 2)"},
      {QorNumExprArg(new (env.getImpl()) QorNumDivCstI(env.getImpl(), x.getImpl(), 2)), "x[0..10] / 2"},
      {i % j, "i[0..10]  % j[0..10] "},
      {QorNumExprArg(QorNumVar(env, 0.5, 3.7, QORINT)), "QorIntVar(ID)[1..3] "},
  };
  for (const Case& c : cases) {
    std::string expected = c.text;
    size_t at = expected.find("ID");
    if (at != std::string::npos) expected.replace(at, 2, std::to_string(c.expr.getImpl()->getId()));
    EXPECT_EQ(expected, text(c.expr));
  }
}

}  // namespace
