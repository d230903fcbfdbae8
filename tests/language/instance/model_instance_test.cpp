// A model instance over a small LP: load, generate into the MIP solver
// object, solve, read values back and print the solution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "instance_fixture.h"
#include "language/elements/element_table.h"
#include "language/elements/element_view.h"
#include "language/instance/custom_data_handler.h"
#include "language/instance/tables/table_handler.h"
#include "language/instance/solution_getter.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/model.h"

using instancetest::Instance;

namespace {

const char* kModel =
    "float capacity = ...;\n"
    "float profitA = ...;\n"
    "dvar float+ a;\n"
    "dvar float+ b;\n"
    "dvar int+ y in 0..10;\n"
    "maximize profitA * a + 2 * b + y;\n"
    "subject to {\n"
    "  ct: a + b + y <= capacity;\n"
    "  a <= 10;\n"
    "}\n";

const char* kData =
    "capacity = 12;\n"
    "profitA = 3;\n";

std::string Localized(const QorKalExceptionImpl& e) { return e.getKalMessage().getLocalized(); }

TEST(ModelInstance, GeneratesSolvesAndReadsTheSolution) {
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  EXPECT_TRUE(t.instance->isGenerated());
  t.solver->flush(1);
  EXPECT_EQ(t.solver->getVoraxNcols(), 3);
  EXPECT_EQ(t.solver->getVoraxNrows(), 2);

  ASSERT_TRUE(t.instance->solveAlgorithm()) << t.handler->all();
  QorKalSolutionGetterI* getter = t.instance->getCurrentSolutionGetter();
  ASSERT_TRUE(getter->isSolutionAvailable());
  ASSERT_TRUE(getter->hasObjValue());
  EXPECT_DOUBLE_EQ(getter->getObjValue(), 34.0);

  QorKalElementTableElementI* capacity = t.instance->getElement("capacity");
  EXPECT_DOUBLE_EQ(capacity->asNum(), 12.0);
  EXPECT_EQ(t.instance->getElement("capacity"), capacity);  // cached
  t.instance->clearElementCache("capacity");
  EXPECT_DOUBLE_EQ(t.instance->getElement("capacity")->asNum(), 12.0);

  QorKalElementTableElementI* y = t.instance->getElement("y");
  ASSERT_TRUE(y->isDecisionVariable());
  auto* yVar = static_cast<QorNumVarI*>(y->getInternalValue().getPointer());
  EXPECT_EQ(getter->getIntValue(yVar), 0);
  EXPECT_FALSE(getter->isIntermediateSolution());
  t.instance->checkSolutionAvailable();
}

TEST(ModelInstance, PrintsTheSolutionAndTheResultsText) {
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  ASSERT_TRUE(t.instance->solveAlgorithm()) << t.handler->all();
  std::ostringstream out;
  t.instance->printSolution(out, nullptr);
  std::string text = out.str();
  EXPECT_EQ(text.rfind("// solution (", 0), 0u) << text;
  EXPECT_NE(text.find(" with objective 34\n"), std::string::npos) << text;
  EXPECT_NE(text.find("// Quality "), std::string::npos) << text;
  EXPECT_NE(text.find("\n\na = 10;\nb = 2;\ny = 0;\n"), std::string::npos) << text;
  // The header comes before the title.
  std::ostringstream withHeader;
  t.instance->printSolution(withHeader, "shop run");
  std::string headed = withHeader.str();
  EXPECT_EQ(headed.rfind("// Generated on ", 0), 0u) << headed;
  EXPECT_NE(headed.find("\n// shop run\n// solution ("), std::string::npos) << headed;
  EXPECT_EQ(text.find("capacity"), std::string::npos) << "data are not part of the solution";

  std::ostringstream results;
  t.instance->exportResultsInText(results);
  EXPECT_EQ(results.str(), text + "\n");
}

TEST(ModelInstance, ZeroSolutionPrintsEveryVariableAtZero) {
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  t.instance->setZeroSolutionGetter();
  std::ostringstream out;
  t.instance->printSolution(out, nullptr);
  EXPECT_EQ(out.str(), "// Zero solution\na = 0;\nb = 0;\ny = 0;\n");
}

TEST(ModelInstance, NoSolutionBeforeSolving) {
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  std::ostringstream out;
  try {
    t.instance->printSolution(out, "header");
    FAIL() << "no exception";
  } catch (const NoSolutionAvailable& e) {
    EXPECT_EQ(Localized(e), "No solution available, cannot process.");
  }
  EXPECT_EQ(out.str(), "");
  // The solution is checked before the file is opened.
  EXPECT_THROW(t.instance->saveResultsInText("/nonexistent-dir/results.txt"), NoSolutionAvailable);
}

TEST(ModelInstance, SavesTheResultsTextToAFile) {
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  ASSERT_TRUE(t.instance->solveAlgorithm());
  std::string path = std::string(::testing::TempDir()) + "instance_results.txt";
  QorKalModel(t.instance).saveResultsInText(path.c_str());
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_NE(content.str().find("a = 10;"), std::string::npos) << content.str();
  std::remove(path.c_str());
}

TEST(ModelInstance, SecondGenerateOnlyWarns) {
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  t.solver->flush(1);
  int rows = t.solver->getVoraxNrows();
  t.instance->generate();
  t.solver->flush(1);
  EXPECT_EQ(t.solver->getVoraxNrows(), rows);
  EXPECT_EQ(t.handler->count("INTERFACE_009-MODEL_NOP_GENERATE"), 1) << t.handler->all();
  EXPECT_TRUE(t.handler->ok());
}

TEST(ModelInstance, LoadIsDoneOnceAndRefusedAfterAFailure) {
  Instance good(kModel);
  good.addData(kData);
  QorModelI* model = good.instance->getModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(good.instance->getModel(), model);
  EXPECT_TRUE(good.instance->isLoaded());
  ASSERT_NE(good.instance->getObjective(), nullptr);

  Instance bad(kModel);
  bad.addData("capacity = 12;\nprofitA = [3, 2];\n", "bad.dat");
  // A data fault stops the load as an unhandled error once it has been reported.
  EXPECT_THROW(bad.instance->load(0), QorKalUnhandledError);
  EXPECT_EQ(bad.handler->reports.size(), 1u) << bad.handler->all();
  EXPECT_FALSE(bad.instance->isLoaded());
  EXPECT_THROW(bad.instance->load(0), QorKalModelI::CannotLoad);
  EXPECT_THROW(bad.instance->generate(), QorKalModelI::CannotLoad);
}

TEST(ModelInstance, DataFaultsAreReportedWithTheirLocation) {
  Instance t(kModel);
  t.addData("profitA = 3;\n\ncapacity = \"twelve\";\n", "faulty.dat");
  EXPECT_THROW(t.instance->generate(), QorKalUnhandledError);
  EXPECT_FALSE(t.handler->ok());
  ASSERT_FALSE(t.handler->reports.empty());
  const instancetest::Report& r = t.handler->reports.front();
  EXPECT_EQ(r.severity, "error") << t.handler->all();
  EXPECT_EQ(r.file, "faulty.dat") << t.handler->all();
  EXPECT_EQ(r.line, 3) << t.handler->all();
  EXPECT_FALSE(t.instance->isLoaded());
  EXPECT_THROW(t.instance->generate(), QorKalModelI::CannotLoad);
}

TEST(ModelInstance, MissingDataIsReported) {
  Instance t(kModel);
  t.instance->generate();
  EXPECT_FALSE(t.handler->ok());
  EXPECT_FALSE(t.handler->reports.empty());
}

TEST(ModelInstance, DataSourcesAreKeptInOrderWithoutDuplicates) {
  Instance t(kModel);
  QorKalDataFileReaderI* first = t.addData("capacity = 12;\n", "first.dat");
  QorKalDataFileReaderI* second = t.addData("profitA = 3;\n", "second.dat");
  t.instance->addDataSource(first);
  ASSERT_EQ(t.instance->getDataSources().size(), 2u);
  EXPECT_EQ(t.instance->getDataSources()[0], first);
  EXPECT_EQ(t.instance->getDataSources()[1], second);
  EXPECT_EQ(t.handler->count("INTERFACE_061-MODEL_DUPLICATE_DATA_SOURCE"), 1);
  EXPECT_NE(t.handler->all().find("Ignoring duplicate data source \"first.dat\"."), std::string::npos)
      << t.handler->all();
  // Both sources feed the model.
  t.instance->generate();
  EXPECT_TRUE(t.handler->ok()) << t.handler->all();
  ASSERT_TRUE(t.instance->solveAlgorithm());
  EXPECT_DOUBLE_EQ(t.instance->getCurrentSolutionGetter()->getObjValue(), 34.0);
}

TEST(ModelInstance, ZeroDataSourceReplacesTheList) {
  Instance t(kModel);
  t.addData(kData);
  t.addData("capacity = 3;\n", "more.dat");
  t.instance->setZeroDataSource();
  ASSERT_EQ(t.instance->getDataSources().size(), 1u);
  QorKalDataSourceI* zero = t.instance->getDataSources()[0];
  EXPECT_STREQ(zero->getDataSourceName(), "ZeroDataSource");
  t.instance->setZeroDataSource();
  ASSERT_EQ(t.instance->getDataSources().size(), 1u);
  EXPECT_EQ(t.instance->getDataSources()[0], zero);
}

TEST(ModelInstance, NameAndTextIdentity) {
  Instance t(kModel, "shop.mod");
  std::string identity = t.instance->toString();
  EXPECT_EQ(identity.rfind(std::string(t.instance->getName()) + "-0x", 0), 0u) << identity;
  EXPECT_STREQ(t.instance->getSourceName(), "shop.mod");
  t.instance->setName("run1");
  EXPECT_STREQ(t.instance->getName(), "run1");
  EXPECT_EQ(std::string(t.instance->toString()).rfind("run1-0x", 0), 0u);
}

TEST(ModelInstance, BuiltinTableHandlersAreRegisteredAtLoad) {
  unsetenv("QOR_TABLE_HANDLERS");
  Instance t(kModel);
  t.addData(kData);
  t.instance->load(0);
  std::vector<const char*> names;
  t.instance->getCustomDataHandlerIds(names);
  EXPECT_EQ(names.size(), 2u);
  EXPECT_TRUE(t.instance->hasCustomDataHandler("CSV"));
  EXPECT_TRUE(t.instance->hasCustomDataHandler("JDBC"));
  EXPECT_FALSE(t.instance->hasCustomDataHandler("csv"));
  EXPECT_FALSE(t.instance->hasCustomDataHandler("../etc/x"));
  EXPECT_FALSE(t.instance->hasCustomDataHandler("NoSuchSheet"));
  try {
    t.instance->getCustomDataHandler("CSV")->handleConnection("db", "no-such-file.csv", "");
    FAIL() << "no exception";
  } catch (const QorWrongUsage& e) {
    EXPECT_EQ(std::string(e.getMessage()).rfind("failed to read no-such-file.csv: While trying to open file ", 0), 0u)
        << e.getMessage();
  }
  try {
    t.instance->getCustomDataHandler("Sheet");
    FAIL() << "no exception";
  } catch (const QorKalExceptionImpl& e) {
    EXPECT_EQ(Localized(e), "No custom data handler registered for \"Sheet\".");
  }
}

TEST(ModelInstance, TableHandlerVariable) {
  struct Case {
    const char* value;
    bool csv, jdbc;
  } cases[] = {{"off", false, false}, {"CSV=off", false, true}, {"", true, true}, {"JDBC=off;CSV=off", false, false}};
  for (const Case& c : cases) {
    setenv("QOR_TABLE_HANDLERS", c.value, 1);
    Instance t(kModel);
    t.addData(kData);
    t.instance->load(0);
    EXPECT_EQ(t.instance->hasCustomDataHandler("CSV"), c.csv) << c.value;
    EXPECT_EQ(t.instance->hasCustomDataHandler("JDBC"), c.jdbc) << c.value;
  }
  setenv("QOR_TABLE_HANDLERS", "Tab=nosuchlibrary", 1);
  {
    Instance t(kModel);
    t.addData(kData);
    try {
      t.instance->load(0);
      FAIL() << "no exception";
    } catch (const QorException& e) {
      EXPECT_EQ(std::string(e.getMessage()).rfind("Failed to load libnosuchlibrary.so: ", 0), 0u) << e.getMessage();
    }
  }
  unsetenv("QOR_TABLE_HANDLERS");
}

TEST(ModelInstance, CustomHandlerRegistry) {
  Instance t(kModel);
  auto* a = new (&t.env) QorKalTableDataHandlerI(&t.env, t.instance, nullptr);
  auto* b = new (&t.env) QorKalTableDataHandlerI(&t.env, t.instance, nullptr);
  t.instance->registerCustomDataHandler("Sheet", a);
  t.instance->registerCustomDataHandler("sheet", b);
  EXPECT_STREQ(a->getName(), "Sheet");
  EXPECT_EQ(t.instance->getCustomDataHandler("sheet"), b);
  try {
    t.instance->registerCustomDataHandler("Sheet", b);
    FAIL() << "no exception";
  } catch (const QorKalExceptionImpl& e) {
    EXPECT_EQ(Localized(e), "Custom data handler already registered for \"Sheet\".");
  }
  t.instance->unregisterCustomDataHandler("Sheet");
  EXPECT_EQ(a->getName(), nullptr);
  EXPECT_THROW(t.instance->unregisterCustomDataHandler("Sheet"), QorKalExceptionImpl);
  t.instance->unregisterCustomDataHandler("sheet");
  delete a;
  delete b;
}

TEST(ModelInstance, AlgorithmKindQuestions) {
  Instance t(kModel);
  EXPECT_TRUE(t.instance->hasVorax());
  EXPECT_FALSE(t.instance->hasCP());
  EXPECT_EQ(t.instance->getVorax(), t.solver);
  try {
    t.instance->getCP();
    FAIL() << "no exception";
  } catch (const QorKalExceptionImpl& e) {
    EXPECT_EQ(Localized(e), "Expecting CP, found VORAX(default).");
  }
  QorKalModel empty;
  EXPECT_ANY_THROW(empty.getCP());
}

TEST(ModelInstance, PoolSolutionSelection) {
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  ASSERT_TRUE(t.instance->solveAlgorithm());
  EXPECT_TRUE(t.instance->setPoolSolution(-1));
  EXPECT_FALSE(t.instance->setPoolSolution(1000));
}

}  // namespace

