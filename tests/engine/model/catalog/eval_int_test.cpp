// Integer arithmetic evaluated on points agrees with plain int64 arithmetic,
// and on ranges holds every exact result.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/presolve/model_evaluator.h"
#include "engine/model/var_nodes.h"
#include "tests/engine/model/catalog/catalog_fixture.h"

namespace {

constexpr int64_t kIntMax = 9007199254740991LL;
constexpr int64_t kIntMin = -kIntMax;

class EvalIntTest : public CatalogFixture {
 public:
  using CatalogFixture::model;
  std::unique_ptr<QacLaModelEvaluator> ev;

  // An integer expression whose value is lo..hi: the ceiling of a float range.
  QacLaObject* ints(int64_t lo, int64_t hi) { return model.createCeil(model.createFloatVar(double(lo), double(hi))); }
  QacIntRange eval(const QacLaObject* node) {
    ev = std::make_unique<QacLaModelEvaluator>();
    ev->prepare(&model, nullptr);
    ev->evaluate(node);
    return ev->getIntRange(node);
  }
  int errorOf(const QacLaObject* node) {
    for (const auto& e : ev->getErrors())
      if (e.node == node) return e.code;
    return -1;
  }
};

using Builder = QacLaObject* (QacLaModel::*)(QacLaObject*, QacLaObject*, const char*);

struct Op {
  const char* what;
  Builder build;
  std::function<int64_t(int64_t, int64_t)> plain;
  bool divides;
};

const Op kOps[] = {
    {"+", &QacLaModel::createPlus, [](int64_t a, int64_t b) { return a + b; }, false},
    {"-", &QacLaModel::createMinus, [](int64_t a, int64_t b) { return a - b; }, false},
    {"*", &QacLaModel::createTimes, [](int64_t a, int64_t b) { return a * b; }, false},
    {"div", &QacLaModel::createIntDiv, [](int64_t a, int64_t b) { return a / b; }, true},
    {"%", &QacLaModel::createMod, [](int64_t a, int64_t b) { return a % b; }, true},
    {"min", &QacLaModel::createMin, [](int64_t a, int64_t b) { return std::min(a, b); }, false},
    {"max", &QacLaModel::createMax, [](int64_t a, int64_t b) { return std::max(a, b); }, false},
    {"distance", &QacLaModel::createDistance, [](int64_t a, int64_t b) { return a > b ? a - b : b - a; }, false},
};

TEST_F(EvalIntTest, PointsAgreeWithIntegerArithmetic) {
  const int64_t pairs[][2] = {{7, 3}, {-7, 3}, {7, -3}, {-7, -3}, {0, 5}, {123456789, 1000}};
  for (const Op& op : kOps) {
    for (const auto& p : pairs) {
      QacLaObject* node = (model.*op.build)(ints(p[0], p[0]), ints(p[1], p[1]), nullptr);
      QacIntRange r = eval(node);
      int64_t want = op.plain(p[0], p[1]);
      EXPECT_EQ(r.min, want) << op.what << " " << p[0] << " " << p[1];
      EXPECT_EQ(r.max, want) << op.what << " " << p[0] << " " << p[1];
      EXPECT_TRUE(ev->isFixed(node)) << op.what;
    }
  }
}

TEST_F(EvalIntTest, RangesHoldEveryResult) {
  const int64_t ranges[][4] = {{1, 4, 2, 3}, {-5, 3, -2, 4}, {-6, -2, -3, -1}, {0, 9, 1, 1}, {-4, 4, -1, 1}};
  for (const Op& op : kOps) {
    for (const auto& g : ranges) {
      QacLaObject* node = (model.*op.build)(ints(g[0], g[1]), ints(g[2], g[3]), nullptr);
      QacIntRange r = eval(node);
      for (int64_t a = g[0]; a <= g[1]; ++a) {
        for (int64_t b = g[2]; b <= g[3]; ++b) {
          if (op.divides && b == 0) continue;
          int64_t v = op.plain(a, b);
          EXPECT_LE(r.min, v) << op.what << " " << a << " " << b;
          EXPECT_GE(r.max, v) << op.what << " " << a << " " << b;
        }
      }
    }
  }
}

struct Case {
  const char* what;
  std::function<QacLaObject*(EvalIntTest&)> build;
  int64_t min, max;
  int error;  // -1 without
};

TEST_F(EvalIntTest, Rules) {
  using T = EvalIntTest;
  const Case cases[] = {
      {"x - x", [](T& t) { QacLaObject* x = t.ints(kIntMin, kIntMax); return t.model.createMinus(x, x); }, 0, 0, -1},
      {"x div x", [](T& t) { QacLaObject* x = t.ints(1, 5); return t.model.createIntDiv(x, x); }, 1, 1, -1},
      {"x % x", [](T& t) { QacLaObject* x = t.ints(1, 5); return t.model.createMod(x, x); }, 0, 0, -1},
      {"div by 0", [](T& t) { return t.model.createIntDiv(t.ints(1, 5), t.ints(0, 0)); }, kIntMin, kIntMax, 0},
      {"% by 0", [](T& t) { return t.model.createMod(t.ints(1, 5), t.ints(0, 0)); }, kIntMin, kIntMax, 0},
      {"square -2..3", [](T& t) { return t.model.createSquare(t.ints(-2, 3)); }, -6, 9, -1},
      {"abs -3..2", [](T& t) { return t.model.createAbs(t.ints(-3, 2)); }, 0, 3, -1},
      {"-(2..5)", [](T& t) { return t.model.createUnaryMinus(t.ints(2, 5)); }, -5, -2, -1},
      {"unbounded sum", [](T& t) { return t.model.createPlus(t.ints(kIntMin, 3), t.ints(1, 2)); }, kIntMin, 5, -1},
      {"saturated product", [](T& t) { return t.model.createTimes(t.ints(1LL << 40, 1LL << 40), t.ints(1LL << 20, 1LL << 20)); },
       kIntMax, kIntMax, -1},
      {"0 * unbounded", [](T& t) { return t.model.createTimes(t.ints(0, 0), t.ints(kIntMin, kIntMax)); }, 0, 0, -1},
      {"affine 3x+1", [](T& t) { return t.model.createAffine(3, t.ints(-1, 2), 1); }, -2, 7, -1},
      {"% unbounded x", [](T& t) { return t.model.createMod(t.ints(kIntMax, kIntMax), t.ints(7, 7)); }, 0, 6, -1},
      {"% range", [](T& t) { return t.model.createMod(t.ints(-10, -1), t.ints(2, 4)); }, -3, 0, -1},
      {"conditional true", [](T& t) { return t.model.createConditional(t.model.createTrue(), t.ints(1, 2), t.ints(8, 9)); }, 1, 2, -1},
      {"conditional open",
       [](T& t) { return t.model.createConditional(t.model.createLess(t.model.createFloatVar(0, 5), t.model.createFloatVar(2, 3)), t.ints(1, 2), t.ints(8, 9)); },
       1, 9, -1},
      {"asymmetric distance", [](T& t) { return t.model.createAsymDistance(t.ints(1, 1), t.ints(2, 2)); }, kIntMin, kIntMax, -1},
  };
  for (const auto& c : cases) {
    QacLaObject* node = c.build(*this);
    QacIntRange r = eval(node);
    EXPECT_EQ(r.min, c.min) << c.what;
    EXPECT_EQ(r.max, c.max) << c.what;
    EXPECT_EQ(errorOf(node), c.error) << c.what;
    EXPECT_EQ(ev->isFixed(node), c.min == c.max && c.error < 0) << c.what;
  }
}

TEST_F(EvalIntTest, FloatConditionalPicksItsBranch) {
  QacLaObject* a = model.createFloatVar(0.5, 1.5);
  QacLaObject* b = model.createFloatVar(4.5, 5.5);
  QacLaObject* picked = model.createConditional(model.createFalse(), a, b);
  eval(picked);
  EXPECT_EQ(ev->getFloatRange(picked).min, 4.5);
  EXPECT_EQ(ev->getFloatRange(picked).max, 5.5);
}

}  // namespace
