#include "language/tuples/navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_object.h"
#include "modelling/collections/sorted_set.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/exceptions.h"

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

// Sets of (k key int, v int) with rows k = 10, 20, ..., v = k % 3.
class NavigationTest : public ::testing::Test {
 protected:
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
  QorTupleSchemaI* schema = nullptr;
  std::vector<QorTupleSetI*> sets;
  std::vector<QorTuple> tuples;
  QorAdvModelEvaluatorI* evaluator = nullptr;

  void SetUp() override {
    evaluator = new (e()) QorAdvModelEvaluatorI(e());
    e()->getExpander()->setEvaluator(evaluator);
    schema = new (e()) QorTupleSchemaI(e());
    schema->addIntColumn("k");
    schema->addIntColumn("v");
    schema->setKeyProperty("k");
  }
  void TearDown() override {
    for (QorTuple& t : tuples) t.end();
    for (QorTupleSetI* s : sets) delete s;
    delete schema;
    e()->getExpander()->setEvaluator(nullptr);
    delete evaluator;
    env.end();
  }
  QorTupleSetI* makeSet(long n) {
    auto* s = new (e()) QorTupleSetI(e(), schema);
    sets.push_back(s);
    for (long i = 1; i <= n; ++i) {
      QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 2);
      cells.setIntValue(0, 10 * i);
      cells.setIntValue(1, (10 * i) % 3);
      s->commit(cells, 1);
      cells.end();
    }
    return s;
  }
  // Key of a tuple kept until the end of the test.
  long key(QorTuple t) {
    tuples.push_back(t);
    return t.getIntValue(0L);
  }
  QorTuple at(QorTupleSetI* s, long i) {
    QorTuple t(new (e()) QorTupleI(e(), s, i));
    tuples.push_back(t);
    return t;
  }
};

TEST_F(NavigationTest, FirstAndLast) {
  QorTupleSetI* empty = makeSet(0);
  EXPECT_THROW(QorTupleSetMakeFirst(empty), QorFirstLastElementNotFoundException);
  try {
    QorTupleSetMakeLast(empty);
    FAIL();
  } catch (const QorFirstLastElementNotFoundException& x) {
    EXPECT_FALSE(x.isFirst());
  }
  QorTupleSetI* one = makeSet(1);
  EXPECT_EQ(key(QorTupleSetMakeFirst(one)), 10);
  EXPECT_EQ(key(QorTupleSetMakeLast(one)), 10);
  QorTupleSetI* four = makeSet(4);
  EXPECT_EQ(key(QorTupleSetMakeFirst(four)), 10);
  EXPECT_EQ(key(QorTupleSetMakeLast(four)), 40);
}

TEST_F(NavigationTest, StepsAndTheirBounds) {
  QorTupleSetI* s = makeSet(4);
  QorTuple first = at(s, 0), second = at(s, 1), last = at(s, 3);
  struct Case {
    const char* what;
    std::function<QorTuple()> step;
    long expected;  // key, or -1 for the error text
    const char* text;
  } cases[] = {
      {"next", [&] { return QorTupleSetMakeNext(s, first, 1); }, 20, nullptr},
      {"next 2", [&] { return QorTupleSetMakeNext(s, first, 2); }, 30, nullptr},
      {"next -1", [&] { return QorTupleSetMakeNext(s, second, -1); }, 10, nullptr},
      {"next past last", [&] { return QorTupleSetMakeNext(s, last, 1); }, -1,
       "QorTupleSetI::getNext: out of bound operation"},
      {"previous", [&] { return QorTupleSetMakePrevious(s, last, 1); }, 30, nullptr},
      {"previous before first", [&] { return QorTupleSetMakePrevious(s, first, 1); }, -1,
       "QorTupleSetI::getPrevious: out of bound operation"},
      {"nextc wraps", [&] { return QorTupleSetMakeNextC(s, last, 1); }, 10, nullptr},
      {"nextc large", [&] { return QorTupleSetMakeNextC(s, second, 9); }, 30, nullptr},
      {"nextc negative", [&] { return QorTupleSetMakeNextC(s, first, -1); }, 40, nullptr},
      {"previousc wraps", [&] { return QorTupleSetMakePreviousC(s, first, 1); }, 40, nullptr},
      {"previousc size", [&] { return QorTupleSetMakePreviousC(s, second, 4); }, 20, nullptr},
      {"handle next", [&] { return QorNext(QorTupleSet(s), first, 1); }, 20, nullptr},
      {"handle previousc", [&] { return QorPreviousC(QorTupleSet(s), first, 1); }, 40, nullptr},
      {"handle last", [&] { return QorLast(QorTupleSet(s)); }, 40, nullptr},
      {"empty handle", [&] { return QorFirst(QorTupleSet()); }, -1, "QorTupleSet: Using empty handle"},
  };
  for (auto& c : cases) {
    if (c.text)
      EXPECT_EQ(thrownText(c.step), c.text) << c.what;
    else
      EXPECT_EQ(key(c.step()), c.expected) << c.what;
  }
}

TEST_F(NavigationTest, TupleSetViewOfACollection) {
  QorTupleSetI* s = makeSet(2);
  EXPECT_EQ(QorAdvCollectionHelper::asTupleSet(QorDiscreteDataCollection(s)).getImpl(), s);
  auto* ints = new (e()) QorIntSetI(e(), true);
  EXPECT_THROW(QorAdvCollectionHelper::asTupleSet(QorDiscreteDataCollection(ints)), QorWrongUsage);
  delete ints;
}

