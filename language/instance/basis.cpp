// Bases and start vectors kept outside the solver, moved between the Vorax
// library, the MIP solver object and attached model arrays.
#include "language/instance/basis.h"

#include <cstring>
#include <string>

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "mip/solver/solver.h"
#include "modelling/env/numeric.h"
#include "vorax/include/vorax.h"

namespace {

enum { AtLower = 0, Basic = 1 };

template <class T>
T* allocate(QorEnvI* env, long n) {
  if (n <= 0) return nullptr;
  return static_cast<T*>(env->alloc(sizeof(T) * (size_t)n));
}

template <class T>
void release(QorEnvI* env, T*& p, long n) {
  if (p) env->free(p, sizeof(T) * (size_t)(n > 0 ? n : 0));
  p = nullptr;
}

void checkShapes(QorMapI* a, QorMapI* b) {
  if (!a || !b) throw QorEmptyHandleException();
  if (a->getNbDim() != b->getNbDim() || a->getTotalSize() != b->getTotalSize())
    throw QorMapsDimensionException(a->getTotalSize(), b->getTotalSize(), a->getName(), b->getName());
}

// Calls f(variable, value map, position) for every leaf, in index order.
template <class F>
void forLeaves(QorMapI* variables, QorMapI* values, F f) {
  long n = variables->getSize();
  if (variables->getNbDim() > 1) {
    for (long p = 0; p < n; ++p)
      forLeaves(QorMap<long>(variables).getAtAbsoluteIndex(p).getImpl(),
                QorMap<long>(values).getAtAbsoluteIndex(p).getImpl(), f);
    return;
  }
  for (long p = 0; p < n; ++p) f(QorMap<QorExtractable>(variables).eltAtAbsoluteIndex(p).getImpl(), values, p);
}

bool isIntValues(QorMapI* values) { return values->getLastItemType() == QorObjectBase::Int; }

// The library column of an extracted variable.
int columnOf(QorVoraxI* mip, QorExtractableI* variable) { return *mip->getVarIndexOrException(variable); }

}  // namespace

// ---- basis ----

QorKalVoraxBasisI::QorKalVoraxBasisI(QorEnvI* env) : QorEnvObjectI(env) {}

QorKalVoraxBasisI::~QorKalVoraxBasisI() {
  if (!getEnv()->isEnding()) reset();
}

void QorKalVoraxBasisI::reset() {
  release(getEnv(), _rowStatuses, _nrows);
  release(getEnv(), _colStatuses, _ncols);
  _nrows = _ncols = 0;
  _status = -1;
}

void QorKalVoraxBasisI::attach(QorMapI* variables, QorMapI* statuses) {
  checkShapes(variables, statuses);
  _pairs.push_back(Pair{variables, statuses});
}

bool QorKalVoraxBasisI::getBasis(QorVoraxI* mip) { return hasAttachments() ? getPairsBasis(mip) : getDefaultBasis(mip); }
bool QorKalVoraxBasisI::setBasis(QorVoraxI* mip) { return hasAttachments() ? setPairsBasis(mip) : setDefaultBasis(mip); }

bool QorKalVoraxBasisI::getDefaultBasis(QorVoraxI* mip) {
  reset();
  mip->flush(1);
  vrxenv* env = mip->getVoraxEnv();
  vrxlp* lp = mip->getVoraxLP();
  int rows = VRXgetnumrows(env, lp), cols = VRXgetnumcols(env, lp);
  if (rows == 0 && cols == 0) {
    _status = -2;
    return false;
  }
  _rowStatuses = allocate<int>(getEnv(), rows);
  _colStatuses = allocate<int>(getEnv(), cols);
  _nrows = rows;
  _ncols = cols;
  _status = VRXgetbase(env, lp, _colStatuses, _rowStatuses);
  return _status == 0;
}

bool QorKalVoraxBasisI::setDefaultBasis(QorVoraxI* mip) {
  if (_nrows == 0 && _ncols == 0 && !_rowStatuses && !_colStatuses) {
    _status = -2;
    return false;
  }
  mip->flush(1);
  vrxenv* env = mip->getVoraxEnv();
  vrxlp* lp = mip->getVoraxLP();
  int rows = VRXgetnumrows(env, lp), cols = VRXgetnumcols(env, lp);
  if (rows == _nrows && cols == _ncols) {
    _status = VRXcopybase(env, lp, _colStatuses, _rowStatuses);
  } else {
    // New columns start at their lower bound, new rows basic; the rest go.
    std::vector<int> c(cols > 0 ? cols : 0), r(rows > 0 ? rows : 0);
    for (int i = 0; i < cols; ++i) c[i] = i < _ncols ? _colStatuses[i] : AtLower;
    for (int i = 0; i < rows; ++i) r[i] = i < _nrows ? _rowStatuses[i] : Basic;
    _status = VRXcopybase(env, lp, c.data(), r.data());
  }
  return _status == 0;
}

