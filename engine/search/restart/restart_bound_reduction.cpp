// Adaptive bound reduction: under the constraints every improving solution
// must meet, probe how far chosen variables' bounds can move without
// propagation failing, and keep the narrowed ranges for every later dive.
#include <algorithm>
#include <ostream>

#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/impact/impact_estimator.h"
#include "engine/search/impact/impact_records.h"
#include "engine/search/restart/restart_goals.h"
#include "engine/search/restart/restart_search.h"

using Status = QacRestartSearch::Status;
using S = QacRestartSearch;

namespace {

constexpr long LargeDomain = 499;
constexpr long ImpactCandidates = 20;
constexpr long EnoughReductions = 9;

class QacAdaptiveBoundReductionGoalI : public QacZTRGoalI {
public:
  QacAdaptiveBoundReductionGoalI(QacZTRManagerI* m, QacRestartSearch* search, S::AdaptiveBoundReduction* reduction)
      : QacZTRGoalI(m), _search(search), _reduction(reduction) {}
  QacZTRGoalI* execute() override {
    _search->imposeForImprovingBestSolution();
    _reduction->tightenVariables();
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacAdaptiveBoundReductionGoal"); }

private:
  QacRestartSearch* _search;
  S::AdaptiveBoundReduction* _reduction;
};

}  // namespace

S::AdaptiveBoundReduction::AdaptiveBoundReduction(QacRestartSearch* search)
    : PlugIn(search, "AdaptiveBoundReduction"), _rangeIndex(search->getHost()->getSolveAllocator()),
      _ranges(search->getHost()->getSolveAllocator()), _candidates(search->getHost()->getSolveAllocator()) {}

bool S::AdaptiveBoundReduction::isActive() { return _search->params().IntegerAdaptiveBoundReduction == 1; }

void S::AdaptiveBoundReduction::initialize(long fails) {
  _rangeIndex.clear();
  _ranges.clear();
  _candidates.clear();
  _unaryConflictsSeen = _varsReduced = _reductionsThisPass = 0;
  _failsAtReference = fails;
}

Status S::AdaptiveBoundReduction::operate() {
  if (!isActive()) return limitReached;
  QacZTRManagerI* m = _search->getManager();
  m->solve(new (m) QacAdaptiveBoundReductionGoalI(m, _search, this), 1);
  return limitReached;
}

void S::AdaptiveBoundReduction::tightenVariables() {
  _reductionsThisPass = 0;
  tightenVarHavingLargeDomain();
  tightenVarHavingUnaryConflicts();
  if (_reductionsThisPass <= EnoughReductions) tightenVarWithImpact();
}

S::AdaptiveBoundReduction::Range* S::AdaptiveBoundReduction::findRange(const QacZTRIntVarI* var) {
  const long p = _search->getPosition(var);
  if (p < 0 || p >= _rangeIndex.getSize() || _rangeIndex[p] < 0) return nullptr;
  return &_ranges[_rangeIndex[p]];
}

S::AdaptiveBoundReduction::Range* S::AdaptiveBoundReduction::getRange(QacZTRIntVarI* var) {
  if (Range* r = findRange(var)) return r;
  const long p = _search->getPosition(var);
  _ranges.add(Range{var, var->getMin(), var->getMax(), 0});
  if (p >= 0) {
    _rangeIndex.useIndex(p, -1);
    _rangeIndex[p] = _ranges.getSize() - 1;
  }
  return &_ranges[_ranges.getSize() - 1];
}

void S::AdaptiveBoundReduction::tighten(QacZTRIntVarI* var, long conflictCount) {
  Range* r = getRange(var);
  ++_varOperations;
  const long lo = increaseMin(var);
  const long hi = reduceMax(var);
  // getRange may not move the records: r stays valid.
  if (lo > r->lo || hi < r->hi) {
    ++_varsReduced;
    ++_reductionsThisPass;
    r->lo = std::max(r->lo, lo);
    r->hi = std::min(r->hi, hi);
    r->conflictCount = conflictCount;
  }
}

bool S::AdaptiveBoundReduction::probe(QacZTRIntVarI* var, long a, long b) {
  QacZTRManagerI* m = _search->getManager();
  return m->solve(QacFixVarRange(m, var, a, b), 1);
}

long S::AdaptiveBoundReduction::increaseMin(QacZTRIntVarI* var) {
  const long m = var->getMin(), M = var->getMax();
  long lo = m, hi = M;
  long mid = M == m + 1 ? m : (m + M) / 2;
  long end;
  for (;;) {
    if (!(mid > lo)) {
      end = mid;
      break;
    }
    if (probe(var, lo, mid)) {
      if (mid == lo + 1) {
        end = lo;
        break;
      }
      hi = mid;
      mid = (lo + mid) / 2;
    } else {
      lo = mid + 1;
      mid = hi;
    }
  }
  const long maxProbe = _search->params().IntegerABRMaxProbe;
  if (maxProbe <= 0 || lo > end) return lo;
  long v = lo;
  for (long k = 0; k < maxProbe && v <= end; ++k, ++v)
    if (probe(var, v, v)) return v;
  return v;
}

long S::AdaptiveBoundReduction::reduceMax(QacZTRIntVarI* var) {
  const long m = var->getMin(), M = var->getMax();
  long lo = m, hi = M;
  long mid = M == m + 1 ? m + 1 : (m + M) / 2;
  long end;
  for (;;) {
    if (!(mid < hi)) {
      end = mid;
      break;
    }
    if (probe(var, mid, hi)) {
      if (mid + 1 == hi) {
        end = hi;
        break;
      }
      lo = mid;
      mid = (hi + mid) / 2;
    } else {
      hi = mid - 1;
      mid = lo;
    }
  }
  const long maxProbe = _search->params().IntegerABRMaxProbe;
  if (maxProbe <= 0 || hi < end) return hi;
  long v = hi;
  for (long k = 0; k < maxProbe && v >= end; ++k, --v)
    if (probe(var, v, v)) return v;
  return v;
}

void S::AdaptiveBoundReduction::tightenVarHavingLargeDomain() {
  const QacZTRIntVarArray vars = _search->getVariables();
  for (long i = 0; i < _search->getNbVar(); ++i) {
    QacZTRIntVarI* x = vars[i];
    if (!findRange(x) && x->getSize() > LargeDomain) tighten(x, 0);
  }
}

// Unary conflicts come from the conflict aggregator, which the restart
// search does not keep: nothing to read.
void S::AdaptiveBoundReduction::tightenVarHavingUnaryConflicts() {}

int S::AdaptiveBoundReduction::CompareABRVarInfo(const void* a, const void* b) {
  const double x = static_cast<const Candidate*>(a)->score, y = static_cast<const Candidate*>(b)->score;
  return x < y ? -1 : (x > y ? 1 : 0);
}

void S::AdaptiveBoundReduction::tightenVarWithImpact() {
  QacIntImpactEstimator* estimator = _search->getImpactEstimator();
  if (!estimator) return;
  const long minBranch = _search->params().IntegerABRMinBranch;
  _candidates.clear();
  const QacZTRIntVarArray vars = _search->getVariables();
  for (long i = 0; i < _search->getNbVar(); ++i) {
    QacZTRIntVarI* x = vars[i];
    if (findRange(x)) continue;
    const QacIntVarImpact* impact = estimator->getVarImpact(x);
    if (!impact) continue;
    const double score = (impact->_nbBranches < minBranch ? 1.0 : 0.0) + impact->getSuccessRate();
    _candidates.add(Candidate{x, score});
  }
  const long k = std::min(_candidates.getSize(), ImpactCandidates);
  Candidate* first = _candidates.getData();
  std::partial_sort(first, first + k, first + _candidates.getSize(),
                    [](const Candidate& a, const Candidate& b) { return CompareABRVarInfo(&a, &b) < 0; });
  for (long i = 0; i < k; ++i) tighten(_candidates[i].var, 0);
}

void S::AdaptiveBoundReduction::imposeBounds() {
  for (long i = 0; i < _ranges.getSize(); ++i) _ranges[i].var->setRange(_ranges[i].lo, _ranges[i].hi);
}

long S::AdaptiveBoundReduction::computeNumDomainReductions() const {
  long n = 0;
  for (long i = 0; i < _ranges.getSize(); ++i) {
    const Range& r = _ranges[i];
    if (r.var->getMin() < r.lo || r.var->getMax() < r.hi) ++n;
  }
  return n;
}

void S::AdaptiveBoundReduction::printMyStatistics(std::ostream& out) const {
  if (_search->params().IntegerAdaptiveBoundReduction == 0) {
    out << "  This plug-in is OFF (IntegerAdaptiveBoundReduction = QorCP::Off)" << std::endl;
    return;
  }
  out << "  . " << _varOperations << " var. operations (" << _varsReduced << " var. reduced)" << std::endl;
  out << "  . " << computeNumDomainReductions() << " domains reduction, " << _ranges.getSize() << " ranges, "
      << _search->getNbVar() << " variables." << std::endl;
}
