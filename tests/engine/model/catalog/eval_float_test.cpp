// Float expressions, comparisons and conversions evaluated on points agree
// with plain double arithmetic, and on ranges hold every exact result.
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/presolve/model_evaluator.h"
#include "engine/model/var_nodes.h"
#include "tests/engine/model/catalog/catalog_fixture.h"

namespace {

constexpr int64_t kIntMax = 9007199254740991LL;
constexpr int64_t kIntMin = -kIntMax;
const double inf = INFINITY;

class EvalFloatTest : public CatalogFixture {
 public:
  using CatalogFixture::model;
  std::unique_ptr<QacLaModelEvaluator> ev;

  QacLaObject* var(double lo, double hi) { return model.createFloatVar(lo, hi); }
  QacLaObject* pt(double v) { return var(v, v); }

  // Evaluates the node in a fresh evaluator.
  void run(const QacLaObject* node, const QacLaModelEvaluatorTarget* target = nullptr) {
    ev = std::make_unique<QacLaModelEvaluator>();
    ev->prepare(&model, target);
    ev->evaluate(node);
  }
  QacFloatRange floatOf(const QacLaObject* node) {
    run(node);
    return ev->getFloatRange(node);
  }
  // The error code recorded for the node, -1 when none.
  int errorOf(const QacLaObject* node) {
    for (const auto& e : ev->getErrors())
      if (e.node == node) return e.code;
    return -1;
  }
};

// Sample k of 0..8 over lo..hi, the ends exact.
double sample(double lo, double hi, int k) { return k == 8 ? hi : lo + (hi - lo) * k / 8; }

// Close within tolerance; infinite bounds must match exactly.
void expectBound(double got, double want, double tolerance, const char* what) {
  if (std::isinf(want))
    EXPECT_EQ(got, want) << what;
  else
    EXPECT_NEAR(got, want, tolerance) << what;
}

using Builder = QacLaObject* (QacLaModel::*)(QacLaObject*, QacLaObject*, const char*);

struct PointCase {
  const char* what;
  Builder build;
  std::function<double(double, double)> plain;
  double a, b;
};

TEST_F(EvalFloatTest, PointsAgreeWithDoubleArithmetic) {
  const PointCase cases[] = {
      {"sum", &QacLaModel::createPlus, [](double a, double b) { return a + b; }, 0.1, 0.2},
      {"sum of large", &QacLaModel::createPlus, [](double a, double b) { return a + b; }, 1e308, 1e308},
      {"difference", &QacLaModel::createMinus, [](double a, double b) { return a - b; }, 1.5, 0.25},
      {"product", &QacLaModel::createTimes, [](double a, double b) { return a * b; }, 0.1, 3.3},
      {"quotient", &QacLaModel::createFloatDiv, [](double a, double b) { return a / b; }, 1.0, 3.0},
      {"negative quotient", &QacLaModel::createFloatDiv, [](double a, double b) { return a / b; }, -7.5, 0.3},
      {"min", &QacLaModel::createMin, [](double a, double b) { return std::fmin(a, b); }, -2.5, 1.5},
      {"max", &QacLaModel::createMax, [](double a, double b) { return std::fmax(a, b); }, -2.5, 1.5},
      {"power", &QacLaModel::createPower, [](double a, double b) { return std::pow(a, b); }, 2.5, 1.7},
      {"power of negative", &QacLaModel::createPower, [](double a, double b) { return std::pow(a, b); }, -2.5, 3},
  };
  for (const auto& c : cases) {
    QacLaObject* node = (model.*c.build)(pt(c.a), pt(c.b), nullptr);
    QacFloatRange r = floatOf(node);
    double want = c.plain(c.a, c.b);
    EXPECT_EQ(r.min, want) << c.what;
    EXPECT_EQ(r.max, want) << c.what;
    EXPECT_TRUE(ev->isFixed(node)) << c.what;
    EXPECT_TRUE(ev->getErrors().empty()) << c.what;
  }
}

struct UnaryCase {
  const char* what;
  QacLaObject* (QacLaModel::*build)(QacLaObject*, const char*);
  std::function<double(double)> plain;
  double a;
};

TEST_F(EvalFloatTest, UnaryPointsAgreeWithDoubleArithmetic) {
  const UnaryCase cases[] = {
      {"negation", &QacLaModel::createUnaryMinus, [](double a) { return -a; }, 2.25},
      {"abs", &QacLaModel::createAbs, [](double a) { return std::fabs(a); }, -0.7},
      {"square", &QacLaModel::createSquare, [](double a) { return a * a; }, 0.3},
      {"exponent", &QacLaModel::createExponent, [](double a) { return std::exp(a); }, 0.7},
      {"log", &QacLaModel::createLog, [](double a) { return std::log(a); }, 3.1},
      {"log of 1", &QacLaModel::createLog, [](double a) { return std::log(a); }, 1},
  };
  for (const auto& c : cases) {
    QacLaObject* node = (model.*c.build)(pt(c.a), nullptr);
    QacFloatRange r = floatOf(node);
    EXPECT_EQ(r.min, c.plain(c.a)) << c.what;
    EXPECT_EQ(r.max, c.plain(c.a)) << c.what;
  }
}

// Ranges: the result holds the exact result at every sample of the operands.
TEST_F(EvalFloatTest, RangesHoldEveryResult) {
  const PointCase cases[] = {
      {"sum", &QacLaModel::createPlus, [](double a, double b) { return a + b; }, 0, 0},
      {"difference", &QacLaModel::createMinus, [](double a, double b) { return a - b; }, 0, 0},
      {"product", &QacLaModel::createTimes, [](double a, double b) { return a * b; }, 0, 0},
      {"quotient", &QacLaModel::createFloatDiv, [](double a, double b) { return a / b; }, 0, 0},
      {"min", &QacLaModel::createMin, [](double a, double b) { return std::fmin(a, b); }, 0, 0},
      {"max", &QacLaModel::createMax, [](double a, double b) { return std::fmax(a, b); }, 0, 0},
      {"power", &QacLaModel::createPower, [](double a, double b) { return std::pow(a, b); }, 0, 0},
  };
  struct Ranges {
    double xlo, xhi, ylo, yhi;
  };
  const Ranges ranges[] = {{0.1, 0.7, 1.3, 2.9}, {-3.3, 2.1, 0.5, 1.5}, {-2.2, -0.1, -1.7, 0.3}, {1.1, 4.4, -2.5, -0.5}};
  for (const auto& c : cases) {
    for (const auto& g : ranges) {
      if (c.build == &QacLaModel::createPower && g.xlo < 0) continue;  // non-integer exponents need a base >= 0
      QacLaObject* node = (model.*c.build)(var(g.xlo, g.xhi), var(g.ylo, g.yhi), nullptr);
      QacFloatRange r = floatOf(node);
      for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 8; ++j) {
          double a = sample(g.xlo, g.xhi, i), b = sample(g.ylo, g.yhi, j);
          if (c.build == &QacLaModel::createFloatDiv && b == 0) continue;
          double v = c.plain(a, b);
          EXPECT_LE(r.min, v) << c.what << " " << a << " " << b;
          EXPECT_GE(r.max, v) << c.what << " " << a << " " << b;
        }
      }
    }
  }
}

