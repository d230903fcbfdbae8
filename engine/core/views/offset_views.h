// Offset, mirror and complement views: x + c, c - x and 1 - b over a 0-1
// variable b. Arguments and results pass in plain arithmetic; only the
// narrowing operations saturate.
#pragma once

#include "engine/core/arith/int_expr.h"
#include "engine/core/views/proxy_var.h"

// x + c.
class QacIntAddVarI : public QacProxyIntVarI {
 public:
  QacIntAddVarI(QacZTRManagerI* manager, QacZTRIntVarI* x, long c) : QacProxyIntVarI(manager, x), _c(c) {}
  void display(std::ostream& out) const override;
  long getValue() const override { return _x->getValue() + _c; }
  long getMin() const override { return _x->getMin() + _c; }
  long getMax() const override { return _x->getMax() + _c; }
  void setValue(long v) override { _x->setValue(v - _c); }
  void setMin(long v) override { _x->setMin(QacLowerDiff(v, _c)); }
  void setMax(long v) override { _x->setMax(QacUpperDiff(v, _c)); }
  void setRange(long lo, long hi) override { _x->setRange(QacLowerDiff(lo, _c), QacUpperDiff(hi, _c)); }
  void getRange(long& min, long& max) const override {
    _x->getRange(min, max);
    min += _c, max += _c;
  }
  bool isRange() const override { return _x->isRange(); }
  bool isInDomain(long v) const override { return _x->isInDomain(v - _c); }
  void attachDemon(long v, QacIDemonI* d) override { _x->attachDemon(v - _c, d); }
  void detachDemon(long v, QacIDemonI* d) override { _x->detachDemon(v - _c, d); }
  long getNextHigher(long v) const override { return _x->getNextHigher(v - _c) + _c; }
  long getNextLower(long v) const override { return _x->getNextLower(v - _c) + _c; }
  long getSafeOldMin() const override { return _x->getSafeOldMin() + _c; }
  long getSafeOldMax() const override { return _x->getSafeOldMax() + _c; }
  long getOldMin() const override { return _x->getOldMin() + _c; }
  long getOldMax() const override { return _x->getOldMax() + _c; }
  long getMinDelta() const override { return _x->getMinDelta(); }
  long getMaxDelta() const override { return _x->getMaxDelta(); }
  bool isInDelta(long v) const override { return _x->isInDelta(v - _c); }
  void removeValue(long v) override { _x->removeValue(v - _c); }
  void removeInterval(long lo, long hi) override { _x->removeInterval(lo - _c, hi - _c); }
  void setDomainUsingVar(QacZTRIntVarI* y) override;
  QacDomainIndexerI* getIndexer() override;
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override;
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override;
  QAC_ARITH_CLASS_ID(QacIntAddVarI)

  long _c;
};

// c - x.
class QacIntSubVarI : public QacProxyIntVarI {
 public:
  QacIntSubVarI(QacZTRManagerI* manager, QacZTRIntVarI* x, long c) : QacProxyIntVarI(manager, x), _c(c) {}
  void display(std::ostream& out) const override;
  long getValue() const override { return _c - _x->getValue(); }
  long getMin() const override { return _c - _x->getMax(); }
  long getMax() const override { return _c - _x->getMin(); }
  void setValue(long v) override { _x->setValue(_c - v); }
  void setMin(long v) override { _x->setMax(QacUpperDiff(_c, v)); }
  void setMax(long v) override { _x->setMin(QacLowerDiff(_c, v)); }
  void setRange(long lo, long hi) override { _x->setRange(QacLowerDiff(_c, hi), QacUpperDiff(_c, lo)); }
  void getRange(long& min, long& max) const override {
    long a, b;
    _x->getRange(a, b);
    min = _c - b, max = _c - a;
  }
  bool isRange() const override { return _x->isRange(); }
  bool isInDomain(long v) const override { return _x->isInDomain(_c - v); }
  void attachDemon(long v, QacIDemonI* d) override { _x->attachDemon(_c - v, d); }
  void detachDemon(long v, QacIDemonI* d) override { _x->detachDemon(_c - v, d); }
  long getNextHigher(long v) const override { return _c - _x->getNextLower(_c - v); }
  long getNextLower(long v) const override { return _c - _x->getNextHigher(_c - v); }
  long getSafeOldMin() const override { return _c - _x->getSafeOldMax(); }
  long getSafeOldMax() const override { return _c - _x->getSafeOldMin(); }
  long getOldMin() const override { return _c - _x->getOldMax(); }
  long getOldMax() const override { return _c - _x->getOldMin(); }
  long getMinDelta() const override { return _x->getMaxDelta(); }
  long getMaxDelta() const override { return _x->getMinDelta(); }
  bool isInDelta(long v) const override { return _x->isInDelta(_c - v); }
  void removeValue(long v) override { _x->removeValue(_c - v); }
  void removeInterval(long lo, long hi) override { _x->removeInterval(_c - hi, _c - lo); }
  void setDomainUsingVar(QacZTRIntVarI* y) override;
  QacDomainIndexerI* getIndexer() override;
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override;
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override;
  QAC_ARITH_CLASS_ID(QacIntSubVarI)

