// Test support for the global constraints: a small-domain integer variable
// (values base .. base+63 as a trailed bit mask) with its own event handler
// on the manager's queue, and a checker that compares a propagator with the
// relation it enforces on every assignment of small random instances.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <string>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/constraint.h"
#include "engine/core/propagation/event_handler.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/small_var.h"
#include "engine/core/vars/iterators.h"

namespace kal_globals_test {

class TestVar;

class TestHandler : public QacZTREventHandlerI {
public:
  TestHandler(QacZTRManagerI* m, TestVar* var) : QacZTREventHandlerI(m), _var(var) {}
  void process() override;
  void restore() override;
  long getSize() const override { return 1; }
  void display(std::ostream& out) const override { out << "TestHandler"; }
  TestVar* _var;
};

// Demons attached to one event kind; the count is trailed so that demons
// attached after a choice point go with it.
struct DemonList {
  std::vector<QacIDemonI*> demons;
  long count = 0;
  void add(QacZTRManagerI* m, QacIDemonI* d) {
    m->saveValue(&count);
    if (static_cast<long>(demons.size()) > count) demons.resize(count);
    demons.push_back(d);
    ++count;
  }
  void wake(int64_t pushStamp, int64_t step) const {
    for (long i = 0; i < count; ++i) QacZTREventHandlerI::wake(demons[i], pushStamp, step);
  }
};

class MaskIterator : public QacSimpleDeltaIteratorI<MaskIterator> {
public:
  MaskIterator(uint64_t mask, long base) : _mask(mask), _base(base) {}
  bool next(long& v) override {
    if (!_mask) return false;
    const int b = __builtin_ctzll(_mask);
    _mask &= _mask - 1;
    v = _base + b;
    return true;
  }
  uint64_t _mask;
  long _base;
};

class MaskIndexer : public QacDomainIndexerI {
public:
  MaskIndexer(uint64_t mask, long base) : _mask(mask), _base(base) {}
  long doGetValue(long index) const override {
    uint64_t m = _mask;
    for (long i = 0; i < index; ++i) m &= m - 1;
    return _base + __builtin_ctzll(m);
  }
  long doGetIndex(long value) const override {
    const long b = value - _base;
    if (b < 0 || b > 63) return -1;
    return __builtin_popcountll(_mask & ((uint64_t(1) << b) - 1));
  }
  long doGetSize() const override { return __builtin_popcountll(_mask); }
  uint64_t _mask;
  long _base;
};

class TestVar : public QacZTRIntVarI {
public:
  TestVar(QacZTRManagerI* m, long base, uint64_t mask) : QacZTRIntVarI(m), _base(base), _mask(mask), _handler(m, this) {}

  static uint64_t bit(long b) { return uint64_t(1) << b; }
  long toBit(long v) const { return v - _base; }
  bool inRange(long v) const { return v >= _base && v <= _base + 63; }

  // Narrows to mask: fails when nothing is left, queues the event otherwise.
  void change(uint64_t mask) {
    mask &= _mask;
    if (mask == _mask) return;
    if (!mask) fail();
    _manager->saveValue(&_mask);
    _delta |= _mask & ~mask;
    _mask = mask;
    _handler.genericPush();
  }
  uint64_t rangeMask(long lo, long hi) const {
    if (hi < lo || hi < _base || lo > _base + 63) return 0;
    const long a = lo < _base ? 0 : lo - _base, b = hi > _base + 63 ? 63 : hi - _base;
    const uint64_t upper = b == 63 ? ~uint64_t(0) : (bit(b + 1) - 1);
    return upper & ~(bit(a) - 1);
  }

