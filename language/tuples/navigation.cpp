#include "language/tuples/navigation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "language/tuples/schema.h"
#include "modelling/objects/typed_value.h"
#include "language/tuples/tuple_object.h"
#include "modelling/collections/sorted_set.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

// ---- navigation -------------------------------------------------------------------------------

namespace {

QorTuple tupleAt(const QorTupleSetI* set, long index) {
  auto* s = const_cast<QorTupleSetI*>(set);
  return QorTuple(new (s->getEnv()) QorTupleI(s->getEnv(), s, index));
}

long indexOf(const QorTupleSetI* set, QorTuple t, const char* notFound) {
  long i = t.getImpl() ? set->getIndex(t) : -1;
  if (i < 0) throw QorWrongUsage(notFound);
  return i;
}

QorTuple boundedStep(const QorTupleSetI* set, QorTuple t, long n, const char* notFound, const char* outOfBound) {
  long j = indexOf(set, t, notFound) + n;
  if (j < 0 || j >= set->getSize()) throw QorWrongUsage(outOfBound);
  return tupleAt(set, j);
}

QorTuple circularStep(const QorTupleSetI* set, QorTuple t, long n, const char* notFound) {
  long i = indexOf(set, t, notFound);
  long size = set->getSize();
  long j = (i + n % size) % size;
  if (j < 0) j += size;
  return tupleAt(set, j);
}

}  // namespace

QorTuple QorTupleSetMakeFirst(const QorTupleSetI* set) {
  if (set->getSize() == 0) throw QorFirstLastElementNotFoundException(true);
  return tupleAt(set, 0);
}

QorTuple QorTupleSetMakeLast(const QorTupleSetI* set) {
  if (set->getSize() == 0) throw QorFirstLastElementNotFoundException(false);
  return tupleAt(set, set->getSize() - 1);
}

QorTuple QorTupleSetMakeNext(const QorTupleSetI* set, QorTuple t, long n) {
  return boundedStep(set, t, n, "QorTupleSetI::getNext: tuple not found", "QorTupleSetI::getNext: out of bound operation");
}

QorTuple QorTupleSetMakePrevious(const QorTupleSetI* set, QorTuple t, long n) {
  return boundedStep(set, t, -n, "QorTupleSetI::getPrevious: tuple not found",
                     "QorTupleSetI::getPrevious: out of bound operation");
}

QorTuple QorTupleSetMakeNextC(const QorTupleSetI* set, QorTuple t, long n) {
  return circularStep(set, t, n, "QorTupleSetI::getNextC: tuple not found");
}

QorTuple QorTupleSetMakePreviousC(const QorTupleSetI* set, QorTuple t, long n) {
  return circularStep(set, t, -(n % (set->getSize() ? set->getSize() : 1)), "QorTupleSetI::getPreviousC: tuple not found");
}

namespace {
const QorTupleSetI* checkedSet(QorTupleSet set) {
  if (!set.getImpl()) throw QorEmptyHandleException("QorTupleSet: Using empty handle");
  return set.getImpl();
}
}  // namespace

QorTupleSet QorAdvCollectionHelper::asTupleSet(QorDiscreteDataCollection collection) {
  QorDiscreteDataCollectionI* impl = collection.getImpl();
  if (!impl->isTupleSet() || !impl->isType(QorTupleSetI::GetTypeInfo()))
    throw QorWrongUsage("Collection is not of the correct type");
  return QorTupleSet(static_cast<QorTupleSetI*>(impl));
}

QorTuple QorFirst(QorTupleSet set) { return QorTupleSetMakeFirst(checkedSet(set)); }
QorTuple QorLast(QorTupleSet set) { return QorTupleSetMakeLast(checkedSet(set)); }
QorTuple QorNext(QorTupleSet set, QorTuple t, long n) { return QorTupleSetMakeNext(checkedSet(set), t, n); }
QorTuple QorPrevious(QorTupleSet set, QorTuple t, long n) { return QorTupleSetMakePrevious(checkedSet(set), t, n); }
QorTuple QorNextC(QorTupleSet set, QorTuple t, long n) { return QorTupleSetMakeNextC(checkedSet(set), t, n); }
QorTuple QorPreviousC(QorTupleSet set, QorTuple t, long n) { return QorTupleSetMakePreviousC(checkedSet(set), t, n); }

