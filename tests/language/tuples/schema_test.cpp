#include "language/tuples/schema.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/tuple_cells.h"
#include "modelling/env/exceptions.h"

namespace {

std::vector<long> vec(const QorIntArray& a) {
  std::vector<long> v;
  for (long i = 0; i < a.getSize(); ++i) v.push_back(a[i]);
  return v;
}

QorIntArray path(QorEnvI* env, std::vector<long> v) {
  QorIntArray a(QorEnv(env), 0);
  for (long x : v) a.add(x);
  return a;
}

std::string text(const QorTupleSchemaI* s) {
  std::ostringstream os;
  s->display(os);
  return os.str();
}

class SchemaTest : public ::testing::Test {
 protected:
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
  std::vector<QorTupleSchemaI*> owned;
  std::vector<QorIntArray> arrays;

  ~SchemaTest() override {
    for (QorIntArray& a : arrays) a.end();
    // Outer schemas first: nested ones are shared, not owned.
    for (QorTupleSchemaI* s : owned) delete s;
    env.end();
  }
  QorTupleSchemaI* make(const char* name = nullptr) {
    QorTupleSchemaI* s = new (e()) QorTupleSchemaI(e(), name);
    owned.insert(owned.begin(), s);  // made later, deleted earlier
    return s;
  }
  QorIntArray p(std::vector<long> v) {
    arrays.push_back(path(e(), v));
    return arrays.back();
  }
  // S = <a:Int key?, b:T, c:Num>, T = <x:Symbol, y:Int key, z:Int>.
  QorTupleSchemaI* makeS(bool keyA) {
    QorTupleSchemaI* t = make("T");
    t->addSymbolColumn("x");
    t->addIntColumn("y");
    t->addIntColumn("z");
    t->setKeyProperty("y");
    QorTupleSchemaI* s = make("S");
    s->addIntColumn("a");
    s->addTupleColumn(t, "b");
    s->addNumColumn("c");
    if (keyA) s->setKeyProperty("a");
    return s;
  }
};

TEST_F(SchemaTest, NewSchemaIsEmpty) {
  QorTupleSchemaI* s = make();
  EXPECT_EQ(s->getSize(), 0);
  EXPECT_EQ(s->getName(), nullptr);
  EXPECT_EQ(s->getKeyPropertyFlag(), 0);
  EXPECT_EQ(s->hasNestedTuple(), 0);
  EXPECT_FALSE(s->isNamed());
  EXPECT_EQ(text(s), "<>");
  EXPECT_STREQ(s->getRttiTypeName(), "QorTupleSchemaI");
  EXPECT_TRUE(s->isKalRefCounted());
}

TEST_F(SchemaTest, EveryColumnKindAndItsDisplay) {
  QorTupleSchemaI* inner = make();
  inner->addIntColumn("i");
  QorTupleSchemaI* s = make("All");
  s->addIntColumn("i");
  s->addNumColumn("n");
  s->addAnyColumn("a");
  s->addSymbolColumn("s");
  s->addTupleColumn(inner, "t");
  s->addIntCollectionColumn("ic");
  s->addNumCollectionColumn("nc");
  s->addAnyCollectionColumn("ac");
  s->setKeyProperty("s");
  s->setKeyProperty(4L);
  EXPECT_EQ(text(s),
            "All : <Int:i, Num:n, Any:a, (key)Symbol:s, (key)<Int:i>, IntCollection:ic, NumCollection:nc, "
            "AnyCollection:ac>");
  const int types[] = {7, 8, 9, 10, 12, 13, 14, 15};
  const bool any[] = {false, false, true, true, true, true, true, true};
  for (long i = 0; i < 8; ++i) {
    EXPECT_EQ(s->getColumn(i)->getType(), types[i]) << i;
    EXPECT_EQ(s->isAny(i), any[i]) << i;
    EXPECT_EQ(s->getColumn(i)->getSortSense(), QorDataCollection::Unsorted);
  }
  QorTupleSchema h(s);
  EXPECT_TRUE(h.isInt(0L));
  EXPECT_TRUE(h.isNum(1L));
  EXPECT_TRUE(h.isSymbol(3L));
  EXPECT_TRUE(h.isTuple(4L));
  EXPECT_TRUE(h.isIntCollection(5L));
  EXPECT_TRUE(h.isNumCollection(6L));
  EXPECT_TRUE(h.isAnyCollection(7L));
  EXPECT_TRUE(h.isInt(p({4, 0})));
  EXPECT_TRUE(h.isTuple(p({4})));
  EXPECT_STREQ(h.getColumnName(2), "a");
  EXPECT_EQ(h.getTupleColumn(4).getImpl(), inner);
  EXPECT_EQ(h.getTotalColumnNumber(), 8);
  EXPECT_TRUE(s->hasKeyProperty("s"));
  EXPECT_FALSE(s->hasKeyProperty("i"));
  EXPECT_EQ(s->getOrMakeSharedKeySchema()->getSize(), 2);
}

TEST_F(SchemaTest, DisplayOfUnnamedSchema) {
  QorTupleSchemaI* s = make();
  s->addNumColumn();
  s->addSymbolColumn("s");
  s->setKeyProperty("s");
  EXPECT_EQ(text(s), "<Num, (key)Symbol:s>");
  QorTupleSchemaI* pt = make("Point");
  pt->addIntColumn("x");
  pt->addIntColumn("y");
  pt->setKeyProperty("x");
  std::ostringstream os;
  os << QorTupleSchema(pt) << "|" << QorTupleSchema();
  EXPECT_EQ(os.str(), "Point : <(key)Int:x, Int:y>|");
}

TEST_F(SchemaTest, LookupByNameAndSymbol) {
  QorTupleSchemaI* s = makeS(true);
  EXPECT_EQ(s->getColumnIndex("a"), 0);
  EXPECT_EQ(s->getColumnIndex("c"), 2);
  // "T" is a symbol (a schema's name) but no column of S.
  EXPECT_EQ(s->getColumnIndex("T"), -1);
  try {
    s->getColumnIndex("nowhere");
    FAIL();
  } catch (const QorException& ex) {
    EXPECT_STREQ(ex.getMessage(), "The column does not exist in the schema: nowhere");
  }
  EXPECT_THROW(s->setKeyProperty("nowhere"), QorException);
  // A symbol of another environment finds the column of the same text.
  QorEnv other;
  QorSymbolI* c = other.getImpl()->makeSymbol("c");
  EXPECT_EQ(s->getColumnIndex(c), 2);
  EXPECT_EQ(s->getTotalColumnIndex("a"), 0);
  EXPECT_EQ(s->getTotalColumnIndex("c"), 4);
  EXPECT_EQ(s->getTotalColumnIndex("b"), -1);
  EXPECT_EQ(s->getTotalColumnIndex("y"), -1);
  other.end();
}

TEST_F(SchemaTest, KeyPropertyRebuildsNameHashes) {
  QorTupleSchemaI* s = make();
  s->addIntColumn("a");
  s->addIntColumn("b");
  EXPECT_EQ(s->getColumnIndex("b"), 1);
  s->setKeyProperty("b");
  EXPECT_TRUE(s->hasKeyProperty("b"));
  EXPECT_FALSE(s->hasKeyProperty("a"));
  EXPECT_EQ(s->getKeyPropertyFlag(), 1);
  EXPECT_EQ(s->getColumnIndex("b"), 1);
  EXPECT_EQ(s->getColumnIndex("a"), 0);
}

TEST_F(SchemaTest, NameHashGrowsAndFindsAll) {
  QorTupleSchemaI* s = make();
  for (int i = 0; i < 70; ++i) s->addIntColumn(("col" + std::to_string(i)).c_str());
  for (int i = 0; i < 70; ++i) EXPECT_EQ(s->getColumnIndex(("col" + std::to_string(i)).c_str()), i);
  EXPECT_EQ(s->getOrMakeHash()->getBucketCount(), 62);
}

TEST_F(SchemaTest, PathAccess) {
  QorTupleSchemaI* s = makeS(true);
  EXPECT_EQ(s->getColumnType(p({1, 0})), 10);
  EXPECT_EQ(s->getMutableColumn(p({1, 2}))->getNameText(), std::string("z"));
  EXPECT_EQ(s->getTupleColumn(p({1}))->getNameText(), std::string("T"));
  EXPECT_TRUE(s->isAny(p({1, 0})));
  EXPECT_FALSE(s->isAny(p({1, 1})));
  try {
    s->getMutableColumn(p({0, 1}));
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "Problem With QorTupleSchemaI::getMutableColumn");
  }
  QorArrayI* data = new (e()) QorArrayI(e(), 0, 8);
  s->setData(p({1, 2}), data);
  EXPECT_EQ(s->getData(p({1, 2})), data);
  EXPECT_EQ(s->getData(p({0})), nullptr);
  EXPECT_TRUE(s->isNamed());
}

