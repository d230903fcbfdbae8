// links: kal_mip
// Extracts a transportation model built in C++ into the MIP solver object:
// n origins x n destinations, one column per route, a supply row per origin
// and a demand row per destination (2 n^2 nonzeros). Reports the extraction
// time and the memory per nonzero, and, as the peer, the time to load the
// same rows straight into the library with one call per row.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

long peakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

double cost(long i, long j) { return 1.0 + (double)((i * 7 + j * 13) % 97); }

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1000;
  const double nnz = 2.0 * (double)n * (double)n;

  QorEnv env;
  std::vector<QorNumVar> x;
  x.reserve(n * n);
  auto t0 = std::chrono::steady_clock::now();
  for (long k = 0; k < n * n; ++k) x.emplace_back(env, 0.0, 1e20);
  QorModel mod(env);
  for (long i = 0; i < n; ++i) {
    QorExpr row(env, 0.0);
    for (long j = 0; j < n; ++j) row += x[i * n + j];
    mod.add(row <= 100.0);
  }
  for (long j = 0; j < n; ++j) {
    QorExpr col(env, 0.0);
    for (long i = 0; i < n; ++i) col += x[i * n + j];
    mod.add(col >= 50.0);
  }
  QorExpr obj(env, 0.0);
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j) obj += cost(i, j) * x[i * n + j];
  mod.add(QorObjective(env, obj, QorObjective::Minimize));
  auto t1 = std::chrono::steady_clock::now();
  long modelMem = env.getMemoryUsage();
  long rssBefore = peakKiB();

  QorVorax vorax(env);
  auto t2 = std::chrono::steady_clock::now();
  vorax.extract(mod);
  vorax.getImpl()->flush(1);
  auto t3 = std::chrono::steady_clock::now();
  long rssAfter = peakKiB();
  const double extractTime = seconds(t2, t3);

  // Peer: the same problem loaded straight into the library, row by row.
  int status = 0;
  vrxenv* venv = VRXLopenVORAX(&status);
  vrxlp* lp = VRXLcreateprob(venv, &status, "peer");
  auto t4 = std::chrono::steady_clock::now();
  {
    std::vector<double> objv(n * n), lb(n * n, 0.0), ub(n * n, 1e20);
    for (long i = 0; i < n; ++i)
      for (long j = 0; j < n; ++j) objv[i * n + j] = cost(i, j);
    VRXLnewcols(venv, lp, (int)(n * n), objv.data(), lb.data(), ub.data(), nullptr, nullptr);
    std::vector<int> ind(n);
    std::vector<double> val(n, 1.0);
    vrxlong beg = 0;
    for (long i = 0; i < n; ++i) {
      for (long j = 0; j < n; ++j) ind[j] = (int)(i * n + j);
      double rhs = 100.0;
      char sense = 'L';
      VRXLaddrows(venv, lp, 0, 1, (vrxlong)n, &rhs, &sense, &beg, ind.data(), val.data(), nullptr, nullptr);
    }
    for (long j = 0; j < n; ++j) {
      for (long i = 0; i < n; ++i) ind[i] = (int)(i * n + j);
      double rhs = 50.0;
      char sense = 'G';
      VRXLaddrows(venv, lp, 0, 1, (vrxlong)n, &rhs, &sense, &beg, ind.data(), val.data(), nullptr, nullptr);
    }
  }
  auto t5 = std::chrono::steady_clock::now();
  const double peerTime = seconds(t4, t5);
  VRXLfreeprob(venv, &lp);
  VRXLcloseVORAX(&venv);

  std::printf("transportation %ld x %ld: %ld columns, %.0f nonzeros\n", n, n, n * n, nnz);
  std::printf("model build          %8.3f s   model memory %.1f bytes/nonzero\n", seconds(t0, t1),
              (double)modelMem / nnz);
  std::printf("extraction           %8.3f s   %.1f ns/nonzero, peak RSS growth %.1f bytes/nonzero\n",
              extractTime, 1e9 * extractTime / nnz, 1024.0 * (double)(rssAfter - rssBefore) / nnz);
  std::printf("library rows direct  %8.3f s\n", peerTime);
  std::printf("ratio extraction / direct load: %.2f\n", extractTime / peerTime);
  vorax.end();
  env.end();
  return 0;
}
