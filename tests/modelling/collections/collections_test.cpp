// Ranges, ordered hashed sets and their iterators.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "modelling/collections/notifier.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/typed_value.h"

namespace {

class Collections : public ::testing::Test {
protected:
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  QorEnv env;
};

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
std::string printOf(F f) {
  try {
    f();
  } catch (QorException& ex) {
    std::ostringstream out;
    ex.print(out);
    return out.str();
  }
  return "<no exception>";
}

std::vector<long> drain(QorIntDataIterator* it) {
  std::vector<long> out;
  for (; it->ok; it->next()) out.push_back(it->current);
  return out;
}

TEST_F(Collections, IntRangePositionsAndBounds) {
  QorIntRange r(e(), 1, 10);
  EXPECT_EQ(10, r.getSize());
  EXPECT_EQ(0, r.getIndex(1L));
  EXPECT_EQ(9, r.getIndex(10L));
  EXPECT_EQ(-1, r.getIndex(11L));
  EXPECT_EQ(10, r.getValue(9));
  EXPECT_EQ("QorIntRangeI::getValue(QorInt index): index is out of bound", messageOf([&] { r.getValue(10); }));
  EXPECT_EQ("QorIntRangeI::getValue(QorInt index): index is negative", messageOf([&] { r.getValue(-1); }));
  // Floats round down before the lookup.
  QorIntRange z(e(), 0, 10);
  EXPECT_EQ(2, z.getIndex(2.7));
  EXPECT_EQ(-1, z.getIndex(-0.5));
  EXPECT_EQ(0, QorIntRange(e(), 5, 4).getSize());
  EXPECT_EQ(-3, QorIntRange(e(), 5, 1).getSize());
  EXPECT_FALSE(QorIntRange(e(), 5, 4).getImpl()->contains(5));
}

TEST_F(Collections, OpenRangesReportTheDomainSize) {
  QorIntRange all(e());
  EXPECT_EQ(QorIntMax, all.getSize());
  EXPECT_EQ(QorIntMax, all.getIndex(0L));
  EXPECT_EQ("overflow occurred in substraction", messageOf([&] { all.getIndex(1L); }));
  EXPECT_EQ(QorIntMax, QorIntRange(e(), 0, QorIntMax).getSize());
}

TEST_F(Collections, RangeNavigation) {
  QorIntRange r(e(), 1, 10);
  EXPECT_EQ(1, r.getNextC(10, 1));
  EXPECT_EQ(10, r.getPreviousC(1, 1));
  EXPECT_EQ(8, r.getNextC(3, 25));
  EXPECT_EQ(7, r.getPrevious(5, -2));
  EXPECT_THROW(r.getNext(10, 1), QorOperatorNextElementNotFoundException);
  EXPECT_THROW(r.getNext(11, 1), QorCollectionElementNotFoundException);
  try {
    r.getPreviousC(42, 1);
    FAIL();
  } catch (QorOperatorException& ex) {
    EXPECT_STREQ("prevc()", ex.getOperatorName());
    EXPECT_EQ(42, ex.getIntValue());
  }
}

TEST_F(Collections, CrossTypedLookupsAndGetters) {
  QorIntRange r(e(), 1, 3);
  EXPECT_EQ("QorIntCollectionI::getNumValue(QorInt) is not implemented",
            messageOf([&] { r.getImpl()->getNumValue(0); }));
  EXPECT_EQ("QorIntCollectionI::getIndex(QorAny) is not implemented",
            messageOf([&] { r.getImpl()->getIndexOfAny(nullptr); }));
  EXPECT_EQ(1, r.getImpl()->getIntValue(0));
}

TEST_F(Collections, RangeLockingDisplayArrayAndCopy) {
  QorIntRange r(e(), 1, 20);
  r.getImpl()->setLockable(true);
  r.getImpl()->setLockable(true);
  r.getImpl()->setLockable(false);
  EXPECT_THROW(r.getImpl()->setUB(30), QorDataCollection::ImmutableException);
  EXPECT_EQ(20, r.getUB());
  QorIntRange free(e(), 1, 20);
  free.getImpl()->setLB(30);
  EXPECT_EQ(-9, free.getSize());  // not clamped: no member is left
  EXPECT_FALSE(free.getImpl()->contains(25));

  std::ostringstream out;
  out << QorDataCollection(QorIntRange(e(), 1, 10).getImpl());
  EXPECT_EQ("[1 ,10]", out.str());
  std::ostringstream none;
  none << QorDataCollection();
  EXPECT_EQ("", none.str());
  EXPECT_EQ("QorDataCollection: Using empty handle", messageOf([] { QorDataCollection().display(std::cout); }));
  EXPECT_EQ("QorDataCollection::getName", messageOf([] { QorDataCollection().getName(); }));

  QorIntArray a = QorIntRange(e(), 3, 5).getImpl()->getArray();
  ASSERT_EQ(3, a.getSize());
  EXPECT_EQ(3, a[0]);
  EXPECT_EQ(5, a[2]);
  a.end();

  r.getImpl()->setName("R");
  auto* c = static_cast<QorIntRangeI*>(r.getImpl()->copy());
  EXPECT_STREQ("R", c->getName());
  EXPECT_EQ(0, c->getLockCount());
  EXPECT_EQ(1, c->getLB());
  delete c;
}

TEST_F(Collections, EmptyHandles) {
  EXPECT_EQ("QorIntRange: Using empty handle", messageOf([] { QorIntRange().getLB(); }));
  EXPECT_EQ("QorNumRange: Using empty handle", messageOf([] { QorNumRange().getUB(); }));
  EXPECT_EQ("QorDiscreteDataCollection: Using empty handle", messageOf([] { QorDiscreteDataCollection().getSize(); }));
  QorDataCollection h;
  h.end();  // nothing to do
  QorDataCollection r(QorIntRange(e(), 1, 2).getImpl());
  r.end();
  EXPECT_EQ(nullptr, r.getImpl());
  r.end();
}

TEST_F(Collections, IntSetKeepsInsertionOrder) {
  auto* s = new (e()) QorIntSetI(e(), true);
  for (long v : {1, 2, 1}) s->add(v);
  EXPECT_EQ(2, s->getSize());
  EXPECT_EQ(0, s->getIndex(1L));
  EXPECT_EQ(1, s->getIndex(2L));
  EXPECT_EQ(-1, s->getIndex(3L));
  EXPECT_EQ(QorIntMax, QorIntSetI(e(), true).getLB());
  EXPECT_THROW(s->getValue(2), QorIndexOutOfBoundsException);
  EXPECT_EQ(" : first() element does not exist", printOf([&] { QorIntSetI(e(), true).getFirst(); }));
  delete s;
}

TEST_F(Collections, IndexIsBuiltPastThirtyItemsAndGrows) {
  QorIntSetI s(e(), true);
  for (long v = 0; v < 31; ++v) s.add(v);
  EXPECT_EQ(nullptr, s.getHashTable());
  s.add(5);  // present: still builds the index first
  ASSERT_NE(nullptr, s.getHashTable());
  EXPECT_EQ(31, s.getHashTable()->getBucketCount());
  for (long v = 31; v < 1000; ++v) s.add(v * 7);
  for (long v = 31; v < 1000; ++v) ASSERT_EQ(v, s.getIndex(v * 7));
  EXPECT_GE(s.getHashTable()->getBucketCount(), 1000 / 2);

  QorIntSetI plain(e(), false);
  for (long v = 0; v < 100; ++v) plain.add(v);
  EXPECT_EQ(nullptr, plain.getHashTable());
  EXPECT_EQ(99, plain.getIndex(99L));

  QorIntSetI big(e(), true);
  for (long v = 0; v < 64; ++v) big.addWithoutCheck(v);
  big.add(1000);
  EXPECT_EQ(62, big.getHashTable()->getBucketCount());
}

TEST_F(Collections, FloatSetEquality) {
  QorNumSetI s(e(), true);
  s.add(0.0);
  s.add(-0.0);
  EXPECT_EQ(1, s.getSize());
  s.add(NAN);
  s.add(NAN);
  EXPECT_EQ(3, s.getSize());
  EXPECT_FALSE(s.contains(NAN));
  EXPECT_EQ(HUGE_VAL, QorNumSetI(e(), true).getLB());
}

TEST_F(Collections, SetEditing) {
  auto ints = [&](std::initializer_list<long> vs) {
    auto* s = new (e()) QorIntSetI(e(), true);
    for (long v : vs) s->add(v);
    return s;
  };
  auto items = [](const QorIntSetI* s) {
    std::string out;
    for (long i = 0; i < s->getSize(); ++i) out += std::to_string(s->getValue(i)) + " ";
    return out;
  };
  QorIntSetI* a = ints({1, 2, 3});
  a->remove(2L);
  EXPECT_EQ("1 3 ", items(a));
  EXPECT_EQ(1, a->getIndex(3L));
  a->remove(9L);

  QorIntSetI* b = ints({1, 2});
  QorIntSetI* c = ints({3, 1});
  b->add(c);
  EXPECT_EQ("1 2 3 ", items(b));
  QorIntSetI* empty = ints({});
  empty->add(c);
  EXPECT_EQ("3 1 ", items(empty));

  QorIntSetI* d = ints({3, 1, 2});
  QorIntSetI* f = ints({2, 3});
  d->setIntersection(f);
  EXPECT_EQ("3 2 ", items(d));
  d->setIntersection(5L);
  EXPECT_EQ("", items(d));

  QorIntSetI* g = ints({1, 2, 3});
  QorIntSetI* h = ints({2});
  QorIntSetI* diff = g->makeDiff(g, h);
  EXPECT_EQ("1 3 ", items(diff));
  EXPECT_TRUE(g->contains(ints({})));
  EXPECT_FALSE(g->intersects(ints({})));

  QorIntSetI* n = ints({1, 3, 5});
  EXPECT_EQ(5, n->getNext(3, 1));
  EXPECT_THROW(n->getNext(5, 1), QorOperatorNextElementNotFoundException);
  EXPECT_EQ(1, n->getNextC(5, 1));
  EXPECT_EQ(5, n->getPreviousC(1, 1));
  EXPECT_EQ(5, n->getNextC(1, -7));
  EXPECT_THROW(n->getNext(4, 1), QorCollectionElementNotFoundException);

  std::ostringstream out;
  ints({1, 2, 3})->display(out);
  ints({})->display(out);
  EXPECT_EQ("{ 1, 2, 3 }{ }", out.str());

  g->setLockable(true);
  EXPECT_THROW(g->add(7L), QorDataCollection::ImmutableException);
  EXPECT_THROW(g->remove(1L), QorDataCollection::ImmutableException);
  EXPECT_EQ("1 2 3 ", items(g));
  EXPECT_EQ("the Collection unamed collection is referenced by another and is immutable",
            printOf([&] { g->add(8L); }));
  g->setName("S");
  EXPECT_EQ("the Collection  S is referenced by another and is immutable", printOf([&] { g->add(8L); }));
  // Everything is released with the environment.
}

TEST_F(Collections, Conversions) {
  QorNumSetI f(e(), true);
  f.add(1.0);
  f.add(2.0);
  QorIntSetI* i = f.toIntSet();
  EXPECT_EQ(2, i->getSize());
  EXPECT_EQ(2, i->getValue(1));
  QorNumSetI half(e(), true);
  half.add(1.5);
  EXPECT_THROW(half.toIntSet(), QorBadConversion);
  QorIntSetI big(e(), true);
  big.add(9007199254740992L);
  big.add(9007199254740993L);
  EXPECT_EQ(1, big.toNumSet()->getSize());
}

TEST_F(Collections, Exceptions) {
  QorIntSetI s(e(), true);
  s.setName("S");
  EXPECT_EQ("Index out of bounds for S :7", printOf([&] { s.getValue(7); }));
  EXPECT_EQ(" : last() element does not exist", printOf([&] { s.getLast(); }));
}

TEST_F(Collections, Iterators) {
  QorIntSetI s(e(), true);
  for (long v : {5, 1, 9, 3}) s.add(v);
  QorIntDataIterator* it = static_cast<QorIntDataIterator*>(s.iterator(e()->getGeneralAllocator()));
  it->reset(2, 8, false);
  EXPECT_EQ((std::vector<long>{5, 3}), drain(it));
  it->reset(8, 2, false);
  EXPECT_FALSE(it->ok);
  delete it;

  QorIntRange r(e(), 3, 5);
  auto* ri = static_cast<QorIntDataIterator*>(r.getImpl()->iterator(e()->getGeneralAllocator()));
  EXPECT_EQ((std::vector<long>{3, 4, 5}), drain(ri));
  ri->reset(4, 10, false);
  EXPECT_EQ((std::vector<long>{4, 5}), drain(ri));
  ri->reset(false);
  EXPECT_EQ((std::vector<long>{3, 4, 5}), drain(ri));
  delete ri;

  QorIntRange::Iterator window(QorIntRange(e(), 0, 20), 4, 10);
  EXPECT_EQ((std::vector<long>{4, 5, 6, 7, 8, 9, 10}), drain(&window));
  QorIntRange::Iterator none(QorIntRange(e(), 5, 3), -QorIntMax, QorIntMax);
  EXPECT_FALSE(none.ok);
  QorIntRange::Iterator open(QorIntRange(e(), -QorIntMax, 3), -QorIntMax, QorIntMax);
  EXPECT_EQ((std::vector<long>{-QorIntMax}), drain(&open));

  QorDummyIntDataIterator dummy(e()->getGeneralAllocator());
  dummy.reset(0, 10, false);
  EXPECT_FALSE(dummy.ok);

  QorIntDefaultDataIterator empty(e()->getGeneralAllocator(), new (e()) QorIntSetI(e(), true), -QorIntMax, QorIntMax);
  EXPECT_EQ(QorIntMax, empty.recomputeMin());
  EXPECT_EQ(-QorIntMax, empty.recomputeMax());
  QorIntDefaultDataIterator nothing(e()->getGeneralAllocator(), nullptr, -QorIntMax, QorIntMax);
  EXPECT_EQ(-QorIntMax, nothing.recomputeMin());

  QorNumSetI f(e(), true);
  for (double v : {0.5, 1.0, std::nan(""), 2.0}) f.add(v);
  QorNumDefaultDataIterator fi(e()->getGeneralAllocator(), &f);
  fi.reset(1.0, 2.0, false);
  std::vector<double> seen;
  for (; fi.ok; fi.next()) seen.push_back(fi.current);
  EXPECT_EQ((std::vector<double>{1.0, 2.0}), seen);

  QorAnySetI a(e(), true);
  int x, y;
  a.add(&x);
  QorAnyDefaultDataIterator ai(e()->getGeneralAllocator(), &a);
  ai.reset(&x, false);
  EXPECT_TRUE(ai.ok);
  EXPECT_FALSE(ai.next());
  ai.reset(&y, false);
  EXPECT_FALSE(ai.ok);
}

}  // namespace

