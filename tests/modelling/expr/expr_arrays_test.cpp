#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "modelling/env/env.h"
#include "modelling/env/properties.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/operators.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

class ExprArraysTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  template <class A>
  static std::string print(const A& a) {
    std::ostringstream os;
    os << a;
    return os.str();
  }
  QorEnv env;
};

TEST_F(ExprArraysTest, ArrayForm) {
  QorIntArray ints(env, 25);
  for (long k = 0; k < 25; ++k) ints[k] = k + 1;
  EXPECT_EQ(
      "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10,\n11, 12, 13, 14, 15, 16, 17, 18, 19, 20,\n21, 22, 23, 24, 25]", print(ints));
  EXPECT_EQ("[]", print(QorIntArray(env, 0)));
  EXPECT_EQ("", print(QorIntArray()));
  QorNumArray nums(env, 2);
  nums[0] = 0.5;
  nums[1] = 3;
  EXPECT_EQ("[0.5, 3]", print(nums));
  std::ostringstream precise;
  precise.precision(3);
  QorNumArray third(env, 1);
  third[0] = 1.0 / 3.0;
  precise << third;
  EXPECT_EQ("[0.333]", precise.str());
  QorNumVar x(env, 0, 1, QORFLOAT, "x"), y(env, 0, 1, QORFLOAT, "y");
  QorExtractableArray xs(env, 3);
  xs[0] = x.getImpl();
  xs[2] = y.getImpl();
  EXPECT_EQ("[x[0..1] , , y[0..1] ]", print(xs));
}

TEST_F(ExprArraysTest, ExplicitListCounts) {
  QorNumVar a(env, 0, 1), b(env, 0, 1), c(env, 0, 1), d(env, 0, 1);
  QorIntVar i(env, 0, 1), k(env, 0, 1);
  QorBoolVar p(env), q(env);
  struct Case {
    std::function<void()> build;
    const char* message;
  };
  const Case cases[] = {
      {[&] { QorNumVarArray(env, 3, a, b, c, d); }, "QorNumVarArray::QorNumVarArray: n !=4"},
      {[&] { QorNumVarArray(env, 2, a); }, "QorNumVarArray::QorNumVarArray: n != 1"},
      {[&] { QorIntVarArray(env, 2, i); }, "QorIntVarArray::QorIntVarArray: n !=1"},
      {[&] { QorIntVarArray(env, 1, i, k); }, "QorIntVarArray::QorIntVarArray: n !=2"},
      {[&] { QorBoolVarArray(env, 3, p, q); }, "QorBoolVarArray::QorBoolVarArray: n !=2"},
  };
  for (const Case& cs : cases) {
    try {
      cs.build();
      ADD_FAILURE() << "no exception: " << cs.message;
    } catch (const QorWrongUsage& e) {
      EXPECT_STREQ(cs.message, e.getMessage());
    }
  }
  QorNumVarArray ok(env, 3, a, QorNumVar(), c);
  ASSERT_EQ(3, ok.getSize());
  EXPECT_EQ(a.getImpl(), ok.get(0));
  EXPECT_EQ(nullptr, ok.get(1));
  EXPECT_EQ(c.getImpl(), ok.get(2));
  QorIntVarArray mixed(env, 2, i, p);
  EXPECT_EQ(p.getImpl(), mixed.get(1));
}

