// The engine of a search that runs on worker threads. The instance drives it
// like its service engine: the service engine extracts the model and writes
// the log's frame, every worker converts the presolved model into its own
// tree-search engine and searches, and the master (the instance's thread)
// takes the workers' records, keeps the best solution and bound, replays
// each accepted solution on the service engine so that value queries read
// it, and decides when the search ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <array>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/engine/engine.h"
#include "engine/core/info/search_info.h"
#include "engine/core/params/engine_parameter_set.h"
#include "engine/core/instance/engine_view.h"
#include "engine/core/parallel/thread_master.h"
#include "engine/core/parallel/worker_types.h"

class QacCPI;
class QacCPServiceEngineI;
class QacParallelEngineI;

// A worker's record on its way to the master, with the values of the
// model's variables and the objective when it is a solution.
class QacSolveMessage : public QacParallel::WorkerMessage {
 public:
  QacSolveMessage(QacAllocator* allocator, unsigned long size, long workerId, QacSearchInfo* record);
  ~QacSolveMessage() override;
  // No-goods go to the other workers only: the master has no use for them.
  bool isAutoBroadcast() const override;
  bool isForMaster() const override { return !isAutoBroadcast(); }
  QacSearchInfo* getRecord() const { return _record.getAddress(); }
  long getSearchInfoType() const { return _searchInfoType; }
  // Copies the solution of `engine`.
  void setSolution(const QacCPEngineI* engine);
  const long* getValues() const { return _values; }
  long getNumberOfValues() const { return _numberOfValues; }
  long getNumberOfCriteria() const { return _numberOfCriteria; }
  const double* getCriteria() const { return _criteria; }

 private:
  QacSearchInfoRef _record;
  long _searchInfoType;
  long* _values = nullptr;
  long _numberOfValues = 0;
  long _numberOfCriteria = 0;
  double _criteria[16] = {};
};

// A record the master sends to the workers (kind 2): the best lower bound
// for a task that starts. It carries the bound's values, not the record,
// whose count is kept on the master's thread.
class QacMasterInfoMessage : public QacParallel::WorkerMessage {
 public:
  enum : long { Kind = 2 };
  QacMasterInfoMessage(QacAllocator* allocator, unsigned long size, long workerId, const QacSearchInfo* record);
  long getKind() const { return Kind; }
  long getSearchInfoType() const { return _searchInfoType; }
  long getNumberOfCriteria() const { return _numberOfCriteria; }
  const double* getCriteria() const { return _criteria; }

 private:
  long _searchInfoType;
  long _numberOfCriteria = 0;
  double _criteria[16] = {};
};

// The best objective value known to the master, offered to the workers.
class QacSharedBound {
 public:
  void offer(const double* criteria, long count);
  // The bound when it changed since `version`; false otherwise.
  bool read(int64_t& version, double* criteria, long& count) const;

 private:
  mutable std::mutex _mutex;
  std::atomic<int64_t> _version{0};
  double _criteria[16] = {};
  long _count = 0;
};

// One worker's tree-search engine over the service engine's presolved model.
class QacParallelWorkerEngineI : public QacCPEngineI {
 public:
  QacParallelWorkerEngineI(QacCPI* instance, QacAllocator* allocator, long workerId, QacCPServiceEngineI* service);
  ~QacParallelWorkerEngineI() override;
  void destroy(QacAllocator* allocator) override;
  void synchronizeModel() override;
  QacZTRGoalI* searchGoal() override;
  // Runs at the worker's synchronisation points; false stops its search.
  void setTask(class QacTreeSearchTask* task) { _task = task; }
  class QacTreeSearchTask* getTask() const { return _task; }
  bool sendSearchInfo(long type, RecordMaker make, void* object) override;
  QacAllocator* getSearchInfoAllocator() const override;
  QAC_RTTI_DECL(QacParallelWorkerEngineI, QacCPEngineI)

