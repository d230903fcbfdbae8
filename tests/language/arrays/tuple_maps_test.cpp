// Arrays indexed by a tuple set with keys: lookups by tuple, by full tuple
// pattern and by key pattern, stores by components, iteration order, the
// partially indexed form of a non-constant tuple index, and the errors.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/eval_expr.h"
#include "language/evaluator/symbol_nodes.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/tuple_cell_exprs.h"
#include "modelling/expr/operators.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/symbol.h"

namespace {

template <class F>
std::string messageOf(F f) {
  try {
    f();
  } catch (QorException& ex) {
    return ex.getMessage() ? ex.getMessage() : "";
  }
  return "<no exception>";
}

template <class F>
bool outOfBound(F f) {
  try {
    f();
  } catch (QorMapOutOfBoundException&) {
    return true;
  }
  return false;
}

std::string shown(const QorExtractableI* x) {
  std::ostringstream out;
  x->display(out);
  return out.str();
}

// ship[Routes] with Routes = {<orig, dest, cost>} keyed by (orig, dest).
class TupleIndexedArrays : public ::testing::Test {
 protected:
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
  QorAdvModelEvaluatorI* ev = nullptr;
  QorTupleSchemaI* schema = nullptr;
  QorTupleSetI* routes = nullptr;
  QorNumMap ship;
  std::vector<QorTuple> tuples;

  void SetUp() override {
    ev = new (e()) QorAdvModelEvaluatorI(e());
    e()->getExpander()->setEvaluator(ev);
    schema = new (e()) QorTupleSchemaI(e());
    schema->addSymbolColumn("orig");
    schema->addSymbolColumn("dest");
    schema->addNumColumn("cost");
    schema->setKeyProperty("orig");
    schema->setKeyProperty("dest");
    routes = new (e()) QorTupleSetI(e(), schema);
    add("North", "A", 2.0);
    add("North", "B", 4.0);
    add("South", "B", 1.5);
    add("South", "C", 3.0);
    ship = QorNumMap(env, QorDiscreteDataCollection(routes));
    for (long p = 0; p < 4; ++p) ship.getImpl()->setAtAbsoluteIndex(p, QorKalObject(10.0 * (p + 1)));
  }
  void TearDown() override {
    for (QorTuple& t : tuples) t.end();
    delete ship.getImpl();
    delete routes;
    delete schema;
    e()->getExpander()->setEvaluator(nullptr);
    delete ev;
    env.end();
  }
  void add(const char* o, const char* d, double cost) {
    QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 3);
    cells.setSymbolValue(0, e()->makeSymbol(o));
    cells.setSymbolValue(1, e()->makeSymbol(d));
    cells.setNumValue(2, cost);
    routes->commit(cells, 1);
    cells.end();
  }
  QorKalObject sym(const char* s) { return QorKalObject(QorObjectBase::Symbol, e()->makeSymbol(s)); }
  QorMapIndexArray idx(std::vector<QorKalObject> values) {
    QorMapIndexArray a(e(), 0);
    for (const QorKalObject& v : values) a.add(v);
    return a;
  }
  // ship[<items>] through a constant pattern.
  double byPattern(std::vector<QorKalObject> items) {
    QorTuplePattern p(env, idx(items));
    QorMapIndexArray a = idx({QorKalObject(QorTupleExprArg(p.getImpl()))});
    double v;
    try {
      v = ship.getImpl()->getAt(a).getNum();
    } catch (...) {
      a.end();
      p.getImpl()->end();
      throw;
    }
    a.end();
    p.getImpl()->end();
    return v;
  }
  QorTuple row(long i) {
    QorTuple t(new (e()) QorTupleI(e(), routes, i));
    tuples.push_back(t);
    return t;
  }
};

TEST_F(TupleIndexedArrays, LookupsByTupleFullPatternAndKeyPattern) {
  QorMapIndexArray a = idx({QorKalObject(row(2))});
  EXPECT_EQ(30.0, ship.getImpl()->getAt(a).getNum());
  a.end();
  struct Case {
    std::vector<QorKalObject> items;
    double expected;
  };
  std::vector<Case> cases = {
      {{sym("North"), sym("A"), QorKalObject(2.0)}, 10.0},  // every column
      {{sym("North"), sym("B")}, 20.0},                    // the key only
      {{sym("South"), sym("C")}, 40.0},
      {{QorKalObject("South"), QorKalObject("B")}, 30.0},  // texts stand for symbols
      {{sym("South"), sym("B"), QorKalObject(1L)}, 30.0},  // an integer in the float column
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, byPattern(c.items));
}

