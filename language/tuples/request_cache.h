// Answer caches of tuple requests and the multi-key tables behind them: a
// repeated question (the same request shape, the same path values) costs one
// hash probe. Tables belong to the tuple set and are shared by the requests
// of one shape; caches belong to their request.
#pragma once

#include <type_traits>

#include "language/arrays/tuple_cells.h"
#include "language/tuples/key_hash.h"
#include "modelling/collections/collection.h"
#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/env/hash.h"

class QorTupleRequestI;

// ---- tables keyed by key vectors (or tuple cells) ----

// A table over key vectors of T values, 31 buckets to start, in the
// environment's general allocator; V is a row array or one row.
template <class T, class V>
class QorMultiKeyHashTable : public QorEnvHashTable<T**, V> {
 public:
  QorMultiKeyHashTable(QorEnv env, QorInt arity, long (*hash)(T**, long), long (*comp)(T**, T**))
      : QorEnvHashTable<T**, V>(env.getImpl()->getGeneralAllocator(), 31, hash, comp), _arity(arity) {}
  QorInt getArity() const { return _arity; }

 protected:
  // Row arrays belong to the table.
  void deleteRowArrays() {
    for (typename QorEnvHashTable<T**, V>::Iterator it(*this); it.ok(); ++it)
      if constexpr (std::is_pointer_v<V>) delete it.getValue();
  }
  QorInt _arity;
};

#define QOR_MULTI_KEY_TABLE(X, T, V, Ends)                                \
  class X : public QorMultiKeyHashTable<T, V> {                           \
   public:                                                                \
    using QorMultiKeyHashTable<T, V>::QorMultiKeyHashTable;               \
    ~X() override { Ends; }                                               \
  };
QOR_MULTI_KEY_TABLE(QorMultipleIntHashTable, long, QorArrayI*, deleteRowArrays())
QOR_MULTI_KEY_TABLE(QorMultipleNumHashTable, double, QorArrayI*, deleteRowArrays())
QOR_MULTI_KEY_TABLE(QorMultipleAnyHashTable, void*, QorArrayI*, deleteRowArrays())
QOR_MULTI_KEY_TABLE(QorMultipleUnaryIntHashTable, long, long, )
QOR_MULTI_KEY_TABLE(QorMultipleUnaryNumHashTable, double, long, )
QOR_MULTI_KEY_TABLE(QorMultipleUnaryAnyHashTable, void*, long, )
#undef QOR_MULTI_KEY_TABLE

// Tuple-cell keys of mixed kinds; the table owns its key cell arrays (and
// the row arrays, for the multi-row one).
class QorQueryDataTableHash : public QorEnvHashTable<QorTupleCellArrayI*, QorArrayI*> {
 public:
  QorQueryDataTableHash(QorEnv env, QorInt buckets);
  ~QorQueryDataTableHash() override;
};

class QorQueryUnaryDataTableHash : public QorEnvHashTable<QorTupleCellArrayI*, long> {
 public:
  QorQueryUnaryDataTableHash(QorEnv env, QorInt buckets);
  ~QorQueryUnaryDataTableHash() override;
};

// ---- caches ----

// Multi-row answers: the rows stored for the request's current values.
class QorTupleRequestCacheI : public QorEnvObjectI {
 public:
  QorTupleRequestCacheI(QorEnv env, QorCacheGenAlloc* alloc);
  ~QorTupleRequestCacheI() override;
  // The stored rows (the table's; an entry without rows answers the empty
  // array), or null when nothing is stored for the current values.
  virtual QorArrayI* execute() = 0;
  // Stores under a copy of the current values; false (the caller keeps the
  // rows) when an entry for them exists.
  virtual bool store(QorArrayI* rows) = 0;
  // The shared table, as an identity.
  const void* getTable() const { return _tableId; }

 protected:
  QorIntArray _empty;
  QorCacheGenAlloc* _alloc;
  const void* _tableId = nullptr;
};

// One-row answers.
class QorTupleRequestUnaryCacheI : public QorEnvObjectI {
 public:
  QorTupleRequestUnaryCacheI(QorEnv env, QorCacheGenAlloc* alloc) : QorEnvObjectI(env.getImpl()), _alloc(alloc) {}
  // The stored row for the current values, or -1.
  virtual QorInt execute() = 0;
  virtual bool store(QorInt row) = 0;
  const void* getTable() const { return _tableId; }

 protected:
  QorCacheGenAlloc* _alloc;
  const void* _tableId = nullptr;
};

