// A domain's holes as a flat reversible bit set: for narrow ranges, and for
// variables made from a list of values.
#pragma once

#include "engine/core/bits/tree_domain.h"
#include "engine/core/vars/int_set.h"

class QacIntSetDomainI final : public QacAbstractIntDomainI {
public:
  explicit QacIntSetDomainI(QacZTRIntSetI* set) : _set(set) {}

  bool add(int64_t v) override { return _set->add(v); }
  int64_t removeInterval(int64_t lo, int64_t hi, QacDomainIntervalListener* listener) override {
    return _set->removeInterval(lo, hi, listener);
  }
  bool remove(int64_t v) override { return _set->remove(v); }
  bool hasSupportDemons() const override { return _set->hasSupportDemons(); }
  bool wasIn(int64_t v) const override { return v <= getMinPossible() || v >= getMaxPossible() || isIn(v); }
  QacAbstractIntDomainI* copy(QacZTRManagerI* manager) const override;
  void setUnitSize() override {
    if (_set->getSize() != 1) _set->setCount(1);
  }
  int64_t getValue(int64_t index) const override { return _set->getValue(index); }
  int64_t newMin(int64_t oldMin, int64_t min) override { return _set->newMin(oldMin, min); }
  int64_t newMax(int64_t oldMax, int64_t max) override { return _set->newMax(oldMax, max); }
  int64_t getIndex(int64_t v) const override { return _set->getIndex(v); }
  bool isSparse() const override { return _set->isSparse(); }
  int64_t getSize() const override { return _set->getSize() < 0 ? QacIntMaxValue : _set->getSize(); }
  int64_t getMin() const override { return _set->getMin(); }
  int64_t getMax() const override { return _set->getMax(); }
  int64_t getMinPossible() const override { return _set->getValue(0); }
  int64_t getMaxPossible() const override { return _set->getValue(_set->getUniverseSize() - 1); }
  int64_t getNextHigher(int64_t v) const override;
  int64_t getNextLower(int64_t v) const override;
  int64_t getNthHigher(int64_t v, uint64_t n) const override;
  int64_t getNthLower(int64_t v, uint64_t n) const override;
  bool isIn(int64_t v) const override { return _set->isIn(v); }
  void writeContents(std::ostream& stream) const override { _set->display(stream); }
  int64_t getClassId() const override { return _classId; }
  static int64_t GetClassId() { return _classId; }

  QacZTRIntSetI* getSet() const { return _set; }

private:
  static constexpr int64_t QacIntMaxValue = (int64_t{1} << 53) - 1;
  // The position to search from: v's own, or for a value between two
  // candidates of a table the one below (above).
  long startBelow(long v) const;
  long startAbove(long v) const;

  QacZTRIntSetI* _set;
  static int64_t _classId;
};
