// The three variable kinds against a plain reference: each domain operation
// leaves the domain the reference computes, wakes the demons its change
// calls for, shows them exactly the lost values as the delta, and is undone
// by backtracking.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/small_var.h"

namespace {

using Values = std::set<long>;

Values range(long lo, long hi) {
  Values s;
  for (long v = lo; v <= hi; ++v) s.insert(v);
  return s;
}

Values domainOf(const QacZTRIntVarI& x) {
  Values s;
  for (long v = x.getMin();; v = x.getNextHigher(v)) {
    if (!s.insert(v).second) break;
  }
  return s;
}

// Records what one event showed it.
class Watcher : public QacIDemonI {
public:
  explicit Watcher(QacZTRIntVarI* x) : _x(x) {}
  void propagate() override {
    ++runs;
    if (!collect) return;
    alignas(16) char buffer[128];
    QacDeltaIteratorI* it = _x->getDeltaIterator(buffer);
    for (long v; it->next(v);) delta.insert(v);
    oldMin = _x->getOldMin();
    oldMax = _x->getOldMax();
  }
  bool collect = true;
  int runs = 0;
  Values delta;
  long oldMin = 0, oldMax = 0;

private:
  QacZTRIntVarI* _x;
};

struct Op {
  const char* name;
  std::function<void(QacZTRIntVarI&)> apply;
  std::function<void(Values&)> reference;
};

std::vector<Op> operations() {
  auto keep = [](Values& s, std::function<bool(long)> f) {
    for (auto it = s.begin(); it != s.end();) it = f(*it) ? std::next(it) : s.erase(it);
  };
  static const std::vector<long> list{1, 3, 4, 9, 15, 40};
  return {
      {"setMin 3", [](QacZTRIntVarI& x) { x.setMin(3); }, [=](Values& s) { keep(s, [](long v) { return v >= 3; }); }},
      {"setMin below", [](QacZTRIntVarI& x) { x.setMin(-100); }, [](Values&) {}},
      {"setMax 12", [](QacZTRIntVarI& x) { x.setMax(12); }, [=](Values& s) { keep(s, [](long v) { return v <= 12; }); }},
      {"setMax 0", [](QacZTRIntVarI& x) { x.setMax(0); }, [=](Values& s) { keep(s, [](long v) { return v <= 0; }); }},
      {"setRange 2 9", [](QacZTRIntVarI& x) { x.setRange(2, 9); },
       [=](Values& s) { keep(s, [](long v) { return v >= 2 && v <= 9; }); }},
      {"setValue 1", [](QacZTRIntVarI& x) { x.setValue(1); }, [=](Values& s) { keep(s, [](long v) { return v == 1; }); }},
      {"setValue 7", [](QacZTRIntVarI& x) { x.setValue(7); }, [=](Values& s) { keep(s, [](long v) { return v == 7; }); }},
      {"removeValue 5", [](QacZTRIntVarI& x) { x.removeValue(5); }, [](Values& s) { s.erase(5); }},
      {"removeValue 0", [](QacZTRIntVarI& x) { x.removeValue(0); }, [](Values& s) { s.erase(0); }},
      {"removeValue 1", [](QacZTRIntVarI& x) { x.removeValue(1); }, [](Values& s) { s.erase(1); }},
      {"removeValue 99", [](QacZTRIntVarI& x) { x.removeValue(99); }, [](Values& s) { s.erase(99); }},
      {"removeInterval 4 8", [](QacZTRIntVarI& x) { x.removeInterval(4, 8); },
       [=](Values& s) { keep(s, [](long v) { return v < 4 || v > 8; }); }},
      {"removeInterval from below", [](QacZTRIntVarI& x) { x.removeInterval(-10, 2); },
       [=](Values& s) { keep(s, [](long v) { return v > 2; }); }},
      {"removeInterval 0 1", [](QacZTRIntVarI& x) { x.removeInterval(0, 1); },
       [=](Values& s) { keep(s, [](long v) { return v < 0 || v > 1; }); }},
      {"inner holes then bounds",
       [](QacZTRIntVarI& x) {
         x.removeValue(6);
         x.removeInterval(9, 11);
         x.setRange(4, 14);
       },
       [=](Values& s) { keep(s, [](long v) { return v >= 4 && v <= 14 && v != 6 && (v < 9 || v > 11); }); }},
      {"setDomain", [](QacZTRIntVarI& x) { x.setDomain(6, list.data()); },
       [=](Values& s) { keep(s, [](long v) { return Values(list.begin(), list.end()).count(v) != 0; }); }},
      {"removeDomain", [](QacZTRIntVarI& x) { x.removeDomain(6, list.data()); },
       [=](Values& s) { keep(s, [](long v) { return Values(list.begin(), list.end()).count(v) == 0; }); }},
      {"setDomainUsingVar",
       [](QacZTRIntVarI& x) {
         // Built inside the choice point, so its trailed words must outlive
         // the pop: on the manager's heap, not on this frame.
         x.setDomainUsingVar(new (x.getManager()) QacDomainIntVarI(x.getManager(), 6, list.data()));
       },
       [=](Values& s) { keep(s, [](long v) { return Values(list.begin(), list.end()).count(v) != 0; }); }},
  };
}

struct Kind {
  const char* name;
  std::function<QacZTRIntVarI*(QacZTRManagerI*)> make;
  Values start;
  bool oneList;  // one demon list for every subscription
};

std::vector<Kind> kinds() {
  return {
      {"domain", [](QacZTRManagerI* m) { return new (m) QacDomainIntVarI(m, -5, 200); }, range(-5, 200), false},
      {"small", [](QacZTRManagerI* m) { return new (m) QacSmallIntVarI(m, 0L, 20L); }, range(0, 20), false},
      {"small mask",
       [](QacZTRManagerI* m) { return new (m) QacSmallIntVarI(m, uint64_t{0x8000000000F0F3F3}); },
       {0, 1, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 20, 21, 22, 23, 63},
       false},
      {"binary", [](QacZTRManagerI* m) { return new (m) QacBinaryVarI(m); }, {0, 1}, true},
  };
}

class VariablesTest : public ::testing::Test {
protected:
  void SetUp() override { m._editMode = 0; }
  QacZTRManagerI m{1, nullptr};
};

TEST_F(VariablesTest, DomainOperationsMatchTheReferenceAndAreUndone) {
  for (const Kind& kind : kinds()) {
    for (const Op& op : operations()) {
      SCOPED_TRACE(std::string(kind.name) + " / " + op.name);
      QacZTRIntVarI* x = kind.make(&m);
      const Values& start = kind.start;
      Watcher onValue(x), onRange(x), onDomain(x);
      x->whenValue(&onValue);
      x->whenRange(&onRange);
      x->whenDomain(&onDomain);
      Values reference = start;
      op.reference(reference);
      m.pushState();
      bool failed = false;
      // One propagation sees the whole change, as inside a constraint.
      m._queue->freeze();
      try {
        op.apply(*x);
        m._queue->unfreeze();
      } catch (const QacZTRFailException&) {
        failed = true;
      }
      ASSERT_EQ(failed, reference.empty());
      if (!failed) {
        EXPECT_EQ(domainOf(*x), reference);
        EXPECT_EQ(x->getSize(), static_cast<long>(reference.size()));
        Values lost;
        for (long v : start)
          if (!reference.count(v)) lost.insert(v);
        const bool changed = !lost.empty();
        const bool boundsMoved =
            changed && (*reference.begin() != *start.begin() || *reference.rbegin() != *start.rbegin());
        const bool fixed = reference.size() == 1;
        EXPECT_EQ(onDomain.runs, changed ? 1 : 0);
        EXPECT_EQ(onRange.runs, kind.oneList ? onDomain.runs : (boundsMoved ? 1 : 0));
        EXPECT_EQ(onValue.runs, kind.oneList ? onDomain.runs : (fixed ? 1 : 0));
        if (changed) {
          EXPECT_EQ(onDomain.delta, lost);
          EXPECT_EQ(onDomain.oldMin, *start.begin());
          EXPECT_EQ(onDomain.oldMax, *start.rbegin());
        }
        if (!kind.oneList) {
          // The demons ran: no delta is left.
          EXPECT_EQ(x->getMinDelta(), 0);
          EXPECT_EQ(x->getMaxDelta(), 0);
        }
      }
      m.popState();
      EXPECT_EQ(domainOf(*x), start);
    }
  }
}

TEST_F(VariablesTest, WideDomainsCutRunsWithoutWalkingThem) {
  const long top = 1000000000000;
  QacDomainIntVarI x(&m, 0, top);
  Watcher onDomain(&x);
  onDomain.collect = false;
  x.whenDomain(&onDomain);
  m.pushState();
  m._queue->freeze();
  x.removeInterval(10, top - 10);
  m._queue->unfreeze();
  EXPECT_EQ(x.getSize(), 20);
  EXPECT_EQ(x.getNextHigher(9), top - 9);
  EXPECT_EQ(onDomain.runs, 1);
  m.popState();
  EXPECT_EQ(x.getSize(), top + 1);
  const std::vector<long> spread{-100, 5, 1000, 5000000, top + 5};
  m.pushState();
  x.setDomain(5, spread.data());
  EXPECT_EQ(domainOf(x), (Values{5, 1000, 5000000}));
  m.popState();
  // The text form finds the ends of long runs without walking them.
  m.pushState();
  x.removeValue(5);
  x.removeInterval(top - 20, top - 10);
  std::ostringstream out;
  out << x;
  EXPECT_EQ(out.str(), "[0..4 6..999999999979 999999999991..1000000000000]");
  m.popState();
  QacDomainIntVarI sparse(&m, 3, std::vector<long>{7, top, -top}.data());
  EXPECT_EQ(domainOf(sparse), (Values{-top, 7, top}));
  m.pushState();
  x.setDomainUsingVar(&sparse);
  EXPECT_EQ(domainOf(x), (Values{7, top}));
  m.popState();
}

TEST_F(VariablesTest, TheClassOfAVariableAnswersItsKind) {
  QacDomainIntVarI d(&m, -3, 3);
  QacSmallIntVarI s(&m, 0L, 5L);
  QacBinaryVarI b(&m);
  EXPECT_EQ(d.getClassId(), QacDomainIntVarI::GetClassId());
  EXPECT_EQ(s.getClassId(), QacSmallIntVarI::GetClassId());
  EXPECT_EQ(b.getClassId(), QacBinaryVarI::GetClassId());
  EXPECT_NE(d.getClassId(), s.getClassId());
  EXPECT_NE(s.getClassId(), b.getClassId());
  EXPECT_THROW(QacDomainIntVarI(&m, 4, 3), QacZTRFailException);
}

// Changes its own variable while the variable's handler runs.
class SelfNarrowing : public QacIDemonI {
public:
  explicit SelfNarrowing(QacZTRIntVarI* x) : _x(x) {}
  void propagate() override {
    ++runs;
    seenMin.push_back(_x->getMin());
    if (runs == 1) {
      _x->setMin(_x->getMin() + 2);
      _x->removeValue(_x->getMax() - 1);
      minRightAfter = _x->getMin();
    }
  }
  int runs = 0;
  long minRightAfter = 0;
  std::vector<long> seenMin;

private:
  QacZTRIntVarI* _x;
};

TEST_F(VariablesTest, ChangesToTheVariableWhoseDemonsRunAreDeferredAndPushedAgain) {
  for (const Kind& kind : kinds()) {
    if (kind.oneList) continue;
    SCOPED_TRACE(kind.name);
    QacZTRIntVarI* x = kind.make(&m);
    const long max = x->getMax();
    SelfNarrowing demon(x);
    x->whenDomain(&demon);
    m.pushState();
    x->setMin(x->getMin() + 1);
    EXPECT_EQ(demon.runs, 2);
    EXPECT_EQ(demon.minRightAfter, demon.seenMin[0]);  // not applied yet
    EXPECT_GE(demon.seenMin[1], demon.seenMin[0] + 2);
    EXPECT_TRUE(x->isInDomain(demon.seenMin[1]));
    EXPECT_FALSE(x->isInDomain(max - 1));
    m.popState();
  }
}

TEST_F(VariablesTest, ADemonAttachedWhileTheEventWaitsSeesIt) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    QacZTRIntVarI* x = kind.make(&m);
    Watcher early(x), late(x);
    x->whenDomain(&early);
    m.pushState();
    m._queue->freeze();
    x->removeValue(x->getMax());
    EXPECT_FALSE(x->isNotInQueue());
    x->whenDomain(&late);
    m._queue->unfreeze();
    EXPECT_EQ(early.runs, 1);
    EXPECT_EQ(late.runs, 1);
    EXPECT_EQ(late.delta, (Values{*kind.start.rbegin()}));
    EXPECT_TRUE(x->isNotInQueue());
    m.popState();
  }
}

