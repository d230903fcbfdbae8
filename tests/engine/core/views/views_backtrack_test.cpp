// Views over the engine's own variables: a change made through a view is
// undone with the wrapped variable's trail, demons put on a view wake on the
// wrapped variable's events and see the lost values through the view, and
// the 0-1 expressions and their constraint work on real 0-1 variables.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/core/arith/int_mul.h"
#include "engine/core/arith/int_sums.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/small_var.h"
#include "engine/core/views/multiple_views.h"
#include "engine/core/views/offset_views.h"
#include "engine/core/views/square_views.h"

namespace {

using Values = std::set<long>;

Values domainOf(const QacZTRIntVarI* x) {
  Values s;
  for (long v = x->getMin();; v = x->getNextHigher(v))
    if (!s.insert(v).second) break;
  return s;
}

// Counts its runs and collects the delta it is shown.
class Watcher : public QacIDemonI {
 public:
  explicit Watcher(QacZTRIntVarI* x) : _x(x) {}
  void propagate() override {
    ++runs;
    alignas(16) char buffer[256];
    QacDeltaIteratorI* it = _x->getDeltaIterator(buffer);
    for (long v; it->next(v);) delta.insert(v);
  }
  int runs = 0;
  Values delta;

 private:
  QacZTRIntVarI* _x;
};

class ViewsOnVariablesTest : public ::testing::Test {
 protected:
  void SetUp() override { m._editMode = 0; }
  QacZTRManagerI m{1, nullptr};
};

struct Kind {
  const char* name;
  std::function<QacZTRIntVarI*(QacZTRManagerI*)> variable;
  std::function<QacZTRIntVarI*(QacZTRManagerI*, QacZTRIntVarI*)> view;
  std::function<void(QacZTRIntVarI*)> change;  // applied to the view
};

TEST_F(ViewsOnVariablesTest, ChangesThroughAViewAreUndoneAndWakeItsDemons) {
  static const long holes[] = {-4, 0, 1, 2, 7, 9, 12};
  const Kind kinds[] = {
      {"domain+3", [](auto m) { return new (m) QacDomainIntVarI(m, 7, holes); },
       [](auto m, auto x) { return QacBuildIntAddVarI(m, x, 3, nullptr); }, [](QacZTRIntVarI* v) { v->setRange(4, 12); }},
      {"5-domain", [](auto m) { return new (m) QacDomainIntVarI(m, -20, 100); },
       [](auto m, auto x) { return QacBuildIntSubVarI(m, x, 5, nullptr); }, [](QacZTRIntVarI* v) { v->removeInterval(-3, 2); }},
      {"4*small", [](auto m) { return new (m) QacSmallIntVarI(m, 0L, 20L); },
       [](auto m, auto x) { return QacBuildIntMulPosVarI(m, x, 4, nullptr); }, [](QacZTRIntVarI* v) { v->setMax(30); }},
      {"small^2", [](auto m) { return new (m) QacSmallIntVarI(m, 0L, 9L); },
       [](auto m, auto x) { return QacBuildPosSquare(m, x, nullptr); }, [](QacZTRIntVarI* v) { v->setMin(10); }},
      {"1-b", [](auto m) { return new (m) QacBinaryVarI(m); },
       [](auto m, auto x) { return QacBuildIntSubVarI(m, x, 1, nullptr); }, [](QacZTRIntVarI* v) { v->setValue(1); }},
      {"6*b", [](auto m) { return new (m) QacBinaryVarI(m); },
       [](auto m, auto x) { return QacBuildIntMulPosVarI(m, x, 6, nullptr); }, [](QacZTRIntVarI* v) { v->removeValue(0); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    QacZTRIntVarI* x = kind.variable(&m);
    QacZTRIntVarI* v = kind.view(&m, x);
    const Values before = domainOf(v), xBefore = domainOf(x);
    Watcher watcher(v);
    v->whenDomain(&watcher);
    m.pushState();
    // One propagation sees the whole change, as inside a constraint.
    m._queue->freeze();
    kind.change(v);
    m._queue->unfreeze();
    const Values after = domainOf(v);
    EXPECT_NE(after, before);
    EXPECT_EQ(watcher.runs, 1);
    Values lost;
    for (long u : before)
      if (!after.count(u)) lost.insert(u);
    EXPECT_EQ(watcher.delta, lost);
    m.popState();
    EXPECT_EQ(domainOf(v), before);
    EXPECT_EQ(domainOf(x), xBefore);
    // A change of x shows through the view at once.
    m.pushState();
    x->setValue(*xBefore.rbegin());
    EXPECT_TRUE(v->isBound());
    EXPECT_EQ(watcher.runs, 2);
    m.popState();
    EXPECT_EQ(domainOf(v), before);
  }
}

TEST_F(ViewsOnVariablesTest, BuildersRecognizeZeroOneVariables) {
  QacBinaryVarI* b = new (&m) QacBinaryVarI(&m);
  QacZTRIntVarI* complement = QacBuildIntSubVarI(&m, b, 1, nullptr);
  EXPECT_EQ(complement->getClassId(), QacNotBinaryVarI::GetClassId());
  EXPECT_EQ(QacBuildIntSubVarI(&m, complement, 1, nullptr), b);
  QacZTRIntVarI* product = QacBuildIntMulPosVarI(&m, b, 5, nullptr);
  EXPECT_TRUE(dynamic_cast<QacIntMulPosBoolVarI*>(product) != nullptr);
  EXPECT_EQ(QacBuildIntSubVarI(&m, new (&m) QacDomainIntVarI(&m, 0, 9), 1, nullptr)->getClassId(),
            QacIntSubDomainVarI::GetClassId());
}

// Over a general-domain variable the builders make the domain classes, which
// answer every query and change exactly as the general classes do over
// another kind of variable with the same values.
TEST_F(ViewsOnVariablesTest, DomainClassesBehaveAsTheGeneralOnes) {
  using Build = std::function<QacZTRIntVarI*(QacZTRManagerI*, QacZTRIntVarI*)>;
  struct Case {
    const char* name;
    Build view;
    long domainClass;
  } cases[] = {
      {"x+7", [](auto m, auto x) { return QacBuildIntAddVarI(m, x, 7, nullptr); }, QacIntAddDomainVarI::GetClassId()},
      {"30-x", [](auto m, auto x) { return QacBuildIntSubVarI(m, x, 30, nullptr); }, QacIntSubDomainVarI::GetClassId()},
      {"3*x", [](auto m, auto x) { return QacBuildIntMulPosVarI(m, x, 3, nullptr); },
       QacIntMulPosDomainVarI::GetClassId()},
  };
  static const long values[] = {1, 2, 3, 5, 8, 13, 14, 15, 20, 21};
  const std::function<void(QacZTRIntVarI*, long, long)> steps[] = {
      [](QacZTRIntVarI* v, long lo, long hi) { v->setRange(lo, hi); },
      [](QacZTRIntVarI* v, long lo, long) { v->removeValue(lo); },
      [](QacZTRIntVarI* v, long lo, long hi) { v->removeInterval(lo, lo + (hi - lo) / 3); },
      [](QacZTRIntVarI* v, long, long hi) { v->setMax(hi); },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QacZTRIntVarI* dx = new (&m) QacDomainIntVarI(&m, 10, values);
    QacZTRIntVarI* sx = new (&m) QacSmallIntVarI(&m, 10, values);
    QacZTRIntVarI* dv = c.view(&m, dx);
    QacZTRIntVarI* sv = c.view(&m, sx);
    EXPECT_EQ(dv->getClassId(), c.domainClass);
    EXPECT_NE(sv->getClassId(), c.domainClass);
    m.pushState();
    for (int round = 0; round < 4; ++round) {
      const long lo = dv->getNextHigher(dv->getMin()), hi = dv->getNextLower(dv->getMax());
      const bool dOk = [&] {
        try {
          steps[round](dv, lo, hi);
          return true;
        } catch (const QacZTRFailException&) {
          m._queue->restore();
          return false;
        }
      }();
      const bool sOk = [&] {
        try {
          steps[round](sv, lo, hi);
          return true;
        } catch (const QacZTRFailException&) {
          m._queue->restore();
          return false;
        }
      }();
      ASSERT_EQ(dOk, sOk) << round;
      if (!dOk) break;
      EXPECT_EQ(domainOf(dv), domainOf(sv)) << round;
      EXPECT_EQ(dv->getSize(), sv->getSize());
      EXPECT_EQ(dv->isBound(), sv->isBound());
      EXPECT_EQ(dv->getNextHigher(lo + 1), sv->getNextHigher(lo + 1));
      EXPECT_EQ(dv->getNextLower(hi - 1), sv->getNextLower(hi - 1));
      EXPECT_EQ(dv->isInDomain(lo + 1), sv->isInDomain(lo + 1));
      EXPECT_EQ(dv->getUnaryBasis(), dx);
    }
    m.popState();
    EXPECT_EQ(domainOf(dv), domainOf(sv));
  }
}

TEST_F(ViewsOnVariablesTest, ComplementAndSumOfZeroOneVariables) {
  QacBinaryVarI *b1 = new (&m) QacBinaryVarI(&m), *b2 = new (&m) QacBinaryVarI(&m);
  QacZTRIntExp h1(b1), h2(b2);
  QacZTRIntExpI* notB = (1L - h1).getImpl();
  ASSERT_EQ(notB->getClassId(), QacNotBinaryI::GetClassId());
  EXPECT_EQ((1L - QacZTRIntExp(notB)).getImpl(), b1);
  EXPECT_EQ((2L - h1).getImpl()->getClassId(), QacZTRIntSubI::GetClassId());
  m.pushState();
  notB->setRange(1, 1);
  EXPECT_EQ(b1->getMax(), 0);
  m.popState();
  EXPECT_THROW(notB->setRange(2, 5), QacZTRFailException);

  QacZTRIntExpI* sum = (h1 + h2).getImpl();
  ASSERT_EQ(sum->getClassId(), QacBinaryAddI::GetClassId());
  EXPECT_EQ(sum->getMin(), 0);
  EXPECT_EQ(sum->getMax(), 2);
  struct Case {
    long lo, hi;
    long fix1;  // b1 fixed first, -1 for none
    long b1, b2;
  } cases[] = {{2, 2, -1, 1, 1}, {0, 0, -1, 0, 0}, {1, 1, 1, 1, 0}};
  for (const Case& c : cases) {
    m.pushState();
    if (c.fix1 >= 0) b1->setValue(c.fix1);
    sum->setRange(c.lo, c.hi);
    EXPECT_EQ(b1->getValue(), c.b1);
    EXPECT_TRUE(b2->isBound());
    EXPECT_EQ(b2->getValue(), c.b2);
    m.popState();
  }
}

TEST_F(ViewsOnVariablesTest, ConjunctionVariableAndItsConstraint) {
  QacBinaryVarI *x = new (&m) QacBinaryVarI(&m), *y = new (&m) QacBinaryVarI(&m);
  QacZTRBoolMulI both(x, y);
  m.pushState();
  x->setValue(1);
  EXPECT_EQ(both.createVariable(), y);
  m.popState();
  m.pushState();
  y->setValue(0);
  EXPECT_EQ(both.createVariable(), QacGetNullIntConst(&m));
  m.popState();

  // z = x * y, in every state the constraint meets.
  struct Case {
    long z, x, y;  // -1: open
    long zAfter, xAfter, yAfter;  // -1: open; -2: the propagation fails
  } cases[] = {
      {0, 1, -1, 0, 1, 0}, {-1, -1, 0, 0, -1, 0}, {1, 0, -1, -2, 0, 0}, {1, -1, -1, 1, 1, 1},
      {-1, 1, 1, 1, 1, 1}, {0, -1, 1, 0, 0, 1},   {-1, -1, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    m.pushState();
    QacBinaryVarI *z = new (&m) QacBinaryVarI(&m), *a = new (&m) QacBinaryVarI(&m), *b = new (&m) QacBinaryVarI(&m);
    QacBinaryTimesIConstraintI ct(&m, z, a, b);
    bool failed = false;
    try {
      if (c.z >= 0) z->setValue(c.z);
      if (c.x >= 0) a->setValue(c.x);
      if (c.y >= 0) b->setValue(c.y);
      ct.propagate();
    } catch (const QacZTRFailException&) {
      failed = true;
    }
    EXPECT_EQ(failed, c.zAfter == -2) << c.z << c.x << c.y;
    if (!failed) {
      const long after[3] = {c.zAfter, c.xAfter, c.yAfter};
      QacBinaryVarI* vars[3] = {z, a, b};
      for (int i = 0; i < 3; ++i) {
        if (after[i] < 0)
          EXPECT_FALSE(vars[i]->isBound()) << c.z << c.x << c.y << " var " << i;
        else
          EXPECT_EQ(vars[i]->getMin() == after[i] && vars[i]->isBound(), true) << c.z << c.x << c.y << " var " << i;
      }
    }
    m.popState();
  }

  // Asked for a variable, the product of two open 0-1 variables is a new 0-1
  // variable tied to them.
  QacZTRIntVarI* z = both.createVariable();
  EXPECT_EQ(z->getClassId(), QacBinaryVarI::GetClassId());
  m.pushState();
  z->setValue(1);
  EXPECT_EQ(x->getMin(), 1);
  EXPECT_EQ(y->getMin(), 1);
  m.popState();
}

}  // namespace
