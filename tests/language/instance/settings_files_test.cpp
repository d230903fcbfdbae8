// Settings documents applied to a model instance, their errors, and the
// project settings read into and written from MIP parameter sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "instance_fixture.h"
#include "language/instance/project.h"
#include "language/instance/settings_files.h"
#include "language/messages/settings_table.h"
#include "modelling/env/exceptions.h"

using instancetest::Instance;

namespace {

const char* const kModel = "dvar float+ x;\nminimize x;\nsubject to { x >= 1; }\n";

std::string settingsText(const std::string& categories) {
  return "<?xml version=\"1.0\"?>\n<settings>\n" + categories + "</settings>\n";
}

// Applies a document to the instance's settings and solver, solver category first.
void applyText(Instance& t, const std::string& text) {
  SettingsHandlerKal language(t.settings->getSettingTable());
  RunSettingsHandlerKal run(t.settings->getSettingTable());
  SettingsHandlerVorax solver(*t.solver);
  std::istringstream in(text);
  ApplySettings(&t.env, in, "s.xml", {&solver, &language, &run});
}

std::string failure(Instance& t, const std::string& text) {
  try {
    applyText(t, text);
  } catch (const QorKalException& e) {
    return e.getMessage();
  }
  return "no failure";
}

TEST(SettingsDocument, TypedAndUntypedSettingsReachTheirTargets) {
  Instance t(kModel);
  applyText(t, settingsText(
               "  <category name=\"language\">\n"
               "    <setting name=\"displayPrecision\" type=\"int\" value=\"8\"/>\n"
               "    <setting name=\"displayWidth\" value=\"40\"/>\n"
               "    <setting name=\"displayIndex\" type=\"bool\" value=\"TRUE\"/>\n"
               "    <setting name=\"displayOnePerLine\" type=\"bool\" value=\"true\"/>\n"
               "    <setting name=\"relaxationLevel\" type=\"string\" value=\"labeledConstraints\"/>\n"
               "    <setting name=\"tmpDir\" type=\"string\" value=\"a&amp;amp;b\"/>\n"
               "    <setting name=\"keepTmpFiles\" type=\"strange\" value=\"true\"/>\n"
               "    <setting name=\"bigMapThreshold\" type=\"int\"/>\n"
               "  </category>\n"
               "  <category name=\"run\">\n"
               "    <setting name=\"run_maxErrors\" type=\"int\" value=\"7\"/>\n"
               "  </category>\n"
               "  <category name=\"language\">\n"
               "    <setting name=\"displayWidth\" value=\"99\"/>\n"
               "  </category>\n"
               "  <category name=\"vorax\">\n"
               "    <setting name=\"rootalg\" type=\"int\" value=\"2\"/>\n"
               "    <setting name=\"timelimit\" type=\"double\" value=\"12.5\"/>\n"
               "    <setting name=\"preind\" value=\"false\"/>\n"
               "    <setting name=\"mip_limits_nodes\" value=\"40\"/>\n"
               "  </category>\n"));
  EXPECT_EQ(t.settings->getDisplayPrecision(), 8);
  EXPECT_EQ(t.settings->getDisplayWidth(), 40);  // only the first category of a name is read
  EXPECT_FALSE(t.settings->isDisplayWithIndex());  // a bool is true only for "true"
  EXPECT_TRUE(t.settings->isDisplayOnePerLine());
  EXPECT_EQ(t.settings->getRelaxationLevel(), 1);
  EXPECT_STREQ(t.settings->getTmpDir(), "a&b");  // decoded by the parser, then by the value codec
  EXPECT_FALSE(t.settings->isKeepTmpFiles());  // unknown types are skipped
  EXPECT_EQ(t.settings->getRunMaxErrors(), 7);
  EXPECT_EQ(t.settings->getErrorHandler().getErrorLimit(), 7);
  EXPECT_EQ(t.solver->getParam(QorVorax::IntParam(VRXPARAM_LPMethod)), 2);
  EXPECT_DOUBLE_EQ(t.solver->getParam(QorVorax::NumParam(VRXPARAM_TimeLimit)), 12.5);
  EXPECT_EQ(t.solver->getParam(QorVorax::IntParam(VRXPARAM_PreInd)), 0);
  EXPECT_EQ(t.solver->getParam(QorVorax::LongParam(VRXPARAM_MIP_Limits_Nodes)), 40);
}

// A value of another kind than its setting is converted, never stored as a
// bit pattern that the setting would misread.
TEST(SettingsDocument, ValuesTakeTheTypeOfTheirSetting) {
  Instance t(kModel);
  applyText(t, settingsText(
               "  <category name=\"language\">\n"
               "    <setting name=\"displayPrecision\" type=\"double\" value=\"3.7\"/>\n"
               "    <setting name=\"displayWidth\" type=\"string\" value=\"55\"/>\n"
               "    <setting name=\"relaxationLevel\" type=\"choice\" value=\"1\"/>\n"
               "    <setting name=\"tmpDir\" type=\"int\" value=\"12\"/>\n"
               "  </category>\n"));
  EXPECT_EQ(t.settings->getDisplayPrecision(), 3);
  EXPECT_EQ(t.settings->getDisplayWidth(), 55);
  EXPECT_EQ(t.settings->getRelaxationLevel(), 1);
  EXPECT_STREQ(t.settings->getTmpDir(), "12");
}

TEST(SettingsDocument, FailuresNameTheSettingAndStopTheDocument) {
  struct Case {
    const char* categories;
    const char* message;
  } cases[] = {
      {"<category name=\"vorax\"><setting name=\"nosuch\" type=\"int\" value=\"3\"/></category>",
       "Setting \"nosuch\" to value \"3\" for vorax failed: unknown."},
      {"<category name=\"vorax\"><setting name=\"nosuch\" value=\"x\"/></category>",
       "Setting \"nosuch\" to value \"x\" for vorax failed: unknown."},
      {"<category name=\"language\"><setting name=\"nosuch\" value=\"1\"/></category>",
       "Setting \"nosuch\" to value \"1\" for language failed: unknown."},
      {"<category name=\"run\"><setting name=\"nosuch\" type=\"bool\" value=\"true\"/></category>",
       "Setting \"nosuch\" to value \"1\" for run failed: unknown."},
      {"<category name=\"vorax\"><setting name=\"threads\" type=\"int\" value=\"-5\"/></category>",
       "Setting \"threads\" to value \"-5\" for vorax failed:"},
      {"<category name=\"vorax\"><setting name=\"threads\" type=\"double\" value=\"1e300\"/></category>",
       "for vorax failed: out of range."},
      {"<category name=\"language\"><setting name=\"relaxationLevel\" type=\"string\" value=\"all\"/></category>",
       "Setting \"relaxationLevel\" to value \"all\" for language failed:"},
  };
  for (const Case& c : cases) {
    Instance t(kModel);
    std::string got = failure(t, settingsText(c.categories));
    EXPECT_NE(got.find(c.message), std::string::npos) << c.categories << "\n" << got;
  }
  Instance t(kModel);
  EXPECT_EQ(failure(t, settingsText("<category name=\"language\">\n"
                                    "  <setting name=\"displayPrecision\" value=\"6\"/>\n"
                                    "  <setting name=\"displayWidth\" value=\"x\">\n"
                                    "</category>\n")),
            "XML error 18 at s.xml:6: END_TAG_NOT_MATCHED");
  EXPECT_EQ(t.settings->getDisplayPrecision(), 4);  // nothing of a malformed document is applied
  EXPECT_THROW(applyText(t, settingsText("<category name=\"language\"><setting name=\"displayWidth\" "
                                     "type=\"int\" value=\"wide\"/></category>")),
               QorParsingNumberMismatch);
}

TEST(SettingsFiles, SolverCategoriesOfEveryFileComeFirstAndPathsAreKept) {
  Instance t(kModel);
  std::string dir = std::string(KAL_BINARY_DIR) + "/settings_files_fixture";
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  std::ofstream(dir + "/a.xml") << settingsText(
      "<category name=\"language\"><setting name=\"displayWidth\" value=\"31\"/></category>\n"
      "<category name=\"vorax\"><setting name=\"rootalg\" value=\"1\"/></category>\n");
  std::ofstream(dir + "/b.xml") << settingsText(
      "<category name=\"vorax\"><setting name=\"rootalg\" value=\"2\"/></category>\n"
      "<category name=\"run\"><setting name=\"run_maxWarnings\" value=\"9\"/></category>\n");
  std::vector<const char*> paths{"a.xml", "b.xml"};
  t.instance->setOpsPaths(&paths);
  std::vector<const char*> none;
  t.instance->setOpsPaths(&none);  // an empty list keeps the one before
  ASSERT_NE(t.instance->getOpsPaths(), nullptr);
  ASSERT_EQ(t.instance->getOpsPaths()->size(), 2u);
  std::string base = dir + "/project.kalproject";
  t.instance->applySettings(base.c_str());
  EXPECT_EQ(t.settings->getDisplayWidth(), 31);
  EXPECT_EQ(t.solver->getParam(QorVorax::IntParam(VRXPARAM_LPMethod)), 2);
  EXPECT_EQ(t.settings->getErrorHandler().getWarningLimit(), 9);

  // A language error in the first file comes after the solver category of the second.
  std::ofstream(dir + "/bad.xml") << settingsText(
      "<category name=\"language\"><setting name=\"nosuch\" value=\"1\"/></category>\n");
  std::ofstream(dir + "/c.xml") << settingsText(
      "<category name=\"vorax\"><setting name=\"rootalg\" value=\"4\"/></category>\n");
  std::vector<const char*> ordered{"bad.xml", "c.xml"};
  t.instance->setOpsPaths(&ordered);
  EXPECT_THROW(t.instance->applySettings(base.c_str()), QorKalException);
  EXPECT_EQ(t.solver->getParam(QorVorax::IntParam(VRXPARAM_LPMethod)), 4);

  t.instance->applyOpsSettings(base.c_str(), "a.xml");
  EXPECT_EQ(t.solver->getParam(QorVorax::IntParam(VRXPARAM_LPMethod)), 1);
  ASSERT_EQ(t.instance->getOpsPaths()->size(), 1u);
  try {
    t.instance->applyOpsSettings(base.c_str(), "missing.xml");
    FAIL() << "a missing settings file was applied";
  } catch (const QorKalException& e) {
    EXPECT_NE(std::string(e.getMessage()).find("not found"), std::string::npos) << e.getMessage();
  }
}

TEST(ProjectSettings, AppliedToAnInstanceInLanguageRunSolverOrder) {
  Instance t(kModel);
  std::istringstream in(settingsText(
      "<category name=\"vorax\"><setting name=\"rootalg\" value=\"3\"/></category>\n"
      "<category name=\"run\"><setting name=\"displayWidth\" value=\"20\"/></category>\n"
      "<category name=\"language\"><setting name=\"displayWidth\" value=\"10\"/>"
      "<setting name=\"run_maxWarnings\" value=\"3\"/></category>\n"));
  QorKalProjectI::ApplyProjectSettings(in, "p.xml", *t.instance);
  EXPECT_EQ(t.settings->getDisplayWidth(), 20);  // the run category comes after the language one
  EXPECT_EQ(t.solver->getParam(QorVorax::IntParam(VRXPARAM_LPMethod)), 3);
  EXPECT_EQ(t.settings->getErrorHandler().getWarningLimit(), 3);
}

TEST(ProjectSettings, WrittenSetsReadBackRoundedAndTyped) {
  Instance t(kModel);
  QorVorax::ParameterSetI set(&t.env);
  set.setParam(QorVorax::NumParam(VRXPARAM_TimeLimit), 12.3456789);
  set.setParam(QorVorax::BoolParam(VRXPARAM_PreInd), 0);
  set.setParam(QorVorax::IntParam(VRXPARAM_LPMethod), 3);
  set.setParam(QorVorax::LongParam(VRXPARAM_MIP_Limits_Nodes), 5000000000LL);
  std::ostringstream out;
  QorKalProjectI::WriteProjectSettings(*t.solver, set, out, "tuned.xml");
  EXPECT_EQ(out.str(),
            "<?xml version=\"1.0\"?>\n"
            "<settings>\n"
            "  <category name=\"vorax\">\n"
            "    <setting name=\"rootalg\" value=\"3\"/>\n"
            "    <setting name=\"timelimit\" value=\"12.3457\"/>\n"
            "    <setting name=\"preind\" value=\"false\"/>\n"
            "    <setting name=\"mip_limits_nodes\" value=\"5000000000\"/>\n"
            "  </category>\n"
            "</settings>\n");
  QorVorax::ParameterSetI back(&t.env);
  std::istringstream in(out.str());
  QorKalProjectI::ReadProjectSettings(in, "tuned.xml", *t.solver, back, *t.settings);
  EXPECT_EQ(back.getParam(QorVorax::IntParam(VRXPARAM_LPMethod)), 3);
  EXPECT_DOUBLE_EQ(back.getParam(QorVorax::NumParam(VRXPARAM_TimeLimit)), 12.3457);
  EXPECT_EQ(back.getParam(QorVorax::IntParam(VRXPARAM_PreInd)), 0);
  EXPECT_EQ(back.getParam(QorVorax::LongParam(VRXPARAM_MIP_Limits_Nodes)), 5000000000LL);
  // The solver object itself is untouched.
  EXPECT_EQ(t.solver->getParam(QorVorax::IntParam(VRXPARAM_LPMethod)), 0);

  QorVorax::ParameterSetI empty(&t.env);
  std::ostringstream none;
  QorKalProjectI::WriteProjectSettings(*t.solver, empty, none, nullptr);
  EXPECT_EQ(none.str(), "<?xml version=\"1.0\"?>\n<settings>\n  <category name=\"vorax\"/>\n</settings>\n");
}

}  // namespace