// Integer, float and object caches read the current values through the key
// vector (n slots, or n + 1 from 33 paths on, slot 0 then pointing at n) and
// copy them only to store an answer. Base is one of the two cache bases,
// Answer its answer type.
template <class T, class Table, class Base, class Answer>
class QorWordRequestCache : public Base {
 public:
  QorWordRequestCache(QorEnv env, QorCacheGenAlloc* alloc, QorInt arity, T** keys, Table* table, bool anyArity)
      : Base(env, alloc), _arity(arity), _keys(keys), _table(table), _width(anyArity ? arity + 1 : arity) {
    this->_tableId = table;
  }
  Answer execute() override;
  bool store(Answer answer) override;
  QorInt getArity() const { return _arity; }
  T** getKeys() const { return _keys; }

 protected:
  QorInt _arity;
  T** _keys;
  Table* _table;
  long _width;
};

#define QOR_WORD_CACHE(X, T, Table, Base, Answer, AnyArity)                                      \
  class X : public QorWordRequestCache<T, Table, Base, Answer> {                                 \
   public:                                                                                       \
    X(QorEnv env, QorCacheGenAlloc* alloc, QorInt arity, T** keys, Table* table)                 \
        : QorWordRequestCache<T, Table, Base, Answer>(env, alloc, arity, keys, table, AnyArity) {} \
  };
QOR_WORD_CACHE(QorSimplifiedNaryIntCacheI, long, QorMultipleIntHashTable, QorTupleRequestCacheI, QorArrayI*, false)
QOR_WORD_CACHE(QorNaryIntCacheI, long, QorMultipleIntHashTable, QorTupleRequestCacheI, QorArrayI*, true)
QOR_WORD_CACHE(QorSimplifiedNaryNumCacheI, double, QorMultipleNumHashTable, QorTupleRequestCacheI, QorArrayI*, false)
QOR_WORD_CACHE(QorNaryNumCacheI, double, QorMultipleNumHashTable, QorTupleRequestCacheI, QorArrayI*, true)
QOR_WORD_CACHE(QorSimplifiedNaryAnyCacheI, void*, QorMultipleAnyHashTable, QorTupleRequestCacheI, QorArrayI*, false)
QOR_WORD_CACHE(QorNaryAnyCacheI, void*, QorMultipleAnyHashTable, QorTupleRequestCacheI, QorArrayI*, true)
QOR_WORD_CACHE(QorSimplifiedNaryIntUnaryCacheI, long, QorMultipleUnaryIntHashTable, QorTupleRequestUnaryCacheI, QorInt, false)
QOR_WORD_CACHE(QorNaryIntUnaryCacheI, long, QorMultipleUnaryIntHashTable, QorTupleRequestUnaryCacheI, QorInt, true)
QOR_WORD_CACHE(QorSimplifiedNaryNumUnaryCacheI, double, QorMultipleUnaryNumHashTable, QorTupleRequestUnaryCacheI, QorInt, false)
QOR_WORD_CACHE(QorNaryNumUnaryCacheI, double, QorMultipleUnaryNumHashTable, QorTupleRequestUnaryCacheI, QorInt, true)
QOR_WORD_CACHE(QorSimplifiedNaryAnyUnaryCacheI, void*, QorMultipleUnaryAnyHashTable, QorTupleRequestUnaryCacheI, QorInt, false)
QOR_WORD_CACHE(QorNaryAnyUnaryCacheI, void*, QorMultipleUnaryAnyHashTable, QorTupleRequestUnaryCacheI, QorInt, true)
#undef QOR_WORD_CACHE

// Mixed kinds: the current cells of the request's paths, copied into the
// cache's own key cells for a lookup, into a new cell array to store.
template <class Table, class Base, class Answer>
class QorCellRequestCache : public Base {
 public:
  QorCellRequestCache(QorEnv env, QorCacheGenAlloc* alloc, QorTupleRequestI* request, Table* table);
  ~QorCellRequestCache() override;
  Answer execute() override;
  bool store(Answer answer) override;
  // The cache's own key cells, refreshed from the paths.
  QorTupleCellArrayI* getOrMakeKeys();
  // A new cell array of the current cells; the caller owns it.
  QorTupleCellArrayI* makeKeys() const;

 protected:
  void fill(QorTupleCellArrayI* cells) const;
  QorTupleRequestI* _request;
  QorTupleCellArrayI* _keys;
  Table* _table;
};

class QorNaryCellCacheI : public QorCellRequestCache<QorQueryDataTableHash, QorTupleRequestCacheI, QorArrayI*> {
 public:
  using QorCellRequestCache::QorCellRequestCache;
};
class QorNaryCellUnaryCacheI
    : public QorCellRequestCache<QorQueryUnaryDataTableHash, QorTupleRequestUnaryCacheI, QorInt> {
 public:
  using QorCellRequestCache::QorCellRequestCache;
};
