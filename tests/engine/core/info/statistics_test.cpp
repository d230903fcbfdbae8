#include "engine/core/info/statistics.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sstream>
#include <string>

#include "tests/engine/core/info/info_test_support.h"

namespace {

class StatisticsTest : public ::testing::Test {
 protected:
  TestCPInfoSet instance;
};

TEST_F(StatisticsTest, NewSetsAnswerZeroForEveryInfo) {
  const QacEngineStatisticsInfoSet engine(&instance);
  const QacMasterStatisticsInfoSet master(&instance);
  const QacExtractionStatisticsInfoSet extraction(&instance);
  const QacIdleTimeInfoSet idle(&instance);
  for (const QacInfoSet* set : {static_cast<const QacInfoSet*>(&engine), static_cast<const QacInfoSet*>(&master),
                                static_cast<const QacInfoSet*>(&extraction), static_cast<const QacInfoSet*>(&idle)}) {
    long visited = 0;
    for (QacInfoSet::Iterator it(set); it.ok(); ++it, ++visited) {
      EXPECT_EQ(it.getNumValue(), 0.0) << it.descriptor->name;
      EXPECT_EQ(it.getIntValue(), 0) << it.descriptor->name;
    }
    EXPECT_EQ(visited, set->getNumberOfInfos());
    EXPECT_EQ(set->getInfoCatalog(), TestInfoCatalog());
  }
}

TEST_F(StatisticsTest, CopiesTakeEveryStoredFieldFromTheOtherSet) {
  TestEngineSearchInfoSet search;
  const QacEngineStatisticsInfoSet engine(&instance, search);
  for (QacInfoSet::Iterator it(&engine); it.ok(); ++it) {
    const long id = it.descriptor->id;
    SCOPED_TRACE(it.descriptor->name);
    if (id == 2021) continue;  // derived
    if (it.descriptor->type == QacCommon::InfoType::Int) EXPECT_EQ(it.getIntValue(), TestIntValue(id));
    else EXPECT_EQ(it.getNumValue(), TestNumValue(id));
  }
  EXPECT_EQ(engine.getNumberOfFails(), TestIntValue(2));
  EXPECT_EQ(engine.getGap(), TestNumValue(2000));
  EXPECT_EQ(engine.getAverageFailDepth(), double(TestIntValue(2010)) / double(TestIntValue(2009)));

  const QacMasterStatisticsInfoSet master(&instance, engine);
  EXPECT_EQ(master.getSearchMemoryUsage(), TestIntValue(2013));
  EXPECT_EQ(master.getDeterministicTimePerBranch(), TestNumValue(2016));

  TestBlockAllocator allocator;
  QacIdleTimeInfoSet idleSource(&instance);
  idleSource.setEngineIdleTimeSum(5);
  idleSource.setEngineMaxIdleTime(0.5);
  const QacIdleTimeInfoSet idle(&instance, idleSource, &allocator);
  EXPECT_EQ(idle.getEngineIdleTimeSum(), 5);
  EXPECT_EQ(idle.getEngineMaxIdleTime(), 0.5);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

TEST_F(StatisticsTest, ACopyFromASetWithoutTheFieldsFailsOnTheFirstField) {
  const QacEngineStatisticsInfoSet engine(&instance);
  long code = 0;
  EXPECT_EQ(TestInfoError([&] { QacExtractionStatisticsInfoSet copy(&instance, engine); }, &code),
            "Unknown info id 4 for info set.");
  EXPECT_EQ(code, 1077);
  EXPECT_EQ(TestInfoError([&] { QacIdleTimeInfoSet copy(&instance, engine); }), "Unknown info id 2022 for info set.");
}

TEST_F(StatisticsTest, DerivedInfosFollowTheStoredOnes) {
  QacEngineStatisticsInfoSet engine(&instance);
  engine.setFailDepthSum(7);
  engine.setFailDepthCount(2);
  EXPECT_EQ(engine.getInfo(QacCommon::AverageFailDepth), 3.5);
  engine.setFailDepthCount(0);
  EXPECT_EQ(engine.getInfo(QacCommon::AverageFailDepth), 0.0);

  QacMasterStatisticsInfoSet master(&instance);
  master.setFailDepthSum(9);
  master.setFailDepthCount(4);
  EXPECT_EQ(master.getInfo(QacCommon::AverageFailDepth), 2.25);

  QacIdleTimeInfoSet idle(&instance);
  idle.setEngineIdleTimeSum(25000000000L);
  idle.setEngineIdleTimeCount(2);
  EXPECT_EQ(idle.getInfo(QacCommon::EngineIdleTime), 2.5);
  EXPECT_EQ(idle.getInfo(QacCommon::EngineAverageIdleTime), 1.25);
  idle.setEngineIdleTimeCount(0);
  EXPECT_EQ(idle.getInfo(QacCommon::EngineAverageIdleTime), 0.0);
}

TEST_F(StatisticsTest, DerivedInfosAreReadOnly) {
  QacEngineStatisticsInfoSet engine(&instance);
  QacMasterStatisticsInfoSet master(&instance);
  QacIdleTimeInfoSet idle(&instance);
  long code = 0;
  EXPECT_EQ(TestInfoError([&] { idle.setEngineAverageIdleTime(1.0); }, &code), "Info EngineAverageIdleTime is read-only.");
  EXPECT_EQ(code, 1121);
  EXPECT_EQ(TestInfoError([&] { idle.setEngineIdleTime(1.0); }), "Info EngineIdleTime is read-only.");
  EXPECT_EQ(TestInfoError([&] { engine.setAverageFailDepth(1.0); }), "Info AverageFailDepth is read-only.");
  EXPECT_EQ(TestInfoError([&] { master.setAverageFailDepth(1.0); }), "Info AverageFailDepth is read-only.");
}

TEST_F(StatisticsTest, QueriesOfAnotherTypeOrAnotherKindAreUnknown) {
  QacEngineStatisticsInfoSet engine(&instance);
  engine.setNumberOfFails(12);
  TestBlockAllocator allocator;
  EXPECT_EQ(engine.getInfo(QacCommon::NumberOfFails), 12);
  struct Query {
    const char* text;
    std::function<void()> run;
  };
  const Query queries[] = {
      {"Unknown info id 2 for info set.", [&] { engine.getInfo(QacCommon::NumInfo(2)); }},
      {"Unknown info id 2021 for info set.", [&] { engine.getInfo(QacCommon::IntInfo(2021)); }},
      {"Unknown info id 4 for info set.", [&] { engine.getInfo(QacCommon::NumberOfVariables); }},
      {"Unknown info id 27 for info set.", [&] { engine.getInfo(QacCommon::IntInfo(27)); }},
      {"Unknown info id 2005 for info set.", [&] { engine.getInfo(QacCommon::DecisionDescription); }},
      {"Unknown info id 2005 for info set.", [&] { engine.exportInfo(QacCommon::DecisionDescription, &allocator); }},
      {"Unknown info id 2006 for info set.", [&] { engine.getInfo(QacCommon::LowerBound); }},
      {"Unknown info id 2008 for info set.", [&] { engine.exportInfo(QacCommon::UpperBound, &allocator); }},
      {"Unknown info id 2003 for info set.", [&] { engine.getInfo(QacCommon::Solution); }},
      {"Unknown info id 2003 for info set.", [&] { engine.exportInfo(QacCommon::Solution, &allocator); }},
  };
  for (const Query& q : queries) EXPECT_EQ(TestInfoError(q.run), q.text);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

TEST_F(StatisticsTest, CumulableSetsAddSubtractAndReset) {
  QacMasterStatisticsInfoSet part(&instance);
  part.setNumberOfFails(3);
  part.setFailDepthSum(10);
  part.setFailDepthCount(4);
  part.setTreatmentStamp(5);
  part.setMemoryUsage(100);
  part.setDeterministicTimePerBranch(0.5);
  QacCumulableInfoSet total(&instance);
  total.setNumberOfFails(1);
  total.addInfos(part);
  total.addInfos(part);
  total.substractInfos(part);
  EXPECT_EQ(total.getNumberOfFails(), 4);
  EXPECT_EQ(total.getTreatmentStamp(), 5);
  EXPECT_EQ(total.getMemoryUsage(), 100);
  EXPECT_EQ(total.getDeterministicTimePerBranch(), 0.5);
  total.addInfos(part);
  EXPECT_EQ(total.getAverageFailDepth(), 20.0 / 8.0);
  total.reset();
  for (QacInfoSet::Iterator it(&total); it.ok(); ++it) EXPECT_EQ(it.getNumValue(), 0.0) << it.descriptor->name;
}

TEST_F(StatisticsTest, CumulableSumsSaturate) {
  QacMasterStatisticsInfoSet big(&instance);
  big.setNumberOfBranches(LONG_MAX - 1);
  big.setNumberOfFails(LONG_MIN + 1);
  QacCumulableInfoSet total(&instance);
  total.addInfos(big);
  total.addInfos(big);
  EXPECT_EQ(total.getNumberOfBranches(), LONG_MAX);
  EXPECT_EQ(total.getNumberOfFails(), LONG_MIN);
  total.reset();
  total.substractInfos(big);
  total.substractInfos(big);
  EXPECT_EQ(total.getNumberOfBranches(), LONG_MIN);
  EXPECT_EQ(total.getNumberOfFails(), LONG_MAX);
}

TEST_F(StatisticsTest, AddingASetWithoutTheFieldsStopsAtTheFirst) {
  QacCumulableInfoSet total(&instance);
  total.setFailDepthSum(2);
  const QacIdleTimeInfoSet idle(&instance);
  EXPECT_EQ(TestInfoError([&] { total.addInfos(idle); }), "Unknown info id 2010 for info set.");
  EXPECT_EQ(total.getFailDepthSum(), 2);
}

TEST_F(StatisticsTest, IdleTimesDisplayInOrder) {
  QacIdleTimeInfoSet idle(&instance);
  idle.setEngineMaxIdleTime(0.5);
  std::ostringstream out;
  out << idle;
  EXPECT_EQ(out.str(),
            "EngineAverageIdleTime: 0, EngineIdleTime: 0, EngineIdleTimeCount: 0, EngineIdleTimeSum: 0, "
            "EngineMaxIdleTime: 0.5");
}

}  // namespace

namespace {

TEST(StatisticsValueNames, SymbolicInfosNameTheirValues) {
  TestCPInfoSet instance;
  QacEngineStatisticsInfoSet set(&instance);
  set.setFailStatus(12);
  set.setSearchStatus(44);
  set.setSearchStopCause(38);  // no symbolic value has this number
  set.setNumberOfFails(12);
  struct Case {
    const char* info;
    const char* name;
  };
  const Case cases[] = {
      {"FailStatus", "SearchHasNotFailed"},
      {"SearchStatus", "SearchOngoing"},
      {"SearchStopCause", nullptr},
      {"NumberOfFails", nullptr},
  };
  for (const Case& c : cases) {
    const QacInfoSet::Iterator it(&set, set.getInfoIndex(c.info));
    ASSERT_TRUE(it.ok()) << c.info;
    if (c.name) EXPECT_STREQ(it.getValueName(), c.name) << c.info;
    else EXPECT_EQ(it.getValueName(), nullptr) << c.info;
  }
}

}  // namespace
