// One-dimensional arrays seen as collections: items in the order of the index
// set, checked positions, display ten to a line, copies of their own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/tuples/map_collection.h"
#include "modelling/collections/range.h"
#include "modelling/env/env.h"
#include "modelling/objects/typed_value.h"
#include "tests/modelling/constraints/refusals.h"

namespace {

class MapCollectionTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorIntMap ints(long n) {
    QorIntMap m(env, QorDiscreteDataCollection(new (env.getImpl()) QorIntRangeI(env.getImpl(), 0, n - 1)));
    for (long i = 0; i < n; ++i) m.at(i) = i;
    return m;
  }
  static std::string shown(const QorDataCollectionI* c) {
    std::ostringstream os;
    c->display(os);
    return os.str();
  }
  QorEnv env;
};

TEST_F(MapCollectionTest, ItemsFollowTheIndexSetAndPositionsAreChecked) {
  QorIntMap m = ints(3);
  m.at(1) = 7;
  auto* view = new (env.getImpl()) QorIntMapAsCollectionI(env.getImpl(), m);
  EXPECT_EQ(view->getSize(), 3);
  EXPECT_EQ(view->getValue(1), 7);
  EXPECT_TRUE(view->contains(7L));
  EXPECT_FALSE(view->contains(5L));
  EXPECT_TRUE(view->isMapAsCollection());
  EXPECT_EQ(view->getIndexer(), m.getImpl()->getIndexer());
  EXPECT_EQ(QorCollectionUtil::getMap(QorIntCollection(view)).getImpl(), m.getImpl());
  ExpectRefusals({
      {"negative position", [&] { view->getValue(-1); },
       "QorIntMapAsCollectionI::getValue(QorInt index): index is negative"},
      {"past the end", [&] { view->getValue(3); },
       "QorIntMapAsCollectionI::getValue(QorInt index): index is out of bound"},
  });
}

TEST_F(MapCollectionTest, DisplayPutsTenItemsToALineAndCopiesHaveTheirOwnArray) {
  auto* view = new (env.getImpl()) QorIntMapAsCollectionI(env.getImpl(), ints(12));
  EXPECT_EQ(shown(view), "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9,\n10, 11]");
  view->setName("v");
  auto* copy = static_cast<QorIntMapAsCollectionI*>(view->copy());
  EXPECT_STREQ(copy->getName(), "v");
  view->getMap().at(0) = 42;
  EXPECT_EQ(copy->getValue(0), 0);
  QorEnv other;
  auto* clone = static_cast<QorIntMapAsCollectionI*>(view->makeClone(other.getImpl()));
  EXPECT_EQ(clone->getEnv(), other.getImpl());
  EXPECT_EQ(clone->getValue(0), 42);
  other.end();
}

}  // namespace
