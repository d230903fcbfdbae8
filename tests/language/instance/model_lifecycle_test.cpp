// Main blocks through the scripting hook, infeasible models, run configurations.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "instance_fixture.h"
#include "language/elements/element_view.h"
#include "language/instance/run_configuration.h"
#include "language/instance/scripting_hook.h"
#include "language/instance/solution_getter.h"

using instancetest::Instance;

namespace {

const char* kModel =
    "float capacity = ...;\n"
    "dvar float+ a;\n"
    "maximize 2 * a;\n"
    "subject to {\n"
    "  a <= capacity;\n"
    "}\n";

class FakeScripting : public QorKalScriptingBase {
public:
  explicit FakeScripting(QorKalModelI& model) : _model(model) {}
  bool hasMain() const override { return true; }
  long executeMain() override {
    ranWhileFlagged = _model.isRunningMain();
    _model.generate();
    return _model.solveAlgorithm() ? 7 : 0;
  }
  void setPostProcessing(bool on) override { postProcessing = on; }
  static bool ranWhileFlagged;
  bool postProcessing = false;

private:
  QorKalModelI& _model;
};
bool FakeScripting::ranWhileFlagged = false;

struct MakerScope {
  explicit MakerScope(QorKalScriptingMaker maker) : _saved(QorKalGetScriptingMaker()) { QorKalSetScriptingMaker(maker); }
  ~MakerScope() { QorKalSetScriptingMaker(_saved); }
  QorKalScriptingMaker _saved;
};

TEST(ModelLifecycle, MainRunsThroughTheRegisteredScripting) {
  MakerScope scope([](QorKalModelI& model) -> QorKalScriptingBase* { return new FakeScripting(model); });
  Instance t(kModel);
  t.addData("capacity = 4;\n");
  EXPECT_TRUE(t.instance->hasMain());
  EXPECT_EQ(t.instance->main(), 7);
  EXPECT_TRUE(FakeScripting::ranWhileFlagged);
  EXPECT_FALSE(t.instance->isRunningMain());
  EXPECT_DOUBLE_EQ(t.instance->getCurrentSolutionGetter()->getObjValue(), 8.0);
}

TEST(ModelLifecycle, WithoutScriptingThereIsNoMain) {
  MakerScope scope(nullptr);
  Instance t(kModel);
  t.addData("capacity = 4;\n");
  EXPECT_FALSE(t.instance->hasMain());
  try {
    t.instance->main();
    FAIL() << "no exception";
  } catch (const QorKalModelI::NoMain& e) {
    EXPECT_STREQ(e.getKalMessage().getLocalized(), "No main in model.");
  }
  // The model still generates and solves.
  t.instance->generate();
  EXPECT_TRUE(t.instance->solveAlgorithm());
}

TEST(ModelLifecycle, InfeasibleModelHasNoSolution) {
  Instance t("float capacity = ...;\ndvar float+ a;\nmaximize a;\nsubject to {\n  a >= capacity + 1;\n  a <= capacity;\n}\n");
  t.addData("capacity = 4;\n");
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  EXPECT_FALSE(t.instance->solveAlgorithm());
  EXPECT_FALSE(t.instance->getCurrentSolutionGetter()->isSolutionAvailable());
  std::ostringstream out;
  EXPECT_THROW(t.instance->printSolution(out, nullptr), NoSolutionAvailable);
  EXPECT_THROW(t.instance->postProcess(), NoSolutionAvailable);
}

TEST(ModelLifecycle, CompileErrorsStopTheLoad) {
  Instance t("float capacity = ...;\ndvar float+ a;\nmaximize a +;\n");
  t.addData("capacity = 4;\n");
  t.instance->load(0);
  EXPECT_EQ(t.instance->getKorvelModel(), nullptr) << "an unreadable definition leaves the instance new";
  EXPECT_FALSE(t.handler->ok());
  EXPECT_THROW(t.instance->load(0), QorKalModelI::CannotLoad);
  EXPECT_THROW(t.instance->generate(), QorKalModelI::CannotLoad);
}

// The environment deletes an instance still registered with it, skipping
// every step that would talk to objects it frees at once.
TEST(ModelLifecycle, EndingTheEnvironmentEndsTheInstance) {
  auto* env = new QorEnvI();
  auto* handler = new (env) instancetest::KeepingHandler(env);
  auto* settings = new (env) QorKalSettingsI(env, *handler);
  std::istringstream text("float c = ...;\ndvar float+ a;\nmaximize a;\nsubject to { a <= c; }\n");
  QorKalModelSourceI source(env, text, "m.mod");
  auto* definition = new QorKalModelDefinitionI(source, *settings);
  QorVorax vorax{QorEnv(env)};
  std::ostringstream log; vorax.getImpl()->setOut(log);
  auto* instance = new (env) QorKalVoraxModelI(env, definition, vorax.getImpl(), settings);
  std::istringstream data("c = 3;\n");
  auto* reader = new (env) QorKalDataFileReaderI(env, data, "d.dat");
  instance->addDataSource(reader);
  instance->generate();
  EXPECT_TRUE(instance->solveAlgorithm());
  vorax.getImpl()->clear();
  delete definition;
  delete env;  // ends the instance, its settings and the solver with it
}

std::string WriteFile(const std::string& name, const std::string& text) {
  std::string path = std::string(::testing::TempDir()) + name;
  std::ofstream(path) << text;
  return path;
}

TEST(RunConfiguration, MakesOneInstanceFromFilesAndThenRefusesChanges) {
  std::string model = WriteFile("runcfg_model.mod", kModel);
  std::string data = WriteFile("runcfg_data.dat", "capacity = 5;\n");
  QorEnvI env;
  auto* config = new (&env) QorKalRunConfigurationI(&env, model.c_str(), data.c_str());
  std::ostringstream solverLog;
  config->getVorax()->setOut(solverLog);
  EXPECT_FALSE(config->isKalModelAvailable());
  QorKalModelI* instance = config->getKalModel();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(config->getKalModel(), instance);
  EXPECT_TRUE(config->isKalModelAvailable());
  EXPECT_EQ(instance->getDataSources().size(), 1u);
  instance->generate();
  ASSERT_TRUE(instance->solveAlgorithm());
  EXPECT_DOUBLE_EQ(instance->getCurrentSolutionGetter()->getObjValue(), 10.0);
  try {
    config->setSettings(*config->getSettings());
    FAIL() << "no exception";
  } catch (const QorKalExceptionImpl& e) {
    EXPECT_STREQ(e.getKalMessage().getLocalized(), "Too late to change run configuration.");
  }
  config->end();
  config->end();  // harmless
  delete config;
  std::remove(model.c_str());
  std::remove(data.c_str());
}

TEST(RunConfiguration, CompileErrorsGiveNoInstance) {
  std::string model = WriteFile("runcfg_bad.mod", "dvar float+ a;\nmaximize a +;\n");
  QorEnvI env;
  auto* config = new (&env) QorKalRunConfigurationI(&env, model.c_str());
  std::ostringstream errors;
  auto* handler = new (&env) QorKalDefaultErrorHandlerI(&env, errors);
  config->setErrorHandler(*handler);
  try {
    config->getKalModel();
    FAIL() << "no exception";
  } catch (const QorKalExceptionImpl& e) {
    EXPECT_STREQ(e.getKalMessage().getLocalized(), "Impossible to load model.");
  }
  EXPECT_FALSE(config->isKalModelAvailable());
  EXPECT_NE(errors.str().find("runcfg_bad.mod"), std::string::npos) << errors.str();
  delete config;
  delete handler;
  std::remove(model.c_str());
}

TEST(RunConfiguration, OwnershipOfTheSolver) {
  QorEnvI env;
  auto* config = new (&env) QorKalRunConfigurationI(&env);
  EXPECT_THROW(config->setOwnVorax(true), QorKalExceptionImpl);
  QorVoraxI* owned = config->getVorax();
  EXPECT_EQ(config->getVorax(), owned);
  QorVorax given{QorEnv(&env)};
  config->setVorax(*given.getImpl());  // the owned one is ended
  EXPECT_EQ(config->getVorax(), given.getImpl());
  config->end();  // leaves the given solver alone
  EXPECT_NO_THROW(given.getImpl()->getStatus());
  delete config;
  given.end();
}

}  // namespace

