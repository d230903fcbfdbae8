#include "engine/core/info/search_info.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/model/objective.h"
#include "engine/presolve/layer_solution.h"
#include "tests/engine/core/info/info_test_support.h"

namespace {

// An engine as the records see it: its information getters, its instance and
// the exports of what an event carries.
class TestEngine : public TestEngineInfoSet {
 public:
  explicit TestEngine(const TestCPInfoSet* instance) : _instance(instance) {}
  const TestCPInfoSet* getQacCPI() const { return _instance; }
  char* exportDecisionDescription(QacAllocator* a) const { return QacExportInfoText(values.decisionDescription, a); }
  QacLaSolution* exportSolution(QacAllocator* a) const { return QacExportInfoSolution(values.solution, a); }
  QacLaObjectiveValue* exportUpperBound(QacAllocator* a) const {
    if (failUpperBound) throw QacException(1046, "out of memory");
    return QacExportInfoObjectiveValue(values.upperBound, a);
  }
  QacLaObjectiveValue* exportLowerBound(QacAllocator* a) const { return QacExportInfoObjectiveValue(values.lowerBound, a); }
  long getNumberOfConstraintsAggregated() const { return 90; }
  long getNumberOfConstraintsGenerated() const { return 100; }
  long computeNumberOfPresolveTransformations() const { return 200; }
  long getNumberOfConstraintsAdded() const { return 210; }
  long getNumberOfConstraintsRemoved() const { return 220; }
  double getExtractionTime() const { return 0.125; }
  double getPresolveTime() const { return 0.5; }
  bool failUpperBound = false;

 private:
  const TestCPInfoSet* _instance;
};

class SearchInfoTest : public ::testing::Test {
 protected:
  SearchInfoTest() : engine(&instance), solution(&allocator), emptyValue(), bound(emptyValue, &allocator) {
    bound.build(1);
    bound.setValue(0, 42);
    fixtureBlocks = allocator.liveBlocks();
  }
  ~SearchInfoTest() override {
    bound.destroy();
    solution.clear();
  }
  // Blocks still held beyond the fixture's own.
  size_t held() const { return allocator.liveBlocks() - fixtureBlocks; }

