// Scalar columns of tuple sets: one integer, float or item per row, with an
// optional select index (value -> rows) and an optional referenced set.
#pragma once

#include <iosfwd>

#include "modelling/collections/collection.h"
#include "modelling/env/arrays.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/hash.h"

// Select index: a value to the list of rows holding it (lists owned by the column).
template <class V>
class QorTupleSetHash : public QorEnvHashTable<V, QorArrayI*> {
 public:
  using Base = QorEnvHashTable<V, QorArrayI*>;
  QorTupleSetHash(QorGenAlloc* alloc, long n, typename Base::HashFunction h, typename Base::CompFunction c)
      : Base(alloc, n, h, c) {}
};

long QorAnyDataTableHashFunction(void* key, long n);
long QorAnyDataTableCompFunction(void* stored, void* probe);

class QorIntDataTableHash : public QorTupleSetHash<long> {
 public:
  explicit QorIntDataTableHash(QorGenAlloc* alloc)
      : QorTupleSetHash<long>(alloc, 31, &QorIntDataTableHashFunction, &QorIntDataTableCompFunction) {}
};
class QorNumDataTableHash : public QorTupleSetHash<double> {
 public:
  explicit QorNumDataTableHash(QorGenAlloc* alloc)
      : QorTupleSetHash<double>(alloc, 31, &QorNumDataTableHashFunction, &QorNumDataTableCompFunction) {}
};
class QorAnyDataTableHash : public QorTupleSetHash<void*> {
 public:
  explicit QorAnyDataTableHash(QorGenAlloc* alloc)
      : QorTupleSetHash<void*>(alloc, 31, &QorAnyDataTableHashFunction, &QorAnyDataTableCompFunction) {}
};

// TEMPORARY: the abstract column bases, until the collections layer declares them.
class QorIntAbstractDataColumnI : public QorIntCollectionI {
  QOR_RTTI_DECL(QorIntAbstractDataColumnI, QorIntCollectionI)
 public:
  using QorIntCollectionI::QorIntCollectionI;
  virtual QorIntArray makeIndexArray(QorInt value) const = 0;
};
class QorNumAbstractDataColumnI : public QorNumCollectionI {
  QOR_RTTI_DECL(QorNumAbstractDataColumnI, QorNumCollectionI)
 public:
  using QorNumCollectionI::QorNumCollectionI;
  virtual QorIntArray makeIndexArray(QorNum value) const = 0;
};
class QorAnyAbstractDataColumnI : public QorAnyCollectionI {
  QOR_RTTI_DECL(QorAnyAbstractDataColumnI, QorAnyCollectionI)
 public:
  using QorAnyCollectionI::QorAnyCollectionI;
  virtual QorIntArray makeIndexArray(QorAny value) const = 0;
};

// A value that is not in the column's referenced collection.
template <class V>
class QorColumnUnknownReference : public QorException {
 public:
  QorColumnUnknownReference(const QorDiscreteDataCollectionI* column, const QorDiscreteDataCollectionI* reference,
                            V value)
      : QorException("Unknown reference in this column", 0), column(column), reference(reference), value(value) {}
  const char* getMessage() const override;  // new text each call; the caller frees it with delete[]
  void print(std::ostream& os) const override;

  const QorDiscreteDataCollectionI* column;
  const QorDiscreteDataCollectionI* reference;
  V value;
};

class QorIntDataColumnI : public QorIntAbstractDataColumnI {
  QOR_RTTI_DECL(QorIntDataColumnI, QorIntAbstractDataColumnI)
 public:
  typedef QorColumnUnknownReference<QorInt> UnknownReference;
  QorIntDataColumnI(QorEnvI* env, QorInt n);
  QorIntDataColumnI(QorEnvI* env, const QorIntArray& values, QorInt defaultValue);
  ~QorIntDataColumnI() override;

  QorDataCollectionI* copy() const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::IntDataColumn; }
  bool isIntDataColumn() const override { return true; }
  void display(std::ostream& os) const override;
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  void empty() override;
  bool hasReference() const override { return _reference != nullptr; }
  QorInt getSize() const override { return values.getSize(); }
  QorObjectBase getMapItem(QorInt row) const override;
  using QorIntAbstractDataColumnI::getIndex;
  QorInt getIndex(QorInt value) const override;
  QorInt getIntValue(QorInt row) const override { return getValue(row); }
  QorNum getNumValue(QorInt row) const override { return static_cast<QorNum>(getValue(row)); }
  QorIntArray getArray() const override { return values; }
  bool contains(QorInt value) const override { return getIndex(value) != -1; }
  QorInt getValue(QorInt row) const override;
  QorIntArray makeIndexArray(QorInt value) const override;
  virtual void remove(QorInt row);
  virtual QorInt getLB() const;
  virtual QorInt getUB() const;

  QorIntArray find(QorInt value, long& isNew) const;
  QorIntArray findGe(QorInt bound, long& isNew) const;
  QorIntArray findLe(QorInt bound, long& isNew) const;
  void add(QorInt value);
  void add(const QorIntDataColumnI* column);
  void setValue(QorInt row, QorInt value);
  void discard(QorInt value);
  void clear();
  void setDefaultValue(QorInt value);
  void fillWithDefaultValue(QorInt value);
  QorInt getDefaultValue() const { return defaultValue; }
  void enableSelectIndex();
  void createSelectIndexes() const;
  void clearSelectIndexes() const;
  void updateHashForSelect(QorInt row, QorInt value, long adding) const;
  QorIntDataTableHash* getSelectIndex() const { return selectIndex; }
  void setReference(QorDiscreteDataCollectionI* collection);
  QorDiscreteDataCollectionI* getReference() const { return _reference; }
  void checkReferences() const;

 protected:
  QorIntArray values;
  mutable QorIntDataTableHash* selectIndex = nullptr;
  QorInt defaultValue = 0;
  QorDiscreteDataCollectionI* _reference = nullptr;
};

