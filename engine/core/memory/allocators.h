// The engine's allocators. Memory is handed out by allocator objects and
// given back in bulk: a whole allocator is released, or an allocation stack's
// index is set back. QAC_NO_MEMORY_MANAGER (any value) switches pooling off
// for every allocator initialised while it is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/core/base/rtti.h"

class QacMemoryMeter;
class QacZTRAllocationStack;
class QacZTRManagerI;
class QacZTRSizeAllocatorI;

// Whether QAC_NO_MEMORY_MANAGER is set; read at every call.
bool QacNoMemoryManager();

inline unsigned long QacRound8(unsigned long n) { return (n + 7) & ~7ul; }

// Typed conveniences over allocBlock and freeBlock live with their users.
template <class A>
class QacAllocatorAPI {};

class QacAllocator : public QacRtti, public QacAllocatorAPI<QacAllocator> {
 public:
  // freeBlock must receive the size that allocBlock was asked for.
  virtual void* allocBlock(unsigned long size) = 0;
  virtual void freeBlock(void* block, unsigned long size) = 0;
  virtual const char* getAllocatorName() const = 0;
  QAC_RTTI_FIRST_DECL(QacAllocator)
};

class QacMeteredAllocator : public QacAllocator {
 public:
  // name is not copied: it must outlive the allocator.
  QacMeteredAllocator(QacMemoryMeter* meter, const char* name);
  ~QacMeteredAllocator() override;
  QacMeteredAllocator(const QacMeteredAllocator&) = delete;
  QacMeteredAllocator& operator=(const QacMeteredAllocator&) = delete;

  const char* getAllocatorName() const override { return _name; }
  virtual long getMemoryUsage() const = 0;
  virtual long getPeakMemoryUsage() const = 0;
  virtual long getRecyclerUsage() const { return 0; }
  QacMemoryMeter* getMemoryMeter() const { return _meter; }
  QacMeteredAllocator* getMeterLink() const { return _meterLink; }
  QAC_RTTI_DECL(QacMeteredAllocator, QacAllocator)

 private:
  friend class QacMemoryMeter;
  QacMemoryMeter* _meter;
  const char* _name;
  QacMeteredAllocator* _meterLink;
};

// Heap blocks of a circular list, each behind a 16-byte link header.
class QacLargeBlockList {
 public:
  struct Node {
    Node* previous;
    Node* next;
  };
  void init();
  void* alloc(unsigned long n);
  void free(void* block, unsigned long n);
  // Frees every block and the sentinel.
  void release();
  long getBytes() const { return _bytes; }
  bool isInitialised() const { return _sentinel != nullptr; }

 private:
  Node* _sentinel = nullptr;
  long _bytes = 0;
};

// Size classes of 24 to 256 bytes carved from 8192-byte chunks; a wholly free
// chunk goes back to the heap while another remains.
class QacFastAllocator : public QacMeteredAllocator {
 public:
  enum : long { ChunkSize = 8192, ChunkBytes = 8152, MaxSmall = 248, ClassCount = 33 };
  struct Chunk {
    QacFastAllocator* owner;
    long uncarved;
    long recycled;  // bytes of this chunk's blocks on the free lists
    Chunk* next;
    Chunk* previous;
  };

  QacFastAllocator(QacMemoryMeter* meter, const char* name);
  ~QacFastAllocator() override;

  void* allocBlock(unsigned long n) override {
    if (n - 1 < MaxSmall && _pooled) {
      unsigned long s = (n + 15) & ~7ul;
      if (s < 24) s = 24;
      uintptr_t* block = reinterpret_cast<uintptr_t*>(_freeLists[s >> 3]);
      if (block) {
        unlink(block);
        chunkOf(block)->recycled -= static_cast<long>(s);
        return block + 1;
      }
      Chunk* chunk = _lastChunk;
      if (static_cast<unsigned long>(chunk->uncarved) < s) chunk = newChunk();
      uintptr_t offset = ChunkSize - chunk->uncarved;
      block = reinterpret_cast<uintptr_t*>(reinterpret_cast<char*>(chunk) + offset);
      block[0] = offset | (static_cast<uintptr_t>(s) << 32);
      chunk->uncarved -= static_cast<long>(s);
      return block + 1;
    }
    if (n == 0) return nullptr;
    return allocLarge(n);
  }
  void freeBlock(void* p, unsigned long n) override {
    if (n - 1 < MaxSmall && _pooled) {
      uintptr_t* block = static_cast<uintptr_t*>(p) - 1;
      uintptr_t s = block[0] >> 32;
      Chunk* chunk = chunkOf(block);
      chunk->recycled += static_cast<long>(s);
      uintptr_t* head = &_freeLists[s >> 3];
      block[1] = *head;
      block[2] = reinterpret_cast<uintptr_t>(head);
      if (*head) reinterpret_cast<uintptr_t*>(*head)[2] = reinterpret_cast<uintptr_t>(&block[1]);
      *head = reinterpret_cast<uintptr_t>(block);
      if (chunk->recycled + chunk->uncarved == ChunkBytes && _chunkCount > 1) releaseChunk(chunk);
      return;
    }
    if (n == 0) return;
    freeLarge(p, n);
  }
  // Initial state; an allocator that holds memory gives it all back first.
  void init();
  // Frees every chunk and large block; init must run before further use.
  void deallocAll();
  void checkMemoryCorruption() const {}

