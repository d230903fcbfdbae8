#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "modelling/env/env.h"
#include "modelling/env/memory.h"

namespace {

// Sets an environment variable for the scope (the memory reads it at construction).
class ScopedVar {
 public:
  ScopedVar(const char* name, const char* value) : _name(name) {
    const char* old = std::getenv(name);
    _had = old != nullptr;
    if (_had) _old = old;
    setenv(name, value, 1);
  }
  ~ScopedVar() {
    if (_had)
      setenv(_name, _old.c_str(), 1);
    else
      unsetenv(_name);
  }

 private:
  const char* _name;
  bool _had;
  std::string _old;
};

TEST(EnvMemory, SizeClassTable) {
  QorMemory m(1);
  ASSERT_EQ(m.getClassCount(), 14);
  EXPECT_EQ(m.getLimit(), 4001);
  struct Case {
    long size, index, block;
  } cases[] = {{1, 0, 8},      {8, 0, 8},       {57, 7, 64},     {64, 7, 64},     {65, 8, 128},
               {128, 8, 128},  {129, 9, 256},   {257, 10, 512},  {1025, 12, 2048}, {2048, 12, 2048},
               {2049, 13, 4096}, {4000, 13, 4096}};
  for (const Case& c : cases) {
    EXPECT_EQ(m.getIndex(c.size), c.index) << c.size;
    EXPECT_EQ(m.getClass(c.index)->getBlockSize(), c.block) << c.size;
  }
}

TEST(EnvMemory, LimitGoesToBigBlocks) {
  QorMemory m(1);
  void* big = m.alloc(4001);
  EXPECT_EQ(m.getBigBlocks()->getMemoryUsage(), 4001);
  void* inClass = m.alloc(4000);
  EXPECT_EQ(m.getClass(13)->getBytesInUse(), 4096);
  m.free(big, 4001);
  m.free(inClass, 4000);
  EXPECT_EQ(m.getMemoryUsage(), 0);
  EXPECT_EQ(m.alloc(0), nullptr);
}

// Blocks cut from one 500-word chunk, and the pieces given to smaller classes.
TEST(EnvMemory, RefillCutsChunkAndSharesTail) {
  struct Case {
    long size;
    long blocks;
    std::vector<std::pair<long, long>> pieces;  // (class block size, count)
  } cases[] = {
      {8, 499, {}},
      {16, 249, {{8, 1}}},
      {24, 166, {{8, 1}}},
      {32, 124, {{24, 1}}},
      {256, 15, {{128, 1}, {24, 1}}},
      {2048, 1, {{1024, 1}, {512, 1}, {256, 1}, {128, 1}, {24, 1}}},
  };
  for (const Case& c : cases) {
    QorMemory m(1);
    long index = m.getIndex(c.size);
    QorFixedSizeAllocatorI* cls = m.getClass(index);
    std::vector<void*> taken;
    taken.push_back(m.alloc(c.size));
    EXPECT_EQ(cls->getBytesObtained(), 4008) << c.size;
    // Drain the blocks of that chunk without asking for another one.
    while (static_cast<long>(taken.size()) < c.blocks) taken.push_back(m.alloc(c.size));
    EXPECT_EQ(cls->getBytesObtained(), 4008) << c.size;
    taken.push_back(m.alloc(c.size));
    EXPECT_EQ(cls->getBytesObtained(), 2 * 4008) << c.size << ": chunk held more blocks than expected";
    for (auto [block, count] : c.pieces) {
      QorFixedSizeAllocatorI* small = m.getClass(m.getIndex(block));
      if (small == cls) continue;
      // The pieces are served before the class needs a chunk of its own (2 chunks' worth at most).
      long before = small->getBytesObtained();
      for (long i = 0; i < count; ++i) m.alloc(block);
      EXPECT_EQ(small->getBytesObtained(), before) << c.size << " piece " << block;
    }
  }
}

TEST(EnvMemory, FreeListIsLastInFirstOut) {
  QorMemory m(1);
  void* a = m.alloc(40);
  void* b = m.alloc(40);
  m.free(a, 40);
  m.free(b, 40);
  EXPECT_EQ(m.alloc(40), b);
  EXPECT_EQ(m.alloc(40), a);
}

TEST(EnvMemory, LimitFromEnvironment) {
  {
    ScopedVar v("QOR_MEMORY_MANAGER_LIMIT", "64");
    QorMemory m(1);
    EXPECT_EQ(m.getClassCount(), 8);
    m.alloc(64);
    EXPECT_EQ(m.getBigBlocks()->getMemoryUsage(), 64);
    m.alloc(63);
    EXPECT_EQ(m.getBigBlocks()->getMemoryUsage(), 64);
  }
  {
    ScopedVar v("QOR_MEMORY_MANAGER_LIMIT", "0");
    QorMemory m(1);
    EXPECT_NE(m.alloc(0), nullptr);
    m.alloc(8);
    EXPECT_EQ(m.getBigBlocks()->getMemoryUsage(), 8);
  }
}

TEST(EnvMemory, UnpooledCountsEveryAllocation) {
  QorMemory m(0);
  QorFixedSizeAllocatorI* cls = m.getClass(m.getIndex(24));
  void* a = m.alloc(24);
  void* b = m.alloc(24);
  EXPECT_EQ(cls->getBytesObtained(), 48);
  EXPECT_EQ(m.getMemoryUsage(), 48);
  m.free(a, 24);
  EXPECT_EQ(cls->getBytesObtained(), 48);
  EXPECT_EQ(m.getMemoryUsage(), 24);
  m.free(b, 24);
  m.alloc(24);
  EXPECT_EQ(cls->getBytesObtained(), 72);
}

TEST(EnvMemory, EnvironmentWithoutPooledMemory) {
  ScopedVar v("QOR_NO_MEMORY_MANAGER", "");
  QorEnv env;
  EXPECT_EQ(env.getImpl()->isUsingMemoryManager(), 0);
  void* p = env.getImpl()->alloc(100);
  EXPECT_GE(env.getMemoryUsage(), 128);
  env.getImpl()->free(p, 100);
  env.end();
}

TEST(EnvMemory, AllocationStack) {
  QorAllocationStack s;
  s.allocate(1);
  EXPECT_EQ(s.getTop(), 2);
  s.allocate(16);
  EXPECT_EQ(s.getTop(), 4);
  s.allocate(17);
  EXPECT_EQ(s.getTop(), 8);
  void* first = nullptr;
  s.reset();
  first = s.allocate(8);
  std::vector<void*> run;
  for (int i = 0; i < 2000; ++i) run.push_back(s.allocate(24));  // spills into further parts
  s.reset();
  EXPECT_EQ(s.allocate(8), first);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(s.allocate(24), run[i]) << i;
  s.free(first, 8);
  EXPECT_EQ(s.getReleased(), 8);
  void* big = s.allocate(20000);  // larger than a default part
  EXPECT_NE(big, nullptr);
}

TEST(EnvMemory, StackAllocatorIsNotAnEnvironment) {
  QorStackGenAlloc stack;
  EXPECT_THROW(QorEnv(QorMemoryManager(&stack)), QorEnv::IncompatibleMemoryManagerException);
  EXPECT_EQ(QorGetEnv(QorMemoryManager(&stack)).getImpl(), nullptr);
  const char* a = stack.intern("abc");
  std::string copy = "abc";
  EXPECT_EQ(stack.intern(copy.c_str()), a);
}

TEST(EnvMemory, EnvironmentAllocatorChecks) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  EXPECT_EQ(QorEnv(e->getMemoryManager()).getImpl(), e);
  EXPECT_EQ(e->alloc(0), nullptr);
  e->free(nullptr, 16);

