#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/memory/stacks.h"

namespace {

TEST(QacZTRStackTest, FreshStackAndFirstMoveAccountTheirParts) {
  QacZTRStack stack;
  EXPECT_EQ(stack.getMemory(), 32104);
  EXPECT_EQ(stack.getPeak(), 32104);
  EXPECT_EQ(stack.getIndex(), 0u);
  stack.checkPush(1);
  stack.check(4000);
  EXPECT_EQ(stack.getMemory(), 64144);
  EXPECT_EQ(stack.getPeak(), 64144);
  EXPECT_NE(stack.getCurrentPart(), stack.getFirstPart());
  EXPECT_EQ(stack.getCurrentPart()->_base, 1u);
}

TEST(QacZTRStackTest, CheckMovesOnWhenTheFrameReachesThePartEnd) {
  struct Case {
    unsigned long index, count;
    bool moves;
  } cases[] = {{1, 3998, false}, {1, 3999, true}, {3998, 1, false}, {3999, 1, true}, {100, 3900, true}, {100, 3899, false}};
  for (const Case& c : cases) {
    QacZTRStack stack;
    stack.setIndex(c.index);
    stack.check(c.count);
    EXPECT_EQ(stack.getCurrentPart() != stack.getFirstPart(), c.moves) << c.index << "+" << c.count;
  }
}

TEST(QacZTRStackTest, PushAndPopAcrossPartBoundaries) {
  QacZTRStack stack;
  const long n = 10000;
  for (long i = 0; i < n; ++i) stack.checkPush(i * 3);
  EXPECT_EQ(stack.getIndex(), static_cast<unsigned long>(n));
  EXPECT_GE(stack.getMemory(), 32104 + 2 * 32040);
  for (long i = n - 1; i >= 0; --i) ASSERT_EQ(stack.checkPop(), i * 3) << i;
  EXPECT_EQ(stack.getIndex(), 0u);
  EXPECT_EQ(stack.getCurrentPart(), stack.getFirstPart());
  // Frames pushed whole stay contiguous, and come back whole.
  std::vector<long> frame(1500);
  for (long round = 0; round < 6; ++round) {
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = round * 10000 + static_cast<long>(i);
    stack.push(frame.size(), frame.data());
  }
  for (long round = 5; round >= 0; --round) {
    stack.pop(frame.size());
    const long* words = stack.getTop();
    for (size_t i = 0; i < frame.size(); ++i) ASSERT_EQ(words[i], round * 10000 + static_cast<long>(i));
  }
}

TEST(QacZTRStackTest, BackAtASecondPartBaseThePartIsReusedWithoutAllocating) {
  QacZTRStack stack;
  stack.setIndex(10);
  stack.check(4000);
  QacZTRStackPart* second = stack.getCurrentPart();
  long memory = stack.getMemory();
  stack.setIndex(20);
  stack.setIndex(10);
  EXPECT_EQ(stack.getCurrentPart(), stack.getFirstPart());
  EXPECT_EQ(stack.getTop(), stack.getFirstPart()->_data + 10);
  stack.check(3995);
  EXPECT_EQ(stack.getCurrentPart(), second);
  EXPECT_EQ(stack.getMemory(), memory);
  // A frame larger than the spare replaces it.
  stack.setIndex(10);
  stack.check(5000);
  EXPECT_NE(stack.getCurrentPart(), stack.getFirstPart());
  EXPECT_EQ(stack.getCurrentPart()->_capacity, 5000);
  EXPECT_EQ(stack.getMemory(), 32104 + 5000 * 8 + 40);
}

TEST(QacZTRStackTest, EmptyFirstPartTooSmallIsReplaced) {
  QacZTRStack stack;
  stack.check(6000);
  EXPECT_EQ(stack.getCurrentPart(), stack.getFirstPart());
  EXPECT_EQ(stack.getFirstPart()->_capacity, 6000);
  EXPECT_EQ(stack.getMemory(), 64 + 6000 * 8 + 40);
  EXPECT_EQ(stack.getPeak(), 64 + 6000 * 8 + 40);
}

// A stack whose first part stands for indexes from base up, as a trail
// frozen below base has.
class FrozenStack : public QacZTRStack {
 public:
  FrozenStack(unsigned long base, unsigned long index) {
    _first->_base = base;
    _index = index;
    _top = _first->_data + (index - base);
  }
};

TEST(QacZTRStackTest, MovingOutsideThePartsIsAnInternalError) {
  struct Case {
    unsigned long base, index;
    bool check;  // check(5000) instead of setIndex(target)
    unsigned long target;
    const char* what;
  } cases[] = {
      {0, 0, false, 4000 * 3, "stacking a full stack"},
      {50, 100, false, 40, "unstacking an empty stack"},
      {50, 100, false, 50, "unstacking an empty stack"},
      {100, 100, true, 0, "non null index for empty stack"},
  };
  for (const Case& c : cases) {
    FrozenStack stack(c.base, c.index);
    testing::internal::CaptureStderr();
    try {
      if (c.check)
        stack.check(5000);
      else
        stack.setIndex(c.target);
      FAIL() << c.what;
    } catch (const QacException& e) {
      EXPECT_EQ(e.getCode(), 25);
      EXPECT_STREQ(e.getMessage(), "internal error");
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.what), std::string::npos) << c.what;
  }
  // Above the base, going down is fine.
  FrozenStack stack(50, 100);
  stack.setIndex(51);
  EXPECT_EQ(stack.getTop(), stack.getFirstPart()->_data + 1);
}