TEST_F(SchemaTest, EmptyHandle) {
  QorTupleSchema h;
  auto expectEmpty = [](auto f) {
    try {
      f();
      FAIL();
    } catch (const QorEmptyHandleException& ex) {
      EXPECT_STREQ(ex.getMessage(), "Using empty QorTupleSchema handle.");
    }
  };
  expectEmpty([&] { h.getSize(); });
  expectEmpty([&] { h.getEnv(); });
  expectEmpty([&] { h.getName(); });
  expectEmpty([&] { h.isInt(0L); });
  expectEmpty([&] { h.getTotalColumnNumber(); });
  expectEmpty([&] { h.getColumnIndex("a"); });
  h.end();
  EXPECT_TRUE(h == QorTupleSchema());
}

TEST_F(SchemaTest, SPrintfCutsAndAnswersFullLength) {
  char buf[6];
  EXPECT_EQ(QorSPrintf(buf, sizeof buf, "%s%s", "abc", "defgh"), 8);
  EXPECT_STREQ(buf, "abcde");
}

// ---------------------------------------------------------------- layout

TEST_F(SchemaTest, FlatLayout) {
  QorTupleSchemaI* s = make();
  s->addIntColumn("a");
  s->addSymbolColumn("b");
  s->addNumColumn("c");
  s->makeSharedPaths();
  EXPECT_EQ(s->getTotalColumnNumber(), 3);
  for (long k = 0; k < 3; ++k) {
    EXPECT_EQ(s->getTotalColumnDefinitions()[static_cast<size_t>(k)], s->getColumn(k));
    EXPECT_EQ(vec(s->getSharedPath(k)), std::vector<long>{k});
  }
  EXPECT_EQ(vec(s->getTopLevelPositions()), (std::vector<long>{0, 1, 2}));
  EXPECT_EQ(s->getInternalId(p({2})), 2);
  EXPECT_EQ(vec(s->getOrMakeKeyIndexes()), (std::vector<long>{0, 1, 2}));
  EXPECT_EQ(vec(s->getOrMakeTotalKeyIndexes()), (std::vector<long>{0, 1, 2}));
}

