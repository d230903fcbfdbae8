// Size-class allocators, big-block lists, the stack allocator and the
// allocator interface handed out as QorMemoryManager.
#pragma once

#include <cstddef>
#include <cstdint>

#include "modelling/env/exceptions.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorExtractableI;
class QorMemory;

// Individually allocated blocks with a 24-byte header, doubly linked.
class QorAllocationList {
 public:
  struct Cell {
    long size;
    Cell* newer;
    Cell* older;
  };
  QorAllocationList() : _head(nullptr), _usage(0), _blockSize(-1) {}
  explicit QorAllocationList(long blockSize) : _head(nullptr), _usage(0), _blockSize(blockSize) {}
  ~QorAllocationList() { end(); }
  QorAllocationList(const QorAllocationList&) = delete;
  QorAllocationList& operator=(const QorAllocationList&) = delete;

  void* alloc(long len);
  void free(void* p) {
    if (p) free(reinterpret_cast<Cell*>(p) - 1);
  }
  void free(Cell* c);
  long getMemoryUsage() const { return _usage; }
  long getBlockSize() const { return _blockSize; }
  void end();

 private:
  Cell* _head;
  long _usage;
  long _blockSize;
};

// One size class: free list carved out of 4008-byte chunks.
class QorFixedSizeAllocatorI {
 public:
  explicit QorFixedSizeAllocatorI(long blockSize)
      : _pooled(1), _blockSize(blockSize), _free(nullptr), _chunks(nullptr), _inUse(0), _obtained(0),
        _list(nullptr) {}
  ~QorFixedSizeAllocatorI();
  QorFixedSizeAllocatorI(const QorFixedSizeAllocatorI&) = delete;
  QorFixedSizeAllocatorI& operator=(const QorFixedSizeAllocatorI&) = delete;

  void* alloc(QorMemory* memory) {
    if (_pooled) {
      void* b = _free;
      if (b)
        _free = *static_cast<void**>(b);
      else
        b = allocateBlock(memory);
      _inUse += _blockSize;
      return b;
    }
    _inUse += _blockSize;
    _obtained += _blockSize;
    return _list->alloc(_blockSize);
  }
  void free(void* p) {
    if (_pooled) {
      *static_cast<void**>(p) = _free;
      _free = p;
    } else {
      _list->free(p);
    }
    _inUse -= _blockSize;
  }
  void push(void* p) {  // a piece of another chunk joins the free list
    *static_cast<void**>(p) = _free;
    _free = p;
  }
  void* allocateBlock(QorMemory* memory);
  void setPooled(long flag);
  void giveAllocationList();
  long isPooled() const { return _pooled; }
  long getBlockSize() const { return _blockSize; }
  long getBytesInUse() const { return _inUse; }
  long getBytesObtained() const { return _obtained; }
  QorAllocationList* getAllocationList() const { return _list; }
  long getMemoryUsage() const { return _pooled ? _inUse : (_list ? _list->getMemoryUsage() : 0); }

 private:
  long _pooled;
  long _blockSize;
  void* _free;
  void* _chunks;
  long _inUse;
  long _obtained;
  QorAllocationList* _list;
};

// The size classes of one environment plus the big-block list.
class QorMemory {
 public:
  enum { MaxClasses = 60 };
  explicit QorMemory(long useIt);
  ~QorMemory();
  QorMemory(const QorMemory&) = delete;
  QorMemory& operator=(const QorMemory&) = delete;

  void setUseIt(long flag);
  long getIndex(long size) const {
    unsigned long a = static_cast<unsigned long>(size - 1);
    unsigned long q = a >> 3;
    long index;
    if (q <= 7)
      index = static_cast<long>(q);
    else
      index = 8 + BitLength(a >> 7);
    if (index >= _count) throw QorMemoryException();
    return index;
  }
  // Allocation and release without thread, disabled or override checks.
  void* alloc(size_t len) {
    if (static_cast<long>(len) >= _limit || _limit <= 0) return _big.alloc(static_cast<long>(len));
    if (len == 0) return nullptr;
    return _classes[getIndex(static_cast<long>(len))]->alloc(this);
  }
  void free(void* p, size_t len) {
    if (!p) return;
    if (static_cast<long>(len) >= _limit || _limit <= 0) {
      _big.free(p);
      return;
    }
    _classes[getIndex(static_cast<long>(len))]->free(p);
  }
  long getMemoryUsage() const;
  long getTotalMemoryUsage() const;
  void snapshot() {}
  long getLimit() const { return _limit; }
  long getClassCount() const { return _count; }
  QorFixedSizeAllocatorI* getClass(long i) const { return _classes[i]; }
  QorAllocationList* getBigBlocks() { return &_big; }

  static long BitLength(unsigned long v) {
    static const unsigned char bits[16] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
    long n = 0;
    if (v >> 32) { n += 32; v >>= 32; }
    if (v >> 16) { n += 16; v >>= 16; }
    if (v >> 8) { n += 8; v >>= 8; }
    if (v >> 4) { n += 4; v >>= 4; }
    return n + bits[v];
  }

 private:
  QorFixedSizeAllocatorI* _classes[MaxClasses];
  QorAllocationList _big;
  long _limit;
  long _count;
};

extern long QorAllocationStackDefaultSize;  // words of a stack part (1000)

