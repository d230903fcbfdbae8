// Comparisons between variables and constants: domains after propagation,
// opposites, violation, written forms, builder folding, and the exhaustive
// check on random small domains.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "cons_check.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/constraints/comparisons.h"
#include "engine/core/constraints/ct_demon.h"
#include "engine/core/sums/array_sum.h"

namespace {

using kal_test::CheckSound;
using kal_test::Domain;
using kal_test::DomainOf;
using kal_test::Store;
using kal_test::Vars;

constexpr long M = (long{1} << 53) - 1;

std::string Text(const QacZTRConstraintI* c) {
  std::ostringstream out;
  c->display(out);
  return out.str();
}

std::vector<long> Range(long lo, long hi) {
  std::vector<long> v;
  for (long i = lo; i <= hi; ++i) v.push_back(i);
  return v;
}

// --- domains after propagation ---

struct PropCase {
  const char* name;
  std::vector<Domain> before;
  std::function<QacZTRConstraintI*(QacZTRManagerI*, const Vars&)> build;
  bool fails;
  std::vector<Domain> after;
};
void PrintTo(const PropCase& c, std::ostream* os) { *os << c.name; }

class ComparisonPropagation : public ::testing::TestWithParam<PropCase> {};

TEST_P(ComparisonPropagation, DomainsAfterPosting) {
  const PropCase& c = GetParam();
  Store s(c.before);
  const bool ok = s.add(c.build(s.m(), s.vars));
  ASSERT_EQ(ok, !c.fails);
  if (ok) EXPECT_EQ(s.domains(), c.after);
}

QacZTRConstraintI* Eq(QacZTRManagerI* m, const Vars& v) { return new (m) QacZTREqConstraint(v[0], v[1]); }
QacZTRConstraintI* Neq(QacZTRManagerI* m, const Vars& v) { return new (m) QacZTRNeqConstraint(v[0], v[1]); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ComparisonPropagation,
    ::testing::Values(
        PropCase{"EqCopiesHoles", {{1, 3, 5}, Range(0, 10)}, Eq, false, {{1, 3, 5}, {1, 3, 5}}},
        PropCase{"EqDisjointFails", {{1, 2}, {5, 6}}, Eq, true, {}},
        PropCase{"NeqFixedSide", {{3}, {3, 4, 5}}, Neq, false, {{3}, {4, 5}}},
        PropCase{"NeqBothFixedFails", {{3}, {3}}, Neq, true, {}},
        PropCase{"EqCstFixes",
                 {Range(0, 9)},
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacZTREqCstConstraint(v[0], 4); },
                 false,
                 {{4}}},
        PropCase{"EqCstAbsentFails",
                 {{1, 3}},
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacZTREqCstConstraint(v[0], 2); },
                 true,
                 {}},
        PropCase{"NeqCstRemoves",
                 {Range(0, 3)},
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacZTRNeqCstConstraint(v[0], 2); },
                 false,
                 {{0, 1, 3}}},
        PropCase{"LeCstLowers",
                 {Range(0, 9)},
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacZTRLeCstConstraint(v[0], 5, 0); },
                 false,
                 {Range(0, 5)}},
        PropCase{"GeCstRaises",
                 {Range(0, 9)},
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacZTRGeCstConstraint(v[0], 5, 0); },
                 false,
                 {Range(5, 9)}},
        PropCase{"LeOffsetBothWays",
                 {Range(0, 10), Range(0, 5)},
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacZTRLeOffsetI(v[0], v[1], 2, 0); },
                 false,
                 {Range(0, 7), Range(0, 5)}},
        PropCase{"LeOffsetRaisesY",
                 {Range(6, 10), Range(0, 9)},
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacZTRLeOffsetI(v[0], v[1], 2, 0); },
                 false,
                 {Range(6, 10), Range(4, 9)}},
        PropCase{"RangeRestricts",
                 {Range(0, 9)},
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacRangeI(v[0], 2, 4); },
                 false,
                 {Range(2, 4)}},
        PropCase{"NotRangeRemoves",
                 {Range(0, 9)},
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacNotRangeI(v[0], 2, 7); },
                 false,
                 {{0, 1, 8, 9}}}),
    [](const ::testing::TestParamInfo<PropCase>& info) { return std::string(info.param.name); });

