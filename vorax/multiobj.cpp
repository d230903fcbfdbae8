// Multiple objectives: criteria with weights and priorities, solved
// lexicographically. Each priority level, highest first, optimises the
// weighted sum of its criteria; its optimum then becomes a constraint of the
// levels below, loosened by the level's tolerances.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "vrx_internal.h"

namespace vrx {
namespace {

// Tolerances of a criterion that gives none: the next levels may lose this
// little of its optimum, which the optimisers' own tolerances need.
constexpr double kDefaultAbsTol = 1e-6;
constexpr double kDefaultRelTol = 0.0;

// The distinct priorities, highest first.
std::vector<int> priorities(const Problem* p) {
  std::vector<int> prios;
  for (const MultiObj& m : p->mobjs) prios.push_back(m.priority);
  std::sort(prios.begin(), prios.end(), [](int a, int b) { return a > b; });
  prios.erase(std::unique(prios.begin(), prios.end()), prios.end());
  return prios;
}

bool optimalStat(int s) { return s == VRX_STAT_OPTIMAL || s == VRXMIP_OPTIMAL || s == VRXMIP_OPTIMAL_TOL; }
bool infeasibleStat(int s) { return s == VRX_STAT_INFEASIBLE || s == VRXMIP_INFEASIBLE; }
bool infOrUnbdStat(int s) { return s == VRX_STAT_INForUNBD || s == VRXMIP_INForUNBD; }
bool unboundedStat(int s) { return s == VRX_STAT_UNBOUNDED || s == VRXMIP_UNBOUNDED; }

}  // namespace

std::unique_ptr<Problem> solveCopy(const Problem* p) {
  auto q = std::make_unique<Problem>(p->env);
  q->nodeCopy = true;
  q->objSense = p->objSense;
  q->probType = p->probType;
  q->lb = p->lb;
  q->ub = p->ub;
  q->ctype = p->ctype;
  q->rhs = p->rhs;
  q->rng = p->rng;
  q->sense = p->sense;
  q->rows = p->rows;
  q->qcols = p->qcols;
  q->qcs = p->qcs;
  q->sos = p->sos;
  q->inds = p->inds;
  q->gcs = p->gcs;
  q->fixedX = p->fixedX;
  q->priority = p->priority;
  q->direction = p->direction;
  q->obj.assign(p->ncols(), 0.0);
  return q;
}

}  // namespace vrx

using namespace vrx;

