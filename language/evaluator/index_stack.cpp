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

// --- pattern stack ---

namespace {
inline void* Word(long v) { return reinterpret_cast<void*>(v); }
inline long Long(const QorEvalAnyCell* c) { return reinterpret_cast<long>(c->value); }
}  // namespace

void QorEvalPatternStack::push(long key, QorEvalGeneratorI* generator, long generatorLevel, long depth,
                               long position, QorEvalAnyCell* parent) {
  pushEntry();
  QorEvalIndexStackEntry& e = items[top];
  e.key = key;
  e.generator = generator;
  auto* cells = static_cast<QorEvalAnyCell*>(e.third);
  if (cells) {
    // A popped entry keeps its cells; a later push reuses them.
    cells->value = Word(generatorLevel);
    cells->next->value = Word(depth);
    cells->next->next->value = Word(position);
    cells->next->next->next->value = parent;
    return;
  }
  QorEvalAnyCell* c4 = evaluator->allocateAnyCell(nullptr, parent);
  QorEvalAnyCell* c3 = evaluator->allocateAnyCell(c4, Word(position));
  QorEvalAnyCell* c2 = evaluator->allocateAnyCell(c3, Word(depth));
  e.third = evaluator->allocateAnyCell(c2, Word(generatorLevel));
}

long QorEvalPatternStack::getGeneratorLevel(long entry) const {
  if (entry < 0 || entry >= capacity || !items[entry].third)
    throw QorWrongUsage("QorEvalPatternStack::getGeneratorLevel", 0);
  return Long(static_cast<QorEvalAnyCell*>(items[entry].third));
}

QorEvalAnyCell* QorEvalPatternStack::getListForSons() const {
  if (top < 0 || !items[top].third) return nullptr;
  return static_cast<QorEvalAnyCell*>(items[top].third)->next->next;
}

QorEvalPathArray* QorEvalPatternStack::buildPathArray(long entry) const {
  auto* cells = static_cast<QorEvalAnyCell*>(items[entry].third);
  long n = Long(cells->next);
  QorEvalPathArray* path = evaluator->takePathArray(n);
  path->size = n;
  const QorEvalAnyCell* pos = cells->next->next;
  for (long i = n - 1; i >= 0 && pos; --i) {
    path->data[i] = Long(pos);
    pos = static_cast<const QorEvalAnyCell*>(pos->next->value);
  }
  return path;
}

void QorEvalPatternStack::clear() {
  for (long i = 0; i < capacity; ++i) {
    auto* c = static_cast<QorEvalAnyCell*>(items[i].third);
    while (c) {
      QorEvalAnyCell* next = c->next;
      evaluator->freeAnyCell(c);
      c = next;
    }
    items[i].third = nullptr;
  }
  top = -1;
  stateLevel = 0;
}
