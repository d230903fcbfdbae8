// Trail, queue, entry points, comprehension states and index stacks.
#include <vector>

#include "language/tuples/comprehension.h"
#include "modelling/objects/model.h"

#include "tests/language/evaluator/eval_fixture.h"

namespace {

// Records its position in a shared log when processed.
class OrderPushable : public QorEvalPushable {
 public:
  OrderPushable(QorEvalQueue* q, long id, std::vector<long>* log) : QorEvalPushable(q, nullptr), id(id), log(log) {}
  void restore() override { state = 1; }
  void process(long) override {
    state = 2;
    log->push_back(id);
    state = 1;
  }
  long id;
  std::vector<long>* log;
};

TEST_F(EvalTest, TrailRecordsOnlyWhileActive) {
  long word = 1;
  ev->save(&word, word);
  word = 2;
  EXPECT_EQ(ev->trail->count, 0);
  ev->trail->restore(0, 0);
  EXPECT_EQ(word, 2);
}

TEST_F(EvalTest, TrailUndoesAcrossBucketsNewestFirst) {
  std::vector<long> words(70, 0);
  ev->activateTrail();
  for (long i = 0; i < 70; ++i) {
    ev->save(&words[i], words[i]);
    words[i] = i + 100;
  }
  EXPECT_EQ(ev->trail->top, 2);
  EXPECT_EQ(ev->trail->count, 6);
  ev->trail->restore(0, 5);
  for (long i = 0; i < 5; ++i) EXPECT_EQ(words[i], i + 100);
  for (long i = 5; i < 70; ++i) EXPECT_EQ(words[i], 0) << i;
  EXPECT_EQ(ev->trail->top, 0);
  EXPECT_EQ(ev->trail->count, 5);
  // The same word saved twice comes back to its oldest value.
  long w = 1;
  ev->save(&w, w);
  w = 2;
  ev->save(&w, w);
  w = 3;
  ev->trail->restore(0, 5);
  EXPECT_EQ(w, 1);
}

TEST_F(EvalTest, TrailGrowsItsSlotArrayAndKeepsBuckets) {
  std::vector<long> words(32 * 5, 0);
  ev->activateTrail();
  QorEvalTrail::Bucket* first = ev->trail->buckets[0];
  for (size_t i = 0; i < words.size(); ++i) {
    ev->save(&words[i], 0);
    words[i] = 1;
  }
  EXPECT_EQ(ev->trail->bucketCapacity, 8);
  EXPECT_EQ(ev->trail->buckets[0], first);
  ev->trail->restore(0, 0);
  for (long v : words) EXPECT_EQ(v, 0);
  // A restored trail reuses its buckets.
  QorEvalTrail::Bucket* second = ev->trail->buckets[1];
  for (size_t i = 0; i < 40; ++i) ev->save(&words[i], 0);
  EXPECT_EQ(ev->trail->buckets[1], second);
  ev->trail->clear();
  EXPECT_EQ(ev->trail->active, 0);
  EXPECT_EQ(ev->trail->count, 0);
}

TEST_F(EvalTest, QueueKeepsPushOrderAcrossBlocks) {
  std::vector<long> log;
  std::vector<OrderPushable*> entries;
  for (long i = 0; i < 150; ++i) entries.push_back(QorEvalNew<OrderPushable>(ev->workAllocator, ev->queue, i, &log));
  ++ev->queue->depth;  // hold processing
  QorEvalList* firstBlock = ev->queue->lastList;
  for (long i = 0; i < 63; ++i) entries[i]->push();
  EXPECT_EQ(ev->queue->lastList, firstBlock);  // 63 pending fill the first block
  for (long i = 63; i < 150; ++i) entries[i]->push();
  EXPECT_NE(ev->queue->lastList, firstBlock);
  EXPECT_EQ(ev->queue->lastList->previous->previous, firstBlock);
  for (auto* p : entries) EXPECT_EQ(p->state, 0);
  --ev->queue->depth;
  ev->queue->process(0);
  ASSERT_EQ(log.size(), 150u);
  for (long i = 0; i < 150; ++i) EXPECT_EQ(log[i], i);
  EXPECT_TRUE(ev->queue->isEmpty());
  // The grown ring serves again without new blocks.
  QorEvalList* last = ev->queue->lastList;
  log.clear();
  ++ev->queue->depth;
  for (auto* p : entries) p->push();
  --ev->queue->depth;
  ev->queue->process(0);
  EXPECT_EQ(log.size(), 150u);
  EXPECT_EQ(ev->queue->lastList, last);
}

TEST_F(EvalTest, QueueRestoreDropsPendingEntries) {
  std::vector<long> log;
  auto* a = QorEvalNew<OrderPushable>(ev->workAllocator, ev->queue, 1, &log);
  auto* b = QorEvalNew<OrderPushable>(ev->workAllocator, ev->queue, 2, &log);
  ++ev->queue->depth;
  a->push();
  b->push();
  a->push();  // already queued
  ev->queue->restore();
  EXPECT_TRUE(ev->queue->isEmpty());
  EXPECT_EQ(ev->queue->depth, 0);
  EXPECT_EQ(a->state, 1);
  EXPECT_EQ(b->state, 1);
  EXPECT_TRUE(log.empty());
}

// Posted constraints: a chain x <= y, y <= z queued in notification order.
TEST_F(EvalTest, PostedConstraintsPropagateThroughTheQueue) {
  std::vector<std::string> log;
  TestIntLeaf* x = leaf(0, 10);
  TestIntLeaf* y = leaf(0, 10);
  TestIntLeaf* z = leaf(0, 10);
  auto* c1 = make<TestIntLe>(x, y, "x<=y", &log);
  auto* c2 = make<TestIntLe>(y, z, "y<=z", &log);
  auto* model = make<QorEvalModelI>(nullptr);
  model->add(c1);
  model->add(c2);
  ASSERT_TRUE(ev->solveModel(model));
  EXPECT_EQ(ev->getStatus(), QorAlgorithm::Feasible);
  log.clear();
  ASSERT_TRUE(ev->propagateBounds(x, 6, 10));
  EXPECT_EQ(y->min, 6);
  EXPECT_EQ(z->min, 6);
  // x's change queues c1; c1 narrows y, which requests c1 again while it runs
  // and queues c2; c2 narrows z and is requested again in turn.
  EXPECT_EQ(log, (std::vector<std::string>{"x<=y", "y<=z", "x<=y", "y<=z"}));
  EXPECT_TRUE(ev->queue->isEmpty());
  log.clear();
  EXPECT_FALSE(ev->propagateBounds(z, 0, 3));
  EXPECT_EQ(ev->getStatus(), QorAlgorithm::Infeasible);
  EXPECT_TRUE(ev->queue->isEmpty());
  EXPECT_EQ(c1->pushable->state, 1);
  EXPECT_EQ(c2->pushable->state, 1);
  EXPECT_EQ(ev->jumpArmed, 0);
}

TEST_F(EvalTest, ConstraintNarrowedTwiceWhileQueuedRunsOnce) {
  std::vector<std::string> log;
  TestIntLeaf* x = leaf(0, 10);
  TestIntLeaf* y = leaf(0, 10);
  auto* c = make<TestIntLe>(x, y, "c", &log);
  c->post();
  c->posted = 1;
  ++ev->queue->depth;
  x->setMin(1);
  x->setMin(2);
  --ev->queue->depth;
  ev->queue->process(0);
  // Queued once; its own narrowing of y then requests it again while running.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(c->pushable->state, 1);
}

TEST_F(EvalTest, InhibitedOrUnpostedConstraintsAreNotQueued) {
  std::vector<std::string> log;
  TestIntLeaf* x = leaf(0, 10);
  TestIntLeaf* y = leaf(0, 10);
  auto* c = make<TestIntLe>(x, y, "c", &log);
  c->post();
  x->setMin(1);
  EXPECT_TRUE(log.empty());
  c->posted = 1;
  c->notifyInhibited = 1;
  x->setMin(2);
  EXPECT_TRUE(log.empty());
  c->notifyInhibited = 0;
  x->setMin(3);
  EXPECT_EQ(log.size(), 2u);
}

// Overflows in the sum over two huge leaves.
TEST_F(EvalTest, OverflowStatusesOfTheEntryPoints) {
  std::vector<std::string> log;
  TestIntLeaf* big = leaf(0, QorEvalIntInf);
  TestIntSum* sum = make<TestIntSum>(big, leaf(1, 1));
  TestIntLeaf* bound = leaf(0, 5);
  auto* c = make<TestIntLe>(sum, bound, "sum<=b", &log);
  EXPECT_FALSE(ev->propagate(c));
  EXPECT_EQ(ev->getStatus(), QorAlgorithm::Error);
  EXPECT_EQ(ev->overflowSeen, 1);
  EXPECT_EQ(ev->jumpArmed, 0);

  // In check mode a queued constraint's overflow is only noted.
  class IdxNode : public TestIntLeaf {
   public:
    using TestIntLeaf::TestIntLeaf;
    void substituteTo(long v) override { setRange(v, v); }
  };
  auto* index = QorEvalNew<IdxNode>(ev->nodeAllocator, ev, 0L, 100L);
  auto* c3 = make<TestIntLe>(make<TestIntSum>(index, big), bound, "filter2", &log);
  c3->post();
  c3->posted = 1;
  log.clear();
  EXPECT_TRUE(ev->check(index, 3L));
  EXPECT_EQ(log, (std::vector<std::string>{"filter2"}));
  EXPECT_EQ(ev->overflowSeen, 1);
  EXPECT_EQ(ev->getStatus(), QorAlgorithm::Error);
  EXPECT_EQ(c3->pushable->state, 1);
  EXPECT_TRUE(ev->queue->isEmpty());
  EXPECT_EQ(ev->jumpArmed, 0);
}

TEST_F(EvalTest, CheckRejectsAValueThatEmptiesAFilter) {
  class IdxNode : public TestIntLeaf {
   public:
    using TestIntLeaf::TestIntLeaf;
    void substituteTo(long v) override { setRange(v, v); }
  };
  std::vector<std::string> log;
  auto* index = QorEvalNew<IdxNode>(ev->nodeAllocator, ev, 0L, 10L);
  TestIntLeaf* limit = leaf(0, 4);
  auto* filter = make<TestIntLe>(index, limit, "i<=limit", &log);
  filter->post();
  filter->posted = 1;
  EXPECT_FALSE(ev->check(index, 7L));
  EXPECT_EQ(ev->getStatus(), QorAlgorithm::Infeasible);
  EXPECT_TRUE(ev->queue->isEmpty());
  EXPECT_EQ(filter->pushable->state, 1);
  // A failure outside any entry point after that is unarmed again.
  EXPECT_THROW(limit->setMin(50), QorFailureJump);
}

TEST_F(EvalTest, EntryPointsRestoreTheQueueOnErrors) {
  class Raising : public TestIntLe {
   public:
    using TestIntLe::TestIntLe;
    void propagate() override { propagateIncorrectExpression(QorInvalidDivByZero, nullptr, QorKalObject(1L), QorKalObject(0L)); }
  };
  auto* c = QorEvalNew<Raising>(ev->nodeAllocator, ev, leaf(0, 1), leaf(0, 1), std::string("r"), nullptr, false);
  EXPECT_THROW(ev->propagate(c), QorInvalidExpression);
  EXPECT_EQ(ev->getStatus(), QorAlgorithm::Error);
  EXPECT_EQ(ev->jumpArmed, 0);
  EXPECT_EQ(ev->queue->depth, 0);
}

TEST_F(EvalTest, SolveWithoutModelThrows) {
  try {
    ev->solve();
    FAIL();
  } catch (const QorAlgorithm::Exception& e) {
    EXPECT_STREQ(e.getMessage(), "QorAdvModelEvaluatorI::solve : no loaded model.");
  }
  try {
    ev->solveModel(nullptr);
    FAIL();
  } catch (const QorAlgorithm::Exception& e) {
    EXPECT_STREQ(e.getMessage(), "QorAdvModelEvaluatorI::solve : no loaded model.");
  }
}

TEST_F(EvalTest, SolveRunsTheLoadedModelsNode) {
  std::vector<std::string> log;
  auto* model = new (env.getImpl()) QorModelI(env.getImpl());
  ev->load(model);
  TestIntLeaf* x = leaf(0, 10);
  TestIntLeaf* y = leaf(-5, -1);
  auto* node = make<QorEvalModelI>(nullptr);
  node->add(make<TestIntLe>(x, y, "x<=y", &log));
  ev->modelNode = node;
  EXPECT_EQ(ev->solve(), 0);  // x <= y cannot hold
  EXPECT_EQ(ev->getStatus(), QorAlgorithm::Infeasible);
  EXPECT_EQ(ev->jumpArmed, 0);
  // Loading again clears the nodes, and the recorded node with them.
  ev->load(model);
  EXPECT_EQ(ev->modelNode, nullptr);
}

TEST_F(EvalTest, StatesUndoObserversPostedByFilters) {
  std::vector<std::string> log;
  auto* mi = new (env.getImpl()) QorIntIndexI(env.getImpl(), "i");
  auto* mj = new (env.getImpl()) QorIntIndexI(env.getImpl(), "j");
  auto* i = make<QorEvalIntIndexI>(mi);
  auto* j = make<QorEvalIntIndexI>(mj);
  void* key2 = mj;
  auto* g1 = make<TestGenerator>(mi, i, 1L, 5L);
  auto* g2 = make<TestGenerator>(mj, j, 2L, 6L);
  EXPECT_EQ(i->getMin(), -QorEvalIntInf);
  g2->testFilters.push_back(make<TestIntLe>(i, j, "i<=j", &log));
  QorEvalGeneratorI* gens[] = {g1, g2};
  auto* comp = make<QorEvalComprehensionI>(nullptr, gens, 2L);
  EXPECT_TRUE(ev->isInTopState());
  unsigned long stampBefore = ev->currentStamp;
  QorEvalState s = ev->pushState(comp);
  EXPECT_FALSE(ev->isInTopState());
  EXPECT_EQ(ev->currentStamp, stampBefore + 1);
  EXPECT_EQ(ev->stateLevel, 2);
  EXPECT_EQ(ev->indexStack.findGeneratorByKey(reinterpret_cast<long>(key2)), g2);
  // An index bound by a generator on the stack takes its range from it.
  EXPECT_EQ(j->getMin(), 2);
  EXPECT_EQ(j->getMax(), 6);
  i->substituteTo(3L);
  EXPECT_EQ(i->getSubstitution(), 3);
  EXPECT_EQ(i->getObserverCount(), 1);
  EXPECT_EQ(ev->trail->active, 0);
  EXPECT_EQ(ev->postingFilters, 0);
  // A nested state re-stamps the generators already on the stack.
  QorEvalGeneratorI* inner[] = {};
  QorEvalComprehensionI* empty = make<QorEvalComprehensionI>(nullptr, inner, 0L);
  QorEvalState s2 = ev->pushState(empty);
  EXPECT_EQ(g1->stamped, 1);
  EXPECT_EQ(g2->stamped, 1);
  ev->restoreState(s2);
  EXPECT_EQ(ev->stateLevel, 2);
  ev->restoreState(s);
  EXPECT_TRUE(ev->isInTopState());
  EXPECT_EQ(ev->indexStack.getTop(), -1);
  EXPECT_EQ(i->getObserverCount(), 0);
  EXPECT_EQ(j->getObserverCount(), 0);
}

TEST_F(EvalTest, UpdateStampsUpToGeneratorStopsBeforeIt) {
  int k1, k2, k3;
  auto* g1 = make<TestGenerator>(&k1, nullptr, 0L, 0L);
  auto* g2 = make<TestGenerator>(&k2, nullptr, 0L, 0L);
  auto* g3 = make<TestGenerator>(&k3, nullptr, 0L, 0L);
  QorEvalGeneratorI* gens[] = {g1, g2, g3};
  auto* comp = make<QorEvalComprehensionI>(nullptr, gens, 3L);
  QorEvalState s = ev->pushState(comp);
  unsigned long before = ev->currentStamp;
  ev->updateStampsUpToGenerator(g2);
  EXPECT_EQ(ev->currentStamp, before + 1);
  EXPECT_EQ(g1->stamped, 1);
  EXPECT_EQ(g2->stamped, 0);
  EXPECT_EQ(g3->stamped, 0);
  ev->restoreState(s);
}

TEST_F(EvalTest, RestartUndoesTheWholeTrail) {
  long w = 5;
  ev->activateTrail();
  ev->save(&w, w);
  w = 6;
  ev->inhibitTrail();
  ev->status = 1;
  unsigned long before = ev->currentStamp;
  ev->restart();
  EXPECT_EQ(w, 5);
  EXPECT_EQ(ev->status, 0);
  EXPECT_EQ(ev->currentStamp, before + 1);
}

TEST_F(EvalTest, IndexStacksSearchFromTheTopAndGrow) {
  QorEvaluatorIndexStack& st = ev->indexStack;
  EXPECT_EQ(st.getLevel(7), -1);
  EXPECT_EQ(st.findGeneratorByKey(7), nullptr);
  std::vector<TestGenerator*> gens;
  for (long i = 0; i < 9; ++i) {
    gens.push_back(make<TestGenerator>(nullptr, nullptr, 0L, 0L));
    st.push(i == 8 ? 3 : i, gens.back());
  }
  EXPECT_EQ(st.getCapacity(), 16);
  EXPECT_EQ(st.getLevel(3), 8);
  EXPECT_EQ(st.findGeneratorByKey(3), gens[8]);
  for (long i = 0; i < 8; ++i) EXPECT_EQ(st.getEntry(i).generator, gens[i]);
  st.updateStamps(ev->currentStamp);
  for (auto* g : gens) EXPECT_EQ(g->stamped, 1);

  QorNormalizerIndexStack ns(ev, 8);
  QorEvalExprCell cell(nullptr, nullptr);
  ns.push(1, gens[0], &cell);
  ns.push(1, gens[1], nullptr);
  EXPECT_EQ(ns.getLevel(1), 1);
  EXPECT_EQ(ns.getFilters(0), &cell);
  EXPECT_EQ(ns.getLevel(2), -1);
}

}  // namespace

