// Changes of bounds, ranges, coefficients and the objective of rows and columns already made.
#include <climits>
#include <cmath>
#include <vector>

#include "mip/solver/solver.h"

namespace {
constexpr double NEG = -1e20;
constexpr double POS = 1e20;
constexpr double EPS = 1e-16;

double clamp(double v) { return v < NEG ? NEG : v > POS ? POS : v; }

// The range rule: false when the pair is rejected.
bool rangeRule(double lb, double ub, char& sense, double& rhs, double& rng) {
  lb = clamp(lb);
  ub = clamp(ub);
  rng = 0;
  if (lb <= NEG) {
    sense = 'L', rhs = ub;
  } else if (ub >= POS) {
    sense = 'G', rhs = lb;
  } else if (std::fabs(ub - lb) <= EPS) {
    sense = 'E', rhs = lb;
  } else if (lb > ub) {
    return false;
  } else {
    sense = 'R', rhs = lb, rng = ub - lb;
  }
  return true;
}
}  // namespace

void QorVoraxI::prologue(bool withFlush) {
  if (withFlush) flush(1);
  invalidate();
  fixProbType();
}

// ---- Column bounds ----

void QorVoraxI::setBounds(const int* cell, double lb, double ub) {
  prologue(false);
  lb = clamp(lb);
  ub = clamp(ub);
  int i = *cell;
  if (i >= cache->colBase && i - cache->colBase < cache->nPendingCols) {
    cache->pendingLb[i - cache->colBase] = lb;
    cache->pendingUb[i - cache->colBase] = ub;
    return;
  }
  char l = 'L', u = 'U';
  if (int st = VRXchgbds(env, lp, 1, &i, &l, &lb)) vrxthrow(st);
  if (int st = VRXchgbds(env, lp, 1, &i, &u, &ub)) vrxthrow(st);
}

void QorVoraxI::setBounds(const QorCarray<int*>& cells, const QorCarray<double>& lbs, const QorCarray<double>& ubs) {
  prologue(false);
  long n = cells.num;
  if (n == 0) return;
  tmpInt.setMinSize(n);
  tmpChar.setMinSize(n);
  for (long k = 0; k < n; ++k) tmpInt[k] = *cells[k], tmpChar[k] = 'L';
  if (int st = cache->setBounds(env, lp, static_cast<int>(n), tmpInt.data, tmpChar.data, lbs.data)) vrxthrow(st);
  for (long k = 0; k < n; ++k) tmpChar[k] = 'U';
  if (int st = cache->setBounds(env, lp, static_cast<int>(n), tmpInt.data, tmpChar.data, ubs.data)) vrxthrow(st);
}

void QorVoraxI::setBounds(const QorCarray<int*>& cells, const QorNumArray& lbs, const QorNumArray& ubs) {
  prologue(false);
  long n = cells.num;
  tmpInt.setMinSize(n);
  tmpChar.setMinSize(n);
  tmpNum.setMinSize(n);
  for (long k = 0; k < n; ++k) tmpInt[k] = *cells[k], tmpChar[k] = 'L', tmpNum[k] = clamp(lbs[k]);
  if (int st = cache->setBounds(env, lp, static_cast<int>(n), tmpInt.data, tmpChar.data, tmpNum.data)) vrxthrow(st);
  for (long k = 0; k < n; ++k) tmpChar[k] = 'U', tmpNum[k] = clamp(ubs[k]);
  if (int st = cache->setBounds(env, lp, static_cast<int>(n), tmpInt.data, tmpChar.data, tmpNum.data)) vrxthrow(st);
}

// ---- Row bounds ----

