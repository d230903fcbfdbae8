// The trail and the reversible values: what is recorded, and that restoring
// to a mark brings every word back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/rev_values.h"
#include "engine/core/manager/trail.h"

namespace {

class TrailTest : public ::testing::Test {
protected:
  QacZTRManagerI m{1, nullptr};
  QacZTRTrailStack& trail() { return *m._trail; }
  // A new recording epoch, as a choice point makes one.
  void nextStamp() { ++m._stamp; }
};

TEST_F(TrailTest, ReversibleIntRecordsOncePerStamp) {
  trail().setTrailing(true);
  QacZTRRevInt x(&m, 5);
  nextStamp();
  const unsigned long mark = trail().getIndex();
  x.setValue(&m, 6);
  x.setValue(&m, 7);
  EXPECT_EQ(trail().getIndex(), mark + 2);
  EXPECT_EQ(x.getValue(), 7);
  trail().restore(mark);
  EXPECT_EQ(x.getValue(), 5);
}

TEST_F(TrailTest, UnchangedValueRecordsNothingAndKeepsItsStamp) {
  trail().setTrailing(true);
  QacZTRRevInt x(&m, 5);
  nextStamp();
  x.setValue(&m, 5);
  EXPECT_EQ(trail().getIndex(), 0u);
  EXPECT_EQ(x.getStamp(), 0u);
  QacZTRRevFloat f(&m, 0.0);
  f.setValue(&m, -0.0);  // floating equality: no change
  EXPECT_EQ(trail().getIndex(), 0u);
  EXPECT_FALSE(std::signbit(f.getValue()));
}

TEST_F(TrailTest, TrailingOffTakesTheStampWithoutRecording) {
  QacZTRRevInt x(&m, 1);
  nextStamp();
  x.setValue(&m, 2);
  EXPECT_EQ(x.getValue(), 2);
  EXPECT_EQ(x.getStamp(), m._stamp);
  EXPECT_EQ(trail().getIndex(), 0u);
  // Same stamp after recording is switched on: still not recorded.
  trail().setTrailing(true);
  x.setValue(&m, 3);
  EXPECT_EQ(trail().getIndex(), 0u);
  long word = 9;
  trail().setTrailing(false);
  trail().insertAddressValueInline(reinterpret_cast<void**>(&word));
  EXPECT_EQ(trail().getIndex(), 0u);
}

TEST_F(TrailTest, NestedStampsRestoreNewestFirst) {
  trail().setTrailing(true);
  QacZTRRevInt x(&m, 10);
  nextStamp();
  const unsigned long outer = trail().getIndex();
  x.setValue(&m, 11);
  nextStamp();
  const unsigned long inner = trail().getIndex();
  x.setValue(&m, 12);
  EXPECT_EQ(trail().getIndex(), outer + 4);
  trail().restore(inner);
  EXPECT_EQ(x.getValue(), 11);
  x.setValue(&m, 13);
  trail().restore(outer);
  EXPECT_EQ(x.getValue(), 10);
}

TEST_F(TrailTest, PartSwitchWritesALinkingRecordAndRestoresAcrossIt) {
  trail().setTrailing(true);
  std::vector<long> words(2500);
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<long>(i);
  for (int i = 0; i < 1999; ++i) trail().insertAddressValueInline(reinterpret_cast<void**>(&words[i]));
  EXPECT_EQ(trail().getIndex(), 3998u);
  QacZTRStackPart* first = trail().getCurrentPart();
  long* firstTop = trail().getTop();
  trail().insertAddressValueInline(reinterpret_cast<void**>(&words[1999]));
  EXPECT_EQ(trail().getIndex(), 4004u);
  EXPECT_NE(trail().getCurrentPart(), first);
  for (int i = 2000; i < 2500; ++i) trail().insertAddressValueInline(reinterpret_cast<void**>(&words[i]));
  for (long& w : words) w = -1;
  const double work = m._work;
  trail().restore(0);
  for (size_t i = 0; i < words.size(); ++i) ASSERT_EQ(words[i], static_cast<long>(i)) << i;
  EXPECT_EQ(trail().getIndex(), 0u);
  EXPECT_EQ(trail().getCurrentPart(), first);
  EXPECT_EQ(trail().getTop(), first->_data);
  EXPECT_NE(firstTop, first->_data);
  EXPECT_DOUBLE_EQ(m._work - work, 2502 * QacZTRTrailStack::RestoreWorkPerPair);
  // Restoring to the current index does no work.
  trail().restore(0);
  EXPECT_DOUBLE_EQ(m._work - work, 2502 * QacZTRTrailStack::RestoreWorkPerPair);
}

TEST_F(TrailTest, SparePartsAreReusedAfterBacktracking) {
  trail().setTrailing(true);
  long word = 0;
  for (int i = 0; i < 2100; ++i) trail().insertAddressValueInline(reinterpret_cast<void**>(&word));
  const long memory = trail().getMemory();
  trail().restore(0);
  for (int i = 0; i < 2100; ++i) trail().insertAddressValueInline(reinterpret_cast<void**>(&word));
  EXPECT_EQ(trail().getMemory(), memory);
  EXPECT_EQ(trail().getIndex(), 4204u);
}

TEST_F(TrailTest, GlobalTrailResetUndoesEverythingAndKeepsRecording) {
  QacZTRGlobalTrailStack global(&m);
  long a = 1, b = 2;
  global.insertAddressValueInline(reinterpret_cast<void**>(&a));
  a = 10;
  global.insertAddressValueInline(reinterpret_cast<void**>(&b));
  b = 20;
  global.insertAddressValueInline(reinterpret_cast<void**>(&a));
  a = 100;
  global.reset();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_TRUE(global.getTrail().isTrailing());
  EXPECT_EQ(global.getIndex(), 0u);
}

TEST_F(TrailTest, SetBaseBelowTheBaseIsAnInternalError) {
  trail().setTrailing(true);
  long word = 0;
  for (int i = 0; i < 10; ++i) trail().insertAddressValueInline(reinterpret_cast<void**>(&word));
  trail().setBase(10);
  try {
    trail().setBase(4);
    FAIL() << "no error";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 25);
  }
}

TEST_F(TrailTest, SetBaseMovesWhollyFrozenPartsToSpares) {
  trail().setTrailing(true);
  long word = 0;
  for (int i = 0; i < 2500; ++i) trail().insertAddressValueInline(reinterpret_cast<void**>(&word));
  QacZTRStackPart* first = trail().getFirstPart();
  trail().setBase(4100);
  EXPECT_NE(trail().getFirstPart(), first);
  EXPECT_EQ(trail().getFirstPart()->_previous, nullptr);
  EXPECT_EQ(trail().getCurrentPart()->_next, first);
}

TEST_F(TrailTest, EveryKindOfCellComesBack) {
  trail().setTrailing(true);
  int target = 0;
  QacZTRRevBool flag(&m, 0);
  QacZTRRevAny pointer(&m, nullptr);
  QacZTRRevFloat number(&m, 1.5);
  nextStamp();
  const unsigned long mark = trail().getIndex();
  flag.setValue(&m, 1);
  pointer.setValue(&m, &target);
  number.setValue(&m, -2.25);
  trail().restore(mark);
  EXPECT_EQ(flag.getValue(), 0);
  EXPECT_EQ(pointer.getValue(), nullptr);
  EXPECT_EQ(number.getValue(), 1.5);
}

}  // namespace
