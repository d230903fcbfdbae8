// Set variables: domains from arrays and collections, the edits and the
// notices they post, the cardinality variable, display, clones and arrays;
// object set variables over the same implementation.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/change.h"
#include "modelling/setvars/set_vars.h"
#include "tests/modelling/constraints/refusals.h"

namespace {

class SetVarsTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorIntArray ints(std::initializer_list<long> values) {
    QorIntArray a(env, 0);
    for (long v : values) a.add(v);
    return a;
  }
  static std::string text(const QorExtractableI* x) {
    std::ostringstream os;
    x->display(os);
    return os.str();
  }
  static std::vector<QorInt> values(QorIntSet::Iterator it) {
    std::vector<QorInt> out;
    for (; it.ok(); ++it) out.push_back(*it);
    return out;
  }
  QorEnv env;
};

TEST_F(SetVarsTest, DomainsComeFromArraysAndCollections) {
  QorIntSetVar one(env, ints({3, 1, 2}));
  EXPECT_EQ(values(one.getPossibleSetIterator()), (std::vector<QorInt>{3, 1, 2}));
  EXPECT_EQ(one.getRequiredSet().getSize(), 0);
  EXPECT_EQ(text(one.getImpl()), "IntSetVar\npossibleSet{ 3, 1, 2 }\nrequiredSet{ }\n");

  QorNumArray floats(env, 0);
  floats.add(3.0);
  floats.add(4.0);
  QorIntSetVar fromFloats(env, floats);
  EXPECT_EQ(values(fromFloats.getPossibleSetIterator()), (std::vector<QorInt>{3, 4}));
  floats.add(2.5);
  EXPECT_THROW(QorIntSetVar(env, floats), QorBadConversion);

  QorIntSet possible(env.getImpl(), ints({1, 2, 3}), 1);
  QorIntSet required(env.getImpl(), ints({2}), 1);
  QorIntSetVar fromSets(QorIntCollection(possible.getImpl()), QorIntCollection(required.getImpl()), "s");
  EXPECT_EQ(text(fromSets.getImpl()), "IntSetVar\npossibleSet{ 1, 2, 3 }\nrequiredSet{ 2 }\n");
  // The variable has sets of its own.
  possible.add(9);
  EXPECT_FALSE(fromSets.getPossibleSet().contains(9));
}

TEST_F(SetVarsTest, ConstructorsAndHandlesRefuseWhatTheyCannotUse) {
  QorEnv other;
  QorIntSet here(env.getImpl(), ints({1}), 0);
  QorIntSet there(other.getImpl(), QorIntArray(other, 1, 5L), 0);
  QorIntSetVar none;
  ExpectRefusals({
      {"collections of two environments",
       [&] { QorIntSetVar(QorIntCollection(here.getImpl()), QorIntCollection(there.getImpl())); },
       "QorIntSetVarI::QorIntSetVarI : mixing environments"},
      {"an empty array", [&] { QorIntSetVar(env, QorIntArray()); }, "Using empty handle."},
      {"an empty collection", [&] { (void)QorIntSetVar(QorIntCollection()); }, "Using empty handle."},
      {"an edit through an empty handle", [&] { none.addRequired(1); }, "Using empty handle QorIntSetVar"},
      {"the sets of an empty handle", [&] { none.getPossibleSet(); }, "Using empty handle QorIntSetVar"},
      {"the cardinality of an empty handle", [&] { QorCard(none); }, "Using empty handle."},
      {"filling an empty set", [&] { QorIntSetVar(env, ints({1})).getRequiredSet(QorIntSet()); },
       "Using empty QorIntSet handle."},
      {"an empty object handle", [&] { QorAnySetVar().addPossible(nullptr); }, "Using empty handle QorAnySetVar"},
      {"array count", [&] { QorIntSetVarArray(env, 3, QorIntSetVar(env, ints({1})), QorIntSetVar(env, ints({2}))); },
       "QorIntSetVarArray::QorIntSetVarArray: n !=2"},
      {"object array count",
       [&] {
         int a = 0;
         QorAnyArray items(env, 0);
         items.add(&a);
         QorAnySetVar x(env, items);
         QorAnySetVarArray(env, 2, x, x, x);
       },
       "QorAnySetVarArray::QorAnySetVarArray: n != 3"},
  });
  other.end();
}

