// Integer tuple sets: hashing, growth, notices, display; table constraints:
// argument checks, shared sets, clones.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "modelling/constraints/table_constraints.h"
#include "modelling/env/env.h"
#include "tests/modelling/constraints/refusals.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

class TupleSetTest : public ::testing::Test {
 protected:
  void TearDown() override {
    delete alg;
    env.end();
  }
  QorIntArray tuple(std::initializer_list<long> values) {
    QorIntArray a(env, 0);
    for (long v : values) a.add(v);
    return a;
  }
  static std::string text(const QorExtractableI* x) {
    std::ostringstream os;
    x->display(os);
    return os.str();
  }
  QorEnv env;
  RecordingAlgorithmI* alg = new (env.getImpl()) RecordingAlgorithmI(env.getImpl());
};

TEST_F(TupleSetTest, AddsOnceRefusesOtherAritiesAndNotifiesEachInsertion) {
  QorIntTupleSet set(env, 3);
  alg->extract(set.getImpl());
  EXPECT_FALSE(set.add(tuple({1, 2})));
  EXPECT_TRUE(set.add(tuple({1, 2, 3})));
  EXPECT_FALSE(set.add(tuple({1, 2, 3})));
  EXPECT_EQ(set.getCardinality(), 1);
  EXPECT_EQ(alg->notices, std::vector<std::string>{"QorIntTupleSetAddTuple"});
  EXPECT_FALSE(set.remove(tuple({3, 2, 1})));
  EXPECT_TRUE(set.remove(tuple({1, 2, 3})));
  EXPECT_EQ(set.getCardinality(), 0);
  EXPECT_EQ(alg->notices, (std::vector<std::string>{"QorIntTupleSetAddTuple", "QorIntTupleSetRemoveTuple"}));
  EXPECT_FALSE(set.isIn(tuple({1, 2, 3})));
}

TEST_F(TupleSetTest, TheTableDoublesWhenTheSizePassesTheMaskAndKeepsEveryTuple) {
  QorIntTupleSet set(env, 2);
  for (long i = 0; i < 7; ++i) ASSERT_TRUE(set.add(tuple({i, -i})));
  EXPECT_EQ(set.getImpl()->getBucketCount(), 8);
  ASSERT_TRUE(set.add(tuple({7, -7})));
  EXPECT_EQ(set.getImpl()->getBucketCount(), 16);
  for (long i = 0; i < 100; ++i) set.add(tuple({i, -i}));
  EXPECT_EQ(set.getCardinality(), 100);
  EXPECT_EQ(set.getImpl()->getBucketCount(), 128);
  for (long i = 0; i < 100; ++i) EXPECT_TRUE(set.isIn(tuple({i, -i}))) << i;
  EXPECT_FALSE(set.isIn(tuple({1, 1})));
}

TEST_F(TupleSetTest, HashTellsOrderApartAndEqualTuplesHashAlike) {
  QorIntArray a = tuple({1, 2}), b = tuple({2, 1}), c = tuple({1, 2});
  EXPECT_NE(QorIntTupleSetI::Hash(a.getImpl(), 2), QorIntTupleSetI::Hash(b.getImpl(), 2));
  EXPECT_EQ(QorIntTupleSetI::Hash(a.getImpl(), 2), QorIntTupleSetI::Hash(c.getImpl(), 2));
  // Arities 1 to 7 walk every branch of the mix; negative values hash too.
  for (long n = 1; n <= 7; ++n) {
    QorIntArray x(env, 0), y(env, 0);
    for (long i = 0; i < n; ++i) x.add(-i - 1), y.add(-i - 1);
    y[n - 1] = 42;
    EXPECT_NE(QorIntTupleSetI::Hash(x.getImpl(), n), QorIntTupleSetI::Hash(y.getImpl(), n)) << n;
  }
}

TEST_F(TupleSetTest, ZeroAndNegativeArities) {
  QorIntTupleSet empty(env, 0), negative(env, -1);
  EXPECT_TRUE(empty.add(tuple({})));
  EXPECT_FALSE(empty.add(tuple({})));
  EXPECT_TRUE(empty.isIn(tuple({})));
  EXPECT_FALSE(negative.add(tuple({})));
  EXPECT_EQ(negative.getCardinality(), 0);
}

TEST_F(TupleSetTest, DisplayWritesTenValuesALine) {
  QorIntTupleSet set(env, 25);
  QorIntArray t(env, 0);
  for (long i = 0; i < 25; ++i) t.add(i);
  set.add(t);
  EXPECT_EQ(text(set.getImpl()),
            "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9,\n10, 11, 12, 13, 14, 15, 16, 17, 18, 19,\n20, 21, 22, 23, 24]\n");
}

TEST_F(TupleSetTest, EmptyHandlesAreRefused) {
  QorIntTupleSet none;
  try {
    none.getArity();
    FAIL() << "no exception";
  } catch (const QorEmptyHandleException& e) {
    EXPECT_STREQ(e.getMessage(), "QorIntTupleSet: using empty handle");
  }
  QorIntTupleSet set(env, 1);
  EXPECT_THROW(set.add(QorIntArray()), QorEmptyHandleException);
}

