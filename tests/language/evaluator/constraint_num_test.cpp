// Comparison constraints over numeric nodes: truth from bounds, enforcement,
// opposites and membership.
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "language/arrays/map.h"
#include "language/evaluator/constraint_num.h"
#include "language/evaluator/float_nodes.h"
#include "language/evaluator/leaf_nodes.h"
#include "tests/language/evaluator/eval_fixture.h"

namespace {

class NumCtTest : public EvalTest {
 protected:
  TestFloatLeaf* fleaf(double lo, double hi) { return make<TestFloatLeaf>(lo, hi); }
  // Forces the constraint true (propagate) or false (its opposite); false when it failed.
  bool force(QorEvalConstraintI* c, bool value) { return ev->propagateBounds(c, value ? 1 : 0, value ? 1 : 0); }
};

// A leaf whose narrowing reads an array item out of its bounds.
class OutOfBoundLeaf : public TestFloatLeaf {
 public:
  using TestFloatLeaf::TestFloatLeaf;
  void setRangeInternal(double, double) override { throw QorMapOutOfBoundException(nullptr, QorKalObject(7L)); }
};

enum Kind { Eq, Neq, LT, GT, Le, Ge };

TEST_F(NumCtTest, ComparisonTruthTable) {
  // check(): 1 true, 0 false, 2 open.
  struct Case {
    Kind kind;
    double xl, xu, yl, yu;
    int truth;
  } cases[] = {
      {Eq, 2, 2, 2, 2, 1},   {Eq, 0, 1, 2, 3, 0},   {Eq, 0, 2, 2, 3, 2},  {Eq, 3, 4, 0, 2.5, 0},
      {Neq, 2, 2, 2, 2, 0},  {Neq, 0, 1, 1.5, 3, 1}, {Neq, 0, 1, 0.5, 0.5, 2},
      {LT, 0, 1, 1, 2, 2},   {LT, 0, 0.5, 1, 2, 1}, {LT, 2, 3, 0, 2, 0},  {LT, 1, 1, 1, 1, 0},
      {GT, 2, 3, 0, 1, 1},   {GT, 0, 1, 1, 2, 0},   {GT, 0, 2, 1, 3, 2},
      {Le, 1, 1, 1, 1, 1},   {Le, 0, 1, 1, 2, 1},   {Le, 2, 3, 0, 1.5, 0}, {Le, 0, 2, 1, 3, 2},
      {Ge, 1, 1, 1, 1, 1},   {Ge, 0, 1, 1.5, 2, 0}, {Ge, 0, 2, 1, 3, 2},
      {Le, -INFINITY, 0, 0, INFINITY, 1},
  };
  for (const Case& c : cases) {
    auto* x = fleaf(c.xl, c.xu);
    auto* y = fleaf(c.yl, c.yu);
    QorEvalConstraintI* ct = nullptr;
    switch (c.kind) {
      case Eq: ct = make<QorEvalNumEqI>(nullptr, x, y); break;
      case Neq: ct = make<QorEvalNumNeqI>(nullptr, x, y); break;
      case LT: ct = make<QorEvalNumLTI>(nullptr, x, y); break;
      case GT: ct = make<QorEvalNumGTI>(nullptr, x, y); break;
      case Le: ct = make<QorEvalNumLeI>(nullptr, x, y); break;
      case Ge: ct = make<QorEvalNumGeI>(nullptr, x, y); break;
    }
    EXPECT_EQ(ct->check(), c.truth) << c.kind << " x [" << c.xl << "," << c.xu << "] y [" << c.yl << "," << c.yu
                                    << "]";
  }
}

TEST_F(NumCtTest, FloatRangeTruthAndEnforcement) {
  EXPECT_EQ(make<QorEvalFloatRangeI>(nullptr, fleaf(2, 2), 1.5, 2.5)->check(), 1);
  EXPECT_EQ(make<QorEvalFloatRangeI>(nullptr, fleaf(3, 4), 1.5, 2.5)->check(), 0);
  auto* x = fleaf(0, 2);
  auto* r = make<QorEvalFloatRangeI>(nullptr, x, 1.5, 2.5);
  EXPECT_EQ(r->check(), 2);
  EXPECT_TRUE(force(r, true));
  EXPECT_EQ(x->lb, 1.5);
  EXPECT_EQ(x->ub, 2);
  EXPECT_FALSE(force(make<QorEvalFloatRangeI>(nullptr, fleaf(3, 4), 1.5, 2.5), true));
}

TEST_F(NumCtTest, FloatRangeOppositeOnlyForAPoint) {
  auto* bound = fleaf(2.5, 2.5);
  auto* point = make<QorEvalFloatRangeI>(nullptr, bound, 2.5, 2.5);
  QorEvalConstraintI* opp = point->getOpposite();
  ASSERT_NE(opp, nullptr);
  EXPECT_TRUE(opp->isType(QorEvalNumNeqI::GetTypeInfo()));
  EXPECT_FALSE(force(point, false));

  auto* x = fleaf(0, 5);
  EXPECT_TRUE(force(make<QorEvalFloatRangeI>(nullptr, x, 2.5, 2.5), false));
  EXPECT_EQ(x->lb, 0);
  EXPECT_EQ(x->ub, 5);

  auto* wide = make<QorEvalFloatRangeI>(nullptr, x, 1, 2);
  EXPECT_EQ(wide->getOpposite(), nullptr);
  EXPECT_TRUE(force(wide, false));
  EXPECT_EQ(x->lb, 0);
  EXPECT_EQ(x->ub, 5);
}

TEST_F(NumCtTest, OrderingsNarrowWithTheNonStrictBound) {
  auto* x = fleaf(0, 10);
  auto* y = fleaf(0, 5);
  EXPECT_TRUE(force(make<QorEvalNumLTI>(nullptr, x, y), true));
  EXPECT_EQ(x->ub, 5);
  EXPECT_EQ(y->lb, 0);
  EXPECT_EQ(y->ub, 5);
  // Strictness shows once both are bound.
  EXPECT_FALSE(force(make<QorEvalNumLTI>(nullptr, fleaf(3, 3), fleaf(3, 3)), true));
  EXPECT_FALSE(force(make<QorEvalNumGTI>(nullptr, fleaf(3, 3), fleaf(3, 3)), true));
  EXPECT_TRUE(force(make<QorEvalNumLeI>(nullptr, fleaf(3, 3), fleaf(3, 3)), true));
  EXPECT_TRUE(force(make<QorEvalNumGeI>(nullptr, fleaf(3, 3), fleaf(3, 3)), true));

  auto* a = fleaf(0, 10);
  auto* b = fleaf(2, 8);
  EXPECT_TRUE(force(make<QorEvalNumGeI>(nullptr, a, b), true));
  EXPECT_EQ(a->lb, 2);
  EXPECT_EQ(b->ub, 8);
  auto* c = fleaf(0, 4);
  auto* d = fleaf(2, 8);
  EXPECT_TRUE(force(make<QorEvalNumGTI>(nullptr, c, d), true));
  EXPECT_EQ(c->lb, 2);
  EXPECT_EQ(d->ub, 4);
}

TEST_F(NumCtTest, LeForcedFalseEnforcesGreater) {
  auto* x = fleaf(0, 10);
  auto* y = fleaf(4, 6);
  auto* le = make<QorEvalNumLeI>(nullptr, x, y);
  EXPECT_TRUE(le->getOpposite()->isType(QorEvalNumGTI::GetTypeInfo()));
  EXPECT_TRUE(force(le, false));
  EXPECT_EQ(x->lb, 4);
  EXPECT_EQ(x->ub, 10);
  EXPECT_EQ(y->lb, 4);
  EXPECT_EQ(y->ub, 6);
}

TEST_F(NumCtTest, OppositesPairUp) {
  auto* x = fleaf(0, 1);
  auto* y = fleaf(0, 1);
  struct Pair {
    QorEvalConstraintI* ct;
    QorTypeInfo opposite;
  } pairs[] = {
      {make<QorEvalNumEqI>(nullptr, x, y), QorEvalNumNeqI::GetTypeInfo()},
      {make<QorEvalNumNeqI>(nullptr, x, y), QorEvalNumEqI::GetTypeInfo()},
      {make<QorEvalNumLTI>(nullptr, x, y), QorEvalNumGeI::GetTypeInfo()},
      {make<QorEvalNumGTI>(nullptr, x, y), QorEvalNumLeI::GetTypeInfo()},
      {make<QorEvalNumLeI>(nullptr, x, y), QorEvalNumGTI::GetTypeInfo()},
      {make<QorEvalNumGeI>(nullptr, x, y), QorEvalNumLTI::GetTypeInfo()},
  };
  for (const Pair& p : pairs) {
    QorEvalConstraintI* o = p.ct->getOpposite();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->isType(p.opposite)) << p.ct->getRttiTypeName();
    auto* b = static_cast<QorEvalNumBinaryCtI*>(o);
    EXPECT_EQ(b->x, x);
    EXPECT_EQ(b->y, y);
    EXPECT_EQ(o->check(), 2);
    EXPECT_EQ(p.ct->getOpposite(), o);  // cached
  }
}

