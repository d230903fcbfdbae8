#include "engine/core/minmax/array_ct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

// The first variable is y, the others the terms.
template <bool IsMax>
struct ZeroOne {
  QacZTRConstraintI* operator()(Model& model, const std::vector<QacZTRIntVarI*>& all) const {
    auto** terms = new (model.m()->getHeap()->allocate(sizeof(QacZTRIntVarI*) * all.size())) QacZTRIntVarI*[all.size()];
    for (size_t i = 1; i < all.size(); ++i) terms[i - 1] = all[i];
    const long n = static_cast<long>(all.size()) - 1;
    return IsMax ? QacBinaryArrayMaxCt(model.m(), n, terms, all[0]) : QacBinaryArrayMinCt(model.m(), n, terms, all[0]);
  }
  static bool holds(const std::vector<long>& a) {
    long e = IsMax ? 0 : 1;
    for (size_t i = 1; i < a.size(); ++i) e = IsMax ? std::max(e, a[i]) : std::min(e, a[i]);
    return a[0] == e;
  }
};

struct IntMin {
  QacZTRConstraintI* operator()(Model& model, const std::vector<QacZTRIntVarI*>& all) const {
    return QacArrayMinCt(model.m(), static_cast<long>(all.size()) - 1, all.data() + 1, all[0]);
  }
  static bool holds(const std::vector<long>& a) { return a[0] == *std::min_element(a.begin() + 1, a.end()); }
};

TEST(BinaryArrayExtremumCt, Examples) {
  struct Case {
    const char* name;
    bool isMax;
    Domains before;
    Domains after;  // empty: fails
  } cases[] = {
      {"two candidates: nothing", true, {{1}, {0}, {0, 1}, {0, 1}}, {{1}, {0}, {0, 1}, {0, 1}}},
      {"the only candidate takes 1", true, {{1}, {0}, {0, 1}, {0}}, {{1}, {0}, {1}, {0}}},
      {"no term can be 1", true, {{1}, {0}, {0}}, {}},
      {"y = 0 clears every term", true, {{0}, {0, 1}, {0, 1}}, {{0}, {0}, {0}}},
      {"y = 0 with a term at 1", true, {{0}, {1}, {0, 1}}, {}},
      {"a term at 1 sets y", true, {{0, 1}, {0, 1}, {1}}, {{1}, {0, 1}, {1}}},
      {"no term: the maximum is 0", true, {{0, 1}}, {{0}}},
      {"no term: the minimum is 1", false, {{0, 1}}, {{1}}},
      {"no term and y = 0", false, {{0}}, {}},
      {"all terms 1", false, {{0, 1}, {1}, {1}}, {{1}, {1}, {1}}},
      {"a term at 0", false, {{0, 1}, {0, 1}, {0}}, {{0}, {0, 1}, {0}}},
      {"y = 0 with one candidate", false, {{0}, {1}, {0, 1}}, {{0}, {1}, {0}}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> all = model.vars(c.before);
    const bool ok = model.add(c.isMax ? ZeroOne<true>()(model, all) : ZeroOne<false>()(model, all));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(all)) << c.name;
  }
}

TEST(BinaryArrayExtremumCt, DecidedSkipsTheSearch) {
  Model model;
  std::vector<QacZTRIntVarI*> all = model.vars({{0, 1}, {0, 1}, {0, 1}});
  auto* ct = static_cast<QacBinaryArrayMaxCtI*>(ZeroOne<true>()(model, all));
  ASSERT_TRUE(model.add(ct));
  EXPECT_EQ(0, ct->_decided);
  model.m()->pushState();
  ASSERT_TRUE(model.run([&] { all[1]->setValue(1); }));
  EXPECT_EQ(1, all[0]->getMin());
  EXPECT_EQ(1, ct->_decided);
  model.m()->popState();
  EXPECT_EQ(0, ct->_decided);
  EXPECT_EQ(0, all[0]->getMin());
}

