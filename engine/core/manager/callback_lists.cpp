#include "engine/core/manager/callback_lists.h"

#include <cstring>
#include <ostream>

#include "engine/core/manager/manager.h"

template <class T>
void QacCallbackArray<T>::reserve(long n) {
  long capacity = 1;
  while (capacity < n) capacity <<= 1;
  if (capacity <= _capacity) return;
  T* array = static_cast<T*>(_allocator->allocBlock(capacity * sizeof(T)));
  if (_size) std::memcpy(static_cast<void*>(array), _array, _size * sizeof(T));
  std::memset(static_cast<void*>(array + _size), 0, (capacity - _size) * sizeof(T));
  if (_array) _allocator->freeBlock(_array, _capacity * sizeof(T));
  _array = array;
  _capacity = capacity;
}

template <class T>
void QacCallbackArray<T>::release() {
  if (_array) {
    if (_allocator) _allocator->freeBlock(_array, _capacity * sizeof(T));
  }
  _array = nullptr;
  _capacity = _size = 0;
}

// ---------------------------------------------------------------------------
// Lists

long QacCallbackList::find(const QacCallbackI& callback) const {
  if (!_block) return -1;
  for (long i = 0; i < _block->_size; ++i)
    if (_block->_callbacks[i] == callback) return i;
  return -1;
}

bool QacCallbackList::contains(const QacCallbackI& callback) const { return find(callback) >= 0; }

void QacCallbackList::add(const QacCallbackI& callback, QacZTRManagerI* manager) {
  QacAllocator& allocator = manager->_callbackAllocator;
  if (!_block) {
    _block = static_cast<Block*>(allocator.allocBlock(bytes(4)));
    _block->_size = 0;
    _block->_capacity = 4;
  } else if (_block->_size == _block->_capacity) {
    const long c = _block->_capacity;
    long grown = c + c / 4;
    if (grown == c) grown = c + 1;
    Block* block = static_cast<Block*>(allocator.allocBlock(bytes(grown)));
    std::memcpy(block, _block, bytes(c));
    block->_capacity = grown;
    allocator.freeBlock(_block, bytes(c));
    _block = block;
  }
  _block->_callbacks[_block->_size++] = callback;
}

void QacCallbackList::remove(const QacCallbackI& callback, QacZTRManagerI* manager) {
  const long at = find(callback);
  if (at < 0) return;  // callers promise presence; an absent one changes nothing
  _block->_callbacks[at] = _block->_callbacks[--_block->_size];
  if (manager->_callbackProcessor.getCurrentList() == this) manager->_callbackProcessor.whenRemoveInternal(callback);
}

void QacCallbackList::tolerantRemove(const QacCallbackI& callback, QacZTRManagerI* manager) {
  if (_block && find(callback) >= 0) remove(callback, manager);
}

void QacCallbackList::addReversibly(const QacCallbackI& callback, QacZTRManagerI* manager) {
  add(callback, manager);
  manager->_callbackTrail.logAdded(manager, this, callback);
}

void QacCallbackList::removeReversibly(const QacCallbackI& callback, QacZTRManagerI* manager) {
  remove(callback, manager);
  manager->_callbackTrail.logRemoved(manager, this, callback);
}

void QacCallbackList::destroy(QacZTRManagerI* manager) {
  if (_block) manager->_callbackAllocator.freeBlock(_block, bytes(_block->_capacity));
  _block = nullptr;
}

// ---------------------------------------------------------------------------
// Running a list

QacCallbackProcessor::QacCallbackProcessor(QacZTRManagerI* manager) {
  _snapshot._allocator = &manager->_callbackAllocator;
}

void QacCallbackProcessor::processInternal(QacCallbackList* list) {
  _current = list;
  _position = 0;
  const long n = list->getSize();
  if (n > _snapshot._capacity) _snapshot.reserve(n);
  _snapshot._size = n;
  for (long i = 0; i < n; ++i) _snapshot._array[i] = (*list)[i];
  while (_position < _snapshot._size) {
    const QacCallbackI callback = _snapshot._array[_position++];
    callback._function(callback._object, callback._data);
  }
  _current = nullptr;
}

void QacCallbackProcessor::whenRemoveInternal(const QacCallbackI& callback) {
  for (long i = _position; i < _snapshot._size; ++i) {
    if (_snapshot._array[i] == callback) {
      _snapshot._array[i] = _snapshot._array[--_snapshot._size];
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Reversible changes

QacCallbackTrail::QacCallbackTrail(QacZTRManagerI* manager) { setAllocator(&manager->_callbackAllocator); }

void QacCallbackTrail::pushRevertIfNeeded(QacZTRManagerI* manager) {
  if (_stamp == manager->_stamp) return;
  _stamp = manager->_stamp;
  manager->addFastReversibleAction(QacCallbackListRevert(manager, _removed._size, _added._size));
}

void QacCallbackTrail::logAdded(QacZTRManagerI* manager, QacCallbackList* list, const QacCallbackI& callback) {
  pushRevertIfNeeded(manager);
  _added.add(Entry{list, callback});
}

void QacCallbackTrail::logRemoved(QacZTRManagerI* manager, QacCallbackList* list, const QacCallbackI& callback) {
  pushRevertIfNeeded(manager);
  _removed.add(Entry{list, callback});
}

void QacCallbackTrail::revert(QacZTRManagerI* manager, long removedMark, long addedMark) {
  for (long i = removedMark; i < _removed._size; ++i) _removed._array[i]._list->add(_removed._array[i]._callback, manager);
  _removed._size = removedMark;
  for (long i = addedMark; i < _added._size; ++i)
    _added._array[i]._list->remove(_added._array[i]._callback, manager);
  _added._size = addedMark;
}

void QacCallbackTrail::release() {
  _removed.release();
  _added.release();
  _stamp = 0;
}

QacZTRGoalI* QacCallbackListRevertI::execute() {
  _manager->_callbackTrail.revert(_manager, _removedMark, _addedMark);
  return nullptr;
}

QacZTRGoalI* QacCallbackListRevert(QacZTRManagerI* manager, long removedMark, long addedMark) {
  return new (manager) QacCallbackListRevertI(manager, removedMark, addedMark);
}

template struct QacCallbackArray<QacCallbackI>;
template struct QacCallbackArray<QacCallbackTrail::Entry>;
