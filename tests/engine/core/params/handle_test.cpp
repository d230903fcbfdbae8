#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "params_fixture.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

QacLaModel* const kModel = reinterpret_cast<QacLaModel*>(0x1000);

// A handle on the named parameter of a set.
QacParameterSet::Param On(const QacParameterSet& set, const char* name) {
  return QacParameterSet::Param(&set, set.findParameterIndex(name));
}

// Precision-loss warnings reach the reporter at warning level 10.
struct Warnings {
  QacLaErrorReporter reporter;
  std::ostringstream out;
  Warnings() {
    reporter._warningLevel = 10;
    reporter._warningStream = &out;
  }
  long count() const { return long(reporter._warnings->getNbMessages()); }
  std::string last() const { return reporter._warnings->getMessage(count() - 1).text; }
};

TEST(QacParameterHandle, ReadsAnIntegerFromAFloatWithAWarning) {
  Warnings w;
  TestInstance set;
  set.reporter = &w.reporter;
  QacParameterSet::Param p = On(set, "TimeLimit");
  const struct {
    double stored;
    long read;
    bool warns;
  } cases[] = {{2.7, 2, true}, {-0.0, 0, false}, {3.0, 3, false}, {1e6 + 0.5, 1000000, true}};
  for (const auto& k : cases) {
    if (k.stored >= 0) set.setFastNumParameter(1003, k.stored);
    const long before = w.count();
    EXPECT_EQ(k.read, p.getIntValue()) << k.stored;
    EXPECT_EQ(k.warns, w.count() == before + 1) << k.stored;
  }
  set.setFastNumParameter(1003, 2.7);
  p.getIntValue();
  EXPECT_EQ("parameter TimeLimit: precision loss when Num (2.7) is coerced to Int", w.last());
  EXPECT_EQ(400u, w.reporter._warnings->getMessage(w.count() - 1).code);
  // Negative values truncate toward zero.
  set.setFastNumParameter(1016, -2.7);
  EXPECT_EQ(-2, On(set, "ObjectiveLimit").getIntValue());
  // The default of a Num read as an integer is checked too; of an Int never.
  const long before = w.count();
  EXPECT_EQ(LONG_MAX, p.getIntDefault());
  EXPECT_EQ(before + 1, w.count());
  EXPECT_EQ("parameter TimeLimit: precision loss when Num (inf) is coerced to Int", w.last());
  EXPECT_EQ(9007199254740991L, On(set, "FailLimit").getIntDefault());
  EXPECT_EQ(LONG_MAX, On(set, "RestartMinGoalRun").getIntMax());
  EXPECT_EQ(before + 1, w.count());
  // Without a reporter the same reads answer the same and warn nobody.
  TestInstance quiet;
  quiet.setFastNumParameter(1003, 2.7);
  EXPECT_EQ(2, On(quiet, "TimeLimit").getIntValue());
}

TEST(QacParameterHandle, TypedReadsRefuseOtherTypes) {
  TestInstance set;
  QacParameterSet::Param model = On(set, "LayerModel");
  double target = 42;
  EXPECT_FALSE(model.getNumValue(&target));
  EXPECT_EQ(42, target);
  EXPECT_EQ("1080 Parameter (LayerModel) is incompatible with type (Num).", RaisedText([&] { model.getValue(); }));
  EXPECT_EQ("1080 Parameter (LayerModel) is incompatible with type (Int).", RaisedText([&] { model.getIntMin(); }));
  EXPECT_EQ("1080 Parameter (TimeLimit) is incompatible with type (LayerModel).",
            RaisedText([&] { On(set, "TimeLimit").getLayerModelValue(); }));
  EXPECT_EQ("1080 Parameter (Workers) is incompatible with type (CallbackMap).",
            RaisedText([&] { On(set, "Workers").getCallbackMapValue(); }));
  EXPECT_EQ("1080 Parameter (OutputCallbackMap) is incompatible with type (LayerSolution).",
            RaisedText([&] { On(set, "OutputCallbackMap").getLayerSolutionValue(); }));
  // Bounds and defaults come from the descriptor as they are.
  QacParameterSet::Param workers = On(set, "Workers");
  EXPECT_EQ(1, workers.getMin());
  EXPECT_EQ(9007199254740991.0, workers.getMax());
  EXPECT_EQ(-1, workers.getDefault());
  EXPECT_EQ(-1, workers.getIntValue());
  EXPECT_EQ(kInf, On(set, "TimeLimit").getNumMax());
}

