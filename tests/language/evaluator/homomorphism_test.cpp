// The comprehension search and the engine's runs: order of instantiations
// over ranges and sets, filters, nesting, stop, errors and restored state.
#include <string>
#include <vector>

#include "eval_fixture.h"
#include "language/evaluator/comprehension_aggregates.h"
#include "language/evaluator/homomorphism.h"

#include <cmath>
#include <sstream>
#include <limits>
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"

namespace {

using Tuple = std::vector<long>;

// Records the bound value of each listed index per instantiation.
class RecordOp : public QorEvalHomomorphismOperatorI {
 public:
  RecordOp(QorAlgorithmI* alg, std::vector<QorEvalIntExprI*> idx)
      : QorEvalHomomorphismOperatorI(alg), indexes(std::move(idx)) {}
  void initialize() override { ++initialized; }
  void terminate() override { ++terminated; }
  void apply(void* d, const QorExtractableI*, const QorExtractableI*) override {
    data = d;
    Tuple t;
    for (QorEvalIntExprI* i : indexes) t.push_back(i->min);
    seen.push_back(t);
    if (throwAt && static_cast<long>(seen.size()) == throwAt) throw QorException("boom", 0);
    if (stopAt && static_cast<long>(seen.size()) == stopAt) stop = 1;
  }
  std::vector<QorEvalIntExprI*> indexes;
  std::vector<Tuple> seen;
  long initialized = 0, terminated = 0, stopAt = 0, throwAt = 0;
  void* data = nullptr;
};

class AcceptAll : public QorHomomorphismErrorHandlerI {};

class Homomorphism : public EvalTest {
 protected:
  void TearDown() override {
    QorHomomorphismErrorHandlerI::current = nullptr;
    for (auto* g : gens) g->~QorEvalIntCollectionGenI();
    EvalTest::TearDown();
  }
  QorEvalIntIndexI* index(const char* name) {
    auto* i = new (env.getImpl()) QorIntIndexI(env.getImpl(), name);
    return make<QorEvalIntIndexI>(i);
  }
  QorIntCollectionI* range(long lo, long hi) { return new (env.getImpl()) QorIntRangeI(env.getImpl(), lo, hi); }
  QorIntCollectionI* set(std::vector<long> values) {
    auto* s = new (env.getImpl()) QorIntSetI(env.getImpl(), true);
    for (long v : values) s->add(v);
    return s;
  }
  QorEvalIntCollectionGenI* gen(QorEvalIntIndexI* i, QorIntCollectionI* c) {
    auto* g = make<QorEvalIntCollectionGenI>(static_cast<QorEvalIntExprI*>(i), static_cast<const QorIntCollectionI*>(c));
    gens.push_back(g);
    return g;
  }
  QorEvalComprehensionNodeI* comp(std::vector<QorEvalIntCollectionGenI*> gs) {
    auto** array = static_cast<QorEvalGeneratorI**>(ev->nodeAllocator->allocate(sizeof(void*) * (gs.size() + 1)));
    for (size_t k = 0; k < gs.size(); ++k) array[k] = gs[k];
    return make<QorEvalComprehensionNodeI>(nullptr, static_cast<long>(gs.size()), array);
  }
  // x > y, or x <= y.
  QorEvalConstraintI* greater(QorEvalIntExprI* x, QorEvalIntExprI* y) {
    return make<TestIntLe>(x, y, "gt", &log, true);
  }
  QorEvalConstraintI* atMost(QorEvalIntExprI* x, long v) {
    return make<TestIntLe>(x, make<QorEvalIntConstI>(nullptr, v), "le", &log);
  }
  std::vector<Tuple> run(QorEvalComprehensionNodeI* c, std::vector<QorEvalIntExprI*> idx) {
    auto* hom = make<QorEvalHomomorphismI>(c);
    RecordOp op(ev, std::move(idx));
    long top = ev->indexStack.getTop(), level = ev->stateLevel;
    EXPECT_TRUE(hom->execute(&op, 1, 0));
    EXPECT_EQ(1, op.initialized);
    EXPECT_EQ(1, op.terminated);
    EXPECT_EQ(top, ev->indexStack.getTop());
    EXPECT_EQ(level, ev->stateLevel);
    EXPECT_EQ(0, hom->running);
    return op.seen;
  }
  std::vector<QorEvalIntCollectionGenI*> gens;
  std::vector<std::string> log;
};

TEST_F(Homomorphism, EnumeratesRangesAndSetsInNestedLoopOrder) {
  auto* i = index("i");
  auto* j = index("j");
  auto* k = index("k");
  EXPECT_EQ((std::vector<Tuple>{{1}, {2}, {3}}), run(comp({gen(i, range(1, 3))}), {i}));
  EXPECT_EQ((std::vector<Tuple>{{5}, {2}, {9}}), run(comp({gen(i, set({5, 2, 9}))}), {i}));
  EXPECT_EQ((std::vector<Tuple>{{1, 7}, {1, 4}, {2, 7}, {2, 4}}),
            run(comp({gen(i, range(1, 2)), gen(j, set({7, 4}))}), {i, j}));
  auto three = run(comp({gen(i, range(0, 1)), gen(j, range(0, 1)), gen(k, range(0, 1))}), {i, j, k});
  EXPECT_EQ((std::vector<Tuple>{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1},
                                {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}}),
            three);
}

