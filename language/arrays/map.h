// Multi-dimensional arrays indexed by one discrete set per dimension, kept as
// a tree of one-dimensional levels whose slots hold raw payload words.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "language/arrays/kal_object.h"
#include "modelling/collections/handles.h"
#include "modelling/env/arrays.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/rtti.h"

class QorExtractableI;
class QorGenAlloc;
class QorTupleSchemaI;
class QorMapVectorIndexI;

// The index values of one array access, one per dimension, stored by value.
class QorMapIndexArray {
 public:
  QorMapIndexArray(QorArrayI* impl = nullptr) : _impl(impl) {}
  QorMapIndexArray(QorEnvI* env, long n);
  QorArrayI* getImpl() const { return _impl; }
  long getSize() const { return _impl ? _impl->getSize() : 0; }
  QorKalObject operator[](long i) const;
  void set(long i, const QorKalObject& v) const;
  void add(const QorKalObject& v) const;
  void end();

  // True when no value is a model object (a constant tuple pattern counts as constant).
  bool isConstant() const;
  // Takes one use of every model object held.
  QorMapIndexArray lockElements() const;
  // Gives those uses back.
  void endElements() const;

 private:
  struct Cell {
    uint64_t type;
    uint64_t word;
  };
  QorArrayI* _impl;
};

class QorAbstractMapI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorAbstractMapI, QorRttiEnvObjectI)
 public:
  QorAbstractMapI(QorEnvI* env, QorDiscreteDataCollectionI* indexer);
  ~QorAbstractMapI() override;

  bool isKalRefCounted() const override { return true; }
  void garbage() override;

  virtual QorDiscreteDataCollectionI* getIndexer(long level) const = 0;
  virtual const char* getName() const = 0;
  virtual void setName(const char* name) = 0;
  virtual long getNbDim() const = 0;
  virtual long getTotalSize() const = 0;
  virtual long getSize() const = 0;
  virtual QorKalObject getAt(QorMapIndexArray index) const = 0;
  virtual void setAt(QorMapIndexArray index, QorKalObject value) = 0;
  virtual void setAtAbsoluteIndex(QorIntArray positions, QorKalObject value) = 0;
  virtual QorKalObject getAtAbsoluteIndex(QorIntArray positions) const = 0;
  virtual void display(std::ostream& os) const = 0;
  virtual void copyContent(const QorAbstractMapI* source) = 0;
  virtual long getNonEmptySlotSize() const { return getTotalSize(); }

  QorDiscreteDataCollectionI* getIndexer() const { return _indexer; }
  void registerAccess(QorRttiEnvObjectI* access);
  void unregisterAccess(QorRttiEnvObjectI* access);
  QorArrayI* getSharedIndex() const { return _sharedIndex; }

 protected:
  QorArrayI* _accesses;
  QorArrayI* _sharedIndex;
  QorDiscreteDataCollectionI* _indexer;
};

class QorMapI : public QorAbstractMapI {
  QOR_RTTI_DECL(QorMapI, QorAbstractMapI)
 public:
  QorMapI(QorEnvI* env, long nbDim, QorDiscreteDataCollectionI* indexer, long slotBytes);
  QorMapI(QorEnvI* env, long nbDim, QorDiscreteDataCollectionI* indexer, QorArrayI* items);
  QorMapI(QorEnvI* env, const QorMapI* source);
  ~QorMapI() override;

  void setType(QorObjectBase::Type t);
  QorObjectBase::Type getItemType() const { return _itemType; }
  QorObjectBase::Type getLastItemType() const;
  void setAuxData(const QorTupleSchemaI* schema);
  const QorTupleSchemaI* getSchema() const { return _schema; }

