// Basis statuses of rows and columns, and the pricing norms, presolve-free
// strong branching and Driebeek penalties asked of the library by object.
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/constraints/constraint.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable_array.h"

namespace {

constexpr int kNoNorms = 1264;

void readStatuses(QorCarray<int>& values, int n) {
  values.setMinSize(n + 1);
}

}  // namespace

void QorVoraxI::validateRowStatus() const {
  readStatuses(rowStatusCache.values, nRows);
  if (int st = VRXLgetbase(env, lp, nullptr, rowStatusCache.values.data)) vrxthrow(st);
  rowStatusCache.valid = 1;
}

void QorVoraxI::validateColumnStatus() const {
  readStatuses(colStatusCache.values, nCols);
  if (int st = VRXLgetbase(env, lp, colStatusCache.values.data, nullptr)) vrxthrow(st);
  colStatusCache.valid = 1;
}

QorVorax::BasisStatus QorVoraxI::getBasisStatus(const QorConstraintI* c) const {
  int* cell = getConIndexOrException(c);
  flush(1);
  if (!rowStatusCache.valid) validateRowStatus();
  return static_cast<QorVorax::BasisStatus>(rowStatusCache.values[*cell]);
}

QorVorax::BasisStatus QorVoraxI::getBasisStatus(const QorNumVarI* v) const {
  int* cell = getVarIndexOrException(v);
  flush(1);
  if (!colStatusCache.valid) validateColumnStatus();
  return static_cast<QorVorax::BasisStatus>(colStatusCache.values[*cell]);
}

void QorVoraxI::getBasisStatuses(QorIntArray stats, const QorConstraintArray& cons) const {
  if (!rowStatusCache.valid) validateRowStatus();
  stats.clear();
  for (long i = 0; i < cons.getSize(); ++i) stats.add(rowStatusCache.values[*getConIndexOrException(cons[i])]);
}

void QorVoraxI::getBasisStatuses(QorIntArray stats, const QorNumVarArray& vars) const {
  if (!colStatusCache.valid) validateColumnStatus();
  stats.clear();
  for (long i = 0; i < vars.getSize(); ++i) stats.add(colStatusCache.values[*getVarIndexOrException(vars[i])]);
}

void QorVoraxI::getBasisStatuses(QorIntArray cstats, const QorNumVarArray& vars, QorIntArray rstats,
                                 const QorConstraintArray& cons) const {
  getBasisStatuses(cstats, vars);
  getBasisStatuses(rstats, cons);
}

void QorVoraxI::setBasisStatuses(const QorIntArray& cstats, const QorNumVarArray& vars, const QorIntArray& rstats,
                                 const QorConstraintArray& cons) {
  const long nc = cons.getSize(), nv = vars.getSize();
  flush(1);
  fixProbType();
  if (VRXEcangetbase(env, lp)) {
    validateRowStatus();
    validateColumnStatus();
  } else {
    // the slack basis: every row basic, every column at its lower bound
    readStatuses(rowStatusCache.values, nRows);
    readStatuses(colStatusCache.values, nCols);
    for (int i = 0; i < nRows; ++i) rowStatusCache.values[i] = QorVorax::Basic;
    for (int j = 0; j < nCols; ++j) colStatusCache.values[j] = QorVorax::AtLower;
  }
  for (long i = 0; i < nc; ++i)
    if (int* cell = getConIndexOrNull(cons[i])) rowStatusCache.values[*cell] = (int)rstats[i];
  for (long i = 0; i < nv; ++i)
    if (int* cell = getVarIndexOrNull(vars[i])) colStatusCache.values[*cell] = (int)cstats[i];
  if (int st = VRXLcopybase(env, lp, colStatusCache.values.data, rowStatusCache.values.data)) vrxthrow(st);
}

// ---- pricing norms ----

void QorVoraxI::getPnorms(QorNumArray& columnNorms, const QorNumVarArray& vars, QorNumArray& rowNorms,
                          const QorConstraintArray& ranges) const {
  flush(1);
  columnNorms.clear();
  rowNorms.clear();
  int len = 0;
  tmpNum.setMinSize(nCols > 0 ? nCols : 1);
  if (int st = VRXLgetpnorms(env, lp, tmpNum.data, nullptr, &len)) vrxthrow(st);
  for (long k = 0; k < vars.getSize(); ++k) columnNorms.add(tmpNum[*getVarIndexOrException(vars[k])]);
  tmpNum.setMinSize(nRows > 0 ? nRows : 1);
  if (int st = VRXLgetpnorms(env, lp, nullptr, tmpNum.data, &len)) vrxthrow(st);
  for (long k = 0; k < ranges.getSize(); ++k) rowNorms.add(tmpNum[*getConIndexOrException(ranges[k])]);
}

