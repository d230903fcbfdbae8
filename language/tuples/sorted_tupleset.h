// Tuple sets that list their tuples sorted by their key columns, ascending or
// descending. Rows never move: the set keeps a permutation between the
// position of a tuple in the set's order and the row that stores it.
#pragma once

#include "language/tuples/tupleset.h"
#include "modelling/collections/sort_element.h"

class QorSortedTupleSetI : public QorTupleSetI {
  QOR_RTTI_DECL(QorSortedTupleSetI, QorTupleSetI)
 public:
  QorSortedTupleSetI(QorEnvI* env, const QorTupleSchemaI* schema);
  QorSortedTupleSetI(QorEnvI* env, QorSortedTupleSetI* source);
  ~QorSortedTupleSetI() override;

  long getTupleIndexFromAbsoluteIndex(long row) const override;
  long getAbsoluteIndexFromTupleIndex(long position) const override;
  void processBeforeFill() override { _sortEnabled = 0; }
  void processAfterFill(bool) override;
  // Rebuilds the permutation from the rows; between the fill calls only
  // extends it with the rows added since.
  void sort(long flag) override;
  long commit(QorTupleCellArray cells) override { return commit(cells, 1); }
  long commit(QorTupleCellArray cells, long check) override;
  long commitWithoutSort(QorTupleCellArray cells, long check) override;
  long setLine(long row, QorTupleCellArray cells, long check) override;
  using QorTupleSetI::remove;
  void remove(QorTupleCellArray cells) override;
  void clear() override;
  void display(std::ostream& os) const override;
  using QorTupleSetI::commit;
  // The rows as sort elements, one comparator per key column, sorted ascending.
  QorArray<QorSortElement> makeSort();
  // Both permutations from the sorted elements (backwards when descending);
  // frees the elements' keys.
  virtual void fillSortedIndexes(QorArray<QorSortElement> elements);

 protected:
  QorIntArray _absoluteIndexes;  // position -> row
  QorIntArray _tupleIndexes;     // row -> position

 private:
  void extendIdentity();
  long _sortEnabled = 1;
};

class QorAscSortedTupleSetI : public QorSortedTupleSetI {
  QOR_RTTI_DECL(QorAscSortedTupleSetI, QorSortedTupleSetI)
 public:
  using QorSortedTupleSetI::QorSortedTupleSetI;
  bool isSortedAsc() const override { return true; }
  QorDataCollectionI* copy() const override;
  QorDataCollectionI* makeClone(QorEnvI* env) const override;

 protected:
  void fillSortedIndexes(QorArray<QorSortElement> elements) override;
};

class QorDescSortedTupleSetI : public QorSortedTupleSetI {
  QOR_RTTI_DECL(QorDescSortedTupleSetI, QorSortedTupleSetI)
 public:
  using QorSortedTupleSetI::QorSortedTupleSetI;
  bool isSortedDesc() const override { return true; }
  QorDataCollectionI* copy() const override;
  QorDataCollectionI* makeClone(QorEnvI* env) const override;

 protected:
  void fillSortedIndexes(QorArray<QorSortElement> elements) override;
};

// A new empty tuple set of a sort sense over a schema.
QorTupleSetI* QorNewTupleSet(QorEnvI* env, const QorTupleSchemaI* schema, QorDataCollection::SortSense sense);
