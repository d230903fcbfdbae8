// Optimisation through CLP (LP, convex QP) and CBC (MIP), and the solution queries.
#include "vrx_internal.h"

#include <CbcEventHandler.hpp>
#include <CbcBranchActual.hpp>
#include <CbcBranchLotsize.hpp>
#include <CbcHeuristic.hpp>
#include <CbcHeuristicFPump.hpp>
#include <CbcHeuristicLocal.hpp>
#include <CbcHeuristicRINS.hpp>
#include <CbcCutGenerator.hpp>
#include <CbcModel.hpp>
#include <CbcTree.hpp>
#include <CbcSOS.hpp>
#include <CglClique.hpp>
#include <CglPreProcess.hpp>
#include <CglFlowCover.hpp>
#include <CglGomory.hpp>
#include <CglKnapsackCover.hpp>
#include <CglMixedIntegerRounding2.hpp>
#include <CglProbing.hpp>
#include <ClpEventHandler.hpp>
#include <ClpSimplex.hpp>
#include <ClpSolve.hpp>
#include <CoinMessageHandler.hpp>
#include <OsiClpSolverInterface.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vrx {
namespace {

double toCoin(double v) {
  if (v >= kInf) return COIN_DBL_MAX;
  if (v <= -kInf) return -COIN_DBL_MAX;
  return v;
}

// Solver output goes to the log channel, line by line.
class ChannelHandler : public CoinMessageHandler {
 public:
  explicit ChannelHandler(Env* e, bool quiet = false) : env_(e), quiet_(quiet) {}
  ChannelHandler(const ChannelHandler& o) : CoinMessageHandler(o), env_(o.env_), quiet_(o.quiet_) {}
  CoinMessageHandler* clone() const override { return new ChannelHandler(*this); }
  int print() override {
    if (quiet_) return 0;  // some engine messages ignore the log level; the display level decides
    std::string s = messageBuffer();
    s += '\n';
    env_->log.send(s.c_str());
    if (env_->intParam(VRXPARAM_ScrInd)) std::fputs(s.c_str(), stdout);  // the screen echo
    return 0;
  }

 private:
  Env* env_;
  bool quiet_;
};

// Polls the termination flag during simplex iterations.
// What an LP callback sees: the simplex run it is called from.
struct LpCtx {
  int kind = 1;  // tells LP data from MIP data in the information queries
  Env* env = nullptr;
  ClpSimplex* model = nullptr;
  int where = 0;
  bool stopped = false;
  int cbStatus = 0;
};

class ClpStop : public ClpEventHandler {
 public:
  explicit ClpStop(volatile int* flag, LpCtx* lp = nullptr) : flag_(flag), lp_(lp) {}
  ClpStop(const ClpStop& o) : ClpEventHandler(o), flag_(o.flag_), lp_(o.lp_) {}
  ClpEventHandler* clone() const override { return new ClpStop(*this); }
  int event(Event e) override {
    if (flag_ && *flag_ && (e == endOfIteration || e == endOfFactorization)) return 0;
    if (lp_ && e == endOfIteration) {
      const CallbackSlot& s = lp_->env->callbacks[CB_LP];
      if (s.fn) {
        lp_->model = model_;
        int r = reinterpret_cast<vrxcallbackfn>(s.fn)(reinterpret_cast<vrxenv*>(lp_->env), lp_, lp_->where, s.handle);
        if (r != 0) {
          lp_->stopped = true;  // the callback asked to stop
          return 0;
        }
      }
    }
    return -1;
  }

 private:
  volatile int* flag_;
  LpCtx* lp_;
};

// What the callbacks of one MIP run share: the run, its model and their answers.
struct CbcCtx {
  int kind = 2;
  Env* env = nullptr;
  Problem* p = nullptr;
  CbcModel* model = nullptr;  // the model answering the callbacks
  const CbcModel* main = nullptr;  // callbacks only see the top search, not sub-searches of heuristics
  bool stopped = false;  // the termination flag or a callback ended the run
  int cbStatus = 0;      // 1006 when a callback failed
  std::vector<double> x;
};

void profile(Env* e, int id) {
  const CallbackSlot& s = e->callbacks[CB_PROF];
  if (s.fn) reinterpret_cast<vrxproffn>(s.fn)(reinterpret_cast<vrxenv*>(e), id, s.handle);
}

// Polls the termination flag between nodes and at solutions, and calls the
// information and incumbent callbacks.
class CbcStop : public CbcEventHandler {
 public:
  explicit CbcStop(CbcCtx* ctx) : ctx_(ctx) {}
  CbcStop(const CbcStop& o) : CbcEventHandler(o), ctx_(o.ctx_) {}
  CbcEventHandler* clone() const override { return new CbcStop(*this); }
  CbcAction event(CbcEvent e) override {
    Env* env = ctx_->env;
    if (ctx_->stopped || (env->terminate && *env->terminate)) {
      ctx_->stopped = true;
      return stop;
    }
    if (model_ != ctx_->main) return noAction;
    ctx_->model = model_;
    vrxenv* venv = reinterpret_cast<vrxenv*>(env);
    if (e == beforeSolution2 && env->callbacks[CB_INCUMBENT].fn && model_ && model_->bestSolution()) {
      const double* best = model_->bestSolution();
      int n = ctx_->p->ncols();
      ctx_->x.assign(best, best + n);
      double obj = VRXEobjfromx(reinterpret_cast<vrxlp*>(ctx_->p), ctx_->x.data());
      int isfeas = 1, action = 0;
      auto fn = reinterpret_cast<vrxincumbentcallbackfn>(env->callbacks[CB_INCUMBENT].fn);
      int r = fn(venv, ctx_, 111, env->callbacks[CB_INCUMBENT].handle, obj, ctx_->x.data(), &isfeas, &action);
      if (r != 0) {
        ctx_->cbStatus = VRXERR_CALLBACK;
        ctx_->stopped = true;
      }
      if (action == 1) ctx_->stopped = true;
      if (!isfeas) return killSolution;
      return noAction;
    }
    if ((e == node || e == treeStatus) && env->callbacks[CB_INFO].fn) {
      const CallbackSlot& s = env->callbacks[CB_INFO];
      if (reinterpret_cast<vrxcallbackfn>(s.fn)(venv, ctx_, 101, s.handle) != 0) {
        ctx_->cbStatus = VRXERR_CALLBACK;
        ctx_->stopped = true;
        return stop;
      }
    }
    return noAction;
  }

 private:
  CbcCtx* ctx_;
};

struct LpData {
  std::vector<CoinBigIndex> start;
  std::vector<int> index;
  std::vector<double> value;
  std::vector<double> clb, cub, obj, rlb, rub;
};

}  // namespace
void rowBounds(const Problem* p, int i, double& lo, double& hi) {
  double r = p->rhs[i];
  switch (p->sense[i]) {
    case 'L': lo = -COIN_DBL_MAX; hi = toCoin(r); break;
    case 'G': lo = toCoin(r); hi = COIN_DBL_MAX; break;
    case 'E': lo = hi = toCoin(r); break;
    default: {
      double g = p->rng[i];
      lo = toCoin(g >= 0 ? r : r + g);
      hi = toCoin(g >= 0 ? r + g : r);
    }
  }
}
namespace {

// The row-wise matrix turned column-wise, the order CLP keeps: one counting pass.
struct ColMatrix {
  std::vector<CoinBigIndex> start;
  std::vector<int> index;
  std::vector<double> value;
};

void toColumns(const LpData& d, int ncols, ColMatrix& c) {
  int nrows = (int)d.rlb.size();
  c.start.assign(ncols + 1, 0);
  for (int k : d.index) ++c.start[k + 1];
  for (int j = 0; j < ncols; ++j) c.start[j + 1] += c.start[j];
  c.index.resize(d.index.size());
  c.value.resize(d.index.size());
  std::vector<CoinBigIndex> pos(c.start.begin(), c.start.end() - 1);
  for (int i = 0; i < nrows; ++i)
    for (CoinBigIndex k = d.start[i]; k < d.start[i + 1]; ++k) {
      CoinBigIndex q = pos[d.index[k]]++;
      c.index[q] = i;
      c.value[q] = d.value[k];
    }
}

// relax: semi-continuous columns get [min(0,lb), ub]; fixed: integer columns at fixedX
void buildData(const Problem* p, LpData& d, bool fixInts) {
  int n = p->ncols(), m = p->nrows();
  d.start.assign(m + 1, 0);
  for (int i = 0; i < m; ++i) d.start[i + 1] = d.start[i] + (CoinBigIndex)p->rows[i].idx.size();
  d.index.resize(d.start[m]);
  d.value.resize(d.start[m]);
  for (int i = 0; i < m; ++i) {
    std::copy(p->rows[i].idx.begin(), p->rows[i].idx.end(), d.index.begin() + d.start[i]);
    std::copy(p->rows[i].val.begin(), p->rows[i].val.end(), d.value.begin() + d.start[i]);
  }
  d.clb.resize(n);
  d.cub.resize(n);
  d.obj = p->obj;
  for (int j = 0; j < n; ++j) {
    double l = p->lb[j], u = p->ub[j];
    char t = p->ctype[j];
    // column types left from a MIP mean nothing to a continuous problem
    if (p->isMipType() && (t == 'S' || t == 'N')) l = std::min(0.0, l);
    if (fixInts && j < (int)p->fixedX.size()) {
      double v = p->fixedX[j];
      if (t == 'I' || t == 'B') {
        l = u = std::round(v);
      } else if ((t == 'S' || t == 'N') && std::fabs(v) < 1e-9) {
        l = u = 0;
      } else if (t == 'N') {
        l = u = std::round(v);
      }
    }
    d.clb[j] = toCoin(l);
    d.cub[j] = toCoin(u);
  }
  d.rlb.resize(m);
  d.rub.resize(m);
  for (int i = 0; i < m; ++i) rowBounds(p, i, d.rlb[i], d.rub[i]);
  // lazy constraints are constraints all the same: they join the model after the rows
  for (const CutRow& c : p->lazyCons) {
    for (std::size_t k = 0; k < c.idx.size(); ++k) {
      d.index.push_back(c.idx[k]);
      d.value.push_back(c.val[k]);
    }
    d.start.push_back((CoinBigIndex)d.index.size());
    double r = toCoin(c.rhs);
    d.rlb.push_back(c.sense == 'L' ? -COIN_DBL_MAX : r);
    d.rub.push_back(c.sense == 'G' ? COIN_DBL_MAX : r);
  }
}

void loadQuad(const Problem* p, ClpSimplex& s) {
  // CLP reads one triangle and mirrors it.
  int n = p->ncols();
  std::vector<CoinBigIndex> st(n + 1, 0);
  std::vector<int> ind;
  std::vector<double> val;
  for (int j = 0; j < n; ++j) {
    if (j < (int)p->qcols.size()) {
      const SparseVec& c = p->qcols[j];
      for (std::size_t k = 0; k < c.idx.size(); ++k)
        if (c.idx[k] <= j) {
          ind.push_back(c.idx[k]);
          val.push_back(c.val[k]);
        }
    }
    st[j + 1] = (CoinBigIndex)ind.size();
  }
  s.loadQuadraticObjective(n, st.data(), ind.data(), val.data());
}

}  // namespace

// Dense LDL^T test of the quadratic part restricted to the columns it touches.
bool quadConvex(const Problem* p) {
  std::vector<int> cols;
  for (int j = 0; j < (int)p->qcols.size(); ++j)
    if (!p->qcols[j].idx.empty()) cols.push_back(j);
  int k = (int)cols.size();
  if (k == 0) return true;
  if (k > 3000) return true;  // too large to test densely: CLP reports trouble itself
  std::vector<int> pos(p->ncols(), -1);
  for (int a = 0; a < k; ++a) pos[cols[a]] = a;
  double sgn = p->objSense == VRX_MAX ? -1.0 : 1.0;
  std::vector<double> A((size_t)k * k, 0.0);
  for (int a = 0; a < k; ++a) {
    const SparseVec& c = p->qcols[cols[a]];
    for (std::size_t t = 0; t < c.idx.size(); ++t) A[(size_t)pos[c.idx[t]] * k + a] = sgn * c.val[t];
  }
  return denseSemidefinite(A, k);
}

