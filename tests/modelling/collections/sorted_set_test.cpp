// Sorted integer, float and symbol sets: order kept through adds, fills and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modelling/collections/sorted_set.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

namespace {

class SortedSets : public ::testing::Test {
protected:
  void TearDown() override {
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) delete *it;
    env.end();
  }
  template <class S>
  S* keep(S* s) {
    owned.push_back(s);
    return s;
  }
  QorEnvI* e() const { return env.getImpl(); }
  static std::vector<long> ints(const QorIntSetI* s) {
    std::vector<long> out;
    for (long i = 0; i < s->getSize(); ++i) out.push_back(s->getValue(i));
    return out;
  }
  static std::vector<std::string> texts(const QorAnySetI* s) {
    std::vector<std::string> out;
    for (long i = 0; i < s->getSize(); ++i) out.push_back(static_cast<QorSymbolI*>(s->getValue(i))->getName());
    return out;
  }
  QorEnv env;
  std::vector<QorDataCollectionI*> owned;
};

TEST_F(SortedSets, IntegerAddsKeepTheSetsOrder) {
  struct Case {
    QorDataCollection::SortSense sense;
    std::vector<long> added;
    std::vector<long> expected;
  } cases[] = {
      {QorDataCollection::Ascending, {3, 1, 2, 1}, {1, 2, 3}},
      {QorDataCollection::Descending, {3, 1, 2, 1}, {3, 2, 1}},
      {QorDataCollection::Ascending, {1, 3, 5, 2}, {1, 2, 3, 5}},
      {QorDataCollection::Unsorted, {3, 1, 2, 1}, {3, 1, 2}},
  };
  for (const Case& c : cases) {
    QorIntSetI* s = keep(QorAdvCollectionHelper::newIntSet(e(), c.sense));
    for (long v : c.added) s->add(v);
    EXPECT_EQ(ints(s), c.expected);
    EXPECT_EQ(s->isSortedAsc(), c.sense == QorDataCollection::Ascending);
    EXPECT_EQ(s->isSortedDesc(), c.sense == QorDataCollection::Descending);
    for (long i = 0; i < s->getSize(); ++i) EXPECT_EQ(s->getIndex(c.expected[(size_t)i]), i);
  }
}

// More than 30 items: the position index is rebuilt after each sort.
TEST_F(SortedSets, PositionIndexFollowsTheSortOfALargeSet) {
  QorIntSetI* s = keep(QorAdvCollectionHelper::newIntSet(e(), QorDataCollection::Descending));
  for (long v = 0; v < 80; ++v) s->add((v * 37) % 80);
  ASSERT_EQ(s->getSize(), 80);
  for (long i = 0; i < 80; ++i) {
    EXPECT_EQ(s->getValue(i), 79 - i);
    EXPECT_EQ(s->getIndex(79 - i), i);
  }
  EXPECT_EQ(s->getNext(40, 1), 39);
  EXPECT_EQ(s->getLB(), 0);
  EXPECT_EQ(s->getUB(), 79);
}

TEST_F(SortedSets, FillBracketSortsOnceAndRecordsOldPositions) {
  auto* s = keep(new (e()) QorAscSortedIntSetI(e()));
  s->processBeforeFill();
  for (long v : {30L, 10L, 20L}) s->addWithoutSort(v);
  EXPECT_EQ(ints(s), (std::vector<long>{30, 10, 20}));
  s->processAfterFill(true);
  EXPECT_EQ(ints(s), (std::vector<long>{10, 20, 30}));
  QorIntArray old = s->getOldIndexPositions();
  ASSERT_EQ(old.getSize(), 3);
  EXPECT_EQ((std::vector<long>{old[0], old[1], old[2]}), (std::vector<long>{1, 2, 0}));
  s->endOldIndexes();
  EXPECT_EQ(s->getOldIndexPositions().getSize(), 0);
}