// A hole made later in one side reaches the other through the demons.
TEST(ComparisonDemons, EqualityFollowsLaterChangesBothWays) {
  Store s({Range(0, 10), Range(0, 10)});
  ASSERT_TRUE(s.add(new (s.m()) QacZTREqConstraint(s.vars[0], s.vars[1])));
  ASSERT_TRUE(s.run([&] { s.vars[1]->removeValue(3); }));
  ASSERT_TRUE(s.run([&] { s.vars[0]->setMax(8); }));
  const Domain expected = {0, 1, 2, 4, 5, 6, 7, 8};
  EXPECT_EQ(DomainOf(s.vars[0]), expected);
  EXPECT_EQ(DomainOf(s.vars[1]), expected);
}

// Beyond 4095 values the first propagation only bounds; holes made
// afterwards are still copied.
TEST(ComparisonDemons, LargeDomainsAreBoundedFirstThenFollowHoles) {
  Store s({Range(0, 4999), Range(0, 5001)});
  s.vars[0]->removeValue(100);
  ASSERT_TRUE(s.add(new (s.m()) QacZTREqConstraint(s.vars[0], s.vars[1])));
  EXPECT_EQ(s.vars[1]->getMin(), 0);
  EXPECT_EQ(s.vars[1]->getMax(), 4999);
  EXPECT_TRUE(s.vars[1]->isInDomain(100));
  ASSERT_TRUE(s.run([&] { s.vars[0]->removeValue(200); }));
  EXPECT_FALSE(s.vars[1]->isInDomain(200));
}

TEST(ComparisonDemons, DifferenceWakesWhenASideIsFixed) {
  Store s({Range(0, 5), Range(0, 5)});
  ASSERT_TRUE(s.add(new (s.m()) QacZTRNeqConstraint(s.vars[0], s.vars[1])));
  EXPECT_EQ(DomainOf(s.vars[1]), Range(0, 5));
  ASSERT_TRUE(s.run([&] { s.vars[0]->setValue(2); }));
  EXPECT_EQ(DomainOf(s.vars[1]), (Domain{0, 1, 3, 4, 5}));
}

// --- opposites and violation ---

TEST(ComparisonOpposites, BoundsFlipAndSwapTheirWrittenForm) {
  Store s({Range(0, 9), Range(0, 9)});
  auto* le = new (s.m()) QacZTRLeCstConstraint(s.vars[0], 5, 0);
  auto* ge = dynamic_cast<QacZTRGeCstConstraint*>(le->makeOpposite());
  ASSERT_NE(ge, nullptr);
  EXPECT_EQ(ge->_value, 6);
  EXPECT_EQ(ge->_swapped, 1);
  auto* ge5 = new (s.m()) QacZTRGeCstConstraint(s.vars[0], 5, 0);
  auto* le4 = dynamic_cast<QacZTRLeCstConstraint*>(ge5->makeOpposite());
  ASSERT_NE(le4, nullptr);
  EXPECT_EQ(le4->_value, 4);
  auto* off = new (s.m()) QacZTRLeOffsetI(s.vars[0], s.vars[1], 2, 0);
  auto* opp = dynamic_cast<QacZTRLeOffsetI*>(off->makeOpposite());
  ASSERT_NE(opp, nullptr);
  EXPECT_EQ(opp->_x, s.vars[1]);
  EXPECT_EQ(opp->_y, s.vars[0]);
  EXPECT_EQ(opp->_offset, -3);
  EXPECT_EQ(opp->_swapped, 1);
}

TEST(ComparisonOpposites, RangeViolationLooksInsideTheBounds) {
  Store s({{1, 5}, Range(2, 3), Range(0, 3)});
  EXPECT_TRUE((new (s.m()) QacRangeI(s.vars[0], 2, 4))->isViolated());
  EXPECT_TRUE((new (s.m()) QacNotRangeI(s.vars[1], 1, 4))->isViolated());
  EXPECT_FALSE((new (s.m()) QacNotRangeI(s.vars[2], 1, 4))->isViolated());
}

// --- written forms ---

TEST(ComparisonDisplay, ConstantFirstFormsAndOffsets) {
  Store s({Range(0, 9), Range(0, 9)});
  QacZTRIntVarI* x = s.vars[0];
  std::ostringstream xs;
  x->display(xs);
  EXPECT_EQ(Text(new (s.m()) QacZTRLeCstConstraint(x, 5, 1)), "(5 >= " + xs.str() + ")");
  EXPECT_EQ(Text(new (s.m()) QacZTRGeCstConstraint(x, 5, 0)), "(" + xs.str() + " >= 5)");
  std::ostringstream ys;
  s.vars[1]->display(ys);
  EXPECT_EQ(Text(new (s.m()) QacZTRLeOffsetI(x, s.vars[1], 0, 0)), "(" + xs.str() + " <= " + ys.str() + ")");
  EXPECT_EQ(Text(new (s.m()) QacZTRLeOffsetI(x, s.vars[1], -1, 1)), "(-1 + " + ys.str() + " >= " + xs.str() + ")");
  EXPECT_EQ(Text(new (s.m()) QacRangeI(x, 2, 4)), "(2 <= " + xs.str() + " <= 4) ");
  EXPECT_EQ(Text(new (s.m()) QacNotRangeI(x, 2, 4)), "(" + xs.str() + " not in [2..4]) ");
  auto* named = new (s.m()) QacZTRLeCstConstraint(x, 5, 0);
  named->setName("cap");
  EXPECT_EQ(Text(named), "cap");
}

