// links: kal_engine
// The tree domain of general integer variables on its hot paths (membership,
// next and previous value, single and interval removals) against a
// std::set<long> holding the same values. Prints both times and their ratio.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "engine/core/bits/tree_domain.h"
#include "engine/core/manager/manager.h"

namespace {

class HeapAllocator : public QacAllocator {
 public:
  void* allocBlock(unsigned long size) override { return std::malloc(size ? size : 1); }
  void freeBlock(void* block, unsigned long) override { std::free(block); }
  const char* getAllocatorName() const override { return "bench"; }
  long getRttiTypeSize() const override { return sizeof(*this); }
};

const long Queries = 4000000;

uint64_t state = 88172645463325252ULL;
uint64_t next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
  double build, member, neighbours, removals, churn;
  uint64_t checksum;
};

template <class Remove, class Add, class RemoveRange, class IsIn, class Higher, class Lower>
Figures run(int64_t Width, Remove remove, Add add, RemoveRange removeRange, IsIn isIn, Higher higher, Lower lower) {
  Figures f{};
  state = 88172645463325252ULL;
  auto t = std::chrono::steady_clock::now();
  for (long i = 0; i < Width / 10; ++i) remove(int64_t(next() % Width));
  for (long i = 0; i < Width / 500; ++i) {
    int64_t lo = int64_t(next() % Width);
    removeRange(lo, lo + int64_t(next() % 64));
  }
  f.build = seconds(t);
  t = std::chrono::steady_clock::now();
  for (long i = 0; i < Queries; ++i) f.checksum += isIn(int64_t(next() % Width));
  f.member = seconds(t);
  t = std::chrono::steady_clock::now();
  for (long i = 0; i < Queries; ++i) {
    int64_t v = int64_t(next() % Width);
    f.checksum += uint64_t(higher(v)) + uint64_t(lower(v));
  }
  f.neighbours = seconds(t);
  t = std::chrono::steady_clock::now();
  for (long i = 0; i < Width / 4; ++i) remove(int64_t(next() % Width));
  f.removals = seconds(t);
  // A value removed and put back, as a search does on its way down and up.
  t = std::chrono::steady_clock::now();
  for (long i = 0; i < Queries / 4; ++i) {
    int64_t v = int64_t(next() % Width);
    f.checksum += remove(v);
    f.checksum += add(v);
  }
  f.churn = seconds(t);
  return f;
}

}  // namespace

void compare(int64_t Width) {
  HeapAllocator allocator;
  QacBits::StoreI store(&allocator, nullptr, 1.0);
  QacTreeDomainI domain(&store, 0, Width - 1);
  Figures tree = run(Width, [&](int64_t v) { return domain.remove(v); }, [&](int64_t v) { return domain.add(v); },
                     [&](int64_t lo, int64_t hi) { domain.removeInterval(lo, hi, nullptr); },
                     [&](int64_t v) { return domain.isIn(v); }, [&](int64_t v) { return domain.getNextHigher(v); },
                     [&](int64_t v) { return domain.getNextLower(v); });

  std::set<long> values;
  for (int64_t v = 0; v < Width; ++v) values.insert(values.end(), v);
  Figures ref = run(Width, [&](int64_t v) { return values.erase(v) == 1; },
                    [&](int64_t v) { return values.insert(v).second; },
                    [&](int64_t lo, int64_t hi) { values.erase(values.lower_bound(lo), values.upper_bound(hi)); },
                    [&](int64_t v) { return values.count(v) != 0; },
                    [&](int64_t v) {
                      auto it = values.upper_bound(v);
                      return it == values.end() ? v : *it;
                    },
                    [&](int64_t v) {
                      auto it = values.lower_bound(v);
                      return it == values.begin() ? v : *std::prev(it);
                    });

  if (tree.checksum != ref.checksum) {
    std::printf("checksums differ: %llu %llu\n", (unsigned long long)tree.checksum, (unsigned long long)ref.checksum);
    std::exit(1);
  }
  std::printf("tree domain over %lld values, %ld queries each\n", (long long)Width, Queries);
  std::printf("%-22s %10s %10s %8s\n", "", "tree (s)", "set (s)", "set/tree");
  const struct {
    const char* name;
    double a, b;
  } rows[] = {{"holes and cuts", tree.build, ref.build},
              {"membership", tree.member, ref.member},
              {"next and previous", tree.neighbours, ref.neighbours},
              {"removals", tree.removals, ref.removals},
              {"remove and put back", tree.churn, ref.churn}};
  for (const auto& r : rows) std::printf("%-22s %10.3f %10.3f %8.2f\n", r.name, r.a, r.b, r.b / r.a);
  std::printf("live pairs %llu\n\n", (unsigned long long)store.getPairCount());
}

// A search's pattern: a choice point, a few removals, backtracking. The set
// keeps an undo log of what it erased, as a trail would.
void searchPattern(int64_t Width) {
  const long Nodes = 400000;
  const int PerNode = 6;
  HeapAllocator allocator;
  QacZTRManagerI manager(1, nullptr);
  QacBits::StoreI store(&allocator, &manager, 1.0);
  manager.pushState();
  QacTreeDomainI domain(&store, 0, Width - 1);
  state = 88172645463325252ULL;
  uint64_t checksum = 0;
  auto t = std::chrono::steady_clock::now();
  for (long n = 0; n < Nodes; ++n) {
    manager.pushState();
    for (int k = 0; k < PerNode; ++k) checksum += domain.remove(int64_t(next() % Width));
    checksum += uint64_t(domain.getSize());
    manager.popState();
  }
  const double tree = seconds(t);

  std::set<long> values;
  for (int64_t v = 0; v < Width; ++v) values.insert(values.end(), v);
  std::vector<long> undo;
  state = 88172645463325252ULL;
  uint64_t check2 = 0;
  t = std::chrono::steady_clock::now();
  for (long n = 0; n < Nodes; ++n) {
    for (int k = 0; k < PerNode; ++k) {
      long v = long(next() % Width);
      if (values.erase(v)) {
        undo.push_back(v);
        ++check2;
      }
    }
    check2 += values.size();
    for (long v : undo) values.insert(v);
    undo.clear();
  }
  const double ref = seconds(t);
  std::printf("choice point, %d removals, backtrack over %lld values: tree %.3f s, set %.3f s, set/tree %.2f%s\n",
              PerNode, (long long)Width, tree, ref, ref / tree, checksum == check2 ? "" : " (checksums differ)");
  manager.popState();
}

int main() {
  compare(1000);
  compare(1 << 20);
  searchPattern(1000);
  searchPattern(1 << 20);
  return 0;
}
