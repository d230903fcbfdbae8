// What a restart search reads of the worker that runs it: the manager, the
// goal state (random generator, goal factory), the objective, the solve
// allocator, the parameters and the starting point. The tree-search engine
// fills one in; tests build their own over a bare manager.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/objective.h"

class QacAllocator;
class QacConflictHost;
struct QacConflictParameters;
class QacGoalEngineState;
class QacIntegerGoalFactory;
class QacObjective;
class QacZTRIntExpI;
class QacZTRManagerI;

// The engine parameters the restart search reads: name, catalogue id and
// default.
#define QAC_RESTART_PARAMETERS(INT, NUM)               \
  INT(EnumerationThreshold, 135, 1)                    \
  INT(GoalWeakenInterval, 1186, -1)                    \
  INT(GoalWeakenMaxCall, 1187, 20)                     \
  INT(GoalWeakenResetSuccess, 1188, 0)                 \
  INT(IntOptRestartReplayLast, 1085, 0)                \
  INT(IntegerABRMaxProbe, 1108, 100)                   \
  INT(IntegerABRMinBranch, 1107, 20)                   \
  INT(IntegerAdaptiveBoundReduction, 1106, 0)          \
  INT(IntegerBestAssignmentStorage, 1105, 10)          \
  INT(IntegerDecisionSearchUseTDR, 1181, 1)            \
  INT(IntegerDecisionUseRelativeDepth, 1180, 1)        \
  INT(IntegerOptimizationSearchUseTDR, 1182, 1)        \
  INT(IntegerFirstSolOptMinScan, 1080, 10)             \
  INT(MaxDivingNoGoodLength, 144, 2147483647)          \
  INT(MaxNoGoodLength, 126, 30)                        \
  NUM(IntegerPushDownFailRange, 1313, 10)              \
  INT(IntegerPushDownSteps, 1110, 5)                   \
  NUM(IntegerPushUpFailFactor, 1314, 3)                \
  NUM(IntegerPushUpProportion, 1315, 0.1)              \
  NUM(IntegerTryLowerBoundProportion, 1316, 0.001)     \
  INT(MeasuresWeakenInterval, 1183, 20000)             \
  NUM(OptimalityTolerance, 1001, 1e-9)                 \
  INT(ParallelDoNotDisturbFirst, 1215, 0)              \
  NUM(RestartExtendBestProp, 1321, 0.5)                \
  INT(RestartExtendDive, 1121, 10)                     \
  NUM(RestartExtendFromLowIterSolution, 1322, 0)       \
  NUM(RestartExtendProportion, 1320, -1)               \
  INT(RestartFailLimit, 15, 100)                       \
  INT(RestartFloatGoal, 1153, 0)                       \
  INT(RestartForgetThreshold, 1076, 0)                 \
  INT(RestartGoalAuto, 1155, 1)                        \
  INT(RestartGoalEvaporationLimit, 1075, 50)           \
  NUM(RestartFragProp, 1338, 0)                        \
  NUM(RestartGrowthFactor, 1004, 1.15)                 \
  NUM(RestartImproveTol, 1339, 1e-9)                   \
  INT(RestartMaxIterExtend, 1120, 30)                  \
  INT(RestartMaxIterOpt, 1119, 1000)                   \
  NUM(RestartOptConflictUpperBound, 1327, HUGE_VAL)    \
  NUM(RestartOptBestProp, 1326, 0.2)                   \
  NUM(RestartOptFromLowIterSolution, 1323, 0)          \
  NUM(RestartOptFromLowIterSolutionProportion, 1324, 0.2) \
  INT(RestartOptFromLowIterSolutionSelected, 1124, 5)  \
  INT(RestartOptLnsCompletionValueReplay, 1091, 1)     \
  INT(RestartOptLnsEffortOnly, 1096, 0)                \
  NUM(RestartOptLnsFailFactor, 1310, 1)                \
  NUM(RestartOptLnsFixProportion, 1309, 0)             \
  INT(RestartOptLnsIterStep, 1093, 9007199254740991L)  \
  INT(RestartOptLnsMaxFail, 1095, 9007199254740991L)   \
  INT(RestartOptLnsStartFail, 1094, -1)                \
  INT(RestartOptLnsUseAllVars, 1092, 0)                \
  INT(RestartOptLnsValueReplayMaxIter, 1099, 9007199254740991L) \
  NUM(RestartOptReplayProp, 1325, 0.5)                 \
  INT(RestartOptUseBranchMeasure, 1125, 0)             \
  INT(RestartOptValueReplayNumSolutions, 1100, 5)      \
  NUM(RestartProofEmphasis, 1007, 0.3)                 \
  INT(RestartSolutionPoolMaxSize, 1123, 100)           \
  INT(RestartUseConflicts, 1083, 1)                    \
  INT(RestartUsePushDown, 1081, 1)                     \
  INT(RestartUsePushUp, 1082, 0)                       \
  INT(RestartWithTDRSearch, 128, 1)                    \
  INT(RestartValueReplayOneRandom, 1101, 1)            \
  NUM(RestartValueReplayProportion, 1311, 1)           \
  INT(RestartValueReplayWorkingFirst, 1102, 1)         \
  INT(RestartDecValueReplayNumSolutions, 1086, 10)     \
  INT(RestartDecLnsCompletionValueReplay, 1087, 1)     \
  INT(RestartDecLnsUseAllVars, 1090, 0)                \
  NUM(RestartDecLnsFixProportion, 1308, 0)

