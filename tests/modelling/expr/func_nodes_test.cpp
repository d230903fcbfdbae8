#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "modelling/env/env.h"
#include "modelling/expr/count_nodes.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/minmax_arrays.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/operators.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string shown(const QorExtractableI* x) {
  std::ostringstream os;
  x->display(os);
  return os.str();
}

// The text with every "{x}" and "{y}" replaced by the display of those objects.
std::string filled(std::string text, const QorExtractableI* x, const QorExtractableI* y = nullptr) {
  for (auto [key, obj] : {std::pair{std::string("{x}"), x}, std::pair{std::string("{y}"), y}}) {
    if (!obj) continue;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
      text.replace(at, key.size(), shown(obj));
  }
  return text;
}

class FuncNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    e = env.getImpl();
    alg = new (e) RecordingAlgorithmI(e);
    x = QorNumVar(env, -1e9, 1e9, QORFLOAT, "x");
    y = QorNumVar(env, -1e9, 1e9, QORFLOAT, "y");
    i = QorIntVar(env, -100, 100, "i");
  }
  void TearDown() override {
    delete alg;
    env.end();
  }
  double at(QorNumExprArg node, double xv) {
    alg->values[x.getImpl()] = xv;
    return node->eval(QorAlgorithm(alg));
  }
  QorEnv env;
  QorEnvI* e = nullptr;
  RecordingAlgorithmI* alg = nullptr;
  QorNumVar x, y;
  QorIntVar i;
};

TEST_F(FuncNodes, ValuesOfOneOperandFunctions) {
  struct Case {
    const char* title;
    QorNumExprArg node;
    double v, expected;
  };
  const Case cases[] = {
      {"sgn positive", QorSgn(x), 2.5, 1},
      {"sgn negative", QorSgn(x), -0.001, -1},
      {"sgn zero", QorSgn(x), 0, 0},
      {"sgn nan", QorSgn(x), kNaN, 0},
      {"abs", QorAbs(x), -3.25, 3.25},
      {"square no wrap", QorSquare(x + 0.0), 4294967296.0, 18446744073709551616.0},
      {"ceil", QorCeil(x), 2.0, 2},
      {"floor", QorFloor(x), -0.5, -1},
      {"trunc", QorTrunc(x), -3.7, -3},
      {"trunc huge", QorTrunc(x), 1e300, 9007199254740991.0},
      {"trunc huge negative", QorTrunc(x), -1e300, -9007199254740991.0},
      {"round half up", QorKalRound(x), 2.5, 3},
      {"round negative half", QorKalRound(x), -2.5, -2},
      {"round -0.5", QorKalRound(x), -0.5, 0},
      {"round just below half", QorKalRound(x), 0.49999999999999994, 1},
      {"fract", QorFract(x), 2.75, 0.75},
      {"fract negative", QorFract(x), -2.75, 0.75},
      {"fract whole", QorFract(x), -3, 0},
      {"dist to int", QorDistToInt(x), 2.5, 0.5},
      {"dist to int negative half", QorDistToInt(x), -2.5, 0.5},
      {"numToInt", QorNumToInt(x), 3.0, 3},
      {"log 1", QorLog(x), 1, 0},
      {"log 0", QorLog(x), 0, -kInf},
      {"exp 0", QorExponent(x), 0, 1},
      {"exp overflow", QorExponent(x), 1000, kInf},
      {"arc-cos -1", QorArcCos(x), -1, M_PI},
      {"sin", QorSin(x), 0, 0},
      {"cos", QorCos(x), 0, 1},
      {"log10", QorLog10(x), 1000, std::log(1000.0) / std::log(10.0)},
      {"power cst", QorPower(x, 0.5), 3, std::sqrt(3.0)},
      {"rec power", QorPower(2.0, x), -1, 0.5},
      {"rec power of zero", QorPower(0.0, x), -1, kInf},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, at(c.node, c.v)) << c.title;
  EXPECT_TRUE(std::isnan(at(QorLog(x), -1)));
  EXPECT_TRUE(std::isnan(at(QorArcSin(x), 1.5)));
  EXPECT_TRUE(std::isnan(at(QorPower(x, 1.0 / 3), -8)));
  // Minus zero loses its sign under abs and stays under ceil.
  EXPECT_FALSE(std::signbit(at(QorAbs(x), -0.0)));
  EXPECT_TRUE(std::signbit(at(QorCeil(x), -0.5)));
}