TEST_F(NumCtTest, EqualityAndDifference) {
  auto* x = fleaf(0, 10);
  auto* y = fleaf(4, 20);
  EXPECT_TRUE(force(make<QorEvalNumEqI>(nullptr, x, y), true));
  EXPECT_EQ(x->lb, 4);
  EXPECT_EQ(x->ub, 10);
  EXPECT_EQ(y->lb, 4);
  EXPECT_EQ(y->ub, 10);
  EXPECT_FALSE(force(make<QorEvalNumEqI>(nullptr, fleaf(0, 1), fleaf(2, 3)), true));

  auto* u = fleaf(0, 1);
  EXPECT_TRUE(force(make<QorEvalNumNeqI>(nullptr, u, fleaf(0.5, 0.5)), true));
  EXPECT_EQ(u->lb, 0);
  EXPECT_EQ(u->ub, 1);
  EXPECT_FALSE(force(make<QorEvalNumNeqI>(nullptr, fleaf(2, 2), fleaf(2, 2)), true));
}

TEST_F(NumCtTest, IntegerOperandRoundsInward) {
  auto* x = leaf(0, 10);
  EXPECT_TRUE(force(make<QorEvalNumLeI>(nullptr, x, fleaf(-1, 2.7)), true));
  EXPECT_EQ(x->max, 2);
  auto* i = leaf(0, 10);
  EXPECT_TRUE(force(make<QorEvalFloatRangeI>(nullptr, i, 1.5, 4.5), true));
  EXPECT_EQ(i->min, 2);
  EXPECT_EQ(i->max, 4);
}

