// Tuple collections: rows stored column by column over a schema, and the
// tuple set, which files every row under its key cells in a hash.
#pragma once

#include <iosfwd>

#include "language/tuples/column.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_cells.h"
#include "modelling/collections/collection.h"
#include "modelling/env/hash.h"

class QorTupleI;
class QorTupleBufferI;
class QorTuple;
class QorTupleBuffer;
class QorTuplePatternI;
class QorCacheGenAlloc;
class QorTupleCollectionI;
class QorTupleSetI;

// Fixed arrays of the environment; positions are tested.
class QorAnyFixedArrayI : public QorEnvObjectI {
 public:
  QorAnyFixedArrayI(QorEnvI* env, long n);
  ~QorAnyFixedArrayI() override;
  long getSize() const { return _size; }
  void*& operator[](long i) {
    QorTupleCheckAnyPosition(i, _size);
    return _slots[i];
  }
  void* get(long i) const { return _slots[i]; }
  void add(void* p);

 private:
  long _size;
  void** _slots;
};

class QorIntFixedArrayI : public QorEnvObjectI {
 public:
  QorIntFixedArrayI(QorEnvI* env, long n, long value = 0);
  ~QorIntFixedArrayI() override;
  long getSize() const { return _size; }
  long& operator[](long i) {
    QorTupleCheckPosition(i, _size);
    return _slots[i];
  }
  long get(long i) const { return _slots[i]; }
  void add(long v);

 private:
  long _size;
  long* _slots;
};

// Key cells -> row; keys are owned by the set while they are in the table.
class QorTupleCells2IndexHash : public QorEnvHashTable<QorTupleCellArrayI*, long> {
 public:
  using Base = QorEnvHashTable<QorTupleCellArrayI*, long>;
  QorTupleCells2IndexHash(QorGenAlloc* alloc, long n, HashFunction h, CompFunction c) : Base(alloc, n, h, c) {}
  // The entry whose key equals probe, or null.
  Entry* lookup(QorTupleCellArrayI* probe) const { return Base::lookup(probe); }
};

// Hash and equality functions of key cells, chosen by arity and column kind.
long QorIntUnaryTupleCellsHashFunction(QorTupleCellArrayI* c, long n);
long QorIntUnaryTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b);
long QorIntBinaryTupleCellsHashFunction(QorTupleCellArrayI* c, long n);
long QorIntBinaryTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b);
long QorIntTupleCellsHashFunction(QorTupleCellArrayI* c, long n);
long QorIntTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b);
long QorNumUnaryTupleCellsHashFunction(QorTupleCellArrayI* c, long n);
long QorNumUnaryTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b);
long QorNumBinaryTupleCellsHashFunction(QorTupleCellArrayI* c, long n);
long QorNumBinaryTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b);
long QorNumTupleCellsHashFunction(QorTupleCellArrayI* c, long n);
long QorNumTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b);
long QorAnyUnaryTupleCellsNoCollectionHashFunction(QorTupleCellArrayI* c, long n);
long QorAnyUnaryTupleCellsNoCollectionCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b);
long QorAnyTupleCellsNoCollectionHashFunction(QorTupleCellArrayI* c, long n);
long QorAnyTupleCellsNoCollectionCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b);
long QorAnyTupleCellsHashFunction(QorTupleCellArrayI* c, long n);
long QorAnyTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b);
long QorAnyBinaryTupleCellsHashFunction(QorTupleCellArrayI* c, long n);
long QorAnyBinaryTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b);
long QorMixedTupleCellsNoCollectionHashFunction(QorTupleCellArrayI* c, long n);
long QorMixedTupleCellsNoCollectionCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b);
long QorMixedTupleCellsHashFunction(QorTupleCellArrayI* c, long n);
long QorMixedTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b);

