#include "language/tuples/tupleset.h"
#include "language/tuples/tupleset_refcolumn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/typed_value.h"

namespace {

std::string message(const QorException& e) { return e.getMessage() ? e.getMessage() : ""; }

class TupleSetTest : public ::testing::Test {
 protected:
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
  std::vector<QorTupleSchemaI*> schemas;
  std::vector<QorDataCollectionI*> sets;

  ~TupleSetTest() override {
    for (auto it = sets.rbegin(); it != sets.rend(); ++it) delete *it;
    for (QorTupleSchemaI* s : schemas) delete s;
    env.end();
  }
  QorTupleSchemaI* schema(const char* name = nullptr) {
    auto* s = new (e()) QorTupleSchemaI(e(), name);
    schemas.insert(schemas.begin(), s);  // outer schemas go first
    return s;
  }
  template <class T>
  T* keep(T* c) {
    sets.push_back(c);
    return c;
  }
  QorTupleSetI* set(const QorTupleSchemaI* s) { return keep(new (e()) QorTupleSetI(e(), s)); }
  QorSymbolI* sym(const char* t) { return e()->makeSymbol(t); }

  // Cells from a list of values: long -> int, double -> float, const char* -> symbol.
  struct V {
    int kind;
    long i;
    double d;
    const void* p;
    V(long v) : kind(7), i(v), d(0), p(nullptr) {}
    V(int v) : kind(7), i(v), d(0), p(nullptr) {}
    V(double v) : kind(8), i(0), d(v), p(nullptr) {}
    V(const void* v) : kind(9), i(0), d(0), p(v) {}
  };
  QorTupleCellArray cells(std::vector<V> vs) {
    QorTupleCellArray c(e()->getMemoryManager(), static_cast<long>(vs.size()));
    for (size_t k = 0; k < vs.size(); ++k) {
      const V& v = vs[k];
      if (v.kind == 7) c.setIntValue(static_cast<long>(k), v.i);
      else if (v.kind == 8) c.setNumValue(static_cast<long>(k), v.d);
      else c.setAnyValue(static_cast<long>(k), const_cast<void*>(v.p));
    }
    owned.push_back(c);
    return c;
  }
  std::vector<QorTupleCellArray> owned;
  void TearDown() override {
    for (QorTupleCellArray& c : owned) c.end();
  }
  static std::string text(const QorTupleCellArray& c) {
    std::ostringstream os;
    c.display(os);
    return os.str();
  }
  // <id:int key, name:symbol, w:float>
  QorTupleSchemaI* keyed(const char* name = nullptr) {
    QorTupleSchemaI* s = schema(name);
    s->addIntColumn("id");
    s->addSymbolColumn("name");
    s->addNumColumn("w");
    s->setKeyProperty("id");
    return s;
  }
};

TEST_F(TupleSetTest, CollectionOverScalarSchemaHasOneColumnPerSchemaColumn) {
  QorTupleSchemaI* s = schema();
  s->addIntColumn("a");
  s->addNumColumn("b");
  s->addSymbolColumn("c");
  auto* c = keep(new (e()) QorTupleCollectionI(e(), s, 3));
  EXPECT_EQ(c->getSize(), 3);
  EXPECT_EQ(c->getColumnNumber(), 3);
  EXPECT_EQ(c->getFlatColumnNumber(), 3);
  EXPECT_EQ(c->getDataType(), QorDataCollection::TupleCollection);
  EXPECT_TRUE(c->supportDuplicates());
  QorTupleCellArray row(c->makeTupleCells(2));
  EXPECT_EQ(row.getIntValue(0), 0);
  EXPECT_EQ(row.getNumValue(1), 0.0);
  EXPECT_EQ(row[2].type, 9);
  row.end();
  EXPECT_TRUE(c->getColumn(2)->isAnyDataColumn());
  EXPECT_STREQ(c->getColumn(1)->getName(), "b");

  QorTupleSchemaI* empty = schema();
  auto* none = keep(new (e()) QorTupleCollectionI(e(), empty, 4));
  EXPECT_EQ(none->getColumnNumber(), 0);
  EXPECT_EQ(none->getSize(), 4);
}

TEST_F(TupleSetTest, SecondInitIsRefused) {
  QorTupleSchemaI* s = schema();
  s->addIntColumn("a");
  auto* c = keep(new (e()) QorTupleCollectionI(e(), s, 0));
  try {
    c->init(e(), s, 0);
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "TupleSet has already been initialized");
  }
}

