// Tuple requests (queries on one tuple set by column values), their
// signatures and answer caches, and the change notification of tuple sets
// that keeps key hashes and cached answers in step with the rows.
#pragma once

#include <iosfwd>

#include "language/tuples/request_cache.h"
#include "language/tuples/tuple_cells.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/notifier.h"
#include "modelling/env/arrays.h"
#include "modelling/env/hash.h"

class QorTupleSetI;
class QorTupleSet;
class QorTupleCollectionI;
class QorTupleSchemaI;
class QorTupleRequestI;
class QorTupleCollectionChangeNotifierI;
class QorCacheGenAlloc;
class QorIntCollectionI;
class QorNumCollectionI;
class QorAnyCollectionI;
class QorSymbol;

// ---- change notification -------------------------------------------------------------

class QorAbstractTupleChangeListenerI : public QorDataChangeListenerI {
  QOR_RTTI_DECL(QorAbstractTupleChangeListenerI, QorDataChangeListenerI)
 public:
  explicit QorAbstractTupleChangeListenerI(QorEnvI* env) : QorDataChangeListenerI(env) {}
  void change() const override = 0;
  virtual void changeTuple(long row, QorTupleCellArray oldCells) const = 0;
  virtual void addTuple(long row) const = 0;
  virtual void removeTuple(long row) const = 0;
  virtual void removeCollection(QorTupleCollectionI* collection) const = 0;
  // True for the set's own listener, whose removeCollection does nothing.
  virtual bool isSetListener() const { return false; }
};

// The set's own listener: keeps its key hash in step with rewritten rows and
// drops its cached answers on every change.
class QorTupleSetChangeListenerI : public QorAbstractTupleChangeListenerI {
  QOR_RTTI_DECL(QorTupleSetChangeListenerI, QorAbstractTupleChangeListenerI)
 public:
  QorTupleSetChangeListenerI(QorEnvI* env, QorTupleSetI* set) : QorAbstractTupleChangeListenerI(env), _set(set) {}
  // Unregisters from the set's notifier.
  ~QorTupleSetChangeListenerI() override;
  void change() const override;
  void changeTuple(long row, QorTupleCellArray oldCells) const override;
  void addTuple(long) const override { change(); }
  void removeTuple(long) const override { change(); }
  void removeCollection(QorTupleCollectionI*) const override {}
  bool isSetListener() const override { return true; }
  QorTupleSetI* getSet() const { return _set; }
  void detach() { _set = nullptr; }
  void setNotifier(QorTupleCollectionChangeNotifierI* n) { _notifier = n; }

 private:
  QorTupleSetI* _set;
  QorTupleCollectionChangeNotifierI* _notifier = nullptr;
};

// One per request that built answer caches; registers itself with the set.
class QorTupleRequestChangeListenerI : public QorAbstractTupleChangeListenerI {
  QOR_RTTI_DECL(QorTupleRequestChangeListenerI, QorAbstractTupleChangeListenerI)
 public:
  QorTupleRequestChangeListenerI(QorEnvI* env, QorTupleRequestI* request);
  ~QorTupleRequestChangeListenerI() override;
  void change() const override;
  void changeTuple(long, QorTupleCellArray) const override { change(); }
  void addTuple(long) const override { change(); }
  void removeTuple(long) const override { change(); }
  void removeCollection(QorTupleCollectionI* collection) const override;
  QorTupleRequestI* getRequest() const { return _request; }
  QorTupleSetI* getRegisteredSet() const { return _registeredSet; }

 private:
  QorTupleRequestI* _request;
  QorTupleSetI* _registeredSet;
};

class QorTupleSetRegistries;

class QorTupleCollectionChangeNotifierI : public QorDataChangeNotifierI, public QorTupleChangeSinkI {
  QOR_RTTI_DECL(QorTupleCollectionChangeNotifierI, QorDataChangeNotifierI)
 public:
  QorTupleCollectionChangeNotifierI(QorEnvI* env, QorTupleSetI* set) : QorDataChangeNotifierI(env), _set(set) {}
  ~QorTupleCollectionChangeNotifierI() override;
  void registerListener(QorAbstractTupleChangeListenerI* listener);
  void unregisterListener(QorAbstractTupleChangeListenerI* listener);
  // Every listener, the most recently registered first.
  void change() const override;
  void changeTuple(long row, QorTupleCellArray oldCells) const;
  void addTuple(long row) const;
  void removeTuple(long row) const;
  // Skips the set's own listener.
  void removeCollection(QorTupleCollectionI* collection) const;
  QorTupleSetI* getTupleSet() const { return _set; }
  long getListenerCount() const;
  QorTupleSetRegistries* getRegistries() const { return _registries; }
  QorTupleSetRegistries* getOrMakeRegistries();
  void deleteRegistries();

