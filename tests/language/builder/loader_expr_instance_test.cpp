// Labels that name model elements, loaded through a model instance: the
// label's element is the array of the constraints built over the generators
// of every enclosing forall, outer first.
#include <gtest/gtest.h>

#include "../instance/instance_fixture.h"
#include "language/arrays/map.h"
#include "language/builder/loader.h"
#include "language/elements/element_table.h"
#include "modelling/constraints/constraint.h"

namespace {

TEST(LoaderLabelElements, PlainLabelInNestedForallsIsAnArrayOverBothGenerators) {
  instancetest::Instance t(
      "dvar float x[1..2][1..3];\n"
      "subject to {\n  forall(i in 1..2)\n    forall(j in 1..3)\n      c: x[i][j] <= 1;\n  d: x[1][1] >= 0;\n}\n");
  t.instance->load(0);
  for (const instancetest::Report& r : t.handler->reports) EXPECT_NE("error", r.severity) << r.text;
  QorKalLoader* loader = t.instance->getLoader();
  ASSERT_NE(nullptr, loader);
  EXPECT_TRUE(loader->isLabelsUsed());
  QorKalElementTable* table = t.instance->getElementTable();
  QorKalValue* c = table->getValueOrNull("c");
  ASSERT_NE(nullptr, c) << t.handler->all();
  ASSERT_EQ(QorKalValue::POINTER, c->getTag());
  auto* array = static_cast<QorRttiEnvObjectI*>(c->getPointer());
  ASSERT_NE(nullptr, array);
  ASSERT_TRUE(array->isType(QorAbstractMapI::GetTypeInfo())) << array->getRttiTypeName();
  auto* map = static_cast<QorAbstractMapI*>(array);
  EXPECT_EQ(2, map->getNbDim());
  EXPECT_EQ(6, map->getTotalSize());
  // Outside any forall a label names one constraint.
  QorKalValue* d = table->getValueOrNull("d");
  ASSERT_NE(nullptr, d) << t.handler->all();
}

}  // namespace
