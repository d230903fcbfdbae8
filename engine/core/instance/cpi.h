// The constraint-engine instance: parameters, timers, console, objective
// figures and the search log of one solver.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <mutex>

#include "engine/core/instance/callbacks.h"
#include "engine/core/instance/constants.h"
#include "engine/core/instance/services.h"
#include "engine/core/instance/timer.h"
#include "engine/core/info/info_interfaces.h"
#include "engine/core/info/search_info.h"
#include "engine/core/params/engine_parameter_set.h"
#include "engine/core/params/instance_parameter_access.h"

class QacCPIEngineView;
class QacCPEngineI;
class QacEngineState;
struct QacCPIEngineCallbacks;
class QacCatalog;
class QacLaModel;
class QacLaObject;
class QacLaObjective;
class QacLaErrorReporter;
class QacLaObjectiveValue;
class QacModelInterface;
class QacParallelEngineI;
class QacProfilerInterface;
class QacSearchInfo;

class QacCPI : public QacInstanceParameterAccess,
               public QacCPInfoSetInterface,
               public QacMemoryMeter,
               public QacUserCallbackConstants {
 public:
  // Messages of an instance go to its solver's streams; each holds the
  // process-wide engine lock.
  class DefaultConsole : public QacDefaultConsole {
   public:
    explicit DefaultConsole(const QacCPI* instance) : _instance(instance) {}
    std::ostream& out() const override;
    std::ostream& error() const override;
    std::ostream& warning() const override;
    QAC_RTTI_DECL(DefaultConsole, QacDefaultConsole)

   private:
    const QacCPI* _instance;
  };

  // A user callback, told of solve events.
  class Callback : public QacUserCallbackConstants {
   public:
    virtual void invoke(QacCPI* instance, Type type) = 0;
    virtual ~Callback() = default;
  };
  // A callback registered by the solver through an opaque handle.
  class ModelCallback : public Callback {
   public:
    explicit ModelCallback(void* handle) : _handle(handle) {}
    void invoke(QacCPI* instance, Type type) override;
    void* getHandle() const { return _handle; }

   private:
    void* _handle;
  };
  using UserCallbackNode = QacCPICallbackList<Callback*>::Node;
  using ModelCallbackNode = QacCPICallbackList<UserCallbackNode*>::Node;

  // Without a catalog the instance uses the process-wide one.
  explicit QacCPI(QacModelInterface* modelInterface = nullptr, QacProfilerInterface* profiler = nullptr,
                  const QacCatalog* catalog = nullptr);
  ~QacCPI();
  QacCPI(const QacCPI&) = delete;
  QacCPI& operator=(const QacCPI&) = delete;

  // Parameters: the instance's own set, then the set of the engine that
  // serves it, which holds every other parameter.
  QacParameterSet* getEngineParameterSet() const override;
  const QacParameterCatalog* getParameterCatalog() const override;
  // Sets a number parameter by id with the catalog's domain check.
  void setNumParameter(long id, double value);
  void interpretIntParameter(long id, long value) override;
  void interpretNumParameter(long id, double value) override;
  void interpretParameters() override;
  // "name=value" settings separated by commas or blanks.
  void plugParameters(const char* settings);
  // One "-Name value" argument pair; a status of the table below, with
  // *index moved onto the value it read.
  long parseParameter(long argc, const char** argv, long* index);
  static long WriteParameterParsingErrorMessage(std::ostream& os, long status, long unused, const char** argv,
                                                long index);
  // The forced worker total and per-search-type counts of the worker
  // parameters (null when none is forced).
  long getForcedWorkerTotal() const { return _forcedWorkerTotal; }
  const int64_t* getWorkersPerSearchType() const { return _workersPerSearchType; }
  QacLaErrorReporter* getLayerErrorReporter() const override { return nullptr; }
  const QacCatalog* getCatalog() const { return _catalog; }
  static const QacCatalog* GetDefaultCatalog();
  QacTimeFunction getTimeFunction() const;

  // The engine side: service engine and latest records (not owned).
  // A new view ends the parallel engine of the last search.
  void setEngineView(QacCPIEngineView* view);
  QacCPIEngineView* getEngineView() const { return _engine; }
  // The engine that ran the last solve or search step; raises "No solve
  // engine exists." without one.
  QacCPEngineI* getCurrentEngine() const;
  // Its state for value queries; null when undetermined.
  QacEngineState* getCurrentEngineState() const;
  // The engine the calling thread runs; queries clear it for their length.
  static QacCPEngineI* getCurrentThreadEngine();
  static void setCurrentThreadEngine(QacCPEngineI* engine);
  void setLayerModel(QacLaModel* model) { setFastLayerModelParameter(QacCPParameterSet::LayerModelId, model); }
  QacLaModel* getLayerModel() const;
  const QacLaObjective* getObjective() const;
  QacModelInterface* getModelInterface() const { return _modelInterface; }
  QacConsole* getConsole() const { return _console; }
  static QacConsole* GetDefaultConsole();
  static const char* GetVersion() { return "22.1.2.0"; }
  std::ostream& out() const;
  std::ostream& error() const;
  std::ostream& warning() const;
  QacCPIPersistentAllocator* getPersistentAllocator() { return &_persistentAllocator; }
  void dumpMemoryInfos(std::ostream& os) const;

  // User and model callbacks.
  UserCallbackNode* addUserCallback(Callback* callback);
  UserCallbackNode* findUserCallback(Callback* callback) const;
  void removeUserCallback(UserCallbackNode* node);
  void addModelCallback(void* handle);
  void removeModelCallback(void* handle);
  void removeAllModelCallbacks();
  ModelCallbackNode* findModelCallback(void* handle) const;
  void removeAllCallbacks();
  void invokeUserCallbacks(Type type);
  void invokeUserCallbacks(long eventType, const QacSearchInfo* info);
  void invokeUserDestructionCallbacks();
  bool isInUserCallback() const { return _inUserCallback != 0; }
  long getNumberOfUserCallbacks() const { return _userCallbacks.getCount(); }
  long getNumberOfWorkers() const { return _numberOfWorkers; }
  bool isParallel() const { return _parallelEngine != nullptr; }
  QacParallelEngineI* getParallelEngine() const { return _parallelEngine; }
  QacTimer& getSearchTimer() { return _searchTimer; }
  void startNewLog() { _logLineCounter = 0; }
  void clearUniqueMessageMarks();

  // Solving: one top-level call at a time, never from a user callback.
  bool solve();
  void search();
  void startSearch();
  long searchNext();
  void endSearch();
  long propagate(const void* goal, long flags);
  // Ends any search and sets the service engine to a solution of the
  // caller's model, quietly: non-zero when its values hold together, and
  // the solution is then the instance's.
  long restore(const void* solution);
  void clear();
  void endAnySearchAndSynchronize();
  void syncWithModelIfNecessary();
  void startSearchInternal();
  long searchNextInternal();
  void endSearchInternal();
  void destroyEngine();
  void resetSearchTimer();
  bool isTimeLimitReached() const;
  bool shouldEndParallelSearchWithAbort() const;
  void handlePeriodicEvent();
  // Whether a search runs on worker threads, and on how many.
  bool isParallelEnginePossible() const;
  bool useParallelEngine() const;
  long computeNumberOfWorkers() const;
  int getSearchMode() const { return _searchMode; }
  long getEntryDepth() const { return _entryDepth; }
  QacProfilerInterface* getProfiler() const { return _profiler; }
  // Whether engine events reach the instance's callback.
  bool areEngineCallbacksActive() const { return _engineCallbacksActive; }

  // Informations: model counts from the latest model record, search figures
  // from the engine that serves the instance, bounds from the latest records.
#define QAC_CPI_INFO_GETTER_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_UNLESS_##derived(QAC_INFO_CTYPE_##type get##n() const override;)
  QAC_INFO_LIST(QAC_CPI_INFO_GETTER_)
#undef QAC_CPI_INFO_GETTER_
  double getAverageFailDepth() const override;
  double getEngineAverageIdleTime() const override;
  double getEngineIdleTime() const override { return 0.0; }
  const QacInfoCatalog* getInfoCatalog() const override;
  using QacCPInfoSetInterface::getInfo;
  // The latest record of each event type, the model record and the incumbent.
  QacSearchInfoMap& getSearchInfoMap() { return _searchInfoMap; }
  void setModelInfo(QacSearchInfo* record) { _modelInfo = record; }
  void setSolutionInfo(QacSearchInfo* record) { _solutionInfo = record; }
  void updatePeakMemoryUsage();

  // Engine events: every event type of the instance's map reaches
  // handleEngineCallback, which stores, logs and publishes the record.
  void fillEngineCallbackMap();
  void handleEngineCallback(long eventType, QacSearchInfo* info);
  void writeInfoLog(long kind);

  // Objective values, bounds and gaps, in the user's sense.
  double getObjectiveValue() const;
  double getObjValueUnchecked(long i) const;
  double getObjValue(long i) const;
  double getObjValue() const { return getObjValue(0); }
  double getObjBound(long i) const;
  double getObjGap(long i) const;
  double computeGap(double bound, double value) const;
  double computeEffectiveOptTolerance() const;
  double computeEffectiveOptTolerance(const QacLaObjectiveValue* value) const;
  bool isObjectiveMinimizing() const;
  bool producesMultipleSolutions() const;
  static bool IsNotWorseThan(const QacLaObjective* objective, double stored, double limit);
  int getAlgorithmStatus() const;
  long computeSearchStatus() const;
  long computeSearchStopCause() const;
  double evaluateInIncumbent(const QacLaObject* expression) const;

  // Printed forms of values, bounds and gaps.
  void printObjectiveValue(std::ostream& os, double value, long padded) const;
  void printMultiObjectiveValue(std::ostream& os, const QacLaObjectiveValue* value, const char* separator) const;
  void printMultiObjectiveLine(std::ostream& os) const;
  void printMultiObjectiveLine(std::ostream& os, const char* prefix) const;
  void printLowerBound(const QacLaObjectiveValue* bound) const;
  void printLowerBound(const QacLaObjectiveValue* bound, const QacLaObjectiveValue* upper, long improved) const;
  bool printGap(const char* prefix, const QacLaObjectiveValue* lower, const QacLaObjectiveValue* upper,
                const char* suffix) const;
  void printGapString(const char* prefix, double gap) const;

  // The search log.
  void engineAfterExtraction();
  void printTitles(std::ostream& os) const;
  void writeInfoLogAux(long kind, long branches, long nonFixed, long workerNumber, const char* description,
                       long searchType);
  void printKPIsDuringSearch(std::ostream& os);
  void printKPIsAfterSearch(std::ostream& os);
  void printSearchSpeed(std::ostream& os, long count, double seconds, long branches);
  void engineAfterSearch();
  void printTerminationLine(std::ostream& os, long failStatus) const;
  void printBestObjectiveLine(std::ostream& os, long failStatus) const;
  void printBestBoundLine(std::ostream& os) const;
  void displayPrematureTimeout() const;
  void writeUniqueMessage(QacCPIConstants::UniqueMessage index);
  static const char* GetUniqueMessageByIndex(QacCPIConstants::UniqueMessage index);
  void writeConsoleMessage(const char* text);
  void printNewLowerBoundLine(const QacLaObjectiveValue* bound, const QacLaObjectiveValue* upper) const;
  void printGapLowerBoundLine(const QacLaObjectiveValue* bound, const QacLaObjectiveValue* upper) const;

 private:
  void dropModelCallback(ModelCallbackNode* node);
  void publishEngineEvent(long type, QacSearchInfo* record);
  void deleteEngineCallbacks();
  long getSignedLogPeriod() const;
  long timeDisplay() const { return getIntParameter(QacCPIConstants::TimeDisplay); }
  bool memoryDisplay() const { return getIntParameter(QacCPIConstants::MemoryDisplay) != 0; }
  bool hasObjective() const;
  long getIntInfo(long id) const;
  double getNumInfo(long id) const;
  void printCurrentBoundLine(std::ostream& os) const;
  void printTotalMemoryLine(std::ostream& os) const;
  void printSolveTimeLine(std::ostream& os, double solveTime, double extractionTime) const;
  void printKPIValue(std::ostream& os, const QacLaObject* expression);

  const QacCatalog* _catalog;
  void updateWorkersPerSearchType();
  int64_t* _workersPerSearchType = nullptr;
  long _forcedWorkerTotal = 0;
  class EngineParameters;
  EngineParameters* _engineParameters;
  QacModelInterface* _modelInterface;
  QacCPIEngineView* _engine = nullptr;
  // While a parallel engine serves the instance, _engine is it and this the
  // service engine's view.
  QacParallelEngineI* _parallelEngine = nullptr;
  QacCPIEngineView* _serviceView = nullptr;
  void dropParallelEngine();
  mutable std::mutex _engineMutex;
  QacCPIPersistentAllocator _persistentAllocator{this};
  QacCPICallbackList<Callback*> _userCallbacks{&_persistentAllocator};
  QacCPICallbackList<UserCallbackNode*> _modelCallbacks{&_persistentAllocator};
  long _peakMemoryUsage = 0;
  QacSearchInfoMap _searchInfoMap{&_persistentAllocator};
  QacSearchInfoRef _modelInfo;
  QacSearchInfoRef _solutionInfo;
  long _inUserCallback = 0;
  DefaultConsole* _console;
  long _numberOfWorkers = -1;
  int64_t _uniqueMessageMarks[QacCPIConstants::NumberOfUniqueMessages] = {};
  int64_t _logLineCounter = 0;
  QacTimer _totalTimer;
  QacTimer _searchTimer;
  int _searchMode = 3;
  long _entryDepth = 0;
  double _lastPeriodicTime;
  bool _periodicCallbacksEnabled = true;
  bool _searchOpen = false;
  bool _engineCallbacksActive = false;
  QacProfilerInterface* _profiler;
  QacCPIEngineCallbacks* _engineCallbacks = nullptr;
  friend class QacSolverEntryGuard;
  friend class QacCPISearchModeGuard;
};

// Scoped guard of every top-level call: refuses calls from user callbacks
// and nested calls, runs the total timer and rounds to nearest.
class QacSolverEntryGuard {
 public:
  explicit QacSolverEntryGuard(QacCPI* instance);
  ~QacSolverEntryGuard();
  QacSolverEntryGuard(const QacSolverEntryGuard&) = delete;
  QacSolverEntryGuard& operator=(const QacSolverEntryGuard&) = delete;

 private:
  QacCPI* _instance;
  QacTimer* _totalTimer;
  int _rounding;
};