  bool isBound() const override { return (_mask & (_mask - 1)) == 0; }
  long getValue() const override { return getMin(); }
  long getSize() const override { return __builtin_popcountll(_mask); }
  long getMin() const override { return _base + __builtin_ctzll(_mask); }
  long getMax() const override { return _base + 63 - __builtin_clzll(_mask); }
  void setValue(long v) override { change(inRange(v) ? bit(toBit(v)) : 0); }
  void setMin(long v) override { change(rangeMask(v, _base + 63)); }
  void setMax(long v) override { change(rangeMask(_base, v)); }
  void setRange(long lo, long hi) override { change(rangeMask(lo, hi)); }
  QacZTRIntExpI* getUnaryBasis() override { return this; }
  QacZTREventHandlerI* getEventHandler() const override { return const_cast<TestHandler*>(&_handler); }
  void getRange(long& lo, long& hi) const override {
    lo = getMin();
    hi = getMax();
  }
  bool isRange() const override { return getMax() - getMin() + 1 == getSize(); }
  bool isInDomain(long v) const override { return inRange(v) && ((_mask >> toBit(v)) & 1); }
  void attachDemon(long, QacIDemonI* d) override { whenDomain(d); }
  void detachDemon(long, QacIDemonI*) override {}
  long getNextHigher(long v) const override {
    if (v < _base) return getMin();
    if (v >= _base + 63) return v;
    const uint64_t above = _mask & ~(bit(toBit(v) + 1) - 1);
    return above ? _base + __builtin_ctzll(above) : v;
  }
  long getNextLower(long v) const override {
    if (v > _base + 63) return getMax();
    if (v <= _base) return v;
    const uint64_t below = _mask & (bit(toBit(v)) - 1);
    return below ? _base + 63 - __builtin_clzll(below) : v;
  }
  long getRecordedSize() const override { return getSize(); }
  long getSafeOldMin() const override { return getOldMin(); }
  long getSafeOldMax() const override { return getOldMax(); }
  long getOldMin() const override { return _base + __builtin_ctzll(_mask | _eventDelta); }
  long getOldMax() const override { return _base + 63 - __builtin_clzll(_mask | _eventDelta); }
  long getMinDelta() const override { return getMin() - getOldMin(); }
  long getMaxDelta() const override { return getOldMax() - getMax(); }
  bool isInDelta(long v) const override { return inRange(v) && ((_eventDelta >> toBit(v)) & 1); }
  void removeValue(long v) override {
    if (inRange(v)) change(_mask & ~bit(toBit(v)));
  }
  void removeInterval(long lo, long hi) override { change(_mask & ~rangeMask(lo, hi)); }
  void whenValue(QacIDemonI* d) override {
    if (!isBound()) _valueDemons.add(_manager, d);
  }
  void whenRange(QacIDemonI* d) override {
    if (!isBound()) _rangeDemons.add(_manager, d);
  }
  void whenDomain(QacIDemonI* d) override {
    if (!isBound()) _domainDemons.add(_manager, d);
  }
  QacDomainIndexerI* getIndexer() override { return new (_manager) MaskIndexer(_mask, _base); }
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override {
    return buffer ? new (buffer) MaskIterator(_eventDelta, _base) : nullptr;
  }
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override {
    return buffer ? new (buffer) MaskIterator(_eventDelta & rangeMask(getMin(), getMax()), _base) : nullptr;
  }
  bool isNotInQueue() const override { return (_handler._state & 3) == 0; }
  bool isInProcess() const override { return (_handler._state & 2) != 0; }
  void addRangeWatch(const QacCallbackI&) override {}
  void addRangeWatchReversibly(const QacCallbackI&) override {}
  bool isRangeWatchedBy(const QacCallbackI&) const override { return false; }
  void removeRangeWatch(const QacCallbackI&) override {}
  void tolerantRemoveRangeWatch(const QacCallbackI&) override {}
  void removeRangeWatchReversibly(const QacCallbackI&) override {}

  std::vector<long> values() const {
    std::vector<long> out;
    for (long b = 0; b < 64; ++b)
      if ((_mask >> b) & 1) out.push_back(_base + b);
    return out;
  }