TEST_F(TupleSetTest, NestedTupleColumnIsANestedCollectionWithTheSameRows) {
  QorTupleSchemaI* inner = schema("T");
  inner->addSymbolColumn("x");
  inner->addIntColumn("y");
  QorTupleSchemaI* s = schema("S");
  s->addIntColumn("a");
  s->addTupleColumn(inner, "t");
  s->addNumColumn("c");
  auto* c = set(s);
  EXPECT_EQ(c->getColumnNumber(), 3);
  EXPECT_EQ(c->getFlatColumnNumber(), 4);
  QorTupleCollectionI* nested = c->getTupleColumn(1);
  EXPECT_EQ(nested->getSchema(), inner);
  EXPECT_EQ(c->getFlatColumn(1), nested->getColumn(0));
  c->setSize(5);
  EXPECT_EQ(nested->getSize(), 5);
  c->setSize(0);
  EXPECT_THROW(c->getTupleColumn(0), QorWrongUsage);

  EXPECT_EQ(c->commit(cells({1L, sym("p"), 2L, 0.5})), 0);
  EXPECT_EQ(c->commit(cells({1L, sym("p"), 3L, 0.5})), 1);
  EXPECT_EQ(c->commit(cells({1L, sym("p"), 2L, 0.5})), 0);
  EXPECT_EQ(c->getSize(), 2);
  EXPECT_EQ(nested->getSize(), 2);
  EXPECT_EQ(text(c->getOrMakeSharedTupleCells(1)), "{int:1 any:p int:3 num:0.5 }\n");
  EXPECT_EQ(c->getIndex(cells({1L, sym("p"), 3L, 0.5})), 1);
  c->remove(0L);
  EXPECT_EQ(c->getSize(), 1);
  EXPECT_EQ(nested->getSize(), 1);
  EXPECT_EQ(text(c->getOrMakeSharedTupleCells(0L)), "{int:1 any:p int:3 num:0.5 }\n");
}

TEST_F(TupleSetTest, CommitFindAndDuplicateKeys) {
  QorTupleSetI* s = set(keyed("S"));
  s->setName("S");
  EXPECT_TRUE(s->isKeyEnabled());
  EXPECT_FALSE(s->supportDuplicates());
  EXPECT_EQ(s->getIndex(cells({1L, sym("a"), 1.5})), -1);  // empty set
  EXPECT_EQ(s->getKeyHash(), nullptr);
  EXPECT_EQ(s->commit(cells({1L, sym("a"), 1.5})), 0);
  EXPECT_EQ(s->commit(cells({2L, sym("b"), 2.5})), 1);
  // The same tuple again: its row, nothing added.
  EXPECT_EQ(s->commit(cells({1L, sym("a"), 1.5})), 0);
  EXPECT_EQ(s->getSize(), 2);
  // By full cells and by key cells.
  EXPECT_EQ(s->getIndex(cells({2L, sym("b"), 2.5})), 1);
  EXPECT_EQ(s->getIndex(cells({2L})), 1);
  EXPECT_EQ(s->getIndex(cells({3L})), -1);
  // An integral float for the integer key is the same key.
  EXPECT_EQ(s->getIndex(cells({2.0})), 1);
  try {
    s->commit(cells({1L, sym("z"), 1.5}));
    FAIL();
  } catch (const QorTupleCollection::DuplicatedKey& x) {
    EXPECT_EQ(message(x), "Duplicated key for set of tuple");
    EXPECT_EQ(x.getIndex(), 0);
    std::ostringstream os;
    x.print(os);
    EXPECT_EQ(os.str(), "Duplicate in: S index=0  tuple = {int:1 }\n");
  }
  EXPECT_EQ(s->getSize(), 2);
  try {
    s->getIndex(cells({1L, sym("a")}));
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "Missing components in the tuple");
  }
  // The set is usable after the failures.
  EXPECT_EQ(s->commit(cells({3L, sym("c"), 0.0})), 2);
}

TEST_F(TupleSetTest, UnnamedSetPrintsItsSchemaInDuplicates) {
  QorTupleSetI* s = set(keyed());
  s->commit(cells({1L, sym("a"), 1.5}));
  try {
    s->commit(cells({1L, sym("a"), 9.0}));
    FAIL();
  } catch (const QorTupleCollection::DuplicatedException& x) {
    std::ostringstream os;
    x.print(os);
    EXPECT_EQ(os.str().rfind("Duplicate in:unamed set with schema:", 0), 0u) << os.str();
  }
}

TEST_F(TupleSetTest, WithoutDeclaredKeysTheWholeTupleIsTheKey) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  sc->addSymbolColumn("b");
  QorTupleSetI* s = set(sc);
  EXPECT_FALSE(s->isKeyEnabled());
  EXPECT_EQ(s->commit(cells({1L, sym("x")})), 0);
  EXPECT_EQ(s->commit(cells({1L, sym("y")})), 1);
  EXPECT_EQ(s->commit(cells({1L, sym("x")})), 0);
  EXPECT_EQ(s->getSize(), 2);
  // Check off: no lookup, always appended.
  EXPECT_EQ(s->commit(cells({1L, sym("x")}), 0), 2);
  EXPECT_EQ(s->getSize(), 3);
}

