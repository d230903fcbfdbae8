// Basic presolve (bounds implied by the linear rows, and the rows those
// bounds make redundant) and the certificate that a quadratic objective is
// not convex.
#include <algorithm>
#include <cmath>

#include "vrx_internal.h"

using namespace vrx;

namespace {

bool semiContinuous(char t) { return t == 'S' || t == 'N'; }
bool integral(char t) { return t == 'B' || t == 'I' || t == 'N'; }

// Lowest and highest activity of a row over the bounds, each with the count of
// its infinite contributions (the finite part then leaves them out).
struct Activity {
  double lo = 0, hi = 0;
  int loInf = 0, hiInf = 0;
};

Activity activityOf(const SparseVec& row, const std::vector<double>& lb, const std::vector<double>& ub) {
  Activity a;
  for (std::size_t k = 0; k < row.idx.size(); ++k) {
    double v = row.val[k], l = lb[row.idx[k]], u = ub[row.idx[k]];
    double low = v > 0 ? l : u, high = v > 0 ? u : l;
    if (std::fabs(low) >= kInf) ++a.loInf;
    else a.lo += v * low;
    if (std::fabs(high) >= kInf) ++a.hiInf;
    else a.hi += v * high;
  }
  return a;
}

// Symmetric eigen-decomposition by cyclic Jacobi rotations: A (k x k, row
// major) ends diagonal, V holds the eigenvectors as columns.
void jacobiEigen(std::vector<double>& A, std::vector<double>& V, int k) {
  V.assign((size_t)k * k, 0.0);
  for (int i = 0; i < k; ++i) V[(size_t)i * k + i] = 1;
  auto at = [&](std::vector<double>& M, int r, int c) -> double& { return M[(size_t)r * k + c]; };
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0, diag = 0;
    for (int r = 0; r < k; ++r)
      for (int c = 0; c < k; ++c) (r == c ? diag : off) += at(A, r, c) * at(A, r, c);
    if (off <= 1e-30 * std::max(1.0, diag)) return;
    for (int p = 0; p < k; ++p)
      for (int q = p + 1; q < k; ++q) {
        double apq = at(A, p, q);
        if (std::fabs(apq) < 1e-300) continue;
        double theta = (at(A, q, q) - at(A, p, p)) / (2 * apq);
        double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int r = 0; r < k; ++r) {
          double arp = at(A, r, p), arq = at(A, r, q);
          at(A, r, p) = c * arp - s * arq;
          at(A, r, q) = s * arp + c * arq;
        }
        for (int r = 0; r < k; ++r) {
          double apr = at(A, p, r), aqr = at(A, q, r);
          at(A, p, r) = c * apr - s * aqr;
          at(A, q, r) = s * apr + c * aqr;
        }
        for (int r = 0; r < k; ++r) {
          double vrp = at(V, r, p), vrq = at(V, r, q);
          at(V, r, p) = c * vrp - s * vrq;
          at(V, r, q) = s * vrp + c * vrq;
        }
      }
  }
}

}  // namespace

