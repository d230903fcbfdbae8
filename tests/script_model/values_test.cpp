// Script values of settings, decision variables, constraints and arrays of
// them, read from execute and main blocks.
#include <gtest/gtest.h>

#include <string>

#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

TEST(ScriptValues, SettingsAreReadAndWrittenByName) {
  Instance m(
      "execute {\n"
      "  var s = thisKalModel.settings;\n"
      "  writeln(s.displayPrecision, \" \", s.DISPLAYWIDTH, \" \", s.mainEndEnabled, \" \", s.resolverPath);\n"
      "  writeln(s.relaxationLevel, \" \", s.relaxationLevel + 1);\n"
      "  s.displayPrecision = 7;\n"
      "  s.relaxationLevel = \"labeledConstraints\";\n"
      "  writeln(thisKalModel.settings.displayPrecision, \" \", s.relaxationLevel, \" \", s.relaxationLevel * 1);\n"
      "  var names = \"\";\n"
      "  for (var n in s) names = names + n + \",\";\n"
      "  writeln(names);\n"
      "  writeln(s._profilerRootNode);\n"
      "}\n");
  m.instance->generate();
  EXPECT_EQ(
      "4 75 true $KALROOT/lib\n"
      "default 1\n"
      "7 labeledConstraints 1\n"
      "displayPrecision,relaxationLevel,\n"
      "null\n",
      m.out.str())
      << m.handler->all();
  EXPECT_EQ("", m.handler->all());
  EXPECT_EQ(7, m.settings->getDisplayPrecision());
}

