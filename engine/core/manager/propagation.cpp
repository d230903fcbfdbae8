#include "engine/core/manager/propagation.h"

#include <algorithm>
#include <ostream>

#include "engine/core/manager/manager.h"

template <class T>
void QacZTRHandlerList<T>::reserve(int64_t capacity) {
  if (capacity <= _capacity) return;
  T* items = new T[capacity];
  const int64_t live = size();
  for (int64_t i = 0; i < live; ++i) items[i] = _items[_head + i];
  delete[] _items;
  _items = items;
  _capacity = capacity;
  _head = 0;
  _last = live - 1;
}

template <class T>
void QacZTRHandlerList<T>::append(T item) {
  if (_last + 1 >= _capacity) reserve(_capacity ? 2 * _capacity : 16);
  _items[++_last] = item;
  const int64_t live = size();
  if (_head > 1023 && _head >= 2 * live) {
    for (int64_t i = 0; i < live; ++i) _items[i] = _items[_head + i];
    _head = 0;
    _last = live - 1;
  }
}

template struct QacZTRHandlerList<QacZTREventHandlerI*>;
template struct QacZTRHandlerList<QacZTRConstraintI*>;
template struct QacZTRHandlerList<QacIDemonI*>;

QacZTREventHandlerI::QacZTREventHandlerI(QacZTRManagerI* manager)
    : _manager(manager), _stamp(manager->_queue ? manager->_queue->_treatmentStamp : 0) {}

void QacZTREventHandlerI::display(std::ostream& out) const { out << "QacZTREventHandler"; }

void QacZTRQueue::schedule(QacZTREventHandlerI* handler, bool alsoRestore) {
  if (alsoRestore) _restoreList.append(handler);
  _processList.append(handler);
}

void QacZTRQueue::unfreeze() {
  if (--_freezeCount == 0) process();
}

void QacZTRQueue::process() {
  ++_freezeCount;
  ++_treatmentStamp;
  for (;;) {
    if (!_processList.empty()) {
      _processList.takeFirst()->process();
    } else if (!_pushed.empty()) {
      QacZTRConstraintI* c = _pushed.takeFirst();
      c->_flags &= ~QacZTRConstraintI::Queued;
      if (c->isInhibited()) continue;
      c->_stamp = _treatmentStamp;
      c->propagate();
    } else {
      QacZTRHandlerList<QacZTRConstraintI*>* delayed = nullptr;
      for (auto& list : _delayed)
        if (!list.empty()) {
          delayed = &list;
          break;
        }
      if (!delayed) break;
      delayed->takeFirst()->postAndPropagate();
    }
  }
  --_freezeCount;
  ++_propagationStamp;
}

void QacZTRQueue::restore() {
  while (!_restoreList.empty()) {
    QacZTREventHandlerI* handler = _restoreList.takeFirst();
    handler->restore();
    handler->_flags = 0;
  }
  while (!_pushed.empty()) _pushed.takeFirst()->_flags &= ~QacZTRConstraintI::Queued;
  _processList.clear();
  for (auto& list : _delayed) list.clear();
  // A failure leaves propagation without unwinding its freezes.
  _freezeCount = 0;
}

void QacZTRQueue::delayedPush(QacZTRConstraintI* constraint) {
  _delayed[std::clamp(constraint->getAddPriority(), 0l, 4l)].append(constraint);
}

long QacZTRQueue::getMemoryUsage() const {
  long bytes = 480;
  bytes += 8 * (_restoreList._capacity + _processList._capacity + _pushed._capacity);
  for (const auto& list : _delayed) bytes += 8 * list._capacity;
  return bytes;
}

void QacZTRConstraintI::setHasBeenAdded() {
  _manager->saveValue(&_flags);
  _flags |= Added;
}

void QacZTRConstraintI::prepropagateWrapper() {
  QacZTRQueue* queue = _manager->_queue;
  queue->freeze();
  prepropagate();
  queue->unfreeze();
}

void QacZTRConstraintI::push() {
  if (isInhibited() || (_flags & Queued) || _manager->_editMode) return;
  _flags |= Queued;
  _manager->_queue->_pushed.append(this);
}

void QacZTRDemonIList::addConstraint(QacZTRManagerI* manager, QacIDemonI* demon) {
  if (_count + 1 >= _capacity) {
    const long capacity = _capacity ? 2 * _capacity : 4;
    auto** demons = static_cast<QacIDemonI**>(manager->allocate(capacity * sizeof(QacIDemonI*)));
    for (long i = 0; i < _count; ++i) demons[i] = _demons[i];
    _demons = demons;
    _capacity = capacity;
  }
  _demons[_count++] = demon;
  _demons[_count] = nullptr;
}

void QacZTRDemonIList::propagate(QacZTRManagerI* manager) const {
  if (!_demons) return;
  for (QacIDemonI* const* d = _demons; *d; ++d) {
    QacIDemonI* demon = *d;
    if (demon->isInhibited()) continue;
    demon->_stamp = manager->_queue->_treatmentStamp;
    demon->propagate();
  }
}
