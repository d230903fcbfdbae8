// Quadratic constraints: their storage and queries, and the solve of problems
// that hold them. Convex problems go to Bonmin's NLP branch and bound over
// Ipopt, or to Ipopt alone when no column is integer (its multipliers give the
// duals); a constraint or an objective that is not convex is refused with its
// own status.
#include "vrx_internal.h"

#include <BonBonminSetup.hpp>
#include <BonCbc.hpp>
#include <BonTMINLP.hpp>
#include <BonTMINLP2TNLP.hpp>
#include <IpIpoptApplication.hpp>
#include <IpSolveStatistics.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <unordered_map>

namespace vrx {

double qcActivity(const QConstr& q, const double* x) {
  double s = 0;
  for (std::size_t k = 0; k < q.lin.idx.size(); ++k) s += q.lin.val[k] * x[q.lin.idx[k]];
  for (std::size_t t = 0; t < q.qv.size(); ++t) s += q.qv[t] * x[q.qi[t]] * x[q.qj[t]];
  return s;
}

namespace {

constexpr double kNlpInf = 1e19;  // what Ipopt reads as no bound
double nlpBound(double v) { return v >= VRX_INFBOUND ? 2 * kNlpInf : v <= -VRX_INFBOUND ? -2 * kNlpInf : v; }

// Tests sgn * Q, given by (row, column, value) terms that add up, for positive
// semi-definiteness on the columns it touches. x'Qx only sees the symmetric part.
// pos maps columns to their place in the test; it comes and goes all -1, so
// one array serves every constraint.
bool termsConvex(const std::vector<int>& qi, const std::vector<int>& qj, const std::vector<double>& qv, double sgn,
                 std::vector<int>& pos) {
  std::vector<int> cols;
  for (std::size_t t = 0; t < qv.size(); ++t)
    for (int c : {qi[t], qj[t]})
      if (pos[c] < 0) {
        pos[c] = (int)cols.size();
        cols.push_back(c);
      }
  int k = (int)cols.size();
  if (k == 0) return true;
  std::vector<double> A((size_t)k * k, 0.0);
  for (std::size_t t = 0; t < qv.size(); ++t) {
    int a = pos[qi[t]], b = pos[qj[t]];
    A[(size_t)a * k + b] += 0.5 * sgn * qv[t];
    A[(size_t)b * k + a] += 0.5 * sgn * qv[t];
  }
  for (int c : cols) pos[c] = -1;
  return denseSemidefinite(A, k);
}

// The problem as Bonmin reads it: columns, then linear rows followed by the
// quadratic constraints; the objective is minimised (negated for a maximum).
class QcpMinlp : public Bonmin::TMINLP {
 public:
  QcpMinlp(const Problem* p, bool mip) : p_(p), mip_(mip), n_(p->ncols()), m_(p->nrows() + (int)p->qcs.size()) {
    sgn_ = p->objSense == VRX_MAX ? -1.0 : 1.0;
    // Jacobian: linear rows, then each constraint's gradient columns.
    for (int i = 0; i < p->nrows(); ++i)
      for (int j : p->rows[i].idx) {
        jr_.push_back(i);
        jc_.push_back(j);
      }
    std::vector<int> seen(n_, -1);
    for (std::size_t k = 0; k < p->qcs.size(); ++k) {
      const QConstr& q = p->qcs[k];
      std::vector<int> cols;
      auto note = [&](int j) {
        if (seen[j] != (int)k) {
          seen[j] = (int)k;
          cols.push_back(j);
        }
      };
      for (int j : q.lin.idx) note(j);
      for (std::size_t t = 0; t < q.qv.size(); ++t) {
        note(q.qi[t]);
        note(q.qj[t]);
      }
      std::sort(cols.begin(), cols.end());
      gradStart_.push_back((int)jc_.size());
      for (int j : cols) {
        jr_.push_back(p->nrows() + (int)k);
        jc_.push_back(j);
      }
    }
    gradStart_.push_back((int)jc_.size());
    // Hessian of the Lagrangian, lower triangle: one slot per distinct pair.
    std::unordered_map<uint64_t, int> slot;
    auto slotOf = [&](int a, int b) {
      if (a < b) std::swap(a, b);
      uint64_t key = (uint64_t)(uint32_t)a << 32 | (uint32_t)b;
      auto it = slot.find(key);
      if (it != slot.end()) return it->second;
      int s = (int)hr_.size();
      slot.emplace(key, s);
      hr_.push_back(a);
      hc_.push_back(b);
      return s;
    };
    for (int j = 0; j < (int)p->qcols.size(); ++j) {
      const SparseVec& c = p->qcols[j];
      for (std::size_t t = 0; t < c.idx.size(); ++t)
        if (c.idx[t] >= j) objH_.push_back({slotOf(c.idx[t], j), sgn_ * c.val[t], 0});
    }
    for (std::size_t k = 0; k < p->qcs.size(); ++k) {
      const QConstr& q = p->qcs[k];
      for (std::size_t t = 0; t < q.qv.size(); ++t) {
        double v = q.qi[t] == q.qj[t] ? 2 * q.qv[t] : q.qv[t];
        qcH_.push_back({slotOf(q.qi[t], q.qj[t]), v, (int)k});
      }
    }
    nonlinear_.assign(n_, 0);
    for (int h = 0; h < (int)hr_.size(); ++h) nonlinear_[hr_[h]] = nonlinear_[hc_[h]] = 1;
    grad_.assign(n_, 0.0);
  }

