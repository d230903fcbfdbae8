// MIP starts, separate row and column caches, and small queries.
#include "vrx_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace vrx;

namespace {

// Storage behind a separate cache record: the arrays it points into, and names.
struct CacheStore {
  vrxcache rec{};
  std::vector<double> obj, lb, ub, rhs, rng, nzVal;
  std::vector<char> ctype, sense;
  std::vector<int32_t> nzRow, nzCol;
  std::vector<std::string> colNames, rowNames;
  std::vector<char*> colPtrs, rowPtrs;
  bool names[2] = {false, false};

  void repoint() {
    rec.pendingObj = obj.data();
    rec.pendingLb = lb.data();
    rec.pendingUb = ub.data();
    rec.pendingCtype = ctype.data();
    rec.pendingRhs = rhs.data();
    rec.pendingSense = sense.data();
    rec.pendingRng = rng.data();
    rec.nzRow = nzRow.data();
    rec.nzCol = nzCol.data();
    rec.nzVal = nzVal.data();
    rec.colRoom = (int32_t)obj.size();
    rec.rowRoom = (int32_t)rhs.size();
    rec.nzRoom = (int64_t)nzVal.size();
    rec.colNames = names[0] ? this : nullptr;
    rec.rowNames = names[1] ? this : nullptr;
    rec.owner = this;
  }
};

CacheStore* storeOf(vrxcache* c) { return c ? static_cast<CacheStore*>(c->owner) : nullptr; }

template <class T>
void growTo(std::vector<T>& v, std::size_t need, T fill) {
  if (v.size() >= need) return;
  std::size_t n = std::max<std::size_t>(need, v.size() * 2 + 16);
  v.resize(n, fill);
}

}  // namespace

