// The solution pool beyond what a MIP run leaves in it: filters, admission
// with capacity and replacement, populate, pool quality and solution files.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "vrx_internal.h"

namespace vrx {
namespace {

bool isIntType(char t) { return t == 'I' || t == 'B' || t == 'N'; }

double filterValue(const PoolFilter& f, const std::vector<double>& x) {
  double v = 0;
  for (std::size_t k = 0; k < f.ind.size(); ++k) {
    double w = f.val[k];
    if (f.type == VRX_FILTER_DIVERSITY) v += w * std::fabs(x[f.ind[k]] - (f.ref.empty() ? 0.0 : f.ref[k]));
    else v += w * x[f.ind[k]];
  }
  return v;
}

double distance(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  for (std::size_t j = 0; j < a.size() && j < b.size(); ++j) d += std::fabs(a[j] - b[j]);
  return d;
}

// Drops one solution of an overfull pool: the oldest (policy 0), the worst
// objective (1), or the one closest to the others (2).
void dropOne(Problem* p) {
  int policy = (int)p->env->intParam(VRXPARAM_MIP_Pool_Replace);
  std::size_t victim = 0;
  if (policy == 1) {
    bool maximise = p->objSense == VRX_MAX;
    for (std::size_t k = 1; k < p->pool.size(); ++k) {
      double a = p->pool[k].obj, b = p->pool[victim].obj;
      if (maximise ? a <= b : a >= b) victim = k;  // ties: the newest goes
    }
  } else if (policy == 2) {
    double best = HUGE_VAL;
    for (std::size_t k = 0; k < p->pool.size(); ++k) {
      double nearest = HUGE_VAL;
      for (std::size_t l = 0; l < p->pool.size(); ++l)
        if (l != k) nearest = std::min(nearest, distance(p->pool[k].x, p->pool[l].x));
      if (nearest < best) {
        best = nearest;
        victim = k;
      }
    }
  }
  p->pool.erase(p->pool.begin() + (std::ptrdiff_t)victim);
  ++p->sol.poolReplaced;
}

// Integer part of a point, as the no-good rows distinguish points.
std::vector<double> integerPart(const Problem* p, const std::vector<double>& x) {
  std::vector<double> v;
  for (int j = 0; j < p->ncols(); ++j)
    if (isIntType(p->ctype[j])) v.push_back(std::round(x[j]));
  return v;
}

// Big value standing for an infinite bound in the indicator rows of a
// general integer column without one.
constexpr double kNoGoodBigM = 1e7;

// Adds to q the rows (and indicator columns) that exclude the integer
// assignment of x over the first n columns.
void addNoGood(Problem* q, int n, const std::vector<double>& x) {
  SparseVec cut;
  double rhs = 1;
  std::vector<std::pair<int, double>> extra;  // indicator rows: column, value
  for (int j = 0; j < n; ++j) {
    char t = q->ctype[j];
    if (!isIntType(t)) continue;
    double lo = q->lb[j], hi = q->ub[j];
    if (t == 'N') {
      lo = std::min(lo, 0.0);
      hi = std::max(hi, 0.0);
    }
    double v = std::round(x[j]);
    if (lo >= hi) continue;  // fixed: tells no point from another
    if (lo == 0 && hi == 1 && t != 'N') {
      // binary: |x - v| summed
      if (v >= 0.5) {
        cut.add(j, -1);
        rhs -= 1;
      } else {
        cut.add(j, 1);
      }
      continue;
    }
    extra.emplace_back(j, v);
  }
  // x_j <= v - 1 + U (1 - zlo) and x_j >= v + 1 - L (1 - zhi); one of the
  // indicators of some column must hold. Indicator columns follow every
  // original column, so each row lists x_j before its indicator.
  std::vector<int> zs;
  auto indicator = [&](int j, double coef, double rhs, char sense) {
    int z = (int)q->obj.size();
    double zero = 0, zl = 0, zu = 1;
    char ct = 'B';
    q->addCols(1, &zero, &zl, &zu, &ct, nullptr);
    SparseVec row;
    row.add(j, 1.0);
    row.add(z, coef);
    q->rows.push_back(std::move(row));
    q->rhs.push_back(rhs);
    q->sense.push_back(sense);
    q->rng.push_back(0);
    if (!q->rowNames.empty()) q->rowNames.push_back("");
    zs.push_back(z);
  };
  for (auto [j, v] : extra) {
    double lo = q->lb[j], hi = q->ub[j];
    if (q->ctype[j] == 'N') {
      lo = std::min(lo, 0.0);
      hi = std::max(hi, 0.0);
    }
    if (v > lo) {
      double U = std::isfinite(hi) && hi < 1e20 ? hi - v + 1 : kNoGoodBigM;
      indicator(j, U, v - 1 + U, 'L');  // x_j + U zlo <= v - 1 + U
    }
    if (v < hi) {
      double L = std::isfinite(lo) && lo > -1e20 ? v + 1 - lo : kNoGoodBigM;
      indicator(j, -L, v + 1 - L, 'G');  // x_j - L zhi >= v + 1 - L
    }
  }
  for (int z : zs) cut.add(z, 1);
  q->rows.push_back(std::move(cut));
  q->rhs.push_back(rhs);
  q->sense.push_back('G');
  q->rng.push_back(0);
  if (!q->rowNames.empty()) q->rowNames.push_back("");
  q->changed();
}

bool withinGap(const Problem* p, double obj, double best) {
  double abs = p->env->dblParam(VRXPARAM_MIP_Pool_AbsGap), rel = p->env->dblParam(VRXPARAM_MIP_Pool_RelGap);
  double worse = p->objSense == VRX_MAX ? best - obj : obj - best;
  double tol = 1e-9 * std::max(1.0, std::fabs(best));
  return worse <= abs + tol && worse <= rel * std::fabs(best) + tol;
}

int checkFilterArgs(Problem* p, int nzcnt, const int* ind, const double* a, const double* b, bool needB) {
  if (nzcnt < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Invalid filter size %d.", nzcnt);
  if (nzcnt > 0 && (!ind || !a || (needB && !b))) return VRXERR_NULL_POINTER;
  for (int k = 0; k < nzcnt; ++k) {
    if (ind[k] < 0 || ind[k] >= p->ncols())
      return fail(p->env, VRXERR_COL_INDEX_RANGE, "Column index %d outside 0..%d.", ind[k], p->ncols() - 1);
    if (std::isnan(a[k]) || (b && std::isnan(b[k]))) return VRXERR_NAN;
  }
  return 0;
}

// ---- filter files: one filter per block, columns by name ----
//   diversity "name" lower upper
//     column weight reference
//   end
//   range "name" lower upper
//     column coefficient
//   end

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string token(const std::string& s) {
  bool plain = !s.empty() && s[0] != '"';
  for (char c : s) plain = plain && !std::isspace((unsigned char)c);
  return plain ? s : quoted(s);
}

std::string number(double v) {
  if (v >= 1e75) return "inf";
  if (v <= -1e75) return "-inf";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Splits a line into tokens, quoted ones unescaped. False on an open quote.
bool tokens(const std::string& line, std::vector<std::string>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (std::isspace((unsigned char)line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    std::string t;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          t += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          t += c;
        }
      }
      if (!closed) return false;
    } else {
      while (i < line.size() && !std::isspace((unsigned char)line[i])) t += line[i++];
    }
    out.push_back(t);
  }
  return true;
}

bool parseNumber(const std::string& s, double& v) {
  if (s == "inf" || s == "+inf") {
    v = 1e75;
    return true;
  }
  if (s == "-inf") {
    v = -1e75;
    return true;
  }
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == 0 && !std::isnan(v);
}

std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

const char* statusName(int stat) {
  switch (stat) {
    case VRX_STAT_OPTIMAL: return "optimal";
    case VRXMIP_OPTIMAL: return "integer optimal solution";
    case VRXMIP_OPTIMAL_TOL: return "integer optimal, tolerance";
    case VRXMIP_POPULATESOL_LIM: return "populate solution limit exceeded";
    case VRXMIP_OPTIMAL_POPULATED: return "optimal with all solutions populated";
    case VRXMIP_OPTIMAL_POPULATED_TOL: return "optimal with all solutions populated within tolerance";
    case VRXMIP_SOL_LIM: return "integer solution limit exceeded";
    case VRXMIP_NODE_LIM_FEAS: return "node limit exceeded, integer solution exists";
    case VRXMIP_TIME_LIM_FEAS: return "time limit exceeded, integer solution exists";
    case VRXMIP_FEASIBLE: return "integer feasible";
    default: return "feasible";
  }
}

// Writes one solution: the incumbent when soln is -1, else a pool member.
void writeSolution(std::ostream& os, const Problem* p, int soln) {
  const std::vector<double>& x = soln < 0 ? p->sol.x : p->pool[soln].x;
  double obj = soln < 0 ? p->sol.obj : p->pool[soln].obj;
  std::vector<double> ax;
  activities(p, x.data(), ax);
  char buf[64];
  os << "<VRXSolution version=\"1.0\">\n <header\n   problemName=\"" << xmlEscape(p->name) << "\"\n";
  if (soln >= 0) {
    std::snprintf(buf, sizeof buf, "p%d", soln);
    os << "   solutionName=\"" << buf << "\"\n   solutionIndex=\"" << soln << "\"\n";
  } else {
    os << "   solutionName=\"incumbent\"\n   solutionIndex=\"-1\"\n";
  }
  std::snprintf(buf, sizeof buf, "%.17g", obj);
  os << "   objectiveValue=\"" << buf << "\"\n   solutionTypeValue=\"3\"\n   solutionTypeString=\"primal\"\n";
  os << "   solutionStatusValue=\"" << p->sol.stat << "\"\n   solutionStatusString=\"" << statusName(p->sol.stat)
     << "\"/>\n <linearConstraints>\n";
  for (int i = 0; i < p->nrows(); ++i) {
    double lo, hi;
    rowBounds(p, i, lo, hi);
    double slack = p->sense[i] == 'G' ? ax[i] - lo : (p->sense[i] == 'L' ? hi - ax[i] : 0.0);
    if (p->sense[i] == 'E') slack = p->rhs[i] - ax[i];
    std::snprintf(buf, sizeof buf, "%.17g", slack);
    os << "  <constraint name=\"" << xmlEscape(p->rowName(i)) << "\" index=\"" << i << "\" slack=\"" << buf
       << "\"/>\n";
  }
  os << " </linearConstraints>\n <variables>\n";
  for (int j = 0; j < p->ncols(); ++j) {
    std::snprintf(buf, sizeof buf, "%.17g", x[j]);
    os << "  <variable name=\"" << xmlEscape(p->colName(j)) << "\" index=\"" << j << "\" value=\"" << buf
       << "\"/>\n";
  }
  os << " </variables>\n</VRXSolution>\n";
}

// A column by its name, or by the name an unnamed column is written under.
int columnByName(Problem* p, const std::string& name) {
  int j = p->findCol(name);
  if (j >= 0 || name.size() < 2 || name[0] != 'x') return j;
  char* end = nullptr;
  long k = std::strtol(name.c_str() + 1, &end, 10);
  if (!end || *end || !std::isdigit((unsigned char)name[1]) || k < 1 || k > p->ncols()) return -1;
  return p->colName((int)k - 1) == name ? (int)k - 1 : -1;
}

int poolSoln(Problem* p, int soln) {
  if (soln < 0 || soln >= (int)p->pool.size())
    return fail(p->env, VRXERR_INDEX_RANGE, "Solution %d is not in the pool of %d.", soln, (int)p->pool.size());
  return 0;
}

}  // namespace

bool passesFilters(const Problem* p, const std::vector<double>& x) {
  for (const PoolFilter& f : p->filters) {
    double v = filterValue(f, x);
    double tol = 1e-6 * std::max(1.0, std::fabs(v));
    if (v < f.lower - tol || v > f.upper + tol) return false;
  }
  return true;
}

bool admitToPool(Problem* p, PoolSolution&& s) {
  for (const PoolSolution& q : p->pool)
    if (q.x == s.x) return false;
  if (!passesFilters(p, s.x)) return false;
  int64_t capacity = p->env->intParam(VRXPARAM_MIP_Pool_Capacity);
  if (capacity <= 0) {
    ++p->sol.poolReplaced;
    return false;
  }
  // the newcomer competes with the members for a place
  p->pool.push_back(std::move(s));
  if ((int64_t)p->pool.size() <= capacity) return true;
  const std::vector<double> mine = p->pool.back().x;
  while ((int64_t)p->pool.size() > capacity) dropOne(p);
  for (const PoolSolution& q : p->pool)
    if (q.x == mine) return true;
  return false;
}

}  // namespace vrx

