#include "language/evaluator/index_stack.h"

#include <cstring>

#include "language/evaluator/adv_evaluator.h"

QorEvalIndexStackBase::QorEvalIndexStackBase(QorAdvModelEvaluatorI* ev, long cap)
    : evaluator(ev), capacity(cap), top(-1) {
  items = static_cast<QorEvalIndexStackEntry*>(
      evaluator->workAllocator->allocate(capacity * sizeof(QorEvalIndexStackEntry)));
  std::memset(items, 0, capacity * sizeof(QorEvalIndexStackEntry));
}

void QorEvalIndexStackBase::pushEntry() {
  ++top;
  if (top < capacity) return;
  long grownCapacity = 2 * capacity;
  QorAllocationStack* alloc = evaluator->workAllocator;
  auto* grown = static_cast<QorEvalIndexStackEntry*>(alloc->allocate(grownCapacity * sizeof(QorEvalIndexStackEntry)));
  std::memset(grown, 0, grownCapacity * sizeof(QorEvalIndexStackEntry));
  std::memcpy(grown, items, capacity * sizeof(QorEvalIndexStackEntry));
  alloc->free(items, capacity * sizeof(QorEvalIndexStackEntry));
  items = grown;
  capacity = grownCapacity;
}

long QorEvalIndexStackBase::getLevel(long key) const {
  for (long i = top; i >= 0; --i)
    if (items[i].key == key) return i;
  return -1;
}

void QorEvaluatorIndexStack::push(long key, QorEvalGeneratorI* generator) {
  pushEntry();
  items[top].key = key;
  items[top].generator = generator;
}

void QorEvaluatorIndexStack::updateStamps(unsigned long stamp) {
  for (long i = top; i >= 0; --i) items[i].generator->updateIndexStamp(stamp);
}

QorEvalGeneratorI* QorEvaluatorIndexStack::findGeneratorByKey(long key) const {
  long level = getLevel(key);
  return level < 0 ? nullptr : items[level].generator;
}

void QorNormalizerIndexStack::push(long key, QorEvalGeneratorI* generator, QorEvalExprCell* filters) {
  pushEntry();
  items[top].key = key;
  items[top].generator = generator;
  items[top].third = filters;
}
