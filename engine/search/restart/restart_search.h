// The integer restart search of one worker. It holds no strategy of its
// own: it owns plug-ins, each a way of spending a bounded effort (a restart
// from scratch, a neighbourhood around a stored solution, a push of the
// objective bound, a warm start), and picks the next one step after step.
// Every plug-in works through the dive: one search of the worker's manager
// under a fail limit, inside an objective range, that finds a solution,
// proves the range empty, or stops at its limit.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/instance/timer.h"
#include "engine/core/manager/objective.h"
#include "engine/search/restart/restart_completion.h"
#include "engine/search/restart/restart_host.h"
#include "engine/search/restart/restart_pool.h"

class QacConflictAggregator;
class QacConflictHost;
class QacDecisionPath;
class QacIntImpactEstimator;
class QacIntBranchTrackerI;
class QacZTRGoalI;
class QacZTRSearchI;
class QacZTRIntVarI;
class QacZTRManagerI;
class QacZTRConstraintI;

class QacRestartSearch {
public:
  enum Status : uint32_t { failure = 0, solutionFound = 1, improvingSolutionFound = 2, limitReached = 3 };
  enum Improvement : uint32_t { boundedByUpper = 0, slightImprovement = 1, toleranceImprovement = 2 };
  enum ConflictConfiguration : uint32_t {
    noFrontierConflicts = 0, limitedFrontierConflicts = 1, unlimitedFrontierConflicts = 2
  };
  enum Inference : uint32_t { defaultInference = 0, strongInference = 1 };
  enum AssignmentStorage : uint32_t { dontStoreDeepest = 0, storeDeepest = 1 };
  enum SolutionOrigin : uint32_t { fromScratch = 0, fromWorkingSolution = 1 };
  enum OptState : uint32_t {
    optDone = 0, optWarmStart = 1, optInitialBound = 2, optFirstSolution = 3, optReplay = 4, optChoose = 5,
    optNeighbourhood = 6, optPush = 7, optRestart = 8, optRepair = 9
  };
  static constexpr long IntMax = 9007199254740991L;  // 2^53 - 1

  // The runs of one operation.
  class OperationInfo {
  public:
    void start();
    void end(uint32_t status);
    void reset();
    void print(std::ostream&) const {}

    QacTimer _timer;
    long _starts = 0;
    long _successes = 0;
    long _failures = 0;
    long _limits = 0;
    double _successTime = 0;
    double _failureTime = 0;
    double _limitTime = 0;
  };

  class PlugIn : public OperationInfo {
  public:
    PlugIn(QacRestartSearch* search, const char* name) : _search(search), _name(name) {}
    virtual ~PlugIn() = default;
    virtual Status operate() { return limitReached; }
    virtual bool isActive() { return true; }
    virtual void printMyStatistics(std::ostream&) const {}
    virtual long getId() const = 0;

    Status run();
    void beforeCall();
    void afterCall(Status status);
    long getMeasureCount() const;
    void reset();
    const char* getName() const { return _name; }
    Status dive(QacRestartCompletion::DiveGoal* diveGoal, QacZTRGoalI* goal, Improvement improvement,
                ConflictConfiguration conflicts, Inference inference, AssignmentStorage storage,
                SolutionOrigin origin, long failLimit, const QacObjectiveValue& lower,
                const QacObjectiveValue& upper);

    QacRestartSearch* _search;
    const char* _name;
    long _failsAtStart = 0;
    long _branchesAtStart = 0;
    long _measureAtStart = 0;
    long _failsUsed = 0;
    long _branchesUsed = 0;
    long _measureUsed = 0;
  };

  // State of the decision steps of a model without objective.
  class DecisionState {
  public:
    explicit DecisionState(QacRestartSearch* search);
    QacRestartSearch* _search;
    long _bestUnbound = IntMax;
    bool _automaticProportion = false;
    double _extendProportion = 0.5;
  };

