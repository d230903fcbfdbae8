#include "engine/core/element/element_cst.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/constraints/comparison_builders.h"
#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

constexpr long IntMax = 9007199254740991L;

std::vector<long> range(long lo, long hi) {
  std::vector<long> v;
  for (long x = lo; x <= hi; ++x) v.push_back(x);
  return v;
}

TEST(ElemCst, BoundsAndNarrowing) {
  Model model;
  QacZTRIntVarI* index = model.var(range(-3, 2));
  QacZTRIntExpI* e = QacElem(intArray(model.m(), {5, 1, 9, 4}), QacZTRIntExp(index));
  EXPECT_EQ(-IntMax, e->getMin());
  EXPECT_EQ(IntMax, e->getMax());
  ASSERT_TRUE(model.run([&] { e->setRange(2, 9); }));
  EXPECT_EQ((std::vector<long>{0, 2}), valuesOf(index));
  EXPECT_EQ(5, e->getMin());
  EXPECT_EQ(9, e->getMax());
  EXPECT_FALSE(model.run([&] { e->setRange(6, 8); }));

  Model outside;
  QacZTRIntVarI* far = outside.var(range(4, 6));
  QacZTRIntExpI* f = QacElem(intArray(outside.m(), {5, 1, 9, 4}), QacZTRIntExp(far));
  EXPECT_FALSE(outside.run([&] { f->getMin(); }));
}

TEST(ElemCst, BuildersAndShift) {
  Model model;
  QacZTRIntArray values = intArray(model.m(), {5, 1, 9, 4});
  QacZTRIntExpI* fixed = QacElem(values, QacZTRIntExp(model.var({2})));
  EXPECT_TRUE(fixed->isBound());
  EXPECT_EQ(9, fixed->getValue());
  QacZTRIntExpI* bad = QacElem(values, QacZTRIntExp(model.var({7})));
  EXPECT_FALSE(model.run([&] { bad->getMin(); }));
  QacZTRIntExpI* shifted =
      QacShiftedIntElement(intArray(model.m(), {10, 20, 30, 40}), QacZTRIntExp(model.var(range(0, 2))), 1);
  EXPECT_EQ(20, shifted->getMin());
  EXPECT_EQ(40, shifted->getMax());

  QacZTRIntVarI* index = model.var(range(-1, 4), -1);
  QacZTRIntExpI* same = QacElem(intArray(model.m(), {3, 3, 3}), QacZTRIntExp(index));
  QacZTRIntVarI* v = nullptr;
  ASSERT_TRUE(model.run([&] { v = same->getVariable(); }));
  ASSERT_TRUE(v->isBound());
  EXPECT_EQ(3, v->getValue());
  EXPECT_EQ((std::vector<long>{0, 1, 2}), valuesOf(index));
}

TEST(ElemCst, Display) {
  struct Case {
    std::vector<long> index;
    std::string text;
  } cases[] = {{{1, 3}, "QacElem [1 4]"}, {{2}, "QacElem 9"}};
  for (const Case& c : cases) {
    Model model;
    QacZTRIntExpI* e = new (model.m()) QacZTRElemCst(4, intArray(model.m(), {5, 1, 9, 4}).getImpl(),
                                                     QacZTRIntExp(model.var(c.index)));
    std::ostringstream out;
    e->display(out);
    EXPECT_EQ(c.text, out.str());
  }
  Model model;
  QacZTRIntVarI* negative = model.var({-2, -1}, -2);
  QacZTRIntExpI* e =
      new (model.m()) QacZTRElemCst(4, intArray(model.m(), {5, 1, 9, 4}).getImpl(), QacZTRIntExp(negative));
  std::ostringstream out;
  e->display(out);
  EXPECT_EQ(0u, out.str().find("QacElem Bad Index:"));
}

// y = values[index] through the variable of the expression.
struct Element {
  std::vector<long> values;
  QacZTRConstraintI* operator()(Model& model, const std::vector<QacZTRIntVarI*>& all) const {
    QacZTRIntExpI* e = QacElem(intArray(model.m(), values), QacZTRIntExp(all[1]));
    // A fixed index inside the array gives a constant, which has no
    // constraint of its own.
    QacZTRConstraintI* c = e->getConstraintEq(QacZTRIntExp(all[0]));
    return c ? c : QacEq(all[0], e);
  }
  bool holds(const std::vector<long>& a) const {
    return a[1] >= 0 && a[1] < static_cast<long>(values.size()) && a[0] == values[a[1]];
  }
};

TEST(ElemCst, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    std::mt19937 rng(58111);
    for (int round = 0; round < 100; ++round) {
      Element element;
      const long n = 1 + rng() % 4;
      for (long i = 0; i < n; ++i) element.values.push_back(rng() % 4);
      Domains d = randomDomains(rng, 2, 5, 0.6);
      const std::string label = "element " + std::to_string(round);
      Relation holds = [&](const std::vector<long>& a) { return element.holds(a); };
      checkAgainstRelation(d, element, holds, 0, label);
      checkPathsSound(d, element, holds, rng, 4, label);
    }
  });
}

}  // namespace