TEST_F(ExprArraysTest, BoundConstructors) {
  QorNumArray lbs(env, 2), ubs(env, 2);
  lbs[0] = 1;
  lbs[1] = 2;
  ubs[0] = 5;
  ubs[1] = 6;
  QorNumVarArray both(env, lbs, ubs, QORFLOAT);
  ASSERT_EQ(2, both.getSize());
  EXPECT_EQ(2.0, both.get(1)->getLB());
  EXPECT_EQ(6.0, both.get(1)->getUB());
  QorNumVarArray lowOnly(env, 0.0, ubs);
  EXPECT_EQ(5.0, lowOnly.get(0)->getUB());
  QorNumVarArray highOnly(env, lbs, 9.0, QORINT);
  EXPECT_EQ(QORINT, highOnly.get(1)->getType());
  EXPECT_EQ(9.0, highOnly.get(1)->getUB());
  EXPECT_THROW(QorNumVarArray(env, QorNumArray(), ubs), QorEmptyHandleException);
  EXPECT_THROW(QorNumVarArray(env, 0.0, QorNumArray()), QorEmptyHandleException);

  QorIntArray ilb(env, 2), iub(env, 2);
  ilb[0] = -1;
  ilb[1] = 0;
  iub[0] = 3;
  iub[1] = 4;
  QorIntVarArray ints(env, ilb, iub);
  EXPECT_EQ(-1.0, ints.get(0)->getLB());
  EXPECT_EQ(4.0, ints.get(1)->getUB());
  EXPECT_EQ(QORINT, ints.get(0)->getType());
  EXPECT_EQ(7.0, QorIntVarArray(env, 7L, iub).get(0)->getLB());
  EXPECT_EQ(8.0, QorIntVarArray(env, ilb, 8L).get(1)->getUB());
  EXPECT_THROW(QorIntVarArray(env, ilb, QorIntArray()), QorEmptyHandleException);

  QorNumVarArray sized(env, 3, -1.0, 1.0, QORFLOAT);
  EXPECT_EQ(3, sized.getSize());
  EXPECT_EQ(-1.0, sized.get(2)->getLB());
}

TEST_F(ExprArraysTest, SharedDomainAndSetBounds) {
  QorIntVarArray four(env, 4, 0, 10);
  ASSERT_EQ(4, four.getSize());
  for (long k = 1; k < 4; ++k) EXPECT_EQ(four.get(0)->getDomain(), four.get(k)->getDomain());
  four(2).setBounds(1, 5);
  EXPECT_EQ(1.0, four.get(2)->getLB());
  EXPECT_EQ(0.0, four.get(0)->getLB());
  EXPECT_EQ(10.0, four.get(3)->getUB());

  auto* alg = new (env.getImpl()) RecordingAlgorithmI(env.getImpl());
  QorNumVarArray vars(env, 3);
  QorNumVar a(env, 0, 10, QORFLOAT, "a"), c(env, 0, 10, QORFLOAT, "c");
  vars[0] = a.getImpl();
  vars[2] = c.getImpl();
  alg->extract(a.getImpl());
  alg->extract(c.getImpl());
  QorNumArray lbs(env, 3), ubs(env, 3);
  for (long k = 0; k < 3; ++k) {
    lbs[k] = 1.0;
    ubs[k] = 2.0;
  }
  vars.setBounds(lbs, ubs);
  EXPECT_EQ(1.0, a.getLB());
  EXPECT_EQ(2.0, c.getUB());
  ASSERT_EQ(1u, alg->notices.size());
  EXPECT_EQ("QorSetNumVarArrayBounds", alg->notices[0]);
  alg->notices.clear();
  QorNumVarArray(env, 2).setBounds(lbs, ubs);
  EXPECT_TRUE(alg->notices.empty());
  EXPECT_THROW(vars.setBounds(QorNumArray(), ubs), QorEmptyHandleException);
}

TEST_F(ExprArraysTest, ObjectValueVariables) {
  QorAnyArray values(env, 3);
  QorIntVarArray vars(env, 2, values, "ignored");
  ASSERT_EQ(2, vars.getSize());
  for (long k = 0; k < 2; ++k) {
    QorNumVarI* v = vars.get(k);
    EXPECT_EQ(nullptr, v->getName());
    EXPECT_EQ(0.0, v->getLB());
    EXPECT_EQ(3.0, v->getUB());
    EXPECT_EQ(QORINT, v->getType());
    QorNamedPropertyI* p = v->getProperty(QorIntVarAnyDomainProperty);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(values.getImpl(), static_cast<QorNamedAnyPropertyI*>(p)->getValue());
  }
  EXPECT_EQ(vars.get(0)->getProperty(QorIntVarAnyDomainProperty), vars.get(1)->getProperty(QorIntVarAnyDomainProperty));
}