namespace {

class Counting : public QorDataChangeListenerI {
public:
  Counting(QorEnvI* env, std::string name, std::string* log) : QorDataChangeListenerI(env), _name(name), _log(log) {}
  void change() const override { *_log += _name; }

private:
  std::string _name;
  std::string* _log;
};

TEST(CollectionNotifier, TellsListenersNewestFirst) {
  QorEnv env;
  {
    std::string log;
    QorDataChangeNotifierI notifier(env.getImpl());
    Counting a(env.getImpl(), "A", &log), b(env.getImpl(), "B", &log);
    notifier.registerListener(&a);
    notifier.registerListener(&b);
    notifier.registerListener(&a);
    notifier.change();
    EXPECT_EQ("ABA", log);
    log.clear();
    notifier.unregisterListener(&a);
    notifier.change();
    EXPECT_EQ("B", log);
    notifier.unregisterListener(&b);
  }
  env.end();
}

TEST(CollectionNotifier, SortPropertyCannotBeCloned) {
  QorEnv env;
  {
    QorSortSetPropertyI p(env.getImpl()->getGeneralAllocator(), QorDataCollection::Descending);
    EXPECT_STREQ("SortSet", p.getName());
    EXPECT_THROW(p.makeClone(QorMemoryManager(env.getImpl()->getGeneralAllocator())), QorWrongUsage);
  }
  env.end();
}

}  // namespace

