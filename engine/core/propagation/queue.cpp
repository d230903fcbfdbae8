#include "engine/core/propagation/queue.h"

#include <ctime>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/base/exception.h"
#include "engine/core/base/platform.h"
#include "engine/core/manager/limits.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/search.h"
#include "engine/core/propagation/constraint.h"
#include "engine/core/propagation/event_handler.h"

namespace {

constexpr int64_t NoLimit = (int64_t{1} << 53) - 1;

// The poll only compares half seconds: the coarse clock is precise enough
// and costs a fraction of the fine one.
double elapsedSeconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

struct CellBlock {
  QacZTRIntCell _cells[QacZTRQueue::CellsPerBlock];
  CellBlock* _next;
};

}  // namespace

// ---------------------------------------------------------------------------
// Lists

template <class T>
QacZTRQueueList<T>::QacZTRQueueList() : _capacity(InitialCapacity) {
  _items = static_cast<T**>(std::malloc(InitialCapacity * sizeof(T*)));
  if (!_items) QacThrowExceptionNoMoreMemory();
}

template <class T>
QacZTRQueueList<T>::~QacZTRQueueList() {
  std::free(_items);
}

template <class T>
void QacZTRQueueList<T>::grow() {
  if (_capacity > static_cast<int64_t>(SIZE_MAX / (2 * sizeof(T*)))) throw std::bad_array_new_length();
  T** items = static_cast<T**>(std::malloc(2 * _capacity * sizeof(T*)));
  if (!items) QacThrowExceptionNoMoreMemory();
  std::memcpy(items, _items, _capacity * sizeof(T*));
  std::free(_items);
  _items = items;
  _capacity *= 2;
}

template <class T>
void QacZTRQueueList<T>::compact() {
  const int64_t live = _last - _first + 1;
  std::memcpy(_items, _items + _first, live * sizeof(T*));
  _last = live - 1;
  _first = 0;
}

template class QacZTRQueueList<QacZTREventHandlerI>;
template class QacZTRQueueList<QacZTRConstraintI>;
template class QacZTRQueueList<QacIDemonI>;

// ---------------------------------------------------------------------------
// Demon lists

void QacZTRDemonIList::addConstraint(QacZTRManagerI* manager, QacIDemonI* demon) {
  const long n = getCount();
  if (n > 0 && (*this)[n - 1] == demon) return;
  append(manager, demon);
}

void QacZTRDemonIList::addConstraints(QacZTRManagerI* manager, const QacZTRDemonIList* other) {
  const long n = other->getCount();
  for (long i = 0; i < n; ++i) addConstraint(manager, static_cast<QacIDemonI*>((*other)[i]));
}

void QacZTRDemonIList::propagate(QacZTRManagerI* manager) const {
  QacIDemonI* const* demons = getDemons();
  if (!demons) return;
  const int64_t step = manager->_queue->_stepStamp;
  for (; *demons; ++demons) {
    QacIDemonI* demon = *demons;
    if (demon->isInhibited()) continue;
    demon->_stamp = step;
    demon->propagate();
  }
}

// ---------------------------------------------------------------------------
// The queue

QacZTRQueue::QacZTRQueue(QacZTRManagerI* manager)
    : _memorySize(sizeof(QacZTRQueue)), _manager(manager), _limit(NoLimit), _lastPollTime(elapsedSeconds()),
      _threshold(NoLimit) {
  newCellBlock();
  _memorySize = sizeof(QacZTRQueue) + sizeof(CellBlock);
}

QacZTRQueue::~QacZTRQueue() {
  auto* block = static_cast<CellBlock*>(_cellBlocks);
  while (block) {
    CellBlock* next = block->_next;
    std::free(block);
    block = next;
  }
}

