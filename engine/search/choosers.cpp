#include "engine/search/choosers.h"

#include <cmath>
#include <utility>

#include "engine/core/base/exception.h"
#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/msort.h"
#include "engine/core/util/random.h"
#include "engine/core/vars/int_exp.h"
#include "engine/model/errors/reporter.h"
#include "engine/search/engine_state.h"
#include "engine/search/filters.h"
#include "engine/search/impact/impact_estimator.h"
#include "engine/search/int_goals.h"

namespace {
template <class T>
void copyChain(QacZTRExtArray<T>& to, const QacZTRExtArray<T>& from) {
  long capacity = 1;
  while (capacity < from.getSize()) capacity <<= 1;
  to.reallocToSize(capacity);
  for (long i = 0; i < from.getSize(); ++i) to.add(from[i]);
}
}  // namespace

QacVarChooserI::QacVarChooserI(QacGoalEngineState* engine, QacZTRIntVarArray vars)
    : _engine(engine), _modelArray(nullptr), _vars(vars), _userChooser(nullptr), _first(nullptr),
      _chain(engine->getAllocator()) {}

QacVarChooserI::QacVarChooserI(QacGoalEngineState* engine, const void* modelArray, QacZTRIntVarArray vars,
                               void* userChooser)
    : _engine(engine), _modelArray(modelArray), _vars(vars), _userChooser(userChooser), _first(nullptr),
      _chain(engine->getAllocator()) {}

QacVarChooserI::QacVarChooserI(QacGoalEngineState* engine, const void* modelArray, QacZTRIntVarArray vars,
                               QacVarFirstFilterI* first, const QacZTRExtArray<QacIntVarFilter*>& chain)
    : _engine(engine), _modelArray(modelArray), _vars(vars), _userChooser(nullptr), _first(first),
      _chain(engine->getAllocator()) {
  copyChain(_chain, chain);
}

void QacVarChooserI::resetLastVar() {
  if (_first) _first->resetLastVar();
}

bool QacVarChooserI::allBound() const {
  for (long i = 0, n = _vars._getSize(); i < n; ++i)
    if (!_vars[i]->isBound()) return false;
  return true;
}

long QacVarChooserI::select() {
  if (_userChooser) return selectByUser();
  long k = _first->filter();
  if (k <= 0) return -1;
  long* index = _first->getIndexArray();
  long answer = -1;
  if (k == 1) {
    answer = index[0];
  } else {
    if (_engine->getParameters().RankVarSymbolicFirst == 1) {
      QacSymbolicVarFilterI symbolic(_engine);
      k = symbolic.filter(index, k, _modelArray, _vars);
    }
    for (long f = 0; k > 1 && f < _chain.getSize(); ++f) k = _chain[f]->filter(index, k, _modelArray, _vars);
    if (k <= 0) return -1;
    answer = index[0];
    for (long i = 1; i < k; ++i)
      if (index[i] < answer) answer = index[i];
  }
  _first->setChosenVar(_vars[answer]);
  return answer;
}

// A model's chooser is checked: its answer must be a position of the
// array, and -1 only once every variable is fixed.
long QacVarChooserI::selectByUser() {
  if (allBound()) return -1;
  QacSearchModelInterfaceI* mi = _engine->getModelInterface();
  for (;;) {
    const long m = mi->getSize(_modelArray);
    const long i = mi->chooseVar(_userChooser, _modelArray);
    if (i < -1 || i >= m) throw QacLaErrorReporter::exceptionIntVarChooserOutOfRange(i, m);
    if (i == -1) {
      if (allBound()) return -1;
      throw QacLaErrorReporter::exceptionIntVarChooserUnfixedVariables();
    }
    QacZTRIntVarI* x = mi->getIntVarFromModel(mi->getModelVar(_modelArray, i));
    if (x && !x->isBound()) return i;
  }
}

