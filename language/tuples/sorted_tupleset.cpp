#include "language/tuples/sorted_tupleset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <ostream>

#include "language/tuples/column.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

QorSortedTupleSetI::QorSortedTupleSetI(QorEnvI* env, const QorTupleSchemaI* schema) : QorTupleSetI(env, schema) {}

QorSortedTupleSetI::QorSortedTupleSetI(QorEnvI* env, QorSortedTupleSetI* source)
    : QorTupleSetI(env, source), _absoluteIndexes(source->_absoluteIndexes), _tupleIndexes(source->_tupleIndexes) {}

long QorSortedTupleSetI::getTupleIndexFromAbsoluteIndex(long row) const {
  if (row < 0 || row >= (long)_tupleIndexes.size()) return -1;
  return _tupleIndexes[(size_t)row];
}

long QorSortedTupleSetI::getAbsoluteIndexFromTupleIndex(long position) const {
  if (position < 0 || position >= (long)_absoluteIndexes.size()) return -1;
  return _absoluteIndexes[(size_t)position];
}

void QorSortedTupleSetI::processAfterFill(bool) {
  _sortEnabled = 1;
  sort(1);
}

void QorSortedTupleSetI::extendIdentity() {
  for (long r = (long)_absoluteIndexes.size(); r < _rowCount; ++r) {
    _absoluteIndexes.push_back(r);
    _tupleIndexes.push_back(r);
  }
}

