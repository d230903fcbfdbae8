// Execute blocks over a loaded model instance: scalars, arrays and sets read
// from scripts, and the located errors of faulty scripts.
#include <gtest/gtest.h>

#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

TEST(ScriptExecute, ReadsScalarsOfTheModel) {
  Instance m(
      "int n = ...;\n"
      "float f = ...;\n"
      "string s = ...;\n"
      "execute { writeln(\"n=\", n, \" f=\", f, \" s=\", s, \" t=\", thisKalModel.n * 2); }\n");
  m.addData("n = 3; f = 2.5; s = \"abc\";");
  m.instance->generate();
  EXPECT_EQ("n=3 f=2.5 s=abc t=6\n", m.out.str()) << m.handler->all();
  EXPECT_EQ("", m.handler->all());
}

TEST(ScriptExecute, ReadsArraysSetsAndRanges) {
  Instance m(
      "{string} Items = ...;\n"
      "range R = 1..3;\n"
      "int cap[R] = ...;\n"
      "float cost[Items] = ...;\n"
      "int grid[R][1..2] = ...;\n"
      "execute {\n"
      "  writeln(cap[2], \" \", cost[\"b\"], \" \", grid[3][2], \" \", cap.size, \" \", R.UB);\n"
      "  var t = 0;\n"
      "  for (var i in R) t = t + cap[i];\n"
      "  writeln(\"total \", t);\n"
      "  for (var s in Items) write(s, \"=\", cost[s], \";\");\n"
      "  writeln();\n"
      "  writeln(Items.size, \" \", Items.contains(\"c\"), \" \", Items.contains(\"z\"));\n"
      "  writeln(cap);\n"
      "  writeln(Items);\n"
      "}\n");
  m.addData(
      "Items = {\"a\" \"b\" \"c\"};\n"
      "cap = [10 20 30];\n"
      "cost = [1.5 2.25 3];\n"
      "grid = [[1 2] [3 4] [5 6]];\n");
  m.instance->generate();
  EXPECT_EQ(
      "20 2.25 6 3 3\n"
      "total 60\n"
      "a=1.5;b=2.25;c=3;\n"
      "3 true false\n"
      "[10 20 30]\n"
      "{\"a\" \"b\" \"c\"}\n",
      m.out.str())
      << m.handler->all();
  EXPECT_EQ("", m.handler->all());
}

TEST(ScriptExecute, AssignsDataElementsFromScripts) {
  Instance m(
      "int n = 2;\n"
      "int a[1..3] = [1, 2, 3];\n"
      "execute { n = 7; a[2] = 9; writeln(n, \" \", a[2]); }\n"
      "execute { writeln(n + 1, \" \", a[2] + 1); }\n");
  m.instance->generate();
  EXPECT_EQ("7 9\n8 10\n", m.out.str()) << m.handler->all();
  EXPECT_EQ("", m.handler->all());
}

TEST(ScriptExecute, LeafItemsAndEndOfElementArrays) {
  Instance m(
      "int grid[1..2][1..3] = [[1, 2, 3], [4, 5, 6]];\n"
      "execute {\n"
      "  var all = grid._getLeafItems();\n"
      "  var some = grid._getLeafItems(2, 3, true);\n"
      "  writeln(all.length, \" \", all[5].value, \" \", some.length, \" \", some[0].value, \" \",\n"
      "          some[0].indices[0], \",\", some[0].indices[1]);\n"
      "  writeln(grid._getLeafItems(6).length, \" \", grid._totalSize, \" \", grid[2].size);\n"
      "  var g = grid;\n"
      "  g.end();\n"
      "  writeln(g);\n"
      "}\n");
  m.instance->generate();
  EXPECT_EQ("6 6 3 3 1,3\n0 6 3\n[a deleted QorMap]\n", m.out.str()) << m.handler->all();
}

TEST(ScriptExecute, FunctionsDefinedByAModelGoWithIt) {
  Instance m(
      "execute {\n"
      "  function addedByModel(v) { return v + 1; }\n"
      "  writeln(addedByModel(1));\n"
      "}\n"
      "execute { writeln(addedByModel(2)); }\n");
  m.instance->generate();
  EXPECT_EQ("2\n3\n", m.out.str()) << m.handler->all();
  QijVirtualMachine* vm = m.settings->getVirtualMachine();
  QijHValuePtr f;
  EXPECT_EQ(QIJ_STAT_OK, vm->getGlobalObject()->getNamedProperty(vm->makeSymbol("addedByModel"), f));
  delete m.instance;
  m.instance = nullptr;
  EXPECT_EQ(QIJ_STAT_NOT_FOUND, vm->getGlobalObject()->getNamedProperty(vm->makeSymbol("addedByModel"), f));
  // Library functions stay.
  EXPECT_EQ(QIJ_STAT_OK, vm->getGlobalObject()->getNamedProperty(vm->makeSymbol("writeln"), f));
}

TEST(ScriptExecute, ForInOverTheModelListsItsElements) {
  Instance m(
      "int n = 1;\n"
      "float f = 2;\n"
      "dvar float+ x;\n"
      "execute {\n"
      "  var names = \"\";\n"
      "  for (var e in thisKalModel) names = names + e + \",\";\n"
      "  writeln(names);\n"
      "}\n");
  m.instance->generate();
  EXPECT_EQ("f,n,\n", m.out.str()) << m.handler->all();
}
