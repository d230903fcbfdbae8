// The default-search strategy manager of a worker: it applies the branching
// decisions of the search goals, records the last one and tells an attached
// decision recorder, and builds the worker's integer portfolio.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/floats/float_arrays.h"

class QacZTRManagerI;
class QacZTRIntVarI;
class QacGoalEngineState;
class QacIntegerGoalFactory;
class QacZTRGoalI;
class QacZTRGoalArray;
class QacZTRIntVarArray;
class QacLaObject;
class QacZTRConstraintI;
class QacLaSearchPhase;
class QacIntImpactEstimator;
class QacIntBranchTrackerI;
class QacIntVarTags;
class QacLaPresolveFruit;
class QacRestartSearch;
class QacConflictAggregator;
class QacStrategyManagerCtI;
template <class T>
class QacZTRExtArray;

// The last branching decision.
struct QacBranchInfo {
  enum Kind : int32_t { None = 0, Equal = 1, Different = 2, GreaterEqual = 3, LowerEqual = 4 };
  int32_t _kind = None;
  QacZTRIntVarI* _var = nullptr;
  long _value = 0;
  // The constraint added as the decision, when the decision was one.
  QacZTRConstraintI* _constraint = nullptr;
  void setConstraint(QacZTRConstraintI* ct) { _constraint = ct; }
  void setGreaterEqual(QacZTRIntVarI* x, long v) { _kind = GreaterEqual, _var = x, _value = v; }
  void setLowerEqual(QacZTRIntVarI* x, long v) { _kind = LowerEqual, _var = x, _value = v; }
};

// Told of every decision before it is applied.
class QacDecisionRecorderI {
public:
  virtual ~QacDecisionRecorderI() = default;
  // right: 0 for a left branch, 1 for a right one.
  virtual void decision(int32_t kind, QacZTRIntVarI* x, long value, long right) = 0;
};

class QacStrategyManagerI {
public:
  explicit QacStrategyManagerI(QacGoalEngineState* state);
  // Ends the branch tracker it adopted.
  ~QacStrategyManagerI();
  QacStrategyManagerI(const QacStrategyManagerI&) = delete;
  QacStrategyManagerI& operator=(const QacStrategyManagerI&) = delete;

  QacGoalEngineState* getEngineState() const { return _state; }
  QacZTRManagerI* getManager() const { return _manager; }
  QacBranchInfo* getBranchInfo() { return &_branchInfo; }
  void setDecisionRecorder(QacDecisionRecorderI* recorder) { _recorder = recorder; }
  QacDecisionRecorderI* getDecisionRecorder() const { return _recorder; }

  // Measured by the impact estimator and recorded by the branch tracker
  // when the manager has them.
  void setImpactEstimator(QacIntImpactEstimator* estimator) { _impactEstimator = estimator; }
  QacIntImpactEstimator* getImpactEstimator() const { return _impactEstimator; }
  // A tracker set stays the caller's; one adopted (on memory that outlives
  // the manager) the manager ends with itself.
  void setBranchTracker(QacIntBranchTrackerI* tracker);
  void adoptBranchTracker(QacIntBranchTrackerI* tracker);
  QacIntBranchTrackerI* getBranchTracker() const { return _branchTracker; }
  // A variable's operation between the estimator's hooks.
  void setValue(QacZTRIntVarI* x, long v);
  void setMin(QacZTRIntVarI* x, long v);
  void setMax(QacZTRIntVarI* x, long v);

  void branchLeftEqual(QacZTRIntVarI* x, long v);
  void branchRightDiff(QacZTRIntVarI* x, long v);
  void branchGreaterOrEqual(QacZTRIntVarI* x, long v, long right);
  void branchLessOrEqual(QacZTRIntVarI* x, long v, long right);

  // The valuations of the model's integer variables from the presolve's
  // tags: vars[i] is the engine variable converted from nodes[i]; one whose
  // node carries no tag gets none. Replaces earlier valuations.
  void createValuations(const QacIntVarTags* tags, long n, const QacLaObject* const* nodes,
                        QacZTRIntVarI* const* vars);
  // The valuation recorded for x; -1 when none.
  long getValuation(const QacZTRIntVarI* x) const;

  // The model's integer variables as the presolve results see them: vars[i]
  // is the engine variable of the layer node whose id is ids[i]; a variable
  // without a model index takes i. Keeps each variable's degree by model
  // index (0 where the results give none) and the valuations of the tags.
  void initializeModelVars(const QacLaPresolveFruit* fruit, long n, const long* ids, QacZTRIntVarI* const* vars);
  // The degree kept for a model index; 0 for none or a negative index.
  long getDegree(long modelIndex) const {
    return modelIndex >= 0 && modelIndex < _degreeCount ? _varDegrees[modelIndex] : 0;
  }
  long getMaxVarIndex() const { return _degreeCount - 1; }
  // The model variable of a model index; null for none.
  QacZTRIntVarI* getIntVarByIndex(long modelIndex) const {
    return modelIndex >= 0 && modelIndex < _degreeCount ? _intVarsByIndex[modelIndex] : nullptr;
  }

