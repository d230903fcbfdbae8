// links: kal_cp kal_language kal_modelling
// Reads the elements of collected maps through their iterators, as the
// constraint extractor does: all(i in 1..N : i > N / 4) 2 * i (integer
// constants) and all(i in 1..N) x[i] (integer variables), plus an array map
// and a concatenation of the two comprehension maps. The peer walks the same
// comprehensions with the evaluator's own iterator and reads the body's node
// directly, without the map layer. Prints elements per second of both and
// the ratio map / peer (1.0 means no overhead).
// Usage: bench_collected_maps [N] (default 1000000).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/api/kalcp_maps.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

QorComprehensionI* over(QorEnvI* e, QorIntIndexI* i, long n, bool filtered) {
  QorGeneratorI* g = i->within(new (e) QorIntRangeI(e, 1, n));
  if (filtered) g->suchThat((QorIntExprArg(i) >= static_cast<double>(n / 4 + 1)).getImpl());
  return QorComprehensionI::Make(e, 1, &g);
}

struct Figures {
  long elements = 0;
  long checksum = 0;
  double time = 0;
};

Figures readMap(QorNumCollectedMapI* map, QorAdvModelEvaluatorI* ev) {
  Figures f;
  bool vars = map->getType() == QorNumCollectedMap::IntVar;
  auto start = std::chrono::steady_clock::now();
  f.elements = QorForEachCollectedElement(map->getIterator(ev), [&](QorNumCollectedMapIteratorI& it) {
    f.checksum += vars ? it.getSubstitutionAsIntVar().getImpl()->getId() : it.getSubstitutionAsInt();
    return true;
  });
  f.time = seconds(start);
  return f;
}

// The peer: the evaluator's iterator and the body's node, read by hand.
Figures readDirect(QorComprehensionI* c, QorNumExprI* body, bool vars, QorAdvModelEvaluatorI* ev) {
  Figures f;
  auto start = std::chrono::steady_clock::now();
  ev->extract(body);
  QorAdvModelEvaluator::Iterator it(ev, c);
  for (; it.ok(); ++it, ++f.elements) {
    if (vars) {
      ev->normalizeEvaluated(body);
      f.checksum += ev->getSubstitutionAsNumExpr(body)->getId();
    } else {
      f.checksum += static_cast<QorEvalIntExprI*>(ev->doGetExpr(body))->getMin();
    }
  }
  it.end();
  ev->remove(body);
  f.time = seconds(start);
  return f;
}

void report(const char* what, const Figures& map, const Figures* peer) {
  double rate = map.time > 0 ? map.elements / map.time : 0;
  std::printf("%-34s %9ld elements  %12.0f elements/s", what, map.elements, rate);
  if (peer) {
    double peerRate = peer->time > 0 ? peer->elements / peer->time : 0;
    std::printf("  peer %12.0f elements/s  ratio %.2f%s", peerRate, peerRate > 0 ? rate / peerRate : 0.0,
                peer->checksum == map.checksum ? "" : "  (CHECKSUM DIFFERS)");
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 1000000;
  if (n < 1) n = 1;
  QorEnv env;
  QorEnvI* e = env.getImpl();
  auto* ev = new (e) QorAdvModelEvaluatorI(e);

  QorIntVarMap x(env, QorIntRange(e, 1, n));
  for (long k = 1; k <= n; ++k) x.eltAtAbsoluteIndex(k - 1) = QorIntVar(env, 0, 10);

  QorIntIndexI* i = new (e) QorIntIndexI(e, "i");
  QorIntExprArg twice = QorIntExprArg(i) * 2;
  auto* constants = new (e) QorRealNumCollectedMapI(e, over(e, i, n, true), nullptr, twice.getImpl(),
                                                    QorNumCollectedMap::Int);
  QorIntIndexI* k = new (e) QorIntIndexI(e, "k");
  QorIntExprArg xk = x.make(QorMapExtractIndexI::make(QorIntExprArg(k)));
  auto* variables = new (e) QorRealNumCollectedMapI(e, over(e, k, n, false), nullptr, xk.getImpl(),
                                                    QorNumCollectedMap::IntVar);
  auto* array = new (e) QorMapAsNumCollectedMapI(e, x.getImpl(), QorNumCollectedMap::IntVar);

  // Best of three rounds, map and peer taking turns.
  auto best = [](Figures a, const Figures& b) { return b.time < a.time ? b : a; };
  Figures mapC, mapV, peerC, peerV, arr, join;
  mapC.time = mapV.time = peerC.time = peerV.time = arr.time = join.time = 1e300;
  auto* joined = new (e) QorAppendedNumCollectedMapI(e, variables, array);
  for (int round = 0; round < 3; ++round) {
    peerC = best(peerC, readDirect(over(e, i, n, true), twice.getImpl(), false, ev));
    mapC = best(mapC, readMap(constants, ev));
    peerV = best(peerV, readDirect(over(e, k, n, false), xk.getImpl(), true, ev));
    mapV = best(mapV, readMap(variables, ev));
    arr = best(arr, readMap(array, ev));
    join = best(join, readMap(joined, ev));
  }
  report("all(i : i > N / 4) 2 * i", mapC, &peerC);
  report("all(k) x[k]", mapV, &peerV);
  report("x as a map", arr, nullptr);
  report("append(all(k) x[k], x)", join, nullptr);
  delete ev;
  return 0;
}
