#include "engine/core/info/info_catalog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/core/base/exception.h"
#include "tests/engine/core/bits/bits_test_support.h"

namespace {

using T = QacCommon::InfoType;

struct Expected {
  const char* name;
  long id;
  T type;
  int symbolic;
  int publicMaster;
  int publicEngine;
};

// The catalog, in registration order.
const Expected kInfos[] = {
    {"AverageFailDepth", 2021, T::Num, 0, 0, 0},
    {"DecisionDescription", 2005, T::String, 0, 0, 0},
    {"DepthFirstAverageIdleTime", 2026, T::Num, 0, 0, 0},
    {"DepthFirstIdleTime", 1005, T::Num, 0, 1, 0},
    {"DepthFirstIdleTimePercentage", 2034, T::Num, 0, 0, 0},
    {"DeterministicTimePerBranch", 2016, T::Num, 0, 0, 0},
    {"EffectiveDepthFirstWorkers", 17, T::Int, 0, 1, 0},
    {"EffectiveIterativeDivingWorkers", 31, T::Int, 0, 1, 0},
    {"EffectiveMultiPointWorkers", 18, T::Int, 0, 1, 0},
    {"EffectiveNeighborhoodWorkers", 2040, T::Int, 0, 1, 0},
    {"EffectiveOptimalityTolerance", 1004, T::Num, 0, 1, 0},
    {"EffectiveRestartWorkers", 19, T::Int, 0, 1, 0},
    {"EffectiveWorkers", 16, T::Int, 0, 1, 0},
    {"EngineAverageIdleTime", 2027, T::Num, 0, 0, 0},
    {"EngineIdleTime", 2028, T::Num, 0, 0, 0},
    {"EngineIdleTimeCount", 2023, T::Int, 0, 0, 0},
    {"EngineIdleTimePercentage", 2035, T::Num, 0, 0, 0},
    {"EngineIdleTimeSum", 2022, T::Int, 0, 0, 0},
    {"EngineMaxIdleTime", 2014, T::Num, 0, 0, 0},
    {"EngineMemoryUsage", 2012, T::Int, 0, 0, 0},
    {"EngineSearchType", 2001, T::Int, 0, 0, 0},
    {"ExtractionTime", 1002, T::Num, 0, 1, 0},
    {"FailDepthCount", 2009, T::Int, 0, 0, 0},
    {"FailDepthSum", 2010, T::Int, 0, 0, 0},
    {"FailStatus", 11, T::Int, 1, 1, 0},
    {"Gap", 2000, T::Num, 0, 0, 0},
    {"IterativeDivingAverageIdleTime", 2031, T::Num, 0, 0, 0},
    {"IterativeDivingIdleTime", 2030, T::Num, 0, 1, 0},
    {"IterativeDivingIdleTimePercentage", 2036, T::Num, 0, 0, 0},
    {"LowerBound", 2006, T::LayerObjectiveValue, 0, 0, 0},
    {"MemoryUsage", 8, T::Int, 0, 1, 1},
    {"MultiPointAverageIdleTime", 2024, T::Num, 0, 0, 0},
    {"MultiPointIdleTime", 1007, T::Num, 0, 1, 0},
    {"MultiPointIdleTimePercentage", 2032, T::Num, 0, 0, 0},
    {"NeighborhoodAverageIdleTime", 2038, T::Num, 0, 0, 0},
    {"NeighborhoodIdleTime", 1010, T::Num, 0, 1, 0},
    {"NeighborhoodIdleTimePercentage", 2039, T::Num, 0, 0, 0},
    {"NumberOfAuxiliaryVariables", 5, T::Int, 0, 1, 0},
    {"NumberOfBlackboxCalls", 2037, T::Int, 0, 1, 1},
    {"NumberOfBlackboxes", 32, T::Int, 0, 1, 0},
    {"NumberOfBranches", 3, T::Int, 0, 1, 1},
    {"NumberOfChoicePoints", 1, T::Int, 0, 1, 1},
    {"NumberOfConstraints", 7, T::Int, 0, 1, 0},
    {"NumberOfConstraintsAdded", 21, T::Int, 0, 1, 0},
    {"NumberOfConstraintsAggregated", 9, T::Int, 0, 1, 0},
    {"NumberOfConstraintsGenerated", 10, T::Int, 0, 1, 0},
    {"NumberOfConstraintsRemoved", 22, T::Int, 0, 1, 0},
    {"NumberOfCriteria", 23, T::Int, 0, 1, 0},
    {"NumberOfEngineConstraints", 2018, T::Int, 0, 1, 1},
    {"NumberOfEngineVariables", 6, T::Int, 0, 1, 1},
    {"NumberOfErrors", 25, T::Int, 0, 1, 0},
    {"NumberOfFails", 2, T::Int, 0, 1, 1},
    {"NumberOfIntegerVariables", 12, T::Int, 0, 1, 0},
    {"NumberOfIntervalVariables", 13, T::Int, 0, 1, 0},
    {"NumberOfPresolveTransformations", 20, T::Int, 0, 1, 0},
    {"NumberOfSequenceVariables", 14, T::Int, 0, 1, 0},
    {"NumberOfSolutions", 15, T::Int, 0, 1, 0},
    {"NumberOfStateFunctions", 28, T::Int, 0, 1, 0},
    {"NumberOfUnboundModelVariables", 2002, T::Int, 0, 1, 0},
    {"NumberOfUnboundModelVariablesInLogPeriod", 2020, T::Int, 0, 1, 0},
    {"NumberOfVariables", 4, T::Int, 0, 1, 0},
    {"NumberOfWarnings", 24, T::Int, 0, 1, 0},
    {"NumberOfWorkerSynchronizations", 1008, T::Int, 0, 0, 0},
    {"PeakMemoryUsage", 2017, T::Int, 0, 1, 0},
    {"PresolveTime", 1009, T::Num, 0, 1, 0},
    {"RestartAverageIdleTime", 2025, T::Num, 0, 0, 0},
    {"RestartIdleTime", 1006, T::Num, 0, 1, 0},
    {"RestartIdleTimePercentage", 2033, T::Num, 0, 0, 0},
    {"SearchDeterministicTime", 2011, T::Int, 0, 0, 0},
    {"SearchInfoType", 2007, T::Int, 0, 0, 0},
    {"SearchMemoryUsage", 2013, T::Int, 0, 0, 0},
    {"SearchStatus", 29, T::Int, 1, 1, 0},
    {"SearchStopCause", 30, T::Int, 1, 1, 0},
    {"Solution", 2003, T::LayerSolution, 0, 0, 0},
    {"SolveTime", 1001, T::Num, 0, 1, 0},
    {"TotalTime", 1003, T::Num, 0, 1, 0},
    {"TreatmentStamp", 2015, T::Int, 0, 0, 0},
    {"UpperBound", 2008, T::LayerObjectiveValue, 0, 0, 0},
    {"WorkerId", 26, T::Int, 0, 0, 1},
};

std::string Recase(const char* name, int (*f)(int)) {
  std::string s(name);
  for (char& c : s) c = char(f(static_cast<unsigned char>(c)));
  return s;
}

class InfoCatalogTest : public ::testing::Test {
 protected:
  InfoCatalogTest() : catalog(&allocator, nullptr) { catalog.initialize(); }
  TestBlockAllocator allocator;
  QacInfoCatalog catalog;
};

TEST_F(InfoCatalogTest, EveryInfoByNameInAnyCaseAndById) {
  ASSERT_EQ(catalog.getNumberOfDescriptors(), long(sizeof(kInfos) / sizeof(kInfos[0])));
  for (long i = 0; i < catalog.getNumberOfDescriptors(); ++i) {
    const Expected& e = kInfos[i];
    SCOPED_TRACE(e.name);
    const QacInfoCatalog::Descriptor* d = catalog.getDescriptorByName(e.name);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d, catalog.getDescriptor(i));
    EXPECT_EQ(catalog.getDescriptorByName(Recase(e.name, ::tolower).c_str()), d);
    EXPECT_EQ(catalog.getDescriptorByName(Recase(e.name, ::toupper).c_str()), d);
    EXPECT_EQ(catalog.getDescriptorById(e.id), d);
    EXPECT_STREQ(d->name, e.name);
    EXPECT_NE(d->name, e.name) << "the catalog keeps its own copy";
    EXPECT_EQ(d->id, e.id);
    EXPECT_EQ(d->type, e.type);
    EXPECT_EQ(d->symbolic != 0, e.symbolic != 0);
    EXPECT_EQ(d->hidden, 0);
    EXPECT_EQ(d->resettable, 0);
    EXPECT_EQ(d->isScalar(), e.type == T::Int || e.type == T::Num);
    EXPECT_EQ(d->isPublicMasterInfo(), e.publicMaster != 0);
    EXPECT_EQ(d->isPublicEngineInfo(), e.publicEngine != 0);
    EXPECT_EQ(QacInfoCatalog::IsPublicMasterInfo(e.id), e.publicMaster != 0);
    EXPECT_EQ(QacInfoCatalog::IsPublicEngineInfo(e.id), e.publicEngine != 0);
  }
  EXPECT_EQ(catalog.getDescriptorCapacity(), 128);
}

