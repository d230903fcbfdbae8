// Operations of the tuple-set handle: empty-handle tests with the handle's
// own texts, then the implementation's operation. The handle class forwards
// to these.
#pragma once

#include "language/tuples/navigation.h"
#include "language/tuples/tupleset.h"

class QorTupleSetHandleOps {
 public:
  // Sense 10: a plain set; sorted senses need the sorted tuple sets.
  static QorTupleSet make(const QorEnv& env, const QorTupleSchema& schema,
                          QorDataCollection::SortSense sense = QorDataCollection::Unsorted);

  static bool isIn(QorTupleSet s, QorTupleBuffer b);
  static QorTuple find(QorTupleSet s, QorTupleBuffer b);
  static long getIndex(QorTupleSet s, QorTuple t);
  static QorTuple makeNext(QorTupleSet s, QorTuple t, long n = 1);
  static QorTuple makePrevious(QorTupleSet s, QorTuple t, long n = 1);
  static QorTuple makeNextC(QorTupleSet s, QorTuple t, long n = 1);
  static QorTuple makePreviousC(QorTupleSet s, QorTuple t, long n = 1);
  static QorTuple makeFirst(QorTupleSet s);
  static QorTuple makeLast(QorTupleSet s);
  static QorTupleSchema getSchema(QorTupleSet s);
  static void setName(QorTupleSet s, const char* name);
  static const char* getName(QorTupleSet s);
  static const char* getColumnName(QorTupleSet s, long i);
  static const char* getColumnName(QorTupleSet s, QorIntArray path);
  static void setColumnName(QorTupleSet s, long i, const char* name);
  static void setColumnName(QorTupleSet s, QorIntArray path, const char* name);
  static QorTuple makeTuple(QorTupleSet s, long i);
  static QorTupleBuffer makeTupleBuffer(QorTupleSet s, long i);
  static QorTuplePathBuffer makeLine(QorTupleSet s, long i);
  static long commit(QorTupleSet s, QorTupleBuffer b, long check);
  static long getLength(QorTupleSet s);
  static long getSize(QorTupleSet s);
  static QorTupleIterator* iterator(QorTupleSet s, QorGenAlloc* alloc);
  static QorTupleIterator* iterator(QorTupleSet s);
  static void clearSelectIndexes(QorTupleSet s);
  static void createSelectIndexes(QorTupleSet s);

 private:
  static QorTupleSetI* check(QorTupleSet s);
  static QorTupleSetI* checkSet(QorTupleSet s);
};