void QacZTRQueue::newCellBlock() {
  auto* block = static_cast<CellBlock*>(std::malloc(sizeof(CellBlock)));
  if (!block) QacThrowExceptionNoMoreMemory();
  for (int64_t i = 0; i + 1 < CellsPerBlock; ++i) block->_cells[i]._next = &block->_cells[i + 1];
  block->_cells[CellsPerBlock - 1]._next = nullptr;
  block->_next = static_cast<CellBlock*>(_cellBlocks);
  _cellBlocks = block;
  _memorySize += sizeof(CellBlock);
  _freeCells = block->_cells;
}

void QacZTRQueue::freeCellsInternal(QacZTRIntCell* cells) {
  QacZTRIntCell* last = cells;
  while (last->_next) last = last->_next;
  last->_next = _freeCells;
  _freeCells = cells;
}

void QacZTRQueue::undoIntRemoved() {
  QacZTRIntCell* cell = _removedCells;
  _removedCells = cell->_next;
  freeCell(cell);
}

void QacZTRQueue::addIntIntervalRemoved(int64_t begin, int64_t end) {
  _removedIntervals = newCell(_removedIntervals, end, end);
  _removedIntervals = newCell(_removedIntervals, begin, begin);
}

void QacZTRQueue::resetIntSetDomain() {
  for (QacZTRIntCell** chain : {&_removedCells, &_removedIntervals, &_addedCells}) {
    if (*chain) freeCellsInternal(*chain);
    *chain = nullptr;
  }
}

bool QacZTRQueue::isEmpty() const {
  if (!_handlers.isEmpty()) return false;
  for (int i = 0; i < 5; ++i)
    if (!_delayed[i].isEmpty() || !_propagation[i].isEmpty()) return false;
  return true;
}

long QacZTRQueue::getSize() const {
  int64_t words = (_handlers._capacity + 5) + (_fixedPoint._capacity + 5);
  for (int i = 0; i < 5; ++i) words += (_delayed[i]._capacity + 5) + (_propagation[i]._capacity + 5);
  return _memorySize + words * static_cast<int64_t>(sizeof(void*));
}

void QacZTRQueue::push(QacZTRConstraintI* constraint, long priority) {
  _propagation[priority - 1].append(constraint);
  constraint->_flags |= QacZTRConstraintI::Queued;
  if (_freezeDepth == 0) process();
}

void QacZTRQueue::delayedPush(QacZTRConstraintI* constraint) {
  long priority = constraint->getAddPriority();
  if (priority > 4) priority = 4;
  _delayed[priority].append(constraint);
}

void QacZTRQueue::propagateConstraint(QacZTRConstraintI* constraint) {
  ++_stepStamp;
  ++_stepCount;
  constraint->_flags &= ~uint64_t{QacZTRConstraintI::Queued};
  if (constraint->isInhibited()) return;
  constraint->_stamp = _stepStamp;
  constraint->propagate();
}

bool QacZTRQueue::processOneGlobal() {
  for (QacZTRQueueList<QacZTRConstraintI>& list : _propagation)
    if (!list.isEmpty()) {
      propagateConstraint(list.takeFirst());
      return true;
    }
  return false;
}

bool QacZTRQueue::processOneDelayed() {
  for (QacZTRQueueList<QacZTRConstraintI>& list : _delayed)
    if (!list.isEmpty()) {
      list.takeFirst()->postAndPropagate();
      return true;
    }
  return false;
}

void QacZTRQueue::randomPick() {
  _randomState = ((_randomState + 1) * 75 % 65537) - 1;
  if (_handlers.isEmpty()) return;
  const double fraction = static_cast<double>(_randomState) * (1.0 / 65536.0);
  const int64_t first = _handlers._first;
  const int64_t k = first + static_cast<int64_t>(static_cast<double>(_handlers._last - first + 1) * fraction);
  std::swap(_handlers._items[first], _handlers._items[k]);
}

void QacZTRQueue::drainHandlers() {
  const bool random = _randomOrder && !_manager->_inInitialPropagation;
  if (random) randomPick();
  while (!_handlers.isEmpty()) {
    tick();
    QacZTREventHandlerI* handler = _handlers.takeFirst();
    ++_stepStamp;
    ++_stepCount;
    handler->process();
    if (random) randomPick();
  }
}

