#include "engine/core/memory/allocators.h"

#include <ostream>

#include <cstdlib>
#include <cstring>

#include "engine/core/base/exception.h"
#include "engine/core/memory/linked_list.h"
#include "engine/core/memory/memory_meter.h"
#include "engine/core/memory/size_allocator.h"
#include "engine/core/memory/stacks.h"

bool QacNoMemoryManager() { return std::getenv("QAC_NO_MEMORY_MANAGER") != nullptr; }

namespace {

void* heapBlock(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) QacThrowExceptionNoMoreMemory();
  return p;
}

}  // namespace

// --- meter ---

void QacMemoryMeter::dumpMemoryInfos(std::ostream& out) const {
  if (!_firstAllocator) return;
  out << "Registered allocators: " << std::endl;
  for (const QacMeteredAllocator* a = _firstAllocator; a; a = a->getMeterLink())
    out << "  " << a->getAllocatorName() << " = " << a->getMemoryUsage() << std::endl;
}

void QacMemoryMeter::registerAllocator(QacMeteredAllocator* allocator) {
  allocator->_meterLink = _firstAllocator;
  _firstAllocator = allocator;
}

void QacMemoryMeter::unregisterAllocator(QacMeteredAllocator* allocator) {
  for (QacMeteredAllocator** link = &_firstAllocator; *link; link = &(*link)->_meterLink) {
    if (*link == allocator) {
      *link = allocator->_meterLink;
      break;
    }
  }
  allocator->_meterLink = nullptr;
}

QacMeteredAllocator::QacMeteredAllocator(QacMemoryMeter* meter, const char* name)
    : _meter(meter), _name(name), _meterLink(nullptr) {
  if (meter) meter->registerAllocator(this);
}

QacMeteredAllocator::~QacMeteredAllocator() {
  if (_meter) _meter->unregisterAllocator(this);
}

// --- large blocks ---

void QacLargeBlockList::init() {
  _sentinel = static_cast<Node*>(heapBlock(sizeof(Node)));
  _sentinel->previous = _sentinel->next = _sentinel;
  _bytes = 0;
}

void* QacLargeBlockList::alloc(unsigned long n) {
  if (n > ~0ul - 7 - sizeof(Node)) throw std::bad_array_new_length();
  unsigned long rounded = QacRound8(n);
  Node* node = static_cast<Node*>(heapBlock(rounded + sizeof(Node)));
  node->previous = _sentinel->previous;
  node->next = _sentinel;
  _sentinel->previous->next = node;
  _sentinel->previous = node;
  _bytes += static_cast<long>(rounded);
  return node + 1;
}

void QacLargeBlockList::free(void* block, unsigned long n) {
  Node* node = static_cast<Node*>(block) - 1;
  node->previous->next = node->next;
  node->next->previous = node->previous;
  std::free(node);
  _bytes -= static_cast<long>(QacRound8(n));
}

void QacLargeBlockList::release() {
  if (!_sentinel) return;
  Node* node = _sentinel->next;
  while (node != _sentinel) {
    Node* next = node->next;
    std::free(node);
    node = next;
  }
  std::free(_sentinel);
  _sentinel = nullptr;
  _bytes = 0;
}

// --- fast allocator ---

QacFastAllocator::QacFastAllocator(QacMemoryMeter* meter, const char* name)
    : QacMeteredAllocator(meter, name), _pooled(0), _firstChunk(nullptr), _lastChunk(nullptr), _chunkCount(0),
      _freeLists(), _peak(0) {
  init();
}

QacFastAllocator::~QacFastAllocator() { deallocAll(); }

void QacFastAllocator::init() {
  deallocAll();
  _pooled = QacNoMemoryManager() ? 0 : 1;
  std::memset(_freeLists, 0, sizeof(_freeLists));
  _large.init();
  try {
    newChunk();
  } catch (...) {
    _large.release();
    throw;
  }
  _peak = ChunkSize;
}

void QacFastAllocator::deallocAll() {
  Chunk* chunk = _firstChunk;
  while (chunk) {
    Chunk* next = chunk->next;
    std::free(chunk);
    chunk = next;
  }
  _firstChunk = _lastChunk = nullptr;
  _chunkCount = 0;
  std::memset(_freeLists, 0, sizeof(_freeLists));
  _large.release();
}

QacFastAllocator::Chunk* QacFastAllocator::newChunk() {
  Chunk* chunk = static_cast<Chunk*>(heapBlock(ChunkSize));
  chunk->owner = this;
  chunk->uncarved = ChunkBytes;
  chunk->recycled = 0;
  QacListAppend(chunk, _firstChunk, _lastChunk);
  ++_chunkCount;
  raisePeak();
  return chunk;
}