TEST_F(TupleIndexedArrays, ErrorsOfTupleLookups) {
  // A key that matches nothing, a full tuple that is not in the set, and a
  // pattern of the wrong arity all name the index set.
  EXPECT_TRUE(outOfBound([&] { byPattern({sym("North"), sym("Z")}); }));
  EXPECT_TRUE(outOfBound([&] { byPattern({sym("East"), sym("A"), QorKalObject(2.0)}); }));
  // With declared keys a full tuple is found by its key cells.
  EXPECT_EQ(10.0, byPattern({sym("North"), sym("A"), QorKalObject(9.0)}));
  EXPECT_TRUE(outOfBound([&] { byPattern({sym("North")}); }));
  EXPECT_TRUE(outOfBound([&] { byPattern({sym("a"), sym("b"), QorKalObject(1.0), QorKalObject(2.0)}); }));
  {
    // A nested pattern past the last column, or in a column that holds no tuples.
    QorTuplePattern inner(env, idx({sym("x")}));
    QorKalObject nested(QorTupleExprArg(inner.getImpl()));
    EXPECT_TRUE(outOfBound([&] { byPattern({sym("North"), sym("A"), QorKalObject(2.0), nested}); }));
    EXPECT_TRUE(outOfBound([&] { byPattern({sym("North"), nested}); }));
    inner.getImpl()->end();
  }
  // A tuple of another set with no equal here.
  QorTupleSetI* other = new (e()) QorTupleSetI(e(), schema);
  QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 3);
  cells.setSymbolValue(0, e()->makeSymbol("West"));
  cells.setSymbolValue(1, e()->makeSymbol("A"));
  cells.setNumValue(2, 1.0);
  other->commit(cells, 1);
  cells.end();
  QorTuple stranger(new (e()) QorTupleI(e(), other, 0));
  QorMapIndexArray a = idx({QorKalObject(stranger)});
  EXPECT_TRUE(outOfBound([&] { ship.getImpl()->getAt(a); }));
  a.end();
  stranger.end();
  delete other;
  // A tuple set refuses a pattern value that is still an expression.
  EXPECT_EQ("ASSERT FAILED: QorMap::get/set Non const TuplePattern",
            messageOf([&] { routes->getMapItemIndex(QorObjectBase(QorObjectBase::Type(67), nullptr)); }));
  EXPECT_EQ("ASSERT FAILED: Map Item is not a tuple.",
            messageOf([&] { routes->getMapItemIndex(QorObjectBase(QorObjectBase::Type(33), nullptr)); }));
}

TEST_F(TupleIndexedArrays, StoresByComponentsAndIteratesInSetOrder) {
  ship.getImpl()->setAt(idx({sym("South"), sym("B")}), QorKalObject(7.5));
  ship.getImpl()->setAt(idx({sym("North"), sym("A"), QorKalObject(2.0)}), QorKalObject(1L));
  EXPECT_TRUE(outOfBound([&] { ship.getImpl()->setAt(idx({sym("East"), sym("B")}), QorKalObject(1.0)); }));
  std::vector<double> seen;
  QorMapIterator it(ship.getImpl());
  for (; it.ok(); ++it) seen.push_back(it.current().getNum());
  EXPECT_EQ((std::vector<double>{1.0, 20.0, 7.5, 40.0}), seen);
}

TEST_F(TupleIndexedArrays, NonConstantTupleIndexesMakePartialExpressions) {
  auto* o = new (e()) QorSymbolIndexI(e(), "o");
  auto* d = new (e()) QorSymbolIndexI(e(), "d");
  QorTuplePattern keyPattern(env, idx({QorKalObject(QorObjectBase::Type(19), o), QorKalObject(QorObjectBase::Type(19), d)}));
  QorMapIndexArray a = idx({QorKalObject(QorTupleExprArg(keyPattern.getImpl()))});
  QorKalObject v = ship.getImpl()->getAt(a);
  EXPECT_EQ(QorObjectBase::Type(9), v.getType());
  auto* root = static_cast<QorNumSubMapRootI*>(v.getPointer());
  ASSERT_TRUE(root->isType(QorNumSubMapRootI::GetTypeInfo()));
  EXPECT_TRUE(root->getIndex()->isType(QorMapAnyExprIndexI::GetTypeInfo()));
  EXPECT_EQ("<o, d>", shown(root->getIndex()));
  a.end();

  // Index nodes of tuple expressions and of constant tuples.
  QorTupleIndex r(env, "r");
  QorMapExtractIndexI* byExpr = QorMapExtractIndexI::make(QorTupleExprArg(r.getImpl()));
  EXPECT_TRUE(byExpr->isType(QorMapAnyExprIndexI::GetTypeInfo()));
  EXPECT_EQ(r.getImpl(), byExpr->getExtractableIndex());
  QorMapExtractIndexI* byTuple = QorMapExtractIndexI::make(e(), QorKalObject(row(3)));
  EXPECT_EQ(3, byTuple->getAbsoluteIndex(ship.getImpl()));
  EXPECT_EQ("any(?) ", shown(byTuple));
  // Not bound: the evaluator has no value for r.
  EXPECT_EQ("QorMapAnyExprIndexI::evalAbsoluteIndex index not bound",
            messageOf([&] { byExpr->evalAbsoluteIndex(QorAlgorithm(), ship.getImpl()); }));
}

