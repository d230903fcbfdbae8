// Faults of scripts against a model: their messages and script locations.
#include <gtest/gtest.h>

#include <string>

#include "language/typecheck/type_checker.h"
#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

namespace {

struct Case {
  const char* name;
  const char* block;      // body of an execute block placed on line 3
  const char* expected;   // part of the reported text
};

}  // namespace

TEST(ScriptErrors, FaultsAreReportedWithTheBlockAndTheScriptLine) {
  const Case cases[] = {
      {"unknown element", "var k = 1;\n  writeln(thisKalModel.nope);", "Element \"nope\" does not exist in KAL model."},
      {"unknown member of a set", "writeln(S.nope);", "nope"},
      {"missing argument", "var k = 1;\n  writeln(S.contains());", "not enough arguments"},
      {"extra argument", "writeln(S.contains(1, 2));", "too many arguments"},
      {"index out of the index set", "writeln(a[7]);", "Index out of bound for array \"a\""},
      {"non-numeric index", "writeln(a[\"x\"]);", "Index out of bound for array \"a\""},
      {"fail", "fail(\"stop\");", "fail() called."},
  };
  for (const Case& c : cases) {
    std::string model = std::string("{int} S = ...;\nint a[1..2] = [5, 6];\nexecute named {\n  ") + c.block +
                        "\n}\nexecute { writeln(\"after\"); }\n";
    Instance m(model);
    m.addData("S = {1 2};");
    m.instance->generate();
    ASSERT_EQ(1, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << c.name << "\n" << m.handler->all();
    const auto& r = m.handler->reports[0];
    EXPECT_NE(std::string::npos, r.text.find("Execution of \"named\" failed")) << c.name << ": " << r.text;
    EXPECT_NE(std::string::npos, r.text.find(c.expected)) << c.name << ": " << r.text;
    EXPECT_EQ("s.mod", r.file) << c.name;
    EXPECT_EQ(3, r.line) << c.name;
    // The script's own line inside the model file.
    int scriptLine = std::string(c.block).find('\n') == std::string::npos ? 4 : 5;
    EXPECT_NE(std::string::npos, r.text.find("line " + std::to_string(scriptLine))) << c.name << ": " << r.text;
    // The failed block stops alone; the next block still runs.
    EXPECT_EQ("after\n", m.out.str()) << c.name;
  }
}

TEST(ScriptErrors, CompileErrorsAreLocatedInTheModelFile) {
  // The type checker checks each block's syntax while the model compiles, as
  // the runner installs it: the error is reported once, at its line in the
  // model file, and the model is refused before any block runs.
  struct Installed {
    QorKalScriptSyntaxCheck saved = QorKalTypeChecker::_scriptSyntaxCheck;
    Installed() { QorKalTypeChecker::_scriptSyntaxCheck = &QorKalScripting::CheckThunk; }
    ~Installed() { QorKalTypeChecker::_scriptSyntaxCheck = saved; }
  } installed;
  Instance m("int n = 1;\nexecute {\n  var a = 1;\n  var = ;\n}\nexecute { writeln(\"ok\"); }\n");
  bool refused = false;
  try {
    m.instance->generate();
  } catch (const QorException&) {
    refused = true;
  }
  EXPECT_TRUE(refused) << m.handler->all();
  ASSERT_EQ(1, m.handler->count("-SCRIPTING_PARSE_ERROR")) << m.handler->all();
  EXPECT_EQ(4, m.handler->reports[0].line) << m.handler->all();
  EXPECT_EQ("s.mod", m.handler->reports[0].file);
  EXPECT_EQ("error", m.handler->reports[0].severity);
  EXPECT_EQ("", m.out.str());
}

TEST(ScriptErrors, UndeclaredScriptVariableWarns) {
  Instance m("int n = 1;\nexecute {\n  k = n + 1;\n  writeln(k);\n}\n");
  m.instance->generate();
  EXPECT_EQ("2\n", m.out.str());
  ASSERT_EQ(1u, m.handler->reports.size()) << m.handler->all();
  EXPECT_EQ("SCRIPT_026-SCRIPTING_NO_PROPERTY", m.handler->reports[0].key);
  EXPECT_EQ(3, m.handler->reports[0].line);
  EXPECT_EQ("warning", m.handler->reports[0].severity);
}

TEST(ScriptErrors, AnonymousBlocksAreNumbered) {
  Instance m("execute { fail(); }\nexecute { fail(); }\n");
  m.instance->generate();
  ASSERT_EQ(2, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << m.handler->all();
  EXPECT_NE(std::string::npos, m.handler->reports[0].text.find("\"anonymous#1\""));
  EXPECT_NE(std::string::npos, m.handler->reports[1].text.find("\"anonymous#2\""));
}
