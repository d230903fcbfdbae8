// The strategy manager's small goals and its link to propagation: silent
// instantiation, the objective range goal, the impact-probing goal that
// leaves no trace, the displays, and the change demons of the linking
// constraint.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/floats/float_exp.h"
#include "engine/core/manager/objective.h"
#include "engine/search/engine_state.h"
#include "engine/search/impact/impact_estimator.h"
#include "engine/search/impact/impact_records.h"
#include "engine/search/manager_goals.h"
#include "engine/search/strategy_manager.h"
#include "search_test_support.h"

namespace {

using kal_test::Domain;
using kal_test::SearchStore;

TEST(SilentInstantiate, TriesTheValuesInOrderWithoutCountingFails) {
  SearchStore s(std::vector<Domain>{{3, 5, 8}});
  QacZTRManagerI* m = s.m();
  EXPECT_EQ(kal_test::Show(s.solutions(QacSilentInstantiate(m, s.vars[0]))), "(3)(5)(8)");
  EXPECT_EQ(m->getNumberOfFails(), 0);

  // Bound already: one success, no choice point.
  SearchStore b(std::vector<Domain>{{4}});
  EXPECT_EQ(kal_test::Show(b.solutions(QacSilentInstantiate(b.m(), b.vars[0]))), "(4)");
  EXPECT_EQ(b.m()->getNumberOfChoicePoints(), 0);
}

TEST(SilentGoals, SetAndRemoveThroughTheVariable) {
  SearchStore s({{0, 1, 2}, {0, 1, 2}});
  s.m()->add(QacLe(s.vars[0], s.vars[1]), nullptr);
  QacZTRManagerI* m = s.m();
  EXPECT_EQ(kal_test::Show(s.solutions(QacAnd(QacSilentRemoveValue(m, s.vars[1], 2), QacSilentSetValue(m, s.vars[0], 1),
                                              QacSilentInstantiate(m, s.vars[1])))),
            "(1 1)");
}

// A one- or two-criteria objective over an expression, for the range goal.
class TestObjective : public QacObjective {
public:
  TestObjective(QacZTRManagerI* m, Direction direction, long n)
      : QacObjective(Simple, direction, n, kIntegers), _m(m) {}
  QacZTRManagerI* getManager() const override { return _m; }
  QacObjectiveValue getMax(QacAllocator*) const override { return QacObjectiveValue(this, getNbCriteria()); }
  QacZTRConstraintI* getUBCut(const QacObjectiveValue&) const override { return nullptr; }
  QacZTRConstraintI* getImprovingCut(const QacObjectiveValue&) const override { return nullptr; }

private:
  static constexpr bool kIntegers[2] = {true, true};
  QacZTRManagerI* _m;
};

TEST(SMFixObjRange, NarrowsTheObjectiveAndWritesBackItsPropagatedBounds) {
  struct Case {
    const char* name;
    QacObjective::Direction direction;
    long criteria;
    double lo, hi;              // asked, minimisation form
    long xMin, xMax;            // the expression afterwards
    double loAfter, hiAfter;    // written back
  };
  // x in [0, 10] with y = x - 3 in [0, 10]: x >= 3 by propagation.
  const std::vector<Case> cases = {
      {"minimise", QacObjective::Minimize, 1, 1, 7, 3, 7, 3, 7},
      {"maximise", QacObjective::Maximize, 1, -9, -4, 4, 9, -9, -4},
      {"two criteria", QacObjective::Minimize, 2, 1, 7, 3, 10, 1, 7},
  };
  for (const Case& c : cases) {
    SearchStore s({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
    QacZTRManagerI* m = s.m();
    m->add(QacLeOffsetCt(s.vars[1], s.vars[0], -3), nullptr);
    m->add(QacLeOffsetCt(s.vars[0], s.vars[1], 3), nullptr);
    TestObjective objective(m, c.direction, c.criteria);
    QacObjectiveValue lo(&objective, c.criteria), hi(&objective, c.criteria);
    lo[0] = c.lo, hi[0] = c.hi;
    bool checked = false;
    m->solve(QacAnd(QacSMFixObjRange(m, &objective, s.vars[0], &lo, &hi), kal_test::goal(m, [&]() -> QacZTRGoalI* {
                      EXPECT_EQ(s.vars[0]->getMin(), c.xMin) << c.name;
                      EXPECT_EQ(s.vars[0]->getMax(), c.xMax) << c.name;
                      checked = true;
                      return nullptr;
                    })),
             1);
    EXPECT_TRUE(checked) << c.name;
    EXPECT_EQ(lo[0], c.loAfter) << c.name;
    EXPECT_EQ(hi[0], c.hiAfter) << c.name;
  }
}

TEST(InternalInitializeImpactGoal, ProbesThenFailsLeavingTheDomains) {
  SearchStore s({{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}});
  QacZTRManagerI* m = s.m();
  // z in {2, 3} different from x and from y > x: only the probe x = 2 fails.
  m->add(QacGt(s.vars[1], s.vars[0]), nullptr);
  m->add(QacNeq(s.vars[2], s.vars[0]), nullptr);
  m->add(QacNeq(s.vars[2], s.vars[1]), nullptr);
  m->add(QacNeqCst(s.vars[2], 0), nullptr);
  m->add(QacNeqCst(s.vars[2], 1), nullptr);
  QacGoalEngineState state(m);
  QacStrategyManagerI sm(&state);
  state.setStrategyManager(&sm);
  sm.initializeModelVars(nullptr, 3, nullptr, s.vars.data());
  // Without an estimator it only fails.
  EXPECT_FALSE(m->solve(QacInternalInitializeImpactGoal(m, &sm, 10), 1));
  QacIntImpactEstimator estimator(&sm);
  estimator.initialize(s.array());
  sm.setImpactEstimator(&estimator);
  EXPECT_FALSE(m->solve(QacInternalInitializeImpactGoal(m, &sm, 10), 1));
  EXPECT_EQ(s.vars[0]->getSize(), 3);  // the probe's removal went with the goal
  EXPECT_EQ(estimator.getNumberOfFails(s.vars[0], 2), 1);
  sm.setImpactEstimator(nullptr);
}

TEST(ManagerDisplays, DomainsAndObjectiveBounds) {
  SearchStore s(std::vector<Domain>{{1, 2}, {4}});
  QacZTRManagerI* m = s.m();
  QacGoalEngineState state(m);
  QacStrategyManagerI sm(&state);
  sm.initializeModelVars(nullptr, 2, nullptr, s.vars.data());
  std::ostringstream domains;
  EXPECT_TRUE(m->solve(QacStrategyManagerDisplayDomains(m, &sm, domains), 1));
  std::ostringstream first, second;
  s.vars[0]->display(first);
  s.vars[1]->display(second);
  EXPECT_EQ(domains.str(), " Integer Variables \n 0 : " + first.str() + "\n 1 : " + second.str() +
                               "\n Floatting-point Variables \n Scheduling Variables \n");
  std::ostringstream bounds;
  bounds.precision(3);
  EXPECT_TRUE(m->solve(DisplayObjGoal(m, s.vars[0], bounds), 1));
  EXPECT_EQ(bounds.str(), "1.00000000000000000000..2.00000000000000000000\n");
  EXPECT_EQ(bounds.precision(), 3);
}

// The linking constraint's demons tell the impact estimator of every domain
// change of a model variable; the constraint is made once per branch.
TEST(LinkingConstraint, ChangeDemonsReachTheEstimatorAndGoOnBacktrack) {
  SearchStore s(std::vector<Domain>{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}});
  QacZTRManagerI* m = s.m();
  QacGoalEngineState state(m);
  QacStrategyManagerI sm(&state);
  state.setStrategyManager(&sm);
  sm.initializeModelVars(nullptr, 1, nullptr, s.vars.data());
  QacIntImpactEstimator estimator(&sm);
  estimator.initialize(s.array());
  sm.setImpactEstimator(&estimator);
  QacZTRIntVarI* x = s.vars[0];
  // Each value measured once: a rest of 1/10 each, cached.
  for (long v = 0; v < 10; ++v)
    m->solve(kal_test::goal(m,
                            [&, v]() -> QacZTRGoalI* {
                              sm.setValue(x, v);
                              return nullptr;
                            }),
             1);
  estimator.getImpact(x);
  QacIntVarImpact* r = estimator.getVarImpact(x);
  ASSERT_TRUE(r && r->isRestValid());
  bool checked = false;
  QacStrategyManagerCtI* ct = nullptr;
  m->solve(QacAnd(kal_test::goal(m,
                                 [&]() -> QacZTRGoalI* {
                                   ct = sm.initializeLinkingConstraint();
                                   EXPECT_EQ(sm.initializeLinkingConstraint(), ct);
                                   return nullptr;
                                 }),
                  kal_test::goal(m,
                                 [&]() -> QacZTRGoalI* {
                                   EXPECT_EQ(sm.getLinkingConstraint(), ct);
                                   x->setRange(1, 8);  // the demon drops the cached rest
                                   EXPECT_FALSE(r->isRestValid());
                                   checked = true;
                                   return nullptr;
                                 })),
           1);
  EXPECT_TRUE(checked);
  EXPECT_EQ(sm.getLinkingConstraint(), nullptr);
  sm.setImpactEstimator(nullptr);
}

}  // namespace

namespace {

// Float variables are finished by splitting when RestartFloatGoal is 1, and
// only checked otherwise.
TEST(FinalizingGoal, SplitsOrChecksTheFloatVariables) {
  for (long split : {1L, 0L}) {
    SearchStore s(std::vector<Domain>{{0, 1}});
    QacZTRManagerI* m = s.m();
    QacGoalEngineState state(m);
    QacStrategyManagerI sm(&state);
    state.getParameters().RestartFloatGoal = split;
    auto* a = new (m) QacZTRFloatVarArrayI(m, 1);
    QacZTRFloatExpI* x = QacZTRNewFloatVar(m, 0, 1);
    a->_elements[0] = x;
    sm.setFloatVars(QacZTRFloatVarArray(a));
    if (split) {
      QacZTRSearchI* search = m->startSearch(sm.getFinalizingGoal(nullptr));
      ASSERT_TRUE(search->next());
      EXPECT_TRUE(x->isBound());
      search->endSearch();
    } else {
      EXPECT_THROW(m->solve(sm.getFinalizingGoal(QacSilentSetValue(m, s.vars[0], 1)), 1), QacException);
    }
  }
}

}  // namespace
