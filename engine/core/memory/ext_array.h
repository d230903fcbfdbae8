// The engine's growable array: storage from an allocator, or from the heap
// when the array has none.
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "engine/core/base/exception.h"
#include "engine/core/memory/allocators.h"

template <class T>
class QacZTRExtArray {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved bytewise");

 public:
  explicit QacZTRExtArray(QacAllocator* allocator = nullptr, long capacity = 0)
      : _capacity(0), _size(0), _data(nullptr), _allocator(allocator) {
    if (capacity > 0) reallocToSize(capacity);
  }
  // Allocator storage goes back in bulk with its allocator; heap storage here.
  ~QacZTRExtArray() {
    if (!_allocator) std::free(_data);
  }
  QacZTRExtArray(const QacZTRExtArray&) = delete;
  QacZTRExtArray& operator=(const QacZTRExtArray&) = delete;

  void add(const T& value) {
    if (_size == _capacity) grow();
    _data[_size++] = value;
  }
  // Storage for n elements; the first min(size, n) are kept.
  void reallocToSize(long n) {
    if (n < 0 || static_cast<unsigned long>(n) > (1ul << 60) - 1 ||
        static_cast<unsigned long>(n) > ~0ul / sizeof(T))
      throw std::bad_array_new_length();
    size_t bytes = static_cast<size_t>(n) * sizeof(T);
    T* data;
    if (_allocator) {
      data = static_cast<T*>(_allocator->allocBlock(bytes));
    } else {
      data = static_cast<T*>(std::malloc(bytes ? bytes : 1));
      if (!data) QacThrowExceptionNoMoreMemory();
    }
    if (_size > n) _size = n;
    if (_capacity >= 1) {
      if (_size) std::memcpy(static_cast<void*>(data), _data, static_cast<size_t>(_size) * sizeof(T));
      release();
    }
    _data = data;
    _capacity = n;
  }
  // Gives the storage back; capacity and size become 0.
  void reset() {
    if (_capacity >= 1) release();
    _data = nullptr;
    _capacity = _size = 0;
  }

  // Makes index i valid: storage grows to the smallest power of two above i,
  // cells from the old size up to i receive filler.
  void useIndex(long i, const T& filler) {
    if (i >= _capacity) {
      long capacity = 1;
      while (capacity <= i) capacity <<= 1;
      reallocToSize(capacity);
    }
    for (long k = _size; k <= i; ++k) _data[k] = filler;
    if (i >= _size) _size = i + 1;
  }
  // Empties the array, storage kept.
  void clear() { _size = 0; }

  T& operator[](long i) { return _data[i]; }
  const T& operator[](long i) const { return _data[i]; }
  long getSize() const { return _size; }
  long getCapacity() const { return _capacity; }
  T* getData() const { return _data; }
  QacAllocator* getAllocator() const { return _allocator; }

 private:
  // Capacity becomes the smallest power of two above the size.
  void grow() {
    long capacity = 1;
    while (capacity <= _size) capacity <<= 1;
    reallocToSize(capacity);
  }
  void release() {
    if (_allocator)
      _allocator->freeBlock(_data, static_cast<unsigned long>(_capacity) * sizeof(T));
    else
      std::free(_data);
  }

  long _capacity;
  long _size;
  T* _data;
  QacAllocator* _allocator;
};
