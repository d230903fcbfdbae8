#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "modelling/env/env.h"
#include "modelling/expr/operators.h"

namespace {

// Normal form of a node: kind, linear cells, quadratic cells, constant.
std::string shape(const QorNumExprArg& e) {
  std::ostringstream os;
  QorNumExprI* n = e.getImpl();
  os << n->getRttiTypeName();
  auto quads = [&](const QorQuadExprI& q) {
    for (QorNumQuadExprTermI* t = q.getFirst(); t; t = t->getNext())
      os << " " << t->getVar1()->getName() << t->getVar2()->getName() << ":" << t->getCoef();
  };
  if (n->getTypeInfo() == QorNumLinTermI::GetTypeInfo()) {
    auto* s = static_cast<QorNumLinTermI*>(n);
    for (QorNumLinExprTermI* t = s->getFirstTerm(); t; t = t->getNext()) os << " " << t->getVar()->getName() << ":" << t->getCoef();
    if (s->getQuad()) quads(s->getQuad()->getList());
    os << " c=" << s->getConstant();
  } else if (n->getTypeInfo() == QorIntLinTermI::GetTypeInfo()) {
    auto* s = static_cast<QorIntLinTermI*>(n);
    for (QorNumLinExprTermI* t = s->getFirstTerm(); t; t = t->getNext()) os << " " << t->getVar()->getName() << ":" << t->getCoef();
    if (s->getQuad()) quads(s->getQuad()->getList());
    os << " c=" << s->getConstant();
  }
  return os.str();
}

class TermOperatorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x = QorNumVar(env, 0, 10, QORFLOAT, "x");
    y = QorNumVar(env, 0, 10, QORFLOAT, "y");
    i = QorIntVar(env, 0, 10, "i");
    j = QorIntVar(env, 0, 10, "j");
    u = QorIntVar(other, 0, 10, "u");
    w = QorNumVar(other, 0, 10, QORFLOAT, "w");
  }
  void TearDown() override {
    other.end();
    env.end();
  }
  QorEnv env;
  QorEnv other;
  QorNumVar x, y, w;
  QorIntVar i, j, u;
};

