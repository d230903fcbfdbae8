// Quality measures of a point: infeasibilities, residuals, sizes and slacks,
// with the column, row or constraint where each maximum is reached.
#include <cmath>

#include "vrx_internal.h"

namespace vrx {

namespace {

// A maximum with where it is reached, or a sum.
struct Measure {
  bool isSum;
  double value = 0;
  int at = -1;
  explicit Measure(bool sum) : isSum(sum) {}
  void add(double r, int where) {
    if (isSum)
      value += r;
    else if (r > value)
      value = r, at = where;
  }
};

double boundViolation(const Problem* p, int j, double x) {
  double l = p->lb[j], u = p->ub[j];
  if (p->ctype[j] == 'S' || p->ctype[j] == 'N') l = std::min(l, 0.0);  // semi-continuous: 0 is allowed
  return x < l ? l - x : x > u ? x - u : 0;
}

bool qcHolds(const QConstr& q, double lhs, double& violation) {
  violation = q.sense == 'G' ? std::max(0.0, q.rhs - lhs) : std::max(0.0, lhs - q.rhs);
  return violation == 0;
}

// Whether indicator k asks its row to hold at x.
bool indicatorActive(const Indicator& ind, const std::vector<double>& x) {
  bool on = std::round(x[ind.z]) >= 0.5;
  return ind.complemented ? !on : on;
}

double indicatorViolation(const Indicator& ind, const std::vector<double>& x) {
  double ax = 0;
  for (std::size_t t = 0; t < ind.idx.size(); ++t) ax += ind.val[t] * x[ind.idx[t]];
  switch (ind.sense) {
    case 'L': return std::max(0.0, ax - ind.rhs);
    case 'G': return std::max(0.0, ind.rhs - ax);
    default: return std::fabs(ax - ind.rhs);
  }
}

bool isSumMeasure(int what) {
  switch (what) {
    case VRX_SUM_PRIMAL_INFEAS: case VRX_SUM_SCALED_PRIMAL_INFEAS: case VRX_SUM_DUAL_INFEAS:
    case VRX_SUM_SCALED_DUAL_INFEAS: case VRX_SUM_INT_INFEAS: case VRX_SUM_PRIMAL_RESIDUAL:
    case VRX_SUM_SCALED_PRIMAL_RESIDUAL: case VRX_SUM_X: case VRX_SUM_SCALED_X: case VRX_SUM_SLACK:
    case VRX_SUM_SCALED_SLACK: case VRX_SUM_QCPRIMAL_RESIDUAL: case VRX_SUM_QCSLACK_INFEAS: case VRX_SUM_QCSLACK:
    case VRX_SUM_INDSLACK_INFEAS: case VRX_SUM_PWLSLACK_INFEAS:
      return true;
    default:
      return false;
  }
}

}  // namespace

int qualityMeasure(Problem* p, const std::vector<double>& x, const Solution* sol, int what, double& value, int& at) {
  const int n = p->ncols(), m = p->nrows();
  Measure q(isSumMeasure(what));
  auto needDuals = [&]() -> int {
    if (!sol) return fail(p->env, VRXERR_NOT_AVAILABLE, "Dual quality is not kept for pool solutions.");
    if (sol->isMip) return fail(p->env, VRXERR_NOT_FOR_MIP, "Dual quality is not available for a mixed-integer problem.");
    if ((int)sol->pi.size() != m || (int)sol->dj.size() != n)
      return fail(p->env, VRXERR_NO_SOLN, "No dual solution exists.");
    return 0;
  };
  std::vector<double> ax;
  switch (what) {
    case VRX_MAX_PRIMAL_INFEAS: case VRX_MAX_SCALED_PRIMAL_INFEAS:
    case VRX_SUM_PRIMAL_INFEAS: case VRX_SUM_SCALED_PRIMAL_INFEAS:
      activities(p, x.data(), ax);
      for (int j = 0; j < n; ++j) q.add(boundViolation(p, j, x[j]), j);
      for (int i = 0; i < m; ++i) q.add(std::fabs(rowViolation(p, i, ax[i])), -i - 1);
      break;
    case VRX_MAX_DUAL_INFEAS: case VRX_MAX_SCALED_DUAL_INFEAS:
    case VRX_SUM_DUAL_INFEAS: case VRX_SUM_SCALED_DUAL_INFEAS: {
      if (int st = needDuals()) return st;
      double sg = p->objSense == VRX_MAX ? -1 : 1;
      for (int j = 0; j < n; ++j) {
        // a reduced cost of the wrong sign for the bound the column is at
        double d = sg * sol->dj[j];
        bool atL = x[j] <= p->lb[j] + 1e-9, atU = x[j] >= p->ub[j] - 1e-9;
        q.add(d < 0 && !atU ? -d : d > 0 && !atL ? d : 0, j);
      }
      break;
    }
    case VRX_MAX_INT_INFEAS: case VRX_SUM_INT_INFEAS:
      if (!p->isMipType()) break;
      for (int j = 0; j < n; ++j) {
        char t = p->ctype[j];
        if (t == 'I' || t == 'B' || t == 'N') q.add(std::fabs(x[j] - std::round(x[j])), j);
      }
      break;
    case VRX_MAX_PRIMAL_RESIDUAL: case VRX_MAX_SCALED_PRIMAL_RESIDUAL:
    case VRX_SUM_PRIMAL_RESIDUAL: case VRX_SUM_SCALED_PRIMAL_RESIDUAL:
      // the activities the solver reported against those of its point
      activities(p, x.data(), ax);
      if (sol && (int)sol->ax.size() == m)
        for (int i = 0; i < m; ++i) q.add(std::fabs(sol->ax[i] - ax[i]), i);
      break;
    case VRX_MAX_X: case VRX_MAX_SCALED_X: case VRX_SUM_X: case VRX_SUM_SCALED_X:
      for (int j = 0; j < n; ++j) q.add(std::fabs(x[j]), j);
      break;
    case VRX_MAX_PI: case VRX_MAX_SCALED_PI:
      if (int st = needDuals()) return st;
      for (int i = 0; i < m; ++i) q.add(std::fabs(sol->pi[i]), i);
      break;
    case VRX_MAX_RED_COST: case VRX_MAX_SCALED_RED_COST:
      if (int st = needDuals()) return st;
      for (int j = 0; j < n; ++j) q.add(std::fabs(sol->dj[j]), j);
      break;
    case VRX_MAX_SLACK: case VRX_MAX_SCALED_SLACK: case VRX_SUM_SLACK: case VRX_SUM_SCALED_SLACK:
      activities(p, x.data(), ax);
      for (int i = 0; i < m; ++i) q.add(std::fabs(p->rhs[i] - ax[i]), i);
      break;
    case VRX_OBJ_GAP:
      if (!sol) return fail(p->env, VRXERR_NOT_AVAILABLE, "The gap is not kept for pool solutions.");
      q.value = std::fabs(sol->obj - sol->bestBound);
      break;
    case VRX_MAX_QCPRIMAL_RESIDUAL: case VRX_SUM_QCPRIMAL_RESIDUAL:
      break;  // quadratic activities are always computed from the point: no residual
    case VRX_MAX_QCSLACK_INFEAS: case VRX_SUM_QCSLACK_INFEAS:
      for (std::size_t k = 0; k < p->qcs.size(); ++k) {
        double r = 0;
        qcHolds(p->qcs[k], qcActivity(p->qcs[k], x.data()), r);
        q.add(r, (int)k);
      }
      break;
    case VRX_MAX_QCSLACK: case VRX_SUM_QCSLACK:
      for (std::size_t k = 0; k < p->qcs.size(); ++k)
        q.add(std::fabs(p->qcs[k].rhs - qcActivity(p->qcs[k], x.data())), (int)k);
      break;
    case VRX_MAX_INDSLACK_INFEAS: case VRX_SUM_INDSLACK_INFEAS:
      for (std::size_t k = 0; k < p->inds.size(); ++k)
        if (p->inds[k].z >= 0 && indicatorActive(p->inds[k], x)) q.add(indicatorViolation(p->inds[k], x), (int)k);
      break;
    case VRX_MAX_PWLSLACK_INFEAS: case VRX_SUM_PWLSLACK_INFEAS: {
      int k = 0;
      for (const GenConstr& g : p->gcs) {
        if (g.kind != 7 || g.isAbs) continue;
        if (g.x >= 0 && g.y >= 0) {
          double y = x[g.y], v = x[g.x];
          q.add(std::min(std::fabs(y - pwlValue(g, v, false)), std::fabs(y - pwlValue(g, v, true))), k);
        }
        ++k;
      }
      break;
    }
    default:
      if (what >= VRX_KAPPA_STABLE && what <= VRX_KAPPA_MAX)
        return fail(p->env, VRXERR_NOT_AVAILABLE, "Basis condition statistics are not kept (measure %d).", what);
      return fail(p->env, VRXERR_BAD_ARGUMENT, "Unknown quality measure %d.", what);
  }
  value = q.value;
  at = q.at;
  return 0;
}

}  // namespace vrx
