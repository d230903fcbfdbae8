// Named integer strategies (a variable rule and a value rule, each with a
// direction) and the goals made of them: search-phase goals, the strategy
// lists the default search draws on, portfolios over several phases, the
// completion goal and the Luby sequence.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/memory/ext_array.h"

class QacZTRManagerI;
class QacZTRGoalI;
class QacGoalEngineState;
class QacVarChooserI;
class QacValueChooserI;
class QacIntVarSplitter;
class QacIntVarFilter;
class QacIntValueFilter;

// Goals in the search memory of a manager: a count and the goals.
class QacZTRGoalArray {
public:
  QacZTRGoalArray() = default;
  void _ctor(QacZTRManagerI* m, long n);
  bool isEmpty() const { return _impl == nullptr; }
  long _getSize() const { return _impl ? _impl->size : 0; }
  QacZTRGoalI*& operator[](long i) const { return _impl->goals[i]; }
  QacZTRManagerI* _getManagerI() const { return _impl->manager; }

private:
  struct Impl {
    QacZTRManagerI* manager;
    long size;
    QacZTRGoalI* goals[1];
  };
  Impl* _impl = nullptr;
};

class QacIntegerGoalFactory {
public:
  enum Importance : int32_t { Required = 0, Hard = 1, Solution = 2, Extra = 3 };

  class Strategy {
  public:
    explicit Strategy(QacIntegerGoalFactory* factory);
    virtual QacVarChooserI* getVarChooser(QacZTRIntVarArray vars) = 0;
    virtual QacIntVarSplitter* getVarSplitter() = 0;
    virtual QacIntVarSplitter* getPartialVarSplitter() = 0;
    virtual QacValueChooserI* getValueChooser(QacZTRIntVarArray vars) = 0;
    virtual const char* getName() { return _name; }
    // Whether its rules read what the impact estimator measures.
    virtual bool usesImpacts() const { return false; }
    // Reversible: backtracking restores the old name.
    void setName(const char* name);

    QacIntegerGoalFactory* _factory;
    long _varRandomization = 1;
    long _valueRandomization = 1;
    Importance _importance = Hard;
    const char* _name = nullptr;
  };

  class CommonStrategy : public Strategy {
  public:
    enum VarChooserType : int32_t {
      DomainSize = 0, DomainMin = 1, DomainMax = 2, VarImpact = 3, VarImpactAverage = 4, VarSuccessRate = 5,
      VarObservedDegree = 6, VarActivity = 7, VarMinimization = 8, VarMaximization = 9,
      VarExSuccessRateCompact = 10, VarExSuccessRateOverRange = 11, VarExFailureRateOverRange = 12,
      VarExRestOverRange = 13, VarRandom = 14
    };
    enum ValueChooserType : int32_t {
      ValueItself = 0, ValueImpact = 1, ValueSuccessRate = 2, ValueMinimization = 3, ValueMaximization = 4,
      ValueReduction = 5, ValueRandom = 6
    };

    CommonStrategy(QacIntegerGoalFactory* factory, long varDirection, VarChooserType varType, long valueDirection,
                   ValueChooserType valueType, double randomProportion);
    QacVarChooserI* getVarChooser(QacZTRIntVarArray vars) override;
    QacIntVarSplitter* getVarSplitter() override;
    QacIntVarSplitter* getPartialVarSplitter() override;
    QacValueChooserI* getValueChooser(QacZTRIntVarArray vars) override;
    const char* getName() override;
    bool usesImpacts() const override {
      return (_varType >= VarImpact && _varType <= VarExRestOverRange) ||
             (_valueType >= ValueImpact && _valueType <= ValueReduction);
    }
    // The display name, in a new copy.
    const char* createName() const;
    QacIntValueFilter* setInnerRandomization(QacIntValueFilter* filter) const;

    long _varDirection;
    VarChooserType _varType;
    long _valueDirection;
    ValueChooserType _valueType;
    double _randomProportion;
  };

  using StrategyList = QacZTRExtArray<Strategy*>;

  explicit QacIntegerGoalFactory(QacGoalEngineState* engine) : _engine(engine) {}
  QacGoalEngineState* getEngine() const { return _engine; }

