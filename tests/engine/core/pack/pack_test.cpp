#include "engine/core/pack/pack.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/pack/used_set.h"
#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

// Variables in order: where (one per item), load (one per bin), then card
// (one per bin) when cards is set, then the used count when used is set.
struct PackShape {
  std::vector<long> weights;
  long bins;
  bool cards = false;
  bool used = false;

  long n() const { return static_cast<long>(weights.size()); }
  QacZTRConstraintI* operator()(Model& model, const std::vector<QacZTRIntVarI*>& xs) const {
    QacZTRManagerI* m = model.m();
    QacZTRIntVarArray where = varArray(m, xs, 0, n());
    QacZTRIntVarArray load = varArray(m, xs, n(), bins);
    QacZTRIntArray w = intArray(m, weights);
    const size_t after = n() + bins * (cards ? 2 : 1);
    if (cards) {
      QacZTRIntVarArray card = varArray(m, xs, n() + bins, bins);
      return used ? QacPack(load, where, card, w, xs[after]) : QacPack(load, where, card, w);
    }
    return used ? QacPack(load, where, w, xs[after]) : QacPack(load, where, w);
  }
  bool holds(const std::vector<long>& a) const {
    std::vector<long> load(bins, 0), count(bins, 0);
    for (long i = 0; i < n(); ++i) {
      if (a[i] < 0 || a[i] >= bins) return false;
      load[a[i]] += weights[i];
      ++count[a[i]];
    }
    long usedBins = 0;
    for (long b = 0; b < bins; ++b) {
      if (a[n() + b] != load[b]) return false;
      if (cards && a[n() + bins + b] != count[b]) return false;
      usedBins += count[b] > 0;
    }
    return !used || a[n() + bins * (cards ? 2 : 1)] == usedBins;
  }
};

TEST(Pack, BuildersCheckTheirArgumentsInOrder) {
  Model model;
  QacZTRManagerI* m = model.m();
  std::vector<QacZTRIntVarI*> xs = model.vars({{0, 1}, {0, 1}, {0, 9}, {0, 9}});
  QacZTRIntVarArray where = varArray(m, xs, 0, 2), load = varArray(m, xs, 2, 2), oneLoad = varArray(m, xs, 2, 1);
  const long big = 9007199254740991L;
  struct Case {
    const char* name;
    std::function<QacZTRConstraintI*()> build;
    const char* message;
  } cases[] = {
      {"empty weights before sizes", [&] { return QacPack(load, where, QacZTRIntArray()); },
       "Empty handle passed to QacPack"},
      {"empty used count", [&] { return QacPack(load, where, intArray(m, {1, 2}), static_cast<QacZTRIntVarI*>(nullptr)); },
       "Empty handle passed to QacPack"},
      {"sizes", [&] { return QacPack(load, where, intArray(m, {1, 2, 3})); },
       "Array size mismatch between where and weight parameters"},
      {"cards", [&] { return QacPack(load, where, oneLoad, intArray(m, {1, 2})); },
       "Array size mismatch between load and card parameters"},
      {"negative before overflow", [&] { return QacPack(load, where, intArray(m, {-1, big})); },
       "Negative weights are not supported by QacPack"},
      {"overflow", [&] {
         QacZTRIntVarArray w3 = varArray(m, {xs[0], xs[1], xs[0]}, 0, 3);
         return QacPack(load, w3, intArray(m, {4611686018427387904L, 4611686018427387904L, -1}));
       },
       "Weights supplied to QacPack are too large; their sum must be no greater than QacIntMax"},
  };
  for (const Case& c : cases) {
    try {
      c.build();
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const QacException& e) {
      EXPECT_EQ(-1, e.getCode()) << c.name;
      EXPECT_STREQ(c.message, e.getMessage()) << c.name;
    }
  }
}

TEST(Pack, MartelloTothBound) {
  struct Case {
    std::vector<long> sizes;
    long capacity, bound, minFill;
  } cases[] = {
      {{7, 6, 6}, 10, 3, 6},        // every object above half
      {{2, 2, 2, 2, 2}, 4, 3, 2},   // every object at most half: ceil(10 / 4)
      {{6, 5, 3, 3}, 10, 2, 7},     // through the shortcut
      {{9, 8, 2, 2, 2, 1}, 10, 3, 4},
      {{}, 10, 0, 0},
      {{0, 0}, 10, 0, 0},
  };
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({{0}, {0}});
  for (const Case& c : cases) {
    const long k = static_cast<long>(c.sizes.size());
    EXPECT_EQ(c.bound, QacZTRPackI::MartelloTothL2(k, c.sizes.data(), c.capacity));
    std::vector<long> w(c.sizes.size() + 2, 0);
    auto* pack = static_cast<QacZTRPackI*>(
        QacPack(varArray(model.m(), xs, 0, 2), varArray(model.m(), {}, 0, 0), intArray(model.m(), {})));
    // Room for the objects of the case.
    pack->_objects = w.data();
    for (long i = 0; i < k; ++i) pack->_objects[i] = c.sizes[i];
    pack->_objectsTotal = 0;
    for (long s : c.sizes) pack->_objectsTotal += s;
    long fill = -1;
    EXPECT_EQ(c.bound, pack->newMTL2(k, c.capacity, fill));
    EXPECT_EQ(c.minFill, fill) << "capacity " << c.capacity;
    EXPECT_EQ(c.capacity, pack->_boundCapacity);
  }
  const long one[] = {3};
  EXPECT_EQ(9007199254740991L, QacZTRPackI::MartelloTothL2(1, one, 0));
}

