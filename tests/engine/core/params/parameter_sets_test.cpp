#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <functional>
#include <set>

#include "params_fixture.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr long kMaxInt = 9007199254740991L;

QacLaModel* const kModel = reinterpret_cast<QacLaModel*>(0x1000);
const QacLaSolution* const kSolution = reinterpret_cast<const QacLaSolution*>(0x2000);
const QacEngineCallbackMapI* const kMap = reinterpret_cast<const QacEngineCallbackMapI*>(0x3000);

TEST(QacConcreteParameterSets, StartAtTheCatalogDefaults) {
  TestCompactSet cp;
  EXPECT_EQ(kMaxInt, cp.getFastIntParameter(9));  // FailLimit
  EXPECT_EQ(-1, cp.getFastIntParameter(25));      // Workers
  EXPECT_EQ(37, cp.getFastIntParameter(43));      // TimeMode ElapsedTime
  EXPECT_EQ(kInf, cp.getFastNumParameter(1003));  // TimeLimit
  EXPECT_EQ(500, cp.getFastNumParameter(1358));
  EXPECT_EQ(nullptr, cp.getFastLayerModelParameter(1027));
  EXPECT_EQ(nullptr, cp.getFastLayerSolutionParameter(1028));
  TestPlainEngineSet e;
  EXPECT_EQ(4, e.getFastIntParameter(1));    // DefaultInferenceLevel Basic
  EXPECT_EQ(22, e.getFastIntParameter(11));  // LogVerbosity Normal
  EXPECT_EQ(1000, e.getFastIntParameter(12));
  EXPECT_EQ(-1, e.getFastIntParameter(13));
  EXPECT_EQ(kMaxInt, e.getFastIntParameter(33));
  EXPECT_EQ(1e-09, e.getFastNumParameter(1001));
  EXPECT_EQ(0.0001, e.getFastNumParameter(1002));
  EXPECT_EQ(30, e.getFastIntParameter(1173));  // RestartMinGoalRun, max +inf
  EXPECT_EQ(nullptr, e.getFastCallbackMapParameter(1029));
  // Every scalar of both sets holds its default.
  for (const QacParameterSet* s : {static_cast<const QacParameterSet*>(&cp), static_cast<const QacParameterSet*>(&e)})
    for (QacParameterSet::Iterator it(s); it.ok(); ++it)
      if (it.isScalar()) {
        EXPECT_TRUE(it.isDefault()) << it.getName();
      }
}

// The two sets share nothing and together hold the catalog, each in catalog order.
TEST(QacConcreteParameterSets, PartitionTheCatalogInCatalogOrder) {
  TestCompactSet cp;
  TestPlainEngineSet e;
  ASSERT_EQ(94, cp.getNumberOfParameters());
  ASSERT_EQ(403, e.getNumberOfParameters());
  EXPECT_EQ(1245, cp.getNthParameterId(0));
  EXPECT_EQ(1224, cp.getNthParameterId(92));
  EXPECT_EQ(124, cp.getNthParameterId(93));
  EXPECT_EQ(2, e.getNthParameterId(0));
  EXPECT_EQ(6, e.getNthParameterId(1));
  long cpAt = 0, eAt = 0;
  for (int64_t i = 0; i < Catalog()->getNumberOfDescriptors(); ++i) {
    const long id = long(Catalog()->getDescriptor(i)->id);
    EXPECT_NE(cp.hasParameter(id), e.hasParameter(id)) << id;
    if (cp.hasParameter(id)) {
      EXPECT_EQ(cpAt, cp.findParameterIndex(id));
      EXPECT_EQ(id, cp.getNthParameterId(cpAt++));
      EXPECT_EQ(-1, e.findParameterIndex(id));
    } else {
      EXPECT_EQ(eAt, e.findParameterIndex(id));
      EXPECT_EQ(id, e.getNthParameterId(eAt++));
      EXPECT_EQ(-1, cp.findParameterIndex(id));
    }
  }
  EXPECT_EQ(94, cpAt);
  EXPECT_EQ(403, eAt);
  for (long id : {0L, -1L, 8L, 1366L, LONG_MIN, LONG_MAX}) {
    EXPECT_FALSE(cp.hasParameter(id) || e.hasParameter(id)) << id;
    EXPECT_EQ(-1, cp.findParameterIndex(id));
    EXPECT_EQ(-1, e.findParameterIndex(id));
  }
  EXPECT_EQ(86, cp.findParameterIndex("tImElImIt"));
  EXPECT_EQ(-1, cp.findParameterIndex("AllDiffInferenceLevel"));
  EXPECT_EQ(-1, cp.findParameterIndex("NoSuchParameter"));
  EXPECT_EQ(e.findParameterIndex(11L), e.findParameterIndex("LOGVERBOSITY"));
  EXPECT_EQ(-1, e.findParameterIndex("TimeLimit"));
}

