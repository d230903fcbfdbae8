// The integer expression and variable bases: the domain operations written
// once over the elementary ones, the text form, the constant, and the lazy
// invalidation of recomputed expressions.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/iterators.h"

namespace {

// A variable over a std::set that implements only the elementary operations,
// so that the generic ones of the base are what runs.
class SetVar : public QacZTRIntVarI {
public:
  SetVar(QacZTRManagerI* m, std::set<long> values) : QacZTRIntVarI(m), values(std::move(values)) {}
  void display(std::ostream& out) const override { QacZTRIntVarI::display(out); }
  bool isBound() const override { return values.size() == 1; }
  long getValue() const override { return *values.begin(); }
  long getSize() const override { return static_cast<long>(values.size()); }
  long getMin() const override { return *values.begin(); }
  long getMax() const override { return *values.rbegin(); }
  void setValue(long v) override { setRange(v, v); }
  void setMin(long v) override { setRange(v, getMax()); }
  void setMax(long v) override { setRange(getMin(), v); }
  void setRange(long lo, long hi) override {
    ++calls;
    values.erase(values.begin(), values.lower_bound(lo));
    values.erase(values.upper_bound(hi), values.end());
    if (values.empty()) fail();
  }
  QacZTRIntExpI* getUnaryBasis() override { return this; }
  void getRange(long& min, long& max) const override {
    min = getMin();
    max = getMax();
  }
  bool isRange() const override { return getMax() - getMin() + 1 == getSize(); }
  bool isInDomain(long v) const override { return values.count(v) != 0; }
  void attachDemon(long, QacIDemonI*) override {}
  void detachDemon(long, QacIDemonI*) override {}
  long getNextHigher(long v) const override {
    auto it = values.upper_bound(v);
    return it == values.end() ? v : *it;
  }
  long getNextLower(long v) const override {
    auto it = values.lower_bound(v);
    return it == values.begin() ? v : *std::prev(it);
  }
  long getRecordedSize() const override { return getSize(); }
  long getSafeOldMin() const override { return getMin(); }
  long getSafeOldMax() const override { return getMax(); }
  long getOldMin() const override { return getMin(); }
  long getOldMax() const override { return getMax(); }
  long getMinDelta() const override { return 0; }
  long getMaxDelta() const override { return 0; }
  bool isInDelta(long) const override { return false; }
  void removeValue(long v) override {
    ++calls;
    values.erase(v);
    if (values.empty()) fail();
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

  std::set<long> values;
  int calls = 0;
};

std::set<long> range(long lo, long hi) {
  std::set<long> s;
  for (long v = lo; v <= hi; ++v) s.insert(v);
  return s;
}

class IntExpTest : public ::testing::Test {
protected:
  QacZTRManagerI m{1, nullptr};
};

TEST_F(IntExpTest, GenericDomainOperations) {
  struct Case {
    const char* name;
    std::set<long> start;
    std::function<void(QacZTRIntVarI&)> op;
    std::set<long> expected;
  };
  const std::vector<long> few{2, 4, 9};
  const std::vector<long> above{20, 30};
  const std::vector<long> many{0, 1, 2, 3, 5, 6, 7, 8};
  const std::vector<long> sparse{1, 7};
  const std::vector<Case> cases{
      {"setDomain keeps the listed values", range(0, 10), [&](QacZTRIntVarI& x) { x.setDomain(3, few.data()); },
       {2, 4, 9}},
      {"removeDomain above the max changes nothing", range(0, 10),
       [&](QacZTRIntVarI& x) { x.removeDomain(2, above.data()); }, range(0, 10)},
      {"removeDomain walking the domain", range(0, 10), [&](QacZTRIntVarI& x) { x.removeDomain(8, many.data()); },
       {4, 9, 10}},
      {"removeDomain value by value", range(0, 10), [&](QacZTRIntVarI& x) { x.removeDomain(2, sparse.data()); },
       {0, 2, 3, 4, 5, 6, 8, 9, 10}},
      {"removeInterval inside", {1, 3, 5, 7, 9}, [](QacZTRIntVarI& x) { x.removeInterval(2, 7); }, {1, 9}},
      {"removeInterval over nothing", {1, 9}, [](QacZTRIntVarI& x) { x.removeInterval(2, 8); }, {1, 9}},
      {"setDomainUsingVar", range(0, 10),
       [&](QacZTRIntVarI& x) {
         SetVar other(&m, {-3, 2, 3, 7, 12});
         x.setDomainUsingVar(&other);
       },
       {2, 3, 7}},
      {"setDomainUsingVar larger", {1, 3, 5, 7, 9},
       [&](QacZTRIntVarI& x) {
         std::set<long> most = range(0, 20);
         most.erase(5);
         SetVar other(&m, most);
         x.setDomainUsingVar(&other);
       },
       {1, 3, 7, 9}},
  };
  for (const Case& c : cases) {
    SetVar x(&m, c.start);
    c.op(x);
    EXPECT_EQ(x.values, c.expected) << c.name;
  }
}

TEST_F(IntExpTest, GenericOperationsFailWhenTheyEmptyTheDomain) {
  SetVar x(&m, {1, 3, 5});
  EXPECT_THROW(x.removeInterval(0, 6), QacZTRFailException);
  SetVar y(&m, {1, 3, 5});
  const std::vector<long> none{2, 4};
  EXPECT_THROW(y.setDomain(2, none.data()), QacZTRFailException);
}

TEST_F(IntExpTest, TheTextFormWritesRunsAndNames) {
  struct Case {
    std::set<long> values;
    const char* name;
    const char* text;
  };
  const long big = QacIntMax;
  for (const Case& c : std::vector<Case>{{{1, 2, 3, 5, 7, 8, 10, 11, 12}, nullptr, "[1..3 5 7 8 10..12]"},
                                         {{1, 2}, nullptr, "[1..2]"},
                                         {{1, 3}, nullptr, "[1 3]"},
                                         {{1, 2, 4}, nullptr, "[1 2 4]"},
                                         {range(0, 5), "x", "x[0..5]"},
                                         {{5}, nullptr, "[5]"},
                                         {{-big, 0, big}, nullptr, "[IntMin 0 IntMax]"}}) {
    SetVar x(&m, c.values);
    if (c.name) x.setName(c.name);
    std::ostringstream out;
    out << x;
    EXPECT_EQ(out.str(), c.text);
  }
}

TEST_F(IntExpTest, NamesAndPrinterOfUnnamedVariables) {
  SetVar x(&m, {4});
  std::ostringstream out;
  out << QacVarPrinter{&x};
  EXPECT_EQ(out.str().rfind("IntVar(", 0), 0u);
  EXPECT_NE(out.str().find(")[4]"), std::string::npos);
  m.pushState();
  x.setName("n");
  EXPECT_STREQ(x.getName(), "n");
  m.popState();
  EXPECT_EQ(x.getName(), nullptr);
}

TEST_F(IntExpTest, StoreAndRestoreFollowTheRestorableFlag) {
  SetVar x(&m, range(0, 10));
  QacStoredIntVar stored;
  stored.min = 3, stored.max = 6;
  x.restore(&stored);
  EXPECT_EQ(x.values, range(0, 10));
  stored.flags |= 1;
  x.restore(&stored);
  EXPECT_EQ(x.values, range(3, 6));
  QacStoredIntVar saved;
  x.store(&saved);
  EXPECT_EQ(saved.min, 3);
  EXPECT_EQ(saved.max, 6);
}

TEST_F(IntExpTest, TheConstantAcceptsWhatKeepsItsValueAndFailsOtherwise) {
  QacZTRIntConstI c(&m, 5, "five");
  const std::vector<long> with{1, 5}, without{1, 6};
  SetVar holding(&m, {4, 5}), missing(&m, {4, 6});
  struct Case {
    const char* name;
    std::function<void()> op;
    bool fails;
  };
  const std::vector<Case> cases{
      {"setValue 5", [&] { c.setValue(5); }, false},   {"setValue 4", [&] { c.setValue(4); }, true},
      {"setMin 5", [&] { c.setMin(5); }, false},       {"setMin 6", [&] { c.setMin(6); }, true},
      {"setMax 5", [&] { c.setMax(5); }, false},       {"setMax 4", [&] { c.setMax(4); }, true},
      {"setRange", [&] { c.setRange(0, 9); }, false},  {"setRange out", [&] { c.setRange(6, 9); }, true},
      {"remove 4", [&] { c.removeValue(4); }, false},  {"remove 5", [&] { c.removeValue(5); }, true},
      {"interval", [&] { c.removeInterval(6, 9); }, false}, {"interval over", [&] { c.removeInterval(5, 9); }, true},
      {"domain", [&] { c.setDomain(2, with.data()); }, false},
      {"domain without", [&] { c.setDomain(2, without.data()); }, true},
      {"var", [&] { c.setDomainUsingVar(&holding); }, false},
      {"var without", [&] { c.setDomainUsingVar(&missing); }, true},
  };
  for (const Case& k : cases) {
    bool failed = false;
    try {
      k.op();
    } catch (const QacZTRFailException&) {
      failed = true;
    }
    EXPECT_EQ(failed, k.fails) << k.name;
  }
  EXPECT_EQ(c.getNextHigher(3), 5);
  EXPECT_EQ(c.getNextHigher(7), 7);
  EXPECT_EQ(c.getNextLower(7), 5);
  std::ostringstream out;
  out << c;
  EXPECT_EQ(out.str(), "five[5]");
  alignas(16) char buffer[64];
  long v;
  EXPECT_FALSE(c.getDeltaIterator(buffer)->next(v));
  EXPECT_EQ(c.getDeltaIterator(nullptr), nullptr);
  QacDomainIndexerI* indexer = c.getIndexer();
  EXPECT_EQ(indexer->doGetValue(0), 5);
  EXPECT_EQ(indexer->doGetSize(), 1);
}

// A recomputed expression with an optional event handler.
class Lazy : public QacRecomputeExprI {
public:
  Lazy(QacZTRManagerI* m, bool handler = false) : QacRecomputeExprI(m), _handler(handler) {}
  bool hasEventHandler() const override { return _handler; }

private:
  bool _handler;
};

TEST_F(IntExpTest, InvalidationStopsAtHandlersAndStaleCaches) {
  const int64_t s = m._computationStamp;
  Lazy leaf(&m), mid(&m), withHandler(&m, true), above(&m), stale(&m), staleUser(&m);
  leaf.isUsed(&mid);
  leaf.isUsed(&withHandler);
  leaf.isUsed(&stale);
  mid.isUsed(&above);
  withHandler.isUsed(&above);
  stale.isUsed(&staleUser);
  withHandler.isUsed(&staleUser);
  for (Lazy* e : {&leaf, &mid, &withHandler, &above, &staleUser}) e->_stamp = s;
  stale._stamp = s - 1;
  leaf.reComputePart();
  EXPECT_EQ(leaf._stamp, 0);
  EXPECT_EQ(mid._stamp, 0);
  EXPECT_EQ(above._stamp, 0);
  EXPECT_EQ(withHandler._stamp, 0);
  // Reached only through a handler and a stale cache: left alone.
  EXPECT_EQ(staleUser._stamp, s);
}

TEST_F(IntExpTest, UsersAreUndoneOnBacktrack) {
  Lazy leaf(&m), a(&m), b(&m);
  leaf.isUsed(&a);
  m.pushState();
  leaf.isUsed(&b);
  leaf.isUsed(&b);
  ASSERT_NE(leaf._users, nullptr);
  EXPECT_TRUE(leaf._users->isThere(&a));
  int n = 0;
  for (QacRecomputeExprICellIterator it(&leaf); it.ok(); it.nnext()) ++n;
  EXPECT_EQ(n, 3);
  m.popState();
  EXPECT_EQ(leaf._users->_expression, &a);
  EXPECT_EQ(leaf._users->_next, nullptr);
  EXPECT_FALSE(leaf._users->isThere(&b));
}

}  // namespace
