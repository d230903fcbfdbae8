// Sums and foralls over a tuple set: tuple indexes, field accesses, filters
// on fields, tuple patterns binding several indexes at once, and arrays
// indexed by the set; each compared with the same sum written out by hand.
#include <functional>
#include <map>
#include <tuple>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "extract_fixture.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/symbol_nodes.h"
#include "language/evaluator/tuple_generator.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/query.h"
#include "language/tuples/schema.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/tuple_cell_exprs.h"
#include "language/tuples/tuple_expr_ops.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/any_expr.h"

namespace {

struct Route {
  const char* orig;
  const char* dest;
  double cost;
  double capacity;
};

const std::vector<Route> kRoutes = {{"North", "A", 2.0, 40},
                                    {"North", "B", 4.0, 40},
                                    {"South", "B", 1.5, 30},
                                    {"South", "C", 3.0, 50},
                                    {"North", "C", 6.0, 20}};

// Routes = {<orig, dest, cost, capacity>} keyed by (orig, dest); ship[Routes]
// one float variable per route.
class TupleEvalTest : public ExtractTest {
 protected:
  void SetUp() override {
    ExtractTest::SetUp();
    QorEvalRegisterSymbolExtractors(ev->getExtractorTable());
    schema = new (e()) QorTupleSchemaI(e());
    schema->addSymbolColumn("orig");
    schema->addSymbolColumn("dest");
    schema->addNumColumn("cost");
    schema->addNumColumn("capacity");
    schema->setKeyProperty("orig");
    schema->setKeyProperty("dest");
    routes = new (e()) QorTupleSetI(e(), schema);
    for (const Route& r : kRoutes) add(routes, r);
    empty = new (e()) QorTupleSetI(e(), schema);
    ship = QorNumVarMap(env, QorDiscreteDataCollection(routes));
    for (long p = 0; p < static_cast<long>(kRoutes.size()); ++p) {
      vars.push_back(QorNumVar(env, 0.0, 100.0, QORFLOAT));
      ship.getImpl()->setAtAbsoluteIndex(p, QorKalObject(vars.back()));
    }
  }
  void add(QorTupleSetI* set, const Route& r) {
    QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 4);
    cells.setSymbolValue(0, e()->makeSymbol(r.orig));
    cells.setSymbolValue(1, e()->makeSymbol(r.dest));
    cells.setNumValue(2, r.cost);
    cells.setNumValue(3, r.capacity);
    set->commit(cells, 1);
    cells.end();
  }
  QorSymbolI* sym(const char* text) { return e()->makeSymbol(text); }
  QorAnySetI* strings(std::initializer_list<const char*> texts) {
    auto* set = new (e()) QorAnySetI(e());
    for (const char* t : texts) set->add(sym(t));
    set->setItemKind(QorDataCollection::SymbolSet);
    return set;
  }
  QorComprehensionI* over(QorTupleIndexI* index, QorTupleSetI* set, QorConstraintI* filter = nullptr) {
    QorGeneratorI* g = index->within(set);
    if (filter) g->suchThat(filter);
    return QorComprehensionI::Make(e(), 1, &g);
  }
  QorNumExprArg shipAt(const QorTupleExprArg& t) {
    return QorNumExprArg(ship.make(QorMapExtractIndexI::make(t)).getImpl());
  }
  // A pattern of the given items (indexes, texts, numbers).
  QorTuplePatternI* pattern(std::vector<QorKalObject> items, long keysOnly = 0) {
    QorMapIndexArray a(e(), 0);
    for (const QorKalObject& v : items) a.add(v);
    QorTuplePattern p(env, a);
    a.end();
    if (keysOnly) p.getImpl()->setKeyProperty(1);
    return p.getImpl();
  }
  QorKalObject item(QorSymbolIndexI* i) { return QorKalObject(QorExtractable(i)); }
  QorKalObject item(QorNumIndexI* i) { return QorKalObject(QorNumIndex(i)); }
  // Coefficient per variable of a ground linear sum.
  static std::map<const QorNumVarI*, double> coefficients(QorNumExprI* ground) {
    std::map<const QorNumVarI*, double> coefs;
    if (!ground || ground->getTypeInfo() != QorNumLinTermI::GetTypeInfo()) return coefs;
    for (QorNumLinExprTermI* t = static_cast<QorNumLinTermI*>(ground)->getFirstTerm(); t; t = t->getNext())
      coefs[t->getVar()] += t->getCoef();
    return coefs;
  }
  // The same sum written out: coefficient(route) for the routes kept.
  template <class Keep, class Coef>
  std::map<const QorNumVarI*, double> byHand(Keep keep, Coef coef) {
    std::map<const QorNumVarI*, double> coefs;
    for (size_t p = 0; p < kRoutes.size(); ++p)
      if (keep(kRoutes[p])) coefs[vars[p].getImpl()] += coef(kRoutes[p]);
    return coefs;
  }
  double value(const QorExtractable& x) {
    QorEvalNumExprI* n = num(x);
    EXPECT_TRUE(n->isBound());
    return n->getLB();
  }

  QorTupleSchemaI* schema = nullptr;
  QorTupleSetI* routes = nullptr;
  QorTupleSetI* empty = nullptr;
  QorNumVarMap ship;
  std::vector<QorNumVar> vars;
};

TEST_F(TupleEvalTest, SumsOfFieldsOverATupleIndex) {
  QorTupleIndex r(env, "r");
  EXPECT_TRUE(is<QorEvalTupleIndexI>(node(r)));
  QorNumExprArg capacity = QorAggregatedSum(over(r.getImpl(), routes), r.getNum("capacity"));
  EXPECT_DOUBLE_EQ(value(capacity), 180.0);
  QorTupleIndex s(env, "s");
  QorNumExprArg product = QorAggregatedSum(over(s.getImpl(), routes), s.getNum("cost") * s.getNum("capacity"));
  EXPECT_DOUBLE_EQ(value(product), 80 + 160 + 45 + 150 + 120);
}

