// The bounds element Y = A[X]: domains after posting, the demons along a
// search path, and the exhaustive check of the constraint and of its
// opposite on random small instances.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "../constraints/cons_check.h"
#include "engine/core/element/range_elem.h"

namespace {

using kal_test::Domain;
using kal_test::DomainOf;
using kal_test::Store;
using kal_test::Vars;

Domain Range(long lo, long hi) {
  Domain d;
  for (long v = lo; v <= hi; ++v) d.push_back(v);
  return d;
}

// v[0] is Y, v[1] is X, the rest is A.
QacRangeGenElemI* Elem(QacZTRManagerI* m, const Vars& v) {
  auto** vars = static_cast<QacZTRIntVarI**>(m->allocate(sizeof(QacZTRIntVarI*) * (v.size() - 2)));
  for (size_t k = 2; k < v.size(); ++k) vars[k - 2] = v[k];
  return new (m) QacRangeGenElemI(m, v[0], static_cast<long>(v.size() - 2), vars, v[1]);
}

bool Holds(const kal_test::Assignment& a) {
  const long x = a[1];
  return x >= 0 && x < static_cast<long>(a.size()) - 2 && a[0] == a[2 + x];
}

TEST(RangeElement, BoundsAfterPostingAndAlongAPath) {
  Store s({Range(2, 9), Range(0, 3), Range(1, 2), Range(5, 6), Range(2, 7)});
  ASSERT_TRUE(s.add(Elem(s.m(), s.vars)));
  EXPECT_EQ(s.domains(), (std::vector<Domain>{Range(2, 7), Range(0, 2), Range(1, 2), Range(5, 6), Range(2, 7)}));
  s.m()->pushState();
  // Y in [3, 4] leaves only A2: X is fixed and A2 takes Y's bounds.
  ASSERT_TRUE(s.run([&] { s.vars[0]->setRange(3, 4); }));
  EXPECT_EQ(s.domains(), (std::vector<Domain>{Range(3, 4), {2}, Range(1, 2), Range(5, 6), Range(3, 4)}));
  s.m()->popState();
  EXPECT_EQ(s.domains(), (std::vector<Domain>{Range(2, 7), Range(0, 2), Range(1, 2), Range(5, 6), Range(2, 7)}));
  // Losing the position that held the largest maximum lowers Y's maximum.
  ASSERT_TRUE(s.run([&] { s.vars[1]->removeValue(2); }));
  EXPECT_EQ(DomainOf(s.vars[0]), Range(2, 6));
  // Raising A1's minimum past Y's maximum removes position 1.
  ASSERT_TRUE(s.run([&] { s.vars[0]->setMax(4); }));
  EXPECT_EQ(DomainOf(s.vars[1]), (Domain{0}));
  EXPECT_EQ(DomainOf(s.vars[0]), (Domain{2}));
}

TEST(RangeElement, ViolationAndDisplayOfTheDemons) {
  Store s({Range(8, 9), Range(0, 1), Range(1, 2), Range(5, 6)});
  QacRangeGenElemI* c = Elem(s.m(), s.vars);
  EXPECT_TRUE(c->isViolated());
  std::ostringstream out;
  QacRangeGenElemResDemon(s.m(), c)->display(out);
  QacRangeGenElemIndexDemon(s.m(), c)->display(out);
  QacRangeGenElemArrayDemon(s.m(), c, 0)->display(out);
  EXPECT_EQ(out.str(), "QacRangeGenElemResDemonQacRangeGenElemIndexDemonQacRangeGenElemArrayDemon");
  EXPECT_FALSE(s.add(c));
}

TEST(RangeElement, RandomInstancesKeepEverySolution) {
  std::mt19937 rng(17);
  for (int round = 0; round < 120; ++round) {
    const int n = 1 + static_cast<int>(rng() % 3);
    std::vector<Domain> d = kal_test::RandomDomains(rng, n + 2, 0, 4, 0.6);
    d[1] = kal_test::RandomDomains(rng, 1, -1, n, 0.7)[0];
    kal_test::CheckSound(d, [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return Elem(m, v); }, Holds);
    kal_test::CheckSound(
        d, [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return Elem(m, v)->makeOpposite(); },
        [](const kal_test::Assignment& a) {
          const long x = a[1];
          return x >= 0 && x < static_cast<long>(a.size()) - 2 && a[0] != a[2 + x];
        });
  }
}

}  // namespace
