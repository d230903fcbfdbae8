// links: kal_engine
// The model evaluator on solutions: a model of 20,000 constraints
// c*a + b <= 60 over 2,000 variables, evaluated whole on 50 random
// assignments. The peer is the same truth values computed by a plain C++
// loop over arrays; the ratio is evaluator time / loop time.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/var_nodes.h"
#include "engine/presolve/model_evaluator.h"

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

uint64_t xorshift(uint64_t& s) {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return s;
}

class Assignment final : public QacLaModelEvaluatorTarget {
 public:
  std::vector<int64_t> values;  // by node id
  bool isEvaluable(const QacLaObject* node) const override { return node->getId() < long(values.size()); }
  QacIntRange getIntVarBounds(const QacLaIntVar* var) const override {
    int64_t v = values[size_t(var->getId())];
    return {v, v};
  }
  QacFloatRange getBounds(const QacLaFloatVar*) const override { return {0, 0}; }
};

}  // namespace

int main() {
  const long vars = 2000, constraints = 20000, rounds = 50;
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model(&catalog, &reporter, "bench");
  std::vector<QacLaObject*> x;
  for (long i = 0; i < vars; ++i) x.push_back(model.createIntVar(0, 100, 0, nullptr));
  struct Row {
    long c, a, b;
  };
  std::vector<Row> rows;
  std::vector<QacLaObject*> tops;
  uint64_t state = 88172645463325252ull;
  for (long i = 0; i < constraints; ++i) {
    Row r{long(xorshift(state) % 50), long(xorshift(state) % vars), long(xorshift(state) % vars)};
    rows.push_back(r);
    QacLaObject* e = model.createPlus(model.createTimes(model.createConstant(double(r.c)), x[size_t(r.a)]), x[size_t(r.b)]);
    QacLaObject* ct = model.createLessOrEqual(e, model.createConstant(60));
    model.add(ct);
    tops.push_back(ct);
  }
  Assignment solution;
  std::vector<std::vector<int64_t>> points;
  for (long k = 0; k < rounds; ++k) {
    std::vector<int64_t> v(static_cast<size_t>(vars));
    for (auto& value : v) value = int64_t(xorshift(state) % 101);
    points.push_back(v);
  }

  long trueByEvaluator = 0, trueByLoop = 0;
  auto start = Clock::now();
  for (long k = 0; k < rounds; ++k) {
    solution.values.assign(size_t(vars), 0);
    for (long i = 0; i < vars; ++i) solution.values[size_t(x[size_t(i)]->getId())] = points[size_t(k)][size_t(i)];
    QacLaModelEvaluator ev(&model, &solution);
    for (QacLaObject* ct : tops) trueByEvaluator += ev.getTruth(ct) == 1;
  }
  double evaluator = seconds(start);

  start = Clock::now();
  for (long k = 0; k < rounds; ++k) {
    const std::vector<int64_t>& v = points[size_t(k)];
    for (const Row& r : rows) trueByLoop += r.c * v[size_t(r.a)] + v[size_t(r.b)] <= 60;
  }
  double loop = seconds(start);

  long nodes = model.getNextId();
  std::printf("evaluator: %ld rounds over %ld nodes, %.3f s, %.1f ns per node\n", rounds, nodes, evaluator,
              evaluator * 1e9 / double(rounds * nodes));
  std::printf("plain loop: %.4f s, %.1f ns per constraint\n", loop, loop * 1e9 / double(rounds * constraints));
  std::printf("ratio evaluator/loop: %.1f (true constraints %ld and %ld)\n", evaluator / loop, trueByEvaluator,
              trueByLoop);
  return trueByEvaluator == trueByLoop ? 0 : 1;
}