  TestBlockAllocator allocator;
  TestCPInfoSet instance;
  TestEngine engine;
  QacLaSolution solution;
  const QacLaObjectiveValue emptyValue;
  QacLaObjectiveValue bound;
  size_t fixtureBlocks = 0;
};

TEST_F(SearchInfoTest, APlainRecordCopiesTheStatisticsAndCarriesNothingElse) {
  QacSearchInfoRef record(QacNewSearchInfo(&allocator, &engine, 5));
  const QacEngineSearchInfoSetInterface& set = *record.get();
  EXPECT_EQ(record->getSolution(), nullptr);
  EXPECT_EQ(record->getLowerBound(), nullptr);
  EXPECT_EQ(record->getUpperBound(), nullptr);
  ASSERT_NE(record->getDecisionDescription(), nullptr);
  EXPECT_STREQ(record->getDecisionDescription(), "");
  EXPECT_EQ(record->getNumberOfUnboundModelVariablesInLogPeriod(), 0);
  for (QacInfoSet::Iterator it(&set); it.ok(); ++it) {
    const QacInfoCatalog::Descriptor* d = it.descriptor;
    if (!d->isScalar() || d->id == 2021 || d->id == 2020) continue;
    SCOPED_TRACE(d->name);
    if (d->type == QacCommon::InfoType::Int) EXPECT_EQ(it.getIntValue(), engine.getInfo(QacCommon::IntInfo(d->id)));
    else EXPECT_EQ(it.getNumValue(), engine.getInfo(QacCommon::NumInfo(d->id)));
  }
  EXPECT_EQ(set.getInfoCatalog(), TestInfoCatalog());
  // Later changes of the engine do not reach the snapshot.
  engine.values.failDepthSum = 1;
  EXPECT_EQ(record->getFailDepthSum(), TestIntValue(2010));
}

TEST_F(SearchInfoTest, AverageFailDepthOfARecord) {
  engine.values.failDepthSum = 7;
  engine.values.failDepthCount = 2;
  QacSearchInfoRef a(QacNewSearchInfo(&allocator, &engine, 4));
  EXPECT_EQ(a->getAverageFailDepth(), 3.5);
  EXPECT_EQ(a->getInfo(QacCommon::AverageFailDepth), 3.5);
  engine.values.failDepthCount = 0;
  QacSearchInfoRef b(QacNewSearchInfo(&allocator, &engine, 4));
  EXPECT_EQ(b->getAverageFailDepth(), 0.0);
}

struct FactoryCase {
  long type;
  long (*service)();  // type index of the class for the instance's engine
  long (*worker)();   // and for a worker's engine
};

TEST_F(SearchInfoTest, TheEventTypeChoosesTheRecordClass) {
  long (*const plain)() = &QacSearchInfo::GetTypeIndex;
  const FactoryCase cases[] = {
      {0, plain, plain},
      {1, &QacExtractionInfo::GetTypeIndex, plain},
      {2, plain, plain},
      {3, &QacExtractionInfo::GetTypeIndex, plain},
      {4, plain, plain},
      {5, plain, plain},
      {6, &QacSolutionInfo::GetTypeIndex, &QacSolutionInfo::GetTypeIndex},
      {7, plain, plain},
      {8, plain, plain},
      {9, &QacLogInfo::GetTypeIndex, &QacLogInfo::GetTypeIndex},
      {10, &QacLowerBoundInfo::GetTypeIndex, &QacLowerBoundInfo::GetTypeIndex},
      {11, &QacLogInfo::GetTypeIndex, &QacLogInfo::GetTypeIndex},
      {12, plain, plain},
      {13, plain, plain},
      {14, &QacExtractionInfo::GetTypeIndex, &QacEndSearchInfo::GetTypeIndex},
      {16, plain, plain},
      {17, plain, plain},
  };
  for (const FactoryCase& c : cases) {
    SCOPED_TRACE(c.type);
    engine.values.searchInfoType = c.type;
    QacSearchInfoRef service(QacNewSearchInfo(&allocator, &engine, c.type));
    EXPECT_EQ(service->getTypeIndex(), c.service());
    EXPECT_EQ(service->getSearchInfoType(), c.type);
    QacSearchInfoRef worker(QacNewWorkerSearchInfo(&allocator, &engine, c.type, 0.0, 0, 0.0));
    EXPECT_EQ(worker->getTypeIndex(), c.worker());
  }
  QacSearchInfoRef modelRead(QacNewSearchInfo(&allocator, &engine, 15));
  EXPECT_EQ(modelRead->getTypeIndex(), QacExtractionInfo::GetTypeIndex());
  modelRead.release();
  EXPECT_EQ(held(), 0u);
}

TEST_F(SearchInfoTest, AModelReadEventOfAWorkerIsAnInternalError) {
  EXPECT_DEATH(QacNewWorkerSearchInfo(&allocator, &engine, 15, 0.0, 0, 0.0),
               "MODEL_READ events cannot happen within a worker shouldn't be reached: aborting\\.");
}

TEST_F(SearchInfoTest, RecordsOwnCopiesOfWhatTheEventCarries) {
  engine.values.decisionDescription = "x = 1";
  engine.values.solution = &solution;
  engine.values.upperBound = &bound;
  engine.values.lowerBound = &bound;
  {
    QacSearchInfoRef solutionRecord(QacNewSearchInfo(&allocator, &engine, 6));
    QacSearchInfoRef lowerRecord(QacNewSearchInfo(&allocator, &engine, 10));
    ASSERT_NE(solutionRecord->getSolution(), nullptr);
    EXPECT_NE(solutionRecord->getSolution(), &solution);
    ASSERT_NE(solutionRecord->getUpperBound(), nullptr);
    EXPECT_NE(solutionRecord->getUpperBound(), &bound);
    EXPECT_EQ(solutionRecord->getUpperBound()->getValue(0), 42);
    EXPECT_EQ(solutionRecord->getLowerBound(), nullptr);
    EXPECT_STREQ(solutionRecord->getDecisionDescription(), "x = 1");
    EXPECT_NE(solutionRecord->getDecisionDescription(), engine.values.decisionDescription);
    ASSERT_NE(lowerRecord->getLowerBound(), nullptr);
    EXPECT_EQ(lowerRecord->getLowerBound()->getValue(0), 42);
    EXPECT_EQ(lowerRecord->getSolution(), nullptr);
    EXPECT_EQ(lowerRecord->getUpperBound(), nullptr);
    EXPECT_GT(held(), 0u);
  }
  EXPECT_EQ(held(), 0u);
}

TEST_F(SearchInfoTest, AFailedExportLeavesNothingBehind) {
  engine.values.solution = &solution;
  engine.values.upperBound = &bound;
  engine.failUpperBound = true;
  long code = 0;
  EXPECT_EQ(TestInfoError([&] { QacNewSearchInfo(&allocator, &engine, 6); }, &code), "out of memory");
  EXPECT_EQ(code, 1046);
  EXPECT_EQ(held(), 0u);
}

TEST_F(SearchInfoTest, ALogRecordWithoutDescriptionFreesOnlyItself) {
  engine.values.decisionDescription = nullptr;
  QacSearchInfo* record = QacNewSearchInfo(&allocator, &engine, 9);
  record->ref();
  EXPECT_EQ(record->getDecisionDescription(), nullptr);
  EXPECT_EQ(held(), 1u);
  record->unref();
  EXPECT_EQ(held(), 0u);
}

TEST_F(SearchInfoTest, RunTimeTypesFollowTheEngineScheme) {
  QacSearchInfoRef solutionRecord(QacNewSearchInfo(&allocator, &engine, 6));
  EXPECT_TRUE(solutionRecord->isType(QacSolutionInfo::GetTypeInfo()));
  EXPECT_TRUE(solutionRecord->isType(QacLogInfo::GetTypeInfo()));
  EXPECT_TRUE(solutionRecord->isType(QacSearchInfo::GetTypeInfo()));
  EXPECT_TRUE(solutionRecord->isType(QacRtti::GetTypeInfo()));
  EXPECT_FALSE(solutionRecord->isType(QacLowerBoundInfo::GetTypeInfo()));
  EXPECT_FALSE(solutionRecord->isType(QacEndSearchInfo::GetTypeInfo()));
  EXPECT_FALSE(solutionRecord->isType(QacExtractionInfo::GetTypeInfo()));
  EXPECT_FALSE(solutionRecord->isType(QacAllocatedObject::GetTypeInfo()));

  QacSearchInfoRef end(QacNewWorkerSearchInfo(&allocator, &engine, 14, 0.0, 0, 0.0));
  EXPECT_TRUE(end->isType(QacSearchInfo::GetTypeInfo()));
  EXPECT_FALSE(end->isType(QacLogInfo::GetTypeInfo()));
  EXPECT_EQ(end->getBaseTypeIndex(), QacSearchInfo::GetTypeIndex());
  EXPECT_EQ(solutionRecord->getBaseTypeIndex(), QacLogInfo::GetTypeIndex());
  QacSearchInfoRef plain(QacNewSearchInfo(&allocator, &engine, 0));
  EXPECT_EQ(plain->getBaseTypeInfo(), QacRtti::GetTypeInfo());
  EXPECT_EQ(plain->getRttiTypeSize(), long(sizeof(QacSearchInfo)));
  EXPECT_EQ(end->getRttiTypeSize(), long(sizeof(QacEndSearchInfo)));

  std::ostringstream names;
  names << QacRttiTypeName<QacLowerBoundInfo>() << "|" << QacGetRttiTypeName(end.get()) << "|"
        << QacRttiTypeName<QacObjectSearchInfo<char*>>() << "|" << QacRttiTypeName<QacObjectSearchInfo<long>>();
  EXPECT_EQ(names.str(), "QacLowerBoundInfo|QacEndSearchInfo|QacObjectSearchInfo<char*>|QacObjectSearchInfo<QacInt>");
}

// A message that releases the record it carries when its last holder goes.
class TestMessage : public QacParallel::Message {
 public:
  explicit TestMessage(QacSearchInfo* record, bool* destroyed) : _record(record), _destroyed(destroyed) {}