using namespace vrx;

extern "C" {

int VRXLaddsolnpooldivfilter(vrxenv* env, vrxlp* lp, double lowercutoff, double uppercutoff, int nzcnt,
                             const int* ind, const double* weight, const double* refval, const char* name) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkFilterArgs(p, nzcnt, ind, refval, weight, false)) return st;
  if (std::isnan(lowercutoff) || std::isnan(uppercutoff)) return VRXERR_NAN;
  PoolFilter f;
  f.type = VRX_FILTER_DIVERSITY;
  f.lower = lowercutoff;
  f.upper = uppercutoff;
  f.ind.assign(ind, ind + nzcnt);
  f.ref.assign(refval, refval + nzcnt);
  if (weight) f.val.assign(weight, weight + nzcnt);
  else f.val.assign(nzcnt, 1.0);
  f.name = name ? name : "";
  p->filters.push_back(std::move(f));
  return 0;
}

int VRXLaddsolnpoolrngfilter(vrxenv* env, vrxlp* lp, double lb, double ub, int nzcnt, const int* ind,
                             const double* val, const char* name) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkFilterArgs(p, nzcnt, ind, val, nullptr, false)) return st;
  if (std::isnan(lb) || std::isnan(ub)) return VRXERR_NAN;
  PoolFilter f;
  f.type = VRX_FILTER_RANGE;
  f.lower = lb;
  f.upper = ub;
  f.ind.assign(ind, ind + nzcnt);
  f.val.assign(val, val + nzcnt);
  f.name = name ? name : "";
  p->filters.push_back(std::move(f));
  return 0;
}

