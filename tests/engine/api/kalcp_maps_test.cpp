// Collected maps read through a real model evaluator: comprehension maps
// with filters and ranges, array maps, expression arrays and concatenations;
// their iteration order, positions and indexes, range checks, the use
// counts their iterators hold, and their errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/api/kalcp_maps.h"
#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {

class CollectedMaps : public ::testing::Test {
 protected:
  void SetUp() override { ev = new (e()) QorAdvModelEvaluatorI(e()); }
  void TearDown() override {
    delete ev;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }

  QorIntIndexI* index(const char* name) { return new (e()) QorIntIndexI(e(), name); }
  QorIntRangeI* range(long lo, long hi) { return new (e()) QorIntRangeI(e(), lo, hi); }
  // i in lo..hi, with the filter i > above when given.
  QorComprehensionI* over(QorIntIndexI* i, long lo, long hi, const long* above = nullptr) {
    QorGeneratorI* g = i->within(range(lo, hi));
    if (above) g->suchThat((QorIntExprArg(i) >= static_cast<double>(*above + 1)).getImpl());
    return QorComprehensionI::Make(e(), 1, &g);
  }
  QorIntRangeExprI* rangeExpr(long lo, long hi) {
    return new (e()) QorIntRangeExprI(e(), QorIntExpr(env, lo).getImpl(), QorIntExpr(env, hi).getImpl());
  }
  QorRealNumCollectedMapI* all(QorComprehensionI* c, QorIntRangeExprI* r, QorNumExprArg body,
                               QorNumCollectedMap::Type type) {
    return new (e()) QorRealNumCollectedMapI(e(), c, r, body.getImpl(), type);
  }

  // Element values (as integers), positions and indexes, in iteration order;
  // then the range check with the count read.
  struct Walk {
    std::vector<long> values, positions, indexes;
  };
  Walk walk(QorNumCollectedMapI* map) {
    Walk w;
    bool floats = map->getType() == QorNumCollectedMap::Num;
    long count = QorForEachCollectedElement(map->getIterator(ev), [&](QorNumCollectedMapIteratorI& it) {
      w.values.push_back(floats ? static_cast<long>(it.getSubstitutionAsNum()) : it.getSubstitutionAsInt());
      w.positions.push_back(it.getPos());
      w.indexes.push_back(it.getIndex());
      return true;
    });
    map->checkRange(ev, count);
    return w;
  }
  std::vector<QorExtractableI*> intVars(QorNumCollectedMapI* map) {
    std::vector<QorExtractableI*> out;
    QorForEachCollectedElement(map->getIterator(ev), [&](QorNumCollectedMapIteratorI& it) {
      out.push_back(it.getSubstitutionAsIntVar().getImpl());
      return true;
    });
    return out;
  }
  long uses(const QorExtractableI* x) const { return ev->getUseCount(x->getId()); }

  QorEnv env;
  QorAdvModelEvaluatorI* ev = nullptr;
};

using V = std::vector<long>;

