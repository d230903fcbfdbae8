#include <cfenv>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/linear_processor.h"
#include "fixture.h"

namespace {

using Terms = std::vector<std::pair<double, QacLaObject*>>;

class LaLinear : public LaModelTest {
 protected:
  QacLaLinearExprProcessor p;
  Terms terms() {
    Terms t;
    for (long i = 0; i < p.getNbTerms(); ++i) t.push_back({p.getTerm(i).coef, p.getTerm(i).expr});
    return t;
  }
  QacLaObject* k(double v) { return model.createConstant(v); }
};

TEST_F(LaLinear, CoefficientsOfATableOfExpressions) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaIntVar* y = intVar(0, 9);
  QacLaIntVar* z = intVar(0, 9);
  QacLaFloatVar* f = model.createFloatVar(0, 1);
  QacLaIntVar* fixed = intVar(4, 4);
  QacLaObject* xyz[] = {x, y, z};
  long c3[] = {2, -1, 3};
  double cf[] = {0.5, 1.5};
  QacLaObject* xy[] = {x, y};
  struct Case {
    const char* what;
    QacLaObject* a;
    QacLaObject* b;
    Terms expected;
    double constant;
  } cases[] = {
      {"x - x", x, x, {}, 0},
      {"x + 3", model.createPlus(x, k(3)), nullptr, {{1, x}}, 3},
      {"2x + 3x", model.createPlus(model.createTimes(k(2), x), model.createTimes(k(3), x)), nullptr, {{5, x}}, 0},
      {"sum(x,y,z)", model.createSum(model.createIntExprArray(3, xyz)), nullptr, {{1, z}, {1, y}, {1, x}}, 0},
      {"scalprod", model.createScalProd(model.createIntArray(3, c3), model.createIntExprArray(3, xyz)), nullptr,
       {{3, z}, {-1, y}, {2, x}}, 0},
      {"float scalprod", model.createScalProd(model.createFloatArray(2, cf), model.createIntExprArray(2, xy)), nullptr,
       {{1.5, y}, {0.5, x}}, 0},
      {"-(x - 2y) - 1", model.createMinus(model.createUnaryMinus(model.createMinus(x, model.createTimes(y, k(2)))), k(1)),
       nullptr, {{2, y}, {-1, x}}, -1},
      {"x/4 as float", model.createFloatDiv(x, k(4)), nullptr, {{0.25, x}}, 0},
      {"fixed var times x stays", model.createTimes(fixed, x), nullptr, {{4, x}}, 0},
      {"true + false + x", model.createPlus(model.createPlus(model.createTrue(), model.createFalse()), x), nullptr,
       {{1, x}}, 1},
      {"a - b", model.createPlus(x, y), model.createMinus(z, x), {{2, x}, {-1, z}, {1, y}}, 0},
      {"float x*f stays atomic", model.createTimes(x, f), nullptr, {}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.parse(c.a, c.b, 100), 1) << c.what;
    if (std::string(c.what) == "float x*f stays atomic") {
      ASSERT_EQ(p.getNbTerms(), 1) << c.what;
      EXPECT_EQ(p.getTerm(0).expr, c.a) << c.what;
      continue;
    }
    EXPECT_EQ(terms(), c.expected) << c.what;
    EXPECT_EQ(p.getConstant(), c.constant) << c.what;
    EXPECT_TRUE(p.isIndexClean()) << c.what;
  }
}

TEST_F(LaLinear, RewriteFlag) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaIntVar* y = intVar(0, 9);
  struct Case {
    const char* what;
    QacLaObject* e;
    long rewrite;
  } cases[] = {
      {"x + 3 compact", model.createPlus(x, k(3)), 0},
      {"sum of one", model.createSum(model.createIntExprArray(1, (QacLaObject**)&x)), 1},
      {"2x + 3x", model.createPlus(model.createTimes(k(2), x), model.createTimes(k(3), y == x ? y : x)), 1},
      {"scalprod of ones", model.createScalProd(model.createIntArray(2, std::vector<long>{1, 1}.data()),
                                                model.createIntExprArray(2, std::vector<QacLaObject*>{x, y}.data())),
       1},
      {"x + 1 + 2", model.createPlus(model.createPlus(x, k(1)), k(2)), 1},
      {"2x + y", model.createPlus(model.createTimes(k(2), x), y), 0},
  };
  for (const Case& c : cases) {
    p.parse(c.e, nullptr, 100);
    EXPECT_EQ(p.getRewrite(), c.rewrite) << c.what;
  }
  p.parse(x, x, 100);
  EXPECT_EQ(p.getNbTerms(), 0);
  EXPECT_EQ(p.getRewrite(), 1);
}

TEST_F(LaLinear, IntegerOverflowKeepsTwoTerms) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaObject* big = model.createTimes(k(9007199254740991.0), x);
  QacLaObject* sum = model.createPlus(big, model.createTimes(k(2), x));
  p.parse(sum, nullptr, 100);
  ASSERT_EQ(p.getNbTerms(), 2);
  EXPECT_EQ(p.getTerm(0).expr, x);
  EXPECT_EQ(p.getTerm(1).expr, x);
}

TEST_F(LaLinear, DivisionByZeroMakesTheModelInconsistentOnce) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaObject* d = model.createFloatDiv(x, k(0));
  QacLaObject* e = model.createPlus(d, model.createFloatDiv(x, model.createFalse()));
  p.parse(e, nullptr, 100);
  EXPECT_EQ(model.getNbOfType(QacLaType::False), 2);  // the divisor and the added one
  EXPECT_EQ(model.getAddedFalseCount(), 1);
  EXPECT_EQ(p.getNbTerms(), 2);
}

