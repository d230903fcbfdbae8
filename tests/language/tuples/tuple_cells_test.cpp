#include "language/tuples/tuple_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "language/tuples/tupleset.h"
#include "modelling/collections/set.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"

namespace {

std::string message(const QorException& e) { return e.getMessage() ? e.getMessage() : ""; }

class TupleCellArrayTest : public ::testing::Test {
 protected:
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
  std::vector<QorTupleCellArray> arrays;
  std::vector<QorTupleSchemaI*> schemas;
  std::vector<QorDataCollectionI*> sets;
  ~TupleCellArrayTest() override {
    for (QorTupleCellArray& a : arrays) a.end();
    for (auto it = sets.rbegin(); it != sets.rend(); ++it) delete *it;
    for (QorTupleSchemaI* s : schemas) delete s;
    env.end();
  }
  QorTupleCellArray make(long n) {
    arrays.emplace_back(e()->getMemoryManager(), n);
    return arrays.back();
  }
  QorIntArray path(std::vector<long> v) {
    QorIntArray a(env, 0);
    for (long x : v) a.add(x);
    return a;
  }
  static std::string text(const QorTupleCellArray& c) {
    std::ostringstream os;
    c.display(os);
    return os.str();
  }
  static std::string text(const QorTuplePathBufferI* b) {
    std::ostringstream os;
    b->display(os);
    return os.str();
  }
  QorTupleSchemaI* schema(const char* name = nullptr) {
    auto* s = new (e()) QorTupleSchemaI(e(), name);
    schemas.insert(schemas.begin(), s);
    return s;
  }
};

TEST_F(TupleCellArrayTest, CellReadersConvertBetweenIntegersAndFloats) {
  struct Case {
    QorTupleCell cell;
    bool intOk;
    long i;
    bool numOk;
    double d;
  };
  const std::vector<Case> cases = {
      {QorTuplePath::MakeIntCell(4), true, 4, true, 4.0},
      {QorTuplePath::MakeNumCell(3.0), true, 3, true, 3.0},
      {QorTuplePath::MakeNumCell(2.5), false, 0, true, 2.5},
      {QorTuplePath::MakeNumCell(NAN), false, 0, true, NAN},
      {QorTuplePath::MakeAnyCell(nullptr), false, 0, false, 0},
      {QorTupleCell{0, 0}, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    if (c.intOk) {
      EXPECT_EQ(QorTuplePath::GetIntValue(c.cell), c.i);
    } else {
      try {
        QorTuplePath::GetIntValue(c.cell);
        ADD_FAILURE();
      } catch (const QorWrongUsage& x) {
        EXPECT_EQ(message(x), "QorTuplePath::QorTupleCell::getIntValue() type not int nor num");
      }
    }
    if (c.numOk) {
      double d = QorTuplePath::GetNumValue(c.cell);
      if (std::isnan(c.d)) EXPECT_TRUE(std::isnan(d)); else EXPECT_EQ(d, c.d);
    } else {
      try {
        QorTuplePath::GetNumValue(c.cell);
        ADD_FAILURE();
      } catch (const QorWrongUsage& x) {
        EXPECT_EQ(message(x), "QorTuplePath::QorTupleCell::getNumValue() type not num nor int");
      }
    }
  }
}

TEST_F(TupleCellArrayTest, CellEquality) {
  QorSymbolI* a = e()->makeSymbol("a");
  QorSymbolI* b = e()->makeSymbol("b");
  struct Case {
    QorTupleCell x, y;
    bool equal;
  };
  const std::vector<Case> cases = {
      {QorTuplePath::MakeIntCell(2), QorTuplePath::MakeNumCell(2.0), true},
      {QorTuplePath::MakeNumCell(2.0), QorTuplePath::MakeIntCell(2), true},
      {QorTuplePath::MakeIntCell(2), QorTuplePath::MakeNumCell(2.5), false},
      {QorTuplePath::MakeNumCell(NAN), QorTuplePath::MakeNumCell(NAN), false},
      {QorTuplePath::MakeNumCell(-0.0), QorTuplePath::MakeNumCell(0.0), true},
      {QorTuplePath::MakeAnyCell(a), QorTuplePath::MakeAnyCell(a), true},
      {QorTuplePath::MakeAnyCell(a), QorTuplePath::MakeAnyCell(b), false},
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(compareCells(cases[i].x, cases[i].y), cases[i].equal) << i;
}

TEST_F(TupleCellArrayTest, PositionsAreTested) {
  QorTupleCellArray c = make(2);
  try {
    c[-1];
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "ASSERT FAILED: Index out of bounds operation: negative index");
  }
  try {
    c[2];
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x),
              "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index superior to size of array");
  }
  QorAnyFixedArrayI fixed(e(), 1);
  try {
    fixed[1];
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x),
              "ASSERT FAILED: X& QorArray::operator[] (QorAny i) : Out of bounds operation: index superior to size of array");
  }
}

