#include "language/tuples/tupleset_refcolumn.h"

#include "modelling/env/exceptions.h"

QorTupleRefDataColumnI::QorTupleRefDataColumnI(QorEnvI* env, QorTupleSetI* referenced, long n, long defaultIndex)
    : QorIntDataColumnI(env, 0), _referenced(referenced) {
  defaultValue = defaultIndex;
  for (long i = 0; i < n; ++i) values.add(defaultIndex);
}

QorDataCollectionI* QorTupleRefDataColumnI::copy() const { return makeClone(_env); }

QorDataCollectionI* QorTupleRefDataColumnI::makeClone(QorEnvI* env) const {
  auto* c = new (env) QorTupleRefDataColumnI(env, _referenced, 0, defaultValue);
  for (long i = 0, n = values.getSize(); i < n; ++i) c->values.add(values[i]);
  if (getName()) c->setName(getName());
  return c;
}

long QorTupleRefDataColumnI::getWidth() const { return _referenced->getSchema()->getTotalColumnNumber(); }

long QorTupleRefDataColumnI::getTupleIndex(QorTupleCellArray cells) const {
  long r = _referenced->getIndex(cells);
  return r < 0 ? -1 : _referenced->getTupleIndexFromAbsoluteIndex(r);
}

long QorTupleRefDataColumnI::commit(QorTupleCellArray cells) {
  long t = getTupleIndex(cells);
  if (t < 0) return -1;
  add(t);
  return t;
}

bool QorTupleRefDataColumnI::setLine(long row, QorTupleCellArray cells) {
  long t = getTupleIndex(cells);
  if (t < 0) return false;
  setValue(row, t);
  return true;
}

long QorTupleRefDataColumnI::getReferencedRow(long row) const {
  if (row < 0 || row >= values.getSize())
    throw QorWrongUsage("QorTupleRefDataColumnI::addTupleCells: out of bound operation");
  return _referenced->getAbsoluteIndexFromTupleIndex(values[row]);
}

const char* const QorTupleSetReferencesPropertyI::TupleSetReferences = "QorTupleSetReferencesPropertyI::TupleSetReferences";

QorTupleSetReferencesPropertyI::~QorTupleSetReferencesPropertyI() {
  _columns.end();
  _collections.end();
}

QorNamedPropertyI* QorTupleSetReferencesPropertyI::makeClone(QorMemoryManager mm) const {
  QorIntArray columns(_columns.getImpl() ? new (_columns.getImpl()->getAllocator()) QorArrayI(_columns.getImpl()->getAllocator(), _columns.getImpl()) : nullptr);
  QorAnyArray collections(_collections.getImpl() ? new (_collections.getImpl()->getAllocator()) QorArrayI(_collections.getImpl()->getAllocator(), _collections.getImpl()) : nullptr);
  return new (mm) QorTupleSetReferencesPropertyI(mm.getImpl(), columns, collections);
}