  // What the collection tells its sink.
  void addTuple(long row) override { static_cast<const QorTupleCollectionChangeNotifierI*>(this)->addTuple(row); }
  void changeTuple(long row, QorTupleCellArray oldKey) override {
    static_cast<const QorTupleCollectionChangeNotifierI*>(this)->changeTuple(row, oldKey);
  }
  void removeTuple(long row) override {
    static_cast<const QorTupleCollectionChangeNotifierI*>(this)->removeTuple(row);
  }
  void change() override { static_cast<const QorTupleCollectionChangeNotifierI*>(this)->change(); }
  // The collection goes away: the notifier goes with it.
  void removeCollection(QorTupleCollectionI* c) override;

 private:
  // Our own list (the base's is private): listeners are told newest first.
  struct Node {
    QorAbstractTupleChangeListenerI* listener;
    Node* next;
  };
  template <class F>
  void forEach(F f) const;
  QorTupleSetI* _set;
  Node* _head = nullptr;
  QorTupleSetRegistries* _registries = nullptr;
};

// ---- request signatures and answer caches ---------------------------------------------------

class QorFixedReqTypeArrayI : public QorEnvObjectI {
 public:
  QorFixedReqTypeArrayI(QorEnvI* env, long count);
  ~QorFixedReqTypeArrayI() override;
  long getSize() const { return _count; }
  int& operator[](long i) const { return _types[i]; }

 private:
  long _count;
  int* _types;
};

// The shape of a request: the absolute column and the request type of each path.
class QorRequestSignatureI : public QorEnvObjectI {
 public:
  explicit QorRequestSignatureI(QorTupleRequestI* request);
  ~QorRequestSignatureI() override;
  bool equal(const QorRequestSignatureI* other) const;
  long getSize() const { return _count; }
  long getColumn(long i) const { return _columns[i]; }
  int getRequestType(long i) const { return (*_types)[i]; }

 private:
  long _count;
  long* _columns;
  QorFixedReqTypeArrayI* _types;
};

long QorVBHashFunction(QorRequestSignatureI* s, long buckets);
long QorVBCompFunction(QorRequestSignatureI* a, QorRequestSignatureI* b);

// Signature -> answer table registry of a tuple set (31 buckets to start).
class QorVBHash : public QorEnvHashTable<QorRequestSignatureI*, QorMemoryManagerObjectI*> {
 public:
  explicit QorVBHash(QorGenAlloc* alloc, long n = 31)
      : QorEnvHashTable<QorRequestSignatureI*, QorMemoryManagerObjectI*>(alloc, n, &QorVBHashFunction,
                                                                         &QorVBCompFunction, false) {}
  // Deletes every table, and every signature when deleteKeys is set, then empties.
  void deleteContents(bool deleteKeys);
};

// ---- requests ------------------------------------------------------------------------------

class QorTupleRequestI : public QorEnvObjectI {
 public:
  enum QueryKind { IntQuery = 0, NumQuery = 1, AnyQuery = 2, IntAnyQuery = 3, MixedQuery = 4, UncheckedQuery = 5 };
  typedef QorTuplePath::QorTupleRequestType QorTupleRequestType;

  QorTupleRequestI(QorEnvI* env, QorTupleSetI* set);
  QorTupleRequestI(QorEnvI* env, const QorTupleSchemaI* schema);
  ~QorTupleRequestI() override;
  virtual void display(std::ostream& os) const;