void QorVoraxI::setPnorms(const QorNumArray& columnNorms, const QorNumVarArray& vars, const QorNumArray& rowNorms,
                          const QorConstraintArray& ranges) {
  std::vector<double> rowBuffer(nRows > 0 ? nRows : 1);
  tmpNum.setMinSize(nCols > 0 ? nCols : 1);
  int len = 0;
  int st = VRXLgetpnorms(env, lp, tmpNum.data, rowBuffer.data(), &len);
  if (st == kNoNorms) {
    for (int j = 0; j < nCols; ++j) tmpNum[j] = 1.0;
    for (int i = 0; i < nRows; ++i) rowBuffer[i] = 1.0;
  } else if (st) {
    vrxthrow(st);
  }
  long nr = ranges.getSize() > 0x7fffffff ? 0x7fffffff : ranges.getSize();
  for (long k = 0; k < nr; ++k)
    if (int* cell = getConIndexOrNull(ranges[k])) rowBuffer[*cell] = rowNorms[k];
  for (long k = 0; k < vars.getSize(); ++k)
    if (int* cell = getVarIndexOrNull(vars[k])) tmpNum[*cell] = columnNorms[k];
  if (int s = VRXLcopypnorms(env, lp, tmpNum.data, rowBuffer.data(), (int)vars.getSize())) vrxthrow(s);
}

void QorVoraxI::deletePnorms() { VRXLkillpnorms(lp); }
void QorVoraxI::deleteDnorms() { VRXLkilldnorms(lp); }

namespace {

// Positions in the basis head of each column and row, -1 when not basic.
void headPositions(const int* head, int len, int nCols, int nRows, std::vector<int>& columnPos,
                   std::vector<int>& rowPos) {
  columnPos.assign(nCols > 0 ? nCols : 0, -1);
  rowPos.assign(nRows > 0 ? nRows : 0, -1);
  for (int k = 0; k < len; ++k) {
    int h = head[k];
    if (h < 0) {
      if (-h - 1 < nRows) rowPos[-h - 1] = k;
    } else if (h < nCols) {
      columnPos[h] = k;
    }
  }
}

}  // namespace

void QorVoraxI::getDnorms(QorNumArray& norms, const QorNumVarArray& vars, const QorConstraintArray& ranges) const {
  flush(1);
  validateRowStatus();
  validateColumnStatus();
  norms.clear();
  tmpInt.setMinSize(nRows > 0 ? nRows : 1);
  tmpNum.setMinSize(nRows > 0 ? nRows : 1);
  int len = 0;
  if (int st = VRXLgetdnorms(env, lp, tmpNum.data, tmpInt.data, &len)) vrxthrow(st);
  std::vector<int> columnPos, rowPos;
  headPositions(tmpInt.data, len, nCols, nRows, columnPos, rowPos);
  for (long k = 0; k < vars.getSize(); ++k) {
    int c = *getVarIndexOrException(vars[k]);
    if (columnPos[c] >= 0 && colStatusCache.values[c] == QorVorax::Basic) norms.add(tmpNum[columnPos[c]]);
  }
  for (long k = 0; k < ranges.getSize(); ++k) {
    int r = *getConIndexOrException(ranges[k]);
    if (rowPos[r] >= 0 && rowStatusCache.values[r] == QorVorax::Basic) norms.add(tmpNum[rowPos[r]]);
  }
}

