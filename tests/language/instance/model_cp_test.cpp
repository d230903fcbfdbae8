// Model instances on the constraint engine: the kind's checks, its printer
// on the engine, its solution getter, and run configurations that make them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/api/qorsolver.h"
#include "instance_fixture.h"
#include "language/elements/element_view.h"
#include "language/instance/run_configuration.h"
#include "language/instance/solution_getter.h"
#include "language/run/settings.h"
#include "modelling/objects/model.h"

using instancetest::KeepingHandler;

namespace {

const char* kPair =
    "using CP;\n"
    "dvar int x in 0..3;\n"
    "dvar int y in 0..3;\n"
    "maximize x + 2 * y;\n"
    "subject to {\n"
    "  x != y;\n"
    "}\n";

// A model text on one constraint solver, with any number of instances.
class CpInstances {
public:
  explicit CpInstances(const std::string& model) : _modelText(model) {
    handler = new (&env) KeepingHandler(&env);
    settings = new (&env) QorKalSettingsI(&env, *handler);
    settings->incrementRefCount();
    source = std::make_unique<QorKalModelSourceI>(&env, _modelText, "pair.mod");
    definition = std::make_unique<QorKalModelDefinitionI>(*source, *settings);
    cp = QorCP(QorEnv(&env));
    cp.getImpl()->setOut(_solverLog);
  }
  ~CpInstances() {
    definition.reset();
    source.reset();
    cp.end();
  }
  QorKalCpModelI* make() { return new (&env) QorKalCpModelI(&env, definition.get(), cp.getImpl(), settings); }

  QorEnvI env;
  KeepingHandler* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  std::unique_ptr<QorKalModelSourceI> source;
  std::unique_ptr<QorKalModelDefinitionI> definition;
  QorCP cp;

private:
  std::istringstream _modelText;
  std::ostringstream _solverLog;
};

std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const QorKalExceptionImpl& e) {
    return e.getKalMessage().getLocalized();
  }
  return "no exception";
}

TEST(CpModelInstance, KindChecksTheModelsEngine) {
  CpInstances t(kPair);
  QorKalCpModelI* m = t.make();
  EXPECT_TRUE(m->hasCP());
  EXPECT_FALSE(m->hasVorax());
  EXPECT_EQ(m->getCP(), t.cp.getImpl());
  EXPECT_EQ("Expecting VORAX, found CP.", messageOf([&] { m->getVorax(); }));
  delete m;

  // The same kind over a model without "using" is refused when asked for its engine.
  CpInstances mip("dvar int x in 0..3;\nmaximize x;\n");
  QorKalCpModelI* wrong = mip.make();
  EXPECT_EQ("Expecting CP, found VORAX(default).", messageOf([&] { wrong->getCP(); }));
  delete wrong;
}

TEST(CpModelInstance, OnePrinterPerEngine) {
  CpInstances t(kPair);
  const char* property = QorCPPrettyPrinterCallbackI::PROP_CP_PRETTY_PRINTER;
  QorKalCpModelI* first = t.make();
  EXPECT_TRUE(first->hasPrinter());
  EXPECT_TRUE(t.cp.getImpl()->hasProperty(property));
  QorKalCpModelI* second = t.make();
  EXPECT_FALSE(second->hasPrinter());
  delete second;
  EXPECT_TRUE(t.cp.getImpl()->hasProperty(property));  // still the first one's
  delete first;
  EXPECT_FALSE(t.cp.getImpl()->hasProperty(property));
}

// The engine is going away: the instance forgets it and its printer, and
// leaves the engine's own properties alone.
TEST(CpModelInstance, RemovingTheEngineDropsItsPrinter) {
  CpInstances t(kPair);
  QorKalCpModelI* m = t.make();
  QorKalCpModelI* other = t.make();
  other->removeAlgorithm(t.cp.getImpl());  // holds no printer: nothing to drop
  EXPECT_TRUE(m->hasPrinter());
  m->removeAlgorithm(t.cp.getImpl());
  EXPECT_FALSE(m->hasPrinter());
  EXPECT_FALSE(m->hasAlgorithm());
  EXPECT_THROW(m->getCP(), QorKalAssertFailed);
  t.cp.getImpl()->removeProperty(QorCPPrettyPrinterCallbackI::PROP_CP_PRETTY_PRINTER);
  delete m;
  delete other;
}

