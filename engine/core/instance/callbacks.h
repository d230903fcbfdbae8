// User callback types and the callback lists of the engine instance.
#pragma once

#include <new>

#include "engine/core/memory/allocators.h"

class QacUserCallbackConstants {
 public:
  enum Type : long {
    StartExtraction = 0,
    EndExtraction = 1,
    StartSearch = 2,
    StartInitialPropagation = 3,
    EndInitialPropagation = 4,
    Periodic = 5,
    ObjBound = 6,
    Solution = 7,
    Proof = 8,
    EndSearch = 9,
    Destruction = 10,
    StartSolve = 11,
    EndSolve = 12,
  };
  // Throws "Unknown callback type %d." for a value outside the table.
  static const char* GetTypeName(Type type);
  // The user callback type of an engine event type, or -1.
  static long FindTypeFromInfo(long eventType);
};

// A doubly linked list in insertion order whose unlinked nodes are kept for
// reuse; a node is the registration handle of its item.
template <class T>
class QacCPICallbackList {
 public:
  struct Node {
    T item;
    Node* previous;
    Node* next;
  };

  explicit QacCPICallbackList(QacAllocator* allocator) : _allocator(allocator) {}
  ~QacCPICallbackList() {
    clear();
    while (_free) {
      Node* next = _free->next;
      _allocator->freeBlock(_free, sizeof(Node));
      _free = next;
    }
  }
  QacCPICallbackList(const QacCPICallbackList&) = delete;
  QacCPICallbackList& operator=(const QacCPICallbackList&) = delete;

  Node* append(T item) {
    Node* node = _free;
    if (node)
      _free = node->next;
    else
      node = static_cast<Node*>(_allocator->allocBlock(sizeof(Node)));
    new (node) Node{item, _tail, nullptr};
    if (_tail)
      _tail->next = node;
    else
      _head = node;
    _tail = node;
    ++_count;
    return node;
  }
  void unlink(Node* node) {
    if (node->previous)
      node->previous->next = node->next;
    else
      _head = node->next;
    if (node->next)
      node->next->previous = node->previous;
    else
      _tail = node->previous;
    --_count;
    node->previous = nullptr;
    node->next = _free;
    _free = node;
  }
  void clear() {
    while (_head) unlink(_head);
  }
  Node* getHead() const { return _head; }
  long getCount() const { return _count; }

 private:
  QacAllocator* _allocator;
  Node* _head = nullptr;
  Node* _tail = nullptr;
  long _count = 0;
  Node* _free = nullptr;
};
