#include "engine/core/info/info_interfaces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/model/objective.h"
#include "tests/engine/core/info/info_test_support.h"

namespace {

using T = QacCommon::InfoType;

// Asks the set for info d by d's own type and checks the getter's answer.
void ExpectAnswered(const QacInfoSet& set, const TestInfoValueSource& source, const QacInfoCatalog::Descriptor* d) {
  switch (d->type) {
    case T::Int: EXPECT_EQ(set.getInfo(QacCommon::IntInfo(d->id)), TestIntValue(d->id)); break;
    case T::Num: EXPECT_EQ(set.getInfo(QacCommon::NumInfo(d->id)), TestNumValue(d->id)); break;
    case T::String: EXPECT_EQ(set.getInfo(QacCommon::StringInfo(d->id)), source.values.decisionDescription); break;
    case T::LayerObjectiveValue:
      EXPECT_EQ(set.getInfo(QacCommon::LayerObjectiveValueInfo(d->id)),
                d->id == 2006 ? source.values.lowerBound : source.values.upperBound);
      break;
    case T::LayerSolution: EXPECT_EQ(set.getInfo(QacCommon::LayerSolutionInfo(d->id)), source.values.solution); break;
  }
}

// Every typed query with id raises 1077 naming it, and no getter runs.
void ExpectRefusedEverywhere(const QacInfoSet& set, const TestInfoValueSource& source, long id) {
  TestBlockAllocator allocator;
  const int calls = source.getterCalls;
  const std::string text = "Unknown info id " + std::to_string(id) + " for info set.";
  long code = 0;
  EXPECT_EQ(TestInfoError([&] { set.getInfo(QacCommon::IntInfo(id)); }, &code), text);
  EXPECT_EQ(code, 1077);
  EXPECT_EQ(TestInfoError([&] { set.getInfo(QacCommon::NumInfo(id)); }), text);
  EXPECT_EQ(TestInfoError([&] { set.getInfo(QacCommon::StringInfo(id)); }), text);
  EXPECT_EQ(TestInfoError([&] { set.getInfo(QacCommon::LayerObjectiveValueInfo(id)); }), text);
  EXPECT_EQ(TestInfoError([&] { set.getInfo(QacCommon::LayerSolutionInfo(id)); }), text);
  EXPECT_EQ(TestInfoError([&] { set.exportInfo(QacCommon::StringInfo(id), &allocator); }), text);
  EXPECT_EQ(TestInfoError([&] { set.exportInfo(QacCommon::LayerObjectiveValueInfo(id), &allocator); }), text);
  EXPECT_EQ(TestInfoError([&] { set.exportInfo(QacCommon::LayerSolutionInfo(id), &allocator); }), text);
  EXPECT_EQ(source.getterCalls, calls);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

struct InterfaceCase {
  const char* label;
  const QacInfoSet* set;
  const TestInfoValueSource* source;
  long count;
};

TEST(InfoSetInterfaces, EachAnswersItsInfosThroughTheirGettersAndRefusesTheOthers) {
  TestCPInfoSet cp;
  TestEngineInfoSet engine;
  TestEngineSearchInfoSet search;
  const InterfaceCase cases[] = {{"instance", &cp, &cp, 79}, {"engine", &engine, &engine, 43}, {"search", &search, &search, 31}};
  const QacInfoCatalog* catalog = TestInfoCatalog();
  for (const InterfaceCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.set->getNumberOfInfos(), c.count);
    for (long i = 0; i < catalog->getNumberOfDescriptors(); ++i) {
      const QacInfoCatalog::Descriptor* d = catalog->getDescriptor(i);
      SCOPED_TRACE(d->name);
      // The derived infos answer from other getters; they have cases of their own.
      if (d->id == 2021 || d->id == 2027 || d->id == 2028) continue;
      if (c.set->hasInfo(d->id)) {
        ExpectAnswered(*c.set, *c.source, d);
        // Through an overload of another type the info is unknown.
        if (d->type != T::Num) {
          EXPECT_EQ(TestInfoError([&] { c.set->getInfo(QacCommon::NumInfo(d->id)); }),
                    "Unknown info id " + std::to_string(d->id) + " for info set.");
        }
      } else {
        ExpectRefusedEverywhere(*c.set, *c.source, d->id);
      }
    }
    for (long id : {27L, 2004L, 2019L, 2029L, 0L}) ExpectRefusedEverywhere(*c.set, *c.source, id);
  }
}

TEST(InfoSetInterfaces, ScopesNestAsTheInstanceEngineAndSearchDiffer) {
  TestCPInfoSet cp;
  TestEngineInfoSet engine;
  TestEngineSearchInfoSet search;
  EXPECT_FALSE(search.hasInfo(4));
  EXPECT_FALSE(search.hasInfo(1003));
  EXPECT_TRUE(engine.hasInfo(4));
  EXPECT_TRUE(engine.hasInfo(1003));
  EXPECT_FALSE(engine.hasInfo(16));
  EXPECT_FALSE(engine.hasInfo(1002));
  EXPECT_EQ(cp.getInfo(QacCommon::EffectiveWorkers), TestIntValue(16));
  EXPECT_EQ(cp.getInfo(QacCommon::ExtractionTime), TestNumValue(1002));
  // 1 is held everywhere, but as an Int.
  EXPECT_EQ(TestInfoError([&] { search.getInfo(QacCommon::NumInfo(1)); }), "Unknown info id 1 for info set.");
}

TEST(InfoSetInterfaces, IdentifiersCompareAsThirtyTwoBitValues) {
  TestEngineSearchInfoSet search;
  const long wrapped = (1L << 32) + 2;  // 2 in the low 32 bits
  EXPECT_EQ(search.getInfo(QacCommon::IntInfo(wrapped)), TestIntValue(2));
}

TEST(InfoSetInterfaces, ExportedTextIsACopyInTheGivenAllocator) {
  TestEngineSearchInfoSet search;
  TestBlockAllocator allocator;
  search.values.decisionDescription = nullptr;
  EXPECT_EQ(search.exportInfo(QacCommon::DecisionDescription, &allocator), nullptr);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
  search.values.decisionDescription = "";
  char* empty = search.exportInfo(QacCommon::DecisionDescription, &allocator);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  EXPECT_EQ(allocator.liveBlocks(), 1u);
  allocator.freeBlock(empty, 1);
  const char* own = "x2 = 4";
  search.values.decisionDescription = own;
  char* copy = search.exportInfo(QacCommon::DecisionDescription, &allocator);
  EXPECT_NE(copy, own);
  EXPECT_STREQ(copy, own);
  allocator.freeBlock(copy, std::strlen(own) + 1);
}

TEST(InfoSetInterfaces, ExportedBoundsAndSolutionsAreNullWithoutValueAndNothingIsAllocated) {
  TestEngineSearchInfoSet search;
  TestBlockAllocator allocator;
  EXPECT_EQ(search.exportInfo(QacCommon::LowerBound, &allocator), nullptr);
  EXPECT_EQ(search.exportInfo(QacCommon::UpperBound, &allocator), nullptr);
  EXPECT_EQ(search.exportInfo(QacCommon::Solution, &allocator), nullptr);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

TEST(InfoSetInterfaces, ExportedObjectiveValueIsAnEqualCopy) {
  TestBlockAllocator allocator;
  const QacLaObjectiveValue empty;
  QacLaObjectiveValue bound(empty, &allocator);
  bound.build(2);
  bound.setValue(0, 3.5);
  bound.setValue(1, -2);
  TestEngineSearchInfoSet search;
  search.values.lowerBound = &bound;
  QacLaObjectiveValue* copy = search.exportInfo(QacCommon::LowerBound, &allocator);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &bound);
  ASSERT_EQ(copy->getCount(), 2);
  EXPECT_EQ(copy->getValue(0), 3.5);
  EXPECT_EQ(copy->getValue(1), -2);
  copy->~QacLaObjectiveValue();
  allocator.freeBlock(copy, sizeof(QacLaObjectiveValue));
}

struct AverageCase {
  long sum;
  long count;
  double expected;
};

TEST(InfoSetInterfaces, AverageFailDepthDividesTheSumByTheCount) {
  const AverageCase cases[] = {{9, 4, 2.25}, {7, 2, 3.5}, {5, 0, 0.0}, {0, 0, 0.0}};
  for (const AverageCase& c : cases) {
    TestCPInfoSet cp;
    TestEngineInfoSet engine;
    TestEngineSearchInfoSet search;
    for (TestInfoValueSource* s : {static_cast<TestInfoValueSource*>(&cp), static_cast<TestInfoValueSource*>(&engine),
                                   static_cast<TestInfoValueSource*>(&search)}) {
      s->values.failDepthSum = c.sum;
      s->values.failDepthCount = c.count;
    }
    EXPECT_EQ(cp.getInfo(QacCommon::AverageFailDepth), c.expected);
    EXPECT_EQ(engine.getInfo(QacCommon::AverageFailDepth), c.expected);
    EXPECT_EQ(search.getInfo(QacCommon::AverageFailDepth), c.expected);
  }
}

TEST(InfoSetInterfaces, InstanceIdleTimesCountTenthsOfNanoseconds) {
  TestCPInfoSet cp;
  cp.values.idleTimeSum = 30000000000L;
  cp.values.idleTimeCount = 2;
  EXPECT_EQ(cp.getInfo(QacCommon::EngineAverageIdleTime), 1.5);
  EXPECT_EQ(cp.getInfo(QacCommon::EngineIdleTime), 3.0);
  cp.values.idleTimeCount = 0;
  EXPECT_EQ(cp.getInfo(QacCommon::EngineAverageIdleTime), 0.0);
  EXPECT_EQ(cp.getInfo(QacCommon::EngineIdleTime), 3.0);
}

}  // namespace
