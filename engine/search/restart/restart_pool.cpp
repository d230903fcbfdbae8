#include "engine/search/restart/restart_pool.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "engine/core/memory/allocators.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/restart/restart_search.h"

// ---------------------------------------------------------------------------
// Solutions

QacRestartPool::Solution::Solution(QacRestartPool* pool) : _pool(pool) {
  const QacObjective* objective = pool->objective();
  if (objective) _objectiveValue = objective->getTop();
  const long n = pool->getNbVar();
  if (n > 0) {
    _values = static_cast<long*>(pool->_allocator->allocBlock(static_cast<unsigned long>(n) * sizeof(long)));
    for (long i = 0; i < n; ++i) _values[i] = Unfixed;
  }
}

bool QacRestartPool::Solution::isComplete() const {
  const long n = _pool->getNbVar();
  for (long i = 0; i < n; ++i)
    if (_values[i] == Unfixed) return false;
  return true;
}

long QacRestartPool::Solution::getNumFixed() const {
  long k = 0;
  const long n = _pool->getNbVar();
  for (long i = 0; i < n; ++i) k += _values[i] != Unfixed;
  return k;
}

void QacRestartPool::Solution::clear() {
  _freeCount = 0;
  _front = 0;
  const long n = _pool->getNbVar();
  for (long i = 0; i < n; ++i) _values[i] = Unfixed;
}

void QacRestartPool::Solution::initializeWith(const Solution* from) {
  const long n = _pool->getNbVar();
  if (n > 0) std::memcpy(_values, from->_values, static_cast<size_t>(n) * sizeof(long));
  _freeCount = from->_freeCount;
  _objectiveValue = from->_objectiveValue;
  _front = 0;
  _iterations = _iterationsWithoutImprovement = 0;
}

void QacRestartPool::Solution::updateIteration(long improved, long) {
  ++_iterations;
  _iterationsWithoutImprovement = improved ? 0 : _iterationsWithoutImprovement + 1;
}

void QacRestartPool::Solution::printShort(std::ostream& out) const {
  out << (_front ? "F" : " ");
  if (_freeCount != 0)
    out << " Free = " << _freeCount << " (" << getNumFixed() << " fixed)";
  else
    out << " all fixed";
  const QacObjective* objective = _pool->objective();
  if (objective && hasObjectiveValue() && _pool->strictlyBetter(_objectiveValue, objective->getTop()))
    out << ", Obj = " << _objectiveValue;
  else
    out << " -    ";
  out << ", Iter = " << _iterations << " (" << _iterationsWithoutImprovement << " w/o improve)\n";
}

void QacRestartPool::Solution::print(std::ostream& out) const {
  printShort(out);
  const long n = _pool->getNbVar();
  for (long i = 0; i < n; ++i) {
    if (_values[i] == Unfixed)
      out << ". ";
    else
      out << _values[i] << " ";
  }
  out << "\n";
}

// ---------------------------------------------------------------------------
// The pool

QacRestartPool::QacRestartPool(QacRestartSearch* search)
    : _search(search), _allocator(search->getHost()->getSolveAllocator()) {}

long QacRestartPool::getNbVar() const { return _search->getNbVar(); }

const QacObjective* QacRestartPool::objective() const { return _search->getObjective(); }

bool QacRestartPool::strictlyBetter(const QacObjectiveValue& a, const QacObjectiveValue& b) const {
  const QacObjective* o = objective();
  return o && o->weaklyDominates(a, b) && !o->weaklyDominates(b, a);
}

bool QacRestartPool::objectiveTie(const QacObjectiveValue& a, const QacObjectiveValue& b) const {
  const QacObjective* o = objective();
  return !o || o->isNumericallyEqual(a, b);
}

double QacRestartPool::uniform() const { return _search->uniform(); }

long QacRestartPool::getNbFront() const {
  long k = 0;
  for (long i = 0; i < _count; ++i) k += _solutions[i]->_front != 0;
  return k;
}

