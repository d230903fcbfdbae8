#include "mip/solver/cache.h"

#include <cstdint>
#include <cstring>
#include <new>

InternalHook InternalHook::instance;

void* QorVoraxCache::innerEnv(vrxenv* env) {
  if (!env) return nullptr;
  uint32_t sig;
  std::memcpy(&sig, env, sizeof sig);
  if (sig != VRX_ENV_MAGIC) return nullptr;
  void* inner;
  std::memcpy(&inner, reinterpret_cast<const char*>(env) + 24, sizeof inner);
  return inner;
}

int QorVoraxCache::initCache(vrxenv* env, QorVoraxCache*& cache, vrxlp* lp) {
  if (lp) {
    cache = static_cast<QorVoraxCache*>(VRXEgetCache(lp));
    if (!cache) return VRXERR_NO_PROBLEM;
    cache->hook = &InternalHook::instance;
    return 0;
  }
  int status = 0;
  vrxcache* c = VRXEcacheCreate(innerEnv(env), &status);
  if (status) return status;
  if (!c) return VRXERR_NO_MEMORY;
  cache = static_cast<QorVoraxCache*>(c);
  ExternalHook* h = new (std::nothrow) ExternalHook(cache);
  if (!h) {
    VRXEcacheFree(innerEnv(env), &c);
    cache = nullptr;
    return VRXERR_NO_MEMORY;
  }
  cache->hook = h;
  return 0;
}

void QorVoraxCache::finitCache(vrxenv* env, QorVoraxCache*& cache) {
  if (!cache) return;
  Hook* h = cache->getHook();
  if (h == &InternalHook::instance) {
    cache->hook = nullptr;
  } else {
    delete h;
    cache->hook = nullptr;
    vrxcache* c = cache;
    VRXEcacheFree(innerEnv(env), &c);
  }
  cache = nullptr;
}

void QorVoraxCache::freeCache(vrxenv* env, QorVoraxCache*& cache) {
  vrxcache* c = cache;
  VRXEcacheFree(innerEnv(env), &c);
  cache = nullptr;
}

int QorVoraxCache::freeCtype(vrxenv* env) { return VRXEcacheFreeCtype(innerEnv(env), this); }

int QorVoraxCache::newRow(vrxenv* env, vrxlp* lp, char sense, double rhs, double rng, const char* name) {
  if (nPendingRows < rowRoom && !name) {
    pendingRhs[nPendingRows] = rhs;
    pendingSense[nPendingRows] = sense;
    pendingRng[nPendingRows] = rng;
    ++nPendingRows;
    clean = 0;  // something is queued, also when the room was already there
    if (rowNames) return VRXEcacheSetLastName(innerEnv(env), this, 1, "");
    return 0;
  }
  return getHook()->newRow(env, lp, sense, rhs, rng, name);
}

int QorVoraxCache::newCol(vrxenv* env, vrxlp* lp, double obj, double lb, double ub, const char* name) {
  if (nPendingCols < colRoom && !name) {
    pendingObj[nPendingCols] = obj;
    pendingLb[nPendingCols] = lb;
    pendingUb[nPendingCols] = ub;
    if (pendingCtype) pendingCtype[nPendingCols] = 'C';
    ++nPendingCols;
    clean = 0;
    if (colNames) return VRXEcacheSetLastName(innerEnv(env), this, 0, "");
    return 0;
  }
  return getHook()->newCol(env, lp, obj, lb, ub, name);
}

int QorVoraxCache::setBounds(vrxenv* env, vrxlp* lp, int count, const int* indices, const char* which,
                             const double* values) {
  for (int k = 0; k < count; ++k) {
    int i = indices[k];
    if (i < colBase) {
      getHook()->flush(env, lp);
      return VRXchgbds(env, lp, count, indices, which, values);
    }
    int p = i - colBase;
    if (which[k] == 'U') {
      pendingUb[p] = values[k];
    } else if (which[k] == 'L') {
      pendingLb[p] = values[k];
    } else {
      pendingLb[p] = values[k];
      pendingUb[p] = values[k];
    }
  }
  return 0;
}

