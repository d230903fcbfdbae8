// Objects that main blocks create and end: detached values, the running
// model's own objects, and the model's printing methods.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "language/elements/element_table.h"
#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

namespace {

std::string writeModel(const std::string& name, const std::string& text) {
  static std::string dir;
  if (dir.empty()) {
    dir = std::string(KAL_BINARY_DIR) + "/script_lifecycle_fixtures_" + std::to_string(getpid());
    std::string cmd = "mkdir -p '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) dir = ".";
  }
  std::string path = dir + "/" + name;
  std::ofstream(path) << text;
  return path;
}

}  // namespace

TEST(ScriptLifecycle, EndedObjectsAreDetached) {
  std::string mod = writeModel("small.mod", "int k = 5;\ndvar float+ z;\nminimize z;\nsubject to { z >= k; }\n");
  Instance m(
      "main {\n"
      "  var source = new QorKalModelSource(\"" + mod + "\");\n"
      "  var definition = new QorKalModelDefinition(source);\n"
      "  writeln(definition.hasMain(), \" \", definition.isUsingVorax(), \" \", typeof(definition.modelSource));\n"
      "  var model = new QorKalModel(definition);\n"
      "  model.generate();\n"
      "  writeln(model.k);\n"
      "  var again = model;\n"
      "  model.end();\n"
      "  writeln(again);\n"
      "  writeln(again.k);\n"
      "}\n");
  EXPECT_EQ(-1, m.instance->main());
  EXPECT_EQ("false true QorKalMain.QorKalModelSource\n5\n[a deleted QorKalMain.QorKalModel]\n", m.out.str())
      << m.handler->all();
  ASSERT_EQ(1, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << m.handler->all();
  EXPECT_NE(std::string::npos, m.handler->reports[0].text.find("line 11")) << m.handler->all();
}

TEST(ScriptLifecycle, EndingTheRunningModelOnlyWarns) {
  Instance m(
      "int n = 1;\n"
      "main {\n"
      "  writeln(thisKalModel.n);\n"
      "  thisKalModel.end();\n"
      "  vorax.end();\n"
      "  writeln(\"still here \", thisKalModel);\n"
      "}\n");
  EXPECT_EQ(0, m.instance->main()) << m.handler->all();
  // Nothing is destroyed; the values are detached.
  EXPECT_EQ("1\nstill here [a deleted QorKalMain.QorKalModel]\n", m.out.str()) << m.handler->all();
  EXPECT_EQ(1, m.instance->getElementTable()->getValue("n").getLong());
  EXPECT_EQ(2, m.handler->count("SCRIPT_029-SCRIPTING_SUICIDE")) << m.handler->all();
  EXPECT_TRUE(m.handler->ok());
}

TEST(ScriptLifecycle, PrintingMethodsOfTheMainModel) {
  Instance m(
      "int n = ...;\n"
      "dvar float+ z;\n"
      "minimize z;\n"
      "subject to { z >= n; }\n"
      "main {\n"
      "  thisKalModel.generate();\n"
      "  vorax.solve();\n"
      "  var text = thisKalModel.printExternalData();\n"
      "  writeln(text.indexOf(\"n = 3;\") >= 0);\n"
      "  writeln(thisKalModel.printSolution().length > 0);\n"
      "  writeln(thisKalModel.getObjective().solutionValue);\n"
      "}\n");
  m.addData("n = 3;");
  EXPECT_EQ(0, m.instance->main()) << m.handler->all();
  EXPECT_EQ("true\ntrue\n3\n", m.out.str()) << m.handler->all();
}

TEST(ScriptLifecycle, ConstructorArgumentsAreChecked) {
  struct Case {
    const char* statement;
    const char* expected;
  } cases[] = {
      {"new QorKalModelSource();", "not enough arguments"},
      {"new QorKalModelDefinition(3);", "QorKalMain.QorKalModelSource"},
      {"new QorKalModel();", "not enough arguments"},
      {"new QorVorax(1);", "too many arguments"},
      {"new QorKalModelSource(\"/no/such/model.mod\");", "/no/such/model.mod"},
      {"new QorKalProject();", "not enough arguments"},
      {"new QorKalProject(\"p\").makeRunConfiguration(\"x\", \"y\");", "too many arguments"},
      {"new QorKalProject(\"no_such_project\").makeRunConfiguration(\"x\").kalModel;", "no_such_project\" not found"},
  };
  for (const auto& c : cases) {
    Instance m(std::string("main {\n  ") + c.statement + "\n}\n");
    m.instance->main();
    ASSERT_FALSE(m.handler->reports.empty()) << c.statement;
    EXPECT_NE(std::string::npos, m.handler->all().find(c.expected)) << c.statement << "\n" << m.handler->all();
  }
}

TEST(ScriptLifecycle, RunConfigurationsMakeTheirModelAndSolver) {
  std::string mod = writeModel("rc.mod", "float k = ...;\ndvar float+ z;\nminimize 2 * z;\nsubject to { z >= k; }\n");
  std::string dat = writeModel("rc.dat", "k = 1.5;\n");
  Instance m(
      "main {\n"
      "  var rc = new QorKalRunConfiguration(\"" + mod + "\", \"" + dat + "\");\n"
      "  var model = rc.kalModel;\n"
      "  model.generate();\n"
      "  var solver = rc.vorax;\n"
      "  writeln(typeof(model), \" \", typeof(solver), \" \", solver.solve(), \" \", solver.getObjValue(), \" \", model.k);\n"
      "  rc.end();\n"
      "  writeln(rc);\n"
      "}\n");
  EXPECT_EQ(0, m.instance->main()) << m.handler->all();
  EXPECT_EQ("QorKalMain.QorKalModel QorKalMain.QorVorax true 3 1.5\n[a deleted QorKalMain.QorKalRunConfiguration]\n",
            m.out.str())
      << m.handler->all();
  EXPECT_TRUE(m.handler->ok()) << m.handler->all();
}

// The model's memory meter: a positive count that grows once a large model is generated.
TEST(ScriptLifecycle, MemoryUsageMeasuresTheModelsEnvironment) {
  Instance m(
      "range R = 1..3000;\n"
      "dvar float+ x[R];\n"
      "minimize sum(i in R) i * x[i];\n"
      "subject to { forall(i in R) x[i] >= 1; }\n"
      "main {\n"
      "  var before = thisKalModel._memoryUsage;\n"
      "  thisKalModel.generate();\n"
      "  var after = thisKalModel._memoryUsage;\n"
      "  writeln(before > 0, \" \", after > before + 100000);\n"
      "}\n");
  m.instance->main();
  EXPECT_EQ("true true\n", m.out.str()) << m.handler->all();
}
