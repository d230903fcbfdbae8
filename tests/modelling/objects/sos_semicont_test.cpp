#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/operators.h"
#include "modelling/expr/semicont.h"
#include "modelling/objects/model.h"
#include "modelling/objects/sos.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

class SpecialObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { alg = new (env.getImpl()) RecordingAlgorithmI(env.getImpl()); }
  void TearDown() override {
    delete alg;
    env.end();
  }
  static std::string text(const QorExtractableI* x) {
    std::ostringstream os;
    x->display(os);
    return os.str();
  }
  QorNumArray weights(std::initializer_list<double> w) {
    QorNumArray a(env, 0);
    for (double v : w) a.add(v);
    return a;
  }
  std::vector<double> valsOf(QorNumArray a) {
    std::vector<double> out;
    for (long i = 0; i < a.getSize(); ++i) out.push_back(a[i]);
    return out;
  }

  QorEnv env;
  RecordingAlgorithmI* alg = nullptr;
};

TEST_F(SpecialObjectsTest, MaxWeightAndColumnElementWeights) {
  QorNumVar x(env, 0, 1, QORFLOAT, "x"), y(env, 0, 1, QORFLOAT, "y");
  QorSOS1 empty(env, "e");
  EXPECT_EQ(-HUGE_VAL, empty->getMaxVal());

  struct Case {
    const char* name;
    std::vector<double> before;
    bool hasVars;
    double w;
    std::vector<double> after;
  };
  std::vector<Case> cases = {
      {"zero goes behind the heaviest", {2, 7}, true, 0, {2, 7, 8}},
      {"negative goes behind the heaviest", {2, 7, 3}, true, -1, {2, 7, 3, 8}},
      {"positive kept", {2, 7}, true, 5, {2, 7, 5}},
      {"first weight of an empty set", {}, false, 4, {4}},
      {"zero on an empty set adds none", {}, false, 0, {}},
      {"no weights but variables", {}, true, 4, {}},
  };
  for (const Case& c : cases) {
    QorNumVarArray vars(env, 0);
    if (c.hasVars) vars.add(x);
    QorNumArray w(env, 0);
    for (double v : c.before) w.add(v);
    QorSOS1 s(env, vars, w, "s");
    long n = s->getVarArray().getSize();
    QorAddVarToSOS1* elem = s(c.w);
    elem->install(y.getImpl());
    elem->destroy();
    EXPECT_EQ(c.after, valsOf(s->getValArray())) << c.name;
    ASSERT_EQ(n + 1, s->getVarArray().getSize()) << c.name;
    EXPECT_EQ(y.getImpl(), s->getVarArray().get(n)) << c.name;
    s.end();
  }
  QorSOS2 two(env, QorNumVarArray(env, 2, x, y), weights({2, 7, 3}));
  EXPECT_EQ(7, two->getMaxVal());
}

TEST_F(SpecialObjectsTest, RemoveVarDropsEveryOccurrenceWithOneNoticeEach) {
  QorNumVar x(env, 0, 1, QORFLOAT, "x"), y(env, 0, 1, QORFLOAT, "y"), z(env, 0, 1, QORFLOAT, "z");
  for (auto w : {std::vector<double>{1, 2, 3}, std::vector<double>{1, 2}}) {
    QorNumArray wa(env, 0);
    for (double v : w) wa.add(v);
    QorSOS1 s(env, QorNumVarArray(env, 3, x, y, x), wa, "s");
    alg->extract(s.getImpl());
    alg->notices.clear();
    s->removeVar(z);
    EXPECT_TRUE(alg->notices.empty());
    s->removeVar(x);
    ASSERT_EQ(1, s->getVarArray().getSize());
    EXPECT_EQ(y.getImpl(), s->getVarArray().get(0));
    EXPECT_EQ(std::vector<double>{2}, valsOf(s->getValArray()));
    EXPECT_EQ((std::vector<std::string>{"QorSOS1RemoveVar", "QorSOS1RemoveVar"}), alg->notices);
    s.end();
  }
  QorSOS2 s2(env, QorNumVarArray(env, 2, x, y), weights({1, 2}));
  alg->extract(s2.getImpl());
  alg->notices.clear();
  s2->removeVar(y);
  EXPECT_EQ(std::vector<std::string>{"QorSOS2RemoveVar"}, alg->notices);
}