int QorVoraxCache::setSense(vrxenv* env, vrxlp* lp, int count, const int* indices, const char* senses) {
  for (int k = 0; k < count; ++k) {
    int i = indices[k];
    if (i < rowBase) {
      getHook()->flush(env, lp);
      return VRXLchgsense(env, lp, count, indices, senses);
    }
    pendingSense[i - rowBase] = senses[k];
  }
  return 0;
}

int QorVoraxCache::setRng(vrxenv* env, vrxlp* lp, int count, const int* indices, const double* values) {
  for (int k = 0; k < count; ++k) {
    int i = indices[k];
    if (i < rowBase) {
      getHook()->flush(env, lp);
      return VRXchgrngval(env, lp, count, indices, values);
    }
    pendingRng[i - rowBase] = values[k];
  }
  return 0;
}

// Internal hook: straight to the problem.

int InternalHook::newRow(vrxenv* env, vrxlp* lp, char sense, double rhs, double rng, const char* name) {
  char* names[1] = {const_cast<char*>(name)};
  return VRXLEcacheNewRows(env, lp, 1, &rhs, &sense, &rng, name ? names : nullptr);
}
int InternalHook::newCol(vrxenv* env, vrxlp* lp, double obj, double lb, double ub, const char* name) {
  char* names[1] = {const_cast<char*>(name)};
  return VRXLEcacheNewCols(env, lp, 1, &obj, &lb, &ub, nullptr, name ? names : nullptr);
}
int InternalHook::addNZ(vrxenv* env, vrxlp* lp, int row, int col, double value) {
  return VRXLEcacheNewNZsByNZ(env, lp, 1, &row, &col, &value);
}
int InternalHook::delRows(vrxenv* env, vrxlp* lp, int begin, int end) { return VRXLdelrows(env, lp, begin, end); }
int InternalHook::delRows(vrxenv* env, vrxlp* lp, int* mask) { return VRXLdelsetrows(env, lp, mask); }
int InternalHook::delCols(vrxenv* env, vrxlp* lp, int begin, int end) { return VRXLdelcols(env, lp, begin, end); }
int InternalHook::delCols(vrxenv* env, vrxlp* lp, int* mask) { return VRXLdelsetcols(env, lp, mask); }
int InternalHook::setRowName(vrxenv* env, vrxlp* lp, QorVoraxCache*, int index, const char* name) {
  return VRXLchgname(env, lp, 'r', index, name);
}
int InternalHook::setColName(vrxenv* env, vrxlp* lp, QorVoraxCache*, int index, const char* name) {
  return VRXLchgname(env, lp, 'c', index, name);
}

// External hook: queue until flush.

int ExternalHook::newRow(vrxenv* env, vrxlp* lp, char sense, double rhs, double rng, const char* name) {
  void* inner = QorVoraxCache::innerEnv(env);
  if (cache->nPendingRows >= cache->rowRoom) {
    if (int st = VRXEcacheGrow(inner, cache, 0, 1, 0)) return st;
  }
  void* names = cache->rowNames;
  cache->rowNames = nullptr;
  int st = cache->QorVoraxCache::newRow(env, lp, sense, rhs, rng, nullptr);
  cache->rowNames = names;
  if (st == 0) {
    if (name) {
      if (!cache->rowNames)
        st = setRowName(env, lp, cache, cache->rowBase + cache->nPendingRows - 1, name);
      else
        st = VRXEcacheSetLastName(inner, cache, 1, name);
    } else if (cache->rowNames) {
      st = VRXEcacheSetLastName(inner, cache, 1, "");
    }
  }
  cache->clean = 0;
  return st;
}

