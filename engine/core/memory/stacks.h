// Segmented stacks of 64-bit words that grow by linked parts (never by
// copying), and the allocation stack: reversible memory reclaimed by setting
// its index back.
#pragma once

#include <cstddef>

class QacZTRManagerI;
class QacZTRErrorReporter;

// One part of a stack: max(count, 4000) words standing for indexes base...
class QacZTRStackPart {
 public:
  enum : long { MinWords = 4000 };
  QacZTRStackPart();
  QacZTRStackPart(unsigned long count, unsigned long base, QacZTRStackPart* previous);
  ~QacZTRStackPart();
  QacZTRStackPart(const QacZTRStackPart&) = delete;
  QacZTRStackPart& operator=(const QacZTRStackPart&) = delete;
  long getSize() const { return _capacity * 8 + 40; }

  long* _data;
  long _capacity;
  unsigned long _base;
  QacZTRStackPart* _previous;
  QacZTRStackPart* _next;
};

class QacZTRStack {
 public:
  enum : long { InitialMemory = 32104 };
  explicit QacZTRStack(QacZTRManagerI* manager = nullptr);
  ~QacZTRStack();
  QacZTRStack(const QacZTRStack&) = delete;
  QacZTRStack& operator=(const QacZTRStack&) = delete;

  // Room for count more words in the current part.
  void check(unsigned long count) {
    if (_index + count < _current->_base + _current->_capacity) return;
    safeGoToNextPart(count);
  }
  void safeGoToNextPart(unsigned long count);
  void push(unsigned long count, const long* words);
  void checkPush(long word) {
    if (_index + 1 >= _current->_base + _current->_capacity) safeGoToNextPart(1);
    *_top++ = word;
    ++_index;
  }
  void pop(unsigned long count) {
    _index -= count;
    while (_current->_base != 0 && _index < _current->_base && _current->_previous) _current = _current->_previous;
    _top = _current->_data + (_index - _current->_base);
  }
  long checkPop() {
    --_index;
    if (_current->_base != 0 && _index < _current->_base && _current->_previous) {
      _current = _current->_previous;
      _top = _current->_data + (_index - _current->_base);
    } else {
      --_top;
    }
    return *_top;
  }
  void setIndex(unsigned long i);
  void reset() {
    _current = _first;
    _index = 0;
    _top = _first->_data;
  }
  // Frees part and every part after it.
  void deallocate(QacZTRStackPart* part);
  QacZTRErrorReporter* getErrorReporter() const;

  unsigned long getIndex() const { return _index; }
  long* getTop() const { return _top; }
  long getMemory() const { return _memory; }
  long getPeak() const { return _peak; }
  QacZTRManagerI* getManager() const { return _manager; }
  QacZTRStackPart* getCurrentPart() const { return _current; }
  QacZTRStackPart* getFirstPart() const { return _first; }

 protected:
  // Reports an internal error (code 25) through the manager's reporter; never returns.
  [[noreturn]] void internalError(const char* message) const;
  QacZTRStackPart* newPart(unsigned long count, unsigned long base, QacZTRStackPart* previous);
  void account(QacZTRStackPart* part);

  QacZTRStackPart* _current;
  QacZTRStackPart* _first;
  long* _top;
  unsigned long _index;
  long _memory;
  QacZTRManagerI* _manager;
  long _peak;
};

class QacZTRAllocationStack : public QacZTRStack {
 public:
  // 0: placements come from the heap; 1: blocks are carved from the words;
  // 2: each block comes from the heap and is recorded (address, 12345).
  enum : long { Off = 0, Carved = 1, Recorded = 2, RecordMarker = 12345 };
  QacZTRAllocationStack() : QacZTRStack(nullptr), _mode(Carved) {}
  QacZTRAllocationStack(QacZTRManagerI* manager, long heapMode)
      : QacZTRStack(manager), _mode(heapMode == 1 ? Recorded : Carved) {}
  ~QacZTRAllocationStack();

  void* allocate(unsigned long n) {
    if (_mode == Recorded) return allocateRecorded(n);
    if (n == 0) return _top;
    unsigned long words = ((n + 15) >> 4) << 1;
    if (_index + words >= _current->_base + _current->_capacity) safeGoToNextPart(words);
    void* block = _top;
    _index += words;
    _top += words;
    return block;
  }
  void setIndex(unsigned long i) {
    if (_mode == Recorded)
      freeRecordedAbove(i);
    else
      QacZTRStack::setIndex(i);
  }
  void reset();
  long getMode() const { return _mode; }
  void setMode(long mode) { _mode = mode; }

 private:
  void* allocateRecorded(unsigned long n);
  void freeRecordedAbove(unsigned long i);

  long _mode;
};

// Placement on an allocation stack; from the heap (new char[n]) when the
// stack is null or off.
void* operator new(size_t n, QacZTRAllocationStack* stack);
// Undoes a placement whose constructor threw: only heap blocks are given back.
void operator delete(void* block, QacZTRAllocationStack* stack) noexcept;
