// The search informations a worker received from the other workers and has
// not used yet, oldest first, taken out by type: the oldest of a type, the
// best improving solution, the strongest lower bound.
#pragma once

#include <iosfwd>

#include "engine/core/info/search_info.h"

class QacAllocator;
class QacLaObjectiveValue;
class QacLaSolution;

class QacSearchInfoQueue {
public:
  static constexpr long SolutionType = 6;
  static constexpr long LowerBoundType = 10;

  explicit QacSearchInfoQueue(QacAllocator* allocator) : _allocator(allocator) {}
  ~QacSearchInfoQueue();
  QacSearchInfoQueue(const QacSearchInfoQueue&) = delete;
  QacSearchInfoQueue& operator=(const QacSearchInfoQueue&) = delete;

  void clear();
  // Buffers one more reference to info, after the others.
  void push(long type, QacSearchInfo* info);
  // The oldest record of the type, taken out; empty when there is none.
  QacSearchInfoRef pop(long type);
  // Takes out every solution; the best of those strictly better than the
  // reference (every one when it is null), the oldest among equals.
  QacSearchInfoRef popBestImprovingSolution(const QacLaObjectiveValue* reference);
  bool popBestImprovingSolution(QacLaSolution* solution, QacLaObjectiveValue* value);
  // Takes out every lower bound; copies the strongest into value when it is
  // strictly stronger.
  bool popBestLowerBound(QacLaObjectiveValue* value);
  long getCount() const { return _count; }
  // "bufferedInfos: N" and the count per type, without a line end.
  void display(std::ostream& out) const;

private:
  struct Node {
    QacSearchInfo* info;
    long type;
    Node* prev;
    Node* next;
  };
  struct Slot {
    long type;
    Node* node;
    Slot* next;
  };
  Slot** find(long type);
  void setFirst(long type, Node* node);
  void removeFirst(Slot** at);
  void growTable();

  QacAllocator* _allocator;
  Node* _first = nullptr;
  Node* _last = nullptr;
  Node* _freeNodes = nullptr;
  long _count = 0;
  Slot** _buckets = nullptr;
  long _bucketCount = 0;
  long _entries = 0;
  Slot* _freeSlots = nullptr;
};
