#include "engine/search/filters.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/manager/manager.h"
#include "engine/core/util/random.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/engine_state.h"
#include "engine/search/impact/impact_estimator.h"
#include "engine/search/inference/prober.h"
#include "engine/search/strategy_manager.h"

long QacZTRFilterWithTolerance(long* candidates, double* evaluations, long count, long relative, double tolerance) {
  if (count <= 0) return 0;
  double m = evaluations[0];
  for (long j = 1; j < count; ++j) m = std::min(m, evaluations[j]);
  const double t = relative ? m + tolerance * std::fabs(m) : m + tolerance;
  long w = 0;
  for (long j = 0; j < count; ++j)
    if (evaluations[j] <= t) std::swap(candidates[w++], candidates[j]);
  return w;
}

namespace {
inline void swapBoth(long* c, double* e, long a, long b) {
  std::swap(c[a], c[b]);
  std::swap(e[a], e[b]);
}
}  // namespace

long QacZTRFilterMinNumber(long* candidates, double* evaluations, long first, long end, long k) {
  const long n = end - first;
  if (k >= n) return n;
  if (k <= 0) return k;
  if (k == 1) {
    long best = first;
    for (long j = first + 1; j < end; ++j)
      if (evaluations[j] < evaluations[best]) best = j;
    swapBoth(candidates, evaluations, first, best);
    return 1;
  }
  if (k == n - 1) {
    long worst = first;
    for (long j = first + 1; j < end; ++j)
      if (evaluations[j] > evaluations[worst]) worst = j;
    swapBoth(candidates, evaluations, end - 1, worst);
    return k;
  }
  double min = evaluations[first], max = evaluations[first], sum = 0;
  for (long j = first; j < end; ++j) {
    min = std::min(min, evaluations[j]);
    max = std::max(max, evaluations[j]);
    sum += evaluations[j];
  }
  if (max == min) return k;
  const double mean = sum / static_cast<double>(n);
  // An interpolated pivot: expected linear time without sorting.
  const double f = static_cast<double>(k) / static_cast<double>(n);
  const double t = f > 0.5 ? std::fma(f, max - mean, mean) : std::fma(f, mean - min, min);
  long w = first;
  for (long j = first; j < end; ++j)
    if (evaluations[j] <= t) {
      if (w < j) swapBoth(candidates, evaluations, w, j);
      ++w;
    }
  const long c = w - first;
  if (first < w && w < end) {
    if (c < k)
      QacZTRFilterMinNumber(candidates, evaluations, w, end, k - c);
    else if (c > k)
      QacZTRFilterMinNumber(candidates, evaluations, first, w, k);
  }
  return k;
}

namespace {

// The shared tail of both filter kinds: random pick, evaluation, sign, selection.
template <class Evaluate>
long filterCandidates(QacGoalEngineState* engine, double randomProportion, long minimise, double value,
                      QorSelectionType type, long* candidates, long count, Evaluate evaluate) {
  if (count <= 0) return 0;
  QacZTRRandomI* random = engine->getRandom();
  if (randomProportion > 0 && random->genrand_res53() <= randomProportion) {
    std::swap(candidates[0], candidates[random->getInt(static_cast<uint64_t>(count))]);
    return 1;
  }
  double* evaluations = engine->getEvaluations(count);
  for (long i = 0; i < count; ++i) evaluations[i] = evaluate(candidates[i]);
  if (!minimise)
    for (long i = 0; i < count; ++i) evaluations[i] = -evaluations[i];
  switch (type) {
    case AbsoluteTolerance:
      return QacZTRFilterWithTolerance(candidates, evaluations, count, 0, value);
    case RelativeTolerance:
      return QacZTRFilterWithTolerance(candidates, evaluations, count, 1, value);
    case MinNumber: {
      const double whole = std::floor(value);
      long k = static_cast<long>(whole);
      if (value != whole && value - whole >= random->genrand_res53()) ++k;
      return QacZTRFilterMinNumber(candidates, evaluations, 0, count, k);
    }
    case RelativeMinNumber:
      return QacZTRFilterMinNumber(candidates, evaluations, 0, count,
                                   static_cast<long>(std::ceil(static_cast<double>(count) * value)));
  }
  return 0;
}

long pickRandom(QacGoalEngineState* engine, long* candidates, long count) {
  if (count == 1) return 1;
  if (count <= 0) return 0;
  std::swap(candidates[0], candidates[engine->getRandom()->getInt(static_cast<uint64_t>(count))]);
  return 1;
}

}  // namespace

