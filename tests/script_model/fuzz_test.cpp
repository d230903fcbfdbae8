// Random and garbled scripts against a model: every outcome is a reported
// error or a normal end, never a crash or a hang.
#include <gtest/gtest.h>

#include <string>

#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

TEST(ScriptFuzz, RandomScriptsOverModelValuesEndCleanly) {
  const char* fragments[] = {
      "thisKalModel.", "n", "a", "S", "x", "[", "]", "(", ")", "1", "\"b\"", "-2.5", ".size", ".UB", ".LB",
      ".add(", ".contains(", ".remove(", " = ", " + ", ";", "\n", "for (var i in ", "writeln(", "typeof ",
      "thisKalModel", "vorax", ".getObjValue(", ".settings", ".displayPrecision", "null", "undefined", "{", "}",
      "fail(", "includeScript(", "delete ", "new ", "QorKalModelSource(", "._all", "var v = ", "v.", "a[1]"};
  const int count = sizeof fragments / sizeof *fragments;
  unsigned seed = 12345;
  long ran = 0;
  for (int round = 0; round < 60; ++round) {
    std::string script;
    for (int k = 0; k < 14; ++k) {
      seed = seed * 1103515245u + 12345u;
      script += fragments[(seed >> 16) % count];
    }
    // Keep the block's braces balanced for the model parser.
    std::string body;
    for (char ch : script)
      if (ch != '{' && ch != '}') body += ch;
    Instance m(
        "int n = 2;\n"
        "int a[1..3] = [4, 5, 6];\n"
        "{string} S = ...;\n"
        "dvar float+ x;\n"
        "minimize x;\n"
        "subject to { x >= 1; }\n"
        "execute {\n" + body + "\n}\n");
    m.addData("S = {\"a\" \"b\"};");
    try {
      m.instance->generate();
    } catch (const QorException&) {
      // Refused models end with the language's own exceptions.
    }
    ran += m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED") + m.handler->count("SCRIPT_001-SCRIPTING_COMPILE_ERROR");
  }
  // Most rounds reach the script engine and end with a script report.
  EXPECT_GT(ran, 30);
}
