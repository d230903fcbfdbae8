#include "modelling/collections/base_list.h"

#include <cstring>
#include <new>

#include "modelling/env/memory.h"

namespace {
constexpr uint64_t maxSlots = (uint64_t{1} << 60) - 1;
}

QorsBaseListI::QorsBaseListI(QorGenAlloc* alloc, uint64_t n) {
  if (!alloc) return;
  reallocate(alloc, n < MinCapacity ? MinCapacity : n);
}

void QorsBaseListI::reallocate(QorGenAlloc* alloc, uint64_t slots) {
  if (slots > maxSlots) throw std::bad_array_new_length();
  auto* fresh = static_cast<void**>(alloc->alloc(static_cast<size_t>(slots) * sizeof(void*)));
  if (items) {
    std::memcpy(fresh, items, static_cast<size_t>(count) * sizeof(void*));
    alloc->free(items, static_cast<size_t>(capacity) * sizeof(void*));
  }
  items = fresh;
  capacity = slots;
}

void QorsBaseListI::prealloc(QorGenAlloc* alloc, uint64_t n) {
  const uint64_t wanted = n < MinCapacity ? MinCapacity : n;
  if (capacity >= wanted && items) return;
  reallocate(alloc, wanted);
}

void QorsBaseListI::resize(QorGenAlloc* alloc) {
  if (capacity > maxSlots / 2) throw std::bad_array_new_length();
  reallocate(alloc, capacity == 0 ? MinCapacity : capacity * 2);
}

void QorsBaseListI::addPtr(QorGenAlloc* alloc, void* pointer) {
  if (count >= capacity || !items) resize(alloc);
  items[count++] = pointer;
}

bool QorsBaseListI::removePtr(void* pointer) {
  for (uint64_t i = 0; i < count; ++i) {
    if (items[i] != pointer) continue;
    if (i != count - 1) items[i] = items[count - 1];
    --count;
    return true;
  }
  return false;
}

void QorsBaseListI::end(QorGenAlloc* alloc) {
  if (items) alloc->free(items, static_cast<size_t>(capacity) * sizeof(void*));
}
