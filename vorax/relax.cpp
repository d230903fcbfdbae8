// Conflict refinement and feasibility relaxation. Both work on copies of the
// problem's model part, solved with the library's own LP and MIP runs:
// - the conflict is found by a deletion filter over blocks of the caller's
//   groups, halving a block that cannot go as a whole (each test a
//   feasibility run with the removed groups' elements dropped), so the groups
//   left form a minimal infeasible set;
// - the relaxation adds elastic columns, costing 1/preference per unit, to the
//   relaxable row sides and column bounds; phase one minimises their weighted
//   sum, phase two optimises the objective with that sum held at its minimum.
#include "vrx_internal.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

using namespace vrx;

namespace {

// Element types of a group, as the callers code them.
enum { EL_LB = 1, EL_UB = 2, EL_ROW = 3, EL_QC = 4, EL_SOS = 5, EL_IND = 6, EL_GC_FIRST = 7, EL_GC_LAST = 9 };

struct Element {
  char type;
  int index;
};

// The model part of a problem: what the optimisers read. Callbacks, names,
// pools and starts stay behind; the copy runs without callbacks.
std::unique_ptr<Problem> modelCopy(const Problem* p) {
  auto q = std::make_unique<Problem>(p->env);
  q->nodeCopy = true;
  q->objSense = p->objSense;
  q->objOffset = p->objOffset;
  q->probType = p->probType;
  q->obj = p->obj;
  q->lb = p->lb;
  q->ub = p->ub;
  q->ctype = p->ctype;
  q->rhs = p->rhs;
  q->rng = p->rng;
  q->sense = p->sense;
  q->rows = p->rows;
  q->qcols = p->qcols;
  q->sos = p->sos;
  q->inds = p->inds;
  q->gcs = p->gcs;
  q->fixedX = p->fixedX;
  return q;
}

bool hasDiscrete(const Problem* q) {
  if (!q->sos.empty() || !q->inds.empty() || !q->gcs.empty()) return true;
  for (char c : q->ctype)
    if (c != 'C') return true;
  return false;
}

// The run that suits the copy; answers the library status of the run.
int runCopy(Problem* q, int& status) {
  bool mip = q->isMipType();
  int st = mip ? VRXLmipopt(reinterpret_cast<vrxenv*>(q->env), reinterpret_cast<vrxlp*>(q))
               : VRXLlpopt(reinterpret_cast<vrxenv*>(q->env), reinterpret_cast<vrxlp*>(q));
  status = q->sol.have ? q->sol.stat : 0;
  return st;
}

bool isInfeasibleStat(int s) {
  return s == VRX_STAT_INFEASIBLE || s == VRX_STAT_INForUNBD || s == VRXMIP_INFEASIBLE || s == VRXMIP_INForUNBD;
}
bool isFeasibleStat(int s) {
  return s == VRX_STAT_OPTIMAL || s == VRX_STAT_FEASIBLE || s == VRXMIP_OPTIMAL || s == VRXMIP_OPTIMAL_TOL ||
         s == VRXMIP_FEASIBLE || s == VRXMIP_SOL_LIM || s == VRX_STAT_UNBOUNDED || s == VRXMIP_UNBOUNDED;
}

void rowLimits(const Problem* p, int i, double& lo, double& hi) {
  double r = p->rhs[i];
  switch (p->sense[i]) {
    case 'L': lo = -kInf; hi = r; break;
    case 'G': lo = r; hi = kInf; break;
    case 'E': lo = hi = r; break;
    default:
      lo = p->rng[i] >= 0 ? r : r + p->rng[i];
      hi = p->rng[i] >= 0 ? r + p->rng[i] : r;
      break;
  }
}

// Checks the group lists and reads them into elements; each group's elements
// run from beg[g] to beg[g+1] (or the element count).
int readGroups(Problem* p, int64_t grpcnt, int64_t concnt, const double* pref, const vrxlong* beg, const int* ind,
               const char* type, std::vector<std::vector<Element>>& groups) {
  Env* e = p->env;
  if (grpcnt < 0 || concnt < 0) return fail(e, VRXERR_BAD_ARGUMENT, "Negative group or element count.");
  if (grpcnt > 0 && (!pref || !beg)) return VRXERR_NULL_POINTER;
  if (concnt > 0 && (!ind || !type)) return VRXERR_NULL_POINTER;
  if (int st = checkStarts(e, beg, grpcnt, concnt, "groups")) return st;
  groups.assign((size_t)grpcnt, {});
  for (int64_t g = 0; g < grpcnt; ++g) {
    int64_t b = beg[g], end = g + 1 < grpcnt ? beg[g + 1] : concnt;
    for (int64_t k = b; k < end; ++k) {
      int t = type[k], i = ind[k];
      int limit = t == EL_LB || t == EL_UB ? p->ncols()
                  : t == EL_ROW            ? p->nrows()
                  : t == EL_SOS            ? (int)p->sos.size()
                  : t == EL_IND            ? (int)p->inds.size()
                  : t >= EL_GC_FIRST && t <= EL_GC_LAST ? (int)p->gcs.size()
                                                        : -1;
      if (t == EL_QC)
        return fail(e, VRXERR_NOT_SUPPORTED, "Problems with quadratic constraints are not supported.");
      if (limit < 0) return fail(e, VRXERR_BAD_ARGUMENT, "Unknown element type %d in group %lld.", t, (long long)g);
      if (i < 0 || i >= limit)
        return fail(e, VRXERR_INDEX_RANGE, "Element index %d of group %lld is out of range.", i, (long long)g);
      groups[g].push_back({(char)t, i});
    }
  }
  return 0;
}

int checkProblem(Problem* p) {
  if (p->probType == VRXPROB_QCP || p->probType == VRXPROB_MIQCP)
    return fail(p->env, VRXERR_NOT_SUPPORTED, "Problems with quadratic constraints (type %d) are not supported.",
                p->probType);
  return 0;
}

// ---- Conflict refinement ----

// A feasibility copy without the elements of the dropped groups.
class ConflictTester {
public:
  ConflictTester(const Problem* p, const std::vector<std::vector<Element>>& groups, const MipStart* start)
      : base(p), groups(groups), start(start) {}

