// Script calls into Java when Java cannot be used: the refusal on a server,
// and a process where Java is not allowed. (Calls that reach Java run end to
// end in tests/java_calls.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "language/util/kal_utils.h"
#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

namespace {

// Runs each script on its own line, in its own execute block, then one that
// writes "after".
std::string Blocks(std::initializer_list<const char*> scripts) {
  std::string model = "int n = 1;\n";
  for (const char* s : scripts) model += std::string("execute { ") + s + " }\n";
  return model + "execute { writeln(\"after\"); }\n";
}

struct NoForcedJava {
  std::string saved;
  bool had = false;
  NoForcedJava() {
    if (const char* v = std::getenv("VANTIX_KAL_FORCE_EXTERNAL_JAVA")) {
      had = true;
      saved = v;
    }
    unsetenv("VANTIX_KAL_FORCE_EXTERNAL_JAVA");
  }
  ~NoForcedJava() {
    if (had) setenv("VANTIX_KAL_FORCE_EXTERNAL_JAVA", saved.c_str(), 1);
  }
};

}  // namespace

TEST(ScriptJavaCalls, NotAllowedIsReportedOnceThenEveryCallIsUnavailable) {
  NoForcedJava noJava;
  // The start comes before the argument check: the short call reports why
  // Java is missing, not its arity.
  Instance m(Blocks({"QorKalCallJava(\"a.B\", \"m\");", "QorKalImportJava(\"lib\");",
                     "QorKalCallJava(\"a.B\", \"m\", \"\", 1);"}));
  m.instance->generate();
  ASSERT_EQ(1, m.handler->count("SCRIPT_034-SCRIPTING_NOT_SHARED_LIB")) << m.handler->all();
  EXPECT_EQ("fatal", m.handler->reports[0].severity);
  EXPECT_EQ("External Java calls are not allowed in custom C++ applications.", m.handler->reports[0].text);
  EXPECT_EQ(2, m.handler->reports[0].line);
  ASSERT_EQ(3, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << m.handler->all();
  const char* functions[] = {"QorKalCallJava", "QorKalImportJava", "QorKalCallJava"};
  for (int i = 0; i < 3; ++i) {
    const std::string& text = m.handler->reports[1 + i].text;
    EXPECT_NE(std::string::npos, text.find(std::string(functions[i]) +
                                           ": Java call from script unavailable, see previous messages."))
        << text;
    EXPECT_EQ(std::string::npos, text.find("arguments")) << text;
  }
  EXPECT_EQ("after\n", m.out.str());
}

TEST(ScriptJavaCalls, OnAServerBothFunctionsAreRefusedBeforeJavaStarts) {
  NoForcedJava noJava;
  struct OnServer {
    OnServer() { QorKalSetRunOnServer(1); }
    ~OnServer() { QorKalSetRunOnServer(0L); }
  } onServer;
  Instance m(Blocks({"QorKalCallJava(\"a.B\", \"m\", \"\");", "QorKalImportJava(\"lib\");"}));
  m.instance->generate();
  EXPECT_EQ(0, m.handler->count("SCRIPT_034-SCRIPTING_NOT_SHARED_LIB")) << m.handler->all();
  ASSERT_EQ(2, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << m.handler->all();
  for (int i = 0; i < 2; ++i) {
    std::string expected = std::string("Cannot call external Java code on the Cloud. Function is not supported: ") +
                           (i == 0 ? "QorKalCallJava" : "QorKalImportJava");
    EXPECT_NE(std::string::npos, m.handler->reports[i].text.find(expected)) << m.handler->reports[i].text;
  }
  EXPECT_EQ("after\n", m.out.str());
}
