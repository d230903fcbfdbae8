// Global constraints and expressions extracted into the engine model: the
// node each family becomes with its operands in place, tuple sets, and small
// models converted and solved against brute force.
#include <cstdlib>
#include <set>

#include "engine/api/laextract_globals.h"
#include "modelling/constraints/alldiff.h"
#include "modelling/constraints/global_constraints.h"
#include "modelling/constraints/path_length.h"
#include "modelling/constraints/table_constraints.h"
#include "modelling/expr/count_nodes.h"
#include "tests/engine/api/laextract_fixture.h"

namespace {

using laextract_test::ExtractTest;
using Values = std::vector<long>;

class GlobalsTest : public ExtractTest {
 protected:
  QorIntTupleSet tuples(long arity, std::initializer_list<std::initializer_list<long>> rows) {
    QorIntTupleSet set(env, arity);
    for (auto row : rows) set.add(ints(row));
    return set;
  }
  QacLaObject* var(const QorIntVar& x) { return extractor->getExtracted(x.getImpl()); }
};

TEST_F(GlobalsTest, EachFamilyBecomesItsNodeWithItsOperands) {
  QorIntVarArray x = vars(3, 0, 3), y = vars(3, 0, 3), cards = vars(2, 0, 3);
  QorIntVar used(env, 0, 3);
  QorNumVar mean(env, 0, 3, QORFLOAT), deviation(env, 0, 3, QORFLOAT);
  QorBoolVarArray flags(env, 0);
  for (int i = 0; i < 3; ++i) flags.add(QorBoolVar(env));
  struct Case {
    const char* what;
    QorExtractable object;
    QacLaType type;
    long children;
  } cases[] = {
      {"count", QorCount(asExprs(x), 2), QacLaType::Count, 1},
      {"count different", QorCountDifferent(asExprs(x)), QacLaType::CountDifferent, 1},
      {"standard deviation", QorStandardDeviation(asExprs(x), 0, 2), QacLaType::StandardDeviation, 1},
      {"all different", QorAllDiff(env, x), QacLaType::AllDiff, 1},
      {"all minimum distance", QorAllMinDistance(env, x, 2), QacLaType::AllMinDistance, 1},
      {"inverse", QorInverse(env, asExprs(x), asExprs(y)), QacLaType::Inverse, 2},
      {"spread", QorSpread(env, asExprs(x), mean, deviation), QacLaType::Spread, 3},
      {"lexicographic", QorLexicographic(env, asExprs(x), asExprs(y)), QacLaType::Lexicographic, 2},
      {"strict lexicographic", QorStrictLexicographic(env, asExprs(x), asExprs(y)), QacLaType::StrictLexicographic,
       2},
      {"allowed", QorAllowedAssignments(env, cards, tuples(2, {{0, 1}})), QacLaType::AllowedAssignments, 2},
      {"forbidden", QorForbiddenAssignments(env, cards, tuples(2, {{0, 1}})), QacLaType::ForbiddenAssignments, 2},
      {"strong", QorStrong(env, x), QacLaType::Strong, 1},
      {"sub-circuit", QorSubCircuit(env, asExprs(x)), QacLaType::SubCircuit, 1},
      {"distribute with values", QorDistribute(env, asExprs(cards), ints({1, 3}), asExprs(x)), QacLaType::Distribute,
       3},
      {"distribute without values", QorDistribute(env, asExprs(cards), asExprs(x)), QacLaType::Distribute, 2},
      {"pack without used", QorPack(env, asExprs(cards), asExprs(x), ints({1, 2, 3})), QacLaType::Pack, 3},
      {"pack with used", QorPack(env, asExprs(cards), asExprs(x), ints({1, 2, 3}), used), QacLaType::Pack, 4},
      {"sequence", QorSequence(env, 1, 2, 2, x, ints({1, 3}), cards), QacLaType::Sequence, 3},
      {"abstraction", QorAbstraction(env, y, x, ints({1}), 9), QacLaType::Abstraction, 3},
      {"boolean abstraction", QorBoolAbstraction(env, flags, x, ints({1})), QacLaType::BoolAbstraction, 3},
      {"table element", QorTableConstraint(env, used, ints({3, 1, 2}), x(0)), QacLaType::TableElement, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QacLaObject* n = node(c.object);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->isType(c.type)) << QacLaGetFlavorName(n->getFlavor());
    EXPECT_EQ(n->getNbChildren(), c.children);
    if (n->getNbChildren() >= 1 && c.type != QacLaType::TableElement) {
      // The first operand array holds the first variables extracted.
      QacLaObject* first = n->getChild(0);
      EXPECT_TRUE(first->isType(QacLaType::ObjectArray));
    }
  }
}

TEST_F(GlobalsTest, OperandsLandInTheEngineOrder) {
  QorIntVarArray x = vars(3, 0, 3), cards = vars(2, 0, 3);
  QorIntVar used(env, 0, 3), index(env, 0, 2), value(env, 0, 5);
  QorNumVar mean(env, 0, 3, QORFLOAT), deviation(env, 0, 3, QORFLOAT);

  // Counts, values, expressions.
  QacLaObject* d = node(QorDistribute(env, asExprs(cards), ints({1, 3}), asExprs(x)));
  ASSERT_EQ(d->getNbChildren(), 3);
  EXPECT_EQ(d->getChild(0)->getChild(1), var(cards(1)));
  EXPECT_TRUE(d->getChild(1)->isType(QacLaType::IntArray));
  EXPECT_EQ(d->getChild(2)->getChild(2), var(x(2)));

  QacLaObject* p = node(QorPack(env, asExprs(cards), asExprs(x), ints({1, 2, 3}), used));
  ASSERT_EQ(p->getNbChildren(), 4);
  EXPECT_EQ(p->getChild(0)->getChild(0), var(cards(0)));
  EXPECT_EQ(p->getChild(1)->getChild(0), var(x(0)));
  EXPECT_EQ(p->getChild(3), var(used));

  QacLaObject* s = node(QorSequence(env, 1, 2, 2, x, ints({1, 3}), cards));
  ASSERT_EQ(s->getNbChildren(), 3);
  EXPECT_EQ(s->getChild(0)->getNbChildren(), 3);
  EXPECT_EQ(s->getChild(2)->getNbChildren(), 2);

  QacLaObject* spread = node(QorSpread(env, asExprs(x), mean, deviation));
  ASSERT_EQ(spread->getNbChildren(), 3);
  EXPECT_TRUE(spread->getChild(0)->isType(QacLaType::ObjectArray));
  EXPECT_EQ(spread->getChild(1), extractor->getExtracted(mean.getImpl()));
  EXPECT_EQ(spread->getChild(2), extractor->getExtracted(deviation.getImpl()));

  // x = a[y]: index first, value last.
  QacLaObject* t = node(QorTableConstraint(env, index, ints({3, 1, 2}), value));
  ASSERT_EQ(t->getNbChildren(), 3);
  EXPECT_EQ(t->getChild(0), var(index));
  EXPECT_EQ(t->getChild(2), var(value));

  QorIntTupleSet set = tuples(2, {{0, 1}});
  QacLaObject* allowed = node(QorAllowedAssignments(env, cards, set));
  ASSERT_EQ(allowed->getNbChildren(), 2);
  EXPECT_EQ(allowed->getChild(0)->getChild(0), var(cards(0)));
  EXPECT_EQ(allowed->getChild(1), extractor->getExtracted(set.getImpl()));
}

TEST_F(GlobalsTest, TupleSetsBecomeOneIntegerArrayPerTuple) {
  QacLaObject* empty = node(QorExtractable(tuples(2, {}).getImpl()));
  EXPECT_TRUE(empty->isType(QacLaType::TupleSet));
  EXPECT_EQ(empty->getNbChildren(), 0);

  QacLaObject* three = node(QorExtractable(tuples(2, {{0, 1}, {4, -2}, {7, 7}}).getImpl()));
  ASSERT_EQ(three->getNbChildren(), 3);
  std::set<Values> rows;
  for (long i = 0; i < 3; ++i) {
    auto* row = static_cast<const QacLaIntArray*>(three->getChild(i));
    ASSERT_TRUE(row->isType(QacLaType::IntArray));
    rows.insert(Values(row->getValues(), row->getValues() + row->getSize()));
  }
  EXPECT_EQ(rows, (std::set<Values>{{0, 1}, {4, -2}, {7, 7}}));
}

// ---- Solved against brute force: each case's variables are listed in
// labelling order and the predicate reads them in that order. ----

TEST_F(GlobalsTest, DifferencesAndDistances) {
  QorIntVarArray x = vars(3, 0, 4);
  post(QorAllMinDistance(env, x, 2));
  EXPECT_EQ(solutions(list({x})), bruteForce(3, 0, 4, [](const Values& v) {
              return std::labs(v[0] - v[1]) >= 2 && std::labs(v[0] - v[2]) >= 2 && std::labs(v[1] - v[2]) >= 2;
            }));
}

TEST_F(GlobalsTest, AllDifferentUnderStrongPropagation) {
  QorIntVarArray x = vars(3, 0, 2);
  post(QorAllDiff(env, x));
  post(QorStrong(env, x));
  EXPECT_EQ(solutions(list({x})), bruteForce(3, 0, 2, [](const Values& v) {
              return v[0] != v[1] && v[0] != v[2] && v[1] != v[2];
            }));
}

// Variables declared inferred join the model and constrain nothing.
TEST_F(GlobalsTest, InferredVariablesAreAHintOnly) {
  QorIntVarArray x = vars(2, 0, 1);
  post(QorAllDiff(env, x));
  post(QorInferred(env, x));
  EXPECT_NE(extractor->getExtracted(x[0]), nullptr);
  EXPECT_EQ(solutions(list({x})), bruteForce(2, 0, 1, [](const Values& v) { return v[0] != v[1]; }));
}

TEST_F(GlobalsTest, CountsThroughAnAllDifferent) {
  QorIntVarArray x = vars(3, 0, 2);
  QorIntVar z(env, 0, 2), w(env, 0, 2);
  QorIntExprArray a(env, 0), b(env, 0);
  a.add(QorCount(asExprs(x), 1));
  a.add(QorIntExprArg(z));
  b.add(QorCountDifferent(asExprs(x)));
  b.add(QorIntExprArg(w));
  post(QorAllDiff(env, a));
  post(QorAllDiff(env, b));
  EXPECT_EQ(solutions({x(0), x(1), x(2), z, w}), bruteForce(5, 0, 2, [](const Values& v) {
              long ones = (v[0] == 1) + (v[1] == 1) + (v[2] == 1);
              std::set<long> distinct{v[0], v[1], v[2]};
              return ones != v[3] && long(distinct.size()) != v[4];
            }));
}

class DistributeTest : public GlobalsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DistributeTest, CardsCountTheirValues) {
  {
    const bool withValues = GetParam();
    QorIntVarArray cards = vars(2, 0, 3), x = vars(3, 0, 2);
    if (withValues)
      post(QorDistribute(env, asExprs(cards), ints({0, 2}), asExprs(x)));
    else
      post(QorDistribute(env, asExprs(cards), asExprs(x)));
    const long second = withValues ? 2 : 1;
    EXPECT_EQ(solutions(list({cards, x})), bruteForce(5, 0, 3, [&](const Values& v) {
                if (v[2] > 2 || v[3] > 2 || v[4] > 2) return false;
                long c0 = (v[2] == 0) + (v[3] == 0) + (v[4] == 0);
                long c1 = (v[2] == second) + (v[3] == second) + (v[4] == second);
                return v[0] == c0 && v[1] == c1;
              }));
  }
}

