// Solution-pool filters kept by the solver object, the lazy sending of them
// to the library, and populate.
#include <cstdlib>
#include <cstring>

#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "mip/solver/solver.h"

namespace {

char* copyText(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text) + 1;
  char* out = static_cast<char*>(std::malloc(n));
  if (!out) throw QorMemoryException();
  std::memcpy(out, text, n);
  return out;
}

template <class T>
T* allocArray(long n) {
  if (n <= 0) return nullptr;
  T* out = static_cast<T*>(std::malloc(sizeof(T) * static_cast<std::size_t>(n)));
  if (!out) throw QorMemoryException();
  return out;
}

// Moves entry `from` of a record into place `to` (cell, weight, reference).
void moveEntry(QorVoraxI::Filter* f, int to, int from) {
  f->cells[to] = f->cells[from];
  if (f->weights) f->weights[to] = f->weights[from];
  if (f->refValues) f->refValues[to] = f->refValues[from];
}

}  // namespace

QorVoraxI::Filter::~Filter() {
  std::free(weights);
  std::free(cells);
  std::free(refValues);
  std::free(name);
}

// ---- populate ----

namespace {

class QorPopulate : public QorSolve {
 public:
  explicit QorPopulate(QorVoraxI* s) : QorSolve(s) {}
  void start() {
    init(4);
    solver->invalidate();
    solver->flush(1);
    init(1);
    solver->fixProbType();
    init(2);
    result = VRXLpopulate(solver->getVoraxEnv(), solver->getVoraxLP());
  }
};

}  // namespace

bool QorVoraxI::populate() {
  QorPopulate run(this);
  run.start();
  return run.stop();
}

void QorVoraxI::delSolnPoolSolns(long begin, long end) {
  auto clamp = [](long v) { return v > 0x7fffffffL ? 0x7fffffff : v < -0x7fffffffL ? -0x7fffffff : static_cast<int>(v); };
  if (int st = VRXLdelsolnpoolsolns(env, lp, clamp(begin), clamp(end))) vrxthrow(st);
  invalidate();
}

// ---- records ----

namespace {

QorVoraxI::Filter* makeFilter(const QorVoraxI* solver, int type, double lower, double upper,
                               const QorNumVarArray& vars, const QorNumArray& weights, const QorNumArray& refValues,
                               const char* name) {
  long size = vars.getSize();
  auto* f = new QorVoraxI::Filter();
  try {
    f->type = type;
    f->count = size > 0x7fffffff ? 0x7fffffff : static_cast<int>(size);
    f->lowerBound = lower;
    f->upperBound = upper;
    f->cells = allocArray<int*>(f->count);
    for (int k = 0; k < f->count; ++k)
      f->cells[k] = solver->getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(vars[k]));
    if (weights.getImpl()) {
      f->weights = allocArray<double>(f->count);
      for (int k = 0; k < f->count; ++k) f->weights[k] = weights[k];
    }
    if (refValues.getImpl()) {
      f->refValues = allocArray<double>(f->count);
      for (int k = 0; k < f->count; ++k) f->refValues[k] = refValues[k];
    }
    f->name = copyText(name);
  } catch (...) {
    delete f;
    throw;
  }
  return f;
}

}  // namespace

int* QorVoraxI::addDiversityFilter(double lower, double upper, const QorNumVarArray& vars, const QorNumArray& weights,
                                   const QorNumArray& refValues, const char* name) {
  Filter* f = makeFilter(this, DiversityFilter, lower, upper, vars, weights, refValues, name);
  filters.add(f);
  return filterIndexManager->newIndex(nullptr);
}

int* QorVoraxI::addRangeFilter(double lower, double upper, const QorNumVarArray& vars, const QorNumArray& coefs,
                               const char* name) {
  Filter* f = makeFilter(this, RangeFilter, lower, upper, vars, coefs, QorNumArray(), name);
  filters.add(f);
  return filterIndexManager->newIndex(nullptr);
}

long long QorVoraxI::getNfilters() const { return filters.num; }

int* QorVoraxI::getFilterIndex(const char* name) const {
  for (long k = 0; k < filters.num; ++k)
    if (name && filters[k]->name && !std::strcmp(filters[k]->name, name))
      return &filterIndexManager->cells.at(filterIndexManager->cellOf.at(k));
  throw QorVorax::Exception("unknown filter name", -1);
}

int QorVoraxI::getFilterType(const int* cell) const { return filters[*cell]->type; }
double QorVoraxI::getFilterLowerBound(const int* cell) const { return filters[*cell]->lowerBound; }
double QorVoraxI::getFilterUpperBound(const int* cell) const { return filters[*cell]->upperBound; }

void QorVoraxI::getFilterVars(const int* cell, QorNumVarArray out) const {
  out.clear();
  const Filter* f = filters[*cell];
  for (int k = 0; k < f->count; ++k) {
    int column = *f->cells[k];
    QorExtractableI* v = column < colIndexManager->getSize() ? colIndexManager->getObject(column) : nullptr;
    out.add(QorNumVar(static_cast<QorNumVarI*>(v)));
  }
}

void QorVoraxI::getFilterWeights(const int* cell, QorNumArray out) const {
  out.clear();
  const Filter* f = filters[*cell];
  if (f->weights)
    for (int k = 0; k < f->count; ++k) out.add(f->weights[k]);
}

