// Objectives with float criteria: their values in minimisation form and
// the cuts that ask for a better value by the objective's tolerances.
#include <gtest/gtest.h>

#include "engine/core/floats/float_exp.h"
#include "engine/core/objective/float_objective.h"
#include "../constraints/cons_check.h"

namespace {

using kal_test::Store;

struct OneFloat {
  Store s{{{0, 1, 2, 3, 4, 5}}};
  QacZTRFloatExpI* f = QacZTRNewFloatVar(s.m(), 0, 10);
  QacZTRIntExpI* ints[1] = {nullptr};
  QacZTRFloatExpI* floats[1] = {f};
};

TEST(FloatObjective, AMinimisedFloatImprovesByTheRelativeTolerance) {
  OneFloat c;
  QacCPFloatObjectiveI o(c.s.m(), QacObjective::Minimize, 1, c.ints, c.floats, 1e-4, 1e-9);
  EXPECT_EQ(o.getType(), QacObjective::Simple);
  EXPECT_FALSE(o.isIntegerCriterion(0));
  EXPECT_EQ(o.getMax(nullptr)[0], 10);
  EXPECT_EQ(o.getMin(nullptr)[0], 0);
  ASSERT_TRUE(c.s.add(o.getImprovingCut(QacObjectiveValue(&o, {4.0}))));
  // 4 lowered by 4e-4, not floored to 3 as an integer criterion would be.
  EXPECT_LE(c.f->getMax(), 3.9996);
  EXPECT_GT(c.f->getMax(), 3.9995);
  ASSERT_TRUE(c.s.add(o.getUBCut(QacObjectiveValue(&o, {2.5}))));
  EXPECT_EQ(c.f->getMax(), 2.5);
  EXPECT_EQ(o.getMax(nullptr)[0], 2.5);
}

TEST(FloatObjective, AMaximisedFloatIsNegatedAndCutFromBelow) {
  OneFloat c;
  QacCPFloatObjectiveI o(c.s.m(), QacObjective::Maximize, 1, c.ints, c.floats, 0, 0.5);
  EXPECT_EQ(o.getMax(nullptr)[0], 0);
  EXPECT_EQ(o.getMin(nullptr)[0], -10);
  // A user value of 4 is -4 in minimisation form; better is above 4.5.
  ASSERT_TRUE(c.s.add(o.getImprovingCut(QacObjectiveValue(&o, {-4.0}))));
  EXPECT_EQ(c.f->getMin(), 4.5);
  EXPECT_EQ(o.getMax(nullptr)[0], -4.5);
}

TEST(FloatObjective, AnUnboundedValueCutsNothing) {
  OneFloat c;
  QacCPFloatObjectiveI o(c.s.m(), QacObjective::Minimize, 1, c.ints, c.floats);
  ASSERT_TRUE(c.s.add(o.getUBCut(o.getTop())));
  ASSERT_TRUE(c.s.add(o.getImprovingCut(o.getTop())));
  EXPECT_EQ(c.f->getMax(), 10);
}

// Integer first, float second: the float must improve only where the
// integer stays equal; the integer improves by whole steps.
TEST(FloatObjective, LexicographicCriteriaMixIntegersAndFloats) {
  OneFloat c;
  QacZTRIntExpI* ints[2] = {c.s.vars[0], nullptr};
  QacZTRFloatExpI* floats[2] = {nullptr, c.f};
  QacCPFloatObjectiveI o(c.s.m(), QacObjective::Minimize, 2, ints, floats, 0, 0);
  EXPECT_EQ(o.getType(), QacObjective::StaticLex);
  EXPECT_TRUE(o.isIntegerCriterion(0));
  EXPECT_FALSE(o.isIntegerCriterion(1));
  ASSERT_TRUE(c.s.add(o.getImprovingCut(QacObjectiveValue(&o, {2, 4.0}))));
  EXPECT_EQ(c.s.vars[0]->getMax(), 2);
  EXPECT_EQ(c.f->getMax(), 10);
  ASSERT_TRUE(c.s.run([&] { c.s.vars[0]->setValue(2); }));
  EXPECT_LT(c.f->getMax(), 4.0);
  EXPECT_FALSE(c.s.run([&] { c.f->setRange(4, 10); }));
}

}  // namespace
