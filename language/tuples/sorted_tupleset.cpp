#include "language/tuples/sorted_tupleset.h"

#include <ostream>

#include "language/tuples/column.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

// The two permutations live in the set's environment and go with the set.
QorSortedTupleSetI::QorSortedTupleSetI(QorEnvI* env, const QorTupleSchemaI* schema)
    : QorTupleSetI(env, schema), _absoluteIndexes(QorEnv(env), 0), _tupleIndexes(QorEnv(env), 0) {}

QorSortedTupleSetI::QorSortedTupleSetI(QorEnvI* env, QorSortedTupleSetI* source)
    : QorTupleSetI(env, source),
      _absoluteIndexes(new (env) QorArrayI(env, source->_absoluteIndexes.getImpl())),
      _tupleIndexes(new (env) QorArrayI(env, source->_tupleIndexes.getImpl())) {}

QorSortedTupleSetI::~QorSortedTupleSetI() {
  _absoluteIndexes.end();
  _tupleIndexes.end();
}

long QorSortedTupleSetI::getTupleIndexFromAbsoluteIndex(long row) const {
  if (row < 0 || row >= _tupleIndexes.getSize()) return -1;
  return _tupleIndexes[row];
}

long QorSortedTupleSetI::getAbsoluteIndexFromTupleIndex(long position) const {
  if (position < 0 || position >= _absoluteIndexes.getSize()) return -1;
  return _absoluteIndexes[position];
}

void QorSortedTupleSetI::processAfterFill(bool) {
  _sortEnabled = 1;
  sort(1);
}

// Rows committed during a fill are listed in their order, both ways, so
// that the set can be walked before the sort at the end of the fill.
void QorSortedTupleSetI::extendIdentity() {
  for (long r = _absoluteIndexes.getSize(); r < _rowCount; ++r) {
    _absoluteIndexes.add(r);
    _tupleIndexes.add(r);
  }
}

// Keys column by column: integers and floats by value, symbols by the
// collation of their texts; set-valued and other columns get no comparator,
// which ends the comparison there.
QorArray<QorSortElement> QorSortedTupleSetI::makeSort() {
  const long n = _rowCount;
  QorIntArray keys = _schema->getOrMakeTotalKeyIndexes();
  const long k = keys.getSize();
  QorArray<QorSortElement> elements(_env, 0);
  for (long r = 0; r < n; ++r) elements.add(QorSortElement{QorNewSortKeys(_env, k), r});
  if (k == 0) return elements;
  for (long c = 0; c < k; ++c) {
    QorDataCollectionI* column = getFlatColumn(keys[c]);
    const QorDataCollection::QorDataType type = column ? column->getDataType() : QorDataCollection::IntSet;
    for (long r = 0; r < n; ++r) {
      const long row = realRow(keys[c], r);
      if (row < 0) continue;
      QorElementComparator* comparator = nullptr;
      if (type == QorDataCollection::IntDataColumn) {
        comparator = new (_env) QorNumberElementComparator<long>(_env, static_cast<QorIntDataColumnI*>(column)->getValue(row));
      } else if (type == QorDataCollection::NumDataColumn) {
        comparator = new (_env) QorNumberElementComparator<double>(_env, static_cast<QorNumDataColumnI*>(column)->getValue(row));
      } else if (type == QorDataCollection::AnyDataColumn) {
        auto* object = static_cast<QorRttiEnvObjectI*>(static_cast<QorAnyDataColumnI*>(column)->getValue(row));
        if (object && object->isType(QorSymbolI::GetTypeInfo()))
          comparator = new (_env) QorSymbolElementComparator(_env, static_cast<QorSymbolI*>(object));
      }
      elements[r].keys->at<QorElementComparator*>(c) = comparator;
    }
  }
  if (n > 1) QorSortElement::sort(elements, 0, n - 1);
  return elements;
}

void QorSortedTupleSetI::sort(long) {
  if (!_sortEnabled) {
    extendIdentity();
    return;
  }
  QorArray<QorSortElement> elements = makeSort();
  const long n = elements.getSize();
  if (_absoluteIndexes.getSize() != n) {
    _absoluteIndexes.clear();
    _tupleIndexes.clear();
    _absoluteIndexes.getImpl()->setSize(n);
    _tupleIndexes.getImpl()->setSize(n);
  }
  fillSortedIndexes(elements);
  elements.end();
}

void QorSortedTupleSetI::fillSortedIndexes(QorArray<QorSortElement>) {
  throw QorWrongUsage("Can not call QorSortedTupleSetI::fillSortedIndexes");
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

void QorAscSortedTupleSetI::fillSortedIndexes(QorArray<QorSortElement> elements) {
  for (long t = 0, n = elements.getSize(); t < n; ++t) {
    const long row = elements[t].index;
    _absoluteIndexes[t] = row;
    _tupleIndexes[row] = t;
    elements[t].endKeys();
  }
}

void QorDescSortedTupleSetI::fillSortedIndexes(QorArray<QorSortElement> elements) {
  for (long t = 0, n = elements.getSize(); t < n; ++t) {
    const long row = elements[n - 1 - t].index;
    _absoluteIndexes[t] = row;
    _tupleIndexes[row] = t;
    elements[n - 1 - t].endKeys();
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