// Every accessor of each set with an id it does not hold as that type.
TEST(QacConcreteParameterSets, RejectIdsOfOtherTypesAndSets) {
  TestCompactSet cp;
  TestPlainEngineSet e;
  const struct {
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {[&] { cp.getFastIntParameter(1027); }, "1075 Unknown parameter id 1027 for parameter set."},
      {[&] { cp.getFastNumParameter(9); }, "1075 Unknown parameter id 9 for parameter set."},
      {[&] { cp.getFastIntParameter(1003); }, "1075 Unknown parameter id 1003 for parameter set."},
      {[&] { cp.getFastCallbackMapParameter(1029); }, "1075 Unknown parameter id 1029 for parameter set."},
      {[&] { cp.setFastCallbackMapParameter(1029, kMap); }, "1075 Unknown parameter id 1029 for parameter set."},
      {[&] { cp.setFastLayerModelParameter(1028, kModel); }, "1075 Unknown parameter id 1028 for parameter set."},
      {[&] { cp.setFastIntParameter(11, 20); }, "1075 Unknown parameter id 11 for parameter set."},
      {[&] { cp.setFastNumParameter(1001, 0.5); }, "1075 Unknown parameter id 1001 for parameter set."},
      {[&] { cp.setFastIntParameter(-3, 0); }, "1075 Unknown parameter id -3 for parameter set."},
      {[&] { e.getFastIntParameter(1029); }, "1075 Unknown parameter id 1029 for parameter set."},
      {[&] { e.getFastNumParameter(11); }, "1075 Unknown parameter id 11 for parameter set."},
      {[&] { e.getFastIntParameter(1001); }, "1075 Unknown parameter id 1001 for parameter set."},
      {[&] { e.getFastLayerModelParameter(1027); }, "1075 Unknown parameter id 1027 for parameter set."},
      {[&] { e.setFastLayerModelParameter(1027, kModel); }, "1075 Unknown parameter id 1027 for parameter set."},
      {[&] { e.getFastLayerSolutionParameter(1028); }, "1075 Unknown parameter id 1028 for parameter set."},
      {[&] { e.setFastCallbackMapParameter(1028, kMap); }, "1075 Unknown parameter id 1028 for parameter set."},
      {[&] { e.setFastNumParameter(1003, 60); }, "1075 Unknown parameter id 1003 for parameter set."},
      {[&] { e.setFastIntParameter(1366, 0); }, "1075 Unknown parameter id 1366 for parameter set."},
  };
  for (const auto& k : cases) EXPECT_EQ(k.text, RaisedText(k.call));
  // Nothing changed on the way.
  EXPECT_EQ(nullptr, cp.getFastLayerModelParameter(1027));
  EXPECT_EQ(nullptr, cp.getFastLayerSolutionParameter(1028));
  EXPECT_EQ(nullptr, e.getFastCallbackMapParameter(1029));
}

