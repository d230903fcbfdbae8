#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <sstream>

#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { alg = new (env.getImpl()) RecordingAlgorithmI(env.getImpl()); }
  void TearDown() override {
    delete alg;
    env.end();
  }
  std::string text(const QorExtractableI* x) {
    std::ostringstream os;
    x->display(os);
    return os.str();
  }

  QorEnv env;
  RecordingAlgorithmI* alg = nullptr;
};

TEST_F(ObjectsTest, IdentifiersAreDenseAndReused) {
  QorNumVar a(env, 0, 1), b(env, 0, 1);
  EXPECT_EQ(a.getImpl()->getId() + 1, b.getImpl()->getId());
  long freed = b.getImpl()->getId();
  b.end();
  QorNumVar c(env, 0, 1);
  EXPECT_EQ(freed, c.getImpl()->getId());
}

TEST_F(ObjectsTest, NamesAndDefaultDisplay) {
  QorModel m(env);
  EXPECT_EQ(nullptr, m.getName());
  m.setName("plan");
  EXPECT_STREQ("plan", m.getName());
  m.getImpl()->setNameNoNotif(nullptr);
  EXPECT_EQ(nullptr, m.getName());
  std::ostringstream os;
  os << "QorModel model" << m.getId() << " = {\n}\n";
  EXPECT_EQ(os.str(), text(m.getImpl()));
}

TEST_F(ObjectsTest, TypedPropertiesRefuseAnotherType) {
  QorNumVar x(env, 0, 1, QORFLOAT, "x");
  x.getImpl()->setStringProperty("label", "c1");
  EXPECT_TRUE(x.getImpl()->hasProperty("label"));
  EXPECT_STREQ("c1", x.getImpl()->getStringProperty("label"));
  EXPECT_THROW(x.getImpl()->getIntProperty("label"), QorException);
  EXPECT_THROW(x.getImpl()->setIntProperty("label", 3), QorException);
  EXPECT_STREQ("c1", x.getImpl()->getStringProperty("label"));
  EXPECT_THROW(x.getImpl()->getIntProperty("missing"), QorException);
}

TEST_F(ObjectsTest, RunTimeTypesWalkUpTheBases) {
  QorNumVar x(env, 0, 1);
  QorConstConstraintI* c = new (env.getImpl()) QorConstConstraintI(env.getImpl(), 5);
  EXPECT_TRUE(c->isType(QorConstConstraintI::GetTypeInfo()));
  EXPECT_TRUE(c->isType(QorConstraintI::GetTypeInfo()));
  EXPECT_TRUE(c->isType(QorIntExprI::GetTypeInfo()));
  EXPECT_TRUE(c->isType(QorNumExprI::GetTypeInfo()));
  EXPECT_TRUE(c->isType(QorExtractableI::GetTypeInfo()));
  EXPECT_FALSE(c->isType(QorNumVarI::GetTypeInfo()));
  EXPECT_STREQ("QorConstConstraintI", c->getRttiTypeName());
  EXPECT_EQ(QorConstraintI::GetTypeInfo(), c->getBaseTypeInfo());
  EXPECT_TRUE(QorExtractable(x.getImpl()).isVariable());
  EXPECT_FALSE(QorExtractable(c).isVariable());
  EXPECT_TRUE(QorExtractable(c).isConstraint());
  EXPECT_THROW(QorExtractable().isVariable(), QorEmptyHandleException);
}

TEST_F(ObjectsTest, ModelNoticesReachAnAlgorithmThatExtractedIt) {
  QorModel m(env);
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorRange r = x <= 4.0;
  alg->extract(m.getImpl());
  m.add(r);
  m.add(r);
  EXPECT_EQ(2, m.getImpl()->getSize());
  m.remove(r);
  EXPECT_EQ(1, m.getImpl()->getSize());
  m.getImpl()->setName("m");
  std::vector<std::string> expected = {"QorAddOneToModel", "QorAddOneToModel", "QorRemoveFromModel",
                                       "QorSetNameChange"};
  EXPECT_EQ(expected, alg->notices);
}

TEST_F(ObjectsTest, NoticesSkipAlgorithmsThatDidNotExtract) {
  QorModel m(env);
  QorNumVar x(env, 0, 10);
  m.add(x);
  x.setUB(5);
  EXPECT_TRUE(alg->notices.empty());
  alg->extract(x.getImpl());
  x.setUB(6);
  ASSERT_EQ(1u, alg->notices.size());
  EXPECT_EQ("QorSetNumVarBounds", alg->notices[0]);
}