// Batch writes of letters, right-hand sides and range values; pending rows change in the cache.
bool QorVoraxI::boundRowsWrite(int n, const int* rows, const char* senses, const double* rhs, const double* rng) {
  if (int st = cache->setSense(env, lp, n, rows, senses)) vrxthrow(st);
  // Right-hand sides: the cache has no helper of its own; same batch pattern.
  for (int k = 0; k < n; ++k) {
    if (rows[k] < cache->rowBase) {
      cache->getHook()->flush(env, lp);
      if (int st = VRXchgrhs(env, lp, n, rows, rhs)) vrxthrow(st);
      break;
    }
    cache->pendingRhs[rows[k] - cache->rowBase] = rhs[k];
  }
  if (int st = cache->setRng(env, lp, n, rows, rng)) vrxthrow(st);
  return true;
}

// Batch read of the rows' current encodings.
void QorVoraxI::readRows(int n, const int* rows, char* senses, double* rhs, double* rng) {
  int lo = 2100000000, hi = -1;
  for (int k = 0; k < n; ++k) {
    int i = rows[k];
    if (i >= cache->rowBase) {
      int p = i - cache->rowBase;
      senses[k] = cache->pendingSense[p];
      rhs[k] = cache->pendingRhs[p];
      rng[k] = cache->pendingRng[p];
    } else {
      if (i < lo) lo = i;
      if (i > hi) hi = i;
    }
  }
  if (hi < 0) return;
  cache->getHook()->flush(env, lp);
  int m = hi - lo + 1;
  std::vector<char> s(m);
  std::vector<double> r(m), g(m);
  if (int st = VRXLgetsense(env, lp, s.data(), lo, hi)) vrxthrow(st);
  if (int st = VRXLgetrhs(env, lp, r.data(), lo, hi)) vrxthrow(st);
  if (int st = VRXLgetrngval(env, lp, g.data(), lo, hi)) vrxthrow(st);
  for (int k = 0; k < n; ++k) {
    int i = rows[k];
    if (i >= cache->rowBase) continue;
    senses[k] = s[i - lo];
    rhs[k] = r[i - lo];
    rng[k] = g[i - lo];
  }
}

bool QorVoraxI::setRange(const int* cell, double lb, double ub) {
  prologue(false);
  char sense;
  double rhs, rng;
  if (!rangeRule(lb, ub, sense, rhs, rng)) return false;
  int i = *cell;
  if (int st = cache->setSense(env, lp, 1, &i, &sense)) vrxthrow(st);
  if (i >= cache->rowBase) {
    cache->pendingRhs[i - cache->rowBase] = rhs;
  } else if (int st = VRXchgrhs(env, lp, 1, &i, &rhs)) {
    vrxthrow(st);
  }
  if (sense == 'R') {
    if (int st = cache->setRng(env, lp, 1, &i, &rng)) vrxthrow(st);
  }
  return true;
}

template <class A>
static bool rangeList(QorVoraxI* s, const QorCarray<int*>& cells, const A& lbs, const A& ubs, QorCarray<int>& idx,
                      QorCarray<char>& senses, QorCarray<double>& rhs) {
  long n = cells.num > INT_MAX ? INT_MAX : cells.num;
  idx.num = senses.num = rhs.num = 0;
  std::vector<double> rng;
  rng.reserve(n);
  for (long k = 0; k < n; ++k) {
    char sense;
    double r, g;
    if (!rangeRule(lbs[k], ubs[k], sense, r, g)) return false;
    idx.add(*cells[k]);
    senses.add(sense);
    rhs.add(r);
    rng.push_back(g);
  }
  if (n == 0) return true;
  return s->setRangeRows(static_cast<int>(n), idx.data, senses.data, rhs.data, rng.data());
}

bool QorVoraxI::setRangeRows(int n, const int* rows, const char* senses, const double* rhs, const double* rng) {
  return boundRowsWrite(n, rows, senses, rhs, rng);
}

bool QorVoraxI::setRange(const QorCarray<int*>& cells, const QorCarray<double>& lbs, const QorCarray<double>& ubs) {
  prologue(false);
  return rangeList(this, cells, lbs, ubs, tmpInt, tmpChar, tmpNum);
}

