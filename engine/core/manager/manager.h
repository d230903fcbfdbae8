// The core manager of one search worker: trail, reversible heaps, goal and
// choice-point stacks, failure and backtracking, constraint posting.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/manager/callback_lists.h"
#include "engine/core/manager/choice_points.h"
#include "engine/core/manager/engine_handle.h"
#include "engine/core/manager/relaxed_flag.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/manager/rev_values.h"
#include "engine/core/manager/trail.h"
#include "engine/core/manager/utilities.h"

class QacZTRGoalI;
class QacGoalFailAuxI;
class QacZTRSearchI;
class QacZTRSearchMonitorI;
class QacZTRSearchLimitI;
class QacZTRErrorReporter;
class QacZTRQueue;
class QacIDemonI;
class QacZTRConstraintI;
class QacDemonPusher;
class QacZTRIntExpI;
class QacZTRFloatExpI;
class QacZTRIntVarI;
class QacCPI;
class QacAllocator;
class QacMemoryMeter;
class QacZTRDefaultFilterLevelI;
class QacObjective;
class QacObjectiveValue;
class QorExtractableI;
class QacZTRIntArraySet;
class QacZTRRandomI;
class QacZTRSizeAllocatorI;
namespace QacBits {
class TrailI;
class StoreI;
}

namespace QacCommon {
enum SolverFailureStatus : int32_t {
  SearchHasNotFailed = 0,
  SearchHasFailedNormally = 1,
  SearchStoppedByLimit = 2,
  SearchStoppedByLabel = 3,
  SearchStoppedByExit = 4,
  SearchStoppedByAbort = 5,
  SearchStoppedByException = 6,
  UnknownFailureStatus = 7
};
}

// Raised by a failure outside any search.
class QacZTRFailException {};

// Listener told of every engine variable created on the manager.
class QacZTRVariableListenerI {
public:
  virtual ~QacZTRVariableListenerI() = default;
  virtual void newIntVar(QacZTRIntVarI* var) {}
  virtual void newFloatVar(QacZTRFloatExpI* expr) {}
  QacZTRVariableListenerI* _next = nullptr;
};

// Constraints added in edit mode for one add priority, in 128-word blocks
// on the reversible heap (word 0 links the next block).
struct QacZTRPendingConstraints {
  QacZTRManagerI* _manager = nullptr;
  long* _tailBlock = nullptr;
  int64_t _tailIndex = 0;
  uint64_t _stamp = 0;
  long* _headBlock = nullptr;
  int64_t _headIndex = 0;
};

class QacZTRManagerI {
public:
  class ParameteredLimitI;

  // The owner of a manager, called back at fixed points of the search.
  class Master {
  public:
    virtual ~Master() = default;
    virtual QacMemoryMeter* getMemoryMeter() = 0;
    virtual QacObjective* createObjective(QacZTRManagerI*, long type, long direction, long count,
                                          QacZTRIntExpI** ints, QacZTRFloatExpI** floats) = 0;
    virtual QacAllocator* createReversibleAllocator(QacZTRManagerI*) = 0;
    virtual void destroyReversibleAllocator(QacAllocator*) = 0;
    virtual QacZTRDefaultFilterLevelI* getDefaultFilterLevel() = 0;
    virtual QacZTRErrorReporter* getErrorReporter() = 0;
    virtual void periodicCallback() = 0;
    virtual void branchCallback(long direction) = 0;
    virtual void resetLastBranchCallback() = 0;
    virtual void resetSolveCallback() = 0;
    virtual void successCallback() = 0;
    virtual void failureCallback() = 0;
    virtual void beforeFailCallback() = 0;
    virtual void proofCallback() = 0;
    virtual void saveNodeValuesCallback() = 0;
    virtual void customInferencersCallback() = 0;
    virtual void beforePostCallback() = 0;
    virtual void afterPostCallback() = 0;
    virtual void beforeSearchCallback() = 0;
    virtual void afterSearchCallback() = 0;
    virtual void choicePointCallback() = 0;
    virtual double getTimeInCP() = 0;
    virtual void destroy(QacAllocator*) = 0;
    virtual std::ostream* getManagerOutputStream() = 0;
    virtual void lockConsole() = 0;
    virtual void unlockConsole() = 0;
    virtual std::ostream& out() = 0;
    virtual long getWorkerId() = 0;
    virtual long isSingleWorker() = 0;
    virtual QacCPI* getQacCPI() = 0;
  };