int ExternalHook::newCol(vrxenv* env, vrxlp* lp, double obj, double lb, double ub, const char* name) {
  void* inner = QorVoraxCache::innerEnv(env);
  if (cache->nPendingCols >= cache->colRoom) {
    if (int st = VRXEcacheGrow(inner, cache, 1, 0, 0)) return st;
  }
  void* names = cache->colNames;
  cache->colNames = nullptr;
  int st = cache->QorVoraxCache::newCol(env, lp, obj, lb, ub, nullptr);
  cache->colNames = names;
  if (st == 0) {
    if (name) {
      if (!cache->colNames)
        st = setColName(env, lp, cache, cache->colBase + cache->nPendingCols - 1, name);
      else
        st = VRXEcacheSetLastName(inner, cache, 0, name);
    } else if (cache->colNames) {
      st = VRXEcacheSetLastName(inner, cache, 0, "");
    }
  }
  cache->clean = 0;
  return st;
}

int ExternalHook::addNZ(vrxenv* env, vrxlp*, int row, int col, double value) {
  if (int st = VRXEcacheGrow(QorVoraxCache::innerEnv(env), cache, 0, 0, 1)) return st;
  long long k = cache->nPendingNZ;
  cache->nzRow[k] = row;
  cache->nzCol[k] = col;
  cache->nzVal[k] = value;
  cache->nPendingNZ = k + 1;
  cache->clean = 0;
  cache->nzState = 3;
  return 0;
}

int ExternalHook::delRows(vrxenv* env, vrxlp* lp, int begin, int end) {
  cache->rowBase -= end - begin + 1;
  return VRXLdelrows(env, lp, begin, end);
}
int ExternalHook::delCols(vrxenv* env, vrxlp* lp, int begin, int end) {
  cache->colBase -= end - begin + 1;
  return VRXLdelcols(env, lp, begin, end);
}
int ExternalHook::delRows(vrxenv* env, vrxlp* lp, int* mask) {
  flush(env, lp);
  int n = 0;
  for (int i = 0; i < cache->rowBase; ++i)
    if (mask[i]) ++n;
  cache->rowBase -= n;
  return VRXLdelsetrows(env, lp, mask);
}
int ExternalHook::delCols(vrxenv* env, vrxlp* lp, int* mask) {
  flush(env, lp);
  int n = 0;
  for (int i = 0; i < cache->colBase; ++i)
    if (mask[i]) ++n;
  cache->colBase -= n;
  return VRXLdelsetcols(env, lp, mask);
}
int ExternalHook::setRowName(vrxenv* env, vrxlp*, QorVoraxCache* c, int index, const char* name) {
  return VRXEcacheSetNames(QorVoraxCache::innerEnv(env), c, 1, c->nPendingRows + c->rowBase, index, name);
}
int ExternalHook::setColName(vrxenv* env, vrxlp*, QorVoraxCache* c, int index, const char* name) {
  return VRXEcacheSetNames(QorVoraxCache::innerEnv(env), c, 0, c->nPendingCols + c->colBase, index, name);
}

int ExternalHook::flush(vrxenv* env, vrxlp* lp) {
  if (cache->clean) return 0;
  void* inner = QorVoraxCache::innerEnv(env);
  if (cache->nPendingCols > 0) {
    char** names = cache->colNames ? VRXEcacheNameList(inner, cache, 0) : nullptr;
    int n = cache->nPendingCols;
    int st = VRXLnewcols(env, lp, n, cache->pendingObj, cache->pendingLb, cache->pendingUb, cache->pendingCtype,
                         names);
    cache->colBase += n;
    if (st) {
      VRXEcacheReset(inner, cache);
      return st;
    }
  }
  if (cache->nPendingRows > 0) {
    char** names = cache->rowNames ? VRXEcacheNameList(inner, cache, 1) : nullptr;
    int n = cache->nPendingRows;
    int st = VRXLnewrows(env, lp, n, cache->pendingRhs, cache->pendingSense, cache->pendingRng, names);
    cache->rowBase += n;
    if (st) {
      VRXEcacheReset(inner, cache);
      return st;
    }
  }
  int st = 0;
  if (cache->nPendingNZ > 0) st = VRXLchgcoeflist(env, lp, cache->nPendingNZ, cache->nzRow, cache->nzCol, cache->nzVal);
  VRXEcacheReset(inner, cache);
  return st;
}
