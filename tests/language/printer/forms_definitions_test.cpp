// Declaration lines of element definitions: types, names of anonymous ranges,
// references of tuple columns and the block comments after a declaration.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/printer/forms_elements.h"
#include "language/printer/printer.h"
#include "language/types/element_definition.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

namespace {

using T = QorKalType;
using K = QorKalElementDefinitionType;

class FormsDefinitionsTest : public ::testing::Test {
 protected:
  template <class D, class... A>
  D* make(A&&... args) {
    auto* d = new D(&env, std::forward<A>(args)...);
    owned.emplace_back(d);
    return d;
  }
  QorKalSimpleDefinitionI* simple(const char* name, int kind, long dvar = 0) {
    return make<QorKalSimpleDefinitionI>(name, kind, dvar, nullptr, 0L, 0L);
  }
  std::string shown(const QorKalElementDefinitionI& d) {
    return written([&](QorKalPrinterI& p) { QorKalPrintElementDefinition(p, d); });
  }
  template <class F>
  std::string written(F f) {
    QorKalPrinterI printer(&env);
    std::ostringstream os;
    printer.setStream(&os);
    try {
      f(printer);
    } catch (...) {
      printer.setStream(nullptr);
      throw;
    }
    printer.setStream(nullptr);
    return os.str();
  }
  QorEnvI env;
  std::vector<std::unique_ptr<QorKalElementDefinitionI>> owned;
};

TEST_F(FormsDefinitionsTest, SimpleDefinitionsAndTypes) {
  struct Case {
    QorKalElementDefinitionI* definition;
    const char* text;
  } cases[] = {
      {simple("n", K::INT), "int n;\n"},
      {simple("x", K::FLOAT, 1), "dvar float x;\n"},
      {simple("b", K::BOOLEAN, 1), "dvar boolean b;\n"},
      {simple("s", K::STRING), "string s;\n"},
      {simple("iv", K::INTERVAL, 1), "dvar interval iv;\n"},
      {simple(nullptr, K::INT), "int ?;\n"},
      {make<QorKalDecisionExprDefinitionI>("e", K::FLOAT, nullptr, 0L), "dexpr float e;\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(*c.definition), c.text);
  EXPECT_THROW(shown(*simple("bad", K::UNKNOWN)), QorKalInternal);
  EXPECT_THROW(shown(*simple("bad", K::END)), QorKalInternal);
}

TEST_F(FormsDefinitionsTest, RangesAndTheirNames) {
  QorKalSimpleDefinitionI* n = simple("n", K::INT);
  QorKalSimpleDefinitionI* item = simple(nullptr, K::INT);
  QorKalSimpleDefinitionI* floats = simple(nullptr, K::FLOAT);
  auto* anonymous = make<QorKalRangeDefinitionI>(nullptr, nullptr, 0L, item);
  anonymous->setSimpleRange("1", nullptr, nullptr, n);
  EXPECT_EQ(written([&](QorKalPrinterI& p) { QorKalPrintElementDefinitionName(p, *anonymous); }), "1..n");
  EXPECT_EQ(shown(*anonymous), "range 1..n; /* simple range */\n");
  auto* half = make<QorKalRangeDefinitionI>(nullptr, nullptr, 0L, item);
  half->setSimpleRange(nullptr, nullptr, "10", nullptr);
  EXPECT_EQ(written([&](QorKalPrinterI& p) { QorKalPrintElementDefinitionName(p, *half); }), "?..10");
  auto* plain = make<QorKalRangeDefinitionI>(nullptr, nullptr, 0L, item);
  EXPECT_EQ(written([&](QorKalPrinterI& p) { QorKalPrintElementDefinitionName(p, *plain); }), "?");
  EXPECT_EQ(shown(*make<QorKalRangeDefinitionI>("F", nullptr, 0L, floats)), "range float F;\n");
}

TEST_F(FormsDefinitionsTest, SetsAndArrays) {
  QorKalSimpleDefinitionI* ints = simple(nullptr, K::INT);
  QorKalSimpleDefinitionI* strings = simple(nullptr, K::STRING);
  auto* sorted = make<QorKalSetDefinitionI>("S", nullptr, 0L, 0L, ints, 1);
  EXPECT_EQ(shown(*sorted), "sorted {int} S;\n");
  EXPECT_EQ(shown(*make<QorKalSetDefinitionI>("R", nullptr, 0L, 0L, strings, 2)), "reversed {string} R;\n");
  EXPECT_EQ(shown(*make<QorKalSetDefinitionI>("O", nullptr, 0L, 0L, ints, 0)), "ordered {int} O;\n");
  EXPECT_EQ(shown(*make<QorKalSetDefinitionI>("P", nullptr, 0L, 0L, ints, 7)), "{int} P;\n");
  // A set of sets writes the inner set's type.
  auto* inner = make<QorKalSetDefinitionI>(nullptr, nullptr, 0L, 0L, ints, 1);
  EXPECT_EQ(shown(*make<QorKalSetDefinitionI>("SS", nullptr, 0L, 0L, inner, 7)), "{sorted {int}} SS;\n");

  QorKalSimpleDefinitionI* n = simple("n", K::INT);
  auto* range = make<QorKalRangeDefinitionI>(nullptr, nullptr, 0L, ints);
  range->setSimpleRange("1", nullptr, nullptr, n);
  QorKalSimpleDefinitionI* floats = simple(nullptr, K::FLOAT);
  auto* cost = make<QorKalArrayDefinitionI>("cost", nullptr, 0L, 0L, QorKalDefinitionList{sorted, range}, floats, 0L);
  EXPECT_EQ(shown(*cost), "float cost[S][1..n];\n");

  auto* body = make<QorKalDecisionExprDefinitionI>(nullptr, K::FLOAT, nullptr, 0L);
  body->setUsedInObjective();
  auto* e = make<QorKalArrayDefinitionI>("e", nullptr, 0L, 0L, QorKalDefinitionList{sorted}, body, 0L);
  EXPECT_EQ(shown(*e), "dexpr float e[S]; /* used in objective */\n");
  QorKalSimpleDefinitionI* x = simple(nullptr, K::INT, 1);
  EXPECT_EQ(shown(*make<QorKalArrayDefinitionI>("x", nullptr, 0L, 0L, QorKalDefinitionList{sorted}, x, 0L)),
            "dvar int x[S];\n");
}

TEST_F(FormsDefinitionsTest, DecisionExpressionComments) {
  QorKalSimpleDefinitionI* ints = simple("int", K::INT);
  auto* S = make<QorKalSetDefinitionI>("S", nullptr, 0L, 0L, simple(nullptr, K::INT), 7);
  auto* other = make<QorKalDecisionExprDefinitionI>("a", K::FLOAT, nullptr, 0L);
  auto* more = make<QorKalDecisionExprDefinitionI>("b", K::INT, nullptr, 0L);
  auto* e = make<QorKalDecisionExprDefinitionI>("total", K::FLOAT, nullptr, 0L);
  e->setNotLinear();
  e->setUsedInObjective();
  e->setSimpleGoal("cost", true);
  e->setExpandIndexInfo({"i", "j"}, {ints, ints}, {S, nullptr});
  e->setUsed({other, more});
  EXPECT_EQ(shown(*e),
            "dexpr float total; /* not linear */ /* used in objective */ /* simple goal minimize cost */"
            " /* expand indices: i:int in S, j:int */ /* used dexpr: a, b */\n");
  auto* g = make<QorKalDecisionExprDefinitionI>("g", K::FLOAT, nullptr, 0L);
  g->setSimpleGoal(nullptr, false);
  EXPECT_EQ(shown(*g), "dexpr float g; /* simple goal maximize  */\n");
  auto* broken = make<QorKalDecisionExprDefinitionI>("h", K::FLOAT, nullptr, 0L);
  broken->setExpandIndexInfo({"i"}, {nullptr}, {nullptr});
  try {
    shown(*broken);
    ADD_FAILURE() << "no exception";
  } catch (QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "no expand index type available");
  }
}

TEST_F(FormsDefinitionsTest, ConstraintComments) {
  QorKalSimpleDefinitionI* ints = simple(nullptr, K::INT);
  QorKalSimpleDefinitionI* strings = simple(nullptr, K::STRING);
  auto* S = make<QorKalSetDefinitionI>("S", nullptr, 0L, 0L, ints, 7);
  auto* c = make<QorKalConstraintDefinitionI>("c", nullptr);
  EXPECT_EQ(shown(*c), "constraint c;\n");
  struct Case {
    int form;
    const char* text;
  } forms[] = {{1, "constraint c; /* has mid and bounds */ \n"},
               {2, "constraint c; /* has bounds */ \n"},
               {3, "constraint c; /* is forall */ \n"},
               {4, "constraint c;\n"}};
  for (const Case& f : forms) {
    c->setForm(f.form);
    EXPECT_EQ(shown(*c), f.text);
  }
  c->setForm(3);
  c->setIndexInfo({"i", "s"}, {ints, strings}, {S, nullptr});
  EXPECT_EQ(shown(*c), "constraint c; /* is forall */  /* active indices: i:int in S, s:string */\n");
  auto* broken = make<QorKalConstraintDefinitionI>("d", nullptr);
  broken->setIndexInfo({"i"}, {nullptr}, {nullptr});
  try {
    shown(*broken);
    ADD_FAILURE() << "no exception";
  } catch (QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "no index type available");
  }
}

TEST_F(FormsDefinitionsTest, TupleSchemasAndReferences) {
  QorKalElementDefinitionTable table(&env);
  auto* tuple = new QorKalTupleType(&env);
  tuple->addComponent(T::STRING, "from", 0);
  tuple->addComponent(T::FLOAT, "cap", 0);
  tuple->close();
  auto* schema = new QorKalSchemaType(tuple);
  table.adoptType(schema);
  QorKalNamedType named(&env, *schema, "Arc");
  const QorKalTupleSchemaDefinitionI* arc = table.addElementDefinition(named, nullptr, 0, 0)->asTupleSchema();
  ASSERT_EQ(arc->getComponents().size(), 2u);
  EXPECT_EQ(shown(*arc), "tuple Arc {\n  string from;\n  float cap;\n}\n");

  auto* item = make<QorKalTupleDefinitionI>(nullptr, nullptr, 0L, 0L, arc);
  EXPECT_EQ(written([&](QorKalPrinterI& p) { QorKalPrintElementDefinitionType(p, *item); }), "Arc");
  auto* cities = make<QorKalSetDefinitionI>("Cities", nullptr, 0L, 0L, simple(nullptr, K::STRING), 7);
  auto* arcs = make<QorKalSetDefinitionI>("Arcs", nullptr, 0L, 0L, item, 7);
  EXPECT_EQ(shown(*arcs), "{Arc} Arcs;\n");
  arcs->addReference("from", cities);
  EXPECT_EQ(shown(*arcs), "{Arc} Arcs with from in Cities;\n");
  auto* flow = make<QorKalArrayDefinitionI>("flow", nullptr, 0L, 0L, QorKalDefinitionList{cities}, item, 0L);
  flow->addReference("from", cities);
  EXPECT_EQ(shown(*flow), "Arc flow[Cities] with from in Cities;\n");
  auto* orphan = make<QorKalTupleDefinitionI>("t", nullptr, 0L, 0L, nullptr);
  EXPECT_EQ(shown(*orphan), "? t;\n");
}

}  // namespace

