#include "language/tuples/column.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

namespace {

std::vector<long> vec(const QorIntArray& a) {
  std::vector<long> v;
  for (long i = 0; i < a.getSize(); ++i) v.push_back(a[i]);
  return v;
}

class ColumnTest : public ::testing::Test {
 protected:
  QorEnv env;
  void TearDown() override { env.end(); }
  QorEnvI* e() { return env.getImpl(); }
  QorIntDataColumnI* ints(std::vector<long> v, bool indexed = false) {
    QorIntDataColumnI* c = new (e()) QorIntDataColumnI(e(), 0);
    if (indexed) c->enableSelectIndex();
    for (long x : v) c->add(x);
    return c;
  }
  std::vector<long> found(QorIntDataColumnI* c, long v, long expectNew = 0) {
    long isNew = -1;
    QorIntArray rows = c->find(v, isNew);
    EXPECT_EQ(isNew, expectNew);
    EXPECT_NE(rows.getImpl(), nullptr) << "no list for " << v;
    std::vector<long> out = vec(rows);
    if (isNew) rows.end();
    return out;
  }
  std::vector<long> values(QorIntDataColumnI* c) { return vec(c->getArray()); }
};

TEST_F(ColumnTest, NewColumnsHoldDefaults) {
  QorIntDataColumnI* i = new (e()) QorIntDataColumnI(e(), 3);
  EXPECT_EQ(values(i), (std::vector<long>{0, 0, 0}));
  EXPECT_EQ(i->getDefaultValue(), 0);
  EXPECT_EQ(i->getDataType(), 7);
  EXPECT_STREQ(i->getRttiTypeName(), "QorIntDataColumnI");
  QorAnyDataColumnI* s = new (e()) QorAnyDataColumnI(e(), 2);
  QorSymbolI* blank = e()->makeSymbol("");
  EXPECT_EQ(s->getValue(0), blank);
  EXPECT_EQ(s->getValue(1), blank);
  EXPECT_EQ(s->getDefaultValue(), blank);
  EXPECT_EQ(s->getDataType(), 9);
  QorAnyDataColumnI* s0 = new (e()) QorAnyDataColumnI(e(), 0);
  EXPECT_EQ(s0->getDefaultValue(), nullptr);
  QorNumDataColumnI* n = new (e()) QorNumDataColumnI(e(), 1);
  EXPECT_EQ(n->getValue(0), 0.0);
  EXPECT_EQ(n->getDataType(), 8);
  EXPECT_THROW(n->getValue(1), QorIndexOutOfBoundsException);
  EXPECT_THROW(n->getValue(-1), QorIndexOutOfBoundsException);
  delete i;
  delete s;
  delete s0;
  delete n;
}

TEST_F(ColumnTest, LookupsWithoutIndex) {
  QorIntDataColumnI* empty = ints({});
  EXPECT_EQ(empty->getIndex(5L), -1);
  EXPECT_EQ(empty->makeIndexArray(5).getImpl(), nullptr);
  long isNew = -1;
  EXPECT_EQ(empty->find(5, isNew).getImpl(), nullptr);
  EXPECT_EQ(isNew, 0);
  QorIntDataColumnI* c = ints({5, 7, 5});
  EXPECT_EQ(c->getIndex(7L), 1);
  EXPECT_TRUE(c->contains(5L));
  EXPECT_EQ(found(c, 5, 1), (std::vector<long>{0, 2}));
  QorIntArray ge = c->findGe(6, isNew);
  EXPECT_EQ(vec(ge), std::vector<long>{1});
  EXPECT_EQ(isNew, 1);
  ge.end();
  EXPECT_EQ(c->findLe(4, isNew).getImpl(), nullptr);
  EXPECT_EQ(isNew, 0);
  delete empty;
  delete c;
}

TEST_F(ColumnTest, EnabledIndexOnEmptyColumnIsNotBuilt) {
  QorIntDataColumnI* c = ints({}, true);
  long isNew = -1;
  EXPECT_EQ(c->find(1, isNew).getImpl(), nullptr);
  EXPECT_EQ(isNew, 0);
  EXPECT_EQ(c->getSelectIndex()->getCount(), 0);
  delete c;
}

TEST_F(ColumnTest, IndexFollowsSetValue) {
  QorIntDataColumnI* c = ints({5, 7, 5}, true);
  EXPECT_EQ(found(c, 5), (std::vector<long>{0, 2}));
  c->setValue(0, 7);
  EXPECT_EQ(found(c, 5), std::vector<long>{2});
  EXPECT_EQ(found(c, 7), (std::vector<long>{1, 0}));
  c->setValue(2, 7);
  EXPECT_EQ(found(c, 5), std::vector<long>{});  // an empty list, not a null one
  c->createSelectIndexes();
  EXPECT_EQ(found(c, 7), (std::vector<long>{0, 1, 2}));
  delete c;
}

TEST_F(ColumnTest, IndexFollowsRemoveAndDiscard) {
  QorIntDataColumnI* c = ints({5, 7, 5}, true);
  found(c, 5);
  c->remove(0);
  EXPECT_EQ(values(c), (std::vector<long>{7, 5}));
  EXPECT_EQ(found(c, 5), std::vector<long>{1});
  EXPECT_EQ(found(c, 7), std::vector<long>{0});
  delete c;
  for (bool indexed : {false, true}) {
    QorIntDataColumnI* d = ints({5, 7, 5, 5}, indexed);
    if (indexed) found(d, 7);
    d->discard(5);
    EXPECT_EQ(values(d), std::vector<long>{7});
    if (indexed) EXPECT_EQ(found(d, 7), std::vector<long>{0});
    delete d;
  }
  QorAnyDataColumnI* s = new (e()) QorAnyDataColumnI(e(), 0);
  QorSymbolI* a = e()->makeSymbol("a");
  QorSymbolI* b = e()->makeSymbol("b");
  for (QorSymbolI* x : {a, b, a, a}) s->add(x);
  s->enableSelectIndexes();
  s->discard(a);
  ASSERT_EQ(s->getSize(), 1);
  EXPECT_EQ(s->getValue(0), b);
  long isNew = -1;
  EXPECT_EQ(vec(s->find(b, isNew)), std::vector<long>{0});
  delete s;
}

TEST_F(ColumnTest, FloatKeysZeroAndNaN) {
  QorNumDataColumnI* c = new (e()) QorNumDataColumnI(e(), 0);
  c->enableSelectIndex();
  c->add(0.0);
  c->add(-0.0);
  c->add(NAN);
  long isNew = -1;
  EXPECT_EQ(vec(c->find(0.0, isNew)), (std::vector<long>{0, 1}));
  EXPECT_EQ(c->find(NAN, isNew).getImpl(), nullptr);
  EXPECT_EQ(c->getIndex(static_cast<QorNum>(NAN)), -1);
  QorIntArray ge = c->findGe(-1.0, isNew);
  EXPECT_EQ(vec(ge), (std::vector<long>{0, 1}));
  ge.end();
  c->setValue(0, 3.0);
  EXPECT_EQ(c->getIntValue(0), 3);
  c->setValue(0, 3.5);
  try {
    c->getIntValue(0);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "QorNumDataColumnI::getIntValue: num is not integer");
  }
  delete c;
}

