// A plain reference variable for the arithmetic tests: an interval with a
// set of holes, narrowed by the usual setters and failing through the
// manager; and helpers that run a narrowing and report a failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <iterator>
#include <map>
#include <vector>

#include "engine/core/arith/int_bounds.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/iterators.h"

namespace kal_test {

// Holes are kept as disjoint runs, so that wide ranges cost nothing.
class TestVar : public QacZTRIntVarI {
 public:
  TestVar(QacZTRManagerI* m, long lo, long hi) : QacZTRIntVarI(m), _lo(lo), _hi(hi) {}
  TestVar(QacZTRManagerI* m, std::vector<long> values) : QacZTRIntVarI(m) {
    _lo = values.front(), _hi = values.back();
    for (size_t i = 0; i + 1 < values.size(); ++i)
      if (values[i] + 1 < values[i + 1]) _holes[values[i] + 1] = values[i + 1] - 1;
  }

  bool isBound() const override { return _lo == _hi; }
  long getValue() const override { return _lo; }
  long getSize() const override {
    long size = _hi - _lo + 1;
    for (const auto& [a, b] : _holes) size -= b - a + 1;
    return size;
  }
  long getMin() const override { return _lo; }
  long getMax() const override { return _hi; }
  void setValue(long v) override { setRange(v, v); }
  void setMin(long v) override { setRange(v, _hi); }
  void setMax(long v) override { setRange(_lo, v); }
  void setRange(long lo, long hi) override {
    ++narrowings;
    lastLo = lo, lastHi = hi;
    lo = std::max(lo, _lo), hi = std::min(hi, _hi);
    if (lo <= hi && !isInDomain(lo)) lo = getNextHigher(lo);
    if (lo <= hi && !isInDomain(hi)) hi = getNextLower(hi);
    if (lo > hi || !isInDomain(lo)) fail();
    _lo = lo, _hi = hi;
    for (auto it = _holes.begin(); it != _holes.end();)
      it = it->second < lo || it->first > hi ? _holes.erase(it) : std::next(it);
  }
  QacZTRIntExpI* getUnaryBasis() override { return this; }
  void getRange(long& min, long& max) const override { min = _lo, max = _hi; }
  bool isRange() const override { return _holes.empty(); }
  bool isInDomain(long v) const override { return v >= _lo && v <= _hi && !inHole(v); }
  void attachDemon(long, QacIDemonI*) override {}
  void detachDemon(long, QacIDemonI*) override {}
  long getNextHigher(long v) const override {
    if (v < _lo) return _lo;
    if (v >= _hi) return v;
    long w = v + 1;
    auto it = _holes.upper_bound(w);
    if (it != _holes.begin() && std::prev(it)->second >= w) w = std::prev(it)->second + 1;
    return w <= _hi ? w : v;
  }
  long getNextLower(long v) const override {
    if (v > _hi) return _hi;
    if (v <= _lo) return v;
    long w = v - 1;
    auto it = _holes.upper_bound(w);
    if (it != _holes.begin() && std::prev(it)->second >= w) w = std::prev(it)->first - 1;
    return w >= _lo ? w : v;
  }
  long getRecordedSize() const override { return getSize(); }
  long getSafeOldMin() const override { return _lo; }
  long getSafeOldMax() const override { return _hi; }
  long getOldMin() const override { return _lo; }
  long getOldMax() const override { return _hi; }
  long getMinDelta() const override { return 0; }
  long getMaxDelta() const override { return 0; }
  bool isInDelta(long) const override { return false; }
  void removeValue(long v) override { removeInterval(v, v); }
  void removeInterval(long lo, long hi) override {
    lo = std::max(lo, _lo), hi = std::min(hi, _hi);
    if (lo > hi) return;
    if (lo == _lo && hi == _hi) fail();
    if (lo == _lo) return setRange(hi + 1, _hi);
    if (hi == _hi) return setRange(_lo, lo - 1);
    // Merge with the runs it touches.
    for (auto it = _holes.begin(); it != _holes.end();) {
      if (it->second + 1 >= lo && it->first <= hi + 1) {
        lo = std::min(lo, it->first), hi = std::max(hi, it->second);
        it = _holes.erase(it);
      } else {
        ++it;
      }
    }
    _holes[lo] = hi;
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

  // The values of a small domain, ascending.
  std::vector<long> values() const {
    std::vector<long> out;
    for (long v = _lo; v <= _hi; ++v)
      if (!inHole(v)) out.push_back(v);
    return out;
  }

  long _lo, _hi;
  std::map<long, long> _holes;  // first value -> last value of each run
  int narrowings = 0;
  long lastLo = 0, lastHi = 0;

 private:
  bool inHole(long v) const {
    auto it = _holes.upper_bound(v);
    return it != _holes.begin() && std::prev(it)->second >= v;
  }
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