int VRXLdelsolnpoolfilters(vrxenv* env, vrxlp* lp, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  int n = (int)p->filters.size();
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "Filter range %d..%d outside 0..%d.", begin, end, n - 1);
  p->filters.erase(p->filters.begin() + begin, p->filters.begin() + end + 1);
  return 0;
}

int VRXLgetsolnpoolnumfilters(vrxenv* env, vrxlp* lp) {
  if (!envOk(env) || !lp) return 0;
  return (int)P(lp)->filters.size();
}

int VRXLgetsolnpoolfiltername(vrxenv* env, vrxlp* lp, char* buf, int room, int* surplus, int which) {
  CHECK_LP();
  Problem* p = P(lp);
  if (which < 0 || which >= (int)p->filters.size())
    return fail(p->env, VRXERR_INDEX_RANGE, "Filter %d outside 0..%d.", which, (int)p->filters.size() - 1);
  if (!surplus) return VRXERR_NULL_POINTER;
  const std::string& name = p->filters[which].name;
  int need = (int)name.size() + 1;
  *surplus = room - need;
  if (room < need) return VRXERR_NEGATIVE_SURPLUS;
  if (!buf) return VRXERR_NULL_POINTER;
  std::memcpy(buf, name.c_str(), (std::size_t)need);
  return 0;
}