// The evaluator walks the set through the modelling objects: a field access,
// an array indexed by the generator's tuple, and by a key pattern of the
// items of a pattern generator.
TEST_F(TupleIndexedArrays, SumsOverTheSetThroughTheEvaluator) {
  QorEvalRegisterSymbolExtractors(ev->getExtractorTable());
  auto value = [&](QorNumExprI* x) {
    ev->extract(x);
    auto* n = static_cast<QorEvalNumExprI*>(ev->getExpr(x));
    EXPECT_TRUE(n->isBound());
    return n->getLB();
  };
  auto sumOver = [&](QorTupleIndexI* index, QorNumExprI* body) {
    QorGeneratorI* g = index->within(new (e()) QorTupleSetConstI(e(), routes, 0));
    return new (e()) QorNumAggregateExprI(e(), QorComprehensionI::Make(e(), 1, &g), QorAggregateSum, body);
  };
  // sum(r in Routes) r.cost * ship[r]
  auto* r = new (e()) QorTupleIndexI(e(), "r");
  r->setSchema(schema);
  QorMapIndexArray a = idx({QorKalObject(QorTupleExprArg(r))});
  auto* shipR = static_cast<QorNumExprI*>(ship.getImpl()->getAt(a).getPointer());
  a.end();
  QorNumExprArg body = QorTupleExprArg(r).getNum("cost") * QorNumExprArg(shipR);
  QorNumAggregateExprI* weighted = sumOver(r, body.getImpl());
  EXPECT_EQ(2.0 * 10 + 4.0 * 20 + 1.5 * 30 + 3.0 * 40, value(weighted));
  EXPECT_EQ(265.0, weighted->eval(QorAlgorithm(ev)));

  // sum(<o, d, c> in Routes) ship[<o, d>] * c
  auto* o = new (e()) QorSymbolIndexI(e(), "o");
  auto* d = new (e()) QorSymbolIndexI(e(), "d");
  auto* c = new (e()) QorNumIndexI(e(), "c");
  QorTuplePattern full(env, idx({QorKalObject(QorObjectBase::Type(19), o), QorKalObject(QorObjectBase::Type(19), d),
                                 QorKalObject(QorObjectBase::Type(11), c)}));
  QorTuplePattern key(env, idx({QorKalObject(QorObjectBase::Type(19), o), QorKalObject(QorObjectBase::Type(19), d)}));
  key.getImpl()->setKeyProperty(1);
  QorMapIndexArray k = idx({QorKalObject(QorTupleExprArg(key.getImpl()))});
  auto* shipKey = static_cast<QorNumExprI*>(ship.getImpl()->getAt(k).getPointer());
  k.end();
  QorNumAggregateExprI* byKey = sumOver(full.getImpl(), (QorNumExprArg(shipKey) * QorNumExprArg(c)).getImpl());
  EXPECT_EQ(265.0, value(byKey));
  EXPECT_EQ(265.0, byKey->eval(QorAlgorithm(ev)));

  // Inside the walk, the array reads its own slot through the bound key.
  QorGeneratorI* g = full.getImpl()->within(routes);
  std::vector<double> seen;
  for (QorAdvModelEvaluator::Iterator it(ev, QorComprehensionI::Make(e(), 1, &g)); it.ok(); ++it)
    seen.push_back(shipKey->eval(QorAlgorithm(ev)));
  EXPECT_EQ((std::vector<double>{10, 20, 30, 40}), seen);
  seen.clear();
  QorGeneratorI* gr = r->within(routes);
  for (QorAdvModelEvaluator::Iterator it(ev, QorComprehensionI::Make(e(), 1, &gr)); it.ok(); ++it)
    seen.push_back(shipR->eval(QorAlgorithm(ev)));
  EXPECT_EQ((std::vector<double>{10, 20, 30, 40}), seen);
}

