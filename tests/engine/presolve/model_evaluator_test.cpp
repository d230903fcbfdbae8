// The evaluator on solutions: values of expressions over assigned variables
// agree with plain C++ arithmetic; on-demand evaluation, errors, defaults.
#include <functional>
#include <map>
#include <sstream>

#include "engine/presolve/model_evaluator.h"
#include "engine/model/var_nodes.h"
#include "tests/engine/model/catalog/catalog_fixture.h"

namespace {

constexpr int64_t kIntMax = 9007199254740991LL;
constexpr int64_t kIntMin = -kIntMax;

// A solution: fixed values for some variables, the model's domain for others.
class Assignment final : public QacLaModelEvaluatorTarget {
 public:
  std::map<const QacLaObject*, QacIntRange> ints;
  std::map<const QacLaObject*, QacFloatRange> floats;
  bool isEvaluable(const QacLaObject* node) const override { return ints.count(node) || floats.count(node); }
  QacIntRange getIntVarBounds(const QacLaIntVar* var) const override { return ints.at(var); }
  QacFloatRange getBounds(const QacLaFloatVar* var) const override { return floats.at(var); }
};

class ModelEvaluatorTest : public CatalogFixture {
 protected:
  Assignment solution;
  QacLaIntVar* var(long lo, long hi) { return model.createIntVar(lo, hi, 0, nullptr); }
};

struct Formula {
  const char* what;
  std::function<QacLaObject*(QacLaModel&, QacLaObject*, QacLaObject*, QacLaObject*)> build;
  std::function<int64_t(int64_t, int64_t, int64_t)> plain;
};

TEST_F(ModelEvaluatorTest, SolutionValuesAgreeWithIntegerArithmetic) {
  QacLaIntVar* x = var(-20, 20);
  QacLaIntVar* y = var(-20, 20);
  QacLaIntVar* z = var(1, 9);
  const Formula formulas[] = {
      {"x*y+z", [](QacLaModel& m, auto x, auto y, auto z) { return m.createPlus(m.createTimes(x, y), z); },
       [](int64_t x, int64_t y, int64_t z) { return x * y + z; }},
      {"(x-y) div z", [](QacLaModel& m, auto x, auto y, auto z) { return m.createIntDiv(m.createMinus(x, y), z); },
       [](int64_t x, int64_t y, int64_t z) { return (x - y) / z; }},
      {"abs(x) % z", [](QacLaModel& m, auto x, auto, auto z) { return m.createMod(m.createAbs(x), z); },
       [](int64_t x, int64_t, int64_t z) { return (x < 0 ? -x : x) % z; }},
      {"max(x,y)-min(y,z)",
       [](QacLaModel& m, auto x, auto y, auto z) { return m.createMinus(m.createMax(x, y), m.createMin(y, z)); },
       [](int64_t x, int64_t y, int64_t z) { return std::max(x, y) - std::min(y, z); }},
      {"sum(x,y,z)*square(z)",
       [](QacLaModel& m, auto x, auto y, auto z) {
         QacLaObject* xs[] = {x, y, z};
         return m.createTimes(m.createSum(m.createIntExprArray(3, xs)), m.createSquare(z));
       },
       [](int64_t x, int64_t y, int64_t z) { return (x + y + z) * z * z; }},
      {"(x<y)+(y==z)",
       [](QacLaModel& m, auto x, auto y, auto z) { return m.createPlus(m.createLess(x, y), m.createEqual(y, z)); },
       [](int64_t x, int64_t y, int64_t z) { return int64_t(x < y) + int64_t(y == z); }},
  };
  const int64_t points[][3] = {{3, 4, 5}, {-7, 2, 3}, {0, 0, 1}, {20, -20, 9}, {-13, -13, 4}};
  for (const auto& f : formulas) {
    QacLaObject* e = f.build(model, x, y, z);
    for (const auto& p : points) {
      solution.ints = {{x, {p[0], p[0]}}, {y, {p[1], p[1]}}, {z, {p[2], p[2]}}};
      QacLaModelEvaluator ev(&model, &solution);
      QacIntRange r = ev.getIntRange(e);
      int64_t want = f.plain(p[0], p[1], p[2]);
      EXPECT_EQ(r.min, want) << f.what << " at " << p[0] << "," << p[1] << "," << p[2];
      EXPECT_EQ(r.max, want) << f.what;
      EXPECT_TRUE(ev.isFixed(e)) << f.what;
      EXPECT_TRUE(ev.getErrors().empty()) << f.what;
    }
  }
}

// Without a target the variables' own domains give sound enclosures.
TEST_F(ModelEvaluatorTest, WithoutSolutionDomainsAreUsed) {
  QacLaIntVar* x = var(2, 5);
  QacLaObject* b = model.createIntermediateBoolVar(0, 1);
  QacLaObject* e = model.createPlus(x, b);
  QacLaModelEvaluator ev(&model, nullptr);
  EXPECT_EQ(ev.getIntRange(e).min, 2);
  EXPECT_EQ(ev.getIntRange(e).max, 6);
  EXPECT_FALSE(ev.isFixed(e));
  EXPECT_EQ(ev.getTruth(b), 2);
}

TEST_F(ModelEvaluatorTest, OnDemandEvaluationKeepsValues) {
  QacLaIntVar* x = var(0, 9);
  QacLaObject* e = model.createUnaryMinus(x);
  QacLaModelEvaluator ev;
  solution.ints = {{x, {4, 4}}};
  ev.prepare(&model, &solution);
  ev.evaluate(e);
  EXPECT_EQ(ev.getIntRange(e).min, -4);
  // Already valued: a second call reads nothing new.
  solution.ints = {{x, {7, 7}}};
  ev.evaluate(e);
  EXPECT_EQ(ev.getIntRange(e).min, -4);
  // Nodes added later are evaluated after a resize.
  QacLaObject* f = model.createAbs(e);
  ev.resize();
  ev.evaluate(f);
  EXPECT_EQ(ev.getIntRange(f).max, 4);
}

TEST_F(ModelEvaluatorTest, ErrorsGiveDefaultsAndEntries) {
  QacLaIntVar* x = var(0, 9);
  QacLaIntVar* zero = var(0, 9);
  QacLaObject* quotient = model.createIntDiv(x, zero);
  QacLaObject* above = model.createGreaterOrEqual(quotient, x);
  // A node without a signature: full range and error 3; its parent is
  // evaluated from that range.
  QacLaObject* unknown = node(QacLaFlavor::IntExpr);
  QacLaObject* shifted = model.createPlus(unknown, x);
  solution.ints = {{x, {3, 3}}, {zero, {0, 0}}};
  QacLaModelEvaluator ev(&model, &solution);
  std::map<const QacLaObject*, int> codes;
  for (const auto& e : ev.getErrors()) codes[e.node] = e.code;
  EXPECT_EQ(codes[quotient], QacLaModelEvaluator::DivisionByZero);
  EXPECT_EQ(ev.getIntRange(quotient).min, kIntMin);
  EXPECT_EQ(ev.getTruth(above), 2);
  EXPECT_EQ(codes[unknown], QacLaModelEvaluator::NoSignature);
  EXPECT_EQ(ev.getIntRange(shifted).min, kIntMin);
  EXPECT_EQ(ev.getIntRange(shifted).max, kIntMax);
  EXPECT_EQ(codes.count(shifted), 0u);
  // A solution value outside the variable's own order is an empty domain.
  solution.ints = {{x, {5, 4}}, {zero, {1, 1}}};
  QacLaModelEvaluator bad(&model, &solution);
  EXPECT_EQ(bad.getErrors().front().node, x);
  EXPECT_EQ(bad.getErrors().front().code, QacLaModelEvaluator::EmptyDomain);
}

TEST_F(ModelEvaluatorTest, ModelObjectsByIdStopAtTheTable) {
  QacLaIntVar* x = var(0, 1);
  QacLaModelEvaluator ev(&model, nullptr);
  EXPECT_EQ(ev.getModelObject(x->getId()), x);
  EXPECT_EQ(ev.getModelObject(model.getNodeTableSize()), nullptr);
}

TEST(ModelEvaluatorRanges, PrintUnboundedEndsByName) {
  struct Case {
    QacIntRange range;
    const char* text;
  } cases[] = {{{kIntMin, 4}, "IntMin..4"}, {{5, 5}, "5..5"}, {{-3, kIntMax}, "-3..IntMax"}};
  for (const auto& c : cases) {
    std::ostringstream out;
    out << c.range;
    EXPECT_EQ(out.str(), c.text);
  }
}

}  // namespace
