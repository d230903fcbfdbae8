// The problem store: building, changing, deleting and reading back.
#include "vrx_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vrx {

void SparseVec::set(int j, double v) {
  auto it = std::lower_bound(idx.begin(), idx.end(), j);
  std::size_t k = it - idx.begin();
  if (it != idx.end() && *it == j) {
    if (v == 0) {
      idx.erase(it);
      val.erase(val.begin() + k);
    } else {
      val[k] = v;
    }
  } else if (v != 0) {
    idx.insert(it, j);
    val.insert(val.begin() + k, v);
  }
}

double SparseVec::get(int j) const {
  auto it = std::lower_bound(idx.begin(), idx.end(), j);
  return (it != idx.end() && *it == j) ? val[it - idx.begin()] : 0.0;
}

Problem::Problem(Env* e) : env(e) {
  cache.clean = 1;
  cache.owner = this;
}

int64_t Problem::nnz() const {
  int64_t n = 0;
  for (const SparseVec& r : rows) n += (int64_t)r.idx.size();
  return n;
}

bool Problem::hasQuad() const {
  for (const SparseVec& c : qcols)
    if (!c.idx.empty()) return true;
  return false;
}

void Problem::changed() {
  pool.clear();
  if (sol.have) {
    // keep the basis for a warm start when the shape still fits
    if (!sol.cstat.empty() && (int)sol.cstat.size() == ncols() && (int)sol.rstat.size() == nrows()) {
      startCstat = sol.cstat;
      startRstat = sol.rstat;
    }
    sol = Solution();
  }
}

void Problem::syncCache() {
  cache.colBase = ncols();
  cache.rowBase = nrows();
  cache.clean = 1;
}

std::string Problem::colName(int j) const {
  if (hasColNames && !colNames[j].empty()) return colNames[j];
  return "x" + std::to_string(j + 1);
}

std::string Problem::rowName(int i) const {
  if (hasRowNames && !rowNames[i].empty()) return rowNames[i];
  return "c" + std::to_string(i + 1);
}

int Problem::findCol(const std::string& n) {
  if (!hasColNames) return -1;
  if (!colIndexOk) {
    colIndex.clear();
    for (int j = 0; j < ncols(); ++j)
      if (!colNames[j].empty()) colIndex.emplace(colNames[j], j);
    colIndexOk = true;
  }
  auto it = colIndex.find(n);
  return it == colIndex.end() ? -1 : it->second;
}

int Problem::findRow(const std::string& n) {
  if (!hasRowNames) return -1;
  if (!rowIndexOk) {
    rowIndex.clear();
    for (int i = 0; i < nrows(); ++i)
      if (!rowNames[i].empty()) rowIndex.emplace(rowNames[i], i);
    rowIndexOk = true;
  }
  auto it = rowIndex.find(n);
  return it == rowIndex.end() ? -1 : it->second;
}

void Problem::addCols(int n, const double* o, const double* l, const double* u, const char* ct, char** names) {
  int j0 = ncols();
  for (int k = 0; k < n; ++k) {
    obj.push_back(o ? o[k] : 0.0);
    lb.push_back(l ? l[k] : 0.0);
    ub.push_back(u ? u[k] : kInf);
    ctype.push_back(ct ? ct[k] : 'C');
  }
  if (!qcols.empty()) qcols.resize(ncols());
  for (MultiObj& m : mobjs) m.coef.resize(ncols(), 0.0);
  if (!priority.empty()) {
    priority.resize(ncols(), 0);
    direction.resize(ncols(), 0);
  }
  if (names || hasColNames) {
    colNames.resize(ncols());
    if (names)
      for (int k = 0; k < n; ++k) colNames[j0 + k] = names[k] ? names[k] : "";
    hasColNames = true;
  }
  colIndexOk = false;
  changed();
  syncCache();
}

void Problem::addRows(int n, const double* r, const char* s, const double* rg, char** names) {
  int i0 = nrows();
  for (int k = 0; k < n; ++k) {
    rhs.push_back(r ? r[k] : 0.0);
    sense.push_back(s ? s[k] : 'E');
    rng.push_back(rg ? rg[k] : 0.0);
  }
  rows.resize(nrows());
  if (names || hasRowNames) {
    rowNames.resize(nrows());
    if (names)
      for (int k = 0; k < n; ++k) rowNames[i0 + k] = names[k] ? names[k] : "";
    hasRowNames = true;
  }
  rowIndexOk = false;
  changed();
  syncCache();
}

template <class T>
static void compact(std::vector<T>& v, const std::vector<int>& map) {
  if (v.empty()) return;
  std::size_t out = 0;
  for (std::size_t k = 0; k < map.size() && k < v.size(); ++k) {
    if (map[k] < 0) continue;
    if (out != k) v[out] = std::move(v[k]);  // never self-move: it may empty the entry
    ++out;
  }
  v.resize(out);
}

static void renumber(std::vector<int>& idx, std::vector<double>& val, const std::vector<int>& map) {
  std::size_t out = 0;
  for (std::size_t k = 0; k < idx.size(); ++k) {
    int m = map[idx[k]];
    if (m >= 0) {
      idx[out] = m;
      val[out] = val[k];
      ++out;
    }
  }
  idx.resize(out);
  val.resize(out);
}

void Problem::deleteCols(const std::vector<int>& map) {
  compact(obj, map);
  compact(lb, map);
  compact(ub, map);
  compact(ctype, map);
  compact(colNames, map);
  compact(priority, map);
  compact(direction, map);
  compact(fixedX, map);
  compact(startCstat, map);
  for (MultiObj& m : mobjs) compact(m.coef, map);
  renumberAnnotations(this, 1, map);
  if (!qcols.empty()) {
    compact(qcols, map);
    for (SparseVec& c : qcols) renumber(c.idx, c.val, map);
  }
  for (SparseVec& r : rows) renumber(r.idx, r.val, map);
  for (QConstr& q : qcs) {
    renumber(q.lin.idx, q.lin.val, map);
    std::size_t out = 0;
    for (std::size_t t = 0; t < q.qv.size(); ++t) {
      int a = map[q.qi[t]], b = map[q.qj[t]];
      if (a < 0 || b < 0) continue;
      q.qi[out] = a;
      q.qj[out] = b;
      q.qv[out++] = q.qv[t];
    }
    q.qi.resize(out);
    q.qj.resize(out);
    q.qv.resize(out);
  }
  for (Sos& s : sos) renumber(s.idx, s.wt, map);
  for (MipStart& m : mipStarts) renumber(m.idx, m.val, map);
  for (CutRow& c : userCuts) renumber(c.idx, c.val, map);
  for (CutRow& c : lazyCons) renumber(c.idx, c.val, map);
  for (PoolFilter& f : filters) {
    std::size_t out = 0;
    for (std::size_t k = 0; k < f.ind.size(); ++k) {
      int m = map[f.ind[k]];
      if (m < 0) continue;
      f.ind[out] = m;
      f.val[out] = f.val[k];
      if (!f.ref.empty()) f.ref[out] = f.ref[k];
      ++out;
    }
    f.ind.resize(out);
    f.val.resize(out);
    if (!f.ref.empty()) f.ref.resize(out);
  }
  // indicators and general constraints that lose their own column go with it
  std::vector<Indicator> keptInds;
  for (Indicator& ind : inds) {
    if (ind.z >= 0 && map[ind.z] < 0) continue;
    if (ind.z >= 0) ind.z = map[ind.z];
    renumber(ind.idx, ind.val, map);
    keptInds.push_back(std::move(ind));
  }
  inds.swap(keptInds);
  std::vector<GenConstr> keptGcs;
  for (GenConstr& g : gcs) {
    if ((g.y >= 0 && map[g.y] < 0) || (g.x >= 0 && map[g.x] < 0)) continue;
    if (g.y >= 0) g.y = map[g.y];
    if (g.x >= 0) g.x = map[g.x];
    std::vector<int> c;
    for (int j : g.cols)
      if (map[j] >= 0) c.push_back(map[j]);
    g.cols.swap(c);
    keptGcs.push_back(std::move(g));
  }
  gcs.swap(keptGcs);
  std::vector<int> prot;
  for (int j : protectedCols)
    if (map[j] >= 0) prot.push_back(map[j]);
  protectedCols.swap(prot);
  colIndexOk = false;
  changed();
  startCstat.clear();
  startRstat.clear();
  startX.clear();
  syncCache();
}