  long getMemoryUsage() const override { return _chunkCount * ChunkSize + _large.getBytes(); }
  long getPeakMemoryUsage() const override { return _peak; }
  long getRecyclerUsage() const override;
  long getChunkCount() const { return _chunkCount; }
  long getLargeBlockBytes() const { return _large.getBytes(); }
  bool isPooled() const { return _pooled != 0; }
  QAC_RTTI_DECL(QacFastAllocator, QacMeteredAllocator)

 private:
  static Chunk* chunkOf(uintptr_t* block) {
    return reinterpret_cast<Chunk*>(reinterpret_cast<char*>(block) - (block[0] & 0xffffffffu));
  }
  // Takes a free block out of its list through its back-link.
  static void unlink(uintptr_t* block) {
    uintptr_t* link = reinterpret_cast<uintptr_t*>(block[2]);
    uintptr_t next = block[1];
    *link = next;
    if (next) reinterpret_cast<uintptr_t*>(next)[2] = reinterpret_cast<uintptr_t>(link);
  }
  Chunk* newChunk();
  void releaseChunk(Chunk* chunk);
  void* allocLarge(unsigned long n);
  void freeLarge(void* p, unsigned long n);
  void raisePeak() {
    long usage = getMemoryUsage();
    if (usage > _peak) _peak = usage;
  }

  long _pooled;
  Chunk* _firstChunk;
  Chunk* _lastChunk;
  long _chunkCount;
  uintptr_t _freeLists[ClassCount];
  QacLargeBlockList _large;
  long _peak;
};

// Blocks handed out in order from 8192-byte arenas; small blocks are reclaimed
// only when the allocator is rewound or released.
class QacMassAllocator : public QacMeteredAllocator {
 public:
  enum : long { ArenaSize = 8192, InitialTableCapacity = 63, Threshold = 512 };

  QacMassAllocator(QacMemoryMeter* meter, const char* name);
  ~QacMassAllocator() override;

  void* allocBlock(unsigned long n) override {
    if (n > static_cast<unsigned long>(_threshold)) return allocLarge(n);
    unsigned long s = QacRound8(n);
    if (_offset + s > static_cast<unsigned long>(ArenaSize)) newArena();
    void* block = _currentArena + _offset;
    _offset += s;
    return block;
  }
  void freeBlock(void* p, unsigned long n) override {
    if (n > static_cast<unsigned long>(_threshold))
      freeLarge(p, n);
    else
      _recycled += static_cast<long>(n);
  }
  void newArena();
  // Initial state; an allocator that holds memory releases it first.
  void init();
  // Frees the arenas, the table and the large blocks; init must run before further use.
  void release();
  // Hands the arenas out again from the first one.
  void rewind() {
    _currentArena = _arenas[0];
    _offset = 0;
    _arenasInUse = 1;
  }

  long getMemoryUsage() const override { return _tableCapacity * 8 + _arenasInUse * ArenaSize; }
  long getPeakMemoryUsage() const override { return getMemoryUsage(); }
  long getRecyclerUsage() const override { return _recycled; }
  long getTableCapacity() const { return _tableCapacity; }
  long getArenasInUse() const { return _arenasInUse; }
  long getLargeBlockBytes() const { return _large.getBytes(); }
  QAC_RTTI_DECL(QacMassAllocator, QacMeteredAllocator)

 private:
  void* allocLarge(unsigned long n);
  void freeLarge(void* p, unsigned long n);

  char* _currentArena;
  unsigned long _offset;
  char** _arenas;
  long _tableCapacity;
  long _arenasInUse;
  QacLargeBlockList _large;
  long _recycled;
  long _threshold;
};

// Reusable scratch buffers handed out in stack order: note getNextSlot(),
// take buffers, then put the noted slot back with setNextSlot.
class QacTempArrayAllocator : public QacMeteredAllocator {
 public:
  struct Slot {
    void* buffer;
    long size;
  };
  QacTempArrayAllocator(QacMemoryMeter* meter, const char* name);
  ~QacTempArrayAllocator() override;

  void* allocBlock(unsigned long n) override {
    if (_nextSlot == _capacity) extend();
    Slot& slot = _slots[_nextSlot];
    if (static_cast<unsigned long>(slot.size) >= n) {
      ++_nextSlot;
      return slot.buffer;
    }
    enlarge(n);
    ++_nextSlot;
    return slot.buffer;
  }
  void freeBlock(void*, unsigned long) override {}
  // Initial state; buffers held before are given back first.
  void init();
  void extend();
  // Gives the slot at the next index a buffer of round8(n) bytes.
  void enlarge(unsigned long n);