TEST_F(Homomorphism, FiltersPruneOnOwnAndOuterIndexes) {
  auto* i = index("i");
  auto* j = index("j");
  // i in 1..4 with i <= 2, j in 1..3 with j > i
  auto* gi = gen(i, range(1, 4));
  gi->addFilter(atMost(i, 2));
  auto* gj = gen(j, range(1, 3));
  gj->addFilter(greater(j, i));
  EXPECT_EQ((std::vector<Tuple>{{1, 2}, {1, 3}, {2, 3}}), run(comp({gi, gj}), {i, j}));

  // Inner filter false for every value of the first outer value only.
  auto* gk = gen(j, set({3, 1}));
  gk->addFilter(greater(j, i));
  EXPECT_EQ((std::vector<Tuple>{{1, 3}, {2, 3}}), run(comp({gen(i, set({1, 3, 2})), gk}), {i, j}));
}

TEST_F(Homomorphism, EmptyAndFullyFilteredRunsStillInitializeAndTerminate) {
  auto* i = index("i");
  auto* j = index("j");
  EXPECT_TRUE(run(comp({gen(i, range(5, 3))}), {i}).empty());
  EXPECT_TRUE(run(comp({gen(i, set({}))}), {i}).empty());
  EXPECT_TRUE(run(comp({gen(i, range(1, 3)), gen(j, range(4, 2))}), {i, j}).empty());
  auto* g = gen(i, range(3, 6));
  g->addFilter(atMost(i, 2));
  EXPECT_TRUE(run(comp({g}), {i}).empty());
}

TEST_F(Homomorphism, NoGeneratorsGiveExactlyOneInstantiation) {
  auto* c = comp({});
  EXPECT_TRUE(c->findInstantiation(-1, 0));
  EXPECT_FALSE(c->findInstantiation(-1, -1));
  EXPECT_EQ((std::vector<Tuple>{{}}), run(comp({}), {}));
}

TEST_F(Homomorphism, RunWithoutOperatorCountsInstantiations) {
  auto* i = index("i");
  auto* j = index("j");
  auto* gj = gen(j, range(1, 4));
  gj->addFilter(greater(j, i));
  auto* c = comp({gen(i, range(1, 4)), gj});
  auto* hom = make<QorEvalHomomorphismI>(c);
  EXPECT_EQ(1, static_cast<long>(ev->instantiationCounter));
  EXPECT_TRUE(hom->execute());
  EXPECT_EQ(1 + 6, static_cast<long>(ev->instantiationCounter));
  EXPECT_TRUE(hom->execute(nullptr, 0, 0));
  EXPECT_EQ(1 + 12, static_cast<long>(ev->instantiationCounter));
  EXPECT_EQ(0, hom->running);
  EXPECT_EQ(-1, ev->indexStack.getTop());
  EXPECT_EQ(hom, gj->homomorphism);
}

