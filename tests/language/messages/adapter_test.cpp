#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "language/messages/error_handler.h"
#include "language/messages/mh_adapter.h"
#include "language/util/kalwem_utils.h"
#include "language/util/logger.h"
#include "language/util/utils_mt.h"
#include "modelling/env/env.h"

namespace {

class AdapterTest : public testing::Test {
protected:
  QorEnv env;
  std::ostringstream out;
  QorEnvI* e() { return env.getImpl(); }
  void TearDown() override { env.end(); }
};

}  // namespace

TEST_F(AdapterTest, SeveritiesMapOntoTheErrorHandler) {
  QorKalDefaultErrorHandlerI h(e(), out);
  QorKalErrorHandlerMHAdapter adapter(&h);
  EXPECT_TRUE(adapter.getCurrentLocation().isUnknown());
  adapter.info("BOOTSTRAP_NO_JVM", nullptr, nullptr);
  QorKalLocationI where(e(), 2, 1, 2, 4, "w.mod");
  adapter.setCurrentLocation(&where);
  adapter.warning("BOOTSTRAP_BAD_JAVAHOME", "/j", nullptr);
  adapter.error("BOOTSTRAP_LAUNCH_ERROR", nullptr, "ignored without a first text");
  EXPECT_THROW(adapter.fatal("BOOTSTRAP_NO_KALROOT", nullptr, nullptr), QorKalUnhandledError);
  EXPECT_THROW(adapter.error("GENERAL_005-TOO_MANY_ERRORS", nullptr, nullptr), QorKalInternal);
  std::string expected =
      "*** WARNING: No JVM running, see previous messages.\n"
      "*** WARNING at 2:1-4 w.mod: JAVA_HOME environment variable is defined (/j), but does not point to a "
      "valid SUN/OSTREL JRE or JDK installation -> ignored.\n"
      "*** ERROR at 2:1-4 w.mod: Error launching {0}: {1}.\n"
      "*** FATAL at 2:1-4 w.mod: Can't find the KAL root directory.\n";
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(h.getWarningCount(), 2);
}

TEST_F(AdapterTest, FacadeReportsThroughTheHandlerAtItsLocation) {
  KALWEMUtils::_wemRootDirInitDone = false;
  KALWEMUtils::_wemRootDir.clear();
  setenv("WEMROOT_OVERRIDE", "/no/such/wem", 1);
  QorKalDefaultErrorHandlerI h(e(), out);
  QorKalUtilsMT* utils = QorKalUtilsMT::newInstance(h);
  QorKalLocationI where(e(), 5, 5, 5, 5, "f.mod");
  utils->setCurrentLocation(where);
  EXPECT_FALSE(utils->QorKalIsWEMEnabled());
  EXPECT_THROW(utils->QorKalGetWEMRootDir(), QorKalUnhandledError);
  delete utils;
  unsetenv("WEMROOT_OVERRIDE");
  EXPECT_EQ(out.str(),
            "*** WARNING at 5:5 f.mod: WEMROOT_OVERRIDE environment variable is defined (/no/such/wem), but does "
            "not point to a valid WEM installation -> ignored.\n"
            "*** FATAL at 5:5 f.mod: Can't find the WEM root directory, check WEM is installed.\n");
  EXPECT_EQ(QorKalUtilsMT::QorKalInitJVM(true, h, nullptr), nullptr);
  EXPECT_EQ(QorKalUtilsMT::QorKalGetJVMsilent(), nullptr);
  QorKalUtilsMT::setLogEnabled(true);
  EXPECT_TRUE(QorKalUtilsMT::isLogEnabled());
  testing::internal::CaptureStderr();
  QorKalUtilsMT::log("traced");
  QorKalUtilsMT::setLogEnabled(false);
  QorKalUtilsMT::log("dropped");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "traced\n");
}
