// Constant and range set expressions: display, visits, clones, refusals and uses.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "language/tuples/set_expr_args.h"
#include "language/tuples/set_exprs.h"
#include "modelling/expr/num_var.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"

namespace {

std::string shown(const QorExtractableI* x) {
  std::ostringstream out;
  x->display(out);
  return out.str();
}

class Collect : public QorExtractableVisitor {
public:
  std::vector<QorExtractableI*> children;
  void visitChildren(QorExtractableI*, QorExtractableI* child) override { children.push_back(child); }
};

class SetExprs : public ::testing::Test {
protected:
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  QorEnv env;
};

TEST_F(SetExprs, RangeOnConstantBounds) {
  auto* lo = new (e()) QorIntLinTermI(e(), 1);
  auto* hi = new (e()) QorIntLinTermI(e(), 10);
  auto* range = new (e()) QorIntRangeExprI(e(), lo, hi);
  EXPECT_EQ(1, lo->getExprUsed());
  EXPECT_EQ("range( " + shown(lo) + ", " + shown(hi) + ") ", shown(range));
  Collect visit;
  range->visitSubExtractables(&visit);
  ASSERT_EQ(2u, visit.children.size());
  EXPECT_EQ(lo, visit.children[0]);
  EXPECT_EQ(hi, visit.children[1]);
  try {
    range->eval(QorAlgorithm());
    FAIL();
  } catch (QorWrongUsage& ex) {
    EXPECT_STREQ("QorIntRangeExprI::eval : a collection expression cannot be evaluated to a number.", ex.getMessage());
  }

  auto* asSet = new (e()) QorIntRangeAsIntSetExprI(e(), range);
  EXPECT_EQ(2, lo->getExprUsed());
  EXPECT_EQ(1, range->getExprUsed());
  EXPECT_EQ("set( " + shown(lo) + ".." + shown(hi) + ") ", shown(asSet));
  Collect setVisit;
  asSet->visitSubExtractables(&setVisit);
  EXPECT_EQ(2u, setVisit.children.size());  // the bounds, not the source range
}

TEST_F(SetExprs, ConstantSetsOwnTheirCollectionOnlyWhenAsked) {
  auto* set = new (e()) QorIntSetI(e(), true);
  set->add(3L);
  set->add(1L);
  auto* owner = new (e()) QorIntCollectionConstI(e(), set, 1);
  EXPECT_EQ("{ 3, 1 }", shown(owner));
  auto* clone = static_cast<QorIntCollectionConstI*>(owner->makeClone(e()));
  EXPECT_EQ(0, clone->ownsCollection());
  EXPECT_EQ(set, clone->getCollection());
  clone->end();
  EXPECT_EQ(2, set->getSize());  // still alive
  Collect visit;
  owner->visitSubExtractables(&visit);
  EXPECT_TRUE(visit.children.empty());
  EXPECT_THROW(owner->eval(QorAlgorithm()), QorWrongUsage);
  owner->end();  // deletes the set with it
}

}  // namespace

namespace {

TEST_F(SetExprs, ArgumentsBuildRangesFromBounds) {
  QorIntVar x(env, 0, 5, "x");
  QorIntCollectionExprArg upTo(x, 10L);
  auto* r = static_cast<QorIntRangeExprI*>(upTo.getImpl());
  ASSERT_TRUE(r->isType(QorIntRangeExprI::GetTypeInfo()));
  EXPECT_EQ(x.getImpl(), r->getLowerBound());
  EXPECT_EQ(e(), r->getEnv());
  EXPECT_EQ("10", shown(r->getUpperBound()).substr(0, 2));
  QorIntCollectionExprArg from(3L, x);
  EXPECT_EQ(x.getImpl(), static_cast<QorIntRangeExprI*>(from.getImpl())->getUpperBound());
}

}  // namespace