TEST_F(TupleSetTest, ObjectTuplesCompareTheirObjectsInOrder) {
  int a = 0, b = 0;
  QorAnyTupleSet set(env, 2);
  QorAnyArray ab(env, 0), ba(env, 0), ab2(env, 0);
  ab.add(&a), ab.add(&b), ba.add(&b), ba.add(&a), ab2.add(&a), ab2.add(&b);
  EXPECT_TRUE(set.add(ab));
  EXPECT_TRUE(set.isIn(ab2));
  EXPECT_FALSE(set.isIn(ba));
}

class TableTest : public TupleSetTest {
 protected:
  QorIntVar x{env, 0, 3, "x"}, y{env, 0, 3, "y"}, z{env, 0, 3, "z"};
};

TEST_F(TableTest, AllowedAndForbiddenDifferOnlyInTheFlag) {
  QorIntTupleSet set(env, 2);
  set.add(tuple({0, 1}));
  QorIntVarArray vars(env, 2, x, y);
  QorConstraint allowed = QorAllowedAssignments(env, vars, set);
  QorConstraint forbidden = QorForbiddenAssignments(env, vars, set);
  auto* a = static_cast<QorIntTableSetConstraintI*>(allowed.getImpl());
  auto* f = static_cast<QorIntTableSetConstraintI*>(forbidden.getImpl());
  EXPECT_EQ(a->getCompatible(), 1);
  EXPECT_EQ(f->getCompatible(), 0);
  EXPECT_EQ(a->getSet(), f->getSet());
  const std::string shown = text(a);
  EXPECT_EQ(shown.rfind("  _compatible 1\n"), shown.size() - 16) << shown;
  EXPECT_EQ(shown.find("QorIntTableSetConstraintI (" + std::to_string(a->getId()) + ")\n"), 0u) << shown;
}

TEST_F(TableTest, TheConstraintKeepsItsOwnVariablesButSharesTheSet) {
  QorIntTupleSet set(env, 2);
  QorIntVarArray vars(env, 2, x, y);
  QorConstraint c = QorAllowedAssignments(env, vars, set);
  auto* t = static_cast<QorIntTableSetConstraintI*>(c.getImpl());
  vars.end();
  ASSERT_EQ(t->getVars().getSize(), 2);
  EXPECT_EQ(t->getVars()[1], y.getImpl());
  set.add(tuple({2, 2}));
  EXPECT_EQ(t->getSet()->getCardinality(), 1);
}

TEST_F(TableTest, ClonesGetSetsOfTheirOwn) {
  QorIntTupleSet set(env, 2);
  set.add(tuple({0, 1}));
  set.add(tuple({3, 2}));
  QorConstraint c1 = QorAllowedAssignments(env, x, y, set);
  QorConstraint c2 = QorForbiddenAssignments(env, y, z, set);
  QorEnv target;
  {
    auto* k1 = static_cast<QorIntTableSetConstraintI*>(target.getImpl()->getClone(c1.getImpl()));
    auto* k2 = static_cast<QorIntTableSetConstraintI*>(target.getImpl()->getClone(c2.getImpl()));
    EXPECT_NE(k1->getSet(), k2->getSet());
    EXPECT_NE(k1->getSet(), set.getImpl());
    EXPECT_EQ(k1->getSet()->getCardinality(), 2);
    EXPECT_TRUE(k2->getSet()->isIn(tuple({3, 2}).getImpl()));
    EXPECT_EQ(k2->getCompatible(), 0);
    EXPECT_EQ(k1->getName(), nullptr);
  }
  target.end();
}

TEST_F(TableTest, ArgumentsAreCheckedInOrder) {
  QorEnv other;
  {
    QorIntTupleSet set(env, 2), foreign(other, 2);
    QorIntVar stranger(other, 0, 1);
    QorIntVarArray vars(env, 2, x, y);
    ExpectRefusals({
        {"empty array", [&] { QorAllowedAssignments(env, QorIntVarArray(), QorIntTupleSet()); },
         "Using empty QorIntVarArray handle."},
        {"empty set", [&] { QorAllowedAssignments(env, vars, QorIntTupleSet()); }, "Using empty QorIntTupleSet handle."},
        {"empty variable", [&] { QorForbiddenAssignments(env, x, QorIntVar(), set); }, "Using empty QorIntVar handle."},
        {"set of another environment", [&] { QorAllowedAssignments(env, vars, foreign); },
         "Constraint mixing environments."},
        {"third variable of another environment", [&] { QorAllowedAssignments(env, x, y, stranger, set); },
         "Constraint mixing environments."},
        {"empty value array", [&] { QorTableConstraint(env, x, QorIntArray(), y); }, "Using empty QorIntArray handle."},
        {"empty number variable", [&] { QorTableConstraint(env, x, tuple({1}), QorNumVar()); },
         "Using empty QorNumVar handle."},
        {"element over another environment", [&] { QorTableConstraint(env, x, tuple({1}), stranger); },
         "Constraint mixing environments."},
    });
  }
  other.end();
}

TEST_F(TableTest, ElementTableCopiesItsValues) {
  QorIntArray a = tuple({5, 6, 7});
  QorConstraint c = QorTableConstraint(env, x, a, y);
  a[0] = 99;
  auto* e = static_cast<QorIntTableElementConstraint2I*>(c.getImpl());
  EXPECT_EQ(e->getA()[0], 5);
  EXPECT_EQ(e->getY(), x.getImpl());
  EXPECT_EQ(e->getX(), y.getImpl());
}

}  // namespace