void QorVoraxI::setDnorms(const QorNumArray& norms, const QorNumVarArray& vars, const QorConstraintArray& ranges) {
  validateRowStatus();
  validateColumnStatus();
  tmpInt.setMinSize(nRows > 0 ? nRows : 1);
  tmpNum.setMinSize(nRows > 0 ? nRows : 1);
  int len = 0;
  int st = VRXLgetdnorms(env, lp, tmpNum.data, tmpInt.data, &len);
  if (st == kNoNorms) {
    // every norm 1, over the head of the current basis: basic columns, then basic rows
    len = nRows;
    for (int k = 0; k < len; ++k) tmpNum[k] = 1.0;
    int h = 0;
    for (int j = 0; j < nCols && h < nRows; ++j)
      if (colStatusCache.values[j] == QorVorax::Basic) tmpInt[h++] = j;
    for (int i = 0; i < nRows && h < nRows; ++i)
      if (rowStatusCache.values[i] == QorVorax::Basic) tmpInt[h++] = -i - 1;
  } else if (st) {
    vrxthrow(st);
  }
  std::vector<int> columnPos, rowPos;
  headPositions(tmpInt.data, len, nCols, nRows, columnPos, rowPos);
  const long n = norms.getSize();
  long j = 0;
  for (long k = 0; k < vars.getSize() && j < n; ++k) {
    int* cell = getVarIndexOrNull(vars[k]);
    if (!cell) continue;
    if (columnPos[*cell] >= 0 && colStatusCache.values[*cell] == QorVorax::Basic) tmpNum[columnPos[*cell]] = norms[j++];
  }
  for (long k = 0; k < ranges.getSize() && j < n; ++k) {
    int* cell = getConIndexOrNull(ranges[k]);
    if (!cell) continue;
    if (rowPos[*cell] >= 0 && rowStatusCache.values[*cell] == QorVorax::Basic) tmpNum[rowPos[*cell]] = norms[j++];
  }
  if (int s = VRXLcopydnorms(env, lp, tmpNum.data, tmpInt.data, (int)j)) vrxthrow(s);
}

void QorVoraxI::getDualNorms(const QorNumExprArray& exprs, QorNumArray& weights, int pricing) const {
  flush(1);
  const int n = exprs.getSize() > 0x7fffffff ? 0x7fffffff : (int)exprs.getSize();
  std::vector<vrxlong> begin{0};
  std::vector<int> indexes;
  std::vector<double> coefs;
  indexes.reserve(16 * (size_t)n);
  coefs.reserve(16 * (size_t)n);
  for (int l = 0; l < n; ++l) {
    QorExtractableI* e = exprs[l];
    if (e && e->isType(QorNumLinTermI::GetTypeInfo())) {
      QorExpr lin(static_cast<QorNumLinTermI*>(e));
      lin.normalize();
      for (QorExpr::LinearIterator it = lin.getLinearIterator(); it.ok(); ++it) {
        int column = *getVarIndexOrException(it.getVarI());
        if (it.getCoef() == 0) continue;
        indexes.push_back(column);
        coefs.push_back(it.getCoef());
      }
    }
    begin.push_back((vrxlong)indexes.size());
  }
  std::vector<double> buffer(n > 0 ? n : 1, 0.0);
  if (int st = VRXLgetweight(env, lp, n, begin.data(), indexes.data(), coefs.data(), buffer.data(), pricing))
    vrxthrow(st);
  for (int l = 0; l < n; ++l) weights[l] = buffer[l];
}

// ---- strong branching and Driebeek penalties ----

void QorVoraxI::branchValues(const QorExtractableArray& vars, QorNumArray& first, QorNumArray& second,
                             long long limit, bool strong) const {
  flush(1);
  const int n = vars.getSize() > 0x7fffffff ? 0x7fffffff : (int)vars.getSize();
  std::vector<double> buffer(n > 0 ? n : 1);
  tmpInt.setMinSize(n > 0 ? n : 1);
  tmpNum.setMinSize(n > 0 ? n : 1);
  // every variable is looked up before the library is asked or an output touched
  for (int k = 0; k < n; ++k) tmpInt[k] = *getVarIndexOrException(vars[k]);
  int st = strong ? VRXLstrongbranch(env, lp, tmpInt.data, n, tmpNum.data, buffer.data(), limit)
                  : VRXLmdleave(env, lp, tmpInt.data, n, tmpNum.data, buffer.data());
  if (st) vrxthrow(st);
  if (first.getImpl()) first.clear();
  if (second.getImpl()) second.clear();
  for (int k = 0; k < n; ++k) {
    if (first.getImpl()) first.add(tmpNum[k]);
    if (second.getImpl()) second.add(buffer[k]);
  }
}

void QorVoraxI::getStrongBranch(const QorExtractableArray& vars, QorNumArray& down, QorNumArray& up,
                                long long limit) const {
  branchValues(vars, down, up, limit, true);
}

void QorVoraxI::getDriebeekPenalties(const QorExtractableArray& vars, QorNumArray& down, QorNumArray& up) const {
  branchValues(vars, down, up, 0, false);
}
