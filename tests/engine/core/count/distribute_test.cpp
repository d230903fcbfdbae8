#include "engine/core/count/distribute.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/exception.h"
#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

// The first m variables count the values, the others are counted.
struct Counting {
  std::vector<long> values;
  long level = -1;  // the builder without a level
  QacZTRConstraintI* operator()(Model& model, const std::vector<QacZTRIntVarI*>& all) const {
    const size_t m = values.size();
    QacZTRIntVarArray cards = varArray(model.m(), all, 0, m), vars = varArray(model.m(), all, m, all.size() - m);
    QacZTRIntArray v = intArray(model.m(), values);
    return level < 0 ? QacDistribute(cards, v, vars) : QacDistribute(cards, v, vars, level);
  }
  bool holds(const std::vector<long>& a) const {
    const size_t m = values.size();
    for (size_t k = 0; k < m; ++k)
      if (a[k] != std::count(a.begin() + m, a.end(), values[k])) return false;
    return true;
  }
};

TEST(Distribute, BuilderErrors) {
  Model model;
  std::vector<QacZTRIntVarI*> all = model.vars({{0, 1, 2}, {0, 1, 2}, {3}, {3, 4}});
  QacZTRIntVarArray cards = varArray(model.m(), all, 0, 2), vars = varArray(model.m(), all, 2, 2);
  struct Case {
    std::vector<long> values;
    long level;
    long code;
  } cases[] = {{{3, 4}, 4, 44}, {{3, 4}, -1, 44}, {{3, 3}, 4, 50}};
  for (const Case& c : cases) {
    try {
      QacDistribute(cards, intArray(model.m(), c.values), vars, c.level);
      ADD_FAILURE() << "no error for level " << c.level;
    } catch (const QacException& e) {
      EXPECT_EQ(c.code, e.getCode());
    }
  }
  EXPECT_EQ(model.m()->getTrueConstraint(), QacDistribute(cards, intArray(model.m(), {}), vars));
}

TEST(Distribute, Examples) {
  struct Case {
    const char* name;
    Counting counting;
    Domains before;
    Domains after;  // empty: fails
  } cases[] = {
      {"bounds from counters", {{1, 2}}, {{0, 1, 2, 3}, {0, 1, 2, 3}, {1, 3}, {3}}, {{0, 1}, {0}, {1, 3}, {3}}},
      {"a full count removes the value", {{1, 2}}, {{1}, {0, 1, 2}, {1}, {1, 2}, {1, 2, 3}}, {{1}, {1, 2}, {1}, {2}, {2, 3}}},
      {"a count that needs every candidate", {{5}}, {{2}, {5, 6}, {4, 5}, {4}}, {{2}, {5}, {5}, {4}}},
      {"too many bound", {{1}}, {{0, 1}, {1}, {1}, {1}}, {}},
      {"only counted values: nothing else", {{0, 1}}, {{0, 1, 2}, {0, 1, 2}, {0, 1}, {0}}, {{1, 2}, {0, 1}, {0, 1}, {0}}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> all = model.vars(c.before);
    const bool ok = model.add(c.counting(model, all));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(all)) << c.name;
  }
}

// One change after the first propagation, then the domains the counters give.
TEST(Distribute, CountersFollowTheEvents) {
  struct Case {
    const char* name;
    std::vector<long> values;
    Domains before;
    long var;
    long value;
    bool fix;
    Domains after;  // empty: fails
  } cases[] = {
      {"a lost value lowers its count", {1, 2}, {{0, 1, 2}, {0, 1, 2}, {1, 2}, {1, 2}}, 2, 1, false,
       {{0, 1}, {1, 2}, {2}, {1, 2}}},
      {"the first value counts too", {0, 1, 2}, {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}}, 3, 0, false,
       {{0, 1}, {0, 1, 2}, {0, 1, 2}, {1, 2}, {0, 1, 2}}},
      {"a bound value raises its count", {0, 1}, {{0, 1, 2}, {0, 1, 2}, {0, 1}, {0, 1}}, 3, 0, true,
       {{1, 2}, {0, 1}, {0, 1}, {0}}},
      {"a full count clears the others", {0, 1}, {{0, 1}, {0, 1, 2}, {0, 1}, {0, 1}, {0, 1}}, 2, 0, true,
       {{1}, {2}, {0}, {1}, {1}}},
      {"a count raised to its candidates", {3}, {{0, 1, 2}, {3, 4}, {3, 4}}, 0, 2, true, {{2}, {3}, {3}}},
      {"a count lowered to its bound ones", {3}, {{0, 1, 2}, {3}, {3, 4}}, 0, 2, false, {{1}, {3}, {4}}},
      {"a count below its bound ones", {3}, {{0, 1, 2}, {3}, {3}}, 0, 2, false, {}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> all = model.vars(c.before);
    ASSERT_TRUE(model.add(Counting{c.values}(model, all))) << c.name;
    const bool ok = model.run([&] {
      if (c.fix)
        all[c.var]->setValue(c.value);
      else
        all[c.var]->removeValue(c.value);
    });
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(all)) << c.name;
  }
}

