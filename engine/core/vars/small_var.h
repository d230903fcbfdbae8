// The small integer variable: every value in [0, 63], the domain one 64-bit
// mask, every update the removal of a mask of values.
#pragma once

#include <bit>
#include <cstdint>
#include <iosfwd>

#include "engine/core/vars/int_var_handler.h"
#include "engine/core/vars/iterators.h"

class QacSmallIntVarI;

class QacSmallIntVarEventHandlerI : public QacIntVarDemonListsI {
public:
  explicit QacSmallIntVarEventHandlerI(QacSmallIntVarI* variable);

  void process() override;
  void restore() override {
    _state = 0;
    _removed = 0;
  }
  long getSize() const override;
  void display(std::ostream& out) const override;
  void inFailure() override { _removed = 0; }
  void recordForFixedPoint();

  QacSmallIntVarI* _variable;
  uint64_t _removed = 0;
  int64_t _recordedSize = 0;
};

class QacSmallIntVarI : public QacHandledIntVarI<QacSmallIntVarI, QacSmallIntVarEventHandlerI> {
public:
  static constexpr uint64_t All = ~uint64_t{0};

  // 0 <= min, max <= 63.
  QacSmallIntVarI(QacZTRManagerI* manager, long min, long max, const char* name = nullptr);
  // Values in [0, 63].
  QacSmallIntVarI(QacZTRManagerI* manager, long n, const long* values, const char* name = nullptr);
  QacSmallIntVarI(QacZTRManagerI* manager, uint64_t mask, const char* name = nullptr);

  long getClassId() const override { return _classId; }
  static long GetClassId() { return _classId; }
  QacSmallIntVarEventHandlerI* handler() const { return const_cast<QacSmallIntVarEventHandlerI*>(&_handler); }

  // Bits below v, and bits above v.
  static uint64_t below(long v) { return v <= 0 ? 0 : (v >= 64 ? All : (uint64_t{1} << v) - 1); }
  static uint64_t above(long v) { return v < 0 ? All : (v >= 63 ? 0 : All << (v + 1)); }
  static long lowest(uint64_t m) { return std::countr_zero(m); }
  static long highest(uint64_t m) { return 63 - std::countl_zero(m); }

  // Removes the values of a mask; fails when none would be left.
  void removeValues(uint64_t m);

  long getValue() const override { return _min; }
  long getSize() const override { return std::popcount(_mask); }
  void setValue(long v) override { removeValues(v >= 0 && v <= 63 ? ~(uint64_t{1} << v) : All); }
  void setMin(long v) override { removeValues(below(v)); }
  void setMax(long v) override { removeValues(above(v)); }
  void setRange(long lo, long hi) override { removeValues(below(lo) | above(hi)); }
  bool isRange() const override { return _mask == (below(_max + 1) & ~below(_min)); }
  bool isInDomain(long v) const override { return v >= 0 && v <= 63 && ((_mask >> v) & 1); }
  long getNextHigher(long v) const override {
    if (v < 0) return _min;
    if (v >= 63) return v;
    const uint64_t rest = _mask & above(v);
    return rest ? lowest(rest) : v;
  }
  long getNextLower(long v) const override {
    if (v <= 0) return v;
    if (v > 63) return _max;
    const uint64_t rest = _mask & below(v);
    return rest ? highest(rest) : v;
  }
  long getRecordedSize() const override { return _handler._recordedSize; }
  uint64_t getOldMask() const { return _mask | _handler._removed; }
  long getSafeOldMin() const override { return lowest(getOldMask()); }
  long getSafeOldMax() const override { return highest(getOldMask()); }
  long getOldMin() const override { return lowest(getOldMask()); }
  long getOldMax() const override { return highest(getOldMask()); }
  long getMinDelta() const override { return _min - getOldMin(); }
  long getMaxDelta() const override { return getOldMax() - _max; }
  bool isInDelta(long v) const override { return v >= 0 && v <= 63 && ((_handler._removed >> v) & 1); }
  void removeValue(long v) override {
    if (v >= 0 && v <= 63) removeValues(uint64_t{1} << v);
  }
  void removeInterval(long lo, long hi) override {
    if (hi < lo || hi < 0 || lo > 63) return;
    removeValues(below(hi + 1) & ~below(lo));
  }
  void setDomain(long n, const long* values) override;
  void setDomainUsingVar(QacZTRIntVarI* x) override;
  void whenValue(QacIDemonI* demon) override {
    if (_min != _max) _handler.whenValue(demon);
  }
  void whenRange(QacIDemonI* demon) override {
    if (_min != _max) _handler.whenRange(demon);
  }
  void whenDomain(QacIDemonI* demon) override {
    if (_min != _max) _handler.whenDomain(demon);
  }
  QacDomainIndexerI* getIndexer() override;
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override;
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override;

  // The indexes of the set bits, ascending.
  class BitIterator : public QacSimpleDeltaIteratorI<BitIterator> {
  public:
    explicit BitIterator(uint64_t bits) : _bits(bits) {}
    bool next(long& v) override {
      if (!_bits) return false;
      const long b = lowest(_bits);
      v = _offset + b;
      _bits = b == 63 ? 0 : _bits >> (b + 1);
      _offset += b + 1;
      return true;
    }

  private:
    uint64_t _bits;
    long _offset = 0;
  };
  class DeltaIterator final : public BitIterator {
  public:
    explicit DeltaIterator(const QacSmallIntVarI* x) : BitIterator(x->_handler._removed) {}
  };
  class HoleIterator final : public BitIterator {
  public:
    explicit HoleIterator(const QacSmallIntVarI* x)
        : BitIterator(x->_handler._removed & below(x->_max + 1) & ~below(x->_min)) {}
  };
  class Indexer final : public QacDomainIndexerI {
  public:
    explicit Indexer(uint64_t mask) : _mask(mask), _size(std::popcount(mask)) {}
    long doGetValue(long index) const override;
    long doGetIndex(long value) const override { return std::popcount(_mask & below(value)); }
    long doGetSize() const override { return _size; }

  private:
    uint64_t _mask;
    long _size;
  };

  uint64_t _mask;
  uint64_t _maskStamp;
  QacSmallIntVarEventHandlerI _handler;

private:
  void init(const char* name);
  static long _classId;
};
