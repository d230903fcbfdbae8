// Heap data, their links into the machine's data list, and the temporary heap.
#include "script/runtime/hdata.h"

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <vector>

#include "script/runtime/config.h"
#include "script/runtime/vm.h"

QijHData::QijHData(QijVirtualMachine* vm)
    : _vm(vm), refCount(0), gcInfo(0), _prevLink(nullptr), _next(nullptr) {
  vm->allocateMemory(40);
  linkInto(vm->getDataListHead());
}

QijHData::~QijHData() {
  if (!_vm) {
    checkVM();
    return;
  }
  _vm->freeMemory(40);
  unlink();
}

namespace {
thread_local int releaseDepth = 0;
thread_local std::vector<QijHData*>* deferred = nullptr;
}  // namespace

void QijHData::release() {
  if (releaseDepth >= 200) {
    // Held by the pending list until the outermost release gets to it.
    refCount = 1;
    if (!deferred) deferred = new std::vector<QijHData*>;
    deferred->push_back(this);
    return;
  }
  ++releaseDepth;
  delete this;
  if (releaseDepth == 1 && deferred) {
    while (!deferred->empty()) {
      QijHData* d = deferred->back();
      deferred->pop_back();
      d->refCount = 0;
      delete d;
    }
    delete deferred;
    deferred = nullptr;
  }
  --releaseDepth;
}

void QijHData::linkInto(QijHData** head) {
  _next = *head;
  if (_next) _next->_prevLink = &_next;
  _prevLink = head;
  *head = this;
}

void QijHData::unlink() {
  if (!_prevLink) return;
  *_prevLink = _next;
  if (_next) _next->_prevLink = _prevLink;
  _prevLink = nullptr;
  _next = nullptr;
}

void QijHData::map(QijMapFn) {}
const char* QijHData::getClassName() const { return "QijHData"; }

void QijHData::debugPrint(std::ostream& s, int contents) {
  s << "<class=" << getClassName() << ", address=" << (const void*)this << ", refcount=" << refCount
    << ", value=";
  debugPrintValue(s);
  if (contents) {
    s << ", contents=";
    debugPrintContents(s);
  }
  s << ">";
}
void QijHData::debugPrintValue(std::ostream&) {}

namespace {
std::ostream* dumpStream = nullptr;
void dumpSlot(QijHDataPtr* slot) {
  if (slot->getData()) {
    slot->getData()->debugPrint(*dumpStream, 0);
    *dumpStream << " ";
  }
}
}  // namespace

void QijHData::debugPrintContents(std::ostream& s) {
  std::ostream* saved = dumpStream;
  dumpStream = &s;
  s << "[ ";
  map(dumpSlot);
  s << "]";
  dumpStream = saved;
}

void QijHData::allocateMemory(int n) {
  if (_vm) _vm->allocateMemory(n);
}

void QijHData::freeMemory(int n) {
  QijVirtualMachine* vm = getVMCheck();
  if (vm) vm->freeMemory(n);
}

QijVirtualMachine* QijHData::getVMCheck() {
  if (!_vm) checkVM();
  return _vm;
}

bool QijHData::checkVM() {
  if (_vm) return true;
  std::ostringstream s;
  s << "The following QijHxxx object is trying to access a deleted virtual machine:\n";
  debugPrint(s, QijConfig::GetDebugPrintContents());
  s << "\n";
  QijConfig::RuntimeError(s.str().c_str(), 0);
  return false;
}

// ---- temporary heap ----

QijTempHeap::QijTempHeap(size_t defaultBlockSize)
    : _defaultBlockSize(defaultBlockSize), _first(nullptr), _current(nullptr) {}

QijTempHeap::~QijTempHeap() { free(); }

QijTempHeap::QijHeapBlock* QijTempHeap::newBlock(size_t count) {
  size_t size = count > _defaultBlockSize ? count : _defaultBlockSize;
  size = (size + 7) & ~(size_t)7;
  char* mem = (char*)std::malloc(size);
  if (!mem) return nullptr;
  QijHeapBlock* b = new QijHeapBlock{size, mem, mem + size, nullptr};
  return b;
}

void* QijTempHeap::allocate(size_t count) {
  if (count == 0) return nullptr;
  if (!_current) {
    _current = newBlock(count);
    _first = _current;
    if (!_current) {
      QijConfig::AssertFailed("r != NULL", "src/alloc", 156);
      return nullptr;
    }
  }
  size_t rounded = (count + 7) & ~(size_t)7;
  if ((size_t)(_current->end - _current->start) >= rounded) {
    _current->end -= rounded;
    return _current->end;
  }
  QijHeapBlock* next = _current->next;
  if (!next || next->size < count) {
    QijHeapBlock* b = newBlock(count);
    if (!b) {
      QijConfig::AssertFailed("r != NULL", "src/alloc", 156);
      return nullptr;
    }
    b->next = _current->next;
    _current->next = b;
    next = b;
  }
  _current = next;
  if ((size_t)(_current->end - _current->start) >= rounded) {
    _current->end -= rounded;
    return _current->end;
  }
  QijConfig::AssertFailed("r != NULL", "src/alloc", 156);
  return nullptr;
}

void QijTempHeap::reset() {
  for (QijHeapBlock* b = _first; b; b = b->next) b->end = b->start + b->size;
  _current = _first;
}

void QijTempHeap::free() {
  QijHeapBlock* b = _first;
  while (b) {
    QijHeapBlock* n = b->next;
    std::free(b->start);
    delete b;
    b = n;
  }
  _first = _current = nullptr;
}