QacIntVarFilter::QacIntVarFilter(QacGoalEngineState* engine)
    : _engine(engine), _evaluator(nullptr), _minimise(1), _value(0), _type(AbsoluteTolerance), _name(nullptr) {}

QacIntVarFilter::QacIntVarFilter(QacGoalEngineState* engine, void* evaluator, long minimise, double value,
                                 QorSelectionType type, const char* name)
    : _engine(engine), _evaluator(evaluator), _minimise(minimise), _value(value), _type(type), _name(name) {}

long QacIntVarFilter::filter(long* candidates, long count, const void* modelArray, QacZTRIntVarArray vars) {
  QacSearchModelInterfaceI* mi = _evaluator ? _engine->getModelInterface() : nullptr;
  return filterCandidates(_engine, _engine->getVarFilterRandomProportion(), _minimise, _value, _type, candidates,
                          count, [&](long i) {
                            return mi ? mi->evalVar(_evaluator, modelArray, i) : eval(vars[i]);
                          });
}

QacIntValueFilter::QacIntValueFilter(QacGoalEngineState* engine)
    : _engine(engine), _evaluator(nullptr), _minimise(1), _value(0), _type(AbsoluteTolerance), _name(nullptr) {}

QacIntValueFilter::QacIntValueFilter(QacGoalEngineState* engine, void* evaluator, long minimise, double value,
                                     QorSelectionType type, const char* name)
    : _engine(engine), _evaluator(evaluator), _minimise(minimise), _value(value), _type(type), _name(name) {}

long QacIntValueFilter::filter(long* candidates, long count, const void* modelVar, QacZTRIntVarI* x) {
  QacSearchModelInterfaceI* mi = _evaluator ? _engine->getModelInterface() : nullptr;
  const double p = std::max(_randomProportion, _engine->getValueFilterRandomProportion());
  return filterCandidates(_engine, p, _minimise, _value, _type, candidates, count, [&](long v) {
    return mi ? mi->evalValue(_evaluator, modelVar, v) : eval(x, v);
  });
}

double QacDomainSizeEval::eval(QacGoalEngineState*, QacZTRIntVarI* x) { return static_cast<double>(x->getSize()); }
double QacDomainMinEval::eval(QacGoalEngineState*, QacZTRIntVarI* x) { return static_cast<double>(x->getMin()); }
double QacDomainMaxEval::eval(QacGoalEngineState*, QacZTRIntVarI* x) { return static_cast<double>(x->getMax()); }
double QacRegretOnMinEval::eval(QacGoalEngineState*, QacZTRIntVarI* x) {
  const long min = x->getMin();
  const long next = x->getNextHigher(min);
  return next > min ? static_cast<double>(next - min) : 0.0;
}
double QacRegretOnMaxEval::eval(QacGoalEngineState*, QacZTRIntVarI* x) {
  const long max = x->getMax();
  const long previous = x->getNextLower(max);
  return previous < max ? static_cast<double>(max - previous) : 0.0;
}

QacIntImpactEstimator* QacImpactEstimatorOf(QacGoalEngineState* engine) {
  QacStrategyManagerI* sm = engine->getStrategyManager();
  return sm ? sm->getImpactEstimator() : nullptr;
}

#define QAC_VAR_MEASURE(Eval, call)                                      \
  double Eval::eval(QacGoalEngineState* engine, QacZTRIntVarI* x) {      \
    QacIntImpactEstimator* estimator = QacImpactEstimatorOf(engine);                \
    return estimator ? estimator->call : 0.0;                            \
  }
