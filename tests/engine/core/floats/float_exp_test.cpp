// Float variables and computed float expressions: the bound test, the
// setters and their trailing across choice points, the demons woken by bound
// moves (and the small moves that wake none), frozen handlers, the link that
// gives a computed expression its own domain, constants, goals, records and
// written forms.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/engine/engine.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/floats/float_const.h"
#include "engine/core/floats/float_exp.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/presolve/stored_records.h"

namespace {

constexpr double Inf = HUGE_VAL;

// Counts its runs.
class Counter : public QacIDemonI {
public:
  void propagate() override { ++runs; }
  int runs = 0;
};

// x + k with the restriction pushed back to x.
class Shifted : public QacZTRFloatExpI {
public:
  Shifted(QacZTRFloatExpI* x, double k) : QacZTRFloatExpI(x->getManager()), _x(x), _k(k) { x->isUsed(this); }
  void computeRange() override {
    ++computed;
    _min = _x->getMin() + _k;
    _max = _x->getMax() + _k;
  }
  void setRangeInternal(double a, double b) override {
    ++pushed;
    lastA = a;
    lastB = b;
    _x->setRange(a - _k, b - _k);
  }
  void whenRangeInternal(QacIDemonI* d) override { _x->whenRange(d); }
  QacZTRFloatExpI* _x;
  double _k;
  int computed = 0, pushed = 0;
  double lastA = 0, lastB = 0;
};

class FloatExpTest : public ::testing::Test {
protected:
  void SetUp() override { m._editMode = 0; }
  QacZTRFloatExpI* var(double lo, double hi, const char* name = nullptr) { return QacZTRNewFloatVar(&m, lo, hi, name); }
  // Runs f; false when it failed.
  bool ok(const std::function<void()>& f) {
    try {
      f();
      return true;
    } catch (const QacZTRFailException&) {
      m.getQueue()->restore();
      return false;
    }
  }
  static std::string text(const QacZTRFloatExpI* e) {
    std::ostringstream out;
    e->display(out);
    return out.str();
  }
  QacZTRManagerI m{1, nullptr};
};

TEST(FloatBoundTest, PrecisionIsRelativeFromOneUpAndAbsoluteBelow) {
  struct Case {
    double lo, hi;
    bool fixed;
  };
  const Case cases[] = {
      {1000, 1000 + 1e-8, true},     // 1000 * 1e-10 = 1e-7 > 1e-8
      {1000, 1000 + 1e-6, false},
      {0.5, 0.5 + 2e-10, false},     // width not below 1e-10
      {0.5, 0.5 + 5e-11, true},
      {-3, -3 + 1e-10, true},        // relative to 3
      {-1e-3, 1e-3, false},
      {2, 2, true},
      {DBL_MAX, Inf, true},
      {-Inf, -DBL_MAX, true},
      {1, Inf, false},
      {-Inf, 5, false},
      {-Inf, Inf, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    EXPECT_EQ(QacZTRFloatExpI::IsBound(c.lo, c.hi, 1e-10), c.fixed);
  }
}

TEST_F(FloatExpTest, VariablesAreNeverFixedAtAnInfinityAndEmptyOnesFail) {
  QacZTRFloatExpI* top = var(Inf, Inf);
  EXPECT_EQ(top->getMin(), DBL_MAX);
  EXPECT_EQ(top->getMax(), Inf);
  EXPECT_TRUE(top->isBound());
  EXPECT_EQ(top->getValue(), DBL_MAX);
  QacZTRFloatExpI* bottom = var(-Inf, -Inf);
  EXPECT_EQ(bottom->getMax(), -DBL_MAX);
  EXPECT_EQ(bottom->getValue(), -DBL_MAX);
  EXPECT_FALSE(ok([&] { var(5, 3); }));
  const long before = m.getNumberOfVariables();
  var(0, 1);
  EXPECT_EQ(m.getNumberOfVariables(), before + 1);
}

TEST_F(FloatExpTest, PrecisionIsStoredAsGivenByTheConstructorAndFloorednByTheHandle) {
  QacZTRFloatExpI* x = new (&m) QacZTRFloatExpI(&m, 0, 1, 1e-12, nullptr);
  EXPECT_EQ(x->getPrecision(), 1e-12);
  QacZTRFloatExp h(x);
  h._setPrecision(1e-12);
  EXPECT_EQ(h._getPrecision(), 2e-11);
  EXPECT_EQ(var(0, 1)->getPrecision(), 1e-10);
}

TEST_F(FloatExpTest, SettersNarrowFailAndAreUndoneByBacktracking) {
  QacZTRFloatExpI* x = var(0, 10);
  QacZTRFloatExp h(x);
  m.pushState();
  x->setRange(2, 8);
  m.pushState();
  h._setMin(3);
  h._setMax(7.5);
  EXPECT_EQ(x->getMin(), 3);
  EXPECT_EQ(x->getMax(), 7.5);
  x->setRange(-100, 100);  // wider: nothing changes
  EXPECT_EQ(x->getMin(), 3);
  m.pushState();
  x->setValue(4.25);
  EXPECT_TRUE(x->isBound());
  EXPECT_EQ(x->getValue(), 4.25);
  m.popState();
  EXPECT_EQ(x->getMin(), 3);
  EXPECT_EQ(x->getMax(), 7.5);
  m.popState();
  EXPECT_EQ(x->getMin(), 2);
  EXPECT_EQ(x->getMax(), 8);
  m.popState();
  EXPECT_EQ(x->getMin(), 0);
  EXPECT_EQ(x->getMax(), 10);

  struct Bad {
    const char* name;
    std::function<void()> op;
  };
  const Bad bad[] = {
      {"disjoint above", [&] { x->setRange(11, 12); }},
      {"disjoint below", [&] { x->setRange(-2, -1); }},
      {"reversed", [&] { x->setRange(5, 4); }},
      {"value outside", [&] { x->setValue(10.5); }},
      {"value +inf", [&] { x->setValue(Inf); }},
      {"min +inf", [&] { h._setMin(Inf); }},
      {"max -inf", [&] { h._setMax(-Inf); }},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    m.pushState();
    EXPECT_FALSE(ok(b.op));
    m.popState();
    EXPECT_EQ(x->getMin(), 0);
    EXPECT_EQ(x->getMax(), 10);
  }
}

TEST_F(FloatExpTest, BoundMovesWakeRangeDemonsAndFixingWakesValueDemons) {
  QacZTRFloatExpI* x = var(0, 10);
  Counter onRange, onValue;
  x->whenRange(&onRange);
  x->whenValue(&onValue);
  m.pushState();
  x->setRange(1, 9);
  EXPECT_EQ(onRange.runs, 1);
  EXPECT_EQ(onValue.runs, 0);
  EXPECT_EQ(x->getOldMin(), 1);  // the demons saw the change
  x->setValue(5);
  EXPECT_EQ(onRange.runs, 2);
  EXPECT_EQ(onValue.runs, 1);
  m.popState();
  // After a backtrack the old bounds may lie inside the range; the next
  // change repairs them and is reported.
  x->setRange(0, 9.5);
  EXPECT_EQ(onRange.runs, 3);
  EXPECT_EQ(x->getOldMax(), 9.5);
}

TEST_F(FloatExpTest, ChangesBelowTheThresholdWakeNothing) {
  QacZTRFloatExpI* x = var(10, 20);
  Counter onRange;
  x->whenRange(&onRange);
  x->setRange(10 + 5e-11, 20);
  EXPECT_EQ(onRange.runs, 0);
  EXPECT_EQ(x->getOldMin(), 10 + 5e-11);  // the next step is compared with this one
  x->setRange(10 + 1e-9, 20);
  EXPECT_EQ(onRange.runs, 1);
  // From zero any rise is reported.
  QacZTRFloatExpI* y = var(0, 1);
  Counter onY;
  y->whenRange(&onY);
  y->setRange(1e-300, 1);
  EXPECT_EQ(onY.runs, 1);
}

TEST_F(FloatExpTest, AVariableWithoutDemonsIsNotQueuedAndKeepsItsOldBounds) {
  QacZTRFloatExpI* x = var(0, 10);
  x->setRange(2, 8);
  EXPECT_EQ(x->getEventHandler()->_state & 3, 0u);
  EXPECT_EQ(x->getOldMin(), 0);
  EXPECT_EQ(x->getOldMax(), 10);
  EXPECT_TRUE(x->isInDelta(1));
  EXPECT_TRUE(x->isInDelta(9));
  EXPECT_FALSE(x->isInDelta(5));
  EXPECT_FALSE(x->isAlreadyBound());
  QacZTRFloatVar v(x);
  EXPECT_EQ(v._getMinDelta(), 2);
  EXPECT_EQ(v._getMaxDelta(), -2);
}

TEST_F(FloatExpTest, AFrozenVariableChangesSilentlyAndKeepsItsUsersCaches) {
  QacZTRFloatExpI* x = var(0, 10);
  auto* y = new (&m) Shifted(x, 1);
  EXPECT_EQ(y->getMax(), 11);
  Counter onRange;
  x->whenRange(&onRange);
  m.pushState();
  x->getEventHandler()->freeze();
  x->setRange(2, 8);
  EXPECT_EQ(x->getMin(), 2);
  EXPECT_EQ(onRange.runs, 0);
  EXPECT_EQ(y->getMax(), 11);  // not invalidated
  m.popState();
  EXPECT_FALSE(x->getEventHandler()->isFrozen());
  EXPECT_EQ(x->getMin(), 0);
  x->setRange(3, 10);
  EXPECT_EQ(onRange.runs, 1);
  EXPECT_EQ(y->getMin(), 4);
}

TEST_F(FloatExpTest, ADemonAttachedWhileTheVariableWaitsRunsForThatEvent) {
  QacZTRFloatExpI* x = var(0, 10);
  Counter first, late;
  x->whenRange(&first);
  m._queue->freeze();
  x->setRange(1, 9);
  x->whenRange(&late);
  m._queue->unfreeze();
  EXPECT_EQ(first.runs, 1);
  EXPECT_EQ(late.runs, 1);
}

// A demon that narrows its own variable while the handler runs: the change
// waits and is applied when processing ends, then reported again.
class Narrower : public QacIDemonI {
public:
  explicit Narrower(QacZTRFloatExpI* x) : _x(x) {}
  void propagate() override {
    if (++runs == 1) _x->setRange(_x->getMin() + 1, _x->getMax());
  }
  QacZTRFloatExpI* _x;
  int runs = 0;
};

TEST_F(FloatExpTest, ChangesMadeWhileProcessingAreAppliedAfterwards) {
  QacZTRFloatExpI* x = var(0, 10);
  Narrower n(x);
  x->whenRange(&n);
  x->setRange(2, 10);
  EXPECT_EQ(x->getMin(), 3);
  EXPECT_EQ(n.runs, 2);
}

TEST_F(FloatExpTest, ComputedExpressionsCacheTheirRangeAndPushRestrictionsDown) {
  QacZTRFloatExpI* x = var(0, 10);
  auto* y = new (&m) Shifted(x, 5);
  EXPECT_EQ(y->getMin(), 5);
  EXPECT_EQ(y->getMax(), 15);
  EXPECT_EQ(y->computed, 1);
  y->getMax();
  EXPECT_EQ(y->computed, 1);  // cached
  y->setRange(0, 100);        // contains the range: still pushed down
  EXPECT_EQ(y->pushed, 1);
  EXPECT_EQ(y->lastA, 5);
  EXPECT_EQ(y->lastB, 15);
  y->setRange(7, 9);
  EXPECT_EQ(x->getMin(), 2);
  EXPECT_EQ(x->getMax(), 4);
  EXPECT_EQ(y->getMin(), 7);  // recomputed after x moved
  EXPECT_FALSE(ok([&] { y->setRange(20, 30); }));
}

TEST_F(FloatExpTest, AValueDemonOnAComputedExpressionRunsEachTimeItIsFixed) {
  QacZTRFloatExpI* x = var(0, 10);
  auto* y = new (&m) Shifted(x, 1);
  Counter onValue;
  y->whenValue(&onValue);
  x->setRange(4, 6);
  EXPECT_EQ(onValue.runs, 0);
  x->setRange(5, 5 + 1e-10);  // y = [6, 6 + 1e-10]: fixed
  EXPECT_EQ(onValue.runs, 1);
  x->setRange(5, 5 + 2e-11);  // still fixed, a change worth reporting
  EXPECT_EQ(onValue.runs, 2);
}

TEST_F(FloatExpTest, GivingAComputedExpressionADomainTiesItToItsOperands) {
  QacZTRFloatExpI* x = var(0, 10);
  auto* y = new (&m) Shifted(x, 1);
  const long vars = m.getNumberOfVariables();
  y->createEventHandler();
  y->createEventHandler();
  EXPECT_EQ(m.getNumberOfVariables(), vars + 1);
  ASSERT_TRUE(y->hasEventHandler());
  EXPECT_EQ(y->getMin(), 1);
  EXPECT_EQ(y->getMax(), 11);
  y->setRange(3, 5);  // domain to operand
  EXPECT_EQ(x->getMin(), 2);
  EXPECT_EQ(x->getMax(), 4);
  x->setRange(2.5, 10);  // operand to domain
  EXPECT_EQ(y->getMin(), 3.5);
  EXPECT_EQ(y->getMax(), 5);
  EXPECT_FALSE(ok([&] { x->setRange(8, 9); }));
}

TEST_F(FloatExpTest, ConstantsAreFixedVariablesThatAreNotCounted) {
  const long vars = m.getNumberOfVariables();
  QacZTRFloatConst c(&m, Inf);
  EXPECT_EQ(c._getMin(), DBL_MAX);
  EXPECT_EQ(c._getMax(), Inf);
  EXPECT_TRUE(c._isFixed());
  QacZTRFloatConst two(&m, 2.0);
  EXPECT_TRUE(ok([&] { two._setRange(1, 3); }));
  EXPECT_FALSE(ok([&] { two._setRange(2.5, 3); }));
  EXPECT_EQ(m.getNumberOfVariables(), vars);
  EXPECT_EQ(m.getNullFloatConst(), m.getNullFloatConst());
  EXPECT_EQ(m.getNullFloatConst()->getMin(), 0);
}

TEST_F(FloatExpTest, DerivativesOfVariables) {
  QacZTRFloatExpI* x = var(0, 1);
  QacZTRFloatExpI* y = var(0, 1);
  QacZTRFloatExpI* d = x->getDerivative(x);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getClassId(), QacZTRFloatConstI::GetClassId());
  EXPECT_EQ(d->getMin(), 1);
  EXPECT_EQ(x->getDerivative(y), nullptr);
}

TEST_F(FloatExpTest, GetValueOfAnUnfixedExpressionIsAnError) {
  QacZTRFloatExpI* x = var(0, 1);
  try {
    x->getValue();
    FAIL() << "no error";
  } catch (const QacException& e) {
    SUCCEED();
  }
}

TEST_F(FloatExpTest, StoredBoundsComeBackOnlyWhenAsked) {
  QacZTRFloatExpI* x = var(0, 10);
  QacStoredFloatExpr record;
  m.pushState();
  x->setRange(2, 2);
  x->store(&record);
  m.popState();
  EXPECT_EQ(record.min, 2);
  EXPECT_EQ(record.max, 2);
  EXPECT_EQ(record.fixed, 1);
  record.flags &= ~uint64_t(1);
  x->restore(&record);
  EXPECT_EQ(x->getMin(), 0);
  record.flags |= 1;
  x->restore(&record);
  EXPECT_EQ(x->getMin(), 2);
  EXPECT_EQ(x->getMax(), 2);
}

TEST(FloatGoalTest, GoalsBindAndBoundVariables) {
  QacCPI cpi;
  QacFastAllocator allocator{nullptr, "test"};
  QacCPEngineI owner{&cpi, &allocator, -1, nullptr};
  QacCPEngine engine(&owner);
  QacZTRManagerI* m = owner.getManager();
  m->_editMode = 0;
  QacZTRFloatVar x;
  x._ctor(engine, 0, 10, "x");
  auto run = [&](QacZTRGoal g) {
    try {
      EXPECT_EQ(g.getImpl()->execute(), nullptr);
      return true;
    } catch (const QacZTRFailException&) {
      m->getQueue()->restore();
      return false;
    }
  };
  EXPECT_FALSE(run(QacZTRFloatVarSetMin(engine, x, 11)));
  EXPECT_TRUE(run(QacSetRange(x, 2, 3)));
  EXPECT_EQ(x._getMax(), 3);
  EXPECT_TRUE(run(QacSetValue(x, 2.5)));
  EXPECT_TRUE(x._isFixed());
  std::ostringstream out;
  QacSetMax(x, 1).getImpl()->display(out);
  QacFloatVarSetRange(engine, x, 0, 1).getImpl()->display(out);
  EXPECT_EQ(out.str(), "QacZTRFloatVarSetMaxQacFloatVarSetRange");
}

TEST_F(FloatExpTest, WrittenFormsFollowTheDisplayMode) {
  QacZTRFloatExpI* x = var(1, 2.5, "x");
  QacZTRFloatExpI* open = var(-Inf, 3);
  struct Case {
    int mode;
    const QacZTRFloatExpI* e;
    const char* text;
  };
  const Case cases[] = {
      {0, x, "x[1..2.5]"},
      {0, open, "(-inf..3]"},
      {2, x, "x[1.00000..2.50000]"},
      {1, x, "x[1.00000e+00..2.50000e+00]"},
      {2, open, "(-Infinity..3.00000]"},
      {9, x, "x"},
  };
  for (const Case& c : cases) {
    m._floatDisplay = c.mode;
    EXPECT_EQ(text(c.e), c.text) << c.mode;
  }
  m._floatDisplay = 0;
  QacZTRFloatExpI* y = var(0, 10, "y");
  Counter d;
  y->whenRange(&d);
  m._queue->freeze();
  y->setRange(1, 9);
  std::ostringstream out;
  y->getEventHandler()->display(out);
  m._queue->unfreeze();
  EXPECT_EQ(out.str(), "y[1..9] FP{ 0->1  .. 9<-10 }");
}

}  // namespace