  // Second base of the decision plug-ins: how close their calls get.
  class DecisionMethod {
  public:
    void resetStats() { _unboundSum = _callCount = _spareCount = 0; }
    void initialize(DecisionState* state) { _state = state, resetStats(); }
    double getAverageUnbound() const { return _callCount ? double(_unboundSum) / double(_callCount) : 0.0; }
    long _unboundSum = 0;
    long _callCount = 0;
    long _spareCount = 0;
    DecisionState* _state = nullptr;
  };

  // A neighbourhood: positions of the working solution's values to fix, and
  // statistics per tenth of fixed proportion that narrow the proportions
  // drawn.
  class Nbh {
  public:
    struct Bucket {
      long calls = 0, fails = 0, solutions = 0, improvements = 0;
      double improvedObjectiveSum = 0;
    };
    Nbh(QacRestartSearch* search, const char* name);
    void resetStats();
    double getRandomAutoFixProportion();
    void fix(QacRestartPool::Solution* solution, double p, bool useAllVars);
    // Fixes the selected values at once, then propagates.
    void fixAllOnce();
    void iterationUpdate(Status status, bool withObjective);
    void adjustFixProportionBounds();

    QacRestartSearch* _search;
    const char* _name;
    double _fixProportion = 0;
    double _minFixProportion = 0;
    double _maxFixProportion = 0.8999;
    QacRestartPool::Solution* _solution = nullptr;
    long* _list = nullptr;
    long _listSize = 0;
    long _listCapacity = 0;
    Bucket _buckets[10];
  };

  class LargeNbhMethod : public PlugIn {
  public:
    LargeNbhMethod(QacRestartSearch* search, const char* name);
    virtual QacZTRGoalI* getFixGoal(QacRestartPool::Solution* solution);
    Nbh _nbh;
    double _lnsFixProportion = 0;
    bool _useAllVars = false;
    bool _completionValueReplay = true;
    long _valueReplayNumSolutions = 5;
  };

  class LargeNbhSearchOpt : public LargeNbhMethod {
  public:
    explicit LargeNbhSearchOpt(QacRestartSearch* search);
    long getId() const override { return 10; }
    Status operate() override;
    Status improve(QacRestartPool::Solution* solution);
    long getFailLimit(const QacRestartPool::Solution* solution) const;
    void resetStats();
    long _failLimit;
    double _failFactor;
    long _startFail;
    long _maxFail;
    long _iterStep;
    long _valueReplayMaxIter;
    bool _effortOnly;
  };

  class LargeNbhSearchDec : public LargeNbhMethod, public DecisionMethod {
  public:
    explicit LargeNbhSearchDec(QacRestartSearch* search);
    long getId() const override { return 3; }
    Status operate() override;
    void initialize(DecisionState* state);
    void resetStats();
    long _failLimit;
  };

  class Warmstart : public PlugIn {
  public:
    explicit Warmstart(QacRestartSearch* search) : PlugIn(search, "Warmstart") {}
    long getId() const override { return 1; }
    void initialize();
    Status operate() override;
    QacRestartCompletion::PortfolioIterator _goals;
    long _succeeded = 0;
  };

  class ScanDec : public PlugIn, public DecisionMethod {
  public:
    explicit ScanDec(QacRestartSearch* search) : PlugIn(search, "Scan-Dec") {}
    long getId() const override { return 2; }
    Status operate() override;
    void initialize(DecisionState* state);
    long _failLimit = 100;
  };

  class RestartDec : public PlugIn, public DecisionMethod {
  public:
    explicit RestartDec(QacRestartSearch* search) : PlugIn(search, "Restart-Dec") {}
    long getId() const override { return 4; }
    Status operate() override;
    void initialize(DecisionState* state);
    long _failLimit = 100;
    double _growthFactor = 1.15;
    long _goalIndex = 0;
  };