bool QorVoraxI::setRange(const QorCarray<int*>& cells, const QorNumArray& lbs, const QorNumArray& ubs) {
  prologue(false);
  return rangeList(this, cells, lbs, ubs, tmpInt, tmpChar, tmpNum);
}

bool QorVoraxI::setUB(int n, const int* rows, const double* values) {
  prologue(false);
  if (n <= 0) return true;
  std::vector<char> sense(n);
  std::vector<double> rhs(n), rng(n);
  readRows(n, rows, sense.data(), rhs.data(), rng.data());
  for (int k = 0; k < n; ++k) {
    double v = values[k] <= POS ? values[k] : POS;
    char& s = sense[k];
    if (s == 'L') {
      rhs[k] = v;
    } else if (s == 'G' || s == 'E') {
      if (rhs[k] <= NEG) {
        s = 'L', rhs[k] = v;
      } else if (v < POS) {
        rng[k] = v - rhs[k];
        if (rng[k] < -EPS) return false;
        s = 'R';
      } else if (s == 'E') {
        s = 'G';
      }
    } else if (s == 'R') {
      if (v == rhs[k]) {
        s = 'E';
      } else {
        rng[k] = v - rhs[k];
        if (rng[k] < -EPS) return false;
      }
    }
  }
  return boundRowsWrite(n, rows, sense.data(), rhs.data(), rng.data());
}

bool QorVoraxI::setLB(int n, const int* rows, const double* values) {
  prologue(false);
  if (n <= 0) return true;
  std::vector<char> sense(n);
  std::vector<double> rhs(n), rng(n);
  readRows(n, rows, sense.data(), rhs.data(), rng.data());
  for (int k = 0; k < n; ++k) {
    double v = values[k] >= NEG ? values[k] : NEG;
    char& s = sense[k];
    if (s == 'G') {
      rhs[k] = v;
    } else if (s == 'L' || s == 'E') {
      if (rhs[k] >= POS) {
        s = 'G', rhs[k] = v;
      } else if (v - rhs[k] > EPS) {
        return false;
      } else if (v <= NEG) {
        if (s == 'E') s = 'L';
      } else {
        s = 'R';
        rng[k] = rhs[k] - v;
        rhs[k] = v;
      }
    } else if (s == 'R') {
      double ub = rhs[k] + rng[k];
      if (std::fabs(v - ub) <= EPS) {
        s = 'E', rhs[k] = ub;
      } else if (v - ub > EPS) {
        return false;
      } else {
        rng[k] = ub - v;
        rhs[k] = v;
      }
    }
  }
  return boundRowsWrite(n, rows, sense.data(), rhs.data(), rng.data());
}

bool QorVoraxI::setUB(const int* cell, double v) { return setUB(1, cell, &v); }
bool QorVoraxI::setLB(const int* cell, double v) { return setLB(1, cell, &v); }

bool QorVoraxI::setUB(const QorCarray<int*>& cells, const QorNumArray& values) {
  long n = cells.num > INT_MAX ? INT_MAX : cells.num;
  std::vector<int> idx(n);
  std::vector<double> v(n);
  for (long k = 0; k < n; ++k) idx[k] = *cells[k], v[k] = values[k];
  return setUB(static_cast<int>(n), idx.data(), v.data());
}

bool QorVoraxI::setLB(const QorCarray<int*>& cells, const QorNumArray& values) {
  long n = cells.num > INT_MAX ? INT_MAX : cells.num;
  std::vector<int> idx(n);
  std::vector<double> v(n);
  for (long k = 0; k < n; ++k) idx[k] = *cells[k], v[k] = values[k];
  return setLB(static_cast<int>(n), idx.data(), v.data());
}

// ---- Matrix coefficients ----

void QorVoraxI::setCoef(double value, const int* rowCell, const int* colCell) {
  prologue(true);
  if (int st = VRXLchgcoef(env, lp, *rowCell, *colCell, value)) vrxthrow(st);
}

