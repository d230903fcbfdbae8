#include "engine/search/learn/self_adapting.h"

#include "engine/core/manager/goals.h"
#include "engine/model/errors/reporter.h"
#include "engine/search/learn/learners.h"
#include "modelling/env/exceptions.h"

void QacSelfAdaptingChildren::add(QacAllocator* allocator, QacSelfAdaptingI* child, long minCapacity) {
  if (_count == _capacity) {
    long capacity = _capacity * 2;
    if (capacity < minCapacity) capacity = minCapacity;
    auto** items =
        static_cast<QacSelfAdaptingI**>(allocator->allocBlock(sizeof(QacSelfAdaptingI*) * static_cast<unsigned long>(capacity)));
    for (long i = 0; i < _count; ++i) items[i] = _items[i];
    release(allocator);
    _items = items;
    _capacity = capacity;
  }
  _items[_count++] = child;
}

void QacSelfAdaptingChildren::release(QacAllocator* allocator) {
  if (_items) allocator->freeBlock(_items, sizeof(QacSelfAdaptingI*) * static_cast<unsigned long>(_capacity));
  _items = nullptr;
  _capacity = 0;
}

void QacSelfAdaptingBasicI::setReward(double reward, QacRewardInfoI* info) {
  if (_learnerSet) _learnerSet->setReward(reward, info);
}

QacSelfAdaptingOrI::QacSelfAdaptingOrI(QacSelfAdaptingI* first, QacSelfAdaptingI* second)
    : QacSelfAdaptingI(first->getAllocator(), first->getEngine(), first->getRandom()) {
  add(first);
  add(second);
  buildLearner();
}

QacSelfAdaptingOrI::~QacSelfAdaptingOrI() {
  long count = _children._count;
  _children.release(getAllocator());
  if (_learnerValues) getAllocator()->freeBlock(_learnerValues, sizeof(double) * static_cast<unsigned long>(count));
}

void QacSelfAdaptingOrI::add(QacSelfAdaptingI* child) {
  if (child->isOr() && child->isType(QacSelfAdaptingOrI::GetTypeInfo())) {
    auto* other = static_cast<QacSelfAdaptingOrI*>(child);
    for (long i = 0; i < other->_children._count; ++i) _children.add(getAllocator(), other->_children._items[i]);
    return;
  }
  _children.add(getAllocator(), child);
}

void QacSelfAdaptingOrI::buildLearner() {
  const long n = _children._count;
  _learnerValues = static_cast<double*>(getAllocator()->allocBlock(sizeof(double) * static_cast<unsigned long>(n)));
  for (long i = 0; i < n; ++i) _learnerValues[i] = static_cast<double>(i);
  _learner = new (getAllocator()) QacReinforcementLearnerI(getAllocator(), _random, _learnerValues, n, 0.1, 5.0, 0.05);
}

void* QacSelfAdaptingOrI::getInstance() {
  if (!_learner) throw QorWrongUsage("QacSelfAdaptingOr: No learner.");
  const double v = _learner->getValue();
  _activeChild = static_cast<long>(v);
  if (_activeChild < 0 || _activeChild >= _children._count) QacThrowExceptionOutOfArrayBounds();
  return _children._items[_activeChild]->getInstance();
}

void QacSelfAdaptingOrI::setReward(double reward, QacRewardInfoI* info) {
  if (_activeChild < 0) throw QorWrongUsage("QacSelfAdaptingOr: No object to reward.");
  _children._items[_activeChild]->setReward(reward, info);
  _learner->setReward(reward);
  _activeChild = -1;
}

QacSelfAdaptingAndGoalI::QacSelfAdaptingAndGoalI(QacSelfAdaptingI* first, QacSelfAdaptingI* second)
    : QacSelfAdaptingI(first->getAllocator(), first->getEngine(), first->getRandom()) {
  _children.add(getAllocator(), first, 2);
  _children.add(getAllocator(), second, 2);
}

QacSelfAdaptingAndGoalI::~QacSelfAdaptingAndGoalI() { _children.release(getAllocator()); }

void* QacSelfAdaptingAndGoalI::getInstance() {
  if (_children._count == 0) return nullptr;
  QacZTRGoalI* goal = static_cast<QacZTRGoal*>(_children._items[0]->getInstance())->getImpl();
  for (long i = 1; i < _children._count; ++i)
    goal = QacAnd(goal, static_cast<QacZTRGoal*>(_children._items[i]->getInstance())->getImpl());
  _instance = QacZTRGoal(goal);
  return &_instance;
}

void QacSelfAdaptingAndGoalI::setReward(double reward, QacRewardInfoI* info) {
  for (long i = 0; i < _children._count; ++i) _children._items[i]->setReward(reward, info);
}

QacSelfAdaptingI* QacSelfAdaptingAnd(QacSelfAdaptingI* first, QacSelfAdaptingI* second) {
  return new (first->getAllocator()) QacSelfAdaptingAndGoalI(first, second);
}