bool QorKalVoraxBasisI::getPairsBasis(QorVoraxI* mip) {
  reset();
  mip->flush(1);
  vrxenv* env = mip->getVoraxEnv();
  vrxlp* lp = mip->getVoraxLP();
  int rows = VRXgetnumrows(env, lp), cols = VRXgetnumcols(env, lp);
  std::vector<int> c(cols > 0 ? cols : 1), r(rows > 0 ? rows : 1);
  _status = VRXgetbase(env, lp, c.data(), r.data());
  if (_status != 0) return false;
  for (const Pair& pair : _pairs) {
    if (!isIntValues(pair.values)) return false;
    forLeaves(pair.variables, pair.values, [&](QorExtractableI* v, QorMapI* values, long p) {
      QorMap<long>(values).eltAtAbsoluteIndex(p) = v ? c[columnOf(mip, v)] : AtLower;
    });
  }
  return true;
}

bool QorKalVoraxBasisI::setPairsBasis(QorVoraxI* mip) {
  reset();
  mip->flush(1);
  vrxenv* env = mip->getVoraxEnv();
  vrxlp* lp = mip->getVoraxLP();
  int rows = VRXgetnumrows(env, lp), cols = VRXgetnumcols(env, lp);
  std::vector<int> c(cols > 0 ? cols : 1, AtLower), r(rows > 0 ? rows : 1, Basic);
  // The library's current basis when it has one; every row basic otherwise.
  if (VRXgetbase(env, lp, c.data(), r.data()) != 0) {
    std::fill(c.begin(), c.end(), AtLower);
    std::fill(r.begin(), r.end(), Basic);
  }
  for (const Pair& pair : _pairs) {
    if (!isIntValues(pair.values)) return false;
    forLeaves(pair.variables, pair.values, [&](QorExtractableI* v, QorMapI* values, long p) {
      if (v) c[columnOf(mip, v)] = (int)QorMap<long>(values).eltAtAbsoluteIndex(p);
    });
  }
  _status = VRXcopybase(env, lp, c.data(), r.data());
  return _status == 0;
}

// ---- start vectors ----

QorKalVoraxVectorsI::QorKalVoraxVectorsI(QorEnvI* env) : QorEnvObjectI(env) {}

QorKalVoraxVectorsI::~QorKalVoraxVectorsI() {
  if (!getEnv()->isEnding()) reset();
}

void QorKalVoraxVectorsI::reset() {
  QorEnvI* env = getEnv();
  if (_names)
    for (int i = 0; i < _nentries; ++i) delete[] _names[i];
  release(env, _names, _nentries);
  release(env, _columns, _nentries);
  release(env, _values, _nentries);
  release(env, _begins, _nstarts);
  _status = -1;
  _nentries = _nrows = _ncols = 0;
}

void QorKalVoraxVectorsI::clear() {
  reset();
  _pairs.clear();
}

void QorKalVoraxVectorsI::attach(QorMapI* variables, QorMapI* values) {
  checkShapes(variables, values);
  _pairs.push_back(Pair{variables, values});
}

bool QorKalVoraxVectorsI::getStart(QorVoraxI* mip) {
  return hasAttachments() ? getPairsVectors(mip) : getDefaultVectors(mip);
}

bool QorKalVoraxVectorsI::setStart(QorVoraxI* mip) {
  if (!hasAttachments()) return setDefaultVectors(mip);
  if (_nstarts != 0) throw QorWrongUsage("attach method cannot be mixed with getStart method.");
  return setPairsVectors(mip);
}

int QorKalVoraxVectorsI::deleteStart(QorVoraxI* mip) {
  mip->flush(1);
  vrxenv* env = mip->getVoraxEnv();
  vrxlp* lp = mip->getVoraxLP();
  return VRXdelmipstarts(env, lp, 0, VRXgetnummipstarts(env, lp) - 1);
}

bool QorKalVoraxVectorsI::getDefaultVectors(QorVoraxI* mip) {
  reset();
  mip->flush(1);
  vrxenv* env = mip->getVoraxEnv();
  vrxlp* lp = mip->getVoraxLP();
  _nrows = VRXgetnumrows(env, lp);
  _ncols = VRXgetnumcols(env, lp);
  int n = VRXgetnummipstarts(env, lp);
  int total = 0, surplus = 0;
  int st = n > 0 ? VRXgetmipstarts(env, lp, &total, nullptr, nullptr, nullptr, nullptr, 0, &surplus, 0, n - 1) : 0;
  if (st != VRXERR_NEGATIVE_SURPLUS || surplus >= 0) {
    _status = -2;
    return false;
  }
  QorEnvI* e = getEnv();
  int count = -surplus;
  _columns = allocate<int>(e, count);
  _values = allocate<double>(e, count);
  _names = allocate<char*>(e, count);
  for (int i = 0; i < count; ++i) _names[i] = nullptr;
  _begins = allocate<int>(e, n);
  _status = VRXgetmipstarts(env, lp, &total, _begins, _columns, _values, nullptr, count, &surplus, 0, n - 1);
  _nentries = count;
  _nstarts = n;
  for (int i = 0; i < count; ++i) {
    int need = 0;
    int s = VRXgetcolname(env, lp, nullptr, nullptr, 0, &need, _columns[i], _columns[i]);
    if (s != 0 && s != VRXERR_NEGATIVE_SURPLUS) {
      _status = s;
      return false;
    }
    std::string text;
    if (need < 0) {
      std::vector<char> store((size_t)-need);
      char* name = nullptr;
      if (VRXgetcolname(env, lp, &name, store.data(), -need, &need, _columns[i], _columns[i]) == 0 && name)
        text = name;
    }
    _names[i] = new char[text.size() + 1];
    std::memcpy(_names[i], text.c_str(), text.size() + 1);
  }
  return _status == 0;
}

