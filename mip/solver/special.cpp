// Quadratic constraints, SOS, general and indicator constraints, their removal, and names.
#include <climits>
#include <cstring>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/objects/extractable.h"

namespace {
int clampCount(long n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

std::vector<int> indicesOf(const QorCarray<int*>& cells, int n) {
  std::vector<int> v(n);
  for (int k = 0; k < n; ++k) v[k] = *cells[k];
  return v;
}
}  // namespace

int QorVoraxI::getGCType(const QorExtractableI* object) const {
  long id = object->getId();
  return id >= 0 && id < gcType.num ? gcType[id] : -1;
}

void QorVoraxI::recordKind(const QorExtractableI* object, int kind) {
  long id = object ? object->getId() : -1;
  if (id < 0) return;
  if (id >= gcType.num) {
    long old = gcType.num, len = old;
    while (len <= id) len = 3 * len + 2;
    gcType.reserve(len > 2 * gcType.max ? len : 2 * gcType.max);
    gcType.setMinSize(len);
    for (long i = old; i < len; ++i) gcType[i] = -1;
  }
  gcType[id] = kind;
}

int* QorVoraxI::makeGC(const QorExtractableI* object, int kind) {
  recordKind(object, kind);
  return gcIndexManagers[kind]->newIndex(const_cast<QorExtractableI*>(object));
}

void QorVoraxI::relaxProbType() {
  int t = VRXLgetprobtype(env, lp);
  int nt = (t == 1 || t == 3) ? 0 : (t == 7 || t == 8) ? 5 : t == 11 ? 10 : t;
  if (int st = VRXLchgprobtype(env, lp, nt)) vrxthrow(st);
}

int* QorVoraxI::addSOS(const QorExtractableI* object, int type, const QorCarray<int*>& cells,
                       const QorCarray<double>& weights, const char* name) {
  flush(0);
  int n = clampCount(cells.num);
  std::vector<int> idx = indicesOf(cells, n);
  char t = static_cast<char>(type);
  vrxlong beg = 0;
  char* names[1] = {const_cast<char*>(name)};
  if (int st = VRXLaddsos(env, lp, 1, n, &t, &beg, idx.data(), weights.data, name ? names : nullptr)) vrxthrow(st);
  recordKind(object, 5);
  ++nSOS;
  return sosIndexManager->newIndex(const_cast<QorExtractableI*>(object));
}

int* QorVoraxI::addAbs(const QorExtractableI* object, const int* y, const int* x, const char* name) {
  flush(0);
  if (int st = VRXEaddabs(env, lp, *y, *x, name)) vrxthrow(st);
  return makeGC(object, 7);
}

static void minMaxLists(const QorCarray<int*>& operands, int& n, std::vector<int>& cols, std::vector<int>& pos,
                        std::vector<double>& ones) {
  n = clampCount(operands.num);
  cols = indicesOf(operands, n);
  pos.resize(n);
  for (int k = 0; k < n; ++k) pos[k] = k;
  ones.assign(n, 1.0);
}

int* QorVoraxI::addMin(const QorExtractableI* object, const int* y, const QorCarray<int*>& operands, double c,
                       const char* name) {
  flush(0);
  int n;
  std::vector<int> cols, pos;
  std::vector<double> ones;
  minMaxLists(operands, n, cols, pos, ones);
  if (c > 1e20) c = 1e20;
  if (int st = VRXEaddminexpr(env, lp, *y, ones.data(), n, n, pos.data(), cols.data(), ones.data(), name, c))
    vrxthrow(st);
  return makeGC(object, 8);
}

int* QorVoraxI::addMax(const QorExtractableI* object, const int* y, const QorCarray<int*>& operands, double c,
                       const char* name) {
  flush(0);
  int n;
  std::vector<int> cols, pos;
  std::vector<double> ones;
  minMaxLists(operands, n, cols, pos, ones);
  if (c < -1e20) c = -1e20;
  if (int st = VRXEaddmaxexpr(env, lp, *y, ones.data(), n, n, pos.data(), cols.data(), ones.data(), name, c))
    vrxthrow(st);
  return makeGC(object, 9);
}

int* QorVoraxI::addPWL(const QorExtractableI* object, const int* y, const QorNumArray& breakpoints,
                       const QorNumArray& slopes, double a, double fa, const int* x, const char* name) {
  flush(0);
  int nb = clampCount(breakpoints.getSize()), ns = clampCount(slopes.getSize());
  std::vector<double> bp(nb), sl(ns);
  for (int k = 0; k < nb; ++k) bp[k] = breakpoints[k];
  for (int k = 0; k < ns; ++k) sl[k] = slopes[k];
  if (int st = VRXEaddpwl(env, lp, *y, nb, bp.data(), ns, sl.data(), a, fa, *x, name)) vrxthrow(st);
  return makeGC(object, 7);
}

int* QorVoraxI::addIndicator(const QorExtractableI* object, const int* z, int flag, double rhs, int sense,
                             const QorCarray<int*>& cells, const QorCarray<double>& coefs) {
  flush(0);
  int n = clampCount(cells.num);
  std::vector<int> idx = indicesOf(cells, n);
  int type = flag ? 3 : 1, zi = *z, comp = 0;
  char s = static_cast<char>(sense);
  vrxlong beg = 0;
  const char* name = object ? object->getName() : nullptr;
  char* names[1] = {const_cast<char*>(name)};
  if (int st = VRXLaddindconstraints(env, lp, 1, &type, &zi, &comp, n, &rhs, &s, &beg, idx.data(), coefs.data,
                                     name ? names : nullptr))
    vrxthrow(st);
  return makeGC(object, 6);
}

int* QorVoraxI::addQC(const QorExtractableI* object, const QorCarray<double>& linCoefs,
                      const QorCarray<int*>& linCells, const QorCarray<double>& quadCoefs,
                      const QorCarray<int*>& quadRows, const QorCarray<int*>& quadCols, int sense, double rhs,
                      const char* name) {
  invalidate();
  flush(0);
  int nl = clampCount(linCoefs.num);
  long nq = quadCoefs.num;
  std::vector<int> li = indicesOf(linCells, nl);
  std::vector<int> qr(nq), qc(nq);
  for (long k = 0; k < nq; ++k) qr[k] = *quadRows[k], qc[k] = *quadCols[k];
  if (int st = VRXLaddqconstr(env, lp, nl, nq, rhs, sense, li.data(), linCoefs.data, qr.data(), qc.data(),
                              quadCoefs.data, name))
    vrxthrow(st);
  ++nQCs;
  recordKind(object, 4);
  return qcIndexManager->newIndex(const_cast<QorExtractableI*>(object));
}

static void forgetKind(QorCarray<int>& gcType, const QorExtractableI* object) {
  long id = object ? object->getId() : -1;
  if (id >= 0 && id < gcType.num) gcType[id] = -1;
}

void QorVoraxI::removeQC(const int* cell) {
  invalidate();
  flush(1);
  int i = *cell;
  if (int st = VRXLdelqconstrs(env, lp, i, i)) vrxthrow(st);
  forgetKind(gcType, qcIndexManager->getObject(i));
  qcIndexManager->remove(i);
  --nQCs;
}

void QorVoraxI::removeQCs(const QorCarray<int*>& cells) {
  invalidate();
  flush(1);
  for (long k = 0; k < cells.num; ++k) removeQC(cells[k]);
}

void QorVoraxI::removeSOS(const int* cell) {
  prologue(false);
  flush(1);
  int i = *cell;
  if (int st = VRXLdelsos(env, lp, i, i)) vrxthrow(st);
  --nSOS;
  if (!isMIP()) relaxProbType();
  forgetKind(gcType, sosIndexManager->getObject(i));
  sosIndexManager->remove(i);
}

void QorVoraxI::removeGC(const int* cell, int kind) {
  flush(1);
  int i = *cell;
  if (int st = VRXEdelgconstrs(env, lp, kind, i, i)) vrxthrow(st);
  QorVoraxIndexManager* m = gcIndexManagers[kind];
  forgetKind(gcType, m->getObject(i));
  m->remove(i);
  if (m->getSize() == 0 && !isMIP()) relaxProbType();
}

void QorVoraxI::fixQCs() {
  int start = nQCs;
  for (int n = nQCs - 1; n >= 0; --n) {
    int lin = 0, linSurplus = 0;
    vrxlong quad = 0, quadSurplus = 0;
    int st = VRXLgetqconstr(env, lp, &lin, &quad, nullptr, nullptr, nullptr, nullptr, 0, &linSurplus, nullptr,
                            nullptr, nullptr, 0, &quadSurplus, n);
    if (st && st != VRXERR_NEGATIVE_SURPLUS) vrxthrow(st);
    if (quadSurplus != 0) continue;
    int m = -linSurplus;
    minTmpSize(m > 0 ? m : 1);
    double rhs = 0;
    char sense = 'L';
    if ((st = VRXLgetqconstr(env, lp, &lin, &quad, &rhs, &sense, tmpInt.data, tmpNum.data, m, &linSurplus, nullptr,
                             nullptr, nullptr, 0, &quadSurplus, n)))
      vrxthrow(st);
    if ((st = VRXLdelqconstrs(env, lp, n, n))) vrxthrow(st);
    QorExtractableI* object = qcIndexManager->getObject(n);
    qcIndexManager->remove(n);
    --nQCs;
    if ((st = cache->newRow(env, lp, sense, rhs, 0.0, nullptr))) vrxthrow(st);
    for (int k = 0; k < lin; ++k) QorVoraxRow(this, nRows).add(tmpNum[k], tmpInt[k]);
    ++nRows;
    int* rowCell = rowIndexManager->newIndex(object);
    if (object) setConCell(object, rowCell);
    forgetKind(gcType, object);
  }
  if (start > 0 && nQCs == 0) fixProbType();
}

void QorVoraxI::setName(const char* name) {
  if (int st = VRXLchgprobname(env, lp, name)) vrxthrow(st);
}
void QorVoraxI::setObjName(const char* name) {
  if (int st = VRXLcopyobjname(env, lp, name)) vrxthrow(st);
}
void QorVoraxI::setQCName(const int* cell, const char* name) {
  if (int st = VRXEchgqcname(env, lp, 1, *cell, name)) vrxthrow(st);
}
void QorVoraxI::setSOSName(const int* cell, const char* name) {
  if (int st = VRXEchgsosname(env, lp, 1, *cell, name)) vrxthrow(st);
}
void QorVoraxI::deleteNames() {
  if (int st = VRXLdelnames(env, lp)) vrxthrow(st);
}

void QorVoraxI::replaceObject(const int* cell, const QorExtractableI* oldObject, const QorExtractableI* newObject) {
  if (!cell || *cell < 0) return;
  int i = *cell;
  QorExtractableI* n = const_cast<QorExtractableI*>(newObject);
  for (QorVoraxIndexManager* m : {rowIndexManager, qcIndexManager, sosIndexManager, colIndexManager}) {
    if (i < m->getSize() && m->getObject(i) == oldObject) {
      m->setObject(i, n);
      return;
    }
  }
  for (int k = 6; k <= 9; ++k) {
    QorVoraxIndexManager* m = gcIndexManagers[k];
    if (i < m->getSize() && m->getObject(i) == oldObject) m->setObject(i, n);
  }
}