TEST_F(TupleSetTest, KeysOfEveryScalarKind) {
  struct Case {
    const char* name;
    std::vector<int> types;  // 7 int, 8 num, 10 symbol
    std::vector<int> keys;
  };
  const std::vector<Case> cases = {
      {"int", {7, 8}, {0}},        {"two ints", {7, 7, 8}, {0, 1}}, {"three ints", {7, 7, 7, 10}, {0, 1, 2}},
      {"float", {8, 7}, {0}},      {"two floats", {8, 8, 7}, {0, 1}}, {"symbol", {10, 7}, {0}},
      {"two symbols", {10, 10, 8}, {0, 1}}, {"mixed", {7, 10, 8}, {0, 1}}, {"all", {7, 8, 10}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QorTupleSchemaI* sc = schema();
    for (int t : c.types) {
      if (t == 7) sc->addIntColumn();
      else if (t == 8) sc->addNumColumn();
      else sc->addSymbolColumn();
    }
    for (int k : c.keys) sc->setKeyProperty(static_cast<long>(k));
    QorTupleSetI* s = set(sc);
    const long n = 200;
    auto row = [&](long i, long salt) {
      std::vector<V> vs;
      for (size_t j = 0; j < c.types.size(); ++j) {
        bool isKey = c.keys.empty() || std::find(c.keys.begin(), c.keys.end(), static_cast<int>(j)) != c.keys.end();
        long v = isKey ? i * 7 + static_cast<long>(j) : i + salt;
        if (c.types[j] == 7) vs.emplace_back(v);
        else if (c.types[j] == 8) vs.emplace_back(static_cast<double>(v) + 0.25);
        else vs.emplace_back(static_cast<const void*>(sym(std::to_string(v).c_str())));
      }
      return cells(vs);
    };
    for (long i = 0; i < n; ++i) ASSERT_EQ(s->commit(row(i, 0)), i);
    for (long i = 0; i < n; ++i) ASSERT_EQ(s->getIndex(row(i, 0)), i);
    EXPECT_GT(s->getKeyHash()->getBucketCount(), 31);
    if (!c.keys.empty()) {
      EXPECT_THROW(s->commit(row(5, 1000)), QorTupleCollection::DuplicatedKey);
    } else {
      EXPECT_EQ(s->commit(row(5, 1000)), 5);  // the whole tuple is the key: the same tuple
    }
  }
}

TEST_F(TupleSetTest, HashStartsAt31BucketsAndDoublesPast62Entries) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  QorTupleSetI* s = set(sc);
  s->commit(cells({0L}));
  EXPECT_EQ(s->getKeyHash()->getBucketCount(), 31);
  for (long i = 1; i < 62; ++i) s->commit(cells({i}));
  EXPECT_EQ(s->getKeyHash()->getBucketCount(), 31);
  s->commit(cells({62L}));
  EXPECT_EQ(s->getKeyHash()->getBucketCount(), 62);
}

TEST_F(TupleSetTest, RemovalKeepsRowsDenseAndTheHashRenumbered) {
  QorTupleSetI* s = set(keyed());
  for (long i = 0; i < 5; ++i) s->commit(cells({i * 10, sym("n"), static_cast<double>(i)}));
  s->remove(1L);
  EXPECT_EQ(s->getSize(), 4);
  EXPECT_EQ(s->getIndex(cells({10L})), -1);
  EXPECT_EQ(s->getIndex(cells({20L})), 1);
  EXPECT_EQ(s->getIndex(cells({40L})), 3);
  s->remove(cells({40L}));
  EXPECT_EQ(s->getSize(), 3);
  s->remove(cells({99L}));  // absent: nothing happens
  EXPECT_EQ(s->getSize(), 3);
  EXPECT_EQ(s->commit(cells({10L, sym("n"), 1.0})), 3);
  // Iteration order is row order.
  std::vector<long> ids;
  for (long r = 0; r < s->getSize(); ++r) ids.push_back(s->getOrMakeSharedTupleCells(r).getIntValue(0));
  EXPECT_EQ(ids, (std::vector<long>{0, 20, 30, 10}));
  // Through the collection interface a set refuses index removal.
  QorTupleCollectionI* asCollection = s;
  try {
    asCollection->QorTupleCollectionI::remove(0L);
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "QorTupleCollectionI::remove called on TupleSet");
  }
}

TEST_F(TupleSetTest, PlainCollectionKeepsDuplicatesAndRemovesByValue) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  sc->addNumColumn("b");
  auto* c = keep(new (e()) QorTupleCollectionI(e(), sc, 0));
  EXPECT_EQ(c->commit(cells({1L, 1.0})), 0);
  EXPECT_EQ(c->commit(cells({1L, 1.0})), 1);
  EXPECT_EQ(c->commit(cells({2L, 2.0})), 2);
  EXPECT_TRUE(c->areEquivalents(0, 1));
  EXPECT_FALSE(c->areEquivalents(0, 2));
  c->remove(0L);
  EXPECT_EQ(c->getSize(), 2);
  c->removeValuesOnly(0);
  EXPECT_EQ(c->getSize(), 1);
  EXPECT_EQ(c->getOrMakeSharedTupleCells(0L).getIntValue(0), 2);
  EXPECT_THROW(c->getIndex(3L), QorNotImplemented);
}

TEST_F(TupleSetTest, FloatEquivalenceOfRows) {
  QorTupleSchemaI* sc = schema();
  sc->addNumColumn("a");
  auto* c = keep(new (e()) QorTupleCollectionI(e(), sc, 0));
  c->commit(cells({0.0}));
  c->commit(cells({-0.0}));
  c->commit(cells({std::nan("")}));
  c->commit(cells({std::nan("")}));
  EXPECT_TRUE(c->areEquivalents(0, 1));
  EXPECT_FALSE(c->areEquivalents(2, 3));
  EXPECT_TRUE(c->areEquivalents(2, 2));
}

