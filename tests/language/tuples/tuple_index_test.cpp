// Tuple indexes, tuple patterns, tuple generators and field accesses, over a
// small set of routes keyed by (orig, dest).
#include "language/tuples/tuple_index.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/schema.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/slot_in_tuple.h"
#include "language/tuples/tuple_cell_exprs.h"
#include "language/tuples/tupleset.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/lin_term.h"

namespace {

template <class F>
std::string thrownText(F f) {
  try {
    f();
  } catch (const QorException& e) {
    return e.getMessage() ? e.getMessage() : "";
  }
  return "<nothing thrown>";
}

template <class F>
std::string printed(F f) {
  try {
    f();
  } catch (const QorException& e) {
    std::ostringstream out;
    e.print(out);
    return out.str();
  }
  return "<nothing thrown>";
}

std::string shown(const QorExtractableI* x) {
  std::ostringstream out;
  x->display(out);
  return out.str();
}

// Records the order of a visit.
class Recorder : public QorExtractableVisitor {
 public:
  void beginVisit(QorExtractableI* x) override { log.push_back("begin " + shown(x)); }
  void visitChildren(QorExtractableI*, QorExtractableI* child) override {
    if (child) log.push_back(shown(child));
  }
  void endVisit(QorExtractableI* x) override { log.push_back("end " + shown(x)); }
  std::vector<std::string> log;
};

// Route = (key orig, key dest, cost, capacity).
class TupleIndexTest : public ::testing::Test {
 protected:
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
  QorAdvModelEvaluatorI* ev = nullptr;
  QorTupleSchemaI* schema = nullptr;
  QorTupleSetI* routes = nullptr;

  void SetUp() override {
    ev = new (e()) QorAdvModelEvaluatorI(e());
    e()->getExpander()->setEvaluator(ev);
    schema = new (e()) QorTupleSchemaI(e());
    schema->addSymbolColumn("orig");
    schema->addSymbolColumn("dest");
    schema->addNumColumn("cost");
    schema->addIntColumn("capacity");
    schema->setKeyProperty("orig");
    schema->setKeyProperty("dest");
    routes = new (e()) QorTupleSetI(e(), schema);
    routes->setName("Routes");
    add("North", "A", 2.0, 40);
    add("North", "B", 4.0, 40);
    add("South", "B", 1.5, 30);
  }
  void TearDown() override {
    delete routes;
    delete schema;
    e()->getExpander()->setEvaluator(nullptr);
    delete ev;
    env.end();
  }
  void add(const char* o, const char* d, double cost, long capacity) {
    QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 4);
    cells.setSymbolValue(0, e()->makeSymbol(o));
    cells.setSymbolValue(1, e()->makeSymbol(d));
    cells.setNumValue(2, cost);
    cells.setIntValue(3, capacity);
    routes->commit(cells, 1);
    cells.end();
  }
  QorKalObject sym(const char* s) { return QorKalObject(QorObjectBase::Symbol, e()->makeSymbol(s)); }
  QorTuplePatternI* pattern(std::vector<QorKalObject> items) {
    QorKalObject* a = QorTuplePatternI::AllocItems(e(), (long)items.size());
    for (size_t i = 0; i < items.size(); ++i) a[i] = items[i];
    auto* p = new (e()) QorTuplePatternI(e(), (long)items.size(), a);
    p->incrExprUsed();
    return p;
  }
  QorSymbolIndexI* symbolIndex(const char* name) {
    auto* i = new (e()) QorSymbolIndexI(e(), name);
    i->incrExprUsed();
    return i;
  }
};

TEST_F(TupleIndexTest, IndexDisplayCloneAndKey) {
  QorTupleIndex r(env, "r");
  QorTupleIndexI* i = r.getImpl();
  EXPECT_EQ("r", shown(i));
  EXPECT_TRUE(i->isTupleIndex());
  EXPECT_FALSE(i->isTuplePattern());
  EXPECT_EQ(1, i->getExprUsed());
  auto* unnamed = new (e()) QorTupleIndexI(e());
  unnamed->setKeyProperty(5);
  EXPECT_EQ("key:?X", shown(unnamed));
  unnamed->setSchema(schema);
  auto* clone = static_cast<QorTupleIndexI*>(unnamed->makeClone(e()));
  EXPECT_EQ(1, clone->getKeyProperty());
  EXPECT_EQ(schema, clone->getSchema());
  EXPECT_EQ(QorObjectBase::Type(35), QorKalObject(QorTupleExprArg(i)).getType());
  EXPECT_EQ(QorObjectBase::Type(33), QorKalObject(QorTupleExprArg()).getType());
  EXPECT_EQ(QorObjectBase::Type(35), QorKalObject::GetType(QorExtractable(i)));
}

