#include "language/evaluator/substitution.h"

#include <cstring>

#include "modelling/env/memory.h"

namespace {
constexpr long InitialBuckets = 32;

QorSubstitutionCell** makeBuckets(QorAllocationStack* stack, long n) {
  auto** b = static_cast<QorSubstitutionCell**>(stack->allocate(static_cast<size_t>(n) * sizeof(QorSubstitutionCell*)));
  std::memset(b, 0, static_cast<size_t>(n) * sizeof(QorSubstitutionCell*));
  return b;
}
}  // namespace

QorSubstitutionStack::QorSubstitutionStack(QorAllocationStack* stack)
    : allocator(stack), count(0), bucketCount(InitialBuckets), buckets(makeBuckets(stack, InitialBuckets)),
      top(nullptr), bottom(nullptr) {}

QorSubstitutionCell* QorSubstitutionStack::get(long key) const {
  for (QorSubstitutionCell* c = buckets[bucketOf(key)]; c; c = c->next)
    if (c->key == key) return c;
  return nullptr;
}

void QorSubstitutionStack::unlink(QorSubstitutionCell* cell) {
  *cell->back = cell->next;
  if (cell->next) cell->next->back = cell->back;
  cell->next = nullptr;
  cell->back = nullptr;
  --count;
}

void QorSubstitutionStack::link(QorSubstitutionCell* cell) {
  QorSubstitutionCell** head = &buckets[bucketOf(cell->key)];
  cell->next = *head;
  if (cell->next) cell->next->back = &cell->next;
  cell->back = head;
  *head = cell;
  ++count;
}

void QorSubstitutionStack::growIfFull() {
  if (count != bucketCount) return;
  long oldCount = bucketCount;
  QorSubstitutionCell** old = buckets;
  // Every cell of the table is in stack order below the top, or was interned
  // (pool cells): collect them all from the buckets.
  QorSubstitutionCell* chain = nullptr;
  for (long i = 0; i < oldCount; ++i) {
    QorSubstitutionCell* c = old[i];
    while (c) {
      QorSubstitutionCell* n = c->next;
      c->back = nullptr;
      c->next = chain;
      chain = c;
      c = n;
    }
  }
  bucketCount = 2 * oldCount;
  buckets = makeBuckets(allocator, bucketCount);
  count = 0;
  while (chain) {
    QorSubstitutionCell* n = chain->next;
    link(chain);
    chain = n;
  }
  allocator->free(old, static_cast<size_t>(oldCount) * sizeof(QorSubstitutionCell*));
}

void QorSubstitutionStack::intern(QorSubstitutionCell* cell) {
  growIfFull();
  link(cell);
}

void QorSubstitutionStack::push(QorSubstitutionCell* cell) {
  growIfFull();
  link(cell);
  cell->below = top;
  if (!top) bottom = cell;
  top = cell;
}

QorSubstitutionCell* QorSubstitutionStack::pop() {
  QorSubstitutionCell* cell = top;
  if (!cell) return nullptr;
  unlink(cell);
  top = cell->below;
  if (!top) bottom = nullptr;
  return cell;
}

void QorSubstitutionStack::moveTo(QorSubstitutionStack& pool, QorSubstitutionCell* mark) {
  if (!bottom || !top) return;
  if (mark && mark == top) return;
  QorSubstitutionCell* last = nullptr;  // the cell just above the mark
  for (QorSubstitutionCell* c = top; c && c != mark; c = c->below) {
    unlink(c);
    last = c;
  }
  if (!last) return;
  for (QorSubstitutionCell* c = top;; c = c->below) {
    pool.intern(c);
    if (c == last) break;
  }
  last->below = pool.top;
  if (!pool.top) pool.bottom = last;
  pool.top = top;
  top = mark;
  if (!mark) bottom = nullptr;
}

// --- manager ---

QorSubstitutionManager::QorSubstitutionManager(QorAllocationStack* stack)
    : allocator(stack), intIndexes(stack), numIndexes(stack), data(stack), intPool(stack), numPool(stack),
      intMark(nullptr), numMark(nullptr), dataMark(nullptr) {}