 protected:
  void destroy() override {
    *_destroyed = true;
    _record->setMessage(nullptr);
    _record->unref();
    delete this;
  }

 private:
  QacSearchInfo* _record;
  bool* _destroyed;
};

TEST_F(SearchInfoTest, ReferencesMoveOntoTheMessageThatCarriesTheRecord) {
  QacSearchInfo* record = QacNewSearchInfo(&allocator, &engine, 11);
  const size_t withRecord = held();
  record->ref();
  record->ref();
  record->ref();
  bool destroyed = false;
  auto* message = new TestMessage(record, &destroyed);
  record->setMessage(message);
  EXPECT_EQ(record->getReferenceCount(), 1);
  EXPECT_EQ(message->getReferenceCount(), 2);
  record->ref();
  EXPECT_EQ(message->getReferenceCount(), 3);
  EXPECT_EQ(record->getReferenceCount(), 1);
  record->unref();
  record->unref();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(held(), withRecord);
  record->unref();  // the last holder ends the message, which ends the record
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(held(), 0u);
}

TEST_F(SearchInfoTest, ASingleHolderStaysOnTheRecord) {
  QacSearchInfo* record = QacNewSearchInfo(&allocator, &engine, 11);
  record->ref();
  bool destroyed = false;
  auto* message = new TestMessage(record, &destroyed);
  record->setMessage(message);
  EXPECT_EQ(record->getReferenceCount(), 1);
  EXPECT_EQ(message->getReferenceCount(), 0);
  // A release while the message is being ended only drops the link.
  record->unref();
  EXPECT_EQ(record->getMessage(), nullptr);
  EXPECT_EQ(record->getReferenceCount(), 1);
  EXPECT_FALSE(destroyed);
  record->unref();
  EXPECT_EQ(held(), 0u);
  delete static_cast<QacParallel::Message*>(message);
}

TEST_F(SearchInfoTest, StoringTheHeldRecordAgainKeepsIt) {
  QacSearchInfo* record = QacNewSearchInfo(&allocator, &engine, 4);
  QacSearchInfoRef handle;
  handle.setAddress(record);
  handle.setAddress(record);
  EXPECT_EQ(record->getReferenceCount(), 1);
  EXPECT_EQ(handle.getAddress(), record);
  handle.setAddress(nullptr);
  EXPECT_EQ(held(), 0u);
}

TEST_F(SearchInfoTest, TheMapKeepsTheLatestRecordPerType) {
  QacSearchInfoMap map(&allocator);
  QacSearchInfo* r = QacNewSearchInfo(&allocator, &engine, 5);
  map.put(5, r);
  EXPECT_EQ(map.getCapacity(), 8);
  EXPECT_EQ(map.getSize(), 6);
  EXPECT_EQ(map.getCount(), 1);
  EXPECT_EQ(map.get(5), r);
  EXPECT_EQ(map.get(4), nullptr);
  EXPECT_EQ(map.get(6), nullptr);
  EXPECT_EQ(map.get(-1), nullptr);
  map.put(5, r);  // the record it holds already
  EXPECT_EQ(r->getReferenceCount(), 1);
  EXPECT_EQ(map.getCount(), 1);
  const size_t withR = held();
  map.put(5, nullptr);
  EXPECT_EQ(map.getSize(), 6);
  EXPECT_EQ(map.getCount(), 0);
  EXPECT_EQ(held(), withR - 1) << "the only holder released the record";
  QacSearchInfo* r2 = QacNewSearchInfo(&allocator, &engine, 2);
  map.put(2, r2);
  EXPECT_EQ(map.getCapacity(), 8);
  map.put(16, QacNewSearchInfo(&allocator, &engine, 16));
  EXPECT_EQ(map.getCapacity(), 32);
  EXPECT_EQ(map.getSize(), 17);
  EXPECT_EQ(map.get(2), r2);
  EXPECT_EQ(map.getCount(), 2);
  long code = 0;
  EXPECT_EQ(TestInfoError([&] { map.put(-1, r2); }, &code), "Array index is outside of bounds.");
  EXPECT_EQ(code, 1207);
  map.clear();
  EXPECT_EQ(map.getCount(), 0);
  EXPECT_EQ(held(), 1u) << "only the slots are left";
}

TEST(SearchInfoEvents, OnlyReportingEventsHaveNoEffectOnTheSearch) {
  for (long type = -2; type <= 18; ++type) {
    const bool reporting = type == 5 || type == 11 || type == 12 || type == 13 || type == 16;
    EXPECT_EQ(QacSearchInfo::HasEffectOnSearch(type), !reporting) << type;
  }
  EXPECT_STREQ(QacGetSearchInfoTypeName(0), "EXTRACTION_STARTS");
  EXPECT_STREQ(QacGetSearchInfoTypeName(16), "STATISTICS");
  EXPECT_EQ(QacGetSearchInfoTypeName(17), nullptr);
  EXPECT_EQ(QacGetSearchInfoTypeName(-1), nullptr);
}

struct GapCase {
  double lo, hi, gap;
};

TEST(SearchInfoValues, GapOfTheObjectiveBounds) {
  const double inf = std::numeric_limits<double>::infinity();
  const GapCase cases[] = {{5, 5, 0.0},     {-5, 0, inf},       {4, 10, 0.6}, {-12, -10, 0.2},
                           {0, 0, 0.0},     {-DBL_MAX, DBL_MAX, inf}, {-inf, 3, inf}, {2, 3, 1.0 / 3.0}};
  for (const GapCase& c : cases) EXPECT_DOUBLE_EQ(QacGetSearchGap(c.lo, c.hi), c.gap) << c.lo << " " << c.hi;
}

TEST(SearchInfoValues, FailStatesMapToStatusValues) {
  const long cases[][2] = {{0, 12}, {1, 13}, {2, 14}, {5, 17}, {6, 18}, {7, 19}, {-1, 19}, {100, 19}};
  for (const auto& c : cases) EXPECT_EQ(QacGetFailStatusOfState(c[0]), c[1]) << c[0];
}

TEST(SearchInfoValues, IdleSecondsBecomeTenthsOfNanoseconds) {
  EXPECT_EQ(QacGetIdleTimeSum(2.5), 25000000000L);
  EXPECT_EQ(QacGetIdleTimeSum(0.0), 0);
  EXPECT_EQ(QacGetIdleTimeSum(0.25e-10), 0);
  EXPECT_EQ(QacGetIdleTimeSum(0.75e-10), 1);
  EXPECT_EQ(QacGetIdleTimeSum(0.5), 5000000000L);  // half units round up: floor(x + 0.5)
  EXPECT_EQ(QacGetIdleTimeSum(1e300), LONG_MAX);
  EXPECT_EQ(QacGetIdleTimeSum(std::nan("")), 0);
}

TEST_F(SearchInfoTest, EndOfSearchCarriesTheIdleTimes) {
  QacSearchInfoRef record(QacNewWorkerSearchInfo(&allocator, &engine, 14, 2.5, 4, 0.75));
  ASSERT_TRUE(record->isType(QacEndSearchInfo::GetTypeInfo()));
  const auto* end = static_cast<const QacEndSearchInfo*>(record.get());
  const QacIdleTimeInfoSet& idle = *end;
  EXPECT_EQ(idle.getEngineIdleTimeSum(), 25000000000L);
  EXPECT_EQ(idle.getInfo(QacCommon::EngineIdleTime), 2.5);
  EXPECT_EQ(idle.getInfo(QacCommon::EngineAverageIdleTime), 0.625);
  EXPECT_EQ(idle.getInfoCatalog(), record->getInfoCatalog());
  EXPECT_STREQ(record->getDecisionDescription(), engine.values.decisionDescription);
}

TEST_F(SearchInfoTest, ExtractionRecordsCarryTheModelCounts) {
  engine.values.searchInfoType = 1;
  QacSearchInfoRef record(QacNewSearchInfo(&allocator, &engine, 1));
  ASSERT_TRUE(record->isType(QacExtractionInfo::GetTypeInfo()));
  const auto* extraction = static_cast<const QacExtractionInfo*>(record.get());
  const QacExtractionStatisticsInfoSet& counts = extraction->getExtractionStatistics();
  EXPECT_EQ(counts.getNumberOfVariables(), TestIntValue(4));
  EXPECT_EQ(counts.getNumberOfWarnings(), TestIntValue(24));
  EXPECT_EQ(counts.getNumberOfConstraintsAggregated(), 90);
  EXPECT_EQ(counts.getNumberOfPresolveTransformations(), 200);
  EXPECT_EQ(counts.getNumberOfConstraintsRemoved(), 220);
  EXPECT_EQ(counts.getInfo(QacCommon::PresolveTime), 0.5);
  EXPECT_EQ(counts.getInfo(QacCommon::ExtractionTime), 0.125);
  EXPECT_EQ(counts.getInfoCatalog(), record->getInfoCatalog());

  std::ostringstream expected;
  expected << "EXTRACTION_ENDS(WorkerId: " << engine.values.workerId << " SearchType: , " << record->getStatistics()
           << " " << counts << ")";
  std::ostringstream out;
  record->display(out);
  EXPECT_EQ(out.str(), expected.str());
}

TEST_F(SearchInfoTest, RecordsDisplayTheirTypeWorkerSearchTypeAndContents) {
  engine.values.workerId = 3;
  engine.values.engineSearchType = 25;
  engine.values.searchInfoType = 5;
  QacSearchInfoRef plain(QacNewSearchInfo(&allocator, &engine, 5));
  std::ostringstream statistics;
  statistics << plain->getStatistics();
  std::ostringstream out;
  plain->display(out);
  EXPECT_EQ(out.str(), "PERIODIC(WorkerId: 3 SearchType: Restart, " + statistics.str() + ")");

  struct Case {
    long type;
    long searchType;
    const QacLaObjectiveValue* bound;
    const char* text;
  };
  std::ostringstream boundText;
  boundText << bound;
  const std::string withBound = "SOLUTION(WorkerId: 3 SearchType: DepthFirst,  UpperBound:" + boundText.str() + ")";
  const std::string withLower = "LOWERBOUND(WorkerId: 3 SearchType: Auto,  LowerBound: " + boundText.str() + ")";
  const Case cases[] = {
      {6, 24, nullptr, "SOLUTION(WorkerId: 3 SearchType: DepthFirst, )"},
      {6, 24, &bound, withBound.c_str()},
      {10, -1, nullptr, "LOWERBOUND(WorkerId: 3 SearchType: Auto,  LowerBound: )"},
      {10, -1, &bound, withLower.c_str()},
      {6, 29, nullptr, "SOLUTION(WorkerId: 3 SearchType: , )"},
  };
  for (const Case& c : cases) {
    engine.values.searchInfoType = c.type;
    engine.values.engineSearchType = c.searchType;
    engine.values.upperBound = c.bound;
    engine.values.lowerBound = c.bound;
    QacSearchInfoRef record(QacNewSearchInfo(&allocator, &engine, c.type));
    std::ostringstream text;
    record->display(text);
    EXPECT_EQ(text.str(), c.text);
  }

  engine.values.searchInfoType = 14;
  engine.values.engineSearchType = 26;
  QacSearchInfoRef end(QacNewWorkerSearchInfo(&allocator, &engine, 14, 2.5, 4, 0.75));
  std::ostringstream text;
  end->display(text);
  EXPECT_EQ(text.str(), "SEARCH_ENDS(WorkerId: 3 SearchType: MultiPoint, idleSum: 2.5 idleCount: 4 maxIdle: 0.75)");
}

TEST_F(SearchInfoTest, ObjectRecordsOwnTheirText) {
  char text[] = "a message";
  auto* record = QacMakeSearchInfo<QacObjectSearchInfo<char*>>(&allocator, &engine, text);
  record->ref();
  EXPECT_STREQ(record->getObject(), "a message");
  EXPECT_NE(record->getObject(), text);
  EXPECT_EQ(held(), 2u);
  record->unref();
  EXPECT_EQ(held(), 0u);
  auto* number = QacMakeSearchInfo<QacObjectSearchInfo<long>>(&allocator, &engine, 1077L);
  number->ref();
  EXPECT_EQ(number->getObject(), 1077);
  EXPECT_TRUE(number->isType(QacSearchInfo::GetTypeInfo()));
  number->unref();
  EXPECT_EQ(held(), 0u);
}

}  // namespace