struct RangeCase {
  const char* what;
  std::function<QacLaObject*(EvalFloatTest&)> build;
  double min, max;
};

TEST_F(EvalFloatTest, RangeRules) {
  const RangeCase cases[] = {
      {"1..3 + 0.5..1", [](EvalFloatTest& t) { return t.model.createPlus(t.var(1, 3), t.var(0.5, 1)); }, 1.5, 4},
      {"0 * +inf points", [](EvalFloatTest& t) { return t.model.createTimes(t.pt(0), t.pt(inf)); }, 0, 0},
      {"square of -1..2", [](EvalFloatTest& t) { return t.model.createSquare(t.var(-1, 2)); }, -2, 4},
      {"abs of -1..2", [](EvalFloatTest& t) { return t.model.createAbs(t.var(-1, 2)); }, 0, 2},
      {"abs of -3..-1", [](EvalFloatTest& t) { return t.model.createAbs(t.var(-3, -1)); }, 1, 3},
      {"-(1..3)", [](EvalFloatTest& t) { return t.model.createUnaryMinus(t.var(1, 3)); }, -3, -1},
      {"min", [](EvalFloatTest& t) { return t.model.createMin(t.var(1, 5), t.var(2, 3)); }, 1, 3},
      {"max", [](EvalFloatTest& t) { return t.model.createMax(t.var(1, 5), t.var(2, 3)); }, 2, 5},
      {"1..2 / 0..4", [](EvalFloatTest& t) { return t.model.createFloatDiv(t.var(1, 2), t.var(0, 4)); }, 0.25, inf},
      {"1..2 / -4..0", [](EvalFloatTest& t) { return t.model.createFloatDiv(t.var(1, 2), t.var(-4, 0)); }, -inf, -0.25},
      {"-1..2 / 0..4", [](EvalFloatTest& t) { return t.model.createFloatDiv(t.var(-1, 2), t.var(0, 4)); }, -inf, inf},
      {"x - x", [](EvalFloatTest& t) { QacLaObject* x = t.var(-inf, inf); return t.model.createMinus(x, x); }, 0, 0},
      {"x / x", [](EvalFloatTest& t) { QacLaObject* x = t.var(-1, 5); return t.model.createFloatDiv(x, x); }, 1, 1},
      {"log of 0..1 upper", [](EvalFloatTest& t) { return t.model.createLog(t.var(0, 1)); }, -inf, 0},
      {"(-2..-1) ^ 2", [](EvalFloatTest& t) { return t.model.createPower(t.var(-2, -1), t.pt(2)); }, 1, 4},
      {"(-2..3) ^ 3", [](EvalFloatTest& t) { return t.model.createPower(t.var(-2, 3), t.pt(3)); }, -8, 27},
      {"(2..4) ^ -1", [](EvalFloatTest& t) { return t.model.createPower(t.var(2, 4), t.pt(-1)); }, 0.25, 0.5},
      {"_distToInt 2.3..2.7", [](EvalFloatTest& t) { return t.model.createDistToInt(t.var(2.3, 2.7)); }, 0, 0.5},
      {"_distToInt of integer", [](EvalFloatTest& t) { return t.model.createDistToInt(t.model.createConstant(3)); }, 0, 0},
  };
  for (const auto& c : cases) {
    QacLaObject* node = c.build(*this);
    QacFloatRange r = floatOf(node);
    // Outward rounding may widen by an ulp; exact bounds stay exact.
    expectBound(r.min, c.min, 1e-12, c.what);
    expectBound(r.max, c.max, 1e-12, c.what);
    EXPECT_LE(r.min, c.min) << c.what;
    EXPECT_GE(r.max, c.max) << c.what;
    EXPECT_TRUE(ev->getErrors().empty()) << c.what;
  }
}