extern "C" {

int VRXLsetnumobjs(vrxenv* env, vrxlp* lp, int n) {
  CHECK_LP();
  if (n < 0) return fail(E(env), VRXERR_BAD_ARGUMENT, "Invalid number of objectives %d.", n);
  Problem* p = P(lp);
  if (n == 0) {
    p->mobjs.clear();
  } else {
    MultiObj blank;
    blank.coef.assign(p->ncols(), 0.0);
    p->mobjs.resize(n, blank);
  }
  p->mobjRun.clear();
  p->changed();
  return 0;
}

int VRXLmultiobjsetobj(vrxenv* env, vrxlp* lp, int objind, int objnz, const int* indices, const double* values,
                       double offset, double weight, int priority, double abstol, double reltol,
                       const char* objname) {
  CHECK_LP();
  Problem* p = P(lp);
  if (objind < 0 || objind >= (int)p->mobjs.size())
    return fail(E(env), VRXERR_INDEX_RANGE, "Objective index %d outside 0..%d.", objind, (int)p->mobjs.size() - 1);
  if (objnz < 0 || (objnz > 0 && (!indices || !values))) return VRXERR_NULL_POINTER;
  // NaN stands for a value not given
  if (std::isnan(weight)) weight = 1.0;
  if (std::isnan(abstol)) abstol = kDefaultAbsTol;
  if (std::isnan(reltol)) reltol = kDefaultRelTol;
  if (abstol < 0 || reltol < 0 || !std::isfinite(abstol) || !std::isfinite(reltol) || !std::isfinite(weight))
    return fail(E(env), VRXERR_BAD_ARGUMENT, "Invalid weight or tolerance of objective %d.", objind);
  for (int k = 0; k < objnz; ++k)
    if (indices[k] < 0 || indices[k] >= p->ncols())
      return fail(E(env), VRXERR_COL_INDEX_RANGE, "Column index %d outside 0..%d.", indices[k], p->ncols() - 1);
  MultiObj& m = p->mobjs[objind];
  m.coef.assign(p->ncols(), 0.0);
  for (int k = 0; k < objnz; ++k) m.coef[indices[k]] = values[k];
  m.offset = offset;
  m.weight = weight;
  m.priority = priority;
  m.abstol = abstol;
  m.reltol = reltol;
  m.name = objname ? objname : "";
  p->changed();
  return 0;
}

int VRXmultiobjgetobj(vrxenv* env, vrxlp* lp, int n, double* coeffs, int begin, int end, double* offset,
                      double* weight, int* priority, double* abstol, double* reltol) {
  CHECK_LP();
  Problem* p = P(lp);
  if (n < 0 || n >= (int)p->mobjs.size())
    return fail(E(env), VRXERR_INDEX_RANGE, "Objective index %d outside 0..%d.", n, (int)p->mobjs.size() - 1);
  if (begin < 0 || end >= p->ncols() || begin > end + 1)
    return fail(E(env), VRXERR_COL_INDEX_RANGE, "Column range %d..%d outside 0..%d.", begin, end, p->ncols() - 1);
  const MultiObj& m = p->mobjs[n];
  if (coeffs)
    for (int j = begin; j <= end; ++j) coeffs[j - begin] = m.coef[j];
  if (offset) *offset = m.offset;
  if (weight) *weight = m.weight;
  if (priority) *priority = m.priority;
  if (abstol) *abstol = m.abstol;
  if (reltol) *reltol = m.reltol;
  return 0;
}

int VRXEismultiobj(vrxenv* env, vrxlp* lp) { return envOk(env) && lp && !P(lp)->mobjs.empty() ? 1 : 0; }

int VRXLgetnumobjs(vrxenv* env, vrxlp* lp) {
  if (!lp) return 0;
  return P(lp)->mobjs.empty() ? 1 : (int)P(lp)->mobjs.size();
}

int VRXEgetnumprios(vrxenv* env, vrxlp* lp) {
  if (!lp) return 0;
  return P(lp)->mobjs.empty() ? 1 : (int)priorities(P(lp)).size();
}

int VRXLmultiobjopt(vrxenv* env, vrxlp* lp, vrxparamset** paramsets) {
  CHECK_LP();
  Problem* p = P(lp);
  Env* e = E(env);
  if (p->mobjs.empty()) return fail(e, VRXERR_BAD_ARGUMENT, "The problem has a single objective.");
  if (p->hasQuad())
    return fail(e, VRXERR_NOT_SUPPORTED, "Multiple objectives with a quadratic objective are not supported.");
  p->sol = Solution();
  p->pool.clear();
  p->mobjRun.clear();
  const std::vector<int> prios = priorities(p);
  const int n = p->ncols();
  const bool mip = p->isMipType();
  std::unique_ptr<Problem> q = solveCopy(p);
  Solution kept;  // the solution of the last level solved to optimality
  int finalStat = VRX_STAT_MULTIOBJ_OPTIMAL;
  for (size_t level = 0; level < prios.size(); ++level) {
    MultiObjLevel run;
    run.priority = prios[level];
    // the weighted sum of the level's criteria, and its loosest tolerances
    double offset = 0, abstol = 0, reltol = 0;
    std::fill(q->obj.begin(), q->obj.end(), 0.0);
    for (const MultiObj& m : p->mobjs) {
      if (m.priority != run.priority) continue;
      ++run.nobjs;
      for (int j = 0; j < n; ++j) q->obj[j] += m.weight * m.coef[j];
      offset += m.weight * m.offset;
      abstol = std::max(abstol, m.abstol);
      reltol = std::max(reltol, m.reltol);
    }
    q->objOffset = offset;
    q->changed();
    std::vector<ParamValue> saved;
    if (paramsets && paramsets[level]) {
      saved = e->params;
      VRXLparamsetapply(env, paramsets[level]);
    }
    vrxlp* ql = reinterpret_cast<vrxlp*>(q.get());
    auto started = std::chrono::steady_clock::now();
    int st = mip ? VRXLmipopt(env, ql) : VRXLlpopt(env, ql);
    run.time = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!saved.empty()) e->params.swap(saved);
    if (st) {
      p->sol = Solution();
      p->mobjRun.clear();
      return st;
    }
    run.stat = q->sol.have ? q->sol.stat : 0;
    run.obj = q->sol.obj;
    run.bound = q->sol.bestBound;
    run.itcnt = q->sol.itcnt;
    run.nodecnt = q->sol.nodecnt;
    run.phase1 = q->sol.phase1;
    run.baritcnt = q->sol.baritcnt;
    run.siftitcnt = q->sol.siftitcnt;
    run.nodeleft = q->sol.nodeleft;
    run.method = q->sol.method;
    run.pfeas = q->sol.have ? q->sol.pfeas : 0;
    run.dfeas = q->sol.have ? q->sol.dfeas : 0;
    p->mobjRun.push_back(run);
    if (!optimalStat(run.stat)) {
      bool haveX = q->sol.have && !q->sol.x.empty() && q->sol.pfeas;
      if (level == 0 && infeasibleStat(run.stat)) finalStat = VRX_STAT_MULTIOBJ_INFEASIBLE;
      else if (level == 0 && infOrUnbdStat(run.stat)) finalStat = VRX_STAT_MULTIOBJ_INForUNBD;
      else if (level == 0 && unboundedStat(run.stat)) finalStat = VRX_STAT_MULTIOBJ_UNBOUNDED;
      else if (haveX || kept.have) finalStat = VRX_STAT_MULTIOBJ_NON_OPTIMAL;
      else finalStat = VRX_STAT_MULTIOBJ_STOPPED;
      if (haveX) kept = q->sol;
      break;
    }
    kept = q->sol;
    if (level + 1 == prios.size()) break;
    // the next levels keep this one within its tolerance of its optimum
    double opt = run.obj;
    double slack = std::max(abstol, reltol * std::fabs(opt));
    SparseVec row;
    for (int j = 0; j < n; ++j)
      if (q->obj[j] != 0) row.add(j, q->obj[j]);
    double rhs = opt - offset;
    bool minimise = p->objSense == VRX_MIN;
    q->rows.push_back(std::move(row));
    q->rhs.push_back(minimise ? rhs + slack : rhs - slack);
    q->sense.push_back(minimise ? 'L' : 'G');
    q->rng.push_back(0.0);
    if (!q->rowNames.empty()) q->rowNames.push_back("");
    // the optimum of this level is a feasible start for the next
    if (mip) {
      MipStart start;
      for (int j = 0; j < n; ++j) {
        start.idx.push_back(j);
        start.val.push_back(kept.x[j]);
      }
      q->mipStarts.assign(1, std::move(start));
    }
  }
  // the problem's own rows only; the level rows stay with the copy
  const size_t m = (size_t)p->nrows();
  if (kept.ax.size() > m) kept.ax.resize(m);
  if (kept.pi.size() > m) kept.pi.resize(m);
  if (kept.rstat.size() > m) kept.rstat.resize(m);
  if (kept.have && !kept.x.empty()) {
    // the objective value reported is that of the first criterion
    const MultiObj& first = p->mobjs.front();
    double v = first.offset;
    for (int j = 0; j < n; ++j) v += first.coef[j] * kept.x[j];
    kept.obj = v;
  }
  kept.have = true;
  kept.stat = finalStat;
  p->sol = std::move(kept);
  return 0;
}