TEST_F(TupleEvalTest, SumOfCostTimesShipIsTheLinearSumWrittenOut) {
  // sum(r in Routes) r.cost * ship[r]
  QorTupleIndex r(env, "r");
  QorNumExprArg sum = QorAggregatedSum(over(r.getImpl(), routes), r.getNum("cost") * shipAt(r));
  QorEvalNumExprI* n = num(sum);
  ASSERT_TRUE(n->hasSubstitutionExpr(1));
  EXPECT_EQ(coefficients(n->getSubstitutionAsNumExpr()),
            byHand([](const Route&) { return true; }, [](const Route& x) { return x.cost; }));
}

TEST_F(TupleEvalTest, FiltersOnFieldsKeepTheMatchingTuples) {
  struct Case {
    const char* text;
    std::function<QorConstraintI*(QorTupleIndex&)> filter;
    std::function<bool(const Route&)> keep;
  };
  std::vector<Case> cases = {
      {"r.orig == \"North\"",
       [&](QorTupleIndex& r) {
         return new (e()) QorAnyEqCstI(e(), r.getSymbol("orig").getImpl(), sym("North"));
       },
       [](const Route& x) { return std::string(x.orig) == "North"; }},
      {"r.cost >= 3", [&](QorTupleIndex& r) { return (r.getNum("cost") >= 3.0).getImpl(); },
       [](const Route& x) { return x.cost >= 3; }},
      {"r.capacity <= 10", [&](QorTupleIndex& r) { return (r.getNum("capacity") <= 10.0).getImpl(); },
       [](const Route&) { return false; }},
  };
  for (const Case& c : cases) {
    QorTupleIndex r(env, "r");
    QorNumExprArg sum = QorAggregatedSum(over(r.getImpl(), routes, c.filter(r)), shipAt(r) * 2.0);
    QorEvalNumExprI* n = num(sum);
    std::map<const QorNumVarI*, double> expected = byHand(c.keep, [](const Route&) { return 2.0; });
    if (expected.empty()) {
      EXPECT_TRUE(n->isBound()) << c.text;
      EXPECT_EQ(n->getLB(), 0.0) << c.text;
      continue;
    }
    ASSERT_TRUE(n->hasSubstitutionExpr(1)) << c.text;
    EXPECT_EQ(coefficients(n->getSubstitutionAsNumExpr()), expected) << c.text;
  }
}

// forall(o in Origins) sum(r in Routes : r.orig == o) ship[r] <= supply[o]:
// one instantiation per origin, summing the ships of its routes.
TEST_F(TupleEvalTest, ForallOverStringsWithASumFilteredByAField) {
  QorSymbolIndex o(env, "o");
  QorTupleIndex r(env, "r");
  auto* same = new (e()) QorAnyEqI(e(), r.getSymbol("orig").getImpl(), o.getImpl());
  QorNumExprArg sum = QorAggregatedSum(over(r.getImpl(), routes, same), shipAt(r));
  QorGeneratorI* g = o.getImpl()->within(strings({"North", "South", "East"}));
  QorComprehensionI* origins = QorComprehensionI::Make(e(), 1, &g);
  auto* body = new (e()) QorNumLeI(e(), sum.getImpl(), QorNumExpr(env, 60.0).getImpl());
  QorConstraint forall = QorForAll(origins, QorConstraint(body));
  ASSERT_NE(node(forall), nullptr);
  auto* sumNode = static_cast<QorEvalNumExprI*>(ev->getExpr(sum.getImpl()));
  ASSERT_NE(sumNode, nullptr);
  std::vector<std::map<const QorNumVarI*, double>> seen;
  for (QorAdvModelEvaluator::Iterator it(ev, origins); it.ok(); ++it) {
    if (!sumNode->hasSubstitutionExpr(1) || !sumNode->getSubstitutionAsNumExpr()) {
      // No route leaves East: the sum is the constant 0.
      EXPECT_TRUE(sumNode->isBound());
      EXPECT_EQ(sumNode->getLB(), 0.0);
      seen.push_back({});
      continue;
    }
    seen.push_back(coefficients(sumNode->getSubstitutionAsNumExpr()));
  }
  std::vector<std::map<const QorNumVarI*, double>> expected;
  for (const char* origin : {"North", "South", "East"})
    expected.push_back(byHand([&](const Route& x) { return std::string(x.orig) == origin; },
                              [](const Route&) { return 1.0; }));
  EXPECT_EQ(seen, expected);
}

TEST_F(TupleEvalTest, PatternsBindTheirItemsToTheColumns) {
  // sum(<o, d, c, k> in Routes) c * k and sum(<"North", d, c, k> in Routes) c
  QorSymbolIndex o(env, "o"), d(env, "d");
  QorNumIndex c(env, "c"), k(env, "k");
  QorTuplePatternI* full = pattern({item(o.getImpl()), item(d.getImpl()), item(c.getImpl()), item(k.getImpl())});
  QorNumExprArg products = QorAggregatedSum(over(full, routes), QorNumExprArg(c) * QorNumExprArg(k));
  EXPECT_DOUBLE_EQ(value(products), 555.0);
  QorNumIndex c2(env, "c2"), k2(env, "k2");
  QorSymbolIndex d2(env, "d2");
  QorTuplePatternI* north = pattern({QorKalObject("North"), item(d2.getImpl()), item(c2.getImpl()), item(k2.getImpl())});
  QorNumExprArg costs = QorAggregatedSum(over(north, routes), QorNumExprArg(c2));
  EXPECT_DOUBLE_EQ(value(costs), 12.0);
  auto* g = static_cast<QorEvalTupleGeneratorI*>(ev->getExpr(over(north, routes)->getGenerator(0)));
  (void)g;
}