TEST_F(CollectedMaps, ComprehensionMapsFollowTheFilterAndTheirRange) {
  // all(i in 1..5 : i > 2) i * i, without a range and over 3..5.
  const long two = 2;
  QorIntIndexI* i = index("i");
  QorRealNumCollectedMapI* plain = all(over(i, 1, 5, &two), nullptr, QorIntExprArg(i) * QorIntExprArg(i),
                                       QorNumCollectedMap::Int);
  Walk w = walk(plain);
  EXPECT_EQ(V({9, 16, 25}), w.values);
  EXPECT_EQ(V({0, 1, 2}), w.positions);
  EXPECT_EQ(V({0, 1, 2}), w.indexes);
  EXPECT_EQ(0, plain->getMinIndex(ev));
  EXPECT_EQ(nullptr, plain->getRange());

  QorIntIndexI* k = index("k");
  QorRealNumCollectedMapI* ranged = all(over(k, 1, 5, &two), rangeExpr(3, 5), QorIntExprArg(k) + 10,
                                        QorNumCollectedMap::Int);
  w = walk(ranged);
  EXPECT_EQ(V({13, 14, 15}), w.values);
  EXPECT_EQ(V({0, 1, 2}), w.positions);
  EXPECT_EQ(V({3, 4, 5}), w.indexes);
  EXPECT_EQ(3, ranged->getMinIndex(ev));
  EXPECT_EQ(1, ranged->getNbDim());
  EXPECT_TRUE(ranged->isIntIndexed());
  EXPECT_FALSE(ranged->isIntSetIndexed());

  // Float constants.
  QorIntIndexI* h = index("h");
  QorRealNumCollectedMapI* halves = all(over(h, 1, 3), nullptr, QorIntExprArg(h) * 0.5, QorNumCollectedMap::Num);
  QorNumCollectedMapIteratorI* it = halves->getIterator(ev);
  std::vector<double> seen;
  for (; it->ok(); ++*it) seen.push_back(it->getSubstitutionAsNum());
  it->end();
  delete it;
  EXPECT_EQ(std::vector<double>({0.5, 1.0, 1.5}), seen);
}

TEST_F(CollectedMaps, RangeCheckCountsAgainstTheDeclaredRange) {
  struct Case {
    long lo, hi, count;
    bool accepted;
  };
  QorIntIndexI* i = index("i");
  for (Case c : {Case{5, 7, 3, true}, Case{5, 7, 2, false}, Case{5, 7, 4, false}, Case{5, 5, 9, true},
                 Case{7, 5, 0, true}, Case{7, 5, 4, true}}) {
    QorRealNumCollectedMapI* map = all(over(i, 1, 3), rangeExpr(c.lo, c.hi), QorIntExprArg(i), QorNumCollectedMap::Int);
    if (c.accepted) {
      EXPECT_NO_THROW(map->checkRange(ev, c.count)) << c.lo << ".." << c.hi << " count " << c.count;
    } else {
      EXPECT_THROW(map->checkRange(ev, c.count), QorNumCollectedMapRangeException)
          << c.lo << ".." << c.hi << " count " << c.count;
    }
  }
  // Without a range any count passes.
  QorRealNumCollectedMapI* open = all(over(i, 1, 3), nullptr, QorIntExprArg(i), QorNumCollectedMap::Int);
  EXPECT_NO_THROW(open->checkRange(ev, 17));
}

TEST_F(CollectedMaps, DecisionBodiesNeedAnIntegerVariableMap) {
  // x[i] over an integer variable array indexed by 1..5.
  QorIntVarMap x(env, QorIntRange(e(), 1, 5));
  std::vector<QorExtractableI*> vars;
  for (long k = 1; k <= 5; ++k) {
    QorIntVar v(env, 0, 10 * k);
    x.at(k) = v;
    vars.push_back(v.getImpl());
  }
  const long two = 2;
  QorIntIndexI* i = index("i");
  QorRealNumCollectedMapI* good =
      all(over(i, 1, 5, &two), nullptr, x.make(QorMapExtractIndexI::make(QorIntExprArg(i))), QorNumCollectedMap::IntVar);
  EXPECT_EQ(std::vector<QorExtractableI*>({vars[2], vars[3], vars[4]}), intVars(good));
  EXPECT_FALSE(good->areAllElementsBound(ev));

  // The same body in a map of constants or of float variables is refused.
  QorIntIndexI* j = index("j");
  QorRealNumCollectedMapI* constants =
      all(over(j, 1, 5), nullptr, x.make(QorMapExtractIndexI::make(QorIntExprArg(j))), QorNumCollectedMap::Int);
  EXPECT_THROW(delete constants->getIterator(ev), QorNumCollectedMapUnboundException);
  QorIntIndexI* k = index("k");
  QorRealNumCollectedMapI* floats =
      all(over(k, 1, 5), nullptr, x.make(QorMapExtractIndexI::make(QorIntExprArg(k))), QorNumCollectedMap::NumVar);
  try {
    delete floats->getIterator(ev);
    ADD_FAILURE() << "float-variable map of an integer body accepted";
  } catch (const QorWrongUsage& error) {
    EXPECT_STREQ("Invalid all statement : Bad type of item.", error.getMessage());
  }
  // A subscript that is itself a decision makes the element unbound.
  QorIntVar pick(env, 1, 5, "pick");
  QorIntIndexI* m = index("m");
  QorRealNumCollectedMapI* indirect =
      all(over(m, 1, 2), nullptr, x.make(QorMapExtractIndexI::make(QorIntExprArg(pick))), QorNumCollectedMap::IntVar);
  EXPECT_THROW(delete indirect->getIterator(ev), QorNumCollectedMapUnboundException);
}

