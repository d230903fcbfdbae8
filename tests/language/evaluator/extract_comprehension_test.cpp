// Extraction of arrays subscripted by expressions, sums over generators with
// filters, ranges and forall constraints; a forall's instantiations are
// compared with the same constraints written out by hand.
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "extract_fixture.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/extract_submap_nodes.h"
#include "language/evaluator/leaf_nodes.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/operators.h"

namespace {

// I = 1..5; c[k] = 1.5 k; b[k] = 10 - k (b[4] is set to 0); x[k] a float
// variable of [0, k]; y a 2 x 3 integer array, y[i][j] = 10 i + j.
class ExtractComprehensionTest : public ExtractTest {
 protected:
  void SetUp() override {
    ExtractTest::SetUp();
    I = QorIntRange(e(), 1, 5);
    c = QorNumMap(env, I);
    b = QorIntMap(env, I);
    x = QorNumVarMap(env, I);
    for (long k = 1; k <= 5; ++k) {
      c.at(k) = 1.5 * static_cast<double>(k);
      b.at(k) = k == 4 ? 0 : 10 - k;
      vars.push_back(QorNumVar(env, 0.0, static_cast<double>(k), QORFLOAT));
      x.at(k) = vars.back();
    }
    QorDiscreteDataCollectionArray dims(env, 0);
    dims.add(QorIntRange(e(), 1, 2));
    dims.add(QorIntRange(e(), 1, 3));
    y = QorIntMap(env, dims);
    for (long i = 1; i <= 2; ++i)
      for (long j = 1; j <= 3; ++j) y.getAtAbsoluteIndex(i - 1).eltAtAbsoluteIndex(j - 1) = 10 * i + j;
  }
  QorMapExtractIndexI* at(long v) { return QorMapExtractIndexI::make(e(), QorKalObject(v)); }
  QorMapExtractIndexI* at(const QorIntIndex& i) { return QorMapExtractIndexI::make(QorIntExprArg(i)); }
  QorIntIndex index(const char* name) { return QorIntIndex(env, name); }
  // A comprehension over one index ranging over I (or the given set), with an optional filter.
  QorComprehensionI* over(const QorIntIndex& i, QorConstraintI* filter = nullptr, QorIntCollectionI* set = nullptr) {
    QorGeneratorI* g = i.getImpl()->within(set ? set : I.getImpl());
    if (filter) g->suchThat(filter);
    return QorComprehensionI::Make(e(), 1, &g);
  }
  // A comparison keeps a non-variable side as the sum 0 + side.
  static const QorNumExprI* side(const QorNumExprI* e) {
    if (e->getTypeInfo() != QorNumLinTermI::GetTypeInfo()) return e;
    const QorExprCellI* cell = static_cast<const QorNumLinTermI*>(e)->getFirstExpr();
    return cell && !cell->_next ? cell->_expr : e;
  }
  QorConstraintI* atLeast(const QorIntIndex& i, double v) { return (QorIntExprArg(i) >= v).getImpl(); }