TEST_F(TupleIndexTest, GeneratorsOverSetsAndSetExpressions) {
  QorTupleIndex r(env, "r");
  QorTupleSetGeneratorI* g = r.getImpl()->within(routes);
  EXPECT_EQ("r in Routes", shown(g));
  EXPECT_TRUE(g->hasDiscreteDataCollection());
  EXPECT_EQ(routes, g->getDiscreteDataCollection());
  EXPECT_FALSE(g->generatesDuplicates());
  EXPECT_EQ(2, r.getImpl()->getExprUsed());

  routes->setName(nullptr);
  EXPECT_EQ("r in TupleSet", shown(g));
  routes->setName("Routes");

  // Over a constant tuple-set expression the set is known; over another expression it is not.
  auto* constant = new (e()) QorTupleSetConstI(e(), routes, 0);
  QorTupleSetExprGeneratorI* ge = r.getImpl()->within(constant);
  EXPECT_TRUE(ge->hasDiscreteDataCollection());
  EXPECT_EQ(routes, ge->getDiscreteDataCollection());
  EXPECT_EQ(1, constant->getExprUsed());
  auto* unionExpr = new (e()) QorTupleCollectionUnionI(e(), constant, constant);
  QorTupleSetExprGeneratorI* gu = r.getImpl()->within(unionExpr);
  EXPECT_FALSE(gu->hasDiscreteDataCollection());
  EXPECT_EQ("QorTupleSetExprGeneratorI::getDiscreteDataCollection", thrownText([&] { gu->getDiscreteDataCollection(); }));
  EXPECT_FALSE(gu->generatesDuplicates());
  EXPECT_EQ("r", shown(QorTupleSetExprGenerator(gu).getIndex().getImpl()));
  EXPECT_EQ("Using empty QorTupleSetExprGenerator handle.",
            thrownText([&] { QorTupleSetExprGenerator().getIndex(); }));

  // Filters print after the set; the expression form names the set's class.
  QorNumExprArg cost = QorTupleExprArg(r.getImpl()).getNum("cost");
  auto* f1 = static_cast<QorConstraintI*>((cost <= 3.0).getImpl());
  auto* f2 = static_cast<QorConstraintI*>((cost >= 1.0).getImpl());
  ge->suchThat(f1)->suchThat(f2);
  std::string text = shown(ge);
  EXPECT_EQ(0u, text.find("r in QorTupleSetConstI "));
  EXPECT_NE(std::string::npos, text.find(" / (" + shown(f1) + " && " + shown(f2) + ")"));

  Recorder rec;
  ge->visitSubExtractables(&rec);
  ASSERT_EQ(6u, rec.log.size());
  EXPECT_EQ(shown(constant), rec.log[1]);
  EXPECT_EQ("r", rec.log[2]);
  EXPECT_EQ(shown(f1), rec.log[3]);
  EXPECT_EQ(shown(f2), rec.log[4]);

  // The base refuses a collection it has not got.
  EXPECT_EQ("QorTupleGeneratorI::getDiscreteDataCollection",
            thrownText([&] { ge->QorTupleGeneratorI::getDiscreteDataCollection(); }));
}