void QacFastAllocator::releaseChunk(Chunk* chunk) {
  QacListUnlink(chunk, _firstChunk, _lastChunk);
  char* end = reinterpret_cast<char*>(chunk) + (ChunkSize - chunk->uncarved);
  for (char* p = reinterpret_cast<char*>(chunk + 1); p < end;) {
    uintptr_t* block = reinterpret_cast<uintptr_t*>(p);
    p += block[0] >> 32;
    unlink(block);
  }
  std::free(chunk);
  --_chunkCount;
}

void* QacFastAllocator::allocLarge(unsigned long n) {
  void* block = _large.alloc(n);
  raisePeak();
  return block;
}

void QacFastAllocator::freeLarge(void* p, unsigned long n) { _large.free(p, n); }

long QacFastAllocator::getRecyclerUsage() const {
  long bytes = 0;
  for (Chunk* chunk = _firstChunk; chunk; chunk = chunk->next) bytes += chunk->recycled;
  return bytes;
}

// --- mass allocator ---

QacMassAllocator::QacMassAllocator(QacMemoryMeter* meter, const char* name)
    : QacMeteredAllocator(meter, name), _currentArena(nullptr), _offset(0), _arenas(nullptr), _tableCapacity(0),
      _arenasInUse(0), _recycled(0), _threshold(Threshold) {
  init();
}

QacMassAllocator::~QacMassAllocator() { release(); }

void QacMassAllocator::init() {
  release();
  _threshold = QacNoMemoryManager() ? 0 : Threshold;
  _arenas = static_cast<char**>(heapBlock(InitialTableCapacity * sizeof(char*)));
  std::memset(_arenas, 0, InitialTableCapacity * sizeof(char*));
  _tableCapacity = InitialTableCapacity;
  try {
    _arenas[0] = static_cast<char*>(heapBlock(ArenaSize));
    _large.init();
  } catch (...) {
    release();
    throw;
  }
  _currentArena = _arenas[0];
  _offset = 0;
  _arenasInUse = 1;
  _recycled = 0;
}

void QacMassAllocator::release() {
  if (_arenas) {
    for (long i = 0; i < _tableCapacity && _arenas[i]; ++i) std::free(_arenas[i]);
    std::free(_arenas);
  }
  _arenas = nullptr;
  _currentArena = nullptr;
  _tableCapacity = _arenasInUse = 0;
  _offset = 0;
  _recycled = 0;
  _large.release();
}

void QacMassAllocator::newArena() {
  if (_arenasInUse == _tableCapacity) {
    long capacity = _tableCapacity * 2;
    char** table = static_cast<char**>(heapBlock(static_cast<size_t>(capacity) * sizeof(char*)));
    std::memcpy(table, _arenas, static_cast<size_t>(_tableCapacity) * sizeof(char*));
    std::memset(table + _tableCapacity, 0, static_cast<size_t>(capacity - _tableCapacity) * sizeof(char*));
    std::free(_arenas);
    _arenas = table;
    _tableCapacity = capacity;
  }
  char*& slot = _arenas[_arenasInUse];
  if (!slot) slot = static_cast<char*>(heapBlock(ArenaSize));
  ++_arenasInUse;
  _offset = 0;
  _currentArena = slot;
}

void* QacMassAllocator::allocLarge(unsigned long n) { return _large.alloc(n); }

void QacMassAllocator::freeLarge(void* p, unsigned long n) { _large.free(p, n); }

// --- temporary arrays ---

QacTempArrayAllocator::QacTempArrayAllocator(QacMemoryMeter* meter, const char* name)
    : QacMeteredAllocator(meter, name), _slots(nullptr), _capacity(0), _nextSlot(0) {
  init();
}

QacTempArrayAllocator::~QacTempArrayAllocator() { releaseBuffers(); }

void QacTempArrayAllocator::releaseBuffers() {
  for (long i = 0; i < _capacity; ++i)
    if (_slots[i].size) std::free(_slots[i].buffer);
  std::free(_slots);
  _slots = nullptr;
  _capacity = _nextSlot = 0;
}

void QacTempArrayAllocator::init() {
  releaseBuffers();
  _slots = static_cast<Slot*>(heapBlock(4 * sizeof(Slot)));
  std::memset(_slots, 0, 4 * sizeof(Slot));
  _capacity = 4;
  _nextSlot = 0;
}

void QacTempArrayAllocator::extend() {
  long capacity = _capacity * 2;
  Slot* slots = static_cast<Slot*>(heapBlock(static_cast<size_t>(capacity) * sizeof(Slot)));
  std::memcpy(slots, _slots, static_cast<size_t>(_capacity) * sizeof(Slot));
  std::memset(slots + _capacity, 0, static_cast<size_t>(capacity - _capacity) * sizeof(Slot));
  std::free(_slots);
  _slots = slots;
  _capacity = capacity;
}