TEST_F(TupleCellArrayTest, DisplayAddSliceAndSymbols) {
  QorTupleCellArray fresh = make(5);
  EXPECT_EQ(text(fresh), "{unknown...unknown...unknown...unknown...unknown...}\n");
  QorTupleCellArray c = make(0);
  c.add(QorTuplePath::MakeIntCell(1));
  c.add(QorTuplePath::MakeNumCell(2.5));
  c.add(QorTuplePath::MakeAnyCell(e()->makeSymbol("a")));
  EXPECT_EQ(c.getSize(), 3);
  EXPECT_EQ(text(c), "{int:1 num:2.5 any:a }\n");
  EXPECT_TRUE(c.isSymbolValue(2));
  EXPECT_FALSE(c.isSymbolValue(0));
  QorTupleCellArray s = c.makeSlice(1, 2);
  arrays.push_back(s);
  EXPECT_EQ(text(s), "{num:2.5 any:a }\n");
  QorTupleCellArray none = c.makeSlice(7, 0);
  arrays.push_back(none);
  EXPECT_EQ(none.getSize(), 0);
  EXPECT_THROW(c.makeSlice(2, 2), QorWrongUsage);
  QorTupleCellArray dst = make(1);
  c.fillSlice(dst, 0, 2);
  EXPECT_EQ(text(dst), "{int:1 num:2.5 }\n");
  c.resize(1);
  EXPECT_EQ(text(c), "{int:1 }\n");
  QorTupleCellArray d = make(0);
  d.add(QorTuplePath::MakeNumCell(1.0));
  EXPECT_TRUE(c == d);  // 1 and 1.0
}

TEST_F(TupleCellArrayTest, ConversionToTheColumnTypes) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  sc->addNumColumn("b");
  sc->addSymbolColumn("c");
  sc->setKeyProperty("a");
  sc->setKeyProperty("c");
  auto* set = new (e()) QorTupleSetI(e(), sc);
  sets.push_back(set);
  QorEnv other;
  QorTupleCellArray c = make(3);
  c[0] = QorTuplePath::MakeNumCell(2.9);
  c[1] = QorTuplePath::MakeIntCell(4);
  c[2] = QorTuplePath::MakeAnyCell(other.getImpl()->makeSymbol("s"));
  // The collection's own schema: nothing changes.
  c.convertTo(set, sc);
  EXPECT_EQ(c[0].type, 8);
  c.convertTo(set, static_cast<const QorTupleSchemaI*>(nullptr));
  EXPECT_EQ(text(c), "{int:2 num:4 any:s }\n");
  EXPECT_EQ(c.getSymbolValue(2), e()->makeSymbol("s"));
  QorTupleCellArray bad = make(3);
  bad[2] = QorTuplePath::MakeIntCell(1);
  try {
    bad.convertTo(set, static_cast<const QorTupleSchemaI*>(nullptr));
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "expecting a string and found an integer/float");
  }
  QorTupleCellArray key = make(2);
  key[0] = QorTuplePath::MakeIntCell(1);
  key[1] = QorTuplePath::MakeIntCell(1);
  try {
    key.convertTo(set, static_cast<const QorTupleSchemaI*>(nullptr));
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "bad slot type in tuple");
  }
  QorTupleCellArray odd = make(1);  // neither a tuple nor a key: untouched
  odd[0] = QorTuplePath::MakeNumCell(1.5);
  odd.convertTo(set, static_cast<const QorTupleSchemaI*>(nullptr));
  EXPECT_EQ(odd[0].type, 8);
  other.end();
}

TEST_F(TupleCellArrayTest, PathBuffers) {
  QorTuplePathBuffer buf(env);
  QorTuplePathBufferI* b = buf.getImpl();
  b->addOnce(1L, 5L);
  b->addOnce(1L, 7L);
  EXPECT_EQ(buf.getSize(), 1);
  ASSERT_NE(b->contains(1L), nullptr);
  EXPECT_EQ(static_cast<long>(b->contains(1L)->getCell().value), 7);
  b->clear();
  b->add(path({0}), 4L);
  b->add(path({1, 0}), static_cast<void*>(e()->makeSymbol("x")));
  EXPECT_EQ(text(b), "column(0) = 4  And column(1.0.) = x ");
  long idx[2] = {1, 0};
  EXPECT_NE(b->contains(2, idx), nullptr);
  EXPECT_EQ(b->contains(path({0, 1})), nullptr);
  buf.end();
  QorTuplePathBuffer empty;
  try {
    empty.getSize();
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "ASSERT FAILED: QorTuplePathBuffer: Using empty handle");
  }
  QorTuplePathBuffer b2(env);
  EXPECT_THROW(b2.getImpl()->add(QorIntArray(), 1L), QorEmptyHandleException);
  b2.end();
}

