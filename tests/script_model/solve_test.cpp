// Solution values seen from post-processing blocks, and main blocks that
// build, generate and solve model instances through the MIP solver object.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

namespace {

const char* kLp =
    "dvar float+ x;\n"
    "dvar float+ y;\n"
    "maximize 3*x + 2*y;\n"
    "subject to {\n"
    "  c1: x + y <= 4;\n"
    "  c2: x + 3*y <= 6;\n"
    "  x <= 3;\n"
    "}\n";

// A folder of this process for model and data files.
std::string fixtureDir() {
  static std::string dir;
  if (dir.empty()) {
    dir = std::string(KAL_BINARY_DIR) + "/script_model_fixtures_" + std::to_string(getpid());
    std::string cmd = "mkdir -p '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) dir = ".";
  }
  return dir;
}

std::string writeFile(const std::string& name, const std::string& text) {
  std::string path = fixtureDir() + "/" + name;
  std::ofstream(path) << text;
  return path;
}

}  // namespace

TEST(ScriptSolve, PostProcessingBlocksReadSolutionValues) {
  Instance m(std::string(kLp) + "execute { writeln(\"x=\", x, \" y=\", y, \" sum=\", x + y); }\n");
  m.instance->generate();
  ASSERT_TRUE(m.instance->solveAlgorithm()) << m.handler->all();
  m.instance->postProcess();
  EXPECT_EQ("x=3 y=1 sum=4\n", m.out.str()) << m.handler->all();
  EXPECT_TRUE(m.handler->ok()) << m.handler->all();
}

TEST(ScriptSolve, MainBlockSolvesTheRunningModel) {
  Instance m(std::string(kLp) +
             "main {\n"
             "  thisKalModel.generate();\n"
             "  if (vorax.solve()) {\n"
             "    writeln(\"obj=\", vorax.getObjValue(), \" status=\", vorax.status);\n"
             "    writeln(\"rows=\", vorax.getNrows(), \" cols=\", vorax.getNcols());\n"
             "    writeln(\"x=\", thisKalModel.x, \" y=\", thisKalModel.y);\n"
             "  }\n"
             "  3;\n"
             "}\n");
  ASSERT_TRUE(m.instance->hasMain()) << m.handler->all();
  EXPECT_EQ(3, m.instance->main()) << m.handler->all();
  EXPECT_EQ("obj=11 status=1\nrows=3 cols=2\nx=3 y=1\n", m.out.str()) << m.handler->all();
  EXPECT_EQ("", m.handler->all());
}

TEST(ScriptSolve, MainBlockBuildsAndSolvesAnotherModel) {
  std::string mod = writeFile("prod.mod",
                              "float pa = ...;\n"
                              "float pb = ...;\n"
                              "float capacity = ...;\n"
                              "dvar float+ a;\n"
                              "dvar float+ b;\n"
                              "maximize pa * a + pb * b;\n"
                              "subject to {\n"
                              "  cap: 2 * a + b <= capacity;\n"
                              "  a <= 10;\n"
                              "  b <= 10;\n"
                              "}\n");
  std::string dat = writeFile("prod.dat", "pa = 3;\npb = 2;\ncapacity = 24;\n");
  Instance m(
      "main {\n"
      "  var source = new QorKalModelSource(\"" + mod + "\");\n"
      "  var definition = new QorKalModelDefinition(source);\n"
      "  var solver = new QorVorax();\n"
      "  var model = new QorKalModel(definition, solver);\n"
      "  var data = new QorKalDataSource(\"" + dat + "\");\n"
      "  model.addDataSource(data);\n"
      "  model.generate();\n"
      "  if (solver.solve()) {\n"
      "    writeln(\"obj=\", solver.getObjValue());\n"
      "    writeln(\"a=\", model.a, \" b=\", model.b, \" pa=\", model.pa);\n"
      "  }\n"
      "  model.end();\n"
      "  solver.end();\n"
      "  0;\n"
      "}\n");
  EXPECT_EQ(0, m.instance->main()) << m.handler->all();
  EXPECT_EQ("obj=41\na=7 b=10 pa=3\n", m.out.str()) << m.handler->all();
  EXPECT_TRUE(m.handler->ok()) << m.handler->all();
}

TEST(ScriptSolve, MainBlockCannotAssignModelElements) {
  Instance m(
      "int n = 1;\n"
      "main {\n"
      "  writeln(thisKalModel.n);\n"
      "  thisKalModel.n = 5;\n"
      "  writeln(\"not reached\");\n"
      "}\n");
  EXPECT_EQ(-1, m.instance->main());
  EXPECT_EQ("1\n", m.out.str());
  ASSERT_EQ(1, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << m.handler->all();
  const auto& r = m.handler->reports[0];
  EXPECT_NE(std::string::npos, r.text.find("Element \"n\" cannot be modified from main scripting.")) << r.text;
  EXPECT_NE(std::string::npos, r.text.find("line 4")) << r.text;
}

TEST(ScriptSolve, MainConstructorsExistOnlyInMain) {
  Instance m("execute { var s = new QorKalModelSource(\"x.mod\"); }\n");
  m.instance->generate();
  ASSERT_EQ(1, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << m.handler->all();
  EXPECT_NE(std::string::npos, m.handler->reports[0].text.find("QorKalModelSource")) << m.handler->all();
}

TEST(ScriptSolve, DecisionExpressionsActAsTheirSolutionValue) {
  Instance m(std::string(
                 "dvar float+ x;\n"
                 "dvar float+ y;\n"
                 "dexpr float total = 3*x + 2*y;\n"
                 "maximize total;\n"
                 "subject to {\n"
                 "  x + y <= 4;\n"
                 "  x + 3*y <= 6;\n"
                 "  x <= 3;\n"
                 "}\n") +
             "execute { writeln(total, \" \", typeof(total), \" \", total - 1); }\n");
  m.instance->generate();
  ASSERT_TRUE(m.instance->solveAlgorithm()) << m.handler->all();
  m.instance->postProcess();
  EXPECT_EQ("11 QorNumExpr 10\n", m.out.str()) << m.handler->all();
  EXPECT_TRUE(m.handler->ok()) << m.handler->all();
}

TEST(ScriptSolve, MainBlockChangesObjectiveCoefficients) {
  Instance m(std::string(kLp) +
             "main {\n"
             "  thisKalModel.generate();\n"
             "  vorax.solve();\n"
             "  writeln(vorax.getObjValue());\n"
             "  vorax.setObjCoef(thisKalModel.y, 10);\n"
             "  vorax.solve();\n"
             "  writeln(vorax.getObjValue(), \" \", thisKalModel.x, \" \", thisKalModel.y);\n"
             "  vorax.setObjCoef(3, 1);\n"
             "}\n");
  EXPECT_EQ(-1, m.instance->main());
  EXPECT_EQ("11\n20 0 2\n", m.out.str()) << m.handler->all();
  ASSERT_EQ(1, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << m.handler->all();
  EXPECT_NE(std::string::npos, m.handler->reports[0].text.find("QorNumVar")) << m.handler->all();
}
