// User propagators: the changes a propagator asks for are buffered and
// applied in order after it returns; a fail ends them; clones are destroyed
// on backtrack. Custom inferencers and the reversible switches.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "engine/core/instance/model_interface.h"
#include "engine/core/manager/search.h"
#include "engine/core/propagation/queue.h"
#include "engine/search/inference/strong_inference.h"
#include "engine_fixture.h"

namespace {

using kal_test::ModelEngine;
using kal_test::Vars;

class Propagators : public QacModelInterface {
 public:
  std::ostringstream sink;
  std::ostream& out() override { return sink; }
  std::ostream& error() override { return sink; }
  std::ostream& warning() override { return sink; }
  void callPropagator(QacCPEngineI* engine, void* propagator) override {
    EXPECT_EQ(engine->getCurrentPropagator(), propagator);
    body(engine);
  }
  void* clonePropagator(QacAllocator*, void* propagator) override { return clone ? clone : propagator; }
  void destroyPropagator(QacAllocator*, void* propagator) override { destroyed.push_back(propagator); }

  std::function<void(QacCPEngineI*)> body;
  void* clone = nullptr;
  std::vector<void*> destroyed;
};

class PropagatorTest : public ::testing::Test {
 protected:
  // x in 0..9 and y in 0..999; build runs during the conversion.
  void run(ModelEngine::Build build) {
    x = model.createIntVar(0, 9, 0, nullptr);
    y = model.createIntVar(0, 999, 0, nullptr);
    engine = std::make_unique<ModelEngine>(&cpi, &allocator, std::vector<QacLaIntVar*>{x, y}, std::move(build));
    engine->startSearch();
  }
  ~PropagatorTest() override {
    if (engine) engine->endSearch();
    engine.reset();
  }

  Propagators propagators;
  QacLaCatalog catalog;
  QacLaErrorReporter reporter;
  QacLaModel model{&catalog, &reporter, "propagators"};
  QacFastAllocator allocator{nullptr, "test"};
  QacCPI cpi{&propagators};
  QacLaIntVar* x = nullptr;
  QacLaIntVar* y = nullptr;
  std::unique_ptr<ModelEngine> engine;
  int token = 0;
};

TEST_F(PropagatorTest, ThreeHundredActionsGrowTheBufferOnceAndApplyInOrder) {
  propagators.body = [this](QacCPEngineI* e) {
    e->setMinBuffered(x, 2.7);  // truncated to 2
    e->setMaxBuffered(x, 7);
    for (long v = 0; v < 297; ++v) e->removeValueBuffered(y, v);
    e->removeValueBuffered(y, 500);
    // Nothing is applied while the propagator runs.
    EXPECT_EQ(e->getIntVar(x)->getMin(), 0);
    EXPECT_EQ(e->getNumberOfPropagatorActions(), 300);
  };
  long capacity = 0, after = -1;
  run([&](ModelEngine* e, const Vars&) {
    e->callPropagator(&token);
    capacity = e->getPropagatorActionCapacity();
    after = e->getNumberOfPropagatorActions();
  });
  EXPECT_EQ(capacity, 512);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(engine->getCurrentPropagator(), nullptr);
  EXPECT_EQ(engine->vars[0]->getMin(), 2);
  EXPECT_EQ(engine->vars[0]->getMax(), 7);
  EXPECT_EQ(engine->vars[1]->getMin(), 297);
  EXPECT_FALSE(engine->vars[1]->isInDomain(500));
  EXPECT_TRUE(engine->vars[1]->isInDomain(501));
}

TEST_F(PropagatorTest, AFailEndsTheActionsAndLeavesTheBufferEmpty) {
  propagators.body = [this](QacCPEngineI* e) {
    e->setMinBuffered(x, 3);
    e->failBuffered();
    e->setMaxBuffered(x, 5);
  };
  bool failed = false;
  long left = -1, min = -1, max = -1;
  run([&](ModelEngine* e, const Vars& v) {
    try {
      e->callPropagator(&token);
    } catch (const QacZTRFailException&) {
      failed = true;
    }
    left = e->getNumberOfPropagatorActions();
    min = v[0]->getMin();
    max = v[0]->getMax();
  });
  EXPECT_TRUE(failed);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(min, 3);
  EXPECT_EQ(max, 9);
}

TEST_F(PropagatorTest, ClonesAndSwitches) {
  run(nullptr);
  long isNew = -1;
  EXPECT_EQ(engine->clonePropagator(&token, isNew), &token);
  EXPECT_EQ(isNew, 0);
  int other = 0;
  propagators.clone = &other;
  EXPECT_EQ(engine->clonePropagator(&token, isNew), &other);
  EXPECT_EQ(isNew, 1);

  EXPECT_EQ(engine->getLinearize(), 0);
  engine->setLinearize(1);
  engine->setNeedFinalCustomInferencers(1);
  EXPECT_EQ(engine->getLinearize(), 1);
  EXPECT_EQ(engine->getNeedFinalCustomInferencers(), 1);
  engine->setFreezableOptim(0.5);
  EXPECT_EQ(engine->getFreezableOptim(), 0.5);
  EXPECT_EQ(engine->getManager()->_postFreezable, 1);
  struct Inferencer : QacCustomInferencerI {
    using QacCustomInferencerI::QacCustomInferencerI;
    void execute() override {}
  } first(engine.get(), 0, 1), second(engine.get(), 0, 1);
  QorInferencer* record = engine->addCustomInferencer(&first);
  engine->addCustomInferencer(&second);
  ASSERT_NE(engine->getCustomInferencers(), nullptr);
  EXPECT_EQ(engine->getCustomInferencers()->getSize(), 2);
  EXPECT_EQ(record->_inferencer, &first);
  EXPECT_EQ(record->_costFactor, 1.0);
  EXPECT_EQ(record->_frequencyRatio, 10.0);
  EXPECT_EQ(record->_minFrequencyRatio, 0.01);
  EXPECT_EQ(record->_maxFrequencyRatio, 20.0);
  engine->freeze();
  EXPECT_TRUE(engine->getManager()->getQueue()->isFrozen());
  engine->unfreeze();
  EXPECT_FALSE(engine->getManager()->getQueue()->isFrozen());
}

TEST_F(PropagatorTest, AClonedPropagatorIsDestroyedWhenTheSearchBacktracksOverIt) {
  run(nullptr);
  ASSERT_TRUE(engine->searchNext());
  engine->addClonedPropagator(&token);
  EXPECT_TRUE(propagators.destroyed.empty());
  // The next solution backtracks over the point where it was cloned.
  ASSERT_TRUE(engine->searchNext());
  ASSERT_EQ(propagators.destroyed.size(), 1u);
  EXPECT_EQ(propagators.destroyed[0], &token);
}

}  // namespace
