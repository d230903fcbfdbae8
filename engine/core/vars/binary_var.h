// The 0-1 variable: it changes once per branch, from {0, 1} to one value, so
// it keeps no delta and one demon list serves every kind of subscription.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/propagation/constraint.h"
#include "engine/core/vars/int_var_handler.h"
#include "engine/core/vars/iterators.h"

class QacBinaryVarI;

class QacBinaryVarEventHandlerI : public QacZTRIntVarEventHandlerI {
public:
  explicit QacBinaryVarEventHandlerI(QacBinaryVarI* variable);

  void process() override;
  void restore() override { _state = 0; }
  long getSize() const override;
  void display(std::ostream& out) const override;
  void when(QacIDemonI* demon) { attach(_demons, demon); }

  QacBinaryVarI* _variable;
  QacZTRDemonIList _demons;
};

class QacBinaryVarI : public QacHandledIntVarI<QacBinaryVarI, QacBinaryVarEventHandlerI> {
public:
  explicit QacBinaryVarI(QacZTRManagerI* manager, const char* name = nullptr);

  long getClassId() const override { return _classId; }
  static long GetClassId() { return _classId; }
  QacBinaryVarEventHandlerI* handler() const { return const_cast<QacBinaryVarEventHandlerI*>(&_handler); }

  void setZero() {
    if (_max == 0) return;
    if (_min == 1) fail();
    fix(_max, 0);
  }
  void setOne() {
    if (_min == 1) return;
    if (_max == 0) fail();
    fix(_min, 1);
  }
  long getValue() const override { return _min; }
  long getSize() const override { return _max - _min + 1; }
  void setValue(long v) override;
  void setMin(long v) override {
    if (v <= 0) return;
    if (v > 1) fail();
    setOne();
  }
  void setMax(long v) override {
    if (v >= 1) return;
    if (v < 0) fail();
    setZero();
  }
  void setRange(long lo, long hi) override { setRangeFinal(lo, hi); }
  void setRangeFinal(long lo, long hi);
  bool isRange() const override { return true; }
  bool isInDomain(long v) const override { return _min <= v && v <= _max; }
  long getNextHigher(long v) const override { return v < _min ? _min : (v >= _max ? v : _max); }
  long getNextLower(long v) const override { return v > _max ? _max : (v <= _min ? v : _min); }
  long getRecordedSize() const override { return 2; }
  bool eventPending() const { return (_handler._state & 3) != 0; }
  long getSafeOldMin() const override { return _min == 1 && !eventPending() ? 1 : 0; }
  long getSafeOldMax() const override { return _max == 0 && !eventPending() ? 0 : 1; }
  long getOldMin() const override { return 0; }
  long getOldMax() const override { return 1; }
  long getMinDelta() const override { return _min; }
  long getMaxDelta() const override { return 1 - _max; }
  bool isInDelta(long v) const override { return v == 1 - _min; }
  void removeValue(long v) override;
  void removeInterval(long lo, long hi) override;
  void setDomain(long n, const long* values) override;
  void setDomainUsingVar(QacZTRIntVarI* x) override;
  void whenValue(QacIDemonI* demon) override { _handler.when(demon); }
  void whenRange(QacIDemonI* demon) override { _handler.when(demon); }
  void whenDomain(QacIDemonI* demon) override { _handler.when(demon); }
  QacDomainIndexerI* getIndexer() override;
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override;
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override;
  bool isInQueue() const { return (_handler._state & 3) == 1; }

  QacBinaryVarEventHandlerI _handler;

private:
  // Records the bound on the trail, writes it and pushes the handler.
  void fix(long& bound, long value) {
    _manager->saveValue(&bound);
    bound = value;
    _handler.genericPush();
  }
  static long _classId;
};

// The one value a fixed 0-1 variable lost.
class QacBinaryVarIDeltaIterator final : public QacSimpleDeltaIteratorI<QacBinaryVarIDeltaIterator> {
public:
  explicit QacBinaryVarIDeltaIterator(long value) : _value(value) {}
  bool next(long& v) override {
    if (_value < 0) return false;
    v = _value;
    _value = -1;
    return true;
  }

private:
  long _value;
};

class QacBinaryVarIndexerI final : public QacDomainIndexerI {
public:
  long doGetValue(long index) const override { return index; }
  long doGetIndex(long value) const override { return value; }
  long doGetSize() const override { return 2; }
};
