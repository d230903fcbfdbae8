// The square view x^2 of a variable x without negative values: queries go
// through v -> v^2, changes through the integer square root.
#pragma once

#include "engine/core/arith/int_expr.h"
#include "engine/core/views/proxy_var.h"

class QacIntPosSquareVarI : public QacProxyIntVarI {
 public:
  using QacProxyIntVarI::QacProxyIntVarI;
  void display(std::ostream& out) const override;
  long getValue() const override { long v = _x->getValue(); return v * v; }
  long getMin() const override;
  long getMax() const override;
  void setValue(long v) override;
  void setMin(long v) override;
  void setMax(long v) override;
  void setRange(long lo, long hi) override;
  void getRange(long& min, long& max) const override;
  bool isRange() const override { return _x->isBound() || _x->getMax() < 2; }
  bool isInDomain(long v) const override;
  void attachDemon(long v, QacIDemonI* d) override;
  void detachDemon(long v, QacIDemonI* d) override;
  long getNextHigher(long v) const override;
  long getNextLower(long v) const override;
  long getSafeOldMin() const override { return square(_x->getSafeOldMin()); }
  long getSafeOldMax() const override { return square(_x->getSafeOldMax()); }
  long getOldMin() const override { return square(_x->getOldMin()); }
  long getOldMax() const override { return square(_x->getOldMax()); }
  long getMinDelta() const override { return square(_x->getMinDelta()); }
  long getMaxDelta() const override { return square(_x->getMaxDelta()); }
  bool isInDelta(long v) const override;
  void removeValue(long v) override;
  void removeInterval(long lo, long hi) override;
  void setDomainUsingVar(QacZTRIntVarI* y) override;
  QacDomainIndexerI* getIndexer() override;
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override;
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override;
  QAC_ARITH_CLASS_ID(QacIntPosSquareVarI)

 private:
  static long square(long v) { return v * v; }
};

QacZTRIntVarI* QacBuildPosSquare(QacZTRManagerI* manager, QacZTRIntVarI* x, const char* name);