bool denseSemidefinite(std::vector<double>& A, int k) {
  double scale = 0;
  for (double v : A) scale = std::max(scale, std::fabs(v));
  double tol = 1e-9 * std::max(1.0, scale);
  for (int c = 0; c < k; ++c) {
    double d = A[(size_t)c * k + c];
    if (d < -tol) return false;
    if (d <= tol) {
      for (int r = c + 1; r < k; ++r)
        if (std::fabs(A[(size_t)r * k + c]) > 1e3 * tol) return false;
      continue;
    }
    for (int r = c + 1; r < k; ++r) {
      double f = A[(size_t)r * k + c] / d;
      if (f == 0) continue;
      for (int q = c + 1; q <= r; ++q) A[(size_t)r * k + q] -= f * A[(size_t)q * k + c];
    }
  }
  return true;
}

double objOf(const Problem* p, const double* x) {
  double v = p->objOffset;
  for (int j = 0; j < p->ncols(); ++j) v += p->obj[j] * x[j];
  for (int j = 0; j < (int)p->qcols.size(); ++j) {
    const SparseVec& c = p->qcols[j];
    for (std::size_t k = 0; k < c.idx.size(); ++k) v += 0.5 * c.val[k] * x[c.idx[k]] * x[j];
  }
  return v;
}
void activities(const Problem* p, const double* x, std::vector<double>& ax) {
  ax.assign(p->nrows(), 0.0);
  for (int i = 0; i < p->nrows(); ++i) {
    const SparseVec& r = p->rows[i];
    double s = 0;
    for (std::size_t k = 0; k < r.idx.size(); ++k) s += r.val[k] * x[r.idx[k]];
    ax[i] = s;
  }
}
namespace {

int mapBasis(int s) {
  switch ((ClpSimplex::Status)s) {
    case ClpSimplex::basic: return VRX_BASIC;
    case ClpSimplex::atUpperBound: return VRX_AT_UPPER;
    case ClpSimplex::atLowerBound:
    case ClpSimplex::isFixed: return VRX_AT_LOWER;
    default: return VRX_FREE_SUPER;
  }
}

ClpSimplex::Status unmapBasis(int s) {
  switch (s) {
    case VRX_BASIC: return ClpSimplex::basic;
    case VRX_AT_UPPER: return ClpSimplex::atUpperBound;
    case VRX_AT_LOWER: return ClpSimplex::atLowerBound;
    default: return ClpSimplex::superBasic;
  }
}

bool terminated(Env* e) { return e->terminate && *e->terminate; }

// Callbacks the engines below cannot serve yet.
bool unservedCallback(Env* e, bool mip) {
  for (int k = 0; k < CB_COUNT; ++k) {
    if (!e->callbacks[k].fn || k == CB_PROF) continue;
    if (k == CB_INFO || k == CB_INCUMBENT || k == CB_LP) continue;  // served, or not called by this kind of run
    if (k == CB_DELETENODE) continue;  // called for nodes with data only
    if (mip && (k == CB_BRANCH || k == CB_BRANCHNOSOLN || k == CB_NODE || k == CB_USERCUT || k == CB_LAZY ||
                k == CB_HEURISTIC || k == CB_SOLVE))
      continue;  // our own branch and bound serves them
    return true;
  }
  return false;
}

// Solver output is produced when someone listens (the screen echo or a log
// destination) and the display level asks for the engines' own iteration log:
// simplex display 2 or MIP display 3 and above. The default levels keep runs quiet,
// so that their output does not vary with timings.
int logLevel(Env* e, bool mip = false) {
  if (!e->intParam(VRXPARAM_ScrInd) && !(e->log.connected && !e->log.dests.empty())) return 0;
  return mip ? (e->intParam(2012) >= 3 ? 1 : 0) : (e->intParam(1019) >= 2 ? 1 : 0);
}

// A start given as column values, usable for the problem as it is now.
bool hasValuesStart(const Problem* p) {
  return (int)p->startX.size() == p->ncols() && p->ncols() > 0 && p->env->intParam(VRXPARAM_AdvInd) &&
         (p->startCstat.empty() || (int)p->startCstat.size() != p->ncols());
}

// Crosses from the given column values to a starting basis. A point at a
// vertex (as many columns and rows strictly inside their bounds as there are
// rows) gives its basis at once; any other point starts with the columns
// inside their bounds superbasic, and the primal values pass moves from there.
// Answers whether the values pass is needed.
bool startFromValues(Problem* p, ClpSimplex& s) {
  const int n = p->ncols(), m = s.numberRows();
  const double* lo = s.columnLower();
  const double* up = s.columnUpper();
  const double* rlo = s.rowLower();
  const double* rup = s.rowUpper();
  const double tol = std::max(1e-9, s.primalTolerance());
  double* x = s.primalColumnSolution();
  for (int j = 0; j < n; ++j) x[j] = std::min(std::max(p->startX[j], lo[j]), up[j]);
  std::vector<double> ax(m, 0.0);
  const CoinPackedMatrix* a = s.matrix();
  const CoinBigIndex* start = a->getVectorStarts();
  const int* len = a->getVectorLengths();
  const int* row = a->getIndices();
  const double* val = a->getElements();
  for (int j = 0; j < n; ++j)
    for (CoinBigIndex k = start[j]; k < start[j] + len[j]; ++k) ax[row[k]] += val[k] * x[j];
  auto inside = [tol](double v, double l, double u) { return v > l + tol && v < u - tol; };
  int basic = 0;
  for (int j = 0; j < n; ++j) basic += inside(x[j], lo[j], up[j]);
  for (int i = 0; i < m; ++i) basic += inside(ax[i], rlo[i], rup[i]);
  const bool vertex = basic == m;
  for (int j = 0; j < n; ++j) {
    if (inside(x[j], lo[j], up[j])) s.setColumnStatus(j, vertex ? ClpSimplex::basic : ClpSimplex::superBasic);
    else if (x[j] >= up[j] - tol && up[j] < 1e30) s.setColumnStatus(j, ClpSimplex::atUpperBound);
    else s.setColumnStatus(j, ClpSimplex::atLowerBound);
  }
  for (int i = 0; i < m; ++i) {
    if (!vertex || inside(ax[i], rlo[i], rup[i])) s.setRowStatus(i, ClpSimplex::basic);
    else if (ax[i] >= rup[i] - tol && rup[i] < 1e30) s.setRowStatus(i, ClpSimplex::atUpperBound);
    else s.setRowStatus(i, ClpSimplex::atLowerBound);
  }
  return !vertex;
}

// Loads the problem into a fresh simplex object set up with our limits.
void setupClp(Problem* p, ClpSimplex& s, ChannelHandler& h, ClpStop& stop, bool fixInts, bool quad) {
  Env* e = p->env;
  LpData d;
  buildData(p, d, fixInts);
  ColMatrix cm;
  toColumns(d, p->ncols(), cm);
  s.passInMessageHandler(&h);
  s.setLogLevel(logLevel(e));
  s.loadProblem(p->ncols(), (int)d.rlb.size(), cm.start.data(), cm.index.data(), cm.value.data(), d.clb.data(),
                d.cub.data(), d.obj.data(), d.rlb.data(), d.rub.data());
  s.setOptimizationDirection(p->objSense == VRX_MAX ? -1 : 1);
  if (quad) loadQuad(p, s);
  s.passInEventHandler(&stop);
  double tl = e->dblParam(VRXPARAM_TimeLimit);
  if (tl < 1e74) s.setMaximumSeconds(tl);
  int64_t it = e->intParam(VRXPARAM_ItLim);
  if (it < 2000000000) s.setMaximumIterations((int)it);
  s.setPrimalTolerance(e->dblParam(VRXPARAM_EpRHS));
  s.setDualTolerance(e->dblParam(VRXPARAM_EpOpt));
  if (!p->startCstat.empty() && (int)p->startCstat.size() == p->ncols() &&
      (int)p->startRstat.size() == p->nrows() && e->intParam(VRXPARAM_AdvInd)) {
    for (int j = 0; j < p->ncols(); ++j) s.setColumnStatus(j, unmapBasis(p->startCstat[j]));
    for (int i = 0; i < p->nrows(); ++i) s.setRowStatus(i, unmapBasis(p->startRstat[i]));
  } else if (hasValuesStart(p)) {
    p->valuesPass = startFromValues(p, s);
  }
}

// Moves every column whose reduced cost contradicts optimality off its bound
// and marks it superbasic; answers whether there was one.
bool nudgeNonOptimalColumns(ClpSimplex& s) {
  const double tol = std::max(1e-6, 10 * s.dualTolerance());
  const double dir = s.optimizationDirection();
  const double* lo = s.columnLower();
  const double* up = s.columnUpper();
  double* x = s.primalColumnSolution();
  const double* dj = s.dualColumnSolution();
  bool moved = false;
  for (int j = 0; j < s.numberColumns(); ++j) {
    double d = dj[j] * dir;
    double span = up[j] - lo[j];
    double step = span < 2 ? span / 2 : 1;
    bool atLower = x[j] <= lo[j] + 1e-9, atUpper = x[j] >= up[j] - 1e-9;
    if (atLower && !atUpper && d < -tol) {
      x[j] = lo[j] + step;
    } else if (atUpper && !atLower && d > tol) {
      x[j] = up[j] - step;
    } else if (!atLower && !atUpper && std::fabs(d) > tol) {
      // already inside: let the next pass move it
    } else {
      continue;
    }
    s.setColumnStatus(j, ClpSimplex::superBasic);
    moved = true;
  }
  return moved;
}

// Runs the chosen simplex flavour; returns the raw CLP status.
int runClp(ClpSimplex& s, int method, bool quad, bool valuesStart) {
  if (quad) {
    // The primal can stop at a bound where the quadratic part of the gradient
    // vanishes although the reduced cost says to move (x = 0 for
    // min x^2 - 4x over [0, 10]): restart from inside the bounds until the
    // reduced costs agree, and never report such a point as optimal.
    s.primal();
    for (int round = 0; s.status() == 0; ++round) {
      if (!nudgeNonOptimalColumns(s)) return 0;
      if (round == 5) return 4;
      s.primal(1);
    }
    return s.status();
  }
  if (valuesStart) {
    s.primal(1);
    return s.status();
  }
  switch (method) {
    case VRX_ALG_PRIMAL: s.primal(); break;
    case VRX_ALG_BARRIER: {
      ClpSolve opts;
      opts.setSolveType(ClpSolve::useBarrier);
      s.initialSolve(opts);
      break;
    }
    case VRX_ALG_SIFTING: {
      ClpSolve opts;
      opts.setSolveType(ClpSolve::usePrimalorSprint);
      s.initialSolve(opts);
      break;
    }
    default: s.dual(); break;
  }
  return s.status();
}

// Primal feasibility of the constraints alone, used to settle an unbounded-or-infeasible outcome.
int feasibilityOnly(Problem* p, bool fixInts) {
  ChannelHandler h(p->env, logLevel(p->env) == 0);
  ClpStop stop(p->env->terminate);
  ClpSimplex s;
  setupClp(p, s, h, stop, fixInts, false);
  std::vector<double> zero(p->ncols(), 0.0);
  for (int j = 0; j < p->ncols(); ++j) s.setObjectiveCoefficient(j, 0.0);
  s.primal();
  return s.status();  // 0 feasible, 1 infeasible, else unknown
}

int lpSolve(Problem* p, int method) {
  Env* e = p->env;
  bool fixInts = p->probType == VRXPROB_FIXEDMILP || p->probType == VRXPROB_FIXEDMIQP;
  bool quad = p->hasQuad();
  if (quad && !quadConvex(p))
    return fail(e, VRXERR_NOT_CONVEX, "The quadratic objective is not %s.", p->objSense == VRX_MAX ? "concave" : "convex");
  for (int j = 0; j < p->ncols(); ++j)
    if (p->ctype[j] == 'S' && p->ub[j] >= kInf && p->isMipType())
      return fail(e, VRXERR_BAD_ARGUMENT, "Semi-continuous column %d needs a finite upper bound.", j);
  if (!p->inds.empty() || !p->gcs.empty())
    return fail(e, VRXERR_NOT_FOR_MIP, "Indicator and general constraints need the MIP optimiser.");
  if (method == VRX_ALG_AUTOMATIC || method == VRX_ALG_NET || method == VRX_ALG_CONCURRENT) method = VRX_ALG_DUAL;
  if (quad) method = VRX_ALG_PRIMAL;

  Solution sol;
  sol.have = true;
  sol.method = method;
  if (terminated(e)) {
    sol.stat = VRX_STAT_ABORT_USER;
    p->sol = sol;
    return 0;
  }
  ChannelHandler h(e, logLevel(e) == 0);
  LpCtx lpctx;
  lpctx.env = e;
  lpctx.where = method == VRX_ALG_PRIMAL ? 1 : method == VRX_ALG_BARRIER ? 6 : 2;
  ClpStop stop(e->terminate, &lpctx);
  ClpSimplex s;
  setupClp(p, s, h, stop, fixInts, quad);
  const bool valuesStart = !quad && hasValuesStart(p) && p->valuesPass;
  int raw = runClp(s, method, quad, valuesStart);
  p->startX.clear();  // used once; the basis it led to is kept
  sol.itcnt = s.numberIterations();
  if (method == VRX_ALG_SIFTING) sol.siftitcnt = sol.itcnt;
  if (method == VRX_ALG_BARRIER) sol.baritcnt = sol.itcnt;
  int n = p->ncols(), m = p->nrows();
  bool keep = false;
  switch (raw) {
    case 0:
      sol.stat = VRX_STAT_OPTIMAL;
      keep = true;
      break;
    case 1:
      sol.stat = VRX_STAT_INFEASIBLE;
      break;
    case 2: {
      // dual infeasible: unbounded when the constraints admit a point
      if (e->intParam(VRXPARAM_ResolveAmbiguous)) {
        int f = feasibilityOnly(p, fixInts);
        sol.stat = f == 0 ? VRX_STAT_UNBOUNDED : f == 1 ? VRX_STAT_INFEASIBLE : VRX_STAT_INForUNBD;
      } else {
        sol.stat = VRX_STAT_INForUNBD;
      }
      break;
    }
    case 3:
      sol.stat = s.hitMaximumIterations() ? VRX_STAT_ABORT_IT_LIM : VRX_STAT_ABORT_TIME_LIM;
      keep = s.primalFeasible();
      break;
    case 5:
      sol.stat = VRX_STAT_ABORT_USER;
      keep = s.primalFeasible();
      break;
    default:
      return fail(e, VRXERR_SOLVER, "The simplex solver stopped with difficulties (status %d).", raw);
  }
  if (raw == 0 || keep || raw == 3 || raw == 5) {
    sol.x.assign(s.primalColumnSolution(), s.primalColumnSolution() + n);
    sol.ax.assign(s.primalRowSolution(), s.primalRowSolution() + m);
    sol.pi.assign(s.dualRowSolution(), s.dualRowSolution() + m);
    sol.dj.assign(s.dualColumnSolution(), s.dualColumnSolution() + n);
    sol.pfeas = raw == 0 || s.primalFeasible();
    sol.dfeas = raw == 0 || s.dualFeasible();
    sol.solnType = VRX_BASIC_SOLN;
    sol.cstat.resize(n);
    sol.rstat.resize(m);
    for (int j = 0; j < n; ++j) sol.cstat[j] = mapBasis(s.getColumnStatus(j));
    for (int i = 0; i < m; ++i) sol.rstat[i] = mapBasis(s.getRowStatus(i));
    activities(p, sol.x.data(), sol.ax);
    sol.obj = objOf(p, sol.x.data());
    sol.bestBound = sol.obj;
    if (!sol.pfeas && sol.stat != VRX_STAT_OPTIMAL) {
      // no usable point: keep the basis only
      sol.x.clear();
      sol.ax.clear();
      sol.pi.clear();
      sol.dj.clear();
    }
  }
  p->sol = sol;
  return 0;
}

class Objects {
 public:
  ~Objects() {
    for (OsiObject* o : list) delete o;
  }
  std::vector<OsiObject*> list;
};

bool hasDiscretePart(const Problem* p) {
  for (char t : p->ctype)
    if (t != 'C') return true;
  return !p->sos.empty() || !p->inds.empty() || !p->gcs.empty();
}

int lpSolve(Problem* p, int method);

// A quadratic problem typed mixed-integer without any discrete part is a QP:
// CLP solves it and the outcome is told in the MIP codes.
int quadAsMip(Problem* p) {
  int saved = p->probType;
  p->probType = VRXPROB_QP;
  int st = lpSolve(p, VRX_ALG_PRIMAL);
  p->probType = saved;
  if (st) return st;
  Solution& s = p->sol;
  bool has = !s.x.empty();
  switch (s.stat) {
    case VRX_STAT_OPTIMAL: s.stat = VRXMIP_OPTIMAL; break;
    case VRX_STAT_INFEASIBLE: s.stat = VRXMIP_INFEASIBLE; break;
    case VRX_STAT_UNBOUNDED: s.stat = VRXMIP_UNBOUNDED; break;
    case VRX_STAT_INForUNBD: s.stat = VRXMIP_INForUNBD; break;
    case VRX_STAT_ABORT_TIME_LIM: s.stat = has ? VRXMIP_TIME_LIM_FEAS : VRXMIP_TIME_LIM_INFEAS; break;
    case VRX_STAT_ABORT_USER: s.stat = has ? VRXMIP_ABORT_FEAS : VRXMIP_ABORT_INFEAS; break;
    default: s.stat = has ? VRXMIP_FAIL_FEAS : VRXMIP_FAIL_INFEAS; break;
  }
  return 0;
}

// Presolving rewrites the columns: only a run that needs none of them by their
// original number (callbacks, sets, semi-continuous columns, starts, priorities)
// may take it.
bool presolvable(const Problem* p, int ntot) {
  if (ntot != p->ncols() || !p->sos.empty() || !p->mipStarts.empty() || !p->priority.empty()) return false;
  for (int k = 0; k < CB_COUNT; ++k)
    if (k != CB_PROF && p->env->callbacks[k].fn) return false;
  for (char t : p->ctype)
    if (t == 'S' || t == 'N') return false;
  return true;
}

}  // namespace
// A point meets the bounds, the integrality and the rows of the problem.
bool meets(const Problem* p, const std::vector<double>& x) {
  const double tol = 1e-6;
  for (int j = 0; j < p->ncols(); ++j) {
    double v = x[j];
    if (v < p->lb[j] - tol * (1 + std::fabs(p->lb[j])) || v > p->ub[j] + tol * (1 + std::fabs(p->ub[j]))) return false;
    char t = p->ctype[j];
    if ((t == 'I' || t == 'B') && std::fabs(v - std::round(v)) > 1e-5) return false;
  }
  std::vector<double> ax;
  activities(p, x.data(), ax);
  for (int i = 0; i < p->nrows(); ++i) {
    double lo, hi;
    rowBounds(p, i, lo, hi);
    double slack = tol * (1 + std::fabs(ax[i]));
    if (ax[i] < lo - slack || ax[i] > hi + slack) return false;
  }
  return true;
}
namespace {

int mipSolve(Problem* p, bool presolve);

int mipSolve(Problem* p) { return mipSolve(p, true); }

int mipSolve(Problem* p, bool presolve) {
  Env* e = p->env;
  if (p->hasQuad() && !hasDiscretePart(p)) return quadAsMip(p);
  if (p->hasQuad())
    return fail(e, VRXERR_NOT_SUPPORTED, "Mixed-integer problems with a quadratic objective (type %d) are not supported.",
                p->probType);
  for (int j = 0; j < p->ncols(); ++j)
    if ((p->ctype[j] == 'S' || p->ctype[j] == 'N') && p->ub[j] >= kInf)
      return fail(e, VRXERR_BAD_ARGUMENT, "Semi-continuous column %d needs a finite upper bound.", j);
  Solution sol;
  sol.have = true;
  sol.isMip = true;
  sol.method = VRX_ALG_MIP;
  if (terminated(e)) {
    sol.stat = VRXMIP_ABORT_INFEAS;
    p->sol = sol;
    return 0;
  }
  int n = p->ncols();
  LpData d;
  buildData(p, d, false);
  Linearised lin;
  if (int st = linearise(p, lin)) return st;
  int ntot = n + (int)lin.lb.size();
  for (std::size_t k = 0; k < lin.lb.size(); ++k) {
    d.clb.push_back(toCoin(lin.lb[k]));
    d.cub.push_back(toCoin(lin.ub[k]));
    d.obj.push_back(0.0);
  }
  for (std::size_t r = 0; r < lin.rows.size(); ++r) {
    for (auto& [j, v] : lin.rows[r]) {
      d.index.push_back(j);
      d.value.push_back(v);
    }
    d.start.push_back((CoinBigIndex)d.index.size());
    d.rlb.push_back(toCoin(lin.rlo[r]));
    d.rub.push_back(toCoin(lin.rhi[r]));
  }
  ColMatrix cm;
  toColumns(d, ntot, cm);
  OsiClpSolverInterface osi;
  ChannelHandler h(e, logLevel(e, true) == 0);
  osi.passInMessageHandler(&h);
  osi.messageHandler()->setLogLevel(logLevel(e, true));
  osi.loadProblem(ntot, (int)d.rlb.size(), cm.start.data(), cm.index.data(), cm.value.data(), d.clb.data(),
                  d.cub.data(), d.obj.data(), d.rlb.data(), d.rub.data());
  osi.setObjSense(p->objSense == VRX_MAX ? -1.0 : 1.0);
  for (int j = 0; j < n; ++j) {
    char t = p->ctype[j];
    if (t == 'I' || t == 'B' || t == 'N') osi.setInteger(j);
    if (t == 'B') {
      osi.setColLower(j, std::max(d.clb[j], 0.0));
      osi.setColUpper(j, std::min(d.cub[j], 1.0));
    }
  }
  for (std::size_t k = 0; k < lin.integer.size(); ++k)
    if (lin.integer[k]) osi.setInteger(n + (int)k);
  ClpStop clpStop(e->terminate);
  osi.getModelPtr()->passInEventHandler(&clpStop);

  // Presolve with CBC's integer preprocessing; its answer is carried back to
  // the original columns. An infeasible verdict is left to the plain search.
  CglPreProcess pre;
  OsiSolverInterface* reduced = nullptr;
  if (presolve && e->intParam(VRXPARAM_PreInd) && presolvable(p, ntot) && !terminated(e)) {
    pre.passInMessageHandler(&h);
    reduced = pre.preProcess(osi, false, 5);
  }
  CbcModel model(reduced ? *reduced : osi);
  model.passInMessageHandler(&h);
  model.setLogLevel(logLevel(e, true));
  CbcCtx ctx;
  ctx.env = e;
  ctx.p = p;
  CbcStop cbcStop(&ctx);
  model.passInEventHandler(&cbcStop);
  ctx.main = &model;

  double tl = e->dblParam(VRXPARAM_TimeLimit);
  if (tl < 1e74) model.setMaximumSeconds(tl);
  int64_t nodes = e->intParam(VRXPARAM_MIP_Limits_Nodes);
  if (nodes < 2000000000) model.setMaximumNodes((int)nodes);
  int64_t sols = e->intParam(VRXPARAM_MIP_Limits_Solutions);
  if (sols < 2000000000) model.setMaximumSolutions((int)sols);
  model.setAllowableGap(e->dblParam(VRXPARAM_MIP_Tolerances_AbsMIPGap));
  model.setAllowableFractionGap(e->dblParam(VRXPARAM_MIP_Tolerances_MIPGap));
  model.setIntegerTolerance(std::max(1e-9, e->dblParam(VRXPARAM_MIP_Tolerances_Integrality)));
  model.setRandomSeed((int)e->intParam(VRXPARAM_RandomSeed));
  int threads = VRXEgetmaxthreads(reinterpret_cast<vrxenv*>(e));
  if (threads > 1) model.setNumberThreads(threads);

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
  // Cuts pay at the root; in the tree only probing is left to decide for itself
  // (measured on job shops, assignment, sets and blends: the nodes go faster).
  // Cut passes: -1 none, 0 CBC's own count, n at most n passes at the root.
  const int rootOnly = -99;
  const int64_t cutPasses = e->intParam(VRXPARAM_MIP_Limits_CutPasses);
  if (e->intParam(VRXPARAM_MIP_Strategy_Probe)) model.addCutGenerator(&probing, -1, "Probing");
  if (cutPasses >= 0) {
    model.addCutGenerator(&gomory, rootOnly, "Gomory");
    model.addCutGenerator(&knapsack, rootOnly, "Knapsack");
    model.addCutGenerator(&clique, rootOnly, "Clique");
    model.addCutGenerator(&mir, rootOnly, "MixedIntegerRounding2");
    model.addCutGenerator(&flow, rootOnly, "FlowCover");
  }
  if (cutPasses > 0) model.setMaximumCutPassesAtRoot((int)std::min<int64_t>(cutPasses, 1000000));
  // Heuristics: -1 none; any other frequency keeps CBC's own schedule.
  CbcRounding rounding(model);
  CbcHeuristicFPump pump(model);
  CbcHeuristicLocal local(model);
  CbcHeuristicRINS rins(model);
  if (e->intParam(VRXPARAM_MIP_Strategy_HeuristicFreq) >= 0) {
    model.addHeuristic(&rounding);
    model.addHeuristic(&pump);
    model.addHeuristic(&local);
    model.addHeuristic(&rins);
  }
  model.setMaximumSavedSolutions(20);  // they fill the solution pool

  // special structures: SOS, semi-continuous and semi-integer columns
  model.findIntegers(false);
  Objects objs;
  for (std::size_t k = 0; k < p->sos.size(); ++k) {
    const Sos& s = p->sos[k];
    if (s.idx.empty()) continue;
    objs.list.push_back(new CbcSOS(&model, (int)s.idx.size(), s.idx.data(), s.wt.data(), (int)k, s.type == '1' ? 1 : 2));
  }
  for (std::size_t k = 0; k < lin.sos.size(); ++k) {
    const Sos& s = lin.sos[k];
    objs.list.push_back(new CbcSOS(&model, (int)s.idx.size(), s.idx.data(), s.wt.data(), (int)(p->sos.size() + k),
                                   s.type == '1' ? 1 : 2));
  }
  for (int j = 0; j < n; ++j) {
    char t = p->ctype[j];
    if (t != 'S' && t != 'N') continue;
    double l = p->lb[j], u = p->ub[j];
    if (l <= 0) continue;  // {0} with [l,u] is just [min(l,0),u]
    if (l > u) {  // nothing above the threshold: the column can only be 0
      model.solver()->setColLower(j, 0.0);
      model.solver()->setColUpper(j, 0.0);
      continue;
    }
    if (t == 'S') {
      double pts[4] = {0, 0, l, u};
      objs.list.push_back(new CbcLotsize(&model, j, 2, pts, true));
    } else {
      // semi-integer: 0 or an integer in [l,u]
      std::vector<double> pts{0};
      for (double v = std::ceil(l - 1e-9); v <= u + 1e-9 && pts.size() < 100000; v += 1) pts.push_back(v);
      if (pts.size() >= 100000)
        return fail(e, VRXERR_BAD_ARGUMENT, "Semi-integer column %d has too wide a range.", j);
      if (pts.size() == 1) {  // no integer above the threshold: the column can only be 0
        model.solver()->setColLower(j, 0.0);
        model.solver()->setColUpper(j, 0.0);
        continue;
      }
      objs.list.push_back(new CbcLotsize(&model, j, (int)pts.size(), pts.data(), false));
    }
  }
  if (!objs.list.empty()) model.addObjects((int)objs.list.size(), objs.list.data());
  if (!p->priority.empty()) {
    // higher priority first: CBC branches on lower numbers first
    int maxp = *std::max_element(p->priority.begin(), p->priority.end());
    for (int k = 0; k < model.numberObjects(); ++k) {
      auto* si = dynamic_cast<CbcSimpleInteger*>(model.modifiableObject(k));
      if (si && si->columnNumber() < (int)p->priority.size())
        si->setPriority(1 + maxp - p->priority[si->columnNumber()]);
    }
  }
  // a complete, feasible MIP start becomes the first incumbent
  for (const MipStart& ms : p->mipStarts) {
    if ((int)ms.idx.size() != n) continue;
    if (ntot != n) break;  // hidden columns would need values of their own
    std::vector<double> x(n, 0.0);
    for (std::size_t k = 0; k < ms.idx.size(); ++k) x[ms.idx[k]] = ms.val[k];
    model.setBestSolution(x.data(), n, objOf(p, x.data()) * (p->objSense == VRX_MAX ? -1 : 1), true);
  }

  profile(e, 0);
  profile(e, 2);
  model.initialSolve();
  profile(e, 3);
  // A start is an incumbent: a relaxation cut off by it proves the start optimal.
  bool startOptimal = false;
  if (!model.solver()->isProvenOptimal() && !ctx.stopped && !terminated(e)) {
    // LP relaxation failed: settle it without branching
    const OsiSolverInterface* sv = model.solver();
    if (sv->isProvenPrimalInfeasible() && model.bestSolution()) {
      startOptimal = true;
    } else if (sv->isProvenPrimalInfeasible()) {
      sol.stat = VRXMIP_INFEASIBLE;
      p->sol = sol;
      profile(e, 1);
      return 0;
    }
    if (sv->isProvenDualInfeasible()) {
      // sets and semi-continuous columns are not in the relaxation: its ray proves nothing then
      int f = e->intParam(VRXPARAM_ResolveAmbiguous) && objs.list.empty() ? -1 : 2;
      if (f == -1) {
        // feasible integer point with an unbounded relaxation: unbounded
        Problem copy = *p;
        std::fill(copy.obj.begin(), copy.obj.end(), 0.0);
        copy.qcols.clear();
        copy.sol = Solution();
        copy.mipStarts.clear();
        int st = mipSolve(&copy);
        if (st) return st;
        int cs = copy.sol.stat;
        f = (cs == VRXMIP_OPTIMAL || cs == VRXMIP_OPTIMAL_TOL) ? 0 : cs == VRXMIP_INFEASIBLE ? 1 : 2;
      }
      sol.stat = f == 0 ? VRXMIP_UNBOUNDED : f == 1 ? VRXMIP_INFEASIBLE : VRXMIP_INForUNBD;
      p->sol = sol;
      profile(e, 1);
      return 0;
    }
  }
  if (!ctx.stopped && !terminated(e) && !startOptimal) {
    profile(e, 12);
    model.branchAndBound();
    profile(e, 13);
  }
  profile(e, 1);

  const double* best = model.bestSolution();
  std::vector<double> orig;  // the best point in the original columns
  double shift = 0;           // original objective less the reduced one
  std::vector<int> kept;      // original number of each reduced column
  if (reduced && best) {
    const int* oc = pre.originalColumns();
    kept.assign(oc, oc + model.solver()->getNumCols());
    model.solver()->setColSolution(best);
    pre.postProcess(*model.solver(), 0);
    orig.assign(osi.getColSolution(), osi.getColSolution() + n);
    for (int j = 0; j < n; ++j) {
      char t = p->ctype[j];
      if (t == 'I' || t == 'B') orig[j] = std::round(orig[j]);
    }
    if (!meets(p, orig)) {
      // the point did not survive the way back: search the original columns
      p->sol = Solution();
      return mipSolve(p, false);
    }
    best = orig.data();
    shift = objOf(p, best) - p->objOffset - model.getObjValue();
  }
  bool have = best != nullptr;
  int st = model.status(), sec = model.secondaryStatus();
  sol.nodecnt = model.getNodeCount();
  sol.mipitcnt = model.getIterationCount();
  sol.itcnt = sol.mipitcnt;
  sol.nodeleft = model.tree() ? model.tree()->size() : 0;
  double bound = model.getBestPossibleObjValue();
  if (startOptimal && have) {
    sol.stat = VRXMIP_OPTIMAL;
    bound = model.getObjValue();
  } else if (ctx.stopped || terminated(e)) {
    sol.stat = have ? VRXMIP_ABORT_FEAS : VRXMIP_ABORT_INFEAS;
  } else if (st == 0) {
    if (model.isProvenInfeasible() && !have) {
      sol.stat = VRXMIP_INFEASIBLE;
    } else if (have) {
      double obj = model.getObjValue();
      double gap = std::fabs(obj - bound);
      sol.stat = gap <= 1e-9 * std::max(1.0, std::fabs(obj)) ? VRXMIP_OPTIMAL : VRXMIP_OPTIMAL_TOL;
    } else {
      sol.stat = VRXMIP_INFEASIBLE;
    }
  } else if (st == 1) {
    switch (sec) {
      case 2: sol.stat = VRXMIP_OPTIMAL_TOL; break;
      case 3: sol.stat = have ? VRXMIP_NODE_LIM_FEAS : VRXMIP_NODE_LIM_INFEAS; break;
      case 4: sol.stat = have ? VRXMIP_TIME_LIM_FEAS : VRXMIP_TIME_LIM_INFEAS; break;
      case 5: sol.stat = have ? VRXMIP_ABORT_FEAS : VRXMIP_ABORT_INFEAS; break;
      case 6: sol.stat = VRXMIP_SOL_LIM; break;
      case 7: sol.stat = VRXMIP_INForUNBD; break;
      default: sol.stat = have ? VRXMIP_FAIL_FEAS : VRXMIP_FAIL_INFEAS; break;
    }
  } else {
    sol.stat = have ? VRXMIP_FAIL_FEAS : VRXMIP_FAIL_INFEAS;
  }
  if (have) {
    sol.x.assign(best, best + n);
    for (int j = 0; j < n; ++j) {
      char t = p->ctype[j];
      if (t == 'I' || t == 'B' || t == 'N') sol.x[j] = std::round(sol.x[j]);
    }
    activities(p, sol.x.data(), sol.ax);
    sol.obj = objOf(p, sol.x.data());
    sol.pfeas = 1;
    sol.solnType = VRX_PRIMAL_SOLN;
    sol.nodeint = 1;
  }
  sol.bestBound = std::isfinite(bound) && std::fabs(bound) < 1e50 ? bound + p->objOffset + shift
                  : (p->objSense == VRX_MAX ? kInf : -kInf);
  if (have && (sol.stat == VRXMIP_OPTIMAL)) sol.bestBound = sol.obj;
  // Cuts the generators added, by family.
  sol.cuts.assign(22, 0);
  for (int g = 0; g < model.numberCutGenerators(); ++g) {
    const CbcCutGenerator* gen = model.cutGenerator(g);
    const char* name = gen->cutGeneratorName();
    int type = -1;
    if (!std::strcmp(name, "Knapsack")) type = VRX_CUT_COVER;
    else if (!std::strcmp(name, "FlowCover")) type = VRX_CUT_FLOWCOVER;
    else if (!std::strcmp(name, "Clique")) type = VRX_CUT_CLIQUE;
    else if (!std::strcmp(name, "Gomory")) type = VRX_CUT_FRAC;
    else if (!std::strcmp(name, "MixedIntegerRounding2")) type = VRX_CUT_MIR;
    else if (!std::strcmp(name, "Probing")) type = VRX_CUT_IMPLBD;
    if (type >= 0) sol.cuts[type] += gen->numberCutsInTotal();
  }
  p->sol = sol;
  p->pool.clear();
  if (have) {
    admitToPool(p, PoolSolution{sol.x, sol.obj});
    for (int k = 0; k < model.numberSavedSolutions(); ++k) {
      const double* xs = model.savedSolution(k);
      if (!xs) continue;
      PoolSolution ps{reduced ? sol.x : std::vector<double>(xs, xs + n), 0};
      if (reduced) {
        // kept columns take the saved values, the others the best point's
        for (std::size_t c = 0; c < kept.size(); ++c)
          if (kept[c] >= 0 && kept[c] < n) ps.x[kept[c]] = xs[c];
      }
      for (int j = 0; j < n; ++j) {
        char t = p->ctype[j];
        if (t == 'I' || t == 'B' || t == 'N') ps.x[j] = std::round(ps.x[j]);
      }
      if (reduced && !meets(p, ps.x)) continue;
      ps.obj = objOf(p, ps.x.data());
      admitToPool(p, std::move(ps));
    }
    // Solutions the search found that its store of saved solutions let go.
    p->sol.poolReplaced +=
        std::max<int64_t>(0, (int64_t)model.getSolutionCount() - (int64_t)model.numberSavedSolutions());
  }
  if (ctx.cbStatus) return fail(e, ctx.cbStatus, "A callback failed; the optimisation stopped.");
  return 0;
}

// A row no activity can meet (>= +inf, <= -inf) or a column left no value:
// CLP asserts on such bounds, and the answer needs no optimiser.
bool unmeetable(const Problem* p) {
  for (int i = 0; i < p->nrows(); ++i) {
    double lo, hi;
    rowBounds(p, i, lo, hi);
    if (lo >= COIN_DBL_MAX || hi <= -COIN_DBL_MAX) return true;
  }
  for (int j = 0; j < p->ncols(); ++j)
    if (p->lb[j] >= kInf || p->ub[j] <= -kInf) return true;
  return false;
}

int optimize(vrxenv* env, vrxlp* lp, int method, bool mip) {
  CHECK_LP();
  Problem* p = P(lp);
  Env* e = p->env;
  if (!p->nodeCopy && unservedCallback(e, mip))
    return fail(e, VRXERR_NOT_AVAILABLE,
                "Optimisation with branch, node, cut, heuristic, solve, network or tuning callbacks registered is not "
                "available in this version of the library.");
  p->sol = Solution();
  p->pool.clear();
  if (p->probType != VRXPROB_QCP && p->probType != VRXPROB_MIQCP && unmeetable(p)) {
    bool mipRun = mip && (p->probType == VRXPROB_MILP || p->probType == VRXPROB_MIQP);
    p->sol.have = true;
    p->sol.isMip = mipRun;
    p->sol.stat = mipRun ? VRXMIP_INFEASIBLE : VRX_STAT_INFEASIBLE;
    return 0;
  }
  try {
    switch (p->probType) {
      case VRXPROB_QCP:
        return qcpSolve(p, false);
      case VRXPROB_MIQCP:
        if (mip) return qcpSolve(p, true);
        return fail(e, VRXERR_NOT_FOR_MIP, "Use the MIP optimiser for a mixed-integer problem.");
      case VRXPROB_MIQP:
        if (mip) {
          int st = bnbWanted(p) ? bnbSolve(p) : mipSolve(p);
          e->detTicks += 1.0 + (double)p->sol.itcnt + 10.0 * (double)p->sol.nodecnt;
          return st;
        }
        return fail(e, VRXERR_NOT_FOR_MIP, "Use the MIP optimiser for a mixed-integer problem.");
      case VRXPROB_MILP:
        if (mip) {
          int st = bnbWanted(p) ? bnbSolve(p) : mipSolve(p);
          e->detTicks += 1.0 + (double)p->sol.itcnt + 10.0 * (double)p->sol.nodecnt;
          return st;
        }
        return fail(e, VRXERR_NOT_FOR_MIP, "Use the MIP optimiser for a mixed-integer problem.");
      default: break;
    }
    if (method < 0) method = (int)e->intParam(p->hasQuad() ? VRXPARAM_QPMethod : VRXPARAM_LPMethod);
    int st = lpSolve(p, method);
    e->detTicks += 1.0 + (double)p->sol.itcnt;
    return st;
  } catch (const CoinError& ce) {
    p->sol = Solution();
    return fail(e, VRXERR_SOLVER, "Solver failure in %s: %s", ce.methodName().c_str(), ce.message().c_str());
  } catch (const std::bad_alloc&) {
    p->sol = Solution();
    return fail(e, VRXERR_NO_MEMORY, "Out of memory during optimisation.");
  }
}

int needSolution(Problem* p) {
  if (!p->sol.have || p->sol.x.empty()) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  return 0;
}

int colRange(Problem* p, int b, int e) {
  if (b < 0 || e >= p->ncols() || b > e + 1)
    return fail(p->env, VRXERR_COL_INDEX_RANGE, "Column range %d..%d outside 0..%d.", b, e, p->ncols() - 1);
  return 0;
}
int rowRange(Problem* p, int b, int e) {
  if (b < 0 || e >= p->nrows() || b > e + 1)
    return fail(p->env, VRXERR_ROW_INDEX_RANGE, "Row range %d..%d outside 0..%d.", b, e, p->nrows() - 1);
  return 0;
}

}  // namespace
double rowViolation(const Problem* p, int i, double ax) {
  double lo, hi;
  rowBounds(p, i, lo, hi);
  if (ax < lo) return lo - ax;
  if (ax > hi) return hi - ax;  // negative above the upper end
  return 0;
}
}  // namespace vrx

