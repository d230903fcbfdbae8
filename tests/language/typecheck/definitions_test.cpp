#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_helpers.h"

namespace {

using kalcheck::Checked;
using K = QorKalElementDefinitionType;

TEST(CheckedDefinitions, KindsAndDeclarationOrder) {
  Checked c(
      "tuple Site { key string id; float cap; }\n"
      "{Site} Sites = ...;\n"
      "{string} Names = {\"a\"};\n"
      "range R = 1..3;\n"
      "int n = 3;\n"
      "float w[Names][R] = ...;\n"
      "dvar boolean open[Sites];\n"
      "dvar float x;\n"
      "dexpr float cost = 2 * x;\n"
      "constraint ct;\n"
      "minimize cost;\n"
      "subject to { ct = x >= 1; lbl: x <= 5; forall(i in R, s in Names) arr: x >= i; }\n");
  ASSERT_EQ(c.messages(), "");
  const QorKalElementDefinitionTable& t = *c.table;
  std::vector<std::string> names;
  for (auto it = t.makeElementDefinitionIterator(); it.ok(); ++it) names.push_back((*it)->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"Site", "Sites", "Names", "R", "n", "w", "open", "x", "cost", "ct",
                                             "lbl", "arr"}));
  struct Case {
    const char* name;
    int kind;
  };
  for (const Case& k : {Case{"Site", K::TUPLE_SCHEMA}, Case{"Sites", K::SET}, Case{"R", K::RANGE}, Case{"n", K::INT},
                        Case{"w", K::ARRAY}, Case{"open", K::ARRAY}, Case{"x", K::FLOAT}, Case{"cost", K::FLOAT},
                        Case{"ct", K::CONSTRAINT}, Case{"arr", K::ARRAY}})
    EXPECT_EQ(t.getElementDefinition(k.name)->getKind(), k.kind) << k.name;

  EXPECT_TRUE(t.getElementDefinition("Sites")->isExternalData());
  EXPECT_FALSE(t.getElementDefinition("Names")->isExternalData());
  EXPECT_TRUE(t.getElementDefinition("Names")->isInternalData());
  EXPECT_TRUE(t.getElementDefinition("x")->isDecisionVariable());
  EXPECT_TRUE(t.getElementDefinition("cost")->isDecisionExpression());

  // A two-dimensional array: two indexers, outermost first, one item.
  const QorKalArrayDefinitionI* w = t.getElementDefinition("w")->asArray();
  ASSERT_EQ(w->getIndexers().size(), 2u);
  EXPECT_EQ(w->getIndexers()[0], t.getElementDefinition("Names"));
  EXPECT_EQ(w->getIndexers()[1], t.getElementDefinition("R"));
  EXPECT_EQ(w->getItem()->getKind(), K::FLOAT);
  EXPECT_TRUE(w->isMap());
  EXPECT_FALSE(t.getElementDefinition("open")->isMap());
  EXPECT_EQ(t.getElementDefinition("open")->getLeaf()->getKind(), K::BOOLEAN);

  // The schema has a key schema reachable only by the key tuple type.
  const QorKalTupleSchemaDefinitionI* site = t.getElementDefinition("Site")->asTupleSchema();
  ASSERT_NE(site->getKeySchema(), nullptr);
  EXPECT_STREQ(site->getKeySchema()->getName(), "Site.key");
  EXPECT_EQ(t.getElementDefinitionOrNull("Site.key"), nullptr);
  EXPECT_TRUE(site->isKey(site->getComponents()[0]));
  EXPECT_FALSE(site->isKey(site->getComponents()[1]));

  // Constraint forms and the labelled constraint array's index information.
  EXPECT_EQ(t.getElementDefinition("ct")->asConstraint()->getForm(), 2);
  EXPECT_EQ(t.getElementDefinition("lbl")->asConstraint()->getForm(), 2);
  const QorKalArrayDefinitionI* arr = t.getElementDefinition("arr")->asArray();
  EXPECT_EQ(arr->getIndexers().size(), 2u);
  const QorKalConstraintDefinitionI* item = arr->getLeaf()->asConstraint();
  ASSERT_TRUE(item->hasIndexInfo());
  EXPECT_STREQ(item->getIndexNames()[0], "i");
  EXPECT_STREQ(item->getIndexNames()[1], "s");
  EXPECT_EQ(item->getIndexCollections()[1], t.getElementDefinition("Names"));

  // The objective is the decision expression alone: a simple goal.
  const QorKalDecisionExprDefinitionI* cost = t.getElementDefinition("cost")->asDecisionExpression();
  EXPECT_EQ(cost->getSimpleGoalCount(), 1);
  EXPECT_TRUE(cost->isSimpleGoalMinimize());
  EXPECT_TRUE(cost->isUsedInObjective());
  EXPECT_EQ(c.root()->objectiveType, 1);
}

TEST(CheckedDefinitions, WrongKindCastsAndNames) {
  Checked c("{string} S = {\"a\"};\ndvar float x;\ndexpr float e[i in 1..2] = i * x;\n");
  ASSERT_EQ(c.messages(), "");
  try {
    c.table->getElementDefinition("S")->asArray();
    FAIL();
  } catch (const QorKalException& e) {
    EXPECT_STREQ(e.getKalMessage().getLocalized(), "Definition type array expected for element \"S\", found \"set\".");
  }
  try {
    c.table->getElementDefinition("e")->asDecisionExpression();
    FAIL();
  } catch (const QorKalException& e) {
    EXPECT_STREQ(e.getKalMessage().getLocalized(),
                 "Definition type dexpr expected for element \"e\", found \"array\".");
  }
  EXPECT_EQ(QorKalElementDefinitionType::ToString(17), std::string("$end"));
  EXPECT_THROW(QorKalElementDefinitionType::ToString(0), QorKalInternal);
  EXPECT_THROW(QorKalElementDefinitionType::ToString(18), QorKalAssertFailed);
  EXPECT_THROW(QorKalElementDefinitionType::ToString(-1), QorKalAssertFailed);
}