TEST_F(TupleIndexTest, PatternConstancyTagsAndDisplay) {
  QorSymbolIndexI* o = symbolIndex("o");
  QorTuplePatternI* constant = pattern({sym("North"), sym("A")});
  QorTuplePatternI* open = pattern({QorKalObject(QorObjectBase::Type(19), o), sym("A")});
  EXPECT_EQ(QorTuplePatternI::Constant, constant->getStatus());
  EXPECT_EQ(QorTuplePatternI::NotConstant, open->getStatus());
  EXPECT_EQ(QorObjectBase::TuplePattern, QorKalObject(QorTupleExprArg(constant)).getType());
  EXPECT_EQ(QorObjectBase::Type(67), QorKalObject(QorTupleExprArg(open)).getType());
  EXPECT_EQ("<o, A>", shown(open));
  EXPECT_EQ(2, o->getExprUsed());
  EXPECT_FALSE(open->isTupleIndex());
  EXPECT_TRUE(open->isTuplePattern());
  EXPECT_TRUE(open->hasConst());
  EXPECT_EQ(o, open->getIndexKey(0));
  EXPECT_EQ("Access key of const pattern item.", thrownText([&] { open->getIndexKey(1); }));
  EXPECT_EQ("Index out of bound.", thrownText([&] { open->getIndexKey(2); }));
  EXPECT_EQ("ASSERT FAILED: Index out of bound.", thrownText([&] { open->getItem(-1); }));

  // A nested constant pattern keeps the outer pattern constant; a bare
  // integer sum counts as a constant.
  auto* three = new (e()) QorIntLinTermI(e(), 3L);
  QorTuplePatternI* nested = pattern({QorKalObject(QorObjectBase::TuplePattern, constant),
                                      QorKalObject(QorObjectBase::Type(5), three)});
  EXPECT_EQ(QorTuplePatternI::Constant, nested->getStatus());
  EXPECT_EQ(3, nested->getTotalArityForConstPattern());
  EXPECT_EQ("<<North, A>, " + shown(three) + ">", shown(nested));
  EXPECT_EQ(2, constant->getExprUsed());

  // A given status is kept.
  QorKalObject* items = QorTuplePatternI::AllocItems(e(), 1);
  items[0] = QorKalObject(QorObjectBase::Type(19), o);
  auto* forced = new (e()) QorTuplePatternI(e(), QorTuplePatternI::Constant, 1, items);
  EXPECT_EQ(QorTuplePatternI::Constant, forced->getStatus());

  auto* empty = new (e()) QorTuplePatternI(e(), 0, nullptr);
  EXPECT_EQ("<>", shown(empty));
  empty->setKeyProperty(1);
  EXPECT_EQ("key:<>", shown(empty));

  // Ending a pattern gives back one use of each held object.
  open->end();
  EXPECT_EQ(2, o->getExprUsed());  // the forced pattern still holds it
  nested->end();
  EXPECT_EQ(1, constant->getExprUsed());
}

TEST_F(TupleIndexTest, PatternCheckedAgainstSchemas) {
  QorSymbolIndexI* o = symbolIndex("o");
  QorSymbolIndexI* d = symbolIndex("d");
  auto* c = new (e()) QorNumIndexI(e(), "c");
  auto* k = new (e()) QorIntIndexI(e(), "k");
  QorTuplePatternI* full = pattern({QorKalObject(QorObjectBase::Type(19), o), QorKalObject(QorObjectBase::Type(19), d),
                                    QorKalObject(QorObjectBase::Type(11), c), QorKalObject(QorObjectBase::Type(7), k)});
  EXPECT_NO_THROW(full->checkCompatibility(schema));
  QorTuplePatternI* keys = pattern({QorKalObject(QorObjectBase::Type(19), o), sym("B")});
  EXPECT_NO_THROW(keys->checkCompatibility(schema));
  QorTuplePatternI* three = pattern({sym("a"), sym("b"), QorKalObject(1.0)});
  EXPECT_EQ("Arity of tuple pattern and tuple set are different", thrownText([&] { three->checkCompatibility(schema); }));
  EXPECT_EQ(0u, printed([&] { three->checkCompatibility(schema); }).find("Different arities between pattern <a, b, 1"));

  // An integer may stand for a float column, not the other way round.
  QorTuplePatternI* intCost = pattern({sym("a"), sym("b"), QorKalObject(2L), QorKalObject(3L)});
  EXPECT_NO_THROW(intCost->checkCompatibility(schema));
  QorTuplePatternI* floatCap = pattern({sym("a"), sym("b"), QorKalObject(2.0), QorKalObject(3.5)});
  EXPECT_EQ("Invalid matching between tuple pattern and tuple set.",
            thrownText([&] { floatCap->checkCompatibility(schema); }));
  std::string text = printed([&] { floatCap->checkCompatibility(schema); });
  EXPECT_EQ(0u, text.find("Invalid matching between item 3.5 of pattern <a, b, 2, 3.5>, and column capacity"));
  EXPECT_NE(std::string::npos, text.find(" at position 3"));
  QorTuplePatternI* badKey = pattern({QorKalObject(1L), sym("b")});
  EXPECT_NE(std::string::npos, printed([&] { badKey->checkCompatibility(schema); }).find("column orig at position 0"));
  QorTuplePatternI* oddItem = pattern({QorKalObject(QorObjectBase::Map, nullptr), sym("b")});
  EXPECT_EQ("Invalid pattern item.", thrownText([&] { oddItem->checkCompatibility(schema); }));

  // within() checks a tuple set's schema, never a set expression's.
  EXPECT_THROW(three->within(routes), QorTuplePattern::NoArityMatching);
  auto* constant = new (e()) QorTupleSetConstI(e(), routes, 0);
  EXPECT_NO_THROW(three->within(constant));

  // The first schema wins.
  QorTupleSchemaI* other = new (e()) QorTupleSchemaI(e());
  full->setSchema(schema);
  full->setSchema(other);
  EXPECT_EQ(schema, full->getSchema());
  delete other;

  std::vector<const char*> names;
  full->getItemNames(names);
  ASSERT_EQ(4u, names.size());
  EXPECT_STREQ("o", names[0]);
  EXPECT_STREQ("k", names[3]);
  EXPECT_EQ("Can not get names from pattern with constant items", thrownText([&] {
              std::vector<const char*> more;
              keys->getItemNames(more);
            }));
}

