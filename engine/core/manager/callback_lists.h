// Watch callbacks kept on watched objects, changed permanently or
// reversibly, and run on a snapshot so that callbacks may change the list.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/manager/goals.h"

class QacZTRManagerI;
class QacAllocator;

struct QacCallbackI {
  void (*_function)(void* object, void* data);
  void* _object;
  void* _data;
  bool operator==(const QacCallbackI& o) const {
    return _function == o._function && _object == o._object && _data == o._data;
  }
};

// Storage: null, or a block {size, capacity, callbacks...} from the
// manager's callback allocator.
class QacCallbackList {
public:
  void add(const QacCallbackI& callback, QacZTRManagerI* manager);
  // The callback must be in the list; the last entry moves into its place.
  void remove(const QacCallbackI& callback, QacZTRManagerI* manager);
  void tolerantRemove(const QacCallbackI& callback, QacZTRManagerI* manager);
  void addReversibly(const QacCallbackI& callback, QacZTRManagerI* manager);
  void removeReversibly(const QacCallbackI& callback, QacZTRManagerI* manager);
  void destroy(QacZTRManagerI* manager);

  bool hasStorage() const { return _block != nullptr; }
  long getSize() const { return _block ? _block->_size : 0; }
  long getCapacity() const { return _block ? _block->_capacity : 0; }
  const QacCallbackI& operator[](long i) const { return _block->_callbacks[i]; }
  bool contains(const QacCallbackI& callback) const;

private:
  struct Block {
    long _size;
    long _capacity;
    QacCallbackI _callbacks[1];
  };
  static unsigned long bytes(long capacity) { return 16 + 24 * static_cast<unsigned long>(capacity); }
  long find(const QacCallbackI& callback) const;
  Block* _block = nullptr;
};

// A growable array of fixed-size entries in an allocator.
template <class T>
struct QacCallbackArray {
  long _capacity = 0;
  long _size = 0;
  T* _array = nullptr;
  QacAllocator* _allocator = nullptr;

  // Capacity becomes the smallest power of two not below n (at least 1).
  void reserve(long n);
  void add(const T& entry) {
    if (_size == _capacity) reserve(_size + 1);
    _array[_size++] = entry;
  }
  // Gives the array back; capacity and size become 0.
  void release();
};

class QacCallbackProcessor {
public:
  explicit QacCallbackProcessor(QacZTRManagerI* manager);
  void processInternal(QacCallbackList* list);
  // Drops the callback from the part of the snapshot still to run.
  void whenRemoveInternal(const QacCallbackI& callback);
  QacCallbackList* getCurrentList() const { return _current; }
  void release() { _snapshot.release(); }
  void setAllocator(QacAllocator* allocator) { _snapshot._allocator = allocator; }

private:
  QacCallbackList* _current = nullptr;
  QacCallbackArray<QacCallbackI> _snapshot;
  long _position = 0;
};

class QacCallbackTrail {
public:
  struct Entry {
    QacCallbackList* _list;
    QacCallbackI _callback;
  };
  explicit QacCallbackTrail(QacZTRManagerI* manager);
  // Logs a reversible change; pushes one revert action per choice point.
  void logAdded(QacZTRManagerI* manager, QacCallbackList* list, const QacCallbackI& callback);
  void logRemoved(QacZTRManagerI* manager, QacCallbackList* list, const QacCallbackI& callback);
  void revert(QacZTRManagerI* manager, long removedMark, long addedMark);
  void release();
  void setAllocator(QacAllocator* allocator) { _removed._allocator = _added._allocator = allocator; }
  long getRemovedSize() const { return _removed._size; }
  long getAddedSize() const { return _added._size; }

private:
  void pushRevertIfNeeded(QacZTRManagerI* manager);

  uint64_t _stamp = 0;
  QacCallbackArray<Entry> _removed;
  QacCallbackArray<Entry> _added;
};

class QacCallbackListRevertI : public QacZTRGoalI {
public:
  QacCallbackListRevertI(QacZTRManagerI* m, long removedMark, long addedMark)
      : QacZTRGoalI(m), _removedMark(removedMark), _addedMark(addedMark) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override { displayWithDefault(out, "QacCallbackListRevert"); }

private:
  long _removedMark;
  long _addedMark;
};

QacZTRGoalI* QacCallbackListRevert(QacZTRManagerI* manager, long removedMark, long addedMark);
