// View variables over a plain reference variable: each domain operation on
// the view leaves the wrapped variable with exactly the values whose image
// the operation keeps, and the view answers every query from it; then the
// builders' folding and the edge cases of each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "../arith/arith_fixture.h"
#include "engine/core/views/multiple_views.h"
#include "engine/core/views/offset_views.h"
#include "engine/core/views/square_views.h"

namespace {

using kal_test::ArithTest;
using kal_test::fails;
using kal_test::TestVar;

constexpr long M = QacIntMax;

std::string text(const QacZTRIntExpI* e) {
  std::ostringstream out;
  e->display(out);
  return out.str();
}

struct View {
  const char* name;
  std::function<QacZTRIntVarI*(QacZTRManagerI*, TestVar*)> build;
  std::function<long(long)> f;
  long lo, hi;  // the wrapped variable's values lie in [lo, hi]
};

const View views[] = {
    {"x+3", [](auto m, auto x) { return new (m) QacIntAddVarI(m, x, 3); }, [](long w) { return w + 3; }, -6, 6},
    {"4-x", [](auto m, auto x) { return new (m) QacIntSubVarI(m, x, 4); }, [](long w) { return 4 - w; }, -6, 6},
    {"3x", [](auto m, auto x) { return new (m) QacIntMulPosVarI(m, x, 3); }, [](long w) { return 3 * w; }, -6, 6},
    {"x^2", [](auto m, auto x) { return new (m) QacIntPosSquareVarI(m, x); }, [](long w) { return w * w; }, 0, 9},
    {"1-b", [](auto m, auto x) { return new (m) QacNotBinaryVarI(m, x); }, [](long w) { return 1 - w; }, 0, 1},
    {"5b", [](auto m, auto x) { return new (m) QacIntMulPosBoolVarI(m, x, 5); }, [](long w) { return 5 * w; }, 0, 1},
};

void PrintTo(const View& c, std::ostream* os) { *os << c.name; }

enum Op { SetMin, SetMax, SetRange, SetValue, RemoveValue, RemoveInterval };

class ViewOpsTest : public ArithTest, public ::testing::WithParamInterface<View> {};

TEST_P(ViewOpsTest, OperationsKeepExactlyTheValuesWhoseImageSurvives) {
  const View& view = GetParam();
  std::mt19937 gen(5);
  std::bernoulli_distribution keep(0.75);
  for (int round = 0; round < 300; ++round) {
    std::vector<long> xs;
    for (long w = view.lo; w <= view.hi; ++w)
      if (keep(gen)) xs.push_back(w);
    if (xs.empty()) continue;
    std::set<long> image;
    for (long w : xs) image.insert(view.f(w));
    const long imin = *image.begin(), imax = *image.rbegin();
    std::uniform_int_distribution<long> value(imin - 3, imax + 3);
    long a = value(gen), b = value(gen);
    if (a > b) std::swap(a, b);
    const Op op = Op(round % 6);

    TestVar* x = var(xs);
    QacZTRIntVarI* v = view.build(&m, x);
    const std::string where = std::string(view.name) + " round " + std::to_string(round) + " op " +
                              std::to_string(op) + " " + std::to_string(a) + ".." + std::to_string(b);
    // Queries before the change.
    EXPECT_EQ(v->getMin(), imin) << where;
    EXPECT_EQ(v->getMax(), imax) << where;
    EXPECT_EQ(v->getSize(), long(image.size())) << where;
    for (long u = imin - 2; u <= imax + 2; ++u) {
      EXPECT_EQ(v->isInDomain(u), image.count(u) == 1) << where << " value " << u;
      auto above = image.upper_bound(u);
      EXPECT_EQ(v->getNextHigher(u), above == image.end() ? u : *above) << where << " above " << u;
      auto below = image.lower_bound(u);
      EXPECT_EQ(v->getNextLower(u), below == image.begin() ? u : *std::prev(below)) << where << " below " << u;
    }

    std::set<long> expected;
    for (long u : image) {
      bool kept = op == SetMin ? u >= a : op == SetMax ? u <= b : op == SetRange ? a <= u && u <= b
                : op == SetValue ? u == a : op == RemoveValue ? u != a : u < a || u > b;
      if (kept) expected.insert(u);
    }
    const bool failed = fails([&] {
      switch (op) {
        case SetMin: v->setMin(a); break;
        case SetMax: v->setMax(b); break;
        case SetRange: v->setRange(a, b); break;
        case SetValue: v->setValue(a); break;
        case RemoveValue: v->removeValue(a); break;
        case RemoveInterval: v->removeInterval(a, b); break;
      }
    });
    ASSERT_EQ(failed, expected.empty()) << where;
    if (failed) continue;
    std::set<long> after;
    for (long w : x->values()) after.insert(view.f(w));
    EXPECT_EQ(after, expected) << where;
    EXPECT_EQ(v->getMin(), *expected.begin()) << where;
    EXPECT_EQ(v->getMax(), *expected.rbegin()) << where;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ViewOpsTest, ::testing::ValuesIn(views), [](const ::testing::TestParamInfo<View>& info) {
  std::string name;
  for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

class ViewsTest : public ArithTest {};

TEST_F(ViewsTest, OffsetAndMirror) {
  TestVar* x = var(0, 10);
  x->setName("x");
  QacZTRIntVarI* plus = QacBuildIntAddVarI(&m, x, 3, nullptr);
  EXPECT_EQ(plus->getMin(), 3);
  EXPECT_EQ(plus->getMax(), 13);
  plus->setMin(5);
  EXPECT_EQ(x->getMin(), 2);
  QacZTRIntVarI* mirror = QacBuildIntSubVarI(&m, x, 7, nullptr);
  EXPECT_EQ(mirror->getMin(), -3);
  mirror->setMin(0);
  EXPECT_EQ(x->getMax(), 7);
  EXPECT_EQ(text(QacBuildIntSubVarI(&m, x, 2, nullptr)), "(2 - x[2..7]) ");

  // Bounds at the engine's limits pass saturated, never wrapped.
  TestVar* y = var(-100, 100);
  QacZTRIntVarI* five = QacBuildIntAddVarI(&m, y, 5, nullptr);
  five->setMin(-M);
  EXPECT_EQ(y->lastLo, -M);
  five->setMax(M);
  EXPECT_EQ(y->lastHi, M);
  EXPECT_EQ(five->getNextHigher(105), 105);
}

TEST_F(ViewsTest, BuildersFold) {
  TestVar* y = var(0, 9);
  QacZTRIntVarI* s = QacBuildIntSubVarI(&m, y, 4, nullptr);
  QacZTRIntVarI* folded = QacBuildIntSubVarI(&m, s, 10, nullptr);
  ASSERT_EQ(folded->getClassId(), QacIntAddVarI::GetClassId());
  EXPECT_EQ(static_cast<QacIntAddVarI*>(folded)->_x, y);
  EXPECT_EQ(static_cast<QacIntAddVarI*>(folded)->_map.c, 6);
  EXPECT_EQ(QacBuildIntAddVarI(&m, y, 0, nullptr)->getClassId(), QacIntAddVarI::GetClassId());
  QacZTRIntVarI* complement = new (&m) QacNotBinaryVarI(&m, var(0, 1));
  EXPECT_EQ(QacBuildIntSubVarI(&m, complement, 1, nullptr), static_cast<QacNotBinaryVarI*>(complement)->_x);
  EXPECT_EQ(QacBuildIntMulPosVarI(&m, y, 1, "n"), y);
  EXPECT_EQ(QacBuildIntMulPosVarI(&m, y, 0, "n"), QacGetNullIntConst(&m));

  TestVar* x = var(0, 9);
  x->_searchIndex = 4;
  QacZTRIntVarI* chain = QacBuildIntSubVarI(&m, QacBuildIntAddVarI(&m, x, 3, nullptr), 5, "c");
  EXPECT_EQ(chain->getUnaryBasis(), x);
  EXPECT_EQ(static_cast<QacProxyIntVarI*>(chain)->getIndex(), 4);
  EXPECT_EQ(chain->_searchIndex, -1);
  EXPECT_STREQ(chain->getName(), "c");
}

TEST_F(ViewsTest, AffineViews) {
  struct Case {
    long a, b;
    std::vector<long> values;  // of a * x + b for x in {-1, 0, 2}
  } cases[] = {{0, 4, {4}}, {1, 0, {-1, 0, 2}}, {1, 3, {2, 3, 5}}, {-1, 3, {1, 3, 4}},
               {-2, 1, {-3, 1, 3}}, {3, -1, {-4, -1, 5}}, {3, 0, {-3, 0, 6}}};
  for (const Case& c : cases) {
    TestVar* x = var({-1, 0, 2});
    QacZTRIntVarI* v = QacAffine(c.a, x, c.b, "v");
    std::vector<long> got;
    for (long u = v->getMin();; u = v->getNextHigher(u)) {
      got.push_back(u);
      if (v->getNextHigher(u) == u) break;
    }
    EXPECT_EQ(got, c.values) << c.a << "x+" << c.b;
    EXPECT_STREQ(v->getName(), "v");
  }
  TestVar* x = var(0, 3);
  EXPECT_EQ(QacAffine(1, x, 0, "renamed"), x);
  EXPECT_STREQ(x->getName(), "renamed");
}

TEST_F(ViewsTest, Multiples) {
  TestVar* x = var({0, 2, 5});
  QacIntMulPosVarI three(&m, x, 3);
  EXPECT_EQ(three.getNextHigher(0), 6);
  EXPECT_EQ(three.getNextHigher(14), 15);
  EXPECT_EQ(three.getNextHigher(15), 15);
  EXPECT_EQ(three.getNextLower(6), 0);
  EXPECT_EQ(three.getNextLower(0), 0);
  EXPECT_FALSE(three.isRange());

  TestVar* y = var(0, 10);
  QacIntMulPosVarI mul(&m, y, 3);
  mul.setMin(-LONG_MAX);
  EXPECT_EQ(y->narrowings, 0);
  mul.setMin(-M);
  EXPECT_EQ(y->lastLo, -3002399751580330);
  mul.removeInterval(4, 5);
  EXPECT_EQ(y->getSize(), 11);
  EXPECT_TRUE(fails([&] { mul.setValue(4); }));
  mul.setValue(6);
  EXPECT_EQ(y->getValue(), 2);
  y->setName("y");
  EXPECT_EQ(text(&mul), "(y[2] * 3) ");
}

TEST_F(ViewsTest, MultipleOfAZeroOneVariable) {
  TestVar* b = var(0, 1);
  QacIntMulPosBoolVarI five(&m, b, 5);
  EXPECT_EQ(five.getNextHigher(1), 5);
  EXPECT_EQ(five.getNextLower(4), 0);
  EXPECT_EQ(five.getNextHigher(5), 5);
  EXPECT_EQ(five.getSize(), 2);
  five.removeValue(2);
  five.removeInterval(1, 4);
  EXPECT_FALSE(b->isBound());
  EXPECT_TRUE(fails([&] { five.setMin(6); }));
  EXPECT_TRUE(fails([&] { five.setRange(1, 4); }));
  five.removeInterval(-1, 0);
  EXPECT_EQ(b->getValue(), 1);
}

TEST_F(ViewsTest, SquaresOfANonnegativeVariable) {
  TestVar* x = var(2, 5);
  QacIntPosSquareVarI sq(&m, x);
  EXPECT_TRUE(sq.isInDomain(9));
  EXPECT_FALSE(sq.isInDomain(10));
  EXPECT_EQ(sq.getNextHigher(10), 16);
  EXPECT_EQ(sq.getNextLower(10), 9);
  EXPECT_TRUE(fails([&] { sq.setMax(-1); }));
  sq.setMin(-5);
  EXPECT_EQ(x->narrowings, 0);
  EXPECT_TRUE(QacIntPosSquareVarI(&m, var(0, 1)).isRange());
  EXPECT_EQ(QacIntPosSquareVarI(&m, var(0, 100000000)).getMax(), M);

  TestVar* y = var(0, 3);
  TestVar* allowed = var({0, 4, 5, 9});
  QacIntPosSquareVarI(&m, y).setDomainUsingVar(allowed);
  EXPECT_EQ(y->values(), (std::vector<long>{0, 2, 3}));
  y->setName("y");
  EXPECT_EQ(text(QacBuildPosSquare(&m, y, nullptr)), "QacSquare(y[0 2 3]) ");
}

TEST_F(ViewsTest, ComplementOfAZeroOneVariable) {
  TestVar* b = var(0, 1);
  QacNotBinaryVarI not_(&m, b);
  EXPECT_EQ(not_.getOldMin(), 0);
  EXPECT_EQ(not_.getOldMax(), 1);
  not_.setMin(0);
  EXPECT_EQ(b->narrowings, 0);
  EXPECT_TRUE(fails([&] { not_.setRange(-5, -1); }));
  not_.setMax(0);
  EXPECT_EQ(b->getValue(), 1);
}

TEST_F(ViewsTest, DomainOfAnotherVariable) {
  struct Case {
    std::function<QacZTRIntVarI*(QacZTRManagerI*, TestVar*)> build;
    std::vector<long> left;  // of x in [0, 6] restricted to the view values {1, 3, 4, 9}
  } cases[] = {
      {[](auto m, auto x) { return QacBuildIntAddVarI(m, x, 3, nullptr); }, {0, 1, 6}},
      {[](auto m, auto x) { return QacBuildIntSubVarI(m, x, 5, nullptr); }, {1, 2, 4}},
      {[](auto m, auto x) { return QacBuildIntMulPosVarI(m, x, 3, nullptr); }, {1, 3}},
  };
  for (const Case& c : cases) {
    TestVar* x = var(0, 6);
    c.build(&m, x)->setDomainUsingVar(var({1, 3, 4, 9}));
    EXPECT_EQ(x->values(), c.left);
  }
}

}  // namespace
