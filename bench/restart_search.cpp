// links: kal_engine
// Integer optimisation models solved by the default search (the restart
// search, one worker) through the service engine, written as engine model
// text; the same models with the same data in MiniZinc, solved by Gecode.
// Prints the best value, the time to reach it and the time to prove it for
// both, and the ratios; then the same search with Workers Auto (one worker
// per core) through the engine instance, and its speed-up over one worker.
// usage: bench_restart_search MZN_DIR [case ...]
// (MZN_DIR holds the MiniZinc models, bench/restart in the sources.)
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/instance/constants.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/service/engine_view.h"
#include "engine/core/service/service_engine.h"
#include "engine/core/instance/thread.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double Limit = 60;

// A small deterministic generator: the same data for both solvers.
struct Lcg {
  unsigned long long s;
  long next(long n) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<long>((s >> 33) % static_cast<unsigned long long>(n));
  }
};

struct Case {
  std::string name, model;
  std::string ztr, dzn;
};

std::string List(const std::vector<long>& v) {
  std::ostringstream o;
  for (size_t i = 0; i < v.size(); ++i) o << (i ? ", " : "") << v[i];
  return o.str();
}

// Warehouses with a fixed cost and a capacity; each customer is supplied by
// one open warehouse at a cost.
Case Warehouse(long W, long C, unsigned seed) {
  Lcg g{seed};
  std::vector<long> fixed(W), cap(W);
  std::vector<std::vector<long>> cost(C, std::vector<long>(W));
  for (long w = 0; w < W; ++w) fixed[w] = 20 + g.next(30), cap[w] = 2 + g.next(C / 2 + 1);
  for (long c = 0; c < C; ++c)
    for (long w = 0; w < W; ++w) cost[c][w] = 1 + g.next(40);
  std::ostringstream z, d;
  for (long w = 0; w < W; ++w) z << "o" << w << " = boolVar();\n";
  for (long c = 0; c < C; ++c) z << "s" << c << " = intVar(0.." << W - 1 << ");\n";
  std::ostringstream sArr, oArr;
  for (long c = 0; c < C; ++c) sArr << (c ? ", " : "") << "s" << c;
  for (long w = 0; w < W; ++w) oArr << (w ? ", " : "") << "o" << w;
  for (long c = 0; c < C; ++c) z << "element([" << oArr.str() << "], s" << c << ") == 1;\n";
  for (long w = 0; w < W; ++w) z << "count([" << sArr.str() << "], " << w << ") <= " << cap[w] << ";\n";
  z << "minimize(";
  for (long w = 0; w < W; ++w) z << (w ? " + " : "") << fixed[w] << " * o" << w;
  for (long c = 0; c < C; ++c) z << " + element(intArray[" << List(cost[c]) << "], s" << c << ")";
  z << ");\n";
  d << "W = " << W << ";\nC = " << C << ";\nfixed = [" << List(fixed) << "];\ncap = [" << List(cap)
    << "];\ncost = [|";
  for (long c = 0; c < C; ++c) d << (c ? "|" : "") << List(cost[c]);
  d << "|];\n";
  return {"warehouse-" + std::to_string(W) + "x" + std::to_string(C), "warehouse", z.str(), d.str()};
}

// Cars of several classes on a line; each class needs some options, and an
// option tolerates at most `num` cars in any window of `den`; the overload
// of the windows is minimised.
Case Cars(long n, long K, long O, unsigned seed) {
  Lcg g{seed};
  std::vector<long> demand(K, n / K);
  for (long r = 0; r < n % K; ++r) ++demand[r];
  std::vector<long> num(O), den(O);
  for (long o = 0; o < O; ++o) num[o] = 1 + g.next(2), den[o] = num[o] + 1 + g.next(2);
  std::vector<std::vector<long>> req(O, std::vector<long>(K));
  for (long o = 0; o < O; ++o)
    for (long k = 0; k < K; ++k) req[o][k] = g.next(3) == 0;
  std::ostringstream z, d;
  for (long p = 0; p < n; ++p) z << "c" << p << " = intVar(0.." << K - 1 << ");\n";
  std::ostringstream cArr;
  for (long p = 0; p < n; ++p) cArr << (p ? ", " : "") << "c" << p;
  for (long k = 0; k < K; ++k) z << "count([" << cArr.str() << "], " << k << ") == " << demand[k] << ";\n";
  std::ostringstream obj;
  bool first = true;
  for (long o = 0; o < O; ++o)
    for (long p = 0; p + den[o] <= n; ++p) {
      z << "w" << o << "_" << p << " = max(0, ";
      for (long q = p; q < p + den[o]; ++q)
        z << (q > p ? " + " : "") << "element(intArray[" << List(req[o]) << "], c" << q << ")";
      z << " - " << num[o] << ");\n";
      obj << (first ? "" : " + ") << "w" << o << "_" << p;
      first = false;
    }
  z << "minimize(" << (first ? "0" : obj.str()) << ");\n";
  d << "n = " << n << ";\nK = " << K << ";\nO = " << O << ";\ndemand = [" << List(demand) << "];\nnum = ["
    << List(num) << "];\nden = [" << List(den) << "];\nreq = [|";
  for (long o = 0; o < O; ++o) d << (o ? "|" : "") << List(req[o]);
  d << "|];\n";
  return {"cars-" + std::to_string(n) + "x" + std::to_string(K), "cars", z.str(), d.str()};
}