TEST_F(CollectedMaps, ConstantBodiesAreBoundAndVariableOnesAreNot) {
  QorIntIndexI* i = index("i");
  EXPECT_TRUE(all(over(i, 1, 4), nullptr, QorIntExprArg(i) * 2, QorNumCollectedMap::Int)->areAllElementsBound(ev));
  QorIntVar v(env, 0, 3, "v");
  QorIntIndexI* k = index("k");
  EXPECT_FALSE(all(over(k, 1, 2), nullptr, v, QorNumCollectedMap::IntVar)->areAllElementsBound(ev));
}

TEST_F(CollectedMaps, IteratorsGiveBackTheUsesTheyTake) {
  QorIntVar v(env, 0, 3, "v");
  QorIntExprArg body = QorIntExprArg(v) + 1;
  // An empty comprehension: one use of the body and its parts while the
  // iterator lives, none after.
  QorIntIndexI* i = index("i");
  QorRealNumCollectedMapI* empty = all(over(i, 3, 1), nullptr, body, QorNumCollectedMap::IntVar);
  QorNumCollectedMapIteratorI* it = empty->getIterator(ev);
  EXPECT_FALSE(it->ok());
  EXPECT_EQ(1, uses(body.getImpl()));
  EXPECT_EQ(1, uses(v.getImpl()));
  it->end();
  delete it;
  EXPECT_EQ(0, uses(body.getImpl()));
  EXPECT_EQ(0, uses(v.getImpl()));

  // A body already extracted: one more use while iterating, back after.
  ev->extract(body.getImpl());
  long before = uses(body.getImpl());
  QorIntIndexI* k = index("k");
  QorRealNumCollectedMapI* full = all(over(k, 1, 2), nullptr, body, QorNumCollectedMap::IntVar);
  it = full->getIterator(ev);
  EXPECT_EQ(before + 1, uses(body.getImpl()));
  it->end();
  delete it;
  EXPECT_EQ(before, uses(body.getImpl()));

  // A body extracted by the iterator: its parts are not counted while it
  // runs, and giving the uses back leaves them at zero, never below.
  QorIntVar w(env, 0, 3, "w");
  QorIntExprArg fresh = QorIntExprArg(w) + 2;
  QorIntIndexI* m = index("m");
  it = all(over(m, 1, 2), nullptr, fresh, QorNumCollectedMap::IntVar)->getIterator(ev);
  EXPECT_EQ(1, uses(fresh.getImpl()));
  EXPECT_EQ(0, uses(w.getImpl()));
  it->end();
  delete it;
  EXPECT_EQ(0, uses(fresh.getImpl()));
  EXPECT_EQ(0, uses(w.getImpl()));
}