TEST_F(SchemaTest, NestedLayout) {
  QorTupleSchemaI* s = makeS(true);
  EXPECT_EQ(s->getTotalColumnNumber(), 5);
  const char* names[] = {"a", "x", "y", "z", "c"};
  for (size_t k = 0; k < 5; ++k) EXPECT_STREQ(s->getTotalColumnDefinitions()[k]->getNameText(), names[k]);
  struct Case {
    long pos;
    std::vector<long> path;
  } cases[] = {{0, {0}}, {1, {1, 0}}, {2, {1, 1}}, {3, {1, 2}}, {4, {2}}, {5, {}}};
  for (const Case& c : cases) {
    QorIntArray got = s->makePathFromAbsolutePosition(c.pos);
    EXPECT_EQ(vec(got), c.path) << c.pos;
    got.end();
  }
  s->makeSharedPaths();
  EXPECT_EQ(vec(s->getTopLevelPositions()), (std::vector<long>{0, 0, 4, 0, 0}));
  EXPECT_EQ(s->getIndexFromTotalIndex(3), 1);
  EXPECT_EQ(vec(QorTupleSchema(s).getSharedPathFromAbsolutePosition(2)), (std::vector<long>{1, 1}));
  EXPECT_EQ(s->getInternalId(p({1, 0})), 1);
  EXPECT_EQ(s->getInternalId(p({1, 2})), 3);
  EXPECT_EQ(s->getInternalId(p({2})), 4);
  EXPECT_EQ(vec(s->getOrMakeKeyIndexes()), std::vector<long>{0});
  EXPECT_EQ(vec(s->getOrMakeTotalKeyIndexes()), std::vector<long>{0});
  EXPECT_EQ(s->getIndexFromKey(0), 0);
  EXPECT_EQ(s->getIndexFromKey(1), -1);
  EXPECT_EQ(s->getTotalIndexFromKey(1), -1);
}