TEST_F(TupleSetTest, LockedSetRefusesChanges) {
  QorTupleSetI* s = set(keyed());
  s->commit(cells({1L, sym("a"), 1.0}));
  s->setLockable(true);
  EXPECT_THROW(s->commit(cells({2L, sym("b"), 1.0})), QorDataCollection::ImmutableException);
  EXPECT_THROW(s->clear(), QorDataCollection::ImmutableException);
  EXPECT_THROW(s->remove(0L), QorDataCollection::ImmutableException);
  EXPECT_EQ(s->getSize(), 1);
  // Reads still work; the key hash was dropped and is rebuilt from the rows.
  EXPECT_EQ(s->getIndex(cells({1L})), 0);
  s->setLockable(false);
  s->clear();
  EXPECT_EQ(s->getSize(), 0);
  EXPECT_EQ(s->getIndex(cells({1L})), -1);
}

TEST_F(TupleSetTest, FailedWriteLeavesNoHalfRow) {
  QorTupleSetI* s = set(keyed());
  // A symbol where the float goes: the key enters, the column write fails.
  try {
    s->commit(cells({5L, sym("a"), static_cast<const void*>(sym("oops"))}));
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "QorTuplePath::QorTupleCell::getNumValue() type not num nor int");
  }
  EXPECT_EQ(s->getSize(), 0);
  EXPECT_EQ(s->getIndex(cells({5L})), -1);
  EXPECT_EQ(s->commit(cells({5L, sym("a"), 1.0})), 0);
  EXPECT_EQ(text(s->getOrMakeSharedTupleCells(0L)), "{int:5 any:a num:1 }\n");
}

TEST_F(TupleSetTest, BadSizedCellsAreRefused) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  sc->addIntColumn("b");
  QorTupleSetI* s = set(sc);
  EXPECT_THROW(s->commit(cells({1L})), QorWrongUsage);
  EXPECT_THROW(s->commit(cells({1L, 2L, 3L})), QorWrongUsage);
  EXPECT_EQ(s->getSize(), 0);
  EXPECT_EQ(s->commit(cells({1L, 2L})), 0);
}

TEST_F(TupleSetTest, SetLineReplacesARowAndItsKey) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  sc->addIntColumn("b");
  QorTupleSetI* s = set(sc);
  s->commit(cells({1L, 1L}));
  s->commit(cells({2L, 2L}));
  EXPECT_EQ(s->setLine(0, cells({1L, 1L}), 1), -1);  // its own tuple
  try {
    s->setLine(0, cells({2L, 2L}), 1);
    FAIL();
  } catch (const QorTupleCollection::DuplicatedTuple& x) {
    EXPECT_EQ(message(x), "Duplicated tuple for set of tuple");
    EXPECT_EQ(x.getIndex(), 1);
  }
  s->setLine(0, cells({3L, 3L}), 1);
  // One entry per row: the set and its change listener file the new key once.
  EXPECT_EQ(s->getKeyHash()->getCount(), s->getSize());
  EXPECT_EQ(s->getIndex(cells({1L, 1L})), -1);
  EXPECT_EQ(s->getIndex(cells({3L, 3L})), 0);
  EXPECT_EQ(s->commit(cells({1L, 1L})), 2);

  // With declared keys: another row's key with other values, or its very tuple, is refused.
  QorTupleSetI* k = set(keyed());
  k->commit(cells({1L, static_cast<const void*>(sym("a")), 1.0}));
  k->commit(cells({2L, static_cast<const void*>(sym("b")), 2.0}));
  EXPECT_THROW(k->setLine(0, cells({2L, static_cast<const void*>(sym("z")), 2.0}), 1), QorTupleCollection::DuplicatedKey);
  EXPECT_THROW(k->setLine(0, cells({2L, static_cast<const void*>(sym("b")), 2.0}), 1), QorTupleCollection::DuplicatedTuple);
  k->setLine(0, cells({1L, static_cast<const void*>(sym("c")), 5.0}), 1);  // same key, new values
  EXPECT_EQ(k->getIndex(cells({1L})), 0);
  EXPECT_EQ(text(k->getOrMakeSharedTupleCells(0L)), "{int:1 any:c num:5 }\n");
  EXPECT_EQ(k->getKeyHash()->getCount(), 2);
}

TEST_F(TupleSetTest, CopiesCarryRowsNameAndKeys) {
  QorTupleSetI* s = set(keyed("S"));
  s->setName("S");
  for (long i = 0; i < 10; ++i) s->commit(cells({i, sym("n"), i * 0.5}));
  auto* c = keep(static_cast<QorTupleSetI*>(s->copy()));
  EXPECT_STREQ(c->getName(), "S");
  EXPECT_EQ(c->getSchema(), s->getSchema());
  ASSERT_EQ(c->getSize(), 10);
  for (long i = 0; i < 10; ++i) EXPECT_TRUE(c->getOrMakeSharedTupleCells(i) == s->getOrMakeSharedTupleCells(i));
  EXPECT_EQ(c->getIndex(cells({7L})), 7);
  EXPECT_THROW(c->commit(cells({7L, sym("m"), 0.0})), QorTupleCollection::DuplicatedKey);
  c->commit(cells({10L, sym("n"), 5.0}));
  EXPECT_EQ(s->getSize(), 10);
  // Tuples of the two sets on the same key compare equal.
  QorTupleI* a = new (e()) QorTupleI(e(), s, 3);
  QorTupleI* b = new (e()) QorTupleI(e(), c, 3);
  EXPECT_TRUE(a->equal(b));
  b->setIndex(4);
  EXPECT_FALSE(a->equal(b));
  EXPECT_EQ(c->getIndex(static_cast<const QorTupleI*>(a)), 3);
  delete a;
  delete b;

  auto* plain = keep(new (e()) QorTupleCollectionI(e(), s->getSchema(), 0));
  plain->commit(cells({1L, sym("n"), 2.0}));
  auto* pc = keep(static_cast<QorTupleCollectionI*>(plain->copy()));
  EXPECT_EQ(pc->getSize(), 1);
  EXPECT_EQ(text(pc->getOrMakeSharedTupleCells(0L)), "{int:1 any:n num:2 }\n");
}

