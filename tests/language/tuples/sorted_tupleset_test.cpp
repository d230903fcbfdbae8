// Sorted tuple sets: the order of the key columns over rows that never move.
#include "language/tuples/sorted_tupleset.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/tuples/tuple_object.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

namespace {

class SortedTupleSets : public ::testing::Test {
 protected:
  void SetUp() override {
    schema = new (e()) QorTupleSchemaI(e(), "route");
    schema->addIntColumn("leg");
    schema->addSymbolColumn("city");
  }
  void TearDown() override {
    for (auto it = sets.rbegin(); it != sets.rend(); ++it) delete *it;
    delete schema;
    env.end();
  }
  QorEnvI* e() { return env.getImpl(); }
  QorTupleSetI* make(QorDataCollection::SortSense sense) {
    sets.push_back(QorNewTupleSet(e(), schema, sense));
    return sets.back();
  }
  long commit(QorTupleSetI* s, long leg, const char* city, bool fill = false) {
    QorTupleCellArray c(e()->getMemoryManager(), 2);
    c.setIntValue(0L, leg);
    c.setAnyValue(1L, e()->makeSymbol(city));
    long r = fill ? s->commitWithoutSort(c, 1) : s->commit(c, 1);
    c.end();
    return r;
  }
  // The tuples in the set's order, as "leg city".
  static std::vector<std::string> order(QorTupleSetI* s) {
    std::vector<std::string> out;
    for (long t = 0; t < s->getSize(); ++t) {
      QorTupleCellArray c(s->makeTupleCells(s->getAbsoluteIndexFromTupleIndex(t)));
      out.push_back(std::to_string(c.getIntValue(0)) + " " +
                    static_cast<QorSymbolI*>(QorTuplePath::AnyOf(c[1]))->getName());
      c.end();
    }
    return out;
  }
  QorEnv env;
  QorTupleSchemaI* schema = nullptr;
  std::vector<QorTupleSetI*> sets;
};

TEST_F(SortedTupleSets, CommitsAreListedInKeyOrder) {
  struct Case {
    QorDataCollection::SortSense sense;
    std::vector<std::string> expected;
    std::vector<long> rowOfPosition;
  } cases[] = {
      {QorDataCollection::Ascending, {"1 z", "3 a", "3 b"}, {1, 2, 0}},
      {QorDataCollection::Descending, {"3 b", "3 a", "1 z"}, {0, 2, 1}},
      {QorDataCollection::Unsorted, {"3 b", "1 z", "3 a"}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    QorTupleSetI* s = make(c.sense);
    EXPECT_EQ(commit(s, 3, "b"), 0);
    EXPECT_EQ(commit(s, 1, "z"), 1);
    EXPECT_EQ(commit(s, 3, "a"), 2);
    EXPECT_EQ(order(s), c.expected);
    for (long t = 0; t < 3; ++t) {
      EXPECT_EQ(s->getAbsoluteIndexFromTupleIndex(t), c.rowOfPosition[(size_t)t]);
      EXPECT_EQ(s->getTupleIndexFromAbsoluteIndex(c.rowOfPosition[(size_t)t]), t);
    }
  }
}

TEST_F(SortedTupleSets, OutOfRangeIndexesAnswerMinusOne) {
  QorTupleSetI* s = make(QorDataCollection::Ascending);
  commit(s, 2, "x");
  EXPECT_EQ(s->getTupleIndexFromAbsoluteIndex(-1), -1);
  EXPECT_EQ(s->getTupleIndexFromAbsoluteIndex(1), -1);
  EXPECT_EQ(s->getAbsoluteIndexFromTupleIndex(1), -1);
}

TEST_F(SortedTupleSets, FillSortsOnceAtTheEnd) {
  QorTupleSetI* s = make(QorDataCollection::Ascending);
  s->processBeforeFill();
  commit(s, 5, "e", true);
  commit(s, 2, "b", true);
  commit(s, 4, "d", true);
  EXPECT_EQ(order(s), (std::vector<std::string>{"5 e", "2 b", "4 d"}));
  s->processAfterFill(false);
  EXPECT_EQ(order(s), (std::vector<std::string>{"2 b", "4 d", "5 e"}));
}

TEST_F(SortedTupleSets, DuplicateCommitLeavesTheOrder) {
  QorTupleSetI* s = make(QorDataCollection::Ascending);
  commit(s, 2, "b");
  commit(s, 1, "a");
  EXPECT_EQ(commit(s, 2, "b"), 0);
  EXPECT_EQ(s->getSize(), 2);
  EXPECT_EQ(order(s), (std::vector<std::string>{"1 a", "2 b"}));
}

TEST_F(SortedTupleSets, RemovalAndCopyKeepTheOrder) {
  QorTupleSetI* s = make(QorDataCollection::Ascending);
  for (long leg : {4L, 1L, 3L, 2L}) commit(s, leg, "c");
  s->remove(s->getAbsoluteIndexFromTupleIndex(1));  // leg 2
  EXPECT_EQ(order(s), (std::vector<std::string>{"1 c", "3 c", "4 c"}));
  s->setName("R");
  auto* c = static_cast<QorTupleSetI*>(s->copy());
  sets.push_back(c);
  EXPECT_TRUE(c->isType(QorAscSortedTupleSetI::GetTypeInfo()));
  EXPECT_STREQ(c->getName(), "R");
  EXPECT_EQ(order(c), (std::vector<std::string>{"1 c", "3 c", "4 c"}));
}

// A tuple found by its cells carries its position in the set's order.
TEST_F(SortedTupleSets, FoundTuplesCarryTheirPosition) {
  QorTupleSetI* s = make(QorDataCollection::Ascending);
  commit(s, 9, "z");
  commit(s, 1, "a");
  QorTupleBuffer b(new (e()) QorTupleBufferI(e(), s, -1L));
  b.setIntValue(0L, 9);
  b.setSymbolValue(1L, e()->makeSymbol("z"));
  QorTupleI* found = s->find(b);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getIndex(), 1);
  delete found;
  b.end();
}

TEST_F(SortedTupleSets, DisplayListsTuplesInOrder) {
  QorTupleSetI* s = make(QorDataCollection::Descending);
  commit(s, 1, "a");
  commit(s, 2, "b");
  std::ostringstream os;
  s->display(os);
  EXPECT_LT(os.str().find("2"), os.str().find("1"));
}

}  // namespace