TEST_F(CollectedMaps, ClearingVisitorLeavesComprehensionIndexesAlone) {
  QorIntIndexI* i = index("i");
  QorIntVar v(env, 0, 3, "v");
  QorIntExprArg body = QorIntExprArg(i) + QorIntExprArg(v);
  ev->setMaxId();
  QorFastUseVisitor use(ev);
  body.getImpl()->visitSubExtractables(&use);
  body.getImpl()->visitSubExtractables(&use);
  EXPECT_EQ(2, uses(i));
  EXPECT_EQ(2, uses(v.getImpl()));
  QorFastReleaseVBVisitor clear(ev);
  body.getImpl()->visitSubExtractables(&clear);
  EXPECT_EQ(2, uses(i));
  EXPECT_EQ(0, uses(v.getImpl()));
  QorFastReleaseVisitor release(ev);
  body.getImpl()->visitSubExtractables(&release);
  EXPECT_EQ(1, uses(i));
  EXPECT_EQ(0, uses(v.getImpl()));
}

TEST_F(CollectedMaps, ComprehensionMapsHoldTheirRangeTwice) {
  QorIntRangeExprI* r = rangeExpr(1, 3);
  long before = r->getExprUsed();
  QorIntIndexI* i = index("i");
  QorRealNumCollectedMapI* map = all(over(i, 1, 3), r, QorIntExprArg(i), QorNumCollectedMap::Int);
  EXPECT_EQ(before + 2, r->getExprUsed());
  auto* clone = static_cast<QorRealNumCollectedMapI*>(map->makeClone(e()));
  ASSERT_NE(nullptr, clone->getRange());
  EXPECT_NE(r, clone->getRange());
  EXPECT_EQ(2, clone->getRange()->getExprUsed());
  r->incrExprUsed();  // keep the range alive past the map
  map->end();
  EXPECT_EQ(before + 1, r->getExprUsed());
}

TEST_F(CollectedMaps, ArrayMapsWalkLeavesLastDimensionFastest) {
  QorDiscreteDataCollectionArray dims(env, 0);
  dims.add(QorIntRange(e(), 1, 2));
  dims.add(QorIntRange(e(), 1, 3));
  QorIntMap y(env, dims);
  for (long a = 1; a <= 2; ++a)
    for (long b = 1; b <= 3; ++b) y.getAtAbsoluteIndex(a - 1).eltAtAbsoluteIndex(b - 1) = 10 * a + b;
  auto* map = new (e()) QorMapAsNumCollectedMapI(e(), y.getImpl(), QorNumCollectedMap::Int);
  Walk w = walk(map);
  EXPECT_EQ(V({11, 12, 13, 21, 22, 23}), w.values);
  EXPECT_EQ(V({0, 1, 2, 3, 4, 5}), w.indexes);
  EXPECT_EQ(2, map->getNbDim());
  EXPECT_TRUE(map->isIntIndexed());
  EXPECT_EQ(1, map->getMinIndex(ev));
  EXPECT_TRUE(map->areAllElementsBound(ev));
}

TEST_F(CollectedMaps, ArrayMapIndexingFollowsTheFirstIndexSet) {
  auto* s = new (e()) QorIntSetI(e(), true);
  s->add(7);
  s->add(4);
  QorIntMap bySet(env, QorIntCollection(s));
  auto* setMap = new (e()) QorMapAsNumCollectedMapI(e(), bySet.getImpl(), QorNumCollectedMap::Int);
  EXPECT_EQ(4, setMap->getMinIndex(ev));
  EXPECT_TRUE(setMap->isIntSetIndexed());
  EXPECT_EQ(s, setMap->getIntSetIndex());

  auto* floats = new (e()) QorNumSetI(e(), true);
  floats->add(0.5);
  QorIntMap byFloat(env, QorNumCollection(floats));
  auto* floatMap = new (e()) QorMapAsNumCollectedMapI(e(), byFloat.getImpl(), QorNumCollectedMap::Int);
  try {
    floatMap->getMinIndex(ev);
    ADD_FAILURE() << "float-indexed array gave a first index";
  } catch (const QorNotImplemented& error) {
    EXPECT_STREQ("QorMapAsNumCollectedMapI: Can only use range and set for now", error.getMessage());
  }
  EXPECT_FALSE(floatMap->isIntSetIndexed());
  EXPECT_FALSE(floatMap->isIntIndexed());
  try {
    floatMap->getIntSetIndex();
    ADD_FAILURE() << "float-indexed array gave an integer set";
  } catch (const QorWrongUsage& error) {
    EXPECT_STREQ("Cannot get an intSetIndex when the indexer is not an intSet.", error.getMessage());
  }
}