// forall(d in Dests) sum(<o, d, c, k> in Routes) ship[<o, d>]: the pattern's
// d is the forall's index, so each instantiation sums the routes into d.
TEST_F(TupleEvalTest, APatternItemBoundOutsideSelectsTheTuplesAndAKeyPatternIndexesTheArray) {
  QorSymbolIndex o(env, "o"), d(env, "d");
  QorNumIndex c(env, "c"), k(env, "k");
  QorTuplePatternI* full = pattern({item(o.getImpl()), item(d.getImpl()), item(c.getImpl()), item(k.getImpl())});
  QorTuplePatternI* key = pattern({item(o.getImpl()), item(d.getImpl())}, 1);
  QorNumExprArg sum = QorAggregatedSum(over(full, routes), shipAt(QorTupleExprArg(key)));
  QorGeneratorI* g = d.getImpl()->within(strings({"A", "B", "C", "D"}));
  QorComprehensionI* dests = QorComprehensionI::Make(e(), 1, &g);
  auto* body = new (e()) QorNumGeI(e(), sum.getImpl(), QorNumExpr(env, 1.0).getImpl());
  ASSERT_NE(node(QorForAll(dests, QorConstraint(body))), nullptr);
  auto* sumNode = static_cast<QorEvalNumExprI*>(ev->getExpr(sum.getImpl()));
  std::vector<std::map<const QorNumVarI*, double>> seen, expected;
  for (QorAdvModelEvaluator::Iterator it(ev, dests); it.ok(); ++it)
    seen.push_back(sumNode->hasSubstitutionExpr(1) ? coefficients(sumNode->getSubstitutionAsNumExpr())
                                                   : std::map<const QorNumVarI*, double>{});
  for (const char* dest : {"A", "B", "C", "D"})
    expected.push_back(
        byHand([&](const Route& x) { return std::string(x.dest) == dest; }, [](const Route&) { return 1.0; }));
  EXPECT_EQ(seen, expected);
}

TEST_F(TupleEvalTest, GeneratorsOverAnEmptySetGiveNothing) {
  QorTupleIndex r(env, "r");
  QorNumExprArg sum = QorAggregatedSum(over(r.getImpl(), empty), r.getNum("cost"));
  EXPECT_DOUBLE_EQ(value(sum), 0.0);
  QorTupleIndex s(env, "s");
  QorComprehensionI* none = over(s.getImpl(), empty);
  auto* body = new (e()) QorNumLeI(e(), s.getNum("cost").getImpl(), QorNumExpr(env, -1.0).getImpl());
  ASSERT_NE(node(QorForAll(none, QorConstraint(body))), nullptr);
  long count = 0;
  for (QorAdvModelEvaluator::Iterator it(ev, none); it.ok(); ++it) ++count;
  EXPECT_EQ(count, 0);
}

TEST_F(TupleEvalTest, AnArrayIndexedByATupleOutsideItsSetIsAnError) {
  // ship[<"North", "Z">]: the key names no route.
  QorTuplePatternI* missing = pattern({QorKalObject("North"), QorKalObject("Z")}, 1);
  QorEvalExprI* n = node(shipAt(QorTupleExprArg(missing)).getImpl());
  ASSERT_NE(n, nullptr);
  EXPECT_THROW(static_cast<QorEvalNumExprI*>(n)->getSubstitutionAsNumExpr(), QorMapOutOfBoundException);
  // A key that names a route gives its variable.
  QorTuplePatternI* present = pattern({QorKalObject("South"), QorKalObject("C")}, 1);
  auto* m = static_cast<QorEvalNumExprI*>(node(shipAt(QorTupleExprArg(present)).getImpl()));
  EXPECT_EQ(m->getSubstitutionAsNumExpr(), vars[3].getImpl());
}

}  // namespace

namespace {

// Under an iteration of o in {"North", "South"}: the key pattern <o, "C">
// names a route of Routes, its ground form holds the current strings, and a
// tuple index bound by an iteration is answered as a copy of its tuple.
TEST_F(TupleEvalTest, TheHandleEvaluatesPatternsAndTuplesOfTheCurrentInstantiation) {
  QorSymbolIndex o(env, "o");
  QorTuplePatternI* key = pattern({item(o.getImpl()), QorKalObject("C")}, 1);
  QorGeneratorI* g = o.getImpl()->within(strings({"North", "South"}));
  QorComprehensionI* origins = QorComprehensionI::Make(e(), 1, &g);
  QorAdvModelEvaluator handle(ev);
  std::vector<long> rows;
  std::vector<std::string> firstItems;
  for (QorAdvModelEvaluator::Iterator it(ev, origins); it.ok(); ++it) {
    QorKalObject v = handle.evaluate(QorKalObject(QorTupleExprArg(key)), routes);
    ASSERT_EQ(v.getType(), QorObjectBase::Tuple);
    auto* t = static_cast<QorTupleI*>(v.getPointer());
    EXPECT_EQ(t->getCollection(), routes);
    rows.push_back(t->getIndex());
    delete t;
    QorTuplePattern ground = handle.evaluateAsConstPattern(QorTuplePattern(key));
    ASSERT_EQ(ground.getImpl()->getCount(), 2);
    // The string of a symbol expression is held as a text.
    const QorKalObject* first = ground.getImpl()->getItem(0);
    ASSERT_EQ(first->getType(), QorObjectBase::String);
    firstItems.push_back(static_cast<const char*>(first->getPointer()));
  }
  EXPECT_EQ(rows, (std::vector<long>{4, 3}));
  EXPECT_EQ(firstItems, (std::vector<std::string>{"North", "South"}));

  QorTupleIndex r(env, "r");
  QorComprehensionI* all = over(r.getImpl(), routes);
  std::vector<double> costs;
  for (QorAdvModelEvaluator::Iterator it(ev, all); it.ok(); ++it) {
    QorTuple t = handle.evaluate(QorTupleExprArg(r), nullptr);
    costs.push_back(t.getImpl()->getNumValue(2));
    t.end();
  }
  EXPECT_EQ(costs, (std::vector<double>{2.0, 4.0, 1.5, 3.0, 6.0}));
  // A value that is neither a pattern nor a tuple expression has no tuple in a set.
  EXPECT_THROW(handle.evaluate(QorKalObject(3L), routes), QorWrongUsage);
}

}  // namespace

