// A small growable array of untyped pointers whose storage comes from an
// allocator the caller passes to every call that allocates or frees; the
// saved values of scheduling objects keep several and read them directly.
#pragma once

#include <cstdint>

class QorGenAlloc;

class QorsBaseListI {
 public:
  static constexpr uint64_t MinCapacity = 4;

  // No storage with a null allocator; else room for max(capacity, 4).
  QorsBaseListI(QorGenAlloc* alloc, uint64_t capacity);
  // Room for at least max(n, 4) pointers; held pointers are kept.
  void prealloc(QorGenAlloc* alloc, uint64_t n);
  // Doubles the capacity (a list without storage gets the minimum).
  void resize(QorGenAlloc* alloc);
  void addPtr(QorGenAlloc* alloc, void* pointer);
  // Removes the first occurrence; the last pointer takes its slot.
  bool removePtr(void* pointer);
  // Frees the storage; the list is not used again unless constructed anew.
  void end(QorGenAlloc* alloc);

  uint64_t count = 0;
  void** items = nullptr;
  uint64_t capacity = 0;

 private:
  void reallocate(QorGenAlloc* alloc, uint64_t slots);
};
