// The propagation queue of one manager: handlers of changed variables,
// constraints waiting to be posted or to propagate, and the scratch cells in
// which a running handler's variable records the changes made to it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/manager/utilities.h"

class QacZTRManagerI;
class QacIDemonI;
class QacZTRConstraintI;
class QacZTREventHandlerI;

// A first-in first-out array of pointers with a moving front. It doubles when
// full and moves its live part to the start once at least 1024 slots were
// consumed and they are at least twice the live part.
template <class T>
class QacZTRQueueList {
public:
  static constexpr int64_t InitialCapacity = 128;

  QacZTRQueueList();
  ~QacZTRQueueList();
  QacZTRQueueList(const QacZTRQueueList&) = delete;
  QacZTRQueueList& operator=(const QacZTRQueueList&) = delete;

  bool isEmpty() const { return _last < 0; }
  int64_t getCount() const { return _last - _first + 1; }
  void append(T* entry) {
    if (++_last == _capacity) grow();
    _items[_last] = entry;
    if (_first >= 1024 && _first >= 2 * (_last - _first + 1)) compact();
  }
  T* takeFirst() {
    T* entry = _items[_first++];
    if (_first > _last) clear();
    return entry;
  }
  void clear() {
    _first = 0;
    _last = -1;
  }

  T** _items;
  int64_t _capacity;
  int64_t _first = 0;
  int64_t _last = -1;

private:
  void grow();
  void compact();
};

// A removed value (low = high) or range of values.
struct QacZTRIntCell {
  QacZTRIntCell* _next;
  int64_t _low;
  int64_t _high;
};

// The demons to wake on one event: a reversibly growing array, null
// terminated when read.
class QacZTRDemonIList : public QacRevAnyDeque {
public:
  // Appends the demon unless it is already the last entry.
  void addConstraint(QacZTRManagerI* manager, QacIDemonI* demon);
  void addConstraints(QacZTRManagerI* manager, const QacZTRDemonIList* other);
  bool isEmpty() const { return getCount() == 0; }
  // Null-terminated; null when the list never held a demon.
  QacIDemonI* const* getDemons() const { return reinterpret_cast<QacIDemonI* const*>(getItems()); }
  // Runs every demon that is not inhibited, stamped with the queue's step.
  void propagate(QacZTRManagerI* manager) const;
};

class QacZTRQueue {
public:
  static constexpr int64_t CellsPerBlock = 256;

  explicit QacZTRQueue(QacZTRManagerI* manager);
  ~QacZTRQueue();
  QacZTRQueue(const QacZTRQueue&) = delete;
  QacZTRQueue& operator=(const QacZTRQueue&) = delete;

  // Propagates until every list is empty.
  void process();
  // Queues a woken constraint; priority 1 (most urgent) to 5.
  void push(QacZTRConstraintI* constraint, long priority);
  // Queues a constraint added while propagation runs, to be posted later.
  void delayedPush(QacZTRConstraintI* constraint);
  bool processOneGlobal();
  bool processOneDelayed();
  bool isEmpty() const;
  void freeze() { ++_freezeDepth; }
  void unfreeze() {
    if (--_freezeDepth == 0) process();
  }
  bool isFrozen() const { return _freezeDepth > 0; }
  // Cleans the queue after a failure.
  void restore();
  void setLimit(long limit, long reversible);
  void setThreshold(long threshold, long reversible);
  void addThresholdDemon(QacIDemonI* demon);
  void checkStop();
  void incrTickCountAndCheckStop() { tick(); }
  void randomizeOrder(long flag) { _randomOrder = flag; }
  long getSize() const;
  bool canBeUsed() const { return true; }

  // Handler side: the list of handlers to run and the list of those to tell
  // at the fixed point or at a failure.
  void appendHandler(QacZTREventHandlerI* handler) { _handlers.append(handler); }
  void appendFixedPoint(QacZTREventHandlerI* handler) { _fixedPoint.append(handler); }

