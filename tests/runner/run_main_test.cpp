#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "language/messages/exceptions.h"
#include "runner/command_line.h"
#include "runner/run_driver.h"
#include "runner/run_main.h"

namespace {

// A runner whose runs follow a script: a status to return or an exception to throw.
struct ScriptedRunner : QorKalRunZtrLp {
  ScriptedRunner(QorEnv& env, QorKalCommandLine& cl) : QorKalRunZtrLp(env, cl) {}
  void doSetup() override { printVersion(); }
  int doRun() override {
    int step = runs++;
    std::cout << "run " << step << std::endl;
    return script[step]();
  }
  static std::vector<std::function<int()>> script;
  static int runs;
  static int64_t repeat;
};
std::vector<std::function<int()>> ScriptedRunner::script;
int ScriptedRunner::runs = 0;
int64_t ScriptedRunner::repeat = 0;

QorKalRunZtrLp* makeScripted(QorEnv& env, QorKalCommandLine& cl) {
  cl.repeatCount = ScriptedRunner::repeat;
  return new ScriptedRunner(env, cl);
}

struct Outcome {
  int status;
  std::string out;
};

Outcome invoke(std::vector<const char*> args, std::vector<std::function<int()>> script, int64_t repeat = 0) {
  ScriptedRunner::script = std::move(script);
  ScriptedRunner::runs = 0;
  ScriptedRunner::repeat = repeat;
  QorKalMakeRunner = makeScripted;
  args.insert(args.begin(), "kalrun");
  testing::internal::CaptureStdout();
  int status = QorKalRunMainZtrLpGen(static_cast<int>(args.size()), args.data());
  std::string out = testing::internal::GetCapturedStdout();
  QorKalMakeRunner = nullptr;
  return {status, out};
}

}  // namespace

TEST(RunMain, EscapingExceptionsArePrintedAndGiveStatusTen) {
  struct Case {
    std::function<int()> run;
    const char* line;
  } cases[] = {
      {[]() -> int { throw QorKalExceptionImpl(QorKalMessages::INTERNAL_ERROR, "boom"); },
       "### KAL exception: Internal error: boom.\n"},
      {[]() -> int { throw QorWrongUsage("misuse"); }, "### KORVEL exception: misuse\n"},
      {[]() -> int { throw std::runtime_error("std failure"); }, "### exception std failure\n"},
  };
  for (const Case& c : cases) {
    Outcome o = invoke({"m.mod"}, {c.run});
    EXPECT_EQ(o.status, 10);
    EXPECT_EQ(o.out, std::string("run 0\n") + c.line);
  }
}

TEST(RunMain, RepeatsPrintTheirLinesAndKeepTheLastStatus) {
  Outcome o = invoke({"m.mod"}, {[] { return 0; }, [] { return 2; }, [] { return 0; }}, 2);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "run 0\n=== repeating ...\nrun 1\n=== repeat #1\nrun 2\n=== repeat #2\n");
  // An exception in a repetition keeps the status of the last completed run.
  o = invoke({"m.mod"}, {[] { return 2; }, []() -> int { throw QorWrongUsage("late"); }}, 1);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "run 0\n=== repeating ...\nrun 1\n### KORVEL exception: late\n");
}

TEST(RunMain, StatusesWithoutARun) {
  EXPECT_EQ(invoke({"-h"}, {}).status, 0);
  EXPECT_EQ(invoke({"-o"}, {}).status, 10);
  EXPECT_EQ(invoke({"-o", "x.mod"}, {}).status, 0);
  EXPECT_EQ(ScriptedRunner::runs, 0);
  Outcome o = invoke({"-version"}, {});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "Version OSTREL VANTIX 22.1.2.0\n");
  EXPECT_EQ(ScriptedRunner::runs, 0);
}

TEST(RunMain, PlainRunGeneratesWithoutSolving) {
  std::string dir = std::string(KAL_BINARY_DIR) + "/runmain_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  std::string model = dir + "/m.mod";
  std::ofstream(model) << "dvar float+ x;\nminimize x;\nsubject to { x >= 2; }\n";
  const char* args[] = {"kalrun", model.c_str()};
  testing::internal::CaptureStdout();
  int status = QorKalRunMainZtrLpGen(2, args);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n<<< setup\n\n\n<<< generate\n\n\n<<< done\n\n");
  EXPECT_EQ(status, 0);
  std::filesystem::remove_all(dir);
}

TEST(RunMain, AnErrorAlreadyReportedEndsTheRunWithStatusTwoAndNoSecondReport) {
  Outcome o = invoke({"m.mod"}, {[]() -> int { throw QorKalHandledError(); }});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "run 0\n");
}