TEST_F(ColumnTest, Bounds) {
  QorIntDataColumnI* empty = ints({});
  EXPECT_EQ(empty->getLB(), 9007199254740991L);
  EXPECT_EQ(empty->getUB(), -9007199254740991L);
  QorIntDataColumnI* c = ints({4, -2, 9}, true);
  EXPECT_EQ(c->getLB(), -2);
  EXPECT_EQ(c->getUB(), 9);
  c->setValue(1, 3);
  EXPECT_EQ(c->getLB(), -2);  // the entry stays, with an empty list
  QorIntDataColumnI* plain = ints({4, -2, 9});
  EXPECT_EQ(plain->getLB(), -2);
  EXPECT_EQ(plain->getUB(), 9);
  delete empty;
  delete c;
  delete plain;
}

TEST_F(ColumnTest, Display) {
  auto shown = [](QorDataCollectionI* c) {
    std::ostringstream os;
    c->display(os);
    return os.str();
  };
  QorIntDataColumnI* empty = ints({});
  EXPECT_EQ(shown(empty), "[]");
  QorIntDataColumnI* c = ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(shown(c), "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10,\n11, 12]");
  delete empty;
  delete c;
}

TEST_F(ColumnTest, AddColumnToItself) {
  QorIntDataColumnI* c = ints({1, 2});
  c->add(c);
  EXPECT_EQ(values(c), (std::vector<long>{1, 2, 1, 2}));
  c->add(static_cast<QorIntDataColumnI*>(nullptr));
  EXPECT_EQ(c->getSize(), 4);
  delete c;
}