TEST_F(InfoCatalogTest, UnknownNamesAndIdsFindNothingAndCountAsPublic) {
  for (long id : {27L, 2004L, 2019L, 2029L, 0L, -5L, 2041L, 1011L}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(catalog.getDescriptorById(id), nullptr);
    EXPECT_TRUE(QacInfoCatalog::IsPublicMasterInfo(id));
    EXPECT_TRUE(QacInfoCatalog::IsPublicEngineInfo(id));
  }
  for (const char* name : {"", "Gapp", "Ga", "NumberOfUnboundModelVariablesInLogPerio", "Number Of Fails"}) {
    EXPECT_EQ(catalog.getDescriptorByName(name), nullptr) << name;
  }
}

TEST_F(InfoCatalogTest, NamesSharingTheirHashedPrefixStayApart) {
  // Only the first 24 bytes of a name hash: these share a chain.
  const QacInfoCatalog::Descriptor* shorter = catalog.getDescriptorByName("numberofunboundmodelvariables");
  const QacInfoCatalog::Descriptor* longer = catalog.getDescriptorByName("NUMBEROFUNBOUNDMODELVARIABLESINLOGPERIOD");
  ASSERT_NE(shorter, nullptr);
  ASSERT_NE(longer, nullptr);
  EXPECT_EQ(shorter->id, 2002);
  EXPECT_EQ(longer->id, 2020);
  EXPECT_EQ(catalog.getDescriptor(58), shorter);
  EXPECT_EQ(catalog.getDescriptor(59), longer);
}

