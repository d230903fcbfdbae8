// Comprehensions through the evaluator: aggregates with filters and nested
// generators, the iterator, the normaliser's filter placement and scope
// errors, set nodes, and the substitution manager.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/constraint_num.h"
#include "language/evaluator/data_iterators.h"
#include "language/evaluator/eval_iterator.h"
#include "language/evaluator/generators.h"
#include "language/evaluator/leaf_nodes.h"
#include "tests/language/evaluator/eval_fixture.h"
#include "language/evaluator/normalizer.h"
#include "language/evaluator/set_nodes.h"
#include "language/evaluator/substitution.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/handles.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/operators.h"

namespace {

class EvalIteration : public ::testing::Test {
 protected:
  void SetUp() override { ev = new (env.getImpl()) QorAdvModelEvaluatorI(env.getImpl()); }
  void TearDown() override {
    delete ev;
    env.end();
  }
  QorIntIndexI* index(const char* name) { return new (env.getImpl()) QorIntIndexI(env.getImpl(), name); }
  QorIntCollectionI* range(long lo, long hi) { return new (env.getImpl()) QorIntRangeI(env.getImpl(), lo, hi); }
  QorIntCollectionI* set(std::vector<long> values) {
    auto* s = new (env.getImpl()) QorIntSetI(env.getImpl(), true);
    for (long v : values) s->add(v);
    return s;
  }
  QorComprehensionI* comp(std::vector<QorGeneratorI*> gs) {
    return QorComprehensionI::Make(env.getImpl(), static_cast<long>(gs.size()), gs.data());
  }
  QorIntExprArg sum(QorComprehensionI* c, QorIntExprArg body) { return QorAggregatedSum(c, body); }
  long eval(QorIntExprArg e) { return QorAdvModelEvaluator(ev).evaluate(e); }
  QorEnv env;
  QorAdvModelEvaluatorI* ev = nullptr;
};

QorConstraintI* ct(const QorConstraint& c) { return static_cast<QorConstraintI*>(c.getImpl()); }

TEST_F(EvalIteration, AggregatesOverRangesAndSets) {
  struct Case {
    long lo, hi;
    long sum, prod, mn, mx;
  };
  for (Case c : {Case{1, 4, 10, 24, 1, 4}, Case{-2, 2, 0, 0, -2, 2}, Case{5, 5, 5, 5, 5, 5}}) {
    QorIntIndexI* i = index("i");
    QorIntExprArg body(i);
    EXPECT_EQ(c.sum, eval(QorAggregatedSum(comp({i->within(range(c.lo, c.hi))}), body)));
    EXPECT_EQ(c.prod, eval(QorAggregatedProd(comp({i->within(range(c.lo, c.hi))}), body)));
    EXPECT_EQ(c.mn, eval(QorAggregatedMin(comp({i->within(range(c.lo, c.hi))}), body)));
    EXPECT_EQ(c.mx, eval(QorAggregatedMax(comp({i->within(range(c.lo, c.hi))}), body)));
  }
  QorIntIndexI* i = index("i");
  EXPECT_EQ(16, eval(sum(comp({i->within(set({5, 2, 9}))}), QorIntExprArg(i))));
  // Empty comprehensions: the neutral values.
  QorIntIndexI* k = index("k");
  EXPECT_EQ(0, eval(sum(comp({k->within(range(3, 1))}), QorIntExprArg(k))));
  EXPECT_EQ(1, eval(QorAggregatedProd(comp({k->within(range(3, 1))}), QorIntExprArg(k))));
  EXPECT_EQ(9007199254740991L, eval(QorAggregatedMin(comp({k->within(range(3, 1))}), QorIntExprArg(k))));
}

TEST_F(EvalIteration, FiltersAndNestedGenerators) {
  // sum(i in 1..4 : i >= 3) i
  QorIntIndexI* i = index("i");
  QorIntExprArg ii(i);
  QorGeneratorI* gi = i->within(range(1, 4))->suchThat(ct(ii >= 3.0));
  EXPECT_EQ(7, eval(sum(comp({gi}), ii)));
  // sum(a in 1..3, b in 1..3 : b > a) a * b  = 1*2 + 1*3 + 2*3
  QorIntIndexI* a = index("a");
  QorIntIndexI* b = index("b");
  QorIntExprArg aa(a), bb(b);
  QorGeneratorI* gb = b->within(range(1, 3))->suchThat(ct(bb >= aa + 1));
  EXPECT_EQ(11, eval(sum(comp({a->within(range(1, 3)), gb}), aa * bb)));
  // Nested aggregates: sum(p in 1..3) sum(q in 1..p) q = 1 + 3 + 6.
  QorIntIndexI* p = index("p");
  QorIntIndexI* q = index("q");
  QorIntExprArg inner = sum(comp({q->within(range(1, 3))->suchThat(ct(QorIntExprArg(q) <= QorIntExprArg(p)))}),
                            QorIntExprArg(q));
  EXPECT_EQ(10, eval(sum(comp({p->within(range(1, 3))}), inner)));
  // Float bodies.
  QorIntIndexI* r = index("r");
  QorNumExprArg half = QorIntExprArg(r) * 0.5;
  EXPECT_DOUBLE_EQ(3.0, QorAdvModelEvaluator(ev).evaluate(QorAggregatedSum(comp({r->within(range(1, 3))}), half)));
}

TEST_F(EvalIteration, FilterOnAnInnerGeneratorMovesToTheOuterOne) {
  // The filter i < 3 is written on j's generator; only i is in it.
  QorIntIndexI* i = index("i");
  QorIntIndexI* j = index("j");
  QorIntExprArg ii(i), jj(j);
  QorGeneratorI* gi = i->within(range(1, 4));
  QorGeneratorI* gj = j->within(range(1, 2))->suchThat(ct(ii <= 2.0));
  QorComprehensionI* c = comp({gi, gj});
  EXPECT_EQ(2 * 3 + 3 * 2, eval(sum(c, ii + jj)));
  auto* node = static_cast<QorEvalComprehensionI*>(ev->getExpr(c));
  ASSERT_NE(nullptr, node);
  EXPECT_TRUE(node->getGenerator(0)->hasFilters());
  EXPECT_FALSE(node->getGenerator(1)->hasFilters());
}

TEST_F(EvalIteration, ScopeErrors) {
  QorIntIndexI* i = index("i");
  // Two generators binding the same index.
  QorComprehensionI* twice = comp({i->within(range(1, 2)), i->within(range(1, 2))});
  EXPECT_THROW(eval(sum(twice, QorIntExprArg(i))), QorException);
  QorEvalNormalizer* n = ev->getNormalizer();
  n->reset(nullptr);
  int key = 0;
  EXPECT_THROW(n->accept(&key), QorGenerator::OutOfScope);
  n->lenientScope = 1;
  EXPECT_EQ(-1, n->accept(&key));
  n->reset(nullptr);
  EXPECT_EQ(0, n->lenientScope);
  EXPECT_THROW(n->getLevel(reinterpret_cast<long>(&key)), QorGenerator::OutOfScope);
}

TEST_F(EvalIteration, FilterWithAnAggregateIsRefused) {
  QorIntIndexI* i = index("i");
  QorIntIndexI* k = index("k");
  QorIntExprArg inner = sum(comp({k->within(range(1, 2))}), QorIntExprArg(k));
  QorGeneratorI* g = i->within(range(1, 3))->suchThat(ct(QorIntExprArg(i) <= inner));
  try {
    ev->extractFilters(g);
    ADD_FAILURE() << "aggregate filter accepted";
  } catch (const QorAdvModelEvaluator::AggregateFilter& e) {
    EXPECT_STREQ("Aggregate is currently not supported for filter expressions..", e.getMessage());
  }
}

TEST_F(EvalIteration, IteratorWalksInstantiations) {
  QorIntIndexI* i = index("i");
  QorIntIndexI* j = index("j");
  QorIntExprArg ii(i), jj(j);
  QorComprehensionI* c = comp({i->within(range(1, 3)), j->within(set({7, 4}))->suchThat(ct(jj >= ii + 4))});
  std::vector<std::pair<long, long>> seen;
  {
    QorAdvModelEvaluator h(ev);
    QorAdvModelEvaluator::Iterator it(ev, c);
    EXPECT_EQ(1, ev->getIteratorCount());
    for (; it.ok(); ++it) {
      seen.emplace_back(h.evaluate(QorIntIndex(i)), ev->getIndexValue(j));
      EXPECT_EQ(seen.back().first + seen.back().second, h.evaluate(ii + jj));
    }
    EXPECT_FALSE(it.ok());
    it.end();
    it.end();
    EXPECT_FALSE(it.isValid());
  }
  EXPECT_EQ((std::vector<std::pair<long, long>>{{1, 7}, {2, 7}, {3, 7}}), seen);
  EXPECT_EQ(0, ev->getIteratorCount());
  EXPECT_EQ(0, ev->runningGenerators);
  EXPECT_EQ(-1, ev->indexStack.getTop());
}

TEST_F(EvalIteration, EmptyIteratorAndInvalidation) {
  QorIntIndexI* i = index("i");
  QorAdvModelEvaluator::Iterator empty(ev, comp({i->within(range(2, 1))}));
  EXPECT_FALSE(empty.ok());
  EXPECT_EQ(-1, ev->indexStack.getTop());
  QorIntIndexI* a = index("a");
  QorIntIndexI* b = index("b");
  QorIntIndexI* d = index("d");
  QorAdvModelEvaluator::Iterator ia(ev, comp({a->within(range(1, 3))}));
  QorAdvModelEvaluator::Iterator ib(ev, comp({b->within(range(1, 3))}));
  QorAdvModelEvaluator::Iterator id(ev, comp({d->within(range(1, 3))}));
  EXPECT_TRUE(ia.ok() && ib.ok() && id.ok());
  ev->clear();
  EXPECT_FALSE(ia.isValid());
  EXPECT_FALSE(ib.isValid());
  EXPECT_FALSE(id.isValid());
  EXPECT_FALSE(empty.isValid());
  EXPECT_EQ(0, ev->getIteratorCount());
}

TEST_F(EvalIteration, GeneratorsBoundProbe) {
  QorIntIndexI* i = index("i");
  EXPECT_TRUE(ev->areGeneratorsBound(comp({i->within(range(3, 1))})));
  // An index used outside the generators that bind it is a scope error.
  QorIntIndexI* k = index("k");
  QorIntIndexI* free = index("free");
  QorIntCollectionExprI* dependent =
      new (env.getImpl()) QorIntRangeExprI(env.getImpl(), QorIntExpr(env, 1).getImpl(), free);
  EXPECT_THROW(ev->areGeneratorsBound(comp({k->within(dependent)})), QorGenerator::OutOfScope);
}

TEST_F(EvalIteration, RangeSetNodes) {
  QorAdvModelEvaluator h(ev);
  struct Case {
    long lo, hi, size;
  };
  for (Case c : {Case{1, 3, 3}, Case{3, 1, 0}, Case{5, 5, 1}}) {
    auto* r = new (env.getImpl())
        QorIntRangeExprI(env.getImpl(), QorIntExpr(env, c.lo).getImpl(), QorIntExpr(env, c.hi).getImpl());
    QorIntCollection value = h.evaluate(QorIntCollectionExprArg(r));
    EXPECT_EQ(c.size, value.getImpl()->getSize());
    delete value.getImpl();
    auto* node = static_cast<QorEvalIntRangeExprI*>(ev->getExpr(r));
    EXPECT_TRUE(node->isRangeConst());
    EXPECT_EQ(std::min(c.lo, c.hi), node->getMin());
  }
  // A sum over a range whose upper bound is another index.
  QorIntIndexI* n = index("n");
  QorIntIndexI* m = index("m");
  auto* upTo = new (env.getImpl()) QorIntRangeExprI(env.getImpl(), QorIntExpr(env, 1).getImpl(), n);
  QorIntExprArg tri = sum(comp({m->within(upTo)}), QorIntExprArg(m));
  EXPECT_EQ(1 + 3 + 6 + 10, eval(sum(comp({n->within(range(1, 4))}), tri)));
}

TEST_F(EvalIteration, IntegerRangeNodeHullAndIterator) {
  QorIntVar lo(env, 2, 2), hi(env, 4, 6);
  auto* r = new (env.getImpl()) QorIntRangeExprI(env.getImpl(), lo.getImpl(), hi.getImpl());
  auto* lon = new (ev->nodeAllocator) TestIntLeaf(ev, 2, 2);
  auto* hin = new (ev->nodeAllocator) TestIntLeaf(ev, 4, 6);
  auto* node = new (ev->nodeAllocator) QorEvalIntRangeExprI(ev, r, lon, hin);
  EXPECT_FALSE(node->isCollectionBound());
  EXPECT_EQ(2, node->getMin());
  EXPECT_EQ(6, node->getMax());
  EXPECT_THROW(node->getSubstitutionAsIntCollection(), QorModelEvaluator::Unbound);
  QorDataIterator* it = node->makeIntCollectionIterator_internal();
  EXPECT_FALSE(it->ok);
  hin->setRange(4L, 4L);
  ++ev->currentStamp;  // values are recomputed at the next stamp
  EXPECT_TRUE(node->isCollectionBound());
  it->reset(false);
  std::vector<long> seen;
  for (; it->ok; it->next()) seen.push_back(static_cast<QorIntDataIterator*>(it)->current);
  EXPECT_EQ((std::vector<long>{2, 3, 4}), seen);
  EXPECT_EQ(3, node->getSubstitutionAsIntCollection()->getSize());
}

// --- substitution manager ---

TEST(SubstitutionManager, StatesDropLaterSubstitutions) {
  QorAllocationStack stack;
  QorSubstitutionManager m(&stack);
  long v = 0;
  m.setIntIndex(1, 1);
  QorSubstitutionState s;
  m.saveState(s);
  m.setIntIndex(1, 2);  // made before the save: overwritten in place
  m.setIntIndex(2, 5);
  m.restoreState(s);
  ASSERT_TRUE(m.getIntIndex(1, v));
  EXPECT_EQ(2, v);
  EXPECT_FALSE(m.getIntIndex(2, v));
  // The dropped cell comes back first.
  QorSubstitutionCell* reused = m.setIntIndex(3, 9);
  EXPECT_EQ(3, reused->key);
  m.saveState(s);
  m.setNumIndex(-7, 2.5);
  double d = 0;
  ASSERT_TRUE(m.getNumIndex(-7, d));
  EXPECT_DOUBLE_EQ(2.5, d);
  m.restoreTopState();
  EXPECT_FALSE(m.getNumIndex(-7, d));
  m.restoreState(s);
}

TEST(SubstitutionManager, BucketsDoubleAndEverythingIsFound) {
  QorAllocationStack stack;
  QorSubstitutionManager m(&stack);
  for (long k = -40; k < 60; ++k) m.setIntIndex(k * 31, k);
  EXPECT_GE(m.intIndexes.getBucketCount(), 128);
  long v;
  for (long k = -40; k < 60; ++k) {
    ASSERT_TRUE(m.getIntIndex(k * 31, v));
    EXPECT_EQ(k, v);
  }
  m.clear();
  EXPECT_FALSE(m.getIntIndex(0, v));
  EXPECT_EQ(0, m.intIndexes.getCount());
  // Cells come back from the pool: no new allocation.
  long top = stack.getTop();
  for (long k = 0; k < 50; ++k) m.setIntIndex(k, k);
  EXPECT_EQ(top, stack.getTop());
}

TEST(SubstitutionManager, DataVectorClearDropsIndexesToo) {
  QorAllocationStack stack;
  QorSubstitutionManager m(&stack);
  QorSubstitutionDataVectorI vector(&m);
  int object = 0;
  m.setIntIndex(4, 4);
  vector.setData(10, &object);
  EXPECT_TRUE(vector.hasData(10));
  EXPECT_EQ(&object, vector.getData(10));
  EXPECT_EQ(nullptr, vector.getData(11));
  vector.clear();
  long v;
  EXPECT_FALSE(m.getIntIndex(4, v));
  EXPECT_FALSE(vector.hasData(10));
}

TEST(SubstitutionManager, RandomStatesMatchAModel) {
  QorAllocationStack stack;
  QorSubstitutionManager m(&stack);
  std::vector<std::map<long, long>> model{{}};
  std::vector<QorSubstitutionState> states;
  unsigned seed = 7;
  auto rnd = [&]() { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int step = 0; step < 4000; ++step) {
    unsigned r = rnd() % 10;
    if (r < 6) {
      long key = static_cast<long>(rnd() % 64) - 32, val = rnd() % 1000;
      // A key set before the last save keeps its cell: the write survives a restore.
      m.setIntIndex(key, val);
      bool older = false;
      for (size_t l = 0; l + 1 < model.size(); ++l)
        if (model[l].count(key)) older = true;
      if (older)
        for (auto& level : model)
          if (level.count(key)) level[key] = val;
      model.back()[key] = val;
    } else if (r < 8) {
      states.emplace_back();
      m.saveState(states.back());
      model.push_back({});
    } else if (!states.empty()) {
      m.restoreState(states.back());
      states.pop_back();
      model.pop_back();
    }
    long key = static_cast<long>(rnd() % 64) - 32, v = -1;
    long expect = -1;
    for (auto& level : model)
      if (level.count(key)) expect = level[key];
    bool found = m.getIntIndex(key, v);
    ASSERT_EQ(expect != -1, found) << step;
    if (found) ASSERT_EQ(expect, v) << step;
  }
}

}  // namespace

