// Offset, mirror and complement views: x + c, c - x and 1 - b over a 0-1
// variable b. Arguments and results pass in plain arithmetic; only the
// narrowing operations saturate.
#pragma once

#include <algorithm>

#include "engine/core/arith/int_expr.h"
#include "engine/core/views/view_maps.h"
#include "engine/core/views/proxy_var.h"

// x + c or c - x: one template over the direction of the function and the
// kind of x (any variable, or a general-domain one reached directly).
template <class Map, class Base = QacProxyIntVarI>
class QacLinearViewT : public Base {
 public:
  using X = typename QacWrappedOf<Base>::type;
  QacLinearViewT(QacZTRManagerI* manager, X* x, long c) : Base(manager, x), _map{c} {}
  long getValue() const override { return _map.to(w()->getValue()); }
  long getMin() const override { return _map.to(inc ? w()->getMin() : w()->getMax()); }
  long getMax() const override { return _map.to(inc ? w()->getMax() : w()->getMin()); }
  void setValue(long v) override { w()->setValue(_map.from(v)); }
  void setMin(long v) override { inc ? w()->setMin(_map.lowerPre(v)) : w()->setMax(_map.lowerPre(v)); }
  void setMax(long v) override { inc ? w()->setMax(_map.upperPre(v)) : w()->setMin(_map.upperPre(v)); }
  void setRange(long lo, long hi) override {
    if (inc)
      w()->setRange(_map.lowerPre(lo), _map.upperPre(hi));
    else
      w()->setRange(_map.upperPre(hi), _map.lowerPre(lo));
  }
  void getRange(long& min, long& max) const override {
    long a, b;
    w()->getRange(a, b);
    min = _map.to(inc ? a : b), max = _map.to(inc ? b : a);
  }
  bool isRange() const override { return w()->isRange(); }
  bool isInDomain(long v) const override { return w()->isInDomain(_map.from(v)); }
  void attachDemon(long v, QacIDemonI* d) override { w()->attachDemon(_map.from(v), d); }
  void detachDemon(long v, QacIDemonI* d) override { w()->detachDemon(_map.from(v), d); }
  long getNextHigher(long v) const override {
    return _map.to(inc ? w()->getNextHigher(_map.from(v)) : w()->getNextLower(_map.from(v)));
  }
  long getNextLower(long v) const override {
    return _map.to(inc ? w()->getNextLower(_map.from(v)) : w()->getNextHigher(_map.from(v)));
  }
  long getSafeOldMin() const override { return _map.to(inc ? w()->getSafeOldMin() : w()->getSafeOldMax()); }
  long getSafeOldMax() const override { return _map.to(inc ? w()->getSafeOldMax() : w()->getSafeOldMin()); }
  long getOldMin() const override { return _map.to(inc ? w()->getOldMin() : w()->getOldMax()); }
  long getOldMax() const override { return _map.to(inc ? w()->getOldMax() : w()->getOldMin()); }
  long getMinDelta() const override { return inc ? w()->getMinDelta() : w()->getMaxDelta(); }
  long getMaxDelta() const override { return inc ? w()->getMaxDelta() : w()->getMinDelta(); }
  bool isInDelta(long v) const override { return w()->isInDelta(_map.from(v)); }
  void removeValue(long v) override { w()->removeValue(_map.from(v)); }
  void removeInterval(long lo, long hi) override {
    inc ? w()->removeInterval(_map.from(lo), _map.from(hi)) : w()->removeInterval(_map.from(hi), _map.from(lo));
  }
  // The pre-image of the view's range within y's bounds, then the values
  // whose image y does not hold.
  void setDomainUsingVar(QacZTRIntVarI* y) override {
    const long lo = std::max(getMin(), y->getMin()), hi = std::min(getMax(), y->getMax());
    w()->setRange(_map.from(inc ? lo : hi), _map.from(inc ? hi : lo));
    this->removeImagesOutside(y, [m = _map](long w) { return m.to(w); });
  }
  QacDomainIndexerI* getIndexer() override;
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override;
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override;

  Map _map;

 private:
  static constexpr bool inc = Map::increasing;
  X* w() const { return static_cast<X*>(this->_x); }
};

class QacIntAddVarI : public QacLinearViewT<QacOffsetMap> {
 public:
  using QacLinearViewT::QacLinearViewT;
  void display(std::ostream& out) const override;
  QAC_ARITH_CLASS_ID(QacIntAddVarI)
};

class QacIntSubVarI : public QacLinearViewT<QacMirrorMap> {
 public:
  using QacLinearViewT::QacLinearViewT;
  void display(std::ostream& out) const override;
  QAC_ARITH_CLASS_ID(QacIntSubVarI)
};

// The same views over a general-domain variable.
class QacIntAddDomainVarI : public QacLinearViewT<QacOffsetMap, QacProxyDomainIntVarI> {
 public:
  using QacLinearViewT::QacLinearViewT;
  void display(std::ostream& out) const override;
  QAC_ARITH_CLASS_ID(QacIntAddDomainVarI)
};

class QacIntSubDomainVarI : public QacLinearViewT<QacMirrorMap, QacProxyDomainIntVarI> {
 public:
  using QacLinearViewT::QacLinearViewT;
  void display(std::ostream& out) const override;
  QAC_ARITH_CLASS_ID(QacIntSubDomainVarI)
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

// x + c as a view, also for c = 0 (the domain class over a general-domain x).
QacZTRIntVarI* QacBuildIntAddVarI(QacZTRManagerI* manager, QacZTRIntVarI* x, long c, const char* name);
// c - x as a view; folds 1 - (1 - b) and c - (d - y).
QacZTRIntVarI* QacBuildIntSubVarI(QacZTRManagerI* manager, QacZTRIntVarI* x, long c, const char* name);
// a * x + b as a view variable.
QacZTRIntVarI* QacAffine(long a, QacZTRIntVarI* x, long b, const char* name);
