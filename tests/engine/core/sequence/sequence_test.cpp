#include "engine/core/sequence/sequence.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/exception.h"
#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

// The first values.size() variables are the counts, then the row.
struct Windows {
  long min, max, width;
  std::vector<long> values;
  long level = -1;
  QacZTRConstraintI* operator()(Model& model, const std::vector<QacZTRIntVarI*>& all) const {
    const size_t m = values.size();
    QacZTRIntArray v;
    v._ctor(model.m(), static_cast<long>(m), values.data());
    QacZTRIntVarArray cards = varArray(model.m(), all, 0, m), row = varArray(model.m(), all, m, all.size() - m);
    return level < 0 ? QacSequence(min, max, width, row, v, cards)
                     : QacSequence(min, max, width, row, v, cards, static_cast<QacFilterLevel>(level));
  }
  bool holds(const std::vector<long>& a) const {
    const size_t m = values.size();
    const long n = static_cast<long>(a.size() - m);
    auto counted = [&](long v) { return std::find(values.begin(), values.end(), v) != values.end(); };
    for (size_t j = 0; j < m; ++j)
      if (a[j] != std::count(a.begin() + m, a.end(), values[j])) return false;
    for (long s = 0; s + width <= n; ++s) {
      long inside = 0;
      for (long i = s; i < s + width; ++i) inside += counted(a[m + i]);
      if (inside < min || inside > max) return false;
    }
    return true;
  }
};

TEST(Sequence, PartitionsCoverEveryWindow) {
  struct Case {
    long n, width;
    std::vector<std::vector<long>> sizes;
  } cases[] = {
      {10, 3, {{3, 3, 3, 1}, {1, 3, 3, 3}, {2, 3, 3, 2}}},
      {2, 3, {{2}, {1, 1}, {2}}},
      {3, 4, {{3}, {1, 2}, {2, 1}, {3}}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> row;
    for (long i = 0; i < c.n; ++i) row.push_back(model.var({0, 1, 2}));
    auto* ct = static_cast<QacZTRSequenceConstraintI*>(Windows{0, c.width, c.width, {1}}(
        model, [&] {
          std::vector<QacZTRIntVarI*> all{model.var({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})};
          all.insert(all.end(), row.begin(), row.end());
          return all;
        }()));
    ASSERT_TRUE(model.add(ct));
    for (long k = 0; k < c.width; ++k) {
      ASSERT_EQ(static_cast<long>(c.sizes[k].size()), ct->_blockCounts[k]) << "n " << c.n << " offset " << k;
      for (long b = 0; b < ct->_blockCounts[k]; ++b) EXPECT_EQ(c.sizes[k][b], ct->_blocks[k][b]._size);
    }
  }
}

TEST(Sequence, RowShorterThanThePrefix) {
  Model model;
  std::vector<QacZTRIntVarI*> all = model.vars({{0, 1, 2}, {0, 1}, {0, 1}});
  try {
    model.add(Windows{0, 1, 4, {1}}(model, all));
    ADD_FAILURE() << "no exception";
  } catch (const QacException& e) {
    EXPECT_EQ(-1, e.getCode());
    EXPECT_STREQ("Bad index/size when extracting an QacIntVarArray", e.getMessage());
  }
  Model zero;
  std::vector<QacZTRIntVarI*> open = zero.vars({{0, 5}, {0, 1}, {0, 1}});
  ASSERT_TRUE(zero.add(Windows{0, 0, 0, {1}}(zero, open)));
  EXPECT_EQ((Domains{{0, 5}, {0, 1}, {0, 1}}), domainsOf(open));
}

TEST(Sequence, Examples) {
  struct Case {
    const char* name;
    Windows windows;
    Domains before;
    Domains after;  // empty: fails
  } cases[] = {
      {"at most one in two", {0, 1, 2, {1}}, {{0, 1, 2, 3}, {1}, {0, 1}, {0, 1}}, {{1, 2}, {1}, {0}, {0, 1}}},
      {"at least one in two", {1, 2, 2, {1}}, {{0, 1, 2, 3}, {0}, {0, 1}, {0, 1}}, {{1, 2}, {0}, {1}, {0, 1}}},
      {"no value counted", {0, 0, 2, {}}, {{0, 1}, {1, 2}}, {{0, 1}, {1, 2}}},
      {"too many", {0, 1, 2, {1}}, {{0, 1, 2}, {1}, {1}}, {}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> all = model.vars(c.before);
    const bool ok = model.add(c.windows(model, all));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(all)) << c.name;
  }
}

TEST(Sequence, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    std::mt19937 rng(59108);
    for (int round = 0; round < 120; ++round) {
      Windows w;
      const long n = 1 + rng() % 4;
      w.width = 1 + rng() % (n + 1);
      w.min = rng() % 2;
      w.max = w.min + rng() % 2;
      w.values = {1};
      if (rng() % 2) w.values.push_back(2);
      w.level = static_cast<long>(rng() % 5) - 1;
      Domains d = randomDomains(rng, w.values.size(), n + 1, 0.6);
      const Domains row = randomDomains(rng, n, 3, 0.7);
      d.insert(d.end(), row.begin(), row.end());
      const std::string label = "sequence " + std::to_string(round) + " min " + std::to_string(w.min) + " max " + std::to_string(w.max) + " width " + std::to_string(w.width) + " values " + std::to_string(w.values.size()) + " level " + std::to_string(w.level);
      Relation holds = [&](const std::vector<long>& a) { return w.holds(a); };
      checkAgainstRelation(d, w, holds, 0, label);
      checkPathsSound(d, w, holds, rng, 6, label);
      checkBacktrackingSound(d, w, holds, rng, 3, label);
    }
  });
}

}  // namespace