  QorKalObject getAt(QorMapIndexArray index) const override;
  void setAt(QorMapIndexArray index, QorKalObject value) override;
  long getAbsoluteIndex(QorKalObject v) const;
  long fastGetAbsoluteIndex(QorKalObject v) const;
  QorKalObject getAtAbsoluteIndex(long p) const {
    return QorKalObject::FromWord(_itemType, _items->at<uint64_t>(p));
  }
  void setAtAbsoluteIndex(long p, QorKalObject value);
  QorKalObject getAtAbsoluteIndex(QorIntArray positions) const override;
  void setAtAbsoluteIndex(QorIntArray positions, QorKalObject value) override;
  QorKalObject getSubMapExpr(QorMapIndexArray index, long level) const;
  // Sub-array in slot p of a non-last level.
  QorMapI* getSubMap(long p) const { return _items->at<QorMapI*>(p); }
  QorArrayI* getItems() const { return _items; }

  long getNbDim() const override { return _nbDim; }
  long getSize() const override;
  long getNbElt() const { return getSize(); }
  long getTotalSize() const override;
  long getNonEmptySlotSize() const override;
  using QorAbstractMapI::getIndexer;
  QorDiscreteDataCollectionI* getIndexer(long level) const override;
  QorDiscreteDataCollectionI* computeIndexer(long level) const;
  QorArrayI* makeMapIndexer() const;
  QorArrayI* getOrMakeSharedMapIndexer() const;
  QorMapVectorIndexI* getVectorIndex() const;

  QorMapI* getCopy() const;
  QorMapI* makeClone(QorEnvI* env) const;
  QorRttiEnvObjectI* makeKalClone(QorEnvI* env) const override { return makeClone(env); }
  void copyContent(const QorAbstractMapI* source) override;

  const char* getName() const override { return _name; }
  void setName(const char* name) override;
  void display(std::ostream& os) const override;

 private:
  void checkSize(long size) const;
  void shareItems() const;
  void deleteSlots();
  QorKalObject readSlot(long k, const QorMapI*& level, const QorMapIndexArray& index) const;

  long _nbDim;
  QorArrayI* _items;
  char* _name;
  const QorTupleSchemaI* _schema;
  QorObjectBase::Type _itemType;
  mutable QorArrayI* _indexers;
};

// Walks the items of an array, the last dimension fastest.
class QorMapIterator {
  QOR_ALLOC_OBJECT_ALLOCATION
 public:
  QorMapIterator(QorGenAlloc* alloc, const QorMapI* map);
  explicit QorMapIterator(const QorMapI* map);
  virtual bool next(long level);
  virtual void next() { _ok = next(0); }
  virtual void reset();
  virtual ~QorMapIterator();
  void operator delete(QorMapIterator* p, std::destroying_delete_t, size_t size);

  bool ok() const { return _ok != 0; }
  void operator++() { next(); }
  void resetIndex(long k) { _positions[k] = 0; }
  long getPosition(long k) const { return _positions[k]; }
  // Word in the current slot of the last level.
  uint64_t currentWord() const;
  QorKalObject current() const;

  QorMapVectorIndexI* getVectorIndex() const;
  void checkVectorIndex();
  long vectorIndexGetIntAt(long k);
  double vectorIndexGetNumAt(long k);
  void* vectorIndexGetAnyAt(long k);
  QorSymbolI* vectorIndexGetSymbolAt(long k);
  const char* vectorIndexGetStringAt(long k);
  void displayVectorIndex(std::ostream& os);
  void displayCurrentAbsoluteVectorIndex(std::ostream& os) const;
  void fillVectorIndex(QorMapVectorIndexI* v) const;

 protected:
  void requireOk() const;
  QorGenAlloc* _alloc;
  const QorMapI* _map;
  QorIntArray _sizes;
  QorIntArray _positions;
  QorArrayI** _levels;
  long _ok;
  QorMapVectorIndexI* _vectorIndex;
};