int VRXLEgetsolnpoolfilter(vrxenv* env, vrxlp* lp, int which, int* type, double* lower, double* upper, int* nzcnt,
                           int* ind, double* val, double* refval, int room, int* surplus) {
  CHECK_LP();
  Problem* p = P(lp);
  if (which < 0 || which >= (int)p->filters.size())
    return fail(p->env, VRXERR_INDEX_RANGE, "Filter %d outside 0..%d.", which, (int)p->filters.size() - 1);
  const PoolFilter& f = p->filters[which];
  int n = (int)f.ind.size();
  if (type) *type = f.type;
  if (lower) *lower = f.lower;
  if (upper) *upper = f.upper;
  if (nzcnt) *nzcnt = n;
  if (surplus) *surplus = room - n;
  if (room < n) return VRXERR_NEGATIVE_SURPLUS;
  for (int k = 0; k < n; ++k) {
    if (ind) ind[k] = f.ind[k];
    if (val) val[k] = f.val[k];
    if (refval) refval[k] = f.ref.empty() ? 0.0 : f.ref[k];
  }
  return 0;
}

int VRXLfltwrite(vrxenv* env, vrxlp* lp, const char* file) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!file) return VRXERR_NULL_POINTER;
  std::ofstream os(file);
  if (!os) return fail(p->env, VRXERR_FILE_OPEN, "Could not open file '%s'.", file);
  os << "# solution pool filters\n";
  for (const PoolFilter& f : p->filters) {
    os << (f.type == VRX_FILTER_DIVERSITY ? "diversity " : "range ") << quoted(f.name) << ' ' << number(f.lower)
       << ' ' << number(f.upper) << '\n';
    for (std::size_t k = 0; k < f.ind.size(); ++k) {
      os << "  " << token(p->colName(f.ind[k])) << ' ' << number(f.val[k]);
      if (f.type == VRX_FILTER_DIVERSITY) os << ' ' << number(f.ref.empty() ? 0.0 : f.ref[k]);
      os << '\n';
    }
    os << "end\n";
  }
  os.flush();
  if (!os) return fail(p->env, VRXERR_FILE_WRITE, "Could not write file '%s'.", file);
  return 0;
}