  QorIntRange I;
  QorNumMap c;
  QorIntMap b;
  QorNumVarMap x;
  QorIntMap y;
  std::vector<QorNumVar> vars;
};

TEST_F(ExtractComprehensionTest, ConstantSubscriptsOfOneDimensionalArraysFoldToTheItem) {
  QorEvalNumExprI* c2 = num(c.make(at(2)));
  EXPECT_TRUE(c2->isConst());
  EXPECT_EQ(c2->getLB(), 3.0);
  QorEvalNumExprI* b3 = num(b.make(at(3)));
  EXPECT_TRUE(b3->isConst());
  EXPECT_EQ(b3->getLB(), 7);
  // A zero item is not folded: the last-dimension node reads it.
  QorEvalExprI* b4 = node(b.make(at(4)));
  EXPECT_TRUE(is<QorEvalIntSubMapRootLastDimI>(b4));
  EXPECT_EQ(static_cast<QorEvalNumExprI*>(b4)->getLB(), 0);
  EXPECT_EQ(static_cast<QorEvalNumExprI*>(b4)->getUB(), 0);
  // An item expression is its own node.
  EXPECT_EQ(node(x.make(at(3))), node(vars[2]));
  EXPECT_THROW(node(c.make(at(7))), QorMapOutOfBoundException);
}

TEST_F(ExtractComprehensionTest, AnEmptyCellOfAnIntegerVariableArrayBecomesANonNegativeVariable) {
  QorIntVarMap ivars(env, I);
  QorIntVar first(env, 0, 3, "first");
  ivars.at(1) = first;
  QorEvalExprI* n = node(ivars.make(at(2)));
  ASSERT_TRUE(is<QorEvalIntExprSubMapRootLastDimI>(n));
  auto* cell = static_cast<QorEvalIntExprSubMapRootLastDimI*>(n);
  EXPECT_EQ(cell->getMin(), 0);
  EXPECT_EQ(cell->getMax(), QorEvalIntInf);
  QorIntExprI* made = cell->getSubstitutionAsIntExpr();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->isNumVar());
  EXPECT_EQ(ivars.at(2).getImpl(), made);
  EXPECT_EQ(cell->getSubstitutionAsIntExpr(), made);
  // A float array of expressions with an empty cell has no value there.
  QorNumVarMap fvars(env, I);
  QorEvalExprI* f = node(fvars.make(at(3)));
  EXPECT_THROW(static_cast<QorEvalNumExprI*>(f)->getSubstitutionAsNumExpr(), QorModelEvaluator::Unbound);
}

TEST_F(ExtractComprehensionTest, TwoDimensionalArraysGiveARootAndALastDimensionSub) {
  QorIntSubMapExprI* root = y.make(at(2)).getImpl();
  QorIntSubMapSubI* cell = root->makeSubMap(at(3));
  QorEvalExprI* n = node(cell);
  ASSERT_TRUE(is<QorEvalIntSubMapSubLastDimI>(n));
  EXPECT_TRUE(is<QorEvalIntSubMapRootI>(ev->getExpr(root)));
  EXPECT_EQ(static_cast<QorEvalNumExprI*>(n)->getLB(), 23);
  EXPECT_EQ(static_cast<QorEvalNumExprI*>(n)->getUB(), 23);
}

TEST_F(ExtractComprehensionTest, IndexedSubscriptsAreUnboundUntilTheIndexIs) {
  QorIntIndex i = index("i");
  QorEvalExprI* ci = node(c.make(at(i)));
  ASSERT_TRUE(is<QorEvalNumSubMapRootLastDimI>(ci));
  EXPECT_EQ(static_cast<QorEvalNumExprI*>(ci)->getLB(), -INFINITY);
  QorEvalExprI* xi = node(x.make(at(i)));
  ASSERT_TRUE(is<QorEvalNumExprSubMapRootLastDimI>(xi));
  EXPECT_EQ(static_cast<QorEvalNumExprI*>(xi)->getSubstitutionAsNumExpr(), nullptr);
  // The subscript is the index's own node.
  EXPECT_EQ(static_cast<QorEvalNumExprSubMapRootLastDimI*>(xi)->link.index, node(i));
}

TEST_F(ExtractComprehensionTest, SumsOverGeneratorsWithFilters) {
  struct Case {
    const char* text;
    double from;  // filter i >= from
    double sum;   // sum of c[i]
  };
  for (Case k : {Case{"all", 1, 22.5}, Case{"i >= 3", 3, 18.0}, Case{"i >= 6", 6, 0.0}}) {
    QorIntIndex i = index("i");
    QorComprehensionI* comp = over(i, k.from > 1 ? atLeast(i, k.from) : nullptr);
    QorNumExprArg sum = QorAggregatedSum(comp, QorNumExprArg(c.make(at(i)).getImpl()));
    QorEvalNumExprI* n = num(sum);
    EXPECT_DOUBLE_EQ(n->getLB(), k.sum) << k.text;
    EXPECT_DOUBLE_EQ(n->getUB(), k.sum) << k.text;
  }
}

