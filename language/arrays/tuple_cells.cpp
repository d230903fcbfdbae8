#include "language/arrays/tuple_cells.h"

#include <cstring>

QorTupleCellArrayI::QorTupleCellArrayI(const QorMemoryManager& mm, long n)
    : QorMemoryManagerObjectI(mm), _size(n), _cells(nullptr) {
  if (n < 0) throw QorWrongUsage("QorTupleCellArrayI: negative size");
  if (n == 0) return;
  _cells = static_cast<Cell*>(_alloc->alloc(sizeof(Cell) * (size_t)n));
  std::memset(static_cast<void*>(_cells), 0, sizeof(Cell) * (size_t)n);
}

QorTupleCellArrayI::QorTupleCellArrayI(QorGenAlloc* alloc, const QorTupleCellArrayI* other)
    : QorMemoryManagerObjectI(alloc), _size(other->_size), _cells(nullptr) {
  if (_size == 0) return;
  _cells = static_cast<Cell*>(_alloc->alloc(sizeof(Cell) * (size_t)_size));
  std::memcpy(static_cast<void*>(_cells), other->_cells, sizeof(Cell) * (size_t)_size);
}

QorTupleCellArrayI::~QorTupleCellArrayI() { clear(); }

void QorTupleCellArrayI::clear() {
  if (_cells) _alloc->free(_cells, sizeof(Cell) * (size_t)_size);
  _cells = nullptr;
  _size = 0;
}

QorCacheGenAlloc::QorCacheGenAlloc(QorEnvI* env) : QorDestroyableI(env), _stack(new QorAllocationStack()) {}

QorCacheGenAlloc::~QorCacheGenAlloc() { delete _stack; }

void* QorCacheGenAlloc::alloc(size_t bytes) const { return _stack->allocate(bytes); }

void QorCacheGenAlloc::free(void* p, size_t bytes) const {
  if (!p || bytes == 0) return;
  _stack->free(p, bytes);
}

void QorCacheGenAlloc::reset() { _stack->reset(); }