TEST(CheckedDefinitions, GoalsRangesAndUses) {
  Checked c(
      "int n = 4;\n"
      "range R = 1..n;\n"
      "int a[2..n] = [1, 2, 3];\n"
      "dvar float x[R];\n"
      "dexpr float A = sum(i in R) x[i];\n"
      "dexpr float B = 3 * sum(i in R) x[i];\n"
      "dexpr float C = A + B;\n"
      "minimize 2 * A + B - 3 * C;\n");
  ASSERT_EQ(c.messages(), "");
  const QorKalElementDefinitionTable& t = *c.table;
  auto dexpr = [&](const char* n) { return t.getElementDefinition(n)->asDecisionExpression(); };
  EXPECT_STREQ(dexpr("A")->getSimpleGoalName(), "2");
  EXPECT_TRUE(dexpr("A")->isSimpleGoalMinimize());
  EXPECT_EQ(dexpr("B")->getSimpleGoalName(), nullptr);
  EXPECT_STREQ(dexpr("C")->getSimpleGoalName(), "3");
  EXPECT_FALSE(dexpr("C")->isSimpleGoalMinimize());
  EXPECT_EQ(c.root()->objectiveType, 1);
  // C uses A and B; A and B are expandable sums over R.
  EXPECT_EQ(dexpr("C")->getUsed().size(), 2u);
  EXPECT_TRUE(dexpr("A")->hasExpandIndexInfo());
  EXPECT_TRUE(dexpr("B")->hasExpandIndexInfo());
  EXPECT_FALSE(dexpr("C")->hasExpandIndexInfo());
  // The range keeps its bounds: a literal and a name.
  const QorKalRangeDefinitionI* r = t.getElementDefinition("R")->asRange();
  EXPECT_STREQ(r->getSimpleLB(), "1");
  EXPECT_EQ(r->getSimpleUBElement(), t.getElementDefinition("n"));
  // An anonymous range indexer becomes the array's own range definition.
  const QorKalRangeDefinitionI* indexer = t.getElementDefinition("a")->asArray()->getIndexers()[0]->asRange();
  EXPECT_STREQ(indexer->getSimpleLB(), "2");

  Checked twice("dvar float x;\ndexpr float A = x;\nminimize A + A;\n");
  EXPECT_EQ(twice.messages(), "");
  EXPECT_EQ(twice.root()->objectiveType, 2);
}

// Records what a listener is told.
struct Recorder : QorKalOutlineListenerI {
  std::ostringstream log;
  int depth = 0;
  bool verbose = false;
  bool isVerbose() const override { return verbose; }
  void notifyElementDefinition(const QorKalElementDefinitionI& d) override { log << "def " << d.getName() << "\n"; }
  void notifyClosePreProcessing() override { log << "close\n"; }
  void notifyPushConstraint(const char* name, const QorKalSrcLoc&) override {
    log << std::string(2 * depth++, ' ') << "push " << name << "\n";
  }
  void notifyPopConstraint() override { --depth; }
  void notifyExecute(const char* name, const QorKalSrcLoc&) override { log << "execute " << (name ? name : "-") << "\n"; }
  void notifyAssert(const char* name, const QorKalSrcLoc&) override { log << "assert " << (name ? name : "-") << "\n"; }
  void notifyObjective(long simple, long minimize, const QorKalSrcLoc&) override {
    log << "objective " << simple << " " << minimize << "\n";
  }
};

TEST(CheckedOutline, ListenerSeesDefinitionsAndConstraintTree) {
  const char* model =
      "int n = 2;\n"
      "dvar int x[1..n];\n"
      "constraint c;\n"
      "main { }\n"
      "assert n > 0;\n"
      "maximize x[1];\n"
      "subject to {\n"
      "  c = x[1] >= 0;\n"
      "  forall(i in 1..n, j in 1..n : i < j) lim: x[i] <= x[j];\n"
      "  x[2] <= 4;\n"
      "}\n";
  Recorder quiet;
  Checked c(model, "tiny.mod", &quiet);
  ASSERT_EQ(c.messages(), "");
  EXPECT_EQ(quiet.log.str(),
            "def n\ndef x\ndef c\nexecute main\nassert -\nobjective 1 0\nclose\ndef lim\n"
            "push c\npush i in 1..n, j in 1..n: ...\n  push lim\n");
  EXPECT_EQ(quiet.depth, 0);

  Recorder verbose;
  verbose.verbose = true;
  Checked v(model, "tiny.mod", &verbose);
  std::string log = verbose.log.str();
  EXPECT_NE(log.find("push c\n  push unnamed#1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("push unnamed#2\n"), std::string::npos) << log;
  EXPECT_EQ(verbose.depth, 0);
}

TEST(CheckedOutline, ModelWithoutConstraintsClosesOnce) {
  Recorder r;
  Checked c("int n = 1;\n", "tiny.mod", &r);
  EXPECT_EQ(r.log.str(), "def n\nclose\n");
}

}  // namespace