TEST_F(ExtractComprehensionTest, SumsWithRemainderFiltersAndPowers) {
  // sum(i in I : i mod 2 == 0) c[i] = 3 + 6; sum(i in I) c[i] ^ 2 = 2.25 * 55
  QorIntIndex i = index("i");
  QorConstraintI* even = (QorIntExprArg(i) % 2L == 0.0).getImpl();
  QorEvalNumExprI* evens = num(QorAggregatedSum(over(i, even), QorNumExprArg(c.make(at(i)).getImpl())));
  EXPECT_DOUBLE_EQ(evens->getLB(), 9.0);
  EXPECT_DOUBLE_EQ(evens->getUB(), 9.0);
  QorIntIndex j = index("j");
  auto* square = new (e()) QorNumPowerCstI(e(), c.make(at(j)).getImpl(), 2.0);
  QorEvalNumExprI* squares = num(QorAggregatedSum(over(j), QorNumExprArg(square)));
  EXPECT_DOUBLE_EQ(squares->getLB(), 123.75);
  EXPECT_DOUBLE_EQ(squares->getUB(), 123.75);
}

TEST_F(ExtractComprehensionTest, SumOverAFloatIndex) {
  // sum(v in {0.5, 1.5, 4}) 2 v = 12
  auto* values = new (e()) QorNumSetI(e());
  for (double v : {0.5, 1.5, 4.0}) values->add(v);
  QorNumIndex v(env, "v");
  QorGeneratorI* g = v.getImpl()->within(values);
  QorNumExprArg sum = QorAggregatedSum(QorComprehensionI::Make(e(), 1, &g), QorNumExprArg(v) * 2.0);
  QorEvalNumExprI* n = num(sum);
  EXPECT_DOUBLE_EQ(n->getLB(), 12.0);
  EXPECT_DOUBLE_EQ(n->getUB(), 12.0);
  EXPECT_TRUE(is<QorEvalNumIndexI>(node(v)));
}

TEST_F(ExtractComprehensionTest, SumOfProductsOfDataAndVariables) {
  QorIntIndex i = index("i");
  QorNumExprArg body = QorNumExprArg(c.make(at(i)).getImpl()) * QorNumExprArg(x.make(at(i)).getImpl());
  QorNumExprArg sum = QorAggregatedSum(over(i), body);
  QorEvalNumExprI* n = num(sum);
  EXPECT_FALSE(n->isInteger());
  // sum of 1.5 k * [0, k] = [0, 82.5]
  EXPECT_DOUBLE_EQ(n->getLB(), 0.0);
  EXPECT_DOUBLE_EQ(n->getUB(), 82.5);
}

TEST_F(ExtractComprehensionTest, TheGroundFormOfASumOfProductsIsTheLinearSumWrittenOut) {
  // sum(i in I : i >= 2) c[i] * x[i] == 3 x2 + 4.5 x3 + 6 x4 + 7.5 x5
  QorIntIndex i = index("i");
  QorNumExprArg body = QorNumExprArg(c.make(at(i)).getImpl()) * QorNumExprArg(x.make(at(i)).getImpl());
  QorNumExprArg sum = QorAggregatedSum(over(i, atLeast(i, 2)), body);
  QorEvalNumExprI* n = num(sum);
  ASSERT_TRUE(n->hasSubstitutionExpr(1));
  QorNumExprI* ground = n->getSubstitutionAsNumExpr();
  ASSERT_NE(ground, nullptr);
  ASSERT_EQ(ground->getTypeInfo(), QorNumLinTermI::GetTypeInfo());
  std::map<const QorNumVarI*, double> coefs;
  for (QorNumLinExprTermI* t = static_cast<QorNumLinTermI*>(ground)->getFirstTerm(); t; t = t->getNext())
    coefs[t->getVar()] += t->getCoef();
  std::map<const QorNumVarI*, double> expected;
  for (long k = 2; k <= 5; ++k) expected[vars[k - 1].getImpl()] = 1.5 * static_cast<double>(k);
  EXPECT_EQ(coefs, expected);
  EXPECT_EQ(static_cast<QorNumLinTermI*>(ground)->getNumConstant(), 0.0);
}

