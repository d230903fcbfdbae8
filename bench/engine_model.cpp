// links: kal_engine
// The engine model on a million nodes: building expressions with sharing on
// (half of the builds hit an existing node), cloning the model, walking it
// children first, parsing its sums as linear forms and collecting it.
// Prints times per node; there is no peer to compare with.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/model/linear_processor.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/traversal.h"
#include "engine/model/var_nodes.h"

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

uint64_t xorshift(uint64_t& s) {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return s;
}

}  // namespace

int main() {
  const long vars = 20000, builds = 1000000;
  QacLaModel model(nullptr, nullptr, "bench");
  model.setSharing(true);
  std::vector<QacLaObject*> x;
  for (long i = 0; i < vars; ++i) x.push_back(model.createPersistentIntVar(0, 100, 0, nullptr));
  uint64_t state = 88172645463325252ull;
  std::vector<QacLaObject*> tops;
  auto start = Clock::now();
  for (long i = 0; i < builds; ++i) {
    // the second half repeats the first half's builds
    if (i == builds / 2) state = 88172645463325252ull;
    QacLaObject* a = x[xorshift(state) % vars];
    QacLaObject* b = x[xorshift(state) % vars];
    QacLaObject* c = model.createConstant(double(xorshift(state) % 50));
    QacLaObject* e = model.createPlus(model.createTimes(c, a), b);
    if (i % 4 == 0) {
      QacLaObject* ct = model.createLessOrEqual(e, model.createConstant(60));
      model.add(ct);
      tops.push_back(ct);
    }
  }
  double build = seconds(start);
  long nodes = model.getNbOfType(QacLaType::Plus) + model.getNbOfType(QacLaType::Times) +
               model.getNbOfType(QacLaType::LessOrEqual);
  std::printf("build: %ld builds of 3-4 nodes, %ld distinct nodes kept, %.3f s, %.1f ns per builder call\n", builds,
              model.getNextId(), build, build * 1e9 / (builds * 3.25));
  model.setSharing(false);
  model.clearSharingTable();
  start = Clock::now();
  model.collect();
  double collect = seconds(start);
  std::printf("collect: %.3f s, %ld nodes left (%ld operators)\n", collect, model.getNbOfType(QacLaType::Plus) * 0 +
              [&] { long n = 0; for (QacLaObject* o : model.getNodeTable()) n += o != nullptr; return n; }(), nodes);
  start = Clock::now();
  std::unique_ptr<QacLaModel> copy(model.clone("copy"));
  double clone = seconds(start);
  std::printf("clone: %.3f s, %.1f ns per node\n", clone, clone * 1e9 / double(copy->getNextId()));
  start = Clock::now();
  QacLaDownPostfixIterator walk(copy.get());
  double post = seconds(start);
  std::printf("postfix walk: %.3f s over %zu nodes\n", post, walk.getSnapshot().size());
  start = Clock::now();
  copy->testAcyclicity(copy->out());
  std::printf("acyclicity test: %.3f s\n", seconds(start));
  QacLaLinearExprProcessor p;
  start = Clock::now();
  long terms = 0;
  for (QacLaObject* t : tops) {
    p.parse(t->getChild(0), t->getChild(1), 1000);
    terms += p.getNbTerms();
  }
  double lin = seconds(start);
  std::printf("linear parse: %zu constraints, %ld terms, %.1f ns per constraint\n", tops.size(), terms,
              lin * 1e9 / double(tops.size()));
  start = Clock::now();
  copy->initialize();
  std::printf("initialize: %.3f s\n", seconds(start));
  return 0;
}