TEST_F(EvalFloatTest, OutwardRoundedRanges) {
  const RangeCase cases[] = {
      {"(-1..4) ^ 0.5", [](EvalFloatTest& t) { return t.model.createPower(t.var(-1, 4), t.pt(0.5)); }, 0, 2},
      {"_distToInt 2.3..2.4", [](EvalFloatTest& t) { return t.model.createDistToInt(t.var(2.3, 2.4)); }, 0.3, 0.4},
      {"_distToInt 2.3", [](EvalFloatTest& t) { return t.model.createDistToInt(t.pt(2.3)); }, 0.3, 0.3},
      {"_fract -2.3", [](EvalFloatTest& t) { return t.model.createFract(t.pt(-2.3)); }, 0.3, 0.3},
      {"exponent 0..1", [](EvalFloatTest& t) { return t.model.createExponent(t.var(0, 1)); }, 1, std::exp(1.0)},
      {"(0.5..2) ^ (-1..1)",
       [](EvalFloatTest& t) { return t.model.createPower(t.var(0.5, 2), t.var(-1, 1)); }, 0.5, 2},
  };
  for (const auto& c : cases) {
    QacLaObject* node = c.build(*this);
    QacFloatRange r = floatOf(node);
    expectBound(r.min, c.min, 1e-9, c.what);
    expectBound(r.max, c.max, 1e-9, c.what);
    EXPECT_TRUE(ev->getErrors().empty()) << c.what;
  }
}