namespace {

TEST(ModelInstanceElements, UnknownNamesAndIteratorsBeforeLoad) {
  Instance t(kModel);
  t.addData(kData);
  EXPECT_EQ(t.instance->makeElementIterator(1), nullptr);
  EXPECT_EQ(t.instance->getElementNamesInPostProcessing(), nullptr);
  try {
    t.instance->getElement("nosuch");
    FAIL() << "no exception";
  } catch (const QorKalExceptionImpl& e) {
    EXPECT_EQ(Localized(e), "Element \"nosuch\" not defined.");
  }
  EXPECT_TRUE(t.instance->hasElement("capacity"));
  EXPECT_FALSE(t.instance->hasElement("nosuch"));
  QorKalElementTableIterator* it = t.instance->makeElementIterator(1);
  ASSERT_NE(it, nullptr);
  std::string names;
  for (; it->ok(); ++*it) names += std::string((**it)->getName()) + " ";
  delete it;
  EXPECT_EQ(names, "capacity profitA a b y ");
}

TEST(ModelInstanceElements, StatusGetterWrapsTheCurrentOne) {
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  ASSERT_TRUE(t.instance->solveAlgorithm());
  t.instance->setStatusSolutionGetter(1, -1);
  std::ostringstream title;
  t.instance->getCurrentSolutionGetter()->printSolutionTitle(title, 0);
  EXPECT_EQ(title.str(), "status solution with objective 34");
  t.instance->setStatusSolutionGetter(0, -1);
  EXPECT_THROW(t.instance->checkSolutionAvailable(), NoSolutionAvailable);
  t.instance->resetSolutionGetter();
  t.instance->checkSolutionAvailable();
}

TEST(ModelInstanceElements, UnresolvablePaths) {
  Instance t(kModel);
  try {
    t.instance->resolveStream("no/such/file.dat");
    FAIL() << "no exception";
  } catch (const QorException& e) {
    // The resolver names the missing file itself.
    EXPECT_STREQ(e.getMessage(), "File \"no/such/file.dat\" not found.");
  }
}

}  // namespace