  QacZTRManagerI(long standalone, Master* master);
  ~QacZTRManagerI();
  QacZTRManagerI(const QacZTRManagerI&) = delete;
  QacZTRManagerI& operator=(const QacZTRManagerI&) = delete;
  void reset();

  // --- accessors and settings ---
  std::ostream& getStream() const;
  void setOut(std::ostream* stream) { _out = stream; }
  QacZTRErrorReporter* getErrorReporter() const;
  // Report through getErrorReporter(); control never comes back.
  [[noreturn]] void reportError(long code, const char* text, const char* detail) const;
  [[noreturn]] void incorrectSearchUse(const char* text) const;
  QacZTRDefaultFilterLevelI* getDefaultFilterLevel() const;
  double getTimeInCP() const;
  double getBestBound() const;
  void setDefaultPrecision(double p);
  double getDefaultPrecision() const { return _defaultPrecision; }
  double getPrecisionMargin() const { return _precisionMargin; }
  void setFloatDisplay(long d);
  long getFloatDisplay() const { return _floatDisplay; }
  void displayDomainValue(std::ostream& out, long v) const;
  void allowStrongInference();
  void disallowStrongInference();
  long isStrongInferenceAllowed() const { return _strongInferenceAllowed; }
  void setUsePushedSum(long v);
  long getUsePushedSum() const { return _usePushedSum; }
  void setPackApproximationSize(long n);
  long getPackApproximationSize() const { return _packApproximationSize; }
  void incrVariables() { _numberOfVariables.setValue(this, _numberOfVariables + 1); }
  void decrVariables() { _numberOfVariables.setValue(this, _numberOfVariables - 1); }
  void incrConstraints() { _numberOfConstraints.setValue(this, _numberOfConstraints + 1); }
  void incrPropagations() { ++_numberOfPropagations; }
  void addVariableListener(QacZTRVariableListenerI* listener);
  void newIntVar(QacZTRIntVarI* var);
  void newFloatVar(QacZTRFloatExpI* expr);
  // The shared float constant 0, made on first request (defined with floats).
  QacZTRFloatExpI* getNullFloatConst();
  bool isGlobalLimit(const QacZTRSearchLimitI* limit) const { return limit == _globalLimit; }
  void setGlobalLimit(QacZTRSearchLimitI* limit) { _globalLimit = limit; }
  [[noreturn]] void propagationLimitReached();
  void clearPropagationLimitReached() { _propagationLimitReached = 0; }
  void beginPropagation() {}
  void fixedPoint() {}
  void failedInPropagation() {}

  // Failure status.
  void setHasNotFailed() { _failStatus = QacCommon::SearchHasNotFailed; _stopped = 0; }
  void setHasFailedNormally() { _failStatus = QacCommon::SearchHasFailedNormally; _stopped = 0; }
  void setStoppedByLimit() { setStopped(QacCommon::SearchStoppedByLimit); }
  void setStoppedByLabel() { setStopped(QacCommon::SearchStoppedByLabel); }
  void setStoppedByExit() { setStopped(QacCommon::SearchStoppedByExit); }
  void setStoppedByAbort() { setStopped(QacCommon::SearchStoppedByAbort); }
  void setStoppedByException() { setStopped(QacCommon::SearchStoppedByException); }
  void setShouldFinishWhy(int32_t status) { _failStatus = status; }
  void clearAbort() { _abortRequested = 0; _stopped = 0; _failStatus = 0; }
  void requestAbort() { _abortRequested = 1; }
  int32_t getFailStatus() const { return _failStatus; }
  long isStopped() const { return _stopped; }

