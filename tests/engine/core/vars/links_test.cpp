// Handles and links: the class a new variable gets, the variable of a
// computed expression kept at its bounds both ways, links recorded in edit
// mode, and 0-1 variables tied to the truth value of a constraint.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/int_handles.h"
#include "engine/core/vars/links.h"
#include "engine/core/vars/small_var.h"
#include "engine/core/views/offset_views.h"

namespace {

class LinksTest : public ::testing::Test {
protected:
  void SetUp() override { m._editMode = 0; }
  QacZTRManagerI m{1, nullptr};
};

TEST_F(LinksTest, ANewVariableGetsTheClassItsBoundsCallFor) {
  const long big = long{1} << 60;
  struct Case {
    long min, max;
    long classId;
    long expectMin, expectMax;
  };
  for (const Case& c : std::vector<Case>{{5, 5, QacZTRIntConstI::GetClassId(), 5, 5},
                                         {0, 1, QacBinaryVarI::GetClassId(), 0, 1},
                                         {0, 63, QacSmallIntVarI::GetClassId(), 0, 63},
                                         {3, 9, QacSmallIntVarI::GetClassId(), 3, 9},
                                         {0, 64, QacDomainIntVarI::GetClassId(), 0, 64},
                                         {-1, 3, QacDomainIntVarI::GetClassId(), -1, 3},
                                         {-big, big, QacDomainIntVarI::GetClassId(), -QacIntMax, QacIntMax}}) {
    QacZTRIntVar x;
    x._ctor(&m, c.min, c.max, "x");
    EXPECT_EQ(x.getImpl()->getClassId(), c.classId) << c.min << ".." << c.max;
    EXPECT_EQ(x._getMin(), c.expectMin);
    EXPECT_EQ(x._getMax(), c.expectMax);
    EXPECT_STREQ(x._getName(), "x");
  }
  struct ValuesCase {
    std::vector<long> values;
    long classId;
    const char* text;
  };
  for (const ValuesCase& c : std::vector<ValuesCase>{{{40, 2, 40}, QacSmallIntVarI::GetClassId(), "[2 40]"},
                                                     {{7, -3}, QacDomainIntVarI::GetClassId(), "[-3 7]"},
                                                     {{1, 1}, QacZTRIntConstI::GetClassId(), "[1]"},
                                                     {{1, 0}, QacBinaryVarI::GetClassId(), "[0..1]"}}) {
    QacZTRIntVar x;
    x._ctor(&m, static_cast<long>(c.values.size()), c.values.data());
    EXPECT_EQ(x.getImpl()->getClassId(), c.classId) << c.text;
    std::ostringstream out;
    out << x;
    EXPECT_EQ(out.str(), c.text);
  }
}

TEST_F(LinksTest, SharedConstantsAndConstantArrays) {
  EXPECT_EQ(QacIntConst(&m, 0), QacIntConst(&m, 0));
  EXPECT_EQ(QacIntConst(&m, 1), QacIntConst(&m, 1));
  EXPECT_NE(QacIntConst(&m, 0, "zero"), QacIntConst(&m, 0));
  EXPECT_NE(QacIntConst(&m, 2), QacIntConst(&m, 2));
  // A reset gives back the heap they lived on: they are made again.
  m.reset();
  EXPECT_EQ(m._nullIntConst, nullptr);
  EXPECT_EQ(m._oneIntConst, nullptr);
  EXPECT_EQ(QacIntConst(&m, 1)->getValue(), 1);
  const std::vector<long> values{1, 2, 3};
  QacZTRConstIntArray a(&m, 3, values.data()), b(&m, 3, values.data()), none(&m, 0, nullptr);
  EXPECT_EQ(a.getValues(), b.getValues());
  std::ostringstream out;
  out << a << none;
  EXPECT_EQ(out.str(), "[ 1 2 3 ][ ]");
}

TEST_F(LinksTest, SetDomainSortsAndDropsRepeats) {
  QacZTRIntVar x;
  x._ctor(&m, 0, 10);
  const std::vector<long> values{3, 1, 3, 2};
  m.pushState();
  x._setDomain(4, values.data());
  std::ostringstream out;
  out << x;
  EXPECT_EQ(out.str(), "[1..3]");
  m.popState();
}

// y + 0 as a computed expression: bounds from y, narrowed through y.
class Mirror : public QacRealIntExpI {
public:
  Mirror(QacZTRManagerI* m, QacZTRIntVarI* y) : QacRealIntExpI(m), _y(y) {}
  void display(std::ostream& out) const override { out << "mirror"; }
  long getMin() const override { return _y->getMin(); }
  long getMax() const override { return _y->getMax(); }
  void setRange(long lo, long hi) override { _y->setRange(lo, hi); }
  void markDependency(QacIDemonI* d) override { _y->whenRange(d); }

private:
  QacZTRIntVarI* _y;
};

TEST_F(LinksTest, AnExpressionAndItsVariableKeepTheSameBounds) {
  QacZTRIntVarI* y = QacZTRNewIntVar(&m, 0, 10, nullptr);
  Mirror e(&m, y);
  e.setName("e");
  m.pushState();
  QacZTRIntVarI* x = QacZTRIntVar(&e).getVarImpl();
  EXPECT_EQ(x, e.getVariable());
  EXPECT_STREQ(x->getName(), "e");
  x->setMax(4);
  EXPECT_EQ(y->getMax(), 4);
  y->setMin(2);
  EXPECT_EQ(x->getMin(), 2);
  m.popState();
  EXPECT_FALSE(e.hasVariable());
  // A tighter variable narrows the expression at once.
  m.pushState();
  QacZTRIntVarI* tight = QacZTRNewIntVar(&m, 3, 7, nullptr);
  QacLinkRealIntExpVariable(&e, tight);
  EXPECT_EQ(y->getMin(), 3);
  EXPECT_EQ(y->getMax(), 7);
  m.popState();
}

TEST_F(LinksTest, EveryKindOfVariableFollowsItsExpression) {
  struct Case {
    long min, max;
  };
  for (const Case& c : std::vector<Case>{{0, 1}, {0, 20}, {-5, 100}}) {
    QacZTRIntVarI* y = QacZTRNewIntVar(&m, c.min, c.max, nullptr);
    Mirror e(&m, y);
    m.pushState();
    QacZTRIntVarI* x = e.getVariable();
    EXPECT_EQ(x->getClassId(), y->getClassId());
    y->setMin(c.max);
    EXPECT_TRUE(x->isBound());
    EXPECT_EQ(x->getValue(), c.max);
    m.popState();
    m.pushState();
    x = e.getVariable();
    x->setMax(c.min);
    EXPECT_EQ(y->getMax(), c.min);
    m.popState();
  }
}

TEST_F(LinksTest, EditModeLinksShareOneConstraintUntilBacktracked) {
  QacZTRIntVarI* y = QacZTRNewIntVar(&m, 0, 10, nullptr);
  Mirror e(&m, y);
  m._editMode = 1;
  m.pushState();
  QacZTRIntVarI* a = QacZTRNewIntVar(&m, 0, 10, nullptr);
  QacZTRIntVarI* b = QacZTRNewIntVar(&m, 2, 8, nullptr);
  QacLinkRealIntExpVariable(&e, a);
  QacLinkRealIntExpVariable(&e, b);
  auto* shared = static_cast<QacIntVarsConstraintI*>(m._deferredCollectors[0]);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->getCount(), 2);
  EXPECT_EQ(y->getMin(), 0);  // nothing posted yet
  m.unsetEditMode();
  EXPECT_EQ(y->getMin(), 2);
  EXPECT_EQ(a->getMax(), 8);
  a->setMax(5);
  EXPECT_EQ(b->getMax(), 5);
  m.popState();
  EXPECT_EQ(m._deferredCollectors[0], nullptr);
  m.setEditMode();
  m.pushState();
  QacLinkRealIntExpVariable(&e, QacZTRNewIntVar(&m, 0, 10, nullptr));
  EXPECT_NE(m._deferredCollectors[0], nullptr);
  EXPECT_EQ(static_cast<QacIntVarsConstraintI*>(m._deferredCollectors[0])->getCount(), 1);
  // A fixed variable is not linked.
  QacLinkRealIntExpVariable(&e, QacZTRNewIntVar(&m, 4, 4, nullptr));
  EXPECT_EQ(static_cast<QacIntVarsConstraintI*>(m._deferredCollectors[0])->getCount(), 1);
  m.popState();
}

