#include "engine/core/instance/timer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/instance/constants.h"
#include "engine/core/instance/cpi.h"

namespace {

double fakeNow = 0.0;
double fakeClock() { return fakeNow; }

class Timers : public ::testing::Test {
 protected:
  void SetUp() override { fakeNow = 100.0; }
  QacTimer timer{fakeClock};
};

TEST_F(Timers, AccumulatesIntervalsOnItsClock) {
  EXPECT_EQ(timer.getTime(), 0.0);
  EXPECT_FALSE(timer.isRunning());
  timer.start();
  fakeNow = 102.5;
  EXPECT_TRUE(timer.isRunning());
  EXPECT_DOUBLE_EQ(timer.getTime(), 2.5);
  timer.start();  // running: keeps the first start
  fakeNow = 103.0;
  timer.stop();
  fakeNow = 110.0;
  timer.stop();  // stopped: adds nothing
  EXPECT_DOUBLE_EQ(timer.getTime(), 3.0);
  timer.start();
  fakeNow = 111.0;
  timer.stop();
  EXPECT_DOUBLE_EQ(timer.getTime(), 4.0);
}

TEST_F(Timers, ResetAndRestart) {
  timer.start();
  fakeNow = 104.0;
  timer.reset(5.0);
  EXPECT_FALSE(timer.isRunning());
  fakeNow = 200.0;
  EXPECT_DOUBLE_EQ(timer.getTime(), 5.0);
  timer.reset(3.0);
  EXPECT_DOUBLE_EQ(timer.restart(), 3.0);
  EXPECT_DOUBLE_EQ(timer.getTime(), 0.0);
  EXPECT_FALSE(timer.isRunning());
  EXPECT_EQ(timer.getTimeFunction(), &fakeClock);
}

TEST_F(Timers, ClockFollowsTheInstanceTimeMode) {
  EXPECT_EQ(QacTimer().getTimeFunction(), &QacZTRElapsedTime);
  EXPECT_EQ(QacTimer(static_cast<const QacCPI*>(nullptr)).getTimeFunction(), &QacZTRElapsedTime);
  QacCPI instance;
  EXPECT_EQ(QacTimer(&instance).getTimeFunction(), &QacZTRElapsedTime);
  instance.setIntParameter(QacCPIConstants::TimeMode, QacCPIConstants::CPUTime);
  QacTimer cpu(&instance);
  EXPECT_EQ(cpu.getTimeFunction(), &QacZTRRuntime);
  cpu.reset(nullptr, 2.0);
  EXPECT_EQ(cpu.getTimeFunction(), &QacZTRElapsedTime);
  EXPECT_DOUBLE_EQ(cpu.getTime(), 2.0);
}

TEST_F(Timers, DisplayShowsStateLines) {
  timer.reset(1.5);
  std::ostringstream out;
  out << timer;
  std::string text = out.str();
  EXPECT_NE(text.find("  stopped\n  _total = 1.5\n  _start = -1\n  Time = 1.5\n"), std::string::npos) << text;
  EXPECT_EQ(text.rfind("Timer ", 0), 0u);
  timer.start();
  fakeNow = 102.0;
  std::ostringstream running;
  running << timer;
  EXPECT_NE(running.str().find("  running\n  _total = 1.5\n  _start = 100\n  time() - start 2\n  Time = 3.5\n"),
            std::string::npos)
      << running.str();
}

TEST(Clocks, ElapsedCountsFromTheLastOrigin) {
  QacInitElapsedTime();
  double base = QacGetElapsedTimeBase();
  EXPECT_GT(base, 0.0);
  double now = QacZTRElapsedTime();
  EXPECT_GE(now, 0.0);
  EXPECT_LT(now, 5.0);
  EXPECT_NEAR(QacElapsedTimeAux() - base, now, 0.5);
  EXPECT_GE(QacZTRRuntime(), 0.0);
}

TEST(Diagnostics, DemangleAndBacktrace) {
  EXPECT_EQ(demangle("_ZN6QacCPI5solveEv"), "QacCPI::solve()");
  EXPECT_EQ(demangle("not a mangled name"), "not a mangled name");
  std::ostringstream out;
  QacBacktrace(out, 12);
  EXPECT_EQ(out.str(), "Backtrace unavailable\n");
}

}  // namespace