void Problem::deleteRows(const std::vector<int>& map) {
  compact(rhs, map);
  compact(sense, map);
  compact(rng, map);
  compact(rows, map);
  compact(rowNames, map);
  renumberAnnotations(this, 2, map);
  rowIndexOk = false;
  changed();
  startCstat.clear();
  startRstat.clear();
  syncCache();
}

void Problem::clearAll() {
  Env* e = env;
  std::string n = name;
  vrxcache c = cache;
  *this = Problem(e);
  name = n;
  cache = c;
  cache.owner = this;
  syncCache();
}

int textOut(const std::string& s, char* buf, int room, int* surplus) {
  if (!surplus) return VRXERR_NULL_POINTER;
  int need = (int)s.size() + 1;
  *surplus = room - need;
  if (room < need) return VRXERR_NEGATIVE_SURPLUS;
  if (!buf) return VRXERR_NULL_POINTER;
  std::memcpy(buf, s.c_str(), need);
  return 0;
}

}  // namespace vrx

using namespace vrx;

namespace {

int checkColRange(Problem* p, int b, int e) {
  if (b < 0 || e >= p->ncols() || b > e + 1)
    return fail(p->env, VRXERR_COL_INDEX_RANGE, "Column range %d..%d outside 0..%d.", b, e, p->ncols() - 1);
  return 0;
}
int checkRowRange(Problem* p, int b, int e) {
  if (b < 0 || e >= p->nrows() || b > e + 1)
    return fail(p->env, VRXERR_ROW_INDEX_RANGE, "Row range %d..%d outside 0..%d.", b, e, p->nrows() - 1);
  return 0;
}
int checkCol(Problem* p, int j) {
  if (j < 0 || j >= p->ncols())
    return fail(p->env, VRXERR_COL_INDEX_RANGE, "Column index %d outside 0..%d.", j, p->ncols() - 1);
  return 0;
}
int checkRow(Problem* p, int i) {
  if (i < 0 || i >= p->nrows())
    return fail(p->env, VRXERR_ROW_INDEX_RANGE, "Row index %d outside 0..%d.", i, p->nrows() - 1);
  return 0;
}

// Data checking: with parameter 1056 at 1 or 2, NaN entries are refused.
int checkNum(Problem* p, const double* v, int64_t n, const char* what) {
  if (!v || p->env->intParam(VRXPARAM_DataCheck) == 0) return 0;
  for (int64_t k = 0; k < n; ++k)
    if (std::isnan(v[k])) return fail(p->env, VRXERR_NAN, "Entry %lld of the %s is not a number.", (long long)k, what);
  return 0;
}

bool validSense(char s) { return s == 'L' || s == 'G' || s == 'E' || s == 'R'; }
bool validCtype(char c) { return c == 'C' || c == 'I' || c == 'B' || c == 'S' || c == 'N'; }

int checkSenses(Problem* p, const char* s, int n) {
  if (!s) return 0;
  for (int k = 0; k < n; ++k)
    if (!validSense(s[k])) return fail(p->env, VRXERR_BAD_SENSE, "Invalid row sense '%c'.", s[k]);
  return 0;
}
int checkCtypes(Problem* p, const char* c, int n) {
  if (!c) return 0;
  for (int k = 0; k < n; ++k)
    if (!validCtype(c[k])) return fail(p->env, VRXERR_BAD_CTYPE, "Invalid column type '%c'.", c[k]);
  return 0;
}

void becomeMip(Problem* p) {
  if (p->probType == VRXPROB_LP) p->probType = VRXPROB_MILP;
  else if (p->probType == VRXPROB_QP) p->probType = VRXPROB_MIQP;
}

template <class Idx>
int addRowsImpl(Problem* p, int ccnt, int rcnt, int64_t nzcnt, const double* rhs, const char* sense,
                const Idx* beg, const int* ind, const double* val, char** colname, char** rowname) {
  if (ccnt < 0 || rcnt < 0 || nzcnt < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count.");
  if (nzcnt > 0 && (!beg || !ind || !val)) return VRXERR_NULL_POINTER;
  if (int st = checkSenses(p, sense, rcnt)) return st;
  if (int st = checkNum(p, rhs, rcnt, "right-hand sides")) return st;
  if (int st = checkNum(p, val, nzcnt, "coefficients")) return st;
  if (nzcnt > 0)
    if (int st = checkStarts(p->env, beg, rcnt, nzcnt, "rows")) return st;
  int nc = p->ncols() + ccnt;
  for (int64_t k = 0; k < nzcnt; ++k)
    if (ind[k] < 0 || ind[k] >= nc)
      return fail(p->env, VRXERR_COL_INDEX_RANGE, "Column index %d outside 0..%d.", ind[k], nc - 1);
  if (ccnt) p->addCols(ccnt, nullptr, nullptr, nullptr, nullptr, colname);
  int i0 = p->nrows();
  p->addRows(rcnt, rhs, sense, nullptr, rowname);
  for (int r = 0; r < rcnt; ++r) {
    int64_t b = beg ? (int64_t)beg[r] : 0;
    int64_t e = (r + 1 < rcnt) ? (int64_t)beg[r + 1] : nzcnt;
    SparseVec& row = p->rows[i0 + r];
    for (int64_t k = b; k < e; ++k) row.add(ind[k], val[k]);
  }
  return 0;
}

int namesOut(Problem* p, const std::vector<std::string>* names, bool has, int b, int e, char** name,
             char* store, int64_t room, int64_t* surplus, bool isCol) {
  if (!surplus) return VRXERR_NULL_POINTER;
  if (!has) return fail(p->env, VRXERR_NO_NAMES, "No names exist.");
  int64_t need = 0;
  for (int k = b; k <= e; ++k) need += (int64_t)(*names)[k].size() + 1;
  *surplus = room - need;
  if (room < need) return VRXERR_NEGATIVE_SURPLUS;
  if (!name || !store) return VRXERR_NULL_POINTER;
  int64_t pos = 0;
  for (int k = b; k <= e; ++k) {
    const std::string& s = (*names)[k];
    name[k - b] = store + pos;
    std::memcpy(store + pos, s.c_str(), s.size() + 1);
    pos += (int64_t)s.size() + 1;
  }
  return 0;
}


}  // namespace

extern "C" {

vrxlp* VRXLcreateprob(vrxenv* env, int* status, const char* name) {
  if (!envOk(env)) {
    if (status) *status = VRXERR_NO_ENVIRONMENT;
    return nullptr;
  }
  Problem* p = new (std::nothrow) Problem(E(env));
  if (!p) {
    if (status) *status = VRXERR_NO_MEMORY;
    return nullptr;
  }
  if (name) p->name = name;
  if (status) *status = 0;
  return reinterpret_cast<vrxlp*>(p);
}
vrxlp* VRXcreateprob(vrxenv* env, int* status, const char* name) { return VRXLcreateprob(env, status, name); }

int VRXLfreeprob(vrxenv* env, vrxlp** lp) {
  if (!lp || !*lp) return 0;
  delete P(*lp);
  *lp = nullptr;
  return 0;
}
int VRXfreeprob(vrxenv* env, vrxlp** lp) { return VRXLfreeprob(env, lp); }

int VRXcopylp(vrxenv* env, vrxlp* lp, int ncols, int nrows, int objsense, const double* obj, const double* rhs,
              const char* sense, const int* matbeg, const int* matcnt, const int* matind, const double* matval,
              const double* lb, const double* ub, const double* rngval) {
  CHECK_LP();
  Problem* p = P(lp);
  if (ncols < 0 || nrows < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count.");
  if (objsense != VRX_MIN && objsense != VRX_MAX) return fail(p->env, VRXERR_BAD_ARGUMENT, "Invalid objective sense %d.", objsense);
  if (int st = checkSenses(p, sense, nrows)) return st;
  if (ncols > 0 && (!matbeg || !matcnt)) return VRXERR_NULL_POINTER;
  for (int j = 0; j < ncols; ++j) {
    if (matcnt[j] < 0 || matbeg[j] < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Invalid column %d of the matrix.", j);
    if (matcnt[j] > 0 && (!matind || !matval)) return VRXERR_NULL_POINTER;
  }
  for (int j = 0; j < ncols; ++j)
    for (int k = matbeg[j]; k < matbeg[j] + matcnt[j]; ++k)
      if (matind[k] < 0 || matind[k] >= nrows)
        return fail(p->env, VRXERR_ROW_INDEX_RANGE, "Row index %d outside 0..%d.", matind[k], nrows - 1);
  if (int st = checkNum(p, obj, ncols, "objective")) return st;
  if (int st = checkNum(p, rhs, nrows, "right-hand sides")) return st;
  p->clearAll();
  p->objSense = objsense;
  p->addCols(ncols, obj, lb, ub, nullptr, nullptr);
  p->addRows(nrows, rhs, sense, rngval, nullptr);
  for (int j = 0; j < ncols; ++j)
    for (int k = matbeg[j]; k < matbeg[j] + matcnt[j]; ++k) {
      SparseVec& r = p->rows[matind[k]];
      r.add(j, matval[k]);
    }
  return 0;
}

int VRXLnewcols(vrxenv* env, vrxlp* lp, int ccnt, const double* obj, const double* lb, const double* ub,
                const char* ctype, char** colname) {
  CHECK_LP();
  Problem* p = P(lp);
  if (ccnt < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count.");
  if (int st = checkCtypes(p, ctype, ccnt)) return st;
  if (int st = checkNum(p, obj, ccnt, "objective")) return st;
  if (int st = checkNum(p, lb, ccnt, "lower bounds")) return st;
  if (int st = checkNum(p, ub, ccnt, "upper bounds")) return st;
  p->addCols(ccnt, obj, lb, ub, ctype, colname);
  if (ctype) {
    for (int k = 0; k < ccnt; ++k)
      if (ctype[k] == 'B') {
        int j = p->ncols() - ccnt + k;
        if (!lb) p->lb[j] = 0;
        if (!ub) p->ub[j] = 1;
      }
    becomeMip(p);
  }
  return 0;
}

int VRXLnewrows(vrxenv* env, vrxlp* lp, int rcnt, const double* rhs, const char* sense, const double* rngval,
                char** rowname) {
  CHECK_LP();
  Problem* p = P(lp);
  if (rcnt < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count.");
  if (int st = checkSenses(p, sense, rcnt)) return st;
  if (int st = checkNum(p, rhs, rcnt, "right-hand sides")) return st;
  if (int st = checkNum(p, rngval, rcnt, "range values")) return st;
  p->addRows(rcnt, rhs, sense, rngval, rowname);
  return 0;
}

int VRXLaddrows(vrxenv* env, vrxlp* lp, int ccnt, int rcnt, vrxlong nzcnt, const double* rhs, const char* sense,
                const vrxlong* rmatbeg, const int* rmatind, const double* rmatval, char** colname,
                char** rowname) {
  CHECK_LP();
  return addRowsImpl(P(lp), ccnt, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval, colname, rowname);
}

int VRXLaddcols(vrxenv* env, vrxlp* lp, int ccnt, vrxlong nzcnt, const double* obj, const vrxlong* cmatbeg,
                const int* cmatind, const double* cmatval, const double* lb, const double* ub, char** colname) {
  CHECK_LP();
  Problem* p = P(lp);
  if (ccnt < 0 || nzcnt < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count.");
  if (nzcnt > 0 && (!cmatbeg || !cmatind || !cmatval)) return VRXERR_NULL_POINTER;
  if (nzcnt > 0)
    if (int st = checkStarts(p->env, cmatbeg, ccnt, nzcnt, "columns")) return st;
  for (int64_t k = 0; k < nzcnt; ++k)
    if (int st = checkRow(p, cmatind[k])) return st;
  if (int st = checkNum(p, cmatval, nzcnt, "coefficients")) return st;
  int j0 = p->ncols();
  p->addCols(ccnt, obj, lb, ub, nullptr, colname);
  for (int c = 0; c < ccnt; ++c) {
    int64_t b = cmatbeg ? cmatbeg[c] : 0;
    int64_t e = (c + 1 < ccnt) ? cmatbeg[c + 1] : nzcnt;
    for (int64_t k = b; k < e; ++k) {
      SparseVec& r = p->rows[cmatind[k]];
      r.add(j0 + c, cmatval[k]);
    }
  }
  return 0;
}

int VRXLchgcoeflist(vrxenv* env, vrxlp* lp, vrxlong n, const int* rows, const int* cols, const double* vals) {
  CHECK_LP();
  Problem* p = P(lp);
  if (n < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count.");
  if (n > 0 && (!rows || !cols || !vals)) return VRXERR_NULL_POINTER;
  for (int64_t k = 0; k < n; ++k) {
    if (int st = checkRow(p, rows[k])) return st;
    if (int st = checkCol(p, cols[k])) return st;
  }
  if (int st = checkNum(p, vals, n, "coefficients")) return st;
  for (int64_t k = 0; k < n; ++k) p->rows[rows[k]].set(cols[k], vals[k]);
  p->changed();
  return 0;
}

int VRXLchgcoef(vrxenv* env, vrxlp* lp, int i, int j, double value) {
  CHECK_LP();
  Problem* p = P(lp);
  if (std::isnan(value) && p->env->intParam(VRXPARAM_DataCheck))
    return fail(p->env, VRXERR_NAN, "Coefficient is not a number.");
  if (i == -1 && j == -1) {
    p->objOffset = value;
  } else if (i == -1) {
    if (int st = checkCol(p, j)) return st;
    p->obj[j] = value;
  } else if (j == -1) {
    if (int st = checkRow(p, i)) return st;
    p->rhs[i] = value;
  } else if (j == -2) {
    if (int st = checkRow(p, i)) return st;
    p->rng[i] = value;
  } else {
    if (int st = checkRow(p, i)) return st;
    if (int st = checkCol(p, j)) return st;
    p->rows[i].set(j, value);
  }
  p->changed();
  return 0;
}

vrxcache* VRXEgetCache(vrxlp* lp) {
  if (!lp) return nullptr;
  Problem* p = P(lp);
  p->syncCache();
  return &p->cache;
}

int VRXLEcacheNewCols(vrxenv* env, vrxlp* lp, int n, const double* obj, const double* lb, const double* ub,
                      const char* ctype, char** names) {
  return VRXLnewcols(env, lp, n, obj, lb, ub, ctype, names);
}
int VRXLEcacheNewRows(vrxenv* env, vrxlp* lp, int n, const double* rhs, const char* sense, const double* rng,
                      char** names) {
  return VRXLnewrows(env, lp, n, rhs, sense, rng, names);
}
int VRXLEcacheNewNZsByNZ(vrxenv* env, vrxlp* lp, vrxlong n, const int* rows, const int* cols, const double* vals) {
  return VRXLchgcoeflist(env, lp, n, rows, cols, vals);
}

int VRXLcopyctype(vrxenv* env, vrxlp* lp, const char* ctype) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!ctype) return VRXERR_NULL_POINTER;
  if (int st = checkCtypes(p, ctype, p->ncols())) return st;
  std::copy(ctype, ctype + p->ncols(), p->ctype.begin());
  becomeMip(p);
  p->changed();
  return 0;
}
int VRXcopyctype(vrxenv* env, vrxlp* lp, const char* ctype) { return VRXLcopyctype(env, lp, ctype); }

int VRXLchgctype(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const char* ctype) {
  CHECK_LP();
  Problem* p = P(lp);
  if (cnt > 0 && (!indices || !ctype)) return VRXERR_NULL_POINTER;
  for (int k = 0; k < cnt; ++k)
    if (int st = checkCol(p, indices[k])) return st;
  if (int st = checkCtypes(p, ctype, cnt)) return st;
  for (int k = 0; k < cnt; ++k) p->ctype[indices[k]] = ctype[k];
  becomeMip(p);
  p->changed();
  return 0;
}

int VRXLgetctype(vrxenv* env, vrxlp* lp, char* ctype, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!p->isMipType() && p->probType != VRXPROB_FIXEDMILP && p->probType != VRXPROB_FIXEDMIQP)
    return fail(p->env, VRXERR_BAD_PROBTYPE, "The problem is not a mixed-integer problem.");
  if (int st = checkColRange(p, begin, end)) return st;
  if (!ctype) return VRXERR_NULL_POINTER;
  for (int j = begin; j <= end; ++j) ctype[j - begin] = p->ctype[j];
  return 0;
}

int VRXLcopyorder(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const int* priority, const int* direction) {
  CHECK_LP();
  Problem* p = P(lp);
  if (cnt > 0 && !indices) return VRXERR_NULL_POINTER;
  for (int k = 0; k < cnt; ++k)
    if (int st = checkCol(p, indices[k])) return st;
  p->priority.assign(p->ncols(), 0);
  p->direction.assign(p->ncols(), 0);
  for (int k = 0; k < cnt; ++k) {
    p->priority[indices[k]] = priority ? priority[k] : cnt - k;
    p->direction[indices[k]] = direction ? direction[k] : 0;
  }
  if (cnt == 0) {
    p->priority.clear();
    p->direction.clear();
  }
  return 0;
}
int VRXcopyorder(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const int* priority, const int* direction) {
  return VRXLcopyorder(env, lp, cnt, indices, priority, direction);
}

int VRXLgetorder(vrxenv* env, vrxlp* lp, int* cnt, int* indices, int* priority, int* direction, int room,
                 int* surplus) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!cnt || !surplus) return VRXERR_NULL_POINTER;
  std::vector<int> cols;
  for (int j = 0; j < (int)p->priority.size(); ++j)
    if (p->priority[j] != 0 || p->direction[j] != 0) cols.push_back(j);
  int n = (int)cols.size();
  *surplus = room - n;
  if (room < n) {
    *cnt = 0;
    return n ? VRXERR_NEGATIVE_SURPLUS : 0;
  }
  for (int k = 0; k < n; ++k) {
    if (indices) indices[k] = cols[k];
    if (priority) priority[k] = p->priority[cols[k]];
    if (direction) direction[k] = p->direction[cols[k]];
  }
  *cnt = n;
  return 0;
}

int VRXLcopyprotected(vrxenv* env, vrxlp* lp, int cnt, const int* indices) {
  CHECK_LP();
  Problem* p = P(lp);
  if (cnt > 0 && !indices) return VRXERR_NULL_POINTER;
  for (int k = 0; k < cnt; ++k)
    if (int st = checkCol(p, indices[k])) return st;
  p->protectedCols.assign(indices, indices + std::max(cnt, 0));
  return 0;
}

int VRXLcopyquad(vrxenv* env, vrxlp* lp, const vrxlong* qmatbeg, const int* qmatcnt, const int* qmatind,
                 const double* qmatval) {
  CHECK_LP();
  Problem* p = P(lp);
  int n = p->ncols();
  if (n > 0 && (!qmatbeg || !qmatcnt)) return VRXERR_NULL_POINTER;
  std::vector<SparseVec> q(n);
  for (int j = 0; j < n; ++j)
    for (int64_t k = qmatbeg[j]; k < qmatbeg[j] + qmatcnt[j]; ++k) {
      if (int st = checkCol(p, qmatind[k])) return st;
      if (std::isnan(qmatval[k]) && p->env->intParam(VRXPARAM_DataCheck))
        return fail(p->env, VRXERR_NAN, "Quadratic coefficient is not a number.");
      q[j].set(qmatind[k], q[j].get(qmatind[k]) + qmatval[k]);
    }
  // the matrix must be symmetric
  for (int j = 0; j < n; ++j)
    for (std::size_t k = 0; k < q[j].idx.size(); ++k) {
      int i = q[j].idx[k];
      if (std::fabs(q[i].get(j) - q[j].val[k]) > 1e-10 * (1 + std::fabs(q[j].val[k])))
        return fail(p->env, VRXERR_BAD_ARGUMENT, "Quadratic matrix is not symmetric at (%d, %d).", i, j);
    }
  p->qcols.swap(q);
  if (p->probType == VRXPROB_LP) p->probType = VRXPROB_QP;
  else if (p->probType == VRXPROB_MILP) p->probType = VRXPROB_MIQP;
  p->changed();
  return 0;
}

int VRXchgqpcoef(vrxenv* env, vrxlp* lp, int i, int j, double value) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkCol(p, i)) return st;
  if (int st = checkCol(p, j)) return st;
  if (std::isnan(value) && p->env->intParam(VRXPARAM_DataCheck))
    return fail(p->env, VRXERR_NAN, "Quadratic coefficient is not a number.");
  if (p->qcols.empty()) p->qcols.resize(p->ncols());
  p->qcols[j].set(i, value);
  p->qcols[i].set(j, value);
  if (p->probType == VRXPROB_LP) p->probType = VRXPROB_QP;
  else if (p->probType == VRXPROB_MILP) p->probType = VRXPROB_MIQP;
  p->changed();
  return 0;
}

int VRXLgetnumquad(vrxenv* env, vrxlp* lp) {
  if (!lp) return 0;
  int n = 0;
  for (const SparseVec& c : P(lp)->qcols) n += !c.idx.empty();
  return n;
}

vrxlong VRXLgetnumqpnz(vrxenv* env, vrxlp* lp) {
  if (!lp) return 0;
  vrxlong n = 0;
  for (const SparseVec& c : P(lp)->qcols) n += (vrxlong)c.idx.size();
  return n;
}

int VRXLgetquad(vrxenv* env, vrxlp* lp, vrxlong* nzcnt, vrxlong* qmatbeg, int* qmatind, double* qmatval,
                vrxlong room, vrxlong* surplus, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!nzcnt || !surplus) return VRXERR_NULL_POINTER;
  if (int st = checkColRange(p, begin, end)) return st;
  int64_t need = 0;
  if (!p->qcols.empty())
    for (int j = begin; j <= end; ++j) need += (int64_t)p->qcols[j].idx.size();
  *surplus = room - need;
  if (room < need) {
    *nzcnt = 0;
    return VRXERR_NEGATIVE_SURPLUS;
  }
  if (need > 0 && (!qmatind || !qmatval)) return VRXERR_NULL_POINTER;
  int64_t pos = 0;
  for (int j = begin; j <= end; ++j) {
    if (qmatbeg) qmatbeg[j - begin] = pos;
    if (p->qcols.empty()) continue;
    for (std::size_t k = 0; k < p->qcols[j].idx.size(); ++k, ++pos) {
      qmatind[pos] = p->qcols[j].idx[k];
      qmatval[pos] = p->qcols[j].val[k];
    }
  }
  *nzcnt = pos;
  return 0;
}