TEST_F(TermOperatorsTest, NormalForms) {
  // Identifiers grow in declaration order, so j*i is stored as "ji".
  struct Case {
    const char* title;
    std::function<QorNumExprArg()> build;
    const char* shape;
  };
  const Case cases[] = {
      {"IL + IL", [&] { return QorNumExprArg(2 * i + 3 * j); }, "QorIntLinTermI i:2 j:3 c=0"},
      {"IL - IL", [&] { return QorNumExprArg(2 * i - 3 * j); }, "QorIntLinTermI i:2 j:-3 c=0"},
      {"IL - n", [&] { return QorNumExprArg(2 * i - 5L); }, "QorIntLinTermI i:2 c=-5"},
      {"n - IL", [&] { return QorNumExprArg(5 - 2 * i); }, "QorIntLinTermI i:-2 c=5"},
      {"IL + d", [&] { return 2 * i + 0.5; }, "QorNumLinTermI i:2 c=0.5"},
      {"d - IL", [&] { return 0.5 - 2 * i; }, "QorNumLinTermI i:-2 c=0.5"},
      {"IL + L", [&] { return 2 * i + 3 * x; }, "QorNumLinTermI i:2 x:3 c=0"},
      {"L - IL", [&] { return 3 * x - 2 * i; }, "QorNumLinTermI x:3 i:-2 c=0"},
      {"E + IL", [&] { return (x + 1.0) + 2 * i; }, "QorNumLinTermI x:1 i:2 c=1"},
      {"IL + E", [&] { return 2 * i + (x + 1.0); }, "QorNumLinTermI i:2 x:1 c=1"},
      {"E - IL", [&] { return (x + 1.0) - 2 * i; }, "QorNumLinTermI x:1 i:-2 c=1"},
      {"IL - E", [&] { return 2 * i - (x + 1.0); }, "QorNumLinTermI i:2 x:-1 c=-1"},
      {"I - IL", [&] { return QorNumExprArg((j + 1L) - 2 * i); }, "QorIntLinTermI j:1 i:-2 c=1"},
      {"IL - I", [&] { return QorNumExprArg(2 * i - (j + 1L)); }, "QorIntLinTermI i:2 j:-1 c=-1"},
      {"IL * n keeps the kind", [&] { return QorNumExprArg((2 * i) * 3 + 0L); }, "QorIntLinTermI i:6 c=0"},
      {"IL * d is float", [&] { return (2 * i) * 1.5 + 0.0; }, "QorNumLinTermI i:3 c=0"},
      {"IL * IV", [&] { return QorNumExprArg(QorIntExprArg((2 * i) * j)); }, "QorIntQuadExprI"},
      {"IL * IL + n", [&] { return QorNumExprArg((2 * i) * (3 * j) + 1L); }, "QorIntLinTermI ji:6 c=1"},
      {"IL * L", [&] { return (2 * i) * (3 * x) + 0.0; }, "QorNumLinTermI ix:6 c=0"},
      {"Q + n", [&] { return (x * y) + 2; }, "QorNumLinTermI yx:1 c=2"},
      {"Q - n", [&] { return (x * y) - 2; }, "QorNumLinTermI yx:1 c=-2"},
      {"n - Q", [&] { return 2 - (x * y); }, "QorNumLinTermI yx:-1 c=2"},
      {"d - Q", [&] { return 1.5 - (x * y); }, "QorNumLinTermI yx:-1 c=1.5"},
      {"3 * (2xy)", [&] { return 3 * (2 * (x * y)) + 0.0; }, "QorNumLinTermI yx:6 c=0"},
      {"(2xy) - 1.5", [&] { return 2 * (x * y) - 1.5; }, "QorNumLinTermI yx:2 c=-1.5"},
      {"IQ * n", [&] { return QorNumExprArg((i * j) * 4 + 0L); }, "QorIntLinTermI ji:4 c=0"},
      {"IQ + n", [&] { return QorNumExprArg((i * j) + 4); }, "QorIntLinTermI ji:1 c=4"},
      {"IQ - n", [&] { return QorNumExprArg((i * j) - 4); }, "QorIntLinTermI ji:1 c=-4"},
      {"n - IQ", [&] { return QorNumExprArg(4 - (i * j)); }, "QorIntLinTermI ji:-1 c=4"},
      {"IQ + d", [&] { return (i * j) + 0.5; }, "QorNumLinTermI ji:1 c=0.5"},
      {"d - IQ", [&] { return 0.5 - (i * j); }, "QorNumLinTermI ji:-1 c=0.5"},
      {"IQ * d", [&] { return (i * j) * 0.5 + 0.0; }, "QorNumLinTermI ji:0.5 c=0"},
      {"Q + IQ", [&] { return (x * y) + (i * j); }, "QorNumLinTermI yx:1 ji:1 c=0"},
      {"IQ - Q", [&] { return (i * j) - (x * y); }, "QorNumLinTermI ji:1 yx:-1 c=0"},
      {"IQ + IQ", [&] { return QorNumExprArg((i * j) + (i * i)); }, "QorIntLinTermI ji:1 ii:1 c=0"},
      {"IQ - IQ", [&] { return QorNumExprArg((i * j) - (i * i)); }, "QorIntLinTermI ji:1 ii:-1 c=0"},
      {"IL + IQ", [&] { return QorNumExprArg(2 * i + (i * j)); }, "QorIntLinTermI i:2 ji:1 c=0"},
      {"IQ + IL", [&] { return QorNumExprArg((i * j) + 2 * i); }, "QorIntLinTermI i:2 ji:1 c=0"},
      {"IL - IQ", [&] { return QorNumExprArg(2 * i - (i * j)); }, "QorIntLinTermI i:2 ji:-1 c=0"},
      {"IQ - IL", [&] { return QorNumExprArg((i * j) - 2 * i); }, "QorIntLinTermI i:-2 ji:1 c=0"},
      {"L - Q", [&] { return 2 * x - (x * y); }, "QorNumLinTermI x:2 yx:-1 c=0"},
      {"Q - L", [&] { return (x * y) - 2 * x; }, "QorNumLinTermI x:-2 yx:1 c=0"},
      {"IQ + I", [&] { return QorNumExprArg((i * j) + (j + 1L)); }, "QorIntLinTermI j:1 ji:1 c=1"},
      {"I + IQ", [&] { return QorNumExprArg((j + 1L) + (i * j)); }, "QorIntLinTermI j:1 ji:1 c=1"},
      {"IQ - I", [&] { return QorNumExprArg((i * j) - (j + 1L)); }, "QorIntLinTermI j:-1 ji:1 c=-1"},
      {"I - IQ", [&] { return QorNumExprArg((j + 1L) - (i * j)); }, "QorIntLinTermI j:1 ji:-1 c=1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shape, shape(c.build())) << c.title;
}

TEST_F(TermOperatorsTest, ScalingIntegerTermsLeavesTheOperand) {
  QorIntLinExprTerm t = 2 * i;
  QorIntLinExprTerm k = t * 3;
  EXPECT_NE(t.getImpl(), k.getImpl());
  EXPECT_EQ(2.0, t.getImpl()->getCoef());
  EXPECT_EQ(6.0, k.getImpl()->getCoef());
  QorNumLinExprTerm f = 0.5 * t;
  EXPECT_NE(t.getImpl(), f.getImpl());
  EXPECT_EQ(1.0, f.getImpl()->getCoef());
  QorIntLinExprTerm n = -t;  // negation is in place
  EXPECT_EQ(t.getImpl(), n.getImpl());
  EXPECT_EQ(-2.0, t.getImpl()->getCoef());
  QorIntQuadExprTerm q = i * j;
  QorIntQuadExprTerm q3 = q * 3;
  EXPECT_EQ(q.getImpl(), q3.getImpl());
  EXPECT_EQ(3.0, q.getImpl()->getCoef());
  EXPECT_EQ(q.getImpl(), (-q).getImpl());
  EXPECT_EQ(-3.0, q.getImpl()->getCoef());
  // Keep the spent cells in sums so the environment gets them back.
  QorIntExpr keep(t + k);
  QorNumExpr keepF(f + 0.0);
  QorIntExpr keepQ(q + 0L);
}

TEST_F(TermOperatorsTest, EnvironmentMismatches) {
  struct Case {
    std::function<void()> run;
    const char* message;
  };
  const Case cases[] = {
      {[&] { (void)(2 * i + 3 * x * 1.0 + 2 * u); },
       "QorNumExprArg operator + const QorNumExprArg const QorIntLinExprTerm: mixing mismatch Environments"},
      {[&] { (void)(2 * u + (x + 1.0)); },
       "QorNumExprArg operator + const QorIntLinExprTerm const QorNumExprArg: mixing mismatch Environments"},
      {[&] { (void)(2 * u + 3 * x); },
       "QorNumExprArg operator + const QorIntLinExprTerm const QorNumLinExprTerm: mixing mismatch Environments"},
      {[&] { (void)(3 * x - 2 * u); },
       "QorNumExprArg operator + const QorNumLinExprTerm const QorIntLinExprTerm: mixing mismatch Environments"},
      {[&] { (void)(2 * u - 3 * i); },
       "QorIntExprArg operator + const QorIntLinExprTerm const QorIntLinExprTerm: mixing mismatch Environments"},
      {[&] { (void)((x * y) - (u * u)); },
       "QorNumExprArg operator + const QorNumQuadExprTerm const QorNumQuadExprTerm: mixing mismatch Environments"},
      {[&] { (void)((i * j) + (u * u)); },
       "QorIntExprArg operator + const QorIntQuadExprTerm const QorIntQuadExprTerm: mixing mismatch Environments"},
      {[&] { (void)((j + 1L) - 2 * u); },
       "QorIntExprArg operator + const QorIntExprArg const QorIntLinExprTerm: mixing mismatch Environments"},
      {[&] { (void)((x + 1.0) + (w + 1.0)); },
       "QorNumExprArg operator + const QorNumExprArg const QorNumExprArg: mixing mismatch Environments"},
      {[&] { (void)((x + 1.0) - (w + 1.0)); },
       "QorNumExprArg operator + const QorNumExprArg const QorNumExprArg: mixing mismatch Environments"},
  };
  for (const Case& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const QorWrongUsage& e) {
      EXPECT_STREQ(c.message, e.getMessage());
    }
  }
}

TEST_F(TermOperatorsTest, FailingDifferenceLeavesTheRightCellNegated) {
  QorIntLinExprTerm right = 3 * u;
  EXPECT_THROW((void)(2 * i - right), QorWrongUsage);
  EXPECT_EQ(-3.0, right.getImpl()->getCoef());
  QorIntExpr keep(right + 0L);
}

TEST_F(TermOperatorsTest, CoreRuleNormalForms) {
  struct Case {
    const char* title;
    std::function<QorNumExprArg()> build;
    const char* shape;
  };
  auto held = [&](QorNumExprArg e) {
    e->incrExprUsed();  // somebody else holds it from now on
    return e;
  };
  const Case cases[] = {
      {"x + x", [&] { return x + x; }, "QorNumLinTermI x:2 c=0"},
      {"x + y keeps the order", [&] { return x + y; }, "QorNumLinTermI x:1 y:1 c=0"},
      {"variable + integer sum", [&] { return x + QorNumExprArg(i + 2L); }, "QorNumLinTermI x:1 i:1 c=2"},
      {"integer sum + float sum", [&] { return QorNumExprArg(i + 2L) + (y + 0.5); }, "QorNumLinTermI i:1 y:1 c=2.5"},
      {"sum + constant sum", [&] { return (x + 1.0) + QorNumExprArg(new (env.getImpl()) QorNumLinTermI(env.getImpl(), 2.0)); },
       "QorNumLinTermI x:1 c=3"},
      {"variable + held sum copies", [&] { return x + held(y + 1.0); }, "QorNumLinTermI x:1 y:1 c=1"},
      {"node + variable", [&] { return ((x + 1.0) * (y + 1.0)) + x; }, "QorNumLinTermI x:1 c=0"},
      {"E + c on integer sum", [&] { return QorNumExprArg(i + 1L) + 0.5; }, "QorNumLinTermI i:1 c=1.5"},
      {"E - d", [&] { return x - 0.5; }, "QorNumLinTermI x:1 c=-0.5"},
      {"d - E", [&] { return 0.5 - x; }, "QorNumLinTermI x:-1 c=0.5"},
      {"E * 0 on a variable", [&] { return x * 0.0; }, "QorNumLinTermI c=0"},
      {"E * 0 on a node", [&] { return ((x + 1.0) * (y + 1.0)) * 0.0; }, "QorNumLinTermI c=0"},
      {"sum / 4", [&] { return (2.0 * x + 4.0) / 4.0; }, "QorNumLinTermI x:0.5 c=1"},
      {"integer sum / 2", [&] { return QorNumExprArg(i + 3L) / 2.0; }, "QorNumLinTermI i:0.5 c=1.5"},
      {"c / (constant 4)", [&] { return 1.0 / QorNumExprArg(new (env.getImpl()) QorNumLinTermI(env.getImpl(), 4.0)); },
       "QorNumLinTermI c=0.25"},
      {"c / (integer constant 0)", [&] { return 1.0 / QorNumExprArg(new (env.getImpl()) QorIntLinTermI(env.getImpl(), 0L)); },
       "QorNumRecDivCstI"},
      {"(c / E) * 2 folds", [&] { return (3.0 / (x + y)) * 2.0; }, "QorNumRecDivCstI"},
      {"(E / 0) * 2 folds to E * inf", [&] { return (((x + 1.0) * (y + 1.0)) / 4.0) * 2.0; }, "QorNumTimesCstI"},
      {"E / E with constant divisor", [&] { return (x + 2.0) / QorNumExprArg(new (env.getImpl()) QorNumLinTermI(env.getImpl(), 2.0)); },
       "QorNumLinTermI x:0.5 c=1"},
      {"I + I same node", [&] { return QorNumExprArg(i + i); }, "QorIntLinTermI i:2 c=0"},
      {"I - I same node", [&] { QorIntExprArg a = i + 1L; return QorNumExprArg(a - a); }, "QorIntLinTermI c=0"},
      {"I + 0 on a variable", [&] { return QorNumExprArg(i + 0L); }, "QorIntLinTermI i:1 c=0"},
      {"variable + integer sum", [&] { return QorNumExprArg(i + (j + 2L)); }, "QorIntLinTermI i:1 j:1 c=2"},
      {"integer sums merge", [&] { return QorNumExprArg((i + 2L) + (j + 3L)); }, "QorIntLinTermI i:1 j:1 c=5"},
      {"integer sum * 3", [&] { return QorNumExprArg((2 * i + 1L) * 3L); }, "QorIntLinTermI i:6 c=3"},
      {"integer sum * 0", [&] { return QorNumExprArg((2 * i + 1L) * 0L); }, "QorIntLinTermI c=0"},
      {"n - I", [&] { return QorNumExprArg(4L - i); }, "QorIntLinTermI i:-1 c=4"},
      {"x * (constant sum)", [&] { return x * QorNumExprArg(new (env.getImpl()) QorIntLinTermI(env.getImpl(), 3L)); },
       "QorNumLinTermI x:3 c=0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shape, shape(c.build())) << c.title;
}

TEST_F(TermOperatorsTest, ScaledExpressionsFold) {
  QorIntExprArg p = (i + 1L) * (j + 1L);
  QorIntExprArg twice = p * 2L;
  QorIntExprArg six = twice * 3L;  // folds into one scaled node
  ASSERT_STREQ("QorIntTimesCstI", six->getRttiTypeName());
  EXPECT_EQ(6, static_cast<QorIntTimesCstI*>(six.getImpl())->getCst());
  EXPECT_EQ(p.getImpl(), static_cast<QorIntTimesCstI*>(six.getImpl())->getExpr());
  struct Case {
    const char* title;
    std::function<QorIntExprArg()> build;
    long cst;
  };
  const Case cases[] = {
      {"c*e + e", [&] { return six + p; }, 7},
      {"e + c*e", [&] { return p + six; }, 7},
      {"c*e - e", [&] { return six - p; }, 5},
      {"e - c*e", [&] { return p - six; }, -5},
      {"c1*e + c2*e", [&] { return six + p * 4L; }, 10},
      {"c1*e - c2*e", [&] { return six - p * 4L; }, 2},
  };
  for (const Case& c : cases) {
    QorIntExprArg r = c.build();
    ASSERT_STREQ("QorIntTimesCstI", r->getRttiTypeName()) << c.title;
    EXPECT_EQ(c.cst, static_cast<QorIntTimesCstI*>(r.getImpl())->getCst()) << c.title;
  }
  // Float folding of an integer scaled node gives a float product.
  QorNumExprArg f = QorNumExprArg(six) + QorNumExprArg(p);
  ASSERT_STREQ("QorNumTimesCstI", f->getRttiTypeName());
  EXPECT_EQ(7.0, static_cast<QorNumTimesCstI*>(f.getImpl())->getCst());
  QorNumExprArg g = QorNumExprArg(((x + 1.0) * (y + 1.0)) * 2.5);
  QorNumExprArg h = g - QorNumExprArg(static_cast<QorNumTimesCstI*>(g.getImpl())->getExpr());
  ASSERT_STREQ("QorNumTimesCstI", h->getRttiTypeName());
  EXPECT_EQ(1.5, static_cast<QorNumTimesCstI*>(h.getImpl())->getCst());
}

TEST_F(TermOperatorsTest, IntegerScalingOverflows) {
  QorIntExprArg big = i + 9007199254740991L / 2;
  try {
    (void)(big * 3L);
    ADD_FAILURE();
  } catch (const QorIntExpr::QorOverflowOccurred& e) {
    EXPECT_STREQ("overflow occurred in multiplication", e.getMessage());
  }
}

}  // namespace
