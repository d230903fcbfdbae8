// first, last, item, next, prev and ord over tuple sets known when the model loads.
#include <gtest/gtest.h>

#include <string>

#include "loader_fixture.h"

using loadertest::LoadedModel;

namespace {

const char* kRoutes =
    "tuple Route { string o; string d; int len; }\n"
    "{Route} Routes = {<\"p\", \"u\", 3>, <\"p\", \"v\", 5>, <\"q\", \"u\", 2>};\n"
    "{Route} Empty = {};\n";

}  // namespace

TEST(TupleSetNavigation, MovesGiveTheTupleAtTheirPosition) {
  const struct {
    const char* expression;
    long len;  // len field of the tuple reached
  } cases[] = {
      {"first(Routes)", 3},          {"last(Routes)", 2},           {"item(Routes, 1)", 5},
      {"next(Routes, first(Routes))", 5}, {"prev(Routes, last(Routes), 2)", 3},
      {"nextc(Routes, last(Routes))", 3}, {"prevc(Routes, first(Routes))", 2},
      {"next(Routes, item(Routes, 0), 2)", 2},
  };
  for (const auto& c : cases) {
    LoadedModel m(std::string(kRoutes) + "Route r = " + c.expression + ";\nint n = r.len;\n");
    ASSERT_TRUE(m.load()) << c.expression << m.handler().all();
    EXPECT_EQ(m.asLong("n"), c.len) << c.expression << m.handler().all();
    EXPECT_EQ(m.handler().count("error"), 0) << c.expression << m.handler().all();
  }
  LoadedModel m(std::string(kRoutes) + "int k = ord(Routes, last(Routes));\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_EQ(m.asLong("k"), 2) << m.handler().all();
}

TEST(TupleSetNavigation, MovesOutsideTheSetAreErrors) {
  const struct {
    const char* expression;
    const char* text;
  } cases[] = {
      {"next(Routes, last(Routes))", "\"<\"q\" \"u\" 2>\" : next() element does not exist."},
      {"prev(Routes, first(Routes))", "prev() element does not exist"},
      {"item(Routes, 3)", "Index out of bounds"},
      {"first(Empty)", "first() element does not exist"},
  };
  for (const auto& c : cases) {
    LoadedModel m(std::string(kRoutes) + "Route r = " + c.expression + ";\n");
    m.load();
    // Reading the element reports why it failed.
    const std::string error = m.errorOf("r");
    EXPECT_FALSE(error.empty()) << c.expression;
    EXPECT_TRUE(m.handler().has(c.text) || error.find(c.text) != std::string::npos)
        << c.expression << " | " << error << " | " << m.handler().all();
  }
}