int VRXLaddsos(vrxenv* env, vrxlp* lp, int numsos, vrxlong numsosnz, const char* sostype, const vrxlong* sosbeg,
               const int* sosind, const double* soswt, char** sosname) {
  CHECK_LP();
  Problem* p = P(lp);
  if (numsos < 0 || numsosnz < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count.");
  if (numsos > 0 && (!sostype || !sosbeg || !sosind)) return VRXERR_NULL_POINTER;
  for (int s = 0; s < numsos; ++s)
    if (sostype[s] != '1' && sostype[s] != '2')
      return fail(p->env, VRXERR_BAD_ARGUMENT, "Invalid SOS type '%c'.", sostype[s]);
  if (int st = checkStarts(p->env, sosbeg, numsos, numsosnz, "sets")) return st;
  for (int64_t k = 0; k < numsosnz; ++k)
    if (int st = checkCol(p, sosind[k])) return st;
  for (int s = 0; s < numsos; ++s) {
    Sos x;
    x.type = sostype[s];
    int64_t b = sosbeg[s], e = s + 1 < numsos ? sosbeg[s + 1] : numsosnz;
    for (int64_t k = b; k < e; ++k) {
      x.idx.push_back(sosind[k]);
      x.wt.push_back(soswt ? soswt[k] : (double)(k - b + 1));
    }
    if (sosname && sosname[s]) x.name = sosname[s];
    p->sos.push_back(std::move(x));
  }
  p->changed();
  return 0;
}

int VRXLgetnumsos(vrxenv* env, vrxlp* lp) { return lp ? (int)P(lp)->sos.size() : 0; }

int VRXLgetsos(vrxenv* env, vrxlp* lp, vrxlong* nzcnt, char* sostype, vrxlong* sosbeg, int* sosind,
               double* soswt, vrxlong room, vrxlong* surplus, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!nzcnt || !surplus) return VRXERR_NULL_POINTER;
  if (begin < 0 || end >= (int)p->sos.size() || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "SOS range %d..%d outside 0..%d.", begin, end, (int)p->sos.size() - 1);
  int64_t need = 0;
  for (int s = begin; s <= end; ++s) need += (int64_t)p->sos[s].idx.size();
  *surplus = room - need;
  if (room < need) {
    *nzcnt = 0;
    return VRXERR_NEGATIVE_SURPLUS;
  }
  int64_t pos = 0;
  for (int s = begin; s <= end; ++s) {
    const Sos& x = p->sos[s];
    if (sostype) sostype[s - begin] = x.type;
    if (sosbeg) sosbeg[s - begin] = pos;
    for (std::size_t k = 0; k < x.idx.size(); ++k, ++pos) {
      if (sosind) sosind[pos] = x.idx[k];
      if (soswt) soswt[pos] = x.wt[k];
    }
  }
  *nzcnt = pos;
  return 0;
}