// The handler's own pushes and deferrals, used by code that changes the
// domain's fields itself.
TEST_F(VariablesTest, DomainHandlerPushesAndDefersOnRequest) {
  QacDomainIntVarI x(&m, 0, 20);
  QacDomainIntVarEventHandlerI* h = x.handler();
  Watcher watcher(&x);
  x.whenDomain(&watcher);
  m.pushState();
  // Recorded removals reach the domain demons once pushed.
  m._queue->freeze();
  h->addRemoved(7);
  h->removeInterval();
  m._queue->unfreeze();
  EXPECT_EQ(watcher.runs, 1);
  EXPECT_EQ(watcher.delta, (Values{7}));
  // A range push with listeners queues the handler.
  m._queue->freeze();
  h->pushRange(0, 20);
  EXPECT_FALSE(x.isNotInQueue());
  m._queue->unfreeze();
  EXPECT_EQ(watcher.runs, 2);
  // Changes asked while the demons run are applied after them.
  struct Deferring : QacIDemonI {
    QacDomainIntVarI* x;
    int runs = 0;
    void propagate() override {
      if (runs++) return;
      x->handler()->setRangeInProcess(3, 15);
      x->handler()->addRemovedInProcess(9);
    }
  } deferring;
  deferring.x = &x;
  x.whenRange(&deferring);
  x.setMax(18);
  EXPECT_EQ(x.getMin(), 3);
  EXPECT_EQ(x.getMax(), 15);
  EXPECT_FALSE(x.isInDomain(9));
  EXPECT_TRUE(x.isNotInQueue());
  m.popState();
  EXPECT_EQ(x.getMax(), 20);
  EXPECT_TRUE(x.isInDomain(9));
}

