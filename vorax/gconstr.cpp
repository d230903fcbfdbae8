// Indicator constraints and general constraints (abs, min, max, piecewise
// linear): storage, queries, and their linear form for the MIP solver.
#include "vrx_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vrx {

namespace {

double colLb(const Problem* p, int j) {
  char t = p->ctype[j];
  return (t == 'S' || t == 'N') ? std::min(0.0, p->lb[j]) : p->lb[j];
}
double colUb(const Problem* p, int j) {
  char t = p->ctype[j];
  return (t == 'S' || t == 'N') ? std::max(0.0, p->ub[j]) : p->ub[j];
}

// Range of a linear expression over the column bounds (infinite parts stay infinite).
void activityRange(const Problem* p, const std::vector<int>& idx, const std::vector<double>& val, double& lo,
                   double& hi) {
  lo = hi = 0;
  for (std::size_t k = 0; k < idx.size(); ++k) {
    double a = val[k], l = colLb(p, idx[k]), u = colUb(p, idx[k]);
    double mn = a >= 0 ? l : u, mx = a >= 0 ? u : l;
    lo = (lo <= -kInf || mn <= -kInf) ? -kInf : lo + a * mn;
    hi = (hi >= kInf || mx >= kInf) ? kInf : hi + a * mx;
  }
}

// Piecewise-linear function through (a, fa): value at x.
struct Pwl {
  std::vector<double> bp, s, v;  // breakpoints, slopes (n+1), values at breakpoints (left to right)
  double line0 = 0;               // offset of the single line when there is no breakpoint
  explicit Pwl(const GenConstr& g) : bp(g.breaks), s(g.slopes) {
    if (bp.empty()) {
      line0 = g.fa - s[0] * g.a;
      return;
    }
    v.assign(bp.size(), 0.0);
    for (std::size_t k = 1; k < bp.size(); ++k)
      v[k] = v[k - 1] + (bp[k] == bp[k - 1] ? s[k] : s[k] * (bp[k] - bp[k - 1]));
    double shift = g.fa - at(g.a);
    for (double& x : v) x += shift;
  }
  // At a jump the value after it.
  double at(double x) const {
    if (bp.empty()) return s[0] * x + line0;
    if (x < bp.front()) return v.front() + s.front() * (x - bp.front());
    if (x >= bp.back()) return v.back() + s.back() * (x - bp.back());
    std::size_t k = std::upper_bound(bp.begin(), bp.end(), x) - bp.begin();  // bp[k-1] <= x < bp[k]
    return v[k - 1] + s[k] * (x - bp[k - 1]);
  }
};

bool integral(double v) { return std::fabs(v - std::round(v)) < 1e-12; }

// Beyond this a big-M row is numerically unsafe; a set of type 1 takes its place.
constexpr double kBigM = 1e6;

}  // namespace

double pwlValue(const GenConstr& g, double x, bool fromLeft) {
  Pwl f(g);
  return f.at(fromLeft ? std::nextafter(x, -kInf) : x);
}

int gcCount(const Problem* p, int kind) {
  if (kind == 6) return (int)p->inds.size();
  int n = 0;
  for (const GenConstr& g : p->gcs) n += g.kind == kind;
  return n;
}