TEST_F(Homomorphism, StopFlagEndsTheRunAfterTheCurrentInstantiation) {
  auto* i = index("i");
  auto* hom = make<QorEvalHomomorphismI>(comp({gen(i, range(1, 10))}));
  RecordOp op(ev, {i});
  op.stopAt = 1;
  EXPECT_TRUE(hom->execute(&op, 1, 0));
  EXPECT_EQ((std::vector<Tuple>{{1}}), op.seen);
  EXPECT_EQ(1, op.terminated);
}

TEST_F(Homomorphism, AppendPutsOtherGeneratorsInnermost) {
  auto* i = index("i");
  auto* j = index("j");
  auto* outer = comp({gen(i, range(1, 2))});
  auto* inner = comp({gen(j, set({8, 6}))});
  QorEvalGeneratorI** before = outer->generators;
  outer->append(comp({}));
  EXPECT_EQ(before, outer->generators);
  EXPECT_EQ(1, outer->getGeneratorCount());
  outer->append(inner);
  EXPECT_EQ(2, outer->getGeneratorCount());
  EXPECT_EQ(inner->generators[0], outer->generators[1]);
  EXPECT_EQ((std::vector<Tuple>{{1, 8}, {1, 6}, {2, 8}, {2, 6}}), run(outer, {i, j}));
}

TEST_F(Homomorphism, ErrorsAreAcceptedByTheHandlerOrRethrown) {
  auto* i = index("i");
  struct Case {
    bool handler;
    QorAlgorithmI* alg;
  };
  for (Case cs : {Case{false, ev}, Case{true, ev}, Case{false, nullptr}, Case{true, nullptr}}) {
    SCOPED_TRACE(std::to_string(cs.handler) + (cs.alg ? " own" : " other"));
    AcceptAll handler;
    QorHomomorphismErrorHandlerI::current = cs.handler ? &handler : nullptr;
    auto* hom = make<QorEvalHomomorphismI>(comp({gen(i, range(1, 5))}));
    RecordOp op(cs.alg, {i});
    op.throwAt = 2;
    if (cs.handler) {
      EXPECT_FALSE(hom->execute(&op, 1, 0));
      EXPECT_EQ(1, hom->failed);
    } else {
      EXPECT_THROW(hom->execute(&op, 1, 0), QorException);
    }
    EXPECT_EQ(2u, op.seen.size());
    EXPECT_EQ(1, op.terminated);
    EXPECT_EQ(0, hom->running);
    EXPECT_EQ(-1, ev->indexStack.getTop());
    EXPECT_EQ(0, ev->stateLevel);
    // A later run starts clean.
    op.throwAt = 0;
    op.seen.clear();
    EXPECT_TRUE(hom->execute(&op, 1, 0));
    EXPECT_EQ(0, hom->failed);
    EXPECT_EQ(5u, op.seen.size());
  }
}

TEST_F(Homomorphism, AbortReachesTheCallerAfterTerminate) {
  auto* i = index("i");
  auto* hom = make<QorEvalHomomorphismI>(comp({gen(i, range(1, 5))}));
  AcceptAll handler;
  QorHomomorphismErrorHandlerI::current = &handler;
  RecordOp op(ev, {i});
  env.getImpl()->setAbort(1);
  EXPECT_THROW(hom->execute(&op, 1, 0), QorEnv::AbortException);
  env.getImpl()->setAbort(0);
  EXPECT_EQ(1, op.terminated);
  EXPECT_EQ(-1, ev->indexStack.getTop());

  // Requested from inside a run: the search stops at its next step.
  class AbortAt2 : public RecordOp {
   public:
    using RecordOp::RecordOp;
    void apply(void* d, const QorExtractableI* b, const QorExtractableI* o) override {
      RecordOp::apply(d, b, o);
      if (seen.size() == 2) env->setAbort(1);
    }
    QorEnvI* env = nullptr;
  };
  AbortAt2 mid(nullptr, {i});
  mid.env = env.getImpl();
  EXPECT_THROW(hom->execute(&mid, 1, 0), QorEnv::AbortException);
  env.getImpl()->setAbort(0);
  EXPECT_EQ(2u, mid.seen.size());
  EXPECT_EQ(1, mid.terminated);
  EXPECT_EQ(0, hom->running);
  EXPECT_EQ(-1, ev->indexStack.getTop());
}