// TEMPORARY: what a collection tells its change notifier, until the change
// notification classes exist; the notifier derives from it.
class QorTupleChangeSinkI {
 public:
  virtual ~QorTupleChangeSinkI() {}
  virtual void addTuple(long row) = 0;
  // oldKey: the key cells the row was filed under before the change.
  virtual void changeTuple(long row, QorTupleCellArray oldKey) = 0;
  virtual void removeTuple(long row) = 0;
  virtual void change() = 0;
  virtual void removeCollection(QorTupleCollectionI* collection) = 0;
};

// Handle of a tuple collection, with the exceptions of tuple sets.
class QorTupleCollection {
 public:
  class DuplicatedException : public QorException {
   public:
    DuplicatedException(const QorTupleCollectionI* collection, long index, QorTupleCellArray cells);
    DuplicatedException(const DuplicatedException& other);
    ~DuplicatedException() override;
    void print(std::ostream& os) const override;
    const QorTupleCollectionI* getCollection() const { return _collection; }
    long getIndex() const { return _index; }
    QorTupleCellArray getCells() const { return QorTupleCellArray(_cells); }

   private:
    const QorTupleCollectionI* _collection;
    long _index;
    QorTupleCellArrayI* _cells;
  };
  class DuplicatedKey : public DuplicatedException {
   public:
    DuplicatedKey(const QorTupleCollectionI* collection, long index, QorTupleCellArray cells);
  };
  class DuplicatedTuple : public DuplicatedException {
   public:
    DuplicatedTuple(const QorTupleCollectionI* collection, long index, QorTupleCellArray cells);
  };
  class UnknownReference : public QorException {
   public:
    UnknownReference(const QorTupleCollectionI* collection, const QorDataCollectionI* reference,
                     QorTupleCellArray cells);
    UnknownReference(const UnknownReference& other);
    ~UnknownReference() override;
    void print(std::ostream& os) const override;
    const QorTupleCollectionI* getCollection() const { return _collection; }
    const QorDataCollectionI* getReference() const { return _reference; }

   private:
    const QorTupleCollectionI* _collection;
    const QorDataCollectionI* _reference;
    QorTupleCellArrayI* _cells;
  };

  QorTupleCollection(QorTupleCollectionI* impl = nullptr) : _impl(impl) {}
  QorTupleCollectionI* getImpl() const { return _impl; }
  long getSize() const;
  QorTupleCellArray getOrMakeSharedTupleCells(long row) const;
  QorTupleCellArray getOrMakeSharedKeyCells(long row) const;
  void end();

 protected:
  QorTupleCollectionI* check() const;
  QorTupleCollectionI* _impl;
};

class QorTupleCollectionI : public QorAnyCollectionI {
  QOR_RTTI_DECL(QorTupleCollectionI, QorAnyCollectionI)
 public:
  QorTupleCollectionI(QorEnvI* env, const QorTupleSchemaI* schema, long size);
  QorTupleCollectionI(QorEnvI* env, const QorTupleSchemaI* schema, long size, QorTupleCellArray defaults);
  QorTupleCollectionI(QorEnvI* env, QorTupleCollectionI* source);
  ~QorTupleCollectionI() override;
  void init(QorEnvI* env, const QorTupleSchemaI* schema, long size);

