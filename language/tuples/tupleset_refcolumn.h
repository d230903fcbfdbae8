// TEMPORARY: the tuple-reference column, until the column layer declares it.
// Per row, the tuple index of a tuple of the referenced tuple set.
#pragma once

#include "language/tuples/tupleset.h"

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
