// Self-adapting choices: a tree that yields one instance (a goal) each time
// it is asked and learns from the reward the caller reports. Basic leaves
// choose through a learner set, an OR picks one child through a learner of
// its own, an AND combines the instances of all its children.
#pragma once

#include <iosfwd>

#include "engine/core/manager/goals.h"
#include "engine/core/memory/allocators.h"

class QacCPEngineI;
class QacZTRRandomI;
class QacLearnerI;
class QacLearnerSetI;
class QacRewardInfoI;

class QacSelfAdaptingI : public QacNamedAllocatedObject {
public:
  // random: the generator of the OR learners (the engine's).
  QacSelfAdaptingI(QacAllocator* allocator, QacCPEngineI* engine, QacZTRRandomI* random)
      : QacNamedAllocatedObject(allocator), _engine(engine), _random(random) {}
  ~QacSelfAdaptingI() override = default;
  // Points at an instance (a QacZTRGoal for goal trees); valid until the
  // next call on the node that owns it.
  virtual void* getInstance() = 0;
  virtual void setReward(double reward, QacRewardInfoI* info) = 0;
  virtual bool isOr() const { return false; }
  QacCPEngineI* getEngine() const { return _engine; }
  QacZTRRandomI* getRandom() const { return _random; }
  QAC_RTTI_DECL(QacSelfAdaptingI, QacNamedAllocatedObject)

protected:
  QacCPEngineI* _engine;
  QacZTRRandomI* _random;
};

// A growable array of children in allocator memory.
struct QacSelfAdaptingChildren {
  QacSelfAdaptingI** _items = nullptr;
  long _count = 0;
  long _capacity = 0;
  void add(QacAllocator* allocator, QacSelfAdaptingI* child, long minCapacity = 4);
  void release(QacAllocator* allocator);
};

class QacSelfAdaptingBasicI : public QacSelfAdaptingI {
public:
  QacSelfAdaptingBasicI(QacAllocator* allocator, QacLearnerSetI* learnerSet, QacCPEngineI* engine,
                        QacZTRRandomI* random)
      : QacSelfAdaptingI(allocator, engine, random), _learnerSet(learnerSet) {}
  void setReward(double reward, QacRewardInfoI* info) override;
  QacLearnerSetI* getLearnerSet() const { return _learnerSet; }
  QAC_RTTI_DECL(QacSelfAdaptingBasicI, QacSelfAdaptingI)

protected:
  QacLearnerSetI* _learnerSet;
};

class QacSelfAdaptingOrI : public QacSelfAdaptingI {
public:
  QacSelfAdaptingOrI(QacAllocator* allocator, QacCPEngineI* engine, QacZTRRandomI* random)
      : QacSelfAdaptingI(allocator, engine, random) {}
  QacSelfAdaptingOrI(QacSelfAdaptingI* first, QacSelfAdaptingI* second);
  ~QacSelfAdaptingOrI() override;
  // An OR child gives its own children instead (one level).
  void add(QacSelfAdaptingI* child);
  void buildLearner();
  void* getInstance() override;
  void setReward(double reward, QacRewardInfoI* info) override;
  bool isOr() const override { return true; }
  long getNumberOfChildren() const { return _children._count; }
  QacSelfAdaptingI* getChild(long i) const { return _children._items[i]; }
  QacLearnerI* getLearner() const { return _learner; }
  long getActiveChild() const { return _activeChild; }
  QAC_RTTI_DECL(QacSelfAdaptingOrI, QacSelfAdaptingI)

private:
  QacSelfAdaptingChildren _children;
  QacLearnerI* _learner = nullptr;
  double* _learnerValues = nullptr;
  long _activeChild = -1;
};

// The AND of goal trees: the goals of its children in sequence.
class QacSelfAdaptingAndGoalI : public QacSelfAdaptingI {
public:
  QacSelfAdaptingAndGoalI(QacSelfAdaptingI* first, QacSelfAdaptingI* second);
  ~QacSelfAdaptingAndGoalI() override;
  void* getInstance() override;
  void setReward(double reward, QacRewardInfoI* info) override;
  long getNumberOfChildren() const { return _children._count; }
  QacSelfAdaptingI* getChild(long i) const { return _children._items[i]; }
  QAC_RTTI_DECL(QacSelfAdaptingAndGoalI, QacSelfAdaptingI)

private:
  QacSelfAdaptingChildren _children;
  QacZTRGoal _instance;
};

// A new AND of first and second, in first's allocator.
QacSelfAdaptingI* QacSelfAdaptingAnd(QacSelfAdaptingI* first, QacSelfAdaptingI* second);
