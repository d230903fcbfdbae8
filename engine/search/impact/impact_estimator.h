// The learning side of impact-based search: hooks around every integer
// branching decision measure how much of the search space it left and how
// the objective's bounds moved; probing initialises the statistics before
// the search; the queries rank variables, values and value intervals.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/manager/goals.h"
#include "engine/core/memory/ext_array.h"
#include "engine/search/impact/impact_records.h"

class QacStrategyManagerI;
class QacIntBranchTrackerI;
class QacZTRManagerI;
class QacZTRIntExpI;
class QacZTRIntVarI;
class QacZTRIntVarArray;
class QacAllocator;

// What the estimator reads of the engine parameters; defaults of the catalog.
struct QacImpactParameters {
  double RestDefaultValueEval = 1e-11;
  double SuccessRateDefaultVarEval = 1;
  double SuccessRateDefaultValueEval = 1;
  long IntVarBoundForceImpact = 0;
  long MeasuresWeakenThreshold = 0;
  long MeasuresWeakenMaxBranch = 20;
  double MeasuresWeakenFactor = 1;

  // From a set answering getIntParameter(id) and getNumParameter(id).
  template <class P>
  void readFrom(const P& set) {
    RestDefaultValueEval = set.getNumParameter(1342);
    SuccessRateDefaultVarEval = set.getNumParameter(1343);
    SuccessRateDefaultValueEval = set.getNumParameter(1344);
    IntVarBoundForceImpact = set.getIntParameter(1129);
    MeasuresWeakenThreshold = set.getIntParameter(1184);
    MeasuresWeakenMaxBranch = set.getIntParameter(1185);
    MeasuresWeakenFactor = set.getNumParameter(1346);
  }
};

// Domain sizes of the variables when the estimator was initialised; during
// search they answer 0, 0 and false.
class QacReductionEstimatorI {
public:
  explicit QacReductionEstimatorI(QacStrategyManagerI* manager);
  ~QacReductionEstimatorI() { clear(); }
  QacReductionEstimatorI(const QacReductionEstimatorI&) = delete;
  QacReductionEstimatorI& operator=(const QacReductionEstimatorI&) = delete;

  struct Record {
    int64_t _stamp;
    int64_t _size;
  };
  // modelIndexes[i] is the model index of variable i.
  void initialize(const QacZTRIntVarArray& variables, const long* modelIndexes);
  void clear();
  long getAbsoluteReduction(long modelIndex, const QacZTRIntVarI* var) const;
  double getRelativeReduction(long modelIndex, const QacZTRIntVarI* var) const;
  bool getHasBeenReduced(long modelIndex, const QacZTRIntVarI* var) const;
  void setNumberOfBranches(int64_t n) { _branchCount = n; }

private:
  const Record* recordOf(long modelIndex) const;
  QacStrategyManagerI* _manager;
  long _capacity = 0;
  long _count = 0;
  Record** _records = nullptr;
  QacAllocator* _alloc;
  int64_t _branchCount = 0;
};

class QacIntImpactEstimator {
public:
  // Relation codes of bound decisions.
  enum Relation : int32_t { Equal = 0, Diff = 1, LessOrEqual = 2, GreaterOrEqual = 3 };

  explicit QacIntImpactEstimator(QacStrategyManagerI* manager);
  virtual ~QacIntImpactEstimator();
  QacIntImpactEstimator(const QacIntImpactEstimator&) = delete;
  QacIntImpactEstimator& operator=(const QacIntImpactEstimator&) = delete;

  // --- set-up ---
  void setParameters(const QacImpactParameters& p) { _parameters = p; }
  const QacImpactParameters& getParameters() const { return _parameters; }
  // The single criterion whose bounds the decisions are measured on; type 1
  // is a single criterion, 2 and 3 lexicographic (not measured).
  void setObjective(QacZTRIntExpI* criterion, long type, long maximize);
  // The model variables: the model index of a variable is its position here.
  void initialize(const QacZTRIntVarArray& variables);
  void reset();
  void clear();
  void freeze();
  void unfreeze();
  QacStrategyManagerI* getStrategyManager() const { return _manager; }
  // Cleared without storing the deepest dive when probing ends.
  void setBranchTracker(QacIntBranchTrackerI* tracker) { _branchTracker = tracker; }
  QacZTRManagerI* getManager() const;
  QacAllocator* getAllocator() const { return _alloc; }
  // Position among the model variables; -1 for any other variable.
  long getModelIndex(const QacZTRIntVarI* var) const;
  QacIntVarImpact* getVarImpact(const QacZTRIntVarI* var) const;
  QacIntRangeVarImpact* getRangeImpact(const QacZTRIntVarI* var) const;
  double initImpacts(QacZTRIntVarI* var);
  QacIntRangeVarImpact* initRangeImpacts(QacZTRIntVarI* var);

