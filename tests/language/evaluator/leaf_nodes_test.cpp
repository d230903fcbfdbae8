// Leaf nodes: indexes, constants and decision variables.
#include <cmath>

#include "language/arrays/map.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/iterator.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "tests/language/evaluator/eval_fixture.h"

namespace {

class EvalLeaves : public EvalTest {
 protected:
  QorEnvI* e() const { return env.getImpl(); }
};

TEST_F(EvalLeaves, IntIndexTakesItsRangeFromItsGeneratorAndChecksItsSet) {
  auto* mi = new (e()) QorIntIndexI(e(), "i");
  auto* set = new (e()) QorIntSetI(e(), true);
  set->add(2L);
  set->add(4L);
  set->add(6L);
  QorIntCollectionGeneratorI* mg = mi->within(set);
  auto* i = make<QorEvalIntIndexI>(mi);
  EXPECT_EQ(i->indexKey, mi);
  EXPECT_FALSE(i->isGround());
  // No generator binds it: the full range.
  EXPECT_EQ(i->getMin(), -QorEvalIntInf);
  EXPECT_EQ(i->getMax(), QorEvalIntInf);
  EXPECT_THROW(i->getSubstitution(), QorIndex::NotSubstituted);

  auto* g = make<TestGenerator>(mi, i, 2L, 6L);
  g->extractable = mg;
  ev->indexStack.push(reinterpret_cast<long>(mi), g);
  ++ev->currentStamp;
  EXPECT_EQ(i->getMin(), 2);
  EXPECT_EQ(i->getMax(), 6);
  // Fixing it to a value of the set is fine; to a value outside fails.
  EXPECT_TRUE(ev->propagateBounds(i, 4, 4));
  EXPECT_EQ(i->getSubstitution(), 4);
  ++ev->currentStamp;
  EXPECT_FALSE(ev->propagateBounds(i, 5, 5));
  EXPECT_EQ(ev->getStatus(), QorAlgorithm::Infeasible);
  // A range that is not a single value is only stored.
  ++ev->currentStamp;
  EXPECT_TRUE(ev->propagateBounds(i, 3, 5));
  EXPECT_EQ(i->min, 3);
  ev->indexStack.setTop(-1);
}

TEST_F(EvalLeaves, IntIndexSubstitutionNotifiesOnlyOnChange) {
  auto* mi = new (e()) QorIntIndexI(e(), "i");
  auto* i = make<QorEvalIntIndexI>(mi);
  TestIntSum* sum = make<TestIntSum>(i, leaf(10, 10));
  i->substituteTo(3L);
  EXPECT_EQ(i->stamp, ev->currentStamp);
  EXPECT_EQ(sum->getMin(), 13);
  long computed = sum->computed;
  i->substituteTo(3L);
  EXPECT_EQ(sum->getMin(), 13);
  EXPECT_EQ(sum->computed, computed);
  i->substituteTo(5L);
  EXPECT_EQ(sum->getMax(), 15);
  EXPECT_EQ(sum->computed, computed + 1);
  // A stamp other than the current one is misuse.
  try {
    i->updateStamp(ev->currentStamp + 1);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "QorEvalIntIndexI::updateStamp");
  }
  ++ev->currentStamp;
  i->updateStamp(ev->currentStamp);
  EXPECT_EQ(i->getSubstitution(), 5);  // kept across the stamp move
}

TEST_F(EvalLeaves, FloatIndexIsOpenUnlessSubstituted) {
  auto* mx = new (e()) QorNumIndexI(e(), "x");
  auto* x = make<QorEvalNumIndexI>(mx);
  EXPECT_EQ(x->getLB(), -INFINITY);
  EXPECT_EQ(x->getUB(), INFINITY);
  EXPECT_THROW(x->getSubstitution(), QorIndex::NotSubstituted);
  x->substituteTo(2.5);
  EXPECT_EQ(x->getSubstitution(), 2.5);
  EXPECT_THROW(x->updateStamp(0UL), QorWrongUsage);
  ++ev->currentStamp;
  EXPECT_FALSE(x->isBound());
}

TEST_F(EvalLeaves, ConstantsKeepTheirValue) {
  auto* c = make<QorEvalIntConstI>(nullptr, 7L);
  auto* f = make<QorEvalFloatConstI>(nullptr, 1.5);
  c->substituteTo(9L);
  f->substituteTo(9.0);
  EXPECT_EQ(c->getMin(), 7);
  EXPECT_EQ(f->getLB(), 1.5);
  EXPECT_TRUE(c->isBound());
  EXPECT_TRUE(c->hasSubstitutionAsInt());
  EXPECT_FALSE(c->hasSubstitutionExpr(0));
  EXPECT_EQ(c->getSubstitutionAsIntExpr(), nullptr);
  EXPECT_EQ(c->getSubstitutionAsInt(), 7);
  EXPECT_TRUE(f->hasSubstitutionAsNum());
  EXPECT_EQ(f->getSubstitutionAsNum(), 1.5);
  EXPECT_TRUE(ev->propagateBounds(c, 0, 10));
  EXPECT_FALSE(ev->propagateBounds(c, 8, 10));
  EXPECT_THROW(c->updateStamp(ev->currentStamp + 1), QorWrongUsage);
  EXPECT_THROW(f->updateStamp(ev->currentStamp + 1), QorWrongUsage);
  QorEvalGeneratorI* none[] = {};
  auto* comp = make<QorEvalComprehensionI>(nullptr, none, 0L);
  EXPECT_FALSE(c->generatesDuplicates(comp));
}

