// The restart search as the engine runs it: the impact estimator made from
// ImpactMeasures, the decision path from RestartWithTDRSearch, and the
// search type set through the instance reaching the search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine/parameters.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/engine_view.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/search/strategy_manager.h"

namespace {

constexpr long SearchTypeId = 13;
constexpr long ImpactMeasuresId = 18;
constexpr long DepthFirst = 24;

// The view through which the instance reaches its service engine.
class View : public QacCPIEngineView {
public:
  explicit View(QacCPEngineI* engine) : _engine(engine) {}
  QacCPEngineI* getEngine() const override { return _engine; }
  bool hasObjective() const override { return false; }
  long getIntInfo(long) const override { return 0; }
  double getNumInfo(long) const override { return 0; }

private:
  QacCPEngineI* _engine;
};

class RestartEngineTest : public ::testing::Test {
protected:
  RestartEngineTest() {
    cpi.setLayerModel(&model);
    engine = QacCPServiceEngineI::Create(&cpi, &allocator);
  }
  ~RestartEngineTest() override {
    cpi.setEngineView(nullptr);
    engine->destroy(&allocator);
  }
  void read(const std::string& text) { ASSERT_TRUE(engine->readModelText(text, "test.ztr")) << text; }
  // Whether the worker measured impacts during its first solution.
  bool measuresImpacts() {
    engine->startSearch();
    EXPECT_TRUE(engine->searchNext());
    QacStrategyManagerI* manager = engine->getStrategyManager();
    const bool measured = manager && manager->getImpactEstimator();
    engine->endSearch();
    return measured;
  }

  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model{&catalog, &reporter, "restart"};
  QacCPI cpi;
  QacFastAllocator allocator{nullptr, "test"};
  QacCPServiceEngineI* engine = nullptr;
};

const char* const Model = "x = intVar(0..5); y = intVar(0..5); z = intVar(0..5); x < y; y < z;";

TEST_F(RestartEngineTest, ImpactsAreMeasuredOnlyWhenSwitchedOn) {
  read(Model);
  EXPECT_FALSE(measuresImpacts());  // Auto, no search phase
  engine->setIntParameter(ImpactMeasuresId, QacCPEngineParam::On);
  EXPECT_TRUE(measuresImpacts());
  engine->setIntParameter(ImpactMeasuresId, QacCPEngineParam::Off);
  EXPECT_FALSE(measuresImpacts());
}

TEST_F(RestartEngineTest, SearchTypeSetThroughTheInstanceReachesTheEngine) {
  View view(engine);
  cpi.setEngineView(&view);
  cpi.setIntParameter(SearchTypeId, DepthFirst);
  EXPECT_EQ(engine->getConcreteSearchType(), DepthFirst);
  EXPECT_EQ(cpi.getIntParameter(SearchTypeId), DepthFirst);
  // Without a view the instance keeps a set of its own.
  cpi.setEngineView(nullptr);
  cpi.setIntParameter(SearchTypeId, QacCPEngineParam::Restart);
  EXPECT_EQ(engine->getConcreteSearchType(), DepthFirst);
}

// The presolve tags the variables' roles when asked; the search's strategy
// manager reads their valuations by model index.
class RoleTagsTest : public RestartEngineTest, public ::testing::WithParamInterface<long> {};

TEST_P(RoleTagsTest, ReachTheStrategyManagerAsValuations) {
  constexpr long IntVarAnalysisId = 1135;
  const long analysis = GetParam();
  read("x = intVar(0..5); y = intVar(0..5); z = intVar(0..5); allDiff([x, y]); y < z;");
  engine->setIntParameter(IntVarAnalysisId, analysis);
  engine->startSearch();
  ASSERT_TRUE(engine->searchNext());
  QacStrategyManagerI* manager = engine->getStrategyManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->getMaxVarIndex(), 2);
  std::vector<long> valuations;
  for (long k = 0; k <= 2; ++k) valuations.push_back(manager->getValuation(manager->getIntVarByIndex(k)));
  engine->endSearch();
  // x and y are in the all-different constraint; z is not.
  EXPECT_EQ(valuations, analysis ? (std::vector<long>{1, 1, -1}) : (std::vector<long>{-1, -1, -1}));
}

INSTANTIATE_TEST_SUITE_P(Analysis, RoleTagsTest, ::testing::Values(0L, 1L));

}  // namespace
