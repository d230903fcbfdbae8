// Ordered navigation in tuple sets (first, last, next, previous and their
// circular forms, position of a map item), the answering of tuple requests,
// and the tuple iterator that walks a set or the answer of a request.
#pragma once

#include "language/tuples/query.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/iterator.h"

// Positions are tuple indexes 0 .. size-1; every result is a new tuple of the
// set's environment bound to the set. Sorted sets navigate in their own order.
QorTuple QorTupleSetMakeFirst(const QorTupleSetI* set);
QorTuple QorTupleSetMakeLast(const QorTupleSetI* set);
QorTuple QorTupleSetMakeNext(const QorTupleSetI* set, QorTuple t, long n = 1);
QorTuple QorTupleSetMakePrevious(const QorTupleSetI* set, QorTuple t, long n = 1);
QorTuple QorTupleSetMakeNextC(const QorTupleSetI* set, QorTuple t, long n = 1);
QorTuple QorTupleSetMakePreviousC(const QorTupleSetI* set, QorTuple t, long n = 1);
// The same through a set handle ("QorTupleSet: Using empty handle" when empty).
QorTuple QorFirst(QorTupleSet set);
QorTuple QorLast(QorTupleSet set);
QorTuple QorNext(QorTupleSet set, QorTuple t, long n);
QorTuple QorPrevious(QorTupleSet set, QorTuple t, long n);
QorTuple QorNextC(QorTupleSet set, QorTuple t, long n);
QorTuple QorPreviousC(QorTupleSet set, QorTuple t, long n);
// Tuple index of a map item (a tuple, or any other value the set looks up).
long QorTupleSetGetMapItemIndex(const QorTupleSetI* set, QorObjectBase item);

// The ascending rows of set answering request; owned is 1 when the caller
// deletes the array, 0 when it belongs to a cache or is the schema's shared
// empty answer. With the slicing cache on, answers are kept per request shape
// and per value combination until the set changes.
QorIntArray QorTupleSetSelect(QorTupleSetI* set, QorTupleRequestI* request, long& owned);
// The same without caches.
QorIntArray QorTupleSetMakeTheQuery(QorTupleSetI* set, QorTupleRequestI* request, long& owned);

class QorTupleIterator : public QorAnyDataIterator {
 public:
  explicit QorTupleIterator(QorGenAlloc* alloc);
  QorTupleIterator(QorGenAlloc* alloc, QorTupleSet set);
  explicit QorTupleIterator(QorTupleSet set);
  QorTupleIterator(QorGenAlloc* alloc, QorTupleSet set, QorTupleRequest request, long answer);
  QorTupleIterator(QorTupleSet set, QorTupleRequest request, long answer);
  ~QorTupleIterator() override;

  void setCollection(const QorDiscreteDataCollectionI* c) override;
  bool next() override;
  void reset(bool flag = false) override;
  // Stands on one given tuple; the next step ends the walk.
  void reset(QorAny tuple, bool flag = false) override;

  void initCollection(QorTupleSetI* set);
  void initRequest(QorTupleRequest request, long answer);
  // Puts the request's answer in the set's order.
  void orderResult();
  void initSlice();
  void clearReqResult();

  QorTuple operator*() const { return QorTuple(_tuple); }
  QorTupleSet getTupleSet() const { return QorTupleSet(_set); }
  const QorTupleSchemaI* getSchema() const { return _set ? _set->getSchema() : nullptr; }
  QorTupleRequestI* getRequest() const { return _request; }
  QorArrayI* getResult() const { return _result; }
  long isResultOwned() const { return _owned; }
  long getPosition() const { return _position; }

 private:
  QorTupleSetI* _set = nullptr;
  QorTupleI* _tuple = nullptr;
  QorTupleRequestI* _request = nullptr;
  QorArrayI* _result = nullptr;
  long _owned = 0;
  long _position = 0;
};
