// Comparisons, connectives and global constraints evaluated on ranges and
// truth values: each case against the value worked out by hand.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/presolve/model_evaluator.h"
#include "engine/model/var_nodes.h"
#include "tests/engine/model/catalog/catalog_fixture.h"

namespace {

constexpr int64_t kIntMax = 9007199254740991LL;
constexpr int64_t kIntMin = -kIntMax;

class EvalTruthTest : public CatalogFixture {
 public:
  using CatalogFixture::model;
  std::unique_ptr<QacLaModelEvaluator> ev;
  std::vector<std::pair<QacLaObject*, QacIntRange>> ranges;
  std::vector<std::pair<QacLaObject*, int32_t>> truths;

  // A variable whose value on the solution is lo..hi.
  QacLaObject* in(int64_t lo, int64_t hi) {
    QacLaObject* x = model.createIntVar(long(lo), long(hi), 0, nullptr);
    ranges.emplace_back(x, QacIntRange{lo, hi});
    return x;
  }
  // A Boolean: 0 false, 1 true, 2 undetermined.
  QacLaObject* b(int32_t t) {
    QacLaObject* x = model.createIntermediateBoolVar(0, 1);
    truths.emplace_back(x, t);
    return x;
  }
  QacLaObject* ints(std::vector<QacLaObject*> xs) { return model.createIntExprArray(long(xs.size()), xs.data()); }
  QacLaObject* bools(std::vector<QacLaObject*> xs) { return model.createBoolExprArray(long(xs.size()), xs.data()); }
  QacLaObject* spans(std::vector<std::pair<int64_t, int64_t>> rs) {
    std::vector<QacLaObject*> xs;
    for (auto [lo, hi] : rs) xs.push_back(in(lo, hi));
    return ints(xs);
  }