  long getNextSlot() const { return _nextSlot; }
  void setNextSlot(long slot) { _nextSlot = slot; }
  long getCapacity() const { return _capacity; }
  long getMemoryUsage() const override;
  long getPeakMemoryUsage() const override { return getMemoryUsage(); }
  long getRecyclerUsage() const override;
  QAC_RTTI_DECL(QacTempArrayAllocator, QacMeteredAllocator)

 private:
  void releaseBuffers();

  Slot* _slots;
  long _capacity;
  long _nextSlot;
};

// Heap blocks with usage and peak counters.
class QacSimpleAllocator : public QacMeteredAllocator {
 public:
  QacSimpleAllocator(QacMemoryMeter* meter, const char* name)
      : QacMeteredAllocator(meter, name), _usage(0), _peak(0) {}
  void* allocBlock(unsigned long n) override;
  void freeBlock(void* p, unsigned long n) override;
  long getMemoryUsage() const override { return _usage; }
  long getPeakMemoryUsage() const override { return _peak; }
  QAC_RTTI_DECL(QacSimpleAllocator, QacMeteredAllocator)

 private:
  long _usage;
  long _peak;
};

// Size classes over a private allocation stack, released with it.
class QacStaticAllocator : public QacMeteredAllocator {
 public:
  explicit QacStaticAllocator(const char* name);
  QacStaticAllocator(QacMemoryMeter* meter, const char* name);
  ~QacStaticAllocator() override;

  void* allocBlock(unsigned long n) override;
  void freeBlock(void* p, unsigned long n) override;
  // Builds the stack and the size classes (an allocator already built is ended first).
  void init();
  long getMemoryUsage() const override;
  long getPeakMemoryUsage() const override;
  QacZTRAllocationStack* getStack() const { return _stack; }
  QacZTRSizeAllocatorI* getSizeAllocator() const { return _sizeAllocator; }
  QAC_RTTI_DECL(QacStaticAllocator, QacMeteredAllocator)

 private:
  void end();

  QacZTRAllocationStack* _stack;
  QacZTRSizeAllocatorI* _sizeAllocator;
};

// Blocks on a manager's reversible heap, reclaimed when its search backtracks
// below them; from the system heap without a manager.
class QacReversibleAllocator : public QacAllocator {
 public:
  explicit QacReversibleAllocator(QacZTRManagerI* manager) : _manager(manager) {}
  void* allocBlock(unsigned long n) override;
  void freeBlock(void*, unsigned long) override {}
  const char* getAllocatorName() const override { return "QacReversibleAllocator"; }
  QacZTRManagerI* getManager() const { return _manager; }
  QAC_RTTI_DECL(QacReversibleAllocator, QacAllocator)

 private:
  QacZTRManagerI* _manager;
};

// Blocks on an allocation stack, reclaimed when its index is set back.
class QacAllocationStackAllocator : public QacAllocator {
 public:
  explicit QacAllocationStackAllocator(QacZTRAllocationStack* stack) : _stack(stack) {}
  void* allocBlock(unsigned long n) override;
  void freeBlock(void*, unsigned long) override {}
  const char* getAllocatorName() const override { return "QacAllocationStackAllocator"; }
  QacZTRAllocationStack* getStack() const { return _stack; }
  QAC_RTTI_DECL(QacAllocationStackAllocator, QacAllocator)

 private:
  QacZTRAllocationStack* _stack;
};

// Base of objects that live in allocator memory: `new (allocator) X(allocator, ...)`;
// deleting one gives its bytes back to the allocator it records.
class QacAllocatedObject : public QacRtti {
 public:
  explicit QacAllocatedObject(QacAllocator* allocator) : _allocator(allocator) {}
  ~QacAllocatedObject() override {}

  static void* operator new(size_t size, QacAllocator* allocator) { return allocator->allocBlock(size); }
  // A constructor threw: the block stays with the allocator until it is released.
  static void operator delete(void*, QacAllocator*) {}
  static void* operator new(size_t, void* where) { return where; }
  static void operator delete(void*, void*) {}
  static void* operator new(size_t) = delete;
  static void operator delete(QacAllocatedObject* object, std::destroying_delete_t, size_t size);

  QacAllocator* getAllocator() const { return _allocator; }
  QAC_RTTI_FIRST_DECL(QacAllocatedObject)

 protected:
  QacAllocator* _allocator;
};

class QacNamedAllocatedObject : public QacAllocatedObject {
 public:
  explicit QacNamedAllocatedObject(QacAllocator* allocator, const char* name = nullptr);
  ~QacNamedAllocatedObject() override;
  // Copies name into the allocator (null clears it).
  void setName(const char* name);
  const char* getName() const { return _name; }
  QAC_RTTI_DECL(QacNamedAllocatedObject, QacAllocatedObject)

 private:
  char* _name;
};

// The allocator of a when a is not null, else that of b, else null.
inline QacAllocator* QacGetAllocator(const QacAllocatedObject* a, const QacAllocatedObject* b) {
  return a ? a->getAllocator() : b ? b->getAllocator() : nullptr;
}