// Direct choosers.
QacDirectVarChooser::QacDirectVarChooser(QacGoalEngineState* engine, QacZTRIntVarArray vars, double tolerance,
                                         long randomTieBreak, const char* name)
    : QacVarChooserI(engine, vars), _randomTieBreak(randomTieBreak), _tolerance(tolerance), _name(name) {
  const long n = vars._getSize();
  _entries = static_cast<Entry*>(engine->getAllocator()->allocBlock(sizeof(Entry) * (n ? n : 1)));
  for (long i = 0; i < n; ++i) _entries[i] = {i, 0.0};
  _right = n;
  _left = 0;
  _windowEnd = n;
  const QacSearchParameters& p = engine->getParameters();
  if (n < p.VarChooserBlockThreshold) {
    _lowerWindow = _upperWindow = QacSearchParameters::IntMax;
  } else {
    const double s = std::floor(std::sqrt(static_cast<double>(n)));
    _lowerWindow = static_cast<long>(p.VarChooserBlockRange * s);
    _upperWindow = static_cast<long>((p.VarChooserBlockRange + 1) * s);
  }
}

long QacDirectVarChooser::tieBreak(long from, long to, double best) {
  long moved = 0;
  for (long j = from; j < to; ++j)
    if (_entries[j].evaluation <= best + _tolerance) std::swap(_entries[from + moved++], _entries[j]);
  if (moved == 1) return _entries[from].position;
  if (!_randomTieBreak) {
    long answer = _entries[from].position;
    for (long j = from + 1; j < from + moved; ++j) answer = std::min(answer, _entries[j].position);
    return answer;
  }
  const long j = static_cast<long>(_engine->getRandom()->getInt(static_cast<uint64_t>(moved)));
  std::swap(_entries[from], _entries[from + j]);
  return _entries[from].position;
}

namespace {
int byEvaluation(const void* a, const void* b) {
  const double x = static_cast<const double*>(a)[1];
  const double y = static_cast<const double*>(b)[1];
  return x < y ? -1 : (x > y ? 1 : 0);
}
}  // namespace

long QacDirectVarChooser::select() {
  QacZTRManagerI* m = _engine->getManager();
  QacZTRIntVarI** vars = _vars.getImpl();
  const long w = _windowEnd - _left;
  if (_lowerWindow <= w && w <= _upperWindow) {
    long boundary = _left;
    double best = 0;
    bool any = false;
    for (long j = _left; j < _windowEnd; ++j) {
      QacZTRIntVarI* x = vars[_entries[j].position];
      if (x->isBound()) {
        std::swap(_entries[j], _entries[boundary++]);
      } else {
        const double e = eval(x);
        _entries[j].evaluation = e;
        if (!any || e < best) best = e;
        any = true;
      }
    }
    if (boundary != _left) {
      m->saveValue(&_left);
      _left = boundary;
    }
    if (any) return tieBreak(_left, _windowEnd, best);
  }
  long boundary = _right;
  double best = 0;
  bool any = false;
  for (long j = _left; j < boundary;) {
    QacZTRIntVarI* x = vars[_entries[j].position];
    if (x->isBound()) {
      std::swap(_entries[j], _entries[--boundary]);
    } else {
      const double e = eval(x);
      _entries[j].evaluation = e;
      if (!any || e < best) best = e;
      any = true;
      ++j;
    }
  }
  if (!any) return -1;
  const long c = boundary - _left;
  if (boundary != _right) {
    m->saveValue(&_right);
    _right = boundary;
  }
  if (c > _upperWindow) {
    QacSeparate(_entries + _left, static_cast<uint64_t>(c), sizeof(Entry), byEvaluation,
                static_cast<uint64_t>(_upperWindow));
    _windowEnd = _left + _upperWindow;
  } else {
    _windowEnd = _right;
  }
  return tieBreak(_left, _windowEnd, best);
}

double QacDirectSizeEval::eval(QacZTRIntVarI* x) { return static_cast<double>(x->getSize()); }
double QacDirectMinEval::eval(QacZTRIntVarI* x) { return static_cast<double>(x->getMin()); }
double QacDirectMaxEval::eval(QacZTRIntVarI* x) { return -static_cast<double>(x->getMax()); }