  bool get_nlp_info(Ipopt::Index& n, Ipopt::Index& m, Ipopt::Index& nnzJac, Ipopt::Index& nnzHess,
                    Ipopt::TNLP::IndexStyleEnum& style) override {
    n = n_;
    m = m_;
    nnzJac = (Ipopt::Index)jr_.size();
    nnzHess = (Ipopt::Index)hr_.size();
    style = Ipopt::TNLP::C_STYLE;
    return true;
  }
  bool get_variables_types(Ipopt::Index n, VariableType* types) override {
    for (int j = 0; j < n; ++j) {
      char t = p_->ctype[j];
      types[j] = mip_ && (t == 'I' || t == 'B') ? INTEGER : CONTINUOUS;
    }
    return true;
  }
  bool get_variables_linearity(Ipopt::Index n, Ipopt::TNLP::LinearityType* types) override {
    for (int j = 0; j < n; ++j) types[j] = nonlinear_[j] ? Ipopt::TNLP::NON_LINEAR : Ipopt::TNLP::LINEAR;
    return true;
  }
  bool get_constraints_linearity(Ipopt::Index m, Ipopt::TNLP::LinearityType* types) override {
    for (int i = 0; i < m; ++i) types[i] = i < p_->nrows() ? Ipopt::TNLP::LINEAR : Ipopt::TNLP::NON_LINEAR;
    return true;
  }
  bool get_bounds_info(Ipopt::Index n, Ipopt::Number* xl, Ipopt::Number* xu, Ipopt::Index m, Ipopt::Number* gl,
                       Ipopt::Number* gu) override {
    for (int j = 0; j < n; ++j) {
      double lo = p_->lb[j], hi = p_->ub[j];
      if (mip_ && p_->ctype[j] == 'B') {
        lo = std::max(lo, 0.0);
        hi = std::min(hi, 1.0);
      }
      xl[j] = nlpBound(lo);
      xu[j] = nlpBound(hi);
    }
    for (int i = 0; i < p_->nrows(); ++i) {
      double lo, hi;
      rowBounds(p_, i, lo, hi);
      gl[i] = nlpBound(lo);
      gu[i] = nlpBound(hi);
    }
    for (std::size_t k = 0; k < p_->qcs.size(); ++k) {
      const QConstr& q = p_->qcs[k];
      gl[p_->nrows() + k] = q.sense == 'G' ? q.rhs : -2 * kNlpInf;
      gu[p_->nrows() + k] = q.sense == 'L' ? q.rhs : 2 * kNlpInf;
    }
    return true;
  }
  bool get_starting_point(Ipopt::Index n, bool initX, Ipopt::Number* x, bool, Ipopt::Number*, Ipopt::Number*,
                          Ipopt::Index, bool, Ipopt::Number*) override {
    if (!initX) return true;
    for (int j = 0; j < n; ++j) {
      double lo = p_->lb[j], hi = p_->ub[j], v = 0;
      if ((int)p_->startX.size() == n_) v = p_->startX[j];
      x[j] = std::min(std::max(v, lo), hi);
    }
    return true;
  }
  bool eval_f(Ipopt::Index, const Ipopt::Number* x, bool, Ipopt::Number& f) override {
    f = sgn_ * objOf(p_, x);
    return true;
  }
  bool eval_grad_f(Ipopt::Index n, const Ipopt::Number* x, bool, Ipopt::Number* g) override {
    for (int j = 0; j < n; ++j) g[j] = sgn_ * p_->obj[j];
    for (int j = 0; j < (int)p_->qcols.size(); ++j) {
      const SparseVec& c = p_->qcols[j];
      for (std::size_t t = 0; t < c.idx.size(); ++t) g[j] += sgn_ * c.val[t] * x[c.idx[t]];
    }
    return true;
  }
  bool eval_g(Ipopt::Index, const Ipopt::Number* x, bool, Ipopt::Index, Ipopt::Number* g) override {
    for (int i = 0; i < p_->nrows(); ++i) {
      const SparseVec& r = p_->rows[i];
      double s = 0;
      for (std::size_t k = 0; k < r.idx.size(); ++k) s += r.val[k] * x[r.idx[k]];
      g[i] = s;
    }
    for (std::size_t k = 0; k < p_->qcs.size(); ++k) g[p_->nrows() + k] = qcActivity(p_->qcs[k], x);
    return true;
  }
  bool eval_jac_g(Ipopt::Index, const Ipopt::Number* x, bool, Ipopt::Index, Ipopt::Index, Ipopt::Index* iRow,
                  Ipopt::Index* jCol, Ipopt::Number* v) override {
    if (!v) {
      std::copy(jr_.begin(), jr_.end(), iRow);
      std::copy(jc_.begin(), jc_.end(), jCol);
      return true;
    }
    std::size_t e = 0;
    for (int i = 0; i < p_->nrows(); ++i)
      for (double a : p_->rows[i].val) v[e++] = a;
    for (std::size_t k = 0; k < p_->qcs.size(); ++k) {
      const QConstr& q = p_->qcs[k];
      for (std::size_t t = 0; t < q.lin.idx.size(); ++t) grad_[q.lin.idx[t]] += q.lin.val[t];
      for (std::size_t t = 0; t < q.qv.size(); ++t) {
        grad_[q.qi[t]] += q.qv[t] * x[q.qj[t]];
        grad_[q.qj[t]] += q.qv[t] * x[q.qi[t]];
      }
      for (int s = gradStart_[k]; s < gradStart_[k + 1]; ++s) {
        v[s] = grad_[jc_[s]];
        grad_[jc_[s]] = 0;
      }
    }
    return true;
  }
  bool eval_h(Ipopt::Index, const Ipopt::Number*, bool, Ipopt::Number objFactor, Ipopt::Index,
              const Ipopt::Number* lambda, bool, Ipopt::Index nh, Ipopt::Index* iRow, Ipopt::Index* jCol,
              Ipopt::Number* v) override {
    if (!v) {
      std::copy(hr_.begin(), hr_.end(), iRow);
      std::copy(hc_.begin(), hc_.end(), jCol);
      return true;
    }
    std::fill(v, v + nh, 0.0);
    for (const HTerm& h : objH_) v[h.slot] += objFactor * h.coef;
    for (const HTerm& h : qcH_) v[h.slot] += lambda[p_->nrows() + h.qc] * h.coef;
    return true;
  }
  void finalize_solution(TMINLP::SolverReturn status, Ipopt::Index n, const Ipopt::Number* x,
                         Ipopt::Number) override {
    ret = status;
    if (x) best.assign(x, x + n);
  }
  const BranchingInfo* branchingInfo() const override { return nullptr; }
  const SosInfo* sosConstraints() const override { return nullptr; }