TEST_F(FuncNodes, NumToIntRefusesFractionsAndHugeValues) {
  QorNumExprArg n = QorNumToInt(x);
  for (double v : {3.5, std::ldexp(1.0, 60), kNaN, kInf}) {
    alg->values[x.getImpl()] = v;
    try {
      n->eval(QorAlgorithm(alg));
      ADD_FAILURE() << v;
    } catch (const QorWrongUsage& err) {
      EXPECT_STREQ("QorNumToIntI::eval : expr is not IntExpr", err.getMessage()) << v;
    }
  }
}

TEST_F(FuncNodes, Display) {
  struct Case {
    QorNumExprArg node;
    const char* text;
  };
  const Case cases[] = {
      {QorAbs(x), "abs({x})"},          {QorSgn(x), "sgn({x})"},         {QorSquare(x + y), "square({s})"},
      {QorCeil(x), "ceil({x})"},        {QorFloor(x), "floor({x})"},     {QorTrunc(x), "trunc({x})"},
      {QorKalRound(x), "round({x})"},   {QorFract(x), "fract({x})"},     {QorDistToInt(x), "distToInt({x})"},
      {QorNumToInt(x), "numToInt({x})"}, {QorSin(x), "sin({x})"},        {QorCos(x), "cos({x})"},
      {QorTan(x), "tan({x})"},          {QorArcSin(x), "arc-sin({x})"},  {QorArcCos(x), "arc-cos({x})"},
      {QorArcTan(x), "arc-tan({x})"},   {QorLog(x), "log({x})"},         {QorExponent(x), "exp({x})"},
      {QorAbs(QorSgn(x)), "abs(sgn({x}))"}, {QorPower(x, 3.0), "{x} ^ 3"}, {QorPower(2.5, x), "2.5 ^ {x}"},
      {QorPower(x, y), "{x} ^ {y}"},      {QorLog2(x), "log({x})/ 0.693147"},
  };
  QorNumExprArg sum = x + y;
  for (const Case& c : cases) {
    std::string expected = filled(c.text, x.getImpl(), y.getImpl());
    if (expected.find("{s}") != std::string::npos) expected.replace(expected.find("{s}"), 3, shown(sum.getImpl()));
    if (std::string(c.text) == "square({s})") expected = "square(" + shown(static_cast<QorNumSquareI*>(c.node.getImpl())->getExpr()) + ")";
    EXPECT_EQ(expected, shown(c.node.getImpl()));
  }
}

TEST_F(FuncNodes, IntegralityFollowsTheOperand) {
  EXPECT_TRUE(QorAbs(QorNumExprArg(i))->isInteger());
  EXPECT_FALSE(QorAbs(x)->isInteger());
  EXPECT_TRUE(QorSquare(QorNumExprArg(i) + 1.0)->isInteger() == QorNumExprArg(QorNumExprArg(i) + 1.0)->isInteger());
  EXPECT_FALSE(QorSquare(x + 1.0)->isInteger());
  EXPECT_TRUE(QorSgn(x)->isInteger());
  EXPECT_FALSE(QorCeil(x)->isInteger());
  EXPECT_TRUE(QorCeil(QorNumExprArg(i))->isInteger());
  EXPECT_FALSE(QorExponent(QorNumExprArg(i))->isInteger());
  EXPECT_TRUE(QorNumToInt(x)->isInteger());
}

TEST_F(FuncNodes, BuildersFoldSquaresOfVariablesAndPowersOneAndTwo) {
  QorNumExprArg sq = QorSquare(x);
  EXPECT_FALSE(sq->isType(QorNumSquareI::GetTypeInfo()));
  EXPECT_EQ(9.0, at(sq, 3));
  EXPECT_TRUE(QorSquare(x + 1.0)->isType(QorNumSquareI::GetTypeInfo()));
  EXPECT_EQ(x.getImpl(), QorPower(x, 1.0).getImpl());
  EXPECT_FALSE(QorPower(x, 2.0)->isType(QorNumPowerCstI::GetTypeInfo()));
  EXPECT_TRUE(QorPower(x, 3.0)->isType(QorNumPowerCstI::GetTypeInfo()));
  // A float constant sum 2 folds; an integer constant sum 2 does not.
  QorNumExprArg two(new (e) QorNumLinTermI(e, 2.0));
  EXPECT_FALSE(QorPower(x + 1.0, two)->isType(QorNumPowerI::GetTypeInfo()));
  QorNumExprArg intTwo(new (e) QorIntLinTermI(e, 2L));
  EXPECT_TRUE(QorPower(x, intTwo)->isType(QorNumPowerI::GetTypeInfo()));
  QorNumExprArg log2 = QorLog2(x);
  ASSERT_TRUE(log2->isType(QorNumDivCstI::GetTypeInfo()));
  EXPECT_EQ(0.6931471805599453, static_cast<QorNumDivCstI*>(log2.getImpl())->getCst());
  EXPECT_TRUE(static_cast<QorNumDivCstI*>(log2.getImpl())->getExpr()->isType(QorLogI::GetTypeInfo()));
}

