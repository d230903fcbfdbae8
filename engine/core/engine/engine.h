// The tree-search engine: one per search worker. It owns a core manager and
// is its master, runs searches on it, keeps the objective, bounds and the
// last solution, and answers value queries on the model layer's nodes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <mutex>

#include "engine/core/base/abort.h"
#include "engine/core/base/rtti.h"
#include "engine/core/engine/engine_state.h"
#include "engine/core/engine/parameters.h"
#include "engine/core/info/search_info_type.h"
#include "engine/core/instance/timer.h"
#include "engine/core/manager/goals.h"
#include "engine/core/manager/limits.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/relaxed_flag.h"
#include "engine/core/manager/objective.h"
#include "engine/core/memory/ext_array.h"
#include "engine/core/memory/memory_meter.h"
#include "engine/core/params/engine_parameter_set.h"
#include "engine/core/params/interpreted_parameter_set.h"
#include "engine/model/convert/converter.h"

class QacCPI;
class QacCatalog;
class QacCPEngineI;
class QacCPSolveAllocator;
class QacLaModel;
class QacLaPresolveFruit;
class QacLaObjective;
class QacLaObjectiveValue;
class QacZTRIntVarI;
class QacZTRConstraintI;
class QacZTRDefaultFilterLevelI;
class QacGoalEngineState;
class QacStrategyManagerI;

class QacSearchInfo;

// A handler of one search-information type.
class QacEngineCallbackI {
 public:
  virtual ~QacEngineCallbackI() = default;
  virtual void invoke(long type, QacSearchInfo* info) = 0;
};

// One handler per search-information type.
class QacEngineCallbackMapI {
 public:
  QacEngineCallbackI** _handlers = nullptr;
  long _size = 0;
  QacEngineCallbackI* get(long type) const { return type >= 0 && type < _size ? _handlers[type] : nullptr; }
};

// The engine's time limit, checked every 64 goals and while the model is
// synchronised.
class QacCPEngineSearchLimitI : public QacZTRSearchLimitI {
 public:
  QacCPEngineSearchLimitI(QacZTRManagerI* manager, QacCPEngineI* engine)
      : QacZTRSearchLimitI(manager), _engine(engine) {}
  long check() const override;
  void whenEndGoal(QacZTRGoal goal) override;
  long checkWrapper() override;
  long checkTimeLimitWrapper() override;

 private:
  QacCPEngineI* _engine;
};

// The root goal of every search that startSearch opens.
class QacInvokeSearchGoalI : public QacZTRGoalI {
 public:
  QacInvokeSearchGoalI(QacZTRManagerI* manager, QacCPEngineI* engine) : QacZTRGoalI(manager), _engine(engine) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

 private:
  QacCPEngineI* _engine;
};

