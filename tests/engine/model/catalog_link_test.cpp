// The model with the engine's catalog and error reporter attached.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/model/catalog/catalog.h"
#include "engine/model/catalog/signature.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/traversal.h"
#include "engine/model/var_nodes.h"

namespace {

class LaCatalogLink : public ::testing::Test {
 protected:
  QacLaCatalog catalog;
  QacLaErrorReporter reporter;
  QacLaModel model{&catalog, &reporter, "linked"};
};

TEST_F(LaCatalogLink, SignaturesNameNodesAndGiveFlavors) {
  QacLaIntVar* x = model.createIntVar(0, 5, 0, nullptr);
  QacLaIntVar* y = model.createIntVar(0, 5, 0, nullptr);
  QacLaObject* sum = model.createPlus(x, y);
  ASSERT_NE(sum->getSignature(), nullptr);
  EXPECT_EQ(sum->getSignature()->getObjectType(), QacLaType::Plus);
  EXPECT_EQ(sum->recalcFlavor(), QacLaFlavor::IntExpr);
  sum->setChild(1, model.createFloatVar(0, 1));
  EXPECT_EQ(sum->getFlavor(), QacLaFlavor::FloatExpr);
}

TEST_F(LaCatalogLink, ConstraintInsideAnExpressionIsReported) {
  QacLaIntVar* x = model.createIntVar(0, 5, 0, nullptr);
  QacLaObject* xs[] = {x};
  QacLaObject* ct = model.createSubCircuit(model.createIntExprArray(1, xs));
  EXPECT_EQ(model.createAbs(ct)->getFlavor(), QacLaFlavor::Unknown);
  EXPECT_EQ(reporter._errors->getCount(112), 1);
  EXPECT_TRUE(model.getMessages().empty());
}

TEST_F(LaCatalogLink, CycleIsReportedThroughTheReporter) {
  QacLaIntVar* x = model.createIntVar(0, 5, 0, nullptr);
  QacLaObject* e = model.createAbs(x, "x");
  auto* m = model.newNode<QacLaMutableExpr>(0u);
  model.setName(m, "m");
  m->set(e);
  e->setChild(0, m);  // e -> m -> e
  bool thrown = false;
  try {
    model.testAcyclicity(model.out());
  } catch (...) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  EXPECT_TRUE(model.getMessages().empty());
}

}  // namespace