extern "C" {

vrxcache* VRXEcacheCreate(void* innerenv, int* status) {
  CacheStore* s = new (std::nothrow) CacheStore();
  if (!s) {
    if (status) *status = VRXERR_NO_MEMORY;
    return nullptr;
  }
  s->rec.clean = 1;
  s->repoint();
  if (status) *status = 0;
  return &s->rec;
}

int VRXEcacheFree(void* innerenv, vrxcache** cache) {
  if (!cache || !*cache) return 0;
  CacheStore* s = storeOf(*cache);
  if (!s || &s->rec != *cache) return VRXERR_BAD_ARGUMENT;  // a problem's own cache is freed with it
  delete s;
  *cache = nullptr;
  return 0;
}

int VRXEcacheGrow(void* innerenv, vrxcache* cache, int cols, int rows, vrxlong nzs) {
  CacheStore* s = storeOf(cache);
  if (!s || &s->rec != cache) return VRXERR_BAD_ARGUMENT;
  if (cols < 0 || rows < 0 || nzs < 0) return VRXERR_BAD_ARGUMENT;
  try {
    std::size_t c = (std::size_t)cache->nPendingCols + cols, r = (std::size_t)cache->nPendingRows + rows;
    std::size_t z = (std::size_t)cache->nPendingNZ + (std::size_t)nzs;
    growTo(s->obj, c, 0.0);
    growTo(s->lb, c, 0.0);
    growTo(s->ub, c, kInf);
    growTo(s->ctype, c, 'C');
    growTo(s->rhs, r, 0.0);
    growTo(s->rng, r, 0.0);
    growTo(s->sense, r, 'E');
    growTo(s->nzRow, z, 0);
    growTo(s->nzCol, z, 0);
    growTo(s->nzVal, z, 0.0);
    s->obj.resize(s->lb.size());
    s->repoint();
  } catch (const std::bad_alloc&) {
    return VRXERR_NO_MEMORY;
  }
  return 0;
}

// Names for queued entries: index counts from the base, so pending entry k has index base + k.
int VRXEcacheSetNames(void* innerenv, vrxcache* cache, int isRow, int count, int index, const char* name) {
  CacheStore* s = storeOf(cache);
  if (!s || &s->rec != cache) return VRXERR_BAD_ARGUMENT;
  int base = isRow ? cache->rowBase : cache->colBase;
  int k = index - base;
  if (k < 0 || index >= count) return VRXERR_INDEX_RANGE;
  std::vector<std::string>& v = isRow ? s->rowNames : s->colNames;
  if ((int)v.size() < count - base) v.resize(count - base);
  v[k] = name ? name : "";
  s->names[isRow ? 1 : 0] = true;
  s->repoint();
  return 0;
}

int VRXEcacheSetLastName(void* innerenv, vrxcache* cache, int isRow, const char* name) {
  int n = isRow ? cache->nPendingRows : cache->nPendingCols;
  int base = isRow ? cache->rowBase : cache->colBase;
  if (n <= 0) return VRXERR_INDEX_RANGE;
  return VRXEcacheSetNames(innerenv, cache, isRow, base + n, base + n - 1, name);
}

char** VRXEcacheNameList(void* innerenv, vrxcache* cache, int isRow) {
  CacheStore* s = storeOf(cache);
  if (!s || &s->rec != cache || !s->names[isRow ? 1 : 0]) return nullptr;
  std::vector<std::string>& v = isRow ? s->rowNames : s->colNames;
  std::vector<char*>& ptrs = isRow ? s->rowPtrs : s->colPtrs;
  int n = isRow ? cache->nPendingRows : cache->nPendingCols;
  if ((int)v.size() < n) v.resize(n);
  ptrs.resize(n);
  for (int k = 0; k < n; ++k) ptrs[k] = v[k].data();
  return ptrs.data();
}

int VRXEcacheReset(void* innerenv, vrxcache* cache) {
  CacheStore* s = storeOf(cache);
  if (!s || &s->rec != cache) return VRXERR_BAD_ARGUMENT;
  cache->nPendingCols = cache->nPendingRows = 0;
  cache->nPendingNZ = 0;
  cache->nzState = 0;
  cache->clean = 1;
  s->colNames.clear();
  s->rowNames.clear();
  s->names[0] = s->names[1] = false;
  s->repoint();
  return 0;
}

int VRXEcacheFreeCtype(void* innerenv, vrxcache* cache) {
  CacheStore* s = storeOf(cache);
  if (!s || &s->rec != cache) return VRXERR_BAD_ARGUMENT;
  std::fill(s->ctype.begin(), s->ctype.end(), 'C');
  return 0;
}

static int flatPool(vrxenv* env, vrxlp* lp, bool lazy, int* width, vrxlong* rcnt, vrxlong* nzcnt,
                    const double** rhs, const char** sense, const void** beg, const void** ind, const double** val) {
  CHECK_LP();
  Problem* p = P(lp);
  const std::vector<CutRow>& pool = lazy ? p->lazyCons : p->userCuts;
  FlatPool& f = lazy ? p->flatLazy : p->flatCuts;
  f = FlatPool();
  for (const CutRow& c : pool) {
    f.beg.push_back((int64_t)f.ind.size());
    f.ind.insert(f.ind.end(), c.idx.begin(), c.idx.end());
    f.val.insert(f.val.end(), c.val.begin(), c.val.end());
    f.rhs.push_back(c.rhs);
    f.sense.push_back(c.sense);
  }
  if (width) *width = 14;
  if (rcnt) *rcnt = (vrxlong)pool.size();
  if (nzcnt) *nzcnt = (vrxlong)f.ind.size();
  if (rhs) *rhs = f.rhs.data();
  if (sense) *sense = f.sense.data();
  if (beg) *beg = f.beg.data();
  if (ind) *ind = f.ind.data();
  if (val) *val = f.val.data();
  return 0;
}

int VRXEgetlazyconstraints(vrxenv* env, vrxlp* lp, int* width, vrxlong* rcnt, vrxlong* nzcnt, const double** rhs,
                           const char** sense, const void** rmatbeg, const void** rmatind, const double** rmatval) {
  return flatPool(env, lp, true, width, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval);
}
int VRXEgetusercuts(vrxenv* env, vrxlp* lp, int* width, vrxlong* rcnt, vrxlong* nzcnt, const double** rhs,
                    const char** sense, const void** rmatbeg, const void** rmatind, const double** rmatval) {
  return flatPool(env, lp, false, width, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval);
}

static int poolName(const vrxenv* env, const vrxlp* lp, bool lazy, char* buf, int room, int* surplus, int which) {
  if (!env || reinterpret_cast<const Env*>(env)->head.magic != VRX_ENV_MAGIC) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  const Problem* p = reinterpret_cast<const Problem*>(lp);
  const std::vector<CutRow>& pool = lazy ? p->lazyCons : p->userCuts;
  if (!surplus) return VRXERR_NULL_POINTER;
  if (which < 0 || which >= (int)pool.size())
    return fail(p->env, VRXERR_INDEX_RANGE, "Constraint index %d outside 0..%d.", which, (int)pool.size() - 1);
  const std::string& n = pool[which].name;
  if (n.empty()) {
    *surplus = 0;
    return fail(p->env, VRXERR_NO_NAMES, "The constraint has no name.");
  }
  int need = (int)n.size() + 1;
  *surplus = room - need;
  if (room < need) return VRXERR_NEGATIVE_SURPLUS;
  if (!buf) return VRXERR_NULL_POINTER;
  std::memcpy(buf, n.c_str(), need);
  return 0;
}

int VRXEgetlazyconstraintname(const vrxenv* env, const vrxlp* lp, char* buf, int room, int* surplus, int which) {
  return poolName(env, lp, true, buf, room, surplus, which);
}
int VRXEgetusercutname(const vrxenv* env, const vrxlp* lp, char* buf, int room, int* surplus, int which) {
  return poolName(env, lp, false, buf, room, surplus, which);
}

int VRXEgetThreadNumber(vrxenv* env, void* cbdata, int wherefrom, void* handle) { return 0; }

int VRXLsolution(vrxenv* env, vrxlp* lp, int* stat, double* objval, double* x, double* pi, double* slack,
                 double* dj) {
  CHECK_LP();
  Problem* p = P(lp);
  if (stat) *stat = p->sol.have ? p->sol.stat : 0;
  if (!p->sol.have || p->sol.x.empty()) return fail(p->env, VRXERR_NO_SOLN, "No solution exists.");
  int n = p->ncols(), m = p->nrows();
  if (objval) *objval = p->sol.obj;
  if (x) std::copy(p->sol.x.begin(), p->sol.x.end(), x);
  if (slack)
    for (int i = 0; i < m; ++i) slack[i] = p->rhs[i] - p->sol.ax[i];
  if ((pi || dj) && p->sol.isMip)
    return fail(p->env, VRXERR_NOT_FOR_MIP, "Dual values are not available for a mixed-integer problem.");
  if (pi) std::copy(p->sol.pi.begin(), p->sol.pi.end(), pi);
  if (dj && n) std::copy(p->sol.dj.begin(), p->sol.dj.end(), dj);
  return 0;
}

// ---- MIP starts ----

static int addStarts(Problem* p, int mcnt, int64_t nzcnt, const int64_t* beg, const int* varindices,
                     const double* values, const int* effort, char** names) {
  if (mcnt < 0 || nzcnt < 0) return fail(p->env, VRXERR_BAD_ARGUMENT, "Negative count.");
  if (mcnt > 0 && (!beg || (nzcnt > 0 && (!varindices || !values)))) return VRXERR_NULL_POINTER;
  for (int64_t k = 0; k < nzcnt; ++k)
    if (varindices[k] < 0 || varindices[k] >= p->ncols())
      return fail(p->env, VRXERR_COL_INDEX_RANGE, "Column index %d outside 0..%d.", varindices[k], p->ncols() - 1);
  for (int s = 0; s < mcnt; ++s) {
    MipStart ms;
    int64_t b = beg[s], e = s + 1 < mcnt ? beg[s + 1] : nzcnt;
    if (b < 0 || e > nzcnt || b > e) return fail(p->env, VRXERR_BAD_ARGUMENT, "Invalid start %d.", s);
    ms.idx.assign(varindices + b, varindices + e);
    ms.val.assign(values + b, values + e);
    ms.effort = effort ? effort[s] : 0;
    ms.name = names && names[s] ? names[s] : "m" + std::to_string(p->mipStarts.size() + 1);
    p->mipStarts.push_back(std::move(ms));
  }
  return 0;
}

int VRXLaddmipstarts(vrxenv* env, vrxlp* lp, int mcnt, vrxlong nzcnt, const vrxlong* beg, const int* varindices,
                     const double* values, const int* effortlevel, char** mipstartname) {
  CHECK_LP();
  return addStarts(P(lp), mcnt, nzcnt, beg, varindices, values, effortlevel, mipstartname);
}

int VRXaddmipstarts(vrxenv* env, vrxlp* lp, int mcnt, int nzcnt, const int* beg, const int* varindices,
                    const double* values, const int* effortlevel, char** mipstartname) {
  CHECK_LP();
  std::vector<int64_t> b(beg ? beg : (const int*)nullptr, beg ? beg + std::max(mcnt, 0) : (const int*)nullptr);
  return addStarts(P(lp), mcnt, nzcnt, b.empty() ? nullptr : b.data(), varindices, values, effortlevel,
                   mipstartname);
}

int VRXLchgmipstarts(vrxenv* env, vrxlp* lp, int mcnt, const int* mipstartindices, vrxlong nzcnt,
                     const vrxlong* beg, const int* varindices, const double* values, const int* effortlevel) {
  CHECK_LP();
  Problem* p = P(lp);
  int n = (int)p->mipStarts.size();
  if (mcnt > 0 && !mipstartindices) return VRXERR_NULL_POINTER;
  for (int k = 0; k < mcnt; ++k)
    if (mipstartindices[k] < 0 || mipstartindices[k] >= n)
      return fail(p->env, VRXERR_INDEX_RANGE, "MIP start %d outside 0..%d.", mipstartindices[k], n - 1);
  // stage the new contents as starts of their own, then move them into place
  std::vector<MipStart> saved;
  saved.swap(p->mipStarts);
  int st = addStarts(p, mcnt, nzcnt, beg, varindices, values, effortlevel, nullptr);
  std::vector<MipStart> fresh;
  fresh.swap(p->mipStarts);
  p->mipStarts.swap(saved);
  if (st) return st;
  for (int k = 0; k < mcnt; ++k) {
    MipStart& target = p->mipStarts[mipstartindices[k]];
    // the changed entries replace or join the old ones
    for (std::size_t t = 0; t < fresh[k].idx.size(); ++t) {
      int j = fresh[k].idx[t];
      auto it = std::find(target.idx.begin(), target.idx.end(), j);
      if (it != target.idx.end()) target.val[it - target.idx.begin()] = fresh[k].val[t];
      else {
        target.idx.push_back(j);
        target.val.push_back(fresh[k].val[t]);
      }
    }
    if (effortlevel) target.effort = effortlevel[k];
  }
  return 0;
}

int VRXLgetnummipstarts(vrxenv* env, vrxlp* lp) { return lp ? (int)P(lp)->mipStarts.size() : 0; }
int VRXgetnummipstarts(vrxenv* env, vrxlp* lp) { return VRXLgetnummipstarts(env, lp); }

int VRXLdelmipstarts(vrxenv* env, vrxlp* lp, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  int n = (int)p->mipStarts.size();
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "MIP start range %d..%d outside 0..%d.", begin, end, n - 1);
  p->mipStarts.erase(p->mipStarts.begin() + begin, p->mipStarts.begin() + end + 1);
  return 0;
}
int VRXdelmipstarts(vrxenv* env, vrxlp* lp, int begin, int end) { return VRXLdelmipstarts(env, lp, begin, end); }

