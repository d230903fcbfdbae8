// What impact-based search has learnt about one integer variable: per value
// tried, the fraction of the search space its assignments left (the rest) and
// how often they succeeded; per range of values, the same for bound
// decisions; and how far the objective's bounds moved.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/memory/ext_array.h"

class QacAllocator;
class QacZTRIntVarI;
class QacZTRManagerI;
class QacIntImpactEstimator;

// Statistics of one value of one variable.
struct QacIntAssignmentImpact {
  double _restSum = 0;
  int64_t _nbBranches = 0;
  double _invNbBranches;  // 1 / _nbBranches; +inf without branches
  double _nbSuccesses = 0;
  double _lowerVariationSum = 0;
  double _upperVariationSum = 0;

  QacIntAssignmentImpact();
  void reset(double x);
  void newRest(double rest) { _restSum += rest, _nbSuccesses += 1; }
  void newVariation(double oldLower, double newLower, double oldUpper, double newUpper);
  // Shrinks the statistics to n branches, averages kept, times factor.
  void weaken(long n, double factor);
  void countBranch() {
    ++_nbBranches;
    _invNbBranches = 1.0 / static_cast<double>(_nbBranches);
  }

  long getNbFail() const { return _nbBranches - static_cast<long>(_nbSuccesses); }
  double getSuccessRate() const { return _nbSuccesses * _invNbBranches; }
  double getRest() const { return _nbSuccesses == 0 ? _restSum : _restSum / _nbSuccesses; }
  double getRestWithFails() const { return _restSum * _invNbBranches; }
  void print(long value, std::ostream& out) const;
};

// Value records sorted by value, in two parallel arrays.
class QacMapIntToPtr {
public:
  explicit QacMapIntToPtr(QacAllocator* alloc);
  ~QacMapIntToPtr() { clear(); }
  QacMapIntToPtr(const QacMapIntToPtr&) = delete;
  QacMapIntToPtr& operator=(const QacMapIntToPtr&) = delete;

  // The record of key, inserted with default statistics when missing. Valid
  // until the next insertion.
  QacIntAssignmentImpact* get(long key);
  // The record of key, or null.
  QacIntAssignmentImpact* find(long key) const;
  void extendArray();
  void reset() { _usedSize = 0; }
  void clear();
  void print(std::ostream& out) const;

  long getUsedSize() const { return _usedSize; }
  long getCapacity() const { return _size; }
  long getKey(long i) const { return _keys[i]; }
  QacIntAssignmentImpact& getRecord(long i) const { return _records[i]; }
  // First position whose key is not below key.
  long lowerBound(long key) const;

private:
  QacAllocator* _alloc;
  long* _keys = nullptr;
  QacIntAssignmentImpact* _records = nullptr;
  long _usedSize = 0;
  long _size = 0;
};

// Value records of one variable plus the cached rest of its current domain.
class QacIntVarImpact {
public:
  QacIntVarImpact(QacIntImpactEstimator* estimator, QacZTRIntVarI* var);
  ~QacIntVarImpact() { _values.clear(); }
  QacIntVarImpact(const QacIntVarImpact&) = delete;
  QacIntVarImpact& operator=(const QacIntVarImpact&) = delete;

  void reset(QacIntImpactEstimator* estimator);
  double computeRest(double defaultRest) const;
  // Keeps the cached rest in step with the variable's last domain change.
  void domainChanged(double defaultRest);
  void newRest(long value, double rest);
  // Removes every value that failed at least once.
  void reduceDomain();
  void uniformize();
  bool isRestValid() const;
  // Stores rest by the trail-stamp rule.
  void setRest(double rest);
  // The cached rest, recomputed first when stale.
  double getValidRest(double defaultRest);