int linearise(Problem* p, Linearised& out) {
  Env* e = p->env;
  int n = p->ncols();
  auto col = [&](double l, double u, bool isInt) { return n + out.addCol(l, u, isInt); };
  auto rowOf = [&](std::vector<std::pair<int, double>> terms, double lo, double hi) {
    out.rows.push_back(std::move(terms));
    out.rlo.push_back(lo);
    out.rhi.push_back(hi);
  };
  // w = 1 - z, as a column of its own when SOS1 needs it
  auto complementOf = [&](int z) {
    int w = col(0, 1, true);
    rowOf({{w, 1}, {z, 1}}, 1, 1);
    return w;
  };

  for (std::size_t k = 0; k < p->inds.size(); ++k) {
    const Indicator& ind = p->inds[k];
    if (ind.z < 0) return fail(e, VRXERR_BAD_ARGUMENT, "Indicator constraint %zu has no indicator column.", k);
    if (ind.type < 1 || ind.type > 3) return fail(e, VRXERR_BAD_ARGUMENT, "Indicator constraint %zu has type %d.", k, ind.type);
    double lo, hi;
    activityRange(p, ind.idx, ind.val, lo, hi);
    std::vector<std::pair<int, double>> lin;
    for (std::size_t t = 0; t < ind.idx.size(); ++t) lin.emplace_back(ind.idx[t], ind.val[t]);
    // the active literal: z itself, or 1 - z when complemented
    int z = ind.z;
    bool comp = ind.complemented != 0;
    // forward: active => row
    if (ind.type & 1) {
      bool needLe = ind.sense == 'L' || ind.sense == 'E';
      bool needGe = ind.sense == 'G' || ind.sense == 'E';
      // a'x <= rhs when active: a'x - rhs <= M * (inactive)
      if (needLe) {
        double M = hi - ind.rhs;
        if (M <= 0) {
          // the row holds over the whole box
        } else if (M < kBigM) {
          auto r = lin;
          // inactive = 1 - z (or z when complemented)
          if (!comp) {
            r.emplace_back(z, M);
            rowOf(r, -kInf, ind.rhs + M);
          } else {
            r.emplace_back(z, -M);
            rowOf(r, -kInf, ind.rhs);
          }
        } else {
          int s = col(0, kInf, false);
          auto r = lin;
          r.emplace_back(s, -1);
          rowOf(r, -kInf, ind.rhs);
          int act = comp ? complementOf(z) : z;
          out.sos.push_back(Sos{'1', {s, act}, {1, 2}, ""});
        }
      }
      if (needGe) {
        double M = ind.rhs - lo;
        if (M > 0 && M < kBigM) {
          auto r = lin;
          if (!comp) {
            r.emplace_back(z, -M);
            rowOf(r, ind.rhs - M, kInf);
          } else {
            r.emplace_back(z, M);
            rowOf(r, ind.rhs, kInf);
          }
        } else if (M > 0) {
          int s = col(0, kInf, false);
          auto r = lin;
          r.emplace_back(s, 1);
          rowOf(r, ind.rhs, kInf);
          int act = comp ? complementOf(z) : z;
          out.sos.push_back(Sos{'1', {s, act}, {1, 2}, ""});
        }
      }
    }
    // backward: row => active, i.e. inactive => the row is violated by at least eps
    if (ind.type & 2) {
      if (ind.sense == 'E')
        return fail(e, VRXERR_NOT_SUPPORTED,
                    "Indicator constraint %zu: an equality implying its indicator is not supported.", k);
      bool allInt = integral(ind.rhs);
      for (std::size_t t = 0; t < ind.idx.size(); ++t) {
        char c = p->ctype[ind.idx[t]];
        allInt = allInt && integral(ind.val[t]) && (c == 'I' || c == 'B') && p->isMipType();
      }
      double eps = allInt ? 1.0 : 1e-6;
      // inactive => a'x >= rhs + eps (for 'L'), or a'x <= rhs - eps (for 'G')
      if (ind.sense == 'L') {
        double target = ind.rhs + eps, M = target - lo;
        if (M >= kBigM) return fail(e, VRXERR_NOT_SUPPORTED, "Indicator constraint %zu needs finite bounds on its row.", k);
        if (M > 0) {
          auto r = lin;
          // a'x >= target - M * active
          if (!comp) {
            r.emplace_back(z, M);
            rowOf(r, target, kInf);
          } else {
            r.emplace_back(z, -M);
            rowOf(r, target - M, kInf);
          }
        }
      } else {
        double target = ind.rhs - eps, M = hi - target;
        if (M >= kBigM) return fail(e, VRXERR_NOT_SUPPORTED, "Indicator constraint %zu needs finite bounds on its row.", k);
        if (M > 0) {
          auto r = lin;
          if (!comp) {
            r.emplace_back(z, -M);
            rowOf(r, -kInf, target);
          } else {
            r.emplace_back(z, M);
            rowOf(r, -kInf, target + M);
          }
        }
      }
    }
  }

  for (std::size_t k = 0; k < p->gcs.size(); ++k) {
    const GenConstr& g = p->gcs[k];
    if (g.kind == 7 && g.isAbs) {
      // x = xp - xn, y = xp + xn, at most one of xp, xn positive
      // bounded parts keep the relaxation bounded where x is
      double xl = colLb(p, g.x), xu = colUb(p, g.x);
      int xp = col(0, xu >= kInf ? kInf : std::max(0.0, xu), false);
      int xn = col(0, xl <= -kInf ? kInf : std::max(0.0, -xl), false);
      rowOf({{g.x, 1}, {xp, -1}, {xn, 1}}, 0, 0);
      rowOf({{g.y, 1}, {xp, -1}, {xn, -1}}, 0, 0);
      out.sos.push_back(Sos{'1', {xp, xn}, {1, 2}, ""});
    } else if (g.kind == 7) {
      Pwl f(g);
      double l = colLb(p, g.x), u = colUb(p, g.x);
      std::vector<double> px, py;
      if (l <= -kInf || u >= kInf)
        return fail(e, VRXERR_NOT_SUPPORTED, "Piecewise-linear constraint %zu needs finite bounds on its argument.", k);
      px.push_back(l);
      py.push_back(f.at(l));
      for (std::size_t t = 0; t < f.bp.size(); ++t) {
        if (f.bp[t] <= l || f.bp[t] >= u) continue;
        bool jump = t > 0 && f.bp[t] == f.bp[t - 1];
        if (jump) {
          px.push_back(f.bp[t]);
          py.push_back(f.v[t]);
        } else {
          px.push_back(f.bp[t]);
          py.push_back(t + 1 < f.bp.size() && f.bp[t + 1] == f.bp[t] ? f.v[t] : f.at(f.bp[t]));
        }
      }
      if (u > l) {
        // a jump at u: the value just left of it ends the last piece
        std::size_t t0 = std::lower_bound(f.bp.begin(), f.bp.end(), u) - f.bp.begin();
        if (t0 + 1 < f.bp.size() && f.bp[t0] == u && f.bp[t0 + 1] == u) {
          px.push_back(u);
          py.push_back(f.v[t0]);
        }
        px.push_back(u);
        py.push_back(f.at(u));
      }
      // x = sum lambda px, y = sum lambda py, sum lambda = 1, lambda SOS2
      std::vector<std::pair<int, double>> rx{{g.x, -1}}, ry{{g.y, -1}}, r1;
      Sos s{'2', {}, {}, ""};
      for (std::size_t t = 0; t < px.size(); ++t) {
        int lam = col(0, 1, false);
        rx.emplace_back(lam, px[t]);
        ry.emplace_back(lam, py[t]);
        r1.emplace_back(lam, 1);
        s.idx.push_back(lam);
        s.wt.push_back((double)t + 1);
      }
      rowOf(rx, 0, 0);
      rowOf(ry, 0, 0);
      rowOf(r1, 1, 1);
      if (px.size() > 2) out.sos.push_back(std::move(s));
    } else {
      // y = min (or max) of the operands and the constant
      bool isMin = g.kind == 8;
      std::vector<int> ops = g.cols;
      bool useConst = isMin ? g.constant < kInf : g.constant > -kInf;
      int m = (int)ops.size() + (useConst ? 1 : 0);
      if (m == 0) return fail(e, VRXERR_BAD_ARGUMENT, "General constraint %zu has no operand.", k);
      std::vector<std::pair<int, double>> pick;
      for (int t = 0; t < m; ++t) {
        bool isConst = t == (int)ops.size();
        int j = isConst ? -1 : ops[t];
        // y <= op (min) or y >= op (max)
        if (isConst) {
          if (isMin) rowOf({{g.y, 1}}, -kInf, g.constant);
          else rowOf({{g.y, 1}}, g.constant, kInf);
        } else {
          if (isMin) rowOf({{g.y, 1}, {j, -1}}, -kInf, 0);
          else rowOf({{g.y, 1}, {j, -1}}, 0, kInf);
        }
        // gap s = op - y (min) or y - op (max), s = 0 for the chosen operand: SOS1(s, b)
        int s = col(0, kInf, false);
        int b = col(0, 1, true);
        std::vector<std::pair<int, double>> r;
        if (isConst) {
          r = {{s, 1}, {g.y, isMin ? 1.0 : -1.0}};
          rowOf(r, isMin ? g.constant : -g.constant, isMin ? g.constant : -g.constant);
        } else {
          r = {{s, 1}, {j, isMin ? -1.0 : 1.0}, {g.y, isMin ? 1.0 : -1.0}};
          rowOf(r, 0, 0);
        }
        out.sos.push_back(Sos{'1', {s, b}, {1, 2}, ""});
        pick.emplace_back(b, 1);
      }
      rowOf(pick, 1, 1);
    }
  }
  return 0;
}

}  // namespace vrx

