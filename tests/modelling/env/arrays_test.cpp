#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modelling/env/arrays.h"
#include "modelling/env/env.h"

namespace {

class EnvArrays : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnv env;
};

long allocatedBlocks(const QorArrayI* a) {
  long n = 0;
  for (long i = 0; i <= a->getMask(); ++i)
    if (a->getBlockTable()[i]) ++n;
  return n;
}

TEST_F(EnvArrays, ConstructionSizes) {
  struct Case {
    long n, capacity, slotsPerBlock, blocks;
  } cases[] = {{0, 1, 1, 1}, {1, 1, 1, 1}, {4, 4, 2, 2}, {5, 16, 4, 2}, {64, 64, 8, 8}, {1000, 1024, 32, 32}, {1025, 4096, 64, 17}};
  for (const Case& c : cases) {
    QorArrayI a(env.getImpl(), c.n, 8);
    EXPECT_EQ(a.getCapacity(), c.capacity) << c.n;
    EXPECT_EQ(a.getMask() + 1, c.slotsPerBlock) << c.n;
    EXPECT_EQ(allocatedBlocks(&a), c.blocks) << c.n;
    EXPECT_EQ(a.getSize(), c.n);
    for (long i = 0; i < c.n; ++i) ASSERT_EQ(a.at<long>(i), 0);
  }
}

// An array that no machine could hold fails at once with the memory
// exception instead of filling blocks until the machine runs out; so does a
// later growth to such a size. The array that failed to grow keeps its items.
TEST_F(EnvArrays, BeyondAnyMachineFailsAtOnce) {
  EXPECT_THROW(QorArrayI(env.getImpl(), 1L << 50, 8), QorMemoryException);
  EXPECT_THROW(QorArrayI(env.getImpl(), 1L << 62, 1), QorMemoryException);
  QorArrayI a(env.getImpl(), 3, 8);
  a.at<long>(2) = 5;
  EXPECT_THROW(a.setSize(1L << 50), QorMemoryException);
  EXPECT_EQ(a.getSize(), 3);
  EXPECT_EQ(a.at<long>(2), 5);
}

TEST_F(EnvArrays, AppendSequenceQuadruplesCapacity) {
  QorArrayI a(env.getImpl(), 0, 8);
  std::vector<long> caps;
  for (long i = 1; i <= 17; ++i) {
    a.add<long>(i * 10);
    caps.push_back(a.getCapacity());
  }
  EXPECT_EQ(caps[0], 1);
  EXPECT_EQ(caps[1], 4);
  EXPECT_EQ(caps[3], 4);
  EXPECT_EQ(caps[4], 16);
  EXPECT_EQ(caps[15], 16);
  EXPECT_EQ(caps[16], 64);
  EXPECT_EQ(allocatedBlocks(&a), 3);
  for (long i = 0; i < 17; ++i) EXPECT_EQ(a.at<long>(i), (i + 1) * 10);
  a.clear();
  EXPECT_EQ(a.getCapacity(), 0);
  EXPECT_EQ(a.getSize(), 0);
  a.add<long>(7);
  EXPECT_EQ(a.getCapacity(), 1);
  EXPECT_EQ(a.at<long>(0), 7);
}

TEST_F(EnvArrays, LargeArrayKeepsItsElements) {
  QorArrayI a(env.getImpl(), 0, 8);
  for (long i = 0; i < 70000; ++i) a.add<long>(i);
  for (long i = 0; i < 70000; i += 997) ASSERT_EQ(a.at<long>(i), i);
  QorArrayI copy(env.getImpl(), &a);
  EXPECT_EQ(copy.getSize(), 70000);
  EXPECT_EQ(copy.at<long>(69999), 69999);
  long before = env.getMemoryUsage();
  a.clear();
  EXPECT_LT(env.getMemoryUsage(), before);
}

TEST_F(EnvArrays, RemoveAndBulkAppend) {
  QorIntArray a(env, 4, 1L, 2L, 3L, 4L);
  a.remove(1, 2);
  ASSERT_EQ(a.getSize(), 2);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[1], 4);
  QorIntArray b(env, 4, 1L, 2L, 3L, 4L);
  b.remove(4, 0);
  EXPECT_EQ(b.getSize(), 4);
  try {
    b.remove(-1, 1);
    FAIL();
  } catch (const QorArrayError& e) {
    EXPECT_STREQ(e.getMessage(), "invalid index for first element to remove");
  }
  try {
    b.remove(3, 2);
    FAIL();
  } catch (const QorArrayError& e) {
    EXPECT_STREQ(e.getMessage(), "Trying to remove too many elements");
  }
  EXPECT_EQ(b.getSize(), 4);
  a.getImpl()->addArray(b.getImpl(), 2, 1);
  EXPECT_EQ(a.getSize(), 2);
  a.getImpl()->addArray(b.getImpl(), 1, 2);
  ASSERT_EQ(a.getSize(), 4);
  EXPECT_EQ(a[2], 2);
  EXPECT_EQ(a[3], 3);
  a.add(b);
  EXPECT_EQ(a.getSize(), 8);
  EXPECT_EQ(a[7], 4);
}