void QorSubstitutionManager::saveState(QorSubstitutionState& state) {
  state.intMark = intMark;
  state.numMark = numMark;
  state.dataMark = dataMark;
  intMark = intIndexes.top;
  numMark = numIndexes.top;
  dataMark = data.top;
}

void QorSubstitutionManager::restoreTopState() {
  intIndexes.moveTo(intPool, intMark);
  numIndexes.moveTo(numPool, numMark);
  data.moveTo(intPool, dataMark);
}

void QorSubstitutionManager::restoreState(QorSubstitutionState& state) {
  restoreTopState();
  intMark = state.intMark;
  numMark = state.numMark;
  dataMark = state.dataMark;
}

void QorSubstitutionManager::clear() {
  intIndexes.moveTo(intPool, nullptr);
  numIndexes.moveTo(numPool, nullptr);
  data.moveTo(intPool, nullptr);
}

namespace {
QorSubstitutionCell* takeCell(QorSubstitutionStack& pool, QorAllocationStack* stack) {
  QorSubstitutionCell* c = pool.pop();
  if (c) return c;
  c = static_cast<QorSubstitutionCell*>(stack->allocate(sizeof(QorSubstitutionCell)));
  std::memset(c, 0, sizeof(QorSubstitutionCell));
  return c;
}
}  // namespace

QorSubstitutionCell* QorSubstitutionManager::allocateIntCell() { return takeCell(intPool, allocator); }
QorSubstitutionCell* QorSubstitutionManager::allocateNumCell() { return takeCell(numPool, allocator); }

QorSubstitutionCell* QorSubstitutionManager::set(QorSubstitutionStack& stack, QorSubstitutionStack& pool, long key) {
  if (QorSubstitutionCell* c = stack.get(key)) return c;
  QorSubstitutionCell* c = takeCell(pool, allocator);
  c->key = key;
  stack.push(c);
  return c;
}

QorSubstitutionCell* QorSubstitutionManager::setIntIndex(long key, long value) {
  QorSubstitutionCell* c = set(intIndexes, intPool, key);
  c->value.intValue = value;
  return c;
}

QorSubstitutionCell* QorSubstitutionManager::setAnyIndex(long key, void* value) {
  QorSubstitutionCell* c = set(intIndexes, intPool, key);
  c->value.anyValue = value;
  return c;
}

QorSubstitutionCell* QorSubstitutionManager::setNumIndex(long key, double value) {
  QorSubstitutionCell* c = set(numIndexes, numPool, key);
  c->value.numValue = value;
  return c;
}

QorSubstitutionCell* QorSubstitutionManager::setIntData(long id, long value) {
  QorSubstitutionCell* c = set(data, intPool, id);
  c->value.intValue = value;
  return c;
}

QorSubstitutionCell* QorSubstitutionManager::setAnyData(long id, void* value) {
  QorSubstitutionCell* c = set(data, intPool, id);
  c->value.anyValue = value;
  return c;
}

bool QorSubstitutionManager::getIntIndex(long key, long& value) const {
  QorSubstitutionCell* c = intIndexes.get(key);
  if (!c) return false;
  value = c->value.intValue;
  return true;
}

bool QorSubstitutionManager::getAnyIndex(long key, void*& value) const {
  QorSubstitutionCell* c = intIndexes.get(key);
  if (!c) return false;
  value = c->value.anyValue;
  return true;
}

bool QorSubstitutionManager::getNumIndex(long key, double& value) const {
  QorSubstitutionCell* c = numIndexes.get(key);
  if (!c) return false;
  value = c->value.numValue;
  return true;
}

bool QorSubstitutionManager::getIntData(long id, long& value) const {
  QorSubstitutionCell* c = data.get(id);
  if (!c) return false;
  value = c->value.intValue;
  return true;
}

bool QorSubstitutionManager::getAnyData(long id, void*& value) const {
  QorSubstitutionCell* c = data.get(id);
  if (!c) return false;
  value = c->value.anyValue;
  return true;
}

long QorSubstitutionDataVectorI::hasData(long id) {
  void* v;
  return manager->getAnyData(id, v) ? 1 : 0;
}

void* QorSubstitutionDataVectorI::getData(long id) {
  void* v = nullptr;
  return manager->getAnyData(id, v) ? v : nullptr;
}