QAC_VAR_MEASURE(QacVarImpactEval, getImpact(x))
QAC_VAR_MEASURE(QacVarSuccessRateEval, getSuccessRate(x))
QAC_VAR_MEASURE(QacVarLowerObjVariationEval, getLowerObjVariation(x))
QAC_VAR_MEASURE(QacVarUpperObjVariationEval, getUpperObjVariation(x))
QAC_VAR_MEASURE(QacVarDomainSuccessRateEval, getDomainSuccessRate(x))
QAC_VAR_MEASURE(QacVarDomainAvgImpactEval, getDomainAvgImpact(x))
QAC_VAR_MEASURE(QacVarExImpactEval, getOverallRest(x))
QAC_VAR_MEASURE(QacVarLowerBoundChangeEval, getOverallLowerBoundChange(x))
QAC_VAR_MEASURE(QacVarUpperBoundChangeEval, getOverallUpperBoundChange(x))
QAC_VAR_MEASURE(QacVarImpactOfLastBranchEval, getReductionEstimator()->getRelativeReduction(x->_searchIndex, x))
QAC_VAR_MEASURE(QacVarObservedDegreeEval, getObservedDegree(x))
QAC_VAR_MEASURE(QacVarActivityEval, getActivity(x))
QAC_VAR_MEASURE(QacVarExSuccessRateCompactEval, getOverallSuccessRateTimesDomSize(x))
QAC_VAR_MEASURE(QacVarExSuccessRateOverRangeEval, getExpectedSuccessRateOverRange(x, x->getMin(), x->getMax()))
QAC_VAR_MEASURE(QacVarExFailureRateOverRangeEval, getExpectedFailureRateOverRange(x, x->getMin(), x->getMax()))
QAC_VAR_MEASURE(QacVarExRestOverRangeEval, getExpectedRestOverRange(x, x->getMin(), x->getMax()))
#undef QAC_VAR_MEASURE

#define QAC_VALUE_MEASURE(Eval, call)                                          \
  double Eval::eval(QacGoalEngineState* engine, QacZTRIntVarI* x, long v) {    \
    QacIntImpactEstimator* estimator = QacImpactEstimatorOf(engine);                      \
    return estimator ? estimator->call : 0.0;                                  \
  }
QAC_VALUE_MEASURE(QacValueImpactEval, getImpact(x, v, 1))
QAC_VALUE_MEASURE(QacValueImpactWithRangeEval, getImpactWithRange(x, v))
QAC_VALUE_MEASURE(QacValueReductionEval, getReduction(x, v))
QAC_VALUE_MEASURE(QacValueSuccessRateEval, getSuccessRate(x, v))
QAC_VALUE_MEASURE(QacValueSuccessRateWithRangeEval, getSuccessRateWithRange(x, v))
QAC_VALUE_MEASURE(QacValueLocalImpactEval, getLocalImpact(x, v))
QAC_VALUE_MEASURE(QacValueLowerObjVariationEval, getLowerObjVariation(x, v))
QAC_VALUE_MEASURE(QacValueUpperObjVariationEval, getUpperObjVariation(x, v))
#undef QAC_VALUE_MEASURE

double QacDegreeEval::eval(QacGoalEngineState* engine, QacZTRIntVarI* x) {
  QacStrategyManagerI* sm = engine->getStrategyManager();
  return sm ? static_cast<double>(sm->getDegree(x->_searchIndex)) : 0.0;
}

double QacSizeOverDegreeEval::eval(QacGoalEngineState* engine, QacZTRIntVarI* x) {
  return static_cast<double>(x->getSize()) / QacDegreeEval::eval(engine, x);
}

double QacValuePruningEval::eval(QacGoalEngineState* engine, QacZTRIntVarI* x) {
  engine->getProber()->valuePruning(x);
  return 0.0;
}

double QacBoundPruningEval::eval(QacGoalEngineState* engine, QacZTRIntVarI* x) {
  engine->getProber()->boundPruning(x);
  return 0.0;
}

QacDichotomyFilterI::QacDichotomyFilterI(QacGoalEngineState* engine, long parameter, long minimise, double value,
                                         QorSelectionType type)
    : QacIntVarFilter(engine, nullptr, minimise, value, type, "Dichotomy"), _parameter(parameter) {}

double QacDichotomyFilterI::eval(QacZTRIntVarI* x) {
  _engine->getProber()->dichotomicPruning(x, _parameter);
  return 0.0;
}

QacVarLocalImpactFilterI::QacVarLocalImpactFilterI(QacGoalEngineState* engine, long parameter, long minimise,
                                                   double value, QorSelectionType type)
    : QacIntVarFilter(engine, nullptr, minimise, value, type, "VarLocalImpact"), _parameter(parameter) {}

double QacVarLocalImpactFilterI::eval(QacZTRIntVarI* x) {
  QacIntImpactEstimator* estimator = QacImpactEstimatorOf(_engine);
  return estimator ? estimator->getLocalVarImpact(x, _parameter) : 0.0;
}

