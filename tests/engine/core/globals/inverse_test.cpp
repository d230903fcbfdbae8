#include "engine/core/globals/inverse.h"

#include <gtest/gtest.h>

#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

// The first p variables are f, the rest invf.
struct Split {
  long p;
  QacZTRConstraintI* operator()(Model& model, const std::vector<QacZTRIntVarI*>& all) const {
    return QacInverse(model.m(), all.data(), p, all.data() + p, static_cast<long>(all.size()) - p);
  }
  bool holds(const std::vector<long>& a) const {
    const long q = static_cast<long>(a.size()) - p;
    for (long i = 0; i < p; ++i)
      if (a[i] < 0 || a[i] >= q) return false;
    for (long j = 0; j < q; ++j)
      if (a[p + j] < 0 || a[p + j] >= p) return false;
    for (long i = 0; i < p; ++i)
      for (long j = 0; j < q; ++j)
        if ((a[i] == j) != (a[p + j] == i)) return false;
    return true;
  }
};

TEST(Inverse, Examples) {
  struct Case {
    const char* name;
    long p;
    Domains before;
    Domains after;  // empty: fails
  } cases[] = {
      {"ranges", 2, {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}}, {{0, 1, 2}, {0, 1, 2}, {0, 1}, {0, 1}, {0, 1}}},
      {"a fixed value binds its inverse", 3, {{1}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}},
       {{1}, {0, 2}, {0, 2}, {1, 2}, {0}, {1, 2}}},
      {"unnamed position", 2, {{0}, {1}, {0, 1}, {0, 1}, {0, 1}}, {}},
      {"empty inverse", 1, {{0, 1}}, {}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> all = model.vars(c.before);
    const bool ok = model.add(Split{c.p}(model, all));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(all)) << c.name;
  }
}

TEST(Inverse, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    std::mt19937 rng(14);
    for (int round = 0; round < 80; ++round) {
      const long p = 1 + rng() % 3, q = 1 + rng() % 3;
      Domains d = randomDomains(rng, p + q, 4, 0.6);
      const Split split{p};
      const std::string label = "inverse " + std::to_string(round);
      Relation holds = [&](const std::vector<long>& a) { return split.holds(a); };
      checkAgainstRelation(d, split, holds, 0, label);
      checkPathsSound(d, split, holds, rng, 6, label);
    }
  });
}

}  // namespace
