// Models over string sets: indexes and generators of strings in sums,
// foralls and arrays, from model and data texts.
#include <gtest/gtest.h>

#include <string>

#include "language/arrays/map.h"
#include "loader_fixture.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

using loadertest::LoadedModel;

namespace {

const char* const kProducts =
    "{string} P = {\"bolts\", \"nuts\", \"gears\"};\n"
    "{string} R = {\"steel\", \"labour\"};\n"
    "float cost[P] = [3, 2, 7];\n"
    "float use[P][R] = [[1, 2], [0.5, 1], [3, 4]];\n";

TEST(SymbolLoader, GroundSumsOverStringSets) {
  struct Case {
    const char* element;
    double value;
  } cases[] = {{"float total = sum(p in P) cost[p];\n", 12},
               {"float total = sum(p in P, r in R) use[p][r];\n", 11.5},
               {"float total = sum(p in P) sum(q in P) cost[q];\n", 36},
               {"float total = sum(r in R) use[\"gears\"][r];\n", 7}};
  for (const Case& c : cases) {
    LoadedModel m(std::string(kProducts) + c.element);
    ASSERT_TRUE(m.load()) << m.handler().all();
    EXPECT_DOUBLE_EQ(c.value, m.asDouble("total")) << c.element << m.handler().all();
    EXPECT_EQ(0, m.handler().count("error")) << c.element << m.handler().all();
  }
}

TEST(SymbolLoader, VariablesConstraintsAndObjectiveOverStrings) {
  LoadedModel m(std::string(kProducts) +
                "dvar float+ make[P];\n"
                "minimize sum(p in P) cost[p] * make[p];\n"
                "subject to {\n"
                "  forall(p in P) make[p] >= 1;\n"
                "  forall(r in R) sum(p in P) use[p][r] * make[p] <= 100;\n"
                "  make[\"gears\"] <= 50;\n"
                "}\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
  QorMapI* make = m.object<QorMapI>("make");
  ASSERT_NE(nullptr, make);
  EXPECT_EQ(3, make->getSize());
  ASSERT_NE(nullptr, m.loader().getObjective());
  EXPECT_EQ(QorObjectiveI::Minimize, m.loader().getObjective()->getSense());
  // Two foralls, one plain constraint, the objective.
  EXPECT_EQ(4, m.model().getSize());
}

TEST(SymbolLoader, StringSetsFromData) {
  LoadedModel m("{string} P = ...;\nfloat cost[P] = ...;\nfloat total = sum(p in P) cost[p];\n",
                {"P = {\"a\", \"b\"};\ncost = [1.5, 2.5];\n"});
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_DOUBLE_EQ(4.0, m.asDouble("total")) << m.handler().all();
}

}  // namespace
