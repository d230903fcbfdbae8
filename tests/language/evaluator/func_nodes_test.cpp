// The function, sign and array nodes in the evaluator: which eval node each
// modelling node becomes, constants folded, ranges and narrowing.
#include <cmath>
#include <limits>

#include "extract_fixture.h"
#include "language/evaluator/float_arith.h"
#include "language/evaluator/func_nodes.h"
#include "language/evaluator/int_nodes.h"
#include "language/evaluator/leaf_nodes.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/minmax_arrays.h"
#include "modelling/expr/operators.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

class FuncEvalTest : public ExtractTest {
 protected:
  void SetUp() override {
    ExtractTest::SetUp();
    k = QorIntVar(env, -3, 5, "k");
    z = QorNumVar(env, -5.0, 3.0, QORFLOAT, "z");
    p = QorNumVar(env, 1.0, 4.0, QORFLOAT, "p");
  }
  QorNumExprArg fcst(double v) { return QorNumExpr(env, v).getImpl(); }
  void range(QorNumExprArg o, double lo, double hi, const char* title) {
    QorEvalNumExprI* n = num(QorExtractable(o.getImpl()));
    EXPECT_EQ(lo, n->getLB()) << title;
    EXPECT_EQ(hi, n->getUB()) << title;
  }
  QorIntVar k;
  QorNumVar z, p;
};

TEST_F(FuncEvalTest, NodesOfEachClass) {
  EXPECT_TRUE(is<QorEvalIntAbsI>(node(QorAbs(QorNumExprArg(k)))));  // integer operand
  EXPECT_TRUE(is<QorEvalFloatAbsI>(node(QorAbs(QorNumExprArg(z)))));
  EXPECT_TRUE(is<QorEvalFloatSquareI>(node(QorSquare(QorNumExprArg(k) + 1.0))));
  EXPECT_TRUE(is<QorEvalFloatLogI>(node(QorLog(p))));
  EXPECT_TRUE(is<QorEvalFloatExponentI>(node(QorExponent(z))));
  EXPECT_TRUE(is<QorEvalFloatCeilI>(node(QorCeil(z))));
  EXPECT_TRUE(is<QorEvalFloatFloorI>(node(QorFloor(fcst(2.5)))));  // floor never folds
  EXPECT_TRUE(is<QorEvalFloatToIntI>(node(QorNumToInt(QorNumExprArg(k) + 0.0))));
  EXPECT_TRUE(is<QorEvalIntSgnI>(node(QorSgn(z))));
  EXPECT_TRUE(is<QorEvalFloatTrigI>(node(QorSin(z))));
  QorIntExprArray ints(env, 0);
  ints.add(QorNumExprArg(k));
  ints.add(QorIntExprArg(k) + 2L);
  EXPECT_TRUE(is<QorEvalIntMaxArrayI>(node(QorMax(ints))));
  QorNumExprArray nums(env, 0);
  nums.add(z);
  nums.add(p);
  EXPECT_TRUE(is<QorEvalFloatMinArrayI>(node(QorMin(nums))));
}

TEST_F(FuncEvalTest, ConstantOperandsFold) {
  struct Case {
    const char* title;
    QorNumExprArg node;
    double value;
  };
  const Case cases[] = {
      {"square", QorSquare(fcst(-1.5) + 0.0), 2.25},
      {"ceil", QorCeil(fcst(-0.5)), -0.0},
      {"round half away", QorKalRound(fcst(-2.5)), -3},  // the evaluator rounds halves away from zero
      {"fract", QorFract(fcst(-2.25)), 0.25},
      {"fract positive", QorFract(fcst(2.75)), 0.75},
      {"trunc", QorTrunc(fcst(1e300)), 9007199254740991.0},
      {"dist to int", QorDistToInt(fcst(2.5)), 0.5},
      {"numToInt", QorNumToInt(fcst(7.0)), 7},
      {"sgn", QorSgn(fcst(-0.25)), -1},
  };
  for (const Case& c : cases) {
    QorEvalNumExprI* n = num(QorExtractable(c.node.getImpl()));
    EXPECT_TRUE(n->isConst()) << c.title;
    EXPECT_EQ(c.value, n->getLB()) << c.title;
  }
  // A constant that is not a whole number gets no node.
  QorNumExprArg half = QorNumToInt(fcst(2.5));
  EXPECT_ANY_THROW(num(QorExtractable(half.getImpl())));
  EXPECT_EQ(nullptr, ev->getExpr(half.getImpl()));
}

TEST_F(FuncEvalTest, RangesFromTheOperandRange) {
  range(QorAbs(z), 0, 5, "abs across zero");
  range(QorAbs(p - 5.0), 1, 4, "abs below zero");
  range(QorSquare(z + 1.0), 0, 16, "square across zero");
  range(QorExponent(p), std::exp(1.0), std::exp(4.0), "exp");
  range(QorLog(p), 0, std::log(4.0), "log");
  range(QorLog(z + 5.0), -kInf, std::log(8.0), "log touching zero");
  range(QorCeil(z + 0.5), -4, 4, "ceil");
  range(QorFloor(z + 0.5), -5, 3, "floor");
  range(QorFract(z), -kInf, kInf, "fract of an open operand");
  range(QorSin(z), -1, 1, "sin");
  range(QorDistToInt(z * 0.0625 + 0.5), 0.1875, 0.5, "distToInt with a half inside");
  range(QorDistToInt(z * 0.0625 + 0.375), 0.0625, 0.5, "distToInt reaching a half");
  range(QorDistToInt(z * 0.03125 + 0.25), 0.09375, 0.34375, "distToInt between a whole and a half");
  range(QorDistToInt(z * 0.25), 0, 0.5, "distToInt across whole numbers");
  range(QorLog(z * 0.125 - 0.375), -kInf, -kInf, "log ending at zero");
  range(QorArcTan(p), std::atan(1.0), std::atan(4.0), "atan");
  range(QorSgn(p), 1, 1, "sgn of a positive range");
  range(QorSgn(z), -1, 1, "sgn across zero");
  QorNumExprArray nums(env, 0);
  nums.add(z);
  nums.add(p);
  range(QorMax(nums), 1, 4, "max");
  range(QorMin(nums), -5, 3, "min");
  // A logarithm of a negative range is an invalid expression.
  EXPECT_THROW(num(QorExtractable(QorLog(z - 4.0).getImpl()))->getLB(), QorInvalidExpression);
}

TEST_F(FuncEvalTest, NarrowingReachesTheOperand) {
  QorEvalNumExprI* a = num(QorExtractable(QorAbs(z).getImpl()));
  a->setRange(0, 2);
  QorEvalNumExprI* zn = num(z);
  EXPECT_EQ(-2, zn->getLB());
  EXPECT_EQ(2, zn->getUB());
  QorEvalNumExprI* ex = num(QorExtractable(QorExponent(p).getImpl()));
  ex->setRange(0, std::exp(2.0));
  EXPECT_DOUBLE_EQ(2.0, num(p)->getUB());
}

}  // namespace