int VRXLreadcopysolnpoolfilters(vrxenv* env, vrxlp* lp, const char* file) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!file) return VRXERR_NULL_POINTER;
  std::ifstream is(file);
  if (!is) return fail(p->env, VRXERR_FILE_OPEN, "Could not open file '%s'.", file);
  std::vector<PoolFilter> read;
  PoolFilter* open = nullptr;
  std::string line;
  std::vector<std::string> t;
  int lineNo = 0;
  auto bad = [&](const char* why) {
    return fail(p->env, VRXERR_FILE_FORMAT, "%s, line %d: %s.", file, lineNo, why);
  };
  while (std::getline(is, line)) {
    ++lineNo;
    if (!tokens(line, t)) return bad("unterminated quoted name");
    if (t.empty()) continue;
    if (!open) {
      if (t[0] != "diversity" && t[0] != "range") return bad("expected 'diversity' or 'range'");
      if (t.size() != 4) return bad("expected a name and two bounds");
      PoolFilter f;
      f.type = t[0] == "diversity" ? VRX_FILTER_DIVERSITY : VRX_FILTER_RANGE;
      f.name = t[1];
      if (!parseNumber(t[2], f.lower) || !parseNumber(t[3], f.upper)) return bad("bad bound");
      read.push_back(std::move(f));
      open = &read.back();
      continue;
    }
    if (t[0] == "end" && t.size() == 1) {
      open = nullptr;
      continue;
    }
    std::size_t want = open->type == VRX_FILTER_DIVERSITY ? 3 : 2;
    if (t.size() != want)
      return bad(open->type == VRX_FILTER_DIVERSITY ? "expected a column, a weight and a reference value"
                                                     : "expected a column and a coefficient");
    int j = columnByName(p, t[0]);
    if (j < 0) return bad("unknown column");
    double w, r = 0;
    if (!parseNumber(t[1], w) || (want == 3 && !parseNumber(t[2], r))) return bad("bad number");
    open->ind.push_back(j);
    open->val.push_back(w);
    if (want == 3) open->ref.push_back(r);
  }
  if (open) return bad("missing 'end'");
  p->filters = std::move(read);
  return 0;
}

int VRXLgetsolnpoolqconstrslack(vrxenv* env, vrxlp* lp, int soln, double* slack, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = poolSoln(p, soln)) return st;
  if (begin < 0 || end >= (int)p->qcs.size() || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "Quadratic constraint range out of range.");
  if (begin <= end && !slack) return VRXERR_NULL_POINTER;
  const double* x = p->pool[soln].x.data();
  for (int k = begin; k <= end; ++k) slack[k - begin] = p->qcs[k].rhs - qcActivity(p->qcs[k], x);
  return 0;
}