TEST(QacParameterHandle, WritesTestTheDomainFirst) {
  TestInstance set;
  const struct {
    const char* name;
    double value;
    bool asInt;
    const char* refusal;  // null: stored
  } cases[] = {
      {"Workers", -1, true, nullptr},
      {"Workers", 0, true, "1079 Parameter (Workers) value (0) out of range."},
      {"FailLimit", -1, true, "1079 Parameter (FailLimit) value (-1) out of range."},
      {"TimeLimit", 5, true, nullptr},
      {"Workers", 2.5, false, "1079 Parameter (Workers) value (2.5) out of range."},
      {"Workers", 3, false, nullptr},
      {"OptimalityTolerance", 1e-05, false, nullptr},
      {"DynamicProbingStrength", 1e20, false, "1079 Parameter (DynamicProbingStrength) value (1e+20) out of range."},
      {"LayerModel", -1, true, "1079 Parameter (LayerModel) value (-1) out of range."},
      {"OutputCallbackMap", 0, false, "1079 Parameter (OutputCallbackMap) value (0) out of range."},
      {"LogVerbosity", 21, true, nullptr},
      {"MultiPointFailLimit", -1, false, nullptr},
      {"MultiPointFailLimit", -2.5, false, "1079 Parameter (MultiPointFailLimit) value (-2.5) out of range."},
  };
  for (const auto& k : cases) {
    QacParameterSet::Param p = On(set, k.name);
    const std::string raised = RaisedText([&] {
      if (k.asInt)
        p.setIntValue(long(k.value));
      else
        p.setNumValue(k.value);
    });
    if (k.refusal) {
      EXPECT_EQ(k.refusal, raised);
    } else {
      EXPECT_EQ("nothing raised", raised) << k.name;
      EXPECT_EQ(k.value, p.getNumValue()) << k.name;
    }
  }
  // An integer written into a Num parameter goes through the Num setter.
  set.log.calls.clear();
  On(set, "TimeLimit").setIntValue(7);
  EXPECT_EQ(7.0, set.getFastNumParameter(1003));
  EXPECT_EQ((std::vector<std::string>{"instance num 1003"}), set.log.calls);
  EXPECT_EQ(0.5, (On(set, "TimeLimit").setValue(0.5), set.getFastNumParameter(1003)));
}

TEST(QacParameterHandle, DefaultsAndValueNames) {
  TestInstance set;
  QacParameterSet::Param model = On(set, "LayerModel");
  EXPECT_TRUE(model.isDefault());
  model.setLayerModelValue(kModel);
  EXPECT_FALSE(model.isDefault());
  EXPECT_EQ(kModel, model.getLayerModelValue());
  QacParameterSet::Param search = On(set, "SearchType");
  EXPECT_STREQ("Auto", search.getValueName());
  search.setIntValue(26);
  EXPECT_STREQ("MultiPoint", search.getValueName());
  EXPECT_FALSE(search.isDefault());
  // Names are global: a non-symbolic parameter has none whatever its value.
  QacParameterSet::Param workers = On(set, "Workers");
  EXPECT_EQ(nullptr, workers.getValueName());
  EXPECT_TRUE(workers.isDefault());
  EXPECT_TRUE(workers.isScalar());
  EXPECT_FALSE(model.isScalar());
  // An empty handle, and one at index -1, are not valid and ask the set nothing.
  EXPECT_FALSE(QacParameterSet::Param());
  QacParameterSet::Param none(&set, -1);
  EXPECT_FALSE(none);
  EXPECT_EQ(nullptr, none.getDescriptor());
  EXPECT_TRUE(workers);
}

TEST(QacParameterIterators, WalkEveryPositionOnce) {
  TestInstance set;
  long count = 0, visible = 0;
  std::set<long> seen;
  for (QacParameterSet::Iterator it(&set); it.ok(); ++it, ++count) {
    EXPECT_EQ(count, it.getIndex());
    EXPECT_TRUE(seen.insert(it.getId()).second);
  }
  EXPECT_EQ(497, count);
  for (QacParameterSet::PublicIterator it(&set); it.ok(); ++it, ++visible) EXPECT_FALSE(it.getDescriptor()->hidden);
  EXPECT_EQ(158, visible);
  // The compact set begins with AlwaysExtract (hidden); the first public one is BranchLimit.
  QacParameterSet::PublicIterator first(&set);
  EXPECT_STREQ("BranchLimit", first.getName());
  EXPECT_EQ(1, first.getIndex());
  QacParameterSet::Iterator plain(&set, 3);
  EXPECT_STREQ("ClassicPrintInformation", plain.getName());
  EXPECT_STREQ("ConflictDefinition", QacParameterSet::PublicIterator(plain).getName());
  QacParameterSet::Iterator past(&set, 497);
  EXPECT_FALSE(past.ok());
  EXPECT_EQ(nullptr, past.getDescriptor());
  EXPECT_FALSE(QacParameterSet::Iterator(&set, -1));
  EXPECT_FALSE(QacParameterSet::Iterator());
}

// A set with hidden parameters only: its public walk is over at once.
class HiddenOnly : public QacParameterSetFacade {
 public:
  explicit HiddenOnly(QacParameterSet* set) : _set(set) {}
  QacParameterSet* getPointedParameterSet() const override { return _set; }
  long getNumberOfParameters() const override { return 1; }
  long getNthParameterId(long) const override { return 1245; }  // AlwaysExtract

 private:
  QacParameterSet* _set;
};

TEST(QacParameterIterators, PublicWalkOfHiddenParametersIsEmpty) {
  TestInstance set;
  HiddenOnly hidden(&set);
  EXPECT_TRUE(QacParameterSet::Iterator(&hidden).ok());
  EXPECT_FALSE(QacParameterSet::PublicIterator(&hidden).ok());
}

TEST(QacParameterIterators, ValuesOfASymbolicParameter) {
  TestInstance set;
  std::string names;
  for (QacParameterSet::ValueIterator v = On(set, "SearchType").valueIterator(); v.ok(); ++v)
    names += std::to_string(long(*v)) + "=" + v.getName() + " ";
  EXPECT_EQ("-1=Auto 24=DepthFirst 25=Restart 26=MultiPoint 27=IterativeDiving 28=Neighborhood 29=LinearOptimization ",
            names);
  EXPECT_FALSE(On(set, "Workers").valueIterator().ok());
  QacParameterSet::ValueIterator levels = On(set, "DefaultInferenceLevel").valueIterator();
  EXPECT_EQ(3, levels.getValue());
  EXPECT_STREQ("Low", levels.getName());
}

}  // namespace
