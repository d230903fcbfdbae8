#include "engine/core/pack/subset_sum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/manager/manager.h"

namespace {

struct SubsetSum : ::testing::Test {
  QacZTRManagerI m{1, nullptr};

  QacZTRSSInference* plain(long bits, const std::vector<long>& sizes, long lo, long hi) {
    auto* s = new (&m) QacZTRSSInference(&m, std::max<long>(1, sizes.size()), bits);
    s->_length = static_cast<long>(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) s->_sizes[i] = sizes[i];
    s->setRange(lo, hi);
    s->calculate();
    return s;
  }
};

TEST_F(SubsetSum, WorkedExamples) {
  QacZTRSSInference* s = plain(64, {5, 4, 3}, 8, 8);
  EXPECT_EQ(1, s->_feasible);
  EXPECT_EQ(QacZTRSSInference::Taken, s->_supportBits[0]);
  EXPECT_EQ(QacZTRSSInference::LeftOut, s->_supportBits[1]);
  EXPECT_EQ(QacZTRSSInference::Taken, s->_supportBits[2]);
  EXPECT_EQ(0, plain(64, {5, 4, 3}, 10, 10)->_feasible);
  EXPECT_EQ(1, plain(64, {}, 0, 3)->_feasible);
  EXPECT_EQ(0, plain(64, {}, 1, 3)->_feasible);
}

// Exact answers against enumeration of every subset.
TEST_F(SubsetSum, PlainAgreesWithEnumeration) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    const long n = 1 + rng() % 7;
    std::vector<long> sizes(n);
    for (long& w : sizes) w = rng() % 40;
    const long lo = rng() % 100, hi = lo + rng() % 30;
    bool feasible = false;
    std::vector<long> bits(n, 0);
    long smallest = -1, largest = -1;
    for (long mask = 0; mask < (1L << n); ++mask) {
      long sum = 0;
      for (long i = 0; i < n; ++i)
        if (mask >> i & 1) sum += sizes[i];
      if (sum < lo || sum > hi) continue;
      feasible = true;
      if (smallest < 0 || sum < smallest) smallest = sum;
      if (sum > largest) largest = sum;
      for (long i = 0; i < n; ++i) bits[i] |= (mask >> i & 1) ? 2 : 1;
    }
    QacZTRSSInference* s = plain(256, sizes, lo, hi);
    ASSERT_EQ(0, s->_scaleShift);
    ASSERT_EQ(feasible, s->_feasible == 1) << round;
    if (!feasible) continue;
    EXPECT_EQ(smallest, s->getSmallestSum());
    EXPECT_EQ(largest, s->getLargestSum());
    for (long i = 0; i < n; ++i) EXPECT_EQ(bits[i], s->_supportBits[i]) << round << " item " << i;
  }
}

// Scaled down to a narrow width, a reachable range stays reachable and every
// item keeps what the true answer allows.
TEST_F(SubsetSum, ScalingIsARelaxation) {
  QacZTRSSInference* s = plain(62, {1000, 600}, 1000, 1000);
  EXPECT_EQ(1, s->_capacityWords);
  EXPECT_EQ(4, s->_scaleShift);
  EXPECT_EQ(1, s->_feasible);
  EXPECT_TRUE(s->_supportBits[0] & QacZTRSSInference::Taken);
  EXPECT_TRUE(s->_supportBits[1] & QacZTRSSInference::LeftOut);
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    const long n = 1 + rng() % 6;
    std::vector<long> sizes(n);
    for (long& w : sizes) w = rng() % 900;
    long mask = rng() % (1L << n), target = 0;
    for (long i = 0; i < n; ++i)
      if (mask >> i & 1) target += sizes[i];
    QacZTRSSInference* r = plain(30, sizes, target, target);
    ASSERT_EQ(1, r->_feasible) << round;
    for (long i = 0; i < n; ++i) EXPECT_TRUE(r->_supportBits[i] & ((mask >> i & 1) ? 2 : 1)) << round;
    const long k = r->_scaleShift;
    EXPECT_LE(r->getSmallestSum() * (1L << k) - r->_highAllowance, target);
    EXPECT_GE(r->getLargestSum() * (1L << k) + r->_lowAllowance, target);
  }
}

// Groups: at most one item of each group; supports per option.
TEST_F(SubsetSum, GroupsAgreeWithEnumeration) {
  std::mt19937 rng(17);
  for (int round = 0; round < 200; ++round) {
    const long groups = 1 + rng() % 4;
    auto* s = new (&m) QacZTRSSInference(&m, 4, 256);
    s->_length = groups;
    std::vector<std::vector<long>> items(groups);
    for (long g = 0; g < groups; ++g) {
      items[g].resize(1 + rng() % 3);
      for (long& w : items[g]) w = rng() % 30;
      std::sort(items[g].rbegin(), items[g].rend());
      s->_groupSizes[g] = static_cast<long>(items[g].size());
      for (size_t t = 0; t < items[g].size(); ++t) s->_groupItems[g][t] = items[g][t];
    }
    const long lo = rng() % 60, hi = lo + rng() % 10;
    s->setRange(lo, hi);
    s->genCalculate();
    std::vector<std::vector<long>> support(groups, std::vector<long>(4, 0));
    bool feasible = false;
    std::vector<long> choice(groups, 0);
    for (;;) {
      long sum = 0;
      for (long g = 0; g < groups; ++g)
        if (choice[g]) sum += items[g][choice[g] - 1];
      if (lo <= sum && sum <= hi) {
        feasible = true;
        for (long g = 0; g < groups; ++g) support[g][choice[g]] = 1;
      }
      long g = 0;
      while (g < groups && ++choice[g] > static_cast<long>(items[g].size())) choice[g++] = 0;
      if (g == groups) break;
    }
    ASSERT_EQ(feasible, s->_feasible == 1) << round;
    if (!feasible) continue;
    for (long g = 0; g < groups; ++g)
      for (size_t o = 0; o <= items[g].size(); ++o) EXPECT_EQ(support[g][o], s->_groupSupport[g][o]) << round;
  }
}

}  // namespace