int VRXLmultiobjgetnumsolves(vrxenv* env, vrxlp* lp) {
  if (!envOk(env) || !lp) return 0;
  return (int)P(lp)->mobjRun.size();
}

namespace {

int levelOf(vrxenv* env, vrxlp* lp, int subprob, const void* value, const MultiObjLevel*& r) {
  if (!value) return VRXERR_NULL_POINTER;
  Problem* p = P(lp);
  if (subprob < 0 || subprob >= (int)p->mobjRun.size())
    return fail(E(env), VRXERR_INDEX_RANGE, "Sub-problem %d outside 0..%d.", subprob, (int)p->mobjRun.size() - 1);
  r = &p->mobjRun[subprob];
  return 0;
}

int unknownInfo(vrxenv* env, int what) {
  return fail(E(env), VRXERR_BAD_ARGUMENT, "Unknown multi-objective information %d.", what);
}

}  // namespace

int VRXLmultiobjgetintinfo(vrxenv* env, vrxlp* lp, int subprob, int* value, int what) {
  CHECK_LP();
  const MultiObjLevel* r = nullptr;
  if (int st = levelOf(env, lp, subprob, value, r)) return st;
  switch (what) {
    case VRX_MULTIOBJ_ERROR: *value = 0; return 0;  // a failing level ends the run with its status
    case VRX_MULTIOBJ_STATUS: *value = r->stat; return 0;
    case VRX_MULTIOBJ_METHOD: *value = r->method; return 0;
    case VRX_MULTIOBJ_PFEAS: *value = r->pfeas; return 0;
    case VRX_MULTIOBJ_DFEAS: *value = r->dfeas; return 0;
    default: return unknownInfo(env, what);
  }
}