namespace {

// r == s and r != s over two indexes of Routes, and r == a constant tuple.
TEST_F(TupleEvalTest, TupleComparisonsCompareRows) {
  struct Case {
    const char* text;
    bool equal;
    double count;
  };
  for (Case c : {Case{"r == s", true, 5.0}, Case{"r != s", false, 20.0}}) {
    QorTupleIndex r(env, "r"), s(env, "s");
    QorGeneratorI* gens[2] = {r.getImpl()->within(routes), s.getImpl()->within(routes)};
    QorConstraint same = c.equal ? (QorTupleExprArg(r) == QorTupleExprArg(s)) : (QorTupleExprArg(r) != QorTupleExprArg(s));
    gens[1]->suchThat(same.getImpl());
    QorNumExprArg count = QorAggregatedSum(QorComprehensionI::Make(e(), 2, gens), QorNumExprArg(QorNumExpr(env, 1.0)));
    EXPECT_DOUBLE_EQ(value(count), c.count) << c.text;
  }
  QorTuple third(new (e()) QorTupleI(e(), routes, 2));
  QorTupleIndex r(env, "r");
  QorConstraint isThird = QorTupleExprArg(r) == third;
  QorNumExprArg cost = QorAggregatedSum(over(r.getImpl(), routes, isThird.getImpl()), r.getNum("cost"));
  EXPECT_DOUBLE_EQ(value(cost), 1.5);
  third.end();
}

}  // namespace

namespace {

// Whole filters comparing a field of the generator's own tuple with a
// constant, and the constant items of a pattern, become conditions of the
// generator's request: the filter is gone and the sums are unchanged.
TEST_F(TupleEvalTest, ConstantConditionsGoToTheGeneratorsRequest) {
  struct Case {
    const char* text;
    std::function<QorConstraintI*(QorTupleIndex&)> filter;
    double sum;  // of the costs kept
    bool sliced;
  };
  std::vector<Case> cases = {
      {"r.orig == \"South\"",
       [&](QorTupleIndex& r) { return new (e()) QorAnyEqCstI(e(), r.getSymbol("orig").getImpl(), sym("South")); },
       4.5, true},
      {"r.cost >= 3", [&](QorTupleIndex& r) { return (r.getNum("cost") >= 3.0).getImpl(); }, 13.0, true},
      {"r.capacity <= 30", [&](QorTupleIndex& r) { return (r.getNum("capacity") <= 30.0).getImpl(); }, 7.5, true},
      // Two fields of the same tuple: no condition, the filter stays.
      {"r.cost <= r.capacity",
       [&](QorTupleIndex& r) { return (r.getNum("cost") <= r.getNum("capacity")).getImpl(); }, 16.5, false},
  };
  for (const Case& c : cases) {
    QorTupleIndex r(env, "r");
    QorComprehensionI* comp = over(r.getImpl(), routes, c.filter(r));
    QorNumExprArg sum = QorAggregatedSum(comp, r.getNum("cost"));
    EXPECT_DOUBLE_EQ(value(sum), c.sum) << c.text;
    auto* g = static_cast<QorEvalTupleGeneratorI*>(ev->getExpr(comp->getGenerator(0)));
    ASSERT_NE(g, nullptr) << c.text;
    EXPECT_EQ(g->getSlicingRequest() != nullptr, c.sliced) << c.text;
    EXPECT_EQ(g->hasFilters(), !c.sliced) << c.text;
  }
  // <"North", d, c, k>: the constant is a condition on column 0.
  QorSymbolIndex d(env, "d");
  QorNumIndex cost(env, "c"), k(env, "k");
  QorTuplePatternI* north = pattern({QorKalObject("North"), item(d.getImpl()), item(cost.getImpl()), item(k.getImpl())});
  QorComprehensionI* comp = over(north, routes);
  EXPECT_DOUBLE_EQ(value(QorAggregatedSum(comp, QorNumExprArg(cost))), 12.0);
  auto* g = static_cast<QorEvalTupleGeneratorI*>(ev->getExpr(comp->getGenerator(0)));
  ASSERT_NE(g->getSlicingRequest(), nullptr);
  EXPECT_EQ(g->getSlicingRequest()->getSize(), 1);
  // <o, d2, c2, k2> in Routes : o == "South" and c2 >= 2: conditions on columns 0 and 2.
  QorSymbolIndex o(env, "o"), d2(env, "d2");
  QorNumIndex c2(env, "c2"), k2(env, "k2");
  QorTuplePatternI* p = pattern({item(o.getImpl()), item(d2.getImpl()), item(c2.getImpl()), item(k2.getImpl())});
  QorGeneratorI* pg = p->within(routes);
  pg->suchThat(new (e()) QorAnyEqCstI(e(), o.getImpl(), sym("South")));
  pg->suchThat((QorNumExprArg(c2) >= 2.0).getImpl());
  QorComprehensionI* south = QorComprehensionI::Make(e(), 1, &pg);
  EXPECT_DOUBLE_EQ(value(QorAggregatedSum(south, QorNumExprArg(c2))), 3.0);
  auto* sg = static_cast<QorEvalTupleGeneratorI*>(ev->getExpr(south->getGenerator(0)));
  ASSERT_NE(sg->getSlicingRequest(), nullptr);
  EXPECT_EQ(sg->getSlicingRequest()->getSize(), 2);
  EXPECT_FALSE(sg->hasFilters());
}

}  // namespace