using namespace vrx;

extern "C" {

int VRXLlpopt(vrxenv* env, vrxlp* lp) { return optimize(env, lp, -1, false); }
int VRXLprimopt(vrxenv* env, vrxlp* lp) { return optimize(env, lp, VRX_ALG_PRIMAL, false); }
int VRXLdualopt(vrxenv* env, vrxlp* lp) { return optimize(env, lp, VRX_ALG_DUAL, false); }
int VRXLbaropt(vrxenv* env, vrxlp* lp) { return optimize(env, lp, VRX_ALG_BARRIER, false); }
int VRXLqpopt(vrxenv* env, vrxlp* lp) { return optimize(env, lp, -1, false); }
int VRXLhybbaropt(vrxenv* env, vrxlp* lp, int method) {
  if (lp && P(lp)->probType == VRXPROB_QCP) return optimize(env, lp, -1, false);
  return optimize(env, lp, VRX_ALG_BARRIER, false);
}
int VRXLhybnetopt(vrxenv* env, vrxlp* lp, int method) { return optimize(env, lp, VRX_ALG_DUAL, false); }
int VRXLmipopt(vrxenv* env, vrxlp* lp) { return optimize(env, lp, -1, true); }
int VRXmipopt(vrxenv* env, vrxlp* lp) { return VRXLmipopt(env, lp); }

int VRXLgetcallbackinfo(vrxenv* env, void* cbdata, int wherefrom, int which, void* result) {
  if (!env || E(env)->head.magic != VRX_ENV_MAGIC) return VRXERR_NO_ENVIRONMENT;
  if (!cbdata || !result) return VRXERR_NULL_POINTER;
  if (*static_cast<int*>(cbdata) == 1) {
    LpCtx* lc = static_cast<LpCtx*>(cbdata);
    if (!lc->model) return fail(E(env), VRXERR_BAD_ARGUMENT, "No run is in progress.");
    switch (which) {
      case 7: *static_cast<int*>(result) = lc->model->numberIterations(); return 0;
      case 1: *static_cast<double*>(result) = lc->model->objectiveValue(); return 0;
      case 3: *static_cast<double*>(result) = lc->model->sumPrimalInfeasibilities(); return 0;
      case 4: *static_cast<double*>(result) = lc->model->sumDualInfeasibilities(); return 0;
      case 5: *static_cast<int*>(result) = lc->model->numberPrimalInfeasibilities() == 0; return 0;
      case 6: *static_cast<int*>(result) = lc->model->numberDualInfeasibilities() == 0; return 0;
      default:
        return fail(E(env), VRXERR_NOT_AVAILABLE, "Callback information %d is not available in this version of the library.", which);
    }
  }
  if (isBnbCtx(cbdata)) return bnbInfo(cbdata, which, result);
  CbcCtx* ctx = static_cast<CbcCtx*>(cbdata);
  CbcModel* m = ctx->model;
  if (!m) return fail(E(env), VRXERR_BAD_ARGUMENT, "No run is in progress.");
  double off = ctx->p->objOffset;
  bool has = m->bestSolution() != nullptr && m->getSolutionCount() > 0;
  double sense = ctx->p->objSense == VRX_MAX ? -1.0 : 1.0;
  // during the search CBC minimises the negated objective of a maximisation: turn its values back
  double flip = ctx->p->objSense == VRX_MAX && m->solver()->getObjSense() > 0 ? -1.0 : 1.0;
  switch (which) {
    case 101: *static_cast<double*>(result) = has ? flip * m->getObjValue() + off : sense * kInf; return 0;
    case 102: {
      double b = flip * m->getBestPossibleObjValue();
      *static_cast<double*>(result) = std::fabs(b) < 1e50 ? b + off : -sense * kInf;
      return 0;
    }
    case 106: *static_cast<double*>(result) = m->getCutoff() * sense + off; return 0;
    case 109: *static_cast<int*>(result) = has ? 1 : 0; return 0;
    case 123: *static_cast<int*>(result) = 0; return 0;
    case 125: {
      double o = m->getObjValue(), b = m->getBestPossibleObjValue();
      *static_cast<double*>(result) = has ? std::fabs(o - b) / (1e-10 + std::fabs(flip * o + off)) : kInf;
      return 0;
    }
    case 140: *static_cast<vrxlong*>(result) = m->getNodeCount(); return 0;
    case 141: *static_cast<vrxlong*>(result) = m->tree() ? m->tree()->size() : 0; return 0;
    case 142: *static_cast<vrxlong*>(result) = m->getIterationCount(); return 0;
    default:
      return fail(E(env), VRXERR_NOT_AVAILABLE, "Callback information %d is not available in this version of the library.", which);
  }
}
int VRXgetcallbackinfo(vrxenv* env, void* cbdata, int wherefrom, int which, void* result) {
  return VRXLgetcallbackinfo(env, cbdata, wherefrom, which, result);
}

int VRXLgetcallbackincumbent(vrxenv* env, void* cbdata, int wherefrom, double* x, int begin, int end) {
  if (!env || E(env)->head.magic != VRX_ENV_MAGIC) return VRXERR_NO_ENVIRONMENT;
  if (!cbdata || !x) return VRXERR_NULL_POINTER;
  if (isBnbCtx(cbdata)) return bnbIncumbent(cbdata, x, begin, end);
  if (*static_cast<int*>(cbdata) != 2) return fail(E(env), VRXERR_BAD_ARGUMENT, "Not a MIP callback.");
  CbcCtx* ctx = static_cast<CbcCtx*>(cbdata);
  CbcModel* m = ctx->model;
  int n = ctx->p->ncols();
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(E(env), VRXERR_COL_INDEX_RANGE, "Column range %d..%d outside 0..%d.", begin, end, n - 1);
  if (!m || !m->bestSolution() || m->getSolutionCount() == 0) return fail(E(env), VRXERR_NO_SOLN, "No incumbent exists.");
  std::copy(m->bestSolution() + begin, m->bestSolution() + end + 1, x);
  return 0;
}

// ---- sensitivity: ranges over which the optimal basis of an LP stays optimal ----

namespace vrx {
namespace {

double fromCoin(double v) {
  if (v >= 1e30) return kInf;
  if (v <= -1e30) return -kInf;
  return v;
}

// The optimal basis again, in a simplex object that can range it.
int rangingModel(Problem* p, ClpSimplex& s, ChannelHandler& h, ClpStop& stop) {
  const Solution& sol = p->sol;
  if (!sol.have || sol.x.empty()) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  if (sol.isMip) return fail(p->env, VRXERR_NOT_FOR_MIP, "Sensitivity ranges are not available for a mixed-integer problem.");
  if (p->hasQuad()) return fail(p->env, VRXERR_NOT_FOR_QP, "Sensitivity ranges are not available for a quadratic problem.");
  if (sol.stat != VRX_STAT_OPTIMAL || sol.cstat.empty())
    return fail(p->env, VRXERR_NO_BASIS, "Sensitivity ranges need an optimal basis.");
  bool fixInts = p->probType == VRXPROB_FIXEDMILP;
  setupClp(p, s, h, stop, fixInts, false);
  for (int j = 0; j < p->ncols(); ++j) s.setColumnStatus(j, unmapBasis(sol.cstat[j]));
  for (int i = 0; i < p->nrows(); ++i) s.setRowStatus(i, unmapBasis(sol.rstat[i]));
  s.dual();
  if (s.status() != 0) return fail(p->env, VRXERR_SOLVER, "The optimal basis could not be restored for ranging.");
  // The ranges come out short by the dual tolerance: ranging on the restored
  // basis uses the tightest one CLP takes.
  s.setDualTolerance(1e-10);
  return 0;
}

// CLP's primal ranging of k variables of its numbering from `first` (columns,
// then rows after the last column) on the restored optimal basis.
int primalRanges(Problem* p, int first, int k, std::vector<double>& inc, std::vector<double>& dec) {
  ChannelHandler h(p->env, logLevel(p->env) == 0);
  ClpStop stop(nullptr);
  ClpSimplex s;
  if (int st = rangingModel(p, s, h, stop)) return st;
  if (k <= 0) return 0;
  std::vector<int> which(k), si(k), sd(k);
  inc.assign(k, 0);
  dec.assign(k, 0);
  for (int t = 0; t < k; ++t) which[t] = first + t;
  s.primalRanging(k, which.data(), inc.data(), si.data(), dec.data(), sd.data());
  return 0;
}

}  // namespace
}  // namespace vrx

extern "C" {

int VRXLobjsa(vrxenv* env, vrxlp* lp, int begin, int end, double* lower, double* upper) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = colRange(p, begin, end)) return st;
  ChannelHandler h(p->env, logLevel(p->env) == 0);
  ClpStop stop(nullptr);
  ClpSimplex s;
  if (int st = rangingModel(p, s, h, stop)) return st;
  int k = end - begin + 1;
  if (k <= 0) return 0;
  std::vector<int> which(k), si(k), sd(k);
  std::vector<double> inc(k), dec(k);
  for (int t = 0; t < k; ++t) which[t] = begin + t;
  s.dualRanging(k, which.data(), inc.data(), si.data(), dec.data(), sd.data());
  for (int t = 0; t < k; ++t) {
    double c = p->obj[begin + t];
    if (lower) lower[t] = dec[t] >= 1e30 ? -kInf : c - dec[t];
    if (upper) upper[t] = inc[t] >= 1e30 ? kInf : c + inc[t];
  }
  return 0;
}

