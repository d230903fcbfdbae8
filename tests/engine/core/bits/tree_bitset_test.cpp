#include "engine/core/bits/tree_bitset.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/bits/bits_test_support.h"

namespace {

using QacBits::NodeI;
using QacBits::StoreI;
using Ref = QacRefCount::Ref<NodeI>;

struct TreeBits : testing::Test {
  TestBlockAllocator allocator;
  StoreI store{&allocator, nullptr, 1.0};

  std::string text(const NodeI* n, unsigned level) {
    std::ostringstream s;
    n->display(s, level);
    return s.str();
  }
  // A tree of the given depth holding the positions.
  Ref build(std::initializer_list<uint64_t> positions, unsigned depth) {
    Ref r(store.zero());
    for (uint64_t p : positions) r = QacBits::Add(r.get(), p, depth);
    return r;
  }
};

struct Recorder : QacDomainIntervalListener {
  std::vector<std::pair<int64_t, int64_t>> seen;
  void removeInterval(int64_t lo, int64_t hi) override { seen.emplace_back(lo, hi); }
};

TEST_F(TreeBits, AddThenRemoveGivesBackTheZeroLeafAndItsPairs) {
  const uint64_t before = store.getPairCount();
  Ref one(QacBits::Add(store.zero(), 5, 3));
  EXPECT_EQ(before + 3, store.getPairCount());
  EXPECT_EQ(store.zero(), QacBits::Remove(one.get(), 5, 3));
  one.release();
  EXPECT_EQ(before, store.getPairCount());
  EXPECT_EQ(3u, store.getStatistics().pairDestructions);
}

TEST_F(TreeBits, EqualContentsShareTheirRoot) {
  Ref a = build({1, 9, 4, 12, 13}, 4);
  Ref b = build({13, 12, 3, 4, 9, 1}, 4);
  b = QacBits::Remove(b.get(), 3, 4);
  EXPECT_EQ(a.get(), b.get());
  uint64_t added = 0;
  Ref c(QacBits::AddRange(store.zero(), 12, 13, 4, added));
  c = QacBits::Add(c.get(), 9, 4);
  c = QacBits::Add(c.get(), 4, 4);
  c = QacBits::Add(c.get(), 1, 4);
  EXPECT_EQ(a.get(), c.get());
}

TEST_F(TreeBits, RangeAdditionCountsAndMerges) {
  struct Case {
    unsigned depth;
    uint64_t lo, hi;
    bool oneLeaf;
    uint64_t added;
  } cases[] = {
      {0, 0, 0, true, 1}, {3, 0, 7, true, 8}, {3, 0, 6, false, 7}, {4, 3, 11, false, 9}, {5, 31, 31, false, 1},
  };
  for (const Case& c : cases) {
    uint64_t added = 0;
    Ref r(QacBits::AddRange(store.zero(), c.lo, c.hi, c.depth, added));
    EXPECT_EQ(c.oneLeaf, r.get() == store.one()) << c.depth << " " << c.lo << ".." << c.hi;
    EXPECT_EQ(c.added, added);
    // Adding the same range again changes nothing.
    uint64_t again = 0;
    EXPECT_EQ(r.get(), QacBits::AddRange(r.get(), c.lo, c.hi, c.depth, again));
    EXPECT_EQ(0u, again);
  }
  // Filling the gaps of a partial tree counts only what was clear.
  Ref partial = build({0, 5, 6}, 3);
  uint64_t added = 0;
  EXPECT_EQ(store.one(), QacBits::AddRange(partial.get(), 0, 7, 3, added));
  EXPECT_EQ(5u, added);
}

TEST_F(TreeBits, RangeRemovalReportsMaximalBlocksHighestFirst) {
  Recorder rec;
  uint64_t removed = 0;
  Ref r(QacBits::RemoveRange(store.one(), 2, 13, 4, removed, 100, &rec));
  EXPECT_EQ(12u, removed);
  std::vector<std::pair<int64_t, int64_t>> want = {{112, 113}, {108, 111}, {104, 107}, {102, 103}};
  EXPECT_EQ(want, rec.seen);
  EXPECT_EQ("(((1*2.0*2).0*4).(0*4.(0*2.1*2)))", text(r.get(), 4));

  // Only set positions are reported and counted; a clear block is skipped.
  Recorder rec2;
  uint64_t removed2 = 0;
  Ref sparse = build({0, 1, 6, 9}, 4);
  Ref cut(QacBits::RemoveRange(sparse.get(), 1, 9, 4, removed2, 0, &rec2));
  EXPECT_EQ(3u, removed2);
  want = {{9, 9}, {6, 6}, {1, 1}};
  EXPECT_EQ(want, rec2.seen);
  EXPECT_EQ(build({0}, 4).get(), cut.get());
  // Without a listener the result is the same.
  uint64_t removed3 = 0;
  EXPECT_EQ(cut.get(), QacBits::RemoveRange(sparse.get(), 1, 9, 4, removed3, 0, nullptr));
  EXPECT_EQ(3u, removed3);
  uint64_t none = 0;
  EXPECT_EQ(store.zero(), QacBits::RemoveRange(sparse.get(), 0, 15, 4, none, 0, nullptr));
  EXPECT_EQ(4u, none);
}

TEST_F(TreeBits, TableDoublesAfterTheHundredAndTwentyEighthPair) {
  std::vector<Ref> keep;
  NodeI* node = store.zero();
  for (int i = 1; i <= 128; ++i) {
    keep.emplace_back(store.newPair(store.one(), node));
    node = keep.back().get();
  }
  EXPECT_EQ(128u, store.getPairCount());
  EXPECT_EQ(128u, store.getBucketCount());
  Ref extra(store.newPair(node, store.one()));
  EXPECT_EQ(129u, store.getPairCount());
  EXPECT_EQ(256u, store.getBucketCount());
  // Every pair is still found after the move.
  for (const Ref& r : keep) {
    const QacBits::PairI* pair = static_cast<const QacBits::PairI*>(r.get());
    EXPECT_EQ(pair, store.newPair(pair->_high, pair->_low));
  }
  EXPECT_EQ(129u, store.getPairCount());
}

TEST_F(TreeBits, ReleasedPairIsRecycled) {
  Ref low(QacBits::Add(store.zero(), 0, 1));  // pair (0, 1)
  auto creations = store.getStatistics().pairCreations;
  auto misses = store.getStatistics().hashMisses;
  Ref p(store.newPair(store.one(), low.get()));
  NodeI* address = p.get();
  p.release();
  EXPECT_EQ(creations + 1, store.getStatistics().pairCreations);
  Ref q(store.newPair(store.one(), low.get()));
  EXPECT_EQ(address, q.get());
  EXPECT_EQ(creations + 2, store.getStatistics().pairCreations);
  EXPECT_EQ(misses + 2, store.getStatistics().hashMisses);
  // A live pair is found, not made again.
  EXPECT_EQ(q.get(), store.newPair(store.one(), low.get()));
  EXPECT_EQ(misses + 2, store.getStatistics().hashMisses);
}

TEST_F(TreeBits, SearchesAndCounts) {
  Ref r = build({3, 4, 5, 9, 14}, 4);
  struct MinCase {
    uint64_t from;
    bool found;
    uint64_t out;
  } mins[] = {{0, true, 3}, {4, true, 4}, {6, true, 9}, {10, true, 14}, {15, false, 0}};
  for (const MinCase& c : mins) {
    uint64_t out = 0;
    EXPECT_EQ(c.found, QacBits::GetNodeMin(c.from, r.get(), 4, out)) << c.from;
    if (c.found) {
      EXPECT_EQ(c.out, out) << c.from;
    }
  }
  MinCase maxs[] = {{15, true, 14}, {13, true, 9}, {8, true, 5}, {2, false, 0}};
  for (const MinCase& c : maxs) {
    uint64_t out = 0;
    EXPECT_EQ(c.found, QacBits::GetNodeMax(c.from, r.get(), 4, out)) << c.from;
    if (c.found) {
      EXPECT_EQ(c.out, out) << c.from;
    }
  }
  EXPECT_EQ(5u, QacBits::GetNodeCount(r.get(), QacBits::Mixed, 0, 15, 4));
  EXPECT_EQ(3u, QacBits::GetNodeCount(r.get(), QacBits::Mixed, 4, 9, 4));
  EXPECT_EQ(0u, QacBits::GetNodeCount(r.get(), QacBits::Mixed, 10, 13, 4));
  EXPECT_EQ(4u, QacBits::GetNodeCount(store.one(), QacBits::Full, 2, 5, 4));

  uint64_t remaining = 2, out = 0;
  EXPECT_TRUE(QacBits::GetNthNodeMin(0, remaining, r.get(), 4, out));
  EXPECT_EQ(5u, out);
  remaining = 1;
  EXPECT_TRUE(QacBits::GetNthNodeMax(15, remaining, r.get(), 4, out));
  EXPECT_EQ(9u, out);
  // From the first position of a node holding exactly `remaining` values:
  // no skip, the search descends and runs out with remaining 0.
  remaining = 5;
  EXPECT_FALSE(QacBits::GetNthNodeMin(0, remaining, r.get(), 4, out));
  EXPECT_EQ(0u, remaining);
  remaining = 7;
  EXPECT_FALSE(QacBits::GetNthNodeMin(0, remaining, r.get(), 4, out));
  EXPECT_EQ(2u, remaining);
}

TEST_F(TreeBits, ReleasedPairIsAnInvalidStatus) {
  Ref r = build({1, 2}, 2);
  const NodeI* dead = r.get();
  r.release();
  uint64_t out = 0, remaining = 0;
  const struct {
    const char* name;
    std::function<void()> call;
  } calls[] = {
      {"min", [&] { QacBits::GetNodeMin(0, dead, 2, out); }},
      {"max", [&] { QacBits::GetNodeMax(3, dead, 2, out); }},
      {"count", [&] { QacBits::GetNodeCount(dead, QacBits::Mixed, 0, 2, 2); }},
      {"nth", [&] { QacBits::GetNthNodeMin(1, remaining, dead, 2, out); }},
  };
  for (const auto& c : calls) {
    try {
      c.call();
      ADD_FAILURE() << c.name << " did not raise";
    } catch (const QacException& e) {
      EXPECT_EQ(1208, e.getCode()) << c.name;
      EXPECT_STREQ("Invalid sparse set node status.", e.getMessage());
    }
  }
}

TEST_F(TreeBits, NodeText) {
  uint64_t added = 0;
  Ref full5(QacBits::AddRange(store.zero(), 0, 4, 3, added));
  EXPECT_EQ("((0*2.(0.1)).1*4)", text(full5.get(), 3));
  EXPECT_EQ("1*2", text(store.one(), 1));
  EXPECT_EQ("1", text(store.one(), 0));
  EXPECT_EQ("0*8", text(store.zero(), 3));
  EXPECT_EQ("(0*8.(0*4.((1.0).0*2)))", text(build({3}, 4).get(), 4));
}

TEST_F(TreeBits, CloneIntoAnotherStore) {
  TestBlockAllocator other;
  StoreI target(&other, nullptr, 1.0);
  Ref r = build({0, 7, 8, 200, 201}, 9);
  Ref c(r->makeClone(&target));
  EXPECT_EQ(&target, c->getStore());
  EXPECT_EQ(text(r.get(), 9), text(c.get(), 9));
  EXPECT_EQ(target.one(), store.one()->makeClone(&target));
}

TEST_F(TreeBits, CounterDisplay) {
  std::ostringstream s;
  store.printInformation(s);
  EXPECT_EQ(
      " live pairs         0\n pair creations     0\n pair destructions  0\n additions          0\n"
      " removals           0\n range additions    0\n range removals     0\n merges             0\n"
      " probes             0\n hash misses        0\n",
      s.str());
  StoreI::Statistics st;
  st.additions = 3;
  st.removals = 1;
  st.probes = 4;
  st.pairCreations = 2;
  std::ostringstream p;
  st.displayPerformance(p, 2.0);
  EXPECT_EQ(
      " new/change         0.5\n delete/change      0\n add/change         0.75\n remove/change      0.25\n"
      " merge/change       0\n changes/request    0.5\n requests/sec       4\n",
      p.str());
}

}  // namespace
