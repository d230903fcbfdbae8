// Reified comparisons, the equality meta-constraint, equal-or-escape, the
// logical combinators and membership: both directions of every link and the
// exhaustive check.
#include <gtest/gtest.h>

#include "cons_check.h"
#include "engine/core/constraints/comparisons.h"
#include "engine/core/constraints/eq_meta.h"
#include "engine/core/constraints/logic.h"
#include "engine/core/constraints/member.h"
#include "engine/core/constraints/reified.h"

namespace {

using kal_test::Assignment;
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

// Variable 0 is b; the others the compared variables.
struct ReifCase {
  const char* name;
  int arity;
  kal_test::BuildCt build;
  std::function<bool(const Assignment&)> relation;
};
void PrintTo(const ReifCase& c, std::ostream* os) { *os << c.name; }

class ReifiedSoundness : public ::testing::TestWithParam<ReifCase> {};

TEST_P(ReifiedSoundness, TheBooleanMirrorsTheRelation) {
  const ReifCase& c = GetParam();
  std::mt19937 rng(11);
  for (int round = 0; round < 60; ++round) {
    auto doms = kal_test::RandomDomains(rng, c.arity, -1, 4, 0.6);
    doms.insert(doms.begin(), kal_test::RandomDomains(rng, 1, 0, 1, 0.7)[0]);
    CheckSound(doms, c.build, [&c](const Assignment& a) {
      return a[0] == (c.relation(Assignment(a.begin() + 1, a.end())) ? 1 : 0);
    });
  }
}

// Links through a comparison's own 0-1 variable, as expressions use them.
template <class Ct, class... A>
kal_test::BuildCt Linked(A... args) {
  return [=](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
    Ct* ct = new (m) Ct(v[1], args...);
    ct->setBoolIntExp(v[0]);
    ct->linkBoolIntExp(v[0]);
    return m->getTrueConstraint();
  };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReifiedSoundness,
    ::testing::Values(
        ReifCase{"EqCst", 1, Linked<QacZTREqCstConstraint>(2L), [](const Assignment& a) { return a[0] == 2; }},
        ReifCase{"NeqCst", 1, Linked<QacZTRNeqCstConstraint>(2L), [](const Assignment& a) { return a[0] != 2; }},
        ReifCase{"LeCst", 1, Linked<QacZTRLeCstConstraint>(1L, 0L), [](const Assignment& a) { return a[0] <= 1; }},
        ReifCase{"GeCst", 1, Linked<QacZTRGeCstConstraint>(1L, 0L), [](const Assignment& a) { return a[0] >= 1; }},
        ReifCase{"Range", 1, Linked<QacRangeI>(1L, 2L), [](const Assignment& a) { return 1 <= a[0] && a[0] <= 2; }},
        ReifCase{"LeOffset", 2,
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
                   return new (m) QacZTRReifLeOffsetI(m, v[0], v[1], v[2], 1);
                 },
                 [](const Assignment& a) { return a[0] <= a[1] + 1; }},
        ReifCase{"EqMeta", 2,
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
                   return new (m) QacEqMetaConstraint(v[1], v[2], v[0]);
                 },
                 [](const Assignment& a) { return a[0] == a[1]; }},
        ReifCase{"EqLink", 2,
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
                   auto* ct = new (m) QacZTREqConstraint(v[1], v[2]);
                   ct->linkBoolIntExp(v[0]);
                   return m->getTrueConstraint();
                 },
                 [](const Assignment& a) { return a[0] == a[1]; }},
        ReifCase{"NeqLink", 2,
                 [](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
                   auto* ct = new (m) QacZTRNeqConstraint(v[1], v[2]);
                   ct->linkBoolIntExp(v[0]);
                   return m->getTrueConstraint();
                 },
                 [](const Assignment& a) { return a[0] != a[1]; }}),
    [](const ::testing::TestParamInfo<ReifCase>& info) { return std::string(info.param.name); });

TEST(Reified, TruthGoesToTheVariableAndBack) {
  Store s({Range(0, 1), Range(0, 9), Range(0, 1), Range(0, 9)});
  ASSERT_TRUE(s.add(new (s.m()) QacEqCstBoolVarConstraintI(s.m(), s.vars[1], 4, s.vars[0])));
  ASSERT_TRUE(s.run([&] { s.vars[0]->setValue(1); }));
  EXPECT_EQ(DomainOf(s.vars[1]), (Domain{4}));
  ASSERT_TRUE(s.add(new (s.m()) QacEqCstBoolVarConstraintI(s.m(), s.vars[3], 0, s.vars[2])));
  // The value at the minimum: the rising minimum decides false.
  ASSERT_TRUE(s.run([&] { s.vars[3]->setMin(1); }));
  EXPECT_EQ(DomainOf(s.vars[2]), (Domain{0}));
}

