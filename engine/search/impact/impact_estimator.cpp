#include "engine/search/impact/impact_estimator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>
#include <limits>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/util/random.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/engine_state.h"
#include "engine/search/learn/branch_tracker.h"
#include "engine/search/strategy_manager.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Log2E = 1.4426950408889634;

long sizeOf(const QacZTRIntVarArray& a) { return a.getImpl() ? a._getSize() : 0; }

double clampFinite(double x) { return x > DBL_MAX ? DBL_MAX : x < -DBL_MAX ? -DBL_MAX : x; }

// Sets the variable to the value between the estimator's hooks.
class QacImpactSetValueI : public QacZTRGoalI {
public:
  QacImpactSetValueI(QacZTRManagerI* m, QacIntImpactEstimator* e, QacZTRIntVarI* var, long value)
      : QacZTRGoalI(m), _estimator(e), _var(var), _value(value) {}
  QacZTRGoalI* execute() override {
    _estimator->beforeEqualBranch(_var, _value);
    _var->setValue(_value);
    _estimator->afterEqualBranch(_var, _value);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacSetValue"); }

private:
  QacIntImpactEstimator* _estimator;
  QacZTRIntVarI* _var;
  long _value;
};

}  // namespace

// ---------------------------------------------------------------------------
// Reduction estimator

QacReductionEstimatorI::QacReductionEstimatorI(QacStrategyManagerI* manager)
    : _manager(manager), _alloc(manager->getEngineState()->getAllocator()) {}

void QacReductionEstimatorI::initialize(const QacZTRIntVarArray& variables, const long* modelIndexes) {
  for (long i = 0, n = sizeOf(variables); i < n; ++i) {
    const long index = modelIndexes[i];
    if (index < 0) continue;
    if (index >= _capacity) {
      long capacity = 1;
      while (capacity <= index) capacity <<= 1;
      auto** records = static_cast<Record**>(_alloc->allocBlock(sizeof(Record*) * static_cast<unsigned long>(capacity)));
      for (long k = 0; k < capacity; ++k) records[k] = k < _count ? _records[k] : nullptr;
      if (_records) _alloc->freeBlock(_records, sizeof(Record*) * static_cast<unsigned long>(_capacity));
      _records = records;
      _capacity = capacity;
    }
    if (index >= _count) {
      for (long k = _count; k <= index; ++k) _records[k] = nullptr;
      _count = index + 1;
    }
    if (_records[index]) continue;
    auto* r = static_cast<Record*>(_alloc->allocBlock(sizeof(Record)));
    r->_stamp = -1;
    r->_size = variables[i]->getSize();
    _records[index] = r;
  }
}

void QacReductionEstimatorI::clear() {
  for (long k = 0; k < _count; ++k)
    if (_records[k]) _alloc->freeBlock(_records[k], sizeof(Record));
  if (_records) _alloc->freeBlock(_records, sizeof(Record*) * static_cast<unsigned long>(_capacity));
  _records = nullptr;
  _capacity = _count = 0;
}

const QacReductionEstimatorI::Record* QacReductionEstimatorI::recordOf(long modelIndex) const {
  if (modelIndex < 0 || modelIndex >= _count) return nullptr;
  const Record* r = _records[modelIndex];
  return r && r->_stamp == _branchCount ? r : nullptr;
}

long QacReductionEstimatorI::getAbsoluteReduction(long modelIndex, const QacZTRIntVarI* var) const {
  const Record* r = recordOf(modelIndex);
  return r ? r->_size - var->getSize() : 0;
}

double QacReductionEstimatorI::getRelativeReduction(long modelIndex, const QacZTRIntVarI* var) const {
  const double x = static_cast<double>(getAbsoluteReduction(modelIndex, var));
  return x / (static_cast<double>(var->getSize()) + x);
}

bool QacReductionEstimatorI::getHasBeenReduced(long modelIndex, const QacZTRIntVarI* var) const {
  const Record* r = recordOf(modelIndex);
  return r && var->getSize() < r->_size;
}

// ---------------------------------------------------------------------------
// Estimator: set-up

QacIntImpactEstimator::QacIntImpactEstimator(QacStrategyManagerI* manager)
    : _manager(manager), _alloc(manager->getEngineState()->getAllocator()), _reduction(manager),
      _varImpacts(_alloc), _rangeImpacts(_alloc), _inductions(_alloc), _objLowerBefore(-Inf),
      _objUpperBefore(Inf), _changedRanges(_alloc), _localRests(_alloc), _vars(_alloc), _sortedVars(_alloc),
      _sortedIndexes(_alloc) {}