namespace {

// forall(i in 1..4) sum(t in S : t.a == i) t.w, sum(t in S : i == t.a) t.w and
// sum(<i, w> in S) w over S = {<1, 0.5>, <2, 1>, <2, 2>, <3, 4>}: the inner
// generator is sliced on column a by the value of i, set before each walk.
TEST_F(TupleEvalTest, EqualitiesWithEnclosingIndexesSliceTheInnerGenerator) {
  auto* pairs = new (e()) QorTupleSchemaI(e());
  pairs->addIntColumn("a");
  pairs->addNumColumn("w");
  auto* S = new (e()) QorTupleSetI(e(), pairs);
  for (auto [a, w] : std::vector<std::pair<long, double>>{{1, 0.5}, {2, 1.0}, {2, 2.0}, {3, 4.0}}) {
    QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 2);
    cells.setIntValue(0, a);
    cells.setNumValue(1, w);
    S->commit(cells, 1);
    cells.end();
  }
  const std::vector<double> expected = {0.5, 3.0, 4.0, 0.0};
  for (int form = 0; form < 3; ++form) {
    QorIntIndex i(env, "i");
    QorTupleIndex t(env, "t");
    QorNumIndex w(env, "w");
    QorComprehensionI* inner;
    QorNumExprArg body;
    if (form < 2) {
      QorConstraint same = form == 0 ? (t.getInt("a") == QorIntExprArg(i)) : (QorIntExprArg(i) == t.getInt("a"));
      inner = over(t.getImpl(), S, same.getImpl());
      body = t.getNum("w");
    } else {
      inner = over(pattern({QorKalObject(i), QorKalObject(w)}), S);
      body = QorNumExprArg(w);
    }
    QorNumExprArg sum = QorAggregatedSum(inner, body);
    QorGeneratorI* g = i.getImpl()->within(QorIntRange(e(), 1, 4).getImpl());
    QorComprehensionI* outer = QorComprehensionI::Make(e(), 1, &g);
    auto* ct = new (e()) QorNumLeI(e(), sum.getImpl(), QorNumExpr(env, 100.0).getImpl());
    ASSERT_NE(node(QorForAll(outer, QorConstraint(ct))), nullptr);
    auto* sumNode = static_cast<QorEvalNumExprI*>(ev->getExpr(sum.getImpl()));
    std::vector<double> seen;
    for (QorAdvModelEvaluator::Iterator it(ev, outer); it.ok(); ++it) {
      ASSERT_TRUE(sumNode->isBound()) << form;
      seen.push_back(sumNode->getLB());
    }
    EXPECT_EQ(seen, expected) << form;
    auto* gen = static_cast<QorEvalTupleGeneratorI*>(ev->getExpr(inner->getGenerator(0)));
    EXPECT_NE(gen->slicers, nullptr) << form;
    EXPECT_FALSE(gen->hasFilters()) << form;
  }
}

}  // namespace

namespace {

// A data array over Routes read through a tuple index and through a full
// pattern: sum(r in Routes) fee[r] and sum(<o, d, c, k> in Routes) fee[<o, d, c, k>].
TEST_F(TupleEvalTest, DataArraysIndexedByTuplesAndPatterns) {
  QorNumMap fee(env, QorDiscreteDataCollection(routes));
  for (long p = 0; p < 5; ++p) fee.getImpl()->setAtAbsoluteIndex(p, QorKalObject(10.0 * (p + 1)));
  QorTupleIndex r(env, "r");
  QorNumExprArg byIndex =
      QorAggregatedSum(over(r.getImpl(), routes), QorNumExprArg(fee.make(QorMapExtractIndexI::make(r)).getImpl()));
  EXPECT_DOUBLE_EQ(value(byIndex), 150.0);
  QorSymbolIndex o(env, "o"), d(env, "d");
  QorNumIndex c(env, "c"), k(env, "k");
  std::vector<QorKalObject> items = {item(o.getImpl()), item(d.getImpl()), item(c.getImpl()), item(k.getImpl())};
  QorTuplePatternI* gen = pattern(items);
  QorTuplePatternI* key = pattern(items);
  QorNumExprArg byPattern = QorAggregatedSum(
      over(gen, routes), QorNumExprArg(fee.make(QorMapExtractIndexI::make(QorTupleExprArg(key))).getImpl()));
  EXPECT_DOUBLE_EQ(value(byPattern), 150.0);
}

// A pattern whose tuple is in no declared set names a row of the anonymous
// set of its schema; the same values give the same row of the same set.
TEST_F(TupleEvalTest, PatternsOutsideTheirSetShareOneAnonymousRow) {
  QorSymbolIndex o(env, "o");
  QorTuplePatternI* first = pattern({item(o.getImpl()), QorKalObject("Z")}, 1);
  QorTuplePatternI* second = pattern({item(o.getImpl()), QorKalObject("Z")}, 1);
  QorGeneratorI* g = o.getImpl()->within(strings({"North", "South", "North"}));
  QorComprehensionI* origins = QorComprehensionI::Make(e(), 1, &g);
  QorAdvModelEvaluator handle(ev);
  std::vector<std::pair<QorTupleCollectionI*, long>> seen;
  for (QorAdvModelEvaluator::Iterator it(ev, origins); it.ok(); ++it) {
    for (QorTuplePatternI* p : {first, second}) {
      QorKalObject v = handle.evaluate(QorKalObject(QorTupleExprArg(p)), routes);
      auto* t = static_cast<QorTupleI*>(v.getPointer());
      EXPECT_NE(t->getCollection(), routes);
      seen.push_back({t->getCollection(), t->getIndex()});
      delete t;
    }
  }
  ASSERT_EQ(seen.size(), 4u);  // the set keeps one North
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[2], seen[3]);
  EXPECT_EQ(seen[0].first, seen[2].first);
  EXPECT_NE(seen[0].second, seen[2].second);
}

}  // namespace

