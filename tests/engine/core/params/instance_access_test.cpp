#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "params_fixture.h"

namespace {

QacLaModel* const kModel = reinterpret_cast<QacLaModel*>(0x1000);
QacLaModel* const kOtherModel = reinterpret_cast<QacLaModel*>(0x1100);
const QacEngineCallbackMapI* const kMap = reinterpret_cast<const QacEngineCallbackMapI*>(0x3000);

std::string mixedCase(const char* name) {
  std::string s(name);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = char(i % 2 ? std::tolower(static_cast<unsigned char>(s[i])) : std::toupper(static_cast<unsigned char>(s[i])));
  return s;
}

// Every catalog parameter through the instance: found by id and by name in
// any case, read with its default and bounds, set within its domain and
// refused outside it with the exact text.
TEST(QacInstanceParameters, EveryParameterByNameAndId) {
  TestInstance set;
  ASSERT_EQ(497, set.getNumberOfParameters());
  long checked = 0;
  for (int64_t i = 0; i < Catalog()->getNumberOfDescriptors(); ++i) {
    const QacParameterCatalog::Descriptor* d = Catalog()->getDescriptor(i);
    const long id = long(d->id);
    const long at = set.findParameterIndex(id);
    ASSERT_GE(at, 0) << d->name;
    EXPECT_EQ(at, set.findParameterIndex(mixedCase(d->name).c_str())) << d->name;
    EXPECT_TRUE(set.hasParameter(id));
    EXPECT_EQ(id, set.getNthParameterId(at));
    if (d->type < QacCommon::Int) continue;
    QacParameterSet::Param p(&set, at);
    EXPECT_EQ(d->defaultValue, set.getNumParameter(id)) << d->name;
    EXPECT_EQ(d->min, p.getMin());
    EXPECT_EQ(d->max, p.getMax());
    // The largest finite value of the domain is stored and read back by id.
    const double top = std::isinf(d->max) ? (d->type == QacCommon::Int ? 9007199254740991.0 : 1e300) : d->max;
    set.setParameter(mixedCase(d->name).c_str(), top);
    EXPECT_EQ(top, set.getNumParameter(id)) << d->name;
    if (d->type == QacCommon::Int) {
      EXPECT_EQ(long(top), set.getIntParameter(id)) << d->name;
    }
    set.setParameter(d->name, d->min < -1e300 ? -1e300 : d->min);
    // Just outside the domain: refused with the catalog's name, the value kept.
    const double before = set.getNumParameter(id);
    if (d->min > -1e300) {
      const double below = d->type == QacCommon::Int ? d->min - 1 : d->min - std::fabs(d->min) - 1;
      if (below != -1 || !d->autoIsInDomain) {
        const std::string text = std::string("1079 Parameter (") + d->name + ") value (" +
                                 QacToStdString<double>(below) + ") out of range.";
        EXPECT_EQ(text, RaisedText([&] { set.setParameter(d->name, below); })) << d->name;
        EXPECT_EQ(before, set.getNumParameter(id));
      }
    }
    set.setParameter(d->name, d->defaultValue);
    EXPECT_TRUE(p.isDefault()) << d->name;
    ++checked;
  }
  EXPECT_EQ(494, checked);
}

TEST(QacInstanceParameters, WrongNamesAndValuesGiveTheirTexts) {
  TestInstance set;
  const struct {
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {[&] { set.setParameter("NoSuchParameter", 1); }, "1082 Unknown parameter name NoSuchParameter."},
      {[&] { set.setParameter("TimeLimits", 1); }, "1082 Unknown parameter name TimeLimits."},
      {[&] { set.setParameter("", 1); }, "1082 Unknown parameter name ."},
      {[&] { set.setParameter("Workers", 0); }, "1079 Parameter (Workers) value (0) out of range."},
      {[&] { set.setParameter("workers", 1.5); }, "1079 Parameter (Workers) value (1.5) out of range."},
      {[&] { set.setParameter("DefaultInferenceLevel", 2); },
       "1079 Parameter (DefaultInferenceLevel) value (2) out of range."},
      {[&] { set.setParameter("SearchType", 30); }, "1079 Parameter (SearchType) value (30) out of range."},
      {[&] { set.setParameter("LogVerbosity", 1); }, "1079 Parameter (LogVerbosity) value (1) out of range."},
      {[&] { set.setParameter("TimeLimit", std::nan("")); }, "1079 Parameter (TimeLimit) value (nan) out of range."},
      {[&] { set.setParameter("LayerModel", 0); }, "1079 Parameter (LayerModel) value (0) out of range."},
      {[&] { set.getIntParameter(8); }, "1075 Unknown parameter id 8 for parameter set."},
      {[&] { set.setIntParameter(-1, 0); }, "1075 Unknown parameter id -1 for parameter set."},
      {[&] { set.getNumParameter(1366); }, "1075 Unknown parameter id 1366 for parameter set."},
      {[&] { set.getFastCallbackMapParameter(1027); }, "1075 Unknown parameter id 1027 for parameter set."},
      {[&] { set.getFastLayerModelParameter(1029); }, "1075 Unknown parameter id 1029 for parameter set."},
      {[&] { set.setFastIntParameter(1003, 1); }, "1075 Unknown parameter id 1003 for parameter set."},
      {[&] { set.setFastNumParameter(11, 1); }, "1075 Unknown parameter id 11 for parameter set."},
      {[&] { QacPlugParameters(set, "Workers=4,Foo=1"); }, "1082 Unknown parameter name Foo."},
      {[&] { QacPlugParameters(set, "LogVerbosity=Quite"); },
       "1079 Parameter (LogVerbosity) value (Quite) out of range."},
      {[&] { QacPlugParameters(set, "TimeLimit=1O"); }, "1079 Parameter (TimeLimit) value (1O) out of range."},
      {[&] { QacPlugParameters(set, "TimeLimit"); }, "1079 Parameter (TimeLimit) value () out of range."},
      {[&] { QacPlugParameters(set, "SearchType=Low"); }, "1079 Parameter (SearchType) value (3) out of range."},
      {[&] { QacPlugParameters(set, "Workers=0"); }, "1079 Parameter (Workers) value (0) out of range."},
  };
  for (const auto& k : cases) EXPECT_EQ(k.text, RaisedText(k.call));
  // The item before the unknown name was applied; refused values changed nothing.
  EXPECT_EQ(4, set.getFastIntParameter(25));
  EXPECT_EQ(22, set.getFastIntParameter(11));
  EXPECT_EQ(-1, set.getFastIntParameter(13));
}

TEST(QacInstanceParameters, NameValueTextsSetSymbolicAndNumericValues) {
  TestInstance set;
  QacPlugParameters(set, nullptr);
  QacPlugParameters(set, "  logverbosity=terse, TimeLimit=2.5e1 SearchType=Restart,,Workers=+3 OptimalityTolerance=inf");
  EXPECT_EQ(21, set.getFastIntParameter(11));
  EXPECT_EQ(25, set.getFastNumParameter(1003));
  EXPECT_EQ(25, set.getFastIntParameter(13));
  EXPECT_EQ(3, set.getFastIntParameter(25));
  EXPECT_TRUE(std::isinf(set.getFastNumParameter(1001)));
  // A symbolic value name stands for its number wherever the number fits.
  QacPlugParameters(set, "Workers=On");
  EXPECT_EQ(1, set.getFastIntParameter(25));
}

// The compact set's positions first, then the engine set's; each change goes
// to the set that holds the id and calls that set's hook only when it changes.
TEST(QacInstanceParameters, RoutesToTheSetThatHoldsTheId) {
  TestInstance set;
  EXPECT_EQ(94, set.findParameterIndex("AllDiffInferenceLevel"));
  EXPECT_EQ(94, set.findParameterIndex(2L));
  EXPECT_EQ(2, set.getNthParameterId(94));
  EXPECT_EQ(95, set.findParameterIndex(6L));
  EXPECT_EQ(86, set.findParameterIndex("TimeLimit"));
  EXPECT_GT(0, set.findParameterIndex("NoSuchParameter"));
  EXPECT_GT(0, set.findParameterIndex(0L));
  EXPECT_FALSE(set.hasParameter(0));
  set.setFastIntParameter(25, 4);
  set.setFastIntParameter(25, 4);
  set.setFastIntParameter(11, 20);
  set.setFastNumParameter(1003, 60);
  set.setFastNumParameter(1001, 0.5);
  set.setFastNumParameter(1001, 0.5);
  EXPECT_EQ(20, set.engine.getFastIntParameter(11));
  EXPECT_EQ(0.5, set.engine.getFastNumParameter(1001));
  EXPECT_EQ((std::vector<std::string>{"instance int 25", "instance num 1003"}), set.log.calls);
  EXPECT_EQ((std::vector<std::string>{"engine int 11", "engine num 1001"}), set.engine.log.calls);
  // A refused value stores nothing and calls no hook.
  EXPECT_EQ("1079 Parameter (Workers) value (0) out of range.", RaisedText([&] { set.setFastIntParameter(25, 0); }));
  EXPECT_EQ(4, set.getFastIntParameter(25));
  EXPECT_EQ(2u, set.log.calls.size());
  // The layer model: the same pointer changes nothing, another one or null once each.
  set.log.calls.clear();
  set.setFastLayerModelParameter(1027, nullptr);
  set.setFastLayerModelParameter(1027, kModel);
  set.setFastLayerModelParameter(1027, kModel);
  set.setFastLayerModelParameter(1027, kOtherModel);
  set.setFastLayerModelParameter(1027, nullptr);
  EXPECT_EQ((std::vector<std::string>{"instance model 1027", "instance model 1027", "instance model 1027"}),
            set.log.calls);
  // The callback map lives in the engine set.
  set.setOutputCallbackMap(kMap);
  EXPECT_EQ(kMap, set.getOutputCallbackMap());
  EXPECT_EQ(kMap, set.engine.getOutputCallbackMap());
}

// Hooks see values applied afresh when asked.
TEST(QacInstanceParameters, InterpretParametersCallsEveryHookOnce) {
  TestEngineSet engine;
  engine.interpretParameters();
  EXPECT_EQ(403u, engine.log.calls.size());
  EXPECT_EQ("engine int 2", engine.log.calls.front());
}

// A facade forwards every access to the set it points to.
class Facade : public QacParameterSetFacade {
 public:
  explicit Facade(QacParameterSet* set) : _set(set) {}
  QacParameterSet* getPointedParameterSet() const override { return _set; }