TEST(Pack, NoSumTest) {
  Model model;
  // Three items 5, 4, 3 that may all go to bin 0.
  std::vector<QacZTRIntVarI*> xs = model.vars({{0, 1}, {0, 1}, {0, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                                               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}});
  auto* pack = static_cast<QacZTRPackI*>(PackShape{{5, 4, 3}, 2}(model, xs));
  ASSERT_TRUE(model.add(pack));
  EXPECT_FALSE(pack->isUnpackable(0, 8, 8));
  EXPECT_TRUE(pack->isUnpackable(0, 10, 10));
  EXPECT_EQ(9, pack->_sumBelow);
  EXPECT_EQ(12, pack->_sumAbove);
  EXPECT_FALSE(pack->isUnpackable(0, 7, 7));
  EXPECT_TRUE(pack->isUnpackable(0, 6, 6));
}

TEST(Pack, Examples) {
  struct Case {
    const char* name;
    PackShape shape;
    Domains before;
    Domains after;  // empty: fails
  } cases[] = {
      {"exact fill takes 6 and 3, not 2", {{6, 3, 2}, 2},
       {{0, 1}, {0, 1}, {0, 1}, {9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
       {{0}, {0}, {1}, {9}, {2}}},
      {"a fixed item is packed", {{3, 2}, 2}, {{1}, {0, 1}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
       {{1}, {0, 1}, {0, 1, 2}, {3, 4, 5}}},
      {"placements out of range", {{1, 1}, 2}, {{-1, 0, 1, 2}, {1, 5}, {0, 1, 2}, {0, 1, 2}}, {{0, 1}, {1}, {0, 1}, {1, 2}}},
      {"a load below the lightest candidate", {{3, 2}, 2}, {{0, 1}, {0, 1}, {1}, {0, 1, 2, 3, 4, 5}}, {}},
      {"bins without candidates are not used", {{2, 2}, 3, false, true}, {{0}, {0}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3}},
       {{0}, {0}, {4}, {0}, {0}, {1}}},
      {"required bin with a single candidate", {{4, 1}, 2, false, true}, {{0, 1}, {1}, {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {2}},
       {{0}, {1}, {4}, {1}, {2}}},
      {"cardinality settles the count", {{1, 1, 1}, 2, true}, {{0, 1}, {0, 1}, {0, 1}, {0, 1, 2, 3}, {0, 1, 2, 3}, {3}, {0, 1, 2, 3}},
       {{0}, {0}, {0}, {3}, {0}, {3}, {0}}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> xs = model.vars(c.before);
    const bool ok = model.add(c.shape(model, xs));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(xs)) << c.name;
  }
}

TEST(Pack, IncompatibilityGroups) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 20}, {0, 20}, {0, 5}});
  std::vector<std::vector<long>> t(5, std::vector<long>(5, 0));
  auto set = [&](long i, long j) { t[i][j] = t[j][i] = 1; };
  set(0, 1), set(0, 2), set(1, 2), set(0, 3), set(1, 3), set(3, 4);
  std::vector<long*> rows;
  for (auto& r : t) rows.push_back(r.data());
  auto* pack = static_cast<QacZTRPackI*>(QacPack(varArray(model.m(), xs, 5, 2), varArray(model.m(), xs, 0, 5),
                                                 intArray(model.m(), {1, 1, 1, 1, 1}), xs[7], rows.data()));
  ASSERT_EQ(2, pack->_groupCount);
  EXPECT_EQ(3, pack->_groupSizes[0]);
  EXPECT_EQ(2, pack->_groupSizes[1]);
  const long expected[] = {0, 0, 0, 1, 1};
  for (long i = 0; i < 5; ++i) EXPECT_EQ(expected[i], pack->_itemGroup[i]) << i;
  EXPECT_EQ(3, pack->_groupMembers[1][0]);
  EXPECT_EQ(4, pack->_groupMembers[1][1]);
}

