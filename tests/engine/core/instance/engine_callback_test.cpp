// Engine events handed to the instance: which records are kept, which lines
// they write, and the records of workers and messages.
#include "engine/core/instance/engine_callback.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/info/search_info.h"
#include "tests/engine/core/instance/instance_fixture.h"

namespace {

using namespace QacCPIConstants;

class EngineCallbackTest : public InstanceTest {
 protected:
  EngineCallbackTest() {
    engine.objective = false;
    instance.fillEngineCallbackMap();
  }
  // Reports an event the way an engine does: through the instance's map.
  void report(long type) {
    const QacEngineCallbackMapI* map = instance.getFastCallbackMapParameter(QacCPParameterSet::OutputCallbackMapId);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->get(type), nullptr);
    map->get(type)->invoke(type, nullptr);
  }
  template <class T>
  void message(long type, T object) {
    QacCPIRecordSource source(&instance, &engine);
    QacSearchInfoRef record(
        QacMakeSearchInfo<QacObjectSearchInfo<T>>(instance.getPersistentAllocator(), &source, object));
    instance.handleEngineCallback(type, record.getAddress());
  }
};

class Listener : public QacCPI::Callback {
 public:
  long calls = 0;
  void invoke(QacCPI*, Type) override { ++calls; }
};

TEST_F(EngineCallbackTest, EveryEventTypeReachesTheInstance) {
  const QacEngineCallbackMapI* map = instance.getFastCallbackMapParameter(QacCPParameterSet::OutputCallbackMapId);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->_size, 17);
  for (long type = 0; type < 17; ++type) EXPECT_EQ(map->get(type), map->get(0)) << type;
  EXPECT_NE(map->get(0), nullptr);
}

TEST_F(EngineCallbackTest, OnlyTheMasterFramesTheLog) {
  engine.ints[QacCommon::WorkerId] = 2;
  report(EXTRACTION_ENDS);
  report(SEARCH_ENDS);
  EXPECT_EQ(output(), "");
  EXPECT_EQ(instance.getSearchInfoMap().get(SEARCH_ENDS), nullptr);
  engine.ints[QacCommon::WorkerId] = -1;
  report(EXTRACTION_ENDS);
  EXPECT_EQ(output().rfind(" ! -----", 0), 0u);
  report(SEARCH_ENDS);
  EXPECT_NE(output().find(" ! Search completed, model has no solution.\n"), std::string::npos);
  EXPECT_NE(instance.getSearchInfoMap().get(SEARCH_ENDS), nullptr);
}

struct VerbosityCase {
  long verbosity;
  const char* lines;  // one letter a line: S solution, L periodic
};

TEST_F(EngineCallbackTest, VerbosityChoosesTheProgressLines) {
  const VerbosityCase cases[] = {{Quiet, ""}, {Terse, "S"}, {Normal, "LS"}, {Verbose, "LS"}};
  engine.ints[QacCommon::WorkerId] = -1;
  Listener listener;
  instance.addUserCallback(&listener);
  for (const VerbosityCase& c : cases) {
    instance.setIntParameter(LogVerbosity, c.verbosity);
    listener.calls = 0;
    report(LOG);
    report(SOLUTION);
    std::string seen;
    std::string text = output();
    for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
      seen += text.compare(at, 3, " * ") == 0 ? "S" : "L";
    EXPECT_EQ(seen, c.lines) << c.verbosity;
    // Both events are kept and published whatever the log shows.
    EXPECT_EQ(listener.calls, 1) << c.verbosity;
    EXPECT_NE(instance.getSearchInfoMap().get(LOG), nullptr);
    EXPECT_NE(instance.getSearchInfoMap().get(SOLUTION), nullptr);
  }
  instance.removeUserCallback(instance.findUserCallback(&listener));
}

TEST_F(EngineCallbackTest, ASolutionOfTheInitialPropagationIsAlsoTheProof) {
  engine.objective = true;
  engine.ints[QacCommon::WorkerId] = -1;
  instance.setIntParameter(LogVerbosity, Quiet);
  Listener listener;
  instance.addUserCallback(&listener);
  report(INITIAL_PROPAGATION_STARTS);
  report(SOLUTION);
  const QacSearchInfo* solution = instance.getSearchInfoMap().get(SOLUTION);
  ASSERT_NE(solution, nullptr);
  EXPECT_EQ(instance.getSearchInfoMap().get(PROOF), solution);
  // After the propagation, or after a first branch, a solution is no proof.
  instance.getSearchInfoMap().clear();
  instance.setSolutionInfo(nullptr);
  report(INITIAL_PROPAGATION_STARTS);
  report(INITIAL_PROPAGATION_ENDS);
  report(SOLUTION);
  EXPECT_EQ(instance.getSearchInfoMap().get(PROOF), nullptr);
  instance.getSearchInfoMap().clear();
  instance.setSolutionInfo(nullptr);
  engine.ints[QacCommon::NumberOfBranches] = 3;
  report(INITIAL_PROPAGATION_STARTS);
  report(SOLUTION);
  EXPECT_EQ(instance.getSearchInfoMap().get(PROOF), nullptr);
  instance.removeUserCallback(instance.findUserCallback(&listener));
}

TEST_F(EngineCallbackTest, MessagesOfTheEngineGoToTheConsole) {
  message<char*>(CONSOLE_MESSAGE, const_cast<char*>("Presolve took long."));
  message<char*>(CONSOLE_MESSAGE, const_cast<char*>("Presolve took long."));
  EXPECT_EQ(output(), " ! Presolve took long.\n ! Presolve took long.\n");
  message<long>(UNIQUE_CONSOLE_MESSAGE, UsingIterativeDiving);
  message<long>(UNIQUE_CONSOLE_MESSAGE, UsingIterativeDiving);
  EXPECT_EQ(output(), " ! Using iterative diving.\n");
  // Messages are not kept as records.
  EXPECT_EQ(instance.getSearchInfoMap().get(CONSOLE_MESSAGE), nullptr);
}

}  // namespace