  // Statistics.
  void clearStatistics();
  int64_t getNumberOfFails() const { return _numberOfFails; }
  int64_t getNumberOfBranches() const { return _numberOfBranches; }
  int64_t getNumberOfGoals() const { return _numberOfGoals; }
  int64_t getNumberOfPropagations() const { return _numberOfPropagations; }
  int64_t getNumberOfChoicePoints() const { return _orStack->_numberOfChoicePoints; }
  int64_t getNumberOfVariables() const { return _numberOfVariables; }
  int64_t getNumberOfConstraints() const { return _numberOfConstraints; }
  long getMemoryUsage() const;
  void printPortableInformation(std::ostream& out) const;
  void printInformation(std::ostream& out) const;
  void reinitSupportHeap();
  void resetCallbacks();

  // --- goals, choice points, failures (choice_points.cpp) ---
  void executeOr(QacZTRGoalI* first, QacZTRGoalI* second, const void* label);
  bool jump();
  bool popOr(QacZTRGoalI*& first, QacZTRGoalI*& second, const void*& label);
  [[noreturn]] void fail(const void* label = nullptr);
  [[noreturn]] void silentFail(const void* label = nullptr);
  [[noreturn]] void failInternal();
  [[noreturn]] void failReversible();
  [[noreturn]] void stopDueToGlobalLimit();
  [[noreturn]] void exitSearch();
  void pushState(const void* label = nullptr);
  void popState();
  void addReversibleAction(QacZTRGoalI* action);
  void addFastReversibleAction(QacZTRGoalI* action);
  long getSearchDepth() const { return _searchDepth; }
  long getSearchLeftDepth() const { return _searchLeftDepth; }
  // Records a word on the trail when the trail records.
  void saveValue(void* address) {
    _trail->insertAddressValueInline(static_cast<void**>(address));
  }

  // --- searches (search.cpp) ---
  QacZTRSearchI* startSearch(QacZTRGoalI* goal);
  QacZTRSearchI* startNewSearch(QacZTRGoalI* goal) { return startSearch(goal); }
  bool searchNext();
  void endSearch();
  void restartSearch();
  bool solve(QacZTRGoalI* goal, long restore);
  bool nextSolution();
  void add(QacZTRGoalI* goal);
  void addLast(QacZTRGoalI* goal);
  void pushGoals();
  void cleanAndStack();
  QacZTRSearchI* createTopLevelSearch();
  bool doFindOneSolution();
  void addMonitor(QacZTRSearchMonitorI* monitor);
  QacZTRSearchI* getCurrentSearch() const { return _currentSearch; }
  long getSolveDepth() const { return _solveDepth; }
  long setLimitsStatus(long status) const;
  void setOptFilterActive(long active) const;
  void setObjective(const QacObjective* objective);
  long setExternalBound(const QacObjectiveValue* bound);

  // --- demons and constraints (demons.cpp) ---
  void inhibit(QacIDemonI* demon);
  void push(QacIDemonI* demon);
  void add(QacZTRConstraintI* constraint, QorExtractableI* extractable = nullptr);
  void addSilent(QacZTRConstraintI* constraint);
  void setEditMode();
  void unsetEditMode();
  bool isInEditMode() const { return _editMode != 0; }
  // Expression-variable pairs and constraint links recorded in edit mode,
  // installed by one shared constraint each (defined with the links).
  void addPostCastVars(QacZTRIntVarI* x, QacZTRIntExpI* e);
  void checkPostCastVars();
  void addLinkConstraint(QacZTRIntVarI* b, QacZTRConstraintI* ct);
  void checkLinkConstraint();
  // Reified bounds made in edit mode (b <=> x <= bound, x >= bound,
  // min <= x <= max): one entry each, posted by one shared constraint per
  // group (defined with the reified constraints).
  void addLeCstConstraint(QacZTRIntVarI* x, long bound, QacZTRIntVarI* b);
  void addGeCstConstraint(QacZTRIntVarI* x, long bound, QacZTRIntVarI* b);
  void addRangeConstraint(QacZTRIntVarI* x, long min, long max, QacZTRIntVarI* b);
  void checkLeCstPostConstraint();
  void checkGeCstPostConstraint();
  void checkRangePostConstraint();
  QacZTRQueue* getQueue() const { return _queue; }
  // The always-true constraint; its opposite is the always-false one.
  QacZTRConstraintI* getTrueConstraint();