int VRXLmultiobjgetdiminfo(vrxenv* env, vrxlp* lp, int subprob, int* value, int what) {
  CHECK_LP();
  const MultiObjLevel* r = nullptr;
  if (int st = levelOf(env, lp, subprob, value, r)) return st;
  switch (what) {
    case VRX_MULTIOBJ_PRIORITY: *value = r->priority; return 0;
    case VRX_MULTIOBJ_NOBJS: *value = r->nobjs; return 0;
    default: return unknownInfo(env, what);
  }
}

int VRXLmultiobjgetdblinfo(vrxenv* env, vrxlp* lp, int subprob, double* value, int what) {
  CHECK_LP();
  const MultiObjLevel* r = nullptr;
  if (int st = levelOf(env, lp, subprob, value, r)) return st;
  switch (what) {
    case VRX_MULTIOBJ_TIME:
    case VRX_MULTIOBJ_DETTIME: *value = r->time; return 0;
    case VRX_MULTIOBJ_OBJVAL: *value = r->obj; return 0;
    case VRX_MULTIOBJ_BESTOBJVAL: *value = r->bound; return 0;
    default: return unknownInfo(env, what);
  }
}

int VRXLmultiobjgetcntinfo(vrxenv* env, vrxlp* lp, int subprob, vrxlong* value, int what) {
  CHECK_LP();
  const MultiObjLevel* r = nullptr;
  if (int st = levelOf(env, lp, subprob, value, r)) return st;
  switch (what) {
    case VRX_MULTIOBJ_BARITCNT: *value = r->baritcnt; return 0;
    case VRX_MULTIOBJ_SIFTITCNT: *value = r->siftitcnt; return 0;
    case VRX_MULTIOBJ_ITCNT: *value = r->itcnt; return 0;
    case VRX_MULTIOBJ_PHASE1CNT: *value = r->phase1; return 0;
    case VRX_MULTIOBJ_NODECNT: *value = r->nodecnt; return 0;
    case VRX_MULTIOBJ_NODELEFTCNT: *value = r->nodeleft; return 0;
    case VRX_MULTIOBJ_SIFTPHASE1CNT:
    case VRX_MULTIOBJ_DEGCNT:
    case VRX_MULTIOBJ_PPUSH:
    case VRX_MULTIOBJ_PEXCH:
    case VRX_MULTIOBJ_DPUSH:
    case VRX_MULTIOBJ_DEXCH: *value = -1; return 0;  // not counted by the library
    default: return unknownInfo(env, what);
  }
}

}  // extern "C"