// A constraint "y <= bound" that can be watched and negated.
class AtMost : public QacZTRConstraintI {
public:
  AtMost(QacZTRManagerI* m, QacZTRIntVarI* y, long bound, bool negated = false)
      : QacZTRConstraintI(m), _y(y), _bound(bound), _negated(negated) {}
  void post() override { _y->whenRange(this); }
  void propagate() override {
    if (_negated) _y->setMin(_bound + 1);
    else _y->setMax(_bound);
  }
  bool isViolated() const override { return _negated ? _y->getMax() <= _bound : _y->getMin() > _bound; }
  QacZTRConstraintI* makeOpposite() override { return new (_manager) AtMost(_manager, _y, _bound, !_negated); }
  void metaPostDemon(QacZTRDemonI* d) override { _y->whenRange(d); }

private:
  QacZTRIntVarI* _y;
  long _bound;
  bool _negated;
};

TEST_F(LinksTest, AZeroOneVariableFollowsAndDecidesItsConstraint) {
  QacZTRIntVarI* y = QacZTRNewIntVar(&m, 0, 10, nullptr);
  struct Case {
    const char* name;
    std::function<void(QacZTRIntVarI* b, AtMost& ct)> act;
    long bValue;
    long yMin, yMax;
  };
  const std::vector<Case> cases{
      {"b := 1 posts the constraint", [](QacZTRIntVarI* b, AtMost&) { b->setValue(1); }, 1, 0, 4},
      {"b := 0 posts the opposite", [](QacZTRIntVarI* b, AtMost&) { b->setValue(0); }, 0, 5, 10},
      {"the constraint becoming true fixes b", [y](QacZTRIntVarI*, AtMost&) { y->setMax(3); }, 1, 0, 3},
      {"the constraint becoming false fixes b", [y](QacZTRIntVarI*, AtMost&) { y->setMin(6); }, 0, 6, 10},
  };
  for (const Case& c : cases) {
    m.pushState();
    AtMost ct(&m, y, 4);
    ct.setName("le4");
    QacZTRIntExp e(QacZTRConstraint{&ct});
    QacZTRIntVarI* b = e.getImpl()->getVariable();
    EXPECT_EQ(b->getClassId(), QacBinaryVarI::GetClassId()) << c.name;
    EXPECT_STREQ(b->getName(), "le4");
    EXPECT_EQ(QacZTRIntExp(QacZTRConstraint{&ct}).getImpl(), b) << "made once";
    EXPECT_FALSE(b->isBound());
    c.act(b, ct);
    EXPECT_TRUE(b->isBound()) << c.name;
    EXPECT_EQ(b->getValue(), c.bValue) << c.name;
    EXPECT_EQ(y->getMin(), c.yMin) << c.name;
    EXPECT_EQ(y->getMax(), c.yMax) << c.name;
    m.popState();
  }
}