void QacZTRQueue::process() {
  const QacZTRRoundMode mode = QacZTRGetRoundMode();
  if (mode != QacZTRRoundNearest) QacZTRSetRoundMode(QacZTRRoundNearest);
  ++_freezeDepth;
  ++_processCount;
  _manager->incrPropagations();
  _manager->beginPropagation();
  _tickCount = 0;
  checkStop();
  for (;;) {
    tick();
    if (!_handlers.isEmpty()) {
      drainHandlers();
      continue;
    }
    if (processOneDelayed()) continue;
    if (!processOneGlobal()) break;
  }
  _manager->fixedPoint();
  while (!_fixedPoint.isEmpty()) {
    QacZTREventHandlerI* handler = _fixedPoint.takeFirst();
    handler->_state = 0;
    handler->inFixedPoint();
  }
  --_freezeDepth;
  // A caller that ran toward zero gets round-to-nearest back.
  if (mode != QacZTRRoundNearest && mode != QacZTRRoundUnchanged) QacZTRSetRoundMode(mode);
  if (_tickCount > _threshold) {
    void** demons = _thresholdDemons.getItems();
    for (; demons && *demons; ++demons) {
      auto* demon = static_cast<QacIDemonI*>(*demons);
      if (demon->isInhibited()) continue;
      demon->_stamp = _stepStamp;
      demon->propagate();
    }
  }
}

void QacZTRQueue::pollTime() {
  QacZTRSearchI* search = _manager->_currentSearch;
  QacZTRSearchLimitI* limit = _manager->_globalLimit;
  if (!limit || !search || !search->getLimitsStatus()) return;
  if (limit->checkTimeLimitWrapper()) _manager->stopDueToGlobalLimit();
}

void QacZTRQueue::checkStop() {
  const double now = elapsedSeconds();
  if (now - _lastPollTime > 0.5) _pollMask >>= 1;
  else if (_pollMask <= 1022) _pollMask = 2 * _pollMask + 1;
  _lastPollTime = now;
  QacZTRSearchLimitI* limit = _manager->_globalLimit;
  if (_manager->_inInitialPropagation) {
    if (limit && limit->checkTimeLimitWrapper()) _manager->stopDueToGlobalLimit();
  } else if (limit) {
    limit->stopIfNeeded();
  }
  if (_manager->_stopped) _manager->silentFail(nullptr);
  if (_tickCount > _limit) _manager->propagationLimitReached();
}

void QacZTRQueue::restore() {
  while (!_handlers.isEmpty()) _handlers.takeFirst()->restore();
  _freezeDepth = 0;
  for (QacZTRQueueList<QacZTRConstraintI>& list : _delayed) list.clear();
  for (QacZTRQueueList<QacZTRConstraintI>& list : _propagation)
    while (!list.isEmpty()) list.takeFirst()->_flags &= ~uint64_t{QacZTRConstraintI::Queued};
  if (_removedCells) freeCellsInternal(_removedCells);
  _removedCells = nullptr;
  _removedBits = 0;
  _manager->failedInPropagation();
  while (!_fixedPoint.isEmpty()) {
    QacZTREventHandlerI* handler = _fixedPoint.takeFirst();
    handler->_state = 0;
    handler->inFailure();
  }
}

void QacZTRQueue::setBound(int64_t& field, long value, long reversible) {
  if (value <= 0) value = NoLimit;
  if (value == field) return;
  if (reversible) _manager->saveValue(&field);
  field = value;
}

void QacZTRQueue::setLimit(long limit, long reversible) { setBound(_limit, limit, reversible); }

void QacZTRQueue::setThreshold(long threshold, long reversible) { setBound(_threshold, threshold, reversible); }

void QacZTRQueue::addThresholdDemon(QacIDemonI* demon) {
  const long n = _thresholdDemons.getCount();
  if (n > 0 && _thresholdDemons[n - 1] == demon) return;
  _thresholdDemons.append(_manager, demon);
}
