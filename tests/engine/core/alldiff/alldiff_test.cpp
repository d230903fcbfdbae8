// All-different: value removal at the basic level, Hall intervals from the
// medium level, the pigeonhole and repeat checks, filter-level rules, and
// the exhaustive check at every level.
#include <gtest/gtest.h>

#include <sstream>

#include "../constraints/cons_check.h"
#include "engine/core/alldiff/alldiff.h"
#include "engine/core/base/exception.h"

namespace {

using kal_test::CheckSound;
using kal_test::Domain;
using kal_test::DomainOf;
using kal_test::Store;
using kal_test::Vars;

Domain Range(long lo, long hi) {
  Domain v;
  for (long i = lo; i <= hi; ++i) v.push_back(i);
  return v;
}

kal_test::BuildCt AllDiffAt(long level) {
  return [level](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
    return QacAllDiff(m, static_cast<long>(v.size()), v.data(), level);
  };
}

bool Distinct(const kal_test::Assignment& a) {
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = i + 1; j < a.size(); ++j)
      if (a[i] == a[j]) return false;
  return true;
}

struct LevelCase {
  const char* name;
  long level;
  std::vector<Domain> before;
  bool fails;
  std::vector<Domain> after;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class AllDiffLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AllDiffLevels, RemovesWhatTheLevelPromises) {
  const LevelCase& c = GetParam();
  Store s(c.before);
  const bool ok = s.add(AllDiffAt(c.level)(s.m(), s.vars));
  ASSERT_EQ(ok, !c.fails);
  if (ok) EXPECT_EQ(s.domains(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllDiffLevels,
    ::testing::Values(
        LevelCase{"EmptyArray", 1, {}, false, {}},
        LevelCase{"OneVariable", 2, {Range(0, 3)}, false, {Range(0, 3)}},
        LevelCase{"PigeonholeAtPost", 1, {{1, 2}, {1, 2}, {1, 2}}, true, {}},
        LevelCase{"FixedValueLeavesOthers", 1, {{2}, Range(1, 3), Range(2, 4)}, false, {{2}, {1, 3}, {3, 4}}},
        LevelCase{"ChainOfFixings", 1, {{1}, {1, 2}, {1, 2, 3}}, false, {{1}, {2}, {3}}},
        LevelCase{"BasicIgnoresHallIntervals", 1, {{1, 2}, {1, 2}, Range(1, 3)}, false, {{1, 2}, {1, 2}, Range(1, 3)}},
        LevelCase{"MediumClosesHallInterval", 2, {{1, 2}, {1, 2}, Range(1, 3)}, false, {{1, 2}, {1, 2}, {3}}},
        LevelCase{"MediumRaisesMinimum", 2, {{1, 2}, {1, 2}, Range(2, 5)}, false, {{1, 2}, {1, 2}, Range(3, 5)}},
        LevelCase{"MediumRemovesInnerInterval", 2, {{1, 2}, {1, 2}, Range(0, 3)}, false, {{1, 2}, {1, 2}, {0, 3}}},
        LevelCase{"BasicKeepsInnerInterval", 1, {{1, 2}, {1, 2}, Range(0, 3)}, false, {{1, 2}, {1, 2}, Range(0, 3)}},
        LevelCase{"MediumNestedHallIntervals", 2, {{3}, Range(2, 4), Range(2, 4), Range(1, 5)}, false,
                  {{3}, {2, 4}, {2, 4}, {1, 5}}},
        LevelCase{"MediumOverfullIntervalFails", 2, {Range(1, 2), Range(1, 2), Range(1, 2), Range(0, 9)}, true, {}},
        LevelCase{"ExtendedKeepsBoundsReasoning", 3, {{1, 2}, {1, 2}, Range(1, 3)}, false, {{1, 2}, {1, 2}, {3}}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(AllDiff, TheSameVariableTwiceFails) {
  Store s({Range(0, 50)});
  QacZTRIntVarI* twice[2] = {s.vars[0], s.vars[0]};
  EXPECT_FALSE(s.add(QacAllDiff(s.m(), 2, twice, 1)));
}

TEST(AllDiff, LevelsOutsideTheRangeAreRefusedBeforeBuilding) {
  Store s({Range(0, 3), Range(0, 3)});
  for (long level : {4L, -1L}) {
    try {
      QacAllDiff(s.m(), 2, s.vars.data(), level);
      FAIL() << "level " << level << " accepted";
    } catch (const QacException& e) {
      EXPECT_EQ(e.getCode(), 1053);
    }
  }
}

TEST(AllDiff, APostedLevelOnlyRises) {
  Store s({{1, 2}, {1, 2}, Range(1, 3)});
  QacZTRAllDiffConstraintI* ct = QacAllDiff(s.m(), 3, s.vars.data(), 1);
  ASSERT_TRUE(s.add(ct));
  EXPECT_EQ(DomainOf(s.vars[2]), Range(1, 3));
  // Raising to medium adds the bounds propagator at once.
  ASSERT_TRUE(s.run([&] { ct->setFilterLevel(QacFilterMedium); }));
  ASSERT_TRUE(s.run([&] { s.vars[2]->setMax(3); }));
  EXPECT_EQ(DomainOf(s.vars[2]), (Domain{3}));
  EXPECT_EQ(ct->getFilterLevel(), QacFilterMedium);
  try {
    ct->setFilterLevel(QacFilterBasic);
    FAIL() << "lowered a posted level";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1051);
  }
  EXPECT_EQ(ct->getFilterLevel(), QacFilterMedium);
}

TEST(AllDiff, WithoutDefaultTableTheLevelIsBasic) {
  Store s({Range(0, 3), Range(0, 3)});
  QacZTRAllDiffConstraintI* ct = QacAllDiff(s.m(), 2, s.vars.data());
  EXPECT_EQ(ct->getFilterLevel(), QacFilterBasic);
}

TEST(AllDiff, ViolatedOnlyWhenTwoFixedVariablesAgree) {
  Store s({{2}, Range(0, 3), {2}});
  QacZTRIntVarI* pair[2] = {s.vars[0], s.vars[1]};
  EXPECT_FALSE(QacAllDiff(s.m(), 2, pair, 1)->isViolated());
  QacZTRIntVarI* clash[2] = {s.vars[0], s.vars[2]};
  EXPECT_TRUE(QacAllDiff(s.m(), 2, clash, 1)->isViolated());
}

TEST(AllDiff, DisplayListsEveryVariableWithASeparator) {
  Store s({Range(0, 1), Range(0, 1)});
  QacZTRAllDiffConstraintI* ct = QacAllDiff(s.m(), 2, s.vars.data(), 1);
  std::ostringstream out, x, y;
  ct->display(out);
  s.vars[0]->display(x);
  s.vars[1]->display(y);
  std::ostringstream address;
  address << static_cast<const void*>(ct);
  EXPECT_EQ(out.str(), "QacAllDiff(" + address.str() + ") {" + x.str() + ", " + y.str() + ", }");
}

class AllDiffSoundness : public ::testing::TestWithParam<long> {};

TEST_P(AllDiffSoundness, NoSolutionLostAndAssignmentsJudgedRight) {
  std::mt19937 rng(7 + GetParam());
  for (int round = 0; round < 30; ++round)
    CheckSound(kal_test::RandomDomains(rng, 4, 0, 4, 0.55), AllDiffAt(GetParam()), Distinct);
}

INSTANTIATE_TEST_SUITE_P(Levels, AllDiffSoundness, ::testing::Values(0L, 1L, 2L, 3L));

// The medium level is bounds consistent: every bound of every variable
// belongs to some solution of the interval relaxation.
TEST(AllDiffBounds, EveryRemainingBoundHasASupport) {
  std::mt19937 rng(99);
  for (int round = 0; round < 200; ++round) {
    std::vector<Domain> doms;
    std::uniform_int_distribution<long> pick(0, 5);
    for (int i = 0; i < 4; ++i) {
      long a = pick(rng), b = pick(rng);
      doms.push_back(Range(std::min(a, b), std::max(a, b)));
    }
    std::vector<Domain> after;
    if (!kal_test::Propagate(doms, AllDiffAt(2), &after)) continue;
    for (size_t i = 0; i < after.size(); ++i)
      for (long bound : {after[i].front(), after[i].back()}) {
        // Fix variable i at the bound and look for distinct values in the
        // other intervals by brute force.
        std::function<bool(size_t, std::vector<long>&)> find = [&](size_t k, std::vector<long>& used) {
          if (k == after.size()) return true;
          if (k == i) return find(k + 1, used);
          for (long v = after[k].front(); v <= after[k].back(); ++v) {
            if (std::find(used.begin(), used.end(), v) != used.end()) continue;
            used.push_back(v);
            if (find(k + 1, used)) return true;
            used.pop_back();
          }
          return false;
        };
        std::vector<long> used{bound};
        EXPECT_TRUE(find(0, used)) << "bound " << bound << " of variable " << i << " has no support";
      }
  }
}

}  // namespace