// A direction along which the objective improves without end, checked before it is handed out.
int VRXLgetray(vrxenv* env, vrxlp* lp, double* z) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!z) return VRXERR_NULL_POINTER;
  if (!p->sol.have || p->sol.isMip || p->sol.stat != VRX_STAT_UNBOUNDED)
    return fail(p->env, VRXERR_NOT_UNBOUNDED, "No unbounded direction: the last LP run did not end unbounded.");
  ChannelHandler h(p->env, logLevel(p->env) == 0);
  ClpStop stop(nullptr);
  ClpSimplex s;
  setupClp(p, s, h, stop, p->probType == VRXPROB_FIXEDMILP, false);
  s.primal();
  double* ray = s.status() == 2 ? s.unboundedRay() : nullptr;
  if (!ray) return fail(p->env, VRXERR_SOLVER, "The simplex solver gave no unbounded direction.");
  int n = p->ncols();
  std::vector<double> d(ray, ray + n);
  delete[] ray;
  double gain = 0;
  for (int j = 0; j < n; ++j) gain += p->obj[j] * d[j];
  if (p->objSense == VRX_MAX ? gain < 0 : gain > 0)
    for (double& v : d) v = -v;
  // the direction must keep every row and bound: a'z on the right side of each row
  std::vector<double> az;
  activities(p, d.data(), az);
  double scale = 0;
  for (double v : d) scale = std::max(scale, std::fabs(v));
  double tol = 1e-7 * std::max(1.0, scale);
  bool ok = scale > 0;
  for (int i = 0; i < p->nrows() && ok; ++i) {
    char sn = p->sense[i];
    if (sn == 'L') ok = az[i] <= tol;
    else if (sn == 'G') ok = az[i] >= -tol;
    else ok = std::fabs(az[i]) <= tol;  // equality and range rows are bounded both ways
  }
  for (int j = 0; j < n && ok; ++j) {
    if (d[j] > tol) ok = p->ub[j] >= kInf;
    if (d[j] < -tol) ok = p->lb[j] <= -kInf;
  }
  if (!ok) return fail(p->env, VRXERR_SOLVER, "The unbounded direction of the simplex solver did not check out.");
  std::copy(d.begin(), d.end(), z);
  return 0;
}