namespace {

// Arrays indexed by comprehension indexes: c[k] = 2 k over 1..3.
class EvalArrays : public EvalIteration {
 protected:
  void SetUp() override {
    EvalIteration::SetUp();
    K = QorIntRange(env.getImpl(), 1, 3);
    c = QorNumMap(env, K);
    for (long k = 1; k <= 3; ++k) c.at(k) = 2.0 * static_cast<double>(k);
  }
  QorMapExtractIndexI* at(long v) { return QorMapExtractIndexI::make(env.getImpl(), QorKalObject(v)); }
  QorMapExtractIndexI* at(QorIntIndexI* i) { return QorMapExtractIndexI::make(QorIntExprArg(i)); }
  QorIntRange K;
  QorNumMap c;
};

TEST_F(EvalArrays, ElementsInsideSumsAndIndexOutOfBound) {
  QorAdvModelEvaluator h(ev);
  EXPECT_DOUBLE_EQ(4.0, h.evaluate(QorNumExprArg(c.make(at(2L)).getImpl())));
  QorIntIndexI* i = index("i");
  QorNumExprArg body(c.make(at(i)).getImpl());
  EXPECT_DOUBLE_EQ(12.0, h.evaluate(QorAggregatedSum(comp({i->within(range(1, 3))}), body)));
  // i + 1 leaves the index set at i = 3.
  QorIntIndexI* j = index("j");
  QorMapExtractIndexI* shifted = QorMapExtractIndexI::make(QorIntExprArg(j) + 1L);
  QorNumExprArg past(c.make(shifted).getImpl());
  try {
    h.evaluate(QorAggregatedSum(comp({j->within(range(1, 3))}), past));
    ADD_FAILURE() << "no out-of-bound error";
  } catch (const QorMapOutOfBoundException& e) {
    EXPECT_EQ(4, e.getIndex().getInt());
  } catch (const QorException& e) {
    ADD_FAILURE() << "unexpected " << e.getMessage();
  }
  EXPECT_THROW(h.evaluate(QorNumExprArg(c.make(at(7L)).getImpl())), QorMapOutOfBoundException);
  // The evaluator stays usable.
  EXPECT_EQ(-1, ev->indexStack.getTop());
  EXPECT_DOUBLE_EQ(6.0, h.evaluate(QorNumExprArg(c.make(at(3L)).getImpl())));
}

TEST_F(EvalArrays, DivisionByZeroInsideAnAggregate) {
  QorIntIndexI* i = index("i");
  QorIntExprArg ii(i);
  // sum(i in 0..2) 6 div i: the index 0 divides by zero.
  QorIntExprArg quotient = QorDiv(6L, ii);
  try {
    QorAdvModelEvaluator(ev).evaluate(QorAggregatedSum(comp({i->within(range(0, 2))}), quotient));
    ADD_FAILURE() << "no division-by-zero error";
  } catch (const QorInvalidExpression& e) {
    EXPECT_STREQ("LOADER_INVALID_EXPRESSION_DIVBYZERO", QorInvalidExpression::GetMessageKey(e.getType()));
  } catch (const QorException& e) {
    ADD_FAILURE() << "unexpected " << e.getMessage();
  }
  EXPECT_EQ(-1, ev->indexStack.getTop());
}

}  // namespace