  // --- collection interface ---
  void garbage() override;
  void setLockable(bool flag) override { QorAnyCollectionI::setLockable(flag); }
  QorDataCollectionI* copy() const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::TupleCollection; }
  bool isTupleCollection() const override { return true; }
  void display(std::ostream& os) const override;
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  bool hasReference() const override { return _referenceMarker != 0; }
  QorInt getSize() const override { return _rowCount; }
  QorObjectBase getMapItem(QorInt row) const override;
  using QorAnyCollectionI::getIndex;
  QorInt getIndex(QorInt value) const override;
  QorInt getIndex(QorNum value) const override;
  QorInt getIndex(QorAny value) const override;
  bool supportDuplicates() const override { return true; }
  QorAnyArray getArray() const override;
  bool contains(QorAny value) const override;
  QorAny getValue(QorInt row) const override;

  virtual void makeInt2Cells();
  // A new tuple set of these rows in a sorted sense; sets that refer to
  // other sets or hold set-valued fields are copied in their own order.
  QorDiscreteDataCollectionI* newSortedCopy(QorDataCollection::SortSense sense) override;
  virtual QorTupleChangeSinkI* getChangeNotifier() { return _changeNotifier; }
  virtual bool isKeyEnabled() const { return false; }
  virtual long commit(QorTuplePatternI* pattern);
  virtual long commit(QorTupleCellArray cells);
  virtual void remove(long row);
  virtual void remove(QorTupleCellArray cells);
  virtual long commit(QorTupleBuffer buffer);
  virtual bool areEquivalents(long a, long b) const;
  virtual long getTupleIndexFromAbsoluteIndex(long i) const { return i; }
  virtual long getAbsoluteIndexFromTupleIndex(long i) const { return i; }
  virtual void clear();
  virtual QorTupleCollectionI* cleanMe();

  // --- storage ---
  const QorTupleSchemaI* getSchema() const { return _schema; }
  long getColumnNumber() const { return _columns ? _columns->getSize() : 0; }
  QorDataCollectionI* getColumn(long c) const { return _columns->at<QorDataCollectionI*>(c); }
  long getColumnIndex(const char* name) const;
  long getColumnIndex(const QorSymbolI* name) const;
  // Number of absolute positions.
  long getFlatColumnNumber() const { return _flatColumns ? _flatColumns->getSize() : 0; }
  QorDataCollectionI* getFlatColumn(long p) const {
    return static_cast<QorDataCollectionI*>(_flatColumns->get(p));
  }
  void setSize(long n);
  QorAnyFixedArrayI* makePointersToColumns() const;
  QorTupleCollectionI* getTupleColumn(long column) const;
  QorTupleCollectionI* getTupleColumn(long depth, const long* path) const;
  QorTupleCollectionI* getTupleColumn(const QorIntArray& path) const;
  QorIntArray getSharedPathFromAbsolutePosition(long position) const;
  long getInternalId(const QorIntArray& path) const;
  QorTupleCellArrayI* getOrMakeEmptyCells() const;
  QorCacheGenAlloc* getAllocator();
  void setChangeNotifier(QorTupleChangeSinkI* notifier) { _changeNotifier = notifier; }
  long getNestedReferenceFlag() const { return _nestedReference; }

  // --- rows and cells ---
  QorTupleCellArrayI* makeTupleCells(long row) const;
  QorTupleCellArray getOrMakeSharedTupleCells(long row);
  void addTupleCells(QorTupleCellArray cells, long row) const;
  void fillTupleCellsFromIndex(QorTupleCellArray cells, long row, long start);
  QorTupleCellArrayI* makeKeyCells(long row, QorGenAlloc* alloc) const;
  QorTupleCellArray getOrMakeSharedKeyCells(long row);
  void addTupleKeys(QorTupleCellArray cells, long row) const;
  void fillTupleKeysFromIndex(QorTupleCellArray cells, long row, long start);
  long getRealIndex(long position, long row) const;
  long getAbsoluteIndex(QorTupleCellArray cells, long i) const;
  QorTupleCellArrayI* makeDefaultValue() const;
  QorTupleCellArrayI* makeTupleCells(QorTuplePathBuffer buffer) const;
  QorTupleCellArray getOrMakeSharedTupleCells(QorTuplePathBuffer buffer);
  QorTupleCellArray getOrMakeSharedTupleCells(QorTuplePatternI* pattern);
  QorTupleCellArrayI* makeKeyCells(QorTupleCellArray cells, QorGenAlloc* alloc) const;
  QorTupleCellArray getOrMakeSharedKeyCells(QorTupleCellArray cells);
  QorTupleCellArray getOrMakeEmptySharedTupleCells();
  QorTupleCellArray getOrMakeEmptySharedKeyCells();
  QorTupleCellArray getOrMakeEmptyRefSliceCells();
  QorTuplePathBuffer makeLine(long row) const;
  void fillLine(QorTuplePathBuffer buffer, long row) const;

  // --- references ---
  void setReferences(QorIntArray columns, QorAnyArray collections);
  void checkReferences() const;
  void initReferencedColumns();
  // Place, in the reference-keyed layout, of the cell a path of own column indexes names.
  long getReferenceKeyedInternalId(const QorIntArray& path) const;
  // Absolute positions of the reference-keyed layout.
  QorIntFixedArrayI* getReferenceKeyIndexes() const;
  // Per absolute position, the own column of the reference covering it, or -1.
  QorIntFixedArrayI* getReferenceColumns() const { return _referenceColumns; }

  // --- commits and removal ---
  void fillWithDefaultValue(QorTupleCellArray cells);
  void setDefaultValue(QorTupleCellArray cells);
  void setValue(QorDataCollectionI* column, long row, long value);
  void setValue(QorDataCollectionI* column, long row, double value);
  void setValue(QorDataCollectionI* column, long row, void* value);
  void remove(QorTuple tuple);
  void removeValuesOnly(long row);
  void registerTuple(QorTupleI* tuple);
  void unregisterTuple(QorTupleI* tuple);
  long getRegisteredTupleCount() const { return _tuples ? _tuples->getSize() : 0; }

  // --- normalisation and row writing ---
  QorTupleCellArray initNormalizedCommitCells(QorTupleCellArray cells);
  QorTupleCellArray initNormalizedFindCells(QorTupleCellArray cells);
  void releaseNormalizedCells(QorTupleCellArray cells);
  void commitWithoutSize(QorTupleCellArray cells, long start);
  void setLine(long row, QorTupleCellArray cells);

  // --- lookup in a plain collection (full cells -> first row) ---
  long findRow(QorTupleCellArray cells);
  void createHashForTupleCollection();
  void deleteHashForTupleCollection();
  QorTupleSetI* makeKeySet() const;
  // The distinct values of one own column as a set (a tuple set for tuple columns).
  QorDataCollectionI* makeColumnAsSet(long column) const;

 protected:
  [[noreturn]] void refuseLocked();
  void checkNotLocked() {
    if (isLocked()) refuseLocked();
  }
  void prepareSetCells(QorTupleCellArray cells);
  void replaceScratch(QorTupleCellArrayI*& slot, QorTupleCellArrayI* cells);
  QorTupleCellArrayI* newCells(long n, QorGenAlloc* alloc = nullptr) const;
  void shareWithCallback() const;
  long realRow(long position, long row) const { return _referenceMarker ? getRealIndex(position, row) : row; }
  QorTupleCellArray normalizeWithReferences(QorTupleCellArray cells, bool full, bool forFind);
  void lockReferencedSets(bool lock);
  static void moveValuesTo(QorTupleCollectionI* coll, QorEnvI* env);

  QorArrayI* _int2Cells = nullptr;
  QorCacheGenAlloc* _cacheAlloc = nullptr;
  long _nestedReference = 0;
  QorArrayI* _tuples = nullptr;
  long _rowCount = 0;
  QorArrayI* _columns = nullptr;
  const QorTupleSchemaI* _schema = nullptr;
  QorTupleCellArrayI* _sharedTupleCells = nullptr;
  QorTupleCellArrayI* _sharedKeyCells = nullptr;
  QorTupleCellArrayI* _refSliceCells = nullptr;
  QorTupleCellArrayI* _sharedRefCells = nullptr;
  QorTupleCellArrayI* _compareCells = nullptr;
  QorTupleCellArrayI* _normalizedCells = nullptr;
  bool _normalizing = false;
  bool _normalizedOwned = false;  // made by the normalisation, not given by the caller
  QorTupleCells2IndexHash* _collectionHash = nullptr;
  QorAnyFixedArrayI* _flatColumns = nullptr;
  long _referenceMarker = 0;
  QorIntFixedArrayI* _referenceColumns = nullptr;
  QorIntFixedArrayI* _referenceKeyPositions = nullptr;
  QorTupleChangeSinkI* _changeNotifier = nullptr;
};

