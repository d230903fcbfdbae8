#include "engine/core/minmax/dry_extremum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/constraints/comparison_builders.h"
#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

std::vector<long> range(long lo, long hi) {
  std::vector<long> v;
  for (long x = lo; x <= hi; ++x) v.push_back(x);
  return v;
}

template <bool IsMax>
QacZTRArrayDryExtremum<IsMax>* build(Model& model, const std::vector<QacZTRIntVarI*>& terms) {
  std::vector<QacZTRIntExpI*> exps(terms.begin(), terms.end());
  QacZTRIntExpI* e = IsMax ? QacBuildArrayDryMax(model.m(), static_cast<long>(exps.size()), exps.data())
                           : QacBuildArrayDryMin(model.m(), static_cast<long>(exps.size()), exps.data());
  return static_cast<QacZTRArrayDryExtremum<IsMax>*>(e);
}

// A demon that does nothing: depending on the expression posts it.
struct Idle : QacIDemonI {
  void propagate() override {}
};

TEST(ArrayDryExtremum, ActiveTermsOfTheMaximum) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({range(0, 10), range(0, 3), range(5, 6)});
  auto* e = build<true>(model, xs);
  EXPECT_EQ(5, e->getMin());
  EXPECT_EQ(10, e->getMax());
  Idle idle;
  model.m()->pushState();
  ASSERT_TRUE(model.run([&] { e->markDependency(&idle); }));
  EXPECT_EQ(1, e->_posted);
  EXPECT_EQ(2, e->_active.getSize());
  ASSERT_NE(nullptr, e->_extremumItem);
  EXPECT_EQ(xs[0], e->_extremumItem->_term);

  model.m()->pushState();
  ASSERT_TRUE(model.run([&] { xs[0]->setMax(4); }));
  EXPECT_EQ(1, e->_active.getSize());
  EXPECT_EQ(5, e->getMin());
  EXPECT_EQ(6, e->getMax());
  EXPECT_EQ(xs[2], e->_extremumItem->_term);
  model.m()->popState();

  model.m()->pushState();
  ASSERT_TRUE(model.run([&] { e->setRange(7, 9); }));
  EXPECT_EQ(7, e->getMin());
  EXPECT_EQ(9, e->getMax());
  EXPECT_EQ(range(7, 9), valuesOf(xs[0]));
  EXPECT_EQ(1, e->_active.getSize());
  model.m()->popState();

  model.m()->pushState();
  EXPECT_FALSE(model.run([&] {
    xs[0]->setMax(4);
    xs[2]->setMax(4);
  }));
  model.m()->popState();

  model.m()->popState();
  EXPECT_EQ(0, e->_posted);
  EXPECT_EQ(3, e->_active.getSize());
  ASSERT_TRUE(model.run([&] { e->markDependency(&idle); }));
  EXPECT_EQ(1, e->_posted);
}

TEST(ArrayDryExtremum, DisplayWritesNothing) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({range(0, 3), range(1, 2)});
  std::ostringstream out;
  build<false>(model, xs)->display(out);
  build<true>(model, xs)->display(out);
  EXPECT_EQ("", out.str());
}

// y = the extremum, through an equality with the expression.
template <bool IsMax>
struct EqualsExtremum {
  QacZTRConstraintI* operator()(Model& model, const std::vector<QacZTRIntVarI*>& all) const {
    std::vector<QacZTRIntVarI*> terms(all.begin() + 1, all.end());
    return QacEq(all[0], build<IsMax>(model, terms));
  }
  static bool holds(const std::vector<long>& a) {
    return a[0] == (IsMax ? *std::max_element(a.begin() + 1, a.end()) : *std::min_element(a.begin() + 1, a.end()));
  }
};

TEST(ArrayDryExtremum, SoundOnRandomInstances) {
  forBothVariableKinds([&] {
    std::mt19937 rng(127);
    for (int round = 0; round < 160; ++round) {
      const size_t n = 1 + rng() % 3;
      Domains d = randomDomains(rng, n + 1, 6, 0.6);
      const std::string label = "dry " + std::to_string(round);
      if (round % 2) {
        checkAgainstRelation(d, EqualsExtremum<true>(), EqualsExtremum<true>::holds, 0, label);
        checkPathsSound(d, EqualsExtremum<true>(), EqualsExtremum<true>::holds, rng, 6, label);
        checkBacktrackingSound(d, EqualsExtremum<true>(), EqualsExtremum<true>::holds, rng, 4, label);
      } else {
        checkAgainstRelation(d, EqualsExtremum<false>(), EqualsExtremum<false>::holds, 0, label);
        checkPathsSound(d, EqualsExtremum<false>(), EqualsExtremum<false>::holds, rng, 6, label);
      }
    }
  });
}

}  // namespace