  // The searches the change notifications reach.
  void setRestartSearch(QacRestartSearch* search) { _restartSearch = search; }
  QacRestartSearch* getRestartSearch() const { return _restartSearch; }
  void setConflictAggregator(QacConflictAggregator* aggregator) { _conflictAggregator = aggregator; }
  QacConflictAggregator* getConflictAggregator() const { return _conflictAggregator; }
  // The objective variable watched for bound changes when it is no model
  // variable; null for none.
  void setObjectiveVar(QacZTRIntVarI* x) { _objectiveVar = x; }
  // The constraint linking the manager to propagation, added silently once
  // (the assignment is undone on backtrack).
  QacStrategyManagerCtI* initializeLinkingConstraint();
  QacStrategyManagerCtI* getLinkingConstraint() const { return _linkingConstraint; }
  // Attaches the change demons (the linking constraint's post).
  void post();
  // The conflict aggregator's propagation, when there is one.
  void propagate();
  void domainChanged(QacZTRIntVarI* x);
  void objChanged(QacZTRIntVarI* x);
  void imposeGloballyValid();
  void initializeObjLiteralIndexes();
  // Whether every variable of a is bound.
  static bool isBound(const QacZTRIntVarArray& a);
  void displayDomains(std::ostream& out) const;

  // The model's float decision variables, finished after the integer ones.
  void setFloatVars(QacZTRFloatVarArray vars) { _floatVars = vars; }
  QacZTRFloatVarArray getFloatVars() const { return _floatVars; }
  // Splitting the float variables when RestartFloatGoal is 1, else the
  // check that they are all fixed.
  QacZTRGoalI* getFloatGoal();
  // g (success when null), then the float goal.
  QacZTRGoalI* getFinalizingGoal(QacZTRGoalI* g);

  // The depth-first portfolio over the integer search phases: one goal
  // per depth-first strategy. Without phases, all variables make one.
  QacZTRGoalArray createPortfolio(long nPhases, const QacZTRIntVarArray* phases, long withObjective);
  // The search a worker runs when the caller gives no goal: the first goal
  // of the portfolio.
  QacZTRGoalI* getDefaultGoal(long nPhases, const QacZTRIntVarArray* phases);
  QacIntegerGoalFactory* getGoalFactory() const { return _goalFactory; }

  // Whether the model's phases ask for impacts: a selector over an impact
  // or objective-variation evaluator, or a chooser holding one.
  static bool selectorNeedsImpact(const QacLaObject* selector);
  static bool chooserNeedsImpact(const QacLaObject* chooser);
  static bool someIntegerPhasesNeedImpact(const QacZTRExtArray<QacLaSearchPhase*>* phases);
  // Whether some integer phase lacks a variable or a value chooser.
  static bool someIntegerPhasesHasNoStrategy(const QacZTRExtArray<QacLaSearchPhase*>* phases);

private:
  void record(int32_t kind, QacZTRIntVarI* x, long v, long right);

  QacGoalEngineState* _state;
  QacZTRManagerI* _manager;
  QacBranchInfo _branchInfo;
  QacDecisionRecorderI* _recorder = nullptr;
  QacIntImpactEstimator* _impactEstimator = nullptr;
  QacIntBranchTrackerI* _branchTracker = nullptr;
  bool _ownsBranchTracker = false;
  QacIntegerGoalFactory* _goalFactory = nullptr;
  // Valuations by engine variable: open addressing over a power-of-two
  // table, in the goal state's persistent memory.
  const QacZTRIntVarI** _valuationKeys = nullptr;
  long* _valuationValues = nullptr;
  long _valuationMask = -1;
  // Degrees by model index, in the goal state's persistent memory.
  long* _varDegrees = nullptr;
  QacZTRIntVarI** _intVarsByIndex = nullptr;
  long _degreeCount = 0;
  QacRestartSearch* _restartSearch = nullptr;
  QacConflictAggregator* _conflictAggregator = nullptr;
  QacZTRIntVarI* _objectiveVar = nullptr;
  QacStrategyManagerCtI* _linkingConstraint = nullptr;
  QacZTRFloatVarArray _floatVars;

  void fillValuations(const QacIntVarTags* tags, long n, const long* ids, QacZTRIntVarI* const* vars);
};
