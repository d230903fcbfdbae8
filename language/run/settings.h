// The settings of one run: the 45 typed language settings, and the links a run
// needs besides values (error handler, script machine, resolver, execution
// controller, profiler, progress listener). Shared by counted references.
#pragma once

#include <cstdint>

#include "language/messages/settings_table.h"
#include "language/run/profiler_link.h"
#include "modelling/env/destroyable.h"

class QorEnvI;
class QorKalErrorHandlerI;
class QorKalLocationI;
class QijVirtualMachine;
class QijHook;
class QorKalScriptIde;
class QorKalResourceResolverI;
class QorKalResourceResolverBaseI;
class QorKalExecutionControllerI;
class QorKalDefaultExecutionControllerI;

// What the settings need of the script layer, which sits above this library.
// The script layer installs these; while a member is null the settings do
// without it (no machine of their own, no debugger object, no collection).
struct QorKalScriptServices {
  QijVirtualMachine* (*newVM)(QorEnvI* env) = nullptr;
  // Uninitialises and destroys a machine made by newVM.
  void (*deleteVM)(QorEnvI* env, QijVirtualMachine* vm) = nullptr;
  QorKalScriptIde* (*newIde)(QorEnvI* env, QijVirtualMachine* vm, bool newMachine) = nullptr;
  void (*deleteIde)(QorEnvI* env, QorKalScriptIde* ide) = nullptr;
  // Clears the script factories' caches of the environment and collects the machine.
  void (*collect)(QorEnvI* env, QijVirtualMachine* vm) = nullptr;
  void (*removeCache)(QorEnvI* env) = nullptr;
  // Source line of the statement being executed, -1 when none.
  int (*currentLine)(QijVirtualMachine* vm) = nullptr;
  void (*addHook)(QijVirtualMachine* vm, QijHook* hook) = nullptr;
  void (*removeHook)(QijVirtualMachine* vm, QijHook* hook) = nullptr;
};

class QorKalSettingsI : public QorDestroyableI {
public:
  static QorKalScriptServices _scriptServices;

  // Settings with a script machine of their own.
  QorKalSettingsI(QorEnvI* env, QorKalErrorHandlerI& handler);
  // Settings on a machine that the caller keeps.
  QorKalSettingsI(QorEnvI* env, QorKalErrorHandlerI& handler, QijVirtualMachine& machine);
  ~QorKalSettingsI() override;
  QorKalSettingsI(const QorKalSettingsI&) = delete;
  QorKalSettingsI& operator=(const QorKalSettingsI&) = delete;

  void init();
  // New settings on the same environment, handler and machine with every slot
  // that differs from its default; links are not copied, count 0.
  QorKalSettingsI* clone() const;
  QorKalSettingsI* incrementRefCount() {
    ++_refCount;
    return this;
  }
  void decrementRefCount();
  int64_t getRefCount() const { return _refCount; }

  QorKalErrorHandlerI& getErrorHandler() const { return *_handler; }
  QijVirtualMachine* getVirtualMachine() const { return _vm; }
  QijVirtualMachine* getOwnedVirtualMachine() const { return _ownedVm; }
  QorKalScriptIde* getScriptIde() const { return _ide; }
  QorKalSettingTable& getSettingTable() const { return *_table; }

#define KAL_BOOL_SLOT(getter, setter, slot)                                         \
  long getter() const { return static_cast<long>(_table->getIntValue(QorKalSettingTable::slot)); } \
  void setter(long value) { setBool(QorKalSettingTable::slot, value); }
#define KAL_INT_SLOT(getter, setter, slot)                                          \
  long getter() const { return static_cast<long>(_table->getIntValue(QorKalSettingTable::slot)); } \
  void setter(long value) { setInt(QorKalSettingTable::slot, value); }
#define KAL_STRING_SLOT(getter, setter, slot)                                       \
  const char* getter() const { return getString(QorKalSettingTable::slot); }        \
  void setter(const char* value) { setString(QorKalSettingTable::slot, value); }