TEST(Distribute, OthersCountFollowsTheSupports) {
  Model model;
  std::vector<QacZTRIntVarI*> all = model.vars({{0, 1, 2}, {0, 1, 2}, {1, 3}, {3}});
  auto* ct = static_cast<QacZTRDistributeConstraintI*>(Counting{{1, 2}}(model, all));
  ASSERT_TRUE(model.add(ct));
  EXPECT_EQ(1, ct->_hasOtherValues);
  QacZTRIntVarI* others = ct->_cards[2];
  EXPECT_EQ(1, others->getMin());
  EXPECT_EQ(2, others->getMax());
  model.m()->pushState();
  ASSERT_TRUE(model.run([&] { all[2]->removeValue(1); }));
  EXPECT_EQ(2, others->getMin());
  EXPECT_EQ(0, all[0]->getMax());
  model.m()->popState();
  EXPECT_EQ(1, others->getMin());
}

TEST(Distribute, ExtendedLevelAddsTheDomainPropagator) {
  Model model;
  std::vector<QacZTRIntVarI*> all = model.vars({{0, 1}, {0, 1}, {1, 2}, {1, 2}, {1, 2}});
  auto* ct = static_cast<QacZTRDistributeConstraintI*>(Counting{{1, 2}, 3}(model, all));
  EXPECT_EQ(nullptr, ct->_domainCt);
  // Three variables over two values counted at most once each: no solution.
  EXPECT_FALSE(model.add(ct));
  Model single;
  std::vector<QacZTRIntVarI*> one = single.vars({{0, 1}, {1, 2}});
  auto* lone = static_cast<QacZTRDistributeConstraintI*>(Counting{{1}, 3}(single, one));
  ASSERT_TRUE(single.add(lone));
  EXPECT_EQ(nullptr, lone->_domainCt);
}

TEST(Distribute, RepeatedVariablesAreLinkedCopies) {
  Model model;
  std::vector<QacZTRIntVarI*> all = model.vars({{0, 1, 2}, {0, 1, 2}, {0, 1}});
  QacZTRIntVarArray cards = varArray(model.m(), all, 0, 2);
  QacZTRIntVarArray vars = varArray(model.m(), {all[2], all[2]}, 0, 2);
  QacZTRIntVarArray newCards, newVars;
  QacManageDoubleForDistribute(cards, vars, newCards, newVars);
  EXPECT_EQ(all[2], newVars[0]);
  ASSERT_NE(all[2], newVars[1]);
  EXPECT_EQ(0, newVars[1]->getMin());
  EXPECT_EQ(1, newVars[1]->getMax());
  ASSERT_TRUE(model.run([&] { all[2]->setValue(1); }));
  EXPECT_TRUE(newVars[1]->isBound());
}

TEST(Distribute, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    std::mt19937 rng(58101);
    for (int round = 0; round < 150; ++round) {
      Counting counting;
      const long m = 1 + rng() % 2, n = 1 + rng() % 3;
      for (long v = 0; static_cast<long>(counting.values.size()) < m; ++v)
        if (rng() % 2) counting.values.push_back(v);
      counting.level = static_cast<long>(rng() % 5) - 1;
      Domains d = randomDomains(rng, m, n + 1, 0.6);
      Domains xs = randomDomains(rng, n, 4, 0.6);
      d.insert(d.end(), xs.begin(), xs.end());
      const std::string label = "distribute " + std::to_string(round);
      Relation holds = [&](const std::vector<long>& a) { return counting.holds(a); };
      checkAgainstRelation(d, counting, holds, 0, label);
      checkPathsSound(d, counting, holds, rng, 6, label);
      checkBacktrackingSound(d, counting, holds, rng, 4, label);
    }
  });
}

}  // namespace