class QorNumDataColumnI : public QorNumAbstractDataColumnI {
  QOR_RTTI_DECL(QorNumDataColumnI, QorNumAbstractDataColumnI)
 public:
  typedef QorColumnUnknownReference<QorNum> UnknownReference;
  QorNumDataColumnI(QorEnvI* env, QorInt n);
  QorNumDataColumnI(QorEnvI* env, const QorNumArray& values, QorNum defaultValue);
  ~QorNumDataColumnI() override;

  QorDataCollectionI* copy() const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::NumDataColumn; }
  bool isNumDataColumn() const override { return true; }
  void display(std::ostream& os) const override;
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  void empty() override;
  bool hasReference() const override { return _reference != nullptr; }
  QorInt getSize() const override { return values.getSize(); }
  QorObjectBase getMapItem(QorInt row) const override;
  using QorNumAbstractDataColumnI::getIndex;
  QorInt getIndex(QorNum value) const override;
  QorInt getIntValue(QorInt row) const override;
  QorNum getNumValue(QorInt row) const override { return getValue(row); }
  QorNumArray getArray() const override { return values; }
  bool contains(QorNum value) const override { return getIndex(value) != -1; }
  QorNum getValue(QorInt row) const override;
  QorIntArray makeIndexArray(QorNum value) const override;

  QorIntArray find(QorNum value, long& isNew) const;
  QorIntArray findGe(QorNum bound, long& isNew) const;
  QorIntArray findLe(QorNum bound, long& isNew) const;
  void add(QorNum value);
  void add(const QorNumDataColumnI* column);
  void setValue(QorInt row, QorNum value);
  void remove(QorInt row);
  void discard(QorNum value);
  void clear();
  void setDefaultValue(QorNum value);
  void fillWithDefaultValue(QorNum value);
  QorNum getDefaultValue() const { return defaultValue; }
  void enableSelectIndex();
  void createSelectIndexes() const;
  void clearSelectIndexes() const;
  void updateHashForSelect(QorInt row, QorNum value, long adding) const;
  QorNumDataTableHash* getSelectIndex() const { return selectIndex; }
  void setReference(QorDiscreteDataCollectionI* collection);
  QorDiscreteDataCollectionI* getReference() const { return _reference; }
  void checkReferences() const;

 protected:
  QorNumArray values;
  mutable QorNumDataTableHash* selectIndex = nullptr;
  QorNum defaultValue = 0.0;
  QorDiscreteDataCollectionI* _reference = nullptr;
};

class QorAnyDataColumnI : public QorAnyAbstractDataColumnI {
  QOR_RTTI_DECL(QorAnyDataColumnI, QorAnyAbstractDataColumnI)
 public:
  typedef QorColumnUnknownReference<QorAny> UnknownReference;
  QorAnyDataColumnI(QorEnvI* env, QorInt n);
  QorAnyDataColumnI(QorEnvI* env, const QorAnyArray& values, QorAny defaultValue);
  ~QorAnyDataColumnI() override;

  QorDataCollectionI* copy() const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::AnyDataColumn; }
  bool isAnyDataColumn() const override { return true; }
  void display(std::ostream& os) const override;
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  void empty() override;
  bool hasReference() const override { return _reference != nullptr; }
  QorInt getSize() const override { return values.getSize(); }
  QorObjectBase getMapItem(QorInt row) const override;
  using QorAnyAbstractDataColumnI::getIndex;
  QorInt getIndex(QorAny value) const override;
  QorAny getAnyValue(QorInt row) const override { return getValue(row); }
  QorAnyArray getArray() const override { return values; }
  bool contains(QorAny value) const override { return getIndex(value) != -1; }
  QorAny getValue(QorInt row) const override;
  QorIntArray makeIndexArray(QorAny value) const override;
  virtual void updateHashForSelect(QorInt row, QorAny value, long adding) const;
  virtual void discard(QorAny value);
  virtual void remove(QorInt row);
  virtual void setValue(QorInt row, QorAny value);
  virtual QorIntArray find(QorAny value, long& isNew) const;
  virtual void enableSelectIndexes() const;
  virtual void add(QorAny value);
  virtual void add(const QorAnyDataColumnI* column);
  virtual void setDefaultValue(QorAny value);

  void clear();
  void fillWithDefaultValue(QorAny value);
  QorAny getDefaultValue() const { return defaultValue; }
  void createSelectIndexes() const;
  void clearSelectIndexes() const;
  QorAnyDataTableHash* getSelectIndex() const { return selectIndex; }
  void setReference(QorDiscreteDataCollectionI* collection);
  QorDiscreteDataCollectionI* getReference() const { return _reference; }
  void checkReferences() const;

 protected:
  QorAnyArray values;
  mutable QorAnyDataTableHash* selectIndex = nullptr;
  QorDiscreteDataCollectionI* _reference = nullptr;
  QorAny defaultValue = nullptr;
};