TEST(InfoCatalogLifetime, DestroyingGivesEveryBlockBack) {
  TestBlockAllocator allocator;
  {
    QacInfoCatalog catalog(&allocator, nullptr);
    catalog.initialize();
    EXPECT_GT(allocator.liveBlocks(), 79u * 2);
  }
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

}  // namespace

namespace {

// Runs out of memory after a given number of blocks.
class ExhaustibleAllocator : public TestBlockAllocator {
 public:
  explicit ExhaustibleAllocator(long blocks) : _left(blocks) {}
  void* allocBlock(unsigned long size) override {
    if (_left-- <= 0) QacThrowExceptionNoMoreMemory();
    return TestBlockAllocator::allocBlock(size);
  }

 private:
  long _left;
};

TEST(InfoCatalogLifetime, RunningOutOfMemoryWhileRegisteringLeavesNothingBehind) {
  long failures = 0;
  for (long blocks = 0;; ++blocks) {
    ExhaustibleAllocator allocator(blocks);
    bool failed = false;
    try {
      QacInfoCatalog catalog(&allocator, nullptr);
      catalog.initialize();
    } catch (const QacException& e) {
      EXPECT_EQ(e.getCode(), QacNoMoreMemoryCode);
      failed = true;
    }
    EXPECT_EQ(allocator.liveBlocks(), 0u) << "after " << blocks << " blocks";
    if (!failed) break;
    ++failures;
  }
  EXPECT_GT(failures, 79 * 2);
}

}  // namespace
