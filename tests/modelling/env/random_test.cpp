#include <gtest/gtest.h>

#include <sstream>

#include "modelling/env/env.h"
#include "modelling/env/random.h"

namespace {

TEST(EnvRandom, ReferenceSequence) {
  QorEnv env;
  QorRandom r(env, 0);
  EXPECT_DOUBLE_EQ(r.getFloat(), 0.21913372049152346);
  EXPECT_DOUBLE_EQ(r.getFloat(), 0.2467098904179762);
  EXPECT_DOUBLE_EQ(r.getFloat(), 0.2135462325863856);
  r.reSeed(0);
  long expected[] = {21, 24, 21, 10, 42, 99, 66, 83, 59, 6};
  for (long e : expected) EXPECT_EQ(r.getInt(100), e);
  r.end();
  env.end();
}

std::vector<double> firstValues(QorRandom r, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(r.getFloat());
  return v;
}

TEST(EnvRandom, EquivalentSeeds) {
  QorEnv env;
  QorRandom a(env, 0), b(env, 1), c(env, -1), d(env, 8191), e(env, 5), f(env, -5);
  auto ref = firstValues(a, 20);
  EXPECT_EQ(firstValues(b, 20), ref);
  EXPECT_EQ(firstValues(c, 20), ref);
  EXPECT_EQ(firstValues(d, 20), ref);
  EXPECT_EQ(firstValues(e, 20), firstValues(f, 20));
  QorRandom g(env, LONG_MIN), h(env, 8);  // both start from b = 9
  EXPECT_EQ(firstValues(g, 20), firstValues(h, 20));
  QorRandom i(env, 8190), j(env, 8190 * 2);  // b = 1
  EXPECT_EQ(firstValues(i, 20), firstValues(j, 20));
  for (QorRandom* x : {&a, &b, &c, &d, &e, &f, &g, &h, &i, &j}) x->end();
  env.end();
}

TEST(EnvRandom, ReseedCloneAndAdvance) {
  QorEnv env;
  QorRandom a(env, 42);
  auto fresh = firstValues(a, 10);
  a.reSeed(42);
  EXPECT_EQ(firstValues(a, 10), fresh);
  a.advance(3);
  QorRandom clone(a.getImpl()->makeClone(env.getImpl()->getGeneralAllocator()));
  auto next = firstValues(a, 5);
  EXPECT_EQ(firstValues(clone, 5), next);
  a.reSeed(42);
  a.advance(3);
  a.advance(0);
  a.advance(-1);
  EXPECT_EQ(a.getFloat(), fresh[3]);
  for (int k = 0; k < 10000; ++k) {
    EXPECT_EQ(a.getInt(1), 0);
    EXPECT_LT(a.getFloat(), 1.0);
  }
  std::ostringstream os;
  os << a;
  EXPECT_EQ(os.str(), "QorRandomI");
  a.getImpl()->setName("dice");
  os.str("");
  os << a;
  EXPECT_EQ(os.str(), "dice");
  a.getImpl()->setIntProperty("faces", 6);
  EXPECT_EQ(a.getImpl()->getIntProperty("faces"), 6);
  long before = env.getMemoryUsage();
  a.end();
  clone.end();
  EXPECT_LT(env.getMemoryUsage(), before);
  env.end();
}

TEST(EnvRandom, SharedGenerator) {
  QorEnv env;
  QorRandomI* shared = env.getRandom();
  EXPECT_EQ(env.getRandom(), shared);
  EXPECT_FALSE(shared->canDelete());
  EXPECT_DOUBLE_EQ(shared->getFloat(), 0.21913372049152346);
  EXPECT_THROW(QorEnv(static_cast<QorEnvI*>(nullptr)).getRandom(), QorEmptyHandleException);
  env.end();
}

}  // namespace