TEST_F(ExprArraysTest, BooleanArraysCheckTheirElements) {
  QorIntVar zeroOne(env, 0, 1), one(env, 1, 1), wide(env, 0, 2);
  QorBoolVar b(env);
  QorNumVar f(env, 0, 1, QORFLOAT);
  QorBoolVarArray fine(QorIntVarArray(env, 3, zeroOne, one, b));
  EXPECT_EQ(3, fine.getSize());
  EXPECT_THROW(QorBoolVarArray(QorIntVarArray(env, 2, zeroOne, wide)), QorBadConversion);
  QorIntVarArray withFloat(env, 1);
  withFloat[0] = f.getImpl();
  try {
    QorBoolVarArray bad(withFloat);
    ADD_FAILURE();
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ("Try to add a float variable to QorBoolVarArray", e.getMessage());
  }
  try {
    QorBoolVarArray bad(QorIntVarArray(env, 1));
    ADD_FAILURE();
  } catch (const QorEmptyHandleException& e) {
    EXPECT_STREQ("Using empty variable", e.getMessage());
  }
}

TEST_F(ExprArraysTest, ConversionsAndUses) {
  QorNumVar a(env, 0, 1, QORINT), b(env, 0, 1, QORINT), f(env, 0, 1, QORFLOAT);
  QorNumVarArray ints(env, 2);
  ints[0] = a.getImpl();
  ints[1] = b.getImpl();
  long before = a.getImpl()->getExprUsed();
  QorNumExprArray exprs = ints.toNumExprArray();
  EXPECT_NE(ints.getImpl(), exprs.getImpl());
  EXPECT_EQ(b.getImpl(), exprs.get(1));
  EXPECT_EQ(before + 1, a.getImpl()->getExprUsed());
  QorIntVarArray iv = ints.toIntVarArray();
  EXPECT_EQ(before + 1, a.getImpl()->getExprUsed());
  EXPECT_EQ(2, iv.getSize());
  QorIntExprArray ie = iv.toIntExprArray();
  EXPECT_EQ(before + 2, a.getImpl()->getExprUsed());
  EXPECT_EQ(2, iv.toNumVarArray().getSize());
  EXPECT_EQ(0, QorNumVarArray(env, 0).toIntVarArray().getSize());

  QorNumVarArray lastFloat(env, 3);
  lastFloat[0] = a.getImpl();
  lastFloat[1] = b.getImpl();
  lastFloat[2] = f.getImpl();
  EXPECT_THROW(lastFloat.toIntVarArray(), QorBadConversion);
  EXPECT_THROW(lastFloat.toIntExprArray(), QorBadConversion);
}

TEST_F(ExprArraysTest, LockReleaseAndClones) {
  QorNumVar x(env, 0, 1, QORFLOAT, "x"), y(env, 0, 1, QORFLOAT, "y");
  QorNumExprArray exprs(env, 3);
  QorNumExpr sum(x + y);  // keeps the sum alive for the checks below
  exprs[0] = sum.getImpl();
  exprs[2] = (x + 1.0).getImpl();
  QorNumExprI* second = exprs.get(2);
  exprs.lockExprs();
  EXPECT_EQ(2, sum.getImpl()->getExprUsed());
  EXPECT_EQ(1, second->getExprUsed());
  exprs.releaseExprs();
  EXPECT_EQ(1, sum.getImpl()->getExprUsed());

  QorEnv target;
  QorNumVarArray vars(env, 2);
  vars[0] = x.getImpl();
  vars[1] = y.getImpl();
  QorNumVarArray same = vars.getClone(nullptr);
  EXPECT_NE(vars.getImpl(), same.getImpl());
  EXPECT_EQ(2, same.getSize());
  QorNumVarArray there = vars.getClone(target.getImpl());
  ASSERT_NE(nullptr, there.get(0));
  EXPECT_EQ(target.getImpl(), there.get(0)->getEnv());
  EXPECT_NE(x.getImpl(), there.get(0));
  target.end();
  sum.end();
}

}  // namespace
