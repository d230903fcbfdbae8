// Label callback, label assertions of false instances, the model node,
// closed data iterators and the nested forall/conditional probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/arrays/map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/constraint_logic.h"
#include "language/evaluator/data_iterators.h"
#include "language/evaluator/eval_iterator.h"
#include "language/evaluator/label_callback.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {

class Labels : public QorAdvLabelCallbackI {
 public:
  using QorAdvLabelCallbackI::QorAdvLabelCallbackI;
  long main(const char* label) override {
    seen.push_back(label);
    return 0;
  }
  std::vector<std::string> seen;
};

class EvalHooks : public ::testing::Test {
 protected:
  void SetUp() override { ev = new (env.getImpl()) QorAdvModelEvaluatorI(env.getImpl()); }
  void TearDown() override {
    delete ev;
    env.end();
  }
  QorIntIndexI* index(const char* name) { return new (env.getImpl()) QorIntIndexI(env.getImpl(), name); }
  QorIntCollectionI* range(long lo, long hi) { return new (env.getImpl()) QorIntRangeI(env.getImpl(), lo, hi); }
  QorComprehensionI* comp(std::vector<QorGeneratorI*> gs) {
    return QorComprehensionI::Make(env.getImpl(), static_cast<long>(gs.size()), gs.data());
  }
  QorEnv env;
  QorAdvModelEvaluatorI* ev = nullptr;
};

QorConstraintI* ct(const QorConstraint& c) { return static_cast<QorConstraintI*>(c.getImpl()); }

TEST_F(EvalHooks, LabelCallbackFramesAndIndexArrays) {
  Labels cb(env.getImpl());
  cb.initialize(ev);
  // Outside any forall: a new empty array each time.
  QorArrayI* empty = cb.currentIndexArray();
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0, QorMapIndexArray(empty).getSize());
  QorIntIndexI* i = index("i");
  QorIntExprArg ii(i);
  QorConstraint body(ii <= 5.0);
  auto* outer = new (env.getImpl()) QorForAllI(env.getImpl(), comp({i->within(range(1, 2))}), ct(body));
  auto* inner = new (env.getImpl()) QorForAllI(env.getImpl(), comp({index("k")->within(range(1, 2))}), ct(body));
  cb.initializeForAll(outer);
  cb.initializeForAll(inner);
  EXPECT_EQ(outer, cb.getOutermostForAll());
  EXPECT_EQ(2, cb.getFrameCount());
  {
    QorAdvModelEvaluator::Iterator it(ev, comp({index("j")->within(range(4, 5))}));
    QorArrayI* first = cb.currentIndexArray();
    EXPECT_EQ(first, cb.currentIndexArray());
    EXPECT_EQ(1, QorMapIndexArray(first).getSize());
    ++it;
    QorArrayI* second = cb.currentIndexArray();
    EXPECT_EQ(1, QorMapIndexArray(second).getSize());
    EXPECT_EQ(second, cb.currentIndexArray());
  }
  cb.terminateForAll(inner);
  EXPECT_EQ(outer, cb.getOutermostForAll());
  cb.terminateForAll(outer);
  EXPECT_EQ(nullptr, cb.getOutermostForAll());
  EXPECT_EQ(nullptr, cb.getConstraint());
  EXPECT_EQ(1, cb.isMapping());
}

