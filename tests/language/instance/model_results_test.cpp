// Post-processing, result publishers, data exports, integer relaxation and
// debug warnings of a model instance.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "instance_fixture.h"
#include "language/elements/element_view.h"
#include "language/instance/result_publisher.h"
#include "language/instance/solution_getter.h"
#include "language/util/kal_utils.h"

using instancetest::Instance;

namespace {

const char* kModel =
    "float capacity = ...;\n"
    "float profitA = ...;\n"
    "float half = capacity / 2;\n"
    "dvar float+ a;\n"
    "dvar float+ b;\n"
    "dvar int+ y in 0..10;\n"
    "maximize profitA * a + 2 * b + y;\n"
    "subject to {\n"
    "  a + b + y <= capacity;\n"
    "  a <= half + 4;\n"
    "}\n";

const char* kData = "capacity = 12;\nprofitA = 3;\n";

class Publisher : public QorKalResultPublisherI {
public:
  Publisher(QorEnvI* env, const char* name, std::vector<std::string>* log)
      : QorKalResultPublisherI(env), _name(name), _log(log) {}
  void publish() override {
    _log->push_back(_name);
    if (!getKalModel() || !getErrorHandler()) _log->push_back("unset");
  }
  const char* getResultPublisherName() const override { return _name; }

private:
  const char* _name;
  std::vector<std::string>* _log;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ModelResults, PostProcessingNeedsASolutionAndRunsPublishersInOrder) {
  Instance t(kModel);
  t.addData(kData);
  std::vector<std::string> log;
  t.instance->addResultPublisher(new (&t.env) Publisher(&t.env, "first", &log));
  // A table publisher added before the load does not survive it.
  t.instance->addTableResultPublisher(new (&t.env) Publisher(&t.env, "dropped", &log));
  t.instance->generate();
  t.instance->addTableResultPublisher(new (&t.env) Publisher(&t.env, "second", &log));
  EXPECT_THROW(t.instance->postProcess(), NoSolutionAvailable);
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(t.instance->solveAlgorithm());
  t.instance->postProcess();
  t.instance->postProcess();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first", "second"}));
  EXPECT_TRUE(t.handler->ok()) << t.handler->all();
}

TEST(ModelResults, ExternalAndInternalDataGoToStandardOutput) {
  Instance t(kModel);
  t.addData(kData);
  t.settings->setExportExternalData("-");
  t.settings->setExportInternalData("-");
  testing::internal::CaptureStdout();
  t.instance->generate();
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  EXPECT_EQ(out, "capacity = 12;\nprofitA = 3;\nhalf = 6;\n");
}

TEST(ModelResults, ExternalDataGoToAFileBesideTheInstancePath) {
  Instance t(kModel);
  t.addData(kData);
  std::string dir = ::testing::TempDir();
  t.instance->setPath(dir.c_str());
  t.settings->setExportExternalData("instance_external.dat");
  t.instance->generate();
  std::string path = dir + "/instance_external.dat";
  std::string text = ReadFile(path);
  EXPECT_NE(text.find("capacity = 12;\nprofitA = 3;\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("half"), std::string::npos);
  std::remove(path.c_str());
}

TEST(ModelResults, ServerModeWritesNothingAndWarnsOnce) {
  Instance t(kModel);
  t.addData(kData);
  t.settings->setExportExternalData("-");
  QorKalSetRunOnServer(1);
  testing::internal::CaptureStdout();
  t.instance->generate();
  std::string out = testing::internal::GetCapturedStdout();
  QorKalSetRunOnServer(0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(t.handler->count("-CLOUD_UNSUPPORTED_WRITE_OP"), 1) << t.handler->all();
  EXPECT_NE(t.handler->all().find("Write operation not supported on the Cloud: print external data, file - not written."),
            std::string::npos)
      << t.handler->all();
}

TEST(ModelResults, RelaxedIntegersAreSaidInTheSolution) {
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  EXPECT_FALSE(t.instance->isConvertAllIntVars());
  t.instance->convertAllIntVars();
  EXPECT_TRUE(t.instance->isConvertAllIntVars());
  t.instance->convertAllIntVars();  // once only
  ASSERT_TRUE(t.instance->solveAlgorithm()) << t.handler->all();
  std::ostringstream out;
  t.instance->printSolution(out, nullptr);
  EXPECT_NE(out.str().find("\n/* all integer decision variables converted to float */\na = 10;"), std::string::npos)
      << out.str();
  t.instance->unconvertAllIntVars();
  EXPECT_FALSE(t.instance->isConvertAllIntVars());
}

TEST(ModelResults, DebugInformationReportsVariableUse) {
  Instance t(kModel);
  t.addData(kData);
  t.settings->setWithWarnings(0);
  t.settings->setWithDebugInfo(1);
  t.instance->generate();
  EXPECT_TRUE(t.settings->isWithWarnings());
  EXPECT_EQ(t.handler->count("GENERATE_220-ELEMENT_WARNING_DEBUG3"), 1) << t.handler->all();
  EXPECT_NE(t.handler->all().find("\"0\" variables were defined and \"0\" were used"), std::string::npos)
      << t.handler->all();

  Instance quiet(kModel);
  quiet.addData(kData);
  quiet.instance->generate();
  EXPECT_EQ(quiet.handler->count("GENERATE_220-ELEMENT_WARNING_DEBUG3"), 0);
}

TEST(ModelResults, ASecondInstanceOnTheSolverTakesTheSolutionOver) {
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  ASSERT_TRUE(t.instance->solveAlgorithm());
  EXPECT_TRUE(t.instance->getCurrentSolutionGetter()->isValid());

  std::istringstream text(kModel);
  QorKalModelSourceI source(&t.env, text, "other.mod");
  QorKalModelDefinitionI definition(source, *t.settings);
  auto* other = new (&t.env) QorKalVoraxModelI(&t.env, &definition, t.solver, t.settings);
  std::istringstream data(kData);
  auto* reader = new (&t.env) QorKalDataFileReaderI(&t.env, data, "other.dat");
  other->addDataSource(reader);
  other->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  EXPECT_FALSE(t.instance->getCurrentSolutionGetter()->isValid());
  ASSERT_TRUE(other->solveAlgorithm());
  EXPECT_TRUE(other->getCurrentSolutionGetter()->isSolutionAvailable());
  EXPECT_THROW(t.instance->checkSolutionAvailable(), NoSolutionAvailable);
  delete other;
  delete reader;
}

}  // namespace

namespace {

TEST(ModelResults, EngineExportBesideTheModel) {
  Instance t(kModel, "shop.mod");
  t.addData(kData);
  std::string dir = ::testing::TempDir();
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  t.instance->setPath(dir.c_str());
  t.settings->setRunEngineExportExtension("lp");
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  std::string path = dir + "/shop.lp";
  std::string text = ReadFile(path);
  EXPECT_FALSE(text.empty()) << path;
  std::remove(path.c_str());
}

}  // namespace

namespace {

TEST(ModelResults, ArraysOfVariablesPrintOnOneLine) {
  Instance t(
      "int n = ...;\nrange R = 1..n;\nfloat profit[R] = ...;\nfloat capacity = ...;\n"
      "dvar float+ x[R];\ndvar int+ y in 0..10;\n"
      "maximize sum(p in R) profit[p] * x[p] + y;\n"
      "subject to {\n  ct: sum(p in R) x[p] + y <= capacity;\n  forall(p in R) x[p] <= 10;\n}\n");
  t.addData("n = 2;\nprofit = [3, 2];\ncapacity = 12;\n");
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  t.solver->flush(1);
  EXPECT_EQ(t.solver->getVoraxNrows(), 3);
  EXPECT_EQ(t.solver->getVoraxNcols(), 3);
  ASSERT_TRUE(t.instance->solveAlgorithm());
  std::ostringstream out;
  t.instance->printSolution(out, nullptr);
  EXPECT_NE(out.str().find("\n\nx = [10 2];\ny = 0;\n"), std::string::npos) << out.str();
}

}  // namespace

namespace {

TEST(ModelResults, DebugInformationCountsUnusedVariablesOfArrays) {
  Instance t(
      "range R = 1..3;\ndvar float+ x[R];\nmaximize x[1] + x[2];\n"
      "subject to {\n  x[1] + x[2] <= 4;\n}\n");
  t.settings->setWithDebugInfo(1);
  t.instance->generate();
  std::string all = t.handler->all();
  EXPECT_NE(all.find("\"3\" variables were defined and \"2\" were used"), std::string::npos) << all;
  EXPECT_NE(all.find("Unused vars in  \"x\" : \"1\" unused vars on a total size of \"3\""), std::string::npos) << all;
}

}  // namespace

namespace {

TEST(ModelResults, PostProcessingElementsReadTheSolution) {
  Instance t(
      "range R = 1..3;\ndvar float+ x[R];\nmaximize x[1] + x[2];\n"
      "subject to {\n  x[1] + x[2] <= 4;\n  x[2] <= 1;\n}\n"
      "float total = sum(i in R) x[i];\nfloat first = x[1] * 10;\n");
  t.instance->generate();
  ASSERT_TRUE(t.instance->solveAlgorithm());
  t.instance->postProcess();
  EXPECT_DOUBLE_EQ(t.instance->getElement("total")->asNum(), 4.0);
  EXPECT_DOUBLE_EQ(t.instance->getElement("first")->asNum(), 30.0);
  // The zero solution gives them again from zeros.
  t.instance->setZeroSolutionGetter();
  EXPECT_DOUBLE_EQ(t.instance->getElement("total")->asNum(), 0.0);
  t.instance->resetSolutionGetter();
  EXPECT_DOUBLE_EQ(t.instance->getElement("first")->asNum(), 30.0);
}

}  // namespace

namespace {

TEST(ModelResults, MemoryEmphasisClearsCachesAroundExtraction) {
  Instance t(
      "int n = ...;\nrange R = 1..n;\n{int} S = {i | i in R};\ndvar float+ x[R];\n"
      "maximize sum(i in R) x[i];\nsubject to {\n  forall(i in R) x[i] <= i;\n}\n");
  t.addData("n = 3;\n");
  t.settings->setMemoryEmphasis(1);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  ASSERT_TRUE(t.instance->solveAlgorithm());
  EXPECT_DOUBLE_EQ(t.instance->getCurrentSolutionGetter()->getObjValue(), 6.0);
  EXPECT_EQ(t.instance->getOuterModel(), t.instance->getModel());
}

}  // namespace

namespace {

TEST(ModelResults, ResultsTextEndsWithThePostProcessingSets) {
  Instance t(
      "range R = 1..3;\ndvar float+ x[R];\nmaximize x[1] + x[2];\n"
      "subject to {\n  x[1] + x[2] <= 4;\n  x[2] <= 1;\n}\n"
      "{int} picked = {1, 3};\nfloat total = sum(i in R) x[i];\n");
  t.settings->setForceElementUsage(1);
  t.instance->generate();
  ASSERT_TRUE(t.instance->solveAlgorithm());
  t.instance->postProcess();
  std::ostringstream solution, results;
  t.instance->printSolution(solution, nullptr);
  t.instance->exportResultsInText(results);
  EXPECT_EQ(solution.str().find("picked"), std::string::npos);
  EXPECT_EQ(results.str(), solution.str() + "\npicked = {1 3};\n");
  EXPECT_TRUE(t.handler->ok()) << t.handler->all();
}

}  // namespace

namespace {

class FixedIncumbent : public QorKalIncumbentSourceI {
public:
  explicit FixedIncumbent(double value) : value(value) {}
  bool hasIncumbent() const override { return true; }
  double getIncumbentValue(const QorNumVarI*) const override { return value; }
  double getIncumbentObjValue() const override { return 6 * value; }
  double getIncumbentSlack(const QorConstraintI*) const override { return 0; }
  double value;
};

TEST(ModelResults, IncumbentOfARunningSolvePrintsAsAFeasibleSolution) {
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  FixedIncumbent first(1), second(2);
  t.instance->setMIPInfoSolutionGetter(first);
  QorKalSolutionGetterI* getter = t.instance->getCurrentSolutionGetter();
  t.instance->setMIPInfoSolutionGetter(second);
  EXPECT_EQ(t.instance->getCurrentSolutionGetter(), getter);
  EXPECT_TRUE(getter->isIntermediateSolution());
  std::ostringstream out;
  t.instance->printSolution(out, nullptr);
  EXPECT_EQ(out.str(), "// feasible solution with objective 12\na = 2;\nb = 2;\ny = 2;\n");
  t.instance->resetSolutionGetter();
  EXPECT_THROW(t.instance->checkSolutionAvailable(), NoSolutionAvailable);
}

}  // namespace

namespace {

TEST(ModelResults, ProblemFilesAreRewrittenThroughTheLibrary) {
  Instance t(kModel, "files.mod");
  t.addData(kData);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  std::string path = std::string(::testing::TempDir()) + "instance_problem.lp";
  t.solver->exportModel(path.c_str());
  QorKalFormatExportFile(path.c_str(), "renamed");
  std::string text = ReadFile(path);
  EXPECT_NE(text.find("renamed"), std::string::npos) << text;
  EXPECT_NE(text.find("x2"), std::string::npos) << text;
  EXPECT_TRUE(QorKalRemoveVarExportFile(path.c_str(), "renamed", "x2")) << ReadFile(path);
  EXPECT_EQ(ReadFile(path).find("x2"), std::string::npos) << ReadFile(path);
  EXPECT_FALSE(QorKalRemoveVarExportFile(path.c_str(), "renamed", "nosuchcolumn"));
  EXPECT_FALSE(QorKalRemoveVarExportFile("/nonexistent-dir/x.lp", "renamed", "a"));
  std::remove(path.c_str());
}

}  // namespace