QacRestartPool::Solution* QacRestartPool::getNewSolution(const Solution* from) {
  Solution* s = _freeList;
  if (s) {
    _freeList = s->_next;
  } else {
    void* block = _allocator->allocBlock(sizeof(Solution));
    s = new (block) Solution(this);
  }
  if (from) {
    s->initializeWith(from);
  } else {
    s->clear();
    const QacObjective* o = objective();
    s->_objectiveValue = o ? o->getTop() : QacObjectiveValue();
  }
  s->_next = nullptr;
  return s;
}

void QacRestartPool::releaseSolution(Solution* s) {
  if (!s || s->_kept) return;
  s->_next = _freeList;
  _freeList = s;
}

bool QacRestartPool::isReleased(const Solution* s) const {
  for (const Solution* f = _freeList; f; f = f->_next)
    if (f == s) return true;
  return false;
}

long QacRestartPool::getSolutionInsertIndex(const Solution* s) const {
  long lo = -1, hi = _count;
  const bool withObjective = objective() != nullptr;
  while (hi - lo > 1) {
    const long mid = (lo + hi) / 2;
    const Solution* m = _solutions[mid];
    if (m->_freeCount < s->_freeCount)
      lo = mid;
    else if (m->_freeCount > s->_freeCount)
      hi = mid;
    else if (m->_freeCount <= 0 && withObjective && strictlyBetter(s->_objectiveValue, m->_objectiveValue))
      hi = mid;
    else
      lo = mid;
  }
  return lo;
}

void QacRestartPool::ensureCapacity(long n) {
  if (n <= _capacity) return;
  long capacity = 1;
  while (capacity < n) capacity <<= 1;
  auto** data = static_cast<Solution**>(_allocator->allocBlock(static_cast<unsigned long>(capacity) * sizeof(Solution*)));
  if (_count) std::memcpy(data, _solutions, static_cast<size_t>(_count) * sizeof(Solution*));
  if (_solutions) _allocator->freeBlock(_solutions, static_cast<unsigned long>(_capacity) * sizeof(Solution*));
  _solutions = data;
  _capacity = capacity;
}

QacRestartPool::Solution* QacRestartPool::insertSolution(Solution* prev, Solution* s) {
  const long idx = getSolutionInsertIndex(s);
  const long n = getNbVar();
  // Equal solutions tie with the newcomer: they sit at and before idx.
  for (long i = idx; i >= 0; --i) {
    Solution* m = _solutions[i];
    if ((objective() && !objectiveTie(m->_objectiveValue, s->_objectiveValue)) || m->_freeCount != s->_freeCount)
      break;
    if (m == s || (n == 0 || std::memcmp(m->_values, s->_values, static_cast<size_t>(n) * sizeof(long)) == 0)) {
      if (m != s) releaseSolution(s);
      if (prev) prev->_front = 0;
      return m;
    }
  }
  s->_front = 1;
  ensureCapacity(_count + 1);
  for (long i = _count; i > idx + 1; --i) _solutions[i] = _solutions[i - 1];
  _solutions[idx + 1] = s;
  ++_count;
  if (prev && prev != s) prev->_front = 0;
  return s;
}

void QacRestartPool::removeSolution(Solution* s) {
  const long idx = getSolutionInsertIndex(s);
  for (long i = idx; i >= 0; --i) {
    if (_solutions[i] == s) {
      for (long j = i; j + 1 < _count; ++j) _solutions[j] = _solutions[j + 1];
      --_count;
      return;
    }
    if (compareSolutions(_solutions[i], s) != 0) return;
  }
}

QacRestartPool::Solution* QacRestartPool::getBestSolution() const {
  Solution* first = _solutions[0];
  if (!first->hasObjectiveValue() || _count <= 1) return first;
  Solution* best = first;
  for (long i = 1; i < _count; ++i) {
    Solution* s = _solutions[i];
    if (!objectiveTie(s->_objectiveValue, first->_objectiveValue)) break;
    if (s->_iterations < best->_iterations) best = s;
  }
  return best;
}

