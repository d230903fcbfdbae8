#include "engine/core/element/element_const.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

// The manager's shared copy of the values: the count stands before them.
const long* shared(Model& model, const std::vector<long>& values) {
  return model.m()->expand(static_cast<long>(values.size()), values.data());
}

QacZTRConstraintI* elementEq(Model&, QacZTRIntVarI* result, const std::vector<long>& values, QacZTRIntVarI* index) {
  return QacElementEq(result, static_cast<long>(values.size()), values.data(), index, nullptr);
}

TEST(ElementConst, SizeChoosesTheClass) {
  Model model;
  std::vector<QacZTRIntVarI*> ri = model.vars({{0, 1, 2}, {0, 1, 2, 3, 4, 5, 6}});
  QacZTRConstraintI* six = elementEq(model, ri[0], {0, 1, 2, 0, 1, 2}, ri[1]);
  QacZTRConstraintI* seven = elementEq(model, ri[0], {0, 1, 2, 0, 1, 2, 0}, ri[1]);
  EXPECT_EQ(nullptr, dynamic_cast<QacZTRIncrementalStaticElementEqI*>(six));
  EXPECT_NE(nullptr, dynamic_cast<QacZTRIncrementalStaticElementEqI*>(seven));
  // Equal arrays share one copy.
  const long* a = shared(model, {0, 1, 2, 0, 1, 2});
  EXPECT_EQ(a, static_cast<QacZTRStaticElementEqI*>(six)->_values);
  std::ostringstream text;
  six->display(text);
  EXPECT_NE(std::string::npos, text.str().find(" == [0 1 2 0 1 2 ]["));
}

