// Arrays of tuples seen from scripts: items as tuple values, fields read and
// written in place, items replaced, sub-arrays, the class properties, the
// printed form and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

namespace {

const char* const kModel =
    "tuple P { key int id; float w; string tag; }\n"
    "range R = 1..3;\n"
    "P arr[R] = ...;\n"
    "P grid[1..2][1..2] = [[<1, 1.5, \"a\">, <2, 2.5, \"b\">], [<3, 3.5, \"c\">, <4, 4.5, \"d\">]];\n";

const char* const kData = "arr = [<1, 0.5, \"p\">, <2, 1.25, \"q\">, <3, 2, \"r\">];\n";

}  // namespace

TEST(ScriptTupleArrays, ItemsAreReadAndWrittenInPlace) {
  Instance m(std::string(kModel) +
             "execute {\n"
             "  writeln(typeof(arr), \" \", arr.size, \" \", arr.indexer, \" \", grid._totalSize, \" \", grid[2].size);\n"
             "  writeln(arr[2].w, \" \", arr[2].tag);\n"
             "  arr[2].w = arr[2].w * 4;\n"
             "  var kept = arr[3];\n"
             "  kept.tag = \"s\";\n"
             "  writeln(arr[2], \" \", arr[3]);\n"
             "  arr[1] = grid[2][1];\n"
             "  grid[1][2].tag = \"z\";\n"
             "  var ids = 0;\n"
             "  for (var i in arr) ids = ids + arr[i].id;\n"
             "  writeln(ids, \" \", arr, \" \", grid[1]);\n"
             "}\n");
  m.addData(kData);
  m.instance->generate();
  EXPECT_EQ("QorMap 3 1..3 4 2\n"
            "1.25 q\n"
            "<2 5 \"q\"> <3 2 \"s\">\n"
            "8 [<3 3.5 \"c\"> <2 5 \"q\"> <3 2 \"s\">] [<1 1.5 \"a\"> <2 2.5 \"z\">]\n",
            m.out.str())
      << m.handler->all();
  EXPECT_EQ(m.handler->all(), "");
}

TEST(ScriptTupleArrays, RefusedIndexesAndValues) {
  struct Case {
    const char* statement;
    const char* expected;
  } cases[] = {
      {"writeln(arr[7]);", "arr"},
      {"arr[1] = 5;", "Cannot use type number for P"},
      {"arr[1] = \"x\";", "Cannot use type string for P"},
      {"grid[1] = arr[1];", "grid"},
  };
  for (const auto& c : cases) {
    Instance m(std::string(kModel) + "execute {\n  " + c.statement + "\n}\n");
    m.addData(kData);
    m.instance->generate();
    ASSERT_EQ(1, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << c.statement << "\n" << m.handler->all();
    EXPECT_NE(std::string::npos, m.handler->reports[0].text.find(c.expected)) << m.handler->all();
  }
}
