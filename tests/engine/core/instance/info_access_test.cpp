#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/exception.h"
#include "instance_fixture.h"

namespace {

class InfoAccess : public InstanceTest {};

TEST_F(InfoAccess, ModelCountersWaitForAModelRecord) {
  EXPECT_EQ(instance.getNumberOfConstraints(), 0);
  EXPECT_EQ(instance.getNumberOfVariables(), 0);
  EXPECT_EQ(instance.getExtractionTime(), 0.0);
  EXPECT_EQ(instance.getNumberOfEngineVariables(), 0);
  EXPECT_EQ(instance.getInfo(QacCommon::NumberOfConstraints), 0);
}

TEST_F(InfoAccess, SearchFiguresComeFromTheServingEngine) {
  engine.ints[QacCommon::NumberOfBranches] = 321;
  engine.ints[QacCommon::FailDepthCount] = 4;
  engine.nums[QacCommon::AverageFailDepth] = 2.5;
  engine.failStatus = QacCPIConstants::SearchStoppedByLimit;
  EXPECT_EQ(instance.getNumberOfBranches(), 321);
  EXPECT_EQ(instance.getInfo(QacCommon::NumberOfBranches), 321);
  EXPECT_EQ(instance.getFailStatus(), QacCPIConstants::SearchStoppedByLimit);
  EXPECT_EQ(instance.getInfo(QacCommon::AverageFailDepth), 2.5);
  EXPECT_EQ(instance.getSearchStatus(), QacCPIConstants::SearchStopped);
  EXPECT_EQ(instance.getInfo(QacCommon::SearchStopCause), QacCPIConstants::SearchStoppedByLimit);
  EXPECT_GE(instance.getInfoIndex("numberofbranches"), 0);
  EXPECT_TRUE(instance.hasInfo(QacCommon::TotalTime));
}

TEST_F(InfoAccess, MemoryAddsThePersistentAllocatorAndTheEngine) {
  engine.ints[QacCommon::EngineMemoryUsage] = 1000;
  engine.ints[QacCommon::SearchMemoryUsage] = 200;
  long persistent = instance.getPersistentAllocator()->getMemoryUsage();
  EXPECT_EQ(instance.getEngineMemoryUsage(), persistent + 1000);
  EXPECT_EQ(instance.getMemoryUsage(), persistent + 1200);
  EXPECT_EQ(instance.getPeakMemoryUsage(), 0);
  instance.updatePeakMemoryUsage();
  engine.ints[QacCommon::SearchMemoryUsage] = 0;
  instance.updatePeakMemoryUsage();
  EXPECT_EQ(instance.getPeakMemoryUsage(), persistent + 1200);
}

TEST_F(InfoAccess, TimesAndIdleFigures) {
  instance.getSearchTimer().reset(4.25);
  EXPECT_EQ(instance.getSolveTime(), 4.25);
  EXPECT_EQ(instance.getInfo(QacCommon::SolveTime), 4.25);
  EXPECT_EQ(instance.getNumberOfWorkerSynchronizations(), 0);
  EXPECT_EQ(instance.getEngineMaxIdleTime(), 0.0);
  EXPECT_EQ(instance.getEngineAverageIdleTime(), 0.0);
  EXPECT_EQ(instance.getDepthFirstIdleTimePercentage(), 0.0);
}

TEST(InfoAccessWithoutEngine, SearchFiguresNeedAnEngine) {
  QacCPI instance;
  EXPECT_EQ(instance.getNumberOfSolutions(), 0);
  try {
    instance.getFailStatus();
    ADD_FAILURE();
  } catch (const QacException& e) {
    EXPECT_STREQ(e.getMessage(), "No solve engine exists.");
  }
  EXPECT_EQ(instance.getUpperBound(), nullptr);
  EXPECT_EQ(instance.getSolution(), nullptr);
}

}  // namespace
