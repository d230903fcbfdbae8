// Extended comprehensions and the set-valued aggregates built on them: body
// holding, display, use counts, cloning and the numeric evaluation refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/elements/map_helper.h"
#include "language/tuples/aggregate_set_exprs.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/symbol_expr.h"

namespace {

std::string shown(const QorExtractableI* x) {
  std::ostringstream out;
  x->display(out);
  return out.str();
}

class AggregateSets : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  QorGeneratorI* over(const QorIntIndex& i, long lb, long ub) {
    return i.getImpl()->within(QorIntRange(e(), lb, ub).getImpl());
  }
  QorExtendedComprehensionI* comprehension(QorGeneratorI* g, QorExtractableI* body) {
    auto** gens = static_cast<QorGeneratorI**>(e()->alloc(sizeof(QorGeneratorI*)));
    gens[0] = g;
    return new (e()) QorExtendedComprehensionI(e(), 1, gens, body);
  }
  QorEnv env;
};

TEST_F(AggregateSets, BodyIsHeldByItsKind) {
  QorIntIndex i(env, "i");
  QorIntExprI* intBody = (QorIntExprArg(i) * 2).getImpl();
  QorNumExprI* numBody = (QorNumExprArg(i) * 0.5).getImpl();
  auto* symbol = new (e()) QorSymbolConstI(e(), e()->makeSymbol("a"));
  auto* other = over(QorIntIndex(env, "k"), 1, 2);  // a generator is no expression
  // One use of our own on each, so that the last release does not end them.
  intBody->incrExprUsed();
  numBody->incrExprUsed();
  symbol->incrExprUsed();
  other->incrExprUsed();

  struct Case {
    QorExtractableI* body;
    int32_t kind;
  } cases[] = {{intBody, QorExtendedComprehensionI::IntBody},
               {numBody, QorExtendedComprehensionI::NumBody},
               {symbol, QorExtendedComprehensionI::AnyBody},
               {other, QorExtendedComprehensionI::NoBody}};
  for (const Case& c : cases) {
    long before = c.body->getExprUsed();
    QorExtendedComprehensionI* x = comprehension(over(i, 1, 3), c.body);
    EXPECT_EQ(c.kind, x->getBodyKind());
    EXPECT_EQ(before + (c.kind == QorExtendedComprehensionI::NoBody ? 0 : 1), c.body->getExprUsed());
    x->incrExprUsed();
    x->release();
    EXPECT_EQ(before, c.body->getExprUsed()) << "kind " << c.kind;
  }
}

TEST_F(AggregateSets, AnEmptyGeneratorArrayIsRefused) {
  QorGeneratorArray none(new (e()) QorArrayI(e(), 0, sizeof(QorGeneratorI*)));
  QorIntIndex i(env, "i");
  EXPECT_THROW(new (e()) QorExtendedComprehensionI(e(), none, i.getImpl()), QorEmptyHandleException);
  none.end();
}

TEST_F(AggregateSets, FormsDisplayTheirComprehension) {
  QorIntIndex i(env, "i"), j(env, "j");
  QorGeneratorArray gens(new (e()) QorArrayI(e(), 0, sizeof(QorGeneratorI*)));
  gens.add(over(i, 1, 3));
  gens.add(over(j, 1, 2));
  QorExtractableI* body = (QorIntExprArg(i) + QorIntExprArg(j)).getImpl();
  auto* c = new (e()) QorExtendedComprehensionI(e(), gens, body);
  gens.end();
  const std::string generators = shown(c->getGenerator(0)) + ", " + shown(c->getGenerator(1));
  EXPECT_EQ(shown(body) + " | " + generators, shown(c));

  auto* set = new (e()) QorIntAggregateSetExprI(c);
  auto* onion = new (e()) QorIntAggregateUnionSetExprI(c);
  EXPECT_EQ("{ " + shown(body) + " | " + generators + " }", shown(set));
  EXPECT_EQ("union (" + generators + ") " + shown(body), shown(onion));
  EXPECT_EQ(2, c->getExprUsed());
  set->incrExprUsed();
  set->end();
  EXPECT_EQ(1, c->getExprUsed());  // the other aggregate keeps the comprehension

  auto* inter = new (e()) QorNumAggregateInterSetExprI(c);
  EXPECT_EQ("inter (" + generators + ") " + shown(body), shown(inter));
  EXPECT_TRUE(onion->isInteger());
}