int VRXLdelsos(vrxenv* env, vrxlp* lp, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (begin < 0 || end >= (int)p->sos.size() || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "SOS range %d..%d outside 0..%d.", begin, end, (int)p->sos.size() - 1);
  p->sos.erase(p->sos.begin() + begin, p->sos.begin() + end + 1);
  eraseAnnotations(p, 3, begin, end);
  p->changed();
  return 0;
}

int VRXLgetsosname(vrxenv* env, vrxlp* lp, char** name, char* store, vrxlong room, vrxlong* surplus, int begin,
                   int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (begin < 0 || end >= (int)p->sos.size() || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "SOS range %d..%d outside 0..%d.", begin, end, (int)p->sos.size() - 1);
  std::vector<std::string> names;
  bool has = false;
  for (const Sos& s : p->sos) {
    names.push_back(s.name);
    has |= !s.name.empty();
  }
  return namesOut(p, &names, has, begin, end, name, store, room, surplus, false);
}

int VRXEchgsosname(vrxenv* env, vrxlp* lp, int cnt, int index, const char* name) {
  CHECK_LP();
  Problem* p = P(lp);
  for (int k = 0; k < cnt; ++k) {
    int s = index + k;
    if (s < 0 || s >= (int)p->sos.size()) return fail(p->env, VRXERR_INDEX_RANGE, "SOS index %d out of range.", s);
    p->sos[s].name = name ? name : "";
  }
  return 0;
}

