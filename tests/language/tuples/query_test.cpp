#include "language/tuples/query.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/navigation.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"

namespace {

std::vector<long> rows(const QorIntArray& a) {
  std::vector<long> v;
  for (long i = 0; i < a.getSize(); ++i) v.push_back(a[i]);
  return v;
}

template <class F>
std::string thrownText(F f) {
  try {
    f();
  } catch (const QorException& e) {
    return e.getMessage() ? e.getMessage() : "";
  }
  return "<nothing thrown>";
}

// A set (k key int, v int, f float, s symbol) with rows k = 0..n-1,
// v = k % 3, f = k / 2, s = "a" for even k and "b" for odd k.
class QueryTest : public ::testing::Test {
 protected:
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
  QorTupleSchemaI* schema = nullptr;
  QorTupleSetI* set = nullptr;
  std::vector<QorTupleRequestI*> requests;
  QorAdvModelEvaluatorI* evaluator = nullptr;

  void SetUp() override {
    evaluator = new (e()) QorAdvModelEvaluatorI(e());
    e()->getExpander()->setEvaluator(evaluator);
    schema = new (e()) QorTupleSchemaI(e());
    schema->addIntColumn("k");
    schema->addIntColumn("v");
    schema->addNumColumn("f");
    schema->addSymbolColumn("s");
    schema->setKeyProperty("k");
    set = new (e()) QorTupleSetI(e(), schema);
    for (long k = 0; k < 12; ++k) commit(k);
  }
  void TearDown() override {
    for (QorTupleRequestI* r : requests) delete r;
    delete set;
    delete schema;
    e()->getExpander()->setEvaluator(nullptr);
    delete evaluator;
    env.end();
  }

  long commit(long k, long v = -1) {
    QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 4);
    cells.setIntValue(0, k);
    cells.setIntValue(1, v < 0 ? k % 3 : v);
    cells.setNumValue(2, k / 2.0);
    cells.setSymbolValue(3, e()->makeSymbol(k % 2 ? "b" : "a"));
    long r = set->commit(cells, 1);
    cells.end();
    return r;
  }
  QorIntArray path(std::vector<long> v) {
    QorIntArray a(env, 0);
    for (long x : v) a.add(x);
    return a;
  }
  QorTupleRequestI* request(QorTupleSetI* s = nullptr) {
    auto* r = new (e()) QorTupleRequestI(e(), s ? s : set);
    requests.push_back(r);
    return r;
  }
  std::vector<long> answer(QorTupleRequestI* r) {
    long owned = 0;
    QorIntArray a = QorTupleSetSelect(set, r, owned);
    std::vector<long> v = rows(a);
    if (owned) a.end();
    return v;
  }
  std::vector<long> columnOrder(QorTupleRequestI* r) {
    std::vector<long> v;
    for (long i = 0; i < r->getSize(); ++i) v.push_back(r->getPath(i)->getIndex(0));
    return v;
  }
};

TEST_F(QueryTest, PathsAreKeptInColumnOrderAndTypedByColumn) {
  QorTupleRequestI* r = request();
  QorIntArray p2 = path({2}), p0 = path({0}), p1 = path({1});
  QorTuplePath* onFloat = r->add(p2, 3L);
  r->add(p0, 1L);
  r->add(p1, 5L);
  EXPECT_EQ(columnOrder(r), (std::vector<long>{0, 1, 2}));
  // An integer on a float column becomes a float path.
  EXPECT_EQ(onFloat->getCell().type, 8);
  EXPECT_DOUBLE_EQ(QorTuplePath::NumOf(onFloat->getCell()), 3.0);

  // Two paths on one column keep the order they were added in.
  QorTupleRequestI* twice = request();
  QorTuplePath* first = twice->add(p1, 4L, QorTuplePath::LessOrEqual);
  twice->add(p0, 0L);
  QorTuplePath* second = twice->add(p1, 1L, QorTuplePath::GreaterOrEqual);
  EXPECT_EQ(twice->getPath(1), first);
  EXPECT_EQ(twice->getPath(2), second);
  p0.end();
  p1.end();
  p2.end();
}