TEST_F(AggregateSets, NumericEvaluationIsRefusedWithTheFamilyText) {
  QorIntIndex i(env, "i");
  QorExtendedComprehensionI* c = comprehension(over(i, 1, 3), i.getImpl());
  QorIntCollectionExprI* ints[] = {new (e()) QorIntAggregateSetExprI(c), new (e()) QorIntAggregateUnionSetExprI(c),
                                   new (e()) QorIntAggregateInterSetExprI(c)};
  for (QorIntCollectionExprI* x : ints) {
    try {
      x->eval(QorAlgorithm());
      ADD_FAILURE() << "no error";
    } catch (const QorWrongUsage& error) {
      EXPECT_STREQ("QorIntAggregateSetExprI::eval : a collection expression cannot be evaluated to a number.",
                   error.getMessage());
    }
  }
  auto* num = new (e()) QorNumAggregateUnionSetExprI(c);
  try {
    num->eval(QorAlgorithm());
    ADD_FAILURE() << "no error";
  } catch (const QorWrongUsage& error) {
    EXPECT_STREQ("QorNumAggregateSetExprI::eval : a collection expression cannot be evaluated to a number.",
                 error.getMessage());
  }
}

TEST_F(AggregateSets, ClonesCarryTheFiltersInOrderAndLeaveTheSourceAlone) {
  QorIntIndex i(env, "i"), j(env, "j");
  QorGeneratorI* second = over(j, 1, 4);
  second->suchThat((QorIntExprArg(j) >= 2).getImpl());
  second->suchThat((QorIntExprArg(j) <= 3).getImpl());
  auto** gens = static_cast<QorGeneratorI**>(e()->alloc(2 * sizeof(QorGeneratorI*)));
  gens[0] = over(i, 1, 2);
  gens[1] = second;
  auto* c = new (e()) QorExtendedComprehensionI(e(), 2, gens, (QorIntExprArg(i) * QorIntExprArg(j)).getImpl());
  auto* set = new (e()) QorIntAggregateSetExprI(c);
  const std::string before = shown(set);

  QorEnv other;
  auto* clone = static_cast<QorIntAggregateSetExprI*>(other.getImpl()->getClone(set));
  EXPECT_EQ(before, shown(clone));
  EXPECT_EQ(before, shown(set));
  EXPECT_NE(c, clone->getComprehension());
  EXPECT_EQ(1, c->getExprUsed());
  EXPECT_EQ(1, clone->getComprehension()->getExprUsed());
  EXPECT_EQ(QorExtendedComprehensionI::IntBody, clone->getComprehension()->getBodyKind());
  other.end();
}

TEST_F(AggregateSets, TupleFormsEndWithoutProperties) {
  QorIntIndex i(env, "i");
  QorExtendedComprehensionI* c = comprehension(over(i, 1, 2), i.getImpl());
  QorTupleSetExprI* forms[] = {new (e()) QorTupleAggregateSetExprI(nullptr, c),
                               new (e()) QorTupleAggregateUnionSetExprI(c),
                               new (e()) QorTupleAggregateInterSetExprI(c)};
  EXPECT_EQ(3, c->getExprUsed());
  EXPECT_EQ("{ i | " + shown(c->getGenerator(0)) + " }", shown(forms[0]));
  for (QorTupleSetExprI* x : forms) {
    x->incrExprUsed();
    EXPECT_NO_THROW(x->release());
  }
}

}  // namespace
