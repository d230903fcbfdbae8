// String indexes and constants in the evaluator: sums over string sets,
// arrays subscripted by strings, and filters comparing strings.
#include "extract_fixture.h"
#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/generators.h"
#include "language/evaluator/symbol_nodes.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/set.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/symbol_expr.h"

namespace {

// Products = {bolts, nuts, gears}; cost = [3, 2, 7].
class SymbolEvalTest : public ExtractTest {
 protected:
  void SetUp() override {
    ExtractTest::SetUp();
    QorEvalRegisterSymbolExtractors(ev->getExtractorTable());
    products = new (e()) QorAnySetI(e());
    for (const char* t : {"bolts", "nuts", "gears"}) products->add(env.makeSymbol(t));
    products->setItemKind(QorDataCollection::SymbolSet);
    cost = QorNumMap(env, QorDiscreteDataCollection(products));
    double values[] = {3, 2, 7};
    for (long k = 0; k < 3; ++k) cost.getImpl()->setAtAbsoluteIndex(k, QorKalObject(values[k]));
  }
  QorSymbolConstI* text(const char* t) { return new (e()) QorSymbolConstI(e(), env.makeSymbol(t)); }
  // sum(p in products [: filter]) cost[p], over the set itself or its constant expression.
  QorEvalNumExprI* sumOfCost(QorSymbolIndexI* p, QorConstraintI* filter, bool overExpr) {
    QorGeneratorI* g = overExpr ? static_cast<QorGeneratorI*>(p->within(new (e()) QorSymbolCollectionConstI(e(), products, 0)))
                                : static_cast<QorGeneratorI*>(p->within(static_cast<QorAnyCollectionI*>(products)));
    if (filter) g->suchThat(filter);
    QorComprehensionI* comp = QorComprehensionI::Make(e(), 1, &g);
    auto* at = new (e()) QorMapAnyExprIndexI(e(), p);
    QorNumExprArg sum = QorAggregatedSum(comp, QorNumExprArg(cost.make(at).getImpl()));
    return num(sum);
  }
  QorAnySetI* products = nullptr;
  QorNumMap cost;
};

TEST_F(SymbolEvalTest, ConstantsAreSharedPerSymbol) {
  QorEvalExprI* a = node(text("bolts"));
  ASSERT_TRUE(is<QorEvalSymbolConstI>(a));
  EXPECT_EQ(a, node(text("bolts")));
  EXPECT_NE(a, node(text("nuts")));
  EXPECT_TRUE(a->isConst());
  EXPECT_EQ(env.makeSymbol("bolts"), static_cast<QorEvalSymbolConstI*>(a)->getSymbol());
  EXPECT_EQ(0, static_cast<QorEvalSymbolConstI*>(a)->getAbsoluteIndex(cost.getImpl()));
  EXPECT_EQ(2, static_cast<QorEvalSymbolConstI*>(node(text("gears")))->getAbsoluteIndex(cost.getImpl()));
}

TEST_F(SymbolEvalTest, ConstantSubscriptsGiveTheSharedConstant) {
  auto* at = new (e()) QorMapSymbolIndexI(e(), env.makeSymbol("nuts"));
  QorEvalExprI* n = node(at);
  ASSERT_TRUE(is<QorEvalSymbolConstI>(n));
  EXPECT_EQ(n, node(text("nuts")));
  EXPECT_EQ(1, static_cast<QorEvalSymbolConstI*>(n)->getAbsoluteIndex(cost.getImpl()));
}

TEST_F(SymbolEvalTest, AnUnboundIndexRefusesItsValue) {
  auto* p = new (e()) QorSymbolIndexI(e(), "p");
  QorEvalExprI* n = node(p);
  ASSERT_TRUE(is<QorEvalSymbolIndexI>(n));
  auto* index = static_cast<QorEvalSymbolIndexI*>(n);
  EXPECT_FALSE(index->isBound());
  EXPECT_THROW(index->getSubstitution(), QorIndex::NotSubstituted);
  index->substituteTo(env.makeSymbol("nuts"));
  EXPECT_EQ(env.makeSymbol("nuts"), index->getSubstitution());
  EXPECT_EQ(1, index->getAbsoluteIndex(cost.getImpl()));
}

TEST_F(SymbolEvalTest, SumsOverStringSetsWithAndWithoutFilters) {
  struct Case {
    const char* what;
    int filter;  // 0 none, 1 p != "nuts", 2 p == "gears", 3 p != p, 4 p == "rivets" (not in the set)
    bool overExpr;
    double sum;
  } cases[] = {{"all, stored set", 0, false, 12},  {"all, set expression", 0, true, 12},
               {"not nuts", 1, true, 10},          {"only gears", 2, false, 7},
               {"only gears, expression", 2, true, 7}, {"never", 3, true, 0},
               {"a string outside the set", 4, true, 0}, {"outside, stored set", 4, false, 0}};
  for (const Case& c : cases) {
    auto* p = new (e()) QorSymbolIndexI(e(), "p");
    QorConstraintI* filter = nullptr;
    if (c.filter == 1) filter = new (e()) QorAnyNeqI(e(), p, text("nuts"));
    if (c.filter == 2) filter = new (e()) QorAnyEqI(e(), p, text("gears"));
    if (c.filter == 3) filter = new (e()) QorAnyNeqI(e(), p, p);
    if (c.filter == 4) filter = new (e()) QorAnyEqI(e(), text("rivets"), p);
    QorEvalNumExprI* n = sumOfCost(p, filter, c.overExpr);
    EXPECT_DOUBLE_EQ(c.sum, n->getLB()) << c.what;
    EXPECT_DOUBLE_EQ(c.sum, n->getUB()) << c.what;
  }
}

TEST_F(SymbolEvalTest, ConstantComparisonsTakeTheConstantAsASymbol) {
  auto* p = new (e()) QorSymbolIndexI(e(), "p");
  auto* filter = new (e()) QorAnyNeqCstI(e(), p, env.makeSymbol("bolts"));
  QorEvalNumExprI* n = sumOfCost(p, filter, true);
  EXPECT_DOUBLE_EQ(9, n->getLB());
  auto* q = new (e()) QorSymbolIndexI(e(), "q");
  auto* only = new (e()) QorAnyEqCstI(e(), q, env.makeSymbol("nuts"));
  EXPECT_DOUBLE_EQ(2, sumOfCost(q, only, false)->getLB());
}

TEST_F(SymbolEvalTest, ComparisonsOfConstantsAreDecided) {
  QorEvalExprI* same = node(new (e()) QorAnyEqI(e(), text("a"), text("a")));
  QorEvalExprI* differ = node(new (e()) QorAnyNeqI(e(), text("a"), text("b")));
  QorEvalExprI* notSame = node(new (e()) QorAnyEqI(e(), text("a"), text("b")));
  EXPECT_DOUBLE_EQ(1, static_cast<QorEvalNumExprI*>(same)->getLB());
  EXPECT_DOUBLE_EQ(1, static_cast<QorEvalNumExprI*>(differ)->getLB());
  EXPECT_DOUBLE_EQ(0, static_cast<QorEvalNumExprI*>(notSame)->getUB());
}

TEST_F(SymbolEvalTest, SymbolsOfTwoEnvironmentsCompareByText) {
  QorEnv data;
  EXPECT_TRUE(QorEvalSameSymbol(env.makeSymbol("x"), data.makeSymbol("x")));
  EXPECT_FALSE(QorEvalSameSymbol(env.makeSymbol("x"), data.makeSymbol("y")));
  EXPECT_FALSE(QorEvalSameSymbol(env.makeSymbol("x"), nullptr));
  EXPECT_TRUE(QorEvalSameSymbol(nullptr, nullptr));
  data.end();
}

}  // namespace
