// links: kal_engine
// Domain operations on the engine's integer variables with backtracking:
// for each kind (general domain, narrow with a flat bit set of holes and
// wide with a tree, small mask, 0-1), rounds of narrowing
// (bounds, inner values, intervals) under a choice point, each change waking
// a range and a domain demon through the propagation queue, then a
// backtrack. Prints ns per operation and per round; then the queue alone:
// constraints waking each other by priority. No peer: the figures are for
// tracking this code over time.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/core/manager/manager.h"
#include "engine/core/propagation/constraint.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/small_var.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Counter : QacIDemonI {
  long runs = 0;
  void propagate() override { ++runs; }
};

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs `rounds` rounds of `round` on x under a choice point each; `ops` is
// the number of domain operations one round makes.
void run(const char* name, QacZTRManagerI& m, QacZTRIntVarI* x, long rounds, long ops,
         const std::function<void(QacZTRIntVarI*, long)>& round) {
  Counter onRange, onDomain;
  x->whenRange(&onRange);
  x->whenDomain(&onDomain);
  const auto start = Clock::now();
  for (long r = 0; r < rounds; ++r) {
    m.pushState();
    round(x, r);
    m.popState();
  }
  const double s = seconds(start);
  std::printf("%-22s %9.1f ns/op %9.1f ns/round  (%ld demon runs)\n", name, 1e9 * s / double(rounds * ops),
              1e9 * s / double(rounds), onRange.runs + onDomain.runs);
}

class Chain : public QacZTRConstraintI {
public:
  Chain(QacZTRManagerI* m, long priority) : QacZTRConstraintI(m), _priority(priority) {}
  void post() override {}
  void propagate() override {
    ++runs;
    if (next && left-- > 0) next->push(next->_priority);
  }
  Chain* next = nullptr;
  long left = 0;
  long runs = 0;
  long _priority;
};

}  // namespace

int main() {
  QacZTRManagerI m(1, nullptr);
  m._editMode = 0;
  constexpr long Rounds = 200000;

  // The same round for both kinds, on a domain of width `top`.
  auto narrowing = [](long top, long period, long spread) {
    return [=](QacZTRIntVarI* x, long r) {
      const long k = r % period;
      x->setMin(k);
      x->removeValue(k + 7);
      x->removeValue(k + 11);
      x->removeInterval(k + 20, k + 20 + spread);
      x->setMax(top - 3 - k);
      x->removeValue(k + 30);
      x->setRange(k + 5, top - 13);
      x->removeValue(k + 13);
    };
  };
  run("narrow domain", m, new (&m) QacDomainIntVarI(&m, -1000, 10000), Rounds, 8, narrowing(10000, 500, 20));
  run("wide domain (tree)", m, new (&m) QacDomainIntVarI(&m, -1000, 1000000), Rounds, 8,
      narrowing(1000000, 500, 20));
  run("small: bounds+holes", m, new (&m) QacSmallIntVarI(&m, 0L, 63L), Rounds, 8, narrowing(63, 16, 5));
  auto* b = new (&m) QacBinaryVarI(&m);
  run("0-1: fix", m, b, Rounds * 8, 1, [](QacZTRIntVarI* x, long r) { x->setValue(r & 1); });

  // The queue: 1000 constraints at five priorities waking each other.
  constexpr long Count = 1000, Steps = 2000000;
  std::vector<Chain*> chain;
  for (long i = 0; i < Count; ++i) chain.push_back(new (&m) Chain(&m, 1 + i % 5));
  for (long i = 0; i < Count; ++i) chain[i]->next = chain[(i + 1) % Count];
  chain[0]->left = Steps;
  for (Chain* c : chain) c->left = Steps / Count;
  const auto start = Clock::now();
  chain[0]->push(1);
  long runs = 0;
  for (Chain* c : chain) runs += c->runs;
  const double q = seconds(start);
  std::printf("%-22s %9.1f ns/propagation (%ld propagations)\n", "queue: woken chain", 1e9 * q / double(runs), runs);
  return 0;
}