// load[Routes][1..3]: the tuple set is the first dimension.
TEST_F(TupleIndexedArrays, TwoDimensionsWithATupleSetFirst) {
  QorDiscreteDataCollectionArray sets(env, 0);
  sets.add(QorDiscreteDataCollection(routes));
  sets.add(QorDiscreteDataCollection(new (e()) QorIntRangeI(e(), 1, 3)));
  QorIntMap load(env, sets);
  sets.end();
  EXPECT_EQ(12, load.getTotalSize());
  load.getImpl()->setAt(idx({QorKalObject(row(2)), QorKalObject(3L)}), QorKalObject(7L));
  EXPECT_EQ(7, load.getImpl()->getAt(idx({QorKalObject(row(2)), QorKalObject(3L)})).getInt());
  // The same slot through a key pattern.
  QorTuplePattern key(env, idx({sym("South"), sym("B")}));
  EXPECT_EQ(7, load.getImpl()->getAt(idx({QorKalObject(QorTupleExprArg(key.getImpl())), QorKalObject(3L)})).getInt());
  // Positions follow the set's order, the last dimension fastest.
  std::vector<long> positions;
  for (QorMapIterator it(load.getImpl()); it.ok(); ++it)
    if (it.current().getInt() == 7) positions = {it.getPosition(0), it.getPosition(1)};
  EXPECT_EQ((std::vector<long>{2, 2}), positions);
  // A generator tuple first, a constant second: the root link is over the whole array.
  auto* r = new (e()) QorTupleIndexI(e(), "r");
  QorKalObject partial = load.getImpl()->getAt(idx({QorKalObject(QorTupleExprArg(r)), QorKalObject(2L)}));
  EXPECT_EQ(QorObjectBase::Type(5), partial.getType());
  auto* sub = static_cast<QorIntSubMapSubI*>(partial.getPointer());
  ASSERT_TRUE(sub->isType(QorIntSubMapSubI::GetTypeInfo()));
  EXPECT_EQ(sub->getParent()->getLevel() + 1, sub->getLevel());
  EXPECT_EQ("r", shown(sub->getParent()->getIndex()));
  EXPECT_TRUE(outOfBound([&] { load.getImpl()->getAt(idx({QorKalObject(row(0)), QorKalObject(4L)})); }));
  delete load.getImpl();
}

// Random patterns of every item kind, of any length: each lookup finds a
// slot or raises an error of the modelling layer, never anything else.
TEST_F(TupleIndexedArrays, RandomPatternsNeverCrash) {
  std::mt19937 rng(7);
  const char* texts[] = {"North", "South", "A", "B", "C", "Z", ""};
  long found = 0, refused = 0;
  for (int round = 0; round < 300; ++round) {
    long n = rng() % 6;
    std::vector<QorKalObject> items;
    std::vector<QorTuplePatternI*> nested;
    for (long k = 0; k < n; ++k) {
      switch (rng() % 7) {
        case 0: items.push_back(sym(texts[rng() % 7])); break;
        case 1: items.push_back(QorKalObject(texts[rng() % 7])); break;
        case 2: items.push_back(QorKalObject((long)(rng() % 5))); break;
        case 3: items.push_back(QorKalObject(0.5 * (rng() % 9))); break;
        case 4: items.push_back(QorKalObject(row(rng() % 4))); break;
        case 5: {
          QorTuplePattern p(env, idx({sym(texts[rng() % 7])}));
          nested.push_back(p.getImpl());
          items.push_back(QorKalObject(QorTupleExprArg(p.getImpl())));
          break;
        }
        default: items.push_back(QorKalObject(QorObjectBase::Type(1u << (rng() % 12)), nullptr)); break;
      }
    }
    try {
      byPattern(items);
      ++found;
    } catch (const QorException&) {
      ++refused;
    }
    if (n > 1) {
      QorMapIndexArray components = idx(items);
      try {
        ship.getImpl()->setAt(components, QorKalObject(1.0));
      } catch (const QorException&) {
      }
      components.end();
    }
    for (QorTuplePatternI* p : nested) p->end();
  }
  EXPECT_GT(found, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