  e->setAllocationDisabled(1);
  long before = e->getMemoryUsage();
  EXPECT_THROW(e->alloc(16), QorEnvAllocationDisabled);
  EXPECT_THROW(e->free(nullptr, 16), QorEnvAllocationDisabled);
  EXPECT_EQ(e->getMemoryUsage(), before);
  e->setAllocationDisabled(0);

  e->setAllocatorThread();
  EXPECT_TRUE(e->hasAllocatorThread());
  EXPECT_TRUE(e->matchesAllocatorThread());
  void* p = e->alloc(16);
  bool mismatch = false, matches = true;
  std::thread t([&] {
    matches = e->matchesAllocatorThread();
    try {
      e->alloc(16);
    } catch (const QorEnvAllocatorThreadMismatch& ex) {
      mismatch = std::string(ex.getMessage()) == "env allocator thread mismatch.";
    }
  });
  t.join();
  EXPECT_FALSE(matches);
  EXPECT_TRUE(mismatch);
  e->free(p, 16);
  e->clearAllocatorThread();
  EXPECT_FALSE(e->hasAllocatorThread());
  env.end();
}

TEST(EnvMemory, MultithreadSafeAllocation) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  e->useMTSafeAllocation(0);  // nothing to switch off
  EXPECT_EQ(e->getLocalEnv(), nullptr);
  e->useMTSafeAllocation(1);
  QorLocalEnvI* local = e->getLocalEnv();
  ASSERT_NE(local, nullptr);
  e->useMTSafeAllocation(1);
  EXPECT_EQ(e->getLocalEnv(), local);
  EXPECT_NE(e->getEnvMutex(), nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([e] {
      for (int i = 0; i < 2000; ++i) {
        void* p = e->alloc(8 + (i % 7) * 8);
        e->free(p, 8 + (i % 7) * 8);
      }
    });
  for (auto& t : threads) t.join();
  e->useMTSafeAllocation(0);
  EXPECT_EQ(e->getLocalEnv(), nullptr);
  EXPECT_NE(e->getEnvMutex(), nullptr);
  env.end();
}

TEST(EnvMemory, MultithreadSafeRefusedOverAnotherOverride) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  QorMTSafeLocalEnvI other(e);
  e->setLocalEnv(&other);
  EXPECT_THROW(e->useMTSafeAllocation(1), QorNotSupportedOperation);
  EXPECT_EQ(e->getLocalEnv(), &other);
  e->setLocalEnv(nullptr);
  env.end();
}

TEST(EnvMemory, StringCopies) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  char* c = e->strDup("hello");
  EXPECT_STREQ(c, "hello");
  e->strFree(c);
  EXPECT_EQ(e->strDup(nullptr), nullptr);
  e->strFree(nullptr);
  env.end();
}

}  // namespace