TEST_F(EnvArrays, TypedConstructors) {
  QorBoolArray bools(env, 3, 2L, 5L, 7L);
  EXPECT_EQ(bools[0], 2);
  EXPECT_EQ(bools[1], 5);
  EXPECT_EQ(bools[2], 1);
  QorNumArray nums(env, 3, 1, 2.5, 4);
  EXPECT_EQ(nums[0], 1.0);
  EXPECT_EQ(nums[1], 2.5);
  EXPECT_EQ(nums[2], 4.0);
  QorNumArray one(env, 1, 3.5);
  EXPECT_EQ(one.getSize(), 1);
  struct Bad {
    std::function<void()> make;
    const char* text;
  } bad[] = {{[&] { QorNumArray(env, 2, 1.0); }, "QorNumArray::QorNumArray: n != 1"},
             {[&] { QorIntArray(env, 0, 1L); }, "QorIntArray::QorIntArray: n != 1"},
             {[&] { QorBoolArray(env, 2, 1L); }, "QorBoolArray::QorBoolArray: n != 1"},
             {[&] { QorNumArray(env, 1, 1.0, 2.0); }, "QorNumArray::QorNumArray: n must be >=2"},
             {[&] { QorIntArray(env, 1, 1L, 2L); }, "QorIntArray::QorIntArray: n must be >= 2"},
             {[&] { QorBoolArray(env, 1, 1L, 2L); }, "QorBoolArray::QorBoolArray: n must be >= 2"}};
  for (const Bad& b : bad) {
    try {
      b.make();
      ADD_FAILURE() << b.text;
    } catch (const QorWrongUsage& e) {
      EXPECT_STREQ(e.getMessage(), b.text);
    }
  }
  QorNumArray2 nested(env, 2, nums);
  ASSERT_EQ(nested.getSize(), 3);
  EXPECT_EQ(nested[0], nullptr);
  EXPECT_EQ(nested.get(2).getImpl(), nums.getImpl());
}

TEST_F(EnvArrays, QueriesAndConversions) {
  QorNumArray n(env, 2, 0.0, 1.0);
  EXPECT_TRUE(n.areElementsBoolean());
  EXPECT_TRUE(QorNumArray(env, 0).areElementsBoolean());
  EXPECT_FALSE(QorNumArray(env, 1, 2.0).areElementsBoolean());
  EXPECT_FALSE(QorNumArray(env, 1, std::nan("")).areElementsBoolean());
  EXPECT_THROW(QorNumArray(env, 2, 1.0, 2.5).toIntArray(), QorBadConversion);
  QorIntArray big = QorNumArray(env, 1, 1e300).toIntArray();
  EXPECT_EQ(big[0], 9007199254740991L);
  QorIntArray ints(env, 3, 1L, 2L, 1L);
  ints.discard(1);
  ASSERT_EQ(ints.getSize(), 2);
  EXPECT_EQ(ints[0], 1);
  EXPECT_EQ(ints[1], 2);
  EXPECT_TRUE(ints.contains(QorIntArray(env, 2, 2L, 1L)));
  EXPECT_FALSE(ints.contains(3));
  EXPECT_EQ(ints.toNumArray()[1], 2.0);
  EXPECT_EQ(reinterpret_cast<long>(ints.toAnyArray()[0]), 1);
  EXPECT_THROW(QorIntArray().contains(1), QorWrongUsage);
  EXPECT_THROW(QorIntArray().discard(1), QorWrongUsage);
  EXPECT_THROW(QorNumArray().contains(1.0), QorEmptyHandleException);

  QorNumArray2 family(env, 0);
  family.add(QorNumArray(env, 2, 1.0, 2.0));
  EXPECT_TRUE(family.contains(QorNumArray(env, 2, 1.0, 2.0)));
  EXPECT_FALSE(family.contains(QorNumArray(env, 2, 1.0, 3.0)));
  EXPECT_FALSE(family.contains(QorNumArray()));
  EXPECT_FALSE(QorNumArray2::equal(QorNumArray(env, 1, std::nan("")), QorNumArray(env, 1, std::nan(""))));
  QorIntArrayArray ia(env, 0);
  ia.add(QorIntArray(env, 1, 4L));
  EXPECT_TRUE(ia.contains(QorIntArray(env, 1, 4L)));
}

}  // namespace
