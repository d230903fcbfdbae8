// Solution values, read whole from the library on first use.
#include "mip/solver/solver.h"
#include "modelling/env/arrays.h"
#include "modelling/objects/extractable.h"
#include "modelling/expr/expr_arrays.h"

namespace {
// Whether the library's status says that a solution exists.
bool isSoln(vrxenv* env, vrxlp* lp) {
  unsigned s = static_cast<unsigned>(VRXLgetstat(env, lp));
  switch (s) {
    case 1: case 5: case 6: case 12: case 14: case 15: case 16: case 17: case 18: case 19: case 23:
    case 101: case 102: case 105: case 107: case 109: case 111: case 113: case 115: case 116:
    case 120: case 121: case 122: case 123: case 124: case 125: case 126: case 127: case 131:
      return true;
    default:
      return false;
  }
}
}  // namespace

void QorVoraxI::fillCache(QorVoraxSolnCache& c, int n, int (*read)(vrxenv*, vrxlp*, double*, int, int)) const {
  c.values.reserve(n + 1);
  c.values.num = n;
  if (n > 0) {
    if (int st = read(env, lp, c.values.data, 0, n - 1)) vrxthrow(st);
  }
  c.valid = 1;
}

void QorVoraxI::validateX() const {
  if (!xCache.valid) fillCache(xCache, nCols, &VRXLgetx);
}
void QorVoraxI::validateSlack() const {
  if (!slackCache.valid) fillCache(slackCache, nRows, &VRXLgetslack);
}
void QorVoraxI::validatePi() const {
  if (!piCache.valid) fillCache(piCache, nRows, &VRXLgetpi);
}
void QorVoraxI::validateDj() const {
  if (!djCache.valid) fillCache(djCache, nCols, &VRXLgetdj);
}
void QorVoraxI::validateLb() const {
  if (!lbCache.valid) fillCache(lbCache, nCols, &VRXLgetlb);
}
void QorVoraxI::validateUb() const {
  if (!ubCache.valid) fillCache(ubCache, nCols, &VRXLgetub);
}

double QorVoraxI::getObjValue() const {
  flush(1);
  double v = 0;
  if (int st = VRXLgetobjval(env, lp, &v)) vrxthrow(st);
  return v;
}

double QorVoraxI::getValue(const QorObjectiveI* o) const {
  if (o != objective || !o) throwNotExtracted(reinterpret_cast<const QorExtractableI*>(o));
  return getObjValue();
}

double QorVoraxI::getValue(const QorNumVarI* v) const {
  validateX();
  const int* cell = getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(v));
  return xCache.values[*cell];
}

double QorVoraxI::getValue(const QorConstraintI* c) const {
  validateX();
  const int* cell = getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(c));
  return xCache.values[*cell];
}

void QorVoraxI::getValues(QorNumVarArray vars, QorNumArray vals) const {
  validateX();
  vals.clear();
  for (long i = 0; i < vars.getSize(); ++i)
    vals.add(xCache.values[*getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(vars[i]))]);
}

void QorVoraxI::getValues(QorIntVarArray vars, QorNumArray vals) const {
  validateX();
  vals.clear();
  for (long i = 0; i < vars.getSize(); ++i)
    vals.add(xCache.values[*getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(vars[i]))]);
}

double QorVoraxI::getColValue(const int* cell) const {
  flush(1);
  validateX();
  return xCache.values[*cell];
}

double QorVoraxI::getRowSlack(const int* cell) const {
  flush(1);
  validateSlack();
  return slackCache.values[*cell];
}

double QorVoraxI::getRowDual(const int* cell) const {
  flush(1);
  validatePi();
  return piCache.values[*cell];
}

double QorVoraxI::getReducedCost(const int* cell) const {
  flush(1);
  validateDj();
  return djCache.values[*cell];
}

double QorVoraxI::getAX(const int* cell) const {
  flush(1);
  double v = 0.0;
  int i = *cell;
  if (int st = VRXLgetax(env, lp, &v, i, i)) vrxthrow(st);
  return v;
}

// Kept for the read-back operations.
bool QorVoraxHasSolution(const QorVoraxI* s) { return isSoln(s->getVoraxEnv(), s->getVoraxLP()); }