TEST_F(TupleSetTest, DisplayListsColumnsThenRows) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  sc->addSymbolColumn("b");
  QorTupleSetI* s = set(sc);
  s->setName("S");
  s->commit(cells({1L, sym("x")}));
  s->commit(cells({2L, sym("y")}));
  std::ostringstream os;
  s->display(os);
  EXPECT_EQ(os.str(), "S = \n| a || b |\n{int:1 any:x }\n{int:2 any:y }\n\n");
  QorTupleSchemaI* none = schema();
  auto* c = keep(new (e()) QorTupleCollectionI(e(), none, 0));
  std::ostringstream empty;
  c->display(empty);
  EXPECT_EQ(empty.str(), "TABLE = \n\n\n");
}

TEST_F(TupleSetTest, SetValuedColumnsHoldTheirSets) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  sc->addIntCollectionColumn("s");
  sc->setKeyProperty("a");
  QorTupleSetI* s = set(sc);
  QorTupleSetI* other = set(sc);  // any collection serves as a set value here
  EXPECT_EQ(s->commit(cells({1L, static_cast<const void*>(other)})), 0);
  EXPECT_EQ(s->getOrMakeSharedTupleCells(0L).getAnyValue(1), other);
  EXPECT_THROW(s->commit(cells({2L, 3L})), QorWrongUsage);  // an integer where a set goes
  EXPECT_EQ(s->getSize(), 1);
}

TEST_F(TupleSetTest, BulkRegistrationThenFillColumns) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  sc->addSymbolColumn("b");
  QorTupleSetI* s = set(sc);
  EXPECT_EQ(s->commit2HashTable(cells({1L, sym("x")}), 1), 0);
  EXPECT_EQ(s->commit2HashTable(cells({2L, sym("y")}), 1), 1);
  EXPECT_EQ(s->commit2HashTable(cells({1L, sym("x")}), 1), 0);
  EXPECT_EQ(s->getSize(), 2);
  s->fillColumns();
  EXPECT_EQ(text(s->getOrMakeSharedTupleCells(1)), "{int:2 any:y }\n");
  QorTupleSetI* k = set(keyed());
  try {
    k->fillColumns();
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "Can not call QorTupleSetI::fillColumns on a set with keys");
  }
}

TEST_F(TupleSetTest, SelectsOnOneColumn) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  sc->addNumColumn("b");
  QorTupleSetI* s = set(sc);
  for (long i = 0; i < 6; ++i) s->commit(cells({i % 3, i * 1.0}));
  long owned = 0;
  QorIntArray rows = s->select(1L, s->getColumn(0), owned, QorTuplePath::Equal);
  ASSERT_EQ(rows.getSize(), 2);
  EXPECT_EQ(rows[0], 1);
  EXPECT_EQ(rows[1], 4);
  if (owned) rows.end();
  rows = s->select(4.0, s->getColumn(1), owned, QorTuplePath::GreaterOrEqual);
  EXPECT_EQ(rows.getSize(), 2);
  if (owned) rows.end();
}

TEST_F(TupleSetTest, RandomOperationsAgreeWithAMap) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("k");
  sc->addIntColumn("v");
  sc->setKeyProperty("k");
  QorTupleSetI* s = set(sc);
  std::map<long, long> model;  // key -> value
  std::vector<long> order;     // keys in row order
  std::mt19937 rng(7);
  for (int step = 0; step < 3000; ++step) {
    long k = static_cast<long>(rng() % 200);
    long v = static_cast<long>(rng() % 3);
    switch (rng() % 3) {
      case 0: {
        auto it = model.find(k);
        if (it == model.end()) {
          ASSERT_EQ(s->commit(cells({k, v})), static_cast<long>(order.size()));
          model[k] = v;
          order.push_back(k);
        } else if (it->second == v) {
          ASSERT_EQ(s->commit(cells({k, v})), std::find(order.begin(), order.end(), k) - order.begin());
        } else {
          ASSERT_THROW(s->commit(cells({k, v})), QorTupleCollection::DuplicatedKey);
        }
        break;
      }
      case 1: {
        s->remove(cells({k}));
        if (model.erase(k)) order.erase(std::find(order.begin(), order.end(), k));
        break;
      }
      default: {
        long r = s->getIndex(cells({k}));
        long expected = model.count(k) ? std::find(order.begin(), order.end(), k) - order.begin() : -1;
        ASSERT_EQ(r, expected);
      }
    }
    if (owned.size() > 64) {
      for (QorTupleCellArray& c : owned) c.end();
      owned.clear();
    }
  }
  ASSERT_EQ(s->getSize(), static_cast<long>(order.size()));
  for (long r = 0; r < s->getSize(); ++r) {
    QorTupleCellArray row = s->getOrMakeSharedTupleCells(r);
    EXPECT_EQ(row.getIntValue(0), order[r]);
    EXPECT_EQ(row.getIntValue(1), model[order[r]]);
  }
}

}  // namespace