int VRXLgetmipstarts(vrxenv* env, vrxlp* lp, vrxlong* nzcnt, vrxlong* beg, int* varindices, double* values,
                     int* effortlevel, vrxlong room, vrxlong* surplus, int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!nzcnt || !surplus) return VRXERR_NULL_POINTER;
  int n = (int)p->mipStarts.size();
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "MIP start range %d..%d outside 0..%d.", begin, end, n - 1);
  int64_t need = 0;
  for (int s = begin; s <= end; ++s) need += (int64_t)p->mipStarts[s].idx.size();
  *surplus = room - need;
  // effort levels need no room: a size query answers them too
  if (effortlevel)
    for (int s = begin; s <= end; ++s) effortlevel[s - begin] = p->mipStarts[s].effort;
  if (room < need) {
    *nzcnt = 0;
    return VRXERR_NEGATIVE_SURPLUS;
  }
  int64_t pos = 0;
  for (int s = begin; s <= end; ++s) {
    const MipStart& ms = p->mipStarts[s];
    if (beg) beg[s - begin] = pos;
    for (std::size_t k = 0; k < ms.idx.size(); ++k, ++pos) {
      if (varindices) varindices[pos] = ms.idx[k];
      if (values) values[pos] = ms.val[k];
    }
  }
  *nzcnt = pos;
  return 0;
}