namespace {

// Clearing the whole element cache also drops the table handlers until the
// next load, which makes the clearing visible from outside.
TEST(ModelInstanceElements, ModelChangesAfterGenerationClearTheElementCache) {
  unsetenv("QOR_TABLE_HANDLERS");
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  ASSERT_TRUE(t.instance->hasCustomDataHandler("CSV"));
  auto* a = static_cast<QorNumVarI*>(t.instance->getElement("a")->getInternalValue().getPointer());
  a->setUB(5);
  EXPECT_FALSE(t.instance->hasCustomDataHandler("CSV"));
  ASSERT_TRUE(t.instance->solveAlgorithm());
  EXPECT_DOUBLE_EQ(t.instance->getCurrentSolutionGetter()->getObjValue(), 3 * 5 + 2 * 7.0);
}

}  // namespace

namespace {

// Garbled handler lists give a load error or no handler, never a crash.
TEST(ModelInstanceElements, GarbledTableHandlerListsAreRefusedCleanly) {
  const char* values[] = {";;;", "=", "%", "a=%", "==;;x", "%;=off", "CSV", "JDBC=;CSV=", ";=;=;", "x=y=z"};
  unsigned seed = 7;
  std::vector<std::string> lists(values, values + sizeof values / sizeof *values);
  for (int i = 0; i < 20; ++i) {
    std::string text;
    for (int k = 0; k < 8; ++k) {
      seed = seed * 1103515245u + 12345u;
      text += ";=%aCSVoff"[(seed >> 16) % 10];
    }
    lists.push_back(text);
  }
  for (const std::string& list : lists) {
    setenv("QOR_TABLE_HANDLERS", list.c_str(), 1);
    Instance t(kModel);
    t.addData(kData);
    try {
      t.instance->load(0);
    } catch (const QorException&) {
      EXPECT_FALSE(t.instance->isLoaded()) << list;
    }
  }
  unsetenv("QOR_TABLE_HANDLERS");
}

}  // namespace

namespace {

TEST(ModelInstanceElements, ZeroDataSourceLoadsEveryExternalElementAsZero) {
  Instance t("int n = ...;\nfloat c = ...;\nrange R = 1..n;\nfloat w[R] = ...;\ndvar float+ a;\n"
             "maximize a;\nsubject to {\n  a <= c + 1;\n}\n");
  t.instance->setZeroDataSource();
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  EXPECT_DOUBLE_EQ(t.instance->getElement("c")->asNum(), 0.0);
  EXPECT_EQ(t.instance->getElement("n")->asInt(), 0);
  ASSERT_TRUE(t.instance->solveAlgorithm());
  EXPECT_DOUBLE_EQ(t.instance->getCurrentSolutionGetter()->getObjValue(), 1.0);
}

}  // namespace
