// Sums: the incremental sum constraint, the exact 128-bit one, array-sum
// expressions in integer and overflow modes, and the factory's shapes.
#include <gtest/gtest.h>

#include <numeric>

#include "../constraints/cons_check.h"
#include "engine/core/sums/array_sum.h"
#include "engine/core/sums/sum_ct.h"

namespace {

using kal_test::CheckSound;
using kal_test::Domain;
using kal_test::DomainOf;
using kal_test::ExprRangeCt;
using kal_test::Store;
using kal_test::Vars;

constexpr long M = (long{1} << 53) - 1;

Domain Range(long lo, long hi) {
  Domain v;
  for (long i = lo; i <= hi; ++i) v.push_back(i);
  return v;
}

// Variable 0 is the sum of the others.
template <class Ct>
kal_test::BuildCt SumCt(long pushed) {
  return [pushed](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
    auto** summands = static_cast<QacZTRIntVarI**>(m->allocate(sizeof(QacZTRIntVarI*) * v.size()));
    for (size_t i = 1; i < v.size(); ++i) summands[i - 1] = v[i];
    Ct* ct = new (m) Ct(v[0], static_cast<long>(v.size()) - 1, summands);
    if constexpr (std::is_same_v<Ct, QacIntSumCtI>) ct->markPushed(pushed);
    return ct;
  };
}

bool SumHolds(const kal_test::Assignment& a) {
  return a[0] == std::accumulate(a.begin() + 1, a.end(), 0L);
}

TEST(IntSumCt, DeferredPassNarrowsEverySummand) {
  Store s({Range(0, 30), Range(0, 10), Range(0, 10), Range(0, 10)});
  auto* ct = static_cast<QacIntSumCtI*>(SumCt<QacIntSumCtI>(1)(s.m(), s.vars));
  ASSERT_TRUE(s.add(ct));
  ASSERT_TRUE(s.run([&] { s.vars[0]->setMax(5); }));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(DomainOf(s.vars[i]), Range(0, 5)) << i;
  EXPECT_EQ(ct->getSumOfMaxs(), 15);
}

TEST(IntSumCt, SumBelowTheMinimaFailsBeforeNarrowing) {
  Store s({Range(0, 30), Range(2, 10), Range(2, 10)});
  ASSERT_TRUE(s.add(SumCt<QacIntSumCtI>(0)(s.m(), s.vars)));
  EXPECT_FALSE(s.run([&] { s.vars[0]->setMax(3); }));
}

TEST(IntSumCt, UnboundedSummandsImposeNoBound) {
  Store s({Range(-100, 100), {0}});
  s.vars.insert(s.vars.begin() + 1, kal_test::MakeVar(s.m(), -M, 0));
  ASSERT_TRUE(s.add(SumCt<QacIntSumCtI>(0)(s.m(), s.vars)));
  EXPECT_EQ(s.vars[0]->getMin(), -100);
  EXPECT_EQ(s.vars[0]->getMax(), 0);
}

TEST(IntSumCt, FixedSummandsLeaveTheLiveListAndComeBack) {
  Store s({Range(0, 30), Range(0, 10), Range(0, 10), Range(0, 10)});
  auto* ct = static_cast<QacIntSumCtI*>(SumCt<QacIntSumCtI>(0)(s.m(), s.vars));
  ASSERT_TRUE(s.add(ct));
  s.m()->pushState();
  ASSERT_TRUE(s.run([&] {
    s.vars[1]->setValue(4);
    s.vars[0]->setMax(12);
  }));
  EXPECT_EQ(ct->getActiveCount(), 2);
  EXPECT_EQ(DomainOf(s.vars[2]), Range(0, 8));
  s.m()->popState();
  EXPECT_EQ(ct->getActiveCount(), 3);
  EXPECT_EQ(DomainOf(s.vars[2]), Range(0, 10));
}

TEST(SumCt, HugeSumsOfMaximaGiveNoBound) {
  Store s({Range(-5, 5)});
  s.vars.push_back(kal_test::MakeVar(s.m(), 0, M));
  s.vars.push_back(kal_test::MakeVar(s.m(), 0, M));
  ASSERT_TRUE(s.add(SumCt<QacSumCtI>(0)(s.m(), s.vars)));
  EXPECT_EQ(DomainOf(s.vars[0]), Range(0, 5));
  EXPECT_EQ(s.vars[1]->getMax(), 5);
}

struct SumSoundCase {
  const char* name;
  kal_test::BuildCt build;
};
void PrintTo(const SumSoundCase& c, std::ostream* os) { *os << c.name; }

class SumSoundness : public ::testing::TestWithParam<SumSoundCase> {};

TEST_P(SumSoundness, NoSolutionLostAndAssignmentsJudgedRight) {
  std::mt19937 rng(42);
  for (int round = 0; round < 40; ++round) {
    auto doms = kal_test::RandomDomains(rng, 4, -2, 3, 0.6);
    doms[0] = kal_test::RandomDomains(rng, 1, -6, 9, 0.5)[0];
    CheckSound(doms, GetParam().build, SumHolds);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SumSoundness,
                         ::testing::Values(SumSoundCase{"Incremental", SumCt<QacIntSumCtI>(0)},
                                           SumSoundCase{"Pushed", SumCt<QacIntSumCtI>(1)},
                                           SumSoundCase{"Exact", SumCt<QacSumCtI>(0)}),
                         [](const ::testing::TestParamInfo<SumSoundCase>& info) { return std::string(info.param.name); });

// --- array sums ---

QacZTRIntExpI** Terms(QacZTRManagerI* m, const Vars& v, size_t from) {
  auto** t = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * (v.size() - from)));
  for (size_t i = from; i < v.size(); ++i) t[i - from] = v[i];
  return t;
}