namespace {

TEST(FormsModelDefinition, HeaderFactsSourceAndDefinitions) {
  QorEnvI env;
  std::ostringstream log;
  QorKalDefaultErrorHandlerI handler(&env, log);
  std::istringstream in("int n = 2;\ndvar int x in 0..n;\nminimize x;\nsubject to { x >= 1; }\n");
  QorKalModelSourceI source(&env, in, "ok.mod");
  QorKalModelDefinitionI model(source, handler);
  ASSERT_TRUE(model.read()) << log.str();
  QorKalPrinterI printer(&env);
  std::ostringstream os;
  printer.setStream(&os);
  QorKalPrintModelDefinition(printer, model);
  printer.setStream(nullptr);
  const std::string text = os.str();
  const std::string objective = model.getObjectiveType() == 1 ? "// has simple objective\n" : "// has objective\n";
  EXPECT_EQ(text.rfind("// MODEL DEFINITION\n" + objective + "// is linear\n// MODEL SOURCE ok.mod\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("int n;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("dvar int x;\n"), std::string::npos) << text;

  std::istringstream withMain("float f = 1.5;\nmain { }\n");
  QorKalModelSourceI mainSource(&env, withMain, "run.mod");
  QorKalModelDefinitionI script(mainSource, handler);
  ASSERT_TRUE(script.read()) << log.str();
  std::ostringstream again;
  printer.setStream(&again);
  QorKalPrintModelDefinition(printer, script);
  printer.setStream(nullptr);
  EXPECT_EQ(again.str(), "// MODEL DEFINITION\n// has main\n// is linear\n// MODEL SOURCE run.mod\nfloat f;\n");
}

}  // namespace