namespace {

TEST(CollectionCells, MapItemsAndTheirPositions) {
  QorEnv env;
  {
    QorEnvI* e = env.getImpl();
    QorIntRange r(e, 3, 5);
    EXPECT_EQ(4, r.getImpl()->getMapItem(1).getInt());
    EXPECT_EQ(2, r.getImpl()->getMapItemIndex(QorObjectBase(5L)));
    EXPECT_THROW(r.getImpl()->getMapItemIndex(QorObjectBase(5.0)), QorWrongUsage);

    QorNumSetI f(e, true);
    f.add(1.5);
    f.add(2.0);
    EXPECT_EQ(1, f.getMapItemIndex(QorObjectBase(2.0)));
    EXPECT_EQ(1.5, f.getMapItem(0).getNum());
    EXPECT_THROW(f.getMapItemIndex(QorObjectBase(2L)), QorWrongUsage);

    QorAnySetI names(e, true);
    names.setItemKind(QorDataCollection::SymbolSet);
    QorSymbolI* a = e->getSymbolTable()->make("a");
    names.add(a);
    EXPECT_EQ(0, names.getMapItemIndex(QorObjectBase(QorObjectBase::Symbol, a)));
    EXPECT_EQ(0, names.getMapItemIndex(QorObjectBase("a")));
    EXPECT_EQ(-1, names.getMapItemIndex(QorObjectBase("zz")));  // the symbol is made, and is absent
    EXPECT_EQ(QorObjectBase::Symbol, names.getMapItem(0).getType());
  }
  env.end();
}

}  // namespace