  CommonStrategy* getCommonStrategy(long varDirection, CommonStrategy::VarChooserType varType, long valueDirection,
                                    CommonStrategy::ValueChooserType valueType, double randomProportion);
  // valueCode: 0 random; +-1 success rate, +-2 impact, +-3 the value
  // itself, +-4 reduction (the sign is the direction); null otherwise.
  CommonStrategy* getCommonStrategy(long varDirection, CommonStrategy::VarChooserType varType, long valueCode);
  CommonStrategy* getMinDomainSizeStrategy(long valueCode);
  CommonStrategy* getDomainMinStrategy();
  CommonStrategy* getDomainMaxStrategy();
  CommonStrategy* getRandomStrategy();
  CommonStrategy* getMinImpactStrategy(long valueCode);
  CommonStrategy* getMaxImpactStrategy(long valueCode);
  CommonStrategy* getMaxActivityStrategy(long valueCode);
  CommonStrategy* getMinObjImpactStrategy();
  CommonStrategy* getMaxObjImpactStrategy();
  CommonStrategy* getMinSuccessRateStrategy(long valueCode);
  CommonStrategy* getMaxSuccessRateStrategy(long valueCode);
  CommonStrategy* getMinImpactAverageStrategy(long valueCode);
  CommonStrategy* getMaxImpactAverageStrategy(long valueCode);
  CommonStrategy* getMinObservedDegreeStrategy(long valueCode);
  CommonStrategy* getMaxObservedDegreeStrategy(long valueCode);

  QacVarChooserI* getVarChooser(QacZTRIntVarArray vars, QacIntVarFilter* filter, long randomTieBreak);
  QacVarChooserI* getVarChooser(QacZTRIntVarArray vars, QacZTRExtArray<QacIntVarFilter*>* chain, long randomTieBreak);
  QacVarChooserI* getRandomVarChooser(QacZTRIntVarArray vars);
  QacValueChooserI* getValueChooser(QacZTRIntVarArray vars, QacIntValueFilter* filter, long randomTieBreak);
  QacValueChooserI* getValueChooser(QacZTRIntVarArray vars, QacZTRExtArray<QacIntValueFilter*>* chain,
                                    long randomTieBreak);
  QacValueChooserI* getRandomValueChooser(QacZTRIntVarArray vars);

  // A search-phase goal named after the strategy; null when the strategy
  // has no chooser here.
  QacZTRGoalI* getGoalFromAStrategy(QacZTRIntVarArray vars, Strategy* strategy);
  QacZTRGoalArray getGoalArrayFromStrategies(QacZTRIntVarArray vars, StrategyList* strategies);
  // Goal j of the result runs goal j (cyclically) of every phase in turn.
  QacZTRGoalArray getPortfolioFromStrategies(long n, const QacZTRIntVarArray* phases, StrategyList* strategies);
  QacZTRGoalI* getCompletionGoal(QacZTRGoalArray goals);
  QacZTRGoalArray getGoalArray(QacZTRGoalI* goal);

  StrategyList* getStrategiesForIntegers(long withObjective);
  StrategyList* getStrategiesForIntegersDecision();
  StrategyList* getStrategiesForIntegersOptimization();
  StrategyList* getStrategiesForRestartDecision();
  StrategyList* getStrategiesForRestartOptimization();
  StrategyList* getStrategiesForRestart1271(long withObjective);
  StrategyList* getStrategiesForRestart1280(long withObjective);
  StrategyList* getPreviousVersionStrategies(long withObjective);
  StrategyList* getStrategiesForMultiPoint(long withObjective);
  StrategyList* getStrategiesForIntegersInScheduling();
  StrategyList* getStrategiesForDepthFirst(long withObjective);
  StrategyList* getExperimentalAllStrategies(long withObjective);
  StrategyList* getExperimentalStrategyWithDegree(long withObjective);

private:
  StrategyList* newList();
  void add(StrategyList* list, Strategy* s, Importance importance = Hard, long varRandomization = -1);

  QacGoalEngineState* _engine;
};

// The Luby value of an index at a level: 1, 1, 2, 1, 1, 2, 4, ...
long QacGetLimit(long index, long level);
const char* QacGetImportance(QacIntegerGoalFactory::Importance importance);
std::ostream& QacPrintImportance(std::ostream& out, QacIntegerGoalFactory::Importance importance);