  // 1 infeasible, 0 feasible, -1 undecided (a limit stopped the run).
  int test(const std::vector<char>& active, int& err) {
    auto q = modelCopy(base);
    q->obj.assign(q->obj.size(), 0.0);
    q->qcols.clear();
    if (q->probType == VRXPROB_QP) q->probType = VRXPROB_LP;
    if (q->probType == VRXPROB_MIQP) q->probType = VRXPROB_MILP;
    if (start)
      for (size_t k = 0; k < start->idx.size(); ++k) {
        int j = start->idx[k];
        if (j >= 0 && j < q->ncols()) q->lb[j] = q->ub[j] = start->val[k];
      }
    std::vector<char> dropSos(q->sos.size()), dropInd(q->inds.size()), dropGc(q->gcs.size());
    for (size_t g = 0; g < groups.size(); ++g) {
      if (active[g]) continue;
      for (const Element& el : groups[g]) {
        switch (el.type) {
          case EL_LB:
            q->lb[el.index] = -kInf;
            if (q->ctype[el.index] == 'B') q->ctype[el.index] = 'I';
            break;
          case EL_UB:
            q->ub[el.index] = kInf;
            if (q->ctype[el.index] == 'B') q->ctype[el.index] = 'I';
            break;
          case EL_ROW:
            q->rows[el.index] = SparseVec();
            q->sense[el.index] = 'L';
            q->rhs[el.index] = 0;
            q->rng[el.index] = 0;
            break;
          case EL_SOS: dropSos[el.index] = 1; break;
          case EL_IND: dropInd[el.index] = 1; break;
          default: dropGc[el.index] = 1; break;
        }
      }
    }
    eraseMarked(q->sos, dropSos);
    eraseMarked(q->inds, dropInd);
    eraseMarked(q->gcs, dropGc);
    int status = 0;
    err = runCopy(q.get(), status);
    if (err) return -1;
    if (isInfeasibleStat(status)) return 1;
    return isFeasibleStat(status) ? 0 : -1;
  }

private:
  template <class T>
  static void eraseMarked(std::vector<T>& v, const std::vector<char>& marks) {
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r)
      if (!marks[r]) {
        if (w != r) v[w] = std::move(v[r]);
        ++w;
      }
    v.resize(w);
  }