TEST_F(LinksTest, DecidedConstraintsAndFixedVariablesSettleTheLinkAtOnce) {
  QacZTRIntVarI* y = QacZTRNewIntVar(&m, 0, 10, nullptr);
  m.pushState();
  AtMost posted(&m, y, 4);
  m.add(&posted);
  EXPECT_EQ(QacZTRIntExp(QacZTRConstraint{&posted}).getImpl(), QacIntConst(&m, 1));
  m.popState();
  m.pushState();
  y->setMin(7);
  AtMost violated(&m, y, 4);
  QacZTRIntVarI* b = QacZTRIntExp(QacZTRConstraint{&violated}).getImpl()->getVariable();
  EXPECT_EQ(b->getMax(), 0);
  m.popState();
  m.pushState();
  AtMost ct(&m, y, 4);
  QacZTRIntVarI* one = QacZTRNewIntVar(&m, 0, 1, nullptr);
  one->setValue(1);
  m.addLinkConstraint(one, &ct);
  EXPECT_TRUE(ct.hasBeenPosted());
  EXPECT_EQ(y->getMax(), 4);
  m.popState();
}

TEST_F(LinksTest, EditModeConstraintLinksWaitForTheirSharedConstraint) {
  QacZTRIntVarI* y = QacZTRNewIntVar(&m, 0, 10, nullptr);
  m._editMode = 1;
  m.pushState();
  AtMost ct(&m, y, 4);
  QacZTRIntVarI* b = QacZTRNewIntVar(&m, 0, 1, nullptr);
  m.addLinkConstraint(b, &ct);
  auto* links = static_cast<QacLinkConstraintsBoolVarI*>(m._deferredCollectors[1]);
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(links->getAddPriority(), 2);
  m.unsetEditMode();
  b->setValue(0);
  EXPECT_EQ(y->getMin(), 5);
  m.popState();
}

