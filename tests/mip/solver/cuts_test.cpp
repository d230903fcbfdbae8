// User cuts and lazy constraints handed to the library's pools.
#include <gtest/gtest.h>

#include <sstream>

#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

class VoraxCuts : public ::testing::Test {
 protected:
  void SetUp() override {
    s->setOut(log);
    x = QorNumVar(env, 0, 10, QORINT, "x");
    y = QorNumVar(env, 0, 10, QORINT, "y");
    inModel = QorConstraint(ex(x) - ex(y) <= 8);
    model.add(inModel);
    model.add(QorObjective(env, ex(x) + ex(y), QorObjective::Maximize));
    vorax.extract(model);
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  static QorNumExprArg ex(const QorNumVar& v) { return QorNumExprArg(v.getImpl()); }
  QorEnv env;
  std::ostringstream log;
  QorModel model{env};
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
  QorNumVar x, y;
  QorConstraint inModel;
};

TEST_F(VoraxCuts, LazyConstraintsCutTheOptimum) {
  EXPECT_FALSE(s->hasLazyConstraints());
  s->addLazyConstraint(QorConstraint(ex(x) + ex(y) <= 5));
  EXPECT_TRUE(s->hasLazyConstraints());
  EXPECT_EQ(VRXLgetnumrows(s->getVoraxEnv(), s->getVoraxLP()), 1) << "the pool is no row of the problem";
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 5, 1e-9);
  s->clearLazyConstraints();
  EXPECT_FALSE(s->hasLazyConstraints());
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 20, 1e-9);
}

TEST_F(VoraxCuts, UserCutsGoToTheirPoolEveryTimeTheyAreAdded) {
  QorConstraint cut(2.0 * ex(x) + ex(y) <= 30);
  s->addUserCut(cut);
  s->addUserCut(cut);
  EXPECT_TRUE(s->hasUserCuts());
  EXPECT_EQ(VRXLgetnumusercuts(s->getVoraxEnv(), s->getVoraxLP()), 2);
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 20, 1e-9);
  s->clearUserCuts();
  EXPECT_FALSE(s->hasUserCuts());
}

TEST_F(VoraxCuts, CutsOutsideTheProblemOrAlreadyRowsAreRefused) {
  QorNumVar z(env, 0, 1, QORINT, "z");
  EXPECT_THROW(s->addUserCut(QorConstraint(ex(x) + ex(z) <= 3)), QorVorax::InvalidCutException);
  try {
    s->addLazyConstraint(inModel);
    FAIL() << "no exception";
  } catch (const QorVorax::ExtractedConstraintException& e) {
    EXPECT_EQ(e.extractable, inModel.getImpl());
  }
  EXPECT_FALSE(s->hasUserCuts());
  EXPECT_FALSE(s->hasLazyConstraints());
}

}  // namespace