TEST_F(EvalFloatTest, InfiniteConstantIsAHalfLine) {
  QacLaObject* plusInf = model.createConstant(inf);
  QacFloatRange r = floatOf(plusInf);
  EXPECT_EQ(r.min, DBL_MAX);
  EXPECT_EQ(r.max, inf);
  EXPECT_FALSE(ev->isFixed(plusInf));
  QacLaObject* minusInf = model.createConstant(-inf);
  r = floatOf(minusInf);
  EXPECT_EQ(r.min, -inf);
  EXPECT_EQ(r.max, -DBL_MAX);
  QacLaObject* c = model.createConstant(2.5);
  r = floatOf(c);
  EXPECT_EQ(r.min, 2.5);
  EXPECT_TRUE(ev->isFixed(c));
}

struct ErrorCase {
  const char* what;
  std::function<QacLaObject*(EvalFloatTest&)> build;
  int code;
};

TEST_F(EvalFloatTest, ErrorsGiveTheDefaultValue) {
  const ErrorCase cases[] = {
      {"x / 0", [](EvalFloatTest& t) { return t.model.createFloatDiv(t.var(1, 2), t.pt(0)); }, 0},
      {"0 / 0 same node", [](EvalFloatTest& t) { QacLaObject* z = t.pt(0); return t.model.createFloatDiv(z, z); }, 0},
      {"log of 0", [](EvalFloatTest& t) { return t.model.createLog(t.pt(0)); }, 1},
      {"log of -2..0", [](EvalFloatTest& t) { return t.model.createLog(t.var(-2, 0)); }, 1},
      {"(-2..-1) ^ 0.5", [](EvalFloatTest& t) { return t.model.createPower(t.var(-2, -1), t.pt(0.5)); }, 1},
      {"(-2..0) ^ (-1..1)", [](EvalFloatTest& t) { return t.model.createPower(t.var(-2, 0), t.var(-1, 1)); }, 1},
      {"-8 ^ 0.5", [](EvalFloatTest& t) { return t.model.createPower(t.pt(-8), t.pt(0.5)); }, 5},
      {"+inf + -inf", [](EvalFloatTest& t) { return t.model.createPlus(t.pt(inf), t.pt(-inf)); }, 5},
      {"+inf - +inf", [](EvalFloatTest& t) { return t.model.createMinus(t.pt(inf), t.pt(inf)); }, 5},
      {"+inf / -inf", [](EvalFloatTest& t) { return t.model.createFloatDiv(t.pt(inf), t.pt(-inf)); }, 5},
      {"empty variable", [](EvalFloatTest& t) { return t.model.createExponent(t.var(3, 2)); }, 2},
  };
  for (const auto& c : cases) {
    QacLaObject* node = c.build(*this);
    QacFloatRange r = floatOf(node);
    if (c.code == 2) {
      // The variable below is in error; the node is evaluated from its default.
      EXPECT_EQ(errorOf(node->getChild(0)), 2) << c.what;
      continue;
    }
    EXPECT_EQ(errorOf(node), c.code) << c.what;
    EXPECT_EQ(r.min, -inf) << c.what;
    EXPECT_EQ(r.max, inf) << c.what;
    EXPECT_FALSE(ev->isFixed(node)) << c.what;
  }
}