int VRXLaddusercuts(vrxenv* env, vrxlp* lp, int rcnt, vrxlong nzcnt, const double* rhs, const char* sense,
                    const vrxlong* rmatbeg, const int* rmatind, const double* rmatval, char** rowname);
int VRXLaddlazyconstraints(vrxenv* env, vrxlp* lp, int rcnt, vrxlong nzcnt, const double* rhs, const char* sense,
                           const vrxlong* rmatbeg, const int* rmatind, const double* rmatval, char** rowname);

static int addPool(vrxenv* env, vrxlp* lp, std::vector<CutRow>& pool, int rcnt, vrxlong nzcnt, const double* rhs,
                   const char* sense, const vrxlong* rmatbeg, const int* rmatind, const double* rmatval,
                   char** rowname) {
  Problem* p = P(lp);
  if (rcnt < 0 || nzcnt < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count.");
  if (rcnt > 0 && (!rhs || !sense || !rmatbeg)) return VRXERR_NULL_POINTER;
  if (int st = checkSenses(p, sense, rcnt)) return st;
  if (int st = checkStarts(p->env, rmatbeg, rcnt, nzcnt, "constraints")) return st;
  if (nzcnt > 0 && (!rmatind || !rmatval)) return VRXERR_NULL_POINTER;
  for (int64_t k = 0; k < nzcnt; ++k)
    if (int st = checkCol(p, rmatind[k])) return st;
  for (int r = 0; r < rcnt; ++r) {
    CutRow c;
    int64_t b = rmatbeg[r], e = r + 1 < rcnt ? rmatbeg[r + 1] : nzcnt;
    c.idx.assign(rmatind + b, rmatind + e);
    c.val.assign(rmatval + b, rmatval + e);
    c.rhs = rhs[r];
    c.sense = sense[r];
    if (rowname && rowname[r]) c.name = rowname[r];
    pool.push_back(std::move(c));
  }
  return 0;
}

int VRXLaddusercuts(vrxenv* env, vrxlp* lp, int rcnt, vrxlong nzcnt, const double* rhs, const char* sense,
                    const vrxlong* rmatbeg, const int* rmatind, const double* rmatval, char** rowname) {
  CHECK_LP();
  return addPool(env, lp, P(lp)->userCuts, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval, rowname);
}
int VRXLaddlazyconstraints(vrxenv* env, vrxlp* lp, int rcnt, vrxlong nzcnt, const double* rhs, const char* sense,
                           const vrxlong* rmatbeg, const int* rmatind, const double* rmatval, char** rowname) {
  CHECK_LP();
  return addPool(env, lp, P(lp)->lazyCons, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval, rowname);
}
int VRXLfreeusercuts(vrxenv* env, vrxlp* lp) {
  CHECK_LP();
  P(lp)->userCuts.clear();
  return 0;
}
int VRXLfreelazyconstraints(vrxenv* env, vrxlp* lp) {
  CHECK_LP();
  P(lp)->lazyCons.clear();
  return 0;
}
int VRXLgetnumusercuts(vrxenv* env, vrxlp* lp) { return lp ? (int)P(lp)->userCuts.size() : 0; }
int VRXLgetnumlazyconstraints(vrxenv* env, vrxlp* lp) { return lp ? (int)P(lp)->lazyCons.size() : 0; }

// ---- names ----

int VRXLchgprobname(vrxenv* env, vrxlp* lp, const char* name) {
  CHECK_LP();
  if (!name) return VRXERR_NULL_POINTER;
  P(lp)->name = name;
  return 0;
}
int VRXchgprobname(vrxenv* env, vrxlp* lp, const char* name) { return VRXLchgprobname(env, lp, name); }

int VRXLcopyobjname(vrxenv* env, vrxlp* lp, const char* name) {
  CHECK_LP();
  P(lp)->objName = name ? name : "";
  return 0;
}

int VRXLchgcolname(vrxenv* env, vrxlp* lp, int cnt, const int* indices, char** names) {
  CHECK_LP();
  Problem* p = P(lp);
  if (cnt > 0 && (!indices || !names)) return VRXERR_NULL_POINTER;
  for (int k = 0; k < cnt; ++k)
    if (int st = checkCol(p, indices[k])) return st;
  if (!p->hasColNames) {
    p->colNames.assign(p->ncols(), "");
    p->hasColNames = true;
  }
  for (int k = 0; k < cnt; ++k) p->colNames[indices[k]] = names[k] ? names[k] : "";
  p->colIndexOk = false;
  return 0;
}
int VRXchgcolname(vrxenv* env, vrxlp* lp, int cnt, const int* indices, char** names) {
  return VRXLchgcolname(env, lp, cnt, indices, names);
}

int VRXLchgrowname(vrxenv* env, vrxlp* lp, int cnt, const int* indices, char** names) {
  CHECK_LP();
  Problem* p = P(lp);
  if (cnt > 0 && (!indices || !names)) return VRXERR_NULL_POINTER;
  for (int k = 0; k < cnt; ++k)
    if (int st = checkRow(p, indices[k])) return st;
  if (!p->hasRowNames) {
    p->rowNames.assign(p->nrows(), "");
    p->hasRowNames = true;
  }
  for (int k = 0; k < cnt; ++k) p->rowNames[indices[k]] = names[k] ? names[k] : "";
  p->rowIndexOk = false;
  return 0;
}

int VRXLchgname(vrxenv* env, vrxlp* lp, int key, int index, const char* name) {
  char* n = const_cast<char*>(name);
  if (key == 'c') return VRXLchgcolname(env, lp, 1, &index, &n);
  if (key == 'r') return VRXLchgrowname(env, lp, 1, &index, &n);
  if (!envOk(env)) return VRXERR_NO_ENVIRONMENT;
  return fail(E(env), VRXERR_BAD_ARGUMENT, "Invalid name key '%c'.", key);
}

int VRXLdelnames(vrxenv* env, vrxlp* lp) {
  CHECK_LP();
  Problem* p = P(lp);
  p->colNames.clear();
  p->rowNames.clear();
  p->hasColNames = p->hasRowNames = false;
  p->colIndexOk = p->rowIndexOk = false;
  return 0;
}

int VRXLgetcolname(vrxenv* env, vrxlp* lp, char** name, char* store, vrxlong room, vrxlong* surplus, int begin,
                   int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkColRange(p, begin, end)) return st;
  return namesOut(p, &p->colNames, p->hasColNames, begin, end, name, store, room, surplus, true);
}
int VRXgetcolname(vrxenv* env, vrxlp* lp, char** name, char* store, int room, int* surplus, int begin, int end) {
  vrxlong s = 0;
  int st = VRXLgetcolname(env, lp, name, store, room, &s, begin, end);
  if (surplus) *surplus = (int)s;
  return st;
}
int VRXLgetrowname(vrxenv* env, vrxlp* lp, char** name, char* store, vrxlong room, vrxlong* surplus, int begin,
                   int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkRowRange(p, begin, end)) return st;
  return namesOut(p, &p->rowNames, p->hasRowNames, begin, end, name, store, room, surplus, false);
}