TEST_F(NavigationTest, TupleOutsideTheSet) {
  QorTupleSetI* s = makeSet(3);
  QorTupleSetI* other = makeSet(5);
  QorTuple stranger = at(other, 4);  // key 50: not in s
  EXPECT_EQ(thrownText([&] { QorTupleSetMakeNext(s, stranger, 1); }), "QorTupleSetI::getNext: tuple not found");
  EXPECT_EQ(thrownText([&] { QorTupleSetMakePrevious(s, stranger, 1); }),
            "QorTupleSetI::getPrevious: tuple not found");
  EXPECT_EQ(thrownText([&] { QorTupleSetMakeNextC(s, stranger, 1); }), "QorTupleSetI::getNextC: tuple not found");
  EXPECT_EQ(thrownText([&] { QorTupleSetMakePreviousC(s, stranger, 1); }),
            "QorTupleSetI::getPreviousC: tuple not found");
  // An equal tuple of another set navigates from its equal's position.
  QorTuple equal = at(other, 1);  // key 20
  EXPECT_EQ(key(QorTupleSetMakeNext(s, equal, 1)), 30);
  EXPECT_EQ(QorTupleSetGetMapItemIndex(s, QorObjectBase(QorObjectBase::Tuple, equal.getImpl())), 1);
  EXPECT_EQ(thrownText([&] {
              QorTupleSetGetMapItemIndex(s, QorObjectBase(static_cast<QorObjectBase::Type>(0x21), equal.getImpl()));
            }),
            "ASSERT FAILED: Map Item is not a tuple.");
}

TEST_F(NavigationTest, IteratorWalksRowsInOrder) {
  QorTupleSetI* s = makeSet(4);
  QorTupleIterator it{QorTupleSet(s)};
  std::vector<long> keys;
  QorTupleI* same = (*it).getImpl();
  for (; it.ok; it.next()) {
    keys.push_back((*it).getIntValue(0L));
    EXPECT_EQ((*it).getImpl(), same);
  }
  EXPECT_EQ(keys, (std::vector<long>{10, 20, 30, 40}));
  EXPECT_FALSE(it.next());

  QorTupleIterator none{QorTupleSet(makeSet(0))};
  EXPECT_EQ(none.ok, 0);
  EXPECT_FALSE(none.next());

  // Standing on one tuple: the next step ends the walk.
  QorTuple third = at(s, 2);
  it.reset(static_cast<QorAny>(third.getImpl()));
  EXPECT_EQ(it.ok, 1);
  EXPECT_EQ((*it).getIntValue(0L), 30);
  EXPECT_FALSE(it.next());
}

TEST_F(NavigationTest, IteratorWalksTheAnswerOfARequest) {
  QorTupleSetI* s = makeSet(9);  // v = 1, 2, 0, 1, 2, 0, 1, 2, 0
  QorTupleRequestI* r = new (e()) QorTupleRequestI(e(), s);
  QorIntArray v(env, 0);
  v.add(1);
  r->add(v, 1L);
  QorTupleIterator it(QorTupleSet(s), QorTupleRequest(r), 1);
  it.reset();
  std::vector<long> keys;
  for (; it.ok; it.next()) keys.push_back((*it).getIntValue(0L));
  EXPECT_EQ(keys, (std::vector<long>{10, 40, 70}));

  // A request without answer leaves the iterator off.
  QorTupleRequestI* none = new (e()) QorTupleRequestI(e(), s);
  none->add(v, 5L);
  QorTupleIterator empty(QorTupleSet(s), QorTupleRequest(none), 1);
  empty.reset();
  EXPECT_EQ(empty.ok, 0);
  // The attached request keeps its answer.
  QorArrayI* kept = it.getResult();
  it.initRequest(QorTupleRequest(r), 1);
  EXPECT_EQ(it.getResult(), kept);
  it.clearReqResult();
  empty.clearReqResult();
  delete none;
  delete r;
  v.end();
}

TEST_F(NavigationTest, IteratorOverCachedAnswersLeavesThemToTheCache) {
  QorTupleSetI* s = makeSet(12);  // v = k % 3 for k = 10 .. 120
  QorTupleRequestI* r = new (e()) QorTupleRequestI(e(), s);
  QorIntArray v(env, 0), k(env, 0);
  v.add(1);
  k.add(0);
  r->add(v, 1L);
  r->add(k, 40L, QorTuplePath::GreaterOrEqual);
  QorTupleIterator it(QorTupleSet(s), QorTupleRequest(r), 0);
  for (int round = 0; round < 3; ++round) {
    std::vector<long> keys;
    for (it.reset(); it.ok; it.next()) keys.push_back((*it).getIntValue(0L));
    EXPECT_EQ(keys, (std::vector<long>{40, 70, 100})) << round;
    if (round) EXPECT_EQ(it.isResultOwned(), 0);  // from the request's cache
  }
  // Removing a row drops the caches; the walk sees the change.
  s->remove(3L);  // key 40
  std::vector<long> keys;
  for (it.reset(); it.ok; it.next()) keys.push_back((*it).getIntValue(0L));
  EXPECT_EQ(keys, (std::vector<long>{70, 100}));
  it.clearReqResult();
  delete r;
  v.end();
  k.end();
}

}  // namespace