  const Problem* base;
  const std::vector<std::vector<Element>>& groups;
  const MipStart* start;
};

int refine(vrxenv* env, vrxlp* lp, const MipStart* start, int64_t grpcnt, int64_t concnt, const double* pref,
           const vrxlong* beg, const int* ind, const char* type) {
  if (!envOk(env)) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  Problem* p = P(lp);
  if (int st = checkProblem(p)) return st;
  std::vector<std::vector<Element>> groups;
  if (int st = readGroups(p, grpcnt, concnt, pref, beg, ind, type, groups)) return st;
  p->sol = Solution();
  p->pool.clear();
  Conflict& c = p->conflict;
  c = Conflict();

  // Excluded groups (negative preference) are left out from the start.
  size_t n = groups.size();
  std::vector<char> active(n);
  for (size_t g = 0; g < n; ++g) active[g] = pref[g] >= 0;
  ConflictTester tester(p, groups, start);
  int err = 0;
  int whole = tester.test(active, err);
  if (err) return err;
  c.have = true;
  c.groupStat.assign(n, -1);
  p->sol.have = true;
  if (whole != 1) {
    p->sol.stat = whole == 0 ? VRX_STAT_CONFLICT_FEASIBLE : VRX_STAT_CONFLICT_ABORT_TIME_LIM;  // or a limit stopped it
    c.stat = p->sol.stat;
    return 0;
  }
  // The least reluctant groups are tried first: a block of groups whose
  // removal keeps the problem infeasible is not needed; a block that cannot go
  // as a whole is split in two, down to single groups, which are members.
  std::vector<size_t> order;
  for (size_t g = 0; g < n; ++g)
    if (active[g]) order.push_back(g);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pref[a] > pref[b]; });
  std::vector<char> undecided(n);
  std::vector<std::pair<size_t, size_t>> blocks = {{0, order.size()}};  // [begin, end) of order, as a stack
  while (!blocks.empty()) {
    auto [b, e] = blocks.back();
    blocks.pop_back();
    if (b >= e) continue;
    if (p->env->terminate && *p->env->terminate) break;
    for (size_t k = b; k < e; ++k) active[order[k]] = 0;
    int r = tester.test(active, err);
    if (err) return err;
    if (r == 1) continue;
    for (size_t k = b; k < e; ++k) active[order[k]] = 1;
    if (e - b == 1) {
      if (r < 0) undecided[order[b]] = 1;
      continue;
    }
    size_t mid = b + (e - b) / 2;
    blocks.push_back({mid, e});  // the first half is tried first
    blocks.push_back({b, mid});
  }
  bool possible = false;
  for (size_t g = 0; g < n; ++g)
    if (active[g]) {
      c.groupStat[g] = undecided[g] ? 1 : 3;
      possible |= undecided[g] != 0;
      for (const Element& el : groups[g]) {
        if (el.type == EL_ROW) {
          c.rowInd.push_back(el.index);
          c.rowStat.push_back(c.groupStat[g]);
        } else if (el.type == EL_LB || el.type == EL_UB) {
          int s = undecided[g] ? 1 : el.type == EL_LB ? 4 : 5;
          auto it = std::find(c.colInd.begin(), c.colInd.end(), el.index);
          if (it == c.colInd.end()) {
            c.colInd.push_back(el.index);
            c.colStat.push_back(s);
          } else if (c.colStat[it - c.colInd.begin()] != s) {
            c.colStat[it - c.colInd.begin()] = 3;  // both bounds
          }
        }
      }
    }
  p->sol.stat = possible ? VRX_STAT_CONFLICT_ABORT_TIME_LIM : VRX_STAT_CONFLICT_MINIMAL;
  c.stat = p->sol.stat;
  return 0;
}

// ---- Feasibility relaxation ----