TEST_F(QueryTest, RefusedPathsAddNothing) {
  QorTupleRequestI* r = request();
  QorIntArray k = path({0}), s = path({3});
  struct Case {
    std::function<void()> add;
    std::string text;
  } cases[] = {
      {[&] { r->add(k, 1.5); }, "equality filter between float and integer is not supported"},
      {[&] { r->add(s, 1L); }, "equality filter between float and integer is not supported"},
      {[&] { r->add(k, static_cast<void*>(e()->makeSymbol("a"))); },
       "equality filter issue : string filter on a collection of non strings"},
      {[&] { r->addWithoutCopy(QorIntArray(), 1L); }, "QorTuplePath: path is empty"},
  };
  for (auto& c : cases) EXPECT_EQ(thrownText(c.add), c.text);
  EXPECT_EQ(r->getSize(), 0);
  k.end();
  s.end();
}

TEST_F(QueryTest, ShapeChecksAndDerivedRequests) {
  QorIntArray k = path({0}), v = path({1});
  QorTupleRequestI* byKey = request();
  byKey->add(k, 1L);
  byKey->checkRequest();
  EXPECT_TRUE(byKey->isFindRequest());
  EXPECT_TRUE(byKey->containsAllKeys());
  EXPECT_EQ(byKey->isSinglePath(), 1);
  EXPECT_EQ(byKey->getQueryKind(), QorTupleRequestI::IntQuery);

  QorTupleRequestI* keyAndValue = request();
  QorTuplePath* kp = keyAndValue->add(k, 1L);
  QorTuplePath* vp = keyAndValue->add(v, 2L);
  keyAndValue->checkRequest();
  EXPECT_FALSE(keyAndValue->isFindRequest());
  EXPECT_TRUE(keyAndValue->containsAllKeys());
  QorTupleRequestI* keys = keyAndValue->getOrMakeKeyRequest();
  ASSERT_EQ(keys->getSize(), 1);
  EXPECT_EQ(keys->getPath(0), kp);
  ASSERT_EQ(keyAndValue->getOrMakeNonKeyRequest()->getSize(), 1);
  EXPECT_EQ(keyAndValue->getOrMakeNonKeyRequest()->getPath(0), vp);

  // A range on one column: two paths on the same leaf.
  QorTupleRequestI* range = request();
  range->add(v, 1L, QorTuplePath::GreaterOrEqual);
  range->add(v, 2L, QorTuplePath::LessOrEqual);
  range->checkRequest();
  EXPECT_EQ(range->getFindState(), 2);
  EXPECT_EQ(range->getSubTupleState(), 2);
  EXPECT_EQ(range->getAllKeysState(), 2);

  // Three paths: sub-requests of 2, 1 and 0 paths.
  QorTupleRequestI* three = request();
  QorIntArray f = path({2});
  three->add(k, 1L);
  three->add(v, 1L);
  three->add(f, 1.0);
  std::vector<long> sizes;
  for (QorTupleRequestI* s = three->getOrMakeSubRequest(); s; s = s->getSize() ? s->getOrMakeSubRequest() : nullptr)
    sizes.push_back(s->getSize());
  EXPECT_EQ(sizes, (std::vector<long>{2, 1, 0}));
  EXPECT_EQ(three->getOrMakeSubRequest()->ownsPaths(), 0);
  k.end();
  v.end();
  f.end();
}

TEST_F(QueryTest, FindRequestOnSchemaWithoutKeys) {
  auto* plain = new (e()) QorTupleSchemaI(e());
  plain->addIntColumn("a");
  plain->addIntColumn("b");
  QorIntArray a = path({0}), b = path({1});
  QorTupleRequestI both(e(), plain);
  both.add(a, 1L);
  both.add(b, 2L);
  both.checkRequest();
  EXPECT_TRUE(both.isFindRequest());
  QorTupleRequestI same(e(), plain);
  same.add(a, 1L);
  same.add(a, 2L);
  same.checkRequest();
  EXPECT_FALSE(same.isFindRequest());
  a.end();
  b.end();
  delete plain;
}

TEST_F(QueryTest, DisplayWritesTheQueryText) {
  QorTupleRequestI r(e(), static_cast<const QorTupleSchemaI*>(schema));
  QorIntArray k = path({0}), s = path({3});
  r.add(k, 1L);
  r.add(s, static_cast<void*>(nullptr));
  std::ostringstream os;
  r.display(os);
  EXPECT_EQ(os.str(), "Select * from table where column(0) = 1  And column(3) = undef\n");

  set->setName("S");
  QorTupleRequestI* named = request();
  named->add(s, static_cast<void*>(e()->makeSymbol("a")));
  std::ostringstream os2;
  named->display(os2);
  EXPECT_EQ(os2.str(), "Select * from S where column(3) = a \n");
  k.end();
  s.end();
}