TEST_F(ExtractComprehensionTest, IntegerSumOverARangeExpression) {
  // sum(i in 2..n) b[i] with n = 4: 8 + 7 + 0.
  QorIntIndex i = index("i");
  auto* range = new (e()) QorIntRangeExprI(e(), QorIntExpr(env, 2).getImpl(), QorIntExpr(env, 4).getImpl());
  QorGeneratorI* g = i.getImpl()->within(range);
  QorComprehensionI* comp = QorComprehensionI::Make(e(), 1, &g);
  QorIntExprArg sum = QorAggregatedSum(comp, QorIntExprArg(b.make(at(i)).getImpl()));
  QorEvalNumExprI* n = num(sum);
  EXPECT_TRUE(n->isInteger());
  EXPECT_EQ(n->getLB(), 15);
  EXPECT_EQ(n->getUB(), 15);
}

TEST_F(ExtractComprehensionTest, RangesEvaluateToTheirSets) {
  auto* r = new (e()) QorIntRangeExprI(e(), QorIntExpr(env, 2).getImpl(), QorIntExpr(env, 4).getImpl());
  auto* asSet = new (e()) QorIntRangeAsIntSetExprI(e(), r);
  QorAdvModelEvaluator handle(ev);
  QorIntCollection set = handle.evaluate(QorIntCollectionExprArg(asSet));
  EXPECT_EQ(set.getImpl()->getSize(), 3);
  QorIntCollection range = handle.evaluate(QorIntCollectionExprArg(r));
  EXPECT_EQ(range.getImpl()->getSize(), 3);
}

TEST_F(ExtractComprehensionTest, RangesRefuseUnfixedVariablesInTheirBounds) {
  QorIntVar v(env, 0, 3, "v");
  auto* range = new (e()) QorIntRangeExprI(e(), QorIntExpr(env, 1).getImpl(), (v + 1).getImpl());
  try {
    node(range);
    FAIL() << "no failure";
  } catch (QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "Variables are not supported in ranges when not fixed");
  }
  EXPECT_FALSE(extracted(v));
}

// forall(i in I : i >= 2) x[i] <= b[i], against x[k] <= b[k] for k = 2..5.
TEST_F(ExtractComprehensionTest, ForallInstantiationsMatchTheHandWrittenConstraints) {
  QorIntIndex i = index("i");
  QorComprehensionI* comp = over(i, atLeast(i, 2));
  auto* body = new (e()) QorNumLeI(e(), x.make(at(i)).getImpl(), b.make(at(i)).getImpl());
  QorConstraint forall = QorForAll(comp, QorConstraint(body));
  ASSERT_NE(node(forall), nullptr);
  auto* xi = static_cast<QorEvalNumExprI*>(ev->getExpr(side(body->getLeft())));
  auto* bi = static_cast<QorEvalNumExprI*>(ev->getExpr(side(body->getRight())));
  ASSERT_NE(xi, nullptr);
  ASSERT_NE(bi, nullptr);

  std::set<std::pair<const QorExtractableI*, double>> expanded;
  long count = 0;
  for (QorAdvModelEvaluator::Iterator it(ev, comp); it.ok(); ++it) {
    ++count;
    ASSERT_TRUE(bi->isBound());
    expanded.insert({xi->getSubstitutionAsNumExpr(), bi->getLB()});
    EXPECT_EQ(xi->getLB(), 0);
    EXPECT_EQ(xi->getUB(), static_cast<double>(ev->getIndexValue(i.getImpl())));
  }
  EXPECT_EQ(count, 4);

  std::set<std::pair<const QorExtractableI*, double>> byHand;
  for (long k = 2; k <= 5; ++k) {
    auto* ct = new (e()) QorNumLeI(e(), x.make(at(k)).getImpl(), b.make(at(k)).getImpl());
    node(ct);
    auto* left = static_cast<QorEvalNumExprI*>(ev->getExpr(side(ct->getLeft())));
    auto* right = static_cast<QorEvalNumExprI*>(ev->getExpr(side(ct->getRight())));
    ASSERT_TRUE(right->isBound());
    // The constant subscript of the variable array is the variable's own node.
    EXPECT_EQ(left, ev->getExpr(vars[k - 1].getImpl()));
    byHand.insert({vars[k - 1].getImpl(), right->getLB()});
  }
  EXPECT_EQ(expanded, byHand);
}

