// Float sums: the shape the builder gives, the array sum's range and
// narrowing, the sum constraint, and the typed builders.
#include <gtest/gtest.h>

#include <cfenv>
#include <random>
#include <vector>

#include "engine/core/farith/float_nodes.h"
#include "engine/core/farith/float_ops.h"
#include "engine/core/farith/float_sum.h"
#include "engine/core/base/exception.h"
#include "engine/core/manager/engine_handle.h"
#include "farith_fixture.h"

namespace {

using namespace kal_farith_test;

std::vector<QacZTRFloatExpI*> vars(FloatModel& model, long n, double lo, double hi) {
  std::vector<QacZTRFloatExpI*> out;
  for (long i = 0; i < n; ++i) out.push_back(model.var(lo, hi));
  return out;
}

QacZTRFloatExpI** storage(QacZTRManagerI* m, const std::vector<QacZTRFloatExpI*>& v) {
  auto** a = static_cast<QacZTRFloatExpI**>(m->allocate(sizeof(QacZTRFloatExpI*) * v.size()));
  for (size_t i = 0; i < v.size(); ++i) a[i] = v[i];
  return a;
}

TEST(FloatSum, ShapeBySize) {
  const struct {
    long n;
    long topClass;  // 0: an array sum
    bool handler;
    long topSize;   // summands of a top array sum
  } cases[] = {
      {29, 0, false, 29}, {30, 0, true, 30}, {31, 1, false, 0}, {60, 1, false, 0}, {900, 0, true, 30}, {901, 1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    FloatModel model;
    std::vector<QacZTRFloatExpI*> v = vars(model, c.n, 0, 1);
    QacZTRFloatExpI* s = QacSum(model.m, c.n, storage(model.m, v));
    if (c.topClass == 1) {
      EXPECT_EQ(QacZTRFloatAddI::GetClassId(), s->getClassId());
    } else {
      auto* sum = dynamic_cast<QacZTRFloatArraySumI*>(s);
      ASSERT_NE(nullptr, sum);
      EXPECT_EQ(c.handler, sum->hasEventHandler());
      EXPECT_EQ(c.topSize, sum->_activeCount);
    }
    EXPECT_TRUE(hasRange(s, 0, double(c.n)));
  }
  FloatModel model;
  EXPECT_EQ(model.m->getNullFloatConst(), QacSum(model.m, 0, nullptr));
  QacZTRFloatExpI* one = model.var(0, 1);
  EXPECT_EQ(one, QacSum(model.m, 1, &one));
}

TEST(FloatSum, FixedSummandsLeaveTheActivePart) {
  FloatModel model;
  QacZTRManagerI* m = model.m;
  std::vector<QacZTRFloatExpI*> v = {model.var(0, 2), model.var(0, 2), model.var(0, 2)};
  auto* s = new (m) QacZTRFloatArraySumI(m, 3, storage(m, v));
  EXPECT_TRUE(hasRange(s, 0, 6));
  m->pushState();
  ASSERT_TRUE(model.run([&] { v[0]->setRange(1, 1); }));
  EXPECT_TRUE(hasRange(s, 1, 5));
  EXPECT_EQ(2, s->_activeCount);
  EXPECT_EQ(1, s->_sumOfFixedMin);
  EXPECT_EQ(1, s->_sumOfFixedMax);
  m->popState();
  EXPECT_EQ(3, s->_activeCount);
  EXPECT_TRUE(hasRange(s, 0, 6));
}

TEST(FloatSum, NarrowingTheArraySum) {
  const struct {
    std::vector<std::pair<double, double>> summands;
    double a, b;
    std::vector<std::pair<double, double>> after;
  } cases[] = {
      {{{0, 10}, {0, 10}, {0, 10}}, 25, 30, {{5, 10}, {5, 10}, {5, 10}}},
      {{{0, 10}, {0, 10}, {0, 10}}, 0, 4, {{0, 4}, {0, 4}, {0, 4}}},
      {{{0, Inf}, {0, 1}, {0, 1}}, 5, 6, {{3, 6}, {0, 1}, {0, 1}}},
      {{{0, 10}, {0, 10}, {0, 10}}, 2, 28, {{0, 10}, {0, 10}, {0, 10}}},
      {{{-Inf, 0}, {0, 1}, {2, 3}}, -1, 0, {{-5, -2}, {0, 1}, {2, 3}}},
  };
  for (const auto& c : cases) {
    FloatModel model;
    QacZTRManagerI* m = model.m;
    std::vector<QacZTRFloatExpI*> v;
    for (auto [lo, hi] : c.summands) v.push_back(model.var(lo, hi));
    auto* s = new (m) QacZTRFloatArraySumI(m, long(v.size()), storage(m, v));
    ASSERT_TRUE(model.run([&] { s->setRange(c.a, c.b); }));
    for (size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(hasRange(v[i], c.after[i].first, c.after[i].second)) << i;
    EXPECT_EQ(FE_TONEAREST, fegetround());
  }
}

// Random sums over small boxes: a point of the summands keeps its place
// when the sum is narrowed around its total, in both forms.
TEST(FloatSum, NarrowingNeverRemovesASupportedPoint) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (long pushed = 0; pushed < 2; ++pushed) {
    for (int round = 0; round < 200; ++round) {
      FloatModel model;
      QacZTRManagerI* m = model.m;
      m->setUsePushedSum(pushed);
      const long n = 3 + round % 5;
      std::vector<QacZTRFloatExpI*> v;
      std::vector<double> point;
      double total = 0;
      for (long i = 0; i < n; ++i) {
        const double lo = -5 + 10 * unit(rng), hi = lo + (unit(rng) < 0.2 ? 0 : 4 * unit(rng));
        v.push_back(model.var(lo, hi));
        point.push_back(lo + (hi - lo) * unit(rng));
        total += point.back();
      }
      QacZTRFloatExpI* s = nullptr;
      ASSERT_TRUE(model.run([&] { s = QacSum(m, n, storage(m, v)); }));
      ASSERT_TRUE(s->getMin() <= total && total <= s->getMax());
      const double slack = 1e-9;
      const double a = total - slack - (unit(rng) < 0.3 ? 0 : unit(rng));
      const double b = total + slack + (unit(rng) < 0.3 ? 0 : unit(rng));
      ASSERT_TRUE(model.run([&] { s->setRange(a, b); })) << pushed << " " << round;
      for (long i = 0; i < n; ++i)
        EXPECT_TRUE(v[i]->getMin() <= point[i] && point[i] <= v[i]->getMax()) << pushed << " " << round << " " << i;
      // A second narrowing on a summand then still leaves the sum holding the total.
      ASSERT_TRUE(model.run([&] { v[0]->setRange(point[0], point[0]); }));
      EXPECT_TRUE(s->getMin() <= total + slack && total - slack <= s->getMax());
    }
  }
}

TEST(FloatSum, PushedSumIsAVariableWithAConstraint) {
  FloatModel model;
  QacZTRManagerI* m = model.m;
  m->setUsePushedSum(1);
  std::vector<QacZTRFloatExpI*> v = vars(model, 3, 0, 1);
  const long before = m->getNumberOfConstraints();
  QacZTRFloatExpI* s = QacSum(m, 3, storage(m, v));
  EXPECT_TRUE(s->hasEventHandler());
  EXPECT_TRUE(hasRange(s, 0, 3));
  EXPECT_EQ(before + 1, m->getNumberOfConstraints());
  ASSERT_TRUE(model.run([&] { v[1]->setRange(0.5, 1); }));
  EXPECT_TRUE(hasRange(s, 0.5, 3));
  ASSERT_TRUE(model.run([&] { s->setRange(2.75, 3); }));
  for (QacZTRFloatExpI* e : v) EXPECT_GE(e->getMin(), 0.75 - 1e-9);
  EXPECT_FALSE(model.run([&] { v[0]->setRange(0, 0.5); }));
}

TEST(FloatSum, TypedBuilders) {
  FloatModel model;
  QacZTRManagerI* m = model.m;
  QacCPEngine engine(&model.engine);
  QacZTRFloatVarArray x;
  x._ctor(engine, 4, 0, 1);
  QacZTRFloatArray c;
  const double coefficients[] = {2, 0, -1, -3};
  c._ctor(engine, 4, coefficients);
  QacZTRFloatExp p = QacScalProd(x, c);
  EXPECT_EQ(QacZTRFloatSubI::GetClassId(), p->getClassId());
  EXPECT_TRUE(hasRange(p.getImpl(), -4, 2));
  QacZTRFloatArray zeros;
  zeros._ctor(engine, 4, 0.0);
  QacZTRFloatExp none = QacScalProd(x, zeros);
  EXPECT_TRUE(hasRange(none.getImpl(), 0, 0));
  QacZTRFloatArray three;
  three._ctor(engine, 3, 1.0);
  EXPECT_THROW(QacScalProd(x, three), QacException);
  EXPECT_TRUE(hasRange(QacSum(x).getImpl(), 0, 4));
  QacZTRFloatVarArray empty;
  empty._ctor(engine, 0);
  EXPECT_EQ(m->getNullFloatConst(), QacSum(empty).getImpl());
  const double tenths[] = {0.1, 0.2, 0.3};
  QacZTRFloatArray t;
  t._ctor(engine, 3, tenths);
  fesetround(FE_UPWARD);
  const double sum = QacSum(t);
  EXPECT_EQ(FE_UPWARD, fegetround());
  fesetround(FE_TONEAREST);
  EXPECT_EQ(0.1 + 0.2 + 0.3, sum);
  EXPECT_EQ(0.1 * 0.1 + 0.2 * 0.2 + 0.3 * 0.3, QacScalProd(t, t));
  EXPECT_THROW(QacScalProd(t, c), QacException);
  QacZTRFloatVarArray y;
  y._ctor(engine, 3, 1, 2);
  QacZTRFloatVarArray z;
  z._ctor(engine, 3, -1, 1);
  EXPECT_TRUE(hasRange(QacScalProd(y, z).getImpl(), -6, 6));
  QacZTRFloatVarArray two;
  two._ctor(engine, 2, 0, 1);
  EXPECT_THROW(QacScalProd(y, two), QacException);
}

}  // namespace
