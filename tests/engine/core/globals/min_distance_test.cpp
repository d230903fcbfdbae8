#include "engine/core/globals/min_distance.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/globals/min_distance_partition.h"
#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

QacZTRIntVarArray varArray(QacZTRManagerI* m, const std::vector<QacZTRIntVarI*>& xs) {
  QacZTRIntVarArray a;
  a._ctor(m, static_cast<long>(xs.size()));
  for (size_t i = 0; i < xs.size(); ++i) a[static_cast<long>(i)] = xs[i];
  return a;
}

std::vector<long> range(long lo, long hi) {
  std::vector<long> v;
  for (long x = lo; x <= hi; ++x) v.push_back(x);
  return v;
}

struct AllApart {
  long k;
  long level;
  QacZTRConstraintI* operator()(Model& model, const std::vector<QacZTRIntVarI*>& xs) const {
    return QacAllMinDistance(varArray(model.m(), xs), k, static_cast<QacFilterLevel>(level));
  }
  bool holds(const std::vector<long>& a) const {
    for (size_t i = 0; i < a.size(); ++i)
      for (size_t j = i + 1; j < a.size(); ++j)
        if (std::abs(a[i] - a[j]) < k) return false;
    return true;
  }
};

// Some two variables closer than k.
struct SomeClose {
  long k;
  QacZTRConstraintI* operator()(Model& model, const std::vector<QacZTRIntVarI*>& xs) const {
    return new (model.m()) QacZTROppositeGlobalMinDistanceI(varArray(model.m(), xs), k);
  }
  bool holds(const std::vector<long>& a) const { return !AllApart{k, 0}.holds(a); }
};

TEST(AllMinDistance, Examples) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({{5}, range(0, 10)});
  EXPECT_EQ(model.m()->getTrueConstraint(), QacAllMinDistance(varArray(model.m(), xs), 0));
  auto* ct = static_cast<QacZTRGlobalMinDistanceI*>(AllApart{3, 0}(model, xs));
  ASSERT_TRUE(model.add(ct));
  EXPECT_EQ((std::vector<long>{0, 1, 2, 8, 9, 10}), valuesOf(xs[1]));
  EXPECT_EQ(nullptr, ct->_partition);

  Model fixed;
  std::vector<QacZTRIntVarI*> ys = fixed.vars({{4}, range(0, 10)});
  auto* basic = static_cast<QacZTRGlobalMinDistanceI*>(AllApart{3, 1}(fixed, ys));
  ASSERT_TRUE(fixed.add(basic));
  ASSERT_NE(nullptr, basic->_partition);
  QacZTRMinDistancePartitionI* partition = basic->_partition;
  EXPECT_EQ((std::vector<long>{0, 1, 7, 8, 9, 10}), valuesOf(ys[1]));
  basic->setFilterLevel(QacFilterExtended);
  EXPECT_EQ(partition, basic->_partition);
  EXPECT_EQ(QacFilterExtended, partition->getFilterLevel());
}

TEST(AllMinDistance, Display) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({{1, 2}, {5}});
  auto* ct = QacAllMinDistance(varArray(model.m(), xs), 2);
  std::ostringstream out, expected;
  ct->display(out);
  expected << "QacAllMinDistance(" << static_cast<const void*>(ct) << ") {k=2," << *xs[0] << ", " << *xs[1] << ", }";
  EXPECT_EQ(expected.str(), out.str());
}

TEST(AllMinDistance, PartitionBlocks) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({{0, 1, 4, 7}});
  QacZTRIntArray u;
  const long values[] = {0, 1, 4, 7};
  u._ctor(model.m(), 4, values);
  QacZTRMinDistanceEltOfPartitionI element(varArray(model.m(), xs), u, 2, 3);
  const long code0 = -9007199254740990L;
  const long expected[] = {0, 1, 2, 3};
  for (long t = 0; t < 4; ++t) EXPECT_EQ(code0 + expected[t], element.getAbstrVal(values[t])) << values[t];
  EXPECT_EQ(0, element.getMinx(code0));
  EXPECT_EQ(0, element.getMaxx(code0));
  EXPECT_EQ(1, element.getMinx(code0 + 1));
  EXPECT_EQ(3, element.getMaxx(code0 + 1));
  EXPECT_EQ(7, element.getMinx(code0 + 3));
  EXPECT_EQ(9, element.getMaxx(code0 + 3));
}

TEST(OppositeAllMinDistance, Examples) {
  struct Case {
    const char* name;
    long k;
    Domains before;
    Domains after;  // empty: fails
  } cases[] = {
      {"only one pair can meet", 1, {{1, 2}, {3, 4}, {2, 5}}, {{2}, {3, 4}, {2}}},
      {"far apart", 2, {{0, 1}, {5, 6}}, {}},
      {"two pairs keep all", 1, {{1, 2}, {2, 3}, {3, 4}}, {{1, 2}, {2, 3}, {3, 4}}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> xs = model.vars(c.before);
    const bool ok = model.add(SomeClose{c.k}(model, xs));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(xs)) << c.name;
  }
}

TEST(AllMinDistance, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    std::mt19937 rng(57108);
    for (int round = 0; round < 160; ++round) {
      const size_t n = 2 + rng() % 3;
      const long k = 1 + rng() % 3, level = rng() % 4;
      Domains d = randomDomains(rng, n, 8, 0.5);
      const std::string label = "apart " + std::to_string(round) + " k " + std::to_string(k) + " level " +
                                std::to_string(level);
      const AllApart apart{k, level};
      Relation holds = [&](const std::vector<long>& a) { return apart.holds(a); };
      checkAgainstRelation(d, apart, holds, 0, label);
      checkPathsSound(d, apart, holds, rng, 6, label);
      const SomeClose close{k};
      Relation near = [&](const std::vector<long>& a) { return close.holds(a); };
      checkAgainstRelation(d, close, near, 0, "close " + label);
      checkPathsSound(d, close, near, rng, 6, "close " + label);
      checkBacktrackingSound(d, close, near, rng, 4, "close " + label);
      checkBacktrackingSound(d, apart, holds, rng, 4, label);
    }
  });
}

TEST(AllMinDistance, OppositesAreEachOthers) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({{0, 1}, {1, 2}});
  auto* ct = static_cast<QacZTRGlobalMinDistanceI*>(QacAllMinDistance(varArray(model.m(), xs), 2));
  QacZTRConstraintI* opposite = ct->makeOpposite();
  ASSERT_NE(nullptr, opposite);
  QacZTRConstraintI* back = opposite->makeOpposite();
  ASSERT_NE(nullptr, back);
  // x0 = 0 and x1 = 2 is the only way to be 2 apart.
  ASSERT_TRUE(model.add(back));
  EXPECT_EQ((Domains{{0}, {2}}), domainsOf(xs));
}

}  // namespace