  long _base;
  long _mask;  // a word the trail saves
  uint64_t _delta = 0;       // removed since the handler last ran
  uint64_t _eventDelta = 0;  // removed by the event being processed
  TestHandler _handler;
  DemonList _valueDemons, _rangeDemons, _domainDemons;
};

inline void TestHandler::process() {
  _state = Touched | Processing;
  TestVar* x = _var;
  x->_eventDelta = x->_delta;
  x->_delta = 0;
  const uint64_t before = static_cast<uint64_t>(x->_mask) | x->_eventDelta;
  const uint64_t now = static_cast<uint64_t>(x->_mask);
  const bool rangeChanged = __builtin_ctzll(before) != __builtin_ctzll(now) || __builtin_clzll(before) != __builtin_clzll(now);
  const int64_t step = _manager->_queue ? _manager->_queue->_stepStamp : 0;
  if (x->isBound()) x->_valueDemons.wake(_pushStamp, step);
  if (rangeChanged) x->_rangeDemons.wake(_pushStamp, step);
  x->_domainDemons.wake(_pushStamp, step);
  x->_eventDelta = 0;
  if ((_state & 3) == Processing) _state &= Touched;
}

inline void TestHandler::restore() {
  _var->_delta = 0;
  _var->_eventDelta = 0;
  _state = 0;
}

// Which variables the models make: the test variable, or the engine's own
// general-domain and 64-bit mask variables in turn.
enum class VarKind { Test, Engine };
inline VarKind& variableKind() {
  static VarKind kind = VarKind::Test;
  return kind;
}

// Makes the engine's variables for the checks run in its scope.
struct EngineVariables {
  EngineVariables() { variableKind() = VarKind::Engine; }
  ~EngineVariables() { variableKind() = VarKind::Test; }
};

// Runs the checks with the test variables, then with the engine's own.
inline void forBothVariableKinds(const std::function<void()>& checks) {
  checks();
  EngineVariables engine;
  checks();
}

// A manager ready to propagate, and variables over explicit value sets.
struct Model {
  std::unique_ptr<QacZTRManagerI> manager = std::make_unique<QacZTRManagerI>(1, nullptr);
  std::vector<std::unique_ptr<TestVar>> owned;
  long made = 0;
  Model() { manager->_editMode = 0; }
  QacZTRManagerI* m() const { return manager.get(); }
  // Values from base (or the smallest value below it) to 63 above.
  QacZTRIntVarI* var(const std::vector<long>& values, long base = 0) {
    if (variableKind() == VarKind::Engine) {
      const long n = static_cast<long>(values.size());
      if (++made % 2 && *std::min_element(values.begin(), values.end()) >= 0 &&
          *std::max_element(values.begin(), values.end()) <= 63)
        return new (m()) QacSmallIntVarI(m(), n, values.data());
      return new (m()) QacDomainIntVarI(m(), n, values.data());
    }
    for (long v : values) base = std::min(base, v);
    uint64_t mask = 0;
    for (long v : values) mask |= uint64_t(1) << (v - base);
    owned.push_back(std::make_unique<TestVar>(manager.get(), base, mask));
    return owned.back().get();
  }
  std::vector<QacZTRIntVarI*> vars(const std::vector<std::vector<long>>& domains, long base = 0) {
    std::vector<QacZTRIntVarI*> out;
    for (const auto& d : domains) out.push_back(var(d, base));
    return out;
  }
  // Adds the constraint; false when propagation failed.
  bool add(QacZTRConstraintI* c) {
    try {
      manager->add(c);
      return true;
    } catch (const QacZTRFailException&) {
      return false;
    }
  }
  // Runs f (a domain change); false when propagation failed.
  bool run(const std::function<void()>& f) {
    try {
      f();
      return true;
    } catch (const QacZTRFailException&) {
      return false;
    }
  }
};

using Domains = std::vector<std::vector<long>>;
// The domain of any variable, walked upward.
inline std::vector<long> valuesOf(const QacZTRIntVarI* x) {
  std::vector<long> out;
  for (long v = x->getMin();; ) {
    out.push_back(v);
    const long next = x->getNextHigher(v);
    if (next == v) return out;
    v = next;
  }
}
inline Domains domainsOf(const std::vector<QacZTRIntVarI*>& xs) {
  Domains out;
  for (const QacZTRIntVarI* x : xs) out.push_back(valuesOf(x));
  return out;
}

// Every assignment of the domains, in order.
inline void forEachAssignment(const Domains& domains, const std::function<void(const std::vector<long>&)>& f) {
  std::vector<size_t> at(domains.size(), 0);
  for (const auto& d : domains)
    if (d.empty()) return;
  std::vector<long> a(domains.size());
  for (;;) {
    for (size_t i = 0; i < domains.size(); ++i) a[i] = domains[i][at[i]];
    f(a);
    size_t i = 0;
    while (i < domains.size() && ++at[i] == domains[i].size()) at[i++] = 0;
    if (i == domains.size()) return;
  }
}

constexpr size_t All = SIZE_MAX;

using Builder = std::function<QacZTRConstraintI*(Model&, const std::vector<QacZTRIntVarI*>&)>;
using Relation = std::function<bool(const std::vector<long>&)>;

// Propagation removes no solution (and fails only without one); every value
// left in the first `complete` domains has a solution. Each full assignment
// is accepted exactly when it satisfies the relation.
inline void checkAgainstRelation(const Domains& domains, const Builder& build, const Relation& holds,
                                 size_t complete, const std::string& label) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars(domains);
  const bool ok = model.run([&] { model.manager->add(build(model, xs)); });
  Domains supported(domains.size());
  bool any = false;
  forEachAssignment(domains, [&](const std::vector<long>& a) {
    if (!holds(a)) return;
    any = true;
    for (size_t i = 0; i < a.size(); ++i) supported[i].push_back(a[i]);
  });
  if (!ok) {
    EXPECT_FALSE(any) << label << ": failed with a solution";
  } else {
    for (size_t i = 0; i < xs.size(); ++i) {
      for (long v : supported[i]) EXPECT_TRUE(xs[i]->isInDomain(v)) << label << ": x" << i << " lost " << v;
      if (i < complete && any)
        for (long v : valuesOf(xs[i]))
          EXPECT_NE(std::find(supported[i].begin(), supported[i].end(), v), supported[i].end())
              << label << ": x" << i << " kept unsupported " << v;
    }
    if (complete > 0 && !any) ADD_FAILURE() << label << ": no solution but no failure";
  }
  forEachAssignment(domains, [&](const std::vector<long>& a) {
    Model fixed;
    Domains singletons;
    for (long v : a) singletons.push_back({v});
    std::vector<QacZTRIntVarI*> ys = fixed.vars(singletons);
    EXPECT_EQ(holds(a), fixed.run([&] { fixed.manager->add(build(fixed, ys)); }))
        << label << ": assignment " << ::testing::PrintToString(a);
  });
}