class QacCPEngineI : public QacRtti,
                     public QacAbortable,
                     public QacInterpretedParameterSet<QacEngineParameterSet>,
                     public QacEngineState,
                     public QacZTRManagerI::Master,
                     public QacLaConverterHost {
 public:
  // Makes the engine current and counts the time inside engine entry points.
  class SolveGuard {
   public:
    explicit SolveGuard(QacCPEngineI* engine, bool startSolve = false);
    ~SolveGuard();
    SolveGuard(const SolveGuard&) = delete;
    SolveGuard& operator=(const SolveGuard&) = delete;

   private:
    QacCPEngineI* _engine;
    QacCPEngineI* _previous;
  };
  // Counts nested model synchronisation.
  class ModelSynchronizationGuard {
   public:
    explicit ModelSynchronizationGuard(QacCPEngineI* engine) : _engine(engine) { engine->enterModelSynchronization(); }
    ~ModelSynchronizationGuard() { _engine->leaveModelSynchronization(); }

   private:
    QacCPEngineI* _engine;
  };

  static QacCPEngineI* Create(QacCPI* cpi, QacAllocator* allocator, long workerId, QacZTRManagerI* manager);
  QacCPEngineI(QacCPI* cpi, QacAllocator* allocator, long workerId, QacZTRManagerI* manager);
  ~QacCPEngineI() override;
  QacCPEngineI(const QacCPEngineI&) = delete;
  QacCPEngineI& operator=(const QacCPEngineI&) = delete;
  // Runs the destructor and gives the engine's block back.
  void destroy(QacAllocator* allocator) override;
  // The engine the calling thread currently runs, or null.
  static QacCPEngineI* GetCurrentThreadEngine();
  static void SetCurrentThreadEngine(QacCPEngineI* engine);

  // --- parameters ---
  // The catalogue of an engine without instance.
  static const QacCatalog* GetDefaultCatalog();
  const QacParameterCatalog* getParameterCatalog() const override;
  void interpretIntParameter(long id, long value) override;
  void interpretNumParameter(long id, double value) override;
  // A parameter the engine does not hold reads as 0.
  long getIntParameter(long id) const override;
  long getFilterLevel(long id) const override;
  // A parameter's value: the engine's, else the instance's, else the
  // catalogue's default (0 for an id the catalogue does not know).
  double getParameterValue(long id) const;
  const QacEngineCallbackMapI* getCallbackMap() const { return OutputCallbackMap; }

  // --- search entry ---
  virtual void startSearch();
  virtual long searchNext();
  virtual void endSearch();
  virtual void search();
  long solve(QacZTRGoalI* goal, long restore);
  void startNewSearch(QacZTRGoalI* goal);
  void restartSearch();
  void endAnyCurrentSearch(long withCallbacks);
  void clearSearch() { endAnyCurrentSearch(0); }
  void unwindSearchState();
  void enterSolver();
  void leaveSolver();
  void startSolve();
  void enterSolve() { _solveTimer.start(); }
  void leaveSolve() { _solveTimer.stop(); }
  void initialize();
  void abortSearch() override;
  void clearAbort() override;
  long isAbortCaught() override { return _abortCaught; }
  long checkIfStopped();
  long checkIfStoppedByAbort();
  virtual void stopSearchByLimit();
  bool isTimeLimitReached() const;
  virtual bool isLimitReached() const { return isTimeLimitReached(); }
  virtual QacZTRGoalI* searchGoal();
  // What the last presolve learned; none without one.
  virtual const QacLaPresolveFruit* getPresolveResults() const { return nullptr; }
  // Makes the goal of the next searches in place of searchGoal while set;
  // the parallel engine replays its workers' solutions with it.
  class SearchGoalMaker {
   public:
    virtual ~SearchGoalMaker() = default;
    virtual QacZTRGoalI* makeSearchGoal(QacCPEngineI* engine) = 0;
  };
  void setSearchGoalMaker(SearchGoalMaker* maker) { _searchGoalMaker = maker; }
  virtual QacCPEngineSearchLimitI* searchLimit() const { return _searchLimit; }
  // Pushes one manager state above the converted model, once.
  virtual void markAfterExtraction();
  virtual void goToAfterExtraction();
  void add(QacZTRConstraintI* constraint);
  void checkConstraintCanBeAdded() const;
  // Raises "Wrong context: <message>." when condition is false.
  static void whenWrongContext(bool condition, const char* message);

  // --- model synchronisation ---
  virtual void enterModelSynchronization();
  virtual void leaveModelSynchronization();
  virtual void synchronizeModel();
  // Converts a layer model and links its variables; null converts nothing.
  virtual void convert(QacLaModel* model);
  virtual void afterConversionCallback() { markAfterExtraction(); }
  QacLaCPConverter* getConverter() const { return _converter; }
  // Links every converted variable node of the model.
  void createLinks(const QacLaModel* model);
  void createLink(const QacLaObject* node);
  // Links a converted integer variable node once.
  void registerModelVar(const QacLaObject* node, void* modelData);
  QacLaCPConversion* findConversion(const QacLaObject* node) const;
  void clearLinks();
  void initializeVarCounters();
  long getNumberOfLinkedIntVars() const { return _intVars->getSize(); }
  QacZTRIntVarI* getLinkedIntVar(long i) const { return (*_intVars)[i]; }

  // --- objective, bounds and solutions ---
  QacObjective* createObjective(QacZTRManagerI*, long type, long direction, long count, QacZTRIntExpI** ints,
                                QacZTRFloatExpI** floats) override;
  QacObjective* createObjective(long type, long direction, long count, QacZTRIntExpI** ints,
                                QacZTRFloatExpI** floats) override {
    return createObjective(_manager, type, direction, count, ints, floats);
  }
  void setObjective(QacObjective* objective) override;
  void resetObjective() override;
  QacObjective* getObjective() const { return _objective; }
  bool hasObjective() const override;
  long newQacLowerBound(const QacObjectiveValue& value);
  // A goal that reports the objective's current minimum as a lower bound
  // (when it improves the engine's) and succeeds.
  QacZTRGoalI* makeSendLowerBound();
  const QacObjectiveValue* getQacLowerBound() const { return _lowerBound; }
  // The objective value of the last solution; null before one.
  const QacObjectiveValue* getQacUpperBound() const { return _upperBound; }
  // Both bounds in the layer's form, for the instance's log and queries:
  // the lower one from the objective's setting on (bottom until a bound is
  // proved), the upper one from the first solution on; null otherwise.
  const QacLaObjectiveValue* getLayerLowerBound() const { return _layerLowerBound; }
  const QacLaObjectiveValue* getLayerUpperBound() const { return _layerUpperBound; }
  // The objective node of the model the engine solves; null without one.
  const QacLaObjective* getLayerObjective() const;
  void updateSolutionState();
  void memorizeDomains();
  // The values of the linked integer variables at the last solution.
  const long* getSolutionValues() const { return _solutionValues; }
  long getNumberOfSolutions() const { return _solutionCount; }

  // --- model output ---
  // The model in the text format; export mode non-zero writes the export form.
  virtual void writeModel(std::ostream& stream, QacLaModel* model, long exportMode);
  // The file must have the .ztr extension.
  void writeModel(const char* fileName, QacLaModel* model, long exportMode);
  void dumpModel(std::ostream& stream) { writeModel(stream, layerModel(), 0); }
  void exportModel(std::ostream& stream) { writeModel(stream, layerModel(), 1); }
  QacLaModel* layerModel() const;

  // --- callbacks (the manager's master) ---
  QacMemoryMeter* getMemoryMeter() override { return _memoryMeter; }
  QacAllocator* createReversibleAllocator(QacZTRManagerI* manager) override;
  void destroyReversibleAllocator(QacAllocator* allocator) override;
  QacZTRDefaultFilterLevelI* getDefaultFilterLevel() override { return _defaultFilterLevel; }
  QacZTRErrorReporter* getErrorReporter() override { return _errorReporter; }
  QacZTRErrorReporter* getErrorReporter() const override { return _errorReporter; }
  void periodicCallback() override;
  void branchCallback(long) override {}
  void resetLastBranchCallback() override;
  void resetSolveCallback() override;
  void successCallback() override;
  void failureCallback() override {}
  void beforeFailCallback() override;
  void proofCallback() override;
  void saveNodeValuesCallback() override;
  void customInferencersCallback() override {}
  void beforePostCallback() override;
  void afterPostCallback() override;
  void beforeSearchCallback() override;
  void afterSearchCallback() override;
  void choicePointCallback() override;
  double getTimeInCP() override { return _timeInSolver.getTime(); }
  std::ostream* getManagerOutputStream() override { return &out(); }
  void lockConsole() override {}
  void unlockConsole() override {}
  std::ostream& out() override;
  long getWorkerId() override { return _workerId; }
  long isSingleWorker() override { return _workerId < 0; }
  QacCPI* getQacCPI() override { return _cpi; }
  void setOut(std::ostream* stream) { _out = stream; }
  // Reports `type` to its handler, when it has one.
  void invokeOutputCallbackIfNeeded(long type);
  bool hasHandler(long type) const { return OutputCallbackMap && OutputCallbackMap->get(type); }
  virtual void invokeSolutionCallbackIfNotDuplicate();
  long getSearchInfoType() const { return _searchInfoType; }
  QacStrategyManagerI* getStrategyManager() const { return _strategyManager; }

  // --- search information from other workers ---
  // Whether this engine takes another worker's record of `type`: none for
  // an engine that is no worker.
  virtual bool understandsSearchInfo(long type) const;
  // Keeps a record of another worker until the search strategies ask for
  // it; the engine holds its own reference.
  virtual void handleInputCallback(long type, QacSearchInfo* info);
  // Reads the parameters that decide which records the engine takes.
  void computeReceiveFlags();
  bool shouldReceiveSolutions() const { return _receiveSolutions; }
  bool shouldReceiveLowerBounds() const { return _receiveLowerBounds; }
  bool shouldReceiveRestartNoGoods() const { return _receiveRestartNoGoods; }
  bool shouldReceiveFDSNoGoods() const { return _receiveFDSNoGoods; }
  bool shouldPropagateBounds() const { return _propagateBounds; }
  bool hasPendingSearchInfo(long type) const;
  // The oldest kept record of `type` with one reference for the caller;
  // null when none is kept.
  QacSearchInfo* receiveSearchInfo(long type);
  // Drops every kept record.
  void destroyReceivedInfos();
  // Records of other workers kept since the engine was made.
  long getNumberOfReceivedInfos() const { return _numberOfReceivedInfos; }
  // Makes a record around `object` from the worker's figures and hands it
  // to the other workers; false for an engine that is no worker, and the
  // caller keeps the object.
  using RecordMaker = QacSearchInfo* (*)(QacAllocator* allocator, const class QacCPIRecordSource* source,
                                         void* object);
  virtual bool sendSearchInfo(long type, RecordMaker make, void* object);
  // Where records that other workers read live.
  virtual QacAllocator* getSearchInfoAllocator() const;

  // --- value queries ---
  QacEngineState* getEngineState();
  QacEngineState* getManagerState() { return _stateMode == 0 ? this : nullptr; }
  unsigned getStateMode() const { return _stateMode; }
  QacZTRIntVarI* getIntVar(const QacLaObject* var) const;
  // The goal of the user's search phases, or null when none applies.
  QacZTRGoalI* userPhasesGoal(class QacModelInterface* mi, long nPhases);
  bool isEvaluable(const QacLaObject* node) const override;
  void getIntVarBounds(const QacLaObject* var, long& min, long& max) const override;
  bool contains(const QacLaObject* node) const override { return findConversion(node) != nullptr; }
  bool isAllFixed() const override;
  bool isMinimizing() const override;
  long getNumberOfCriteria() const override;
  double getObjValue(long index) const override;
  double getObjMin(long index) const override;
  double getObjMax(long index) const override;
  bool isFixed(const QacLaObject* var) const override;
  long getValue(const QacLaObject* var) const override;
  long getUnsaturatedDomainSize(const QacLaObject* var) const override;
  long getDomainSize(const QacLaObject* var) const override;
  bool isInDomain(const QacLaObject* var, long value) const override;
  void getBounds(const QacLaObject* var, long& min, long& max) const override { getIntVarBounds(var, min, max); }
  long getMin(const QacLaObject* var) const override;
  long getMax(const QacLaObject* var) const override;
  // User propagators: the user's code, run through the model interface,
  // asks for changes that are applied in order once it has returned.
  enum : int32_t { SetMinAction = 0, SetMaxAction = 1, RemoveValueAction = 2, FailAction = 3 };
  struct PropagatorAction {
    int32_t _kind;
    const QacLaObject* _node;
    double _value;
  };
  void callPropagator(void* propagator);
  void setMinBuffered(const QacLaObject* node, double value);
  void setMaxBuffered(const QacLaObject* node, double value);
  void removeValueBuffered(const QacLaObject* node, long value);
  void failBuffered();
  void createPropagatorActions();
  void destroyPropagatorActions();
  void growPropagatorActions();
  long getNumberOfPropagatorActions() const { return _propagatorCount; }
  long getPropagatorActionCapacity() const { return _propagatorCapacity; }
  void* getCurrentPropagator() const { return _currentPropagator; }
  // The model interface's clone of a propagator for this engine; isNew is 1
  // when it is another object.
  void* clonePropagator(void* propagator, long& isNew);
  // The clone is destroyed when the search backtracks over this point.
  virtual void addClonedPropagator(void* propagator);
  class QorInferencer* addCustomInferencer(class QacCustomInferencerI* inferencer);
  const class QacCustomInferencerList* getCustomInferencers() const { return _customInferencers; }
  // Reversible switches.
  void setNeedFinalCustomInferencers(long flag);
  long getNeedFinalCustomInferencers() const { return _needFinalCustomInferencers; }
  void setLinearize(long flag);
  long getLinearize() const { return _linearize; }
  void setEASolver(void* solver);
  void* getEASolver() const { return _eaSolver; }
  void setFreezableOptim(double value);
  double getFreezableOptim() const { return _freezableOptim; }
  void freeze();
  void unfreeze();
  void addReversibleAction(QacZTRGoalI* goal);
  [[noreturn]] void fail(const void* label);

  // Cumul functions and cumul atoms. This engine makes no scheduling
  // objects: a cumul function is never extracted and a variable atom has no
  // engine demand, and every query says so.
  bool isCumulFixed(const QacLaObject* f) const;
  long getNumberOfSegments(const QacLaObject* f) const;
  bool isValidSegment(const QacLaObject* f, long i) const;
  bool isValidAbscissa(const QacLaObject* f, long t) const;
  long getSegmentStart(const QacLaObject* f, long i) const;
  long getSegmentEnd(const QacLaObject* f, long i) const;
  long getSegmentValue(const QacLaObject* f, long i) const;
  long getValue(const QacLaObject* f, long t) const;
  void getHeightBounds(const QacLaObject* f, long& min, long& max) const;
  long getHeightAtFoo(const QacLaObject* itv, const QacLaObject* f, long atStart) const;
  long getCumulAtomHeight(const QacLaObject* atom) const;
  void getCumulAtomBounds(const QacLaObject* atom, long& min, long& max) const;
  void setMin(const QacLaObject* var, long value) const;
  void setMax(const QacLaObject* var, long value) const;
  void removeValue(const QacLaObject* var, long value) const;
  QacIntDomainIteratorI* forwardDomainIterator(QacAllocator* allocator, const QacLaObject* var,
                                               long from) const override;
  QacIntDomainIteratorI* backwardDomainIterator(QacAllocator* allocator, const QacLaObject* var,
                                                long from) const override;

  // --- random numbers and levels ---
  QacZTRRandomI* getRandom() const;
  double getRandomNum() const;
  long getRandomInt(long n) const;
  void getSomeDomainValues(QacZTRIntVarI* var, QacZTRExtArray<long>& values) const;
  void getDomainValues(QacZTRIntVarI* var, QacZTRExtArray<long>& values) const;
  long getInferenceLevel(long param) const;
  long getTemporalRelaxationLevel() const;
  long getConcreteSearchType() const;
  bool presolveEnsuresExpressions() const;
  static long GetInt(double x);
  bool isFloatIntervalClosed(double lo, double hi) const;

  // --- statistics ---
  // The core manager's fail status as its symbolic value, 12 to 19.
  long getFailStatus() const;
  long getNumberOfFails() const { return _manager->getNumberOfFails(); }
  long getNumberOfBranches() const { return _manager->getNumberOfBranches(); }
  long getNumberOfChoicePoints() const { return _manager->getNumberOfChoicePoints(); }
  long getNumberOfEngineVariables() const { return _manager->getNumberOfVariables(); }
  long getNumberOfEngineConstraints() const { return _manager->getNumberOfConstraints(); }
  long getFailDepthSum() const { return _failDepthSum; }
  long getFailDepthCount() const { return _failDepthCount; }
  double getAverageFailDepth() const { return _failDepthCount ? double(_failDepthSum) / double(_failDepthCount) : 0.0; }
  long getNumberOfUnboundModelVariables() const { return _unboundIntVars; }
  long getNumberOfUnboundModelVariablesInLogPeriod() const { return _unboundInLogPeriod; }
  long getEngineSearchType() const { return SearchType; }
  long getTreatmentStamp() const;
  double getSearchDeterministicTime() const;
  double getDeterministicTimePerBranch() const;
  double getSolveTime() const { return _solveTimer.getTime(); }
  double getTotalTime() const { return _timeInSolver.getTime(); }
  double getGap() const;
  long getEngineMemoryUsage() const;
  long getSearchMemoryUsage() const;
  long getMemoryUsage() const { return getEngineMemoryUsage() + getSearchMemoryUsage(); }
  // The thirteen lines of engine and search memory, allocators counted by
  // their stacks, then the memory meter's report.
  virtual void dumpMemoryInfos(std::ostream& out);
  // The same lines, allocators counted by their metered usage.
  void dump(std::ostream& out);
  void dump();
  void writeMemoryReport(std::ostream& out, bool stacks);
  void bufferAction(int32_t kind, const QacLaObject* node, double value);
  // Over the linked variables that take part in propagation.
  long calcUnfixedModelIntVars() const;
  double calcLogIntVarSS() const;
  double getLogSearchSpace() const { return _logSearchSpace; }
  double getLog2(long size) const { return size >= 0 && size <= 512 ? _log2Table[size] : 0.0; }
  // An integer or number information by catalogue id; 0 for one the engine
  // does not answer.
  long getIntInfo(long id) const;
  double getNumInfo(long id) const;

  // --- accessors ---
  QacZTRManagerI* getManager() const override { return _manager; }
  QacCPSolveAllocator* getPersistentAllocator() const { return _persistentAllocator; }
  QacCPSolveAllocator* getSolveAllocator() const { return _solveAllocator; }
  QacCPSolveAllocator* getBitsStoreAllocator() const { return _bitsStoreAllocator; }
  QacAllocator* getManagerAllocator() const { return _managerAllocator; }
  long ownsManager() const { return _ownsManager; }
  long getSolverEntryDepth() const { return _solverEntryDepth; }
  long getSynchronizationDepth() const { return _synchronizationDepth; }
  long getLogPeriod() const { return _logPeriod; }
  long getNextLogBranch() const { return _nextLogBranch; }
  long isAfterExtractionMarked() const { return _afterExtractionMarked; }
  void setRequireFixedSolutions(long on) { _requireFixedSolutions = on; }
  QacTimer& getSolveTimer() { return _solveTimer; }
  QAC_RTTI_FIRST_DECL(QacCPEngineI)

 protected:
  void forceClear();
  void destroySolveObjects();
  // Copies an engine value into its layer form, made in `allocator` on
  // first use; nothing when the model has no matching objective node.
  void toLayer(const QacObjectiveValue& value, QacLaObjectiveValue*& target, QacAllocator* allocator) const;

  QacCPI* _cpi;
  QacAllocator* _parentAllocator;
  QacMemoryMeter* _memoryMeter = nullptr;
  long _workerId;
  QacCPEngineSearchLimitI* _searchLimit = nullptr;
  QacCPSolveAllocator* _persistentAllocator = nullptr;
  // Set by a thread that aborts this engine while it searches.
  QacRelaxedFlag<long> _abortCaught{0};
  std::mutex _abortMutex;
  QacCPSolveAllocator* _bitsStoreAllocator = nullptr;
  QacCPSolveAllocator* _solveAllocator = nullptr;
  PropagatorAction* _propagatorActions = nullptr;
  long _propagatorCapacity = 0;
  long _propagatorCount = 0;
  void* _currentPropagator = nullptr;
  class QacCustomInferencerList* _customInferencers = nullptr;
  long _needFinalCustomInferencers = 0;
  long _linearize = 0;
  void* _eaSolver = nullptr;
  double _freezableOptim = 0;
  QacAllocator* _managerAllocator = nullptr;
  QacZTRManagerI* _manager;
  long _ownsManager;
  QacZTRErrorReporter* _errorReporter = nullptr;
  QacZTRDefaultFilterLevelI* _defaultFilterLevel = nullptr;
  QacInvokeSearchGoalI* _invokeSearchGoal = nullptr;
  // What the search goals read of this engine, and the default strategy of
  // the current solve (in the solve allocator).
  QacGoalEngineState* _goalState = nullptr;
  QacStrategyManagerI* _strategyManager = nullptr;
  long _afterExtractionMarked = 0;
  QacObjective* _objective = nullptr;
  QacZTRExtArray<long>* _intVarSlots = nullptr;
  QacZTRExtArray<long>* _intVarLayerIds = nullptr;
  QacZTRExtArray<void*>* _intVarModelData = nullptr;
  QacZTRExtArray<QacZTRIntVarI*>* _intVars = nullptr;
  QacLaCPConverter* _converter = nullptr;
  QacLaModel* _convertedModel = nullptr;
  long _solutionCount = 0;
  long* _solutionValues = nullptr;
  unsigned _stateMode = 0;
  QacObjectiveValue* _lowerBound = nullptr;
  QacObjectiveValue* _upperBound = nullptr;
  QacLaObjectiveValue* _layerLowerBound = nullptr;
  QacLaObjectiveValue* _layerUpperBound = nullptr;
  long _searchInfoType = -1;
  long _failDepthSum = 0;
  long _failDepthCount = 0;
  long _unboundInLogPeriod = (long{1} << 53) - 1;
  long _unboundIntVars = (long{1} << 53) - 1;
  double _logSearchSpace = 0;
  double* _log2Table = nullptr;
  long _goToAfterExtractionDone = 0;
  QacTimer _timeInSolver;
  QacTimer _solveTimer;
  QacTimer _synchronizationTimer;
  long _logPeriod = 0;
  long _nextLogBranch = 0;
  long _solverEntryDepth = 0;
  long _synchronizationDepth = 0;
  long _modelGoalRuns = 0;
  long _requireFixedSolutions = 1;
  std::ostream* _out = nullptr;
  SearchGoalMaker* _searchGoalMaker = nullptr;
  // Records of other workers by type, oldest first; made on the first one.
  class ReceivedInfos* _receivedInfos = nullptr;
  long _numberOfReceivedInfos = 0;
  bool _propagateBounds = false;
  bool _receiveSolutions = false;
  bool _receiveLowerBounds = false;
  bool _receiveFDSNoGoods = false;
  bool _receiveRestartNoGoods = false;
};