QacVarChooserI* QacDirectDomainSizeVarChooser(QacGoalEngineState* e, QacZTRIntVarArray vars, double tolerance,
                                              long randomTieBreak) {
  return QacNewPersistent<QacDirectDomainSizeVarChooserI>(e, e, vars, tolerance, randomTieBreak,
                                                          "DirectDomainSizeVarChooser");
}
QacVarChooserI* QacDirectDomainMinVarChooser(QacGoalEngineState* e, QacZTRIntVarArray vars, double tolerance,
                                             long randomTieBreak) {
  return QacNewPersistent<QacDirectDomainMinVarChooserI>(e, e, vars, tolerance, randomTieBreak,
                                                         "DirectDomainMinVarChooser");
}
QacVarChooserI* QacDirectDomainMaxVarChooser(QacGoalEngineState* e, QacZTRIntVarArray vars, double tolerance,
                                             long randomTieBreak) {
  return QacNewPersistent<QacDirectDomainMaxVarChooserI>(e, e, vars, tolerance, randomTieBreak,
                                                         "DirectDomainMaxVarChooser");
}

double QacDirectMeasureEval(QacGoalEngineState* engine, QacDirectMeasure measure, QacZTRIntVarI* x) {
  QacIntImpactEstimator* estimator = QacImpactEstimatorOf(engine);
  if (!estimator) return 0.0;
  switch (measure) {
    case QacDirectMeasure::Impact: return estimator->getImpact(x);
    case QacDirectMeasure::DomainSuccessRate: return estimator->getDomainSuccessRate(x);
    case QacDirectMeasure::LowerObjVariation: return estimator->getLowerObjVariation(x);
    case QacDirectMeasure::UpperObjVariation: return estimator->getUpperObjVariation(x);
  }
  return 0.0;
}

double QacRangeMeasureEval(QacGoalEngineState* engine, QacRangeMeasure measure, QacZTRIntVarI* x, long low,
                           long high) {
  const QacIntImpactEstimator* estimator = QacImpactEstimatorOf(engine);
  if (!estimator) return 0.0;
  switch (measure) {
    case QacRangeMeasure::SuccessRate: return estimator->getExpectedSuccessRateOverRange(x, low, high);
    case QacRangeMeasure::Rest: return estimator->getExpectedRestOverRange(x, low, high);
    case QacRangeMeasure::LowerBoundChange: return estimator->getExpectedLoweBoundChangeOverRange(x, low, high);
    case QacRangeMeasure::UpperBoundChange: return estimator->getExpectedUpperBoundChangeOverRange(x, low, high);
  }
  return 0.0;
}

#define QAC_DEFINE_DIRECT_CHOOSER(Name)                                                                          \
  QacVarChooserI* Qac##Name(QacGoalEngineState* e, QacZTRIntVarArray vars, double tolerance, long randomTieBreak) { \
    return QacNewPersistent<Qac##Name##I>(e, e, vars, tolerance, randomTieBreak, #Name);                            \
  }
QAC_DIRECT_MEASURE_CHOOSERS(QAC_DEFINE_DIRECT_CHOOSER)
#undef QAC_DEFINE_DIRECT_CHOOSER

// Value chooser.
QacValueChooserI::QacValueChooserI(QacGoalEngineState* engine, QacZTRIntVarArray vars)
    : _engine(engine), _modelArray(nullptr), _vars(vars), _userChooser(nullptr), _chain(engine->getAllocator()) {}

QacValueChooserI::QacValueChooserI(QacGoalEngineState* engine, const void* modelArray, QacZTRIntVarArray vars,
                                   void* userChooser)
    : _engine(engine), _modelArray(modelArray), _vars(vars), _userChooser(userChooser),
      _chain(engine->getAllocator()) {}

QacValueChooserI::QacValueChooserI(QacGoalEngineState* engine, const void* modelArray, QacZTRIntVarArray vars,
                                   const QacZTRExtArray<QacIntValueFilter*>& chain)
    : _engine(engine), _modelArray(modelArray), _vars(vars), _userChooser(nullptr), _chain(engine->getAllocator()) {
  copyChain(_chain, chain);
}

