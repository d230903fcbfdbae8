// What the search goals, filters and choosers read of the engine that runs
// them: a persistent allocator, the random generator, the filters' random
// proportions, scratch arrays shared by all filters, the parameters they
// read and the default-search strategy manager. One per core manager; the
// tree-search engine owns it, tests make their own.
#pragma once

#include <cstdint>

#include "engine/core/memory/allocators.h"

class QacZTRManagerI;
class QacZTRRandomI;
class QacStrategyManagerI;
class QacZTRProberI;

// The parameters the goals read: name, catalog identifier and default.
#define QAC_SEARCH_PARAMETERS(INT, NUM)                         \
  INT(IntVarEquilibriumAtLeast, 1126, 1)                        \
  INT(IntVarEquilibriumAtMost, 1127, 9007199254740991L)         \
  INT(RankVarSymbolicFirst, 1146, 0)                            \
  INT(VarChooserBlockThreshold, 1193, 1000000)                  \
  NUM(VarChooserBlockRange, 1349, 0.5)                          \
  NUM(InductionValueChoiceProportion, 1317, 0)                  \
  INT(IntVarBoundThreshold, 1130, 9007199254740991L)            \
  INT(IntVarBoundRangeFactor, 1131, 20)                         \
  INT(IntVarBoundBranchTowardsZero, 1133, 0)                    \
  INT(IntVarBoundDarting, 1132, 0)                              \
  INT(RestartRandomizeTieBreak, 1174, 1)                        \
  INT(RestartExtraMinMaxStrategyBreakTiesRandomly, 1171, 1)     \
  NUM(RestartValueImpactRandomProportion, 1328, 0)              \
  NUM(ImpactTolerance, 1347, 0.001)                             \
  INT(UseDirectVarChooser, 1191, 0)                             \
  INT(GoalSelectionUseBoundStrategy, 1128, 0)                   \
  INT(RestartUseSuccessRateStrategy, 1161, 1)                   \
  INT(RestartUseImpactStrategy, 1159, 1)                        \
  INT(RestartUseStandardStrategy, 1158, 0)                      \
  INT(RestartUseImpactAverageStrategy, 1160, 0)                 \
  INT(RestartUseObsDegreeStrategy, 1165, 0)                     \
  INT(RestartUseActivityStrategy, 1166, 0)                      \
  INT(RestartUseRandomStrategy, 1157, 0)                        \
  INT(RestartUseMinObjImpactStrategy, 1167, 1)                  \
  INT(RestartUseMaxObjImpactStrategy, 1168, 0)                  \
  INT(RestartUseExtraMinMaxStrategy, 1170, 1)                   \
  INT(RestartSuccessRateValueChoice, 1162, -1)                  \
  INT(RestartStandardStrategyValueChoice, 1163, -3)             \
  INT(RestartSuccessRateMinValueChoice, 1164, 1)                \
  INT(ImpactMaxForValue, 1190, 0)                               \
  INT(IntegerPortfolioVersion, 153, -1)                         \
  INT(MultiPointIntegerCompletionMode, 1249, 5)                 \
  INT(RestartFloatGoal, 1153, 0)

struct QacSearchParameters {
  static constexpr long IntMax = 9007199254740991L;  // 2^53 - 1

#define QAC_SEARCH_FIELD_INT(name, id, value) long name = value;
#define QAC_SEARCH_FIELD_NUM(name, id, value) double name = value;
  QAC_SEARCH_PARAMETERS(QAC_SEARCH_FIELD_INT, QAC_SEARCH_FIELD_NUM)
#undef QAC_SEARCH_FIELD_INT
#undef QAC_SEARCH_FIELD_NUM

  // Every value from a parameter set that answers getIntParameter(id) and
  // getNumParameter(id), such as the engine's.
  template <class P>
  void readFrom(const P& set) {
#define QAC_SEARCH_READ_INT(name, id, value) name = set.getIntParameter(id);
#define QAC_SEARCH_READ_NUM(name, id, value) name = set.getNumParameter(id);
    QAC_SEARCH_PARAMETERS(QAC_SEARCH_READ_INT, QAC_SEARCH_READ_NUM)
#undef QAC_SEARCH_READ_INT
#undef QAC_SEARCH_READ_NUM
  }
};