void QorVoraxI::getFilterRefVals(const int* cell, QorNumArray out) const {
  out.clear();
  const Filter* f = filters[*cell];
  if (f->refValues)
    for (int k = 0; k < f->count; ++k) out.add(f->refValues[k]);
}

void QorVoraxI::delFilter(const int* cell) {
  int at = *cell;
  delete filters[at];
  for (long k = at + 1; k < filters.num; ++k) filters[k - 1] = filters[k];
  --filters.num;
  filterIndexManager->remove(at);
  delFiltersFromLP();
}

void QorVoraxI::delFilters() {
  for (long k = 0; k < filters.num; ++k) delete filters[k];
  filters.num = 0;
  filterIndexManager->clear();
  delFiltersFromLP();
}

void QorVoraxI::delFiltersFromLP() const {
  int m = VRXLgetsolnpoolnumfilters(env, lp);
  if (m > 0) {
    if (int st = VRXLdelsolnpoolfilters(env, lp, 0, m - 1)) vrxthrow(st);
  }
}

// ---- the library's copy ----

void QorVoraxI::flushFilters() const {
  long m = VRXLgetsolnpoolnumfilters(env, lp);
  if (m >= filters.num) return;
  if (tmpInt.num < nCols) tmpInt.setMinSize(nCols);
  for (long i = m; i < filters.num; ++i) {
    const Filter* f = filters[i];
    tmpInt.setMinSize(f->count > tmpInt.num ? f->count : tmpInt.num);
    for (int k = 0; k < f->count; ++k) tmpInt[k] = *f->cells[k];
    int st = f->type == DiversityFilter
                 ? VRXLaddsolnpooldivfilter(env, lp, f->lowerBound, f->upperBound, f->count, tmpInt.data,
                                            f->weights, f->refValues, f->name)
                 : VRXLaddsolnpoolrngfilter(env, lp, f->lowerBound, f->upperBound, f->count, tmpInt.data,
                                            f->weights, f->name);
    if (st) vrxthrow(st);
  }
}

void QorVoraxI::writeFilters(const char* file) const {
  flushFilters();
  if (int st = VRXLfltwrite(env, lp, file)) vrxthrow(st);
}

void QorVoraxI::readFilters(const char* file, QorCarray<int*>& cells) {
  flush(1);
  fixProbType();
  delFilters();
  if (int st = VRXLreadcopysolnpoolfilters(env, lp, file)) vrxthrow(st);
  int n = VRXLgetsolnpoolnumfilters(env, lp);
  for (int i = 0; i < n; ++i) {
    int type = 0, count = 0, surplus = 0;
    double lower = 0, upper = 0;
    int st = VRXLEgetsolnpoolfilter(env, lp, i, &type, &lower, &upper, &count, nullptr, nullptr, nullptr, 0, &surplus);
    if (st && st != VRXERR_NEGATIVE_SURPLUS) vrxthrow(st);
    int nameRoom = 0;
    st = VRXLgetsolnpoolfiltername(env, lp, nullptr, 0, &nameRoom, i);
    if (st && st != VRXERR_NEGATIVE_SURPLUS) vrxthrow(st);
    nameRoom = -nameRoom;
    auto* f = new Filter();
    int* index = nullptr;
    try {
      f->type = type;
      f->count = count;
      f->lowerBound = lower;
      f->upperBound = upper;
      index = allocArray<int>(count);
      f->weights = allocArray<double>(count);
      f->refValues = type == DiversityFilter ? allocArray<double>(count) : nullptr;
      f->cells = allocArray<int*>(count);
      if ((st = VRXLEgetsolnpoolfilter(env, lp, i, &type, &lower, &upper, &count, index, f->weights, f->refValues,
                                       count, &surplus)))
        vrxthrow(st);
      if (nameRoom > 1) {
        f->name = allocArray<char>(nameRoom);
        if ((st = VRXLgetsolnpoolfiltername(env, lp, f->name, nameRoom, &surplus, i))) vrxthrow(st);
      }
      for (int k = 0; k < count; ++k) {
        if (index[k] < 0 || index[k] >= colIndexManager->getSize()) throwNotExtracted(nullptr);
        f->cells[k] = &colIndexManager->cells.at(colIndexManager->cellOf.at(index[k]));
      }
    } catch (...) {
      std::free(index);
      delete f;
      throw;
    }
    std::free(index);
    filters.add(f);
    cells.add(filterIndexManager->newIndex(nullptr));
  }
}

// ---- columns going away ----

void QorVoraxI::removeFromFilters(const int* cell) {
  int column = *cell;
  for (long i = 0; i < filters.num; ++i) {
    Filter* f = filters[i];
    for (int k = 0; k < f->count; ++k) {
      if (*f->cells[k] != column) continue;
      --f->count;
      moveEntry(f, k, f->count);
      break;
    }
  }
}

void QorVoraxI::removeFromFilters(const QorCarray<int*>& cells, QorCarray<int>& marks) {
  if (filters.num == 0 || cells.num == 0) return;
  markColumns(cells, marks);
  for (long i = 0; i < filters.num; ++i) {
    Filter* f = filters[i];
    for (int k = f->count - 1; k >= 0; --k) {
      int column = *f->cells[k];
      if (column < marks.num && marks[column]) {
        --f->count;
        moveEntry(f, k, f->count);
      }
    }
  }
}
