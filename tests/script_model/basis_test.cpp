// Bases and start vectors of main blocks: library-wide copies and attached
// arrays, and the errors of their methods.
#include <gtest/gtest.h>

#include <string>

#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

namespace {

const char* kModel =
    "int st[1..2] = [7, 7];\n"
    "float v[1..2] = [0, 0];\n"
    "dvar float+ x[1..2];\n"
    "maximize x[1] + 2*x[2];\n"
    "subject to {\n"
    "  c1: x[1] + x[2] <= 4;\n"
    "  c2: x[1] - x[2] <= 3;\n"
    "}\n";

std::string runMain(Instance& m) {
  m.instance->main();
  return m.out.str();
}

}  // namespace

TEST(ScriptBases, LibraryWideBasisSurvivesAResolve) {
  Instance m(std::string(kModel) +
             "main {\n"
             "  thisKalModel.generate();\n"
             "  var b = new QorKalVoraxBasis();\n"
             "  writeln(b.status, \" \", b.Nrows, \" \", b.Ncols);\n"
             "  writeln(b.setBasis(vorax), \" \", b.status);\n"
             "  vorax.solve();\n"
             "  writeln(b.getBasis(vorax), \" \", b.status, \" \", b.Nrows, \" \", b.Ncols);\n"
             "  writeln(b.setBasis(vorax), \" \", b.status);\n"
             "  vorax.solve();\n"
             "  writeln(vorax.getObjValue());\n"
             "  b.end();\n"
             "}\n");
  EXPECT_EQ("-1 0 0\nfalse -2\ntrue 0 2 2\ntrue 0\n8\n", runMain(m)) << m.handler->all();
}

TEST(ScriptBases, AttachedArraysReceiveStatusesAndValues) {
  Instance m(std::string(kModel) +
             "main {\n"
             "  thisKalModel.generate();\n"
             "  vorax.solve();\n"
             "  var x = thisKalModel.x, st = thisKalModel.st, v = thisKalModel.v;\n"
             "  var b = new QorKalVoraxBasis();\n"
             "  b.attach(x, st);\n"
             "  writeln(b.getBasis(vorax), \" \", st);\n"
             "  st[1] = 0;\n"
             "  writeln(b.setBasis(vorax));\n"
             "  var s = new QorKalVoraxVectors();\n"
             "  s.clear(1, 2, 3);\n"
             "  writeln(s.getStart(vorax), \" \", s.status);\n"
             "  s.attach(x, v);\n"
             "  writeln(s.getStart(vorax));\n"
             "  vorax.solve();\n"
             "  writeln(s.getStart(vorax), \" \", v);\n"
             "  writeln(s.setStart(vorax), \" \", s.status);\n"
             "}\n");
  EXPECT_EQ("true [0 1]\ntrue\nfalse -2\nfalse\ntrue [0 4]\ntrue 0\n", runMain(m)) << m.handler->all();
}

TEST(ScriptBases, AttachRefusesWhatIsNotAnArray) {
  struct Case {
    const char* statement;
    const char* key;
  } cases[] = {
      {"new QorKalVoraxBasis().attach(new Array(), st);", "called with bad arguments"},
      {"new QorKalVoraxBasis().attach(vorax, st);", "can only be used with arrays"},
      {"new QorKalVoraxVectors().attach(x, 3);", ""},
      {"new QorKalVoraxBasis(1);", ""},
      {"new QorKalVoraxBasis().getBasis(3);", ""},
  };
  for (const auto& c : cases) {
    Instance m(std::string(kModel) + "main {\n  thisKalModel.generate();\n  var x = thisKalModel.x, st = thisKalModel.st;\n  " + c.statement +
               "\n  writeln(\"not reached\");\n}\n");
    m.instance->main();
    EXPECT_EQ("", m.out.str()) << c.statement;
    std::string all = m.handler->all();
    EXPECT_NE(std::string::npos, all.find("error")) << c.statement << "\n" << all;
    if (*c.key) {
      EXPECT_NE(std::string::npos, all.find(c.key)) << c.statement << "\n" << all;
    }
  }
}

// Of the optimal vertices of x1 + x2 <= 4, the solve ends at the one the start gives.
TEST(ScriptBases, StartValuesSteerTheSolve) {
  struct Case {
    const char* start;
    const char* expected;
  } cases[] = {
      {"[0, 4]", "true 0\n4 0 4\n"},
      {"[4, 0]", "true 0\n4 4 0\n"},
  };
  for (const Case& c : cases) {
    Instance m(std::string("float v[1..2] = ") + c.start +
               ";\n"
               "dvar float+ x[1..2];\n"
               "maximize x[1] + x[2];\n"
               "subject to { c1: x[1] + x[2] <= 4; }\n"
               "main {\n"
               "  thisKalModel.generate();\n"
               "  var s = new QorKalVoraxVectors();\n"
               "  s.attach(thisKalModel.x, thisKalModel.v);\n"
               "  writeln(s.setStart(vorax), \" \", s.status);\n"
               "  vorax.solve();\n"
               "  writeln(vorax.getObjValue(), \" \", thisKalModel.x[1], \" \", thisKalModel.x[2]);\n"
               "}\n");
    EXPECT_EQ(c.expected, runMain(m)) << c.start << "\n" << m.handler->all();
  }
}