namespace {

// sum(t in S) sum(i in t.items) i with S = {<"a", {1, 2}>, <"b", {5}>, <"c", {}>}.
TEST_F(TupleEvalTest, SetValuedFieldsAreIteratedByInnerGenerators) {
  auto* bags = new (e()) QorTupleSchemaI(e());
  bags->addSymbolColumn("name");
  bags->addIntCollectionColumn("items");
  auto* S = new (e()) QorTupleSetI(e(), bags);
  for (auto& [name, items] : std::vector<std::pair<const char*, std::vector<long>>>{
           {"a", {1, 2}}, {"b", {5}}, {"c", {}}}) {
    auto* set = new (e()) QorIntSetI(e());
    for (long v : items) set->add(v);
    QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 2);
    cells.setSymbolValue(0, sym(name));
    cells.setAnyValue(1, set);
    S->commit(cells, 1);
    cells.end();
  }
  QorTupleIndex t(env, "t");
  QorIntIndex i(env, "i");
  QorIntCollectionExprArg items = t.getIntCollection("items");
  QorGeneratorI* inner = i.getImpl()->within(items.getImpl());
  QorIntExprArg innerSum = QorAggregatedSum(QorComprehensionI::Make(e(), 1, &inner), QorIntExprArg(i));
  QorIntExprArg total = QorAggregatedSum(over(t.getImpl(), S), innerSum);
  EXPECT_DOUBLE_EQ(value(total), 8.0);
  EXPECT_TRUE(is<QorEvalIntCollectionTupleCellExprI>(ev->getExpr(items.getImpl())));
}

}  // namespace

namespace {

// Generators over tuple-set operations, and their cardinalities:
// Routes diff North, Routes inter North, North union Extra, Routes symdiff Extra.
TEST_F(TupleEvalTest, GeneratorsOverTupleSetOperations) {
  auto* north = new (e()) QorTupleSetI(e(), schema);
  auto* extra = new (e()) QorTupleSetI(e(), schema);
  for (const Route& r : kRoutes)
    if (std::string(r.orig) == "North") add(north, r);
  add(extra, Route{"East", "A", 7.0, 10});
  add(extra, kRoutes[0]);
  auto cst = [&](QorTupleSetI* s) { return new (e()) QorTupleSetConstI(e(), s, 0); };
  struct Case {
    const char* text;
    QorTupleSetExprI* set;
    double costs;
    long size;
  };
  std::vector<Case> cases = {
      {"Routes diff North", new (e()) QorTupleCollectionExcludeI(e(), cst(routes), cst(north)), 4.5, 2},
      {"Routes inter North", new (e()) QorTupleCollectionInterI(e(), cst(routes), cst(north)), 12.0, 3},
      {"North union Extra", new (e()) QorTupleCollectionUnionI(e(), cst(north), cst(extra)), 19.0, 4},
      {"Routes symdiff Extra", new (e()) QorTupleCollectionSymExcludeI(e(), cst(routes), cst(extra)), 21.5, 5},
  };
  for (const Case& c : cases) {
    QorTupleIndex r(env, "r");
    QorGeneratorI* g = r.getImpl()->within(c.set);
    QorNumExprArg sum = QorAggregatedSum(QorComprehensionI::Make(e(), 1, &g), r.getNum("cost"));
    EXPECT_DOUBLE_EQ(value(sum), c.costs) << c.text;
    QorIntExprArg size(new (e()) QorTupleCollectionCardI(e(), c.set));
    EXPECT_DOUBLE_EQ(value(size), static_cast<double>(c.size)) << c.text;
  }
}

}  // namespace

namespace {

// S = {<"a", <1, 0.5>>, <"b", <2, 1.5>>}: sum(t in S) t.in.x * t.in.y reads
// the nested tuple of each row; a pattern's schema follows its items.
TEST_F(TupleEvalTest, NestedTuplesAndPatternSchemas) {
  auto* inner = new (e()) QorTupleSchemaI(e());
  inner->addIntColumn("x");
  inner->addNumColumn("y");
  auto* outer = new (e()) QorTupleSchemaI(e());
  outer->addSymbolColumn("name");
  outer->addTupleColumn(inner, "in");
  auto* S = new (e()) QorTupleSetI(e(), outer);
  for (auto [name, x, y] : std::vector<std::tuple<const char*, long, double>>{{"a", 1, 0.5}, {"b", 2, 1.5}}) {
    QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 3);
    cells.setSymbolValue(0, sym(name));
    cells.setIntValue(1, x);
    cells.setNumValue(2, y);
    S->commit(cells, 1);
    cells.end();
  }
  QorTupleIndex t(env, "t");
  QorTupleExprArg in = t.getTuple("in");
  QorNumExprArg sum = QorAggregatedSum(over(t.getImpl(), S), QorNumExprArg(in.getInt("x")) * in.getNum("y"));
  EXPECT_DOUBLE_EQ(value(sum), 0.5 + 3.0);
  // The same through a nested pattern: sum(<n, <x, y>> in S) x * y.
  QorSymbolIndex n(env, "n");
  QorIntIndex x(env, "x");
  QorNumIndex y(env, "y");
  QorTuplePatternI* xy = pattern({QorKalObject(x), QorKalObject(y)});
  QorTuplePatternI* whole = pattern({item(n.getImpl()), QorKalObject(QorTupleExprArg(xy))});
  QorNumExprArg nestedSum = QorAggregatedSum(over(whole, S), QorNumExprArg(x) * QorNumExprArg(y));
  EXPECT_DOUBLE_EQ(value(nestedSum), 0.5 + 3.0);