namespace {

class TupleReferenceTest : public TupleSetTest {
 protected:
  QorTupleSetI* nodes = nullptr;
  QorTupleSchemaI* nodeSchema = nullptr;
  // N = <name:symbol key, x:int>, with nodes a(1), b(2), c(3).
  void makeNodes() {
    nodeSchema = schema("N");
    nodeSchema->addSymbolColumn("name");
    nodeSchema->addIntColumn("x");
    nodeSchema->setKeyProperty("name");
    nodes = set(nodeSchema);
    nodes->setName("Nodes");
    const char* names[] = {"a", "b", "c"};
    for (long i = 0; i < 3; ++i) nodes->commit(cells({static_cast<const void*>(sym(names[i])), i + 1}));
  }
  QorIntArray ints(std::vector<long> v) {
    QorIntArray a(env, 0);
    for (long x : v) a.add(x);
    intArrays.push_back(a);
    return a;
  }
  QorAnyArray anys(std::vector<void*> v) {
    QorAnyArray a(env, 0);
    for (void* x : v) a.add(x);
    anyArrays.push_back(a);
    return a;
  }
  std::vector<QorIntArray> intArrays;
  std::vector<QorAnyArray> anyArrays;
  ~TupleReferenceTest() override {
    for (QorIntArray& a : intArrays) a.end();
    for (QorAnyArray& a : anyArrays) a.end();
  }
};

TEST_F(TupleReferenceTest, ArcsReferToNodesByKey) {
  makeNodes();
  QorTupleSchemaI* arcSchema = schema("A");
  arcSchema->addTupleColumn(nodeSchema, "o");
  arcSchema->addTupleColumn(nodeSchema, "d");
  arcSchema->addNumColumn("cost");
  auto* arcs = new (e()) QorTupleSetI(e(), arcSchema);
  try {
    arcs->setReferences(ints({0, 1}), anys({nodes}));
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "QorTupleCollectionI::setTupleReferences: size problem");
  }
  EXPECT_FALSE(arcs->hasReference());
  arcs->setReferences(ints({0, 1}), anys({nodes, nodes}));
  EXPECT_TRUE(arcs->hasReference());
  EXPECT_TRUE(arcs->getColumn(0)->isTupleRefColumn());
  EXPECT_STREQ(arcs->getColumn(1)->getName(), "d");
  EXPECT_EQ(arcs->getFlatColumnNumber(), 5);
  std::vector<long> map;
  for (long p = 0; p < 5; ++p) map.push_back(arcs->getReferenceColumns()->get(p));
  EXPECT_EQ(map, (std::vector<long>{0, 0, 1, 1, -1}));
  EXPECT_EQ(arcs->getReferenceKeyIndexes()->getSize(), 3);
  // Confirming the same references changes nothing; other sets are refused.
  arcs->setReferences(ints({0, 1}), anys({nodes, nodes}));
  QorTupleSetI* others = set(nodeSchema);
  EXPECT_THROW(arcs->setReferences(ints({0}), anys({others})), QorWrongUsage);

  // Reference-keyed cells: each node by its name.
  EXPECT_EQ(arcs->commit(cells({static_cast<const void*>(sym("a")), static_cast<const void*>(sym("b")), 1.5})), 0);
  EXPECT_EQ(arcs->commit(cells({static_cast<const void*>(sym("b")), static_cast<const void*>(sym("c")), 2.5})), 1);
  EXPECT_EQ(text(arcs->getOrMakeSharedTupleCells(1L)), "{any:b int:2 any:c int:3 num:2.5 }\n");
  EXPECT_EQ(arcs->getIndex(cells({static_cast<const void*>(sym("a")), static_cast<const void*>(sym("b")), 1.5})), 0);
  try {
    arcs->commit(cells({static_cast<const void*>(sym("a")), static_cast<const void*>(sym("zz")), 1.0}));
    FAIL();
  } catch (const QorTupleCollection::UnknownReference& x) {
    EXPECT_EQ(message(x), "Unknwon reference in this set of tuples");
  }
  EXPECT_EQ(arcs->getSize(), 2);
  // Full cells work as well.
  EXPECT_EQ(arcs->commit(cells({static_cast<const void*>(sym("c")), 3L, static_cast<const void*>(sym("a")), 1L, 0.5})), 2);
  arcs->remove(0L);
  EXPECT_EQ(arcs->getSize(), 2);
  EXPECT_EQ(text(arcs->getOrMakeSharedTupleCells(0L)), "{any:b int:2 any:c int:3 num:2.5 }\n");