namespace {

// A pool solution's point, or the current solution's for -1.
int qualityPoint(Problem* p, int soln, const std::vector<double>*& x, const Solution*& sol) {
  sol = nullptr;
  if (soln == -1) {
    if (!p->sol.have || (int)p->sol.x.size() != p->ncols()) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
    x = &p->sol.x;
    sol = &p->sol;
    return 0;
  }
  if (int st = poolSoln(p, soln)) return st;
  x = &p->pool[soln].x;
  return 0;
}

}  // namespace

int VRXLgetsolnpoolintquality(vrxenv* env, vrxlp* lp, int soln, int* quality, int what) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!quality) return VRXERR_NULL_POINTER;
  const std::vector<double>* x = nullptr;
  const Solution* sol = nullptr;
  if (int st = qualityPoint(p, soln, x, sol)) return st;
  double v = 0;
  int at = -1;
  if (int st = qualityMeasure(p, *x, sol, what, v, at)) return st;
  *quality = at;
  return 0;
}

int VRXLgetsolnpooldblquality(vrxenv* env, vrxlp* lp, int soln, double* quality, int what) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!quality) return VRXERR_NULL_POINTER;
  const std::vector<double>* x = nullptr;
  const Solution* sol = nullptr;
  if (int st = qualityPoint(p, soln, x, sol)) return st;
  double v = 0;
  int at = -1;
  if (int st = qualityMeasure(p, *x, sol, what, v, at)) return st;
  *quality = v;
  return 0;
}

int VRXLsolwritesolnpool(vrxenv* env, vrxlp* lp, int soln, const char* file) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!file) return VRXERR_NULL_POINTER;
  if (soln < 0) {
    if (!p->sol.have || (int)p->sol.x.size() != p->ncols() || !p->sol.pfeas)
      return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  } else if (int st = poolSoln(p, soln)) {
    return st;
  }
  std::ofstream os(file);
  if (!os) return fail(p->env, VRXERR_FILE_OPEN, "Could not open file '%s'.", file);
  os << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  writeSolution(os, p, soln);
  os.flush();
  if (!os) return fail(p->env, VRXERR_FILE_WRITE, "Could not write file '%s'.", file);
  return 0;
}

int VRXLsolwritesolnpoolall(vrxenv* env, vrxlp* lp, const char* file) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!file) return VRXERR_NULL_POINTER;
  if (p->pool.empty()) return fail(p->env, VRXERR_NO_SOLN, "The solution pool is empty.");
  std::ofstream os(file);
  if (!os) return fail(p->env, VRXERR_FILE_OPEN, "Could not open file '%s'.", file);
  os << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<VRXSolutions>\n";
  for (int k = 0; k < (int)p->pool.size(); ++k) writeSolution(os, p, k);
  os << "</VRXSolutions>\n";
  os.flush();
  if (!os) return fail(p->env, VRXERR_FILE_WRITE, "Could not write file '%s'.", file);
  return 0;
}

