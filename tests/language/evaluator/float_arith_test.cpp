// Float product, quotient, minimum and maximum: bounds and narrowing.
#include <cmath>
#include <random>
#include <vector>

#include "language/evaluator/float_arith.h"
#include "tests/language/evaluator/eval_fixture.h"

namespace {

class FloatArithTest : public EvalTest {
 protected:
  TestFloatLeaf* f(double lo, double hi) { return make<TestFloatLeaf>(lo, hi); }
  template <class T>
  T* nary(std::initializer_list<QorEvalNumExprI*> ops) {
    auto** a = static_cast<QorEvalNumExprI**>(ev->nodeAllocator->allocate((ops.size() + 1) * sizeof(QorEvalNumExprI*)));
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
};

struct Range {
  double lo, hi;
};

TEST_F(FloatArithTest, ProductBoundsTable) {
  struct Case {
    Range x, y, r;
  } cases[] = {
      {{-3, 1}, {-3, 1}, {-3, 9}},
      {{2, 3}, {4, 5}, {8, 15}},
      {{-2, -1}, {3, 4}, {-8, -3}},
      {{0, 0}, {-INFINITY, INFINITY}, {0, 0}},
      {{0, 1}, {0, INFINITY}, {0, INFINITY}},
      {{-1, 2}, {-INFINITY, 3}, {-INFINITY, INFINITY}},
  };
  for (const Case& c : cases) {
    auto* t = make<QorEvalFloatTimesI>(nullptr, f(c.x.lo, c.x.hi), f(c.y.lo, c.y.hi));
    EXPECT_EQ(t->getLB(), c.r.lo) << c.x.lo << " " << c.x.hi << " " << c.y.lo << " " << c.y.hi;
    EXPECT_EQ(t->getUB(), c.r.hi) << c.x.lo << " " << c.x.hi << " " << c.y.lo << " " << c.y.hi;
  }
}

TEST_F(FloatArithTest, ProductNarrowsFactorsTable) {
  struct Case {
    Range x, y, ask, x2, y2;
  } cases[] = {
      {{2, 3}, {4, 5}, {10, 12}, {2, 3}, {4, 5}},
      {{2, 3}, {4, 5}, {14, 15}, {2.8, 3}, {14.0 / 3, 5}},
      {{-1, 1}, {1, 2}, {0, 0}, {0, 0}, {1, 2}},
      {{-3, -2}, {4, 5}, {-12, -10}, {-3, -2}, {4, 5}},
      {{-3, -2}, {4, 5}, {-15, -14}, {-3, -2.8}, {14.0 / 3, 5}},
      // The other factor touches zero: no bound follows from a positive product.
      {{0, 4}, {0, 10}, {1, 2}, {0, 4}, {0, 10}},
  };
  for (const Case& c : cases) {
    auto* x = f(c.x.lo, c.x.hi);
    auto* y = f(c.y.lo, c.y.hi);
    auto* t = make<QorEvalFloatTimesI>(nullptr, x, y);
    ASSERT_TRUE(narrow([&] { t->setRange(c.ask.lo, c.ask.hi); }));
    EXPECT_DOUBLE_EQ(x->lb, c.x2.lo) << c.ask.lo;
    EXPECT_DOUBLE_EQ(x->ub, c.x2.hi) << c.ask.lo;
    EXPECT_DOUBLE_EQ(y->lb, c.y2.lo) << c.ask.lo;
    EXPECT_DOUBLE_EQ(y->ub, c.y2.hi) << c.ask.lo;
  }
}

TEST_F(FloatArithTest, ProductOfZeroFactorCannotBePositive) {
  auto* t = make<QorEvalFloatTimesI>(nullptr, f(0, 0), f(-5, 5));
  EXPECT_FALSE(narrow([&] { t->setRange(1, 2); }));
  EXPECT_THROW(t->minPosPos(1, 2, 0, 3), QorWrongUsage);
  EXPECT_THROW(t->maxPosPos(1, 2, 1, -3), QorWrongUsage);
}

TEST_F(FloatArithTest, ProductSubstitution) {
  QorNumVar v(env, 0, 10);
  auto* var = make<QorEvalFloatVarI>(v.getImpl());
  auto* t = make<QorEvalFloatTimesI>(nullptr, var, f(3, 3));
  EXPECT_FALSE(t->hasSubstitutionExpr(0));
  EXPECT_TRUE(t->hasSubstitutionExpr(1));
  EXPECT_NE(t->getSubstitutionAsNumExpr(), nullptr);
  EXPECT_FALSE(make<QorEvalFloatTimesI>(nullptr, f(0, 1), f(3, 3))->hasSubstitutionExpr(1));
  EXPECT_NE(make<QorEvalFloatTimesI>(nullptr, f(2, 2), f(3, 3))->getSubstitutionAsNumExpr(), nullptr);
}

TEST_F(FloatArithTest, QuotientBoundsTable) {
  struct Case {
    Range x, y, r;
  } cases[] = {
      {{6, 8}, {2, 4}, {1.5, 4}},
      {{6, 8}, {-4, -2}, {-4, -1.5}},
      {{-8, 6}, {2, 4}, {-4, 3}},
      {{-8, 6}, {-4, -2}, {-3, 4}},
      {{6, 8}, {-1, 1}, {-INFINITY, INFINITY}},
      {{1, 2}, {0, 0}, {INFINITY, INFINITY}},
      {{-2, -1}, {0, 0}, {-INFINITY, -INFINITY}},
      {{-1, 1}, {0, 0}, {-INFINITY, INFINITY}},
  };
  for (const Case& c : cases) {
    auto* d = make<QorEvalFloatDivI>(nullptr, f(c.x.lo, c.x.hi), f(c.y.lo, c.y.hi));
    EXPECT_EQ(d->getLB(), c.r.lo) << c.x.lo << " " << c.x.hi << " " << c.y.lo << " " << c.y.hi;
    EXPECT_EQ(d->getUB(), c.r.hi) << c.x.lo << " " << c.x.hi << " " << c.y.lo << " " << c.y.hi;
  }
}

TEST_F(FloatArithTest, QuotientOfZeroByZeroIsAnError) {
  auto* d = make<QorEvalFloatDivI>(nullptr, f(0, 0), f(0, 0));
  try {
    d->getLB();
    FAIL() << "no error";
  } catch (const QorInvalidExpression& e) {
    EXPECT_EQ(e.getType(), QorInvalidDivByZero);
    EXPECT_STREQ(QorInvalidExpression::GetMessageKey(e.getType()), "LOADER_INVALID_EXPRESSION_DIVBYZERO");
  }
}

TEST_F(FloatArithTest, QuotientNarrowsTable) {
  struct Case {
    Range x, y, ask, x2, y2;
  } cases[] = {
      {{6, 8}, {2, 4}, {2, 3}, {6, 8}, {2, 4}},
      {{6, 8}, {2, 4}, {3.5, 4}, {7, 8}, {2, 8 / 3.5}},
      {{6, 8}, {-1, 1}, {1, 2}, {6, 8}, {-1, 1}},
      {{-8, -6}, {2, 4}, {-4, -3.5}, {-8, -7}, {2, 8 / 3.5}},
      {{0, 8}, {2, 4}, {0, 1}, {0, 4}, {2, 4}},
  };
  for (const Case& c : cases) {
    auto* x = f(c.x.lo, c.x.hi);
    auto* y = f(c.y.lo, c.y.hi);
    auto* d = make<QorEvalFloatDivI>(nullptr, x, y);
    ASSERT_TRUE(narrow([&] { d->setRange(c.ask.lo, c.ask.hi); }));
    EXPECT_DOUBLE_EQ(x->lb, c.x2.lo) << c.ask.lo;
    EXPECT_DOUBLE_EQ(x->ub, c.x2.hi) << c.ask.lo;
    EXPECT_DOUBLE_EQ(y->lb, c.y2.lo) << c.ask.lo;
    EXPECT_DOUBLE_EQ(y->ub, c.y2.hi) << c.ask.lo;
  }
}

TEST_F(FloatArithTest, MinAndMaxOfTwo) {
  auto* a = f(5, 9);
  auto* b = f(1, 3);
  auto* m = make<QorEvalFloatMinI>(nullptr, a, b);
  EXPECT_EQ(m->getLB(), 1);
  EXPECT_EQ(m->getUB(), 3);
  ASSERT_TRUE(narrow([&] { m->setRange(2, 3); }));
  EXPECT_EQ(a->lb, 5);
  EXPECT_EQ(b->lb, 2);

  auto* x = f(1, 9);
  auto* y = f(1, 9);
  auto* both = make<QorEvalFloatMinI>(nullptr, x, y);
  ASSERT_TRUE(narrow([&] { both->setRange(2, 3); }));
  EXPECT_EQ(x->lb, 2);
  EXPECT_EQ(y->lb, 2);
  EXPECT_EQ(x->ub, 9);
  EXPECT_EQ(y->ub, 9);

  auto* p = f(5, 9);
  auto* q = f(1, 3);
  auto* mx = make<QorEvalFloatMaxI>(nullptr, q, p);
  EXPECT_EQ(mx->getLB(), 5);
  EXPECT_EQ(mx->getUB(), 9);
  ASSERT_TRUE(narrow([&] { mx->setRange(6, 7); }));
  EXPECT_EQ(p->lb, 6);
  EXPECT_EQ(p->ub, 7);
  EXPECT_EQ(q->ub, 3);
  auto* u = f(1, 9);
  auto* w = f(1, 9);
  auto* mx2 = make<QorEvalFloatMaxI>(nullptr, u, w);
  ASSERT_TRUE(narrow([&] { mx2->setRange(1, 4); }));
  EXPECT_EQ(u->ub, 4);
  EXPECT_EQ(w->ub, 4);
  EXPECT_EQ(u->lb, 1);
}

TEST_F(FloatArithTest, MinOverArray) {
  auto* a = f(1, 5);
  auto* b = f(2, 6);
  auto* c = f(7, 9);
  auto* m = nary<QorEvalFloatMinArrayI>({a, b, c});
  EXPECT_EQ(m->getLB(), 1);
  EXPECT_EQ(m->getUB(), 5);
  ASSERT_TRUE(narrow([&] { m->setRange(1, 4); }));
  EXPECT_EQ(a->ub, 5);
  EXPECT_EQ(b->ub, 6);
  ASSERT_TRUE(narrow([&] { m->setRange(1, 1.5); }));
  EXPECT_EQ(a->ub, 1.5);
  EXPECT_EQ(b->ub, 6);
  // A raised lower bound reaches every operand.
  auto* d = f(1, 5);
  auto* e = f(2, 6);
  auto* m2 = nary<QorEvalFloatMinArrayI>({d, e});
  ASSERT_TRUE(narrow([&] { m2->setLB(3); }));
  EXPECT_EQ(d->lb, 3);
  EXPECT_EQ(e->lb, 3);
  // Both bounds inside: candidates are raised, a lone candidate capped.
  auto* g = f(1, 10);
  auto* h = f(6, 10);
  auto* m3 = nary<QorEvalFloatMinArrayI>({g, h});
  ASSERT_TRUE(narrow([&] { m3->setRange(2, 4); }));
  EXPECT_EQ(g->lb, 2);
  EXPECT_EQ(g->ub, 4);
  EXPECT_EQ(h->lb, 6);
  EXPECT_FALSE(narrow([&] { m3->setRange(5, 5); }));
  EXPECT_THROW(m3->setRangeInternal(3, 2), QorWrongUsage);

  auto* none = nary<QorEvalFloatMinArrayI>({});
  EXPECT_EQ(none->getLB(), -INFINITY);
  EXPECT_EQ(none->getUB(), -INFINITY);
  auto* noneMax = nary<QorEvalFloatMaxArrayI>({});
  EXPECT_EQ(noneMax->getLB(), -INFINITY);
  EXPECT_EQ(noneMax->getUB(), -INFINITY);
}

TEST_F(FloatArithTest, MaxOverArray) {
  auto* a = f(1, 5);
  auto* b = f(2, 6);
  auto* c = f(-3, 0);
  auto* m = nary<QorEvalFloatMaxArrayI>({a, b, c});
  EXPECT_EQ(m->getLB(), 2);
  EXPECT_EQ(m->getUB(), 6);
  ASSERT_TRUE(narrow([&] { m->setRange(2, 4); }));
  EXPECT_EQ(a->ub, 4);
  EXPECT_EQ(b->ub, 4);
  EXPECT_EQ(c->ub, 0);
  // Only one operand can reach 4.5 from below 6: it takes the lower bound.
  auto* d = f(1, 3);
  auto* e = f(2, 6);
  auto* m2 = nary<QorEvalFloatMaxArrayI>({d, e});
  ASSERT_TRUE(narrow([&] { m2->setRange(4.5, 6); }));
  EXPECT_EQ(e->lb, 4.5);
  EXPECT_EQ(d->lb, 1);
  EXPECT_FALSE(narrow([&] { m2->setRange(7, 8); }));
}

// Random ranges and requests: the computed range holds every value the
// operands can give, and narrowing keeps every pair of operand values whose
// result meets the request (and fails only when there is none).
TEST_F(FloatArithTest, RandomNarrowingKeepsEveryFeasiblePoint) {
  std::mt19937 rng(20261216);
  auto grid = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng) / 2.0; };
  enum Op { Sum, Times, Div, Min, Max, Count };
  for (int round = 0; round < 3000; ++round) {
    int op = round % Count;
    double xl = grid(-12, 12), xu = xl + grid(0, 12);
    double yl = grid(-12, 12), yu = yl + grid(0, 12);
    if (op == Div && yl <= 0 && yu >= 0) {
      // Divisors keep a known sign and stay off zero.
      double w = yu - yl;
      if (round % 2) {
        yl = 0.5;
        yu = 0.5 + w;
      } else {
        yl = -0.5 - w;
        yu = -0.5;
      }
    }
    auto* x = f(xl, xu);
    auto* y = f(yl, yu);
    QorEvalFloatExprI* node = nullptr;
    switch (op) {
      case Sum: node = make<QorEvalFloatSumI>(nullptr, x, y); break;
      case Times: node = make<QorEvalFloatTimesI>(nullptr, x, y); break;
      case Div: node = make<QorEvalFloatDivI>(nullptr, x, y); break;
      case Min: node = make<QorEvalFloatMinI>(nullptr, x, y); break;
      default: node = make<QorEvalFloatMaxI>(nullptr, x, y); break;
    }
    auto apply = [&](double a, double b) {
      switch (op) {
        case Sum: return a + b;
        case Times: return a * b;
        case Div: return a / b;
        case Min: return a < b ? a : b;
        default: return a > b ? a : b;
      }
    };
    double lo = grid(-40, 40), hi = lo + grid(0, 30);
    std::vector<std::pair<double, double>> feasible;
    for (double a = xl; a <= xu; a += 0.5) {
      for (double b = yl; b <= yu; b += 0.5) {
        double z = apply(a, b);
        ASSERT_GE(z, node->getLB() - 1e-9) << op;
        ASSERT_LE(z, node->getUB() + 1e-9) << op;
        if (z >= lo && z <= hi) feasible.emplace_back(a, b);
      }
    }
    bool ok = narrow([&] { node->setRange(lo, hi); });
    if (!ok) {
      EXPECT_TRUE(feasible.empty()) << op << " x [" << xl << "," << xu << "] y [" << yl << "," << yu << "] ask ["
                                    << lo << "," << hi << "]";
      continue;
    }
    for (auto [a, b] : feasible) {
      ASSERT_TRUE(x->lb <= a + 1e-9 && a - 1e-9 <= x->ub && y->lb <= b + 1e-9 && b - 1e-9 <= y->ub)
          << op << " x [" << xl << "," << xu << "] y [" << yl << "," << yu << "] ask [" << lo << "," << hi
          << "] lost (" << a << "," << b << ")";
    }
  }
}

}  // namespace
