// Eval-node bases: range setters, stamps, observers, constraint truth and
// invalid expressions.
#include <cmath>
#include <cstring>

#include "tests/language/evaluator/eval_fixture.h"

namespace {

enum Op { SetMin, SetMax, SetRange, RemoveRange };

struct SetterCase {
  const char* name;
  Op op;
  long a, b;
  bool fails;
  long min, max;   // range after the call
  bool notifies;   // observers told
};

TEST_F(EvalTest, IntegerSettersOnALeafNarrowNotifyOrFail) {
  const SetterCase cases[] = {
      {"min inside", SetMin, 3, 0, false, 3, 10, true},
      {"min below", SetMin, -5, 0, false, 0, 10, false},
      {"min at max", SetMin, 10, 0, false, 10, 10, true},
      {"min above", SetMin, 11, 0, true, 0, 10, false},
      {"max inside", SetMax, 4, 0, false, 0, 4, true},
      {"max above", SetMax, 99, 0, false, 0, 10, false},
      {"max below", SetMax, -1, 0, true, 0, 10, false},
      {"range inside", SetRange, 2, 7, false, 2, 7, true},
      {"range overlapping", SetRange, -3, 4, false, 0, 4, true},
      {"range covering", SetRange, -3, 40, false, 0, 10, false},
      {"range disjoint", SetRange, 11, 12, true, 0, 10, false},
      {"range inverted", SetRange, 5, 4, true, 0, 10, false},
      {"remove low part", RemoveRange, -2, 3, false, 4, 10, true},
      {"remove high part", RemoveRange, 8, 20, false, 0, 7, true},
      {"remove strictly inside", RemoveRange, 3, 5, false, 0, 10, false},
      {"remove outside", RemoveRange, 11, 20, false, 0, 10, false},
      {"remove whole", RemoveRange, 0, 10, true, 0, 10, false},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestIntLeaf* x = leaf(0, 10);
    TestIntLeaf* other = leaf(0, 100);
    TestIntSum* sum = make<TestIntSum>(x, other);
    EXPECT_EQ(sum->getMax(), 110);
    long computedBefore = sum->computed;
    // Armed as an entry point would be, so that a failure is the jump.
    bool failed = false;
    try {
      ev->jumpArmed = 1;
      switch (c.op) {
        case SetMin: x->setMin(c.a); break;
        case SetMax: x->setMax(c.a); break;
        case SetRange: x->setRange(c.a, c.b); break;
        case RemoveRange: x->removeRange(c.a, c.b); break;
      }
    } catch (const QorEvalFailJump&) {
      failed = true;
    }
    ev->jumpArmed = 0;
    EXPECT_EQ(failed, c.fails);
    EXPECT_EQ(x->min, c.min);
    EXPECT_EQ(x->max, c.max);
    // A notified sum is stale and recomputes on its next read.
    EXPECT_EQ(sum->stamp == 0, c.notifies);
    EXPECT_EQ(sum->getMax(), c.max + 100);
    EXPECT_EQ(sum->computed > computedBefore, c.notifies);
  }
}

TEST_F(EvalTest, UnarmedFailureIsUnsupportedUseCase) {
  TestIntLeaf* x = leaf(0, 10);
  try {
    x->setMin(20);
    FAIL();
  } catch (const QorFailureJump& e) {
    EXPECT_STREQ(e.getMessage(), "Unsupported use case.");
  }
  EXPECT_EQ(x->max, 10);
}

TEST_F(EvalTest, DoubleBoundsRoundInwardAndClamp) {
  TestIntLeaf* x = leaf(-QorEvalIntInf, QorEvalIntInf);
  x->setLB(1.2);
  x->setUB(8.7);
  EXPECT_EQ(x->min, 2);
  EXPECT_EQ(x->max, 8);
  TestIntLeaf* y = leaf(-QorEvalIntInf, QorEvalIntInf);
  y->setRange(-1e300, 2.5);
  EXPECT_EQ(y->min, -QorEvalIntInf);
  EXPECT_EQ(y->max, 2);
  y->setRange(-2.5, INFINITY);
  EXPECT_EQ(y->min, -2);
  EXPECT_EQ(y->max, 2);
}

TEST_F(EvalTest, FloatSettersAreExact) {
  TestFloatLeaf* x = make<TestFloatLeaf>(-INFINITY, INFINITY);
  x->setLB(0.5);
  x->setUB(2.25);
  EXPECT_EQ(x->lb, 0.5);
  EXPECT_EQ(x->ub, 2.25);
  x->setRange(0.0, 3.0);  // covers: nothing
  EXPECT_EQ(x->lb, 0.5);
  EXPECT_EQ(x->ub, 2.25);
  ev->jumpArmed = 1;
  EXPECT_THROW(x->setLB(2.5), QorEvalFailJump);
  EXPECT_THROW(x->setRange(3.0, 4.0), QorEvalFailJump);
  EXPECT_THROW(x->setRange(2.0, 1.0), QorEvalFailJump);
  ev->jumpArmed = 0;
  x->setRange(2.25, 2.25);
  EXPECT_TRUE(x->isBound());
}

TEST_F(EvalTest, NaNIsAnInvalidExpression) {
  try {
    make<TestFloatLeaf>(NAN, 1.0);
    FAIL();
  } catch (const QorInvalidExpression& e) {
    EXPECT_EQ(e.getType(), QorInvalidNaN);
    EXPECT_STREQ(e.getMessage(), "Invalid expression");
  }
  EXPECT_THROW(make<TestFloatLeaf>(0.0, NAN), QorInvalidExpression);
  TestFloatLeaf* x = make<TestFloatLeaf>(0.0, 1.0);
  EXPECT_THROW(x->setLB(NAN), QorInvalidExpression);
  TestIntLeaf* i = leaf(0, 1);
  EXPECT_THROW(i->setUB(NAN), QorInvalidExpression);
  EXPECT_EQ(i->max, 1);
}

TEST(EvalInvalidExpression, MessageKeysAndPrintedValues) {
  struct Row {
    long type;
    const char* key;
    bool second;
  } rows[] = {
      {0, "LOADER_INVALID_EXPRESSION_MODBYZERO", true},
      {1, "LOADER_INVALID_EXPRESSION_DIVBYZERO", true},
      {5, "LOADER_INVALID_EXPRESSION_INVALID_INDEX", true},
      {7, "LOADER_INVALID_EXPRESSION_EMPTY_COLLECTION", false},
      {11, "LOADER_INVALID_EXPRESSION_NAN", false},
      {12, "LOADER_INVALID_DOMAIN", true},
      {13, "LOADER_INVALID_EXPRESSION_OTHER", true},
      {-1, "LOADER_INVALID_EXPRESSION_OTHER", true},
  };
  for (const Row& r : rows) {
    EXPECT_STREQ(QorInvalidExpression::GetMessageKey(r.type), r.key) << r.type;
    EXPECT_EQ(QorInvalidExpression::PrintsSecondValue(r.type), r.second) << r.type;
  }
  QorInvalidExpression e(QorInvalidDivByZero, nullptr);
  EXPECT_EQ(e.getValue1().getWord(), QorKalObject(0L).getWord());
}

TEST_F(EvalTest, IncorrectExpressionCarriesItsValues) {
  TestIntLeaf* x = leaf(0, 1);
  try {
    x->propagateIncorrectExpression(QorInvalidModByZero, nullptr, QorKalObject(7L), QorKalObject(0L));
    FAIL();
  } catch (const QorInvalidExpression& e) {
    EXPECT_EQ(e.getType(), QorInvalidModByZero);
    EXPECT_EQ(e.getValue1().getWord(), QorKalObject(7L).getWord());
  }
}

TEST_F(EvalTest, StampsDecideRecomputation) {
  TestIntLeaf* x = leaf(1, 2);
  EXPECT_EQ(x->stamp, 0u);
  x->getLB();
  x->getUB();
  EXPECT_EQ(x->computed, 1);
  EXPECT_EQ(x->getTheLB(), 1.0);  // no refresh
  ++ev->currentStamp;
  x->getTheUB();
  EXPECT_EQ(x->computed, 1);
  x->isBound();
  EXPECT_EQ(x->computed, 2);
  x->QorEvalExprI::updateStamp();
  ++ev->currentStamp;
  x->QorEvalExprI::updateStamp();
  x->getLB();
  EXPECT_EQ(x->computed, 2);
}

TEST_F(EvalTest, ObserversAreKeptOnceGrowAndResetSpreads) {
  TestIntLeaf* x = leaf(0, 5);
  std::vector<TestIntSum*> sums;
  for (int i = 0; i < 5; ++i) sums.push_back(make<TestIntSum>(x, leaf(0, 0)));
  EXPECT_EQ(x->getObserverCount(), 5);
  EXPECT_GE(x->observerCapacity, 5);
  x->addObserver(sums[0]);
  EXPECT_EQ(x->getObserverCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(x->getObserver(i), sums[i]);
  TestIntSum* top = make<TestIntSum>(sums[0], sums[1]);
  for (auto* s : sums) s->getMax();
  top->getMax();
  x->reset();
  EXPECT_EQ(x->stamp, 0u);
  EXPECT_EQ(sums[4]->stamp, 0u);
  EXPECT_EQ(top->stamp, 0u);
}

TEST_F(EvalTest, ConstantsAndVariablesTakeNoObservers) {
  QorNumVarI* iv = new (env.getImpl()) QorNumVarI(env.getImpl(), 0, 9, QORINT);
  QorNumVarI* fv = new (env.getImpl()) QorNumVarI(env.getImpl(), -1.5, 2.5, QORFLOAT);
  auto* c = make<QorEvalIntConstI>(nullptr, 4L);
  auto* fc = make<QorEvalFloatConstI>(nullptr, 0.5);
  auto* vi = make<QorEvalIntVarI>(iv);
  auto* vf = make<QorEvalFloatVarI>(fv);
  TestIntLeaf* other = leaf(0, 0);
  make<TestIntSum>(c, other);
  make<TestIntSum>(vi, other);
  vf->addObserver(other);
  fc->addObserver(other);
  EXPECT_EQ(c->getObserverCount(), 0);
  EXPECT_EQ(vi->getObserverCount(), 0);
  EXPECT_EQ(vf->getObserverCount(), 0);
  EXPECT_EQ(fc->getObserverCount(), 0);
  EXPECT_EQ(other->getObserverCount(), 2);
}

TEST_F(EvalTest, ConstraintTruthAndOpposite) {
  std::vector<std::string> log;
  TestIntLeaf* x = leaf(0, 10);
  TestIntLeaf* y = leaf(0, 4);
  auto* le = make<TestIntLe>(x, y, "le", &log);
  EXPECT_EQ(le->check(), 2);
  EXPECT_FALSE(le->isTrue());
  EXPECT_FALSE(le->isFalse());
  // Forcing it false propagates x > y.
  ASSERT_TRUE(ev->propagateBounds(le, 0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"le!"}));
  EXPECT_EQ(x->min, 1);
  // The opposite is made once and kept.
  auto* opposite = le->getOpposite();
  ASSERT_NE(opposite, nullptr);
  EXPECT_NE(static_cast<const void*>(opposite), static_cast<const void*>(le));
  EXPECT_EQ(le->getOpposite(), opposite);
  // Forcing it true propagates it.
  log.clear();
  auto* le2 = make<TestIntLe>(x, y, "le2", &log);
  ASSERT_TRUE(ev->propagateBounds(le2, 1, 1));
  EXPECT_EQ(log, (std::vector<std::string>{"le2"}));
  EXPECT_EQ(x->max, 4);
  EXPECT_EQ(y->min, 1);
  // Both directions at once cannot hold.
  EXPECT_FALSE(ev->propagateBounds(le2, 2, 1));
  EXPECT_EQ(ev->getStatus(), QorAlgorithm::Infeasible);
}

TEST_F(EvalTest, ConstraintAsOperandPostsItself) {
  TestIntLeaf* x = leaf(0, 3);
  TestIntLeaf* y = leaf(0, 3);
  auto* le = make<TestIntLe>(x, y, "le", nullptr);
  EXPECT_EQ(x->getObserverCount(), 0);
  make<TestIntSum>(le, leaf(0, 0));
  EXPECT_EQ(le->getObserverCount(), 1);
  EXPECT_TRUE(x->isObservedBy(le));
  EXPECT_TRUE(y->isObservedBy(le));
}

TEST_F(EvalTest, RunTimeTypesFollowTheTree) {
  auto* c = make<QorEvalIntConstI>(nullptr, 4L);
  EXPECT_TRUE(c->isType(QorEvalIntConstI::GetTypeInfo()));
  EXPECT_TRUE(c->isType(QorEvalIntExprI::GetTypeInfo()));
  EXPECT_TRUE(c->isType(QorEvalNumExprI::GetTypeInfo()));
  EXPECT_TRUE(c->isType(QorEvalIndexExprI::GetTypeInfo()));
  EXPECT_TRUE(c->isType(QorEvalExprI::GetTypeInfo()));
  EXPECT_TRUE(c->isType(QorRtti::GetTypeInfo()));
  EXPECT_FALSE(c->isType(QorEvalFloatExprI::GetTypeInfo()));
  EXPECT_FALSE(c->isType(QorEvalIntVarI::GetTypeInfo()));
  EXPECT_STREQ(c->getRttiTypeName(), "QorEvalIntConstI");
  EXPECT_EQ(c->getBaseTypeInfo(), QorEvalIntExprI::GetTypeInfo());
  EXPECT_EQ(QorGetBaseTypeInfo(QorEvalConstraintI::GetTypeInfo()), QorEvalIntExprI::GetTypeInfo());
  long idx = QorEvalFloatConstI::GetTypeIndex();
  EXPECT_GT(idx, 0);
  EXPECT_EQ(QorEvalFloatConstI::GetTypeIndex(), idx);
  EXPECT_NE(QorEvalIntConstI::GetTypeIndex(), idx);
  EXPECT_TRUE(c->isConst());
  EXPECT_TRUE(c->isNumeric());
  EXPECT_TRUE(c->isInteger());
  EXPECT_FALSE(c->isConstraint());
}

}  // namespace

