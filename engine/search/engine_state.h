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

// The parameter values the goals read, with the catalog's defaults.
struct QacSearchParameters {
  static constexpr long IntMax = 9007199254740991L;  // 2^53 - 1

  // Variable and value filters, choosers and splitters.
  long IntVarEquilibriumAtLeast = 1;
  long IntVarEquilibriumAtMost = IntMax;
  long RankVarSymbolicFirst = 0;
  long VarChooserBlockThreshold = 1000000;
  double VarChooserBlockRange = 0.5;
  double InductionValueChoiceProportion = 0;
  long IntVarBoundThreshold = IntMax;
  long IntVarBoundRangeFactor = 20;
  long IntVarBoundBranchTowardsZero = 0;
  long IntVarBoundDarting = 0;
  // Strategies of the goal factory.
  long RestartRandomizeTieBreak = 1;
  long RestartExtraMinMaxStrategyBreakTiesRandomly = 1;
  double RestartValueImpactRandomProportion = 0;
  double ImpactTolerance = 0.001;
  long UseDirectVarChooser = 0;
  long GoalSelectionUseBoundStrategy = 0;
  long RestartUseSuccessRateStrategy = 1;
  long RestartUseImpactStrategy = 1;
  long RestartUseStandardStrategy = 0;
  long RestartUseImpactAverageStrategy = 0;
  long RestartUseObsDegreeStrategy = 0;
  long RestartUseActivityStrategy = 0;
  long RestartUseRandomStrategy = 0;
  long RestartUseMinObjImpactStrategy = 1;
  long RestartUseMaxObjImpactStrategy = 0;
  long RestartUseExtraMinMaxStrategy = 1;
  long RestartSuccessRateValueChoice = -1;
  long RestartStandardStrategyValueChoice = -3;
  long RestartSuccessRateMinValueChoice = 1;
  long ImpactMaxForValue = 0;
  long IntegerPortfolioVersion = -1;
  long MultiPointIntegerCompletionMode = 5;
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
};

// Objects that live as long as the engine state: allocated from its
// allocator, released with it in one piece.
template <class T, class... A>
T* QacNewPersistent(QacGoalEngineState* state, A&&... args) {
  void* block = state->getAllocator()->allocBlock(sizeof(T));
  return new (block) T(static_cast<A&&>(args)...);
}
