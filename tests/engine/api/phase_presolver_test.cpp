// The phase presolver over a solver's engine model: user phases polished
// against their variables, secondary phases by variable role, and the
// parameters that order or drop them.
#include "engine/search/phase_presolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/qorsolver.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/int_var_tags.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/objective.h"
#include "engine/model/phase_nodes.h"
#include "engine/model/var_nodes.h"
#include "modelling/env/env.h"

namespace {

class PhasePresolve : public ::testing::Test {
 protected:
  PhasePresolve() : cp(env), model(cp.getImpl()->getLayerModel()), tags(nullptr) {}
  ~PhasePresolve() override {
    user.reset();
    cp.end();
    env.end();
  }
  // A persistent variable, used by a constraint unless unused.
  QacLaObject* var(bool used = true) {
    QacLaObject* x = model->createPersistentIntVar(0, 3, 0, nullptr, nullptr);
    if (used) model->add(model->createDiff(x, model->createIntVar(0, 3, 0, nullptr)));
    return x;
  }
  QacLaObject* array(std::vector<QacLaObject*> xs) { return model->createIntExprArray(long(xs.size()), xs.data()); }
  QacLaSearchPhase* phase(QacLaObject* vars, QacLaObject* vc, QacLaObject* wc, const char* name = nullptr) {
    // Loaded phases stay in the model across the presolver's releases.
    QacLaObject* p = model->createIntegerSearchPhase(vars, vc, wc, name);
    model->makePersistent(p);
    return static_cast<QacLaSearchPhase*>(p);
  }
  // Runs the presolver over the user phases; the result phases by name
  // ("-" for an unnamed one) and "*" after an owned one.
  std::string run(std::vector<QacLaSearchPhase*> phases) {
    user.clear();
    for (QacLaSearchPhase* p : phases) user.add(p);
    presolver.setVarTags(&tags);
    // As before every search: the previous results go back first.
    presolver.release(model);
    presolver.presolve(model, &user);
    std::string out;
    for (long i = 0; i < presolver.getNbPhases(); ++i) {
      const char* name = model->getName(presolver.getPhase(i));
      out += std::string(out.empty() ? "" : " ") + (name ? name : "-") + (presolver.isOwned(i) ? "*" : "");
    }
    return out;
  }
  QacCPServiceEngineI* engine() const { return cp.getImpl()->getServiceEngine(); }
  std::vector<QacLaObject*> elements(const QacLaObject* array) {
    std::vector<QacLaObject*> out;
    for (long i = 0; array && i < array->getNbChildren(); ++i) out.push_back(array->getChild(i));
    return out;
  }

