#include "engine/core/bits/rev_tree_bitset.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/bits/bits_test_support.h"
#include "engine/core/bits/bits_trail.h"
#include "engine/core/bits/bitset_array.h"
#include "engine/core/bits/counted_bitset.h"
#include "engine/core/manager/manager.h"
#include "modelling/env/arrays.h"
#include "modelling/env/env.h"

namespace {

using QacBits::NodeI;
using QacBits::SetI;
using QacBits::StoreI;

struct RevBits : testing::Test {
  QacZTRManagerI manager{1, nullptr};
  TestBlockAllocator allocator;
  StoreI store{&allocator, &manager, 1.0};

  QacBits::TrailI& bitsTrail() { return *manager._bitsTrail; }
  std::set<int64_t> contents(const SetI& s) {
    std::set<int64_t> out;
    uint64_t i;
    for (bool more = s.nextIndex(0, i); more; more = i + 1 < s.getWidth() && s.nextIndex(i + 1, i))
      out.insert(s.getMinPossible() + int64_t(i));
    return out;
  }
  std::string text(const SetI& s) {
    std::ostringstream o;
    s.display(o);
    return o.str();
  }
};

TEST_F(RevBits, FullSetComesBackAndIsEmptyBeforeItsConstruction) {
  manager.pushState();
  SetI s(&store, 10, 19, true, true);
  EXPECT_EQ(10, s.getSize());
  manager.pushState();
  for (int64_t v = 10; v <= 19; ++v) EXPECT_TRUE(s.remove(v));
  EXPECT_EQ(0, s.getSize());
  EXPECT_EQ(store.zero(), s.getRoot());
  manager.popState();
  EXPECT_EQ(10, s.getSize());
  EXPECT_EQ(std::set<int64_t>({10, 11, 12, 13, 14, 15, 16, 17, 18, 19}), contents(s));
  manager.popState();
  EXPECT_EQ(0, s.getSize());
  EXPECT_EQ(store.zero(), s.getRoot());
  EXPECT_EQ(0, bitsTrail().getHeldReferences());
}

TEST_F(RevBits, EntriesPushedPerState) {
  manager.pushState();
  SetI s(&store, 0, 99, true, true);  // construction saves the empty root
  const unsigned long afterBuild = bitsTrail().getIndex();
  EXPECT_EQ(3u, afterBuild);
  // Same state, root already saved: nothing more.
  s.remove(5);
  s.remove(6);
  EXPECT_EQ(afterBuild, bitsTrail().getIndex());
  // A new state without a root save: one single-value entry per removal.
  manager.pushState();
  s.remove(7);
  s.remove(8);
  EXPECT_EQ(afterBuild + 6, bitsTrail().getIndex());
  EXPECT_EQ(QacBits::RemovedOne, s.getLastCode());
  manager.popState();
  EXPECT_TRUE(s.isIn(7));
  EXPECT_TRUE(s.isIn(8));
  EXPECT_FALSE(s.isIn(5));
  EXPECT_EQ(98, s.getSize());
  EXPECT_EQ(QacBits::RootSaved, s.getLastCode());
  manager.popState();
}

TEST_F(RevBits, NoChangeNoEntry) {
  manager.pushState();
  SetI s(&store, 0, 9, false, true);
  s.add(3);
  manager.pushState();
  const unsigned long mark = bitsTrail().getIndex();
  const uint64_t additions = store.getStatistics().additions;
  EXPECT_FALSE(s.add(3));
  EXPECT_FALSE(s.add(10));
  EXPECT_FALSE(s.add(-1));
  EXPECT_FALSE(s.remove(4));
  EXPECT_EQ(mark, bitsTrail().getIndex());
  EXPECT_EQ(1, s.getSize());
  EXPECT_EQ(additions + 3, store.getStatistics().additions);
  manager.popState();
  manager.popState();
}

TEST_F(RevBits, RandomChangesRestoreExactlyOnBacktrack) {
  std::mt19937_64 rng(29);
  const std::pair<int64_t, int64_t> ranges[] = {{0, 200}, {-((int64_t(1) << 53) - 1), -((int64_t(1) << 53) - 1) + 300},
                                                {((int64_t(1) << 53) - 1) - 70, (int64_t(1) << 53) - 1}};
  for (auto [lo, hi] : ranges) {
    manager.pushState();
    SetI s(&store, lo, hi, rng() % 2 == 0, true);
    struct Saved {
      std::set<int64_t> values;
      int64_t size;
      NodeI* root;
    };
    std::vector<Saved> saved;
    const uint64_t span = uint64_t(hi - lo) + 1;
    for (int step = 0; step < 600; ++step) {
      const int op = int(rng() % 12);
      if (op == 0 && saved.size() < 8) {
        saved.push_back({contents(s), s.getSize(), s.getRoot()});
        manager.pushState();
      } else if (op == 1 && !saved.empty()) {
        manager.popState();
        ASSERT_EQ(saved.back().values, contents(s)) << "step " << step;
        ASSERT_EQ(saved.back().size, s.getSize());
        ASSERT_EQ(saved.back().root, s.getRoot());  // the very same tree
        saved.pop_back();
      } else {
        const int64_t v = lo + int64_t(rng() % span);
        if (op < 7) s.remove(v);
        else s.add(v);
        ASSERT_EQ(int64_t(contents(s).size()), s.getSize());
      }
    }
    while (!saved.empty()) {
      manager.popState();
      ASSERT_EQ(saved.back().values, contents(s));
      saved.pop_back();
    }
    manager.popState();
    EXPECT_EQ(0, s.getSize());
  }
  EXPECT_EQ(0, bitsTrail().getHeldReferences());
}

TEST_F(RevBits, NothingIsPushedWhileTheBitSetTrailDoesNotRecord) {
  // Outside any search the manager's bit-set trail is off.
  ASSERT_FALSE(bitsTrail().isTrailing());
  SetI s(&store, 0, 9, true, true);
  s.remove(2);
  s.add(2);
  s.remove(7);
  EXPECT_EQ(0u, bitsTrail().getIndex());
  EXPECT_EQ(9, s.getSize());
  EXPECT_EQ(QacBits::NothingPushed, s.getLastCode());
  // The first change once it records saves the root of that moment.
  manager.pushState();
  s.remove(8);
  manager.popState();
  EXPECT_TRUE(s.isIn(8));
  EXPECT_FALSE(s.isIn(7));
  EXPECT_EQ(9, s.getSize());
}

TEST_F(RevBits, NonReversibleSetsPushNothing) {
  manager.pushState();
  SetI s(&store, 0, 9, true, false);
  s.remove(3);
  EXPECT_EQ(0u, bitsTrail().getIndex());
  manager.popState();
  EXPECT_FALSE(s.isIn(3));
  EXPECT_EQ(9, s.getSize());
}

TEST_F(RevBits, ArraysCopiesAndRanges) {
  const int64_t values[] = {7, 3, 7, 5};
  SetI a(&store, 4, values, true, false);
  EXPECT_EQ(3, a.getMinPossible());
  EXPECT_EQ(5u, a.getWidth());
  EXPECT_EQ(3, a.getSize());
  EXPECT_EQ(std::set<int64_t>({3, 5, 7}), contents(a));

  QorEnv env;
  QorIntArray fromModel(env, 4, long(7), long(3), long(7), long(5));
  SetI m(&store, fromModel, true, false);
  EXPECT_EQ(3, m.getMinPossible());
  EXPECT_EQ(a.getRoot(), m.getRoot());
  EXPECT_EQ(3, m.getSize());
  fromModel.end();
  env.end();

  SetI b(&store, 4, values, false, false);
  EXPECT_EQ(-INT64_MAX, b.getMinPossible());
  EXPECT_EQ(~uint64_t(0), b.getWidth());
  EXPECT_EQ(64u, b.getDepth());
  EXPECT_EQ(0, b.getSize());
  EXPECT_TRUE(b.add(INT64_MAX));
  EXPECT_TRUE(b.add(-INT64_MAX));
  EXPECT_FALSE(b.add(INT64_MIN));
  EXPECT_EQ(~uint64_t(0) - 1, b.getMaxIndex());
  EXPECT_EQ(0u, b.getMinIndex());

  // Every 64-bit value: the smallest one does not fit the width.
  SetI all(&store, INT64_MIN, INT64_MAX, false, false);
  EXPECT_EQ(~uint64_t(0), all.getWidth());
  EXPECT_FALSE(all.add(INT64_MIN));
  EXPECT_TRUE(all.add(INT64_MAX));
  const int64_t extremes[] = {INT64_MAX, INT64_MIN, 0};
  SetI wide(&store, 3, extremes, true, false);
  EXPECT_EQ(2, wide.getSize());
  EXPECT_TRUE(wide.isIn(0));
  EXPECT_FALSE(wide.isIn(INT64_MIN));

  SetI empty(&store, 5, 4, true, false);
  EXPECT_EQ(0u, empty.getWidth());
  EXPECT_FALSE(empty.isIn(4));

  // A copy shares the root in the same store and clones into another.
  SetI same(&store, a, false);
  EXPECT_EQ(a.getRoot(), same.getRoot());
  TestBlockAllocator other;
  StoreI elsewhere(&other, nullptr, 1.0);
  SetI moved(&elsewhere, a, false);
  EXPECT_EQ(&elsewhere, moved.getRoot()->getStore());
  EXPECT_EQ(contents(a), contents(moved));
  EXPECT_EQ(3, moved.getSize());
}

TEST_F(RevBits, EmptySetErrors) {
  SetI s(&store, 0, 3, false, true);
  struct Case {
    const char* where;
    std::function<void()> call;
  } cases[] = {
      {"QacBits::SetI::getMinIndex()", [&] { s.getMinIndex(); }},
      {"QacBits::SetI::getMaxIndex()", [&] { s.getMaxIndex(); }},
      {"Empty array given for full set", [&] { SetI bad(&store, 0, nullptr, true, false); }},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    try {
      c.call();
      ADD_FAILURE() << c.where;
    } catch (const QacException& e) {
      EXPECT_EQ(72, e.getCode());
    }
    EXPECT_EQ(std::string("Zentra Error : ") + c.where + " : Operation not permitted on an empty set\n",
              testing::internal::GetCapturedStderr());
  }
}

TEST_F(RevBits, UnwindAfterExtractionKeepsSingleValueTrees) {
  manager._bitsTrail->setTrailing(true);
  SetI s(&store, 0, 15, true, true);  // a code-2 entry holding the empty root
  ++manager._stamp;
  s.remove(4);  // a code-1 entry
  EXPECT_EQ(1, bitsTrail().getHeldReferences());
  bitsTrail().restore(0, true);
  EXPECT_EQ(0, bitsTrail().getHeldReferences());
  // The code-1 entry was dropped, the code-2 entry undone.
  EXPECT_EQ(store.zero(), s.getRoot());
  EXPECT_EQ(QacBits::NothingPushed, s.getLastCode());
}

TEST_F(RevBits, ClearReleasesSavedRoots) {
  manager._bitsTrail->setTrailing(true);
  {
    SetI s(&store, 0, 100, true, true);
    ++manager._stamp;
    s.remove(1);
    ++manager._stamp;
    s.remove(70);
  }
  bitsTrail().clear();
  EXPECT_EQ(0, bitsTrail().getHeldReferences());
  EXPECT_EQ(0u, bitsTrail().getIndex());
  EXPECT_FALSE(bitsTrail().isTrailing());
  EXPECT_EQ(0u, store.getPairCount());
}

TEST_F(RevBits, SetAndArrayText) {
  SetI three(&store, 0, 9, false, false);
  three.add(3);
  EXPECT_EQ("set [3,3] tree (0*8.(0*4.((1.0).0*2)))", text(three));
  SetI five(&store, 5, 5, true, false);
  QacBits::SetArray pairs;
  pairs._ctor(&manager, QacBits::Set(&five));
  pairs._setName("pairs");
  std::ostringstream o;
  o << pairs;
  EXPECT_EQ("pairs[set [5,5] tree (0.1) ]", o.str());

  QacBits::SetArray none;
  none._ctor(&manager, int64_t(0));
  std::ostringstream n;
  n << none;
  EXPECT_EQ("SetArray[]", n.str());
  QacBits::SetArray two;
  two._ctor(&manager, QacBits::Set(&three), QacBits::Set(&five));
  EXPECT_EQ(2, two.getSize());
  EXPECT_EQ(&five, two[1].getImpl());

  QacBits::SetArray unset;
  try {
    std::ostringstream u;
    u << unset;
    ADD_FAILURE() << "empty handle written";
  } catch (const QacException& e) {
    EXPECT_STREQ("SetArray : empty handle", e.getMessage());
  }
  // An empty set stops the text after "set [".
  SetI nothing(&store, 0, 3, false, false);
  std::ostringstream partial;
  testing::internal::CaptureStderr();
  EXPECT_THROW(nothing.display(partial), QacException);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ("set [", partial.str());
}

TEST_F(RevBits, ArrayNameAndObjectAreReversible) {
  QacBits::SetArray arr;
  arr._ctor(&manager, int64_t(2));
  int object = 0;
  arr._setName("first");
  manager.pushState();
  arr._setName("second");
  arr._setObject(&object);
  EXPECT_STREQ("second", arr._getName());
  EXPECT_EQ(&object, arr._getObject());
  manager.popState();
  EXPECT_STREQ("first", arr._getName());
  EXPECT_EQ(nullptr, arr._getObject());
  arr._setName(nullptr);
  EXPECT_EQ(nullptr, arr._getName());
}

TEST_F(RevBits, CountedLayers) {
  QacBits::CountedSetI c(&store, 3, 0, 9, false);
  EXPECT_EQ(INT64_MAX, c.getMin());
  EXPECT_EQ(-INT64_MAX, c.getMax());
  for (uint64_t k = 1; k <= 4; ++k) EXPECT_EQ(k, c.add(5));
  EXPECT_EQ(4u, c.getCount(5));
  EXPECT_FALSE(c.getLayer(0)->isIn(5));
  EXPECT_FALSE(c.getLayer(1)->isIn(5));
  EXPECT_TRUE(c.getLayer(2)->isIn(5));
  EXPECT_EQ(3u, c.remove(5));
  EXPECT_TRUE(c.getLayer(0)->isIn(5));
  EXPECT_TRUE(c.getLayer(1)->isIn(5));
  EXPECT_FALSE(c.getLayer(2)->isIn(5));
  c.add(2);
  c.add(8);
  EXPECT_EQ(2, c.getMin());
  EXPECT_EQ(8, c.getMax());
  EXPECT_EQ(5, c.getNextHigher(2));
  EXPECT_EQ(8, c.getNextHigher(5));
  EXPECT_EQ(8, c.getNextHigher(8));
  EXPECT_EQ(5, c.getNextLower(8));
  EXPECT_EQ(2, c.getNextLower(3));
  EXPECT_EQ(2, c.getNextLower(2));
  EXPECT_EQ(3, c.getSize());  // layer 0 holds 2, 5 and 8
  EXPECT_EQ(0u, c.getCount(42));

  QacBits::CountedSetI wrap(&store, 2, 0, 9, false);
  for (int k = 0; k < 4; ++k) wrap.add(1);
  EXPECT_EQ(0u, wrap.getCount(1));

  QacBits::CountedSetI copy(&store, c);
  EXPECT_EQ(3u, copy.getCount(5));
  EXPECT_EQ(c.getLayer(1)->getRoot(), copy.getLayer(1)->getRoot());
}

TEST_F(RevBits, CountedChangesComeBackTogether) {
  QacBits::CountedSetI c(&store, 3, -5, 5, false);
  c.add(0);
  c.add(0);
  c.add(-5);
  manager.pushState();
  c.add(0);  // 2 -> 3
  c.add(0);  // 3 -> 4: layers 0 and 1 off, layer 2 on
  c.remove(-5);
  c.add(5);
  EXPECT_EQ(4u, c.getCount(0));
  manager.popState();
  EXPECT_EQ(2u, c.getCount(0));
  EXPECT_EQ(1u, c.getCount(-5));
  EXPECT_EQ(0u, c.getCount(5));
}

}  // namespace