TEST_F(NumCtTest, ArrayMembership) {
  QorNumArray vals(env, 2, 0.5, 7.25);
  auto* x = fleaf(0, 5);
  auto* in = make<QorEvalNumArrayMemberI>(nullptr, x, vals);
  EXPECT_EQ(in->check(), 2);
  EXPECT_TRUE(force(in, true));
  EXPECT_EQ(x->lb, 0.5);
  EXPECT_EQ(x->ub, 0.5);
  EXPECT_EQ(make<QorEvalNumArrayMemberI>(nullptr, fleaf(7.25, 7.25), vals)->check(), 1);
  EXPECT_EQ(make<QorEvalNumArrayMemberI>(nullptr, fleaf(1, 7), vals)->check(), 0);
  EXPECT_FALSE(force(make<QorEvalNumArrayMemberI>(nullptr, fleaf(1, 7), vals), true));
  QorNumArray none(env, 0);
  EXPECT_EQ(make<QorEvalNumArrayMemberI>(nullptr, fleaf(0, 1), none)->check(), 0);
  EXPECT_EQ(make<QorEvalNumArrayNotMemberI>(nullptr, fleaf(0, 1), none)->check(), 1);

  QorNumArray zero(env, 1, 0.0);
  auto* y = fleaf(0, 10);
  auto* out = make<QorEvalNumArrayNotMemberI>(nullptr, y, zero);
  EXPECT_EQ(out->check(), 2);
  EXPECT_TRUE(force(out, true));
  EXPECT_EQ(y->lb, 1);
  EXPECT_EQ(y->ub, 10);
  EXPECT_EQ(make<QorEvalNumArrayNotMemberI>(nullptr, fleaf(0, 0), zero)->check(), 0);
  EXPECT_FALSE(force(make<QorEvalNumArrayNotMemberI>(nullptr, fleaf(0, 0), zero), true));

  // Forcing membership false propagates non-membership.
  QorNumArray ends(env, 2, 0.0, 10.0);
  auto* z = fleaf(0, 10);
  auto* m = make<QorEvalNumArrayMemberI>(nullptr, z, ends);
  EXPECT_TRUE(m->getOpposite()->isType(QorEvalNumArrayNotMemberI::GetTypeInfo()));
  EXPECT_TRUE(force(m, false));
  EXPECT_EQ(z->lb, 1);
  EXPECT_EQ(z->ub, 9);
  vals.end();
  none.end();
  zero.end();
  ends.end();
}