QacIntImpactEstimator::~QacIntImpactEstimator() {
  clear();
  _vars.reset();
  _sortedVars.reset();
  _sortedIndexes.reset();
}

QacZTRManagerI* QacIntImpactEstimator::getManager() const { return _manager->getManager(); }

void QacIntImpactEstimator::setObjective(QacZTRIntExpI* criterion, long type, long maximize) {
  _objective = criterion;
  _objectiveType = type;
  _objectiveMaximize = maximize;
}

template <class T>
void QacIntImpactEstimator::useIndex(QacZTRExtArray<T>& array, long i) {
  array.useIndex(i, T());
}

void QacIntImpactEstimator::initialize(const QacZTRIntVarArray& variables) {
  clear();
  _defaultRest = _parameters.RestDefaultValueEval;
  _defaultVarSuccessRate = _parameters.SuccessRateDefaultVarEval;
  _defaultValueSuccessRate = _parameters.SuccessRateDefaultValueEval;
  _forceRangeImpacts = _parameters.IntVarBoundForceImpact;

  const long n = sizeOf(variables);
  _vars.clear();
  _sortedVars.clear();
  _sortedIndexes.clear();
  for (long i = 0; i < n; ++i) _vars.add(variables[i]);
  // A sorted copy for the model-index look-up; the first position of a
  // variable listed twice wins.
  for (long i = 0; i < n; ++i) _sortedIndexes.add(i);
  long* idx = _sortedIndexes.getData();
  std::stable_sort(idx, idx + n, [&](long a, long b) { return _vars[a] < _vars[b]; });
  for (long i = 0; i < n; ++i) _sortedVars.add(_vars[idx[i]]);

  QacZTRExtArray<long> indexes(_alloc);
  for (long i = 0; i < n; ++i) indexes.add(getModelIndex(variables[i]));
  _reduction.initialize(variables, indexes.getData());
  indexes.reset();
}

long QacIntImpactEstimator::getModelIndex(const QacZTRIntVarI* var) const {
  QacZTRIntVarI* const* begin = _sortedVars.getData();
  QacZTRIntVarI* const* end = begin + _sortedVars.getSize();
  QacZTRIntVarI* const* it = std::lower_bound(begin, end, var);
  return it != end && *it == var ? _sortedIndexes[it - begin] : -1;
}

void QacIntImpactEstimator::reset() {
  for (long i = 0, n = _varImpacts.getSize(); i < n; ++i) {
    QacIntVarImpact* r = _varImpacts[i];
    if (!r) continue;
    r->_values.reset();
    r->_nbBranches = 0;
    r->_nbSuccesses = 0;
    r->_lowerVariationCache = 0;
    r->_upperVariationCache = 0;
    r->_changeStamp = static_cast<int64_t>(getManager()->getStamp());
    r->_rest = r->computeRest(_defaultRest);
  }
  for (long i = 0, n = _rangeImpacts.getSize(); i < n; ++i)
    if (_rangeImpacts[i]) _rangeImpacts[i]->reset();
}

void QacIntImpactEstimator::clear() {
  _reduction.clear();
  for (long i = 0, n = _varImpacts.getSize(); i < n; ++i)
    if (QacIntVarImpact* r = _varImpacts[i]) {
      r->~QacIntVarImpact();
      _alloc->freeBlock(r, sizeof(QacIntVarImpact));
    }
  _varImpacts.reset();
  for (long i = 0, n = _rangeImpacts.getSize(); i < n; ++i)
    if (QacIntRangeVarImpact* r = _rangeImpacts[i]) {
      r->~QacIntRangeVarImpact();
      _alloc->freeBlock(r, sizeof(QacIntRangeVarImpact));
    }
  _rangeImpacts.reset();
  _inductions.reset();
  _changedRanges.reset();
  _localRests.reset();
}

void QacIntImpactEstimator::freeze() { getManager()->getQueue()->freeze(); }
void QacIntImpactEstimator::unfreeze() { getManager()->getQueue()->unfreeze(); }

QacIntVarImpact* QacIntImpactEstimator::getVarImpact(const QacZTRIntVarI* var) const {
  const long i = getModelIndex(var);
  return i >= 0 && i < _varImpacts.getSize() ? _varImpacts[i] : nullptr;
}

QacIntRangeVarImpact* QacIntImpactEstimator::getRangeImpact(const QacZTRIntVarI* var) const {
  const long i = getModelIndex(var);
  return i >= 0 && i < _rangeImpacts.getSize() ? _rangeImpacts[i] : nullptr;
}

