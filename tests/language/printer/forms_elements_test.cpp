// Declaration-like lines of loaded elements: scalar values, collections,
// arrays with their dimensions and the data comments at the end of a line.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/map.h"
#include "language/elements/element_table.h"
#include "language/elements/element_view.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/printer/forms_elements.h"
#include "language/printer/printer.h"
#include "language/run/settings.h"
#include "language/types/type.h"
#include "language/types/value.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

namespace {

class ValueInit : public QorKalInitializer {
 public:
  ValueInit(QorEnvI* env, const QorKalType& type, std::function<QorKalValue()> f)
      : QorKalInitializer(env, type), _f(std::move(f)) {}
  void doInitialize(QorKalValue& value) override { value = _f(); }

 private:
  std::function<QorKalValue()> _f;
};

class FormsElementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handler = new (e()) QorKalDefaultErrorHandlerI(e(), log);
    settings = new (e()) QorKalSettingsI(e(), *handler);
    table = new (e()) QorKalElementTable(*handler, *settings);
  }
  void TearDown() override {
    table->endElements();
    delete table;
    for (QorMapI* m : maps) delete m;
    for (QorDataCollectionI* c : collections) delete c;
    delete settings;
    delete handler;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  void declare(const char* name, const QorKalType& type, QorKalValue value, bool internal = false,
               bool post = false) {
    table->resolve(name, new ValueInit(e(), type, [value] { return value; }), internal, post);
  }
  std::string line(const char* name) {
    table->getValue(name);
    QorKalElementTableElementI* element = table->makeElement(name, nullptr);
    QorKalPrinterI printer(e());
    std::ostringstream os;
    printer.setStream(&os);
    try {
      QorKalPrintElement(printer, *element);
    } catch (...) {
      printer.setStream(nullptr);
      delete element;
      throw;
    }
    printer.setStream(nullptr);
    delete element;
    return os.str();
  }

  QorEnv env;
  std::ostringstream log;
  QorKalDefaultErrorHandlerI* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  QorKalElementTable* table = nullptr;
  std::vector<QorMapI*> maps;
  std::vector<QorDataCollectionI*> collections;
};

TEST_F(FormsElementsTest, ScalarsAndRanges) {
  declare("n", QorKalType::INT, QorKalValue::Long(5));
  declare("neg", QorKalType::INT, QorKalValue::Long(-2));
  declare("f", QorKalType::FLOAT, QorKalValue::Double(2.5));
  declare("s", QorKalType::STRING, QorKalValue::String("abc"));
  auto* r = new (e()) QorIntRangeI(e(), 1, 10);
  auto* fr = new (e()) QorNumRangeI(e(), 0.5, 4.0);
  collections.push_back(r);
  collections.push_back(fr);
  declare("r", QorKalType::RANGE_INT, QorKalValue::Pointer(r));
  declare("fr", QorKalType::RANGE_FLOAT, QorKalValue::Pointer(fr));
  declare("x", QorKalType::DVAR_INT, QorKalValue::Pointer(nullptr));
  declare("y", QorKalType::DVAR_FLOAT, QorKalValue::Pointer(nullptr));
  declare("de", QorKalType::DEXPR_FLOAT, QorKalValue::Pointer(nullptr), true);
  declare("c", QorKalType::CONSTRAINT, QorKalValue::Pointer(nullptr));
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"n", "int n5;\n"},
      {"neg", "int neg(-2);\n"},
      {"f", "float f2.5;\n"},
      {"s", "string s\"abc\";\n"},
      {"r", "range r = 1..10;\n"},
      {"fr", "range float fr = 0.5..4;\n"},
      {"x", "dvar int x;\n"},
      {"y", "dvar float y;\n"},
      {"de", "dexpr float de; /* internal data */\n"},
      {"c", "constraint c;\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(line(c.name), c.text) << c.name;
}

TEST_F(FormsElementsTest, SetsGiveTheirSizeWithoutSemicolon) {
  auto* s = new (e()) QorIntSetI(e());
  for (long v : {4, 5, 6}) s->add(v);
  auto* w = new (e()) QorNumSetI(e());
  auto* names = new (e()) QorAnySetI(e());
  names->add(e()->makeSymbol("a"));
  collections.push_back(s);
  collections.push_back(w);
  collections.push_back(names);
  declare("S", QorKalType::INT_SET, QorKalValue::Pointer(s));
  declare("W", QorKalType::FLOAT_SET, QorKalValue::Pointer(w));
  declare("N", QorKalType::STRING_SET, QorKalValue::Pointer(names));
  EXPECT_EQ(line("S"), "{int} S; /* #3 items */\n");
  EXPECT_EQ(line("W"), "{float} W; /* #0 items */\n");
  EXPECT_EQ(line("N"), "{string} N; /* #1 items */\n");
}

