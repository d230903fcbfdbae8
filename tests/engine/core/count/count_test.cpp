#include "engine/core/count/count.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

// The last variable is the count of value 2 among the others.
QacZTRConstraintI* countOfTwo(Model& model, const std::vector<QacZTRIntVarI*>& all) {
  const long n = static_cast<long>(all.size()) - 1;
  return QacCardIntEqCst(model.m(), all[n], 2, n, all.data());
}

bool countsTwo(const std::vector<long>& a) { return std::count(a.begin(), a.end() - 1, 2) == a.back(); }

TEST(CountOfAValue, Examples) {
  Model model;
  std::vector<QacZTRIntVarI*> all = model.vars({{2}, {1, 2}, {3}, {0, 1, 2, 3, 4, 5}});
  auto* c = static_cast<QacZTRCardIntConstraint*>(countOfTwo(model, all));
  ASSERT_TRUE(model.add(c));
  EXPECT_EQ((Domains{{2}, {1, 2}, {3}, {1, 2}}), domainsOf(all));
  EXPECT_TRUE(c->isActive());

  struct Step {
    long count;
    Domains after;
  } steps[] = {{1, {{2}, {1}, {3}, {1}}}, {2, {{2}, {2}, {3}, {2}}}};
  for (const Step& s : steps) {
    model.m()->pushState();
    ASSERT_TRUE(model.run([&] { all[3]->setValue(s.count); }));
    EXPECT_EQ(s.after, domainsOf(all)) << s.count;
    EXPECT_FALSE(c->isActive()) << s.count;
    model.m()->popState();
    EXPECT_TRUE(c->isActive());
  }
}

TEST(CountOfAValue, ConstantCounts) {
  struct Case {
    long number;
    Domains before;
    Domains after;  // empty: fails
  } cases[] = {
      {0, {{1, 2}, {2, 3}, {2}}, {}},
      {0, {{1, 2}, {2, 3}, {0, 1}}, {{1}, {3}, {0, 1}}},
      {2, {{1, 2}, {2, 3}, {0, 1}}, {{2}, {2}, {0, 1}}},
      {1, {{2}, {1, 2}, {2, 3}}, {{2}, {1}, {3}}},
      {3, {{1, 2}, {2, 3}, {0, 1}}, {}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> xs = model.vars(c.before);
    const bool ok = model.add(QacCardIntEqCst(model.m(), c.number, 2, static_cast<long>(xs.size()), xs.data()));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.number;
      continue;
    }
    ASSERT_TRUE(ok) << c.number;
    EXPECT_EQ(c.after, domainsOf(xs)) << c.number;
  }
}

TEST(CountOfAValue, EdgeCases) {
  {
    Model model;  // a count of 0 removes the value everywhere
    std::vector<QacZTRIntVarI*> all = model.vars({{1, 2}, {2, 3}, {0}});
    ASSERT_TRUE(model.add(countOfTwo(model, all)));
    EXPECT_EQ((Domains{{1}, {3}, {0}}), domainsOf(all));
  }
  {
    Model model;  // no variable: the count is 0
    std::vector<QacZTRIntVarI*> all = model.vars({{0, 1, 2}});
    ASSERT_TRUE(model.add(countOfTwo(model, all)));
    EXPECT_EQ((Domains{{0}}), domainsOf(all));
  }
  {
    Model model;
    std::vector<QacZTRIntVarI*> all = model.vars({{2}, {2}, {0, 1}});
    EXPECT_FALSE(model.add(countOfTwo(model, all)));
  }
  {
    Model model;  // violated as soon as the bounds cannot meet
    std::vector<QacZTRIntVarI*> all = model.vars({{2}, {1, 2}, {3, 4}});
    EXPECT_TRUE(static_cast<QacZTRConstraintI*>(countOfTwo(model, all))->isViolated());
    all = model.vars({{2}, {1, 2}, {1, 2}});
    EXPECT_FALSE(static_cast<QacZTRConstraintI*>(countOfTwo(model, all))->isViolated());
  }
}

// Events one at a time: each removal of the value is counted once.
TEST(CountOfAValue, IncrementalEvents) {
  Model model;
  std::vector<QacZTRIntVarI*> all = model.vars({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {0, 1, 2, 3, 4}});
  ASSERT_TRUE(model.add(countOfTwo(model, all)));
  ASSERT_TRUE(model.run([&] { all[0]->removeValue(1); }));
  ASSERT_TRUE(model.run([&] { all[0]->removeValue(2); }));
  EXPECT_EQ(3, all[4]->getMax());
  ASSERT_TRUE(model.run([&] { all[1]->setValue(2); }));
  EXPECT_EQ(1, all[4]->getMin());
  ASSERT_TRUE(model.run([&] { all[2]->removeValue(2); }));
  EXPECT_EQ((Domains{{3}, {2}, {1, 3}, {1, 2, 3}, {1, 2}}), domainsOf(all));
  ASSERT_TRUE(model.run([&] { all[4]->setMin(2); }));
  EXPECT_EQ((std::vector<long>{2}), valuesOf(all[3]));
}

TEST(CountOfAValue, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    std::mt19937 rng(4);
    for (int round = 0; round < 200; ++round) {
      const size_t n = rng() % 5;
      Domains d = randomDomains(rng, n, 4, 0.6);
      d.push_back(randomDomains(rng, 1, static_cast<long>(n) + 2, 0.6)[0]);
      checkAgainstRelation(d, countOfTwo, countsTwo, All, "count " + std::to_string(round));
    }
  });
}

}  // namespace