  TMINLP::SolverReturn ret = MINLP_ERROR;
  std::vector<double> best;

 private:
  struct HTerm {
    int slot;
    double coef;
    int qc;
  };
  const Problem* p_;
  bool mip_;
  int n_, m_;
  double sgn_;
  std::vector<int> jr_, jc_, gradStart_, hr_, hc_;
  std::vector<HTerm> objH_, qcH_;
  std::vector<char> nonlinear_;
  std::vector<double> grad_;
};

// Ipopt over the continuous problem, keeping the multipliers of the rows
// (Ipopt's lambda) and of the bounds (z_L - z_U) that its answer comes with.
class QcpNlp : public Bonmin::TMINLP2TNLP {
 public:
  explicit QcpNlp(const Ipopt::SmartPtr<Bonmin::TMINLP>& m) : Bonmin::TMINLP2TNLP(m) {}
  void finalize_solution(Ipopt::SolverReturn status, Ipopt::Index n, const Ipopt::Number* x,
                         const Ipopt::Number* zL, const Ipopt::Number* zU, Ipopt::Index m, const Ipopt::Number* g,
                         const Ipopt::Number* lambda, Ipopt::Number obj, const Ipopt::IpoptData* data,
                         Ipopt::IpoptCalculatedQuantities* cq) override {
    Bonmin::TMINLP2TNLP::finalize_solution(status, n, x, zL, zU, m, g, lambda, obj, data, cq);
    if (x) xs.assign(x, x + n);
    if (lambda) rowMult.assign(lambda, lambda + m);
    boundMult.assign(n, 0.0);
    for (int j = 0; j < n; ++j) boundMult[j] = (zL ? zL[j] : 0.0) - (zU ? zU[j] : 0.0);
  }
  std::vector<double> xs, rowMult, boundMult;
};

int refuseParts(Problem* p) {
  Env* e = p->env;
  for (char t : p->ctype)
    if (t == 'S' || t == 'N')
      return fail(e, VRXERR_NOT_SUPPORTED, "Semi-continuous columns are not supported with quadratic constraints.");
  if (!p->sos.empty() || !p->inds.empty() || !p->gcs.empty() || !p->mobjs.empty())
    return fail(e, VRXERR_NOT_SUPPORTED,
                "SOS, indicator, general constraints and multiple objectives are not supported with quadratic "
                "constraints.");
  if (!quadConvex(p))
    return fail(e, VRXERR_NOT_CONVEX, "The quadratic objective is not %s.",
                p->objSense == VRX_MAX ? "concave" : "convex");
  std::vector<int> pos(p->ncols(), -1);
  for (std::size_t k = 0; k < p->qcs.size(); ++k) {
    const QConstr& q = p->qcs[k];
    if (!termsConvex(q.qi, q.qj, q.qv, q.sense == 'G' ? -1.0 : 1.0, pos))
      return fail(e, VRXERR_NOT_CONVEX, "The quadratic constraint '%s' is not convex.",
                  q.name.empty() ? ("q" + std::to_string(k + 1)).c_str() : q.name.c_str());
  }
  return 0;
}

}  // namespace

namespace {

// Snaps values within the tolerance of a bound onto it: an interior point
// stops a hair inside its bounds.
void snapToBounds(const Problem* p, std::vector<double>& x) {
  for (int j = 0; j < p->ncols(); ++j) {
    double& v = x[j];
    if (std::fabs(v - p->lb[j]) <= 1e-9 * std::max(1.0, std::fabs(p->lb[j]))) v = p->lb[j];
    else if (std::fabs(v - p->ub[j]) <= 1e-9 * std::max(1.0, std::fabs(p->ub[j]))) v = p->ub[j];
  }
}

// A problem without integer columns: one Ipopt solve, whose multipliers give
// the duals of the rows and of the quadratic constraints (the change of the
// objective per unit of the right-hand side) and the reduced costs.
int nlpSolve(Problem* p, const Ipopt::SmartPtr<QcpMinlp>& model, double timeLimit, bool mip) {
  Env* e = p->env;
  Ipopt::SmartPtr<QcpNlp> nlp = new QcpNlp(Ipopt::GetRawPtr(model));
  Ipopt::SmartPtr<Ipopt::IpoptApplication> app = IpoptApplicationFactory();
  app->Options()->SetIntegerValue("print_level", 0);
  app->Options()->SetStringValue("sb", "yes");
  app->Options()->SetNumericValue("tol", 1e-10);
  app->Options()->SetNumericValue("bound_relax_factor", 0);
  if (timeLimit > 0 && timeLimit < 1e75) {
    double used = std::chrono::duration<double>(std::chrono::steady_clock::now() - e->start).count();
    app->Options()->SetNumericValue("max_cpu_time", std::max(0.01, timeLimit - std::max(0.0, used)));
  }
  if (app->Initialize() != Ipopt::Solve_Succeeded)
    return fail(e, VRXERR_NOT_SUPPORTED, "The nonlinear solver could not start.");
  Ipopt::ApplicationReturnStatus r = app->OptimizeTNLP(Ipopt::GetRawPtr(nlp));
  Solution& s = p->sol;
  s = Solution();
  s.have = true;
  s.isMip = mip;
  s.method = VRX_ALG_BARRIER;
  Ipopt::SmartPtr<Ipopt::SolveStatistics> stats = app->Statistics();
  s.itcnt = Ipopt::IsValid(stats) ? stats->IterationCount() : 0;
  bool solved = r == Ipopt::Solve_Succeeded || r == Ipopt::Solved_To_Acceptable_Level;
  bool timeUp = r == Ipopt::Maximum_CpuTime_Exceeded ||
                r == Ipopt::Maximum_Iterations_Exceeded;
  switch (r) {
    case Ipopt::Solve_Succeeded:
    case Ipopt::Solved_To_Acceptable_Level: s.stat = mip ? VRXMIP_OPTIMAL : VRX_STAT_OPTIMAL; break;
    case Ipopt::Infeasible_Problem_Detected: s.stat = mip ? VRXMIP_INFEASIBLE : VRX_STAT_INFEASIBLE; break;
    case Ipopt::Diverging_Iterates: s.stat = mip ? VRXMIP_INForUNBD : VRX_STAT_INForUNBD; break;
    default:
      if (!timeUp) return fail(e, VRXERR_NOT_SUPPORTED, "The nonlinear solver could not solve the problem.");
      s.stat = mip ? VRXMIP_TIME_LIM_INFEAS : VRX_STAT_ABORT_TIME_LIM;
      break;
  }
  if (solved && (int)nlp->xs.size() == p->ncols()) {
    s.x = nlp->xs;
    snapToBounds(p, s.x);
    s.obj = objOf(p, s.x.data());
    activities(p, s.x.data(), s.ax);
    s.solnType = VRX_PRIMAL_SOLN;
    s.pfeas = 1;
    s.bestBound = s.obj;
    int m = p->nrows(), q = (int)p->qcs.size();
    double sgn = p->objSense == VRX_MAX ? -1.0 : 1.0;
    if ((int)nlp->rowMult.size() == m + q && !mip) {
      s.pi.assign(m, 0.0);
      s.qpi.assign(q, 0.0);
      for (int i = 0; i < m; ++i) s.pi[i] = -sgn * nlp->rowMult[i];
      for (int k = 0; k < q; ++k) s.qpi[k] = -sgn * nlp->rowMult[m + k];
      s.dj.assign(p->ncols(), 0.0);
      for (int j = 0; j < p->ncols(); ++j) s.dj[j] = sgn * nlp->boundMult[j];
      s.dfeas = 1;
    }
  }
  e->detTicks += 1.0 + (double)s.itcnt;
  return 0;
}

}  // namespace

int qcpSolve(Problem* p, bool mip) {
  Env* e = p->env;
  if (int st = refuseParts(p)) return st;
  bool anyInt = false;
  if (mip)
    for (char t : p->ctype) anyInt |= t == 'I' || t == 'B';
  Ipopt::SmartPtr<QcpMinlp> model = new QcpMinlp(p, anyInt);
  Bonmin::BonminSetup setup;
  setup.initializeOptionsAndJournalist();
  std::ostringstream opts;
  // options come from here only, never from a file in the working folder
  opts << "bonmin.algorithm B-BB\n"
       << "print_level 0\nsb yes\nbound_relax_factor 0\ntol 1e-10\n"
       << "bonmin.bb_log_level 0\nbonmin.nlp_log_level 0\nbonmin.milp_log_level 0\nbonmin.oa_log_level 0\n"
       << "bonmin.fp_log_level 0\nbonmin.lp_log_level 0\n"
       << "bonmin.integer_tolerance " << std::max(1e-9, e->dblParam(VRXPARAM_MIP_Tolerances_Integrality)) << "\n"
       << "bonmin.allowable_gap " << std::max(0.0, e->dblParam(VRXPARAM_MIP_Tolerances_AbsMIPGap)) << "\n"
       << "bonmin.allowable_fraction_gap " << std::max(0.0, e->dblParam(VRXPARAM_MIP_Tolerances_MIPGap)) << "\n";
  double tl = e->dblParam(VRXPARAM_TimeLimit);
  if (tl > 0 && tl < 1e75) {
    double used = std::chrono::duration<double>(std::chrono::steady_clock::now() - e->start).count();
    opts << "bonmin.time_limit " << std::max(0.01, tl - std::max(0.0, used)) << "\n";
  }
  if (!anyInt) return nlpSolve(p, model, tl, mip);
  setup.readOptionsString(opts.str());
  Bonmin::Bab bab;
  try {
    setup.initialize(Ipopt::GetRawPtr(model));
    bab(setup);
  } catch (Bonmin::TNLPSolver::UnsolvedError* err) {
    delete err;
    return fail(e, VRXERR_NOT_SUPPORTED, "The nonlinear solver could not solve the problem.");
  } catch (const CoinError& ce) {
    return fail(e, VRXERR_NOT_SUPPORTED, "The nonlinear solver failed: %s", ce.message().c_str());
  }
  Solution& s = p->sol;
  s = Solution();
  s.have = true;
  s.isMip = mip;
  s.method = VRX_ALG_BARRIER;
  s.nodecnt = bab.numNodes();
  s.itcnt = bab.iterationCount();
  const double* x = bab.bestSolution();
  bool haveX = x != nullptr;
  switch (bab.mipStatus()) {
    case Bonmin::Bab::FeasibleOptimal: s.stat = mip ? VRXMIP_OPTIMAL : VRX_STAT_OPTIMAL; break;
    case Bonmin::Bab::ProvenInfeasible: s.stat = mip ? VRXMIP_INFEASIBLE : VRX_STAT_INFEASIBLE; break;
    case Bonmin::Bab::UnboundedOrInfeasible: s.stat = mip ? VRXMIP_INForUNBD : VRX_STAT_INForUNBD; break;
    case Bonmin::Bab::Feasible: s.stat = mip ? VRXMIP_TIME_LIM_FEAS : VRX_STAT_ABORT_TIME_LIM; break;
    default: s.stat = mip ? VRXMIP_TIME_LIM_INFEAS : VRX_STAT_ABORT_TIME_LIM; break;
  }
  if (haveX && (s.stat == VRXMIP_OPTIMAL || s.stat == VRX_STAT_OPTIMAL || s.stat == VRXMIP_TIME_LIM_FEAS ||
                s.stat == VRX_STAT_ABORT_TIME_LIM)) {
    s.x.assign(x, x + p->ncols());
    snapToBounds(p, s.x);
    for (int j = 0; j < p->ncols(); ++j)
      if (p->ctype[j] == 'I' || p->ctype[j] == 'B') s.x[j] = std::round(s.x[j]);
    s.obj = objOf(p, s.x.data());
    activities(p, s.x.data(), s.ax);
    s.solnType = VRX_PRIMAL_SOLN;
    s.pfeas = 1;
    s.bestBound = s.stat == VRXMIP_OPTIMAL || s.stat == VRX_STAT_OPTIMAL ? s.obj : p->objSense * bab.bestBound();
  }
  e->detTicks += 1.0 + (double)s.itcnt + 10.0 * (double)s.nodecnt;
  return 0;
}

}  // namespace vrx