TEST_F(SchemaTest, KeyIndexesByMarking) {
  QorTupleSchemaI* both = makeS(true);
  both->setKeyProperty("b");
  EXPECT_EQ(vec(both->getOrMakeTotalKeyIndexes()), (std::vector<long>{0, 2}));
  EXPECT_EQ(vec(both->getOrMakeKeyIndexes()), (std::vector<long>{0, 1}));
  QorTupleSchemaI* none = makeS(false);
  EXPECT_EQ(vec(none->getOrMakeKeyIndexes()), (std::vector<long>{0, 1, 2}));
  EXPECT_EQ(vec(none->getOrMakeTotalKeyIndexes()), (std::vector<long>{0, 2, 4}));
}

TEST_F(SchemaTest, TypedPositionsAndKeyRanks) {
  QorTupleSchemaI* s = makeS(false);
  s->buildSharedIntColsAbsIdx();
  s->buildSharedNumColsAbsIdx();
  s->buildSharedSymbolColsAbsIdx();
  EXPECT_EQ(vec(s->getIntColsAbsIdx()), (std::vector<long>{0, 2, 3}));
  EXPECT_EQ(vec(s->getIntKeyRanks()), (std::vector<long>{0, 1}));
  EXPECT_EQ(vec(s->getNumColsAbsIdx()), std::vector<long>{4});
  EXPECT_EQ(vec(s->getNumKeyRanks()), std::vector<long>{2});
  EXPECT_EQ(vec(s->getSymbolColsAbsIdx()), std::vector<long>{1});
  EXPECT_EQ(s->getSymbolKeyRanks().getImpl(), nullptr);

  QorTupleSchemaI* flat = make();
  flat->addIntColumn();
  flat->addIntCollectionColumn();
  flat->addAnyCollectionColumn();
  flat->buildSharedSymbolColsAbsIdx();
  EXPECT_EQ(flat->getSymbolColsAbsIdx().getImpl(), nullptr);
  flat->makeCollectionColumnIndexes();
  EXPECT_EQ(vec(flat->getCollectionColumnIndexes()), (std::vector<long>{1, 2}));
  s->makeCollectionColumnIndexes();
  EXPECT_EQ(s->getCollectionColumnIndexes().getImpl(), nullptr);
  EXPECT_EQ(s->getEmptyAnswer().getSize(), 0);
}

