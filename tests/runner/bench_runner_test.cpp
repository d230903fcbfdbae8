// The benchmark runner: its timing table, the row it appends to the bench
// file and its trace files.
#include "runner/bench_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "runner/command_line.h"
#include "runner/run_main.h"

namespace {

struct BenchSettings {
  std::string file, prefix, subject;
  bool fullRun = false, userTime = false;
} bench;

QorKalRunZtrLp* makeBench(QorEnv& env, QorKalCommandLine& cl) {
  cl.benchFile = bench.file.c_str();
  cl.benchTracePrefix = bench.prefix.empty() ? nullptr : bench.prefix.c_str();
  cl.benchFullRun = bench.fullRun;
  cl.benchUserTime = bench.userTime;
  // What the command line's final checks do with a bench file and no subject.
  cl.benchSubject = !bench.subject.empty() ? bench.subject.c_str() : cl.extraArgCount > 0 ? cl.extraArgs[0] : cl.modelPath;
  return new QorKalBench(env, cl);
}

std::string invoke(std::vector<const char*> args, int* status) {
  QorKalMakeRunner = makeBench;
  args.insert(args.begin(), "kalrun");
  testing::internal::CaptureStdout();
  *status = QorKalRunMainZtrLpGen(static_cast<int>(args.size()), args.data());
  std::string out = testing::internal::GetCapturedStdout();
  QorKalMakeRunner = nullptr;
  return out;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

class BenchRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::string(KAL_BINARY_DIR) + "/bench_runner_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    std::ofstream(dir + "/m.mod") << "int n = ...;\nrange R = 1..n;\ndvar int+ x[R] in 0..10;\n"
                                     "maximize sum(i in R) x[i];\n"
                                     "subject to { forall(i in R) x[i] <= i; }\n";
    std::ofstream(dir + "/m.dat") << "n = 4;\n";
    bench = BenchSettings();
    bench.file = dir + "/results.txt";
  }
  std::string dir;
};

const char* kNumber = "-?[0-9.e+-]+";

}  // namespace

TEST_F(BenchRunner, PrintsTheTableAndAppendsOneRowPerRun) {
  std::ofstream(bench.file) << "| earlier row |\n";
  std::string model = dir + "/m.mod", data = dir + "/sub\\m.dat";
  std::system(("cp '" + dir + "/m.dat' '" + data + "'").c_str());
  int status = 0;
  std::string out = invoke({model.c_str(), data.c_str()}, &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("========= BENCHING\n"), std::string::npos) << out;
  EXPECT_NE(out.find("<<< load model"), std::string::npos) << out;
  EXPECT_NE(out.find("<<< solve0"), std::string::npos) << out;
  std::string n = kNumber;
  std::regex table("setup        " + n + "s " + n + "s " + n + "KB\nload         " + n + "s " + n + "s " + n +
                   "KB\ngenerate     " + n + "s " + n + "s " + n + "KB\nsolve0       " + n + "s " + n + "s " + n +
                   "KB\nTOTAL solve0 " + n + "s " + n + "s " + n + "KB\n");
  EXPECT_TRUE(std::regex_search(out, table)) << out;
  EXPECT_EQ(out.find("TOTAL solve  "), std::string::npos) << out;
  EXPECT_NE(out.find("MEMORY: QorAdvModelEvaluator ExprHeap / GlobalHeap "), std::string::npos) << out;
  std::vector<std::string> rows = Lines(bench.file);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "| earlier row |");
  // Label after the last backslash; no full run: B and N are -1.
  std::regex row("\\| m\\.dat \\|  " + n + " \\|  -1 \\|  " + n + " \\|  -1 \\| [0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}:[0-9]{2} \\| " +
                 n + " \\| " + n + " \\| ");
  EXPECT_TRUE(std::regex_match(rows[1], row)) << rows[1];
}

TEST_F(BenchRunner, FullRunAndUserTimeAndTraceFiles) {
  bench.fullRun = true;
  bench.userTime = true;
  bench.prefix = dir + "/t.";
  bench.subject = "subj";
  std::string model = dir + "/m.mod", data = dir + "/m.dat";
  int status = 0;
  std::string out = invoke({model.c_str(), data.c_str()}, &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("\nTOTAL solve  "), std::string::npos) << out;
  EXPECT_NE(out.find("\npost process "), std::string::npos) << out;
  std::vector<std::string> rows = Lines(bench.file);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find(" | USERTIME, "), std::string::npos) << rows[0];
  EXPECT_EQ(rows[0].find("| subj |  "), 0u) << rows[0];
  EXPECT_EQ(rows[0].find(" |  -1 |"), std::string::npos) << rows[0];
  std::vector<std::string> mem = Lines(dir + "/t.mem0.subj.bench");
  std::vector<std::string> time = Lines(dir + "/t.time0.subj.bench");
  ASSERT_EQ(mem.size(), 1u);
  ASSERT_EQ(time.size(), 1u);
  EXPECT_TRUE(std::regex_match(mem[0], std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}=-?[0-9]+"))) << mem[0];
  EXPECT_TRUE(std::regex_match(time[0], std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}=[0-9.e+-]+"))) << time[0];
  EXPECT_NE(out.find("<<< bench trace: " + dir + "/t.time0.subj.bench"), std::string::npos) << out;
  // Not solved: no objective and no objective trace.
  EXPECT_NE(rows[0].find(" | -1 | "), std::string::npos) << rows[0];
  EXPECT_TRUE(Lines(dir + "/t.objective.subj.bench").empty());
  // A trace file that cannot be written is reported, not an error.
  bench.prefix = dir + "/missing/t.";
  out = invoke({model.c_str(), data.c_str()}, &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("<<< FAILED bench trace: " + dir + "/missing/t.mem0.subj.bench"), std::string::npos) << out;
}
