// Values of set comprehensions, union and inter over generators, and of
// accesses into arrays of sets with expression indexes, as the evaluator
// computes them.
#include <sstream>
#include <string>
#include <vector>

#include "extract_fixture.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/set_sub_map.h"
#include "language/arrays/sub_map.h"
#include "language/tuples/aggregate.h"
#include "language/evaluator/set_nodes_aggregate.h"
#include "language/tuples/aggregate_set_exprs.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/set_binary_ops.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/comparison.h"
#include "modelling/expr/lin_term.h"
#include "modelling/objects/symbol_expr.h"
#include "modelling/expr/operators.h"

namespace {

std::vector<long> valuesOf(QorIntCollectionI* set) {
  std::vector<long> values;
  for (long k = 0; k < set->getSize(); ++k) values.push_back(set->getIntValue(k));
  return values;
}

class SetAggregateTest : public ExtractTest {
 protected:
  void SetUp() override {
    ExtractTest::SetUp();
    I = QorIntRange(e(), 1, 4);
    // d = [3, 1, 3, 2] over I; A = [{1, 2}, {2, 3}, {2, 5}, {}] over I.
    d = QorIntMap(env, I);
    A = QorIntSetMap(env, I);
    long dv[] = {3, 1, 3, 2};
    std::vector<std::vector<long>> av = {{1, 2}, {2, 3}, {2, 5}, {}};
    for (long k = 1; k <= 4; ++k) {
      d.at(k) = dv[k - 1];
      auto* s = new (e()) QorIntSetI(e());
      for (long v : av[k - 1]) s->add(v);
      A.eltAtAbsoluteIndex(k - 1) = QorIntCollection(s);
    }
  }
  QorGeneratorI* over(const QorIntIndex& i, QorIntCollectionI* set = nullptr, QorConstraintI* filter = nullptr) {
    QorGeneratorI* g = i.getImpl()->within(set ? set : I.getImpl());
    if (filter) g->suchThat(filter);
    return g;
  }
  QorExtendedComprehensionI* comprehension(std::vector<QorGeneratorI*> gens, QorExtractableI* body) {
    return new (e()) QorExtendedComprehensionI(e(), static_cast<long>(gens.size()),
                                               [&] {
                                                 auto** a = static_cast<QorGeneratorI**>(
                                                     e()->alloc(gens.size() * sizeof(QorGeneratorI*)));
                                                 for (size_t k = 0; k < gens.size(); ++k) a[k] = gens[k];
                                                 return a;
                                               }(),
                                               body);
  }
  QorIntCollectionExprI* access(const QorIntIndex& i) {
    return QorMakeSetSubMap(A, QorMapExtractIndexI::make(QorIntExprArg(i))).getImpl();
  }
  std::vector<long> evaluate(QorIntCollectionExprI* x) {
    QorIntCollection set = QorAdvModelEvaluator(ev).evaluate(QorIntCollectionExprArg(x));
    std::vector<long> values = valuesOf(set.getImpl());
    delete set.getImpl();
    return values;
  }
  QorIntRange I;
  QorIntMap d;
  QorIntSetMap A;
};

TEST_F(SetAggregateTest, SetOfValuesKeepsFirstOccurrenceOrderWithoutDuplicates) {
  QorIntIndex i(env, "i"), j(env, "j");
  QorMapExtractIndexI* at = QorMapExtractIndexI::make(QorIntExprArg(i));
  // d[i] over 1..4 is 3, 1, 3, 2.
  auto* values = new (e()) QorIntAggregateSetExprI(comprehension({over(i)}, d.make(at).getImpl()));
  EXPECT_EQ((std::vector<long>{3, 1, 2}), evaluate(values));

  struct Case {
    const char* what;
    QorIntCollectionExprI* set;
    std::vector<long> expected;
  } cases[] = {
      {"filtered", new (e()) QorIntAggregateSetExprI(comprehension(
                       {over(i, nullptr, (QorIntExprArg(i) >= 2).getImpl())}, (QorIntExprArg(i) * 2).getImpl())),
       {4, 6, 8}},
      {"nothing passes", new (e()) QorIntAggregateSetExprI(comprehension(
                             {over(i, nullptr, (QorIntExprArg(i) >= 10).getImpl())}, i.getImpl())),
       {}},
      {"two generators", new (e()) QorIntAggregateSetExprI(comprehension(
                             {over(i, QorIntRange(e(), 1, 2).getImpl()), over(j, QorIntRange(e(), 1, 2).getImpl())},
                             (QorIntExprArg(i) + QorIntExprArg(j)).getImpl())),
       {2, 3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, evaluate(c.set)) << c.what;
}

TEST_F(SetAggregateTest, UnionAndInterOfArraySets) {
  QorIntIndex i(env, "i");
  auto* all = new (e()) QorIntAggregateUnionSetExprI(comprehension({over(i)}, access(i)));
  EXPECT_EQ((std::vector<long>{1, 2, 3, 5}), evaluate(all));
  QorIntIndex k(env, "k");
  auto* common = new (e()) QorIntAggregateInterSetExprI(comprehension({over(k, QorIntRange(e(), 1, 3).getImpl())}, access(k)));
  EXPECT_EQ((std::vector<long>{2}), evaluate(common));
  QorIntIndex m(env, "m");
  auto* emptied = new (e()) QorIntAggregateInterSetExprI(comprehension({over(m)}, access(m)));
  EXPECT_EQ((std::vector<long>{}), evaluate(emptied));  // A[4] is empty
}

TEST_F(SetAggregateTest, InterWithoutInstantiationIsRefusedUnionIsEmpty) {
  QorIntIndex i(env, "i"), j(env, "j");
  auto* none = new (e()) QorIntSetI(e());
  auto* inter = new (e()) QorIntAggregateInterSetExprI(comprehension({over(i, none)}, access(i)));
  try {
    evaluate(inter);
    ADD_FAILURE() << "no error";
  } catch (const QorWrongUsage& error) {
    EXPECT_STREQ("inter of empty aggregates is forbidden: All Universe is not currently supported.",
                 error.getMessage());
  }
  auto* onion = new (e()) QorIntAggregateUnionSetExprI(comprehension({over(j, none)}, access(j)));
  EXPECT_EQ((std::vector<long>{}), evaluate(onion));
}

TEST_F(SetAggregateTest, GeneratorsWalkTheSetOfTheCurrentIndex) {
  // sum(i in I, j in A[i]) j = 3 + 5 + 7 + 0.
  QorIntIndex i(env, "i"), j(env, "j");
  QorGeneratorI* gens[] = {over(i), j.getImpl()->within(access(i))};
  QorComprehensionI* both = QorComprehensionI::Make(e(), 2, gens);
  QorIntExprArg total = QorAggregatedSum(both, j);
  EXPECT_EQ(15, ev->evaluate(total.getImpl()));

  // A later generator's set depends on an earlier index: {b | a in I, b in A[a]: b > a}.
  QorIntIndex a(env, "a"), b(env, "b");
  QorGeneratorI* inner = b.getImpl()->within(access(a))->suchThat((QorIntExprArg(b) > QorIntExprArg(a)).getImpl());
  auto* larger = new (e()) QorIntAggregateSetExprI(comprehension({over(a), inner}, b.getImpl()));
  EXPECT_EQ((std::vector<long>{2, 3, 5}), evaluate(larger));
}

TEST_F(SetAggregateTest, AccessOutsideTheIndexSetIsReported) {
  QorIntIndex i(env, "i");
  auto* wide = QorIntRange(e(), 3, 6).getImpl();
  auto* all = new (e()) QorIntAggregateUnionSetExprI(comprehension({over(i, wide)}, access(i)));
  EXPECT_THROW(evaluate(all), QorException);
}

TEST_F(SetAggregateTest, BinaryOperationsKeepTheFirstOperandsOrder) {
  auto constant = [&](std::vector<long> values) {
    auto* s = new (e()) QorIntSetI(e());
    for (long v : values) s->add(v);
    return new (e()) QorIntCollectionConstI(e(), s, 1);
  };
  struct Case {
    long op;
    const char* word;
    std::vector<long> expected;
  } cases[] = {{0, "union(", {5, 1, 3, 4}}, {1, "inter(", {1, 3}}, {2, "exclude(", {5}}, {3, "symExclude(", {5, 4}}};
  for (const Case& c : cases) {
    QorExtractableI* x = QorMakeSetBinary(c.op, constant({5, 1, 3}), constant({3, 4, 1}));
    ASSERT_NE(nullptr, x);
    std::ostringstream shown;
    x->display(shown);
    EXPECT_EQ(0u, shown.str().rfind(c.word, 0)) << shown.str();
    EXPECT_EQ(c.expected, evaluate(static_cast<QorIntCollectionExprI*>(x))) << c.word;
  }
  // Operands of two kinds make no operation.
  auto* names = new (e()) QorSymbolCollectionConstI(e(), new (e()) QorAnySetI(e()), 1);
  EXPECT_EQ(nullptr, QorMakeSetBinary(0, constant({1}), names));
}

TEST_F(SetAggregateTest, BinaryOperationsFollowTheIndexes) {
  // sum(i in I, j in A[i] diff {2}) j = 1 + 3 + 5.
  QorIntIndex i(env, "i"), j(env, "j");
  auto* two = new (e()) QorIntSetI(e());
  two->add(2);
  QorExtractableI* rest = QorMakeSetBinaryOfValues(e(), 2, access(i), two);
  ASSERT_NE(nullptr, rest);
  QorGeneratorI* gens[] = {over(i), j.getImpl()->within(static_cast<QorIntCollectionExprI*>(rest))};
  QorIntExprArg total = QorAggregatedSum(QorComprehensionI::Make(e(), 2, gens), j);
  EXPECT_EQ(9, ev->evaluate(total.getImpl()));
}

TEST_F(SetAggregateTest, CardCountsTheSetOfTheCurrentIndex) {
  // sum(i in I) card(A[i]) = 2 + 2 + 2 + 0; sum(i in I) card(A[i] union {5}).
  QorIntIndex i(env, "i");
  QorIntExprI* card = QorMakeSetCard(access(i));
  ASSERT_NE(nullptr, card);
  std::ostringstream shown;
  card->display(shown);
  EXPECT_EQ(0u, shown.str().rfind("card( ", 0)) << shown.str();
  QorGeneratorI* g = over(i);
  EXPECT_EQ(6, ev->evaluate(QorAggregatedSum(QorComprehensionI::Make(e(), 1, &g), QorIntExprArg(card)).getImpl()));

  QorIntIndex k(env, "k");
  auto* five = new (e()) QorIntSetI(e());
  five->add(5);
  QorIntExprI* wider = QorMakeSetCard(QorMakeSetBinaryOfValues(e(), 0, access(k), five));
  QorGeneratorI* h = over(k);
  EXPECT_EQ(3 + 3 + 2 + 1, ev->evaluate(QorAggregatedSum(QorComprehensionI::Make(e(), 1, &h), QorIntExprArg(wider)).getImpl()));
  EXPECT_EQ(nullptr, QorMakeSetCard(nullptr));
}

TEST_F(SetAggregateTest, MembershipInTheSetOfTheCurrentIndex) {
  // sum(i in I, j in 1..5: j in A[i]) 1 = 2 + 2 + 2 + 0, and the "not in" count is the rest.
  for (bool negated : {false, true}) {
    QorIntIndex i(env, "i"), j(env, "j");
    QorConstraintI* in = QorMakeSetMembership(e(), j.getImpl(), access(i), negated);
    ASSERT_NE(nullptr, in);
    QorGeneratorI* gens[] = {over(i), over(j, QorIntRange(e(), 1, 5).getImpl(), in)};
    QorIntExprArg count = QorAggregatedSum(QorComprehensionI::Make(e(), 2, gens), QorIntExprArg(new (e()) QorIntLinTermI(e(), 1)));
    EXPECT_EQ(negated ? 20 - 6 : 6, ev->evaluate(count.getImpl())) << negated;
  }
  // A string is no member of an integer set.
  auto* names = new (e()) QorSymbolConstI(e(), e()->makeSymbol("a"));
  QorIntIndex k(env, "k");
  EXPECT_EQ(nullptr, QorMakeSetMembership(e(), names, access(k), false));
}

TEST_F(SetAggregateTest, SetsWrittenItemByItemFollowTheIndexes) {
  // sum(i in 1..3, j in {i, i + 1, 2}) j: {1 2}, {2 3}, {3 4 2}.
  QorIntIndex i(env, "i"), j(env, "j");
  QorExtractableI* items[] = {i.getImpl(), (QorIntExprArg(i) + 1L).getImpl(), new (e()) QorIntLinTermI(e(), 2)};
  auto* set = new (e()) QorIntSetByExtensionExprI(e(), 3, items);
  std::ostringstream shown;
  set->display(shown);
  EXPECT_EQ(0u, shown.str().rfind("{ ", 0)) << shown.str();
  QorGeneratorI* gens[] = {over(i, QorIntRange(e(), 1, 3).getImpl()), j.getImpl()->within(set)};
  QorIntExprArg total = QorAggregatedSum(QorComprehensionI::Make(e(), 2, gens), j);
  EXPECT_EQ(3 + 5 + 9, ev->evaluate(total.getImpl()));
}

TEST_F(SetAggregateTest, OrderedPairsFollowTheOrderOfTheCurrentSet) {
  // sum(i in I, ordered a, b in A[i]) (10 a + b) with A = [{1, 2}, {2, 3}, {2, 5}, {}].
  QorIntIndex i(env, "i"), a(env, "a"), b(env, "b");
  QorIntCollectionExprI* set = access(i);
  QorConstraintI* before = QorMakeSetOrderedFilter(e(), set, a.getImpl(), b.getImpl());
  ASSERT_NE(nullptr, before);
  QorGeneratorI* gens[] = {over(i), a.getImpl()->within(set), b.getImpl()->within(set)->suchThat(before)};
  QorIntExprArg total = QorAggregatedSum(QorComprehensionI::Make(e(), 3, gens), QorIntExprArg(a) * 10L + QorIntExprArg(b));
  EXPECT_EQ(12 + 23 + 25, ev->evaluate(total.getImpl()));
  // Strings do not order integers.
  auto* name = new (e()) QorSymbolConstI(e(), e()->makeSymbol("a"));
  EXPECT_EQ(nullptr, QorMakeSetOrderedFilter(e(), set, name, b.getImpl()));
}

}  // namespace
