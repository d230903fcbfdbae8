// The allocators of a tree-search engine: metered by the engine's memory
// meter, released as a whole (solve allocators) or on backtrack (reversible).
#pragma once

#include <cstdint>

#include "engine/core/memory/allocators.h"
#include "engine/core/memory/stacks.h"

class QacCPEngineI;
class QacZTRManagerI;
class QacZTRSizeAllocatorI;

class QacCPEngineAllocator : public QacMeteredAllocator {
 public:
  QacCPEngineAllocator(QacCPEngineI* engine, const char* name);
  QacZTRErrorReporter* getErrorReporter() const override;
  QacCPEngineI* getEngine() const { return _engine; }
  QAC_RTTI_DECL(QacCPEngineAllocator, QacMeteredAllocator)

 private:
  QacCPEngineI* _engine;
};

// Size classes over a private allocation stack; reset() gives every block
// back at once. Out of size-class mode, heap blocks on a linked list.
class QacCPSolveAllocator : public QacCPEngineAllocator {
 public:
  // Three words in front of a heap block.
  struct Header {
    Header(unsigned long size, Header** head);
    ~Header();
    Header* _next;
    Header** _back;  // the previous header's _next, or the list head
    long _size;
  };

  QacCPSolveAllocator(QacCPEngineI* engine, const char* name);
  ~QacCPSolveAllocator() override;
  void* allocBlock(unsigned long n) override;
  void freeBlock(void* p, unsigned long n) override;
  void reset();
  // Off: every block comes from the heap; only while nothing is allocated.
  void setSizeClassMode(long on) { _sizeClassMode = on; }
  Header* getFirstHeader() const { return _head; }
  // Bytes of the private allocation stack.
  long getStackMemory() const { return _stack.getMemory(); }
  long getMemoryUsage() const override { return _usage; }
  long getPeakMemoryUsage() const override { return _peak; }
  QAC_RTTI_DECL(QacCPSolveAllocator, QacCPEngineAllocator)

 private:
  void grow(unsigned long n) {
    _usage += static_cast<long>(n);
    if (_usage > _peak) _peak = _usage;
  }
  void shrink(unsigned long n) { _usage -= static_cast<long>(n); }
  long _usage = 0;
  long _peak = 0;
  void releaseHeapBlocks();
  QacZTRAllocationStack _stack;
  QacZTRSizeAllocatorI* _sizeAllocator;
  long _sizeClassMode = 1;
  Header* _head = nullptr;
};

// Blocks on the core manager's reversible heap; backtracking takes them back.
class QacCPReversibleAllocator : public QacCPEngineAllocator {
 public:
  QacCPReversibleAllocator(QacCPEngineI* engine, QacZTRManagerI* manager, const char* name);
  void* allocBlock(unsigned long n) override;
  void freeBlock(void*, unsigned long) override {}
  long getMemoryUsage() const override;
  long getPeakMemoryUsage() const override;
  QAC_RTTI_DECL(QacCPReversibleAllocator, QacCPEngineAllocator)

 private:
  QacZTRAllocationStack* _heap;
};

// Runs the destructor of an object made in `allocator` and gives its block back.
template <class T>
void QacDestroyIn(QacAllocator* allocator, T* object) {
  if (!object) return;
  object->~T();
  allocator->freeBlock(object, sizeof(T));
}

// An object of type T constructed in a block of `allocator`.
template <class T, class... Args>
T* QacNewIn(QacAllocator* allocator, Args&&... args) {
  void* block = allocator->allocBlock(sizeof(T));
  try {
    return new (block) T(static_cast<Args&&>(args)...);
  } catch (...) {
    allocator->freeBlock(block, sizeof(T));
    throw;
  }
}
