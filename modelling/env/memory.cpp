#include "modelling/env/memory.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

namespace {
void* systemAlloc(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw QorMemoryException();
  return p;
}
}  // namespace

// --- QorAllocationList ---

void* QorAllocationList::alloc(long len) {
  Cell* c = static_cast<Cell*>(systemAlloc(sizeof(Cell) + static_cast<size_t>(len)));
  c->size = len;
  c->newer = nullptr;
  c->older = _head;
  if (_head) _head->newer = c;
  _head = c;
  _usage += len;
  return c + 1;
}

void QorAllocationList::free(Cell* c) {
  if (c->newer)
    c->newer->older = c->older;
  else
    _head = c->older;
  if (c->older) c->older->newer = c->newer;
  _usage -= c->size;
  std::free(c);
}

void QorAllocationList::end() {
  while (_head) free(_head);
}

// --- QorFixedSizeAllocatorI ---

QorFixedSizeAllocatorI::~QorFixedSizeAllocatorI() {
  void* c = _chunks;
  while (c) {
    void* older = *static_cast<void**>(c);
    std::free(c);
    c = older;
  }
  delete _list;
}

void QorFixedSizeAllocatorI::setPooled(long flag) {
  _pooled = flag;
  if (!flag) giveAllocationList();
}

void QorFixedSizeAllocatorI::giveAllocationList() {
  if (!_list) {
    _list = new (std::nothrow) QorAllocationList(_blockSize);
    if (!_list) throw QorMemoryException();
  }
}

void* QorFixedSizeAllocatorI::allocateBlock(QorMemory* memory) {
  if (!_pooled) return _list->alloc(_blockSize);
  const long d = (_blockSize + 7) / 8;
  const long w = _blockSize <= 4000 ? 500 : d;
  long* chunk = static_cast<long*>(systemAlloc(static_cast<size_t>(w + 1) * 8));
  *reinterpret_cast<void**>(chunk) = _chunks;
  _chunks = chunk;
  _obtained += (w + 1) * 8;
  long* words = chunk + 1;
  if (_blockSize > 4000) return words;
  // Cut blocks while more than one block's worth stays behind.
  long used = 0;
  void* last = nullptr;
  while (w - used > d) {
    if (last) push(last);
    last = words + used;
    used += d;
  }
  // Hand the tail out to the smaller classes; the last 8 bytes stay unused.
  long r = (w - used) * 8;
  long* piece = words + used;
  if (memory) {
    for (;;) {
      long index = memory->getIndex(r);
      if (index <= 0) break;
      QorFixedSizeAllocatorI* below = memory->getClass(index - 1);
      below->push(piece);
      piece += below->_blockSize / 8;
      r -= below->_blockSize;
    }
  }
  return last;
}

// --- QorMemory ---

QorMemory::QorMemory(long useIt) : _limit(4001), _count(0) {
  const char* env = std::getenv("QOR_MEMORY_MANAGER_LIMIT");
  if (env) _limit = static_cast<int32_t>(std::strtol(env, nullptr, 10));
  try {
    for (long s = 8; s <= 64; s += 8) {
      _classes[_count] = new QorFixedSizeAllocatorI(s);
      ++_count;
    }
    long size = 64;
    while (_count < MaxClasses && size < _limit) {
      size = size == 64 ? 128 : size * 2;
      _classes[_count] = new QorFixedSizeAllocatorI(size);
      ++_count;
    }
    setUseIt(useIt);
  } catch (...) {
    for (long i = 0; i < _count; ++i) delete _classes[i];
    throw;
  } 
}

QorMemory::~QorMemory() {
  for (long i = 0; i < _count; ++i) delete _classes[i];
  _big.end();
}

void QorMemory::setUseIt(long flag) {
  for (long i = 0; i < _count; ++i) _classes[i]->setPooled(flag);
}

long QorMemory::getMemoryUsage() const {
  long total = _big.getMemoryUsage();
  for (long i = 0; i < _count; ++i) total += _classes[i]->getMemoryUsage();
  return total;
}

long QorMemory::getTotalMemoryUsage() const {
  long total = _big.getMemoryUsage();
  for (long i = 0; i < _count; ++i) total += _classes[i]->getBytesObtained();
  return total;
}

// --- QorAllocationStack ---

long QorAllocationStackDefaultSize = 1000;

QorAllocationStack::QorAllocationStack()
    : _current(nullptr), _first(nullptr), _cursor(nullptr), _top(0), _reserved(56), _released(0), _list(nullptr) {
  _first = _current = newPart(QorAllocationStackDefaultSize, 0);
  _cursor = _first->words;
  if (std::getenv("QOR_NO_MEMORY_MANAGER")) {
    _list = new (std::nothrow) QorAllocationList();
    if (!_list) {
      deletePartsFrom(_first);
      throw QorMemoryException();
    }
  }
}