int VRXLgetprobname(vrxenv* env, vrxlp* lp, char* buf, int room, int* surplus) {
  CHECK_LP();
  return textOut(P(lp)->name, buf, room, surplus);
}

int VRXLgetobjname(vrxenv* env, vrxlp* lp, char* buf, int room, int* surplus) {
  CHECK_LP();
  Problem* p = P(lp);
  if (p->objName.empty()) {
    if (surplus) *surplus = 0;
    return fail(p->env, VRXERR_NO_NAMES, "The objective has no name.");
  }
  return textOut(p->objName, buf, room, surplus);
}

int VRXgetcolindex(vrxenv* env, vrxlp* lp, const char* name, int* index) {
  CHECK_LP();
  if (!name || !index) return VRXERR_NULL_POINTER;
  int j = P(lp)->findCol(name);
  if (j < 0) return fail(P(lp)->env, VRXERR_NAME_NOT_FOUND, "Column '%s' not found.", name);
  *index = j;
  return 0;
}
int VRXLgetcolindex(vrxenv* env, vrxlp* lp, const char* name, int* index) {
  return VRXgetcolindex(env, lp, name, index);
}
int VRXLgetrowindex(vrxenv* env, vrxlp* lp, const char* name, int* index) {
  CHECK_LP();
  if (!name || !index) return VRXERR_NULL_POINTER;
  int i = P(lp)->findRow(name);
  if (i < 0) return fail(P(lp)->env, VRXERR_NAME_NOT_FOUND, "Row '%s' not found.", name);
  *index = i;
  return 0;
}

// ---- changes ----