void QacRestartPool::keepPoolSmall(Solution* keep) {
  const long max = _search->params().RestartSolutionPoolMaxSize;
  if (_count <= max) return;
  const long target = static_cast<long>(double(max) * 0.9);
  bool dropped = false;
  for (long i = target; i < _count; ++i) {
    if (_solutions[i] == keep)
      dropped = true;
    else
      releaseSolution(_solutions[i]);
  }
  _count = target;
  if (dropped) {
    ensureCapacity(target + 1);
    _solutions[target] = keep;
    _count = target + 1;
  }
}

void QacRestartPool::randomSolutionClean() {
  if (!(double(_count) > 1.1 * 100)) return;
  const double p = double(_count - 90) / double(_count);
  while (_count > 90) {
    long kept = 5;
    for (long i = 5; i < _count; ++i) {
      if (p > uniform())
        releaseSolution(_solutions[i]);
      else
        _solutions[kept++] = _solutions[i];
    }
    _count = kept;
  }
}

void QacRestartPool::worseSolutionClean() {
  if (!(double(_count) > 1.1 * 100)) return;
  for (long i = 90; i < _count; ++i) releaseSolution(_solutions[i]);
  _count = 90;
}

void QacRestartPool::cleanAllButTheBestOne() {
  for (long i = 1; i < _count; ++i)
    if (_solutions[i]->hasObjectiveValue()) releaseSolution(_solutions[i]);
  if (_count > 0) {
    _count = 1;
    _solutions[0]->resetStats();
  }
}

void QacRestartPool::deletePartialAssignments() {
  long kept = 0;
  for (long i = 0; i < _count; ++i) {
    if (_solutions[i]->_freeCount > 0)
      releaseSolution(_solutions[i]);
    else
      _solutions[kept++] = _solutions[i];
  }
  _count = kept;
}

QacRestartPool::Solution* QacRestartPool::getInterestingSolutionSystematic() const {
  if (_count == 1) return _solutions[0];
  const QacRestartParameters& p = _search->params();
  const long k1 = static_cast<long>(double(_count) * p.RestartOptFromLowIterSolutionProportion);
  const long limit = std::min(std::max(k1, p.RestartOptFromLowIterSolutionSelected), _count);
  Solution* best = _solutions[1];
  for (long i = 2; i < limit; ++i) {
    Solution* s = _solutions[i];
    if (s->_iterations != best->_iterations) {
      if (s->_iterations < best->_iterations) best = s;
    } else if (s->_freeCount != best->_freeCount) {
      if (s->_freeCount < best->_freeCount) best = s;
    } else if (s->hasObjectiveValue() && strictlyBetter(s->_objectiveValue, best->_objectiveValue)) {
      best = s;
    }
  }
  return best;
}

QacRestartPool::Solution* QacRestartPool::getInterestingSolutionRandomized() const {
  if (_count == 1) return _solutions[0];
  // A random window of the pool after the best, least tried first.
  const long k = 1 + _search->randomInt(_count - 1);
  Solution* best = _solutions[1];
  for (long i = 2; i <= k && i < _count; ++i)
    if (_solutions[i]->_iterations < best->_iterations) best = _solutions[i];
  return best;
}

QacRestartPool::Solution* QacRestartPool::getRandomSolutionButNotBest() const {
  if (_count == 2) return _solutions[1];
  return _solutions[1 + _search->randomInt(_count - 1)];
}

void QacRestartPool::getInDomainSolutionValues(QacZTRIntVarI* var, long maxSolutions, QacZTRExtArray<long>* out) const {
  out->reset();
  const long i = _search->getPosition(var);
  if (i < 0) return;
  const long n = std::min(_count, maxSolutions);
  for (long k = 0; k < n; ++k) {
    const long v = _solutions[k]->_values[i];
    if (v == Unfixed || !var->isInDomain(v)) continue;
    bool seen = false;
    for (long j = 0; j < out->getSize() && !seen; ++j) seen = (*out)[j] == v;
    if (!seen) out->add(v);
  }
}

long QacRestartPool::compareSolutions(const Solution* a, const Solution* b) const {
  if (a->_freeCount != b->_freeCount) return a->_freeCount < b->_freeCount ? -1 : 1;
  if (a->_freeCount > 0 || !objective()) return 0;
  if (strictlyBetter(a->_objectiveValue, b->_objectiveValue)) return -1;
  if (strictlyBetter(b->_objectiveValue, a->_objectiveValue)) return 1;
  return 0;
}