TEST_F(TupleIndexTest, PatternClonesAndKeys) {
  QorSymbolIndexI* o = symbolIndex("o");
  QorTupleIndex inner(env, "t");
  QorTuplePatternI* p = pattern({QorKalObject(QorObjectBase::Type(19), o), QorKalObject(QorTupleExprArg(inner.getImpl()))});
  p->setKeyProperty(1);
  EXPECT_EQ("key:<o, key:t>", shown(p));
  EXPECT_EQ(1, inner.getImpl()->getKeyProperty());
  auto* copy = p->copy();
  EXPECT_EQ("key:<o, key:t>", shown(copy));
  EXPECT_EQ(QorTuplePatternI::NotConstant, copy->getStatus());

  QorEnv other;
  auto* clone = static_cast<QorTuplePatternI*>(p->makeClone(other.getImpl()));
  EXPECT_EQ(other.getImpl(), clone->getEnv());
  EXPECT_EQ("key:<o, key:t>", shown(clone));
  EXPECT_NE(o, clone->getExtractable(0));
  other.end();
}

TEST_F(TupleIndexTest, FieldAccesses) {
  QorTupleIndex r(env, "r");
  QorTupleExprArg arg(r.getImpl());
  QorNumExprArg cost = arg.getNum("cost");
  QorIntExprArg capacity = arg.getInt("capacity");
  QorSymbolExprArg orig = arg.getSymbol("orig");
  EXPECT_EQ("r.cost", shown(cost.getImpl()));
  EXPECT_EQ("r.capacity", shown(capacity.getImpl()));
  EXPECT_EQ("r.orig", shown(orig.getImpl()));
  EXPECT_EQ(4, r.getImpl()->getExprUsed());
  EXPECT_TRUE(cost.getImpl()->isType(QorNumTupleCellExprI::GetTypeInfo()));
  EXPECT_EQ(QorObjectBase::Type(17), QorKalObject(orig).getType());

  EXPECT_EQ("Use empty QorTupleExprArg handle.", thrownText([] { QorTupleExprArg().getInt("x"); }));
  EXPECT_EQ("Use empty QorTupleIndex handle.", thrownText([] { QorTupleExprArg().getTuple("x"); }));
  EXPECT_EQ("Use empty QorTupleIndex handle.", thrownText([] { QorTupleExprArg().getIntCollection("x"); }));
  EXPECT_EQ("Access tuple cell with NULL column name.", thrownText([&] { arg.getNum(nullptr); }));
  EXPECT_EQ("QorIntTupleCellExprI::QorIntTupleCellExprI",
            thrownText([&] { new (e()) QorIntTupleCellExprI(e(), nullptr, e()->makeSymbol("x")); }));
  EXPECT_EQ("QorSymbolCollectionTupleCellExprI::QorSymbolCollectionTupleCellExprI",
            thrownText([&] { new (e()) QorSymbolCollectionTupleCellExprI(e(), r.getImpl(), nullptr); }));
  EXPECT_EQ(4, r.getImpl()->getExprUsed());

  // A cell is evaluated only through a node of the evaluator.
  EXPECT_EQ("QorIntTupleCellExprI::eval index not bound", thrownText([&] { capacity.getImpl()->eval(QorAlgorithm()); }));
  EXPECT_EQ("QorIntTupleCellExprI::eval index not bound", thrownText([&] { cost.getImpl()->eval(QorAlgorithm()); }));

  // Set-valued cells never compute a number.
  QorIntCollectionExprArg tags = arg.getIntCollection("tags");
  QorNumCollectionExprArg weights = arg.getNumCollection("weights");
  EXPECT_EQ("r.tags", shown(tags.getImpl()));
  EXPECT_EQ("QorIntCollectionTupleCellExprI::eval : a collection expression cannot be evaluated to a number.",
            thrownText([&] { tags.getImpl()->eval(QorAlgorithm()); }));
  EXPECT_EQ("QorNumCollectionTupleCellExprI::eval : a collection map element cannot be evaluated to a number",
            thrownText([&] { weights.getImpl()->eval(QorAlgorithm()); }));

  // Destroying a cell drops one use of its tuple.
  long before = r.getImpl()->getExprUsed();
  cost.getImpl()->incrExprUsed();
  cost.getImpl()->end();
  EXPECT_EQ(before - 1, r.getImpl()->getExprUsed());

  // Clones live in the other environment and use its symbols.
  QorEnv other;
  auto* clone = static_cast<QorIntTupleCellExprI*>(capacity.getImpl()->makeClone(other.getImpl()));
  EXPECT_EQ("r.capacity", shown(clone));
  EXPECT_EQ(other.getImpl()->makeSymbol("capacity"), clone->getColumn());
  other.end();
}