double QacIntImpactEstimator::initImpacts(QacZTRIntVarI* var) {
  const long i = getModelIndex(var);
  if (i < 0) return 0;
  useIndex(_varImpacts, i);
  if (!_varImpacts[i]) {
    void* block = _alloc->allocBlock(sizeof(QacIntVarImpact));
    _varImpacts[i] = new (block) QacIntVarImpact(this, var);
  }
  return _varImpacts[i]->_rest;
}

QacIntRangeVarImpact* QacIntImpactEstimator::initRangeImpacts(QacZTRIntVarI* var) {
  const long i = getModelIndex(var);
  if (i < 0) return nullptr;
  useIndex(_rangeImpacts, i);
  if (!_rangeImpacts[i]) {
    void* block = _alloc->allocBlock(sizeof(QacIntRangeVarImpact));
    _rangeImpacts[i] = new (block) QacIntRangeVarImpact(this);
  }
  return _rangeImpacts[i];
}

const void* QacIntImpactEstimator::getInduction(QacZTRIntVarI* var) const {
  const long i = getModelIndex(var);
  return i >= 0 && i < _inductions.getSize() ? _inductions[i] : nullptr;
}

void QacIntImpactEstimator::setInduction(long modelIndex, const void* induction) {
  if (modelIndex < 0) return;
  useIndex(_inductions, modelIndex);
  _inductions[modelIndex] = induction;
}

// ---------------------------------------------------------------------------
// Measures

namespace {
// log2 of the small domain sizes, computed once.
struct Log2Table {
  double values[513];
  Log2Table() {
    values[0] = values[1] = 0;
    for (int k = 2; k <= 512; ++k) values[k] = std::log2(static_cast<double>(k));
  }
};
const Log2Table theLog2Table;
}  // namespace

double QacIntImpactEstimator::getLogSize() const {
  double sum = 0;
  for (long i = 0, n = _vars.getSize(); i < n; ++i) {
    const long size = _vars[i]->getSize();
    sum += size <= 512 ? theLog2Table.values[size < 0 ? 0 : size] : std::log2(static_cast<double>(size));
  }
  return sum;
}

double QacIntImpactEstimator::computeRest() const { return std::exp((getLogSize() - _logSizeBefore) / Log2E); }

bool QacIntImpactEstimator::hasSingleObjective() const { return _objective && _objectiveType == 1; }

void QacIntImpactEstimator::readObjectiveBounds(double& lower, double& upper) const {
  const double min = static_cast<double>(_objective->getMin());
  const double max = static_cast<double>(_objective->getMax());
  if (_objectiveMaximize) {
    lower = -max;
    upper = -min;
  } else {
    lower = min;
    upper = max;
  }
}

void QacIntImpactEstimator::recordObjectiveBounds() { readObjectiveBounds(_objLowerBefore, _objUpperBefore); }

// ---------------------------------------------------------------------------
// Hooks

void QacIntImpactEstimator::domainChanged(QacZTRIntVarI* var) {
  QacIntVarImpact* r = getVarImpact(var);
  if (r && r->isRestValid()) r->domainChanged(_defaultRest);
}

void QacIntImpactEstimator::beforeEqualBranch(QacZTRIntVarI* var, long value) {
  _logSizeBefore = getLogSize();
  const long index = getModelIndex(var);
  if (index < 0) {
    if (hasSingleObjective()) recordObjectiveBounds();
    return;
  }
  initImpacts(var);
  QacIntVarImpact* r = _varImpacts[index];
  ++r->_nbBranches;
  r->_values.get(value)->countBranch();
  r->_changeStamp = static_cast<int64_t>(getManager()->getStamp());
  if (hasSingleObjective()) {
    r->_lowerVariationCache = -1;
    r->_upperVariationCache = -1;
    recordObjectiveBounds();
  }
  QacIntRangeVarImpact* ranges = getRangeImpact(var);
  if (!ranges) {
    if (!_forceRangeImpacts) return;
    ranges = initRangeImpacts(var);
  }
  ranges->_nbBranches += 1;
  _branchMin = _branchMax = value;
  ranges->newFailure(_changedRanges, value, value);
  if (hasSingleObjective()) recordObjectiveBounds();
}

void QacIntImpactEstimator::rangeSuccess(QacIntRangeVarImpact* ranges, double rest) {
  ranges->_nbSuccesses += 1;
  ranges->newSuccess(_changedRanges, rest);
  if (hasSingleObjective()) {
    double lower, upper;
    readObjectiveBounds(lower, upper);
    const double dLB = lower - _objLowerBefore > 0 ? lower - _objLowerBefore : 0.0;
    const double dUB = _objUpperBefore - upper > 0 ? _objUpperBefore - upper : 0.0;
    ranges->newObjChange(_changedRanges, dLB, dUB);
  }
}

