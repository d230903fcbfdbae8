// links: kal_language kal_modelling
// One million tuples <id:int key, name:symbol, w:float> committed into a tuple
// set and looked up by key, against a std::unordered_map of the same rows.
// Prints ns per operation of both and their ratio.
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "language/tuples/tupleset.h"
#include "modelling/env/symbol.h"

namespace {

const long N = 1000000;

double nsSince(std::chrono::steady_clock::time_point t0, long ops) {
  auto dt = std::chrono::steady_clock::now() - t0;
  return std::chrono::duration<double, std::nano>(dt).count() / static_cast<double>(ops);
}

}  // namespace

int main() {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  auto* schema = new (e) QorTupleSchemaI(e, "T");
  schema->addIntColumn("id");
  schema->addSymbolColumn("name");
  schema->addNumColumn("w");
  schema->setKeyProperty("id");
  std::vector<QorSymbolI*> names;
  for (int i = 0; i < 64; ++i) names.push_back(e->makeSymbol(("n" + std::to_string(i)).c_str()));

  auto* set = new (e) QorTupleSetI(e, schema);
  QorTupleCellArray cells(e->getMemoryManager(), 3);
  auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < N; ++i) {
    cells.setIntValue(0, i * 7);
    cells.setSymbolValue(1, names[i & 63]);
    cells.setNumValue(2, i * 0.5);
    set->commit(cells);
  }
  double insertNs = nsSince(t0, N);

  QorTupleCellArray key(e->getMemoryManager(), 1);
  long found = 0;
  t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < N; ++i) {
    key.setIntValue(0, ((i * 7919) % N) * 7);
    found += set->getIndex(key) >= 0;
  }
  double lookupNs = nsSince(t0, N);

  struct Row {
    QorSymbolI* name;
    double w;
  };
  std::unordered_map<long, long> index;
  std::vector<long> ids;
  std::vector<Row> rows;
  t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < N; ++i) {
    long id = i * 7;
    if (index.emplace(id, static_cast<long>(ids.size())).second) {
      ids.push_back(id);
      rows.push_back(Row{names[i & 63], i * 0.5});
    }
  }
  double peerInsertNs = nsSince(t0, N);
  long peerFound = 0;
  t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < N; ++i) peerFound += index.count(((i * 7919) % N) * 7);
  double peerLookupNs = nsSince(t0, N);

  std::printf("tupleset: %ld tuples, %ld found (peer %ld)\n", set->getSize(), found, peerFound);
  std::printf("insert: %.1f ns/op (unordered_map %.1f ns/op, ratio %.2f)\n", insertNs, peerInsertNs,
              insertNs / peerInsertNs);
  std::printf("lookup: %.1f ns/op (unordered_map %.1f ns/op, ratio %.2f)\n", lookupNs, peerLookupNs,
              lookupNs / peerLookupNs);
  cells.end();
  key.end();
  delete set;
  delete schema;
  return found == N ? 0 : 1;
}