// Temporary memory released as a whole by reset().
class QorAllocationStack {
 public:
  struct Part {
    long* words;
    long size;   // in words
    long start;  // top index at which it starts
    Part* prev;
    Part* next;
  };
  class NullIndex : public QorException {
   public:
    NullIndex() : QorException(nullptr, 0) {}
    void print(std::ostream& os) const override;
  };

  QorAllocationStack();
  ~QorAllocationStack();
  QorAllocationStack(const QorAllocationStack&) = delete;
  QorAllocationStack& operator=(const QorAllocationStack&) = delete;

  void* allocate(size_t n);
  void free(void* p, size_t n) { _released += static_cast<long>(n); }
  void reset();
  long getTop() const { return _top; }
  long getReserved() const { return _reserved; }
  long getReleased() const { return _released; }

 private:
  void nextPart(long w);
  Part* newPart(long w, long start);
  void deletePartsFrom(Part* p);

  Part* _current;
  Part* _first;
  long* _cursor;
  long _top;
  long _reserved;
  long _released;
  QorAllocationList* _list;
};

void* operator new(size_t size, QorAllocationStack* stack);
void operator delete(void* p, QorAllocationStack* stack);

// Abstract allocator.
class QorGenAlloc : public QorRtti {
  QOR_RTTI_DECL(QorGenAlloc, QorRtti)
 public:
  virtual void* alloc(size_t size) = 0;
  virtual void free(void* p, size_t size) = 0;
  virtual void saveValue(void** p) = 0;
  virtual void saveValue(long* p) = 0;
  virtual void saveValue(double* p) = 0;
  virtual const char* intern(const char* text) = 0;
};

// The environment's general allocator.
class QorKorvelAlloc : public QorGenAlloc {
  QOR_RTTI_DECL(QorKorvelAlloc, QorGenAlloc)
 public:
  explicit QorKorvelAlloc(QorEnvI* env) : _env(env) {}
  void* alloc(size_t size) override;
  void free(void* p, size_t size) override;
  void saveValue(void**) override {}
  void saveValue(long*) override {}
  void saveValue(double*) override {}
  const char* intern(const char* text) override;
  QorEnvI* getEnv() const { return _env; }

 private:
  QorEnvI* _env;
};

class QorStackSymbolTable;

// Allocator over a QorAllocationStack (its own, or one it is given).
class QorStackGenAlloc : public QorGenAlloc {
  QOR_RTTI_DECL(QorStackGenAlloc, QorGenAlloc)
 public:
  QorStackGenAlloc();
  explicit QorStackGenAlloc(QorAllocationStack* stack);
  ~QorStackGenAlloc() override;
  void* alloc(size_t size) override { return _stack->allocate(size); }
  void free(void* p, size_t size) override {
    if (p && size) _stack->free(p, size);
  }
  void saveValue(void**) override {}
  void saveValue(long*) override {}
  void saveValue(double*) override {}
  const char* intern(const char* text) override;
  QorAllocationStack* getStack() { return _stack; }

 private:
  QorAllocationStack* _stack;
  bool _ownsStack;
  QorStackSymbolTable* _symbols;
};

// Handle on an allocator; owns nothing.
class QorMemoryManager {
 public:
  QorMemoryManager(QorGenAlloc* alloc = nullptr) : _alloc(alloc) {}
  virtual ~QorMemoryManager() {}
  QorGenAlloc* getImpl() const { return _alloc; }
  void* alloc(size_t size) const { return _alloc->alloc(size); }
  void free(void* p, size_t size) const { _alloc->free(p, size); }
  void saveValue(void** p) const { _alloc->saveValue(p); }
  void saveValue(long* p) const { _alloc->saveValue(p); }
  void saveValue(double* p) const { _alloc->saveValue(p); }
  const char* intern(const char* text) const { return _alloc->intern(text); }

 private:
  QorGenAlloc* _alloc;
};

// Allocator override of an environment: allocation and identifiers are
// redirected through the innermost installed override.
class QorLocalEnvI {
 public:
  explicit QorLocalEnvI(QorEnvI* env) : _env(env), _previous(nullptr) {}
  virtual ~QorLocalEnvI() {}
  virtual void* alloc(size_t len) = 0;
  virtual void free(void* p, size_t len) = 0;
  virtual long init(QorExtractableI* obj);
  virtual void saveValue(void** p) = 0;
  virtual void saveValue(long* p) = 0;
  virtual void saveValue(double* p) = 0;
  virtual void releaseId(long id);
  long bookId();
  QorEnvI* getEnv() const { return _env; }
  QorLocalEnvI* getPrevious() const { return _previous; }
  void setPrevious(QorLocalEnvI* p) { _previous = p; }

 protected:
  QorEnvI* _env;
  QorLocalEnvI* _previous;
};

// Serialises allocation and identifiers through the environment mutex.
class QorMTSafeLocalEnvI : public QorLocalEnvI {
 public:
  explicit QorMTSafeLocalEnvI(QorEnvI* env) : QorLocalEnvI(env) {}
  void* alloc(size_t len) override;
  void free(void* p, size_t len) override;
  long init(QorExtractableI* obj) override;
  void saveValue(void**) override {}
  void saveValue(long*) override {}
  void saveValue(double*) override {}
  void releaseId(long id) override;
};
