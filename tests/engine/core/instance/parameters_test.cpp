#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/instance/cpi.h"

namespace {

using namespace QacCPIConstants;

class InstanceParameters : public ::testing::Test {
 protected:
  QacCPI instance;
};

TEST_F(InstanceParameters, ByNameAndIdAcrossBothSets) {
  instance.setParameter("timelimit", 10);
  EXPECT_EQ(instance.getNumParameter(TimeLimit), 10.0);  // the instance's own set
  instance.setParameter("LOGPERIOD", 250);
  EXPECT_EQ(instance.getIntParameter(LogPeriod), 250);  // the engine's set
  instance.setNumParameter(RelativeOptimalityTolerance, 0.5);
  EXPECT_EQ(instance.getNumParameter(RelativeOptimalityTolerance), 0.5);
  EXPECT_THROW(instance.setParameter("NoSuchParameter", 1), QacException);
  EXPECT_THROW(instance.setIntParameter(LogPeriod, 0), QacException);
  EXPECT_EQ(instance.getIntParameter(LogPeriod), 250);
  EXPECT_THROW(instance.getIntParameter(37), QacException);
}

TEST_F(InstanceParameters, SettingsText) {
  instance.plugParameters("LogVerbosity=Quiet, Workers=2");
  EXPECT_EQ(instance.getIntParameter(LogVerbosity), Quiet);
  EXPECT_EQ(instance.getIntParameter(Workers), 2);
  instance.plugParameters("Workers");
  EXPECT_EQ(instance.getIntParameter(Workers), 2);
  instance.plugParameters(nullptr);
  try {
    instance.plugParameters("LogPeriod=7 Nope=1");
    ADD_FAILURE();
  } catch (const QacException& e) {
    EXPECT_NE(std::string(e.getMessage()).find("Nope"), std::string::npos) << e.getMessage();
  }
  EXPECT_EQ(instance.getIntParameter(LogPeriod), 7);  // settings before the failure stay
}

TEST_F(InstanceParameters, WorkerCountsPerSearchType) {
  instance.setIntParameter(Workers, 4);
  instance.setIntParameter(RestartWorkers, 2);
  EXPECT_EQ(instance.getForcedWorkerTotal(), 0);
  EXPECT_EQ(instance.getWorkersPerSearchType(), nullptr);
  instance.setIntParameter(Workers, Auto);
  instance.setIntParameter(DepthFirstWorkers, 1);
  EXPECT_EQ(instance.getForcedWorkerTotal(), 3);
  ASSERT_NE(instance.getWorkersPerSearchType(), nullptr);
  std::vector<int64_t> table(instance.getWorkersPerSearchType(), instance.getWorkersPerSearchType() + 6);
  EXPECT_EQ(table, (std::vector<int64_t>{1, 2, 0, 0, 0, 0}));
  instance.setIntParameter(RestartWorkers, 0);
  instance.setIntParameter(DepthFirstWorkers, 0);
  EXPECT_EQ(instance.getForcedWorkerTotal(), 0);
  EXPECT_EQ(instance.getWorkersPerSearchType(), nullptr);
}

TEST_F(InstanceParameters, TimeModeRestartsTheTotalTime) {
  QacSolverEntryGuard guard(&instance);  // the total timer runs during a top-level call
  instance.setIntParameter(TimeMode, CPUTime);
  EXPECT_EQ(instance.getTimeFunction(), &QacZTRRuntime);
  EXPECT_LT(instance.getTotalTime(), 0.5);
  instance.setIntParameter(TimeMode, ElapsedTime);
  EXPECT_EQ(instance.getTimeFunction(), &QacZTRElapsedTime);
  EXPECT_EQ(instance.getSearchTimer().getTimeFunction(), &QacZTRElapsedTime);
}

TEST_F(InstanceParameters, CommandLineArguments) {
  struct {
    std::vector<const char*> argv;
    long status;
    long index;
    const char* message;
  } cases[] = {
      {{"-Workers", "4"}, 0, 1, ""},
      {{"-logverbosity", "Terse"}, 0, 1, ""},
      {{"+TimeLimit", "10"}, 5, 0, "Parameter not boolean +TimeLimit\n"},
      {{"Workers", "4"}, 6, 0, "Not a parameter Workers\n"},
      {{"-Workers"}, 8, 0, "Missing value for parameter -Workers\n"},
      {{"-NoSuch", "1"}, 1, 0, "Unknown parameter type -NoSuch\n"},
      {{"-Workers", "many"}, 4, 1, "Parameter not float many\n"},
      {{"-TimeLimit", "soon"}, 3, 1, "parameter not float soon\n"},
      {{"-Workers", "0"}, 7, 1, "Parameter not in range 0\n"},
      {{"-TimeLimit", "-5"}, 9, 1, "Couldn't parse parameter -5\n"},
  };
  for (const auto& c : cases) {
    long index = 0;
    long status = instance.parseParameter(long(c.argv.size()), const_cast<const char**>(c.argv.data()), &index);
    EXPECT_EQ(status, c.status) << c.argv[0];
    EXPECT_EQ(index, c.index) << c.argv[0];
    std::ostringstream out;
    EXPECT_EQ(QacCPI::WriteParameterParsingErrorMessage(out, status, 0, const_cast<const char**>(c.argv.data()),
                                                        index),
              status == 0 ? 0 : 1);
    EXPECT_EQ(out.str(), c.message) << c.argv[0];
  }
  EXPECT_EQ(instance.getIntParameter(Workers), 4);
  EXPECT_EQ(instance.getIntParameter(LogVerbosity), Terse);
  EXPECT_EQ(instance.getNumParameter(TimeLimit), std::numeric_limits<double>::infinity());
}

}  // namespace