  long getNbBranch(long value) const;
  long getNbFail(long value) const;
  double getRest(long value, double defaultRest) const;
  void weakenSuccessRate(long n, double factor);
  void weakenImpact(long n, double factor);
  double getSuccessRate() const { return _nbBranches ? _nbSuccesses / static_cast<double>(_nbBranches) : 0.0; }
  double getDomainSuccessRate(double defaultRate) const;
  double getDomainAvgImpact(double defaultRest) const;
  double getRestSum(double defaultRest) const;
  double getAverageRest() const;
  double getAverageRestWithFails() const;
  double getRestMaxWithFails() const;
  double getLowerObjVariation();
  double getUpperObjVariation();

  void printCompact(std::ostream& out, QacIntImpactEstimator* estimator);
  void printSummary(std::ostream& out, QacIntImpactEstimator* estimator);
  void printAll(std::ostream& out, QacIntImpactEstimator* estimator);
  void dump(std::ostream& out) const;
  void printInfo(std::ostream& out) const;
  void printTheyReduceMe(std::ostream&, long) const {}

  QacZTRIntVarI* _var;
  QacMapIntToPtr _values;
  double _rest;
  int64_t _restStamp = -1;
  int64_t _changeStamp = -1;
  int64_t _nbBranches = 0;
  double _nbSuccesses = 0;
  double _upperVariationCache = 0;
  double _lowerVariationCache = 0;

private:
  template <class F>
  double averageOverRecords(F restOf) const;
  QacZTRManagerI* manager() const;
  double objVariation(double& cache, bool upper);
};

// Statistics of one range of values, up to the next range's start.
struct QacRangeImpact {
  static constexpr long MinStart = -9007199254740991L;
  static constexpr long Sentinel = 9007199254740992L;

  long _start = MinStart;
  int64_t _nbBranches = 0;
  int64_t _nbSuccesses = 0;
  double _restSum = 0;
  double _lbChangeSum = 0;
  double _ubChangeSum = 0;

  QacRangeImpact() = default;
  explicit QacRangeImpact(long start) : _start(start) {}
  QacRangeImpact(long start, const QacRangeImpact& other)
      : _start(start), _nbBranches(other._nbBranches), _nbSuccesses(other._nbSuccesses),
        _restSum(other._restSum), _lbChangeSum(other._lbChangeSum), _ubChangeSum(other._ubChangeSum) {}
  void display(std::ostream& out) const;
};

// A partition of the integers into ranges, split by bound decisions.
class QacIntRangeVarImpact {
public:
  explicit QacIntRangeVarImpact(QacIntImpactEstimator* estimator);
  explicit QacIntRangeVarImpact(QacAllocator* allocator);
  ~QacIntRangeVarImpact() { _ranges.reset(); }
  QacIntRangeVarImpact(const QacIntRangeVarImpact&) = delete;
  QacIntRangeVarImpact& operator=(const QacIntRangeVarImpact&) = delete;

  void reset();
  long getRangeIndexContaining(long value) const;
  // Splits so that [a, b] is a union of ranges and lists their indexes.
  void updateChangedRanges(long a, long b, QacZTRExtArray<long>& list);
  void newFailure(QacZTRExtArray<long>& list, long a, long b);
  void newSuccess(const QacZTRExtArray<long>& list, double rest);
  void newObjChange(const QacZTRExtArray<long>& list, double dLB, double dUB);
  bool checkRangeImpacts() const;
  void print(std::ostream& out) const;

  long getCount() const { return _ranges.getSize(); }
  QacRangeImpact& getRange(long i) { return _ranges[i]; }
  const QacRangeImpact& getRange(long i) const { return _ranges[i]; }
  // Last value of range i.
  long getEnd(long i) const { return _ranges[i + 1]._start - 1; }

  QacZTRExtArray<QacRangeImpact> _ranges;
  double _nbBranches = 0;
  double _nbSuccesses = 0;
  double _avgLbChange = -1;
  double _avgUbChange = -1;

private:
  void insertAt(long i, const QacRangeImpact& r);
  void initRanges();
};
