// links: kal_engine
// The engine catalog on the reading path: the one-time build of the built-in
// signatures, name lookups of every function (against std::unordered_map over
// the same names) and the signature of existing nodes. Prints times and ratios.
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/var_nodes.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

const long Lookups = 20000000;

}  // namespace

int main() {
  auto start = Clock::now();
  QacLaCatalog catalog;
  double build = seconds(start);
  std::printf("catalog build (first in process): %.3f ms\n", build * 1e3);

  std::vector<std::string> names;
  for (int64_t i = 0; i < catalog.getNbOperations(); ++i) names.push_back(catalog.getOperation(i).getName());
  names.push_back("noSuchFunction");
  std::unordered_map<std::string, const QacLaOperation*> peer;
  for (int64_t i = 0; i < catalog.getNbOperations(); ++i) peer[names[i]] = &catalog.getOperation(i);

  long found = 0;
  start = Clock::now();
  for (long k = 0; k < Lookups; ++k) found += catalog.findOperation(names[k % names.size()].c_str()) != nullptr;
  double ours = seconds(start);
  long foundPeer = 0;
  start = Clock::now();
  for (long k = 0; k < Lookups; ++k) {
    auto it = peer.find(names[k % names.size()]);
    foundPeer += it != peer.end();
  }
  double theirs = seconds(start);
  std::printf("name lookups: %ld in %.3f s (%.1f ns each); unordered_map %.3f s; ratio %.2f (found %ld/%ld)\n",
              Lookups, ours, ours / Lookups * 1e9, theirs, ours / theirs, found, foundPeer);

  QacLaErrorReporter reporter;
  QacLaModel model(&catalog, &reporter, "bench");
  std::vector<QacLaObject*> nodes;
  QacLaObject* x = model.createPersistentIntVar(0, 10, 0, nullptr);
  QacLaObject* y = model.createPersistentIntVar(0, 10, 0, nullptr);
  QacLaObject* f = model.createPersistentFloatVar(0, 1);
  nodes.push_back(x);
  nodes.push_back(model.createPlus(x, y));
  nodes.push_back(model.createPlus(x, f));
  nodes.push_back(model.createLessOrEqual(x, y));
  nodes.push_back(model.createConstant(3));
  nodes.push_back(model.createConstant(2.5));
  long matched = 0;
  start = Clock::now();
  for (long k = 0; k < Lookups; ++k) matched += catalog.getSignatureFor(nodes[k % nodes.size()], 1) != nullptr;
  double lookup = seconds(start);
  std::printf("node signatures: %ld in %.3f s (%.1f ns each, %ld matched)\n", Lookups, lookup,
              lookup / Lookups * 1e9, matched);
  return 0;
}