TEST_F(EvalFloatTest, ParentOfAnErrorIsEvaluatedFromTheDefault) {
  QacLaObject* bad = model.createLog(pt(-1));
  QacLaObject* cmp = model.createLessOrEqual(bad, pt(3));
  run(cmp);
  EXPECT_EQ(errorOf(bad), 1);
  EXPECT_EQ(ev->getTruth(cmp), 2);
  EXPECT_EQ(ev->getErrors().size(), 1u);
}

struct TruthCase {
  const char* what;
  std::function<QacLaObject*(EvalFloatTest&)> build;
  int truth;
};

TEST_F(EvalFloatTest, Comparisons) {
  using T = EvalFloatTest;
  const TruthCase cases[] = {
      {"1..3 <= 3..5", [](T& t) { return t.model.createLessOrEqual(t.var(1, 3), t.var(3, 5)); }, 1},
      {"1..3 < 3..5", [](T& t) { return t.model.createLess(t.var(1, 3), t.var(3, 5)); }, 2},
      {"4..5 < 1..4", [](T& t) { return t.model.createLess(t.var(4, 5), t.var(1, 4)); }, 0},
      {"4..5 > 1..4", [](T& t) { return t.model.createGreater(t.var(4, 5), t.var(1, 4)); }, 2},
      {"4..5 >= 1..4", [](T& t) { return t.model.createGreaterOrEqual(t.var(4, 5), t.var(1, 4)); }, 1},
      {"1..2 >= 3..4", [](T& t) { return t.model.createGreaterOrEqual(t.var(1, 2), t.var(3, 4)); }, 0},
      {"5 > 4.5", [](T& t) { return t.model.createGreater(t.pt(5), t.pt(4.5)); }, 1},
      {"2.5 == 2.5", [](T& t) { return t.model.createEqual(t.pt(2.5), t.pt(2.5)); }, 1},
      {"2.5 == 3..4", [](T& t) { return t.model.createEqual(t.pt(2.5), t.var(3, 4)); }, 0},
      {"2..3 == 2.5", [](T& t) { return t.model.createEqual(t.var(2, 3), t.pt(2.5)); }, 2},
      {"2.5 != 2.5", [](T& t) { return t.model.createDiff(t.pt(2.5), t.pt(2.5)); }, 0},
      {"1 != 3..4", [](T& t) { return t.model.createDiff(t.pt(1), t.var(3, 4)); }, 1},
      {"x == x", [](T& t) { QacLaObject* x = t.var(0, 9); return t.model.createEqual(x, x); }, 1},
      {"x != x", [](T& t) { QacLaObject* x = t.var(0, 9); return t.model.createDiff(x, x); }, 0},
      {"x <= x", [](T& t) { QacLaObject* x = t.var(0, 9); return t.model.createLessOrEqual(x, x); }, 1},
      {"x < x", [](T& t) { QacLaObject* x = t.var(0, 9); return t.model.createLess(x, x); }, 0},
      {"x >= x", [](T& t) { QacLaObject* x = t.var(0, 9); return t.model.createGreaterOrEqual(x, x); }, 1},
      {"x > x", [](T& t) { QacLaObject* x = t.var(0, 9); return t.model.createGreater(x, x); }, 0},
      {"range in", [](T& t) { return t.model.createRange(t.var(2, 3), 1, 4); }, 1},
      {"range out", [](T& t) { return t.model.createRange(t.var(5, 6), 1, 4); }, 0},
      {"range across", [](T& t) { return t.model.createRange(t.var(3, 6), 1, 4); }, 2},
      {"range empty bounds", [](T& t) { return t.model.createRange(t.var(3, 6), 4, 1); }, 0},
      {"notRange in", [](T& t) { return t.model.createNotRange(t.var(2, 3), 1, 4); }, 0},
      {"notRange out", [](T& t) { return t.model.createNotRange(t.var(5, 6), 1, 4); }, 1},
      {"notRange across", [](T& t) { return t.model.createNotRange(t.var(3, 6), 1, 4); }, 2},
  };
  for (const auto& c : cases) {
    QacLaObject* node = c.build(*this);
    run(node);
    EXPECT_EQ(ev->getTruth(node), c.truth) << c.what;
    EXPECT_EQ(ev->isFixed(node), c.truth != 2) << c.what;
  }
}