  QorIntIndex i(env, "i");
  QorTuplePatternI* p = pattern({QorKalObject(i), QorKalObject("z"), QorKalObject(2.5)});
  QorTupleSchemaI* built = ev->buildSchema(p);
  QorTupleSchema handle(built);
  ASSERT_EQ(handle.getSize(), 3);
  EXPECT_TRUE(handle.isInt(0));
  EXPECT_TRUE(handle.isSymbol(1));
  EXPECT_TRUE(handle.isNum(2));

  // The nested tuple of row 1, and a column that holds no tuple.
  QorTuple row(new (e()) QorTupleI(e(), S, 1));
  QorTupleI* slot = nullptr;
  QorEvalTupleI* nested = ev->makeTupleValue(&slot, row.getImpl(), 1);
  EXPECT_EQ(nested->getIntValue(0L), 2);
  EXPECT_EQ(slot, nested);
  try {
    ev->makeTupleValue(&slot, row.getImpl(), 0);
    FAIL() << "no error";
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "ASSERT FAILED: QorAdvModelEvaluatorI::makeTupleValue: Column is not an imbricated tupleSet");
  }
  row.end();
}

}  // namespace

namespace {

// Random sets of <a, b, w>: sums whose generators are sliced (field equal to
// an enclosing index, field bounds, patterns with constants or enclosing
// indexes) against the same sums computed by a plain loop.
TEST_F(TupleEvalTest, SlicedSumsAgreeWithPlainLoopsOnRandomSets) {
  auto* abw = new (e()) QorTupleSchemaI(e());
  abw->addIntColumn("a");
  abw->addIntColumn("b");
  abw->addNumColumn("w");
  unsigned seed = 12345;
  auto next = [&seed](long n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<long>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int round = 0; round < 4; ++round) {
    auto* S = new (e()) QorTupleSetI(e(), abw);
    std::vector<std::tuple<long, long, double>> rows;
    for (int k = 0; k < 60; ++k) {
      long a = next(6), b = next(8);
      double w = static_cast<double>(next(100)) / 4.0;
      QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 3);
      cells.setIntValue(0, a);
      cells.setIntValue(1, b);
      cells.setNumValue(2, w);
      if (S->getIndex(cells) < 0) {
        S->commit(cells, 1);
        rows.emplace_back(a, b, w);
      }
      cells.end();
    }
    long lo = next(8);
    // forall(i in 0..5): sum(t in S : t.a == i && t.b >= lo) t.w,
    //                    sum(<i, b, w> in S : b <= lo) w, sum(<3, b, w> in S) w * i
    std::vector<std::vector<double>> expected(3);
    for (long i = 0; i <= 5; ++i) {
      double s0 = 0, s1 = 0, s2 = 0;
      for (auto& [a, b, w] : rows) {
        if (a == i && b >= lo) s0 += w;
        if (a == i && b <= lo) s1 += w;
        if (a == 3) s2 += w * static_cast<double>(i);
      }
      expected[0].push_back(s0);
      expected[1].push_back(s1);
      expected[2].push_back(s2);
    }
    for (int form = 0; form < 3; ++form) {
      QorIntIndex i(env, "i");
      QorTupleIndex t(env, "t");
      QorIntIndex b(env, "b");
      QorNumIndex w(env, "w");
      QorNumExprArg sum;
      if (form == 0) {
        QorGeneratorI* g = t.getImpl()->within(S);
        g->suchThat((t.getInt("a") == QorIntExprArg(i)).getImpl());
        g->suchThat((t.getInt("b") >= static_cast<double>(lo)).getImpl());
        sum = QorAggregatedSum(QorComprehensionI::Make(e(), 1, &g), t.getNum("w"));
      } else if (form == 1) {
        QorGeneratorI* g = pattern({QorKalObject(i), QorKalObject(b), QorKalObject(w)})->within(S);
        g->suchThat((QorIntExprArg(b) <= static_cast<double>(lo)).getImpl());
        sum = QorAggregatedSum(QorComprehensionI::Make(e(), 1, &g), QorNumExprArg(w));
      } else {
        QorGeneratorI* g = pattern({QorKalObject(3L), QorKalObject(b), QorKalObject(w)})->within(S);
        sum = QorAggregatedSum(QorComprehensionI::Make(e(), 1, &g), QorNumExprArg(w) * QorIntExprArg(i));
      }
      QorGeneratorI* og = i.getImpl()->within(QorIntRange(e(), 0, 5).getImpl());
      QorComprehensionI* outer = QorComprehensionI::Make(e(), 1, &og);
      auto* ct = new (e()) QorNumLeI(e(), sum.getImpl(), QorNumExpr(env, 1e9).getImpl());
      ASSERT_NE(node(QorForAll(outer, QorConstraint(ct))), nullptr);
      auto* sumNode = static_cast<QorEvalNumExprI*>(ev->getExpr(sum.getImpl()));
      std::vector<double> seen;
      for (QorAdvModelEvaluator::Iterator it(ev, outer); it.ok(); ++it) {
        ASSERT_TRUE(sumNode->isBound()) << round << " " << form;
        seen.push_back(sumNode->getLB());
      }
      EXPECT_EQ(seen, expected[form]) << "round " << round << " form " << form << " lo " << lo;
    }
  }
}

}  // namespace