TEST(Reified, OffsetDecidesTheBooleanWithoutNarrowing) {
  Store s({Range(0, 1), Range(0, 3), Range(5, 9)});
  ASSERT_TRUE(s.add(new (s.m()) QacZTRReifLeOffsetI(s.m(), s.vars[0], s.vars[1], s.vars[2], 0)));
  EXPECT_EQ(DomainOf(s.vars[0]), (Domain{1}));
  EXPECT_EQ(DomainOf(s.vars[1]), Range(0, 3));
  EXPECT_EQ(DomainOf(s.vars[2]), Range(5, 9));
}

TEST(Reified, EditModeLinksArePostedWithTheModel) {
  Store s({Range(0, 1), Range(3, 9)});
  s.m()->setEditMode();
  auto* le = new (s.m()) QacZTRLeCstConstraint(s.vars[1], 2, 0);
  le->setBoolIntExp(s.vars[0]);
  le->linkBoolIntExp(s.vars[0]);
  EXPECT_FALSE(s.vars[0]->isBound());
  ASSERT_TRUE(s.run([&] { s.m()->unsetEditMode(); }));
  EXPECT_EQ(DomainOf(s.vars[0]), (Domain{0}));
}

TEST(EqualOrEscape, FollowsXPlusEscapeThenHandsOver) {
  Store s({Range(2, 5), Range(0, 9)});
  s.vars[0]->removeValue(3);
  ASSERT_TRUE(s.add(QacEqualOrEscape(s.vars[0], s.vars[1], 0)));
  EXPECT_EQ(DomainOf(s.vars[1]), (Domain{0, 2, 4, 5}));
  ASSERT_TRUE(s.run([&] { s.vars[1]->removeValue(0); }));
  ASSERT_TRUE(s.run([&] { s.vars[1]->removeValue(4); }));
  EXPECT_EQ(DomainOf(s.vars[0]), (Domain{2, 5}));
}

TEST(EqualOrEscape, ExhaustiveCheck) {
  std::mt19937 rng(3);
  for (int round = 0; round < 60; ++round)
    CheckSound(
        kal_test::RandomDomains(rng, 2, -1, 4, 0.6),
        [](QacZTRManagerI*, const Vars& v) -> QacZTRConstraintI* { return QacEqualOrEscape(v[0], v[1], 1); },
        [](const Assignment& a) { return a[1] == a[0] || a[1] == 1; });
}

// --- logic ---

TEST(Logic, BuildersSimplify) {
  Store s({Range(0, 9), Range(0, 9)});
  QacZTRConstraintI* a = new (s.m()) QacZTRLeCstConstraint(s.vars[0], 5, 0);
  QacZTRConstraintI* b = new (s.m()) QacZTRGeCstConstraint(s.vars[1], 2, 0);
  QacZTRConstraintI* t = s.m()->getTrueConstraint();
  QacZTRConstraintI* f = t->getOpposite();
  EXPECT_EQ(QacOr(a, a), a);
  EXPECT_EQ(QacAnd(a, a), a);
  EXPECT_EQ(QacEquiv(a, a), t);
  EXPECT_EQ(QacXor(a, a), f);
  QacZTRConstraintI* notA = QacNot(a);
  EXPECT_EQ(QacOr(a, notA), t);
  EXPECT_EQ(QacAnd(a, notA), f);
  EXPECT_EQ(QacOr(f, b), b);
  EXPECT_EQ(QacAnd(f, b), f);
  EXPECT_EQ(QacEquiv(f, b), b->getOpposite());
  EXPECT_EQ(QacXor(f, b), b);
  EXPECT_EQ(QacImply(f, b), t);
}

TEST(Logic, DisjunctionAddsTheOtherSideOnceOneFails) {
  Store s({Range(0, 9), Range(0, 9)});
  QacZTRConstraintI* a = new (s.m()) QacZTRGeCstConstraint(s.vars[0], 5, 0);
  QacZTRConstraintI* b = new (s.m()) QacZTRGeCstConstraint(s.vars[1], 5, 0);
  ASSERT_TRUE(s.add(QacOr(a, b)));
  EXPECT_EQ(DomainOf(s.vars[1]), Range(0, 9));
  ASSERT_TRUE(s.run([&] { s.vars[0]->setMax(3); }));
  EXPECT_EQ(DomainOf(s.vars[1]), Range(5, 9));
}

