// Arrays seen as collections: order and duplicates kept, lookups by scan,
// positions checked, display ten to a line, copies over arrays of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "modelling/collections/array_collection.h"
#include "modelling/env/env.h"
#include "modelling/objects/typed_value.h"

namespace {

class ArrayCollectionTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorIntArray ints(std::initializer_list<long> values) {
    QorIntArray a(env, 0);
    for (long v : values) a.add(v);
    return a;
  }
  static std::string shown(const QorDataCollectionI* c) {
    std::ostringstream os;
    c->display(os);
    return os.str();
  }
  QorEnv env;
};

TEST_F(ArrayCollectionTest, LookupsScanTheArrayAndFollowItsChanges) {
  QorIntArray a = ints({7, 3, 7});
  QorIntArrayAsCollectionI view(env.getImpl(), a);
  EXPECT_EQ(view.getSize(), 3);
  EXPECT_EQ(view.getIndex(7L), 0);
  EXPECT_EQ(view.getIndex(5L), -1);
  EXPECT_TRUE(view.contains(3L));
  EXPECT_EQ(view.getDataType(), QorDataCollection::IntArrayCollection);
  EXPECT_THROW(view.getValue(3), QorIndexOutOfBoundsException);
  EXPECT_THROW(view.getMapItem(-1), QorIndexOutOfBoundsException);
  a.add(9);
  EXPECT_EQ(view.getSize(), 4);
  EXPECT_EQ(view.getValue(3), 9);
  EXPECT_EQ(view.getArray().getImpl(), a.getImpl());
}

TEST_F(ArrayCollectionTest, DisplayPutsTenItemsToALine) {
  QorIntArray a(env, 0);
  for (long v = 1; v <= 12; ++v) a.add(v);
  EXPECT_EQ(shown(new (env.getImpl()) QorIntArrayAsCollectionI(env.getImpl(), a)),
            "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10,\n11, 12]");
  EXPECT_EQ(shown(new (env.getImpl()) QorIntArrayAsCollectionI(env.getImpl(), ints({}))), "[]");
  QorAnyArray items(env, 0);
  items.add(nullptr);
  EXPECT_EQ(shown(new (env.getImpl()) QorAnyArrayAsCollectionI(env.getImpl(), items)), "");
}

TEST_F(ArrayCollectionTest, CopiesAndClonesHaveArraysOfTheirOwn) {
  QorIntArray a = ints({1, 2});
  auto* view = new (env.getImpl()) QorIntArrayAsCollectionI(env.getImpl(), a);
  view->setName("v");
  auto* copy = static_cast<QorIntArrayAsCollectionI*>(view->copy());
  EXPECT_STREQ(copy->getName(), "v");
  EXPECT_NE(copy->getArray().getImpl(), a.getImpl());
  a[0] = 5;
  EXPECT_EQ(copy->getValue(0), 1);
  QorEnv other;
  auto* clone = static_cast<QorIntArrayAsCollectionI*>(view->makeClone(other.getImpl()));
  EXPECT_EQ(clone->getEnv(), other.getImpl());
  EXPECT_EQ(clone->getValue(0), 5);
  EXPECT_EQ(clone->getSize(), 2);
  other.end();
}

TEST_F(ArrayCollectionTest, FloatsCompareExactly) {
  QorNumArray zero(env, 0);
  zero.add(0.0);
  QorNumArrayAsCollectionI view(env.getImpl(), zero);
  EXPECT_TRUE(view.contains(-0.0));
  EXPECT_EQ(view.getIndex(-0.0), 0);
  QorNumArray nan(env, 0);
  nan.add(std::nan(""));
  EXPECT_FALSE(QorNumArrayAsCollectionI(env.getImpl(), nan).contains(std::nan("")));
}

}  // namespace