  // --- paths (kept in ascending absolute column order) ---
  QorTuplePath* addWithoutCopy(QorIntArray path, long v, QorTupleRequestType t = QorTuplePath::Equal);
  QorTuplePath* addWithoutCopy(QorIntArray path, double v, QorTupleRequestType t = QorTuplePath::Equal);
  QorTuplePath* addWithoutCopy(QorIntArray path, void* v);
  QorTuplePath* add(QorIntArray path, long v, QorTupleRequestType t = QorTuplePath::Equal);
  QorTuplePath* add(QorIntArray path, double v, QorTupleRequestType t = QorTuplePath::Equal);
  QorTuplePath* add(QorIntArray path, void* v);
  QorTuplePath* add(QorIntArray path, QorIntCollectionI* v);
  QorTuplePath* add(QorIntArray path, QorNumCollectionI* v);
  QorTuplePath* add(QorIntArray path, QorAnyCollectionI* v);
  QorTuplePath* add(QorIntArray path, QorSymbol v);
  QorTuplePath* add(long n, const long* path, long v, QorTupleRequestType t = QorTuplePath::Equal);
  QorTuplePath* add(long n, const long* path, double v, QorTupleRequestType t = QorTuplePath::Equal);
  // A tuple value (exact class QorTupleI) is spread over the leaf paths under path.
  QorTuplePath* add(long n, const long* path, void* v);
  QorTuplePath* add(long n, const long* path, QorSymbol v);
  QorTuplePath* add(long n, const long* path, QorIntCollectionI* v);
  QorTuplePath* add(long n, const long* path, QorNumCollectionI* v);
  QorTuplePath* add(long n, const long* path, QorAnyCollectionI* v);
  // The request's paths for every leaf under prefix, made when missing.
  QorArrayI* addRecursive(const QorTupleSchemaI* schema, long n, const long* prefix);

  long getSize() const;
  QorTuplePathListI** getList() { return &_paths; }
  QorTuplePath* getPath(long i) const { return _paths->get(i); }
  bool contains(long v) const;
  bool contains(double v) const;
  bool contains(void* v) const;
  bool contains(long n, const long* path, long v) const;
  bool contains(long n, const long* path, double v) const;
  bool contains(long n, const long* path, void* v) const;
  bool isIntQuery() const;
  bool isNumQuery() const;
  bool isAnyQuery() const;
  bool isIntAnyQuery() const;
  long getInternalId(QorIntArray path) const;
  long getColumnIndex(const char* name) const;
  QorIntArray makeColumnIndexArray(const char* const* names, long n) const;

  // --- shape ---
  void checkRequest();
  void checkIsFindRequest();
  void checkIsSubTupleRequest();
  void checkContainsAllKeys();
  QorTupleRequestI* getOrMakeSubRequest();
  QorTupleRequestI* getOrMakeKeyRequest();
  QorTupleRequestI* getOrMakeNonKeyRequest() const { return _nonKeyRequest; }
  QueryKind getQueryKind() const { return _kind; }
  int getFindState() const { return _find; }
  int getSubTupleState() const { return _subTuple; }
  int getAllKeysState() const { return _allKeys; }
  bool isFindRequest() const { return _find == 0; }
  bool isSubTupleRequest() const { return _subTuple == 0; }
  bool containsAllKeys() const { return _allKeys == 0; }
  long isSinglePath() const { return _singlePath; }
  long ownsPaths() const { return _ownsPaths; }

  // --- set and caches ---
  const QorTupleSchemaI* getSchema() const { return _schema; }
  QorTupleSetI* getTupleSet() const { return _set; }
  void setCollection(QorTupleSetI* set);
  void forgetCollection();
  void import(const QorTupleRequestI* other);
  void convertTo(QorEnvI* env);
  void buildCache(QorCacheGenAlloc* alloc);
  void buildIntCaches(QorCacheGenAlloc* alloc);
  void buildNumCaches(QorCacheGenAlloc* alloc);
  void buildAnyCaches(QorCacheGenAlloc* alloc);
  void buildCommonCaches(QorCacheGenAlloc* alloc);
  void deleteAllCaches();
  void createSelectIndexes();
  void clearSelectIndexes();
  QorTupleRequestCacheI* getNaryCache() const { return _naryCache; }
  QorTupleRequestUnaryCacheI* getUnaryCache() const { return _unaryCache; }
  QorTupleRequestChangeListenerI* getChangeListener() const { return _listener; }
  // One row goes to the unary cache, more to the n-ary one (which takes the
  // array over); 1 when a cache kept the answer, 0 without caches or when
  // one was already kept for the current values.
  long storeCache(QorIntArray answer);
  void clear();

  // Whether the environment's model evaluator keeps answer caches.
  static bool HasSlicingCache(QorEnvI* env);

