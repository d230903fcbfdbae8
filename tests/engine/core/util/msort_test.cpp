#include "engine/core/util/msort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Elements of `bytes` bytes: a 1-byte key at offset 0 and a tag after it
// (or, for one-word elements, the key in the high half and the tag below).
int compareKeyByte(const void* a, const void* b) {
  return int(*static_cast<const unsigned char*>(a)) - int(*static_cast<const unsigned char*>(b));
}

long compareCalls = 0;
int compareCounting(const void* a, const void* b) {
  ++compareCalls;
  return compareKeyByte(a, b);
}
int compareAlwaysEqual(const void*, const void*) {
  ++compareCalls;
  return 0;
}

std::vector<unsigned char> makeElements(uint64_t n, uint64_t bytes, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<unsigned char> data(n * bytes, 0xAB);
  for (uint64_t i = 0; i < n; ++i) {
    unsigned char* e = data.data() + i * bytes;
    e[0] = static_cast<unsigned char>(rng() % 5);  // many ties
    for (uint64_t b = 1; b < bytes; ++b) e[b] = static_cast<unsigned char>((i >> (8 * ((b - 1) % 4))) & 0xFF);
  }
  return data;
}

std::vector<unsigned char> stableReference(const std::vector<unsigned char>& data, uint64_t n, uint64_t bytes) {
  std::vector<uint64_t> order(n);
  for (uint64_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](uint64_t a, uint64_t b) {
    return data[a * bytes] < data[b * bytes];
  });
  std::vector<unsigned char> out(n * bytes);
  for (uint64_t i = 0; i < n; ++i) std::memcpy(&out[i * bytes], &data[order[i] * bytes], bytes);
  return out;
}

TEST(QacMsort, StableForEveryCountAndElementSize) {
  // Sizes 8..64 go through the word variants, 72 and more through address
  // pairs, the others through aligned copies.
  const uint64_t sizes[] = {8, 16, 24, 32, 40, 48, 56, 64, 72, 104, 5, 12, 20, 71};
  const uint64_t counts[] = {2, 3, 8, 9, 16, 17, 33, 100, 257, 1000};
  for (uint64_t bytes : sizes) {
    for (uint64_t n : counts) {
      auto data = makeElements(n, bytes, unsigned(n * 131 + bytes));
      auto expected = stableReference(data, n, bytes);
      QacMsort(data.data(), n, bytes, compareKeyByte);
      ASSERT_EQ(expected, data) << "bytes " << bytes << " n " << n;
    }
  }
}

TEST(QacMsort, WordsEntryMatchesByteEntry) {
  for (uint64_t words : {1u, 4u, 9u}) {
    auto a = makeElements(50, words * 8, 7);
    auto b = a;
    QacMsort(a.data(), 50, words * 8, compareKeyByte);
    QacMsortWords(b.data(), 50, words, compareKeyByte);
    EXPECT_EQ(a, b) << words;
  }
}

TEST(QacMsort, TinyArraysNeverCallTheComparator) {
  uint64_t one = 42;
  compareCalls = 0;
  QacMsort(&one, 0, 8, compareCounting);
  QacMsort(&one, 1, 8, compareCounting);
  QacMsortWords(&one, 1, 1, compareCounting);
  QacMsort(&one, 1, 5, compareCounting);
  EXPECT_EQ(0, compareCalls);
  EXPECT_EQ(42u, one);
}

TEST(QacMsort, AllEqualComparatorKeepsOrder) {
  for (uint64_t n : {5u, 9u, 17u, 300u}) {
    std::vector<uint64_t> v(n);
    for (uint64_t i = 0; i < n; ++i) v[i] = n - i;
    auto before = v;
    QacMsort(v.data(), n, 8, compareAlwaysEqual);
    EXPECT_EQ(before, v);
  }
}

TEST(QacMsort, NineAndSeventeenElementsTakeTheDocumentedMerges) {
  // n = 9: blocks of 5 and 4, one pass; the merge of a sorted descending
  // array takes one comparison per element of the shorter run.
  std::vector<uint64_t> v = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  compareCalls = 0;
  QacMsort(v.data(), 9, 8, compareCounting);
  // Insertion of 5 and 4 reversed elements: 4 + 3 + 2 + 1 and 3 + 2 + 1
  // comparisons, then 4 for the merge (run B exhausts first).
  EXPECT_EQ(10 + 6 + 4, compareCalls);
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));

  std::vector<uint64_t> w(17);
  for (uint64_t i = 0; i < 17; ++i) w[i] = 17 - i;
  compareCalls = 0;
  QacMsort(w.data(), 17, 8, compareCounting);
  // Blocks 4, 5, 4, 4: insertion 6 + 10 + 6 + 6, then merges in which the
  // later run always wins: 5 (4|5), 4 (4|4), 8 (9|8).
  EXPECT_EQ(28 + 5 + 4 + 8, compareCalls);
  EXPECT_TRUE(std::is_sorted(w.begin(), w.end()));
}

TEST(QacSeparate, KLeastComeFirst) {
  std::mt19937 rng(5);
  for (uint64_t words : {1u, 2u, 5u, 12u, 13u}) {
    for (uint64_t n : {2u, 3u, 10u, 64u, 301u}) {
      std::vector<uint64_t> data(n * words);
      for (uint64_t i = 0; i < n; ++i) {
        data[i * words] = rng() % 20;
        for (uint64_t t = 1; t < words; ++t) data[i * words + t] = data[i * words] * 1000 + t;
      }
      for (uint64_t k = 1; k < n; k += (n > 20 ? 7 : 1)) {
        auto v = data;
        QacSeparate(v.data(), n, words * 8, [](const void* a, const void* b) {
          uint64_t x = *static_cast<const uint64_t*>(a), y = *static_cast<const uint64_t*>(b);
          return x < y ? -1 : (x > y ? 1 : 0);
        }, k);
        uint64_t maxLow = 0, minHigh = UINT64_MAX;
        std::vector<uint64_t> keys;
        for (uint64_t i = 0; i < n; ++i) {
          uint64_t key = v[i * words];
          for (uint64_t t = 1; t < words; ++t) ASSERT_EQ(key * 1000 + t, v[i * words + t]) << "element torn";
          keys.push_back(key);
          if (i < k) maxLow = std::max(maxLow, key);
          else minHigh = std::min(minHigh, key);
        }
        ASSERT_LE(maxLow, minHigh) << "words " << words << " n " << n << " k " << k;
        std::vector<uint64_t> original;
        for (uint64_t i = 0; i < n; ++i) original.push_back(data[i * words]);
        std::sort(keys.begin(), keys.end());
        std::sort(original.begin(), original.end());
        ASSERT_EQ(original, keys);
      }
    }
  }
}

TEST(QacSeparate, ZeroOrAllLeavesTheArray) {
  std::vector<uint64_t> v = {5, 1, 4, 2, 3};
  auto before = v;
  compareCalls = 0;
  QacSeparate(v.data(), 5, 8, compareCounting, 0);
  QacSeparate(v.data(), 5, 8, compareCounting, 5);
  EXPECT_EQ(before, v);
  EXPECT_EQ(0, compareCalls);
  QacSeparate(v.data(), 5, 8, [](const void* a, const void* b) {
    return int(*static_cast<const uint64_t*>(a)) - int(*static_cast<const uint64_t*>(b));
  }, 1);
  EXPECT_EQ(1u, v[0]);
}

}  // namespace