TEST_F(LaLinear, TooManyTermsLeavesACleanIndex) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaIntVar* y = intVar(0, 9);
  QacLaIntVar* z = intVar(0, 9);
  QacLaObject* e = model.createPlus(model.createPlus(x, y), z);
  EXPECT_EQ(p.parse(e, nullptr, 2), 0);
  EXPECT_TRUE(p.isIndexClean());
  EXPECT_EQ(p.parse(e, nullptr, 3), 1);
}

TEST_F(LaLinear, PartiallyEvaluate) {
  QacLaIntVar* x = intVar(2, 2);
  QacLaIntVar* y = intVar(0, 9);
  // a product by a fixed variable is folded while parsing
  p.parse(model.createPlus(model.createTimes(k(3), x), k(1)), nullptr, 100);
  EXPECT_EQ(p.getNbTerms(), 0);
  EXPECT_EQ(p.getConstant(), 7);
  p.parse(model.createPlus(x, k(1)), nullptr, 100);
  ASSERT_EQ(p.getNbTerms(), 1);
  p.getTerm(0).coef = 3;
  EXPECT_TRUE(p.partiallyEvaluate());
  EXPECT_EQ(p.getConstant(), 7);
  EXPECT_EQ(p.getNbTerms(), 0);
  p.parse(x, nullptr, 100);
  p.getTerm(0).coef = 3;
  EXPECT_FALSE(p.partiallyEvaluate());
  EXPECT_EQ(p.getConstant(), 6);
  p.parse(model.createPlus(model.createTimes(k(3), y), x), nullptr, 100);
  p.getTerm(0).coef = 0;
  EXPECT_TRUE(p.partiallyEvaluate());
}

TEST_F(LaLinear, ReduceCoefsDividesBySmallestMagnitude) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaIntVar* y = intVar(0, 9);
  QacLaFloatVar* f = model.createFloatVar(0, 9);
  auto parse = [&](double a, QacLaObject* u, double b, QacLaObject* v, double c) {
    p.parse(model.createPlus(model.createPlus(model.createTimes(k(a), u), model.createTimes(k(b), v)), k(c)), nullptr,
            100);
  };
  auto coefOf = [&](QacLaObject* n) {
    for (auto& [c, node] : terms())
      if (node == n) return c;
    return 0.0;
  };
  parse(4, x, 6, y, 0);
  p.reduceCoefs();
  EXPECT_EQ(coefOf(x), 4);
  EXPECT_EQ(coefOf(y), 6);
  parse(2, x, 4, y, 6);
  p.reduceCoefs();
  EXPECT_EQ(coefOf(x), 1);
  EXPECT_EQ(coefOf(y), 2);
  EXPECT_EQ(p.getConstant(), 3);
  EXPECT_EQ(p.getRewrite(), 1);
  parse(2, x, 4, f, 6);
  p.reduceCoefs();
  EXPECT_EQ(p.getConstant(), 6);
}

TEST_F(LaLinear, BuildingNodesBack) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaIntVar* y = intVar(0, 9);
  QacLaIntVar* z = intVar(0, 9);
  auto build = [&](double c, Terms t) {
    std::vector<QacLaObject*> parts;
    QacLaObject* e = k(c);
    for (auto& [coef, node] : t) e = model.createPlus(e, model.createTimes(k(coef), node));
    p.parse(e, nullptr, 100);
    return p.createExprInternal();
  };
  QacLaObject* constant = build(5, {});
  EXPECT_EQ(constant, k(5));
  QacLaObject* times = build(0, {{3, x}});
  ASSERT_EQ(times->getType(), QacLaType::Times);
  QacLaObject* sp = build(0, {{2, x}, {3, y}});
  ASSERT_EQ(sp->getType(), QacLaType::ScalProd);
  EXPECT_EQ(sp->getChild(0)->getType(), QacLaType::IntArray);
  QacLaObject* sum = build(4, {{1, x}, {1, y}, {1, z}});
  ASSERT_EQ(sum->getType(), QacLaType::Sum);
  EXPECT_EQ(sum->getChild(0)->getNbChildren(), 4);
  QacLaObject* neg = build(4, {{-1, x}, {-1, y}, {-1, z}});
  ASSERT_EQ(neg->getType(), QacLaType::UnaryMinus);
  QacLaObject* inner = neg->getChild(0)->getChild(0);
  EXPECT_EQ(inner->getChild(3), k(-4));
  QacLaObject* floats = build(-2, {{0.5, x}, {3, y}, {1, z}});
  ASSERT_EQ(floats->getType(), QacLaType::Minus);
  EXPECT_EQ(floats->getChild(0)->getChild(0)->getType(), QacLaType::FloatArray);
  // term builders
  p.parse(model.createTimes(k(-3), x), nullptr, 100);
  QacLaObject* added = p.addTermExpr(y, 0);
  ASSERT_EQ(added->getType(), QacLaType::Plus);
  p.parse(model.createUnaryMinus(x), nullptr, 100);
  EXPECT_EQ(p.createTermExpr(0, 0)->getType(), QacLaType::UnaryMinus);
  EXPECT_EQ(p.createTermExpr(0, 1), x);
  EXPECT_EQ(p.addTermExpr(y, 0)->getType(), QacLaType::Minus);
}

TEST_F(LaLinear, PreferCommonSubexpr) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaIntVar* y = intVar(0, 9);
  EXPECT_FALSE(QacLaLinearExprProcessor::PreferCommonSubexpr(model.createUnaryMinus(model.createPlus(x, k(1)))));
  EXPECT_TRUE(QacLaLinearExprProcessor::PreferCommonSubexpr(model.createPlus(x, y)));
  EXPECT_TRUE(QacLaLinearExprProcessor::PreferCommonSubexpr(model.createAbs(x)));
}

}  // namespace
