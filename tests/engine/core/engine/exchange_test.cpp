// Records of other workers: which kinds an engine takes and the order in
// which its strategies read them back.
#include <gtest/gtest.h>

#include "engine/core/info/search_info.h"
#include "tests/engine/core/engine/engine_fixture.h"

namespace {

using kal_test::EngineTest;

constexpr long RestartUseConflictsId = 1083;
constexpr long ParallelCommunicateSolutionsId = 72;

// A tree-search engine that runs as worker 1 of a parallel search.
class WorkerEngine : public QacCPEngineI {
 public:
  WorkerEngine(QacCPI* cpi, QacAllocator* allocator) : QacCPEngineI(cpi, allocator, 1, nullptr) {}
};

class ExchangeTest : public EngineTest {
 protected:
  QacSearchInfo* record() {
    QacEngineStatisticsInfoSet statistics(&cpi);
    return QacMakeSearchInfo<QacSearchInfo>(cpi.getPersistentAllocator(), statistics);
  }
};

TEST_F(ExchangeTest, AnEngineThatIsNoWorkerTakesNothing) {
  makeEngine(layerVars({{0, 3}}), nullptr);
  engine->computeReceiveFlags();
  QacSearchInfoRef r(record());
  for (long type = 0; type < QacSearchInfoType::Count; ++type) {
    EXPECT_FALSE(engine->understandsSearchInfo(type)) << type;
    engine->handleInputCallback(type, r.getAddress());
    EXPECT_FALSE(engine->hasPendingSearchInfo(type));
  }
  EXPECT_EQ(r->getReferenceCount(), 1);
  EXPECT_EQ(engine->receiveSearchInfo(QacSearchInfoType::RESTART_NOGOOD), nullptr);
}

TEST_F(ExchangeTest, AWorkerKeepsTheClausesItTakesInArrivalOrder) {
  WorkerEngine worker(&cpi, &allocator);
  worker.computeReceiveFlags();
  const long nogood = QacSearchInfoType::RESTART_NOGOOD;
  EXPECT_TRUE(worker.understandsSearchInfo(nogood));
  // Without an objective there is nothing to learn from solutions or bounds.
  EXPECT_FALSE(worker.understandsSearchInfo(QacSearchInfoType::SOLUTION));
  EXPECT_FALSE(worker.understandsSearchInfo(QacSearchInfoType::LOWERBOUND));
  EXPECT_FALSE(worker.understandsSearchInfo(QacSearchInfoType::LOG));
  QacSearchInfoRef first(record()), second(record()), third(record());
  worker.handleInputCallback(nogood, first.getAddress());
  worker.handleInputCallback(nogood, second.getAddress());
  worker.handleInputCallback(QacSearchInfoType::LOG, third.getAddress());
  EXPECT_EQ(worker.getNumberOfReceivedInfos(), 2);
  EXPECT_EQ(first->getReferenceCount(), 2);
  EXPECT_EQ(third->getReferenceCount(), 1);
  EXPECT_FALSE(worker.hasPendingSearchInfo(QacSearchInfoType::LOG));
  // The caller gets the engine's reference with each record.
  QacSearchInfo* got = worker.receiveSearchInfo(nogood);
  EXPECT_EQ(got, first.getAddress());
  got->unref();
  ASSERT_TRUE(worker.hasPendingSearchInfo(nogood));
  // What is still kept goes with the queue.
  worker.destroyReceivedInfos();
  EXPECT_FALSE(worker.hasPendingSearchInfo(nogood));
  EXPECT_EQ(first->getReferenceCount(), 1);
  EXPECT_EQ(second->getReferenceCount(), 1);
}

TEST_F(ExchangeTest, TheParametersDecideWhatAWorkerTakes) {
  WorkerEngine worker(&cpi, &allocator);
  worker.setIntParameter(RestartUseConflictsId, 0);
  worker.computeReceiveFlags();
  EXPECT_FALSE(worker.understandsSearchInfo(QacSearchInfoType::RESTART_NOGOOD));
  worker.setIntParameter(RestartUseConflictsId, 1);
  worker.setIntParameter(QacCPEngineParam::SearchType, 24);  // DepthFirst
  worker.computeReceiveFlags();
  EXPECT_FALSE(worker.understandsSearchInfo(QacSearchInfoType::RESTART_NOGOOD));
  EXPECT_FALSE(worker.shouldReceiveSolutions());
  worker.setIntParameter(QacCPEngineParam::SearchType, 25);  // Restart
  worker.setIntParameter(ParallelCommunicateSolutionsId, 0);
  worker.computeReceiveFlags();
  EXPECT_TRUE(worker.understandsSearchInfo(QacSearchInfoType::RESTART_NOGOOD));
  // A record the engine makes for others goes nowhere outside a parallel search.
  EXPECT_FALSE(worker.sendSearchInfo(QacSearchInfoType::RESTART_NOGOOD, nullptr, nullptr));
}

}  // namespace