TEST_F(Homomorphism, OverflowNoticeAndOwnRoadData) {
  auto* body = leaf(0, 1);
  auto* hom = make<QorEvalHomomorphismI>(comp({}), nullptr, nullptr, body);
  RecordOp op(ev, {});
  ev->overflowSeen = 1;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(hom->execute(&op, 1, 0));
  EXPECT_EQ("Overflow occurred\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(body, op.data);

  AcceptAll handler;
  QorHomomorphismErrorHandlerI::current = &handler;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(hom->execute(&op, 1, 0));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  ev->overflowSeen = 0;

  EXPECT_THROW(hom->internalEvaluate(nullptr, 0), QorWrongUsage);
  RecordOp other(nullptr, {});
  EXPECT_TRUE(hom->execute(&other, 1, 0));
  EXPECT_EQ(nullptr, other.data);
}


// x[i]: the leaf of the array at the bound value of the index (from 1).
class TestElem : public QorEvalIntExprI {
  QOR_RTTI_DECL(TestElem, QorEvalIntExprI)
 public:
  TestElem(QorAdvModelEvaluatorI* ev, QorEvalIntExprI* i, std::vector<TestIntLeaf*> xs)
      : QorEvalIntExprI(ev, nullptr), i(i), xs(std::move(xs)) {}
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* v) const override { v->visit(this); }
  TestIntLeaf* at() { return xs[i->getMin() - 1]; }
  void computeRange() override {
    ++computed;
    min = at()->min;
    max = at()->max;
  }
  void setRangeInternal(long lo, long hi) override {
    at()->setRange(lo, hi);
    min = lo;
    max = hi;
  }
  QorEvalIntExprI* i;
  std::vector<TestIntLeaf*> xs;
  long computed = 0;
};

class FloatElem : public QorEvalFloatExprI {
  QOR_RTTI_DECL(FloatElem, QorEvalFloatExprI)
 public:
  FloatElem(QorAdvModelEvaluatorI* ev, QorEvalIntExprI* i, std::vector<std::pair<double, double>> xs)
      : QorEvalFloatExprI(ev, nullptr, 0, 0), i(i), xs(std::move(xs)) {}
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* v) const override { v->visit(this); }
  void computeRange() override {
    lb = xs[i->getMin() - 1].first;
    ub = xs[i->getMin() - 1].second;
  }
  void setRangeInternal(double lo, double hi) override {
    xs[i->getMin() - 1] = {lo, hi};
    lb = lo;
    ub = hi;
  }
  QorEvalIntExprI* i;
  std::vector<std::pair<double, double>> xs;
};

constexpr long M = QorEvalIntInf;

TEST_F(Homomorphism, IntegerAggregateRangesByKind) {
  struct Case {
    long kind;
    long lo, hi;  // of the range the index runs over
    long min, max;
  };
  for (Case c : {Case{0, 1, 3, 6, 6}, Case{1, 1, 3, 6, 6}, Case{2, 1, 3, 1, 1}, Case{3, 1, 3, 3, 3},
                 Case{1, -2, 2, 0, 0}, Case{0, 3, 1, 0, 0}, Case{1, 3, 1, 1, 1}, Case{2, 3, 1, M, M},
                 Case{3, 3, 1, -M, -M}}) {
    SCOPED_TRACE(std::to_string(c.kind) + " over " + std::to_string(c.lo) + ".." + std::to_string(c.hi));
    auto* i = index("i");
    auto* agg = make<QorEvalIntAggregateExprI>(comp({gen(i, range(c.lo, c.hi))}), i, nullptr, c.kind);
    EXPECT_EQ(c.min, agg->getMin());
    EXPECT_EQ(c.max, agg->getMax());
    EXPECT_EQ(-1, ev->indexStack.getTop());
  }
}