  // --- utilities (utilities.cpp) ---
  // A scratch array of at least `length` words, free again on backtracking.
  void* getAnyTmpArray(long length);
  void returnAnyTmpArray(void* array);
  // The global array, grown to `count` words and locked until unlocked or
  // backtracked over.
  void* lockAnyArray(long count);
  void unlockArray();
  bool isArrayLocked() const { return _arrayLocked.getValue() != 0; }
  // The interned copy of `length` values; null for none.
  const long* expand(long length, const long* values);
  const long* expandAux(long* array);

  // --- allocation ---
  QacZTRAllocationStack* getHeap() const { return _heap; }
  QacZTRAllocationStack* getGlobalHeap() const { return _globalHeap; }
  QacZTRTrailStack* getTrail() const { return _trail; }
  QacZTRAndStack* getAndStack() const { return _andStack; }
  QacZTROrStack* getOrStack() const { return _orStack; }
  uint64_t getStamp() const { return _stamp; }
  uint64_t getFailStamp() const { return _failStamp; }
  QacGoalFailAuxI* getFailGoal() const { return _failGoal; }
  QacZTRRandomI* getRandom() const { return _random; }
  QacAllocator* getReversibleAllocator() const { return _reversibleAllocator; }
  // The store of the tree bit sets of this manager's domains, made on first use.
  QacBits::StoreI* getBitsStore();
  void* allocate(size_t size);
  const char* copyString(const char* text);

  // Runs the action of a record labelled with the restore label.
  void runRestoreAction(QacZTRGoalI* goal);
  // Tells the current search's monitors that one level was undone.
  void notifyBacktrackOneLevel();
  // The engine that owns this manager; empty without one.
  QacCPEngine engineHandle() const;
  // Frees every scratch array handed out (a failure passed them by).
  void releaseTempArrays();