TEST_F(LinksTest, TheHandleDeltaIteratorWalksEveryKind) {
  struct Reader : QacIDemonI {
    QacZTRIntVar x;
    std::vector<long> seen;
    void propagate() override {
      for (QacZTRIntVarDeltaIterator it(x); it.ok(); ++it) seen.push_back(*it);
    }
  };
  struct Case {
    long min, max;
    std::vector<long> lost;
  };
  for (const Case& c : std::vector<Case>{{0, 1, {0}}, {0, 9, {0, 4, 9}}, {-3, 90, {-3, 4, 90}}}) {
    Reader reader;
    reader.x._ctor(&m, c.min, c.max);
    reader.x._whenDomain(&reader);
    m.pushState();
    m._queue->freeze();
    for (long v : c.lost) reader.x._removeValue(v);
    m._queue->unfreeze();
    std::vector<long> sorted = reader.seen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, c.lost) << c.max;
    m.popState();
  }
}

TEST_F(LinksTest, EnsureEventHandlerKeepsVariablesThatHaveOne) {
  QacZTRIntVarI* y = QacZTRNewIntVar(&m, 0, 10, nullptr);
  const int64_t constraints = m.getNumberOfConstraints();
  EXPECT_EQ(QacEnsureEventHandler(&m, y), y);
  EXPECT_EQ(m.getNumberOfConstraints(), constraints);
  QacZTRIntConstI c(&m, 4);
  QacZTRIntVarI* z = QacEnsureEventHandler(&m, &c);
  EXPECT_NE(z, &c);
  EXPECT_EQ(z->getValue(), 4);
}

TEST_F(LinksTest, EnsureEventHandlerTiesANewVariableByEquality) {
  QacZTRIntVarI* y = QacZTRNewIntVar(&m, 0, 10, nullptr);
  QacZTRIntVarI* view = QacBuildIntAddVarI(&m, y, 3, nullptr);
  ASSERT_EQ(view->getEventHandler(), nullptr);
  QacZTRIntVarI* z = QacEnsureEventHandler(&m, view);
  ASSERT_NE(z, view);
  EXPECT_EQ(z->getMin(), 3);
  EXPECT_EQ(z->getMax(), 13);
  // Both ways, values inside the range included.
  z->setMax(8);
  EXPECT_EQ(y->getMax(), 5);
  y->removeValue(2);
  EXPECT_FALSE(z->isInDomain(5));
  z->removeValue(6);
  EXPECT_FALSE(y->isInDomain(3));
  y->setMin(1);
  EXPECT_EQ(z->getMin(), 4);
}

}  // namespace
