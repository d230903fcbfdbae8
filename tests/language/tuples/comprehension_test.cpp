// Comprehension indexes and the generators that bind them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"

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

class Comprehensions : public ::testing::Test {
protected:
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  QorEnv env;
};

TEST_F(Comprehensions, IndexesDisplayAndClone) {
  auto* unnamed = new (e()) QorIntIndexI(e());
  EXPECT_EQ("?X", shown(unnamed));
  QorIntIndex i(env, "i");
  EXPECT_EQ("i", shown(i.getImpl()));
  EXPECT_EQ(1, i.getImpl()->getExprUsed());
  auto* clone = i.getImpl()->makeClone(e());
  EXPECT_EQ("i", shown(clone));
  EXPECT_TRUE(clone->isType(QorIntIndexI::GetTypeInfo()));
  EXPECT_TRUE(i.getImpl()->hasNongroundType());
}

TEST_F(Comprehensions, GeneratorsOverCollectionsAndExpressions) {
  QorIntIndex i(env, "i");
  QorIntRange r(e(), 1, 3);
  QorIntCollectionGeneratorI* g = i.getImpl()->within(r.getImpl());
  EXPECT_EQ("i in [1 ,3]", shown(g));
  EXPECT_FALSE(g->generatesDuplicates());
  EXPECT_TRUE(g->hasDiscreteDataCollection());
  EXPECT_EQ(r.getImpl(), g->getDiscreteDataCollection());
  EXPECT_EQ(2, i.getImpl()->getExprUsed());

  auto* set = new (e()) QorIntSetI(e(), true);
  set->add(4L);
  auto* constant = new (e()) QorIntCollectionConstI(e(), set, 1);
  QorIntCollectionExprGeneratorI* onConst = i.getImpl()->within(constant);
  EXPECT_TRUE(onConst->hasDiscreteDataCollection());
  EXPECT_EQ(set, onConst->getDiscreteDataCollection());
  EXPECT_FALSE(onConst->generatesDuplicates());
  EXPECT_EQ("i in QorIntCollectionConstI { 4 }", shown(onConst));

  auto* lo = new (e()) QorIntLinTermI(e(), 1);
  auto* hi = new (e()) QorIntLinTermI(e(), 5);
  auto* range = new (e()) QorIntRangeExprI(e(), lo, hi);
  QorIntCollectionExprGeneratorI* onRange = i.getImpl()->within(range);
  EXPECT_FALSE(onRange->hasDiscreteDataCollection());
  EXPECT_THROW(onRange->getDiscreteDataCollection(), QorNotSupportedOperation);

  Order order;
  onRange->visitSubExtractables(&order);
  ASSERT_EQ(2u, order.seen.size());
  EXPECT_EQ(range, order.seen[0]);
  EXPECT_EQ(i.getImpl(), order.seen[1]);
  EXPECT_EQ(1, order.begins);
  EXPECT_EQ(1, order.ends);
}

TEST_F(Comprehensions, FloatGeneratorsRefuseMissingCollections) {
  QorNumIndex x(env, "x");
  auto* lo = new (e()) QorNumLinTermI(e(), 0.5);
  auto* hi = new (e()) QorNumLinTermI(e(), 3.0);
  auto* range = new (e()) QorNumRangeExprI(e(), lo, hi);
  QorNumCollectionExprGeneratorI* g = x.getImpl()->within(range);
  EXPECT_FALSE(g->hasDiscreteDataCollection());
  EXPECT_THROW(g->getDiscreteDataCollection(), QorNotSupportedOperation);
}

TEST_F(Comprehensions, ExceptionTexts) {
  QorIntIndex i(env, "i");
  auto* context = new (e()) QorIntIndexI(e(), "ctx");
  QorGenerator::OutOfScope scope(context, i.getImpl());
  EXPECT_STREQ("\nOut of Scope Index i out of scope in ctx", scope.getMessage());
  QorGenerator::MultipleDefinition twice(context, i.getImpl());
  EXPECT_STREQ("\nMultiple definition of index i in the scope of ctx", twice.getMessage());
  QorGenerator::InvalidFilter filter(i.getImpl());
  EXPECT_STREQ("Unable to interpret filter: i", filter.getMessage());
  QorIndex::NotSubstituted unbound(i.getImpl());
  EXPECT_STREQ("Access value of a non substituted index", unbound.getMessage());
  std::ostringstream out;
  unbound.print(out);
  EXPECT_EQ("Index i is not substituted; cannot access its value", out.str());
}

}  // namespace