TEST_F(ColumnTest, DefaultValueChange) {
  QorIntDataColumnI* c = ints({0, 4, 0}, true);
  found(c, 4);
  c->setDefaultValue(9);
  EXPECT_EQ(values(c), (std::vector<long>{9, 4, 9}));
  EXPECT_EQ(c->getDefaultValue(), 9);
  EXPECT_EQ(found(c, 9), (std::vector<long>{0, 2}));
  long isNew = -1;
  EXPECT_EQ(c->find(0, isNew).getImpl(), nullptr);
  c->setDefaultValue(9);
  EXPECT_EQ(values(c), (std::vector<long>{9, 4, 9}));
  QorIntDataColumnI* plain = ints({0, 4, 0});
  plain->setDefaultValue(4);  // joins the rows already holding 4
  EXPECT_EQ(values(plain), (std::vector<long>{4, 4, 4}));
  plain->fillWithDefaultValue(1);
  EXPECT_EQ(values(plain), (std::vector<long>{1, 1, 1}));
  delete c;
  delete plain;
}

TEST_F(ColumnTest, CopiesAndClones) {
  QorNumDataColumnI* n = new (e()) QorNumDataColumnI(e(), QorNumArray(QorEnv(e()), 0), 2.5);
  n->add(1.5);
  n->setName("f");
  auto* nc = static_cast<QorNumDataColumnI*>(n->copy());
  EXPECT_EQ(nc->getDefaultValue(), 0.0);
  EXPECT_EQ(nc->getValue(0), 1.5);
  EXPECT_STREQ(nc->getName(), "f");
  QorIntDataColumnI* c = ints({3, 3, 4}, true);
  found(c, 3);
  c->setDefaultValue(3);
  auto* cc = static_cast<QorIntDataColumnI*>(c->copy());
  EXPECT_EQ(cc->getDefaultValue(), 3);
  ASSERT_NE(cc->getSelectIndex(), nullptr);
  EXPECT_EQ(cc->getSelectIndex()->getCount(), 2);
  EXPECT_EQ(found(cc, 4), std::vector<long>{2});
  cc->setValue(0, 4);
  EXPECT_EQ(found(c, 4), std::vector<long>{2});  // the source's lists are its own
  try {
    c->makeClone(e());
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "cloning with defaultValue !!!");
  }
  QorEnv other;
  QorIntDataColumnI* z = ints({8});
  auto* zc = static_cast<QorIntDataColumnI*>(z->makeClone(other.getImpl()));
  EXPECT_EQ(zc->getEnv(), other.getImpl());
  EXPECT_EQ(zc->getValue(0), 8);
  delete zc;
  other.end();
  delete z;
  delete n;
  delete nc;
  delete c;
  delete cc;
}

TEST_F(ColumnTest, LockedColumn) {
  QorIntDataColumnI* c = ints({1, 2});
  c->setLockable(true);
  try {
    c->clear();
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "Can not clear this column as it is referenced by a tier.");
  }
  EXPECT_EQ(c->getSize(), 2);
  c->add(3);
  EXPECT_EQ(c->getSize(), 3);
  EXPECT_THROW(c->setValue(0, 5), QorDataCollection::ImmutableException);
  EXPECT_THROW(c->remove(0), QorDataCollection::ImmutableException);
  EXPECT_THROW(c->discard(1), QorDataCollection::ImmutableException);
  EXPECT_THROW(c->setDefaultValue(4), QorDataCollection::ImmutableException);
  EXPECT_THROW(c->empty(), QorDataCollection::ImmutableException);
  EXPECT_EQ(values(c), (std::vector<long>{1, 2, 3}));
  QorNumDataColumnI* n = new (e()) QorNumDataColumnI(e(), 1);
  n->setLockable(true);
  try {
    n->setValue(0, 1.0);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "The Collection is referenced by another and is immutable");
  }
  c->setLockable(false);
  c->clear();
  EXPECT_EQ(c->getSize(), 0);
  delete c;
  delete n;
}

