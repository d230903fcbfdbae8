#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "modelling/env/env.h"
#include "modelling/env/hash.h"
#include "modelling/env/symbol.h"

namespace {

TEST(EnvHash, FunctionValues) {
  EXPECT_EQ(QorHashMix(0), 0);
  EXPECT_EQ(static_cast<unsigned long>(QorHashMix(1)), 0x59842F0BD45E1F3BUL);
  EXPECT_EQ(static_cast<unsigned long>(QorHashMix(-1)), 0x598457D644598816UL);
  EXPECT_EQ(QorStringHashFunction("abc", 31), 25);
  EXPECT_EQ(QorStringHashFunction("abc", 1L << 40), 0x6783);
  const char bytes[] = {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, static_cast<char>(0xFF), 0x41, 0};
  EXPECT_EQ(QorStringHashFunction(bytes, 1L << 62), 0x1000000F31L);
  EXPECT_EQ(QorStringHashFunction2("abc", 32), 2);
  EXPECT_EQ(QorIntegerHashFunction(1, 31), 4);
  for (long n : {1L, 7L, 31L, 1024L}) EXPECT_EQ(QorIntegerHashFunction(0, n), 0);
  for (double x : {-5.0, 0.0, std::nan(""), 1.5}) EXPECT_EQ(QorFloatHashFunction(x, 31), 0) << x;
  EXPECT_EQ(QorFloatHashFunction(10.0, 31), 6);
  EXPECT_EQ(QorNumDataTableHashFunction(0.0, 31), QorNumDataTableHashFunction(-0.0, 31));
  EXPECT_FALSE(QorNumDataTableCompFunction(std::nan(""), std::nan("")));
  EXPECT_TRUE(QorFloatCompFunction(0.0, -0.0));
  EXPECT_TRUE(QorStringCompFunction2("ab", "ab"));
  for (long k : {-9L, -1L, 5L, 123456789L}) {
    long h = QorIntDataTableHashFunction(k, 13);
    EXPECT_GE(h, 0);
    EXPECT_LT(h, 13);
  }
}

long badHash(void*, long n) { return n; }
long sameComp(void* a, void* b) { return a == b; }

TEST(EnvHash, EnvTableStatusCodes) {
  QorEnv env;
  QorAny2AnyHashTable t(env.getImpl()->getGeneralAllocator(), 2, false);
  void* v = nullptr;
  EXPECT_EQ(t.find(&v, v), 1);
  EXPECT_EQ(t.remove(&v), 1);
  EXPECT_TRUE(t.hasBuckets());
  int keys[50];
  for (int i = 0; i < 50; ++i) EXPECT_EQ(t.add(&keys[i], &keys[49 - i]), 0);
  EXPECT_GT(t.getBucketCount(), 2);  // grown
  EXPECT_EQ(t.add(&keys[3], nullptr), 2);
  EXPECT_EQ(t.find(&keys[3], v), 0);
  EXPECT_EQ(v, &keys[46]);
  EXPECT_EQ(t.remove(&keys[3]), 0);
  EXPECT_EQ(t.find(&keys[3], v), 1);
  long seen = 0;
  for (QorAny2AnyHashTable::Iterator it(t); it.ok(); ++it) ++seen;
  EXPECT_EQ(seen, 49);
  t.clear();
  EXPECT_FALSE(t.hasBuckets());
  EXPECT_EQ(t.add(&keys[0], nullptr), 0);

  QorEnvHashTable<void*, void*> bad(env.getImpl()->getGeneralAllocator(), 4, &badHash, &sameComp);
  try {
    bad.add(&keys[0], nullptr);
    FAIL();
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ(e.getMessage(), "Hash function returned bad index");
  }
  bad.clear();
  t.clear();
  env.end();
}

TEST(EnvHash, SimpleTable) {
  QorEnv env;
  QorSimpleHashTable t(env, 32);
  int k1, k2, v1, v2;
  t.add(&k1, &v1);
  EXPECT_TRUE(t.isIn(&k1));
  EXPECT_EQ(t[&k1], &v1);
  EXPECT_EQ(t.addWithCheck(&k1, &v2), 2);
  EXPECT_EQ(t.getCount(), 2);
  void* out = &k2;
  EXPECT_EQ(t.getValue(&k1, out), 0);
  EXPECT_EQ(out, &v2);
  out = &k2;
  EXPECT_EQ(t.getValue(&k2, out), 1);
  EXPECT_EQ(out, &k2);
  EXPECT_EQ(t.remove(&k1), 0);
  EXPECT_EQ(t.remove(&k1), 0);
  EXPECT_EQ(t.remove(&k1), 1);
  EXPECT_EQ(t[&k1], nullptr);
  EXPECT_FALSE(QorSimpleHashTable::Iterator(t).ok());

  long keys[100];
  for (long i = 0; i < 100; ++i) t.add(&keys[i], &keys[i]);
  std::set<void*> seen;
  long lastBucket = 1 << 20;
  for (QorSimpleHashTable::Iterator it(t); it.ok(); ++it) {
    EXPECT_TRUE(seen.insert(*it).second);
    long b = (31 & (reinterpret_cast<long>(it.getKey()) >> 3));
    EXPECT_LE(b, lastBucket);
    lastBucket = b;
  }
  EXPECT_EQ(seen.size(), 100u);
  t.clear();
  EXPECT_EQ(t.getCount(), 0);
  t.add(&k1, &v1);
  EXPECT_TRUE(t.isIn(&k1));
  t.end();
  EXPECT_FALSE(t.hasBuckets());
  t.end();
  env.end();
}

TEST(EnvHash, SimpleTableGrows) {
  QorEnv env;
  QorSimpleHashTable2 t(env.getImpl(), 4, 8);
  long keys[40];
  for (long i = 0; i < 7; ++i) t.add(&keys[i], &keys[i]);
  EXPECT_EQ(t.getBucketCount(), 4);
  t.add(&keys[7], &keys[7]);
  EXPECT_EQ(t.getBucketCount(), 8);
  EXPECT_EQ(t.getThreshold(), 16);
  for (long i = 8; i < 40; ++i) t.add(&keys[i], &keys[i]);
  for (long i = 0; i < 40; ++i) EXPECT_EQ(t[&keys[i]], &keys[i]) << i;
  t.end();
  env.end();
}

TEST(EnvSymbols, InternedTextsAreShared) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  std::string buffer = "alpha";
  const char* a = e->intern(buffer.c_str());
  EXPECT_NE(a, buffer.c_str());
  buffer = "zzzzz";
  EXPECT_STREQ(a, "alpha");
  EXPECT_EQ(e->intern("alpha"), a);
  EXPECT_EQ(env.intern("alpha"), a);
  EXPECT_EQ(e->getMemoryManager().intern("alpha"), a);
  QorSymbolTable* t = e->getSymbolTable();
  EXPECT_EQ(t->get("never"), nullptr);
  try {
    t->get(nullptr);
    FAIL();
  } catch (const QorUndefinedSymbol& ex) {
    EXPECT_STREQ(ex.getMessage(), "Access undefined symbol: ");
  }
  EXPECT_STREQ(QorUndefinedSymbol(nullptr).getMessage(), "Access undefined symbol: ?");
  env.end();
}

