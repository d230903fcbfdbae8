// Builders of search phases, evaluators and selectors in the engine model:
// children, subtypes, flavors, sharing, and the checks of the catalog forms.
#include <gtest/gtest.h>

#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/phase_nodes.h"
#include "engine/model/var_nodes.h"

namespace {

class LaPhaseBuilders : public ::testing::Test {
 protected:
  QacLaObject* vars() {
    QacLaObject* xs[] = {model.createIntVar(0, 5, 0, nullptr), model.createIntVar(1, 3, 0, nullptr)};
    return model.createIntExprArray(2, xs);
  }
  QacLaCatalog catalog;
  QacLaErrorReporter reporter;
  QacLaModel model{&catalog, &reporter, "phases"};
};

TEST_F(LaPhaseBuilders, EvaluatorsAndSelectorsCarryKindAndFlavor) {
  QacLaObject* domainMax = model.createIntVarEval(3);
  EXPECT_EQ(domainMax->getType(), QacLaType::IntVarEval);
  EXPECT_EQ(domainMax->getSubtype(), 3u);
  EXPECT_EQ(domainMax->getFlavor(), QacLaFlavor::IntVarEval);
  QacLaObject* value = model.createIntValueEval(0);
  EXPECT_EQ(value->getSubtype(), 0u);
  EXPECT_EQ(value->getFlavor(), QacLaFlavor::IntValueEval);
  QacLaObject* onVar = model.createSelectSmallest(domainMax, 0, 0.5);
  EXPECT_EQ(onVar->getFlavor(), QacLaFlavor::IntVarSelector);
  QacLaObject* onValue = model.createSelectLargest(value, 2, 3);
  EXPECT_EQ(onValue->getFlavor(), QacLaFlavor::IntValueSelector);
  EXPECT_EQ(onValue->getType(), QacLaType::SelectLargest);
  EXPECT_EQ(onValue->getSubtype(), 2u);
  EXPECT_EQ(onValue->getNumber(0), 3);
  EXPECT_EQ(onValue->getChild(0), value);
  EXPECT_EQ(model.createSelectRandomVar()->getFlavor(), QacLaFlavor::IntVarSelector);
  EXPECT_EQ(model.createSelectRandomValue()->getFlavor(), QacLaFlavor::IntValueSelector);
  EXPECT_EQ(model.createVarLocalImpact(7)->getNumber(0), 7);
  QacLaObject* index = model.createVarIndex(vars(), -1);
  EXPECT_EQ(index->getNbChildren(), 1);
  EXPECT_EQ(index->getNumber(0), -1);
  EXPECT_EQ(model.createVarIndex(4.5)->getNbChildren(), 0);
}

TEST_F(LaPhaseBuilders, CustomObjectsKeepTheirHandle) {
  int host = 0;
  struct Case {
    QacLaObject* node;
    QacLaFlavor flavor;
  };
  const std::vector<Case> cases = {
      {model.createCustomVarEval(&host), QacLaFlavor::IntVarEval},
      {model.createCustomValueEval(&host), QacLaFlavor::IntValueEval},
      {model.createCustomVarChooser(&host), QacLaFlavor::IntVarChooser},
      {model.createCustomValueChooser(&host), QacLaFlavor::IntValueChooser},
  };
  for (const Case& c : cases) EXPECT_EQ(c.node->getFlavor(), c.flavor);
  EXPECT_EQ(static_cast<QacLaCustomVarChooser*>(cases[2].node)->getHandle(), &host);
}

TEST_F(LaPhaseBuilders, SharingByKind) {
  model.setSharing(true);
  EXPECT_EQ(model.createIntVarEval(1), model.createIntVarEval(1));
  EXPECT_NE(model.createIntVarEval(1), model.createIntVarEval(2));
  QacLaObject* e = model.createIntVarEval(1);
  EXPECT_EQ(model.createSelectSmallest(e, 0, 0.5), model.createSelectSmallest(e, 0, 0.5));
  EXPECT_NE(model.createSelectSmallest(e, 0, 0.5), model.createSelectSmallest(e, 0, 0.25));
  EXPECT_NE(model.createSelectSmallest(e, 0, 0.5), model.createSelectSmallest(e, 2, 0.5));
}

TEST_F(LaPhaseBuilders, CatalogFormsCheckTheirParameter) {
  QacLaObject* e = model.createIntVarEval(1);
  EXPECT_EQ(model.createSelectSmallestFromCatalog(0, e, -0.1), nullptr);
  EXPECT_EQ(reporter._errors->getCount(266), 1);
  EXPECT_EQ(model.createSelectLargestFromCatalog(2, 0.5, e), nullptr);
  EXPECT_EQ(reporter._errors->getCount(267), 1);
  QacLaObject* count = model.createSelectSmallestFromCatalog(2, 1, e);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->getSubtype(), 2u);
  EXPECT_EQ(count->getNumber(0), 1);
  QacLaObject* zero = model.createSelectSmallestFromCatalog(0, e, 0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->getNumber(0), 0);
  EXPECT_EQ(reporter._errors->getCount(266) + reporter._errors->getCount(267), 2);
}

TEST_F(LaPhaseBuilders, PhasesByKind) {
  QacLaObject* xs = vars();
  QacLaObject* vc = model.createCustomVarChooser(nullptr);
  QacLaObject* wc = model.createCustomValueChooser(nullptr);
  QacLaObject* none = nullptr;
  QacLaObject* arrayOnly = model.createIntegerSearchPhase(xs, none, none, nullptr);
  EXPECT_EQ(arrayOnly->getNbChildren(), 1);
  EXPECT_EQ(arrayOnly->getFlavor(), QacLaFlavor::SearchPhase);
  QacLaObject* choosers = model.createIntegerSearchPhase(none, vc, wc, nullptr);
  ASSERT_EQ(choosers->getNbChildren(), 2);
  EXPECT_EQ(choosers->getChild(0), vc);
  EXPECT_EQ(choosers->getChild(1), wc);
  EXPECT_EQ(model.createIntegerSearchPhase(xs, vc, wc, nullptr)->getNbChildren(), 3);
  EXPECT_EQ(model.createIntegerSearchPhase(xs, "p")->getNbChildren(), 1);
  QacLaObject* setTimes = model.createSetTimesSearchPhase(nullptr);
  EXPECT_EQ(setTimes->getSubtype(), 1u);
  EXPECT_EQ(setTimes->getNbChildren(), 0);
  QacLaObject* rank = model.createRankSearchPhase(xs);
  EXPECT_EQ(rank->getSubtype(), 2u);
  EXPECT_EQ(rank->getNbChildren(), 1);
  EXPECT_EQ(model.createSetStatusesSearchPhase(nullptr)->getSubtype(), 3u);
  EXPECT_EQ(arrayOnly->getSubtype(), 0u);
}

}  // namespace