int VRXLchgbds(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const char* lu, const double* bd) {
  CHECK_LP();
  Problem* p = P(lp);
  if (cnt > 0 && (!indices || !lu || !bd)) return VRXERR_NULL_POINTER;
  for (int k = 0; k < cnt; ++k) {
    if (int st = checkCol(p, indices[k])) return st;
    if (lu[k] != 'L' && lu[k] != 'U' && lu[k] != 'B')
      return fail(p->env, VRXERR_BAD_BOUND_TYPE, "Invalid bound kind '%c'.", lu[k]);
  }
  if (int st = checkNum(p, bd, cnt, "bounds")) return st;
  for (int k = 0; k < cnt; ++k) {
    int j = indices[k];
    if (lu[k] != 'U') p->lb[j] = bd[k];
    if (lu[k] != 'L') p->ub[j] = bd[k];
  }
  p->changed();
  return 0;
}
int VRXchgbds(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const char* lu, const double* bd) {
  return VRXLchgbds(env, lp, cnt, indices, lu, bd);
}

static int chgRowArray(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values,
                       std::vector<double> Problem::*field, const char* what) {
  CHECK_LP();
  Problem* p = P(lp);
  if (cnt > 0 && (!indices || !values)) return VRXERR_NULL_POINTER;
  for (int k = 0; k < cnt; ++k)
    if (int st = checkRow(p, indices[k])) return st;
  if (int st = checkNum(p, values, cnt, what)) return st;
  for (int k = 0; k < cnt; ++k) (p->*field)[indices[k]] = values[k];
  p->changed();
  return 0;
}

int VRXLchgrhs(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values) {
  return chgRowArray(env, lp, cnt, indices, values, &Problem::rhs, "right-hand sides");
}
int VRXchgrhs(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values) {
  return VRXLchgrhs(env, lp, cnt, indices, values);
}
int VRXLchgrngval(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values) {
  return chgRowArray(env, lp, cnt, indices, values, &Problem::rng, "range values");
}
int VRXchgrngval(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values) {
  return VRXLchgrngval(env, lp, cnt, indices, values);
}

int VRXLchgsense(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const char* sense) {
  CHECK_LP();
  Problem* p = P(lp);
  if (cnt > 0 && (!indices || !sense)) return VRXERR_NULL_POINTER;
  for (int k = 0; k < cnt; ++k)
    if (int st = checkRow(p, indices[k])) return st;
  if (int st = checkSenses(p, sense, cnt)) return st;
  for (int k = 0; k < cnt; ++k) p->sense[indices[k]] = sense[k];
  p->changed();
  return 0;
}
int VRXchgsense(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const char* sense) {
  return VRXLchgsense(env, lp, cnt, indices, sense);
}

int VRXLchgobj(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values) {
  CHECK_LP();
  Problem* p = P(lp);
  if (cnt > 0 && (!indices || !values)) return VRXERR_NULL_POINTER;
  for (int k = 0; k < cnt; ++k)
    if (indices[k] != -1)
      if (int st = checkCol(p, indices[k])) return st;
  if (int st = checkNum(p, values, cnt, "objective")) return st;
  for (int k = 0; k < cnt; ++k) {
    if (indices[k] == -1) p->objOffset = values[k];
    else p->obj[indices[k]] = values[k];
  }
  p->changed();
  return 0;
}
int VRXchgobj(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values) {
  return VRXLchgobj(env, lp, cnt, indices, values);
}

int VRXLchgobjsen(vrxenv* env, vrxlp* lp, int objsense) {
  CHECK_LP();
  Problem* p = P(lp);
  if (objsense != VRX_MIN && objsense != VRX_MAX)
    return fail(p->env, VRXERR_BAD_ARGUMENT, "Invalid objective sense %d.", objsense);
  p->objSense = objsense;
  p->changed();
  return 0;
}

int VRXLchgobjoffset(vrxenv* env, vrxlp* lp, double offset) {
  CHECK_LP();
  P(lp)->objOffset = offset;
  P(lp)->changed();
  return 0;
}

int VRXLchgprobtype(vrxenv* env, vrxlp* lp, int type) {
  CHECK_LP();
  Problem* p = P(lp);
  switch (type) {
    case VRXPROB_LP: case VRXPROB_MILP: case VRXPROB_QP: case VRXPROB_MIQP: case VRXPROB_QCP: case VRXPROB_MIQCP:
      break;
    case VRXPROB_FIXEDMILP: case VRXPROB_FIXEDMIQP:
      return VRXLchgprobtypesolnpool(env, lp, type, -1);
    default:
      return fail(p->env, VRXERR_BAD_PROBTYPE, "Invalid problem type %d.", type);
  }
  // The same type again changes nothing: the solution stays readable.
  if (p->probType == type && p->fixedX.empty()) return 0;
  p->probType = type;
  p->fixedX.clear();
  p->changed();
  return 0;
}

int VRXLchgprobtypesolnpool(vrxenv* env, vrxlp* lp, int type, int soln) {
  CHECK_LP();
  Problem* p = P(lp);
  if (type != VRXPROB_FIXEDMILP && type != VRXPROB_FIXEDMIQP) return VRXLchgprobtype(env, lp, type);
  if (soln < -1 || soln >= (int)p->pool.size())
    return fail(p->env, VRXERR_INDEX_RANGE, "Solution %d is not in the pool.", soln);
  if (soln == -1 && (!p->sol.have || !p->sol.isMip || p->sol.x.empty()))
    return fail(p->env, VRXERR_NO_SOLN, "No integer solution to fix the problem at.");
  std::vector<double> x = soln == -1 ? p->sol.x : p->pool[soln].x;
  p->fixedX = x;
  p->probType = type;
  p->changed();
  return 0;
}

int VRXLgetprobtype(vrxenv* env, vrxlp* lp) { return lp ? P(lp)->probType : -1; }

static int delRange(Problem* p, int n, int begin, int end, bool cols) {
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(p->env, cols ? VRXERR_COL_INDEX_RANGE : VRXERR_ROW_INDEX_RANGE, "Range %d..%d outside 0..%d.",
                begin, end, n - 1);
  std::vector<int> map(n);
  int next = 0;
  for (int k = 0; k < n; ++k) map[k] = (k >= begin && k <= end) ? -1 : next++;
  if (cols) p->deleteCols(map);
  else p->deleteRows(map);
  return 0;
}

int VRXLdelrows(vrxenv* env, vrxlp* lp, int begin, int end) {
  CHECK_LP();
  return delRange(P(lp), P(lp)->nrows(), begin, end, false);
}
int VRXLdelcols(vrxenv* env, vrxlp* lp, int begin, int end) {
  CHECK_LP();
  return delRange(P(lp), P(lp)->ncols(), begin, end, true);
}
int VRXdelcols(vrxenv* env, vrxlp* lp, int begin, int end) { return VRXLdelcols(env, lp, begin, end); }

// The mask comes back holding the new index of each kept entry and -1 for deleted ones.
static int delSet(Problem* p, int n, int* delstat, bool cols) {
  if (!delstat) return VRXERR_NULL_POINTER;
  std::vector<int> map(n);
  int next = 0;
  for (int k = 0; k < n; ++k) map[k] = delstat[k] ? -1 : next++;
  if (cols) p->deleteCols(map);
  else p->deleteRows(map);
  std::copy(map.begin(), map.end(), delstat);
  return 0;
}
int VRXLdelsetrows(vrxenv* env, vrxlp* lp, int* delstat) {
  CHECK_LP();
  return delSet(P(lp), P(lp)->nrows(), delstat, false);
}
int VRXLdelsetcols(vrxenv* env, vrxlp* lp, int* delstat) {
  CHECK_LP();
  return delSet(P(lp), P(lp)->ncols(), delstat, true);
}

// ---- queries ----