namespace {

// Buffers of a pattern's current values: all columns, or the key columns of a
// key pattern, which must give every key.
TEST_F(TupleEvalTest, PatternsAsBuffersOfTheirCollection) {
  QorSymbolIndex o(env, "o");
  QorTuplePatternI* full = pattern({item(o.getImpl()), QorKalObject("C"), QorKalObject(1.5), QorKalObject(20.0)});
  QorTuplePatternI* key = pattern({item(o.getImpl()), QorKalObject("C")}, 1);
  QorTuplePatternI* half = pattern({item(o.getImpl())}, 1);
  QorGeneratorI* g = o.getImpl()->within(strings({"South"}));
  QorComprehensionI* origins = QorComprehensionI::Make(e(), 1, &g);
  QorAdvModelEvaluator handle(ev);
  for (QorAdvModelEvaluator::Iterator it(ev, origins); it.ok(); ++it) {
    QorTuple b = handle.evaluateAsBuffer(QorTuplePattern(full), routes);
    ASSERT_TRUE(b.getImpl()->isTupleBuffer());
    EXPECT_STREQ(b.getImpl()->getStringValue(0L), "South");
    EXPECT_DOUBLE_EQ(b.getImpl()->getNumValue(3L), 20.0);
    delete b.getImpl();
    QorTuple k = handle.evaluateAsBuffer(QorTuplePattern(key), routes);
    EXPECT_STREQ(k.getImpl()->getStringValue(1L), "C");
    delete k.getImpl();
    try {
      handle.evaluateAsBuffer(QorTuplePattern(half), routes);
      FAIL() << "no error";
    } catch (const QorWrongUsage& ex) {
      EXPECT_STREQ(ex.getMessage(), "not enough keys in pattern3");
    }
  }
}

}  // namespace

namespace {

// Releasing a sum's resources keeps its generators' requests and slicers: the
// sums evaluate the same afterwards.
TEST_F(TupleEvalTest, ReleasedResourcesKeepTheRequests) {
  QorSymbolIndex o(env, "o");
  QorTupleIndex r(env, "r");
  auto* same = new (e()) QorAnyEqI(e(), r.getSymbol("orig").getImpl(), o.getImpl());
  QorGeneratorI* rg = r.getImpl()->within(routes);
  rg->suchThat(same);
  rg->suchThat((r.getNum("cost") >= 2.0).getImpl());
  QorNumExprArg sum = QorAggregatedSum(QorComprehensionI::Make(e(), 1, &rg), r.getNum("cost"));
  QorGeneratorI* g = o.getImpl()->within(strings({"North", "South"}));
  QorComprehensionI* origins = QorComprehensionI::Make(e(), 1, &g);
  auto* ct = new (e()) QorNumLeI(e(), sum.getImpl(), QorNumExpr(env, 100.0).getImpl());
  QorConstraint forall = QorForAll(origins, QorConstraint(ct));
  ASSERT_NE(node(forall), nullptr);
  auto* sumNode = static_cast<QorEvalNumExprI*>(ev->getExpr(sum.getImpl()));
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<double> seen;
    for (QorAdvModelEvaluator::Iterator it(ev, origins); it.ok(); ++it) seen.push_back(sumNode->getLB());
    EXPECT_EQ(seen, (std::vector<double>{12.0, 3.0})) << pass;
    ev->releaseAllRessources(forall.getImpl());
  }
}

}  // namespace

namespace {

// The indexes bound on the stack: a pattern generator stands once, by its pattern.
TEST_F(TupleEvalTest, TheBoundIndexesNameTupleIndexesAndPatterns) {
  QorSymbolIndex o(env, "o"), d(env, "d");
  QorNumIndex c(env, "c"), k(env, "k");
  QorTuplePatternI* p = pattern({item(o.getImpl()), item(d.getImpl()), item(c.getImpl()), item(k.getImpl())});
  QorTupleIndex r(env, "r");
  QorGeneratorI* gens[2] = {r.getImpl()->within(routes), p->within(routes)};
  gens[1]->suchThat((QorNumExprArg(c) >= 6.0).getImpl());
  QorComprehensionI* both = QorComprehensionI::Make(e(), 2, gens);
  long count = 0;
  for (QorAdvModelEvaluator::Iterator it(ev, both); it.ok(); ++it) {
    QorMapIndexArray bound = ev->makeMapIndexArray();
    ASSERT_EQ(bound.getSize(), 2);
    EXPECT_EQ(bound[0].getPointer(), r.getImpl());
    EXPECT_EQ(bound[1].getPointer(), p);
    EXPECT_TRUE(bound[0].getType() & QorObjectBase::Tuple);
    bound.end();
    ++count;
  }
  EXPECT_EQ(count, 5);
}

}  // namespace

namespace {

TEST_F(TupleEvalTest, PatternsOverTheSameItemsShareOneNode) {
  QorSymbolIndex o(env, "o"), d(env, "d");
  QorTuplePatternI* a = pattern({item(o.getImpl()), item(d.getImpl())});
  QorTuplePatternI* b = pattern({item(o.getImpl()), item(d.getImpl())});
  QorTuplePatternI* swapped = pattern({item(d.getImpl()), item(o.getImpl())});
  QorTuplePatternI* key = pattern({item(o.getImpl()), item(d.getImpl())}, 1);
  QorTuplePatternI* withText = pattern({item(o.getImpl()), QorKalObject("A")});
  QorTuplePatternI* withSymbol = pattern({item(o.getImpl()), QorKalObject(QorObjectBase::Symbol, sym("A"))});
  EXPECT_EQ(node(a), node(b));
  EXPECT_NE(node(a), node(swapped));
  EXPECT_NE(node(a), node(key));
  // A text and the symbol of that text are the same constant item.
  EXPECT_EQ(node(withText), node(withSymbol));
}

}  // namespace
