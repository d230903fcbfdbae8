// Rays, infeasibility certificates, presolve results, multi-objective
// information and column queries, mapped between library indexes and
// modelling objects.
#include <limits>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/objective.h"

namespace {

// The object an index manager holds at i, or none.
QorExtractableI* objectAt(const QorVoraxIndexManager* manager, long i) {
  return manager && i >= 0 && i < manager->getSize() ? manager->getObject(i) : nullptr;
}

template <class A>
bool given(const A& a) {
  return a.getImpl() != nullptr;
}

}  // namespace

void QorVoraxI::makeRay(QorNumArray& values, QorNumVarArray& vars, long n, const double* ray) const {
  values.clear();
  vars.clear();
  for (long j = 0; j < n; ++j) {
    if (ray[j] == 0.0) continue;
    QorExtractableI* x = objectAt(colIndexManager, j);
    if (x == static_cast<QorExtractableI*>(objective)) continue;  // also: no object and no objective
    values.add(ray[j]);
    vars.add(QorNumVar(j < nCols ? static_cast<QorNumVarI*>(x) : nullptr));
  }
}

void QorVoraxI::getRay(QorNumArray values, QorNumVarArray vars) const {
  flush(1);
  std::vector<double> ray(nCols > 0 ? nCols : 0);
  if (int st = VRXLgetray(env, lp, ray.data())) vrxthrow(st);
  makeRay(values, vars, nCols, ray.data());
}

QorExtractableI* QorVoraxI::getDiverging() const {
  flush(1);
  int i = -1, j = -1;
  if (int st = VRXLgetijdiv(env, lp, &i, &j)) vrxthrow(st);
  if (i >= 0) return objectAt(rowIndexManager, i);
  if (j >= 0) return objectAt(colIndexManager, j);
  return nullptr;
}

double QorVoraxI::dualFarkas(QorExtractableArray cts, QorNumArray values) {
  tmpNum.setMinSize(nRows);
  double proof = 0;
  if (int st = VRXLdualfarkas(env, lp, tmpNum.data, &proof)) vrxthrow(st);
  if (!given(cts) && !given(values)) return proof;
  if (given(cts)) cts.clear();
  if (given(values)) values.clear();
  for (int i = 0; i < nRows; ++i) {
    if (given(cts)) {
      if (QorExtractableI* x = objectAt(rowIndexManager, i)) cts.add(QorExtractable(x));
    }
    if (given(values)) values.add(tmpNum[i]);
  }
  return proof;
}

void QorVoraxI::qpIndefCertificate(QorExtractableArray vars, QorNumArray values) {
  tmpNum.setMinSize(nCols);
  if (int st = VRXLqpindefcertificate(env, lp, tmpNum.data)) vrxthrow(st);
  vars.clear();
  values.clear();
  for (int j = 0; j < nCols; ++j) {
    vars.add(QorExtractable(objectAt(colIndexManager, j)));
    values.add(tmpNum[j]);
  }
}

void QorVoraxI::basicPresolve(const QorNumVarArray& vars, QorNumArray redLb, QorNumArray redUb,
                              const QorExtractableArray& ranges, QorBoolArray redundant) const {
  tmpNum.setMinSize(nCols);
  std::vector<double> upper(nCols > 0 ? nCols : 0);
  tmpInt.setMinSize(nRows);
  for (int i = 0; i < nRows; ++i) tmpInt[i] = 0;
  if (int st = VRXLbasicpresolve(env, lp, tmpNum.data, upper.data(), tmpInt.data)) vrxthrow(st);
  const double inf = std::numeric_limits<double>::infinity();
  auto bounds = [&](QorNumArray out, const double* from, double missing) {
    if (!given(out)) return;
    out.clear();
    for (long k = 0; k < vars.getSize(); ++k) {
      int* cell = getVarIndexOrNull(vars[k]);
      out.add(cell ? from[*cell] : missing);
    }
  };
  bounds(redLb, tmpNum.data, -inf);
  bounds(redUb, upper.data(), inf);
  if (!given(ranges) || !given(redundant)) return;
  redundant.clear();
  QorCarray<int*> cells;
  getConIndices(cells, ranges);
  for (long k = 0; k < cells.num; ++k) redundant.add(!cells[k] || tmpInt[*cells[k]] != 0 ? 1 : 0);
}

void QorVoraxI::freePresolve() {
  if (int st = VRXLfreepresolve(env, lp)) vrxthrow(st);
}

double QorVoraxI::getInfeasibilities(QorNumArray values, const QorNumVarArray& vars) const {
  flush(1);
  values.clear();
  double worst = 0;
  if (vars.getSize() == 0) return 0.0;
  std::vector<double> all(nCols > 0 ? nCols : 1);
  if (nCols > 0)
    if (int st = VRXLgetcolinfeas(env, lp, nullptr, all.data(), 0, nCols - 1)) vrxthrow(st);
  for (long k = 0; k < vars.getSize(); ++k) {
    double v = all[*getVarIndexOrException(vars[k])];
    values.add(v);
    if (v < 0 ? -v > worst : v > worst) worst = v < 0 ? -v : v;
  }
  return worst;
}

double QorVoraxI::getObjCoef(const int* colCell) const {
  double v = 0;
  if (int st = VRXLgetobj(env, lp, &v, *colCell, *colCell)) vrxthrow(st);
  return v;
}

long QorVoraxI::getMultiObjNsolves() const { return VRXLmultiobjgetnumsolves(env, lp); }

int QorVoraxI::getMultiObjInfo(QorVorax::MultiObjIntInfo what, long sub) const {
  int v = 0;
  int st = what == QorVorax::MultiObjPriority ? VRXLmultiobjgetdiminfo(env, lp, (int)sub, &v, what)
                                               : VRXLmultiobjgetintinfo(env, lp, (int)sub, &v, what);
  if (st) vrxthrow(st);
  return v;
}

double QorVoraxI::getMultiObjInfo(QorVorax::MultiObjNumInfo what, long sub) const {
  double v = 0;
  if (int st = VRXLmultiobjgetdblinfo(env, lp, (int)sub, &v, what)) vrxthrow(st);
  return v;
}

long long QorVoraxI::getMultiObjInfo(QorVorax::MultiObjInt64Info what, long sub) const {
  vrxlong v = 0;
  if (int st = VRXLmultiobjgetcntinfo(env, lp, (int)sub, &v, what)) vrxthrow(st);
  return v;
}