// A random graph coloured with as few colours as possible.
Case Colouring(long V, long density, unsigned seed) {
  Lcg g{seed};
  std::vector<std::pair<long, long>> edges;
  for (long u = 0; u < V; ++u)
    for (long v = u + 1; v < V; ++v)
      if (g.next(100) < density) edges.push_back({u, v});
  std::ostringstream z, d;
  for (long v = 0; v < V; ++v) z << "x" << v << " = intVar(0.." << V - 1 << ");\n";
  for (auto [u, v] : edges) z << "x" << u << " != x" << v << ";\n";
  z << "minimize(max([";
  for (long v = 0; v < V; ++v) z << (v ? ", " : "") << "x" << v;
  z << "]));\n";
  d << "V = " << V << ";\nE = " << edges.size() << ";\nfrom = [";
  for (size_t i = 0; i < edges.size(); ++i) d << (i ? ", " : "") << edges[i].first + 1;
  d << "];\nto = [";
  for (size_t i = 0; i < edges.size(); ++i) d << (i ? ", " : "") << edges[i].second + 1;
  d << "];\n";
  return {"colouring-" + std::to_string(V), "colouring", z.str(), d.str()};
}

// The numbers 1..n^2 in a square, all different; the deviation of the row
// and column sums from the magic sum is minimised.
Case Magic(long n) {
  const long M = n * (n * n + 1) / 2;
  std::ostringstream z, d;
  for (long i = 0; i < n * n; ++i) z << "m" << i << " = intVar(1.." << n * n << ");\n";
  z << "allDiff([";
  for (long i = 0; i < n * n; ++i) z << (i ? ", " : "") << "m" << i;
  z << "]);\nminimize(";
  for (long r = 0; r < n; ++r) {
    z << (r ? " + " : "") << "abs(";
    for (long c = 0; c < n; ++c) z << (c ? " + " : "") << "m" << r * n + c;
    z << " - " << M << ") + abs(";
    for (long c = 0; c < n; ++c) z << (c ? " + " : "") << "m" << c * n + r;
    z << " - " << M << ")";
  }
  z << ");\n";
  d << "n = " << n << ";\n";
  return {"magic-" + std::to_string(n), "magic", z.str(), d.str()};
}

// A Golomb ruler: n marks from 0, all differences distinct, the length
// minimised; the first difference below the last breaks the mirror.
Case Golomb(long n) {
  std::ostringstream z, d;
  const long top = n * n;
  for (long i = 0; i < n; ++i) z << "m" << i << " = intVar(" << (i ? 1 : 0) << ".." << (i ? top : 0) << ");\n";
  for (long i = 0; i + 1 < n; ++i) z << "m" << i << " < m" << i + 1 << ";\n";
  for (long i = 0; i < n; ++i)
    for (long j = i + 1; j < n; ++j) {
      const long k = j - i;
      z << "d" << i << "_" << j << " = m" << j << " - m" << i << ";\n";
      z << "d" << i << "_" << j << " >= " << k * (k + 1) / 2 << ";\n";
    }
  z << "allDiff([";
  bool first = true;
  for (long i = 0; i < n; ++i)
    for (long j = i + 1; j < n; ++j) z << (first ? "" : ", ") << "d" << i << "_" << j, first = false;
  z << "]);\nd0_1 < d" << n - 2 << "_" << n - 1 << ";\nminimize(m" << n - 1 << ");\n";
  d << "n = " << n << ";\n";
  return {"golomb-" + std::to_string(n), "golomb", z.str(), d.str()};
}

struct Run {
  bool ok = false;
  double best = NAN;
  double toBest = NAN;
  double total = NAN;
  bool proved = false;
};