int VRXLgetnumrows(vrxenv* env, vrxlp* lp) { return lp ? P(lp)->nrows() : 0; }
int VRXgetnumrows(vrxenv* env, vrxlp* lp) { return VRXLgetnumrows(env, lp); }
int VRXLgetnumcols(vrxenv* env, vrxlp* lp) { return lp ? P(lp)->ncols() : 0; }
int VRXgetnumcols(vrxenv* env, vrxlp* lp) { return VRXLgetnumcols(env, lp); }
vrxlong VRXLgetnumnz(vrxenv* env, vrxlp* lp) { return lp ? P(lp)->nnz() : 0; }

static int countType(vrxlp* lp, char t) {
  if (!lp) return 0;
  Problem* p = P(lp);
  if (!p->isMipType() && p->probType != VRXPROB_FIXEDMILP && p->probType != VRXPROB_FIXEDMIQP) return 0;
  return (int)std::count(p->ctype.begin(), p->ctype.end(), t);
}
int VRXLgetnumint(vrxenv* env, vrxlp* lp) { return countType(lp, 'I'); }
int VRXLgetnumbin(vrxenv* env, vrxlp* lp) { return countType(lp, 'B'); }
int VRXLgetnumsemicont(vrxenv* env, vrxlp* lp) { return countType(lp, 'S'); }
int VRXLgetnumsemiint(vrxenv* env, vrxlp* lp) { return countType(lp, 'N'); }
int VRXLgetnumindconstrs(vrxenv* env, vrxlp* lp) { return lp ? (int)P(lp)->inds.size() : 0; }
int VRXLgetnumpwl(vrxenv* env, vrxlp* lp) {
  if (!lp) return 0;
  int n = 0;
  for (const GenConstr& g : P(lp)->gcs) n += g.kind == 7 && !g.isAbs;
  return n;
}

static int getColArray(vrxenv* env, vrxlp* lp, double* out, int begin, int end, std::vector<double> Problem::*f) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkColRange(p, begin, end)) return st;
  if (!out) return VRXERR_NULL_POINTER;
  std::copy(((p->*f).begin() + begin), ((p->*f).begin() + end + 1), out);
  return 0;
}
static int getRowArray(vrxenv* env, vrxlp* lp, double* out, int begin, int end, std::vector<double> Problem::*f) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkRowRange(p, begin, end)) return st;
  if (!out) return VRXERR_NULL_POINTER;
  std::copy(((p->*f).begin() + begin), ((p->*f).begin() + end + 1), out);
  return 0;
}
int VRXLgetobj(vrxenv* env, vrxlp* lp, double* obj, int begin, int end) {
  return getColArray(env, lp, obj, begin, end, &Problem::obj);
}
int VRXLgetlb(vrxenv* env, vrxlp* lp, double* lb, int begin, int end) {
  return getColArray(env, lp, lb, begin, end, &Problem::lb);
}
int VRXLgetub(vrxenv* env, vrxlp* lp, double* ub, int begin, int end) {
  return getColArray(env, lp, ub, begin, end, &Problem::ub);
}
int VRXLgetrhs(vrxenv* env, vrxlp* lp, double* rhs, int begin, int end) {
  return getRowArray(env, lp, rhs, begin, end, &Problem::rhs);
}
int VRXLgetrngval(vrxenv* env, vrxlp* lp, double* rng, int begin, int end) {
  return getRowArray(env, lp, rng, begin, end, &Problem::rng);
}
int VRXLgetsense(vrxenv* env, vrxlp* lp, char* sense, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (int st = checkRowRange(p, begin, end)) return st;
  if (!sense) return VRXERR_NULL_POINTER;
  std::copy(p->sense.begin() + begin, p->sense.begin() + end + 1, sense);
  return 0;
}

int VRXLgetrows(vrxenv* env, vrxlp* lp, vrxlong* nzcnt, vrxlong* rmatbeg, int* rmatind, double* rmatval,
                vrxlong room, vrxlong* surplus, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!nzcnt || !surplus) return VRXERR_NULL_POINTER;
  if (int st = checkRowRange(p, begin, end)) return st;
  int64_t need = 0;
  for (int i = begin; i <= end; ++i) need += (int64_t)p->rows[i].idx.size();
  *surplus = room - need;
  if (room < need) {
    *nzcnt = 0;
    return VRXERR_NEGATIVE_SURPLUS;
  }
  if (need > 0 && (!rmatind || !rmatval)) return VRXERR_NULL_POINTER;
  int64_t pos = 0;
  for (int i = begin; i <= end; ++i) {
    if (rmatbeg) rmatbeg[i - begin] = pos;
    const SparseVec& r = p->rows[i];
    for (std::size_t k = 0; k < r.idx.size(); ++k, ++pos) {
      rmatind[pos] = r.idx[k];
      rmatval[pos] = r.val[k];
    }
  }
  *nzcnt = pos;
  return 0;
}

int VRXLgetcols(vrxenv* env, vrxlp* lp, vrxlong* nzcnt, vrxlong* cmatbeg, int* cmatind, double* cmatval,
                vrxlong room, vrxlong* surplus, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!nzcnt || !surplus) return VRXERR_NULL_POINTER;
  if (int st = checkColRange(p, begin, end)) return st;
  int w = end - begin + 1;
  std::vector<int64_t> cnt(std::max(w, 0) + 1, 0);
  for (const SparseVec& r : p->rows)
    for (int j : r.idx)
      if (j >= begin && j <= end) ++cnt[j - begin + 1];
  for (int k = 0; k < w; ++k) cnt[k + 1] += cnt[k];
  int64_t need = w > 0 ? cnt[w] : 0;
  *surplus = room - need;
  if (room < need) {
    *nzcnt = 0;
    return VRXERR_NEGATIVE_SURPLUS;
  }
  if (need > 0 && (!cmatind || !cmatval)) return VRXERR_NULL_POINTER;
  std::vector<int64_t> pos(cnt.begin(), cnt.end() - 1);
  for (int i = 0; i < p->nrows(); ++i) {
    const SparseVec& r = p->rows[i];
    for (std::size_t k = 0; k < r.idx.size(); ++k) {
      int j = r.idx[k];
      if (j < begin || j > end) continue;
      int64_t q = pos[j - begin]++;
      cmatind[q] = i;
      cmatval[q] = r.val[k];
    }
  }
  if (cmatbeg)
    for (int k = 0; k < w; ++k) cmatbeg[k] = cnt[k];
  *nzcnt = need;
  return 0;
}

int VRXLgetcoef(vrxenv* env, vrxlp* lp, int i, int j, double* value) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!value) return VRXERR_NULL_POINTER;
  if (i == -1 && j == -1) {
    *value = p->objOffset;
  } else if (i == -1) {
    if (int st = checkCol(p, j)) return st;
    *value = p->obj[j];
  } else if (j == -1) {
    if (int st = checkRow(p, i)) return st;
    *value = p->rhs[i];
  } else if (j == -2) {
    if (int st = checkRow(p, i)) return st;
    *value = p->rng[i];
  } else {
    if (int st = checkRow(p, i)) return st;
    if (int st = checkCol(p, j)) return st;
    *value = p->rows[i].get(j);
  }
  return 0;
}

int VRXLgetobjsen(vrxenv* env, vrxlp* lp) { return lp ? P(lp)->objSense : 0; }

int VRXLgetobjoffset(vrxenv* env, vrxlp* lp, double* offset) {
  CHECK_LP();
  if (!offset) return VRXERR_NULL_POINTER;
  *offset = P(lp)->objOffset;
  return 0;
}

}  // extern "C"