// Partial patterns answered through the column indexes, cached or not,
// agree with a scan of the rows.
TEST_F(QueryTest, SelectMatchesAScan) {
  QorIntArray v = path({1}), s = path({3}), f = path({2});
  for (long slicing : {0L, 1L}) {
    evaluator->slicingCache = slicing;
    for (long value = 0; value < 3; ++value) {
      for (const char* text : {"a", "b"}) {
        QorTupleRequestI* r = request();
        r->add(v, value);
        r->add(s, static_cast<void*>(e()->makeSymbol(text)));
        std::vector<long> expected;
        for (long k = 0; k < 12; ++k)
          if (k % 3 == value && (k % 2 ? "b" : "a") == std::string(text)) expected.push_back(k);
        EXPECT_EQ(answer(r), expected) << value << text;
        EXPECT_EQ(answer(r), expected) << "second ask " << value << text;
      }
    }
    QorTupleRequestI* range = request();
    range->add(f, 1.5, QorTuplePath::GreaterOrEqual);
    range->add(f, 3.0, QorTuplePath::LessOrEqual);
    EXPECT_EQ(answer(range), (std::vector<long>{3, 4, 5, 6}));
  }
  v.end();
  s.end();
  f.end();
}

TEST_F(QueryTest, AnswersAreCachedSharedAndDroppedOnChange) {
  QorIntArray v = path({1}), s = path({3});
  QorTupleRequestI* r1 = request();
  QorTuplePath* value = r1->add(v, 0L);
  r1->add(s, static_cast<void*>(e()->makeSymbol("a")));
  QorTupleRequestI* r2 = request();
  r2->add(v, 2L);
  r2->add(s, static_cast<void*>(e()->makeSymbol("b")));
  QorTupleRequestI* other = request();
  other->add(v, 0L, QorTuplePath::GreaterOrEqual);
  other->add(s, static_cast<void*>(e()->makeSymbol("a")));

  EXPECT_EQ(answer(r1), (std::vector<long>{0, 6}));
  ASSERT_NE(r1->getNaryCache(), nullptr);
  long owned = 1;
  QorIntArray cached = QorTupleSetSelect(set, r1, owned);
  EXPECT_EQ(owned, 0);  // straight from the cache
  EXPECT_EQ(cached.getImpl(), r1->getNaryCache()->execute());

  answer(r2);
  answer(other);
  EXPECT_EQ(r1->getNaryCache()->getTable(), r2->getNaryCache()->getTable());
  EXPECT_EQ(r1->getUnaryCache()->getTable(), r2->getUnaryCache()->getTable());
  EXPECT_NE(r1->getNaryCache()->getTable(), other->getNaryCache()->getTable());

  // Values rewritten in place give another key of the same caches.
  value->setCell(QorTuplePath::MakeIntCell(1));
  EXPECT_EQ(answer(r1), (std::vector<long>{4, 10}));

  // A commit drops every cache of the set; the next answer sees the new row.
  commit(12, 1);
  EXPECT_EQ(r1->getNaryCache(), nullptr);
  EXPECT_EQ(r2->getNaryCache(), nullptr);
  EXPECT_EQ(answer(r1), (std::vector<long>{4, 10, 12}));
  v.end();
  s.end();
}

TEST_F(QueryTest, NoCachesWithoutTheSetting) {
  evaluator->slicingCache = 0;
  QorIntArray v = path({1}), s = path({3});
  QorTupleRequestI* r = request();
  r->add(v, 0L);
  r->add(s, static_cast<void*>(e()->makeSymbol("a")));
  r->buildCache(set->getAllocator());
  EXPECT_EQ(r->getNaryCache(), nullptr);
  EXPECT_EQ(answer(r), (std::vector<long>{0, 6}));
  EXPECT_EQ(r->getNaryCache(), nullptr);
  EXPECT_EQ(QorTupleSetRegistries::Get(set) ? QorTupleSetRegistries::Get(set)->getNary() : nullptr, nullptr);

  evaluator->slicingCache = 1;
  QorTupleRequestI* single = request();
  single->add(v, 0L);
  single->buildCache(set->getAllocator());
  EXPECT_EQ(single->getNaryCache(), nullptr);  // one path: never cached
  v.end();
  s.end();
}