class PackTest : public GlobalsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PackTest, LoadsAndUsedBins) {
  const long weight[] = {1, 2, 2};
  {
    const bool withUsed = GetParam();
    QorIntVarArray load = vars(2, 0, 3), where = vars(3, 0, 1);
    QorIntVar used(env, 0, 3);
    std::vector<QorIntVar> watched = list({load, where});
    if (withUsed) {
      post(QorPack(env, asExprs(load), asExprs(where), ints({1, 2, 2}), used));
      watched.push_back(used);
    } else {
      post(QorPack(env, asExprs(load), asExprs(where), ints({1, 2, 2})));
    }
    EXPECT_EQ(solutions(watched), bruteForce(long(watched.size()), 0, 3, [&](const Values& v) {
                long sums[2] = {0, 0};
                for (int i = 0; i < 3; ++i) {
                  if (v[2 + i] > 1) return false;
                  sums[v[2 + i]] += weight[i];
                }
                if (v[0] != sums[0] || v[1] != sums[1]) return false;
                return !withUsed || v[5] == (sums[0] > 0) + (sums[1] > 0);
              }));
  }
}

TEST_F(GlobalsTest, SequenceCountsValuesInEveryWindow) {
  QorIntVarArray x = vars(4, 0, 2), cards = vars(1, 0, 4);
  post(QorSequence(env, 1, 1, 2, x, ints({1}), cards));
  EXPECT_EQ(solutions(list({x, cards})), bruteForce(5, 0, 4, [](const Values& v) {
              for (int i = 0; i < 4; ++i)
                if (v[i] > 2) return false;
              for (int i = 0; i + 1 < 4; ++i)
                if ((v[i] == 1) + (v[i + 1] == 1) != 1) return false;
              return v[4] == (v[0] == 1) + (v[1] == 1) + (v[2] == 1) + (v[3] == 1);
            }));
}

