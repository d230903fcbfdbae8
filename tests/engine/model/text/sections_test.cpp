// The sections around the model: search phases with their evaluators and
// selectors, the starting point and the parameters, read and written back.
#include <string>

#include "engine/model/nodes.h"
#include "text_fixture.h"

namespace {

struct CallCase {
  const char* call;
  const char* written;
};

// Each search object read from a call is written back by the overload
// that describes its node.
TEST(ModelTextSections, SearchObjectsAreWrittenBackByTheirOverload) {
  const CallCase cases[] = {
      {"selectSmallest(2, varImpact())", "selectSmallest(2, varImpact())"},
      {"selectSmallest(varImpact(), 2)", "selectSmallest(varImpact(), 2)"},
      {"selectSmallest(varImpact())", "selectSmallest(varImpact())"},
      {"selectLargest(1.5, value())", "selectLargest(1.5, value())"},
      {"selectLargest(valueImpact(), 0.25)", "selectLargest(valueImpact(), 0.25)"},
      {"selectRandomVar()", "selectRandomVar()"},
      {"domainMin()", "domainMin()"},
      {"_regretOnMax()", "_regretOnMax()"},
      {"varIndex([x, y], 3)", "varIndex([x, y], 3)"},
      {"varIndex([x, y])", "varIndex([x, y])"},
      {"varLocalImpact(4)", "varLocalImpact(4)"},
      {"explicitVarEval([x, y], floatArray[1.5, 2])", "explicitVarEval([x, y], [1.5, 2])"},
      {"valueIndex(intArray[3, 1], 2)", "valueIndex([3, 1], 2)"},
      {"explicitValueEval(intArray[0, 2], floatArray[1, 0.5])", "explicitValueEval([0, 2], [1, 0.5])"},
      {"searchPhase([x, y])", "searchPhase([x, y])"},
      {"searchPhase(selectSmallest(domainSize()), selectLargest(value()))",
       "searchPhase(selectSmallest(domainSize()), selectLargest(value()))"},
      {"searchPhase([y], selectRandomVar(), selectRandomValue())",
       "searchPhase([y], selectRandomVar(), selectRandomValue())"},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.call);
    ztrtest::Loaded l;
    l.readText(std::string("x = intVar(0..3);\ny = intVar(0..3);\nsearch {\n  s = ") + c.call + ";\n}\n");
    ASSERT_TRUE(l.ok) << l.errors();
    QacLaModelWriterI writer(&l.model);
    std::ostringstream out;
    writer.write(out, l.model.findObjectByName("s"));
    EXPECT_EQ(out.str(), std::string("s = ") + c.written);
  }
}

TEST(ModelTextSections, SelectionTypesFollowTheArgumentOrder) {
  ztrtest::Loaded l;
  l.readText("search {\n  a = selectSmallest(2, varImpact());\n  b = selectSmallest(varImpact(), 2);\n}\n");
  ASSERT_TRUE(l.ok) << l.errors();
  EXPECT_EQ(l.model.findObjectByName("a")->getSubtype(), 2u);
  EXPECT_EQ(l.model.findObjectByName("b")->getSubtype(), 0u);
  EXPECT_EQ(l.model.findObjectByName("a")->getType(), QacLaType::SelectSmallest);
}

struct BadCase {
  const char* text;
  const char* errors;
};

TEST(ModelTextSections, BadSearchCallsAreLocatedErrors) {
  const BadCase cases[] = {
      {"search {\n  s = selectSmallest(0.5, varImpact());\n}\n",
       "267 2:7 Parameter 1 of function selectSmallest cannot be lower than 1.\n"},
      {"search {\n  s = selectSmallest(varImpact(), -1);\n}\n",
       "266 2:7 Parameter 2 of function selectSmallest cannot be negative.\n"},
      {"search {\n  customVarEval(1);\n}\n", "205 2:3 Custom variable evaluator cannot be read from a file.\n"},
      {"x = intVar(0..3);\nsearch {\n  s = searchPhase([x], domainSize(), value());\n}\n",
       "38 3:7 No matching function to call 'searchPhase(intExprArray, intVarEval, intValueEval)'."},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    ztrtest::Loaded l;
    l.readText(c.text);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.exception, "");
    EXPECT_NE(l.errors().find(c.errors), std::string::npos) << l.errors();
  }
}

// The whole file: model, starting point, parameters off their defaults and
// the search section, in that order.
TEST(ModelTextSections, SectionsAreWrittenAfterTheModel) {
  ztrtest::Loaded l;
  l.readText(
      "x = intVar(0..9);\ny = intVar(0..9);\nf = floatVar(0, 10);\nx + y == 7;\n"
      "parameters {\n  TimeLimit = 12.5;\n  SearchType = DepthFirst;\n}\n"
      "search {\n  pick = selectSmallest(domainSize());\n  searchPhase([x, y], pick, selectLargest(value()));\n"
      "  second: searchPhase([y]);\n}\n"
      "startingPoint {\n  y = intVar(1..4);\n  x = 3;\n  f = floatVar(1.5, 2.25);\n}\n");
  ASSERT_TRUE(l.ok) << l.errors();
  std::string text = l.writeAll(QacLaModelWriterI::Export);
  EXPECT_EQ(text, ztrtest::readFileText(std::string(KAL_SOURCE_DIR) + "/tests/engine/model/text/expected/sections.ztr"));
}

// A value statement that fails leaves no value; a later one for the same
// variable is still taken.
TEST(ModelTextSections, StartingPointKeepsTheValuesThatWereRead) {
  ztrtest::Loaded l;
  l.readText("x = intVar(0..9);\nf = floatVar(0, 1);\nstartingPoint {\n  x = 1.5;\n  x = 2..4;\n  f = 0.5;\n}\n");
  EXPECT_FALSE(l.ok);
  ASSERT_TRUE(l.startingPoint);
  const auto* x = static_cast<const QacStoredIntVar*>(
      l.startingPoint->getRecord(l.model.findObjectByName("x")->getId()));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->min, 2);
  EXPECT_EQ(x->max, 4);
  const auto* f = static_cast<const QacStoredFloatExpr*>(
      l.startingPoint->getRecord(l.model.findObjectByName("f")->getId()));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->min, 0.5);
  EXPECT_EQ(f->max, 0.5);
  EXPECT_EQ(l.startingPoint->getLocation(l.model.findObjectByName("x")->getId()).line, 5);
}

TEST(ModelTextSections, TheModelWritesItselfWithAStartingPoint) {
  ztrtest::Loaded l;
  l.readText("x = intVar(0..9);\nx >= 2;\nstartingPoint {\n  x = 3;\n}\n");
  ASSERT_TRUE(l.ok) << l.errors();
  std::ostringstream out;
  l.model.write(out, nullptr, l.startingPoint.get());
  EXPECT_NE(out.str().find("\nstartingPoint {\n  x = 3;\n}\n"), std::string::npos) << out.str();
}

TEST(ModelTextSections, NoStartingPointAndNoChangedParameterWriteNoSection) {
  ztrtest::Loaded l;
  l.readText("x = intVar(0..9);\nx >= 2;\n");
  ASSERT_TRUE(l.ok) << l.errors();
  EXPECT_FALSE(l.startingPoint);
  std::string text = l.writeAll();
  EXPECT_EQ(text.find("parameters"), std::string::npos);
  EXPECT_EQ(text.find("startingPoint"), std::string::npos);
  EXPECT_EQ(text.find("search"), std::string::npos);
  EXPECT_EQ(text, l.write());
}

}  // namespace
