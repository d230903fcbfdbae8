// Key-vector hashing, the multi-key tables and the request caches over them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "language/tuples/request_cache.h"
#include "modelling/env/env.h"

namespace {

// Values and the key vector pointing at them.
template <class T>
struct Key {
  explicit Key(std::vector<T> v) : values(std::move(v)) {
    for (T& x : values) slots.push_back(&x);
  }
  T** get() { return slots.data(); }
  std::vector<T> values;
  std::vector<T*> slots;
};

TEST(KeyHashing, FixedArityIntegerAndFloatHashes) {
  Key<long> a({1, 2}), b({-1, 2}), c({1, 2, 3}), big({1L << 28, 0}), low({std::numeric_limits<long>::min(), 0});
  EXPECT_EQ(Qor2IntHashFunction(a.get(), 31), 18);
  EXPECT_EQ(Qor2IntHashFunction(b.get(), 31), 18);
  EXPECT_EQ(Qor2IntCompFunction(a.get(), b.get()), 0);
  EXPECT_EQ(Qor2IntCompFunction(a.get(), Key<long>({1, 2}).get()), 1);
  EXPECT_EQ(Qor3IntHashFunction(c.get(), 31), 12);
  EXPECT_EQ(QorKeyHashStep(0, 1L << 28), 16u);
  EXPECT_EQ(Qor2IntHashFunction(low.get(), 31), 0);
  EXPECT_EQ(QorFixedIntHashFunction(3), &Qor3IntHashFunction);
  EXPECT_EQ(QorFixedAnyCompFunction(40), &Qor40AnyCompFunction);
  EXPECT_EQ(QorFixedNumHashFunction(41), nullptr);

  Key<double> x({2.5, 1.0}), y({2.0, 1.0}), z({0.0, 1.0}), m({-0.0, 1.0}), nan({std::nan(""), 1.0});
  EXPECT_EQ(Qor2NumHashFunction(x.get(), 31), Qor2NumHashFunction(y.get(), 31));
  EXPECT_EQ(Qor2NumCompFunction(x.get(), y.get()), 0);
  EXPECT_EQ(Qor2NumHashFunction(z.get(), 31), Qor2NumHashFunction(m.get(), 31));
  EXPECT_EQ(Qor2NumCompFunction(z.get(), m.get()), 1);
  EXPECT_EQ(Qor2NumCompFunction(nan.get(), nan.get()), 0);
}

TEST(KeyHashing, ObjectHashesSeeOnlyTheLastTenValues) {
  std::vector<int> objects(13);
  std::vector<void*> first, second;
  for (int i = 0; i < 12; ++i) {
    first.push_back(&objects[i]);
    second.push_back(i == 0 ? (void*)&objects[12] : (void*)&objects[i]);
  }
  Key<void*> a(first), b(second);
  EXPECT_EQ(Qor12AnyHashFunction(a.get(), 31), Qor12AnyHashFunction(b.get(), 31));
  EXPECT_EQ(Qor12AnyCompFunction(a.get(), b.get()), 0);
  EXPECT_EQ(Qor12AnyCompFunction(a.get(), a.get()), 1);
  // Even bucket counts give even buckets.
  EXPECT_EQ(Qor2AnyHashFunction(a.get(), 62) % 2, 0);
}

TEST(KeyHashing, AnyArityReadsTheArityFromSlotZero) {
  long three = 3, zero = 0;
  long v[3] = {1, 2, 3};
  long* key[4] = {&three, &v[0], &v[1], &v[2]};
  long* fixed[3] = {&v[0], &v[1], &v[2]};
  EXPECT_EQ(QorMultipleIntHashFunction(key, 31), Qor3IntHashFunction(fixed, 31));
  long w[3] = {1, 2, 4};
  long* other[4] = {&three, &w[0], &w[1], &w[2]};
  EXPECT_EQ(QorMultipleIntCompFunction(key, other), 0);
  EXPECT_EQ(QorMultipleIntCompFunction(key, key), 1);
  long* none[4] = {&zero, &v[0], &w[1], &v[2]};
  long* none2[4] = {&zero, &w[0], &v[1], &w[2]};
  EXPECT_EQ(QorMultipleIntHashFunction(none, 31), 0);
  EXPECT_EQ(QorMultipleIntCompFunction(none, none2), 1);
  long two = 2;
  long* shorter[3] = {&two, &v[0], &v[1]};
  EXPECT_EQ(QorMultipleIntCompFunction(key, shorter), 0);
  double d[2] = {2.0, 2.9};
  double* f1[2] = {reinterpret_cast<double*>(&two), &d[0]};
  double* f2[2] = {reinterpret_cast<double*>(&two), &d[1]};
  long one = 1;
  f1[0] = f2[0] = reinterpret_cast<double*>(&one);
  EXPECT_EQ(QorMultipleNumHashFunction(f1, 31), QorMultipleNumHashFunction(f2, 31));
  EXPECT_EQ(QorMultipleNumCompFunction(f1, f2), 0);
}

class RequestCaches : public ::testing::Test {
 protected:
  void TearDown() override {
    delete alloc;
    env.end();
  }
  QorEnv env;
  QorCacheGenAlloc* alloc = new (env.getImpl()) QorCacheGenAlloc(env.getImpl());
};

TEST_F(RequestCaches, StoreThenLookUpTheCurrentValues) {
  QorGenAlloc* general = env.getImpl()->getGeneralAllocator();
  auto* rowsTable = new (general) QorMultipleIntHashTable(env, 2, &Qor2IntHashFunction, &Qor2IntCompFunction);
  auto* rowTable = new (general) QorMultipleUnaryIntHashTable(env, 2, &Qor2IntHashFunction, &Qor2IntCompFunction);
  Key<long> key({4, 5});
  QorSimplifiedNaryIntCacheI rows(env, alloc, 2, key.get(), rowsTable);
  QorSimplifiedNaryIntUnaryCacheI row(env, alloc, 2, key.get(), rowTable);
  EXPECT_EQ(rows.execute(), nullptr);
  EXPECT_EQ(row.execute(), -1);

  QorIntArray answer(env, 2, 7L, 9L);
  EXPECT_TRUE(rows.store(answer.getImpl()));
  EXPECT_TRUE(row.store(3));
  EXPECT_EQ(rows.execute(), answer.getImpl());
  EXPECT_EQ(row.execute(), 3);
  QorIntArray second(env, 1, 1L);
  EXPECT_FALSE(rows.store(second.getImpl()));  // the caller keeps it
  EXPECT_EQ(rows.execute(), answer.getImpl());

  // New values miss; the stored key did not follow the change.
  key.values[1] = 6;
  EXPECT_EQ(rows.execute(), nullptr);
  EXPECT_EQ(row.execute(), -1);
  EXPECT_TRUE(rows.store(nullptr));
  ASSERT_NE(rows.execute(), nullptr);
  EXPECT_EQ(rows.execute()->getSize(), 0);  // the empty answer, never null
  key.values[1] = 5;
  EXPECT_EQ(rows.execute(), answer.getImpl());

  // A second cache of the same shape shares the table.
  Key<long> other({4, 5});
  QorSimplifiedNaryIntCacheI twin(env, alloc, 2, other.get(), rowsTable);
  EXPECT_EQ(twin.execute(), answer.getImpl());
  second.end();
  delete rowTable;
  delete rowsTable;  // ends the stored row arrays
}

TEST_F(RequestCaches, FloatKeysAndTheAnyArityForm) {
  QorGenAlloc* general = env.getImpl()->getGeneralAllocator();
  auto* table = new (general) QorMultipleUnaryNumHashTable(env, 2, &Qor2NumHashFunction, &Qor2NumCompFunction);
  Key<double> key({0.0, 1.0});
  QorSimplifiedNaryNumUnaryCacheI cache(env, alloc, 2, key.get(), table);
  EXPECT_TRUE(cache.store(8));
  key.values[0] = -0.0;
  EXPECT_EQ(cache.execute(), 8);
  key.values[0] = std::nan("");
  EXPECT_EQ(cache.execute(), -1);
  EXPECT_TRUE(cache.store(9));
  EXPECT_TRUE(cache.store(9));
  EXPECT_EQ(table->getCount(), 3);
  delete table;

  // 33 values: one slot more, slot 0 pointing at the arity.
  auto* wide = new (general) QorMultipleUnaryIntHashTable(env, 33, &QorMultipleIntHashFunction, &QorMultipleIntCompFunction);
  long arity = 33;
  std::vector<long> values(33, 1);
  std::vector<long*> slots{&arity};
  for (long& v : values) slots.push_back(&v);
  QorNaryIntUnaryCacheI big(env, alloc, 33, slots.data(), wide);
  EXPECT_TRUE(big.store(4));
  EXPECT_EQ(big.execute(), 4);
  values[32] = 2;
  EXPECT_EQ(big.execute(), -1);
  delete wide;
}

}  // namespace
