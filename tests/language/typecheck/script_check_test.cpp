// Script blocks are compiled once by the checker when the definition has run
// settings; the script layer's check is stood in for by a recorder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "language/messages/location.h"
#include "language/run/settings.h"
#include "language/typecheck/type_checker.h"
#include "modelling/env/env.h"

namespace {

struct Seen {
  std::string text;
  int line;
};
std::vector<Seen> gSeen;

bool recordCheck(const QorKalSettingsI&, const char* text, const QorKalLocationI& at) {
  gSeen.push_back({text, at.getFirstLine()});
  return std::string(text).find("var = ;") == std::string::npos;
}

class ScriptSyntaxCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = QorKalTypeChecker::_scriptSyntaxCheck;
    QorKalTypeChecker::_scriptSyntaxCheck = recordCheck;
    gSeen.clear();
  }
  void TearDown() override { QorKalTypeChecker::_scriptSyntaxCheck = saved; }

  // Checks the text with or without run settings; answers the messages.
  std::string check(const std::string& text, bool withSettings) {
    QorEnvI env;
    std::ostringstream out;
    QorKalDefaultErrorHandlerI handler(&env, out);
    std::istringstream in(text);
    QorKalModelSourceI source(&env, in, "blocks.mod");
    if (withSettings) {
      QorKalSettingsI settings(&env, handler);
      QorKalModelDefinitionI def(source, settings);
      def.read();
    } else {
      QorKalModelDefinitionI def(source, handler);
      def.read();
    }
    return out.str();
  }

  QorKalScriptSyntaxCheck saved = nullptr;
};

TEST_F(ScriptSyntaxCheck, EveryAcceptedBlockIsCompiledOnceAtItsPlace) {
  std::string messages = check(
      "int n = 3;\n"
      "execute prepare {\n  var x = n;\n}\n"
      "dvar int x in 0..n;\n"
      "maximize x;\n"
      "subject to { x <= 2; }\n"
      "main {\n  thisOplModel.generate();\n}\n",
      true);
  EXPECT_EQ(messages.find("ERROR"), std::string::npos) << messages;
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_NE(gSeen[0].text.find("var x = n;"), std::string::npos);
  EXPECT_EQ(gSeen[0].line, 2);
  EXPECT_NE(gSeen[1].text.find("generate"), std::string::npos);
  EXPECT_EQ(gSeen[1].line, 8);
}

TEST_F(ScriptSyntaxCheck, RefusedBlocksAreNotCompiled) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;
    size_t compiled;
  };
  const Case cases[] = {
      {"second main", "main { var a = 1; }\nmain { var b = 2; }\n", "ERROR[GENERATE_049] at 2:1", 1},
      {"block between objective and constraints",
       "dvar float x;\nminimize x;\nexecute { var c = 1; }\nsubject to { x >= 1; }\n", "ERROR[GENERATE_042] at 3:1", 0},
  };
  for (const Case& c : cases) {
    gSeen.clear();
    std::string messages = check(c.text, true);
    EXPECT_NE(messages.find(c.message), std::string::npos) << c.what << "\n" << messages;
    EXPECT_EQ(gSeen.size(), c.compiled) << c.what;
  }
}

TEST_F(ScriptSyntaxCheck, NoSettingsNoCompile) {
  check("execute { var = ; }\n", false);
  EXPECT_TRUE(gSeen.empty());
}

TEST_F(ScriptSyntaxCheck, NoInstalledCheckLeavesBlocksAlone) {
  QorKalTypeChecker::_scriptSyntaxCheck = nullptr;
  std::string messages = check("execute { var = ; }\n", true);
  EXPECT_TRUE(gSeen.empty());
  EXPECT_EQ(messages.find("ERROR"), std::string::npos) << messages;
}

}  // namespace