TEST(QacZTRStackTest, ResetKeepsThePartsAndDeallocateFreesTheRest) {
  QacZTRStack stack;
  for (long i = 0; i < 9000; ++i) stack.checkPush(i);
  long memory = stack.getMemory();
  stack.reset();
  EXPECT_EQ(stack.getIndex(), 0u);
  EXPECT_EQ(stack.getMemory(), memory);
  EXPECT_EQ(stack.getTop(), stack.getFirstPart()->_data);
  stack.deallocate(stack.getFirstPart()->_next);
  EXPECT_EQ(stack.getMemory(), 32104);
  EXPECT_EQ(stack.getFirstPart()->_next, nullptr);
}

TEST(QacZTRAllocationStackTest, CarvedBlocksTakeWholeSixteenByteUnits) {
  struct Case {
    unsigned long bytes, words;
  } cases[] = {{1, 2}, {16, 2}, {17, 4}, {32, 4}, {33, 6}, {0, 0}};
  for (const Case& c : cases) {
    QacZTRAllocationStack stack;
    stack.allocate(8);
    long* top = stack.getTop();
    void* block = stack.allocate(c.bytes);
    EXPECT_EQ(block, top);
    EXPECT_EQ(stack.getIndex(), 2 + c.words) << c.bytes;
  }
}

TEST(QacZTRAllocationStackTest, SettingTheIndexBackReclaimsTheBlocks) {
  QacZTRAllocationStack stack;
  unsigned long mark = stack.getIndex();
  void* first = stack.allocate(100);
  for (int i = 0; i < 5000; ++i) stack.allocate(40);
  long memory = stack.getMemory();
  stack.setIndex(mark);
  EXPECT_EQ(stack.allocate(100), first);
  for (int i = 0; i < 5000; ++i) stack.allocate(40);
  EXPECT_EQ(stack.getMemory(), memory);
}

TEST(QacZTRAllocationStackTest, RecordedModeFreesHeapBlocksOnTheWayDown) {
  QacZTRAllocationStack stack(nullptr, 1);
  EXPECT_EQ(stack.getMode(), QacZTRAllocationStack::Recorded);
  stack.allocate(10);
  unsigned long mark = stack.getIndex();
  EXPECT_EQ(mark, 2u);
  // Enough records to cross into a second part.
  for (int i = 0; i < 3000; ++i) static_cast<char*>(stack.allocate(24))[23] = 1;
  EXPECT_EQ(stack.getIndex(), mark + 6000);
  stack.setIndex(stack.getIndex() + 10);  // upwards: nothing happens
  EXPECT_EQ(stack.getIndex(), mark + 6000);
  stack.setIndex(mark);
  EXPECT_EQ(stack.getIndex(), mark);
  EXPECT_EQ(stack.getCurrentPart(), stack.getFirstPart());
  stack.reset();
  EXPECT_EQ(stack.getIndex(), 0u);
  EXPECT_EQ(stack.getMode(), QacZTRAllocationStack::Recorded);
}

TEST(QacZTRAllocationStackTest, PlacementUsesTheHeapWithoutAStackOrWhenOff) {
  char* heap = static_cast<char*>(operator new(32, static_cast<QacZTRAllocationStack*>(nullptr)));
  heap[31] = 'x';
  delete[] heap;
  QacZTRAllocationStack stack;
  stack.setMode(QacZTRAllocationStack::Off);
  unsigned long index = stack.getIndex();
  char* block = static_cast<char*>(operator new(32, &stack));
  EXPECT_EQ(stack.getIndex(), index);
  delete[] block;
  stack.reset();
  EXPECT_EQ(stack.getMode(), QacZTRAllocationStack::Carved);
  void* onStack = operator new(32, &stack);
  EXPECT_EQ(onStack, stack.getFirstPart()->_data);
  EXPECT_EQ(stack.getIndex(), 4u);
}

}  // namespace