// One relaxable side: of a row (lower or upper end), of a column bound, or of
// an indicator's row; cost per unit of violation.
struct Side {
  char kind;  // 'r' row, 'c' column, 'i' indicator
  bool lower;
  int index;
  double cost;
};

void addSide(std::vector<Side>& sides, char kind, bool lower, int index, double pref) {
  if (pref > 0 && std::isfinite(pref)) sides.push_back({kind, lower, index, 1.0 / pref});
}

// Row sides a preference may relax: both ends of an equality, the finite end
// of a one-sided row.
void addRowSides(const Problem* p, std::vector<Side>& sides, int i, double lowerPref, double upperPref) {
  double lo, hi;
  rowLimits(p, i, lo, hi);
  if (lo > -kInf) addSide(sides, 'r', true, i, lowerPref);
  if (hi < kInf) addSide(sides, 'r', false, i, upperPref);
}

int relax(Problem* p, const std::vector<Side>& sides) {
  Env* e = p->env;
  auto q = modelCopy(p);
  int n = p->ncols();
  std::vector<double> cost;
  // Elastic columns: each one is added to its row with +1 (lower end may be
  // passed) or -1 (upper end); a column bound becomes a row x +/- s >< bound.
  for (const Side& s : sides) {
    int col = q->ncols();
    double zero = 0, inf = kInf;
    char ct = 'C';
    q->addCols(1, &zero, &zero, &inf, &ct, nullptr);
    cost.push_back(s.cost);
    double sign = s.lower ? 1.0 : -1.0;
    if (s.kind == 'r') {
      q->rows[s.index].add(col, sign);
    } else if (s.kind == 'i') {
      Indicator& in = q->inds[s.index];
      // lower: the row may fall short of a 'G' side; upper: exceed an 'L' side
      in.idx.push_back(col);
      in.val.push_back(sign);
    } else {
      int j = s.index;
      double bound = s.lower ? p->lb[j] : p->ub[j];
      if (s.lower) q->lb[j] = -kInf;
      else q->ub[j] = kInf;
      if (q->ctype[j] == 'B') q->ctype[j] = 'I';
      char sense = s.lower ? 'G' : 'L';
      q->addRows(1, &bound, &sense, nullptr, nullptr);
      SparseVec& r = q->rows.back();
      r.add(j, 1.0);
      r.add(col, sign);
    }
  }
  bool mip = hasDiscrete(p) || p->isMipType();
  // Phase one: the weighted violation alone.
  auto phase1 = modelCopy(q.get());
  phase1->nodeCopy = true;
  phase1->objSense = VRX_MIN;
  phase1->objOffset = 0;
  phase1->qcols.clear();
  std::fill(phase1->obj.begin(), phase1->obj.end(), 0.0);
  for (size_t k = 0; k < cost.size(); ++k) phase1->obj[n + k] = cost[k];
  if (phase1->probType == VRXPROB_QP) phase1->probType = VRXPROB_LP;
  if (phase1->probType == VRXPROB_MIQP) phase1->probType = VRXPROB_MILP;
  int status = 0;
  if (int st = runCopy(phase1.get(), status)) return st;
  Solution sol;
  sol.have = true;
  sol.isMip = mip;
  sol.method = VRX_ALG_FEASOPT;
  sol.itcnt = phase1->sol.itcnt;
  sol.nodecnt = phase1->sol.nodecnt;
  if (!isFeasibleStat(status) || phase1->sol.x.empty()) {
    sol.stat = isInfeasibleStat(status) ? (mip ? VRXMIP_INFEASIBLE : VRX_STAT_INFEASIBLE) : status;
    p->sol = sol;
    return 0;
  }
  double least = phase1->sol.obj;
  std::vector<double> x(phase1->sol.x.begin(), phase1->sol.x.begin() + n);
  bool optimal = false;
  // Phase two: the objective, with the violation held within a hair of its least value.
  {
    double cap = least + 1e-9 * std::max(1.0, std::fabs(least));
    char sense = 'L';
    q->addRows(1, &cap, &sense, nullptr, nullptr);
    SparseVec& r = q->rows.back();
    for (size_t k = 0; k < cost.size(); ++k) r.add(n + (int)k, cost[k]);
    int st2 = 0;
    if (runCopy(q.get(), st2) == 0 && isFeasibleStat(st2) && st2 != VRX_STAT_UNBOUNDED &&
        st2 != VRXMIP_UNBOUNDED && !q->sol.x.empty()) {
      x.assign(q->sol.x.begin(), q->sol.x.begin() + n);
      optimal = true;
      sol.itcnt += q->sol.itcnt;
      sol.nodecnt += q->sol.nodecnt;
    }
    e->detTicks += 1.0;
  }
  // The solution in the terms of the problem itself.
  sol.x = x;
  sol.ax.assign(p->nrows(), 0.0);
  for (int i = 0; i < p->nrows(); ++i) {
    const SparseVec& row = p->rows[i];
    double a = 0;
    for (size_t k = 0; k < row.idx.size(); ++k) a += row.val[k] * x[row.idx[k]];
    sol.ax[i] = a;
  }
  double obj = p->objOffset;
  for (int j = 0; j < n; ++j) obj += p->obj[j] * x[j];
  for (int j = 0; j < (int)p->qcols.size(); ++j)
    for (size_t k = 0; k < p->qcols[j].idx.size(); ++k) obj += 0.5 * x[j] * p->qcols[j].val[k] * x[p->qcols[j].idx[k]];
  sol.obj = obj;
  sol.bestBound = obj;
  sol.solnType = VRX_PRIMAL_SOLN;
  sol.pfeas = 1;
  sol.stat = mip ? (optimal ? VRXMIP_OPTIMAL_RELAXED_SUM : VRXMIP_FEASIBLE_RELAXED_SUM)
                 : (optimal ? VRX_STAT_OPTIMAL_RELAXED_SUM : VRX_STAT_FEASIBLE_RELAXED_SUM);
  p->sol = sol;
  return 0;
}