// Positions, one per dimension, with the index sets that give them values.
class QorMapVectorIndexI {
 public:
  explicit QorMapVectorIndexI(const QorMapI* map);
  QorMapVectorIndexI(const QorMapI* map, QorIntArray positions);
  ~QorMapVectorIndexI();
  static void* operator new(size_t size, QorEnvI* env);
  static void operator delete(void*, QorEnvI*) {}
  void operator delete(QorMapVectorIndexI* p, std::destroying_delete_t, size_t size);

  long getSize() const { return _positions.getSize(); }
  QorIntArray getPositions() const { return _positions; }
  QorDiscreteDataCollectionI* getIndexSet(long k) const { return _indexSets->at<QorDiscreteDataCollectionI*>(k); }
  long getIntAt(long k) const;
  double getNumAt(long k) const;
  void* getAnyAt(long k) const;
  void display(std::ostream& os) const;

  class Iterator {
   public:
    explicit Iterator(QorMapVectorIndexI* vector) : _vector(vector), _level(0) {}
    void reset() { _level = 0; }
    bool ok() const { return _level < _vector->getSize(); }
    void operator++() { ++_level; }
    QorKalObject operator*() const;

   private:
    QorMapVectorIndexI* _vector;
    long _level;
  };

 private:
  QorEnvI* _env;
  QorArrayI* _indexSets;
  QorIntArray _positions;
};

// Errors of array accesses.
class QorMapException : public QorException {
 public:
  explicit QorMapException(const QorAbstractMapI* map, const QorExtractableI* context = nullptr)
      : QorException("QorMapException", 0), _map(map), _context(context) {}
  void print(std::ostream& os) const override;
  const QorAbstractMapI* getMap() const { return _map; }
  const QorExtractableI* getContext() const { return _context; }
  void setContext(const QorExtractableI* context) { _context = context; }

 protected:
  void printContext(std::ostream& os) const;
  void printIndexSet(std::ostream& os) const;
  const QorAbstractMapI* _map;
  const QorExtractableI* _context;
};

class QorMapOutOfBoundException : public QorMapException {
 public:
  QorMapOutOfBoundException(const QorAbstractMapI* map, QorKalObject index, const QorExtractableI* context = nullptr);
  QorMapOutOfBoundException(const QorMapOutOfBoundException& o);
  ~QorMapOutOfBoundException() override;
  const char* getMessage() const override;
  void print(std::ostream& os) const override;
  QorKalObject getIndex() const { return _index; }

 private:
  QorKalObject _index;
  mutable char* _text = nullptr;
};

class QorWrongMapDimensionException : public QorMapException {
 public:
  QorWrongMapDimensionException(const QorAbstractMapI* map, long expected, const QorExtractableI* context = nullptr)
      : QorMapException(map, context), _expected(expected) {}
  void print(std::ostream& os) const override;
  long getExpected() const { return _expected; }

 private:
  long _expected;
};

class QorLockedMapException : public QorMapException {
 public:
  explicit QorLockedMapException(const QorAbstractMapI* map) : QorMapException(map) {}
  void print(std::ostream& os) const override;
};

class QorMapUnboundIndexException : public QorMapException {
 public:
  QorMapUnboundIndexException(const QorAbstractMapI* map, const QorExtractableI* context)
      : QorMapException(map, context) {}
  void print(std::ostream& os) const override;
};

class QorMapsDimensionException : public QorException {
 public:
  QorMapsDimensionException(long size1, long size2, const char* name1, const char* name2);
  QorMapsDimensionException(const QorMapsDimensionException& o);
  ~QorMapsDimensionException() override;
  const char* getMessage() const override;
  void print(std::ostream& os) const override;
  // The two arrays' sizes and names (null when none), for the messages.
  long getSize1() const { return _size1; }
  long getSize2() const { return _size2; }
  const char* getName1() const { return _name1; }
  const char* getName2() const { return _name2; }

 private:
  long _size1;
  const char* _name1;
  long _size2;
  const char* _name2;
  mutable char* _text = nullptr;
};
