// Environment arrays seen as collections: the array's order and duplicates,
// no index (lookups scan the array). The view neither copies nor frees the
// array, which must outlive it.
#pragma once

#include "modelling/collections/collection.h"
#include "modelling/env/arrays.h"

class QorIntArrayAsCollectionI : public QorIntCollectionI {
  QOR_RTTI_DECL(QorIntArrayAsCollectionI, QorIntCollectionI)
public:
  QorIntArrayAsCollectionI(QorEnvI* env, QorIntArray array) : QorIntCollectionI(env), _array(array) {}
  ~QorIntArrayAsCollectionI() override {}
  QorDataCollectionI* copy() const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::IntArrayCollection; }
  void display(std::ostream& out) const override;
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  QorInt getSize() const override { return _array.getSize(); }
  QorObjectBase getMapItem(QorInt position) const override;
  QorDataIterator* iterator(QorGenAlloc* alloc) const override;
  using QorIntCollectionI::getIndex;
  QorInt getIndex(QorInt value) const override;
  QorInt getIntValue(QorInt position) const override { return _array[position]; }
  QorIntArray getArray() const override { return _array; }
  bool contains(QorInt value) const override;
  QorInt getValue(QorInt position) const override;

private:
  QorIntArray _array;
};

class QorNumArrayAsCollectionI : public QorNumCollectionI {
  QOR_RTTI_DECL(QorNumArrayAsCollectionI, QorNumCollectionI)
public:
  QorNumArrayAsCollectionI(QorEnvI* env, QorNumArray array) : QorNumCollectionI(env), _array(array) {}
  ~QorNumArrayAsCollectionI() override {}
  QorDataCollectionI* copy() const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::NumArrayCollection; }
  void display(std::ostream& out) const override;
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  QorInt getSize() const override { return _array.getSize(); }
  QorObjectBase getMapItem(QorInt position) const override;
  QorDataIterator* iterator(QorGenAlloc* alloc) const override;
  using QorNumCollectionI::getIndex;
  QorInt getIndex(QorNum value) const override;
  QorNum getNumValue(QorInt position) const override { return _array[position]; }
  QorNumArray getArray() const override { return _array; }
  bool contains(QorNum value) const override;
  QorNum getValue(QorInt position) const override;

private:
  QorNumArray _array;
};

// Items are symbols or collections; the view prints nothing.
class QorAnyArrayAsCollectionI : public QorAnyCollectionI {
  QOR_RTTI_DECL(QorAnyArrayAsCollectionI, QorAnyCollectionI)
public:
  QorAnyArrayAsCollectionI(QorEnvI* env, QorAnyArray array) : QorAnyCollectionI(env), _array(array) {}
  ~QorAnyArrayAsCollectionI() override {}
  QorDataCollectionI* copy() const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::AnyArrayCollection; }
  void display(std::ostream&) const override {}
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  QorInt getSize() const override { return _array.getSize(); }
  QorObjectBase getMapItem(QorInt position) const override;
  QorDataIterator* iterator(QorGenAlloc* alloc) const override;
  using QorAnyCollectionI::getIndex;
  QorInt getIndex(QorAny value) const override;
  QorAny getAnyValue(QorInt position) const override { return _array[position]; }
  QorAnyArray getArray() const override { return _array; }
  bool contains(QorAny value) const override;
  QorAny getValue(QorInt position) const override;

private:
  QorAnyArray _array;
};