 private:
  QacCPServiceEngineI* _service;
  class QacTreeSearchTask* _task = nullptr;
};

class QacParallelEngineI : public QacCPIEngineView, public QacParallel::ThreadMaster::Listener {
 public:
  // A worker's own copy of the instance's parameters, adjusted for its task.
  class WorkerParameterSet : public QacEngineParameterSet {
   public:
    WorkerParameterSet(const QacParameterSet& source, const QacParameterCatalog* catalog)
        : QacEngineParameterSet(source), _catalog(catalog) {}
    const QacParameterCatalog* getParameterCatalog() const override { return _catalog; }

   private:
    const QacParameterCatalog* _catalog;
  };

  QacParallelEngineI(QacCPI* instance, QacCPIEngineView* serviceView, long workers);
  ~QacParallelEngineI() override;
  QacParallelEngineI(const QacParallelEngineI&) = delete;
  QacParallelEngineI& operator=(const QacParallelEngineI&) = delete;

  // Whether the instance can run a search on this engine: its view serves a
  // service engine.
  static QacCPServiceEngineI* ServiceEngineOf(const QacCPIEngineView* view);

  bool isDeterministic() const;
  long getNumberOfWorkers() const { return _numberOfWorkers; }
  QacCPIEngineView* getServiceView() const { return _serviceView; }
  QacCPI* getQacCPI() const { return _instance; }
  QacParallel::ThreadMaster* getMaster() const { return _master; }
  QacSharedBound& getSharedBound() { return _sharedBound; }
  // Records may outlive the engine in the instance's map: they come from an
  // allocator that lives as long as the process.
  static QacAllocator* GetRecordAllocator();
  bool producesMultipleSolutions() const { return _producesMultipleSolutions; }
  long getSynchronizationPeriod() const { return _branchPeriod; }
  // The synchronisation points of deterministic workers: every `ticks`
  // branches (or their deterministic time at the worker's own rate), or, by
  // deterministic time, every deterministic-time period or branch step,
  // which the master adjusts at its barriers.
  long getSynchronizationTicks() const { return _branchPeriod; }
  bool synchronizesByDeterministicTime() const { return _byDeterministicTime; }
  // isDeterministic as the search that runs read it when it started.
  bool runsDeterministically() const { return _deterministic; }
  int64_t getDeterministicTimePeriod() const { return _deterministicTimePeriod.load(std::memory_order_relaxed); }
  int64_t getBranchStep() const { return _branchStep.load(std::memory_order_relaxed); }
  // At a barrier of the deterministic master: with the branch-based
  // configuration the period becomes the deterministic time the workers
  // take, on average, for `ticks` branches.
  void adjustDeterministicPeriods();
  bool workersReportPeriodicEvents() const { return _workersReportPeriodicEvents; }
  long getWorkerSearchType(long worker) const;
  const WorkerParameterSet* getWorkerParameterSet(long worker) const;
  long getNumberOfWorkersOfType(long type) const;
  // Records of other workers that the workers' engines took.
  long getNumberOfReceivedRecords() const;
  // Rounds of the deterministic master; 0 for the opportunistic one.
  long getNumberOfSynchronizations() const;
  // Whether worker w is marked to run IterativeDiving (and be relaunched once).
  bool isDivingMarked(long worker) const;
  // Whether some worker of the search ran the given worker search type.
  bool needsWorkerOfSearchType(long type) const;
  // The best lower bound as a message for the workers; null without one.
  QacMasterInfoMessage* createInitialLowerBoundMessage();

  // The search protocol of the instance.
  void startSearch() override;
  long searchNext() override;
  void endSearch() override;
  bool isLimitReached() const;
  void stopSearchByLimit() { _stoppedByLimit = true; }
  void abortSearch();