bool QorKalVoraxVectorsI::setDefaultVectors(QorVoraxI* mip) {
  if (_nentries == 0 && !_columns && !_values) {
    _status = -2;
    return false;
  }
  mip->flush(1);
  vrxenv* env = mip->getVoraxEnv();
  vrxlp* lp = mip->getVoraxLP();
  std::vector<int> columns, begins;
  std::vector<double> values;
  int dropped = 0;
  for (int k = 0; k < _nstarts; ++k) {
    begins.push_back((int)columns.size());
    int end = k + 1 < _nstarts ? _begins[k + 1] : _nentries;
    for (int i = _begins[k]; i < end; ++i) {
      int index = -1;
      int s = _names[i] && *_names[i] ? VRXgetcolindex(env, lp, _names[i], &index) : VRXERR_NO_NAMES;
      if (s == 0) {
        columns.push_back(index);
        values.push_back(_values[i]);
      } else if (s == VRXERR_NAME_NOT_FOUND || s == 1210 || s == VRXERR_NO_NAMES) {
        // Columns that are gone are left out; the code says so.
        if (s == VRXERR_NO_NAMES || dropped == 0) dropped = s;
      } else {
        _status = s;
        return false;
      }
    }
  }
  _status = VRXaddmipstarts(env, lp, _nstarts, (int)columns.size(), begins.data(), columns.data(), values.data(),
                            nullptr, nullptr);
  if (_status != 0) return false;
  if (dropped) _status = dropped;
  return true;
}

bool QorKalVoraxVectorsI::getPairsVectors(QorVoraxI* mip) {
  reset();
  mip->flush(1);
  vrxenv* env = mip->getVoraxEnv();
  vrxlp* lp = mip->getVoraxLP();
  int cols = VRXgetnumcols(env, lp);
  std::vector<double> x(cols > 0 ? cols : 1);
  _status = cols > 0 ? VRXgetx(env, lp, x.data(), 0, cols - 1) : 0;
  if (_status != 0) return false;
  for (const Pair& pair : _pairs) {
    bool ints = isIntValues(pair.values);
    if (!ints && pair.values->getLastItemType() != QorObjectBase::Num) return false;
    forLeaves(pair.variables, pair.values, [&](QorExtractableI* v, QorMapI* values, long p) {
      if (!v) return;
      double value = x[columnOf(mip, v)];
      if (ints)
        QorMap<long>(values).eltAtAbsoluteIndex(p) = (long)QorRound(value);
      else
        QorMap<double>(values).eltAtAbsoluteIndex(p) = value;
    });
  }
  return true;
}

bool QorKalVoraxVectorsI::setPairsVectors(QorVoraxI* mip) {
  reset();
  mip->flush(1);
  vrxenv* env = mip->getVoraxEnv();
  vrxlp* lp = mip->getVoraxLP();
  // Every attached pair goes into one start, which replaces the earlier ones.
  std::vector<int> columns;
  std::vector<double> values;
  for (const Pair& pair : _pairs) {
    bool ints = isIntValues(pair.values);
    if (!ints && pair.values->getLastItemType() != QorObjectBase::Num) return false;
    forLeaves(pair.variables, pair.values, [&](QorExtractableI* v, QorMapI* map, long p) {
      if (!v) return;
      columns.push_back(columnOf(mip, v));
      values.push_back(ints ? (double)QorMap<long>(map).eltAtAbsoluteIndex(p) : QorMap<double>(map).eltAtAbsoluteIndex(p));
    });
  }
  if (mip->isMIP()) {
    int n = VRXgetnummipstarts(env, lp);
    if (n > 0) VRXdelmipstarts(env, lp, 0, n - 1);
    int begin = 0;
    _status = VRXaddmipstarts(env, lp, 1, (int)columns.size(), &begin, columns.data(), values.data(), nullptr, nullptr);
    return _status == 0;
  }
  // Without integer part: an LP start, as primal values of these columns only.
  int cols = VRXgetnumcols(env, lp);
  std::vector<double> x(cols > 0 ? cols : 1, 0.0);
  for (size_t i = 0; i < columns.size(); ++i) x[columns[i]] = values[i];
  _status = VRXLcopystart(env, lp, nullptr, nullptr, x.data(), nullptr, nullptr, nullptr);
  return _status == 0;
}
