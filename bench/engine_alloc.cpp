// links: kal_engine
// The engine's memory on its two hot patterns, each against new/delete of
// the same blocks: a search that places objects on the allocation stack and
// backtracks over them, and a churn of small blocks through the fast
// allocator and the size-class allocator. Prints times and ratios.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/memory/allocators.h"
#include "engine/core/memory/stacks.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

uint64_t xorshift(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// Depth-first descents: each node places a few objects, a failure pops back
// a random number of levels.
const long Nodes = 20000000;
const int MaxDepth = 64;

template <class Place, class Backtrack>
double descend(Place place, Backtrack backtrack, uint64_t& checksum) {
  uint64_t state = 88172645463325252ULL;
  int depth = 0;
  auto start = Clock::now();
  for (long node = 0; node < Nodes; ++node) {
    uint64_t r = xorshift(state);
    int objects = 1 + static_cast<int>(r & 3);
    for (int k = 0; k < objects; ++k) {
      long* p = static_cast<long*>(place(depth, 16 + ((r >> (8 + 4 * k)) & 7) * 8));
      p[0] = node;
      checksum += static_cast<uint64_t>(p[0]);
    }
    ++depth;
    if (depth == MaxDepth || (r >> 40) % 3 == 0) {
      int target = static_cast<int>((r >> 48) % static_cast<uint64_t>(depth));
      backtrack(target);
      depth = target;
    }
  }
  backtrack(0);
  return seconds(start);
}

// Replacements of live blocks of 8 to 256 bytes.
const long Live = 1 << 14;
const long Steps = 20000000;

template <class Alloc, class Free>
double churn(Alloc alloc, Free release, uint64_t& checksum) {
  std::vector<std::pair<void*, unsigned long>> slots(Live);
  uint64_t state = 2463534242ULL;
  for (auto& slot : slots) {
    unsigned long n = 8 + (xorshift(state) % 32) * 8;
    slot = {alloc(n), n};
  }
  auto start = Clock::now();
  for (long step = 0; step < Steps; ++step) {
    uint64_t r = xorshift(state);
    auto& slot = slots[r % Live];
    release(slot.first, slot.second);
    unsigned long n = 8 + ((r >> 32) % 32) * 8;
    slot = {alloc(n), n};
    *static_cast<unsigned char*>(slot.first) = static_cast<unsigned char>(step);
    checksum += n;
  }
  double time = seconds(start);
  for (auto& slot : slots) release(slot.first, slot.second);
  return time;
}

void report(const char* what, double engine, double heap, uint64_t a, uint64_t b) {
  std::printf("%-34s engine %.3f s, new/delete %.3f s, ratio (engine / new-delete) %.3f%s\n", what, engine, heap,
              engine / heap, a == b ? "" : "  CHECKSUMS DIFFER");
}

void compareChurn(const char* what, QacAllocator& allocator) {
  uint64_t sumEngine = 0, sumHeap = 0;
  double engine = churn([&](unsigned long n) { return allocator.allocBlock(n); },
                        [&](void* p, unsigned long n) { allocator.freeBlock(p, n); }, sumEngine);
  double heap = churn([](unsigned long n) { return static_cast<void*>(new char[n]); },
                      [](void* p, unsigned long) { delete[] static_cast<char*>(p); }, sumHeap);
  report(what, engine, heap, sumEngine, sumHeap);
}

}  // namespace

int main() {
  std::printf("engine_alloc: %ld search nodes (depth up to %d); %ld replacements of 8-256 byte blocks, %ld alive\n",
              Nodes, MaxDepth, Steps, Live);
  {
    QacZTRAllocationStack stack;
    std::vector<unsigned long> marks(MaxDepth + 1, 0);
    std::vector<std::vector<void*>> levels(MaxDepth + 1);
    uint64_t sumStack = 0, sumHeap = 0;
    double onStack = descend(
        [&](int depth, unsigned long n) {
          if (marks[depth] == 0 && depth) marks[depth] = stack.getIndex();
          return stack.allocate(n);
        },
        [&](int target) {
          stack.setIndex(target ? marks[target] : 0);
          for (int d = target; d <= MaxDepth; ++d) marks[d] = 0;
        },
        sumStack);
    double onHeap = descend(
        [&](int depth, unsigned long n) {
          void* p = new char[n];
          levels[depth].push_back(p);
          return p;
        },
        [&](int target) {
          for (int d = target; d <= MaxDepth; ++d) {
            for (void* p : levels[d]) delete[] static_cast<char*>(p);
            levels[d].clear();
          }
        },
        sumHeap);
    report("allocation stack, backtracking:", onStack, onHeap, sumStack, sumHeap);
  }
  QacFastAllocator fast(nullptr, "bench");
  compareChurn("fast allocator, churn:", fast);
  QacStaticAllocator sized("bench");
  compareChurn("size classes (static), churn:", sized);
  return 0;
}