namespace {

TEST_F(EvalTest, PatternStackBuildsColumnPaths) {
  QorEvalPatternStack ps(ev, 8);
  EXPECT_THROW(ps.getGeneratorLevel(0), QorWrongUsage);
  auto* g = make<TestGenerator>(nullptr, nullptr, 0L, 0L);
  ps.push(10, g, 2, 0, 0, nullptr);  // the whole pattern
  ps.push(11, g, 2, 1, 3, ps.getListForSons());  // inner tuple at position 3
  ps.push(12, g, 2, 2, 1, ps.getListForSons());  // element at position 1 in it
  EXPECT_EQ(ps.getGeneratorLevel(2), 2);
  EXPECT_EQ(ps.getLevel(11), 1);
  QorEvalPathArray* path = ps.buildPathArray(2);
  ASSERT_EQ(path->size, 2);
  EXPECT_EQ(path->data[0], 3);
  EXPECT_EQ(path->data[1], 1);
  ev->releasePathArray(path);
  QorEvalPathArray* whole = ps.buildPathArray(0);
  EXPECT_EQ(whole, path);  // taken back from the pool
  EXPECT_EQ(whole->size, 0);
  ev->releasePathArray(whole);
  // Popped and pushed again at the same position: the same cells, new values.
  QorEvalAnyCell* cells = ps.getCells(2);
  ps.setTop(1);
  ps.push(13, g, 5, 2, 4, ps.getListForSons());
  EXPECT_EQ(ps.getCells(2), cells);
  EXPECT_EQ(ps.getGeneratorLevel(2), 5);
  QorEvalPathArray* again = ps.buildPathArray(2);
  EXPECT_EQ(again->data[0], 3);
  EXPECT_EQ(again->data[1], 4);
  // Clearing hands every cell back to the evaluator's pool.
  ps.clear();
  EXPECT_EQ(ps.getTop(), -1);
  EXPECT_EQ(ps.stateLevel, 0);
  EXPECT_THROW(ps.getGeneratorLevel(0), QorWrongUsage);
  long pooled = 0;
  for (QorEvalAnyCell* c = ev->freeCells; c; c = c->next) ++pooled;
  EXPECT_EQ(pooled, 12);
}

TEST_F(EvalTest, PatternStackGrowsKeepingCells) {
  QorEvalPatternStack ps(ev, 8);
  for (long i = 0; i < 9; ++i) ps.push(i, nullptr, i, 0, i, nullptr);
  EXPECT_EQ(ps.getCapacity(), 16);
  for (long i = 0; i < 9; ++i) EXPECT_EQ(ps.getGeneratorLevel(i), i);
}

}  // namespace

#include <random>

namespace {

// Random nested levels of saves against snapshots of the words.
TEST_F(EvalTest, TrailRestoresEveryNestedLevelInRandomRuns) {
  std::mt19937 rng(12345);
  std::vector<long> words(50, 0);
  ev->activateTrail();
  for (int run = 0; run < 20; ++run) {
    struct Mark {
      long top, count;
      std::vector<long> snapshot;
    };
    std::vector<Mark> marks;
    int depth = 1 + static_cast<int>(rng() % 6);
    for (int level = 0; level < depth; ++level) {
      marks.push_back({ev->trail->top, ev->trail->count, words});
      int saves = static_cast<int>(rng() % 80);
      for (int k = 0; k < saves; ++k) {
        long& w = words[rng() % words.size()];
        ev->save(&w, w);
        w = static_cast<long>(rng() % 1000);
      }
    }
    while (!marks.empty()) {
      ev->trail->restore(marks.back().top, marks.back().count);
      ASSERT_EQ(words, marks.back().snapshot) << "run " << run << " level " << marks.size();
      marks.pop_back();
    }
  }
  ev->inhibitTrail();
}

}  // namespace
