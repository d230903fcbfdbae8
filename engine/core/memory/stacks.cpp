#include "engine/core/memory/stacks.h"

#include <cstdlib>
#include <iostream>
#include <new>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/usage_error.h"

// The stack object itself is accounted beside its parts.
static const long StackOverhead = 64;

QacZTRStackPart::QacZTRStackPart() : QacZTRStackPart(MinWords, 0, nullptr) {}

QacZTRStackPart::QacZTRStackPart(unsigned long count, unsigned long base, QacZTRStackPart* previous)
    : _data(nullptr), _capacity(count < MinWords ? MinWords : static_cast<long>(count)), _base(base),
      _previous(previous), _next(nullptr) {
  _data = static_cast<long*>(std::malloc(static_cast<size_t>(_capacity) * sizeof(long)));
  if (!_data) QacThrowExceptionNoMoreMemory();
  if (previous) previous->_next = this;
}

QacZTRStackPart::~QacZTRStackPart() { std::free(_data); }

QacZTRStack::QacZTRStack(QacZTRManagerI* manager)
    : _current(nullptr), _first(nullptr), _top(nullptr), _index(0), _memory(StackOverhead), _manager(manager),
      _peak(0) {
  _first = _current = newPart(QacZTRStackPart::MinWords, 0, nullptr);
  account(_first);
  _top = _first->_data;
}

QacZTRStack::~QacZTRStack() {
  QacZTRStackPart* part = _first;
  while (part) {
    QacZTRStackPart* next = part->_next;
    delete part;
    part = next;
  }
}

QacZTRStackPart* QacZTRStack::newPart(unsigned long count, unsigned long base, QacZTRStackPart* previous) {
  // A part below 2^31 words keeps positions inside it in 32-bit range.
  if (count >= (1ul << 31)) QacThrowExceptionNoMoreMemory();
  // A part whose words cannot be had is freed again by the nothrow form.
  QacZTRStackPart* part = new (std::nothrow) QacZTRStackPart(count, base, previous);
  if (!part) QacThrowExceptionNoMoreMemory();
  return part;
}

void QacZTRStack::account(QacZTRStackPart* part) {
  _memory += part->getSize();
  if (_memory > _peak) _peak = _memory;
}

void QacZTRStack::deallocate(QacZTRStackPart* part) {
  if (!part) return;
  if (part->_previous) part->_previous->_next = nullptr;
  while (part) {
    QacZTRStackPart* next = part->_next;
    _memory -= part->getSize();
    delete part;
    part = next;
  }
}

void QacZTRStack::safeGoToNextPart(unsigned long count) {
  if (_index == _current->_base) {
    if (_current == _first) {
      // An empty first part too small for the frame: start over with one part.
      QacZTRStackPart* part = newPart(count, 0, nullptr);
      deallocate(_first);
      _first = _current = part;
      account(part);
      _top = part->_data;
      if (_index != 0) internalError("non null index for empty stack");
      return;
    }
    QacZTRStackPart* previous = _current->_previous;
    deallocate(_current);
    _current = previous;
  }
  if (QacZTRStackPart* next = _current->_next) {
    if (static_cast<unsigned long>(next->_capacity) >= count) {
      next->_base = _index;
      _current = next;
      _top = next->_data;
      return;
    }
    deallocate(next);
  }
  _current = newPart(count, _index, _current);
  account(_current);
  _top = _current->_data;
}

void QacZTRStack::push(unsigned long count, const long* words) {
  if (_index < _current->_base) std::cout << "push " << _index << " " << _current->_base << std::endl;
  if (_index + count >= _current->_base + _current->_capacity) safeGoToNextPart(count);
  for (unsigned long i = 0; i < count; ++i) _top[i] = words[i];
  _index += count;
  _top += count;
}

void QacZTRStack::setIndex(unsigned long i) {
  if (i == _index) return;
  QacZTRStackPart* part = _current;
  if (i < _index) {
    while (part->_base != 0 && i <= part->_base) {
      if (!part->_previous) internalError("unstacking an empty stack");
      part = part->_previous;
    }
  } else {
    while (i >= part->_base + part->_capacity) {
      if (!part->_next) internalError("stacking a full stack");
      part = part->_next;
    }
  }
  _current = part;
  _index = i;
  _top = part->_data + (i - part->_base);
}

QacZTRErrorReporter* QacZTRStack::getErrorReporter() const {
  return _manager ? _manager->getErrorReporter() : nullptr;
}

void QacZTRStack::internalError(const char* message) const {
  if (QacZTRErrorReporter* reporter = getErrorReporter())
    reporter->error(25, "internal error", message, static_cast<const void*>(this));
  // A stack without a manager reports the same way.
  QacZTRErrorReporter standalone;
  standalone.error(25, "internal error", message, static_cast<const void*>(this));
}

QacZTRAllocationStack::~QacZTRAllocationStack() {
  if (_mode == Recorded) freeRecordedAbove(0);
}

void QacZTRAllocationStack::reset() {
  if (_mode == Recorded) freeRecordedAbove(0);
  QacZTRStack::reset();
  if (_mode == Off) _mode = Carved;
}

void* QacZTRAllocationStack::allocateRecorded(unsigned long n) {
  void* block = std::malloc(n ? n : 1);
  if (!block) QacThrowExceptionNoMoreMemory();
  if (_index + 2 >= _current->_base + _current->_capacity) {
    try {
      safeGoToNextPart(2);
    } catch (...) {
      std::free(block);
      throw;
    }
  }
  _top[0] = reinterpret_cast<long>(block);
  _top[1] = RecordMarker;
  _index += 2;
  _top += 2;
  return block;
}

void QacZTRAllocationStack::freeRecordedAbove(unsigned long i) {
  while (_index > i) {
    if (_current->_base != 0 && _current->_base >= _index - 1) {
      if (!_current->_previous) internalError("unstacking an empty stack");
      _current = _current->_previous;
    }
    _index -= 2;
    _top = _current->_data + (_index - _current->_base);
    if (void* block = reinterpret_cast<void*>(_top[0])) std::free(block);
  }
}

void* operator new(size_t n, QacZTRAllocationStack* stack) {
  if (!stack || stack->getMode() == QacZTRAllocationStack::Off) {
    char* block = new (std::nothrow) char[n];
    if (!block) QacThrowExceptionNoMoreMemory();
    return block;
  }
  return stack->allocate(n);
}

void operator delete(void* block, QacZTRAllocationStack* stack) noexcept {
  if (!stack || stack->getMode() == QacZTRAllocationStack::Off) delete[] static_cast<char*>(block);
}
