// Minimum and maximum of an expression and a constant, of two expressions
// and of arrays: builder shapes, backward pruning, written forms, and the
// exhaustive check.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../constraints/cons_check.h"
#include "engine/core/minmax/minmax.h"

namespace {

using kal_test::CheckSound;
using kal_test::Domain;
using kal_test::DomainOf;
using kal_test::ExprRangeCt;
using kal_test::Store;
using kal_test::Vars;

Domain Range(long lo, long hi) {
  Domain v;
  for (long i = lo; i <= hi; ++i) v.push_back(i);
  return v;
}

std::string Text(const QacZTRIntExpI* e) {
  std::ostringstream out;
  e->display(out);
  return out.str();
}

TEST(MinMaxBuilders, ShapesFollowTheRanges) {
  Store s({Range(0, 9), Range(0, 10), {5}, Range(6, 10), Range(0, 4), Range(4, 9), Range(0, 5)});
  QacZTRIntExpI* x = s.vars[0];
  EXPECT_EQ(QacZTRMin(x, 9L), x);
  EXPECT_TRUE(QacZTRMin(x, 0L)->isBound());
  EXPECT_EQ(QacZTRMin(x, 0L)->getMin(), 0);
  EXPECT_EQ(QacZTRMax(x, 0L), x);
  EXPECT_TRUE(QacZTRMax(x, 9L)->isBound());
  EXPECT_NE(dynamic_cast<QacZTRIntMinI*>(QacZTRMin(x, 4L)), nullptr);
  EXPECT_EQ(QacZTRMin(x, x), x);
  EXPECT_NE(dynamic_cast<QacZTRIntMinI*>(QacZTRMin(s.vars[2], s.vars[1])), nullptr);
  QacZTRIntExpI* five = QacZTRMin(s.vars[2], s.vars[3]);
  EXPECT_TRUE(five->isBound());
  EXPECT_EQ(five->getMin(), 5);
  EXPECT_EQ(QacZTRMin(s.vars[4], s.vars[5]), s.vars[4]);
  EXPECT_NE(dynamic_cast<QacZTRMinI*>(QacZTRMin(s.vars[6], s.vars[5])), nullptr);
}

struct PruneCase {
  const char* name;
  std::vector<Domain> before;
  std::function<QacZTRIntExpI*(QacZTRManagerI*, const Vars&)> expr;
  long lo, hi;
  bool fails;
  std::vector<Domain> after;
};
void PrintTo(const PruneCase& c, std::ostream* os) { *os << c.name; }

class MinMaxPruning : public ::testing::TestWithParam<PruneCase> {};

TEST_P(MinMaxPruning, SetRangeNarrowsTheOperands) {
  const PruneCase& c = GetParam();
  Store s(c.before);
  QacZTRIntExpI* e = c.expr(s.m(), s.vars);
  const bool ok = s.run([&] { e->setRange(c.lo, c.hi); });
  ASSERT_EQ(ok, !c.fails);
  if (ok) EXPECT_EQ(s.domains(), c.after);
}

QacZTRIntExpI* MinCst3(QacZTRManagerI* m, const Vars& v) { return new (m) QacZTRIntMinI(v[0], 3); }
QacZTRIntExpI* Min2(QacZTRManagerI* m, const Vars& v) { return new (m) QacZTRMinI(v[0], v[1]); }
QacZTRIntExpI* Max2(QacZTRManagerI* m, const Vars& v) { return new (m) QacZTRMaxI(v[0], v[1]); }
QacZTRIntExpI* ArrMax(QacZTRManagerI* m, const Vars& v) {
  auto** t = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * v.size()));
  std::copy(v.begin(), v.end(), t);
  return new (m) QacZTRArrayMax(m, static_cast<long>(v.size()), t);
}
QacZTRIntExpI* ArrMin(QacZTRManagerI* m, const Vars& v) {
  auto** t = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * v.size()));
  std::copy(v.begin(), v.end(), t);
  return new (m) QacZTRArrayMin(m, static_cast<long>(v.size()), t);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinMaxPruning,
    ::testing::Values(PruneCase{"MinCstAboveFails", {Range(0, 9)}, MinCst3, 5, 9, true, {}},
                      PruneCase{"MinCstRaisesMin", {Range(0, 9)}, MinCst3, 1, 9, false, {Range(1, 9)}},
                      PruneCase{"MinCstBelowConstant", {Range(0, 9)}, MinCst3, 1, 2, false, {Range(1, 2)}},
                      PruneCase{"MinBothCandidates", {Range(0, 10), Range(0, 10)}, Min2, 2, 5, false,
                                {Range(2, 10), Range(2, 10)}},
                      PruneCase{"MinSingledOut", {Range(7, 10), Range(0, 10)}, Min2, 2, 5, false,
                                {Range(7, 10), Range(2, 5)}},
                      PruneCase{"MaxSingledOut", {Range(0, 3), Range(0, 10)}, Max2, 5, 8, false,
                                {Range(0, 3), Range(5, 8)}},
                      PruneCase{"ArrayMaxOneCandidate", {Range(0, 3), Range(0, 10)}, ArrMax, 5, 8, false,
                                {Range(0, 3), Range(5, 8)}},
                      PruneCase{"ArrayMinRaises", {Range(2, 9), Range(4, 9)}, ArrMin, 3, 9, false,
                                {Range(3, 9), Range(4, 9)}},
                      PruneCase{"ArrayMinOneBelow", {Range(2, 9), Range(4, 9)}, ArrMin, 0, 3, false,
                                {Range(2, 3), Range(4, 9)}}),
    [](const ::testing::TestParamInfo<PruneCase>& info) { return std::string(info.param.name); });

