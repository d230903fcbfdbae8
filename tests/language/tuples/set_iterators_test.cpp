// Evaluating iterators over set nodes, iterators of set-valued tuple fields,
// and the evaluation of aggregate expressions through the evaluator.
#include "language/tuples/set_iterators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/eval_expr.h"
#include "language/evaluator/set_nodes.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_cell_exprs.h"
#include "language/tuples/tuple_index.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/lin_term.h"

namespace {

class SetIterators : public ::testing::Test {
 protected:
  void SetUp() override {
    ev = new (e()) QorAdvModelEvaluatorI(e());
    e()->getExpander()->setEvaluator(ev);
  }
  void TearDown() override {
    e()->getExpander()->setEvaluator(nullptr);
    delete ev;
    env.end();
  }
  QorEnvI* e() { return env.getImpl(); }
  QorIntSetI* ints(std::vector<long> values) {
    auto* s = new (e()) QorIntSetI(e(), false);
    for (long v : values) s->add(v);
    return s;
  }
  QorEvalIntCollectionExprI* intNode(QorIntSetI* s) {
    auto* expr = new (e()) QorIntCollectionConstI(e(), s, 0);
    return static_cast<QorEvalIntCollectionExprI*>(ev->extractExpr(expr));
  }
  static std::vector<long> walk(QorIntDataIterator* it) {
    std::vector<long> out;
    for (; it->ok; it->next()) out.push_back(it->current);
    return out;
  }
  QorEnv env;
  QorAdvModelEvaluatorI* ev = nullptr;
};

TEST_F(SetIterators, EvaluatingIteratorWalksTheNodeValue) {
  QorEvalIntCollectionExprI* node = intNode(ints({5, 2, 9}));
  QorGenAlloc* a = ev->getNodeGenAlloc();
  auto* it = new (a->alloc(sizeof(QorEvalIntCollectionExprIIterator))) QorEvalIntCollectionExprIIterator(a, node);
  EXPECT_EQ((std::vector<long>{5, 2, 9}), walk(it));
  // A node that never stamped its value gives the widest bounds.
  EXPECT_EQ(-9007199254740991L, it->recomputeMin());
  EXPECT_EQ(9007199254740991L, it->recomputeMax());
  // The bounded reset narrows the walk and keeps the window for later resets.
  it->reset(3, 8, false);
  EXPECT_EQ((std::vector<long>{5}), walk(it));
  it->reset(false);
  EXPECT_EQ((std::vector<long>{5}), walk(it));
  delete it;
}

TEST_F(SetIterators, SymbolIteratorAnswersMembership) {
  auto* s = new (e()) QorAnySetI(e());
  s->add(e()->makeSymbol("a"));
  s->add(e()->makeSymbol("b"));
  auto* expr = new (e()) QorSymbolCollectionConstI(e(), s, 0);
  auto* node = new (ev->nodeAllocator) QorEvalSymbolCollectionConstI(ev, expr, s);
  QorGenAlloc* a = ev->getNodeGenAlloc();
  auto* it = new (a->alloc(sizeof(QorEvalSymbolCollectionExprIIterator))) QorEvalSymbolCollectionExprIIterator(a, node);
  long n = 0;
  for (; it->ok; it->next()) ++n;
  EXPECT_EQ(2, n);
  it->reset(e()->makeSymbol("b"), false);
  EXPECT_TRUE(it->ok);
  it->reset(e()->makeSymbol("z"), false);
  EXPECT_FALSE(it->ok);
  delete it;
}

TEST_F(SetIterators, FieldIteratorWithoutNodeIsEmpty) {
  QorTupleIndex t(env, "t");
  QorIntCollectionExprArg tags = QorTupleExprArg(t.getImpl()).getIntCollection("tags");
  QorSymbolCollectionExprArg names = QorTupleExprArg(t.getImpl()).getSymbolCollection("names");
  QorGenAlloc* a = ev->getNodeGenAlloc();
  auto* it = new (a->alloc(sizeof(QorIntCollectionTupleCellExprIIterator))) QorIntCollectionTupleCellExprIIterator(
      a, static_cast<QorIntCollectionTupleCellExprI*>(tags.getImpl()), ev);
  EXPECT_FALSE(it->ok);
  EXPECT_EQ(nullptr, it->getCollection());
  it->reset(3, 8, true);
  EXPECT_FALSE(it->ok);
  EXPECT_EQ(-9007199254740991L, it->recomputeMin());
  delete it;
  auto* its = new (a->alloc(sizeof(QorSymbolCollectionTupleCellExprIIterator))) QorSymbolCollectionTupleCellExprIIterator(
      a, static_cast<QorSymbolCollectionTupleCellExprI*>(names.getImpl()), ev);
  its->reset(e()->makeSymbol("a"), false);
  EXPECT_FALSE(its->ok);
  delete its;
}

TEST_F(SetIterators, AggregateEvalFoldsOverTheComprehension) {
  struct Case {
    QorAggregateOperator op;
    long lo, hi;
    double expected;
  };
  for (Case c : {Case{QorAggregateSum, 1, 4, 10}, Case{QorAggregateProd, 1, 4, 24}, Case{QorAggregateMin, 2, 5, 2},
                 Case{QorAggregateMax, 2, 5, 5}, Case{QorAggregateSum, 3, 1, 0}, Case{QorAggregateProd, 3, 1, 1},
                 Case{QorAggregateMin, 3, 1, HUGE_VAL}, Case{QorAggregateMax, 3, 1, -HUGE_VAL}}) {
    auto* i = new (e()) QorIntIndexI(e(), "i");
    QorGeneratorI* g = i->within(static_cast<QorIntCollectionI*>(new (e()) QorIntRangeI(e(), c.lo, c.hi)));
    QorComprehensionI* comp = QorComprehensionI::Make(e(), 1, &g);
    auto* agg = new (e()) QorIntAggregateExprI(e(), comp, c.op, i);
    EXPECT_EQ(c.expected, agg->eval(QorAlgorithm(ev))) << QorPrintOperator(c.op) << " " << c.lo << ".." << c.hi;
  }
  // A float body over a set.
  auto* x = new (e()) QorNumIndexI(e(), "x");
  auto* floats = new (e()) QorNumSetI(e(), false);
  floats->add(0.5);
  floats->add(2.0);
  QorGeneratorI* g = x->within(static_cast<QorNumCollectionI*>(floats));
  auto* prod = new (e()) QorNumAggregateExprI(e(), QorComprehensionI::Make(e(), 1, &g), QorAggregateProd, x);
  EXPECT_EQ(1.0, prod->eval(QorAlgorithm(ev)));
}

TEST_F(SetIterators, FlattenPatternGivesOneValuePerLeaf) {
  auto* i = new (e()) QorIntIndexI(e(), "i");
  auto* j = new (e()) QorNumIndexI(e(), "j");
  QorGeneratorI* gens[2] = {i->within(static_cast<QorIntCollectionI*>(new (e()) QorIntRangeI(e(), 4, 5))),
                            j->within(static_cast<QorNumCollectionI*>(new (e()) QorNumSetI(e(), false)))};
  static_cast<QorNumSetI*>(static_cast<QorNumCollectionGeneratorI*>(gens[1])->getCollection())->add(2.5);
  QorKalObject* inner = QorTuplePatternI::AllocItems(e(), 2);
  inner[0] = QorKalObject(QorObjectBase::Type(11), j);
  inner[1] = QorKalObject(3L);
  auto* nested = new (e()) QorTuplePatternI(e(), 2, inner);
  QorKalObject* outer = QorTuplePatternI::AllocItems(e(), 2);
  outer[0] = QorKalObject(QorObjectBase::Type(7), i);
  outer[1] = QorKalObject(QorObjectBase::Type(67), nested);
  auto* p = new (e()) QorTuplePatternI(e(), 2, outer);
  std::vector<std::vector<double>> seen;
  {
    QorAdvModelEvaluator::Iterator it(ev, QorComprehensionI::Make(e(), 2, gens));
    for (; it.ok(); ++it) {
      QorMapIndexArray values(e(), 0);
      p->flattenPattern(ev, values);
      std::vector<double> row;
      for (long k = 0; k < values.getSize(); ++k)
        row.push_back(values[k].getType() == QorObjectBase::Int ? (double)values[k].getInt() : values[k].getNum());
      seen.push_back(row);
      values.end();
    }
  }
  EXPECT_EQ((std::vector<std::vector<double>>{{4, 2.5, 3}, {5, 2.5, 3}}), seen);
}

TEST_F(SetIterators, EvaluatingIteratorFollowsTheBindingOfItsNode) {
  // i..3 is known only once i is bound.
  auto* i = new (e()) QorIntIndexI(e(), "i");
  auto* range = new (e()) QorIntRangeExprI(e(), i, new (e()) QorIntLinTermI(e(), 3L));
  QorGeneratorI* g = i->within(static_cast<QorIntCollectionI*>(new (e()) QorIntRangeI(e(), 1, 2)));
  QorComprehensionI* over = QorComprehensionI::Make(e(), 1, &g);
  std::vector<std::vector<long>> seen;
  QorGenAlloc* a = ev->getNodeGenAlloc();
  QorEvalIntCollectionExprIIterator* it = nullptr;
  for (QorAdvModelEvaluator::Iterator outer(ev, over); outer.ok(); ++outer) {
    if (!it) {
      auto* node = static_cast<QorEvalIntCollectionExprI*>(ev->extractExpr(range));
      it = new (a->alloc(sizeof(QorEvalIntCollectionExprIIterator))) QorEvalIntCollectionExprIIterator(a, node);
    }
    it->reset(false);
    seen.push_back(walk(it));
  }
  EXPECT_EQ((std::vector<std::vector<long>>{{1, 2, 3}, {2, 3}}), seen);
  delete it;
}

}  // namespace
