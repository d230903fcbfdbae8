#include "engine/core/info/info_set.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/core/info/info_test_support.h"

namespace {

std::vector<std::string> Split(const char* list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  std::string name;
  while (in >> name) names.push_back(name);
  return names;
}

struct KindCase {
  QacInfoKind kind;
  const char* names;  // in position order
};

const KindCase kKinds[] = {
    {QacInfoKind::Engine,
     "AverageFailDepth DecisionDescription DeterministicTimePerBranch EffectiveOptimalityTolerance EngineMemoryUsage "
     "EngineSearchType FailDepthCount FailDepthSum FailStatus Gap LowerBound MemoryUsage NumberOfAuxiliaryVariables "
     "NumberOfBlackboxCalls NumberOfBlackboxes NumberOfBranches NumberOfChoicePoints NumberOfConstraints "
     "NumberOfCriteria NumberOfEngineConstraints NumberOfEngineVariables NumberOfErrors NumberOfFails "
     "NumberOfIntegerVariables NumberOfIntervalVariables NumberOfSequenceVariables NumberOfSolutions "
     "NumberOfStateFunctions NumberOfUnboundModelVariables NumberOfUnboundModelVariablesInLogPeriod NumberOfVariables "
     "NumberOfWarnings SearchDeterministicTime SearchInfoType SearchMemoryUsage SearchStatus SearchStopCause Solution "
     "SolveTime TotalTime TreatmentStamp UpperBound WorkerId"},
    {QacInfoKind::EngineSearch,
     "AverageFailDepth DecisionDescription DeterministicTimePerBranch EffectiveOptimalityTolerance EngineMemoryUsage "
     "EngineSearchType FailDepthCount FailDepthSum FailStatus Gap LowerBound MemoryUsage NumberOfBlackboxCalls "
     "NumberOfBranches NumberOfChoicePoints NumberOfEngineConstraints NumberOfEngineVariables NumberOfFails "
     "NumberOfSolutions NumberOfUnboundModelVariables NumberOfUnboundModelVariablesInLogPeriod SearchDeterministicTime "
     "SearchInfoType SearchMemoryUsage SearchStatus SearchStopCause Solution SolveTime TreatmentStamp UpperBound "
     "WorkerId"},
    {QacInfoKind::EngineStatistics,
     "AverageFailDepth DeterministicTimePerBranch EffectiveOptimalityTolerance EngineMemoryUsage EngineSearchType "
     "FailDepthCount FailDepthSum FailStatus Gap MemoryUsage NumberOfBlackboxCalls NumberOfBranches "
     "NumberOfChoicePoints NumberOfEngineConstraints NumberOfEngineVariables NumberOfFails NumberOfSolutions "
     "NumberOfUnboundModelVariables SearchDeterministicTime SearchInfoType SearchMemoryUsage SearchStatus "
     "SearchStopCause SolveTime TreatmentStamp WorkerId"},
    {QacInfoKind::MasterStatistics,
     "AverageFailDepth DeterministicTimePerBranch EngineMemoryUsage FailDepthCount FailDepthSum MemoryUsage "
     "NumberOfBlackboxCalls NumberOfBranches NumberOfChoicePoints NumberOfFails SearchDeterministicTime "
     "SearchMemoryUsage TreatmentStamp"},
    {QacInfoKind::ExtractionStatistics,
     "ExtractionTime NumberOfAuxiliaryVariables NumberOfBlackboxes NumberOfConstraints NumberOfConstraintsAdded "
     "NumberOfConstraintsAggregated NumberOfConstraintsGenerated NumberOfConstraintsRemoved NumberOfCriteria "
     "NumberOfErrors NumberOfIntegerVariables NumberOfIntervalVariables NumberOfPresolveTransformations "
     "NumberOfSequenceVariables NumberOfStateFunctions NumberOfVariables NumberOfWarnings PresolveTime"},
    {QacInfoKind::EngineIdleTime,
     "EngineAverageIdleTime EngineIdleTime EngineIdleTimeCount EngineIdleTimeSum EngineMaxIdleTime"},
};

TEST(InfoSetKinds, EachKindHoldsItsInfosInCatalogOrder) {
  const QacInfoCatalog* catalog = TestInfoCatalog();
  for (const KindCase& c : kKinds) {
    const std::vector<std::string> names = Split(c.names);
    const QacInfoKindTable& table = QacGetInfoKindTable(c.kind);
    SCOPED_TRACE(names.front() + " .. " + names.back());
    ASSERT_EQ(table.count, long(names.size()));
    for (long n = 0; n < table.count; ++n) {
      const QacInfoCatalog::Descriptor* d = catalog->getDescriptorByName(names[n].c_str());
      ASSERT_NE(d, nullptr) << names[n];
      EXPECT_EQ(table.ids[n], d->id) << names[n];
      EXPECT_EQ(table.indexOf(d->id), n) << names[n];
    }
    // Every other catalog info is absent from the kind.
    long held = 0;
    for (long i = 0; i < catalog->getNumberOfDescriptors(); ++i) held += table.indexOf(catalog->getDescriptor(i)->id) >= 0;
    EXPECT_EQ(held, table.count);
  }
  const QacInfoKindTable& all = QacGetInfoKindTable(QacInfoKind::CP);
  ASSERT_EQ(all.count, catalog->getNumberOfDescriptors());
  for (long i = 0; i < all.count; ++i) EXPECT_EQ(all.ids[i], catalog->getDescriptor(i)->id);
}

TEST(InfoSetKinds, UnknownIdentifiersHaveNoPosition) {
  for (QacInfoKind k : {QacInfoKind::CP, QacInfoKind::Engine, QacInfoKind::EngineSearch, QacInfoKind::EngineStatistics,
                        QacInfoKind::MasterStatistics, QacInfoKind::ExtractionStatistics, QacInfoKind::EngineIdleTime}) {
    for (long id : {27L, 2004L, 2019L, 2029L, 0L, -1L, 33L, 1000L, 1011L, 1999L, 2041L, 1L << 40}) {
      EXPECT_EQ(QacGetInfoKindTable(k).indexOf(id), -1) << id;
    }
  }
}

TEST(InfoSets, PositionOfANameIgnoresCaseAndDependsOnTheKind) {
  TestCPInfoSet cp;
  TestEngineSearchInfoSet search;
  EXPECT_EQ(cp.getInfoIndex("gap"), 25);
  EXPECT_EQ(search.getInfoIndex("GAP"), 9);
  EXPECT_EQ(search.getInfoIndex("TotalTime"), -1);
  EXPECT_EQ(search.getInfoIndex("NoSuchInfo"), -1);
  EXPECT_EQ(cp.getInfoIndex(27L), -1);
  EXPECT_EQ(search.getNthInfoId(9), 2000);
  EXPECT_TRUE(cp.hasInfo(16));
  EXPECT_FALSE(search.hasInfo(16));
}

TEST(InfoSetIterator, VisitsThePositionsAsked) {
  TestEngineSearchInfoSet search;
  std::vector<std::string> seen;
  for (QacInfoSet::Iterator it(&search); it.ok(); ++it) seen.push_back(it.descriptor->name);
  EXPECT_EQ(seen, Split(kKinds[1].names));

  QacInfoSet::Iterator one(&search, 5);
  ASSERT_TRUE(one.ok());
  EXPECT_STREQ(one.descriptor->name, "EngineSearchType");
  ++one;
  EXPECT_FALSE(one.ok());
  EXPECT_EQ(one.descriptor, nullptr);

  QacInfoSet::Iterator none(&search, -3);
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.descriptor, nullptr);
  QacInfoSet::Iterator empty;
  EXPECT_FALSE(empty.ok());
}