  // Master side.
  bool handleEngineMessage(QacParallel::WorkerMessage* message);
  bool handleEngineInfo(QacSearchInfo* record, const QacSolveMessage* message);
  static void HandleWorkerMessage(QacParallel::WorkerMessage* message, void* engine);
  void stopSolversIfNeeded();
  void stopSolvers();

  // What the instance reads.
  QacCPEngineI* getEngine() const override { return _serviceView->getEngine(); }
  bool hasObjective() const override { return _serviceView->hasObjective(); }
  long getNumberOfVariables() const override { return _serviceView->getNumberOfVariables(); }
  long getNumberOfConstraints() const override { return _serviceView->getNumberOfConstraints(); }
  long getNumberOfSearchPhases() const override { return _serviceView->getNumberOfSearchPhases(); }
  long getNumberOfBlackboxes() const override { return _serviceView->getNumberOfBlackboxes(); }
  long getNumberOfExtractablesEliminated() const override { return _serviceView->getNumberOfExtractablesEliminated(); }
  long getNumberOfConstraintsGenerated() const override { return _serviceView->getNumberOfConstraintsGenerated(); }
  bool hasStartingPoint() const override { return _serviceView->hasStartingPoint(); }
  long getConcreteSearchType() const override { return _serviceView->getConcreteSearchType(); }
  double getInitialProcessTime() const override { return _serviceView->getInitialProcessTime(); }
  double getExtractionTimerTime() const override { return _serviceView->getExtractionTimerTime(); }
  void recordInfoBeforeRootProp() override { _serviceView->recordInfoBeforeRootProp(); }
  double getLogSearchSpaceBefore() const override { return _serviceView->getLogSearchSpaceBefore(); }
  double getLogSearchSpace() const override { return _serviceView->getLogSearchSpace(); }
  long getMemoryUsageBefore() const override { return _serviceView->getMemoryUsageBefore(); }
  long getNumberOfUnboundModelVariablesBefore() const override {
    return _serviceView->getNumberOfUnboundModelVariablesBefore();
  }
  long getNumberOfUnboundModelVariables() const override { return _serviceView->getNumberOfUnboundModelVariables(); }
  bool isInSearch() const override { return _serviceView->isInSearch(); }
  long getMode() const override { return _serviceView->getMode(); }
  long getFailStatus() const override;
  long getNumberOfSolutions() const override { return _numberOfSolutions; }
  const QacLaObjectiveValue* getUpperBound() const override;
  const QacLaObjectiveValue* getLowerBound() const override;
  bool hasProof() const override { return _proofReceived; }
  long getModelInfoSearchType() const override { return _serviceView->getModelInfoSearchType(); }
  const char* getDecisionDescription() const override;
  long getIntInfo(long id) const override;
  double getNumInfo(long id) const override;
  void evalFloatRange(const QacLaObject* expression, double& lo, double& hi) const override {
    _serviceView->evalFloatRange(expression, lo, hi);
  }
  void setOutputCallbackMap(const QacEngineCallbackMapI* map) override;
  void clear() override { _serviceView->clear(); }
  void endAnyCurrentSearchAndSynchronize() override { _serviceView->endAnyCurrentSearchAndSynchronize(); }
  void syncWithModelIfNecessary() override { _serviceView->syncWithModelIfNecessary(); }

  // "Parallel allocator usage: " with the own allocator's use and peak.
  void dumpMemoryInfos(std::ostream& out) const;

  // Sums of the latest record of every worker.
  long getSum(long id) const;
  double getAverageFailDepth() const;

  // Idle times of the workers by search type, filled when idle time is
  // recorded (ParallelRecordIdleTime or LogDisplayWorkerIdleTime).
  bool recordsIdleTime() const { return _recordIdleTime; }
  long getEngineIdleTimeSum() const;
  long getEngineIdleTimeCount() const;
  double getEngineMaxIdleTime() const;
  double getEngineAverageIdleTime() const;
  double getEngineIdleTimePercentage() const;
  double computeIdleTime(long type) const;
  double computeAverageIdleTime(long type) const;
  double computeIdleTimePercentage(long type) const;
  double getMaxIdleTime(long type) const;

