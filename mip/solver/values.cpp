// Solution values, read whole from the library on first use.
#include "mip/solver/evaluator.h"
#include "mip/solver/solver.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/objective.h"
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

// ---- Quadratic constraint slacks and pool solutions ----

namespace {
int clampSoln(long soln) {
  return soln > 2147483647L ? 2147483647 : soln < -2147483648L ? -2147483647 - 1 : static_cast<int>(soln);
}
}  // namespace

bool QorVoraxI::isQCCell(const int* cell, const QorExtractableI* object) const {
  int i = *cell;
  return i < nQCs && i < qcIndexManager->getSize() && qcIndexManager->getObject(i) == object;
}

void QorVoraxI::validateQCSlack() const {
  if (qcSlackCache.valid || nQCs <= 0) return;
  qcSlackCache.values.reserve(nQCs + 1);
  qcSlackCache.values.num = nQCs;
  int t = VRXLgetprobtype(env, lp);
  if (t != 10 && t != 11) return;
  if (int st = VRXLgetqconstrslack(env, lp, qcSlackCache.values.data, 0, nQCs - 1)) vrxthrow(st);
  qcSlackCache.valid = 1;
}

static void fillPool(const QorVoraxI* s, QorVoraxPoolCache& c, int soln, int n,
                     int (*read)(vrxenv*, vrxlp*, int, double*, int, int)) {
  c.values.reserve(n + 1);
  c.values.num = n;
  if (n > 0) {
    if (int st = read(s->getVoraxEnv(), s->getVoraxLP(), soln, c.values.data, 0, n - 1)) s->vrxthrow(st);
  }
  c.solnIndex = soln;
  c.valid = 1;
}

void QorVoraxI::validateSolnPoolX(long soln) const {
  int k = clampSoln(soln);
  if (poolXCache.valid && poolXCache.solnIndex == k) return;
  fillPool(this, poolXCache, k, nCols, &VRXLgetsolnpoolx);
}

void QorVoraxI::validateSolnPoolSlack(long soln) const {
  int k = clampSoln(soln);
  if (poolSlackCache.valid && poolSlackCache.solnIndex == k) return;
  fillPool(this, poolSlackCache, k, nRows, &VRXLgetsolnpoolslack);
}

void QorVoraxI::validateSolnPoolQCSlack(long soln) const {
  int k = clampSoln(soln);
  if (poolQCSlackCache.valid && poolQCSlackCache.solnIndex == k) return;
  if (nQCs <= 0) return;
  int t = VRXLgetprobtype(env, lp);
  if (t != 10 && t != 11) return;
  fillPool(this, poolQCSlackCache, k, nQCs, &VRXLgetsolnpoolqconstrslack);
}

double QorVoraxI::getObjValue(long soln) const {
  int k = clampSoln(soln);
  flush(1);
  double v = 0;
  if (int st = VRXLgetsolnpoolobjval(env, lp, k, &v)) vrxthrow(st);
  return v;
}

double QorVoraxI::getValue(const QorObjectiveI* o, long soln) const {
  if (o != objective || !o) throwNotExtracted(reinterpret_cast<const QorExtractableI*>(o));
  return getObjValue(soln);
}

double QorVoraxI::getValue(const QorNumVarI* v, long soln) const {
  validateSolnPoolX(soln);
  return poolXCache.values[*getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(v))];
}

double QorVoraxI::getValue(const QorConstraintI* c, long soln) const {
  validateSolnPoolX(soln);
  return poolXCache.values[*getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(c))];
}

void QorVoraxI::getValues(QorNumVarArray vars, QorNumArray vals, long soln) const {
  validateSolnPoolX(soln);
  vals.clear();
  for (long i = 0; i < vars.getSize(); ++i)
    vals.add(poolXCache.values[*getVarIndexOrException(vars[i])]);
}

// ---- Slacks, duals, reduced costs and activities of extracted objects ----

static double slackOf(const QorVoraxI* s, const QorExtractableI* r, long soln, bool current) {
  const int* cell = s->getConIndexOrException(r);
  return s->slackAt(cell, r, soln, current);
}

double QorVoraxI::slackAt(const int* cell, const QorExtractableI* r, long soln, bool current) const {
  bool qc = isQCCell(cell, r);
  flush(1);
  if (current) {
    if (qc) {
      validateQCSlack();
      return qcSlackCache.values[*cell];
    }
    validateSlack();
    return slackCache.values[*cell];
  }
  if (qc) {
    validateSolnPoolQCSlack(soln);
    return poolQCSlackCache.values[*cell];
  }
  validateSolnPoolSlack(soln);
  return poolSlackCache.values[*cell];
}

double QorVoraxI::getSlack(const QorRangeI* r, long soln) const {
  return slackOf(this, reinterpret_cast<const QorExtractableI*>(r), soln, soln == -1);
}

double QorVoraxI::getSlack(const QorForAllRangeI* r, long soln) const {
  return slackOf(this, reinterpret_cast<const QorExtractableI*>(r), soln, soln < 0);
}

void QorVoraxI::getSlacks(QorNumArray values, QorExtractableArray ranges, long soln) const {
  bool current = soln == -1;
  if (current) {
    validateSlack();
    validateQCSlack();
  } else {
    validateSolnPoolSlack(soln);
    validateSolnPoolQCSlack(soln);
  }
  values.clear();
  for (long i = 0; i < ranges.getSize(); ++i) {
    const QorExtractableI* r = ranges[i];
    const int* cell = getConIndexOrException(r);
    bool qc = isQCCell(cell, r);
    const QorCarray<double>& a = current ? (qc ? qcSlackCache.values : slackCache.values)
                                         : (qc ? poolQCSlackCache.values : poolSlackCache.values);
    values.add(a[*cell]);
  }
}