  // One call of the decision-path repair search for any solution, from a
  // path built from a stored solution. Without a decision path it never
  // runs.
  class TdrDec : public PlugIn, public DecisionMethod {
  public:
    explicit TdrDec(QacRestartSearch* search) : PlugIn(search, "TDR-Dec") {}
    long getId() const override { return 5; }
    bool isActive() override;
    Status operate() override;
    void initialize(DecisionState* state);
    // Whether repair has earned its turn against R fails of restarts.
    bool needToRun(long restartFails) const;
    long _lastPathLength = 0;
    double _effortRatio = 0.5;
    long _effortOffset = 300;
  };

  class TryLowerBound : public PlugIn {
  public:
    explicit TryLowerBound(QacRestartSearch* search);
    long getId() const override { return 6; }
    bool isActive() override;
    Status operate() override;
    void initialize();
    void resetStats();
    double _effortProportion = 0.001;
    QacObjectiveValue _triedBound;
    long _triesAtBound = 0;
    long _tries = 0;
    QacRestartCompletion::PortfolioIterator _goals;
  };

  class FirstSolOpt : public PlugIn {
  public:
    explicit FirstSolOpt(QacRestartSearch* search);
    long getId() const override { return 7; }
    void initialize();
    Status operate() override;
    Status scanOnce(QacRestartCompletion::PortfolioIterator& it, bool useBestValue);
    Status decisionMethod();
    void printMyStatistics(std::ostream& out) const override;
    void resetStats();
    DecisionState _decisionState;
    QacRestartCompletion::PortfolioIterator _scanGoals;
    long _failLimit = 100;
    long _scanCount = 0;
    long _decisionStepCount = 0;
    long _solutionCount = 0;
    long _scanFails = 0;
    long _decisionFails = 0;
  };

  // The ladder of objective targets between the lower bound and a value.
  class PushMethod : public PlugIn {
  public:
    PushMethod(QacRestartSearch* search, const char* name) : PlugIn(search, name) {}
    void computeSteps(const QacObjectiveValue& high, bool ascending, long maxCount);
    QacZTRExtArray<double> _steps;
    QacRestartCompletion::PortfolioIterator _goals;
    long _failLimit = 100;
    long _dives = 0;
    long _lbImprovements = 0;
    long _ubImprovements = 0;
    QacObjectiveValue _bestObjective;
  };

  class PushDown : public PushMethod {
  public:
    explicit PushDown(QacRestartSearch* search) : PushMethod(search, "PushDown") {}
    long getId() const override { return 9; }
    bool isActive() override;
    void initialize();
    Status operate() override;
    long _maxSteps = 5;
    double _failRange = 10;
  };

  class PushUp : public PushMethod {
  public:
    explicit PushUp(QacRestartSearch* search) : PushMethod(search, "PushUp") {}
    long getId() const override { return 8; }
    bool isActive() override;
    void initialize();
    Status operate() override;
    Status raiseLowerBound();
    Status diveWithRange(QacObjectiveValue& low, const QacObjectiveValue& high);
    double _proportion = 0.1;
    double _failFactor = 3;
    long _improved = 0;
    long _boundRaised = 0;
  };

  class RestartOpt : public PlugIn {
  public:
    explicit RestartOpt(QacRestartSearch* search) : PlugIn(search, "Restart-Opt") {}
    long getId() const override { return 11; }
    void initialize();
    Status operate() override;
    long _failLimit = 1000;
    double _growthFactor = 1.0;
    QacRestartCompletion::PortfolioIterator _goals;
    long _replayLast = 0;
  };

  // One call of the decision-path repair search that must improve the best
  // solution.
  class TdrOpt : public PlugIn {
  public:
    explicit TdrOpt(QacRestartSearch* search) : PlugIn(search, "TDR-Opt") {}
    long getId() const override { return 12; }
    bool isActive() override;
    Status operate() override;
    Status improve(long effort);
    double _effortRatio = 0.5;
    long _effortOffset = 300;
  };

