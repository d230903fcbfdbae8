// Conflicts and relaxations asked of the solver object over extracted models.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

QorNumExprArg ex(QorNumVar v) { return QorNumExprArg(v.getImpl()); }

// x, y >= 0 with need: x + y >= 10, capX: x <= 3, capY: y <= 4, loose: x - y <= 100.
class SolverConflict : public ::testing::Test {
protected:
  void SetUp() override {
    vorax.getImpl()->setOut(log);
    need = ex(x) + ex(y) >= 10.0;
    capX = ex(x) <= 3.0;
    capY = ex(y) <= 4.0;
    loose = ex(x) - ex(y) <= 100.0;
    model.add(QorObjective(env, ex(x) + 2.0 * ex(y), QorObjective::Minimize));
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  void extractAll() {
    for (QorRange* r : {&need, &capX, &capY, &loose}) model.add(*r);
    vorax.extract(model);
  }
  QorConstraintArray array(std::initializer_list<QorConstraint> cs) {
    QorConstraintArray a(env, 0);
    for (const QorConstraint& c : cs) a.add(QorExtractable(c.getImpl()));
    return a;
  }
  QorNumArray ones(long n) {
    QorNumArray a(env, n);
    for (long i = 0; i < n; ++i) a[i] = 1.0;
    return a;
  }

  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
  QorModel model{env};
  QorNumVar x{env, 0, 1e20, QORFLOAT, "x"};
  QorNumVar y{env, 0, 1e20, QORFLOAT, "y"};
  QorRange need, capX, capY, loose;
};

TEST_F(SolverConflict, CandidatesInAnyOrderAreFoundByTheirGroup) {
  extractAll();
  QorConstraintArray cts = array({loose, capY, need, capX});
  ASSERT_TRUE(s->refineConflict(cts, ones(4)));
  EXPECT_EQ(QorVorax::ConflictMinimal, s->getVoraxStatus());
  EXPECT_EQ(QorVorax::ConflictMember, s->getConflict(need.getImpl()));
  EXPECT_EQ(QorVorax::ConflictMember, s->getConflict(capX.getImpl()));
  EXPECT_EQ(QorVorax::ConflictMember, s->getConflict(capY.getImpl()));
  EXPECT_EQ(QorVorax::ConflictExcluded, s->getConflict(loose.getImpl()));
  QorCarray<int> statuses;
  s->getConflict(statuses, cts);
  ASSERT_EQ(4, statuses.num);
  EXPECT_EQ((std::vector<int>{-1, 3, 3, 3}), std::vector<int>(statuses.data, statuses.data + 4));
  // a constraint that was no candidate is unknown to the refinement
  QorConstraintArray three = array({need, capX, capY});
  ASSERT_TRUE(s->refineConflict(three, ones(3)));
  EXPECT_THROW(s->getConflict(loose.getImpl()), QorVorax::UnknownExtractableException);
}

// Constraints that are no candidates stay in the problem throughout.
TEST_F(SolverConflict, OnlyCandidatesAreLeftOut) {
  extractAll();
  ASSERT_TRUE(s->refineConflict(array({need, capX, loose}), ones(3)));
  EXPECT_EQ(QorVorax::ConflictMember, s->getConflict(need.getImpl()));
  EXPECT_EQ(QorVorax::ConflictMember, s->getConflict(capX.getImpl()));
  EXPECT_EQ(QorVorax::ConflictExcluded, s->getConflict(loose.getImpl()));
}

TEST_F(SolverConflict, AFeasibleProblemHasNoConflict) {
  for (QorRange* r : {&need, &capX, &loose}) model.add(*r);
  vorax.extract(model);
  EXPECT_FALSE(s->refineConflict(array({need, capX, loose}), ones(3)));
  EXPECT_EQ(QorVorax::ConflictFeasible, s->getVoraxStatus());
}

// A conjunction is one group: its two rows are in or out together.
TEST_F(SolverConflict, AConjunctionIsOneCandidate) {
  QorAnd caps = capX && capY;
  model.add(need);
  model.add(caps);
  model.add(loose);
  vorax.extract(model);
  ASSERT_TRUE(s->refineConflict(array({need, caps, loose}), ones(3)));
  EXPECT_EQ(QorVorax::ConflictMember, s->getConflict(caps.getImpl()));
  EXPECT_EQ(QorVorax::ConflictExcluded, s->getConflict(loose.getImpl()));
}

TEST_F(SolverConflict, BoundFormRelaxesTheCheapestSideThenOptimises) {
  extractAll();
  QorExtractableArray rngs(env, 0);
  for (QorRange* r : {&need, &capX, &capY}) rngs.add(QorExtractable(r->getImpl()));
  // need may move down (preference 1), capY up at half the price: y = 7.
  QorNumArray lower(env, 3, 1.0, 0.0, 0.0), upper(env, 3, 0.0, 1.0, 2.0);
  ASSERT_TRUE(s->feasOpt(rngs, lower, upper, QorExtractableArray(), QorNumArray(), QorNumArray()));
  EXPECT_EQ(QorVorax::OptimalRelaxedSum, s->getVoraxStatus());
  EXPECT_NEAR(3, s->getValue(x.getImpl()), 1e-6);
  EXPECT_NEAR(7, s->getValue(y.getImpl()), 1e-6);
  EXPECT_NEAR(10, s->getAX(need.getImpl()), 1e-6);
  EXPECT_NEAR(0, s->getInfeasibility(need.getImpl()), 1e-6);
  EXPECT_NEAR(-3, s->getInfeasibility(capY.getImpl()), 1e-6);  // 3 above its upper end
}

// Only an equality's upper side may move: it becomes a range of width 0.
TEST_F(SolverConflict, AnEqualityRelaxedOnOneSideBecomesARange) {
  QorRange pin = ex(x) == 2.0;
  QorRange floor = ex(x) >= 5.0;
  model.add(pin);
  model.add(floor);
  vorax.extract(model);
  QorExtractableArray rngs(env, 0);
  rngs.add(QorExtractable(pin.getImpl()));
  QorNumArray lower(env, 1, 0.0), upper(env, 1, 1.0);
  ASSERT_TRUE(s->feasOpt(rngs, lower, upper, QorExtractableArray(), QorNumArray(), QorNumArray()));
  EXPECT_NEAR(5, s->getValue(x.getImpl()), 1e-6);
  char sense = 0;
  int row = *s->getConIndexOrException(pin.getImpl());
  ASSERT_EQ(0, VRXLgetsense(s->getVoraxEnv(), s->getVoraxLP(), &sense, row, row));
  EXPECT_EQ('R', sense);
  // with the lower side alone nothing helps
  upper[0] = 0.0;
  lower[0] = 1.0;
  EXPECT_FALSE(s->feasOpt(rngs, lower, upper, QorExtractableArray(), QorNumArray(), QorNumArray()));
}

TEST_F(SolverConflict, VariableBoundsRelaxByColumn) {
  extractAll();
  QorExtractableArray vars(env, 0);
  vars.add(QorExtractable(x.getImpl()));
  // x's upper bound is infinite: capX and the others stay hard, so nothing can move.
  EXPECT_FALSE(s->feasOpt(QorExtractableArray(), QorNumArray(), QorNumArray(), vars, QorNumArray(env, 1, 1.0),
                          QorNumArray(env, 1, 1.0)));
}

TEST_F(SolverConflict, GroupFormRelaxesALogicalConstraint) {
  QorNumVar z(env, 0, 1, QORINT, "z");
  QorConstraint rule = QorIfThen(env, ex(z) >= 1.0, ex(x) >= 8.0);
  QorRange want = ex(z) >= 1.0;
  model.add(capX);
  model.add(rule);
  model.add(want);
  vorax.extract(model);
  QorConstraintArray cts = array({rule, want});
  ASSERT_TRUE(s->feasOpt(cts, QorNumArray(env, 2, 1.0, 0.0)));
  EXPECT_EQ(QorVorax::OptimalRelaxedSum, s->getVoraxStatus());
  // the rule is an indicator constraint of the problem
  QorCarray<int> indices;
  QorCarray<char> types;
  s->fillGroup(rule.getImpl(), indices, types, 0);
  ASSERT_EQ(1, types.num);
  EXPECT_EQ(6, types[0]);
  EXPECT_NEAR(1, s->getValue(z.getImpl()), 1e-6);  // want and capX stay hard
  EXPECT_LE(s->getValue(x.getImpl()), 3 + 1e-6);
  EXPECT_GT(std::fabs(s->getInfeasibility(rule.getImpl())), 1e-6);
}

}  // namespace
