// Script files included from model scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

namespace {

std::string includeDir() {
  static std::string dir;
  if (dir.empty()) {
    dir = std::string(KAL_BINARY_DIR) + "/script_include_fixtures_" + std::to_string(getpid());
    std::string cmd = "mkdir -p '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) dir = ".";
  }
  return dir;
}

}  // namespace

TEST(ScriptInclude, IncludedFileRunsInTheIncludingScope) {
  std::string lib = includeDir() + "/lib.js";
  std::ofstream(lib) << "function twice(v) { return 2 * v; }\nhelper = thisKalModel.n + 1;\n";
  Instance m("int n = 20;\nexecute {\n  includeScript(\"" + lib + "\");\n  writeln(twice(n), \" \", helper);\n}\n");
  m.instance->generate();
  EXPECT_EQ("40 21\n", m.out.str()) << m.handler->all();
  // Names that the included file creates raise no warnings.
  EXPECT_EQ("", m.handler->all());
}

TEST(ScriptInclude, MissingFilesAndWrongArgumentCounts) {
  struct Case {
    const char* call;
    const char* expected;
  } cases[] = {
      {"includeScript(\"no/such/file.js\");", "Could not include script \"no/such/file.js\""},
      {"includeScript();", "not enough arguments"},
      {"includeScript(\"a\", 1, 2);", "too many arguments"},
  };
  for (const Case& c : cases) {
    Instance m(std::string("execute {\n  ") + c.call + "\n}\n");
    m.instance->generate();
    ASSERT_EQ(1u, m.handler->reports.size()) << c.call << "\n" << m.handler->all();
    EXPECT_NE(std::string::npos, m.handler->reports[0].text.find(c.expected)) << m.handler->all();
  }
}