 private:
  QorTuplePath* addPath(QorArrayI* path, QorTuplePath::QorTupleCell cell, QorTupleRequestType t);
  QorTuplePath* addTupleValue(long n, const long* prefix, void* v);
  void sort();
  void notifyShapeChange();
  QorTupleRequestI* makeDerived() const;
  // The key vector of the word caches: one pointer per path value (after a
  // slot pointing at the arity from 33 paths on), shared by both caches.
  template <class T, class NaryTable, class UnaryTable, class FixedNary, class AnyNary, class FixedUnary,
            class AnyUnary>
  void buildWordCaches(const char* errorText, long (*hash)(T**, long), long (*comp)(T**, T**));
  void freeCacheKeys();
  const QorTupleSchemaI* requireSchema(const char* text) const;

  QueryKind _kind = UncheckedQuery;
  int _find = -1;
  int _subTuple = -1;
  int _allKeys = -1;
  long _singlePath = 0;
  long _ownsPaths = 1;
  const QorTupleSchemaI* _schema;
  QorTupleSetI* _set;
  QorTupleRequestCacheI* _naryCache = nullptr;
  QorTupleRequestUnaryCacheI* _unaryCache = nullptr;
  void** _cacheKeys = nullptr;
  long _cacheKeySlots = 0;
  long _cacheArity = 0;
  QorTupleRequestI* _subRequest = nullptr;
  QorTupleRequestI* _keyRequest = nullptr;
  QorTupleRequestI* _nonKeyRequest = nullptr;
  QorTupleRequestChangeListenerI* _listener = nullptr;
  QorTuplePathListI* _paths;
};

class QorTupleRequest {
 public:
  QorTupleRequest(QorTupleRequestI* impl = nullptr) : _impl(impl) {}
  QorTupleRequest(const QorEnv& env, QorTupleSet set);
  QorTupleRequestI* getImpl() const { return _impl; }
  void end();

 private:
  QorTupleRequestI* _impl;
};

std::ostream& operator<<(std::ostream& os, const QorTupleRequestI& r);

// ---- what a tuple set keeps for its requests ---------------------------------------------------

// The two registries (signature -> answer table) of one tuple set. They live
// with the set's change notifier, made on demand; the n-ary registry owns its
// tables, the unary one its tables and its signatures.
class QorTupleSetRegistries {
 public:
  explicit QorTupleSetRegistries(QorEnvI* env) : _env(env) {}
  ~QorTupleSetRegistries();
  // The registries of set, made when missing (with the slicing cache on).
  static QorTupleSetRegistries& GetOrMake(QorTupleSetI* set);
  // Null when the set has none.
  static QorTupleSetRegistries* Get(const QorTupleSetI* set);
  // Deletes every table and signature and both registries.
  static void Drop(QorTupleSetI* set);

  void createHashForSelect();
  QorMemoryManagerObjectI* findVB(QorRequestSignatureI* s) const;
  QorMemoryManagerObjectI* findUnaryVB(QorRequestSignatureI* s) const;
  long addVB(QorRequestSignatureI* s, QorMemoryManagerObjectI* table);
  long addUnaryVB(QorRequestSignatureI* s, QorMemoryManagerObjectI* table);
  // Deletes the tables (and unary signatures); the registries stay.
  void clearContents();
  void deleteRegistries();
  QorVBHash* getNary() const { return _nary; }
  QorVBHash* getUnary() const { return _unary; }

 private:
  QorEnvI* _env;
  QorVBHash* _nary = nullptr;
  QorVBHash* _unary = nullptr;
};

// The change notifier of set, made and installed on first need.
QorTupleCollectionChangeNotifierI* QorGetOrMakeChangeNotifier(QorTupleSetI* set);
// Registers the set's own listener (once).
void QorSetTupleSetListeners(QorTupleSetI* set);

// Select indexes (value -> rows tables) of the columns of a collection.
// The flat column at the path's absolute position:
void QorTupleCollectionCreateSelectIndexes(QorTupleCollectionI* collection, QorIntArray path);
// Every column (enabled first), or top-level column i:
void QorTupleCollectionCreateSelectIndexes(QorTupleCollectionI* collection);
void QorTupleCollectionCreateSelectIndexes(QorTupleCollectionI* collection, long i);
// Empties the tables (they stay enabled).
void QorTupleCollectionClearSelectIndexes(QorTupleCollectionI* collection);
// Makes an empty table on every column that has none.
void QorTupleCollectionEnableSelectIndexes(QorTupleCollectionI* collection);
// Whether the first column (descending into nested tuples) has a table.
bool QorTupleCollectionIsSelectIndexEnabled(const QorTupleCollectionI* collection);
