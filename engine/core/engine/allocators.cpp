#include "engine/core/engine/allocators.h"

#include <cstdlib>
#include <new>

#include "engine/core/base/exception.h"
#include "engine/core/engine/engine.h"
#include "engine/core/manager/manager.h"
#include "engine/core/memory/size_allocator.h"

QacCPEngineAllocator::QacCPEngineAllocator(QacCPEngineI* engine, const char* name)
    : QacMeteredAllocator(engine->getMemoryMeter(), name), _engine(engine) {}

QacZTRErrorReporter* QacCPEngineAllocator::getErrorReporter() const { return _engine->getErrorReporter(); }

QacCPSolveAllocator::Header::Header(unsigned long size, Header** head)
    : _next(*head), _back(head), _size(static_cast<long>(size)) {
  if (_next) _next->_back = &_next;
  *head = this;
}

QacCPSolveAllocator::Header::~Header() {
  if (_next) _next->_back = _back;
  *_back = _next;
}

QacCPSolveAllocator::QacCPSolveAllocator(QacCPEngineI* engine, const char* name)
    : QacCPEngineAllocator(engine, name), _stack(engine->getManager(), 0),
      _sizeAllocator(new QacZTRSizeAllocatorI(engine->getManager(), &_stack)) {}

QacCPSolveAllocator::~QacCPSolveAllocator() {
  if (!_sizeClassMode) reset();
  delete _sizeAllocator;
}

void* QacCPSolveAllocator::allocBlock(unsigned long n) {
  grow(n);
  if (_sizeClassMode) return _sizeAllocator->allocateCounted(n);
  void* block = std::malloc(n + sizeof(Header));
  if (!block) {
    shrink(n);
    QacThrowExceptionNoMoreMemory();
  }
  Header* header = new (block) Header(n, &_head);
  return header + 1;
}

void QacCPSolveAllocator::freeBlock(void* p, unsigned long n) {
  if (!p) return;
  shrink(n);
  if (_sizeClassMode) {
    _sizeAllocator->deallocateCounted(p, n);
    return;
  }
  Header* header = static_cast<Header*>(p) - 1;
  header->~Header();
  std::free(header);
}

void QacCPSolveAllocator::releaseHeapBlocks() {
  while (Header* header = _head) {
    header->~Header();
    std::free(header);
  }
}

void QacCPSolveAllocator::reset() {
  _usage = _peak = 0;
  if (!_sizeClassMode) {
    releaseHeapBlocks();
    return;
  }
  QacZTRManagerI* manager = _sizeAllocator->getManager();
  delete _sizeAllocator;
  _sizeAllocator = nullptr;
  _stack.reset();
  _sizeAllocator = new QacZTRSizeAllocatorI(manager, &_stack);
}

QacCPReversibleAllocator::QacCPReversibleAllocator(QacCPEngineI* engine, QacZTRManagerI* manager, const char* name)
    : QacCPEngineAllocator(engine, name), _heap(manager->getHeap()) {}

void* QacCPReversibleAllocator::allocBlock(unsigned long n) { return operator new(n, _heap); }

long QacCPReversibleAllocator::getMemoryUsage() const { return _heap->getMemory(); }

long QacCPReversibleAllocator::getPeakMemoryUsage() const { return _heap->getPeak(); }
