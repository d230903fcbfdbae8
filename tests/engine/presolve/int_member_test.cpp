// Integer membership on evaluated ranges and explicit domains, the truth it
// gives to the allowed and forbidden forms, and the version comparison.
#include <vector>

#include "engine/model/comparator.h"
#include "engine/model/var_nodes.h"
#include "engine/presolve/model_evaluator.h"
#include "tests/engine/model/catalog/catalog_fixture.h"

namespace {

struct MemberCase {
  const char* name;
  long lo, hi;                 // an interval variable, unless `domain` is given
  std::vector<long> domain;    // an explicit domain
  std::vector<long> values;
  int32_t expected;
};
void PrintTo(const MemberCase& c, std::ostream* os) { *os << c.name; }

class IntMember : public CatalogFixture, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(IntMember, OnTheModelAlone) {
  const MemberCase& c = GetParam();
  QacLaIntVar* x = c.domain.empty() ? model.createIntVar(c.lo, c.hi, 0, nullptr)
                                    : model.createIntVar(c.domain.front(), c.domain.back(), long(c.domain.size()),
                                                         c.domain.data());
  QacLaModelEvaluator ev(&model, nullptr);
  EXPECT_EQ(ev.intMember(x, long(c.values.size()), c.values.data()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntMember,
    ::testing::Values(MemberCase{"EveryValueListed", 1, 3, {}, {3, 1, 2}, 1},
                      MemberCase{"SomeValuesListed", 1, 3, {}, {1, 3}, 2},
                      MemberCase{"NoValueInRange", 1, 3, {}, {7, 8}, 0},
                      MemberCase{"FixedAndListed", 2, 2, {}, {9, 2}, 1},
                      MemberCase{"FixedNotListed", 2, 2, {}, {1, 3}, 0},
                      MemberCase{"RepeatedValuesDoNotCover", 1, 3, {}, {1, 1, 2}, 2},
                      MemberCase{"ValuesBeyondTheRangeIgnored", 1, 2, {}, {0, 1, 2, 5}, 1},
                      MemberCase{"DomainPartlyListed", 0, 0, {1, 5, 9}, {9, 5}, 2},
                      MemberCase{"DomainFullyListed", 0, 0, {1, 5, 9}, {9, 1, 5}, 1},
                      MemberCase{"DomainHolesListedOnly", 0, 0, {1, 5, 9}, {2, 3, 4}, 0},
                      MemberCase{"HugeRangeIsOpen", -9007199254740991L, 9007199254740991L, {}, {0, 1}, 2}),
    [](const ::testing::TestParamInfo<MemberCase>& info) { return std::string(info.param.name); });

TEST_F(CatalogFixture, AllowedAndForbiddenFormsTakeTheMembership) {
  long v[] = {1, 2, 3};
  QacLaIntVar* x = model.createIntVar(1, 3, 0, nullptr);
  QacLaObject* values = model.createIntArray(3, v, nullptr);
  QacLaObject* in = model.createIntMember(x, values, nullptr);
  QacLaObject* out = model.createNotMember(x, values, nullptr);
  QacLaModelEvaluator ev(&model, nullptr);
  EXPECT_EQ(ev.getTruth(in), 1);
  EXPECT_TRUE(ev.isFixed(in));
  EXPECT_EQ(ev.getTruth(out), 0);
  EXPECT_TRUE(ev.isFixed(out));
}

TEST(Comparator, FirstUnequalPairDecides) {
  EXPECT_EQ(int(QacComparator(22, 22, 1, 1, 2, 2, 0, 0)), 0);
  EXPECT_EQ(int(QacComparator(22, 21, 0, 9)), 1);
  EXPECT_EQ(int(QacComparator(22, 22, 0, 9)), -1);
  EXPECT_EQ(int(QacComparator(1, 1, 1, 1, 1, 1, 5, 4)), 1);
  EXPECT_EQ(int(QacComparator(-3, 2)), -1);
}

}  // namespace
