// A profiled run: the run driver makes the profiler, the model instance
// reports its phases to it, and tear-down prints the section table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runner/command_line.h"
#include "runner/run_driver.h"
#include "runner/run_main.h"

namespace {

int profileMode = 0;  // 1: profile, 2: profileOnOutput

QorKalRunZtrLp* makeProfiledRunner(QorEnv& env, QorKalCommandLine& cl) {
  if (profileMode == 1) cl.profile = 1;
  if (profileMode == 2) cl.profileOnOutput = 1;
  return new QorKalRunZtrLp(env, cl);
}

struct Outcome {
  int status;
  std::string out;
};

Outcome invoke(std::vector<const char*> args, int mode) {
  profileMode = mode;
  QorKalMakeRunner = makeProfiledRunner;
  args.insert(args.begin(), "kalrun");
  testing::internal::CaptureStdout();
  int status = QorKalRunMainZtrLpGen(static_cast<int>(args.size()), args.data());
  std::string out = testing::internal::GetCapturedStdout();
  QorKalMakeRunner = nullptr;
  return {status, out};
}

struct Row {
  double time, self;
  int depth;
  std::string description;
};

// The rows of the report: time, self time, depth and description.
std::vector<Row> ReportRows(const std::string& out) {
  std::vector<Row> rows;
  size_t at = out.find("Profiler Report\n");
  if (at == std::string::npos) return rows;
  std::istringstream in(out.substr(at));
  std::string line;
  std::getline(in, line);
  std::getline(in, line);  // titles
  while (std::getline(in, line) && line.size() > 75 && line[0] == ' ') {
    Row r;
    r.time = std::atof(line.substr(0, 9).c_str());
    r.self = std::atof(line.substr(31, 8).c_str());
    size_t text = line.find_first_not_of(' ', 75);
    r.depth = static_cast<int>((text - 75) / 2);
    r.description = line.substr(text);
    rows.push_back(r);
  }
  return rows;
}

class ProfiledRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::string(KAL_BINARY_DIR) + "/profiled_run_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    std::ofstream(dir + "/m.mod") << "int n = ...;\nrange R = 1..n;\ndvar float+ x[R];\n"
                                     "maximize sum(i in R) x[i];\n"
                                     "subject to { forall(i in R) cap: x[i] <= i; }\n";
    std::ofstream(dir + "/m.dat") << "n = 20;\n";
  }
  std::string dir;
};

}  // namespace

TEST_F(ProfiledRun, TheTableCoversThePhasesAndAddsUp) {
  std::string model = dir + "/m.mod", data = dir + "/m.dat";
  Outcome run = invoke({model.c_str(), data.c_str()}, 1);
  EXPECT_EQ(run.status, 0) << run.out;
  std::vector<Row> rows = ReportRows(run.out);
  ASSERT_GE(rows.size(), 3u) << run.out;
  EXPECT_EQ(rows[0].description, "TOTAL ");
  EXPECT_EQ(rows[0].depth, 0);
  double selfSum = 0;
  bool loading = false, extracting = false;
  for (const Row& r : rows) {
    selfSum += r.self;
    loading |= r.description.rfind("LOADING MODEL", 0) == 0;
    extracting |= r.description.rfind("EXTRACTING", 0) == 0;
  }
  EXPECT_TRUE(loading) << run.out;
  EXPECT_TRUE(extracting) << run.out;
  // Each figure is rounded to a millisecond.
  EXPECT_NEAR(selfSum, rows[0].time, 0.0005 * rows.size() + 1e-9) << run.out;
  EXPECT_NE(run.out.find("<<< profile\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("--> "), std::string::npos) << run.out;
}

TEST_F(ProfiledRun, OnOutputTracesEachSection) {
  std::string model = dir + "/m.mod", data = dir + "/m.dat";
  Outcome run = invoke({model.c_str(), data.c_str()}, 2);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("--> LOADING MODEL"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("<-- LOADING MODEL"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Profiler Report\n"), std::string::npos) << run.out;
}

TEST_F(ProfiledRun, NoProfilerUnlessAsked) {
  std::string model = dir + "/m.mod", data = dir + "/m.dat";
  Outcome run = invoke({model.c_str(), data.c_str()}, 0);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("Profiler Report"), std::string::npos) << run.out;
}

namespace {

QorKalRunZtrLp* makeProjectRunner(QorEnv& env, QorKalCommandLine& cl) {
  cl.projectMode = 1;
  return new QorKalRunZtrLp(env, cl);
}

}  // namespace

// A project's settings file that asks for the profile display profiles the run.
TEST_F(ProfiledRun, ASettingsFileAsksForTheProfile) {
  std::ofstream(dir + "/profile.xml") << "<settings><category name=\"run\">"
                                         "<setting name=\"run_displayProfile\" type=\"bool\" value=\"true\"/>"
                                         "</category></settings>\n";
  std::ofstream(dir + "/.kalproject")
      << "<project><configs>\n"
         "<config name=\"plain\" category=\"kal\" default=\"true\"><ref type=\"model\" name=\"m.mod\"/>"
         "<ref type=\"data\" name=\"m.dat\"/></config>\n"
         "<config name=\"profiled\" category=\"kal\"><ref type=\"model\" name=\"m.mod\"/>"
         "<ref type=\"data\" name=\"m.dat\"/><ref type=\"setting\" name=\"profile.xml\"/></config>\n"
         "</configs></project>\n";
  for (const char* config : {"plain", "profiled"}) {
    std::vector<const char*> args = {"kalrun", dir.c_str(), config};
    QorKalMakeRunner = makeProjectRunner;
    testing::internal::CaptureStdout();
    int status = QorKalRunMainZtrLpGen(static_cast<int>(args.size()), args.data());
    std::string out = testing::internal::GetCapturedStdout();
    QorKalMakeRunner = nullptr;
    EXPECT_EQ(status, 0) << out;
    bool profiled = std::string(config) == "profiled";
    EXPECT_EQ(out.find("Profiler Report\n") != std::string::npos, profiled) << config << "\n" << out;
    if (profiled) EXPECT_GE(ReportRows(out).size(), 3u) << out;
  }
}
