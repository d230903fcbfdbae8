// Iterators over the items of one discrete collection, with a value window
// for integer and float iterators.
#pragma once

#include "modelling/collections/collection.h"

class QorDataIterator : public QorMemoryManagerObjectI {
public:
  QorDataIterator(QorGenAlloc* alloc, const QorDiscreteDataCollectionI* collection)
      : QorMemoryManagerObjectI(alloc), _collection(collection) {}
  explicit QorDataIterator(const QorDiscreteDataCollectionI* collection);
  ~QorDataIterator() override {}

  virtual void setCollection(const QorDiscreteDataCollectionI* collection);
  virtual bool next() = 0;
  virtual void reset(bool flag = false) {}
  virtual bool isOpen() const { return false; }

  const QorDiscreteDataCollectionI* getCollection() const { return _collection; }
  bool isOk() const { return ok; }

  // Read directly by callers between steps: true while on a value.
  long ok = 0;

protected:
  const QorDiscreteDataCollectionI* _collection;
};

class QorIntDataIterator : public QorDataIterator {
public:
  QorIntDataIterator(QorGenAlloc* alloc, const QorDiscreteDataCollectionI* collection, QorInt min, QorInt max)
      : QorDataIterator(alloc, collection), min(min), max(max) {}
  QorIntDataIterator(const QorDiscreteDataCollectionI* collection, QorInt min, QorInt max)
      : QorDataIterator(collection), min(min), max(max) {}

  void reset(bool flag = false) override;
  virtual QorInt recomputeMin() { return -QorIntMax; }
  virtual QorInt recomputeMax() { return QorIntMax; }
  virtual void reset(QorInt min, QorInt max, bool flag = false);
  void checkMinMax(QorInt min, QorInt max);

  QorInt min;
  QorInt max;
  QorInt current = 0;
  QorInt position = 0;
};

class QorNumDataIterator : public QorDataIterator {
public:
  QorNumDataIterator(QorGenAlloc* alloc, const QorDiscreteDataCollectionI* collection);
  explicit QorNumDataIterator(const QorDiscreteDataCollectionI* collection);

  void reset(bool flag = false) override;
  virtual void reset(QorNum min, QorNum max, bool flag = false);
  virtual QorNum recomputeLB();
  virtual QorNum recomputeUB();
  void checkMinMax(QorNum min, QorNum max);

  QorNum min;
  QorNum max;
  QorNum current = 0.0;
  QorInt position = 0;
};

class QorAnyDataIterator : public QorDataIterator {
public:
  QorAnyDataIterator(QorGenAlloc* alloc, const QorDiscreteDataCollectionI* collection)
      : QorDataIterator(alloc, collection) {}
  explicit QorAnyDataIterator(const QorDiscreteDataCollectionI* collection) : QorDataIterator(collection) {}

  void reset(bool flag = false) override;
  // Places the iterator on one given item: it yields the item once when the
  // collection holds it, nothing otherwise.
  virtual void reset(QorAny item, bool flag = false);

  QorAny current = nullptr;
  QorInt position = 0;
};

class QorIntDefaultDataIterator : public QorIntDataIterator {
public:
  using QorIntDataIterator::QorIntDataIterator;
  bool next() override;
  QorInt recomputeMin() override;
  QorInt recomputeMax() override;
};

class QorNumDefaultDataIterator : public QorNumDataIterator {
public:
  using QorNumDataIterator::QorNumDataIterator;
  bool next() override;
  QorNum recomputeLB() override;
  QorNum recomputeUB() override;
};

class QorAnyDefaultDataIterator : public QorAnyDataIterator {
public:
  using QorAnyDataIterator::QorAnyDataIterator;
  bool next() override;
};

class QorDummyIntDataIterator : public QorIntDataIterator {
public:
  explicit QorDummyIntDataIterator(QorGenAlloc* alloc) : QorIntDataIterator(alloc, nullptr, -QorIntMax, QorIntMax) {}
  bool next() override { return false; }
};

class QorDummyNumDataIterator : public QorNumDataIterator {
public:
  explicit QorDummyNumDataIterator(QorGenAlloc* alloc) : QorNumDataIterator(alloc, nullptr) {}
  bool next() override { return false; }
};

class QorDummyAnyDataIterator : public QorAnyDataIterator {
public:
  explicit QorDummyAnyDataIterator(QorGenAlloc* alloc) : QorAnyDataIterator(alloc, nullptr) {}
  bool next() override { return false; }
};