struct QacRestartParameters {
#define QAC_RESTART_FIELD_INT(name, id, value) long name = value;
#define QAC_RESTART_FIELD_NUM(name, id, value) double name = value;
  QAC_RESTART_PARAMETERS(QAC_RESTART_FIELD_INT, QAC_RESTART_FIELD_NUM)
#undef QAC_RESTART_FIELD_INT
#undef QAC_RESTART_FIELD_NUM

  // Every value from a getter of numbers by catalogue id.
  template <class F>
  void readFrom(F&& get) {
#define QAC_RESTART_READ_INT(name, id, value) name = static_cast<long>(get(id));
#define QAC_RESTART_READ_NUM(name, id, value) name = get(id);
    QAC_RESTART_PARAMETERS(QAC_RESTART_READ_INT, QAC_RESTART_READ_NUM)
#undef QAC_RESTART_READ_INT
#undef QAC_RESTART_READ_NUM
  }
};

class QacRestartHost {
public:
  QacRestartHost(QacGoalEngineState* state, QacAllocator* solveAllocator)
      : _state(state), _solveAllocator(solveAllocator) {}
  virtual ~QacRestartHost() = default;

  QacGoalEngineState* getGoalState() const { return _state; }
  QacZTRManagerI* getManager() const;
  QacAllocator* getSolveAllocator() const { return _solveAllocator; }
  QacIntegerGoalFactory* getGoalFactory();
  QacRestartParameters& getParameters() { return _parameters; }
  const QacRestartParameters& getParameters() const { return _parameters; }

  // The objective in minimisation form over one integer expression; null
  // without objective.
  QacObjective* getObjective() const { return _objective; }
  QacZTRIntExpI* getObjectiveExpr() const { return _objectiveExpr; }
  void setObjective(QacObjective* objective, QacZTRIntExpI* expr) { _objective = objective, _objectiveExpr = expr; }

  // The decision variables the search completes.
  QacZTRIntVarArray getDecisionVariables() const { return _variables; }
  void setDecisionVariables(QacZTRIntVarArray vars) { _variables = vars; }

  // Values per decision variable (same positions), INT64_MIN for none; null
  // without starting point.
  const long* getStartingPoint() const { return _startingPoint; }
  void setStartingPoint(const long* values) { _startingPoint = values; }

  long getWorkerId() const { return _workerId; }
  void setWorkerId(long id) { _workerId = id; }
  // The conflict aggregator's parameters; the catalogue defaults stay
  // without an engine.
  virtual void readConflictParameters(QacConflictParameters&) const {}
  // One of the engine's one-time log lines.
  virtual void writeUniqueLogMessage(long) {}
  // A lower bound of the objective proved by the search, in minimisation
  // form; the engine reports and shares it.
  virtual void newLowerBound(const QacObjectiveValue&) {}
  // The conflict aggregator's link to the other workers, made in the
  // allocator; null gives a host that shares nothing.
  virtual QacConflictHost* makeConflictHost(QacZTRManagerI*, QacAllocator*) { return nullptr; }

private:
  QacGoalEngineState* _state;
  QacAllocator* _solveAllocator;
  QacIntegerGoalFactory* _goalFactory = nullptr;
  QacRestartParameters _parameters;
  QacObjective* _objective = nullptr;
  QacZTRIntExpI* _objectiveExpr = nullptr;
  QacZTRIntVarArray _variables;
  const long* _startingPoint = nullptr;
  long _workerId = 0;
};