  // Probes, under the constraints every improving solution must meet, how
  // far chosen variables' bounds move without failing, and keeps the
  // narrowed ranges, which every later dive imposes. Off by default.
  class AdaptiveBoundReduction : public PlugIn {
  public:
    struct Range {
      QacZTRIntVarI* var;
      long lo, hi;
      // Unary conflicts on the variable when last narrowed for them.
      long conflictCount;
    };
    struct Candidate {
      QacZTRIntVarI* var;
      double score;
    };
    explicit AdaptiveBoundReduction(QacRestartSearch* search);
    long getId() const override { return 0; }
    bool isActive() override;
    Status operate() override;
    void printMyStatistics(std::ostream& out) const override;
    void initialize(long fails);
    Range* findRange(const QacZTRIntVarI* var);
    Range* getRange(QacZTRIntVarI* var);
    void tighten(QacZTRIntVarI* var, long conflictCount);
    // Whether var restricted to [a, b] propagates; the state is restored.
    bool probe(QacZTRIntVarI* var, long a, long b);
    long increaseMin(QacZTRIntVarI* var);
    long reduceMax(QacZTRIntVarI* var);
    void tightenVarHavingLargeDomain();
    void tightenVarHavingUnaryConflicts();
    void tightenVarWithImpact();
    void tightenVariables();
    void imposeBounds();
    long computeNumDomainReductions() const;
    static int CompareABRVarInfo(const void* a, const void* b);

    QacZTRExtArray<long> _rangeIndex;
    QacZTRExtArray<Range> _ranges;
    QacZTRExtArray<Candidate> _candidates;
    long _unaryConflictsSeen = 0;
    long _varOperations = 0;
    long _varsReduced = 0;
    long _reductionsThisPass = 0;
    long _failsAtReference = 0;
  };

  // Suggests values of stored solutions to the completion goals.
  class ValueReplayer {
  public:
    explicit ValueReplayer(QacRestartSearch* search) : _search(search) {}
    void switchOn(long poolSolutions, QacRestartPool::Solution* given);
    void switchOff() { _active = false, _givenSolution = nullptr; }
    bool replayValue(QacZTRIntVarI* var, long& value);
    bool replayWorkingSol(QacZTRIntVarI* var, long& value);
    bool replayGivenSol(QacZTRIntVarI* var, long& value);
    bool isActive() const { return _active; }

    QacRestartSearch* _search;
    bool _active = false;
    QacRestartPool::Solution* _givenSolution = nullptr;
    long _poolSolutionCount = 0;
    double _replayProportion = 1;
    bool _workingFirst = true;
    bool _oneRandom = true;
    QacZTRExtArray<long> _values;
  };

  explicit QacRestartSearch(QacRestartHost* host);
  ~QacRestartSearch();
  QacRestartSearch(const QacRestartSearch&) = delete;
  QacRestartSearch& operator=(const QacRestartSearch&) = delete;

  void initialize(QacZTRIntVarArray mainVars, QacZTRIntVarArray otherVars);
  void addPlugIn(PlugIn* p);

  // The optimisation step: 0 stop, 1 solution, 2 continue.
  long optimizationCall();
  bool newNextOpt();

  Status dive(PlugIn* plugIn, QacRestartCompletion::DiveGoal* diveGoal, QacZTRGoalI* goal, Improvement improvement,
              ConflictConfiguration conflicts, Inference inference, AssignmentStorage storage, SolutionOrigin origin,
              long failLimit, const QacObjectiveValue& lower, const QacObjectiveValue& upper);
  Status portfolioDive(QacRestartCompletion::PortfolioIterator& it, Improvement improvement,
                       ConflictConfiguration conflicts, Inference inference, AssignmentStorage storage,
                       SolutionOrigin origin, long failLimit, const QacObjectiveValue& lower,
                       const QacObjectiveValue& upper);

  // Records the solution in place; true when it improves on the best.
  bool onSolutionFound(bool fromWorking);
  QacRestartPool::Solution* getCurrentSolution();
  QacRestartPool::Solution* newSolution(const long* values);
  bool receiveIncumbent() { return false; }
  void receiveLowerBound() {}
  void newLowerBound(const QacObjectiveValue& v);
  QacObjectiveValue newStrictLowerBound(const QacObjectiveValue& v);
  void improveBound();
  void optimalityProvedByFailure();

