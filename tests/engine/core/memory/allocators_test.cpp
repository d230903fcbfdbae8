#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/memory/memory_meter.h"
#include "engine/core/memory/size_allocator.h"
#include "engine/core/memory/stacks.h"

namespace {

// Sets or clears QAC_NO_MEMORY_MANAGER for the life of the guard.
class NoMemoryManager {
 public:
  explicit NoMemoryManager(const char* value) {
    const char* old = std::getenv("QAC_NO_MEMORY_MANAGER");
    _had = old != nullptr;
    if (old) _old = old;
    if (value)
      setenv("QAC_NO_MEMORY_MANAGER", value, 1);
    else
      unsetenv("QAC_NO_MEMORY_MANAGER");
  }
  ~NoMemoryManager() {
    if (_had)
      setenv("QAC_NO_MEMORY_MANAGER", _old.c_str(), 1);
    else
      unsetenv("QAC_NO_MEMORY_MANAGER");
  }

 private:
  bool _had;
  std::string _old;
};

TEST(QacFastAllocatorTest, RequestsFallInTheirSizeClasses) {
  NoMemoryManager pooled(nullptr);
  QacFastAllocator a(nullptr, "fast");
  struct Case {
    unsigned long request;
    long recycled;  // block size on the free list after freeing it, 0 for a large block
  } cases[] = {{1, 24}, {10, 24}, {16, 24}, {17, 32}, {24, 32}, {25, 40}, {248, 256}, {249, 0}, {1000, 0}};
  for (const Case& c : cases) {
    long large = a.getLargeBlockBytes();
    void* p = a.allocBlock(c.request);
    std::memset(p, 0xab, c.request);
    EXPECT_EQ(a.getLargeBlockBytes() - large, c.recycled ? 0 : static_cast<long>(QacRound8(c.request)));
    a.freeBlock(p, c.request);
    EXPECT_EQ(a.getRecyclerUsage(), c.recycled) << c.request;
    EXPECT_EQ(a.getLargeBlockBytes(), 0);
    // The freed block is the next one of its class.
    if (c.recycled) EXPECT_EQ(a.allocBlock(c.request), p) << c.request;
    a.deallocAll();
    a.init();
  }
  EXPECT_EQ(a.allocBlock(0), nullptr);
  a.freeBlock(nullptr, 0);
  EXPECT_EQ(a.getRecyclerUsage(), 0);
}

TEST(QacFastAllocatorTest, WhollyFreeChunkGoesBackWhileAnotherRemains) {
  NoMemoryManager pooled(nullptr);
  QacFastAllocator a(nullptr, "fast");
  EXPECT_EQ(a.getMemoryUsage(), 8192);
  EXPECT_EQ(a.getPeakMemoryUsage(), 8192);
  // 254 blocks of 32 bytes fill the 8152 bytes of the first chunk.
  std::vector<void*> first, second;
  for (int i = 0; i < 254; ++i) first.push_back(a.allocBlock(24));
  EXPECT_EQ(a.getChunkCount(), 1);
  for (int i = 0; i < 200; ++i) second.push_back(a.allocBlock(24));
  EXPECT_EQ(a.getChunkCount(), 2);
  EXPECT_EQ(a.getMemoryUsage(), 16384);
  for (void* p : second) a.freeBlock(p, 24);
  EXPECT_EQ(a.getChunkCount(), 1);
  EXPECT_EQ(a.getMemoryUsage(), 8192);
  EXPECT_EQ(a.getPeakMemoryUsage(), 16384);
  // The released chunk's blocks left the free lists with it.
  EXPECT_EQ(a.getRecyclerUsage(), 0);
  for (void* p : first) a.freeBlock(p, 24);
  EXPECT_EQ(a.getChunkCount(), 1);
  EXPECT_EQ(a.getRecyclerUsage(), 254 * 32);
  // Blocks of the kept chunk are handed out again.
  for (int i = 0; i < 254; ++i) a.allocBlock(24);
  EXPECT_EQ(a.getChunkCount(), 1);
  EXPECT_EQ(a.getRecyclerUsage(), 0);
}

TEST(QacFastAllocatorTest, MixedClassesSurviveChunkRelease) {
  NoMemoryManager pooled(nullptr);
  QacFastAllocator a(nullptr, "fast");
  std::vector<std::pair<unsigned char*, unsigned long>> live;
  unsigned seed = 7;
  for (int round = 0; round < 20000; ++round) {
    seed = seed * 1103515245u + 12345u;
    if (live.size() < 400 && (seed >> 16) % 3 != 0) {
      unsigned long n = 1 + (seed >> 8) % 300;
      unsigned char* p = static_cast<unsigned char*>(a.allocBlock(n));
      std::memset(p, static_cast<int>(n & 0xff), n);
      live.push_back({p, n});
    } else if (!live.empty()) {
      size_t k = (seed >> 4) % live.size();
      auto [p, n] = live[k];
      for (unsigned long i = 0; i < n; ++i) ASSERT_EQ(p[i], n & 0xff);
      a.freeBlock(p, n);
      live[k] = live.back();
      live.pop_back();
    }
  }
  for (auto [p, n] : live) a.freeBlock(p, n);
  EXPECT_EQ(a.getChunkCount(), 1);
  EXPECT_EQ(a.getLargeBlockBytes(), 0);
  EXPECT_LE(a.getPeakMemoryUsage(), 400 * 320 + 20 * 8192);
}

TEST(QacFastAllocatorTest, NoMemoryManagerMakesEveryBlockLarge) {
  NoMemoryManager off("");
  QacFastAllocator a(nullptr, "fast");
  EXPECT_FALSE(a.isPooled());
  void* p = a.allocBlock(10);
  void* q = a.allocBlock(100);
  EXPECT_EQ(a.getMemoryUsage(), 8192 + 16 + 104);
  a.freeBlock(p, 10);
  EXPECT_EQ(a.getRecyclerUsage(), 0);
  EXPECT_EQ(a.getMemoryUsage(), 8192 + 104);
  a.freeBlock(q, 100);
  EXPECT_EQ(a.getPeakMemoryUsage(), 8192 + 120);
  {
    // Read again at every initialisation.
    NoMemoryManager on(nullptr);
    a.init();
    EXPECT_TRUE(a.isPooled());
  }
}

TEST(QacMassAllocatorTest, ArenasFillInOrderAndLargeBlocksGoToTheHeap) {
  NoMemoryManager pooled(nullptr);
  QacMassAllocator a(nullptr, "mass");
  EXPECT_EQ(a.getMemoryUsage(), 63 * 8 + 8192);
  char* p = static_cast<char*>(a.allocBlock(10));
  char* q = static_cast<char*>(a.allocBlock(512));
  EXPECT_EQ(q, p + 16);
  EXPECT_EQ(a.allocBlock(0), q + 512);
  a.allocBlock(513);
  EXPECT_EQ(a.getLargeBlockBytes(), 520);
  EXPECT_EQ(a.getMemoryUsage(), 63 * 8 + 8192);
  // A block that would cross the arena end starts a new arena.
  for (int i = 0; i < 14; ++i) a.allocBlock(512);
  EXPECT_EQ(a.getArenasInUse(), 1);
  char* fresh = static_cast<char*>(a.allocBlock(512));
  EXPECT_EQ(a.getArenasInUse(), 2);
  char* next = static_cast<char*>(a.allocBlock(8));
  EXPECT_EQ(next, fresh + 512);
  a.freeBlock(p, 10);
  EXPECT_EQ(a.getRecyclerUsage(), 10);
}

TEST(QacMassAllocatorTest, TableDoublesAndRewindReusesArenas) {
  NoMemoryManager pooled(nullptr);
  QacMassAllocator a(nullptr, "mass");
  for (int i = 0; i < 63 * 16; ++i) a.allocBlock(512);
  EXPECT_EQ(a.getArenasInUse(), 63);
  EXPECT_EQ(a.getTableCapacity(), 63);
  a.allocBlock(8);
  EXPECT_EQ(a.getArenasInUse(), 64);
  EXPECT_EQ(a.getTableCapacity(), 126);
  EXPECT_EQ(a.getMemoryUsage(), 126 * 8 + 64 * 8192);
  a.rewind();
  EXPECT_EQ(a.getArenasInUse(), 1);
  for (int i = 0; i < 64 * 16; ++i) a.allocBlock(512);
  EXPECT_EQ(a.getArenasInUse(), 64);
  EXPECT_EQ(a.getTableCapacity(), 126);
  a.release();
  a.init();
  EXPECT_EQ(a.getMemoryUsage(), 63 * 8 + 8192);
}

TEST(QacMassAllocatorTest, NoMemoryManagerSendsEveryRequestToTheHeap) {
  NoMemoryManager off("1");
  QacMassAllocator a(nullptr, "mass");
  a.allocBlock(1);
  EXPECT_EQ(a.getLargeBlockBytes(), 8);
  a.allocBlock(16);
  EXPECT_EQ(a.getLargeBlockBytes(), 24);
}

TEST(QacTempArrayAllocatorTest, BuffersAreKeptInStackOrder) {
  QacTempArrayAllocator a(nullptr, "temp");
  EXPECT_EQ(a.getMemoryUsage(), 64);
  long mark = a.getNextSlot();
  std::vector<void*> taken;
  for (int i = 0; i < 5; ++i) taken.push_back(a.allocBlock(100));
  EXPECT_EQ(a.getCapacity(), 8);
  EXPECT_EQ(a.getMemoryUsage(), 8 * 16 + 5 * 104);
  EXPECT_EQ(a.getRecyclerUsage(), 0);
  a.setNextSlot(mark);
  EXPECT_EQ(a.getRecyclerUsage(), 5 * 104);
  EXPECT_EQ(a.allocBlock(50), taken[0]);
  EXPECT_EQ(a.allocBlock(104), taken[1]);
  // Too small a buffer is replaced.
  a.allocBlock(1000);
  EXPECT_EQ(a.getMemoryUsage(), 8 * 16 + 4 * 104 + 1000);
}

TEST(QacSimpleAllocatorTest, CountsRoundedBytes) {
  QacSimpleAllocator a(nullptr, "simple");
  void* p = a.allocBlock(10);
  void* q = a.allocBlock(20);
  EXPECT_EQ(a.getMemoryUsage(), 16 + 24);
  a.freeBlock(p, 10);
  a.freeBlock(nullptr, 10);
  EXPECT_EQ(a.getMemoryUsage(), 24);
  EXPECT_EQ(a.getPeakMemoryUsage(), 40);
  a.freeBlock(q, 20);
  EXPECT_EQ(a.getRecyclerUsage(), 0);
}

TEST(QacStaticAllocatorTest, ReusesFreedBlocksOfTheSameClass) {
  NoMemoryManager pooled(nullptr);
  QacStaticAllocator a("static");
  void* p64 = a.allocBlock(64);
  void* p65 = a.allocBlock(65);
  EXPECT_EQ(a.getSizeAllocator()->getCurrentBytes(), 129);
  a.freeBlock(p64, 64);
  a.freeBlock(p65, 65);
  EXPECT_EQ(a.allocBlock(57), p64);  // same 64-byte class
  EXPECT_EQ(a.allocBlock(128), p65);  // same 128-byte class
  EXPECT_EQ(a.allocBlock(0), nullptr);
  EXPECT_EQ(a.getMemoryUsage(), a.getStack()->getMemory());
  EXPECT_EQ(a.getPeakMemoryUsage(), a.getMemoryUsage());
  EXPECT_THROW(a.allocBlock((1ul << 38) + 1), QacException);
}

TEST(QacStaticAllocatorTest, NoMemoryManagerUsesAllocationLists) {
  NoMemoryManager off("");
  QacStaticAllocator a("static");
  EXPECT_EQ(a.getStack()->getMode(), QacZTRAllocationStack::Recorded);
  EXPECT_FALSE(a.getSizeAllocator()->getClass(0)->isPooling());
  unsigned long before = a.getStack()->getIndex();
  void* p = a.allocBlock(30);
  EXPECT_EQ(a.getStack()->getIndex(), before);
  a.freeBlock(p, 30);
  a.allocBlock(100);
  EXPECT_EQ(a.getPeakMemoryUsage(), 100);
}

TEST(QacMeteredAllocatorTest, RegistersWithItsMeterForItsLifetime) {
  QacMemoryMeter meter;
  {
    QacFastAllocator a(&meter, "a");
    EXPECT_EQ(meter.getFirstAllocator(), &a);
    {
      QacMassAllocator b(&meter, "b");
      EXPECT_EQ(meter.getFirstAllocator(), &b);
      EXPECT_EQ(b.getMeterLink(), &a);
      EXPECT_STREQ(b.getAllocatorName(), "b");
    }
    EXPECT_EQ(meter.getFirstAllocator(), &a);
    EXPECT_EQ(a.getMeterLink(), nullptr);
    QacSimpleAllocator c(&meter, "c");
    {
      QacSimpleAllocator middle(&meter, "middle");
      QacSimpleAllocator last(&meter, "last");
      EXPECT_EQ(meter.getFirstAllocator(), &last);
      meter.unregisterAllocator(&middle);
      EXPECT_EQ(last.getMeterLink(), &c);
      EXPECT_EQ(middle.getMeterLink(), nullptr);
      meter.registerAllocator(&middle);  // its destructor unregisters it again
    }
    EXPECT_EQ(meter.getFirstAllocator(), &c);
    EXPECT_EQ(c.getMeterLink(), &a);
  }
  EXPECT_EQ(meter.getFirstAllocator(), nullptr);
}

TEST(QacAllocatorRttiTest, TreeOfAllocatorTypes) {
  QacFastAllocator fast(nullptr, "f");
  QacZTRAllocationStack stack;
  QacAllocationStackAllocator onStack(&stack);
  EXPECT_TRUE(fast.isType(QacMeteredAllocator::GetTypeInfo()));
  EXPECT_TRUE(fast.isType(QacAllocator::GetTypeInfo()));
  EXPECT_FALSE(fast.isType(QacMassAllocator::GetTypeInfo()));
  EXPECT_FALSE(onStack.isType(QacMeteredAllocator::GetTypeInfo()));
  EXPECT_EQ(QacGetRttiTypeName(&fast), "QacFastAllocator");
  EXPECT_EQ(fast.getBaseTypeInfo(), QacMeteredAllocator::GetTypeInfo());
  EXPECT_STREQ(onStack.getAllocatorName(), "QacAllocationStackAllocator");
  EXPECT_EQ(onStack.allocBlock(24), stack.getFirstPart()->_data);
}

TEST(QacReversibleAllocatorTest, PlacesOnTheManagersHeapUntilBacktracking) {
  NoMemoryManager pooled(nullptr);
  QacZTRManagerI manager(0, nullptr);
  QacReversibleAllocator a(&manager);
  QacZTRAllocationStack* heap = manager.getHeap();
  unsigned long mark = heap->getIndex();
  long* top = heap->getTop();
  EXPECT_EQ(a.allocBlock(40), top);
  EXPECT_EQ(heap->getIndex(), mark + 6);
  a.freeBlock(top, 40);
  EXPECT_EQ(heap->getIndex(), mark + 6);
  heap->setIndex(mark);
  EXPECT_EQ(a.allocBlock(8), top);
  EXPECT_STREQ(a.getAllocatorName(), "QacReversibleAllocator");
  QacReversibleAllocator detached(nullptr);
  char* block = static_cast<char*>(detached.allocBlock(16));
  block[15] = 1;
  delete[] block;
}

TEST(QacReversibleAllocatorTest, ManagedStackReportsThroughTheManager) {
  QacZTRManagerI manager(0, nullptr);
  QacZTRAllocationStack* heap = manager.getHeap();
  EXPECT_EQ(heap->getErrorReporter(), manager.getErrorReporter());
  testing::internal::CaptureStderr();
  EXPECT_THROW(heap->setIndex(1ul << 40), QacException);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("stacking a full stack"), std::string::npos);
}