class QorTupleSetI : public QorTupleCollectionI {
  QOR_RTTI_DECL(QorTupleSetI, QorTupleCollectionI)
 public:
  class KAL3213 : public QorException {
   public:
    explicit KAL3213(const QorTupleSetI* set);
    void print(std::ostream& os) const override;
    const QorTupleSetI* getSet() const { return _set; }

   private:
    const QorTupleSetI* _set;
  };

  QorTupleSetI(QorEnvI* env, const QorTupleSchemaI* schema);
  QorTupleSetI(QorEnvI* env, const QorTupleSchemaI* schema, QorTupleCellArray defaults);
  QorTupleSetI(QorEnvI* env, QorTupleSetI* source);
  ~QorTupleSetI() override;

  QorDataCollectionI* copy() const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::TupleSet; }
  bool isTupleSet() const override { return true; }
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  void clearAllCaches() override;
  void empty() override { clear(); }
  using QorTupleCollectionI::getIndex;
  QorInt getIndex(QorAny value) const override;
  bool supportDuplicates() const override { return false; }
  void makeInt2Cells() override;
  bool isKeyEnabled() const override;
  long commit(QorTuplePatternI* pattern) override;
  long commit(QorTupleCellArray cells) override { return commit(cells, 1); }
  void remove(long row) override;
  void remove(QorTupleCellArray cells) override;
  long commit(QorTupleBuffer buffer) override;
  bool areEquivalents(long a, long b) const override { return a == b; }
  void clear() override;
  QorTupleCollectionI* cleanMe() override;

  virtual long setLine(long row, QorTupleCellArray cells, long check);
  virtual long commit(QorTupleCellArray cells, long check);
  virtual long commitWithoutSort(QorTupleCellArray cells, long check) { return QorTupleSetI::commit(cells, check); }

  // --- key hash ---
  void createTupleHash();
  void fillTupleHash();
  void clearTupleHash();
  QorTupleCells2IndexHash* getKeyHash() const { return _keyHash; }
  QorGenAlloc* getCellsMemManager() const;
  long commit2HashTable(QorTupleCellArray cells, long check);
  long commit(long row, QorTuplePathBuffer buffer, long check);
  long commit(QorTupleBuffer buffer, long check);
  QorArrayI* makePointersToKeyColumns() const;

  // --- lookup, removal, copies ---
  long getIndex(QorTupleCellArray cells);
  long getIndex(const QorTupleI* tuple) const;
  long getIndex(QorTuple tuple) const;
  // A constant pattern by its cells (full or key-only); any other pattern is
  // first made ground by the model evaluator.
  long getIndex(QorTuplePatternI* pattern);
  QorInt getMapItemIndex(const QorObjectBase& cell) const override;
  bool isIn(QorTuplePathBuffer buffer);
  bool isIn(QorTupleBuffer buffer);
  QorTupleI* find(QorTuplePathBuffer buffer);
  QorTupleI* find(QorTupleBuffer buffer);
  void updateTupleHashAfterRemove(long row);
  void fillColumns();
  QorTupleSetI* smartCopy() const;

  // --- select ---
  QorIntArray select(const QorTuplePath* path, long& owned) const;
  QorIntArray select(long value, QorDataCollectionI* column, long& owned, QorTuplePath::QorTupleRequestType type) const;
  QorIntArray select(double value, QorDataCollectionI* column, long& owned,
                     QorTuplePath::QorTupleRequestType type) const;
  QorIntArray select(void* value, QorDataCollectionI* column, long& owned) const;
  void clearHashForSelect();

 private:
  QorTupleCells2IndexHash::Entry* lookupKey(QorTupleCellArrayI* key) const;
  QorTupleCellArrayI* makeKeyCellsForRollback(long row) const;
  void* _naryRegistry = nullptr;
  void* _unaryRegistry = nullptr;
  QorTupleCells2IndexHash* _keyHash = nullptr;
};

class QorTupleSet : public QorTupleCollection {
 public:
  QorTupleSet(QorTupleSetI* impl = nullptr) : QorTupleCollection(impl) {}
  QorTupleSetI* getImpl() const { return static_cast<QorTupleSetI*>(_impl); }
};

#include "language/tuples/tuple_object.h"
