// Positive-multiple views a * x (a >= 2), and a * b over a 0-1 variable b.
// Translations toward x divide by a: a new lower bound rounds up, a new
// upper bound rounds down, and a value that is not a multiple has no
// pre-image.
#pragma once

#include <cstdint>

#include "engine/core/arith/int_expr.h"
#include "engine/core/views/proxy_var.h"

// a * x over any variable, or over a general-domain one reached directly.
template <class Base>
class QacMulPosViewT : public Base {
 public:
  using X = typename QacWrappedOf<Base>::type;
  QacMulPosViewT(QacZTRManagerI* manager, X* x, long a) : Base(manager, x), _a(a) {}
  void display(std::ostream& out) const override;
  long getValue() const override { return _a * w()->getValue(); }
  long getMin() const override { return _a * w()->getMin(); }
  long getMax() const override { return _a * w()->getMax(); }
  void setValue(long v) override;
  void setMin(long v) override;
  void setMax(long v) override;
  void setRange(long lo, long hi) override;
  void getRange(long& min, long& max) const override {
    w()->getRange(min, max);
    min *= _a, max *= _a;
  }
  // An unbound x gives two multiples with a gap between them.
  bool isRange() const override { return w()->isBound(); }
  bool isInDomain(long v) const override { return isMultiple(v) && w()->isInDomain(v / _a); }
  void attachDemon(long v, QacIDemonI* d) override {
    if (isMultiple(v)) w()->attachDemon(v / _a, d);
  }
  void detachDemon(long v, QacIDemonI* d) override {
    if (isMultiple(v)) w()->detachDemon(v / _a, d);
  }
  long getNextHigher(long v) const override;
  long getNextLower(long v) const override;
  long getSafeOldMin() const override { return _a * w()->getSafeOldMin(); }
  long getSafeOldMax() const override { return _a * w()->getSafeOldMax(); }
  long getOldMin() const override { return _a * w()->getOldMin(); }
  long getOldMax() const override { return _a * w()->getOldMax(); }
  long getMinDelta() const override { return _a * w()->getMinDelta(); }
  long getMaxDelta() const override { return _a * w()->getMaxDelta(); }
  bool isInDelta(long v) const override { return isMultiple(v) && w()->isInDelta(v / _a); }
  void removeValue(long v) override {
    if (isMultiple(v)) w()->removeValue(v / _a);
  }
  void removeInterval(long lo, long hi) override { w()->removeInterval(QacZTRUpDiv(lo, _a), QacZTRDownDiv(hi, _a)); }
  void setDomainUsingVar(QacZTRIntVarI* y) override;
  QacDomainIndexerI* getIndexer() override;
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override;
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override;

  long _a;

 private:
  bool isMultiple(long v) const { return _a * (v / _a) == v; }
  X* w() const { return static_cast<X*>(this->_x); }
};

class QacIntMulPosVarI : public QacMulPosViewT<QacProxyIntVarI> {
 public:
  using QacMulPosViewT::QacMulPosViewT;
  QAC_ARITH_CLASS_ID(QacIntMulPosVarI)
};

class QacIntMulPosDomainVarI : public QacMulPosViewT<QacProxyDomainIntVarI> {
 public:
  using QacMulPosViewT::QacMulPosViewT;
  QAC_ARITH_CLASS_ID(QacIntMulPosDomainVarI)
};

// a * b over a 0-1 variable b: {0, a}, {0} or {a}.
class QacIntMulPosBoolVarI : public QacProxyBinaryVarI {
 public:
  QacIntMulPosBoolVarI(QacZTRManagerI* manager, QacZTRIntVarI* b, long a) : QacProxyBinaryVarI(manager, b), _a(a) {}
  void display(std::ostream& out) const override;
  bool isBound() const override { return _x->getMin() == _x->getMax(); }
  long getSize() const override { return _x->getMax() - _x->getMin() + 1; }
  long getValue() const override { return _a * _x->getMin(); }
  long getMin() const override { return _a * _x->getMin(); }
  long getMax() const override { return _a * _x->getMax(); }
  void setValue(long v) override;
  void setMin(long v) override;
  void setMax(long v) override;
  void setRange(long lo, long hi) override { _x->setRange(QacZTRUpDiv(lo, _a), QacZTRDownDiv(hi, _a)); }
  void getRange(long& min, long& max) const override {
    min = _a * _x->getMin(), max = _a * _x->getMax();
  }
  bool isRange() const override { return _x->getMin() == _x->getMax(); }
  bool isInDomain(long v) const override { return v == _a * _x->getMin() || v == _a * _x->getMax(); }
  void attachDemon(long v, QacIDemonI* d) override {
    if (v == 0 || v == _a) _x->attachDemon(v / _a, d);
  }
  void detachDemon(long v, QacIDemonI* d) override {
    if (v == 0 || v == _a) _x->detachDemon(v / _a, d);
  }
  long getNextHigher(long v) const override;
  long getNextLower(long v) const override;
  long getSafeOldMin() const override { return 0; }
  long getSafeOldMax() const override { return _a; }
  long getOldMin() const override { return 0; }
  long getOldMax() const override { return _a; }
  long getMinDelta() const override { return _a * _x->getMin(); }
  long getMaxDelta() const override { return _a * (1 - _x->getMax()); }
  bool isInDelta(long v) const override { return v == _a * (1 - _x->getMin()); }
  void removeValue(long v) override { _x->setRange(v == 0 ? 1 : 0, v != _a ? 1 : 0); }
  void removeInterval(long lo, long hi) override {
    _x->setRange(lo <= 0 && 0 <= hi ? 1 : 0, lo <= _a && _a <= hi ? 0 : 1);
  }
  void setDomainUsingVar(QacZTRIntVarI* y) override;
  QacDomainIndexerI* getIndexer() override;
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override;
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override;

  long _a;
};

// a * x for a > 0: x itself for a = 1, the shared 0 for a = 0.
QacZTRIntVarI* QacBuildIntMulPosVarI(QacZTRManagerI* manager, QacZTRIntVarI* x, long a, const char* name);