  long _c;
};

// 1 - b for a 0-1 variable b.
class QacNotBinaryVarI : public QacProxyBinaryVarI {
 public:
  QacNotBinaryVarI(QacZTRManagerI* manager, QacZTRIntVarI* b) : QacProxyBinaryVarI(manager, b) {}
  void display(std::ostream& out) const override;
  bool isBound() const override { return _x->getMin() == _x->getMax(); }
  long getSize() const override { return _x->getMax() - _x->getMin() + 1; }
  long getValue() const override { return 1 - _x->getMin(); }
  long getMin() const override { return 1 - _x->getMax(); }
  long getMax() const override { return 1 - _x->getMin(); }
  void setValue(long v) override { _x->setValue(1 - v); }
  void setMin(long v) override;
  void setMax(long v) override;
  void setRange(long lo, long hi) override;
  void getRange(long& min, long& max) const override {
    min = 1 - _x->getMax(), max = 1 - _x->getMin();
  }
  bool isRange() const override { return true; }
  bool isInDomain(long v) const override { return _x->isInDomain(1 - v); }
  void attachDemon(long v, QacIDemonI* d) override { _x->attachDemon(1 - v, d); }
  void detachDemon(long v, QacIDemonI* d) override { _x->detachDemon(1 - v, d); }
  long getNextHigher(long v) const override { return 1 - _x->getNextLower(1 - v); }
  long getNextLower(long v) const override { return 1 - _x->getNextHigher(1 - v); }
  long getSafeOldMin() const override { return 0; }
  long getSafeOldMax() const override { return 1; }
  long getOldMin() const override { return 0; }
  long getOldMax() const override { return 1; }
  long getMinDelta() const override { return 1 - _x->getMax(); }
  long getMaxDelta() const override { return _x->getMin(); }
  bool isInDelta(long v) const override { return _x->isInDelta(1 - v); }
  void removeValue(long v) override { _x->removeValue(1 - v); }
  void removeInterval(long lo, long hi) override { _x->removeInterval(1 - hi, 1 - lo); }
  void setDomainUsingVar(QacZTRIntVarI* y) override;
  QacDomainIndexerI* getIndexer() override;
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override;
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override;
  QAC_ARITH_CLASS_ID(QacNotBinaryVarI)
};

// x + c as a view, also for c = 0.
QacZTRIntVarI* QacBuildIntAddVarI(QacZTRManagerI* manager, QacZTRIntVarI* x, long c, const char* name);
// c - x as a view; folds 1 - (1 - b) and c - (d - y).
QacZTRIntVarI* QacBuildIntSubVarI(QacZTRManagerI* manager, QacZTRIntVarI* x, long c, const char* name);
// a * x + b as a view variable.
QacZTRIntVarI* QacAffine(long a, QacZTRIntVarI* x, long b, const char* name);