extern "C" {

// Bounds implied by the linear rows, tightened in rounds until nothing moves
// (integer columns rounded inward), then each row whose activity over the
// reduced bounds always lies within its own bounds is reported redundant
// (status -1; 0 keeps it). The problem itself is not changed.
int VRXLbasicpresolve(vrxenv* env, vrxlp* lp, double* redlb, double* redub, int* rstat) {
  CHECK_LP();
  Problem* p = P(lp);
  int n = p->ncols(), m = p->nrows();
  std::vector<double> lb(p->lb), ub(p->ub);
  // a semi-continuous column may also be 0: its bounds take 0 in and are not tightened
  for (int j = 0; j < n; ++j)
    if (semiContinuous(p->ctype[j])) {
      lb[j] = std::min(lb[j], 0.0);
      ub[j] = std::max(ub[j], 0.0);
    }
  bool moved = true;
  for (int round = 0; moved && round < 50; ++round) {
    moved = false;
    for (int i = 0; i < m; ++i) {
      double lo, hi;
      rowBounds(p, i, lo, hi);
      const SparseVec& row = p->rows[i];
      Activity a = activityOf(row, lb, ub);
      for (std::size_t k = 0; k < row.idx.size(); ++k) {
        int j = row.idx[k];
        if (semiContinuous(p->ctype[j])) continue;
        double v = row.val[k], l = lb[j], u = ub[j];
        double low = v > 0 ? l : u, high = v > 0 ? u : l;
        // the activity of the other terms, when finite
        bool restLoFinite = a.loInf - (std::fabs(low) >= kInf) == 0;
        bool restHiFinite = a.hiInf - (std::fabs(high) >= kInf) == 0;
        double restLo = a.lo - (std::fabs(low) >= kInf ? 0 : v * low);
        double restHi = a.hi - (std::fabs(high) >= kInf ? 0 : v * high);
        double newL = l, newU = u;
        // v x_j <= hi - restLo and v x_j >= lo - restHi
        if (hi < kInf && restLoFinite) {
          double b = (hi - restLo) / v;
          if (v > 0) newU = std::min(newU, b);
          else newL = std::max(newL, b);
        }
        if (lo > -kInf && restHiFinite) {
          double b = (lo - restHi) / v;
          if (v > 0) newL = std::max(newL, b);
          else newU = std::min(newU, b);
        }
        if (integral(p->ctype[j])) {
          if (newL > -kInf) newL = std::ceil(newL - 1e-9);
          if (newU < kInf) newU = std::floor(newU + 1e-9);
        }
        double tol = 1e-9 * std::max(1.0, std::max(std::fabs(newL), std::fabs(newU)));
        if (newL > newU + 1e-6 * std::max(1.0, std::fabs(newL)))
          return fail(p->env, VRXERR_PRESOLVE_INFEASIBLE,
                      "Presolve found the problem infeasible: column %s has bounds [%g, %g].", p->colName(j).c_str(),
                      newL, newU);
        if (newL > newU) newL = newU;
        // only real progress counts: tiny moves would keep the rounds going
        bool tightL = newL > l + tol && (l <= -kInf || newL - l > 1e-7 * (1 + std::fabs(l)));
        bool tightU = newU < u - tol && (u >= kInf || u - newU > 1e-7 * (1 + std::fabs(u)));
        if (!tightL && !tightU) continue;
        if (tightL) lb[j] = newL;
        if (tightU) ub[j] = newU;
        moved = true;
        a = activityOf(row, lb, ub);
      }
    }
  }
  for (int j = 0; j < n; ++j)
    if (semiContinuous(p->ctype[j])) {
      lb[j] = p->lb[j];
      ub[j] = p->ub[j];
    }
  if (redlb) std::copy(lb.begin(), lb.end(), redlb);
  if (redub) std::copy(ub.begin(), ub.end(), redub);
  if (rstat) {
    std::vector<double> alb(lb), aub(ub);
    for (int j = 0; j < n; ++j)
      if (semiContinuous(p->ctype[j])) {
        alb[j] = std::min(alb[j], 0.0);
        aub[j] = std::max(aub[j], 0.0);
      }
    for (int i = 0; i < m; ++i) {
      double lo, hi;
      rowBounds(p, i, lo, hi);
      Activity a = activityOf(p->rows[i], alb, aub);
      double tol = 1e-9 * (1 + std::fabs(lo < -kInf ? 0 : lo) + std::fabs(hi >= kInf ? 0 : hi));
      bool lowOk = lo <= -kInf || (a.loInf == 0 && a.lo >= lo - tol);
      bool highOk = hi >= kInf || (a.hiInf == 0 && a.hi <= hi + tol);
      rstat[i] = lowOk && highOk ? -1 : 0;
    }
  }
  return 0;
}

// A point x with x'Qx < 0 (x'Qx > 0 when maximising): the eigenvector of the
// most negative eigenvalue of the quadratic objective in the sense of the
// objective, over the columns it names; 0 elsewhere.
int VRXLqpindefcertificate(vrxenv* env, vrxlp* lp, double* x) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!x) return VRXERR_NULL_POINTER;
  std::vector<int> cols;
  for (int j = 0; j < (int)p->qcols.size(); ++j)
    if (!p->qcols[j].idx.empty()) cols.push_back(j);
  int k = (int)cols.size();
  if (k == 0) return fail(p->env, VRXERR_NOT_FOR_QP, "The problem has no quadratic objective.");
  if (k > 2000) return fail(p->env, VRXERR_NOT_SUPPORTED, "The quadratic objective is too large for a certificate.");
  std::vector<int> pos(p->ncols(), -1);
  for (int a = 0; a < k; ++a) pos[cols[a]] = a;
  double sgn = p->objSense == VRX_MAX ? -1.0 : 1.0;
  std::vector<double> A((size_t)k * k, 0.0), V;
  for (int a = 0; a < k; ++a) {
    const SparseVec& c = p->qcols[cols[a]];
    for (std::size_t t = 0; t < c.idx.size(); ++t) A[(size_t)pos[c.idx[t]] * k + a] = sgn * c.val[t];
  }
  double scale = 0;
  for (double v : A) scale = std::max(scale, std::fabs(v));
  jacobiEigen(A, V, k);
  int best = 0;
  for (int a = 1; a < k; ++a)
    if (A[(size_t)a * k + a] < A[(size_t)best * k + best]) best = a;
  if (A[(size_t)best * k + best] >= -1e-9 * std::max(1.0, scale))
    return fail(p->env, VRXERR_Q_NOT_INDEFINITE, "The quadratic objective is convex: no certificate exists.");
  std::fill(x, x + p->ncols(), 0.0);
  for (int a = 0; a < k; ++a) x[cols[a]] = V[(size_t)a * k + best];
  return 0;
}

}  // extern "C"
