#include "language/printer/profiler_listener.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/messages/exceptions.h"
#include "modelling/env/env.h"

namespace {

// Records the notifications it receives.
struct Recorder : QorKalProgressListenerI {
  std::vector<std::string> log;
  bool* deleted = nullptr;
  ~Recorder() override {
    if (deleted) *deleted = true;
  }
  void notifyEnterSection(int section, const char* name, double time) override {
    log.push_back(std::string("enter ") + QorKalProfilerI::GetSectionPropertyName(section) + " " +
                  (name ? name : "-") + (time < 0 ? " closed" : ""));
  }
  void notifyExitSection(int section, const char* name, double) override {
    log.push_back(std::string("exit ") + QorKalProfilerI::GetSectionPropertyName(section) + " " +
                  (name ? name : "-"));
  }
};

class Listeners : public ::testing::Test {
 protected:
  QorEnv env;
  void TearDown() override { env.end(); }
};

}  // namespace

TEST_F(Listeners, LoggerWritesNumberedIndentedLines) {
  std::ostringstream out;
  QorKalProgressListenerLoggerI logger(out, 0, 2);
  logger.notifyEnterSection(QorKalProfilerI::LOAD_MODEL, nullptr, 0);
  logger.notifyEnterSection(QorKalProfilerI::INIT, "x", 0);
  logger.notifyExitSection(QorKalProfilerI::INIT, "x", 0);
  logger.notifyExitSection(QorKalProfilerI::LOAD_MODEL, nullptr, 0);
  EXPECT_EQ(out.str(),
            "KAL-1 begin Loading Model, T= 0 s.\n"
            "KAL-2   begin Initializing KAL element: x, T= 0 s.\n"
            "KAL-1   end Initializing KAL elementx\n"
            "KAL-2 end Loading Model\n");
  EXPECT_EQ(logger.getNumberOfEnters(), 2);
  EXPECT_EQ(logger.getNumberOfExits(), 2);

  out.str("");
  logger.reset();
  logger.setEnterString(nullptr);
  logger.notifyEnterSection(QorKalProfilerI::CP, "s", 1234.56789);
  logger.notifyEnterSection(QorKalProfilerI::USER, nullptr, -1);  // no time when not open
  logger.notifyEnterSection(99, nullptr, 0.0004);
  EXPECT_EQ(out.str(),
            "KAL-1 Solve with ZTR: s, T= 1234.57 s.\n"
            "KAL-2   User\n"
            "KAL-3     ?, T= 0 s.\n");
  EXPECT_DOUBLE_EQ(QorKalProgressListenerLoggerI::RoundTime(2.0004, 3), 2.0);
  EXPECT_DOUBLE_EQ(QorKalProgressListenerLoggerI::RoundTime(2.0005, 3), 2.001);
}

TEST_F(Listeners, AdapterNotifiesEntriesAndExitsButNotReentries) {
  QorKalProfilerProgressAdapterI* adapter = QorKalProfilerProgressAdapterI::New(env);
  Recorder* recorder = new Recorder;
  adapter->setListener(recorder, 0);
  EXPECT_TRUE(adapter->acceptsListener());
  EXPECT_FALSE(adapter->ownsListener());
  EXPECT_EQ(adapter->getTime(), -1);
  adapter->enterSection(QorKalProfilerI::LOAD_MODEL, "m");
  EXPECT_GT(adapter->getTime(), 0);
  adapter->enterSection(QorKalProfilerI::USER, "ignored");  // USER is ignored by adapters
  adapter->reenterSection(QorKalProfilerI::VORAX, "Probing");
  adapter->enterSection(QorKalProfilerI::OTHER, "nested");
  adapter->exitSection(QorKalProfilerI::OTHER);
  adapter->exitSection(QorKalProfilerI::EXTRACT);
  adapter->exitSection(QorKalProfilerI::LOAD_MODEL);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"enter LOAD_MODEL m", "enter OTHER nested",
                                                     "exit EXTRACT -", "exit LOAD_MODEL -"}));
  std::ostringstream report;
  adapter->printReport(report);
  EXPECT_EQ(report.str(), "");
  // Not owned: clearing or deleting the adapter leaves it alone.
  bool deleted = false;
  recorder->deleted = &deleted;
  adapter->setListener(nullptr, 0);
  EXPECT_EQ(adapter->getListener(), nullptr);
  delete adapter;
  EXPECT_FALSE(deleted);
  delete recorder;
  EXPECT_TRUE(deleted);
}

TEST_F(Listeners, OwnedListenerGoesWithTheAdapter) {
  QorKalProfilerProgressAdapterI* adapter = QorKalProfilerProgressAdapterI::New(env);
  bool first = false, second = false;
  Recorder* a = new Recorder;
  a->deleted = &first;
  adapter->setListener(a, 1);
  Recorder* b = new Recorder;
  b->deleted = &second;
  adapter->setListener(b, 1);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  delete adapter;
  EXPECT_TRUE(second);
}

TEST_F(Listeners, ProfilerLoggerWritesProgressLines) {
  testing::internal::CaptureStdout();
  QorKalProfilerLoggerI* logger = QorKalProfilerLoggerI::New(env);
  EXPECT_TRUE(logger->ownsListener());
  logger->enterSection(QorKalProfilerI::LOAD_MODEL, "m");
  logger->exitSection(QorKalProfilerI::LOAD_MODEL);
  delete logger;
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("KAL-1 begin Loading Model: m, T= ", 0), 0u) << out;
  EXPECT_NE(out.find("\nKAL-1 end Loading Model\n"), std::string::npos) << out;
}

TEST_F(Listeners, HandleForwardsWhenSet) {
  QorKalProgressListener none;
  none.notifyEnterSection(QorKalProfilerI::LOAD_MODEL, "m", 0);  // nothing to forward to
  Recorder* r = new Recorder;
  QorKalProgressListener handle(r);
  handle.notifyEnterSection(QorKalProfilerI::LOAD_MODEL, "m", 0);
  handle.notifyExitSection(QorKalProfilerI::LOAD_MODEL, nullptr, 0);
  EXPECT_EQ(r->log, (std::vector<std::string>{"enter LOAD_MODEL m", "exit LOAD_MODEL -"}));
  handle.end();
}
