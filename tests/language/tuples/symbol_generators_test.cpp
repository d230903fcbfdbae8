// String indexes, their generators and constant string set expressions.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

namespace {

std::string shown(const QorExtractableI* x) {
  std::ostringstream out;
  x->display(out);
  return out.str();
}

class Order : public QorExtractableVisitor {
public:
  std::vector<const QorExtractableI*> seen;
  int begins = 0, ends = 0;
  void beginVisit(QorExtractableI*) override { ++begins; }
  void endVisit(QorExtractableI*) override { ++ends; }
  void visitChildren(QorExtractableI*, QorExtractableI* child) override { seen.push_back(child); }
};

class SymbolGenerators : public ::testing::Test {
protected:
  void TearDown() override {
    other.end();
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  QorAnySetI* strings(std::initializer_list<const char*> texts) {
    auto* set = new (e()) QorAnySetI(e());
    for (const char* t : texts) set->add(env.makeSymbol(t));
    set->setItemKind(QorDataCollection::SymbolSet);
    return set;
  }
  QorEnv env;
  QorEnv other;
};

TEST_F(SymbolGenerators, IndexDisplaysItsNameAndClonesWithIt) {
  auto* unnamed = new (e()) QorSymbolIndexI(e());
  EXPECT_EQ("?X", shown(unnamed));
  auto* p = new (e()) QorSymbolIndexI(e(), "p");
  EXPECT_EQ("p", shown(p));
  EXPECT_TRUE(p->hasNongroundType());
  EXPECT_TRUE(p->isType(QorSymbolExprI::GetTypeInfo()));
  QorExtractableI* clone = p->makeClone(other.getImpl());
  ASSERT_TRUE(clone->isType(QorSymbolIndexI::GetTypeInfo()));
  EXPECT_STREQ("p", clone->getName());
  QorSymbolIndex handle(env, "q");
  EXPECT_EQ(1, handle.getImpl()->getExprUsed());
}

TEST_F(SymbolGenerators, CollectionGeneratorListsTheStrings) {
  QorAnySetI* set = strings({"a", "b"});
  auto* p = new (e()) QorSymbolIndexI(e(), "p");
  QorSymbolCollectionGeneratorI* g = p->within(set);
  EXPECT_EQ(1, p->getExprUsed());
  EXPECT_EQ("p in [ a b ]", shown(g));
  EXPECT_TRUE(g->hasDiscreteDataCollection());
  EXPECT_EQ(set, g->getDiscreteDataCollection());
  EXPECT_EQ(set->supportDuplicates(), g->generatesDuplicates());
  EXPECT_EQ(p, g->getIndexKey());
  g->suchThat(new (e()) QorConstConstraintI(e(), 1));
  EXPECT_NE(std::string::npos, shown(g).find("p in [ a b ] / ("));
}

TEST_F(SymbolGenerators, ExpressionGeneratorOverConstantAndOtherSets) {
  QorAnySetI* set = strings({"x"});
  auto* constant = new (e()) QorSymbolCollectionConstI(e(), set, 0);
  EXPECT_EQ(0, constant->getExprUsed());
  auto* p = new (e()) QorSymbolIndexI(e(), "p");
  QorSymbolCollectionExprGeneratorI* g = p->within(constant);
  EXPECT_EQ(1, constant->getExprUsed());
  EXPECT_TRUE(g->hasDiscreteDataCollection());
  EXPECT_EQ(set, g->getDiscreteDataCollection());
  EXPECT_FALSE(g->generatesDuplicates());
  EXPECT_EQ("p in QorSymbolCollectionConstI " + shown(constant), shown(g));

  class Opaque : public QorSymbolCollectionExprI {
  public:
    using QorSymbolCollectionExprI::QorSymbolCollectionExprI;
    void visitSubExtractables(QorExtractableVisitor*) override {}
  };
  auto* q = new (e()) QorSymbolIndexI(e(), "q");
  QorSymbolCollectionExprGeneratorI* h = q->within(new (e()) Opaque(e()));
  EXPECT_FALSE(h->hasDiscreteDataCollection());
  EXPECT_THROW(h->getDiscreteDataCollection(), QorNotSupportedOperation);
}

TEST_F(SymbolGenerators, VisitReportsSetIndexThenFilters) {
  auto* constant = new (e()) QorSymbolCollectionConstI(e(), strings({"a"}), 0);
  auto* p = new (e()) QorSymbolIndexI(e(), "p");
  QorSymbolCollectionExprGeneratorI* g = p->within(constant);
  auto* f1 = new (e()) QorConstConstraintI(e(), 1);
  auto* f2 = new (e()) QorConstConstraintI(e(), 0);
  g->suchThat(f1);
  g->suchThat(f2);
  Order order;
  g->visitSubExtractables(&order);
  EXPECT_EQ(1, order.begins);
  EXPECT_EQ(1, order.ends);
  std::vector<const QorExtractableI*> expected{constant, p, f1, f2};
  EXPECT_EQ(expected, order.seen);
}

TEST_F(SymbolGenerators, ClonesBindClonedIndexAndSet) {
  QorAnySetI* set = strings({"a"});
  auto* p = new (e()) QorSymbolIndexI(e(), "p");
  QorExtractableI* c1 = p->within(set)->makeClone(other.getImpl());
  ASSERT_TRUE(c1->isType(QorSymbolCollectionGeneratorI::GetTypeInfo()));
  auto* g1 = static_cast<QorSymbolCollectionGeneratorI*>(c1);
  EXPECT_EQ(set, g1->getCollection());
  EXPECT_NE(p, g1->getIndex());
  EXPECT_STREQ("p", g1->getIndex()->getName());

  auto* constant = new (e()) QorSymbolCollectionConstI(e(), set, 0);
  QorExtractableI* c2 = p->within(constant)->makeClone(other.getImpl());
  auto* g2 = static_cast<QorSymbolCollectionExprGeneratorI*>(c2);
  ASSERT_TRUE(g2->getSetExpr()->isType(QorSymbolCollectionConstI::GetTypeInfo()));
  EXPECT_EQ(set, static_cast<QorSymbolCollectionConstI*>(g2->getSetExpr())->getCollection());
  EXPECT_EQ(0, static_cast<QorSymbolCollectionConstI*>(g2->getSetExpr())->ownsCollection());
}

TEST_F(SymbolGenerators, GeneratorEndReleasesIndexAndSet) {
  auto* constant = new (e()) QorSymbolCollectionConstI(e(), strings({"a"}), 0);
  auto* p = new (e()) QorSymbolIndexI(e(), "p");
  p->incrExprUsed();
  constant->incrExprUsed();
  QorSymbolCollectionExprGeneratorI* g = p->within(constant);
  EXPECT_EQ(2, p->getExprUsed());
  g->incrExprUsed();
  g->release();
  EXPECT_EQ(1, p->getExprUsed());
  EXPECT_EQ(1, constant->getExprUsed());
}

}  // namespace

#include "language/tuples/set_expr_args.h"

namespace {

TEST_F(SymbolGenerators, GeneratorHandlesGiveTheirIndexWithoutAUse) {
  auto* constant = new (e()) QorSymbolCollectionConstI(e(), strings({"a"}), 0);
  QorSymbolCollectionExprArg arg(constant);
  EXPECT_EQ(constant, arg.getImpl());
  EXPECT_EQ(0, constant->getExprUsed());
  auto* p = new (e()) QorSymbolIndexI(e(), "p");
  QorSymbolCollectionExprGenerator g(p->within(arg.getImpl()));
  EXPECT_EQ(p, g.getIndex().getImpl());
  EXPECT_EQ(1, p->getExprUsed());
  QorSymbolCollectionExprGenerator empty;
  try {
    empty.getIndex();
    FAIL() << "an empty handle has no index";
  } catch (const QorEmptyHandleException& e) {
    EXPECT_STREQ("Using empty QorSymbolCollectionExprGenerator handle.", e.getMessage());
  }
  QorIntIndex i(env, "i");
  QorIntCollectionExprGenerator ig(i.getImpl()->within(QorIntCollectionExprArg(1L, QorIntExprArg(i)).getImpl()));
  EXPECT_EQ(i.getImpl(), ig.getIndex().getImpl());
}

}  // namespace
