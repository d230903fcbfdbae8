#include "engine/core/util/random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

std::unique_ptr<QacZTRRandomI> make(int64_t seed) { return std::make_unique<QacZTRRandomI>(nullptr, seed); }

TEST(QacZTRRandom, ReferenceSequences) {
  auto r = make(0);
  // The reference seeding by a single word gives the standard twister.
  r->init_genrand(5489U);
  std::mt19937 reference(5489U);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(reference(), r->genrand_int32()) << i;

  // The published output of the array seeding.
  const uint32_t key[4] = {0x123, 0x234, 0x345, 0x456};
  r->init_by_array(key, 4);
  const uint32_t expected[] = {1067595299U, 955945823U, 477289528U, 4107218783U, 4228976476U};
  for (uint32_t e : expected) EXPECT_EQ(e, r->genrand_int32());
}

TEST(QacZTRRandom, SeedIsTheTwoHalvesOfTheKey) {
  struct Case {
    int64_t seed;
    uint32_t lo, hi;
  } cases[] = {{1, 1, 0}, {-1, 0xffffffffU, 0xffffffffU}, {0x100000002LL, 2, 1}, {0, 0, 0}};
  for (const Case& c : cases) {
    auto seeded = make(c.seed);
    auto byKey = make(12345);
    const uint32_t key[2] = {c.lo, c.hi};
    byKey->init_by_array(key, 2);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(byKey->genrand_int32(), seeded->genrand_int32()) << c.seed;
  }
  // Seeds that differ only in the upper half differ.
  auto a = make(7), b = make(7 + (int64_t(1) << 40));
  EXPECT_NE(a->genrand_int32(), b->genrand_int32());
}

TEST(QacZTRRandom, ReSeedRepeatsEveryKindOfDraw) {
  auto a = make(99);
  auto b = make(0);
  b->getBits(5);  // leaves bits in the reservoir, which reSeed must drop
  b->reSeed(99);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(a->getInt(10), b->getInt(10));
    ASSERT_EQ(a->getBits(40), b->getBits(40));
    ASSERT_EQ(a->getFloat(), b->getFloat());
    ASSERT_EQ(a->genrand_int32(), b->genrand_int32());
  }
}

TEST(QacZTRRandom, ReservoirUse) {
  auto a = make(3), ref = make(3);
  // getInt(1) draws nothing.
  EXPECT_EQ(0u, a->getInt(1));
  // The first small draw refills with two 32-bit draws, high one first.
  uint64_t hi = ref->genrand_int32(), lo = ref->genrand_int32();
  uint64_t word = (hi << 32) | lo;
  EXPECT_EQ(word & 1, a->getInt(2));  // one bit
  EXPECT_EQ((word >> 1) & 0x7, a->getBits(3));
  // Draws above 32 bits leave the reservoir alone.
  uint64_t h2 = ref->genrand_int32(), l2 = ref->genrand_int32();
  EXPECT_EQ(((h2 << 32) | l2) & ((uint64_t(1) << 40) - 1), a->getBits(40));
  EXPECT_EQ((word >> 4) & 0xFF, a->getBits(8));
  EXPECT_EQ(0u, a->getBits(0));
  // 52 bits remain: a 32-bit draw fits, then 20 remain and a 21-bit draw refills.
  EXPECT_EQ((word >> 12) & 0xFFFFFFFFu, a->getBits(32));
  uint64_t h3 = ref->genrand_int32(), l3 = ref->genrand_int32();
  EXPECT_EQ(((h3 << 32) | l3) & 0x1FFFFF, a->getBits(21));
  EXPECT_EQ(ref->genrand_int32(), a->genrand_int32());
}

TEST(QacZTRRandom, BoundedDrawsStayInRangeAndCoverIt) {
  auto r = make(11);
  for (uint64_t n : {2ull, 3ull, 7ull, 10ull, 1000ull, (1ull << 33) + 5, ~0ull}) {
    std::vector<bool> seen(n < 16 ? n : 0, false);
    for (int i = 0; i < 400; ++i) {
      uint64_t v = r->getInt(n);
      ASSERT_LT(v, n);
      if (n < 16) seen[v] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s) << n;
  }
  for (int i = 0; i < 10000; ++i) {
    double f = r->getFloat();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
  }
}

TEST(QacZTRRandom, RealDrawUsesTwoWordsHighFirst) {
  auto a = make(21), ref = make(21);
  uint32_t x = ref->genrand_int32() >> 5, y = ref->genrand_int32() >> 6;
  EXPECT_EQ((x * 67108864.0 + y) / 9007199254740992.0, a->genrand_res53());
}

TEST(QacZTRRandom, CloneContinuesTheSameSequence) {
  auto a = make(5);
  for (int i = 0; i < 700; ++i) a->genrand_int32();  // past one regeneration
  a->getBits(3);
  std::unique_ptr<QacZTRRandomI> c(a->makeClone(nullptr));
  EXPECT_EQ(nullptr, c->getName());
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a->genrand_int32(), c->genrand_int32());
  EXPECT_EQ(a->getFloat(), c->getFloat());
}

TEST(QacZTRRandom, Names) {
  auto r = make(1);
  EXPECT_EQ(nullptr, r->getName());
  std::string text = "restart";
  r->setName(text.c_str());
  text[0] = 'X';
  EXPECT_STREQ("restart", r->getName());
  r->setName("lns");
  EXPECT_STREQ("lns", r->getName());
  r->setName(nullptr);
  EXPECT_EQ(nullptr, r->getName());
}

}  // namespace
