// Arrays of sets: typed stores, shares through the end-collection callback,
// filling with empty sets.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "language/arrays/end_collection.h"
#include "language/arrays/map_handles.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"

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

class Counter : public QorEndCollectionCallbackI {
 public:
  explicit Counter(QorEnvI* env) : QorEndCollectionCallbackI(env) {}
  void shareCollection(const QorRttiEnvObjectI* c) override {
    if (c) ++shares[c];
  }
  void endCollection(const QorRttiEnvObjectI* c) override {
    if (c) --shares[c];
  }
  bool isSharing(const QorRttiEnvObjectI* c) const override { return shares.count(c) && shares.at(c) > 0; }
  bool isSharingSpecial(const QorRttiEnvObjectI*) const override { return false; }
  void addDependency(const QorRttiEnvObjectI*, const QorRttiEnvObjectI*) override {}
  std::map<const QorRttiEnvObjectI*, long> shares;
};

class SetMapsTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  QorMapIndexArray idx(long v) {
    QorMapIndexArray a(e(), 0);
    a.add(QorKalObject(v));
    return a;
  }
  QorEnv env;
};

TEST_F(SetMapsTest, StoresCheckTheItemKind) {
  QorIntRange r(e(), 1, 2);
  QorNumCollectionMap floats(env, r);
  QorIntCollectionMap wrongView(floats.getImpl());
  auto* ints = new (e()) QorIntSetI(e());
  EXPECT_EQ(messageOf([&] { wrongView.setAt(idx(1), QorIntCollection(ints)); }),
            "ASSERT FAILED: Map Item is not a collection of int.");
  QorAnyCollectionMap anyView(floats.getImpl());
  EXPECT_EQ(messageOf([&] { anyView.setAt(idx(1), QorAnyCollection()); }),
            "ASSERT FAILED: Map Item is not a collection of any.");
  QorIntCollectionMap intSets(env, r);
  QorNumCollectionMap numView(intSets.getImpl());
  EXPECT_EQ(messageOf([&] { numView.setAt(idx(1), QorNumCollection()); }),
            "ASSERT FAILED: Map Item is not a collection of num.");
  EXPECT_EQ(messageOf([&] { QorIntCollectionMap().setAt(idx(1), QorIntCollection(ints)); }),
            "ASSERT FAILED: Empty Handle in QorMap::getAt");
  QorIntIndex i(env, "i");
  QorMapIndexArray open(e(), 0);
  open.add(QorKalObject(i));
  EXPECT_EQ(messageOf([&] { QorIntCollectionMap(numView.getImpl()).setAt(open, QorIntCollection(ints)); }),
            "ASSERT FAILED: QorMap::getAt does not accept non constant indices.");
  EXPECT_EQ(messageOf([&] { QorIntCollectionMap().setAtAbsoluteIndex(0, QorIntCollection(ints)); }),
            "ASSERT FAILED: Empty Handle in QorMap::eltAtAbsoluteIndex");
  EXPECT_THROW(QorIntCollectionMap(numView.getImpl()).setAtAbsoluteIndex(2, QorIntCollection(ints)),
               QorMapOutOfBoundException);
  delete floats.getImpl();
  delete numView.getImpl();
  delete ints;
}

TEST_F(SetMapsTest, StoresWithoutCallbackEndTheReplacedSet) {
  QorIntRange r(e(), 1, 2);
  QorIntCollectionMap m(env, r);
  auto* a = new (e()) QorIntSetI(e());
  a->add(1);
  m.setAt(idx(1), QorIntCollection(a));
  // Storing the set the slot holds keeps it alive.
  m.setAt(idx(1), QorIntCollection(a));
  m.setAtAbsoluteIndex(0, QorIntCollection(a));
  EXPECT_EQ(m.at(1).getImpl(), a);
  EXPECT_EQ(a->getSize(), 1);
  long before = e()->getMemoryUsage();
  auto* b = new (e()) QorIntSetI(e());
  m.setAtAbsoluteIndex(0, QorIntCollection(b));
  EXPECT_EQ(m.at(1).getImpl(), b);
  EXPECT_LT(e()->getMemoryUsage(), before + (long)sizeof(QorIntSetI));  // the first set is gone
  QorIntCollection(b).end();
  delete m.getImpl();
}

TEST_F(SetMapsTest, StoresWithCallbackMoveShares) {
  auto* cb = new (e()) Counter(e());
  QorEndCollectionCallbackI::Register(e(), cb);
  QorIntRange r(e(), 1, 2);
  QorIntCollectionMap m(env, r);
  auto* a = new (e()) QorIntSetI(e());
  auto* b = new (e()) QorIntSetI(e());
  m.setAt(idx(1), QorIntCollection(a));
  EXPECT_EQ(cb->shares[a], 1);
  m.setAt(idx(1), QorIntCollection(b));
  EXPECT_EQ(cb->shares[a], 0);
  EXPECT_EQ(cb->shares[b], 1);
  m.setAtAbsoluteIndex(1, QorIntCollection(a));
  m.setAtAbsoluteIndex(1, QorIntCollection(a));
  EXPECT_EQ(cb->shares[a], 1);
  delete m.getImpl();
  EXPECT_EQ(cb->shares[a], 0);
  EXPECT_EQ(cb->shares[b], 0);
  QorEndCollectionCallbackI::Unregister(e(), cb);
  delete a;
  delete b;
}

TEST_F(SetMapsTest, InitCollectionsFillsEverySlot) {
  auto* cb = new (e()) Counter(e());
  QorEndCollectionCallbackI::Register(e(), cb);
  QorIntRange r(e(), 1, 2), c(e(), 1, 3);
  QorDiscreteDataCollectionArray dims(env, 0);
  dims.add(r);
  dims.add(c);
  QorIntSetMap ints(env, dims);
  ints.initCollections(QorDataCollection::Unsorted);
  QorSymbolSetMap syms(env, r);
  syms.initCollections();
  QorNumSetMap nums(env, c);
  nums.initCollections(QorDataCollection::Unsorted);

  std::set<const void*> seen;
  QorIntSetMap::Iterator it(ints);
  long n = 0;
  for (; it.ok(); ++it, ++n) {
    QorIntCollection set = *it;
    ASSERT_NE(set.getImpl(), nullptr);
    EXPECT_TRUE(set.isIntSet());
    EXPECT_EQ(set.getSize(), 0);
    EXPECT_EQ(cb->shares[set.getImpl()], 1);
    seen.insert(set.getImpl());
  }
  EXPECT_EQ(n, 6);
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_TRUE(syms.at(1).isSymbolSet());
  EXPECT_NE(syms.at(1).getImpl(), syms.at(2).getImpl());
  EXPECT_TRUE(nums.at(3).isNumSet());
  EXPECT_EQ(messageOf([&] { QorIntSetMap().initCollections(QorDataCollection::Unsorted); }),
            "ASSERT FAILED: Empty Handle in QorMap::getEnv");
  QorEndCollectionCallbackI::Unregister(e(), cb);
}

}  // namespace
