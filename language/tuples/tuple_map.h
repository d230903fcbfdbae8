// Arrays whose items are tuples of one schema. The items are the rows of one
// plain tuple collection; an integer array over the same index sets (the
// index map) gives the row of the item at every position.
#pragma once

#include <iosfwd>

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "modelling/objects/extractable.h"
#include "language/tuples/tuple_expr.h"

class QorTupleCollectionI;
class QorTupleSchemaI;
class QorTupleSchema;
class QorTupleI;
class QorTupleBufferI;
class QorTuple;
class QorTupleBuffer;
class QorTupleCellArray;
class QorMapExtractIndexI;

class QorTupleSubMapExpr;

// Tests that an index set accepts a kind of index value.
bool IsIndexerIntCompatible(const QorDiscreteDataCollectionI* indexer);
bool IsIndexerNumCompatible(const QorDiscreteDataCollectionI* indexer);
bool IsIndexerSymbolCompatible(const QorDiscreteDataCollectionI* indexer);
bool IsIndexerTupleCompatible(const QorDiscreteDataCollectionI* indexer);
bool IsIndexerAnyCompatible(const QorDiscreteDataCollectionI* indexer);

class QorAbstractTupleMapI : public QorAbstractMapI {
  QOR_RTTI_DECL(QorAbstractTupleMapI, QorAbstractMapI)
 public:
  // A new item collection of size rows.
  QorAbstractTupleMapI(QorEnvI* env, QorDiscreteDataCollectionI* indexer, const QorTupleSchemaI* schema, long size);
  // A copy of items as the item collection.
  QorAbstractTupleMapI(QorEnvI* env, QorDiscreteDataCollectionI* indexer, QorTupleCollectionI* items);
  ~QorAbstractTupleMapI() override;

  QorRttiEnvObjectI* makeKalClone(QorEnvI* env) const override;
  virtual QorAbstractTupleMapI* makeClone(QorEnvI* env) const = 0;

  // Writing the item at an absolute index (a row of the item collection).
  virtual void setAtAbsoluteIndex(long row, QorKalObject value);
  virtual void setAtAbsoluteIndex(long row, QorTuple tuple);
  virtual void setAtAbsoluteIndex(long row, QorTupleBuffer buffer);
  // Reading it: a tuple is bound to the row, a buffer gets its values.
  virtual void getAtAbsoluteIndex(long row, QorTuple tuple) const;
  virtual void getAtAbsoluteIndex(long row, QorTupleBuffer buffer) const;
  virtual QorKalObject getAtAbsoluteIndex(long row) const;
  using QorAbstractMapI::getAtAbsoluteIndex;
  using QorAbstractMapI::setAtAbsoluteIndex;

  QorTupleCollectionI* getTupleCollection() const { return _items; }
  void setTupleCollection(QorTupleCollectionI* items);
  // Position of value in the index set of dimension dim (not an absolute index).
  long getAbsoluteIndex(QorKalObject value, long dim) const;
  QorTuple makeTuple() const;
  QorTupleBuffer makeTupleBuffer() const;
  bool checkSchema(QorTupleI* t) const;
  bool checkKeySchema(QorTupleI* t) const;
  void setDefaultValue(QorTupleCellArray cells);
  void setDefaultValue(QorTupleBufferI* buffer);
  bool isDefaultValue(QorTuple t);

 protected:
  void shareItems();
  void endItems();
  QorTupleCollectionI* _items;
};

class QorTupleMapI : public QorAbstractTupleMapI {
  QOR_RTTI_DECL(QorTupleMapI, QorAbstractTupleMapI)
 public:
  // The tuple map takes the index map over.
  QorTupleMapI(QorEnvI* env, QorIntMap indexMap, const QorTupleSchemaI* schema);
  QorTupleMapI(QorEnvI* env, QorIntMap indexMap, QorTupleCollectionI* items);
  QorTupleMapI(QorEnvI* env, const QorTupleMapI* source);
  ~QorTupleMapI() override;

  QorDiscreteDataCollectionI* getIndexer(long dim) const override;
  using QorAbstractMapI::getIndexer;
  const char* getName() const override;
  void setName(const char* name) override;
  long getNbDim() const override;
  long getTotalSize() const override;
  long getSize() const override;
  QorKalObject getAt(QorMapIndexArray values) const override;
  void setAt(QorMapIndexArray values, QorKalObject item) override;
  void setAtAbsoluteIndex(QorIntArray positions, QorKalObject item) override;
  QorKalObject getAtAbsoluteIndex(QorIntArray positions) const override;
  void display(std::ostream& os) const override;
  void copyContent(const QorAbstractMapI* source) override;
  QorTupleMapI* getCopy() const;
  QorTupleMapI* makeClone(QorEnvI* env) const override;

  using QorAbstractTupleMapI::getAtAbsoluteIndex;
  using QorAbstractTupleMapI::setAtAbsoluteIndex;
  void setAtAbsoluteIndex(QorIntArray positions, QorTuple tuple);
  void setAtAbsoluteIndex(QorIntArray positions, QorTupleBuffer buffer);
  void getAtAbsoluteIndex(QorIntArray positions, QorTuple tuple) const;
  void getAtAbsoluteIndex(QorIntArray positions, QorTupleBuffer buffer) const;
  void setAt(QorMapIndexArray values, QorTuple tuple);
  void setAt(QorMapIndexArray values, QorTupleBuffer buffer);
  void getAt(QorMapIndexArray values, QorTuple tuple) const;
  void getAt(QorMapIndexArray values, QorTupleBuffer buffer) const;