// Row multipliers y proving infeasibility: with y_i > 0 taking row i's lower end and y_i < 0 its
// upper end, y'Ax is at least L over the rows and at most U over the column bounds; proof = L - U > 0.
int VRXLdualfarkas(vrxenv* env, vrxlp* lp, double* y, double* proof) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!y) return VRXERR_NULL_POINTER;
  if (!p->sol.have || p->sol.isMip || p->sol.stat != VRX_STAT_INFEASIBLE)
    return fail(p->env, VRXERR_NOT_AVAILABLE, "No infeasibility proof: the last LP run did not end infeasible.");
  ChannelHandler h(p->env, logLevel(p->env) == 0);
  ClpStop stop(nullptr);
  ClpSimplex s;
  setupClp(p, s, h, stop, p->probType == VRXPROB_FIXEDMILP, false);
  s.dual();
  double* ray = s.status() == 1 ? s.infeasibilityRay() : nullptr;
  if (!ray) return fail(p->env, VRXERR_SOLVER, "The simplex solver gave no infeasibility proof.");
  int m = p->nrows(), n = p->ncols();
  std::vector<double> r(ray, ray + m);
  delete[] ray;
  auto measure = [&](double sign, double& out) {
    double L = 0;
    std::vector<double> aty(n, 0.0);
    for (int i = 0; i < m; ++i) {
      double v = sign * r[i];
      if (v == 0) continue;
      double lo, hi;
      rowBounds(p, i, lo, hi);
      double end = v > 0 ? lo : hi;
      if (std::fabs(end) >= 1e30) return false;
      L += v * end;
      const SparseVec& row = p->rows[i];
      for (std::size_t k = 0; k < row.idx.size(); ++k) aty[row.idx[k]] += v * row.val[k];
    }
    double U = 0;
    for (int j = 0; j < n; ++j) {
      if (aty[j] == 0) continue;
      double b = aty[j] > 0 ? p->ub[j] : p->lb[j];
      if (std::fabs(b) >= kInf) return false;
      U += aty[j] * b;
    }
    out = L - U;
    return out > 1e-9 * (1 + std::fabs(L) + std::fabs(U));
  };
  double pr = 0;
  double sign = 1;
  if (!measure(1, pr)) {
    sign = -1;
    if (!measure(-1, pr)) return fail(p->env, VRXERR_SOLVER, "The infeasibility proof of the simplex solver did not check out.");
  }
  for (int i = 0; i < m; ++i) y[i] = sign * r[i];
  if (proof) *proof = pr;
  return 0;
}