TEST_F(QueryTest, SignaturesOfSortedPathsAreEqual) {
  QorIntArray k = path({0}), v = path({1});
  QorTupleRequestI* a = request();
  a->add(k, 1L);
  a->add(v, 1L);
  QorTupleRequestI* b = request();
  b->add(v, 7L);
  b->add(k, 3L);
  QorRequestSignatureI sa(a), sb(b);
  EXPECT_TRUE(sa.equal(&sb));
  EXPECT_EQ(QorVBHashFunction(&sa, 32), QorVBHashFunction(&sb, 32));
  QorTupleRequestI* c = request();
  c->add(k, 1L);
  c->add(v, 1L, QorTuplePath::GreaterOrEqual);
  QorRequestSignatureI sc(c);
  EXPECT_FALSE(sa.equal(&sc));
  k.end();
  v.end();
}

TEST_F(QueryTest, DestroyedSetIsForgottenByItsRequests) {
  QorIntArray v = path({1}), s = path({3});
  QorTupleRequestI* r = request();
  r->add(v, 0L);
  r->add(s, static_cast<void*>(e()->makeSymbol("a")));
  answer(r);
  ASSERT_NE(r->getChangeListener(), nullptr);
  QorTupleRequestI* sub = r->getOrMakeSubRequest();
  delete set;
  set = nullptr;
  EXPECT_EQ(r->getTupleSet(), nullptr);
  EXPECT_EQ(sub->getTupleSet(), nullptr);
  EXPECT_EQ(r->getNaryCache(), nullptr);
  EXPECT_EQ(thrownText([&] { r->buildIntCaches(nullptr); }), "QorTupleRequestI::buildIntCaches: no pointer to TupleSet.");
  EXPECT_EQ(thrownText([&] { r->buildNumCaches(nullptr); }), "QorTupleRequestI::buildNumCaches: no pointer to TupleSet.");
  EXPECT_EQ(thrownText([&] { r->createSelectIndexes(); }),
            "QorTupleRequestI::createSelectIndexes: no pointer on tupleSet");
  v.end();
  s.end();
}

// Listeners are told newest first.
struct RecordingListener : QorAbstractTupleChangeListenerI {
  RecordingListener(QorEnvI* env, std::vector<std::string>* log, const char* name)
      : QorAbstractTupleChangeListenerI(env), log(log), name(name) {}
  void change() const override { log->push_back(std::string(name) + ":change"); }
  void changeTuple(long row, QorTupleCellArray) const override {
    log->push_back(std::string(name) + ":changeTuple " + std::to_string(row));
  }
  void addTuple(long row) const override { log->push_back(std::string(name) + ":add " + std::to_string(row)); }
  void removeTuple(long row) const override { log->push_back(std::string(name) + ":remove " + std::to_string(row)); }
  void removeCollection(QorTupleCollectionI*) const override { log->push_back(std::string(name) + ":gone"); }
  std::vector<std::string>* log;
  const char* name;
};

TEST_F(QueryTest, NotifierTellsListenersNewestFirst) {
  std::vector<std::string> log;
  QorTupleCollectionChangeNotifierI* notifier = QorGetOrMakeChangeNotifier(set);
  RecordingListener a(e(), &log, "A"), b(e(), &log, "B");
  notifier->registerListener(&a);
  notifier->registerListener(&b);
  commit(20);
  set->clearAllCaches();
  EXPECT_EQ(log, (std::vector<std::string>{"B:add 12", "A:add 12", "B:change", "A:change"}));
  notifier->unregisterListener(&a);
  notifier->unregisterListener(&b);
  notifier->unregisterListener(&b);  // absent: nothing
}

TEST_F(QueryTest, RewrittenRowsMoveInTheKeyHash) {
  QorGetOrMakeChangeNotifier(set);
  ASSERT_NE(set->getKeyHash(), nullptr);
  long count = set->getKeyHash()->getCount();
  // Same key, other values.
  QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 4);
  cells.setIntValue(0, 5);
  cells.setIntValue(1, 0);
  cells.setNumValue(2, 9.0);
  cells.setSymbolValue(3, e()->makeSymbol("z"));
  set->setLine(5, cells, 1);
  EXPECT_EQ(set->getKeyHash()->getCount(), count);
  QorTupleCellArray key(QorMemoryManager(e()->getGeneralAllocator()), 1);
  key.setIntValue(0, 5);
  auto* hit = set->getKeyHash()->lookup(key.getImpl());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->value, 5);

  // The key of another row with other values is refused.
  cells.setIntValue(0, 7);
  EXPECT_THROW(set->setLine(5, cells, 1), QorTupleCollection::DuplicatedKey);
  cells.end();
  key.end();
}

