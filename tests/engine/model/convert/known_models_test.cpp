// Models with known solutions, from engine text to solutions: read,
// convert, label depth first.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "convert_fixture.h"

namespace {

using convtest::Converted;

std::string Queens(int n) {
  std::ostringstream t;
  for (int i = 0; i < n; ++i) t << "q" << i << " = intVar(0.." << n - 1 << ");\n";
  for (const char* op : {"", "+", "-"}) {
    t << "allDiff([";
    for (int i = 0; i < n; ++i) {
      t << (i ? ", " : "") << "q" << i;
      if (*op) t << " " << op << " " << i;
    }
    t << "]);\n";
  }
  return t.str();
}

class QueensTest : public ::testing::TestWithParam<std::pair<int, size_t>> {};

TEST_P(QueensTest, FindsEverySolutionOnce) {
  const auto [n, expected] = GetParam();
  Converted c(Queens(n));
  ASSERT_TRUE(c.converted) << c.error;
  std::vector<QacZTRIntVarI*> q = c.modelVars();
  ASSERT_EQ(q.size(), size_t(n));
  std::vector<std::vector<long>> all = c.solutions(q);
  EXPECT_EQ(all.size(), expected);
  std::set<std::vector<long>> distinct(all.begin(), all.end());
  EXPECT_EQ(distinct.size(), all.size());
  for (const auto& s : all)
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        ASSERT_NE(s[i], s[j]);
        ASSERT_NE(s[i] + i, s[j] + j);
        ASSERT_NE(s[i] - i, s[j] - j);
      }
}

INSTANTIATE_TEST_SUITE_P(Sizes, QueensTest,
                         ::testing::Values(std::pair<int, size_t>{4, 2}, std::pair<int, size_t>{5, 10},
                                           std::pair<int, size_t>{6, 4}, std::pair<int, size_t>{7, 40},
                                           std::pair<int, size_t>{8, 92}),
                         [](const auto& info) { return "n" + std::to_string(info.param.first); });

TEST(KnownModels, MagicSquareOfOrderThreeHasEightSolutions) {
  Converted c(R"(
a = intVar(1..9); b = intVar(1..9); c = intVar(1..9);
d = intVar(1..9); e = intVar(1..9); f = intVar(1..9);
g = intVar(1..9); h = intVar(1..9); i = intVar(1..9);
allDiff([a, b, c, d, e, f, g, h, i]);
a + b + c == 15; d + e + f == 15; g + h + i == 15;
sum([a, d, g]) == 15; sum([b, e, h]) == 15; sum([c, f, i]) == 15;
a + e + i == 15; 15 == c + e + g;
)");
  ASSERT_TRUE(c.converted) << c.error;
  std::vector<std::vector<long>> all = c.solutions(c.modelVars());
  EXPECT_EQ(all.size(), 8u);
  for (const auto& s : all) EXPECT_EQ(s[4], 5);
}

TEST(KnownModels, KnapsackOptimumAndItsObjective) {
  Converted c(R"(
x1 = intVar(0..3); x2 = intVar(0..3); x3 = intVar(0..3); x4 = intVar(0..3);
scalProd(intArray[5, 4, 3, 7], [x1, x2, x3, x4]) <= 14;
maximize(scalProd(intArray[11, 8, 6, 15], [x1, x2, x3, x4]));
)");
  ASSERT_TRUE(c.converted) << c.error;
  ASSERT_NE(c.host.objective, nullptr);
  EXPECT_EQ(c.host.objective->direction, -1);
  EXPECT_EQ(c.host.objective->type, 1);
  ASSERT_EQ(c.host.objective->criteria.size(), 1u);
  const std::vector<long> w{5, 4, 3, 7}, v{11, 8, 6, 15};
  long best = -1, brute = -1;
  for (const auto& s : c.solutions(c.modelVars(), {c.host.objective->criteria[0]})) {
    long weight = 0, value = 0;
    for (int i = 0; i < 4; ++i) weight += w[i] * s[i], value += v[i] * s[i];
    ASSERT_LE(weight, 14);
    ASSERT_EQ(s[4], value);
    best = std::max(best, s[4]);
  }
  for (long a = 0; a < 4; ++a)
    for (long b = 0; b < 4; ++b)
      for (long d = 0; d < 4; ++d)
        for (long e = 0; e < 4; ++e)
          if (5 * a + 4 * b + 3 * d + 7 * e <= 14) brute = std::max(brute, 11 * a + 8 * b + 6 * d + 15 * e);
  EXPECT_EQ(best, brute);
  EXPECT_EQ(best, 30);
}

}  // namespace