// forall(i in 1..2, j in 1..3 : j != i) v[i][j] <= y[i][j] over a two-dimensional
// array of variables: four instantiations, each with its own variable and bound.
TEST_F(ExtractComprehensionTest, ForallOverTwoIndexesOfATwoDimensionalVariableArray) {
  QorDiscreteDataCollectionArray dims(env, 0);
  dims.add(QorIntRange(e(), 1, 2));
  dims.add(QorIntRange(e(), 1, 3));
  QorNumVarMap v(env, dims);
  std::map<std::pair<long, long>, const QorExtractableI*> cells;
  for (long a = 1; a <= 2; ++a)
    for (long b2 = 1; b2 <= 3; ++b2) {
      QorNumVar var(env, 0.0, 100.0, QORFLOAT);
      v.getAtAbsoluteIndex(a - 1).eltAtAbsoluteIndex(b2 - 1) = var;
      cells[{a, b2}] = var.getImpl();
    }
  QorIntIndex i = index("i"), j = index("j");
  QorGeneratorI* gens[2] = {i.getImpl()->within(QorIntRange(e(), 1, 2).getImpl()),
                            j.getImpl()->within(QorIntRange(e(), 1, 3).getImpl())};
  // j != i as (j <= i - 1) or (j >= i + 1)
  auto* below = new (e()) QorNumLeI(e(), j.getImpl(), (QorIntExprArg(i) - 1).getImpl());
  auto* above = new (e()) QorNumGeI(e(), j.getImpl(), (QorIntExprArg(i) + 1).getImpl());
  auto* differ = new (e()) QorOrI(e());
  differ->add(below);
  differ->add(above);
  gens[1]->suchThat(differ);
  QorComprehensionI* comp = QorComprehensionI::Make(e(), 2, gens);
  QorNumExprSubMapSubI* vij = v.make(at(i)).getImpl()->makeSubMap(at(j));
  QorIntSubMapSubI* yij = y.make(at(i)).getImpl()->makeSubMap(at(j));
  auto* body = new (e()) QorNumLeI(e(), vij, yij);
  ASSERT_NE(node(QorForAll(comp, QorConstraint(body))), nullptr);
  auto* vn = static_cast<QorEvalNumExprI*>(ev->getExpr(vij));
  auto* yn = static_cast<QorEvalNumExprI*>(ev->getExpr(yij));
  ASSERT_TRUE(is<QorEvalNumExprSubMapSubLastDimI>(vn));
  ASSERT_TRUE(is<QorEvalIntSubMapSubLastDimI>(yn));
  std::vector<std::pair<const QorExtractableI*, double>> seen, expected;
  for (QorAdvModelEvaluator::Iterator it(ev, comp); it.ok(); ++it) {
    ASSERT_TRUE(yn->isBound());
    seen.push_back({vn->getSubstitutionAsNumExpr(), yn->getLB()});
  }
  for (long a = 1; a <= 2; ++a)
    for (long b2 = 1; b2 <= 3; ++b2)
      if (a != b2) expected.push_back({cells[{a, b2}], static_cast<double>(10 * a + b2)});
  EXPECT_EQ(seen, expected);
}