void QorVoraxI::setRowCoefs(const int* rowCell, const QorNumArray& values, const QorCarray<int*>& colCells) {
  prologue(true);
  long n = colCells.num;
  std::vector<int> rows(n, *rowCell);
  minTmpSize(n);
  for (long k = 0; k < n; ++k) tmpInt[k] = *colCells[k], tmpNum[k] = values[k];
  if (int st = VRXLchgcoeflist(env, lp, n, rows.data(), tmpInt.data, tmpNum.data)) vrxthrow(st);
}

void QorVoraxI::clearRow(const int* rowCell) {
  prologue(true);
  int m = nCols;
  minTmpSize(m > 0 ? m : 1);
  vrxlong count = 0, start = 0, surplus = 0;
  int row = *rowCell;
  if (int st = VRXLgetrows(env, lp, &count, &start, tmpInt.data, tmpNum.data, m, &surplus, row, row)) vrxthrow(st);
  for (vrxlong k = 0; k < count; ++k) tmpNum[k] = 0;
  std::vector<int> rows(count, row);
  if (count > 0) {
    if (int st = VRXLchgcoeflist(env, lp, count, rows.data(), tmpInt.data, tmpNum.data)) vrxthrow(st);
  }
}

// ---- Objective ----

// Split write: pending columns in the cache, the others in one library call.
void QorVoraxI::objWrite(long n, const int* idx, const double* vals) {
  std::vector<int> ids;
  std::vector<double> vs;
  for (long k = 0; k < n; ++k) {
    int i = idx[k];
    if (i >= cache->colBase && i - cache->colBase < cache->nPendingCols) {
      cache->pendingObj[i - cache->colBase] = vals[k];
    } else {
      ids.push_back(i);
      vs.push_back(vals[k]);
    }
  }
  if (ids.empty()) return;
  cache->getHook()->flush(env, lp);
  if (int st = VRXchgobj(env, lp, static_cast<int>(ids.size()), ids.data(), vs.data())) vrxthrow(st);
}

void QorVoraxI::setObjCoef(double value, const int* cell) {
  prologue(false);
  objWrite(1, cell, &value);
}

void QorVoraxI::setObjCoefs(const QorNumArray& values, const QorCarray<int*>& cells) {
  prologue(false);
  long n = values.getSize();
  std::vector<int> idx(n);
  std::vector<double> v(n);
  for (long k = 0; k < n; ++k) idx[k] = *cells[k], v[k] = values[k];
  objWrite(n, idx.data(), v.data());
}

static void setObjFrame(QorVoraxI* s, int sense, double offset, int nCols) {
  s->setObjSenseAndOffset(sense, offset);
  std::vector<int> idx(nCols);
  std::vector<double> zeros(nCols, 0.0);
  for (int i = 0; i < nCols; ++i) idx[i] = i;
  s->writeObjective(nCols, idx.data(), zeros.data());
}

void QorVoraxI::setObjSenseAndOffset(int sense, double offset) {
  if (int st = VRXLchgobjsen(env, lp, sense)) vrxthrow(st);
  if (int st = VRXLchgobjoffset(env, lp, offset)) vrxthrow(st);
}

void QorVoraxI::writeObjective(long n, const int* idx, const double* vals) { objWrite(n, idx, vals); }

void QorVoraxI::setObj(int sense, const QorNumArray& values, const QorCarray<int*>& cells, double offset) {
  prologue(false);
  setObjFrame(this, sense, offset, nCols);
  long n = values.getSize();
  std::vector<int> idx(n);
  std::vector<double> v(n);
  for (long k = 0; k < n; ++k) idx[k] = *cells[k], v[k] = values[k];
  objWrite(n, idx.data(), v.data());
}

void QorVoraxI::setObj(int sense, const QorCarray<double>& values, const QorCarray<int*>& cells, double offset) {
  prologue(true);
  setObjFrame(this, sense, offset, nCols);
  long n = values.num;
  std::vector<int> idx(n);
  for (long k = 0; k < n; ++k) idx[k] = *cells[k];
  objWrite(n, idx.data(), values.data);
}

