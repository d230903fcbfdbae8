// Integer operator nodes: bounds by interval arithmetic, overflow, backward
// narrowing, constant folding and ground expressions.
#include <algorithm>
#include <random>
#include <vector>

#include "language/evaluator/int_nodes.h"
#include "tests/language/evaluator/eval_fixture.h"

namespace {

constexpr long Inf = QorEvalIntInf;

class IntNodesTest : public EvalTest {
 protected:
  QorEvalIntExprI* c(long v) { return make<QorEvalIntConstI>(nullptr, v); }
  template <class T>
  T* nary(std::initializer_list<QorEvalIntExprI*> ops) {
    auto** a = static_cast<QorEvalIntExprI**>(
        ev->nodeAllocator->allocate((ops.size() + 1) * sizeof(QorEvalIntExprI*)));
    long i = 0;
    for (auto* o : ops) a[i++] = o;
    return make<T>(nullptr, static_cast<long>(ops.size()), a);
  }
  // Narrows under an armed entry point; false when it failed.
  template <class F>
  bool narrow(F&& work) {
    ev->jumpArmed = 1;
    try {
      work();
    } catch (const QorEvalFailJump&) {
      ev->jumpArmed = 0;
      return false;
    }
    ev->jumpArmed = 0;
    return true;
  }
  // Range of a node, read through refresh.
  static std::pair<long, long> range(QorEvalIntExprI* n) { return {n->getMin(), n->getMax()}; }
};

using R = std::pair<long, long>;

enum Op { Sum, Times, Div, Mod, Min, Max, Abs, Square };


struct BoundCase {
  Op op;
  R x, y;
  R expected;
};

class IntBoundsTest : public IntNodesTest {
 public:
  QorEvalIntExprI* build(Op op, QorEvalIntExprI* x, QorEvalIntExprI* y) {
    switch (op) {
      case Sum: return make<QorEvalIntSumI>(nullptr, x, y);
      case Times: return make<QorEvalIntTimesI>(nullptr, x, y);
      case Div: return make<QorEvalIntDivI>(nullptr, x, y);
      case Mod: return make<QorEvalIntModuloI>(nullptr, x, y);
      case Min: return make<QorEvalIntMinI>(nullptr, x, y);
      case Max: return make<QorEvalIntMaxI>(nullptr, x, y);
      case Abs: return make<QorEvalIntAbsI>(nullptr, x);
      default: return make<QorEvalIntSquareI>(nullptr, x);
    }
  }
  static long apply(Op op, long a, long b) {
    switch (op) {
      case Sum: return a + b;
      case Times: return a * b;
      case Div: return a / b;
      case Mod: return a % b;
      case Min: return a < b ? a : b;
      case Max: return a > b ? a : b;
      case Abs: return a < 0 ? -a : a;
      default: return a * a;
    }
  }
};

TEST_F(IntBoundsTest, BoundsTable) {
  const BoundCase cases[] = {
      {Sum, {-Inf, 5}, {1, 2}, {-Inf, 7}},
      {Sum, {-3, 4}, {10, 20}, {7, 24}},
      {Sum, {0, Inf}, {-5, -1}, {-5, Inf}},
      {Times, {2, 3}, {-4, 5}, {-12, 15}},
      {Times, {-1, 1}, {-1, 1}, {-1, 1}},
      {Times, {0, 0}, {-Inf, Inf}, {0, 0}},
      {Times, {-3, -2}, {-5, -4}, {8, 15}},
      {Div, {-7, 7}, {2, 3}, {-3, 3}},
      {Div, {4, 7}, {-3, -2}, {-3, -1}},
      {Div, {-Inf, Inf}, {2, 5}, {-Inf / 2, Inf / 2}},
      {Div, {-Inf, Inf}, {1, 5}, {-Inf, Inf}},
      {Div, {3, 9}, {-2, 3}, {-Inf, Inf}},
      {Mod, {4, 5}, {3, 3}, {1, 2}},
      {Mod, {5, 7}, {3, 3}, {0, 2}},
      {Mod, {0, 100}, {3, 3}, {0, 2}},
      {Mod, {0, 100}, {3, 5}, {0, 4}},
      {Mod, {-2, 1}, {5, 5}, {-2, 1}},
      {Mod, {-100, -1}, {-4, -4}, {-3, 0}},
      {Mod, {-9, 9}, {-2, 4}, {-3, 3}},
      {Min, {5, 8}, {0, 10}, {0, 8}},
      {Max, {5, 8}, {0, 10}, {5, 10}},
      {Abs, {-3, 5}, {0, 0}, {0, 5}},
      {Abs, {-7, -2}, {0, 0}, {2, 7}},
      {Abs, {-Inf, 4}, {0, 0}, {0, Inf}},
      {Square, {-3, 2}, {0, 0}, {0, 9}},
      {Square, {2, 3}, {0, 0}, {4, 9}},
      {Square, {-5, -4}, {0, 0}, {16, 25}},
  };
  for (const auto& k : cases) {
    auto* x = leaf(k.x.first, k.x.second);
    auto* y = leaf(k.y.first, k.y.second);
    auto* n = build(k.op, x, y);
    EXPECT_EQ(range(n), k.expected) << "op " << k.op << " x [" << k.x.first << "," << k.x.second << "] y ["
                                    << k.y.first << "," << k.y.second << "]";
  }
}

TEST_F(IntBoundsTest, OverflowThrowsAndKeepsWhatWasStored) {
  // The lower bound is stored before the upper one overflows.
  auto* s = make<QorEvalIntSumI>(nullptr, leaf(0, Inf - 1), leaf(2, 3));
  try {
    s->getMax();
    FAIL() << "no overflow";
  } catch (const QorAdvModelEvaluator::Overflow& e) {
    EXPECT_STREQ(e.getMessage(), "Evaluator had expression overflow.");
  }
  EXPECT_EQ(s->min, 2);
  // The product stores the full range first.
  auto* p = make<QorEvalIntTimesI>(nullptr, leaf(0, Inf), leaf(0, 2));
  p->min = 1;
  p->max = 1;
  EXPECT_THROW(p->getMax(), QorAdvModelEvaluator::Overflow);
  EXPECT_EQ(p->min, -Inf);
  EXPECT_EQ(p->max, Inf);
  // Squares of unbounded or too wide operands overflow; 94906265 is the last safe one.
  EXPECT_THROW(make<QorEvalIntSquareI>(nullptr, leaf(-Inf, Inf))->getMax(), QorAdvModelEvaluator::Overflow);
  EXPECT_THROW(make<QorEvalIntSquareI>(nullptr, leaf(0, 94906266))->getMax(), QorAdvModelEvaluator::Overflow);
  EXPECT_EQ(make<QorEvalIntSquareI>(nullptr, leaf(0, 94906265))->getMax(), 94906265L * 94906265L);
  // Unbounded times a factor within [-1, 1] stays representable.
  EXPECT_EQ(range(make<QorEvalIntTimesI>(nullptr, leaf(-Inf, Inf), leaf(-1, 1))), R(-Inf, Inf));
  // An array sum overflows once its bound operands pass the limit.
  EXPECT_THROW(nary<QorEvalIntSumArrayI>({leaf(Inf - 1, Inf - 1), leaf(5, 5)})->getMax(),
               QorAdvModelEvaluator::Overflow);
}

TEST_F(IntBoundsTest, DivisionAndRemainderByZero) {
  auto* d = make<QorEvalIntDivI>(nullptr, leaf(1, 5), leaf(0, 0));
  try {
    d->getMin();
    FAIL() << "no error";
  } catch (const QorInvalidExpression& e) {
    EXPECT_EQ(e.getType(), QorInvalidDivByZero);
    EXPECT_EQ(e.getValue2().getType(), QorObjectBase::Int);
    EXPECT_EQ(e.getValue2().getInt(), 0);
  }
  auto* m = make<QorEvalIntModuloI>(nullptr, leaf(1, 5), leaf(0, 0));
  try {
    m->getMin();
    FAIL() << "no error";
  } catch (const QorInvalidExpression& e) {
    EXPECT_EQ(e.getType(), QorInvalidModByZero);
    EXPECT_EQ(e.getValue2().getInt(), 0);
  }
}

struct NarrowCase {
  Op op;
  R x, y;
  R ask;
  R xAfter, yAfter;
};

TEST_F(IntBoundsTest, NarrowingTable) {
  const NarrowCase cases[] = {
      // Sum: each operand gets what the other leaves.
      {Sum, {0, 10}, {0, 10}, {15, 20}, {5, 10}, {5, 10}},
      {Sum, {-Inf, Inf}, {0, 3}, {0, 10}, {-Inf, Inf}, {0, 3}},
      // |x|: drop the inner hole only when it does not cut x's range.
      {Abs, {-3, 5}, {0, 0}, {2, 4}, {-3, 4}, {0, 0}},
      {Abs, {-1, 9}, {0, 0}, {2, 9}, {2, 9}, {0, 0}},
      // x^2 to [5, 9]: x within [-3, 3], then -2..2 removed from the top end.
      {Square, {-3, 2}, {0, 0}, {5, 9}, {-3, -3}, {0, 0}},
      {Square, {-10, 10}, {0, 0}, {0, 50}, {-7, 7}, {0, 0}},
      // min / max.
      {Min, {5, 8}, {0, 10}, {6, 7}, {6, 8}, {6, 10}},
      {Min, {5, 8}, {0, 3}, {1, 2}, {5, 8}, {1, 2}},
      {Max, {5, 8}, {0, 10}, {6, 7}, {5, 7}, {0, 7}},
      {Max, {0, 3}, {5, 8}, {6, 7}, {0, 3}, {6, 7}},
      // Product.
      {Times, {0, 10}, {2, 3}, {6, 12}, {2, 6}, {2, 3}},
      {Times, {-10, 10}, {1, 4}, {0, 0}, {0, 0}, {1, 4}},
      {Times, {2, 5}, {-3, 3}, {0, 0}, {2, 5}, {0, 0}},
      {Times, {-10, 10}, {-5, -2}, {4, 10}, {-5, -1}, {-5, -2}},
      // Quotient, divisor of known sign.
      {Div, {0, 100}, {3, 5}, {10, 12}, {30, 64}, {3, 5}},
      {Div, {-100, -1}, {2, 4}, {-5, -3}, {-23, -6}, {2, 4}},
      {Div, {-100, 100}, {-4, -2}, {5, 6}, {-27, -10}, {-4, -2}},
      {Div, {20, 30}, {1, 10}, {5, 6}, {20, 30}, {3, 6}},
      // Quotient, divisor of either sign.
      {Div, {-10, 10}, {-3, 3}, {4, 5}, {-10, 10}, {-2, 2}},
      // Remainder only checks bound operands.
      {Mod, {0, 100}, {3, 5}, {1, 1}, {0, 100}, {3, 5}},
      {Mod, {7, 7}, {3, 3}, {1, 1}, {7, 7}, {3, 3}},
      // A zero end of the divisor is dropped when the quotient has a sign.
      {Div, {-10, 10}, {0, 4}, {2, 3}, {2, 10}, {1, 4}},
  };
  for (const auto& k : cases) {
    auto* x = leaf(k.x.first, k.x.second);
    auto* y = leaf(k.y.first, k.y.second);
    auto* n = build(k.op, x, y);
    SCOPED_TRACE(testing::Message() << "op " << k.op << " x [" << k.x.first << "," << k.x.second << "] y ["
                                    << k.y.first << "," << k.y.second << "] ask [" << k.ask.first << ","
                                    << k.ask.second << "]");
    ASSERT_TRUE(narrow([&] { n->setRange(k.ask.first, k.ask.second); }));
    EXPECT_EQ(R(x->min, x->max), k.xAfter);
    EXPECT_EQ(R(y->min, y->max), k.yAfter);
  }
}

TEST_F(IntBoundsTest, NarrowingFailures) {
  struct F {
    Op op;
    R x, y, ask;
  };
  const F cases[] = {
      {Square, {-3, 3}, {0, 0}, {10, 20}},
      {Mod, {7, 7}, {3, 3}, {0, 0}},
      {Times, {0, 0}, {-5, 5}, {1, 4}},
      {Div, {0, 0}, {1, 5}, {1, 2}},
      {Min, {5, 8}, {6, 9}, {0, 3}},
      {Abs, {-2, 2}, {0, 0}, {3, 4}},
      {Div, {-100, -1}, {2, 4}, {3, 5}},
  };
  for (const auto& k : cases) {
    auto* n = build(k.op, leaf(k.x.first, k.x.second), leaf(k.y.first, k.y.second));
    EXPECT_FALSE(narrow([&] { n->setRange(k.ask.first, k.ask.second); })) << "op " << k.op;
  }
}

TEST_F(IntBoundsTest, ProductHelpers) {
  auto* t = make<QorEvalIntTimesI>(nullptr, leaf(0, 1), leaf(0, 1));
  EXPECT_EQ(t->minPosPos(0, 5, 6, 12), 2);
  EXPECT_EQ(t->maxPosPos(0, 5, 6, 12), 12);
  EXPECT_EQ(t->minPosPos(2, 3, 6, 12), 2);
  EXPECT_EQ(t->maxPosPos(2, 3, 6, 12), 6);
  EXPECT_EQ(t->minPosPos(-3, -2, 6, 12), -6);
  EXPECT_EQ(t->maxPosPos(-3, -2, 6, 12), -2);
  EXPECT_EQ(t->minPosPos(-3, 0, 6, 12), -12);
  EXPECT_EQ(t->minPosPos(-3, 4, 6, 12), -12);
  EXPECT_EQ(t->maxPosPos(-3, 4, 6, 12), 12);
  EXPECT_EQ(t->newMin(2, 4, -7, 9), -3);
  EXPECT_EQ(t->newMax(2, 4, -7, 9), 4);
  EXPECT_EQ(t->newMin(-4, -2, -7, 9), -4);
  EXPECT_EQ(t->newMax(-4, -2, -7, 9), 3);
  EXPECT_EQ(t->newMin(-4, 2, -7, 9), -Inf);
  EXPECT_THROW(t->minPosPos(1, 2, 0, 3), QorWrongUsage);
  EXPECT_THROW(t->maxPosPos(1, 2, -1, 3), QorWrongUsage);
  EXPECT_FALSE(narrow([&] { t->minPosPos(0, 0, 1, 3); }));
  auto* d = make<QorEvalIntDivI>(nullptr, leaf(0, 1), leaf(1, 2));
  EXPECT_THROW(d->reduceDomainOfX(-1, 2, 0, 1), QorWrongUsage);
  EXPECT_THROW(d->setRangeInternalWhenSignYIsNOTKnown(0, 1), QorWrongUsage);
}

// --- sums over arrays ---

TEST_F(IntNodesTest, BinarySumPutsConstantRight) {
  auto* x = leaf(0, 4);
  auto* three = c(3);
  auto* s = make<QorEvalIntSumI>(nullptr, three, x);
  EXPECT_EQ(s->left, x);
  EXPECT_EQ(s->right, three);
  EXPECT_EQ(range(s), R(3, 7));
}

TEST_F(IntNodesTest, SumArrayFoldsConstants) {
  auto* x = leaf(0, 1);
  auto* y = leaf(0, 2);
  auto* a = nary<QorEvalIntSumArrayI>({x, c(2), y, c(3)});
  ASSERT_EQ(a->count, 3);
  EXPECT_EQ(a->operands[0], x);
  EXPECT_EQ(a->operands[1], y);
  EXPECT_TRUE(a->operands[2]->isConst());
  EXPECT_EQ(a->operands[2]->getMin(), 5);
  auto* b = nary<QorEvalIntSumArrayI>({x, c(0)});
  ASSERT_EQ(b->count, 1);
  EXPECT_EQ(b->operands[0], x);
  auto* seven = c(7);
  auto* d = nary<QorEvalIntSumArrayI>({x, seven});
  ASSERT_EQ(d->count, 2);
  EXPECT_EQ(d->operands[1], seven);
  auto* e = nary<QorEvalIntSumArrayI>({c(4), c(-4)});
  EXPECT_EQ(e->count, 0);
  EXPECT_EQ(range(e), R(0, 0));
}

TEST_F(IntNodesTest, SumArrayIsFiniteOnlyWhenEveryOperandIsBound) {
  auto* x = leaf(4, 4);
  auto* y = leaf(0, 9);
  auto* s = nary<QorEvalIntSumArrayI>({x, y});
  EXPECT_EQ(range(s), R(-Inf, Inf));
  EXPECT_FALSE(s->isBound());
  auto* s2 = nary<QorEvalIntSumArrayI>({x, leaf(1, 1)});
  EXPECT_EQ(range(s2), R(5, 5));
  EXPECT_TRUE(s2->isBound());
  EXPECT_EQ(s2->maxWidth, 0);
  // Nothing moves while the sum's range is unknown.
  ASSERT_TRUE(narrow([&] { s->setRange(0L, 5L); }));
  EXPECT_EQ(R(y->min, y->max), R(0, 9));
  // A request off the single value fails.
  EXPECT_FALSE(narrow([&] { s2->setRange(6L, 8L); }));
}

TEST_F(IntNodesTest, SumArrayNarrowsByLastWidth) {
  auto* x = leaf(0, 4);
  auto* y = leaf(1, 1);
  auto* s = nary<QorEvalIntSumArrayI>({x, y});
  // A range and width left by an earlier complete computation.
  s->min = 1;
  s->max = 5;
  s->maxWidth = 4;
  s->stamp = ev->currentStamp;
  ASSERT_TRUE(narrow([&] { s->setRange(-Inf, 3L); }));
  EXPECT_EQ(R(x->min, x->max), R(0, 2));
  EXPECT_EQ(R(y->min, y->max), R(1, 1));
}

TEST_F(IntNodesTest, VisitOrderAndSubstitution) {
  auto* x = leaf(0, 1);
  auto* y = leaf(0, 2);
  auto* s = nary<QorEvalIntSumArrayI>({x, y});
  std::vector<const QorEvalExprI*> seen;
  struct Rec : QorEvalExprVisitor {
    std::vector<const QorEvalExprI*>* seen;
    void visit(const QorEvalExprI* n) override { seen->push_back(n); }
  } rec;
  rec.seen = &seen;
  s->accept(&rec);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], s);
  EXPECT_EQ(seen[1], x);
  EXPECT_EQ(seen[2], y);
  EXPECT_FALSE(s->hasSubstitutionExpr(0));
  EXPECT_FALSE(s->hasSubstitutionExpr(1));
  EXPECT_TRUE(nary<QorEvalIntSumArrayI>({leaf(1, 1), leaf(2, 2)})->hasSubstitutionExpr(1));
  auto* t = make<QorEvalIntTimesI>(nullptr, x, leaf(3, 3));
  EXPECT_FALSE(t->hasSubstitutionExpr(1));
  EXPECT_FALSE(t->hasSubstitutionExpr(0));
}