void QacIntImpactEstimator::afterEqualBranch(QacZTRIntVarI* var, long value) {
  if (getModelIndex(var) < 0) return;
  const double rest = computeRest();
  if (QacIntVarImpact* r = getVarImpact(var)) {
    r->newRest(value, rest);
    if (hasSingleObjective()) {
      double lower, upper;
      readObjectiveBounds(lower, upper);
      r->_values.get(value)->newVariation(_objLowerBefore, lower, _objUpperBefore, upper);
    }
  }
  if (QacIntRangeVarImpact* ranges = getRangeImpact(var)) rangeSuccess(ranges, rest);
}

void QacIntImpactEstimator::beforeBoundBranch(QacZTRIntVarI* var, long relation, long value) {
  _logSizeBefore = getLogSize();
  if (getModelIndex(var) < 0) return;
  QacIntRangeVarImpact* ranges = initRangeImpacts(var);
  ranges->_nbBranches += 1;
  switch (relation) {
    case LessOrEqual: _branchMin = var->getMin(), _branchMax = value; break;
    case GreaterOrEqual: _branchMin = value, _branchMax = var->getMax(); break;
    case Equal: _branchMin = _branchMax = value; break;
    default: break;
  }
  ranges->newFailure(_changedRanges, _branchMin, _branchMax);
  if (hasSingleObjective()) recordObjectiveBounds();
}

void QacIntImpactEstimator::afterBoundBranch(QacZTRIntVarI* var) {
  if (getModelIndex(var) < 0) return;
  if (QacIntRangeVarImpact* ranges = getRangeImpact(var)) rangeSuccess(ranges, computeRest());
}

// ---------------------------------------------------------------------------
// Probing

void QacIntImpactEstimator::randomProbes(QacZTRIntVarI* var, long count) {
  if (!var->isBound()) {
    QacGoalEngineState* state = _manager->getEngineState();
    long n = 0;
    long* values = state->getDomainValues(var, &n);
    long k;
    if (count >= n) {
      k = n < 1 ? 0 : n;
    } else if (count == 0) {
      k = 0;
    } else if (count > 0) {
      k = count;
    } else {
      const long size = var->getSize();
      k = size <= 5 ? 1 : size <= 100 ? 2 : 3;
      if (k > n) k = n;
    }
    // Drawn without replacement; the values are copied out first because a
    // probe may ask the engine state for its scratch array again.
    QacZTRExtArray<long> chosen(_alloc);
    if (k == n) {
      for (long j = 0; j < n; ++j) chosen.add(values[j]);
    } else {
      QacZTRRandomI* random = state->getRandom();
      for (long j = 0; j < k; ++j) {
        const long span = n - j;
        const long r = span <= 1 ? 0 : static_cast<long>(random->getInt(static_cast<uint64_t>(span)));
        std::swap(values[j], values[j + r]);
        chosen.add(values[j]);
      }
    }
    QacZTRManagerI* m = getManager();
    for (long j = 0; j < chosen.getSize(); ++j)
      m->solve(new (m) QacImpactSetValueI(m, this, var, chosen[j]), 1);
    chosen.reset();
  }
  if (getModelIndex(var) >= 0) {
    initImpacts(var);
    getVarImpact(var)->uniformize();
  }
}

void QacIntImpactEstimator::estimate(const QacZTRIntVarArray& variables, long count) {
  reset();
  if (count != 0) {
    const long n = sizeOf(variables);
    for (long i = 0; i < n; ++i)
      if (!variables[i]->isBound()) randomProbes(variables[i], count);
    freeze();
    for (long i = 0; i < n; ++i) {
      QacZTRIntVarI* var = variables[i];
      if (getModelIndex(var) < 0) continue;
      initImpacts(var);
      getVarImpact(var)->reduceDomain();
    }
    unfreeze();
  }
  if (_branchTracker) _branchTracker->clearAndDontStoreDeepestDive();
}

void QacIntImpactEstimator::weakenMeasures() {
  const long threshold = _parameters.MeasuresWeakenThreshold;
  const long maxBranch = _parameters.MeasuresWeakenMaxBranch;
  const double factor = _parameters.MeasuresWeakenFactor == 0 ? 1.0 : _parameters.MeasuresWeakenFactor;
  for (long i = 0, n = _varImpacts.getSize(); i < n; ++i) {
    QacIntVarImpact* r = _varImpacts[i];
    if (r && r->_nbBranches > threshold && r->_nbBranches > maxBranch) r->weakenSuccessRate(maxBranch, factor);
  }
}