// For each column: the objective after a limited dual simplex with its upper bound
// moved down to the floor of its value, and with its lower bound moved up to the ceiling.
// A branch found infeasible gets the worst objective (+inf minimising, -inf maximising).
int VRXLstrongbranch(vrxenv* env, vrxlp* lp, const int* indices, int cnt, double* downobj, double* upobj,
                     vrxlong itlim) {
  CHECK_LP();
  Problem* p = P(lp);
  if (cnt < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count.");
  if (cnt > 0 && (!indices || !downobj || !upobj)) return VRXERR_NULL_POINTER;
  for (int k = 0; k < cnt; ++k)
    if (indices[k] < 0 || indices[k] >= p->ncols())
      return fail(p->env, VRXERR_COL_INDEX_RANGE, "Column index %d outside 0..%d.", indices[k], p->ncols() - 1);
  if (!p->sol.have || p->sol.isMip || p->sol.stat != VRX_STAT_OPTIMAL || p->sol.cstat.empty())
    return fail(p->env, VRXERR_NO_BASIS, "Strong branching needs an optimal LP basis.");
  if (p->hasQuad()) return fail(p->env, VRXERR_NOT_FOR_QP, "Strong branching is not available for a quadratic problem.");
  double worst = p->objSense == VRX_MAX ? -kInf : kInf;
  for (int k = 0; k < cnt; ++k) {
    int j = indices[k];
    double x = p->sol.x[j];
    for (int side = 0; side < 2; ++side) {
      ChannelHandler h(p->env, logLevel(p->env) == 0);
      ClpStop stop(p->env->terminate);
      ClpSimplex s;
      setupClp(p, s, h, stop, p->probType == VRXPROB_FIXEDMILP, false);
      for (int c = 0; c < p->ncols(); ++c) s.setColumnStatus(c, unmapBasis(p->sol.cstat[c]));
      for (int i = 0; i < p->nrows(); ++i) s.setRowStatus(i, unmapBasis(p->sol.rstat[i]));
      if (side == 0) s.setColumnUpper(j, std::floor(x));
      else s.setColumnLower(j, std::ceil(x));
      if (itlim >= 0 && itlim < 2000000000) s.setMaximumIterations((int)itlim);
      s.dual();
      double v;
      if (s.status() == 1) {
        v = worst;
      } else {
        std::vector<double> xs(s.primalColumnSolution(), s.primalColumnSolution() + p->ncols());
        // after a cut-short run the dual objective is the honest bound
        v = s.status() == 0 ? objOf(p, xs.data()) : s.objectiveValue() * 1.0 + p->objOffset;
      }
      (side == 0 ? downobj : upobj)[k] = v;
    }
  }
  return 0;
}

int VRXLrhssa(vrxenv* env, vrxlp* lp, int begin, int end, double* lower, double* upper) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = rowRange(p, begin, end)) return st;
  int k = end - begin + 1;
  std::vector<double> inc, dec;
  if (int st = primalRanges(p, p->ncols() + begin, k, inc, dec)) return st;
  for (int t = 0; t < k; ++t) {
    double r = p->rhs[begin + t];
    if (lower) lower[t] = dec[t] >= 1e30 ? -kInf : r - dec[t];
    if (upper) upper[t] = inc[t] >= 1e30 ? kInf : r + inc[t];
  }
  return 0;
}