TEST_F(ExtractComprehensionTest, AForallOverDataIsDecided) {
  // forall(i in I) c[i] <= limit with c = 1.5 .. 7.5
  for (double limit : {7.5, 7.0}) {
    QorIntIndex i = index("i");
    auto* body = new (e()) QorNumLeI(e(), c.make(at(i)).getImpl(), QorNumExpr(env, limit).getImpl());
    QorEvalNumExprI* n = num(QorForAll(over(i), QorConstraint(body)));
    double truth = limit >= 7.5 ? 1 : 0;
    EXPECT_EQ(n->getLB(), truth) << limit;
    EXPECT_EQ(n->getUB(), truth) << limit;
  }
}

TEST_F(ExtractComprehensionTest, AFilterOnAnOuterIndexStaysInScope) {
  // sum(i in I) sum(j in I : j >= i) c[j]: the inner filter uses i.
  QorIntIndex i = index("i"), j = index("j");
  auto* filter = new (e()) QorNumGeI(e(), j.getImpl(), i.getImpl());
  QorNumExprArg inner = QorAggregatedSum(over(j, filter), QorNumExprArg(c.make(at(j)).getImpl()));
  QorNumExprArg outer = QorAggregatedSum(over(i), inner);
  // sum over i of sum_{j >= i} 1.5 j = 1.5 * (1 + 4 + 9 + 16 + 25) = 82.5
  QorEvalNumExprI* n = num(outer);
  EXPECT_DOUBLE_EQ(n->getLB(), 82.5);
  EXPECT_DOUBLE_EQ(n->getUB(), 82.5);
}

TEST_F(ExtractComprehensionTest, AnIndexOutsideItsSumIsOutOfScopeEvenAfterAFailedBody) {
  QorIntIndex i = index("i");
  // A sum over i whose body cannot be extracted.
  QorIntExprArg bad = QorAggregatedSum(over(i), QorIntExprArg(i) + QorIntExprArg(new (e()) UnregisteredIndexI(e(), "u")));
  EXPECT_THROW(node(bad), QorAlgorithm::ExtractFailure);
  // A filter on i outside any sum over i is out of scope: the failed sum left
  // no binding of i behind.
  QorIntIndex k = index("k");
  auto* filter = new (e()) QorNumGeI(e(), k.getImpl(), i.getImpl());
  QorNumExprArg outside = QorAggregatedSum(over(k, filter), QorNumExprArg(c.make(at(k)).getImpl()));
  EXPECT_THROW(node(outside), QorGenerator::OutOfScope);
}

TEST_F(ExtractComprehensionTest, AggregateConstraintsAreDecidedOverTheirInstantiations) {
  // and/or(i in I) b[i] >= limit, with b = 9, 8, 7, 0, 5.
  struct Case {
    bool isAnd;
    double limit;
    double truth;
  };
  for (Case k : {Case{true, 0, 1}, Case{true, 1, 0}, Case{false, 9, 1}, Case{false, 10, 0}}) {
    QorIntIndex i = index("i");
    QorConstraint body = (QorIntExprArg(b.make(at(i)).getImpl()) >= k.limit);
    QorConstraint aggregate = k.isAnd ? QorAggregatedAnd(over(i), body) : QorAggregatedOr(over(i), body);
    QorEvalNumExprI* n = num(aggregate);
    EXPECT_EQ(n->getLB(), k.truth) << k.isAnd << " " << k.limit;
    EXPECT_EQ(n->getUB(), k.truth) << k.isAnd << " " << k.limit;
  }
  // Over no instantiation an and holds and an or does not.
  QorIntIndex j = index("j");
  QorConstraint never = (QorIntExprArg(b.make(at(j)).getImpl()) >= 100.0);
  EXPECT_EQ(num(QorAggregatedAnd(over(j, atLeast(j, 9)), never))->getLB(), 1);
  QorIntIndex m = index("m");
  QorConstraint always = (QorIntExprArg(b.make(at(m)).getImpl()) >= 0.0);
  EXPECT_EQ(num(QorAggregatedOr(over(m, atLeast(m, 9)), always))->getUB(), 0);
}

}  // namespace
