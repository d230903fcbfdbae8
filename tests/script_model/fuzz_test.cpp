// Random and garbled scripts against a model: every outcome is a reported
// error or a normal end, never a crash or a hang.
#include <gtest/gtest.h>

#include <string>

#include "language/typecheck/type_checker.h"
#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

TEST(ScriptFuzz, RandomScriptsOverModelValuesEndCleanly) {
  // Blocks are syntax-checked as the model compiles, as the runner installs it.
  struct Installed {
    QorKalScriptSyntaxCheck saved = QorKalTypeChecker::_scriptSyntaxCheck;
    Installed() { QorKalTypeChecker::_scriptSyntaxCheck = &QorKalScripting::CheckThunk; }
    ~Installed() { QorKalTypeChecker::_scriptSyntaxCheck = saved; }
  } installed;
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
    long parsed = m.handler->count("-SCRIPTING_PARSE_ERROR");
    ran += m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED") + parsed;
    // A block refused by the syntax check never runs.
    if (parsed) {
      EXPECT_EQ(0, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << script;
    }
  }
  // Most rounds reach the script engine and end with a script report.
  EXPECT_GT(ran, 30);
}