// --- builders ---

TEST(ComparisonBuilders, RangesDecideBeforeAnythingIsBuilt) {
  Store s({Range(0, 3), Range(5, 9)});
  QacZTRIntExpI* x = s.vars[0];
  QacZTRIntExpI* y = s.vars[1];
  QacZTRConstraintI* t = s.m()->getTrueConstraint();
  QacZTRConstraintI* f = t->getOpposite();
  EXPECT_EQ(QacEq(x, y), f);
  EXPECT_EQ(QacGe(x, y), f);
  EXPECT_EQ(QacGt(x, y), f);
  EXPECT_EQ(QacNeq(x, y), t);
  EXPECT_EQ(QacLe(x, y), t);
  EXPECT_EQ(QacGt(y, x), t);
  EXPECT_EQ(QacEq(x, x), t);
  EXPECT_EQ(QacLe(x, x), t);
  EXPECT_EQ(QacNeq(x, x), f);
  EXPECT_EQ(QacGt(x, x), f);
  EXPECT_EQ(QacLeOffsetCt(x, x, 0), t);
  EXPECT_EQ(QacLeOffsetCt(x, x, -1), f);
}

TEST(ComparisonBuilders, ClassesFollowTheWidthOfTheRanges) {
  Store s({Range(0, 1), Range(0, 1), Range(0, 2), {0, 2}, Range(1, 2)});
  EXPECT_NE(dynamic_cast<QacZTREqRangeConstraint*>(QacEq(s.vars[0], s.vars[1])), nullptr);
  EXPECT_NE(dynamic_cast<QacZTREqConstraint*>(QacEq(s.vars[2], s.vars[1])), nullptr);
  EXPECT_NE(dynamic_cast<QacZTREqConstraint*>(QacEq(s.vars[3], s.vars[4])), nullptr);
}

TEST(ComparisonBuilders, FixedSidesBecomeConstantComparisons) {
  Store s({{3}, Range(0, 9)});
  auto* eq = dynamic_cast<QacZTREqCstConstraint*>(QacEq(s.vars[0], s.vars[1]));
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(eq->_x, s.vars[1]);
  EXPECT_EQ(eq->_value, 3);
  // 3 > y is y <= 2 with the constant first.
  auto* gt = dynamic_cast<QacZTRLeCstConstraint*>(QacGt(s.vars[0], s.vars[1]));
  ASSERT_NE(gt, nullptr);
  EXPECT_EQ(gt->_value, 2);
  EXPECT_EQ(gt->_swapped, 1);
}

TEST(ComparisonBuilders, ConstantsSaturateAtTheEngineLimits) {
  EXPECT_EQ(QacCmp::decr(M), M);
  EXPECT_EQ(QacCmp::incr(-M), -M);
  EXPECT_EQ(QacCmp::incr(5), 6);
  EXPECT_EQ(QacCmp::decr(-M + 1), -M);
  EXPECT_EQ(QacCmp::add(M, -10), M);
  EXPECT_EQ(QacCmp::sub(-M, 3), -M);
  EXPECT_EQ(QacCmp::addLow(3, -M), -M);
  Store s({Range(0, 9), {M}, {-M}});
  auto* le = dynamic_cast<QacZTRLeCstConstraint*>(QacLeOffsetCt(s.vars[0], s.vars[1], -5));
  ASSERT_NE(le, nullptr);
  EXPECT_EQ(le->_value, M);
  auto* ge = dynamic_cast<QacZTRGeCstConstraint*>(QacLeOffsetCt(s.vars[2], s.vars[0], 7));
  ASSERT_NE(ge, nullptr);
  EXPECT_EQ(ge->_value, -M);
}

// --- exhaustive check on random small domains ---