long QorTupleSetGetMapItemIndex(const QorTupleSetI* set, QorObjectBase item) {
  uint32_t kind = item.getType();
  if (kind & QorObjectBase::TuplePattern) {
    if (kind != QorObjectBase::TuplePattern) throw QorWrongUsage("ASSERT FAILED: QorMap::get/set Non const TuplePattern");
    auto* s = const_cast<QorTupleSetI*>(set);
    long i = s->getIndex(static_cast<QorTuplePatternI*>(item.getPointer()));
    return i < 0 ? i : s->getTupleIndexFromAbsoluteIndex(i);
  }
  if (kind & QorObjectBase::Tuple) {
    if (kind != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
    return set->getIndex(static_cast<const QorTupleI*>(item.getPointer()));
  }
  return set->getIndex(static_cast<QorAny>(item.getPointer()));
}

QorInt QorTupleSetI::getMapItemIndex(const QorObjectBase& cell) const { return QorTupleSetGetMapItemIndex(this, cell); }

// ---- answering requests --------------------------------------------------------------------------

namespace {

QorIntArray emptyAnswer(const QorTupleSetI* set, long& owned) {
  owned = 0;
  return set->getSchema()->getEmptyAnswer();
}

void dropIfOwned(QorIntArray a, long owned) {
  if (owned && a.getImpl()) delete a.getImpl();
}

// Rows in both ascending arrays, ascending.
QorIntArray intersect(QorEnvI* env, QorIntArray a, QorIntArray b) {
  QorIntArray result(QorEnv(env), 0);
  long i = 0, j = 0, na = a.getSize(), nb = b.getSize();
  while (i < na && j < nb) {
    long x = a[i], y = b[j];
    if (x < y)
      ++i;
    else if (y < x)
      ++j;
    else {
      result.add(x);
      ++i;
      ++j;
    }
  }
  return result;
}

}  // namespace

QorIntArray QorTupleSetMakeTheQuery(QorTupleSetI* set, QorTupleRequestI* request, long& owned) {
  long n = request->getSize();
  if (n == 0) throw QorWrongUsage("bad slicing");
  if (n == 1) {
    owned = 0;
    QorIntArray a = set->select(request->getPath(0), owned);
    return a.getImpl() ? a : emptyAnswer(set, owned);
  }
  long ownedA = 0, ownedB = 0;
  QorIntArray a = set->select(request->getPath(0), ownedA);
  if (!a.getImpl()) return emptyAnswer(set, owned);
  if (a.getSize() == 0) {
    owned = ownedA;
    return a;
  }
  QorIntArray b = QorTupleSetMakeTheQuery(set, request->getOrMakeSubRequest(), ownedB);
  if (!b.getImpl()) {
    dropIfOwned(a, ownedA);
    return emptyAnswer(set, owned);
  }
  if (b.getSize() == 0) {
    dropIfOwned(a, ownedA);
    owned = ownedB;
    return b;
  }
  QorIntArray result = intersect(set->getEnv(), a, b);
  dropIfOwned(a, ownedA);
  dropIfOwned(b, ownedB);
  owned = 1;
  return result;
}

QorIntArray QorTupleSetSelect(QorTupleSetI* set, QorTupleRequestI* request, long& owned) {
  request->checkRequest();
  long n = request->getSize();
  if (n == 0) throw QorWrongUsage("bad slicing");
  if (n == 1 || !QorTupleRequestI::HasSlicingCache(set->getEnv()))
    return QorTupleSetMakeTheQuery(set, request, owned);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (QorTupleRequestUnaryCacheI* unary = request->getUnaryCache()) {
      long row = unary->execute();
      if (row >= 0) {
        owned = 1;
        return QorIntArray(QorEnv(set->getEnv()), 1, row);
      }
    }
    if (QorTupleRequestCacheI* nary = request->getNaryCache()) {
      if (QorArrayI* rows = nary->execute()) {
        owned = 0;
        return QorIntArray(rows);
      }
    }
    if (attempt == 0) {
      if (request->isSubTupleRequest()) return QorTupleSetMakeTheQuery(set, request, owned);
      if (!request->getNaryCache()) request->buildCache(set->getAllocator());
      if (!request->getNaryCache()) return QorTupleSetMakeTheQuery(set, request, owned);
    }
  }
  long computedOwned = 0;
  QorIntArray answer = QorTupleSetMakeTheQuery(set, request, computedOwned);
  if (answer.getSize() == 0) {
    dropIfOwned(answer, computedOwned);
    return emptyAnswer(set, owned);
  }
  if (!computedOwned) answer = QorIntArray(new (set->getEnv()) QorArrayI(set->getEnv(), answer.getImpl()));
  bool single = answer.getSize() == 1;
  if (request->storeCache(answer))
    owned = single ? 1 : 0;
  else
    owned = 1;
  return answer;
}

// ---- iterator -------------------------------------------------------------------------------------

QorTupleIterator::QorTupleIterator(QorGenAlloc* alloc) : QorAnyDataIterator(alloc, nullptr) {}

QorTupleIterator::QorTupleIterator(QorGenAlloc* alloc, QorTupleSet set)
    : QorAnyDataIterator(alloc, set.getImpl()), _set(set.getImpl()) {
  if (_set) _tuple = new (_set->getEnv()) QorTupleI(_set->getEnv(), _set, 0);
  reset();
}

QorTupleIterator::QorTupleIterator(QorTupleSet set) : QorAnyDataIterator(set.getImpl()), _set(set.getImpl()) {
  if (_set) _tuple = new (_set->getEnv()) QorTupleI(_set->getEnv(), _set, 0);
  reset();
}