TEST_F(ObjectsTest, AddingAnArrayWithANullSendsOneNotice) {
  QorModel m(env);
  QorNumVar x(env, 0, 1), y(env, 0, 1);
  alg->extract(m.getImpl());
  QorExtractableArray a(env, 3, x, QorExtractable(), y);
  m.add(a);
  EXPECT_EQ(2, m.getImpl()->getSize());
  QorExtractableArray empty(env, 0);
  m.add(empty);
  ASSERT_EQ(1u, alg->notices.size());
  EXPECT_EQ("QorAddToModel", alg->notices[0]);
  a.end();
  empty.end();
}

TEST_F(ObjectsTest, EndingAVariableRemovesItsConstraintFromTheModel) {
  QorModel m(env);
  QorNumVar x(env, 0, 10, QORFLOAT, "x"), y(env, 0, 10, QORFLOAT, "y");
  QorConstraint eq = (x == y);
  ASSERT_TRUE(eq.getImpl()->isType(QorNumEqI::GetTypeInfo()));
  QorRange r = x + y <= 4.0;
  m.add(eq);
  m.add(r);
  alg->extract(m.getImpl());
  alg->notices.clear();
  x.end();
  // The comparison used x directly and went with it; the range's sum drops x.
  EXPECT_EQ(1, m.getImpl()->getSize());
  EXPECT_EQ(r.getImpl(), *QorModelI::Iterator(m.getImpl()));
  EXPECT_EQ("y  <= 4 ", text(r.getImpl()));
  EXPECT_GE(m.getImpl()->getId(), 0);
  EXPECT_EQ(0, std::count(alg->notices.begin(), alg->notices.end(), "QorRemoveFromModel"));
}

TEST_F(ObjectsTest, EndOnAnEndedObjectDoesNothing) {
  QorModel m(env);
  QorModelI* impl = m.getImpl();
  impl->end();
  QorExtractableArray a(env, 0);
  EXPECT_NO_THROW(a.end());
}

TEST_F(ObjectsTest, ChangeNoticeArrays) {
  QorNumVar x(env, 0, 1);
  QorExtractableArray a(env, 1, x);
  QorSetNameArrayChange names(a);
  EXPECT_TRUE(names.isApplyingOnArray());
  EXPECT_EQ(a.getImpl(), names.getChangedExtractableArray().getImpl());
  try {
    names.getChangedExtractable();
    FAIL();
  } catch (QorWrongUsage& e) {
    EXPECT_STREQ("QorChange::getChangedExtractable can not be called", e.getMessage());
  }
  QorDestroyExtractableArray destroyed(a);
  EXPECT_FALSE(destroyed.isApplyingOnArray());
  EXPECT_EQ(a.getImpl(), destroyed.getChangedExtractableArray().getImpl());
  QorSetNameChange one(x.getImpl());
  EXPECT_THROW(one.getChangedExtractableArray(), QorWrongUsage);
  EXPECT_THROW(one.applyToCP(QorAlgorithm(alg), nullptr), QorAlgorithm::CannotChangeException);
  a.end();
}

TEST_F(ObjectsTest, ArraysFindPrintAndName) {
  QorNumVar x(env, 0, 1), y(env, 0, 1);
  QorExtractableArray dup(env, 5, x, y, x, y, x);
  EXPECT_EQ(4, dup.find(x));
  EXPECT_EQ(3, dup.find(y));
  dup.end();
  QorNumVar z(env, 0, 1);
  z.getImpl()->setNameNoNotif("old");
  QorExtractableArray a(env, 3, x, y, z);
  EXPECT_EQ(-1, QorExtractableArray(env, 0).find(x));
  alg->extract(x.getImpl());
  a.setNames("v");
  EXPECT_STREQ("v(0)", a[0]->getName());
  EXPECT_STREQ("v(2)", a[2]->getName());
  ASSERT_EQ(1u, alg->notices.size());
  EXPECT_EQ("QorSetNameArrayChange", alg->notices[0]);
  EXPECT_THROW(QorExtractableArray(env, 2, x), QorWrongUsage);
  try {
    QorExtractableArray(env, 2, x);
  } catch (QorWrongUsage& e) {
    EXPECT_STREQ("QorExtractableArray::QorExtractableArray: n != 1", e.getMessage());
  }
  a.end();
}

TEST_F(ObjectsTest, ModelHandleMisuse) {
  QorModel empty;
  QorModel m(env);
  QorNumVar x(env, 0, 1);
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {[&] { empty.add(x); }, "trying to add to an empty handle QorModel"},
      {[&] { m.add(QorExtractable()); }, "trying to add an empty handle extractable"},
      {[&] { empty.remove(x); }, "trying to remove 0 extractor handle"},
      {[&] { m.remove(QorExtractable()); }, "trying to remove 0 extractable handle"},
      {[&] { empty.expand(x); }, "Expanding to an empty QorModel handle."},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.message;
    } catch (QorEmptyHandleException& e) {
      EXPECT_STREQ(c.message, e.getMessage());
    }
  }
}