  // --- measures ---
  // Base-2 log of the product of the model variables' domain sizes.
  double getLogSize() const;
  void storeState() { _logSizeBefore = getLogSize(); }
  double computeRest() const;
  double getLogSizeBefore() const { return _logSizeBefore; }
  double getDefaultRest() const { return _defaultRest; }

  // --- hooks of the strategy manager ---
  void domainChanged(QacZTRIntVarI* var);
  void resetVarChange() {}
  void beforeEqualBranch(QacZTRIntVarI* var, long value);
  void afterEqualBranch(QacZTRIntVarI* var, long value);
  void beforeBoundBranch(QacZTRIntVarI* var, long relation, long value);
  void afterBoundBranch(QacZTRIntVarI* var);

  // --- probing ---
  void randomProbes(QacZTRIntVarI* var, long count);
  void estimate(const QacZTRIntVarArray& variables, long count);
  void weakenMeasures();

  // --- value queries ---
  double getImpact(QacZTRIntVarI* var, long value, long withFails);
  double getReduction(QacZTRIntVarI*, long) const { return 0; }
  double getLocalImpact(QacZTRIntVarI* var, long value) { return 1.0 - getValueLocalRest(var, value); }
  double getSuccessRate(QacZTRIntVarI* var, long value);
  long getNumberOfInstantiations(QacZTRIntVarI* var, long value);
  long getNumberOfFails(QacZTRIntVarI* var, long value);
  double getLowerObjVariation(QacZTRIntVarI* var, long value) const;
  double getUpperObjVariation(QacZTRIntVarI* var, long value) const;
  double getLocalVarImpact(QacZTRIntVarI* var, long depth) { return 1.0 - getVarLocalRest(var, depth); }

  // --- variable queries ---
  double getImpact(QacZTRIntVarI* var);
  double getSuccessRate(QacZTRIntVarI* var);
  double getDomainSuccessRate(QacZTRIntVarI* var);
  double getDomainAvgImpact(QacZTRIntVarI* var);
  double getLowerObjVariation(QacZTRIntVarI* var) const;
  double getUpperObjVariation(QacZTRIntVarI* var) const;
  double getObservedDegree(QacZTRIntVarI*) const { return 0; }
  double getActivity(QacZTRIntVarI*) const { return 0; }
  const void* getInduction(QacZTRIntVarI* var) const;
  void setInduction(long modelIndex, const void* induction);

  // --- range queries ---
  double getSuccessRateWithRange(QacZTRIntVarI* var, long value) const;
  double getRestWithRange(QacZTRIntVarI* var, long value) const;
  double getImpactWithRange(QacZTRIntVarI* var, long value) const;
  double getLowerBoundChangeWithRange(QacZTRIntVarI* var, long value) const;
  double getUpperBoundChangeWithRange(QacZTRIntVarI* var, long value) const;
  double getExpectedSuccessOverRange(QacZTRIntVarI* var, long a, long b) const;
  double getExpectedFailureOverRange(QacZTRIntVarI* var, long a, long b) const;
  double getExpectedSuccessRateOverRange(QacZTRIntVarI* var, long a, long b) const;
  double getExpectedFailureRateOverRange(QacZTRIntVarI* var, long a, long b) const;
  double getExpectedRestOverRange(QacZTRIntVarI* var, long a, long b) const;
  double getExpectedImpactOverRange(QacZTRIntVarI* var, long a, long b) const {
    return 1.0 - getExpectedRestOverRange(var, a, b);
  }
  double getExpectedLoweBoundChangeOverRange(QacZTRIntVarI* var, long a, long b) const;
  double getExpectedUpperBoundChangeOverRange(QacZTRIntVarI* var, long a, long b) const;
  double getOverallSuccessRateTimesDomSize(QacZTRIntVarI* var) const;
  double getOverallRest(QacZTRIntVarI* var) const;
  double getOverallLowerBoundChange(QacZTRIntVarI* var) const;
  double getOverallUpperBoundChange(QacZTRIntVarI* var) const;

  // --- local rests: measured now by a nested search, undone afterwards ---
  double getValueLocalRest(QacZTRIntVarI* var, long value);
  double getVarLocalRest(QacZTRIntVarI* var, long depth);

  QacReductionEstimatorI* getReductionEstimator() { return &_reduction; }