TEST(ElementConst, Examples) {
  struct Case {
    const char* name;
    std::vector<long> values;
    Domains before;  // result, index
    Domains after;
  } cases[] = {
      {"static", {4, 7, 4, 9}, {{4, 9}, {0, 1, 2, 3}}, {{4, 9}, {0, 2, 3}}},
      {"incremental", {4, 7, 4, 9, 1, 2, 3}, {{4, 9}, {0, 1, 2, 3, 4, 5, 6}}, {{4, 9}, {0, 2, 3}}},
      {"index range", {1, 2, 3, 4, 5}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
       {{1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}}},
      {"result holes", {10, 14, 12}, {{10, 11, 12, 13, 14}, {0, 2}}, {{10, 12}, {0, 2}}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> ri = model.vars(c.before);
    ASSERT_TRUE(model.add(elementEq(model, ri[0], c.values, ri[1]))) << c.name;
    EXPECT_EQ(c.after, domainsOf(ri)) << c.name;
  }
}

// The worked example of the ring of 4: positions 0 and 2.
TEST(ElementConst, IncrementalRings) {
  struct Step {
    const char* name;
    std::function<void(QacZTRIntVarI*, QacZTRIntVarI*)> act;
    Domains after;
  } steps[] = {
      {"remove 4", [](QacZTRIntVarI* r, QacZTRIntVarI*) { r->removeValue(4); }, {{9}, {3}}},
      {"remove position 0", [](QacZTRIntVarI*, QacZTRIntVarI* i) { i->removeValue(0); }, {{4, 9}, {2, 3}}},
      {"remove positions 0 and 2",
       [](QacZTRIntVarI*, QacZTRIntVarI* i) {
         i->removeValue(0);
         i->removeValue(2);
       },
       {{9}, {3}}},
      {"fix the result", [](QacZTRIntVarI* r, QacZTRIntVarI*) { r->setValue(4); }, {{4}, {0, 2}}},
      {"fix the index", [](QacZTRIntVarI*, QacZTRIntVarI* i) { i->setValue(3); }, {{9}, {3}}},
  };
  Model model;
  std::vector<QacZTRIntVarI*> ri = model.vars({{4, 9}, {0, 1, 2, 3, 4, 5, 6}});
  auto* c = static_cast<QacZTRIncrementalStaticElementEqI*>(elementEq(model, ri[0], {4, 7, 4, 9, 1, 2, 3}, ri[1]));
  ASSERT_TRUE(model.add(c));
  EXPECT_EQ(2, c->_sameValueNext[0]);
  EXPECT_EQ(0, c->_sameValueNext[2]);
  EXPECT_EQ(1, c->_sameValueNext[1]);
  for (const Step& s : steps) {
    model.m()->pushState();
    ASSERT_TRUE(model.run([&] { s.act(ri[0], ri[1]); })) << s.name;
    EXPECT_EQ(s.after, domainsOf(ri)) << s.name;
    model.m()->popState();
  }
}

TEST(ElementConst, NotEqual) {
  Model model;
  std::vector<QacZTRIntVarI*> ri = model.vars({{1, 2, 3}, {0, 1, 2, 3}});
  const long* values = shared(model, {1, 2, 1, 3});
  auto* c = new (model.m()) QacZTRStaticElementNEqI(ri[1], values, ri[0]);
  ASSERT_TRUE(model.add(c));
  EXPECT_FALSE(c->isViolated());
  model.m()->pushState();
  ASSERT_TRUE(model.run([&] { ri[0]->setValue(1); }));
  EXPECT_EQ((std::vector<long>{1, 3}), valuesOf(ri[1]));
  model.m()->popState();
  ASSERT_TRUE(model.run([&] { ri[1]->setValue(3); }));
  EXPECT_EQ((std::vector<long>{1, 2}), valuesOf(ri[0]));
  // Fixed at posting: the value leaves at once.
  Model fixed;
  std::vector<QacZTRIntVarI*> rj = fixed.vars({{1, 2, 3}, {1}});
  ASSERT_TRUE(fixed.add(new (fixed.m()) QacZTRStaticElementNEqI(rj[1], shared(fixed, {1, 2, 1, 3}), rj[0])));
  EXPECT_EQ((std::vector<long>{1, 3}), valuesOf(rj[0]));
}

TEST(ElementConst, Violation) {
  Model model;
  std::vector<QacZTRIntVarI*> ri = model.vars({{5, 6}, {0, 1, 2, 3, 4, 5, 6, 7}});
  std::vector<long> values{1, 2, 3, 4, 5, 6, 7, 8};
  auto* eq = static_cast<QacZTRConstraintI*>(elementEq(model, ri[0], values, ri[1]));
  EXPECT_FALSE(eq->isViolated());
  std::vector<QacZTRIntVarI*> rk = model.vars({{0}, {0, 1, 2, 3, 4, 5, 6, 7}});
  EXPECT_TRUE(static_cast<QacZTRConstraintI*>(elementEq(model, rk[0], values, rk[1]))->isViolated());
  std::vector<QacZTRIntVarI*> rs = model.vars({{0}, {0, 1, 2}});
  EXPECT_TRUE(static_cast<QacZTRConstraintI*>(elementEq(model, rs[0], {1, 2, 3}, rs[1]))->isViolated());
  auto* ne = new (model.m()) QacZTRStaticElementNEqI(rs[1], shared(model, {0, 0, 0}), rs[0]);
  EXPECT_TRUE(ne->isViolated());
}

struct ElementCase {
  const char* name;
  long size;
  bool equal;
};

TEST(ElementConst, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    const ElementCase cases[] = {{"static", 5, true}, {"incremental", 9, true}, {"not equal", 5, false}};
    std::mt19937 rng(12);
    for (const ElementCase& c : cases)
      for (int round = 0; round < 40; ++round) {
        std::vector<long> values(c.size);
        for (long& v : values) v = rng() % 5;
        Domains d = randomDomains(rng, 1, 6, 0.6);
        d.push_back(randomDomains(rng, 1, c.size + 2, 0.6)[0]);
        Builder build = [&](Model& model, const std::vector<QacZTRIntVarI*>& ri) -> QacZTRConstraintI* {
          if (c.equal) return elementEq(model, ri[0], values, ri[1]);
          return QacElementNEq(ri[0], static_cast<long>(values.size()), values.data(), ri[1], nullptr);
        };
        Relation holds = [&](const std::vector<long>& a) {
          const bool in = a[1] >= 0 && a[1] < c.size;
          return in && ((values[a[1]] == a[0]) == c.equal);
        };
        const std::string label = std::string(c.name) + " " + std::to_string(round);
        checkAgainstRelation(d, build, holds, c.equal ? All : 0, label);
        if (c.equal) checkDives(d, build, holds, rng, 4, label);
      }
  });
}

}  // namespace