using namespace vrx;

namespace {

int checkQcIndex(Problem* p, int i) {
  if (i < 0 || i >= (int)p->qcs.size())
    return fail(p->env, VRXERR_INDEX_RANGE, "Quadratic constraint index %d out of range.", i);
  return 0;
}
int checkQcRange(Problem* p, int b, int e) {
  if (b < 0 || e >= (int)p->qcs.size() || b > e + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "Quadratic constraint range %d..%d out of range.", b, e);
  return 0;
}
const double* solutionX(Problem* p) {
  return p->sol.have && (int)p->sol.x.size() == p->ncols() ? p->sol.x.data() : nullptr;
}
// The checks of a query of values per constraint at the current solution.
int solutionQuery(Problem* p, int begin, int end, const double* out, const double*& x) {
  if (int st = checkQcRange(p, begin, end)) return st;
  x = solutionX(p);
  if (!x) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  return out ? 0 : VRXERR_NULL_POINTER;
}

}  // namespace

extern "C" {

int VRXLaddqconstr(vrxenv* env, vrxlp* lp, int linnzcnt, vrxlong quadnzcnt, double rhs, int sense,
                   const int* linind, const double* linval, const int* quadrow, const int* quadcol,
                   const double* quadval, const char* name) {
  CHECK_LP();
  Problem* p = P(lp);
  if (linnzcnt < 0 || quadnzcnt < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count of terms.");
  if ((linnzcnt > 0 && (!linind || !linval)) || (quadnzcnt > 0 && (!quadrow || !quadcol || !quadval)))
    return VRXERR_NULL_POINTER;
  if (sense != 'L' && sense != 'G')
    return fail(p->env, VRXERR_BAD_SENSE, "A quadratic constraint takes the sense 'L' or 'G', not '%c'.", (char)sense);
  if (std::isnan(rhs)) return fail(p->env, VRXERR_NAN, "Right-hand side is not a number.");
  QConstr q;
  for (int k = 0; k < linnzcnt; ++k) {
    if (linind[k] < 0 || linind[k] >= p->ncols())
      return fail(p->env, VRXERR_COL_INDEX_RANGE, "Column index %d out of range.", linind[k]);
    if (std::isnan(linval[k])) return fail(p->env, VRXERR_NAN, "Coefficient is not a number.");
    q.lin.add(linind[k], linval[k]);
  }
  for (vrxlong k = 0; k < quadnzcnt; ++k) {
    for (int c : {quadrow[k], quadcol[k]})
      if (c < 0 || c >= p->ncols()) return fail(p->env, VRXERR_COL_INDEX_RANGE, "Column index %d out of range.", c);
    if (std::isnan(quadval[k])) return fail(p->env, VRXERR_NAN, "Coefficient is not a number.");
    if (quadval[k] == 0) continue;
    q.qi.push_back(quadrow[k]);
    q.qj.push_back(quadcol[k]);
    q.qv.push_back(quadval[k]);
  }
  q.rhs = rhs;
  q.sense = (char)sense;
  if (name) q.name = name;
  p->qcs.push_back(std::move(q));
  if (p->probType == VRXPROB_LP || p->probType == VRXPROB_QP) p->probType = VRXPROB_QCP;
  else if (p->probType == VRXPROB_MILP || p->probType == VRXPROB_MIQP) p->probType = VRXPROB_MIQCP;
  p->changed();
  return 0;
}

int VRXLdelqconstrs(vrxenv* env, vrxlp* lp, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkQcRange(p, begin, end)) return st;
  p->qcs.erase(p->qcs.begin() + begin, p->qcs.begin() + end + 1);
  eraseAnnotations(p, 5, begin, end);
  p->changed();
  return 0;
}

int VRXLgetnumqconstrs(vrxenv* env, vrxlp* lp) {
  if (!envOk(env) || !lp) return 0;
  return (int)P(lp)->qcs.size();
}

int VRXLgetqconstr(vrxenv* env, vrxlp* lp, int* linnzcnt, vrxlong* quadnzcnt, double* rhs, char* sense,
                   int* linind, double* linval, int linroom, int* linsurplus, int* quadrow, int* quadcol,
                   double* quadval, vrxlong quadroom, vrxlong* quadsurplus, int which) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkQcIndex(p, which)) return st;
  if (!linnzcnt || !quadnzcnt || !linsurplus || !quadsurplus) return VRXERR_NULL_POINTER;
  const QConstr& q = p->qcs[which];
  if (rhs) *rhs = q.rhs;
  if (sense) *sense = q.sense;
  int nl = (int)q.lin.idx.size();
  vrxlong nq = (vrxlong)q.qv.size();
  *linnzcnt = nl;
  *quadnzcnt = nq;
  *linsurplus = linroom - nl;
  *quadsurplus = quadroom - nq;
  if (linroom < nl || quadroom < nq) return VRXERR_NEGATIVE_SURPLUS;
  if ((nl > 0 && (!linind || !linval)) || (nq > 0 && (!quadrow || !quadcol || !quadval))) return VRXERR_NULL_POINTER;
  std::copy(q.lin.idx.begin(), q.lin.idx.end(), linind);
  std::copy(q.lin.val.begin(), q.lin.val.end(), linval);
  std::copy(q.qi.begin(), q.qi.end(), quadrow);
  std::copy(q.qj.begin(), q.qj.end(), quadcol);
  std::copy(q.qv.begin(), q.qv.end(), quadval);
  return 0;
}

