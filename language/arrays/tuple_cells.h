// Counted arrays of typed tuple cells used as keys, and the allocator of the
// request caches of one tuple collection.
#pragma once

#include <cstddef>
#include <cstdint>

#include "modelling/env/destroyable.h"
#include "modelling/env/memory.h"
#include "modelling/env/rtti.h"

class QorAllocationStack;

class QorTupleCellArrayI : public QorMemoryManagerObjectI {
 public:
  // One typed value of a tuple field: 7 integer, 8 float, 9 object, 0 never set.
  // Temporary home of the cell type until the tuple paths own it.
  struct Cell {
    int32_t type;
    uint64_t value;
  };

  QorTupleCellArrayI(const QorMemoryManager& mm, long n);
  QorTupleCellArrayI(QorGenAlloc* alloc, const QorTupleCellArrayI* other);
  ~QorTupleCellArrayI() override;

  void clear();
  long getSize() const { return _size; }
  Cell* getCells() const { return _cells; }
  Cell& operator[](long i) const { return _cells[i]; }

 private:
  long _size;
  Cell* _cells;
};

// Hands memory out from a stack and takes it all back at once on reset.
class QorCacheGenAlloc : public QorDestroyableI {
  QOR_RTTI_DECL(QorCacheGenAlloc, QorDestroyableI)
 public:
  explicit QorCacheGenAlloc(QorEnvI* env);
  ~QorCacheGenAlloc() override;
  void* alloc(size_t bytes) const;
  void free(void* p, size_t bytes) const;
  void reset();
  QorAllocationStack* getStack() const { return _stack; }

 private:
  QorAllocationStack* _stack;
};
