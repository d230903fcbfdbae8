#include "engine/core/tables/bit_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct BitSets : ::testing::Test {
  QacZTRManagerI m{1, nullptr};
  unsigned long trailIndex() const { return m.getTrail()->getIndex(); }
  std::vector<uint64_t> words(const QacMonotonicSetI& s) const {
    return std::vector<uint64_t>(s._words, s._words + s.getWordCount());
  }
};

TEST_F(BitSets, ConstructionSizes) {
  struct Case {
    long n;
    std::vector<uint64_t> words;
  } cases[] = {
      {1, {1}},
      {64, {~uint64_t(0)}},
      {65, {~uint64_t(0), 1}},
      {130, {~uint64_t(0), ~uint64_t(0), 3}},
  };
  for (const Case& c : cases) {
    QacMonotonicSetI s(&m, c.n);
    EXPECT_EQ(c.words, words(s)) << c.n;
    EXPECT_EQ(static_cast<long>(c.words.size()) - 1, s.getLimit()) << c.n;
  }
  QacMonotonicSetI empty(&m, 0);
  EXPECT_EQ(0, empty.getSize());
}

TEST_F(BitSets, MaskOfOnesSavesNothingMaskOfZerosEmpties) {
  m.pushState();
  QacMonotonicSetI s(&m, 200);
  const unsigned long before = trailIndex();
  for (long w = 0; w < s.getWordCount(); ++w) s._mask[w] = ~uint64_t(0);
  s.intersectsWithMask();
  EXPECT_EQ(before, trailIndex());
  EXPECT_EQ(3, s.getLimit());
  for (long w = 0; w < s.getWordCount(); ++w) s._mask[w] = 0;
  s.intersectsWithMask();
  EXPECT_EQ(-1, s.getLimit());
  EXPECT_TRUE(s.isEmpty());
  m.popState();
}

// Two changes of one word under one stamp: one trail entry; backtracking
// gives back the word as before the first change, and the limit.
TEST_F(BitSets, OneSavePerStampAndBacktrack) {
  QacMonotonicSetI s(&m, 128);
  m.pushState();
  const unsigned long before = trailIndex();
  EXPECT_EQ(1, s.clearBit(3));
  const unsigned long afterFirst = trailIndex();
  EXPECT_GT(afterFirst, before);
  EXPECT_EQ(1, s.clearBit(4));
  EXPECT_EQ(afterFirst, trailIndex());
  EXPECT_EQ(0, s.clearBit(4));  // already clear
  EXPECT_EQ(afterFirst, trailIndex());
  for (long b = 64; b < 128; ++b) s.clearBit(b);
  EXPECT_EQ(0, s.getLimit());
  EXPECT_FALSE(s.isBitSet(3));
  m.popState();
  EXPECT_EQ(~uint64_t(0), s._words[0]);
  EXPECT_EQ(~uint64_t(0), s._words[1]);
  EXPECT_EQ(1, s.getLimit());
}

TEST_F(BitSets, NegationCountsZerosUntilUpdate) {
  m.pushState();
  QacMonotonicSetI s(&m, 64 * 5);
  QacCompactStaticBitSet c(&m, 3);
  for (long w : {0L, 2L, 4L})
    for (long b = 0; b < 64; ++b) c.setBitWithIncreasingIndex(w * 64 + b);
  EXPECT_EQ(3, c.getCount());
  EXPECT_EQ(3, s.intersectWithNegationOf(&c));
  EXPECT_EQ(4, s.getLimit());  // the zero words still sit in the non-zero part
  s.updateNonZeros(10);
  EXPECT_EQ(1, s.getLimit());
  std::vector<long> live(s._nonZeroIndex, s._nonZeroIndex + 2);
  std::sort(live.begin(), live.end());
  EXPECT_EQ((std::vector<long>{1, 3}), live);
  m.popState();
}

TEST_F(BitSets, CompactSetItemsAndSearches) {
  QacCompactStaticBitSet c(&m, 2);
  for (long b : {3L, 70L, 71L}) c.setBitWithIncreasingIndex(b);
  ASSERT_EQ(2, c.getCount());
  EXPECT_EQ(0, c._wordNumbers[0]);
  EXPECT_EQ(uint64_t(1) << 3, c._items[0]);
  EXPECT_EQ(1, c._wordNumbers[1]);
  EXPECT_EQ((uint64_t(1) << 6) | (uint64_t(1) << 7), c._items[1]);

  QacMonotonicSetI s(&m, 128);
  EXPECT_EQ(0, s.firstIntersectionIndexInCompactSet(&c));
  s.clearBit(3);
  EXPECT_EQ(1, s.firstIntersectionIndexInCompactSet(&c));
  QacCompactStaticBitSet none(&m, 1);
  EXPECT_EQ(-1, s.firstIntersectionIndexInCompactSet(&none));

  QacRandomAccessStaticBitSet d(&m, 128);
  d.setBit(3);
  EXPECT_EQ(-1, s.firstIntersectionIndex(&d));
  d.setBit(100);
  EXPECT_EQ(1, s.firstIntersectionIndex(&d));
}

// The mask as a union of supports, negated or intersected into the table.
TEST_F(BitSets, UnionsIntersectAndNegate) {
  m.pushState();
  QacMonotonicSetI s(&m, 130);
  QacRandomAccessStaticBitSet a(&m, 130), b(&m, 130);
  for (long bit : {1L, 65L}) a.setBit(bit);
  for (long bit : {2L, 129L}) b.setBit(bit);
  s.emptyMask();
  s.unionToMask(&a);
  s.unionToMask(&b);
  s.intersectsWithMask();
  EXPECT_EQ((std::vector<uint64_t>{6, 2, 2}), words(s));

  QacCompactStaticBitSet c(&m, 1);
  c.setBitWithIncreasingIndex(65);
  s.emptyMask();
  s.unionToMask(&c);
  s.negateMask();
  s.intersectsWithMask();  // removes bit 65: word 1 empties
  EXPECT_EQ((std::vector<uint64_t>{6, 0, 2}), words(s));
  EXPECT_EQ(1, s.getLimit());

  QacRandomAccessStaticBitSet only2(&m, 130);
  only2.setBit(2);
  s.intersectsWithSet(&only2);
  EXPECT_EQ((std::vector<uint64_t>{4, 0, 0}), words(s));
  EXPECT_EQ(0, s.getLimit());
  m.popState();
}

}  // namespace