TEST_F(GlobalsTest, Inverse) {
  QorIntVarArray f = vars(3, 0, 2), g = vars(3, 0, 2);
  post(QorInverse(env, asExprs(f), asExprs(g)));
  EXPECT_EQ(solutions(list({f, g})), bruteForce(6, 0, 2, [](const Values& v) {
              for (int i = 0; i < 3; ++i)
                if (v[3 + v[i]] != i) return false;
              return true;
            }));
}

TEST_F(GlobalsTest, SubCircuit) {
  QorIntVarArray next = vars(4, 0, 3);
  post(QorSubCircuit(env, asExprs(next)));
  EXPECT_EQ(solutions(list({next})), bruteForce(4, 0, 3, [](const Values& v) {
              // Nodes off the circuit point to themselves; the others form one cycle.
              long start = -1, onCircuit = 0;
              for (int i = 0; i < 4; ++i)
                if (v[i] != i) {
                  ++onCircuit;
                  start = i;
                }
              if (onCircuit == 0) return true;
              long length = 0, at = start;
              do {
                at = v[at];
                if (v[at] == at) return false;
                ++length;
              } while (at != start && length <= 4);
              return at == start && length == onCircuit;
            }));
}

class LexTest : public GlobalsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LexTest, Orders) {
  {
    const bool strict = GetParam();
    QorIntVarArray x = vars(2, 0, 2), y = vars(2, 0, 2);
    post(strict ? QorStrictLexicographic(env, asExprs(x), asExprs(y)) : QorLexicographic(env, asExprs(x), asExprs(y)));
    EXPECT_EQ(solutions(list({x, y})), bruteForce(4, 0, 2, [&](const Values& v) {
                Values a{v[0], v[1]}, b{v[2], v[3]};
                return strict ? a < b : a <= b;
              }));
  }
}