using namespace vrx;

namespace {

int colOk(Problem* p, int j) {
  if (j < 0 || j >= p->ncols())
    return fail(p->env, VRXERR_COL_INDEX_RANGE, "Column index %d outside 0..%d.", j, p->ncols() - 1);
  return 0;
}

void becomeMip(Problem* p) {
  if (p->probType == VRXPROB_LP) p->probType = VRXPROB_MILP;
  else if (p->probType == VRXPROB_QP) p->probType = VRXPROB_MIQP;
  else if (p->probType == VRXPROB_QCP) p->probType = VRXPROB_MIQCP;
}

int pwlPos(const Problem* p, int k) {
  for (int i = 0, c = 0; i < (int)p->gcs.size(); ++i)
    if (p->gcs[i].kind == 7 && !p->gcs[i].isAbs && c++ == k) return i;
  return -1;
}

int nameOut(const std::string& s, char* buf, int room, int* surplus) {
  if (!surplus) return VRXERR_NULL_POINTER;
  if (s.empty()) {
    *surplus = 0;
    return 0;
  }
  int need = (int)s.size() + 1;
  *surplus = room - need;
  if (room < need) return VRXERR_NEGATIVE_SURPLUS;
  if (!buf) return VRXERR_NULL_POINTER;
  std::memcpy(buf, s.c_str(), need);
  return 0;
}

int addMinMax(vrxenv* env, vrxlp* lp, int kind, int y, const double* weights, int nnz, int nexprs,
              const int* beg, const int* cols, const double* coefs, const char* name, double constant) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = colOk(p, y)) return st;
  if (nnz < 0 || nexprs < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count.");
  if (nexprs > 0 && (!beg || !cols)) return VRXERR_NULL_POINTER;
  GenConstr g;
  g.kind = kind;
  g.y = y;
  g.constant = constant;
  if (int st = checkStarts(p->env, beg, nexprs, nnz, "expressions")) return st;
  for (int k = 0; k < nexprs; ++k) {
    int b = beg[k], e = k + 1 < nexprs ? beg[k + 1] : nnz;
    if (e - b != 1 || (coefs && coefs[b] != 1) || (weights && weights[k] != 1))
      return fail(p->env, VRXERR_NOT_SUPPORTED,
                  "Only single columns with coefficient 1 are supported as operands of min and max.");
    if (int st = colOk(p, cols[b])) return st;
    g.cols.push_back(cols[b]);
  }
  if (name) g.name = name;
  p->gcs.push_back(std::move(g));
  becomeMip(p);
  p->changed();
  return 0;
}

}  // namespace