  Status playAgain();
  Status improveWithPushDown();
  Status naiveFindFeasible();
  QacRestartPool::Solution* restartFromSolution();

  bool globalLimitReached() const;
  void forget();
  void weakenIfNeeded();
  void fixedVar(QacZTRIntVarI* var);
  // Complete solutions already reported are not found again.
  void forbidSolution(QacRestartPool::Solution* s);
  bool isForbidden() const;
  bool useTDRForOptimization() const;
  bool useTDRForDecision() const;
  // The worker's decision path, made when RestartWithTDRSearch is set and
  // there are decision variables; null otherwise.
  QacDecisionPath* getDecisionPath() const { return _decisionPath; }
  // The clause store of the worker when RestartUseConflicts is on: the
  // frontier conflicts of failed dives and, for decision problems, the
  // solutions already reported.
  QacConflictAggregator* getConflictAggregator() const { return _aggregator; }
  void initializeConflicts();
  // The strategy manager's branch tracker, which records the decisions of
  // every dive; made by initialize when the manager has none.
  QacIntBranchTrackerI* getBranchTracker() const { return _branchTracker; }
  void initializeBranchTracker();
  // The frontier conflicts of the dive that just stopped at its limit, over
  // objective values up to bound: 0 when they close the whole space, else 1
  // (also when no conflict is kept).
  long addFrontierConflictsOnFailure(ConflictConfiguration conflicts, double bound);
  // The number of decision variables not fixed yet.
  long getNumberOfUnboundVariables() const;
  // The strategy manager's impact estimator; null when impacts are off.
  QacIntImpactEstimator* getImpactEstimator() const;
  void initializeDecisionPath();
  void removeDecisionPath();
  // Runs one repair-search goal as a search of the manager: the status of a
  // solution it finds, or failure when it finds none.
  Status runRepairSearch(QacZTRGoalI* goal);
  // Records the solution a search of the manager stands on, then ends that
  // search: the status of the solution.
  Status endSearchOnSolution(QacZTRSearchI* search, bool fromWorking);
  // Effort adaptation of the repair plug-ins to the shortest conflict the
  // last call recorded.
  static void AdaptRepairEffort(long minConflictLength, bool optimization, double& ratio, long& offset);

  // Objective cuts.
  void imposeForFindingAnySolution();
  void imposeForImprovingBestSolution();
  double getSlightImprovementTolerance(const QacObjectiveValue& v) const;
  void imposeForImprovingObjectiveSlightly(const QacObjectiveValue& v);
  void imposeForImprovingSolutionSlightly(QacRestartPool::Solution* s);
  void setObjRange(const QacObjectiveValue& lower, const QacObjectiveValue& upper);
  void imposeBeforeSearch(const QacObjectiveValue& lower, const QacObjectiveValue& upper, Improvement improvement);

  // Decision steps.
  void initializeDecision(DecisionState* state);
  Status decisionCall(DecisionState* state);
  Status decisionCallCore(DecisionState* state);
  Status decisionExtend(DecisionState* state);
  bool assignmentFound(DecisionState* state);

  // The objective in minimisation form.
  bool hasObjective() const { return _objective != nullptr; }
  QacObjective* getObjective() const { return _objective; }
  QacObjectiveValue objTop() const { return _objective ? _objective->getTop() : QacObjectiveValue(); }
  QacObjectiveValue objBottom() const { return _objective ? _objective->getBottom() : QacObjectiveValue(); }
  QacObjectiveValue objMin() const;
  QacObjectiveValue objMax() const;
  bool objFixed() const;
  void objSetMin(const QacObjectiveValue& v);
  void objSetMax(const QacObjectiveValue& v);
  // An integer target between lo and hi (infinite ends read as the
  // objective's current bounds), rounded down or, with up, up.
  QacObjectiveValue getCenter(const QacObjectiveValue& lo, const QacObjectiveValue& hi, long up) const;
  // a strictly better than b.
  bool better(const QacObjectiveValue& a, const QacObjectiveValue& b) const;
  bool equalValues(const QacObjectiveValue& a, const QacObjectiveValue& b) const;
  bool belowTolerance(const QacObjectiveValue& a, const QacObjectiveValue& b) const;