QacMaxSizeVarEvaluatorFilterI::QacMaxSizeVarEvaluatorFilterI(QacGoalEngineState* engine, long parameter,
                                                             long minimise, double value, QorSelectionType type)
    : QacIntVarFilter(engine, nullptr, minimise, value, type, "MaxSizeVarEvaluator"), _parameter(parameter) {}

double QacMaxSizeVarEvaluatorFilterI::eval(QacZTRIntVarI* x) { return x->getSize() > _parameter ? 1.0 : 0.0; }

namespace {

// Keys and evaluations sorted by key, in the engine's allocator.
template <class K>
long sortedTable(QacGoalEngineState* engine, long n, const K* keys, const double* evaluations, K** outKeys,
                 double** outEvaluations) {
  std::vector<std::pair<K, double>> pairs;
  for (long i = 0; i < n; ++i) {
    bool seen = false;
    for (auto& p : pairs)
      if (p.first == keys[i]) seen = true;  // the first listing wins
    if (!seen) pairs.emplace_back(keys[i], evaluations[i]);
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const long m = static_cast<long>(pairs.size());
  *outKeys = static_cast<K*>(engine->getAllocator()->allocBlock(sizeof(K) * (m ? m : 1)));
  *outEvaluations = static_cast<double*>(engine->getAllocator()->allocBlock(sizeof(double) * (m ? m : 1)));
  for (long i = 0; i < m; ++i) {
    (*outKeys)[i] = pairs[i].first;
    (*outEvaluations)[i] = pairs[i].second;
  }
  return m;
}

template <class K>
const double* lookUp(const K* keys, const double* evaluations, long n, K key) {
  const K* at = std::lower_bound(keys, keys + n, key);
  return at != keys + n && *at == key ? evaluations + (at - keys) : nullptr;
}

}  // namespace

QacExplicitVarFilterI::QacExplicitVarFilterI(QacGoalEngineState* engine, QacZTRIntVarArray vars,
                                             const double* evaluations, long minimise, double value,
                                             QorSelectionType type)
    : QacIntVarFilter(engine, nullptr, minimise, value, type, "ExplicitVarEval") {
  const long n = vars._getSize();
  std::vector<uintptr_t> keys(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) keys[static_cast<size_t>(i)] = reinterpret_cast<uintptr_t>(vars[i]);
  _count = sortedTable(engine, n, keys.data(), evaluations, &_keys, &_evaluations);
}

double QacExplicitVarFilterI::eval(QacZTRIntVarI* x) {
  const double* e = lookUp(_keys, _evaluations, _count, reinterpret_cast<uintptr_t>(x));
  return e ? *e : 0.0;
}

long QacRandomVarFilterI::filter(long* candidates, long count, const void*, QacZTRIntVarArray) {
  return pickRandom(_engine, candidates, count);
}

long QacSymbolicVarFilterI::filter(long* candidates, long count, const void*, QacZTRIntVarArray vars) {
  QacStrategyManagerI* sm = _engine->getStrategyManager();
  if (!sm || count <= 0) return count;
  long best = -1;
  long group = 0;
  for (long i = 0; i < count; ++i) {
    const long s = sm->getValuation(vars[candidates[i]]);
    if (s > best) {
      std::swap(candidates[0], candidates[i]);
      group = 1;
      best = s;
    } else if (s == best) {
      std::swap(candidates[group++], candidates[i]);
    }
  }
  return group ? group : count;
}

QacExplicitValueFilterI::QacExplicitValueFilterI(QacGoalEngineState* engine, QacZTRIntArray values,
                                                 const double* evaluations, double defaultEvaluation, long minimise,
                                                 double value, QorSelectionType type)
    : QacIntValueFilter(engine, nullptr, minimise, value, type, "ExplicitValueEval"), _default(defaultEvaluation) {
  _count = sortedTable(engine, values._getSize(), values.getImpl(), evaluations, &_keys, &_evaluations);
}

double QacExplicitValueFilterI::eval(QacZTRIntVarI*, long v) {
  const double* e = lookUp(_keys, _evaluations, _count, v);
  return e ? *e : _default;
}

long QacRandomValueFilterI::filter(long* candidates, long count, const void*, QacZTRIntVarI*) {
  return pickRandom(_engine, candidates, count);
}

// First filters.
QacVarFirstFilterI::QacVarFirstFilterI(QacGoalEngineState* engine, QacZTRIntVarArray vars, const char* name)
    : _engine(engine), _vars(vars), _name(name) {
  const long n = vars._getSize();
  _index = static_cast<long*>(engine->getAllocator()->allocBlock(sizeof(long) * (n ? n : 1)));
  for (long i = 0; i < n; ++i) _index[i] = i;
}

void QacVarFirstFilterI::reset() {
  for (long i = 0, n = _vars._getSize(); i < n; ++i) _index[i] = i;
}

QacFixedFirstFilterI::QacFixedFirstFilterI(QacGoalEngineState* engine, QacZTRIntVarArray vars)
    : QacVarFirstFilterI(engine, vars, "QacFixedFirstFilter"), _vars_(vars._getSize()) {}

void QacFixedFirstFilterI::resetLastVar() {
  _lastVar = nullptr;
  _chosen = 0;
}

void QacFixedFirstFilterI::setChosenVar(QacZTRIntVarI* x) {
  if (!x) return;
  if (x == _lastVar) {
    ++_chosen;
  } else {
    _lastVar = x;
    _chosen = 1;
  }
}

long QacFixedFirstFilterI::regular(QacZTRIntVarI* excluded) {
  QacZTRIntVarI** vars = _vars.getImpl();
  long* index = _index;
  long e = _vars_;
  long excludedAt = -1;
  for (long i = 0; i < e;) {
    QacZTRIntVarI* x = vars[index[i]];
    if (x->isBound()) {
      std::swap(index[i], index[e - 1]);
      --e;
    } else {
      if (x == excluded) excludedAt = i;
      ++i;
    }
  }
  if (e != _vars_) {
    _engine->getManager()->saveValue(&_vars_);
    _vars_ = e;
  }
  if (excluded && e >= 2 && excludedAt >= 0) {
    std::swap(index[excludedAt], index[e - 1]);
    return e - 1;
  }
  return e;
}

long QacFixedFirstFilterI::filter() {
  const QacSearchParameters& p = _engine->getParameters();
  const long atLeast = p.IntVarEquilibriumAtLeast;
  const long atMost = p.IntVarEquilibriumAtMost;
  if ((atLeast > 1 || atMost < QacSearchParameters::IntMax) && _lastVar && !_lastVar->isBound()) {
    if (_chosen < atLeast) return 1;
    if (_chosen > atMost) return regular(_lastVar);
  }
  return regular(nullptr);
}

QacExplicitFirstFilterI::QacExplicitFirstFilterI(QacGoalEngineState* engine, QacZTRIntVarArray vars,
                                                 const double* order)
    : QacVarFirstFilterI(engine, vars, "QacExplicitFirstFilterI") {
  const long n = vars._getSize();
  std::vector<std::pair<long, double>> pairs;
  for (long i = 0; i < n; ++i) pairs.emplace_back(i, order[i]);
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  QacAllocator* a = engine->getAllocator();
  _sorted = static_cast<long*>(a->allocBlock(sizeof(long) * (n ? n : 1)));
  _order = static_cast<double*>(a->allocBlock(sizeof(double) * (n ? n : 1)));
  for (long i = 0; i < n; ++i) {
    _sorted[i] = pairs[static_cast<size_t>(i)].first;
    _order[i] = pairs[static_cast<size_t>(i)].second;
  }
}

long QacExplicitFirstFilterI::filter() {
  const long n = _vars._getSize();
  long at = _position;
  while (at < n && _vars[_sorted[at]]->isBound()) ++at;
  if (at == n) return 0;
  if (at != _position) {
    _engine->getManager()->saveValue(&_position);
    _position = at;
  }
  const double o = _order[at];
  long written = 0;
  for (long j = at; j < n && _order[j] == o; ++j)
    if (!_vars[_sorted[j]]->isBound()) _index[written++] = _sorted[j];
  return written;
}

// Builders.
namespace {
template <class F>
QacIntVarFilter* varFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type,
                           const char* name) {
  return QacNewPersistent<F>(e, e, nullptr, minimise, value, type, name);
}
}  // namespace

