#include "modelling/env/ids.h"

#include <cstring>

QorIdManager::QorIdManager(QorMemory* memory, long capacity)
    : _memory(memory), _max(0), _capacity(0), _data(nullptr), _head(nullptr) {
  growData(capacity, 0);
}

void QorIdManager::growData(long count, long first) {
  void** fresh = static_cast<void**>(_memory->alloc(static_cast<size_t>(count) * 8));
  if (_data) {
    std::memcpy(fresh, _data, static_cast<size_t>(_capacity) * 8);
    // Slots of the free chain point into the old array: move them over.
    for (long i = 0; i < _capacity; ++i) {
      void* v = fresh[i];
      if (v >= static_cast<void*>(_data) && v < static_cast<void*>(_data + _capacity))
        fresh[i] = fresh + (static_cast<void**>(v) - _data);
    }
    _memory->free(_data, static_cast<size_t>(_capacity) * 8);
  }
  _data = fresh;
  _head = _data + first;
  _capacity = count;
  for (long i = first; i < count - 1; ++i) _data[i] = _data + i + 1;
  _data[count - 1] = _data + count - 1;
}

void QorIdManager::end() {
  if (_data) _memory->free(_data, static_cast<size_t>(_capacity) * 8);
  _data = nullptr;
  _head = nullptr;
}