TEST_F(TupleIndexTest, TupleValuedCellsTakeTheColumnSchema) {
  QorTupleSchemaI* outer = new (e()) QorTupleSchemaI(e());
  outer->addTupleColumn(schema, "route");
  outer->addIntColumn("n");
  auto* withSchema = new (e()) QorTupleIndexI(e(), "x");
  withSchema->setSchema(outer);
  QorTupleExprArg route = QorTupleExprArg(withSchema).getTuple("route");
  auto* cell = static_cast<QorTupleTupleCellExprI*>(route.getImpl());
  EXPECT_EQ(schema, cell->getSchema());
  EXPECT_EQ("x.route", shown(cell));
  cell->setKeyProperty(1);
  EXPECT_EQ(1, static_cast<QorTupleTupleCellExprI*>(cell->makeClone(e()))->getKeyProperty());
  auto* bare = new (e()) QorTupleIndexI(e(), "y");
  EXPECT_EQ(nullptr, QorTupleExprArg(bare).getTuple("route").getImpl()->getSchema());
  // A pattern bound to the outer schema passes the inner one to its tuple items.
  auto* y = new (e()) QorTupleIndexI(e(), "z");
  QorTuplePatternI* p = pattern({QorKalObject(QorTupleExprArg(y)), QorKalObject(1L)});
  p->setSchema(outer);
  EXPECT_EQ(schema, y->getSchema());
  delete outer;
}

TEST_F(TupleIndexTest, LanguageValuesOfTupleKinds) {
  QorTuple t(new (e()) QorTupleI(e(), routes, 1));
  QorKalObject v(t);
  EXPECT_EQ(QorObjectBase::Tuple, v.getType());
  EXPECT_EQ(t.getImpl(), v.getPointer());
  EXPECT_EQ(1, routes->getMapItemIndex(v));
  QorSymbolIndexI* o = symbolIndex("o");
  EXPECT_EQ(QorObjectBase::Type(19), QorKalObject(QorSymbolExprArg(o)).getType());
  EXPECT_EQ(QorObjectBase::Type(19), QorKalObject::GetType(QorExtractable(o)));
  auto* constant = new (e()) QorTupleSetConstI(e(), routes, 0);
  EXPECT_EQ(QorObjectBase::Object, QorKalObject(QorTupleSetExprArg(constant)).getType());
  // A constant pattern is an object for display and clones, and a constant for arrays.
  QorTuplePatternI* p = pattern({sym("North"), sym("B")});
  QorKalObject pv{QorTupleExprArg(p)};
  EXPECT_TRUE(pv.isObject());
  std::ostringstream out;
  pv.display(out);
  EXPECT_EQ("<North, B>", out.str());
  QorEnv other;
  QorKalObject cloned = pv.getClone(other.getImpl());
  EXPECT_EQ(QorObjectBase::TuplePattern, cloned.getType());
  EXPECT_EQ(other.getImpl(), static_cast<QorExtractableI*>(cloned.getPointer())->getEnv());
  other.end();
  EXPECT_EQ(1, routes->getMapItemIndex(pv));
  t.end();
}

