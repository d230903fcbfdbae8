// MIP starts of the solver object: kept by the library, given and read in
// terms of modelling variables.
#include <climits>
#include <cmath>
#include <limits>

#include "modelling/expr/expr_arrays.h"
#include "mip/solver/solver.h"

namespace {

int clamp32(long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// Column indexes into tmpInt and values into tmpNum; the number of entries.
int sparseStart(const QorVoraxI* solver, const QorNumVarArray& vars, const QorNumArray& values,
                QorCarray<int>& cols, QorCarray<double>& vals) {
  long n = vars.getImpl() ? vars.getSize() : 0;
  solver->flush(1);
  if (cols.num < n) cols.setMinSize(n);
  if (vals.num < n) vals.setMinSize(n);
  for (long i = 0; i < n; ++i) {
    cols[i] = *solver->getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(vars[i]));
    vals[i] = values[i];
  }
  return clamp32(n);
}

}  // namespace

long QorVoraxI::addMIPStart(const QorNumVarArray& vars, const QorNumArray& values, QorVorax::MIPStartEffort effort,
                            const char* name) {
  long k = getNMIPStarts();
  int n = sparseStart(this, vars, values, tmpInt, tmpNum);
  vrxlong beg = 0;
  int level = effort;
  char* names[1] = {const_cast<char*>(name)};
  if (int st = VRXLaddmipstarts(env, lp, 1, n, &beg, tmpInt.data, tmpNum.data, &level, name ? names : nullptr))
    vrxthrow(st);
  return k;
}

void QorVoraxI::changeMIPStart(long index, const QorNumVarArray& vars, const QorNumArray& values) {
  int n = sparseStart(this, vars, values, tmpInt, tmpNum);
  vrxlong beg = 0;
  int which = clamp32(index);
  if (int st = VRXLchgmipstarts(env, lp, 1, &which, n, &beg, tmpInt.data, tmpNum.data, nullptr)) vrxthrow(st);
}

void QorVoraxI::changeMIPStart(long index, const QorNumVarArray& vars, const QorNumArray& values,
                               QorVorax::MIPStartEffort effort) {
  int n = sparseStart(this, vars, values, tmpInt, tmpNum);
  vrxlong beg = 0;
  int which = clamp32(index);
  int level = effort;
  if (int st = VRXLchgmipstarts(env, lp, 1, &which, n, &beg, tmpInt.data, tmpNum.data, &level)) vrxthrow(st);
}

void QorVoraxI::deleteMIPStarts(long first, long count) {
  int from = clamp32(first);
  long starts = getNMIPStarts();
  long last = (long)from + count - 1;
  int to;
  if (last > INT_MAX) {
    to = clamp32(starts - 1);
  } else {
    to = clamp32(last);
    if (to >= starts) to = clamp32(starts - 1);
  }
  flush(1);
  if (int st = VRXLdelmipstarts(env, lp, from, to)) vrxthrow(st);
}

QorVorax::MIPStartEffort QorVoraxI::getMIPStart(long index, const QorNumVarArray& vars, QorNumArray values,
                                                QorBoolArray isSet) const {
  flush(1);
  int which = clamp32(index);
  vrxlong nz = 0, beg = 0, surplus = 0;
  int level = 0;
  long n = vars.getImpl() ? vars.getSize() : 0;
  if (n == 0) {
    int st = VRXLgetmipstarts(env, lp, &nz, &beg, nullptr, nullptr, &level, 0, &surplus, which, which);
    if (st && st != VRXERR_NEGATIVE_SURPLUS) vrxthrow(st);
    return static_cast<QorVorax::MIPStartEffort>(level);
  }
  long c = nCols;
  if (tmpInt.num < c) tmpInt.setMinSize(c);
  if (tmpNum.num < c) tmpNum.setMinSize(c);
  if (int st = VRXLgetmipstarts(env, lp, &nz, &beg, tmpInt.data, tmpNum.data, &level, c, &surplus, which, which))
    vrxthrow(st);
  // dense over the columns; +inf marks a column the start leaves free
  QorCarray<double> dense(c > 0 ? c : 1);
  dense.setMinSize(c);
  for (long j = 0; j < c; ++j) dense[j] = std::numeric_limits<double>::infinity();
  for (vrxlong k = 0; k < nz; ++k)
    if (tmpInt[k] >= 0 && tmpInt[k] < c) dense[tmpInt[k]] = tmpNum[k];
  if (values.getImpl()) values.clear();
  if (isSet.getImpl()) isSet.clear();
  QorCarray<int*> cells;
  getVarIndices(cells, vars);
  for (long i = 0; i < n; ++i) {
    const int* cell = cells[i];
    double v = cell && *cell >= 0 && *cell < c ? dense[*cell] : std::numeric_limits<double>::infinity();
    bool set = v <= std::numeric_limits<double>::max();
    if (values.getImpl()) values.add(set ? v : 0.0);
    if (isSet.getImpl()) isSet.add(set ? 1 : 0);
  }
  return static_cast<QorVorax::MIPStartEffort>(level);
}

const char* QorVoraxI::getMIPStartName(long index) const {
  flush(1);
  int which = clamp32(index);
  char* name = nullptr;
  vrxlong surplus = 0;
  VRXLgetmipstartname(env, lp, &name, nullptr, 0, &surplus, which, which);
  long room = surplus < 0 ? -surplus : 1;
  if (tmpChar.num < room) tmpChar.setMinSize(room);
  if (int st = VRXLgetmipstartname(env, lp, &name, tmpChar.data, room, &surplus, which, which)) vrxthrow(st);
  return name;
}

long QorVoraxI::getMIPStartIndex(const char* name) const {
  flush(1);
  int index = -1;
  if (int st = VRXLgetmipstartindex(env, lp, name, &index)) vrxthrow(st);
  return index;
}
