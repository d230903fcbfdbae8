#include <functional>
#include <string>

#include "fixture.h"

namespace {

long codeOf(const std::function<void()>& f, std::string* message = nullptr) {
  try {
    f();
  } catch (const QacException& e) {
    if (message) *message = e.getMessage() ? e.getMessage() : "";
    return e.getCode();
  }
  return 0;
}

TEST_F(LaModelTest, NamesLiveOutsideTheNodes) {
  QacLaIntVar* x = intVar(0, 5);
  model.setName(x, nullptr);
  EXPECT_EQ(model.getNamesSize(), 0);
  model.setName(x, "x");
  EXPECT_STREQ(model.getName(x), "x");
  model.setName(x, "y");
  EXPECT_STREQ(model.getName(x), "y");
  model.setName(x, nullptr);
  EXPECT_EQ(model.getName(x), nullptr);
}

TEST_F(LaModelTest, SymbolTableRefusesDuplicates) {
  QacLaIntVar* a = intVar(0, 5, "a");
  QacLaIntVar* b = intVar(0, 5);
  EXPECT_EQ(model.findObjectByName("a"), a);
  EXPECT_TRUE(model.hasSymbolTable());
  std::string message;
  EXPECT_EQ(codeOf([&] { model.setName(b, "a"); }, &message), 1102);
  EXPECT_EQ(message, "Duplicate model object name a.");
  EXPECT_STREQ(model.getName(b), "a");  // named, but not registered
  EXPECT_EQ(model.findObjectByName("a"), a);
  model.setName(a, "a2");
  EXPECT_EQ(model.findObjectByName("a"), nullptr);
  EXPECT_EQ(model.findObjectByName("a2"), a);
  EXPECT_EQ(codeOf([&] { model.createAlias(b, "a2"); }), 1102);
  model.createAlias(b, "bee");
  EXPECT_EQ(model.findObjectByName("bee"), b);
  model.deleteSymbolTable();
  EXPECT_EQ(codeOf([&] { model.setName(a, "bee"); }), 0);  // no table, no check
}

TEST_F(LaModelTest, BuildSymbolTableFailsOnNameEqualToAlias) {
  QacLaIntVar* a = intVar(0, 5, "a");
  QacLaIntVar* b = intVar(0, 5, "b");
  model.createAlias(b, "a");
  EXPECT_EQ(codeOf([&] { model.buildSymbolTable(); }), 1102);
  EXPECT_FALSE(model.hasSymbolTable());
  (void)a;
}

TEST_F(LaModelTest, PreferedNameMovesTheOldNameToTheAliases) {
  QacLaIntVar* x = intVar(0, 5, "old");
  model.setPreferedName(x, "new");
  EXPECT_STREQ(model.getName(x), "new");
  ASSERT_EQ(model.getNbAliases(), 1);
  EXPECT_STREQ(model.getAliasName(0), "old");
  EXPECT_EQ(model.getAlias(0), x);
  QacLaIntVar* y = intVar(0, 5);
  model.setPreferedName(y, "fresh");
  EXPECT_STREQ(model.getName(y), "fresh");
  EXPECT_EQ(model.getNbAliases(), 1);
  model.moveName(x, y);
  EXPECT_STREQ(model.getName(y), "new");
  EXPECT_EQ(model.getName(x), nullptr);
}

TEST_F(LaModelTest, KPIs) {
  QacLaIntVar* x = intVar(0, 5);
  model.addKPI(x, "k1");
  model.addKPI(x, "k2");
  model.setModelIsFromFile();
  model.addKPI(x, "k3");
  std::string message;
  EXPECT_EQ(codeOf([&] { model.removeKPI("k3"); }, &message), 1139);
  EXPECT_EQ(message, "KPI 'k3' does not exist.");
  model.removeKPI("k1");
  EXPECT_EQ(model.getNbKPIs(), 2);
  EXPECT_EQ(model.getFileKPICount(), 1);
  EXPECT_STREQ(model.getKPIName(0), "k2");
  model.removeAllKPIs();
  EXPECT_EQ(model.getNbKPIs(), 0);
  EXPECT_EQ(model.getFileKPICount(), 0);
}

TEST_F(LaModelTest, FreedNodesLoseTheirNames) {
  QacLaObject* t = model.createTrue("gone");
  EXPECT_EQ(model.findObjectByName("gone"), t);
  model.collect();
  EXPECT_EQ(model.findObjectByName("gone"), nullptr);
}

}  // namespace