#include <sstream>

namespace {

// A symbol-like node: computeValue keeps what was bound.
class TestAny : public QorEvalAnyExprI {
 public:
  explicit TestAny(QorAdvModelEvaluatorI* ev) : QorEvalAnyExprI(ev, nullptr) {}
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* v) const override { v->visit(this); }
  void computeValue() override {}
  void setValueInternal(void* v) override { hooked = v; }
  void* hooked = nullptr;
};

TEST_F(EvalTest, AnyValuesBindOnceAndFailOnConflict) {
  auto* a = make<TestAny>();
  TestIntLeaf* watcher = leaf(0, 0);
  a->addObserver(watcher);
  watcher->getMin();
  EXPECT_FALSE(a->isBound());
  EXPECT_THROW(a->getValue(), QorModelEvaluator::Unbound);
  int v1 = 0, v2 = 0;
  a->setValue(nullptr);  // unbound and nothing given: nothing
  EXPECT_FALSE(a->isBound());
  a->setValue(&v1);
  EXPECT_EQ(a->getValue(), &v1);
  EXPECT_EQ(a->hooked, &v1);
  EXPECT_EQ(watcher->stamp, 0u);  // told
  a->setValue(&v1);  // same value: nothing
  a->removeValue(&v2);
  ev->jumpArmed = 1;
  EXPECT_THROW(a->setValue(&v2), QorEvalFailJump);
  EXPECT_THROW(a->setValue(nullptr), QorEvalFailJump);
  EXPECT_THROW(a->removeValue(&v1), QorEvalFailJump);
  ev->jumpArmed = 0;
  EXPECT_TRUE(a->isAny());
  EXPECT_THROW(a->updateStamp(ev->currentStamp), QorWrongUsage);
}