namespace {

// The normaliser driven by hand over generator nodes.
class Normaliser : public EvalIteration {
 protected:
  QorEvalIntIndexI* idx(const char* name) {
    return new (ev->nodeAllocator) QorEvalIntIndexI(ev, index(name));
  }
  QorEvalIntGeneratorI* gen(QorEvalIntIndexI* i) {
    QorGenAlloc* a = ev->getNodeGenAlloc();
    auto* it = new (a->alloc(sizeof(QorEvalIntCounterIterator))) QorEvalIntCounterIterator(a, 1, 3);
    return new (ev->nodeAllocator) QorEvalIntGeneratorI(ev, i, it);
  }
  QorEvalConstraintI* le(QorEvalNumExprI* a, QorEvalNumExprI* b) {
    return new (ev->nodeAllocator) QorEvalNumLeI(ev, nullptr, a, b);
  }
  std::vector<QorEvalExprI*> filtersOf(QorEvalGeneratorI* g) {
    std::vector<QorEvalExprI*> out;
    for (QorEvalExprCell* c = g->filters; c; c = c->next) out.push_back(c->node);
    return out;
  }
};

TEST_F(Normaliser, FiltersGoToTheInnermostGeneratorTheyUse) {
  QorEvalIntIndexI* i = idx("i");
  QorEvalIntIndexI* j = idx("j");
  QorEvalIntIndexI* k = idx("k");
  QorEvalGeneratorI* gi = gen(i);
  QorEvalGeneratorI* gj = gen(j);
  QorEvalGeneratorI* gk = gen(k);
  QorEvalConstraintI* onI = le(i, ev->getOrMakeIntConst(2, nullptr));
  QorEvalConstraintI* onIJ = le(i, j);
  QorEvalConstraintI* none = le(ev->getOrMakeIntConst(1, nullptr), ev->getOrMakeIntConst(2, nullptr));
  gk->addFilter(onI);   // written on k, uses only i
  gk->addFilter(onIJ);  // uses i and j
  gj->addFilter(none);  // no index at all
  QorEvalNormalizer* n = ev->getNormalizer();
  n->reset(nullptr);
  n->push(gi);
  n->push(gj);
  n->push(gk);
  n->process();
  EXPECT_EQ((std::vector<QorEvalExprI*>{onI, none}), filtersOf(gi));
  EXPECT_EQ((std::vector<QorEvalExprI*>{onIJ}), filtersOf(gj));
  EXPECT_TRUE(filtersOf(gk).empty());
  EXPECT_EQ(-1, n->getIndexStack().getTop());
}

TEST_F(Normaliser, EnclosingStatesAreInScopeButNotProcessed) {
  QorEvalIntIndexI* outer = idx("outer");
  QorEvalIntIndexI* a = idx("a");
  QorEvalIntIndexI* b = idx("b");
  QorEvalGeneratorI* go = gen(outer);
  QorEvalGeneratorI* ga = gen(a);
  QorEvalGeneratorI* gb = gen(b);
  QorEvalConstraintI* onOuter = le(outer, ev->getOrMakeIntConst(2, nullptr));
  gb->addFilter(onOuter);
  QorEvalNormalizer* n = ev->getNormalizer();
  n->reset(nullptr);
  QorEvalNormalizer::State s = n->pushState(go);
  EXPECT_EQ(1, n->getIndexBase());
  n->push(ga);
  n->push(gb);
  n->process();
  // A filter on an enclosing index goes to the first generator of its comprehension.
  EXPECT_EQ((std::vector<QorEvalExprI*>{onOuter}), filtersOf(ga));
  EXPECT_TRUE(filtersOf(go).empty());
  n->popState(s);
  EXPECT_EQ(0, n->getIndexBase());
  EXPECT_EQ(-1, n->getIndexStack().getTop());
}

TEST_F(Normaliser, BindingTwiceAndExtents) {
  QorEvalIntIndexI* i = idx("i");
  QorEvalNormalizer* n = ev->getNormalizer();
  n->reset(nullptr);
  n->push(gen(i));
  EXPECT_THROW(n->push(gen(i)), QorGenerator::MultipleDefinition);
  // An extent already bound adds no generator; another one gets a dummy.
  EXPECT_EQ(nullptr, n->pushExtent(i));
  QorEvalIntIndexI* e = idx("e");
  QorEvalDummyGeneratorI* d = n->pushExtent(e);
  ASSERT_NE(nullptr, d);
  EXPECT_TRUE(d->isDummy());
  EXPECT_EQ(e->indexKey, d->indexKey);
  // A dummy generator gives exactly one instantiation per push.
  d->push();
  EXPECT_TRUE(d->substitute());
  EXPECT_FALSE(d->substitute());
  d->pop();
  d->push();
  EXPECT_TRUE(d->substitute());
  n->clear();
  EXPECT_EQ(-1, n->getIndexStack().getTop());
}

}  // namespace
