// Rays, infeasibility certificates, presolve results, multi-objective
// information and column queries, mapped between library indexes and
// modelling objects.
#include <limits>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/constraints/constraint.h"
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

int QorVoraxI::getMultiObjSubVoraxStatus(int sub) const {
  int s = 0;
  if (int st = VRXLmultiobjgetintinfo(env, lp, sub, &s, 1)) vrxthrow(st);
  return handleSolveStatus(s);
}

QorAlgorithm::Status QorVoraxI::getMultiObjSubStatus(int sub) const {
  int status = getMultiObjSubVoraxStatus(sub);
  int primal = 0, dual = 0;
  if (int st = VRXLmultiobjgetintinfo(env, lp, sub, &primal, 21)) vrxthrow(st);
  if (int st = VRXLmultiobjgetintinfo(env, lp, sub, &dual, 22)) vrxthrow(st);
  return VoraxToAlgorithmStatus(status, primal, dual);
}

namespace {

int clampPoolIndex(long soln) {
  return soln > 2147483647L ? 2147483647 : soln < -2147483648L ? -2147483647 - 1 : static_cast<int>(soln);
}

// The cell that holds library index k of a manager, or none.
int* cellAt(const QorVoraxIndexManager* manager, int k) {
  if (!manager || k < 0 || k >= manager->cellOf.count) return nullptr;
  auto& m = const_cast<QorVoraxIndexManager&>(*manager);
  return &m.cells.at(m.cellOf.at(k));
}

}  // namespace

double QorVoraxI::getQuality(QorVorax::Quality kind, long soln, int*& varCell, int*& rowCell, int*& qcCell) const {
  int k = clampPoolIndex(soln);
  flush(1);
  varCell = nullptr;
  rowCell = nullptr;
  auto poolInt = [&](int what) {
    int i = -1;
    if (int st = VRXLgetsolnpoolintquality(env, lp, k, &i, what)) vrxthrow(st);
    return i;
  };
  auto poolDouble = [&](int what) {
    double d = 0;
    if (int st = VRXLgetsolnpooldblquality(env, lp, k, &d, what)) vrxthrow(st);
    return d;
  };
  // a column index, or a linear row as its complement
  auto cellOfIndex = [&](int at) {
    if (at >= 0)
      varCell = cellAt(colIndexManager, at);
    else if (-(at + 1) < nRows)
      rowCell = cellAt(rowIndexManager, -(at + 1));
  };
  const int q = static_cast<int>(kind);
  switch (q) {
    case 52: case 53: case 54: case 55: case 56: case 57: {
      double a = 0;
      if (int st = VRXLgetdblquality(env, lp, &a, q)) vrxthrow(st);
      return a;
    }
    case 1: case 2: {
      int ka = poolInt(q);
      double a = poolDouble(q);
      int kb = poolInt(45);
      double b = poolDouble(45);
      double c = poolDouble(49);
      double d = poolDouble(58);
      if (d > c) c = d;
      if (a < c && c > b) return c;
      if (a < b) {
        qcCell = cellAt(qcIndexManager, kb);
        return b;
      }
      cellOfIndex(ka);
      return a;
    }
    case 5: case 6: case 9: case 15: case 16: case 19: case 23: case 24: case 29: case 30: {
      cellOfIndex(poolInt(q));
      return poolDouble(q);
    }
    case 25: case 26: {
      double a = poolDouble(q);
      rowCell = cellAt(rowIndexManager, poolInt(q));
      return a;
    }
    case 11: case 12: case 27: case 28: {
      int companion = q == 11 || q == 12 ? 43 : 47;
      int ka = poolInt(q);
      double a = poolDouble(q);
      int kb = poolInt(companion);
      double b = poolDouble(companion);
      if (b > a) {
        qcCell = cellAt(qcIndexManager, kb);
        return b;
      }
      rowCell = cellAt(rowIndexManager, ka);
      return a;
    }
    default: {
      double a = poolDouble(q);
      if (q == 35 || q == 36) a += poolDouble(48);
      if (q == 3 || q == 4) {
        a += poolDouble(46);
        a += poolDouble(50);
        a += poolDouble(59);
      }
      if (q == 13 || q == 14) a += poolDouble(44);
      return a;
    }
  }
}

double QorVoraxI::getQuality(QorVorax::Quality kind, long soln, QorNumVar* var, QorConstraint* con) const {
  int* varCell = nullptr;
  int* rowCell = nullptr;
  int* qcCell = nullptr;
  double measure = getQuality(kind, soln, varCell, rowCell, qcCell);
  if (var) {
    QorExtractableI* x = varCell && *varCell < nCols ? objectAt(colIndexManager, *varCell) : nullptr;
    *var = QorNumVar(x && x->isNumVar() ? static_cast<QorNumVarI*>(x) : nullptr);
  }
  if (con) {
    QorExtractableI* c = nullptr;
    if (qcCell)
      c = *qcCell < nQCs ? objectAt(qcIndexManager, *qcCell) : nullptr;
    else if (rowCell)
      c = objectAt(rowIndexManager, *rowCell);
    *con = QorConstraint(c && c->isConstraint() ? static_cast<QorConstraintI*>(c) : nullptr);
  }
  return measure;
}