TEST(MinMaxDisplay, CommaSpacingDiffersBetweenForms) {
  Store s({Range(0, 9), Range(0, 9)});
  std::ostringstream x, y;
  s.vars[0]->display(x);
  s.vars[1]->display(y);
  EXPECT_EQ(Text(QacZTRMin(s.vars[0], 4L)), "QacMin(" + x.str() + ",4)");
  EXPECT_EQ(Text(QacZTRMax(s.vars[0], s.vars[1])), "QacMax(" + x.str() + ", " + y.str() + ")");
}

struct SoundCase {
  const char* name;
  int arity;
  std::function<QacZTRIntExpI*(QacZTRManagerI*, const Vars&)> expr;
  std::function<long(const kal_test::Assignment&)> value;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class MinMaxSoundness : public ::testing::TestWithParam<SoundCase> {};

TEST_P(MinMaxSoundness, NarrowingKeepsEverySolution) {
  const SoundCase& c = GetParam();
  std::mt19937 rng(5);
  for (int round = 0; round < 40; ++round) {
    auto doms = kal_test::RandomDomains(rng, c.arity, -2, 4, 0.6);
    const long lo = std::uniform_int_distribution<long>(-3, 4)(rng);
    const long hi = lo + std::uniform_int_distribution<long>(0, 3)(rng);
    CheckSound(
        doms,
        [&c, lo, hi](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
          return new (m) ExprRangeCt(c.expr(m, v), lo, hi);
        },
        [&c, lo, hi](const kal_test::Assignment& a) {
          const long r = c.value(a);
          return lo <= r && r <= hi;
        });
  }
}

long MinOf(const kal_test::Assignment& a) { return *std::min_element(a.begin(), a.end()); }
long MaxOf(const kal_test::Assignment& a) { return *std::max_element(a.begin(), a.end()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, MinMaxSoundness,
    ::testing::Values(
        SoundCase{"MinCst", 1, MinCst3, [](const kal_test::Assignment& a) { return std::min(a[0], 3L); }},
        SoundCase{"MaxCst", 1, [](QacZTRManagerI* m, const Vars& v) -> QacZTRIntExpI* { return new (m) QacZTRIntMaxI(v[0], 1); },
                  [](const kal_test::Assignment& a) { return std::max(a[0], 1L); }},
        SoundCase{"Min", 2, Min2, MinOf},
        SoundCase{"Max", 2, Max2, MaxOf},
        SoundCase{"ArrayMin", 3, ArrMin, MinOf},
        SoundCase{"ArrayMax", 3, ArrMax, MaxOf},
        SoundCase{"BuiltMax", 4,
                  [](QacZTRManagerI* m, const Vars& v) -> QacZTRIntExpI* {
                    QacZTRIntExpI* t[4] = {v[0], v[1], v[2], v[3]};
                    return QacZTRMax(m, 4, t);
                  },
                  MaxOf}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

}  // namespace

// --- array builders and the 0-1 forms ---

#include "engine/core/arith/int_arrays.h"
#include "engine/core/base/exception.h"
#include "engine/core/minmax/dry_extremum.h"
#include "engine/core/vars/domain_var.h"

namespace {

std::vector<QacZTRIntExpI*> Exps(const Vars& v) { return std::vector<QacZTRIntExpI*>(v.begin(), v.end()); }

TEST(ArrayExtremumBuilders, FormFollowsTheTerms) {
  Store s({Range(0, 1), Range(0, 1), Range(0, 1), Range(0, 5)});
  auto exps = Exps(s.vars);
  QacZTRIntExpI* one = QacZTRMax(s.m(), 1, exps.data() + 3);
  EXPECT_EQ(one, s.vars[3]);
  EXPECT_NE(dynamic_cast<QacBinaryArrayMaxI*>(QacZTRMax(s.m(), 3, exps.data())), nullptr);
  EXPECT_NE(dynamic_cast<QacBinaryArrayMinI*>(QacZTRMin(s.m(), 3, exps.data())), nullptr);
  // One term beyond [0, 1]: the active-term form.
  EXPECT_NE(dynamic_cast<QacZTRArrayDryMax*>(QacZTRMax(s.m(), 4, exps.data())), nullptr);
  EXPECT_NE(dynamic_cast<QacZTRArrayDryMin*>(QacZTRMin(s.m(), 4, exps.data())), nullptr);
  // Terms in [0, 1] whose variables are not 0-1 variables: the plain form.
  std::vector<QacZTRIntExpI*> wide;
  for (int i = 0; i < 3; ++i) wide.push_back(new (s.m()) QacDomainIntVarI(s.m(), 0, 1));
  EXPECT_NE(dynamic_cast<QacZTRArrayMax*>(QacBuildArrayMax(s.m(), 3, wide.data())), nullptr);
}

TEST(ArrayExtremumBuilders, LargeZeroOneArraysBecomeTreesOfGroups) {
  std::vector<Domain> doms(45, Range(0, 1));
  Store s(doms);
  auto exps = Exps(s.vars);
  auto* top = dynamic_cast<QacBinaryArrayMaxI*>(QacZTRMax(s.m(), 45, exps.data()));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->_count, 3);
  EXPECT_EQ(top->getMax(), 1);
  EXPECT_EQ(top->getMin(), 0);
  // A term of the middle group reaches the top through its group's constraint.
  ASSERT_TRUE(s.run([&] { s.vars[25]->setValue(1); }));
  EXPECT_EQ(top->getMin(), 1);
  // Everything forced to 0 fails on the term already at 1.
  EXPECT_FALSE(s.run([&] { top->setRange(0, 0); }));
}

TEST(ArrayExtremumBuilders, EmptyArraysAreNeutral) {
  Store s(std::vector<Domain>{});
  QacZTRIntExpI* max = QacZTRMax(s.m(), 0, nullptr);
  QacZTRIntExpI* min = QacZTRMin(s.m(), 0, nullptr);
  EXPECT_EQ(max->getMin(), 0);
  EXPECT_EQ(max->getMax(), 0);
  EXPECT_EQ(min->getMin(), 1);
  EXPECT_EQ(min->getMax(), 1);
  EXPECT_FALSE(s.run([&] { max->setRange(1, 1); }));
  EXPECT_FALSE(s.run([&] { min->setRange(0, 0); }));
}

TEST(ArrayExtremumBuilders, HandleFormsRefuseEmptyArrays) {
  Store s({Range(2, 9), Range(4, 7)});
  QacZTRIntVarArray none;
  none._ctor(s.m(), 0);
  EXPECT_THROW(QacZTRMin(none), QacException);
  QacZTRIntVarArray two;
  two._ctorOf(s.m(), s.vars[0], s.vars[1]);
  QacZTRIntExp e = QacZTRMin(two);
  EXPECT_EQ(e.getImpl()->getMin(), 2);
  EXPECT_EQ(e.getImpl()->getMax(), 7);
  QacZTRIntArray values(s.m(), 3, 4L, -2L, 9L);
  EXPECT_EQ(QacZTRMin(values), -2);
  EXPECT_EQ(QacZTRMax(values), 9);
  QacZTRIntArray empty;
  empty._ctor(s.m(), 0, 0L);
  EXPECT_THROW(QacZTRMax(empty), QacException);
}

TEST(BinaryArrayExtremum, SetRangeDecidesOnTheLastCandidate) {
  Store s({{0}, Range(0, 1), Range(0, 1)});
  auto exps = Exps(s.vars);
  QacZTRIntExpI* max = QacZTRMax(s.m(), 3, exps.data());
  ASSERT_TRUE(s.run([&] { max->setRange(1, 1); }));
  EXPECT_EQ(s.domains(), (std::vector<Domain>{{0}, Range(0, 1), Range(0, 1)}));
  ASSERT_TRUE(s.run([&] { s.vars[2]->setValue(0); }));
  ASSERT_TRUE(s.run([&] { max->setRange(1, 1); }));
  EXPECT_EQ(s.domains(), (std::vector<Domain>{{0}, {1}, {0}}));
  EXPECT_EQ(Text(max), "QacMax(" + [&] {
    std::ostringstream a;
    a << static_cast<const void*>(max);
    return a.str();
  }() + ")[1..1]");
}

TEST(BinaryArrayExtremum, VariableCarriesTheConstraint) {
  Store s({Range(0, 1), Range(0, 1), Range(0, 1)});
  auto exps = Exps(s.vars);
  QacZTRIntExpI* min = QacZTRMin(s.m(), 3, exps.data());
  QacZTRIntVarI* y = min->getVariable();
  ASSERT_TRUE(s.run([&] { y->setValue(1); }));
  EXPECT_EQ(s.domains(), (std::vector<Domain>{{1}, {1}, {1}}));
}

TEST(BinaryArrayExtremum, NarrowingKeepsEverySolution) {
  std::mt19937 rng(11);
  for (int round = 0; round < 60; ++round) {
    const bool isMax = round % 2;
    auto doms = kal_test::RandomDomains(rng, 4, 0, 1, 0.7);
    const long lo = std::uniform_int_distribution<long>(0, 1)(rng);
    const long hi = std::uniform_int_distribution<long>(lo, 1)(rng);
    CheckSound(
        doms,
        [isMax, lo, hi](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
          auto exps = Exps(v);
          QacZTRIntExpI* e = isMax ? QacZTRMax(m, 4, exps.data()) : QacZTRMin(m, 4, exps.data());
          return new (m) ExprRangeCt(e, lo, hi);
        },
        [isMax, lo, hi](const kal_test::Assignment& a) {
          const long r = isMax ? MaxOf(a) : MinOf(a);
          return lo <= r && r <= hi;
        });
  }
}

}  // namespace
