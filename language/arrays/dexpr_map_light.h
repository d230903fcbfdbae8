// Light arrays of decision expressions: the defining expression over formal
// indices and the index sets. An item is made when it is asked for, by
// substituting the index values for the formal indices; items asked for with
// constant index values are cached by those values.
#pragma once

#include <iosfwd>

#include "language/arrays/map.h"
#include "modelling/env/hash.h"

class QorTupleCellArrayI;
class QorNumExprI;
class QorIntExprI;
class QorNumLinTermI;

// The item cache: index cells to the item made for them.
class QorTupleCellsDExprHash : public QorEnvHashTable<QorTupleCellArrayI*, QorNumExprI*> {
 public:
  QorTupleCellsDExprHash(QorGenAlloc* alloc, long n, HashFunction hash, CompFunction comp)
      : QorEnvHashTable<QorTupleCellArrayI*, QorNumExprI*>(alloc, n, hash, comp) {}
  ~QorTupleCellsDExprHash() override;
};

// Sum of the mixed value words of the cells, folded into n buckets.
long QorMyTupleCellsHashFunction(QorTupleCellArrayI* cells, long n);

class QorExprMapLightBaseI;

// Names the items made for constant index values, and the full array, as the
// model builder names the arrays it stores.
class QorDExprMapNamer {
 public:
  virtual ~QorDExprMapNamer() {}
  // The name of the item at the given positions (one per dimension), or null.
  virtual const char* itemName(const QorExprMapLightBaseI* map, const long* positions) = 0;
  virtual void nameFull(QorMapI* full) = 0;
};

// What the integer and float arrays share; the item class is the subclass's.
class QorExprMapLightBaseI : public QorAbstractMapI {
  QOR_RTTI_DECL(QorExprMapLightBaseI, QorAbstractMapI)
 public:
  ~QorExprMapLightBaseI() override;

  QorDiscreteDataCollectionI* getIndexer(long level) const override;
  using QorAbstractMapI::getIndexer;
  const char* getName() const override { return _name; }
  void setName(const char* name) override;
  long getNbDim() const override { return _indexSets ? _indexSets->getSize() : 0; }
  long getTotalSize() const override;
  long getSize() const override;
  QorKalObject getAt(QorMapIndexArray index) const override;
  void setAt(QorMapIndexArray index, QorKalObject value) override;
  void setAtAbsoluteIndex(QorIntArray positions, QorKalObject value) override;
  QorKalObject getAtAbsoluteIndex(QorIntArray positions) const override;
  void display(std::ostream& os) const override;
  void copyContent(const QorAbstractMapI* source) override;

  // The index values of the given positions, one per dimension; reused by the next call.
  QorMapIndexArray getSharedIndex(QorIntArray positions) const;
  QorNumExprI* getExpr() const { return _expr; }
  // Takes the namer over.
  void setNamer(QorDExprMapNamer* namer);
  const QorMapIndexArray& getFormalIndices() const { return _formalIndices; }
  long getCachedCount() const;
  // Every item in an array of the stored kind, made on first call and kept:
  // what code outside the model builder reads.
  QorMapI* getFullMap() const;

 protected:
  // expr: the defining expression (one use taken); indexSets: one per dimension (copied);
  // formalIndices: the index objects expr is written over, one per dimension (copied).
  QorExprMapLightBaseI(QorEnvI* env, QorNumExprI* expr, QorDiscreteDataCollectionI* const* indexSets,
                       long nbDim, QorMapIndexArray formalIndices, const char* className);
  // An item over expr: a scalar one (indices null) or one carrying its index values.
  virtual QorNumExprI* makeItem(QorNumExprI* expr, const QorObjectBase* indices, long n, const char* name) const = 0;
  virtual bool isIntItem() const = 0;

 private:
  const char* _className;
  QorNumExprI* _expr;
  QorArrayI* _indexSets;
  QorMapIndexArray _formalIndices;
  char* _name;
  QorTupleCellsDExprHash* _itemCache;
  QorTupleCellArrayI* _cellBuffer;
  QorArrayI* _createdItems;
  QorMapI* _full = nullptr;
  QorDExprMapNamer* _namer = nullptr;

  QorNumExprI* expand(QorMapIndexArray index) const;
  void keep(QorNumExprI* item) const;
};

class QorIntExprMapLightI : public QorExprMapLightBaseI {
  QOR_RTTI_DECL(QorIntExprMapLightI, QorExprMapLightBaseI)
 public:
  QorIntExprMapLightI(QorEnvI* env, QorIntExprI* expr, QorDiscreteDataCollectionI* const* indexSets, long nbDim,
                      QorMapIndexArray formalIndices);

 protected:
  QorNumExprI* makeItem(QorNumExprI* expr, const QorObjectBase* indices, long n, const char* name) const override;
  bool isIntItem() const override { return true; }
};

class QorNumExprMapLightI : public QorExprMapLightBaseI {
  QOR_RTTI_DECL(QorNumExprMapLightI, QorExprMapLightBaseI)
 public:
  QorNumExprMapLightI(QorEnvI* env, QorNumExprI* expr, QorDiscreteDataCollectionI* const* indexSets, long nbDim,
                      QorMapIndexArray formalIndices);

 protected:
  QorNumExprI* makeItem(QorNumExprI* expr, const QorObjectBase* indices, long n, const char* name) const override;
  bool isIntItem() const override { return false; }
};

// Runs through the positions of a light array, the last dimension fastest.
class QorMapLightIterator {
 public:
  explicit QorMapLightIterator(const QorExprMapLightBaseI* map);
  virtual ~QorMapLightIterator();
  virtual bool next(long k);
  virtual bool next();
  virtual void reset();
  void resetIndex(long k);
  bool ok() const { return _hasItem; }
  // The positions to give getAtAbsoluteIndex for the current item.
  QorIntArray getPositions() const { return QorIntArray(_positions); }

 private:
  const QorExprMapLightBaseI* _map;
  QorArrayI* _sizes;
  QorArrayI* _positions;
  bool _hasItem;
};

class QorIntMapLightIterator : public QorMapLightIterator {
 public:
  explicit QorIntMapLightIterator(const QorIntExprMapLightI* map) : QorMapLightIterator(map) {}
};

class QorNumMapLightIterator : public QorMapLightIterator {
 public:
  explicit QorNumMapLightIterator(const QorNumExprMapLightI* map) : QorMapLightIterator(map) {}
};