  // One-dimensional access by index value.
  void set(QorKalObject key, QorTuple tuple);
  void set(QorKalObject key, QorTupleBuffer buffer);
  void get(QorKalObject key, QorTuple tuple) const;
  void get(QorKalObject key, QorTupleBuffer buffer) const;

  long initIndices();
  long initIndices(QorIntMap map, long depth, long next);
  // The positions of values, one per dimension, in the map's one position array.
  QorIntArray getOrMakeSharedAbsoluteIndexArray(QorMapIndexArray values) const;
  // Row of the item at the given positions.
  long getAbsoluteIndex(QorIntArray positions) const;
  using QorAbstractTupleMapI::getAbsoluteIndex;
  // Partially indexed form (some values are expressions): a tuple expression value.
  QorKalObject getSubMapExpr(QorMapIndexArray values) const;
  QorIntMap getIndexMap() const { return QorIntMap(_indexMap); }

 private:
  long rowOfKey(QorKalObject key) const;
  mutable QorIntArray _positions;
  QorMapI* _indexMap;
};

class QorTupleMap {
 public:
  QorTupleMap(QorTupleMapI* impl = nullptr) : _impl(impl) {}
  QorTupleMap(const QorEnv& env, QorDiscreteDataCollectionArray indexers, const QorTupleSchema& schema);
  QorTupleMapI* getImpl() const { return _impl; }
  void end();
  void endElements();
  QorDiscreteDataCollectionArray makeMapIndexer() const;
  long getNbDim() const;
  QorTupleSubMapExpr make(QorMapExtractIndexI* index) const;

 private:
  QorTupleMapI* _impl;
};

// ---- partially indexed tuple arrays -------------------------------------------------------------

class QorIntSubMapExprI;
class QorIntSubMapRootI;
class QorTupleSubMapSubI;
class QorIntExprArg;
class QorNumExprArg;
class QorSymbolExprArg;

// m[i1][i2]... with some subscripts still expressions: mirrors an integer
// sub-map over the index map whose value is the row of the designated item.
class QorTupleSubMapExprI : public QorTupleExprI {
  QOR_RTTI_DECL(QorTupleSubMapExprI, QorTupleExprI)
  QOR_CP_HOOKS_DECL(QorTupleSubMapExprI)
 public:
  // Holds one use of intSubMap.
  QorTupleSubMapExprI(QorEnvI* env, QorIntSubMapExprI* intSubMap);
  ~QorTupleSubMapExprI() override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  QorTupleSubMapSubI* makeSubMap(QorMapExtractIndexI* index);
  QorExtractableI* getIndex() const;
  QorDiscreteDataCollectionI* getIndexer() const;
  QorIntSubMapExprI* getIntSubMap() const { return _intSubMap; }
  QorTupleMapI* getTupleMap() const { return _map; }

 protected:
  QorIntSubMapExprI* _intSubMap;
  QorTupleMapI* _map = nullptr;
};

class QorTupleSubMapRootI : public QorTupleSubMapExprI {
  QOR_RTTI_DECL(QorTupleSubMapRootI, QorTupleSubMapExprI)
  QOR_CP_HOOKS_DECL(QorTupleSubMapRootI)
 public:
  QorTupleSubMapRootI(QorEnvI* env, QorIntSubMapRootI* intRoot, QorTupleMapI* map);
  QorTupleSubMapRootI(QorEnvI* env, QorMapExtractIndexI* index, QorTupleMapI* map);
  ~QorTupleSubMapRootI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
};

class QorTupleSubMapSubI : public QorTupleSubMapExprI {
  QOR_RTTI_DECL(QorTupleSubMapSubI, QorTupleSubMapExprI)
  QOR_CP_HOOKS_DECL(QorTupleSubMapSubI)
 public:
  // Holds one use of parent.
  QorTupleSubMapSubI(QorEnvI* env, QorIntSubMapExprI* intSubMap, QorTupleSubMapExprI* parent);
  QorTupleSubMapSubI(QorEnvI* env, QorMapExtractIndexI* index, QorTupleSubMapExprI* parent, long depth);
  ~QorTupleSubMapSubI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  QorTupleSubMapExprI* getParent() const { return _parent; }

 private:
  QorTupleSubMapExprI* _parent;
};

class QorTupleSubMapExpr : public QorTupleExprArg {
 public:
  QorTupleSubMapExpr(QorTupleSubMapExprI* impl = nullptr) : QorTupleExprArg(impl) {}
  QorTupleSubMapExprI* getImpl() const { return static_cast<QorTupleSubMapExprI*>(_impl); }
  QorTupleSubMapExpr subscriptOp(QorIntExprArg e) const;
  QorTupleSubMapExpr subscriptOp(QorNumExprArg e) const;
  QorTupleSubMapExpr subscriptOp(QorTupleExprArg e) const;
  // Symbol-valued subscripts (any object-valued expression).
  QorTupleSubMapExpr subscriptOp(QorAnyExprI* e) const;
};

// Position of a subscript node in dimension dim of a tuple map: constant
// integer and float nodes go through the map's own lookup (with its type and
// bound checks); pointer nodes ask the indexer and answer -1 when absent.
long QorTupleMapSubscriptPosition(const QorMapExtractIndexI* index, const QorAbstractTupleMapI* map, long dim);
// The same for expression subscripts, evaluated under alg.
long QorTupleMapEvalSubscriptPosition(const QorMapExtractIndexI* index, QorAlgorithm alg, QorAbstractTupleMapI* map,
                                      long dim);