QacIntVarFilter* QacDomainSizeFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type) {
  return varFilter<QacDomainSizeFilterI>(e, minimise, value, type, "DomainSize");
}
QacIntVarFilter* QacDomainMinFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type) {
  return varFilter<QacDomainMinFilterI>(e, minimise, value, type, "DomainMin");
}
QacIntVarFilter* QacDomainMaxFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type) {
  return varFilter<QacDomainMaxFilterI>(e, minimise, value, type, "DomainMax");
}
QacIntVarFilter* QacRegretOnMinFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type) {
  return varFilter<QacRegretOnMinFilterI>(e, minimise, value, type, "RegretOnMin");
}
QacIntVarFilter* QacRegretOnMaxFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type) {
  return varFilter<QacRegretOnMaxFilterI>(e, minimise, value, type, "RegretOnMax");
}
QacIntVarFilter* QacDegreeFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type) {
  return varFilter<QacDegreeFilterI>(e, minimise, value, type, "Degree");
}
QacIntVarFilter* QacSizeOverDegreeFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type) {
  return varFilter<QacSizeOverDegreeFilterI>(e, minimise, value, type, "SizeOverDegree");
}
QacIntVarFilter* QacValuePruningFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type) {
  return varFilter<QacValuePruningFilterI>(e, minimise, value, type, "ValuePruning");
}
QacIntVarFilter* QacBoundPruningFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type) {
  return varFilter<QacBoundPruningFilterI>(e, minimise, value, type, "BoundPruning");
}
QacIntVarFilter* QacDichotomyFilter(QacGoalEngineState* e, long parameter, long minimise, double value,
                                    QorSelectionType type) {
  return QacNewPersistent<QacDichotomyFilterI>(e, e, parameter, minimise, value, type);
}
QacIntVarFilter* QacMaxSizeVarEvaluatorFilter(QacGoalEngineState* e, long parameter, long minimise, double value,
                                              QorSelectionType type) {
  return QacNewPersistent<QacMaxSizeVarEvaluatorFilterI>(e, e, parameter, minimise, value, type);
}
#define QAC_DEFINE_VAR_FILTER(Name)                                                                       \
  QacIntVarFilter* Qac##Name##Filter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type) { \
    return varFilter<Qac##Name##FilterI>(e, minimise, value, type, #Name);                                 \
  }