int prepare(vrxenv* env, vrxlp* lp) {
  if (!envOk(env)) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  return checkProblem(P(lp));
}

int guarded(Problem* p, const std::vector<Side>& sides) {
  try {
    p->pool.clear();
    return relax(p, sides);
  } catch (const std::bad_alloc&) {
    p->sol = Solution();
    return fail(p->env, VRXERR_NO_MEMORY, "Out of memory during the feasibility relaxation.");
  }
}

}  // namespace

extern "C" {

int VRXLrefineconflictext(vrxenv* env, vrxlp* lp, vrxlong grpcnt, vrxlong concnt, const double* grppref,
                          const vrxlong* grpbeg, const int* grpind, const char* grptype) {
  return refine(env, lp, nullptr, grpcnt, concnt, grppref, grpbeg, grpind, grptype);
}

int VRXLrefinemipstartconflictext(vrxenv* env, vrxlp* lp, int mipstartindex, vrxlong grpcnt, vrxlong concnt,
                                  const double* grppref, const vrxlong* grpbeg, const int* grpind,
                                  const char* grptype) {
  if (!envOk(env)) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  Problem* p = P(lp);
  if (mipstartindex < 0 || mipstartindex >= (int)p->mipStarts.size())
    return fail(p->env, VRXERR_INDEX_RANGE, "MIP start %d does not exist.", mipstartindex);
  MipStart start = p->mipStarts[mipstartindex];
  return refine(env, lp, &start, grpcnt, concnt, grppref, grpbeg, grpind, grptype);
}

int VRXLgetconflictext(vrxenv* env, vrxlp* lp, int* grpstat, vrxlong begin, vrxlong end) {
  if (!envOk(env)) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  Problem* p = P(lp);
  const Conflict& c = p->conflict;
  if (!c.have) return fail(p->env, VRXERR_NO_CONFLICT, "No conflict is available.");
  if (begin > end) return 0;
  if (!grpstat) return VRXERR_NULL_POINTER;
  if (begin < 0 || end >= (vrxlong)c.groupStat.size())
    return fail(p->env, VRXERR_INDEX_RANGE, "Group range %lld..%lld outside 0..%lld.", (long long)begin,
                (long long)end, (long long)c.groupStat.size() - 1);
  for (vrxlong g = begin; g <= end; ++g) grpstat[g - begin] = c.groupStat[g];
  return 0;
}

int VRXLgetconflict(vrxenv* env, vrxlp* lp, int* confstat, int* rowind, int* rowbdstat, int* confnumrows,
                    int* colind, int* colbdstat, int* confnumcols) {
  if (!envOk(env)) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  Problem* p = P(lp);
  const Conflict& c = p->conflict;
  if (!c.have) return fail(p->env, VRXERR_NO_CONFLICT, "No conflict is available.");
  if (confstat) *confstat = c.stat;
  if (confnumrows) *confnumrows = (int)c.rowInd.size();
  if (confnumcols) *confnumcols = (int)c.colInd.size();
  for (size_t k = 0; k < c.rowInd.size(); ++k) {
    if (rowind) rowind[k] = c.rowInd[k];
    if (rowbdstat) rowbdstat[k] = c.rowStat[k];
  }
  for (size_t k = 0; k < c.colInd.size(); ++k) {
    if (colind) colind[k] = c.colInd[k];
    if (colbdstat) colbdstat[k] = c.colStat[k];
  }
  return 0;
}

int VRXEfeasopt(vrxenv* env, vrxlp* lp, const double* rhs, const double* rng, const double* lb, const double* ub,
                const double* qc) {
  if (int st = prepare(env, lp)) return st;
  Problem* p = P(lp);
  std::vector<Side> sides;
  for (int i = 0; i < p->nrows(); ++i) {
    double r = rhs ? rhs[i] : 0, g = rng ? rng[i] : 0;
    switch (p->sense[i]) {
      case 'L': addSide(sides, 'r', false, i, r); break;
      case 'G': addSide(sides, 'r', true, i, r); break;
      case 'E':
        addSide(sides, 'r', true, i, r);
        addSide(sides, 'r', false, i, r);
        break;
      default:  // the right-hand side is the lower end of a range row, rhs + rng its upper end
        addSide(sides, 'r', p->rng[i] >= 0, i, r);
        addSide(sides, 'r', p->rng[i] < 0, i, g);
        break;
    }
  }
  for (int j = 0; j < p->ncols(); ++j) {
    if (lb && p->lb[j] > -kInf) addSide(sides, 'c', true, j, lb[j]);
    if (ub && p->ub[j] < kInf) addSide(sides, 'c', false, j, ub[j]);
  }
  (void)qc;  // no quadratic constraints in this library
  return guarded(p, sides);
}

int VRXLfeasoptext(vrxenv* env, vrxlp* lp, int grpcnt, vrxlong concnt, const double* grppref,
                   const vrxlong* grpbeg, const int* grpind, const char* grptype) {
  if (int st = prepare(env, lp)) return st;
  Problem* p = P(lp);
  std::vector<std::vector<Element>> groups;
  if (int st = readGroups(p, grpcnt, concnt, grppref, grpbeg, grpind, grptype, groups)) return st;
  std::vector<Side> sides;
  for (size_t g = 0; g < groups.size(); ++g)
    for (const Element& el : groups[g]) {
      double w = grppref[g];
      switch (el.type) {
        case EL_ROW: addRowSides(p, sides, el.index, w, w); break;
        case EL_LB:
          if (p->lb[el.index] > -kInf) addSide(sides, 'c', true, el.index, w);
          break;
        case EL_UB:
          if (p->ub[el.index] < kInf) addSide(sides, 'c', false, el.index, w);
          break;
        case EL_IND: {
          char s = p->inds[el.index].sense;
          if (s != 'L') addSide(sides, 'i', true, el.index, w);
          if (s != 'G') addSide(sides, 'i', false, el.index, w);
          break;
        }
        default:
          if (w > 0)
            return fail(p->env, VRXERR_NOT_SUPPORTED,
                        "Group %zu holds a special ordered set or a general constraint, which cannot be relaxed.", g);
      }
    }
  return guarded(p, sides);
}

}  // extern "C"