TEST_F(Homomorphism, NestedGeneratorsWithFilterInASum) {
  // sum(i in 1..3, j in {10, 20} : j > i + 17) i + j  =  (1 + 20) + (2 + 20)
  auto* i = index("i");
  auto* j = index("j");
  auto* gj = gen(j, set({10, 20}));
  gj->addFilter(greater(j, make<TestIntSum>(i, make<QorEvalIntConstI>(nullptr, 17L))));
  auto* agg = make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 3)), gj}), make<TestIntSum>(i, j), nullptr, 0L);
  EXPECT_EQ(43, agg->getMin());
  EXPECT_EQ(43, agg->getMax());
}

TEST_F(Homomorphism, SumNarrowingSplitsTheSlackOverTheTerms) {
  struct Case {
    long lo, hi, termLo, termHi;
  };
  for (Case c : {Case{0, 5, 0, 5}, Case{0, 15, 0, 10}, Case{15, 20, 5, 10}}) {
    auto* i = index("i");
    std::vector<TestIntLeaf*> xs{leaf(0, 10), leaf(0, 10)};
    auto* agg = make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 2))}), make<TestElem>(i, xs), nullptr, 0L);
    EXPECT_EQ(0, agg->getMin());
    EXPECT_EQ(20, agg->getMax());
    agg->setRangeInternal(c.lo, c.hi);
    for (TestIntLeaf* x : xs) {
      EXPECT_EQ(c.termLo, x->min);
      EXPECT_EQ(c.termHi, x->max);
    }
  }
  // Minimum at least 4 and maximum at most 6 reach every term.
  auto* i = index("i");
  std::vector<TestIntLeaf*> xs{leaf(0, 10), leaf(2, 8)};
  make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 2))}), make<TestElem>(i, xs), nullptr, 2L)
      ->setRangeInternal(4, 10);
  EXPECT_EQ(4, xs[0]->min);
  EXPECT_EQ(4, xs[1]->min);
  make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 2))}), make<TestElem>(i, xs), nullptr, 3L)
      ->setRangeInternal(0, 6);
  EXPECT_EQ(6, xs[0]->max);
  EXPECT_EQ(6, xs[1]->max);
  auto* other = make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 2))}), make<TestElem>(i, xs), nullptr, 7L);
  EXPECT_THROW(other->setRangeInternal(0, 1), QorInvalidExpression);
}

TEST_F(Homomorphism, MinimumAndProductStopEarly) {
  auto* i = index("i");
  std::vector<TestIntLeaf*> xs{leaf(3, 4), leaf(-M, -M), leaf(1, 1), leaf(0, 0), leaf(5, 5)};
  auto* e1 = make<TestElem>(i, xs);
  auto* mn = make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 5))}), e1, nullptr, 2L);
  EXPECT_EQ(-M, mn->getMin());
  EXPECT_EQ(-M, mn->getMax());
  EXPECT_EQ(2, e1->computed);
  auto* e2 = make<TestElem>(i, xs);
  auto* pr = make<QorEvalIntAggregateExprI>(comp({gen(i, range(3, 5))}), e2, nullptr, 1L);
  EXPECT_EQ(0, pr->getMin());
  EXPECT_EQ(0, pr->getMax());
  EXPECT_EQ(2, e2->computed);
}

TEST_F(Homomorphism, SumOverflowAndNestedAggregatesAreErrors) {
  auto* i = index("i");
  std::vector<TestIntLeaf*> xs{leaf(0, M), leaf(0, M)};
  auto* agg = make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 2))}), make<TestElem>(i, xs), nullptr, 0L);
  EXPECT_THROW(agg->computeRange(), QorAdvModelEvaluator::Overflow);
  EXPECT_EQ(-1, ev->indexStack.getTop());
  AcceptAll handler;
  QorHomomorphismErrorHandlerI::current = &handler;
  try {
    agg->computeRange();
    ADD_FAILURE() << "no error";
  } catch (const QorInvalidExpression& e) {
    EXPECT_EQ(QorInvalidOther, e.getType());
  }
  EXPECT_EQ(1, agg->engine.failed);
  QorHomomorphismErrorHandlerI::current = nullptr;

  auto* ok = make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 2))}), i, nullptr, 0L);
  ev->queue->depth = 1;
  try {
    ok->computeRange();
    ADD_FAILURE() << "no error";
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ("Cannot use nested aggregate expressions.", e.getMessage());
  }
  ev->queue->depth = 0;
}

