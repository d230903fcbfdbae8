#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "params_fixture.h"

namespace {

QacLaModel* const kModel = reinterpret_cast<QacLaModel*>(0x1000);
const QacLaSolution* const kSolution = reinterpret_cast<const QacLaSolution*>(0x2000);
const QacEngineCallbackMapI* const kMap = reinterpret_cast<const QacEngineCallbackMapI*>(0x3000);

std::string Changes(const QacParameterSet& set) {
  std::ostringstream out;
  set.displayParameterChanges(out);
  return out.str();
}

TEST(QacParameterSetWalks, ResetKeepsOnlyTheUnresettable) {
  TestInstance set;
  set.setFastLayerModelParameter(1027, kModel);
  set.setFastLayerSolutionParameter(1028, kSolution);
  set.setOutputCallbackMap(kMap);
  set.setFastIntParameter(1252, 0);  // MemorizeSolution
  set.setFastIntParameter(25, 8);
  set.setFastIntParameter(11, 23);
  set.setFastNumParameter(1003, 10);
  set.setFastNumParameter(1365, 0.5);
  set.log.calls.clear();
  set.engine.log.calls.clear();
  set.resetParameterValues();
  EXPECT_EQ(nullptr, set.getFastLayerModelParameter(1027));
  EXPECT_EQ(nullptr, set.getFastLayerSolutionParameter(1028));
  EXPECT_EQ(kMap, set.getOutputCallbackMap());
  EXPECT_EQ(0, set.getFastIntParameter(1252));
  for (QacParameterSet::Iterator it(&set); it.ok(); ++it)
    if (it.getDescriptor()->resettable) {
      EXPECT_TRUE(it.isDefault()) << it.getName();
    }
  // The hooks of both sets saw exactly the values that changed back.
  // In position order: the compact set's names, then the engine set's.
  EXPECT_EQ((std::vector<std::string>{"instance model 1027", "instance solution 1028", "instance num 1003",
                                      "instance int 25"}),
            set.log.calls);
  EXPECT_EQ((std::vector<std::string>{"engine int 11", "engine num 1365"}), set.engine.log.calls);
  EXPECT_EQ("", Changes(set));
}

TEST(QacParameterSetWalks, ImportCopiesWhatBothHold) {
  TestInstance source;
  source.setFastIntParameter(25, 6);
  source.setFastNumParameter(1003, 30);
  source.setFastIntParameter(11, 21);
  source.setFastLayerModelParameter(1027, kModel);
  source.setOutputCallbackMap(kMap);
  // From the larger instance into an engine set: only the engine's ids.
  TestEngineSet engine;
  engine.importParameters(source);
  EXPECT_EQ(21, engine.getFastIntParameter(11));
  EXPECT_EQ(kMap, engine.getOutputCallbackMap());
  EXPECT_EQ((std::vector<std::string>{"engine int 11", "engine map 1029"}), engine.log.calls);
  // Into an instance of the same size: the source is walked, every value stored.
  TestInstance target;
  target.importParameters(source);
  EXPECT_EQ(6, target.getFastIntParameter(25));
  EXPECT_EQ(30, target.getFastNumParameter(1003));
  EXPECT_EQ(kModel, target.getFastLayerModelParameter(1027));
  EXPECT_EQ(21, target.getFastIntParameter(11));
  EXPECT_EQ(Changes(source), Changes(target));
  // From the smaller compact set into an instance: its 94 values only.
  TestCompactSet compact;
  compact.setFastIntParameter(25, 3);
  TestInstance third;
  third.setFastIntParameter(11, 23);
  third.importParameters(compact);
  EXPECT_EQ(3, third.getFastIntParameter(25));
  EXPECT_EQ(23, third.getFastIntParameter(11));
}

TEST(QacParameterSetWalks, ChangesAreLoggedPaddedToTwentyColumns) {
  TestInstance set;
  EXPECT_EQ("", Changes(set));
  set.setFastIntParameter(25, 4);                // Workers
  set.setFastIntParameter(11, 21);               // LogVerbosity, symbolic
  set.setFastNumParameter(1003, 0.5);            // TimeLimit
  set.setFastNumParameter(1001, 3.0);            // OptimalityTolerance, integral
  set.setFastIntParameter(IdOf("ParallelSynchronizationTicks"), 12);
  set.setFastIntParameter(1044, 1);              // SyncLog, hidden
  set.setFastIntParameter(IdOf("PresolveIterations"), 2);
  set.setFastNumParameter(1016, 1e20);           // ObjectiveLimit, beyond 2^53
  set.setFastIntParameter(IdOf("MultiPointWorkers"), 2);
  EXPECT_EQ(
      " ! MultiPointWorkers    = 2\n"
      " ! ObjectiveLimit       = 1e+20\n"
      " ! ParallelSynchronizationTicks = 12\n"
      " ! PresolveIterations   = 2\n"
      " ! TimeLimit            = 0.5\n"
      " ! Workers              = 4\n"
      " ! LogVerbosity         = Terse\n"
      " ! OptimalityTolerance  = 3\n",
      Changes(set));
}

TEST(QacParameterSetWalks, NamesOfTwentyAndMoreLettersTakeOneBlank) {
  TestInstance set;
  set.setFastIntParameter(IdOf("ConflictRefinerAlgorithm"), 2);  // 24 letters
  set.setFastIntParameter(IdOf("IntervalSequenceInferenceLevel"), 3);
  set.setFastIntParameter(IdOf("MaxExpressionDepth"), 3);
  const std::string text = Changes(set);
  EXPECT_EQ(
      " ! ConflictRefinerAlgorithm = 2\n"
      " ! IntervalSequenceInferenceLevel = Low\n"
      " ! MaxExpressionDepth   = 3\n",
      text);
  // Exactly twenty letters: one blank.
  ASSERT_EQ(20u, std::string("PresolveTransformers").size());
  TestInstance twenty;
  twenty.setFastIntParameter(IdOf("PresolveTransformers"), 5);
  EXPECT_EQ(" ! PresolveTransformers = 5\n", Changes(twenty));
}

TEST(QacParameterSetWalks, ASymbolicValueWithoutANameMarksTheStreamBad) {
  TestEngineSet engine;
  engine.setFastIntParameter(2, 6);
  std::ostringstream ok;
  engine.displayParameterChanges(ok);
  EXPECT_EQ(" ! AllDiffInferenceLevel = Extended\n", ok.str());
  EXPECT_TRUE(ok.good());
  // Every number the setters accept has a name, so a getter answers one that has none.
  class Unnamed : public TestEngineSet {
   public:
    long getFastIntParameter(long id) const override {
      return id == 13 ? 38 : TestEngineSet::getFastIntParameter(id);
    }
  } unnamed;
  std::ostringstream bad;
  unnamed.displayParameterChanges(bad);
  EXPECT_TRUE(bad.bad());
  EXPECT_EQ(" ! SearchType           = ", bad.str());
}

TEST(QacParameterSetWalks, DisplayListsChangedPairsOnOneLine) {
  TestInstance set;
  std::ostringstream none;
  set.display(none);
  EXPECT_EQ("", none.str());
  set.setFastIntParameter(1, 5);       // DefaultInferenceLevel Medium
  set.setFastIntParameter(1044, 1);    // SyncLog, hidden but listed
  set.setFastIntParameter(35, 10000000);
  std::ostringstream out;
  set.display(out);
  EXPECT_EQ("SolutionLimit: 1e+07, SyncLog: On, DefaultInferenceLevel: Medium", out.str());
}

}  // namespace