TEST_F(IntNodesTest, GroundExpressionsOfSumAndProduct) {
  QorNumVar v(env, 0, 10, QORINT);
  auto* var = make<QorEvalIntVarI>(v.getImpl());
  auto* s = nary<QorEvalIntSumArrayI>({var, leaf(2, 2), leaf(3, 3)});
  ASSERT_TRUE(s->hasSubstitutionExpr(1));
  QorIntExprI* e = s->getSubstitutionAsIntExpr();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getExprUsed(), 0);
  auto* p = make<QorEvalIntTimesI>(nullptr, var, leaf(4, 4));
  ASSERT_TRUE(p->hasSubstitutionExpr(1));
  EXPECT_NE(p->getSubstitutionAsIntExpr(), nullptr);
  auto* k = make<QorEvalIntTimesI>(nullptr, leaf(6, 6), leaf(7, 7));
  QorIntExprI* ke = k->getSubstitutionAsIntExpr();
  ASSERT_NE(ke, nullptr);
  EXPECT_EQ(ke->getExprUsed(), 0);
  EXPECT_EQ(QorIntExprArg(ke).getNumConstant(), 42);
}

// --- minimum and maximum over arrays ---

TEST_F(IntNodesTest, ArrayMinMax) {
  EXPECT_EQ(range(nary<QorEvalIntMinArrayI>({})), R(-Inf, -Inf));
  EXPECT_EQ(range(nary<QorEvalIntMaxArrayI>({})), R(-Inf, -Inf));
  auto* x = leaf(0, 10);
  auto* y = leaf(5, 9);
  auto* z = leaf(12, 20);
  auto* m = nary<QorEvalIntMinArrayI>({x, y, z});
  EXPECT_EQ(range(m), R(0, 9));
  // Two candidates: x gets its min, nobody gets a max.
  ASSERT_TRUE(narrow([&] { m->setRange(3L, 6L); }));
  EXPECT_EQ(R(x->min, x->max), R(3, 10));
  EXPECT_EQ(R(y->min, y->max), R(5, 9));
  EXPECT_EQ(R(z->min, z->max), R(12, 20));
  // A single candidate takes the max.
  auto* p = leaf(0, 10);
  auto* q = leaf(8, 12);
  auto* m2 = nary<QorEvalIntMinArrayI>({p, q});
  ASSERT_TRUE(narrow([&] { m2->setRange(2L, 5L); }));
  EXPECT_EQ(R(p->min, p->max), R(2, 5));
  EXPECT_EQ(R(q->min, q->max), R(8, 12));
  auto* M = nary<QorEvalIntMaxArrayI>({leaf(0, 10), leaf(-5, 3)});
  EXPECT_EQ(range(M), R(0, 10));
  ASSERT_TRUE(narrow([&] { M->setRange(5L, 7L); }));
  auto* a = M->operands[0];
  auto* b = M->operands[1];
  EXPECT_EQ(R(a->min, a->max), R(5, 7));
  EXPECT_EQ(R(b->min, b->max), R(-5, 3));
  EXPECT_FALSE(narrow([&] { m->setRange(-5L, -1L); }));
  EXPECT_THROW(m->setRangeInternal(5, 4), QorWrongUsage);
  EXPECT_THROW(M->setRangeInternal(5, 4), QorWrongUsage);
}