// The dual slack of a quadratic constraint: its dual times its gradient at
// the solution, per column the gradient touches. With the rows' duals it
// completes the reduced costs: dj = c + Qx - A'pi - (the constraints' dual slacks).
int VRXLgetqconstrdslack(vrxenv* env, vrxlp* lp, int which, int* nz, int* ind, double* val, int room,
                         int* surplus) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkQcIndex(p, which)) return st;
  if (!nz || !surplus) return VRXERR_NULL_POINTER;
  const Solution& s = p->sol;
  const double* x = solutionX(p);
  if (!x) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  if (s.isMip) return fail(p->env, VRXERR_NOT_FOR_MIP, "Dual values are not available for a mixed-integer problem.");
  if (s.qpi.size() != p->qcs.size())
    return fail(p->env, VRXERR_NO_SOLN, "No dual values exist for the quadratic constraints.");
  const QConstr& q = p->qcs[which];
  std::vector<std::pair<int, double>> grad;
  for (std::size_t t = 0; t < q.lin.idx.size(); ++t) grad.emplace_back(q.lin.idx[t], q.lin.val[t]);
  for (std::size_t t = 0; t < q.qv.size(); ++t) {
    grad.emplace_back(q.qi[t], q.qv[t] * x[q.qj[t]]);
    grad.emplace_back(q.qj[t], q.qv[t] * x[q.qi[t]]);
  }
  std::sort(grad.begin(), grad.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> cols;
  std::vector<double> vals;
  for (std::size_t k = 0; k < grad.size();) {
    int j = grad[k].first;
    double g = 0;
    for (; k < grad.size() && grad[k].first == j; ++k) g += grad[k].second;
    double v = s.qpi[which] * g;
    if (v != 0) {
      cols.push_back(j);
      vals.push_back(v);
    }
  }
  int count = (int)cols.size();
  *nz = count;
  *surplus = room - count;
  if (room < count) return VRXERR_NEGATIVE_SURPLUS;
  if (count > 0 && (!ind || !val)) return VRXERR_NULL_POINTER;
  std::copy(cols.begin(), cols.end(), ind);
  std::copy(vals.begin(), vals.end(), val);
  return 0;
}

