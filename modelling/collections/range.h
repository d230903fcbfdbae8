// Integer and float ranges: collections computed from two bounds.
#pragma once

#include "modelling/collections/handles.h"
#include "modelling/collections/iterator.h"

class QorIntRangeI : public QorIntAbstractSetI {
  QOR_RTTI_DECL(QorIntRangeI, QorIntAbstractSetI)
public:
  explicit QorIntRangeI(QorEnvI* env) : QorIntAbstractSetI(env), _lb(-QorIntMax), _ub(QorIntMax) {}
  QorIntRangeI(QorEnvI* env, QorInt lb, QorInt ub) : QorIntAbstractSetI(env), _lb(lb), _ub(ub) {}
  explicit QorIntRangeI(const QorIntRangeI* other)
      : QorIntAbstractSetI(other->getEnv()), _lb(other->getLB()), _ub(other->getUB()) {}

  QorDataCollectionI* copy() const override;
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::IntRange; }
  bool isIntRange() const override { return true; }
  bool isSortedAsc() const override { return true; }
  void display(std::ostream& out) const override;

  QorInt getSize() const override;
  QorDataIterator* iterator(QorGenAlloc* alloc) const override;
  using QorIntCollectionI::getIndex;
  QorInt getIndex(QorInt value) const override;
  QorInt getIntValue(QorInt position) const override { return getValue(position); }
  QorObjectBase getMapItem(QorInt position) const override;
  QorInt getMapItemIndex(const QorObjectBase& cell) const override { return getIntCellIndex(cell); }
  QorIntArray getArray() const override;
  bool contains(QorInt value) const override { return _lb <= value && value <= _ub; }
  QorInt getValue(QorInt position) const override;
  QorInt getNext(QorInt value, QorInt offset) const override;
  QorInt getPrevious(QorInt value, QorInt offset) const override;
  QorInt getNextC(QorInt value, QorInt offset) const override;
  QorInt getPreviousC(QorInt value, QorInt offset) const override;
  QorInt getFirst() const override { return _lb; }
  QorInt getLast() const override { return _ub; }
  QorInt getLB() const override { return _lb; }
  QorInt getUB() const override { return _ub; }
  virtual void setLB(QorInt value);
  virtual void setUB(QorInt value);

private:
  QorInt step(QorInt value, QorInt offset, bool next, bool circular) const;
  QorInt _lb;
  QorInt _ub;
};

class QorNumRangeI : public QorContinuousDataI {
  QOR_RTTI_DECL(QorNumRangeI, QorContinuousDataI)
public:
  QorNumRangeI(QorEnvI* env, QorNum lb, QorNum ub) : QorContinuousDataI(env), _lb(lb), _ub(ub) {}
  explicit QorNumRangeI(const QorNumRangeI* other)
      : QorContinuousDataI(other->getEnv()), _lb(other->_lb), _ub(other->_ub) {}

  bool isKalRefCounted() const override { return true; }
  QorDataCollectionI* copy() const override;
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::NumRange; }
  bool isNumRange() const override { return true; }
  void display(std::ostream& out) const override;
  QorNum getLB() const { return _lb; }
  QorNum getUB() const { return _ub; }

private:
  QorNum _lb;
  QorNum _ub;
};

class QorIntRange : public QorIntCollection {
public:
  QorIntRange(QorIntRangeI* impl = nullptr) : QorIntCollection(impl) {}
  explicit QorIntRange(QorEnvI* env);
  QorIntRange(QorEnvI* env, QorInt lb, QorInt ub);
  QorIntRangeI* getImpl() const { return static_cast<QorIntRangeI*>(_impl); }
  QorInt getLB() const { return rimpl()->getLB(); }
  QorInt getUB() const { return rimpl()->getUB(); }
  QorInt getFirst() const { return rimpl()->getFirst(); }
  QorInt getLast() const { return rimpl()->getLast(); }
  QorInt getNext(QorInt value, QorInt offset = 1) const { return rimpl()->getNext(value, offset); }
  QorInt getPrevious(QorInt value, QorInt offset = 1) const { return rimpl()->getPrevious(value, offset); }
  QorInt getNextC(QorInt value, QorInt offset = 1) const { return rimpl()->getNextC(value, offset); }
  QorInt getPreviousC(QorInt value, QorInt offset = 1) const { return rimpl()->getPreviousC(value, offset); }

  // Counts from the lower to the upper bound of a range.
  class Iterator : public QorIntDataIterator {
  public:
    Iterator(const QorIntRangeI* range, QorInt min, QorInt max);
    Iterator(QorGenAlloc* alloc, const QorIntRangeI* range, QorInt min, QorInt max);
    Iterator(const QorIntRange& range, QorInt min, QorInt max) : Iterator(range.getImpl(), min, max) {}
    bool next() override;
    void reset(bool flag = false) override;
    void reset(QorInt min, QorInt max, bool flag = false) override;
    QorInt recomputeMin() override;
    QorInt recomputeMax() override;

  private:
    void placeOn(QorInt min, QorInt max);
    const QorIntRangeI* range() const { return static_cast<const QorIntRangeI*>(_collection); }
  };

private:
  QorIntRangeI* rimpl() const;
};

class QorNumRange : public QorContinuousData {
public:
  QorNumRange(QorNumRangeI* impl = nullptr) : QorContinuousData(impl) {}
  explicit QorNumRange(QorEnvI* env);
  QorNumRange(QorEnvI* env, QorNum lb, QorNum ub);
  QorNumRangeI* getImpl() const { return static_cast<QorNumRangeI*>(_impl); }
  QorNum getLB() const { return rimpl()->getLB(); }
  QorNum getUB() const { return rimpl()->getUB(); }

private:
  QorNumRangeI* rimpl() const;
};