// How engine goals reach model-layer evaluators and choosers: the engine's
// model interface implements it.
class QacSearchModelInterfaceI {
public:
  virtual ~QacSearchModelInterfaceI() = default;
  virtual double evalVar(void* evaluator, const void* modelArray, long index) = 0;
  virtual double evalValue(void* evaluator, const void* modelVar, long value) = 0;
  virtual long getSize(const void* modelArray) = 0;
  virtual long chooseVar(void* chooser, const void* modelArray) = 0;
  virtual long chooseValue(void* chooser, const void* modelArray, long index) = 0;
  virtual const void* getModelVar(const void* modelArray, long index) = 0;
  virtual class QacZTRIntVarI* getIntVarFromModel(const void* modelVar) = 0;
  // The model array that user evaluators and choosers see for the variable
  // nodes of a phase; it lives as long as the search. By default the nodes
  // themselves.
  virtual const void* getModelArray(const class QacLaObjectArray* variables) { return variables; }
};

class QacGoalEngineState {
public:
  explicit QacGoalEngineState(QacZTRManagerI* manager);
  ~QacGoalEngineState();
  QacGoalEngineState(const QacGoalEngineState&) = delete;
  QacGoalEngineState& operator=(const QacGoalEngineState&) = delete;

  // The state registered for a manager; null when none.
  static QacGoalEngineState* Find(const QacZTRManagerI* manager);

  QacZTRManagerI* getManager() const { return _manager; }
  QacAllocator* getAllocator() { return &_allocator; }
  // The manager's generator: one per worker.
  QacZTRRandomI* getRandom() const { return _random; }
  // A uniform double in [0, 1) from two 32-bit draws.
  double getRandomNum();
  QacSearchParameters& getParameters() { return _parameters; }
  const QacSearchParameters& getParameters() const { return _parameters; }

  double getVarFilterRandomProportion() const { return _varFilterRandomProportion; }
  double getValueFilterRandomProportion() const { return _valueFilterRandomProportion; }
  void setVarFilterRandomProportion(double p) { _varFilterRandomProportion = p; }
  void setValueFilterRandomProportion(double p) { _valueFilterRandomProportion = p; }

  // Room for at least n evaluations: the smallest power of two not below n,
  // old content kept, new slots 0.
  double* getEvaluations(long n);

  QacSearchModelInterfaceI* getModelInterface() const { return _modelInterface; }
  void setModelInterface(QacSearchModelInterfaceI* mi) { _modelInterface = mi; }
  QacStrategyManagerI* getStrategyManager() const { return _strategyManager; }
  void setStrategyManager(QacStrategyManagerI* sm) { _strategyManager = sm; }

  // The engine's prober, made on first use; it lives as long as the state.
  QacZTRProberI* getProber();

  // Candidate values of x in the scratch array, their count in *count: every
  // domain value in increasing order up to 10000 values, else the bounds
  // and 100 drawn values.
  long* getDomainValues(const class QacZTRIntVarI* x, long* count);

private:
  QacZTRManagerI* _manager;
  QacMassAllocator _allocator;
  QacZTRRandomI* _random;
  QacSearchParameters _parameters;
  double _varFilterRandomProportion = 0;
  double _valueFilterRandomProportion = 0;
  double* _evaluations = nullptr;
  long _evaluationCapacity = 0;
  long* _values = nullptr;
  long _valueCapacity = 0;
  QacStrategyManagerI* _strategyManager = nullptr;
  QacSearchModelInterfaceI* _modelInterface = nullptr;
  QacZTRProberI* _prober = nullptr;
};

// Objects that live as long as the engine state: allocated from its
// allocator, released with it in one piece.
template <class T, class... A>
T* QacNewPersistent(QacGoalEngineState* state, A&&... args) {
  void* block = state->getAllocator()->allocBlock(sizeof(T));
  return new (block) T(static_cast<A&&>(args)...);
}