TEST(Logic, OrAndExhaustiveCheck) {
  std::mt19937 rng(8);
  for (bool useOr : {true, false})
    for (int round = 0; round < 40; ++round)
      CheckSound(
          kal_test::RandomDomains(rng, 2, 0, 4, 0.6),
          [useOr](QacZTRManagerI* m, const Vars& v) -> QacZTRConstraintI* {
            QacZTRConstraintI* a = new (m) QacZTRNeqConstraint(v[0], v[1]);
            QacZTRConstraintI* b = new (m) QacZTRLeCstConstraint(v[0], 1, 0);
            return useOr ? QacOr(a, b) : QacAnd(a, b);
          },
          [useOr](const Assignment& a) { return useOr ? (a[0] != a[1] || a[0] <= 1) : (a[0] != a[1] && a[0] <= 1); });
}

// --- membership ---

TEST(Member, DuplicatesDropAndTheDomainIsRestricted) {
  Store s({Range(0, 10)});
  const long values[] = {3, 1, 3, 2};
  QacZTRConstraintI* ct = QacMember(s.vars[0], 4, values);
  ASSERT_NE(dynamic_cast<QacZTRMemberConstraint*>(ct), nullptr);
  EXPECT_EQ(dynamic_cast<QacZTRMemberConstraint*>(ct)->_count, 3);
  ASSERT_TRUE(s.add(ct));
  EXPECT_EQ(DomainOf(s.vars[0]), (Domain{1, 2, 3}));
}

TEST(Member, EmptySetIsFalse) {
  Store s({Range(0, 10)});
  QacZTRConstraintI* ct = QacMember(s.vars[0], 0, nullptr);
  EXPECT_TRUE(ct->isViolated());
  EXPECT_FALSE(s.add(ct));
}

TEST(Member, ExhaustiveCheckBothWays) {
  std::mt19937 rng(13);
  const long values[] = {0, 2, 3};
  for (bool member : {true, false})
    for (int round = 0; round < 40; ++round)
      CheckSound(
          kal_test::RandomDomains(rng, 1, -1, 4, 0.6),
          [member, &values](QacZTRManagerI*, const Vars& v) -> QacZTRConstraintI* {
            return member ? QacMember(v[0], 3, values) : QacNotMember(v[0], 3, values);
          },
          [member](const Assignment& a) { return (a[0] == 0 || a[0] == 2 || a[0] == 3) == member; });
}

// Reified bounds made in edit mode go to one shared constraint per group,
// posted and settled in order when edit mode ends, and working on after.
TEST(Reified, EditModeBoundsShareOneConstraintPerGroup) {
  Store s({Range(0, 1), Range(0, 1), Range(0, 1), Range(0, 1), Range(0, 9), Range(0, 9), Range(0, 9), Range(0, 9)});
  QacZTRManagerI* m = s.m();
  m->setEditMode();
  const long bounds[] = {5, -1, 20};
  QacZTRConstraintI* shared = nullptr;
  for (int i = 0; i < 3; ++i) {
    auto* le = new (m) QacZTRLeCstConstraint(s.vars[4 + i], bounds[i], 0);
    le->setBoolIntExp(s.vars[i]);
    le->linkBoolIntExp(s.vars[i]);
    if (i == 0) shared = m->_leCstBoolVarCt;
    EXPECT_EQ(m->_leCstBoolVarCt, shared);
    EXPECT_FALSE(s.vars[i]->isBound());
  }
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(m->_leCstVars.getCount(), 3);
  EXPECT_EQ(m->_geCstBoolVarCt, nullptr);
  auto* range = new (m) QacRangeI(s.vars[7], 2, 4);
  range->setBoolIntExp(s.vars[3]);
  range->linkBoolIntExp(s.vars[3]);
  EXPECT_NE(m->_rangeBoolVarCt, nullptr);
  ASSERT_TRUE(s.run([&] { m->unsetEditMode(); }));
  EXPECT_EQ(DomainOf(s.vars[0]), Range(0, 1));
  EXPECT_EQ(DomainOf(s.vars[1]), (Domain{0}));
  EXPECT_EQ(DomainOf(s.vars[2]), (Domain{1}));
  // The demons go on: b fixes x, and inner removals decide the range.
  ASSERT_TRUE(s.run([&] { s.vars[0]->setValue(1); }));
  EXPECT_EQ(DomainOf(s.vars[4]), Range(0, 5));
  ASSERT_TRUE(s.run([&] { s.vars[7]->removeInterval(5, 8); }));
  ASSERT_TRUE(s.run([&] { s.vars[7]->setMax(8); }));
  ASSERT_TRUE(s.run([&] { s.vars[7]->removeInterval(0, 1); }));
  EXPECT_EQ(DomainOf(s.vars[3]), (Domain{1}));
  // A new period of edit mode opens new shared constraints.
  m->setEditMode();
  EXPECT_EQ(m->_leCstBoolVarCt, nullptr);
  EXPECT_EQ(m->_rangeBoolVarCt, nullptr);
}

}  // namespace