TEST_F(VariablesTest, NobodyListeningAbsorbsTheEventAndNoDeltaIsKept) {
  QacDomainIntVarI x(&m, 0, 100);
  m.pushState();
  x.setMin(10);
  x.removeValue(50);
  EXPECT_EQ(x.getMinDelta(), 0);
  EXPECT_EQ(x.getRemoved(), nullptr);
  EXPECT_TRUE(x.isNotInQueue());
  EXPECT_FALSE(x.isInDomain(50));
  m.popState();
  EXPECT_TRUE(x.isInDomain(50));
}

TEST_F(VariablesTest, AFailureWhileTheDemonsRunLeavesNoDeltaBehind) {
  QacDomainIntVarI x(&m, 0, 100);
  struct Failing : QacIDemonI {
    QacZTRManagerI* m;
    bool fail = true;
    void propagate() override {
      if (fail) m->fail();
    }
  } failing;
  failing.m = &m;
  Watcher watcher(&x);
  x.whenDomain(&watcher);
  x.whenRange(&failing);
  m.pushState();
  EXPECT_THROW(x.setMin(10), QacZTRFailException);
  m.popState();
  failing.fail = false;
  m.pushState();
  x.setMax(90);
  EXPECT_EQ(watcher.oldMin, 0);  // not 0 - 10: the failed delta is gone
  EXPECT_EQ(watcher.delta, range(91, 100));
  m.popState();
}