TEST_F(FormsElementsTest, ArraysWriteTheirDimensions) {
  auto* days = new (e()) QorIntRangeI(e(), 1, 7);
  days->setName("Days");
  collections.push_back(days);
  QorKalArrayType dvarFloats(e(), &QorKalType::DVAR_FLOAT, &QorKalType::RANGE_INT);
  dvarFloats.init();
  QorKalArrayType dvarInts(e(), &QorKalType::DVAR_INT, &QorKalType::RANGE_INT);
  dvarInts.init();
  QorKalArrayType strings(e(), &QorKalType::STRING, &QorKalType::RANGE_INT);
  strings.init();
  auto map = [&] {
    auto* m = new (e()) QorMapI(e(), 1, days, 8L);
    maps.push_back(m);
    return QorKalValue::Pointer(m);
  };
  declare("x", dvarFloats, map());
  declare("k", dvarInts, map());
  declare("cost", QorKalType::FLOAT_ARRAY, map());
  declare("count", QorKalType::INT_ARRAY, map());
  declare("label", strings, map());
  declare("total", dvarFloats, map(), true);
  QorKalArrayType stringSets(e(), &QorKalType::STRING_SET, &QorKalType::RANGE_INT);
  stringSets.init();
  QorKalArrayType intSets(e(), &QorKalType::INT_SET, &QorKalType::RANGE_INT);
  intSets.init();
  declare("names", stringSets, map());
  declare("groups", intSets, map());
  declare("limits", QorKalType::CONSTRAINT_ARRAY, map());
  EXPECT_EQ(line("x"), "dvar x[Days];\n");
  EXPECT_EQ(line("k"), "dvar int k[Days];\n");
  EXPECT_EQ(line("cost"), "float cost[Days];\n");
  EXPECT_EQ(line("count"), "int count[Days];\n");
  EXPECT_EQ(line("label"), "string label[Days];\n");
  EXPECT_EQ(line("total"), "dexpr total[Days]; /* internal data */\n");
  EXPECT_EQ(line("names"), "{string} names[Days];\n");
  EXPECT_EQ(line("groups"), "{int} groups[Days];\n");
  EXPECT_EQ(line("limits"), "constraint limits[Days];\n");
  table->endElements();  // while the local array types still live
}

TEST_F(FormsElementsTest, DataCommentsEndTheLine) {
  table->unresolvedExternal("d", new ValueInit(e(), QorKalType::INT, [] { return QorKalValue::Long(0); }));
  QorKalValue three = QorKalValue::Long(3);
  three.setType(&QorKalType::INT);
  table->resolveExternal("d", three);
  declare("p", QorKalType::INT, QorKalValue::Long(1), true, true);
  EXPECT_EQ(line("d"), "int d3; /* external data */\n");
  EXPECT_EQ(line("p"), "int p1; /* internal data */ /* post processing */\n");
}

TEST_F(FormsElementsTest, TuplesSchemasAndKindsWithoutForm) {
  auto* tuple = new QorKalTupleType(e());
  tuple->addComponent(QorKalType::STRING, "from", 1);
  tuple->addComponent(QorKalType::FLOAT, "cap", 0);
  tuple->addComponent(QorKalType::INT_SET, "days", 0);
  tuple->close();
  QorKalSchemaType schema(tuple);
  QorKalNamedType arc(e(), schema, "Arc");
  tuple->setSchemaType(&arc);
  declare("Arc", arc, QorKalValue::Pointer(nullptr));
  EXPECT_EQ(line("Arc"), "tuple Arc { key string from; float cap; {int} days; }\n");
  declare("t", *tuple, QorKalValue::Pointer(nullptr));
  try {
    line("t");
    ADD_FAILURE() << "no exception";
  } catch (QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "ASSERT FAILED: Using empty QorTuple handle");
  }
  declare("tpl", QorKalType::TEMPLATE, QorKalValue::Pointer(nullptr));
  EXPECT_THROW(line("tpl"), QorKalInternal);
  table->endElements();  // while the local types still live
}

}  // namespace
