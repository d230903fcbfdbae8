// links: vorax2212
// The library's own branch and bound (run when a control callback is set)
// against CBC on the same MIPs: random multi-row knapsacks with general
// integers (40 columns, 4 rows). Prints the time of each, the nodes of our
// search and the ratio.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "vorax.h"

namespace {

unsigned seed = 2212;
int rnd(int mod) {
  seed = seed * 1103515245u + 12345u;
  return (int)((seed >> 8) % (unsigned)mod);
}

int noOp(vrxenv*, void*, int, void*, int, int, int, int, const int*, const int*, const char*, const double*,
         const double*, int*) {
  return 0;
}

vrxlp* build(vrxenv* env, int n, int m) {
  int st = 0;
  vrxlp* lp = VRXLcreateprob(env, &st, "bench");
  std::vector<double> obj(n), lb(n, 0), ub(n);
  std::string types(n, 'I');
  for (int j = 0; j < n; ++j) {
    obj[j] = 5 + rnd(40);
    ub[j] = 1 + rnd(3);
  }
  VRXLnewcols(env, lp, n, obj.data(), lb.data(), ub.data(), types.c_str(), nullptr);
  for (int i = 0; i < m; ++i) {
    std::vector<int> idx;
    std::vector<double> val;
    double sum = 0;
    for (int j = 0; j < n; ++j) {
      double a = 3 + rnd(30);
      idx.push_back(j);
      val.push_back(a);
      sum += a * ub[j];
    }
    double rhs = 0.3 * sum + 0.5;
    char sense = 'L';
    vrxlong beg = 0;
    VRXLaddrows(env, lp, 0, 1, (vrxlong)idx.size(), &rhs, &sense, &beg, idx.data(), val.data(), nullptr, nullptr);
  }
  VRXLchgobjsen(env, lp, VRX_MAX);
  return lp;
}

}  // namespace

int main() {
  int st = 0;
  vrxenv* env = VRXLopenVORAX(&st);
  if (st) return 1;
  double cbcTime = 0, ownTime = 0;
  long long nodes = 0;
  int mismatches = 0;
  for (int k = 0; k < 6; ++k) {
    vrxlp* lp = build(env, 40, 4);
    VRXLsetbranchcallbackfunc(env, nullptr, nullptr);
    auto t0 = std::chrono::steady_clock::now();
    VRXLmipopt(env, lp);
    auto t1 = std::chrono::steady_clock::now();
    double a = 0, b = 0;
    VRXLgetobjval(env, lp, &a);
    VRXLsetbranchcallbackfunc(env, noOp, nullptr);
    auto t2 = std::chrono::steady_clock::now();
    VRXLmipopt(env, lp);
    auto t3 = std::chrono::steady_clock::now();
    VRXLgetobjval(env, lp, &b);
    nodes += VRXLgetnodecnt(env, lp);
    if (std::fabs(a - b) > 1e-4 * (1 + std::fabs(a))) ++mismatches;
    cbcTime += std::chrono::duration<double>(t1 - t0).count();
    ownTime += std::chrono::duration<double>(t3 - t2).count();
    VRXLfreeprob(env, &lp);
  }
  VRXLsetbranchcallbackfunc(env, nullptr, nullptr);
  std::printf("cbc: %.3f s\n", cbcTime);
  std::printf("own search with a branch callback: %.3f s, %lld nodes\n", ownTime, nodes);
  std::printf("objective mismatches: %d\n", mismatches);
  std::printf("ratio own/cbc: %.2f\n", cbcTime > 0 ? ownTime / cbcTime : 0.0);
  VRXLcloseVORAX(&env);
  return mismatches == 0 ? 0 : 1;
}