TEST_F(Homomorphism, FloatAggregates) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    long kind;
    long hi;
    double lb, ub;
  };
  for (Case c : {Case{0, 2, 1.5, 4.0}, Case{2, 2, 0.5, 1.0}, Case{3, 2, 1.0, 3.0}, Case{1, 2, 0.5, 3.0},
                 Case{0, 0, 0.0, 0.0}, Case{1, 0, 1.0, 1.0}, Case{2, 0, inf, inf}, Case{3, 0, -inf, -inf}}) {
    SCOPED_TRACE(c.kind);
    auto* i = index("i");
    auto* body = make<FloatElem>(i, std::vector<std::pair<double, double>>{{1.0, 3.0}, {0.5, 1.0}});
    auto* agg = make<QorEvalNumAggregateExprI>(comp({gen(i, range(1, c.hi))}), body, nullptr, c.kind);
    EXPECT_EQ(c.lb, agg->getLB());
    EXPECT_EQ(c.ub, agg->getUB());
  }
  auto* i = index("i");
  auto* body = make<FloatElem>(i, std::vector<std::pair<double, double>>{{0.0, 10.0}, {0.0, 10.0}});
  auto* sum = make<QorEvalNumAggregateExprI>(comp({gen(i, range(1, 2))}), body, nullptr, 0L);
  sum->getLB();
  sum->setRangeInternal(0.0, 5.0);
  EXPECT_EQ(5.0, body->xs[0].second);
  EXPECT_EQ(5.0, body->xs[1].second);
  EXPECT_THROW(make<QorEvalNumAggregateExprI>(comp({}), body, nullptr, 4L), QorWrongUsage);
}

TEST_F(Homomorphism, ForallRange) {
  // forall(i in r) x[i] <= 5
  struct Case {
    long hi;
    std::vector<std::pair<long, long>> xs;
    long min, max;
  };
  for (const Case& c : {Case{0, {{9, 9}}, 1, 1}, Case{2, {{0, 3}, {5, 5}}, 1, 1}, Case{2, {{0, 3}, {4, 6}}, 0, 0},
                        Case{2, {{7, 9}, {0, 1}}, 0, 0}}) {
    auto* i = index("i");
    std::vector<TestIntLeaf*> xs;
    for (auto [lo, hi] : c.xs) xs.push_back(leaf(lo, hi));
    auto* body = atMost(make<TestElem>(i, xs), 5);
    auto* fa = make<QorEvalForallI>(comp({gen(i, range(1, c.hi))}), body, nullptr);
    EXPECT_EQ(c.min, fa->getMin());
    EXPECT_EQ(c.max, fa->getMax());
    EXPECT_EQ(1, fa->notifyInhibited);
    EXPECT_EQ(-1, ev->indexStack.getTop());
    // The body is posted once, on the first range computation.
    auto* x = static_cast<TestIntLe*>(body)->x;
    EXPECT_TRUE(x->isObservedBy(body));
    long observers = x->getObserverCount();
    fa->computeRange();
    EXPECT_EQ(observers, x->getObserverCount());
  }
  ev->postingFilters = 1;
  auto* i = index("i");
  auto* fa = make<QorEvalForallI>(comp({gen(i, range(1, 2))}), atMost(i, 5), nullptr);
  EXPECT_THROW(fa->post(), QorWrongUsage);
  ev->postingFilters = 0;
}