// Random ranges and requests: the computed range holds every value the
// operands can give, and narrowing keeps every pair of operand values whose
// result meets the request (and fails only when there is none).
TEST_F(IntBoundsTest, RandomNarrowingKeepsEveryFeasiblePoint) {
  std::mt19937 rng(1216);
  auto pick = [&](int lo, int hi) { return static_cast<long>(std::uniform_int_distribution<int>(lo, hi)(rng)); };
  const Op ops[] = {Sum, Times, Div, Mod, Min, Max, Abs, Square};
  for (int round = 0; round < 6000; ++round) {
    Op op = ops[round % 8];
    bool unary = op == Abs || op == Square;
    long xl = pick(-12, 12), xu = xl + pick(0, 12);
    long yl = pick(-8, 8), yu = yl + pick(0, 8);
    if (unary) yl = yu = 0;
    if ((op == Div || op == Mod) && yl == 0 && yu == 0) yu = 2;
    auto* x = leaf(xl, xu);
    auto* y = leaf(yl, yu);
    auto* n = build(op, x, y);
    long lo = pick(-40, 40), hi = lo + pick(0, 30);
    std::vector<std::pair<long, long>> feasible;
    long nl = n->getMin(), nu = n->getMax();
    for (long a = xl; a <= xu; ++a) {
      for (long b = yl; b <= yu; ++b) {
        if ((op == Div || op == Mod) && b == 0) continue;
        long z = apply(op, a, b);
        ASSERT_TRUE(nl <= z && z <= nu) << op << " x [" << xl << "," << xu << "] y [" << yl << "," << yu
                                        << "] value " << z << " outside [" << nl << "," << nu << "]";
        if (z >= lo && z <= hi) feasible.emplace_back(a, b);
      }
    }
    bool ok = narrow([&] { n->setRange(lo, hi); });
    if (!ok) {
      EXPECT_TRUE(feasible.empty()) << op << " x [" << xl << "," << xu << "] y [" << yl << "," << yu << "] ask ["
                                    << lo << "," << hi << "]";
      continue;
    }
    for (auto [a, b] : feasible) {
      ASSERT_TRUE(x->min <= a && a <= x->max && y->min <= b && b <= y->max)
          << op << " x [" << xl << "," << xu << "] y [" << yl << "," << yu << "] ask [" << lo << "," << hi
          << "] lost (" << a << "," << b << ")";
    }
  }
}

