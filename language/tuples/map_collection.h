// One-dimensional integer and float arrays seen as collections: the items in
// the order of the array's index set, which is the view's indexer. The view
// owns the array.
#pragma once

#include <iosfwd>

#include "language/arrays/map_handles.h"
#include "modelling/collections/collection.h"
#include "modelling/env/arrays.h"

#define QOR_MAP_AS_COLLECTION_CLASS(X, Base, Item, Array, Map)                          \
  class X : public Base {                                                                \
    QOR_RTTI_DECL(X, Base)                                                               \
   public:                                                                               \
    X(QorEnvI* env, Map map) : Base(env), _map(map.getImpl()) {}                         \
    ~X() override;                                                                       \
    QorDataCollectionI* copy() const override;                                           \
    QorDataCollection::QorDataType getDataType() const override;                         \
    bool isMapAsCollection() const override { return true; }                             \
    void display(std::ostream& out) const override;                                      \
    QorDataCollectionI* makeClone(QorEnvI* env) const override;                          \
    QorInt getSize() const override;                                                     \
    QorObjectBase getMapItem(QorInt position) const override;                            \
    QorDataIterator* iterator(QorGenAlloc* alloc) const override;                        \
    Array getArray() const override;                                                     \
    bool contains(Item value) const override;                                            \
    Item getValue(QorInt position) const override;                                       \
    QorDiscreteDataCollectionI* getIndexer() const;                                      \
    Map getMap() const { return Map(_map); }                                             \
                                                                                         \
   private:                                                                              \
    QorMapI* _map;                                                                       \
  };
QOR_MAP_AS_COLLECTION_CLASS(QorIntMapAsCollectionI, QorIntCollectionI, QorInt, QorIntArray, QorIntMap)
QOR_MAP_AS_COLLECTION_CLASS(QorNumMapAsCollectionI, QorNumCollectionI, QorNum, QorNumArray, QorNumMap)
#undef QOR_MAP_AS_COLLECTION_CLASS

struct QorCollectionUtil {
  // The array of a collection that is a view of that kind (not tested).
  static QorIntMap getMap(QorIntCollection c);
  static QorNumMap getMap(QorNumCollection c);
};
