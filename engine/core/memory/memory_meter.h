// The list of metered allocators whose usage an engine instance reports.
#pragma once

#include <iosfwd>

class QacMeteredAllocator;

class QacMemoryMeter {
 public:
  QacMemoryMeter() : _firstAllocator(nullptr) {}
  QacMemoryMeter(const QacMemoryMeter&) = delete;
  QacMemoryMeter& operator=(const QacMemoryMeter&) = delete;

  // Pushes the allocator at the front, through its link field.
  void registerAllocator(QacMeteredAllocator* allocator);
  // Unlinks an allocator of the list and clears its link.
  void unregisterAllocator(QacMeteredAllocator* allocator);
  QacMeteredAllocator* getFirstAllocator() const { return _firstAllocator; }
  // "Registered allocators: " then one "  name = usage" line per allocator;
  // nothing without allocator.
  void dumpMemoryInfos(std::ostream& out) const;

 private:
  QacMeteredAllocator* _firstAllocator;
};