TEST_F(SpecialObjectsTest, DisplayArraysAndClones) {
  QorNumVar x(env, 0, 1, QORFLOAT, "x");
  QorSOS1 named(env, QorNumVarArray(env, 1, x), weights({1.5}), "s");
  std::string t = text(named.getImpl());
  EXPECT_EQ(0u, t.find("QorSOS1I (s)\n  _varArray "));
  EXPECT_NE(std::string::npos, t.find("\n  _valArray "));
  QorNumVar y(env, 0, 2, QORINT, "y");
  QorNumArray w(env, 0);
  for (int i = 0; i < 12; ++i) w.add(i + 0.5);
  QorSOS1 twelve(env, QorNumVarArray(env, 2, x, y), w, "t");
  EXPECT_EQ(
      "QorSOS1I (t)\n  _varArray [x[0..1] , y[0..2] ]\n"
      "  _valArray [0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5,\n10.5, 11.5]\n",
      text(twelve.getImpl()));
  QorSOS2 anon(env);
  EXPECT_EQ(0u, text(anon.getImpl()).find("QorSOS2I (" + std::to_string(anon.getImpl()->getId()) + ")\n"));

  QorSOS1 a(env), b(env), c(env);
  try {
    QorSOS1Array arr(env, 2, a, b, c);
    FAIL();
  } catch (QorWrongUsage& e) {
    EXPECT_STREQ("QorSOS1Array::QorSOS1Array: n !=3", e.getMessage());
  }
  QorSOS2Array ok(env, 2, QorSOS2(env), QorSOS2(env));
  EXPECT_EQ(2, ok.getSize());

  QorEnv other;
  {
    auto* clone = static_cast<QorSOS1I*>(named.getImpl()->makeClone(other.getImpl()));
    ASSERT_EQ(1, clone->getVarArray().getSize());
    EXPECT_NE(x.getImpl(), clone->getVarArray().get(0));
    EXPECT_EQ(other.getImpl(), clone->getVarArray().get(0)->getEnv());
    clone->getValArray()[0] = 9;
    EXPECT_EQ(1.5, named->getValArray()[0]);
  }
  other.end();
}

TEST_F(SpecialObjectsTest, SemiContinuousBoundsNoticesAndClones) {
  QorSemiContVar s(env, 2.5, 10, QORFLOAT, "s");
  EXPECT_EQ(0, s.getLB());
  EXPECT_EQ(10, s.getUB());
  EXPECT_EQ(2.5, s.getSemiContinuousLb());
  EXPECT_EQ("QorSemiContI (s)\ns[0..10]   _threshold 2.5\n", text(s.getImpl()));

  alg->extract(s.getImpl());
  s.setSemiContinuousLb(2.5);
  EXPECT_TRUE(alg->notices.empty());
  s.setSemiContinuousLb(3);
  EXPECT_EQ(std::vector<std::string>{"QorSetSemiContBound"}, alg->notices);
  EXPECT_EQ(3, s.getSemiContinuousLb());

  QorSemiContVar i(env, 2, 7.9, QORINT, "i");
  EXPECT_EQ(QORINT, i.getType());
  EXPECT_EQ(7, i.getUB());
  QorEnv other;
  {
    auto* c = static_cast<QorSemiContVarI*>(i.getImpl()->makeClone(other.getImpl()));
    EXPECT_EQ(QORINT, c->getType());
    EXPECT_EQ(0, c->getLB());
    EXPECT_EQ(7, c->getUB());
    EXPECT_EQ(2, c->getSemiContinuousLb());
    EXPECT_TRUE(c->isType(QorNumVarI::GetTypeInfo()));
  }
  other.end();

  QorSemiContVarArray arr(env, 3, 1.0, 4.0, QORFLOAT);
  ASSERT_EQ(3, arr.getSize());
  EXPECT_NE(arr.get(0), arr.get(1));
  EXPECT_EQ(1, arr.get(2)->getSemiContinuousLb());
  EXPECT_EQ(4, arr.get(2)->getUB());
  try {
    QorSemiContVarArray bad(env, 2, s);
    FAIL();
  } catch (QorWrongUsage& e) {
    EXPECT_STREQ("QorSemiContVarArray::QorSemiContVarArray: n !=1", e.getMessage());
  }
  EXPECT_THROW(QorSemiContVarArray(env, QorNumArray(), QorNumArray(env, 1), QORFLOAT), QorEmptyHandleException);
}

TEST_F(SpecialObjectsTest, IndicatorVariableStandsForItsConstraint) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorConstraint c = x <= 4.0;
  QorNumVar b = QorMakeConstraintIndVar(c);
  EXPECT_EQ(QORBOOL, b.getType());
  EXPECT_EQ(0, b.getLB());
  EXPECT_EQ(1, b.getUB());
  EXPECT_EQ(text(c.getImpl()), text(b.getImpl()));
  EXPECT_EQ(c.getImpl(), static_cast<QorConstraintIndVarI*>(b.getImpl())->getConstraint());
  QorEnv other;
  {
    auto* c1 = static_cast<QorConstraintIndVarI*>(b.getImpl()->makeClone(other.getImpl()));
    ASSERT_NE(nullptr, c1->getConstraint());
    EXPECT_NE(c.getImpl(), c1->getConstraint());
    EXPECT_EQ(other.getImpl(), c1->getConstraint()->getEnv());
    EXPECT_EQ(QORBOOL, c1->getType());
  }
  other.end();
}

TEST_F(SpecialObjectsTest, ConstraintTimesTermUsesTheIndicatorVariable) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorIntVar n(env, 0, 5, "n");
  QorConstraint c = x <= 4.0;
  for (int k = 0; k < 2; ++k) {
    QorNumLinExprTerm t = n * 3;
    QorNumQuadExprTerm q = k == 0 ? c * t : t * c;
    QorNumQuadExprTermI* cell = q.getImpl();
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(3, cell->getCoef());
    QorNumVarI* a = cell->getVar1();
    QorNumVarI* b = cell->getVar2();
    QorNumVarI* ind = a == n.getImpl() ? b : a;
    EXPECT_TRUE(a == n.getImpl() || b == n.getImpl());
    ASSERT_EQ(QorConstraintIndVarI::GetTypeInfo(), ind->getTypeInfo());
    EXPECT_EQ(c.getImpl(), static_cast<QorConstraintIndVarI*>(ind)->getConstraint());
  }
}

}  // namespace