TEST(ArraySum, NarrowingPassesDownToTheSummands) {
  Store s({Range(0, 10), Range(0, 10)});
  QacZTRIntExpI* sum = QacBaseSum(s.m(), 2, Terms(s.m(), s.vars, 0));
  ASSERT_TRUE(s.run([&] { sum->setRange(15, 20); }));
  EXPECT_EQ(DomainOf(s.vars[0]), Range(5, 10));
  EXPECT_EQ(DomainOf(s.vars[1]), Range(5, 10));
  EXPECT_FALSE(s.run([&] { sum->setRange(25, 30); }));
}

TEST(ArraySum, OverflowModeLastsUntilTheBoundsAreSafe) {
  Store s({Range(0, 10)});
  s.vars.push_back(kal_test::MakeVar(s.m(), 0, M));
  QacZTRIntExpI* sum = QacBaseSum(s.m(), 2, Terms(s.m(), s.vars, 0));
  auto* group = dynamic_cast<QacOverflowArraySumI*>(sum);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(sum->getMax(), M);
  EXPECT_TRUE(group->isOverflowPossible());
  s.m()->pushState();
  ASSERT_TRUE(s.run([&] { s.vars[1]->setMax(100); }));
  EXPECT_EQ(sum->getMax(), 110);
  EXPECT_FALSE(group->isOverflowPossible());
  s.m()->popState();
  EXPECT_TRUE(group->isOverflowPossible());
  std::ostringstream out;
  sum->display(out);
  EXPECT_EQ(out.str().rfind("QacZTRArraySumI(", 0), 0u);
}

class ArraySumSoundness : public ::testing::TestWithParam<int> {};

// Variable 0 holds the range the sum of the others is narrowed to.
TEST_P(ArraySumSoundness, NarrowingKeepsEverySolution) {
  std::mt19937 rng(GetParam());
  for (int round = 0; round < 40; ++round) {
    auto doms = kal_test::RandomDomains(rng, 3, -2, 3, 0.6);
    std::uniform_int_distribution<long> pick(-6, 9);
    const long lo = pick(rng), hi = lo + std::uniform_int_distribution<long>(0, 4)(rng);
    CheckSound(
        doms,
        [lo, hi](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
          return new (m) ExprRangeCt(QacBaseSum(m, static_cast<long>(v.size()), Terms(m, v, 0)), lo, hi);
        },
        [lo, hi](const kal_test::Assignment& a) {
          const long s = std::accumulate(a.begin(), a.end(), 0L);
          return lo <= s && s <= hi;
        });
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ArraySumSoundness, ::testing::Values(1, 2));

TEST(SumFactory, ShapesFollowTheSizeAndThePushedMode) {
  Store s({});
  for (int i = 0; i < 2100; ++i) s.vars.push_back(kal_test::MakeVar(s.m(), 0, 3));
  auto sumOf = [&](long n) { return QacSum(s.m(), n, Terms(s.m(), Vars(s.vars.begin(), s.vars.begin() + n), 0)); };
  EXPECT_EQ(sumOf(1), s.vars[0]);
  EXPECT_NE(dynamic_cast<QacZTRArraySumI*>(sumOf(19)), nullptr);
  auto* twenty = dynamic_cast<QacZTRArraySumI*>(sumOf(20));
  ASSERT_NE(twenty, nullptr);
  EXPECT_EQ(twenty->getSize(), 20);
  // 400 summands: 20 groups summed by one more array sum.
  auto* top = dynamic_cast<QacZTRArraySumI*>(sumOf(400));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->getSize(), 20);
  EXPECT_EQ(top->getMax(), 1200);
  // Pushed mode: a new variable tied by the incremental constraint.
  s.m()->setUsePushedSum(1);
  QacZTRIntExpI* pushed = sumOf(12);
  EXPECT_TRUE(pushed->isVariable());
  EXPECT_EQ(pushed->getMax(), 36);
  EXPECT_NE(dynamic_cast<QacZTRArraySumI*>(sumOf(9)), nullptr);
  QacZTRIntExpI* chunked = sumOf(2049);
  EXPECT_EQ(chunked->getMax(), 2049 * 3);
}

}  // namespace

