// result = array[index] over doubles: the class each size gets, worked
// cases, and both classes against brute force on random instances.
#include "engine/core/element/float_element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/core/manager/engine_handle.h"
#include "engine/core/vars/domain_var.h"
#include "farith_fixture.h"

namespace {

using namespace kal_farith_test;

struct ElementModel : FloatModel {
  QacZTRFloatArray array(const std::vector<double>& values) {
    QacZTRFloatArray a;
    a._ctor(QacCPEngine(&engine), long(values.size()), values.data());
    return a;
  }
  QacZTRIntVarI* index(const std::vector<long>& values) {
    return new (m) QacDomainIntVarI(m, long(values.size()), values.data());
  }
};

std::vector<long> domainOf(const QacZTRIntVarI* x) {
  std::vector<long> out;
  for (long v = x->getMin();;) {
    out.push_back(v);
    const long next = x->getNextHigher(v);
    if (next == v) return out;
    v = next;
  }
}

// The flag is read once at start-up; the tests set it around each use.
struct ForceSimple {
  bool saved = ForceSimpleFloatElement;
  explicit ForceSimple(bool on) { ForceSimpleFloatElement = on; }
  ~ForceSimple() { ForceSimpleFloatElement = saved; }
};

TEST(FloatElement, SizeAndFlagChooseTheClass) {
  for (bool force : {false, true}) {
    ForceSimple flag(force);
    ElementModel model;
    QacZTRFloatVar r(model.var(0, 100));
    QacZTRIntVar i(model.index({0, 1, 2, 3, 4, 5, 6}));
    QacZTRConstraintI* six = QacElementEqInternal(r, model.array({1, 2, 3, 4, 5, 6}), i, nullptr);
    QacZTRConstraintI* seven = QacElementEqInternal(r, model.array({1, 2, 3, 4, 5, 6, 7}), i, nullptr);
    EXPECT_NE(nullptr, dynamic_cast<QacStaticFltElementEqI*>(six));
    EXPECT_EQ(nullptr, dynamic_cast<QacFltElementEqI*>(six));
    EXPECT_EQ(!force, dynamic_cast<QacFltElementEqI*>(seven) != nullptr);
  }
}

TEST(FloatElement, FixedResultIsAMembership) {
  ElementModel model;
  QacZTRIntVar i(model.index({0, 1, 2, 3}));
  QacZTRFloatVar r(model.var(2.5, 2.5));
  ASSERT_TRUE(model.run([&] { model.m->add(QacElementEqInternal(r, model.array({2.5, 1, 2.5, 3}), i, "x")); }));
  EXPECT_EQ((std::vector<long>{0, 2}), domainOf(i.getVarImpl()));
  ElementModel other;
  QacZTRIntVar j(other.index({0, 1}));
  EXPECT_FALSE(other.run([&] { other.m->add(QacElementEqInternal(2.0, other.array({1, 3}), j, nullptr)); }));
}

TEST(FloatElement, WorkedCases) {
  {
    ElementModel model;
    QacZTRFloatExpI* r = model.var(2, 10);
    QacZTRIntVarI* i = model.index({0, 1, 2});
    ASSERT_TRUE(model.run([&] { model.m->add(QacElementEqInternal(r, model.array({1, 5, 3}), i, nullptr)); }));
    EXPECT_EQ((std::vector<long>{1, 2}), domainOf(i));
    EXPECT_TRUE(hasRange(r, 3, 5));
  }
  {
    ElementModel model;
    QacZTRFloatExpI* r = model.var(2, 10);
    QacZTRIntVarI* i = model.index({0, 1, 2});
    ASSERT_TRUE(model.run(
        [&] { model.m->add(QacElementEqInternal(r, model.array({1, 5, 3, 20, 30, 40, 50}), i, nullptr)); }));
    EXPECT_TRUE(hasRange(r, 3, 5));
    // Position 0 has not been passed by a support.
    EXPECT_EQ((std::vector<long>{0, 1, 2}), domainOf(i));
    EXPECT_FALSE(model.run([&] { i->setValue(0); }));
  }
  {
    // Raising the minimum walks the support up past the values below it.
    ElementModel model;
    QacZTRFloatExpI* r = model.var(0, 100);
    QacZTRIntVarI* i = model.index({0, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(model.run(
        [&] { model.m->add(QacElementEqInternal(r, model.array({4, 1, 7, 2, 9, 3, 8}), i, nullptr)); }));
    EXPECT_TRUE(hasRange(r, 1, 9));
    ASSERT_TRUE(model.run([&] { r->setRange(3.5, 100); }));
    EXPECT_TRUE(hasRange(r, 4, 9));
    EXPECT_EQ((std::vector<long>{0, 2, 4, 6}), domainOf(i));
    EXPECT_FALSE(model.run([&] { r->setRange(9.5, 100); }));
  }
}

// Random arrays, index domains and result ranges; every class must leave
// exactly the supported positions (the scanning class) or at least them,
// and the result's range must be the span of the supported values.
TEST(FloatElement, AgainstBruteForce) {
  std::mt19937 rng(1812);
  std::uniform_int_distribution<int> value(0, 12);
  for (int force = 0; force < 2; ++force) {
    ForceSimple flag(force != 0);
    for (int round = 0; round < 400; ++round) {
      const long n = 3 + round % 9;  // 3 .. 11: both sides of 7
      std::vector<double> a;
      for (long p = 0; p < n; ++p) a.push_back(value(rng) * 0.5);
      std::vector<long> dom;
      for (long p = -1; p <= n; ++p)
        if (rng() % 3) dom.push_back(p);
      if (dom.empty()) dom.push_back(0);
      double lo = value(rng) * 0.5 - 0.25, hi = value(rng) * 0.5 + 0.25;
      if (lo > hi) std::swap(lo, hi);
      ElementModel model;
      QacZTRFloatExpI* r = model.var(lo, hi);
      QacZTRIntVarI* i = model.index(dom);
      auto supported = [&](double rlo, double rhi, const std::vector<long>& d) {
        std::set<long> s;
        for (long p : d)
          if (p >= 0 && p < n && rlo <= a[p] && a[p] <= rhi) s.insert(p);
        return s;
      };
      auto check = [&](bool ok, const std::set<long>& expected, bool exact) {
        ASSERT_EQ(!expected.empty(), ok) << round;
        if (!ok) return;
        const std::vector<long> d = domainOf(i);
        for (long p : expected) EXPECT_TRUE(std::find(d.begin(), d.end(), p) != d.end()) << round << " " << p;
        if (exact) EXPECT_EQ(std::vector<long>(expected.begin(), expected.end()), d) << round;
        double mn = Inf, mx = -Inf;
        for (long p : expected) mn = std::min(mn, a[p]), mx = std::max(mx, a[p]);
        EXPECT_EQ(mn, r->getMin()) << round;
        EXPECT_EQ(mx, r->getMax()) << round;
      };
      const bool scanning = n < 7 || force;
      std::set<long> expected = supported(lo, hi, dom);
      const bool ok = model.run([&] { model.m->add(QacElementEqInternal(QacZTRFloatVar(r), model.array(a), i, nullptr)); });
      check(ok, expected, scanning);
      if (!ok || ::testing::Test::HasFailure()) continue;
      // A later narrowing of the result, then the removal of one position.
      const double mid = (r->getMin() + r->getMax()) / 2;
      const double nlo = rng() % 2 ? r->getMin() : mid, nhi = rng() % 2 ? r->getMax() : mid + 0.5;
      const std::vector<long> d = domainOf(i);
      expected = supported(std::max(nlo, r->getMin()), std::min(nhi, r->getMax()), d);
      check(model.run([&] { r->setRange(nlo, nhi); }), expected, scanning);
      if (expected.empty() || ::testing::Test::HasFailure()) continue;
      const long gone = *expected.begin();
      const std::vector<long> d2 = domainOf(i);
      std::vector<long> rest;
      for (long p : d2)
        if (p != gone) rest.push_back(p);
      expected = supported(r->getMin(), r->getMax(), rest);
      check(model.run([&] { i->removeValue(gone); }), expected, scanning);
    }
  }
}

TEST(FloatElement, Expression) {
  ElementModel model;
  QacZTRFloatArray a = model.array({4, 1, 7, 2, 9});
  QacZTRIntVarI* i = model.index({0, 1, 2, 3, 4});
  QacZTRFloatExpI* e = new (model.m) QacElemFltCst(a, QacZTRIntExp(i));
  EXPECT_TRUE(hasRange(e, 1, 9));
  ASSERT_TRUE(model.run([&] { e->setRange(3, 8); }));
  EXPECT_EQ((std::vector<long>{0, 2}), domainOf(i));
  EXPECT_TRUE(hasRange(e, 4, 7));
  std::ostringstream text;
  e->display(text);
  EXPECT_EQ("QacElem [4 7]", text.str());
  // A change of the index reaches the cached range.
  ASSERT_TRUE(model.run([&] { i->removeValue(2); }));
  EXPECT_TRUE(hasRange(e, 4, 4));
  EXPECT_FALSE(model.run([&] { e->setRange(5, 8); }));
  QacZTRFloatExpI* w = new (model.m) QacElemFltCst(a, QacZTRIntExp(model.index({-1, 0, 1})));
  EXPECT_EQ(-Inf, w->getMin());
  EXPECT_EQ(Inf, w->getMax());
}

TEST(FloatElement, ElemBuilder) {
  ElementModel model;
  QacZTRFloatArray a = model.array({4, 1, 7, 2, 9});
  QacZTRFloatExp fixed = QacElem(a, QacZTRIntExp(model.index({3})));
  EXPECT_TRUE(hasRange(fixed.getImpl(), 2, 2));
  EXPECT_TRUE(hasRange(a[QacZTRIntExp(model.index({1, 2}))].getImpl(), 1, 7));
  EXPECT_EQ(7, a[2]);
  // At the engine's default element inference the result is a variable.
  QacZTRIntVarI* k = model.index({0, 1, 2, 3, 4});
  QacZTRFloatExp v = QacElem(a, QacZTRIntExp(k));
  EXPECT_TRUE(v->hasEventHandler());
  EXPECT_TRUE(hasRange(v.getImpl(), 1, 9));
  ASSERT_TRUE(model.run([&] { v->setRange(5, 10); }));
  EXPECT_EQ((std::vector<long>{2, 4}), domainOf(k));
  EXPECT_TRUE(hasRange(v.getImpl(), 7, 9));
}

}  // namespace