TEST_F(EvalLeaves, DuplicatesFollowTheRealGenerators) {
  TestIntLeaf* x = leaf(0, 1);
  class Dummy : public TestGenerator {
   public:
    using TestGenerator::TestGenerator;
    bool isDummy() const override { return true; }
  };
  auto* d = QorEvalNew<Dummy>(ev->nodeAllocator, ev, nullptr, nullptr, 0L, 0L);
  auto* g1 = make<TestGenerator>(nullptr, nullptr, 0L, 0L);
  auto* g2 = make<TestGenerator>(nullptr, nullptr, 0L, 0L);
  QorEvalGeneratorI* onlyDummy[] = {d};
  QorEvalGeneratorI* one[] = {d, g1};
  QorEvalGeneratorI* two[] = {g1, d, g2};
  EXPECT_FALSE(x->generatesDuplicates(make<QorEvalComprehensionI>(nullptr, onlyDummy, 1L)));
  // x is not the index of the one real generator: its values may repeat.
  EXPECT_TRUE(x->generatesDuplicates(make<QorEvalComprehensionI>(nullptr, one, 2L)));
  EXPECT_TRUE(x->generatesDuplicates(make<QorEvalComprehensionI>(nullptr, two, 3L)));
}

TEST_F(EvalLeaves, VariablesStartFromTheirBoundsAndForgetNarrowing) {
  auto* iv = new (e()) QorNumVarI(e(), 0, 9, QORINT);
  auto* fv = new (e()) QorNumVarI(e(), -1.5, 2.5, QORFLOAT);
  auto* i = make<QorEvalIntVarI>(iv);
  auto* f = make<QorEvalFloatVarI>(fv);
  EXPECT_TRUE(i->isDecision());
  EXPECT_EQ(i->getMin(), 0);
  EXPECT_EQ(i->getMax(), 9);
  EXPECT_EQ(f->getLB(), -1.5);
  EXPECT_EQ(f->getUB(), 2.5);
  EXPECT_TRUE(i->hasSubstitutionExpr(0));
  EXPECT_EQ(i->getVar(), iv);
  EXPECT_EQ(i->getSubstitutionAsIntExpr(), iv);
  EXPECT_EQ(f->getSubstitutionAsNumExpr(), fv);
  EXPECT_TRUE(f->hasSubstitutionExpr(1));
  EXPECT_TRUE(ev->propagateBounds(i, 3, 20));
  EXPECT_EQ(i->getMin(), 3);
  f->setRange(0.0, 1.0);
  EXPECT_EQ(f->getUB(), 1.0);
  EXPECT_EQ(iv->getLB(), 0.0);  // the modelling variable is left alone
  ++ev->currentStamp;
  EXPECT_EQ(i->getMin(), 0);
  EXPECT_EQ(f->getUB(), 2.5);
}

TEST_F(EvalLeaves, VisitorsSeeIndexesAndOperands) {
  class Collect : public QorEvalExprVisitor {
   public:
    void visit(const QorEvalExprI* n) override { seen.push_back(n); }
    void visitIndex(const QorEvalExprI* n) override { indexes.push_back(n); }
    std::vector<const QorEvalExprI*> seen, indexes;
  };
  auto* mi = new (e()) QorIntIndexI(e(), "i");
  auto* i = make<QorEvalIntIndexI>(mi);
  auto* c = make<QorEvalIntConstI>(nullptr, 2L);
  TestIntSum* sum = make<TestIntSum>(i, c);
  Collect v;
  sum->accept(&v);
  EXPECT_EQ(v.seen, (std::vector<const QorEvalExprI*>{sum, c}));
  EXPECT_EQ(v.indexes, (std::vector<const QorEvalExprI*>{i}));
}

}  // namespace