// Counts the objects a visit reaches.
class Counter : public QorExtractableVisitor {
 public:
  using QorExtractableVisitor::visitChildren;
  void visitChildren(QorExtractableI*, QorExtractableI* child) override { seen += child ? 1 : 0; }
  long seen = 0;
};

TEST_F(CollectedMaps, ArrayMapsVisitTheirItemsOnlyForVariableTypes) {
  QorIntVarMap x(env, QorIntRange(e(), 1, 3));
  for (long k = 1; k <= 3; ++k) x.at(k) = QorIntVar(env, 0, 1);
  struct Case {
    QorNumCollectedMap::Type type;
    bool ranged;
    long seen;
  };
  for (Case c : {Case{QorNumCollectedMap::IntVar, false, 3}, Case{QorNumCollectedMap::Int, false, 0},
                 Case{QorNumCollectedMap::Int, true, 1}, Case{QorNumCollectedMap::NumVar, true, 4}}) {
    QorNumCollectedMapI* map =
        c.ranged ? new (e()) QorMapAsNumCollectedMapI(e(), x.getImpl(), rangeExpr(0, 2), c.type)
                 : new (e()) QorMapAsNumCollectedMapI(e(), x.getImpl(), c.type);
    Counter counter;
    map->visitSubExtractables(&counter);
    EXPECT_EQ(c.seen, counter.seen) << "type " << c.type << (c.ranged ? " with range" : "");
  }
}

TEST_F(CollectedMaps, ExpressionArraysExtractAtEveryRead) {
  QorIntVarMap items(env, QorIntRange(e(), 0, 1));
  QorIntExprArg three = QorIntExpr(env, 3);
  QorIntVar v(env, 2, 2, "v");
  QorIntExprArg sum = QorIntExprArg(v) + 4;
  items.getImpl()->setAtAbsoluteIndex(0, QorKalObject(three));
  items.getImpl()->setAtAbsoluteIndex(1, QorKalObject(sum));
  auto* map = new (e()) QorMapExprAsNumCollectedMapI(e(), items.getImpl(), QorNumCollectedMap::Int);
  QorNumCollectedMapIteratorI* it = map->getIterator(ev);
  EXPECT_EQ(3, it->getSubstitutionAsInt());
  EXPECT_EQ(3, it->getSubstitutionAsInt());
  EXPECT_EQ(2, uses(three.getImpl()));
  ++*it;
  EXPECT_EQ(6, it->getSubstitutionAsInt());
  ++*it;
  EXPECT_FALSE(it->ok());
  it->end();
  delete it;
  EXPECT_TRUE(map->areAllElementsBound(ev));
  EXPECT_EQ(0, map->getMinIndex(ev));
}

