#include "engine/search/inference/bound_disjunction.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/int_exp.h"

namespace {

long sizeOf(const QacZTRIntVarArray& a) { return a.getImpl() ? a._getSize() : 0; }

long* zeros(QacZTRManagerI* m, long n) {
  auto* a = static_cast<long*>(m->allocate(sizeof(long) * static_cast<size_t>(n > 0 ? n : 1)));
  for (long i = 0; i < n; ++i) a[i] = 0;
  return a;
}

// Restricts the disjunction's probe variable to its probe range; the
// accumulating form then records the bounds reached.
class QacProbeRangeGoalI : public QacZTRGoalI {
public:
  QacProbeRangeGoalI(QacZTRManagerI* m, QacBoundConstructiveDisjunction* d, bool accumulate, const char* text)
      : QacZTRGoalI(m), _d(d), _accumulate(accumulate), _text(text) {}
  QacZTRGoalI* execute() override {
    _d->restrictProbe();
    if (_accumulate) _d->accumulateBounds();
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, _text); }

private:
  QacBoundConstructiveDisjunction* _d;
  bool _accumulate;
  const char* _text;
};

class QacSetPutStateInDownFailI : public QacZTRGoalI {
public:
  QacSetPutStateInDownFailI(QacZTRManagerI* m, QacBoundConstructiveDisjunction* d, long index)
      : QacZTRGoalI(m), _d(d), _index(index) {}
  QacZTRGoalI* execute() override {
    _d->state = 2;
    _d->varToSet = _index;
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacSetPutStateInDownFail"); }

private:
  QacBoundConstructiveDisjunction* _d;
  long _index;
};

class QacSetPutStateInAdequateDownI : public QacZTRGoalI {
public:
  QacSetPutStateInAdequateDownI(QacZTRManagerI* m, QacBoundConstructiveDisjunction* d) : QacZTRGoalI(m), _d(d) {}
  QacZTRGoalI* execute() override {
    if (_d->state == 2)
      _d->state = 1;
    else if (_d->state == 0)
      _d->state = 3;
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacSetPutStateInAdequateDown"); }

private:
  QacBoundConstructiveDisjunction* _d;
};

}  // namespace

// ---------------------------------------------------------------------------
// Delta boxes

QacStoringDeltaBox::QacStoringDeltaBox(QacZTRManagerI* manager, long cap)
    : mins(zeros(manager, cap)), maxs(zeros(manager, cap)), indices(zeros(manager, cap)), capacity(cap),
      _manager(manager) {}

long QacStoringDeltaBox::getRank(long i, const long* array, long length) {
  for (long k = 0; k < length; ++k)
    if (array[k] == i) return k;
  return -1;
}

void QacStoringDeltaBox::addIndex(long i) {
  if (overflow || getRank(i) >= 0) return;
  if (size < capacity)
    indices[size++] = i;
  else
    overflow = 1;
}

void QacStoringDeltaBox::removeRank(long k) {
  --size;
  indices[k] = indices[size];
  mins[k] = mins[size];
  maxs[k] = maxs[size];
}

void QacStoringDeltaBox::initMinMaxFromDomains(const QacZTRIntVarArray& vars) {
  for (long k = 0; k < size; ++k) {
    mins[k] = vars[indices[k]]->getMin();
    maxs[k] = vars[indices[k]]->getMax();
  }
}

void QacStoringDeltaBox::copy(const QacStoringDeltaBox& other) {
  for (long k = 0; k < other.size; ++k) {
    indices[k] = other.indices[k];
    mins[k] = other.mins[k];
    maxs[k] = other.maxs[k];
  }
  size = other.size;
}

void QacStoringDeltaBox::computeUnionWithDomains(const QacZTRIntVarArray& vars) {
  for (long k = 0; k < size; ++k) {
    mins[k] = std::min(mins[k], vars[indices[k]]->getMin());
    maxs[k] = std::max(maxs[k], vars[indices[k]]->getMax());
  }
}

void QacStoringDeltaBox::computeUnionWithFullBox(const long* boxMin, const long* boxMax) {
  for (long k = 0; k < size; ++k) {
    mins[k] = std::min(mins[k], boxMin[indices[k]]);
    maxs[k] = std::max(maxs[k], boxMax[indices[k]]);
  }
}

void QacStoringDeltaBox::intersectIndicesAndComputeUnionWithDomains(const QacStoringDeltaBox& other,
                                                                    const QacZTRIntVarArray& vars) {
  for (long k = 0; k < size;) {
    if (other.getRank(indices[k]) < 0)
      removeRank(k);
    else
      ++k;
  }
  computeUnionWithDomains(vars);
}

bool QacStoringDeltaBox::intersectIndicesAndComputeUnion(const long* indexArray, long length,
                                                         const QacZTRIntVarArray& vars) {
  for (long k = 0; k < size;) {
    if (getRank(indices[k], indexArray, length) < 0)
      removeRank(k);
    else
      ++k;
  }
  computeUnionWithDomains(vars);
  return size == 0;
}

bool QacStoringDeltaBox::reducesDomains(const QacZTRIntVarArray& vars) {
  bool reduced = false;
  _manager->getQueue()->freeze();
  for (long k = 0; k < size; ++k) {
    QacZTRIntVarI* x = vars[indices[k]];
    if (x->getMin() < mins[k] || x->getMax() > maxs[k]) {
      x->setRange(mins[k], maxs[k]);
      reduced = true;
    }
  }
  _manager->getQueue()->unfreeze();
  return reduced;
}

// ---------------------------------------------------------------------------
// Notifier

void QacModifNotifierCtI::post() {
  for (long i = 0, n = sizeOf(vars); i < n; ++i)
    if (!vars[i]->isBound()) vars[i]->whenRange(new (_manager) QacModifNotifierDemonI(_manager, this, i));
}

void QacModifNotifierDemonI::display(std::ostream& out) const { out << "QacModifNotifierDemon"; }

// ---------------------------------------------------------------------------
// Disjunction

QacBoundConstructiveDisjunction::QacBoundConstructiveDisjunction(QacZTRManagerI* m, const QacZTRIntVarArray& v,
                                                                 long maxSize_, long slices, double maxCost,
                                                                 long autoMode_, long maxShave_)
    : vars(v), n(sizeOf(v)), maxSize(maxSize_), numberOfSlices(std::min(slices, maxSize_)), boxMin(zeros(m, n)),
      boxMax(zeros(m, n)), treated(zeros(m, n)), active(zeros(m, n)), resultBox(m, 8), notifierBox(m, 8),
      costRatio(std::min(maxCost, 10.0)), maxCostRatio(maxCost), autoMode(autoMode_), maxShave(maxShave_),
      _searchManager(m) {
  if (numberOfSlices > 1)
    sliceBounds = static_cast<double*>(m->allocate(sizeof(double) * static_cast<size_t>(numberOfSlices + 1)));
  notifier = new (m) QacModifNotifierCtI(m, vars, &notifierBox);
  shavingGoal = new (m) QacProbeRangeGoalI(m, this, false, "QacSetRangeShaving_StaticAlloc");
  accumulateGoal =
      new (m) QacProbeRangeGoalI(m, this, true, "setIntRangeAccumulateBoundsWithNotifierGoal_staticAlloc");
}

QacBoundConstructiveDisjunction* QacBoundConstructiveDisjunction::Create(QacZTRManagerI* m,
                                                                         const QacZTRIntVarArray& vars,
                                                                         const QacDynamicProbingParameters& p) {
  const double emphasis = p.RestartProofEmphasis == 0 ? 0.1 : p.RestartProofEmphasis;
  return new (m) QacBoundConstructiveDisjunction(m, vars, p.DynamicProbingMaxSize, p.DynamicProbingNumberOfSlices,
                                                 emphasis / p.DynamicProbingStrength, p.DynamicProbing == -1,
                                                 p.DynamicProbingMaxShave);
}

void QacBoundConstructiveDisjunction::restrictProbe() { vars[probeIndex]->setRange(probeMin, probeMax); }

bool QacBoundConstructiveDisjunction::probe(QacZTRGoalI* goal) {
  const bool found = _searchManager->solve(goal, 1);
  ++probeCount;
  // A probe's fail is not a search fail, unless the search was stopped.
  if (!found && !_searchManager->isStopped()) --_searchManager->_numberOfFails;
  return found;
}

bool QacBoundConstructiveDisjunction::computeBoxWithNotifier(long i, long lo, long hi) {
  notifierBox.reset();
  probeIndex = i, probeMin = lo, probeMax = hi;
  return probe(accumulateGoal);
}

void QacBoundConstructiveDisjunction::accumulateBounds() {
  switch (boxStatus) {
    case 3:
      if (notifierBox.overflow) {
        for (long k = 0; k < n; ++k) boxMin[k] = vars[k]->getMin(), boxMax[k] = vars[k]->getMax();
        boxStatus = 2;
      } else {
        notifierBox.initMinMaxFromDomains(vars);
        resultBox.copy(notifierBox);
        boxStatus = 1;
      }
      break;
    case 1:
      if (notifierBox.overflow)
        resultBox.computeUnionWithDomains(vars);
      else
        resultBox.intersectIndicesAndComputeUnionWithDomains(notifierBox, vars);
      break;
    case 2:
      if (notifierBox.overflow) {
        for (long k = 0; k < n; ++k)
          boxMin[k] = std::min(boxMin[k], vars[k]->getMin()), boxMax[k] = std::max(boxMax[k], vars[k]->getMax());
      } else {
        notifierBox.initMinMaxFromDomains(vars);
        resultBox.copy(notifierBox);
        resultBox.computeUnionWithFullBox(boxMin, boxMax);
        boxStatus = 1;
      }
      break;
    default: break;
  }
}

long QacBoundConstructiveDisjunction::setInBoxWithNotifier() {
  if (boxStatus == 1) {
    const long r = resultBox.reducesDomains(vars) ? 1 : 0;
    probeCount += r;
    return r;
  }
  if (boxStatus == 2) {
    bool reduced = false;
    _searchManager->getQueue()->freeze();
    for (long k = 0; k < n; ++k) {
      QacZTRIntVarI* x = vars[k];
      if (x->getMin() < boxMin[k] || x->getMax() > boxMax[k]) {
        x->setRange(boxMin[k], boxMax[k]);
        reduced = true;
      }
    }
    _searchManager->getQueue()->unfreeze();
    ++probeCount;
    return reduced ? 1 : 0;
  }
  _searchManager->fail();
}

long QacBoundConstructiveDisjunction::consDisjVar(long i) {
  QacZTRIntVarI* x = vars[i];
  boxStatus = 3;
  resultBox.reset();
  notifier->active = 1;
  const long max = x->getMax();
  bool mayReduce, someFailed;
  if (computeBoxWithNotifier(i, max, max)) {
    mayReduce = !(boxStatus == 1 && resultBox.size <= 1);
    someFailed = false;
  } else {
    mayReduce = someFailed = true;
  }
  for (long v = x->getMin(); v < max;) {
    if (computeBoxWithNotifier(i, v, v)) {
      if (boxStatus == 1 && resultBox.size <= 1) mayReduce = false;
      if (!mayReduce && !someFailed) {
        notifier->active = 0;
        return 0;
      }
    } else {
      someFailed = true;
    }
    const long next = x->getNextHigher(v);
    if (next == v) break;
    v = next;
  }
  notifier->active = 0;
  return setInBoxWithNotifier();
}

void QacBoundConstructiveDisjunction::computeSlices(QacZTRIntVarI* x) {
  const double lo = static_cast<double>(x->getMin());
  const double hi = static_cast<double>(x->getMax());
  sliceBounds[0] = lo;
  sliceBounds[numberOfSlices] = hi;
  for (long j = 1; j < numberOfSlices; ++j)
    sliceBounds[j] = lo + static_cast<double>(j) * (hi - lo) / static_cast<double>(numberOfSlices);
}

long QacBoundConstructiveDisjunction::consDisjVarSlice(long i) {
  QacZTRIntVarI* x = vars[i];
  const long k = numberOfSlices;
  boxStatus = 3;
  resultBox.reset();
  notifier->active = 1;
  computeSlices(x);
  const double* c = sliceBounds;
  auto sliceLow = [&](long j) { return static_cast<long>(std::ceil(c[j])); };
  auto sliceHigh = [&](long j) {
    if (j == k - 1) return static_cast<long>(std::floor(c[k]));
    return std::floor(c[j + 1]) == c[j + 1] ? static_cast<long>(c[j + 1]) - 1 : static_cast<long>(std::floor(c[j + 1]));
  };
  bool mayReduce, someFailed, endFailed = false;
  if (computeBoxWithNotifier(i, sliceLow(k - 1), sliceHigh(k - 1))) {
    mayReduce = boxStatus != 1 || resultBox.size > 1;
    someFailed = false;
  } else {
    mayReduce = someFailed = endFailed = true;
  }
  for (long j = 0; j <= k - 2; ++j) {
    if (j > 0 && !someFailed && !mayReduce) {
      notifier->active = 0;
      return 0;
    }
    const long lo = sliceLow(j), hi = sliceHigh(j);
    if (lo > hi) continue;
    if (computeBoxWithNotifier(i, lo, hi)) {
      if (boxStatus == 1 && resultBox.size <= 1) mayReduce = false;
    } else {
      someFailed = true;
      if (j == 0) endFailed = true;
    }
  }
  notifier->active = 0;
  const long r = setInBoxWithNotifier();
  if (r && !x->isBound()) {
    if (x->getSize() <= maxSize)
      consDisjVar(i);
    else if (endFailed && maxShave > 0)
      shave(i);
  }
  return r;
}

long QacBoundConstructiveDisjunction::shave(long i) {
  if (maxShave < 1) return 0;
  QacZTRIntVarI* x = vars[i];
  bool changed = false;
  double w = (static_cast<double>(x->getMax()) - static_cast<double>(x->getMin())) / static_cast<double>(numberOfSlices);
  for (;;) {
    double lo = static_cast<double>(x->getMin());
    double hi = static_cast<double>(x->getMax());
    long lowProbes = 0, highProbes = 0, lowFails = 0, highFails = 0;
    bool ended = false;
    // Low side.
    for (;;) {
      probeIndex = i, probeMin = static_cast<long>(lo), probeMax = static_cast<long>(std::floor(lo + w));
      ++lowProbes;
      if (probe(shavingGoal)) break;
      lo = std::floor(lo + w) + 1;
      changed = true;
      ++lowFails;
      if (hi <= lo) {
        x->setRange(static_cast<long>(lo), static_cast<long>(hi));
        ended = true;
        break;
      }
      if (lowFails > maxShave) break;
    }
    // High side.
    if (!ended) {
      for (;;) {
        probeIndex = i, probeMin = static_cast<long>(std::ceil(hi - w)), probeMax = static_cast<long>(hi);
        ++highProbes;
        if (probe(shavingGoal)) break;
        hi = std::ceil(hi - w) - 1;
        changed = true;
        ++highFails;
        if (hi <= lo) {
          x->setRange(static_cast<long>(lo), static_cast<long>(hi));
          ended = true;
          break;
        }
        if (highFails > maxShave) break;
      }
    }
    if (!ended) x->setRange(static_cast<long>(lo), static_cast<long>(hi));
    ++probeCount;
    if (ended || !(w > 1) || lowProbes > maxShave || highProbes > maxShave) break;
    w /= 3;
  }
  return changed ? 1 : 0;
}

bool QacBoundConstructiveDisjunction::shouldExecute() {
  if (state == 0) {
    ++failedRuns;
    return true;
  }
  totalSize = 0;
  double b = static_cast<double>(_manager->getOrCount() - lastRunCount);
  if (b <= 1) return state == 1;
  for (long i = 0; i < n && b > 1; ++i) {
    QacZTRIntVarI* x = vars[i];
    if (x->isBound()) continue;
    const long m = std::min(x->getSize(), maxSize);
    if (autoMode) {
      totalSize += m;
      b -= static_cast<double>(m) * probesPerUnit * costRatio;
    } else {
      b -= static_cast<double>(m) * maxCostRatio;
    }
  }
  if (b > 1) {
    failedRuns = 0;
    probeCount = 0;
    state = 5;
    return true;
  }
  return state == 1;
}

void QacBoundConstructiveDisjunction::execute() {
  if (state != 0)
    for (long i = 0; i < n; ++i) active[i] = 1;
  state = 0;
  for (long i = 0; i < n; ++i) treated[i] = 0;
  for (long s = 2; s <= maxSize; s *= 2)
    for (long i = 0; i < n; ++i) {
      if (treated[i] || !active[i] || vars[i]->isBound() || vars[i]->getSize() > s) continue;
      varToSet = i;
      if (!consDisjVar(i)) active[i] = 0;
      treated[i] = 1;
    }
  if (numberOfSlices > 1)
    for (long i = 0; i < n; ++i) {
      if (treated[i] || !active[i] || vars[i]->isBound()) continue;
      varToSet = i;
      if (!consDisjVarSlice(i)) active[i] = 0;
      treated[i] = 1;
    }
  if (autoMode) adaptParameters();
  state = 4;
  lastRunCount = _manager ? _manager->getOrCount() : 0;
}

void QacBoundConstructiveDisjunction::adaptParameters() {
  const double ratio = totalSize >= 1 ? static_cast<double>(probeCount) / static_cast<double>(totalSize)
                                      : static_cast<double>(probeCount);
  probesPerUnit = std::clamp((2 * probesPerUnit + ratio) / 3, 1.0, 1000.0);
  if (static_cast<double>(failedRuns) > std::log2(static_cast<double>(probeCount) + 1))
    costRatio = (costRatio + 1) / 2;
  else
    costRatio = std::min(1.2 * costRatio, maxCostRatio);
}

void QacBoundConstructiveDisjunction::beforeRestart() {
  state = 4;
  _searchManager->addSilent(notifier);
}

void QacBoundConstructiveDisjunction::hasBeenAddedTo(QacStrongInferenceManager* manager) {
  lastRunCount = manager->getOrCount();
}

long QacBoundConstructiveDisjunction::getVarToSet() const {
  if ((state == 0 || state == 2) && varToSet >= 0 && varToSet < n && !vars[varToSet]->isBound()) return varToSet;
  return -1;
}

QacZTRGoalI* QacBoundConstructiveDisjunction::setPutStateInDownFail(long index) {
  return new (_searchManager) QacSetPutStateInDownFailI(_searchManager, this, index);
}

QacZTRGoalI* QacBoundConstructiveDisjunction::setPutStateInAdequateDown() {
  return new (_searchManager) QacSetPutStateInAdequateDownI(_searchManager, this);
}
