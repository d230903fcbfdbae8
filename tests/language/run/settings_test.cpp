#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/run/execution_controller.h"
#include "language/run/resource_resolver.h"
#include "language/run/settings.h"
#include "language/util/kal_utils.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/env.h"

namespace {

class RunSettingsTest : public testing::Test {
protected:
  QorEnv env;
  std::ostringstream out;
  QorKalDefaultErrorHandlerI* handler = nullptr;
  QorEnvI* e() { return env.getImpl(); }
  void SetUp() override { handler = new (e()) QorKalDefaultErrorHandlerI(e(), out); }
  void TearDown() override {
    delete handler;
    env.end();
  }
  QorKalSettingsI* make() { return new (e()) QorKalSettingsI(e(), *handler); }
  long registered() {
    QorDestroyableRegistry* r = e()->getDestroyableRegistry();
    return r ? r->getCount() : 0;
  }
};

std::string text(const char* s) { return s ? s : "<null>"; }

// One boolean or integer slot: its key, default, typed getter and setter.
struct NumberSlot {
  const char* key;
  long defaultValue;
  long (QorKalSettingsI::*get)() const;
  void (QorKalSettingsI::*set)(long);
};

const NumberSlot kNumberSlots[] = {
    {"locations", 0, &QorKalSettingsI::isWithLocations, &QorKalSettingsI::setWithLocations},
    {"warnings", 1, &QorKalSettingsI::isWithWarnings, &QorKalSettingsI::setWithWarnings},
    {"forceUsage", 0, &QorKalSettingsI::isForceElementUsage, &QorKalSettingsI::setForceElementUsage},
    {"displayWidth", 75, &QorKalSettingsI::getDisplayWidth, &QorKalSettingsI::setDisplayWidth},
    {"displayPrecision", 4, &QorKalSettingsI::getDisplayPrecision, &QorKalSettingsI::setDisplayPrecision},
    {"displayIndex", 0, &QorKalSettingsI::isDisplayWithIndex, &QorKalSettingsI::setDisplayWithIndex},
    {"displayComponentName", 0, &QorKalSettingsI::isDisplayWithComponentName,
     &QorKalSettingsI::setDisplayWithComponentName},
    {"displayOnePerLine", 0, &QorKalSettingsI::isDisplayOnePerLine, &QorKalSettingsI::setDisplayOnePerLine},
    {"bigMapThreshold", 100, &QorKalSettingsI::getBigMapThreshold, &QorKalSettingsI::setBigMapThreshold},
    {"mainEndEnabled", 1, &QorKalSettingsI::isMainEndEnabled, &QorKalSettingsI::setMainEndEnabled},
    {"_memoryEmphasis", 0, &QorKalSettingsI::isMemoryEmphasis, &QorKalSettingsI::setMemoryEmphasis},
    {"names", 0, &QorKalSettingsI::isWithNames, &QorKalSettingsI::setWithNames},
    {"skipAssert", 0, &QorKalSettingsI::isSkipAssert, &QorKalSettingsI::setSkipAssert},
    {"relaxationLevel", 0, &QorKalSettingsI::getRelaxationLevel, &QorKalSettingsI::setRelaxationLevel},
    {"skipWarnNeverUsedElements", 0, &QorKalSettingsI::isSkipWarnNeverUsedElements,
     &QorKalSettingsI::setSkipWarnNeverUsedElements},
    {"_useSortedSets", 0, &QorKalSettingsI::isUseSortedSets, &QorKalSettingsI::setUseSortedSets},
    {"keepTmpFiles", 0, &QorKalSettingsI::isKeepTmpFiles, &QorKalSettingsI::setKeepTmpFiles},
    {"run_maxErrors", 50, &QorKalSettingsI::getRunMaxErrors, &QorKalSettingsI::setRunMaxErrors},
    {"run_maxWarnings", 100, &QorKalSettingsI::getRunMaxWarnings, &QorKalSettingsI::setRunMaxWarnings},
    {"run_processFeasible", 0, &QorKalSettingsI::isRunProcessFeasibleSolutions,
     &QorKalSettingsI::setRunProcessFeasibleSolutions},
    {"run_displaySolution", 1, &QorKalSettingsI::isRunDisplaySolution, &QorKalSettingsI::setRunDisplaySolution},
    {"run_displayRelaxations", 1, &QorKalSettingsI::isRunDisplayRelaxations,
     &QorKalSettingsI::setRunDisplayRelaxations},
    {"run_displayConflicts", 1, &QorKalSettingsI::isRunDisplayConflicts,
     &QorKalSettingsI::setRunDisplayConflicts},
    {"run_displayProfile", 1, &QorKalSettingsI::isRunDisplayProfile, &QorKalSettingsI::setRunDisplayProfile},
    {"run_callPopulate", 0, &QorKalSettingsI::isRunCallPopulate, &QorKalSettingsI::setRunCallPopulate},
    {"_undefinedDataError", 1, &QorKalSettingsI::isUndefinedDataError, &QorKalSettingsI::setUndefinedDataError},
    {"mainNewEngineEnv", 1, &QorKalSettingsI::isWithMultiEnv, &QorKalSettingsI::setWithMultiEnv},
    {"debuginfo", 0, &QorKalSettingsI::isWithDebugInfo, &QorKalSettingsI::setWithDebugInfo},
    {"datachecks", 1, &QorKalSettingsI::isWithDataChecks, &QorKalSettingsI::setWithDataChecks},
    {"GC", 1, &QorKalSettingsI::usesGC, &QorKalSettingsI::setGC},
    {"delayExtraction", 1, &QorKalSettingsI::isDelayExtraction, &QorKalSettingsI::setDelayExtraction},
    {"slicingCache", 1, &QorKalSettingsI::hasSlicingCache, &QorKalSettingsI::setSlicingCache},
    {"cloudMode", 0, &QorKalSettingsI::isCloudMode, &QorKalSettingsI::setCloudMode},
    {"gorv_processFeasible", 1, &QorKalSettingsI::isPravProcessFeasibleSolutions,
     &QorKalSettingsI::setPravProcessFeasibleSolutions},
    {"forceUsagePostProcessing", 0, &QorKalSettingsI::isForceElementPostProcessingUsage,
     &QorKalSettingsI::setForceElementPostProcessingUsage},
    {"supportJavaScript", 1, &QorKalSettingsI::isWithJavaScript, &QorKalSettingsI::setWithJavaScript},
    {"ambrelDebug", 0, &QorKalSettingsI::isTovikDebug, &QorKalSettingsI::setTovikDebug},
    {"dumpConsistent", 0, &QorKalSettingsI::isDumpConsistent, &QorKalSettingsI::setDumpConsistent},
};

struct StringSlot {
  const char* key;
  const char* (QorKalSettingsI::*get)() const;
  void (QorKalSettingsI::*set)(const char*);
};

const StringSlot kStringSlots[] = {
    {"resolverPath", &QorKalSettingsI::getResolverPath, &QorKalSettingsI::setResolverPath},
    {"tmpDir", &QorKalSettingsI::getTmpDir, &QorKalSettingsI::setTmpDir},
    {"run_engineLog", &QorKalSettingsI::getRunEngineLog, &QorKalSettingsI::setRunEngineLog},
    {"run_engineExportExtension", &QorKalSettingsI::getRunEngineExportExtension,
     &QorKalSettingsI::setRunEngineExportExtension},
    {"run_exportExternalData", &QorKalSettingsI::getExportExternalData, &QorKalSettingsI::setExportExternalData},
    {"run_exportInternalData", &QorKalSettingsI::getExportInternalData, &QorKalSettingsI::setExportInternalData},
};

std::string upper(const char* key) {
  std::string s = key;
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

TEST_F(RunSettingsTest, FreshSettingsHoldTheDefaults) {
  QorKalSettingsI* s = make();
  const QorKalSettingTable& table = s->getSettingTable();
  EXPECT_EQ(table.getRowCount(), 45);
  for (const NumberSlot& slot : kNumberSlots) {
    EXPECT_EQ((s->*slot.get)(), slot.defaultValue) << slot.key;
    EXPECT_TRUE(table.isDefaultValue(table.getIndex(upper(slot.key).c_str()))) << slot.key;
  }
  EXPECT_STREQ(s->getResolverPath(), "$KALROOT/lib");
  const char* tmp = std::getenv("TMP");
  EXPECT_EQ(text(s->getTmpDir()), tmp ? std::string(tmp) : std::string("."));
  EXPECT_EQ(s->getRunEngineLog(), nullptr);
  EXPECT_EQ(s->getRunEngineExportExtension(), nullptr);
  EXPECT_FALSE(s->isExportExternalData());
  EXPECT_FALSE(s->isExportInternalData());
  EXPECT_EQ(s->getRefCount(), 0);
  // The only slot without a typed accessor.
  EXPECT_EQ(table.getIntValue(table.getIndex("dvarNames")), 0);
  EXPECT_EQ(out.str(), "");
  delete s;
}

TEST_F(RunSettingsTest, EveryTypedSetterWritesItsOwnSlotAsTheKeySeesIt) {
  for (const NumberSlot& slot : kNumberSlots) {
    QorKalSettingsI* s = make();
    long value = std::strcmp(slot.key, "relaxationLevel") == 0 ? 1
                 : slot.defaultValue > 1                       ? slot.defaultValue + 7
                                                               : !slot.defaultValue;
    (s->*slot.set)(value);
    EXPECT_EQ((s->*slot.get)(), value) << slot.key;
    const QorKalSettingTable& table = s->getSettingTable();
    int64_t index = table.getIndex(upper(slot.key).c_str());
    EXPECT_EQ(table.getIntValue(index), value) << slot.key;
    // No other slot moved.
    for (int64_t i = 0; i < table.getRowCount(); ++i)
      if (i != index) {
        EXPECT_TRUE(table.isDefaultValue(i)) << slot.key << " moved " << table.getEntry(i).name;
      }
    delete s;
  }
  QorKalSetRunOnServer(0L);
  for (const StringSlot& slot : kStringSlots) {
    QorKalSettingsI* s = make();
    std::string value = std::string("/some/") + slot.key;
    (s->*slot.set)(value.c_str());
    const char* got = (s->*slot.get)();
    EXPECT_EQ(text(got), value);
    EXPECT_NE(got, value.c_str()) << "stored as the caller's buffer";
    EXPECT_EQ(got, e()->intern(value.c_str())) << "stored as an environment symbol";
    const QorKalSettingTable& table = s->getSettingTable();
    EXPECT_EQ(table.getStringValue(table.getIndex(slot.key)), got);
    delete s;
  }
  QorKalSettingsI* s = make();
  s->setExportExternalData("ext.dat");
  EXPECT_TRUE(s->isExportExternalData());
  EXPECT_FALSE(s->isExportInternalData());
  s->setRunEngineLog(nullptr);
  EXPECT_EQ(s->getRunEngineLog(), nullptr);
  delete s;
}

TEST_F(RunSettingsTest, CloudModeAlsoSwitchesTheServerMode) {
  QorKalSettingsI* s = make();
  s->setCloudMode(1);
  EXPECT_EQ(QorKalIsRunOnServer(), 1);
  // By key: the value only.
  s->setCloudMode(0);
  EXPECT_EQ(QorKalIsRunOnServer(), 0);
  s->getSettingTable().setBoolValue(QorKalSettingTable::CLOUD_MODE, 1);
  EXPECT_EQ(s->isCloudMode(), 1);
  EXPECT_EQ(QorKalIsRunOnServer(), 0);
  delete s;
}

TEST_F(RunSettingsTest, ImpossibleRelaxationLevelIsRefusedAndKept) {
  QorKalSettingsI* s = make();
  s->setRelaxationLevel(1);
  try {
    s->setRelaxationLevel(2);
    FAIL() << "no exception";
  } catch (const QorKalExceptionImpl& x) {
    EXPECT_STREQ(x.getKalMessage().getLocalized(),
                 "Value \"2\" impossible for setting \"relaxationLevel\", possible values are: "
                 "default:0, labeledConstraints:1.");
  }
  EXPECT_EQ(s->getRelaxationLevel(), 1);
  // By key, with the text, matched without regard to case.
  QorKalSettingTable& table = s->getSettingTable();
  table.setStringValue(table.getIndex("RELAXATIONLEVEL"), "DEFAULT");
  EXPECT_EQ(s->getRelaxationLevel(), 0);
  EXPECT_STREQ(table.getStringValue(QorKalSettingTable::RELAXATION_LEVEL), "default");
  EXPECT_THROW(table.setStringValue(QorKalSettingTable::RELAXATION_LEVEL, "labelled"), QorKalExceptionImpl);
  EXPECT_EQ(s->getRelaxationLevel(), 0);
  delete s;
}

TEST_F(RunSettingsTest, SettersReachTheErrorHandlerLimits) {
  QorKalSettingsI* s = make();
  EXPECT_EQ(handler->getWarningLimit(), 100);
  s->setWithWarnings(0);
  EXPECT_LT(handler->getWarningLimit(), 0);
  s->setWithWarnings(1);
  EXPECT_EQ(handler->getWarningLimit(), 100);
  s->setWithDebugInfo(0);
  EXPECT_LT(handler->getWarningLimit(), 0);
  s->setRunMaxWarnings(10);
  EXPECT_EQ(handler->getWarningLimit(), 10);
  s->setRunMaxErrors(3);
  EXPECT_EQ(handler->getErrorLimit(), 3);
  // The display slots leave the handler alone.
  s->setDisplayWidth(20);
  EXPECT_EQ(handler->getErrorLimit(), 3);
  EXPECT_EQ(handler->getWarningLimit(), 10);
  delete s;
}

TEST_F(RunSettingsTest, DeprecatedSlotWarnsOncePerSettings) {
  QorKalSettingsI* s = make();
  QorKalSettingTable& table = s->getSettingTable();
  table.setBoolValue(table.getIndex("DVARNAMES"), 1);
  table.setBoolValue(table.getIndex("dvarnames"), 0);
  std::string once = out.str();
  EXPECT_NE(once.find("Setting \"dvarNames\" is deprecated, use \"names\" instead."), std::string::npos) << once;
  EXPECT_EQ(once.find("deprecated"), once.rfind("deprecated")) << once;
  EXPECT_EQ(s->isWithNames(), 0);
  EXPECT_EQ(handler->getWarningCount(), 1);
  // Other settings warn on their own.
  QorKalSettingsI* other = make();
  other->getSettingTable().setBoolValue(QorKalSettingTable::DVAR_NAMES, 1);
  EXPECT_EQ(handler->getWarningCount(), 2);
  delete s;
  delete other;
}

TEST_F(RunSettingsTest, CountedReferencesDeleteWithTheLastHolder) {
  long before = registered();
  QorKalSettingsI* s = make();
  EXPECT_EQ(registered(), before + 1);
  s->decrementRefCount();  // nobody incremented: gone
  EXPECT_EQ(registered(), before);

  s = make();
  EXPECT_EQ(s->incrementRefCount(), s);
  s->incrementRefCount();
  EXPECT_EQ(s->getRefCount(), 2);
  s->decrementRefCount();
  EXPECT_EQ(registered(), before + 1);
  s->decrementRefCount();
  EXPECT_EQ(registered(), before);

  // Settings nobody let go of go with the environment.
  make()->incrementRefCount();
}

TEST_F(RunSettingsTest, CloneCopiesChangedSlotsOnly) {
  QorKalSettingsI* s = make();
  s->incrementRefCount();
  s->setDisplayWidth(80);
  s->setTmpDir("/elsewhere");
  QorKalResourceResolverI* resolver = s->getResourceResolver();
  QorKalExecutionControllerI* controller = s->getExecutionController();
  QorKalSettingsI* c = s->clone();
  EXPECT_EQ(c->getRefCount(), 0);
  EXPECT_EQ(c->getDisplayWidth(), 80);
  EXPECT_STREQ(c->getTmpDir(), "/elsewhere");
  const QorKalSettingTable& table = c->getSettingTable();
  for (int64_t i = 0; i < table.getRowCount(); ++i)
    if (i != QorKalSettingTable::DISPLAY_WIDTH && i != QorKalSettingTable::TMPDIR) {
      EXPECT_TRUE(table.isDefaultValue(i)) << table.getEntry(i).name;
    }
  EXPECT_EQ(&c->getErrorHandler(), handler);
  EXPECT_EQ(c->getVirtualMachine(), s->getVirtualMachine());
  EXPECT_EQ(c->getOwnedVirtualMachine(), nullptr);
  QorKalResourceResolverI* copyResolver = c->getResourceResolver();
  EXPECT_NE(copyResolver, resolver);
  EXPECT_EQ(copyResolver->getKalSettings(), c);
  EXPECT_NE(c->getExecutionController(), controller);
  c->decrementRefCount();
  s->decrementRefCount();
}

namespace {

class OtherController : public QorKalDefaultExecutionControllerI {
public:
  using QorKalDefaultExecutionControllerI::QorKalDefaultExecutionControllerI;
};

}  // namespace

TEST_F(RunSettingsTest, ExecutionControllerDefaultAndUserLinks) {
  QorKalSettingsI* s = make();
  QorKalExecutionControllerI* first = s->getExecutionController();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(s->getExecutionController(), first);
  EXPECT_TRUE(first->isType(QorKalDefaultExecutionControllerI::GetTypeInfo()));
  EXPECT_EQ(&first->getOut(), &e()->out());

  std::ostringstream userOut;
  OtherController user(e(), userOut), another(e(), userOut);
  s->setExecutionController(user);
  EXPECT_EQ(s->getExecutionController(), &user);
  s->setExecutionController(user);  // the same one again: fine
  try {
    s->setExecutionController(another);
    FAIL() << "a second controller was accepted";
  } catch (const QorKalAssertFailed&) {
  }
  EXPECT_EQ(s->getExecutionController(), &user);
  s->removeExecutionController(another);  // clears whatever it is given
  EXPECT_EQ(s->getExecutionController(), first);
  delete s;
}

TEST_F(RunSettingsTest, ResolverDefaultAndReplacement) {
  QorKalSettingsI* s = make();
  QorKalResourceResolverI* r = s->getResourceResolver();
  EXPECT_EQ(s->getResourceResolver(), r);
  EXPECT_EQ(r->getKalSettings(), s);
  QorKalResourceResolverBaseI mine(e());
  s->setResourceResolver(mine);
  EXPECT_EQ(s->getResourceResolver(), &mine);
  EXPECT_EQ(mine.getKalSettings(), s);
  delete s;
}

namespace {

struct Recorder : QorKalProfilerI, QorKalProgressListenerI {
  std::vector<std::string>* log;
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  ~Recorder() override { log->push_back("deleted"); }
  void add(const std::string& what, int section, const char* name) {
    log->push_back(what + " " + std::to_string(section) + " " + text(name));
  }
  void enterSection(Section s, const char* n) override { add("enter", s, n); }
  void exitSection(Section s) override { add("exit", s, nullptr); }
  void enterInit(const char* n) override { add("enterInit", 0, n); }
  void exitInit(const char* n) override { add("exitInit", 0, n); }
  void enterExecute(const char* n) override { add("enterExecute", 0, n); }
  void exitExecute(const char* n) override { add("exitExecute", 0, n); }
  void exitSectionIfNeeded(Section s) override { add("exitIfNeeded", s, nullptr); }
  void setLocation(const QorKalLocationI&) override { log->push_back("location"); }
  void notifyEnterSection(int s, const char* n, double v) override {
    add("notifyEnter", s, n);
    EXPECT_EQ(v, 0.0);
  }
  void notifyExitSection(int s, const char* n, double v) override {
    add("notifyExit", s, n);
    EXPECT_EQ(v, 0.0);
  }
};

}  // namespace

TEST_F(RunSettingsTest, ProfilerAndListenerForwarding) {
  QorKalSettingsI* s = make();
  // Nothing installed: nothing happens.
  s->exitProfilerSectionUser();
  s->enterProfilerInit("x");
  EXPECT_FALSE(s->hasProgressListener());

  std::vector<std::string> profLog, listenLog;
  Recorder profiler(&profLog);
  s->setProfiler(&profiler);
  auto* listener = new Recorder(&listenLog);
  s->setProgressListener(listener, 1);
  EXPECT_EQ(s->getProgressListener(), listener);
  s->enterProfilerSection(3, "gen");
  s->exitProfilerSection(3);
  s->enterProfilerInit("a");
  s->exitProfilerInit("a");
  s->enterProfilerExecute("b");
  s->exitProfilerExecute("b");
  s->exitProfilerSectionUser();
  s->exitProfilerSectionOther();
  s->setProfilerLocation(QorKalLocationI::UNKNOWN);
  EXPECT_EQ(profLog, (std::vector<std::string>{"enter 3 gen", "exit 3 <null>", "enterInit 0 a", "exitInit 0 a",
                                               "enterExecute 0 b", "exitExecute 0 b", "exitIfNeeded 10 <null>",
                                               "exitIfNeeded 15 <null>", "location"}));
  EXPECT_EQ(listenLog, (std::vector<std::string>{"notifyEnter 3 gen", "notifyExit 3 <null>", "notifyEnter 16 a",
                                                 "notifyExit 16 a", "notifyEnter 17 b", "notifyExit 17 b"}));
  // Owned: deleted when removed, whatever the argument.
  s->removeProgressListener(nullptr);
  EXPECT_EQ(listenLog.back(), "deleted");
  EXPECT_FALSE(s->hasProgressListener());
  // Not owned: only unlinked.
  std::vector<std::string> keptLog;
  Recorder kept(&keptLog);
  s->setProgressListener(&kept, 0);
  s->removeProgressListener(&kept);
  EXPECT_TRUE(keptLog.empty());
  EXPECT_EQ(s->getProgressListener(), nullptr);
  s->setProfiler(nullptr);
  delete s;
}

namespace {

std::vector<std::string> gScriptCalls;

}  // namespace

TEST_F(RunSettingsTest, OwnedMachineAndDebuggerFollowTheSettings) {
  QorKalScriptServices saved = QorKalSettingsI::_scriptServices;
  alignas(16) static char machines[2][64];
  static int made;
  made = 0;
  gScriptCalls.clear();
  QorKalScriptServices& s = QorKalSettingsI::_scriptServices;
  s.newVM = [](QorEnvI*) {
    gScriptCalls.push_back("newVM");
    return reinterpret_cast<QijVirtualMachine*>(machines[made++]);
  };
  s.deleteVM = [](QorEnvI*, QijVirtualMachine* vm) {
    gScriptCalls.push_back(vm == reinterpret_cast<QijVirtualMachine*>(machines[0]) ? "deleteVM 0" : "deleteVM ?");
  };
  s.newIde = [](QorEnvI*, QijVirtualMachine*, bool fresh) {
    gScriptCalls.push_back(fresh ? "newIde fresh" : "newIde shared");
    return reinterpret_cast<QorKalScriptIde*>(machines[1]);
  };
  s.deleteIde = [](QorEnvI*, QorKalScriptIde*) { gScriptCalls.push_back("deleteIde"); };
  s.collect = [](QorEnvI*, QijVirtualMachine*) { gScriptCalls.push_back("collect"); };
  s.removeCache = [](QorEnvI*) { gScriptCalls.push_back("removeCache"); };

  QorKalSettingsI* own = make();
  EXPECT_NE(own->getVirtualMachine(), nullptr);
  EXPECT_EQ(own->getOwnedVirtualMachine(), own->getVirtualMachine());
  EXPECT_NE(own->getScriptIde(), nullptr);
  QorKalSettingsI* copy = own->clone();  // on the same machine, which it does not own
  EXPECT_EQ(copy->getVirtualMachine(), own->getVirtualMachine());
  EXPECT_EQ(copy->getOwnedVirtualMachine(), nullptr);
  delete copy;
  delete own;
  EXPECT_EQ(gScriptCalls,
            (std::vector<std::string>{"newVM", "newIde fresh", "newIde shared", "collect", "deleteIde",
                                      "removeCache", "collect", "deleteIde", "deleteVM 0", "removeCache"}));
  QorKalSettingsI::_scriptServices = saved;
}