TEST_F(TupleIndexTest, SlotsOfArraysHeldInTupleFields) {
  QorTupleIndex t(env, "t");
  QorIntCollectionExprArg weights = QorTupleExprArg(t.getImpl()).getIntCollection("weights");
  auto* column = weights.getImpl();
  long columnUses = column->getExprUsed();
  // A constant slot takes no use and is not visited.
  auto* constant = new (e()) QorEvaluableIntMapSlotInTuple(e(), column, QorKalObject(3L));
  Recorder rec;
  constant->visitSubExtractables(&rec);
  EXPECT_EQ(3u, rec.log.size());
  EXPECT_EQ(columnUses, column->getExprUsed());
  EXPECT_EQ("QorEvaluableIntMapSlotInTuple::eval", thrownText([&] { constant->eval(QorAlgorithm()); }));
  // An index slot holds one use of the index for its life.
  auto* i = new (e()) QorIntIndexI(e(), "i");
  i->incrExprUsed();
  auto* indexed = new (e()) QorEvaluableNumMapSlotInTuple(e(), column, QorKalObject(QorObjectBase::Type(7), i));
  EXPECT_EQ(2, i->getExprUsed());
  Recorder rec2;
  indexed->visitSubExtractables(&rec2);
  ASSERT_EQ(4u, rec2.log.size());
  EXPECT_EQ("i", rec2.log[2]);
  QorEnv other;
  auto* far = static_cast<QorEvaluableIntMapSlotInTuple*>(constant->makeClone(other.getImpl()));
  EXPECT_EQ(QorObjectBase::Int, far->getSlot().getType());
  other.end();
  indexed->incrExprUsed();
  indexed->end();
  EXPECT_EQ(1, i->getExprUsed());
  EXPECT_EQ("unsupported map index",
            thrownText([&] { new (e()) QorEvaluableIntCollectionSlotInTuple(e(), column, QorKalObject(QorObjectBase::Map, nullptr)); }));
}

// Patterns of random items, empty ones included, go through every query:
// answers or modelling-layer errors, nothing else.
TEST_F(TupleIndexTest, RandomPatternsAnswerOrRefuse) {
  std::mt19937 rng(11);
  QorSymbolIndexI* o = symbolIndex("o");
  auto* k = new (e()) QorIntIndexI(e(), "k");
  k->incrExprUsed();
  QorTupleIndex t(env, "t");
  for (int round = 0; round < 300; ++round) {
    long n = rng() % 5;
    std::vector<QorKalObject> items;
    for (long j = 0; j < n; ++j) {
      switch (rng() % 8) {
        case 0: items.push_back(sym("a")); break;
        case 1: items.push_back(QorKalObject((long)(rng() % 3))); break;
        case 2: items.push_back(QorKalObject(1.5)); break;
        case 3: items.push_back(QorKalObject(QorObjectBase::Type(19), o)); break;
        case 4: items.push_back(QorKalObject(QorObjectBase::Type(7), k)); break;
        case 5: items.push_back(QorKalObject(QorTupleExprArg(t.getImpl()))); break;
        case 6: items.push_back(QorKalObject(QorObjectBase::Type(rng() % 2 ? 19 : 35), nullptr)); break;
        default: items.push_back(QorKalObject(QorObjectBase::Type(1u << (rng() % 13)), nullptr)); break;
      }
    }
    QorTuplePatternI* p = pattern(items);
    auto quietly = [](auto f) {
      try {
        f();
      } catch (const QorException&) {
      }
    };
    quietly([&] { shown(p); });
    quietly([&] { p->checkCompatibility(schema); });
    quietly([&] { p->hasConst(); });
    quietly([&] { p->getTotalArityForConstPattern(); });
    quietly([&] {
      std::vector<const char*> names;
      p->getItemNames(names);
    });
    quietly([&] { p->setKeyProperty(1); });
    quietly([&] { p->copy()->end(); });
    p->end();
  }
  EXPECT_EQ(1, o->getExprUsed());
  EXPECT_EQ(1, k->getExprUsed());
}

}  // namespace
