// The pointer set of the evaluator: status codes, growth and clearing.
#include <gtest/gtest.h>

#include <vector>

#include "language/arrays/set_table.h"
#include "modelling/env/env.h"

namespace {

TEST(SetTable, StatusCodesGrowthAndClear) {
  QorEnv env;
  {
    QorSetTable set(env.getImpl(), 31);
    std::vector<int> cells(200);
    EXPECT_EQ(0, set.add(&cells[0]));
    EXPECT_EQ(2, set.add(&cells[0]));
    EXPECT_EQ(1, set.getSize());
    for (int i = 1; i < 62; ++i) set.add(&cells[i]);
    EXPECT_EQ(31, set.getBucketCount());
    set.add(&cells[62]);  // 63 > 2 * 31
    EXPECT_EQ(62, set.getBucketCount());
    for (int i = 63; i < 125; ++i) set.add(&cells[i]);
    EXPECT_EQ(124, set.getBucketCount());
    for (int i = 0; i < 125; ++i) ASSERT_EQ(0, set.find(&cells[i])) << i;
    EXPECT_EQ(1, set.find(&cells[150]));

    EXPECT_EQ(0, set.remove(&cells[3]));
    EXPECT_EQ(1, set.remove(&cells[3]));
    EXPECT_EQ(124, set.getSize());
    EXPECT_EQ(0, set.find(&cells[4]));

    EXPECT_EQ(0, set.add(nullptr));
    EXPECT_EQ(0, set.find(nullptr));
    EXPECT_EQ(0, set.remove(nullptr));

    set.clear();
    EXPECT_FALSE(set.hasBuckets());
    EXPECT_EQ(1, set.find(&cells[0]));
    EXPECT_FALSE(set.hasBuckets());
    EXPECT_EQ(0, set.add(&cells[0]));
    EXPECT_EQ(124, set.getBucketCount());
  }
  env.end();
}

}  // namespace
