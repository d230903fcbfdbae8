// TEMPORARY: the tuple-reference column, until the column layer declares it.
// Per row, the tuple index of a tuple of the referenced tuple set.
#pragma once

#include "language/tuples/tupleset.h"
#include "modelling/env/properties.h"

class QorTupleRefDataColumnI : public QorIntDataColumnI {
 public:
  QorTupleRefDataColumnI(QorEnvI* env, QorTupleSetI* referenced, long n, long defaultIndex);
  ~QorTupleRefDataColumnI() override {}

  QorDataCollectionI* copy() const override;
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::TupleRefColumn; }
  bool isIntDataColumn() const override { return false; }
  bool isTupleRefColumn() const override { return true; }

  QorTupleSetI* getReferencedSet() const { return _referenced; }
  // Cells of one referenced tuple.
  long getWidth() const;
  // The tuple index of the referenced tuple named by cells (full or key cells), or -1.
  long getTupleIndex(QorTupleCellArray cells) const;
  // Appends the tuple named by cells; -1 (and nothing appended) when it is unknown.
  long commit(QorTupleCellArray cells);
  // Points row at the tuple named by cells; false when it is unknown.
  bool setLine(long row, QorTupleCellArray cells);
  // The referenced tuple's row in the referenced set.
  long getReferencedRow(long row) const;

 private:
  QorTupleSetI* _referenced;
};

// Carried by an expression whose tuple set is to get references: own column
// indexes and the collections they refer to (both arrays owned).
class QorTupleSetReferencesPropertyI : public QorNamedPropertyI {
  QOR_RTTI_DECL(QorTupleSetReferencesPropertyI, QorNamedPropertyI)
 public:
  static const char* const TupleSetReferences;
  // Takes both arrays over.
  QorTupleSetReferencesPropertyI(QorGenAlloc* alloc, QorIntArray columns, QorAnyArray collections)
      : QorNamedPropertyI(alloc), _columns(columns), _collections(collections) {}
  ~QorTupleSetReferencesPropertyI() override;
  const char* getName() const override { return TupleSetReferences; }
  QorNamedPropertyI* makeClone(QorMemoryManager mm) const override;
  QorIntArray getColumns() const { return _columns; }
  QorAnyArray getCollections() const { return _collections; }

 private:
  QorIntArray _columns;
  QorAnyArray _collections;
};