namespace {

TEST(ModelLifecycle, EngineModelsOnTheMipSolverAreRefusedClearly) {
  Instance t("using CP;\ndvar int x in 0..3;\nmaximize x;\nsubject to {\n  x <= 2;\n}\n");
  try {
    t.instance->getVorax();
    FAIL() << "no exception";
  } catch (const QorKalExceptionImpl& e) {
    EXPECT_STREQ(e.getKalMessage().getLocalized(), "Expecting VORAX, found CP.");
  }
  // Generation stops before the MIP solver object is taken for a constraint solver.
  t.instance->generate();
  EXPECT_FALSE(t.handler->ok());
  EXPECT_NE(t.handler->all().find("Expecting VORAX, found CP."), std::string::npos) << t.handler->all();
}

}  // namespace

namespace {

TEST(ModelLifecycle, DataOnlyInstanceWithoutAlgorithm) {
  Instance t(kModel);
  auto* nop = new (&t.env) QorKalNopModelI(&t.env, t.definition.get());
  std::istringstream data("capacity = 9;\n");
  auto* reader = new (&t.env) QorKalDataFileReaderI(&t.env, data, "nop.dat");
  nop->addDataSource(reader);
  EXPECT_FALSE(nop->hasVorax());
  EXPECT_FALSE(nop->hasCP());
  EXPECT_FALSE(nop->hasAlgorithm());
  nop->loadDataOnly();
  EXPECT_TRUE(nop->isLoaded());
  EXPECT_DOUBLE_EQ(nop->getElement("capacity")->asNum(), 9.0);
  EXPECT_THROW(nop->getVorax(), QorKalExceptionImpl);
  delete nop;
  delete reader;
}

}  // namespace
