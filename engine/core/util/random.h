// The engine's pseudo-random generator: the 32-bit Mersenne Twister with its
// reference seeding, plus a bit reservoir for cheap bounded draws.
#pragma once

#include <cstdint>

class QacAllocator;

class QacZTRRandomI {
 public:
  static constexpr int N = 624;

  // A null allocator takes the memory from the global heap.
  QacZTRRandomI(QacAllocator* allocator, int64_t seed);
  ~QacZTRRandomI();
  QacZTRRandomI(const QacZTRRandomI&) = delete;
  QacZTRRandomI& operator=(const QacZTRRandomI&) = delete;

  void reSeed(int64_t seed);
  void init_genrand(uint32_t s);
  void init_by_array(const uint32_t* key, int32_t length);

  uint32_t genrand_int32();
  double genrand_res53();
  double getFloat() { return genrand_res53(); }
  uint64_t getBits(uint64_t k);
  uint64_t getInt(uint64_t n);

  QacZTRRandomI* makeClone(QacAllocator* allocator) const;

  void setName(const char* name);
  void freeName();
  const char* getName() const { return _name; }
  QacAllocator* getAllocator() const { return _allocator; }

 private:
  void seedFrom(int64_t seed);
  void regenerate();
  void* take(uint64_t bytes) const;
  void give(void* block, uint64_t bytes) const;

  uint32_t* _state;
  int32_t _position;
  uint64_t _reservoir;
  uint64_t _reservoirCount;
  QacAllocator* _allocator;
  char* _name;
};