// One worker through the service engine, or, with everyCore, one worker per
// core through the engine instance as the solver object drives it.
Run RunKal(const Case& c, bool everyCore) {
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model{&catalog, &reporter, "bench"};
  QacCPI cpi;
  cpi.setLayerModel(&model);
  cpi.setIntParameter(QacCPIConstants::Workers, everyCore ? -1 : 1);
  cpi.setIntParameter(QacCPIConstants::LogVerbosity, QacCPIConstants::Quiet);
  cpi.setNumParameter(QacCPIConstants::TimeLimit, Limit);
  // KAL_BENCH_SEARCH_TYPE=24 runs the depth-first search instead.
  if (const char* type = std::getenv("KAL_BENCH_SEARCH_TYPE")) cpi.setIntParameter(QacCPIConstants::SearchType, std::atol(type));
  QacFastAllocator allocator(nullptr, "bench");
  QacCPServiceEngineI* engine = QacCPServiceEngineI::Create(&cpi, &allocator);
  QacCPServiceEngineView view(engine);
  if (everyCore) cpi.setEngineView(&view);
  Run r;
  if (engine->readModelText(c.ztr, "bench.ztr")) {
    const auto start = Clock::now();
    if (everyCore) cpi.startSearch();
    else engine->startSearch();
    while (everyCore ? cpi.searchNext() : engine->searchNext()) {
      r.best = everyCore ? cpi.getObjValue(0) : engine->getObjValue(0);
      r.toBest = std::chrono::duration<double>(Clock::now() - start).count();
    }
    r.total = std::chrono::duration<double>(Clock::now() - start).count();
    r.proved = everyCore ? cpi.getFailStatus() == QacCPIConstants::SearchHasFailedNormally : r.total < Limit * 0.99;
    if (everyCore) cpi.endSearch();
    else engine->endSearch();
    r.ok = true;
  }
  cpi.setEngineView(nullptr);
  engine->destroy(&allocator);
  return r;
}

Run RunGecode(const Case& c, const std::string& dir) {
  Run r;
  char path[] = "/tmp/kal_restart_bench_XXXXXX.dzn";
  const int fd = mkstemps(path, 4);
  if (fd < 0) return r;
  close(fd);
  std::ofstream(path) << c.dzn;
  // Only our own file names reach the command.
  const std::string command = "minizinc --solver gecode -s --output-time --intermediate --time-limit " +
                              std::to_string(long(Limit * 1000)) + " " + dir + "/" + c.model + ".mzn " + path +
                              " 2>/dev/null";
  if (FILE* p = popen(command.c_str(), "r")) {
    char line[4096];
    double value = NAN, flat = 0;
    while (std::fgets(line, sizeof line, p)) {
      double t;
      if (std::sscanf(line, "objective = %lf", &value) == 1) continue;
      if (std::sscanf(line, "%% time elapsed: %lf", &t) == 1 && !std::isnan(value)) {
        if (std::isnan(r.best) || value != r.best) r.best = value, r.toBest = t;
      }
      if (std::sscanf(line, "%%%%%%mzn-stat: flatTime=%lf", &t) == 1) flat = t;
      if (std::sscanf(line, "%%%%%%mzn-stat: solveTime=%lf", &t) == 1) r.total = t;
      if (std::strncmp(line, "==========", 10) == 0) r.proved = true;
    }
    r.ok = pclose(p) == 0;
    // The elapsed time counts the flattening too: the search alone is timed.
    if (!std::isnan(r.toBest)) r.toBest = std::max(0.0, r.toBest - flat);
  }
  unlink(path);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MZN_DIR [case ...]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<Case> cases = {Warehouse(5, 12, 1), Warehouse(8, 20, 2), Cars(16, 4, 3, 3),
                                   Cars(24, 6, 4, 4),   Colouring(16, 40, 5), Colouring(24, 35, 6),
                                   Magic(3),            Magic(4),
                                   Golomb(7),           Golomb(8)};
  std::printf("%-16s %9s %9s %9s | %9s %9s %9s | %8s %8s | %9s %9s %9s %8s\n", "case", "kal-best", "to-best",
              "proof", "gec-best", "to-best", "proof", "r-best", "r-proof", "auto-best", "to-best", "proof",
              "speed-up");
  std::printf("(auto: %ld workers)\n", long(QacParallel::GetAutoWorkers()));
  int status = 0;
  for (const Case& c : cases) {
    if (argc > 2) {
      bool want = false;
      for (int i = 2; i < argc; ++i) want |= c.name == argv[i];
      if (!want) continue;
    }
    const Run k = RunKal(c, false);
    const Run g = RunGecode(c, dir);
    const Run a = RunKal(c, true);
    auto proof = [](const Run& r) {
      char b[32];
      if (r.proved) std::snprintf(b, sizeof b, "%.3f", r.total);
      else std::snprintf(b, sizeof b, ">%.0f", Limit);
      return std::string(b);
    };
    // The speed-up: proof time over proof time when both prove, else the
    // time to the best value when both reach the same one.
    double speedUp = NAN;
    if (k.proved && a.proved) speedUp = k.total / a.total;
    else if (k.best == a.best) speedUp = k.toBest / a.toBest;
    std::printf("%-16s %9.0f %9.3f %9s | %9.0f %9.3f %9s | %8.2f %8s | %9.0f %9.3f %9s %8.2f\n", c.name.c_str(),
                k.best, k.toBest, proof(k).c_str(), g.best, g.toBest, proof(g).c_str(), k.toBest / g.toBest,
                k.proved && g.proved ? std::to_string(k.total / g.total).substr(0, 6).c_str() : "n/a", a.best,
                a.toBest, proof(a).c_str(), speedUp);
    if (k.proved && a.proved && k.best != a.best) {
      std::printf("  optima of one worker and of every core differ\n");
      status = 1;
    }
    if (k.proved && g.proved && k.best != g.best) {
      std::printf("  optima differ\n");
      status = 1;
    }
  }
  return status;
}