  // --- fields: kept public for the inline paths of the engine core ---
  int32_t _floatDisplay = 2;
  double _defaultPrecision = 1e-10;
  double _precisionMargin = 1e-11;
  Master* _master = nullptr;
  Master* _ownerMaster = nullptr;
  int64_t _standalone = 0;
  int64_t _expressionErrorCheckingFlag = 1;
  std::ostream* _out = nullptr;
  uint64_t _stamp = 0;
  uint64_t _failStamp = 1;
  QacZTRQueue* _queue = nullptr;
  QacZTRGlobalTrailStack* _globalTrail = nullptr;
  QacZTRRevInt _numberOfVariables;
  QacZTRRevInt _numberOfConstraints;
  QacZTRRevBool _arrayLocked;
  QacZTRErrorReporter* _errorReporter = nullptr;
  int64_t _propagationLimitReached = 0;
  QacZTRVariableListenerI* _variableListeners = nullptr;
  double _work = 0.0;
  QacZTRAndStack* _andStack = nullptr;
  struct GoalCell;
  GoalCell* _pushGoalsList = nullptr;
  int64_t _editMode = 1;
  int64_t _postFreezable = 1;
  int64_t _numberOfFails = 0;
  int64_t _numberOfPropagations = 0;
  int64_t _numberOfBranches = 0;
  int64_t _numberOfGoals = 0;
  int64_t _numberOfBlackboxCalls = 0;
  QacZTRAllocationStack* _globalHeap = nullptr;
  QacZTRAllocationStack* _supportHeap = nullptr;
  struct GoalCell {
    QacZTRGoalI* _goal;
    GoalCell* _next;
  };
  GoalCell* _goals = nullptr;
  QacZTRAllocationStack* _heap = nullptr;
  int64_t _nextDepth = 0;
  const void* _label = nullptr;
  QacZTRSearchLimitI* _globalLimit = nullptr;
  struct BranchRun {
    int64_t _direction;
    BranchRun* _previous;
  };
  BranchRun* _branchRuns = nullptr;
  void* _replayLeft = nullptr;
  QacZTROrStack* _orStack = nullptr;
  QacBits::TrailI* _bitsTrail = nullptr;
  QacZTRSearchI* _currentSearch = nullptr;
  int64_t _searchDepth = 0;
  int64_t _searchLeftDepth = 0;
  int64_t _inInitialPropagation = 0;
  QacZTRAllocationStack* _searchHeap = nullptr;
  QacGoalFailAuxI* _failGoal = nullptr;
  // Set by the owning thread; read by a thread that aborts this search.
  QacRelaxedFlag<int64_t> _stopped{0};
  int32_t _failStatus = QacCommon::UnknownFailureStatus;
  // Set by a thread that aborts this search.
  QacRelaxedFlag<int64_t> _abortRequested{0};
  int64_t _solveDepth = 0;
  int64_t _stateDepth = 0;
  QacZTRSearchI* _topSearch = nullptr;
  QacZTRTrailStack* _trail = nullptr;
  QacDemonPusher* _demonPusher = nullptr;
  void* _object = nullptr;
  const char* _name = nullptr;
  int64_t _packApproximationSize = 512;
  int64_t _strongInferenceAllowed = 0;
  int64_t _usePushedSum = 0;
  QacZTRPendingConstraints _pendingConstraints[5];
  void* _deltaMemory = nullptr;
  // The stamp under which lazily computed expressions cache their ranges.
  int64_t _computationStamp = 1;
  // Shared expressions, made on first request by the expression builders.
  QacZTRIntExpI* _nullIntConst = nullptr;
  QacZTRIntExpI* _oneIntConst = nullptr;
  QacZTRIntExpI* _tmpIntExp = nullptr;
  QacZTRFloatExpI* _nullFloatConst = nullptr;
  QacZTRFloatExpI* _tmpFloatExp = nullptr;
  QacBits::StoreI* _bitsStore = nullptr;
  // Collectors of the deferred-posting groups: post-cast variables, links,
  // greater-or-equal and less-or-equal constants, ranges.
  QacZTRConstraintI* _deferredCollectors[5] = {};
  // The reified-bound groups: the open shared constraint of each and the
  // entries, element i of each array making entry i.
  QacZTRConstraintI* _leCstBoolVarCt = nullptr;
  QacRevAnyDeque _leCstVars, _leCstBoolVars, _leCstBounds;
  QacZTRConstraintI* _geCstBoolVarCt = nullptr;
  QacRevAnyDeque _geCstVars, _geCstBoolVars, _geCstBounds;
  QacZTRConstraintI* _rangeBoolVarCt = nullptr;
  QacRevAnyDeque _rangeVars, _rangeBoolVars, _rangeMins, _rangeMaxs;
  long _globalArraySize = 1000;
  long* _globalArray = nullptr;
  long* _tmpArrays = nullptr;
  QacZTRIntArraySet* _intArrays = nullptr;
  QacZTRRandomI* _random = nullptr;
  // The always-true constraint, made on first use with its opposite.
  QacZTRConstraintI* _trueConstraint = nullptr;
  // From the owner; a manager without owner has none yet.
  QacAllocator* _reversibleAllocator = nullptr;
  // Size-class allocators over the support heap and the global heap.
  QacZTRSizeAllocatorI* _supportAllocator = nullptr;
  QacZTRSizeAllocatorI* _supportAllocator2 = nullptr;
  QacTempArrayAllocator _tempArrayAllocator;
  QacFastAllocator _fastAllocator;
  QacFastAllocator _callbackAllocator;
  QacCallbackProcessor _callbackProcessor;
  QacCallbackTrail _callbackTrail;

private:
  void setStopped(int32_t status) { _failStatus = status; _stopped = 1; }
  void buildPerHeapObjects();
  void initTmpArrays();
  // A size allocator on `heap`, not pooling in system-heap mode; the old one
  // given back first.
  QacZTRSizeAllocatorI* newSizeAllocator(QacZTRSizeAllocatorI* old, QacZTRAllocationStack* heap);
  void freeTmpArrays();
  void initPendingConstraints();
  void pushBranchRun(int64_t direction);
};

// Placement on a manager's reversible heap; the system heap without one.
void* operator new(size_t size, QacZTRManagerI* manager);
void operator delete(void* p, QacZTRManagerI* manager) noexcept;