struct IntCase {
  const char* what;
  QacLaObject* (QacLaModel::*build)(QacLaObject*, const char*);
  double lo, hi;
  int64_t min, max;  // min > max: error 2
};

TEST_F(EvalFloatTest, ToInteger) {
  const IntCase cases[] = {
      {"_floatToInt 2.5..2.7", &QacLaModel::createFloatToInt, 2.5, 2.7, 1, 0},
      {"_floatToInt 1.5..4.5", &QacLaModel::createFloatToInt, 1.5, 4.5, 2, 4},
      {"_floatToInt 1e300..inf", &QacLaModel::createFloatToInt, 1e300, inf, 1, 0},
      {"_floatToInt -inf..0.5", &QacLaModel::createFloatToInt, -inf, 0.5, kIntMin, 0},
      {"_ceil 2.5..2.7", &QacLaModel::createCeil, 2.5, 2.7, 3, 3},
      {"_ceil 1e300..inf", &QacLaModel::createCeil, 1e300, inf, kIntMax, kIntMax},
      {"_floor 2.5..2.7", &QacLaModel::createFloor, 2.5, 2.7, 2, 2},
      {"_round 2.5", &QacLaModel::createRound, 2.5, 2.5, 3, 3},
      {"_round -2.5", &QacLaModel::createRound, -2.5, -2.5, -2, -2},
      {"_trunc -2.7..2.7", &QacLaModel::createTrunc, -2.7, 2.7, -2, 2},
      {"_sgn -1..0", &QacLaModel::createSgn, -1, 0, -1, 0},
      {"_sgn 0.5..9", &QacLaModel::createSgn, 0.5, 9, 1, 1},
  };
  for (const auto& c : cases) {
    QacLaObject* node = (model.*c.build)(var(c.lo, c.hi), nullptr);
    run(node);
    QacIntRange r = ev->getIntRange(node);
    if (c.min > c.max) {
      EXPECT_EQ(errorOf(node), 2) << c.what;
      EXPECT_EQ(r.min, kIntMin) << c.what;
      EXPECT_EQ(r.max, kIntMax) << c.what;
      continue;
    }
    EXPECT_EQ(errorOf(node), -1) << c.what;
    EXPECT_EQ(r.min, c.min) << c.what;
    EXPECT_EQ(r.max, c.max) << c.what;
    EXPECT_EQ(ev->isFixed(node), c.min == c.max) << c.what;
  }
}

TEST_F(EvalFloatTest, CallersRoundingModeIsKept) {
  const int modes[] = {FE_UPWARD, FE_DOWNWARD, FE_TONEAREST};
  for (int mode : modes) {
    std::fesetround(mode);
    QacLaObject* sum = model.createPlus(pt(0.1), pt(0.2));
    QacLaObject* bad = model.createPower(pt(-8), pt(0.5));
    run(sum);
    run(bad);
    int after = std::fegetround();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(after, mode);
    run(sum);
    EXPECT_EQ(ev->getFloatRange(sum).min, 0.1 + 0.2);  // the point sum is the one to nearest
  }
}

class FixedTarget final : public QacLaModelEvaluatorTarget {
 public:
  const QacLaObject* var = nullptr;
  QacFloatRange bounds{0, 0};
  bool isEvaluable(const QacLaObject* node) const override { return node == var; }
  QacIntRange getIntVarBounds(const QacLaIntVar*) const override { return {0, 0}; }
  QacFloatRange getBounds(const QacLaFloatVar*) const override { return bounds; }
};

TEST_F(EvalFloatTest, VariablesReadTheTarget) {
  QacLaObject* x = var(0, 10);
  QacLaObject* y = var(1, 2);
  QacLaObject* sum = model.createPlus(x, y);
  FixedTarget target;
  target.var = x;
  target.bounds = {4, 4};
  run(sum, &target);
  QacFloatRange r = ev->getFloatRange(sum);
  EXPECT_EQ(r.min, 5);
  EXPECT_EQ(r.max, 6);
  target.bounds = {5, 4};
  run(sum, &target);
  EXPECT_EQ(errorOf(x), 2);
}