class TableTest : public GlobalsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TableTest, AllowedOrForbiddenTuples) {
  const std::set<Values> rows{{0, 1}, {1, 2}, {2, 0}};
  {
    const bool allowed = GetParam();
    QorIntVarArray x = vars(2, 0, 2);
    QorIntTupleSet set = tuples(2, {{0, 1}, {1, 2}, {2, 0}});
    post(allowed ? QorAllowedAssignments(env, x, set) : QorForbiddenAssignments(env, x, set));
    EXPECT_EQ(solutions(list({x})),
              bruteForce(2, 0, 2, [&](const Values& v) { return rows.count(v) == (allowed ? 1u : 0u); }));
  }
}

TEST_F(GlobalsTest, TableElementPicksTheIndexedValue) {
  const long a[] = {3, 1, 4};
  QorIntVar index(env, 0, 4), value(env, 0, 4);
  post(QorTableConstraint(env, index, ints({3, 1, 4}), value));
  EXPECT_EQ(solutions({index, value}),
            bruteForce(2, 0, 4, [&](const Values& v) { return v[0] <= 2 && v[1] == a[v[0]]; }));
}

TEST_F(GlobalsTest, Abstraction) {
  QorIntVarArray x = vars(2, 0, 2), y = vars(2, 0, 3);
  post(QorAbstraction(env, y, x, ints({0, 2}), 3));
  EXPECT_EQ(solutions(list({y, x})), bruteForce(4, 0, 3, [](const Values& v) {
              for (int i = 0; i < 2; ++i) {
                if (v[2 + i] > 2) return false;
                long expected = v[2 + i] == 1 ? 3 : v[2 + i];
                if (v[i] != expected) return false;
              }
              return true;
            }));
}