QacInfoSet::Iterator At(const QacInfoSet& set, const char* name) { return QacInfoSet::Iterator(&set, set.getInfoIndex(name)); }

TEST(InfoSetIterator, TypedReadsConvertScalarsAndRefuseOtherTypes) {
  TestEngineSearchInfoSet search;
  search.values.gap = 2.9;
  EXPECT_EQ(At(search, "Gap").getIntValue(), 2);
  search.values.gap = -2.9;
  EXPECT_EQ(At(search, "Gap").getIntValue(), -2);
  EXPECT_EQ(At(search, "Gap").getNumValue(), -2.9);
  EXPECT_EQ(At(search, "SearchStatus").getNumValue(), double(TestIntValue(29)));
  EXPECT_EQ(At(search, "SearchStatus").getIntValue(), TestIntValue(29));
  EXPECT_STREQ(At(search, "DecisionDescription").getStringValue(), "x1 = 3");
  EXPECT_EQ(At(search, "Solution").getLayerSolutionValue(), nullptr);
  EXPECT_EQ(At(search, "UpperBound").getLayerObjectiveValueValue(), nullptr);

  long code = 0;
  EXPECT_EQ(TestInfoError([&] { At(search, "Gap").getStringValue(); }, &code),
            "Type Num is incompatible with info Gap, expected String.");
  EXPECT_EQ(code, 1094);
  EXPECT_EQ(TestInfoError([&] { At(search, "Solution").getIntValue(); }),
            "Type LayerSolution is incompatible with info Solution, expected Int.");
  EXPECT_EQ(TestInfoError([&] { At(search, "DecisionDescription").getNumValue(); }),
            "Type String is incompatible with info DecisionDescription, expected Num.");
  EXPECT_EQ(TestInfoError([&] { At(search, "LowerBound").getLayerSolutionValue(); }),
            "Type LayerObjectiveValue is incompatible with info LowerBound, expected LayerSolution.");
  EXPECT_EQ(TestInfoError([&] { At(search, "NumberOfFails").getLayerObjectiveValueValue(); }),
            "Type Int is incompatible with info NumberOfFails, expected LayerObjectiveValue.");
}

TEST(InfoSetIterator, AnInvalidTypeCodeIsReported) {
  TestEngineSearchInfoSet search;
  QacInfoSet::Iterator it = At(search, "Gap");
  QacInfoCatalog::Descriptor bad = *it.descriptor;
  bad.type = QacCommon::InfoType(7);
  it.descriptor = &bad;
  long code = 0;
  EXPECT_EQ(TestInfoError([&] { it.getIntValue(); }, &code), "Invalid info type code 7.");
  EXPECT_EQ(code, 1083);
  EXPECT_EQ(TestInfoError([&] { it.getNumValue(); }), "Invalid info type code 7.");
  EXPECT_EQ(TestInfoError([&] { it.getStringValue(); }), "Invalid info type code 7.");
}

TEST(InfoSetDisplay, WritesNameAndValueOfEveryInfoInOrder) {
  TestEngineSearchInfoSet search;
  std::ostringstream out;
  out << search;
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("AverageFailDepth: ", 0), 0u) << text;
  EXPECT_NE(text.find(", DecisionDescription: x1 = 3, DeterministicTimePerBranch: 2016.25, "), std::string::npos)
      << text;
  EXPECT_NE(text.find(", NumberOfFails: 21, "), std::string::npos) << text;
  EXPECT_NE(text.find(", Solution: 0, "), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 13), "WorkerId: 261") << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_TRUE(out.good());

  // A null text leaves the stream bad, as inserting a null text does.
  search.values.decisionDescription = nullptr;
  std::ostringstream bad;
  bad << search;
  EXPECT_TRUE(bad.bad());
}

}  // namespace
