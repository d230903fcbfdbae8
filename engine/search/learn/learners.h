// Learners turn rewards into preferences: each draw picks one of a fixed list
// of values with probabilities that follow weights learnt from earlier
// rewards. A learner set hands one reward to every learner that took part.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/memory/allocators.h"

class QacZTRRandomI;

// Optional information with a reward; every reward here comes without one.
class QacRewardInfoI : public QacNamedAllocatedObject {
public:
  explicit QacRewardInfoI(QacAllocator* allocator) : QacNamedAllocatedObject(allocator) {}
  QAC_RTTI_DECL(QacRewardInfoI, QacNamedAllocatedObject)
};

class QacLearnerI : public QacNamedAllocatedObject {
public:
  // values: n candidates, kept by address (not copied, not freed).
  QacLearnerI(QacAllocator* allocator, QacZTRRandomI* random, const double* values, long n);
  ~QacLearnerI() override = default;

  double getValue();
  // Rewards the active value; refused when there is none.
  void setReward(double reward);
  void setReward(long index, double reward);
  virtual void display(std::ostream& out) const;

  long getActiveIndex() const { return _activeIndex; }
  long getNumberOfValues() const { return _n; }
  const double* getValues() const { return _values; }
  QAC_RTTI_DECL(QacLearnerI, QacNamedAllocatedObject)

protected:
  virtual double doGetValue(long& index) = 0;
  virtual void doSetReward(long index, double reward) = 0;
  void checkIndex(long index) const;
  void displayArray(std::ostream& out, const char* title, const double* values) const;

  QacZTRRandomI* _random;
  long _activeIndex = -1;
  const double* _values;
  long _n;
};

// Draws in proportion to the weights mixed with a uniform share.
class QacRouletteWheelLearnerI : public QacLearnerI {
public:
  // initialWeights may be null (all 1); else it needs at least n entries.
  QacRouletteWheelLearnerI(QacAllocator* allocator, QacZTRRandomI* random, const double* values, long n,
                           double explorationFactor, const double* initialWeights, long nWeights);
  ~QacRouletteWheelLearnerI() override;
  // Floors the weights at 1e-20 and sums them again.
  void recomputeSumWeights();
  void display(std::ostream& out) const override;
  double* getWeights() const { return _weights; }
  double getSumWeights() const { return _sumWeights; }
  QAC_RTTI_DECL(QacRouletteWheelLearnerI, QacLearnerI)

protected:
  double doGetValue(long& index) override;

  double _explorationFactor;
  double* _weights;
  double _sumWeights;
};

// Warm-up averages, then an exponential moving average per value.
class QacReinforcementLearnerI : public QacRouletteWheelLearnerI {
public:
  QacReinforcementLearnerI(QacAllocator* allocator, QacZTRRandomI* random, const double* values, long n,
                           double learningRate, double warmUpFactor, double explorationFactor);
  ~QacReinforcementLearnerI() override;
  long getWarmUpLength() const { return _warmUpLength; }
  long getRewardCount() const { return _rewardCount; }
  QAC_RTTI_DECL(QacReinforcementLearnerI, QacRouletteWheelLearnerI)

protected:
  void doSetReward(long index, double reward) override;

  double _learningRate;
  double* _rewardSums;
  double* _rewardCounts;
  double _totalReward = 0;
  long _warmUpLength;
  long _rewardCount = 0;
};

// Learners by name; a reward goes to those asked since the last reward.
class QacLearnerSetI : public QacNamedAllocatedObject {
public:
  explicit QacLearnerSetI(QacAllocator* allocator);
  ~QacLearnerSetI() override;

  void addLearner(const char* name, QacLearnerI* learner);
  void addLearnerSet(const QacLearnerSetI* other);
  // The learner registered under name; null when none.
  QacLearnerI* getLearner(const char* name) const;
  double getValue(const char* name);
  void setReward(double reward, QacRewardInfoI* info);
  void display(std::ostream& out) const;
  long getNumberOfLearners() const { return _learners._count; }
  long getNumberOfPending() const { return _pending._count; }
  long getNameBuckets() const { return _learners._bucketCount; }
  QAC_RTTI_DECL(QacLearnerSetI, QacNamedAllocatedObject)

  struct Node {
    const void* _key;
    uint64_t _hash;
    Node* _next;
    QacLearnerI* _value;
  };
  struct Table {
    Node** _buckets = nullptr;
    long _bucketCount = 0;
    long _count = 0;
  };
  template <class F>
  void forEachLearner(F f) const {
    for (long b = 0; b < _learners._bucketCount; ++b)
      for (Node* n = _learners._buckets[b]; n; n = n->_next) f(static_cast<const char*>(n->_key), n->_value);
  }

private:
  void initTable(Table& t);
  void growIfNeeded(Table& t);
  void insert(Table& t, const void* key, uint64_t hash, QacLearnerI* value);
  void freeNodes(Table& t);
  void freeTable(Table& t);

  Table _learners;
  Table _pending;
};

std::ostream& operator<<(std::ostream& out, const QacLearnerI& learner);
std::ostream& operator<<(std::ostream& out, const QacLearnerSetI& set);
