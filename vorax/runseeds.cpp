// Run seeds: the MIP solved again from the same problem under different
// random seeds, one line per run and a summary of how the runs vary.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "vrx_internal.h"

using namespace vrx;

namespace {

void meanAndDeviation(const std::vector<double>& v, double& mean, double& deviation) {
  mean = 0;
  for (double x : v) mean += x;
  mean /= (double)v.size();
  double sq = 0;
  for (double x : v) sq += (x - mean) * (x - mean);
  deviation = std::sqrt(sq / (double)v.size());
}

}  // namespace

extern "C" {

int VRXErunseeds(vrxenv* env, vrxlp* lp, int cnt) {
  CHECK_LP();
  Problem* p = P(lp);
  Env* e = E(env);
  if (!p->isMipType()) return fail(e, VRXERR_NOT_MIP, "Run seeds needs a mixed-integer problem.");
  if (cnt < 0) return fail(e, VRXERR_BAD_ARGUMENT, "Negative count %d.", cnt);
  const int64_t first = e->intParam(VRXPARAM_RandomSeed);
  std::vector<double> times, nodes;
  char line[256];
  int status = 0;
  for (int k = 0; k < cnt && !status; ++k) {
    // each run on a copy of the problem, so that none starts from another's solution
    std::unique_ptr<Problem> q = solveCopy(p);
    q->obj = p->obj;
    q->objOffset = p->objOffset;
    q->mipStarts = p->mipStarts;
    const int seed = (int)((first + k) % 2147483647);
    VRXLsetintparam(env, VRXPARAM_RandomSeed, seed);
    auto started = std::chrono::steady_clock::now();
    status = VRXLmipopt(env, reinterpret_cast<vrxlp*>(q.get()));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (status) break;
    times.push_back(seconds);
    nodes.push_back((double)q->sol.nodecnt);
    if (q->sol.have && q->sol.pfeas)
      std::snprintf(line, sizeof line, "Run %d, seed %d: objective %.10g, %lld nodes, %.2f sec.\n", k + 1, seed,
                    q->sol.obj, (long long)q->sol.nodecnt, seconds);
    else
      std::snprintf(line, sizeof line, "Run %d, seed %d: no solution (status %d), %lld nodes, %.2f sec.\n", k + 1, seed,
                    q->sol.stat, (long long)q->sol.nodecnt, seconds);
    e->results.send(line);
  }
  VRXLsetintparam(env, VRXPARAM_RandomSeed, (int)first);
  if (status) return status;
  if (!times.empty()) {
    double mt, dt, mn, dn;
    meanAndDeviation(times, mt, dt);
    meanAndDeviation(nodes, mn, dn);
    std::snprintf(line, sizeof line, "Mean over %d runs: %.2f sec (deviation %.2f), %.1f nodes (deviation %.1f).\n",
                  (int)times.size(), mt, dt, mn, dn);
    e->results.send(line);
  }
  return 0;
}

}  // extern "C"
