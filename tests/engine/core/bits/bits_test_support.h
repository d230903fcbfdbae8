// A heap-backed allocator for tests of the tree bit sets: it checks that
// every block is given back with its size, and frees what is left at the end
// (pairs stay with their store until the allocator goes, as in the engine).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/core/memory/allocators.h"

class TestBlockAllocator : public QacAllocator {
 public:
  ~TestBlockAllocator() override {
    for (auto& b : _live) std::free(b.first);
  }
  void* allocBlock(unsigned long size) override {
    void* p = std::malloc(size ? size : 1);
    _live[p] = size;
    return p;
  }
  void freeBlock(void* block, unsigned long size) override {
    auto it = _live.find(block);
    ASSERT_NE(it, _live.end()) << "block not from this allocator";
    EXPECT_EQ(it->second, size) << "freed with another size";
    _live.erase(it);
    std::free(block);
  }
  const char* getAllocatorName() const override { return "TestBlockAllocator"; }
  long getRttiTypeSize() const override { return sizeof(*this); }
  size_t liveBlocks() const { return _live.size(); }

 private:
  std::map<void*, unsigned long> _live;
};