TEST_F(FuncNodes, PowerRefusesTwoEnvironments) {
  QorEnv other;
  QorNumVar z(other, 0, 1);
  try {
    QorPower(x, z);
    ADD_FAILURE();
  } catch (const QorWrongUsage& err) {
    EXPECT_STREQ("QorPower: mixing mismatch environments", err.getMessage());
  }
  other.end();
}

TEST_F(FuncNodes, UsesAndClones) {
  QorNumExprI* operand = (x + y).getImpl();
  QorNumExpr holder(QorNumExprArg{operand});
  EXPECT_EQ(1, operand->getExprUsed());
  QorNumExprI* node = QorAbs(QorNumExprArg(operand)).getImpl();
  EXPECT_EQ(2, operand->getExprUsed());
  node->setName("n");
  QorEnv target;
  QorExtractableI* clone = target.getImpl()->getClone(node);
  EXPECT_TRUE(clone->isType(QorNumAbsI::GetTypeInfo()));
  EXPECT_EQ(target.getImpl(), clone->getEnv());
  EXPECT_EQ(nullptr, clone->getName());
  EXPECT_NE(operand, static_cast<QorNumAbsI*>(clone)->getExpr());
  node->end();
  EXPECT_EQ(1, operand->getExprUsed());
  holder.end();
  target.end();
}

TEST_F(FuncNodes, ArrayMinimaAndMaxima) {
  QorNumVarArray vars(env, 0);
  QorIntVar a(env, -10, 10, "a"), b(env, -10, 10, "b"), c(env, -10, 10, "c"), d(env, -10, 10, "d");
  QorIntVarArray ints(env, 0);
  for (QorIntVar v : {a, b, c, d}) ints.add(v);
  auto set = [&](double va, double vb, double vc, double vd) {
    alg->values[a.getImpl()] = va;
    alg->values[b.getImpl()] = vb;
    alg->values[c.getImpl()] = vc;
    alg->values[d.getImpl()] = vd;
  };
  QorIntExprArg lo = QorMin(ints), hi = QorMax(ints);
  set(5, 3, 3, 9);
  EXPECT_EQ(3, lo->eval(QorAlgorithm(alg)));
  EXPECT_EQ(9, hi->eval(QorAlgorithm(alg)));
  std::ostringstream list;
  list << ints;
  EXPECT_EQ("min(" + list.str() + ")", shown(lo.getImpl()));
  // The node keeps its own copy: a later addition to the caller's array does not reach it.
  ints.add(QorIntVar(env, 0, 1, "late"));
  EXPECT_EQ(4, static_cast<QorIntMinArrayI*>(lo.getImpl())->getArray().getSize());

  QorNumExprArray nums(env, 0);
  nums.add(x);
  nums.add(y);
  QorNumExprArg nlo = QorMin(nums), nhi = QorMax(nums);
  EXPECT_EQ(filled("min( [{x}, {y}])", x.getImpl(), y.getImpl()), shown(nlo.getImpl()));
  EXPECT_EQ(filled("max([{x}, {y}])", x.getImpl(), y.getImpl()), shown(nhi.getImpl()));
  alg->values[x.getImpl()] = kNaN;
  alg->values[y.getImpl()] = 4;
  EXPECT_TRUE(std::isnan(nhi->eval(QorAlgorithm(alg))));  // a NaN first element stays
  alg->values[x.getImpl()] = 1;
  EXPECT_EQ(4, nhi->eval(QorAlgorithm(alg)));
  EXPECT_FALSE(nlo->isInteger());

  QorNumExprArray none(env, 0);
  QorNumExprArg empty = QorMin(none);
  EXPECT_TRUE(empty->isInteger());
  try {
    empty->eval(QorAlgorithm(alg));
    ADD_FAILURE();
  } catch (const QorArrayError& err) {
    EXPECT_STREQ("Array of size 0 in evaluation of QorMin", err.getMessage());
  }
}

