// MIP starts of the solver object in terms of modelling variables.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

class VoraxMIPStarts : public ::testing::Test {
 protected:
  void SetUp() override {
    s->setOut(log);
    x = QorNumVar(env, 0, 10, QORINT, "x");
    y = QorNumVar(env, 0, 10, QORINT, "y");
    z = QorNumVar(env, 0, 10, QORINT, "z");
    model.add(QorNumExprArg(x.getImpl()) + QorNumExprArg(y.getImpl()) + QorNumExprArg(z.getImpl()) <= 12);
    model.add(QorObjective(env, 3.0 * QorNumExprArg(x.getImpl()) + 2.0 * QorNumExprArg(y.getImpl()),
                           QorObjective::Maximize));
    vorax.extract(model);
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  QorNumVarArray vars(std::initializer_list<QorNumVar> vs) {
    QorNumVarArray a(env, 0);
    for (const QorNumVar& v : vs) a.add(v);
    return a;
  }
  QorNumArray nums(std::initializer_list<double> w) {
    QorNumArray a(env, 0);
    for (double v : w) a.add(v);
    return a;
  }
  QorEnv env;
  std::ostringstream log;
  QorModel model{env};
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
  QorNumVar x, y, z;
};

TEST_F(VoraxMIPStarts, StartsAreNumberedNamedAndReadBack) {
  EXPECT_EQ(s->addMIPStart(vars({x}), nums({4}), QorVorax::MIPStartCheckFeas, "onlyX"), 0);
  EXPECT_EQ(s->addMIPStart(vars({x, y}), nums({1, -std::numeric_limits<double>::infinity()}),
                           QorVorax::MIPStartRepair, nullptr),
            1);
  EXPECT_EQ(s->getNMIPStarts(), 2);
  EXPECT_STREQ(s->getMIPStartName(0), "onlyX");
  EXPECT_EQ(s->getMIPStartIndex("onlyX"), 0);

  QorNumArray values(env, 0);
  QorBoolArray isSet(env, 0);
  EXPECT_EQ(s->getMIPStart(0, vars({x, y, z}), values, isSet), QorVorax::MIPStartCheckFeas);
  ASSERT_EQ(values.getSize(), 3);
  EXPECT_EQ(values[0], 4);
  EXPECT_EQ(isSet[0], 1);
  EXPECT_EQ(values[1], 0);
  EXPECT_EQ(isSet[1], 0);
  EXPECT_EQ(isSet[2], 0);
  // only +inf means no value: -inf is a value
  EXPECT_EQ(s->getMIPStart(1, vars({y}), values, isSet), QorVorax::MIPStartRepair);
  EXPECT_EQ(isSet[0], 1);
  // an empty array still gives the effort level
  EXPECT_EQ(s->getMIPStart(1, QorNumVarArray(env, 0), values, isSet), QorVorax::MIPStartRepair);
}

TEST_F(VoraxMIPStarts, ChangesReplaceTheNamedValuesAndOptionallyTheEffort) {
  s->addMIPStart(vars({x}), nums({4}), QorVorax::MIPStartCheckFeas, nullptr);
  s->changeMIPStart(0, vars({y}), nums({7}));
  QorNumArray values(env, 0);
  QorBoolArray isSet(env, 0);
  // a change replaces the values it names and keeps the others
  EXPECT_EQ(s->getMIPStart(0, vars({x, y}), values, isSet), QorVorax::MIPStartCheckFeas);
  EXPECT_EQ(values[0], 4);
  EXPECT_EQ(values[1], 7);
  s->changeMIPStart(0, vars({y}), nums({6}), QorVorax::MIPStartSolveMIP);
  EXPECT_EQ(s->getMIPStart(0, vars({y}), values, isSet), QorVorax::MIPStartSolveMIP);
  EXPECT_EQ(values[0], 6);
}

TEST_F(VoraxMIPStarts, DeletionsStopAtTheLastStart) {
  for (int k = 0; k < 3; ++k) s->addMIPStart(vars({x}), nums({(double)k}), QorVorax::MIPStartAuto, nullptr);
  s->deleteMIPStarts(1, 1000);
  EXPECT_EQ(s->getNMIPStarts(), 1);
  s->addMIPStart(vars({x}), nums({1}), QorVorax::MIPStartAuto, nullptr);
  s->deleteMIPStarts(0, 1L << 40);
  EXPECT_EQ(s->getNMIPStarts(), 0);
}

TEST_F(VoraxMIPStarts, AStartOfAVariableOutsideTheProblemIsRefused) {
  QorNumVar outside(env, 0, 1, QORINT, "outside");
  EXPECT_THROW(s->addMIPStart(vars({outside}), nums({1}), QorVorax::MIPStartAuto, nullptr),
               QorAlgorithm::NotExtractedException);
  EXPECT_EQ(s->getNMIPStarts(), 0);
  // read back, it is simply not set
  s->addMIPStart(vars({x}), nums({2}), QorVorax::MIPStartAuto, nullptr);
  QorNumArray values(env, 0);
  QorBoolArray isSet(env, 0);
  s->getMIPStart(0, vars({outside, x}), values, isSet);
  EXPECT_EQ(isSet[0], 0);
  EXPECT_EQ(isSet[1], 1);
}

TEST_F(VoraxMIPStarts, AFeasibleStartLeavesTheOptimumUnchanged) {
  s->addMIPStart(vars({x, y, z}), nums({0, 0, 0}), QorVorax::MIPStartCheckFeas, nullptr);
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 34, 1e-6);  // x = 10, y = 2
}

}  // namespace