// ---------------------------------------------------------------- references

TEST_F(ColumnTest, ReferenceBinding) {
  QorIntSetI* set = new (e()) QorIntSetI(e());
  set->add(1);
  set->add(2);
  QorIntSetI* other = new (e()) QorIntSetI(e());
  QorIntDataColumnI* c = ints({1});
  c->setReference(set);
  c->setReference(set);
  EXPECT_EQ(set->getLockCount(), 1);
  EXPECT_TRUE(c->hasReference());
  try {
    c->setReference(other);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "reference is already set");
  }
  EXPECT_EQ(c->getReference(), set);
  EXPECT_EQ(other->getLockCount(), 0);
  EXPECT_THROW(c->add(3), QorIntDataColumnI::UnknownReference);
  EXPECT_EQ(c->getSize(), 1);
  c->add(2);
  EXPECT_THROW(c->setValue(0, 9), QorIntDataColumnI::UnknownReference);
  EXPECT_EQ(values(c), (std::vector<long>{1, 2}));
  delete c;
  EXPECT_EQ(set->getLockCount(), 1);  // the column never unlocks it
  set->setLockable(false);
  delete set;
  delete other;
}

TEST_F(ColumnTest, UnknownReferenceMessage) {
  QorIntSetI* set = new (e()) QorIntSetI(e());
  set->add(1);
  QorIntDataColumnI* c = ints({});
  struct Case {
    const char* column;
    const char* set;
    const char* text;
  } cases[] = {
      {"c", "S", "Unknown reference, column: \"c\" value: \"3\" not in \"S\""},
      {nullptr, "S", "Unknown reference, column:  value: \"3\" not in \"S\""},
      {"c", nullptr, "Unknown reference, column: \"c\" value: \"3\""},
  };
  for (const Case& k : cases) {
    c->setName(k.column);
    set->setName(k.set);
    QorIntDataColumnI::UnknownReference ex(c, set, 3);
    std::ostringstream os;
    ex.print(os);
    EXPECT_EQ(os.str(), k.text);
    const char* m = ex.getMessage();
    EXPECT_STREQ(m, k.text);
    delete[] m;
  }
  QorNumDataColumnI::UnknownReference fx(nullptr, nullptr, 2.5);
  std::ostringstream os;
  fx.print(os);
  EXPECT_EQ(os.str(), "Unknown reference, column:  value: \"2.5\"");
  delete c;
  delete set;
}

TEST_F(ColumnTest, CheckReferences) {
  QorIntDataColumnI* c = ints({1, 2, 9});
  c->checkReferences();  // no reference: nothing to test
  QorIntSetI* set = new (e()) QorIntSetI(e());
  set->add(1);
  set->add(2);
  c->setReference(set);
  try {
    c->checkReferences();
    FAIL();
  } catch (const QorIntDataColumnI::UnknownReference& ex) {
    EXPECT_EQ(ex.value, 9);
    EXPECT_EQ(ex.column, c);
    EXPECT_EQ(ex.reference, set);
  }
  QorIntDataColumnI* none = ints({});
  none->setReference(set);
  none->checkReferences();
  delete c;
  delete none;
  set->setLockable(false);
  set->setLockable(false);
  delete set;
}

TEST_F(ColumnTest, SymbolColumnReference) {
  QorAnySetI* set = new (e()) QorAnySetI(e());
  QorSymbolI* a = e()->makeSymbol("a");
  set->add(static_cast<QorAny>(a));
  QorAnyDataColumnI* c = new (e()) QorAnyDataColumnI(e(), 0);
  c->setReference(set);
  c->add(a);
  QorSymbolI* b = e()->makeSymbol("b");
  EXPECT_THROW(c->add(b), QorAnyDataColumnI::UnknownReference);
  EXPECT_THROW(c->setValue(0, b), QorAnyDataColumnI::UnknownReference);
  EXPECT_EQ(c->getSize(), 1);
  c->checkReferences();
  delete c;
  set->setLockable(false);
  delete set;
}

}  // namespace