TEST_F(IntNodesTest, RandomArrayNodesAreSound) {
  std::mt19937 rng(4242);
  auto pick = [&](int lo, int hi) { return static_cast<long>(std::uniform_int_distribution<int>(lo, hi)(rng)); };
  for (int round = 0; round < 1500; ++round) {
    bool isMin = round % 2 == 0;
    long lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
      lo[i] = pick(-6, 6);
      hi[i] = lo[i] + pick(0, 5);
    }
    auto* a = leaf(lo[0], hi[0]);
    auto* b = leaf(lo[1], hi[1]);
    auto* d = leaf(lo[2], hi[2]);
    QorEvalIntExprI* n = isMin ? static_cast<QorEvalIntExprI*>(nary<QorEvalIntMinArrayI>({a, b, d}))
                               : static_cast<QorEvalIntExprI*>(nary<QorEvalIntMaxArrayI>({a, b, d}));
    long rl = pick(-8, 8), rh = rl + pick(0, 6);
    long nl = n->getMin(), nu = n->getMax();
    std::vector<std::vector<long>> feasible;
    for (long p = lo[0]; p <= hi[0]; ++p)
      for (long q = lo[1]; q <= hi[1]; ++q)
        for (long r = lo[2]; r <= hi[2]; ++r) {
          long z = isMin ? std::min({p, q, r}) : std::max({p, q, r});
          ASSERT_TRUE(nl <= z && z <= nu);
          if (z >= rl && z <= rh) feasible.push_back({p, q, r});
        }
    bool ok = narrow([&] { n->setRange(rl, rh); });
    if (!ok) {
      EXPECT_TRUE(feasible.empty());
      continue;
    }
    for (auto& f : feasible)
      ASSERT_TRUE(a->min <= f[0] && f[0] <= a->max && b->min <= f[1] && f[1] <= b->max && d->min <= f[2] &&
                  f[2] <= d->max)
          << (isMin ? "min" : "max") << " round " << round;
  }
}