extern "C" {

int VRXLaddindconstraints(vrxenv* env, vrxlp* lp, int indcnt, const int* type, const int* indvar,
                          const int* complemented, vrxlong nzcnt, const double* rhs, const char* sense,
                          const vrxlong* linbeg, const int* linind, const double* linval, char** indname) {
  CHECK_LP();
  Problem* p = P(lp);
  if (indcnt < 0 || nzcnt < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count.");
  if (indcnt > 0 && (!indvar || !rhs || !sense || !linbeg)) return VRXERR_NULL_POINTER;
  if (nzcnt > 0 && (!linind || !linval)) return VRXERR_NULL_POINTER;
  for (int k = 0; k < indcnt; ++k) {
    if (int st = colOk(p, indvar[k])) return st;
    int t = type ? type[k] : 1;
    if (t < 1 || t > 3) return fail(p->env, VRXERR_BAD_ARGUMENT, "Invalid indicator type %d.", t);
    if (sense[k] != 'L' && sense[k] != 'G' && sense[k] != 'E')
      return fail(p->env, VRXERR_BAD_SENSE, "Invalid row sense '%c'.", sense[k]);
  }
  if (int st = checkStarts(p->env, linbeg, indcnt, nzcnt, "indicator constraints")) return st;
  for (vrxlong k = 0; k < nzcnt; ++k)
    if (int st = colOk(p, linind[k])) return st;
  for (int k = 0; k < indcnt; ++k) {
    Indicator ind;
    ind.type = type ? type[k] : 1;
    ind.z = indvar[k];
    ind.complemented = complemented ? complemented[k] : 0;
    vrxlong b = linbeg[k], e = k + 1 < indcnt ? linbeg[k + 1] : nzcnt;
    ind.idx.assign(linind + b, linind + e);
    ind.val.assign(linval + b, linval + e);
    ind.rhs = rhs[k];
    ind.sense = sense[k];
    if (indname && indname[k]) ind.name = indname[k];
    p->inds.push_back(std::move(ind));
  }
  if (indcnt > 0) becomeMip(p);
  p->changed();
  return 0;
}

int VRXLaddindconstr(vrxenv* env, vrxlp* lp, int indvar, int complemented, int nzcnt, double rhs, int sense,
                     const int* linind, const double* linval, const char* indname) {
  int type = 1;
  char s = (char)sense;
  vrxlong beg = 0;
  char* nm = const_cast<char*>(indname);
  return VRXLaddindconstraints(env, lp, 1, &type, &indvar, &complemented, nzcnt, &rhs, &s, &beg, linind, linval,
                               indname ? &nm : nullptr);
}

int VRXgetindconstraints(vrxenv* env, vrxlp* lp, int* type, int* indvar, int* complemented, int* nzcnt,
                         double* rhs, char* sense, int* linbeg, int* linind, double* linval, int room,
                         int* surplus, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!nzcnt || !surplus) return VRXERR_NULL_POINTER;
  int n = (int)p->inds.size();
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "Indicator range %d..%d outside 0..%d.", begin, end, n - 1);
  int need = 0;
  for (int k = begin; k <= end; ++k) {
    const Indicator& ind = p->inds[k];
    if (type) type[k - begin] = ind.type;
    if (indvar) indvar[k - begin] = ind.z;
    if (complemented) complemented[k - begin] = ind.complemented;
    if (rhs) rhs[k - begin] = ind.rhs;
    if (sense) sense[k - begin] = ind.sense;
    need += (int)ind.idx.size();
  }
  *surplus = room - need;
  if (room < need) {
    *nzcnt = need;
    return VRXERR_NEGATIVE_SURPLUS;
  }
  int pos = 0;
  for (int k = begin; k <= end; ++k) {
    const Indicator& ind = p->inds[k];
    if (linbeg) linbeg[k - begin] = pos;
    for (std::size_t t = 0; t < ind.idx.size(); ++t, ++pos) {
      if (linind) linind[pos] = ind.idx[t];
      if (linval) linval[pos] = ind.val[t];
    }
  }
  *nzcnt = pos;
  return 0;
}