TEST_F(SetVarsTest, EditsChangeTheSetsAndAlwaysPostTheirNotice) {
  QorIntSetVar x(env, ints({1, 2, 3}), ints({2}));
  x.addRequired(2);  // already required: no change
  x.addRequired(7);  // not possible: accepted all the same
  x.removePossible(9);
  x.removePossible(1);
  x.addPossible(4);
  x.removeRequired(2);
  EXPECT_EQ(values(x.getRequiredSetIterator()), (std::vector<QorInt>{7}));
  EXPECT_EQ(values(x.getPossibleSetIterator()), (std::vector<QorInt>{2, 3, 4}));

  QorIntSetVarAddRequired notice(x.getImpl(), 5);
  EXPECT_EQ(notice.getChangedExtractable(), x.getImpl());
  EXPECT_EQ(notice.value, 5);
}

TEST_F(SetVarsTest, TheCardinalityVariableIsMadeOnceAndDisplaysItsSet) {
  QorIntSetVar x(env, ints({1, 2}));
  QorIntVar card = QorCard(x);
  EXPECT_EQ(QorCard(x).getImpl(), card.getImpl());
  EXPECT_EQ(card.getType(), QORINT);
  EXPECT_EQ(card.getMin(), 0);
  EXPECT_EQ(card.getMax(), 9007199254740991L);
  EXPECT_EQ(text(card.getImpl()), "QorCard(IntSetVar\npossibleSet{ 1, 2 }\nrequiredSet{ }\n)");
}

TEST_F(SetVarsTest, ClonesHaveTheirOwnSetsAndNoNameOrCardinality) {
  QorIntSetVar x(env, ints({1, 2}), ints({1}), "x");
  QorCard(x);
  QorEnv other;
  const long took = other.getImpl()->lockCloning();
  auto* clone = static_cast<QorIntSetVarI*>(other.getImpl()->getClone(x.getImpl()));
  EXPECT_EQ(clone->getEnv(), other.getImpl());
  EXPECT_EQ(clone->getName(), nullptr);
  EXPECT_EQ(clone->cardVar, nullptr);
  EXPECT_NE(clone->possibleSet.getImpl(), x.getImpl()->possibleSet.getImpl());
  EXPECT_EQ(clone->possibleSet.getEnv(), other.getImpl());
  EXPECT_EQ(text(clone), text(x.getImpl()));

  QorIntSetVarArray twice(env, 2, x, x);
  QorIntSetVarArray cloned = twice.getClone(other.getImpl());
  ASSERT_EQ(cloned.getSize(), 2);
  EXPECT_EQ(cloned[0], clone);
  EXPECT_EQ(cloned[1], clone);
  if (took) other.getImpl()->unlockCloning();
  QorIntSetVarArray alone = twice.getClone(other.getImpl());
  EXPECT_EQ(alone[0], alone[1]);
  EXPECT_NE(alone[0], clone);
  other.end();
}

TEST_F(SetVarsTest, ObjectSetVariablesCarryPointerBitsAndHandOutSnapshots) {
  int a = 0, b = 0;
  QorAnyArray items(env, 0);
  items.add(&a);
  QorAnySetVar x(env, items);
  QorAnySet first = x.getPossibleSet();
  QorAnySet second = x.getPossibleSet();
  EXPECT_NE(first.getImpl(), second.getImpl());
  x.addPossible(&b);
  EXPECT_EQ(first.getSize(), 1);
  EXPECT_TRUE(x.getPossibleSet().contains(&b));
  EXPECT_TRUE(x.getImpl()->possibleSet.contains(reinterpret_cast<QorInt>(&b)));
  EXPECT_EQ(QorCard(x).getImpl(), QorCard(QorIntSetVar(x.getImpl())).getImpl());
}

TEST_F(SetVarsTest, HooksAreEmptyUntilAnEngineFillsThem) {
  QorIntSetVar x(env, ints({1}));
  EXPECT_THROW(x.getImpl()->extractToCP(QorAlgorithm()), QorAlgorithm::ExtractFailure);
  EXPECT_THROW(x.getImpl()->modifyCP(QorAlgorithm(), nullptr), QorAlgorithm::RemoveFailure);
}

}  // namespace
