#include "engine/core/element/element_vars.h"

#include <gtest/gtest.h>

#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

// Variables in order: y, x, then the array.
QacZTRConstraintI* element(Model&, const std::vector<QacZTRIntVarI*>& all) {
  return QacGenElementEqInternal(all[0], all.data() + 2, static_cast<long>(all.size()) - 2, all[1], nullptr);
}

bool elementHolds(const std::vector<long>& a) {
  const long n = static_cast<long>(a.size()) - 2;
  return a[1] >= 0 && a[1] < n && a[2 + a[1]] == a[0];
}

TEST(ElementVars, Examples) {
  struct Case {
    const char* name;
    Domains before;  // y, x, array
    Domains after;   // empty: fails
  } cases[] = {
      {"supports", {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4}, {1, 2}, {7}, {5, 6}},
       {{1, 2, 5, 6, 7}, {0, 1, 2}, {1, 2}, {7}, {5, 6}}},
      {"a position without a common value", {{1, 2}, {0, 1, 2}, {3}, {2, 3}, {0, 1}}, {{1, 2}, {1, 2}, {3}, {2, 3}, {0, 1}}},
      {"fixed index makes them equal", {{1, 2, 3}, {1}, {5}, {2, 3, 4}}, {{2, 3}, {1}, {5}, {2, 3}}},
      {"index outside", {{1}, {5}, {1}, {1}}, {}},
      {"nothing in common", {{1}, {0, 1}, {2}, {3}}, {}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> all = model.vars(c.before);
    const bool ok = model.add(element(model, all));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(all)) << c.name;
  }
}

// Supports move as the array's domains shrink; fixing the index ties the
// result to the chosen variable in both directions.
TEST(ElementVars, Events) {
  Model model;
  std::vector<QacZTRIntVarI*> all = model.vars({{0, 1, 2, 3}, {0, 1, 2}, {0, 1}, {1, 2}, {2, 3}});
  ASSERT_TRUE(model.add(element(model, all)));
  model.m()->pushState();
  ASSERT_TRUE(model.run([&] { all[3]->removeValue(1); }));
  ASSERT_TRUE(model.run([&] { all[2]->setValue(0); }));
  EXPECT_EQ((Domains{{0, 2, 3}, {0, 1, 2}, {0}, {2}, {2, 3}}), domainsOf(all));
  ASSERT_TRUE(model.run([&] { all[0]->removeValue(2); }));
  EXPECT_EQ((std::vector<long>{0, 2}), valuesOf(all[1]));
  model.m()->popState();
  ASSERT_TRUE(model.run([&] { all[1]->setValue(2); }));
  EXPECT_EQ((std::vector<long>{2, 3}), valuesOf(all[0]));
  ASSERT_TRUE(model.run([&] { all[0]->removeValue(3); }));
  EXPECT_EQ((std::vector<long>{2}), valuesOf(all[4]));
  ASSERT_TRUE(model.run([&] { all[2]->setValue(1); }));  // not chosen: nothing follows
  EXPECT_EQ((std::vector<long>{2}), valuesOf(all[0]));
}

TEST(ElementVars, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    std::mt19937 rng(21);
    for (int round = 0; round < 80; ++round) {
      const size_t n = 1 + rng() % 3;
      Domains d = randomDomains(rng, 1, 5, 0.6);
      d.push_back(randomDomains(rng, 1, static_cast<long>(n) + 1, 0.7)[0]);
      for (const auto& a : randomDomains(rng, n, 5, 0.5)) d.push_back(a);
      const std::string label = "element " + std::to_string(round);
      checkAgainstRelation(d, element, elementHolds, 2, label);
      checkPathsSound(d, element, elementHolds, rng, 8, label);
    }
  });
}

}  // namespace