  // --- printouts ---
  void printAll(std::ostream& out) const;
  void printImpacts(std::ostream& out);
  void dumpImpactData(std::ostream& out, const QacZTRIntVarI* var) const;
  void printDependencies(std::ostream&) const {}

private:
  bool hasSingleObjective() const;
  void readObjectiveBounds(double& lower, double& upper) const;
  void recordObjectiveBounds();
  void rangeSuccess(QacIntRangeVarImpact* ranges, double rest);
  const QacRangeImpact* rangeOf(QacZTRIntVarI* var, long value) const;
  template <class F>
  void walkRanges(const QacIntRangeVarImpact* r, long a, long b, F f) const;
  template <class F>
  double sumOverRange(QacZTRIntVarI* var, long a, long b, F perValue) const;
  double boundChangeOverRange(QacZTRIntVarI* var, long a, long b, bool upper) const;
  double overallBoundChange(QacZTRIntVarI* var, bool upper) const;
  template <class T>
  static void useIndex(QacZTRExtArray<T>& array, long i);

  QacStrategyManagerI* _manager;
  QacAllocator* _alloc;
  QacReductionEstimatorI _reduction;
  QacZTRExtArray<QacIntVarImpact*> _varImpacts;
  QacZTRExtArray<QacIntRangeVarImpact*> _rangeImpacts;
  QacZTRExtArray<const void*> _inductions;
  double _logSizeBefore = 0;
  double _objLowerBefore;
  double _objUpperBefore;
  long _branchMin = 0;
  long _branchMax = 0;
  QacZTRExtArray<long> _changedRanges;
  double _defaultRest = 1e-11;
  double _defaultVarSuccessRate = 1;
  double _defaultValueSuccessRate = 1;
  long _forceRangeImpacts = 0;
  QacZTRExtArray<double> _localRests;

  QacImpactParameters _parameters;
  QacIntBranchTrackerI* _branchTracker = nullptr;
  QacZTRIntExpI* _objective = nullptr;
  long _objectiveType = 0;
  long _objectiveMaximize = 0;
  // The model variables and a sorted index for getModelIndex.
  QacZTRExtArray<QacZTRIntVarI*> _vars;
  QacZTRExtArray<QacZTRIntVarI*> _sortedVars;
  QacZTRExtArray<long> _sortedIndexes;
};

// Goals of the local-rest probes, on the manager's reversible heap.
class QacVarLocalLessOrEqualI : public QacZTRGoalI {
public:
  QacVarLocalLessOrEqualI(QacZTRManagerI* m, QacZTRIntVarI* var, long value) : QacZTRGoalI(m), _var(var), _value(value) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

private:
  QacZTRIntVarI* _var;
  long _value;
};

class QacVarLocalGreaterOrEqualI : public QacZTRGoalI {
public:
  QacVarLocalGreaterOrEqualI(QacZTRManagerI* m, QacZTRIntVarI* var, long value)
      : QacZTRGoalI(m), _var(var), _value(value) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

private:
  QacZTRIntVarI* _var;
  long _value;
};

class QacZTRVarLocalRestI : public QacZTRGoalI {
public:
  QacZTRVarLocalRestI(QacZTRManagerI* m, QacIntImpactEstimator* estimator, QacZTRIntVarI* var, double* buffer,
                      long offset, long depth)
      : QacZTRGoalI(m), _estimator(estimator), _var(var), _buffer(buffer), _offset(offset), _depth(depth) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

private:
  QacIntImpactEstimator* _estimator;
  QacZTRIntVarI* _var;
  double* _buffer;
  long _offset;
  long _depth;
};

// Tries one value: on success writes the rest 2^(L after - L before) through
// the result pointer.
class QacZTRValueLocalRestI : public QacZTRGoalI {
public:
  QacZTRValueLocalRestI(QacZTRManagerI* m, QacIntImpactEstimator* estimator, QacZTRIntVarI* var, long value,
                        double* result)
      : QacZTRGoalI(m), _estimator(estimator), _var(var), _value(value), _result(result) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

private:
  QacIntImpactEstimator* _estimator;
  QacZTRIntVarI* _var;
  long _value;
  double* _result;
};

QacZTRGoalI* QacVarLocalLessOrEqual(QacZTRManagerI* m, QacZTRIntVarI* var, long value);
QacZTRGoalI* QacVarLocalGreaterOrEqual(QacZTRManagerI* m, QacZTRIntVarI* var, long value);
QacZTRGoalI* QacZTRVarLocalRest(QacZTRManagerI* m, QacIntImpactEstimator* estimator, QacZTRIntVarI* var,
                                double* buffer, long offset, long depth);
QacZTRGoalI* QacZTRValueLocalRest(QacZTRManagerI* m, QacIntImpactEstimator* estimator, QacZTRIntVarI* var,
                                  long value, double* result);