 private:
  QacParameterSet* _set;
};

TEST(QacInstanceParameters, FacadeStandsForItsSet) {
  TestInstance set;
  Facade facade(&set);
  EXPECT_EQ(Catalog(), facade.getParameterCatalog());
  EXPECT_EQ(497, facade.getNumberOfParameters());
  EXPECT_EQ(set.findParameterIndex("Workers"), facade.findParameterIndex("WORKERS"));
  facade.setFastIntParameter(25, 2);
  facade.setFastNumParameter(1001, 0.125);
  facade.setFastLayerModelParameter(1027, kModel);
  facade.setOutputCallbackMap(kMap);
  EXPECT_EQ(2, set.getFastIntParameter(25));
  EXPECT_EQ(0.125, set.getFastNumParameter(1001));
  EXPECT_EQ(kModel, set.getFastLayerModelParameter(1027));
  EXPECT_EQ(kMap, facade.getOutputCallbackMap());
  EXPECT_EQ("1075 Unknown parameter id 9 for parameter set.", RaisedText([&] { facade.getFastNumParameter(9); }));
  TestInstance other;
  other.setFastIntParameter(11, 23);
  facade.importParameters(other);
  EXPECT_EQ(23, set.getFastIntParameter(11));
  EXPECT_EQ(-1, set.getFastIntParameter(25));
}

}  // namespace

namespace {

TEST(QacStandaloneParameterSet, HoldsEveryParameterWithItsDefault) {
  QacStandaloneParameterSet set(Catalog());
  ASSERT_EQ(497, set.getNumberOfParameters());
  for (QacParameterSet::Iterator it(&set); it.ok(); ++it)
    if (it.isScalar()) {
      EXPECT_TRUE(it.isDefault()) << it.getName();
    }
  QacPlugParameters(set, "ForbidIncludeDirective=On UseFileLocations=Off TimeLimit=3");
  EXPECT_EQ(1, set.getIntParameter(110));
  EXPECT_EQ(0, set.getIntParameter(100));
  EXPECT_EQ(3, set.getNumParameter(1003));
  set.resetParameterValues();
  EXPECT_EQ(0, set.getIntParameter(110));
  EXPECT_EQ(1, set.getIntParameter(100));
}

}  // namespace