TEST_F(Homomorphism, NestedAggregatesOfTheSameKindMergeIntoOneComprehension) {
  auto* i = index("i");
  auto* j = index("j");
  auto* k = index("k");
  auto* gi = gen(i, range(1, 2));
  auto* gj = gen(j, range(1, 3));
  gj->addFilter(greater(j, i));
  // sum(i in 1..2) sum(j in 1..3 : j > i) i + j = 3 + 4 + 5
  auto* inner = make<QorEvalIntAggregateExprI>(comp({gj}), make<TestIntSum>(i, j), nullptr, 0L);
  auto* outer = make<QorEvalIntAggregateExprI>(comp({gi}), inner, nullptr, 0L);
  outer->mergeNested();
  ASSERT_EQ(2, outer->engine.comprehensionNode->getGeneratorCount());
  EXPECT_EQ(gi, outer->engine.comprehensionNode->generators[0]);
  EXPECT_EQ(gj, outer->engine.comprehensionNode->generators[1]);
  EXPECT_EQ(12, outer->getMin());
  EXPECT_EQ(12, outer->getMax());

  // Three levels merge in one call.
  auto* s3 = make<QorEvalIntAggregateExprI>(comp({gen(k, range(1, 2))}), k, nullptr, 0L);
  auto* s2 = make<QorEvalIntAggregateExprI>(comp({gen(j, range(1, 2))}), s3, nullptr, 0L);
  auto* s1 = make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 2))}), s2, nullptr, 0L);
  s1->mergeNested();
  EXPECT_EQ(3, s1->engine.comprehensionNode->getGeneratorCount());
  EXPECT_EQ(12, s1->getMax());

  // sum(i in 1..2) max(j in 1..3) i + j = 4 + 5: not merged.
  auto* mx = make<QorEvalIntAggregateExprI>(comp({gen(j, range(1, 3))}), make<TestIntSum>(i, j), nullptr, 3L);
  auto* sm = make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 2))}), mx, nullptr, 0L);
  sm->mergeNested();
  EXPECT_EQ(1, sm->engine.comprehensionNode->getGeneratorCount());
  EXPECT_EQ(9, sm->getMin());
}

TEST_F(Homomorphism, NestedForallMergesOneLevel) {
  auto* i = index("i");
  auto* j = index("j");
  std::vector<TestIntLeaf*> xs{leaf(0, 1), leaf(0, 9)};
  auto* gj = gen(j, range(1, 2));
  gj->addFilter(greater(i, j));
  // forall(i in 1..2) forall(j in 1..2 : i > j) x[i] <= 5: only x[2] is tested.
  auto* body = atMost(make<TestElem>(i, xs), 5);
  auto* inner = make<QorEvalForallI>(comp({gj}), body, nullptr);
  auto* outer = make<QorEvalForallI>(comp({gen(i, range(1, 2))}), inner, nullptr);
  outer->mergeNested();
  EXPECT_EQ(2, outer->engine.comprehensionNode->getGeneratorCount());
  EXPECT_EQ(body, outer->bodyNode);
  EXPECT_EQ(0, outer->getMax());
  xs[1]->setRangeInternal(0, 5);
  outer->stamp = 0;
  EXPECT_EQ(1, outer->getMin());
}

TEST_F(Homomorphism, GroundExpressionsOfIntegerAggregates) {
  struct Case {
    long kind;
    long hi;
    long value;
  };
  // Bodies 2 and 3.
  for (Case c : {Case{0, 2, 5}, Case{1, 2, 6}, Case{2, 2, 2}, Case{3, 2, 3}, Case{0, 0, 0}, Case{1, 0, 1},
                 Case{2, 0, M}, Case{3, 0, -M}}) {
    SCOPED_TRACE(c.kind);
    auto* i = index("i");
    std::vector<TestIntLeaf*> xs{leaf(2, 2), leaf(3, 3)};
    auto* agg = make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, c.hi))}), make<TestElem>(i, xs), nullptr, c.kind);
    ASSERT_TRUE(agg->hasSubstitutionExpr(1));
    QorIntExprI* e = agg->getSubstitutionAsIntExpr();
    ASSERT_NE(e, nullptr);
    if (c.kind < 2 || c.hi == 0) {
      EXPECT_EQ(c.value, QorIntExprArg(e).getNumConstant());
    } else {
      std::ostringstream text;
      e->display(text);
      // The two terms under one minimum or maximum, in enumeration order.
      EXPECT_EQ(0u, text.str().find(c.kind == 2 ? "min(2" : "max(2")) << text.str();
      EXPECT_NE(std::string::npos, text.str().find("3")) << text.str();
    }
    EXPECT_EQ(-1, ev->indexStack.getTop());
  }
  // A body with neither a value nor a ground expression.
  auto* i = index("i");
  std::vector<TestIntLeaf*> xs{leaf(0, 2)};
  auto* agg = make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 1))}), make<TestElem>(i, xs), nullptr, 0L);
  try {
    agg->getSubstitutionAsIntExpr();
    ADD_FAILURE() << "no error";
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ("Cannot handle this aggregate expression.", e.getMessage());
  }
  // A product of a decision variable cannot be grounded; a sum can.
  QorNumVar v(env, 0, 10, QORINT);
  auto* var = make<QorEvalIntVarI>(v.getImpl());
  auto* prod = make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 2))}), var, nullptr, 1L);
  EXPECT_THROW(prod->getSubstitutionAsIntExpr(), QorWrongUsage);
  auto* sum = make<QorEvalIntAggregateExprI>(comp({gen(i, range(1, 2))}), var, nullptr, 0L);
  EXPECT_NE(nullptr, sum->getSubstitutionAsIntExpr());
}