// ---------------------------------------------------------------------------
// Value queries

double QacIntImpactEstimator::getImpact(QacZTRIntVarI* var, long value, long withFails) {
  if (getModelIndex(var) < 0) return 0;
  initImpacts(var);
  const QacIntAssignmentImpact* r = getVarImpact(var)->_values.find(value);
  if (!r) return 1.0 - _defaultRest;
  return 1.0 - (withFails ? r->getRestWithFails() : r->getRest());
}

double QacIntImpactEstimator::getSuccessRate(QacZTRIntVarI* var, long value) {
  if (getModelIndex(var) < 0) return _defaultValueSuccessRate;
  initImpacts(var);
  const QacIntAssignmentImpact* r = getVarImpact(var)->_values.find(value);
  return r ? r->getSuccessRate() : _defaultValueSuccessRate;
}

long QacIntImpactEstimator::getNumberOfInstantiations(QacZTRIntVarI* var, long value) {
  if (getModelIndex(var) < 0) return 0;
  initImpacts(var);
  return getVarImpact(var)->getNbBranch(value);
}

long QacIntImpactEstimator::getNumberOfFails(QacZTRIntVarI* var, long value) {
  if (getModelIndex(var) < 0) return 0;
  initImpacts(var);
  return getVarImpact(var)->getNbFail(value);
}

double QacIntImpactEstimator::getLowerObjVariation(QacZTRIntVarI* var, long value) const {
  const QacIntVarImpact* r = getVarImpact(var);
  if (!r) return 0;
  const QacIntAssignmentImpact* a = r->_values.find(value);
  return a ? a->_invNbBranches * a->_lowerVariationSum : _defaultRest;
}

double QacIntImpactEstimator::getUpperObjVariation(QacZTRIntVarI* var, long value) const {
  const QacIntVarImpact* r = getVarImpact(var);
  if (!r) return 0;
  const QacIntAssignmentImpact* a = r->_values.find(value);
  return a ? a->_invNbBranches * a->_upperVariationSum : _defaultRest;
}

// ---------------------------------------------------------------------------
// Variable queries

double QacIntImpactEstimator::getImpact(QacZTRIntVarI* var) {
  if (getModelIndex(var) < 0) return 0;
  initImpacts(var);
  return 1.0 - getVarImpact(var)->getValidRest(_defaultRest);
}

double QacIntImpactEstimator::getSuccessRate(QacZTRIntVarI* var) {
  if (getModelIndex(var) < 0) return 0;
  initImpacts(var);
  return getVarImpact(var)->getSuccessRate();
}

double QacIntImpactEstimator::getDomainSuccessRate(QacZTRIntVarI* var) {
  if (getModelIndex(var) < 0) return _defaultVarSuccessRate;
  initImpacts(var);
  return getVarImpact(var)->getDomainSuccessRate(_defaultVarSuccessRate);
}

double QacIntImpactEstimator::getDomainAvgImpact(QacZTRIntVarI* var) {
  if (getModelIndex(var) < 0) return 0;
  initImpacts(var);
  return getVarImpact(var)->getDomainAvgImpact(_defaultRest);
}

double QacIntImpactEstimator::getLowerObjVariation(QacZTRIntVarI* var) const {
  QacIntVarImpact* r = getVarImpact(var);
  return r ? r->getLowerObjVariation() : 0;
}

double QacIntImpactEstimator::getUpperObjVariation(QacZTRIntVarI* var) const {
  QacIntVarImpact* r = getVarImpact(var);
  return r ? r->getUpperObjVariation() : 0;
}

// ---------------------------------------------------------------------------
// Range queries

const QacRangeImpact* QacIntImpactEstimator::rangeOf(QacZTRIntVarI* var, long value) const {
  const QacIntRangeVarImpact* ranges = getRangeImpact(var);
  return ranges ? &ranges->getRange(ranges->getRangeIndexContaining(value)) : nullptr;
}

double QacIntImpactEstimator::getSuccessRateWithRange(QacZTRIntVarI* var, long value) const {
  const QacRangeImpact* r = rangeOf(var, value);
  return r && r->_nbBranches ? static_cast<double>(r->_nbSuccesses) / static_cast<double>(r->_nbBranches)
                             : _defaultValueSuccessRate;
}