TEST_F(QueryTest, SelectIndexControl) {
  auto* fresh = new (e()) QorTupleSetI(e(), schema);
  EXPECT_FALSE(QorTupleCollectionIsSelectIndexEnabled(fresh));
  QorTupleCollectionEnableSelectIndexes(fresh);
  EXPECT_TRUE(QorTupleCollectionIsSelectIndexEnabled(fresh));
  QorTupleCollectionClearSelectIndexes(fresh);
  EXPECT_TRUE(QorTupleCollectionIsSelectIndexEnabled(fresh));
  delete fresh;

  QorTupleCollectionCreateSelectIndexes(set);
  auto* v = static_cast<QorIntDataColumnI*>(set->getColumn(1));
  long owned = 0;
  QorIntArray twos = v->find(2, owned);
  EXPECT_EQ(rows(twos), (std::vector<long>{2, 5, 8, 11}));
  if (owned) twos.end();
}

TEST_F(QueryTest, TupleValuesSpreadOverTheirLeaves) {
  auto* inner = new (e()) QorTupleSchemaI(e());
  inner->addIntColumn("x");
  inner->addIntColumn("y");
  auto* outer = new (e()) QorTupleSchemaI(e());
  outer->addTupleColumn(inner, "p");
  outer->addIntColumn("z");
  auto* points = new (e()) QorTupleSetI(e(), inner);
  QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 2);
  cells.setIntValue(0, 3);
  cells.setIntValue(1, 4);
  points->commit(cells, 1);
  cells.end();
  auto* point = new (e()) QorTupleI(e(), points, 0);

  QorTupleRequestI r(e(), static_cast<const QorTupleSchemaI*>(outer));
  long prefix[] = {0};
  EXPECT_EQ(r.add(1, prefix, static_cast<void*>(point)), nullptr);
  ASSERT_EQ(r.getSize(), 2);
  long xPath[] = {0, 0}, yPath[] = {0, 1};
  EXPECT_TRUE(r.contains(2, xPath, 3L));
  EXPECT_TRUE(r.contains(2, yPath, 4L));
  // Added again: the same two paths are reused.
  r.add(1, prefix, static_cast<void*>(point));
  EXPECT_EQ(r.getSize(), 2);
  r.checkRequest();
  EXPECT_TRUE(r.isSubTupleRequest());

  delete point;
  delete points;
  delete outer;
  delete inner;
}

TEST_F(QueryTest, RequestMovedToAnotherSetKeepsIt) {
  QorIntArray v = path({1}), s = path({3});
  QorTupleRequestI* r = request();
  r->add(v, 0L);
  r->add(s, static_cast<void*>(e()->makeSymbol("a")));
  answer(r);  // caches and a listener on the first set
  auto* second = new (e()) QorTupleSetI(e(), schema);
  r->setCollection(second);
  EXPECT_EQ(r->getNaryCache(), nullptr);
  delete set;  // the old set goes: the request keeps the new one
  set = second;
  EXPECT_EQ(r->getTupleSet(), second);
  EXPECT_EQ(answer(r), std::vector<long>{});
  // Its caches follow the new set's changes.
  commit(0);
  commit(6);
  EXPECT_EQ(answer(r), (std::vector<long>{0, 1}));
  v.end();
  s.end();
}

TEST_F(QueryTest, CachesGoWithTheirTablesWhateverTheSetting) {
  QorIntArray v = path({1}), s = path({3});
  QorTupleRequestI* r = request();
  r->add(v, 0L);
  r->add(s, static_cast<void*>(e()->makeSymbol("a")));
  answer(r);
  ASSERT_NE(r->getNaryCache(), nullptr);
  evaluator->slicingCache = 0;
  commit(12, 0);  // the set's tables go
  EXPECT_EQ(r->getNaryCache(), nullptr);
  evaluator->slicingCache = 1;
  EXPECT_EQ(answer(r), (std::vector<long>{0, 6, 12}));
  EXPECT_EQ(answer(r), (std::vector<long>{0, 6, 12}));
  v.end();
  s.end();
}

}  // namespace
