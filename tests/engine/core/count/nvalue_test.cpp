#include "engine/core/count/nvalue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/base/exception.h"
#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

QacZTRIntVarArray varArray(QacZTRManagerI* m, const std::vector<QacZTRIntVarI*>& xs, size_t from) {
  QacZTRIntVarArray a;
  a._ctor(m, static_cast<long>(xs.size() - from));
  for (size_t i = from; i < xs.size(); ++i) a[static_cast<long>(i - from)] = xs[i];
  return a;
}

// The first variable is N, the others are counted.
struct Distinct {
  long level;
  bool naive = false;
  QacZTRConstraintI* operator()(Model& model, const std::vector<QacZTRIntVarI*>& all) const {
    QacZTRIntVarArray vars = varArray(model.m(), all, 1);
    return naive ? QacNValueBasic(all[0], vars, level) : QacNValue(all[0], vars, level);
  }
  static bool holds(const std::vector<long>& a) {
    return a[0] == static_cast<long>(std::set<long>(a.begin() + 1, a.end()).size());
  }
};

TEST(NValue, Examples) {
  struct Case {
    const char* name;
    long level;
    Domains before;
    Domains after;  // empty: fails
  } cases[] = {
      {"one value makes equalities", 1, {{0, 1}, {1, 2}, {2, 3}}, {{1}, {2}, {2}}},
      {"no two can share: all different", 1, {{0, 1, 2, 3}, {1, 2}, {3, 4}}, {{2}, {1, 2}, {3, 4}}},
      {"every free value removed", 1, {{1}, {3}, {3, 4}, {3, 5}}, {{1}, {3}, {3}, {3}}},
      {"too many values wanted", 1, {{3}, {1}, {1, 2}}, {}},
      {"the count of values", 1, {{0, 1, 2, 3, 4}, {1}, {1}, {2}}, {{2}, {1}, {1}, {2}}},
      {"two disjoint new values", 3, {{1, 2}, {5}, {1, 3}, {2, 4}}, {}},
      {"one new value from the intersection", 2, {{1, 2}, {5}, {1, 3, 5}, {3, 4, 5}, {3, 6}}, {{2}, {5}, {3, 5}, {3, 5}, {3, 6}}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> all = model.vars(c.before);
    const bool ok = model.add(Distinct{c.level}(model, all));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(all)) << c.name;
  }
}

TEST(NValue, GroupsWhenTheCountIsFixed) {
  auto range = [](long lo, long hi) {
    std::vector<long> v;
    for (long x = lo; x <= hi; ++x) v.push_back(x);
    return v;
  };
  Model model;
  std::vector<QacZTRIntVarI*> all = model.vars({{2, 3}, range(1, 2), range(1, 5), range(4, 6), range(5, 9)});
  auto* ct = static_cast<QacZTRNValueConstraintI*>(Distinct{1}(model, all));
  ASSERT_TRUE(model.add(ct));
  EXPECT_EQ(2, ct->getNGroups());
  ASSERT_TRUE(model.run([&] { all[0]->setValue(2); }));
  EXPECT_EQ((std::vector<long>{1, 2, 5}), valuesOf(all[2]));
  EXPECT_EQ((std::vector<long>{5, 6}), valuesOf(all[3]));
}

TEST(NValue, BuilderErrorsAndCheck) {
  Model model;
  std::vector<QacZTRIntVarI*> all = model.vars({{0, 1, 2}, {1}, {2}});
  for (long level : {4L, -1L}) {
    try {
      QacNValue(all[0], varArray(model.m(), all, 1), level);
      ADD_FAILURE() << "no error for level " << level;
    } catch (const QacException& e) {
      EXPECT_EQ(44, e.getCode());
    }
  }
  EXPECT_EQ(0, QacZTRNValueCheck(all[0], varArray(model.m(), all, 0)));
  Model fixed;
  std::vector<QacZTRIntVarI*> xs = fixed.vars({{2}, {1}, {2}, {1}});
  EXPECT_EQ(1, QacZTRNValueCheck(xs[0], varArray(fixed.m(), xs, 1)));
  std::vector<QacZTRIntVarI*> ys = fixed.vars({{1}, {1}, {2}});
  EXPECT_EQ(-1, QacZTRNValueCheck(ys[0], varArray(fixed.m(), ys, 1)));
}

TEST(NValue, CountDifferentAddsItsConstraint) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({{1}, {1, 2}, {1}});
  QacZTRIntVarI* n = nullptr;
  ASSERT_TRUE(model.run([&] { n = QacCountDifferent(varArray(model.m(), xs, 0)); }));
  EXPECT_EQ(1, n->getMin());
  EXPECT_EQ(2, n->getMax());
  ASSERT_TRUE(model.run([&] { n->setValue(1); }));
  EXPECT_EQ(1, xs[1]->getValue());
}

TEST(NValue, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    std::mt19937 rng(58105);
    for (int round = 0; round < 200; ++round) {
      const size_t n = 1 + rng() % 4;
      Distinct distinct{static_cast<long>(rng() % 4), round % 5 == 0};
      Domains d = randomDomains(rng, 1, static_cast<long>(n) + 2, 0.6);
      const Domains xs = randomDomains(rng, n, 5, 0.5);
      d.insert(d.end(), xs.begin(), xs.end());
      const std::string label = "nvalue " + std::to_string(round) + " level " + std::to_string(distinct.level) +
                                (distinct.naive ? " naive" : "");
      checkAgainstRelation(d, distinct, Distinct::holds, 0, label);
      checkPathsSound(d, distinct, Distinct::holds, rng, 6, label);
      checkBacktrackingSound(d, distinct, Distinct::holds, rng, 3, label);
    }
  });
}

}  // namespace