double QacIntImpactEstimator::getRestWithRange(QacZTRIntVarI* var, long value) const {
  const QacRangeImpact* r = rangeOf(var, value);
  return r && r->_nbBranches ? r->_restSum / static_cast<double>(r->_nbBranches) : _defaultRest;
}

double QacIntImpactEstimator::getImpactWithRange(QacZTRIntVarI* var, long value) const {
  return 1.0 - getRestWithRange(var, value);
}

double QacIntImpactEstimator::getLowerBoundChangeWithRange(QacZTRIntVarI* var, long value) const {
  const QacRangeImpact* r = rangeOf(var, value);
  return r && r->_nbBranches ? r->_lbChangeSum / static_cast<double>(r->_nbBranches) : 0.0;
}

double QacIntImpactEstimator::getUpperBoundChangeWithRange(QacZTRIntVarI* var, long value) const {
  const QacRangeImpact* r = rangeOf(var, value);
  return r && r->_nbBranches ? r->_ubChangeSum / static_cast<double>(r->_nbBranches) : 0.0;
}

// f(range, overlap) for every range from the one of a to the one holding b.
template <class F>
void QacIntImpactEstimator::walkRanges(const QacIntRangeVarImpact* r, long a, long b, F f) const {
  if (a > b) return;
  for (long i = r->getRangeIndexContaining(a), n = r->getCount() - 1; i < n; ++i) {
    const QacRangeImpact& range = r->getRange(i);
    if (range._start > b) break;
    const long lo = std::max(a, range._start);
    const long hi = std::min(b, r->getEnd(i));
    f(range, static_cast<double>(hi - lo + 1));
  }
}

// The sum over [a, b] of perValue(range) times each range's overlap; 0
// without range records.
template <class F>
double QacIntImpactEstimator::sumOverRange(QacZTRIntVarI* var, long a, long b, F perValue) const {
  const QacIntRangeVarImpact* ranges = getRangeImpact(var);
  if (!ranges) return 0;
  double sum = 0;
  walkRanges(ranges, a, b, [&](const QacRangeImpact& r, double w) { sum += perValue(r) * w; });
  return sum;
}

double QacIntImpactEstimator::getExpectedSuccessOverRange(QacZTRIntVarI* var, long a, long b) const {
  return sumOverRange(var, a, b, [](const QacRangeImpact& r) {
    return r._nbBranches ? static_cast<double>(r._nbSuccesses) : 0.0;
  });
}

double QacIntImpactEstimator::getExpectedFailureOverRange(QacZTRIntVarI* var, long a, long b) const {
  return sumOverRange(var, a, b, [](const QacRangeImpact& r) {
    return r._nbBranches ? static_cast<double>(r._nbBranches - r._nbSuccesses) : 0.0;
  });
}

double QacIntImpactEstimator::getExpectedSuccessRateOverRange(QacZTRIntVarI* var, long a, long b) const {
  return sumOverRange(var, a, b, [this](const QacRangeImpact& r) {
    return r._nbBranches ? static_cast<double>(r._nbSuccesses) / static_cast<double>(r._nbBranches)
                         : _defaultValueSuccessRate;
  });
}

double QacIntImpactEstimator::getExpectedFailureRateOverRange(QacZTRIntVarI* var, long a, long b) const {
  return sumOverRange(var, a, b, [this](const QacRangeImpact& r) {
    return r._nbBranches ? static_cast<double>(r._nbBranches - r._nbSuccesses) / static_cast<double>(r._nbBranches)
                         : 1.0 - _defaultValueSuccessRate;
  });
}

double QacIntImpactEstimator::getExpectedRestOverRange(QacZTRIntVarI* var, long a, long b) const {
  const QacIntRangeVarImpact* ranges = getRangeImpact(var);
  if (!ranges) return 0;
  double unexplored = 0, explored = 0;
  walkRanges(ranges, a, b, [&](const QacRangeImpact& r, double w) {
    if (r._nbBranches)
      explored += r._restSum / static_cast<double>(r._nbBranches);
    else
      unexplored += w;
  });
  const double density = static_cast<double>(var->getSize()) /
                         (static_cast<double>(var->getMax()) - static_cast<double>(var->getMin()) + 1.0);
  return density * (_defaultRest * unexplored + explored);
}

double QacIntImpactEstimator::boundChangeOverRange(QacZTRIntVarI* var, long a, long b, bool upper) const {
  const QacIntRangeVarImpact* ranges = getRangeImpact(var);
  if (!ranges) return 0;
  double sum = 0, width = 0;
  walkRanges(ranges, a, b, [&](const QacRangeImpact& r, double w) {
    if (!r._nbBranches) return;
    sum += w * (upper ? r._ubChangeSum : r._lbChangeSum) / static_cast<double>(r._nbBranches);
    width += w;
  });
  return width > 0 ? clampFinite(sum) / width : 0.0;
}

