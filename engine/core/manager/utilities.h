// Small services of the core manager: scratch arrays freed by backtracking,
// the lockable global array, interned integer arrays, a reversible deque and
// process-wide class identifiers.
#pragma once

#include <cstdint>

class QacZTRManagerI;

// Interned integer arrays: one shared copy per content. An array is a length
// word followed by the values; the pointer handed out is the first value.
class QacZTRIntArraySet {
public:
  struct Cell {
    const long* _array;
    Cell* _next;
  };
  static constexpr long InitialBuckets = 1024;

  explicit QacZTRIntArraySet(QacZTRManagerI* manager);
  // The interned copy of a length-prefixed array held in a scratch array.
  const long* intern(long* scratch);
  long getCount() const { return _count; }
  long getBucketCount() const { return _bucketCount; }

private:
  void doubleSize();

  QacZTRManagerI* _manager;
  long _bucketCount;
  Cell** _buckets;
  long _count = 0;
  double _loadFactor = 1.0;
};

struct QacZTRIntArrayHash {
  static uint64_t hash(const long* array);
  static bool isEqual(const long* a, const long* b);
};

// A deque of pointers whose growth and insertions are undone by backtracking.
class QacRevAnyDeque {
public:
  void append(QacZTRManagerI* manager, void* item);
  void prepend(QacZTRManagerI* manager, void* item);
  void expand(QacZTRManagerI* manager, long count);
  long getCount() const { return _count; }
  void* operator[](long i) const { return _items[i]; }
  long getCapacity() const { return _capacity; }
  void** getItems() const { return _items; }

private:
  void** _items = nullptr;
  long _count = 0;
  uint64_t _stamp = 0;
  long _capacity = 0;
};

// A new process-wide class identifier; the first is 1.
long QacZTRNewClassId();
