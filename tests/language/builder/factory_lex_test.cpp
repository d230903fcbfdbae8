#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "factory_fixture.h"
#include "language/builder/lexicographic.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

using factorytest::FactoryTest;

namespace {

QorIntArray ints(QorEnv env, std::vector<long> values) {
  QorIntArray a(env, 0);
  for (long v : values) a.add(v);
  return a;
}

QorNumArray nums(QorEnv env, std::vector<double> values) {
  QorNumArray a(env, 0);
  for (double v : values) a.add(v);
  return a;
}

double numParam(const QorVorax::ParameterSet& set, QorVorax::NumParam id, QorVoraxI* solver) {
  // Read back through a solver: apply the set, then ask the solver.
  set.getImpl()->applyTo(solver);
  return solver->getParam(id);
}

class LexLimits : public FactoryTest {
protected:
  void SetUp() override { solver()->setOut(log); }
  ~LexLimits() override { vorax.end(); }
  QorVoraxI* solver() const { return vorax.getImpl(); }
  std::ostringstream log;
  QorVorax vorax{env};
};

TEST_F(LexLimits, NoLimitsNoParameterSets) {
  EXPECT_EQ(getLexTimeLimits(solver()).getImpl(), nullptr);
  EXPECT_EQ(getLexGapLimits(solver()).getImpl(), nullptr);
  EXPECT_FALSE(getLexParameters(solver()).has_value());
}

TEST_F(LexLimits, OneParameterSetPerLevel) {
  const double defaultTime = solver()->getParam(QorVorax::TiLim);
  setLexTimeLimits(solver(), ints(env, {10, 20}));
  setLexGapLimits(solver(), nums(env, {0.01, 0.05}));
  auto sets = getLexParameters(solver());
  ASSERT_TRUE(sets.has_value());
  ASSERT_EQ(sets->size(), 2u);
  EXPECT_DOUBLE_EQ(numParam((*sets)[0], QorVorax::TiLim, solver()), 10.0);
  EXPECT_DOUBLE_EQ(numParam((*sets)[0], QorVorax::EpGap, solver()), 0.01);
  EXPECT_DOUBLE_EQ(numParam((*sets)[1], QorVorax::TiLim, solver()), 20.0);
  EXPECT_DOUBLE_EQ(numParam((*sets)[1], QorVorax::EpGap, solver()), 0.05);
  for (auto& s : *sets) s.end();
  (void)defaultTime;
}

TEST_F(LexLimits, GapLimitsAloneSetOnlyTheGap) {
  setLexGapLimits(solver(), nums(env, {0.1, 0.2, 0.3}));
  const double time = solver()->getParam(QorVorax::TiLim);
  auto sets = getLexParameters(solver());
  ASSERT_TRUE(sets.has_value());
  ASSERT_EQ(sets->size(), 3u);
  EXPECT_DOUBLE_EQ(numParam((*sets)[2], QorVorax::EpGap, solver()), 0.3);
  EXPECT_DOUBLE_EQ(solver()->getParam(QorVorax::TiLim), time);
  for (auto& s : *sets) s.end();
}

TEST_F(LexLimits, MismatchedLimitsRefuseToSolve) {
  setLexTimeLimits(solver(), ints(env, {1, 2}));
  setLexGapLimits(solver(), nums(env, {0.1, 0.2, 0.3}));
  try {
    voraxSolve(solver());
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "Problem setting the lex parameters.");
  }
}

TEST_F(LexLimits, PropertiesRefuseCloningAndReplaceEachOther) {
  setLexTimeLimits(solver(), ints(env, {1}));
  setLexTimeLimits(solver(), ints(env, {4, 5}));
  EXPECT_EQ(getLexTimeLimits(solver()).getSize(), 2);
  QorNamedPropertyI* p = solver()->getProperty("TimeLimits");
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->getName(), "TimeLimits");
  try {
    p->makeClone(QorMemoryManager(e()->getGeneralAllocator()));
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "can not clone this property");
  }
}

// A small model built through the factory and extracted into the solver.
class LexSolve : public LexLimits {
protected:
  // max 3x + 2y st x + y <= 4, x + 3y <= 6, x <= 3.
  void buildModel() {
    QorModel model(env);
    auto n = [&](long v) { return f().getLiteralNum(QorKalValue::Long(v)); };
    x = f().numVar(0, 3, false, "x");
    y = f().numVar(0, 1e20, false, "y");
    model.add(f().le(f().plus(x, y), n(4)));
    model.add(f().le(f().plus(x, f().mult(n(3), y)), n(6)));
    model.add(f().objective(f().plus(f().mult(n(3), x), f().mult(n(2), y)), QorObjectiveI::Maximize, "obj"));
    vorax.extract(model);
    modelI = model.getImpl();
  }
  ~LexSolve() override {
    if (modelI) modelI->end();
    f().endAll();
  }
  QorNumVarI* x = nullptr;
  QorNumVarI* y = nullptr;
  QorModelI* modelI = nullptr;
};

TEST_F(LexSolve, WithoutLimitsItIsThePlainSolve) {
  buildModel();
  ASSERT_TRUE(voraxSolve(solver()));
  EXPECT_NEAR(solver()->getObjValue(), 11, 1e-6);
  EXPECT_NEAR(solver()->getValue(x), 3, 1e-6);
  EXPECT_NEAR(solver()->getValue(y), 1, 1e-6);
}

TEST_F(LexSolve, AnEmptyLimitArrayAsksForTheMultiObjectiveSolve) {
  buildModel();
  setLexTimeLimits(solver(), ints(env, {}));
  // A single objective takes no parameter sets.
  EXPECT_THROW(voraxSolve(solver()), QorVorax::Exception);
}

TEST_F(LexSolve, LevelsSolveInPriorityOrderWithTheirLimits) {
  buildModel();
  // Two levels straight on the solver, under the model's maximising sense:
  // first fill x + y, then the least x (the largest -x).
  try {
    solver()->setNumObjs(2);
  } catch (const QorVorax::Exception& ex) {
    GTEST_SKIP() << "library without multiple objectives: " << ex.getMessage();
  }
  int* cx = solver()->getVarIndexOrException(x);
  int* cy = solver()->getVarIndexOrException(y);
  QorCarray<double> v1, v2;
  QorCarray<int*> c1, c2;
  v1.add(1);
  v1.add(1);
  c1.add(cx);
  c1.add(cy);
  v2.add(-1);
  c2.add(cx);
  solver()->setMultiObj(0, v1, c1, 0, 1, 2, 0, 0);
  solver()->setMultiObj(1, v2, c2, 0, 1, 1, 0, 0);
  setLexTimeLimits(solver(), ints(env, {100, 100}));
  setLexGapLimits(solver(), nums(env, {0.0, 0.0}));
  ASSERT_TRUE(voraxSolve(solver()));
  EXPECT_NEAR(solver()->getValue(x) + solver()->getValue(y), 4, 1e-6);
  EXPECT_NEAR(solver()->getValue(x), 3, 1e-6);
}

}  // namespace