TEST_F(ObjectsTest, ObjectiveDisplayAndCopyOnWrite) {
  QorNumVar x(env, 0, 1, QORFLOAT, "x");
  QorObjective five(env, 5.0, QorObjective::Minimize);
  std::ostringstream os;
  os << "obj" << five.getId() << " = (5 , QorObjective, Minimize);\n";
  EXPECT_EQ(os.str(), text(five.getImpl()));

  QorExpr e(env, 0.0);
  e += x;
  QorObjective o(env, QorNumExprArg(e.getImpl()), QorObjective::Maximize);
  alg->extract(o.getImpl());
  o.setLinearCoef(x, 3);
  QorExpr::LinearIterator it = e.getLinearIterator();
  ASSERT_TRUE(it.ok());
  EXPECT_EQ(1.0, it.getCoef());
  QorExpr::LinearIterator jt = o.getLinearIterator();
  ASSERT_TRUE(jt.ok());
  EXPECT_EQ(3.0, jt.getCoef());
  EXPECT_EQ(std::vector<std::string>{"QorSetObjCoef"}, alg->notices);
  EXPECT_EQ(QorObjective::Maximize, o.getSense());
  EXPECT_THROW(o.getImpl()->getCriterion(1), QorWrongUsage);
  EXPECT_THROW(QorObjective().getSense(), QorEmptyHandleException);
  e.end();
}

}  // namespace

namespace {

TEST(ObjectsClone, ModelCloneSharesTheCloneOfARepeatedObject) {
  QorEnv source;
  QorEnv target;
  QorNumVar x(source, 0, 10, QORFLOAT, "x");
  QorRange r = x <= 4.0;
  QorModel m(source, "m");
  m.add(r);
  m.add(r);
  QorModelI* copy = static_cast<QorModelI*>(target.getImpl()->getClone(m.getImpl()));
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(target.getImpl(), copy->getEnv());
  EXPECT_EQ(nullptr, copy->getName());
  QorModelI::Iterator it(copy);
  QorExtractableI* first = *it;
  ++it;
  EXPECT_EQ(first, *it);
  EXPECT_NE(r.getImpl(), first);
  EXPECT_STREQ("QorRangeI", first->getRttiTypeName());
  EXPECT_EQ(4.0, static_cast<QorRangeI*>(first)->getUB());
  target.end();
  source.end();
}

TEST(ObjectsDomains, VariablesOfEqualBoundsShareADomain) {
  QorEnv env;
  QorNumVar a(env, 0, 10), b(env, 0, 10);
  EXPECT_EQ(a.getImpl()->getDomain(), b.getImpl()->getDomain());
  a.setLB(1);
  EXPECT_EQ(1.0, a.getLB());
  EXPECT_EQ(0.0, b.getLB());
  QorNumVar free(env, 0, std::numeric_limits<double>::infinity());
  EXPECT_EQ(nullptr, free.getImpl()->getDomain());
  QorIntVar i(env, 0, 10);
  i.getImpl()->setLB(0.3);
  EXPECT_EQ(1, i.getMin());
  QorNumVar boolish(env, 0, 1, QORINT);
  EXPECT_EQ(QORBOOL, boolish.getType());
  QorNumVar rounded(env, 0.5, 3.7, QORINT);
  EXPECT_EQ(1.0, rounded.getLB());
  EXPECT_EQ(3.0, rounded.getUB());
  EXPECT_THROW(QorNumVar().getType(), QorEmptyHandleException);
  env.end();
}

}  // namespace

namespace {

TEST(ObjectsDecision, DecisionAndGroundTests) {
  QorEnv env;
  QorNumVar x(env, 0, 1);
  QorNumExprArg withVar = QorMin(x, 2.0);
  QorNumExprArg constant(new (env.getImpl()) QorNumLinTermI(env.getImpl(), 3.0));
  QorNumExprArg noVar = QorMin(constant, 2.0);
  EXPECT_TRUE(withVar.getImpl()->isDecisionExpr());
  EXPECT_TRUE(withVar.getImpl()->isDecisionExpr());  // answered from the cache
  EXPECT_FALSE(noVar.getImpl()->isDecisionExpr());
  EXPECT_TRUE(x.getImpl()->isDecisionExpr());
  EXPECT_TRUE(withVar.getImpl()->isGround());
  env.end();
}

}  // namespace