// Values stored or refused by the domain test, with the exact texts.
TEST(QacConcreteParameterSets, SettersTestTheDomain) {
  TestCompactSet cp;
  TestPlainEngineSet e;
  const double nan = std::nan("");
  const struct {
    QacParameterSet* set;
    long id;
    bool isInt;
    double value;
    const char* refusal;  // null: stored
  } cases[] = {
      {&cp, 25, true, -1, nullptr},
      {&cp, 25, true, 64, nullptr},
      {&cp, 25, true, 0, "1079 Parameter (Workers) value (0) out of range."},
      {&cp, 28, true, double(kMaxInt), nullptr},
      {&cp, 28, true, double(kMaxInt) + 1, "1079 Parameter (BranchLimit) value (9007199254740992) out of range."},
      {&cp, 28, true, -1, "1079 Parameter (BranchLimit) value (-1) out of range."},
      {&cp, 102, true, 41, nullptr},
      {&cp, 102, true, 43, "1079 Parameter (ConflictDefinition) value (43) out of range."},
      {&e, 1193, true, double(kMaxInt), nullptr},
      {&e, 1193, true, double(kMaxInt) + 1,
       "1079 Parameter (VarChooserBlockThreshold) value (9007199254740992) out of range."},
      {&e, 11, true, 20, nullptr},
      {&e, 11, true, 24, "1079 Parameter (LogVerbosity) value (24) out of range."},
      {&e, 1, true, 2, "1079 Parameter (DefaultInferenceLevel) value (2) out of range."},
      {&e, 2, true, 2, nullptr},
      {&e, 13, true, 23, "1079 Parameter (SearchType) value (23) out of range."},
      {&cp, 1003, false, 60, nullptr},
      {&cp, 1003, false, kInf, nullptr},
      {&cp, 1003, false, -1, "1079 Parameter (TimeLimit) value (-1) out of range."},
      {&cp, 1003, false, nan, "1079 Parameter (TimeLimit) value (nan) out of range."},
      {&e, 1005, false, 1000.5, "1079 Parameter (DynamicProbingStrength) value (1000.5) out of range."},
      {&e, 1002, false, 1e+20, nullptr},
      {&e, 1006, false, -1, nullptr},
      {&e, 1320, false, -1.0000001, "1079 Parameter (RestartExtendProportion) value (-1) out of range."},
      {&e, 1360, false, -1, nullptr},
  };
  for (const auto& k : cases) {
    const double before = k.isInt ? double(k.set->getFastIntParameter(k.id)) : k.set->getFastNumParameter(k.id);
    const std::string raised = RaisedText([&] {
      if (k.isInt)
        k.set->setFastIntParameter(k.id, long(k.value));
      else
        k.set->setFastNumParameter(k.id, k.value);
    });
    const double after = k.isInt ? double(k.set->getFastIntParameter(k.id)) : k.set->getFastNumParameter(k.id);
    if (k.refusal) {
      EXPECT_EQ(k.refusal, raised);
      EXPECT_TRUE(after == before || (std::isnan(after) && std::isnan(before))) << k.id;
    } else {
      EXPECT_EQ("nothing raised", raised) << k.id << " " << k.value;
      EXPECT_EQ(k.value, after) << k.id;
    }
  }
  EXPECT_EQ("1079 Parameter (FailLimit) value (-9223372036854775808) out of range.",
            RaisedText([&] { cp.setFastIntParameter(9, LONG_MIN); }));
  EXPECT_EQ("1079 Parameter (FailLimit) value (9223372036854775807) out of range.",
            RaisedText([&] { cp.setFastIntParameter(9, LONG_MAX); }));
}

TEST(QacConcreteParameterSets, PointerParametersAreStoredAsGiven) {
  TestCompactSet cp;
  cp.setFastLayerModelParameter(1027, kModel);
  cp.setFastLayerSolutionParameter(1028, kSolution);
  EXPECT_EQ(kModel, cp.getFastLayerModelParameter(1027));
  EXPECT_EQ(kSolution, cp.getFastLayerSolutionParameter(1028));
  cp.setFastLayerModelParameter(1027, nullptr);
  EXPECT_EQ(nullptr, cp.getFastLayerModelParameter(1027));
  EXPECT_EQ(kSolution, cp.getFastLayerSolutionParameter(1028));
  TestPlainEngineSet e;
  e.setOutputCallbackMap(kMap);
  EXPECT_EQ(kMap, e.getFastCallbackMapParameter(1029));
  e.setFastCallbackMapParameter(1029, nullptr);
  EXPECT_EQ(nullptr, e.getOutputCallbackMap());
}

// Conversion copies what the source holds, unchecked, and takes the source
// catalog's defaults for the rest.
TEST(QacConcreteParameterSets, ConvertFromAnySet) {
  TestInstance source;
  source.setFastLayerModelParameter(1027, kModel);
  source.setFastLayerSolutionParameter(1028, kSolution);
  source.setFastIntParameter(25, 4);
  source.setFastNumParameter(1003, 12.5);
  source.setFastIntParameter(11, 21);
  source.setFastNumParameter(1001, 0.25);
  source.setOutputCallbackMap(kMap);
  TestCompactSet cp(source);
  EXPECT_EQ(kModel, cp.getFastLayerModelParameter(1027));
  EXPECT_EQ(kSolution, cp.getFastLayerSolutionParameter(1028));
  EXPECT_EQ(4, cp.getFastIntParameter(25));
  EXPECT_EQ(12.5, cp.getFastNumParameter(1003));
  TestPlainEngineSet e(source);
  EXPECT_EQ(21, e.getFastIntParameter(11));
  EXPECT_EQ(0.25, e.getFastNumParameter(1001));
  EXPECT_EQ(kMap, e.getFastCallbackMapParameter(1029));
  // From the other kind of set nothing is held: every value is a default.
  TestPlainEngineSet fromCompact(cp);
  TestCompactSet fromEngine(e);
  EXPECT_EQ(22, fromCompact.getFastIntParameter(11));
  EXPECT_EQ(nullptr, fromCompact.getFastCallbackMapParameter(1029));
  EXPECT_EQ(-1, fromEngine.getFastIntParameter(25));
  EXPECT_EQ(kInf, fromEngine.getFastNumParameter(1003));
  EXPECT_EQ(nullptr, fromEngine.getFastLayerModelParameter(1027));
}

}  // namespace