  // The referenced set is locked while the arcs exist.
  EXPECT_THROW(nodes->clear(), QorDataCollection::ImmutableException);
  EXPECT_EQ(nodes->getSize(), 3);
  auto* copy = static_cast<QorTupleSetI*>(arcs->copy());
  delete arcs;
  EXPECT_THROW(nodes->clear(), QorDataCollection::ImmutableException);  // the copy still refers
  EXPECT_EQ(copy->getSize(), 2);
  delete copy;
  nodes->clear();
  EXPECT_EQ(nodes->getSize(), 0);
}

TEST_F(TupleReferenceTest, PositionMapsOfAScalarBeforeAReference) {
  QorTupleSchemaI* t = schema("T");
  t->addIntColumn("k");
  t->addNumColumn("u");
  t->addSymbolColumn("v");
  t->setKeyProperty("k");
  QorTupleSetI* ts = set(t);
  ts->commit(cells({7L, 0.5, static_cast<const void*>(sym("q"))}));
  QorTupleSchemaI* s = schema("S");
  s->addIntColumn("i");
  s->addTupleColumn(t, "r");
  QorTupleSetI* ss = set(s);
  ss->setReferences(ints({1}), anys({ts}));
  std::vector<long> map;
  for (long p = 0; p < 4; ++p) map.push_back(ss->getReferenceColumns()->get(p));
  EXPECT_EQ(map, (std::vector<long>{-1, 1, 1, 1}));
  QorIntFixedArrayI* keys = ss->getReferenceKeyIndexes();
  ASSERT_EQ(keys->getSize(), 2);
  EXPECT_EQ(keys->get(0), 0);
  EXPECT_EQ(keys->get(1), 1);
  EXPECT_EQ(ss->commit(cells({1L, 7L})), 0);
  EXPECT_EQ(ss->getRealIndex(2, 0), 0);
  EXPECT_EQ(ss->getRealIndex(2, 5), -1);  // beyond the reference column's rows
  EXPECT_EQ(ss->getRealIndex(0, 5), 5);
  // Reference-keyed places: the scalar, then the referenced key k, then u and v outside the layout.
  EXPECT_EQ(ss->getReferenceKeyedInternalId(ints({0})), 0);
  EXPECT_EQ(ss->getReferenceKeyedInternalId(ints({1, 0})), 1);
  EXPECT_EQ(ss->getReferenceKeyedInternalId(ints({1, 2})), 2);
  EXPECT_EQ(ss->getAbsoluteIndex(cells({0L, 0L}), 1), 1);
  // A non-empty tuple set cannot take references.
  QorTupleSetI* full = set(s);
  full->commit(cells({1L, 7L, 0.5, static_cast<const void*>(sym("q"))}));
  try {
    full->setReferences(ints({1}), anys({ts}));
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "Can not set reference on an non empty Set");
  }
}

}  // namespace

namespace {

TEST_F(TupleSetTest, CloneIntoAnotherEnvironmentMovesSymbols) {
  QorTupleSetI* s = set(keyed("S"));
  for (long i = 0; i < 5; ++i) s->commit(cells({i, static_cast<const void*>(sym(("n" + std::to_string(i)).c_str())), 0.5}));
  QorEnv other;
  QorEnvI* o = other.getImpl();
  auto* clone = static_cast<QorTupleSetI*>(s->makeClone(o));
  ASSERT_EQ(clone->getSize(), 5);
  EXPECT_EQ(clone->getEnv(), o);
  EXPECT_NE(clone->getSchema(), s->getSchema());
  QorTupleCellArray row = clone->getOrMakeSharedTupleCells(3L);
  EXPECT_EQ(row.getSymbolValue(1), o->makeSymbol("n3"));
  QorTupleCellArray key(o->getMemoryManager(), 1);
  key.setIntValue(0, 4);
  EXPECT_EQ(clone->getIndex(key), 4);
  key.end();
  // Its own rows and key hash: the source is unchanged by commits into the clone.
  QorTupleCellArray more(o->getMemoryManager(), 3);
  more.setIntValue(0, 9);
  more.setSymbolValue(1, o->makeSymbol("z"));
  more.setNumValue(2, 1.0);
  EXPECT_EQ(clone->commit(more), 5);
  more.end();
  EXPECT_EQ(s->getSize(), 5);
  delete clone;
  other.end();
}

}  // namespace

namespace {

TEST_F(TupleSetTest, ColumnsAsSets) {
  QorTupleSchemaI* inner = schema("P");
  inner->addIntColumn("x");
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  sc->addSymbolColumn("b");
  sc->addTupleColumn(inner, "p");
  sc->addAnyCollectionColumn("s");
  auto* c = keep(new (e()) QorTupleCollectionI(e(), sc, 0));
  c->commit(cells({3L, static_cast<const void*>(sym("u")), 1L, static_cast<const void*>(nullptr)}));
  c->commit(cells({1L, static_cast<const void*>(sym("v")), 1L, static_cast<const void*>(nullptr)}));
  c->commit(cells({3L, static_cast<const void*>(sym("u")), 2L, static_cast<const void*>(nullptr)}));
  auto* ints = static_cast<QorDiscreteDataCollectionI*>(keep(c->makeColumnAsSet(0)));
  EXPECT_EQ(ints->getSize(), 2);
  auto* syms = static_cast<QorDiscreteDataCollectionI*>(keep(c->makeColumnAsSet(1)));
  EXPECT_EQ(syms->getSize(), 2);
  EXPECT_TRUE(syms->isSymbolSet());
  auto* tuples = static_cast<QorTupleSetI*>(keep(c->makeColumnAsSet(2)));
  EXPECT_EQ(tuples->getSize(), 2);
  try {
    c->makeColumnAsSet(3);
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "can not call QorTupleCollectionI::makeColumnAsSet on collection Column");
  }
}

}  // namespace