TEST_F(TupleCellArrayTest, PathBufferSortAndImport) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("a");
  sc->addIntColumn("b");
  sc->addIntColumn("c");
  sc->addIntColumn("d");
  auto* set = new (e()) QorTupleSetI(e(), sc);
  sets.push_back(set);
  QorTuplePathBuffer buf(env);
  QorTuplePathBufferI* b = buf.getImpl();
  b->addOnce(3L, 30L);
  b->addOnce(1L, 10L);
  b->addOnce(2L, 20L);
  b->sort(set);
  EXPECT_EQ(b->isSorted(), 1);
  EXPECT_EQ(text(b), "column(1) = 10  And column(2) = 20  And column(3) = 30 ");
  b->addOnce(0L, 0L);
  EXPECT_EQ(b->isSorted(), 1);  // adding leaves the flag

  QorTuplePathBuffer other(env);
  other.getImpl()->addOnce(1L, 11L);
  other.getImpl()->addOnce(9L, 99L);
  b->import(other.getImpl(), -1);
  EXPECT_EQ(buf.getSize(), 5);
  EXPECT_EQ(static_cast<long>(b->contains(1L)->getCell().value), 11);
  b->import(other.getImpl(), 2);
  EXPECT_EQ(buf.getSize(), 7);
  long idx[2] = {2, 9};
  EXPECT_NE(b->contains(2, idx), nullptr);

  QorTupleI* loose = new (e()) QorTupleI(e(), set, -1);
  try {
    b->import(0L, loose);
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "The tuple doesn't exist. Maybe a commit is missing.");
  }
  delete loose;
  other.end();
  buf.end();
}

TEST_F(TupleCellArrayTest, TupleBuffersCommitAndWriteBack) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("id");
  sc->addNumColumn("w");
  sc->setKeyProperty("id");
  auto* set = new (e()) QorTupleSetI(e(), sc);
  sets.push_back(set);
  QorTupleBuffer buf(new (e()) QorTupleBufferI(e(), set, -1L));
  buf.setIntValue("id", 4);
  buf.setNumValue("w", 1.5);
  EXPECT_EQ(buf.commit(), 0);
  EXPECT_EQ(buf.getIndex(), 0);
  EXPECT_EQ(set->getSize(), 1);
  // Bound to its row: a write-back changes the row and keeps the binding.
  buf.setNumValue("w", 2.5);
  EXPECT_EQ(buf.commit(), 0);
  EXPECT_EQ(set->getSize(), 1);
  EXPECT_EQ(set->getOrMakeSharedTupleCells(0L).getNumValue(1), 2.5);
  // A buffer read from a committed tuple carries its values.
  QorTupleBufferI* copy = new (e()) QorTupleBufferI(e(), set, 0L);
  EXPECT_EQ(copy->getIntValue(0L), 4);
  EXPECT_EQ(copy->getNumValue(1L), 2.5);
  EXPECT_TRUE(set->isIn(QorTupleBuffer(copy)));
  QorTupleI* found = set->find(QorTupleBuffer(copy));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getIndex(), 0);
  // A new buffer with an existing key and other values.
  QorTupleBuffer dup(new (e()) QorTupleBufferI(e(), set, -1L));
  dup.setIntValue(0L, 4);
  dup.setNumValue(1L, 9.0);
  EXPECT_THROW(dup.commit(), QorTupleCollection::DuplicatedKey);
  EXPECT_EQ(set->getSize(), 1);
  // A partial buffer cannot be committed as a new tuple.
  QorTupleBuffer partial(new (e()) QorTupleBufferI(e(), set, -1L));
  partial.setIntValue(0L, 5);
  EXPECT_THROW(partial.commit(), QorWrongUsage);
  // Tuples registered with the set go with it.
  EXPECT_GE(set->getRegisteredTupleCount(), 4);
}

