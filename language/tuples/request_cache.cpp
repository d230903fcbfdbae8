#include "language/tuples/request_cache.h"

#include <cstring>

#include "language/tuples/query.h"
#include "language/tuples/tupleset.h"

// ---- tables

QorQueryDataTableHash::QorQueryDataTableHash(QorEnv env, QorInt buckets)
    : QorEnvHashTable(env.getImpl()->getGeneralAllocator(), buckets, &QorMixedTupleCellsNoCollectionHashFunction,
                      &QorMixedTupleCellsNoCollectionCompFunction) {}

QorQueryDataTableHash::~QorQueryDataTableHash() {
  for (Iterator it(*this); it.ok(); ++it) {
    delete it.getKey();
    delete it.getValue();
  }
}

QorQueryUnaryDataTableHash::QorQueryUnaryDataTableHash(QorEnv env, QorInt buckets)
    : QorEnvHashTable(env.getImpl()->getGeneralAllocator(), buckets, &QorMixedTupleCellsNoCollectionHashFunction,
                      &QorMixedTupleCellsNoCollectionCompFunction) {}

QorQueryUnaryDataTableHash::~QorQueryUnaryDataTableHash() {
  for (Iterator it(*this); it.ok(); ++it) delete it.getKey();
}

// ---- cache bases

QorTupleRequestCacheI::QorTupleRequestCacheI(QorEnv env, QorCacheGenAlloc* alloc)
    : QorEnvObjectI(env.getImpl()), _empty(env, 0), _alloc(alloc) {}

QorTupleRequestCacheI::~QorTupleRequestCacheI() { _empty.end(); }

namespace {
QorArrayI* answerOf(QorArrayI* rows, const QorIntArray& empty) { return rows ? rows : empty.getImpl(); }
QorInt answerOf(QorInt row, const QorIntArray&) { return row; }
QorArrayI* missing(QorArrayI*) { return nullptr; }
QorInt missing(QorInt) { return -1; }
}  // namespace

// ---- word caches

template <class T, class Table, class Base, class Answer>
Answer QorWordRequestCache<T, Table, Base, Answer>::execute() {
  auto* e = _table->lookup(_keys);
  if (!e) return missing(Answer());
  if constexpr (std::is_pointer_v<Answer>) return answerOf(e->value, this->_empty);
  else return e->value;
}

// The copy's words and its pointer vector come from the set's cache
// allocator, which releases them all at once when the set changes.
template <class T, class Table, class Base, class Answer>
bool QorWordRequestCache<T, Table, Base, Answer>::store(Answer answer) {
  const size_t words = static_cast<size_t>(_width) * 8;
  auto* block = static_cast<unsigned char*>(this->_alloc->alloc(words));
  auto** copy = static_cast<T**>(this->_alloc->alloc(static_cast<size_t>(_width) * sizeof(T*)));
  for (long j = 0; j < _width; ++j) {
    std::memcpy(block + 8 * j, _keys[j], 8);
    copy[j] = reinterpret_cast<T*>(block + 8 * j);
  }
  if (_table->lookup(copy)) {
    this->_alloc->free(copy, static_cast<size_t>(_width) * sizeof(T*));
    this->_alloc->free(block, words);
    return false;
  }
  _table->addWithoutCheck(copy, answer);
  return true;
}

template class QorWordRequestCache<long, QorMultipleIntHashTable, QorTupleRequestCacheI, QorArrayI*>;
template class QorWordRequestCache<double, QorMultipleNumHashTable, QorTupleRequestCacheI, QorArrayI*>;
template class QorWordRequestCache<void*, QorMultipleAnyHashTable, QorTupleRequestCacheI, QorArrayI*>;
template class QorWordRequestCache<long, QorMultipleUnaryIntHashTable, QorTupleRequestUnaryCacheI, QorInt>;
template class QorWordRequestCache<double, QorMultipleUnaryNumHashTable, QorTupleRequestUnaryCacheI, QorInt>;
template class QorWordRequestCache<void*, QorMultipleUnaryAnyHashTable, QorTupleRequestUnaryCacheI, QorInt>;

// ---- cell caches

template <class Table, class Base, class Answer>
QorCellRequestCache<Table, Base, Answer>::QorCellRequestCache(QorEnv env, QorCacheGenAlloc* alloc,
                                                              QorTupleRequestI* request, Table* table)
    : Base(env, alloc), _request(request), _keys(nullptr), _table(table) {
  this->_tableId = table;
  _keys = new (env.getImpl()->getGeneralAllocator())
      QorTupleCellArrayI(QorMemoryManager(env.getImpl()->getGeneralAllocator()), request->getSize());
}

template <class Table, class Base, class Answer>
QorCellRequestCache<Table, Base, Answer>::~QorCellRequestCache() {
  delete _keys;
}

template <class Table, class Base, class Answer>
void QorCellRequestCache<Table, Base, Answer>::fill(QorTupleCellArrayI* cells) const {
  for (long i = 0, n = _request->getSize(); i < n; ++i) {
    if (i >= cells->getSize())
      throw QorWrongUsage(
          "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index superior to size of "
          "array");
    const QorTupleCellArrayI::Cell& cell = _request->getPath(i)->getCell();
    (*cells)[i].type = cell.type;
    (*cells)[i].value = cell.value;
  }
}

template <class Table, class Base, class Answer>
QorTupleCellArrayI* QorCellRequestCache<Table, Base, Answer>::getOrMakeKeys() {
  fill(_keys);
  return _keys;
}

template <class Table, class Base, class Answer>
QorTupleCellArrayI* QorCellRequestCache<Table, Base, Answer>::makeKeys() const {
  QorGenAlloc* general = this->getEnv()->getGeneralAllocator();
  auto* cells = new (general) QorTupleCellArrayI(QorMemoryManager(general), _request->getSize());
  try {
    fill(cells);
  } catch (...) {
    delete cells;
    throw;
  }
  return cells;
}

template <class Table, class Base, class Answer>
Answer QorCellRequestCache<Table, Base, Answer>::execute() {
  auto* e = _table->lookup(getOrMakeKeys());
  if (!e) return missing(Answer());
  if constexpr (std::is_pointer_v<Answer>) return answerOf(e->value, this->_empty);
  else return e->value;
}

template <class Table, class Base, class Answer>
bool QorCellRequestCache<Table, Base, Answer>::store(Answer answer) {
  QorTupleCellArrayI* cells = makeKeys();
  if (_table->lookup(cells)) {
    delete cells;
    return false;
  }
  _table->addWithoutCheck(cells, answer);
  return true;
}

template class QorCellRequestCache<QorQueryDataTableHash, QorTupleRequestCacheI, QorArrayI*>;
template class QorCellRequestCache<QorQueryUnaryDataTableHash, QorTupleRequestUnaryCacheI, QorInt>;