struct SoundCase {
  const char* name;
  int arity;
  kal_test::BuildCt build;
  kal_test::Holds holds;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class ComparisonSoundness : public ::testing::TestWithParam<SoundCase> {};

TEST_P(ComparisonSoundness, NoSolutionLostAndAssignmentsJudgedRight) {
  const SoundCase& c = GetParam();
  std::mt19937 rng(20261217);
  for (int round = 0; round < 40; ++round)
    CheckSound(kal_test::RandomDomains(rng, c.arity, -2, 4, 0.6), c.build, c.holds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComparisonSoundness,
    ::testing::Values(
        SoundCase{"Eq", 2, Eq, [](const kal_test::Assignment& a) { return a[0] == a[1]; }},
        SoundCase{"EqRange", 2,
                  [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
                    return new (m) QacZTREqRangeConstraint(v[0], v[1]);
                  },
                  [](const kal_test::Assignment& a) { return a[0] == a[1]; }},
        SoundCase{"Neq", 2, Neq, [](const kal_test::Assignment& a) { return a[0] != a[1]; }},
        SoundCase{"LeOffset", 2,
                  [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
                    return new (m) QacZTRLeOffsetI(v[0], v[1], -1, 0);
                  },
                  [](const kal_test::Assignment& a) { return a[0] <= a[1] - 1; }},
        SoundCase{"Range", 1,
                  [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacRangeI(v[0], 0, 2); },
                  [](const kal_test::Assignment& a) { return 0 <= a[0] && a[0] <= 2; }},
        SoundCase{"NotRange", 1,
                  [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacNotRangeI(v[0], 0, 2); },
                  [](const kal_test::Assignment& a) { return a[0] < 0 || a[0] > 2; }},
        SoundCase{"BuiltLt", 2,
                  [](QacZTRManagerI*, const Vars& v) -> QacZTRConstraintI* { return QacGt(v[1], v[0]); },
                  [](const kal_test::Assignment& a) { return a[0] < a[1]; }},
        SoundCase{"BuiltGe", 2,
                  [](QacZTRManagerI*, const Vars& v) -> QacZTRConstraintI* { return QacGe(v[0], v[1]); },
                  [](const kal_test::Assignment& a) { return a[0] >= a[1]; }},
        SoundCase{"BuiltLeOffset", 2,
                  [](QacZTRManagerI*, const Vars& v) -> QacZTRConstraintI* { return QacLeOffsetCt(v[0], v[1], 2); },
                  [](const kal_test::Assignment& a) { return a[0] <= a[1] + 2; }},
        SoundCase{"BuiltHardEq", 2,
                  [](QacZTRManagerI*, const Vars& v) -> QacZTRConstraintI* { return QacHardEq(v[0], v[1]); },
                  [](const kal_test::Assignment& a) { return a[0] == a[1]; }}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

// Opposites hold exactly where their constraint does not.
TEST(ComparisonOpposites, EveryOppositeIsTheNegation) {
  const std::vector<SoundCase> cases = {
      {"Eq", 2, Eq, nullptr},
      {"Neq", 2, Neq, nullptr},
      {"Le", 1, [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacZTRLeCstConstraint(v[0], 1, 0); }, nullptr},
      {"LeOffset", 2, [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacZTRLeOffsetI(v[0], v[1], 1, 0); }, nullptr},
      {"Range", 1, [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* { return new (m) QacRangeI(v[0], 0, 2); }, nullptr},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Domain> doms(c.arity, Range(-1, 3));
    // Which full assignments the constraint accepts, then its opposite.
    auto accepted = [&](const kal_test::Assignment& a, bool opposite) {
      std::vector<Domain> fixed;
      for (long v : a) fixed.push_back({v});
      Store s(fixed);
      QacZTRConstraintI* ct = c.build(s.m(), s.vars);
      return s.add(opposite ? ct->getOpposite() : ct);
    };
    for (long a = -1; a <= 3; ++a)
      for (long b = -1; b <= (c.arity == 2 ? 3 : -1); ++b) {
        kal_test::Assignment as = c.arity == 2 ? kal_test::Assignment{a, b} : kal_test::Assignment{a};
        EXPECT_NE(accepted(as, false), accepted(as, true)) << a << " " << b;
      }
  }
}

}  // namespace

namespace {

// A computed expression compared with a constant keeps the expression form.
TEST(ComparisonBuilders, ConstantsCompareWithComputedExpressions) {
  std::mt19937 rng(21);
  for (bool equal : {true, false})
    for (int round = 0; round < 30; ++round)
      CheckSound(
          kal_test::RandomDomains(rng, 2, 0, 3, 0.7),
          [equal](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
            auto** two = static_cast<QacZTRIntExpI**>(m->allocate(2 * sizeof(QacZTRIntExpI*)));
            two[0] = v[0];
            two[1] = v[1];
            QacZTRIntExpI* sum = QacBaseSum(m, 2, two);
            EXPECT_FALSE(sum->isVariable());
            return equal ? QacEqCst(sum, 3) : QacNeqCst(sum, 3);
          },
          [equal](const kal_test::Assignment& a) { return (a[0] + a[1] == 3) == equal; });
}

}  // namespace

namespace {

// x == y as it was first written: each demon copies every hole of its side.
void FullCopy(QacZTRIntVarI* from, QacZTRIntVarI* to) {
  to->setRange(from->getMin(), from->getMax());
  for (long v = from->getMin(); v < from->getMax();) {
    const long next = from->getNextHigher(v);
    if (next > v + 1) to->removeInterval(v + 1, next - 1);
    v = next;
  }
}

class FullCopyEq : public QacZTRConstraintI {
public:
  FullCopyEq(QacZTRIntVarI* x, QacZTRIntVarI* y) : QacZTRConstraintI(x->getManager()), _x(x), _y(y) {}
  void post() override {
    _x->whenDomain(QacNewDemon<XDemon>(_manager, this));
    _y->whenDomain(QacNewDemon<YDemon>(_manager, this));
  }
  void propagate() override { QacSynchronizeDomain(_x, _y); }
  void xDemon() { FullCopy(_x, _y); }
  void yDemon() { FullCopy(_y, _x); }

  static constexpr char XName[] = "x", YName[] = "y";
  using XDemon = QacCtMemberDemonI<FullCopyEq, &FullCopyEq::xDemon, XName>;
  using YDemon = QacCtMemberDemonI<FullCopyEq, &FullCopyEq::yDemon, YName>;
  QacZTRIntVarI* _x;
  QacZTRIntVarI* _y;
};

// x == y copying deltas against the full copy, on twin stores along random
// search paths with backtracks: the same domains and failures at every
// step, for narrow domains and for wide ones that the first
// synchronisation only bounds.
void CheckEqualityAgainstFullCopy(long width, unsigned seed, int rounds) {
  std::mt19937 rng(seed);
  for (int round = 0; round < rounds; ++round) {
    const std::vector<Domain> start = kal_test::RandomDomains(rng, 2, 0, width, 0.8);
    Store a(start), b(start);
    const bool okA = a.add(new (a.m()) QacZTREqConstraint(a.vars[0], a.vars[1]));
    const bool okB = b.add(new (b.m()) FullCopyEq(b.vars[0], b.vars[1]));
    ASSERT_EQ(okA, okB) << round;
    if (!okA) continue;
    ASSERT_EQ(a.domains(), b.domains()) << round;
    int depth = 0;
    for (int step = 0; step < 40; ++step) {
      const unsigned what = rng() % 7;
      if (what == 0) {
        a.m()->pushState();
        b.m()->pushState();
        ++depth;
        continue;
      }
      if (what == 1) {
        if (depth == 0) continue;
        a.m()->popState();
        b.m()->popState();
        --depth;
      } else {
        const size_t side = rng() % 2;
        const long lo = static_cast<long>(rng() % (width + 1));
        const long hi = std::min(width, lo + static_cast<long>(rng() % 5));
        auto change = [&](QacZTRIntVarI* x) {
          switch (what) {
            case 2: x->removeValue(lo); break;
            case 3: x->removeInterval(lo, hi); break;
            case 4: x->setMin(lo / 8); break;
            case 5: x->setMax(width - lo / 8); break;
            default: {
              const long values[] = {lo / 2, lo, hi, hi + 3, width};
              x->removeDomain(5, values);
            }
          }
        };
        const bool ra = a.run([&] { change(a.vars[side]); });
        const bool rb = b.run([&] { change(b.vars[side]); });
        ASSERT_EQ(ra, rb) << "round " << round << " step " << step;
        if (!ra) {
          if (depth == 0) break;
          a.m()->popState();
          b.m()->popState();
          --depth;
        }
      }
      ASSERT_EQ(a.domains(), b.domains()) << "round " << round << " step " << step;
    }
  }
}

TEST(ComparisonDemons, EqualityCopyingDeltasMatchesTheFullCopy) {
  CheckEqualityAgainstFullCopy(40, 7, 150);
  CheckEqualityAgainstFullCopy(63, 8, 150);
  CheckEqualityAgainstFullCopy(300, 10, 60);
  CheckEqualityAgainstFullCopy(5000, 9, 8);
}

}  // namespace
