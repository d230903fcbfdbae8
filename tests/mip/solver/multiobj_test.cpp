#include <gtest/gtest.h>

#include <sstream>

#include "mip/solver/solver.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/env.h"

namespace {

class VoraxMultiObj : public ::testing::Test {
 protected:
  void SetUp() override {
    s->setOut(log);
    x = s->makeCol(nullptr, 0, 10, 2, nullptr);
    y = s->makeCol(nullptr, 0, 10, 2, nullptr);
    int* r = s->makeRow(nullptr, -1e30, 10, nullptr);
    QorVoraxRow(s, r).add(1.0, x);
    QorVoraxRow(s, r).add(1.0, y);
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  // Priority 2: min -x - y (fill the row); priority 1: min x.
  void twoLevels() {
    s->setNumObjs(2);
    QorCarray<double> v1, v2;
    QorCarray<int*> c1, c2;
    v1.add(-1);
    v1.add(-1);
    c1.add(x);
    c1.add(y);
    v2.add(1);
    c2.add(x);
    s->setMultiObj(0, v1, c1, 0, 1, 2, 0, 0);
    s->setMultiObj(1, v2, c2, 0, 1, 1, 0, 0);
  }
  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
  int* x = nullptr;
  int* y = nullptr;
};

TEST_F(VoraxMultiObj, PrioritiesAreSolvedInOrder) {
  try {
    twoLevels();
  } catch (const QorVorax::Exception& e) {
    GTEST_SKIP() << "library without multiple objectives: " << e.getMessage();
  }
  ASSERT_TRUE(s->isMultiObj());
  EXPECT_EQ(s->getNumPrios(), 2);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getColValue(x), 0, 1e-6);
  EXPECT_NEAR(s->getColValue(y), 10, 1e-6);
  // What each level gave, by the codes the scripts use.
  ASSERT_EQ(s->getMultiObjNsolves(), 2);
  EXPECT_EQ(s->getMultiObjSubStatus(0), QorAlgorithm::Optimal);
  EXPECT_EQ(s->getMultiObjSubStatus(1), QorAlgorithm::Optimal);
  EXPECT_EQ(s->getMultiObjSubVoraxStatus(1), 1);
  EXPECT_NEAR(s->getMultiObjInfo(QorVorax::MultiObjObjValue, 0), -10, 1e-6);
  EXPECT_NEAR(s->getMultiObjInfo(QorVorax::MultiObjObjValue, 1), 0, 1e-6);
  EXPECT_EQ(s->getMultiObjInfo(QorVorax::MultiObjPriority, 0), 2);
  EXPECT_EQ(s->getMultiObjInfo(QorVorax::MultiObjPriority, 1), 1);
  EXPECT_GE(s->getMultiObjInfo(QorVorax::MultiObjNiterations, 0), 0);
  EXPECT_THROW(s->getMultiObjSubStatus(2), QorVorax::Exception);
}

TEST_F(VoraxMultiObj, ParameterSetsMustMatchThePriorities) {
  try {
    twoLevels();
  } catch (const QorVorax::Exception& e) {
    GTEST_SKIP() << "library without multiple objectives: " << e.getMessage();
  }
  QorVorax::ParameterSet p(env);
  p.getImpl()->setParam(QorVorax::TiLim, 100.0);
  QorVorax::ParameterSetI* three[3] = {p.getImpl(), nullptr, p.getImpl()};
  try {
    s->solve(three, 3, true);
    FAIL() << "no exception";
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), 1003);
    EXPECT_STREQ(e.getMessage(), "the length of paramsets (3) must be equalto the number of priorities (2)");
  }
  QorVorax::ParameterSetI* two[2] = {nullptr, p.getImpl()};
  EXPECT_TRUE(s->solve(two, 2, true));
  EXPECT_NEAR(s->getColValue(y), 10, 1e-6);
  p.end();
}

}  // namespace

namespace {

TEST(VoraxHandle, InstallsAndRemovesInOrderOnce) {
  QorEnv env;
  {
    QorVorax vorax(env);
    QorVoraxI* s = vorax.getImpl();
    {
      QorAbstractHandle h(s);
      h.init(4);
      h.init(1);
      EXPECT_EQ(h.installed, 5);
      EXPECT_NE(env.getImpl()->getDeleter(), nullptr);
      EXPECT_EQ(h.deleterInstalled, 1);
      // A parameter changed for the run comes back at the end.
      int before = s->getParam(QorVorax::Threads);
      VRXLsetintparam(s->getVoraxEnv(), VRXPARAM_Threads, before + 3);
      h.undoParam(VRXPARAM_Threads, before);
      h.finit();
      EXPECT_EQ(h.installed, 0);
      EXPECT_EQ(env.getImpl()->getDeleter(), nullptr);
      EXPECT_EQ(s->getParam(QorVorax::Threads), before);
      h.finit();  // a second finit does nothing
      EXPECT_EQ(h.nUndo, 0);
    }
    {
      // With a deleter already there, the handle installs none and removes none.
      s->setEmptyDeleter(0);
      QorBaseDeleterI* d = env.getImpl()->getDeleter();
      {
        QorAbstractHandle h(s);
        h.init(4);
        EXPECT_EQ(h.installed, 4);
        EXPECT_EQ(h.deleterInstalled, 0);
      }
      EXPECT_EQ(env.getImpl()->getDeleter(), d);
      s->unsetDeleter();
    }
    vorax.end();
  }
  env.end();
}

TEST(VoraxMutexTest, LocksAndUnlocks) {
  QorVoraxMutex m(0);
  EXPECT_EQ(m.lock(), 0);
  EXPECT_EQ(m.unlock(), 0);
}

}  // namespace

namespace {

vrxenv* failingOpener(const char*, int, char**, int* status) {
  *status = VRXERR_NO_MEMORY;
  return nullptr;
}

TEST(VoraxConstruct, AFailedOpeningLeavesTheHandleEmpty) {
  QorEnv env;
  QorVorax h(static_cast<QorVoraxI*>(nullptr));
  try {
    h.construct(env.getImpl(), &failingOpener, nullptr, 0, nullptr, nullptr);
    FAIL() << "no exception";
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), VRXERR_NO_MEMORY);
    EXPECT_NE(e.getMessage(), nullptr);
  }
  EXPECT_EQ(h.getImpl(), nullptr);
  env.end();
}

}  // namespace