TEST_F(NumCtTest, RangeWithExpressionBounds) {
  auto* L = fleaf(0, 0);
  auto* U = fleaf(5, 5);
  auto* X = fleaf(0, 10);
  auto* r = make<QorEvalNumRangeWithExprBoundsI>(nullptr, L, X, U);
  EXPECT_EQ(r->check(), 2);
  EXPECT_EQ(make<QorEvalNumRangeWithExprBoundsI>(nullptr, L, fleaf(1, 4), U)->check(), 1);
  EXPECT_EQ(make<QorEvalNumRangeWithExprBoundsI>(nullptr, L, fleaf(6, 7), U)->check(), 0);
  EXPECT_EQ(r->getOpposite(), nullptr);
  auto* wideL = fleaf(-1, 3);
  auto* wideU = fleaf(2, 8);
  auto* Y = fleaf(-10, 10);
  EXPECT_TRUE(force(make<QorEvalNumRangeWithExprBoundsI>(nullptr, wideL, Y, wideU), true));
  EXPECT_EQ(Y->lb, -1);
  EXPECT_EQ(Y->ub, 8);
  EXPECT_EQ(wideL->ub, 3);  // bounds are not narrowed
  EXPECT_EQ(wideU->lb, 2);
}

TEST_F(NumCtTest, PostedConstraintObservesOperandsInOrder) {
  auto* x = fleaf(0, 10);
  auto* y = fleaf(0, 10);
  auto* le = make<QorEvalNumLeI>(nullptr, x, y);
  le->post();
  EXPECT_TRUE(x->isObservedBy(le));
  EXPECT_TRUE(y->isObservedBy(le));
  // A change of an operand makes the constraint recompute its truth.
  EXPECT_EQ(le->check(), 2);
  x->setUB(3);
  y->setLB(3);
  EXPECT_EQ(le->check(), 1);
}

TEST_F(NumCtTest, ComparisonOverSumNarrowsItsTerms) {
  auto* x = fleaf(0, 10);
  auto* y = fleaf(2, 5);
  auto* sum = make<QorEvalFloatSumI>(nullptr, x, y);
  auto* six = make<QorEvalFloatConstI>(nullptr, 6.0);
  auto* le = make<QorEvalNumLeI>(nullptr, sum, six);
  EXPECT_EQ(le->check(), 2);
  EXPECT_TRUE(force(le, true));
  EXPECT_EQ(x->ub, 4);
  EXPECT_EQ(y->ub, 5);
  // Posted, it runs again through the queue when a term changes.
  le->post();
  le->posted = 1;
  EXPECT_TRUE(force(make<QorEvalNumGeI>(nullptr, x, make<QorEvalFloatConstI>(nullptr, 3.0)), true));
  EXPECT_EQ(x->lb, 3);
  EXPECT_EQ(y->ub, 3);
  // The queued run narrows the other term in turn.
  EXPECT_TRUE(force(make<QorEvalNumGeI>(nullptr, y, make<QorEvalFloatConstI>(nullptr, 2.5)), true));
  EXPECT_EQ(x->ub, 3.5);
  // A term forced past what is left fails.
  EXPECT_FALSE(force(make<QorEvalNumGeI>(nullptr, y, make<QorEvalFloatConstI>(nullptr, 3.5)), true));
}

