#include "language/printer/profiler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "language/messages/exceptions.h"
#include "language/run/profiler_link.h"

namespace {

// A provider on a clock and a memory figure the test sets.
class FakeProvider : public ProfilerInfoProvider {
 public:
  double now = 100.0;
  long memory = 1000;
  double doGetCurrentTime() override { return now; }
  void doGetCurrentMemory(long& peak, long& current) override {
    GetSystemProcessMemory(&peak);
    current = memory;
  }
};

// Records the pauses and resumes it is given.
class CountingProvider : public FakeProvider {
 public:
  std::vector<std::string>* log;
  std::string name;
  CountingProvider(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void pause() override { log->push_back("pause " + name); }
  void resume() override { log->push_back("resume " + name); }
};

// The smallest profiler: one open-section stack.
class StackProfiler : public QorKalProfilerI {
 public:
  std::vector<Section> open;
  std::vector<std::string> log;
  bool isInSection(Section s) const override { return !open.empty() && open.back() == s; }
  void enterSection(Section s, const char* name) override {
    open.push_back(s);
    log.push_back("enter " + std::string(GetSectionPropertyName(s)) + " " + (name ? name : ""));
  }
  void exitSection(Section s) override {
    open.pop_back();
    log.push_back("exit " + std::string(GetSectionPropertyName(s)));
  }
  void enterInit(const char* n) override { enterSection(INIT, n); }
  void exitInit(const char*) override { exitSection(INIT); }
  void enterExecute(const char* n) override { enterSection(EXECUTE, n); }
  void exitExecute(const char*) override { exitSection(EXECUTE); }
  void setLocation(const QorKalLocationI&) override {}
};

}  // namespace

TEST(ProfilerCore, SectionNamesAndTexts) {
  struct Case {
    int section;
    const char* property;
    const char* text;
    const char* title;
  };
  const Case cases[] = {
      {0, "READ_DEFINITION", "READING MODEL DEFINITION", "Reading Model Definition"},
      {3, "PRE_PROCESSING", "PRE PROCESSING", "PreProcessing"},
      {4, "ASSERT", "ASSERT", "Assert"},
      {5, "EXTRACT", "EXTRACTING", "Extracting Model to Solver"},
      {10, "USER", "USER", "User"},
      {11, "VORAX", "VORAX", "Solve with VORAX"},
      {12, "CP", "Zentra", "Solve with ZTR"},
      {15, "OTHER", "OTHER", "KalOther"},
      {16, "INIT", "INIT", "Initializing KAL element"},
      {17, "EXECUTE", "EXECUTE", "Executing KALScript block"},
      {18, "ROOT", "TOTAL", "Root"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    EXPECT_STREQ(QorKalProfilerI::GetSectionPropertyName(c.section), c.property);
    EXPECT_EQ(QorKalProfilerI::GetSectionLocalizedString(c.section), c.text);
    EXPECT_STREQ(QorKalProfilerI::GetSectionLogTitle(c.section), c.title);
  }
  for (int bad : {19, -1, 1000}) {
    EXPECT_STREQ(QorKalProfilerI::GetSectionPropertyName(bad), "?");
    EXPECT_STREQ(QorKalProfilerI::GetSectionLogTitle(bad), "?");
    EXPECT_THROW(QorKalProfilerI::GetSectionLocalizedString(bad), QorKalAssertFailed);
  }
}

TEST(ProfilerCore, OnlyUserSectionIsIgnored) {
  StackProfiler p;
  for (int s = 0; s <= 18; ++s) EXPECT_FALSE(p.isIgnoreSection(s)) << s;
  p.setIgnoreUserSection(1);
  for (int s = 0; s <= 18; ++s) EXPECT_EQ(p.isIgnoreSection(s), s == QorKalProfilerI::USER) << s;
  EXPECT_STREQ(p.getRttiTypeName(), "QorKalProfilerI");
  EXPECT_TRUE(p.isType(QorKalProfilerI::GetTypeInfo()));
}

TEST(ProfilerCore, IfNeededActsOnlyOnInnermostSection) {
  StackProfiler p;
  p.enterSectionIfNeeded(QorKalProfilerI::USER, "u");
  p.enterSectionIfNeeded(QorKalProfilerI::USER, "again");  // already innermost
  p.enterSection(QorKalProfilerI::EXTRACT, "x");
  p.exitSectionIfNeeded(QorKalProfilerI::USER);  // not innermost: stays open
  p.exitSectionIfNeeded(QorKalProfilerI::EXTRACT);
  p.exitSectionIfNeeded(QorKalProfilerI::USER);
  p.exitSectionIfNeeded(QorKalProfilerI::USER);  // nothing open any more
  EXPECT_EQ(p.log, (std::vector<std::string>{"enter USER u", "enter EXTRACT x", "exit EXTRACT", "exit USER"}));
  EXPECT_TRUE(p.open.empty());
}

TEST(ProfilerCore, ProviderStackOrder) {
  StackProfiler p;
  std::vector<std::string> log;
  CountingProvider a(&log, "a"), b(&log, "b"), c(&log, "c"), d(&log, "d");
  EXPECT_EQ(p.getTopProvider(), nullptr);
  p.pauseProvider();  // empty stack: nothing
  p.resumeProvider();
  EXPECT_TRUE(log.empty());
  p.pushProvider(a);
  p.pushProvider(b);
  p.pushProvider(c);
  p.pushProvider(d);  // beyond the first three slots
  EXPECT_EQ(p.getTopProvider(), &d);
  p.pauseProvider();
  p.resumeProvider();
  EXPECT_EQ(log, (std::vector<std::string>{"pause a", "pause b", "pause c", "pause d", "resume a", "resume b",
                                           "resume c", "resume d"}));
  // Only the top may be popped; a wrong pop leaves the stack as it was.
  EXPECT_THROW(p.popProvider(b), QorKalAssertFailed);
  EXPECT_EQ(p.getTopProviderIndex(), 3);
  p.popProvider(d);
  p.popProvider(c);
  EXPECT_EQ(p.getTopProvider(), &b);
  p.popProvider(b);
  p.popProvider(a);
  EXPECT_EQ(p.getTopProviderIndex(), -1);
  EXPECT_THROW(p.popProvider(a), QorKalAssertFailed);
}

TEST(ProfilerCore, PausedTimeIsLeftOutOnce) {
  FakeProvider pr;
  EXPECT_DOUBLE_EQ(pr.getCurrentTime(), 100.0);
  pr.now = 101.0;
  pr.pause();
  pr.now = 103.0;  // two seconds paused
  pr.resume();
  pr.now = 105.0;
  EXPECT_DOUBLE_EQ(pr.getCurrentTime(), 103.0);  // 5 elapsed minus 2 paused
  pr.now = 106.0;
  EXPECT_DOUBLE_EQ(pr.getCurrentTime(), 106.0);  // the pause was consumed
}

TEST(ProfilerCore, PausedMemoryIsLeftOutOnce) {
  FakeProvider pr;
  long peak = 0, current = 0;
  pr.getCurrentMemory(peak, current);
  EXPECT_EQ(current, 1000);
  pr.pause();
  pr.memory = 1300;  // bookkeeping allocated 300 bytes
  pr.resume();
  pr.memory = 1500;
  pr.getCurrentMemory(peak, current);
  EXPECT_EQ(current, 1200);
  EXPECT_EQ(pr.getTotalPausedMemory(), 300);
  pr.getCurrentMemory(peak, current);
  EXPECT_EQ(current, 1500);
  EXPECT_EQ(pr.getTotalPausedMemory(), 300);
  // The peak follows the C allocator, whatever the provider's own figure.
  EXPECT_GE(peak, 0);
  EXPECT_GE(peak, QorKalProfilerI::GetCurrentProcessMemory() / 2);
}

TEST(ProfilerCore, PausesDoNotNest) {
  FakeProvider pr;
  pr.now = 10.0;
  pr.pause();
  pr.now = 12.0;
  pr.pause();  // overwrites the first pause
  pr.now = 13.0;
  pr.resume();
  EXPECT_DOUBLE_EQ(pr.getCurrentTime(), 12.0);
}

TEST(ProfilerCore, SystemMemoryAndPeak) {
  long now = QorKalProfilerI::GetCurrentProcessMemory();
  EXPECT_GT(now, 0);
  long peak = now + (5L << 20);
  long got = GetSystemProcessMemory(&peak);
  EXPECT_EQ(peak, now + (5L << 20));  // a higher peak stays
  EXPECT_LT(got, peak);
  long low = 0;
  got = GetSystemProcessMemory(&low);
  EXPECT_EQ(low, got);  // a lower peak is raised
  EXPECT_GT(GetSystemProcessMemory(nullptr), 0);
  // Small allocations (served from the heap, not mapped) show in the reading.
  std::vector<void*> blocks;
  for (int i = 0; i < 256; ++i) blocks.push_back(std::malloc(4096));
  long after = QorKalProfilerI::GetCurrentProcessMemory();
  for (void* b : blocks) std::free(b);
  EXPECT_GE(after, now + 256 * 4096);
}

TEST(ProfilerCore, ClocksAreWallClock) {
  double a = QorKalProfilerI::GetCurrentProcessTime();
  double b = QorKalProfilerI::GetCurrentUserTime();
  EXPECT_GT(a, 1.6e9);  // seconds since the epoch
  EXPECT_GE(b, a);
  EXPECT_LT(b - a, 5.0);
  SystemProfilerInfoProvider sys;
  double t = sys.getCurrentTime();
  EXPECT_GE(t, a);
}