  void evaluate(const QacLaObject* node) {
    ev = std::make_unique<QacLaModelEvaluator>();
    ev->prepare(&model, nullptr);
    for (auto [x, r] : ranges) ev->setIntEval(x, r);
    for (auto [x, t] : truths) ev->setTruthEval(x, t);
    ev->evaluate(node);
  }
  int32_t truth(const QacLaObject* node) {
    // Builders that simplify would leave nothing to evaluate.
    EXPECT_FALSE(node->isType(QacLaType::True) || node->isType(QacLaType::False));
    evaluate(node);
    EXPECT_EQ(ev->getKind(node), QacLaModelEvaluator::TruthKind);
    EXPECT_EQ(ev->isFixed(node), ev->getTruth(node) != 2);
    return ev->getTruth(node);
  }
  QacIntRange range(const QacLaObject* node) {
    evaluate(node);
    return ev->getIntRange(node);
  }
};

using T = EvalTruthTest;
using F = QacLaFlavor;
using Build = std::function<QacLaObject*(T&)>;

struct TruthCase {
  const char* what;
  Build build;
  int32_t truth;
};

TEST_F(EvalTruthTest, ComparisonsAndConnectives) {
  const TruthCase cases[] = {
      // The same operand on both sides decides without a value.
      {"x == x", [](T& t) { QacLaObject* x = t.in(0, 9); return t.model.createVerbatimEqual(x, x); }, 1},
      {"x != x", [](T& t) { QacLaObject* x = t.in(0, 9); return t.model.createVerbatimDiff(x, x); }, 0},
      {"x >= x", [](T& t) { QacLaObject* x = t.in(0, 9); return t.model.createGreaterOrEqual(x, x); }, 1},
      {"x < x", [](T& t) { QacLaObject* x = t.in(0, 9); return t.model.createLess(x, x); }, 0},
      {"0..10 < 10..20", [](T& t) { return t.model.createLess(t.in(0, 10), t.in(10, 20)); }, 2},
      {"0..10 <= 10..20", [](T& t) { return t.model.createLessOrEqual(t.in(0, 10), t.in(10, 20)); }, 1},
      {"0..10 > 10..20", [](T& t) { return t.model.createGreater(t.in(0, 10), t.in(10, 20)); }, 0},
      {"0..10 >= 10..20", [](T& t) { return t.model.createGreaterOrEqual(t.in(0, 10), t.in(10, 20)); }, 2},
      {"0..10 < 11..20", [](T& t) { return t.model.createLess(t.in(0, 10), t.in(11, 20)); }, 1},
      {"0..10 >= 11..20", [](T& t) { return t.model.createGreaterOrEqual(t.in(0, 10), t.in(11, 20)); }, 0},
      {"open b >= 1", [](T& t) { return t.model.createGreaterOrEqual(t.b(2), t.in(1, 1)); }, 2},
      {"true b >= 1", [](T& t) { return t.model.createGreaterOrEqual(t.b(1), t.in(1, 1)); }, 1},
      {"3 == 3", [](T& t) { return t.model.createEqual(t.in(3, 3), t.in(3, 3)); }, 1},
      {"1..4 == 5..6", [](T& t) { return t.model.createEqual(t.in(1, 4), t.in(5, 6)); }, 0},
      {"1..4 != 5..6", [](T& t) { return t.model.createDiff(t.in(1, 4), t.in(5, 6)); }, 1},
      {"1..4 == 4..6", [](T& t) { return t.model.createEqual(t.in(1, 4), t.in(4, 6)); }, 2},
      {"!open", [](T& t) { return t.model.createNot(t.b(2)); }, 2},
      {"!false", [](T& t) { return t.model.createNot(t.b(0)); }, 1},
      {"b && !b", [](T& t) { QacLaObject* x = t.b(2); return t.model.createVerbatimAnd(x, t.model.createNot(x)); }, 0},
      {"b || !b", [](T& t) { QacLaObject* x = t.b(2); return t.model.createVerbatimOr(x, t.model.createNot(x)); }, 1},
      {"open && false", [](T& t) { return t.model.createAnd(t.b(2), t.b(0)); }, 0},
      {"open && true", [](T& t) { return t.model.createAnd(t.b(2), t.b(1)); }, 2},
      {"true && true", [](T& t) { return t.model.createAnd(t.b(1), t.b(1)); }, 1},
      {"open || true", [](T& t) { return t.model.createOr(t.b(2), t.b(1)); }, 1},
      {"false || false", [](T& t) { return t.model.createOr(t.b(0), t.b(0)); }, 0},
      {"false => open", [](T& t) { return t.model.createIfThen(t.b(0), t.b(2)); }, 1},
      {"true => false", [](T& t) { return t.model.createIfThen(t.b(1), t.b(0)); }, 0},
      {"true => open", [](T& t) { return t.model.createIfThen(t.b(1), t.b(2)); }, 2},
      {"b => b", [](T& t) { QacLaObject* x = t.b(2); return t.model.createIfThen(x, x); }, 1},
      {"and()", [](T& t) { return t.model.createArrayAnd(t.bools({})); }, 1},
      {"or()", [](T& t) { return t.model.createArrayOr(t.bools({})); }, 0},
      {"and(true, open)", [](T& t) { return t.model.createArrayAnd(t.bools({t.b(1), t.b(2)})); }, 2},
      {"and(open, false)", [](T& t) { return t.model.createArrayAnd(t.bools({t.b(2), t.b(0)})); }, 0},
      {"or(open, true)", [](T& t) { return t.model.createArrayOr(t.bools({t.b(2), t.b(1)})); }, 1},
      {"or(false, false)", [](T& t) { return t.model.createArrayOr(t.bools({t.b(0), t.b(0)})); }, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(truth(c.build(*this)), c.truth) << c.what;
}

// Equality on variables reads their value lists once the ranges meet.
TEST_F(EvalTruthTest, EqualityReadsValueLists) {
  const long odd[] = {1, 3, 5};
  const long evens[] = {0, 2, 4};
  const long sevens[] = {5, 7};
  QacLaObject* x = model.createIntVar(1, 5, 3, odd);
  ranges.emplace_back(x, QacIntRange{1, 5});
  // An expression, not a variable, on the other side: its range is tested
  // against the list.
  auto expr = [&](double lo, double hi) { return model.createCeil(model.createFloatVar(lo, hi)); };
  EXPECT_EQ(truth(model.createEqual(x, expr(2, 2))), 0);
  EXPECT_EQ(truth(model.createDiff(x, expr(2, 2))), 1);
  EXPECT_EQ(truth(model.createEqual(x, expr(2, 3))), 2);
  EXPECT_EQ(truth(model.createEqual(expr(4, 4), x)), 0);
  QacLaObject* a = model.createIntVar(0, 10, 3, evens);
  QacLaObject* c = model.createIntVar(5, 15, 2, sevens);
  ranges.emplace_back(a, QacIntRange{0, 10});
  ranges.emplace_back(c, QacIntRange{5, 15});
  EXPECT_EQ(truth(model.createEqual(a, c)), 0);
}

TEST_F(EvalTruthTest, GlobalConstraints) {
  const TruthCase cases[] = {
      {"allDiff disjoint", [](T& t) { return t.model.createAllDiff(t.spans({{1, 1}, {2, 2}, {3, 5}})); }, 1},
      {"allDiff three in two", [](T& t) { return t.model.createAllDiff(t.spans({{1, 2}, {1, 2}, {1, 2}})); }, 0},
      {"allDiff open", [](T& t) { return t.model.createAllDiff(t.spans({{1, 2}, {1, 2}, {1, 5}})); }, 2},
      {"allDiff empty", [](T& t) { return t.model.createAllDiff(t.spans({})); }, 1},
      {"allDiff equal fixed", [](T& t) { return t.model.createAllDiff(t.spans({{0, 0}, {0, 0}, {0, 5}})); }, 0},
      {"allMinDistance apart", [](T& t) { return t.model.createAllMinDistance(t.spans({{0, 0}, {5, 9}}), 2); }, 1},
      {"allMinDistance close", [](T& t) { return t.model.createAllMinDistance(t.spans({{0, 0}, {1, 1}}), 2); }, 0},
      {"allMinDistance open", [](T& t) { return t.model.createAllMinDistance(t.spans({{0, 0}, {1, 3}}), 2); }, 2},
      {"allMinDistance one", [](T& t) { return t.model.createAllMinDistance(t.spans({{0, 0}}), 2); }, 1},
      {"member fixed in", [](T& t) { long v[] = {1, 4}; return t.model.createIntMember(t.in(4, 4), t.model.createIntArray(2, v)); }, 1},
      {"member none", [](T& t) { long v[] = {1, 4}; return t.model.createIntMember(t.in(5, 9), t.model.createIntArray(2, v)); }, 0},
      {"notMember open", [](T& t) { long v[] = {1, 4}; return t.model.createNotMember(t.in(0, 3), t.model.createIntArray(2, v)); }, 2},
      {"notMember fixed in", [](T& t) { long v[] = {1, 4}; return t.model.createNotMember(t.in(1, 1), t.model.createIntArray(2, v)); }, 0},
      {"lexicographic", [](T& t) { return t.model.createLexicographic(t.spans({{0, 0}}), t.spans({{1, 1}})); }, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(truth(c.build(*this)), c.truth) << c.what;
}

struct RangeCase {
  const char* what;
  Build build;
  int64_t min, max;
  int error;  // -1 without
};

TEST_F(EvalTruthTest, Aggregates) {
  const RangeCase cases[] = {
      {"min empty", [](T& t) { return t.model.createMin(t.spans({})); }, kIntMax, kIntMax, -1},
      {"max empty", [](T& t) { return t.model.createMax(t.spans({})); }, kIntMin, kIntMin, -1},
      {"min", [](T& t) { return t.model.createMin(t.spans({{3, 9}, {1, 5}})); }, 1, 5, -1},
      {"max", [](T& t) { return t.model.createMax(t.spans({{3, 9}, {1, 5}})); }, 3, 9, -1},
      {"sum", [](T& t) { return t.model.createSum(t.spans({{1, 2}, {3, 3}})); }, 4, 5, -1},
      {"sum unbounded", [](T& t) { return t.model.createSum(t.spans({{1, 2}, {kIntMin, kIntMax}})); }, kIntMin, kIntMax, -1},
      {"sum empty", [](T& t) { return t.model.createSum(t.spans({})); }, 0, 0, -1},
      {"scalProd", [](T& t) { long c[] = {2, -3}; return t.model.createScalProd(t.model.createIntArray(2, c), t.spans({{1, 2}, {0, 1}})); }, -1, 4, -1},
      {"general scalProd", [](T& t) { return t.model.createGeneralScalProd(t.spans({{2, 2}, {1, 3}}), t.spans({{5, 5}, {-1, 1}})); }, 7, 13, -1},
      {"count", [](T& t) { return t.model.createCount(t.spans({{2, 2}, {1, 3}, {4, 5}}), 2); }, 1, 2, -1},
      {"count empty", [](T& t) { return t.model.createCount(t.spans({}), 2); }, 0, 0, -1},
      {"countDifferent apart", [](T& t) { return t.model.createCountDifferent(t.spans({{1, 2}, {5, 6}})); }, 2, 2, -1},
      {"countDifferent overlap", [](T& t) { return t.model.createCountDifferent(t.spans({{1, 5}, {3, 6}})); }, 1, 2, -1},
      {"countDifferent fixed", [](T& t) { return t.model.createCountDifferent(t.spans({{3, 3}, {3, 3}, {7, 7}})); }, 2, 2, -1},
      {"countDifferent one", [](T& t) { return t.model.createCountDifferent(t.spans({{4, 9}})); }, 1, 1, -1},
      {"countDifferent none", [](T& t) { return t.model.createCountDifferent(t.spans({})); }, 0, 0, -1},
      // The open range may take the fixed value: one or two values either way.
      {"countDifferent fixed first", [](T& t) { return t.model.createCountDifferent(t.spans({{3, 3}, {3, 4}})); }, 1, 2, -1},
      {"countDifferent fixed last", [](T& t) { return t.model.createCountDifferent(t.spans({{3, 4}, {3, 3}})); }, 1, 2, -1},
      {"element", [](T& t) { long v[] = {10, 20, 30}; return t.model.createIntElement(t.model.createIntArray(3, v), t.in(-5, 1)); }, 10, 20, -1},
      {"element fixed", [](T& t) { long v[] = {10, 20, 30}; return t.model.createIntElement(t.model.createIntArray(3, v), t.in(1, 1)); }, 20, 20, -1},
      {"element outside", [](T& t) { long v[] = {10, 20, 30}; return t.model.createIntElement(t.model.createIntArray(3, v), t.in(3, 7)); }, kIntMin, kIntMax, 4},
      {"element of expressions", [](T& t) { return t.model.createObjectElement(t.spans({{1, 2}, {7, 8}, {-4, 0}}), t.in(1, 2)); }, -4, 8, -1},
      {"shifted element", [](T& t) { long v[] = {10, 20, 30}; return t.model.createShiftedIntElement(t.model.createIntArray(3, v), t.in(0, 0), 2); }, 30, 30, -1},
      {"indexOf", [](T& t) { return t.model.createIndexOf(t.spans({{0, 1}, {5, 5}, {1, 3}}), 1, -1); }, -1, 2, -1},
      {"indexOf none", [](T& t) { return t.model.createIndexOf(t.spans({{5, 5}}), 1, -1); }, -1, -1, -1},
  };
  for (const auto& c : cases) {
    QacLaObject* node = c.build(*this);
    QacIntRange r = range(node);
    EXPECT_EQ(r.min, c.min) << c.what;
    EXPECT_EQ(r.max, c.max) << c.what;
    int error = -1;
    for (const auto& e : ev->getErrors())
      if (e.node == node) error = e.code;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST_F(EvalTruthTest, FloatAggregates) {
  QacLaObject* x = model.createFloatVar(0.5, 1.5);
  QacLaObject* y = model.createFloatVar(-2, 4);
  QacLaObject* xs[] = {x, y};
  QacLaObject* array = model.createFloatExprArray(2, xs);
  const double coefs[] = {2, 0.5};
  const double table[] = {1.5, 2.5, -1};
  struct Want {
    QacLaObject* node;
    double min, max;
  } wants[] = {
      {model.createSum(array), -1.5, 5.5},
      {model.createMin(array), -2, 1.5},
      {model.createMax(array), 0.5, 4},
      {model.createScalProd(model.createFloatArray(2, coefs), array), 0, 5},
      {model.createFloatElement(model.createFloatArray(3, table), in(1, 2)), -1, 2.5},
      {model.createFloatElement(model.createFloatArray(3, table), in(0, 0)), 1.5, 1.5},
  };
  for (const auto& w : wants) {
    evaluate(w.node);
    EXPECT_EQ(ev->getFloatRange(w.node).min, w.min);
    EXPECT_EQ(ev->getFloatRange(w.node).max, w.max);
  }
}

// Checking a node reports the first child that does not fit its parameter.
TEST_F(EvalTruthTest, ChecksReportTheFirstMisfit) {
  QacLaObject* conj = model.createVerbatimAnd(node(F::BoolExpr), node(F::IntExpr));
  EXPECT_FALSE(catalog.getSignatureByIndex(44)->doCheckObject(conj));
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "122 Cannot convert parameter 2 of function && from intExpr to boolExpr.");
  QacLaObject* mixed = model.createEqual(node(F::IntExpr), node(F::FloatExpr));
  EXPECT_EQ(catalog.getSignatureFor(mixed, 0)->index, 32);
  EXPECT_TRUE(catalog.getSignatureFor(mixed, 0)->doCheckObject(mixed));
  QacLaObject* inverse = model.createInverse(node(F::IntExprArray), node(F::FloatExprArray));
  const QacLaSignature* inv = catalog.findOperation("inverse")->overloads[0];
  EXPECT_FALSE(inv->doCheckObject(inverse));
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_EQ(errors()[1], "122 Cannot convert parameter 2 of function inverse from floatExprArray to intExprArray.");
}

}  // namespace
