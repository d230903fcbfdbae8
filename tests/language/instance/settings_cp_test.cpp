// The "cp" category of settings files: the constraint solver's parameters by
// their catalog names, typed or not, symbolic values by name.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/api/qorsolver.h"
#include "engine/core/params/parameter_set.h"
#include "language/instance/settings_files.h"
#include "modelling/env/env.h"

namespace {

double valueOf(QorCPI* cp, const char* name) {
  QacParameterSet& set = *cp;
  QacParameterSet::Iterator it(&set, set.findParameterIndex(name));
  return it.getNumValue();
}

void apply(QorEnv& env, QorCPI* cp, const std::string& settings) {
  std::istringstream in("<settings><category name=\"cp\">" + settings + "</category></settings>");
  SettingsHandlerCP handler(*cp);
  ApplySettings(env.getImpl(), in, "cp.xml", {&handler});
}

TEST(SettingsCP, TypedUntypedAndSymbolicValuesReachTheEngine) {
  QorEnv env;
  QorCP cp(env);
  QorCPI* solver = cp.getImpl();
  apply(env, solver,
        "<setting name=\"TimeLimit\" type=\"double\" value=\"12.5\"/>"
        "<setting name=\"depthfirstworkers\" value=\"3\"/>"
        "<setting name=\"LogVerbosity\" type=\"string\" value=\"Quiet\"/>"
        "<setting name=\"SearchType\" value=\"DepthFirst\"/>"
        "<setting name=\"IterativeDivingWorkers\" value=\"true\"/>");
  EXPECT_EQ(valueOf(solver, "TimeLimit"), 12.5);
  EXPECT_EQ(valueOf(solver, "DepthFirstWorkers"), 3);
  EXPECT_EQ(valueOf(solver, "LogVerbosity"), 20);
  EXPECT_EQ(valueOf(solver, "SearchType"), 24);
  EXPECT_EQ(valueOf(solver, "IterativeDivingWorkers"), 1);
  // An unknown name is the engine's own error, not a setting error.
  EXPECT_ANY_THROW(apply(env, solver, "<setting name=\"NoSuchParameter\" value=\"1\"/>"));
  cp.end();
  env.end();
}

}  // namespace