TEST_F(EvalHooks, FalseLabelledInstancesReport) {
  Labels cb(env.getImpl());
  QorIntVar one(env, 1, 1);
  QorIntExprArg x(one);
  QorConstraint holds(x <= 5.0);
  QorConstraint fails(x >= 3.0);
  ct(fails)->setStringProperty(QorAdvLabelCallbackI::LABEL_PROPERTY_NAME, "tooSmall");
  QorAdvModelEvaluator h(ev);
  // Without the callback property nothing is reported.
  EXPECT_EQ(0, h.evaluate(QorIntExprArg(fails.getImpl())));
  EXPECT_TRUE(cb.seen.empty());
  ev->setAnyProperty(QorAdvLabelCallbackI::CALLBACK_PROPERTY_NAME, &cb);
  EXPECT_EQ(1, h.evaluate(QorIntExprArg(holds.getImpl())));
  EXPECT_EQ(0, h.evaluate(QorIntExprArg(fails.getImpl())));
  ASSERT_EQ(1u, cb.seen.size());
  EXPECT_EQ("tooSmall", cb.seen[0]);
  EXPECT_EQ(ct(fails), cb.getConstraint());
  // A false conjunction without a label lets its labelled members report.
  QorConstraint alsoFails(x >= 2.0);
  ct(alsoFails)->setStringProperty(QorAdvLabelCallbackI::LABEL_PROPERTY_NAME, "second");
  QorConstraint both = holds && alsoFails;
  EXPECT_EQ(0, h.evaluate(QorIntExprArg(both.getImpl())));
  ASSERT_EQ(2u, cb.seen.size());
  EXPECT_EQ("second", cb.seen[1]);
  ev->removeProperty(QorAdvLabelCallbackI::CALLBACK_PROPERTY_NAME);
}

TEST_F(EvalHooks, ModelNodeAddsAndRemovesOccurrences) {
  auto* m = new (ev->nodeAllocator) QorEvalModelI(ev, nullptr);
  QorEvalExprI* a = ev->getTrue();
  QorEvalExprI* b = ev->getFalse();
  m->remove(a);
  EXPECT_EQ(0, m->getCount());
  m->add(a);
  m->add(b);
  m->add(a);
  EXPECT_EQ(3, m->getCount());
  m->remove(a);
  EXPECT_EQ(2, m->getCount());
  EXPECT_EQ(b, m->members->node);
  EXPECT_EQ(a, m->last->node);
  m->remove(a);
  m->remove(b);
  EXPECT_EQ(0, m->getCount());
  EXPECT_EQ(nullptr, m->last);
  EXPECT_EQ(nullptr, m->members);
  m->add(b);  // a freed cell is used again
  EXPECT_EQ(b, m->members->node);
  EXPECT_TRUE(m->isModel());
}

TEST_F(EvalHooks, ClosedIteratorsMirrorTheirInner) {
  QorIntRangeI r(env.getImpl(), 3, 5);
  auto* inner = static_cast<QorIntDataIterator*>(r.iterator(env.getImpl()->getGeneralAllocator()));
  inner->reset(false);
  QorEvalClosedIntIterator closed(env.getImpl()->getGeneralAllocator(), inner);
  EXPECT_FALSE(closed.isOpen());
  ASSERT_TRUE(closed.ok);
  EXPECT_EQ(3, closed.current);
  std::vector<long> seen;
  for (closed.reset(false); closed.ok; closed.next()) seen.push_back(closed.current);
  EXPECT_EQ((std::vector<long>{3, 4, 5}), seen);
  EXPECT_FALSE(closed.next());
  EXPECT_EQ(5, closed.current);
  closed.attachHomomorphism(nullptr);
  delete inner;
}

TEST_F(EvalHooks, CounterIteratorFollowsItsWindow) {
  QorEvalIntCounterIterator it(env.getImpl()->getGeneralAllocator(), 1, 10);
  std::vector<long> seen;
  for (it.reset(4, 6, false); it.ok; it.next()) seen.push_back(it.current);
  EXPECT_EQ((std::vector<long>{4, 5, 6}), seen);
  QorEvalIntCounterIterator none(env.getImpl()->getGeneralAllocator(), 5, 3);
  EXPECT_FALSE(none.ok);
}