#define QAC_DEFINE_VALUE_FILTER(Name)                                                                        \
  QacIntValueFilter* Qac##Name##Filter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type) { \
    return QacNewPersistent<Qac##Name##FilterI>(e, e, nullptr, minimise, value, type, #Name);                  \
  }
QAC_IMPACT_FILTER_BUILDERS(QAC_DEFINE_VAR_FILTER, QAC_DEFINE_VALUE_FILTER)
#undef QAC_DEFINE_VAR_FILTER
#undef QAC_DEFINE_VALUE_FILTER
QacIntVarFilter* QacVarLocalImpactFilter(QacGoalEngineState* e, long parameter, long minimise, double value,
                                         QorSelectionType type) {
  return QacNewPersistent<QacVarLocalImpactFilterI>(e, e, parameter, minimise, value, type);
}
QacIntVarFilter* QacExplicitVarFilter(QacGoalEngineState* e, QacZTRIntVarArray vars, const double* evaluations,
                                      long minimise, double value, QorSelectionType type) {
  return QacNewPersistent<QacExplicitVarFilterI>(e, e, vars, evaluations, minimise, value, type);
}
QacIntVarFilter* QacRandomVarFilter(QacGoalEngineState* e) { return QacNewPersistent<QacRandomVarFilterI>(e, e); }
QacIntValueFilter* QacValueItselfFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type) {
  return QacNewPersistent<QacValueItselfFilterI>(e, e, nullptr, minimise, value, type, "ValueItself");
}
QacIntValueFilter* QacExplicitValueFilter(QacGoalEngineState* e, QacZTRIntArray values, const double* evaluations,
                                          double defaultEvaluation, long minimise, double value,
                                          QorSelectionType type) {
  return QacNewPersistent<QacExplicitValueFilterI>(e, e, values, evaluations, defaultEvaluation, minimise, value,
                                                   type);
}
QacIntValueFilter* QacRandomValueFilter(QacGoalEngineState* e) {
  return QacNewPersistent<QacRandomValueFilterI>(e, e);
}
QacVarFirstFilterI* QacFixedFirstFilter(QacGoalEngineState* e, QacZTRIntVarArray vars) {
  return QacNewPersistent<QacFixedFirstFilterI>(e, e, vars);
}
QacVarFirstFilterI* QacExplicitFirstFilter(QacGoalEngineState* e, QacZTRIntVarArray vars, const double* order) {
  return QacNewPersistent<QacExplicitFirstFilterI>(e, e, vars, order);
}