namespace {

TEST_F(TupleSetTest, PlainCollectionWriteBackDefaultsAndRegistry) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  sc->addNumColumn("b");
  auto* c = keep(new (e()) QorTupleCollectionI(e(), sc, 3, cells({4L, 0.5})));
  ASSERT_EQ(c->getSize(), 3);
  EXPECT_EQ(text(c->getOrMakeSharedTupleCells(2L)), "{int:4 num:0.5 }\n");
  c->setDefaultValue(cells({7L, 1.5}));
  QorTupleCellArray d(c->makeDefaultValue());
  EXPECT_EQ(text(d), "{int:7 num:1.5 }\n");
  d.end();
  // A buffer that sets one field leaves the others of its row.
  QorTupleBuffer b(new (e()) QorTupleBufferI(e(), c, 1L));
  b.getLocalBuffer()->clear();
  b.setNumValue(1L, 9.5);
  EXPECT_EQ(b.commit(), 1);
  EXPECT_EQ(text(c->getOrMakeSharedTupleCells(1L)), "{int:4 num:9.5 }\n");
  // A buffer of no row writes nothing, even on a locked collection.
  QorTupleBuffer loose(new (e()) QorTupleBufferI(e(), c, -1L));
  c->setLockable(true);
  EXPECT_EQ(loose.commit(), -1);
  EXPECT_THROW(b.commit(), QorDataCollection::ImmutableException);
  c->setLockable(false);
  // Removal by tuple object; a loose non-buffer tuple is refused.
  c->remove(QorTuple(new (e()) QorTupleI(e(), c, 0L)));
  EXPECT_EQ(c->getSize(), 2);
  try {
    c->remove(QorTuple(new (e()) QorTupleI(e(), c, -1L)));
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "remove on a setof{tuple}");
  }
  // garbage clears buffered values only at a multiple of 500 registrations.
  long before = c->getRegisteredTupleCount();
  for (long i = before; i < 499; ++i) new (e()) QorTupleI(e(), c, 0L);
  b.setIntValue(0L, 1L);
  c->garbage();
  EXPECT_GT(b.getLocalBuffer()->getSize(), 0);
  new (e()) QorTupleI(e(), c, 0L);
  EXPECT_EQ(c->getRegisteredTupleCount(), 500);
  c->garbage();
  EXPECT_EQ(b.getLocalBuffer()->getSize(), 0);
}

TEST_F(TupleSetTest, LookupsByTupleObjects) {
  QorTupleSetI* s = set(keyed());
  s->commit(cells({1L, static_cast<const void*>(sym("a")), 1.0}));
  s->commit(cells({2L, static_cast<const void*>(sym("b")), 2.0}));
  QorTupleSetI* t = set(s->getSchema());
  t->commit(cells({2L, static_cast<const void*>(sym("b")), 2.0}));
  QorTupleI* x = new (e()) QorTupleI(e(), t, 0L);
  EXPECT_EQ(s->getIndex(static_cast<QorAny>(x)), 1);
  EXPECT_EQ(s->getIndex(QorTuple(x)), 1);
  QorObjectBase item = s->getMapItem(1);
  EXPECT_EQ(item.getType(), QorObjectBase::Tuple);
  EXPECT_EQ(static_cast<QorTupleI*>(item.getPointer())->getIndex(), 1);
  EXPECT_THROW(s->commit(static_cast<QorTuplePatternI*>(nullptr)), QorWrongUsage);
  EXPECT_THROW(s->getIndex(static_cast<QorAny>(sym("a"))), QorNotImplemented);
}

}  // namespace

namespace {

TEST(TupleSetReferencesPropertyTest, NameAndClone) {
  QorEnv env;
  QorIntArray cols(env, 0);
  cols.add(1);
  QorAnyArray sets(env, 0);
  sets.add(nullptr);
  auto* p = new (env.getMemoryManager()) QorTupleSetReferencesPropertyI(env.getImpl()->getGeneralAllocator(), cols, sets);
  EXPECT_STREQ(p->getName(), "QorTupleSetReferencesPropertyI::TupleSetReferences");
  auto* c = static_cast<QorTupleSetReferencesPropertyI*>(p->makeClone(env.getMemoryManager()));
  EXPECT_NE(c->getColumns().getImpl(), cols.getImpl());
  ASSERT_EQ(c->getColumns().getSize(), 1);
  EXPECT_EQ(c->getColumns()[0], 1);
  EXPECT_TRUE(c->isType(QorNamedPropertyI::GetTypeInfo()));
  delete c;
  delete p;
  env.end();
}

}  // namespace