long QacValueChooserI::select(long position) {
  QacZTRIntVarI* x = _vars[position];
  if (_userChooser) {
    if (x->isBound()) return x->getMin();
    const long v = _engine->getModelInterface()->chooseValue(_userChooser, _modelArray, position);
    if (!x->isInDomain(v)) throw QacLaErrorReporter::exceptionIntValueChooserOutOfDomain(v);
    return v;
  }
  if (_chain.getSize() == 0) return x->getMin();
  long count = 0;
  long* values = _engine->getDomainValues(x, &count);
  const void* modelVar = nullptr;
  QacSearchModelInterfaceI* mi = _engine->getModelInterface();
  if (_modelArray && mi) modelVar = mi->getModelVar(_modelArray, position);
  for (long f = 0; count > 1 && f < _chain.getSize(); ++f) count = _chain[f]->filter(values, count, modelVar, x);
  if (count <= 1) return values[0];
  long best = values[0];
  for (long i = 1; i < count; ++i) best = std::min(best, values[i]);
  return best;
}

// Splitter.
long QacIntVarSplitter::getMidBisectValue(const QacZTRIntVarI* x) {
  const long min = x->getMin(), max = x->getMax();
  const long size = x->getSize();
  if (size == 2) {
    const unsigned long a = min < 0 ? -static_cast<unsigned long>(min) : min;
    const unsigned long b = max < 0 ? -static_cast<unsigned long>(max) : max;
    return a < b ? min : max;
  }
  if (size == 3) return x->getNextHigher(min);
  return static_cast<long>((static_cast<__int128>(min) + max) / 2);
}

long QacIntVarSplitter::getSqrtBisectValue(const QacZTRIntVarI* x) {
  const long min = x->getMin(), max = x->getMax();
  const long d = static_cast<long>(std::floor(std::sqrt(static_cast<double>(max) - static_cast<double>(min) + 1)));
  if (min >= 0) return min + d;
  if (max > 0) return 0;
  return max - d;
}

long QacIntVarSplitter::bisectValueArrangement(const QacZTRIntVarI* x, long v) {
  if (x->getSize() > 2) {
    if (v == x->getMin()) return v + 1;
    if (v == x->getMax()) return v - 1;
  }
  return v;
}

QacZTRGoalI* QacIntVarSplitter::getSplitGoal(QacZTRIntVarI* x, long v, long lowFirst) {
  if (_engine->getParameters().IntVarBoundDarting != 1) {
    if (lowFirst) return QacOr(QacSetMaxLeft(x, v), QacSetMinRight(x, v + 1));
    return QacOr(QacSetMinLeft(x, v), QacSetMaxRight(x, v - 1));
  }
  QacZTRGoalI* rest = lowFirst ? QacOr(QacSetMaxLeft(x, v - 1), QacSetMinRight(x, v + 1))
                               : QacOr(QacSetMinLeft(x, v + 1), QacSetMaxRight(x, v - 1));
  return QacOr(QacSetValue(x, v), QacAnd(QacRemoveValue(x, v), rest));
}

QacZTRGoalI* QacIntVarSplitter::getGoal(QacZTRIntVarI* x) {
  const QacSearchParameters& p = _engine->getParameters();
  const long t = p.IntVarBoundThreshold;
  const long size = x->getSize();
  if (t >= QacSearchParameters::IntMax || size < t) return nullptr;
  const double limit = static_cast<double>(t) * static_cast<double>(p.IntVarBoundRangeFactor);
  const double width = static_cast<double>(x->getMax()) - static_cast<double>(x->getMin()) + 1;
  long v;
  long lowFirst;
  if (static_cast<double>(size) < limit && width < limit) {
    if (isSymbolic(x)) return nullptr;
    v = bisectValueArrangement(x, getMidBisectValue(x));
    if (p.IntVarBoundBranchTowardsZero == 1) {
      lowFirst = v > 0;
    } else {
      const double a = evalRange(x, x->getMin(), v - 1);
      const double b = evalRange(x, v + 1, x->getMax());
      lowFirst = std::fabs(a - b) < 1e-6 ? _engine->getRandomNum() < 0.5 : a < b;
    }
  } else {
    v = bisectValueArrangement(x, getSqrtBisectValue(x));
    lowFirst = v > 0;
  }
  return getSplitGoal(x, v, lowFirst);
}
