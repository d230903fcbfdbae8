#include <gtest/gtest.h>

#include <string>

#include "check_helpers.h"

namespace {

using kalcheck::Checked;

// Models written the way users write them: each must check without a message.
TEST(TypeCheckerValid, ModelsCheckWithoutMessages) {
  const char* models[] = {
      // Transportation with keyed tuples, integrity clause, filtered sums.
      "tuple Route { key string orig; key string dest; float cost; }\n"
      "{string} Origins = ...;\n"
      "{string} Dests = ...;\n"
      "{Route} Routes with orig in Origins, dest in Dests = ...;\n"
      "float supply[Origins] = ...;\n"
      "float demand[Dests] = ...;\n"
      "float fixedCost = ...;\n"
      "dvar float+ ship[Routes];\n"
      "dvar boolean use[Routes];\n"
      "dexpr float varCost = sum(r in Routes) r.cost * ship[r];\n"
      "minimize varCost + sum(r in Routes) fixedCost * use[r];\n"
      "subject to {\n"
      "  forall(o in Origins)\n"
      "    ctSupply: sum(r in Routes : r.orig == o) ship[r] <= supply[o];\n"
      "  forall(d in Dests)\n"
      "    ctDemand: sum(r in Routes : r.dest == d) ship[r] >= demand[d];\n"
      "  forall(r in Routes)\n"
      "    ctLink: ship[r] <= 200 * use[r];\n"
      "}\n"
      "tuple Flow { string orig; string dest; float qty; }\n"
      "{Flow} flows = { <r.orig, r.dest, ship[r]> | r in Routes : ship[r] >= 0.5 };\n"
      "execute { writeln(\"total\"); }\n",
      // Constraint engine job shop with intervals, sequences and a cumul function.
      "using CP;\n"
      "int nbJobs = ...;\n"
      "int nbMchs = ...;\n"
      "range Jobs = 0..nbJobs-1;\n"
      "range Mchs = 0..nbMchs-1;\n"
      "int machine[Jobs][Mchs] = ...;\n"
      "int duration[Jobs][Mchs] = ...;\n"
      "dvar interval op[j in Jobs][s in Mchs] size duration[j][s];\n"
      "dvar sequence onMch[m in Mchs] in all(j in Jobs, s in Mchs : machine[j][s] == m) op[j][s];\n"
      "cumulFunction crew = sum(j in Jobs, s in Mchs) pulse(op[j][s], 1);\n"
      "dexpr int makespan = max(j in Jobs) endOf(op[j][nbMchs-1]);\n"
      "minimize makespan;\n"
      "subject to {\n"
      "  forall(m in Mchs) noOverlap(onMch[m]);\n"
      "  forall(j in Jobs, s in 1..nbMchs-1) endBeforeStart(op[j][s-1], op[j][s]);\n"
      "  crew <= 2;\n"
      "}\n",
      // Queens with ordered pairs and strict tests on integer variables.
      "using CP;\n"
      "int n = 8;\n"
      "range R = 1..n;\n"
      "dvar int q[R] in R;\n"
      "subject to {\n"
      "  forall(ordered i, j in R) {\n"
      "    q[i] != q[j];\n"
      "    q[i] + i != q[j] + j;\n"
      "  }\n"
      "  allDifferent(q);\n"
      "}\n",
      // Data declarations of every shape.
      "int n = 10;\n"
      "float f = 2 * n;\n"
      "string s = \"a\";\n"
      "range R = 1..n;\n"
      "range float RF = 0.0..1.5;\n"
      "{int} S = {1, 3, 5};\n"
      "sorted {int} T = {3, 1};\n"
      "setof(int) U = asSet(R);\n"
      "int a[1..3] = [10, 20, 30];\n"
      "int sq[i in 1..5] = i * i;\n"
      "int sq2[1..5] = [i : i * i | i in 1..5];\n"
      "{int} V = {i | i in S : i > 1};\n"
      "int m = maxl(1, 2, 3);\n"
      "float r = ftoi(2.5) + abs(-1.5) + sqrt(4);\n"
      "int k = card(S) + first(S) + last(S) + ord(S, 3);\n"
      "int nx = next(S, 3) + prev(S, 3) + nextc(S, 5);\n"
      "string t = itoa(3);\n"
      "int l = atoi(\"12\") + length(s);\n"
      "{int} W = S union T inter V diff {1} symdiff {9};\n"
      "int b = 3 in S ? 1 : 0;\n"
      "int w = card(union(i in S) {i});\n"
      "assert n > 0;\n",
      // Piecewise and stepwise functions, a state function with transitions.
      "using CP;\n"
      "pwlFunction f = piecewise{ 0 -> 10; 1 -> 20; 2 }(0, 0);\n"
      "stepFunction g = stepwise{ 0 -> 5; 1 };\n"
      "tuple Tr { int a; int b; int d; }\n"
      "{Tr} tt = {<1, 2, 3>};\n"
      "stateFunction st with tt;\n"
      "dvar interval a in 0..100 size 5..8;\n"
      "dvar interval b optional size 3 intensity g;\n"
      "subject to {\n"
      "  presenceOf(b) => startOf(a) >= 2;\n"
      "  alwaysIn(st, a, 0, 1);\n"
      "  forbidStart(a, g);\n"
      "}\n",
      // Declared constraints, assignments and labels inside foralls.
      "int n = 3;\n"
      "range I = 1..n;\n"
      "dvar float x[I];\n"
      "dvar int y in 0..10;\n"
      "constraint ct;\n"
      "constraint cts[I];\n"
      "minimize sum(i in I) x[i];\n"
      "subject to {\n"
      "  ct = x[1] >= 0;\n"
      "  forall(i in I) cts[i] = x[i] <= 5;\n"
      "  forall(i in I, j in I : i < j) c2: x[i] - x[j] <= 1;\n"
      "  0 <= y <= 5;\n"
      "  if (n > 2) x[1] == x[2]; else x[1] == 0;\n"
      "}\n"
      "float post = sum(i in I) x[i];\n",
  };
  for (const char* model : models) {
    Checked c(model);
    EXPECT_TRUE(c.parsed) << model;
    EXPECT_EQ(c.messages(), "") << model;
  }
}

TEST(TypeCheckerValid, SmallModels) {
  const char* models[] = {
      "int n = 2;\nint a[1..n] = [1, 2];\nint s = sum(i in 1..n) a[i];\n{int} T = {i | i in 1..n : a[i] > 0};\n",
      "tuple P { int x; int y; }\n{P} ps = {<1, 2>};\nint m = max(<x, y> in ps) x;\nfloat c[ps] = [1.5];\n"
      "float d = c[<1, 2>];\n",
      "float x = 1;\nint y = x > 0 ? 1 : 2;\nint z = ftoi(x);\nfloat w = x ^ 2;\nint q = 7 div 2 + 7 mod 2 + 7 % 2;\n",
      "dvar float x;\nsubject to { forall(i in 1..2) x >= i; }\nint post = 1;\nexecute { }\n",
      "using CP;\ndvar int x in 0..3;\ndvar int y in 0..3;\nsubject to { x < y; }\n",
  };
  for (const char* model : models) {
    Checked c(model);
    EXPECT_EQ(c.messages(), "") << model;
  }
}

// A long chain of binary operators is typed without deep recursion, and every
// operator gets its built-in and type.
TEST(TypeCheckerValid, LongOperatorChain) {
  std::string text = "dvar float x;\nminimize x";
  for (int i = 0; i < 1000; ++i) text += " + " + std::to_string(i);
  text += ";\n";
  Checked c(text);
  EXPECT_EQ(c.messages(), "");
}

TEST(TypeCheckerValid, RootFacts) {
  Checked cp("using CP;\ndvar int x in 0..3;\nmain { }\nsubject to { x >= 1; }\n");
  EXPECT_EQ(cp.messages(), "");
  EXPECT_EQ(cp.root()->algorithmType, 3);
  EXPECT_TRUE(cp.root()->hasMain);
  EXPECT_EQ(cp.root()->objectiveType, 0);

  Checked cpProduct("using CP;\ndvar int x in 0..3;\ndvar int y in 0..3;\nsubject to { x * y <= 4; }\n");
  EXPECT_TRUE(cpProduct.root()->nonLinear);
  Checked power("dvar float x;\nminimize x ^ 2;\n");
  EXPECT_TRUE(power.root()->nonLinear);
  Checked constantBase("dvar float x;\nminimize 2 ^ x;\n");
  EXPECT_EQ(constantBase.messages(),
            "*** ERROR[GENERATE_022] at 2:10-15 tiny.mod: Function operator^(int,dvar float) not available in "
            "context VORAX.\n");
  EXPECT_FALSE(constantBase.root()->nonLinear);

  Checked mip("dvar float x;\ndvar float y;\nminimize x * y;\nsubject to { x >= 1; }\n");
  EXPECT_EQ(mip.messages(), "");
  EXPECT_EQ(mip.root()->algorithmType, 1);
  EXPECT_TRUE(mip.root()->nonLinear);

  // A product of data in an initialiser is not a non-linear model.
  Checked data("int a = 2;\nint b = a * a;\ndvar float x;\nminimize x;\n");
  EXPECT_EQ(data.messages(), "");
  EXPECT_FALSE(data.root()->nonLinear);
  EXPECT_EQ(data.root()->objectiveType, 1);
}

}  // namespace

namespace {

// A tuple written in place as the index of an array over a keyed tuple set,
// inside constraints: the index takes the set's tuple type (the type it had
// before is released) and the slot is checked against the new one.
TEST(TypeCheckerValid, TupleLiteralIndexesOverKeyedTupleSets) {
  Checked c(
      "tuple Route { key string orig; key string dest; float cost; float capacity; }\n"
      "{string} Dests = ...;\n"
      "{Route} Routes = ...;\n"
      "float demand[Dests] = ...;\n"
      "dvar float+ ship[Routes];\n"
      "minimize sum(r in Routes) r.cost * ship[r];\n"
      "subject to {\n"
      "  forall(d in Dests)\n"
      "    ctDemand: sum(<o, d, c, k> in Routes) ship[<o, d>] >= demand[d];\n"
      "  forall(r in Routes) ship[<r.orig, r.dest>] <= r.capacity;\n"
      "}\n");
  EXPECT_TRUE(c.parsed);
  EXPECT_EQ(c.messages(), "");
}

}  // namespace
