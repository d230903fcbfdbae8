#include "engine/core/globals/abstraction.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

const std::vector<long> S{1, 3};

bool inS(long v) { return std::find(S.begin(), S.end(), v) != S.end(); }

// Variables: y (or b), then x.
struct Pair {
  long abstractValue;
  bool boolean;
  QacZTRConstraintI* operator()(Model&, const std::vector<QacZTRIntVarI*>& v) const {
    if (boolean) return QacAbstractIntVar(v[0], v[1], S.data(), 2);
    return QacAbstractVar(v[0], v[1], S.data(), 2, abstractValue);
  }
  bool holds(const std::vector<long>& a) const {
    if (boolean) return a[0] == (inS(a[1]) ? 1 : 0);
    return a[0] == (inS(a[1]) ? a[1] : abstractValue);
  }
};

TEST(Abstraction, Examples) {
  struct Case {
    const char* name;
    Pair pair;
    Domains before;  // y or b, then x
    Domains after;   // empty: fails
  } cases[] = {
      {"every x in S drops a", {0, false}, {{0, 1, 2, 3}, {1, 3}}, {{1, 3}, {1, 3}}},
      {"y keeps S values x has", {0, false}, {{0, 1, 2, 3}, {1, 2, 5}}, {{0, 1}, {1, 2, 5}}},
      {"b = 1 when every x is in S", {0, true}, {{0, 1}, {1, 3}}, {{1}, {1, 3}}},
      {"b = 0 when no x is in S", {0, true}, {{0, 1}, {0, 2, 4}}, {{0}, {0, 2, 4}}},
      {"b = 1 restricts x to S", {0, true}, {{1}, {0, 1, 2, 3}}, {{1}, {1, 3}}},
      {"b = 0 removes S from x", {0, true}, {{0}, {0, 1, 2, 3}}, {{0}, {0, 2}}},
      {"nothing possible", {0, true}, {{1}, {0, 2}}, {}},
      {"abstract value in S, taken by x", {3, false}, {{1, 3}, {3}}, {{3}, {3}}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> v = model.vars(c.before);
    const bool ok = model.add(c.pair(model, v));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(v)) << c.name;
  }
}

// The abstract value as a value of x outside S: losing it from x keeps y = a
// possible while other values outside S remain; losing the last one
// restricts y to x.
TEST(Abstraction, TheAbstractValueInsideTheDomainOfX) {
  Model model;
  std::vector<QacZTRIntVarI*> v = model.vars({{0, 1, 3}, {0, 1, 5}});
  ASSERT_TRUE(model.add(Pair{0, false}(model, v)));
  ASSERT_TRUE(model.run([&] { v[1]->removeValue(0); }));
  EXPECT_EQ((Domains{{0, 1}, {1, 5}}), domainsOf(v));
  ASSERT_TRUE(model.run([&] { v[1]->removeValue(5); }));
  EXPECT_EQ((Domains{{1}, {1}}), domainsOf(v));
}

TEST(Abstraction, ArraysPostOnePairPerPosition) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({{1, 3}, {0, 2}, {0, 1, 2, 3}});
  QacZTRIntVarI** ys = QacAbstraction(model.m(), xs.data(), 3, S.data(), 2, 9);
  EXPECT_EQ((Domains{{1, 3}, {9}, {1, 3, 9}}), (Domains{valuesOf(ys[0]), valuesOf(ys[1]), valuesOf(ys[2])}));
  std::vector<QacZTRIntVarI*> bs = model.vars({{0, 1}, {0, 1}, {0, 1}});
  ASSERT_TRUE(model.add(QacEqIntAbstraction(model.m(), bs.data(), xs.data(), 3, S.data(), 2)));
  EXPECT_EQ((Domains{{1}, {0}, {0, 1}}), domainsOf(bs));
  QacZTRIntVarI** none = QacAbstraction(model.m(), xs.data(), 1, nullptr, 0, 7);
  EXPECT_TRUE(none[0]->isBound());
  EXPECT_EQ(7, none[0]->getValue());
}

TEST(Abstraction, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    const Pair pairs[] = {{0, false}, {5, false}, {3, false}, {0, true}};
    std::mt19937 rng(33);
    for (const Pair& p : pairs)
      for (int round = 0; round < 40; ++round) {
        Domains d = randomDomains(rng, 2, 6, 0.5);
        if (p.boolean) d[0] = randomDomains(rng, 1, 2, 0.7)[0];
        const std::string label = std::string(p.boolean ? "bool " : "abstract ") + std::to_string(round);
        Relation holds = [&](const std::vector<long>& a) { return p.holds(a); };
        checkAgainstRelation(d, p, holds, 0, label);
        checkPathsSound(d, p, holds, rng, 4, label);
      }
  });
}

}  // namespace