TEST(EnvSymbols, TableGrowsAtTheSixtyThirdSymbol) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  QorSymbolTable* t = e->getSymbolTable();
  EXPECT_EQ(t->getBucketCount(), 31);
  long start = t->getCount();
  std::vector<const char*> made;
  for (long i = start; i < 62; ++i) made.push_back(e->intern(("s" + std::to_string(i)).c_str()));
  EXPECT_EQ(t->getBucketCount(), 31);
  made.push_back(e->intern("s62"));
  EXPECT_EQ(t->getBucketCount(), 62);
  for (long i = start; i <= 62; ++i) EXPECT_EQ(e->intern(("s" + std::to_string(i)).c_str()), made[i - start]);
  env.end();
}

TEST(EnvSymbols, InternUnderEnvironmentMutex) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  e->useMTSafeAllocation(1);
  const char* a = e->intern("locked");
  EXPECT_EQ(e->intern("locked"), a);
  EXPECT_EQ(static_cast<QorEnvMutex*>(e->getEnvMutex())->getCount(), 0);
  env.end();
}

}  // namespace

#include "modelling/expr/num_var.h"

namespace {

TEST(EnvSharedDomains, OnePerBounds) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  EXPECT_EQ(e->getOrMakeSharedDomain(0.0, std::numeric_limits<double>::infinity()), nullptr);
  QorNumVarDomainI* d = e->getOrMakeSharedDomain(1.5, 2.5);
  EXPECT_TRUE(d->isShared());
  EXPECT_EQ(e->getOrMakeSharedDomain(1.5, 2.5), d);
  EXPECT_NE(e->getOrMakeSharedDomain(1.5, 3.5), d);
  QorVarDomainI* b = e->getOrMakeSharedDomain(0L, 1L);
  EXPECT_TRUE(b->isBoolDomain());
  EXPECT_EQ(e->getOrMakeSharedDomain(0L, 1L), b);
  QorVarDomainI* i = e->getOrMakeSharedDomain(-9007199254740991L, 9007199254740991L);
  EXPECT_EQ(i->getMin(), -9007199254740991L);
  EXPECT_EQ(e->getOrMakeSharedDomain(-9007199254740991L, 9007199254740991L), i);
  for (long k = 0; k < 200; ++k) e->getOrMakeSharedDomain(k, k + 10);  // grows the table
  EXPECT_EQ(e->getOrMakeSharedDomain(0L, 1L), b);
  EXPECT_EQ(e->getOrMakeSharedDomain(5L, 15L)->getMax(), 15);
  // Under a local environment every request gets a domain of its own.
  e->useMTSafeAllocation(1);
  QorVarDomainI* own = e->getOrMakeSharedDomain(0L, 1L);
  EXPECT_FALSE(own->isShared());
  e->useMTSafeAllocation(0);
  env.end();
}

TEST(EnvSymbols, EnvironmentLookups) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  EXPECT_FALSE(e->hasSymbol(nullptr));
  EXPECT_FALSE(e->hasSymbol("sym"));
  QorSymbolI* s = e->makeSymbol("sym");
  EXPECT_TRUE(e->hasSymbol("sym"));
  EXPECT_EQ(e->getSymbol("sym"), s);
  EXPECT_EQ(e->intern("sym"), s->getName());
  env.end();
}

}  // namespace