// ---- run configurations ----

std::string writeModel(const std::string& name, const std::string& text) {
  std::string path = std::string(KAL_BINARY_DIR) + "/" + name;
  std::ofstream(path) << text;
  return path;
}

TEST(RunConfigurationCp, MakesAnEngineInstanceAtNormalLogLevel) {
  std::string model = writeModel("runcfg_cp.mod", kPair);
  QorEnvI env;
  auto* config = new (&env) QorKalRunConfigurationI(&env, model.c_str());
  QorCPI* cp = config->getCP();
  std::ostringstream log;
  cp->setOut(log);
  cp->setParameter(11, 20);  // LogVerbosity: Quiet
  QorKalModelI* instance = config->getKalModel();
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->hasCP());
  EXPECT_EQ(instance->getCP(), cp);
  EXPECT_DOUBLE_EQ(cp->getParameter(11), 22.0);
  EXPECT_EQ("Expecting VORAX, found CP.", messageOf([&] { config->getVorax(); }));
  delete config;
  std::remove(model.c_str());
}

// A generated instance only binds its model to the engine; the first solve
// extracts it through the language's extractor, and the instance then sees
// the solution.
TEST(RunConfigurationCp, GeneratedModelSolvesOnTheEngine) {
  std::string model = writeModel("runcfg_cp_solve.mod", kPair);
  QorEnvI env;
  auto* config = new (&env) QorKalRunConfigurationI(&env, model.c_str());
  QorKalModelI* instance = config->getKalModel();
  QorCPI* cp = config->getCP();
  std::ostringstream log;
  cp->setOut(log);
  instance->generate();
  EXPECT_FALSE(cp->uses(instance->getModel()->getId()));
  QorKalSolutionGetterI* getter = instance->getCurrentSolutionGetter();
  EXPECT_TRUE(QorCP(cp)._solve());
  EXPECT_TRUE(cp->uses(instance->getModel()->getId()));
  ASSERT_TRUE(getter->isSolutionAvailable());
  ASSERT_TRUE(getter->hasObjValue());
  EXPECT_DOUBLE_EQ(getter->getObjValue(), 8.0);  // x = 2, y = 3
  delete config;
  std::remove(model.c_str());
}

TEST(RunConfigurationCp, MipModelsRefuseAnEngine) {
  std::string model = writeModel("runcfg_mip.mod", "dvar float+ a;\nmaximize a;\nsubject to { a <= 1; }\n");
  QorEnvI env;
  auto* config = new (&env) QorKalRunConfigurationI(&env, model.c_str());
  QorKalModelI* instance = config->getKalModel();
  EXPECT_TRUE(instance->hasVorax());
  EXPECT_EQ("Expecting CP, found VORAX(default).", messageOf([&] { config->getCP(); }));
  QorCP given{QorEnv(&env)};
  EXPECT_EQ("Too late to change run configuration.", messageOf([&] { config->setCP(*given.getImpl()); }));
  delete config;
  given.end();
  std::remove(model.c_str());
}

TEST(RunConfigurationCp, OwnershipOfTheEngine) {
  QorEnvI env;
  auto* config = new (&env) QorKalRunConfigurationI(&env);
  EXPECT_THROW(config->setOwnCP(true), QorKalAssertFailed);
  QorCPI* owned = config->getCP();
  EXPECT_EQ(config->getCP(), owned);
  QorCP given{QorEnv(&env)};
  config->setCP(*given.getImpl());  // the owned one is ended
  EXPECT_EQ(config->getCP(), given.getImpl());
  config->end();  // leaves the given engine alone
  EXPECT_NO_THROW(given.getImpl()->getStatus());
  delete config;
  given.end();

  // Taking ownership of a given engine makes end() end it; giving up ownership keeps one alive.
  auto* taking = new (&env) QorKalRunConfigurationI(&env);
  QorCP handed{QorEnv(&env)};
  taking->setCP(*handed.getImpl());
  taking->setOwnCP(true);
  auto* keeping = new (&env) QorKalRunConfigurationI(&env);
  QorCPI* kept = keeping->getCP();
  keeping->setOwnCP(false);
  delete keeping;
  EXPECT_NO_THROW(kept->getStatus());
  QorCP(kept).end();
  delete taking;  // ends the handed engine; a second end would be a double free
}

}  // namespace