  QorEnv env;
  QorCP cp;
  QacLaModel* model;
  QacIntVarTags tags;
  QacSearchPhasePresolver presolver{engine()};
  QacZTRExtArray<QacLaSearchPhase*> user;
};

TEST_F(PhasePresolve, AnObjectiveVariableNamedByNoPhaseComesLast) {
  QacLaObject* x = var();
  QacLaObject* y = var();
  model->add(model->createObjective(1, x));
  EXPECT_EQ(run({}), "Secondary-Core+Referent* Objective-variables*");
  QacLaSearchPhase* last = presolver.getPhase(1);
  EXPECT_EQ(elements(last->getChild(0)), std::vector<QacLaObject*>{x});
  EXPECT_EQ(elements(presolver.getResultArray(QacSearchPhasePresolver::OtherIntVars)), std::vector<QacLaObject*>{x});
  EXPECT_EQ(elements(presolver.getResultArray(QacSearchPhasePresolver::ReferentAndCoreVars)),
            std::vector<QacLaObject*>{y});
  EXPECT_EQ(presolver.getSetTimesIndex(), -1);
  EXPECT_EQ(presolver.getRankIndex(), -1);
}

TEST_F(PhasePresolve, SecondaryPhasesFollowTheRolesAndTheirParameters) {
  QacLaObject* referent = var();
  QacLaObject* linking = var();
  QacLaObject* dependent = var();
  QacLaObject* auxiliary = var();
  QacLaObject* core = var();
  QacLaObject* unused = var(false);
  QacLaObject* objective = var();
  tags.tag(referent, QacIntVarTags::REFERENT);
  tags.tag(linking, QacIntVarTags::PIVOT);
  tags.tag(dependent, QacIntVarTags::DEPENDENT);
  tags.tag(auxiliary, QacIntVarTags::AUXILIARY);
  tags.tag(auxiliary, QacIntVarTags::REFERENT);  // the first rule wins
  model->add(model->createObjective(1, objective));
  struct Case {
    long referentFirst, dependentAfter, auxiliaryIsolated;
    const char* phases;
  } cases[] = {
      {0, 0, 0,
       "Secondary-Core+Referent* Secondary-Dependent* Secondary-Auxilliary* Secondary-Linking* Secondary-Unused* "
       "Objective-variables*"},
      {1, 1, 0,
       "Secondary-Referent* Secondary-Dependent* Secondary-Core* Secondary-Auxilliary* Secondary-Linking* "
       "Secondary-Unused* Objective-variables*"},
      {1, 0, 1,
       "Secondary-Referent* Secondary-Core* Secondary-Dependent* Secondary-Auxilliary+Linking* Secondary-Unused* "
       "Objective-variables*"},
  };
  for (const Case& c : cases) {
    engine()->setFastIntParameter(1143, c.referentFirst);
    engine()->setFastIntParameter(1144, c.dependentAfter);
    engine()->setFastIntParameter(1145, c.auxiliaryIsolated);
    EXPECT_EQ(run({}), c.phases);
  }
  // Referent variables come before core ones.
  EXPECT_EQ(elements(presolver.getResultArray(QacSearchPhasePresolver::ReferentAndCoreVars)),
            (std::vector<QacLaObject*>{referent, core}));
  EXPECT_EQ(elements(presolver.getResultArray(QacSearchPhasePresolver::OtherIntVars)),
            (std::vector<QacLaObject*>{linking, dependent, auxiliary, unused, objective}));
}

TEST_F(PhasePresolve, UserPhasesKeepTheirVariablesOutOfTheSecondaryOnes) {
  QacLaObject* x = var();
  QacLaObject* y = var();
  QacLaObject* z = var();
  QacLaSearchPhase* onlyVars = phase(array({x, y}), nullptr, nullptr, "mine");
  EXPECT_EQ(run({onlyVars}), "mine Secondary-Core+Referent*");
  EXPECT_EQ(presolver.getPhase(0), onlyVars);
  EXPECT_EQ(elements(presolver.getPhase(1)->getChild(0)), std::vector<QacLaObject*>{z});
  EXPECT_EQ(elements(presolver.getResultArray(QacSearchPhasePresolver::IncludedIntVars)),
            (std::vector<QacLaObject*>{x, y}));

  // Ignored phases: every variable is named by none.
  engine()->setFastIntParameter(1048, 1);
  EXPECT_EQ(run({onlyVars}), "Secondary-Core+Referent*");
  EXPECT_EQ(elements(presolver.getPhase(0)->getChild(0)), (std::vector<QacLaObject*>{x, y, z}));
}

TEST_F(PhasePresolve, APhaseWithoutVariablesCoversTheRestWithItsChoosers) {
  QacLaObject* x = var();
  QacLaObject* objective = var();
  model->add(model->createObjective(1, objective));
  QacLaObject* vc = model->createSelectSmallest(model->createIntVarEval(1), 0, 0);
  QacLaObject* wc = model->createSelectLargest(model->createIntValueEval(0), 0, 0);
  EXPECT_EQ(run({phase(nullptr, vc, wc, "rules")}), "rules* rules*");
  for (long i = 0; i < 2; ++i) {
    ASSERT_EQ(presolver.getPhase(i)->getNbChildren(), 3);
    EXPECT_EQ(presolver.getPhase(i)->getChild(1), vc);
    EXPECT_EQ(presolver.getPhase(i)->getChild(2), wc);
  }
  EXPECT_EQ(elements(presolver.getPhase(0)->getChild(0)), std::vector<QacLaObject*>{x});
  EXPECT_EQ(elements(presolver.getPhase(1)->getChild(0)), std::vector<QacLaObject*>{objective});
}

TEST_F(PhasePresolve, PositionalEvaluatorsAreBoundToTheirPhaseVariables) {
  QacLaObject* x = var();
  QacLaObject* y = var();
  double evals[] = {2, 1};
  QacLaObject* positional = model->createExplicitVarEval(model->createFloatArray(2, evals), 5);
  QacLaObject* vc = model->createSelectSmallest(positional, 2, 1);
  QacLaObject* wc = model->createSelectSmallest(model->createIntValueEval(0), 0, 0);
  QacLaSearchPhase* user = phase(array({y, x}), vc, wc, "ordered");
  EXPECT_EQ(run({user}), "ordered*");
  QacLaSearchPhase* polished = presolver.getPhase(0);
  EXPECT_NE(polished, user);
  QacLaObject* selector = polished->getChild(1);
  ASSERT_EQ(selector->getType(), QacLaType::SelectSmallest);
  EXPECT_EQ(selector->getSubtype(), 2u);
  QacLaObject* bound = selector->getChild(0);
  ASSERT_EQ(bound->getNbChildren(), 2);
  EXPECT_EQ(elements(bound->getChild(0)), (std::vector<QacLaObject*>{y, x}));
  EXPECT_EQ(static_cast<QacLaExplicitVarEval*>(bound)->getField(0), 5.0);
  EXPECT_EQ(polished->getChild(2), wc);

  // An evaluator with its own variables is left as it is.
  QacLaObject* own = model->createSelectSmallest(model->createVarIndex(array({x}), -1), 0, 0);
  EXPECT_EQ(presolver.polishSelector(own, static_cast<QacLaObjectArray*>(array({x, y}))), own);
  // An empty selector array leaves the phase itself in the list.
  QacLaSearchPhase* empty = phase(array({x}), model->createIntVarSelectorArray(0, nullptr), wc, "empty");
  EXPECT_EQ(run({empty}), "empty Secondary-Core+Referent*");
}

TEST_F(PhasePresolve, ReleaseGivesTheOwnedPhasesBack) {
  var();
  EXPECT_EQ(run({}), "Secondary-Core+Referent*");
  QacLaObject* owned = presolver.getPhase(0);
  EXPECT_TRUE(owned->isPersistent());
  presolver.release(model);
  EXPECT_EQ(presolver.getNbPhases(), 0);
  EXPECT_EQ(presolver.getResultArray(QacSearchPhasePresolver::ReferentAndCoreVars), nullptr);
  presolver.initialize();
  EXPECT_EQ(presolver.getSetTimesIndex(), -1);
  EXPECT_FALSE(presolver.hasMultipleSetTimesSearchPhases());
}

}  // namespace