double QacIntImpactEstimator::getExpectedLoweBoundChangeOverRange(QacZTRIntVarI* var, long a, long b) const {
  return boundChangeOverRange(var, a, b, false);
}

double QacIntImpactEstimator::getExpectedUpperBoundChangeOverRange(QacZTRIntVarI* var, long a, long b) const {
  return boundChangeOverRange(var, a, b, true);
}

double QacIntImpactEstimator::getOverallSuccessRateTimesDomSize(QacZTRIntVarI* var) const {
  const QacIntRangeVarImpact* ranges = getRangeImpact(var);
  const double rate = ranges && ranges->_nbBranches > 0 ? ranges->_nbSuccesses / ranges->_nbBranches
                                                          : _defaultVarSuccessRate;
  return static_cast<double>(var->getSize()) * rate;
}

double QacIntImpactEstimator::getOverallRest(QacZTRIntVarI* var) const {
  if (getRangeImpact(var)) return getExpectedRestOverRange(var, var->getMin(), var->getMax());
  return static_cast<double>(var->getSize()) * _defaultRest;
}

double QacIntImpactEstimator::overallBoundChange(QacZTRIntVarI* var, bool upper) const {
  QacIntRangeVarImpact* ranges = getRangeImpact(var);
  if (!ranges) return 0;
  double& cache = upper ? ranges->_avgUbChange : ranges->_avgLbChange;
  if (cache >= 0) return cache;
  double sum = 0, width = 0;
  for (long i = 0, n = ranges->getCount() - 1; i < n; ++i) {
    const QacRangeImpact& r = ranges->getRange(i);
    if (!r._nbBranches) continue;
    const double w = static_cast<double>(ranges->getRange(i + 1)._start) - static_cast<double>(r._start);
    sum += w * (upper ? r._ubChangeSum : r._lbChangeSum) / static_cast<double>(r._nbBranches);
    width += w;
  }
  cache = width > 0 ? clampFinite(sum) / width : 0.0;
  return cache;
}

double QacIntImpactEstimator::getOverallLowerBoundChange(QacZTRIntVarI* var) const {
  return overallBoundChange(var, false);
}

double QacIntImpactEstimator::getOverallUpperBoundChange(QacZTRIntVarI* var) const {
  return overallBoundChange(var, true);
}

// ---------------------------------------------------------------------------
// Local rests

double QacIntImpactEstimator::getValueLocalRest(QacZTRIntVarI* var, long value) {
  _logSizeBefore = getLogSize();
  double result = 0;
  QacZTRManagerI* m = getManager();
  m->solve(QacZTRValueLocalRest(m, this, var, value, &result), 1);
  return result;
}

double QacIntImpactEstimator::getVarLocalRest(QacZTRIntVarI* var, long depth) {
  const long min = var->getMin();
  const long max = var->getMax();
  const long width = max - min + 1;
  if (width > _localRests.getSize()) _localRests.useIndex(width - 1, 0.0);
  if (getModelIndex(var) < 0) return 0;
  initImpacts(var);
  QacIntVarImpact* r = getVarImpact(var);
  double* buffer = _localRests.getData();
  for (long v = min;; v = var->getNextHigher(v)) {
    buffer[v - min] = 0;
    if (v >= max) break;
  }
  _logSizeBefore = getLogSize();
  QacZTRManagerI* m = getManager();
  m->solve(QacZTRVarLocalRest(m, this, var, buffer, min, depth), 1);

  freeze();
  double result = 0;
  const auto stamp = static_cast<int64_t>(m->getStamp());
  for (long v = min;; v = var->getNextHigher(v)) {
    ++r->_nbBranches;
    QacIntAssignmentImpact* a = r->_values.get(v);
    a->countBranch();
    r->_changeStamp = stamp;
    const double rest = buffer[v - min];
    if (depth < 0 && rest != 0) {
      a->_restSum += rest;
      a->_nbSuccesses += 1;
      r->_nbSuccesses += 1;
    }
    result += rest;
    if (v >= max) break;
  }
  unfreeze();
  return result;
}

// ---------------------------------------------------------------------------
// Printouts