double QorVoraxI::getDual(const QorExtractableI* range) const {
  const int* cell = getConIndexOrException(range);
  if (isQCCell(cell, range)) vrxthrow(VRXERR_NOT_FOR_QCP);
  flush(1);
  validatePi();
  return piCache.values[*cell];
}

void QorVoraxI::getDuals(QorNumArray values, QorExtractableArray ranges) const {
  validatePi();
  values.clear();
  for (long i = 0; i < ranges.getSize(); ++i) {
    const int* cell = getConIndexOrException(ranges[i]);
    if (isQCCell(cell, ranges[i])) vrxthrow(VRXERR_NOT_FOR_QCP);
    values.add(piCache.values[*cell]);
  }
}

double QorVoraxI::getReducedCost(const QorNumVarI* v) const {
  const int* cell = getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(v));
  flush(1);
  validateDj();
  return djCache.values[*cell];
}

void QorVoraxI::getReducedCosts(QorNumArray values, QorNumVarArray vars) const {
  validateDj();
  values.clear();
  for (long i = 0; i < vars.getSize(); ++i) values.add(djCache.values[*getVarIndexOrException(vars[i])]);
}

double QorVoraxI::getQCAX(const int* cell) const {
  flush(1);
  double v = 0.0;
  int i = *cell;
  if (int st = VRXLgetxqxax(env, lp, &v, i, i)) vrxthrow(st);
  return v;
}

double QorVoraxI::getAX(const QorExtractableI* range) const {
  const int* cell = getConIndexOrException(range);
  return isQCCell(cell, range) ? getQCAX(cell) : getAX(cell);
}

// ---- Values on a vector of column values ----

VrxEvaluatorI::VrxEvaluatorI(QorEnvI* e, const QorVoraxI* s, const double* v, long n)
    : QorAlgorithmI(e), solver(s), values(v), count(n) {}

double VrxEvaluatorI::getValue(const QorNumVarI* v) const {
  const int* cell = solver->getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(v));
  if (*cell < 0 || *cell >= count) solver->throwNotExtracted(reinterpret_cast<const QorExtractableI*>(v));
  return values[*cell];
}

double VrxEvaluatorI::getObjValue() const {
  const QorObjectiveI* o = solver->getObjective();
  return o ? getValue(o) : 0.0;
}

double VrxEvaluatorI::getValue(const QorObjectiveI* o) const {
  if (!o || o != solver->getObjective()) solver->throwNotExtracted(reinterpret_cast<const QorExtractableI*>(o));
  const QorNumExprI* e = o->getExpr();
  return e ? e->eval(QorAlgorithm(const_cast<VrxEvaluatorI*>(this))) : 0.0;
}

double VrxEvaluatorI::Eval(const QorVoraxI* solver, const QorNumExprI* e, const double* v, long n) {
  QorEnvI* env = solver->getEnv();
  VrxEvaluatorI* evaluator = new (env) VrxEvaluatorI(env, solver, v, n);
  double value = 0.0;
  try {
    value = e->eval(QorAlgorithm(evaluator));
  } catch (...) {
    delete evaluator;
    throw;
  }
  delete evaluator;
  return value;
}

double QorVoraxI::getValue(const QorNumExprI* e, long soln) const {
  if (!e) return 0.0;
  validateSolnPoolX(soln);
  return VrxEvaluatorI::Eval(this, e, poolXCache.values.data, poolXCache.values.num);
}

void QorVoraxI::getAX(QorNumArray values, QorExtractableArray ranges) const {
  flush(1);
  int room = nRows > nQCs ? nRows : nQCs;
  tmpNum.reserve(room > 0 ? room : 1);
  if (nRows > 0) {
    if (int st = VRXLgetax(env, lp, tmpNum.data, 0, nRows - 1)) vrxthrow(st);
  }
  values.clear();
  const long n = ranges.getSize();
  if (n == 0) return;
  for (long i = 0; i < n; ++i) values.add(0.0);
  bool quadratic = false;
  for (long i = 0; i < n; ++i) {
    const int* cell = getConIndexOrException(ranges[i]);
    if (isQCCell(cell, ranges[i]))
      quadratic = true;
    else
      values[i] = tmpNum.data[*cell];
  }
  if (!quadratic) return;
  if (int st = VRXLgetxqxax(env, lp, tmpNum.data, 0, nQCs - 1)) vrxthrow(st);
  for (long i = 0; i < n; ++i) {
    const int* cell = getConIndexOrException(ranges[i]);
    if (isQCCell(cell, ranges[i])) values[i] = tmpNum.data[*cell];
  }
}

void QorVoraxI::getQCDSlack(const QorExtractableI* r, QorNumArray& values, QorNumVarArray& vars) const {
  values.clear();
  vars.clear();
  flush(1);
  if (VRXLgetprobtype(env, lp) != 10) throw QorVorax::Exception("Not a quadratically constrained program", -1);
  const int* cell = getConIndexOrException(r);
  if (!isQCCell(cell, r)) throw QorVorax::Exception("Not a quadratic constraint.", -1);
  QorCarray<int> indices(nCols > 0 ? nCols : 1);
  QorCarray<double> slack(nCols > 0 ? nCols : 1);
  int count = 0, surplus = 0;
  if (int st = VRXLgetqconstrdslack(env, lp, *cell, &count, indices.data, slack.data, nCols, &surplus))
    vrxthrow(st);
  for (int k = 0; k < count; ++k) {
    values.add(slack.data[k]);
    int j = indices.data[k];
    QorExtractableI* var = nullptr;
    if (j >= 0 && j < nCols && j < colIndexManager->objects.getSize()) var = colIndexManager->getObject(j);
    vars.add(QorNumVar(static_cast<QorNumVarI*>(var)));
  }
}