int VRXgetmipstarts(vrxenv* env, vrxlp* lp, int* nzcnt, int* beg, int* varindices, double* values,
                    int* effortlevel, int room, int* surplus, int begin, int end) {
  vrxlong nz = 0, sur = 0;
  std::vector<vrxlong> b(std::max(end - begin + 1, 0));
  int st = VRXLgetmipstarts(env, lp, &nz, b.data(), varindices, values, effortlevel, room, &sur, begin, end);
  if (nzcnt) *nzcnt = (int)nz;
  if (surplus) *surplus = (int)sur;
  if (st == 0 && beg)
    for (std::size_t k = 0; k < b.size(); ++k) beg[k] = (int)b[k];
  return st;
}

int VRXLgetmipstartname(vrxenv* env, vrxlp* lp, char** name, char* store, vrxlong room, vrxlong* surplus,
                        int begin, int end) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!surplus) return VRXERR_NULL_POINTER;
  int n = (int)p->mipStarts.size();
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(p->env, VRXERR_INDEX_RANGE, "MIP start range %d..%d outside 0..%d.", begin, end, n - 1);
  int64_t need = 0;
  for (int s = begin; s <= end; ++s) need += (int64_t)p->mipStarts[s].name.size() + 1;
  *surplus = room - need;
  if (room < need) return VRXERR_NEGATIVE_SURPLUS;
  int64_t pos = 0;
  for (int s = begin; s <= end; ++s) {
    const std::string& nm = p->mipStarts[s].name;
    if (name) name[s - begin] = store + pos;
    std::memcpy(store + pos, nm.c_str(), nm.size() + 1);
    pos += (int64_t)nm.size() + 1;
  }
  return 0;
}

int VRXLgetmipstartindex(vrxenv* env, vrxlp* lp, const char* name, int* index) {
  CHECK_LP();
  Problem* p = P(lp);
  if (!name || !index) return VRXERR_NULL_POINTER;
  for (std::size_t s = 0; s < p->mipStarts.size(); ++s)
    if (p->mipStarts[s].name == name) {
      *index = (int)s;
      return 0;
    }
  return fail(p->env, VRXERR_NAME_NOT_FOUND, "MIP start '%s' not found.", name);
}

}  // extern "C"