// Bounds at and near the integer infinities: every node either throws the
// overflow exception or gives a range holding the corner values, and
// narrowing with extreme requests ends normally or fails, never otherwise.
TEST_F(IntBoundsTest, ExtremeBoundsOverflowOrStaySound) {
  std::mt19937 rng(77);
  const long pool[] = {-Inf, -Inf + 1, -(1L << 40), -94906266, -3, -1, 0, 1, 2, 94906265, 1L << 40, Inf - 1, Inf};
  auto any = [&] { return pool[std::uniform_int_distribution<int>(0, 12)(rng)]; };
  const Op ops[] = {Sum, Times, Div, Mod, Min, Max, Abs, Square};
  for (int round = 0; round < 4000; ++round) {
    Op op = ops[round % 8];
    long xl = any(), xu = any(), yl = any(), yu = any();
    if (xl > xu) std::swap(xl, xu);
    if (yl > yu) std::swap(yl, yu);
    if ((op == Div || op == Mod) && yl == 0 && yu == 0) yu = 1;
    auto* x = leaf(xl, xu);
    auto* y = leaf(yl, yu);
    auto* n = build(op, x, y);
    try {
      long nl = n->getMin(), nu = n->getMax();
      for (long a : {xl, xu})
        for (long b : {yl, yu}) {
          if ((op == Div || op == Mod) && b == 0) continue;
          __int128 z = op == Times ? static_cast<__int128>(a) * b
                       : op == Square ? static_cast<__int128>(a) * a
                       : op == Sum    ? static_cast<__int128>(a) + b
                                      : apply(op, a, b);
          if (z > Inf || z < -Inf) continue;
          ASSERT_TRUE(nl <= z && z <= nu) << op << " x [" << xl << "," << xu << "] y [" << yl << "," << yu << "]";
        }
    } catch (const QorAdvModelEvaluator::Overflow&) {
      continue;
    }
    long a = any(), b = any();
    if (a > b) std::swap(a, b);
    try {
      narrow([&] { n->setRange(a, b); });
    } catch (const QorAdvModelEvaluator::Overflow&) {
    }
    EXPECT_LE(x->min, x->max);
    EXPECT_LE(y->min, y->max);
  }
}