TEST_F(FuncNodes, ArrayMinimumHoldsOneUsePerElement) {
  QorNumExprI* s = (x + 1.0).getImpl();
  QorNumExpr holder(QorNumExprArg{s});
  QorNumExprArray arr(env, 0);
  arr.add(QorNumExprArg(s));
  arr.add(QorNumExprArg(s));
  QorNumExprI* m = QorMax(arr).getImpl();
  EXPECT_EQ(3, s->getExprUsed());
  QorEnv target;
  auto* clone = static_cast<QorNumMaxArrayI*>(target.getImpl()->getClone(m));
  EXPECT_EQ(2, clone->getArray().getSize());
  m->end();
  EXPECT_EQ(1, s->getExprUsed());
  holder.end();
  arr.end();
  target.end();
}

TEST_F(FuncNodes, CountingAndStandardDeviation) {
  QorIntExprArray arr(env, 0);
  QorIntVar p(env, 0, 10, "p"), q(env, 0, 10, "q"), r(env, 0, 10, "r");
  for (QorIntVar v : {p, q, r}) arr.add(QorNumExprArg(v));
  alg->values[p.getImpl()] = 3;
  alg->values[q.getImpl()] = 1;
  alg->values[r.getImpl()] = 3;
  EXPECT_EQ(2, QorCount(arr, 3)->eval(QorAlgorithm(alg)));
  EXPECT_EQ(0, QorCount(arr, 4)->eval(QorAlgorithm(alg)));
  EXPECT_EQ(2, QorCountDifferent(arr)->eval(QorAlgorithm(alg)));
  std::ostringstream list;
  list << arr;
  EXPECT_EQ("count(" + list.str() + ", -1)", shown(QorCount(arr, -1).getImpl()));
  EXPECT_EQ("countDifferent(" + list.str() + ")", shown(QorCountDifferent(arr).getImpl()));
  EXPECT_EQ("stddev(" + list.str() + ")", shown(QorStandardDeviation(arr).getImpl()));
  EXPECT_TRUE(QorCount(arr, 3)->isInteger());
  EXPECT_FALSE(QorStandardDeviation(arr)->isInteger());

  QorIntExprArray eight(env, 0);
  const double values[] = {2, 4, 4, 4, 5, 5, 7, 9};
  for (double v : values) {
    QorIntVar z(env, 0, 10);
    alg->values[z.getImpl()] = v;
    eight.add(QorNumExprArg(z));
  }
  EXPECT_EQ(2.0, QorStandardDeviation(eight, 0, 10)->eval(QorAlgorithm(alg)));

  struct Refusal {
    const char* expected;
    std::function<void()> call;
  };
  QorIntExprArray empty(env, 0);
  QorIntExprArray hole(env, 0);
  hole.add(QorNumExprArg(p));
  hole.add(QorNumExprArg(nullptr));
  const Refusal refusals[] = {
      {"QorCount: array of size 0", [&] { QorCount(empty, 3); }},
      {"QorCount: empty handle in array", [&] { QorCount(hole, 3); }},
      {"QorCountDifferent: array of size 0", [&] { QorCountDifferent(empty); }},
      {"QorStandardDeviation: empty handle in array", [&] { QorStandardDeviation(hole); }},
  };
  for (const Refusal& c : refusals) {
    try {
      c.call();
      ADD_FAILURE() << c.expected;
    } catch (const QorArrayError& err) {
      EXPECT_STREQ(c.expected, err.getMessage());
    }
  }
}

}  // namespace

namespace {

TEST(FuncNodeRemoval, EndingAnElementShortensTheArrayNode) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  auto* alg = new (e) RecordingAlgorithmI(e);
  QorIntVar a(env, 0, 10, "a"), b(env, 0, 10, "b"), c(env, 0, 10, "c");
  QorIntVarArray vars(env, 0);
  for (QorIntVar v : {a, b, c}) vars.add(v);
  QorIntExpr top(QorMax(vars));
  alg->values[a.getImpl()] = 4;
  alg->values[c.getImpl()] = 2;
  b.end();
  auto* node = static_cast<QorIntMaxArrayI*>(top.getImpl());
  EXPECT_EQ(2, node->getArray().getSize());
  EXPECT_EQ(4, node->eval(QorAlgorithm(alg)));
  delete alg;
  vars.end();
  env.end();
}

}  // namespace