int VRXgetindconstrname(vrxenv* env, vrxlp* lp, char* buf, int room, int* surplus, int which) {
  CHECK_LP();
  Problem* p = P(lp);
  if (which < 0 || which >= (int)p->inds.size())
    return fail(p->env, VRXERR_INDEX_RANGE, "Indicator index %d out of range.", which);
  return nameOut(p->inds[which].name, buf, room, surplus);
}

int VRXLdelindconstrs(vrxenv* env, vrxlp* lp, int begin, int end) { return VRXEdelgconstrs(env, lp, 6, begin, end); }

int VRXEdelgconstrs(vrxenv* env, vrxlp* lp, int kind, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (kind < 6 || kind > 9) return fail(p->env, VRXERR_BAD_ARGUMENT, "Invalid general constraint kind %d.", kind);
  int n = gcCount(p, kind);
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "Range %d..%d outside 0..%d.", begin, end, n - 1);
  if (kind == 6) {
    p->inds.erase(p->inds.begin() + begin, p->inds.begin() + end + 1);
    eraseAnnotations(p, 4, begin, end);
  } else {
    std::vector<GenConstr> kept;
    for (int i = 0, c = 0; i < (int)p->gcs.size(); ++i) {
      bool hit = p->gcs[i].kind == kind && c >= begin && c <= end;
      if (p->gcs[i].kind == kind) ++c;
      if (!hit) kept.push_back(std::move(p->gcs[i]));
    }
    p->gcs.swap(kept);
  }
  p->changed();
  return 0;
}

int VRXEaddabs(vrxenv* env, vrxlp* lp, int y, int x, const char* name) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = colOk(p, y)) return st;
  if (int st = colOk(p, x)) return st;
  GenConstr g;
  g.kind = 7;
  g.isAbs = true;
  g.y = y;
  g.x = x;
  if (name) g.name = name;
  p->gcs.push_back(std::move(g));
  becomeMip(p);
  p->changed();
  return 0;
}

int VRXEaddminexpr(vrxenv* env, vrxlp* lp, int y, const double* ones1, int nvars, int nexprs, const int* positions,
                   const int* cols, const double* coefs, const char* name, double constant) {
  return addMinMax(env, lp, 8, y, ones1, nvars, nexprs, positions, cols, coefs, name, std::min(constant, kInf));
}

int VRXEaddmaxexpr(vrxenv* env, vrxlp* lp, int y, const double* ones1, int nvars, int nexprs, const int* positions,
                   const int* cols, const double* coefs, const char* name, double constant) {
  return addMinMax(env, lp, 9, y, ones1, nvars, nexprs, positions, cols, coefs, name, std::max(constant, -kInf));
}

