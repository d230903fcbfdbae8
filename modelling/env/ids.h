// Dense object identifiers with a free chain kept in the slots themselves.
#pragma once

#include "modelling/env/memory.h"

class QorExtractableI;

class QorIdManager {
 public:
  explicit QorIdManager(QorMemory* memory, long capacity = 4096);
  ~QorIdManager() { end(); }
  QorIdManager(const QorIdManager&) = delete;
  QorIdManager& operator=(const QorIdManager&) = delete;

  long newId(QorExtractableI* obj) {
    long id = _head - _data;
    if (id == _capacity - 1)
      growData(2 * _capacity, _capacity);
    else
      _head = static_cast<void**>(*_head);
    _data[id] = obj;
    if (id >= _max) _max = id + 1;
    return id;
  }
  void freeId(long id) {
    _data[id] = _head;
    _head = _data + id;
    if (id == _max - 1) _max = id;
  }
  void growData(long count, long first);
  long getMemoryUsage() const { return _data ? _capacity * 8 : 0; }
  void end();

  // A slot is free when it holds an address inside the slot array.
  bool isFree(long id) const {
    void* v = _data[id];
    return v >= static_cast<void*>(_data) && v < static_cast<void*>(_data + _capacity);
  }
  void* getSlot(long id) const { return _data[id]; }
  void setSlot(long id, void* v) { _data[id] = v; }
  long getMaxId() const { return _max; }
  long getCapacity() const { return _capacity; }
  void** getData() const { return _data; }

  class Iterator {
   public:
    explicit Iterator(const QorIdManager* m) : _m(m), _index(-1) { nextValid(); }
    bool ok() const { return _index < _m->_max; }
    long getIndex() const { return _index; }
    void* operator*() const { return _m->_data[_index]; }
    Iterator& operator++() {
      nextValid();
      return *this;
    }
    void nextValid() {
      ++_index;
      while (_index < _m->_max && _m->isFree(_index)) ++_index;
    }

   private:
    const QorIdManager* _m;
    long _index;
  };

 private:
  QorMemory* _memory;
  long _max;
  long _capacity;
  void** _data;
  void** _head;
};
