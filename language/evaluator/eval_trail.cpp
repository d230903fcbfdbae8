#include "language/evaluator/eval_trail.h"

#include <cstring>

#include "language/evaluator/adv_evaluator.h"
#include "modelling/env/memory.h"

// --- trail ---

QorEvalTrail::QorEvalTrail(QorAllocationStack* alloc)
    : allocator(alloc), bucketCapacity(4), top(0), count(0), active(0) {
  buckets = static_cast<Bucket**>(allocator->allocate(bucketCapacity * sizeof(Bucket*)));
  std::memset(buckets, 0, bucketCapacity * sizeof(Bucket*));
  buckets[0] = static_cast<Bucket*>(allocator->allocate(sizeof(Bucket)));
}

void QorEvalTrail::nextBucket() {
  ++top;
  if (top == bucketCapacity) grow();
  if (!buckets[top]) buckets[top] = static_cast<Bucket*>(allocator->allocate(sizeof(Bucket)));
  count = 0;
}

void QorEvalTrail::grow() {
  long capacity = 2 * bucketCapacity;
  auto** grown = static_cast<Bucket**>(allocator->allocate(capacity * sizeof(Bucket*)));
  std::memcpy(grown, buckets, bucketCapacity * sizeof(Bucket*));
  std::memset(grown + bucketCapacity, 0, (capacity - bucketCapacity) * sizeof(Bucket*));
  allocator->free(buckets, bucketCapacity * sizeof(Bucket*));
  buckets = grown;
  bucketCapacity = capacity;
}

void QorEvalTrail::Bucket::restore(long from, long to) {
  for (long i = to - 1; i >= from; --i) *addresses[i] = oldValues[i];
}

void QorEvalTrail::restore(long t, long c) {
  if (top == t) {
    if (count > c) buckets[top]->restore(c, count);
  } else {
    buckets[top]->restore(0, count);
    for (long b = top - 1; b > t; --b) buckets[b]->restore(0, BucketSize);
    buckets[t]->restore(c, BucketSize);
  }
  top = t;
  count = c;
}

// --- queue ---

QorEvalList::QorEvalList(QorEvalList* prev) : previous(prev) {
  for (long i = 0; i < Size; ++i) {
    nodes[i].value = nullptr;
    nodes[i].next = &nodes[(i + 1) % Size];
  }
}

QorEvalList::QorEvalList(QorEvalList* prev, QorEvalAnyCell* head, QorEvalAnyCell* tail) : previous(prev) {
  for (long i = 0; i < Size; ++i) {
    nodes[i].value = nullptr;
    nodes[i].next = i + 1 < Size ? &nodes[i + 1] : head;
  }
  tail->next = &nodes[0];
}

QorEvalQueue::QorEvalQueue(QorAllocationStack* alloc) : allocator(alloc), depth(0) {
  lastList = new (allocator->allocate(sizeof(QorEvalList))) QorEvalList(nullptr);
  head = tail = &lastList->nodes[0];
}

void QorEvalQueue::push(QorEvalPushable* p) {
  if (tail->next == head)
    lastList = new (allocator->allocate(sizeof(QorEvalList))) QorEvalList(lastList, head, tail);
  tail->value = p;
  tail = tail->next;
  if (depth == 0) process(0);
}

void QorEvalQueue::process(long mode) {
  ++depth;
  try {
    while (head != tail) {
      auto* p = static_cast<QorEvalPushable*>(head->value);
      p->process(mode);
      head = head->next;
    }
  } catch (...) {
    --depth;
    throw;
  }
  --depth;
}

void QorEvalQueue::restore() {
  while (head != tail) {
    static_cast<QorEvalPushable*>(head->value)->restore();
    head = head->next;
  }
  depth = 0;
}

// --- entries ---

void QorEvalPushable::push() {
  switch (state) {
    case 1:
      state = 0;
      queue->push(this);
      break;
    case 2:
      state = 3;
      break;
    default:
      break;
  }
}

void QorEvalConstraintPushable::process(long mode) {
  state = 2;
  auto* ct = static_cast<QorEvalConstraintI*>(node);
  try {
    ct->propagate();
  } catch (const QorAdvModelEvaluator::Overflow&) {
    if (mode == 0) {
      state = 1;
      throw;
    }
    ct->evaluator->overflowSeen = 1;
  } catch (...) {
    // A failure or error leaves the entry idle; the entry point restores the rest.
    state = 1;
    throw;
  }
  if (state == 3) {
    state = 0;
    queue->push(this);
  } else {
    state = 1;
  }
}
