// A plain reference variable for the arithmetic tests: an interval with a
// set of holes, narrowed by the usual setters and failing through the
// manager; and helpers that run a narrowing and report a failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/arith/int_bounds.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/iterators.h"

namespace kal_test {

class TestVar : public QacZTRIntVarI {
 public:
  TestVar(QacZTRManagerI* m, long lo, long hi) : QacZTRIntVarI(m), _lo(lo), _hi(hi) {}
  TestVar(QacZTRManagerI* m, std::vector<long> values) : QacZTRIntVarI(m) {
    _lo = values.front(), _hi = values.back();
    for (long v = _lo; v <= _hi; ++v) _holes.insert(v);
    for (long v : values) _holes.erase(v);
  }

  bool isBound() const override { return _lo == _hi; }
  long getValue() const override { return _lo; }
  long getSize() const override { return _hi - _lo + 1 - long(_holes.size()); }
  long getMin() const override { return _lo; }
  long getMax() const override { return _hi; }
  void setValue(long v) override { setRange(v, v); }
  void setMin(long v) override { setRange(v, _hi); }
  void setMax(long v) override { setRange(_lo, v); }
  void setRange(long lo, long hi) override {
    ++narrowings;
    lastLo = lo, lastHi = hi;
    lo = std::max(lo, _lo), hi = std::min(hi, _hi);
    while (lo <= hi && _holes.count(lo)) ++lo;
    while (lo <= hi && _holes.count(hi)) --hi;
    if (lo > hi) fail();
    _lo = lo, _hi = hi;
    _holes.erase(_holes.begin(), _holes.lower_bound(lo));
    _holes.erase(_holes.upper_bound(hi), _holes.end());
  }
  QacZTRIntExpI* getUnaryBasis() override { return this; }
  void getRange(long& min, long& max) const override { min = _lo, max = _hi; }
  bool isRange() const override { return _holes.empty(); }
  bool isInDomain(long v) const override { return v >= _lo && v <= _hi && !_holes.count(v); }
  void attachDemon(long, QacIDemonI*) override {}
  void detachDemon(long, QacIDemonI*) override {}
  long getNextHigher(long v) const override {
    if (v < _lo) return _lo;
    for (long w = v + 1; w <= _hi; ++w)
      if (!_holes.count(w)) return w;
    return v;
  }
  long getNextLower(long v) const override {
    if (v > _hi) return _hi;
    for (long w = v - 1; w >= _lo; --w)
      if (!_holes.count(w)) return w;
    return v;
  }
  long getRecordedSize() const override { return getSize(); }
  long getSafeOldMin() const override { return _lo; }
  long getSafeOldMax() const override { return _hi; }
  long getOldMin() const override { return _lo; }
  long getOldMax() const override { return _hi; }
  long getMinDelta() const override { return 0; }
  long getMaxDelta() const override { return 0; }
  bool isInDelta(long) const override { return false; }
  void removeValue(long v) override {
    if (!isInDomain(v)) return;
    if (_lo == _hi) fail();
    if (v == _lo)
      setRange(getNextHigher(v), _hi);
    else if (v == _hi)
      setRange(_lo, getNextLower(v));
    else
      _holes.insert(v);
  }
  void whenValue(QacIDemonI*) override {}
  void whenRange(QacIDemonI*) override {}
  void whenDomain(QacIDemonI*) override {}
  QacDomainIndexerI* getIndexer() override { return nullptr; }
  QacDeltaIteratorI* getDeltaIterator(void*) const override { return nullptr; }
  QacDeltaIteratorI* getHoleIterator(void*) const override { return nullptr; }
  bool isNotInQueue() const override { return true; }
  bool isInProcess() const override { return false; }
  void addRangeWatch(const QacCallbackI&) override {}
  void addRangeWatchReversibly(const QacCallbackI&) override {}
  bool isRangeWatchedBy(const QacCallbackI&) const override { return false; }
  void removeRangeWatch(const QacCallbackI&) override {}
  void tolerantRemoveRangeWatch(const QacCallbackI&) override {}
  void removeRangeWatchReversibly(const QacCallbackI&) override {}

  std::vector<long> values() const {
    std::vector<long> out;
    for (long v = _lo; v <= _hi; ++v)
      if (!_holes.count(v)) out.push_back(v);
    return out;
  }

  long _lo, _hi;
  std::set<long> _holes;
  int narrowings = 0;
  long lastLo = 0, lastHi = 0;
};

// Runs a narrowing; true when it failed.
inline bool fails(const std::function<void()>& narrowing) {
  try {
    narrowing();
  } catch (const QacZTRFailException&) {
    return true;
  }
  return false;
}

class ArithTest : public ::testing::Test {
 protected:
  QacZTRManagerI m{1, nullptr};
  std::vector<std::unique_ptr<TestVar>> vars;

  TestVar* var(long lo, long hi) {
    vars.push_back(std::make_unique<TestVar>(&m, lo, hi));
    return vars.back().get();
  }
  TestVar* var(std::vector<long> values) {
    vars.push_back(std::make_unique<TestVar>(&m, std::move(values)));
    return vars.back().get();
  }
};

}  // namespace kal_test