TEST_F(TupleCellArrayTest, TupleHandleReadersCheckTheSchema) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("i");
  sc->addNumColumn("f");
  sc->addSymbolColumn("s");
  auto* set = new (e()) QorTupleSetI(e(), sc);
  sets.push_back(set);
  QorTupleCellArray c = make(3);
  c.setIntValue(0, 1);
  c.setNumValue(1, 2.5);
  c.setSymbolValue(2, e()->makeSymbol("a"));
  set->commit(c);
  QorTuple t(new (e()) QorTupleI(e(), set, 0L));
  EXPECT_EQ(t.getIntValue(0L), 1);
  EXPECT_EQ(t.getNumValue(1L), 2.5);
  EXPECT_STREQ(t.getStringValue(2L), "a");
  EXPECT_EQ(t.getIntValue("i"), 1);
  EXPECT_EQ(t.getIntValue(path({0})), 1);
  struct Bad {
    std::function<void()> call;
    const char* text;
  };
  const std::vector<Bad> bad = {
      {[&] { t.getNumValue(0L); }, "Column is not float"},
      {[&] { t.getIntValue(1L); }, "Column is not int"},
      {[&] { t.getIntValue(-1L); }, "can not get negative column of tupleSet"},
      {[&] { t.getIntValue(path({1})); }, "Column is not Int"},
      {[&] { t.getIntValue("nothere"); }, "can not get negative column of tupleSet"},
      {[&] { QorTuple().getIntValue(0L); }, "Using empty tuple handle"},
  };
  for (const Bad& b : bad) {
    try {
      b.call();
      ADD_FAILURE() << b.text;
    } catch (const QorException& x) {
      EXPECT_EQ(message(x), b.text);
    }
  }
  EXPECT_THROW(t.setIndex(-2), QorWrongUsage);
  t.setIndex(-1);
  EXPECT_THROW(t.getIntValue(path({0})), QorWrongUsage);  // "Tuple not found"
  t.setIndex(0);
  std::ostringstream os;
  t.display(os);
  EXPECT_EQ(os.str(), "{int:1 num:2.5 any:a }\n");
}

TEST_F(TupleCellArrayTest, TupleHashAndComparison) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("i");
  sc->addNumColumn("f");
  auto* coll = new (e()) QorTupleCollectionI(e(), sc, 0);
  sets.push_back(coll);
  QorTupleCellArray c = make(2);
  c.setIntValue(0, 1);
  c.setNumValue(1, 2.7);
  coll->commit(c);
  coll->commit(c);
  c.setIntValue(0, -5);
  c.setNumValue(1, 0.0);
  coll->commit(c);
  QorTupleI* a = new (e()) QorTupleI(e(), coll, 0L);
  QorTupleI* b = new (e()) QorTupleI(e(), coll, 1L);
  QorTupleI* d = new (e()) QorTupleI(e(), coll, 2L);
  EXPECT_EQ(QorTupleHashCodeFunction(QorTuple(a)), 3);
  EXPECT_EQ(QorTupleHashCodeFunction(QorTuple(d)), 5);
  EXPECT_TRUE(QorTupleCompFunction(QorTuple(a), QorTuple(b)));
  EXPECT_FALSE(QorTupleCompFunction(QorTuple(a), QorTuple(d)));
  EXPECT_TRUE(a->equal(b));
  EXPECT_TRUE(a->equal(a));
  EXPECT_FALSE(a->equal(d));
  // Registered tuples are destroyed with their collection.
  EXPECT_EQ(coll->getRegisteredTupleCount(), 3);
  delete b;
  EXPECT_EQ(coll->getRegisteredTupleCount(), 2);
}

}  // namespace

namespace {

TEST_F(TupleCellArrayTest, BuffersOverNestedTuples) {
  QorTupleSchemaI* inner = schema("T");
  inner->addSymbolColumn("x");
  inner->addIntColumn("y");
  QorTupleSchemaI* outer = schema("S");
  outer->addIntColumn("a");
  outer->addTupleColumn(inner, "t");
  auto* ts = new (e()) QorTupleSetI(e(), inner);
  sets.push_back(ts);
  auto* ss = new (e()) QorTupleSetI(e(), outer);
  sets.push_back(ss);
  QorTupleCellArray tc = make(2);
  tc.setSymbolValue(0, e()->makeSymbol("p"));
  tc.setIntValue(1, 8);
  ts->commit(tc);

  // Field by field, in any order.
  QorTupleBufferI* b = new (e()) QorTupleBufferI(e(), ss, -1L);
  b->setIntValue(path({1, 1}), 5L);
  b->setAnyValue(path({1, 0}), static_cast<void*>(e()->makeSymbol("q")));
  b->setIntValue(0L, 1L);
  EXPECT_EQ(b->commit(), 0);
  EXPECT_EQ(text(ss->getOrMakeSharedTupleCells(0L)), "{int:1 any:q int:5 }\n");

  // A committed tuple as the value of the tuple column.
  QorTupleBufferI* c = new (e()) QorTupleBufferI(e(), ss, -1L);
  c->setIntValue(0L, 2L);
  QorTupleI* t = new (e()) QorTupleI(e(), ts, 0L);
  c->setTupleValue(1, t);
  EXPECT_EQ(c->commit(), 1);
  EXPECT_EQ(text(ss->getOrMakeSharedTupleCells(1L)), "{int:2 any:p int:8 }\n");

  // The line of a row names every leaf by its path.
  QorTuplePathBuffer line = ss->makeLine(1);
  EXPECT_EQ(text(line.getImpl()), "column(0) = 2  And column(1.0.) = p  And column(1.1.) = 8 ");
  line.end();
  QorTupleI* nested = QorTuple(new (e()) QorTupleI(e(), ss, 1L)).makeTupleValue(1).getImpl();
  EXPECT_EQ(nested->getCollection(), ss->getTupleColumn(1));
  EXPECT_EQ(nested->getIntValue(1L), 8);
}

}  // namespace

