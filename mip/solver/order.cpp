// Branching priorities and directions per column, and protected variables.
#include <climits>

#include "modelling/expr/expr_arrays.h"
#include "mip/solver/solver.h"

namespace {

// Priorities are stored rounded: add one half, truncate toward zero.
int roundPriority(double p) { return static_cast<int>(p + 0.5); }

}  // namespace

// Both arrays at exactly one entry per column, the order marked changed.
static void sizeOrder(QorCarray<int>& priority, QorCarray<int>& direction, long nCols, long& pending) {
  pending = 1;
  long was = priority.num;
  priority.setMinSize(nCols);
  for (long j = was; j < nCols; ++j) priority[j] = 0;
  was = direction.num;
  direction.setMinSize(nCols);
  for (long j = was; j < nCols; ++j) direction[j] = 0;
}

void QorVoraxI::setPriority(const QorNumVarI* var, double p) {
  sizeOrder(priority, direction, nCols, orderPending);
  priority[*getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(var))] = roundPriority(p);
}

void QorVoraxI::setPriorities(const QorNumVarArray& vars, const QorNumArray& priorities) {
  sizeOrder(priority, direction, nCols, orderPending);
  for (long i = 0; i < vars.getSize(); ++i) {
    const QorExtractableI* v = reinterpret_cast<const QorExtractableI*>(vars[i]);
    if (!v) continue;
    priority[*getVarIndexOrException(v)] = roundPriority(priorities[i]);
  }
}

void QorVoraxI::setDirection(const QorNumVarI* var, QorVorax::BranchDirection dir) {
  sizeOrder(priority, direction, nCols, orderPending);
  direction[*getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(var))] = dir;
}

void QorVoraxI::setDirections(const QorNumVarArray& vars, const QorIntArray& dirs) {
  sizeOrder(priority, direction, nCols, orderPending);
  for (long i = 0; i < vars.getSize(); ++i) {
    const QorExtractableI* v = reinterpret_cast<const QorExtractableI*>(vars[i]);
    if (!v) continue;
    direction[*getVarIndexOrException(v)] = static_cast<int>(dirs[i]);
  }
}

void QorVoraxI::delPriority(const QorNumVarI* var) {
  sizeOrder(priority, direction, nCols, orderPending);
  priority[*getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(var))] = 0;
}

void QorVoraxI::delDirection(const QorNumVarI* var) {
  sizeOrder(priority, direction, nCols, orderPending);
  direction[*getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(var))] = 0;
}

void QorVoraxI::delPriorities(const QorNumVarArray& vars) {
  sizeOrder(priority, direction, nCols, orderPending);
  QorCarray<int*> cells;
  getVarIndices(cells, vars);
  for (long i = 0; i < cells.num; ++i)
    if (cells[i] && *cells[i] >= 0 && *cells[i] < priority.num) priority[*cells[i]] = 0;
}

void QorVoraxI::delDirections(const QorNumVarArray& vars) {
  sizeOrder(priority, direction, nCols, orderPending);
  QorCarray<int*> cells;
  getVarIndices(cells, vars);
  for (long i = 0; i < cells.num; ++i)
    if (cells[i] && *cells[i] >= 0 && *cells[i] < direction.num) direction[*cells[i]] = 0;
}

double QorVoraxI::getPriority(const QorNumVarI* var) const {
  const int* c = getVarIndexOrNull(reinterpret_cast<const QorExtractableI*>(var));
  return c && *c >= 0 && *c < priority.num ? priority[*c] : 0.0;
}

void QorVoraxI::getPriorities(const QorNumVarArray& vars, QorNumArray out) const {
  out.clear();
  QorCarray<int*> cells;
  getVarIndices(cells, vars);
  for (long i = 0; i < cells.num; ++i) {
    int* c = cells[i];
    out.add(c && *c >= 0 && *c < priority.num ? priority[*c] : 0.0);
  }
}

QorVorax::BranchDirection QorVoraxI::getDirection(const QorNumVarI* var) const {
  const int* c = getVarIndexOrNull(reinterpret_cast<const QorExtractableI*>(var));
  return static_cast<QorVorax::BranchDirection>(c && *c >= 0 && *c < direction.num ? direction[*c] : 0);
}

void QorVoraxI::getDirections(const QorNumVarArray& vars, QorIntArray out) const {
  out.clear();
  QorCarray<int*> cells;
  getVarIndices(cells, vars);
  for (long i = 0; i < cells.num; ++i) {
    int* c = cells[i];
    out.add(c && *c >= 0 && *c < direction.num ? direction[*c] : 0);
  }
}

void QorVoraxI::protectVariables(const QorNumVarArray& vars) {
  tmpInt.num = 0;
  long n = vars.getSize();
  tmpInt.reserve(n > INT_MAX ? INT_MAX : n);
  QorCarray<int*> cells;
  getVarIndices(cells, vars);
  for (long i = 0; i < cells.num; ++i)
    if (cells[i]) tmpInt.add(*cells[i]);
  if (int st = VRXLcopyprotected(env, lp, static_cast<int>(tmpInt.num), tmpInt.data)) vrxthrow(st);
}