TEST_F(EvalHooks, NestedForallInsideAConditional) {
  QorIntIndexI* i = index("i");
  QorIntIndexI* k = index("k");
  QorIntExprArg ii(i), kk(k);
  QorConstraint leaf(kk <= 3.0);
  auto* innerForall = new (env.getImpl()) QorForAllI(env.getImpl(), comp({k->within(range(1, 2))}), ct(leaf));
  auto* condition = ct(ii >= 1.0);
  auto* conditional = new (env.getImpl()) QorConditionalConstraintI(env.getImpl(), condition, innerForall, ct(leaf));
  auto* rejected = new (env.getImpl()) QorForAllI(env.getImpl(), comp({i->within(range(1, 2))}), conditional);
  EXPECT_FALSE(QorDoesNotContainNestedForallConditional(rejected));
  // The search does not descend: a forall inside an and inside the conditional passes.
  QorConstraint wrapped = QorConstraint(innerForall) && leaf;
  auto* conditional2 = new (env.getImpl()) QorConditionalConstraintI(env.getImpl(), condition, ct(wrapped), ct(leaf));
  auto* accepted = new (env.getImpl()) QorForAllI(env.getImpl(), comp({index("m")->within(range(1, 2))}), conditional2);
  EXPECT_TRUE(QorDoesNotContainNestedForallConditional(accepted));
}

}  // namespace

namespace {

TEST(EvalRtti, EveryNodeClassHasItsOwnIndexAndItsBaseChain) {
  std::vector<long> indexes{QorEvalExprI::GetTypeIndex(),         QorEvalIntExprI::GetTypeIndex(),
                            QorEvalGeneratorI::GetTypeIndex(),    QorEvalIntGeneratorI::GetTypeIndex(),
                            QorEvalDummyGeneratorI::GetTypeIndex(), QorEvalComprehensionI::GetTypeIndex(),
                            QorEvalModelI::GetTypeIndex(),        QorEvalIteratorI::GetTypeIndex(),
                            QorEvalConstConstraintI::GetTypeIndex()};
  for (size_t a = 0; a < indexes.size(); ++a) {
    EXPECT_GT(indexes[a], 0);
    for (size_t b = a + 1; b < indexes.size(); ++b) EXPECT_NE(indexes[a], indexes[b]);
  }
  // The index is given once.
  EXPECT_EQ(indexes[3], QorEvalIntGeneratorI::GetTypeIndex());
  QorEnv env;
  auto* ev = new (env.getImpl()) QorAdvModelEvaluatorI(env.getImpl());
  QorEvalConstConstraintI* t = ev->getTrue();
  EXPECT_TRUE(t->isType(QorEvalConstraintI::GetTypeInfo()));
  EXPECT_TRUE(t->isType(QorEvalIntExprI::GetTypeInfo()));
  EXPECT_TRUE(t->isType(QorEvalExprI::GetTypeInfo()));
  EXPECT_FALSE(t->isType(QorEvalGeneratorI::GetTypeInfo()));
  EXPECT_EQ(QorEvalConstConstraintI::GetTypeIndex(), t->getTypeIndex());
  delete ev;
  env.end();
}

}  // namespace

namespace {

TEST_F(EvalHooks, ForallTruthAndLabelsOfFalseInstances) {
  Labels cb(env.getImpl());
  ev->setAnyProperty(QorAdvLabelCallbackI::CALLBACK_PROPERTY_NAME, &cb);
  struct Case {
    long hi;
    long truth;
    size_t reports;
  };
  for (Case c : {Case{2, 1, 0}, Case{4, 0, 2}, Case{0, 1, 0}}) {
    QorIntIndexI* i = index("i");
    QorConstraint body(QorIntExprArg(i) <= 2.0);
    ct(body)->setStringProperty(QorAdvLabelCallbackI::LABEL_PROPERTY_NAME, "small");
    auto* all = new (env.getImpl()) QorForAllI(env.getImpl(), comp({i->within(range(1, c.hi))}), ct(body));
    cb.seen.clear();
    EXPECT_EQ(c.truth, QorAdvModelEvaluator(ev).evaluate(QorIntExprArg(all))) << c.hi;
    EXPECT_EQ(c.reports, cb.seen.size()) << c.hi;
    EXPECT_EQ(-1, ev->indexStack.getTop());
  }
  ev->removeProperty(QorAdvLabelCallbackI::CALLBACK_PROPERTY_NAME);
}

}  // namespace