int VRXLboundsa(vrxenv* env, vrxlp* lp, int begin, int end, double* lblower, double* lbupper, double* ublower,
                double* ubupper) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = colRange(p, begin, end)) return st;
  int k = end - begin + 1;
  std::vector<double> inc, dec;
  if (int st = primalRanges(p, begin, k, inc, dec)) return st;
  for (int t = 0; t < k; ++t) {
    int j = begin + t;
    double x = p->sol.x[j];
    double moveLo = dec[t] >= 1e30 ? -kInf : x - dec[t], moveHi = inc[t] >= 1e30 ? kInf : x + inc[t];
    int st = p->sol.cstat[j];
    // a bound holding the column can move as far as the column can; the other bound
    // may come up to the column's value
    double ll = -kInf, lu = x, ul = x, uu = kInf;
    if (st == VRX_AT_LOWER) {
      ll = moveLo;
      lu = moveHi;
    } else if (st == VRX_AT_UPPER) {
      ul = moveLo;
      uu = moveHi;
    }
    if (lblower) lblower[t] = fromCoin(ll);
    if (lbupper) lbupper[t] = fromCoin(lu);
    if (ublower) ublower[t] = fromCoin(ul);
    if (ubupper) ubupper[t] = fromCoin(uu);
  }
  return 0;
}

// Ranging of both bounds of each row: the bound holding a nonbasic row moves
// as far as the row's activity can; the other bound may come up to the
// activity. An equality row is held by the side its dual value names.
int VRXErangesa(vrxenv* env, vrxlp* lp, int begin, int end, double* lblower, double* lbupper, double* ublower,
                double* ubupper) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = rowRange(p, begin, end)) return st;
  int k = end - begin + 1;
  std::vector<double> inc, dec;
  if (int st = primalRanges(p, p->ncols() + begin, k, inc, dec)) return st;
  for (int t = 0; t < k; ++t) {
    int i = begin + t;
    double lo, hi;
    rowBounds(p, i, lo, hi);
    double a = p->sol.ax[i];
    double ll = -kInf, lu = a, ul = a, uu = kInf;
    if (p->sol.rstat[i] != VRX_BASIC) {
      bool lowerHolds;
      if (lo == hi) {
        double pi = p->sol.pi[i];
        lowerHolds = p->objSense == VRX_MAX ? pi <= 0 : pi >= 0;
      } else {
        lowerHolds = std::fabs(a - fromCoin(lo)) <= std::fabs(a - fromCoin(hi));
      }
      double moveLo = dec[t] >= 1e30 ? -kInf : a - dec[t], moveHi = inc[t] >= 1e30 ? kInf : a + inc[t];
      if (lowerHolds) {
        ll = moveLo;
        lu = moveHi;
      } else {
        ul = moveLo;
        uu = moveHi;
      }
    }
    if (lblower) lblower[t] = fromCoin(ll);
    if (lbupper) lbupper[t] = fromCoin(lu);
    if (ublower) ublower[t] = fromCoin(ul);
    if (ubupper) ubupper[t] = fromCoin(uu);
  }
  return 0;
}

}  // extern "C"

// ---- the solution pool: the solutions the last MIP run found, best first ----

static int poolIndex(vrxenv* env, vrxlp* lp, int soln) {
  if (!env || E(env)->head.magic != VRX_ENV_MAGIC) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  Problem* p = P(lp);
  if (soln < 0 || soln >= (int)p->pool.size())
    return fail(p->env, VRXERR_INDEX_RANGE, "Solution %d is not in the pool of %d.", soln, (int)p->pool.size());
  return 0;
}

int VRXLgetsolnpoolnumsolns(vrxenv* env, vrxlp* lp) { return lp ? (int)P(lp)->pool.size() : 0; }
int VRXLgetsolnpoolnumreplaced(vrxenv* env, vrxlp* lp) { return lp ? (int)P(lp)->sol.poolReplaced : 0; }

int VRXLgetsolnpoolmeanobjval(vrxenv* env, vrxlp* lp, double* value) {
  if (!env || E(env)->head.magic != VRX_ENV_MAGIC) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  if (!value) return VRXERR_NULL_POINTER;
  Problem* p = P(lp);
  if (p->pool.empty()) return fail(p->env, VRXERR_NO_SOLN, "The solution pool is empty.");
  double sum = 0;
  for (const PoolSolution& s : p->pool) sum += s.obj;
  *value = sum / (double)p->pool.size();
  return 0;
}

int VRXLgetsolnpoolobjval(vrxenv* env, vrxlp* lp, int soln, double* value) {
  if (int st = poolIndex(env, lp, soln)) return st;
  if (!value) return VRXERR_NULL_POINTER;
  *value = P(lp)->pool[soln].obj;
  return 0;
}

int VRXLgetsolnpoolx(vrxenv* env, vrxlp* lp, int soln, double* x, int begin, int end) {
  if (int st = poolIndex(env, lp, soln)) return st;
  Problem* p = P(lp);
  if (int st = colRange(p, begin, end)) return st;
  if (!x) return VRXERR_NULL_POINTER;
  std::copy(p->pool[soln].x.begin() + begin, p->pool[soln].x.begin() + end + 1, x);
  return 0;
}

int VRXLgetsolnpoolslack(vrxenv* env, vrxlp* lp, int soln, double* slack, int begin, int end) {
  if (int st = poolIndex(env, lp, soln)) return st;
  Problem* p = P(lp);
  if (int st = rowRange(p, begin, end)) return st;
  if (!slack) return VRXERR_NULL_POINTER;
  std::vector<double> ax;
  activities(p, p->pool[soln].x.data(), ax);
  for (int i = begin; i <= end; ++i) slack[i - begin] = p->rhs[i] - ax[i];
  return 0;
}

int VRXLdelsolnpoolsolns(vrxenv* env, vrxlp* lp, int begin, int end) {
  if (!env || E(env)->head.magic != VRX_ENV_MAGIC) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  Problem* p = P(lp);
  int n = (int)p->pool.size();
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "Solutions %d..%d outside 0..%d.", begin, end, n - 1);
  p->pool.erase(p->pool.begin() + begin, p->pool.begin() + end + 1);
  return 0;
}

int VRXLgetstat(vrxenv* env, vrxlp* lp) { return lp && P(lp)->sol.have ? P(lp)->sol.stat : 0; }
int VRXgetstat(vrxenv* env, vrxlp* lp) { return VRXLgetstat(env, lp); }
int VRXLgetmethod(vrxenv* env, vrxlp* lp) { return lp && P(lp)->sol.have ? P(lp)->sol.method : 0; }
int VRXLgetsubmethod(vrxenv* env, vrxlp* lp) {
  return lp && P(lp)->sol.have && P(lp)->sol.isMip ? VRX_ALG_DUAL : 0;
}
int VRXLgetsubstat(vrxenv* env, vrxlp* lp) {
  if (!lp || !P(lp)->sol.have || !P(lp)->sol.isMip) return 0;
  const Solution& s = P(lp)->sol;
  return s.stat == VRXMIP_INFEASIBLE ? VRX_STAT_INFEASIBLE : VRX_STAT_OPTIMAL;
}

int VRXLsolninfo(vrxenv* env, vrxlp* lp, int* method, int* type, int* pfeas, int* dfeas) {
  CHECK_LP();
  const Solution& s = P(lp)->sol;
  bool has = s.have && !s.x.empty();
  if (method) *method = s.have ? s.method : 0;
  if (type) *type = has ? s.solnType : VRX_NO_SOLN;
  if (pfeas) *pfeas = has ? s.pfeas : 0;
  if (dfeas) *dfeas = has ? s.dfeas : 0;
  return 0;
}

int VRXLgetobjval(vrxenv* env, vrxlp* lp, double* objval) {
  CHECK_LP();
  if (!objval) return VRXERR_NULL_POINTER;
  if (int st = needSolution(P(lp))) return st;
  *objval = P(lp)->sol.obj;
  return 0;
}
int VRXgetobjval(vrxenv* env, vrxlp* lp, double* objval) { return VRXLgetobjval(env, lp, objval); }

int VRXLgetx(vrxenv* env, vrxlp* lp, double* x, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = needSolution(p)) return st;
  if (int st = colRange(p, begin, end)) return st;
  if (!x) return VRXERR_NULL_POINTER;
  std::copy(p->sol.x.begin() + begin, p->sol.x.begin() + end + 1, x);
  return 0;
}
int VRXgetx(vrxenv* env, vrxlp* lp, double* x, int begin, int end) { return VRXLgetx(env, lp, x, begin, end); }

int VRXLgetax(vrxenv* env, vrxlp* lp, double* ax, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = needSolution(p)) return st;
  if (int st = rowRange(p, begin, end)) return st;
  if (!ax) return VRXERR_NULL_POINTER;
  std::copy(p->sol.ax.begin() + begin, p->sol.ax.begin() + end + 1, ax);
  return 0;
}

int VRXLgetslack(vrxenv* env, vrxlp* lp, double* slack, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = needSolution(p)) return st;
  if (int st = rowRange(p, begin, end)) return st;
  if (!slack) return VRXERR_NULL_POINTER;
  for (int i = begin; i <= end; ++i) slack[i - begin] = p->rhs[i] - p->sol.ax[i];
  return 0;
}

int VRXLslackfromx(vrxenv* env, vrxlp* lp, const double* x, double* slack) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!x || !slack) return VRXERR_NULL_POINTER;
  std::vector<double> ax;
  activities(p, x, ax);
  for (int i = 0; i < p->nrows(); ++i) slack[i] = p->rhs[i] - ax[i];
  return 0;
}

double VRXEobjfromx(vrxlp* lp, const double* x) { return (lp && x) ? objOf(P(lp), x) : 0.0; }

static int lpOnly(Problem* p, const std::vector<double>& v, double* out, int begin, int end, bool cols) {
  if (!p->sol.have || p->sol.x.empty()) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  if (p->sol.isMip) return fail(p->env, VRXERR_NOT_FOR_MIP, "Dual values are not available for a mixed-integer problem.");
  if (int st = cols ? colRange(p, begin, end) : rowRange(p, begin, end)) return st;
  if (!out) return VRXERR_NULL_POINTER;
  if (end >= begin && (int)v.size() <= end) return fail(p->env, VRXERR_NO_SOLN, "No dual values exist for this solution.");
  std::copy(v.begin() + begin, v.begin() + end + 1, out);
  return 0;
}
int VRXLgetpi(vrxenv* env, vrxlp* lp, double* pi, int begin, int end) {
  CHECK_LP();
  return lpOnly(P(lp), P(lp)->sol.pi, pi, begin, end, false);
}
int VRXLgetdj(vrxenv* env, vrxlp* lp, double* dj, int begin, int end) {
  CHECK_LP();
  return lpOnly(P(lp), P(lp)->sol.dj, dj, begin, end, true);
}

int VRXLgetbestobjval(vrxenv* env, vrxlp* lp, double* value) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!value) return VRXERR_NULL_POINTER;
  if (!p->sol.have) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  *value = p->sol.bestBound;
  return 0;
}

int VRXLgetcutoff(vrxenv* env, vrxlp* lp, double* value) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!value) return VRXERR_NULL_POINTER;
  if (!p->sol.have) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  *value = !p->sol.x.empty() ? p->sol.obj : (p->objSense == VRX_MAX ? -kInf : kInf);
  return 0;
}

int VRXLgetmiprelgap(vrxenv* env, vrxlp* lp, double* gap) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!gap) return VRXERR_NULL_POINTER;
  if (int st = needSolution(p)) return st;
  if (!p->sol.isMip) return fail(p->env, VRXERR_BAD_PROBTYPE, "The problem is not a mixed-integer problem.");
  double o = p->sol.obj, b = p->sol.bestBound;
  *gap = std::fabs(o - b) / (1e-10 + std::fabs(o));
  if (*gap < 1e-15 || o == b) *gap = 0;
  return 0;
}
int VRXgetmiprelgap(vrxenv* env, vrxlp* lp, double* gap) { return VRXLgetmiprelgap(env, lp, gap); }