void QacTempArrayAllocator::enlarge(unsigned long n) {
  if (_nextSlot == _capacity) extend();
  Slot& slot = _slots[_nextSlot];
  if (slot.size) std::free(slot.buffer);
  // The old buffer is gone even when the new request fails.
  slot.buffer = nullptr;
  slot.size = 0;
  unsigned long size = QacRound8(n);
  slot.buffer = heapBlock(size);
  slot.size = static_cast<long>(size);
}

long QacTempArrayAllocator::getMemoryUsage() const {
  long bytes = _capacity * 16;
  for (long i = 0; i < _capacity; ++i) bytes += _slots[i].size;
  return bytes;
}

long QacTempArrayAllocator::getRecyclerUsage() const {
  long bytes = 0;
  for (long i = _nextSlot; i < _capacity; ++i) bytes += _slots[i].size;
  return bytes;
}

// --- simple allocator ---

void* QacSimpleAllocator::allocBlock(unsigned long n) {
  unsigned long size = QacRound8(n);
  void* block = heapBlock(size);
  _usage += static_cast<long>(size);
  if (_usage > _peak) _peak = _usage;
  return block;
}

void QacSimpleAllocator::freeBlock(void* p, unsigned long n) {
  if (!p) return;
  std::free(p);
  _usage -= static_cast<long>(QacRound8(n));
}

// --- static allocator ---

QacStaticAllocator::QacStaticAllocator(const char* name) : QacStaticAllocator(nullptr, name) {}

QacStaticAllocator::QacStaticAllocator(QacMemoryMeter* meter, const char* name)
    : QacMeteredAllocator(meter, name), _stack(nullptr), _sizeAllocator(nullptr) {
  init();
}

QacStaticAllocator::~QacStaticAllocator() { end(); }

void QacStaticAllocator::init() {
  end();
  bool heapMode = QacNoMemoryManager();
  _stack = new (std::nothrow) QacZTRAllocationStack(nullptr, heapMode ? 1 : 0);
  if (!_stack) QacThrowExceptionNoMoreMemory();
  try {
    _sizeAllocator = new (_stack) QacZTRSizeAllocatorI(nullptr, _stack);
    if (heapMode) _sizeAllocator->setUseIt(0);
  } catch (...) {
    delete _stack;
    _stack = nullptr;
    _sizeAllocator = nullptr;
    throw;
  }
}

void QacStaticAllocator::end() {
  if (!_stack) return;
  if (!_sizeAllocator->getClass(0)->isPooling()) _sizeAllocator->endAllocationList();
  delete _stack;
  _stack = nullptr;
  _sizeAllocator = nullptr;
}

void* QacStaticAllocator::allocBlock(unsigned long n) {
  if (n == 0) return nullptr;
  return _sizeAllocator->allocateCounted(n);
}

void QacStaticAllocator::freeBlock(void* p, unsigned long n) {
  if (!p || n == 0) return;
  _sizeAllocator->deallocateCounted(p, n);
}

long QacStaticAllocator::getMemoryUsage() const { return _stack->getMemory(); }

long QacStaticAllocator::getPeakMemoryUsage() const {
  return _sizeAllocator->getClass(0)->isPooling() ? _stack->getMemory() : _sizeAllocator->getPeakBytes();
}

// --- reversible allocator ---

// The manager's placement on its reversible heap.
void* operator new(size_t size, QacZTRManagerI* manager);

void* QacReversibleAllocator::allocBlock(unsigned long n) { return operator new(n, _manager); }

// --- allocation-stack allocator ---

void* QacAllocationStackAllocator::allocBlock(unsigned long n) { return _stack->allocate(n); }

// --- allocated objects ---

void QacAllocatedObject::operator delete(QacAllocatedObject* object, std::destroying_delete_t, size_t size) {
  QacAllocator* allocator = object->_allocator;
  object->~QacAllocatedObject();
  if (allocator) allocator->freeBlock(object, size);
}

QacNamedAllocatedObject::QacNamedAllocatedObject(QacAllocator* allocator, const char* name)
    : QacAllocatedObject(allocator), _name(nullptr) {
  setName(name);
}

QacNamedAllocatedObject::~QacNamedAllocatedObject() {
  if (_name) _allocator->freeBlock(_name, std::strlen(_name) + 1);
}

void QacNamedAllocatedObject::setName(const char* name) {
  // The copy is made first, so that a name may be set from itself.
  char* copy = nullptr;
  if (name) {
    size_t length = std::strlen(name) + 1;
    copy = static_cast<char*>(_allocator->allocBlock(length));
    std::memcpy(copy, name, length);
  }
  if (_name) _allocator->freeBlock(_name, std::strlen(_name) + 1);
  _name = copy;
}
