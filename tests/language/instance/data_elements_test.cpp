// Data elements: external data copied out of one instance and read by another,
// solution values in place of decision variables, unknown names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "instance_fixture.h"
#include "language/arrays/map.h"
#include "language/elements/element_view.h"
#include "language/instance/data_elements.h"
#include "language/instance/run_configuration.h"
#include "modelling/collections/set.h"

using instancetest::Instance;

namespace {

const char* kModel =
    "int n = ...;\n"
    "{string} Shops = ...;\n"
    "float price[Shops] = ...;\n"
    "string title = ...;\n"
    "float half = n / 2;\n"
    "dvar float+ buy[Shops];\n"
    "maximize sum(s in Shops) price[s] * buy[s];\n"
    "subject to {\n"
    "  sum(s in Shops) buy[s] <= n;\n"
    "}\n";

const char* kData = "n = 4;\nShops = {\"a\", \"b\"};\nprice = [2, 3];\ntitle = \"shops\";\n";

std::vector<std::string> NamesOf(const QorKalDataElementsI& elements) {
  std::vector<std::string> names;
  QorKalElementIteratorI* it = elements.makeElementIterator();
  for (; it->ok(); ++*it) names.push_back((**it)->getName());
  delete it;
  return names;
}

TEST(DataElements, ExternalDataIsCopiedAndReadByAnotherInstance) {
  Instance first(kModel);
  first.addData(kData);
  QorKalDataElementsI* elements = first.instance->makeDataElements();
  ASSERT_TRUE(first.handler->ok()) << first.handler->all();
  // Only external data, in the element order; not "half", not the variables.
  std::vector<std::string> names = NamesOf(*elements);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Shops", "n", "price", "title"}));
  EXPECT_EQ(elements->getElement("n")->asInt(), 4);
  EXPECT_STREQ(elements->getElement("title")->asString(), "shops");
  EXPECT_EQ(elements->getElement("Shops")->asSymbolSet()->getSize(), 2);
  EXPECT_TRUE(elements->getElement("price")->isMap());
  EXPECT_TRUE(elements->getElement("price")->isExternalData());
  EXPECT_THROW(elements->getElement("n")->asString(), QorKalExceptionImpl);

  // The same data feed a second instance of the model.
  Instance second(kModel);
  second.instance->addDataSource(elements);
  second.instance->generate();
  ASSERT_TRUE(second.handler->ok()) << second.handler->all();
  ASSERT_TRUE(second.instance->solveAlgorithm()) << second.handler->all();
  EXPECT_DOUBLE_EQ(second.instance->getElement("half")->asNum(), 2.0);
  EXPECT_DOUBLE_EQ(second.instance->getElement("price")->asNumMap()->getTotalSize(), 2);
  delete elements;
}

TEST(DataElements, UnknownNamesAndReplacedElements) {
  QorEnvI env;
  auto* elements = new (&env) QorKalDataElementsI(&env);
  EXPECT_EQ(elements->getElementOrNull("x"), nullptr);
  try {
    elements->getElement("x");
    ADD_FAILURE() << "no error";
  } catch (QorKalException& ex) {
    EXPECT_EQ(std::string(ex.getKalMessage().getLocalized()), "Data element \"x\" unknown.");
  }
  QorKalDataElementI* made = elements->makeElement("x", 3L);
  EXPECT_THROW(elements->setElement(*made), QorKalExceptionImpl);
  elements->addElement(*made);
  elements->addElement(*elements->makeElement("y", 2.5));
  elements->addElementAs("x", *elements->makeElement("z", 7L));  // replaces x, keeps its place
  EXPECT_EQ(NamesOf(*elements), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(elements->getElement("x")->asInt(), 7);
  EXPECT_DOUBLE_EQ(elements->getElement("y")->asNum(), 2.5);
  elements->setElement(*elements->makeElement("y", 4.0));
  EXPECT_DOUBLE_EQ(elements->getElement("y")->asNum(), 4.0);
  // A value without a type is refused.
  QorKalValue untyped = QorKalValue::Long(1);
  EXPECT_THROW(elements->makeElement("u", &untyped), QorKalExceptionImpl);
  delete made;
  delete elements;
}

TEST(DataElements, DecisionVariablesGiveTheirSolution) {
  Instance t(kModel);
  t.addData(kData);
  t.instance->generate();
  ASSERT_TRUE(t.instance->solveAlgorithm()) << t.handler->all();
  auto* elements = new (&t.env) QorKalDataElementsI(&t.env);
  elements->addElement(*t.instance->getElement("buy"));
  QorMapI* buy = elements->getElement("buy")->asNumMap();
  ASSERT_NE(buy, nullptr);
  EXPECT_DOUBLE_EQ(buy->getAtAbsoluteIndex(0L).getNum(), 0.0);
  EXPECT_DOUBLE_EQ(buy->getAtAbsoluteIndex(1L).getNum(), 4.0);
  delete elements;
}

}  // namespace

namespace {

// A configuration over data elements reads them and never its data paths.
TEST(DataElements, RunConfigurationOverElementsIgnoresDataPaths) {
  Instance first(kModel);
  first.addData(kData);
  QorKalDataElementsI* elements = first.instance->makeDataElements();
  ASSERT_TRUE(first.handler->ok()) << first.handler->all();
  auto* configuration = new (&first.env) QorKalRunConfigurationI(*first.definition, *elements);
  configuration->setErrorHandler(*first.handler);
  configuration->setSettings(*first.settings);
  configuration->addDatPath("/no/such/data.dat");
  QorKalModelI* model = configuration->getKalModel();
  ASSERT_EQ(model->getDataSources().size(), 1u);
  EXPECT_EQ(model->getDataSources()[0], elements);
  model->generate();
  EXPECT_TRUE(first.handler->ok()) << first.handler->all();
  configuration->end();
  delete configuration;
}

}  // namespace