void QorVoraxI::setObjSense(int sense) {
  prologue(false);
  if (int st = VRXLchgobjsen(env, lp, sense)) vrxthrow(st);
}

void QorVoraxI::setObjOffset(double offset) {
  prologue(false);
  if (int st = VRXLchgobjoffset(env, lp, offset)) vrxthrow(st);
}

void QorVoraxI::copyQ(const long long* starts, const int* counts, const int* indices, const double* values) {
  prologue(false);
  if (int st = VRXLcopyquad(env, lp, reinterpret_cast<const vrxlong*>(starts), counts, indices, values)) vrxthrow(st);
  hasQuadObj = 1;
}

void QorVoraxI::setObjQuadCoef(double value, const int* cellI, const int* cellJ) {
  prologue(false);
  int i = *cellI, j = *cellJ;
  // Coefficients reach the library only once it holds the columns.
  cache->getHook()->flush(env, lp);
  if (int st = VRXchgqpcoef(env, lp, i, j, i == j ? 2 * value : value)) vrxthrow(st);
  hasQuadObj = value != 0 ? 1 : (VRXLgetnumquad(env, lp) > 0 ? 1 : 0);
}

void QorVoraxI::clearQ() {
  if (!hasQuadObj) return;
  invalidate();
  if (nQCs < 1) {
    if (int st = VRXLchgprobtype(env, lp, isMIP() ? 1 : 0)) vrxthrow(st);
  } else {
    std::vector<vrxlong> starts(nCols, 0);
    std::vector<int> counts(nCols, 0);
    if (int st = VRXLcopyquad(env, lp, starts.data(), counts.data(), nullptr, nullptr)) vrxthrow(st);
  }
  hasQuadObj = 0;
}

// ---- Multiple objectives ----

void QorVoraxI::setNumObjs(long n) {
  if (int st = VRXLsetnumobjs(env, lp, static_cast<int>(n))) vrxthrow(st);
}

void QorVoraxI::setMultiObj(long k, const QorCarray<double>& values, const QorCarray<int*>& cells, double offset,
                            double weight, int priority, double absTol, double relTol) {
  tmpNum.setMinSize(nCols);
  tmpInt.setMinSize(nCols);
  for (int i = 0; i < nCols; ++i) tmpNum[i] = 0, tmpInt[i] = i;
  for (long i = 0; i < values.num; ++i) tmpNum[*cells[i]] = values[i];
  if (int st = VRXLmultiobjsetobj(env, lp, static_cast<int>(k), nCols, tmpInt.data, tmpNum.data, offset, weight,
                                  priority, absTol, relTol, nullptr))
    vrxthrow(st);
}

bool QorVoraxI::isMultiObj() const { return VRXEismultiobj(env, lp) != 0; }
int QorVoraxI::getNumPrios() const { return VRXEgetnumprios(env, lp); }

void QorVoraxI::getRowBounds(const int* rowCell, double& lb, double& ub) {
  lb = -1e20;
  ub = 1e20;
  if (!rowCell || *rowCell < 0) return;
  char sense = 'E';
  double rhs = 0, rng = 0;
  readRows(1, rowCell, &sense, &rhs, &rng);
  switch (sense) {
    case 'L': ub = rhs; break;
    case 'G': lb = rhs; break;
    case 'R':
      lb = rng >= 0 ? rhs : rhs + rng;
      ub = rng >= 0 ? rhs + rng : rhs;
      break;
    default: lb = ub = rhs; break;
  }
}

double QorVoraxI::getCoef(const int* rowCell, const int* colCell) {
  if (!rowCell || !colCell || *rowCell < 0 || *colCell < 0) return 0;
  flush(1);
  double v = 0;
  if (int st = VRXLgetcoef(env, lp, *rowCell, *colCell, &v)) vrxthrow(st);
  return v;
}