  double uniform() const;
  long randomInt(long n) const;
  long getFails() const;
  long getBranches() const;
  long getFailLimitIncrease(long limit, double factor) const;
  long getPosition(const QacZTRIntVarI* var) const;

  QacRestartHost* getHost() const { return _host; }
  QacZTRManagerI* getManager() const { return _manager; }
  const QacRestartParameters& params() const { return _host->getParameters(); }
  QacRestartCompletion* getCompletion() { return &_completion; }
  QacRestartPool* getPool() const { return _pool; }
  QacZTRIntVarArray getVariables() const { return _variables; }
  long getNbVar() const { return _nbVar; }
  PlugIn* getPlugIn(long id) const { return id < _plugInCount ? _plugIns[id] : nullptr; }

  long _restartWorkerRank = 0;
  QacRestartHost* _host;
  QacZTRManagerI* _manager;
  QacObjective* _objective;
  QacRestartCompletion _completion;
  QacZTRIntVarArray _variables;
  long _nbVar = 0;
  long _mainVariableCount = 0;
  QacObjectiveValue _lowerBound;
  QacObjectiveValue _bestValue;
  QacObjectiveValue _upperReference;
  uint32_t _optimizationState = optWarmStart;
  long _branchesAtLastImprovement = 0;
  long _diveCount = 0;
  QacRestartPool* _pool = nullptr;
  QacRestartPool::Solution* _workingSolution = nullptr;
  QacRestartPool::Solution* _assignmentSolution = nullptr;
  // The last improving solution a dive found: the next one to report.
  QacRestartPool::Solution* _reportedSolution = nullptr;
  ValueReplayer* _valueReplayer = nullptr;
  AdaptiveBoundReduction* _adaptiveBoundReduction = nullptr;
  Warmstart* _warmstart = nullptr;
  ScanDec* _scanDec = nullptr;
  LargeNbhSearchDec* _lnsDec = nullptr;
  RestartDec* _restartDec = nullptr;
  TdrDec* _tdrDec = nullptr;
  TryLowerBound* _tryLowerBound = nullptr;
  FirstSolOpt* _firstSolOpt = nullptr;
  PushUp* _pushUp = nullptr;
  PushDown* _pushDown = nullptr;
  LargeNbhSearchOpt* _lnsOpt = nullptr;
  RestartOpt* _restartOpt = nullptr;
  TdrOpt* _tdrOpt = nullptr;
  QacDecisionPath* _decisionPath = nullptr;
  QacConflictHost* _conflictHost = nullptr;
  QacConflictAggregator* _aggregator = nullptr;
  QacIntBranchTrackerI* _branchTracker = nullptr;
  PlugIn** _plugIns = nullptr;
  long _plugInCount = 0;
  long _plugInCapacity = 0;
  QacZTRConstraintI* _extraConstraint = nullptr;
  long _bestAssignmentStorage;
  long _measuresWeakenInterval;
  long _goalWeakenInterval;
  long _failsAtLastMeasureWeakening;
  long _divesAtLastGoalWeakening = 0;
  // Decision-variable positions by address: open addressing, a power of
  // two of slots.
  QacZTRIntVarI** _positionKeys = nullptr;
  long* _positionValues = nullptr;
  long _positionMask = -1;
  // Values of the forbidden solutions, one row of _nbVar after the other.
  QacZTRExtArray<long>* _forbidden = nullptr;
};

// The goal the worker runs for an integer model: restart search steps, one
// solution per step that finds one.
QacZTRGoalI* QacDefaultRestartGoal(QacRestartSearch* search);