TEST(BinaryArrayExtremumCt, ViolationAndOpposite) {
  Model model;
  std::vector<QacZTRIntVarI*> fixed = model.vars({{1}, {0}, {1}});
  std::vector<QacZTRIntVarI*> open = model.vars({{0, 1}, {0}, {1}});
  EXPECT_TRUE(ZeroOne<false>()(model, fixed)->isViolated());
  EXPECT_FALSE(ZeroOne<false>()(model, open)->isViolated());
  EXPECT_FALSE(ZeroOne<true>()(model, fixed)->isViolated());

  // y differs from the or of 0 and 1: y = 0.
  Model other;
  std::vector<QacZTRIntVarI*> all = other.vars({{0, 1}, {0}, {1}});
  QacZTRConstraintI* opposite = ZeroOne<true>()(other, all)->makeOpposite();
  ASSERT_NE(nullptr, opposite);
  ASSERT_TRUE(other.add(opposite));
  EXPECT_EQ((Domains{{0}, {0}, {1}}), domainsOf(all));
}

TEST(BinaryArrayExtremumCt, DomainConsistentOnRandomInstances) {
  forBothVariableKinds([&] {
    std::mt19937 rng(115);
    for (int round = 0; round < 120; ++round) {
      const size_t n = 1 + rng() % 4;
      Domains d = randomDomains(rng, n + 1, 2, 0.7);
      const std::string label = "zero-one " + std::to_string(round);
      if (round % 2) {
        checkAgainstRelation(d, ZeroOne<true>(), ZeroOne<true>::holds, All, label);
        checkDives(d, ZeroOne<true>(), ZeroOne<true>::holds, rng, 4, label);
      } else {
        checkAgainstRelation(d, ZeroOne<false>(), ZeroOne<false>::holds, All, label);
        checkDives(d, ZeroOne<false>(), ZeroOne<false>::holds, rng, 4, label);
      }
    }
  });
}

TEST(ArrayMinCt, Examples) {
  auto range = [](long lo, long hi) {
    std::vector<long> v;
    for (long x = lo; x <= hi; ++x) v.push_back(x);
    return v;
  };
  {
    Model model;
    std::vector<QacZTRIntVarI*> all = model.vars({range(0, 10), range(3, 8), range(12, 20)});
    auto* ct = static_cast<QacArrayMinCtI*>(IntMin()(model, all));
    ASSERT_TRUE(model.add(ct));
    EXPECT_EQ(range(3, 8), valuesOf(all[0]));
    EXPECT_EQ(range(3, 8), valuesOf(all[1]));
    EXPECT_EQ(0, ct->_support);
    EXPECT_EQ(nullptr, ct->_demons[1]);
  }
  {
    Model model;
    std::vector<QacZTRIntVarI*> all = model.vars({range(3, 8), range(3, 8), range(5, 9)});
    auto* ct = static_cast<QacArrayMinCtI*>(IntMin()(model, all));
    ASSERT_TRUE(model.add(ct));
    EXPECT_EQ(0, ct->_support);
    ASSERT_TRUE(model.run([&] { all[1]->setMin(6); }));
    EXPECT_EQ(1, ct->_support);
    EXPECT_EQ(5, all[0]->getMin());
  }
  {
    Model model;
    std::vector<QacZTRIntVarI*> all = model.vars({range(0, 3)});
    EXPECT_FALSE(model.add(IntMin()(model, all)));
  }
}

TEST(ArrayMinCt, SoundOnRandomInstances) {
  forBothVariableKinds([&] {
    std::mt19937 rng(1150);
    for (int round = 0; round < 120; ++round) {
      const size_t n = 1 + rng() % 3;
      Domains d = randomDomains(rng, n + 1, 5, 0.6);
      const std::string label = "min " + std::to_string(round);
      checkAgainstRelation(d, IntMin(), IntMin::holds, 0, label);
      checkPathsSound(d, IntMin(), IntMin::holds, rng, 6, label);
      checkBacktrackingSound(d, IntMin(), IntMin::holds, rng, 4, label);
    }
  });
}

}  // namespace
