#include <gtest/gtest.h>

#include "modelling/env/env.h"
#include "modelling/env/memory.h"
#include "modelling/env/rtti.h"

namespace {

class FirstProbe : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(FirstProbe, QorRttiEnvObjectI)
 public:
  explicit FirstProbe(QorEnvI* env) : QorRttiEnvObjectI(env) {}
};

class SecondProbe : public FirstProbe {
  QOR_RTTI_DECL(SecondProbe, FirstProbe)
 public:
  explicit SecondProbe(QorEnvI* env) : FirstProbe(env) {}
  ~SecondProbe() override { ++destroyed; }
  static inline int destroyed = 0;
  char payload[40];
};

TEST(EnvRtti, TypeChecksWalkTheBases) {
  QorEnv env;
  QorKorvelAlloc* a = env.getImpl()->getGeneralAllocator();
  EXPECT_TRUE(a->isType(QorGenAlloc::GetTypeInfo()));
  EXPECT_TRUE(a->isType(QorRtti::GetTypeInfo()));
  EXPECT_TRUE(a->isType(QorKorvelAlloc::GetTypeInfo()));
  EXPECT_FALSE(a->isType(QorStackGenAlloc::GetTypeInfo()));
  EXPECT_STREQ(a->getRttiTypeName(), "QorKorvelAlloc");
  EXPECT_EQ(a->getBaseTypeInfo(), QorGenAlloc::GetTypeInfo());

  QorTypeInfo t = QorGetBaseTypeInfo(QorKorvelAlloc::GetTypeInfo());
  EXPECT_EQ(t, QorGenAlloc::GetTypeInfo());
  t = QorGetBaseTypeInfo(t);
  EXPECT_EQ(t, QorRtti::GetTypeInfo());
  EXPECT_EQ(QorGetBaseTypeInfo(t), nullptr);
  EXPECT_NE(QorKorvelAlloc::GetTypeInfo(), QorStackGenAlloc::GetTypeInfo());
  env.end();
}

TEST(EnvRtti, IndexesAreHandedOutOnFirstUse) {
  QorEnv env;
  FirstProbe* f = new (env.getImpl()) FirstProbe(env.getImpl());
  EXPECT_EQ(f->getTypeIndex(), 0);
  long first = FirstProbe::GetTypeIndex();
  EXPECT_GT(first, 0);
  EXPECT_EQ(f->getTypeIndex(), first);
  EXPECT_EQ(FirstProbe::GetTypeIndex(), first);
  long second = SecondProbe::GetTypeIndex();
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(QorRtti::GetTypeIndex(), 0);
  delete f;
  env.end();
}

TEST(EnvRtti, DeletingGivesTheWholeObjectBack) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  long before = e->getMemoryUsage();
  FirstProbe* p = new (e) SecondProbe(e);
  EXPECT_GT(e->getMemoryUsage(), before);
  EXPECT_TRUE(p->isType(FirstProbe::GetTypeInfo()));
  EXPECT_STREQ(p->getRttiTypeName(), "SecondProbe");
  delete p;
  EXPECT_EQ(SecondProbe::destroyed, 1);
  EXPECT_EQ(e->getMemoryUsage(), before);
  env.end();
}

TEST(EnvRtti, KalCloneRefusedByDefault) {
  QorEnv env;
  FirstProbe p(env.getImpl());
  try {
    p.makeKalClone(env.getImpl());
    FAIL();
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ(e.getMessage(), "QorRttiEnvObjectI::makeKalClone not implemented");
  }
  EXPECT_FALSE(p.isKalRefCounted());
  env.end();
}

}  // namespace
