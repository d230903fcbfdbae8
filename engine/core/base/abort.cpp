#include "engine/core/base/abort.h"

#include "engine/core/memory/allocators.h"
#include "engine/core/memory/linked_list.h"

QacAbortManager::QacAbortManager(QacAllocator* allocator)
    : _allocator(allocator), _first(nullptr), _last(nullptr), _count(0), _freeNodes(nullptr), _aborted(0) {
  pthread_mutex_init(&_mutex, nullptr);
}

QacAbortManager::~QacAbortManager() {
  pthread_mutex_destroy(&_mutex);
  // Registered abortables are not told anything.
  while (_first) {
    Chain* node = _first;
    _first = node->next;
    node->next = _freeNodes;
    _freeNodes = node;
  }
  _last = nullptr;
  _count = 0;
  while (_freeNodes) {
    Chain* node = _freeNodes;
    _freeNodes = node->next;
    _allocator->freeBlock(node, sizeof(Chain));
  }
}

long QacAbortManager::isAbortCaught() {
  lock();
  long aborted = _aborted;
  unlock();
  return aborted;
}

void QacAbortManager::abortSearch() {
  lock();
  abortSearchUnsafe();
  unlock();
}

void QacAbortManager::clearAbort() {
  lock();
  clearAbortUnsafe();
  unlock();
}

void QacAbortManager::abortSearchUnsafe() {
  if (_aborted) return;
  _aborted = 1;
  for (Chain* node = _first; node; node = node->next) node->value->abortSearch();
}

void QacAbortManager::clearAbortUnsafe() {
  if (!_aborted) return;
  _aborted = 0;
  for (Chain* node = _first; node; node = node->next) node->value->clearAbort();
}

QacAbortManager::Chain* QacAbortManager::addUnsafe(QacAbortable* abortable) {
  Chain* node = _freeNodes;
  if (node)
    _freeNodes = node->next;
  else
    node = static_cast<Chain*>(_allocator->allocBlock(sizeof(Chain)));
  node->value = abortable;
  QacListAppend(node, _first, _last);
  ++_count;
  if (_aborted)
    abortable->abortSearch();
  else
    abortable->clearAbort();
  return node;
}

void QacAbortManager::removeUnsafe(Chain* node) {
  QacListUnlink(node, _first, _last);
  --_count;
  node->value = nullptr;
  node->previous = nullptr;
  node->next = _freeNodes;
  _freeNodes = node;
}

void QacAbortManager::remove(Chain* node) {
  lock();
  removeUnsafe(node);
  unlock();
}

extern "C" {
void qacztr_fail_stop_here(QacZTRManagerI*, const void*) {}
void qacztr_error_stop_here(QacZTRErrorReporter*) {}
void qacztr_solve_stop_here() {}
void qacztr_bigalloc_stop_here() {}
}
