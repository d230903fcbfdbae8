// Collection kinds, collection equality and the sorts of collection arrays.
#include <gtest/gtest.h>

#include "modelling/collections/collection_helper.h"
#include "modelling/env/env.h"

namespace {

class CollectionHelperTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  QorIntSet ints(std::initializer_list<long> values) {
    QorIntSet s(e(), 1);
    for (long v : values) s.getImpl()->add(v);
    return s;
  }
  QorEnv env;
};

TEST_F(CollectionHelperTest, ConcreteHandlesShareTheImplementation) {
  QorIntRange r(e(), 1, 3);
  QorIntSet s = ints({2, 1});
  EXPECT_EQ(QorCollectionHelper::asIntRange(r).getImpl(), r.getImpl());
  EXPECT_EQ(QorCollectionHelper::asIntSet(s).getImpl(), s.getImpl());
  for (auto wrong : {+[](QorDiscreteDataCollection c) { QorCollectionHelper::asIntSet(c); },
                     +[](QorDiscreteDataCollection c) { QorCollectionHelper::asNumSet(c); },
                     +[](QorDiscreteDataCollection c) { QorCollectionHelper::asAnySet(c); }}) {
    try {
      wrong(r);
      ADD_FAILURE() << "no exception";
    } catch (QorWrongUsage& ex) {
      EXPECT_STREQ(ex.getMessage(), "Collection is not of the correct type");
    }
  }
  EXPECT_THROW(QorCollectionHelper::asIntRange(s), QorWrongUsage);
}

TEST_F(CollectionHelperTest, EqualityByOrderAndRangesByBounds) {
  QorIntRange r(e(), 1, 3);
  struct Case {
    std::initializer_list<long> a, b;
    bool equal;
  };
  for (const Case& c : {Case{{1, 2}, {1, 2}, true}, Case{{1, 2}, {2, 1}, false}, Case{{1}, {1, 2}, false},
                        Case{{}, {}, true}}) {
    EXPECT_EQ(ints(c.a) == ints(c.b), c.equal);
  }
  EXPECT_TRUE(r == r);
  EXPECT_TRUE(r == ints({3, 1, 2}));
  EXPECT_FALSE(r == ints({1, 2, 4}));
  EXPECT_FALSE(r == ints({1, 2}));
}

TEST_F(CollectionHelperTest, SortsCarryTheirCompanion) {
  QorIntArray values(env, 0);
  QorIntArray rows(env, 0);
  long data[] = {5, 3, 9, 3, 1, 7};
  for (long i = 0; i < 6; ++i) {
    values.add(data[i]);
    rows.add(i);
  }
  QorDataCollectionI::sortAsc(values, 1, 4, &rows);  // only 3 9 3 1
  long expected[] = {5, 1, 3, 3, 9, 7};
  for (long i = 0; i < 6; ++i) {
    EXPECT_EQ(values[i], expected[i]);
    EXPECT_EQ(data[rows[i]], values[i]);  // the companion follows every exchange
  }
  QorDataCollectionI::sortDesc(values);
  for (long i = 1; i < 6; ++i) EXPECT_GE(values[i - 1], values[i]);
  QorNumArray nums(env, 0);
  for (double d : {2.5, -1.0, 2.5, 0.0}) nums.add(d);
  QorDataCollectionI::sortAsc(nums);
  EXPECT_EQ(nums[0], -1.0);
  EXPECT_EQ(nums[3], 2.5);
  QorDataCollectionI::sortAsc(QorIntArray(env, 0));  // empty: nothing to do
  values.end();
  rows.end();
  nums.end();
}

TEST_F(CollectionHelperTest, SortSense) {
  EXPECT_EQ(ints({1}).getImpl()->getSortSense(), 10);
}

}  // namespace