// Random operand ranges: the truth read from the bounds agrees with every
// pair of values, and forcing either truth keeps every pair that satisfies it.
TEST_F(NumCtTest, RandomComparisonsAreSound) {
  std::mt19937 rng(1216);
  auto grid = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng) / 2.0; };
  for (int round = 0; round < 3000; ++round) {
    Kind kind = static_cast<Kind>(round % 6);
    bool value = (round / 6) % 2 == 0;
    double xl = grid(-6, 6), xu = xl + grid(0, 6), yl = grid(-6, 6), yu = yl + grid(0, 6);
    auto* x = fleaf(xl, xu);
    auto* y = fleaf(yl, yu);
    QorEvalConstraintI* ct = nullptr;
    switch (kind) {
      case Eq: ct = make<QorEvalNumEqI>(nullptr, x, y); break;
      case Neq: ct = make<QorEvalNumNeqI>(nullptr, x, y); break;
      case LT: ct = make<QorEvalNumLTI>(nullptr, x, y); break;
      case GT: ct = make<QorEvalNumGTI>(nullptr, x, y); break;
      case Le: ct = make<QorEvalNumLeI>(nullptr, x, y); break;
      case Ge: ct = make<QorEvalNumGeI>(nullptr, x, y); break;
    }
    auto holds = [&](double a, double b) {
      switch (kind) {
        case Eq: return a == b;
        case Neq: return a != b;
        case LT: return a < b;
        case GT: return a > b;
        case Le: return a <= b;
        default: return a >= b;
      }
    };
    int truth = ct->check();
    std::vector<std::pair<double, double>> kept;
    for (double a = xl; a <= xu; a += 0.5) {
      for (double b = yl; b <= yu; b += 0.5) {
        bool h = holds(a, b);
        if (truth == 1) ASSERT_TRUE(h) << kind;
        if (truth == 0) ASSERT_FALSE(h) << kind;
        if (h == value) kept.emplace_back(a, b);
      }
    }
    bool ok = force(ct, value);
    if (!ok) {
      EXPECT_TRUE(kept.empty()) << kind << " forced " << value << " x [" << xl << "," << xu << "] y [" << yl << ","
                                << yu << "]";
      continue;
    }
    for (auto [a, b] : kept)
      ASSERT_TRUE(x->lb <= a && a <= x->ub && y->lb <= b && b <= y->ub)
          << kind << " forced " << value << " x [" << xl << "," << xu << "] y [" << yl << "," << yu << "] lost ("
          << a << "," << b << ")";
  }
}

TEST_F(NumCtTest, OutOfBoundIndexFailsOrderingsOnly) {
  // Orderings and equality turn the exception into a failure.
  EXPECT_FALSE(force(make<QorEvalNumLeI>(nullptr, make<OutOfBoundLeaf>(0, 10), fleaf(0, 5)), true));
  EXPECT_FALSE(force(make<QorEvalNumEqI>(nullptr, make<OutOfBoundLeaf>(0, 10), fleaf(0, 5)), true));
  EXPECT_FALSE(force(make<QorEvalNumGTI>(nullptr, make<OutOfBoundLeaf>(0, 10), fleaf(2, 5)), true));
  // A range lets it pass to the caller.
  EXPECT_THROW(force(make<QorEvalFloatRangeI>(nullptr, make<OutOfBoundLeaf>(0, 10), 1, 2), true),
               QorMapOutOfBoundException);
}

}  // namespace
