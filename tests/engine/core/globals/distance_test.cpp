#include "engine/core/globals/distance.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/arith/int_bounds.h"
#include "engine/core/vars/domain_var.h"
#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

std::vector<long> range(long lo, long hi) {
  std::vector<long> v;
  for (long k = lo; k <= hi; ++k) v.push_back(k);
  return v;
}

TEST(Distance, Examples) {
  {
    Model model;  // |x - y| >= 3 with y = 5
    std::vector<QacZTRIntVarI*> xy = model.vars({range(0, 10), {5}});
    ASSERT_TRUE(model.add(QacMinDistance(xy[0], xy[1], 3)));
    EXPECT_EQ((std::vector<long>{0, 1, 2, 8, 9, 10}), valuesOf(xy[0]));
  }
  {
    Model model;  // |x - y| <= 2
    std::vector<QacZTRIntVarI*> xy = model.vars({range(0, 3), range(5, 9)});
    ASSERT_TRUE(model.add(QacMaxDistance(xy[0], xy[1], 2)));
    EXPECT_EQ((Domains{{3}, {5}}), domainsOf(xy));
  }
  {
    Model model;  // d = |x - y| over [6, 12]; d = 6 fixes both
    std::vector<QacZTRIntVarI*> xy = model.vars({range(0, 4), range(10, 12)});
    QacZTRIntVarI* d = QacDistance(xy[0], xy[1]);
    EXPECT_EQ(6, d->getMin());
    EXPECT_EQ(12, d->getMax());
    ASSERT_TRUE(model.run([&] { d->setValue(6); }));
    EXPECT_EQ((Domains{{4}, {10}}), domainsOf(xy));
  }
  {
    Model model;  // d = x - y without 0, y = 5: x loses 5 when the constraint runs again
    std::vector<QacZTRIntVarI*> xy = model.vars({range(0, 10), range(0, 10)});
    QacZTRIntVarI* d = QacAsymmetricDistance(xy[0], xy[1]);
    EXPECT_EQ(-10, d->getMin());
    EXPECT_EQ(10, d->getMax());
    ASSERT_TRUE(model.run([&] {
      xy[1]->setValue(5);
      d->removeValue(0);
    }));
    EXPECT_FALSE(xy[0]->isInDomain(5));
    EXPECT_EQ(10, xy[0]->getSize());
  }
}

TEST(Distance, DegenerateSeparations) {
  Model model;
  std::vector<QacZTRIntVarI*> xy = model.vars({{0, 1, 2}, {0, 1, 2}});
  for (long k : {0L, -3L}) {
    auto* c = QacMinDistance(xy[0], xy[1], k);
    EXPECT_FALSE(c->isViolated()) << k;
  }
  EXPECT_TRUE(QacMaxDistance(xy[0], xy[1], -1)->isViolated());
  EXPECT_TRUE(QacMinDistance(xy[0], xy[0], 1)->isViolated());
  EXPECT_FALSE(QacMaxDistance(xy[0], xy[0], 0)->isViolated());
  Model other;
  QacZTRIntVarI* x = other.var({0, 1, 2, 3});
  EXPECT_FALSE(other.add(QacMinDistance(x, x, 1)));
  EXPECT_TRUE(other.add(QacMaxDistance(x, x, 0)));
  EXPECT_FALSE(other.add(QacMaxDistance(x, other.var({1, 2}), -1)));
  EXPECT_EQ(4, x->getSize());
}

TEST(Distance, OppositesAndLimits) {
  Model model;
  std::vector<QacZTRIntVarI*> xy = model.vars({range(0, 10), range(0, 10)});
  QacZTRConstraintI* le4 = QacMaxDistance(xy[0], xy[1], 4);
  auto* ge5 = dynamic_cast<QacZTRMinDistanceI<false>*>(le4->makeOpposite());
  ASSERT_NE(nullptr, ge5);
  EXPECT_EQ(4, ge5->_K);
  auto* back = dynamic_cast<QacZTRMaxDistanceI<false>*>(ge5->makeOpposite());
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(4, back->_k);

  QacZTRIntVarI* wide = new (model.m()) QacDomainIntVarI(model.m(), -QacIntMax, QacIntMax);
  QacZTRIntVarI* zero = model.var({0});
  QacZTRConstraintI* sep = QacMinDistance(wide, zero, 5);
  EXPECT_NE(nullptr, dynamic_cast<QacZTRMinDistanceI<false>*>(sep));
  ASSERT_TRUE(model.add(sep));
  EXPECT_FALSE(wide->isInDomain(-4));
  EXPECT_FALSE(wide->isInDomain(4));
  EXPECT_TRUE(wide->isInDomain(5));
  EXPECT_EQ(-QacIntMax, wide->getMin());

  QacZTRIntVarI* top = new (model.m()) QacDomainIntVarI(model.m(), QacIntMax - 1, QacIntMax);
  QacZTRIntVarI* small = model.var(range(0, 10));
  QacZTRConstraintI* near = QacMaxDistance(top, small, 5);
  EXPECT_NE(nullptr, dynamic_cast<QacZTRMaxDistanceI<true>*>(near));
  EXPECT_FALSE(model.add(near));
}

struct DistanceCase {
  const char* name;
  int kind;  // 0: d = |x - y|, 1: d = x - y, 2: |x - y| >= 2, 3: |x - y| <= 1
};

TEST(Distance, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    const DistanceCase cases[] = {{"absolute", 0}, {"signed", 1}, {"at least", 2}, {"at most", 3}};
    std::mt19937 rng(40);
    for (const DistanceCase& c : cases)
      for (int round = 0; round < 40; ++round) {
        Domains d = randomDomains(rng, 2, 6, 0.5);
        if (c.kind == 0) d.push_back(randomDomains(rng, 1, 6, 0.6)[0]);
        if (c.kind == 1) {
          d.push_back(randomDomains(rng, 1, 11, 0.6)[0]);
          for (long& v : d[2]) v -= 5;
        }
        Builder build = [&](Model& model, const std::vector<QacZTRIntVarI*>& v) -> QacZTRConstraintI* {
          switch (c.kind) {
            case 0: return QacDistanceCt(v[2], v[0], v[1]);
            case 1: return QacAsymmetricDistanceCt(v[2], v[0], v[1]);
            case 2: return QacMinDistance(v[0], v[1], 2);
            default: return QacMaxDistance(v[0], v[1], 1);
          }
        };
        Relation holds = [&](const std::vector<long>& a) {
          switch (c.kind) {
            case 0: return a[2] == std::labs(a[0] - a[1]);
            case 1: return a[2] == a[0] - a[1];
            case 2: return std::labs(a[0] - a[1]) >= 2;
            default: return std::labs(a[0] - a[1]) <= 1;
          }
        };
        const std::string label = std::string(c.name) + " " + std::to_string(round);
        checkAgainstRelation(d, build, holds, 0, label);
        checkPathsSound(d, build, holds, rng, 4, label);
      }
  });
}

}  // namespace