// Two mutually incompatible items of weight 3 cannot share a bin of capacity 6.
TEST(Pack, IncompatibleItemsStayApart) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({{0, 1}, {0, 1}, {6, 3}, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2}});
  std::vector<long> r0 = {0, 1}, r1 = {1, 0};
  long* rows[] = {r0.data(), r1.data()};
  ASSERT_TRUE(model.add(QacPack(varArray(model.m(), xs, 2, 2), varArray(model.m(), xs, 0, 2),
                                intArray(model.m(), {3, 3}), xs[4], rows)));
  EXPECT_EQ((Domains{{0, 1}, {0, 1}, {3}, {3}, {2}}), domainsOf(xs));
}

// Small domains: every full assignment is checked one by one.
Domains randomPackDomains(std::mt19937& rng, const PackShape& s) {
  long total = 0;
  for (long w : s.weights) total += w;
  for (;;) {
    Domains d = randomDomains(rng, s.n(), s.bins + 1, 0.7);
    for (long b = 0; b < s.bins; ++b) {
      std::vector<long> load;
      while (load.empty())
        for (long v = 0; v <= total + 1; ++v)
          if (rng() % (total + 2) < 3) load.push_back(v);
      d.push_back(load);
    }
    if (s.cards)
      for (long b = 0; b < s.bins; ++b) d.push_back(randomDomains(rng, 1, s.n() + 1, 0.6)[0]);
    if (s.used) d.push_back(randomDomains(rng, 1, s.bins + 1, 0.7)[0]);
    double product = 1;
    for (const auto& dom : d) product *= static_cast<double>(dom.size());
    if (product <= 3000) return d;
  }
}

TEST(Pack, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    std::mt19937 rng(57);
    for (int round = 0; round < 160; ++round) {
      PackShape s;
      const long n = 1 + rng() % 4;
      for (long i = 0; i < n; ++i) s.weights.push_back(rng() % 5);
      s.bins = 1 + rng() % 3;
      s.cards = round % 3 == 1;
      s.used = round % 2 == 1;
      const Domains d = randomPackDomains(rng, s);
      const std::string label = "pack " + std::to_string(round);
      Relation holds = [&](const std::vector<long>& a) { return s.holds(a); };
      checkAgainstRelation(d, s, holds, 0, label);
      checkPathsSound(d, s, holds, rng, 8, label);
      checkBacktrackingSound(d, s, holds, rng, 3, label);
    }
  });
}

// Fixings under choice points, undone again: the state the trail restores
// must prune as soundly as the first time, and the root comes back.
TEST(Pack, BacktrackingRestoresTheState) {
  std::mt19937 rng(75);
  for (int round = 0; round < 60; ++round) {
    PackShape s;
    const long n = 2 + rng() % 3;
    for (long i = 0; i < n; ++i) s.weights.push_back(rng() % 5);
    s.bins = 2 + rng() % 2;
    s.cards = round % 2 == 0;
    s.used = round % 3 == 0;
    const Domains d = randomPackDomains(rng, s);
    Relation holds = [&](const std::vector<long>& a) { return s.holds(a); };
    Model model;
    std::vector<QacZTRIntVarI*> xs = model.vars(d);
    if (!model.run([&] { model.manager->add(s(model, xs)); })) continue;
    const Domains root = domainsOf(xs);
    for (int dive = 0; dive < 5; ++dive) {
      int depth = 0;
      for (int step = 0; step < 4; ++step) {
        const Domains now = domainsOf(xs);
        const size_t k = rng() % xs.size();
        if (now[k].size() < 2) continue;
        const long v = now[k][rng() % now[k].size()];
        Domains wanted = now;
        wanted[k] = {v};
        const Domains expected = closure(wanted, holds);
        model.m()->pushState();
        ++depth;
        if (!model.run([&] { xs[k]->setValue(v); })) {
          EXPECT_TRUE(expected[0].empty()) << "round " << round << ": failure with a solution left";
          break;
        }
        const Domains got = domainsOf(xs);
        for (size_t i = 0; i < got.size(); ++i)
          for (long w : expected[i])
            EXPECT_NE(std::find(got[i].begin(), got[i].end(), w), got[i].end())
                << "round " << round << ": x" << i << " lost " << w;
      }
      while (depth-- > 0) model.m()->popState();
      ASSERT_EQ(root, domainsOf(xs)) << "round " << round << " after backtracking";
    }
  }
}

TEST(Pack, UsedSetKeepsItsCardinality) {
  Model model;
  auto* set = new (model.m()) QacZTRPackUsedSetI(model.m(), 0, 3);
  ASSERT_TRUE(model.add(set));
  EXPECT_TRUE(model.run([&] { set->addRequired(1); }));
  EXPECT_EQ(1, set->getCardinality()->getMin());
  EXPECT_TRUE(model.run([&] { set->removePossible(0); }));
  EXPECT_EQ(3, set->getCardinality()->getMax());
  EXPECT_TRUE(model.run([&] { set->getCardinality()->setMax(1); }));
  EXPECT_TRUE(set->isFixed());
  EXPECT_FALSE(set->isPossible(2));
  EXPECT_FALSE(model.run([&] { set->addRequired(3); }));
}

}  // namespace