class Node : public QacNamedAllocatedObject {
 public:
  Node(QacAllocator* allocator, const char* name) : QacNamedAllocatedObject(allocator, name) {}
  long payload[5] = {};
  QAC_RTTI_DECL(Node, QacNamedAllocatedObject)
};

TEST(QacAllocatedObjectTest, DeletingGivesTheWholeObjectBackToItsAllocator) {
  NoMemoryManager pooled(nullptr);
  QacFastAllocator a(nullptr, "objects");
  QacAllocatedObject* node = new (&a) Node(&a, "first node");
  EXPECT_STREQ(static_cast<Node*>(node)->getName(), "first node");
  EXPECT_EQ(a.getRecyclerUsage(), 0);
  delete node;
  // The object block (its dynamic size) and the name block are both free.
  long objectBlock = static_cast<long>((sizeof(Node) + 15) & ~7ul);
  EXPECT_EQ(a.getRecyclerUsage(), objectBlock + 24);
  EXPECT_EQ(QacGetAllocator(nullptr, nullptr), nullptr);
}

TEST(QacAllocatedObjectTest, NameCanBeSetFromItself) {
  QacFastAllocator a(nullptr, "objects");
  Node* node = new (&a) Node(&a, "a name long enough to span blocks");
  node->setName(node->getName());
  EXPECT_STREQ(node->getName(), "a name long enough to span blocks");
  node->setName(nullptr);
  EXPECT_EQ(node->getName(), nullptr);
  EXPECT_EQ(QacGetAllocator(nullptr, node), &a);
  delete node;
}