int VRXLgetqconstrname(vrxenv* env, vrxlp* lp, char* buf, int room, int* surplus, int which) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkQcIndex(p, which)) return st;
  const QConstr& q = p->qcs[which];
  return textOut(q.name.empty() ? "q" + std::to_string(which + 1) : q.name, buf, room, surplus);
}

int VRXEchgqcname(vrxenv* env, vrxlp* lp, int cnt, int index, const char* name) {
  CHECK_LP();
  Problem* p = P(lp);
  (void)cnt;
  if (int st = checkQcIndex(p, index)) return st;
  p->qcs[index].name = name ? name : "";
  return 0;
}

// x'Qx of each constraint in [begin, end] at the current solution.
int VRXLgetxqxax(vrxenv* env, vrxlp* lp, double* values, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  const double* x = nullptr;
  if (int st = solutionQuery(p, begin, end, values, x)) return st;
  for (int k = begin; k <= end; ++k) {
    const QConstr& q = p->qcs[k];
    double s = 0;
    for (std::size_t t = 0; t < q.qv.size(); ++t) s += q.qv[t] * x[q.qi[t]] * x[q.qj[t]];
    values[k - begin] = s;
  }
  return 0;
}

int VRXLqconstrslackfromx(vrxenv* env, vrxlp* lp, const double* x, double* slack) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!x || !slack) return VRXERR_NULL_POINTER;
  for (std::size_t k = 0; k < p->qcs.size(); ++k) slack[k] = p->qcs[k].rhs - qcActivity(p->qcs[k], x);
  return 0;
}

int VRXLgetqconstrslack(vrxenv* env, vrxlp* lp, double* values, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  const double* x = nullptr;
  if (int st = solutionQuery(p, begin, end, values, x)) return st;
  for (int k = begin; k <= end; ++k) values[k - begin] = p->qcs[k].rhs - qcActivity(p->qcs[k], x);
  return 0;
}

// How far each constraint in [begin, end] misses at x (the current solution when x is null).
int VRXLgetqconstrinfeas(vrxenv* env, vrxlp* lp, const double* x, double* infeas, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkQcRange(p, begin, end)) return st;
  if (!x) x = solutionX(p);
  if (!x) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  if (!infeas) return VRXERR_NULL_POINTER;
  for (int k = begin; k <= end; ++k) {
    const QConstr& q = p->qcs[k];
    double a = qcActivity(q, x);
    infeas[k - begin] = q.sense == 'L' ? std::max(0.0, a - q.rhs) : std::max(0.0, q.rhs - a);
  }
  return 0;
}

}  // extern "C"
