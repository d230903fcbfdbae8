// Orderings of strings: the modelling operators, their eval nodes, the
// truth of the constraints through the model evaluator, and the values the
// language hands over.
#include <memory>
#include <sstream>
#include <string>

#include "extract_fixture.h"
#include "language/evaluator/symbol_compare.h"
#include "language/evaluator/symbol_compare_ops.h"
#include "language/evaluator/symbol_nodes.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/set.h"
#include "language/tuples/tuple_expr.h"
#include "language/types/value.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/symbol_expr.h"

namespace {

QorAlgorithmI* symbolEvaluator(QorEnvI* env) {
  auto* ev = new (env) QorAdvModelEvaluatorI(env);
  QorEvalRegisterSymbolExtractors(ev->getExtractorTable());
  return ev;
}

class SymbolCompareTest : public ExtractTest {
 protected:
  void SetUp() override {
    ExtractTest::SetUp();
    QorEvalRegisterSymbolExtractors(ev->getExtractorTable());
    e()->setModelEvaluatorPop(&symbolEvaluator);
  }
  QorSymbolExprArg text(const char* t) { return QorSymbolExprArg(new (e()) QorSymbolConstI(e(), env.makeSymbol(t))); }
  QorEvalConstraintI* ct(const QorConstraint& c) { return static_cast<QorEvalConstraintI*>(node(c)); }
};

enum Op { LT, GT, LE, GE, EQ, NE };

QorConstraint apply(Op op, QorSymbolExprArg a, QorSymbolExprArg b) {
  switch (op) {
    case LT: return a < b;
    case GT: return a > b;
    case LE: return a <= b;
    case GE: return a >= b;
    case EQ: return a == b;
    case NE: return a != b;
  }
  return QorConstraint();
}

TEST_F(SymbolCompareTest, TextsCompareByUnsignedBytes) {
  struct Case {
    const char* a;
    Op op;
    const char* b;
    bool holds;
  } cases[] = {
      {"abc", LT, "abd", true},  {"abc", GT, "abd", false}, {"ab", LT, "abc", true},   {"abc", LT, "ab", false},
      {"B", LT, "a", true},      {"Zebra", LT, "apple", true}, {"abc", LT, "abc", false}, {"abc", LE, "abc", true},
      {"abc", GE, "abc", true},  {"abc", GT, "abc", false}, {"", LT, "a", true},       {"", GE, "", true},
      {"\x80", GT, "z", true},   {"a\xff", GT, "a~", true}, {"abd", GE, "abc", true},  {"abd", LE, "abc", false},
      {"abc", EQ, "abc", true},  {"abc", NE, "abc", false}, {"abc", NE, "abd", true},
  };
  for (const Case& c : cases) {
    QorConstraint k = apply(c.op, text(c.a), text(c.b));
    std::string what = std::string(c.a) + " op " + std::to_string(c.op) + " " + c.b;
    EXPECT_DOUBLE_EQ(c.holds ? 1.0 : 0.0, k.getImpl()->eval(QorAlgorithm())) << what;
    QorEvalConstraintI* n = ct(k);
    EXPECT_EQ(c.holds ? 1 : 0, n->getMin()) << what;
    EXPECT_EQ(c.holds ? 1 : 0, n->getMax()) << what;
  }
}

TEST_F(SymbolCompareTest, OperatorsBuildTheirClassesInOrder) {
  QorSymbolExprArg a = text("x"), b = text("y");
  QorConstraint ge = a >= b;
  ASSERT_TRUE(ge.getImpl()->isType(QorSymbolGeI::GetTypeInfo()));
  auto* g = static_cast<QorSymbolGeI*>(ge.getImpl());
  EXPECT_EQ(a.getImpl(), g->getLeft());
  EXPECT_EQ(b.getImpl(), g->getRight());
  EXPECT_EQ(nullptr, g->getName());
  std::ostringstream os;
  g->display(os);
  EXPECT_EQ("(x >= y)", os.str());
  EXPECT_TRUE((a < b).getImpl()->isType(QorSymbolLTI::GetTypeInfo()));
  EXPECT_TRUE((a > b).getImpl()->isType(QorSymbolGTI::GetTypeInfo()));
  EXPECT_TRUE((a <= b).getImpl()->isType(QorSymbolLeI::GetTypeInfo()));
  EXPECT_EQ(QorAnyEqI::GetTypeInfo(), (a == b).getImpl()->getTypeInfo());
  EXPECT_EQ(QorAnyNeqI::GetTypeInfo(), (a != b).getImpl()->getTypeInfo());
}

TEST_F(SymbolCompareTest, EmptyHandlesAreRefused) {
  QorSymbolExprArg none, a = text("x");
  for (Op op : {LT, GT, LE, GE, EQ, NE}) {
    EXPECT_THROW(apply(op, none, a), QorWrongUsage) << op;
    EXPECT_THROW(apply(op, a, none), QorWrongUsage) << op;
  }
  try {
    (void)(none < a);
    ADD_FAILURE() << "an empty handle was taken";
  } catch (const QorWrongUsage& x) {
    EXPECT_STREQ("Using empty handle", x.getMessage());
  }
}

TEST_F(SymbolCompareTest, AnUnboundOperandLeavesTheNodeOpen) {
  auto* p = new (e()) QorSymbolIndexI(e(), "p");
  QorConstraint k = QorSymbolExprArg(p) < text("m");
  QorEvalConstraintI* n = ct(k);
  ASSERT_TRUE(is<QorEvalSymbolLTI>(n));
  EXPECT_EQ(0, n->getMin());
  EXPECT_EQ(1, n->getMax());
  EXPECT_NO_THROW(n->propagate());
  auto* index = static_cast<QorEvalSymbolIndexI*>(node(p));
  index->substituteTo(env.makeSymbol("k"));
  n->computeRange();
  EXPECT_EQ(1, n->min);
  index->substituteTo(env.makeSymbol("z"));
  n->computeRange();
  EXPECT_EQ(0, n->max);
  // Forced true while it is broken: the node fails.
  EXPECT_THROW(n->propagate(), QorFailureJump);
}

TEST_F(SymbolCompareTest, OppositesNegateTheRelation) {
  struct Case {
    Op op;
    QorTypeInfo opposite;
  } cases[] = {{LT, QorEvalSymbolGeI::GetTypeInfo()},
               {GT, QorEvalSymbolLeI::GetTypeInfo()},
               {LE, QorEvalSymbolGTI::GetTypeInfo()},
               {GE, QorEvalSymbolLTI::GetTypeInfo()}};
  const char* pairs[][2] = {{"ab", "abc"}, {"abc", "abc"}, {"b", "a"}};
  for (const Case& c : cases) {
    for (auto& pr : pairs) {
      QorEvalConstraintI* n = ct(apply(c.op, text(pr[0]), text(pr[1])));
      auto* o = static_cast<QorEvalAnyBinaryCtI*>(n->makeOpposite());
      ASSERT_EQ(c.opposite, o->getTypeInfo()) << c.op;
      EXPECT_EQ(static_cast<QorEvalAnyBinaryCtI*>(n)->x, o->x);
      EXPECT_EQ(static_cast<QorEvalAnyBinaryCtI*>(n)->y, o->y);
      o->computeRange();
      EXPECT_EQ(1 - n->getMin(), o->min) << c.op << " " << pr[0] << " " << pr[1];
    }
  }
}

TEST_F(SymbolCompareTest, FiltersOrderTheItemsOfASet) {
  // sum(s in {"apple","Banana","cherry"}: s >= "b") 1 counts cherry only.
  auto* set = new (e()) QorAnySetI(e());
  for (const char* t : {"apple", "Banana", "cherry"}) set->add(env.makeSymbol(t));
  set->setItemKind(QorDataCollection::SymbolSet);
  struct Case {
    Op op;
    const char* bound;
    double count;
  } cases[] = {{GE, "b", 1}, {LT, "b", 2}, {LE, "apple", 2}, {GT, "apple", 1}, {GT, "cherry", 0}};
  for (const Case& c : cases) {
    // As a filter, and as the truth value summed over all items.
    for (bool asFilter : {true, false}) {
      auto* s = new (e()) QorSymbolIndexI(e(), "s");
      QorGeneratorI* g = s->within(static_cast<QorAnyCollectionI*>(set));
      QorConstraint test = apply(c.op, QorSymbolExprArg(s), text(c.bound));
      if (asFilter) g->suchThat(test.getImpl());
      QorComprehensionI* comp = QorComprehensionI::Make(e(), 1, &g);
      QorIntExprArg body = asFilter ? QorIntExprArg(QorSymbolExprArg(s) == QorSymbolExprArg(s)) : QorIntExprArg(test);
      QorEvalNumExprI* n = num(QorAggregatedSum(comp, body));
      EXPECT_DOUBLE_EQ(c.count, n->getLB()) << c.op << " " << c.bound << " " << asFilter;
      EXPECT_DOUBLE_EQ(c.count, n->getUB()) << c.op << " " << c.bound << " " << asFilter;
    }
  }
}

TEST_F(SymbolCompareTest, ClonesKeepTheClassAndTheName) {
  QorEnv other;
  auto* named = new (e()) QorSymbolLeI(e(), text("a").getImpl(), text("b").getImpl(), "order");
  auto* copy = static_cast<QorConstraintI*>(other.getImpl()->getClone(named));
  ASSERT_TRUE(copy->isType(QorSymbolLeI::GetTypeInfo()));
  EXPECT_STREQ("order", copy->getName());
  EXPECT_EQ(other.getImpl(), copy->getEnv());
  QorConstraint plain = text("a") > text("b");
  auto* plainCopy = static_cast<QorConstraintI*>(other.getImpl()->getClone(plain.getImpl()));
  ASSERT_TRUE(plainCopy->isType(QorSymbolGTI::GetTypeInfo()));
  EXPECT_EQ(nullptr, plainCopy->getName());
  other.end();
}

TEST_F(SymbolCompareTest, LanguageValuesBecomeOrderings) {
  QorEnv data;
  struct Case {
    bool before, same, after;
    QorTypeInfo type;
  } cases[] = {{true, false, false, QorSymbolLTI::GetTypeInfo()},
               {false, false, true, QorSymbolGTI::GetTypeInfo()},
               {true, true, false, QorSymbolLeI::GetTypeInfo()},
               {false, true, true, QorSymbolGeI::GetTypeInfo()}};
  auto* p = new (e()) QorSymbolIndexI(e(), "p");
  for (const Case& c : cases) {
    QorConstraintI* k = QorKalSymbolOrdering(e(), data.getImpl(), c.before, c.same, c.after,
                                             QorKalValue::Pointer(p), QorKalValue::String("m"));
    ASSERT_EQ(c.type, k->getTypeInfo());
    auto* right = static_cast<QorSymbolLTI*>(k)->getRight();
    ASSERT_TRUE(right->isType(QorSymbolConstI::GetTypeInfo()));
    EXPECT_EQ(data.makeSymbol("m"), static_cast<QorSymbolConstI*>(right)->getSymbol());
  }
  // A symbol of another environment is taken by its text in the data one.
  QorConstraintI* k = QorKalSymbolOrdering(e(), data.getImpl(), true, false, false,
                                           QorKalValue::Pointer(env.makeSymbol("q")), QorKalValue::Pointer(p));
  auto* left = static_cast<QorSymbolConstI*>(static_cast<QorSymbolLTI*>(k)->getLeft());
  EXPECT_EQ(data.makeSymbol("q"), left->getSymbol());
  EXPECT_THROW(QorKalSymbolOrdering(e(), data.getImpl(), true, false, false, QorKalValue::Long(3),
                                    QorKalValue::String("m")),
               QorWrongUsage);
  EXPECT_THROW(QorKalSymbolOrdering(e(), data.getImpl(), true, true, true, QorKalValue::String("a"),
                                    QorKalValue::String("m")),
               QorWrongUsage);
  data.end();
}

TEST_F(SymbolCompareTest, OrdGivesThePositionInTheStoredSet) {
  auto* set = new (e()) QorAnySetI(e());
  for (const char* t : {"b", "a", "c"}) set->add(env.makeSymbol(t));
  set->setItemKind(QorDataCollection::SymbolSet);
  auto* s = new (e()) QorSymbolIndexI(e(), "s");
  EXPECT_EQ(nullptr, QorKalSymbolOrd(e(), e(), set, QorKalValue::Long(1)));
  QorIntExprI* ord = QorKalSymbolOrd(e(), e(), set, QorKalValue::Pointer(s));
  ASSERT_NE(nullptr, ord);
  ASSERT_TRUE(ord->isType(QorSymbolOrdExprI::GetTypeInfo()));
  // sum(s in set) ord(set, s) = 0 + 1 + 2
  QorGeneratorI* g = s->within(static_cast<QorAnyCollectionI*>(set));
  QorComprehensionI* comp = QorComprehensionI::Make(e(), 1, &g);
  QorEvalNumExprI* n = num(QorAggregatedSum(comp, QorIntExprArg(ord)));
  EXPECT_DOUBLE_EQ(3, n->getLB());
  EXPECT_DOUBLE_EQ(3, n->getUB());
  // A constant string, read through the environment's evaluator.
  QorIntExprI* ofC = QorKalSymbolOrd(e(), e(), set, QorKalValue::Pointer(env.makeSymbol("c")));
  EXPECT_DOUBLE_EQ(2, ofC->eval(QorAlgorithm()));
  std::ostringstream os;
  ofC->display(os);
  EXPECT_EQ("ord(c)", os.str());
  QorEnv other;
  auto* copy = static_cast<QorExtractableI*>(other.getImpl()->getClone(ofC));
  EXPECT_TRUE(copy->isType(QorSymbolOrdExprI::GetTypeInfo()));
  other.end();
}

}  // namespace
