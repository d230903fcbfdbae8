// Saturated bound arithmetic, the overflow tests that choose the safe
// expression classes, and quotients rounded down and up.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/arith/int_bounds.h"

namespace {

constexpr int64_t M = QacIntMax;
constexpr int64_t F = QacIntMax - 1;  // the largest finite bound

TEST(IntBounds, SaturatedSumsAndDifferences) {
  struct Case {
    int64_t (*op)(int64_t, int64_t);
    int64_t a, b, result;
  } cases[] = {
      {QacLowerSum, -F, -5, -M},  {QacLowerSum, -F, 0, -F},   {QacLowerSum, -M, 10, -M}, {QacLowerSum, 3, 4, 7},
      {QacLowerSum, F, F, M},     {QacUpperSum, 5, M, M},     {QacUpperSum, F, 1, M},    {QacUpperSum, -F, -F, -M},
      {QacUpperSum, 3, -4, -1},   {QacLowerDiff, 0, M, -M},   {QacLowerDiff, -M, 0, -M}, {QacLowerDiff, 0, F, -F},
      {QacLowerDiff, F, -F, M},   {QacUpperDiff, M, 0, M},    {QacUpperDiff, 0, -M, M},  {QacUpperDiff, 0, -F, F},
      {QacUpperDiff, -F, F, -M},  {QacUpperDiff, 7, 2, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(c.op(c.a, c.b), c.result) << c.a << " " << c.b;
}

TEST(IntBounds, OverflowTests) {
  EXPECT_FALSE(possibleIntOverflowIfAdd(F, 0));
  EXPECT_TRUE(possibleIntOverflowIfAdd(F, 1));
  EXPECT_TRUE(possibleIntOverflowIfAdd(M, 0));
  EXPECT_TRUE(possibleIntOverflowIfAdd(0, -M));
  EXPECT_TRUE(possibleIntOverflowIfAdd(-F, -1));
  EXPECT_FALSE(possibleIntOverflowIfAdd(-F, 1));
  EXPECT_FALSE(possibleIntOverflowIfSub(F, 0));
  EXPECT_TRUE(possibleIntOverflowIfSub(F, -1));
  EXPECT_TRUE(possibleIntOverflowIfSub(0, M));
  EXPECT_FALSE(possibleIntOverflowIfSub(0, F));
  EXPECT_TRUE(possibleIntOverflowIfSub(-1, F));
}

TEST(IntBounds, RoundedQuotients) {
  struct Case {
    int64_t a, b, down, up;
  } cases[] = {{7, 2, 3, 4},   {-7, 2, -4, -3}, {-6, 2, -3, -3}, {6, 2, 3, 3},  {7, -2, -4, -3},
               {-7, -2, 3, 4}, {-1, 2, -1, 0},  {1, 2, 0, 1},    {-4, 2, -2, -2}, {0, 5, 0, 0},
               {M, 2, M / 2, M / 2 + 1}, {-M, 2, -M / 2 - 1, -M / 2}, {-M, -1, M, M}};
  for (const Case& c : cases) {
    EXPECT_EQ(QacZTRDownDiv(c.a, c.b), c.down) << c.a << "/" << c.b;
    EXPECT_EQ(QacZTRUpDiv(c.a, c.b), c.up) << c.a << "/" << c.b;
  }
  std::mt19937_64 gen(3);
  std::uniform_int_distribution<int64_t> value(-1000, 1000);
  for (int i = 0; i < 5000; ++i) {
    int64_t a = value(gen), b = value(gen);
    if (b == 0) continue;
    EXPECT_EQ(QacZTRDownDiv(a, b), static_cast<int64_t>(std::floor(double(a) / double(b)))) << a << "/" << b;
    EXPECT_EQ(QacZTRUpDiv(a, b), static_cast<int64_t>(std::ceil(double(a) / double(b)))) << a << "/" << b;
  }
}

}  // namespace
