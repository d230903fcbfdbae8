// links: vorax2212
// Conflict refinement and feasibility relaxation of an infeasible transport
// problem: S plants each short of what its own market needs, every plant and
// market a group. Prints the library runs and their times; no peer offers a
// conflict refiner, so there is no ratio.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "vorax.h"

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 40;  // plants and markets
  int st = 0;
  vrxenv* env = VRXLopenVORAX(&st);
  vrxlp* lp = VRXLcreateprob(env, &st, "transport");
  std::vector<double> obj(n * n), lb(n * n, 0.0), ub(n * n, 1e20);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) obj[i * n + j] = 1 + (i * 7 + j * 13) % 11;
  VRXLnewcols(env, lp, n * n, obj.data(), lb.data(), ub.data(), nullptr, nullptr);
  // supply rows: sum_j x[i][j] <= 10; demand rows: sum_i x[i][j] >= 10, the last market wants 11
  for (int r = 0; r < 2 * n; ++r) {
    std::vector<int> idx;
    std::vector<double> val(n, 1.0);
    for (int k = 0; k < n; ++k) idx.push_back(r < n ? r * n + k : k * n + (r - n));
    double rhs = r < n ? 10 : (r == 2 * n - 1 ? 11 : 10);
    char sense = r < n ? 'L' : 'G';
    vrxlong beg = 0;
    VRXLaddrows(env, lp, 0, 1, n, &rhs, &sense, &beg, idx.data(), val.data(), nullptr, nullptr);
  }
  std::vector<double> pref(2 * n, 1.0);
  std::vector<vrxlong> beg(2 * n);
  std::vector<int> ind(2 * n);
  std::vector<char> type(2 * n, 3);
  for (int r = 0; r < 2 * n; ++r) beg[r] = ind[r] = r;
  auto t0 = std::chrono::steady_clock::now();
  st = VRXLrefineconflictext(env, lp, 2 * n, 2 * n, pref.data(), beg.data(), ind.data(), type.data());
  auto t1 = std::chrono::steady_clock::now();
  std::vector<int> stat(2 * n);
  VRXLgetconflictext(env, lp, stat.data(), 0, 2 * n - 1);
  int members = 0;
  for (int s : stat) members += s == 3;
  std::printf("conflict: %d rows of %d, status %d, %d members, %.3f s\n", 2 * n, 2 * n, VRXLgetstat(env, lp), members,
              std::chrono::duration<double>(t1 - t0).count());
  t0 = std::chrono::steady_clock::now();
  std::vector<double> rhsPref(2 * n, 1.0);
  st = VRXEfeasopt(env, lp, rhsPref.data(), nullptr, nullptr, nullptr, nullptr);
  t1 = std::chrono::steady_clock::now();
  double value = 0;
  VRXLgetobjval(env, lp, &value);
  std::printf("relaxation: status %d, objective %.1f, %.3f s\n", VRXLgetstat(env, lp), value,
              std::chrono::duration<double>(t1 - t0).count());
  VRXLfreeprob(env, &lp);
  VRXLcloseVORAX(&env);
  return st;
}
