// The solutions and partial assignments a restart search keeps, best
// first: complete solutions before partial ones, better objective first.
// Released entries wait on a free list, so a pool of steady size does not
// allocate.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/manager/objective.h"
#include "engine/core/memory/ext_array.h"

class QacAllocator;
class QacRestartSearch;
class QacZTRIntVarI;

class QacRestartPool {
public:
  static constexpr long Unfixed = INT64_MIN;

  class Solution {
  public:
    explicit Solution(QacRestartPool* pool);
    bool isComplete() const;
    long getNumFixed() const;
    long computeDistance(Solution*) const { return _pool->getNbVar() - getNumFixed(); }
    void clear();
    void initializeWith(const Solution* from);
    void resetStats() { _iterations = _iterationsWithoutImprovement = 0; }
    void updateIteration(long improved, long);
    long getMemoryUsage() const { return (_pool->getNbVar() + 12) * 8; }
    void printShort(std::ostream& out) const;
    void print(std::ostream& out) const;

    long getValue(long i) const { return _values[i]; }
    void setValue(long i, long v) { _values[i] = v; }
    bool hasObjectiveValue() const { return !_objectiveValue.isEmpty(); }

    QacRestartPool* _pool;
    long _freeCount = 0;
    QacObjectiveValue _objectiveValue;
    long _iterations = 0;
    long _iterationsWithoutImprovement = 0;
    long* _values = nullptr;
    int64_t _front = 0;
    Solution* _next = nullptr;
    int64_t _kept = 0;
  };

  explicit QacRestartPool(QacRestartSearch* search);

  QacRestartSearch* getSearch() const { return _search; }
  QacAllocator* getSolveAllocator() const { return _allocator; }
  long getNbVar() const;
  long getNbSolution() const { return _count; }
  long getNbFront() const;
  Solution* getSolution(long i) const { return _solutions[i]; }
  bool containsASolution() const { return _count > 0 && _solutions[0]->_freeCount <= 0 && _solutions[0]->isComplete(); }

  Solution* getBestSolution() const;
  Solution* getNewSolution(const Solution* from);
  Solution* insertSolution(Solution* prev, Solution* s);
  void releaseSolution(Solution* s);
  bool isReleased(const Solution* s) const;
  void removeSolution(Solution* s);

  void keepPoolSmall(Solution* keep);
  void randomSolutionClean();
  void worseSolutionClean();
  void cleanAllButTheBestOne();
  void deletePartialAssignments();

  Solution* getInterestingSolutionSystematic() const;
  Solution* getInterestingSolutionRandomized() const;
  Solution* getRandomSolutionButNotBest() const;
  void getInDomainSolutionValues(QacZTRIntVarI* var, long maxSolutions, QacZTRExtArray<long>* out) const;

  long compareSolutions(const Solution* a, const Solution* b) const;
  bool equalSolutions(const Solution* a, const Solution* b) const;
  long solutionDistance(const Solution* a, const Solution* b) const;

  long nbUnfixed(long varIndex) const;
  long nbFixedTo(long varIndex, long value) const;
  long fillVarFixings(long varIndex, QacZTRExtArray<long>& marks, long frontOnly) const;
  long solutionScore(long frontOnly, long limit, const Solution* s) const;
  long getMemoryUsage() const;
  void print(std::ostream& out, const Solution* reference) const;
  void printScore(std::ostream& out, const Solution* s) const;

private:
  const QacObjective* objective() const;
  bool strictlyBetter(const QacObjectiveValue& a, const QacObjectiveValue& b) const;
  bool objectiveTie(const QacObjectiveValue& a, const QacObjectiveValue& b) const;
  long getSolutionInsertIndex(const Solution* s) const;
  void ensureCapacity(long n);
  double uniform() const;

  QacRestartSearch* _search;
  Solution* _freeList = nullptr;
  long _capacity = 0;
  long _count = 0;
  Solution** _solutions = nullptr;
  QacAllocator* _allocator;
};