TEST_F(GlobalsTest, BooleanAbstraction) {
  QorIntVarArray u = vars(2, 0, 2);
  QorBoolVarArray flags(env, 0);
  for (int i = 0; i < 2; ++i) flags.add(QorBoolVar(env));
  post(QorBoolAbstraction(env, flags, u, ints({1})));
  EXPECT_EQ(solutions({flags(0), flags(1), u(0), u(1)}), bruteForce(4, 0, 2, [](const Values& v) {
              return v[0] <= 1 && v[1] <= 1 && v[0] == (v[2] == 1) && v[1] == (v[3] == 1);
            }));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, DistributeTest, ::testing::Bool());
INSTANTIATE_TEST_SUITE_P(WithAndWithout, PackTest, ::testing::Bool());
INSTANTIATE_TEST_SUITE_P(StrictOrNot, LexTest, ::testing::Bool());
INSTANTIATE_TEST_SUITE_P(AllowedOrNot, TableTest, ::testing::Bool());

// The public builder reports the first empty handle and ends the process.
TEST(SequenceBuilderDeathTest, ReportsTheFirstEmptyHandle) {
  QorEnv env;
  QorIntVarArray x(env, 3, 0, 1), cards(env, 1, 0, 3);
  QorIntArray values(env, 1, 1L);
  EXPECT_DEATH(QorZTRSequence(QorEnv(static_cast<QorEnvI*>(nullptr)), 0, 1, 2, QorIntVarArray(), QorIntArray(),
                              QorIntVarArray()),
               "empty handle : QorSequence - QorEnv env");
  EXPECT_DEATH(QorZTRSequence(env, 0, 1, 2, QorIntVarArray(), values, cards), "QorSequence - QorIntVarArray vars");
  EXPECT_DEATH(QorZTRSequence(env, 0, 1, 2, x, QorIntArray(), QorIntVarArray()), "QorSequence - QorIntArray vals");
  EXPECT_DEATH(QorZTRSequence(env, 0, 1, 2, x, values, QorIntVarArray()), "QorSequence - QorIntVarArray cards");
  QorSequence s = QorZTRSequence(env, 1, 1, 2, x, values, cards);
  ASSERT_NE(s.getImpl(), nullptr);
  EXPECT_EQ(s.getImpl()->getSeqWidth(), 2);
  EXPECT_EQ(s.getImpl()->getName(), nullptr);
  env.end();
}

}  // namespace