namespace {

TEST_F(EvalLeaves, AbsoluteIndexOfIntAndFloatNodes) {
  QorIntRange r(e(), 5, 7);
  auto* map = new (e()) QorMapI(e(), 1, r.getImpl(), 8L);
  map->setType(QorObjectBase::Int);
  TestIntLeaf* i = leaf(6, 6);
  EXPECT_EQ(i->getAbsoluteIndex(map), 1);
  auto* c = make<QorEvalIntConstI>(nullptr, 7L);
  EXPECT_EQ(c->getAbsoluteIndex(map), 2);
  delete map;
}

class CountingIterator : public QorDataIterator {
 public:
  explicit CountingIterator(const QorDiscreteDataCollectionI* c) : QorDataIterator(c) {}
  bool next() override { return false; }
  void reset(bool) override { ++resets; }
  long resets = 0;
};

class SetNode : public TestIntLeaf {
 public:
  SetNode(QorAdvModelEvaluatorI* ev, QorIntCollectionI* c) : TestIntLeaf(ev, 0, 0), current(c) {}
  QorDataIterator* makeIntCollectionIterator_internal() override {
    ++made;
    void* where = evaluator->nodeAllocator->allocate(sizeof(CountingIterator));
    return new (where) CountingIterator(current);
  }
  QorIntCollectionI* getSubstitutionAsIntCollection() const override {
    if (!current) throw QorModelEvaluator::Unbound(nullptr);
    return current;
  }
  QorIntCollectionI* current;
  long made = 0;
};

TEST_F(EvalLeaves, SharedIteratorIsMadeOnceAndFollowsTheCollection) {
  TestIntLeaf* plain = leaf(0, 0);
  try {
    plain->getOrMakeSharedIntCollectionIterator();
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "QorEvalExprI::makeIntCollectionIterator : Not a int collection expression");
  }
  EXPECT_THROW(plain->getOrMakeSharedTupleCollectionIterator(), QorWrongUsage);

  QorIntRange a(e(), 1, 3), b(e(), 4, 9);
  auto* node = QorEvalNew<SetNode>(ev->nodeAllocator, ev, a.getImpl());
  ev->activateTrail();
  long trailCount = ev->trail->count;
  auto* it = static_cast<CountingIterator*>(node->getOrMakeSharedIntCollectionIterator());
  EXPECT_EQ(node->made, 1);
  EXPECT_EQ(ev->trail->count, trailCount + 1);
  ASSERT_NE(node->ownedIterators, nullptr);
  EXPECT_EQ(node->ownedIterators->iterator, it);
  node->current = b.getImpl();
  EXPECT_EQ(node->getOrMakeSharedIntCollectionIterator(), it);
  EXPECT_EQ(node->made, 1);
  EXPECT_EQ(it->getCollection(), b.getImpl());
  EXPECT_EQ(it->resets, 1);
  // An unbound collection leaves the iterator without one.
  node->current = nullptr;
  node->getOrMakeSharedIntCollectionIterator();
  EXPECT_EQ(it->getCollection(), nullptr);
  // Undoing the trail forgets the list of owned iterators.
  ev->trail->restore(0, trailCount);
  ev->inhibitTrail();
  EXPECT_EQ(node->ownedIterators, nullptr);
}

}  // namespace

namespace {

TEST_F(EvalLeaves, IndexCollectorFindsEveryIndexBelowANode) {
  auto* i = make<QorEvalIntIndexI>(new (e()) QorIntIndexI(e(), "i"));
  auto* j = make<QorEvalIntIndexI>(new (e()) QorIntIndexI(e(), "j"));
  TestIntSum* inner = make<TestIntSum>(j, make<QorEvalIntConstI>(nullptr, 1L));
  TestIntSum* top = make<TestIntSum>(i, inner);
  std::vector<const QorEvalExprI*> found;
  QorEvalIndexCollector collector(&found);
  top->accept(&collector);
  EXPECT_EQ(found, (std::vector<const QorEvalExprI*>{i, j}));
}

}  // namespace

namespace {

TEST_F(EvalLeaves, FloatIndexFixedOutsideItsSetFails) {
  auto* mx = new (e()) QorNumIndexI(e(), "x");
  auto* set = new (e()) QorNumSetI(e(), true);
  set->add(0.5);
  set->add(1.5);
  auto* x = make<QorEvalNumIndexI>(mx);
  auto* g = make<TestGenerator>(mx, nullptr, 0L, 0L);
  g->extractable = mx->within(set);
  ev->indexStack.push(reinterpret_cast<long>(mx), g);
  ++ev->currentStamp;
  // Enumerated: open, whatever the set holds.
  EXPECT_EQ(x->getLB(), -INFINITY);
  ev->jumpArmed = 1;
  x->setRange(1.5, 1.5);
  EXPECT_EQ(x->getSubstitution(), 1.5);
  ++ev->currentStamp;
  EXPECT_THROW(x->setRange(1.0, 1.0), QorEvalFailJump);
  ++ev->currentStamp;
  x->setRange(0.0, 1.0);  // not a single value: only stored
  EXPECT_EQ(x->ub, 1.0);
  ev->jumpArmed = 0;
  ev->indexStack.setTop(-1);
}

}  // namespace