TEST_F(SchemaTest, SharedKeySchema) {
  QorTupleSchemaI* s = makeS(false);
  QorTupleSchemaI* ks = s->getOrMakeSharedKeySchema();
  EXPECT_EQ(ks, s->getOrMakeSharedKeySchema());
  ASSERT_EQ(ks->getSize(), 3);
  EXPECT_EQ(ks->getKeyPropertyFlag(), 0);
  for (long i = 0; i < 3; ++i) EXPECT_TRUE(ks->hasKeyProperty(i));
  ASSERT_TRUE(ks->getColumn(1)->isTuple());
  QorTupleSchemaI* tk = ks->getTupleColumn(1L);
  ASSERT_EQ(tk->getSize(), 1);
  EXPECT_STREQ(tk->getColumn(0)->getNameText(), "y");
  EXPECT_EQ(text(ks), "<(key)Int:a, (key)<(key)Int:y>, (key)Num:c>");
}

TEST_F(SchemaTest, EmptyCellsAreReused) {
  QorTupleSchemaI* s = make();
  QorTupleCellArrayI* cells = s->getOrMakeEmptyCells();
  EXPECT_EQ(cells->getSize(), 0);
  EXPECT_EQ(s->getOrMakeEmptyCells(), cells);
  EXPECT_EQ(cells->getSize(), 0);
}

// ---------------------------------------------------------------- comparison and copies

TEST_F(SchemaTest, Compatibility) {
  auto one = [&](int type, QorDataCollection::SortSense sense = QorDataCollection::Unsorted) {
    QorTupleSchemaI* s = make();
    QorColumnDefinitionI* c = type == 7 ? s->addIntColumn() : type == 8 ? s->addNumColumn() : s->addIntCollectionColumn();
    c->setSortSense(sense);
    return s;
  };
  auto nested = [&](int type) {
    // The inner schema is made first so that the fixture ends it after the outer one that reads it.
    QorTupleSchemaI* inner = one(type);
    QorTupleSchemaI* s = make();
    s->addTupleColumn(inner);
    return s;
  };
  EXPECT_TRUE(one(8)->isCompatibleWith(one(7)));
  EXPECT_FALSE(one(7)->isCompatibleWith(one(8)));
  EXPECT_FALSE(one(13)->isCompatibleWith(one(13, QorDataCollection::Ascending)));
  EXPECT_TRUE(one(13)->isCompatibleWith(one(13)));
  // The roles swap one level down.
  EXPECT_TRUE(nested(7)->isCompatibleWith(nested(8)));
  EXPECT_FALSE(nested(8)->isCompatibleWith(nested(7)));
  QorTupleSchemaI* two = one(7);
  two->addIntColumn();
  EXPECT_FALSE(two->isCompatibleWith(one(7)));
  EXPECT_FALSE(QorTupleSchemaI::equals(two, one(7)));
  EXPECT_TRUE(make()->isCompatibleWith(make()));
  EXPECT_TRUE(QorTupleSchemaI::equals(make(), make()));
}

TEST_F(SchemaTest, Equality) {
  QorTupleSchemaI* a = make();
  a->addIntColumn("a");
  QorTupleSchemaI* b = make();
  b->addIntColumn("b");
  EXPECT_TRUE(QorTupleSchemaI::equals(a, b));
  EXPECT_TRUE(QorTupleSchema(a) == QorTupleSchema(b));
  QorTupleSchemaI* p1 = make("P");
  p1->addIntColumn();
  QorTupleSchemaI* p2 = make("P");
  p2->addSymbolColumn();
  p2->addSymbolColumn();
  EXPECT_TRUE(QorTupleSchemaI::equals(p1, p2));
  EXPECT_FALSE(QorTupleSchemaI::equals(a, nullptr));
  EXPECT_FALSE(QorTupleSchema(a) != QorTupleSchema(b));
  EXPECT_TRUE(QorTupleSchemaI::equals(nullptr, nullptr));
  // Same column types, differently named nested columns: the nested schemas decide.
  // Inner schemas first: the fixture ends them after the outer ones that read them.
  QorTupleSchemaI* i1 = make("I1");
  QorTupleSchemaI* n1 = make();
  i1->addIntColumn();
  n1->addTupleColumn(i1, "u");
  QorTupleSchemaI* i2 = make();
  QorTupleSchemaI* n2 = make();
  i2->addIntColumn();
  i2->addIntColumn();
  n2->addTupleColumn(i2, "v");
  EXPECT_FALSE(QorTupleSchemaI::equals(n1, n2));

  QorEnv other;
  QorTupleSchemaI* far = new (other.getImpl()) QorTupleSchemaI(other.getImpl(), "P");
  far->addNumColumn();
  EXPECT_TRUE(QorTupleSchemaI::equals(p1, far));
  delete far;
  other.end();
}

