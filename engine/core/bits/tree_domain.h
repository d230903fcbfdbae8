// Integer-variable domains: the holes of a general-domain variable inside its
// bounds. The variable keeps its bounds itself; newMin/newMax only count the
// values that leave them, so the bit set may still hold values outside.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/bits/rev_tree_bitset.h"

class QacZTRManagerI;

class QacAbstractIntDomainI {
 public:
  virtual ~QacAbstractIntDomainI() {}
  virtual bool add(int64_t value) = 0;
  // Removes lo .. hi, telling the listener (may be null); answers the count.
  virtual int64_t removeInterval(int64_t lo, int64_t hi, QacDomainIntervalListener* listener) = 0;
  virtual bool remove(int64_t value) = 0;
  virtual bool hasSupportDemons() const = 0;
  virtual bool wasIn(int64_t value) const = 0;
  virtual QacAbstractIntDomainI* copy(QacZTRManagerI* manager) const = 0;
  virtual void setUnitSize() = 0;
  virtual int64_t getValue(int64_t index) const = 0;
  virtual int64_t newMin(int64_t oldMin, int64_t min) = 0;
  virtual int64_t newMax(int64_t oldMax, int64_t max) = 0;
  virtual int64_t getIndex(int64_t value) const = 0;
  virtual bool isSparse() const = 0;
  virtual int64_t getSize() const = 0;
  virtual int64_t getMin() const = 0;
  virtual int64_t getMax() const = 0;
  virtual int64_t getMinPossible() const = 0;
  virtual int64_t getMaxPossible() const = 0;
  // Next (n-th) value above or below, or the argument when there is none.
  virtual int64_t getNextHigher(int64_t value) const = 0;
  virtual int64_t getNextLower(int64_t value) const = 0;
  virtual int64_t getNthHigher(int64_t value, uint64_t n) const = 0;
  virtual int64_t getNthLower(int64_t value, uint64_t n) const = 0;
  virtual bool isIn(int64_t value) const = 0;
  virtual void writeContents(std::ostream& stream) const = 0;
  virtual int64_t getClassId() const { return GetClassId(); }
  static int64_t GetClassId();
};

// A reversible tree bit set over the variable's range at creation, full at first.
class QacTreeDomainI : public QacAbstractIntDomainI {
 public:
  QacTreeDomainI(QacBits::StoreI* store, int64_t min, int64_t max) : _set(store, min, max, true, true) {}
  QacTreeDomainI(const QacTreeDomainI& other) : QacAbstractIntDomainI(), _set(other._set.getStore(), other._set, true) {}

  bool add(int64_t value) override { return _set.add(value); }
  int64_t removeInterval(int64_t lo, int64_t hi, QacDomainIntervalListener* listener) override;
  bool remove(int64_t value) override { return _set.remove(value); }
  bool hasSupportDemons() const override { return false; }
  bool wasIn(int64_t value) const override {
    if (value <= getMinPossible() || value >= getMaxPossible()) return true;
    return isIn(value);
  }
  QacAbstractIntDomainI* copy(QacZTRManagerI* manager) const override;
  void setUnitSize() override { _set.setSize(1); }
  int64_t getValue(int64_t index) const override { return int64_t(uint64_t(_set.getMinPossible()) + uint64_t(index)); }
  int64_t newMin(int64_t oldMin, int64_t min) override { return newBound(true, oldMin, min); }
  int64_t newMax(int64_t oldMax, int64_t max) override { return newBound(false, oldMax, max); }
  int64_t getIndex(int64_t value) const override {
    const uint64_t i = uint64_t(value) - uint64_t(_set.getMinPossible());
    return i < _set.getWidth() ? int64_t(i) : -1;
  }
  bool isSparse() const override { return false; }
  int64_t getSize() const override {
    const int64_t s = _set.getSize();
    return s < 0 ? (int64_t(1) << 53) - 1 : s;
  }
  int64_t getMin() const override { return getValue(int64_t(_set.getMinIndex())); }
  int64_t getMax() const override { return getValue(int64_t(_set.getMaxIndex())); }
  int64_t getMinPossible() const override { return _set.getMinPossible(); }
  int64_t getMaxPossible() const override { return getValue(int64_t(_set.getWidth() - 1)); }
  int64_t getNextHigher(int64_t value) const override;
  int64_t getNextLower(int64_t value) const override;
  int64_t getNthHigher(int64_t value, uint64_t n) const override;
  int64_t getNthLower(int64_t value, uint64_t n) const override;
  bool isIn(int64_t value) const override {
    ++_set.getStore()->getStatistics().probes;
    return _set.isIn(value);
  }
  void writeContents(std::ostream& stream) const override;
  int64_t getClassId() const override { return GetClassId(); }
  static int64_t GetClassId();

  const QacBits::SetI& getSet() const { return _set; }

 private:
  int64_t newBound(bool up, int64_t old, int64_t requested);
  bool startAbove(int64_t value, uint64_t& start) const;
  bool startBelow(int64_t value, uint64_t& start) const;

  QacBits::SetI _set;
};
