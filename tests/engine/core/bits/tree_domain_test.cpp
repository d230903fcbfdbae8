#include "engine/core/bits/tree_domain.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/bits/bits_test_support.h"
#include "engine/core/manager/manager.h"

namespace {

using QacBits::StoreI;

constexpr int64_t kIntMax = (int64_t(1) << 53) - 1;

struct Recorder : QacDomainIntervalListener {
  std::vector<std::pair<int64_t, int64_t>> seen;
  void removeInterval(int64_t lo, int64_t hi) override { seen.emplace_back(lo, hi); }
};

// The reference: the values of the bit set, and the answers a domain must give.
struct Model {
  int64_t lo, hi;
  std::set<int64_t> values;

  int64_t nextHigher(int64_t v) const {
    auto it = values.upper_bound(v);
    return it == values.end() ? v : *it;
  }
  int64_t nextLower(int64_t v) const {
    auto it = values.lower_bound(v);
    return it == values.begin() ? v : *std::prev(it);
  }
  int64_t nthHigher(int64_t v, uint64_t n) const {
    if (n == 0) return v;
    auto it = values.upper_bound(v);
    for (uint64_t k = 1; k < n && it != values.end(); ++k) ++it;
    return it == values.end() ? v : *it;
  }
  int64_t nthLower(int64_t v, uint64_t n) const {
    if (n == 0) return v;
    auto it = values.lower_bound(v);
    for (uint64_t k = 0; k < n; ++k) {
      if (it == values.begin()) return v;
      --it;
    }
    return *it;
  }
};

void expectSame(const QacTreeDomainI& d, const Model& m, std::mt19937_64& rng, const char* where) {
  SCOPED_TRACE(where);
  ASSERT_EQ(int64_t(m.values.size()), d.getSize());
  if (!m.values.empty()) {
    ASSERT_EQ(*m.values.begin(), d.getMin());
    ASSERT_EQ(*m.values.rbegin(), d.getMax());
    // Iteration by next-higher from the smallest value.
    std::vector<int64_t> walked;
    for (int64_t v = d.getMin();; v = d.getNextHigher(v)) {
      walked.push_back(v);
      if (d.getNextHigher(v) == v) break;
    }
    ASSERT_EQ(std::vector<int64_t>(m.values.begin(), m.values.end()), walked);
  }
  const uint64_t span = uint64_t(m.hi - m.lo) + 1;
  for (int k = 0; k < 40; ++k) {
    const int64_t v = m.lo + int64_t(rng() % span);
    ASSERT_EQ(m.values.count(v) == 1, d.isIn(v)) << v;
    ASSERT_EQ(m.nextHigher(v), d.getNextHigher(v)) << v;
    ASSERT_EQ(m.nextLower(v), d.getNextLower(v)) << v;
    const uint64_t n = rng() % 6;
    ASSERT_EQ(m.nthHigher(v, n), d.getNthHigher(v, n)) << v << " n " << n;
    ASSERT_EQ(m.nthLower(v, n), d.getNthLower(v, n)) << v << " n " << n;
  }
  // Outside the range on the near side: the first and last values.
  if (m.lo > INT64_MIN && !m.values.empty()) {
    ASSERT_EQ(*m.values.begin(), d.getNextHigher(m.lo - 1));
    ASSERT_EQ(*m.values.begin(), d.getNthHigher(m.lo - 1, 1));
  }
  if (m.hi < INT64_MAX && !m.values.empty()) {
    ASSERT_EQ(*m.values.rbegin(), d.getNextLower(m.hi + 1));
    ASSERT_EQ(*m.values.rbegin(), d.getNthLower(m.hi + 1, 1));
  }
}

struct TreeDomain : testing::Test {
  TestBlockAllocator allocator;
  StoreI store{&allocator, nullptr, 1.0};
};

TEST_F(TreeDomain, AgreesWithAReferenceSetOnRandomSequences) {
  const std::pair<int64_t, int64_t> ranges[] = {
      {0, 999}, {-20, 20}, {5, 5}, {kIntMax - 600, kIntMax}, {-kIntMax, -kIntMax + 600}, {-1, 1023}, {0, 1024},
  };
  std::mt19937_64 rng(17);
  for (auto [lo, hi] : ranges) {
    SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
    QacTreeDomainI d(&store, lo, hi);
    Model m{lo, hi, {}};
    for (int64_t v = lo; v <= hi; ++v) m.values.insert(v);
    expectSame(d, m, rng, "fresh");
    const uint64_t span = uint64_t(hi - lo) + 1;
    for (int step = 0; step < 300; ++step) {
      const int op = int(rng() % 10);
      const int64_t v = lo - 3 + int64_t(rng() % (span + 6));
      if (op < 4) {
        ASSERT_EQ(m.values.erase(v) == 1, d.remove(v)) << "remove " << v;
      } else if (op < 6) {
        const int64_t w = v + int64_t(rng() % 40);
        Recorder rec;
        int64_t expected = 0;
        for (auto it = m.values.lower_bound(v); it != m.values.end() && *it <= w;) {
          it = m.values.erase(it);
          ++expected;
        }
        ASSERT_EQ(expected, d.removeInterval(v, w, &rec)) << v << ".." << w;
        // The listener saw the removed values once each, highest block first
        // (a one-value cut tells it nothing).
        int64_t told = 0;
        for (size_t i = 0; i < rec.seen.size(); ++i) {
          told += rec.seen[i].second - rec.seen[i].first + 1;
          if (i > 0) ASSERT_LT(rec.seen[i].second, rec.seen[i - 1].first);
        }
        if (std::max(v, lo) < std::min(w, hi)) ASSERT_EQ(expected, told);
      } else if (op < 8) {
        const bool possible = v >= lo && v <= hi;
        ASSERT_EQ(possible && m.values.insert(v).second, d.add(v)) << "add " << v;
      } else {
        ASSERT_EQ(m.values.count(v) == 1, d.isIn(v));
      }
      if (step % 25 == 0) expectSame(d, m, rng, "after steps");
    }
    expectSame(d, m, rng, "end");
  }
}

TEST_F(TreeDomain, WholeEngineRangeWithFarValues) {
  // Every engine integer; the reference keeps the removed values.
  QacTreeDomainI d(&store, -kIntMax, kIntMax);
  EXPECT_EQ(2 * kIntMax + 1, d.getSize());
  std::set<int64_t> removed;
  std::mt19937_64 rng(3);
  const int64_t probes[] = {-kIntMax, -kIntMax + 1, -1, 0, 1, kIntMax - 1, kIntMax};
  for (int i = 0; i < 400; ++i) {
    int64_t v = rng() % 3 == 0 ? probes[rng() % 7] + int64_t(rng() % 5) - 2 : int64_t(rng() % (2 * kIntMax)) - kIntMax;
    if (v < -kIntMax || v > kIntMax) continue;
    EXPECT_EQ(removed.insert(v).second, d.remove(v)) << v;
  }
  auto present = [&](int64_t v) { return v >= -kIntMax && v <= kIntMax && !removed.count(v); };
  for (int64_t p : probes) {
    for (int64_t off = -3; off <= 3; ++off) {
      const int64_t v = p + off;
      if (v < -kIntMax || v > kIntMax) continue;
      EXPECT_EQ(present(v), d.isIn(v)) << v;
      int64_t next = v + 1;
      while (next <= kIntMax && !present(next)) ++next;
      EXPECT_EQ(next > kIntMax ? v : next, d.getNextHigher(v)) << v;
      int64_t prev = v - 1;
      while (prev >= -kIntMax && !present(prev)) --prev;
      EXPECT_EQ(prev < -kIntMax ? v : prev, d.getNextLower(v)) << v;
    }
  }
  int64_t first = -kIntMax;
  while (!present(first)) ++first;
  EXPECT_EQ(first, d.getMin());
  int64_t last = kIntMax;
  while (!present(last)) --last;
  EXPECT_EQ(last, d.getMax());
  // A cut of 2^53 values costs a few pairs and keeps the count exact.
  const int64_t before = int64_t(uint64_t(2 * kIntMax + 1) - removed.size());
  int64_t inCut = 0;
  for (int64_t r : removed) inCut += r >= 0 && r <= kIntMax;
  EXPECT_EQ(kIntMax + 1 - inCut, d.removeInterval(0, kIntMax + 10, nullptr));
  int64_t lastNegative = -1;
  while (!present(lastNegative)) --lastNegative;
  EXPECT_EQ(lastNegative, d.getMax());
  EXPECT_FALSE(d.isIn(kIntMax));
  EXPECT_EQ(before - (kIntMax + 1 - inCut), int64_t(d.getSet().getSize()));
}

TEST_F(TreeDomain, HolesAndBounds) {
  QacTreeDomainI d(&store, 0, 999);
  Recorder rec;
  EXPECT_EQ(100, d.removeInterval(500, 599, &rec));
  EXPECT_EQ(600, d.getNextHigher(499));
  EXPECT_EQ(600, d.getNthHigher(498, 2));
  EXPECT_EQ(498, d.getNthLower(601, 3));
  EXPECT_EQ(900, d.getSize());
  // newMin counts the values that leave the bounds; the bits stay.
  EXPECT_EQ(600, d.newMin(0, 550));
  EXPECT_EQ(400, d.getSize());
  EXPECT_TRUE(d.isIn(10));
  EXPECT_EQ(998, d.newMax(999, 998));
  EXPECT_EQ(399, d.getSize());
  EXPECT_EQ(899, d.newMax(998, 899));
  EXPECT_EQ(300, d.getSize());
  EXPECT_EQ(601, d.newMin(600, 601));
  EXPECT_EQ(299, d.getSize());
  d.setUnitSize();
  EXPECT_EQ(1, d.getSize());
  EXPECT_TRUE(d.isIn(999));
}

TEST_F(TreeDomain, NewBoundsOnAFullTree) {
  QacTreeDomainI d(&store, -8, 7);  // 16 values: the root is the one leaf
  EXPECT_EQ(-3, d.newMin(-8, -3));
  EXPECT_EQ(11, d.getSize());
  EXPECT_EQ(4, d.newMax(7, 4));
  EXPECT_EQ(8, d.getSize());
}

TEST_F(TreeDomain, IntervalRemovalEdges) {
  QacTreeDomainI d(&store, 0, 9);
  Recorder rec;
  EXPECT_EQ(4, d.removeInterval(-5, 3, &rec));
  EXPECT_EQ((std::vector<std::pair<int64_t, int64_t>>{{0, 3}}), rec.seen);
  EXPECT_EQ(0, d.removeInterval(20, 30, &rec));
  rec.seen.clear();
  EXPECT_EQ(1, d.removeInterval(4, 4, &rec));
  EXPECT_TRUE(rec.seen.empty());
  EXPECT_FALSE(d.isIn(4));
  EXPECT_EQ(0, d.removeInterval(4, 4, &rec));
  // wasIn of the range ends is true even once they are gone.
  d.remove(9);
  EXPECT_TRUE(d.wasIn(0));
  EXPECT_TRUE(d.wasIn(9));
  EXPECT_FALSE(d.wasIn(2));
  EXPECT_TRUE(d.wasIn(5));
}

TEST_F(TreeDomain, IndexesAndPossibleValues) {
  QacTreeDomainI d(&store, -10, 10);
  struct Case {
    int64_t value, index;
  } cases[] = {{-10, 0}, {0, 10}, {10, 20}, {11, -1}, {-11, -1}, {INT64_MIN, -1}};
  for (const Case& c : cases) EXPECT_EQ(c.index, d.getIndex(c.value)) << c.value;
  EXPECT_EQ(-10, d.getMinPossible());
  EXPECT_EQ(10, d.getMaxPossible());
  EXPECT_EQ(3, d.getValue(13));
  EXPECT_FALSE(d.isSparse());
  EXPECT_FALSE(d.hasSupportDemons());
  EXPECT_EQ(QacTreeDomainI::GetClassId(), d.getClassId());
  EXPECT_NE(QacAbstractIntDomainI::GetClassId(), QacTreeDomainI::GetClassId());
  const uint64_t probes = store.getStatistics().probes;
  d.isIn(3);
  d.wasIn(3);
  d.wasIn(-10);
  EXPECT_EQ(probes + 2, store.getStatistics().probes);
}

TEST_F(TreeDomain, ContentsText) {
  QacTreeDomainI d(&store, 0, 5);
  d.removeInterval(1, 3, nullptr);
  d.newMin(0, 4);
  std::ostringstream s;
  d.writeContents(s);
  EXPECT_EQ("Tree[0 4 5 : ((0*2.1*2).(0*2.(0.1)))]", s.str());
}

TEST_F(TreeDomain, EmptyDomainHasNoBounds) {
  QacTreeDomainI d(&store, 3, 4);
  d.remove(3);
  d.remove(4);
  testing::internal::CaptureStderr();
  try {
    d.getMin();
    ADD_FAILURE() << "no error";
  } catch (const QacException& e) {
    EXPECT_EQ(72, e.getCode());
  }
  EXPECT_EQ("Zentra Error : QacBits::SetI::getMinIndex() : Operation not permitted on an empty set\n",
            testing::internal::GetCapturedStderr());
  std::ostringstream s;
  d.writeContents(s);
  EXPECT_EQ("Tree[ : 0*4]", s.str());
}

TEST(TreeDomainCopy, CopyOnTheReversibleHeapSharesTheTree) {
  QacZTRManagerI manager{1, nullptr};
  TestBlockAllocator allocator;
  StoreI store{&allocator, &manager, 1.0};
  QacTreeDomainI d(&store, -50, 50);
  d.removeInterval(-10, 10, nullptr);
  QacAbstractIntDomainI* c = d.copy(&manager);
  ASSERT_EQ(QacTreeDomainI::GetClassId(), c->getClassId());
  const QacTreeDomainI* tree = static_cast<const QacTreeDomainI*>(c);
  EXPECT_EQ(d.getSet().getRoot(), tree->getSet().getRoot());
  EXPECT_EQ(80, c->getSize());
  c->remove(20);
  EXPECT_TRUE(d.isIn(20));
  EXPECT_FALSE(c->isIn(20));
  c->~QacAbstractIntDomainI();
}

// Inside a search: bounds narrowed by newMin/newMax, holes and cuts inside
// them, all undone by backtracking to a state the test copied.
TEST(TreeDomainInSearch, BacktrackRestoresValuesAndSize) {
  QacZTRManagerI manager{1, nullptr};
  TestBlockAllocator allocator;
  StoreI store{&allocator, &manager, 1.0};
  std::mt19937_64 rng(41);
  for (auto [lo, hi] : {std::pair<int64_t, int64_t>{0, 400}, {kIntMax - 257, kIntMax}}) {
    manager.pushState();
    QacTreeDomainI d(&store, lo, hi);
    struct State {
      std::set<int64_t> values;
      int64_t bmin, bmax, size;
    };
    State cur{{}, lo, hi, hi - lo + 1};
    for (int64_t v = lo; v <= hi; ++v) cur.values.insert(v);
    auto treeValues = [&] {
      std::set<int64_t> out;
      for (int64_t v = d.getNextHigher(d.getMinPossible() - 1);; v = d.getNextHigher(v)) {
        if (!out.insert(v).second) break;
      }
      return out;
    };
    std::vector<State> saved;
    for (int step = 0; step < 500; ++step) {
      const int op = int(rng() % 10);
      const int64_t span = cur.bmax - cur.bmin;
      if (op == 0 && saved.size() < 6) {
        saved.push_back(cur);
        manager.pushState();
      } else if (op == 1 && !saved.empty()) {
        manager.popState();
        cur = saved.back();
        saved.pop_back();
        ASSERT_EQ(cur.values, treeValues()) << step;
        ASSERT_EQ(cur.size, d.getSize()) << step;
      } else if (span >= 2 && op < 5) {
        const int64_t v = cur.bmin + 1 + int64_t(rng() % uint64_t(span - 1));
        if (op == 4) {
          const int64_t w = std::min(cur.bmax - 1, v + int64_t(rng() % 30));
          int64_t n = 0;
          for (auto it = cur.values.lower_bound(v); it != cur.values.end() && *it <= w; ++n) it = cur.values.erase(it);
          ASSERT_EQ(n, d.removeInterval(v, w, nullptr));
          cur.size -= n;
        } else {
          const bool had = cur.values.erase(v) == 1;
          ASSERT_EQ(had, d.remove(v));
          cur.size -= had;
        }
      } else if (span >= 1 && op < 8) {
        const int64_t m = cur.bmin + 1 + int64_t(rng() % uint64_t(span));
        if (op % 2 == 0) {
          const int64_t expected = *cur.values.lower_bound(m);
          for (auto it = cur.values.lower_bound(cur.bmin); *it < expected; ++it) --cur.size;
          ASSERT_EQ(expected, d.newMin(cur.bmin, m));
          cur.bmin = expected;
        } else {
          const int64_t target = cur.bmax - 1 - int64_t(rng() % uint64_t(span));
          const int64_t expected = *std::prev(cur.values.upper_bound(target));
          for (auto it = std::prev(cur.values.upper_bound(cur.bmax)); *it > expected; --it) --cur.size;
          ASSERT_EQ(expected, d.newMax(cur.bmax, target));
          cur.bmax = expected;
        }
      }
      ASSERT_EQ(cur.size, d.getSize()) << step;
    }
    while (!saved.empty()) {
      manager.popState();
      cur = saved.back();
      saved.pop_back();
      ASSERT_EQ(cur.values, treeValues());
      ASSERT_EQ(cur.size, d.getSize());
    }
    manager.popState();
  }
}

}  // namespace