// The largest domains within the given ones where every value has a
// solution of the relation; empty domains when there is none.
inline Domains closure(const Domains& domains, const Relation& holds) {
  Domains supported(domains.size());
  forEachAssignment(domains, [&](const std::vector<long>& a) {
    if (!holds(a)) return;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::find(supported[i].begin(), supported[i].end(), a[i]) == supported[i].end()) supported[i].push_back(a[i]);
  });
  for (auto& d : supported) std::sort(d.begin(), d.end());
  return supported;
}

// Random dives with backtracking: after each random removal the domains
// must be the closure of what the dive left (a domain-consistent
// propagator), and a failure must come exactly when nothing is left.
inline void checkDives(const Domains& domains, const Builder& build, const Relation& holds, std::mt19937& rng,
                       int dives, const std::string& label) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars(domains);
  if (!model.run([&] { model.manager->add(build(model, xs)); })) {
    EXPECT_TRUE(closure(domains, holds)[0].empty()) << label << ": failed at the root";
    return;
  }
  const Domains root = domainsOf(xs);
  ASSERT_EQ(closure(domains, holds), root) << label << ": root";
  for (int dive = 0; dive < dives; ++dive) {
    int depth = 0;
    for (;;) {
      Domains now = domainsOf(xs);
      std::vector<size_t> open;
      for (size_t i = 0; i < now.size(); ++i)
        if (now[i].size() > 1) open.push_back(i);
      if (open.empty()) break;
      const size_t i = open[rng() % open.size()];
      const long v = now[i][rng() % now[i].size()];
      const bool fix = rng() % 3 == 0;
      model.m()->pushState();
      ++depth;
      const bool ok = model.run([&] {
        if (fix)
          xs[i]->setValue(v);
        else
          xs[i]->removeValue(v);
      });
      Domains wanted = now;
      if (fix)
        wanted[i] = {v};
      else
        wanted[i].erase(std::find(wanted[i].begin(), wanted[i].end(), v));
      const Domains expected = closure(wanted, holds);
      if (!ok) {
        EXPECT_TRUE(expected[0].empty()) << label << ": failure with a solution left";
        break;
      }
      ASSERT_EQ(expected, domainsOf(xs)) << label << " dive " << dive << " depth " << depth;
    }
    while (depth-- > 0) model.m()->popState();
    ASSERT_EQ(root, domainsOf(xs)) << label << ": after backtracking";
  }
}