TEST_F(EvalTest, DisplayWithoutObjectAndDefaultsThatThrow) {
  TestIntLeaf* x = leaf(0, 0);
  std::ostringstream out;
  x->display(out);
  EXPECT_EQ(out.str(), "?");
  EXPECT_TRUE(x->isGround());
  EXPECT_FALSE(x->isDecision());
  try {
    x->isCollectionBound();
    FAIL();
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ(e.getMessage(), "QorEvalExprI::isCollectionBound : Not a collection expression");
  }
  EXPECT_THROW(x->getCollectionSize(), QorWrongUsage);
  EXPECT_THROW(x->getFreeCopyOfValue(), QorWrongUsage);
  EXPECT_THROW(x->substituteTo(nullptr, 0), QorWrongUsage);
  EXPECT_THROW(x->substituteTo(3L), QorWrongUsage);
  EXPECT_THROW(x->updateStamp(1UL), QorWrongUsage);
}

TEST_F(EvalTest, NestedModelsArePostedAndClearResetsTheEvaluator) {
  std::vector<std::string> log;
  TestIntLeaf* x = leaf(0, 10);
  TestIntLeaf* y = leaf(0, 3);
  auto* inner = make<QorEvalModelI>(nullptr);
  auto* c = make<TestIntLe>(x, y, "inner", &log);
  inner->add(c);
  auto* outer = make<QorEvalModelI>(nullptr);
  outer->add(leaf(0, 0));  // not a constraint: skipped
  outer->add(inner);
  ASSERT_TRUE(ev->solveModel(outer));
  EXPECT_EQ(c->posted, 1);
  // Run once by the walk, and once more from the queue after narrowing x.
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner"}));
  EXPECT_EQ(x->max, 3);
  ev->currentStamp = 9;
  ev->stateLevel = 2;
  ev->modelChanged = 1;
  // A clear with nothing extracted since the last one only empties the tables.
  ev->clear();
  EXPECT_EQ(ev->currentStamp, 9u);
  EXPECT_EQ(ev->modelChanged, 1);
  ev->extractionCounter = 1;
  ev->clear();
  EXPECT_EQ(ev->currentStamp, 1u);
  EXPECT_EQ(ev->status, 0);
  EXPECT_EQ(ev->stateLevel, 0);
  EXPECT_EQ(ev->modelChanged, 0);
  EXPECT_EQ(ev->indexStack.getTop(), -1);
  EXPECT_TRUE(ev->queue->isEmpty());
  EXPECT_EQ(ev->trail->count, 0);
}

}  // namespace