int VRXEaddpwl(vrxenv* env, vrxlp* lp, int y, int nbreaks, const double* breakpoints, int nslopes,
               const double* slopes, double a, double fa, int x, const char* name) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = colOk(p, y)) return st;
  if (int st = colOk(p, x)) return st;
  if (nbreaks < 0 || nslopes != nbreaks + 1)
    return fail(p->env, VRXERR_BAD_ARGUMENT, "A piecewise-linear function needs one slope more than breakpoints.");
  if ((nbreaks > 0 && !breakpoints) || !slopes) return VRXERR_NULL_POINTER;
  for (int k = 1; k < nbreaks; ++k)
    if (breakpoints[k] < breakpoints[k - 1])
      return fail(p->env, VRXERR_BAD_ARGUMENT, "Breakpoints must not decrease.");
  for (int k = 2; k < nbreaks; ++k)
    if (breakpoints[k] == breakpoints[k - 2])
      return fail(p->env, VRXERR_BAD_ARGUMENT, "A breakpoint may repeat once only.");
  for (int k = 0; k < nslopes; ++k)
    if (!std::isfinite(slopes[k])) return fail(p->env, VRXERR_NAN, "Slope %d is not finite.", k);
  GenConstr g;
  g.kind = 7;
  g.y = y;
  g.x = x;
  g.breaks.assign(breakpoints, breakpoints + nbreaks);
  g.slopes.assign(slopes, slopes + nslopes);
  g.a = a;
  g.fa = fa;
  if (name) g.name = name;
  p->gcs.push_back(std::move(g));
  becomeMip(p);
  p->changed();
  return 0;
}

int VRXLgetpwl(vrxenv* env, vrxlp* lp, int which, int* y, int* x, double* a, double* fa, int* nbreaks,
               double* breakpoints, int* nslopes, double* slopes, int room, int* surplus) {
  CHECK_LP();
  Problem* p = P(lp);
  int i = pwlPos(p, which);
  if (i < 0) return fail(p->env, VRXERR_INDEX_RANGE, "Piecewise-linear constraint %d out of range.", which);
  const GenConstr& g = p->gcs[i];
  if (y) *y = g.y;
  if (x) *x = g.x;
  if (a) *a = g.a;
  if (fa) *fa = g.fa;
  if (nbreaks) *nbreaks = (int)g.breaks.size();
  if (nslopes) *nslopes = (int)g.slopes.size();
  if (!surplus) return VRXERR_NULL_POINTER;
  int need = (int)g.slopes.size();
  *surplus = room - need;
  if (room < need) return VRXERR_NEGATIVE_SURPLUS;
  if (breakpoints) std::copy(g.breaks.begin(), g.breaks.end(), breakpoints);
  if (slopes) std::copy(g.slopes.begin(), g.slopes.end(), slopes);
  return 0;
}

int VRXLgetpwlname(vrxenv* env, vrxlp* lp, char* buf, int room, int* surplus, int which) {
  CHECK_LP();
  Problem* p = P(lp);
  int i = pwlPos(p, which);
  if (i < 0) return fail(p->env, VRXERR_INDEX_RANGE, "Piecewise-linear constraint %d out of range.", which);
  return nameOut(p->gcs[i].name, buf, room, surplus);
}

int VRXLgetindconstrinfeas(vrxenv* env, vrxlp* lp, const double* x, double* infeas, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!x && (int)p->sol.x.size() != p->ncols()) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  int n = (int)p->inds.size();
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "Indicator range %d..%d outside 0..%d.", begin, end, n - 1);
  if (!infeas) return VRXERR_NULL_POINTER;
  const double* v = x ? x : p->sol.x.data();
  for (int k = begin; k <= end; ++k) {
    const Indicator& ind = p->inds[k];
    double act = 0;
    for (std::size_t t = 0; t < ind.idx.size(); ++t) act += ind.val[t] * v[ind.idx[t]];
    double zv = v[ind.z];
    bool active = ind.complemented ? zv < 0.5 : zv > 0.5;
    double viol = 0;
    if (active && (ind.type & 1)) {
      if ((ind.sense == 'L' || ind.sense == 'E') && act > ind.rhs) viol = ind.rhs - act;
      if ((ind.sense == 'G' || ind.sense == 'E') && act < ind.rhs) viol = ind.rhs - act;
    }
    infeas[k - begin] = viol;
  }
  return 0;
}

}  // extern "C"