TEST_F(SortedSets, AddingASetAppendsOrSorts) {
  auto* low = keep(new (e()) QorAscSortedIntSetI(e()));
  for (long v : {5L, 1L}) low->add(v);
  auto* high = keep(new (e()) QorAscSortedIntSetI(e()));
  for (long v : {20L, 10L}) high->add(v);
  low->add(high);
  EXPECT_EQ(ints(low), (std::vector<long>{1, 5, 10, 20}));
  auto* plain = keep(new (e()) QorIntSetI(e()));
  for (long v : {9L, 4L, 2L}) plain->add(v);
  low->add(plain);
  EXPECT_EQ(ints(low), (std::vector<long>{1, 2, 4, 5, 9, 10, 20}));
}

TEST_F(SortedSets, FloatSetsOrderNumbersAndBoundTheirEnds) {
  auto* d = keep(new (e()) QorDescSortedNumSetI(e()));
  d->add(2.5);
  d->add(7.0);
  d->add(-1.0);
  ASSERT_EQ(d->getSize(), 3);
  EXPECT_EQ(d->getValue(0), 7.0);
  EXPECT_EQ(d->getValue(2), -1.0);
  EXPECT_EQ(d->getLB(), -1.0);
  EXPECT_EQ(d->getUB(), 7.0);
  auto* a = keep(new (e()) QorAscSortedNumSetI(e()));
  EXPECT_THROW(a->getLB(), QorFirstLastElementNotFoundException);
  a->add(1.5);
  a->add(std::nan(""));
  a->add(0.5);
  ASSERT_EQ(a->getSize(), 3);
  EXPECT_EQ(a->getValue(0), 0.5);
  EXPECT_EQ(a->getValue(1), 1.5);
}

TEST_F(SortedSets, SymbolSetsFollowTheTextsCollation) {
  const char* words[] = {"pear", "apple", "fig", "apple"};
  auto* up = keep(QorAdvCollectionHelper::newSymbolSet(e(), QorDataCollection::Ascending));
  auto* down = keep(QorAdvCollectionHelper::newSymbolSet(e(), QorDataCollection::Descending));
  up->processBeforeFill();
  for (const char* w : words) {
    up->addWithoutSort(e()->makeSymbol(w));
    down->add(e()->makeSymbol(w));
  }
  up->processAfterFill(false);
  EXPECT_EQ(texts(up), (std::vector<std::string>{"apple", "fig", "pear"}));
  EXPECT_EQ(texts(down), (std::vector<std::string>{"pear", "fig", "apple"}));
  EXPECT_TRUE(up->isSymbolSet());
  EXPECT_EQ(up->getIndex(static_cast<QorAny>(e()->makeSymbol("fig"))), 1);
}

TEST_F(SortedSets, CopiesKeepClassOrderAndName) {
  auto* s = keep(new (e()) QorDescSortedIntSetI(e()));
  for (long v : {2L, 8L, 5L}) s->add(v);
  s->setName("Levels");
  auto* c = keep(static_cast<QorIntSetI*>(s->copy()));
  EXPECT_TRUE(c->isType(QorDescSortedIntSetI::GetTypeInfo()));
  EXPECT_STREQ(c->getName(), "Levels");
  EXPECT_EQ(ints(c), (std::vector<long>{8, 5, 2}));
  c->add(6);
  EXPECT_EQ(ints(c), (std::vector<long>{8, 6, 5, 2}));
  EXPECT_EQ(ints(s), (std::vector<long>{8, 5, 2}));
}

TEST_F(SortedSets, LockedSetRefusesAddsAndStaysAsItWas) {
  auto* s = keep(new (e()) QorAscSortedIntSetI(e()));
  s->add(4);
  s->setLockable(true);
  EXPECT_THROW(s->add(1), QorDataCollection::ImmutableException);
  auto* other = keep(new (e()) QorIntSetI(e()));
  other->add(9);
  EXPECT_THROW(s->add(other), QorDataCollection::ImmutableException);
  s->setLockable(false);
  EXPECT_EQ(ints(s), (std::vector<long>{4}));
}

}  // namespace