  KAL_BOOL_SLOT(isWithLocations, setWithLocations, LOCATIONS)
  KAL_BOOL_SLOT(isWithWarnings, setWithWarnings, WARNINGS)
  KAL_BOOL_SLOT(isForceElementUsage, setForceElementUsage, FORCE_USAGE)
  KAL_INT_SLOT(getDisplayWidth, setDisplayWidth, DISPLAY_WIDTH)
  KAL_INT_SLOT(getDisplayPrecision, setDisplayPrecision, DISPLAY_PRECISION)
  KAL_BOOL_SLOT(isDisplayWithIndex, setDisplayWithIndex, DISPLAY_INDEX)
  KAL_BOOL_SLOT(isDisplayWithComponentName, setDisplayWithComponentName, DISPLAY_COMPONENT_NAME)
  KAL_BOOL_SLOT(isDisplayOnePerLine, setDisplayOnePerLine, DISPLAY_ONE_PER_LINE)
  KAL_INT_SLOT(getBigMapThreshold, setBigMapThreshold, BIG_MAP_THRESHOLD)
  KAL_BOOL_SLOT(isMainEndEnabled, setMainEndEnabled, MAIN_END_ENABLED)
  KAL_BOOL_SLOT(isMemoryEmphasis, setMemoryEmphasis, MEMORY_EMPHASIS)
  KAL_BOOL_SLOT(isWithNames, setWithNames, NAMES)
  KAL_BOOL_SLOT(isSkipAssert, setSkipAssert, ASSERT_SKIP)
  KAL_STRING_SLOT(getResolverPath, setResolverPath, RESOLVER_PATH)
  KAL_INT_SLOT(getRelaxationLevel, setRelaxationLevel, RELAXATION_LEVEL)
  KAL_BOOL_SLOT(isSkipWarnNeverUsedElements, setSkipWarnNeverUsedElements, NEVER_USED_SKIP)
  KAL_BOOL_SLOT(isUseSortedSets, setUseSortedSets, USE_SORTED_SETS)
  KAL_STRING_SLOT(getTmpDir, setTmpDir, TMPDIR)
  KAL_BOOL_SLOT(isKeepTmpFiles, setKeepTmpFiles, KEEP_TMP_FILES)
  KAL_INT_SLOT(getRunMaxErrors, setRunMaxErrors, RUN_MAX_ERRORS)
  KAL_INT_SLOT(getRunMaxWarnings, setRunMaxWarnings, RUN_MAX_WARNINGS)
  KAL_BOOL_SLOT(isRunProcessFeasibleSolutions, setRunProcessFeasibleSolutions, RUN_PROCESS_FEASIBLE)
  KAL_BOOL_SLOT(isRunDisplaySolution, setRunDisplaySolution, RUN_DISPLAY_SOLUTION)
  KAL_BOOL_SLOT(isRunDisplayRelaxations, setRunDisplayRelaxations, RUN_DISPLAY_RELAXATIONS)
  KAL_BOOL_SLOT(isRunDisplayConflicts, setRunDisplayConflicts, RUN_DISPLAY_CONFLICTS)
  KAL_BOOL_SLOT(isRunDisplayProfile, setRunDisplayProfile, RUN_DISPLAY_PROFILE)
  KAL_STRING_SLOT(getRunEngineLog, setRunEngineLog, RUN_ENGINE_LOG)
  KAL_BOOL_SLOT(isRunCallPopulate, setRunCallPopulate, RUN_CALL_POPULATE)
  KAL_STRING_SLOT(getRunEngineExportExtension, setRunEngineExportExtension, RUN_ENGINE_EXPORT)
  KAL_BOOL_SLOT(isUndefinedDataError, setUndefinedDataError, UNDEFINED_DATA_ERROR)
  KAL_BOOL_SLOT(isWithMultiEnv, setWithMultiEnv, MULTI_ENV)
  KAL_BOOL_SLOT(isWithDebugInfo, setWithDebugInfo, DEBUGINFO)
  KAL_BOOL_SLOT(isWithDataChecks, setWithDataChecks, DATACHECKS)
  KAL_BOOL_SLOT(usesGC, setGC, GC)
  KAL_BOOL_SLOT(isDelayExtraction, setDelayExtraction, DELAY_EXTRACT)
  KAL_BOOL_SLOT(hasSlicingCache, setSlicingCache, SLICING_CACHE)
  KAL_STRING_SLOT(getExportExternalData, setExportExternalData, EXPORT_EXTERNAL_DATA)
  KAL_STRING_SLOT(getExportInternalData, setExportInternalData, EXPORT_INTERNAL_DATA)
  KAL_BOOL_SLOT(isPravProcessFeasibleSolutions, setPravProcessFeasibleSolutions, GORV_PROCESS_FEASIBLE)
  KAL_BOOL_SLOT(isForceElementPostProcessingUsage, setForceElementPostProcessingUsage,
                FORCE_USAGE_POST_PROCESSING)
  KAL_BOOL_SLOT(isWithJavaScript, setWithJavaScript, SUPPORTS_JS)
  KAL_BOOL_SLOT(isTovikDebug, setTovikDebug, AMBREL_DEBUG)
  KAL_BOOL_SLOT(isDumpConsistent, setDumpConsistent, DUMP_CONSISTENT)

#undef KAL_BOOL_SLOT
#undef KAL_INT_SLOT
#undef KAL_STRING_SLOT