QorTupleIterator::QorTupleIterator(QorGenAlloc* alloc, QorTupleSet set, QorTupleRequest request, long answer)
    : QorAnyDataIterator(alloc, set.getImpl()), _set(set.getImpl()) {
  if (_set) _tuple = new (_set->getEnv()) QorTupleI(_set->getEnv(), _set, 0);
  initRequest(request, answer);
}

QorTupleIterator::QorTupleIterator(QorTupleSet set, QorTupleRequest request, long answer)
    : QorAnyDataIterator(set.getImpl()), _set(set.getImpl()) {
  if (_set) _tuple = new (_set->getEnv()) QorTupleI(_set->getEnv(), _set, 0);
  initRequest(request, answer);
}

// An owned answer goes with the iterator (no leak when users forget clearReqResult).
QorTupleIterator::~QorTupleIterator() {
  clearReqResult();
  delete _tuple;
  _tuple = nullptr;
}

void QorTupleIterator::setCollection(const QorDiscreteDataCollectionI* c) {
  QorAnyDataIterator::setCollection(c);
  initCollection(static_cast<QorTupleSetI*>(const_cast<QorDiscreteDataCollectionI*>(c)));
}

void QorTupleIterator::initCollection(QorTupleSetI* set) {
  _set = set;
  if (!set) return;
  if (_request) {
    if (!QorTupleCollectionIsSelectIndexEnabled(set)) QorTupleCollectionEnableSelectIndexes(set);
    _request->setCollection(set);
  }
  if (_tuple) {
    if (_tuple->getCollection() != set) _tuple->setCollection(set, 1);
    _tuple->setIndex(0);
  } else {
    _tuple = new (set->getEnv()) QorTupleI(set->getEnv(), set, set->getTupleIndexFromAbsoluteIndex(0));
  }
}

void QorTupleIterator::initRequest(QorTupleRequest request, long answer) {
  if (request.getImpl() == _request) return;
  clearReqResult();
  _request = request.getImpl();
  if (_request && _set && _request->getTupleSet() != _set) _request->setCollection(_set);
  if (answer && _request && _set) {
    _request->checkRequest();
    QorIntArray r = QorTupleSetSelect(_set, _request, _owned);
    _result = r.getImpl();
    orderResult();
  }
}

// The answer of a request lists rows; a sorted set is walked in its own order,
// which is not its rows'.
void QorTupleIterator::orderResult() {
  if (!_result || !_set || !(_set->isSortedAsc() || _set->isSortedDesc())) return;
  QorIntArray rows(_result);
  const long n = rows.getSize();
  std::vector<std::pair<long, long>> byPosition;
  byPosition.reserve((size_t)n);
  bool ordered = true;
  for (long i = 0; i < n; ++i) {
    byPosition.emplace_back(_set->getTupleIndexFromAbsoluteIndex(rows[i]), rows[i]);
    if (i > 0 && byPosition[(size_t)i].first < byPosition[(size_t)i - 1].first) ordered = false;
  }
  if (ordered) return;
  std::sort(byPosition.begin(), byPosition.end());
  QorEnvI* env = _set->getEnv();
  auto* copy = new (env) QorArrayI(env, 0, sizeof(long));
  for (const auto& entry : byPosition) copy->add<long>(entry.second);
  clearReqResult();
  _result = copy;
  _owned = 1;
}

void QorTupleIterator::initSlice() {
  clearReqResult();
  _request->checkRequest();
  _owned = 0;
  QorIntArray r = QorTupleSetSelect(_set, _request, _owned);
  _result = r.getImpl();
  orderResult();
  r = QorIntArray(_result);
  if (_result) {
    ok = r.getSize() > 0;
    if (ok) _tuple->setIndex(_set->getTupleIndexFromAbsoluteIndex(r[0]));
  } else {
    _tuple->setIndex(-1);
    ok = 0;
  }
}

void QorTupleIterator::reset(bool) {
  if (!_set) {
    ok = 0;
    return;
  }
  _tuple->setIndex(0);
  _position = 0;
  if (_request) {
    initSlice();
  } else {
    clearReqResult();
    ok = _set->getSize() > 0;
    if (!ok) _tuple->setIndex(-1);
  }
  current = _tuple;
}

bool QorTupleIterator::next() {
  ++_position;
  if (_request) {
    QorIntArray r(_result);
    if (!_result || _position >= r.getSize()) {
      ok = 0;
      return false;
    }
    ok = 1;
    _tuple->setIndex(_set->getTupleIndexFromAbsoluteIndex(r[_position]));
    return true;
  }
  ok = _set && _position < _set->getSize();
  if (!ok) return false;
  _tuple->setIndex(_position);
  return true;
}

void QorTupleIterator::reset(QorAny tuple, bool) {
  auto* t = static_cast<QorTupleI*>(tuple);
  if (_tuple && t) _tuple->setIndex(t->getIndex());
  _position = _set ? _set->getSize() : 0;
  clearReqResult();
  ok = 1;
  current = _tuple;
}

void QorTupleIterator::clearReqResult() {
  if (_owned && _result) delete _result;
  _result = nullptr;
  _owned = 0;
}