// --- sums over array handles and scalar products ---

#include "engine/core/arith/int_arrays.h"
#include "engine/core/base/exception.h"
#include "engine/core/vars/int_handles.h"

namespace {

QacZTRIntVarArray Array(Store& s, std::initializer_list<long> positions) {
  QacZTRIntVarArray a;
  a._ctor(s.m(), static_cast<long>(positions.size()));
  long i = 0;
  for (long p : positions) a[i++] = s.vars[p];
  return a;
}

TEST(ScalProd, ConstantCoefficientsBoundAndNarrow) {
  Store s({Range(0, 4), Range(-1, 2), Range(1, 3)});
  QacZTRIntArray c(s.m(), 3, 2L, -3L, 1L);
  QacZTRIntExpI* e = QacScalProd(Array(s, {0, 1, 2}), c).getImpl();
  // 2x - 3y + z over x in 0..4, y in -1..2, z in 1..3.
  EXPECT_EQ(e->getMin(), 0 - 6 + 1);
  EXPECT_EQ(e->getMax(), 8 + 3 + 3);
  ASSERT_TRUE(s.add(new (s.m()) ExprRangeCt(e, 14, 14)));
  EXPECT_EQ(s.domains(), (std::vector<Domain>{{4}, {-1}, {3}}));
  // Either order of the operands gives the same product.
  EXPECT_EQ(QacScalProd(c, Array(s, {0, 1, 2})).getImpl()->getMin(), 14);
}

TEST(ScalProd, VariableProductsAndConstantArrays) {
  Store s({Range(1, 3), Range(-2, 2), Range(0, 1), Range(4, 5)});
  QacZTRIntExpI* e = QacScalProd(Array(s, {0, 2}), Array(s, {1, 3})).getImpl();
  EXPECT_EQ(e->getMin(), -6);
  EXPECT_EQ(e->getMax(), 6 + 5);
  QacZTRIntArray a(s.m(), 3, 1L, 2L, 3L), b(s.m(), 3, 4L, -5L, 6L);
  EXPECT_EQ(QacScalProd(a, b), 4 - 10 + 18);
  EXPECT_EQ(QacSum(b), 5);
  const long one[] = {1, 1};
  QacZTRConstIntArray ones(s.m(), 2, one);
  EXPECT_EQ(QacScalProd(Array(s, {0, 3}), ones).getImpl()->getMax(), 8);
  EXPECT_EQ(QacSum(Array(s, {0, 1, 3})).getImpl()->getMin(), 3);
}

TEST(ScalProd, SizesMustMatch) {
  Store s({Range(0, 1), Range(0, 1), Range(0, 1), Range(0, 1)});
  QacZTRIntVarArray empty;
  empty._ctor(s.m(), 0);
  QacZTRIntExpI* zero = QacScalProd(empty, empty).getImpl();
  EXPECT_TRUE(zero->isBound());
  EXPECT_EQ(zero->getMin(), 0);
  EXPECT_EQ(QacScalProd(empty, QacZTRIntArray()).getImpl()->getMin(), 0);
  EXPECT_THROW(QacScalProd(Array(s, {0, 1, 2}), Array(s, {0, 1, 2, 3})), QacException);
  EXPECT_THROW(QacScalProd(Array(s, {0, 1}), QacZTRIntArray()), QacException);
  QacZTRIntArray a(s.m(), 2, 1L, 2L), b(s.m(), 3, 1L, 2L, 3L);
  EXPECT_THROW(QacScalProd(a, b), QacException);
}

TEST(ScalProd, NarrowingKeepsEverySolution) {
  std::mt19937 rng(3);
  for (int round = 0; round < 40; ++round) {
    auto doms = kal_test::RandomDomains(rng, 3, -2, 3, 0.6);
    long coef[3];
    for (long& k : coef) k = std::uniform_int_distribution<long>(-3, 3)(rng);
    const long lo = std::uniform_int_distribution<long>(-6, 6)(rng), hi = lo + 3;
    CheckSound(
        doms,
        [&](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
          QacZTRIntVarArray x;
          x._ctorOf(m, v[0], v[1], v[2]);
          QacZTRIntArray c(m, 3, coef[0], coef[1], coef[2]);
          return new (m) ExprRangeCt(QacScalProd(x, c).getImpl(), lo, hi);
        },
        [&](const kal_test::Assignment& a) {
          const long r = coef[0] * a[0] + coef[1] * a[1] + coef[2] * a[2];
          return lo <= r && r <= hi;
        });
  }
}

}  // namespace