 private:
  class Master;
  friend class Master;
  class ReplayCallback;
  class ServiceStep;
  void createMaster();
  void destroyMaster();
  void startWorkers();
  void forward(long type, QacSearchInfo* record);
  bool acceptSolution(QacSearchInfo* record, const QacSolveMessage* message);
  bool improves(const QacSolveMessage* message) const;
  void replaySolution(const QacSolveMessage* message, QacSearchInfo* record);
  void finishServiceSearch();
  void updateStatistics(long worker, QacSearchInfo* record);
  void recordIdleTime(long worker, const QacSearchInfo* record);
  void workerIdle(long worker);
  void relaunchWorker(long worker);
  // Sets the worker's parameters for a task of `type`: search type, solve
  // time offset, seed and the settings only some tasks keep; its engine
  // takes them.
  void prepareTask(long worker, long type, double solveTimeOffset);
  static long TypeSlot(long type);
  void setFailStatus(long status);

  QacCPI* _instance;
  QacCPIEngineView* _serviceView;
  QacCPServiceEngineI* _service;
  const QacEngineCallbackMapI* _instanceMap = nullptr;
  QacParallel::Allocator _ownAllocator{"QacParallelEngineI allocator"};
  QacParallel::ThreadMaster* _master = nullptr;
  long _numberOfWorkers;
  long _workersRegistered = 0;
  long _workersFinished = 0;
  long _workersTerminated = 0;
  std::vector<QacParallelWorkerEngineI*> _workerEngines;
  std::vector<class QacTreeSearchTask*> _tasks;
  std::vector<char> _registered;
  std::vector<long> _workerTypes;
  std::vector<WorkerParameterSet*> _workerParameters;
  std::vector<char> _divingMarks;
  long _restartTasks = 0;
  long _seedByType[6] = {};
  // Counts of the tasks that ended before their worker was relaunched:
  // fails, branches, choice points.
  long _relaunchedCounts[3] = {};
  bool _recordIdleTime = false;
  long _idleSum[6] = {};
  long _idleCount[6] = {};
  double _idleMax[6] = {};
  double _timeByType[6] = {};
  long _runningByType[6] = {};
  bool _usedType[6] = {};
  std::vector<QacSearchInfoRef> _lastRecords;
  QacSearchInfoRef _bestSolution;
  QacSearchInfoRef _bestLowerBound;
  QacSearchInfoRef _currentRecord;
  double _bestCriteria[16] = {};
  long _bestCriteriaCount = 0;
  QacSharedBound _sharedBound;
  // MD5 digests of the solutions taken, for problems without objective.
  struct DigestHash {
    size_t operator()(const std::array<unsigned char, 16>& d) const {
      size_t h = 0;
      std::memcpy(&h, d.data(), sizeof h);
      return h;
    }
  };
  std::unordered_set<std::array<unsigned char, 16>, DigestHash> _seenSolutions;
  mutable std::mutex _stateMutex;
  long _failStatus = 12;
  bool _active = true;
  bool _stoppedByLimit = false;
  bool _proofReceived = false;
  bool _stopAfterSolution = false;
  bool _solversStopped = false;
  bool _producesMultipleSolutions = false;
  bool _workersReportPeriodicEvents = false;
  bool _serviceStepped = false;
  bool _serviceSearchOpen = false;
  long _branchPeriod = 1000;
  bool _deterministic = true;
  bool _byDeterministicTime = false;
  bool _branchBasedConfiguration = false;
  std::atomic<int64_t> _deterministicTimePeriod{INT64_MAX};
  std::atomic<int64_t> _branchStep{INT64_MAX};
  long _numberOfSolutions = 0;
  QacException* _pendingError = nullptr;
  ReplayCallback* _replay = nullptr;
};