TEST_F(EvalFloatTest, WholeModelEvaluation) {
  QacLaObject* x = var(1, 2);
  QacLaObject* e = model.createTimes(x, pt(3));
  QacLaObject* c = model.createGreaterOrEqual(e, pt(3));
  ev = std::make_unique<QacLaModelEvaluator>();
  ev->evaluate(&model, nullptr);
  EXPECT_EQ(ev->getFloatRange(e).min, 3);
  EXPECT_EQ(ev->getFloatRange(e).max, 6);
  EXPECT_EQ(ev->getTruth(c), 1);
  EXPECT_TRUE(ev->isFixed(c));
  EXPECT_FALSE(ev->isFixed(e));
}

// Piecewise-linear functions have a value at a fixed operand; a point given
// twice is a step, and the value there is the one after the step.
TEST_F(EvalFloatTest, PiecewiseLinearValuesAtPoints) {
  const double p[] = {0, 1, 1, 2}, v[] = {0, 1, 5, 6};
  QacLaObject* points = model.createFloatArray(4, p);
  QacLaObject* values = model.createFloatArray(4, v);
  const double coordinate[][2] = {{1, 5}, {0.5, 0.5}, {1.5, 5.5}, {3, 6}, {-1, 0}};
  for (const auto& c : coordinate) {
    QacFloatRange r = floatOf(model.createCoordinatePiecewiseLinear(pt(c[0]), 0, points, values, 0));
    EXPECT_EQ(r.min, c[1]) << "coordinate at " << c[0];
    EXPECT_EQ(r.max, c[1]) << "coordinate at " << c[0];
  }
  const double steps[] = {0, 0}, slopes[] = {1, 2, 1};
  QacLaObject* stepPoints = model.createFloatArray(2, steps);
  QacLaObject* stepSlopes = model.createFloatArray(3, slopes);
  const double slope[][2] = {{-0.5, 0.5}, {0, 3}, {1, 4}};
  for (const auto& c : slope) {
    const double refs[][2] = {{-1, 0}, {0, 3}};
    for (const auto& ref : refs) {
      QacFloatRange r = floatOf(model.createSlopePiecewiseLinear(pt(c[0]), stepPoints, stepSlopes, ref[0], ref[1]));
      EXPECT_EQ(r.min, c[1]) << "slope at " << c[0] << " from " << ref[0];
      EXPECT_EQ(r.max, c[1]);
    }
  }
  // No point: the line through the reference; an operand not fixed: unknown.
  const double one[] = {0.5};
  QacLaObject* line = model.createSlopePiecewiseLinear(pt(4), model.createFloatArray(0, nullptr),
                                                       model.createFloatArray(1, one), 2, 1);
  EXPECT_EQ(floatOf(line).min, 2);
  QacFloatRange open = floatOf(model.createCoordinatePiecewiseLinear(var(0, 1), 0, points, values, 0));
  EXPECT_EQ(open.min, -inf);
  EXPECT_EQ(open.max, inf);
}

TEST_F(EvalFloatTest, StandardDeviationOfFixedElements) {
  QacLaObject* fixed[] = {model.createIntVar(1, 1, 0, nullptr), model.createIntVar(3, 3, 0, nullptr)};
  QacFloatRange r = floatOf(model.createStandardDeviation(model.createIntExprArray(2, fixed), -inf, inf));
  EXPECT_EQ(r.min, 1);
  EXPECT_EQ(r.max, 1);
  QacLaObject* open[] = {model.createIntVar(1, 1, 0, nullptr), model.createIntVar(0, 3, 0, nullptr)};
  r = floatOf(model.createStandardDeviation(model.createIntExprArray(2, open), -inf, inf));
  EXPECT_EQ(r.min, 0);
  EXPECT_EQ(r.max, inf);
}

}  // namespace
