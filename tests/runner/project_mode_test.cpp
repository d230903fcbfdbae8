// The run driver in project mode: the project's configurations listed, and a
// configuration run by name or the default one, as its own command line does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "runner/command_line.h"
#include "runner/run_driver.h"
#include "runner/run_main.h"

namespace {

bool helpWanted = false;

QorKalRunZtrLp* makeProjectRunner(QorEnv& env, QorKalCommandLine& cl) {
  cl.projectMode = 1;
  cl.projectHelp = helpWanted ? 1 : 0;
  return new QorKalRunZtrLp(env, cl);
}

struct Outcome {
  int status;
  std::string out;
};

Outcome invoke(std::vector<const char*> args, bool help) {
  helpWanted = help;
  QorKalMakeRunner = makeProjectRunner;
  args.insert(args.begin(), "kalrun");
  testing::internal::CaptureStdout();
  int status = QorKalRunMainZtrLpGen(static_cast<int>(args.size()), args.data());
  std::string out = testing::internal::GetCapturedStdout();
  QorKalMakeRunner = nullptr;
  return {status, out};
}

class ProjectMode : public ::testing::Test {
protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this file side by side.
    dir = std::string(KAL_BINARY_DIR) + "/project_mode_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    std::ofstream(dir + "/m.mod") << "int n = ...;\nexecute { writeln(\"n is \", n); }\n"
                                     "main { thisKalModel.generate(); }\n";
    std::ofstream(dir + "/one.dat") << "n = 1;\n";
    std::ofstream(dir + "/two.dat") << "n = 2;\n";
    std::ofstream(dir + "/.kalproject")
        << "<project><configs>\n"
           "<config name=\"one\" category=\"kal\"><ref type=\"model\" name=\"m.mod\"/><ref type=\"data\" "
           "name=\"one.dat\"/></config>\n"
           "<config name=\"two\" category=\"kal\" default=\"true\"><ref type=\"model\" name=\"m.mod\"/>"
           "<ref type=\"data\" name=\"two.dat\"/></config>\n"
           "<config name=\"tool\" category=\"wem\"/>\n"
           "</configs></project>\n";
  }
  std::string dir;
};

TEST_F(ProjectMode, RunsTheNamedOrDefaultConfiguration) {
  Outcome named = invoke({dir.c_str(), "one"}, false);
  EXPECT_EQ(named.status, 0) << named.out;
  EXPECT_NE(named.out.find("n is 1"), std::string::npos) << named.out;
  Outcome byDefault = invoke({dir.c_str()}, false);
  EXPECT_EQ(byDefault.status, 0) << byDefault.out;
  EXPECT_NE(byDefault.out.find("n is 2"), std::string::npos) << byDefault.out;
  Outcome missing = invoke({dir.c_str(), "three"}, false);
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.out.find("Run configuration \"three\" does not exist."), std::string::npos) << missing.out;
}

TEST_F(ProjectMode, HelpListsTheConfigurationsOfBothCategoriesThenRuns) {
  Outcome help = invoke({dir.c_str(), "one"}, true);
  EXPECT_EQ(help.status, 0) << help.out;
  EXPECT_NE(help.out.find("Run configuration names: \n  one\n  two\nWEM run configuration names: \n  tool\n"),
            std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("<<< project help: " + dir), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("n is 1"), std::string::npos) << help.out;
}

}  // namespace
