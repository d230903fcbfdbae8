// links: kal_modelling
// Churn of small objects of mixed sizes: the environment's size-class
// allocator against plain new/delete. Prints both times and their ratio.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "modelling/env/env.h"

namespace {

const long Live = 1 << 14;      // objects alive at any time
const long Steps = 20000000;    // replacements
const size_t Sizes[] = {8, 16, 24, 24, 32, 40, 48, 56, 64, 64, 96, 128, 200, 256};
const int SizeCount = sizeof Sizes / sizeof Sizes[0];

struct Slot {
  void* p;
  size_t size;
};

template <class Alloc, class Free>
double churn(Alloc alloc, Free release, uint64_t& checksum) {
  std::vector<Slot> slots(Live);
  uint64_t state = 88172645463325252ULL;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (long i = 0; i < Live; ++i) {
    size_t s = Sizes[next() % SizeCount];
    slots[i] = {alloc(s), s};
    std::memset(slots[i].p, static_cast<int>(i), 8);
  }
  auto start = std::chrono::steady_clock::now();
  for (long step = 0; step < Steps; ++step) {
    uint64_t r = next();
    Slot& slot = slots[r % Live];
    checksum += *static_cast<unsigned char*>(slot.p);
    release(slot.p, slot.size);
    size_t s = Sizes[(r >> 32) % SizeCount];
    slot.p = alloc(s);
    slot.size = s;
    *static_cast<unsigned char*>(slot.p) = static_cast<unsigned char>(step);
  }
  auto end = std::chrono::steady_clock::now();
  for (Slot& slot : slots) release(slot.p, slot.size);
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main() {
  uint64_t sumEnv = 0, sumNew = 0;
  QorEnv env;
  QorEnvI* e = env.getImpl();
  double envTime = churn([e](size_t s) { return e->alloc(s); }, [e](void* p, size_t s) { e->free(p, s); }, sumEnv);
  double newTime = churn([](size_t s) { return static_cast<void*>(new char[s]); },
                         [](void* p, size_t) { delete[] static_cast<char*>(p); }, sumNew);
  env.end();
  std::printf("env_alloc: %ld replacements of objects of 8 to 256 bytes, %ld alive\n", Steps, Live);
  std::printf("environment allocator: %.3f s\n", envTime);
  std::printf("new/delete:            %.3f s\n", newTime);
  std::printf("ratio (environment / new-delete): %.3f\n", envTime / newTime);
  if (sumEnv != sumNew) std::printf("checksums differ: %llu %llu\n", (unsigned long long)sumEnv, (unsigned long long)sumNew);
  return envTime <= newTime ? 0 : 1;
}
