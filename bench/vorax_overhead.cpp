// links: vorax2212 PkgConfig::COINMP
// Overhead of the Vorax layer over direct CLP/CBC calls: a 300x300
// transportation LP and a small knapsack MIP, each built and solved both ways.
#include <CbcHeuristic.hpp>
#include <CbcHeuristicFPump.hpp>
#include <CbcHeuristicLocal.hpp>
#include <CbcHeuristicRINS.hpp>
#include <CbcModel.hpp>
#include <CglClique.hpp>
#include <CglFlowCover.hpp>
#include <CglGomory.hpp>
#include <CglKnapsackCover.hpp>
#include <CglMixedIntegerRounding2.hpp>
#include <CglProbing.hpp>
#include <ClpSimplex.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "vorax.h"

namespace {

struct Lp {
  int n = 0, m = 0;
  std::vector<double> obj, lb, ub, rhs;
  std::vector<char> sense;
  std::vector<int> beg, cnt, ind;  // column-wise
  std::vector<double> val;
  std::vector<char> ctype;
  int objSense = 1;
};

unsigned seed = 2212;
double rnd() {
  seed = seed * 1103515245u + 12345u;
  return ((seed >> 8) & 0xFFFF) / 65536.0;
}

Lp transport(int s, int d) {
  Lp p;
  p.n = s * d;
  p.m = s + d;
  std::vector<double> supply(s), demand(d);
  double total = 0;
  for (double& v : demand) total += v = 50 + std::floor(100 * rnd());
  for (double& v : supply) v = std::ceil(total / s * 1.1);
  for (int i = 0; i < s; ++i)
    for (int j = 0; j < d; ++j) {
      p.obj.push_back(1 + std::floor(99 * rnd()));
      p.lb.push_back(0);
      p.ub.push_back(VRX_INFBOUND);
      p.beg.push_back((int)p.ind.size());
      p.cnt.push_back(2);
      p.ind.push_back(i);
      p.ind.push_back(s + j);
      p.val.push_back(1);
      p.val.push_back(1);
    }
  for (int i = 0; i < s; ++i) {
    p.rhs.push_back(supply[i]);
    p.sense.push_back('L');
  }
  for (int j = 0; j < d; ++j) {
    p.rhs.push_back(demand[j]);
    p.sense.push_back('G');
  }
  return p;
}

Lp knapsack(int items, int dims) {
  Lp p;
  p.n = items;
  p.m = dims;
  p.objSense = -1;
  std::vector<std::vector<double>> w(dims, std::vector<double>(items));
  for (int k = 0; k < dims; ++k)
    for (int j = 0; j < items; ++j) w[k][j] = 10 + std::floor(90 * rnd());
  for (int j = 0; j < items; ++j) {
    p.obj.push_back(10 + std::floor(90 * rnd()));
    p.lb.push_back(0);
    p.ub.push_back(1);
    p.ctype.push_back('B');
    p.beg.push_back((int)p.ind.size());
    p.cnt.push_back(dims);
    for (int k = 0; k < dims; ++k) {
      p.ind.push_back(k);
      p.val.push_back(w[k][j]);
    }
  }
  for (int k = 0; k < dims; ++k) {
    double sum = 0;
    for (double v : w[k]) sum += v;
    p.rhs.push_back(std::floor(sum / 2));
    p.sense.push_back('L');
  }
  return p;
}

double viaLayer(const Lp& p, bool mip, double* obj) {
  auto t0 = std::chrono::steady_clock::now();
  int st;
  vrxenv* env = VRXLopenVORAX(&st);
  vrxlp* lp = VRXLcreateprob(env, &st, "bench");
  std::vector<double> rng(p.m, 0.0);
  st = VRXcopylp(env, lp, p.n, p.m, p.objSense, p.obj.data(), p.rhs.data(), p.sense.data(), p.beg.data(),
                 p.cnt.data(), p.ind.data(), p.val.data(), p.lb.data(), p.ub.data(), rng.data());
  if (mip) st |= VRXLcopyctype(env, lp, p.ctype.data());
  st |= mip ? VRXLmipopt(env, lp) : VRXLlpopt(env, lp);
  st |= VRXLgetobjval(env, lp, obj);
  if (st) std::printf("layer run failed: %d\n", st);
  VRXLfreeprob(env, &lp);
  VRXLcloseVORAX(&env);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void bounds(const Lp& p, std::vector<double>& cl, std::vector<double>& cu, std::vector<double>& rl,
            std::vector<double>& ru) {
  for (int j = 0; j < p.n; ++j) {
    cl.push_back(p.lb[j]);
    cu.push_back(p.ub[j] >= VRX_INFBOUND ? COIN_DBL_MAX : p.ub[j]);
  }
  for (int i = 0; i < p.m; ++i) {
    rl.push_back(p.sense[i] == 'L' ? -COIN_DBL_MAX : p.rhs[i]);
    ru.push_back(p.sense[i] == 'G' ? COIN_DBL_MAX : p.rhs[i]);
  }
}

double directLp(const Lp& p, double* obj) {
  auto t0 = std::chrono::steady_clock::now();
  std::vector<double> cl, cu, rl, ru;
  bounds(p, cl, cu, rl, ru);
  std::vector<CoinBigIndex> start(p.beg.begin(), p.beg.end());
  start.push_back((CoinBigIndex)p.ind.size());
  ClpSimplex s;
  s.setLogLevel(0);
  s.loadProblem(p.n, p.m, start.data(), p.ind.data(), p.val.data(), cl.data(), cu.data(), p.obj.data(), rl.data(),
                ru.data());
  s.setOptimizationDirection(p.objSense);
  s.dual();
  *obj = s.objectiveValue();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double directMip(const Lp& p, double* obj) {
  auto t0 = std::chrono::steady_clock::now();
  std::vector<double> cl, cu, rl, ru;
  bounds(p, cl, cu, rl, ru);
  std::vector<CoinBigIndex> start(p.beg.begin(), p.beg.end());
  start.push_back((CoinBigIndex)p.ind.size());
  OsiClpSolverInterface osi;
  osi.messageHandler()->setLogLevel(0);
  osi.loadProblem(p.n, p.m, start.data(), p.ind.data(), p.val.data(), cl.data(), cu.data(), p.obj.data(), rl.data(),
                  ru.data());
  osi.setObjSense(p.objSense);
  for (int j = 0; j < p.n; ++j) osi.setInteger(j);
  CbcModel model(osi);
  model.setLogLevel(0);
  model.setAllowableGap(1e-6);
  model.setAllowableFractionGap(1e-4);
  CglProbing probing;
  probing.setUsingObjective(1);
  probing.setMaxPass(3);
  probing.setMaxProbe(100);
  probing.setMaxLook(50);
  CglGomory gomory;
  gomory.setLimit(300);
  CglKnapsackCover knapsack;
  CglClique clique;
  clique.setStarCliqueReport(false);
  clique.setRowCliqueReport(false);
  CglMixedIntegerRounding2 mir;
  CglFlowCover flow;
  model.addCutGenerator(&probing, -1, "Probing");
  model.addCutGenerator(&gomory, -1, "Gomory");
  model.addCutGenerator(&knapsack, -1, "Knapsack");
  model.addCutGenerator(&clique, -1, "Clique");
  model.addCutGenerator(&mir, -1, "MixedIntegerRounding2");
  model.addCutGenerator(&flow, -1, "FlowCover");
  CbcRounding rounding(model);
  model.addHeuristic(&rounding);
  CbcHeuristicFPump pump(model);
  model.addHeuristic(&pump);
  CbcHeuristicLocal local(model);
  model.addHeuristic(&local);
  CbcHeuristicRINS rins(model);
  model.addHeuristic(&rins);
  model.initialSolve();
  model.branchAndBound();
  *obj = model.getObjValue();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The fastest of several runs: on a shared machine the others measure the neighbours.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void report(const char* name, const Lp& p, bool mip, int reps) {
  std::vector<double> layer, direct;
  double a = 0, b = 0;
  for (int r = 0; r < reps; ++r) {
    layer.push_back(viaLayer(p, mip, &a));
    direct.push_back(mip ? directMip(p, &b) : directLp(p, &b));
  }
  double l = fastest(layer), d = fastest(direct);
  std::printf("%-28s layer %.4f s  direct %.4f s  ratio %.3f  overhead %+.1f%%  objectives %.6g / %.6g\n", name, l, d,
              l / d, 100 * (l - d) / d, a, b);
}

}  // namespace

// Writing and reading back the LP file of a problem (no peer: the figure alone).
void fileTimes(const Lp& p) {
  int st;
  vrxenv* env = VRXLopenVORAX(&st);
  vrxlp* lp = VRXLcreateprob(env, &st, "bench");
  std::vector<double> rng(p.m, 0.0);
  VRXcopylp(env, lp, p.n, p.m, p.objSense, p.obj.data(), p.rhs.data(), p.sense.data(), p.beg.data(), p.cnt.data(),
            p.ind.data(), p.val.data(), p.lb.data(), p.ub.data(), rng.data());
  const char* file = "vorax_bench.lp";
  auto t0 = std::chrono::steady_clock::now();
  st = VRXLwriteprob(env, lp, file, nullptr);
  auto t1 = std::chrono::steady_clock::now();
  st |= VRXLreadcopyprob(env, lp, file, nullptr);
  auto t2 = std::chrono::steady_clock::now();
  std::printf("%-28s write %.4f s  read %.4f s  (%s)\n", "LP file 300x300", std::chrono::duration<double>(t1 - t0).count(),
              std::chrono::duration<double>(t2 - t1).count(), st ? "failed" : "ok");
  std::remove(file);
  VRXLfreeprob(env, &lp);
  VRXLcloseVORAX(&env);
}

int main() {
  report("transportation LP 300x300", transport(300, 300), false, 7);
  seed = 2212;
  fileTimes(transport(300, 300));
  report("knapsack MIP 50x5", knapsack(50, 5), true, 7);
  return 0;
}