  long isExportExternalData() const { return getExportExternalData() != nullptr; }
  long isExportInternalData() const { return getExportInternalData() != nullptr; }
  long isCloudMode() const {
    return static_cast<long>(_table->getIntValue(QorKalSettingTable::CLOUD_MODE));
  }
  // Also switches the process-wide server mode.
  void setCloudMode(long value);

  // Links.
  QorKalResourceResolverI* getResourceResolver() const;
  void setResourceResolver(QorKalResourceResolverI& resolver);
  QorKalExecutionControllerI* getExecutionController() const;
  void setExecutionController(QorKalExecutionControllerI& controller);
  void removeExecutionController(QorKalExecutionControllerI& controller);
  void setProgressListener(QorKalProgressListenerI* listener, long owns);
  void removeProgressListener(QorKalProgressListenerI* listener);
  QorKalProgressListenerI* getProgressListener() const { return _listener; }
  bool hasProgressListener() const { return _listener != nullptr; }
  // The run driver installs its profiler here; not owned.
  void setProfiler(QorKalProfilerI* profiler) { _profiler = profiler; }
  QorKalProfilerI* getProfiler() const { return _profiler; }

  void enterProfilerSection(QorKalProfilerI::Section section, const char* name) const;
  void exitProfilerSection(QorKalProfilerI::Section section) const;
  void enterProfilerInit(const char* name) const;
  void exitProfilerInit(const char* name) const;
  void enterProfilerExecute(const char* name) const;
  void exitProfilerExecute(const char* name) const;
  void exitProfilerSectionUser() const;
  void exitProfilerSectionOther() const;
  void setProfilerLocation(const QorKalLocationI& location) const;

private:
  void setBool(int64_t slot, long value) { _table->setBoolValue(slot, value); }
  void setInt(int64_t slot, long value) { _table->setIntValue(slot, value); }
  void setString(int64_t slot, const char* value) { _table->setStringValue(slot, value); }
  const char* getString(int64_t slot) const { return _table->getStringValue(slot); }

  QorKalErrorHandlerI* _handler;
  QijVirtualMachine* _vm;
  QorKalExecutionControllerI* _userController = nullptr;
  mutable QorKalResourceResolverI* _resolver = nullptr;
  QijVirtualMachine* _ownedVm = nullptr;
  QorKalScriptIde* _ide = nullptr;
  mutable QorKalDefaultExecutionControllerI* _defaultController = nullptr;
  mutable QorKalResourceResolverBaseI* _defaultResolver = nullptr;
  QorKalProfilerI* _profiler = nullptr;
  QorKalSettingTable* _table = nullptr;
  QorKalProgressListenerI* _listener = nullptr;
  long _ownsListener = 0;
  int64_t _refCount = 0;
};