#define VRX_COUNTER(fname, field) \
  vrxlong fname(vrxenv* env, vrxlp* lp) { return lp ? (vrxlong)P(lp)->sol.field : 0; }
VRX_COUNTER(VRXLgetitcnt, itcnt)
VRX_COUNTER(VRXLgetphase1cnt, phase1)
VRX_COUNTER(VRXLgetbaritcnt, baritcnt)
VRX_COUNTER(VRXLgetmipitcnt, mipitcnt)
VRX_COUNTER(VRXLgetnodecnt, nodecnt)
VRX_COUNTER(VRXLgetnodeleftcnt, nodeleft)
VRX_COUNTER(VRXLgetnodeint, nodeint)
VRX_COUNTER(VRXLgetsiftitcnt, siftitcnt)

// CLP does not tell the phases of sifting nor the steps of the crossover
// after a barrier run apart: after such a run these answer -1 (not counted);
// after any other run none took place and they answer 0.
namespace {
vrxlong uncounted(vrxlp* lp, int method) {
  return lp && P(lp)->sol.have && P(lp)->sol.method == method && !P(lp)->sol.isMip ? -1 : 0;
}
}  // namespace
vrxlong VRXLgetsiftphase1cnt(vrxenv*, vrxlp* lp) { return uncounted(lp, VRX_ALG_SIFTING); }
vrxlong VRXLgetcrossdexchcnt(vrxenv*, vrxlp* lp) { return uncounted(lp, VRX_ALG_BARRIER); }
vrxlong VRXLgetcrossdpushcnt(vrxenv*, vrxlp* lp) { return uncounted(lp, VRX_ALG_BARRIER); }
vrxlong VRXLgetcrosspexchcnt(vrxenv*, vrxlp* lp) { return uncounted(lp, VRX_ALG_BARRIER); }
vrxlong VRXLgetcrossppushcnt(vrxenv*, vrxlp* lp) { return uncounted(lp, VRX_ALG_BARRIER); }
vrxlong VRXLgetdsbcnt(vrxenv*, vrxlp*) { return 0; }
vrxlong VRXLgetpsbcnt(vrxenv*, vrxlp*) { return 0; }

int VRXLgetnumcuts(vrxenv* env, vrxlp* lp, int cuttype, int* num) {
  CHECK_LP();
  if (!num) return VRXERR_NULL_POINTER;
  const bool known = (cuttype >= 0 && cuttype <= 10) || (cuttype >= 14 && cuttype <= 17) || cuttype == 21;
  if (!known) return fail(P(lp)->env, VRXERR_BAD_ARGUMENT, "Unknown cut type %d.", cuttype);
  const std::vector<int>& cuts = P(lp)->sol.cuts;
  *num = cuttype < (int)cuts.size() ? cuts[cuttype] : 0;
  return 0;
}

int VRXLgetrowinfeas(vrxenv* env, vrxlp* lp, const double* x, double* infeas, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!x && (int)p->sol.x.size() != p->ncols()) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  if (int st = rowRange(p, begin, end)) return st;
  if (!infeas) return VRXERR_NULL_POINTER;
  std::vector<double> ax;
  activities(p, x ? x : p->sol.x.data(), ax);
  for (int i = begin; i <= end; ++i) infeas[i - begin] = rowViolation(p, i, ax[i]);
  return 0;
}

int VRXLgetcolinfeas(vrxenv* env, vrxlp* lp, const double* x, double* infeas, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!x && (int)p->sol.x.size() != p->ncols()) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  if (int st = colRange(p, begin, end)) return st;
  if (!infeas) return VRXERR_NULL_POINTER;
  const double* v = x ? x : p->sol.x.data();
  for (int j = begin; j <= end; ++j) {
    double l = p->lb[j], u = p->ub[j], xv = v[j];
    char t = p->ctype[j];
    if ((t == 'S' || t == 'N') && std::fabs(xv) <= 1e-9) l = std::min(l, 0.0);
    double r = 0;
    if (xv < l) r = l - xv;
    else if (xv > u) r = u - xv;
    if (r == 0 && (t == 'I' || t == 'B' || t == 'N') && p->isMipType()) {
      double f = xv - std::round(xv);
      if (std::fabs(f) > 1e-9) r = -f;
    }
    infeas[j - begin] = r;
  }
  return 0;
}

int VRXLgetsosinfeas(vrxenv* env, vrxlp* lp, const double* x, double* infeas, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!x && (int)p->sol.x.size() != p->ncols()) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  if (begin < 0 || end >= (int)p->sos.size() || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "SOS range %d..%d out of range.", begin, end);
  const double* v = x ? x : p->sol.x.data();
  for (int s = begin; s <= end; ++s) {
    const Sos& so = p->sos[s];
    // total magnitude outside the best admissible window
    std::vector<double> a;
    double tot = 0;
    for (int j : so.idx) {
      a.push_back(std::fabs(v[j]));
      tot += std::fabs(v[j]);
    }
    double best = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
      double w = a[k] + (so.type == '2' && k + 1 < a.size() ? a[k + 1] : 0);
      best = std::max(best, w);
    }
    infeas[s - begin] = tot - best;
  }
  return 0;
}

int VRXLgetdblquality(vrxenv* env, vrxlp* lp, double* quality, int what) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!quality) return VRXERR_NULL_POINTER;
  if (int st = needSolution(p)) return st;
  double v = 0;
  int at = -1;
  if (int st = qualityMeasure(p, p->sol.x, &p->sol, what, v, at)) return st;
  *quality = v;
  return 0;
}

int VRXEshowquality(vrxenv* env, vrxlp* lp, int what) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = needSolution(p)) return st;
  static const struct {
    int id;
    const char* label;
  } rows[] = {{VRX_MAX_PRIMAL_INFEAS, "Max. primal infeasibility"},
              {VRX_SUM_PRIMAL_INFEAS, "Sum of primal infeasibilities"},
              {VRX_MAX_DUAL_INFEAS, "Max. dual infeasibility"},
              {VRX_SUM_DUAL_INFEAS, "Sum of dual infeasibilities"},
              {VRX_MAX_INT_INFEAS, "Max. integer infeasibility"},
              {VRX_MAX_X, "Max. |x|"}};
  char line[256];
  std::snprintf(line, sizeof line, "Solution quality (objective %.10g):\n", p->sol.obj);
  p->env->results.send(line);
  for (auto& r : rows) {
    if (what > 0 && r.id != what) continue;
    double q;
    if (VRXLgetdblquality(env, lp, &q, r.id) != 0) continue;
    // Infeasibilities at the level of rounding noise show as 0, so that the
    // report reads the same on every machine.
    if (r.id != VRX_MAX_X && std::fabs(q) < 1e-9) q = 0;
    std::snprintf(line, sizeof line, "  %-32s %.6g\n", r.label, q);
    p->env->results.send(line);
  }
  return 0;
}

// ---- basis ----

int VRXLgetbase(vrxenv* env, vrxlp* lp, int* cstat, int* rstat) {
  CHECK_LP();
  Problem* p = P(lp);
  const Solution& s = p->sol;
  if (!s.have || s.cstat.empty()) return fail(p->env, VRXERR_NO_BASIS, "No basis exists.");
  if (cstat) std::copy(s.cstat.begin(), s.cstat.end(), cstat);
  if (rstat) std::copy(s.rstat.begin(), s.rstat.end(), rstat);
  return 0;
}
int VRXgetbase(vrxenv* env, vrxlp* lp, int* cstat, int* rstat) { return VRXLgetbase(env, lp, cstat, rstat); }

int VRXLcopybase(vrxenv* env, vrxlp* lp, const int* cstat, const int* rstat) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!cstat || !rstat) return VRXERR_NULL_POINTER;
  for (int j = 0; j < p->ncols(); ++j)
    if (cstat[j] < 0 || cstat[j] > 3) return fail(p->env, VRXERR_BAD_ARGUMENT, "Invalid basis status %d.", cstat[j]);
  for (int i = 0; i < p->nrows(); ++i)
    if (rstat[i] < 0 || rstat[i] > 3) return fail(p->env, VRXERR_BAD_ARGUMENT, "Invalid basis status %d.", rstat[i]);
  p->startCstat.assign(cstat, cstat + p->ncols());
  p->startRstat.assign(rstat, rstat + p->nrows());
  p->sol = Solution();
  return 0;
}
int VRXcopybase(vrxenv* env, vrxlp* lp, const int* cstat, const int* rstat) {
  return VRXLcopybase(env, lp, cstat, rstat);
}

int VRXEcangetbase(vrxenv* env, vrxlp* lp) { return lp && !P(lp)->sol.cstat.empty() ? 1 : 0; }

int VRXLcopystart(vrxenv* env, vrxlp* lp, const int* cstat, const int* rstat, const double* cprim,
                  const double* rprim, const double* cdual, const double* rdual) {
  CHECK_LP();
  Problem* p = P(lp);
  if (cstat && rstat) return VRXLcopybase(env, lp, cstat, rstat);
  if (cstat || rstat) return VRXERR_NULL_POINTER;
  if (cprim) {
    if (p->isMipType())
      return fail(p->env, VRXERR_NOT_SUPPORTED, "A start from column values applies to continuous problems; a MIP takes a MIP start.");
    // The values seed the next LP optimisation; they replace any basis held.
    for (int j = 0; j < p->ncols(); ++j)
      if (std::isnan(cprim[j])) return fail(p->env, VRXERR_NAN, "Start value of column %d is not a number.", j);
    p->startX.assign(cprim, cprim + p->ncols());
    p->startCstat.clear();
    p->startRstat.clear();
    p->sol = Solution();
    return 0;
  }
  if (cdual || rdual || rprim)
    return fail(p->env, VRXERR_NOT_AVAILABLE, "A start needs column values or a basis; dual values or slacks alone are not used.");
  return 0;  // nothing given: the start stays as it is
}

int VRXLgetpnorms(vrxenv* env, vrxlp* lp, double* cnorm, double* rnorm, int* len) {
  CHECK_LP();
  return VRXERR_NO_NORMS;
}
int VRXLgetdnorms(vrxenv* env, vrxlp* lp, double* norm, int* head, int* len) {
  CHECK_LP();
  return VRXERR_NO_NORMS;
}
int VRXLcopypnorms(vrxenv* env, vrxlp* lp, const double*, const double*, int) {
  CHECK_LP();
  return 0;
}
int VRXLcopydnorms(vrxenv* env, vrxlp* lp, const double*, const int*, int) {
  CHECK_LP();
  return 0;
}
void VRXLkillpnorms(vrxlp*) {}
void VRXLkilldnorms(vrxlp*) {}

// No presolve is kept between calls, so the reduced problem is the problem itself.
int VRXLcrushx(vrxenv* env, vrxlp* lp, const double* x, double* prex) {
  CHECK_LP();
  if (!x || !prex) return VRXERR_NULL_POINTER;
  std::copy(x, x + P(lp)->ncols(), prex);
  return 0;
}
int VRXLcrushpi(vrxenv* env, vrxlp* lp, const double* pi, double* prepi) {
  CHECK_LP();
  if (!pi || !prepi) return VRXERR_NULL_POINTER;
  std::copy(pi, pi + P(lp)->nrows(), prepi);
  return 0;
}
int VRXLgetredlp(vrxenv* env, vrxlp* lp, const vrxlp** redlp) {
  CHECK_LP();
  if (!redlp) return VRXERR_NULL_POINTER;
  *redlp = nullptr;
  return 0;
}
int VRXLpresolve(vrxenv* env, vrxlp* lp, int method) {
  CHECK_LP();
  return 0;
}
int VRXLfreepresolve(vrxenv* env, vrxlp* lp) {
  CHECK_LP();
  return 0;
}

}  // extern "C"
