// Instances per forall: counted after generation and reported in debug mode.
#include <gtest/gtest.h>

#include <string>

#include "instance_fixture.h"
#include "language/instance/forall_count.h"
#include "modelling/constraints/forall.h"

using instancetest::Instance;

namespace {

const char* kModel =
    "range R = 1..5;\n"
    "range Empty = 1..0;\n"
    "dvar float+ x[R];\n"
    "minimize sum(i in R) x[i];\n"
    "subject to {\n"
    "  forall(i in R) x[i] >= i;\n"
    "  forall(i in Empty) x[i] <= 3;\n"
    "  forall(i in 1..2) x[i] <= 7;\n"
    "}\n";

TEST(ForAllCount, InstancesAreCountedPerForAll) {
  Instance t(kModel);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  QorCountForAllIterationVisitor counts(t.instance->getModel());
  ASSERT_EQ(counts.getForAlls().size(), 3u);
  // The forall over an empty range made no instance.
  ASSERT_EQ(counts.getCountedForAlls().size(), 2u);
  EXPECT_EQ(counts.getCountedIndex(counts.getForAlls()[1]), -1);
  long first = counts.getCountedIndex(counts.getForAlls()[0]);
  long third = counts.getCountedIndex(counts.getForAlls()[2]);
  ASSERT_GE(first, 0);
  ASSERT_GE(third, 0);
  EXPECT_EQ(counts.getLastPositions()[first], 4);
  EXPECT_EQ(counts.getLastPositions()[third], 1);
}

TEST(ForAllCount, DebugModeReportsTheCounts) {
  Instance t(kModel);
  t.settings->setWithDebugInfo(1);
  t.instance->generate();
  std::string all = t.handler->all();
  EXPECT_EQ(t.handler->count("GENERATE_221-ELEMENT_WARNING_DEBUG4"), 2) << all;
  EXPECT_NE(all.find("forall \"1\" contains \"5\" iterations"), std::string::npos) << all;
  EXPECT_NE(all.find("forall \"3\" contains \"2\" iterations"), std::string::npos) << all;

  Instance quiet(kModel);
  quiet.instance->generate();
  EXPECT_EQ(quiet.handler->count("GENERATE_221-ELEMENT_WARNING_DEBUG4"), 0);
}

TEST(ForAllCount, NoModelNoForAlls) {
  QorCountForAllIterationVisitor counts(nullptr);
  EXPECT_TRUE(counts.getForAlls().empty());
  EXPECT_TRUE(counts.getCountedForAlls().empty());
}

}  // namespace