QorAllocationStack::~QorAllocationStack() {
  deletePartsFrom(_first);
  delete _list;
}

QorAllocationStack::Part* QorAllocationStack::newPart(long w, long start) {
  Part* p = static_cast<Part*>(systemAlloc(sizeof(Part)));
  p->words = static_cast<long*>(std::malloc(static_cast<size_t>(w) * 8));
  if (!p->words) {
    std::free(p);
    throw QorMemoryException();
  }
  p->size = w;
  p->start = start;
  p->prev = nullptr;
  p->next = nullptr;
  _reserved += w * 8 + 40;
  return p;
}

void QorAllocationStack::deletePartsFrom(Part* p) {
  if (p && p->prev) p->prev->next = nullptr;
  while (p) {
    Part* next = p->next;
    _reserved -= p->size * 8 + 40;
    std::free(p->words);
    std::free(p);
    p = next;
  }
}

void* QorAllocationStack::allocate(size_t n) {
  if (_list) return _list->alloc(static_cast<long>(n));
  if (n == 0) return _cursor;
  long w = 2 * ((static_cast<long>(n) - 1) / 16 + 1);
  if (_top + w >= _current->start + _current->size) nextPart(w);
  void* p = _cursor;
  _cursor += w;
  _top += w;
  return p;
}

void QorAllocationStack::nextPart(long w) {
  long size = w > QorAllocationStackDefaultSize ? w : QorAllocationStackDefaultSize;
  if (_top == _current->start) {
    if (_current == _first) {
      if (_top != 0) throw NullIndex();
      deletePartsFrom(_first);
      _first = _current = newPart(size, 0);
      _cursor = _current->words;
      return;
    }
    Part* empty = _current;
    _current = empty->prev;
    deletePartsFrom(empty);
  }
  Part* next = _current->next;
  if (!next || next->size < w) {
    if (next) deletePartsFrom(next);
    next = newPart(size, _top);
    next->prev = _current;
    _current->next = next;
  }
  next->start = _top;
  _current = next;
  _cursor = next->words;
}

void QorAllocationStack::reset() {
  _current = _first;
  _cursor = _first->words;
  _top = 0;
  _released = 0;
  if (_list) _list->end();
}

void QorAllocationStack::NullIndex::print(std::ostream& os) const {
  os << "QorAllocationStack: Internal error: non null index for empty stack.";
}

void* operator new(size_t size, QorAllocationStack* stack) {
  if (stack) return stack->allocate(size);
  void* p = std::malloc(size ? size : 1);
  if (!p) throw QorMemoryException();
  return p;
}

void operator delete(void*, QorAllocationStack*) {}

// --- allocators ---

void* QorKorvelAlloc::alloc(size_t size) { return _env->alloc(size); }

void QorKorvelAlloc::free(void* p, size_t size) {
  if (!p || !size) return;
  _env->free(p, size);
}

const char* QorKorvelAlloc::intern(const char* text) { return _env->intern(text); }

QorStackGenAlloc::QorStackGenAlloc() : _stack(new QorAllocationStack()), _ownsStack(true), _symbols(nullptr) {}

QorStackGenAlloc::QorStackGenAlloc(QorAllocationStack* stack) : _stack(stack), _ownsStack(false), _symbols(nullptr) {}

QorStackGenAlloc::~QorStackGenAlloc() {
  delete _symbols;
  if (_ownsStack) delete _stack;
}

const char* QorStackGenAlloc::intern(const char* text) {
  if (!_symbols) _symbols = new QorStackSymbolTable();
  return _symbols->intern(text);
}

// --- allocator overrides ---

long QorLocalEnvI::init(QorExtractableI* obj) { return _env->getIdManager()->newId(obj); }
void QorLocalEnvI::releaseId(long id) { _env->getIdManager()->freeId(id); }
long QorLocalEnvI::bookId() { return _env->getIdManager()->newId(nullptr); }

void* QorMTSafeLocalEnvI::alloc(size_t len) {
  QorEnvMutexScope lock(_env->getEnvMutex());
  return _env->getMemory()->alloc(len);
}

void QorMTSafeLocalEnvI::free(void* p, size_t len) {
  QorEnvMutexScope lock(_env->getEnvMutex());
  _env->getMemory()->free(p, len);
}

long QorMTSafeLocalEnvI::init(QorExtractableI* obj) {
  QorEnvMutexScope lock(_env->getEnvMutex());
  return QorLocalEnvI::init(obj);
}

void QorMTSafeLocalEnvI::releaseId(long id) {
  QorEnvMutexScope lock(_env->getEnvMutex());
  QorLocalEnvI::releaseId(id);
}