int VRXLpopulate(vrxenv* env, vrxlp* lp) {
  CHECK_LP();
  Problem* p = P(lp);
  Env* e = E(env);
  if (!p->isMipType()) return fail(e, VRXERR_NOT_MIP, "Populate needs a problem with integer variables.");
  if (p->hasQuad()) return fail(e, VRXERR_NOT_SUPPORTED, "Populate of a quadratic problem is not supported.");
  const auto start = std::chrono::steady_clock::now();
  // first phase: the MIP run, unless its solutions are still current
  if (!p->sol.have || !p->sol.isMip) {
    if (int st = VRXLmipopt(env, lp)) return st;
  }
  if (!p->sol.have || !p->sol.pfeas || (int)p->sol.x.size() != p->ncols()) return 0;
  const int n = p->ncols();
  const double best = p->sol.obj;
  // the pool keeps only what lies within its gaps of the incumbent
  p->pool.erase(std::remove_if(p->pool.begin(), p->pool.end(),
                               [&](const PoolSolution& s) { return !withinGap(p, s.obj, best); }),
                p->pool.end());
  const int64_t limit = e->intParam(VRXPARAM_MIP_Limits_Populate);
  const double absGap = e->dblParam(VRXPARAM_MIP_Pool_AbsGap), relGap = e->dblParam(VRXPARAM_MIP_Pool_RelGap);
  const bool gapped = absGap < 1e75 || relGap < 1e75;
  bool anyInt = false;
  for (int j = 0; j < n; ++j) anyInt = anyInt || (isIntType(p->ctype[j]) && p->lb[j] < p->ub[j]);

  std::unique_ptr<Problem> q = solveCopy(p);
  q->obj = p->obj;
  q->objOffset = p->objOffset;
  if (gapped) {
    double allowed = std::min(absGap, relGap * std::fabs(best));
    SparseVec row;
    for (int j = 0; j < n; ++j)
      if (p->obj[j] != 0) row.add(j, p->obj[j]);
    bool minimise = p->objSense == VRX_MIN;
    q->rows.push_back(std::move(row));
    q->rhs.push_back(minimise ? best - p->objOffset + allowed : best - p->objOffset - allowed);
    q->sense.push_back(minimise ? 'L' : 'G');
    q->rng.push_back(0);
    if (!q->rowNames.empty()) q->rowNames.push_back("");
  }
  // every integer assignment met so far is excluded from the next runs
  std::vector<std::vector<double>> seen;
  auto exclude = [&](const std::vector<double>& x) {
    std::vector<double> key = integerPart(p, x);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
    seen.push_back(std::move(key));
    addNoGood(q.get(), n, x);
  };
  exclude(p->sol.x);
  for (const PoolSolution& s : p->pool) exclude(s.x);

  int stat = anyInt ? 0 : (gapped ? VRXMIP_OPTIMAL_POPULATED_TOL : VRXMIP_OPTIMAL_POPULATED);
  const double timeLimit = e->dblParam(VRXPARAM_TimeLimit);
  vrxlp* ql = reinterpret_cast<vrxlp*>(q.get());
  while (stat == 0) {
    if ((int64_t)p->pool.size() >= limit) {
      stat = VRXMIP_POPULATESOL_LIM;
      break;
    }
    double used = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (timeLimit < 1e75 && used >= timeLimit) {
      stat = VRXMIP_TIME_LIM_FEAS;
      break;
    }
    if (e->terminate && *e->terminate) {
      stat = VRXMIP_ABORT_FEAS;
      break;
    }
    std::vector<ParamValue> saved;
    if (timeLimit < 1e75) {
      saved = e->params;
      VRXLsetdblparam(env, VRXPARAM_TimeLimit, std::max(0.0, timeLimit - used));
    }
    int st = VRXLmipopt(env, ql);
    if (!saved.empty()) e->params.swap(saved);
    if (st) return st;
    int s = q->sol.have ? q->sol.stat : 0;
    if (s == VRXMIP_INFEASIBLE) {
      stat = gapped ? VRXMIP_OPTIMAL_POPULATED_TOL : VRXMIP_OPTIMAL_POPULATED;
      break;
    }
    if (!q->sol.pfeas || (int)q->sol.x.size() < n) {
      stat = s == VRXMIP_TIME_LIM_INFEAS ? VRXMIP_TIME_LIM_FEAS
             : s == VRXMIP_ABORT_INFEAS  ? VRXMIP_ABORT_FEAS
                                         : VRXMIP_FAIL_FEAS;
      break;
    }
    std::vector<double> x(q->sol.x.begin(), q->sol.x.begin() + n);
    exclude(x);
    double obj = objOf(p, x.data());
    bool better = p->objSense == VRX_MAX ? obj > p->sol.obj + 1e-9 : obj < p->sol.obj - 1e-9;
    if (better) {
      // a first phase stopped early: the incumbent moves on
      p->sol.x = x;
      p->sol.obj = obj;
      activities(p, x.data(), p->sol.ax);
    }
    admitToPool(p, PoolSolution{std::move(x), obj});
  }
  p->sol.stat = stat;
  return 0;
}

}  // extern "C"
