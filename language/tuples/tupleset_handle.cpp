#include "language/tuples/tupleset_handle.h"

#include "language/tuples/schema.h"
#include "language/tuples/sorted_tupleset.h"
#include "language/tuples/tuple_object.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

QorTupleSetI* QorTupleSetHandleOps::check(QorTupleSet s) {
  if (!s.getImpl()) throw QorEmptyHandleException("QorTupleSet: Using empty handle");
  return s.getImpl();
}

QorTupleSetI* QorTupleSetHandleOps::checkSet(QorTupleSet s) {
  if (!s.getImpl()) throw QorEmptyHandleException("Using an empty set handle");
  return s.getImpl();
}

QorTupleSet QorTupleSetHandleOps::make(const QorEnv& env, const QorTupleSchema& schema,
                                      QorDataCollection::SortSense sense) {
  return QorTupleSet(QorNewTupleSet(env.getImpl(), schema.getImpl(), sense));
}

bool QorTupleSetHandleOps::isIn(QorTupleSet s, QorTupleBuffer b) {
  QorTupleSetI* set = checkSet(s);
  if (!b.getImpl()) throw QorEmptyHandleException("Using an empty tuple handle");
  return set->isIn(b);
}

QorTuple QorTupleSetHandleOps::find(QorTupleSet s, QorTupleBuffer b) {
  QorTupleSetI* set = checkSet(s);
  if (!b.getImpl()) throw QorEmptyHandleException("Using an empty tuple handle");
  return QorTuple(set->find(b));
}

long QorTupleSetHandleOps::getIndex(QorTupleSet s, QorTuple t) {
  QorTupleSetI* set = checkSet(s);
  if (!t.getImpl()) throw QorEmptyHandleException("Using an empty tuple handle");
  return set->getIndex(t.getImpl());
}

QorTuple QorTupleSetHandleOps::makeNext(QorTupleSet s, QorTuple t, long n) { return QorTupleSetMakeNext(check(s), t, n); }
QorTuple QorTupleSetHandleOps::makePrevious(QorTupleSet s, QorTuple t, long n) {
  return QorTupleSetMakePrevious(check(s), t, n);
}
QorTuple QorTupleSetHandleOps::makeNextC(QorTupleSet s, QorTuple t, long n) { return QorTupleSetMakeNextC(check(s), t, n); }
QorTuple QorTupleSetHandleOps::makePreviousC(QorTupleSet s, QorTuple t, long n) {
  return QorTupleSetMakePreviousC(check(s), t, n);
}
QorTuple QorTupleSetHandleOps::makeFirst(QorTupleSet s) { return QorTupleSetMakeFirst(check(s)); }
QorTuple QorTupleSetHandleOps::makeLast(QorTupleSet s) { return QorTupleSetMakeLast(check(s)); }

QorTupleSchema QorTupleSetHandleOps::getSchema(QorTupleSet s) {
  return QorTupleSchema(const_cast<QorTupleSchemaI*>(check(s)->getSchema()));
}

void QorTupleSetHandleOps::setName(QorTupleSet s, const char* name) { check(s)->setName(name); }
const char* QorTupleSetHandleOps::getName(QorTupleSet s) { return check(s)->getName(); }

namespace {
QorDataCollectionI* columnAt(QorTupleSetI* set, long i) {
  if (i < 0) throw QorWrongUsage("can not get negative column of tupleSet");
  return set->getColumn(i);
}
QorDataCollectionI* flatColumnAt(QorTupleSetI* set, QorIntArray path) {
  long p = set->getInternalId(path);
  QorTupleCheckAnyPosition(p, set->getFlatColumnNumber());
  return set->getFlatColumn(p);
}
}  // namespace

const char* QorTupleSetHandleOps::getColumnName(QorTupleSet s, long i) { return columnAt(check(s), i)->getName(); }
const char* QorTupleSetHandleOps::getColumnName(QorTupleSet s, QorIntArray path) {
  return flatColumnAt(check(s), path)->getName();
}
void QorTupleSetHandleOps::setColumnName(QorTupleSet s, long i, const char* name) {
  columnAt(check(s), i)->setName(name);
}
void QorTupleSetHandleOps::setColumnName(QorTupleSet s, QorIntArray path, const char* name) {
  flatColumnAt(check(s), path)->setName(name);
}

QorTuple QorTupleSetHandleOps::makeTuple(QorTupleSet s, long i) {
  QorTupleSetI* set = s.getImpl();
  return QorTuple(new (set->getEnv()) QorTupleI(set->getEnv(), set, i));
}

QorTupleBuffer QorTupleSetHandleOps::makeTupleBuffer(QorTupleSet s, long i) {
  QorTupleSetI* set = s.getImpl();
  return QorTupleBuffer(new (set->getEnv()) QorTupleBufferI(set->getEnv(), set, i));
}

QorTuplePathBuffer QorTupleSetHandleOps::makeLine(QorTupleSet s, long i) { return check(s)->makeLine(i); }
long QorTupleSetHandleOps::commit(QorTupleSet s, QorTupleBuffer b, long check_) { return check(s)->commit(b, check_); }
long QorTupleSetHandleOps::getLength(QorTupleSet s) { return check(s)->getColumnNumber(); }
long QorTupleSetHandleOps::getSize(QorTupleSet s) { return check(s)->getSize(); }

QorTupleIterator* QorTupleSetHandleOps::iterator(QorTupleSet s, QorGenAlloc* alloc) {
  QorTupleSetI* set = check(s);
  return new (alloc) QorTupleIterator(alloc, QorTupleSet(set));
}

QorTupleIterator* QorTupleSetHandleOps::iterator(QorTupleSet s) {
  QorTupleSetI* set = check(s);
  return iterator(s, set->getEnv()->getGeneralAllocator());
}

void QorTupleSetHandleOps::clearSelectIndexes(QorTupleSet s) { QorTupleCollectionClearSelectIndexes(check(s)); }
void QorTupleSetHandleOps::createSelectIndexes(QorTupleSet s) { QorTupleCollectionCreateSelectIndexes(check(s)); }