TEST_F(CollectedMaps, ConcatenationsRunLeftThenRight) {
  QorIntIndexI* a = index("a");
  QorIntIndexI* b = index("b");
  QorIntIndexI* z = index("z");
  QorRealNumCollectedMapI* two = all(over(a, 1, 2), nullptr, QorIntExprArg(a), QorNumCollectedMap::Int);
  QorRealNumCollectedMapI* three = all(over(b, 7, 9), nullptr, QorIntExprArg(b), QorNumCollectedMap::Int);
  QorRealNumCollectedMapI* none = all(over(z, 2, 1), nullptr, QorIntExprArg(z), QorNumCollectedMap::Int);
  struct Case {
    QorNumCollectedMapI* left;
    QorNumCollectedMapI* right;
    V values;
  };
  for (const Case& c : {Case{two, three, {1, 2, 7, 8, 9}}, Case{none, three, {7, 8, 9}}, Case{two, none, {1, 2}},
                        Case{none, none, {}}}) {
    auto* joined = new (e()) QorAppendedNumCollectedMapI(e(), c.left, c.right);
    Walk w = walk(joined);
    EXPECT_EQ(c.values, w.values);
    V positions;
    for (size_t p = 0; p < c.values.size(); ++p) positions.push_back(static_cast<long>(p));
    EXPECT_EQ(positions, w.positions);
    EXPECT_EQ(positions, w.indexes);
    EXPECT_EQ(QorNumCollectedMap::Int, joined->getType());
    EXPECT_EQ(0, joined->getMinIndex(ev));
    EXPECT_EQ(nullptr, joined->getRange());
  }
  auto* chain = new (e()) QorAppendedNumCollectedMapI(e(), new (e()) QorAppendedNumCollectedMapI(e(), two, three), two);
  std::ostringstream text;
  chain->display(text);
  EXPECT_EQ("QorRealNumCollectedMapI append QorRealNumCollectedMapI append QorRealNumCollectedMapI", text.str());
}

TEST_F(CollectedMaps, ConcatenationChecksItsOperandsAndItsReads) {
  QorIntIndexI* a = index("a");
  QorIntVar v(env, 0, 3, "v");
  QorRealNumCollectedMapI* ints = all(over(a, 1, 2), nullptr, QorIntExprArg(a), QorNumCollectedMap::Int);
  QorRealNumCollectedMapI* vars = all(over(a, 1, 2), nullptr, v, QorNumCollectedMap::IntVar);
  struct Case {
    QorNumCollectedMapI* left;
    QorNumCollectedMapI* right;
    const char* message;
  };
  for (Case c : {Case{nullptr, ints, "QorAppendedNumCollectedMapI using null left map"},
                 Case{ints, nullptr, "QorAppendedNumCollectedMapI using null right map"},
                 Case{nullptr, nullptr, "QorAppendedNumCollectedMapI using null left map"},
                 Case{vars, ints, "QorAppendedNumCollectedMapI using different types"}}) {
    try {
      new (e()) QorAppendedNumCollectedMapI(e(), c.left, c.right);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const QorWrongUsage& error) {
      EXPECT_STREQ(c.message, error.getMessage());
    }
  }
  auto* joined = new (e()) QorAppendedNumCollectedMapI(e(), vars, vars);
  EXPECT_EQ(QorNumCollectedMap::IntVar, joined->getType());
  QorNumCollectedMapIteratorI* it = joined->getIterator(ev);
  ASSERT_TRUE(it->ok());
  EXPECT_EQ(v.getImpl(), it->getSubstitutionAsIntVar().getImpl());
  try {
    it->getSubstitutionAsNumVar();
    ADD_FAILURE() << "float read of an integer-variable map accepted";
  } catch (const QorWrongUsage& error) {
    EXPECT_STREQ("QorNumCollectedMap::Iterator::getNumVar : Bad type of item.", error.getMessage());
  }
  it->end();
  delete it;
}

