// links: kal_engine
// Trail-and-backtrack cost: 10^7 writes to reversible integers with a
// backtrack every 100 writes, through the core manager's state marks (a
// choice-point record, the stamp rule, the trail and its restore), next to a
// plain std::vector undo log that records every write. Prints ns per write
// and the ratio engine / vector; then the cost of a failure in a search
// (jump to the search loop and backtrack) next to a bare C++ throw.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/search.h"

namespace {

constexpr long Writes = 10000000;
constexpr long PerBacktrack = 100;

using Clock = std::chrono::steady_clock;

// The cells written: a pseudo-random walk made on the fly, so that no table
// competes with the cells for the cache. Both runs make the same walk.
struct Walk {
  uint64_t x = 88172645463325252ull;
  explicit Walk(long cells) : mask(static_cast<uint64_t>(cells) - 1) {}
  uint64_t next() {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x & mask;
  }
  uint64_t mask;
};

double engineRun(long cellCount, long& checksum) {
  QacZTRManagerI m(1, nullptr);
  std::vector<QacZTRRevInt> cells;
  cells.reserve(cellCount);
  for (long i = 0; i < cellCount; ++i) cells.emplace_back(&m, i);
  Walk walk(cellCount);
  const auto start = Clock::now();
  for (long round = 0; round < Writes / PerBacktrack; ++round) {
    m.pushState();
    for (long k = 0; k < PerBacktrack; ++k) {
      QacZTRRevInt& c = cells[walk.next()];
      c.setValue(&m, c.getValue() + k + 1);
    }
    m.popState();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (const auto& c : cells) checksum += c.getValue();
  return seconds;
}

double vectorRun(long cellCount, long& checksum) {
  std::vector<long> cells(cellCount);
  for (long i = 0; i < cellCount; ++i) cells[i] = i;
  std::vector<std::pair<long*, long>> undo;
  Walk walk(cellCount);
  const auto start = Clock::now();
  for (long round = 0; round < Writes / PerBacktrack; ++round) {
    const size_t mark = undo.size();
    for (long k = 0; k < PerBacktrack; ++k) {
      long& c = cells[walk.next()];
      undo.emplace_back(&c, c);
      c += k + 1;
    }
    while (undo.size() > mark) {
      *undo.back().first = undo.back().second;
      undo.pop_back();
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (long c : cells) checksum += c;
  return seconds;
}

// Best of seven interleaved runs each (the machine may be shared); prints
// one line per engine and the ratio.
void compare(const char* title, long cellCount) {
  long engineSum = 0, vectorSum = 0;
  double engine = 1e9, vec = 1e9;
  for (int run = 0; run < 7; ++run) {
    engineSum = vectorSum = 0;
    engine = std::min(engine, engineRun(cellCount, engineSum));
    vec = std::min(vec, vectorRun(cellCount, vectorSum));
  }
  const double engineNs = engine * 1e9 / Writes;
  const double vectorNs = vec * 1e9 / Writes;
  std::printf("%s: %ld cells%s\n", title, cellCount, engineSum == vectorSum ? "" : " (checksums differ)");
  std::printf("  engine trail (state marks): %.2f ns/write\n", engineNs);
  std::printf("  std::vector undo log:       %.2f ns/write\n", vectorNs);
  std::printf("  ratio engine/vector: %.2f\n", engineNs / vectorNs);
}

// A binary tree of choice points whose leaves all fail.
class FailTree : public QacZTRGoalI {
public:
  FailTree(QacZTRManagerI* m, int depth) : QacZTRGoalI(m), _depth(depth) {}
  QacZTRGoalI* execute() override {
    if (_depth == 0) _manager->fail();
    return QacOr(new (_manager) FailTree(_manager, _depth - 1), new (_manager) FailTree(_manager, _depth - 1));
  }

private:
  int _depth;
};

[[gnu::noinline]] void throwFail(volatile int* sink) {
  ++*sink;
  throw QacZTRFailException();
}

// The search loop returns from a failure by a jump to its recovery point;
// a C++ exception caught one frame up is shown for comparison.
void failures() {
  double jump = 1e9, exception = 1e9;
  long fails = 0;
  for (int run = 0; run < 5; ++run) {
    QacZTRManagerI m(1, nullptr);
    const auto start = Clock::now();
    m.solve(new (&m) FailTree(&m, 18), 0);
    jump = std::min(jump, std::chrono::duration<double>(Clock::now() - start).count());
    fails = m.getNumberOfFails();
    volatile int sink = 0;
    const auto start2 = Clock::now();
    for (long i = 0; i < fails; ++i) {
      try {
        throwFail(&sink);
      } catch (const QacZTRFailException&) {
      }
    }
    exception = std::min(exception, std::chrono::duration<double>(Clock::now() - start2).count());
  }
  std::printf("failures: %ld fails of a search tree\n", fails);
  std::printf("  fail, jump and backtrack:   %.1f ns/fail\n", jump * 1e9 / fails);
  std::printf("  C++ throw and catch alone:  %.1f ns/throw\n", exception * 1e9 / fails);
}

}  // namespace

int main() {
  std::printf("%ld writes, a backtrack every %ld writes\n", Writes, PerBacktrack);
  // Mostly distinct cells between two backtracks: every write is recorded.
  compare("spread writes", 1024);
  // Propagation tightens the same few values again and again between two
  // choice points: the engine records each once.
  compare("repeated writes", 16);
  failures();
  return 0;
}
