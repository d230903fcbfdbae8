// The loader as a model instance runs it: data sources of the instance and
// the objective handed to the instance.
#include <gtest/gtest.h>

#include "language/builder/loader.h"
#include "language/elements/element_table.h"
#include "language/instance/instance_fixture.h"
#include "language/types/type.h"
#include "modelling/objects/objective.h"

using instancetest::Instance;

TEST(LoaderInInstance, TheWalkReadsTheInstanceDataAndBuildsTheObjective) {
  Instance t(
      "int n = ...;\n"
      "range R = 1..n;\n"
      "float c[R] = ...;\n"
      "dvar float+ x[R];\n"
      "minimize sum(i in R) c[i] * x[i];\n"
      "subject to { forall(i in R) x[i] >= 1; }\n");
  t.addData("n = 2; c = [3, 4];\n");
  t.instance->load(0);
  EXPECT_EQ(t.handler->reports.size(), 0u) << t.handler->all();
  QorKalLoader* loader = t.instance->getLoader();
  ASSERT_NE(loader->getObjective(), nullptr);
  EXPECT_EQ(t.instance->getObjective(), static_cast<QorExtractableI*>(loader->getObjective()));
  EXPECT_EQ(loader->getElementTable().getValue("n").getLong(), 2);
}