// Random paths of fixings from the root: each step keeps every solution
// below it, and fails only when none is left (for propagators that are not
// domain consistent).
inline void checkPathsSound(const Domains& domains, const Builder& build, const Relation& holds, std::mt19937& rng,
                            int steps, const std::string& label) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars(domains);
  if (!model.run([&] { model.manager->add(build(model, xs)); })) return;
  for (int step = 0; step < steps; ++step) {
    const Domains now = domainsOf(xs);
    const size_t k = rng() % xs.size();
    if (now[k].size() < 2) continue;
    const long v = now[k][rng() % now[k].size()];
    Domains wanted = now;
    wanted[k] = {v};
    const Domains expected = closure(wanted, holds);
    if (!model.run([&] { xs[k]->setValue(v); })) {
      EXPECT_TRUE(expected[0].empty()) << label << ": failure with a solution left";
      return;
    }
    const Domains got = domainsOf(xs);
    for (size_t i = 0; i < got.size(); ++i)
      for (long w : expected[i])
        EXPECT_NE(std::find(got[i].begin(), got[i].end(), w), got[i].end()) << label << ": x" << i << " lost " << w;
  }
}

// Random fixings under choice points, undone again and followed by others:
// every step keeps each solution below it and fails only when none is left,
// and backtracking gives the root domains back.
inline void checkBacktrackingSound(const Domains& domains, const Builder& build, const Relation& holds,
                                   std::mt19937& rng, int dives, const std::string& label) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars(domains);
  if (!model.run([&] { model.manager->add(build(model, xs)); })) return;
  const Domains root = domainsOf(xs);
  for (int dive = 0; dive < dives; ++dive) {
    int depth = 0;
    for (;;) {
      const Domains now = domainsOf(xs);
      std::vector<size_t> open;
      for (size_t i = 0; i < now.size(); ++i)
        if (now[i].size() > 1) open.push_back(i);
      if (open.empty()) break;
      const size_t k = open[rng() % open.size()];
      const long v = now[k][rng() % now[k].size()];
      Domains wanted = now;
      wanted[k] = {v};
      const Domains expected = closure(wanted, holds);
      model.m()->pushState();
      ++depth;
      if (!model.run([&] { xs[k]->setValue(v); })) {
        EXPECT_TRUE(expected[0].empty()) << label << " dive " << dive << ": failure with a solution left";
        break;
      }
      const Domains got = domainsOf(xs);
      for (size_t i = 0; i < got.size(); ++i)
        for (long w : expected[i])
          EXPECT_NE(std::find(got[i].begin(), got[i].end(), w), got[i].end())
              << label << " dive " << dive << ": x" << i << " lost " << w;
      // A full assignment that stands must be a solution.
      bool fixed = true;
      std::vector<long> a;
      for (const auto& d : got) {
        fixed = fixed && d.size() == 1;
        a.push_back(d[0]);
      }
      if (fixed) EXPECT_TRUE(holds(a)) << label << ": accepted " << ::testing::PrintToString(a);
    }
    while (depth-- > 0) model.m()->popState();
    ASSERT_EQ(root, domainsOf(xs)) << label << ": after backtracking";
  }
}

// n random domains of values in [0, span), each non-empty.
inline Domains randomDomains(std::mt19937& rng, size_t n, long span, double keep = 0.6) {
  std::uniform_real_distribution<double> u(0, 1);
  Domains d(n);
  for (auto& dom : d) {
    while (dom.empty())
      for (long v = 0; v < span; ++v)
        if (u(rng) < keep) dom.push_back(v);
  }
  return d;
}

// The n variables of xs from position `from` as an engine array.
inline QacZTRIntVarArray varArray(QacZTRManagerI* m, const std::vector<QacZTRIntVarI*>& xs, size_t from, size_t n) {
  QacZTRIntVarArray a;
  a._ctor(m, static_cast<long>(n));
  for (size_t i = 0; i < n; ++i) a[static_cast<long>(i)] = xs[from + i];
  return a;
}

// The values as an engine array.
inline QacZTRIntArray intArray(QacZTRManagerI* m, const std::vector<long>& values) {
  QacZTRIntArray a;
  a._ctor(m, static_cast<long>(values.size()), values.data());
  return a;
}

}  // namespace kal_globals_test