TEST_F(VariablesTest, DeltaAndHoleIteratorsOfTheDomainVariable) {
  QacDomainIntVarI x(&m, 0, 20);
  struct Reader : QacIDemonI {
    QacDomainIntVarI* x;
    std::vector<long> delta, holes;
    std::vector<std::pair<long, long>> runs;
    bool tenInDelta = false, elevenInDelta = true;
    void propagate() override {
      tenInDelta = x->isInDelta(10);
      elevenInDelta = x->isInDelta(11);
      alignas(16) char buffer[128];
      long v, lo, hi;
      for (QacDeltaIteratorI* it = x->getDeltaIterator(buffer); it->next(v);) delta.push_back(v);
      for (QacDeltaIteratorI* it = x->getDeltaIterator(buffer); it->nexti(lo, hi);) runs.push_back({lo, hi});
      for (QacDeltaIteratorI* it = x->getHoleIterator(buffer); it->next(v);) holes.push_back(v);
    }
  } reader;
  reader.x = &x;
  x.whenDomain(&reader);
  m.pushState();
  m._queue->freeze();
  x.removeValue(10);
  x.setRange(3, 18);
  m._queue->unfreeze();
  EXPECT_EQ(reader.delta, (std::vector<long>{10, 0, 1, 2, 19, 20}));
  EXPECT_EQ(reader.holes, (std::vector<long>{10}));
  EXPECT_EQ(reader.runs.front(), (std::pair<long, long>{10, 10}));
  EXPECT_EQ(reader.runs.size(), 6u);
  EXPECT_TRUE(reader.tenInDelta);
  EXPECT_FALSE(reader.elevenInDelta);
  EXPECT_FALSE(x.isInDelta(10));  // the demons ran
  m.popState();
}

