// "Kal" in scripts: the language's built-ins called with script values.
#include <gtest/gtest.h>

#include <string>

#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

TEST(ScriptKal, BuiltinsAnswerWithScriptValues) {
  Instance m(
      "{int} I = {4, 7, 9};\n"
      "execute {\n"
      "  writeln(Kal.card(I), \" \", Kal.abs(-3), \" \", Kal.maxl(2, 5, 3), \" \", Kal.floor(2.7));\n"
      "  writeln(Kal.first(I), \" \", Kal.last(I), \" \", Kal.next(I, 7), \" \", Kal.prev(I, 7), \" \", "
      "Kal.ord(I, 9));\n"
      "  writeln(typeof(Kal), \" \", Kal, \" \", typeof(Kal.abs), \" \", Kal.abs, \" \", Kal.nosuch);\n"
      "  writeln(Kal.abs == Kal.abs);\n"
      "}\n");
  m.instance->generate();
  EXPECT_EQ(
      "3 3 5 2\n"
      "4 9 9 4 2\n"
      "QorKalScriptHKalFunctionTable [access to Kal functions] QorKalScriptHKalFunctionTableFunc "
      "[access to Kal function] undefined\n"
      "false\n",
      m.out.str())
      << m.handler->all();
  EXPECT_EQ("", m.handler->all());
}

TEST(ScriptKal, CallsNoOverloadTakesAreRefused) {
  struct Case {
    const char* statement;
    const char* text;
  } cases[] = {
      {"Kal.abs(\"x\", 3);", "No Kal function \"abs(string,int)\" for arguments: : x 3"},
      {"Kal.card();", "No Kal function \"card\" with no arguments."},
      {"Kal.card(Kal);", "No Kal function"},
      {"Kal.card(new Array());", "No Kal function"},
  };
  for (const auto& c : cases) {
    Instance m(std::string("execute {\n  ") + c.statement + "\n  writeln(\"not reached\");\n}\n");
    m.instance->generate();
    EXPECT_EQ("", m.out.str()) << c.statement;
    EXPECT_NE(std::string::npos, m.handler->all().find(c.text)) << c.statement << "\n" << m.handler->all();
  }
}
