// The name table: prefix nodes, search trees, their conversion at 31 names
// and removal that never leaves a prefix inside a released name.
#include "engine/model/text/symbol_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/bits/bits_test_support.h"

namespace {

class SymbolTableTest : public ::testing::Test {
 protected:
  // Checks the size of every freed block.
  TestBlockAllocator allocator;
  std::vector<std::unique_ptr<char[]>> texts;

  // A copy owned by the test, so that a removed name can be overwritten.
  const char* keep(const std::string& s) {
    texts.emplace_back(new char[s.size() + 1]);
    std::memcpy(texts.back().get(), s.c_str(), s.size() + 1);
    return texts.back().get();
  }
  static long lookup(const QacSymbolTable<long>& table, const std::string& name) {
    long v = -1;
    return table.find(name.c_str(), &v) ? v : -1;
  }
};

TEST_F(SymbolTableTest, NamesThatArePrefixesOfOthersAreSeparate) {
  QacSymbolTable<long> table(&allocator);
  const char* names[] = {"", "ab", "abc", "a", "abd", "b", "abcde"};
  long k = 0;
  for (const char* n : names) table.insert(keep(n), k++);
  k = 0;
  for (const char* n : names) EXPECT_EQ(lookup(table, n), k++) << n;
  for (const char* n : {"abcd", "ac", "abce", "c", "abcdef"}) EXPECT_EQ(lookup(table, n), -1) << n;
}

TEST_F(SymbolTableTest, SearchTreesBecomePrefixNodesAtThirtyOneNames) {
  QacSymbolTable<long> table(&allocator);
  for (long i = 1; i <= 40; ++i) {
    table.insert(keep("x" + std::to_string(i)), i);
    for (long j = 1; j <= i; ++j) ASSERT_EQ(lookup(table, "x" + std::to_string(j)), j) << "after " << i;
  }
  EXPECT_TRUE(table.root.isPrefixChild('x'));
  EXPECT_EQ(lookup(table, "x"), -1);
  EXPECT_EQ(lookup(table, "x41"), -1);

  // A key equal to the common prefix becomes the new node's value.
  QacSymbolTable<long> common(&allocator);
  common.insert(keep("pq"), 0);
  for (long i = 1; i <= 30; ++i) common.insert(keep("pq" + std::to_string(100 + i)), i);
  EXPECT_TRUE(common.root.isPrefixChild('p'));
  EXPECT_EQ(lookup(common, "pq"), 0);
  EXPECT_EQ(lookup(common, "pq117"), 17);
}

TEST_F(SymbolTableTest, InsertingSplitsAPrefixInTheMiddle) {
  QacSymbolTable<long> table(&allocator);
  for (long i = 0; i < 31; ++i) table.insert(keep("common_prefix_" + std::to_string(i)), i);
  table.insert(keep("comet"), 100);
  table.insert(keep("common_pre"), 101);
  EXPECT_EQ(lookup(table, "comet"), 100);
  EXPECT_EQ(lookup(table, "common_pre"), 101);
  for (long i = 0; i < 31; ++i) EXPECT_EQ(lookup(table, "common_prefix_" + std::to_string(i)), i);
  EXPECT_EQ(lookup(table, "common_p"), -1);
}

TEST_F(SymbolTableTest, RemovingKeepsTheOtherNames) {
  QacSymbolTable<long> table(&allocator);
  std::vector<const char*> names;
  for (long i = 0; i < 60; ++i) names.push_back(keep("v" + std::to_string(i * 7)));
  for (long i = 0; i < 60; ++i) table.insert(names[std::size_t(i)], i);
  // Remove every third name and overwrite its text, as an owner that
  // releases the name would.
  for (long i = 0; i < 60; i += 3) {
    table.remove(names[std::size_t(i)], i);
    std::memset(const_cast<char*>(names[std::size_t(i)]), '#', std::strlen(names[std::size_t(i)]));
  }
  for (long i = 0; i < 60; ++i) {
    std::string n = "v" + std::to_string(i * 7);
    EXPECT_EQ(lookup(table, n), i % 3 == 0 ? -1 : i) << n;
  }
}

TEST_F(SymbolTableTest, RemovingTheNameAPrefixPointsIntoRepointsIt) {
  QacSymbolTable<long> table(&allocator);
  // The first name gives the prefix text of the node its tree converts to.
  std::vector<const char*> names;
  for (long i = 0; i < 31; ++i) names.push_back(keep("shared_" + std::to_string(10 + i)));
  for (long i = 0; i < 31; ++i) table.insert(names[std::size_t(i)], i);
  table.insert(keep("shared"), 99);
  for (long i = 0; i < 31; ++i) {
    table.remove(names[std::size_t(i)], i);
    std::memset(const_cast<char*>(names[std::size_t(i)]), '#', std::strlen(names[std::size_t(i)]));
    for (long j = i + 1; j < 31; ++j) ASSERT_EQ(lookup(table, "shared_" + std::to_string(10 + j)), j);
    ASSERT_EQ(lookup(table, "shared"), 99);
  }
}

TEST_F(SymbolTableTest, ATreeNodeWithTwoChildrenTakesItsPredecessor) {
  QacSymbolTable<long> table(&allocator);
  for (const char* n : {"km", "kd", "ks", "ka", "kf", "kp", "kz"}) table.insert(keep(n), long(n[1]));
  table.remove("km", 0);
  EXPECT_EQ(lookup(table, "km"), -1);
  for (const char* n : {"kd", "ks", "ka", "kf", "kp", "kz"}) EXPECT_EQ(lookup(table, n), long(n[1])) << n;
  for (const char* n : {"kd", "ks", "ka", "kf", "kp", "kz"}) table.remove(n, 0);
  EXPECT_EQ(table.root.children['k'], nullptr);
  EXPECT_EQ(table.root.hasValue, 0);
}

TEST_F(SymbolTableTest, DestroyingFreesEveryNode) {
  TestBlockAllocator own;
  {
    QacSymbolTable<long> table(&own);
    for (long i = 0; i < 500; ++i) table.insert(keep("name_" + std::to_string(i * 13)), i);
    for (long i = 0; i < 500; ++i) ASSERT_EQ(lookup(table, "name_" + std::to_string(i * 13)), i);
    EXPECT_GT(own.liveBlocks(), 10u);
  }
  EXPECT_EQ(own.liveBlocks(), 0u);
}

}  // namespace