TEST_F(CollectedMaps, ErrorsWriteTheirOwnTexts) {
  QorIntIndexI* a = index("a");
  QorRealNumCollectedMapI* ranged = all(over(a, 1, 3), rangeExpr(1, 3), QorIntExprArg(a), QorNumCollectedMap::Int);
  QorRealNumCollectedMapI* open = all(over(a, 1, 3), nullptr, QorIntExprArg(a), QorNumCollectedMap::Int);
  QorIntVar context(env, 0, 1, "ctx");
  auto printed = [](const QorException& error) {
    std::ostringstream os;
    error.print(os);
    return os.str();
  };
  std::ostringstream rangeText;
  ranged->getRange()->display(rangeText);

  QorNumCollectedMapRangeException range(ranged);
  range.setContext(context.getImpl());
  EXPECT_EQ(" Mismatch range in the collected map indexed with \n" + rangeText.str(), printed(range));
  EXPECT_THROW(ranged->checkRange(ev, 4), QorNumCollectedMapRangeException);

  struct Case {
    std::string text;
    std::string expected;
  };
  QorIntExprArg sub = QorIntExprArg(context) + 1;
  std::ostringstream subText, ctxText;
  sub.getImpl()->display(subText);
  context.getImpl()->display(ctxText);
  const std::string in = "In " + ctxText.str() + "\n";
  for (const Case& c : {
           Case{printed(QorNumCollectedMapUnboundException(open, sub.getImpl(), context.getImpl())),
                in + " Invalid all statement: unbound sub expression: " + subText.str() + "\n"},
           Case{printed(QorNumCollectedMapOutOfBoundException(open, QorObjectBase(9L), context.getImpl())),
                in + "9 is out of bounds when accessing element in the collected map indexed with \n default indexing"},
           Case{printed(QorNumCollectedMapOutOfBoundException(ranged, QorObjectBase(9L), context.getImpl())),
                in + "9 is out of bounds when accessing element in the collected map indexed with \n" +
                    rangeText.str()},
           Case{printed(QorNumCollectedMapWrongSizeException(open, 4, context.getImpl())),
                in + " the map's size is not the expected size. expected size is 4.\n"},
           Case{printed(QorNumCollectedMapWrongSizeException(open, 4, 3, context.getImpl())),
                in + " the map's size is not the expected size. expected size is 4 and the map's size is 3.\n"},
           Case{printed(QorNumCollectedMapMismatchSizeException(open, ranged, context.getImpl())),
                in + " mismatch size between the two maps."},
           Case{printed(QorNumCollectedMapMismatchSizeException(open, 3, ranged, 2, context.getImpl())),
                in + " mismatch size between the two maps. 3 and 2.\n"},
           Case{printed(QorWrongNumCollectedMapDimensionException(open, 2, context.getImpl())),
                in + " a map of 2 dimensions is expected.\n   the collected map has 1 dimensions."},
           Case{printed(QorNumCollectedMapException(open, context.getImpl())),
                in + "Error when accessing the map:\nQorRealNumCollectedMapI"},
       })
    EXPECT_EQ(c.expected, c.text);

  try {
    QorNumCollectedMapException nothing(nullptr, nullptr);
    ADD_FAILURE() << "error without a map built";
  } catch (const QorWrongUsage& error) {
    EXPECT_STREQ("QorNumCollectedMapException: constructor with NULL map.", error.getMessage());
  }
  try {
    QorExtractableCollectedMapRangeException nothing(nullptr);
    ADD_FAILURE() << "error without a map built";
  } catch (const QorWrongUsage& error) {
    EXPECT_STREQ("QorExtractableCollectedMapException: constructor with NULL map.", error.getMessage());
  }
}

TEST_F(CollectedMaps, HandlesCloneAndInit) {
  QorIntIndexI* i = index("i");
  QorGeneratorI* g = i->within(range(1, 4));
  QorNumCollectedMap handle;
  handle.init(env, 1, &g, QorIntExprArg(i) * 3, QorNumCollectedMap::Int, "triples");
  ASSERT_NE(nullptr, handle.getImpl());
  EXPECT_STREQ("triples", handle->getName());
  EXPECT_EQ(V({3, 6, 9, 12}), walk(handle.getImpl()).values);
  // Within one cloning level the first clone is kept.
  long locked = e()->lockCloning();
  QorNumCollectedMap clone = handle.getClone();
  ASSERT_NE(nullptr, clone.getImpl());
  EXPECT_NE(handle.getImpl(), clone.getImpl());
  EXPECT_EQ(clone.getImpl(), handle.getClone().getImpl());
  if (locked) e()->unlockCloning();
  EXPECT_EQ(nullptr, clone->getName());
  EXPECT_EQ(V({3, 6, 9, 12}), walk(clone.getImpl()).values);
}

}  // namespace
