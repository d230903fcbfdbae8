#include "engine/core/memory/size_allocator.h"

#include <cstdint>
#include <new>

#include "engine/core/manager/manager.h"
#include "engine/core/memory/stacks.h"
#include "modelling/env/memory.h"

void* QacZTRFixedSizeAllocatorI::allocateBlock() {
  if (_size > ChunkBytes) {
    void* block = operator new(static_cast<size_t>(_size & ~7l), _stack);
    *static_cast<void**>(block) = nullptr;
    _free = block;
    return block;
  }
  char* chunk = static_cast<char*>(operator new(static_cast<size_t>(ChunkBytes), _stack));
  long count = ChunkBytes / _size;
  for (long i = 0; i + 1 < count; ++i) *reinterpret_cast<void**>(chunk + i * _size) = chunk + (i + 1) * _size;
  *reinterpret_cast<void**>(chunk + (count - 1) * _size) = nullptr;
  _free = chunk;
  return chunk;
}

void* QacZTRFixedSizeAllocatorI::allocateFromList() { return _list->alloc(_size); }

void QacZTRFixedSizeAllocatorI::freeToList(void* block) { _list->free(block); }

void QacZTRFixedSizeAllocatorI::endAllocationList() {
  if (_pooling || !_list) return;
  _list->end();
  delete _list;
  _list = nullptr;
}

QacZTRSizeAllocatorI::QacZTRSizeAllocatorI(QacZTRManagerI* manager)
    : QacZTRSizeAllocatorI(manager, manager->getGlobalHeap()) {}

QacZTRSizeAllocatorI::QacZTRSizeAllocatorI(QacZTRManagerI* manager, QacZTRAllocationStack* stack)
    : _manager(manager), _current(0), _peak(0) {
  placeClasses(stack);
}

void QacZTRSizeAllocatorI::placeClasses(QacZTRAllocationStack* stack) {
  for (long i = 0; i < ClassCount; ++i) {
    void* place = operator new(64, stack);
    _classes[i] = new (place) QacZTRFixedSizeAllocatorI(stack, ClassSize(i));
  }
}

void QacZTRSizeAllocatorI::setUseIt(long flag) {
  for (QacZTRFixedSizeAllocatorI* c : _classes) {
    c->setPooling(flag);
    if (!flag && !c->getAllocationList()) {
      QorAllocationList* list = new (std::nothrow) QorAllocationList;
      if (!list) QacThrowExceptionNoMoreMemory();
      c->setAllocationList(list);
    }
  }
}

void QacZTRSizeAllocatorI::endAllocationList() {
  if (_classes[0]->isPooling()) return;
  for (QacZTRFixedSizeAllocatorI* c : _classes)
    if (!c->isPooling()) c->endAllocationList();
}

void* operator new(size_t n, QacZTRSizeAllocatorI* allocator) {
  if (!allocator) {
    char* block = new (std::nothrow) char[n];
    if (!block) QacThrowExceptionNoMoreMemory();
    return block;
  }
  // The count keeps 32 bits of the size; the class follows the whole size.
  allocator->addCurrentBytes(static_cast<long>(static_cast<uint32_t>(n)));
  return allocator->getClass(QacZTRSizeAllocatorI::searchForIndex(n))->allocate();
}

void operator delete(void* block, QacZTRSizeAllocatorI* allocator) noexcept {
  if (!allocator) delete[] static_cast<char*>(block);
}
