// The integer expressions on chosen operands: builders' folding and class
// choice, bounds and narrowing at the edges, and saturation at +-(2^53 - 1).
#include <gtest/gtest.h>

#include <sstream>

#include "arith_fixture.h"
#include "engine/core/arith/int_div.h"
#include "engine/core/arith/int_mul.h"
#include "engine/core/arith/int_square.h"
#include "engine/core/arith/int_sums.h"
#include "engine/core/views/square_views.h"

namespace {

using kal_test::ArithTest;
using kal_test::fails;
using kal_test::TestVar;

constexpr long M = QacIntMax;

bool isA(QacZTRIntExpI* e, long classId) { return e->getClassId() == classId; }

std::string text(const QacZTRIntExpI* e) {
  std::ostringstream out;
  e->display(out);
  return out.str();
}

class SumsTest : public ArithTest {};

TEST_F(SumsTest, BuildersFoldAndChooseTheirClass) {
  TestVar* x = var(0, 10);
  QacZTRIntExp hx(x);
  EXPECT_EQ((hx + 0L).getImpl(), x);
  EXPECT_TRUE(isA((0L - hx).getImpl(), QacZTROppI::GetClassId()));
  QacZTRIntExpI* zero = QacGetNullIntConst(&m);
  EXPECT_EQ(QacGetNullIntConst(&m), zero);
  EXPECT_EQ((-QacZTRIntExp(zero)).getImpl(), zero);
  EXPECT_EQ((hx - hx).getImpl(), zero);
  EXPECT_TRUE(isA((hx + hx).getImpl(), QacZTRIntMulI::GetClassId()));

  QacZTRIntExp four(var(4, 4));
  EXPECT_EQ((four + 3L).getImpl()->getValue(), 7);
  QacZTRIntExpI* nearMax = (QacZTRIntExp(var(M - 1, M - 1)) + 1L).getImpl();
  EXPECT_TRUE(isA(nearMax, QacOverflowIntAddI::GetClassId()));
  EXPECT_EQ(nearMax->getMax(), M);

  TestVar* a = var(-3, 3);
  QacZTRIntExp minusA = -QacZTRIntExp(a);
  QacZTRIntExpI* s = (minusA + hx).getImpl();
  ASSERT_TRUE(isA(s, QacZTRSubI::GetClassId()));
  EXPECT_EQ(static_cast<QacZTRSubI*>(s)->_first, x);
  EXPECT_EQ(static_cast<QacZTRSubI*>(s)->_second, a);
  EXPECT_TRUE(isA((hx + minusA).getImpl(), QacZTRSubI::GetClassId()));
  EXPECT_TRUE(isA((2L - hx).getImpl(), QacZTRIntSubI::GetClassId()));

  QacZTRIntExpI* wide = (QacZTRIntExp(var(0, M - 1)) - QacZTRIntExp(var(-(M - 1), 0))).getImpl();
  EXPECT_TRUE(isA(wide, QacOverflowSubI::GetClassId()));
  EXPECT_EQ(wide->getMax(), M);
  EXPECT_FALSE(possibleIntOverflowIfAdd(var(0, M - 1), var(-(M - 1), 0)));
}

TEST_F(SumsTest, NarrowingSaturatesAtTheEngineLimits) {
  TestVar* x = var(-M, 10);
  QacOverflowIntAddI sum(x, 5);
  EXPECT_EQ(sum.getMin(), -M);
  EXPECT_EQ(sum.getMax(), 15);
  sum.setRange(0, 3);
  EXPECT_EQ(x->values(), (std::vector<long>{-5, -4, -3, -2}));

  TestVar* y = var(-100, M);
  QacZTRIntSubI diff(10, y);
  diff.setRange(-M, 4);
  EXPECT_EQ(y->lastLo, 6);
  EXPECT_EQ(y->lastHi, M);

  TestVar* u = var(0, 100);
  TestVar* w = var(-M, 4);
  QacOverflowAddI both(u, w);
  both.setRange(0, 7);
  EXPECT_EQ(u->lastLo, -4);
  EXPECT_EQ(u->lastHi, M);
}

TEST_F(SumsTest, TwoOperandNarrowingUsesTheFirstOperandsNewBounds) {
  TestVar *x = var(0, 10), *y = var(0, 10);
  QacZTRAddI sum(x, y);
  sum.setRange(18, 20);
  EXPECT_EQ(x->getMin(), 8);
  EXPECT_EQ(y->getMin(), 8);
  TestVar *u = var(0, 10), *v = var(3, 5);
  QacZTRSubI diff(u, v);
  diff.setRange(6, 6);
  EXPECT_EQ(u->values(), (std::vector<long>{9, 10}));
  EXPECT_EQ(v->values(), (std::vector<long>{3, 4}));
}

TEST_F(SumsTest, Displays) {
  TestVar* x = var(0, 4);
  x->setName("x");
  EXPECT_EQ(text(new (&m) QacZTRIntAddI(x, 3)), "(3 + x[0..4]) ");
  EXPECT_EQ(text(new (&m) QacZTRIntSubI(2, x)), "(2 - x[0..4]) ");
  EXPECT_EQ(text(new (&m) QacZTROppI(x)), "(- x[0..4]) ");
  EXPECT_EQ(text(new (&m) QacZTRSubI(x, x)), "(x[0..4] - x[0..4])");
}

class ProductsTest : public ArithTest {};

TEST_F(ProductsTest, ConstantFactors) {
  TestVar* x = var(-2, 5);
  QacZTRIntMulPosI three(x, 3);
  EXPECT_EQ(three.getMin(), -6);
  EXPECT_EQ(three.getMax(), 15);
  EXPECT_TRUE(fails([&] { three.setRange(4, 5); }));
  EXPECT_EQ(x->narrowings, 0);
  three.setRange(1, 10);
  EXPECT_EQ(x->values(), (std::vector<long>{1, 2, 3}));

  TestVar* y = var(-2, 5);
  QacZTRIntMulPosI(y, 3).setRange(-7, -1);
  EXPECT_EQ(y->values(), (std::vector<long>{-2, -1}));

  TestVar* z = var(-5, 5);
  QacZTRIntMulNegI(z, -3).setRange(1, 10);
  EXPECT_EQ(z->values(), (std::vector<long>{-3, -2, -1}));

  TestVar* big = var(-5, 1L << 52);
  QacZTRIntExpI* twice = (2L * QacZTRIntExp(big)).getImpl();
  EXPECT_EQ(twice->getMax(), M);
  twice->setRange(0, M);
  EXPECT_EQ(big->getMin(), 0);
  EXPECT_EQ(big->getMax(), 1L << 52);
}

TEST_F(ProductsTest, ConstantFactorBuilders) {
  TestVar* x = var(-2, 5);
  QacZTRIntExp hx(x);
  EXPECT_EQ((1L * hx).getImpl(), x);
  EXPECT_EQ((0L * hx).getImpl(), QacGetNullIntConst(&m));
  EXPECT_TRUE(isA((-1L * hx).getImpl(), QacZTROppI::GetClassId()));
  QacZTRIntExpI* minusFour = (-4L * hx).getImpl();
  ASSERT_TRUE(isA(minusFour, QacZTROppI::GetClassId()));
  EXPECT_TRUE(isA(static_cast<QacZTROppI*>(minusFour)->_operand, QacZTRIntMulI::GetClassId()));
  EXPECT_EQ((5L * QacZTRIntExp(var(7, 7))).getImpl()->getValue(), 35);
  EXPECT_EQ((QacZTRIntExp(var(M - 1, M - 1)) * 3L).getImpl()->getValue(), M);
  EXPECT_EQ(text(new (&m) QacZTRIntMulPosI(x, 3)).substr(0, 5), "(3 * ");
}

TEST_F(ProductsTest, FactorBoundsFromTheProductsRange) {
  EXPECT_EQ(QacNewMin(&m, -3, 3, 7, 9), -9);
  EXPECT_EQ(QacNewMax(&m, -3, 3, 7, 9), 9);
  EXPECT_EQ(QacNewMin(&m, 0, 4, -2, 5), -M);
  EXPECT_TRUE(fails([&] { QacNewMin(&m, 0, 0, 1, 2); }));
  EXPECT_EQ(QacOverflowNewMax(&m, 2, 5, 0, M), M);
  EXPECT_EQ(QacNewMax(&m, 2, 5, 0, M), 4503599627370495);
  EXPECT_EQ(QacOverflowNewMin(&m, -5, -2, 0, M), -M);
}

TEST_F(ProductsTest, TwoFactors) {
  QacZTRMulI mixed(var(2, 5), var(-3, 4));
  EXPECT_EQ(mixed.getMin(), -15);
  EXPECT_EQ(mixed.getMax(), 20);

  TestVar *x = var(1, 10), *y = var(2, 3);
  QacPosMulI pos(x, y);
  pos.setRange(8, 9);
  EXPECT_EQ(x->values(), (std::vector<long>{3, 4}));
  EXPECT_EQ(y->values(), (std::vector<long>{2, 3}));

  TestVar *a = var(-4, 4), *b = var(1, 5);
  QacZTRMulI(a, b).setRange(0, 0);
  EXPECT_TRUE(a->isBound());
  EXPECT_EQ(a->getValue(), 0);
  TestVar *c = var(2, 3), *d = var(0, 5);
  QacPosMulI(c, d).setRange(0, 0);
  EXPECT_EQ(d->getMax(), 0);

  EXPECT_TRUE(QacZTRMulI(var(0, 0), var(-3, 9)).isBound());
  EXPECT_FALSE(QacZTRMulI(var(1, 1), var(-3, 9)).isBound());
}

// An empty requested range fails in every product class, the saturated ones
// included.
TEST_F(ProductsTest, EmptyRangeFails) {
  EXPECT_TRUE(fails([&] { QacZTRMulI(var(-1, 1), var(-1, 1)).setRange(3, 2); }));
  EXPECT_TRUE(fails([&] { QacOverflowMulI(var(-1, 1), var(-1, 1)).setRange(3, 2); }));
  EXPECT_TRUE(fails([&] { QacPosMulI(var(0, 3), var(0, 3)).setRange(3, 2); }));
}

TEST_F(ProductsTest, ClassChoice) {
  EXPECT_TRUE(isA(QacMul(var(0, 1), var(0, 1)), QacZTRBoolMulI::GetClassId()));
  EXPECT_TRUE(isA(QacMul(var(0, 1L << 27), var(0, 1L << 26)), QacOverflowPosMulI::GetClassId()));
  EXPECT_TRUE(isA(QacMul(var(0, 1L << 27), var(0, 3)), QacPosMulI::GetClassId()));
  EXPECT_TRUE(isA(QacMul(var(-(1L << 27), 1), var(0, 1L << 25)), QacZTRMulI::GetClassId()));
  EXPECT_TRUE(isA(QacMul(var(-(1L << 27), 1), var(0, 1L << 27)), QacOverflowMulI::GetClassId()));
  TestVar* x = var(-3, 5);
  EXPECT_TRUE(isA((QacZTRIntExp(x) * QacZTRIntExp(x)).getImpl(), QacZTRSquareI::GetClassId()));
  QacOverflowMulI huge(var(-M, 3), var(2, M));
  EXPECT_EQ(huge.getMin(), -M);
  EXPECT_EQ(huge.getMax(), M);
}

TEST_F(ProductsTest, ConjunctionOfZeroOneOperands) {
  TestVar *x = var(0, 1), *y = var(0, 1);
  QacZTRBoolMulI both(x, y);
  EXPECT_EQ(both.getMin(), 0);
  EXPECT_EQ(both.getMax(), 1);
  both.setRange(0, 0);
  EXPECT_FALSE(x->isBound());
  both.setRange(1, 1);
  EXPECT_EQ(x->getValue(), 1);
  EXPECT_EQ(y->getValue(), 1);
  TestVar *u = var(1, 1), *v = var(0, 1);
  QacZTRBoolMulI(u, v).setRange(0, 0);
  EXPECT_EQ(v->getMax(), 0);
  EXPECT_TRUE(fails([&] { QacZTRBoolMulI(var(0, 1), var(0, 1)).setRange(2, 2); }));
}

class SquaresTest : public ArithTest {};

TEST_F(SquaresTest, BuilderChoosesByTheOperandsRange) {
  TestVar* bit = var(0, 1);
  EXPECT_EQ(QacSquare(bit).getImpl(), bit);
  EXPECT_TRUE(isA(QacSquare(var(2, QacFloorOfSqrtQacIntMax)).getImpl(), QacIntPosSquareVarI::GetClassId()));
  EXPECT_TRUE(isA(QacSquare(var(2, QacFloorOfSqrtQacIntMax + 1)).getImpl(), QacPosSquareI::GetClassId()));
  QacZTRIntExpI* mixed = QacSquare(var(-3, 5)).getImpl();
  ASSERT_TRUE(isA(mixed, QacZTRSquareI::GetClassId()));
  EXPECT_EQ(mixed->getMin(), 0);
  EXPECT_EQ(mixed->getMax(), 25);
  EXPECT_EQ(QacFloorOfSqrtQacIntMax, 94906265);
  EXPECT_EQ(QacZTRSquareI(var(-(QacFloorOfSqrtQacIntMax + 1), 0)).getMax(), M);
  EXPECT_EQ(QacZTRSquareI(var(-QacFloorOfSqrtQacIntMax, 0)).getMax(), 94906265L * 94906265L);
}

TEST_F(SquaresTest, NarrowingMakesHolesInAVariableOnly) {
  TestVar* x = var(-10, 10);
  QacZTRSquareI(x).setRange(5, 9);
  EXPECT_EQ(x->values(), (std::vector<long>{-3, 3}));
  TestVar* y = var(-10, 10);
  QacZTRIntExpI* shifted = new (&m) QacZTRIntAddI(y, 0);
  QacZTRSquareI(shifted).setRange(5, 9);
  EXPECT_EQ(y->getMin(), -3);
  EXPECT_EQ(y->getMax(), 3);
  EXPECT_EQ(y->getSize(), 7);
  TestVar* z = var(0, 100);
  QacPosSquareI(z).setRange(10, 30);
  EXPECT_EQ(z->values(), (std::vector<long>{4, 5}));
  EXPECT_TRUE(fails([&] { QacZTRSquareI(var(-3, 3)).setRange(-5, -1); }));
}

TEST_F(SquaresTest, AbsoluteValueAndSign) {
  TestVar* x = var(-5, 3);
  QacZTRIntAbsI abs(x);
  EXPECT_EQ(abs.getMin(), 0);
  EXPECT_EQ(abs.getMax(), 5);
  abs.setRange(4, 4);
  EXPECT_EQ(x->values(), (std::vector<long>{-4}));
  EXPECT_TRUE(isA(QacZTRAbs(var(-7, -2)).getImpl(), QacZTROppI::GetClassId()));
  EXPECT_TRUE(fails([&] { QacZTRIntAbsI(var(-5, 5)).setRange(M, M); }));

  TestVar* s = var(-3, 8);
  QacIntSgnI sign(s);
  EXPECT_EQ(sign.getMin(), -1);
  EXPECT_EQ(sign.getMax(), 1);
  sign.setRange(1, 1);
  EXPECT_EQ(s->getMin(), 1);
  TestVar* t = var(-3, 8);
  QacIntSgnI(t).setRange(0, 0);
  EXPECT_EQ(t->values(), (std::vector<long>{0}));
  EXPECT_TRUE(fails([&] { QacIntSgnI(var(-3, 8)).setRange(2, 3); }));

  TestVar* v = var(0, 3);
  v->setName("v");
  EXPECT_EQ(text(new (&m) QacZTRSquareI(v)), " QacSquare(v[0..3])");
  EXPECT_EQ(text(new (&m) QacZTRIntAbsI(v)), "QacAbs(v[0..3])");
  EXPECT_EQ(text(new (&m) QacIntSgnI(v)), "QacSign(v[0..3])");
}

class QuotientsTest : public ArithTest {};

TEST_F(QuotientsTest, ByAConstant) {
  TestVar* x = var(-5, 5);
  QacOverflowIntDivPI third(x, 3);
  EXPECT_EQ(third.getMin(), -1);
  EXPECT_EQ(third.getMax(), 1);
  third.setRange(0, 0);
  EXPECT_EQ(x->values(), (std::vector<long>{-2, -1, 0, 1, 2}));
  TestVar* y = var(-5, 5);
  QacOverflowIntDivPI(y, 3).setRange(1, 1);
  EXPECT_EQ(y->values(), (std::vector<long>{3, 4, 5}));
  TestVar* z = var(-5, 5);
  QacOverflowIntDivNI(z, -3).setRange(1, 1);
  EXPECT_EQ(z->values(), (std::vector<long>{-5, -4, -3}));

  TestVar* w = var(-M, M);
  QacOverflowIntDivPI(w, 4).setRange(-(1L << 51), 1L << 51);
  EXPECT_EQ(w->lastLo, -M);
  EXPECT_EQ(w->lastHi, M);
  // The plain class narrows in exact arithmetic too: no wrapped product.
  TestVar* u = var(-M, M);
  QacZTRIntDivPI(u, 1L << 40).setRange(-(1L << 30), 1L << 30);
  EXPECT_EQ(u->lastLo, -M);
  EXPECT_EQ(u->lastHi, M);
}

TEST_F(QuotientsTest, ByZero) {
  QacOverflowIntDivPI fixed(var(4, 4), 0);
  EXPECT_EQ(fixed.getMin(), M);
  EXPECT_EQ(fixed.getMax(), M);
  QacOverflowIntDivPI open(var(-3, 2), 0);
  EXPECT_EQ(open.getMin(), -M);
  EXPECT_EQ(open.getMax(), M);
  EXPECT_TRUE(fails([&] { open.setRange(-M, M); }));
  EXPECT_TRUE(fails([&] { fixed.setRange(0, 5); }));
}

TEST_F(QuotientsTest, Builders) {
  TestVar* x = var(-5, 5);
  QacZTRIntExp hx(x);
  EXPECT_EQ((hx / 1L).getImpl(), x);
  EXPECT_TRUE(isA((hx / -1L).getImpl(), QacZTROppI::GetClassId()));
  EXPECT_EQ((QacZTRIntExp(var(7, 7)) / 2L).getImpl()->getValue(), 3);
  EXPECT_EQ((QacZTRIntExp(var(7, 7)) / -2L).getImpl()->getValue(), -3);
  QacZTRIntExpI* third = (hx / 3L).getImpl();
  EXPECT_TRUE(isA(third, QacZTRIntDivI::GetClassId()));
  x->setName("x");
  EXPECT_EQ(text(third), "(x[-5..5]/3)");

  TestVar* noZero = var({-2, 2, 3});
  QacZTRIntExp hz(noZero);
  EXPECT_EQ((hz / hz).getImpl(), QacGetOneIntConst(&m));
  EXPECT_TRUE(isA((hx / hx).getImpl(), QacZTRDivI::GetClassId()));
  EXPECT_EQ((0L / hz).getImpl(), QacGetNullIntConst(&m));
}

TEST_F(QuotientsTest, Remainders) {
  struct Case {
    long lo, hi, min, max;
  } cases[] = {{8, 10, 1, 3}, {5, 9, 0, 6}, {-3, 4, -3, 4}, {-10, -8, -3, -1}};
  for (const Case& c : cases) {
    QacModuloVarIntI mod(var(c.lo, c.hi), 7);
    EXPECT_EQ(mod.getMin(), c.min) << c.lo << ".." << c.hi;
    EXPECT_EQ(mod.getMax(), c.max) << c.lo << ".." << c.hi;
  }
  TestVar* x = var(0, 20);
  QacModuloVarIntI(x, 7).setRange(2, 3);
  EXPECT_EQ(x->getMin(), 2);
  EXPECT_EQ(x->getMax(), 17);
  TestVar* y = var(-20, -1);
  QacModuloVarIntI(y, 7).setRange(-3, -2);
  EXPECT_EQ(y->getMin(), -17);
  EXPECT_EQ(y->getMax(), -2);
  EXPECT_TRUE(fails([&] { QacModuloVarIntI(var(0, 20), 7).setRange(7, 9); }));
  EXPECT_TRUE(fails([&] { QacModuloVarIntI(var(0, 20), 7).setRange(-9, -7); }));
  TestVar* z = var(-20, 20);
  QacModuloVarIntI(z, 7).setRange(-6, 6);
  EXPECT_EQ(z->narrowings, 0);
  EXPECT_EQ(QacModInternal(var(0, 9), -1)->getValue(), 0);
  EXPECT_EQ(static_cast<QacModuloVarIntI*>(QacModInternal(var(0, 9), -7))->_constant, 7);
}

TEST_F(QuotientsTest, VariableDivisors) {
  QacZTRDivIntI seven(7, var(-2, 3));
  EXPECT_EQ(seven.getMin(), -7);
  EXPECT_EQ(seven.getMax(), 7);
  QacZTRDivIntI holes(7, var({-2, 2, 3}));
  EXPECT_EQ(holes.getMin(), -3);
  EXPECT_EQ(holes.getMax(), 3);

  struct Case {
    long lo, hi;
    std::vector<long> left;
  } cases[] = {{2, 3, {3, 4, 5}}, {-5, -2, {-5, -4, -3, -2}}, {-2, 3, {-10, -9, -8, -7, -6, -5, -4, 3, 4, 5, 6, 7, 8, 9, 10}}};
  for (const Case& c : cases) {
    TestVar* x = var(-10, 10);
    QacZTRDivIntI(10, x).setRange(c.lo, c.hi);
    EXPECT_EQ(x->values(), c.left) << c.lo << ".." << c.hi;
  }
  TestVar* z = var(-3, 3);
  QacZTRDivIntI(0, z).setRange(0, 0);
  EXPECT_FALSE(z->isInDomain(0));
  EXPECT_TRUE(fails([&] { QacZTRDivIntI(0, var(-3, 3)).setRange(1, 1); }));

  QacZTRDivI wide(var(-10, 10), var(-3, 3));
  EXPECT_EQ(wide.getMin(), -10);
  EXPECT_EQ(wide.getMax(), 10);
  QacZTRDivI narrow(var(4, 10), var(2, 3));
  EXPECT_EQ(narrow.getMin(), 1);
  EXPECT_EQ(narrow.getMax(), 5);

  TestVar *x = var(4, 10), *y = var(1, 5);
  QacZTRDivI(x, y).setRange(3, 3);
  EXPECT_EQ(y->values(), (std::vector<long>{2, 3}));
  EXPECT_EQ(x->values(), (std::vector<long>{4, 5, 6, 7, 8, 9, 10}));

  QacZTRDivI onlyZero(var(1, 5), var(0, 0));
  EXPECT_EQ(onlyZero.getMin(), M);
  EXPECT_EQ(onlyZero.getMax(), -M);
  EXPECT_TRUE(fails([&] { onlyZero.setRange(-M, M); }));
}

}  // namespace