TEST_F(Homomorphism, GroundExpressionsOfFloatAggregates) {
  struct Case {
    long kind;
    long hi;
    double value;
  };
  for (Case c : {Case{0, 2, 4.0}, Case{1, 2, 3.75}, Case{0, 0, 0.0}, Case{1, 0, 1.0}}) {
    SCOPED_TRACE(c.kind);
    auto* i = index("i");
    auto* body = make<FloatElem>(i, std::vector<std::pair<double, double>>{{1.5, 1.5}, {2.5, 2.5}});
    auto* agg = make<QorEvalNumAggregateExprI>(comp({gen(i, range(1, c.hi))}), body, nullptr, c.kind);
    QorNumExprI* e = agg->getSubstitutionAsNumExpr();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(c.value, QorNumExprArg(e).getNumConstant());
  }
  auto* i = index("i");
  auto* open = make<FloatElem>(i, std::vector<std::pair<double, double>>{{0.0, 1.0}});
  auto* agg = make<QorEvalNumAggregateExprI>(comp({gen(i, range(1, 1))}), open, nullptr, 3L);
  EXPECT_THROW(agg->getSubstitutionAsNumExpr(), QorWrongUsage);
}

// Runs an inner engine from each outer instantiation.
class NestedOp : public QorEvalHomomorphismOperatorI {
 public:
  NestedOp(QorAlgorithmI* alg, QorEvalHomomorphismI* inner, RecordOp* record)
      : QorEvalHomomorphismOperatorI(alg), inner(inner), record(record) {}
  void apply(void*, const QorExtractableI*, const QorExtractableI*) override {
    levels.push_back(inner->getEvaluator()->stateLevel);
    EXPECT_TRUE(inner->execute(record, 1, 0));
    levels.push_back(inner->getEvaluator()->stateLevel);
  }
  QorEvalHomomorphismI* inner;
  RecordOp* record;
  std::vector<long> levels;
};

TEST_F(Homomorphism, NestedRunsSeeTheOuterIndexes) {
  auto* i = index("i");
  auto* j = index("j");
  auto* gj = gen(j, set({5, 1, 6}));
  gj->addFilter(greater(j, i));
  auto* inner = make<QorEvalHomomorphismI>(comp({gj}));
  auto* outer = make<QorEvalHomomorphismI>(comp({gen(i, range(1, 2))}));
  RecordOp record(ev, {i, j});
  NestedOp op(ev, inner, &record);
  EXPECT_TRUE(outer->execute(&op, 1, 0));
  EXPECT_EQ((std::vector<Tuple>{{1, 5}, {1, 6}, {2, 5}, {2, 6}}), record.seen);
  EXPECT_EQ((std::vector<long>{1, 1, 1, 1}), op.levels);
  EXPECT_EQ(0, ev->stateLevel);
  EXPECT_EQ(-1, ev->indexStack.getTop());
}

}  // namespace