TEST(ScriptValues, SettingsRefuseUnknownNamesAndImpossibleValues) {
  struct Case {
    const char* statement;
    const char* expected;
  } cases[] = {
      {"thisKalModel.settings.noSuchSetting = 1;", "noSuchSetting"},
      {"writeln(thisKalModel.settings.noSuchSetting);", "noSuchSetting"},
      {"thisKalModel.settings.relaxationLevel = \"sometimes\";", "sometimes"},
  };
  for (const auto& c : cases) {
    Instance m(std::string("execute {\n  ") + c.statement + "\n}\n");
    m.instance->generate();
    ASSERT_EQ(1, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << c.statement << "\n" << m.handler->all();
    EXPECT_NE(std::string::npos, m.handler->reports[0].text.find(c.expected)) << m.handler->all();
  }
}

TEST(ScriptValues, VariablesAndConstraintsAfterTheSolve) {
  Instance m(
      "dvar float+ x;\n"
      "dvar float+ y;\n"
      "maximize 3*x + 2*y;\n"
      "subject to {\n"
      "  c1: x + y <= 4;\n"
      "  c2: x + 3*y <= 6;\n"
      "  bound: x <= 3;\n"
      "}\n"
      "execute {\n"
      "  writeln(x, \" \", y, \" \", x * 2);\n"
      "  writeln(y.LB, \" \", y.UB > 1e20, \" \", y.solutionValue, \" \", typeof(y));\n"
      "}\n");
  m.instance->generate();
  ASSERT_TRUE(m.instance->solveAlgorithm()) << m.handler->all();
  m.instance->postProcess();
  EXPECT_EQ(
      "3 1 6\n"
      "0 true 1 QorNumVar\n",
      m.out.str())
      << m.handler->all();
  EXPECT_TRUE(m.handler->ok()) << m.handler->all();
}

TEST(ScriptValues, ArraysOfVariables) {
  Instance m(
      "range R = 1..3;\n"
      "dvar float x[R] in 0..5;\n"
      "execute {\n"
      "  writeln(typeof(x), \" \", x.size, \" \", typeof(x[2]), \" \", x[2].UB, \" \", x.indexer);\n"
      "  x[3].UB = 4;\n"
      "  writeln(x[3].UB);\n"
      "}\n");
  m.instance->generate();
  EXPECT_EQ("QorMap 3 QorNumVar 5 1..3\n4\n", m.out.str()) << m.handler->all();
}

TEST(ScriptValues, VariablesBeforeAnySolveHaveNoValue) {
  Instance m(
      "dvar float+ y;\n"
      "minimize y;\n"
      "subject to { y >= 1; }\n"
      "main {\n"
      "  thisKalModel.generate();\n"
      "  var y = thisKalModel.y;\n"
      "  writeln(y.UB > 1e20, \" \", y, \" \", y == thisKalModel.y, \" \", y == 1);\n"
      "  vorax.solve();\n"
      "  writeln(y, \" \", y == 1, \" \", y == 2, \" \", y + 1);\n"
      "}\n");
  EXPECT_EQ(0, m.instance->main()) << m.handler->all();
  EXPECT_EQ("true [a QorNumVar] true false\n1 true false 2\n", m.out.str()) << m.handler->all();
  EXPECT_TRUE(m.handler->ok()) << m.handler->all();
}

TEST(ScriptValues, ModelMethodsOfTheMainBlock) {
  Instance m(
      "int n = 4;\n"
      "dvar float+ y;\n"
      "minimize y;\n"
      "subject to { y >= n; }\n"
      "main {\n"
      "  var model = thisKalModel;\n"
      "  writeln(model.isUsingVorax(), \" \", model.isUsingCP(), \" \", model.isRunOnServer());\n"
      "  model.generate();\n"
      "  vorax.solve();\n"
      "  writeln(model.getObjective().solutionValue, \" \", vorax.getObjValue());\n"
      "  writeln(typeof(model.modelDefinition), \" \", model.modelDefinition.hasMain());\n"
      "}\n");
  EXPECT_EQ(0, m.instance->main()) << m.handler->all();
  EXPECT_EQ("true false false\n4 4\nQorKalMain.QorKalModelDefinition true\n", m.out.str()) << m.handler->all();
  EXPECT_TRUE(m.handler->ok()) << m.handler->all();
}

TEST(ScriptValues, SetsChangeThroughTheirMethods) {
  Instance m(
      "{string} S = ...;\n"
      "{int} I = ...;\n"
      "execute {\n"
      "  S.add(\"c\");\n"
      "  S.remove(\"a\");\n"
      "  I.add(5);\n"
      "  writeln(S, \" \", S.size, \" \", I, \" \", I.contains(5), \" \", S.isOrdered(), \" \", S.isSorted());\n"
      "  I.clear();\n"
      "  writeln(I.size);\n"
      "}\n");
  m.addData("S = {\"a\" \"b\"};\nI = {1 2};\n");
  m.instance->generate();
  EXPECT_EQ("{\"b\" \"c\"} 2 {1 2 5} true true false\n0\n", m.out.str()) << m.handler->all();
  EXPECT_EQ("", m.handler->all());
}

TEST(ScriptValues, SolverCountsAfterGeneration) {
  Instance m(
      "dvar int x in 0..10;\n"
      "dvar float y;\n"
      "maximize x + y;\n"
      "subject to { x + y <= 3.5; y <= 1; }\n"
      "main {\n"
      "  thisKalModel.generate();\n"
      "  writeln(vorax.getNcols(), \" \", vorax.getNrows(), \" \", vorax.getNintVars(), \" \", vorax.isMIP());\n"
      "  writeln(vorax.getNMIPStarts(), \" \", vorax.getNSOSs(), \" \", vorax.getNQCs());\n"
      "  vorax.solve();\n"
      "  writeln(vorax.getObjValue(), \" \", thisKalModel.x + thisKalModel.y);\n"
      "}\n");
  EXPECT_EQ(0, m.instance->main()) << m.handler->all();
  EXPECT_EQ("2 2 1 true\n0 0 0\n3.5 3.5\n", m.out.str()) << m.handler->all();
}

TEST(ScriptValues, SolverParametersAreProperties) {
  Instance m(
      "main {\n"
      "  vorax.threads = 2;\n"
      "  vorax.timelimit = 5.5;\n"
      "  writeln(vorax.threads, \" \", vorax.timelimit, \" \", vorax.THREADS);\n"
      "  writeln(vorax.noSuchParameter);\n"
      "}\n");
  EXPECT_EQ(-1, m.instance->main());
  EXPECT_EQ("2 5.5 2\n", m.out.str()) << m.handler->all();
  ASSERT_EQ(1, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << m.handler->all();
  EXPECT_NE(std::string::npos, m.handler->reports[0].text.find("noSuchParameter")) << m.handler->all();
}

TEST(ScriptValues, SetsImportOtherSetsAndEnd) {
  Instance m(
      "{int} A = ...;\n"
      "{int} B = ...;\n"
      "execute {\n"
      "  A.importSet(B);\n"
      "  writeln(A);\n"
      "  var b = B;\n"
      "  b.end();\n"
      "  writeln(b);\n"
      "}\n");
  m.addData("A = {1 2};\nB = {2 7};\n");
  m.instance->generate();
  EXPECT_EQ("{1 2 7}\n[a deleted QorDiscreteDataCollection]\n", m.out.str()) << m.handler->all();
  EXPECT_EQ("", m.handler->all());
}

TEST(ScriptValues, SetsAddAllItemsOfScriptArrays) {
  Instance m(
      "{int} I = ...;\n"
      "{string} S = ...;\n"
      "execute {\n"
      "  var a = new Array(3);\n"
      "  a[0] = 4; a[2] = 6;\n"
      "  I.addAll(a);\n"
      "  var b = new Array(\"x\", \"y\");\n"
      "  S.addAll(b);\n"
      "  writeln(I, \" \", S);\n"
      "  I.addAll(7);\n"
      "}\n");
  m.addData("I = {1};\nS = {};\n");
  m.instance->generate();
  EXPECT_EQ("{1 4 6} {\"x\" \"y\"}\n", m.out.str()) << m.handler->all();
  ASSERT_EQ(1, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << m.handler->all();
  EXPECT_NE(std::string::npos, m.handler->reports[0].text.find("Array argument expected")) << m.handler->all();
}