TEST_F(VariablesTest, TextFormsAndIndexers) {
  QacDomainIntVarI d(&m, 0, 100);
  d.setName("d");
  const std::vector<long> kept{2, 5, 9};
  QacSmallIntVarI s(&m, 3, kept.data());
  QacBinaryVarI b(&m, "b");
  m.pushState();
  d.removeInterval(10, 20);
  d.removeValue(30);
  std::ostringstream out;
  out << d << " " << s << " " << b;
  EXPECT_EQ(out.str(), "d[0..9 21..29 31..100] [2 5 9] b[0..1]");
  QacDomainIndexerI* small = s.getIndexer();
  EXPECT_EQ(small->doGetIndex(5), 1);
  EXPECT_EQ(small->doGetIndex(2), 0);
  EXPECT_EQ(small->doGetValue(2), 9);
  EXPECT_EQ(small->doGetSize(), 3);
  QacDomainIndexerI* dense = d.getIndexer();
  EXPECT_EQ(dense->doGetSize(), 101);
  EXPECT_EQ(dense->doGetIndex(15), 15);
  m.popState();
}

TEST_F(VariablesTest, SmallVariableBoundaries) {
  const std::vector<long> values{1, 4, 9};
  QacSmallIntVarI s(&m, 3, values.data());
  EXPECT_EQ(s.getNextHigher(1), 4);
  EXPECT_EQ(s.getNextHigher(9), 9);
  EXPECT_EQ(s.getNextHigher(-3), 1);
  EXPECT_EQ(s.getNextLower(4), 1);
  EXPECT_EQ(s.getNextLower(100), 9);
  m.pushState();
  s.setMin(-5);
  s.removeValue(64);
  EXPECT_EQ(s.getSize(), 3);
  EXPECT_THROW(s.setValue(70), QacZTRFailException);
  m.popState();
  m.pushState();
  EXPECT_THROW(s.setMax(-1), QacZTRFailException);
  m.popState();
  alignas(16) char buffer[64];
  QacSmallIntVarI::BitIterator bits(uint64_t{1} | (uint64_t{1} << 63));
  long v;
  std::vector<long> seen;
  while (bits.next(v)) seen.push_back(v);
  EXPECT_EQ(seen, (std::vector<long>{0, 63}));
  (void)buffer;
}

TEST_F(VariablesTest, ZeroOneVariableBoundaries) {
  struct Case {
    const char* name;
    std::function<void(QacBinaryVarI&)> op;
    long min, max;  // min > max: fails
  };
  const std::vector<Case> cases{
      {"setValue 2", [](QacBinaryVarI& b) { b.setValue(2); }, 1, 0},
      {"setMin 0", [](QacBinaryVarI& b) { b.setMin(0); }, 0, 1},
      {"setMax 7", [](QacBinaryVarI& b) { b.setMax(7); }, 0, 1},
      {"setMin 2", [](QacBinaryVarI& b) { b.setMin(2); }, 1, 0},
      {"setMax -1", [](QacBinaryVarI& b) { b.setMax(-1); }, 1, 0},
      {"removeInterval 0 1", [](QacBinaryVarI& b) { b.removeInterval(0, 1); }, 1, 0},
      {"removeInterval -3 4", [](QacBinaryVarI& b) { b.removeInterval(-3, 4); }, 1, 0},
      {"removeInterval 2 9", [](QacBinaryVarI& b) { b.removeInterval(2, 9); }, 0, 1},
      {"removeInterval -5 -1", [](QacBinaryVarI& b) { b.removeInterval(-5, -1); }, 0, 1},
      {"setRange -10 10", [](QacBinaryVarI& b) { b.setRange(-10, 10); }, 0, 1},
      {"setRange 1 10", [](QacBinaryVarI& b) { b.setRange(1, 10); }, 1, 1},
      {"removeValue 1", [](QacBinaryVarI& b) { b.removeValue(1); }, 0, 0},
  };
  for (const Case& c : cases) {
    QacBinaryVarI b(&m);
    m.pushState();
    bool failed = false;
    try {
      c.op(b);
    } catch (const QacZTRFailException&) {
      failed = true;
    }
    EXPECT_EQ(failed, c.min > c.max) << c.name;
    if (!failed) {
      EXPECT_EQ(b.getMin(), c.min) << c.name;
      EXPECT_EQ(b.getMax(), c.max) << c.name;
    }
    m.popState();
  }
  // A demon attached to a fixed 0-1 variable is still kept, for a later push.
  QacBinaryVarI b(&m);
  m.pushState();
  b.setZero();
  EXPECT_EQ(b.getMaxDelta(), 1);
  EXPECT_TRUE(b.isInDelta(1));
  Watcher late(&b);
  b.whenValue(&late);
  EXPECT_EQ(b._handler._demons.getCount(), 1);
  EXPECT_EQ(late.runs, 0);
  m.popState();
}

}  // namespace