void QacIntImpactEstimator::printAll(std::ostream& out) const {
  out << " " << _varImpacts.getSize() << " variables" << std::endl;
  for (long i = 0, n = _varImpacts.getSize(); i < n; ++i) {
    if (_varImpacts[i]) {
      out << " " << i << " :: ";
      _varImpacts[i]->printInfo(out);
    }
    if (i < _rangeImpacts.getSize() && _rangeImpacts[i]) _rangeImpacts[i]->print(out);
  }
}

void QacIntImpactEstimator::printImpacts(std::ostream& out) {
  out << " IMPACT ESTIMATOR, " << _varImpacts.getSize() << " variables" << std::endl;
  for (long i = 0, n = _varImpacts.getSize(); i < n; ++i) {
    QacIntVarImpact* r = _varImpacts[i];
    if (!r) continue;
    out << " " << i << " :: ";
    r->printSummary(out, this);
    out << std::endl;
    for (long k = 0, c = r->_values.getUsedSize(); k < c; ++k) r->_values.getRecord(k).print(r->_values.getKey(k), out);
    if (i < _rangeImpacts.getSize() && _rangeImpacts[i]) _rangeImpacts[i]->print(out);
  }
}

void QacIntImpactEstimator::dumpImpactData(std::ostream& out, const QacZTRIntVarI* var) const {
  if (const QacIntVarImpact* r = getVarImpact(var))
    out << "(REST = " << r->_rest << ")";
  else
    std::cout << "{ no impact data }";
}

// ---------------------------------------------------------------------------
// Local-rest goals

QacZTRGoalI* QacVarLocalLessOrEqualI::execute() {
  _var->setMax(_value);
  return nullptr;
}
void QacVarLocalLessOrEqualI::display(std::ostream& out) const { displayWithDefault(out, "QacVarLocalLessOrEqual"); }

QacZTRGoalI* QacVarLocalGreaterOrEqualI::execute() {
  _var->setMin(_value);
  return nullptr;
}
void QacVarLocalGreaterOrEqualI::display(std::ostream& out) const {
  displayWithDefault(out, "QacVarLocalGreaterOrEqual");
}

QacZTRGoalI* QacZTRVarLocalRestI::execute() {
  const double rest = _estimator->computeRest();
  if (_var->isBound()) {
    _buffer[_var->getMin() - _offset] = rest;
    _manager->fail();
  }
  if (_depth != 0) {
    const long mid = (_var->getMin() + _var->getMax()) / 2;
    QacZTRGoalI* split = QacOr(QacVarLocalLessOrEqual(_manager, _var, mid),
                               QacVarLocalGreaterOrEqual(_manager, _var, mid + 1), QacZTRSilentOrLabel());
    return QacAnd(split, QacZTRVarLocalRest(_manager, _estimator, _var, _buffer, _offset, _depth - 1));
  }
  const double share = rest / static_cast<double>(_var->getSize());
  const long max = _var->getMax();
  for (long v = _var->getMin();; v = _var->getNextHigher(v)) {
    _buffer[v - _offset] = share;
    if (v >= max) break;
  }
  _manager->fail();
}
void QacZTRVarLocalRestI::display(std::ostream& out) const { displayWithDefault(out, "QacZTRVarLocalRest"); }

QacZTRGoalI* QacZTRValueLocalRestI::execute() {
  _var->setValue(_value);
  const double q = (_estimator->getLogSize() - _estimator->getLogSizeBefore()) / 1.4426950408889634;
  *_result = std::exp(q);
  return nullptr;
}
void QacZTRValueLocalRestI::display(std::ostream& out) const { displayWithDefault(out, "QacZTRValueLocalRest"); }

QacZTRGoalI* QacVarLocalLessOrEqual(QacZTRManagerI* m, QacZTRIntVarI* var, long value) {
  return new (m) QacVarLocalLessOrEqualI(m, var, value);
}
QacZTRGoalI* QacVarLocalGreaterOrEqual(QacZTRManagerI* m, QacZTRIntVarI* var, long value) {
  return new (m) QacVarLocalGreaterOrEqualI(m, var, value);
}
QacZTRGoalI* QacZTRVarLocalRest(QacZTRManagerI* m, QacIntImpactEstimator* estimator, QacZTRIntVarI* var,
                                double* buffer, long offset, long depth) {
  return new (m) QacZTRVarLocalRestI(m, estimator, var, buffer, offset, depth);
}
QacZTRGoalI* QacZTRValueLocalRest(QacZTRManagerI* m, QacIntImpactEstimator* estimator, QacZTRIntVarI* var,
                                  long value, double* result) {
  return new (m) QacZTRValueLocalRestI(m, estimator, var, value, result);
}