  // Delta cells.
  QacZTRIntCell* getCell() {
    if (!_freeCells) newCellBlock();
    QacZTRIntCell* cell = _freeCells;
    _freeCells = cell->_next;
    return cell;
  }
  void freeCell(QacZTRIntCell* cell) {
    if (!cell) return;
    cell->_next = _freeCells;
    _freeCells = cell;
  }
  void freeCellsInternal(QacZTRIntCell* cells);
  void addIntRemoved(int64_t value) { addIntRemoved(value, value); }
  void addIntRemoved(int64_t low, int64_t high) { _removedCells = newCell(_removedCells, low, high); }
  void undoIntRemoved();
  QacZTRIntCell* copyIntRemoved() {
    QacZTRIntCell* cells = _removedCells;
    _removedCells = nullptr;
    return cells;
  }
  void addIntIntervalRemoved(int64_t begin, int64_t end);
  void updateRemovedBeginInterval(int64_t value) { _removedIntervals->_low = _removedIntervals->_high = value; }
  void updateRemovedEndInterval(int64_t value) {
    _removedIntervals->_next->_low = _removedIntervals->_next->_high = value;
  }
  QacZTRIntCell* copyIntIntervalRemoved() {
    QacZTRIntCell* cells = _removedIntervals;
    _removedIntervals = nullptr;
    return cells;
  }
  void addIntAdded(int64_t value) { _addedCells = newCell(_addedCells, value, value); }
  QacZTRIntCell* copyIntAdded() {
    QacZTRIntCell* cells = _addedCells;
    _addedCells = nullptr;
    return cells;
  }
  void resetIntSetDomain();

  int64_t getStepStamp() const { return _stepStamp; }
  int64_t getTickCount() const { return _tickCount; }
  int64_t getProcessCount() const { return _processCount; }
  int64_t getFreezeDepth() const { return _freezeDepth; }
  QacZTRManagerI* getManager() const { return _manager; }

  QacZTRQueueList<QacZTREventHandlerI> _handlers;
  QacZTRQueueList<QacZTRConstraintI> _delayed[5];
  QacZTRQueueList<QacZTRConstraintI> _propagation[5];
  QacZTRQueueList<QacZTREventHandlerI> _fixedPoint;
  int64_t _freezeDepth = 0;
  QacZTRIntCell* _freeCells = nullptr;
  void* _cellBlocks = nullptr;
  int64_t _memorySize;
  QacZTRManagerI* _manager;
  // The bounds and removals recorded for the integer variable whose handler
  // runs; its handler applies them when it ends.
  int64_t _pendingMin = 0;
  int64_t _pendingMax = 0;
  QacZTRIntCell* _removedCells = nullptr;
  QacZTRIntCell* _removedIntervals = nullptr;
  QacZTRIntCell* _addedCells = nullptr;
  uint64_t _removedBits = 0;
  double _pendingFloatMin = 0;
  double _pendingFloatMax = 0;
  int64_t _processCount = 0;
  int64_t _limit;
  int64_t _tickCount = 0;
  int64_t _pollMask = 1023;
  double _lastPollTime;
  int64_t _threshold;
  QacRevAnyDeque _thresholdDemons;
  int64_t _stepStamp = 1;
  int64_t _stepCount = 0;
  int64_t _randomOrder = 0;
  int64_t _randomState = 0;

private:
  void tick() {
    if ((++_tickCount & 1023) == 0) checkStop();
    else if ((_tickCount & _pollMask) == 0) pollTime();
  }
  void pollTime();
  void drainHandlers();
  void propagateConstraint(QacZTRConstraintI* constraint);
  void randomPick();
  void newCellBlock();
  QacZTRIntCell* newCell(QacZTRIntCell* next, int64_t low, int64_t high) {
    QacZTRIntCell* cell = getCell();
    cell->_next = next;
    cell->_low = low;
    cell->_high = high;
    return cell;
  }
  void setBound(int64_t& field, long value, long reversible);
};