namespace {

// One key value of a row; kind 0 ends the comparison.
struct KeyCell {
  int kind = 0;  // 1 integer, 2 float, 3 symbol
  long i = 0;
  double d = 0;
  const char* s = nullptr;
};

int compareKey(const KeyCell& a, const KeyCell& b) {
  if (a.kind == 0 || b.kind == 0) return 0;
  if (a.kind == 3 || b.kind == 3) {
    if (a.kind != b.kind) return 0;
    return std::strcoll(a.s, b.s);
  }
  if (a.kind == 1 && b.kind == 1) return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
  const double x = a.kind == 1 ? (double)a.i : a.d, y = b.kind == 1 ? (double)b.i : b.d;
  if (std::isnan(x) || std::isnan(y)) return std::isnan(x) == std::isnan(y) ? 0 : std::isnan(x) ? 1 : -1;
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

// Rows are ordered key column by key column: numbers by value, symbols by
// the collation of their texts; a column of another kind ends the comparison.
void QorSortedTupleSetI::sort(long) {
  if (!_sortEnabled) {
    extendIdentity();
    return;
  }
  const long n = _rowCount;
  QorIntArray keys = _schema->getOrMakeTotalKeyIndexes();
  const long k = keys.getSize();
  std::vector<KeyCell> cells((size_t)(n * k));
  for (long c = 0; c < k; ++c) {
    QorDataCollectionI* column = getFlatColumn(keys[c]);
    const QorDataCollection::QorDataType type = column->getDataType();
    for (long r = 0; r < n; ++r) {
      KeyCell& cell = cells[(size_t)(r * k + c)];
      const long row = realRow(keys[c], r);
      if (row < 0) continue;
      if (type == QorDataCollection::IntDataColumn) {
        cell.kind = 1;
        cell.i = static_cast<QorIntDataColumnI*>(column)->getValue(row);
      } else if (type == QorDataCollection::NumDataColumn) {
        cell.kind = 2;
        cell.d = static_cast<QorNumDataColumnI*>(column)->getValue(row);
      } else if (type == QorDataCollection::AnyDataColumn) {
        auto* object = static_cast<QorRttiEnvObjectI*>(static_cast<QorAnyDataColumnI*>(column)->getValue(row));
        if (object && object->isType(QorSymbolI::GetTypeInfo())) {
          cell.kind = 3;
          cell.s = static_cast<QorSymbolI*>(object)->getName();
        }
      }
    }
  }
  std::vector<long> rows((size_t)n);
  std::iota(rows.begin(), rows.end(), 0L);
  if (k > 0) {
    std::stable_sort(rows.begin(), rows.end(), [&](long a, long b) {
      for (long c = 0; c < k; ++c) {
        const KeyCell& x = cells[(size_t)(a * k + c)];
        const KeyCell& y = cells[(size_t)(b * k + c)];
        if (x.kind == 0 || y.kind == 0) return false;
        if (int d = compareKey(x, y)) return d < 0;
      }
      return false;
    });
  }
  _absoluteIndexes.assign((size_t)n, 0);
  _tupleIndexes.assign((size_t)n, 0);
  fillSortedIndexes(rows);
}

long QorSortedTupleSetI::commit(QorTupleCellArray cells, long check) {
  const long before = _rowCount;
  long r = QorTupleSetI::commit(cells, check);
  if (r == -1 || _rowCount == before) return r;
  sort(1);
  return r;
}

long QorSortedTupleSetI::commitWithoutSort(QorTupleCellArray cells, long check) {
  const long before = _rowCount;
  long r = QorTupleSetI::commit(cells, check);
  if (_rowCount != before) extendIdentity();
  return r;
}

long QorSortedTupleSetI::setLine(long row, QorTupleCellArray cells, long check) {
  long r = QorTupleSetI::setLine(row, cells, check);
  sort(1);
  return r;
}

void QorSortedTupleSetI::remove(QorTupleCellArray cells) {
  const long before = _rowCount;
  QorTupleSetI::remove(cells);
  if (_rowCount == before) return;
  _absoluteIndexes.clear();
  _tupleIndexes.clear();
  sort(1);
}

void QorSortedTupleSetI::clear() {
  QorTupleSetI::clear();
  _absoluteIndexes.clear();
  _tupleIndexes.clear();
}

void QorSortedTupleSetI::display(std::ostream& os) const {
  auto* self = const_cast<QorSortedTupleSetI*>(this);
  for (long t = 0, n = getSize(); t < n; ++t)
    QorTupleCellArray(self->getOrMakeSharedTupleCells(getAbsoluteIndexFromTupleIndex(t))).display(os);
}

void QorAscSortedTupleSetI::fillSortedIndexes(const std::vector<long>& rows) {
  for (size_t t = 0; t < rows.size(); ++t) {
    _absoluteIndexes[t] = rows[t];
    _tupleIndexes[(size_t)rows[t]] = (long)t;
  }
}

void QorDescSortedTupleSetI::fillSortedIndexes(const std::vector<long>& rows) {
  const size_t n = rows.size();
  for (size_t t = 0; t < n; ++t) {
    _absoluteIndexes[t] = rows[n - 1 - t];
    _tupleIndexes[(size_t)rows[n - 1 - t]] = (long)t;
  }
}

namespace {
template <class Set>
QorDataCollectionI* cloneSorted(const Set* self, QorEnvI* env, bool keepName) {
  auto* c = new (env) Set(env, const_cast<Set*>(self));
  if (keepName && self->getName()) c->setName(self->getName());
  return c;
}
}  // namespace

QorDataCollectionI* QorAscSortedTupleSetI::copy() const { return cloneSorted(this, _env, true); }
QorDataCollectionI* QorAscSortedTupleSetI::makeClone(QorEnvI* env) const { return cloneSorted(this, env, false); }
QorDataCollectionI* QorDescSortedTupleSetI::copy() const { return cloneSorted(this, _env, true); }
QorDataCollectionI* QorDescSortedTupleSetI::makeClone(QorEnvI* env) const { return cloneSorted(this, env, false); }

QorTupleSetI* QorNewTupleSet(QorEnvI* env, const QorTupleSchemaI* schema, QorDataCollection::SortSense sense) {
  if (sense == QorDataCollection::Unsorted) return new (env) QorTupleSetI(env, schema);
  if (sense == QorDataCollection::Ascending) return new (env) QorAscSortedTupleSetI(env, schema);
  return new (env) QorDescSortedTupleSetI(env, schema);
}

QorDiscreteDataCollectionI* QorTupleCollectionI::newSortedCopy(QorDataCollection::SortSense sense) {
  const bool inSense = sense == QorDataCollection::Ascending ? isSortedAsc() : isSortedDesc();
  if (sense == QorDataCollection::Unsorted || inSense || hasReference() ||
      _schema->getCollectionColumnIndexes().getSize() != 0)
    return static_cast<QorDiscreteDataCollectionI*>(copy());
  QorTupleSetI* set = QorNewTupleSet(_env, _schema, sense);
  set->processBeforeFill();
  try {
    for (long t = 0; t < getSize(); ++t) {
      QorTupleCellArray cells(makeTupleCells(getAbsoluteIndexFromTupleIndex(t)));
      try {
        set->commitWithoutSort(cells, 0);
      } catch (...) {
        cells.end();
        throw;
      }
      cells.end();
    }
  } catch (...) {
    QorTupleSet(set).end();
    throw;
  }
  set->processAfterFill(false);
  return set;
}
