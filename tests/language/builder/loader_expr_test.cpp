// Models loaded through the loader: the modelling objects that expressions,
// generators, aggregates, domains and conditionals become.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "language/builder/conditional.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "loader_fixture.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/objective.h"
#include "language/types/refcount.h"

using loadertest::LoadedModel;

namespace {

constexpr double BIG = 9007199254740991.0;

template <class T>
T* as(QorExtractableI* x) {
  return x && x->isType(T::GetTypeInfo()) ? static_cast<T*>(x) : nullptr;
}

QorExtractableI* extractable(const QorKalValue& v) {
  if (v.getTag() != QorKalValue::POINTER || !v.getPointer()) return nullptr;
  auto* o = static_cast<QorRttiEnvObjectI*>(v.getPointer());
  return o->isType(QorExtractableI::GetTypeInfo()) ? static_cast<QorExtractableI*>(o) : nullptr;
}

// Loads as a model instance does: the data environment counts references.
bool load(LoadedModel& m) {
  QorKalRefCountManager::Init(m.env());
  return m.load();
}

// The first object of class T at or under root, depth first.
template <class T>
T* findIn(QorExtractableI* root) {
  struct Finder : QorExtractableVisitor {
    T* found = nullptr;
    void visitChildren(QorExtractableI*, QorExtractableI* child) override {
      if (!found && child) walk(child);
    }
    void visitChildren(QorExtractableI* parent, QorExtractableArray children) override {
      QorExtractableVisitor::visitChildren(parent, children);
    }
    void walk(QorExtractableI* x) {
      if (x->isType(T::GetTypeInfo())) {
        found = static_cast<T*>(x);
        return;
      }
      x->visitSubExtractables(this);
    }
  } finder;
  if (root) finder.walk(root);
  return finder.found;
}

// The objects of the loader's modelling-layer model, in order.
std::vector<QorExtractableI*> modelObjects(LoadedModel& m) {
  std::vector<QorExtractableI*> out;
  for (QorModelI::Iterator it(&m.model()); it.ok(); ++it) out.push_back(*it);
  return out;
}

std::vector<QorConstraintI*> constraints(LoadedModel& m) {
  std::vector<QorConstraintI*> out;
  for (QorExtractableI* x : modelObjects(m))
    if (auto* c = as<QorConstraintI>(x)) out.push_back(c);
  return out;
}

struct DomainCase {
  const char* declaration;
  double lb, ub;
  bool integer;
};

class VariableDomains : public ::testing::TestWithParam<DomainCase> {};

TEST_P(VariableDomains, BoundsFollowTheTypeAndTheDomainValue) {
  const DomainCase& c = GetParam();
  LoadedModel m(std::string("int lo = -5;\n") + c.declaration + "\nsubject to { }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  auto* x = as<QorNumVarI>(extractable(m.value("x")));
  ASSERT_NE(nullptr, x) << m.handler().all();
  EXPECT_DOUBLE_EQ(c.lb, x->getLB()) << c.declaration;
  EXPECT_DOUBLE_EQ(c.ub, x->getUB()) << c.declaration;
  EXPECT_EQ(c.integer, x->getType() != QORFLOAT) << c.declaration;
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
}

INSTANTIATE_TEST_SUITE_P(
    Loader, VariableDomains,
    ::testing::Values(DomainCase{"dvar int x;", -BIG, BIG, true},  // not the full 64-bit range
                      DomainCase{"dvar int+ x;", 0, BIG, true}, DomainCase{"dvar boolean x;", 0, 1, true},
                      DomainCase{"dvar float x;", -INFINITY, INFINITY, false},
                      DomainCase{"dvar float+ x;", 0, INFINITY, false},
                      DomainCase{"dvar int x in 2..7;", 2, 7, true},
                      DomainCase{"dvar int+ x in lo..10;", 0, 10, true},   // clipped to non-negative
                      DomainCase{"dvar boolean x in 0..5;", 0, 1, true},   // clipped to 0..1
                      DomainCase{"dvar float x in 1..3;", 1.0, 3.0, false},  // integer range, float bounds
                      DomainCase{"dvar float x in 0.5..2.5;", 0.5, 2.5, false},
                      DomainCase{"dvar float+ x in -1.5..2.5;", 0, 2.5, false},
                      DomainCase{"range R = 3..9;\ndvar int x in R;", 3, 9, true}));

TEST(LoaderDomains, VariablesWithTheSameBoundsShareOneDomain) {
  LoadedModel m("dvar int x in 1..4;\ndvar int y in 1..4;\ndvar int z in 1..5;\nsubject to { }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  auto* x = as<QorNumVarI>(extractable(m.value("x")));
  auto* y = as<QorNumVarI>(extractable(m.value("y")));
  auto* z = as<QorNumVarI>(extractable(m.value("z")));
  ASSERT_TRUE(x && y && z);
  EXPECT_EQ(x->getDomain(), y->getDomain());
  EXPECT_NE(x->getDomain(), z->getDomain());
}

struct DataCase {
  const char* declaration;
  double expected;
};

class AggregatesOnData : public ::testing::TestWithParam<DataCase> {};

// Aggregates, arithmetic and conditionals over data give their values.
TEST_P(AggregatesOnData, ValueOfTheElement) {
  const DataCase& c = GetParam();
  LoadedModel m(std::string("int n = 4;\nrange R = 1..n;\nfloat w[R] = [1.5, 2, 0.5, 4];\n") + c.declaration +
                "\nsubject to { }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  QorKalValue v = m.value("v");
  double got = v.getTag() == QorKalValue::LONG ? (double)v.getLong() : v.getDouble();
  EXPECT_DOUBLE_EQ(c.expected, got) << c.declaration << "\n" << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
}

INSTANTIATE_TEST_SUITE_P(
    Loader, AggregatesOnData,
    ::testing::Values(DataCase{"int v = sum(i in 1..n) i;", 10}, DataCase{"int v = prod(i in R) i;", 24},
                      DataCase{"int v = max(i in R) (i * i);", 16}, DataCase{"int v = min(i in 2..n) (10 - i);", 6},
                      DataCase{"int v = sum(i in R : i mod 2 == 0) i;", 6},
                      DataCase{"int v = sum(i in R, j in R : i < j) 1;", 6},  // nested generators, filter on both
                      DataCase{"float v = sum(i in R) w[i];", 8}, DataCase{"float v = max(i in R) w[i];", 4},
                      DataCase{"int v = card(R);", 4}, DataCase{"int v = n * 3 - 2;", 10},
                      DataCase{"int v = n > 2 ? 7 : 9;", 7}, DataCase{"int v = n > 5 ? 7 : 9;", 9},
                      DataCase{"float v = n / 8;", 0.5}, DataCase{"int v = maxint;", BIG},
                      DataCase{"int v = 3 in R ? 1 : 0;", 1}, DataCase{"int v = 7 in R ? 1 : 0;", 0},
                      DataCase{"int v = 7 not in R ? 1 : 0;", 1},
                      DataCase{"int v = sum(i in R) (i > 2 ? i : 0);", 7},  // decided per index
                      DataCase{"float v = sum(i in R) (i > 2 ? w[i] : 1);", 6.5},
                      DataCase{"int v = sum(i in R : i != 2) i;", 8},
                      DataCase{"int v = sum(i in R : i >= 2 && i <= 3) i;", 5},
                      DataCase{"int v = sum(i in R : i == 1 || i == 4) i;", 5},
                      DataCase{"int v = sum(i in R : !(i == 1)) i;", 9},
                      DataCase{"int v = sum(i in R : i in 2..3) i;", 5},
                      DataCase{"int v = sum(i in R : i not in 2..3) i;", 5},
                      DataCase{"int v = sum(i in R : i in R) i;", 10},
                      DataCase{"int v = sum(i in asSet(2..n)) i;", 9},
                      DataCase{"string s = \"abc\";\nint v = s == \"abc\" ? 4 : 5;", 4},
                      DataCase{"string s = \"abc\";\nint v = s < \"abb\" ? 4 : 5;", 5},
                      DataCase{"int v = sum(i in R) minl(i, 2);", 7},
                      DataCase{"int v = sum(i in R) (i div 2 + i mod 2);", 6}));

TEST(LoaderExpressions, SumWithFilterAndForallBuildComprehensions) {
  LoadedModel m(
      "int n = 3;\nrange R = 1..n;\nfloat c[R] = [1.5, 2, 3];\ndvar float+ x[R];\n"
      "minimize sum(i in R : i > 1) c[i] * x[i];\n"
      "subject to {\n  forall(i in R, j in R : i < j) x[i] + x[j] <= c[j];\n}\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
  QorObjectiveI* objective = m.loader().getObjective();
  ASSERT_NE(nullptr, objective);
  auto* sum = findIn<QorNumAggregateExprI>(objective);
  ASSERT_NE(nullptr, sum);
  EXPECT_EQ(QorAggregateSum, sum->getOperator());
  ASSERT_EQ(1, sum->getComprehension()->getCount());
  EXPECT_NE(nullptr, sum->getComprehension()->getGenerator(0)->getFirstFilter());

  QorForAllI* forall = nullptr;
  for (QorConstraintI* c : constraints(m))
    if ((forall = findIn<QorForAllI>(c))) break;
  ASSERT_NE(nullptr, forall);
  QorComprehensionI* comprehension = forall->getComprehension();
  ASSERT_EQ(2, comprehension->getCount());
  // The filter goes with the generator where it is written, the second one.
  EXPECT_EQ(nullptr, comprehension->getGenerator(0)->getFirstFilter());
  EXPECT_NE(nullptr, comprehension->getGenerator(1)->getFirstFilter());
  auto* i = as<QorIntIndexI>(static_cast<QorExtractableI*>(comprehension->getGenerator(0)->getIndexKey()));
  ASSERT_NE(nullptr, i);
  EXPECT_STREQ("i", i->getName());
}

TEST(LoaderExpressions, ArithmeticOnDataAndVariables) {
  LoadedModel m(
      "int a = 2;\nfloat b = 1.5;\ndvar float x;\ndvar int y;\n"
      "dexpr float e = a * x + b * y - 3;\nsubject to { e >= 0; }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
  QorExtractableI* e = extractable(m.value("e"));
  ASSERT_NE(nullptr, e);
  EXPECT_TRUE(e->isType(QorNumExprI::GetTypeInfo()));
  EXPECT_NE(nullptr, findIn<QorNumVarI>(e));
}

// A condition on a loop index is decided per instance: both branches are kept.
TEST(LoaderExpressions, OpenConditionBuildsAConditionalExpression) {
  LoadedModel m("dvar int x[1..3] in 0..9;\nsubject to { forall(i in 1..3) x[i] <= (i > 1 ? 5 : 2); }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
  QorForAllI* forall = nullptr;
  for (QorConstraintI* c : constraints(m))
    if ((forall = findIn<QorForAllI>(c))) break;
  ASSERT_NE(nullptr, forall);
  auto* conditional = findIn<QorConditionalIntExprI>(forall);
  ASSERT_NE(nullptr, conditional);
  EXPECT_NE(nullptr, findIn<QorIntIndexI>(conditional->getCondition()));
}

TEST(LoaderExpressions, LabelledComparisonCarriesItsBounds) {
  LoadedModel m(
      "dvar float x;\ndvar float y;\nsubject to {\n  ct: x <= 10;\n  rg: 0 <= x + y <= 10;\n  x >= -1;\n}\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
  int labelled = 0, plain = 0;
  for (QorConstraintI* c : constraints(m)) {
    QorNumExprI *l = nullptr, *mid = nullptr, *r = nullptr;
    QorKalKorvelFactory::FindLeftMidRight(c, l, mid, r);
    const char* label = QorKalKorvelFactory::GetLabel(c);
    if (label && std::string(label) == "ct") {
      ++labelled;
      EXPECT_NE(nullptr, l);
      EXPECT_EQ(nullptr, mid);
      ASSERT_NE(nullptr, r);
      EXPECT_GE(r->getExprUsed(), 1);
    } else if (label && std::string(label) == "rg") {
      ++labelled;
      EXPECT_TRUE(l && mid && r);
    } else {
      ++plain;
      EXPECT_TRUE(!l && !mid && !r);
    }
  }
  EXPECT_EQ(2, labelled);
  EXPECT_EQ(1, plain);
}

TEST(LoaderExpressions, OpenRangeHasTheMostNegativeUpperBound) {
  LoadedModel m("dvar int x;\nsubject to { forall(i in 1..3) x >= i; }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  // A range written in a qualifier becomes a range expression over constant terms.
  QorForAllI* forall = nullptr;
  for (QorConstraintI* c : constraints(m))
    if ((forall = findIn<QorForAllI>(c))) break;
  ASSERT_NE(nullptr, forall) << m.handler().all();
  auto* g = as<QorIntCollectionExprGeneratorI>(forall->getComprehension()->getGenerator(0));
  ASSERT_NE(nullptr, g);
  auto* range = as<QorIntRangeExprI>(g->getSetExpr());
  ASSERT_NE(nullptr, range);
  auto* lo = as<QorIntLinTermI>(range->getLowerBound());
  auto* hi = as<QorIntLinTermI>(range->getUpperBound());
  ASSERT_TRUE(lo && hi);
  EXPECT_DOUBLE_EQ(1, lo->getNumConstant());
  EXPECT_DOUBLE_EQ(3, hi->getNumConstant());
}

TEST(LoaderExpressions, BooleanLiteralsAreConstantConstraints) {
  LoadedModel m("dvar float x;\nsubject to {\n  true;\n  x >= 0 && false;\n}\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  int trueConstants = 0;
  for (QorConstraintI* c : constraints(m))
    if (auto* k = as<QorConstConstraintI>(c)) trueConstants += k->isTrue();
  EXPECT_GE(trueConstants, 1) << m.handler().all();
}

// Functions of data fold; the same functions of variables become
// expressions of the constraint.
TEST(LoaderExpressions, NumericFunctionsFoldOnDataOnly) {
  LoadedModel m(
      "float v = sqrt(16.0) + abs(-2);\nint w = ftoi(floor(2.7));\nfloat p = 2 ^ 3;\ndvar float x;\n"
      "subject to {\n  abs(x) <= 1;\n  x <= 3;\n}\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  EXPECT_DOUBLE_EQ(6.0, m.asDouble("v")) << m.handler().all();
  EXPECT_EQ(2, m.asLong("w")) << m.handler().all();
  EXPECT_DOUBLE_EQ(8.0, m.asDouble("p")) << m.handler().all();
  EXPECT_TRUE(m.handler().ok()) << m.handler().all();
  EXPECT_EQ(2u, constraints(m).size()) << m.handler().all();
}

}  // namespace

namespace {

TEST(LoaderGenerators, LabelsAndDataConditionsOfAConstraintsBlock) {
  LoadedModel m(
      "range S = 1..4;\nint need[S] = [1, 2, 3, 4];\ndvar int+ x[S];\ndvar boolean open[S];\n"
      "minimize sum(s in S) x[s];\n"
      "subject to {\n  demand: sum(s in S) x[s] >= 4;\n  forall(s in S)\n    cap: x[s] <= 10 * open[s];\n"
      "  if (need[1] > 0) x[1] >= need[1]; else x[1] == 0;\n  open[1] == 1 => x[1] >= 1;\n"
      "  x[1] != 7 || open[2] == 0;\n  !(x[2] == 3) && open[3] >= 0;\n}\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
  // Plain labels that name no model element only label their constraint.
  EXPECT_FALSE(m.loader().isLabelsUsed());
  bool demand = false, ct = false;
  for (QorConstraintI* c : constraints(m)) {
    const char* label = QorKalKorvelFactory::GetLabel(c);
    if (label && std::string(label) == "demand") demand = true;
    auto* forall = findIn<QorForAllI>(c);
    if (forall) {
      const char* inner = QorKalKorvelFactory::GetLabel(forall->getTemplate());
      if (inner && std::string(inner) == "cap") ct = true;
    }
    // The data condition was decided while loading: no conditional constraint is left.
    EXPECT_EQ(nullptr, findIn<QorConditionalConstraintI>(c));
  }
  EXPECT_TRUE(demand);
  EXPECT_TRUE(ct);
}

TEST(LoaderGenerators, ArrayComprehensionFillsTheArray) {
  LoadedModel m("range J = 1..4;\nint g[J] = [j : 10 * j | j in J];\nsubject to { }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  QorMapI* g = m.object<QorMapI>("g");
  ASSERT_NE(nullptr, g) << m.handler().all();
  for (long p = 0; p < 4; ++p) EXPECT_EQ(10 * (p + 1), g->getAtAbsoluteIndex(p).getInt()) << p;
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
}

}  // namespace

namespace {

// A label written as an indexed name gives the constraint built for each
// index the name of the label.
TEST(LoaderGenerators, IndexedLabelNamesTheConstraintOfTheForall) {
  LoadedModel m(
      "range S = 1..3;\ndvar float x[S];\nconstraint ct[S];\n"
      "subject to {\n  forall(s in S)\n    ct[s]: x[s] <= 10;\n}\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
  EXPECT_TRUE(m.loader().isLabelsUsed());
  QorForAllI* forall = nullptr;
  for (QorConstraintI* c : constraints(m))
    if ((forall = findIn<QorForAllI>(c))) break;
  ASSERT_NE(nullptr, forall);
  EXPECT_STREQ("ct", forall->getTemplate()->getName());
  EXPECT_STREQ("ct", QorKalKorvelFactory::GetLabel(forall->getTemplate()));
  // The bounds of the labelled comparison are kept for the slack.
  QorNumExprI *l = nullptr, *mid = nullptr, *r = nullptr;
  QorKalKorvelFactory::FindLeftMidRight(forall->getTemplate(), l, mid, r);
  EXPECT_TRUE(l && r && !mid);
}

}  // namespace

namespace {

// A block of constraints under one forall is their conjunction; a chained
// comparison with constant ends is one range.
TEST(LoaderGenerators, ForallOverABlockOfConstraints) {
  LoadedModel m(
      "range S = 1..4;\ndvar float x[S];\n"
      "subject to {\n  forall(s in S : s > 1) {\n    x[s] >= x[s - 1];\n    0 <= x[s] <= 20;\n  }\n}\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
  QorForAllI* forall = nullptr;
  for (QorConstraintI* c : constraints(m))
    if ((forall = findIn<QorForAllI>(c))) break;
  ASSERT_NE(nullptr, forall);
  EXPECT_NE(nullptr, findIn<QorAndI>(forall->getTemplate()));
  EXPECT_NE(nullptr, findIn<QorRangeI>(forall->getTemplate()));
  EXPECT_NE(nullptr, forall->getComprehension()->getGenerator(0)->getFirstFilter());
}

}  // namespace

namespace {

TEST(LoaderGenerators, ConditionalOverAnIndexInAGeneratedArray) {
  LoadedModel m("int d[i in 1..4] = i > 2 ? 10 * i : -i;\nsubject to { }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  QorMapI* d = m.object<QorMapI>("d");
  ASSERT_NE(nullptr, d) << m.handler().all();
  const long expected[] = {-1, -2, 30, 40};
  for (long p = 0; p < 4; ++p) EXPECT_EQ(expected[p], d->getAtAbsoluteIndex(p).getInt()) << p;
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
}

}  // namespace

namespace {

// Nested comprehensions fill the two dimensions at once, over both generators.
TEST(LoaderGenerators, NestedArrayComprehensionFillsTwoDimensions) {
  LoadedModel m(
      "range I = 1..2;\nrange J = 1..3;\nint h[I][J] = [i : [j : 10 * i + j | j in J] | i in I];\nsubject to { }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
  QorMapI* h = m.object<QorMapI>("h");
  ASSERT_NE(nullptr, h) << m.handler().all();
  ASSERT_EQ(6, h->getTotalSize());
  for (long i = 0; i < 2; ++i) {
    QorMapI* row = h->getSubMap(i);
    ASSERT_NE(nullptr, row);
    for (long j = 0; j < 3; ++j) EXPECT_EQ(10 * (i + 1) + j + 1, row->getAtAbsoluteIndex(j).getInt()) << i << j;
  }
}

}  // namespace
namespace {

// Items written twice are given to the set, whose own rules drop duplicates;
// a set element drives generators like a range.
TEST(LoaderGenerators, SetExtensionAndAggregateOverASetElement) {
  LoadedModel m(
      "{int} s = {1, 2, 2, 5};\nint n = card(s);\nint t = sum(i in s) i;\ndvar float x[1..6];\n"
      "maximize sum(i in s) x[i];\nsubject to { forall(i in s) x[i] <= n; }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
  EXPECT_EQ(3, m.asLong("n"));
  EXPECT_EQ(8, m.asLong("t"));
  auto* sum = findIn<QorNumAggregateExprI>(m.loader().getObjective());
  ASSERT_NE(nullptr, sum);
  EXPECT_NE(nullptr, as<QorIntCollectionExprGeneratorI>(sum->getComprehension()->getGenerator(0)));
}

}  // namespace
namespace {

// String sets drive generators through string indexes.
TEST(LoaderGenerators, StringSetsDriveSumsAndForalls) {
  LoadedModel m(
      "{string} P = {\"a\", \"b\", \"c\"};\nfloat cost[P] = [1, 2, 3];\ndvar float+ buy[P];\n"
      "float total = sum(p in P) cost[p];\nint n = card(P);\n"
      "maximize sum(p in P) cost[p] * buy[p];\nsubject to {\n  forall(p in P) buy[p] <= 10;\n}\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
  EXPECT_DOUBLE_EQ(6.0, m.asDouble("total")) << m.handler().all();
  EXPECT_EQ(3, m.asLong("n"));
  QorForAllI* forall = nullptr;
  for (QorConstraintI* c : constraints(m))
    if ((forall = findIn<QorForAllI>(c))) break;
  ASSERT_NE(nullptr, forall);
  auto* index = static_cast<QorExtractableI*>(forall->getComprehension()->getGenerator(0)->getIndexKey());
  ASSERT_NE(nullptr, index);
  EXPECT_TRUE(index->isType(QorSymbolIndexI::GetTypeInfo()));
  EXPECT_STREQ("p", index->getName());
}

}  // namespace
