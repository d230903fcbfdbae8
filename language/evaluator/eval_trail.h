// Trail (undo log of words), propagation queue and its entries.
#pragma once

#include "language/evaluator/eval_expr.h"

class QorAllocationStack;
class QorEvalQueue;

class QorEvalTrail {
 public:
  static constexpr long BucketSize = 32;
  struct Bucket {
    void** addresses[BucketSize];
    void* oldValues[BucketSize];
    void restore(long from, long to);
  };

  explicit QorEvalTrail(QorAllocationStack* allocator);
  ~QorEvalTrail() {}
  void push(void** address, void* oldValue) {
    if (!active) return;
    if (count == BucketSize) nextBucket();
    Bucket* b = buckets[top];
    b->addresses[count] = address;
    b->oldValues[count] = oldValue;
    ++count;
  }
  void restore(long t, long c);
  void clear() { active = 0; top = 0; count = 0; }
  void grow();

  QorAllocationStack* allocator;
  Bucket** buckets;
  long bucketCapacity;
  long top;
  long count;
  long active;

 private:
  void nextBucket();
};

// A queued propagation request.
class QorEvalPushable {
 public:
  QorEvalPushable(QorEvalQueue* q, QorEvalExprI* n) : queue(q), state(1), node(n) {}
  virtual ~QorEvalPushable() {}
  virtual void restore() = 0;
  virtual void process(long mode) = 0;
  void push();

  QorEvalQueue* queue;
  int state;  // 0 queued, 1 idle, 2 running, 3 running and requested again
  QorEvalExprI* node;
};

class QorEvalConstraintPushable : public QorEvalPushable {
 public:
  QorEvalConstraintPushable(QorEvalQueue* q, QorEvalConstraintI* ct) : QorEvalPushable(q, ct) {}
  void restore() override { state = 1; }
  void process(long mode) override;
};

// A block of 64 ring nodes.
struct QorEvalList {
  static constexpr long Size = 64;
  explicit QorEvalList(QorEvalList* previous);
  QorEvalList(QorEvalList* previous, QorEvalAnyCell* head, QorEvalAnyCell* tail);
  QorEvalList* previous;
  QorEvalAnyCell nodes[Size];
};

class QorEvalQueue {
 public:
  explicit QorEvalQueue(QorAllocationStack* allocator);
  ~QorEvalQueue() {}
  void push(QorEvalPushable* p);
  void process(long mode);
  void restore();
  void clear() { depth = 0; head = tail; }
  bool isEmpty() const { return head == tail; }

  QorAllocationStack* allocator;
  long depth;
  QorEvalList* lastList;
  QorEvalAnyCell* head;
  QorEvalAnyCell* tail;
};

struct QorEvalState {
  long level;
  long trailTop;
  long trailCount;
};

struct QorEvalIndexAssignment {
  enum { Int = 5, Float = 9, Symbol = 17, Tuple = 33 };
  QorEvalExprI* node;
  union {
    long intValue;
    double floatValue;
    void* pointer;
  } value;
  unsigned int type;
};