bool QacRestartPool::equalSolutions(const Solution* a, const Solution* b) const {
  if (a == b) return true;
  if (a->_freeCount != b->_freeCount) return false;
  if (objective() && !objectiveTie(a->_objectiveValue, b->_objectiveValue)) return false;
  const long n = getNbVar();
  return n == 0 || std::memcmp(a->_values, b->_values, static_cast<size_t>(n) * sizeof(long)) == 0;
}

long QacRestartPool::solutionDistance(const Solution* a, const Solution* b) const {
  long d = 0;
  const long n = getNbVar();
  for (long i = 0; i < n; ++i)
    d += a->_values[i] != Unfixed && b->_values[i] != Unfixed && a->_values[i] != b->_values[i];
  return d;
}

long QacRestartPool::nbUnfixed(long varIndex) const {
  long k = 0;
  for (long i = 0; i + 1 < _count; ++i)
    k += _solutions[i]->_front && _solutions[i]->_values[varIndex] == Unfixed;
  return k;
}

long QacRestartPool::nbFixedTo(long varIndex, long value) const {
  long k = 0;
  for (long i = 0; i + 1 < _count; ++i) k += _solutions[i]->_front && _solutions[i]->_values[varIndex] == value;
  return k;
}

long QacRestartPool::fillVarFixings(long varIndex, QacZTRExtArray<long>& marks, long frontOnly) const {
  marks.reset();
  if (_count < 2) return 0;
  long distinct = 0;
  for (long i = 0; i + 1 < _count; ++i) {
    const Solution* s = _solutions[i];
    if (frontOnly && !s->_front) continue;
    const long v = s->_values[varIndex];
    if (v < 0) continue;
    while (marks.getSize() <= v) marks.add(0);
    if (!marks[v]) ++distinct;
    marks[v] = 1;
  }
  return distinct;
}

long QacRestartPool::solutionScore(long frontOnly, long limit, const Solution* s) const {
  const long c = std::min(limit, _count - 1);
  long score = 0;
  const long n = getNbVar();
  QacZTRExtArray<long> histogram;
  for (long i = 0; i < n; ++i) {
    histogram.reset();
    for (long k = 0; k <= 10000; ++k) histogram.add(0);
    long top = 0;
    for (long k = 1; k < c; ++k) {
      const Solution* t = _solutions[k];
      if (frontOnly && !t->_front) continue;
      const long v = t->_values[i];
      if (v < 0 || v > 10000) continue;
      top = std::max(top, ++histogram[v]);
    }
    const long v = s->_values[i];
    const long own = v >= 0 && v <= 10000 ? histogram[v] : 0;
    score += top != own;
  }
  return score;
}

long QacRestartPool::getMemoryUsage() const {
  long total = 8;
  for (long i = 0; i < _count; ++i) total += (getNbVar() + 12) * 8;
  for (const Solution* f = _freeList; f; f = f->_next) total += (getNbVar() + 12) * 8;
  return total;
}

void QacRestartPool::print(std::ostream& out, const Solution* reference) const {
  for (long i = 0; i < _count; ++i) {
    out << i;
    if (i < 10) out << " ";
    if (reference) out << " D = " << solutionDistance(_solutions[i], reference) << "\t";
    _solutions[i]->print(out);
  }
}

void QacRestartPool::printScore(std::ostream& out, const Solution* s) const {
  out << " * Stats on " << getNbFront() << " front solutions.\n";
  out << " Total Score: " << solutionScore(0, QacRestartSearch::IntMax, s) << "\n";
  out << " 10    Score: " << solutionScore(0, 10, s) << "\n";
  out << " 25    Score: " << solutionScore(0, 25, s) << "\n";
  out << " 50    Score: " << solutionScore(0, 50, s) << "\n";
  out << " * Stats on all " << _count << " solutions.\n";
  out << " Final Score: " << solutionScore(1, QacRestartSearch::IntMax, s) << "\n";
}
