// links: kal_modelling
// Builds a sum of one million terms over 1000 variables and normalises it:
// the hot path of model generation. The peer merges the same terms with a
// hash map of plain C++ pairs.
#include <chrono>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "modelling/env/env.h"
#include "modelling/expr/operators.h"

namespace {

constexpr long kTerms = 1000000;
constexpr long kVars = 1000;

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main() {
  QorEnv env;
  std::vector<QorNumVar> vars;
  for (long v = 0; v < kVars; ++v) vars.emplace_back(env, 0.0, 100.0);

  long before = env.getMemoryUsage();
  auto t0 = std::chrono::steady_clock::now();
  QorExpr sum(env, 0.0);
  for (long k = 0; k < kTerms; ++k) sum += vars[k % kVars] * (int)(1 + k % 7);
  auto t1 = std::chrono::steady_clock::now();
  long peak = env.getMemoryUsage();
  bool merged = !sum.normalize();
  auto t2 = std::chrono::steady_clock::now();
  long cells = sum.getImpl()->getNumTerms();

  // Peer: the same terms as pairs, merged through a hash map.
  auto p0 = std::chrono::steady_clock::now();
  std::vector<std::pair<long, double>> pairs;
  pairs.reserve(kTerms);
  for (long k = 0; k < kTerms; ++k) pairs.emplace_back(k % kVars, (double)(1 + k % 7));
  std::unordered_map<long, double> acc;
  for (auto& p : pairs) acc[p.first] += p.second;
  auto p1 = std::chrono::steady_clock::now();

  double build = seconds(t0, t1), norm = seconds(t1, t2), peer = seconds(p0, p1);
  std::printf("terms: %ld over %ld variables, merged: %s, cells after: %ld (peer keys %zu)\n", kTerms, kVars,
              merged ? "yes" : "no", cells, acc.size());
  std::printf("build: %.3f s (%.1f ns/term), normalise: %.3f s (%.1f ns/term)\n", build, build * 1e9 / kTerms, norm,
              norm * 1e9 / kTerms);
  std::printf("memory: %.1f bytes/term while built\n", (double)(peak - before) / kTerms);
  std::printf("peer (vector + hash map): %.3f s (%.1f ns/term); ratio build+normalise / peer: %.2f\n", peer,
              peer * 1e9 / kTerms, (build + norm) / peer);
  sum.end();
  env.end();
  return 0;
}