TEST_F(IntNodesTest, BoundNeedsBoundOperands) {
  auto* x = leaf(0, 0);
  auto* y = leaf(-5, 5);
  auto* t = make<QorEvalIntTimesI>(nullptr, x, y);
  EXPECT_EQ(range(t), R(0, 0));
  EXPECT_FALSE(t->isBound());
  auto* u = make<QorEvalIntTimesI>(nullptr, x, leaf(3, 3));
  EXPECT_TRUE(u->isBound());
  EXPECT_FALSE(nary<QorEvalIntMinArrayI>({leaf(1, 1), leaf(0, 4)})->isBound());
}

// A node rereads its operands after they were narrowed, and a narrowing
// through a chain of nodes reaches the leaves.
TEST_F(IntNodesTest, ChainsFollowTheirOperands) {
  auto* x = leaf(0, 10);
  auto* y = leaf(-4, 4);
  auto* t = make<QorEvalIntTimesI>(nullptr, x, y);
  auto* s = make<QorEvalIntSumI>(nullptr, t, c(5));
  auto* a = make<QorEvalIntAbsI>(nullptr, s);
  EXPECT_EQ(range(s), R(-35, 45));
  EXPECT_EQ(range(a), R(0, 45));
  ASSERT_TRUE(narrow([&] { x->setRange(2L, 3L); }));
  EXPECT_EQ(range(t), R(-12, 12));
  EXPECT_EQ(range(a), R(0, 17));
  // |x*y + 5| <= 2 leaves x*y in [-7, -3]: y in [-3, -1].
  ASSERT_TRUE(narrow([&] { a->setRange(0L, 2L); }));
  EXPECT_EQ(R(y->min, y->max), R(-3, -1));
  EXPECT_EQ(R(x->min, x->max), R(2, 3));
  EXPECT_EQ(range(s), R(-4, 3));
}

}  // namespace
