// The float arithmetic nodes: their ranges and the operand ranges left by a
// narrowing on worked cases, and on random small boxes that no point
// satisfying the relation is ever removed.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <tuple>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/farith/float_nodes.h"
#include "engine/core/farith/float_ops.h"
#include "engine/core/base/exception.h"
#include "farith_fixture.h"

namespace {

using namespace kal_farith_test;
using Build = std::function<QacZTRFloatExpI*(QacZTRFloatExpI*, QacZTRFloatExpI*)>;

struct Op {
  const char* name;
  Build build;
  std::function<std::optional<double>(double, double)> f;
};

const Op ops[] = {
    {"x+y", [](auto x, auto y) { return QacAdd(x, y); }, [](double a, double b) { return a + b; }},
    {"x-y", [](auto x, auto y) { return QacSub(x, y); }, [](double a, double b) { return a - b; }},
    {"-x", [](auto x, auto) { return QacSub(x); }, [](double a, double) { return -a; }},
    {"x+c", [](auto x, auto) { return QacAdd(x, 0.3); }, [](double a, double) { return a + 0.3; }},
    {"c-x", [](auto x, auto) { return QacSub(1.7, x); }, [](double a, double) { return 1.7 - a; }},
    {"x*y", [](auto x, auto y) { return QacMul(x, y); }, [](double a, double b) { return a * b; }},
    {"x/y", [](auto x, auto y) { return QacDiv(x, y); },
     [](double a, double b) -> std::optional<double> {
       if (b == 0) return std::nullopt;
       return a / b;
     }},
    {"c/x", [](auto x, auto) { return QacDiv(-2.5, x); },
     [](double a, double) -> std::optional<double> {
       if (a == 0) return std::nullopt;
       return -2.5 / a;
     }},
    {"|x|", [](auto x, auto) { return new (x->_manager) QacZTRFloatAbsI(x); },
     [](double a, double) { return std::fabs(a); }},
    {"x^2", [](auto x, auto) { return QacSquare(x); }, [](double a, double) { return a * a; }},
    {"max(x,c)", [](auto x, auto) { return new (x->_manager) QacZTRFloatCstMaxI(x, 0.5); },
     [](double a, double) { return std::fmax(a, 0.5); }},
    {"min(x,c)", [](auto x, auto) { return new (x->_manager) QacZTRFloatCstMinI(x, -0.5); },
     [](double a, double) { return std::fmin(a, -0.5); }},
    {"max(x,y)", [](auto x, auto y) { return new (x->_manager) QacZTRFloatMaxI(x, y); },
     [](double a, double b) { return std::fmax(a, b); }},
    {"min(x,y)", [](auto x, auto y) { return new (x->_manager) QacZTRFloatMinI(x, y); },
     [](double a, double b) { return std::fmin(a, b); }},
    {"x^3", [](auto x, auto) { return QacZTRPower(x, 3L); }, [](double a, double) { return a * a * a; }},
    {"x^4", [](auto x, auto) { return QacZTRPower(x, 4L); }, [](double a, double) { return a * a * a * a; }},
    {"x^2.5", [](auto x, auto) { return QacZTRPower(x, 2.5); },
     [](double a, double) -> std::optional<double> {
       if (a < 0) return std::nullopt;
       return std::pow(a, 2.5);
     }},
    {"exp", [](auto x, auto) { return QacZTRExponent(QacZTRFloatExp(x)).getImpl(); },
     [](double a, double) { return std::exp(a); }},
    {"log", [](auto x, auto) { return QacZTRLog(QacZTRFloatExp(x)).getImpl(); },
     [](double a, double) -> std::optional<double> {
       if (a <= 0) return std::nullopt;
       return std::log(a);
     }},
};

const Op& op(const std::string& name) {
  for (const Op& o : ops)
    if (name == o.name) return o;
  throw std::invalid_argument(name);
}

struct Box {
  double lo, hi;
};

// One worked case: the node over x and y, its range, then the operands
// after imposing [lo, hi] (fails when failed).
struct Case {
  const char* op;
  Box x, y;
  Box range;
  Box imposed;
  Box xAfter, yAfter;
  bool fails = false;
};

TEST(FloatNodes, WorkedCases) {
  const Box all{-Inf, Inf};
  const Case cases[] = {
      {"x+y", {1, 2}, {3, 5}, {4, 7}, {4, 5}, {1, 2}, {3, 4}},
      {"x-y", {0, 10}, {0, 10}, {-10, 10}, {9, 9}, {9, 10}, {0, 1}},
      {"-x", {-Inf, 3}, all, {-3, Inf}, {0, 1}, {-1, 0}, all},
      {"x*y", {-2, 3}, {-5, 4}, {-15, 12}, all, {-2, 3}, {-5, 4}},
      {"x*y", {0, 0}, all, {0, 0}, {-1, 1}, {0, 0}, all},
      {"x*y", {0, 5}, {-Inf, 0}, {-Inf, 0}, all, {0, 5}, {-Inf, 0}},
      {"x*y", {-10, 10}, {2, 4}, {-40, 40}, {1, 8}, {0.25, 4}, {2, 4}},
      {"x*y", {0, 10}, {0, 10}, {0, 100}, {5, 10}, {0.5, 10}, {0.5, 10}},
      {"x*y", {0, 10}, {0, 10}, {0, 100}, {0, 0}, {0, 10}, {0, 10}},
      {"x*y", {1, 2}, {-1, 1}, {-2, 2}, {0, 0}, {1, 2}, {0, 0}},
      {"x*y", {0, 0}, {1, 2}, {0, 0}, {1, 2}, {0, 0}, {1, 2}, true},
      {"x/y", {1, 2}, {0, 4}, {0.25, Inf}, all, {1, 2}, {0, 4}},
      {"x/y", {1, 2}, {-4, 0}, {-Inf, -0.25}, all, {1, 2}, {-4, 0}},
      {"x/y", {-1, 2}, {0, 4}, all, all, {-1, 2}, {0, 4}},
      {"x/y", {1, 2}, {-1, 1}, all, all, {1, 2}, {-1, 1}},
      {"x/y", {1, 2}, {-4, -2}, {-1, -0.25}, all, {1, 2}, {-4, -2}},
      {"x/y", {1, 2}, {-4, 4}, all, {1, 2}, {1, 2}, {0.5, 2}},
      {"x/y", {1, 2}, {-0.5, 4}, all, {-1, 1}, {1, 2}, {1, 4}},
      {"x/y", {1, 2}, {0, 0}, all, all, {1, 2}, {0, 0}, true},
      {"c/x", {1, 10}, all, {-2.5, -0.25}, {-2.5, -0.5}, {1, 5}, all},
      {"c/x", {-1, 1}, all, all, {0, 0}, {-1, 1}, all, true},
      {"|x|", {-3, 5}, all, {0, 5}, {4, 5}, {4, 5}, all},
      {"|x|", {-5, 3}, all, {0, 5}, {4, 5}, {-5, -4}, all},
      {"|x|", {-3, 5}, all, {0, 5}, {-2, -1}, {-3, 5}, all, true},
      {"x^2", {-3, 2}, all, {0, 9}, all, {-3, 2}, all},
      {"x^2", {-3, -2}, all, {4, 9}, all, {-3, -2}, all},
      {"x^2", {-1, 5}, all, {0, 25}, {4, 9}, {2, 3}, all},
      {"max(x,c)", {-1, 2}, all, {0.5, 2}, {0, 0.25}, {-1, 2}, all, true},
      {"max(x,c)", {-1, 2}, all, {0.5, 2}, {1, 1.5}, {1, 1.5}, all},
      {"max(x,c)", {-1, 2}, all, {0.5, 2}, {-Inf, 0.5}, {-1, 0.5}, all},
      {"min(x,c)", {-1, 2}, all, {-1, -0.5}, {-1, -0.75}, {-1, -0.75}, all},
      {"max(x,y)", {0, 2}, {0, 10}, {0, 10}, {3, 4}, {0, 2}, {3, 4}},
      {"max(x,y)", {0, 5}, {0, 10}, {0, 10}, {-Inf, 4}, {0, 4}, {0, 4}},
      {"min(x,y)", {0, 2}, {3, 10}, {0, 2}, {1, 4}, {1, 2}, {3, 10}},
      {"x^3", {-2, 3}, all, {-8, 27}, {-8, 27}, {-2, 3}, all},
      {"x^3", {-2, 3}, all, {-8, 27}, {-1, 8}, {-1, 2}, all},
      {"x^4", {-2, 3}, all, {0, 81}, all, {-2, 3}, all},
      {"x^4", {-1, 5}, all, {0, 625}, {16, 81}, {2, 3}, all},
      {"x^4", {-1, 5}, all, {0, 625}, {-2, -1}, {-1, 5}, all, true},
      {"x^2.5", {-3, 4}, all, {0, 32}, {-5, 32}, {0, 4}, all},
      {"x^2.5", {-3, 4}, all, {0, 32}, {-5, -1}, {0, 4}, all, true},
      {"exp", {0, 0}, all, {1, 1}, all, {0, 0}, all},
      {"exp", {-1, 5}, all, {std::exp(-1.0), std::exp(5.0)}, {1, std::exp(2.0)}, {0, 2}, all},
      {"log", {1, 1}, all, {0, 0}, all, {1, 1}, all},
      {"log", {0, std::exp(1.0)}, all, {-Inf, 1}, {0, 1}, {1, std::exp(1.0)}, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    FloatModel model;
    QacZTRFloatExpI* x = model.var(c.x.lo, c.x.hi);
    QacZTRFloatExpI* y = model.var(c.y.lo, c.y.hi);
    QacZTRFloatExpI* z = op(c.op).build(x, y);
    EXPECT_TRUE(hasRange(z, c.range.lo, c.range.hi));
    EXPECT_EQ(!c.fails, model.run([&] { z->setRange(c.imposed.lo, c.imposed.hi); }));
    if (c.fails) continue;
    EXPECT_TRUE(hasRange(x, c.xAfter.lo, c.xAfter.hi));
    EXPECT_TRUE(hasRange(y, c.yAfter.lo, c.yAfter.hi));
    EXPECT_EQ(FE_TONEAREST, fegetround());
  }
}

TEST(FloatNodes, InexactBoundsAreWidenedOutward) {
  FloatModel model;
  QacZTRFloatExpI* z = QacAdd(model.var(0.1, 0.1), model.var(0.2, 0.2));
  const double nearest = 0.1 + 0.2;
  EXPECT_LT(z->getMin(), z->getMax());
  EXPECT_EQ(std::nextafter(z->getMin(), Inf), z->getMax());
  EXPECT_TRUE(z->getMin() <= nearest && nearest <= z->getMax());
  // Under a caller's upward mode the mode is given back.
  fesetround(FE_UPWARD);
  QacZTRFloatExpI* q = QacDiv(model.var(1, 1), model.var(3, 3));
  EXPECT_LT(q->getMin(), q->getMax());
  EXPECT_EQ(FE_UPWARD, fegetround());
  fesetround(FE_TONEAREST);
}

TEST(FloatNodes, UndefinedQuotientRefusesEveryRange) {
  FloatModel model;
  QacZTRFloatExpI* z = QacDiv(model.var(1, 2), model.var(0, 0));
  EXPECT_EQ(-Inf, z->getMin());
  EXPECT_EQ(Inf, z->getMax());
  EXPECT_TRUE(z->isUndefined());
  EXPECT_FALSE(model.run([&] { z->setRange(-Inf, Inf); }));
  // A maximum whose other operand cannot be the maximum fails on it too.
  QacZTRFloatExpI* w = new (model.m) QacZTRFloatMaxI(z, model.var(5, 6));
  EXPECT_FALSE(model.run([&] { w->setRange(5, 6); }));
  QacZTRFloatExpI* c = QacDiv(3.0, model.var(0, 0));
  EXPECT_EQ(Inf, c->getMax());
  EXPECT_TRUE(c->isUndefined());
  // Of an operand wholly negative, a real power and a logarithm are undefined.
  QacZTRFloatExpI* p = QacZTRPower(model.var(-3, -1), 2.5);
  EXPECT_EQ(Inf, p->getMax());
  EXPECT_TRUE(p->isUndefined());
  QacZTRFloatExpI* l = QacZTRLog(QacZTRFloatExp(model.var(-2, 0))).getImpl();
  EXPECT_EQ(Inf, l->getMax());
  EXPECT_FALSE(model.run([&] { l->setRange(-Inf, Inf); }));
}

// Random boxes: sampled points of the operands give values inside the
// node's range, and imposing a range around such a value keeps the point.
TEST(FloatNodes, NarrowingNeverRemovesASupportedPoint) {
  std::mt19937 rng(20261218);
  const double ends[] = {-4, -2.5, -1, -0.5, 0, 0, 0.5, 1, 3, 7};
  std::uniform_int_distribution<int> pickEnd(0, 9);
  std::uniform_real_distribution<double> unit(0, 1);
  for (const Op& o : ops) {
    SCOPED_TRACE(o.name);
    for (int round = 0; round < 300; ++round) {
      double a = ends[pickEnd(rng)], b = ends[pickEnd(rng)], c = ends[pickEnd(rng)], d = ends[pickEnd(rng)];
      if (a > b) std::swap(a, b);
      if (c > d) std::swap(c, d);
      // Points at the ends as often as inside.
      auto sample = [&](double lo, double hi) {
        const double t = unit(rng);
        return t < 0.25 ? lo : t > 0.75 ? hi : lo + (hi - lo) * unit(rng);
      };
      const double px = sample(a, b), py = sample(c, d);
      const std::optional<double> pz = o.f(px, py);
      if (!pz || std::isnan(*pz)) continue;
      FloatModel model;
      QacZTRFloatExpI* x = model.var(a, b);
      QacZTRFloatExpI* y = model.var(c, d);
      QacZTRFloatExpI* z = o.build(x, y);
      ASSERT_LE(z->getMin(), *pz) << a << " " << b << " " << c << " " << d << " at " << px << " " << py;
      ASSERT_GE(z->getMax(), *pz) << a << " " << b << " " << c << " " << d << " at " << px << " " << py;
      // A margin over the rounding of the sampled value itself.
      const double slack = 1e-9 * std::fmax(1.0, std::fabs(*pz));
      const double lo = *pz - slack - (unit(rng) < 0.3 ? 0 : 3 * unit(rng));
      const double hi = *pz + slack + (unit(rng) < 0.3 ? 0 : 3 * unit(rng));
      ASSERT_TRUE(model.run([&] { z->setRange(lo, hi); }))
          << a << " " << b << " " << c << " " << d << " at " << px << " " << py << " into " << lo << " " << hi;
      EXPECT_TRUE(x->getMin() <= px && px <= x->getMax()) << a << " " << b << " " << c << " " << d << " at " << px;
      EXPECT_TRUE(y->getMin() <= py && py <= y->getMax()) << a << " " << b << " " << c << " " << d << " at " << py;
      ASSERT_EQ(FE_TONEAREST, fegetround());
    }
  }
}

TEST(FloatNodes, OffsetWithADomainNarrowsBothWays) {
  FloatModel model;
  QacZTRFloatExpI* x = model.var(1, 3);
  QacZTRFloatExp y = 10.0 - QacZTRFloatExp(x);
  ASSERT_EQ(QacZTRCstFloatSubI::GetClassId(), y->getClassId());
  ASSERT_TRUE(model.run([&] { y->createEventHandler(); }));
  ASSERT_TRUE(y->hasEventHandler());
  const long constraints = model.m->getNumberOfConstraints();
  ASSERT_TRUE(model.run([&] { y->createEventHandler(); }));
  EXPECT_EQ(constraints, model.m->getNumberOfConstraints());
  ASSERT_TRUE(model.run([&] { y->setRange(8, 8.5); }));
  EXPECT_TRUE(hasRange(x, 1.5, 2));
  ASSERT_TRUE(model.run([&] { x->setRange(2, 2); }));
  EXPECT_TRUE(hasRange(y.getImpl(), 8, 8));
  QacZTRFloatExpI* u = model.var(0, 4);
  QacZTRFloatExp v = QacZTRFloatExp(u) - 1.0;
  ASSERT_TRUE(model.run([&] { v->createEventHandler(); }));
  ASSERT_TRUE(model.run([&] { u->setRange(2, 3); }));
  EXPECT_TRUE(hasRange(v.getImpl(), 1, 2));
}

TEST(FloatNodes, PowerBuildersAndScalars) {
  FloatModel model;
  QacZTRFloatExpI* x = model.var(-1, 2);
  QacZTRFloatExpI* zero = QacZTRPower(x, 0L);
  EXPECT_TRUE(zero->hasEventHandler());
  EXPECT_TRUE(hasRange(zero, 1, 1));
  EXPECT_EQ(x, QacZTRPower(x, 1.0));
  EXPECT_EQ(QacZTRFloatSquareI::GetClassId(), QacZTRPower(x, 2L)->getClassId());
  QacZTRFloatExpI* inverse = QacZTRPower(x, -2L);
  EXPECT_EQ(QacZTRCstFloatDivI::GetClassId(), inverse->getClassId());
  QacZTRFloatExp two = QacZTRPower(2.0, QacZTRFloatExp(model.var(0, 3)));
  EXPECT_LE(two->getMin(), 1);
  EXPECT_GE(two->getMax(), 8);
  EXPECT_TRUE(hasRange(two.getImpl(), 1, 8));
  EXPECT_FALSE(model.run([&] { QacZTRPower(-2.0, QacZTRFloatExp(model.var(0, 3))); }));
  const double aboveMinNormal = 2.225073858507202e-308;
  for (auto [mode, low, high] : {std::tuple{FE_TONEAREST, 0.0, Inf}, std::tuple{FE_DOWNWARD, 0.0, DBL_MAX},
                                 std::tuple{FE_UPWARD, aboveMinNormal, Inf}}) {
    fesetround(mode);
    EXPECT_EQ(low, QacZTRExponent(-800.0)) << mode;
    EXPECT_EQ(high, QacZTRExponent(710.0)) << mode;
    EXPECT_EQ(mode, fegetround());
    fesetround(FE_TONEAREST);
  }
  EXPECT_EQ(-Inf, QacZTRLog(0.0));
  EXPECT_EQ(Inf, QacZTRLog(Inf));
}

TEST(FloatNodes, OperatorsFold) {
  FloatModel model;
  QacZTRManagerI* m = model.m;
  QacZTRFloatExp x = model.var(-1, 1), y = model.var(2, 3);
  QacZTRFloatExp zero = m->getNullFloatConst();
  EXPECT_EQ(zero.getImpl(), (x - x).getImpl());
  EXPECT_EQ(y.getImpl(), (zero + y).getImpl());
  EXPECT_EQ(QacZTRFloatOppI::GetClassId(), (zero - y)->getClassId());
  EXPECT_EQ(zero.getImpl(), (-zero).getImpl());
  EXPECT_EQ(QacZTRFloatAddI::GetClassId(), QacAdd(x.getImpl(), x.getImpl())->getClassId());
  EXPECT_NE(QacZTRFloatAddI::GetClassId(), (x + x)->getClassId());
  EXPECT_TRUE(hasRange((x + x).getImpl(), -2, 2));
  EXPECT_EQ(x.getImpl(), (x + 0.0).getImpl());
  EXPECT_EQ(QacZTRFloatCstAddI::GetClassId(), QacAdd(x.getImpl(), 0.0)->getClassId());
  EXPECT_EQ(QacZTRFloatOppI::GetClassId(), (0.0 - x)->getClassId());
  EXPECT_EQ(QacZTRCstFloatSubI::GetClassId(), QacSub(0.0, x.getImpl())->getClassId());
  EXPECT_EQ(QacZTRFloatAddI::GetClassId(), QacAdd(x.getImpl(), Inf)->getClassId());
  EXPECT_EQ(QacZTRFloatSquareI::GetClassId(), (x * x)->getClassId());
  EXPECT_EQ(zero.getImpl(), (zero * y).getImpl());
  EXPECT_EQ(QacZTRFloatMulI::GetClassId(), (x * y)->getClassId());
  QacZTRFloatExp q = x / x;
  EXPECT_TRUE(q->hasEventHandler());
  EXPECT_TRUE(hasRange(q.getImpl(), 1, 1));
  QacZTRFloatExp r = 0.0 / y;
  EXPECT_TRUE(hasRange(r.getImpl(), 0, 0));
  EXPECT_TRUE(r->hasEventHandler());
  EXPECT_EQ(QacZTRCstFloatDivI::GetClassId(), (0.0 / x)->getClassId());
  QacZTRFloatExp pos = model.var(2, 5);
  EXPECT_EQ(pos.getImpl(), QacZTRAbs(pos).getImpl());
  QacZTRFloatExp neg = model.var(-5, -2);
  EXPECT_TRUE(hasRange(QacZTRAbs(neg).getImpl(), 2, 5));
  EXPECT_EQ(QacZTRFloatAbsI::GetClassId(), QacZTRAbs(x)->getClassId());
}

TEST(FloatNodes, DisplayAndDerivatives) {
  FloatModel model;
  QacZTRFloatExpI* x = model.var(1, 2);
  QacZTRFloatExpI* y = model.var(3, 4);
  x->setName("x");
  y->setName("y");
  auto text = [](const QacZTRFloatExpI* e) {
    std::ostringstream out;
    e->display(out);
    return out.str();
  };
  EXPECT_EQ("(" + text(x) + " + " + text(y) + ")", text(QacAdd(x, y)));
  EXPECT_EQ("( - " + text(x) + ")", text(QacSub(x)));
  EXPECT_EQ("(-2 + " + text(x) + ")", text((QacZTRFloatExp(x) - 2.0).getImpl()));
  EXPECT_EQ("(2 / " + text(x) + ")", text(QacDiv(2.0, x)));
  EXPECT_EQ("QacMax(" + text(x) + ", " + text(y) + ")", text(new (model.m) QacZTRFloatMaxI(x, y)));
  EXPECT_EQ("QacSquare(" + text(x) + ")", text(QacSquare(x)));
  // d(x*y)/dx = 1*y; d(x - y)/dy = -(1); a constant has none.
  QacZTRFloatExpI* dxy = QacMul(x, y)->getDerivative(x);
  ASSERT_NE(nullptr, dxy);
  EXPECT_TRUE(hasRange(dxy, 3, 4));
  QacZTRFloatExpI* dsub = QacSub(x, y)->getDerivative(y);
  ASSERT_NE(nullptr, dsub);
  EXPECT_TRUE(hasRange(dsub, -1, -1));
  EXPECT_EQ(nullptr, QacAdd(x, 3.0)->getDerivative(y));
  QacZTRFloatExpI* dsq = QacSquare(x)->getDerivative(x);
  ASSERT_NE(nullptr, dsq);
  EXPECT_TRUE(hasRange(dsq, 2, 4));
}

}  // namespace

namespace {

std::vector<QacZTRFloatExpI*> elements(FloatModel& model, std::vector<std::pair<double, double>> ranges) {
  std::vector<QacZTRFloatExpI*> out;
  for (auto [lo, hi] : ranges) out.push_back(model.var(lo, hi));
  return out;
}

TEST(FloatArrayExtremes, TreeShapes) {
  const struct {
    long n;
    long topClass;
    bool handler;
  } cases[] = {{1, 0, true},
               {2, QacZTRFloatMaxI::GetClassId(), false},
               {19, 1, false},
               {20, 1, true},
               {21, QacZTRFloatMaxI::GetClassId(), false},
               {400, 1, true},
               {401, QacZTRFloatMaxI::GetClassId(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    FloatModel model;
    std::vector<QacZTRFloatExpI*> e;
    for (long i = 0; i < c.n; ++i) e.push_back(model.var(0, double(i)));
    QacZTRFloatExpI* top = QacZTRMax(model.m, c.n, e.data());
    if (c.n == 1) {
      EXPECT_EQ(e[0], top);
      continue;
    }
    if (c.topClass == 1) EXPECT_NE(nullptr, dynamic_cast<QacZTRArrayFloatMax*>(top));
    else EXPECT_EQ(c.topClass, top->getClassId());
    EXPECT_EQ(c.handler, top->hasEventHandler());
    EXPECT_TRUE(hasRange(top, 0, double(c.n - 1)));
    QacZTRFloatExpI* bottom = QacZTRMin(model.m, c.n, e.data());
    EXPECT_TRUE(hasRange(bottom, 0, 0));
  }
}

TEST(FloatArrayExtremes, Narrowing) {
  {
    FloatModel model;
    auto e = elements(model, {{0, 2}, {0, 10}, {0, 3}});
    QacZTRFloatExpI* mx = QacZTRMax(model.m, 3, e.data());
    ASSERT_TRUE(model.run([&] { mx->setRange(5, Inf); }));
    EXPECT_TRUE(hasRange(e[0], 0, 2));
    EXPECT_TRUE(hasRange(e[1], 5, 10));
    EXPECT_TRUE(hasRange(e[2], 0, 3));
    ASSERT_TRUE(model.run([&] { mx->setRange(-Inf, 6); }));
    EXPECT_TRUE(hasRange(e[1], 5, 6));
  }
  {
    FloatModel model;
    auto e = elements(model, {{0, 2}, {0, 10}, {0, 3}});
    QacZTRFloatExpI* mx = QacZTRMax(model.m, 3, e.data());
    ASSERT_TRUE(model.run([&] { mx->setRange(-Inf, 4); }));
    for (QacZTRFloatExpI* x : e) EXPECT_LE(x->getMax(), 4);
    QacZTRFloatExpI* mn = QacZTRMin(model.m, 3, e.data());
    ASSERT_TRUE(model.run([&] { mn->setRange(1, Inf); }));
    for (QacZTRFloatExpI* x : e) EXPECT_GE(x->getMin(), 1);
    EXPECT_FALSE(model.run([&] { mn->setRange(5, 6); }));
  }
  {
    // An undefined element: the minimum ignores it, the maximum fails.
    FloatModel model;
    QacZTRFloatExpI* undefined = QacDiv(model.var(1, 2), model.var(0, 0));
    QacZTRFloatExpI* e[] = {model.var(1, 3), undefined, model.var(2, 5)};
    QacZTRFloatExpI* mn = new (model.m) QacZTRArrayFloatMin(model.m, 3, e);
    EXPECT_TRUE(hasRange(mn, -Inf, 3));
    QacZTRFloatExpI* mx = new (model.m) QacZTRArrayFloatMax(model.m, 3, e);
    EXPECT_FALSE(model.run([&] { mx->getMin(); }));
  }
}

TEST(FloatArrayExtremes, ConstantArraysAndEmptyOnes) {
  FloatModel model;
  QacCPEngine engine(&model.engine);
  QacZTRFloatArray a;
  const double values[] = {3, 7, 7, 2};
  a._ctor(engine, 4, values);
  EXPECT_EQ(7, QacZTRMax(a));
  EXPECT_EQ(2, QacZTRMin(a));
  QacZTRFloatArray empty;
  empty._ctor(engine, 0, 0.0);
  try {
    QacZTRMin(empty);
    FAIL() << "no error";
  } catch (const QacException& e) {
    EXPECT_NE(std::string::npos, std::string(e.getMessage()).find("called with null array size"));
    EXPECT_NE(std::string::npos, std::string(e.getMessage()).find("QacMin(QacFloatArray)"));
  }
  QacZTRFloatVarArray none;
  none._ctor(engine, 0);
  EXPECT_THROW(QacZTRMax(none), QacException);
  QacZTRFloatVarArray two;
  two._ctor(engine, 2, -1, 4);
  EXPECT_TRUE(hasRange(QacZTRMax(two).getImpl(), -1, 4));
}

}  // namespace