TEST_F(SchemaTest, SimpleTyped) {
  QorTupleSchemaI* inner = make();
  inner->addIntColumn();
  inner->addSymbolColumn();
  QorTupleSchemaI* s = make();
  s->addNumColumn();
  s->addTupleColumn(inner);
  EXPECT_TRUE(s->isSimpleTypedSchema());
  EXPECT_TRUE(make()->isSimpleTypedSchema());
  inner->addNumCollectionColumn();
  EXPECT_FALSE(s->isSimpleTypedSchema());
  QorTupleSchemaI* any = make();
  any->addAnyColumn();
  EXPECT_FALSE(any->isSimpleTypedSchema());
}

TEST_F(SchemaTest, CopyIsIndependentAndBuilt) {
  QorTupleSchemaI* s = makeS(true);
  s->setKeyProperty("b");
  s->getColumn(2)->setSortSense(QorDataCollection::Descending);
  QorArrayI* data = new (e()) QorArrayI(e(), 0, 8);
  data->add<long>(42);
  s->setData(p({0}), data);
  QorTupleSchemaI* c = s->copy();
  owned.insert(owned.begin(), c->getTupleColumn(1L));
  owned.insert(owned.begin(), c);
  EXPECT_STREQ(c->getNameText(), "S");
  EXPECT_EQ(c->getKeyPropertyFlag(), 1);
  EXPECT_TRUE(c->hasKeyProperty("b"));
  EXPECT_NE(c->getTupleColumn(1L), s->getTupleColumn(1L));
  EXPECT_TRUE(c->getTupleColumn(1L)->hasKeyProperty("y"));
  EXPECT_TRUE(c->hasSharedPaths());
  EXPECT_EQ(c->getColumn(2)->getSortSense(), QorDataCollection::Descending);
  ASSERT_NE(c->getColumn(0)->getData(), nullptr);
  EXPECT_NE(c->getColumn(0)->getData(), data);
  EXPECT_EQ(c->getColumn(0)->getData()->at<long>(0), 42);
  EXPECT_EQ(text(c), text(s));
  EXPECT_TRUE(QorTupleSchemaI::equals(s, c));
  EXPECT_EQ(vec(c->getOrMakeTotalKeyIndexes()), (std::vector<long>{0, 2}));
}

TEST_F(SchemaTest, CloneIntoAnotherEnvironment) {
  QorTupleSchemaI* s = makeS(true);
  QorEnv other;
  {
    QorTupleSchemaI* c = static_cast<QorTupleSchemaI*>(s->makeKalClone(other.getImpl()));
    EXPECT_EQ(c->getEnv(), other.getImpl());
    EXPECT_EQ(c->getTupleColumn(1L)->getEnv(), other.getImpl());
    EXPECT_EQ(c->getName()->getEnv(), other.getImpl());
    EXPECT_EQ(text(c), text(s));
    EXPECT_TRUE(QorTupleSchemaI::equals(s, c));
    QorTupleSchemaI* inner = c->getTupleColumn(1L);
    delete c;
    delete inner;
  }
  other.end();
}

}  // namespace
