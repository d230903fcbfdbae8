// Fields of tuples read through a column that references another tuple set,
// at indexes that vary: the referenced set's row gives the value, and filters
// on such fields keep exactly the matching tuples.
#include <gtest/gtest.h>

#include <string>

#include "loader_fixture.h"

using loadertest::LoadedModel;

namespace {

const char* kRoads =
    "tuple City { key string name; int size; }\n"
    "tuple Road { City from; City dest; float len; }\n"
    "{City} Cities = ...;\n"
    "{Road} Roads with from in Cities, dest in Cities = ...;\n";

const char* kData =
    "Cities = { <\"a\", 2>, <\"b\", 4>, <\"c\", 8> };\n"
    "Roads = { <\"a\", \"b\", 1>, <\"a\", \"c\", 3>, <\"b\", \"c\", 20> };\n";

}  // namespace

TEST(ReferenceFields, AggregatesOverReferencedFieldsAtVaryingIndexes) {
  const struct {
    const char* expression;
    double value;
  } cases[] = {
      {"sum(r in Roads) r.from.size", 8},
      {"sum(r in Roads) r.from.size * r.dest.size", 8 + 16 + 32},
      {"sum(r in Roads : r.from.name == \"a\") r.dest.size", 12},
      {"sum(r in Roads : r.dest.name == \"c\") r.len", 23},
      {"sum(r in Roads : r.dest.size == 8) r.from.size", 6},
      {"sum(r in Roads : r.from.size >= 4) r.len", 20},
      {"sum(c in Cities, r in Roads : r.dest.name == c.name) c.size", 20},
      {"card({r | r in Roads : r.from.name == \"b\"})", 1},
  };
  for (const auto& c : cases) {
    LoadedModel m(std::string(kRoads) + "float v = " + c.expression + ";\n", {kData});
    ASSERT_TRUE(m.load()) << c.expression << m.handler().all();
    EXPECT_DOUBLE_EQ(m.asDouble("v"), c.value) << c.expression << m.handler().all();
    EXPECT_EQ(m.handler().count("error"), 0) << c.expression << m.handler().all();
  }
}
