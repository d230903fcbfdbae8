// Blocks by size class, each class a free list refilled from an allocation
// stack, so that the whole heap vanishes when the stack is reset. With pooling
// off a class takes every block from the heap through an allocation list.
#pragma once

#include <bit>
#include <cstddef>

#include "engine/core/base/exception.h"

class QacZTRAllocationStack;
class QacZTRManagerI;
class QorAllocationList;

class QacZTRFixedSizeAllocatorI {
 public:
  enum : long { ChunkBytes = 4000 };
  QacZTRFixedSizeAllocatorI(QacZTRAllocationStack* stack, long size)
      : _pooling(1), _stack(stack), _size(size), _free(nullptr), _list(nullptr) {}

  void* allocate() {
    if (!_pooling) return allocateFromList();
    void* block = _free;
    if (!block) block = allocateBlock();
    _free = *static_cast<void**>(block);
    return block;
  }
  void deallocate(void* block) {
    if (!_pooling) return freeToList(block);
    *static_cast<void**>(block) = _free;
    _free = block;
  }
  // Refills the free list from the stack and answers its head.
  void* allocateBlock();
  // Ends and deletes the allocation list of a class that does not pool.
  void endAllocationList();

  long getSize() const { return _size; }
  long isPooling() const { return _pooling; }
  void setPooling(long pooling) { _pooling = pooling; }
  QorAllocationList* getAllocationList() const { return _list; }
  void setAllocationList(QorAllocationList* list) { _list = list; }
  void* getFreeList() const { return _free; }

 private:
  void* allocateFromList();
  void freeToList(void* block);

  long _pooling;
  QacZTRAllocationStack* _stack;
  long _size;
  void* _free;
  QorAllocationList* _list;
};

class QacZTRSizeAllocatorI {
 public:
  enum : long { ClassCount = 40 };
  // Places the classes on the manager's global heap.
  explicit QacZTRSizeAllocatorI(QacZTRManagerI* manager);
  QacZTRSizeAllocatorI(QacZTRManagerI* manager, QacZTRAllocationStack* stack);
  virtual ~QacZTRSizeAllocatorI() {}

  // Class of a request of n bytes; above 2^38 bytes raises exception 1054.
  static long searchForIndex(unsigned long n) {
    if (n <= 64) return n ? static_cast<long>((n - 1) >> 3) : 0;
    unsigned long halves = (n - 1) >> 6;
    long index = 8 + (halves > 1 ? static_cast<long>(std::bit_width(halves)) - 1 : 0);
    if (index >= ClassCount) QacThrowExceptionTooLargeBlock();
    return index;
  }
  static long ClassSize(long index) { return index < 8 ? 8 * (index + 1) : 64l << (index - 7); }

  // Counted allocation (the static allocator and the placement form keep the count).
  void* allocateCounted(unsigned long n) {
    _current += static_cast<long>(n);
    if (_current > _peak) _peak = _current;
    return _classes[searchForIndex(n)]->allocate();
  }
  void deallocateCounted(void* block, unsigned long n) {
    _current -= static_cast<long>(n);
    _classes[searchForIndex(n)]->deallocate(block);
  }
  // Non-zero sets every class's pooling to flag; 0 gives every class an allocation list.
  void setUseIt(long flag);
  void endAllocationList();

  QacZTRFixedSizeAllocatorI* getClass(long index) const { return _classes[index]; }
  QacZTRManagerI* getManager() const { return _manager; }
  long getCurrentBytes() const { return _current; }
  long getPeakBytes() const { return _peak; }
  void addCurrentBytes(long n) {
    _current += n;
    if (_current > _peak) _peak = _current;
  }

 private:
  void placeClasses(QacZTRAllocationStack* stack);

  QacZTRManagerI* _manager;
  QacZTRFixedSizeAllocatorI* _classes[ClassCount];
  long _current;
  long _peak;
};

// Placement on a size allocator (counted); from the heap (new char[n]) when it is null.
void* operator new(size_t n, QacZTRSizeAllocatorI* allocator);
void operator delete(void* block, QacZTRSizeAllocatorI* allocator) noexcept;
