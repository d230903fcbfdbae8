#include "engine/core/util/hash_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

// Counts live blocks and bytes so that every free is checked against its alloc.
struct CountingAllocator {
  std::map<void*, uint64_t> live;
  void* allocBlock(uint64_t n) {
    void* p = std::malloc(n);
    live[p] = n;
    return p;
  }
  void freeBlock(void* p, uint64_t n) {
    auto it = live.find(p);
    ASSERT_NE(it, live.end());
    EXPECT_EQ(it->second, n);
    live.erase(it);
    std::free(p);
  }
};

TEST(QacHashTraits, KnownHashes) {
  EXPECT_EQ(0xf9ea7f1e1dded532ULL, QacCaseIndependentStringHashTraits::hash("abc"));
  EXPECT_EQ(0xf9ea7f1e1dded532ULL, QacCaseIndependentStringHashTraits::hash("ABC"));
  EXPECT_EQ(0u, QacCaseIndependentStringHashTraits::hash(""));
  for (int64_t id = 8; id <= 15; ++id) EXPECT_EQ(0x5bca7c69b794f8ceULL, QacDefaultHashTraits<int64_t>::hash(id));
  for (int64_t id = 25; id <= 31; ++id) EXPECT_EQ(0x135fddf6a6bfbbddULL, QacDefaultHashTraits<int64_t>::hash(id));
  EXPECT_EQ(0x7bfu, QacDefaultHashTraits<double>::hash(1.0));
  EXPECT_EQ(0x73fu, QacDefaultHashTraits<double>::hash(-1.0));
  EXPECT_EQ(0u, QacDefaultHashTraits<double>::hash(0.0));
  EXPECT_EQ(0x80u, QacDefaultHashTraits<double>::hash(-0.0));
  EXPECT_FALSE(QacDefaultHashTraits<double>::equal(0.0, -0.0));
  // Names equal case-independently in their first 24 bytes share a hash.
  EXPECT_EQ(QacCaseIndependentStringHashTraits::hash("abcdefghijklmnopqrstuvwxONE"),
            QacCaseIndependentStringHashTraits::hash("ABCDEFGHIJKLMNOPQRSTUVWXtwo"));
}

using IdTable = QacBasicHashTable<int64_t, int64_t, QacDefaultHashTraits<int64_t>, CountingAllocator*>;
using NameTable = QacBasicHashTable<const char*, int64_t, QacCaseIndependentStringHashTraits, CountingAllocator*>;

TEST(QacBasicHashTable, GrowsPastTwiceTheBucketCount) {
  CountingAllocator a;
  {
    IdTable t(&a, 1, 2.0);
    // Insertion i (1-based) finds this many buckets.
    const int64_t bucketsSeen[] = {1, 1, 1, 2, 2, 4, 4, 4, 4, 8};
    for (int64_t i = 0; i < 10; ++i) {
      IdTable::Bucket** link;
      EXPECT_FALSE(t.locate(i * 100, link, 1));
      (*link)->value = i;
      EXPECT_EQ(bucketsSeen[i], t.getBucketCount()) << "insertion " << i + 1;
    }
    for (int64_t i = 0; i < 10; ++i) {
      IdTable::Bucket** link;
      ASSERT_TRUE(t.locate(i * 100, link, 0));
      EXPECT_EQ(i, (*link)->value);
    }
    IdTable::Bucket** link;
    EXPECT_FALSE(t.locate(5, link, 0));
    EXPECT_EQ(nullptr, *link);
    EXPECT_EQ(10, t.getSize());
  }
  EXPECT_TRUE(a.live.empty());
}

TEST(QacBasicHashTable, SharedHashesAndRepeatedInsert) {
  CountingAllocator a;
  IdTable ids(&a, 1, 2.0);
  IdTable::Bucket** link;
  ids.locate(8, link, 1);
  (*link)->value = 80;
  ids.locate(9, link, 1);
  (*link)->value = 90;
  EXPECT_TRUE(ids.locate(8, link, 1));  // present: nothing inserted
  EXPECT_EQ(80, (*link)->value);
  EXPECT_TRUE(ids.locate(9, link, 0));
  EXPECT_EQ(90, (*link)->value);
  EXPECT_EQ(2, ids.getSize());

  NameTable names(&a, 1, 2.0);
  NameTable::Bucket** n;
  names.locate("TimeLimit", n, 1);
  (*n)->value = 1003;
  names.locate("abcdefghijklmnopqrstuvwxONE", n, 1);
  (*n)->value = 1;
  names.locate("abcdefghijklmnopqrstuvwxTWO", n, 1);
  (*n)->value = 2;
  ASSERT_TRUE(names.locate("timelimit", n, 0));
  EXPECT_EQ(1003, (*n)->value);
  ASSERT_TRUE(names.locate("ABCDEFGHIJKLMNOPQRSTUVWXtwo", n, 0));
  EXPECT_EQ(2, (*n)->value);
  EXPECT_FALSE(names.locate("abcdefghijklmnopqrstuvwx", n, 0));
}

}  // namespace