namespace {

TEST_F(TupleCellArrayTest, SetValuedFieldsOfTuples) {
  QorTupleSchemaI* sc = schema();
  sc->addIntColumn("k");
  sc->addIntCollectionColumn("is");
  sc->addAnyCollectionColumn("ss");
  auto* set = new (e()) QorTupleSetI(e(), sc);
  sets.push_back(set);
  QorIntArray iv(env, 0);
  iv.add(3);
  iv.add(1);
  auto* ints = new (e()) QorIntSetI(e(), iv, true);
  sets.push_back(ints);
  QorAnyArray av(env, 0);
  av.add(e()->makeSymbol("a"));
  auto* syms = new (e()) QorAnySetI(e(), av, true);
  sets.push_back(syms);
  iv.end();
  av.end();
  QorTupleCellArray c = make(3);
  c.setIntValue(0, 1);
  c.setAnyValue(1, ints);
  c.setAnyValue(2, syms);
  set->commit(c);
  QorTuple t(new (e()) QorTupleI(e(), set, 0L));
  EXPECT_EQ(t.getIntCollectionValue(1), ints);
  EXPECT_EQ(t.getIntSetValue(1), ints);
  EXPECT_FALSE(syms->isSymbolSet());
  EXPECT_EQ(t.getSymbolSetValue(2), syms);
  EXPECT_TRUE(syms->isSymbolSet());
  try {
    t.getSymbolSetValue(1);
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "QorTuple::getSymbolSetValue QorIntCollection is not SymbolSet");
  }
  try {
    t.getNumCollectionValue(1);
    FAIL();
  } catch (const QorWrongUsage& x) {
    EXPECT_EQ(message(x), "Column is not numCollection");
  }
}

}  // namespace

TEST_F(TupleCellArrayTest, CollectionsAreEqualByItemsAndOrder) {
  auto* ab = new (e()) QorAnySetI(e(), true);
  auto* ba = new (e()) QorAnySetI(e(), true);
  auto* ints = new (e()) QorIntSetI(e(), true);
  auto* nums = new (e()) QorNumSetI(e(), true);
  auto* noInts = new (e()) QorIntSetI(e(), true);
  auto* noSymbols = new (e()) QorAnySetI(e(), true);
  for (QorDataCollectionI* s : std::vector<QorDataCollectionI*>{ab, ba, ints, nums, noInts, noSymbols}) sets.push_back(s);
  QorSymbolI* a = e()->makeSymbol("a");
  QorSymbolI* b = e()->makeSymbol("b");
  ab->add(a);
  ab->add(b);
  ba->add(b);
  ba->add(a);
  ints->add(1L);
  nums->add(1.0);
  using D = QorDiscreteDataCollection;
  EXPECT_TRUE(D(ab) == D(ab));
  EXPECT_FALSE(D(ab) == D(ba));
  EXPECT_FALSE(D(ints) == D(nums));
  EXPECT_FALSE(D(noInts) == D(noSymbols));
  EXPECT_FALSE(D(noInts) == D(ints));
  EXPECT_TRUE(QorAnyCollection(ab) == QorAnyCollection(ab));
  EXPECT_THROW((void)(QorAnyCollection(ab) == QorAnyCollection()), QorEmptyHandleException);
  // Set-valued cells compare their sets the same way.
  EXPECT_FALSE(compareCells(QorTuplePath::MakeAnyCell(ab), QorTuplePath::MakeAnyCell(ba)));
}