// Allocate-then-backtrack cycles must not grow any allocator.
TEST(QacAllocatorBulkTest, MillionAllocateBacktrackCyclesStayBounded) {
  NoMemoryManager pooled(nullptr);
  QacZTRAllocationStack stack;
  QacAllocationStackAllocator onStack(&stack);
  QacFastAllocator fast(nullptr, "fast");
  QacStaticAllocator sized("static");
  QacZTRAllocationStack recorded(nullptr, 1);
  long stackPeak = 0, fastPeak = 0, sizedPeak = 0, recordedPeak = 0;
  for (long cycle = 0; cycle < 1000000; ++cycle) {
    unsigned long mark = stack.getIndex();
    unsigned long recordedMark = recorded.getIndex();
    unsigned long n = 8 + (cycle % 13) * 24;
    void* blocks[4];
    for (int k = 0; k < 4; ++k) {
      onStack.allocBlock(n * (k + 1));
      blocks[k] = fast.allocBlock(n + k);
    }
    void* s = sized.allocBlock(n);
    recorded.allocate(n);
    stack.setIndex(mark);
    recorded.setIndex(recordedMark);
    for (int k = 3; k >= 0; --k) fast.freeBlock(blocks[k], n + k);
    sized.freeBlock(s, n);
    if (cycle == 1000) {
      stackPeak = stack.getPeak();
      fastPeak = fast.getPeakMemoryUsage();
      sizedPeak = sized.getPeakMemoryUsage();
      recordedPeak = recorded.getPeak();
    }
  }
  EXPECT_EQ(stack.getIndex(), 0u);
  EXPECT_EQ(stack.getPeak(), stackPeak);
  EXPECT_EQ(stack.getMemory(), QacZTRStack::InitialMemory);
  EXPECT_EQ(fast.getPeakMemoryUsage(), fastPeak);
  EXPECT_EQ(fast.getMemoryUsage(), 8192);
  EXPECT_EQ(sized.getPeakMemoryUsage(), sizedPeak);
  EXPECT_EQ(sized.getSizeAllocator()->getCurrentBytes(), 0);
  EXPECT_EQ(recorded.getPeak(), recordedPeak);
  EXPECT_EQ(recorded.getIndex(), 0u);
}

}  // namespace
