// Handles of the data collections: one pointer each, copied by value.
#pragma once

#include "modelling/collections/collection.h"

class QorContinuousData : public QorDataCollection {
public:
  QorContinuousData(QorContinuousDataI* impl = nullptr) : QorDataCollection(impl) {}
  QorContinuousDataI* getImpl() const { return static_cast<QorContinuousDataI*>(_impl); }
};

class QorDiscreteDataCollection : public QorDataCollection {
public:
  QorDiscreteDataCollection(QorDiscreteDataCollectionI* impl = nullptr) : QorDataCollection(impl) {}
  QorDiscreteDataCollectionI* getImpl() const { return static_cast<QorDiscreteDataCollectionI*>(_impl); }
  QorInt getSize() const { return dimpl()->getSize(); }
  // A new iterator from the environment's general allocator; the caller deletes it.
  QorDataIterator* iterator() const;
  QorInt getIndex(QorInt value) const { return dimpl()->getIndexOfInt(value); }
  QorInt getIndex(int value) const { return dimpl()->getIndexOfInt(value); }
  QorInt getIndex(QorNum value) const { return dimpl()->getIndexOfNum(value); }
  QorInt getIndex(QorAny value) const { return dimpl()->getIndexOfAny(value); }
  QorInt getIndex(const QorSymbolI* symbol) const { return dimpl()->getIndex(symbol); }
  // The environment's symbol of the text (made when missing), looked up as an item.
  QorInt getIndex(const char* text) const;
  bool isSorted() const { return dimpl()->isSortedAsc(); }
  bool isReversed() const { return dimpl()->isSortedDesc(); }
  bool isOrdered() const { return !dimpl()->isSortedAsc() && !dimpl()->isSortedDesc(); }

protected:
  QorDiscreteDataCollectionI* dimpl() const;
};

class QorIntCollection : public QorDiscreteDataCollection {
public:
  QorIntCollection(QorIntCollectionI* impl = nullptr) : QorDiscreteDataCollection(impl) {}
  QorIntCollectionI* getImpl() const { return static_cast<QorIntCollectionI*>(_impl); }
  QorInt getValue(QorInt position) const;
};

class QorNumCollection : public QorDiscreteDataCollection {
public:
  QorNumCollection(QorNumCollectionI* impl = nullptr) : QorDiscreteDataCollection(impl) {}
  QorNumCollectionI* getImpl() const { return static_cast<QorNumCollectionI*>(_impl); }
  QorNum getValue(QorInt position) const;
};

class QorAnyCollection : public QorDiscreteDataCollection {
public:
  QorAnyCollection(QorAnyCollectionI* impl = nullptr) : QorDiscreteDataCollection(impl) {}
  QorAnyCollectionI* getImpl() const { return static_cast<QorAnyCollectionI*>(_impl); }
  QorAny getValue(QorInt position) const;
};
